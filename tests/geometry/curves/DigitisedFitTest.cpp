// The digitised-curve fitter: least-squares arms along the end directions, their
// fallbacks, the level-end and level-start forms, and runs of any length.
#include "geometry/curves/DigitisedFit.h"

#include "geometry/curves/BezierCurveD.h"

#include "support/Points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Runs the planar and spatial fitters on small point sets whose cubic can mostly be worked out by
// hand, then compares the four control points they write. Most runs go through Fit, which owns the
// result buffer and hands the fitter raw pointers, so the size passed must suit the form: 8 values
// in the plane, 12 in space. The count differs too: the planar forms take the number of doubles,
// the spatial form the number of points.
std::vector<double> Expected(std::initializer_list<double> v) { return v; }

std::vector<double> Fit(void (*fit)(const double*, int, double, double*), const std::vector<double>& pts,
                        int count, int size, double tolerance = 100.0)
{
    // No expected curve contains -7, so a fitter that returns without writing can be told from one
    // that stored a result.
    std::vector<double> out(size, -7.0);
    fit(pts.data(), count, tolerance, out.data());
    return out;
}

void ExpectNear(const std::vector<double>& a, const std::vector<double>& b, double tol)
{
    // A size mismatch returns from this helper at once, which keeps b[i] in the loop within
    // bounds.
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        EXPECT_NEAR(a[i], b[i], tol) << "value " << i;
}

TEST(DigitisedFitTest, EvenPointsOnAStraightLineGiveArmsOfAThird)
{
    const std::vector<double> plane = {0, 0, 100, 0, 200, 0, 300, 0};
    ExpectNear(Fit(fit_bezier_free_ends, plane, 8, 8), Expected({0, 0, 100, 0, 200, 0, 300, 0}), 1e-9);
    // The chord (30, 60, 60) is 90 long, so an arm of 30 along it is the step (10, 20, 20) and the
    // inner control points fall on the inner data points.
    const std::vector<double> space = {0, 0, 0, 10, 20, 20, 20, 40, 40, 30, 60, 60};
    ExpectNear(Fit(fit_bezier_xyz, space, 4, 12), Expected({0, 0, 0, 10, 20, 20, 20, 40, 40, 30, 60, 60}), 1e-9);
}

TEST(DigitisedFitTest, TwoPointsGiveArmsOfAThirdAlongTheTangents)
{
    const std::vector<double> pts = {0, 0, 300, 400};
    // The chord is 500 long, so each arm is 500/3. Along the direction (0.6, 0.8) that is (100,
    // 133.3); a level arm spends all of it on x.
    ExpectNear(Fit(fit_bezier_free_ends, pts, 4, 8), Expected({0, 0, 100, 400.0 / 3, 200, 800.0 / 3, 300, 400}), 1e-9);
    ExpectNear(Fit(fit_bezier_level_end, pts, 4, 8), Expected({0, 0, 100, 400.0 / 3, 300 - 500.0 / 3, 400, 300, 400}),
               1e-9);
    ExpectNear(Fit(fit_bezier_level_start, pts, 4, 8), Expected({0, 0, 500.0 / 3, 0, 200, 800.0 / 3, 300, 400}), 1e-9);
}

TEST(DigitisedFitTest, RepeatedEndPointGivesNoDirectionAndArmsFallBackToAThird)
{
    // The zero start tangent makes the system singular; its arm adds nothing.
    const std::vector<double> pts = {0, 0, 0, 0, 100, 50, 200, 0, 300, 0};
    // Only the end arm shows: a third of the 300 chord back from x = 300 gives 200, while control
    // point 1 stays on the start.
    ExpectNear(Fit(fit_bezier_free_ends, pts, 10, 8), Expected({0, 0, 0, 0, 200, 0, 300, 0}), 1e-9);
    const std::vector<double> mirrored = {0, 0, 100, 0, 200, 50, 300, 0, 300, 0};
    ExpectNear(Fit(fit_bezier_free_ends, mirrored, 10, 8), Expected({0, 0, 100, 0, 300, 0, 300, 0}), 1e-9);
}

TEST(DigitisedFitTest, BackwardArmFallsBackToAThirdOfTheChord)
{
    // Leaving level in +x while the points run off toward -x: least squares wants a
    // negative start arm. A tolerance nothing can miss keeps the first fit.
    const std::vector<double> pts = {0, 0, -100, 100, -200, 200, -300, 300};
    // The chord (-300, 300) is 300 * sqrt(2) long, so the level arm ends at x = 141.4. The free
    // end arm has the same length along the diagonal, which is (100, -100) from the end and gives
    // (-200, 200).
    const double third = std::sqrt(2.0) * 100.0;
    ExpectNear(Fit(fit_bezier_level_start, pts, 8, 8, 1e300), Expected({0, 0, third, 0, -200, 200, -300, 300}), 1e-9);
}

TEST(DigitisedFitTest, LevelFormsFixOneEndDirection)
{
    std::vector<double> pts;
    for (int i = 0; i <= 20; ++i) {
        const double x = i * 500.0;
        pts.push_back(x);
        pts.push_back(3000.0 * std::sin(x / 10000.0 * 3.14159265358979));
    }
    const std::vector<double> end = Fit(fit_bezier_level_end, pts, 42, 8);
    // Exact equality holds the level end: control point 2 must have the very ordinate of the end
    // point, and the next check puts it on the near side in x.
    EXPECT_EQ(end[5], end[7]);
    EXPECT_LT(end[4], end[6]);
    const std::vector<double> start = Fit(fit_bezier_level_start, pts, 42, 8);
    EXPECT_EQ(start[3], start[1]);
    EXPECT_GT(start[2], start[0]);
    std::vector<double> viaName(8);
    // The forwarding name must give the same doubles as fit_bezier_level_end, not merely close
    // ones.
    DigitisedFitFwd(pts.data(), 42, 100.0, viaName.data());
    EXPECT_EQ(viaName, end);
}

TEST(DigitisedFitTest, MoreThanAThousandPointsAreFitted)
{
    const Point3d p[4] = {{0, 0, 0}, {20000, 15000, 30000}, {10000, 30000, 70000}, {5000, 20000, 100000}};
    BezierCurveD cubic;
    cubic.SetControlPoints(p);
    const int n = 1500;
    std::vector<double> pts;
    for (int i = 0; i < n; ++i) {
        // Dividing by n - 1 makes the last sample t = 1499/1499 = 1, so the run includes both ends
        // of the cubic.
        const Point3d q = cubic.Evaluate(static_cast<double>(i) / (n - 1));
        pts.insert(pts.end(), {q.x, q.y, q.z});
    }
    // The samples are even in t, not in length, and the fit has to recover the control points to
    // 100 units on a curve 100000 high.
    const std::vector<double> r = Fit(fit_bezier_xyz, pts, n, 12);
    ExpectNear(r, Expected({0, 0, 0, 20000, 15000, 30000, 10000, 30000, 70000, 5000, 20000, 100000}), 100.0);
}

TEST(DigitisedFitTest, PointsAllInOnePlaceGiveThatPoint)
{
    const std::vector<double> pts = {5, 6, 5, 6, 5, 6, 5, 6};
    // With a chord of zero length there is no direction to normalise. Exact comparison also rules
    // out NaN, which equals nothing.
    EXPECT_EQ(Fit(fit_bezier_free_ends, pts, 8, 8), Expected({5, 6, 5, 6, 5, 6, 5, 6}));
    const std::vector<double> space = {1, 2, 3, 1, 2, 3, 1, 2, 3};
    EXPECT_EQ(Fit(fit_bezier_xyz, space, 3, 12), Expected({1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3}));
}

TEST(DigitisedFitTest, FewerThanTwoPointsLeaveTheResultUntouched)
{
    const std::vector<double> pts = {5, 6, 7};
    // Two doubles make a single planar point, just as a count of 1 does in space.
    EXPECT_EQ(Fit(fit_bezier_free_ends, pts, 2, 8), std::vector<double>(8, -7.0));
    EXPECT_EQ(Fit(fit_bezier_xyz, pts, 1, 12), std::vector<double>(12, -7.0));
    EXPECT_EQ(Fit(fit_bezier_level_end, pts, 0, 8), std::vector<double>(8, -7.0));
}

TEST(DigitisedFitTest, ThreeSymmetricPointsGiveASymmetricCurve)
{
    const std::vector<double> pts = {0, 0, 500, 400, 1000, 0};
    const std::vector<double> r = Fit(fit_bezier_free_ends, pts, 6, 8);
    // Mirroring about x = 500 pairs the inner control points: their x values add up to 1000 and
    // their heights agree.
    EXPECT_NEAR(r[2], 1000 - r[4], 1e-6);
    EXPECT_NEAR(r[3], r[5], 1e-6);
    // The curve passes within the tolerance's 10 units of the inner point.
    BezierCurveD c;
    // The planar pairs go into x and z with y = 0, so the height to compare is z; by symmetry t =
    // 0.5 is the top of the curve, above x = 500.
    const Point3d cp[4] = {{r[0], 0, r[1]}, {r[2], 0, r[3]}, {r[4], 0, r[5]}, {r[6], 0, r[7]}};
    c.SetControlPoints(cp);
    EXPECT_NEAR(c.Evaluate(0.5).z, 400.0, 10.0);
}

} // namespace
