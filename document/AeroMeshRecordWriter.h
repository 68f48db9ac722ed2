// Writes the aero grid of one sail mesh record as an ASCII STL file (one solid, or an
// edge band and a centre solid) and, beside it, the same grid as a structured grid file
// (".x"), after placing the grid in the boat frame: tack onto the tack target, luff
// towards the head target, turned about the luff by the sheeting angle.
#pragma once

#include "geometry/Point3d.h"
#include "platform/CString.h"
#include "sail/CBasicSail.h"

class CSailMeshRecord;

namespace platform {
class TextFileWriter;
}

class AeroMeshRecordWriter {
public:
    // angle in degrees; the spinnaker flag follows the record's sail type; both targets
    // start at the origin.
    AeroMeshRecordWriter(const CSailMeshRecord& record, const Point3d& offset, const CString& name, double angle);
    AeroMeshRecordWriter(const AeroMeshRecordWriter&) = default;
    AeroMeshRecordWriter& operator=(const AeroMeshRecordWriter&) = delete;
    ~AeroMeshRecordWriter() = default;

    void SetSpin(bool spin) { m_spin = spin; }
    // Where the tack and the head go in the boat frame.
    void SetTransformData(const Point3d& tackTarget, const Point3d& headTarget);

    // The STL at path and the grid file at the path with its ".stl" extension (any
    // case) replaced by ".x" (".x" added when it has none). A file that cannot be made
    // is reported through the message sink and left unwritten. splitEdge writes the
    // cells within edgeWidth of the outline as a solid of their own.
    void WriteMesh(const CString& path, bool splitEdge, double edgeWidth);

private:
    // A new array (the caller frees it) of the count nodes placed in the boat frame.
    Point3d* transform_nodes(const Point3d* nodes, int count);
    static CString get_sailtype_string(CBasicSail::SailType_t type);
    CString SolidName(const char* part) const;
    void WriteHeaderCentre(platform::TextFileWriter& out) const;
    void WriteHeaderEdge(platform::TextFileWriter& out) const;
    void WriteEndCentre(platform::TextFileWriter& out) const;
    void WriteEndEdge(platform::TextFileWriter& out) const;
    void WriteGridFile(const CString& path, const Point3d* placed, int nu, int nv) const;

    const CSailMeshRecord& m_record;
    Point3d m_offset;
    double m_angle = 0.0;
    CString m_name;
    bool m_spin = false;
    Point3d m_tackTarget;
    Point3d m_headTarget;
};
