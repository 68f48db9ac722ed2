// Line strips through double and integer points.
#include "render/UiUtils.h"

#include "support/GlFixture.h"

#include <vector>

namespace uiutils_line_strip_test {

class UiUtilsLineStripTest : public GlTest {};

TEST_F(UiUtilsLineStripTest, OneStripThroughThePointsInOrder)
{
    const std::vector<Point3d> d = {Point3d(0, 0, 0), Point3d(1e6, 2e6, 0), Point3d(-1e6, 5e5, 0)};
    const std::vector<Point3i> i = {Point3i(0, 0, 0), Point3i(1000000, 2000000, 0), Point3i(-1000000, 500000, 0)};
    for (const auto& draw : std::vector<std::function<void()>>{
             [&] { UiUtils::GLDrawLineStrip(d); }, [&] { UiUtils::GLDrawLineStrip(d.data(), 3); },
             [&] { UiUtils::GLDrawLineStrip(i); }, [&] { UiUtils::GLDrawLineStrip(i.data(), 3); }}) {
        const auto lines = DrawnLines(draw);
        ASSERT_EQ(lines.size(), 2u);
        // The second segment starts where the first ended (window x of 1e6 in +-1e7 is
        // 0.55 of the width).
        EXPECT_FLOAT_EQ(lines[0][7], lines[1][0]);
        EXPECT_FLOAT_EQ(lines[0][8], lines[1][1]);
        EXPECT_NEAR(lines[0][7], 64 * 0.55, 1e-3);
        EXPECT_NEAR(lines[1][7], 64 * 0.45, 1e-3);
    }
    // One point or none makes no line.
    EXPECT_TRUE(DrawnLines([&] { UiUtils::GLDrawLineStrip(d.data(), 1); }).empty());
    EXPECT_TRUE(DrawnLines([&] { UiUtils::GLDrawLineStrip(static_cast<const Point3i*>(nullptr), 4); }).empty());
}

} // namespace uiutils_line_strip_test
