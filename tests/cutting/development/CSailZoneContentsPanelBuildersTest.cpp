// Seam lines of vertical and fan zones on the reference sails (their ends on the
// boundary, the surface they lie on, their direction) and the three-sided head panels
// above a zone's last seam, alone and as the cross-cut zone's head band.
#include "cutting/development/CSailZoneContents.h"

#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "cutting/panels/CrossPanel2d.h"
#include "cutting/panels/RadialPanel2d.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/NewArray.h"
#include "geometry/curves/SailSurface.h"
#include "platform/CapturingMessageSink.h"
#include "sail/CBasicSail.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include "ZoneBands.h"
#include "examples/reference/ReferenceDesigns.h"
#include "support/Points.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace {

using referencedesigns::SailKind;
using Edge = std::vector<Point3i>;

// The builders are expected to report this exact value, or its negative, as a panel's surface
// angle, so the tests compare it without a tolerance.
constexpr double kQuarter = modelunits::kPi / 4.0;

// Takes over an array made with new[] and returns its points as a vector; a null array gives an
// empty one. The count is a reference on purpose: in Own(f(n), n) the order in which the arguments
// are evaluated is open, and a count passed by value could be copied before f has written it.
Edge Own(Point3i* raw, const int& n)
{
    // Holding the array here frees it on every way out, also when building the vector throws.
    std::unique_ptr<Point3i[]> owned(raw);
    return raw == nullptr ? Edge() : Edge(raw, raw + n);
}

// Gives the point that lies the given share of the edge's length from its first point: 0.4 on an
// edge 2000 long asks for the point 1200 short of the far end. The share goes by length, not by
// point index, so unevenly spaced points do not shift it.
Point3i At(const Edge& e, double fraction)
{
    // The edge is const and the geometry calls are given a writable pointer, so they work on a
    // copy.
    Edge copy = e;
    const int n = static_cast<int>(copy.size());
    return GeomUtil::PointOnPolyLine(copy.data(), n, fraction * GeomUtil::SumLength(copy.data(), n));
}

// The middle band (0.3 to 0.7) of a reference sail, its boundary taken, in a style.
struct MiddleZone : zonebands::PatternedSail {
    // Both references point into the pattern held by the base, which is built first. The zone must
    // stay declared before its contents, because members are initialised in this order and the
    // second is fetched through the first.
    CSailZone& zone;
    CSailZoneContents& c;
    // Copies for comparing positions only. A builder that has to recognise one of the zone's
    // boundaries needs the zone's own array, which the tests fetch again with the GetBoundary
    // calls.
    Edge top, bottom, luff, leech;

    // The cuts at 0.3 and 0.7 split the sail into three bands, counted from 0 at the bottom: 1 is
    // the middle one and 2 the head band from 0.7 to 1.0.
    explicit MiddleZone(SailKind kind = SailKind::Main, PanelEnums::EnumZoneStyle_t style = PanelEnums::ZONE_VERTICAL,
                        std::optional<CBasicSail::SailType_t> type = std::nullopt, int band = 1)
        : PatternedSail(kind, {0.0, 0.3, 0.7, 1.0}, type), zone(Zone(band)), c(zone.GetZoneData())
    {
        c.SetStyle(style);
        c.SetPanelBorders(&zone);
        c.get_boundary(&zone);
        c.SetParentZone(&zone);
        // The copies come after get_boundary so that they hold the boundary it took.
        top = c.GetBoundaryTop();
        bottom = c.GetBoundaryBottom();
        luff = c.GetBoundaryLuff();
        leech = c.GetBoundaryLeech();
    }
    // The cut's numbers are percentages in the order top, bottom, luff, leech, with 0 for a side
    // the seam does not touch: (0, 50, 60, 0) joins the middle of the bottom to the point 60% up
    // the luff. Taking the cut by value lets a test pass a temporary, which lives until the
    // pointer overload has returned.
    Edge Line(CSailRadialCut cut) { return Line(&cut); }
    Edge Line(CSailCut* cut)
    {
        int n = -1;
        Edge line = Own(c.get_vertical_cut_points(&zone, cut, n), n);
        // For a real cut that gives no line the count must have been set to 0, as a leftover -1
        // would not match the empty edge. For a null cut only the absence of points is checked,
        // not the count.
        EXPECT_EQ(static_cast<int>(line.size()), cut == nullptr ? 0 : n);
        return line;
    }
};

// The left and right runs as the builder gave them (the panel's own arrays).
Edge Left3d(Panel2d& p)
{
    int n = 0;
    // The cast to a reference throws for another kind of panel, which fails the test instead of
    // reading through a null pointer. The points are copied and not passed to Own, which would
    // free an array the panel still holds.
    Point3i* pts = dynamic_cast<RadialPanel2d&>(p).GetPoints3dEdge1(n);
    return pts == nullptr ? Edge() : Edge(pts, pts + n);
}
Edge Right3d(Panel2d& p)
{
    int n = 0;
    Point3i* pts = dynamic_cast<RadialPanel2d&>(p).GetPoints3dEdge2(n);
    return pts == nullptr ? Edge() : Edge(pts, pts + n);
}

} // namespace

TEST(CSailZoneContentsPanelBuildersTest, SeamEndsLieOnTheBoundariesTheirPositionsName)
{
    MiddleZone z;
    const Point3i topStart = z.top.front();
    struct Row {
        // Positions are shares from 0 to 1, with 0 meaning not set. The first pair holds the top
        // in x and the luff in y, the second the bottom in x and the leech in y.
        Point2d topLeft, bottomRight;
        Point3i first, second;
    };
    // When more than two positions are set, the first two in the order top, luff, bottom, leech
    // win: the first row sets all four and gets top 0.4 and luff 0.6, and in the second the bottom
    // goes before the leech. With only bottom and leech set, the leech end comes first.
    const Row rows[] = {
        {{0.4, 0.6}, {0.5, 0.5}, At(z.top, 0.4), At(z.luff, 0.6)},
        {{0.4, 0.0}, {0.5, 0.5}, At(z.top, 0.4), At(z.bottom, 0.5)},
        {{0.4, 0.0}, {0.0, 0.7}, At(z.top, 0.4), At(z.leech, 0.7)},
        {{0.0, 0.6}, {0.5, 0.7}, At(z.luff, 0.6), At(z.bottom, 0.5)},
        {{0.0, 0.6}, {0.0, 0.7}, At(z.luff, 0.6), At(z.leech, 0.7)},
        {{0.0, 0.0}, {0.5, 0.7}, At(z.leech, 0.7), At(z.bottom, 0.5)},
        // Only a Bottom: the seam runs from the top boundary's first point.
        {{0.0, 0.0}, {0.5, 0.0}, topStart, At(z.bottom, 0.5)},
        {{0.0, 0.0}, {0.0, 0.7}, topStart, At(z.leech, 0.7)},
    };
    for (const Row& row : rows) {
        int n = -1;
        const Edge ends = Own(z.c.get_vertical_end_points(&z.zone, row.topLeft, row.bottomRight, n), n);
        // This has to stop the test, since both ends are indexed just below.
        ASSERT_EQ(ends.size(), 2u);
        EXPECT_TRUE(testsupport::Near(ends[0], row.first, 1.0)) << row.topLeft.x << " " << row.topLeft.y << " " << row.bottomRight.x << " " << row.bottomRight.y;
        EXPECT_TRUE(testsupport::Near(ends[1], row.second, 1.0)) << row.topLeft.x << " " << row.topLeft.y << " " << row.bottomRight.x << " " << row.bottomRight.y;
    }
}

TEST(CSailZoneContentsPanelBuildersTest, ASeamWithNoPositionGivesNoLineAfterOneBox)
{
    MiddleZone z;
    // Message boxes are caught here while the sink lives, so it must exist before the first call
    // that may raise one.
    platform::CapturingMessageSink sink;
    int n = -1;
    EXPECT_EQ(z.c.get_vertical_end_points(&z.zone, {0.0, 0.0}, {0.0, 0.0}, n), nullptr);
    // The count starts at -1, so reading 0 shows that the failing call wrote it and a caller may
    // rely on it next to the null result.
    EXPECT_EQ(n, 0);
    ASSERT_EQ(sink.Count(), 1);
    EXPECT_STREQ(sink.Last().text.GetString(),
                 "CSailZoneContents::get_vertical_end_points()\nVertical panel only has one edge intersection");
    EXPECT_STREQ(sink.Last().caption.GetString(), "Error");

    sink.Clear();
    // A cut with all four percentages at 0 runs into the same error through the line call: one
    // box, and an empty line.
    EXPECT_TRUE(z.Line(CSailRadialCut(0.0, 0.0, 0.0, 0.0)).empty());
    EXPECT_EQ(sink.Count(), 1);
    // A null cut is treated as nothing to draw: the count stays at the 1 left by the cut before
    // it, so no box is added.
    EXPECT_TRUE(z.Line(nullptr).empty());
    EXPECT_EQ(sink.Count(), 1);
}

TEST(CSailZoneContentsPanelBuildersTest, VerticalAndFanSeamLinesFollowTheSurfaceInTheirZoneDirection)
{
    {
        // A vertical seam from the luff side to the bottom rises from its bottom end.
        MiddleZone z;
        // The front of the line is the bottom end although end points list the luff first for such
        // a seam. The builders tested further down depend on this direction when they join a seam
        // to a boundary.
        const Edge line = z.Line(CSailRadialCut(0.0, 50.0, 60.0, 0.0));
        ASSERT_GE(line.size(), 2u);
        // The line may end up to 20 away from the boundary point, where the bare end points above
        // had to be within 1.
        EXPECT_TRUE(testsupport::Near(line.front(), At(z.bottom, 0.5), 20.0));
        EXPECT_TRUE(testsupport::Near(line.back(), At(z.luff, 0.6), 20.0));
        int n = -1;
        EXPECT_EQ(Own(z.c.GetVerticalCutPoints(nullptr, n), n).size(), 0u);
    }
    {
        // A fan seam from the leech side to the luff side runs forward to aft.
        MiddleZone z(SailKind::Main, PanelEnums::ZONE_FAN_CUT);
        CSailRadialCut cut(0.0, 0.0, 40.0, 60.0);
        const Edge line = z.Line(&cut);
        ASSERT_GE(line.size(), 2u);
        EXPECT_LT(line.front().x, line.back().x);
        int n = -1;
        // This call is given no zone, yet must return point for point the same line as the call
        // that names the zone.
        EXPECT_EQ(Own(z.c.GetVerticalCutPoints(&cut, n), n), line);
    }
}

TEST(CSailZoneContentsPanelBuildersTest, SpinnakerSeamsTakeTheQuarterTurnedSurfaceOnlyPastTheMiddle)
{
    // The band's bottom cut holds no Top and Bottom: seams before the middle of the
    // bottom lie on the +quarter surface, the middle itself on the main one.
    MiddleZone z(SailKind::Spinnaker);
    // Works out the expected seam without the line call: it takes the seam's two ends, moves both
    // onto the surface for the angle, and joins them along that surface. Starting from ends[1],
    // the bottom end, gives the upward direction of a vertical seam.
    const auto geodesicOn = [&](double angle, Point2d tl, Point2d br) {
        int n = 0;
        Edge ends = Own(z.c.get_vertical_end_points(&z.zone, tl, br, n), n);
        SailSurface& s = z.sail->GetSurface(angle);
        // GetOffset changes the point it is given. Both ends have to be on the same surface before
        // the geodesic is drawn between them.
        s.GetOffset(ends[0]);
        s.GetOffset(ends[1]);
        int m = 0;
        return Own(s.ComputeGeodesic(ends[1], ends[0], m, 0.8), m);
    };
    struct Row {
        double bottom, angle;
    };
    // The two rows sit on either side of the limit: 0.5 still belongs to the main surface and 0.49
    // already to the turned one, so the comparison with the middle is strict.
    for (const Row row : {Row{0.5, 0.0}, Row{0.49, kQuarter}}) {
        // The top stays at 40% in both rows, so the change of surface can only come from the
        // bottom position.
        const Edge line = z.Line(CSailRadialCut(40.0, row.bottom * 100.0, 0.0, 0.0));
        const Edge expected = geodesicOn(row.angle, {0.4, 0.0}, {row.bottom, 0.0});
        // Without this check an empty expected line could be compared with an empty result and
        // prove nothing.
        ASSERT_FALSE(expected.empty());
        EXPECT_TRUE(testsupport::SamePath(line, expected, 1.0)) << row.bottom;
    }
}

TEST(CSailZoneContentsPanelBuildersTest, TheHeadPanelIsClosedByTheTopAndLeechBeyondTheLastSeam)
{
    MiddleZone z(SailKind::Main, PanelEnums::ZONE_FAN_CUT);
    const Edge seam = z.Line(CSailRadialCut(50.0, 0.0, 0.0, 40.0));
    ASSERT_GE(seam.size(), 2u);
    // The builder takes a writable pointer, so it gets this copy, and the untouched original shows
    // afterwards whether it wrote to the points.
    Edge s = seam;
    // The two shares repeat the seam's own positions, 50% along the top and 40% up the leech, as
    // the builder is handed only points and cannot read them from the cut. The returned panel
    // belongs to the caller.
    std::unique_ptr<Panel2d> panel(z.c.build_new_fan_panel_triangular_head(s.data(), static_cast<int>(s.size()), 0.5,
                                                                            0.4, true, z.sail.get()));
    auto* radial = dynamic_cast<RadialPanel2d*>(panel.get());
    ASSERT_NE(radial, nullptr);
    EXPECT_TRUE(radial->GetTriangularGaffHeadPanel());
    EXPECT_TRUE(radial->GetRightCurved());
    EXPECT_EQ(radial->GetSurfaceAlpha(), 0.0);
    EXPECT_EQ(radial->GetLeech(), z.c.IsLeech());
    EXPECT_EQ(s, seam) << "the caller's line is not changed";

    // Left: the top from the seam's top end to the leech corner; right: the seam, then
    // the leech up to that corner.
    const Edge left = Left3d(*panel);
    ASSERT_GE(left.size(), 2u);
    EXPECT_EQ(left.front(), seam.front());
    EXPECT_TRUE(testsupport::Near(left.back(), z.top.back(), 1.0));
    const Edge right = Right3d(*panel);
    ASSERT_GE(right.size(), 3u);
    EXPECT_EQ(right.front(), seam.front());
    EXPECT_TRUE(testsupport::Near(right.back(), left.back(), 1.0));
    // The switch is static and so shared by every zone; a builder that left it on would change how
    // later panels are made.
    EXPECT_FALSE(CSailZoneContents::SHAPE_ON_ZONE_SEAM_ADDS_TRIANGLES);
}

TEST(CSailZoneContentsPanelBuildersTest, HeadPanelsNeedBothPositionsAndALine)
{
    MiddleZone z;
    Edge seam = z.Line(CSailRadialCut(50.0, 0.0, 0.0, 40.0));
    ASSERT_FALSE(seam.empty());
    const int n = static_cast<int>(seam.size());
    struct Row {
        Point3i* pts;
        double top, side;
    };
    // Each row takes away one needed input: the top position, the side position, then the line.
    // The last row still passes the real point count, so the builder has to look at the pointer
    // and cannot rely on the count being 0.
    for (const Row row : {Row{seam.data(), 0.0, 0.4}, Row{seam.data(), 0.5, 0.0}, Row{nullptr, 0.5, 0.4}}) {
        EXPECT_EQ(z.c.build_new_fan_panel_triangular_head(row.pts, n, row.top, row.side, false, z.sail.get()), nullptr);
        EXPECT_EQ(z.c.build_new_fan_panel_triangular_head_luff(row.pts, n, row.top, row.side, false, z.sail.get()),
                  nullptr);
    }
}

TEST(CSailZoneContentsPanelBuildersTest, TheLuffHeadPanelRunsUpTheLuffAndBackAlongTheTop)
{
    MiddleZone z(SailKind::Spinnaker, PanelEnums::ZONE_FAN_CUT);
    const Edge seam = z.Line(CSailRadialCut(50.0, 0.0, 60.0, 0.0));
    ASSERT_GE(seam.size(), 2u);
    Edge s = seam;
    std::unique_ptr<Panel2d> panel(z.c.build_new_fan_panel_triangular_head_luff(
        s.data(), static_cast<int>(s.size()), 0.5, 0.6, false, z.sail.get()));
    auto* radial = dynamic_cast<RadialPanel2d*>(panel.get());
    ASSERT_NE(radial, nullptr);
    EXPECT_TRUE(radial->GetTriangularGaffHeadPanel());
    // The luff side of the spinnaker's head lies on the surface turned the other way, hence the
    // minus sign; the main's head panel above reports 0.
    EXPECT_EQ(radial->GetSurfaceAlpha(), -kQuarter);
    const Edge left = Left3d(*panel);
    ASSERT_GE(left.size(), 2u);
    EXPECT_TRUE(testsupport::Near(left.front(), At(z.luff, 0.6), 1.0));
    // The last luff point is the corner it shares with the top, where the panel closes.
    EXPECT_TRUE(testsupport::Near(left.back(), z.luff.back(), 1.0));
    const Edge right = Right3d(*panel);
    ASSERT_GE(right.size(), 2u);
    EXPECT_EQ(right.front(), seam.front());
}

TEST(CSailZoneContentsPanelBuildersTest, ACrossCutZoneClosesAHeadSeamWithATriangularPanel)
{
    zonebands::PatternedSail sail(SailKind::Main);
    CSailZoneContents& c = sail.root.GetZoneData();
    c.SetStyle(PanelEnums::ZONE_CROSS_CUT);
    c.AddCrossCut(30.0, 30.0);
    // One cross cut at 30% and one seam from the middle of the top to 80% up the leech divide the
    // sail into three panels: below the cross cut, between the two, and the corner beyond the
    // seam. The corner is the last in the array.
    c.AddCut(CSailRadialCut(50.0, 0.0, 0.0, 80.0));
    c.SetPanelBorders(&sail.root);
    int n = -1;
    // This pointer frees only the array of pointers. The panels themselves are taken over one by
    // one by the vector on the next line, so each is freed once.
    const std::unique_ptr<Panel2d*[]> raw(c.DevelopCrossCutPanel(&sail.root, n));
    std::vector<std::unique_ptr<Panel2d>> panels(raw.get(), raw.get() + n);
    ASSERT_EQ(panels.size(), 3u);
    auto* head = dynamic_cast<RadialPanel2d*>(panels[2].get());
    ASSERT_NE(head, nullptr);
    EXPECT_TRUE(head->GetTriangularGaffHeadPanel());
    // The zone is the whole sail and not a band, so its top is the sail's head and its side the
    // sail's leech.
    EXPECT_TRUE(head->GetHead());
    EXPECT_TRUE(head->GetLeech());
}

TEST(CSailZoneContentsPanelBuildersTest, ConcatPointsJoinsTwoArraysInOrder)
{
    Point3i a[] = {{1, 0, 0}, {2, 0, 0}};
    Point3i b[] = {{3, 0, 0}};
    struct Row {
        Point3i* a;
        int na;
        Point3i* b;
        int nb;
        Edge expected;
    };
    const Row rows[] = {
        {a, 2, b, 1, {a[0], a[1], b[0]}},
        {nullptr, 0, b, 1, {b[0]}},
        {a, 2, nullptr, 0, {a[0], a[1]}},
        {nullptr, 0, nullptr, 0, {}},
    };
    for (const Row& row : rows) {
        std::unique_ptr<Point3i[]> joined(CSailZoneContents::concat_points(row.a, row.na, row.b, row.nb));
        // Two empty inputs give null and not an array of length zero, so a caller has to test the
        // result before reading it.
        EXPECT_EQ(joined == nullptr, row.expected.empty());
        if (joined != nullptr) {
            // The function returns no length; the caller has to know it as the sum of both counts,
            // here 2 + 1 = 3 for the first row.
            EXPECT_EQ(Edge(joined.get(), joined.get() + row.expected.size()), row.expected);
        }
    }
}

TEST(CSailZoneContentsPanelBuildersTest, AFanPanelBetweenTwoSideToSideSeamsIsAStripWithEqualRows)
{
    MiddleZone z(SailKind::Main, PanelEnums::ZONE_FAN_CUT);
    Edge upper = z.Line(CSailRadialCut(0.0, 0.0, 70.0, 75.0));
    Edge lower = z.Line(CSailRadialCut(0.0, 0.0, 30.0, 35.0));
    ASSERT_GE(upper.size(), 2u);
    ASSERT_GE(lower.size(), 2u);
    // A lower row of another count makes the upper row follow it.
    lower.pop_back();
    platform::CapturingMessageSink sink;
    // Each seam is described by a pair of positions: 0.7 on the luff and 0.75 on the leech for the
    // upper one, 0.3 and 0.35 for the lower.
    std::unique_ptr<Panel2d> panel(z.c.build_new_fan_panel(upper.data(), static_cast<int>(upper.size()), lower.data(),
                                                           static_cast<int>(lower.size()), {0.0, 0.7}, {0.0, 0.75},
                                                           {0.0, 0.3}, {0.0, 0.35}, false, false));
    auto* cross = dynamic_cast<CrossPanel2d*>(panel.get());
    ASSERT_NE(cross, nullptr);
    EXPECT_EQ(sink.Count(), 0);
    int n = 0;
    Point3i* pts = cross->GetPoints3d(n);
    // Both rows share one array, the lower first. With 10 lower points there are 20 in all and the
    // upper row begins at index 10, which is n / 2.
    ASSERT_EQ(n, 2 * static_cast<int>(lower.size()));
    // The lower row keeps its points exactly. The upper one is spaced anew to the same count, so
    // its ends are compared with a tolerance.
    EXPECT_EQ(pts[0], lower.front());
    EXPECT_TRUE(testsupport::Near(pts[n / 2], upper.front(), 1.0));
    EXPECT_TRUE(testsupport::Near(pts[n - 1], upper.back(), 1.0));
    // The middle band touches neither the head nor the foot of the sail.
    EXPECT_FALSE(cross->GetHead());
    EXPECT_FALSE(cross->GetFoot());
}

TEST(CSailZoneContentsPanelBuildersTest, AFanPanelAboveTheZoneBottomUpToALuffToBottomSeamIsRadial)
{
    MiddleZone z(SailKind::Main, PanelEnums::ZONE_FAN_CUT);
    Edge upper = z.Line(CSailRadialCut(0.0, 60.0, 50.0, 0.0));
    ASSERT_GE(upper.size(), 2u);
    // A reference to the zone's own array and not the fixture's copy, because the builder tells a
    // boundary from a seam by its address.
    const Edge& bottom = z.c.GetBoundaryBottom();
    // The lower line gets 0 for all its positions, as it is the zone's edge and not a seam with
    // ends on other sides.
    std::unique_ptr<Panel2d> panel(z.c.build_new_fan_panel(
        upper.data(), static_cast<int>(upper.size()), const_cast<Point3i*>(bottom.data()),
        static_cast<int>(bottom.size()), {0.0, 0.5}, {0.6, 0.0}, {0.0, 0.0}, {0.0, 0.0}, false, false));
    auto* radial = dynamic_cast<RadialPanel2d*>(panel.get());
    ASSERT_NE(radial, nullptr);
    // The left edge is the luff from the zone's bottom corner up to the seam, the seam
    // (as the top) carrying on behind it.
    const Edge left = Left3d(*panel);
    ASSERT_GE(left.size(), 2u);
    EXPECT_EQ(left.front(), bottom.front());
    // The search is for an exact match: the seam's luff end must appear in the left run unchanged,
    // where the luff piece gives way to the seam.
    EXPECT_NE(std::find(left.begin(), left.end(), upper.front()), left.end());
    EXPECT_TRUE(testsupport::Near(left.back(), upper.back(), 1.0));
}

TEST(CSailZoneContentsPanelBuildersTest, TheFirstVerticalPanelRunsUpTheLuffToTheSeamAndGeodesicTrianglesAreKept)
{
    MiddleZone z;
    Edge seam = z.Line(CSailRadialCut(40.0, 40.0, 0.0, 0.0));
    ASSERT_GE(seam.size(), 2u);
    const Edge& luff = z.c.GetBoundaryLuff();
    // The left line is the luff itself, so its two position pairs are left empty; the seam on the
    // right carries 0.4 on the top and 0.4 on the bottom.
    std::unique_ptr<Panel2d> panel(z.c.build_new_panel(const_cast<Point3i*>(luff.data()), static_cast<int>(luff.size()),
                                                       seam.data(), static_cast<int>(seam.size()), {}, {}, {0.4, 0.0},
                                                       {0.4, 0.0}, z.sail.get(), false, true));
    auto* radial = dynamic_cast<RadialPanel2d*>(panel.get());
    ASSERT_NE(radial, nullptr);
    const Edge left = Left3d(*panel), right = Right3d(*panel);
    ASSERT_FALSE(left.empty());
    ASSERT_FALSE(right.empty());
    EXPECT_EQ(left.front(), luff.front());
    EXPECT_EQ(right.front(), seam.front());
    EXPECT_EQ(right.back(), seam.back());
    EXPECT_TRUE(radial->GetRightCurved());
    // This is the last argument of the call, which the panel has to carry on.
    EXPECT_TRUE(radial->GetTriDevelUseGeo());
    EXPECT_EQ(radial->GetSurfaceAlpha(), 0.0);
}

TEST(CSailZoneContentsPanelBuildersTest, AFirstSeamFromTheLuffToTheBottomsFarEndTakesTheBottomAsItsLeftEdge)
{
    MiddleZone z;
    // The seam ends in the bottom's far corner, so the panel has only three sides: luff, bottom
    // and seam. With the luff meeting the seam at 60%, the bottom is left to serve as the left
    // edge, walked from the seam's end back to the luff corner.
    Edge seam = z.Line(CSailRadialCut(0.0, 100.0, 60.0, 0.0));
    ASSERT_GE(seam.size(), 2u);
    const Edge& luff = z.c.GetBoundaryLuff();
    const Edge& bottom = z.c.GetBoundaryBottom();
    std::unique_ptr<Panel2d> panel(z.c.build_new_panel(const_cast<Point3i*>(luff.data()), static_cast<int>(luff.size()),
                                                       seam.data(), static_cast<int>(seam.size()), {}, {}, {0.0, 0.6},
                                                       {1.0, 0.0}, z.sail.get(), false, false));
    ASSERT_NE(panel, nullptr);
    const Edge left = Left3d(*panel);
    ASSERT_GE(left.size(), 2u);
    EXPECT_EQ(left.front(), seam.front());
    EXPECT_EQ(left.back(), bottom.front());
}

TEST(CSailZoneContentsPanelBuildersTest, TheLastHeadPanelClosesAlongTheTopAndLeavesTheZoneTopAsItWas)
{
    MiddleZone z(SailKind::Main, PanelEnums::ZONE_VERTICAL, std::nullopt, 2);
    // The closing along the top is expected in the head band only, so the test stops if the band
    // is another one.
    ASSERT_TRUE(z.c.IsHead());
    Edge seam = z.Line(CSailRadialCut(0.0, 0.0, 50.0, 50.0));
    ASSERT_GE(seam.size(), 2u);
    // The top is copied to have a state to compare with, while the leech stays a reference because
    // the builder must see the zone's own array.
    const Edge topBefore = z.c.GetBoundaryTop();
    const Edge& leech = z.c.GetBoundaryLeech();
    std::unique_ptr<Panel2d> panel(z.c.build_new_panel(seam.data(), static_cast<int>(seam.size()),
                                                       const_cast<Point3i*>(leech.data()),
                                                       static_cast<int>(leech.size()), {0.0, 0.5}, {0.0, 0.5}, {},
                                                       {}, z.sail.get(), false, false));
    auto* radial = dynamic_cast<RadialPanel2d*>(panel.get());
    ASSERT_NE(radial, nullptr);
    // The top is needed in reverse for the right run. Turning the zone's own array round would
    // spoil it for the next panel that uses it.
    EXPECT_EQ(z.c.GetBoundaryTop(), topBefore);
    EXPECT_TRUE(radial->GetHead());
    // The call passed false, so a true here would be the builder's own choice: it turns geodesic
    // triangles on in a head zone that has no leech.
    EXPECT_EQ(radial->GetTriDevelUseGeo(), !z.c.IsLeech());
    // The right run ends with the top boundary walked back to the luff.
    const Edge right = Right3d(*panel);
    ASSERT_FALSE(right.empty());
    EXPECT_TRUE(testsupport::Near(right.back(), topBefore.front(), 1.0));
}

// ---- The builders know the zone's boundaries by their arrays; pieces of a shaped zone's
// ---- boundary go to the panel as zone-edge pieces (a Genoa's short head piece cut down
// ---- to its ends); a fan strip whose rows differ is told and still built; the
// ---- reference dhow's seams and panels lie on the turned surface.

namespace {

// Sets the global switch for one test and puts the earlier value back when it goes out of scope,
// also after an ASSERT has returned early. Otherwise the tests that follow would run with the
// changed setting.
struct ZoneSeamsShaped {
    GlobalSettings* settings = GetGlobalSettings();
    // Members are initialised in the order they are declared and before the constructor's body, so
    // the old value is read before the new one is set.
    const bool kept = settings->GetZoneSeamsShaped();
    explicit ZoneSeamsShaped(bool on) { settings->SetZoneSeamsShaped(on); }
    ~ZoneSeamsShaped() { settings->SetZoneSeamsShaped(kept); }
};

// Collects copies of the panel's zone-edge pieces for one side; the tests below use 0 for the
// bottom and 2 for the top.
std::vector<Edge> ZoneEdgePieces(Panel2d& p, int side)
{
    std::vector<Edge> pieces;
    for (const RadialPanel2d::zone_edge& e : dynamic_cast<RadialPanel2d&>(p).GetZoneEdges())
        if (e.edge == side)
            pieces.push_back(e.points);
    return pieces;
}

} // namespace

TEST(CSailZoneContentsPanelBuildersTest, AnEqualCopyOfTheLuffIsAnOrdinarySeamLine)
{
    MiddleZone z;
    Edge seam = z.Line(CSailRadialCut(0.0, 100.0, 60.0, 0.0));
    ASSERT_GE(seam.size(), 2u);
    const Edge& luff = z.c.GetBoundaryLuff();
    // Equal in every point but at another address, which is all that differs between the two calls
    // below.
    Edge copy = luff;
    const auto leftEdge = [&](Point3i* left) {
        std::unique_ptr<Panel2d> panel(z.c.build_new_panel(left, static_cast<int>(luff.size()), seam.data(),
                                                           static_cast<int>(seam.size()), {}, {}, {0.0, 0.6},
                                                           {1.0, 0.0}, z.sail.get(), false, false));
        return panel == nullptr ? Edge() : Left3d(*panel);
    };
    // The zone's own luff: the first panel's left edge is the bottom walked back from
    // the seam's bottom end.
    const Edge own = leftEdge(const_cast<Point3i*>(luff.data()));
    ASSERT_GE(own.size(), 2u);
    EXPECT_EQ(own.front(), seam.front());
    EXPECT_EQ(own.back(), z.c.GetBoundaryBottom().front());
    // The same points in another array are the previous seam's line, the left edge as
    // it is.
    const Edge copied = leftEdge(copy.data());
    ASSERT_GE(copied.size(), 2u);
    EXPECT_EQ(copied.front(), luff.front());
    EXPECT_EQ(copied.back(), luff.back());
}

TEST(CSailZoneContentsPanelBuildersTest, AShapedZonesBoundaryPiecesGoToThePanelAsZoneEdges)
{
    // Set before the zone is made; the first assertion checks that the zone has taken the value.
    ZoneSeamsShaped shaped(true);
    MiddleZone z;
    ASSERT_TRUE(z.c.GetZoneSeamsShaped());
    ASSERT_FALSE(z.c.IsFoot());
    Edge a = z.Line(CSailRadialCut(20.0, 20.0, 0.0, 0.0));
    Edge b = z.Line(CSailRadialCut(80.0, 80.0, 0.0, 0.0));
    ASSERT_GE(a.size(), 2u);
    ASSERT_GE(b.size(), 2u);
    std::unique_ptr<Panel2d> panel(z.c.build_new_panel(a.data(), static_cast<int>(a.size()), b.data(),
                                                       static_cast<int>(b.size()), {0.2, 0.0}, {0.2, 0.0},
                                                       {0.8, 0.0}, {0.8, 0.0}, z.sail.get(), false, false));
    ASSERT_NE(panel, nullptr);
    // The switch stays off: the bottom and top between the seams' ends are handed over
    // as zone-edge pieces, pinned to the seams' ends.
    EXPECT_FALSE(CSailZoneContents::SHAPE_ON_ZONE_SEAM_ADDS_TRIANGLES);
    const std::vector<Edge> bottom = ZoneEdgePieces(*panel, 0), top = ZoneEdgePieces(*panel, 2);
    ASSERT_EQ(bottom.size(), 1u);
    ASSERT_EQ(top.size(), 1u);
    // Vertical seams run upward, so their fronts bound the bottom piece and their backs the top
    // piece. The match is exact: a gap of even a small distance would leave the panel's outline
    // open.
    EXPECT_EQ(bottom[0].front(), a.front());
    EXPECT_EQ(bottom[0].back(), b.front());
    EXPECT_EQ(top[0].front(), a.back());
    EXPECT_EQ(top[0].back(), b.back());
    // A whole development of the zone leaves the switch off.
    z.c.AddCut(CSailRadialCut(20.0, 20.0, 0.0, 0.0));
    z.c.AddCut(CSailRadialCut(80.0, 80.0, 0.0, 0.0));
    z.c.DevelopPanels(&z.pattern, z.sail.get(), &z.zone, true);
    // Two seams divide the band into three panels.
    EXPECT_EQ(z.c.GetNumDevPanels(), 3);
    EXPECT_FALSE(CSailZoneContents::SHAPE_ON_ZONE_SEAM_ADDS_TRIANGLES);
}

TEST(CSailZoneContentsPanelBuildersTest, AFanStripWhoseRowsDifferByMoreThanOnePointIsToldAndStillBuilt)
{
    MiddleZone z(SailKind::Main, PanelEnums::ZONE_FAN_CUT);
    Edge lower = z.Line(CSailRadialCut(0.0, 0.0, 30.0, 35.0));
    ASSERT_GE(lower.size(), 3u);
    // An upper line of a single point gives no row to match the lower one.
    Edge upper = {z.Line(CSailRadialCut(0.0, 0.0, 70.0, 75.0)).front()};
    platform::CapturingMessageSink sink;
    std::unique_ptr<Panel2d> panel(z.c.build_new_fan_panel(upper.data(), 1, lower.data(),
                                                           static_cast<int>(lower.size()), {0.0, 0.7}, {0.0, 0.75},
                                                           {0.0, 0.3}, {0.0, 0.35}, false, false));
    ASSERT_GE(sink.Count(), 1);
    EXPECT_STREQ(sink.Last().text.GetString(), "CSailZoneContents::build_new_fan_panel( ) Bad cross cut");
    EXPECT_STREQ(sink.Last().caption.GetString(), "Error");
    ASSERT_NE(dynamic_cast<CrossPanel2d*>(panel.get()), nullptr);
    int n = 0;
    Point2d* flat = panel->GetPoints2d(n);
    // The strip is degenerate, so its flat points are checked for values that are not finite; a
    // panel without flat points passes.
    for (int i = 0; flat != nullptr && i < n; ++i)
        EXPECT_TRUE(std::isfinite(flat[i].x) && std::isfinite(flat[i].y)) << i;
}

TEST(CSailZoneContentsPanelBuildersTest, TheReferenceDhowsSeamsAndPanelsLieOnTheTurnedSurface)
{
    MiddleZone z(SailKind::Dhow);
    ASSERT_EQ(z.sail->GetSailType(), CBasicSail::Dhow);
    const CSailRadialCut cut(40.0, 40.0, 0.0, 0.0);
    const Edge line = z.Line(cut);
    ASSERT_GE(line.size(), 2u);
    int n = 0;
    Edge ends = Own(z.c.get_vertical_end_points(&z.zone, {0.4, 0.0}, {0.4, 0.0}, n), n);
    ASSERT_EQ(ends.size(), 2u);
    SailSurface& turned = z.sail->GetSurface(kQuarter);
    turned.GetOffset(ends[0]);
    turned.GetOffset(ends[1]);
    int m = 0;
    // The seam is drawn from its bottom end, ends[1], so that it runs the same way as the line it
    // is compared with.
    const Edge expected = Own(turned.ComputeGeodesic(ends[1], ends[0], m, 1.0), m);
    EXPECT_TRUE(testsupport::SamePath(line, expected, 1.0));

    Edge seam = line;
    const Edge& luff = z.c.GetBoundaryLuff();
    std::unique_ptr<Panel2d> panel(z.c.build_new_panel(const_cast<Point3i*>(luff.data()), static_cast<int>(luff.size()),
                                                       seam.data(), static_cast<int>(seam.size()), {}, {}, {0.4, 0.0},
                                                       {0.4, 0.0}, z.sail.get(), false, false));
    auto* radial = dynamic_cast<RadialPanel2d*>(panel.get());
    ASSERT_NE(radial, nullptr);
    EXPECT_EQ(radial->GetSurfaceAlpha(), kQuarter);
    EXPECT_GT(panel->GetArea(), 0.0);
}

TEST(CSailZoneContentsPanelBuildersTest, AGenoasShortHeadPieceIsCutDownToItsEndsAndMiddle)
{
    // The whole Genoa is one zone on head and foot; its head is some 51 mm long in 41
    // points. The top between two seams' top ends goes to the panel as a zone-edge
    // piece: under 50 mm only its ends, from 50 mm on its ends and middle point; the
    // main's longer head keeps its points.
    ZoneSeamsShaped shaped(true);
    struct Row {
        SailKind kind;
        double from, to;
        // The number of points the piece must have; 0 stands for a piece that is not thinned and
        // only has to keep more than five.
        size_t points;
    };
    // With a head of about 51 mm, 0.02 to 0.98 spans 0.96 * 51 = 49 mm and falls under the limit,
    // while 0.005 to 0.995 spans 0.99 * 51 = 50.5 mm and stays above it.
    const Row rows[] = {
        {SailKind::Genoa, 0.02, 0.98, 2u},
        {SailKind::Genoa, 0.005, 0.995, 3u},
        {SailKind::Main, 0.02, 0.98, 0u},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << referencedesigns::Name(row.kind) << " " << row.from);
        zonebands::PatternedSail s(row.kind);
        CSailZoneContents& c = s.root.GetZoneData();
        c.SetStyle(PanelEnums::ZONE_VERTICAL);
        c.SetPanelBorders(&s.root);
        ASSERT_TRUE(c.get_boundary(&s.root));
        c.SetParentZone(&s.root);
        ASSERT_TRUE(c.IsHead() && c.IsFoot());
        const Edge& top = c.GetBoundaryTop();
        const double length = GeomUtil::SumLength(const_cast<Point3i*>(top.data()), static_cast<int>(top.size()));
        // The head must have more points than a cut-down piece keeps, or a count of 2 or 3 would
        // not show that points were removed.
        ASSERT_GT(top.size(), 5u);
        const auto line = [&](double at) {
            CSailRadialCut cut(at * 100.0, at * 100.0, 0.0, 0.0);
            int n = 0;
            return Own(c.get_vertical_cut_points(&s.root, &cut, n), n);
        };
        Edge a = line(row.from), b = line(row.to);
        ASSERT_GE(a.size(), 2u);
        ASSERT_GE(b.size(), 2u);
        std::unique_ptr<Panel2d> panel(c.build_new_panel(a.data(), static_cast<int>(a.size()), b.data(),
                                                         static_cast<int>(b.size()), {row.from, 0.0},
                                                         {row.from, 0.0}, {row.to, 0.0}, {row.to, 0.0},
                                                         s.sail.get(), false, false));
        ASSERT_NE(panel, nullptr);
        const std::vector<Edge> pieces = ZoneEdgePieces(*panel, 2);
        ASSERT_EQ(pieces.size(), 1u);
        const Edge& piece = pieces[0];
        if (row.points > 0) {
            EXPECT_EQ(piece.size(), row.points) << (row.to - row.from) * length;
        } else {
            EXPECT_GT(piece.size(), 5u);
        }
        // Cutting the piece down must not lose its ends, which have to stay exactly on the last
        // points of the two seams.
        EXPECT_EQ(piece.front(), a.back());
        EXPECT_EQ(piece.back(), b.back());
    }
}
