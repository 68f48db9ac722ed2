// The spinnaker luff: halved end tangents (the start from the first chord's height, the
// end from the last chord's length in space), softened first and last segments, plain
// inner segments, splits with one cursor over unsorted intermediates, the height query
// by the segments' own heights and copies that own their segments.
#include "geometry/curves/SpinLuff.h"

#include "support/Points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// The luff with its tangent matrix in view.
class OpenSpinLuff : public SpinLuff {
public:
    using SpinLuff::SpinLuff;
    Point3i Column(int k) const { return Point3i(Point3d(tangents(0, k), tangents(1, k), tangents(2, k))); }
};

std::vector<Point3i> SpinLuffPoints()
{
    return {Point3i(0, 0, 0), Point3i(-20000, 30000, 300000), Point3i(-30000, 45000, 600000),
            Point3i(-25000, 50000, 900000)};
}

BezierCurve* SpinSegment(SpinLuff& luff, int k)
{
    auto it = luff.GetIterBegin();
    std::advance(it, k);
    return *it;
}

using testsupport::Dist;

} // namespace

TEST(SpinLuffTest, FewerThanTwoPointsBuildNothing)
{
    SpinLuff empty;
    empty.ReBuild();
    EXPECT_TRUE(empty.GetCurve().empty());
    EXPECT_EQ(empty.GetPointAtZ(0.0), Point3i(0, 0, 0));

    Point3i one(1000, 0, 5000);
    SpinLuff single(&one, 1);
    EXPECT_TRUE(single.GetCurve().empty());
    EXPECT_EQ(single.GetPointAtZ(5000.0), Point3i(0, 0, 0));

    int n = 7;
    EXPECT_EQ(single.GetPointsFromThroat(1, 100.0, n), nullptr);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(single.SetSplitPoint(one), 0);
}

TEST(SpinLuffTest, TwoPointsEndTangentIsHalfTheChordInSpaceAndP1SitsMidway)
{
    // A chord of 150000 in space rising 120000: the end tangent is 75000 along it (the
    // plain luff takes the full rise, 120000).
    std::vector<Point3i> pts{Point3i(0, 0, 0), Point3i(90000, 0, 120000)};
    SpinLuff luff(pts.data(), 2);
    ASSERT_EQ(luff.GetCurve().size(), 1u);
    BezierCurve* c = luff.GetCurve().front();
    EXPECT_EQ(c->GetControlPoint(0), pts[0]);
    EXPECT_EQ(c->GetControlPoint(2), Point3i(90000 - 18750, 0, 120000 - 25000));
    EXPECT_EQ(c->GetControlPoint(1), Point3i(35625, 0, 47500));
    EXPECT_EQ(c->GetControlPoint(3), pts[1]);
    // The double copies follow the change of P1.
    const Point3i mid = c->Evaluate(0.5);
    EXPECT_NEAR(mid.x, 51328, 1);
    EXPECT_NEAR(mid.z, 68438, 1);
}

TEST(SpinLuffTest, EndTangentsAreHalvedAndOnlyTheEndSegmentsAreSoftened)
{
    std::vector<Point3i> pts = SpinLuffPoints();
    OpenSpinLuff luff(pts.data(), 4);
    ASSERT_EQ(luff.GetCurve().size(), 3u);

    // No bending factor on the start depth angle.
    EXPECT_EQ(luff.GetStartTangent().y, std::atan(300000.0 / 30000.0) / LuffCurve::d2r);
    const double L0 = 0.5 * 300000.0;
    const double L1 = 0.5 * Dist(pts[2], pts[3]);
    const Point3i start(Point3d(-20000.0 / 300000.0 * L0, 30000.0 / 300000.0 * L0, L0));
    const Point3i end(Point3d(5000.0 / 300000.0 * L1, 5000.0 / 300000.0 * L1, L1));
    EXPECT_LE((Point3d(luff.Column(0) - start)).norm(), 1.5);
    EXPECT_LE((Point3d(luff.Column(3) - end)).norm(), 1.5);

    BezierCurve* first = SpinSegment(luff, 0);
    EXPECT_EQ(first->GetControlPoint(2), pts[1] - luff.Column(1) / 3);
    EXPECT_EQ(first->GetControlPoint(1), (first->GetControlPoint(0) + first->GetControlPoint(2)) / 2);

    BezierCurve* inner = SpinSegment(luff, 1);
    const double r1 = Dist(pts[1], pts[2]) / Dist(pts[0], pts[1]);
    EXPECT_EQ(inner->GetControlPoint(1), pts[1] + (luff.Column(1) * r1) / 3);
    EXPECT_EQ(inner->GetControlPoint(2), pts[2] - luff.Column(2) / 3);

    BezierCurve* last = SpinSegment(luff, 2);
    const double r2 = Dist(pts[2], pts[3]) / Dist(pts[1], pts[2]);
    EXPECT_EQ(last->GetControlPoint(1), pts[2] + (luff.Column(2) * r2) / 3);
    EXPECT_EQ(last->GetControlPoint(2), (last->GetControlPoint(1) + last->GetControlPoint(3)) / 2);
}

TEST(SpinLuffTest, IntermediatesSplitInTheGivenOrderWithOneCursor)
{
    std::vector<Point3i> pts = SpinLuffPoints();
    struct Case {
        std::vector<int> heights;
        size_t segments;
    };
    const Case cases[] = {
        {{150000, 450000, 750000}, 6},
        // Not sorted: 450000 is taken in the second span, then 150000 lies below and
        // stops every later split.
        {{450000, 150000, 750000}, 4},
        // At a luff point's height: no split at all in this build.
        {{300000, 450000}, 3},
    };
    for (const Case& c : cases) {
        SpinLuff luff(pts.data(), 4);
        std::vector<Point3i> h;
        for (int z : c.heights)
            h.emplace_back(0, 0, z);
        luff.SetIntermediates(h.data(), static_cast<int>(h.size()));
        luff.ReBuild();
        EXPECT_EQ(luff.GetCurve().size(), c.segments) << c.heights[0];
    }
}

TEST(SpinLuffTest, PointAtHeightAboveASplitComesFromThePieceHoldingIt)
{
    std::vector<Point3i> pts = SpinLuffPoints();
    SpinLuff luff(pts.data(), 4);
    SpinLuff split(pts.data(), 4);
    std::vector<Point3i> h{Point3i(0, 0, 100000), Point3i(0, 0, 400000), Point3i(0, 0, 500000)};
    split.SetIntermediates(h.data(), 3);
    split.ReBuild();
    ASSERT_EQ(split.GetCurve().size(), 6u);
    // Heights between a split and the next luff point, and in the pieces beyond the
    // third: each answered at its own height, as the unsplit luff answers.
    for (double z : {0.0, 200000.0, 300000.0, 450000.0, 550000.0, 800000.0, 900000.0}) {
        const Point3i p = split.GetPointAtZ(z);
        EXPECT_NEAR(p.z, z, 1) << z;
        EXPECT_NEAR(p.x, luff.GetPointAtZ(z).x, 2) << z;
    }
    EXPECT_EQ(split.GetPointAtZ(-1.0), Point3i(0, 0, 0));
    EXPECT_EQ(split.GetPointAtZ(900001.0), Point3i(0, 0, 0));
}

TEST(SpinLuffTest, CopiesOwnTheirPointsAndSegments)
{
    std::vector<Point3i> pts = SpinLuffPoints();
    auto original = std::make_unique<SpinLuff>(pts.data(), 4);
    std::vector<Point3i> h{Point3i(0, 0, 150000)};
    original->SetIntermediates(h.data(), 1);
    original->ReBuild();
    SpinLuff copy(*original);
    SpinLuff assigned;
    assigned = *original;
    const Point3i mid = original->GetPointAtZ(450000.0);
    original.reset();
    for (SpinLuff* luff : {&copy, &assigned}) {
        EXPECT_EQ(luff->GetCurve().size(), 4u);
        EXPECT_EQ(luff->GetPointAtZ(450000.0), mid);
        // The copy rebuilds from its own points and intermediates.
        luff->ReBuild();
        EXPECT_EQ(luff->GetCurve().size(), 4u);
        EXPECT_EQ(luff->GetPointAtZ(450000.0), mid);
    }
}
