// Coloured 3D line segments, two vertices per segment, in the layout the render
// system uploads as is: filled vertex by vertex like immediate-mode drawing (Begin,
// Color, Vertex3) or in bulk from polylines, grids and Bezier curves. For the 3.3
// path's wide lines it also derives ribbon vertices (BuildExtData).
#pragma once

#include "geometry/Point3d.h"
#include "geometry/Point3f.h"
#include "geometry/Point3i.h"

#include <vector>

class BezierCurve;
class BezierCurveD;
class colourRef;

class LineList3D {
public:
    // Lines: every vertex is appended as given (the caller gives both ends of each
    // segment). LineStrip: each vertex after the second repeats the previous first,
    // so a polyline given point by point becomes segment pairs. Any other value acts
    // as Lines.
    enum Mode : int { Lines = 0, LineStrip = 1 };

#pragma pack(push, 1)
    struct Vertex {
        float x, y, z;
        // floor(c x 255 + 0.5) of r, g, b, a.
        unsigned char colour[4];
    };
    // One corner of a segment widened into a ribbon: the vertex program moves the
    // position across the screen direction towards the reference point by the side.
    struct VertexExt {
        float position[3];
        float reference[3];
        float side;
        unsigned char colour[4];
    };
#pragma pack(pop)

    LineList3D() = default;

    // Sets the mode and reserves room for count more vertices (2 x count - 2 in a
    // strip); a strip starts afresh. Nothing is ended.
    void Begin(Mode mode, int count);
    void Vertex3(Point3f p);
    void Vertex3(const Point3d& p);
    void Vertex3(const Point3i& p);
    void Vertex3(float x, float y, float z);
    // The colour of every vertex added from now on; marks the list as vertex-coloured.
    void Color(const colourRef& colour);
    void Color3f(float r, float g, float b);

    // The points as they stand, pairs of segment ends; the mode is ignored.
    void InsertList(const Point3f* points, int n);
    void InsertList(const Point3d* points, int n);
    void InsertList(const Point3i* points, int n);
    // The n - 1 segments of the polyline; the mode is ignored.
    void InsertStrip(const Point3f* points, int n);
    void InsertStrip(const Point3d* points, int n);
    void InsertStrip(const Point3i* points, int n);
    // Only the segments whose both ends are in use: a point not in use breaks the
    // strip on both sides.
    void InsertStrip(const Point3d* points, int n, const bool* use);
    // The curve sampled from 0 to 1 by step, trunc(1 / step + 1) samples; nothing for
    // a step that is not positive.
    void InsertStrip(BezierCurve& curve, double step);
    void InsertStrip(BezierCurveD& curve, double step);
    // nv rows of nu points, row after row: every row as a strip, then every column.
    void InsertGrid(const Point3f* points, int nu, int nv);
    void InsertGrid(const Point3d* points, int nu, int nv);
    void InsertGrid(const Point3i* points, int nu, int nv);

    // Appends six ribbon records per whole segment (an odd last vertex is ignored)
    // to those already there.
    void BuildExtData();

    const std::vector<Vertex>& GetData() const { return m_vertices; }
    const std::vector<VertexExt>& GetDataExt() const { return m_extended; }
    bool Empty() const { return m_vertices.empty(); }
    bool GetVertexColors() const { return m_vertexColours; }

private:
    void PushVertex(Point3f p);
    template <typename P>
    void InsertStripOf(const P* points, int n);
    template <typename P>
    void InsertGridOf(const P* points, int nu, int nv);

    std::vector<Vertex> m_vertices;
    Mode m_mode = Lines;
    int m_stripCount = 0;
    unsigned char m_colour[4] = {255, 255, 255, 255};
    bool m_vertexColours = false;
    std::vector<VertexExt> m_extended;
};

static_assert(sizeof(LineList3D::Vertex) == 16, "the line vertex buffer's stride");
static_assert(sizeof(LineList3D::VertexExt) == 32, "the ribbon vertex buffer's stride");
