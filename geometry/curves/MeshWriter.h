// The abstract 3D geometry writer through which model objects write themselves to a
// 3D exchange file (DXF, STEP and the others derive from it): the polyline entry the
// curves write through, the Bezier-surface entry of the sail surface, and the spar
// entries of the rig (blocks, faces, lines, polyface meshes, oval pipes). A writer
// overrides what its format holds; the rest writes nothing.
// It lives with the geometry, not with the exchange writers that derive from it,
// because the curves and the sail surface write themselves through it.
#pragma once

#include "geometry/Point2i.h"
#include "geometry/Point3d.h"
#include "geometry/Point3i.h"
#include "platform/CString.h"

#include <vector>

class Model3D;

class MeshWriter {
public:
    // The output form the spars choose their entities by.
    enum PolyFaceMode : int { Faces = 0, Lines = 1, Surfaces = 2 };

    // Writes the n model-unit points as one open polyline into the current block,
    // after the writer's own placement. The caller keeps the array. A writer whose
    // output is not open writes nothing.
    virtual void WritePolyLine(Point3i* points, int n) = 0;
    // The same for double points. A writer without a double form of its own writes
    // them rounded to whole model units through the integer form.
    virtual void WritePolyLine(Point3d* points, int n);
    // Writes one Bezier surface of nu x nv control points, row after row. A writer
    // without surface output writes nothing.
    virtual void WriteBezierSurface(int /*nu*/, int /*nv*/, Point3d* /*points*/) {}

    PolyFaceMode GetPolyfaceMode() const { return m_polyfaceMode; }
    void SetPolyfaceMode(PolyFaceMode mode) { m_polyfaceMode = mode; }
    // The rotation applied to what is written: about the axis through foot and top by
    // the angle in radians.
    virtual void SetRotation(Point3d foot, Point3d top, double angle)
    {
        m_rotationFoot = foot;
        m_rotationTop = top;
        m_rotationAngle = angle;
    }
    double GetRotationAngle() const { return m_rotationAngle; }
    // A named block of the given kind ("mast", "boom", "rig").
    virtual void StartBlock(CString /*name*/, CString /*kind*/, Point3d /*base*/, Point3d /*insert*/) {}
    virtual void EndBlock(CString /*name*/) {}
    // One four-corner face.
    virtual void WriteFace(Point3d, Point3d, Point3d, Point3d) {}
    // A named polyline; the caller keeps the array.
    virtual void WritePolyLine(CString /*name*/, Point3i* /*points*/, int /*count*/) {}
    virtual void WriteLine(Point3d /*a*/, Point3d /*b*/) {}
    // The points as point entities of the current block; nothing in the base.
    virtual void WritePoints(std::vector<Point3i> /*points*/) {}
    virtual void WriteLine(CString /*name*/, Point3d /*a*/, Point3d /*b*/) {}
    // The faces, rods and models pushed in between form one polyface mesh.
    virtual void StartPolyFaceMesh() {}
    virtual void EndPolyFaceMesh() {}
    // Closes the mesh under a name.
    virtual void EndPolyFaceMesh(CString /*name*/) {}
    // A text at a position along a direction, size in model units; first names the
    // entity kind ("Text").
    virtual void WriteString(const char* /*first*/, const char* /*text*/, Point3d /*position*/,
                             Point3d /*direction*/, double /*size*/)
    {
    }
    // The faces between two rings of count points (the first ring's vertices only when
    // first is set).
    // One triangle of the polyface mesh being pushed.
    virtual void PushFace(Point3d /*a*/, Point3d /*b*/, Point3d /*c*/) {}
    virtual void PushRod(Point3d* /*ring0*/, Point3d* /*ring1*/, int /*count*/, bool /*first*/, bool /*last*/) {}
    virtual void PushModel(Model3D& /*model*/) {}
    // The triangles (node index triples) of the nodes, each through PushFace in order;
    // a triangle naming a node outside the n given is passed over.
    virtual void PushTris(Point3i* nodes, int n, Point3i* triangles, int count);
    // An oval pipe through four rails of 3 x segments + 1 control points each, row
    // after row.
    virtual void WriteOvalPipe(CString /*name*/, Point3d* /*rails*/, int /*segments*/, Point3d /*direction1*/,
                               Point3d /*direction2*/)
    {
    }
    // A named oval pipe of 16 sides along the n path points, the section's two full
    // widths going from the start size to the end size.
    virtual void WriteOvalPipe(Point3i* /*path*/, int /*n*/, CString /*name*/, Point2i /*startSize*/,
                               Point2i /*endSize*/, bool /*closed*/)
    {
    }

    // ---- Placement of the hull's blocks.
    // The translation the writer adds to every point it writes next, after its
    // rotation and before its global offset.
    virtual void SetOffset(Point3d offset) { m_offset = offset; }
    Point3d GetOffset() const { return m_offset; }

    // Writers are created and destroyed through their own type, never deleted
    // through this base; the destructor is deliberately not virtual.
    ~MeshWriter() = default;

protected:
    Point3d m_offset{0.0, 0.0, 0.0};

private:
    PolyFaceMode m_polyfaceMode = Faces;
    Point3d m_rotationFoot{0.0, 0.0, 0.0};
    Point3d m_rotationTop{0.0, 0.0, 0.0};
    double m_rotationAngle = 0.0;
};
