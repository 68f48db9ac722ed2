// A sail's results from its circulations: the force and pressure coefficient of each
// cell and strip, the strips' lift, drag, drive and heel coefficients, the sail's and
// the rig's coefficients, its centre of effort, and the lattice and flow queries that
// the displays, the aero-elastic loop and the batch runs read.
#include "analysis/aero/CAeroSailData.h"

#include "geometry/ModelRounding.h"
#include "geometry/NewArray.h"
#include "platform/NumericLocale.h"

#include <cmath>
#include <utility>

namespace {

// The directions a force is resolved in, for a wind angle less leeway a, heel phi,
// leeway lambda and sheeting angle s (radians).
struct AeroDirections {
    // Perpendicular to drag at any heel; both have length 1 when the heel is 0.
    Point3d lift;
    Point3d drag;
    // Horizontal whatever the heel, as is the heel direction; only leeway turns the two.
    Point3d drive;
    Point3d heel;
    Point3d sign; // a force against it points to windward
};

// Without heel or leeway, a wind angle of 90 degrees gives lift (-1, 0, 0), drag (0, 1, 0), drive
// (-1, 0, 0) and heel (0, 1, 0): all lift drives and all drag heels. The sign direction depends on
// s and phi but not on a, and the other four do not use s, so callers pass 0 for an angle they do
// not need.
AeroDirections Directions(double a, double phi, double lambda, double s)
{
    const double ca = std::cos(a);
    const double sa = std::sin(a);
    const double cp = std::cos(phi);
    const double sp = std::sin(phi);
    return {Point3d(-sa * cp, ca * cp, -ca * sp), Point3d(ca, sa * cp * cp, -sa * sp * cp),
            Point3d(-std::cos(lambda), std::sin(lambda), 0), Point3d(std::sin(lambda), std::cos(lambda), 0),
            Point3d(-std::sin(s), std::cos(s) * cp, -std::cos(s) * sp)};
}

// The length of the force, negative when it points against sign: (3, -4, 0) with sign (0, 1, 0)
// gives -5. A force square to sign counts as positive.
double SignedForceMagnitude(const Point3d& force, const Point3d& sign)
{
    const double m = force.norm();
    return force.dot(sign) < 0 ? -m : m;
}

// Callers hold a CLocaleScope while writing, because fprintf takes its decimal sign from the
// current locale.
void DumpLatticeValues(FILE* f, const char* title, const std::vector<double>& values)
{
    std::fputs(title, f);
    for (double v : values)
        std::fprintf(f, "%.5f\n", v);
}

void DumpLatticePoints(FILE* f, const char* title, std::vector<Point3d>& points)
{
    std::fputs(title, f);
    for (Point3d& p : points) {
        Point3d::dump(f, &p);
        std::fputs("\n", f);
    }
}

} // namespace

// Works in three stages that need each other's output: cell forces, then strip forces and
// coefficients, then the whole sail's. It expects one circulation per cell, in cell order, and the
// strips' velocities, angles and directions already set. A null debug skips the listings and
// changes no result.
void CAeroSailData::SailAnalysis(std::span<const double> gamma, FILE* debug)
{
    const double rho = m_airDensity;
    const double leeway = m_leeway * modelunits::kDegree;
    const double phi = m_heel * modelunits::kDegree;
    const int strips = m_nStrips;
    const int cellsPerRow = m_cellsPerRow;
    DropResults();
    if (m_cells.empty() || strips <= 0 || gamma.size() < m_cells.size())
        return;

    std::vector<double> q(static_cast<size_t>(strips));
    for (int r = 0; r < strips; ++r) {
        const double v = m_stripVel[static_cast<size_t>(r)].norm();
        // The share of the wind that runs along the heeled sail's height, which adds no pressure.
        // At 90 degrees to the wind and 30 degrees of heel it is 0.5, so the factor is 0.75:
        // density 1.2 and speed 10 give 45 instead of 60.
        const double cross = std::sin(m_stripAngle[static_cast<size_t>(r)] - leeway) * std::sin(phi);
        q[static_cast<size_t>(r)] = 0.5 * rho * v * v * (1 - cross * cross); // the heeled sail sees less of the wind
    }

    const size_t nCells = m_cells.size();
    m_Cp.assign(nCells, 0.0);
    m_Fp.assign(nCells, Point3d());
    m_Fpc.assign(static_cast<size_t>(strips), Point3d());
    m_Cpc.assign(static_cast<size_t>(strips), 0.0);
    std::vector<double> stripArea(static_cast<size_t>(strips), 0.0);
    m_force = Point3d();
    m_moment = Point3d();
    // The wind angle can be 0 here because only the sign direction is used.
    const Point3d sign = Directions(0, phi, leeway, m_sheetingAngle * modelunits::kDegree).sign;

    double runningArea = 0;
    // Relies on the cells lying strip by strip, with the trailing-edge cell last in each, since
    // that cell closes the strip's sums.
    for (size_t j = 0; j < nCells; ++j) {
        const AeroCell& cell = *m_cells[j];
        const size_t r = j / static_cast<size_t>(cellsPerRow);
        const Point3d& dir = m_stripDir[r];
        const double speed = m_stripVel[r].norm();
        // The bound vorticity between neighbouring rings; the leech edge is the wake's.
        double g = gamma[j];
        // The first cell of a strip has no ring ahead of it and keeps its full circulation: 3, 5,
        // 4 along a strip become 3, 2, -1. Subtracting there too would bring in the last ring of
        // the previous strip.
        if (j % static_cast<size_t>(cellsPerRow) != 0)
            g -= gamma[j - 1];
        const Point3d vorticity = (cell.edge[0] + cell.edge[2] + cell.edge[3]) * g / cell.area;
        // Half the velocity jump across the sheet: one side gains deltaV and the other loses it,
        // hence the factor 2 in the force and 4 in the coefficient.
        const Point3d deltaV = cell.normal.cross_prod(vorticity) / 2;
        const double along = dir.dot(deltaV);
        // The pressure difference times the area, along the normal. With density 1.2, speed 10,
        // area 2 and along = -0.5 the force is 24, a pressure of 12; over 0.5 * 1.2 * 100 = 60
        // that is the Cp of 0.2 set next.
        m_Fp[j] = cell.normal * (along * (-2 * rho * speed * cell.area));
        // A speed of 0 makes q 0 as well, so the test also keeps the division by speed from
        // failing in still air.
        m_Cp[j] = q[r] == 0 ? 0 : -4 * along / speed;
        m_force += m_Fp[j];
        runningArea += cell.area;
        if (cell.trailingEdge) {
            Point3d stripForce;
            for (size_t k = r * static_cast<size_t>(cellsPerRow); k <= j; ++k)
                stripForce += m_Fp[k];
            m_Fpc[r] = stripForce;
            m_Cpc[r] = SignedForceMagnitude(stripForce, sign) / (q[r] * runningArea);
            stripArea[r] = runningArea;
            // Cleared so that the next strip's area starts from nothing.
            runningArea = 0;
        }
    }
    if (debug) {
        platform::CLocaleScope cLocale;
        DumpLatticeValues(debug, "Cp -> pressure coefficient on each panel :\n", m_Cp);
        DumpLatticePoints(debug, "m_Fp -> aerodynamic force on each panel :\n", m_Fp);
        DumpLatticeValues(debug, "Area of each strip :\n", stripArea);
        DumpLatticeValues(debug, "m_Cpc -> pressure coefficient on each strip :\n", m_Cpc);
        DumpLatticePoints(debug, "m_Fpc -> aerodynamic force on each strip :\n", m_Fpc);
    }

    m_Liftc.assign(static_cast<size_t>(strips), 0.0);
    m_Ind_Dragc.assign(static_cast<size_t>(strips), 0.0);
    m_Clc.assign(static_cast<size_t>(strips), 0.0);
    m_Cdc.assign(static_cast<size_t>(strips), 0.0);
    m_Cdrivec.assign(static_cast<size_t>(strips), 0.0);
    m_Cheelc.assign(static_cast<size_t>(strips), 0.0);
    for (size_t r = 0; r < static_cast<size_t>(strips); ++r) {
        // Each strip is resolved in its own wind direction, so a wind that turns with height is
        // followed strip by strip. The sheeting angle is 0 because the sign direction is not used
        // here.
        const AeroDirections d = Directions(m_stripAngle[r] - leeway, phi, leeway, 0);
        const double qa = q[r] * stripArea[r];
        m_Liftc[r] = m_Fpc[r].dot(d.lift);
        m_Ind_Dragc[r] = m_Fpc[r].dot(d.drag);
        m_Clc[r] = m_Liftc[r] / qa;
        m_Cdc[r] = m_Ind_Dragc[r] / qa;
        m_Cdrivec[r] = m_Fpc[r].dot(d.drive) / qa;
        m_Cheelc[r] = m_Fpc[r].dot(d.heel) / qa;
    }
    if (debug) {
        platform::CLocaleScope cLocale;
        const std::pair<const char*, const std::vector<double>*> stripValues[] = {
            {"Liftc -> lift on each strip :\n", &m_Liftc},
            {"Ind_Dragc -> induced drag on each strip :\n", &m_Ind_Dragc},
            {"Clc -> lift coefficient on each strip :\n", &m_Clc},
            {"Cdc -> induced drag coefficient on each strip :\n", &m_Cdc},
            {"Cdrivec -> drive coefficient on each strip :\n", &m_Cdrivec},
            {"Cheelc -> heel coefficient on each strip :\n", &m_Cheelc},
        };
        for (const auto& [title, values] : stripValues)
            DumpLatticeValues(debug, title, *values);
    }

    // Has to follow the cell loop, which completes m_force.
    CalculateResultValues(q);
    if (debug) {
        platform::CLocaleScope cLocale;
        // These totals add up lifts and drags that were resolved in each strip's own wind, while
        // m_coeffRes resolves the summed force in the last strip's wind. The two can differ when
        // the strip angles do.
        const double total = q.back() * GetTotalArea();
        double lift = 0;
        double drag = 0;
        for (size_t r = 0; r < static_cast<size_t>(strips); ++r) {
            lift += m_Liftc[r];
            drag += m_Ind_Dragc[r];
        }
        std::fprintf(debug, " CP Total : %.4f\n", SignedForceMagnitude(m_force, sign) / total);
        std::fprintf(debug, " CL Total : %.4f\n", lift / total);
        std::fprintf(debug, " CD Total : %.4f\n", drag / total);
        std::fputs("\n==============\nFEM Load\n=================\n\n", debug);
        for (const Point3d& l : SpreadToNodes(m_Fp))
            std::fprintf(debug, "%.5g, %.5g %.5g\n", l.x, l.y, l.z);
        std::fflush(debug);
    }
}

// The last strip supplies both the reference pressure and the wind angle. With a pressure of 10,
// an area of 10, a wind angle of 90 degrees and no heel, leeway or sheeting, a force of (-30, 40,
// 0) gives CLift 0.3, CDrag 0.4, CDrive 0.3, CHeel 0.4 and Cp 0.5. Without strips the result stays
// as constructed.
CAeroCoeffRes CAeroSailData::CalculateCoeffResultValues(std::span<const double> stripQ, const Point3d& force,
                                                        double area) const
{
    CAeroCoeffRes res;
    if (stripQ.empty() || m_stripAngle.empty())
        return res;
    const double leeway = m_leeway * modelunits::kDegree;
    const AeroDirections d = Directions(m_stripAngle.back() - leeway, m_heel * modelunits::kDegree, leeway,
                                        m_sheetingAngle * modelunits::kDegree);
    const double c = stripQ.back() * area;
    res.Cp = SignedForceMagnitude(force, d.sign) / c;
    res.CLift = force.dot(d.lift) / c;
    res.CDrag = force.dot(d.drag) / c;
    res.CDrive = force.dot(d.drive) / c;
    res.CHeel = force.dot(d.heel) / c;
    return res;
}

void CAeroSailData::CalculateResultValues(std::span<const double> stripQ)
{
    const double area = GetTotalArea();
    m_coeffRes = CalculateCoeffResultValues(stripQ, m_force, area);
    m_coeffResRig = CalculateCoeffResultValues(stripQ, m_rigDragForce, m_rigDragArea);
    // The total divides the summed force by the summed area; adding the two sets of coefficients
    // would not give this, as their areas differ.
    m_coeffResTot = CalculateCoeffResultValues(stripQ, m_force + m_rigDragForce, area + m_rigDragArea);
}

// Points into the sail's own list, so the caller must not free it, and a new analysis makes it
// stale. The count is set even when the result is null, so test the pointer. GetClc and GetCdc
// work the same way.
double* CAeroSailData::GetCp(int* count)
{
    *count = m_nStrips * m_cellsPerRow;
    return m_Cp.empty() ? nullptr : m_Cp.data();
}

double* CAeroSailData::GetClc(int* count)
{
    *count = m_nStrips;
    return m_Clc.empty() ? nullptr : m_Clc.data();
}

double* CAeroSailData::GetCdc(int* count)
{
    *count = m_nStrips;
    return m_Cdc.empty() ? nullptr : m_Cdc.data();
}

// Also a pointer into the member, and a writable one: changes through it reach the loads and
// pressures derived from m_Fp.
Point3d* CAeroSailData::GetFp() { return m_Fp.empty() ? nullptr : m_Fp.data(); }

// Pairs each strip's value, as x, with the height of the strip's first cell centre, as y. Unlike
// GetCp, this returns a new array that the caller owns.
Point2d* CAeroSailData::StripPlot(const std::vector<double>& values, int* count) const
{
    std::vector<Point2d> plot;
    for (size_t r = 0; r < values.size() && r * static_cast<size_t>(m_cellsPerRow) < m_cells.size(); ++r)
        plot.emplace_back(values[r], m_cells[r * static_cast<size_t>(m_cellsPerRow)]->centre.z);
    return newarray::Copy(plot, *count);
}

Point2d* CAeroSailData::GetCDrivecPlot(int* count) const { return StripPlot(m_Cdrivec, count); }
Point2d* CAeroSailData::GetCHeelcPlot(int* count) const { return StripPlot(m_Cheelc, count); }
Point2d* CAeroSailData::GetLiftcPlot(int* count) const { return StripPlot(m_Clc, count); }
Point2d* CAeroSailData::GetDragcPlot(int* count) const { return StripPlot(m_Cdc, count); }

// Adds to the caller's totals without clearing them, so several sails can be summed into one
// centre; start both at zero.
void CAeroSailData::SumCenterOfEffort(Point3d& weightedSum, double& weight) const
{
    // The across-boat share of each cell's pressure force.
    for (size_t j = 0; j < m_cells.size() && j < m_Cp.size(); ++j) {
        const AeroCell& cell = *m_cells[j];
        const double w = m_Cp[j] * cell.area * cell.normal.y;
        weightedSum += cell.centre * w;
        weight += w;
    }
}

// Weights 3 and 1 at heights 2 and 6 give (6 + 6) / 4 = 3. Weights that are all negative give the
// same point, as the signs cancel. A zero weight returns a default point instead of dividing by 0.
Point3d CAeroSailData::GetCenterOfEffort() const
{
    Point3d sum;
    double weight = 0;
    SumCenterOfEffort(sum, weight);
    return weight == 0 ? Point3d() : sum / weight;
}

// Counts every cell, the first m_nWingPoints of each strip included.
double CAeroSailData::GetTotalArea() const
{
    double area = 0;
    for (const std::unique_ptr<AeroCell>& cell : m_cells)
        area += cell->area;
    return area;
}

Point3d CAeroSailData::GetWindVel() const
{
    const double theta = m_windAngle * modelunits::kDegree;
    const double v = m_windSpeed;
    if (m_twisted) {
        // In the twisted case the boat's speed is added along x to the entered wind. Wind 8 at 90
        // degrees and boat speed 6 give 8 across and 6 along, so the result is (6, 8, 0), of
        // length 10.
        const double across = std::sin(theta) * v;
        const double along = std::cos(theta) * v + m_boatSpeed;
        const double a = std::atan(across / along);
        return Point3d(std::cos(a), std::sin(a), 0) * std::sqrt(along * along + across * across);
    }
    return Point3d(std::cos(theta), std::sin(theta), 0) * v;
}

// In radians. With m_heeledReference the entered angle is measured in the heeled plane and is
// opened out to the upright one: 45 degrees at 60 degrees of heel becomes atan(1 / 0.5), about
// 63.4 degrees.
double CAeroSailData::GetOutputAWA() const
{
    const double theta = m_windAngle * modelunits::kDegree;
    if (m_twisted)
        return std::atan(m_windSpeed * std::sin(theta) / (m_windSpeed * std::cos(theta) + m_boatSpeed));
    if (m_heeledReference)
        return std::atan(std::tan(theta) / std::cos(m_heel * modelunits::kDegree));
    return theta;
}

// The counterpart of GetOutputAWA: its tangent is multiplied by the cosine of the heel. An upright
// 45 degrees at 60 degrees of heel gives atan(0.5), about 26.6 degrees, while an angle entered in
// the heeled plane needs no change.
double CAeroSailData::GetOutputAWAHeeled() const
{
    const double theta = m_windAngle * modelunits::kDegree;
    const double cosHeel = std::cos(m_heel * modelunits::kDegree);
    if (m_twisted)
        return std::atan(cosHeel * m_windSpeed * std::sin(theta) / (m_windSpeed * std::cos(theta) + m_boatSpeed));
    if (m_heeledReference)
        return theta;
    return std::atan(cosHeel * std::tan(theta));
}

// An untwisted wind is entered as the apparent one, so there is no true angle to report and 0
// stands in for it.
double CAeroSailData::GetOutputTWA() const { return m_twisted ? m_windAngle * modelunits::kDegree : 0; }

Point3d CAeroSailData::GetTack() const { return m_nodes.empty() ? Point3d() : m_nodes.front(); }

// Nodes run along a row from the luff, and the rows run up from the foot. With 5 per row and 4
// rows the tack is node 0, the clew 4, the luff end of the head 15 and its leech end 19.
Point3d CAeroSailData::GetClew() const
{
    return m_nodes.empty() ? Point3d() : m_nodes[static_cast<size_t>(m_perRow - 1)];
}

Point3d CAeroSailData::GetHeadLuff() const
{
    return m_nodes.empty() ? Point3d() : m_nodes[static_cast<size_t>((m_rows - 1) * m_perRow)];
}

Point3d CAeroSailData::GetHeadLeech() const { return m_nodes.empty() ? Point3d() : m_nodes.back(); }

double CAeroSailData::GetZRef() const { return m_inputMesh.empty() ? 0 : m_inputMesh.front().z; }

// Measured up the first column of the input mesh, not on the positioned nodes, from the first row
// to the last.
double CAeroSailData::GetZExtent() const
{
    if (m_inputMesh.empty())
        return 0;
    return m_inputMesh[static_cast<size_t>((m_inputRows - 1) * m_inputPerRow)].z - m_inputMesh.front().z;
}

Point3d* CAeroSailData::GetPoints(int* perRow, int* rows, bool sailOnly)
{
    if (!sailOnly)
        return GetDenseNodes(perRow, rows);
    // The shift is applied only when wing columns are dropped. With 12 nodes per row and 3 wing
    // points, 9 columns remain and perRow reports 9.
    const Point3d offset = m_nWingPoints > 0 ? GetTackOffset() : Point3d();
    std::vector<Point3d> points;
    for (int r = 0; r < m_rows; ++r)
        for (int c = m_nWingPoints; c < m_perRow; ++c)
            points.push_back(m_nodes[static_cast<size_t>(r * m_perRow + c)] + offset);
    *perRow = m_perRow - m_nWingPoints;
    *rows = m_rows;
    return newarray::Copy(points);
}

// Gives the cell centres, one fewer each way than the nodes. Both counts are cleared first, so a
// null result comes with an empty grid.
Point3d* CAeroSailData::GetControlPoints(int* perRow, int* rows, bool sailOnly) const
{
    *perRow = 0;
    *rows = 0;
    if (m_cells.empty())
        return nullptr;
    const int skip = sailOnly ? m_nWingPoints : 0;
    const Point3d offset = skip > 0 ? GetTackOffset() : Point3d();
    std::vector<Point3d> points;
    for (int r = 0; r < m_nStrips; ++r)
        for (int c = skip; c < m_cellsPerRow; ++c)
            points.push_back(m_cells[static_cast<size_t>(r * m_cellsPerRow + c)]->centre + offset);
    *perRow = m_cellsPerRow - skip;
    *rows = m_nStrips;
    return newarray::Copy(points);
}

// These are the centres of each strip's first cell, so they lie slightly behind the luff edge
// itself.
Point3d* CAeroSailData::GetLuffPoints(int* count) const
{
    std::vector<Point3d> points;
    for (int r = 0; r < m_nStrips && !m_cells.empty(); ++r)
        points.push_back(m_cells[static_cast<size_t>(r * m_cellsPerRow)]->centre);
    return newarray::Copy(points, *count);
}

// Every two successive points form one separate line, and count is the number of points, twice the
// number of lines.
Point3d* CAeroSailData::GetWakeLines(int* count) const
{
    std::vector<Point3d> pairs;
    for (const std::unique_ptr<VortexSeg>& s : m_wakeSegs) {
        pairs.push_back(s->start);
        pairs.push_back(s->end);
    }
    const size_t np = m_wakeNPoints;
    // Each trailing-edge segment owns np successive wake segments, and the last of them is joined
    // back to that segment's end. With np = 10, i = 2 takes wake segment 29; the bound stops
    // before an incomplete group.
    for (size_t i = 0; i < m_teSegs.size() && (i + 1) * np <= m_wakeSegs.size(); ++i) {
        pairs.push_back(m_wakeSegs[(i + 1) * np - 1]->end);
        pairs.push_back(m_teSegs[i]->end);
    }
    return newarray::Copy(pairs, *count);
}
