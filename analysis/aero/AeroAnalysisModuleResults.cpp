// The single sail's results from its ring strengths: forces and pressure coefficients
// per cell and per strip, the strips' lift, drag, drive and heel coefficients, the
// sail's five coefficients, and the loads and coefficients on the caller's lattice.
#include "analysis/aero/AeroAnalysisModule.h"

#include "analysis/aero/detail/LatticeText.h"
#include "analysis/aero/detail/LatticeTriangles.h"
#include "geometry/ModelRounding.h"
#include "geometry/NewArray.h"
#include "platform/NumericLocale.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace {

void DumpValues(FILE* f, const char* title, const std::vector<double>& values)
{
    std::fputs(title, f);
    for (double v : values)
        std::fprintf(f, "%.5f\n", v);
}

void DumpPoints(FILE* f, const char* title, const std::vector<Point3d>& points)
{
    std::fputs(title, f);
    for (const Point3d& p : points)
        std::fprintf(f, "(%0.4f, %0.4f, %0.4f) \n", p.x, p.y, p.z);
}


} // namespace

// Empties the result vectors rather than zeroing them, because the queries take an empty vector as
// the sign that there are no results. The cells, the wake and the run status are left alone.
void AeroAnalysisModule::DropResults()
{
    m_CellCp.clear();
    m_Fp.clear();
    m_Fpc.clear();
    m_Cpc.clear();
    m_Liftc.clear();
    m_IndDragc.clear();
    m_Clc.clear();
    m_Cdc.clear();
    m_Cdrivec.clear();
    m_Cheelc.clear();
    m_Cp = m_CDrive = m_CHeel = m_CLift = m_CDrag = 0.0;
}

// Sums the first a * b cells, or as many as there are; a negative count gives an area of 0.
double AeroAnalysisModule::calc_total_area(std::span<const AeroCell> cells, int a, int b)
{
    double area = 0;
    const size_t n = std::min(cells.size(), static_cast<size_t>(std::max(a, 0)) * static_cast<size_t>(std::max(b, 0)));
    for (size_t i = 0; i < n; ++i)
        area += cells[i].Area;
    return area;
}

// Takes one strength per cell, in cell order, and needs the cells and strip velocities that
// Initalise builds. Each stage uses the one before: ring forces, strip sums, strip coefficients
// and then the sail's means.
void AeroAnalysisModule::SailAnalysis(std::span<const double> strengths, FILE* log)
{
    const int nc = m_nCellsPerRow;
    const int n = m_nCells;
    const size_t strips = static_cast<size_t>(m_nStrips);
    // The whole sail's area is the reference for cell and strip coefficients alike, so a strip's
    // coefficient is its share of the sail's and not one based on its own area.
    const double total = calc_total_area(m_Cells, m_nCellsPerRow, m_nStrips);
    std::vector<double> q(strips);
    for (size_t b = 0; b < strips; ++b) {
        const double v = m_StripVelocity[b].norm();
        // At 20 m/s and a density of 1.229 this is 0.5 * 1.229 * 400 = 245.8 N/m2.
        q[b] = 0.5 * m_AirDensity * v * v;
    }

    // 1: the bound vortex of every edge, shared edges halved between their two rings.
    std::vector<double> cellCp(static_cast<size_t>(n));
    std::vector<Point3d> fp(static_cast<size_t>(n));
    for (int g = 0; g < n; ++g) {
        const AeroCell& cell = m_Cells[static_cast<size_t>(g)];
        // Cells are numbered strip by strip: with 4 cells a row, cell 6 is column 2 of strip 1.
        const size_t b = static_cast<size_t>(g / nc);
        const int r = g % nc;
        const double gg = strengths[static_cast<size_t>(g)];
        // Adds half of the ring's own edge k to half of the neighbour's edge a, the same line run
        // the other way. The strengths therefore subtract: 3 on this ring and 2 on the neighbour
        // leave (3 - 2) / 2 = 0.5 times the edge.
        auto half = [&](int k, bool hasNeighbour, int other, int a) {
            Point3d s = cell.VersusL[k] * gg / 2;
            if (hasNeighbour)
                s += m_Cells[static_cast<size_t>(other)].VersusL[a] * strengths[static_cast<size_t>(other)] / 2;
            return s;
        };
        // The foot edge meets the head edge of the ring one strip below. The first strip has no
        // such ring and keeps half of its own edge alone, as the last strip does with its head
        // edge.
        const Point3d s0 = half(0, g >= nc, g - nc, 2);
        // The downstream edge of a trailing ring adds nothing. The test also keeps g + 1 from
        // reaching into the next strip or past the last cell.
        const Point3d s1 = cell.Trailing ? Point3d() : half(1, true, g + 1, 3);
        const Point3d s2 = half(2, g < n - nc, g + nc, 0);
        // The luff edge has no ring ahead of it, so it counts in full; halving it would lose half
        // of its vortex. For r = 0, cell g - 1 would belong to the strip below.
        const Point3d s3 = r == 0 ? cell.VersusL[3] * gg : half(3, true, g - 1, 1);
        const Point3d sum = s0 + s1 + s2 + s3;
        const Point3d t = cell.Norm.cross_prod(sum / cell.Area) * 0.5;
        // The force lies wholly along the ring's normal. Take the unit ring as a sail of one cell,
        // with strength 1, q = 10 and flow along x: the foot and head halves cancel, sum is (0, 0,
        // -1), t is (-0.5, 0, 0), and the force is 20 along (0, 1, 0). Its coefficient is 20 / (10
        // * 1) = 2.
        fp[static_cast<size_t>(g)] = cell.Norm * (-4 * q[b] * cell.Area * m_StripDirection[b].dot(t));
        // In still air both the force and the divisor are zero, so the coefficient is set to 0
        // instead of dividing.
        cellCp[static_cast<size_t>(g)] = q[b] == 0 ? 0 : fp[static_cast<size_t>(g)].norm() / (q[b] * total);
    }

    // 2: strip sums, ended at each strip's trailing ring.
    std::vector<Point3d> fpc(strips);
    std::vector<double> cpc(strips);
    std::vector<double> stripArea(strips);
    double running = 0;
    for (int g = 0; g < n; ++g) {
        // By the time the trailing ring is reached this holds the strip's whole area, which then
        // weights the coefficients. Rings of area 1 and 3 with coefficients 0.4 and 0.2 give 0.25
        // * 0.4 + 0.75 * 0.2 = 0.25.
        running += m_Cells[static_cast<size_t>(g)].Area;
        if (!m_Cells[static_cast<size_t>(g)].Trailing)
            continue;
        const size_t b = static_cast<size_t>(g / nc);
        Point3d force;
        double cp = 0;
        for (int k = g - nc + 1; k <= g; ++k) {
            force += fp[static_cast<size_t>(k)];
            cp += m_Cells[static_cast<size_t>(k)].Area / running * cellCp[static_cast<size_t>(k)];
        }
        fpc[b] = force;
        cpc[b] = cp;
        stripArea[b] = running;
        // Without the reset the next strip's weights would be divided by the area of both strips.
        running = 0;
    }
    // From here on the log and the later stages read the members, since the local vectors have
    // been moved from.
    m_CellCp = std::move(cellCp);
    m_Fp = std::move(fp);
    m_Fpc = std::move(fpc);
    m_Cpc = std::move(cpc);
    if (log) {
        platform::CLocaleScope cLocale;
        DumpValues(log, "Cp :\n", m_CellCp);
        DumpPoints(log, "m_Fp :\n", m_Fp);
        DumpValues(log, "Areas\n", stripArea);
        DumpValues(log, "m_Cpc :\n", m_Cpc);
        DumpPoints(log, "m_Fpc :\n", m_Fpc);
    }

    // 3: the strips' coefficients: lengths of the component-scaled force, not
    // projections of it.
    m_Liftc.assign(strips, 0.0);
    m_IndDragc.assign(strips, 0.0);
    m_Clc.assign(strips, 0.0);
    m_Cdc.assign(strips, 0.0);
    m_Cdrivec.assign(strips, 0.0);
    m_Cheelc.assign(strips, 0.0);
    for (size_t b = 0; b < strips; ++b) {
        const Point3d& f = m_Fpc[b];
        const double beta = m_StripWindAngle[b];
        // The flow's angle in the sheet's frame, as build_twisted_flow used it for the strip's
        // direction.
        const double alpha = beta - m_SheetHeading * modelunits::kDegree;
        // Being a length, the value cannot be negative. With alpha at 30 degrees and a force of
        // (10, 100), lift comes to |(-5, 86.6)| = 86.7, where a projection would give 81.6, and
        // drag to |(8.66, 50)| = 50.7.
        m_Liftc[b] = Point3d(-std::sin(alpha) * f.x, std::cos(alpha) * f.y, 0).norm();
        m_IndDragc[b] = Point3d(std::sin(modelunits::kHalfPi - alpha) * f.x, std::sin(alpha) * f.y, 0).norm();
        m_Clc[b] = m_Liftc[b] / (q[b] * total);
        m_Cdc[b] = m_IndDragc[b] / (q[b] * total);
        // Turns lift and drag from the wind's direction to the x axis and across it. With Clc 1.0,
        // Cdc 0.2 and beta at 30 degrees, drive is 0.5 - 0.173 = 0.327 and heel 0.866 + 0.1 =
        // 0.966.
        m_Cdrivec[b] = m_Clc[b] * std::sin(beta) - m_Cdc[b] * std::cos(beta);
        m_Cheelc[b] = m_Clc[b] * std::cos(beta) + m_Cdc[b] * std::sin(beta);
    }
    if (log) {
        platform::CLocaleScope cLocale;
        const std::pair<const char*, const std::vector<double>*> stripValues[] = {
            {"Liftc :\n", &m_Liftc}, {"Ind_Dragc :\n", &m_IndDragc}, {"Clc :\n", &m_Clc},
            {"Cdc :\n", &m_Cdc},     {"Cdrivec :\n", &m_Cdrivec},    {"Cheelc :\n", &m_Cheelc},
        };
        for (const auto& [title, values] : stripValues)
            DumpValues(log, title, *values);
    }

    // 4: the sail's coefficients.
    CalculateResultValues();
    if (log) {
        platform::CLocaleScope cLocale;
        std::fputs("\n==============\nFEM Load\n=================\n\n", log);
        for (const Point3d& l : NodalLoads())
            std::fprintf(log, "%.5g, %.5g %.5g\n", l.x, l.y, l.z);
        // The log stays open after the run, so it is flushed to make the results readable before
        // CloseDebugFile.
        std::fflush(log);
    }
}

// For the four strip-based values the result is the strips' mean divided by the cells per row: 8
// strips of 0.4 with 4 cells each give 3.2 / 32 = 0.1.
void AeroAnalysisModule::CalculateResultValues()
{
    // Every sum is divided by the cell count, the strip sums too: the stored results
    // were made that way.
    auto mean = [&](const std::vector<double>& values) {
        double sum = 0;
        for (double v : values)
            sum += v;
        return sum / m_nCells;
    };
    m_Cp = mean(m_CellCp);
    m_CDrive = mean(m_Cdrivec);
    m_CHeel = mean(m_Cheelc);
    m_CLift = mean(m_Clc);
    m_CDrag = mean(m_Cdc);
}

// Replaces the ring forces alone and leaves the coefficients of the last run standing. GetFEMLoad
// and GetCpFull then work from the constant load.
void AeroAnalysisModule::DoConstLoad(double magnitude, double angleDegrees)
{
    double zMax = 0;
    // The first node sets the starting value, so a lattice lying wholly below z = 0 yields its
    // true highest z and not 0.
    for (size_t i = 0; i < m_DenseNodes.size(); ++i)
        zMax = i == 0 ? m_DenseNodes[i].z : std::max(zMax, m_DenseNodes[i].z);
    // The truncated pi over 180, not kDegree's rounding of it.
    const double a = angleDegrees * modelunits::kPi / 180;
    const Point3d v = Point3d(std::cos(a), std::sin(a), 0) * magnitude * zMax;
    std::vector<Point3d> forces;
    forces.reserve(m_Cells.size());
    for (const AeroCell& cell : m_Cells)
        forces.push_back(cell.Norm * v.scalar_prod(cell.Norm));
    m_Fp = std::move(forces);
}

// The triangles are counted as two rows for each row of quadrilaterals: 5 x 9 nodes give 4 a row
// in 16 rows, 64 in all.
std::vector<Point3i> AeroAnalysisModule::MakeFEM(int perRow, int rows, int* outPerRow, int* outRows)
{
    *outPerRow = perRow - 1;
    *outRows = 2 * rows - 2;
    return latticetri::MakeFEM(perRow, rows);
}

double AeroAnalysisModule::TriArea(const Point3d* nodes, Point3i triangle)
{
    return latticetri::HeronArea(nodes[triangle.x], nodes[triangle.y], nodes[triangle.z]);
}

// Spreads each ring's force over the dense triangles that lie on it, by area, and gives a third of
// each share to each corner. The list comes back empty unless there is exactly one force per ring.
std::vector<Point3d> AeroAnalysisModule::NodalLoads() const
{
    std::vector<Point3d> loads;
    if (m_Fp.empty() || m_Fp.size() != m_Cells.size() || m_nCellsPerRow < 1 || m_nStrips < 1)
        return loads;
    const int P = m_nDensePerRow;
    const int R = m_nDenseRows;
    loads.assign(m_DenseNodes.size(), Point3d());
    int perRow = 0;
    int triRows = 0;
    const std::vector<Point3i> triangles = MakeFEM(P, R, &perRow, &triRows);
    // A thinned lattice's triangles load the cell they lie in; the dense rows and
    // columns past the last thinned ones load the last strip and column.
    const int f = R <= kRowsAnalysedWhole ? 1 : std::max(m_Reduction, 1);
    for (size_t t = 0; t < triangles.size(); ++t) {
        // Two triangle rows make one dense row, hence the 2 * f below. With 20 x 33 dense nodes
        // and a factor of 4, triangle row 9 falls in strip 9 / 8 = 1, and column 18 gives 18 / 4 =
        // 4, which is held to the last column, 3.
        const int h = static_cast<int>(t / static_cast<size_t>(perRow));
        const int i = static_cast<int>(t % static_cast<size_t>(perRow));
        const int b = std::min(h / (2 * f), m_nStrips - 1);
        const int a = std::min(i / f, m_nCellsPerRow - 1);
        const size_t o = static_cast<size_t>(a + m_nCellsPerRow * b);
        const Point3i& tri = triangles[t];
        const Point3d& pa = m_DenseNodes[static_cast<size_t>(tri.x)];
        const Point3d& pb = m_DenseNodes[static_cast<size_t>(tri.y)];
        const Point3d& pc = m_DenseNodes[static_cast<size_t>(tri.z)];
        // A triangle of area 0.5 on a ring of area 16 takes 1/32 of that ring's force.
        const Point3d force = m_Fp[o] * (TriArea(m_DenseNodes.data(), tri) / m_Cells[o].Area);
        const Point3d n = latticetri::UnitNormal(pa, pb, pc);
        // The normal part of the share, always against the normal whatever the
        // force's side.
        const Point3d share = n * -n.scalar_prod(force) / 3;
        // Added rather than assigned, because neighbouring triangles share their corner nodes.
        loads[static_cast<size_t>(tri.x)] += share;
        loads[static_cast<size_t>(tri.y)] += share;
        loads[static_cast<size_t>(tri.z)] += share;
    }
    return loads;
}

Point3d* AeroAnalysisModule::GetFEMLoad(int* count) const
{
    *count = 0;
    if (m_Fp.empty())
        return nullptr;
    return newarray::CopyOrNull(NodalLoads(), *count);
}

// Divides every node's load by one reference, also in twisted flow where the strips differ in
// speed. With 20 m/s, a density of 1.229 and 10 m2, a load of 5 N gives 5 / 2458, about 0.002.
double* AeroAnalysisModule::GetCpFull(int* count) const
{
    std::vector<double> cp;
    const std::vector<Point3d> loads = NodalLoads();
    if (!loads.empty() && !m_StripVelocity.empty()) {
        const double v = m_StripVelocity.back().norm();
        const double area = calc_total_area(m_Cells, m_nCellsPerRow, m_nStrips);
        cp.reserve(loads.size());
        for (const Point3d& l : loads)
            cp.push_back(l.norm() / (v * v * m_AirDensity * 0.5 * area));
    }
    return newarray::Copy(cp, *count);
}

Point2d* AeroAnalysisModule::GetCpPlot(double heightFraction, int* count) const
{
    *count = 0;
    // A negative fraction names no row (its conversion to an unsigned row was undefined).
    if (!(heightFraction >= 0) || m_nDenseRows < 1)
        return nullptr;
    // With 9 dense rows, 0.5 gives ceil(4.5) = row 5, while 0.95 and 1 both give 9, which is taken
    // back to the top row, 8. A fraction of 1.05 gives 10 and is turned away. The comparison is
    // made in double, so a huge fraction never reaches the conversion to int.
    const double row = std::ceil(m_nDenseRows * heightFraction);
    if (row > m_nDenseRows)
        return nullptr;
    int r = static_cast<int>(row);
    if (r == m_nDenseRows)
        r -= 1;
    int n = 0;
    // GetCpFull hands over a new array, which this pointer frees on either way out.
    const std::unique_ptr<double[]> cp(GetCpFull(&n));
    if (n < m_nDensePerRow * m_nDenseRows || n == 0)
        return nullptr;
    std::vector<Point2d> plot;
    for (int i = 0; i < m_nDensePerRow; ++i) {
        const size_t k = static_cast<size_t>(i + r * m_nDensePerRow);
        plot.emplace_back(m_DenseNodes[k].x, cp[k]);
    }
    return newarray::Copy(plot, *count);
}

// The count is set even when the pointer is null, so a caller has to test the pointer before
// reading. GetCdc and GetCp behave the same way.
double* AeroAnalysisModule::GetClc(int* count)
{
    *count = m_nStrips;
    return m_Clc.empty() ? nullptr : m_Clc.data();
}

double* AeroAnalysisModule::GetCdc(int* count)
{
    *count = m_nStrips;
    return m_Cdc.empty() ? nullptr : m_Cdc.data();
}

double* AeroAnalysisModule::GetCp(int* count)
{
    *count = m_nCellsPerRow * m_nStrips;
    return m_CellCp.empty() ? nullptr : m_CellCp.data();
}

// Puts the coefficient on the first axis and the height on the second. The cell test ends the plot
// early if the rings are fewer than the strip values call for.
Point2d* AeroAnalysisModule::StripPlot(const std::vector<double>& values, int* count) const
{
    std::vector<Point2d> plot;
    for (size_t b = 0; b < values.size() && b * static_cast<size_t>(m_nCellsPerRow) < m_Cells.size(); ++b)
        plot.emplace_back(values[b], m_Cells[b * static_cast<size_t>(m_nCellsPerRow)].CPoint.z);
    return newarray::Copy(plot, *count);
}

Point2d* AeroAnalysisModule::GetCDrivecPlot(int* count) const { return StripPlot(m_Cdrivec, count); }
Point2d* AeroAnalysisModule::GetCHeelcPlot(int* count) const { return StripPlot(m_Cheelc, count); }
// The lift plot shows the lift coefficient, the drag plot the drag coefficient.
Point2d* AeroAnalysisModule::GetLiftcPlot(int* count) const { return StripPlot(m_Clc, count); }
Point2d* AeroAnalysisModule::GetDragcPlot(int* count) const { return StripPlot(m_Cdc, count); }

void AeroAnalysisModule::WriteMesh(const char* path) const
{
    // Repeats ReduceMesh's row limit, so that a lattice analysed whole is also written whole.
    const int b = m_nDenseRows > kRowsAnalysedWhole ? m_Reduction : 1;
    latticetext::Write(path, m_DenseNodes, m_nDensePerRow, m_nDenseRows, b);
}
