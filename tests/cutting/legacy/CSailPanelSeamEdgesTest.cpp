// Seams flattened and doubled between two developed radial panels: which cut lines each
// operation re-shapes, what it leaves of them, and the panels it leaves alone.
#include "cutting/legacy/CSailPanel.h"

#include "cutting/development/CSailZoneContents.h"
#include "cutting/panels/FiberPanel2d.h"
#include "cutting/panels/RadialPanel2d.h"
#include "geometry/ModelRounding.h"
#include "geometry/NewArray.h"

#include "support/Points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using testsupport::Near;

constexpr int kEdgePoints = 9;

// A line from a to b bowed to its left by sag in a half sine.
std::vector<Point2d> BowedEdge(Point2d a, Point2d b, double sag)
{
    const Point2d chord = b - a;
    const Point2d left = Point2d(-chord.y, chord.x) / chord.norm();
    std::vector<Point2d> line;
    for (int i = 0; i < kEdgePoints; ++i) {
        const double t = static_cast<double>(i) / (kEdgePoints - 1);
        line.push_back(a + chord * t + left * (sag * std::sin(modelunits::kFullPi * t)));
    }
    return line;
}

void SetCut(RadialPanel2d& p, int edge, const std::vector<Point2d>& line)
{
    int n = 0;
    Point2d* copy = newarray::Copy(line, n);
    p.SetCut(edge, copy, n);
}

std::vector<Point2d> EdgeCut(Panel2d& p, int edge)
{
    int n = 0;
    Point2d* line = p.GetCutPoints(edge, n);
    return line == nullptr ? std::vector<Point2d>{} : std::vector<Point2d>(line, line + n);
}

// Two side-by-side panels: a's right edge straight up x = 1000, b's left edge bowed
// by 40 towards +x.
struct TwoPanels : ::testing::Test {
    RadialPanel2d a;
    RadialPanel2d b;
    const std::vector<Point2d> right = BowedEdge({1000, 0}, {1000, 2000}, 0.0);
    const std::vector<Point2d> left = BowedEdge({1000, 0}, {1000, 2000}, -40.0);
    void SetUp() override
    {
        SetCut(a, 3, right);
        SetCut(b, 1, left);
        SetCut(a, 2, {{0, 2000}, {990, 2010}});
    }
    // The x offsets from x = 1000 at the middle of each line.
    double MidOffset(Panel2d& p, int edge) { return EdgeCut(p, edge)[kEdgePoints / 2].x - 1000.0; }
};

// Doubling a seam that runs up the panels: b's edge takes +half the bow, a's -half; a's
// top cut line now ends where its right edge does.
TEST_F(TwoPanels, DoublingAVerticalSeamSharesTheBowAndEndsTheTop)
{
    CSailPanel::double_edge_vert(&a, &b);
    ASSERT_EQ(EdgeCut(a, 3).size(), static_cast<size_t>(kEdgePoints));
    EXPECT_NEAR(MidOffset(b, 1), 20.0, 1e-6);
    EXPECT_NEAR(MidOffset(a, 3), -20.0, 1e-6);
    EXPECT_EQ(EdgeCut(a, 2).back(), EdgeCut(a, 3).back());
}

// Flattening leaves the reference its two ends and the other edge its point count.
TEST_F(TwoPanels, FlatteningLeavesTheReferenceTwoPoints)
{
    CSailPanel::flatten_edge_vert(&a, &b);
    EXPECT_EQ(EdgeCut(a, 3), (std::vector<Point2d>{right.front(), right.back()}));
    ASSERT_EQ(EdgeCut(b, 1).size(), static_cast<size_t>(kEdgePoints));
    EXPECT_NEAR(MidOffset(b, 1), 40.0, 1e-6);
}

// Each operation re-shapes its own pair of cut lines: the reference first.
TEST(CSailPanelSeamEdges, EachOperationTakesItsOwnCutLines)
{
    struct Case {
        void (*op)(Panel2d*, Panel2d*);
        bool referenceOnB;
        int referenceEdge;
        int otherEdge;
        bool flatten;
    };
    const Case cases[] = {
        {&CSailPanel::flatten_edge, false, 3, 1, true},
        {&CSailPanel::flatten_edge_left, true, 3, 1, true},
        {&CSailPanel::flatten_edge_fan, false, 2, 0, true},
        {&CSailZoneContents::double_edge, false, 3, 1, false},
        {&CSailZoneContents::double_edge_left, true, 3, 1, false},
        {&CSailPanel::double_edge, false, 3, 1, false},
    };
    const std::vector<Point2d> reference = BowedEdge({0, 0}, {1000, 0}, 0.0);
    const std::vector<Point2d> other = BowedEdge({0, 0}, {1000, 0}, 30.0);
    for (const Case& c : cases) {
        RadialPanel2d a;
        RadialPanel2d b;
        RadialPanel2d& ref = c.referenceOnB ? b : a;
        RadialPanel2d& oth = c.referenceOnB ? a : b;
        SetCut(ref, c.referenceEdge, reference);
        SetCut(oth, c.otherEdge, other);
        c.op(&a, &b);
        const std::vector<Point2d> newReference = EdgeCut(ref, c.referenceEdge);
        const std::vector<Point2d> newOther = EdgeCut(oth, c.otherEdge);
        ASSERT_EQ(newReference.size(), c.flatten ? 2u : static_cast<size_t>(kEdgePoints));
        ASSERT_EQ(newOther.size(), static_cast<size_t>(kEdgePoints));
        EXPECT_NEAR(newOther[kEdgePoints / 2].y, c.flatten ? 30.0 : 15.0, 1e-6);
        if (!c.flatten) {
            EXPECT_NEAR(newReference[kEdgePoints / 2].y, -15.0, 1e-6);
        }
    }
}

// A reference running towards -x is turned half round before it is read, except the
// fan's top: the plain form hands the other edge the whole bow, the fan form reads the
// reference as it lies, past its own stretch.
TEST(CSailPanelSeamEdges, OnlyTheFanLeavesABackwardReferenceUnturned)
{
    const std::vector<Point2d> backward = BowedEdge({1000, 0}, {0, 0}, -30.0); // bowed towards +y
    const std::vector<Point2d> straight = BowedEdge({0, 100}, {1000, 100}, 0.0);
    struct Case {
        void (*op)(Panel2d*, Panel2d*);
        int referenceEdge;
        int otherEdge;
        bool turned;
    };
    const Case cases[] = {{&CSailPanel::flatten_edge, 3, 1, true}, {&CSailPanel::flatten_edge_fan, 2, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.referenceEdge);
        RadialPanel2d a;
        RadialPanel2d b;
        SetCut(a, c.referenceEdge, backward);
        SetCut(b, c.otherEdge, straight);
        c.op(&a, &b);
        EXPECT_EQ(EdgeCut(a, c.referenceEdge), (std::vector<Point2d>{backward.front(), backward.back()}));
        const std::vector<Point2d> other = EdgeCut(b, c.otherEdge);
        ASSERT_EQ(other.size(), static_cast<size_t>(kEdgePoints));
        EXPECT_EQ(std::fabs(other[kEdgePoints / 2].y - 130.0) < 1e-6, c.turned);
        EXPECT_EQ(std::fabs(other.back().y - 100.0) < 1e-6, c.turned);
    }
}

// A panel of another kind, a missing cut line, or a reference whose ends coincide (its
// chord would scale by infinity) leave both panels as they were.
TEST(CSailPanelSeamEdges, PanelsThatCannotBeReshapedAreLeftAlone)
{
    const std::vector<Point2d> line = BowedEdge({0, 0}, {1000, 0}, 30.0);
    const std::vector<Point2d> loop = {{0, 0}, {500, 50}, {0, 0}};
    {
        FiberPanel2d cross(line, line, line, line);
        RadialPanel2d b;
        SetCut(b, 1, line);
        CSailPanel::flatten_edge(&cross, &b);
        CSailZoneContents::double_edge(&cross, &b);
        EXPECT_EQ(EdgeCut(cross, 3), line);
        EXPECT_EQ(EdgeCut(b, 1), line);
    }
    {
        RadialPanel2d a;
        RadialPanel2d b;
        SetCut(a, 3, line);
        CSailPanel::double_edge(&a, &b);
        EXPECT_EQ(EdgeCut(a, 3), line);
        EXPECT_TRUE(EdgeCut(b, 1).empty());
    }
    {
        RadialPanel2d a;
        RadialPanel2d b;
        SetCut(a, 3, loop);
        SetCut(b, 1, line);
        SetCut(a, 2, line);
        CSailPanel::flatten_edge(&a, &b);
        CSailPanel::double_edge_vert(&a, &b);
        EXPECT_EQ(EdgeCut(a, 3), loop);
        EXPECT_EQ(EdgeCut(b, 1), line);
        EXPECT_EQ(EdgeCut(a, 2), line);
    }
}

} // namespace
