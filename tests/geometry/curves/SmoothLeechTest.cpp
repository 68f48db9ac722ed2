// The smooth leech: style 1, the start depth angle bent only without intermediates,
// the tangent matrix's spans in side view with the chain's depth, and no depth from
// the chain once an intermediate fails to split.
#include "geometry/curves/SmoothLeech.h"

#include "geometry/curves/BezierChain.h"

#include "support/Points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

std::vector<Point3i> SmoothLeechPoints()
{
    return {Point3i(400000, 0, 0), Point3i(380000, 10000, 300000), Point3i(330000, 15000, 600000),
            Point3i(250000, 12000, 900000)};
}

Point3d MatrixColumn(const MyMatrix& t, int k) { return Point3d(t(0, k), t(1, k), t(2, k)); }

} // namespace

TEST(SmoothLeechTest, StartDepthAngleIsBentOnlyWithoutIntermediates)
{
    std::vector<Point3i> pts = SmoothLeechPoints();
    SmoothLeech leech(pts.data(), 4);
    EXPECT_EQ(leech.GetStyle(), 1);
    EXPECT_EQ(leech.GetStartTangent().y, 0.98 * std::atan(300000.0 / 10000.0) / LeechCurve::d2r);
    std::vector<Point3i> h{Point3i(390000, 5000, 150000)};
    leech.SetIntermediates(h.data(), 1);
    leech.ReBuild();
    EXPECT_EQ(leech.GetStartTangent().y, std::atan(300000.0 / 10000.0) / LeechCurve::d2r);

    SmoothLeech empty;
    EXPECT_EQ(empty.GetStyle(), 1);
    empty.ReBuild();
    EXPECT_TRUE(empty.GetCurve().empty());
    SmoothLeech single(pts.data(), 1);
    EXPECT_TRUE(single.GetCurve().empty());
}

TEST(SmoothLeechTest, SpansFollowTheTangentMatrixWithTheChainsDepth)
{
    std::vector<Point3i> pts = SmoothLeechPoints();
    SmoothLeech leech(pts.data(), 4);
    BezierChain depth(pts.data(), 4);
    ASSERT_EQ(leech.GetCurve().size(), 3u);
    auto d = depth.GetCurve().begin();
    int k = 0;
    for (BezierCurve* c : leech.GetCurve()) {
        const double s = k == 0 ? 1.0 : Point3d(pts[k + 1] - pts[k]).norm() / Point3d(pts[k] - pts[k - 1]).norm();
        const Point3i p1 = pts[k] + (Point3i(MatrixColumn(leech.GetTangents(), k)) * s) / 3;
        const Point3i p2 = pts[k + 1] - Point3i(MatrixColumn(leech.GetTangents(), k + 1)) / 3;
        EXPECT_EQ(c->GetControlPoint(1).x, p1.x) << k;
        EXPECT_EQ(c->GetControlPoint(1).z, p1.z) << k;
        EXPECT_EQ(c->GetControlPoint(2).x, p2.x) << k;
        EXPECT_EQ(c->GetControlPoint(2).z, p2.z) << k;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(c->GetControlPoint(i).y, (*d)->GetControlPoint(i).y) << k;
        ++d;
        ++k;
    }
}

TEST(SmoothLeechTest, IntermediateAtALowerEndStopsSplitsAndTheChainsDepth)
{
    std::vector<Point3i> pts = SmoothLeechPoints();
    struct Case {
        std::vector<Point3i> heights;
        size_t segments;
        bool chainDepth;
    };
    const Case cases[] = {
        {{Point3i(390000, 5000, 150000), Point3i(360000, 14000, 450000)}, 5, true},
        // Sorted first: the one at the second point's height blocks the one above it.
        {{Point3i(360000, 14000, 450000), Point3i(380000, 10000, 300000)}, 3, false},
        {{Point3i(400000, 0, -1000)}, 3, false},
    };
    for (const Case& c : cases) {
        SmoothLeech leech(pts.data(), 4);
        std::vector<Point3i> h = c.heights;
        leech.SetIntermediates(h.data(), static_cast<int>(h.size()));
        leech.ReBuild();
        ASSERT_EQ(leech.GetCurve().size(), c.segments);
        // As built, a segment's P1 has the depth of the start tangent over three.
        BezierCurve* first = leech.GetCurve().front();
        const int built = pts[0].y + Point3i(MatrixColumn(leech.GetTangents(), 0)).y / 3;
        EXPECT_EQ(first->GetControlPoint(1).y == built, !c.chainDepth) << c.segments;
    }
}
