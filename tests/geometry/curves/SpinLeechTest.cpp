// The spinnaker leech: style 0, end angles without bending factors, halved end
// tangents and softened end segments as the spinnaker luff, and the asymmetric second
// pass that aims the ends along the first pass's end segments.
#include "geometry/curves/SpinLeech.h"

#include "geometry/curves/SpinLuff.h"

#include "support/Points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

std::vector<Point3i> SpinLeechPoints()
{
    return {Point3i(400000, 0, 0), Point3i(380000, 60000, 300000), Point3i(330000, 90000, 600000),
            Point3i(250000, 60000, 900000)};
}

// An angle from the vertical, in degrees. The double parameters keep the quotient of integer
// coordinates from being cut to a whole number.
double Degrees(double dx, double dz) { return std::atan(dx / dz) / LeechCurve::d2r; }

} // namespace

TEST(SpinLeechTest, BuildsAsTheSpinnakerLuffWithStyleZero)
{
    std::vector<Point3i> pts = SpinLeechPoints();
    SpinLeech leech(pts.data(), 4);
    SpinLuff luff(pts.data(), 4);
    EXPECT_EQ(leech.GetStyle(), 0);
    EXPECT_FALSE(leech.GetAsym());
    // The depth angle is atan(dz / dy) of the first chord, here atan(5), with no factor applied.
    EXPECT_EQ(leech.GetStartTangent().y, std::atan(300000.0 / 60000.0) / LeechCurve::d2r);
    ASSERT_EQ(leech.GetCurve().size(), 3u);
    auto l = luff.GetCurve().begin();
    for (BezierCurve* c : leech.GetCurve()) {
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(c->GetControlPoint(i), (*l)->GetControlPoint(i));
        ++l;
    }

    std::vector<Point3i> two{Point3i(0, 0, 0), Point3i(90000, 0, 120000)};
    SpinLeech span(two.data(), 2);
    ASSERT_EQ(span.GetCurve().size(), 1u);
    BezierCurve* c = span.GetCurve().front();
    // The chord is 150000 long, and half of that, 75000, is the rise of the end tangent. Its x is
    // 75000 * 90000 / 120000 = 56250. A third of it, (18750, 25000), is taken off the end point.
    EXPECT_EQ(c->GetControlPoint(2), Point3i(71250, 0, 95000));
    // Softening puts P1 midway between P0 and P2.
    EXPECT_EQ(c->GetControlPoint(1), Point3i(35625, 0, 47500));

    SpinLeech empty;
    EXPECT_EQ(empty.GetStyle(), 0);
    empty.ReBuild();
    EXPECT_TRUE(empty.GetCurve().empty());
}

TEST(SpinLeechTest, AsymmetricPassAimsTheEndsAlongTheFirstPassEndSegments)
{
    std::vector<Point3i> pts = SpinLeechPoints();
    SpinLeech symmetric(pts.data(), 4);
    // These are the inner control points farther from each end, taken from a symmetric build,
    // which is what the first pass produces.
    const Point3i far0 = symmetric.GetCurve().front()->GetControlPoint(2);
    const Point3i far1 = symmetric.GetCurve().back()->GetControlPoint(1);

    SpinLeech asym(pts.data(), 4);
    // The constructor has already built the symmetric curve, so the flag only takes effect with
    // the next ReBuild.
    asym.SetAsym(true);
    asym.ReBuild();
    EXPECT_EQ(asym.GetStartTangent().x, Degrees(far0.x - pts[0].x, far0.z - pts[0].z));
    EXPECT_EQ(asym.GetEndTangent().x, Degrees(pts[3].x - far1.x, pts[3].z - far1.z));
    EXPECT_EQ(asym.GetStartTangent().y, std::atan(double(far0.z - pts[0].z) / (far0.y - pts[0].y)) / LeechCurve::d2r);
    // The second pass moves this point, so the angles above can only be checked against the first
    // pass, not against the finished curve.
    EXPECT_NE(asym.GetCurve().front()->GetControlPoint(2), far0);
    ASSERT_EQ(asym.GetCurve().size(), 3u);

    // Fewer than three segments: the second pass changes nothing.
    std::vector<Point3i> three{pts[0], pts[1], pts[2]};
    SpinLeech shortSym(three.data(), 3);
    SpinLeech shortAsym(three.data(), 3);
    shortAsym.SetAsym(true);
    shortAsym.ReBuild();
    EXPECT_EQ(shortAsym.GetStartTangent(), shortSym.GetStartTangent());
    auto s = shortSym.GetCurve().begin();
    for (BezierCurve* c : shortAsym.GetCurve()) {
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(c->GetControlPoint(i), (*s)->GetControlPoint(i));
        ++s;
    }
}
