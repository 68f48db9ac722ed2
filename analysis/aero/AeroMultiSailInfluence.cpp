// The velocities that unit circulations on one sail's rings, trailing-edge lines and
// wake induce at the control points of another sail (or of its own), and their images
// in the water plane.
#include "analysis/aero/AeroMultiSail.h"

#include "analysis/aero/detail/VortexLaw.h"

#include <algorithm>

namespace {

// A trailing-edge ring's edge 1 runs along the leech: its wake carries that vorticity.
constexpr int kTrailingEdge = 1;

// An image element's block is the negation of what it induces: subtracted in place.
void AddInto(Point3d& entry, const Point3d& v, bool image)
{
    if (image)
        entry = entry - v;
    else
        entry += v;
}

} // namespace

AeroMultiSail::Block& AeroMultiSail::Block::operator+=(const Block& other)
{
    for (size_t i = 0; i < v.size(); ++i)
        v[i] += other.v[i];
    return *this;
}

void AeroMultiSail::inflcsail(std::span<const Point3d> points, std::span<const std::unique_ptr<AeroCell>> cells,
                              bool image, Place at) const
{
    for (size_t i = 0; i < points.size(); ++i) {
        Point3d* row = &at.into->at(at.row0 + static_cast<int>(i), at.col0);
        for (size_t k = 0; k < cells.size(); ++k) {
            const AeroCell& cell = *cells[k];
            Point3d v;
            for (int e = 0; e < 4; ++e) {
                if (e == kTrailingEdge && cell.trailingEdge)
                    continue;
                v += vortexlaw::Segment(cell.Corner(e), cell.Corner((e + 1) % 4), cell.unitEdge[e], points[i], m_rmin,
                                        m_rc);
            }
            AddInto(row[k], v, image);
        }
    }
}

void AeroMultiSail::inflcinfwake(std::span<const Point3d> points, std::span<const std::unique_ptr<VortexSeg>> lines,
                                 std::span<const Point3d> stripDirections, bool image, Place at) const
{
    if (stripDirections.empty() || m_curCellsPerRow <= 0)
        return;
    // Lines run along the receiving sail's flow, clamped to the first sail's strips.
    const size_t lastStrip = static_cast<size_t>(std::max(m_strips - 1, 0));
    std::vector<Point3d> line(lines.size());
    for (size_t i = 0; i < points.size(); ++i) {
        for (size_t j = 0; j < lines.size(); ++j) {
            const Point3d& d = stripDirections[std::min({j, lastStrip, stripDirections.size() - 1})];
            line[j] = vortexlaw::SemiInfinite(lines[j]->start, d, points[i], m_rmin, m_rc);
        }
        Point3d* row = &at.into->at(at.row0 + static_cast<int>(i), at.col0);
        for (int k = m_curCellsPerRow - 1; k < m_curCells; k += m_curCellsPerRow) {
            const size_t r = static_cast<size_t>(k / m_curCellsPerRow);
            if (r + 1 < line.size())
                AddInto(row[at.trailingOnly ? r : static_cast<size_t>(k)], line[r] - line[r + 1], image);
        }
    }
}

void AeroMultiSail::inflcwake(std::span<const Point3d> points, std::span<const std::unique_ptr<VortexSeg>> segments,
                              bool image, double core, Place at) const
{
    const size_t np = static_cast<size_t>(std::max(m_wakePoints, 0));
    const size_t nLines = static_cast<size_t>(std::max(m_wakeLines, 0));
    if (np == 0 || m_curCellsPerRow <= 0 || segments.size() < np * nLines)
        return;
    // Directions once per call; flagged and sub-cut-off segments take no part.
    std::vector<Point3d> direction(segments.size());
    std::vector<char> active(segments.size());
    for (size_t s = 0; s < segments.size(); ++s) {
        const Point3d ab = segments[s]->end - segments[s]->start;
        const double length = ab.norm();
        active[s] = !segments[s]->flag && length >= m_rmin;
        if (active[s])
            direction[s] = ab / length;
    }
    std::vector<Point3d> line(nLines);
    for (size_t i = 0; i < points.size(); ++i) {
        for (size_t j = 0; j < nLines; ++j) {
            Point3d w;
            for (size_t s = j * np; s < (j + 1) * np; ++s)
                if (active[s])
                    w += vortexlaw::Segment(segments[s]->start, segments[s]->end, direction[s], points[i], m_rmin, core);
            line[j] = w;
        }
        Point3d* row = &at.into->at(at.row0 + static_cast<int>(i), at.col0);
        for (int k = m_curCellsPerRow - 1; k < m_curCells; k += m_curCellsPerRow) {
            const size_t r = static_cast<size_t>(k / m_curCellsPerRow);
            if (r + 1 < nLines)
                AddInto(row[at.trailingOnly ? r : static_cast<size_t>(k)], line[r] - line[r + 1], image);
        }
    }
}
