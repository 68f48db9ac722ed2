// The abstract 3D geometry writer through which every model object writes itself to a
// 3D exchange file (DXF, STEP, STL and the print renderer derive from it). The base
// keeps the output file's name, the placement every derived writer applies to the
// points it writes, and the vertex and face lists of the polyface mesh being pushed;
// opening and writing the file is the derived writer's.
// It lives with the geometry, not with the exchange writers that derive from it,
// because the curves and the sail surface write themselves through it.
#pragma once

#include "geometry/MyMatrix.h"
#include "geometry/Point2i.h"
#include "geometry/Point3d.h"
#include "geometry/Point3i.h"
#include "platform/CString.h"

#include <array>
#include <vector>

class Model3D;

class MeshWriter {
public:
    // The output form the spars choose their entities by; the base writers are Faces.
    enum PolyFaceMode : int { Faces = 0, Lines = 1, Surfaces = 2 };
    // Four zero-based vertex indices of a quadrilateral (the writers that keep quads).
    using QuadFace = std::array<int, 4>;

    MeshWriter() = default;
    explicit MeshWriter(const CString& fileName) : m_fileName(fileName) {}
    MeshWriter(const MeshWriter&) = default;
    MeshWriter& operator=(const MeshWriter&) = default;
    // Derived writers own files and lists, and a host may delete one through the base.
    virtual ~MeshWriter() = default;

    // ---- The document. A product writer opens its file and writes the head here and
    // finishes and closes it at the end; a file that cannot be created is reported by
    // the writer, which then writes nothing. The status is not examined by callers.
    virtual int StartDocument() { return 0; }
    virtual int EndDocument() { return 0; }
    // A named group of entities on a layer; no writer reads the two points.
    virtual void StartBlock(CString /*name*/, CString /*layer*/, Point3d /*base*/, Point3d /*insert*/) {}
    virtual void EndBlock(CString /*name*/) {}

    // ---- Entities, in model units; the writer places them.
    // One planar face with its corners in ladder order: a and b along one edge, c and d
    // along the opposite edge in the same direction, so its cycle is a, b, d, c. A
    // triangle comes with d equal to c.
    virtual void WriteFace(Point3d /*a*/, Point3d /*b*/, Point3d /*c*/, Point3d /*d*/) {}
    // One open 3D polyline through the n points; the caller keeps the array. A writer
    // whose output is not open writes nothing.
    virtual void WritePolyLine(Point3i* points, int n) = 0;
    // The same for double points. A writer without a double form of its own writes
    // them rounded to whole model units through the integer form.
    virtual void WritePolyLine(Point3d* points, int n);
    // The named forms drop the name.
    virtual void WritePolyLine(CString name, Point3i* points, int n);
    virtual void WritePolyLine(CString name, Point3d* points, int n);
    virtual void WriteLine(Point3d /*a*/, Point3d /*b*/) {}
    virtual void WriteLine(CString name, Point3d a, Point3d b);
    // The points as point entities of the current block.
    virtual void WritePoints(std::vector<Point3i> /*points*/) {}
    // A model point in file coordinates: the placement, then the writer's unit. Every
    // push stores what this gives. The base form leaves the point as it is.
    virtual Point3d AppToFile(Point3d p) { return p; }
    // Starts a polyface mesh: empties the vertex and face lists that the pushes fill.
    virtual void StartPolyFaceMesh();
    // Writes the mesh from the two lists; the named form drops the name.
    virtual void EndPolyFaceMesh(CString name);
    virtual void EndPolyFaceMesh() {}
    // One bicubic patch: callers pass nu = nv = 4 and the 16 control points row by row.
    virtual void WriteBezierSurface(int /*nu*/, int /*nv*/, Point3d* /*control*/) {}
    // An oval pipe as four sides of 3 x segments + 1 cubic Bezier control points each,
    // side after side, consecutive segments sharing their end points; the section's
    // height and width axes come with the first form.
    virtual void WriteOvalPipe(CString /*name*/, Point3d* /*control*/, int /*segments*/, Point3d /*heightAxis*/,
                               Point3d /*widthAxis*/)
    {
    }
    virtual void WriteOvalPipe(CString /*name*/, Point3d* /*control*/, int /*segments*/) {}
    // A text at a position; rotation's first component turns it (radians); height in
    // model units. Returns 0.
    virtual int WriteString(const char* /*layer*/, const char* /*text*/, Point3d /*position*/,
                            Point3d /*rotation*/, double /*height*/)
    {
        return 0;
    }

    // ---- Placement: set unchecked, applied by do_rot_trans.
    void SetOffset(Point3d offset) { m_offset = offset; }
    Point3d GetOffset() const { return m_offset; }
    // Angles in radians about x, y and z, applied in that order.
    void SetAxisRotation(Point3d angles) { m_axisRotation = angles; }
    void SetGlobalOffset(Point3d offset) { m_globalOffset = offset; }
    // A turn by angle radians about the axis through a and b; a equal to b turns nothing.
    void SetRotation(Point3d a, Point3d b, double angle)
    {
        m_rotationA = a;
        m_rotationB = b;
        m_rotationAngle = angle;
    }
    double GetRotationAngle() const { return m_rotationAngle; }
    // A matrix in use replaces every other placement until ClearTransform.
    void SetTransform(const MyMatrix& m);
    void ClearTransform();

    PolyFaceMode GetPolyfaceMode() const { return m_polyfaceMode; }
    void SetPolyfaceMode(PolyFaceMode mode) { m_polyfaceMode = mode; }
    const CString& GetFileName() const { return m_fileName; }

    // ---- Pushes into the polyface lists. n is the vertex count before the call; each
    // point is stored as AppToFile gives it.
    // Vertices a, b, c, d and the faces (n, n+1, n+2), (n+1, n+2, n+3): a strip, not the
    // ladder order of WriteFace.
    void PushFace(Point3d a, Point3d b, Point3d c, Point3d d);
    void PushFace(Point3d a, Point3d b, Point3d c);
    // Every node, then every triangle moved by n; a triangle naming a node outside the
    // nodeCount given is passed over.
    void PushTris(Point3i* nodes, int nodeCount, Point3i* triangles, int triangleCount);
    // The model's vertex positions, then its faces moved by n (faces naming a missing
    // vertex are passed over).
    void PushModel(Model3D& model);
    // A tube ring by ring: ring1's k points joined to ring0's, or, without startRod, to
    // the previous rod push's second ring (ring0 is then not read), so consecutive
    // pushes build one tube. startRod caps the first ring, capEnd the second.
    void PushRod(Point3d* ring0, Point3d* ring1, int k, bool startRod, bool capEnd);
    // A straight oval pipe from the first to the last path point, its section's width
    // (x) and height (y) going linearly from startSize to endSize (model units): one
    // segment of control points through the virtual form, in model coordinates. With
    // orient the section turns to face along the pipe.
    void WriteOvalPipe(Point3i* path, int n, CString name, Point2i startSize, Point2i endSize, bool orient);

protected:
    // The placement of a model point: the matrix alone when one is in use; else the
    // a-b axis turn, the x, y and z axis angles (z in the opposite sense), the offset and
    // the global offset. Derived writers call it before their unit conversion.
    Point3d do_rot_trans(Point3d p) const;
    // A fan closing the ring of k stored vertices from first, about their mean (already
    // in file coordinates, so stored as it is).
    void CapRod(int first, int k);

    CString m_fileName;
    Point3d m_offset{0.0, 0.0, 0.0};
    Point3d m_axisRotation{0.0, 0.0, 0.0};
    Point3d m_globalOffset{0.0, 0.0, 0.0};
    Point3d m_rotationA{0.0, 0.0, 0.0};
    Point3d m_rotationB{0.0, 0.0, 0.0};
    double m_rotationAngle = 0.0;
    MyMatrix m_transform = MyMatrix::BuildIdentity();
    bool m_transformInUse = false;
    // Triples of zero-based indices into m_polyVertices.
    std::vector<Point3i> m_polyFaces;
    // In file coordinates: every point went through AppToFile before it was stored.
    std::vector<Point3d> m_polyVertices;
    // Filled only by the writers that collect quadrilaterals; the base never reads it.
    std::vector<QuadFace> m_quadFaces;
    // Where the last rod push's second ring starts, -1 when there is none: a start
    // cap's centre follows that ring, so the ring is not the last k vertices.
    int m_rodRing = -1;

private:
    int VertexCount() const { return static_cast<int>(m_polyVertices.size()); }
    void PushVertex(Point3d p) { m_polyVertices.push_back(AppToFile(p)); }

    PolyFaceMode m_polyfaceMode = Faces;
};
