// The patch mesh: its grid of a four-sided piece with the rounding of each blend term,
// its triangle list, and what it draws in OpenGL and writes to an exporter, hidden
// triangles left out of both.
#include "patches/PolygonMesh3i.h"

#include "geometry/Point3d.h"
#include "geometry/curves/MeshWriter.h"
#include "support/GlFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

namespace {

struct PolyMeshFaceRecorder : MeshWriter {
    std::vector<std::array<Point3d, 4>> faces;
    void WritePolyLine(Point3i*, int) override {}
    void WriteFace(Point3d a, Point3d b, Point3d c, Point3d d) override { faces.push_back({a, b, c, d}); }
};

// A flat mesh of cols x rows points in the plane y = 0 spanning x and z from -half to
// +half, all flags true.
std::unique_ptr<PolygonMesh3i> PolyMeshFlatGrid(int cols, int rows, int half)
{
    Point3i bottom[2] = {Point3i(-half, 0, -half), Point3i(half, 0, -half)};
    std::vector<Point3i> top(cols);
    for (int c = 0; c < cols; ++c)
        top[c] = Point3i(-half + 2 * half * c / (cols - 1), 0, half);
    Point3i* verts = PolygonMesh3i::GetVertsGridFromPerimeter(top.data(), bottom[0], bottom[1], nullptr, nullptr,
                                                              cols, rows);
    int count = 0;
    Point3i* tris = PolygonMesh3i::GetTriIndicesForGrid(cols, rows, count);
    return std::make_unique<PolygonMesh3i>(verts, cols * rows, tris, count);
}

void ExpectPolyMeshPoint(const Point3i& got, const Point3i& want)
{
    EXPECT_EQ(got.x, want.x);
    EXPECT_EQ(got.y, want.y);
    EXPECT_EQ(got.z, want.z);
}

} // namespace

TEST(PolygonMesh3iTest, GridTrianglesSplitEachCellFromLowerRightToUpperLeft)
{
    int count = -1;
    std::unique_ptr<Point3i[]> tris(PolygonMesh3i::GetTriIndicesForGrid(3, 2, count));
    ASSERT_EQ(count, 4);
    const Point3i want[4] = {Point3i(0, 1, 3), Point3i(3, 1, 4), Point3i(1, 2, 4), Point3i(4, 2, 5)};
    for (int i = 0; i < 4; ++i)
        ExpectPolyMeshPoint(tris[i], want[i]);

    struct Case {
        int cols, rows, count;
    };
    for (const Case& c : {Case{8, 5, 56}, Case{1, 5, 0}, Case{8, 1, 0}, Case{2, 2, 2}}) {
        std::unique_ptr<Point3i[]> t(PolygonMesh3i::GetTriIndicesForGrid(c.cols, c.rows, count));
        EXPECT_EQ(count, c.count) << c.cols << " x " << c.rows;
    }
}

TEST(PolygonMesh3iTest, StraightSidesGiveTheBilinearGridRoundedToWholeUnits)
{
    // Corners (0,0,0), (300,0,0), (0,0,200), (300,30,200): a twisted quad, 4 x 3 points.
    Point3i top[4] = {Point3i(0, 0, 200), Point3i(100, 10, 200), Point3i(200, 20, 200), Point3i(300, 30, 200)};
    std::unique_ptr<Point3i[]> grid(
        PolygonMesh3i::GetVertsGridFromPerimeter(top, Point3i(0, 0, 0), Point3i(300, 0, 0), nullptr, nullptr, 4, 3));
    ExpectPolyMeshPoint(grid[0], Point3i(0, 0, 0));
    ExpectPolyMeshPoint(grid[3], Point3i(300, 0, 0));
    ExpectPolyMeshPoint(grid[4], Point3i(0, 0, 100));
    ExpectPolyMeshPoint(grid[7], Point3i(300, 15, 100));
    // Row 1, column 1: a third of the way from (0,0,100) to (300,15,100).
    ExpectPolyMeshPoint(grid[5], Point3i(100, 5, 100));
    ExpectPolyMeshPoint(grid[10], Point3i(200, 20, 200));
}

TEST(PolygonMesh3iTest, EachBlendTermIsRoundedBeforeTheSum)
{
    // Both sides at z = 1: the exact middle is 1, but 1 * 0.5 rounds up to 1 twice.
    Point3i bottom[3] = {Point3i(0, 0, 0), Point3i(5, 0, 0), Point3i(10, 0, 0)};
    Point3i top[3] = {Point3i(0, 0, 2), Point3i(5, 0, 2), Point3i(10, 0, 2)};
    Point3i left[3] = {Point3i(0, 0, 0), Point3i(1, 0, 1), Point3i(0, 0, 2)};
    Point3i right[3] = {Point3i(10, 0, 0), Point3i(1, 0, 1), Point3i(10, 0, 2)};
    std::unique_ptr<Point3i[]> grid(PolygonMesh3i::GetVertsGridFromPerimeter(top, bottom, left, right, 3, 3));
    ExpectPolyMeshPoint(grid[4], Point3i(2, 0, 2));
}

TEST(PolygonMesh3iTest, InnerRowsFollowTheSidesOnlyAndGivenSidesWinAtTheCorners)
{
    // A bulging top shapes the last row only; the sides' ends replace the corners of
    // top and bottom.
    Point3i bottom[3] = {Point3i(0, 0, 0), Point3i(50, 0, 0), Point3i(100, 0, 0)};
    Point3i top[3] = {Point3i(0, 0, 100), Point3i(50, 900, 100), Point3i(100, 0, 100)};
    Point3i left[3] = {Point3i(-7, 0, 0), Point3i(0, 0, 50), Point3i(-7, 0, 100)};
    Point3i right[3] = {Point3i(107, 0, 0), Point3i(100, 0, 50), Point3i(107, 0, 100)};
    std::unique_ptr<Point3i[]> grid(PolygonMesh3i::GetVertsGridFromPerimeter(top, bottom, left, right, 3, 3));
    ExpectPolyMeshPoint(grid[0], Point3i(-7, 0, 0));
    ExpectPolyMeshPoint(grid[2], Point3i(107, 0, 0));
    ExpectPolyMeshPoint(grid[4], Point3i(50, 0, 50));
    ExpectPolyMeshPoint(grid[6], Point3i(-7, 0, 100));
    ExpectPolyMeshPoint(grid[7], Point3i(50, 900, 100));
}

TEST(PolygonMesh3iTest, DrawMeshWritesVisibleTrianglesAsFacesRepeatingTheThirdCorner)
{
    auto mesh = PolyMeshFlatGrid(3, 2, 100);
    mesh->triangleVisible[1] = false;
    mesh->vertexVisible[0] = false; // vertex flags change nothing
    PolyMeshFaceRecorder writer;
    mesh->DrawMesh(writer);
    ASSERT_EQ(writer.faces.size(), 3u);
    const auto& f = writer.faces[0];
    EXPECT_EQ(f[0].x, -100.0);
    EXPECT_EQ(f[0].z, -100.0);
    EXPECT_EQ(f[1].x, 0.0);
    EXPECT_EQ(f[2].x, -100.0);
    EXPECT_EQ(f[2].z, 100.0);
    EXPECT_EQ(f[3].x, f[2].x);
    EXPECT_EQ(f[3].z, f[2].z);
    // The hidden (3, 1, 4) is skipped: the next face starts at vertex 1.
    EXPECT_EQ(writer.faces[1][0].x, 0.0);
    EXPECT_EQ(writer.faces[1][0].z, -100.0);

    PolygonMesh3i empty;
    empty.DrawMesh(writer);
    EXPECT_EQ(writer.faces.size(), 3u);
}

class PolygonMesh3iGlTest : public GlTest {
protected:
    // The triangles drawn, as counts of polygons captured in feedback mode.
    int DrawnPolygons(PolygonMesh3i& mesh, unsigned char* rgba)
    {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-1000, 1000, -1000, 1000, -1000, 1000);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        std::vector<GLfloat> buffer(1 << 16, 0.0f);
        glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D, buffer.data());
        glRenderMode(GL_FEEDBACK);
        mesh.DrawGL(rgba);
        const GLint count = glRenderMode(GL_RENDER);
        int polygons = 0;
        for (GLint i = 0; i < count;) {
            EXPECT_EQ(buffer[i], GL_POLYGON_TOKEN);
            const int n = static_cast<int>(buffer[i + 1]);
            EXPECT_EQ(n, 3);
            i += 2 + 3 * n;
            ++polygons;
        }
        return polygons;
    }
};

TEST_F(PolygonMesh3iGlTest, DrawsVisibleTrianglesWithTheMaterialAndColour)
{
    auto mesh = PolyMeshFlatGrid(4, 3, 500);
    unsigned char rgba[4] = {255, 0, 0, 255};
    EXPECT_EQ(DrawnPolygons(*mesh, rgba), 12);
    mesh->triangleVisible[0] = false;
    mesh->triangleVisible[11] = false;
    for (int v = 0; v < mesh->numVertices; ++v)
        mesh->vertexVisible[v] = false;
    EXPECT_EQ(DrawnPolygons(*mesh, rgba), 10);

    GLfloat shininess = 0.0f;
    GLfloat specular[4] = {};
    GLfloat emission[4] = {};
    GLfloat colour[4] = {};
    glGetMaterialfv(GL_BACK, GL_SHININESS, &shininess);
    glGetMaterialfv(GL_FRONT, GL_SPECULAR, specular);
    glGetMaterialfv(GL_BACK, GL_EMISSION, emission);
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_EQ(shininess, 20.0f);
    EXPECT_EQ(specular[0], 0.5f);
    EXPECT_EQ(specular[3], 1.0f);
    EXPECT_EQ(emission[0], 0.0f);
    EXPECT_EQ(emission[3], 1.0f);
    EXPECT_EQ(colour[0], 1.0f);
    EXPECT_EQ(colour[1], 0.0f);
}

TEST_F(PolygonMesh3iGlTest, HiddenCellLeavesItsPixelsClear)
{
    // Two cells side by side filling the view in x and z; the left cell is hidden.
    auto mesh = PolyMeshFlatGrid(3, 2, 1000);
    mesh->triangleVisible[0] = false;
    mesh->triangleVisible[1] = false;
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-1000, 1000, -1000, 1000, -1000, 1000);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotated(-90.0, 1.0, 0.0, 0.0); // model z up the screen
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    unsigned char rgba[4] = {0, 255, 0, 255};
    mesh->DrawGL(rgba);
    glFinish();
    const platform::RgbaImage image = ReadPixels();
    const std::uint8_t* left = image.At(Width() / 4, Height() / 2);
    const std::uint8_t* right = image.At(3 * Width() / 4, Height() / 2);
    EXPECT_EQ(left[1], 0);
    EXPECT_EQ(right[1], 255);
    EXPECT_EQ(right[0], 0);
}
