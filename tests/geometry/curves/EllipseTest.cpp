// The girth ellipse: arc lengths by chords, the fit to a girth, and the bounded fit
// on input that cannot be fitted.
#include "geometry/curves/Ellipse.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>

namespace {

// Checks the ellipse in two ways: by identities its fitted values must satisfy, and by closed
// formulas for the tangent and arm at the start of the arc. A fit takes eccentricity, girth and
// heightFraction from the fields and the chord as an argument, and leaves a, b and startAngle
// behind. The arc under test runs from startAngle to this quarter turn. The tangent tests skip the
// fit and set the axes and the angle directly.
constexpr double kEllipseHalfPi = 1.570796326794895;

Ellipse Section(double eccentricity, double girth, double heightFraction)
{
    Ellipse e;
    e.eccentricity = eccentricity;
    e.girth = girth;
    e.heightFraction = heightFraction;
    return e;
}

} // namespace

TEST(EllipseTest, ArcLengthSumsChordsOfAThousandthRadian)
{
    Ellipse circle;
    circle.a = 1.0;
    circle.b = 1.0;
    // The end angle comes first, the start second. Chords fall short of the arc by about h * h /
    // 24 of its length, here some 6.5e-8 for h = 0.001, well inside the margin.
    EXPECT_NEAR(circle.ArcLength(kEllipseHalfPi, 0.0), 1.5707963267948966, 1e-6);
    // An end before the start gives zero, not a negative length.
    EXPECT_EQ(circle.ArcLength(0.0, kEllipseHalfPi), 0.0);
    EXPECT_EQ(circle.ArcLength(1.0, 1.0), 0.0);
    EXPECT_EQ(circle.ArcLength(std::numeric_limits<double>::quiet_NaN(), 0.0), 0.0);
    // A last step clipped to the end: 0.0025 rad is two steps and a half.
    EXPECT_NEAR(circle.ArcLength(0.0025, 0.0), 0.0025, 1e-9);
}

TEST(EllipseTest, FitsHalfTheGirthWithinOneModelUnit)
{
    const struct {
        double chord, eccentricity, girth, heightFraction;
    } cases[] = {
        {200000.0, 0.8, 280000.0, 0.5},
        {350000.0, 0.6, 420000.0, 0.25},
        {120000.0, 0.9, 200000.0, 0.75},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chord);
        Ellipse e = Section(c.eccentricity, c.girth, c.heightFraction);
        e.FitToGirth(c.chord);
        // This also rules out the trivial root of the equation below: t = pi/2 solves it for any a
        // and b but leaves an arc of no length. In the first case the other root has sin t =
        // -0.47, so the start angle is negative.
        EXPECT_LE(std::fabs(e.ArcLength(kEllipseHalfPi, e.startAngle) - c.girth * 0.5), 1.0);
        // An eccentricity of 0.8 gives b = 0.6 a.
        EXPECT_DOUBLE_EQ(e.b, std::sqrt(1.0 - c.eccentricity * c.eccentricity) * e.a);
        // The start angle solves 2 h a cos t + b sin t = b.
        const double f = 2.0 * c.heightFraction * e.a * std::cos(e.startAngle) + e.b * std::sin(e.startAngle) - e.b;
        // Dividing by a makes the residual independent of the size of the section.
        EXPECT_NEAR(f / e.a, 0.0, 1e-6);
    }
}

TEST(EllipseTest, ZeroGirthSetsTheStartAngleToOne)
{
    Ellipse e = Section(0.8, 0.0, 0.5);
    e.FitToGirth(100000.0);
    EXPECT_EQ(e.startAngle, 1.0);
    // 62500 is 100000 / (2 * 0.8), the chord over twice the eccentricity.
    EXPECT_DOUBLE_EQ(e.a, 62500.0);
}

TEST(EllipseTest, FitEndsOnInputThatCannotBeFitted)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each row spoils one value of the same fittable set: 100000, 0.8, 150000, 0.5.
    const struct {
        double chord, eccentricity, girth, heightFraction;
    } cases[] = {
        {100000.0, nan, 150000.0, 0.5},
        {100000.0, 0.8, nan, 0.5},
        {100000.0, 0.8, 150000.0, nan},
        {nan, 0.8, 150000.0, 0.5},
        {100000.0, 0.0, 150000.0, 0.5},
        {0.0, 0.8, 150000.0, 0.5},
        {100000.0, 0.8, -150000.0, 0.5},
        {100000.0, 0.8, 1e300, 0.5},
    };
    for (const auto& c : cases) {
        // Several rows share the same chord, so the trace prints all four inputs to identify the
        // failing one.
        SCOPED_TRACE(testing::Message() << c.chord << " " << c.eccentricity << " " << c.girth << " "
                                        << c.heightFraction);
        const auto start = std::chrono::steady_clock::now();
        Ellipse e = Section(c.eccentricity, c.girth, c.heightFraction);
        e.FitToGirth(c.chord);
        // Returning at all is the point; ten seconds is far beyond any bounded fit.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    }
}

TEST(EllipseTest, QuarterArcStartsVerticalWithTheStandardArmFactor)
{
    Ellipse e;
    e.a = 3.0;
    e.b = 2.0;
    e.startAngle = 0.0;
    // Span pi/2: alpha = (sqrt(4 + 3 tan²(pi/4)) - 1) / 3.
    const double alpha = std::sin(kEllipseHalfPi) * (std::sqrt(4.0 + 3.0 * std::pow(std::tan(kEllipseHalfPi / 2), 2)) - 1.0) / 3.0;
    // atan(dy / -0) is -pi/2 exactly; the degree factor's pi literal leaves 8.5e-14.
    EXPECT_NEAR(e.GetStartTangent(), 90.0, 1e-12);
    // GetStartTangent has to run before armLength is read, as it stores the length. At angle 0 the
    // arm is vertical, b * alpha = 2 * 0.5486 = 1.097.
    EXPECT_DOUBLE_EQ(e.armLength, 2.0 * alpha);
    // The two control lengths come to about 0.366 and 2.469.
    EXPECT_DOUBLE_EQ(e.GetControlLength(false), 2.0 * alpha / 3.0);
    EXPECT_DOUBLE_EQ(e.GetControlLength(true), alpha * 3.0 * 1.5);
    EXPECT_DOUBLE_EQ(e.GetStartX(), 3.0);
}

TEST(EllipseTest, StartTangentIsTheNegatedSlopeInDegrees)
{
    Ellipse e;
    e.a = 4.0;
    e.b = 1.0;
    e.startAngle = 0.5;
    // The span is what remains up to the quarter turn, about 1.071 rad, which gives alpha = 0.365.
    const double phi = kEllipseHalfPi - 0.5;
    const double t = std::tan(phi / 2.0);
    const double alpha = std::sin(phi) * (std::sqrt(4.0 + 3.0 * t * t) - 1.0) / 3.0;
    const double dx = -std::sin(0.5) * 4.0 * alpha;
    const double dy = std::cos(0.5) * 1.0 * alpha;
    // Here dx is about -0.70 and dy 0.32, so the slope is negative and the negated factor turns it
    // into about 24.6 degrees. The shortened pi literal matters, because EXPECT_DOUBLE_EQ allows
    // only 4 ulps.
    EXPECT_DOUBLE_EQ(e.GetStartTangent(), std::atan(dy / dx) * (-180.0 / 3.14159265358979));
    EXPECT_GT(e.GetStartTangent(), 0.0);
    EXPECT_DOUBLE_EQ(e.armLength, std::sqrt(dx * dx + dy * dy));
    EXPECT_DOUBLE_EQ(e.GetStartX(), 4.0 * std::cos(0.5));
}
