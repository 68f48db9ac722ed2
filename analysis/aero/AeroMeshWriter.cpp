// The STL export of a live sail's vortex lattice.
#include "analysis/aero/AeroMeshWriter.h"

#include "analysis/aero/CAeroSailData.h"
#include "exchange/StlFacets.h"
#include "geometry/ModelRounding.h"
#include "platform/TextFile.h"

#include <algorithm>
#include <memory>
#include <span>

namespace {

// Cells in the band: n cells times the fraction, truncated, at least one.
int BandCells(double cells)
{
    return std::max(modelunits::truncate(cells), 1);
}

} // namespace

AeroMeshWriter::AeroMeshWriter(Point3d offset, const CString& name, CAeroSailData& sail, double angle)
    : m_sail(&sail), m_offset(offset), m_angle(angle), m_name(name)
{
}

Point3d* AeroMeshWriter::transform_nodes(const Point3d* nodes, int n)
{
    int perRow = 0;
    int rows = 0;
    const Point3d* lattice = m_sail->GetDenseNodes(&perRow, &rows);
    const bool hasLattice = lattice != nullptr && perRow > 0 && rows > 0;
    const Point3d a = hasLattice ? lattice[0] : Point3d();
    const Point3d b = hasLattice ? lattice[static_cast<size_t>(rows - 1) * static_cast<size_t>(perRow)] : Point3d();
    // The truncated pi over 180, as the stored exports were turned with.
    const double angle = m_angle * modelunits::kPi / 180;
    auto out = std::make_unique<Point3d[]>(static_cast<size_t>(std::max(n, 0)));
    for (int i = 0; i < n; ++i) {
        Point3d p = nodes[i].rotateAbout(a, b, angle) + m_offset;
        if (!m_keepY)
            p.y = -p.y;
        out[static_cast<size_t>(i)] = p;
    }
    return out.release();
}

void AeroMeshWriter::WriteHeaderCentre(platform::TextFileWriter& out) const
{
    stlfacets::WriteSolidLine(out, "solid", m_name + "_centre");
}

void AeroMeshWriter::WriteHeaderEdge(platform::TextFileWriter& out) const
{
    stlfacets::WriteSolidLine(out, "solid", m_name + "_edge");
}

void AeroMeshWriter::WriteEndCentre(platform::TextFileWriter& out) const
{
    stlfacets::WriteSolidLine(out, "endsolid", m_name + "_centre");
}

void AeroMeshWriter::WriteEndEdge(platform::TextFileWriter& out) const
{
    stlfacets::WriteSolidLine(out, "endsolid", m_name + "_edge");
}

void AeroMeshWriter::WriteMesh(const CString& path, bool split, double bandWidth, bool keepY)
{
    platform::TextFileWriter out;
    if (!out.Open(path.GetString()))
        return;
    // The grid is indexed by the input mesh's sizes over the positioned nodes: the two
    // grids have the same dimensions.
    int u = 0;
    int v = 0;
    m_sail->GetInputMesh(u, v);
    int perRow = 0;
    int rows = 0;
    const Point3d* nodes = m_sail->GetDenseNodes(&perRow, &rows);
    const int count = nodes != nullptr ? perRow * rows : 0;
    const bool grid = count > 0 && u > 0 && v > 0 && static_cast<long long>(u) * v <= count;
    const Point3d& tack = grid ? nodes[0] : Point3d();
    const double x0 = grid ? tack.x : 0;
    const double z0 = grid ? tack.z : 0;
    const double x1 = grid ? nodes[u - 1].x : 0;
    const double z1 = grid ? nodes[static_cast<size_t>(v - 1) * static_cast<size_t>(u)].z : 0;
    m_keepY = keepY;
    const std::unique_ptr<Point3d[]> placed(transform_nodes(nodes, count));

    const int nc = u - 1;
    const int nr = v - 1;
    stlfacets::CellBand band;
    const bool edge = split && bandWidth > 0;
    if (edge) {
        band.colBand = BandCells(nc * bandWidth);
        // A luff head level with the tack gives the foot's width no height to span:
        // one row of band.
        band.rowBand = z1 != z0 ? BandCells(nr * bandWidth * (x1 - x0) / (z1 - z0)) : 1;
    }
    const std::span<const Point3d> written = grid ? std::span<const Point3d>(placed.get(), static_cast<size_t>(u) * v)
                                                  : std::span<const Point3d>();
    if (edge) {
        WriteHeaderEdge(out);
        stlfacets::WriteCells(out, written, u, v, band, true);
        WriteEndEdge(out);
    }
    WriteHeaderCentre(out);
    stlfacets::WriteCells(out, written, u, v, band, false);
    WriteEndCentre(out);
    out.Commit();
}
