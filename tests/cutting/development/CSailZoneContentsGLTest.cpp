// A leaf zone in 3D: the cache of seam and boundary outlines and the marks that make it
// again, the polylines handed to the exporter and the mesh builder, and the OpenGL
// drawings of each seam style read back as line strips.
#include "cutting/development/CSailZoneContents.h"

#include "ZoneBands.h"

#include "cutting/zones/CSailZone.h"
#include "geometry/GeomUtil.h"
#include "geometry/curves/MeshWriter.h"
#include "geometry/ModelRounding.h"
#include "geometry/curves/SailSurface.h"
#include "platform/CapturingMessageSink.h"
#include "sail/CBasicSail.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"
#include "support/GlFixture.h"
#include "support/Points.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

using referencedesigns::SailKind;
using Line3d = std::vector<Point3i>;

// Both drawing colours are compared exactly: the boundary lines and the two-sided radial seam are
// expected in this blue, the straight chord of a stretched seam in the red below.
const GlTest::Rgb kBlue{0.0f, 0.0f, 1.0f};
const GlTest::Rgb kRed{1.0f, 0.0f, 0.0f};

// A leaf of a reference sail laid out in a style with seams given as (top, left, bottom,
// right) percent: the root, or band i of the bands between the given luff/leech
// fractions.
struct GlLayout : zonebands::PatternedSail {
    // Must stay declared before contents, whose initialiser reads it; members are set up in the
    // order they are declared.
    CSailZone& zone;
    CSailZoneContents& contents = zone.GetZoneData();
    // With no bands given the layout works on the root, and Zone(band) is not evaluated at all.
    // The bands are copied into the base, not moved, because the choice of zone still asks whether
    // they are empty.
    GlLayout(SailKind kind, PanelEnums::EnumZoneStyle_t style, const std::vector<std::array<double, 4>>& seams,
           std::vector<double> bands = {}, int band = 0)
        : PatternedSail(kind, bands), zone(bands.empty() ? root : Zone(band))
    {
        // The sail and the seams go in before the borders and the boundary are worked out from
        // them at the end.
        contents.SetSail(sail.get());
        contents.SetStyle(style);
        for (const auto& s : seams) {
            // A zero stands for an edge the seam does not end on: {0, 30, 0, 30} runs from side to
            // side at 30 percent, {50, 0, 50, 0} from the middle of the top to the middle of the
            // bottom.
            CSailRadialCut cut;
            cut.SetTop(s[0]);
            cut.SetLeft(s[1]);
            cut.SetBot(s[2]);
            cut.SetRight(s[3]);
            contents.AddCut(cut);
        }
        // Several tests read the boundary polylines straight after construction, before anything
        // is drawn or developed, so they have to be filled here.
        contents.SetPanelBorders(&zone);
        contents.get_boundary(&zone);
    }
};

// Writes down every polyline it is given.
class RecordingMeshWriter : public MeshWriter {
public:
    // Holds copies of the points, so the record stays good whatever the caller does with its
    // buffer after the call.
    std::vector<Line3d> lines;
    void WritePolyLine(Point3i* points, int n) override { lines.emplace_back(points, points + n); }
};

// Copies the points out of the outlines, so a later comparison is against values and not against a
// cache that may have been made again.
std::vector<Line3d> Points(const std::vector<polyLine3i>& outlines)
{
    std::vector<Line3d> out;
    for (const polyLine3i& o : outlines)
        out.push_back(o.points);
    return out;
}

// Fixture that draws a zone, joins the line segments read back from OpenGL into strips and
// compares those with model polylines. The tests find a strip by its place in the drawing order.
class ZoneGL : public GlTest {
protected:
    // One line strip as drawn: its vertices back in model units and its colour.
    struct DrawnStrip {
        // One point more than the strip has segments, in the order drawn; the colour is that of
        // the first vertex.
        std::vector<Point3d> points;
        Rgb rgb;
    };

    // Half the side of the viewed cube in model units. DrawnLines and the way back in Strips must
    // use the same value, or the vertices come back at the wrong size.
    static constexpr double kExtent = 4e6;

    // The line strips draw makes. The feedback marks no strip's start: a strip goes on
    // while each segment starts exactly where the last one ended, in the same colour
    // (the drawings tested here never start a strip where the one before ended).
    std::vector<DrawnStrip> Strips(const std::function<void()>& draw)
    {
        // Undoes the mapping to the window: x 0 gives -4e6, half the width 0 and the full width
        // +4e6, and y likewise. Depth runs the other way, so 0 gives z +4e6 and 1 gives -4e6.
        const auto model = [&](const GLfloat* v) {
            return Point3d((v[0] / (Width() / 2.0) - 1.0) * kExtent, (v[1] / (Height() / 2.0) - 1.0) * kExtent,
                           -(2.0 * v[2] - 1.0) * kExtent);
        };
        // A vertex is three floats of position followed by its colour, so a segment's second
        // vertex starts seven floats after its first.
        constexpr int kVertexFloats = 7;
        std::vector<DrawnStrip> strips;
        const std::vector<Segment> segments = DrawnLines(draw, kExtent);
        for (size_t i = 0; i < segments.size(); ++i) {
            const GLfloat* a = segments[i].data();
            const GLfloat* b = a + kVertexFloats;
            // Compares position and colour together, float for float. Segments A-B, B-C, D-E
            // become the strips A B C and D E. The test for the first segment has to come first,
            // as there is no segment before it to look at.
            if (i == 0 || !std::equal(a, b, segments[i - 1].data() + kVertexFloats))
                strips.push_back({{model(a)}, Rgb{a[3], a[4], a[5]}});
            // The start is already in the strip, either as its first point or as the end of the
            // segment before, so just the end is added.
            strips.back().points.push_back(model(b));
        }
        return strips;
    }

    // The drawn strip runs through the line's points, each y times yScale.
    static bool SameLine(const DrawnStrip& drawn, const Line3d& line, double yScale = 1.0)
    {
        // In model units. The vertices come back as floats over a span of 8e6 units, where one
        // float step near the far side is worth roughly half a unit to one unit, so an exact match
        // cannot be asked for.
        constexpr double kTolerance = 4.0;
        // A different number of points is a different line, and the check also keeps the loop from
        // reading past the shorter one.
        if (drawn.points.size() != line.size())
            return false;
        for (size_t i = 0; i < line.size(); ++i) {
            // The depth scale acts on y alone: with yScale 2 a model y of 100 must come back as
            // 200, while x and z stay as they were.
            const Point3d& d = drawn.points[i];
            const Point3i& p = line[i];
            if (std::fabs(d.x - p.x) > kTolerance || std::fabs(d.y - p.y * yScale) > kTolerance ||
                std::fabs(d.z - p.z) > kTolerance)
                return false;
        }
        return true;
    }
};

TEST(CSailZoneContentsGLTest, OnlyTheThreeDimensionalMarksMakeTheCacheAgain)
{
    struct Case {
        const char* mark;
        std::function<void(CSailZone&)> raise;
        bool rebuilt;
    };
    const Case cases[] = {
        {"contents SetDirty", [](CSailZone& z) { z.GetZoneData().SetDirty(); }, false},
        {"contents Set3DGeomDirty", [](CSailZone& z) { z.GetZoneData().Set3DGeomDirty(); }, true},
        {"contents SetPanelsDirty", [](CSailZone& z) { z.GetZoneData().SetPanelsDirty(); }, true},
        {"zone Set3DGeomDirty", [](CSailZone& z) { z.Set3DGeomDirty(); }, true},
    };
    for (const Case& c : cases) {
        GlLayout z(SailKind::Main, PanelEnums::ZONE_CROSS_CUT, {{0, 30, 0, 30}});
        // Has to be a reference: the marker added below must land in the zone's own cache. One
        // seam and four boundary lines make the five.
        std::vector<polyLine3i>& cache = z.contents.GetOutlines3d(&z.zone);
        ASSERT_EQ(cache.size(), 5u);
        EXPECT_FALSE(z.contents.Get3DGeomDirty());
        // A marker shows whether the cache was made again.
        cache.emplace_back(Line3d{Point3i(1, 2, 3)});
        z.contents.GetOutlines3d(&z.zone);
        ASSERT_EQ(cache.size(), 6u) << "a clean cache is kept";
        c.raise(z.zone);
        // Making the cache again drops the marker and leaves 5 outlines; a mark that does not
        // concern the 3D lines leaves the 6.
        EXPECT_EQ(z.contents.GetOutlines3d(&z.zone).size(), c.rebuilt ? 5u : 6u) << c.mark;
        EXPECT_EQ(z.contents.GetOutlines3d(&z.zone).size(), c.rebuilt ? 5u : 6u) << c.mark << ": rebuilt once";
    }
    GlLayout z(SailKind::Main, PanelEnums::ZONE_CROSS_CUT, {});
    // Developing first leaves the panels clean, so the dirty answer at the end can come from
    // nothing but Set3DGeomDirty.
    z.contents.DevelopPanels(&z.pattern, z.sail.get(), &z.zone, true);
    ASSERT_FALSE(z.contents.GetPanelsDirty(false));
    z.contents.Set3DGeomDirty();
    EXPECT_TRUE(z.contents.GetPanelsDirty(false)) << "the main set is developed again too";
}

TEST(CSailZoneContentsGLTest, TheCacheHoldsTheSeamsThenLeechLuffBottomAndTop)
{
    // The second seam has different positions on its two sides, 60 and 65, so taking one side for
    // the other would show.
    GlLayout z(SailKind::Main, PanelEnums::ZONE_CROSS_CUT, {{0, 30, 0, 30}, {0, 60, 0, 65}});
    const std::vector<Line3d> cache = Points(z.contents.GetOutlines3d(&z.zone));
    ASSERT_EQ(cache.size(), 6u);
    for (int i = 0; i < 2; ++i) {
        int n = 0;
        // The array returned belongs to the caller, hence the unique_ptr; n receives its length.
        std::unique_ptr<Point3i[]> seam(z.contents.GetCutPoints3dForMesh(&z.zone, i, n, -1.0));
        ASSERT_GT(n, 1);
        EXPECT_EQ(cache[static_cast<size_t>(i)], Line3d(seam.get(), seam.get() + n)) << "seam " << i;
        // The seam runs from the luff at its left position to the leech at its right.
        const CSailRadialCut& cut = *z.contents.GetCut(i);
        // For the second seam this is the point at 0.60 up the luff, with 0.65 on the leech turned
        // into a luff position for the other argument. The seam's first point may be 1 model unit
        // off.
        EXPECT_TRUE(testsupport::Near(seam[0], z.sail->GetLuffSurface(cut.GetLeft() / 100.0,
                                                                      z.sail->ToLuffPos(cut.GetRight() / 100.0)),
                                      1.0));
    }
    EXPECT_EQ(cache[2], z.contents.GetBoundaryLeech());
    EXPECT_EQ(cache[3], z.contents.GetBoundaryLuff());
    EXPECT_EQ(cache[4], z.contents.GetBoundaryBottom());
    EXPECT_EQ(cache[5], z.contents.GetBoundaryTop());

    // These pointers lead into the zone's cache, so they must not be kept past the moment it is
    // made again.
    std::vector<polyLine3i*> shared;
    z.contents.Get3DOutlinesAndCuts(&z.zone, shared);
    ASSERT_EQ(shared.size(), 6u);
    EXPECT_EQ(shared[0], &z.contents.GetOutlines3d(&z.zone)[0]) << "shared, not copied";

    RecordingMeshWriter writer;
    // The root is the pattern's one leaf here, so the writer must receive exactly its six cached
    // lines, in the same order.
    z.pattern.DrawMesh(writer);
    EXPECT_EQ(writer.lines, cache);

    GlLayout none(SailKind::Main, PanelEnums::ZONE_CROSS_CUT, {});
    EXPECT_EQ(none.contents.GetOutlines3d(&none.zone).size(), 4u) << "without seams only the boundary";
}

TEST(CSailZoneContentsGLTest, TheTreeHandsOutEveryLeafsOutlinesInOrder)
{
    // Two leaves: the first has one seam and gives 5 outlines, the second has none and gives 4, so
    // the second leaf's outlines start at index 5.
    zonebands::PatternedSail s(SailKind::Main, {0.0, 0.4, 1.0});
    s.Zone(0).GetZoneData().SetStyle(PanelEnums::ZONE_CROSS_CUT);
    s.Zone(0).GetZoneData().AddCrossCut(50.0, 50.0);
    std::vector<polyLine3i*> all;
    s.root.Get3DOutlinesAndCuts(all);
    ASSERT_EQ(all.size(), 5u + 4u);
    EXPECT_EQ(all[0], &s.Zone(0).GetZoneData().GetOutlines3d(&s.Zone(0))[0]);
    EXPECT_EQ(all[5], &s.Zone(1).GetZoneData().GetOutlines3d(&s.Zone(1))[0]);
}

TEST(CSailZoneContentsGLTest, AZoneWithoutAnyBoundaryKeepsItsOldCache)
{
    CSailZone lone;
    CSailZoneContents& c = lone.GetZoneData();
    // The call without a zone gives the cache as it stands, so a marker can be put in before the
    // zone is asked to rebuild it.
    c.GetOutlines3d().emplace_back(Line3d{Point3i(1, 2, 3), Point3i(4, 5, 6)});
    c.Set3DGeomDirty();
    ASSERT_EQ(c.GetOutlines3d(&lone).size(), 1u);
    EXPECT_EQ(c.GetOutlines3d(&lone)[0].points.size(), 2u);
}

TEST(CSailZoneContentsGLTest, MeshPointsAnswerNullOutsideTheSeamsAndForStylesWithoutLines)
{
    GlLayout cross(SailKind::Main, PanelEnums::ZONE_CROSS_CUT, {{0, 30, 0, 30}});
    for (int seam : {-1, 1}) {
        // Starts at a value that is neither right nor zero, so the 0 expected below must have been
        // written by the call. Index 0 is the one seam here, and -1 and 1 lie just outside on
        // either side.
        int n = 7;
        EXPECT_EQ(cross.contents.GetCutPoints3dForMesh(&cross.zone, seam, n, 0.0), nullptr) << seam;
        EXPECT_EQ(n, 0);
    }
    // Every other style takes its own seam line.
    using Line3 = Point3i* (CSailZoneContents::*)(CSailZone*, CSailCut*, int&);
    struct Case {
        // The seams fit their styles: the vertical one runs from top to bottom, the fan from side
        // to side, the aft radial from the top to the leech and the forward radial from the top to
        // the bottom.
        PanelEnums::EnumZoneStyle_t style;
        std::array<double, 4> seam;
        Line3 line;
    };
    for (const Case& c : {Case{PanelEnums::ZONE_VERTICAL, {50, 0, 50, 0}, &CSailZoneContents::get_vertical_cut_points},
                          Case{PanelEnums::ZONE_FAN_CUT, {0, 40, 0, 40}, &CSailZoneContents::get_vertical_cut_points},
                          Case{PanelEnums::ZONE_RADIAL_AFT, {50, 0, 0, 30}, &CSailZoneContents::get_radialaft_cut_points},
                          Case{PanelEnums::ZONE_RADIAL_FWD, {50, 0, 30, 0}, &CSailZoneContents::get_radialfwd_cut_points}}) {
        GlLayout z(SailKind::Main, c.style, {c.seam});
        int n = 0;
        // Both calls allocate their own array, so the two lines are compared point by point and
        // freed separately.
        std::unique_ptr<Point3i[]> line(z.contents.GetCutPoints3dForMesh(&z.zone, 0, n, 0.0));
        int m = 0;
        std::unique_ptr<Point3i[]> same((z.contents.*c.line)(&z.zone, z.contents.GetCut(0), m));
        ASSERT_GT(n, 1) << c.style;
        EXPECT_EQ(Line3d(line.get(), line.get() + n), Line3d(same.get(), same.get() + m)) << c.style;
    }
}

TEST_F(ZoneGL, TheCacheIsDrawnWithTheDepthScaledAndTheMatrixRestored)
{
    GlLayout z(SailKind::Main, PanelEnums::ZONE_CROSS_CUT, {{0, 40, 0, 40}});
    const std::vector<Line3d> cache = Points(z.contents.GetOutlines3d(&z.zone));
    float given[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    float settings[4];
    // Read beforehand, as the second drawing must show this colour although it is handed another
    // one.
    GetGlobalSettings()->Get3DPanelColour(settings);
    // The pattern hands no colour down: the zone takes the settings' one.
    struct Case {
        std::function<void()> draw;
        Rgb rgb;
        double scale;
    };
    const Case cases[] = {
        {[&] { z.contents.DrawGLAndCache(&z.zone, 2.0, given); }, Rgb{0.25f, 0.5f, 0.75f}, 2.0},
        {[&] { z.pattern.DrawGL(1.0, given); }, Rgb{settings[0], settings[1], settings[2]}, 1.0},
    };
    for (const Case& c : cases) {
        // Strips come in the cache's order, seam first and then the boundary, so strip i is
        // compared with cached line i.
        const std::vector<DrawnStrip> strips = Strips(c.draw);
        ASSERT_EQ(strips.size(), cache.size());
        for (size_t i = 0; i < cache.size(); ++i) {
            EXPECT_TRUE(SameLine(strips[i], cache[i], c.scale)) << "strip " << i << " at scale " << c.scale;
            EXPECT_EQ(strips[i].rgb, c.rgb);
        }
    }
    GLdouble m[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    // Element 5 is the factor on y, so a depth scale left on the matrix would show here.
    EXPECT_EQ(m[5], 1.0) << "the depth scale stays inside the drawing";
}

TEST_F(ZoneGL, ASeamShowsItsRedChordOnlyWhenTheDepthIsStretched)
{
    GlLayout z(SailKind::Main, PanelEnums::ZONE_VERTICAL, {{50, 0, 50, 0}});
    int n = 0;
    std::unique_ptr<Point3i[]> seam(z.contents.GetCutPoints3dForMesh(&z.zone, 0, n, 0.0));
    const Line3d line(seam.get(), seam.get() + n);
    // Below, at and above true depth: the expected counts are 5, 5 and 6 strips, as a scale of
    // exactly 1 adds no chord.
    for (double scale : {0.5, 1.0, 2.0}) {
        const std::vector<DrawnStrip> strips = Strips([&] { z.contents.DrawVerticalGL(&z.zone, scale); });
        // The seam, maybe its chord, then the four boundary lines in blue.
        const size_t chords = scale > 1.0 ? 1 : 0;
        ASSERT_EQ(strips.size(), 5 + chords) << scale;
        EXPECT_TRUE(SameLine(strips[0], line, scale));
        if (chords != 0) {
            EXPECT_EQ(strips[1].rgb, kRed);
            // The chord joins the seam's two ends directly and is stretched in y like the seam
            // itself.
            EXPECT_TRUE(SameLine(strips[1], Line3d{line.front(), line.back()}, scale));
        }
        // The chord, when there is one, pushes the boundary back by one place.
        EXPECT_TRUE(SameLine(strips[1 + chords], z.contents.GetBoundaryLeech(), scale));
        EXPECT_EQ(strips[1 + chords].rgb, kBlue);
    }
}

TEST_F(ZoneGL, EachCrossCutSeamTakesThePointCountOfTheEdgeBelowIt)
{
    GlLayout z(SailKind::Main, PanelEnums::ZONE_CROSS_CUT, {{0, 30, 0, 30}, {0, 60, 0, 60}});
    // Taken before drawing, as the count that must pass upwards from the bottom edge to the first
    // seam and from there to the second.
    const size_t bottom = z.contents.GetBoundaryBottom().size();
    const std::vector<DrawnStrip> strips = Strips([&] { z.contents.DrawCrossCutGL(&z.zone, 1.0); });
    // Per band: its top edge, its bottom edge, the luff and the leech piece.
    ASSERT_EQ(strips.size(), 12u);
    // Two seams make three bands of four strips, drawn from the bottom up, so the bands' top edges
    // are strips 0, 4 and 8.
    EXPECT_EQ(strips[0].points.size(), bottom);
    EXPECT_TRUE(SameLine(strips[1], z.contents.GetBoundaryBottom()));
    EXPECT_EQ(strips[4].points.size(), bottom) << "the second seam counts the first one's points";
    EXPECT_TRUE(SameLine(strips[8], z.contents.GetBoundaryTop())) << "the last pass closes with the top";
}

TEST_F(ZoneGL, AFanSeamEndingNowhereStopsTheDrawingWithTheSentenceAsCaption)
{
    // The second seam has zero on all four edges, so no end can be found for it; the first is
    // complete and is drawn before the stop.
    GlLayout z(SailKind::Main, PanelEnums::ZONE_FAN_CUT, {{0, 40, 0, 40}, {0, 0, 0, 0}});
    // Has to exist before the drawing starts, to catch the message it raises.
    platform::CapturingMessageSink boxes;
    const std::vector<DrawnStrip> strips = Strips([&] { z.contents.DrawFanCutGL(&z.zone, 1.0); });
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().text, "Error");
    EXPECT_EQ(boxes.Last().caption, "FanCut panel only has one edge intersection");
    EXPECT_EQ(strips.size(), 1u) << "the first seam, then nothing: no boundary";
}

// A symmetric spinnaker's two-sided radial zone: the middle seam at half the foot and
// head, one more seam on the luff side from the luff down to the foot.
struct BiRadial : GlLayout {
    explicit BiRadial(std::vector<double> bands = {})
        : GlLayout(SailKind::Spinnaker, PanelEnums::ZONE_RADIAL_AFT, {{50, 0, 50, 0}, {0, 50, 40, 0}}, bands)
    {
        // Makes the zone two-sided; the seam in slot 0 is then the middle one and the seam in slot
        // 1 belongs to the luff side.
        contents.SetNumSegments(2);
    }
};

TEST_F(ZoneGL, ATwoSidedRadialSpinnakerSeamOnTheFootIgnoresTheScaleAndCrowdsByItsSwap)
{
    BiRadial z;
    ASSERT_TRUE(z.contents.IsFoot());
    // A copy, so that the check after both drawings compares against the points as they were
    // before them.
    const Line3d bottomBefore = z.contents.GetBoundaryBottom();
    const std::vector<DrawnStrip> once = Strips([&] { z.contents.DrawBiRadialGL(&z.zone, 1.0); });
    const std::vector<DrawnStrip> stretched = Strips([&] { z.contents.DrawBiRadialGL(&z.zone, 3.0); });
    // The seam, the middle seam, leech, luff, bottom and top.
    ASSERT_EQ(once.size(), 6u);
    ASSERT_EQ(stretched.size(), once.size());
    // Exact equality is in order here: the same vertices drawn through the same projection come
    // back as the same floats.
    for (size_t i = 0; i < once.size(); ++i)
        EXPECT_EQ(once[i].points, stretched[i].points) << "strip " << i;
    EXPECT_EQ(z.contents.GetBoundaryBottom(), bottomBefore) << "the zone keeps its bottom boundary";

    // From the luff at half its length (the higher end, so the ends were swapped) down
    // to the foot at 40 % of the luff side's part of it, on the luff-side surface.
    Line3d luff = z.contents.GetBoundaryLuff(), bottom = z.contents.GetBoundaryBottom();
    // Half the foot belongs to the luff side, and the seam's 40 percent counts along that half: on
    // a foot of 1000 units the half is 500 and the seam ends 200 from the start.
    const double bm = 0.5 * GeomUtil::SumLength(bottom.data(), static_cast<int>(bottom.size()));
    const Point3i high = GeomUtil::PointOnPolyLine(
        luff.data(), static_cast<int>(luff.size()), 0.5 * GeomUtil::SumLength(luff.data(), static_cast<int>(luff.size())));
    const Point3i low = GeomUtil::PointOnPolyLine(bottom.data(), static_cast<int>(bottom.size()), 0.4 * bm);
    // Lays the expected line between the same two ends, leaving open just the exponent that spaces
    // its points.
    const auto geodesic = [&](double exponent) {
        int n = 0;
        std::unique_ptr<Point3i[]> p(z.sail->GetSurface(modelunits::kPi / 4).ComputeGeodesic(low, high, n, exponent));
        return Line3d(p.get(), p.get() + n);
    };
    EXPECT_TRUE(SameLine(once[0], geodesic(1.3)));
    // Half the exponent must fail to match, which shows that the check above can tell the two
    // spacings apart in spite of its tolerance.
    EXPECT_FALSE(SameLine(once[0], geodesic(0.65)));
    EXPECT_EQ(once[0].rgb, kBlue);
    EXPECT_TRUE(SameLine(once[4], bottomBefore));
}

TEST_F(ZoneGL, ATwoSidedRadialSpinnakerZoneOffTheFootShowsOnlyItsMiddleSeamAndBoundary)
{
    // The zone is the first band, from 0.3 to 0.6 of the height, so it does not reach the foot.
    BiRadial z({0.3, 0.6});
    ASSERT_FALSE(z.contents.IsFoot());
    const std::vector<DrawnStrip> strips = Strips([&] { z.contents.DrawBiRadialGL(&z.zone, 1.0); });
    ASSERT_EQ(strips.size(), 5u);
    // The leech follows the middle seam directly, so the luff-side seam has left no strip between
    // them.
    EXPECT_TRUE(SameLine(strips[1], z.contents.GetBoundaryLeech()));
}

TEST_F(ZoneGL, ATwoSidedRadialSeamEndingNowhereStopsTheDrawing)
{
    // Slot 0 holds a complete middle seam and slot 1 a seam with no end on any edge.
    GlLayout z(SailKind::Main, PanelEnums::ZONE_RADIAL_AFT, {{50, 0, 50, 0}, {0, 0, 0, 0}});
    platform::CapturingMessageSink boxes;
    const std::vector<DrawnStrip> strips = Strips([&] { z.contents.DrawBiRadialGL(&z.zone, 1.0); });
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().text, "Error");
    EXPECT_EQ(boxes.Last().caption, "Vertical panel only has one edge intersection");
    // Side seams are drawn before the middle one, so the stop at the side seam leaves even the
    // complete middle seam undrawn, whereas the fan above had already drawn its first seam.
    EXPECT_TRUE(strips.empty());
}

} // namespace
