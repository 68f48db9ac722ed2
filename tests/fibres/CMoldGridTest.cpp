// The mold grid: its extent and counts from the mold's corners, the points on and off
// the mold, the refit test, settings that cannot give a grid, and the drawn strips.
#include "fibres/CMoldGrid.h"

#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"
#include "support/GlFixture.h"
#include "support/SettingScope.h"
#include "support/TestMold.h"

#include <gtest/gtest.h>

#include <limits>

namespace moldGrid_test {

using testsupport::SettingScope;
using testsupport::TestMold;

constexpr double kGridSpacing = 100000.0;

SettingScope<double> Spacing(double v)
{
    return SettingScope<double>(&GlobalSettings::GetFibGridSpacing, &GlobalSettings::SetFibGridSpacing, v);
}

TEST(CMoldGridTest, SpansTheCornersWithTheMarginAndSamplesTheSurface)
{
    const auto spacing = Spacing(kGridSpacing);
    // 450000 = 6 spacings less the two margins: 7 columns; 1000000 tall: 12 rows.
    TestMold mold(450000.0, 1000000.0, 100000.0, 20000.0);
    const CMoldGrid grid(&mold);
    ASSERT_EQ(grid.GetCountX(), 7);
    ASSERT_EQ(grid.GetCountZ(), 12);
    EXPECT_EQ(mold.offsetCalls, 7 * 12);

    // Column 0 and row 0 lie in the margin, off the mold.
    EXPECT_FALSE(grid.GetPointValid(0, 3));
    EXPECT_FALSE(grid.GetPointValid(3, 0));
    // (i, j) = (2, 3) is (125000, 225000), on the mold at its cambered depth.
    EXPECT_TRUE(grid.GetPointValid(2, 3));
    const Point3d p = grid.GetPoint(2, 3);
    EXPECT_DOUBLE_EQ(p.x, 125000.0);
    EXPECT_DOUBLE_EQ(p.z, 225000.0);
    EXPECT_DOUBLE_EQ(p.y, mold.Depth(125000.0, 225000.0));
    EXPECT_GT(p.y, 0.0);

    for (auto [i, j] : {std::pair{-1, 0}, std::pair{7, 0}, std::pair{0, 12}, std::pair{0, -1}}) {
        EXPECT_FALSE(grid.GetPointValid(i, j)) << i << "," << j;
        EXPECT_EQ(grid.GetPoint(i, j), Point3d(0.0, 0.0, 0.0)) << i << "," << j;
    }
}

TEST(CMoldGridTest, RefitsWhileEitherCountStillMatches)
{
    const auto spacing = Spacing(kGridSpacing);
    TestMold mold(450000.0, 1000000.0, 100000.0);
    CMoldGrid grid(&mold);
    TestMold taller(450000.0, 2000000.0, 100000.0);
    TestMold wider(850000.0, 1000000.0, 100000.0);
    TestMold both(850000.0, 2000000.0, 100000.0);
    EXPECT_TRUE(grid.CheckValid(&mold));
    EXPECT_TRUE(grid.CheckValid(&taller));
    EXPECT_TRUE(grid.CheckValid(&wider));
    EXPECT_FALSE(grid.CheckValid(&both));
    // The check takes the settings' spacing and keeps the points it has.
    const auto finer = Spacing(kGridSpacing / 2);
    EXPECT_FALSE(grid.CheckValid(&mold));
    EXPECT_EQ(grid.GetSpacing(), kGridSpacing / 2);
    EXPECT_EQ(grid.GetCountX(), 7);
}

TEST(CMoldGridTest, InvalidMoldsAndUnusableSpacingsGiveAnEmptyGrid)
{
    TestMold invalid(450000.0, 1000000.0, 100000.0);
    invalid.MarkInvalid();
    TestMold mold(450000.0, 1000000.0, 100000.0);
    {
        const auto spacing = Spacing(kGridSpacing);
        CMoldGrid grid(&invalid);
        EXPECT_EQ(grid.GetCountX(), 0);
        EXPECT_EQ(invalid.offsetCalls, 0);
        EXPECT_FALSE(grid.CheckValid(&invalid));
        EXPECT_FALSE(grid.GetPointValid(0, 0));
    }
    for (double bad : {0.0, -2540.0, std::numeric_limits<double>::quiet_NaN(), 0.001}) {
        const auto spacing = Spacing(bad);
        CMoldGrid grid(&mold);
        EXPECT_EQ(grid.GetCountX(), 0) << bad;
        EXPECT_EQ(grid.GetCountZ(), 0) << bad;
        EXPECT_FALSE(grid.CheckValid(&mold)) << bad;
    }
}

class MoldGridGlTest : public GlTest {};

TEST_F(MoldGridGlTest, StripsJoinTheValidPointsOfEachColumnAndRow)
{
    const auto spacing = Spacing(kGridSpacing);
    const colourRef c = GetGlobalSettings()->GetFibGridColour();
    // Columns at x = 25000 and 125000 reach the mold: the first over rows 1 to 10 (9
    // segments), the second, past the leech above z = 250000, over rows 1 to 3 (2).
    // Rows 1 to 3 hold both (1 segment each); every other row a single point, which
    // draws nothing.
    TestMold mold(150000.0, 1000000.0, 50000.0);
    const CMoldGrid grid(&mold);
    ASSERT_EQ(grid.GetCountX(), 4);
    ASSERT_EQ(grid.GetCountZ(), 12);
    const auto lines = DrawnLines([&] { grid.DrawGrid(); });
    ASSERT_EQ(lines.size(), 14u);
    EXPECT_FLOAT_EQ(lines.front()[3], c.r);
    EXPECT_FLOAT_EQ(lines.front()[6], 0.7f);

    // Zoomed out only column 0 and rows 0 and 10 count, each with at most one valid
    // tenth point.
    EXPECT_TRUE(DrawnLines([&] { grid.DrawGridZoomedOut(); }).empty());
}

TEST_F(MoldGridGlTest, ZoomedOutTakesEveryTenthPointOfEveryTenthLine)
{
    const auto spacing = Spacing(10000.0);
    // A rectangle 1,000,000 by 2,000,000: columns 8 to 107 and rows 8 to 207 of the
    // 116 by 216 points lie on it.
    TestMold mold(1000000.0, 2000000.0, 1000000.0);
    const CMoldGrid grid(&mold);
    ASSERT_EQ(grid.GetCountX(), 116);
    ASSERT_EQ(grid.GetCountZ(), 216);
    // 100 columns of 199 segments and 200 rows of 99.
    EXPECT_EQ(DrawnLines([&] { grid.DrawGrid(); }, 3e6).size(), 39700u);
    // Tenth columns 10 to 100 through tenth rows 10 to 200 (19 segments each), and
    // tenth rows 10 to 200 through tenth columns 10 to 100 (9 each).
    const auto lines = DrawnLines([&] { grid.DrawGridZoomedOut(); }, 3e6);
    EXPECT_EQ(lines.size(), 10u * 19u + 20u * 9u);
    EXPECT_FLOAT_EQ(lines.front()[6], GetGlobalSettings()->GetFibGridColour().a);
}

} // namespace moldGrid_test
