// The abstract 3D geometry writer through which model objects write themselves to a
// 3D exchange file (DXF, STEP and the others derive from it). Only the polyline entry
// the curves write through and the Bezier-surface entry of the sail surface are
// declared so far; the rest of the writer (placement, blocks, faces, polyface meshes)
// joins it with the exchange formats.
// It lives with the geometry, not with the exchange writers that derive from it,
// because the curves and the sail surface write themselves through it.
#pragma once

#include "geometry/Point3d.h"
#include "geometry/Point3i.h"

class MeshWriter {
public:
    // Writes the n model-unit points as one open polyline into the current block,
    // after the writer's own placement. The caller keeps the array. A writer whose
    // output is not open writes nothing.
    virtual void WritePolyLine(Point3i* points, int n) = 0;
    // Writes one Bezier surface of nu x nv control points, row after row. A writer
    // without surface output writes nothing.
    virtual void WriteBezierSurface(int /*nu*/, int /*nv*/, Point3d* /*points*/) {}

    // Writers are created and destroyed through their own type, never deleted
    // through this base; the destructor is deliberately not virtual.
    ~MeshWriter() = default;
};
