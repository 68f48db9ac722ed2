// The CFD grid as a sail: one side kept with its pressure difference and summed shear,
// the cells ordered into rows, the corners, heel and sheeting angle, the pressure forces
// and the moves that put the mesh onto its rig.
#include "exchange/VTKData.h"

#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/MyMatrix.h"
#include "geometry/NewArray.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace {

// Sea-level air density (kg/m^3): the solver's kinematic pressure to pascals.
constexpr double kAirDensity = 1.225;

// The row walk's thresholds, in the CFD file's length unit.
constexpr double kBackwardDrop = 0.1;
constexpr double kRowJumpFactor = 0.4;
constexpr double kDropToHead = 10.0;
constexpr double kSidewaysJump = 1.0;

double AngleIn0To2Pi(double a) { return a < 0.0 ? a + modelunits::kTwoPi : a; }

} // namespace

void VTKData::PostProcessGrid()
{
    const int n = static_cast<int>(m_cells.size());

    // Part 1 side A, part 1 side B, part 2 side A, part 2 side B: the second part's
    // cells start again at point 0. A grid where no cell does so, or where that cell
    // lies beyond the middle, is one part of half the cells per side.
    const int half = n / 2;
    int first = 0;
    for (int i = 1; i < n; ++i)
        if (m_cells[static_cast<size_t>(i)].z == 0) {
            first = i;
            break;
        }
    if (first == 0 || first > half)
        first = half;
    m_firstPartSize = first;
    m_secondPartSize = half - first;

    auto source = [first](int k) { return k < first ? k : k + first; };
    std::vector<CellCentre> kept(static_cast<size_t>(half));
    std::vector<Point3i> keptCells(static_cast<size_t>(half));
    for (int k = 0; k < half; ++k) {
        const Point3i& c = m_cells[source(k)];
        kept[k] = {(m_points[c.x] + m_points[c.y] + m_points[c.z]) / 3.0, k};
        keptCells[k] = c;
    }

    if (!m_pressures.empty()) {
        std::vector<double> p(static_cast<size_t>(half));
        for (int i = 0; i < half; ++i) {
            p[i] = i < first ? kAirDensity * (m_pressures[i + first] - m_pressures[i])
                             : kAirDensity * (m_pressures[i + half] - m_pressures[i + first]);
            WidenPressureRange(p[i]);
        }
        m_pressures = std::move(p);
    }
    if (!m_shear.empty()) {
        std::vector<Point3d> t(static_cast<size_t>(half));
        for (int i = 0; i < half; ++i)
            t[i] = i < first ? m_shear[i] + m_shear[i + first] : m_shear[i + first] + m_shear[i + half];
        m_shear = std::move(t);
    }

    m_centres = std::move(kept);
    m_cells = std::move(keptCells);

    int highest = -1;
    for (const Point3i& c : m_cells)
        highest = std::max({highest, c.x, c.y, c.z});
    m_points.resize(static_cast<size_t>(highest + 1));
    m_extents = Box2d(m_points.data(), static_cast<int>(m_points.size()));

    OrderCentresIntoRows();
}

void VTKData::OrderCentresIntoRows()
{
    // The rows are walked in pairs of triangles (the two of one quad): an odd last cell
    // has no partner and stands alone, after every row, with its results.
    const bool lone = m_centres.size() >= 3 && m_centres.size() % 2 == 1;
    const int n = static_cast<int>(m_centres.size()) - (lone ? 1 : 0);
    std::vector<std::vector<CellCentre>> rows;
    std::vector<CellCentre> work;
    if (n < 3) {
        rows.emplace_back(m_centres.begin(), m_centres.begin() + n);
    } else {
        enum class Walk { Rows, Gather, Distribute, Tail } state = Walk::Rows;
        Point3d prev = m_centres[0].pos;
        size_t lastRowSize = 0;
        size_t row = 0;
        bool front = false;
        // In the distribute state each pair goes to a row of the list, alternately to
        // its start and to its end; the last pair of the walk goes the same way, so no
        // centre of the result is lost whatever state the walk ends in.
        auto distribute = [&](const CellCentre& a, const CellCentre& b) {
            std::vector<CellCentre>& target = rows[row];
            if (front) {
                target.insert(target.begin(), {a, b});
                front = false;
            } else {
                target.push_back(a);
                target.push_back(b);
                front = true;
                ++row;
            }
            if (row >= rows.size())
                state = Walk::Tail;
        };
        for (int u = 2; u < n; u += 2) {
            const CellCentre a = m_centres[u - 2];
            const CellCentre b = m_centres[u - 1];
            if (state == Walk::Distribute) {
                distribute(a, b);
                prev = m_centres[u].pos;
                continue;
            }
            work.push_back(a);
            work.push_back(b);
            const Point3d p = m_centres[u].pos;
            const Point3d d = p - prev;
            // The rows shorten toward the head, and so do the jumps between them.
            const double shorten = u > 3 * n / 4 ? 0.3 : (u > n / 2 ? 0.5 : 1.0);
            if (state == Walk::Rows) {
                const bool backward =
                    prev.x - p.x > kBackwardDrop || prev.y - p.y > kBackwardDrop || prev.z - p.z > kBackwardDrop;
                if ((backward && d.norm() > kRowJumpFactor * shorten) || work.size() == lastRowSize) {
                    rows.push_back(work);
                    lastRowSize = work.size();
                    work.clear();
                    if (prev.z - p.z > kDropToHead)
                        state = Walk::Gather;
                }
            } else if (state == Walk::Gather) {
                const bool sideways = std::fabs(d.x) > std::hypot(d.y, d.z) || std::fabs(d.y) > std::hypot(d.x, d.z);
                if (sideways && d.norm() > kSidewaysJump) {
                    rows.insert(rows.begin(), work);
                    work.clear();
                    row = 1;
                    front = true;
                    state = row < rows.size() ? Walk::Distribute : Walk::Tail;
                }
            }
            prev = p;
        }
        if (state == Walk::Distribute) {
            distribute(m_centres[n - 2], m_centres[n - 1]);
        } else {
            work.push_back(m_centres[n - 2]);
            work.push_back(m_centres[n - 1]);
        }
        // A walk that ends distributing leaves no pair of its own: no empty last row.
        if (!work.empty())
            rows.push_back(std::move(work));
    }

    std::vector<CellCentre> ordered;
    ordered.reserve(m_centres.size());
    for (const std::vector<CellCentre>& r : rows)
        ordered.insert(ordered.end(), r.begin(), r.end());
    if (lone)
        ordered.push_back(m_centres.back());
    m_centres = std::move(ordered);
    m_rowCount = static_cast<int>(rows.size());
    m_rowLength = static_cast<int>(rows.front().size());
}

const VTKData::CellCentre* VTKData::CentreAt(long long i) const
{
    if (i < 0 || i >= static_cast<long long>(m_centres.size()))
        return nullptr;
    return &m_centres[static_cast<size_t>(i)];
}

Point3d VTKData::CellPoint(const CellCentre& centre, int corner) const
{
    if (centre.cell < 0 || static_cast<size_t>(centre.cell) >= m_cells.size())
        return Point3d();
    const Point3i& c = m_cells[static_cast<size_t>(centre.cell)];
    const int index = corner == 0 ? c.x : (corner == 1 ? c.y : c.z);
    if (index < 0 || static_cast<size_t>(index) >= m_points.size())
        return Point3d();
    return m_points[static_cast<size_t>(index)];
}

Point3d VTKData::GetTack() const
{
    const CellCentre* c = CentreAt(0);
    return c ? CellPoint(*c, 0) : Point3d();
}

Point3d VTKData::GetClew() const
{
    const CellCentre* c = CentreAt(static_cast<long long>(m_rowLength) - 1);
    return c ? CellPoint(*c, 0) : Point3d();
}

Point3d VTKData::GetHeadFwd() const
{
    const CellCentre* c = CentreAt((static_cast<long long>(m_rowCount) - 1) * m_rowLength);
    return c ? CellPoint(*c, 1) : Point3d();
}

Point3d VTKData::GetHeadAft() const { return m_centres.empty() ? Point3d() : m_centres.back().pos; }

double VTKData::GetHeel() const
{
    const CellCentre* foot = CentreAt(0);
    const CellCentre* head = CentreAt((static_cast<long long>(m_rowCount) - 1) * m_rowLength);
    if (foot == nullptr || head == nullptr)
        return 0.0;
    const Point3d d = head->pos - foot->pos;
    return AngleIn0To2Pi(std::atan2(d.y, d.z));
}

double VTKData::GetSheet() const
{
    const CellCentre* tack = CentreAt(0);
    const CellCentre* clew = CentreAt(static_cast<long long>(m_rowLength) - 1);
    if (tack == nullptr || clew == nullptr)
        return 0.0;
    const double heel = GetHeel();
    const Point3d a = tack->pos.rotateX(heel);
    const Point3d b = clew->pos.rotateX(heel);
    return AngleIn0To2Pi(std::atan2(b.y - a.y, b.x - a.x));
}

namespace {

// (C - A) x (B - A) as a unit vector times the area and the pressure; a cell with no
// area carries no force.
Point3d CellForce(const Point3d& a, const Point3d& b, const Point3d& c, double pressure)
{
    const Point3d normal = (c - a).cross_prod(b - a);
    if (normal.norm() == 0.0)
        return Point3d();
    return normal.normal() * GeomUtil::TriArea(a, b, c) * pressure;
}

} // namespace

Point3d* VTKData::GetForceVectors() const
{
    if (!m_loaded || m_centres.empty() || m_pressures.size() != m_centres.size())
        return nullptr;
    std::vector<Point3d> forces;
    forces.reserve(m_centres.size());
    for (const CellCentre& c : m_centres) {
        const double p = static_cast<size_t>(c.cell) < m_pressures.size() ? m_pressures[c.cell] : 0.0;
        forces.push_back(CellForce(CellPoint(c, 0), CellPoint(c, 1), CellPoint(c, 2), p));
    }
    return newarray::Copy(forces);
}

Point3d VTKData::GetTotalForce() const
{
    Point3d total;
    std::unique_ptr<Point3d[]> forces(GetForceVectors());
    if (!forces)
        return total;
    for (size_t i = 0; i < m_centres.size(); ++i)
        total += forces[i];
    return total;
}

Point3d* VTKData::GetCellCp(int& n) const
{
    n = 0;
    if (!m_loaded || m_centres.empty())
        return nullptr;
    n = static_cast<int>(m_centres.size());
    std::vector<Point3d> positions;
    positions.reserve(m_centres.size());
    for (const CellCentre& c : m_centres)
        positions.push_back(c.pos);
    return newarray::Copy(positions);
}

void VTKData::Move(Point3d offset)
{
    for (CellCentre& c : m_centres)
        c.pos += offset;
    for (Point3d& p : m_points)
        p += offset;
}

void VTKData::Rotate(double angle, Point3d direction, Point3d point)
{
    const Point3d axisEnd = point + direction;
    for (CellCentre& c : m_centres)
        c.pos = c.pos.rotateAbout(point, axisEnd, angle);
    for (Point3d& p : m_points)
        p = p.rotateAbout(point, axisEnd, angle);
}

void VTKData::RemoveRotations()
{
    const Point3d origin;
    Move(-GetTack());
    Point3d clew = GetClew();
    Rotate(std::atan2(clew.z, clew.x), Point3d(0, 1, 0), origin);
    clew = GetClew();
    Rotate(-std::atan2(clew.y, clew.x), Point3d(0, 0, 1), origin);
    const Point3d head = GetHeadFwd();
    Rotate(std::atan2(head.y, head.z), Point3d(1, 0, 0), origin);
}

void VTKData::AdjustToRig(Point3d tack, Point3d head)
{
    const Point3d meshTack = GetTack();
    const Point3d meshHead = GetHeadFwd();
    const Point3d u = meshHead - meshTack;
    const Point3d v = head - tack;
    const double angle = std::atan2(u.x * v.z - u.z * v.x, u.x * v.x + u.z * v.z);
    Rotate(-angle, Point3d(0, 1, 0), meshTack);
    Move(tack - meshTack);
}

void VTKData::AlignMesh(Point3d /*unused*/)
{
    // One row has no luff to turn about.
    if (m_rowCount < 2 || m_rowLength == 0)
        return;
    const CellCentre* foot = CentreAt(0);
    const CellCentre* head = CentreAt((static_cast<long long>(m_rowCount) - 1) * m_rowLength);
    if (foot == nullptr || head == nullptr)
        return;
    const double heel = GetHeel();
    const double sheet = GetSheet();
    const MyMatrix heelMatrix = Point3d::rotateXMat(heel);
    const Point3d p0 = heelMatrix * foot->pos;
    const Point3d p1 = heelMatrix * head->pos;
    if (p0 == p1)
        return;
    // The heel comes out first; the luff turned about is the one the heel leaves.
    const MyMatrix m = Point3d::rotateAboutMat(p0, p1, -sheet) * heelMatrix;
    for (CellCentre& c : m_centres)
        c.pos = m * c.pos;
    for (Point3d& p : m_points)
        p = m * p;
}

void VTKData::merge_points(const Point3i& first, Point3i& second) const
{
    auto at = [this](int i) -> const Point3d* {
        return i >= 0 && static_cast<size_t>(i) < m_points.size() ? &m_points[static_cast<size_t>(i)] : nullptr;
    };
    for (int* index : {&second.x, &second.y, &second.z}) {
        const Point3d* p = at(*index);
        if (p == nullptr)
            continue;
        for (int candidate : {first.x, first.y, first.z}) {
            const Point3d* q = at(candidate);
            if (q != nullptr && *q == *p)
                *index = candidate;
        }
    }
}
