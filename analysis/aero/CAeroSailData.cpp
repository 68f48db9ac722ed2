// One sail of the multi-sail analysis: its construction from the mesh builder's
// lattices, its copy, its boom angles and its lattice accessors.
#include "analysis/aero/CAeroSailData.h"

#include "platform/Archive.h"

#include "analysis/aero/detail/LatticeArchive.h"

#include "analysis/core/Constants.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "rig/BoomMountedHeadsail.h"
#include "rig/CRigData.h"

#include <cfloat>
#include <cmath>

// Builds a sail's lattice from the mesh builder's nodes and answers queries about its shape and
// boom angles. Each lattice constructor first sets defaults through ConstructorHelper, then
// gathers the nodes, hands them to SetInputMesh and collects cell centres. Where a wing mast is
// included, empty slots are left at the front of every row, and PlaceWingPoints fills them before
// the lattice is handed over. SetInputMesh keeps two copies, the input lattice and the nodes to be
// positioned, which start out equal. The boom angles are worked out from the input copy.
IMPLEMENT_SERIAL(CAeroSailData, CObject, VERSIONABLE_SCHEMA | 12)

namespace {

// The mast points a wing mast puts ahead of each row's luff.
constexpr int kWingPoints = 3;

// Every other node of a doubled lattice in both directions: the lattice's corners.
std::vector<Point3d> EvenNodes(const Point3d* nodes, int perRow, int rows, int leading)
{
    // Sizes must be odd: 9 nodes by 5 rows give 5 by 3, and 3 leading slots widen each row to 8.
    // With 8 nodes a row the last column would read index 8, already the next row's first node.
    const int outPerRow = perRow / 2 + 1;
    const int outRows = rows / 2 + 1;
    std::vector<Point3d> out(static_cast<size_t>((outPerRow + leading) * outRows));
    for (int r = 0; r < outRows; ++r)
        for (int c = 0; c < outPerRow; ++c)
            out[static_cast<size_t>(r * (outPerRow + leading) + leading + c)] = nodes[2 * r * perRow + 2 * c];
    return out;
}

// The odd-odd nodes of a doubled lattice: one per cell, the cell's centre.
Point3d OddNode(const Point3d* nodes, int perRow, int cell, int strip)
{
    // With 9 nodes per doubled row, cell 1 of strip 0 is node 1 * 9 + 3 = 12.
    return nodes[(2 * strip + 1) * perRow + 2 * cell + 1];
}

// Stands in for a centre where the mesh builder has none, as in the cells between mast points.
Point3d CornerMean(const std::vector<Point3d>& nodes, int perRow, int cell, int strip)
{
    const size_t p0 = static_cast<size_t>(strip * perRow + cell);
    const size_t p3 = p0 + static_cast<size_t>(perRow);
    return (nodes[p0] + nodes[p0 + 1] + nodes[p3 + 1] + nodes[p3]) / 4;
}

bool HasBoom(CBasicSail::SailType_t type)
{
    return type == CBasicSail::Main || type == CBasicSail::Gaff || type == CBasicSail::GaffLow ||
           type == CBasicSail::Dhow || type == CBasicSail::GaffTopsail;
}

} // namespace

CAeroSailData::CAeroSailData() { ConstructorHelper(); }

CAeroSailData::CAeroSailData(const Point3d* nodes, int per_row, int rows)
{
    ConstructorHelper();
    SetInputMesh(EvenNodes(nodes, per_row, rows, 0), per_row / 2 + 1, rows / 2 + 1);
    for (int r = 0; r + 1 < m_inputRows; ++r)
        for (int c = 0; c + 1 < m_inputPerRow; ++c)
            m_cellCentres.push_back(OddNode(nodes, per_row, c, r));
}

CAeroSailData::CAeroSailData(const Point3d* nodes, int per_row, int rows, CWingMastDef* wing)
{
    ConstructorHelper();
    // This must follow ConstructorHelper, which sets the wing point count back to 0. A null wing,
    // or one that does not include the mast, leaves a plain sail.
    if (wing && wing->GetIncludeWingMast()) {
        m_wing = *wing;
        m_nWingPoints = kWingPoints;
    }
    const int perRow = per_row / 2 + 1 + m_nWingPoints;
    const int nRows = rows / 2 + 1;
    std::vector<Point3d> lattice = EvenNodes(nodes, per_row, rows, m_nWingPoints);
    // The mast points are measured from the sail's luff, so the sail nodes have to be in place
    // already.
    if (m_nWingPoints > 0)
        PlaceWingPoints(lattice, perRow, nRows);
    SetInputMesh(std::move(lattice), perRow, nRows);
    // The first three cells of a row touch a mast point and have no node in the doubled lattice;
    // the column is shifted back by the wing points for the others.
    for (int r = 0; r + 1 < m_inputRows; ++r)
        for (int c = 0; c + 1 < m_inputPerRow; ++c)
            m_cellCentres.push_back(c < m_nWingPoints ? CornerMean(m_inputMesh, perRow, c, r)
                                                      : OddNode(nodes, per_row, c - m_nWingPoints, r));
    // The sail type is still the default Main here, so the foot's slope is stored whatever type is
    // set later.
    CalcBoomAngle();
}

CAeroSailData::CAeroSailData(const Point3d* nodes, int per_row, int rows, Point3d* centres, int centresPerRow,
                             int centreRows, CWingMastDef* wing)
{
    ConstructorHelper();
    if (wing && wing->GetIncludeWingMast()) {
        m_wing = *wing;
        m_nWingPoints = kWingPoints;
    }
    const int perRow = per_row + m_nWingPoints;
    std::vector<Point3d> lattice(static_cast<size_t>(perRow * rows));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < per_row; ++c)
            lattice[static_cast<size_t>(r * perRow + m_nWingPoints + c)] = nodes[r * per_row + c];
    if (m_nWingPoints > 0)
        PlaceWingPoints(lattice, perRow, rows);
    SetInputMesh(std::move(lattice), perRow, rows);
    if (centres) {
        const int cellsPerRow = perRow - 1;
        const int strips = rows - 1;
        // Equal totals mean the centres already cover the mast cells too, and they are copied as
        // they come.
        if (cellsPerRow * strips == centresPerRow * centreRows) {
            m_cellCentres.assign(centres, centres + centresPerRow * centreRows);
        } else {
            // Otherwise the centres cover the sail alone. With 5 nodes a row and a mast there are
            // 7 cells a row: cells 0 to 2 take their corners' mean and cell 3 takes the first
            // given centre.
            for (int i = 0; i < strips; ++i)
                for (int j = 0; j < cellsPerRow; ++j)
                    m_cellCentres.push_back(j < m_nWingPoints ? CornerMean(m_inputMesh, perRow, j, i)
                                                              : centres[j - m_nWingPoints + centresPerRow * i]);
        }
    }
    CalcBoomAngle();
}

CAeroSailData::CAeroSailData(const CAeroSailData& other) : CObject(other)
{
    // The defaults come first so that whatever is not copied below has a known value; the wing
    // point count stays 0, which makes copied mast points ordinary nodes.
    ConstructorHelper();
    m_inputMesh = other.m_inputMesh;
    m_inputPerRow = other.m_inputPerRow;
    m_inputRows = other.m_inputRows;
    m_nodes = other.m_nodes;
    m_perRow = other.m_inputPerRow;
    m_rows = other.m_inputRows;
    m_cellCentres = other.m_cellCentres;
    m_sheetingAngle = other.m_sheetingAngle;
    m_sailName = other.m_sailName;
    m_sailType = other.m_sailType;
    m_aeroMeshType = other.m_aeroMeshType;
    m_reefLuff = other.m_reefLuff;
    m_reefLeech = other.m_reefLeech;
    m_forestayToTack = other.m_forestayToTack;
    m_rigDragArea = other.m_rigDragArea;
    m_rigDragForce = other.m_rigDragForce;
}

CAeroSailData::~CAeroSailData() = default;

void CAeroSailData::ConstructorHelper()
{
    m_sheetingAngle = 10.3;
    m_heel = 0;
    m_boatSpeed = 0;
    m_AWA = 0;
    m_rigMountIndex = 0;
    m_rigDragArea = 0;
    m_wakeLength = 10.0;
    m_wakeNPoints = 11;
    m_nWingPoints = 0;
    m_heeledReference = false;
    m_reefLuff = m_reefLeech = m_forestayToTack = 0;
    // These ranges span every finite double until the user narrows them.
    m_usrMaxPf = Point2d(-DBL_MAX, DBL_MAX);
    m_usrMaxPressure = Point2d(-DBL_MAX, DBL_MAX);
    const Constants* constants = GetLibConstants(); // silently: the sail has its own fallback
    m_airDensity = constants ? constants->GetAirDensity() : 1.225;
}

void CAeroSailData::SetInputMesh(std::vector<Point3d> nodes, int perRow, int rows)
{
    m_inputMesh = std::move(nodes);
    m_inputPerRow = perRow;
    m_inputRows = rows;
    // Copied after the move, so that the nodes hold the input lattice until they are positioned.
    m_nodes = m_inputMesh;
    m_perRow = perRow;
    m_rows = rows;
}

// Needs the sail nodes filled in from column 3 on, and a head luff at another height than the foot
// luff, since the height fraction divides by their difference.
void CAeroSailData::PlaceWingPoints(std::vector<Point3d>& nodes, int perRow, int rows) const
{
    // At a wing angle of 0 the mast points straight along -x from the luff.
    const Point3d d = Point3d(-1, 0, 0).rotateZ(-m_wing.GetWingAngle() * modelunits::kDegree);
    const double zFoot = nodes[static_cast<size_t>(kWingPoints)].z;
    const double zHead = nodes[static_cast<size_t>((rows - 1) * perRow + kWingPoints)].z;
    for (int r = 0; r < rows; ++r) {
        const Point3d luff = nodes[static_cast<size_t>(r * perRow + kWingPoints)];
        const double t = (luff.z - zFoot) / (zHead - zFoot);
        const double chord = GeomUtil::ToMeters(modelunits::truncate(m_wing.GetMastSectionAt(t)));
        // Column 0 lies a full chord from the luff: a 0.3 m chord puts the three points 0.3, 0.2
        // and 0.1 m ahead of it.
        for (int j = 0; j < kWingPoints; ++j)
            nodes[static_cast<size_t>(r * perRow + j)] = luff + d * (kWingPoints - j) * chord / kWingPoints;
    }
}

// The count is unsigned, so a negative number passed in becomes a huge one and is refused by the
// upper bound.
bool CAeroSailData::SetWakeNPoints(unsigned points)
{
    // Above the cap a stored analysis could not be read again.
    if (points < 2 || points > aeroarchive::kMaxWakePoints)
        return false;
    m_wakeNPoints = points;
    return true;
}

void CAeroSailData::CalcBoomAngle()
{
    // Cleared first because BoomAngleFromFoot returns without storing for a sail with no boom, an
    // empty lattice or a foot with no x extent.
    m_boomVertAngle = 0;
    BoomAngleFromFoot();
}

void CAeroSailData::BoomAngleFromFoot()
{
    if (m_inputMesh.empty() || !HasBoom(m_sailType))
        return;
    const Point3d& tack = m_inputMesh[0];
    const Point3d& clew = m_inputMesh[static_cast<size_t>(m_inputPerRow - 1)];
    const double dx = clew.x - tack.x;
    // A clew 4 m aft of the tack and 0.4 m higher gives atan(0.1), about 5.7 degrees. The y offset
    // plays no part.
    if (dx != 0)
        m_boomVertAngle = std::atan((clew.z - tack.z) / dx) * 180 / modelunits::kPi;
}

double CAeroSailData::GetBoomVertAngle() const
{
    if (m_sailType != CBasicSail::Genoa)
        return m_boomVertAngle;
    if (m_inputMesh.empty())
        return 0;
    // Worked out on each call, so a genoa ignores any angle stored by SetBoomVertAngle.
    const Point3d foot = m_inputMesh[static_cast<size_t>(m_inputPerRow - 1)] - m_inputMesh[0];
    return foot.get_angleXZ() * modelunits::kDegreesPerRadian;
}

double CAeroSailData::GetBoomHorzAngle() const
{
    if (m_sailType != CBasicSail::Genoa)
        return m_sheetingAngle;
    if (m_inputMesh.empty())
        return 0;
    const Point3d& tack = m_inputMesh[0];
    const Point3d& headLuff = m_inputMesh[static_cast<size_t>((m_inputRows - 1) * m_inputPerRow)];
    // The axis runs from tack to head along the luff, so the tack stays put while the clew swings;
    // the sheeting angle is stored in degrees and turned to radians here.
    const Point3d clew = m_inputMesh[static_cast<size_t>(m_inputPerRow - 1)].rotateAbout(
        tack, headLuff, m_sheetingAngle * modelunits::kDegree);
    return (clew - tack).get_angleXY() * modelunits::kDegreesPerRadian;
}

int CAeroSailData::GetBoomMountedGenoaMastIndex(CRigData& rig) const
{
    if (m_sailType != CBasicSail::Genoa)
        return -1;
    return boommountedheadsail::MastIndex(rig, m_rigMountIndex);
}

Point3d* CAeroSailData::GetInputMesh(int& perRow, int& rows)
{
    perRow = m_inputPerRow;
    rows = m_inputRows;
    // The pointer reaches into the sail's own storage and must not be kept once the lattice is
    // replaced or the sail destroyed; the sizes are set even when it is null.
    return m_inputMesh.empty() ? nullptr : m_inputMesh.data();
}

Point3d* CAeroSailData::GetDenseNodes(int* perRow, int* rows)
{
    *perRow = m_perRow;
    *rows = m_rows;
    // Before the sail is positioned these are the input nodes, unmoved.
    return m_nodes.empty() ? nullptr : m_nodes.data();
}
