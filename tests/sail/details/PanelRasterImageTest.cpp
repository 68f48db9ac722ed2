// A picture's grid laid onto developed panels: a cross panel on the reference main and a
// hand-made flat square, growth to the outline, the moves the panel makes, and copies.
#include "sail/details/PanelRasterImage.h"
#include "sail/details/PanelRasterImage3dData.h"

#include "ReferenceDesigns.h"
#include "cutting/panels/CrossPanel2d.h"
#include "geometry/BoundingBox2d.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/NewArray.h"
#include "geometry/Point3d.h"
#include "geometry/curves/SailSurface.h"
#include "sail/CBasicSail.h"
#include "sail/detail/PanelStrip.h"
#include "sail/detail/PictureGrid.h"

#include "support/GlFixture.h"
#include "support/Points.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

using referencedesigns::SailKind;

// A square 10000 on a side in the plane y = 0, whose flat form is its side view (x, z).
class FlatSquare : public Panel2d {
public:
    // The panel's point arrays are the square's own corners, as its triangles are.
    FlatSquare() : Panel2d(cross)
    {
        pointCount = 4;
        points3d = corners3d;
        points2d = corners2d;
    }
    void DevelopPanel(bool, SailSurface&, bool, bool) override {}
    Point2d* GetLeft2d(int& n) override { return newarray::Copy(std::vector<Point2d>{points2d[0], points2d[3]}, n); }
    Point2d* GetRight2d(int& n) override { return newarray::Copy(std::vector<Point2d>{points2d[1], points2d[2]}, n); }
    Point3i* GetLeft3d(int& n) override { return newarray::Copy(std::vector<Point3i>{points3d[0], points3d[3]}, n); }
    Point3i* GetRight3d(int& n) override { return newarray::Copy(std::vector<Point3i>{points3d[1], points3d[2]}, n); }
    void AddDetailLine(Point2d, Point2d) override {}
    Point3i* GetPoints3d(int& n) override
    {
        n = pointCount;
        return points3d;
    }
    Point3i* GetTris(int& n) override
    {
        n = 2;
        return tris;
    }
    Point2d* GetPoints2d(int& n) override
    {
        n = pointCount;
        return points2d;
    }

private:
    Point3i corners3d[4] = {{0, 0, 0}, {10000, 0, 0}, {10000, 0, 10000}, {0, 0, 10000}};
    Point2d corners2d[4] = {{0, 0}, {10000, 0}, {10000, 10000}, {0, 10000}};
    Point3i tris[2] = {{0, 1, 2}, {0, 2, 3}};
};

// A square grid on the plane y = 0: cell (x, y) at (origin + x step, origin + y step),
// stored x-major.
std::vector<Point3i> SquareGrid(int dim, int origin, int step)
{
    std::vector<Point3i> grid(static_cast<size_t>(dim * dim));
    for (int x = 0; x < dim; ++x)
        for (int y = 0; y < dim; ++y)
            grid[static_cast<size_t>(y + x * dim)] = Point3i(origin + x * step, 0, origin + y * step);
    return grid;
}

TEST(FlattenOnFlatSquare, GridGrowsWithItsOwnStepUpToTheWidenedOutline)
{
    // Cells at -13000 .. 23000 by 3000: only 2000, 5000 and 8000 lie inside the square;
    // growth reaches -10000 and 20000 (the outline's box widened by 10000, inclusive).
    const std::vector<Point3i> grid = SquareGrid(13, -13000, 3000);
    const PanelRasterImage3dData data(grid.data(), 13, 13, Point2d(0.5, 0.25), "logo.png");
    FlatSquare panel;
    std::unique_ptr<PanelRasterImage> image(data.FlattenGridToPanel(&panel));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetFilePath(), CString("logo.png"));
    int valid = 0;
    for (int x = 0; x < 13; ++x) {
        for (int y = 0; y < 13; ++y) {
            const Point2d expected(-13000 + 3000 * x, -13000 + 3000 * y);
            const bool inLimit = x >= 1 && x <= 11 && y >= 1 && y <= 11;
            Point2d p;
            ASSERT_EQ(image->GetValidPoint2d(x, y, p), inLimit) << x << " " << y;
            if (inLimit) {
                ++valid;
                EXPECT_NEAR(p.x, expected.x, 1e-6) << x << " " << y;
                EXPECT_NEAR(p.y, expected.y, 1e-6) << x << " " << y;
            }
        }
    }
    EXPECT_EQ(valid, 121);
    EXPECT_EQ(image->GetQuadIndices().size(), 400u);
    // The texture runs across with x and down the picture against y.
    const PanelRasterImage::Cell& corner = image->GetCells()[static_cast<size_t>(0 + 12 * 13)];
    EXPECT_DOUBLE_EQ(corner.texture.x, 0.5);
    EXPECT_DOUBLE_EQ(corner.texture.y, 0.25);
}

TEST(FlattenOnFlatSquare, PointNearTheOutlineIsRefilledByGrowth)
{
    // The middle row lies 50 inside the square's bottom: left out, then grown from the row
    // above at the grid's own step.
    std::vector<Point3i> grid = SquareGrid(3, 2000, 3000);
    for (int x = 0; x < 3; ++x)
        grid[static_cast<size_t>(0 + x * 3)].z = 50; // row 0, 50 above the bottom edge
    for (int x = 0; x < 3; ++x)
        grid[static_cast<size_t>(1 + x * 3)].z = 3050;
    for (int x = 0; x < 3; ++x)
        grid[static_cast<size_t>(2 + x * 3)].z = 6050;
    const PanelRasterImage3dData data(grid.data(), 3, 3, Point2d(1, 1), "near.png");
    FlatSquare panel;
    std::unique_ptr<PanelRasterImage> image(data.FlattenGridToPanel(&panel));
    ASSERT_NE(image, nullptr);
    Point2d p;
    ASSERT_TRUE(image->GetValidPoint2d(1, 0, p));
    EXPECT_NEAR(p.y, 50.0, 1e-6);
    EXPECT_EQ(image->GetQuadIndices().size(), 16u);
}

TEST(FlattenOnFlatSquare, PanelKeepsTheImageAndFindsItByFile)
{
    const std::vector<Point3i> grid = SquareGrid(3, 1000, 4000);
    FlatSquare panel;
    const PanelRasterImage3dData data(grid.data(), 3, 3, Point2d(1, 1), "kept.png");
    PanelRasterImage* image = data.FlattenGridToPanel(&panel);
    ASSERT_NE(image, nullptr);
    panel.AddPanelRasterImage(image);
    panel.AddPanelRasterImage(nullptr);
    EXPECT_EQ(panel.FindPanelRasterImage("kept.png", 0), image);
    EXPECT_EQ(panel.FindPanelRasterImage("other.png", 0), nullptr);
}

TEST(FlattenOnFlatSquare, GridMissingThePanelGivesNothing)
{
    FlatSquare panel;
    // Beyond the box widened by 100, and within it but with every point invalid.
    const std::vector<Point3i> far = SquareGrid(3, 10101, 10);
    EXPECT_EQ(PanelRasterImage3dData(far.data(), 3, 3, Point2d(1, 1), "a").FlattenGridToPanel(&panel), nullptr);
    const std::vector<Point3i> none(9, picturegrid::kMissingNode);
    EXPECT_EQ(PanelRasterImage3dData(none.data(), 3, 3, Point2d(1, 1), "a").FlattenGridToPanel(&panel), nullptr);
    // Inside the widened box but off the triangles: nothing maps.
    const std::vector<Point3i> rim = SquareGrid(2, -90, 10);
    EXPECT_EQ(PanelRasterImage3dData(rim.data(), 2, 2, Point2d(1, 1), "a").FlattenGridToPanel(&panel), nullptr);
}

// A cross panel of the reference main between the cross cuts at 10 and 20 per cent.
struct StripOnMain : ::testing::Test {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> main = boat.Sail(SailKind::Main);
    SailSurface& surface = main->GetSurface(0.0);
    std::unique_ptr<CrossPanel2d> panel;

    std::vector<Point3i> Line(double pct, int count)
    {
        int n = 0;
        std::vector<Point3i> pts = newarray::Take(main->GetCrossCutPoints(pct, pct, n), n);
        GeomUtil::Interpolate(pts, count);
        return pts;
    }
    StripOnMain()
    {
        std::vector<Point3i> bottom = Line(10, 25);
        const std::vector<Point3i> top = Line(20, 25);
        const std::vector<Point3i> tris = panelstrip::Triangles(25, 25);
        std::vector<Point3i> points = bottom;
        points.insert(points.end(), top.begin(), top.end());
        int n = 0, nt = 0;
        Point3i* pts = newarray::Copy(points, n);
        Point3i* tri = newarray::Copy(tris, nt);
        panel = std::make_unique<CrossPanel2d>(pts, n, tri, nt);
        std::vector<Point3i> left{bottom.front(), top.front()};
        std::vector<Point3i> right{bottom.back(), top.back()};
        panel->SetLeftPoints(left.data(), 2);
        panel->SetRightPoints(right.data(), 2);
        panel->DevelopPanel(false, surface, false, false);
        // Pictures are laid onto a panel whose cut lines are built: they give its outline.
        panel->BuildOutputSimple(nullptr, CPanelSeamData());
    }
    // dim x dim points over the cross cuts from 5 to 25 per cent, the picture's rows
    // down the sail, 10 to 90 per cent of each cut across.
    std::vector<Point3i> Picture(int dim)
    {
        std::vector<Point3i> grid(static_cast<size_t>(dim * dim));
        for (int y = 0; y < dim; ++y) {
            const std::vector<Point3i> line = Line(25.0 - 20.0 * y / (dim - 1), 101);
            for (int x = 0; x < dim; ++x)
                grid[static_cast<size_t>(y + x * dim)] = line[static_cast<size_t>(10 + 80 * x / (dim - 1))];
        }
        return grid;
    }
};

TEST_F(StripOnMain, PictureLiesOnThePanelWithItsSpacingKept)
{
    constexpr int kDim = 21;
    const std::vector<Point3i> grid = Picture(kDim);
    const PanelRasterImage3dData data(grid.data(), kDim, kDim, Point2d(1, 1), "logo.png");
    std::unique_ptr<PanelRasterImage> image(data.FlattenGridToPanel(panel.get()));
    ASSERT_NE(image, nullptr);
    ASSERT_FALSE(image->GetQuadIndices().empty());
    const std::vector<Point2d> outline = panel->GetCutPerimeterUnFlipped(false, -1);
    BoundingBox2d limit(outline.data(), static_cast<int>(outline.size()));
    limit.Pad(10000);
    // Rows between the cuts (y = 6 .. 14 of 5 .. 25 per cent) map through the triangles:
    // neighbours lie on the panel as far apart as on the sail, within the development's
    // stretch; every valid point keeps within the growth limit.
    int checked = 0;
    for (int x = 0; x < kDim; ++x) {
        for (int y = 0; y < kDim; ++y) {
            Point2d p, q;
            if (image->GetValidPoint2d(x, y, p)) {
                EXPECT_TRUE(limit.PointInside(p)) << x << " " << y;
            }
            if (y < 6 || y > 13 || x + 1 >= kDim)
                continue;
            ASSERT_TRUE(image->GetValidPoint2d(x, y, p)) << x << " " << y;
            ASSERT_TRUE(image->GetValidPoint2d(x + 1, y, q)) << x << " " << y;
            const double onSail = (Point3d(grid[static_cast<size_t>(y + (x + 1) * kDim)]) -
                                   Point3d(grid[static_cast<size_t>(y + x * kDim)]))
                                      .norm();
            EXPECT_NEAR((q - p).norm(), onSail, 0.02 * onSail) << x << " " << y;
            ++checked;
        }
    }
    EXPECT_GT(checked, 100);
}

TEST_F(StripOnMain, PictureAboveThePanelMissesIt)
{
    std::vector<Point3i> grid = Picture(5);
    for (Point3i& p : grid)
        p.z += 10000000;
    EXPECT_EQ(PanelRasterImage3dData(grid.data(), 5, 5, Point2d(1, 1), "a").FlattenGridToPanel(panel.get()), nullptr);
}

// A 3 x 3 image on the flat square: every cell valid, four quads.
std::unique_ptr<PanelRasterImage> SquareImage()
{
    const std::vector<Point3i> grid = SquareGrid(3, 1000, 4000);
    FlatSquare panel;
    return std::unique_ptr<PanelRasterImage>(
        PanelRasterImage3dData(grid.data(), 3, 3, Point2d(0.75, 0.5), "sq.png").FlattenGridToPanel(&panel));
}

// Points within tol (a flip there and back rounds), all else exactly.
void ExpectSame(const PanelRasterImage& a, const PanelRasterImage& b, double tol = 0.0)
{
    EXPECT_EQ(a.GetFilePath(), b.GetFilePath());
    EXPECT_EQ(a.GetDimX(), b.GetDimX());
    EXPECT_EQ(a.GetDimY(), b.GetDimY());
    EXPECT_EQ(a.IsFlipped(), b.IsFlipped());
    EXPECT_EQ(a.GetTextureExtent(), b.GetTextureExtent());
    EXPECT_EQ(a.GetQuadIndices(), b.GetQuadIndices());
    ASSERT_EQ(a.GetCells().size(), b.GetCells().size());
    for (size_t i = 0; i < a.GetCells().size(); ++i) {
        EXPECT_NEAR(a.GetCells()[i].point.x, b.GetCells()[i].point.x, tol) << i;
        EXPECT_NEAR(a.GetCells()[i].point.y, b.GetCells()[i].point.y, tol) << i;
        EXPECT_EQ(a.GetCells()[i].texture, b.GetCells()[i].texture) << i;
        EXPECT_EQ(a.GetCells()[i].valid, b.GetCells()[i].valid) << i;
    }
}

TEST(PanelRasterImageMoves, CopiesOfAFlippedImageMapThePictureAsTheOriginal)
{
    std::unique_ptr<PanelRasterImage> image = SquareImage();
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->GetQuadIndices().size(), 16u);
    image->Flip(Point2d(20000, 0));
    PanelRasterImage copied(*image);
    PanelRasterImage assigned(2, 2, Point2d(), "other.png");
    assigned = *image;
    ExpectSame(copied, *image);
    ExpectSame(assigned, *image);
    // Flipped back, each copy gives the texture as it was before the flip.
    const std::unique_ptr<PanelRasterImage> fresh = SquareImage();
    for (PanelRasterImage* c : {&copied, &assigned}) {
        c->Flip(Point2d(20000, 0));
        ExpectSame(*c, *fresh, 1e-9);
    }
}

TEST(PanelRasterImageMoves, OnlyValidCellsMoveAndTwoFlipsUndoEachOther)
{
    PanelRasterImage image(3, 2, Point2d(1, 1), "m.png");
    image.SetValidPoint(0, 0, Point2d(10, 0));
    image.SetValidPoint(2, 1, Point2d(0, 20));
    const PanelRasterImage before = image;
    image.Flip(Point2d(4, 0));
    EXPECT_TRUE(image.IsFlipped());
    Point2d p;
    ASSERT_TRUE(image.GetValidPoint2d(0, 0, p));
    EXPECT_EQ(p, Point2d(-6, 0));
    image.Flip(Point2d(4, 0));
    ExpectSame(image, before);

    image.Translate(Point2d(1, 2));
    image.RotateAbout(modelunits::kHalfPi, Point2d(1, 2));
    ASSERT_TRUE(image.GetValidPoint2d(0, 0, p));
    EXPECT_NEAR(p.x, 1.0, 1e-9);
    EXPECT_NEAR(p.y, 12.0, 1e-9);
    image.Rotate(modelunits::kHalfPi);
    ASSERT_TRUE(image.GetValidPoint2d(2, 1, p));
    EXPECT_NEAR(p.x, -2.0, 1e-9);
    EXPECT_NEAR(p.y, -19.0, 1e-9);
    EXPECT_EQ(image.GetCells()[1].point, Point2d()); // an invalid cell stays put
    EXPECT_FALSE(image.GetValidPoint2d(3, 0, p));
    EXPECT_FALSE(image.GetValidPoint2d(0, -1, p));
    // No four adjacent valid cells: no quads.
    image.BuildValidIndices();
    EXPECT_TRUE(image.GetQuadIndices().empty());
}

TEST(PanelRasterImageOlderGrowth, RowsExtrapolateThenColumnsFillShortRowsWithinTheBox)
{
    PanelRasterImage image(4, 3, Point2d(1, 1), "old.png");
    for (int y : {0, 2}) {
        image.SetValidPoint(1, y, Point2d(10, 10 * y));
        image.SetValidPoint(2, y, Point2d(20, 10 * y));
    }
    BoundingBox2d box;
    box.max = Point2d(25, 20);
    EXPECT_TRUE(image.ExpandGridCoverage(box));
    Point2d p;
    ASSERT_TRUE(image.GetValidPoint2d(0, 0, p));
    EXPECT_EQ(p, Point2d(0, 0));
    ASSERT_TRUE(image.GetValidPoint2d(1, 1, p)); // the empty row, filled along columns
    EXPECT_EQ(p, Point2d(10, 10));
    // Past the box: stored but not valid, and no column step reaches the row between.
    EXPECT_FALSE(image.GetValidPoint2d(3, 0, p));
    EXPECT_EQ(image.GetCells()[static_cast<size_t>(0 + 3 * 3)].point, Point2d(30, 0));
    EXPECT_FALSE(image.GetValidPoint2d(3, 1, p));
}

// ---- Drawing ----------------------------------------------------------------------------

// The primitives a drawing makes, recorded by OpenGL's feedback (not rasterised) in
// a view whose window coordinates are the panel's own.
struct RasterDrawing : GlTest {
    struct Vertex {
        Point2d at;
        std::array<GLfloat, 4> colour;
        Point2d texture;
    };
    struct Primitive {
        GLenum token;
        std::vector<Vertex> vertices;
    };
    std::vector<Primitive> Feedback(const std::function<void()>& draw)
    {
        glViewport(0, 0, Width(), Height());
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, Width(), 0, Height(), -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        std::vector<GLfloat> buffer(1 << 16, 0.0f);
        glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR_TEXTURE, buffer.data());
        glRenderMode(GL_FEEDBACK);
        draw();
        const GLint count = glRenderMode(GL_RENDER);
        EXPECT_GE(count, 0) << "feedback buffer too small";
        // x, y, z, then the colour and the texture coordinate of four each.
        auto vertexAt = [&](GLint i) {
            return Vertex{Point2d(buffer[i], buffer[i + 1]), {buffer[i + 3], buffer[i + 4], buffer[i + 5], buffer[i + 6]},
                          Point2d(buffer[i + 7], buffer[i + 8])};
        };
        constexpr GLint kVertexFloats = 11;
        std::vector<Primitive> out;
        for (GLint i = 0; i < count;) {
            Primitive p{static_cast<GLenum>(buffer[i++]), {}};
            GLint n = 1;
            if (p.token == GL_POLYGON_TOKEN)
                n = static_cast<GLint>(buffer[i++]);
            else if (p.token == GL_LINE_TOKEN || p.token == GL_LINE_RESET_TOKEN)
                n = 2;
            for (GLint k = 0; k < n; ++k, i += kVertexFloats)
                p.vertices.push_back(vertexAt(i));
            out.push_back(p);
        }
        return out;
    }
};

// Valid cells only, as blue points row by row (y, then x), at their panel points.
TEST_F(RasterDrawing, PointsAreTheValidCellsInBlueRowByRow)
{
    PanelRasterImage image(3, 2, Point2d(1, 1), "p.png");
    image.SetValidPoint(2, 0, Point2d(30, 10));
    image.SetValidPoint(0, 1, Point2d(10, 20));
    image.SetValidPoint(1, 1, Point2d(20, 20));
    const std::vector<Primitive> drawn = Feedback([&] { image.DrawPoints2d(); });
    ASSERT_EQ(drawn.size(), 3u);
    const Point2d expected[] = {Point2d(30, 10), Point2d(10, 20), Point2d(20, 20)};
    for (size_t k = 0; k < drawn.size(); ++k) {
        EXPECT_EQ(drawn[k].token, static_cast<GLenum>(GL_POINT_TOKEN));
        EXPECT_TRUE(testsupport::Near(drawn[k].vertices[0].at, expected[k], 1e-3)) << k;
        EXPECT_EQ(drawn[k].vertices[0].colour, (std::array<GLfloat, 4>{0, 0, 1, 1})) << k;
    }
    GLfloat size = 0;
    glGetFloatv(GL_POINT_SIZE, &size);
    EXPECT_EQ(size, 2.0f);
}

// The quads of four valid cells each, their corners at the cells' points with the
// cells' texture coordinates; an image without quads draws nothing.
TEST_F(RasterDrawing, QuadMeshTexturesEachQuadFromItsCells)
{
    // Two columns of quads over a 3 x 2 grid spaced 20 by 30; the texture fills half
    // the picture's width and all of its height.
    PanelRasterImage image(3, 2, Point2d(0.5, 1.0), "q.png");
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 2; ++y)
            image.SetValidPoint(x, y, Point2d(5 + 20 * x, 5 + 30 * y));
    image.BuildValidIndices();
    ASSERT_EQ(image.GetQuadIndices().size(), 8u);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    const std::vector<Primitive> drawn = Feedback([&] { image.DrawQuadMesh2d(); });
    // Each quad may come back whole or as two triangles: every corner a cell's point
    // with its texture coordinate, and the quads' area all that the grid covers.
    double area = 0.0;
    for (const Primitive& p : drawn) {
        ASSERT_EQ(p.token, static_cast<GLenum>(GL_POLYGON_TOKEN));
        for (const Vertex& v : p.vertices) {
            const double x = (v.at.x - 5) / 20;
            const double y = (v.at.y - 5) / 30;
            EXPECT_NEAR(x, std::round(x), 1e-4);
            EXPECT_NEAR(y, std::round(y), 1e-4);
            EXPECT_TRUE(testsupport::Near(v.texture, Point2d(std::round(x) / 2 * 0.5, 1.0 - std::round(y)), 1e-6))
                << v.at.x << ", " << v.at.y;
        }
        for (size_t k = 0; k < p.vertices.size(); ++k) {
            const Point2d& a = p.vertices[k].at;
            const Point2d& b = p.vertices[(k + 1) % p.vertices.size()].at;
            area += (a.x * b.y - b.x * a.y) / 2;
        }
    }
    EXPECT_NEAR(std::abs(area), 40.0 * 30.0, 0.5);

    PanelRasterImage sparse(3, 2, Point2d(1, 1), "s.png");
    sparse.SetValidPoint(0, 0, Point2d(5, 5));
    sparse.BuildValidIndices();
    EXPECT_TRUE(Feedback([&] { sparse.DrawQuadMesh2d(); }).empty());
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

} // namespace
