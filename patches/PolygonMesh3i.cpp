// The grid builders, the OpenGL drawing and the exchange output of the patch mesh.
#include "patches/PolygonMesh3i.h"

#include "geometry/Point3d.h"
#include "geometry/curves/MeshWriter.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Each weighted term is rounded to whole model units before the sum, so a blend may
// be one unit off the exact line; stored meshes and exports depend on it.
Point3i Blend(const Point3i& p, const Point3i& q, double t)
{
    // Blending 1 with 1 at t = 0.5 rounds both halves up and gives 2.
    return p * (1.0 - t) + q * t;
}

// The fraction i / (n - 1), 0 when there is a single step.
double Fraction(int i, int n)
{
    // With n = 5 the steps are 0, 0.25, 0.5, 0.75 and 1; the test avoids a division by zero at n =
    // 1.
    return n > 1 ? static_cast<double>(i) / (n - 1) : 0.0;
}

} // namespace

PolygonMesh3i::PolygonMesh3i(Point3i* vertices, bool* vertexVisible, int numVertices, Point3i* triangles,
                             bool* triangleVisible, int numTriangles)
    : vertices(vertices), vertexVisible(vertexVisible), numVertices(numVertices), triangles(triangles),
      triangleVisible(triangleVisible), numTriangles(numTriangles)
{
}

// A negative count is taken as 0 for the flag arrays, so that neither the allocation nor the
// filling fails on it.
PolygonMesh3i::PolygonMesh3i(Point3i* vertices, int numVertices, Point3i* triangles, int numTriangles)
    : vertices(vertices), vertexVisible(new bool[std::max(numVertices, 0)]), numVertices(numVertices),
      triangles(triangles), triangleVisible(new bool[std::max(numTriangles, 0)]), numTriangles(numTriangles)
{
    // new bool[] leaves the flags unset, so they must be filled before anything is drawn.
    std::fill_n(vertexVisible, std::max(numVertices, 0), true);
    std::fill_n(triangleVisible, std::max(numTriangles, 0), true);
}

PolygonMesh3i::~PolygonMesh3i()
{
    // The arrays must come from new[] and belong to this mesh alone; null is allowed.
    delete[] vertices;
    delete[] vertexVisible;
    delete[] triangles;
    delete[] triangleVisible;
}

// Both cols and rows must be at least 1, because the last row and column are indexed directly.
Point3i* PolygonMesh3i::GetVertsGridFromPerimeter(Point3i* top, Point3i* bottom, Point3i* left, Point3i* right,
                                                   int cols, int rows)
{
    std::unique_ptr<Point3i[]> madeLeft;
    std::unique_ptr<Point3i[]> madeRight;
    if (!left) {
        // A made side runs from bottom to top, as row 0 of the grid is the bottom row.
        madeLeft = std::make_unique<Point3i[]>(rows);
        for (int i = 0; i < rows; ++i)
            madeLeft[i] = Blend(bottom[0], top[0], Fraction(i, rows));
        left = madeLeft.get();
    }
    if (!right) {
        madeRight = std::make_unique<Point3i[]>(rows);
        for (int i = 0; i < rows; ++i)
            madeRight[i] = Blend(bottom[cols - 1], top[cols - 1], Fraction(i, rows));
        right = madeRight.get();
    }

    Point3i* grid = new Point3i[static_cast<size_t>(cols) * rows];
    std::copy_n(bottom, cols, grid);
    std::copy_n(top, cols, grid + static_cast<size_t>(rows - 1) * cols);
    for (int i = 0; i < rows; ++i) {
        Point3i* row = grid + static_cast<size_t>(i) * cols;
        // The sides are written after the bottom and top rows, so where they disagree at a corner
        // the side's point stays.
        row[0] = left[i];
        row[cols - 1] = right[i];
        // The first and last rows keep their copied inner points; a blend would flatten a curved
        // top or bottom.
        if (i == 0 || i == rows - 1)
            continue;
        // With 5 columns, columns 1 to 3 are blended at 0.25, 0.5 and 0.75.
        for (int c = 1; c < cols - 1; ++c)
            row[c] = Blend(left[i], right[i], Fraction(c, cols));
    }
    return grid;
}

Point3i* PolygonMesh3i::GetVertsGridFromPerimeter(Point3i* top, Point3i bottomStart, Point3i bottomEnd,
                                                   Point3i* left, Point3i* right, int cols, int rows)
{
    auto bottom = std::make_unique<Point3i[]>(cols);
    for (int i = 0; i < cols; ++i)
        bottom[i] = Blend(bottomStart, bottomEnd, Fraction(i, cols));
    // The temporary row may go on return, since the grid holds copies.
    return GetVertsGridFromPerimeter(top, bottom.get(), left, right, cols, rows);
}

Point3i* PolygonMesh3i::GetTriIndicesForGrid(int cols, int rows, int& count)
{
    // Four columns and three rows have 6 cells and give (8 - 2) * 2 = 12 triangles.
    count = (cols < 2 || rows < 2) ? 0 : (2 * cols - 2) * (rows - 1);
    Point3i* tris = new Point3i[count];
    int k = 0;
    for (int r = 0; r < rows - 1 && count > 0; ++r) {
        for (int c = 1; c < cols; ++c) {
            // v is the cell's lower right corner. With 4 columns the first cell has v = 1 and
            // gives (0, 1, 4) and (4, 1, 5). Both turn the same way, so their normals agree across
            // the cell.
            const int v = r * cols + c;
            tris[k++] = Point3i(v - 1, v, v + cols - 1);
            tris[k++] = Point3i(v + cols - 1, v, v + cols);
        }
    }
    return tris;
}

void PolygonMesh3i::DrawGL(unsigned char* rgba)
{
    // The visibility flags are not tested here, so they must exist whenever the other two arrays
    // do.
    if (!vertices || !triangles)
        return;
    auto normals = std::make_unique<Point3d[]>(std::max(numTriangles, 0));
    for (int t = 0; t < numTriangles; ++t) {
        const Point3d a = vertices[triangles[t].x];
        const Point3d b = vertices[triangles[t].y];
        const Point3d c = vertices[triangles[t].z];
        // The order of the corners decides which way the normal points.
        Point3d n = (b - a).cross_prod(c - a);
        const double length = n.norm();
        // A degenerate triangle has no direction; it keeps the zero normal rather than NaN.
        if (length > 0.0)
            n = Point3d(n.x / length, n.y / length, n.z / length);
        // Hidden triangles get a normal as well, so that one index serves both loops.
        normals[t] = n;
    }

    const GLfloat shininess = 20.0f;
    const GLfloat specular[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    const GLfloat emission[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, shininess);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, emission);
    glColor4ub(rgba[0], rgba[1], rgba[2], rgba[3]);

    glBegin(GL_TRIANGLES);
    for (int t = 0; t < numTriangles; ++t) {
        if (!triangleVisible[t])
            continue;
        // One normal set before three vertices holds for the whole triangle, which gives the flat
        // shading.
        glNormal3d(normals[t].x, normals[t].y, normals[t].z);
        for (int corner : {triangles[t].x, triangles[t].y, triangles[t].z}) {
            const Point3i& p = vertices[corner];
            glVertex3d(p.x, p.y, p.z);
        }
    }
    glEnd();
}

void PolygonMesh3i::DrawMesh(MeshWriter& writer)
{
    if (!vertices || !triangles)
        return;
    for (int t = 0; t < numTriangles; ++t) {
        if (!triangleVisible[t])
            continue;
        const Point3d a = vertices[triangles[t].x];
        const Point3d b = vertices[triangles[t].y];
        const Point3d c = vertices[triangles[t].z];
        writer.WriteFace(a, b, c, c);
    }
}
