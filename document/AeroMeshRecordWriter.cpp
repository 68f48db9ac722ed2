// The STL and structured grid export of a sail mesh record's aero grid.
#include "document/AeroMeshRecordWriter.h"

#include "document/CSailMeshRecord.h"
#include "exchange/StlFacets.h"
#include "exchange/WriterFileError.h"
#include "geometry/ModelRounding.h"
#include "platform/TextFile.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace {

// A quotient whose numerator and denominator are both 0 (a grid whose head lies on
// its tack) turns nothing instead of turning into NaN.
double Quotient(double numerator, double denominator)
{
    if (numerator == 0.0 && denominator == 0.0)
        return 0.0;
    return numerator / denominator;
}

// The number of edge cells: the band width times the cells across, at least one.
int EdgeBand(double width, int cells)
{
    const long long band = static_cast<long long>(modelunits::truncate(width)) * cells;
    return static_cast<int>(std::clamp(band, 1LL, static_cast<long long>(INT_MAX)));
}

// The grid file's path: the STL's final extension (".stl" in any case) becomes ".x";
// without one ".x" is added, so the grid file never lands on the STL or renames a
// folder on the way.
CString GridFilePath(const CString& stlPath)
{
    const std::string path = stlPath.GetString();
    const size_t slash = path.find_last_of("/\\");
    const size_t dot = path.rfind('.');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    if (hasExtension && CString(path.substr(dot).c_str()).CompareNoCase(".stl") == 0)
        return CString(path.substr(0, dot).c_str()) + ".x";
    return stlPath + ".x";
}

} // namespace

AeroMeshRecordWriter::AeroMeshRecordWriter(const CSailMeshRecord& record, const Point3d& offset, const CString& name,
                                           double angle)
    : m_record(record), m_offset(offset), m_angle(angle), m_name(name),
      m_spin(record.GetSailType() == CBasicSail::Spinnaker || record.GetSailType() == CBasicSail::Asym)
{
}

void AeroMeshRecordWriter::SetTransformData(const Point3d& tackTarget, const Point3d& headTarget)
{
    m_tackTarget = tackTarget;
    m_headTarget = headTarget;
}

Point3d* AeroMeshRecordWriter::transform_nodes(const Point3d* nodes, int count)
{
    auto placed = std::make_unique<Point3d[]>(static_cast<size_t>(std::max(count, 0)));
    std::copy(nodes, nodes + std::max(count, 0), placed.get());
    const Point3d tack = m_record.GetTack();
    Point3d head = m_record.GetHeadLuff();
    const Point3d& p = m_tackTarget;
    const Point3d& q = m_headTarget;
    if (m_spin) {
        // A tack target on the z axis (the record's short form passes the origin) gives
        // no direction to turn towards: the turn that would divide by zero is left out.
        const double r = std::sqrt(p.x * p.x + p.y * p.y);
        const Point3d luff = head - tack;
        const double lx = modelunits::roundHalfUp(luff.x);
        const double lz = modelunits::roundHalfUp(luff.z);
        const double thetaY = r != 0.0 ? std::atan((q.z - p.z) / r) - std::atan(Quotient(lz, lx)) : 0.0;
        const double thetaZ = p.x != 0.0 ? std::fabs(std::atan(p.y / p.x)) : 0.0;
        head = head.rotateY(-thetaY).rotateZ(-thetaZ);
        const double phi = m_angle * modelunits::kDegree - thetaZ;
        for (int i = 0; i < count; ++i)
            placed[i] = placed[i].rotateY(-thetaY).rotateZ(-thetaZ).rotateAbout(tack, head, phi);
        if (p.x != tack.x)
            for (int i = 0; i < count; ++i)
                placed[i] = placed[i] + p;
    } else {
        if (tack == Point3d(0, 0, 0))
            m_offset = p;
        const double theta = (q - p).angle_betweenXZ(head - tack);
        const Point3d turnedHead = head.rotateYabout(tack, theta);
        for (int i = 0; i < count; ++i)
            placed[i] =
                placed[i].rotateYabout(tack, theta).rotateAbout(tack, turnedHead, m_angle * modelunits::kDegree) +
                m_offset;
    }
    return placed.release();
}

CString AeroMeshRecordWriter::get_sailtype_string(CBasicSail::SailType_t type)
{
    switch (type) {
    case CBasicSail::Main:
        return "MAIN";
    case CBasicSail::Genoa:
        return "GENOA";
    case CBasicSail::Spinnaker:
    case CBasicSail::Asym:
        return "SPIN";
    default:
        return "";
    }
}

CString AeroMeshRecordWriter::SolidName(const char* part) const
{
    CString name = get_sailtype_string(m_record.GetSailType()) + "_" + m_name + part;
    name.Replace('.', '_');
    name.Replace(' ', '_');
    return name;
}

void AeroMeshRecordWriter::WriteHeaderCentre(platform::TextFileWriter& out) const
{
    stlfacets::WriteSolidLine(out, "solid", SolidName("_centre"));
}

void AeroMeshRecordWriter::WriteHeaderEdge(platform::TextFileWriter& out) const
{
    stlfacets::WriteSolidLine(out, "solid", SolidName("_edge"));
}

void AeroMeshRecordWriter::WriteEndCentre(platform::TextFileWriter& out) const
{
    stlfacets::WriteSolidLine(out, "endsolid", SolidName("_centre"));
}

void AeroMeshRecordWriter::WriteEndEdge(platform::TextFileWriter& out) const
{
    stlfacets::WriteSolidLine(out, "endsolid", SolidName("_edge"));
}

void AeroMeshRecordWriter::WriteMesh(const CString& path, bool splitEdge, double edgeWidth)
{
    int nu = 0;
    int nv = 0;
    const Point3d* grid = m_record.GetPoints(nu, nv);
    const int count = grid != nullptr ? nu * nv : 0;
    const Point3d tack = m_record.GetTack();
    const double clewX = m_record.GetClew().x;
    const double headZ = m_record.GetHeadLuff().z;
    const std::unique_ptr<Point3d[]> placed(transform_nodes(grid, count));
    const int ncol = nu - 1;
    const int nrow = nv - 1;

    stlfacets::CellBand band;
    if (splitEdge) {
        band.colBand = EdgeBand(edgeWidth, ncol);
        // A flat grid (head level with the tack) has no height to measure the band by.
        const double height = headZ - tack.z;
        band.rowBand = height != 0.0 ? EdgeBand((clewX - tack.x) * edgeWidth / height, nrow) : 1;
    }
    platform::TextFileWriter out;
    if (!exchange::OpenWriterFile(out, path))
        return;
    const std::span<const Point3d> nodes(placed.get(), static_cast<size_t>(count));
    if (splitEdge) {
        WriteHeaderEdge(out);
        stlfacets::WriteCells(out, nodes, nu, nv, band, true);
        WriteEndEdge(out);
    }
    WriteHeaderCentre(out);
    stlfacets::WriteCells(out, nodes, nu, nv, band, false);
    WriteEndCentre(out);
    if (!exchange::CommitWriterFile(out, path))
        return;

    WriteGridFile(GridFilePath(path), placed.get(), nu, nv);
}

void AeroMeshRecordWriter::WriteGridFile(const CString& path, const Point3d* placed, int nu, int nv) const
{
    platform::TextFileWriter out;
    if (!exchange::OpenWriterFile(out, path))
        return;
    out.WriteFormat("%10d\n", 1);
    out.WriteFormat("%10d%10d%10d\n", nu, nv, 1);
    const int count = placed != nullptr ? nu * nv : 0;
    // Four values on the first line, three on each after it, as the grid readers expect.
    int onLine = 0;
    for (int axis = 0; axis < 3; ++axis)
        for (int i = 0; i < count; ++i) {
            out.WriteFormat("%20s%.15g", "\t", placed[i][axis]);
            if (onLine > 2) {
                out.Write("\n");
                onLine = 0;
            }
            ++onLine;
        }
    out.Write("\n");
    exchange::CommitWriterFile(out, path);
}
