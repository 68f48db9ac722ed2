// The flying shape's data: defaults and the default record's bytes, records of schemas
// 1 to 3, a full record with its flying sail read back, the camera setters and the
// flag they leave, the up vector and roll angle, the camera file written and read
// (what a line may and may not look like), the design's copy and its rig, the
// calibration's hand-off and the section table file.
#include "sail/CFlyingRireVavuru.h"

#include "support/ClassRecord.h"
#include "support/ScratchFolder.h"

#include "examples/reference/ReferenceDesigns.h"
#include "geometry/ModelRounding.h"
#include "platform/TextFile.h"
#include "rig/CRigData.h"
#include "sail/CBasicSail.h"
#include "sail/CSailSection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace flyingshapetest {

using testsupport::Golden;
using testsupport::Load;
using testsupport::Store;
using testsupport::StoreWith;
using testsupport::WriteClassRecord;

// With the default tolerance of 0.0 the comparison is exact, so values that were merely stored or
// copied must come back bit for bit; calls that go through sin and cos of a rounded angle pass a
// small tolerance.
void ExpectPoint(const Point3d& p, double x, double y, double z, double tolerance = 0.0)
{
    EXPECT_NEAR(p.x, x, tolerance);
    EXPECT_NEAR(p.y, y, tolerance);
    EXPECT_NEAR(p.z, z, tolerance);
}

// Items 1 to 5 of a record: names, camera, stored camera, one screen curve, one batten point.
void WriteFirstItems(CArchive& ar)
{
    // The order and the types of these writes are the record's layout; a value added, dropped or
    // written in another width shifts everything read after it.
    ar << CString("old main") << CString("/photos/a.jpg");
    ar << Point3d(1, 2, 3) << Point3d(4, 5, 6) << Point2d(45, 30);
    // The stored camera is followed by its flag. The values differ from the current camera's, so a
    // reader that mixes up the two groups is noticed.
    ar << Point3d(7, 8, 9) << Point3d(1, 1, 1) << Point2d(20, 10) << true;
    // Each list is preceded by its count: one curve here, whose two control points are written by
    // the curve itself, and below one batten point.
    ar << 1;
    Point2d control[2] = {Point2d(0.1, 0.2), Point2d(0.3, 0.4)};
    CEditableCurve(control, 2).Serialize(ar);
    ar << 1 << Point3d(10, 20, 30);
}

// The order of the members matters: the sail is made from the boat, and flying keeps a plain
// pointer to the sail. Members are destroyed in reverse, so flying goes first and the boat with
// its rig last.
struct FlyingMain {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(referencedesigns::SailKind::Main);
    CFlyingRireVavuru flying;
};

} // namespace flyingshapetest

using namespace flyingshapetest;

TEST(CFlyingRireVavuruTest, DefaultsAndTheDefaultRecordsBytes)
{
    CFlyingRireVavuru flying;
    ExpectPoint(flying.GetCameraPosition(), 0.11, -0.3, -1.0);
    ExpectPoint(flying.GetCameraDirection(), 0.08, 0.0, -0.65);
    ExpectPoint(flying.GetCameraUpVector(), 0.0, 1.0, 0.0);
    EXPECT_EQ(flying.GetCameraFoV().x, 30.0);
    EXPECT_EQ(flying.GetCameraFoV().y, 100.0);
    // The float 0.1f widened to double is about 0.1000000015, so an exact comparison with the
    // double 0.1 would fail.
    EXPECT_EQ(flying.GetFovNear(), static_cast<double>(0.1f));
    EXPECT_EQ(flying.GetFovFar(), 10.0);
    EXPECT_EQ(flying.GetNumSectionPoints(), 4);
    EXPECT_TRUE(flying.GetDataChanged());
    EXPECT_TRUE(flying.GetSectionListDataDirty());
    EXPECT_FALSE(flying.GetHasStoredCamera());
    EXPECT_EQ(flying.GetFlyingSail(), nullptr);
    EXPECT_FALSE(flying.GetSailPoseCalibrator().GetHasPoints());
    // The comparison is byte for byte, so a changed default, item order or schema number shows up
    // here even when the object still reads its own records.
    EXPECT_EQ(Store(flying), Golden("sail/CFlyingRireVavuru_default.bin"));
}

TEST(CFlyingRireVavuruTest, OlderRecordsTakeTheUpVectorFromTheRoll)
{
    struct Case {
        UINT schema;
        double rollBefore;
        double roll;
        size_t polylines;
    };
    // Schema 1 holds no roll, so a roll set before loading survives: 0.5 stays 0.5. Schemas 2 and
    // 3 bring 0.3, which replaces the 0.0 set before. Polylines come with schema 3, hence one in
    // the last case and none in the others.
    const Case cases[] = {{1, 0.0, 0.0, 0}, {1, 0.5, 0.5, 0}, {2, 0.0, 0.3, 0}, {3, 0.0, 0.3, 1}};
    for (const Case& c : cases) {
        const std::vector<BYTE> record = StoreWith([&](CArchive& ar) {
            WriteClassRecord(ar, "CFlyingRireVavuru", c.schema);
            WriteFirstItems(ar);
            if (c.schema >= 3) {
                // Schema 3 puts its items ahead of the rolls: one polyline of two points, then the
                // number of section points, 7, and a flag.
                ar << 1 << 2 << Point3d(1, 1, 1) << Point3d(2, 2, 2);
                ar << 7 << false;
            }
            // The current roll comes first and the stored roll second; the different values 0.3
            // and 0.2 tell them apart.
            if (c.schema >= 2)
                ar << 0.3 << 0.2;
        });
        CFlyingRireVavuru flying;
        flying.SetCameraRoll(c.rollBefore);
        Load(flying, record);
        SCOPED_TRACE(c.schema);
        EXPECT_EQ(std::string(flying.GetSailName().GetString()), "old main");
        ExpectPoint(flying.GetCameraDirection(), 4, 5, 6);
        EXPECT_EQ(flying.GetCameraFoV().x, 45.0);
        EXPECT_TRUE(flying.GetHasStoredCamera());
        ExpectPoint(flying.GetCameraPositionStored(), 7, 8, 9);
        ASSERT_EQ(flying.GetScreenCurves().size(), 1u);
        EXPECT_EQ(flying.GetScreenCurves()[0].GetPoint(1).y, 0.4);
        ASSERT_EQ(flying.GetBattenPoints().size(), 1u);
        EXPECT_EQ(flying.GetCameraRoll(), c.roll);
        // A schema 1 record leaves the stored roll at the new object's 0.0.
        EXPECT_EQ(flying.GetCameraRollStored(), c.schema >= 2 ? 0.2 : 0.0);
        // The up vector is not in the record but worked out from the roll after loading. A roll of
        // 0.3 gives about (0.296, 0.955, 0).
        ExpectPoint(flying.GetCameraUpVector(), std::sin(c.roll), std::cos(c.roll), 0.0);
        EXPECT_EQ(flying.GetSectionPolylines().size(), c.polylines);
        // Before schema 3 the number of section points is absent and the default of 4 stays.
        EXPECT_EQ(flying.GetNumSectionPoints(), c.schema >= 3 ? 7 : 4);
        EXPECT_TRUE(flying.GetDataChanged());
    }
}

TEST(CFlyingRireVavuruTest, AFullRecordWithItsFlyingSailReadsBackTheSame)
{
    FlyingMain m;
    m.flying.SetBaseSail(m.sail.get(), true);
    m.flying.SetSailName(CString("main in 12 kn"));
    m.flying.SetCameraRoll(0.25);
    m.flying.SetCameraPositionStored(Point3d(1, 2, 3));
    m.flying.SetCameraRollStored(0.5);
    // The curves have to be traced before storing, or the record would hold empty lists and the
    // comparisons below would prove little.
    m.flying.init_flying_sail_curves(Point2i());
    ASSERT_FALSE(m.flying.GetScreenCurves().empty());
    const std::vector<BYTE> bytes = Store(m.flying);

    CFlyingRireVavuru back;
    Load(back, bytes);
    ASSERT_NE(back.GetFlyingSail(), nullptr);
    EXPECT_EQ(back.GetFlyingSail()->GetNumSections(), m.flying.GetFlyingSail()->GetNumSections());
    EXPECT_EQ(back.GetScreenCurves().size(), m.flying.GetScreenCurves().size());
    // The polylines are compared as exact doubles, so they must be read from the record and not
    // traced again, which would need the base.
    EXPECT_EQ(back.GetSectionPolylines(), m.flying.GetSectionPolylines());
    EXPECT_EQ(back.GetCameraRollStored(), 0.5);
    ExpectPoint(back.GetCameraUpVector(), std::sin(0.25), std::cos(0.25), 0.0);
    EXPECT_EQ(back.GetBaseSail(), nullptr) << "the base is named again after loading";
    EXPECT_TRUE(back.GetDataChanged());
    // Not yet given its base, the flying sail has no rig: it is stored as it was read.
    EXPECT_EQ(Store(back), bytes);
}

TEST(CFlyingRireVavuruTest, CameraSettersAndTheFlagTheyLeave)
{
    CFlyingRireVavuru flying;
    FlyingMain m;
    m.flying.SetBaseSail(m.sail.get(), true);
    m.flying.init_flying_sail_curves(Point2i());
    // A new object starts with its data marked changed. Only after the base is set, the curves are
    // traced and the sail is rebuilt is the flag down, so that a setter raising it can be seen.
    m.flying.build_flying_sail();
    ASSERT_FALSE(m.flying.GetDataChanged());
    m.flying.SetCameraRoll(modelunits::kHalfPi);
    EXPECT_FALSE(m.flying.GetDataChanged()) << "the roll does not mark the data changed";
    // A quarter turn takes the up vector from y to x. The cosine of the rounded half pi is not
    // exactly zero, hence the tolerance.
    ExpectPoint(m.flying.GetCameraUpVector(), 1.0, 0.0, 0.0, 1e-12);
    m.flying.SetCameraRoll(0.0);
    ExpectPoint(m.flying.GetCameraUpVector(), 0.0, 1.0, 0.0);
    ExpectPoint(CFlyingRireVavuru::GetCameraUpVector(0.3), std::sin(0.3), std::cos(0.3), 0.0);
    m.flying.SetCameraPosition(Point3d(0, 0, 1));
    EXPECT_TRUE(m.flying.GetDataChanged());
    m.flying.SetCameraRollStored(1.0);
    EXPECT_FALSE(flying.GetHasStoredCamera());
    flying.SetCameraRollStored(1.0);
    EXPECT_FALSE(flying.GetHasStoredCamera()) << "the stored roll alone is no stored camera";
    flying.SetCameraFoVStored(Point2d(1, 2));
    EXPECT_TRUE(flying.GetHasStoredCamera());
}

TEST(CFlyingRireVavuruTest, RollAngleOfAnUpVectorAboutTheViewingDirection)
{
    const double r = 0.4;
    const Point3d rolled(std::sin(r), std::cos(r), 0.0);
    EXPECT_EQ(CFlyingRireVavuru::GetCameraRollAngle(Point3d(0, 1, 0), Point3d(0, 0, 1)), 0.0);
    // The sign depends on the side looked from: the same up vector, tilted by 0.4, reads as 0.4
    // along +z and as -0.4 along -z.
    EXPECT_NEAR(CFlyingRireVavuru::GetCameraRollAngle(rolled, Point3d(0, 0, 1)), r, 1e-12);
    EXPECT_NEAR(CFlyingRireVavuru::GetCameraRollAngle(rolled, Point3d(0, 0, -1)), -r, 1e-12);
    // An upside-down up vector is half a turn away, and the result is the positive angle, not the
    // negative one.
    EXPECT_NEAR(CFlyingRireVavuru::GetCameraRollAngle(Point3d(0, -1, 0), Point3d(0, 0, 1)), modelunits::kFullPi, 1e-12);
}

TEST(CFlyingRireVavuruTest, CameraFileWrittenAndReadBack)
{
    testsupport::ScratchFolder folder;
    CFlyingRireVavuru flying;
    // The numbers are chosen for the text format: 1e-05 is written with an exponent, and 123456789
    // has more digits than the six significant ones that are kept.
    flying.SetCameraPosition(Point3d(0.11, -0.3, 1e-05));
    flying.SetCameraDirection(Point3d(0.08, 123456789.0, -0.65));
    flying.SetCameraFoV(Point2d(45, 30));
    flying.SetCameraRoll(0.125);
    const std::string path = folder / "camera.txt";
    flying.WriteCameraData(CString(path.c_str()));
    std::string text;
    ASSERT_TRUE(platform::ReadTextFile(path.c_str(), text));
    EXPECT_EQ(text, "Position,0.11,-0.3,1e-05\nDirection,0.08,1.23457e+08,-0.65\nCamera,45,30,0.125\n");

    CFlyingRireVavuru read;
    read.ReadCameraData(CString(path.c_str()));
    ExpectPoint(read.GetCameraPosition(), 0.11, -0.3, 1e-05);
    // The seventh digit onwards is lost in the file: 123456789 is written as 1.23457e+08 and comes
    // back as 123457000.
    EXPECT_EQ(read.GetCameraDirection().y, 123457000.0);
    EXPECT_EQ(read.GetCameraFoV().x, 45.0);
    EXPECT_EQ(read.GetCameraRoll(), 0.125);
    ExpectPoint(read.GetCameraUpVector(), std::sin(0.125), std::cos(0.125), 0.0);
    EXPECT_TRUE(read.GetDataChanged());

    // A path whose folder does not exist must neither throw nor create anything.
    flying.WriteCameraData(CString((folder / "no/such/folder/camera.txt").c_str()));
    EXPECT_FALSE(std::ifstream(folder / "no/such/folder/camera.txt").good());
}

TEST(CFlyingRireVavuruTest, CameraFileLinesThatAreAndAreNotRead)
{
    struct Case {
        const char* text;
        bool read;
    };
    // Accepted are a blank after the comma, semicolons or blanks between numbers, CRLF line ends
    // and text after the last number. Refused are a blank before the comma, a lower-case or
    // shortened name, a missing line, a last line without its line end, too few numbers and an
    // empty file.
    const Case cases[] = {
        {"Position, 1,2,3\nDirection,4;5;6\nCamera,40 30 0.5\n", true},
        {"Position,1,2,3\r\nDirection,4,5,6\r\nCamera,40,30,0.5\r\n", true},
        {"Position,1,2,3\nDirection,4,5,6\nCamera,40,30,0.5 extra\n", true},
        {"Position ,1,2,3\nDirection,4,5,6\nCamera,40,30,0.5\n", false},
        {"position,1,2,3\nDirection,4,5,6\nCamera,40,30,0.5\n", false},
        {"Position,1,2,3\nDirection,4,5,6\n", false},
        {"Position,1,2,3\nDirection,4,5,6\nCam,40,30,0.5\n", false},
        {"Position,1,2,3\nDirection,4,5,6\nCamera,40,30,0.5", false},
        {"Position,1,2\nDirection,4,5,6\nCamera,40,30,0.5\n", false},
        {"", false},
    };
    testsupport::ScratchFolder folder;
    for (const Case& c : cases) {
        const std::string path = folder.WriteBytes("camera.txt", c.text);
        // A new object for each case makes the defaults the known state that a refused file has to
        // leave behind.
        CFlyingRireVavuru flying;
        flying.ReadCameraData(CString(path.c_str()));
        SCOPED_TRACE(c.text);
        if (c.read) {
            ExpectPoint(flying.GetCameraPosition(), 1, 2, 3);
            ExpectPoint(flying.GetCameraDirection(), 4, 5, 6);
            EXPECT_EQ(flying.GetCameraFoV().x, 40.0);
            EXPECT_EQ(flying.GetCameraRoll(), 0.5);
        } else {
            // A refused file changes nothing, even where its first lines are good: with the Camera
            // line missing, the valid Position 1,2,3 is still not taken over.
            ExpectPoint(flying.GetCameraPosition(), 0.11, -0.3, -1.0);
            ExpectPoint(flying.GetCameraDirection(), 0.08, 0.0, -0.65);
            EXPECT_EQ(flying.GetCameraRoll(), 0.0);
        }
    }
    CFlyingRireVavuru missing;
    missing.ReadCameraData(CString((folder / "missing.txt").c_str()));
    ExpectPoint(missing.GetCameraPosition(), 0.11, -0.3, -1.0);
}

TEST(CFlyingRireVavuruTest, TheDesignsCopyTakesItsRigAndStaysPut)
{
    FlyingMain m;
    m.flying.SetBaseSail(m.sail.get(), false);
    CBasicSail* copy = m.flying.GetFlyingSail();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, m.sail.get());
    EXPECT_EQ(m.flying.GetBaseSail(), m.sail.get());
    // The addresses are compared: the copy refers to the boat's own rig and not to a duplicate, so
    // the rig has to outlive the flying sail.
    EXPECT_EQ(&copy->GetRigData(), m.boat.rig.get());
    EXPECT_EQ(copy->GetNumSections(), m.sail->GetNumSections());
    EXPECT_TRUE(m.flying.GetScreenCurves().empty()) << "no curves: nothing rebuilt";
    m.flying.SetBaseSail(m.sail.get(), false);
    EXPECT_EQ(m.flying.GetFlyingSail(), copy) << "a second base keeps the copy";
    EXPECT_EQ(m.flying.GetGLScale(), copy->GetScaleGL());

    CBasicSail rigless;
    CFlyingRireVavuru lone;
    try {
        lone.SetBaseSail(&rigless, false);
        ADD_FAILURE() << "a base without rig throws";
    } catch (const char* text) {
        EXPECT_STREQ(text, "No Rig Data CBasicSail::GetRigData()");
    }
    // The exception comes after the copy is made and the base is noted, so both remain set; a
    // caller that catches it does not get the old state back.
    EXPECT_NE(lone.GetFlyingSail(), nullptr);
    EXPECT_EQ(lone.GetBaseSail(), &rigless);
}

TEST(CFlyingRireVavuruTest, SectionTableFileAndPointVectors)
{
    testsupport::ScratchFolder folder;
    FlyingMain m;
    // Without a flying sail there is no table, and no empty file is left behind either.
    m.flying.WriteDesignData(CString((folder / "none.csv").c_str()));
    EXPECT_FALSE(std::ifstream(folder / "none.csv").good());
    m.flying.SetBaseSail(m.sail.get(), true);
    const std::string path = folder / "flying.csv";
    m.flying.WriteDesignData(CString(path.c_str()));
    std::ostringstream expected;
    // The expected text comes from the sail's own table writer, so this checks that the file holds
    // exactly that text and not what the table should contain.
    m.flying.GetFlyingSail()->WriteSectionDataCSV(expected);
    std::string text;
    ASSERT_TRUE(platform::ReadTextFile(path.c_str(), text));
    EXPECT_EQ(text, expected.str());

    const Point3i points[3] = {Point3i(1, 2, 3), Point3i(4, 5, 6), Point3i(7, 8, 9)};
    // The count decides, not the array's length: two of the three points are taken. A null pointer
    // gives an empty vector even with a count of 3.
    EXPECT_EQ(CFlyingRireVavuru::ToPointVector(points, 2), (std::vector<Point3i>{points[0], points[1]}));
    EXPECT_TRUE(CFlyingRireVavuru::ToPointVector(nullptr, 3).empty());
}
