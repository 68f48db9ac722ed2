// The older beam model's loads, tensions, stay names, rig checks and node queries.
// Every index a document supplies is checked against its list: one outside counts as
// none.
#include "rig/beam/CBeamAnalysisModule.h"

#include "geometry/GeomUtil.h"
#include "platform/MessageSink.h"
#include "rig/CRigData.h"

#include <algorithm>
#include <cmath>

namespace {

// The sign test comes first, so a negative index used as "none" is turned away before the cast to
// an unsigned size.
template <class List>
bool InModuleLoadsList(const List& list, int i)
{
    return i >= 0 && static_cast<size_t>(i) < list.size();
}

// A zero-length vector, such as the one between two coincident nodes, gives the default point
// instead of a division by zero. Callers can therefore scale the result by a force without testing
// the length first.
Point3d Unit(const Point3d& v)
{
    const double length = v.norm();
    return length > 0.0 ? v / length : Point3d();
}

} // namespace

// The vector runs from node0 to node1 and keeps the sign of the axial force, so a negative force
// turns it round. With nodes at (0, 0, 0) and (0, 0, 2) and a force of -50 the result is (0, 0,
// -50).
Point3d CBeamAnalysisModule::get_elem_tension(int i)
{
    if (!InModuleLoadsList(m_elements, i))
        return Point3d();
    const BeamElem& e = m_elements[static_cast<size_t>(i)];
    if (e.axialForce == 0.0 || !InModuleLoadsList(m_nodes, e.node0Id) || !InModuleLoadsList(m_nodes, e.node1Id))
        return Point3d();
    const Point3d d = m_nodes[static_cast<size_t>(e.node1Id)].position - m_nodes[static_cast<size_t>(e.node0Id)].position;
    return Unit(d) * e.axialForce;
}

double CBeamAnalysisModule::get_forestay_tension()
{
    // Starting from zero means a forestay whose elements all carry negative forces reports 0, not
    // the least negative one. Forces of -3, 0 and 12 give 12.
    double most = 0.0;
    for (int i : m_forestayElements)
        if (InModuleLoadsList(m_elements, i))
            most = std::max(most, m_elements[static_cast<size_t>(i)].axialForce);
    return most;
}

Point3d CBeamAnalysisModule::GetLoadCollar()
{
    // The collar index is used on m_resultNodes here, while get_mast_panel uses it on m_nodes, so
    // it is checked against the list being read.
    return InModuleLoadsList(m_resultNodes, m_collarNode) ? m_resultNodes[static_cast<size_t>(m_collarNode)].load : Point3d();
}

Point3d CBeamAnalysisModule::GetLoadBackstayChainPlate()
{
    if (!InModuleLoadsList(m_elements, m_backstayElement))
        return Point3d();
    const BeamElem& e = m_elements[static_cast<size_t>(m_backstayElement)];
    // Written as a negated test so that a NaN force is refused along with zero and negative ones.
    if (!(e.axialForce > 0.0) || !InModuleLoadsList(m_nodes, e.node0Id) || !InModuleLoadsList(m_nodes, e.node1Id))
        return Point3d();
    // The direction is node0 minus node1, the opposite of get_elem_tension, so that function
    // cannot stand in for this one.
    const Point3d d = m_nodes[static_cast<size_t>(e.node0Id)].position - m_nodes[static_cast<size_t>(e.node1Id)].position;
    return Unit(d) * e.axialForce;
}

// The direction comes from the first forestay element and the size from the largest force along
// the whole forestay, so the two may belong to different elements.
Point3d CBeamAnalysisModule::GetLoadForestayChainPlate()
{
    if (m_forestayElements.empty())
        return Point3d();
    const double t = get_forestay_tension();
    const int first = m_forestayElements.front();
    if (!(t > 0.0) || !InModuleLoadsList(m_elements, first))
        return Point3d();
    const BeamElem& e = m_elements[static_cast<size_t>(first)];
    if (!InModuleLoadsList(m_nodes, e.node0Id) || !InModuleLoadsList(m_nodes, e.node1Id))
        return Point3d();
    return Unit(m_nodes[static_cast<size_t>(e.node1Id)].position - m_nodes[static_cast<size_t>(e.node0Id)].position) * t;
}

Point3d CBeamAnalysisModule::GetLoadBase()
{
    // The base node only decides whether there is a load at all; the vector is that of the base
    // element, whose own index get_elem_tension checks.
    return InModuleLoadsList(m_nodes, m_mastBaseNode) ? get_elem_tension(m_baseElement) : Point3d();
}

// The flag is only ever set to true here, so the caller must clear it beforehand. It separates a
// cable that is present with zero tension from one that is absent, since both return 0.0.
double CBeamAnalysisModule::GetCableTension(StayType t, bool& valid)
{
    switch (t) {
    case Forestay:
        if (m_forestayElements.empty())
            return 0.0;
        valid = true;
        return get_forestay_tension();
    case Backstay:
        // Element 0 is the mast's own: it counts as none.
        if (m_backstayElement > 0 && InModuleLoadsList(m_elements, m_backstayElement)) {
            valid = true;
            return m_elements[static_cast<size_t>(m_backstayElement)].axialForce;
        }
        return 0.0;
    case Vang:
    case Sheet:
    case Outhaul:
        if (!m_includeSailForces)
            return 0.0;
        valid = true;
        // The sail loads are stored as vectors, so what is returned is a magnitude and is not
        // negative, unlike the signed axial force of the backstay.
        return (t == Vang ? m_vangLoad : t == Sheet ? m_sheetLoad : m_outhaulLoad).norm();
    }
    return 0.0;
}

// Picks the shroud record for level n, then the element for the side and kind, and reads that
// element's axial force. As in the other overload, the flag is set on success but not cleared on
// failure.
double CBeamAnalysisModule::GetCableTension(ShroudCables::Loc l, int n, bool leeward, bool& valid)
{
    const ShroudElems* record = nullptr;
    // Forward diagonals have a list of their own, with the same record type as the other shrouds.
    if (l == ShroudCables::FwdDiagonal) {
        if (InModuleLoadsList(m_fwdDiagonalElems, n))
            record = &m_fwdDiagonalElems[static_cast<size_t>(n)];
    } else if (InModuleLoadsList(m_shroudElems, n)) {
        record = &m_shroudElems[static_cast<size_t>(n)];
    }
    if (!record)
        return 0.0;
    // A forward diagonal is not Vertical, so it falls to the diagonal fields of its record; the
    // vertical fields are read for Vertical alone.
    const int i = l == ShroudCables::Vertical ? (leeward ? record->verticalLeeward : record->verticalWindward)
                                              : (leeward ? record->diagonalLeeward : record->diagonalWindward);
    // An index of 0 is refused as well as a negative one, by the same rule as for the backstay.
    if (i > 0 && InModuleLoadsList(m_elements, i)) {
        valid = true;
        return m_elements[static_cast<size_t>(i)].axialForce;
    }
    return 0.0;
}

double CBeamAnalysisModule::GetExtraCableTension(int n, bool& valid)
{
    if (!InModuleLoadsList(m_extraStayData, n) || m_extraStayData[static_cast<size_t>(n)].elements.empty())
        return 0.0;
    // The first element speaks for the whole stay, so a stay split into several elements is not
    // searched for its largest force.
    const int i = m_extraStayData[static_cast<size_t>(n)].elements.front();
    if (i > 0 && InModuleLoadsList(m_elements, i)) {
        valid = true;
        return m_elements[static_cast<size_t>(i)].axialForce;
    }
    return 0.0;
}

// The first and last arguments are unused; k alone picks the cable, and GetExtraStayData passes 0
// for the upper and 1 for the lower. With no flag to set, a missing cable and an unloaded one both
// read 0.0.
double CBeamAnalysisModule::GetDiamondCableTension(int, int k, bool)
{
    // Only the first diamond record holds the cables.
    if (m_diamonds.empty() || !InModuleLoadsList(m_diamonds.front().elements, k))
        return 0.0;
    const int i = m_diamonds.front().elements[static_cast<size_t>(k)];
    return i > 0 && InModuleLoadsList(m_elements, i) ? m_elements[static_cast<size_t>(i)].axialForce : 0.0;
}

double CBeamAnalysisModule::GetPanelTension(int n)
{
    // Looks for the greatest compression, which is the most negative force. Starting from zero
    // means a panel with nothing but tension reports 0: forces of -400, -650 and 20 give -650.
    double least = 0.0;
    for (int i : m_mastElements) {
        if (!InModuleLoadsList(m_elements, i))
            continue;
        const BeamElem& e = m_elements[static_cast<size_t>(i)];
        // Membership is worked out from node heights on each call, so n must follow the numbering
        // of get_mast_panel, where 1 is the first panel above the boom.
        if (e.type == BeamElem::MastSegment && get_mast_panel(e.node0Id, e.node1Id) == n)
            least = std::min(least, e.axialForce);
    }
    return least;
}

double CBeamAnalysisModule::GetSpreaderTension(int n, bool leeward)
{
    if (!InModuleLoadsList(m_spreaderElems, n))
        return 0.0;
    // As for the mast panels, the result is the most negative force of the chosen side, or 0 when
    // none is in compression.
    double least = 0.0;
    const SpreaderElems& s = m_spreaderElems[static_cast<size_t>(n)];
    for (int i : leeward ? s.leeward : s.windward)
        if (InModuleLoadsList(m_elements, i))
            least = std::min(least, m_elements[static_cast<size_t>(i)].axialForce);
    return least;
}

Point3d CBeamAnalysisModule::GetPortShroudBaseLoad()
{
    if (m_shroudElems.empty())
        return Point3d();
    Point3d sum;
    // The port side is read from the windward elements of the first shroud record. Elements
    // without a positive force are left out, because get_elem_tension would add a reversed vector
    // for them.
    for (int i : {m_shroudElems.front().diagonalWindward, m_shroudElems.front().verticalWindward})
        if (InModuleLoadsList(m_elements, i) && m_elements[static_cast<size_t>(i)].axialForce > 0.0)
            sum += get_elem_tension(i);
    return sum;
}

Point3d CBeamAnalysisModule::GetStarboardShroudBaseLoad()
{
    if (m_shroudElems.empty())
        return Point3d();
    Point3d sum;
    // The mirror of the port function, read from the leeward elements of the same record.
    for (int i : {m_shroudElems.front().diagonalLeeward, m_shroudElems.front().verticalLeeward})
        if (InModuleLoadsList(m_elements, i) && m_elements[static_cast<size_t>(i)].axialForce > 0.0)
            sum += get_elem_tension(i);
    return sum;
}

double CBeamAnalysisModule::GetShroudBaseLoad()
{
    // Compares the lengths of the two vector sums, not sums of tensions: pulls of 3 and 4 at right
    // angles count as 5.
    return std::max(GetPortShroudBaseLoad().norm(), GetStarboardShroudBaseLoad().norm());
}

// Turns node positions and loads about the x axis in place, with the heel in radians. A second
// call would turn them again, and height queries such as get_mast_panel see the turned positions
// afterwards. With a heel of 0.1 a node at (0, 0, 10) moves to about (0, 1.0, 9.95). A zero or
// negative heel changes nothing.
void CBeamAnalysisModule::apply_heel()
{
    if (!(m_heel > 0.0))
        return;
    const double c = std::cos(m_heel);
    const double s = std::sin(m_heel);
    // The new point is built in full before it is assigned, so the z term still uses the old y.
    auto turn = [&](Point3d& p) { p = Point3d(p.x, p.y * c + p.z * s, -p.y * s + p.z * c); };
    for (MastNode& n : m_nodes) {
        turn(n.position);
        turn(n.load);
    }
}

// Turns a flat row number into a shroud's level, kind and side. Levels below the top take four
// rows each, the top level two diagonal rows, and the forward diagonals follow. With three levels,
// row 3 is V1-Windward, row 8 is D3-Leeward and row 10 is D1-Fwd-Leeward.
CableProperties* CBeamAnalysisModule::GetShroudData(int n, CString& name, double& value)
{
    const int levels = GetNumShrouds();
    const int q = n / 4;
    ShroudCables::Loc loc = ShroudCables::Diagonal;
    int level = q;
    int sideNumber = n;
    // This test has to come before the top-level one: with three levels, row 10 also has q = 2 and
    // would otherwise be taken for a top diagonal.
    if (n >= 4 * levels - 2) {
        loc = ShroudCables::FwdDiagonal;
        level = 0;
    } else if (q >= levels - 1) {
        loc = ShroudCables::Diagonal;
    } else {
        loc = n % 2 == 0 ? ShroudCables::Diagonal : ShroudCables::Vertical;
        // Rows of a lower level run diagonal, vertical, diagonal, vertical, so the side changes
        // every second row and is taken from n / 2.
        sideNumber = n / 2;
    }
    const bool leeward = sideNumber % 2 == 0;
    if (loc == ShroudCables::FwdDiagonal)
        name.Format("D%d-Fwd", 1);
    else
        name.Format(loc == ShroudCables::Vertical ? "V%d" : "D%d", level + 1);
    name += leeward ? "-Leeward" : "-Windward";
    bool valid = false;
    value = GetCableTension(loc, level, leeward, valid);
    // The name and value are filled in even when no element stands for the shroud; a null result
    // is what tells the caller so.
    return valid ? GetCableProperties(loc, level) : nullptr;
}

// Row order is inner stays, runner, check stay, then diamonds. With two forestays, a runner, a
// check stay and six rows in all, row 2 is the runner, 3 the check stay, 4 the upper diamond and 5
// the lower. A row that matches no kind leaves the name as the caller passed it.
CableProperties* CBeamAnalysisModule::GetExtraStayData(int n, CString& name, double& value)
{
    int forestays = 0;
    bool runner = false;
    bool checkStay = false;
    bool diamonds = false;
    if (m_rig) {
        forestays = m_rig->GetNumForestays();
        runner = m_rig->GetRunnerAttachHeight() > 0;
        checkStay = m_rig->GetIncludeCheckStay() && m_rig->GetMainRunner().GetCheckAttachHeight() != 0;
        diamonds = !m_rig->GetDiamonds().empty();
    }
    bool diamond = false;
    if (n < forestays) {
        name.Format("InnerStay %d", n + 1);
    } else if (runner && n == forestays) {
        // The check stay's row is counted from the runner's, so without a runner no row is named
        // CheckStay.
        name = "Runner";
    } else if (runner && checkStay && n == forestays + 1) {
        name = "CheckStay";
    } else if (diamonds) {
        diamond = true;
        name = n == GetNumExtraStays() - 1 ? "Diamond Lower" : "Diamond Upper";
    }
    bool valid = false;
    if (diamond)
        value = GetDiamondCableTension(n, name == "Diamond Lower" ? 1 : 0, false);
    else
        value = GetExtraCableTension(n, valid);
    // The properties depend on the row being in m_extraStays, not on whether a tension was found.
    return InModuleLoadsList(m_extraStays, n) ? &m_extraStays[static_cast<size_t>(n)] : nullptr;
}

Point3d CBeamAnalysisModule::get_forestay_applied_load()
{
    if (!m_rig || !InModuleLoadsList(m_nodes, m_forestayNode))
        return Point3d();
    // Rig lengths are divided by 100000 to match node positions, so 250000 becomes 2.5. The
    // forestay base lies on the negative x side, while the backstay's lower point is built on the
    // positive side.
    const Point3d target(-m_rig->GetForestayBase(0) / 100000.0, 0.0, m_rig->GetForestayPin(0) / 100000.0);
    return Unit(target - m_nodes[static_cast<size_t>(m_forestayNode)].position) * m_forestayAppliedLoad;
}

// Gives the pull of the backstay at the end of the crane and its moment about the mast top. On the
// early return the moment is left untouched, so the caller should set it beforehand.
Point3d CBeamAnalysisModule::get_backstay_applied_load(Point3d& moment)
{
    if (!m_rig || !InModuleLoadsList(m_nodes, m_mastTopNode))
        return Point3d();
    const Point3d top = m_nodes[static_cast<size_t>(m_mastTopNode)].position;
    const double r = m_rig->GetCraneLength(0) / 100000.0;
    const Point3d lower((m_rig->GetBackstayPosition(0) + m_rig->GetBoomLength(m_mastIndex)) / 100000.0, 0.0,
                        (m_rig->GetMastBase(m_mastIndex) + m_rig->GetBoomHeight(m_mastIndex)) / 100000.0);
    const Point3d force = Unit(lower - Point3d(top.x + r, top.y, top.z)) * m_backstayAppliedLoad;
    // This is the cross product of the lever (r, 0, 0) with the force. A crane of 0.5 and a force
    // of -200 along z give a moment of 100 about y.
    moment = Point3d(0.0, -r * force.z, r * force.y);
    return force;
}

bool CBeamAnalysisModule::CheckRigValid(bool checkBoom, bool checkShroud, bool checkForestay)
{
    // Without a rig there is nothing to compare, so the answer is true only when no check was
    // asked for.
    if (!m_rig)
        return !(checkBoom || checkShroud || checkForestay);
    const int top = m_rig->GetMastHeight(m_mastIndex);
    bool ok = true;
    // A failed check does not stop the others, so the user gets a message for each one that fails.
    // A height equal to the mast top passes.
    auto check = [&](bool selected, int height, const char* text) {
        if (selected && height > top) {
            MessageBoxA(nullptr, text, "Error", MB_OK);
            ok = false;
        }
    };
    check(checkForestay, m_rig->GetForestayHeight(m_mastIndex), "Warning: Forestay height above mast top");
    check(checkBoom, m_rig->GetBoomHeight(m_mastIndex), "Warning: Boom height above mast top");
    check(checkShroud, m_rig->GetShroudHeight(0), "Warning: Shroud attachment height above mast top");
    return ok;
}

// Zero, negative numbers and NaN fail; positive infinity passes.
bool CBeamAnalysisModule::CheckValidVal(double x) { return x > 0.0 && !std::isnan(x); }

bool CBeamAnalysisModule::GetVengValid()
{
    if (!m_rig)
        return false;
    const Point2d v = m_rig->GetVengOffset(0);
    // The x offset must lie above zero and at most at the boom's length; y has an upper limit
    // only, the mast height.
    return !(v.y > m_rig->GetMastHeight(m_mastIndex) || v.x > m_rig->GetBoomLength(m_mastIndex) || v.x <= 0.0);
}

bool CBeamAnalysisModule::GetSheetValid()
{
    if (!m_rig)
        return false;
    const double d = m_rig->GetSheetBoomOffset(0);
    if (d <= 0.0 || d > m_rig->GetBoomLength(m_mastIndex))
        return false;
    // A hull offset equal to the default point counts as not set.
    return !(m_rig->GetSheetHullOffset(0) == Point3d());
}

double CBeamAnalysisModule::GetMastLength()
{
    if (m_mastNodes.empty() || !InModuleLoadsList(m_nodes, m_mastNodes.front()) || !InModuleLoadsList(m_nodes, m_mastNodes.back()))
        return 0.0;
    // This is the straight distance between the end nodes, so a bent mast measures less than the
    // sum of its segments.
    return (m_nodes[static_cast<size_t>(m_mastNodes.back())].position -
            m_nodes[static_cast<size_t>(m_mastNodes.front())].position)
        .norm();
}

double CBeamAnalysisModule::GetForestayLength()
{
    if (m_forestayNodes.empty() || !InModuleLoadsList(m_nodes, m_forestayNodes.front()) ||
        !InModuleLoadsList(m_nodes, m_forestayNodes.back()))
        return 0.0;
    return (m_nodes[static_cast<size_t>(m_forestayNodes.back())].position -
            m_nodes[static_cast<size_t>(m_forestayNodes.front())].position)
        .norm();
}

// Gives the sideways displacement as a percentage of the straight mast length: 0.2 off a mast of
// 20 gives 1.
double CBeamAnalysisModule::GetMaxDispDistance()
{
    if (m_mastNodes.empty() || !InModuleLoadsList(m_nodes, m_mastNodes.front()) || !InModuleLoadsList(m_nodes, m_mastNodes.back()))
        return 0.0;
    const Point3d a = m_nodes[static_cast<size_t>(m_mastNodes.front())].position;
    const Point3d b = m_nodes[static_cast<size_t>(m_mastNodes.back())].position;
    const double length = (b - a).norm();
    if (!(length > 0.0))
        return 0.0;
    // Measured from the mast line itself, not along it.
    const Point3d q = GeomUtil::FindClosestPointOnLine(a, b, m_maxDispPos);
    return 100.0 * (m_maxDispPos - q).norm() / length;
}

// Numbers the panel a segment lies in: -1 if either end is below the collar, 0 for a bad node or a
// segment not above the boom, then 1 upward, with each spreader root starting the next. With the
// boom at 2 and roots at 8 and 14, a segment from 8 to 10 passes the first root but not the
// second, so it is panel 2.
int CBeamAnalysisModule::get_mast_panel(int a, int b)
{
    if (!InModuleLoadsList(m_nodes, a) || !InModuleLoadsList(m_nodes, b))
        return 0;
    const double za = m_nodes[static_cast<size_t>(a)].position.z;
    const double zb = m_nodes[static_cast<size_t>(b)].position.z;
    auto below = [&](int node) {
        const double h = m_nodes[static_cast<size_t>(node)].position.z;
        return za < h || zb < h;
    };
    // One end above the mark is enough, so a segment that starts exactly at the boom or at a
    // spreader root belongs to the panel over it.
    auto above = [&](int node) {
        const double h = m_nodes[static_cast<size_t>(node)].position.z;
        return za > h || zb > h;
    };
    if (InModuleLoadsList(m_nodes, m_collarNode) && below(m_collarNode))
        return -1;
    if (!InModuleLoadsList(m_nodes, m_boomNode) || !above(m_boomNode))
        return 0;
    int i = 1;
    // The roots must be listed from the lowest up, since the first one not passed ends the search.
    // A root with a bad index ends it too.
    for (size_t k = 0; k < m_spreaderNodes.size(); ++k) {
        const int root = m_spreaderNodes[k].root;
        if (InModuleLoadsList(m_nodes, root) && above(root))
            i = static_cast<int>(k) + 2;
        else
            return static_cast<int>(k) + 1;
    }
    if (InModuleLoadsList(m_nodes, m_shroudTopNode) && above(m_shroudTopNode))
        return i + 1;
    return i;
}

// An empty node list also gives 0, so the caller must check the result against the list. On equal
// distances the lower index wins.
int CBeamAnalysisModule::get_closest_node(const Point3d& p)
{
    int best = 0;
    double bestDistance = 0.0;
    for (size_t i = 0; i < m_nodes.size(); ++i) {
        const double d = (m_nodes[i].position - p).norm();
        if (i == 0 || d < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = d;
        }
    }
    return best;
}

// Finds the point of the polyline at the same height as p; x and y of p play no part. The points
// are expected to end at the top, and a height below the whole line gives the default point.
Point3d CBeamAnalysisModule::get_corresponding_point(Point3d* pts, int n, const Point3d& p)
{
    // No polyline: no point on it.
    if (pts == nullptr || n < 1)
        return Point3d();
    // Heights at or above the last point are held to it, as is a NaN height.
    if (!(p.z < pts[n - 1].z))
        return pts[n - 1];
    for (int i = 0; i + 1 < n; ++i) {
        const Point3d& a = pts[i];
        const Point3d& b = pts[i + 1];
        // A positive product means both ends lie on the same side of the height. Level segments
        // are skipped because the next step divides by their rise.
        if ((a.z - p.z) * (b.z - p.z) > 0.0 || a.z == b.z)
            continue;
        // With a.z = 2, b.z = 6 and p.z = 3, t is 0.25.
        const double t = (p.z - a.z) / (b.z - a.z);
        return a + (b - a) * t;
    }
    return Point3d();
}

// --- Node operations of the builder ------------------------------------------------------

namespace {

// A new node this close to a neighbour is not inserted, which keeps near-zero-length elements out
// of the model.
constexpr double kSameNode = 0.01;

CBeamAnalysisModule::MastNode NewNode(const Point3d& at)
{
    CBeamAnalysisModule::MastNode n;
    n.position = at;
    n.version = 1;
    return n;
}

std::vector<Point3d> Positions(const std::vector<CBeamAnalysisModule::MastNode>& list, size_t first = 0)
{
    std::vector<Point3d> pts;
    for (size_t i = first; i < list.size(); ++i)
        pts.push_back(list[i].position);
    return pts;
}

} // namespace

bool CBeamAnalysisModule::insert_at_Z(std::vector<MastNode>& list, double z, Point3d& out)
{
    if (list.empty())
        return false;
    // The positions are copied, so the polyline stays intact when the insertion moves the list's
    // storage.
    std::vector<Point3d> pts = Positions(list);
    return insert_at_Z(list, pts.data(), static_cast<int>(pts.size()), z, out);
}

// The crossing is found on pts, but the node goes into list, which must be in ascending height.
// True means the height was found, not that a node was added: near an existing node, out holds the
// crossing and the list stays as it was. An insertion shifts the indices of later nodes.
bool CBeamAnalysisModule::insert_at_Z(std::vector<MastNode>& list, Point3d* pts, int n, double z, Point3d& out)
{
    if (list.empty() || pts == nullptr || n < 1)
        return false;
    Point3d hit;
    if (!GeomUtil::PolylinePlaneIntersect(pts, n, Point2d(0, z), Point2d(1, z), hit))
        return false;
    out = hit;
    size_t p = 0;
    // Stops at the last node before the first higher one. With nodes at 0, 5 and 10 and a crossing
    // at 7, p is 1 and the new node goes in at index 2.
    while (p + 1 < list.size() && !(list[p + 1].position.z > out.z))
        ++p;
    const size_t q = p + 1;
    if (q < list.size() && (out - list[q].position).norm() > kSameNode && (out - list[p].position).norm() > kSameNode)
        list.insert(list.begin() + static_cast<long>(q), NewNode(out));
    return true;
}

bool CBeamAnalysisModule::insert_at_X(std::vector<MastNode>& list, double x, Point3d& out, int first)
{
    if (list.empty() || first < 0 || static_cast<size_t>(first) >= list.size())
        return false;
    // A position past the end is held to the last node and counts as success, with nothing
    // inserted.
    if (x > list.back().position.x) {
        out = list.back().position;
        return true;
    }
    // The polyline starts at first, so a crossing earlier in the list is not considered.
    std::vector<Point3d> pts = Positions(list, static_cast<size_t>(first));
    Point3d hit;
    if (!GeomUtil::PolylinePlaneIntersect(pts.data(), static_cast<int>(pts.size()), Point2d(x, 0), Point2d(x, 1), hit))
        return false;
    out = hit;
    for (size_t p = std::max<size_t>(1, static_cast<size_t>(first) + 1); p < list.size(); ++p) {
        if (!(list[p].position.x > out.x))
            continue;
        if ((out - list[p].position).norm() > kSameNode && (out - list[p - 1].position).norm() > kSameNode)
            list.insert(list.begin() + static_cast<long>(p), NewNode(out));
        // Stops after the first node beyond the crossing, so one call adds at most one node.
        break;
    }
    return true;
}

// Splits segments by their rise and moves the new nodes onto the curve pts at the same height. The
// original nodes are kept whole, with their other fields.
void CBeamAnalysisModule::sub_divide_nodes(double maxLen, Point3d* pts, int n, std::vector<MastNode>& list)
{
    if (!(maxLen > 0.0) || list.size() < 2)
        return;
    std::vector<MastNode> out{list.front()};
    for (size_t i = 1; i < list.size(); ++i) {
        const Point3d p = list[i - 1].position;
        const Point3d q = list[i].position;
        // The count is rounded down and the segment cut into one part more: a rise of 5 with a
        // limit of 2 gives two new nodes, at 1/3 and 2/3. A falling segment gives no count above
        // zero and is left undivided.
        const int k = static_cast<int>((q.z - p.z) / maxLen);
        for (int j = 1; j <= k; ++j)
            out.push_back(NewNode(get_corresponding_point(pts, n, p + (q - p) * (static_cast<double>(j) / (k + 1)))));
        out.push_back(list[i]);
    }
    list = std::move(out);
}

void CBeamAnalysisModule::sub_divide_boom_nodes(double maxLen, std::vector<MastNode>& list)
{
    if (!(maxLen > 0.0) || list.size() < 2)
        return;
    std::vector<MastNode> out{list.front()};
    for (size_t i = 1; i < list.size(); ++i) {
        const Point3d p = list[i - 1].position;
        const Point3d q = list[i].position;
        // The same count taken along x; here the new nodes stay on the straight line between the
        // two ends.
        const int k = static_cast<int>((q.x - p.x) / maxLen);
        for (int j = 1; j <= k; ++j)
            out.push_back(NewNode(p + (q - p) * (static_cast<double>(j) / (k + 1))));
        out.push_back(list[i]);
    }
    list = std::move(out);
}

// Exchanges two nodes' places in the list while elements and named nodes go on meaning the same
// physical node. After swapping 2 and 7, an element end that read 2 has to read 7, so the stored
// indices below are rewritten in the same call.
void CBeamAnalysisModule::swap_node(int a, int b)
{
    if (a == b || !InModuleLoadsList(m_nodes, a) || !InModuleLoadsList(m_nodes, b))
        return;
    std::swap(m_nodes[static_cast<size_t>(a)], m_nodes[static_cast<size_t>(b)]);
    auto follow = [&](int& v) { v = swap_test(a, b, v); };
    for (BeamElem& e : m_elements) {
        follow(e.node0Id);
        follow(e.node1Id);
    }
    for (SpreaderNodes& s : m_spreaderNodes)
        for (int* v : {&s.tip0, &s.tip1, &s.diagonalEnd1, &s.diagonalEnd0, &s.root})
            follow(*v);
    for (int* v : {&m_boomNode, &m_reservedNode0, &m_mastTopNode, &m_forestayNode, &m_shroudHeadNode0,
                   &m_shroudHeadNode1, &m_mastBaseNode, &m_forestayBaseNode, &m_reservedNode1, &m_vangBoomNode,
                   &m_vangMastNode, &m_sheetDeckNode, &m_sheetBoomNode, &m_shroudTopNode, &m_luffEndNode})
        follow(*v);
    for (int& v : m_forestayNodes)
        follow(v);
    for (int& v : m_mastNodes)
        follow(v);
}
