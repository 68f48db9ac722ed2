// The cover and ply panel: its roles and defaults, the reference edge it is aligned
// by, its sizes, copies, a ply taken from a cross panel, and an edge cut back to a line.
#include "cutting/panels/UVPanel2d.h"
#include "geometry/GeomUtil.h"

#include "FlatCrossPanel.h"
#include "StripFixture.h"
#include "support/Points.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using testsupport::Near;

namespace {

using Line = std::vector<Point2d>;

class OpenUV : public UVPanel2d {
public:
    OpenUV()
    {
        flipPanel = false;
        seamOnTop = false;
    }
    void Cut(int slot, const Line& l)
    {
        auto* a = new Point2d[l.size()];
        std::copy(l.begin(), l.end(), a);
        SetCut(slot, a, static_cast<int>(l.size()));
    }
    void SeamLine(int slot, const Line& l)
    {
        auto* a = new Point2d[l.size()];
        std::copy(l.begin(), l.end(), a);
        seams.Set(slot, a, static_cast<int>(l.size()));
    }
    // The cut line as it was before seams, here the cut line itself.
    void KeepPreSeam(int slot)
    {
        int n = 0;
        Point2d* line = GetCut(slot, n);
        if (line != nullptr && n > 0)
            preSeamCuts.Set(slot, GeomUtil::CopyPoints(line, n), n);
    }
    // Developed runs laid by hand: the left run, then the right run, in the plane.
    void Developed(const Line& left, const Line& right)
    {
        edge1.assign(left.size(), Point3i(0, 0, 0));
        edge2.assign(right.size(), Point3i(0, 0, 0));
        nLeft = static_cast<int>(left.size());
        FreeDevelopedPoints();
        pointCount = static_cast<int>(left.size() + right.size());
        points2d = new Point2d[left.size() + right.size()];
        std::copy(left.begin(), left.end(), points2d);
        std::copy(right.begin(), right.end(), points2d + left.size());
        points3d = new Point3i[left.size() + right.size()]();
    }
    bool HasSeam(int slot) const { return seams.counts[slot] > 0; }
    Line CutLine(int slot)
    {
        int n = 0;
        Point2d* p = GetCut(slot, n);
        return p ? Line(p, p + n) : Line{};
    }
    using UVPanel2d::BottomReserved;
    using UVPanel2d::CutEdgeToProjectedLine;
    using UVPanel2d::EdgeExcessList;
    using UVPanel2d::seamsBuilt;
    using UVPanel2d::excludedAlignmentEdge;
    using UVPanel2d::FootCoverEdgeLength;
    using UVPanel2d::GetAlignmentRotation;
    using UVPanel2d::HeadExcess;
    using UVPanel2d::LeechCoverEdgeLength;
    using UVPanel2d::LuffCoverEdgeLength;
    using UVPanel2d::OutlineExcess;
    using UVPanel2d::PlyPanel;
    using UVPanel2d::SeamWidth;
    using UVPanel2d::TransformEnd;
    using UVPanel2d::TransformSet;
    using UVPanel2d::alignBottomToTop;
    using UVPanel2d::edge1;
    using UVPanel2d::edge2;
    using UVPanel2d::footExcess;
    using UVPanel2d::luffExcess;
    using UVPanel2d::find3d_triangle_intersection;
    using UVPanel2d::point_between_edges;
};

TEST(UVPanel2d, NewPanelHasNoRolesAndNoTurn)
{
    OpenUV p;
    EXPECT_EQ(p.GetLuffEdge(), -1);
    EXPECT_EQ(p.GetLeechEdge(), -1);
    EXPECT_EQ(p.GetFootEdge(), -1);
    EXPECT_EQ(p.GetHeadEdge(), -1);
    EXPECT_EQ(p.GetOutlineEdge(), -1);
    EXPECT_EQ(p.GetAlignment(), PanelEnums::COVER_ALIGNMENT_1);
    EXPECT_FALSE(p.GetPlyPanel());
    Point2d ref(7.0, 8.0);
    EXPECT_EQ(p.GetAlignmentRotation(ref), 0.0);
    EXPECT_EQ(ref, Point2d(7.0, 8.0));
    EXPECT_EQ(p.GetCutsBoundingBox().min, Point2d(0.0, 0.0));
    EXPECT_EQ(p.GetCutsBoundingBox().max, Point2d(0.0, 0.0));
}

TEST(UVPanel2d, CoverEdgeLengthsTakeFootLuffLeechOnly)
{
    OpenUV p;
    p.SetCoverEdgeLength(EdgeEnum::Foot, 1);
    p.SetCoverEdgeLength(EdgeEnum::Luff, 2);
    p.SetCoverEdgeLength(EdgeEnum::Leech, 3);
    p.SetCoverEdgeLength(EdgeEnum::Head, 9);
    p.SetCoverEdgeLength(EdgeEnum::Midline, 9);
    EXPECT_EQ(p.FootCoverEdgeLength, 1);
    EXPECT_EQ(p.LuffCoverEdgeLength, 2);
    EXPECT_EQ(p.LeechCoverEdgeLength, 3);
    p.SetTransformData(Point3i(1, 2, 3), Point3i(4, 5, 6), Point3i(7, 8, 9));
    EXPECT_TRUE(p.TransformSet);
    EXPECT_EQ(p.TransformEnd, Point2d(4.0, 6.0));
}

// Leech (slot 3) from (100, 100) down to the origin, luff (slot 1) up from the origin,
// foot (slot 0 or 4) from (100, -5) down-left to (0, -105).
struct RoleCase {
    const char* name;
    int leechLength, luffLength, footLength;
    int footSlot;
    PanelEnums::EnumCoverAlignment_t alignment;
    double angle;
    Point2d reference;
};

TEST(UVPanel2d, ReferenceEdgeIsTheLongestAlongTheCover)
{
    const double q = std::atan2(1.0, 1.0);
    const double footDown = std::atan2(-100.0, -100.0); // the foot keeps its downward chord
    const auto y = PanelEnums::COVER_ALIGNMENT_1;
    const auto x = PanelEnums::COVER_ALIGNMENT_0;
    const RoleCase cases[] = {
        {"leech longer than luff, turned upwards", 50, 40, 0, 0, y, q, Point2d(100.0, 100.0)},
        {"luff longer than leech", 40, 50, 0, 0, y, 0.0, Point2d(0.0, 0.0)},
        {"foot longer still", 40, 50, 60, 0, y, footDown, Point2d(100.0, -5.0)},
        {"foot in the extra slot wins though shorter", 40, 50, 1, 4, y, footDown, Point2d(100.0, -5.0)},
        {"foot shorter in the bottom slot loses", 40, 50, 45, 0, y, 0.0, Point2d(0.0, 0.0)},
        {"x alignment", 50, 40, 0, 0, x, -q, Point2d(100.0, 100.0)},
    };
    for (const RoleCase& c : cases) {
        SCOPED_TRACE(c.name);
        OpenUV p;
        p.Cut(3, {{100.0, 100.0}, {50.0, 52.0}, {0.0, 0.0}});
        p.Cut(1, {{0.0, 0.0}, {0.0, 100.0}});
        p.Cut(c.footSlot, {{100.0, -5.0}, {0.0, -105.0}});
        p.SetLeechEdge(3);
        p.SetLuffEdge(1);
        p.SetFootEdge(c.footSlot);
        p.SetCoverEdgeLength(EdgeEnum::Leech, c.leechLength);
        p.SetCoverEdgeLength(EdgeEnum::Luff, c.luffLength);
        p.SetCoverEdgeLength(EdgeEnum::Foot, c.footLength);
        p.SetAlignment(c.alignment);
        Point2d ref(-1.0, -1.0);
        EXPECT_NEAR(p.GetAlignmentRotation(ref), c.angle, 1e-12);
        EXPECT_EQ(ref, c.reference);
    }
}

TEST(UVPanel2d, CoverPanelIsMeasuredTurnedOntoItsReferenceEdge)
{
    // A 100 by 200 rectangle standing at 30 degrees, its luff the long left side.
    const double a = 30.0 * std::acos(-1.0) / 180.0;
    const Point2d u(100.0 * std::cos(a), 100.0 * std::sin(a));
    const Point2d v(-200.0 * std::sin(a), 200.0 * std::cos(a));
    const Point2d o(1000.0, 500.0);
    OpenUV p;
    p.Cut(0, {o, o + u});
    p.Cut(3, {o + u, o + u + v});
    p.Cut(2, {o + u + v, o + v});
    p.Cut(1, {o, o + v});
    p.SetLuffEdge(1);
    p.SetCoverEdgeLength(EdgeEnum::Luff, 10);
    EXPECT_NEAR(p.GetWidth(), 200, 1);
    EXPECT_NEAR(p.GetLength(), 100, 1);
    // Measured turned, and left standing as it was.
    EXPECT_TRUE(Near(p.CutLine(1).back(), o + v, 0.0));
    EXPECT_TRUE(Near(p.CutLine(0).back(), o + u, 0.0));
}

TEST(UVPanel2d, CopyIsDeepAndCarriesEveryCoverField)
{
    OpenUV p;
    p.Cut(1, {{0.0, 0.0}, {0.0, 100.0}});
    p.SetLuffEdge(1);
    p.SetOutlineEdge(4);
    p.SetUVPanelFlip(true);
    p.SetAlignment(PanelEnums::COVER_ALIGNMENT_0);
    p.SetCoverEdgeLength(EdgeEnum::Luff, 77);
    p.HeadExcess = 12.0;
    p.SeamWidth = 1500;
    p.PlyPanel = true;
    OpenUV c(p);
    p.Cut(1, {{5.0, 5.0}, {6.0, 6.0}});
    EXPECT_EQ(c.CutLine(1), (Line{{0.0, 0.0}, {0.0, 100.0}}));
    EXPECT_EQ(c.GetLuffEdge(), 1);
    EXPECT_EQ(c.GetOutlineEdge(), 4);
    EXPECT_TRUE(c.GetUVPanelFlip());
    EXPECT_EQ(c.GetAlignment(), PanelEnums::COVER_ALIGNMENT_0);
    EXPECT_EQ(c.LuffCoverEdgeLength, 77);
    EXPECT_EQ(c.HeadExcess, 12.0);
    EXPECT_EQ(c.SeamWidth, 1500);
    EXPECT_TRUE(c.GetPlyPanel());

    OpenUV assigned;
    assigned = p;
    EXPECT_EQ(assigned.CutLine(1), (Line{{5.0, 5.0}, {6.0, 6.0}}));
    EXPECT_EQ(assigned.GetLuffEdge(), 1);
}

TEST(UVPanel2d, EdgeIsCutBackToAProjectedLine)
{
    const Line base{{0.0, 0.0}, {10000.0, 0.0}, {20000.0, 0.0}};
    struct Case {
        const char* name;
        Point2d a, b;
        bool keepEnd;
        bool cut;
        Line expected;
    } cases[] = {
        {"keeps the start", {15000.0, -10.0}, {15000.0, 10.0}, false, true, {{0.0, 0.0}, {10000.0, 0.0}, {15000.0, 0.0}}},
        {"keeps the end", {15000.0, -10.0}, {15000.0, 10.0}, true, true, {{15000.0, 0.0}, {20000.0, 0.0}}},
        {"segment misses the line", {15000.0, 10.0}, {15000.0, 20.0}, false, false, base},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenUV p;
        p.Cut(0, base);
        EXPECT_EQ(p.CutEdgeToProjectedLine(0, c.a, c.b, c.keepEnd), c.cut);
        const Line got = p.CutLine(0);
        ASSERT_EQ(got.size(), c.expected.size());
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_TRUE(Near(got[i], c.expected[i], 1e-9));
    }
    OpenUV empty;
    EXPECT_FALSE(empty.CutEdgeToProjectedLine(2, {0.0, -1.0}, {0.0, 1.0}, false));
    EXPECT_FALSE(empty.CutEdgeToProjectedLine(9, {0.0, -1.0}, {0.0, 1.0}, false));
}

// The ply of a cross panel: pre-seam lines, the excess of the sail's edges and seams.
TEST(UVPanel2d, PlyOfACrossPanel)
{
    struct Case {
        const char* name;
        bool foot;
        bool bottomActive;
        double bottomWidth;
    } cases[] = {
        {"bottom on a seam takes the seam width", false, true, 1500.0},
        {"bottom on the foot takes the foot excess", true, true, 500.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto source = flatcrosspanel::Flat();
        source->SetLuff(true);
        source->SetLeech(true);
        source->SetFoot(c.foot);
        source->SetPreSeam(1, {{0.0, 0.0}, {0.0, 20000.0}});
        source->SetPreSeam(0, {{0.0, 0.0}, {30000.0, 0.0}});
        source->SetSeamLine(0, {{0.0, 100.0}, {30000.0, 100.0}});
        source->SeamData().crossSeamTop = 1500;
        OpenUV p;
        p.InitialisePly(source.get(), 300.0, 400.0, 500.0, 7.0, 8.0, nullptr);
        EXPECT_TRUE(p.GetPlyPanel());
        EXPECT_TRUE(p.alignBottomToTop);
        EXPECT_EQ(p.SeamWidth, 1500);
        EXPECT_EQ(p.HeadExcess, 7.0);
        EXPECT_EQ(p.OutlineExcess, 8.0);
        EXPECT_EQ(p.CutLine(1), (Line{{0.0, 0.0}, {0.0, 20000.0}}));
        EXPECT_EQ(p.CutLine(0), (Line{{0.0, 0.0}, {30000.0, 0.0}}));
        EXPECT_TRUE(p.CutLine(2).empty());
        EXPECT_TRUE(p.CutLine(3).empty());
        const auto& left = p.GetEdgeExcess(1);
        EXPECT_TRUE(left.OnLuff && left.Active);
        EXPECT_EQ(left.Width, 300.0);
        const auto& right = p.GetEdgeExcess(3);
        EXPECT_TRUE(right.OnLeech && right.Active);
        EXPECT_EQ(right.Width, 400.0);
        const auto& bottom = p.GetEdgeExcess(0);
        EXPECT_EQ(bottom.Active, c.bottomActive);
        EXPECT_EQ(bottom.Width, c.bottomWidth);
        EXPECT_EQ(bottom.OnFoot, c.foot);
        const auto& top = p.GetEdgeExcess(2);
        EXPECT_FALSE(top.Active); // no seam on the top
        EXPECT_TRUE(top.OnLeech);
        EXPECT_EQ(p.edge1.size(), 4u);
        EXPECT_EQ(p.edge2.size(), 4u);
        int n = 0;
        EXPECT_NE(p.GetPoints2d(n), nullptr);
        EXPECT_EQ(n, 8);
    }
}

// A square ply 0..100 with its bottom (slot 0), right (3), top (2) and left (1) cut lines.
void SquareUV(OpenUV& p)
{
    p.Cut(0, {{0.0, 0.0}, {50.0, 0.0}, {100.0, 0.0}});
    p.Cut(3, {{100.0, 0.0}, {100.0, 100.0}});
    p.Cut(2, {{100.0, 100.0}, {50.0, 100.0}, {0.0, 100.0}});
    p.Cut(1, {{0.0, 0.0}, {0.0, 100.0}});
}

TEST(UVPanel2d, OutlineThatCrossesNothingLeavesThePly)
{
    OpenUV p;
    SquareUV(p);
    EXPECT_FALSE(p.CutSecondPly({{200.0, -10.0}, {200.0, 50.0}, {200.0, 110.0}}, {}, true));
    EXPECT_FALSE(p.CutSecondPly({}, {}, true));
    EXPECT_EQ(p.CutLine(0).size(), 3u);
    EXPECT_EQ(p.CutLine(2).size(), 3u);
}

// An upright outline at x = 60 (from below to above the square) keeps one side.
TEST(UVPanel2d, OutlineCutsEachCrossedLineAndBecomesAnEdge)
{
    for (bool side : {true, false}) {
        SCOPED_TRACE(side ? "left side" : "right side");
        OpenUV p;
        SquareUV(p);
        p.OutlineExcess = 250.0;
        const Line outline{{60.0, -50.0}, {60.0, -10.0}, {60.0, 110.0}, {60.0, 150.0}};
        ASSERT_TRUE(p.CutSecondPly(outline, {}, side));
        const Line bottom = p.CutLine(0);
        const Line top = p.CutLine(2);
        ASSERT_FALSE(bottom.empty());
        ASSERT_FALSE(top.empty());
        // The left of the outline's inner chord (upwards) is x < 60.
        if (side) {
            EXPECT_TRUE(Near(bottom.front(), Point2d(0.0, 0.0), 1e-9));
            EXPECT_TRUE(Near(bottom.back(), Point2d(60.0, 0.0), 1e-9));
            EXPECT_TRUE(Near(top.front(), Point2d(60.0, 100.0), 1e-9));
        } else {
            EXPECT_TRUE(Near(bottom.front(), Point2d(60.0, 0.0), 1e-9));
            EXPECT_TRUE(Near(top.back(), Point2d(60.0, 100.0), 1e-9));
        }
        // The stretch inside the panel takes the first free slot, with the outline's
        // excess, and is left out of the alignment.
        const Line stretch = p.CutLine(4);
        ASSERT_EQ(stretch.size(), 2u);
        EXPECT_TRUE(Near(stretch.front(), Point2d(60.0, 0.0), 1e-9));
        EXPECT_TRUE(Near(stretch.back(), Point2d(60.0, 100.0), 1e-9));
        EXPECT_EQ(p.excludedAlignmentEdge, 4);
        EXPECT_TRUE(p.GetEdgeExcess(4).Active);
        EXPECT_EQ(p.GetEdgeExcess(4).Width, 250.0);
    }
}

// A notch into the bottom edge: the outline enters and leaves it between x = 30 and 70.
TEST(UVPanel2d, LineCrossedTwiceKeepsItsMiddleOrItsTwoEnds)
{
    const Line notch{{20.0, -50.0}, {30.0, -20.0}, {30.0, 40.0}, {70.0, 40.0}, {70.0, -20.0}, {80.0, -50.0}};
    {
        SCOPED_TRACE("middle on the side");
        OpenUV p;
        SquareUV(p);
        ASSERT_TRUE(p.CutSecondPly(notch, {}, false));
        const Line bottom = p.CutLine(0);
        ASSERT_GE(bottom.size(), 2u);
        EXPECT_TRUE(Near(bottom.front(), Point2d(30.0, 0.0), 1e-9));
        EXPECT_TRUE(Near(bottom.back(), Point2d(70.0, 0.0), 1e-9));
    }
    {
        SCOPED_TRACE("ends on the side: the second end takes a free slot and the excess");
        OpenUV p;
        SquareUV(p);
        p.Cut(2, {});
        p.BottomReserved = true;
        p.EdgeExcessList[0].Active = true;
        p.EdgeExcessList[0].Width = 123.0;
        ASSERT_TRUE(p.CutSecondPly(notch, {}, true));
        const Line bottom = p.CutLine(0);
        ASSERT_GE(bottom.size(), 2u);
        EXPECT_TRUE(Near(bottom.front(), Point2d(0.0, 0.0), 1e-9));
        EXPECT_TRUE(Near(bottom.back(), Point2d(30.0, 0.0), 1e-9));
        const Line secondEnd = p.CutLine(2);
        ASSERT_GE(secondEnd.size(), 2u);
        EXPECT_TRUE(Near(secondEnd.front(), Point2d(70.0, 0.0), 1e-9));
        EXPECT_TRUE(Near(secondEnd.back(), Point2d(100.0, 0.0), 1e-9));
        EXPECT_EQ(p.GetEdgeExcess(2).Width, 123.0);
        // The notch's own stretch skips the reserved bottom and lands in the extra slot.
        EXPECT_FALSE(p.CutLine(4).empty());
    }
}

struct OutlineProbe : OpenUV {
    using OpenUV::add_outline_cut;
};

TEST(UVPanel2d, OutlineStretchFromTopToBottomIsReversed)
{
    // The outline runs down from the top cut line's end to the bottom's: its stretch
    // is stored running up, into the flagged slot.
    OutlineProbe p;
    p.Cut(2, {{0.0, 100.0}, {60.0, 100.0}});
    p.Cut(0, {{0.0, 0.0}, {60.0, 0.0}});
    p.Cut(1, {{0.0, 0.0}, {0.0, 100.0}});
    bool flags[7] = {false, false, false, false, false, true, false};
    p.add_outline_cut({{60.0, 150.0}, {60.0, 100.0}, {60.0, 0.0}, {60.0, -50.0}}, flags);
    const Line stretch = p.CutLine(5);
    ASSERT_EQ(stretch.size(), 2u);
    EXPECT_TRUE(Near(stretch.front(), Point2d(60.0, 0.0), 1e-9));
    EXPECT_TRUE(Near(stretch.back(), Point2d(60.0, 100.0), 1e-9));
}

TEST(UVPanel2d, CorvinEdgeIsBowedThroughItsEnds)
{
    for (int offset : {0, 300}) {
        SCOPED_TRACE(offset);
        OpenUV p;
        p.Cut(2, {{0.0, 0.0}, {500.0, 0.0}, {1000.0, 0.0}});
        p.MakeCorvinCurvedEdge(offset, 2);
        const Line l = p.CutLine(2);
        ASSERT_GE(l.size(), 3u);
        EXPECT_TRUE(Near(l.front(), Point2d(0.0, 0.0), 1e-9));
        EXPECT_TRUE(Near(l.back(), Point2d(1000.0, 0.0), 1e-9));
        // The apex lies offset to the left of the chord run from its end to its start.
        const auto apex = std::find_if(l.begin(), l.end(), [](Point2d q) { return std::abs(q.x - 500.0) < 1e-6; });
        ASSERT_NE(apex, l.end());
        EXPECT_NEAR(apex->y, -offset, 1e-6);
    }
    OpenUV single;
    single.Cut(2, {{0.0, 0.0}});
    single.MakeCorvinCurvedEdge(100, 2);
    EXPECT_EQ(single.CutLine(2).size(), 1u);
}

// A panel that lies over x 0..100 of the sail and develops as (x, z).
struct MappedUV : OpenUV {
    bool inside_test(Point3i p) override { return p.x >= 0 && p.x <= 100; }
    bool find2d_from_3d_triangle(Point3i p, Point2d& out, Point3i&) override
    {
        out = Point2d(p.x, p.z);
        return inside_test(p);
    }
};

TEST(UVPanel2d, PolylineRunsInsideThePanelAreMappedAndCarriedOn)
{
    MappedUV p;
    const auto runs = p.Get2dPointsInPanelEx({{-50, 0, 10}, {20, 0, 10}, {80, 0, 10}, {150, 0, 40}, {50, 0, 40},
                                              {-60, 0, 40}});
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0], (Line{{-49980.0, 10.0}, {20.0, 10.0}, {80.0, 10.0}, {50080.0, 10.0}}));
    // The lone point (50, 40) is widened by the first samples inside towards each of
    // its neighbours (x 94 and x 1), then carried on.
    const Line widened{{50094.0, 40.0}, {94.0, 40.0}, {50.0, 40.0}, {1.0, 40.0}, {-49999.0, 40.0}};
    ASSERT_EQ(runs[1].size(), widened.size());
    for (size_t i = 0; i < widened.size(); ++i)
        EXPECT_TRUE(Near(runs[1][i], widened[i], 1e-9)) << i;
}

// The segment is halved twelve times towards where the mapping stops (x 100), from
// either end; the last probe that maps is the answer, and a segment that never maps
// answers false and leaves the outputs alone.
TEST(UVPanel2d, TriangleBoundaryIsFoundBetweenTwoSailPointsOrReportedMissing)
{
    struct Case {
        const char* what;
        Point3i from, to;
        bool found;
    };
    const Case cases[] = {
        {"inside to outside", {20, 0, 10}, {20 + 4096, 0, 10}, true},
        {"outside to inside", {20 + 4096, 0, 10}, {20, 0, 10}, true},
        {"outside all along", {200, 0, 10}, {200 + 4096, 0, 10}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MappedUV p;
        Point3i at(-7, -7, -7);
        Point2d flat(-7, -7);
        EXPECT_EQ(p.find3d_triangle_intersection(c.from, c.to, at, flat), c.found);
        if (!c.found) {
            EXPECT_EQ(at, Point3i(-7, -7, -7));
            EXPECT_EQ(flat, Point2d(-7, -7));
            continue;
        }
        // Twelve halvings of 4096 units leave one unit.
        EXPECT_GE(at.x, 99);
        EXPECT_LE(at.x, 100);
        EXPECT_EQ(at.z, 10);
        EXPECT_EQ(flat, Point2d(at.x, at.z));
    }
}

TEST(UVPanel2d, PointBetweenTheRunsChordsInTheSideView)
{
    OpenUV p;
    EXPECT_FALSE(p.point_between_edges(Point3i(50, 0, 50))) << "no runs";
    p.edge1 = {{0, 0, 0}, {-20, 0, 50}, {0, 0, 100}};
    p.edge2 = {{100, 0, 0}, {100, 0, 100}};
    struct Case {
        Point3i p;
        bool between;
    };
    // Only the chords count: the left run's bulge to x -20 does not.
    const Case cases[] = {{{50, 999, 50}, true}, {{0, 0, 50}, true}, {{-10, 0, 50}, false}, {{150, 0, 50}, false}};
    for (const Case& c : cases)
        EXPECT_EQ(p.point_between_edges(c.p), c.between) << c.p.x;
}

// A radial source panel: a square with its top (slot 2) running right to left.
void RadialSquare(OpenUV& p)
{
    p.Cut(0, {{0.0, 0.0}, {100.0, 0.0}});
    p.Cut(3, {{100.0, 0.0}, {100.0, 100.0}});
    p.Cut(2, {{100.0, 100.0}, {0.0, 100.0}});
    p.Cut(1, {{0.0, 0.0}, {0.0, 100.0}});
}

TEST(UVPanel2d, CorvinPlyIsCutAlongTheOpeningSeam)
{
    OpenUV source;
    RadialSquare(source);
    source.SeamLine(2, {{100.0, 90.0}, {0.0, 90.0}});
    source.SeamLine(0, {{0.0, 10.0}, {100.0, 10.0}});
    OpenUV p;
    p.InitialiseCorvinPly(&source, nullptr, 2);
    // The neighbours end on the seam line and join it at both ends.
    EXPECT_EQ(p.CutLine(3), (Line{{100.0, 0.0}, {100.0, 90.0}}));
    EXPECT_EQ(p.CutLine(1), (Line{{0.0, 0.0}, {0.0, 90.0}}));
    EXPECT_EQ(p.CutLine(2), (Line{{100.0, 90.0}, {100.0, 90.0}, {0.0, 90.0}, {0.0, 90.0}}));
    for (int slot = 0; slot < 7; ++slot)
        EXPECT_FALSE(p.HasSeam(slot)) << slot;
    EXPECT_TRUE(p.GetPlyPanel());

    // Without a seam on the opening the copied cut lines stay; the seams still go.
    OpenUV plain;
    OpenUV q;
    RadialSquare(plain);
    plain.SeamLine(0, {{0.0, 10.0}, {100.0, 10.0}});
    q.InitialiseCorvinPly(&plain, nullptr, 2);
    EXPECT_EQ(q.CutLine(2), (Line{{100.0, 100.0}, {0.0, 100.0}}));
    EXPECT_EQ(q.CutLine(3), (Line{{100.0, 0.0}, {100.0, 100.0}}));
    EXPECT_FALSE(q.HasSeam(0));
}

// Which excess of a radial ply gets square ends.
TEST(UVPanel2d, RadialPlySquaresTheSideExcessOnlyWithoutBottomPieces)
{
    struct Case {
        const char* name;
        bool bottomCut;
        bool luffFlag;
        bool square;
    } cases[] = {
        {"no bottom line, no sail edge", false, false, true},
        {"a bottom line", true, false, false},
        {"on the luff", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenUV source;
        RadialSquare(source);
        if (!c.bottomCut)
            source.Cut(0, {});
        for (int slot = 0; slot < 4; ++slot)
            source.KeepPreSeam(slot);
        source.SetLuff(c.luffFlag);
        source.SetSeamWidths(CPanelSeamData(200, 300, 400));
        source.SetSeamBothSides(true);
        source.luffExcess = 250.0; // the width of a left edge on the luff
        OpenUV p;
        p.InitialisePly(&source);
        const double left = p.GetSeamWidthLeft();
        const double right = p.GetSeamWidthRight();
        ASSERT_GT(left, 0.0);
        ASSERT_GT(right, 0.0);
        EXPECT_TRUE(p.GetEdgeExcess(1).Active);
        EXPECT_EQ(p.GetEdgeExcess(1).Width, left);
        EXPECT_EQ(p.GetEdgeExcess(1).Square, c.square);
        EXPECT_EQ(p.GetEdgeExcess(3).Square, c.square);
        EXPECT_EQ(p.GetBottomReserved(), c.square);
        EXPECT_TRUE(p.GetPlyPanel());
    }
}

Line SeamOf(OpenUV& p, int slot)
{
    int n = 0;
    Point2d* line = p.GetSeam(slot, n);
    return line ? Line(line, line + n) : Line{};
}

TEST(UVPanel2d, PlyExcessIsMitredOntoBothNeighbours)
{
    OpenUV p;
    RadialSquare(p);
    p.EdgeExcessList[3].Active = true;
    p.EdgeExcessList[3].Width = 10.0;
    p.EdgeExcessList[2].Active = true; // no width: left alone
    p.BuildPlySeams();
    EXPECT_EQ(SeamOf(p, 3), (Line{{100.0, 0.0}, {100.0, 100.0}}));
    EXPECT_TRUE(SeamOf(p, 2).empty());
    const Line right = p.CutLine(3);
    ASSERT_GE(right.size(), 2u);
    EXPECT_NEAR(std::abs(right.front().x - 100.0), 10.0, 1e-9);
    EXPECT_NEAR(right.front().y, 0.0, 1e-9);
    EXPECT_NEAR(right.back().y, 100.0, 1e-9);
    // The neighbours run on to the new corners.
    EXPECT_EQ(p.CutLine(0).back(), right.front());
    EXPECT_EQ(p.CutLine(2).front(), right.back());
}

TEST(UVPanel2d, SquarePlyExcessClosesTheFootStraight)
{
    OpenUV p;
    RadialSquare(p);
    p.EdgeExcessList[1].Active = true;
    p.EdgeExcessList[1].Width = 10.0;
    p.EdgeExcessList[1].Square = true;
    p.BuildPlySeams();
    const Line left = p.CutLine(1);
    ASSERT_GE(left.size(), 2u);
    EXPECT_EQ(p.CutLine(0), (Line{{0.0, 0.0}, left.front()}));
    EXPECT_EQ(p.CutLine(2).back(), left.back());
    // Without both neighbours nothing changes.
    OpenUV lone;
    lone.Cut(1, {{0.0, 0.0}, {0.0, 100.0}});
    lone.EdgeExcessList[1].Active = true;
    lone.EdgeExcessList[1].Width = 10.0;
    lone.BuildPlySeams();
    EXPECT_EQ(lone.CutLine(1), (Line{{0.0, 0.0}, {0.0, 100.0}}));
    EXPECT_TRUE(SeamOf(lone, 1).empty());
}

TEST(UVPanel2d, PointSidesOfTwoLines)
{
    struct Probe : UVPanel2d {
        using UVPanel2d::is_point_between;
        using UVPanel2d::is_point_left;
    };
    const Point2d a(0.0, 0.0), b(10.0, 0.0);
    EXPECT_EQ(Probe::is_point_left({5.0, 1.0}, a, b), 1);
    EXPECT_EQ(Probe::is_point_left({5.0, -1.0}, a, b), -1);
    EXPECT_EQ(Probe::is_point_left({20.0, 0.0}, a, b), 0);
    EXPECT_EQ(Probe::is_point_left(a, a, b), 0);
    const Point2d c(0.0, 10.0), d(10.0, 10.0);
    EXPECT_TRUE(Probe::is_point_between({5.0, 5.0}, a, b, c, d));
    EXPECT_TRUE(Probe::is_point_between({5.0, 10.0}, a, b, c, d)); // on a line
    EXPECT_FALSE(Probe::is_point_between({5.0, 15.0}, a, b, c, d));
}

TEST(UVPanel2d, OutputOutlineIsCutFromTheRunsAndClosed)
{
    OpenUV p;
    p.Developed({{0.0, 0.0}, {0.0, 50.0}, {0.0, 100.0}}, {{100.0, 0.0}, {100.0, 50.0}, {100.0, 100.0}});
    p.BuildOutputSimple(30, 1, 2, 3, 4, 5);
    EXPECT_EQ(p.CutLine(1), (Line{{0.0, 0.0}, {0.0, 50.0}, {0.0, 100.0}}));
    EXPECT_EQ(p.CutLine(3), (Line{{100.0, 0.0}, {100.0, 50.0}, {100.0, 100.0}}));
    EXPECT_EQ(p.CutLine(0), (Line{{0.0, 0.0}, {100.0, 0.0}}));
    EXPECT_EQ(p.CutLine(2), (Line{{0.0, 100.0}, {100.0, 100.0}}));
    EXPECT_EQ(p.GetSeamWidthValue(), 30);
    EXPECT_EQ(p.luffExcess, 1.0);
    EXPECT_EQ(p.HeadExcess, 4.0);
    EXPECT_EQ(p.OutlineExcess, 5.0);

    // Runs starting within 10 units share the left run's first point: no foot line.
    OpenUV fan;
    fan.Developed({{0.0, 0.0}, {0.0, 100.0}}, {{8.0, 0.0}, {100.0, 100.0}});
    fan.BuildOutputSimple(0, 0, 0, 0, 0, 0);
    EXPECT_TRUE(fan.CutLine(0).empty());
    EXPECT_EQ(fan.CutLine(3).front(), Point2d(0.0, 0.0));
}

TEST(UVPanel2d, CoverSeamsAndExcess)
{
    const Line left{{0.0, 0.0}, {0.0, 50.0}, {0.0, 100.0}};
    const Line right{{100.0, 0.0}, {100.0, 50.0}, {100.0, 100.0}};
    {
        SCOPED_TRACE("no seam width: the cut flags do nothing, the excess still runs");
        OpenUV p;
        p.Developed(left, right);
        p.SetHasTopCut();
        p.SetLuffEdge(1);
        p.BuildOutputSimple(0, 20, 0, 0, 0, 0);
        p.BuildSeams();
        EXPECT_TRUE(SeamOf(p, 2).empty());
        EXPECT_EQ(SeamOf(p, 1), left);
        EXPECT_NEAR(std::abs(p.CutLine(1)[1].x), 20.0, 1e-9);
    }
    {
        SCOPED_TRACE("a top cut is seamed and its neighbours run on to it");
        OpenUV p;
        p.Developed(left, right);
        p.SetHasTopCut();
        p.BuildPlotterOutput(15, 0, 0, 0, 0, 0);
        EXPECT_EQ(SeamOf(p, 2), (Line{{0.0, 100.0}, {100.0, 100.0}}));
        const Line top = p.CutLine(2);
        ASSERT_EQ(top.size(), 2u);
        EXPECT_NEAR(std::abs(top[0].y - 100.0), 15.0, 1e-9);
        EXPECT_EQ(p.CutLine(1).back(), top.front());
        EXPECT_EQ(p.CutLine(3).back(), top.back());
        EXPECT_TRUE(p.seamsBuilt);
        // Built again, the old seams go and the outline starts from the runs.
        p.BuildOutputSimple(15, 0, 0, 0, 0, 0);
        EXPECT_TRUE(SeamOf(p, 2).empty());
        EXPECT_EQ(p.CutLine(1), left);
    }
}

} // namespace

namespace {

using UVPanel2dDevelop = stripfixture::PanelSurface;

// The runs of a foot piece: a left run of six points against a bottom of two and a
// right edge of two, which share a corner.
template <class Panel>
void FootRuns(Panel& p, stripfixture::PanelSurface& s)
{
    std::vector<Point3i> left, right, bottom;
    for (int i = 0; i < 6; ++i)
        left.push_back(s.OnSurface(60000, 50000 + 20000 * i));
    right = {s.OnSurface(140000, 50000), s.OnSurface(140000, 150000)};
    bottom = {s.OnSurface(100000, 40000), right.front()};
    p.SetLeftPoints(left.data(), 6);
    p.SetRightPoints(right.data(), 2);
    p.SetBottomPoints(bottom.data(), 2);
}

} // namespace

// The cover's right run takes midpoints only beyond its third point once it has a
// bottom (the radial panel's go down to its second), and a pass that adds none ends
// the equalising with the runs still apart.
TEST_F(UVPanel2dDevelop, RightMidpointsStayAboveTheThirdPointAndAnEmptyPassEnds)
{
    Build(0.0);
    OpenUV uv;
    FootRuns(uv, *this);
    ASSERT_EQ(uv.edge2.size(), 3u);
    uv.DevelopPanel(true, *surface, false, false);
    EXPECT_EQ(uv.edge2.size(), 3u);
    EXPECT_EQ(uv.edge1.size(), 6u);

    RadialPanel2d radial;
    FootRuns(radial, *this);
    radial.DevelopPanel(true, *surface, false, false);
    int n = 0;
    radial.GetPoints3dEdge2(n);
    EXPECT_EQ(n, 6);
}

