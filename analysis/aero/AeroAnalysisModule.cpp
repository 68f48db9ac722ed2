// The single-sail analysis's set-up: constants and defaults, thinning of the caller's
// lattice, the rings and their images, and the onset flow of every strip.
#include "analysis/aero/AeroAnalysisModule.h"

#include "analysis/core/Constants.h"
#include "analysis/aero/detail/DebugDump.h"
#include "analysis/aero/detail/LatticeArchive.h"
#include "geometry/ModelRounding.h"
#include "geometry/NewArray.h"
#include "platform/NumericLocale.h"
#include "platform/TextFile.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>

namespace {

// The values this class falls back to without the library's constants: its own air
// density, not that of Constants.
constexpr AeroConstants kFallback{0.001, 0.1, 5, 1e-5, 1.229};
// The twisted flow's logarithmic profile: the friction speed's share of the wind over
// von Karman's constant as the stored runs had it, and the roughness length (m).
constexpr double kFrictionShare = 0.04;
// Divides kFrictionShare in the logarithmic profile. At the default wind speed of 20 m/s the
// factor before the logarithm is 20 * 0.04 / 0.42, about 1.905 m/s.
constexpr double kKarman = 0.42;
constexpr double kRoughness = 0.0003;

Point3d UnitDirection(double angle) { return Point3d(std::cos(angle), std::sin(angle), 0); }

} // namespace

// The corners must come in ring order, because the normal and the edges depend on it. A unit ring
// (0,0,0), (1,0,0), (1,0,1), (0,0,1) gets area 1, control point (0.5, 0, 0.5) and normal (0, 1,
// 0).
AeroAnalysisModule::AeroCell::AeroCell(const Point3d& c1, const Point3d& c2, const Point3d& c3, const Point3d& c4,
                                       bool trailing)
    : Verts{c1, c2, c3, c4}, Trailing(trailing)
{
    Area = (c2 - c1).cross_prod(c4 - c1).norm();
    CPoint = Point3d(c1.x + (c2.x - c1.x) * 0.5, c1.y + (c2.y - c1.y) * 0.5, c1.z + (c4.z - c1.z) * 0.5);
    const Point3d n = (c4 - c2).cross_prod(c3 - c1);
    Norm = n / n.norm();
    // The modulo closes the loop: edge 3 runs from corner 3 back to corner 0. Two rings that share
    // an edge therefore run along it in opposite directions, which the force sum in SailAnalysis
    // relies on.
    for (int k = 0; k < 4; ++k) {
        VersusL[k] = Verts[(k + 1) % 4] - Verts[k];
        VersusB[k] = VersusL[k] / VersusL[k].norm();
    }
}

// The corner order is kept while the geometry is mirrored, so the derived normal is the reflected
// one with its sign turned: (nx, ny, nz) becomes (-nx, -ny, nz). The unit ring's (0, 1, 0) gives
// (0, -1, 0).
AeroAnalysisModule::AeroCell AeroAnalysisModule::AeroCell::Image() const
{
    auto mirror = [](const Point3d& p) { return Point3d(p.x, p.y, -p.z); };
    return AeroCell(mirror(Verts[0]), mirror(Verts[1]), mirror(Verts[2]), mirror(Verts[3]), Trailing);
}

// Start stays start, so the image's control point, set by the constructor, is the mirror of the
// original's.
AeroAnalysisModule::VortexSeg AeroAnalysisModule::VortexSeg::Image() const
{
    return VortexSeg(Point3d(Start.x, Start.y, -Start.z), Point3d(End.x, End.y, -End.z), Trailing);
}

AeroAnalysisModule::AeroAnalysisModule()
{
    ConstructorHelper();
    m_UsrMaxPf = DBL_MAX;
    m_bDebugDump = true;
}

AeroAnalysisModule::AeroAnalysisModule(const Point3d* nodes, int nodesPerRow, int rows, int reduction)
{
    // Must run before the nodes are copied in, because it empties both lattices and sets the
    // reduction back to 1.
    ConstructorHelper();
    if (nodes != nullptr && nodesPerRow > 0 && rows > 0) {
        m_DenseNodes.assign(nodes, nodes + static_cast<size_t>(nodesPerRow) * static_cast<size_t>(rows));
        m_nDensePerRow = nodesPerRow;
        m_nDenseRows = rows;
    }
    // Kept as passed, even when ReduceMesh clamps it or leaves the lattice whole. NodalLoads
    // therefore applies the same clamp and the same row limit again.
    m_Reduction = reduction;
    m_bDebugDump = false;
    ReduceMesh(reduction);
    m_UsrMaxPf = DBL_MAX;
}

AeroAnalysisModule::~AeroAnalysisModule() { CloseDebugFile(); }

void AeroAnalysisModule::ConstructorHelper()
{
    const AeroConstants c = CopyAeroConstants(kFallback, "AeroAnalysisModule");
    m_CoreMin = c.coreMin;
    m_CoreMax = c.coreMax;
    m_nIterations = c.iterations;
    m_TimeStep = c.timeStep;
    m_AirDensity = c.airDensity;
    m_BoomAngle = 10.3;
    m_Heel = 0.0;
    m_Leeway = 0.0;
    m_WindAngle = 35.0;
    m_WindSpeed = 20.0;
    m_BoatSpeed = 5.0;
    m_Twisted = false;
    m_WakeLength = 10.0;
    m_WakeNPoints = 11;
    m_Reduction = 1;
    m_nDensePerRow = m_nDenseRows = m_nPerRow = m_nRows = 0;
    m_DenseNodes.clear();
    m_Nodes.clear();
}

// The new count reaches m_nWakeSegs only when SetDerivedCounts next runs, so it should be set
// before Initalise.
bool AeroAnalysisModule::SetWakeNPoints(unsigned points)
{
    // Above the cap a stored analysis could not be read again.
    if (points < 2 || points > aeroarchive::kMaxWakePoints)
        return false;
    m_WakeNPoints = points;
    return true;
}

// The pointer is reset after closing, so Initalise, Serialize and the destructor can each call
// this whether or not a log is open.
void AeroAnalysisModule::CloseDebugFile()
{
    if (m_DebugFile != nullptr) {
        std::fclose(m_DebugFile);
        m_DebugFile = nullptr;
    }
}

// Thinning starts at node 0 and may stop short of the far edges. With 20 x 33 dense nodes and a
// factor of 4, the columns kept are 0, 4, 8, 12 and 16 and the rows 0 to 32, which makes 5 x 9
// nodes. Dense columns 17 to 19 have no thinned counterpart, and NodalLoads has to allow for that.
void AeroAnalysisModule::ReduceMesh(int factor)
{
    m_Nodes.clear();
    // A factor of 0 would divide by zero below, and a negative one would give wrong counts.
    int c = std::max(factor, 1);
    if (m_nDenseRows <= kRowsAnalysedWhole)
        c = 1;
    if (m_nDensePerRow < 1 || m_nDenseRows < 1) {
        m_nPerRow = m_nRows = 0;
        return;
    }
    m_nPerRow = (m_nDensePerRow - 1) / c + 1;
    m_nRows = (m_nDenseRows - 1) / c + 1;
    m_Nodes.reserve(static_cast<size_t>(m_nPerRow) * static_cast<size_t>(m_nRows));
    // Rows form the outer loop, so the thinned lattice keeps the i + perRow j order that
    // build_cell_lists indexes by.
    for (int j = 0; j < m_nRows; ++j)
        for (int i = 0; i < m_nPerRow; ++i)
            m_Nodes.push_back(m_DenseNodes[static_cast<size_t>(c * j) * static_cast<size_t>(m_nDensePerRow) +
                                           static_cast<size_t>(c * i)]);
}

// Needs the analysed lattice's size and the wake point count. 5 x 9 nodes with 11 wake points give
// 4 cells a row, 8 strips, 32 cells, 9 trailing lines (one per node row, so one more than the
// strips) and 99 wake segments.
void AeroAnalysisModule::SetDerivedCounts()
{
    // A lattice without a cell has no strips; its counts are 0 rather than negative.
    const bool cells = m_nPerRow >= 2 && m_nRows >= 2;
    m_nCellsPerRow = cells ? m_nPerRow - 1 : 0;
    m_nStrips = cells ? m_nRows - 1 : 0;
    m_nCells = m_nCellsPerRow * m_nStrips;
    m_nTrailingLines = cells ? m_nRows : 0;
    // Multiplied in 64 bits and then capped, so that a large lattice cannot overflow the int
    // count.
    const long long segs = static_cast<long long>(m_nTrailingLines) * m_WakeNPoints;
    m_nWakeSegs = segs > INT_MAX ? INT_MAX : static_cast<int>(segs);
    m_nNodes = m_nPerRow * m_nRows;
}

// The order matters: the counts size the cell lists, and the heel rotation must come before the
// cells and the strip flow, which both read the rotated nodes. The rotation is done in place, so a
// second call with rotateByHeel turns the lattice by the heel once more.
void AeroAnalysisModule::Initalise(bool rotateByHeel)
{
    CloseDebugFile();
    if (m_bDebugDump)
        m_DebugFile = platform::OpenTextFile("debug_out.txt", "w");
    SetDerivedCounts();
    if (rotateByHeel) {
        const double angle = -m_Heel * modelunits::kDegree;
        for (Point3d& p : m_Nodes)
            p = p.rotateX(angle);
        // The dense nodes turn with the analysed ones, because NodalLoads spreads forces found on
        // the one lattice over the triangles of the other.
        for (Point3d& p : m_DenseNodes)
            p = p.rotateX(angle);
    }
    build_cell_lists();
    if (m_DebugFile != nullptr) {
        platform::CLocaleScope cLocale;
        std::fputs("Real Sail\n", m_DebugFile);
        for (AeroCell& cell : m_Cells)
            aerodump::Cell(m_DebugFile, cell.Verts, cell.Area, cell.CPoint, cell.Norm, cell.VersusL, cell.VersusB,
                           cell.Trailing);
        std::fputs("Image Sail\n", m_DebugFile);
        for (AeroCell& cell : m_ImageCells)
            aerodump::Cell(m_DebugFile, cell.Verts, cell.Area, cell.CPoint, cell.Norm, cell.VersusL, cell.VersusB,
                           cell.Trailing);
    }
    build_twisted_flow();
}

void AeroAnalysisModule::build_cell_lists()
{
    m_Cells.clear();
    m_ImageCells.clear();
    // Without enough nodes for the counts both lists stay empty, and the node lookups below cannot
    // run past the end.
    if (m_Nodes.size() < static_cast<size_t>(m_nPerRow) * static_cast<size_t>(m_nRows))
        return;
    m_Cells.reserve(static_cast<size_t>(m_nCells));
    m_ImageCells.reserve(static_cast<size_t>(m_nCells));
    auto node = [&](int i, int j) { return m_Nodes[static_cast<size_t>(i + m_nPerRow * j)]; };
    for (int j = 0; j < m_nStrips; ++j)
        for (int i = 0; i < m_nCellsPerRow; ++i) {
            // Just the last cell of a row is flagged as trailing, so each strip has exactly one.
            // SailAnalysis closes its strip sums on that flag.
            m_Cells.emplace_back(node(i, j), node(i + 1, j), node(i + 1, j + 1), node(i, j + 1),
                                 i == m_nCellsPerRow - 1);
            m_ImageCells.push_back(m_Cells.back().Image());
        }
}

// Flow directions are turned into the sheet's frame by taking off boom angle plus leeway. With the
// defaults, uniform flow has the angle 35 - 10.3 - 0 = 24.7 degrees and the velocity (18.17, 8.36)
// on every strip.
void AeroAnalysisModule::build_twisted_flow()
{
    const size_t strips = static_cast<size_t>(std::max(m_nStrips, 0));
    m_StripVelocity.assign(strips, Point3d());
    m_StripDirection.assign(strips, Point3d());
    m_StripWindAngle.assign(strips, 0.0);
    // Stays in degrees and is read again by SailAnalysis, so a later change of boom angle or
    // leeway counts only after the flow is rebuilt.
    m_SheetHeading = m_BoomAngle + m_Leeway;
    m_FlowAngle = (m_WindAngle - m_SheetHeading) * modelunits::kDegree;
    if (!m_Twisted) {
        m_FlowDirection = UnitDirection(m_FlowAngle);
        m_FlowVelocity = m_FlowDirection * m_WindSpeed;
        for (size_t r = 0; r < strips; ++r) {
            m_StripVelocity[r] = m_FlowVelocity;
            m_StripDirection[r] = m_FlowDirection;
            // The wind angle is stored without the sheet heading taken off, as in the twisted
            // branch, because SailAnalysis subtracts the heading itself.
            m_StripWindAngle[r] = m_WindAngle * modelunits::kDegree;
        }
        return;
    }
    const double beta = m_WindAngle * modelunits::kDegree;
    for (size_t r = 0; r < strips; ++r) {
        // The strip's upper luff node: with 5 nodes a row, strip 0 takes element 5, the first node
        // of row 1. The height used is that node's distance from the origin, not its z.
        const size_t luff = (r + 1) * static_cast<size_t>(m_nPerRow);
        const double h = luff < m_Nodes.size() ? m_Nodes[luff].norm() : 0.0;
        // For h = 10 m and the defaults u is about 19.8 m/s. Adding the boat speed of 5 along x
        // gives the flow (21.2, 11.4), which is 24.1 m/s at about 28.2 degrees.
        const double u = m_WindSpeed * kFrictionShare / kKarman * std::log(h / kRoughness);
        const double vx = u * std::cos(beta) + m_BoatSpeed;
        const double vy = u * std::sin(beta);
        // The one-argument arctangent, as the stored runs were made with: a flow from
        // astern of the beam folds forward.
        const double g = std::atan(vy / vx);
        m_FlowAngle = g - m_SheetHeading * modelunits::kDegree;
        m_FlowDirection = UnitDirection(m_FlowAngle);
        // The three flow members are overwritten for each strip and end up holding the top strip's
        // values; the strip vectors keep them all.
        m_FlowVelocity = m_FlowDirection * std::sqrt(vx * vx + vy * vy);
        m_StripVelocity[r] = m_FlowVelocity;
        m_StripDirection[r] = m_FlowDirection;
        m_StripWindAngle[r] = g;
    }
}

// The tests run from the highest limit down, so the first match decides. The limits are strict:
// 8.745 itself gives 5.0, and 2.057 gives 0.01.
double AeroAnalysisModule::find_twist_z0(double x)
{
    if (x > 8.745)
        return 20.0;
    if (x > 5.659)
        return 5.0;
    if (x > 2.057)
        return 0.5;
    return 0.01;
}

// The pointer is into m_Nodes and ends with any rebuild of that vector. Nodes changed through it
// reach the cells and the strip flow only at the next Initalise.
Point3d* AeroAnalysisModule::GetPoints(int* perRow, int* rows)
{
    *perRow = m_nPerRow;
    *rows = m_nRows;
    return m_Nodes.empty() ? nullptr : m_Nodes.data();
}

const Point3d* AeroAnalysisModule::GetDenseNodes(int* perRow, int* rows) const
{
    *perRow = m_nDensePerRow;
    *rows = m_nDenseRows;
    return m_DenseNodes.empty() ? nullptr : m_DenseNodes.data();
}

std::vector<Point3d> AeroAnalysisModule::CellControlPoints() const
{
    std::vector<Point3d> points;
    points.reserve(m_Cells.size());
    for (const AeroCell& cell : m_Cells)
        points.push_back(cell.CPoint);
    return points;
}

// The caller owns the array. Once the cells are built, the point of cell a in strip b is element a
// + cellsPerRow b.
Point3d* AeroAnalysisModule::GetControlPoints(int* cellsPerRow, int* strips) const
{
    *cellsPerRow = m_nCellsPerRow;
    *strips = m_nStrips;
    return newarray::Copy(CellControlPoints());
}

Point3d* AeroAnalysisModule::GetLuffPoints(int* count) const
{
    std::vector<Point3d> points;
    // The first cell of strip r is element r * m_nCellsPerRow, and the second test ends the loop
    // when the cells have not been built.
    for (int r = 0; r < m_nStrips && static_cast<size_t>(r * m_nCellsPerRow) < m_Cells.size(); ++r)
        points.push_back(m_Cells[static_cast<size_t>(r * m_nCellsPerRow)].CPoint);
    return newarray::Copy(points, *count);
}
