// STEP rig points: CARTESIAN_POINT lines by name in any case, later files replacing
// points, malformed lines skipped, the rig's values from the points in truncated model
// units, extra forestays, the hull scaled only when it can be, and the class record.
#include "output/imports/CatiaInterface.h"

#include "hull/CHullData.h"
#include "rig/CForeTriangle.h"
#include "rig/CRigData.h"

#include "support/ArchiveBytes.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

// Keeps the scratch folder alive as long as the file is needed. The folder must stay declared
// before the path, because members are initialised in declaration order and the path is built from
// the folder.
struct StepFile {
    testsupport::ScratchFolder folder;
    std::string path;
    explicit StepFile(const std::string& text) : path(folder / "rig.stp")
    {
        // The stream is a temporary that closes at the end of this statement, so the text is
        // written out before anyone opens the path. Binary mode keeps the mix of CRLF and LF
        // endings exactly as the test spells them.
        std::ofstream(path, std::ios::binary) << text;
    }
};

bool LoadStep(CatiaInterface& catia, const std::string& text)
{
    // The file object lives until the return, so it covers the whole load.
    StepFile file(text);
    return catia.LoadFile(CString(file.path.c_str()));
}

} // namespace

TEST(CatiaInterfacePoints, NamedPointsInAnyCaseLaterFilesReplacingMalformedLinesSkipped)
{
    CatiaInterface catia;
    // Two of the six points are well formed. The others have a lower-case keyword, two
    // coordinates, letters for numbers and an unclosed quote. The result is false although two
    // points are stored, so false does not mean that no points arrived.
    EXPECT_FALSE(LoadStep(catia, "ISO-10303-21;\r\n"
                                 "#21=CARTESIAN_POINT('forestaypin',(3250.,0.,15800.));\r\n"
                                 "#22=CARTESIAN_POINT('Mast',(1.,2.,3.));\n"
                                 "#23=cartesian_point('Lower',(1.,2.,3.));\n"
                                 "#24=CARTESIAN_POINT('Half',(7.,8.));\n"
                                 "#25=CARTESIAN_POINT('NoNumbers',(a,b,c));\n"
                                 "#26=CARTESIAN_POINT('Unclosed,(1.,2.,3.));\n"));
    // The nines are a marker: a failed lookup must leave the caller's point as it was.
    Point3d p(9, 9, 9);
    EXPECT_TRUE(catia.GetPoint("ForeStayPin", p));
    EXPECT_EQ(p, Point3d(3250, 0, 15800));
    p = Point3d(9, 9, 9);
    for (const char* absent : {"Lower", "Half", "NoNumbers", "Unclosed"}) {
        EXPECT_FALSE(catia.GetPoint(absent, p)) << absent;
        EXPECT_EQ(p, Point3d(9, 9, 9));
    }
    EXPECT_EQ(catia.GetNumPoints(), 2);

    // Differs from the stored 'Mast' in case alone, so it must overwrite (1, 2, 3) rather than add
    // a second entry.
    LoadStep(catia, "#1=CARTESIAN_POINT('MAST',(4.,5.,6.));\n");
    EXPECT_TRUE(catia.GetPoint("mast", p));
    EXPECT_EQ(p, Point3d(4, 5, 6));
    EXPECT_TRUE(catia.GetPoint("FORESTAYPIN", p)); // the map is never cleared
    EXPECT_FALSE(LoadStep(catia, ""));
    CatiaInterface missing;
    EXPECT_FALSE(missing.LoadFile("/nonexistent/rig.stp"));

    // Copy construction does not carry the points over, although the source still holds some.
    const CatiaInterface copy(catia);
    EXPECT_EQ(copy.GetNumPoints(), 0);
}

TEST(CatiaInterfaceRig, SetsTheRigInTruncatedModelUnitsFromTheReferencePoint)
{
    CatiaInterface catia;
    LoadStep(catia, "#1=CARTESIAN_POINT('MastRefPoint',(10.,0.,100.));\n"
                    "#2=CARTESIAN_POINT('MastBasePoint',(10.,0.,-399.999));\n"
                    "#3=CARTESIAN_POINT('ForeStayPin',(-2990.,0.,15100.));\n"
                    "#4=CARTESIAN_POINT('V1C',(310.5,-450.25,400.));\n"
                    "#5=CARTESIAN_POINT('BackStayPin',(9010.,0.,1100.));\n"
                    "#6=CARTESIAN_POINT('Runner',(6010.,-700.,600.));\n"
                    "#7=CARTESIAN_POINT('ForeStayPin1',(-1990.,0.,14100.));\n"
                    "#8=CARTESIAN_POINT('ForeStayPin3',(-990.,0.,13100.));\n");
    CRigData rig;
    // The odd last unit makes truncation visible in the heights derived from this one further
    // down.
    rig.SetForestayHeight(1000001);
    // Read before InitRig, so the later check compares with the rig's own default instead of a
    // fixed number.
    const int diagHeight = rig.GetDiagBaseHeight();
    catia.InitRig(&rig, nullptr);
    EXPECT_EQ(rig.GetMastBase(), -49999); // -499.999 mm truncates toward zero
    // Values are taken relative to MastRefPoint and multiplied by 100: the pin's height is (15100
    // - 100) * 100 = 1500000, and its base distance is (10 - (-2990)) * 100 = 300000.
    EXPECT_EQ(rig.GetForestayPin(), 1500000);
    EXPECT_EQ(rig.GetForestayBase(), 300000);
    EXPECT_EQ(rig.GetShroudBaseHeight(), 30000);
    EXPECT_EQ(rig.GetShroudBaseHalfWidth(), 45025);
    // The offset is negative aft of the reference point: (10 - 310.5) * 100 = -30050. The half
    // width drops the sign of y, so -450.25 gives 45025.
    EXPECT_EQ(rig.GetShroudBaseOffset(), -30050);
    EXPECT_EQ(rig.GetDiagBaseHeight(), diagHeight); // no D1C: untouched
    EXPECT_EQ(rig.MastCore::GetBackstayOffset(), Point2d(900000, 100000));
    // Matches the forestay height set above, not a point from the file.
    EXPECT_EQ(rig.GetRunnerAttachHeight(), 1000001);
    EXPECT_EQ(rig.GetRunnerChainDist(), 600000);
    EXPECT_EQ(rig.GetRunnerChainHeight(), 50000);
    EXPECT_EQ(rig.GetRunnerChainOffset(), 70000);
    // ForeStayPin2 is absent, yet ForeStayPin3 is still found and becomes index 1, so an index in
    // the rig is not the number in the point's name.
    ASSERT_EQ(rig.GetNumForestays(), 2);
    EXPECT_EQ(rig.GetForestay(0)->GetForestayPin(), 1400000);
    EXPECT_EQ(rig.GetForestay(0)->GetForestayBase(), 200000);
    EXPECT_EQ(rig.GetForestay(0)->GetForestayHeight(), 850000); // trunc(1000001 * 0.85)
    EXPECT_EQ(rig.GetForestay(1)->GetForestayPin(), 1300000);
}

TEST(CatiaInterfaceRig, ScalesTheHullOnlyWithBothPinsAndASternToScale)
{
    CatiaInterface onlyForestay;
    LoadStep(onlyForestay, "#3=CARTESIAN_POINT('ForeStayPin',(-3000.,0.,15000.));\n");
    CHullData hull;
    // The default stern decides which branch below applies, so it is read before any scaling.
    const int stern = hull.GetStern().point.x;
    CRigData rig;
    onlyForestay.InitRig(&rig, &hull);
    EXPECT_EQ(hull.GetStern().point.x, stern);

    CatiaInterface pins;
    LoadStep(pins, "#3=CARTESIAN_POINT('ForeStayPin',(-3000.,0.,15000.));\n"
                   "#5=CARTESIAN_POINT('BackStayPin',(9000.,0.,1100.));\n");
    // The pins lie 9000 - (-3000) = 12000 mm apart, which is 1200000 units. The stern should land
    // there within 2 units of rounding. A stern at 0 stays at 0, since no factor can move it.
    pins.InitRig(&rig, &hull);
    if (stern != 0)
        EXPECT_NEAR(hull.GetStern().point.x, 1200000, 2);
    else
        EXPECT_EQ(hull.GetStern().point.x, 0);
}

TEST(CatiaInterfaceArchive, HoldsTheClassRecordOnly)
{
    CatiaInterface catia;
    LoadStep(catia, "#3=CARTESIAN_POINT('ForeStayPin',(-3000.,0.,15000.));\n");
    const std::vector<BYTE> bytes = testsupport::Store(catia);
    EXPECT_EQ(bytes, testsupport::Golden("output/imports/catia-default.bin"));
    CatiaInterface empty;
    // A reader with a point and one without store identical bytes, which shows that points never
    // reach the archive.
    EXPECT_EQ(testsupport::Store(empty), bytes);
    CatiaInterface loaded;
    testsupport::Load(loaded, bytes);
    EXPECT_EQ(loaded.GetNumPoints(), 0);
}
