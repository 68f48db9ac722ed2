// Windows: their record, their two forms of placement (the full luff one way, the
// luff the other), their reference point, marks, 3D and exporter lines, their
// side-view drawing with its handle and its drag.
#include "sail/details/CSailWindow.h"

#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "geometry/GeomUtil.h"
#include "geometry/curves/LeechCurve.h"
#include "geometry/curves/MeshWriter.h"
#include "geometry/ModelRounding.h"
#include "geometry/Point3d.h"
#include "geometry/curves/SailSurface.h"
#include "geometry/selectPoint.h"
#include "platform/Dc.h"
#include "platform/GdiPlus.h"
#include "platform/RecordingCanvas.h"
#include "render/LineList3D.h"
#include "render/UiUtils.h"
#include "sail/CBasicSail.h"
#include "sail/details/CSailTellTale.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include "BuiltReferenceSail.h"
#include "ReferenceDesigns.h"
#include "TestSails.h"
#include "support/ArchiveBytes.h"
#include "support/ClassRecord.h"
#include "support/GlFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <list>
#include <memory>

namespace {

using Kind = platform::RecordingCanvas::Kind;
using Detail = CSailZone::Detail;
using referencedesigns::SailKind;

// Lets tests pass plain integer literals, which become unsigned char at the call.
colourRef WindowColour(unsigned char r, unsigned char g, unsigned char b) { return colourRef(r, g, b); }

// Builds a new boat and mainsail for each test, so changes to the sail do not carry over. The boat
// comes first because members are initialised in the order of declaration and the sail is built
// from it.
struct RefWindow : ::testing::Test {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> main = testsails::BuiltReferenceSail(boat, SailKind::Main);

    // The point the offset along the cross cut at that height.
    Point3i AlongCut(double percent, int offset)
    {
        int n = 0;
        std::unique_ptr<Point3i[]> c(main->GetCrossCutPoints(percent, percent, n));
        double s = 0.0;
        int j = 1;
        // Adds up whole segments until the length reaches the offset or the points run out; j ends
        // one past the last point counted.
        while (s < offset && j < n) {
            s += (Point3d(c[j]) - Point3d(c[j - 1])).norm();
            ++j;
        }
        // With offset 0 the loop does not run and j stays 1, so the first point is returned and
        // c[j - 2] is not read. Otherwise the last segment is passed on with the overshoot: for
        // two segments of 10 and an offset of 12, s is 20 and j is 3, which gives c[1], c[2] and
        // 8.
        return j == 1 ? c[0] : GeomUtil::PointOnVectorLen(c[j - 2], c[j - 1], s - offset);
    }
    // The length that a relative offset is a percentage of, so the expected percentages below are
    // offset / CutLength * 100.
    double CutLength(double percent)
    {
        int n = 0;
        std::unique_ptr<Point3i[]> c(main->GetCrossCutPoints(percent, percent, n));
        return GeomUtil::SumLength(c.get(), n);
    }
};

TEST(CSailWindowTest, DefaultRecordMatchesItsGoldenBytes)
{
    CSailWindow window;
    EXPECT_EQ(testsupport::Store(window), testsupport::Golden("sail/CSailWindow_default.bin"));
}

// Schema 1 holds the relative position and absolute offset, 2 adds the character and
// 3 the other forms and the master; only a current record is taken as converted.
TEST(CSailWindowTest, EachSchemaReadsItsFieldsAndLeavesTheRest)
{
    auto record = [](int schema) {
        return testsupport::StoreWith([&](CArchive& ar) {
            testsupport::WriteClassRecord(ar, "CSailWindow", schema);
            // The relative position in percent, then the absolute offset; these two come first in
            // all three schemas.
            ar << 40.0 << 5000;
            if (schema >= 2)
                ar << CString("W");
            if (schema >= 3)
                ar << 123456 << 7.5 << true;
        });
    };
    for (int schema = 1; schema <= 3; ++schema) {
        SCOPED_TRACE(schema);
        // A new window for each schema, so a field the record lacks shows its default and not the
        // value read in the pass before.
        CSailWindow w;
        testsupport::Load(w, record(schema));
        EXPECT_EQ(w.GetLuffPosition(false), 40.0);
        EXPECT_EQ(w.GetLuffOffset(true), 5000);
        EXPECT_EQ(w.GetCharacter(), CString(schema >= 2 ? "W" : ""));
        EXPECT_EQ(w.GetLuffPosition(true), schema >= 3 ? 123456 : 0);
        EXPECT_EQ(w.GetLuffOffset(false), schema >= 3 ? 7.5 : 0.0);
        EXPECT_EQ(w.GetAbsRel(), schema >= 3);
        EXPECT_EQ(w.IsOldLayout(), schema < 3);
    }
    CSailWindow w;
    testsupport::Load(w, record(3));
    // Storing writes the current schema with its fields in the same order, so a schema 3 record
    // comes back byte for byte.
    EXPECT_EQ(testsupport::Store(w), record(3));
}

TEST(CSailWindowTest, RecordsCutShortOrWithAnImpossibleLabelRaiseTheArchiveError)
{
    CSailWindow stored(true, 1000, 2000, "label");
    std::vector<BYTE> bytes = testsupport::Store(stored);
    // The record ends with the relative offset, a double, and the master flag, so three missing
    // bytes fall after the label, in these last fields.
    bytes.resize(bytes.size() - 3);
    CSailWindow w;
    EXPECT_THROW(testsupport::Load(w, bytes), CArchiveException);
    // A label longer than the bytes left.
    const std::vector<BYTE> huge = testsupport::StoreWith([](CArchive& ar) {
        testsupport::WriteClassRecord(ar, "CSailWindow", 2);
        // An archive string starts with its length. The byte 0xFF says that a word follows and the
        // word 0xFFFF that a double word follows, so the label claims 0x7FFFFFF0 characters while
        // the record ends right there.
        ar << 40.0 << 5000 << static_cast<BYTE>(0xFF) << static_cast<WORD>(0xFFFF) << static_cast<DWORD>(0x7FFFFFF0);
    });
    EXPECT_THROW(testsupport::Load(w, huge), CArchiveException);
    CSailTellTale row;
    std::vector<BYTE> rowBytes = testsupport::Store(row);
    // The tell-tale record must raise the same error, here when just its last byte is missing.
    rowBytes.resize(rowBytes.size() - 1);
    EXPECT_THROW(testsupport::Load(row, rowBytes), CArchiveException);
}

TEST_F(RefWindow, EditorWindowStartsWithTheRelativeFormAsMasterAndTheOffsetUntruncated)
{
    const CSailWindow w(main.get(), 35.0, 20000.9, "A");
    EXPECT_FALSE(w.IsOldLayout());
    EXPECT_FALSE(w.GetAbsRel());
    // The offset given as 20000.9 is held as the whole number 20000, and the percentage checked
    // below is taken from that 20000 and not from the fraction.
    EXPECT_EQ(w.GetLuffOffset(true), 20000);
    EXPECT_EQ(w.GetLuffPosition(true), modelunits::truncate(0.35 * main->GetLuffLength()));
    EXPECT_DOUBLE_EQ(w.GetLuffOffset(false), 20000 / CutLength(35.0) * 100.0);

    // An old window does the same at first use, and clears a stored master.
    CSailWindow old;
    testsupport::Load(old, testsupport::StoreWith([](CArchive& ar) {
                          testsupport::WriteClassRecord(ar, "CSailWindow", 2);
                          ar << 35.0 << 20000 << CString("B");
                      }));
    // Set after loading, so that the conversion at first use, here the call to DrawToPanels, has a
    // master to clear.
    old.SetAbsRel(true);
    CSailCuttingPattern pattern;
    old.DrawToPanels(&pattern, main.get());
    EXPECT_FALSE(old.GetAbsRel());
    EXPECT_FALSE(old.IsOldLayout());
    // The offset has been turned into a percentage and back, and must still be exactly 20000.
    EXPECT_EQ(old.GetLuffOffset(true), 20000);
    // The refresh after it went back to the absolute offset from the relative one.
    EXPECT_NEAR(old.GetLuffOffset(false), 20000 / CutLength(35.0) * 100.0, 1e-12);

    const std::vector<Detail>& d = pattern.GetRootZone().GetDetails();
    ASSERT_EQ(d.size(), 2u);
    const Point3i p = old.GetPoint3d(main.get());
    EXPECT_EQ(d[0].kind, Detail::LMark);
    EXPECT_EQ(d[0].size, 1000.0);
    EXPECT_EQ(d[0].points[0], p);
    EXPECT_EQ(d[1].kind, Detail::Text);
    EXPECT_EQ(d[1].text, "B");
    // The label stands off the reference point by 500 in x and z, half the size of the mark, on
    // the side away from larger x and z.
    EXPECT_EQ(d[1].points[0], Point3i(p.x - 500, p.y, p.z - 500));
    EXPECT_EQ(p, AlongCut(35.0, 20000));
}

TEST(CSailWindowTest, ConvertsWithTheFullLuffOneWayAndTheLuffTheOther)
{
    CBasicSail gaff;
    testsails::MakeSail(gaff, CBasicSail::Gaff, 400000, 200000);
    // The gaff adds its 100000 to the full luff only, which makes the two lengths differ: 500000
    // against 400000.
    gaff.SetGaffLength(100000, false);
    ASSERT_EQ(gaff.GetFullLuffLength(), 500000);
    ASSERT_EQ(gaff.GetLuffLength(), 400000);
    CSailWindow w(true, 50000, 0, "G");
    w.CalculateFromAbsolute(&gaff);
    // From absolute to relative the full luff counts: 50000 / 500000 is 10 percent.
    EXPECT_DOUBLE_EQ(w.GetLuffPosition(false), 10.0);
    w.CalculateFromRelative(&gaff);
    // Back from relative the luff alone counts: 10 percent of 400000 is 40000. On a gaff sail the
    // round trip therefore does not return the 50000 it began with, and which form is the master
    // matters.
    EXPECT_EQ(w.GetLuffPosition(true), 40000);
}

TEST(CSailWindowTest, ASailWithoutLuffOrCrossCutLeavesTheValuesAsTheyAre)
{
    CBasicSail empty;
    testsails::MakeSail(empty, CBasicSail::Main, 0, 0);
    CSailWindow w(true, 50000, 3000, "E");
    // These values do not follow from the absolute ones, so a conversion that wrote a zero or
    // anything else over them would show.
    w.SetLuffPosition(false, 12.0);
    w.SetLuffOffset(false, 4.0);
    w.CalculateFromAbsolute(&empty);
    EXPECT_EQ(w.GetLuffPosition(false), 12.0);
    EXPECT_EQ(w.GetLuffOffset(false), 4.0);
    CSailWindow old;
    old.SetLuffOffset(true, 3000);
    old.SetLuffOffset(false, 4.0);
    old.GetPoint3d(&empty);
    EXPECT_EQ(old.GetLuffOffset(false), 4.0);
    // The first use marks the window as converted even though this sail gives no cut to work out
    // the percentage from.
    EXPECT_FALSE(old.IsOldLayout());
}

TEST_F(RefWindow, AtTheFootTheWindowLiesTowardTheBasicLeechButDrawsOnTheCrossCut)
{
    CSailWindow w(false, 0.0, 0.0, "F");
    // The offset is set in its absolute form and made the master, so that the relative 0.0 given
    // to the constructor does not decide the place.
    w.SetLuffOffset(true, 30000);
    w.SetAbsRel(true);
    const Point3i luff = main->GetLuffAt(0.0, 0);
    // At the foot the reference point is found without the cross cut: 30000 from the luff toward
    // the basic leech at the luff's own height, then put on the surface by GetOffset, which
    // changes the point in place.
    Point3i expected = luff.translate_toward(main->build_basic_leech()->GetPointAtZProjected(luff.z), 30000);
    main->GetSurface(0).GetOffset(expected);
    EXPECT_EQ(w.GetPoint3d(main.get()), expected);

    const Point2i origin(20, 1100);
    const double scale = 0.001;
    platform::RecordingCanvas canvas;
    CDC dc(&canvas);
    std::list<selectPoint*> handles;
    w.Draw(&dc, ViewAxisType_t{2}, origin, scale, main.get(), 4, handles);
    // The drawn handle is expected at the same offset along the cross cut, so at the foot it need
    // not lie at the point GetPoint3d gives.
    const Point3i a = AlongCut(0.0, 30000);
    ASSERT_EQ(handles.size(), 1u);
    EXPECT_EQ(handles.front()->screenPoint, Point2i(modelunits::roundHalfUp(origin.x + a.x * scale),
                                                    modelunits::roundHalfUp(origin.y - a.z * scale)));
    EXPECT_EQ(handles.front()->objectType, object_type{5});
    EXPECT_EQ(handles.front()->subIndex, 0);
    // This way of drawing uses a pick radius of 5, while drawing through GDI+ in the next test
    // takes the radius from the settings.
    EXPECT_EQ(handles.front()->pickRadius, 5);
    const auto lines = canvas.OfKind(Kind::Polyline);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].pen.colour, (platform::Rgba{0, 0, 255, 255}));
    delete handles.front();
}

TEST_F(RefWindow, SceneExporterAndGdiPlusUseTheReferencePoint)
{
    CSailWindow w(false, 55.0, 30.0, "S");
    const Point3i p = w.GetPoint3d(main.get());
    LineList3D list;
    w.GetLineSegments3D(main.get(), list);
    // Keeps the single lines in the order they are written, so the arms can be compared by index;
    // polylines are dropped.
    struct Recorder : MeshWriter {
        void WritePolyLine(Point3i*, int) override {}
        std::vector<std::pair<Point3d, Point3d>> lines;
        void WriteLine(Point3d a, Point3d b) override { lines.emplace_back(a, b); }
    } writer;
    w.DrawMesh(writer, main.get());
    ASSERT_EQ(writer.lines.size(), 2u);
    // The first arm runs 5000 along x and the second 5000 up z, both from the reference point and
    // with its y unchanged.
    EXPECT_EQ(writer.lines[0], std::make_pair(Point3d(p), Point3d(p.x + 5000.0, p.y, p.z)));
    EXPECT_EQ(writer.lines[1], std::make_pair(Point3d(p), Point3d(p.x, p.y, p.z + 5000.0)));

    GlobalSettings* s = GetGlobalSettings();
    // The settings are shared by the whole process, so the colour is kept here and put back at the
    // end of the test.
    const colourRef oldSel = s->GetSelectPointColour();
    s->SetSelectPointColour(WindowColour(200, 100, 50));
    // The 5 is the object type that window handles carry and the 1 is the index given to Draw
    // below, so this window counts as the selected one and its marker takes the selection colour.
    main->SetSelInfo(SelectPointInfo{5, 1, -1});
    platform::RecordingCanvas canvas;
    Gdiplus::Graphics g(&canvas);
    std::list<selectPoint*> handles;
    w.Draw(g, ViewAxisType_t{2}, Point2i(500, 1000), 0.001, main.get(), 1, &handles, true);
    const int r = s->GetSelectPointDisplayRadius();
    ASSERT_EQ(handles.size(), 1u);
    // The view is mirrored, so x is subtracted from the origin as well as z.
    const Point2i at(modelunits::roundHalfUp(500 - p.x * 0.001), modelunits::roundHalfUp(1000 - p.z * 0.001));
    EXPECT_EQ(handles.front()->screenPoint, at);
    EXPECT_EQ(handles.front()->pickRadius, r);
    const auto markers = canvas.OfKind(Kind::FillEllipse);
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_EQ(markers[0].brush.colour, (platform::Rgba{200, 100, 50, 255}));
    EXPECT_EQ(canvas.OfKind(Kind::Polyline).size(), 2u);
    delete handles.front();
    // The deleted pointer has to leave the list, both because it no longer points to a handle and
    // because the list must be empty for the check after the next drawing.
    handles.clear();
    platform::RecordingCanvas other;
    Gdiplus::Graphics go(&other);
    // Axis type 2 is the side view used above; with type 0 the window adds neither lines nor a
    // handle.
    w.Draw(go, ViewAxisType_t{0}, Point2i(500, 1000), 0.001, main.get(), 1, &handles, false);
    EXPECT_TRUE(other.Primitives().empty());
    EXPECT_TRUE(handles.empty());
    s->SetSelectPointColour(oldSel);
}

TEST_F(RefWindow, DragRoundsTheHandlePointAndLeavesTheRelativeFormMaster)
{
    const Point2i origin(40, 1200);
    const double scale = 0.0013;
    const Point3i head = main->GetHead(false, MAST_MAX_BEND);
    const Point3i tack = main->GetOrigin(MAST_MAX_BEND);
    const int yh = UiUtils::AppToScreen(Point2d(head.x, head.z), origin, scale, false, 0.0).y;
    const int yo = UiUtils::AppToScreen(Point2d(tack.x, tack.z), origin, scale, false, 0.0).y;
    CSailWindow w(true, 300000, 10000, "D");
    // Brings the relative position in line with the absolute 300000 before it is read as the
    // height from which the drag starts.
    w.GetPoint3d(main.get());
    const double before = w.GetLuffPosition(false);
    // The luff point at the height before the drag. The new offset is measured from here, so
    // UpdateUI has to take the distance before it changes the position. GetLuffAt takes a
    // fraction, hence the division by 100.
    const Point3i q = main->GetLuffAt(before / 100.0, 0);
    const Point2i at(origin.x + 150, origin.y - 500);
    // The screen point turned back into model units: 150 / 0.0013 is about 115384.6 and becomes
    // 115385, where cutting off the fraction would give 115384. The y is then filled in from the
    // surface.
    Point3i m(modelunits::roundHalfUp(150 / scale), 0, modelunits::roundHalfUp(500 / scale));
    ASSERT_NE(m.x, static_cast<int>(150 / scale)) << "the fixture needs a fraction that rounds up";
    main->GetSurface(0).GetOffset(m);
    selectPoint h(at, Point2d(0, 0), 5, 0, axis_type{1}, object_type{5}, 0);
    w.UpdateUI(&h, origin, scale, main.get(), false, 0.0);
    EXPECT_FALSE(w.GetAbsRel());
    EXPECT_EQ(w.GetLuffOffset(true), modelunits::roundHalfUp((Point3d(m) - Point3d(q)).norm()));
    // Rows grow downward, so both differences are negative for a handle above the tack and the
    // percentage comes out positive.
    const double pos = static_cast<double>(at.y - yo) / (yh - yo) * 100.0;
    EXPECT_DOUBLE_EQ(w.GetLuffPosition(false), pos);
    // The absolute position is cut to a whole number, whereas the absolute offset above is
    // rounded.
    EXPECT_EQ(w.GetLuffPosition(true), modelunits::truncate(pos / 100.0 * main->GetLuffLength()));
    // The percentage refers to the cut at the new height, although the offset itself was measured
    // from the luff point at the old one.
    EXPECT_DOUBLE_EQ(w.GetLuffOffset(false), w.GetLuffOffset(true) / CutLength(pos) * 100.0);

    // Head and tack on one screen height: the height stays.
    CSailWindow flat(false, 42.0, 10.0, "F");
    // A scale of 0 puts all points on the origin's row, so there is no height between head and
    // tack to divide by.
    flat.UpdateUI(&h, origin, 0.0, main.get(), false, 0.0);
    EXPECT_EQ(flat.GetLuffPosition(false), 42.0);
}

TEST_F(GlTest, WindowIsABlackLOnTheCrossCut)
{
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> main = testsails::BuiltReferenceSail(boat, SailKind::Main);
    CSailWindow w(false, 50.0, 40.0, "W");
    const Point3i p = w.GetPoint3d(main.get());
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Shows 20000 units around the reference point over 64 pixels, so an arm of 5000, the length
    // the exporter lines have, spans 16 pixels. The second pair uses z because the rotation below
    // turns model z into screen height; y becomes depth, for which the range is left wide.
    glOrtho(p.x - 10000.0, p.x + 10000.0, p.z - 10000.0, p.z + 10000.0, -2000000.0, 2000000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Turning by -90 degrees about x takes a point (x, y, z) to (x, z, -y), which makes this a
    // side view with z upward.
    glRotatef(-90.0f, 1.0f, 0.0f, 0.0f);
    w.DrawGL(main.get());
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    const platform::RgbaImage image = ReadPixels();
    // The arms run right and up from the middle of the 64-pixel view.
    int right = 0, up = 0, elsewhere = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t* q = image.At(x, y);
            // The background was cleared to white, so a high red value means that nothing dark was
            // drawn on the pixel.
            if (q[0] > 100)
                continue;
            // One pixel of slack on each side of the middle allows for how lines are rasterised.
            // The corner, where both arms meet, counts as part of the right arm because that test
            // comes first.
            if (std::abs(y - 32) <= 1 && x >= 30)
                ++right;
            else if (std::abs(x - 32) <= 1)
                ++up;
            else
                ++elsewhere;
        }
    EXPECT_GT(right, 10);
    EXPECT_GT(up, 10);
    // No dark pixel may lie off the two arms, so a stray line or an arm running left fails here.
    EXPECT_EQ(elsewhere, 0);
}

} // namespace
