// The spars that hang off a mast in the rig model: the gaff above and below its jaws,
// the topsail yard, the jackyard and the boom, with extra nodes where the edges of the
// sails set on them meet them, and each gaff's twist from its sail.
#include "analysis/rigbeam/CBeamAnalysisBuilder.h"

#include "analysis/struct/CStructMesh.h"
#include "analysis/struct/StructAnalysisFEM.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "rig/CRigData.h"
#include "rig/CRigGaff.h"
#include "rig/RigCable.h"

#include <algorithm>

namespace {

// These two codes are compared with GetSailType() to decide which edge of a sail lies along the
// gaff: the head for kGaffLow, the leech for kGaffTopsail.
constexpr int kGaffLow = 5;
constexpr int kGaffTopsail = 9;
// The boom is followed along a line of this many points.
constexpr int kBoomLinePoints = 100;

std::vector<Point3d> Metres(const std::vector<Point3i>& points)
{
    std::vector<Point3d> out;
    out.reserve(points.size());
    for (const Point3i& p : points)
        out.push_back(GeomUtil::ToMeters(p));
    return out;
}

// Orders the spar's nodes by their distance from its first point, then drops a node
// within the tolerance of the one kept before it. Equal distances keep no fixed order.
void OrderFromFirst(std::vector<Point3d>& nodeList)
{
    // The first point stays put as the origin of the distances. Ends at 0 and 6 m with a foot at 2
    // m arrive as 0, 6, 2 and leave as 0, 2, 6. Two points or fewer are in order already.
    if (nodeList.size() > 2) {
        const Point3d first = nodeList.front();
        std::sort(nodeList.begin() + 1, nodeList.end(),
                  [&](const Point3d& a, const Point3d& b) { return (a - first).norm() < (b - first).norm(); });
    }
    GeomUtil::RemoveDuplicates(nodeList, Nodes::NODETOL);
}

// The nodes of the sail's edge, turned by its sheeting angle.
std::vector<Point3d> SheetedEdge(StructAnalysisFEM& sail, const std::vector<int>& edge)
{
    std::vector<Point3d> out;
    CStructMesh* mesh = sail.GetStartingMesh();
    // A sail without a mesh gives an empty edge, so the caller simply adds no nodes for it.
    if (mesh == nullptr)
        return out;
    const Point3d* positions = mesh->GetNodes3d();
    for (int idx : edge) {
        // An index outside the mesh is skipped, so the result can be shorter than the edge and its
        // entries need not match the edge's by position.
        if (idx < 0 || idx >= mesh->GetNumNodes())
            continue;
        // The position is copied, so turning it leaves the mesh's own node where it was. The call
        // takes two points; the second is a dummy whose result is dropped.
        Point3d p = positions[idx];
        Point3d none(0.0, 0.0, 0.0);
        sail.AdustForSheetingAngle(p, none);
        out.push_back(p);
    }
    return out;
}

// Adds, for each edge point whose foot on the chord a-b lies strictly inside it, that
// foot.
void AddFeetOnChord(const std::vector<Point3d>& edge, const Point3d& a, const Point3d& b,
                    std::vector<Point3d>& nodeList)
{
    for (const Point3d& p : edge) {
        double t = 0.0;
        const Point3d foot = GeomUtil::FindClosestPointOnLine(a, b, p, t);
        // The chord's ends are in the list already, so a foot at or past an end is dropped: t =
        // 0.25 adds a node, t = 1 or t = 1.2 does not.
        if (t > 0.0 && t < 1.0)
            nodeList.push_back(foot);
    }
}

// Test this before using GetStartingMesh() on a sail: the callers below dereference the mesh
// without a further check.
bool HasMesh(const StructAnalysisFEM* sail) { return sail != nullptr && sail->GetStartingMesh() != nullptr; }

} // namespace

// Runs before any spar is built, so each gaff has its twist by the time its points are asked for.
// The topsail on the mast decides the angle; without one, the first kGaffLow sail mounted there
// does. A gaff whose chosen sail has no mesh keeps the angle it had.
void CBeamAnalysisBuilder::SetGaffAngles()
{
    if (rig == nullptr)
        return;
    for (int m = 0; m < static_cast<int>(mastData.size()); ++m) {
        CRigGaff* gaff = rig->GetGaffData(m);
        if (gaff == nullptr || !gaff->GetGaffExists())
            continue;
        StructAnalysisFEM* sail = GetTopsailByMastIndex(m);
        if (sail == nullptr)
            for (StructAnalysisFEM* s : sails)
                if (s != nullptr && s->GetSailType() == kGaffLow && s->GetRigMountIndex() == m) {
                    sail = s;
                    break;
                }
        if (!HasMesh(sail))
            continue;
        CStructMesh* mesh = sail->GetStartingMesh();
        // The twist is measured from this point to the upper leech corner: along the head for a
        // kGaffLow sail, from the clew for a topsail.
        const Point3d ref = sail->GetSailType() == kGaffLow ? mesh->GetHeadLuff() : mesh->GetClew();
        Point3d leech = mesh->GetHeadLeech();
        Point3d none(0.0, 0.0, 0.0);
        sail->AdustForSheetingAngle(leech, none);
        // Height is left out, so this is the direction in plan. The gaff takes it in degrees.
        gaff->SetGaffTwistAngle(Point2d(leech.x - ref.x, leech.y - ref.y).get_angle() *
                                modelunits::kDegreesPerRadian);
    }
}

// Collects the nodes in metres, but finds places along the gaff in model units and converts each
// one as it is added. An empty result tells BuildGaff to add no upper part. The rig must not be
// null: BuildSolidElements has checked it.
std::vector<Point3d> CBeamAnalysisBuilder::BuildUpperGaffNodes(double L, int m)
{
    std::vector<Point3d> nodeList;
    CRigGaff* gaff = rig->GetGaffData(m);
    if (gaff == nullptr)
        return nodeList;
    std::vector<Point3i> upper = gaff->GetGaffUpperPoints(rig);
    if (upper.empty())
        return nodeList;
    const std::vector<Point3d> pts = Metres(upper);
    // The gaff is tied to the mast at its first point, so the mast must be built already and have
    // a node at that height.
    if (MastNodeAtZ(m, pts.front().z) < 0)
        return nodeList;
    // The first point must lead the list, because OrderFromFirst measures from it.
    nodeList = {pts.front(), pts.back()};
    for (const Point2d& hoist : gaff->GetHoistPositions())
        nodeList.push_back(GeomUtil::ToMeters(CRigGaff::GetGaffPositionAt(upper, hoist.x)));
    if (gaff->GetJackyardExists())
        nodeList.push_back(GeomUtil::ToMeters(CRigGaff::GetGaffPositionAt(upper, gaff->GetJackYardAttachment())));
    // One sail at most supplies the edge. The mainsail's head comes first; the topsail's leech is
    // used when the mainsail has no mesh, no results or another type.
    if (includeSailForces) {
        std::vector<Point3d> edge;
        StructAnalysisFEM* main = GetMainsailByMastIndex(m);
        StructAnalysisFEM* topsail = GetTopsailByMastIndex(m);
        if (HasMesh(main) && main->hasResults() && main->GetSailType() == kGaffLow)
            edge = SheetedEdge(*main, main->GetStartingMesh()->GetHeadNodeVec());
        else if (HasMesh(topsail) && topsail->hasResults() && topsail->GetSailType() == kGaffTopsail)
            edge = SheetedEdge(*topsail, topsail->GetStartingMesh()->GetLeechNodeVec());
        for (const Point3d& p : edge) {
            // Model units, as the gaff's own points are.
            const Point3i q = GeomUtil::FromMeters(p);
            double t = 0.0;
            // The straight line between the ends serves just to reject points that lie beyond
            // them. The node itself is then placed on the gaff's polyline, which may have more
            // than two points.
            GeomUtil::FindClosestPointOnLine(upper.front(), upper.back(), q, t);
            Point3i onGaff;
            if (t > 0.0 && t < 1.0 &&
                GeomUtil::FindClosestPointOnPolyLine(upper.data(), static_cast<int>(upper.size()), q, onGaff, false,
                                                     0.0))
                nodeList.push_back(GeomUtil::ToMeters(onGaff));
        }
    }
    // Hoists, jackyard and sail points were added in no particular order, so they are sorted
    // before the spar is subdivided and its nodes joined in list order.
    OrderFromFirst(nodeList);
    SubDivideNodes(L, pts.data(), static_cast<int>(pts.size()), nodeList);
    return nodeList;
}

// No sail or fitting adds nodes below the jaws, so the two ends are in order without sorting. The
// list is empty when there are no lower points or the mast has no node at the first one's height.
std::vector<Point3d> CBeamAnalysisBuilder::BuildLowerGaffNodes(double L, int m)
{
    std::vector<Point3d> nodeList;
    CRigGaff* gaff = rig->GetGaffData(m);
    if (gaff == nullptr)
        return nodeList;
    const std::vector<Point3d> lower = Metres(gaff->GetGaffLowerPoints(rig));
    if (lower.empty() || MastNodeAtZ(m, lower.front().z) < 0)
        return nodeList;
    nodeList = {lower.front(), lower.back()};
    SubDivideNodes(L, lower.data(), static_cast<int>(lower.size()), nodeList);
    return nodeList;
}

// The two parts are separate polylines with the same section, each tied to the mast by itself, so
// one can be missing while the other is built. BuildJackYard looks up the upper part by its key
// name and must therefore run later.
void CBeamAnalysisBuilder::BuildGaff(double L, int m)
{
    CRigGaff* gaff = rig->GetGaffData(m);
    if (gaff == nullptr || !gaff->GetGaffExists())
        return;
    const Point2d section(GeomUtil::ToMeters(gaff->GetSectionLong()), GeomUtil::ToMeters(gaff->GetSectionTran()));
    const std::vector<Point3d> upper = BuildUpperGaffNodes(L, m);
    if (!upper.empty())
        AddSolidPolyline(upper, std::vector<Point2d>(upper.size(), section), BeamElem::Gaff, TiedToMast, false, false,
                         m, true, GetNodeNameMastGaff(m), 0);
    const std::vector<Point3d> lower = BuildLowerGaffNodes(L, m);
    if (!lower.empty())
        AddSolidPolyline(lower, std::vector<Point2d>(lower.size(), section), BeamElem::Gaff, TiedToMast, false, false,
                         m, true, GetNodeNameMastGaffLow(m), 0);
}

void CBeamAnalysisBuilder::BuildTopsailYard(double L, int m)
{
    CRigGaff* gaff = rig->GetGaffData(m);
    Point3i a;
    Point3i b;
    if (gaff == nullptr || !gaff->GetGaffExists() || !gaff->GetTopSailYardPoints(*rig, m, a, b))
        return;
    const Point3d P1 = GeomUtil::ToMeters(a);
    const Point3d P2 = GeomUtil::ToMeters(b);
    // GetMastInsertionPointHeights asks for a mast node at this same height, the z of the yard's
    // first point. If none is found, the yard is left out.
    if (MastNodeAtZ(m, P1.z) < 0)
        return;
    const Point2d section(GeomUtil::ToMeters(gaff->GetTopsailYardSectionLong()),
                          GeomUtil::ToMeters(gaff->GetTopsailYardSectionTran()));
    std::vector<Point3d> nodeList = {P1, P2};
    StructAnalysisFEM* topsail = GetTopsailByMastIndex(m);
    // Nodes along the luff are wanted just when sail forces are included and the topsail has
    // results; otherwise the yard has its ends and the subdivision.
    if (HasMesh(topsail) && topsail->hasResults() && includeSailForces)
        AddFeetOnChord(SheetedEdge(*topsail, topsail->GetStartingMesh()->GetLuffNodeVec()), P1, P2, nodeList);
    OrderFromFirst(nodeList);
    // The yard is straight, so its two ends are the whole line to subdivide along.
    const Point3d chord[] = {P1, P2};
    SubDivideNodes(L, chord, 2, nodeList);
    AddSolidPolyline(nodeList, std::vector<Point2d>(nodeList.size(), section), BeamElem::TopsailYard, TiedToMast,
                     false, false, m, false, GetNodeNameMastTopsailYard(m), 0);
}

void CBeamAnalysisBuilder::BuildJackYard(double L, int m)
{
    CRigGaff* gaff = rig->GetGaffData(m);
    if (gaff == nullptr || !gaff->GetGaffExists() || !gaff->GetJackyardExists())
        return;
    // The yard's end follows the topsail's clew whether or not the topsail was solved.
    StructAnalysisFEM* topsail = GetTopsailByMastIndex(m);
    if (HasMesh(topsail)) {
        Point3d clew = topsail->GetStartingMesh()->GetClew();
        Point3d none(0.0, 0.0, 0.0);
        topsail->AdustForSheetingAngle(clew, none);
        // Must come before GetJackYardPoints, so that the points are asked for with the clew
        // already set, in model units.
        gaff->SetJackYardClewPosition(GeomUtil::FromMeters(clew));
    }
    Point3i a;
    Point3i b;
    if (!gaff->GetJackYardPoints(*rig, m, a, b, true))
        return;
    const Point3d P1 = GeomUtil::ToMeters(a);
    const Point3d P2 = GeomUtil::ToMeters(b);
    // The jackyard hangs on the gaff, not the mast: without a node of the upper gaff's polyline
    // near its first point it is not built.
    if (nodes.GetClosestNodeOnKeyNodePolyline(P1, GetNodeNameMastGaff(m)) < 0)
        return;
    const Point2d section(GeomUtil::ToMeters(gaff->GetJackYardSectionLong()),
                          GeomUtil::ToMeters(gaff->GetJackYardSectionTran()));
    std::vector<Point3d> nodeList = {P1, P2};
    if (HasMesh(topsail) && topsail->hasResults() && includeSailForces)
        AddFeetOnChord(SheetedEdge(*topsail, topsail->GetStartingMesh()->GetFootNodeVec()), P1, P2, nodeList);
    OrderFromFirst(nodeList);
    const Point3d chord[] = {P1, P2};
    SubDivideNodes(L, chord, 2, nodeList);
    AddSolidPolyline(nodeList, std::vector<Point2d>(nodeList.size(), section), BeamElem::JackYard, TiedToGaff, false,
                     false, m, false, GetNodeNameMastJackyard(m), 0);
}

void CBeamAnalysisBuilder::BuildBoom(double L, int m)
{
    // Unlike the other spars, the boom is modelled just for a run with sail forces, and then needs
    // a solved sail.
    if (!includeSailForces || rig->GetBoomHeight(m) <= 0 || rig->GetBoomLength(m) <= 0)
        return;
    StructAnalysisFEM* sail = GetSailByBoomIndex(m);
    if (!HasMesh(sail) || !sail->hasResults())
        return;
    const std::vector<BoomAnglePair> angles = GetBoomAngleData();
    // A mast index outside the angle list gets a default pair instead of reading past the end.
    const BoomAnglePair pair = m >= 0 && static_cast<size_t>(m) < angles.size() ? angles[static_cast<size_t>(m)]
                                                                                : BoomAnglePair{};
    Point3i a;
    Point3i b;
    rig->GetBoomEndPoints(m, CRigData::BoomCentre, pair.boomAngle, pair.boomVertAngle, true, a, b);
    const Point3d P0 = GeomUtil::ToMeters(a);
    const Point3d P1 = GeomUtil::ToMeters(b);
    std::vector<Point3d> line;
    line.reserve(kBoomLinePoints);
    for (int i = 0; i < kBoomLinePoints; ++i)
        line.push_back(GeomUtil::interp(P0, P1, i, kBoomLinePoints));
    if (MastNodeAtZ(m, P0.z) < 0)
        return;
    std::vector<Point3d> nodeList = {P0, P1};
    // Gives the vang and the sheet each a node at the point of the boom nearest their second end
    // point. A cable the rig does not have adds nothing.
    for (RigCable::CableType type : {RigCable::Vang, RigCable::Sheet}) {
        RigCable fitting;
        if (rigCables.GetRigCable(fitting, type, 0, RigCable::PositionUnspecified, m))
            nodeList.push_back(GeomUtil::FindClosestPointOnLine(P0, P1, GeomUtil::ToMeters(fitting.getEndPoint1())));
    }
    // The clew as the sail's own mesh has it: the boom swings with the sail already.
    const Point3d clew = sail->GetStartingMesh()->GetClew();
    double t = 0.0;
    GeomUtil::FindClosestPointOnLine(P0, P1, clew, t);
    Point3d onBoom;
    // A clew beyond either end of the boom adds no node.
    if (t > 0.0 && t < 1.0 &&
        GeomUtil::FindClosestPointOnPolyLine(line.data(), kBoomLinePoints, clew, onBoom, false))
        nodeList.push_back(onBoom);
    OrderFromFirst(nodeList);
    SubDivideNodes(L, line.data(), kBoomLinePoints, nodeList);
    const Point2i boom = rig->GetBoomSection(m);
    // The y value goes first and x second, the reverse of how GetBoomSection holds them.
    const Point2d section(GeomUtil::ToMeters(boom.y), GeomUtil::ToMeters(boom.x));
    AddSolidPolyline(nodeList, std::vector<Point2d>(nodeList.size(), section), BeamElem::Boom, TiedToMast, false,
                     false, m, true, GetBoomSparNodeName(m), 0);
}
