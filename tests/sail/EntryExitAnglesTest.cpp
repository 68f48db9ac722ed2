// Entry and exit angles of a section from camber and draft, and the interpolation
// beneath them.
#include "sail/EntryExitAngles.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(EntryExitAnglesTest, AnglesOfATenPercentSection)
{
    struct Case {
        double draft;
        double entry;
        double exit;
    };
    const Case cases[] = {{0.5, 20.27, -17.98}, {0.4, 26.87, -14.21}, {0.6, 15.11, -21.90}};
    for (const Case& k : cases) {
        double entry = 0.0;
        double exit = 0.0;
        compute_entry_exit_angles(0.1, k.draft, entry, exit);
        EXPECT_NEAR(entry, k.entry, 0.005) << k.draft;
        EXPECT_NEAR(exit, k.exit, 0.005) << k.draft;
    }
}

TEST(EntryExitAnglesTest, LagrangeReproducesACubic)
{
    const double xs[4] = {0.0, 1.0, 2.5, 4.0};
    double ys[4];
    auto f = [](double x) { return 2.0 * x * x * x - x + 3.0; };
    for (int i = 0; i < 4; ++i)
        ys[i] = f(xs[i]);
    EXPECT_NEAR(lagrange_interpolate(xs, ys, 3, 1.7), f(1.7), 1e-12);
    const double table[6] = {0, 1, 2, 3, 4, 5};
    double values[6];
    for (int i = 0; i < 6; ++i)
        values[i] = f(table[i]);
    EXPECT_NEAR(interpolate_cubic_table(table, values, 4.6, 6), f(4.6), 1e-9);
    EXPECT_NEAR(interpolate_cubic_table(table, values, 0.3, 6), f(0.3), 1e-9);
}

// The stations are the running sums of 0.1, the exit run is 0.8 - 1.0 as doubles give
// it, and the degree factor is the section code's own 57.29577951308: worked out here
// from those literals, the angles agree to the last bit.
TEST(EntryExitAnglesTest, StationsRunAndDegreeFactorAreTheSectionCodes)
{
    const double arc[11] = {0.0, 0.1, 0.2, 0.30000000000000004, 0.4, 0.5, 0.6, 0.7, 0.7999999999999999,
                            0.8999999999999999, 0.9999999999999999};
    const double c = 0.08;
    const double d = 0.5;
    // At d = 0.5 the stations are not moved: the chord positions are the same sums.
    const double R = (c * c + 0.25) / (2.0 * c);
    auto depth = [&](double position) {
        const double h = 0.5 - interpolate_cubic_table(arc, arc, position, 11);
        return c - (1.0 - std::cos(std::asin(std::fabs(h) / R))) * R;
    };
    const double entry = std::atan(depth(0.1) / 0.1) * 57.29577951308;
    const double exit = std::atan(depth(0.8) / -0.19999999999999996) * 57.29577951308;
    double e = 0.0;
    double x = 0.0;
    compute_entry_exit_angles(c, d, e, x);
    EXPECT_EQ(e, entry);
    EXPECT_EQ(x, exit);
    EXPECT_NE(std::atan(depth(0.1) / 0.1) * 57.29577951308238, e);
}

TEST(EntryExitAnglesTest, DraftMovesTheAnglesAndSmallCambersGiveSmallAngles)
{
    double e4 = 0.0, x4 = 0.0, e6 = 0.0, x6 = 0.0, es = 0.0, xs = 0.0;
    compute_entry_exit_angles(0.1, 0.4, e4, x4);
    compute_entry_exit_angles(0.1, 0.6, e6, x6);
    EXPECT_GT(e4, e6);
    EXPECT_GT(x4, x6);
    compute_entry_exit_angles(0.005, 0.45, es, xs);
    EXPECT_GT(es, 0.0);
    EXPECT_LT(es, 2.0);
    EXPECT_LT(xs, 0.0);
    EXPECT_GT(xs, -2.0);
}

// The four points around x, held inside the table at both ends.
TEST(EntryExitAnglesTest, TableInterpolationTakesTheFourPointsAroundX)
{
    const double xs[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    double ys[8];
    for (int i = 0; i < 8; ++i)
        ys[i] = (i % 2 == 0) ? 0.0 : 1.0;
    // Between 3 and 4 the points 2 to 5 hold; the polynomial through them at 3.5.
    EXPECT_NEAR(interpolate_cubic_table(xs, ys, 3.5, 8), lagrange_interpolate(xs + 2, ys + 2, 3, 3.5), 1e-15);
    EXPECT_NEAR(interpolate_cubic_table(xs, ys, -1.0, 8), lagrange_interpolate(xs, ys, 3, -1.0), 1e-15);
    EXPECT_NEAR(interpolate_cubic_table(xs, ys, 9.0, 8), lagrange_interpolate(xs + 4, ys + 4, 3, 9.0), 1e-15);
}
