// Slide groups: their record, positions, throat split, listing and patches, and their
// drawing in every form with each form's own inward shift.
#include "sail/details/CSailSlide.h"

#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "examples/reference/ReferenceDesigns.h"
#include "geometry/GeomUtil.h"
#include "geometry/curves/MeshWriter.h"
#include "geometry/ModelRounding.h"
#include "geometry/selectPoint.h"
#include "patches/CSpreaderDetailPatch.h"
#include "platform/Dc.h"
#include "platform/GdiPlus.h"
#include "platform/ObjectList.h"
#include "platform/RecordingCanvas.h"
#include "render/Model3D.h"
#include "render/UiUtils.h"
#include "sail/CBasicSail.h"
#include "sail/details/CSailReefPoint.h"
#include "sail/detail/DetailCount.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include "support/ArchiveBytes.h"
#include "support/ClassRecord.h"
#include "support/GlFixture.h"
#include "support/Handles.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <list>
#include <memory>

namespace {

using referencedesigns::SailKind;
using testsupport::StoreWith;
using testsupport::WriteClassRecord;
using Kind = platform::RecordingCanvas::Kind;

// The boat is declared first because both sails are made from it, and members are initialised in
// the order of their declaration.
struct Reference {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> main = boat.Sail(SailKind::Main);
    std::unique_ptr<CBasicSail> gaff = boat.Sail(SailKind::GaffMain);
    Reference()
    {
        main->GetSurface(0.0);
        gaff->GetSurface(0.0);
    }
};

// Built on the first call and then shared by the tests that use it, so those tests change their
// slide groups and leave the sails alone. A test that alters a sail makes its own boat and sail
// instead.
Reference& Sails()
{
    static Reference r;
    return r;
}

// Takes ownership of the array that GetPoints3d returns. A null result becomes an empty vector, so
// callers can test for "no points" without handling a pointer.
std::vector<Point3i> SlidePoints(CSailSlide& slides, CBasicSail* sail)
{
    int n = 0;
    std::unique_ptr<Point3i[]> p(slides.GetPoints3d(n, sail));
    return p ? std::vector<Point3i>(p.get(), p.get() + n) : std::vector<Point3i>();
}

TEST(CSailSlideTest, DefaultRecordMatchesItsGoldenBytes)
{
    CSailSlide slides;
    EXPECT_EQ(testsupport::Store(slides), testsupport::Golden("sail/CSailSlide_default.bin"));
}

TEST(CSailSlideTest, FirstSchemaGroupMakesEvenlySpacedSlidesWhenFirstDrawn)
{
    CBasicSail* sail = Sails().main.get();
    CSailSlide slides;
    testsupport::Load(slides, StoreWith([](CArchive& ar) {
                          WriteClassRecord(ar, "CSailSlide", 1);
                          // The last three values are the first offset (10000), the number of
                          // slides (4) and the last offset (20000). No positions are stored; they
                          // have to be worked out from a sail's edge.
                          ar << 0 << 10000 << 4 << 20000;
                      }));
    // The flag stays false after loading and turns true once DrawToPanels has made the positions,
    // as checked below.
    EXPECT_FALSE(slides.GetLoadedNew());
    int n = 0;
    std::unique_ptr<Point3i[]> luff(sail->GetLuffPoints(sail->GetOrigin(MAST_MAX_BEND).z,
                                                        sail->GetHead(true, MAST_MAX_BEND).z, n));
    ASSERT_GE(n, 2) << sail->GetOrigin(MAST_MAX_BEND).z << " " << sail->GetHead(true, MAST_MAX_BEND).z;
    CSailCuttingPattern pattern;
    slides.DrawToPanels(&pattern, sail);
    EXPECT_TRUE(slides.GetLoadedNew());
    const std::vector<double> p = slides.GetSlidePositions();
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(pattern.GetRootZone().GetDetails().size(), 4u);
    const double gap = p[1] - p[0];
    EXPECT_NEAR(p[2] - p[1], gap, 1e-12);
    EXPECT_NEAR(p[3] - p[2], gap, 1e-12);
    // The first slide stands 10000 along the edge, so p[0] = 10000 / length, and the length
    // follows from it. On an edge of 1000000 the positions would run from 0.01 to 0.98 with gaps
    // of 0.97 / 3, which leaves 0.02 * 1000000 = 20000 after the last slide.
    const double length = 10000.0 / p[0];
    EXPECT_NEAR((1.0 - p[3]) * length, 20000.0, 1e-6);

    // One slide stands at the first offset.
    CSailSlide one;
    // A single slide has no gap to share out, since number - 1 is 0, so the first offset alone has
    // to place it.
    one.SetNumber(1);
    one.SetFirstOffset(10000);
    one.CreateSlides(sail);
    ASSERT_EQ(one.GetSlidePositions().size(), 1u);
    EXPECT_DOUBLE_EQ(one.GetSlidePositions()[0], p[0]);
}

// A first-schema group whose stored number is far beyond any edge (a damaged file)
// lays out a bounded group along the edge and keeps the number as stored.
TEST(CSailSlideTest, AHugeStoredNumberLaysOutABoundedGroup)
{
    CBasicSail* sail = Sails().main.get();
    CSailSlide slides;
    testsupport::Load(slides, StoreWith([](CArchive& ar) {
                          WriteClassRecord(ar, "CSailSlide", 1);
                          // With both offsets 0 the group spans the whole edge, from 0.0 to 1.0.
                          // The last position reaches 1.0 only if the gap is worked out from the
                          // bounded count; a gap taken from INT_MAX would crowd the slides at the
                          // start.
                          ar << 0 << 0 << INT_MAX << 0;
                      }));
    slides.CreateSlides(sail);
    const std::vector<double> positions = slides.GetSlidePositions();
    ASSERT_EQ(positions.size(), static_cast<size_t>(detailcount::kMaxLaidOut));
    EXPECT_DOUBLE_EQ(positions.front(), 0.0);
    EXPECT_NEAR(positions.back(), 1.0, 1e-9);
    EXPECT_EQ(slides.GetNumber(), INT_MAX);
}

TEST(CSailSlideTest, BadStoredCountsRaiseTheArchiveErrorBeforeAnything)
{
    for (const int count : {-1, 1000000}) {
        for (const bool patches : {false, true}) {
            const std::vector<BYTE> bytes = StoreWith([&](CArchive& ar) {
                WriteClassRecord(ar, "CSailSlide", 3);
                ar << 0 << 0 << 2 << 0;
                // The bad count lands in one of two places. With patches it follows one good
                // position (count 1, value 0.5) and stands as the patch count; otherwise it stands
                // as the position count itself. A negative and a far too large value are tried in
                // both.
                if (patches)
                    ar << 1 << 0.5 << count;
                else
                    ar << count;
            });
            CSailSlide slides;
            EXPECT_THROW(testsupport::Load(slides, bytes), CArchiveException) << count << " " << patches;
        }
    }
}

// A sail reading its details back sets each group's offsets on the group's own edge
// as the sail has it: the reference main's foot round makes its foot edge longer than
// the designed foot.
TEST(CSailSlideTest, DetailsReadBackSetTheOffsetsOnTheEdgesAsTheSailHasThem)
{
    // This test changes the sail's own slide groups, so it works on a sail of its own and not on
    // the shared one.
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(SailKind::Main);
    sail->GetSurface(0.0);
    // The edge length of 0 gives offsets that say nothing about the real edges, so the values
    // checked at the end have to come from reading the details back.
    sail->GetLuffSlides().SetAllSlidePositions({0.1, 0.8}, 0);
    sail->GetFootSlides().SetAllSlidePositions({0.25, 0.5}, 0);
    const std::vector<BYTE> bytes = StoreWith([&](CArchive& ar) { sail->SerializeDetails(ar, 4, false); });
    // CMemFile works directly on the given buffer without copying it, so bytes has to outlive both
    // the file and the archive. The const_cast is acceptable because the archive only loads.
    CMemFile mem(const_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
    CArchive ar(&mem, CArchive::load);
    sail->SerializeDetails(ar, 4, true);

    int n = 0;
    std::unique_ptr<Point3i[]> edge(sail->GetFootPoints(n));
    // Adding up the segments of the edge's points gives its length with the round in it, which
    // GetFootLength does not include.
    const double foot = GeomUtil::SumLength(edge.get(), n);
    edge.reset(sail->GetLuffPoints(sail->GetOrigin(MAST_MAX_BEND).z, sail->GetHead(true, MAST_MAX_BEND).z, n));
    const double luff = GeomUtil::SumLength(edge.get(), n);
    // The two foot lengths have to differ clearly, or the foot checks below could not tell which
    // one the offsets were taken from. A difference of 1000 already moves the first offset by 0.25
    // * 1000 = 250.
    ASSERT_GT(foot - sail->GetFootLength(), 1000.0);
    const CSailSlide& luffSlides = sail->GetLuffSlides();
    const CSailSlide& footSlides = sail->GetFootSlides();
    EXPECT_EQ(luffSlides.GetFirstOffset(), static_cast<int>(std::trunc(0.1 * luff)));
    // The order of the arithmetic matters because the result is truncated. On an edge of 100000,
    // 100000 - 0.8 * 100000 gives 20000, while (1 - 0.8) * 100000 falls just short and gives
    // 19999, as in the next test.
    EXPECT_EQ(luffSlides.GetLastOffset(), static_cast<int>(std::trunc(luff - 0.8 * luff)));
    EXPECT_EQ(footSlides.GetFirstOffset(), static_cast<int>(std::trunc(0.25 * foot)));
    EXPECT_EQ(footSlides.GetLastOffset(), static_cast<int>(std::trunc(foot - 0.5 * foot)));
}

TEST(CSailSlideTest, PositionsInsertInOrderAndIgnoreWhatIsOutOfRange)
{
    CSailSlide slides;
    slides.SetAllSlidePositions({0.2, 0.4, 0.8}, 100000);
    EXPECT_EQ(slides.GetNumber(), 3);
    EXPECT_EQ(slides.GetFirstOffset(), 20000);
    EXPECT_EQ(slides.GetLastOffset(), 19999); // (1 - 0.8) * 100000 truncated
    slides.InsertPosition(0.5);
    // InsertPosition refuses both ends of the edge, 0.0 and 1.0. SetAllSlidePositions is not so
    // strict: the next test stores 0.0, 1.0 and even 1.5 through it.
    slides.InsertPosition(1.0);
    slides.InsertPosition(0.0);
    EXPECT_EQ(slides.GetSlidePositions(), (std::vector<double>{0.2, 0.4, 0.5, 0.8}));
    // With four slides the valid indexes are 0 to 3, so 4 and -1 are ignored and the call with 0
    // takes out 0.2.
    slides.DeleteSlide(4);
    slides.DeleteSlide(-1);
    slides.DeleteSlide(0);
    EXPECT_EQ(slides.GetSlidePositions(), (std::vector<double>{0.4, 0.5, 0.8}));
    EXPECT_EQ(slides.GetNumber(), 3);
    // An empty list has no first or last position to derive offsets from, so they keep their old
    // values. The 20000 still belongs to the slide at 0.2, which was deleted above: DeleteSlide is
    // given no edge length and leaves the offset alone too.
    slides.SetAllSlidePositions({}, 100000);
    EXPECT_EQ(slides.GetNumber(), 0);
    EXPECT_EQ(slides.GetFirstOffset(), 20000);
}

TEST(CSailSlideTest, PointsAreCountedByThePositionsTheArrayHolds)
{
    CBasicSail* sail = Sails().main.get();
    CSailSlide slides;
    slides.SetAllSlidePositions({0.0, 0.5, 1.0, 1.5}, sail->GetLuffLength());
    // The number is deliberately out of step with the four stored positions. The array decides how
    // many points come back, but a number of 0 still switches the group off, as the end of the
    // test shows.
    slides.SetNumber(9);
    const std::vector<Point3i> p = SlidePoints(slides, sail);
    ASSERT_EQ(p.size(), 4u);
    int n = 0;
    std::unique_ptr<Point3i[]> luff(sail->GetLuffPoints(sail->GetOrigin(MAST_MAX_BEND).z,
                                                        sail->GetHead(true, MAST_MAX_BEND).z, n));
    EXPECT_EQ(p[0], luff[0]);
    EXPECT_EQ(p[2], luff[n - 1]);
    EXPECT_EQ(p[3], luff[n - 1]); // past the end stays at the end
    EXPECT_LT(p[0].z, p[1].z);
    EXPECT_LT(p[1].z, p[2].z);
    slides.SetNumber(0);
    EXPECT_TRUE(SlidePoints(slides, sail).empty());
}

TEST(CSailSlideTest, AnEditorPointNearTheEdgeFindsItsPositionAlongIt)
{
    CBasicSail* sail = Sails().main.get();
    CSailSlide slides(CSailSlide::Foot);
    double position = -1.0;
    EXPECT_FALSE(slides.FindInsertPointPosition(sail, Point2d(0, 0), 1000.0, position));
    slides.SetAllSlidePositions({0.2, 0.8}, 1000);
    // A second group on the same edge turns 0.37 into a point, so the search below can be checked
    // by going from position to point and back.
    CSailSlide probe(CSailSlide::Foot);
    probe.SetAllSlidePositions({0.37}, 1000);
    const Point3i at = SlidePoints(probe, sail)[0];
    // The side view uses x and z, so the point is moved 50 upwards, within the reach of 100. It is
    // not moved square to the edge, so the position found may differ slightly from 0.37.
    ASSERT_TRUE(slides.FindInsertPointPosition(sail, Point2d(at.x, at.z + 50), 100.0, position));
    EXPECT_NEAR(position, 0.37, 1e-4);
    position = -1.0;
    EXPECT_FALSE(slides.FindInsertPointPosition(sail, Point2d(at.x, at.z + 500), 100.0, position));
    // A failed search leaves the caller's value untouched.
    EXPECT_EQ(position, -1.0);
}

TEST(CSailSlideTest, ListingHasItsHeadingAndOneLinePerSlide)
{
    CBasicSail* sail = Sails().main.get();
    const GlobalSettings* settings = GetGlobalSettings();
    struct Case {
        CSailSlide::slide_location_type location;
        const char* heading;
        double length;
    };
    const Case cases[] = {{CSailSlide::Luff, "\nLuff Slides\n", static_cast<double>(sail->GetLuffLength())},
                          {CSailSlide::Foot, "\nFoot Slides\n", static_cast<double>(sail->GetFootLength())},
                          {CSailSlide::Gaff, "\nGaff Slides\n", static_cast<double>(sail->GetGaffLength())}};
    for (const Case& c : cases) {
        CSailSlide slides(c.location);
        // The 1000 feeds the group's offsets and not the listing, which multiplies each position
        // by the sail's own length for that edge.
        slides.SetAllSlidePositions({0.25, 0.5}, 1000);
        const std::string expected = std::string(c.heading) + "\t 1, Position: " +
                                     settings->ToUiUnitStr(c.length * 0.25).GetString() + "\n\t 2, Position: " +
                                     settings->ToUiUnitStr(c.length * 0.5).GetString() + "\n";
        EXPECT_EQ(std::string(slides.GetSlidesText(sail).GetString()), expected);
        // A number of 0 gives an empty text without even the heading, although two positions are
        // still stored.
        slides.SetNumber(0);
        EXPECT_EQ(std::string(slides.GetSlidesText(sail).GetString()), "");
    }
}

TEST(CSailSlideTest, ThroatSplitKeepsLowerSlidesAndReturnsUpperOnes)
{
    CBasicSail* gaff = Sails().gaff.get();
    CSailSlide slides(CSailSlide::Luff);
    slides.SetAllSlidePositions({0.1, 0.3, 0.99}, gaff->GetLuffLength());
    const std::vector<double> removed = slides.RemoveSlidesAboveThroat(gaff);
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_GT(removed[0], 0.0);
    EXPECT_LE(removed[0], 1.0);
    ASSERT_EQ(slides.GetSlidePositions().size(), 2u);
    EXPECT_EQ(slides.GetNumber(), 2);
    // If the throat cut an edge of 1000 down to 800, for example, a slide 100 from the start would
    // go from 0.1 to 0.125.
    EXPECT_GT(slides.GetSlidePositions()[0], 0.1); // the same point on a shorter edge

    CSailSlide onMain(CSailSlide::Luff);
    // The main loses no slide here, not even the one at 0.99, which is removed on the gaff sail
    // above.
    onMain.SetAllSlidePositions({0.1, 0.99}, 1000);
    EXPECT_TRUE(onMain.RemoveSlidesAboveThroat(Sails().main.get()).empty());
    EXPECT_EQ(onMain.GetSlidePositions().size(), 2u);
}

TEST(CSailSlideTest, PatchesFollowThePositions)
{
    CSailSlide slides(CSailSlide::Foot);
    slides.SetAllSlidePositions({0.2, 0.5, 0.7}, 1000);
    std::vector<CSpreaderDetailPatch*>& patches = slides.GetSlidePatches();
    ASSERT_EQ(patches.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(patches[i]->GetKind(), CSpreaderDetailPatch::Slide);
        EXPECT_FALSE(patches[i]->GetEnabled());
        EXPECT_EQ(patches[i]->GetPatchWidth(), 25000);
        EXPECT_EQ(patches[i]->GetPatchLength(), 25000);
        EXPECT_EQ(patches[i]->GetPatchShape(), 1);
        // Compared exactly, because the patch carries the slide's position itself and not a value
        // worked out again from the edge.
        EXPECT_EQ(patches[i]->GetEdgePosition(), slides.GetSlidePositions()[i]);
        EXPECT_EQ(patches[i]->GetSailEdge(), 1);
    }
    patches.back()->SetPatchWidth(4000);
    slides.InsertPosition(0.9);
    ASSERT_EQ(slides.GetSlidePatches().size(), 4u);
    // The slide at 0.9 is the new fourth one, yet its patch has the width of 4000 set on the third
    // and not the default 25000. A patch added at the end takes its settings from the last one
    // before it.
    EXPECT_EQ(slides.GetSlidePatches()[3]->GetPatchWidth(), 4000);
    slides.SetAllSlidePositions({0.3}, 1000);
    ASSERT_EQ(slides.GetSlidePatches().size(), 1u);
    EXPECT_EQ(slides.GetSlidePatches()[0]->GetEdgePosition(), 0.3);
}

TEST(CSailSlideTest, EachFormShiftsTheGaffSlidesItsOwnWay)
{
    // Collects the four corners of each face in the order they are written, so two slides give
    // eight and index 2 is the corner diagonally opposite index 0.
    struct Recorder : MeshWriter {
        std::vector<Point3d> corners;
        void WritePolyLine(Point3i*, int) override {}
        void WriteFace(Point3d a, Point3d b, Point3d c, Point3d d) override { corners.insert(corners.end(), {a, b, c, d}); }
    };
    struct Case {
        SailKind sail;
        CSailSlide::slide_location_type location;
        Point3i panels, plates, canvas; // shift of the panel crosses, the plates, the GDI+ tick end
    };
    // A shift of 2500 is 25 mm. Luff and foot slides move the same way in each form. Gaff slides
    // do not: on the main the plates move aft while the panel crosses and the GDI+ tick move down,
    // and on the gaff main only the tick moves down.
    const Case cases[] = {
        {SailKind::Main, CSailSlide::Luff, {2500, 0, 0}, {2500, 0, 0}, {2500, 0, 0}},
        {SailKind::Main, CSailSlide::Foot, {0, 0, 2500}, {0, 0, 2500}, {0, 0, 2500}},
        {SailKind::Main, CSailSlide::Gaff, {0, 0, -2500}, {2500, 0, 0}, {0, 0, -2500}},
        {SailKind::GaffMain, CSailSlide::Gaff, {2500, 0, 0}, {2500, 0, 0}, {0, 0, -2500}},
    };
    for (const Case& c : cases) {
        CBasicSail* sail = c.sail == SailKind::Main ? Sails().main.get() : Sails().gaff.get();
        CSailSlide slides(c.location);
        slides.SetAllSlidePositions({0.3, 0.6}, 1000);
        const std::vector<Point3i> edge = SlidePoints(slides, sail);
        ASSERT_EQ(edge.size(), 2u);
        CSailCuttingPattern pattern;
        slides.DrawToPanels(&pattern, sail);
        const auto& details = pattern.GetRootZone().GetDetails();
        ASSERT_EQ(details.size(), 2u);
        EXPECT_EQ(details[1].kind, CSailZone::Detail::Cross);
        EXPECT_EQ(details[1].size, 1000.0);
        EXPECT_EQ(details[1].points[0], edge[1] + c.panels) << c.location;

        Recorder writer;
        slides.DrawMesh(writer, sail);
        ASSERT_EQ(writer.corners.size(), 8u);
        const Point3d plate = Point3d(edge[0] + c.plates);
        // A foot plate is 2000 long along x and hangs 500 down from the shifted point. The others
        // are 2000 high, centred on the shifted point, and reach 10000 forward.
        if (c.location == CSailSlide::Foot) {
            EXPECT_EQ(writer.corners[0], plate + Point3d(1000, 0, 0));
            EXPECT_EQ(writer.corners[2], plate + Point3d(-1000, 0, -500));
        } else {
            EXPECT_EQ(writer.corners[0], plate + Point3d(0, 0, 1000));
            EXPECT_EQ(writer.corners[2], plate + Point3d(-10000, 0, -1000));
        }

        Model3D model;
        slides.GetGeom3D(sail, model);
        ASSERT_EQ(model.Vertices().size(), 8u);
        const Point3d quad = Point3d(edge[0] + c.panels);
        // The quad runs from inside the sail out across the edge. A luff slide starts 2500 aft of
        // the edge and reaches 10000 forward, so it ends 7500 in front of it. Gaff slides on the
        // main do the same upwards and foot slides downwards.
        const Point3d far = c.location == CSailSlide::Foot                        ? Point3d(-1000, 0, -10000)
                            : c.location == CSailSlide::Gaff && c.sail == SailKind::Main ? Point3d(-1000, 0, 10000)
                                                                                     : Point3d(-10000, 0, -1000);
        // The model stores float coordinates, so the expected corner goes through Point3f as well
        // and is rounded the same way before the exact comparison.
        EXPECT_EQ(Point3d(model.Vertices()[2].position), Point3d(Point3f(quad + far))) << c.location;

        // The device-context handle sits at the shifted point, the GDI+ handle at the
        // edge point, whose tick runs down to the GDI+ shifted point.
        const Point2i origin(400, 900);
        // One pixel is 2000 units here, so a shift of 2500 is 1.25 pixels and moves a rounded
        // point by one or two. The expected points must therefore be shifted first and rounded
        // afterwards.
        const double scale = 0.0005;
        auto screen = [&](const Point3i& p) {
            return Point2i(modelunits::roundHalfUp(origin.x + p.x * scale),
                           modelunits::roundHalfUp(origin.y - p.z * scale));
        };
        std::list<selectPoint*> handles;
        platform::RecordingCanvas dcCanvas;
        CDC dc(&dcCanvas);
        slides.Draw(&dc, ViewAxisType_t{2}, origin, scale, sail, handles);
        ASSERT_EQ(handles.size(), 2u);
        EXPECT_EQ(handles.back()->screenPoint, screen(edge[1] + c.plates));
        EXPECT_EQ(handles.back()->index, 1);
        EXPECT_EQ(handles.back()->pickRadius, 5);
        EXPECT_EQ(handles.back()->axis, axis_type{c.location == CSailSlide::Foot ? 0 : 1});
        EXPECT_EQ(handles.back()->objectType, object_type{7});
        // The handles are raw pointers in the test's list. Freeing them here also empties the
        // list, so the count of two below belongs to the GDI+ drawing alone.
        testsupport::FreeHandles(handles);

        platform::RecordingCanvas canvas;
        Gdiplus::Graphics g(&canvas);
        slides.Draw(g, ViewAxisType_t{2}, origin, scale, sail, &handles, false, SHOW_SPACINGS_NONE);
        ASSERT_EQ(handles.size(), 2u);
        const Point2i e = screen(edge[1]);
        EXPECT_EQ(handles.back()->screenPoint, e);
        EXPECT_EQ(handles.back()->subIndex, static_cast<int>(c.location));
        const int r = GetGlobalSettings()->GetSelectPointDisplayRadius();
        const auto lines = canvas.OfKind(Kind::Polyline);
        ASSERT_EQ(lines.size(), 2u);
        const Point2i s = screen(edge[1] + c.canvas);
        // Screen y grows downwards, so the tick starts one display radius above the edge point and
        // ends one radius below the shifted point.
        EXPECT_EQ(lines[1].points[0], (platform::PointD{double(e.x), double(e.y - r)}));
        EXPECT_EQ(lines[1].points[1], (platform::PointD{double(s.x), double(s.y + r)}));
        testsupport::FreeHandles(handles);
    }
}

TEST(CSailSlideTest, NoSlidesDrawNothingAndOtherViewsDrawNothing)
{
    CBasicSail* sail = Sails().main.get();
    CSailSlide slides;
    slides.SetAllSlidePositions({0.3, 0.6}, 1000);
    slides.SetNumber(0);
    CSailCuttingPattern pattern;
    slides.DrawToPanels(&pattern, sail);
    Model3D model;
    slides.GetGeom3D(sail, model);
    EXPECT_TRUE(pattern.GetRootZone().GetDetails().empty());
    EXPECT_TRUE(model.Vertices().empty());
    // With the number back at 2 the group would draw again, so the empty canvas below is due to
    // the view and not to the group.
    slides.SetNumber(2);
    platform::RecordingCanvas canvas;
    Gdiplus::Graphics g(&canvas);
    std::list<selectPoint*> handles;
    slides.Draw(g, ViewAxisType_t{1}, Point2i(0, 0), 0.001, sail, &handles, false, SHOW_SPACINGS_ABSOLUTE);
    EXPECT_TRUE(canvas.Primitives().empty());
    EXPECT_TRUE(handles.empty());
}

TEST(CSailSlideTest, SpacingLabelsRunFromTheEdgeStartOverTheSlidesToItsEnd)
{
    CBasicSail* sail = Sails().main.get();
    CSailSlide slides(CSailSlide::Luff);
    slides.SetAllSlidePositions({0.25, 0.5, 0.75}, 1000);
    // Returns the black texts in drawing order. Labels for reefs are red and are left out, so
    // reefs on the shared sail cannot upset the counts.
    auto blackLabels = [&](ShowSpacingsOption option) {
        platform::RecordingCanvas canvas;
        Gdiplus::Graphics g(&canvas);
        slides.Draw(g, ViewAxisType_t{2}, Point2i(400, 900), 0.0005, sail, nullptr, false, option);
        std::vector<std::string> texts;
        for (const auto& t : canvas.OfKind(Kind::Text))
            if (t.colour == (platform::Rgba{0, 0, 0, 255}))
                texts.push_back(t.text);
        return texts;
    };
    const std::vector<Point3i> p = SlidePoints(slides, sail);
    const GlobalSettings* settings = GetGlobalSettings();
    auto text = [&](double d) {
        CString t;
        t.Format("%.2f", settings->ToUiUnits(d));
        return std::string(t.GetString());
    };
    const Point3d tack(sail->GetOrigin(MAST_MAX_BEND)), head(sail->GetHead(true, MAST_MAX_BEND));
    // The labels give straight distances between neighbouring points, not lengths measured along
    // the curved edge.
    const double d01 = (Point3d(p[0]) - tack).norm(), d12 = (Point3d(p[1]) - Point3d(p[0])).norm();
    const std::vector<std::string> relative = blackLabels(SHOW_SPACINGS_RELATIVE);
    // Three slides leave four gaps: tack to first slide, two between slides, and last slide to
    // head.
    ASSERT_EQ(relative.size(), 4u);
    EXPECT_EQ(relative[0], text(d01));
    EXPECT_EQ(relative[1], text(d12));
    EXPECT_EQ(relative[3], text((head - Point3d(p[2])).norm()));
    const std::vector<std::string> absolute = blackLabels(SHOW_SPACINGS_ABSOLUTE);
    ASSERT_EQ(absolute.size(), 3u);
    // Absolute labels add up the straight gaps from the tack, so gaps of 100 and 250 would label
    // the second slide 350, not the direct distance from the tack.
    EXPECT_EQ(absolute[1], text(d01 + d12));
    EXPECT_TRUE(blackLabels(SHOW_SPACINGS_NONE).empty());
}

TEST(CSailSlideTest, ReefsBelowTheTopSlideAreLabelledUpToTheNextSlide)
{
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(SailKind::Main);
    sail->GetSurface(0.0);
    // The old reefs are deleted before the list is overwritten below; otherwise their pointers
    // would be lost. This is also why the test needs a sail of its own.
    objectlist::DeleteAll(sail->GetReefingPoints());
    auto* low = new CSailReefPoint(10.0, 12.0, 3, 0, 0);
    auto* high = new CSailReefPoint(95.0, 95.0, 3, 0, 0);
    sail->GetReefingPoints() = {low, high};
    CSailSlide slides(CSailSlide::Luff);
    slides.SetAllSlidePositions({0.25, 0.5, 0.75}, 1000);
    const std::vector<Point3i> p = SlidePoints(slides, sail.get());
    const Point3i f = low->GetLuffPoint(sail.get(), 0);
    // The three checks make sure of the layout the test relies on: the low reef lies between tack
    // and first slide, the high one above the top slide. Only the low one then has a next slide to
    // be measured to.
    ASSERT_GT(f.z, sail->GetOrigin(MAST_MAX_BEND).z);
    ASSERT_LT(f.z, p[0].z);
    ASSERT_GT(high->GetLuffPoint(sail.get(), 0).z, p[2].z);
    platform::RecordingCanvas canvas;
    Gdiplus::Graphics g(&canvas);
    slides.Draw(g, ViewAxisType_t{2}, Point2i(400, 900), 0.0005, sail.get(), nullptr, false, SHOW_SPACINGS_RELATIVE);
    std::vector<std::string> red;
    for (const auto& t : canvas.OfKind(Kind::Text))
        if (t.colour == (platform::Rgba{255, 0, 0, 255}))
            red.push_back(t.text);
    CString expected;
    expected.Format("%.2f", GetGlobalSettings()->ToUiUnits((Point3d(p[0]) - Point3d(f)).norm()));
    EXPECT_EQ(red, std::vector<std::string>{expected.GetString()});

    // Other groups label no reefs.
    CSailSlide foot(CSailSlide::Foot);
    // One slide leaves two gaps, so the two texts expected below are its spacing labels and leave
    // no room for a reef label.
    foot.SetAllSlidePositions({0.5}, 1000);
    platform::RecordingCanvas footCanvas;
    Gdiplus::Graphics footGraphics(&footCanvas);
    foot.Draw(footGraphics, ViewAxisType_t{2}, Point2i(400, 900), 0.0005, sail.get(), nullptr, false,
              SHOW_SPACINGS_RELATIVE);
    EXPECT_EQ(footCanvas.OfKind(Kind::Text).size(), 2u);
}

TEST(CSailSlideTest, DragsMoveOneSlide)
{
    CBasicSail* main = Sails().main.get();
    const Point2i origin(400, 900);
    const double scale = 0.0005;
    // The mirror flag and angle given here have to match those passed to UpdateUI, or the expected
    // positions would belong to another view.
    auto screen = [&](const Point3i& p) { return UiUtils::AppToScreen(Point2d(p.x, p.z), origin, scale, false, 0.0); };
    const Point2i tack = screen(main->GetOrigin(MAST_MAX_BEND)), head = screen(main->GetHead(true, MAST_MAX_BEND));
    CSailSlide luff(CSailSlide::Luff);
    luff.SetAllSlidePositions({0.2, 0.4}, 1000);
    // Index 1 picks the second slide. The x of 0 need not lie on the luff, because a luff drag is
    // judged by its height alone.
    selectPoint handle(Point2i(0, (tack.y + head.y) / 2), Point2d(0, 0), 5, 1, axis_type{1}, object_type{7}, 0);
    luff.UpdateUI(&handle, origin, scale, main, false, 0.0);
    // The expected value is not simply 0.5, because halving the pixel sum drops a fraction. With
    // tack at 900 and head at 101 the handle stands at 500, which gives 400 / 799 = 0.5006.
    EXPECT_DOUBLE_EQ(luff.GetSlidePositions()[1],
                     static_cast<double>((tack.y + head.y) / 2 - tack.y) / (head.y - tack.y));
    // Index 2 is one past the last slide, so the drag has to leave the group as it is.
    handle.index = 2;
    luff.UpdateUI(&handle, origin, scale, main, false, 0.0);
    EXPECT_EQ(luff.GetSlidePositions().size(), 2u);

    // Beyond the head the gaff slide stops at the edge's end.
    CSailSlide gaff(CSailSlide::Gaff);
    gaff.SetAllSlidePositions({0.5}, 1000);
    // Goes from the head three times the way to the aft end of the gaff, well past the end of the
    // edge.
    const Point3i far = main->GetHead(true, MAST_MAX_BEND) * 1 + (main->GetHeadAft() - main->GetHead(true, MAST_MAX_BEND)) * 3;
    selectPoint gaffHandle(screen(far), Point2d(0, 0), 5, 0, axis_type{0}, object_type{7}, 2);
    gaff.UpdateUI(&gaffHandle, origin, scale, main, false, 0.0);
    EXPECT_EQ(gaff.GetSlidePositions()[0], 1.0);
}

TEST_F(GlTest, SlidesArePlatesInBlack)
{
    CBasicSail* sail = Sails().main.get();
    // A white background, so that the dark pixels counted below can come only from the slides.
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // A window of 40 mm around the middle slide's plate.
    CSailSlide slides(CSailSlide::Luff);
    slides.SetAllSlidePositions({0.2, 0.5, 0.8}, 1000);
    const Point3i p = SlidePoints(slides, sail)[1];
    // The window is centred on the middle slide, with the other two far outside it. The very deep
    // near and far range keeps the plate from being clipped, wherever it lies across the boat.
    glOrtho(p.x - 2000.0, p.x + 2000.0, p.z - 2000.0, p.z + 2000.0, -10000000.0, 10000000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Turns the side view towards the viewer: the model's z becomes the screen's upward direction,
    // which is why the window above takes its vertical limits from p.z.
    glRotatef(-90.0f, 1.0f, 0.0f, 0.0f);
    slides.DrawGL(sail);
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    const platform::RgbaImage image = ReadPixels();
    int black = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.At(x, y)[0] < 30 && image.At(x, y)[1] < 30 && image.At(x, y)[2] < 30)
                ++black;
    // The plate reaches forward from 25 mm aft of the edge and stands 20 mm high: the
    // window's upper and lower quarters stay clear.
    EXPECT_GT(black, image.width * image.height / 4);
    // The plate covers the full width, from 2500 aft to beyond the forward side, and 2000 of the
    // 4000 in height. About half the pixels should be black, and the limits of a quarter and three
    // quarters leave room for edge pixels.
    EXPECT_LT(black, image.width * image.height * 3 / 4);
}

} // namespace
