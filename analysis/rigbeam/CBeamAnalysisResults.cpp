// The older model's results: the boom's fitting loads from the mainsail, the clew load,
// and the mast's bend and the forestay's sag against their chords.
#include "analysis/rigbeam/CBeamAnalysis.h"

#include "analysis/struct/CStructMesh.h"
#include "analysis/struct/StructAnalysisFEM.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/NewArray.h"
#include "rig/CRigData.h"

#include <memory>
#include <stdexcept>

namespace {

// The text the model's list accesses have always raised for a bad index.
constexpr const char* kBadSubscript = "invalid vector<T> subscript";

// A zero vector has no direction and comes back as zero instead of dividing by its length.
Point3d UnitOf(const Point3d& v)
{
    const double length = v.norm();
    return length > 0.0 ? v / length : Point3d();
}

// The mainsail's mesh with its final loads, or null when it has none to give.
CStructMesh* LoadedMesh(StructAnalysisFEM* sail)
{
    // Without final loads there is nothing to read at the mesh nodes. The mesh itself may still be
    // null, so callers test the result.
    if (!sail || !sail->GetFinalLoads())
        return nullptr;
    return sail->GetStartingMesh();
}

// The index has to be valid in both counts, because it is used on the mesh and on the sail's load
// array alike.
bool IsMeshNode(const CStructMesh& mesh, const StructAnalysisFEM& sail, int i)
{
    return i >= 0 && i < mesh.GetNumNodes() && i < sail.GetNumNodes();
}

} // namespace

// Raises out_of_range for a bad index, which callers rely on to check a run of nodes.
const Point3d& CBeamAnalysis::NodePosition(int i) const
{
    if (i < 0 || static_cast<size_t>(i) >= m_nodes.size())
        throw std::out_of_range(kBadSubscript);
    return m_nodes[static_cast<size_t>(i)].position;
}

// Reads the solved nodes, a separate list that is empty in a model without results, so any index
// raises then.
const CBeamAnalysisModule::MastNode& CBeamAnalysis::DisplacedNode(int i) const
{
    if (i < 0 || static_cast<size_t>(i) >= m_resultNodes.size())
        throw std::out_of_range(kBadSubscript);
    return m_resultNodes[static_cast<size_t>(i)];
}

// Resolves the mainsail's pull on the boom into sheet, vang, gooseneck and outhaul loads by
// balancing moments about the boom node P0. If the mesh, its loads or its clew or head node are
// missing, it returns early and leaves the four outputs as they were, so the caller must
// initialise them.
void CBeamAnalysis::GetCableLoads(Point3d& sheetOut, Point3d& vangOut, Point3d& gooseneckOut, Point3d& outhaulOut)
{
    CStructMesh* mesh = LoadedMesh(m_mainsail);
    if (!mesh || !IsMeshNode(*mesh, *m_mainsail, mesh->GetClewIndex()) ||
        !IsMeshNode(*mesh, *m_mainsail, mesh->GetHeadLuffIndex()))
        return;
    const Point3d P0 = NodePosition(m_boomNode);
    const Point3d mastBase = NodePosition(m_mastBaseNode);
    const Point3d mastTop = NodePosition(m_mastTopNode);
    const bool sheetValid = GetSheetValid();
    const bool vangValid = GetVengValid();

    const Point3d H = mesh->GetHeadLuff();
    // The mesh holds the clew before sheeting, so it is turned by the sheeting angle, converted
    // from degrees, to find where the boom points.
    const Point3d R = mesh->GetClew().rotateAbout(P0, H, m_mainsail->GetAeroSheetingAngle() * modelunits::kDegree);
    const Point3d U = UnitOf(R - P0);

    Point3d VM, VB, SH, SB;
    double Lb = 0.0;
    if (m_rig) {
        VM = GeomUtil::ToMeters(m_rig->GetVangPos(0));
        VB = GeomUtil::ToMeters(m_rig->GetVangBoomPos(true, 0));
        SH = GeomUtil::ToMeters(m_rig->GetSheetHullPos(0));
        SB = GeomUtil::ToMeters(m_rig->GetSheetBoomPos(true, 0));
        Lb = GeomUtil::ToMeters(m_rig->GetBoomLength(0));
    }
    const Point3d V = UnitOf(VB - VM);
    const Point3d M = UnitOf(mastTop - mastBase);
    const Point3d S = UnitOf(SB - SH);
    // Normal to the plane of mast and boom, that is, the sideways direction in which the load is
    // split below.
    const Point3d N = UnitOf(M.cross_prod(U));
    const double Ls = (SB - P0).norm();
    const double Lv = (VB - P0).norm();

    const Point3d* loads = m_mainsail->GetFinalLoads();
    const Point3d* deformed = m_mainsail->GetDeformedMeshNodes();
    const Point3d Fc = loads[mesh->GetClewIndex()];
    Point3d F, W;
    int footCount = 0;
    const int* foot = mesh->GetFootCurveNodeIndices(footCount);
    // The first and last nodes of the foot are left out of the sum.
    for (int k = 1; k + 1 < footCount; ++k) {
        const int i = foot[k];
        if (!IsMeshNode(*mesh, *m_mainsail, i))
            continue;
        const Point3d at = deformed ? deformed[i] : mesh->GetNodes3d()[i];
        F += loads[i];
        // Lever rule: a load counts at the boom's end in proportion to its distance from P0. With
        // a 5 m boom, 100 N at 2 m counts as 40 N. F keeps the full load for the gooseneck
        // balance.
        W += loads[i] * ((at - P0).norm() / Lb);
    }
    // The applied boom load enters both sums in full, which places it at the boom's end.
    const Point3d Ft = F + m_boomAppliedLoad;
    const Point3d Wt = W + m_boomAppliedLoad;

    // The part along the boom has no moment about P0, so it is removed here; for the clew that
    // part is the outhaul load.
    const Point3d Wp = Wt - U * Wt.dot(U);
    const Point3d outhaul = U * Fc.dot(U);
    // Pull needed at the sheet's fitting to match the moment at the boom's end. With Lb = 5 and Ls
    // = 4 it is 1.25 times the end load.
    const Point3d T = (Fc - outhaul + Wp) * (Lb / Ls);
    const Point3d Tn = N * T.dot(N);
    const Point3d nt = UnitOf(Tn);
    const Point3d Tp = T - Tn;
    const Point3d pt = UnitOf(Tp);
    const Point3d Th = UnitOf(T);
    const Point3d Q = U.cross_prod(N);

    Point3d sheet, vang;
    // When the sheet leans sideways at least as much as the needed pull, it is sized by the
    // sideways part alone: 300 N at a cosine of 0.6 takes 500 N of sheet. Otherwise the in-plane
    // part sizes it and the vang stays at zero.
    if (!(nt.dot(S) < nt.dot(Th))) {
        sheet = S * (Tn.norm() / nt.dot(S));
        // The in-plane pull the sheet leaves over, moved from the sheet's lever arm to the vang's.
        // A vang can only pull, so it is loaded only if this remainder points its way.
        const Point3d Rv = (Tp - Q * sheet.dot(Q)) * (Ls / Lv);
        if (Rv.dot(V) > 0.0)
            vang = V * (Rv.norm() / UnitOf(Rv).dot(V));
    } else {
        sheet = S * (Tp.norm() / pt.dot(S));
    }
    Point3d gooseneck = Fc + Ft;
    // Validity affects the gooseneck balance only; the sheet and vang loads are handed out either
    // way.
    if (sheetValid)
        gooseneck = gooseneck - sheet;
    if (vangValid)
        gooseneck = gooseneck - vang;

    sheetOut = sheet;
    vangOut = vang;
    gooseneckOut = gooseneck;
    outhaulOut = outhaul;
}

// Gives a zero vector when the sail has no loads or the clew is not a usable node.
Point3d CBeamAnalysis::GetClewLoad()
{
    CStructMesh* mesh = LoadedMesh(m_mainsail);
    if (!mesh || !IsMeshNode(*mesh, *m_mainsail, mesh->GetClewIndex()))
        return Point3d();
    return m_mainsail->GetFinalLoads()[mesh->GetClewIndex()];
}

// --- Sag and bend ------------------------------------------------------------------------

namespace {

// One node's place against the chord from A to B in the plane through A, B and K.
struct ChordOffsets {
    // Distance along the chord from A to the point nearest the node; like the two offsets it
    // carries no sign.
    double x = 0.0;
    double longitudinal = 0.0;
    double lateral = 0.0;
    // Which side of the plane the node lies (d) and of the chord its projection (s).
    double d = 0.0;
    // Comes from two parallel unit vectors, so it is 1 on K's side of the chord, -1 on the other
    // and 0 on the chord.
    double s = 0.0;
};

// Splits a node's offset through two projections, C1 on the chord and C2 on the plane. For A
// (0,0,0), B (0,0,10), K (-3,0,0) and P (0.2,0.1,4), C1 is (0,0,4) and C2 is (0.2,0,4): x is 4,
// longitudinal 0.2, lateral 0.1, and s is -1 because P lies away from K.
ChordOffsets OffsetsOf(const Point3d& A, const Point3d& B, const Point3d& K, const Point3d& P)
{
    const Point3d c = B - A;
    const Point3d n = UnitOf(c.cross_prod(K - A));
    const Point3d C1 = GeomUtil::FindClosestPointOnLine(A, B, P);
    const Point3d C2 = GeomUtil::ProjectPointOnPlane(A, B, K, P);
    ChordOffsets o;
    o.x = (C1 - A).norm();
    o.lateral = (C2 - P).norm();
    o.longitudinal = (C2 - C1).norm();
    o.d = (C2 - P).dot(n);
    o.s = n.dot(UnitOf(c.cross_prod(C2 - A)));
    return o;
}

} // namespace

// Measures displaced nodes against the chord between the run's own displaced ends, so both curves
// start and finish at zero offset. The metres flag affects x only; offsets stay in metres.
CBeamAnalysis::SagCurves CBeamAnalysis::SagOf(const std::vector<int>& run, bool forestay, bool metres) const
{
    SagCurves curves;
    if (run.empty())
        return curves;
    // Called for its range check alone: a bad index raises before any curve is built.
    for (int i : run)
        NodePosition(i);
    const Point3d A = DisplacedNode(run.front()).position;
    const Point3d B = DisplacedNode(run.back()).position;
    const double chord = (B - A).norm();
    // A chord of no length has no percent to give: x stays in metres (all 0).
    const double scale = metres || !(chord > 0.0) ? 1.0 : 100.0 / chord;
    for (int i : run) {
        const ChordOffsets o = OffsetsOf(A, B, m_backstayChainPlatePos, DisplacedNode(i).position);
        // The forestay is read from the other side: every sign is the mast's reversed.
        const bool latNegative = forestay ? o.d > 0.0 : o.d < 0.0;
        const bool longNegative = forestay ? o.s < 0.0 : o.s > 0.0;
        curves.longitudinal.emplace_back(o.x * scale, longNegative ? -o.longitudinal : o.longitudinal);
        curves.lateral.emplace_back(o.x * scale, latNegative ? -o.lateral : o.lateral);
    }
    return curves;
}

// Returns null for fewer than two points. Otherwise the caller owns three arrays, the pair and its
// two curves, each to be released with delete[]; longitudinal comes first. The smart pointers hold
// them until both copies exist, so a failed allocation leaks nothing.
Point2d** CBeamAnalysis::PairOf(SagCurves&& curves, int n)
{
    if (n <= 1 || curves.longitudinal.size() != static_cast<size_t>(n))
        return nullptr;
    auto pair = std::make_unique<Point2d*[]>(2);
    std::unique_ptr<Point2d[]> longitudinal(newarray::Copy(curves.longitudinal));
    std::unique_ptr<Point2d[]> lateral(newarray::Copy(curves.lateral));
    pair[0] = longitudinal.release();
    pair[1] = lateral.release();
    return pair.release();
}

Point2d** CBeamAnalysis::GetMastSag(int& n, bool metres)
{
    // The count is set even when null is returned, so callers must test the pointer and not n.
    n = static_cast<int>(m_mastNodes.size());
    if (n == 0 || m_resultNodes.empty())
        return nullptr;
    return PairOf(SagOf(m_mastNodes, false, metres), n);
}

// Part of the mast from the boom node to the luff's end, both included: nodes 4, 7, 9, 12 with the
// boom at 7 and the end at 12 give 7, 9, 12. A node that is not found counts as position 0, and an
// end below the start gives an empty run.
std::vector<int> CBeamAnalysis::MastLuffRun() const
{
    size_t start = 0;
    size_t end = 0;
    for (size_t k = 0; k < m_mastNodes.size(); ++k) {
        if (m_mastNodes[k] == m_boomNode)
            start = k;
        if (m_mastNodes[k] == m_luffEndNode)
            end = k;
    }
    if (end < start)
        return {};
    return std::vector<int>(m_mastNodes.begin() + static_cast<long>(start),
                            m_mastNodes.begin() + static_cast<long>(end) + 1);
}

Point2d** CBeamAnalysis::GetMastSagLuff(int& n, bool metres)
{
    n = 0;
    if (!m_mainsail)
        return nullptr;
    const std::vector<int> run = MastLuffRun();
    n = static_cast<int>(run.size());
    if (n <= 1 || m_resultNodes.empty())
        return nullptr;
    // The chord here joins the ends of the luff run, so offsets differ from those GetMastSag gives
    // for the same nodes.
    return PairOf(SagOf(run, false, metres), n);
}

Point2d** CBeamAnalysis::GetForestaySag(int& n, bool metres)
{
    n = static_cast<int>(m_forestayNodes.size());
    if (n == 0 || m_resultNodes.empty())
        return nullptr;
    return PairOf(SagOf(std::vector<int>(m_forestayNodes.begin(), m_forestayNodes.end()), true, metres), n);
}

// The stay nodes alongside the headsail's luff. The first is dropped when the tack sits above it,
// and the last always is: nodes 20 to 24 give 21 to 23 in that case and 20 to 23 otherwise.
std::vector<int> CBeamAnalysis::ForestayLuffRun() const
{
    if (m_forestayNodes.empty())
        return {};
    size_t start = 0;
    const CStructMesh* mesh = m_headsail ? m_headsail->GetStartingMesh() : nullptr;
    if (mesh && mesh->GetNumNodes() > 0 && !m_resultNodes.empty() &&
        mesh->GetTack().z > DisplacedNode(m_forestayNodes.front()).position.z)
        start = 1;
    // The last node is the stay's mast end, above the headsail's head.
    const size_t end = m_forestayNodes.size() - 1;
    if (end <= start)
        return {};
    return std::vector<int>(m_forestayNodes.begin() + static_cast<long>(start),
                            m_forestayNodes.begin() + static_cast<long>(end));
}

// Needs a headsail and at least two nodes in its run; n is the length of that run, not of the
// stay.
Point2d** CBeamAnalysis::GetForestaySagLuff(int& n, bool metres)
{
    n = 0;
    if (!m_headsail)
        return nullptr;
    const std::vector<int> run = ForestayLuffRun();
    n = static_cast<int>(run.size());
    if (n <= 1 || m_resultNodes.empty())
        return nullptr;
    return PairOf(SagOf(run, true, metres), n);
}

namespace {

// The longitudinal half of a pair; the pair and its lateral half are freed.
Point2d* LongitudinalOf(Point2d** pair)
{
    if (!pair)
        return nullptr;
    Point2d* longitudinal = pair[0];
    delete[] pair[1];
    delete[] pair;
    return longitudinal;
}

} // namespace

Point2d* CBeamAnalysis::GetLongitudinalMastSagLuff(int& n, bool metres) { return LongitudinalOf(GetMastSagLuff(n, metres)); }

Point2d* CBeamAnalysis::GetLongitudinalForestaySagLuff(int& n, bool metres)
{
    return LongitudinalOf(GetForestaySagLuff(n, metres));
}

// Compares magnitudes, so the side is not reported. The first of equal offsets is kept because the
// test is strict. An empty run or a model without results returns a default SagMaximum.
CBeamAnalysis::SagMaximum CBeamAnalysis::MaxOffsetOf(const std::vector<int>& run, Offset which) const
{
    SagMaximum best;
    if (run.empty() || m_resultNodes.empty())
        return best;
    for (int i : run)
        NodePosition(i);
    const Point3d A = DisplacedNode(run.front()).position;
    const Point3d B = DisplacedNode(run.back()).position;
    for (int i : run) {
        const ChordOffsets o = OffsetsOf(A, B, m_backstayChainPlatePos, DisplacedNode(i).position);
        const double value = which == Offset::Longitudinal ? o.longitudinal : o.lateral;
        if (value > best.value) {
            best.value = value;
            best.position = o.x;
        }
    }
    const double chord = (B - A).norm();
    // The place of the maximum as a share of the chord: 3 m along a 12 m chord is 25. A chord of
    // no length gives 0.
    best.percent = chord > 0.0 ? best.position * 100.0 / chord : 0.0;
    return best;
}

// Returns the offset itself in metres; both outputs describe where along the chord it occurs, not
// how large it is.
double CBeamAnalysis::GetMaxMastBendLong(double& positionPercent, double& position)
{
    const SagMaximum m = MaxOffsetOf(m_mastNodes, Offset::Longitudinal);
    positionPercent = m.percent;
    position = m.position;
    return m.value;
}

double CBeamAnalysis::GetMaxMastBendLat(double& positionPercent, double& position)
{
    const SagMaximum m = MaxOffsetOf(m_mastNodes, Offset::Lateral);
    positionPercent = m.percent;
    position = m.position;
    return m.value;
}

// Without a headsail the default SagMaximum is returned, even if the stay has nodes and results.
double CBeamAnalysis::GetMaxForestaySagLong(double& positionPercent, double& position)
{
    const SagMaximum m = m_headsail ? MaxOffsetOf({m_forestayNodes.begin(), m_forestayNodes.end()}, Offset::Longitudinal)
                                    : SagMaximum();
    positionPercent = m.percent;
    position = m.position;
    return m.value;
}

double CBeamAnalysis::GetMaxForestaySagLat(double& positionPercent, double& position)
{
    const SagMaximum m =
        m_headsail ? MaxOffsetOf({m_forestayNodes.begin(), m_forestayNodes.end()}, Offset::Lateral) : SagMaximum();
    positionPercent = m.percent;
    position = m.position;
    return m.value;
}
