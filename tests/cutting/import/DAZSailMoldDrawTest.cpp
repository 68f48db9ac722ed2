// Drawing the panel mold and its panels: OpenGL through the headless context's
// feedback, the flat panels on a recording canvas.
#include "cutting/import/DAZSailMold.h"

#include "support/GlFixture.h"

#include "platform/Dc.h"
#include "platform/RecordingCanvas.h"
#include "render/UiUtils.h"

#include "DAZSailFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace dazdrawtest {

using dazsailfixture::Line;
using dazsailfixture::Flat;

void TwoPanels(DAZSailMold& mold, int n = 4)
{
    // The new panels are handed to the mold as raw pointers, foot first. ResetPanels comes after
    // them because it works on the panels already in the list; n points per edge give strips of 2
    // * (n - 1) triangles, 6 for n = 4.
    mold.getDAZPanels()->push_back(Flat(200000.0));
    mold.getDAZPanels()->push_back(Flat(150000.0));
    mold.ResetPanels(n, DAZSailMold::luff_alternating);
}

class DAZSailMoldGl : public GlTest {};

TEST_F(DAZSailMoldGl, PanelEdgesTrianglesAndHighlight)
{
    DAZSailMold mold;
    TwoPanels(mold);
    const DAZPanel2d* p = mold.getDAZPanels()->at(0);
    // Each panel's strips of 6 triangles, three grey sides each.
    const auto tris = DrawnLineSegments([&] { mold.DrawPanelsGL(false, false, true); });
    ASSERT_EQ(tris.size(), 1u);
    EXPECT_EQ(tris.begin()->second, 2 * 6 * 3);
    // The simple outline: top points and the bottom-left corner, bottom points and the top-right.
    EXPECT_EQ(DrawnLines([&] { mold.DrawPanelsGL(true, false, false); }).size(), 2u * (4 + 4));
    // Coloured edges: four ramped strips per panel.
    EXPECT_EQ(DrawnLines([&] { p->DrawEdgesGL(); }).size(), 3u + 3u + 1u + 1u);
    // The argument is the index of the triangle to highlight, whose filled polygon is the last
    // primitive drawn. A feedback vertex holds x, y, z and then the colour, so entries 3 and 4 are
    // red and green.
    const auto red = DrawnPrimitives([&] { p->DrawTrianglesGL(2); });
    ASSERT_FALSE(red.empty());
    EXPECT_EQ(red.back().token, GL_POLYGON_TOKEN);
    EXPECT_FLOAT_EQ(red.back().vertices[0][3], 1.0f);
    EXPECT_FLOAT_EQ(red.back().vertices[0][4], 0.0f);

    DAZPanel2d empty;
    const float colour[4] = {1, 1, 1, 1};
    EXPECT_TRUE(DrawnPrimitives([&] {
                    empty.DrawEdgesSimpleGL(colour);
                    empty.DrawInputEdgesGL(colour);
                    empty.DrawTrianglesGL(0);
                }).empty());
    // The input edges keep the two points they were created with, one segment a side, whereas the
    // resampled top and bottom above have three segments each.
    EXPECT_EQ(DrawnLines([&] { p->DrawInputEdgesGL(colour); }).size(), 4u);
}

TEST_F(DAZSailMoldGl, DetailsAreRibbonsAndMarksButNeverTexts)
{
    DAZSailMold mold;
    TwoPanels(mold);
    DAZPanel2d* p = mold.getDAZPanels()->at(0);
    auto add = [&](const char* kind, std::vector<Point2d> pts) {
        auto d = std::make_unique<DAZPanel2d::detail>();
        d->kind = kind;
        // The count is taken before pts is moved into the detail, because the size of a moved-from
        // vector can't be relied on.
        d->count = static_cast<int>(pts.size());
        d->points2d = std::move(pts);
        p->GetDetails().push_back(std::move(d));
    };
    add("L", {{10000, 10000}, {50000, 10000}, {90000, 20000}});
    add("+", {{60000, 30000}});
    add("T", {{70000, 30000}});
    p->FindDetailPoints3D();
    const auto polygons = DrawnPrimitives([&] { p->DrawDetailsGL(); });
    EXPECT_EQ(polygons.size(), 2u * (2u + 2u)); // two ribbon quads and the mark's two squares, two triangles each
}

TEST_F(DAZSailMoldGl, MoldSurfaceIsDrawnFromItsMeshGrid)
{
    DAZSailMold mold;
    TwoPanels(mold, 5);
    ASSERT_NE(mold.GetMeshPoints(), nullptr);
    glMatrixMode(GL_MODELVIEW);
    const auto surface = DrawnPrimitives([&] { mold.DrawGL(1.0, false, false, false, false); }, 2.0);
    // 4 by 2 quads of the grid, each seen whole in the view the mold scales itself into.
    size_t polygons = 0;
    for (const auto& prim : surface)
        polygons += prim.token == GL_POLYGON_TOKEN ? 1 : 0;
    // This is a lower bound, since a quad may come back from feedback as more than one polygon.
    EXPECT_GE(polygons, 8u);
    size_t lines = 0;
    for (const auto& prim : DrawnPrimitives([&] { mold.DrawGL(1.0, false, true, false, false); }, 2.0))
        lines += (prim.token == GL_LINE_TOKEN || prim.token == GL_LINE_RESET_TOKEN) ? 1 : 0;
    // Each of the two panels gives a closed outline through five top and five bottom points, so
    // ten segments.
    EXPECT_EQ(lines, 2u * (5 + 5));
}

TEST_F(DAZSailMoldGl, DoubleGridSurfaceWithWireOutlines)
{
    std::vector<Point3d> grid;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 4; ++i)
            grid.push_back(Point3d(i * 1000.0, 10.0 * i * j, j * 1000.0));
    // The two colours differ, so the single colour found below can be told to be the wire's. In
    // the grid, y grows with i * j, which keeps the surface from being flat.
    float front[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    float wire[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    const auto lines = DrawnLineSegments(
        [&] { UiUtils::SurfaceRender(grid.data(), 4, 3, false, true, 1.0, front, wire); });
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines.begin()->first, (Rgb{1.0f, 0.0f, 0.0f}));
    // A grid one point wide has no quad between neighbouring columns, so there is nothing to fill
    // or outline.
    EXPECT_TRUE(DrawnPrimitives([&] { UiUtils::SurfaceRender(grid.data(), 1, 3, true, true, 1.0, front, wire); })
                    .empty());
}

TEST(DAZSailMoldCanvas, OnePanelsEdgesAndMeasures)
{
    DAZSailMold mold;
    TwoPanels(mold);
    platform::RecordingCanvas canvas;
    CDC dc(&canvas);
    mold.DrawPanelEdges2d(&dc, 100.0, Point2i(10, 20), 1);
    using Kind = platform::RecordingCanvas::Kind;
    const auto texts = canvas.OfKind(Kind::Text);
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0].text, "Top = 150000.0000  2  150000.0000");
    EXPECT_EQ(texts[1].text, "Bottom = 150000.0000  2 150000.0000");
    EXPECT_EQ(texts[2].text, "Luff = 50000.0000  2  50000.0000");
    EXPECT_EQ(texts[3].points[0].y, 75.0);
    const auto lines = canvas.OfKind(Kind::Polyline);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().pen.colour, (platform::Rgba{255, 50, 0, 255}));
    EXPECT_EQ(lines.front().points.front().x, 1500.0 + 10.0); // trunc(150000 / 100) + offset

    EXPECT_THROW(mold.DrawPanelEdges2d(&dc, 100.0, Point2i(0, 0), 2), std::out_of_range);
    canvas.Reset();
    // NaN compares false with everything and infinity is greater than zero, so a bare test for
    // scale <= 0 would let both through to the division.
    for (double scale : {0.0, -1.0, std::nan(""), HUGE_VAL})
        mold.DrawPanelEdges2d(&dc, scale, Point2i(0, 0));
    EXPECT_TRUE(canvas.Primitives().empty());
    mold.DrawPanelEdges2d(&dc, 100.0, Point2i(10, 20));
    // Panel 0's top starts at the leech; the offset is taken off for the whole mold.
    EXPECT_EQ(canvas.OfKind(Kind::Polyline).front().points.front().x, 2000.0 - 10.0);
    // The height gives 50000 / 100 = 500, less 20 is 480. Drawing a single panel adds the offset
    // instead, as the 1510 above shows.
    EXPECT_EQ(canvas.OfKind(Kind::Polyline).front().points.front().y, 500.0 - 20.0);
}

TEST(DAZSailMoldCanvas, ScaleFitsThePanelsInsideTheMargin)
{
    DAZSailMold mold;
    TwoPanels(mold);
    // The margin takes 80 off each direction. The wider panel needs 200000 / (280 - 80) = 1000,
    // while the two heights together need 100000 / (1080 - 80) = 100; the larger scale is the one
    // at which both fit.
    EXPECT_DOUBLE_EQ(mold.calculate_scale(CRect(0, 0, 280, 1080), true), 200000.0 / 200.0);
    // Here the height decides: 100000 / (130 - 80) = 2000, against 200000 / (2080 - 80) = 100 for
    // the width.
    EXPECT_DOUBLE_EQ(mold.calculate_scale(CRect(0, 0, 2080, 130), false), 100000.0 / 50.0);
    // A rectangle no bigger than its margin still gives a finite scale.
    EXPECT_DOUBLE_EQ(mold.calculate_scale(CRect(0, 0, 50, 50), true), 200000.0);
}

TEST(DAZSailMoldCanvas, TrianglesOnADeviceContext)
{
    DAZSailMold mold;
    TwoPanels(mold);
    platform::RecordingCanvas canvas;
    CDC dc(&canvas);
    mold.getDAZPanels()->at(0)->DrawTriangles(&dc, 1000.0, Point2i(5, 300));
    const auto lines = canvas.OfKind(platform::RecordingCanvas::Kind::Polyline);
    EXPECT_EQ(lines.size(), 6u * 3u);
    // The canvas is not reset in between, so a count that stays at 18 shows that the empty panel
    // added nothing.
    DAZPanel2d().DrawTriangles(&dc, 1000.0, Point2i(0, 0));
    EXPECT_EQ(canvas.OfKind(platform::RecordingCanvas::Kind::Polyline).size(), 18u);
}

} // namespace dazdrawtest
