// The radial panel turned and placed for output on hand-made cut lines: which edges it
// aligns on, the turn, the corner it is moved to once, and the box it is laid out by.
#include "cutting/zones/CSailCuttingPattern.h"

#include "geometry/ModelRounding.h"

#include "support/HandCutRadialPanel.h"
#include "support/Points.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

using testsupport::Near;

namespace {

using Line = std::vector<Point2d>;

// The hand-cut panel with its alignment state in reach.
class AlignPanel : public testsupport::HandCutRadialPanel {
public:
    AlignPanel() { spinFlip = false; }
    std::pair<int, int> Edges()
    {
        int first = 0, second = 0;
        GetAlignmentEdges(first, second);
        return {first, second};
    }
    using RadialPanel2d::do_alignment;
    using RadialPanel2d::edge1;
    using RadialPanel2d::edge2;
    using RadialPanel2d::excludedAlignmentEdge;
    using RadialPanel2d::flipPanel;
    using RadialPanel2d::cuttingPattern;
    using RadialPanel2d::spinFlip;
};

// A tall four-sided panel with a bulging bottom and left side.
void Tall(AlignPanel& p)
{
    p.Cut(RadialPanel2d::BOTTOM, {{0, 0}, {500, -300}, {1000, 0}});
    p.Cut(RadialPanel2d::LEFT, {{0, 0}, {-200, 1000}, {0, 2000}});
    p.Cut(RadialPanel2d::TOP, {{0, 2000}, {1000, 2000}});
    p.Cut(RadialPanel2d::RIGHT, {{1000, 0}, {1000, 2000}});
}

TEST(RadialPanel2dAlignTest, AlignmentEdgesFollowTheFlagsTheShapeAndTheExcludedEdge)
{
    struct Case {
        const char* what;
        void (*setup)(AlignPanel&);
        std::pair<int, int> expected;
    };
    const Case cases[] = {
        {"a tall panel aligns on its sides", [](AlignPanel&) {}, {1, 3}},
        {"a fan-cut radial panel on bottom and top", [](AlignPanel& p) { p.SetFanCutRadial(true); }, {0, 2}},
        {"a triangular gaff head panel on right then left",
         [](AlignPanel& p) { p.SetTriangularGaffHeadPanel(true); }, {3, 1}},
        {"without a left side on bottom and top", [](AlignPanel& p) { p.SetCut(RadialPanel2d::LEFT, nullptr, 0); },
         {0, 2}},
        {"an excluded side of four falls back to top and bottom",
         [](AlignPanel& p) { p.excludedAlignmentEdge = RadialPanel2d::RIGHT; }, {2, 0}},
        {"an excluded edge of three gives way to the other",
         [](AlignPanel& p) {
             p.SetCut(RadialPanel2d::LEFT, nullptr, 0);
             p.excludedAlignmentEdge = RadialPanel2d::TOP;
         },
         {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AlignPanel p;
        Tall(p);
        c.setup(p);
        EXPECT_EQ(p.Edges(), c.expected);
    }
}

TEST(RadialPanel2dAlignTest, TurnLaysTheReferenceAlongXOnlyWithACuttingPattern)
{
    CSailCuttingPattern pattern;
    {
        AlignPanel p;
        p.Cut(RadialPanel2d::LEFT, {{0, 0}, {3000, 1000}});
        EXPECT_EQ(p.do_alignment(false), 0.0) << "no pattern, no turn";
        EXPECT_EQ(p.CutLine(RadialPanel2d::LEFT), (Line{{0, 0}, {3000, 1000}}));
    }
    // Edges running opposite ways pair each end with the other edge's far end: the
    // mid-line joins their ends' midpoints and points left at under 45 degrees, which
    // is kept pointing left.
    {
        AlignPanel p;
        p.cuttingPattern = &pattern;
        p.Cut(RadialPanel2d::LEFT, {{0, 0}, {3000, 1000}});
        p.Cut(RadialPanel2d::RIGHT, {{3000, 2000}, {0, 1000}});
        EXPECT_NEAR(p.do_alignment(false), std::atan(1.0 / 3.0), 1e-12);
        EXPECT_TRUE(Near(p.CutLine(RadialPanel2d::LEFT).back(), Point2d(std::sqrt(1e7), 0.0), 1e-6));
        p.cuttingPattern = nullptr;
    }
    // On the first edge alone: a shallow left vector stays left, a steep one turns round.
    struct Case {
        Point2d end;
        Point2d turned;
    };
    for (const Case& c : {Case{{-3000, 1000}, {-std::sqrt(1e7), 0}}, Case{{-1000, 3000}, {std::sqrt(1e7), 0}}}) {
        AlignPanel p;
        p.cuttingPattern = &pattern;
        p.SetAlginment(PanelEnums::MATERIAL_ALIGNMENT_1);
        p.Cut(RadialPanel2d::LEFT, {{0, 0}, c.end});
        p.do_alignment(false);
        EXPECT_TRUE(Near(p.CutLine(RadialPanel2d::LEFT).back(), c.turned, 1e-6)) << c.end.x << "," << c.end.y;
        p.cuttingPattern = nullptr;
    }
}

TEST(RadialPanel2dAlignTest, AMirroredPanelIsMovedToItsCornerOnce)
{
    AlignPanel p;
    p.flipPanel = true;
    p.Cut(RadialPanel2d::BOTTOM, {{0, 200}, {500, 200}});
    p.Cut(RadialPanel2d::RIGHT, {{500, 200}, {500, 2200}});
    double angle = 0.0;
    Point2d offset(0, 0), translation(0, 0);
    p.DoAlignmentRotTrans(angle, offset, translation);
    EXPECT_EQ(p.CutLine(RadialPanel2d::RIGHT).front(), Point2d(0, 0));
    // Moved on since, the panel keeps its place on the next layout.
    p.Translate(Point2d(-300, 0));
    p.DoAlignmentRotTrans(angle, offset, translation);
    EXPECT_EQ(p.CutLine(RadialPanel2d::RIGHT).front(), Point2d(300, 0));
    EXPECT_EQ(angle, 0.0);
    EXPECT_EQ(offset, Point2d(0, 0)) << "no left side to measure from";
}

TEST(RadialPanel2dAlignTest, ASpunPanelIsPlacedByTheSpanFromItsLeftToItsRightStart)
{
    AlignPanel p;
    p.SetSpinFlip();
    p.Cut(RadialPanel2d::LEFT, {{0, 0}, {0, 1000}});
    p.Cut(RadialPanel2d::RIGHT, {{800, 0}, {800, 1000}});
    double angle = 0.0;
    Point2d offset(100, 50), translation(0, 0);
    p.DoAlignmentRotTrans(angle, offset, translation);
    EXPECT_EQ(p.CutLine(RadialPanel2d::RIGHT).front(), Point2d(0, 0));
    EXPECT_EQ(translation, Point2d(-800, 0));
    EXPECT_EQ(offset, Point2d(900, 50));
}

TEST(RadialPanel2dAlignTest, FileBoxHoldsTheTurnedEndsOfEveryCutLineAndNotTheirBulges)
{
    AlignPanel empty;
    Point2d lo, hi;
    empty.ComputeFileMinMax(lo, hi);
    EXPECT_EQ(lo, Point2d(INT_MAX, INT_MAX));
    EXPECT_EQ(hi, Point2d(INT_MIN, INT_MIN));

    AlignPanel flat;
    Tall(flat);
    flat.ComputeFileMinMax(lo, hi);
    EXPECT_EQ(lo, Point2d(0, 0));
    EXPECT_EQ(hi, Point2d(1000, 2000));

    // The right side runs up the 2D panel but along x on the sail: the output turns the
    // panel a quarter clockwise to match.
    AlignPanel turned;
    Tall(turned);
    turned.edge1 = {{0, 0, 0}, {0, 0, 2000}};
    turned.edge2 = {{0, 0, 0}, {1000, 0, 0}};
    turned.ComputeFileMinMax(lo, hi);
    EXPECT_TRUE(Near(lo, Point2d(0, -1000), 1e-9));
    EXPECT_TRUE(Near(hi, Point2d(2000, 0), 1e-9));
}

} // namespace

namespace {

void AlignRectangle(AlignPanel& p, double x0)
{
    p.Cut(RadialPanel2d::BOTTOM, {{x0, 0}, {x0 + 1000, 0}});
    p.Cut(RadialPanel2d::LEFT, {{x0, 0}, {x0, 2000}});
    p.Cut(RadialPanel2d::TOP, {{x0, 2000}, {x0 + 1000, 2000}});
    p.Cut(RadialPanel2d::RIGHT, {{x0 + 1000, 0}, {x0 + 1000, 2000}});
}

} // namespace

TEST(RadialPanel2dAlignTest, VerticalZonePanelsStandFiftyMillimetresApartAwayFromTheFirst)
{
    AlignPanel a;
    AlignPanel b;
    AlignRectangle(a, 0);
    AlignRectangle(b, 3000);
    Point2d offset(7, 7);
    for (auto style : {PanelEnums::ZONE_RADIAL_FWD, PanelEnums::ZONE_FAN_CUT}) {
        EXPECT_FALSE(a.GetPositioningOffset(&b, style, offset));
        EXPECT_EQ(offset, Point2d(7, 7));
    }
    // b's left goes to a's right, then 5000 on, to the side away from a's middle.
    ASSERT_TRUE(a.GetPositioningOffset(&b, PanelEnums::ZONE_VERTICAL, offset));
    EXPECT_TRUE(Near(offset, Point2d(3000, 0), 1e-9));

    AlignPanel open;
    AlignRectangle(open, 0);
    open.SetCut(RadialPanel2d::RIGHT, nullptr, 0);
    offset = Point2d(7, 7);
    EXPECT_FALSE(open.GetPositioningOffset(&b, PanelEnums::ZONE_VERTICAL, offset)) << "no line on its edge";
    EXPECT_EQ(offset, Point2d(7, 7));
}

TEST(RadialPanel2dAlignTest, APanelWithoutCutLinesMeasuresNothing)
{
    AlignPanel p;
    EXPECT_EQ(p.GetWidth(), 0);
    EXPECT_EQ(p.GetLength(), 0);
}

// The length looks at the cut lines of slots 0 to 4 only, the width at all seven. The
// length's extremes start at 2147483647 and -2147483647 (not the int minimum), which
// shows on a line lying wholly below that.
TEST(RadialPanel2dAlignTest, LengthMeasuresTheFirstFiveCutLinesOnly)
{
    AlignPanel p;
    p.Cut(RadialPanel2d::BOTTOM, {{0, 0}, {1000, 0}});
    p.Cut(RadialPanel2d::LEFT, {{0, 0}, {0, 2000}});
    p.Cut(RadialPanel2d::EXTRA2, {{0, 0}, {50000, -3000}});
    p.Cut(RadialPanel2d::EXTRA3, {{-9000, 0}, {0, 0}});
    EXPECT_EQ(p.GetLength(), 1000);
    EXPECT_EQ(p.GetWidth(), 5000);

    AlignPanel far;
    far.Cut(RadialPanel2d::BOTTOM, {{-2147483649.0, 0}});
    EXPECT_EQ(far.GetLength(), 2);
}

// The writers' angle matches a developed chord to the same chord on the sail. A foot
// panel is matched on its bottom; one whose second run has no bottom point has no
// bottom chord on the sail and is matched on its right edge, as other panels are,
// instead of keeping whatever angle the caller passed.
TEST(RadialPanel2dAlignTest, AFootPanelWithoutABottomOnTheSailIsMatchedOnItsRightEdge)
{
    struct Case {
        const char* what;
        bool bottomOnTheSail;
        double expected; // degrees
    };
    // On the sail the bottom runs along x and the right edge straight up; flat, the
    // bottom runs along x and the right edge leans 10 degrees forward of upright.
    const double lean = 10.0 * modelunits::kPi / 180.0;
    const Case cases[] = {
        {"bottom chord", true, 0.0},
        {"right-edge chord", false, -10.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AlignPanel p;
        p.SetFoot(true);
        p.Cut(RadialPanel2d::BOTTOM, {{0, 0}, {40000, 0}});
        p.Cut(RadialPanel2d::RIGHT, {{40000, 0}, {40000 - 20000 * std::sin(lean), 20000 * std::cos(lean)}});
        std::vector<Point3i> left{{0, 0, 0}, {0, 0, 20000}};
        std::vector<Point3i> right{{40000, 0, 0}, {40000, 0, 20000}};
        p.SetLeftPoints(left.data(), 2);
        p.SetRightPoints(right.data(), 2);
        if (c.bottomOnTheSail) {
            std::vector<Point3i> bottom{{0, 0, 0}, {40000, 0, 0}};
            p.SetBottomPoints(bottom.data(), 2);
        }
        ASSERT_TRUE(p.GetIsRadialFoot());
        double angle = 77.0;
        Point2d offset(0, 0), translation(0, 0);
        p.DoAlignmentRotTrans(angle, offset, translation);
        EXPECT_NEAR(angle, c.expected, 1e-6);
    }
}
