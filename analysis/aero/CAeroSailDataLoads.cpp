// A sail's results on the nodes of its positioned mesh: the loads and pressures that
// the structural mesh and the displays take, the nodal pressure coefficient and its
// extremes, the lattice text file and triangle list, the batch runs' result record,
// and the import of another sail's pressures.
#include "analysis/aero/CAeroSailData.h"

#include "analysis/aero/detail/LatticeText.h"
#include "analysis/aero/detail/LatticeTriangles.h"
#include "exchange/AeroResults.h"
#include "geometry/ModelRounding.h"
#include "geometry/NewArray.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// The nodal pressure's sign: a load towards +y (the windward side) counts negative.
double SignedMagnitude(const Point3d& p) { return p.y > 0 ? -p.norm() : p.norm(); }

std::vector<double> Magnitudes(const std::vector<Point3d>& loads)
{
    std::vector<double> out;
    out.reserve(loads.size());
    for (const Point3d& p : loads)
        out.push_back(p.norm());
    return out;
}

// An empty list gives 0 and 0, so a sail without results reports a zero range; the iterators of an
// empty list could not be dereferenced.
void MinMax(const std::vector<double>& values, double& min, double& max)
{
    min = 0;
    max = 0;
    if (values.empty())
        return;
    const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    min = *lo;
    max = *hi;
}

double Extreme(const std::vector<double>& values, bool largest)
{
    double min = 0;
    double max = 0;
    MinMax(values, min, max);
    return largest ? max : min;
}

} // namespace

// Turns one value per cell into one vector per node, by splitting each cell over its two triangles
// and each triangle over its three corners. When cells, values or nodes fall short of the
// lattice's sizes, the result is still one entry per node, all zero, so callers can index it by
// node either way.
std::vector<Point3d> CAeroSailData::SpreadToNodes(std::span<const Point3d> cellValues) const
{
    std::vector<Point3d> loads(m_nodes.size());
    // Each triangle takes its cell's value over the ring's area: no rings, no loads.
    if (m_cells.size() != static_cast<size_t>(m_nCells) || cellValues.size() < m_cells.size() || m_cellsPerRow < 1 ||
        m_nodes.size() < static_cast<size_t>(m_nNodes))
        return loads;
    const std::vector<Point3i> triangles = latticetri::MakeFEM(m_perRow, m_rows);
    // Triangle i of triangle row h lies in cell i of strip h / 2.
    for (size_t t = 0; t < triangles.size(); ++t) {
        const size_t row = t / static_cast<size_t>(m_cellsPerRow);
        // Two successive triangle rows share one strip. With 4 cells per row, triangle 1 (row 0)
        // and triangle 5 (row 1) both come to cell 1, and triangle 9 (row 2) comes to 1 * 4 + 1 =
        // cell 5.
        const size_t k = (row / 2) * static_cast<size_t>(m_cellsPerRow) + t % static_cast<size_t>(m_cellsPerRow);
        const Point3i& tri = triangles[t];
        const Point3d& a = m_nodes[static_cast<size_t>(tri.x)];
        const Point3d& b = m_nodes[static_cast<size_t>(tri.y)];
        const Point3d& c = m_nodes[static_cast<size_t>(tri.z)];
        const Point3d f = cellValues[k] * (latticetri::HeronArea(a, b, c) / m_cells[k]->area);
        const Point3d n = latticetri::UnitNormal(a, b, c);
        // The part of f along the normal is kept, reversed and cut in three: n = (0, 1, 0) and f =
        // (2, 6, 0) give each corner (0, -2, 0). As n enters twice, flipping it changes nothing.
        const Point3d share = n * -n.dot(f) / 3;
        loads[static_cast<size_t>(tri.x)] += share;
        loads[static_cast<size_t>(tri.y)] += share;
        loads[static_cast<size_t>(tri.z)] += share;
    }
    return loads;
}

// Null with a count of 0 means that no forces are held. Otherwise the caller owns the array and
// must release it with delete[], as GetResults does through unique_ptr.
Point3d* CAeroSailData::GetFEMLoad(int* count) const
{
    *count = 0;
    if (m_Fp.empty())
        return nullptr;
    return newarray::Copy(SpreadToNodes(m_Fp), *count);
}

// Divides each cell's force by its area, in cell order. With sailOnly the first m_nWingPoints
// cells of each strip are left out: for 6 cells per row and 2 wing points, k = 7 is column 1 and
// dropped, k = 8 is column 2 and kept.
Point3d* CAeroSailData::GetPressure(int* count, bool sailOnly) const
{
    *count = 0;
    if (m_Fp.empty())
        return nullptr;
    const int skip = sailOnly ? m_nWingPoints : 0;
    std::vector<Point3d> pressures;
    for (size_t k = 0; k < m_cells.size() && k < m_Fp.size(); ++k)
        if (static_cast<int>(k % static_cast<size_t>(m_cellsPerRow)) >= skip)
            pressures.push_back(m_Fp[k] / m_cells[k]->area);
    return newarray::Copy(pressures, *count);
}

Point3d* CAeroSailData::GetPressureExpanded(int* count) const
{
    *count = 0;
    if (m_Fp.empty())
        return nullptr;
    int cells = 0;
    // The wing cells must be included here, since SpreadToNodes indexes the values by cell and
    // returns zeros when there are fewer values than cells.
    const std::unique_ptr<Point3d[]> pressures(GetPressure(&cells, false));
    return newarray::Copy(SpreadToNodes(newarray::View(pressures.get(), cells)), *count);
}

std::vector<double> CAeroSailData::NodalPressures() const
{
    std::vector<double> out;
    int n = 0;
    const std::unique_ptr<Point3d[]> nodal(GetPressureExpanded(&n));
    for (const Point3d& p : newarray::View(nodal.get(), n))
        out.push_back(SignedMagnitude(p));
    return out;
}

double* CAeroSailData::GetPressureExpandedScalar(int* count) const { return newarray::Copy(NodalPressures(), *count); }

double* CAeroSailData::GetCpFull(int* count) const
{
    std::vector<double> cp;
    if (!m_Fp.empty() && !m_stripVel.empty()) {
        // Each node's share of the sail area, which turns its load back into a pressure below.
        // Edge nodes collect area from fewer cells, just as they collect less load.
        std::vector<double> nodeArea(m_nodes.size(), 0.0);
        for (size_t k = 0; k < m_cells.size(); ++k) {
            // A row has one node more than it has cells. With 4 cells and 5 nodes per row, cell 6
            // is column 2 of strip 1, so its corners are nodes 7, 8, 12 and 13.
            const size_t corner = (k / static_cast<size_t>(m_cellsPerRow)) * static_cast<size_t>(m_perRow) +
                                  k % static_cast<size_t>(m_cellsPerRow);
            const double quarter = m_cells[k]->area / 4;
            for (size_t at : {corner, corner + 1, corner + static_cast<size_t>(m_perRow),
                              corner + static_cast<size_t>(m_perRow) + 1})
                nodeArea[at] += quarter;
        }
        // One reference speed, the last strip's, serves every node, so the coefficients compare
        // directly over the height even where the strips' speeds differ.
        const double v = m_stripVel.back().norm();
        const double q = 0.5 * m_airDensity * v * v;
        const std::vector<Point3d> loads = SpreadToNodes(m_Fp);
        cp.reserve(loads.size());
        for (size_t i = 0; i < loads.size(); ++i)
            cp.push_back(SignedMagnitude(loads[i]) / (q * nodeArea[i]));
    }
    return newarray::Copy(cp, *count);
}

Point2d* CAeroSailData::GetCpPlot(double heightFraction, int* count) const
{
    *count = 0;
    // A negative fraction names no row (the unsigned row it once became lay far above the top).
    if (!(heightFraction >= 0) || m_rows < 1)
        return nullptr;
    // Rounds up: with 11 rows, 0.5 gives 5.5 and so row 6. The range is tested on the double, so a
    // huge fraction never reaches the cast to int.
    const double row = std::ceil(m_rows * heightFraction);
    if (row > m_rows)
        return nullptr;
    // A fraction of 1 gives row 11 of 11, one past the last index, and is brought down to row 10.
    const int d = static_cast<int>(row) == m_rows ? m_rows - 1 : static_cast<int>(row);
    int n = 0;
    const std::unique_ptr<double[]> cp(GetCpFull(&n));
    // Without results GetCpFull yields no values, and the loop below reads a full row of them.
    if (n < m_perRow * m_rows)
        return nullptr;
    std::vector<Point2d> plot;
    for (int c = 0; c < m_perRow; ++c) {
        const size_t k = static_cast<size_t>(d * m_perRow + c);
        plot.emplace_back(m_nodes[k].x, cp[k]);
    }
    return newarray::Copy(plot, *count);
}


// These magnitudes carry no sign, unlike NodalPressures, so the smallest Pf is never below 0.
std::vector<double> CAeroSailData::NodalPf() const
{
    return m_Fp.empty() ? std::vector<double>() : Magnitudes(SpreadToNodes(m_Fp));
}

// Each of these six queries spreads the cells over the nodes again; a caller that needs both ends
// saves a pass with the MinMax form.
void CAeroSailData::GetMinMaxPf(double& min, double& max) const { MinMax(NodalPf(), min, max); }
double CAeroSailData::GetMaxPf() const { return Extreme(NodalPf(), true); }
double CAeroSailData::GetMinPf() const { return Extreme(NodalPf(), false); }
void CAeroSailData::GetMinMaxPressure(double& min, double& max) const { MinMax(NodalPressures(), min, max); }
double CAeroSailData::GetMaxPressure() const { return Extreme(NodalPressures(), true); }
double CAeroSailData::GetMinPressure() const { return Extreme(NodalPressures(), false); }

void CAeroSailData::WriteMesh(const char* path) const
{
    if (m_nodes.empty())
        return;
    latticetext::Write(path, m_nodes, m_perRow, m_rows, 1);
}

// The two outputs count cells, not triangles: the array holds 2 * cellsPerRow * strips entries.
Point3i* CAeroSailData::GetTriElems(int* cellsPerRow, int* strips) const
{
    *cellsPerRow = std::max(m_perRow - 1, 0);
    *strips = std::max(m_rows - 1, 0);
    std::vector<Point3i> pairs;
    const int nu = m_perRow;
    for (int r = 0; r < *strips; ++r)
        for (int c = 0; c < *cellsPerRow; ++c) {
            // Both triangles share the diagonal from b + 1 to b + nu. With nu = 4, r = 1 and c =
            // 2, b is 6 and the pair is (6, 10, 7) and (7, 10, 11).
            const int b = r * nu + c;
            pairs.emplace_back(b, b + nu, b + 1);
            pairs.emplace_back(b + 1, b + nu, b + nu + 1);
        }
    return newarray::Copy(pairs);
}

AeroResults* CAeroSailData::GetResults() const
{
    if (m_Cp.empty())
        return nullptr;
    int nLoads = 0;
    int nPressures = 0;
    int nWake = 0;
    const std::unique_ptr<Point3d[]> loads(GetFEMLoad(&nLoads));
    const std::unique_ptr<Point3d[]> pressures(GetPressureExpanded(&nPressures));
    const std::unique_ptr<Point3d[]> wake(GetWakeLines(&nWake));
    std::vector<double> magnitudes;
    for (const Point3d& p : newarray::View(pressures.get(), nPressures))
        magnitudes.push_back(p.norm());
    // The three arrays and the magnitudes are freed when this method returns, so the record must
    // not depend on them afterwards.
    auto results = std::make_unique<AeroResults>(loads.get(), magnitudes.data(), m_perRow, m_rows);
    results->SetWakeLines(wake.get(), nWake);
    results->SetSheetingAngle(m_sheetingAngle);
    results->SetHeelAngle(m_heel);
    results->SetCp(m_coeffRes.Cp);
    results->SetCLift(m_coeffRes.CLift);
    results->SetCDrag(m_coeffRes.CDrag);
    results->SetCDrive(m_coeffRes.CDrive);
    results->SetCHeel(m_coeffRes.CHeel);
    return results.release();
}

void CAeroSailData::DoConstLoad(double load, double angleDegrees)
{
    // Starts from the first point's z, so a mesh lying wholly below 0 still gives its true top. An
    // empty mesh leaves 0, and with it zero forces.
    double zMax = 0;
    for (size_t i = 0; i < m_inputMesh.size(); ++i)
        zMax = i == 0 ? m_inputMesh[i].z : std::max(zMax, m_inputMesh[i].z);
    // The angle turns with the truncated pi over 180, not with kDegree's rounding.
    const double a = angleDegrees * modelunits::kPi / 180;
    // The load is scaled by the top height, and each cell then keeps the part along its normal:
    // load 2, 90 degrees and a top of 10 give about (0, 20, 0) for a cell whose normal is (0, 1,
    // 0), whatever its area.
    const Point3d v = Point3d(std::cos(a), std::sin(a), 0) * load * zMax;
    std::vector<Point3d> forces;
    forces.reserve(m_cells.size());
    for (const std::unique_ptr<AeroCell>& cell : m_cells)
        forces.push_back(cell->normal * v.dot(cell->normal));
    m_Fp = std::move(forces);
}

bool CAeroSailData::CanImport(const CAeroSailData& other, CString& message) const
{
    if (!other.checkResultValid()) {
        message = "Aero results not found for sail " + m_sailName + "\n";
        return false;
    }
    // A sail of fewer cells has no force for some of this sail's cells.
    if (other.m_Fp.size() != m_cells.size()) {
        message = "Aero results do not fit the cells of sail " + m_sailName + "\n";
        return false;
    }
    return true;
}

// Forces are taken over cell by cell in index order. A refused import leaves this sail's forces as
// they were and drops the message, so a caller that wants the reason asks CanImport first.
void CAeroSailData::ImportAeroPressure(const CAeroSailData& other)
{
    CString message;
    if (CanImport(other, message))
        m_Fp = other.m_Fp;
}
