// A sail's lattice in the flow: the mesh placed in its sailing position, the oncoming
// flow of each strip, the vortex rings with their water-plane images, and the trailing
// wake, straight at first, then in segments that the solution relaxes.
#include "analysis/aero/CAeroSailData.h"

#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <GL/gl.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <utility>

namespace {

// A gaff sail turns about its throat: the first luff node where the luff bends by
// more than 10 degrees (the bend measured as the angle between the neighbours, below 170).
constexpr double kThroatAngle = 2.9670597283903573;
// A dhow's sheeting axis without the dhow flag: vertical through the hoist, from this far below it.
constexpr double kDhowAxisDrop = 10.0;
// The first wake segments are short, so the wake leaves the leech in the local flow.
constexpr double kFirstWakeSegment = 0.05;
// A relaxed wake node is kept off the surfaces it meets, on the side it came from: off
// the water plane by the first segment's length (a line there nearly cancels its image),
// off a sail by the chord of the cell it nears. A sail's influence on its own control
// points has next to no core, so a free line nearer than a cell's chord induces there
// what the lattice cannot resolve: the circulations, and with them the sail's force,
// would then depend on where the points fall rather than on the flow. A node is moved
// this many times at most before it is held where its line last stood.
constexpr double kWaterClearance = kFirstWakeSegment;
constexpr int kWakeMoves = 4;
// Twist profiles: roughness length (m), the friction speed's share of the wind and von
// Karman's constant, the power law's exponent, and the height (m) the wind is given at.
constexpr double kLatticeWindRoughness = 0.0002;
constexpr double kLatticeFrictionShare = 0.04;
constexpr double kVonKarman = 0.41;
constexpr double kPowerExponent = 0.11;
constexpr double kReferenceHeight = 10.0;

double ProfileSpeed(int profile, double z, double speed)
{
    switch (profile) {
    case GlobalSettings::WIND_UNIFORM:
        return speed;
    case GlobalSettings::WIND_LOG:
        return std::log(z / kLatticeWindRoughness) * (kLatticeFrictionShare * speed / kVonKarman);
    case GlobalSettings::WIND_POWER:
        return std::pow(z / kReferenceHeight, kPowerExponent) * speed;
    case GlobalSettings::WIND_LOG_10M:
    case GlobalSettings::WIND_LOG_10M_B:
        return std::log(z / kLatticeWindRoughness) * speed / std::log(kReferenceHeight / kLatticeWindRoughness);
    default:
        return 0; // not a profile the settings know
    }
}

Point3d FlowDirection(double angle) { return Point3d(std::cos(angle), std::sin(angle), 0); }

// Where the segment from a to b first passes through a surface: the water plane or one
// of the cells (each split on its c1-c3 diagonal), as the fraction t of a to b, with the
// surface's point, normal and the clearance a node keeps from it. A segment that only
// starts on a cell, as a wake line starts on its own leech, does not pass through it.
struct WakeCrossing {
    double t = 2;
    Point3d at;
    Point3d normal;
    double clearance = 0;
};

// The triangle's unit normal, and whether p seen along it falls inside the triangle.
bool OverLatticeTriangle(const Point3d& p, const Point3d& p0, const Point3d& p1, const Point3d& p2, Point3d& normal)
{
    const Point3d e1 = p1 - p0;
    const Point3d e2 = p2 - p0;
    const Point3d n = e1.cross_prod(e2);
    const double n2 = n.dot(n);
    if (!(n2 > 0))
        return false;
    normal = n / std::sqrt(n2);
    const Point3d s = p - p0;
    const double u = s.cross_prod(e2).dot(n) / n2;
    const double v = e1.cross_prod(s).dot(n) / n2;
    return u >= 0 && v >= 0 && u + v <= 1;
}

void CrossTriangle(const Point3d& a, const Point3d& b, const Point3d& p0, const Point3d& p1, const Point3d& p2,
                   double clearance, WakeCrossing& first)
{
    constexpr double kOnStart = 1e-9;
    const Point3d n = (p1 - p0).cross_prod(p2 - p0);
    const Point3d d = b - a;
    const double da = (a - p0).dot(n);
    const double db = (b - p0).dot(n);
    if (!(da * db <= 0) || da == db)
        return; // both ends on one side, or along the plane of the triangle
    const double t = da / (da - db);
    Point3d unit;
    if (t > kOnStart && t <= 1 && t < first.t && OverLatticeTriangle(a + d * t, p0, p1, p2, unit)) {
        first.t = t;
        first.at = a + d * t;
        first.normal = unit;
        first.clearance = clearance;
    }
}

WakeCrossing FirstWakeCrossing(const Point3d& a, const Point3d& b, std::span<const AeroCell* const> cells)
{
    WakeCrossing first;
    if (b.z < 0 && a.z >= 0) {
        first.t = a.z / (a.z - b.z);
        first.at = a + (b - a) * first.t;
        first.normal = Point3d(0, 0, 1);
        first.clearance = kWaterClearance;
    }
    for (const AeroCell* cell : cells) {
        const double chord = cell->edge[0].norm();
        CrossTriangle(a, b, cell->c1, cell->c2, cell->c3, chord, first);
        CrossTriangle(a, b, cell->c1, cell->c3, cell->c4, chord, first);
    }
    return first;
}

// The move that takes p out to a cell's chord off the first of `cells` it lies over
// nearer than that, on the side p is on (from's side when p lies on the cell); zero when
// p is clear of them all.
Point3d WakeStandOff(const Point3d& p, const Point3d& from, std::span<const AeroCell* const> cells)
{
    for (const AeroCell* cell : cells) {
        const double chord = cell->edge[0].norm();
        for (const auto& [p1, p2] : {std::pair(cell->c2, cell->c3), std::pair(cell->c3, cell->c4)}) {
            Point3d n;
            if (!OverLatticeTriangle(p, cell->c1, p1, p2, n))
                continue;
            const double off = (p - cell->c1).dot(n);
            if (std::fabs(off) >= chord)
                continue;
            const double side = off != 0 ? off : (from - cell->c1).dot(n);
            return n * ((side < 0 ? -chord : chord) - off);
        }
    }
    return Point3d();
}

// The node that ends a wake segment from `from` towards `to` without passing through a
// surface: slid along each surface it meets and moved out of reach of another sail's
// cells (`others`), held at `from` when that does not clear them.
Point3d WakeNodeClear(const Point3d& from, Point3d to, std::span<const AeroCell* const> cells,
                      std::span<const AeroCell* const> others)
{
    for (int move = 0; move < kWakeMoves; ++move) {
        const WakeCrossing c = FirstWakeCrossing(from, to, cells);
        if (c.t <= 1) {
            double side = (from - c.at).dot(c.normal);
            if (side == 0)
                side = -(to - from).dot(c.normal);
            const Point3d n = side < 0 ? -c.normal : c.normal;
            to = to - n * (to - c.at).dot(n) + n * c.clearance;
            continue;
        }
        const Point3d push = WakeStandOff(to, from, others);
        if (push == Point3d())
            return to;
        to += push;
    }
    return FirstWakeCrossing(from, to, cells).t > 1 ? to : from;
}

} // namespace

void CAeroSailData::DropResults()
{
    m_Cp.clear();
    m_Fp.clear();
    m_Fpc.clear();
    m_Cpc.clear();
    m_Liftc.clear();
    m_Ind_Dragc.clear();
    m_Clc.clear();
    m_Cdc.clear();
    m_Cdrivec.clear();
    m_Cheelc.clear();
    m_force = Point3d();
    m_moment = Point3d();
    m_coeffRes = CAeroCoeffRes();
    m_coeffResRig = CAeroCoeffRes();
    m_coeffResTot = CAeroCoeffRes();
}

void CAeroSailData::DropLattice()
{
    m_cells.clear();
    m_imageCells.clear();
    m_teSegs.clear();
    m_imageTeSegs.clear();
    m_wakeSegs.clear();
    m_imageWakeSegs.clear();
    m_stripVel.clear();
    m_stripDir.clear();
    m_stripAngle.clear();
    DropResults();
}

void CAeroSailData::Initalise(const Point3d& heelReference, bool positioned)
{
    SetHeelingReferencePosition(heelReference);
    m_positioned = positioned;
    DropLattice();
    m_perRow = m_inputPerRow;
    m_rows = m_inputRows;
    SetDerivedCounts();

    // A wing mast counts only where its points were made: a definition switched on
    // later would overwrite the sail's own first columns.
    if (m_nWingPoints > 0 && m_wing.GetIncludeWingMast()) {
        PlaceNodesWithWing();
        build_cell_lists(nullptr);
    } else {
        const std::vector<Point3d> centres = PlaceNodes();
        build_cell_lists(centres.empty() ? nullptr : centres.data());
    }
    build_twisted_flow();
    BoomAngleFromFoot();
    m_usrMaxPf = Point2d(-DBL_MAX, DBL_MAX);
    m_usrMaxPressure = Point2d(-DBL_MAX, DBL_MAX);
}

CAeroSailData::LatticeCounts CAeroSailData::CountsOf(int perRow, int rows, unsigned wakePoints)
{
    LatticeCounts n;
    const bool cells = perRow >= 2 && rows >= 2;
    n.cellsPerRow = cells ? perRow - 1 : 0;
    n.strips = cells ? rows - 1 : 0;
    n.cells = n.cellsPerRow * n.strips;
    n.teSegs = rows;
    const long long segs = static_cast<long long>(rows) * wakePoints;
    n.wakeSegs = segs > INT_MAX ? INT_MAX : static_cast<int>(segs);
    return n;
}

void CAeroSailData::SetDerivedCounts()
{
    const LatticeCounts n = CountsOf(m_perRow, m_rows, m_wakeNPoints);
    m_cellsPerRow = n.cellsPerRow;
    m_nStrips = n.strips;
    m_nCells = n.cells;
    m_nNodes = m_perRow * m_rows;
    m_nWakeLines = m_rows;
    m_nTESegs = n.teSegs;
    m_nWakeSegs = n.wakeSegs;
}

std::vector<Point3d> CAeroSailData::PlaceNodes()
{
    m_nodes = m_inputMesh;
    std::vector<Point3d> centres = m_cellCentres;
    if (!m_positioned || m_nodes.empty())
        return centres;
    const int nu = m_perRow;
    const int nv = m_rows;
    auto luff = [&](int r) { return m_nodes[static_cast<size_t>(r * nu)]; };
    Point3d a = luff(0);
    Point3d b = luff(nv - 1);
    if (m_sailType == CBasicSail::Gaff) {
        for (int r = 1; r <= nv - 2; ++r) {
            const Point3d u = luff(r - 1) - luff(r);
            const Point3d w = luff(r + 1) - luff(r);
            if (std::fabs(u.angle_betweenXZ(w)) < kThroatAngle) {
                b = luff(r);
                break;
            }
        }
    } else if (m_sailType == CBasicSail::Dhow) {
        b = m_hoistPos;
        if (!m_dhow)
            a = m_hoistPos - Point3d(0, 0, kDhowAxisDrop);
    }
    const double sheet = m_sheetingAngle * modelunits::kDegree;
    const double heel = -m_heel * modelunits::kDegree;
    for (Point3d& p : m_nodes)
        p = p.rotateAbout(a, b, sheet).rotateXabout(m_heelReference, heel);
    for (Point3d& p : centres)
        p = p.rotateAbout(a, b, sheet).rotateXabout(m_heelReference, heel);
    return centres;
}

void CAeroSailData::PlaceNodesWithWing()
{
    const int nu = m_perRow;
    const int nv = m_rows;
    const int nw = m_nWingPoints;
    auto at = [nu](int r, int c) { return static_cast<size_t>(r * nu + c); };
    m_nodes.assign(m_inputMesh.size(), Point3d());
    const Point3d a = m_inputMesh[at(0, nw)];
    const Point3d b = m_inputMesh[at(nv - 1, nw)];
    const double sheet = m_positioned ? m_sheetingAngle * modelunits::kDegree : 0.0;
    for (int r = 0; r < nv; ++r)
        for (int c = nw; c < nu; ++c)
            m_nodes[at(r, c)] = m_inputMesh[at(r, c)].rotateAbout(a, b, sheet);

    const double wingTurn = -m_wing.GetWingAngle() * modelunits::kDegree;
    const Point3d d = Point3d(-1, 0, 0).rotateZ(wingTurn);
    auto chordAt = [this](double h) { return GeomUtil::ToMeters(modelunits::truncate(m_wing.GetMastSectionAt(h))); };
    for (int r = 0; r < nv; ++r) {
        const Point3d luff = m_nodes[at(r, nw)];
        const double t = chordAt((luff.z - a.z) / (b.z - a.z)) / nw;
        for (int j = 0; j < nw; ++j)
            m_nodes[at(r, j)] = luff + d * ((nw - j) * t);
    }
    // The mast turns about its pivot, not about its leading edge.
    const Point3d p(-(chordAt(0) - m_wing.GetPivotOffset()), 0, 0);
    const Point3d shift = p - p.rotateZ(wingTurn);
    const double heel = -m_heel * modelunits::kDegree;
    for (Point3d& node : m_nodes) {
        node += shift;
        if (m_positioned)
            node = node.rotateXabout(m_heelReference, heel);
    }
}

void CAeroSailData::build_twisted_flow()
{
    const GlobalSettings* settings = GetGlobalSettings();
    m_twistProfile = settings ? static_cast<int>(settings->GetAeroTwistProfile()) : 0;
    const double leeway = m_leeway * modelunits::kDegree;
    const double theta = m_windAngle * modelunits::kDegree;
    const double speed = m_windSpeed;
    const int strips = std::max(m_nStrips, 0);
    m_stripVel.assign(static_cast<size_t>(strips), Point3d());
    m_stripDir.assign(static_cast<size_t>(strips), Point3d());
    m_stripAngle.assign(static_cast<size_t>(strips), 0.0);
    m_flowAngle = theta - leeway;

    if (!m_twisted) {
        const Point3d e = FlowDirection(theta - leeway);
        const double stripAngle =
            m_heeledReference ? std::atan(std::tan(theta) / std::cos(m_heel * modelunits::kDegree)) : theta;
        for (int i = 0; i < strips; ++i) {
            m_stripVel[static_cast<size_t>(i)] = e * speed;
            m_stripDir[static_cast<size_t>(i)] = e;
            m_stripAngle[static_cast<size_t>(i)] = stripAngle;
        }
        m_flowVel = e * speed;
        m_flowDir = e;
        m_AWA = m_windAngle;
        m_AWS = speed;
        return;
    }

    for (int i = 0; i < strips; ++i) {
        const double z = m_nodes[static_cast<size_t>((i + 1) * m_perRow)].z; // the strip's top luff node
        const double f = ProfileSpeed(m_twistProfile, z, speed);
        const double across = std::sin(theta) * f;
        const double along = std::cos(theta) * f + m_boatSpeed;
        const double beta = std::atan(across / along);
        const Point3d e = FlowDirection(beta - leeway);
        m_stripAngle[static_cast<size_t>(i)] = beta;
        m_stripDir[static_cast<size_t>(i)] = e;
        m_stripVel[static_cast<size_t>(i)] = e * std::sqrt(along * along + across * across);
        m_flowAngle = beta - leeway;
        m_flowDir = e;
        m_flowVel = m_stripVel[static_cast<size_t>(i)];
    }
    const double across = std::sin(theta) * speed;
    const double along = std::cos(theta) * speed + m_boatSpeed;
    m_AWA = std::atan(across / along) * 180 / modelunits::kPi;
    m_AWS = std::sqrt(along * along + across * across);
}

void CAeroSailData::build_cell_lists(const Point3d* centres)
{
    m_cells.clear();
    m_imageCells.clear();
    const int nu = m_perRow;
    auto node = [&](int r, int c) { return m_nodes[static_cast<size_t>(r * nu + c)]; };
    for (int r = 0; r + 1 < m_rows; ++r) {
        for (int c = 0; c + 1 < nu; ++c) {
            const Point3d p0 = node(r, c);
            const Point3d p1 = node(r, c + 1);
            const Point3d p2 = node(r + 1, c + 1);
            const Point3d p3 = node(r + 1, c);
            const Point3d centre = centres ? centres[r * (nu - 1) + c] : (p0 + p1 + p2 + p3) / 4;
            auto cell = std::make_unique<AeroCell>(c == nu - 2, p0, p1, p2, p3, centre);
            m_imageCells.push_back(std::make_unique<AeroCell>(cell->Image()));
            m_cells.push_back(std::move(cell));
        }
    }
}

std::vector<std::unique_ptr<VortexSeg>> CAeroSailData::make_image(std::span<const std::unique_ptr<VortexSeg>> segments)
{
    std::vector<std::unique_ptr<VortexSeg>> images;
    images.reserve(segments.size());
    for (const std::unique_ptr<VortexSeg>& s : segments)
        images.push_back(std::make_unique<VortexSeg>(s->Image()));
    return images;
}

void CAeroSailData::iwakesim(std::span<const std::unique_ptr<AeroCell>> cells)
{
    m_teSegs.clear();
    const int cellsPerRow = std::max(m_cellsPerRow, 1);
    for (size_t k = 0; k < cells.size() && static_cast<int>(m_teSegs.size()) < m_rows; ++k) {
        const AeroCell& cell = *cells[k];
        if (!cell.trailingEdge)
            continue;
        const Point3d dir = m_stripDir[std::min(k / static_cast<size_t>(cellsPerRow), m_stripDir.size() - 1)];
        m_teSegs.push_back(std::make_unique<VortexSeg>(cell.c2, cell.c2 + dir * m_wakeLength, true));
    }
    if (!cells.empty()) {
        const Point3d head = cells.back()->c3;
        m_teSegs.push_back(std::make_unique<VortexSeg>(head, head + m_stripDir.back() * m_wakeLength, true));
    }
    m_imageTeSegs = make_image(m_teSegs);
}

Point3d CAeroSailData::WakeLineStart(int line) const
{
    // The lower leech corner of strip `line`'s trailing-edge cell; the head's leech node for the last line.
    if (line < m_rows - 1)
        return m_cells[static_cast<size_t>(line * m_cellsPerRow + m_cellsPerRow - 1)]->c2;
    return m_cells.back()->c3;
}

Point3d CAeroSailData::WakeLineDirection(int line) const
{
    return m_stripDir[static_cast<size_t>(std::min(line, m_rows - 2))];
}

void CAeroSailData::BuildTrailingEdgeFromWake()
{
    const int np = static_cast<int>(m_wakeNPoints);
    m_teSegs.clear();
    for (int i = 0; i < m_rows; ++i) {
        const Point3d start = m_wakeSegs[static_cast<size_t>(i * np + np - 1)]->end;
        m_teSegs.push_back(std::make_unique<VortexSeg>(start, start + WakeLineDirection(i) * m_wakeLength, true));
    }
    m_imageTeSegs = make_image(m_teSegs);
}

void CAeroSailData::build_wakemats()
{
    if (m_cells.empty() || m_stripDir.empty())
        return; // no lattice to shed a wake from
    const int np = static_cast<int>(m_wakeNPoints);
    const int shortSegments = std::max(np / 2, 1);
    const double longLength = m_wakeLength / (2 * np);
    m_wakeSegs.clear();
    for (int i = 0; i < m_rows; ++i) {
        const Point3d dir = WakeLineDirection(i);
        Point3d start = WakeLineStart(i);
        for (int k = 0; k < np; ++k) {
            const double length = k < shortSegments ? kFirstWakeSegment : longLength;
            const Point3d end = start + dir * length;
            m_wakeSegs.push_back(std::make_unique<VortexSeg>(start, end, k == np - 1));
            start = end;
        }
    }
    m_imageWakeSegs = make_image(m_wakeSegs);
    BuildTrailingEdgeFromWake();
}

void CAeroSailData::cwakemat(std::span<const Point3d> displacement, std::span<const AeroCell* const> surfaces)
{
    if (m_cells.empty() || m_stripDir.empty() || displacement.size() < m_wakeSegs.size() ||
        m_wakeSegs.size() != static_cast<size_t>(m_rows) * m_wakeNPoints)
        return; // nothing to move, or not one displacement per segment
    const int np = static_cast<int>(m_wakeNPoints);
    // A wake starts on its own leech: only the other sails' cells keep it at a distance.
    std::vector<const AeroCell*> own;
    for (const std::unique_ptr<AeroCell>& cell : m_cells)
        own.push_back(cell.get());
    std::sort(own.begin(), own.end());
    std::vector<const AeroCell*> others;
    for (const AeroCell* cell : surfaces)
        if (!std::binary_search(own.begin(), own.end(), cell))
            others.push_back(cell);
    std::vector<std::unique_ptr<VortexSeg>> moved;
    moved.reserve(m_wakeSegs.size());
    for (int i = 0; i < m_rows; ++i) {
        Point3d start = WakeLineStart(i);
        for (int k = 0; k + 1 < np; ++k) {
            const size_t old = static_cast<size_t>(i * np + k);
            const Point3d end = WakeNodeClear(start, m_wakeSegs[old]->start + displacement[old], surfaces, others);
            moved.push_back(std::make_unique<VortexSeg>(start, end, false));
            start = end;
        }
        moved.push_back(std::make_unique<VortexSeg>(start, start, true)); // the shed end: no length
    }
    m_wakeSegs = std::move(moved);
    m_imageWakeSegs = make_image(m_wakeSegs);
    BuildTrailingEdgeFromWake();
}

Point3d CAeroSailData::GetTackOffset() const
{
    if (m_inputMesh.empty() || m_nodes.empty())
        return Point3d();
    const size_t tack = static_cast<size_t>(m_nWingPoints);
    Point3d input = m_inputMesh[tack];
    if (m_positioned)
        input = input.rotateXabout(m_heelReference, -m_heel * modelunits::kDegree);
    return input - m_nodes[tack];
}

void CAeroSailData::DrawDebugGL() const
{
    if (m_cells.empty())
        return;
    glPointSize(3);
    glColor3d(1, 0, 1);
    glBegin(GL_POINTS);
    for (const std::unique_ptr<AeroCell>& cell : m_cells)
        glVertex3d(cell->centre.x, cell->centre.y, cell->centre.z);
    glEnd();
}
