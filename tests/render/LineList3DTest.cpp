// Line lists: immediate-style strips and pairs, bulk polylines, grids and curves in
// their byte colours, and the ribbon records of wide lines.
#include "render/LineList3D.h"

#include "geometry/colourRef.h"
#include "geometry/curves/BezierCurveD.h"

#include <gtest/gtest.h>

#include <vector>

namespace linelisttest {

// x of every vertex: the tests lay their points along x.
std::vector<float> Xs(const LineList3D& lines)
{
    std::vector<float> xs;
    for (const LineList3D::Vertex& v : lines.GetData())
        xs.push_back(v.x);
    return xs;
}

std::vector<Point3d> AlongX(int n)
{
    std::vector<Point3d> p;
    for (int i = 0; i < n; ++i)
        p.emplace_back(i, 0, 0);
    return p;
}

} // namespace linelisttest

using namespace linelisttest;

TEST(LineList3DTest, NewListIsOpaqueWhiteInLinesModeWithoutVertexColours)
{
    LineList3D lines;
    lines.Vertex3(1.0f, 2.0f, 3.0f);
    lines.Vertex3(Point3i(4, 5, 6));
    lines.Vertex3(Point3d(7, 0, 0));
    ASSERT_EQ(lines.GetData().size(), 3u) << "Lines mode appends each vertex as given";
    EXPECT_EQ(std::vector<int>(lines.GetData()[0].colour, lines.GetData()[0].colour + 4),
              (std::vector<int>{255, 255, 255, 255}));
    EXPECT_FALSE(lines.GetVertexColors());
    lines.Color3f(1.0f, 0.5f, 0.0f);
    lines.Vertex3(0.0f, 0.0f, 0.0f);
    EXPECT_TRUE(lines.GetVertexColors());
    EXPECT_EQ(std::vector<int>(lines.GetData()[3].colour, lines.GetData()[3].colour + 4),
              (std::vector<int>{255, 128, 0, 255}));
}

TEST(LineList3DTest, StripRepeatsThePreviousPointInTheCurrentColour)
{
    LineList3D lines;
    lines.Begin(LineList3D::LineStrip, 4);
    lines.Vertex3(0.0f, 0.0f, 0.0f);
    lines.Vertex3(1.0f, 0.0f, 0.0f);
    lines.Color(colourRef(1.0f, 0.0f, 0.0f));
    lines.Vertex3(2.0f, 0.0f, 0.0f);
    lines.Vertex3(3.0f, 0.0f, 0.0f);
    EXPECT_EQ(Xs(lines), (std::vector<float>{0, 1, 1, 2, 2, 3}));
    // The copy of point 1 opens the red segment, so it is red too.
    EXPECT_EQ(lines.GetData()[1].colour[1], 255);
    EXPECT_EQ(lines.GetData()[2].colour[1], 0);
    // A new strip does not join the last one; a lone point stays a lone vertex.
    lines.Begin(LineList3D::LineStrip, 0);
    lines.Vertex3(9.0f, 0.0f, 0.0f);
    EXPECT_EQ(lines.GetData().size(), 7u);
}

TEST(LineList3DTest, BulkStripsListsAndGridsIgnoreTheMode)
{
    const std::vector<Point3d> p = AlongX(5);
    LineList3D lines;
    lines.Begin(LineList3D::LineStrip, 0);
    lines.InsertStrip(p.data(), 3);
    lines.InsertList(p.data(), 2);
    lines.InsertStrip(p.data(), 1);
    EXPECT_EQ(Xs(lines), (std::vector<float>{0, 1, 1, 2, 0, 1}));

    // A point not in use breaks the strip on both of its sides.
    const bool use[] = {true, true, false, true, true};
    LineList3D gapped;
    gapped.InsertStrip(p.data(), 5, use);
    EXPECT_EQ(Xs(gapped), (std::vector<float>{0, 1, 3, 4}));

    // 3 x 2: two rows of two segments, then three columns of one.
    std::vector<Point3f> grid;
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 3; ++i)
            grid.emplace_back(float(i + 10 * j), 0.0f, 0.0f);
    LineList3D g;
    g.InsertGrid(grid.data(), 3, 2);
    EXPECT_EQ(Xs(g), (std::vector<float>{0, 1, 1, 2, 10, 11, 11, 12, 0, 10, 1, 11, 2, 12}));
}

TEST(LineList3DTest, CurveStripKeepsTruncatedOneOverStepPlusOneSamples)
{
    const Point3d control[4] = {Point3d(0, 0, 0), Point3d(1, 0, 0), Point3d(2, 0, 0), Point3d(3, 0, 0)};
    BezierCurveD curve(control, 4);
    struct Case {
        double step;
        size_t segments;
    };
    for (const Case& c : {Case{0.25, 4}, Case{0.3, 3}, Case{0.0, 0}, Case{-1.0, 0}}) {
        LineList3D lines;
        lines.InsertStrip(curve, c.step);
        EXPECT_EQ(lines.GetData().size(), 2 * c.segments) << c.step;
    }
}

TEST(LineList3DTest, RibbonRecordsAppendSixPerWholeSegmentAndIgnoreAnOddLastVertex)
{
    LineList3D lines;
    lines.Color3f(0.0f, 0.0f, 1.0f);
    lines.Vertex3(0.0f, 0.0f, 0.0f);
    lines.Color3f(1.0f, 0.0f, 0.0f);
    lines.Vertex3(1.0f, 0.0f, 0.0f);
    for (float x : {2.0f, 3.0f, 4.0f})
        lines.Vertex3(x, 0.0f, 0.0f);
    lines.BuildExtData();
    const auto& ext = lines.GetDataExt();
    ASSERT_EQ(ext.size(), 12u);
    const float position[] = {0, 0, 1, 0, 1, 1};
    const float reference[] = {1, 1, 0, 1, 0, 0};
    const float side[] = {-1, 1, 1, 1, 1, -1};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(ext[i].position[0], position[i]) << i;
        EXPECT_EQ(ext[i].reference[0], reference[i]) << i;
        EXPECT_EQ(ext[i].side, side[i]) << i;
        EXPECT_EQ(ext[i].colour[0], position[i] == 0 ? 0 : 255) << "colour of the end at the position";
    }
    lines.BuildExtData();
    EXPECT_EQ(lines.GetDataExt().size(), 24u);
    LineList3D one;
    one.Vertex3(0.0f, 0.0f, 0.0f);
    one.BuildExtData();
    EXPECT_TRUE(one.GetDataExt().empty());
}
