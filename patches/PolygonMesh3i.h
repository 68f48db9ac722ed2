// The triangle mesh in which a patch piece lies on the 3D sail: gores, stack and head
// pieces and detail patches build one to be shown in OpenGL and written to 3D exchange
// files, and the usual regular grid of a four-sided piece is built here.
#pragma once

#include "geometry/Point3i.h"

class MeshWriter;

class PolygonMesh3i {
public:
    // Vertex positions in model units; owned.
    Point3i* vertices = nullptr;
    // One flag per vertex, kept with the mesh; the drawing operations do not read it.
    bool* vertexVisible = nullptr;
    int numVertices = 0;
    // x, y and z of each entry are indices into vertices; owned.
    Point3i* triangles = nullptr;
    // A triangle whose flag is false is neither drawn nor written.
    bool* triangleVisible = nullptr;
    int numTriangles = 0;

    PolygonMesh3i() = default;
    // Takes ownership of all four arrays as given (new[] allocated).
    PolygonMesh3i(Point3i* vertices, bool* vertexVisible, int numVertices, Point3i* triangles, bool* triangleVisible,
                  int numTriangles);
    // Takes ownership of both arrays; every vertex and triangle is visible.
    PolygonMesh3i(Point3i* vertices, int numVertices, Point3i* triangles, int numTriangles);
    ~PolygonMesh3i();
    PolygonMesh3i(const PolygonMesh3i&) = delete;
    PolygonMesh3i& operator=(const PolygonMesh3i&) = delete;

    // A new array of cols * rows grid points, row after row from the bottom, owned by
    // the caller. top and bottom hold cols points, left and right rows points; a null
    // side is made straight between the ends of bottom and top. Inner rows are blended
    // across between the two sides only; every blend term is rounded half up to whole
    // model units before the terms are added.
    static Point3i* GetVertsGridFromPerimeter(Point3i* top, Point3i* bottom, Point3i* left, Point3i* right, int cols,
                                              int rows);
    // As above with a straight bottom row from bottomStart to bottomEnd.
    static Point3i* GetVertsGridFromPerimeter(Point3i* top, Point3i bottomStart, Point3i bottomEnd, Point3i* left,
                                              Point3i* right, int cols, int rows);
    // A new array of the grid's triangles, owned by the caller, two to a cell, each cell
    // split from its lower right to its upper left corner; count receives their number
    // (0 when cols or rows is below 2).
    static Point3i* GetTriIndicesForGrid(int cols, int rows, int& count);

    // Draws the visible triangles as flat-shaded triangles of the rgba colour in the
    // current OpenGL context.
    void DrawGL(unsigned char* rgba);
    // Writes each visible triangle as a four-corner face whose last corner repeats the
    // third.
    void DrawMesh(MeshWriter& writer);
};
