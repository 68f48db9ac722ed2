// A triangle mesh built by shape builders (tubes of a spar section or of an oval
// along a line), drawn in OpenGL or pushed to a mesh writer.
#pragma once

#include "geometry/Point2d.h"
#include "geometry/Point3d.h"
#include "geometry/Point3i.h"
#include "platform/CString.h"

#include <array>
#include <vector>

// What a pushed shape stands for; the rig's spars use 1 (mast) and 4 (boom).
using OvalElement = int;

class CubicBezierPatch;
class Model3DBuilder;

class Model3D {
public:
    Model3D() = default;
    ~Model3D() = default;

    // A tube with the spar section library's section of that name along the segment,
    // respectively the polyline; nothing when the library has no such entry. The
    // section's length lies across the line in the vertical plane through it.
    void PushSectionPipe(Point3d a, Point3d b, const CString& sectionName, OvalElement element);
    void PushSectionPipe(Point3i* points, int count, const CString& sectionName, OvalElement element);
    // An oval tube along the points with the oval's (length, width) at each point.
    void PushOvalPipe(Point3i* points, Point2d* sizes, int count, OvalElement element);
    // ---- Hull scene geometry (Model3DSurface.cpp).
    // An oval tube with one section size throughout.
    void PushOvalPipe(Point3i* points, int count, Point2d size, OvalElement element);
    // The patch on the (1/a) x (1/b) parameter grid moved by offset, its triangles
    // turned the other way when flipNormals is set; with mirror also the grid mirrored
    // in y with the winding reversed, so that both sides face the same way.
    void PushSurface(CubicBezierPatch* patch, int a, int b, bool mirror, bool flipNormals, Point3i offset);

    // One flat quad a, b, c, d as the triangles (a, b, c) and (a, c, d), their winding
    // reversed when flip is set; four vertices of its own.
    void PushQuad(Point3d a, Point3d b, Point3d c, Point3d d, bool flip);

    // The triangles with their normals in the current material.
    void DrawGL() const;

    // Two unit axes square to the direction: t1 takes the section's length, t2 its
    // width. A strut (element 2) keeps its length fore and aft whatever its lie; other
    // elements keep theirs fore and aft on an upright line and upright on a level one.
    static void GetOvalTangents(Point3d direction, Point3d& t1, Point3d& t2, OvalElement element);

    const std::vector<Point3d>& Vertices() const { return m_vertices; }
    const std::vector<std::array<int, 3>>& Triangles() const { return m_triangles; }

private:
    // The batch builder appends its triangles and vertices directly.
    friend class Model3DBuilder;

    // Rings of the same point count, one per station, joined by triangles.
    void pushTube(const std::vector<Point3d>& stations, const std::vector<std::vector<Point2d>>& outlines,
                  OvalElement element);

    std::vector<Point3d> m_vertices;
    std::vector<std::array<int, 3>> m_triangles;
};
