// The triangle mesh of the 3D layer: every solid thing a view shows (spars, hull,
// sail surface, patches, arrows, spheres) is built as a Model3D, uploaded as a vertex
// and an index buffer, drawn in immediate mode or handed to the mesh writers.
// Front faces wind counter-clockwise; integer design points become float positions
// without scaling; builders only append and never merge with earlier vertices.
#pragma once

#include "geometry/Point2d.h"
#include "geometry/Point2f.h"
#include "geometry/Point3d.h"
#include "geometry/Point3f.h"
#include "geometry/Point3i.h"
#include "platform/CString.h"

#include <cstdint>
#include <vector>

// The section kind of a tube: 2 (spreader, diamond) builds its axes on the vertical,
// the others on the transverse axis; 4 (crane, boom) mirrors spar sections fore and
// aft; above 5 keeps the caller's axes.
using OvalElement = int;

class CubicBezierPatch;
class LineList3D;

#pragma pack(push, 1)
// Also the vertex-buffer layout: position at 0, normal at 12, texture at 24.
struct ModelVertex {
    Point3f position;
    Point3f normal;
    Point2f texture;
};
// Three vertex indices in winding order.
struct ModelFace {
    std::uint32_t a;
    std::uint32_t b;
    std::uint32_t c;
};
// A range of faces drawn as its own entity.
struct ModelSubMesh {
    std::int32_t firstFace;
    std::int32_t faceCount;
};
#pragma pack(pop)

static_assert(sizeof(ModelVertex) == 32, "the mesh vertex buffer's stride");
static_assert(sizeof(ModelFace) == 12, "three 32-bit indices a triangle");
static_assert(sizeof(ModelSubMesh) == 8, "first face and count");

class Model3D {
public:
    Model3D() = default;

    std::vector<ModelVertex>& Vertices() { return m_vertices; }
    const std::vector<ModelVertex>& Vertices() const { return m_vertices; }
    std::vector<ModelFace>& Faces() { return m_faces; }
    const std::vector<ModelFace>& Faces() const { return m_faces; }
    std::vector<ModelSubMesh>& SubMeshes() { return m_subMeshes; }
    const std::vector<ModelSubMesh>& SubMeshes() const { return m_subMeshes; }

    // Room for that many more vertices and faces.
    void Reserve(int extraVertices, int extraFaces);
    // Empties vertices and faces; the sub-meshes stay.
    void Clear();
    // No vertex or no face.
    bool Empty() const;
    // Vertices and faces present, every index below the vertex count and every
    // sub-mesh within the faces.
    bool CheckValid() const;

    // ---- Low-level appends (Model3D.cpp).
    void AddVertex(Point3f position, Point3f normal, Point2f texture);
    // The two faces of the quad of the next four vertices the caller adds.
    void PushQuadFace();
    // Smooth: one vertex per node with averaged normals; flat: three vertices of
    // their own per triangle with its unit normal.
    void PushTris(const Point3i* nodes, int nodeCount, const Point3i* triangles, int triangleCount, bool smooth);
    // Triangles first .. end - 1 with one vertex per node used, in order of first use;
    // two-sided adds the reversed copy with negated normals. The normals array is
    // negated during the call and given back unchanged.
    void PushTrisSubMesh(const Point3i* nodes, Point3f* normals, int nodeCount, const Point3i* triangles,
                         int triangleCount, int first, int end, bool twoSided);
    void PushTrisSubMesh(const Point3i* nodes, Point3f* normals, const Point2f* texture, int nodeCount,
                         const Point3i* triangles, int triangleCount, int first, int end, bool twoSided);
    // One flat quad a, b, c, d with the normal of (a, b, c); flip reverses it.
    void PushQuad(Point3d a, Point3d b, Point3d c, Point3d d, bool flip);
    // Closes a sub-mesh over the faces since the last; -1 (and none) when there are none.
    int PushSubMesh();

    // ---- Normals, transforms and measures (Model3DNormals.cpp).
    // Area-weighted face normals summed at the vertices; (0, 1, 0) where they cancel.
    void RecalculateNormals();
    void NormalizeNormals();
    void OffsetAlongNormals(double distance);
    // Each vertex along its normal by offset + amplitude x simplex noise of (x, z) / scale.
    void OffsetAlongNormalsAndAddNoise(double offset, double amplitude, double scale);
    // A new array (delete[]) of nodeCount unit node normals; (0, 0, 0) where they cancel.
    static Point3f* GetAveragedNormalsForTriMesh(const Point3i* nodes, int nodeCount, const Point3i* triangles,
                                                 int triangleCount);
    void Translate(Point3f offset);
    // Left untouched without vertices.
    void GetBounds(Point3f& min, Point3f& max) const;
    Point3f GetCentreOfGeometry() const;
    Point3f GetNormalAverage() const;
    // The incentre of face faceCount / 2; (0, 0, 0) without faces.
    Point3f GetMiddleFaceInCentre() const;
    // A reversed copy with negated normals of the whole model, or of the vertices and
    // faces from the given ones on (nothing when either is past the end).
    void AddBackFacingSurface();
    void AddBackFacingSurface(int firstVertex, int firstFace);
    void FlipBackFacingSurface();
    // One triangle batch with the vertex normals.
    void DrawGL() const;
    // Normal whiskers of the given length in the list's current colour.
    void GetNormals(LineList3D* lines, float length) const;
    // Two-dimensional simplex noise, about -1 .. 1.
    static float SimplexNoise2D(float x, float y);

    // ---- Strips, grids and surfaces (Model3DSurface.cpp).
    // The points of b first, then of a; normals left for RecalculateNormals.
    void PushStrip(const Point3d* a, const Point3d* b, int n);
    void PushStrip(const Point3i* a, const Point3i* b, int n);
    // u along the centre line in units of textureLength, v 0 on b and 1 on a.
    void PushTexturedStrip(const Point3d* a, const Point3d* b, int n, float textureLength);
    // With its own smooth normals; thickness has no effect.
    void PushTriangleStrip(const Point3i* a, const Point3i* b, int n, float thickness, bool twoSided);
    // The mesh moved by offset along its node normals; hidden triangles get no face
    // but count for the normals. Two-sided adds the other side at -offset.
    void PushTriangleLayer(const Point3i* nodes, int nodeCount, const Point3i* triangles, int triangleCount,
                           const bool* triangleFlags, float offset, bool twoSided);
    // nu x nv points, the first index fastest, then the grid faces.
    void PushSurfaceGrid(const Point3i* grid, const Point3d* normals, int nu, int nv);
    void PushSurfaceGrid(const Point3i* grid, const Point2d* texture, int nu, int nv);
    void PushSurfaceGrid(const Point3d* grid, const Point3d* normals, int nu, int nv);
    void PushSurfaceGrid(const Point3d* grid, int nu, int nv);
    void PushSurfaceGrid(const Point3d* grid, const Point2d* texture, int nu, int nv);
    // A point whose x as a float is 2^31 is a hole; a cell missing only its far
    // corner keeps one triangle.
    void PushSurfaceGridAndCheckValid(const Point3i* grid, const Point2d* texture, int nu, int nv);
    // Subdivided planes z = 0 and y = 0 from the origin; a single row or column
    // lies at fraction 0.
    void PushPlaneXY(float width, float depth, int nu, int nv, float textureU, float textureV);
    void PushPlaneXZ(float width, float depth, int nu, int nv, float textureU, float textureV);
    // The patch on the (1/nu) x (1/nv) grid, v fastest, moved by offset; flipNormals
    // negates the normals (not the winding); mirrorY adds the copy mirrored in y
    // with its winding reversed.
    void PushSurface(CubicBezierPatch* patch, int nu, int nv, bool mirrorY, bool flipNormals, Point3i offset);
    void PushSurface(CubicBezierPatch* patch, int nu, int nv);

    // ---- Tubes and solids (Model3DSolids.cpp). Paths of fewer than two points,
    // ---- spheres under two rings or segments and an arrow of no length add nothing.
    // A rectangular tube with flat caps; recalculates the normals of the whole model.
    void PushRectangularPipe(const Point3i* path, const Point3d* upDirections, const Point2d* sizes, int n);
    // A hollow tube of the spar section library's section of that name with end
    // caps; nothing for a name the library does not hold.
    void PushSectionPipe(const Point3d* path, int n, const CString& sectionName, OvalElement element);
    void PushSectionPipe(const Point3i* path, int n, const CString& sectionName, OvalElement element);
    void PushSectionPipe(Point3d a, Point3d b, const CString& sectionName, OvalElement element);
    // The outer shell of a spar section of the given size from a to b, each end's
    // outline optionally turned by a rotation vector (axis, angle in radians).
    void PushSectionPipeRod(Point3d a, Point3d b, double length, double width, double foreFraction,
                            OvalElement element);
    void PushSectionPipeRod(Point3d a, Point3d b, double length, double width, double foreFraction,
                            OvalElement element, Point3d rotationA, Point3d rotationB);
    // Oval tubes with fan caps; the size is (first axis, second axis).
    void PushOvalPipe(const Point3d* path, const Point2d* sizes, int n, OvalElement element);
    void PushOvalPipe(const Point3i* path, const Point2d* sizes, int n, OvalElement element);
    void PushOvalPipe(const Point3i* path, int n, Point2d size, OvalElement element);
    void PushOvalPipe(const Point3d* path, int n, Point2d size, OvalElement element);
    void PushOvalPipe(Point3i a, Point3i b, Point2d size, OvalElement element);
    void PushOvalPipe(Point3d a, Point3d b, Point2d size, OvalElement element);
    // The first axis along the up direction, the second across it and the path.
    void PushOvalPipe(const Point3i* path, const Point3d* upDirections, const Point2d* sizes, int n);
    // The two unit axes of a section plane across the direction.
    static void GetOvalTangents(Point3d direction, Point3d& first, Point3d& second, OvalElement element);
    // A fan over count vertices from firstVertex about the centre, facing away from
    // the neighbour; the second form over the last lastCount vertices.
    void CapEnd(int firstVertex, int count, Point3f centre, Point3f neighbour, bool flip);
    void CapEnd(int lastCount, Point3f centre, Point3f neighbour, bool flip);
    // A round tube along a fibre path; with flags only between points both flagged.
    void PushFiberPath(const Point3d* path, int n, double diameter, const bool* segmentFlags);
    // A shaft of the size's diameter and a head of min(L / 2, 3 x size).
    void PushArrow(Point3d from, Point3d to, double size);
    void PushCubiod(Point3d centre, double dx, double dy, double dz);
    void PushSphere(float radius, int rings, int segments, float textureScale);
    void PushSphere(Point3f centre, float radius, int rings, int segments, float textureScale);

private:
    int PushVertex(int node, const Point3i* nodes, const Point3f* normals, int* map);
    int PushVertex(int node, const Point3i* nodes, const Point3f* normals, const Point2f* texture, int* map);
    void PushTrisSubMeshRange(const Point3i* nodes, Point3f* normals, const Point2f* texture, int nodeCount,
                              const Point3i* triangles, int first, int end, bool twoSided);
    void PushSurfaceGridFaces(int nu, int nv, int base);
    void PushStripFaces(int n, int base);
    // Side faces between n rings of m vertices from base.
    void PushTubeSideFaces(int n, int m, int base, const bool* segmentFlags);
    void PushOvalRings(const std::vector<Point3d>& path, const std::vector<Point2d>& sizes, OvalElement element);
    int VertexCount() const { return static_cast<int>(m_vertices.size()); }
    // A triangle whose three node indices lie in 0 .. nodeCount - 1; others (from a
    // damaged import) are left out rather than read past the node array.
    static bool TriangleInRange(const Point3i& t, int nodeCount)
    {
        return t.x >= 0 && t.y >= 0 && t.z >= 0 && t.x < nodeCount && t.y < nodeCount && t.z < nodeCount;
    }

    std::vector<ModelVertex> m_vertices;
    std::vector<ModelFace> m_faces;
    std::vector<ModelSubMesh> m_subMeshes;
};
