// Loads and holds of a structural analysis: the per-group records turned into the node
// arrays the run receives, the automatic halyard load, loads read back from a result
// (halyard, topsail outhaul, a main's sheet and vang), and the placing of the sail on
// its mast with the mast's bend as prescribed luff displacements.
#include "analysis/struct/StructAnalysisFEM.h"

#include "analysis/struct/CStructMesh.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "rig/CMastData.h"
#include "rig/CRigData.h"
#include "rig/CRigGaff.h"

#include <algorithm>
#include <cmath>

namespace {

// A mesh whose largest deflection is not above this (metres) is flat: the halyard's
// share of the sail load through the deflection does not apply.
constexpr double kFlatDeflection = 1e-9;

// The unit vector, or the zero vector for a zero one.
Point3d UnitOrZeroOfFEMLoads(const Point3d& v)
{
    const double length = v.norm();
    return length > 0.0 ? v / length : Point3d();
}

// a / b, or 0 where b is 0 or the quotient is not a number.
double RatioOrZero(double a, double b)
{
    if (b == 0.0)
        return 0.0;
    const double r = a / b;
    return std::isfinite(r) ? r : 0.0;
}

Point3d ToMeters(const Point3i& p) { return GeomUtil::ToMeters(p); }

} // namespace

// ---- Per-group records

void StructAnalysisFEM::SetAppliedLoad(AppliedLoadDisplacement& record, int group) { m_appliedLoads[group] = record; }

AppliedLoadDisplacement StructAnalysisFEM::GetAppliedLoad(int group) const
{
    const auto it = m_appliedLoads.find(group);
    return it == m_appliedLoads.end() ? AppliedLoadDisplacement() : it->second;
}

void StructAnalysisFEM::InitLoads(StructAnalysisFEM* other)
{
    if (other != nullptr && other != this)
        m_appliedLoads = other->m_appliedLoads;
}

std::vector<int> StructAnalysisFEM::GroupNodes(int group) const
{
    std::vector<int> nodes;
    if (!m_mesh)
        return nodes;
    const bool topsail = m_mesh->GetSailType() == CBasicSail::GaffTopsail;
    auto inner = [](const std::vector<int>& list) {
        return list.size() > 2 ? std::vector<int>(list.begin() + 1, list.end() - 1) : std::vector<int>();
    };
    switch (group) {
    case GROUP_LUFF:
        nodes = m_mesh->GetConstrainedLuffNodeVec(m_useLuffSlides);
        break;
    case GROUP_FOOT:
        nodes = topsail ? m_mesh->GetFootNodeVec() : inner(m_mesh->GetFootNodeVec());
        break;
    case GROUP_CLEW:
        nodes = {m_mesh->GetClewIndex()};
        break;
    case GROUP_HEAD: {
        const std::vector<int>& head = m_mesh->GetHeadNodeVec();
        if (topsail)
            nodes = head.size() > 2 ? inner(head) : head;
        else if (m_halyardPos == HALYARD_HEAD_LUFF)
            nodes = {m_mesh->GetHeadLuffIndex()};
        else if (m_halyardPos == HALYARD_NODE)
            nodes = {m_mesh->GetHalyardIndex()};
        else
            nodes = head;
        break;
    }
    case GROUP_TACK:
        nodes = {m_mesh->GetTackIndex()};
        break;
    default:
        // The leech takes no load and no holds: its record is kept, nothing more.
        break;
    }
    // An edge walk that lost its way ends in -1: such entries are no nodes.
    std::erase_if(nodes, [&](int n) { return n < 0 || n >= m_numNodes; });
    return nodes;
}

double StructAnalysisFEM::GetLuffAngle() const
{
    if (!HasCorners())
        return 0.0;
    return (m_mesh->GetHeadLuff() - m_mesh->GetTack()).get_angleXZ() - modelunits::kHalfPi;
}

Point3d StructAnalysisFEM::GroupShare(const AppliedLoadDisplacement& record, size_t nodes) const
{
    // The record is given with the luff vertical; the run works in the sail's frame.
    return nodes == 0 ? Point3d() : record.m_load.rotateY(-GetLuffAngle()) / static_cast<double>(nodes);
}

Point3d StructAnalysisFEM::GroupLoadAt(int node) const
{
    Point3d sum;
    for (const auto& [group, record] : m_appliedLoads) {
        const std::vector<int> nodes = GroupNodes(group);
        if (std::find(nodes.begin(), nodes.end(), node) != nodes.end())
            sum += GroupShare(record, nodes.size());
    }
    return sum;
}

void StructAnalysisFEM::ApplyCustomLoadsDisplacement(AppliedLoadDisplacement record, int group)
{
    const std::vector<int> nodes = GroupNodes(group);
    if (nodes.empty())
        return;
    const Point3d share = GroupShare(record, nodes.size());
    const Point3i& flags = record.m_constraint;
    for (int k : nodes) {
        if (m_constraints) {
            Point3i& c = m_constraints[k];
            c.x = (c.x != 0 || flags.x != 0) ? 1 : 0;
            c.y = (c.y != 0 || flags.y != 0) ? 1 : 0;
            c.z = (c.z != 0 || flags.z != 0) ? 1 : 0;
        }
        if (m_loads)
            m_loads[k] += share;
        if (m_displacements) {
            // Only a flag of exactly 1 prescribes the displacement; other non-zero
            // flags hold the axis where it is.
            Point3d& d = m_displacements[k];
            if (flags.x == 1)
                d.x = record.m_displacement.x;
            if (flags.y == 1)
                d.y = record.m_displacement.y;
            if (flags.z == 1)
                d.z = record.m_displacement.z;
        }
    }
}

void StructAnalysisFEM::InitLoadsConstraintsDisplacement()
{
    const size_t n = static_cast<size_t>(std::max(m_numNodes, 0));
    m_constraints.reset(new Point3i[n]());
    m_displacements.reset(new Point3d[n]());
    if (!m_mesh)
        return;
    const bool topsail = m_mesh->GetSailType() == CBasicSail::GaffTopsail;
    const double halyard = GetAutoHalyardLoad();
    for (auto& [group, record] : m_appliedLoads) {
        const bool hoisted = topsail ? group == GROUP_FOOT : group == GROUP_HEAD;
        // The automatic load stays in the record, so the archive keeps it.
        if (hoisted && record.m_constraint.z == 0 && record.m_load.norm() == 0.0)
            record.m_load.z = halyard;
        ApplyCustomLoadsDisplacement(record, group);
    }
    auto holdAll = [&](int node, bool z) {
        if (node < 0 || node >= m_numNodes)
            return;
        m_constraints[node].x = 1;
        m_constraints[node].y = 1;
        if (z)
            m_constraints[node].z = 1;
    };
    holdAll(m_mesh->GetHeadLuffIndex(), false);
    if (topsail) {
        holdAll(m_mesh->GetHeadLeechIndex(), true);
        holdAll(m_mesh->GetHeadLuffIndex(), true);
    }
}

// ---- Halyard

namespace {

// (2/3) F Lu / (8 d) + W: F the summed lengths of the n loads, Lu the luff's length, d
// the sail's largest deflection and W its weight.
double AutoHalyardLoad(CStructMesh& mesh, std::span<const Material> materials, StructAnalysisMode mode,
                       const Point3d* loads, int n)
{
    const double weight = mesh.GetSailWeight(materials, mode);
    const double deflection = mesh.GetMaxDeflection();
    // A flat sail carries its load in its plane: the halyard takes its weight alone,
    // never the infinite share the deflection would give.
    if (!(deflection > kFlatDeflection))
        return weight;
    double force = 0.0;
    for (int i = 0; loads != nullptr && i < n; ++i)
        force += loads[i].norm();
    const double luff = (mesh.GetHeadLuff() - mesh.GetTack()).norm();
    return (2.0 / 3.0) * force * luff / (8.0 * deflection) + weight;
}

} // namespace

double StructAnalysisFEM::GetAutoHalyardLoad()
{
    if (!HasCorners())
        return 0.0;
    const std::span<const Material> materials =
        m_mode == STRUCT_ISOTROPIC ? std::span<const Material>(&m_isoMaterial, 1) : std::span<const Material>(m_orthoMaterials);
    return AutoHalyardLoad(*m_mesh, materials, m_mode, m_loads.get(), m_numNodes);
}

double StructAnalysisFEM::GetAutoHalyardLoad(Material& material, Point3d* loads)
{
    return HasCorners() ? AutoHalyardLoad(*m_mesh, std::span<const Material>(&material, 1), m_mode, loads, m_numNodes) : 0.0;
}

void StructAnalysisFEM::SetHalyardLoad(double value) { m_appliedLoads[GROUP_HEAD].m_load.z = value; }

double StructAnalysisFEM::GetHalyardLoad() const { return GetAppliedLoad(GROUP_HEAD).m_load.norm(); }

void StructAnalysisFEM::AdustForSheetingAngle(Point3d& point, Point3d& vector) const
{
    if (!HasCorners())
        return;
    const Point3d tack = m_mesh->GetTack();
    const Point3d head = m_mesh->GetHeadLuff();
    const Point3d along = UnitOrZeroOfFEMLoads(head - tack);
    const double angle = m_aeroSheetingAngle * modelunits::kDegree;
    const Point3d turned = point.rotateAbout(head, head + along, angle);
    vector = (point + vector).rotateAbout(head, head + along, angle) - turned;
    point = turned;
}

// ---- Loads read back from a result

Point3d StructAnalysisFEM::SailPullAt(int node) const
{
    if (!m_finalLoads || node < 0 || node >= m_numNodes)
        return Point3d();
    const Point3d finalLoad = m_finalLoads[node];
    if (!m_constraints)
        return finalLoad;
    // The holds are the run's, given with the luff vertical: the loads are turned into
    // that frame to be read axis by axis, and the pull turned back.
    const double angle = GetLuffAngle();
    const Point3d pulled = finalLoad.rotateY(angle);
    const Point3d applied = m_loads ? m_loads[node].rotateY(angle) : Point3d();
    const Point3d group = GroupLoadAt(node).rotateY(angle);
    const Point3i& held = m_constraints[node];
    // A held axis's final load is the cloth's pull alone; what the node is loaded with
    // there goes onto the fitting as well.
    const auto axis = [](int hold, double pull, double load, double groupLoad) {
        return hold != 0 ? pull + load : -groupLoad;
    };
    return Point3d(axis(held.x, pulled.x, applied.x, group.x), axis(held.y, pulled.y, applied.y, group.y),
                   axis(held.z, pulled.z, applied.z, group.z))
        .rotateY(-angle);
}

namespace {

// The halyard's pull along the luff: the luff nodes' loads projected on the luff line
// (from the last luff node to the first) and summed over [first, last).
Point3d LuffPull(const std::vector<Point3d>& positions, const std::vector<Point3d>& loads, size_t first, size_t last)
{
    const size_t n = positions.size();
    if (n < 2)
        return Point3d();
    const Point3d u = UnitOrZeroOfFEMLoads(positions[0] - positions[n - 1]);
    const Point3d v = -u;
    Point3d sum;
    for (size_t i = first; i < last; ++i)
        sum += v * loads[i].dot(v);
    return u * sum.norm();
}

} // namespace

Point3d StructAnalysisFEM::HalyardPull(bool topsail)
{
    if (!m_mesh || !m_finalLoads || !m_displacedNodes)
        return Point3d();
    int count = 0;
    // The mesh's own list, not a copy.
    const int* luff = m_mesh->GetLuffCurveNodeIndices(count);
    std::vector<Point3d> positions;
    std::vector<Point3d> loads;
    const bool headTension = !topsail && (GetSailType() == CBasicSail::Main || GetSailType() == CBasicSail::Genoa);
    for (int i = 0; luff && i < count; ++i) {
        const int node = luff[i];
        if (node < 0 || node >= m_numNodes)
            continue;
        Point3d p = m_mesh->GetNodes3d()[node];
        Point3d f = m_finalLoads[node];
        // The corners carry their tensions in place of their reactions.
        if (i == 0 && headTension)
            f = GetHeadTension();
        else if (i == count - 1)
            f = topsail ? GetTackTensionTopsail() : GetTackTension();
        AdustForSheetingAngle(p, f);
        positions.push_back(p);
        loads.push_back(f);
    }
    if (positions.size() < 2)
        return Point3d();
    // A main's or genoa's pull is summed over all but the tack, a topsail's over all
    // but the head.
    return topsail ? LuffPull(positions, loads, 1, positions.size())
                   : LuffPull(positions, loads, 0, positions.size() - 1);
}

Point3d StructAnalysisFEM::ComputeHalyardLoad() { return HalyardPull(false); }

Point3d StructAnalysisFEM::ComputeHalyardLoadTopsail() { return HalyardPull(true); }

Point3d StructAnalysisFEM::ComputeOuthaulLoadTopsail(CRigData* rig)
{
    const Point3d clew = GetClewTensionTopsail();
    CRigGaff* gaff = rig ? rig->GetGaffData(m_rigMountIndex) : nullptr;
    if (gaff == nullptr)
        return clew;
    const std::vector<Point3i> upper = gaff->GetGaffUpperPoints(rig);
    if (upper.size() <= 1)
        return clew;
    const Point3d g = UnitOrZeroOfFEMLoads(ToMeters(upper.front()) - ToMeters(upper.back()));
    if (g.norm() == 0.0)
        return clew;
    return g * clew.dot(g);
}

void StructAnalysisFEM::GetCableLoads(Point3d& sheet, Point3d& vang, Point3d& gooseneck, Point3d& outhaul,
                                      CRigData* rig)
{
    if (!HasCorners() || rig == nullptr || GetSailType() != CBasicSail::Main)
        return;
    if (!m_finalLoads || !m_displacedNodes) {
        sheet = vang = gooseneck = outhaul = Point3d();
        return;
    }
    const int k = m_rigMountIndex;
    rig->SetBoomAngle(k, m_sheetingAngle);
    {
        // Reported in degrees through pi to 14 decimals, as the rig has always been set.
        const Point3d tack = m_mesh->GetTack();
        const Point3d clew = m_mesh->GetClew();
        const double dx = clew.x - tack.x;
        const double vertical = dx == 0.0 ? 0.0 : std::atan((clew.z - tack.z) / dx) * modelunits::kDegreesPerRadian;
        rig->SetBoomAngleVert(k, vertical);
    }
    const int zb = rig->GetMastBase(k);
    const Point3d gooseneckPos = ToMeters(rig->GetBoomPosition(k) + Point3i(0, 0, zb));
    const double angle = m_aeroSheetingAngle * modelunits::kDegree;
    const Point3d clewPos = m_mesh->GetClew().rotateAbout(gooseneckPos, m_mesh->GetHeadLuff(), angle);
    const Point3d b = UnitOrZeroOfFEMLoads(clewPos - gooseneckPos);
    const Point3d v1 = ToMeters(rig->GetVangPos(0));
    const Point3d v2 = ToMeters(rig->GetVangBoomPos(true, 0));
    const Point3d v = UnitOrZeroOfFEMLoads(v2 - v1);
    const Point3d m = UnitOrZeroOfFEMLoads(ToMeters(rig->GetMastTop(k)) - Point3d(0.0, 0.0, GeomUtil::ToMeters(zb)));
    const Point3d sh = ToMeters(rig->GetSheetHullPos(k));
    const Point3d sb = ToMeters(rig->GetSheetBoomPos(true, k));
    const Point3d s = UnitOrZeroOfFEMLoads(sb - sh);
    const Point3d n = UnitOrZeroOfFEMLoads(m.cross_prod(b));
    const double boomLength = GeomUtil::ToMeters(rig->GetBoomLength(k));
    const double sheetArm = (sb - gooseneckPos).norm();
    const double vangArm = (v2 - gooseneckPos).norm();

    Point3d clewLoad;
    const int clewNode = m_mesh->GetClewIndex();
    if (clewNode >= 0 && clewNode < m_numNodes) {
        Point3d p = m_displacedNodes[clewNode];
        clewLoad = m_finalLoads[clewNode];
        AdustForSheetingAngle(p, clewLoad);
    }
    Point3d sumF;
    Point3d sumM;
    int count = 0;
    // The mesh's own list, not a copy.
    const int* foot = m_mesh->GetFootCurveNodeIndices(count);
    for (int i = 1; foot && i < count - 1; ++i) {
        const int node = foot[i];
        if (node < 0 || node >= m_numNodes)
            continue;
        Point3d p = m_displacedNodes[node];
        Point3d f = m_finalLoads[node];
        AdustForSheetingAngle(p, f);
        sumF += f;
        sumM += f * RatioOrZero((p - gooseneckPos).norm(), boomLength);
    }

    outhaul = b * clewLoad.dot(b);
    const Point3d across = (clewLoad - b * clewLoad.dot(b)) + (sumM - b * sumM.dot(b));
    const Point3d t = across * RatioOrZero(boomLength, sheetArm);
    const Point3d tn = n * t.dot(n);
    const Point3d nUnit = UnitOrZeroOfFEMLoads(tn);
    const Point3d tp = t - tn;
    Point3d sheetLoad;
    Point3d vangLoad;
    if (nUnit.dot(s) >= nUnit.dot(UnitOrZeroOfFEMLoads(t))) {
        sheetLoad = s * RatioOrZero(tn.norm(), nUnit.dot(s));
        const Point3d c = b.cross_prod(n);
        const Point3d r = (tp - c * sheetLoad.dot(c)) * RatioOrZero(sheetArm, vangArm);
        if (r.dot(v) > 0.0)
            vangLoad = v * RatioOrZero(r.norm(), UnitOrZeroOfFEMLoads(r).dot(v));
    } else {
        sheetLoad = s * RatioOrZero(tp.norm(), UnitOrZeroOfFEMLoads(tp).dot(s));
    }
    sheet = sheetLoad;
    vang = vangLoad;
    gooseneck = (sumF + clewLoad) - sheetLoad - vangLoad;
}

// ---- Placing on the mast

namespace {

// The mast's point at height z (model units above the mast base zb) of the sail's
// mast, in metres with the base added.
Point3d MastPointAt(CRigData* rig, int mount, int z, int zb)
{
    CMastData* extra = mount > 0 ? rig->GetMastData(mount - 1) : nullptr;
    Point3i p = extra ? extra->GetMastPositionAt(z, false) : rig->GetMastPositionAt(mount, z, false);
    p.z += zb;
    return GeomUtil::ToMeters(p);
}

} // namespace

void StructAnalysisFEM::AttachToMast(CRigData* rig)
{
    if (rig == nullptr || !HasCorners())
        return;
    const int k = m_rigMountIndex;
    const int zb = rig->GetMastBase(k);
    const Point3d gooseneck = ToMeters(rig->GetBoomPosition(k) + Point3i(0, 0, zb));
    TranslateMesh(gooseneck - m_mesh->GetTack());
    const Point3d head = m_mesh->GetHeadLuff();
    const Point3d mast = MastPointAt(rig, k, GeomUtil::FromMeters(head.z) - zb, zb);
    const double a1 = (head - gooseneck).get_angleXZ() - modelunits::kHalfPi;
    const double a2 = (mast - gooseneck).get_angleXZ() - modelunits::kHalfPi;
    RotateYAboutTack(a1 - a2);
}

void StructAnalysisFEM::SetMastLuffDisplacements(CRigData* rig)
{
    if (rig == nullptr || !m_displacements || !HasCorners())
        return;
    AttachToMast(rig);
    const int zb = rig->GetMastBase(m_rigMountIndex);
    const double angle = m_aeroSheetingAngle * modelunits::kDegree;
    const Point3d tack = m_mesh->GetTack();
    const Point3d head = m_mesh->GetHeadLuff();
    const double luffAngle = GetLuffAngle();
    for (int node : GroupNodes(GROUP_LUFF)) {
        const Point3d p = m_mesh->GetNodes3d()[node].rotateAbout(tack, head, angle);
        const Point3d mast = MastPointAt(rig, m_rigMountIndex, GeomUtil::FromMeters(p.z) - zb, zb);
        const Point3d d = (mast - p).rotateAbout(Point3d(), head - tack, -angle).rotateY(-luffAngle);
        m_displacements[node].x += d.x;
        m_displacements[node].y += d.y;
    }
}
