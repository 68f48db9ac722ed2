// Entry and exit angles of a section from camber and draft, and the interpolation
// beneath them.
#include "sail/EntryExitAngles.h"

#include <gtest/gtest.h>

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
