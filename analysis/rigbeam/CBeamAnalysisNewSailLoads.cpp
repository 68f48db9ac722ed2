// The sails' loads carried onto the rig model: luffs onto the masts, stays and yards,
// corners onto the gaff and the boom, the main boom's sheet, vang, outhaul and
// gooseneck, and the halyard at the head. Newtons, metres.
#include "analysis/rigbeam/CBeamAnalysisNew.h"

#include "analysis/struct/CStructMesh.h"
#include "analysis/struct/StructAnalysisFEM.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "rig/CMastData.h"
#include "rig/CRigData.h"
#include "rig/CRigGaff.h"
#include "rig/RigCable.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int kLoadsMainType = 0;
constexpr int kLoadsGenoaType = 1;
constexpr int kLoadsGaffLowType = 5;
constexpr int kLoadsGaffTopsailType = 9;
const Point3d kNoLoad(0.0, 0.0, 0.0);
// A topsail luff point takes part on the jackyard a little past either end of it.
constexpr double kJackyardMargin = 0.05;

Point3d UnitOrZeroOfSailLoads(const Point3d& v)
{
    const double n = v.norm();
    return n > 0.0 ? v / n : kNoLoad;
}

// A mesh node of a sail with results: its position and the sail's pull there, both
// turned by the sail's sheeting angle into the sailing position.
struct TurnedSailPoint {
    Point3d point;
    Point3d load;
};

TurnedSailPoint TurnedAt(const StructAnalysisFEM& sail, const Point3d& point, const Point3d& load)
{
    TurnedSailPoint out{point, load};
    sail.AdustForSheetingAngle(out.point, out.load);
    return out;
}

bool IsLoadedSailMeshNode(const StructAnalysisFEM& sail, int i)
{
    return sail.GetStartingMesh() != nullptr && i >= 0 && i < sail.GetStartingMesh()->GetNumNodes();
}

// What the sail puts on whatever holds mesh node i: the whole reaction on its held
// axes, the pull on its halyard or sheet on the free ones those hold (SailPullAt).
Point3d PullAt(const StructAnalysisFEM& sail, int i)
{
    return IsLoadedSailMeshNode(sail, i) ? sail.SailPullAt(i) : kNoLoad;
}

// The luff from head to tack: positions with the sail's pull at each. With headEdge the
// head's entry carries the whole head edge, whose nodes share the halyard; without the
// tack when a modelled boom carries it.
std::vector<TurnedSailPoint> LuffLoads(const StructAnalysisFEM& sail, bool headEdge, bool withTack = true)
{
    std::vector<TurnedSailPoint> out;
    CStructMesh* mesh = sail.GetStartingMesh();
    if (mesh == nullptr)
        return out;
    int count = 0;
    const int* luff = mesh->GetLuffCurveNodeIndices(count);
    for (int i = 0; i < count; ++i) {
        if (!IsLoadedSailMeshNode(sail, luff[i]) || (i == count - 1 && !withTack))
            continue;
        Point3d load = PullAt(sail, luff[i]);
        if (i == 0 && headEdge)
            for (int h : mesh->GetHeadNodeVec())
                if (h != luff[i])
                    load += PullAt(sail, h);
        out.push_back(TurnedAt(sail, mesh->GetNodes3d()[luff[i]], load));
    }
    return out;
}

} // namespace

void CBeamAnalysisNew::AddSailLoad(int id, const Point3d& load)
{
    Node n;
    if (!nodes.getNode(id, n))
        return;
    n.SetSailLoad(n.GetSailLoad() + load);
    nodes.SetNode(n);
    if (std::binary_search(mastSailNodes.begin(), mastSailNodes.end(), id)) {
        mastSailLoad = mastSailLoad + load;
        totalMastSailForce = mastSailLoad.norm();
    }
}

Point3d CBeamAnalysisNew::MastAxisDown(int m) const
{
    if (rig == nullptr)
        return kNoLoad;
    return GeomUtil::ToMeters(rig->GetMastPositionAt(m, 0, false) -
                              rig->GetMastPositionAt(m, rig->GetMastHeight(m), false));
}

void CBeamAnalysisNew::ApplySailForces()
{
    // The total on the masts counts this application only: loads applied again add to
    // the nodes, not to the sails' pull.
    mastSailNodes.clear();
    for (const CBeamAnalysisMastData& md : mastData) {
        const std::vector<int> ids = nodes.GetKeyNodePolyline(GetMastNodeName(md.GetMastIndex()));
        mastSailNodes.insert(mastSailNodes.end(), ids.begin(), ids.end());
    }
    std::sort(mastSailNodes.begin(), mastSailNodes.end());
    mastSailLoad = kNoLoad;
    totalMastSailForce = 0.0;
    cornerRecords.clear();
    if (includeFullBoom) {
        ApplyBoomSparSailForces();
    } else {
        for (CBeamAnalysisMastData& md : mastData) {
            const int m = md.GetMastIndex();
            StructAnalysisFEM* sail = GetMainsailByMastIndex(m);
            if (sail == nullptr || sail->GetSailType() != kLoadsMainType || !sail->hasResults())
                continue;
            Point3d goose(0.0, 0.0, 0.0);
            GetCableLoads(sheetLoad, vangLoad, goose, outhaulLoad, m);
            // The clew's pull that the boom's statics just shared out.
            RecordSailClew(sail, GetClewLoad(sail, true));
            Node n;
            if (nodes.GetKeyNode(GetNodeNameMastBoom(m), n))
                AddSailLoad(n.getNodeID(), goose);
            if (nodes.GetKeyNode(GetNodeNameMastVang(m), n))
                AddSailLoad(n.getNodeID(), vangLoad);
            md.SetOuthaulLoad(outhaulLoad);
            md.SetVengLoad(vangLoad);
            md.SetSheetLoad(sheetLoad);
        }
    }
    ApplyMastSailForces();
    ApplyGaffSparSailForces();
    ApplyForestaySailForces();
    ApplyGaffTopSailForces();
}

void CBeamAnalysisNew::ApplyMastSailForces()
{
    for (const CBeamAnalysisMastData& md : mastData) {
        const int m = md.GetMastIndex();
        StructAnalysisFEM* sail = GetMainsailByMastIndex(m);
        if (sail == nullptr || !sail->hasResults())
            continue;
        const CString mastName = GetMastNodeName(m);
        const bool aftFace = GetHalyardLockData(sail->GetSailName()).lockedAtMast;
        std::vector<Node> edge;
        std::vector<Point3d> forces;
        // The boom spar, when the model has it for this sail, takes the tack at the
        // gooseneck (ApplyBoomSparSailForces, which records it): the mast does not take it again.
        const bool tackOnBoom = includeFullBoom && GetSailByBoomIndex(m) == sail &&
                                nodes.GetHasKeyNodePolyline(GetBoomSparNodeName(m));
        const std::vector<TurnedSailPoint> luff =
            LuffLoads(*sail, sail->GetSailType() == kLoadsMainType, !tackOnBoom);
        if (!luff.empty() && !tackOnBoom)
            RecordSailTack(sail, luff.back().load);
        for (const TurnedSailPoint& p : luff) {
            // Entries that find no node are left out: there is nothing to load.
            const int id = nodes.GetNodeOnKeyNodePolylineAtZRef(p.point.z, mastName);
            Node n;
            if (!nodes.getNode(id, n))
                continue;
            if (aftFace) {
                const int tied = AftFaceNode(id, m);
                if (!nodes.getNode(tied, n))
                    continue;
            }
            edge.push_back(n);
            forces.push_back(p.load);
        }
        Node top;
        if (!nodes.GetKeyNode(GetNodeNameMastTop(m), top))
            continue;
        const Point3d axis = MastAxisDown(m);
        Point3d halyard(0.0, 0.0, 0.0);
        ApplySailForces(edge, forces, top.getPosition(), axis, axis, halyard, sail->GetSailName(), false);
        sail->SetRigAnalysisHalyardLoad(halyard);
    }
}

void CBeamAnalysisNew::MarkMastSailNode(int id)
{
    const auto at = std::lower_bound(mastSailNodes.begin(), mastSailNodes.end(), id);
    if (at == mastSailNodes.end() || *at != id)
        mastSailNodes.insert(at, id);
}

int CBeamAnalysisNew::AftFaceNode(int mastNodeId, int m)
{
    const Point3d p = GetMastAftFacePoint(mastNodeId, false, false, m);
    // Loads applied again (ResetForces) find the node the first application tied.
    Node existing;
    if (FindNodeAt(p, existing) && existing.getNodeID() != mastNodeId) {
        MarkMastSailNode(existing.getNodeID());
        return existing.getNodeID();
    }
    Node fresh(p, false);
    const int id = nodes.addNode(fresh);
    if (AddMastAttachment(id, false, false, InternalConstraints::FreeAboutX)) {
        MarkMastSailNode(id);
        return id;
    }
    // An untied node would leave the solver a free body: it goes again.
    nodes.removeNode(id);
    InvalidatePositionIndex();
    return -1;
}

void CBeamAnalysisNew::ApplyForestaySailForces()
{
    for (StructAnalysisFEM* sail : sails) {
        if (sail == nullptr || sail->GetSailType() != kLoadsGenoaType || !sail->hasResults())
            continue;
        RigCable stay;
        std::vector<int> polyline;
        if (GetForestayCable(sail->GetRigMountIndex(), sail->GetFisherman(), stay))
            polyline = cableMap.GetCableNodePolyline(stay.GetBeamDataID());
        if (polyline.empty())
            continue;
        std::vector<Node> edge;
        std::vector<Point3d> forces;
        const std::vector<TurnedSailPoint> luff = LuffLoads(*sail, true);
        if (!luff.empty())
            RecordSailTack(sail, luff.back().load);
        // What the clew pulls, the sheet takes to the deck.
        RecordSailClew(sail, GetClewLoad(sail, true));
        for (const TurnedSailPoint& p : luff) {
            Node n;
            if (!nodes.getNode(GetClosestNodeOnNodePolyline(p.point, polyline), n))
                continue;
            edge.push_back(n);
            forces.push_back(p.load);
        }
        Node first;
        Node last;
        if (!edge.empty() && nodes.getNode(polyline.front(), first) && nodes.getNode(polyline.back(), last)) {
            const Point3d top = last.getPosition();
            const bool holdLast = (edge.back().getPosition() - first.getPosition()).norm() < Nodes::GetNodeTol();
            const Point3d mastAxis = MastAxisDown(0);
            Point3d halyard(0.0, 0.0, 0.0);
            ApplySailForces(edge, forces, top, edge.front().getPosition() - top, mastAxis, halyard,
                            sail->GetSailName(), holdLast);
            sail->SetRigAnalysisHalyardLoad(halyard);
        }
        CStructMesh* mesh = sail->GetStartingMesh();
        if (stay.GetForwardBoomAttachment() && !includeFullBoom && mesh != nullptr) {
            // The foot's pull along the boom that carries the stay's forward end.
            const Point3d tack = mesh->GetTack();
            const TurnedSailPoint clew =
                TurnedAt(*sail, mesh->GetClew(), PullAt(*sail, mesh->GetClewIndex()));
            const Point3d u = UnitOrZeroOfSailLoads(tack - mesh->GetClew());
            Node end;
            if (FindNodeAt(GeomUtil::ToMeters(stay.getEndPoint1()), end))
                AddSailLoad(end.getNodeID(), u * clew.load.dot(u));
        }
    }
}

void CBeamAnalysisNew::ApplyGaffSparSailForces()
{
    for (const CBeamAnalysisMastData& md : mastData) {
        const int m = md.GetMastIndex();
        const CString gaff = GetNodeNameMastGaff(m);
        auto corner = [&](StructAnalysisFEM* sail, int type, const char* keyFormat) {
            if (sail == nullptr || !sail->hasResults() || sail->GetSailType() != type ||
                sail->GetStartingMesh() == nullptr)
                return;
            CStructMesh* mesh = sail->GetStartingMesh();
            const TurnedSailPoint p =
                TurnedAt(*sail, mesh->GetHeadLeech(), PullAt(*sail, mesh->GetHeadLeechIndex()));
            const int id = nodes.GetClosestNodeOnKeyNodePolyline(p.point, gaff);
            if (!nodes.isNode(id))
                return;
            AddSailLoad(id, p.load);
            CString key;
            key.Format(keyFormat, m);
            nodes.AddKeyNodeID(key, id);
        };
        corner(GetMainsailByMastIndex(m), kLoadsGaffLowType, "GAFF_LOW_CORNER_%d");
        corner(GetTopsailByMastIndex(m), kLoadsGaffTopsailType, "GAFF_TOP_CORNER_%d");
    }
}

void CBeamAnalysisNew::ApplyBoomSparSailForces()
{
    for (const CBeamAnalysisMastData& md : mastData) {
        const int m = md.GetMastIndex();
        StructAnalysisFEM* sail = GetSailByBoomIndex(m);
        if (sail == nullptr || !sail->hasResults() || sail->GetStartingMesh() == nullptr)
            continue;
        CStructMesh* mesh = sail->GetStartingMesh();
        const CString boom = GetBoomSparNodeName(m);
        for (int corner : {mesh->GetClewIndex(), mesh->GetTackIndex()}) {
            if (!IsLoadedSailMeshNode(*sail, corner))
                continue;
            const TurnedSailPoint p = TurnedAt(*sail, mesh->GetNodes3d()[corner], PullAt(*sail, corner));
            const int id = nodes.GetClosestNodeOnKeyNodePolyline(p.point, boom);
            if (!nodes.isNode(id))
                continue;
            AddSailLoad(id, p.load);
            if (corner == mesh->GetClewIndex())
                RecordSailClew(sail, p.load);
            else
                RecordSailTack(sail, p.load);
        }
    }
}

void CBeamAnalysisNew::ApplyGaffTopSailForces()
{
    for (const CBeamAnalysisMastData& md : mastData) {
        const int m = md.GetMastIndex();
        StructAnalysisFEM* sail = GetTopsailByMastIndex(m);
        if (sail == nullptr || !sail->hasResults() || sail->GetStartingMesh() == nullptr)
            continue;
        CStructMesh* mesh = sail->GetStartingMesh();
        const Point3d* positions = mesh->GetNodes3d();

        // The jackyard: the luff points alongside it share their mean load.
        const CString jackyard = GetNodeNameMastJackyard(m);
        std::vector<int> along;
        Point3d mean(0.0, 0.0, 0.0);
        for (int i : mesh->GetLuffNodeVec()) {
            if (!IsLoadedSailMeshNode(*sail, i))
                continue;
            Point3d p = positions[i];
            Point3d unused;
            sail->AdustForSheetingAngle(p, unused);
            double t = 0.0;
            const int id = nodes.GetClosestNodeOnKeyNodePolyline(p, jackyard, t);
            if (id < 0 || t < -kJackyardMargin || t > 1.0 + kJackyardMargin)
                continue;
            along.push_back(i);
            mean = mean + PullAt(*sail, i);
        }
        if (!along.empty()) {
            mean = mean / static_cast<double>(along.size());
            for (int i : along) {
                const TurnedSailPoint p = TurnedAt(*sail, positions[i], mean);
                AddSailLoad(nodes.GetClosestNodeOnKeyNodePolyline(p.point, jackyard), p.load);
            }
        }

        // The luff on the topsail yard, or on the mast above the gaff.
        const CString yard = GetNodeNameMastTopsailYard(m);
        const CString mastName = GetMastNodeName(m);
        std::vector<Node> edge;
        std::vector<Point3d> forces;
        for (const TurnedSailPoint& p : LuffLoads(*sail, true)) {
            int id = nodes.GetNodeOnKeyNodePolylineAtZRef(p.point.z, yard);
            if (id < 0)
                id = nodes.GetNodeOnKeyNodePolylineAtZRef(p.point.z, mastName);
            Node n;
            if (!nodes.getNode(id, n))
                continue;
            edge.push_back(n);
            forces.push_back(p.load);
        }
        if (!edge.empty()) {
            const CString carrier = nodes.GetHasKeyNodePolyline(yard) ? yard : mastName;
            const Point3d end = nodes.GetKeyPolylineEndPoint(carrier);
            const Point3d down = nodes.GetKeyPolylineStartPoint(carrier) - end;
            Point3d halyard(0.0, 0.0, 0.0);
            ApplySailForces(edge, forces, end, down, down, halyard, sail->GetSailName(), false);
            sail->SetRigAnalysisHalyardLoad(halyard);
        }

        // The foot: on the gaff, or, without one, pulled down the next mast.
        const CRigGaff* gaff = rig != nullptr ? rig->GetGaffData(m) : nullptr;
        if (gaff != nullptr && gaff->GetGaffExists()) {
            const CString gaffName = GetNodeNameMastGaff(m);
            std::vector<int> leech;
            for (int i : mesh->GetLeechNodeVec())
                if (IsLoadedSailMeshNode(*sail, i))
                    leech.push_back(i);
            if (leech.empty())
                continue;
            Point3d footMean(0.0, 0.0, 0.0);
            for (int i : leech)
                footMean = footMean + PullAt(*sail, i);
            footMean = footMean / static_cast<double>(leech.size());
            for (int i : leech) {
                const TurnedSailPoint p = TurnedAt(*sail, positions[i], footMean);
                AddSailLoad(nodes.GetClosestNodeOnKeyNodePolyline(p.point, gaffName), p.load);
            }
        } else if (m + 1 < GetNumMasts()) {
            const TurnedSailPoint p = TurnedAt(*sail, mesh->GetHeadLeech(), PullAt(*sail, mesh->GetHeadLeechIndex()));
            const int id = nodes.GetNodeOnKeyNodePolylineAtZRef(p.point.z, GetMastNodeName(m + 1));
            Node top;
            if (!nodes.isNode(id) || !nodes.GetKeyNode(GetNodeNameMastTop(m + 1), top))
                continue;
            const Point3d u = UnitOrZeroOfSailLoads(MastAxisDown(m + 1));
            AddSailLoad(id, p.load + u * p.load.norm());
        }
    }
}

void CBeamAnalysisNew::ApplySailForces(std::vector<Node> edgeNodes, std::vector<Point3d> forces, const Point3d& head,
                                       const Point3d& /*luffDirection*/, const Point3d& halyardDirection,
                                       Point3d& halyardLoad, const CString& sailName, bool holdLast)
{
    const size_t n = forces.size();
    if (n == 0 || edgeNodes.size() != n)
        return;
    const Point3d d = UnitOrZeroOfSailLoads(edgeNodes.back().getPosition() - edgeNodes.front().getPosition());
    Point3d S(0.0, 0.0, 0.0);
    // The last entry (the tack, or the lowest point the edge has) keeps its pull along the
    // edge where it is: that goes into its fitting, not up the halyard, nor is it shared
    // along the edge.
    Point3d lastAlong(0.0, 0.0, 0.0);
    for (size_t i = 0; i < n; ++i) {
        const Point3d along = d * forces[i].dot(d);
        forces[i] = forces[i] - along;
        if (i + 1 < n)
            S = S + along;
        else
            lastAlong = along;
    }
    if (holdLast) {
        const Point3d last = forces.back();
        forces.pop_back();
        std::vector<Node> held(edgeNodes.begin(), edgeNodes.end() - 1);
        for (int k = 0; k < smoothingIter; ++k)
            ApplyForceSmoothing(held, forces);
        forces.push_back(last);
    } else {
        for (int k = 0; k < smoothingIter; ++k)
            ApplyForceSmoothing(edgeNodes, forces);
    }
    forces.back() = forces.back() + lastAlong;
    for (size_t i = 0; i < n; ++i)
        AddSailLoad(edgeNodes[i].getNodeID(), forces[i]);

    Node top;
    if (!FindNodeAt(head, top))
        return;
    const double s = S.norm();
    const Point3d c = UnitOrZeroOfSailLoads(halyardDirection);
    HalyardLock lock = GetHalyardLockData(sailName);
    // The head pulls down the luff's own line on its spar, along which its parts were
    // taken off: the spar's axis would differ from it on a bent mast or a sagging stay,
    // and the rig would lose the difference.
    Point3d h = S;
    Point3d load;
    if (!lock.locked) {
        // A purchase of no ratio would divide by zero: it pulls as a plain halyard.
        const double ratio = lock.factor > 0.0 ? lock.factor : 1.0;
        load = c * (s / ratio);
        h = h + load;
    } else {
        load = h;
    }
    lock.point = load;
    SetHalyardLockData(lock);
    halyardLoad = load;
    AddSailLoad(top.getNodeID(), h);
}

void CBeamAnalysisNew::ApplyForceSmoothing(std::vector<Node> edgeNodes, std::vector<Point3d>& forces)
{
    const size_t n = forces.size();
    // A single force has no neighbour to share with; it stays as it is.
    if (n < 2 || edgeNodes.size() != n)
        return;
    std::vector<Point3d> t(n, kNoLoad);
    for (size_t i = 0; i < n; ++i) {
        const Point3d f = forces[i];
        if (i == 0) {
            t[0] = t[0] + f * 0.6;
            t[1] = t[1] + f * 0.4;
        } else if (i == n - 1) {
            t[n - 1] = t[n - 1] + f * 0.6;
            t[n - 2] = t[n - 2] + f * 0.4;
        } else {
            const double dp = (edgeNodes[i].getPosition() - edgeNodes[i - 1].getPosition()).norm();
            const double dn = (edgeNodes[i].getPosition() - edgeNodes[i + 1].getPosition()).norm();
            // Coincident neighbours share evenly rather than by a zero distance.
            const double wp = dp + dn > 0.0 ? dp / (dp + dn) : 0.5;
            t[i] = t[i] + f * 0.3;
            t[i - 1] = t[i - 1] + f * (0.7 * wp);
            t[i + 1] = t[i + 1] + f * (0.7 * (1.0 - wp));
        }
    }
    forces = std::move(t);
}

int CBeamAnalysisNew::GetClosestNodeOnNodePolyline(const Point3d& p, const std::vector<int>& ids) const
{
    int closest = 0;
    double best = std::numeric_limits<double>::max();
    for (int id : ids) {
        Node n;
        if (!nodes.getNode(id, n))
            continue;
        const double d = (n.getPosition() - p).norm();
        if (d < best) {
            best = d;
            closest = id;
        }
    }
    return closest;
}

Point3d CBeamAnalysisNew::GetClewLoad(StructAnalysisFEM* sail, bool adjust) const
{
    if (sail == nullptr || sail->GetStartingMesh() == nullptr)
        return kNoLoad;
    CStructMesh* mesh = sail->GetStartingMesh();
    Point3d load = PullAt(*sail, mesh->GetClewIndex());
    if (adjust)
        load = TurnedAt(*sail, mesh->GetClew(), load).load;
    return load;
}

CBeamAnalysisNew::CornerRecord& CBeamAnalysisNew::CornerRecordOf(const StructAnalysisFEM* sail)
{
    for (CornerRecord& r : cornerRecords)
        if (r.sail == sail)
            return r;
    cornerRecords.push_back(CornerRecord{sail, {}, false, false});
    return cornerRecords.back();
}

void CBeamAnalysisNew::RecordSailTack(const StructAnalysisFEM* sail, const Point3d& load)
{
    CornerRecord& r = CornerRecordOf(sail);
    if (!r.tackTaken)
        r.loads.tack = load;
    r.tackTaken = true;
}

void CBeamAnalysisNew::RecordSailClew(const StructAnalysisFEM* sail, const Point3d& load)
{
    CornerRecord& r = CornerRecordOf(sail);
    if (!r.clewTaken)
        r.loads.clew = load;
    r.clewTaken = true;
}

CBeamAnalysisNew::SailCornerLoads CBeamAnalysisNew::GetSailCornerLoads(const StructAnalysisFEM* sail) const
{
    for (const CornerRecord& r : cornerRecords)
        if (r.sail == sail)
            return r.loads;
    return {};
}

void CBeamAnalysisNew::GetCableLoads(Point3d& sheet, Point3d& vang, Point3d& goose, Point3d& outhaul, int m)
{
    StructAnalysisFEM* sail = GetMainsailByMastIndex(m);
    Node boomNode;
    Node topNode;
    Node baseNode;
    if (sail == nullptr || rig == nullptr || sail->GetStartingMesh() == nullptr || !IsMast(m) ||
        !nodes.GetKeyNode(GetNodeNameMastBoom(m), boomNode) || !nodes.GetKeyNode(GetNodeNameMastTop(m), topNode) ||
        !nodes.GetKeyNode(GetNodeNameMastBase(m), baseNode))
        return;
    CStructMesh* mesh = sail->GetStartingMesh();
    rig->SetBoomAngle(m, sail->GetSheetingAngle());
    const Point3d foot = mesh->GetClew() - mesh->GetTack();
    rig->SetBoomAngleVert(m, foot.x != 0.0 ? std::atan(foot.z / foot.x) * modelunits::kDegreesPerRadian : 0.0);

    const Point3d P0 = boomNode.getPosition();
    const Point3d clew =
        mesh->GetClew().rotateAbout(P0, mesh->GetHeadLuff(), sail->GetAeroSheetingAngle() * modelunits::kDegree);
    const Point3d b = UnitOrZeroOfSailLoads(clew - P0);
    const Point3d vangMast = GeomUtil::ToMeters(rig->GetVangPos(m));
    const Point3d vangBoom = GeomUtil::ToMeters(rig->GetVangBoomPos(true, m));
    const Point3d v = UnitOrZeroOfSailLoads(vangBoom - vangMast);
    const Point3d a = UnitOrZeroOfSailLoads(topNode.getPosition() - baseNode.getPosition());
    const Point3d sheetHull =
        GeomUtil::ToMeters(rig->GetSheetHullPos(m, mastData[static_cast<size_t>(m)].GetSheetTravellerOffset()));
    const Point3d sheetBoom = GeomUtil::ToMeters(rig->GetSheetBoomPos(true, m));
    const Point3d s = UnitOrZeroOfSailLoads(sheetBoom - sheetHull);
    const Point3d n = UnitOrZeroOfSailLoads(a.cross_prod(b));
    const double Lb = GeomUtil::ToMeters(rig->GetBoomLength(m));
    const double Ls = (sheetBoom - P0).norm();
    const double Lv = (vangBoom - P0).norm();

    const Point3d C = GetClewLoad(sail, true);
    Point3d F(0.0, 0.0, 0.0);
    Point3d M(0.0, 0.0, 0.0);
    const std::vector<int>& footNodes = mesh->GetFootNodeVec();
    const Point3d* deformed = sail->GetDeformedMeshNodes();
    if (sail->GetFinalLoads() != nullptr && deformed != nullptr && footNodes.size() > 2 && Lb > 0.0)
        for (size_t k = 1; k + 1 < footNodes.size(); ++k) {
            const int i = footNodes[k];
            if (!IsLoadedSailMeshNode(*sail, i))
                continue;
            const TurnedSailPoint p = TurnedAt(*sail, deformed[i], PullAt(*sail, i));
            F = F + p.load;
            M = M + p.load * ((p.point - P0).norm() / Lb);
        }
    M = M - b * M.dot(b);
    outhaul = b * C.dot(b);
    // A sheet at the gooseneck holds no moment: nothing reaches it.
    const Point3d Q = Ls > 0.0 ? (C - outhaul + M) * (Lb / Ls) : kNoLoad;
    const Point3d q = UnitOrZeroOfSailLoads(Q);
    const Point3d Qn = n * Q.dot(n);
    const Point3d Qp = Q - Qn;
    const Point3d w = b.cross_prod(n);
    const Point3d qn = UnitOrZeroOfSailLoads(Qn);
    // The sheet takes what pulls the boom out of the mast's plane when it leans that way
    // more than the load does; a load in that plane it takes whole, and the vang none.
    if (Qn.norm() > 0.0 && s.dot(qn) >= q.dot(qn)) {
        const double sn = s.dot(qn);
        sheet = sn != 0.0 ? s * (Qn.norm() / sn) : kNoLoad;
        const Point3d R = Qp - w * sheet.dot(w);
        const Point3d V = Lv > 0.0 ? R * (Ls / Lv) : kNoLoad;
        const double vv = v.dot(UnitOrZeroOfSailLoads(V));
        vang = includeVang && v.dot(V) > 0.0 && vv != 0.0 ? v * (V.norm() / vv) : kNoLoad;
    } else {
        const double sp = s.dot(UnitOrZeroOfSailLoads(Qp));
        sheet = sp != 0.0 ? s * (Qp.norm() / sp) : kNoLoad;
        vang = kNoLoad;
    }
    goose = C + F;
    if (GetSheetValid())
        goose = goose - sheet;
    if (includeVang && GetVengValid())
        goose = goose - vang;
}

Point3d CBeamAnalysisNew::GetMastSailLoadAtZ(int m, double z) const
{
    const int id = nodes.GetNodeOnKeyNodePolylineAtZRef(z, GetMastNodeName(m));
    Node n;
    if (!nodes.getNode(id, n))
        return kNoLoad;
    if (n.GetSailLoad() != kNoLoad)
        return n.GetSailLoad();
    // A luff tied at the mast's aft face loads the node there, not the centre line.
    Node aft;
    if (!nodes.getNode(GetMastAftFacePoint(id, false, false, m), aft))
        return kNoLoad;
    return aft.GetSailLoad();
}
