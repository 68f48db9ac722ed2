// Writes the vortex lattice of one live sail as an ASCII STL file: the lattice turned
// about the sail's luff, moved by an offset and, unless asked otherwise, mirrored in y,
// as one centre solid or as an edge band round the sail and the centre inside it.
#pragma once

#include "geometry/Point3d.h"
#include "platform/CString.h"

class CAeroSailData;

namespace platform {
class TextFileWriter;
}

class AeroMeshWriter {
public:
    // angle in degrees about the luff (node 0 to the head end of the luff); the sail
    // is not owned and must outlive the writer.
    AeroMeshWriter(Point3d offset, const CString& name, CAeroSailData& sail, double angle);
    AeroMeshWriter(const AeroMeshWriter& other) = default;
    AeroMeshWriter& operator=(const AeroMeshWriter&) = delete;
    ~AeroMeshWriter() = default;

    // Writes path (replacing it; a path that cannot be made is left unwritten). With
    // split and a band width w > 0 (a fraction of the foot) the cells of the band,
    // at least one ring of them, form the solid "<name>_edge" ahead of "<name>_centre".
    // keepY false mirrors every written node in y.
    void WriteMesh(const CString& path, bool split, double bandWidth, bool keepY);

private:
    // A new array (freed by the caller with delete[]) of the n nodes turned, moved and mirrored.
    Point3d* transform_nodes(const Point3d* nodes, int n);
    void WriteHeaderCentre(platform::TextFileWriter& out) const;
    void WriteHeaderEdge(platform::TextFileWriter& out) const;
    void WriteEndCentre(platform::TextFileWriter& out) const;
    void WriteEndEdge(platform::TextFileWriter& out) const;

    CAeroSailData* m_sail;
    Point3d m_offset;
    double m_angle;
    CString m_name;
    bool m_keepY = true;
};
