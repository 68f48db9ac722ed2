// The fibre and tape pieces of the mesh's elements, and the element geometry the
// material passes and the structural analysis share: local-axis angles and distances,
// boxes and edge crossings.
#include "analysis/mesh/CMMeshBuilder.h"

#include "fibres/CSailFiberBundle.h"
#include "fibres/CSailFiberLayout.h"
#include "fibres/CUDTapeGroup.h"
#include "fibres/CUDTapeLayout.h"
#include "fibres/library/CFiberHeadConfig.h"
#include "fibres/library/CUDTapeMachine.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/curves/SurfacePath3d.h"
#include "molds/CTarnelMold.h"
#include "molds/CVSPanelSailMold.h"
#include "platform/MessageSink.h"
#include "sail/CBasicSail.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <algorithm>
#include <cmath>

namespace {

// A polyline's end more than this far above (or below) its start makes it rise (or
// fall): the scan of an element then stops once the polyline has passed the element.
constexpr double kRiseUnits = 50000.0;
// Two crossings of a tow edge closer than this are one.
constexpr double kSameCrossingUnits = 10.0;
// The reach of a tow past its width when the other edge is looked for among the
// element's nodes, and the length of the piece one such node gives.
constexpr double kTowReachUnits = 100.0;

// Integer nodes widen to double here, so the vectors taken between them below keep their fractions
// when they are scaled or normalised.
Point3d NodeD(const std::vector<Point3i>& nodes, int i) { return Point3d(nodes[static_cast<size_t>(i)]); }

// The point passes through whole model units on its way to metres, so any fraction of a unit is
// lost and the stored pieces lie on the unit grid.
Point3d ToMetres(const Point3d& p) { return GeomUtil::ToMeters(Point3i(p)); }

void ReportUnspecified(int unspecified)
{
    // One message covers a whole pass: the callers count the groups and report after their loop,
    // and a count of zero shows nothing.
    if (unspecified == 0)
        return;
    CString text;
    text.Format("%d fiber groups with unspecified configuration", unspecified);
    MessageBoxA(nullptr, text.GetString(), "Warning", MB_OK | MB_ICONWARNING);
}

void ReportPathFailed(int bundle, int path, int string)
{
    CString text;
    text.Format("Adding fiber path failed at bundle %d, path %d, string %d", bundle, path, string);
    MessageBoxA(nullptr, text.GetString(), "Error", MB_OK);
}

// Every point in model units, rounded to whole units on the way.
void PathFromMetresInPlace(Point3d* pts, int n)
{
    for (int i = 0; i < n; ++i)
        pts[i] = Point3d(GeomUtil::FromMeters(pts[i]));
}

bool BoxesMeet(const Box2d& a, const Box2d& b)
{
    // The comparisons are inclusive, so boxes sharing just an edge or a corner still meet and an
    // element that a path merely touches is not dropped early.
    return a.left <= b.right && a.right >= b.left && a.bottom <= b.top && a.top >= b.bottom;
}

} // namespace

// Signed angle in radians from e1 to d, positive when d lies on the same side of e1 as e2. With e1
// = (1,0,0) and e2 = (0,0,1), d = (1,0,1) gives pi/4 and d = (1,0,-1) gives -pi/4, because the two
// cross products then point opposite ways. Swapping e1 and e2 would change both the reference axis
// and the sign.
double CMMeshBuilder::AngleToLocalAxis(const Point3d& e1, const Point3d& e2, const Point3d& d)
{
    // A direction nearly opposite to the axis may carry the cosine just below -1:
    // limited there too, it gives pi rather than not-a-number.
    const double angle = std::acos(std::max(d.scalar_prod_angle(e1), -1.0));
    // The cosine is limited at -1 but not at +1: a value just above 1, from a direction nearly
    // along the axis, makes acos return not-a-number, and 0 is then the right angle. A
    // not-a-number cosine also passes through std::max in this argument order and ends here.
    if (std::isnan(angle))
        return 0.0;
    return e1.cross_prod(d).dot(e1.cross_prod(e2)) < 0.0 ? -angle : angle;
}

double CMMeshBuilder::GetAngleWithElemLocalXAxis(Point3d direction, int element) const
{
    return ElemAngleFromMetreNodes(Elems()[static_cast<size_t>(element)], direction);
}

// The axis is the line from the element's node 0 to its node 1, read from m_nodes and not from the
// integer m_builderNodes, so the point must be in the units of m_nodes.
double CMMeshBuilder::GetDistanceToElemLocalXAxis(Point3d point, int element) const
{
    const int* n = Elems()[static_cast<size_t>(element)].nodes;
    return GeomUtil::LinePointDistance(m_nodes[static_cast<size_t>(n[0])], m_nodes[static_cast<size_t>(n[1])], point);
}

int CMMeshBuilder::is_point_left(Point3d a, Point3d b, Point3d p)
{
    // The test works in the x-z plane and ignores y. Two points that coincide there define no
    // line, so the answer is 0, the same as for a point on the line.
    if (a.x == b.x && a.z == b.z)
        return 0;
    return GeomUtil::IsPointLeft(Point2d(p.x, p.z), Point2d(a.x, a.z), Point2d(b.x, b.z), 1e-5);
}

int CMMeshBuilder::is_point_left(Point3i a, Point3i b, Point3i p) { return is_point_left(Point3d(a), Point3d(b), Point3d(p)); }

Box2d CMMeshBuilder::get_elem_AABB(int element) const
{
    const int* n = Elems()[static_cast<size_t>(element)].nodes;
    Box2d box(NodeD(m_builderNodes, n[0]), NodeD(m_builderNodes, n[1]), NodeD(m_builderNodes, n[2]));
    // The id ties the box to its element, so that a box can still be traced back after
    // SortedElementBoxes has changed the order.
    box.id = element;
    return box;
}

// Prepares what AddFiberPath needs: one box per element, in ascending order, and the box around
// them all. AddFiberPath's binary search and its early break both compare bottom edges, so the
// order has to stay one of rising bottoms. With no elements or nodes it returns false, leaves
// bounds untouched, and the callers lay no pieces.
bool CMMeshBuilder::SortedElementBoxes(std::vector<Box2d>& boxes, Box2d& bounds) const
{
    boxes.clear();
    if (Elems().empty() || m_builderNodes.empty())
        return false;
    boxes.reserve(Elems().size());
    for (int e = 0; e < GetNumElems(); ++e) {
        boxes.push_back(get_elem_AABB(e));
        bounds = e == 0 ? boxes.back() : bounds * boxes.back();
    }
    // The overall box belongs to no element, so it must not keep the id copied from the first one.
    bounds.id = -1;
    std::stable_sort(boxes.begin(), boxes.end());
    return true;
}

// Drops points that are exactly equal, with no tolerance. A point is dropped when an equal one
// follows, so the last of several equals survives: A, B, A becomes B, A. The survivors keep their
// relative order.
void CMMeshBuilder::remove_duplicates(std::vector<Point3d>& pts)
{
    std::vector<Point3d> kept;
    kept.reserve(pts.size());
    for (size_t i = 0; i < pts.size(); ++i) {
        bool repeated = false;
        for (size_t j = i + 1; j < pts.size() && !repeated; ++j)
            repeated = (pts[i] - pts[j]).norm() == 0.0;
        if (!repeated)
            kept.push_back(pts[i]);
    }
    pts.swap(kept);
}

// Appends to out the points where a-b crosses the element's edges in the x-z plane. What out
// already holds stays, so a caller can gather the crossings of several segments in one list.
void CMMeshBuilder::elem_edge_intersection(int element, Point3d a, Point3d b, std::vector<Point3d>& out)
{
    const int* n = Elems()[static_cast<size_t>(element)].nodes;
    const Point3d node[3] = {NodeD(m_builderNodes, n[0]), NodeD(m_builderNodes, n[1]), NodeD(m_builderNodes, n[2])};
    static constexpr int kEdges[3][2] = {{0, 1}, {1, 2}, {0, 2}};
    const Point2d a2(a.x, a.z), b2(b.x, b.z);
    for (const auto& edge : kEdges) {
        const Point3d& s = node[edge[0]];
        const Point3d& e = node[edge[1]];
        const Point2d s2(s.x, s.z), e2(e.x, e.z);
        Point2d hit;
        if (GeomUtil::LineLineIntersect(a2, b2, s2, e2, hit) == 0)
            continue;
        // The height comes from the mesh edge, not from the path: t is the hit's place along the
        // edge. For an edge from (0,0,0) to (100,50,0) hit at x = 40, t is 0.4 and the point is
        // (40,20,0).
        double t = 0.0;
        GeomUtil::FindClosestPointOnLine(s2, e2, hit, t);
        out.push_back(s + (e - s) * t);
    }
    // The count covers the whole list, including points from earlier calls. Exactly two are put in
    // the direction from a to b, so that a piece made from them runs the way the path runs.
    if (out.size() == 2) {
        double t0 = 0.0, t1 = 0.0;
        GeomUtil::FindClosestPointOnLine(a, b, out[0], t0);
        GeomUtil::FindClosestPointOnLine(a, b, out[1], t1);
        if (t0 > t1)
            std::swap(out[0], out[1]);
    }
}

bool CMMeshBuilder::AddFiberPath(Point3d* pts, int n, int material, Box2d* boxes, Box2d bounds, int bundle,
                                 bool path)
{
    // Lays one polyline, in model units, over the mesh in two stages. First each element reached
    // collects points: the path's start if it lies inside, the edge crossings segment by segment,
    // then the path's end. Then an element with two distinct points gets one piece between the
    // first two. The boxes must be in SortedElementBoxes' order, one per element, with bounds
    // around them.
    std::vector<MeshElem>& elems = Elems();
    if (!pts || n < 1 || elems.empty())
        return true;
    const int ne = GetNumElems();
    // Only the elements the path reaches hold a list: a path crosses a few dozen of
    // thousands.
    std::vector<int> slot(static_cast<size_t>(ne), -1);
    // lists[t] holds the points of element touched[t], and slot leads from an element to its list
    // or holds -1. The three are changed together in listOf alone.
    std::vector<int> touched;
    std::vector<std::vector<Point3d>> lists;
    const auto listOf = [&](int e) -> std::vector<Point3d>& {
        int& s = slot[static_cast<size_t>(e)];
        if (s < 0) {
            s = static_cast<int>(lists.size());
            lists.emplace_back();
            touched.push_back(e);
        }
        // The reference is good until the next new list, since growing the outer vector may move
        // its members. The uses below finish with it before asking for another.
        return lists[static_cast<size_t>(s)];
    };
    const auto inBounds = [&bounds](const Point3d& p) {
        return bounds.left <= p.x && p.x <= bounds.right && bounds.bottom <= p.z && p.z <= bounds.top;
    };
    // The first element in index order that holds the point; the box test only spares
    // the exact test elements that cannot hold it (their boxes are the integer nodes',
    // the exact test reads the metre nodes: one unit of slack covers the rounding).
    const auto holder = [&](const Point3d& p) {
        const Point3d m = ToMetres(p);
        const Point2d q(m.x, m.z);
        const Point3i r(p);
        for (int e = 0; e < ne; ++e) {
            const int* nd = elems[static_cast<size_t>(e)].nodes;
            const Point3i& a = m_builderNodes[static_cast<size_t>(nd[0])];
            const Point3i& b = m_builderNodes[static_cast<size_t>(nd[1])];
            const Point3i& c = m_builderNodes[static_cast<size_t>(nd[2])];
            if (r.x < std::min({a.x, b.x, c.x}) - 1 || r.x > std::max({a.x, b.x, c.x}) + 1 ||
                r.z < std::min({a.z, b.z, c.z}) - 1 || r.z > std::max({a.z, b.z, c.z}) + 1)
                continue;
            if (PointInElem2dSI(q, e))
                return e;
        }
        return -1;
    };

    // The tallest box sets how far below a segment the walk has to begin. With a tallest box of
    // 300 and a segment starting at z = 1000, boxes with bottoms under 700 are passed over: their
    // tops lie below 1000.
    double tallest = 0.0;
    for (int k = 0; k < ne; ++k)
        tallest = std::max(tallest, boxes[k].top - boxes[k].bottom);

    if (inBounds(pts[0])) {
        const int e = holder(pts[0]);
        if (e >= 0)
            listOf(e).push_back(pts[0]);
    }
    for (int i = 0; i + 1 < n; ++i) {
        const Point3d& a = pts[i];
        const Point3d& b = pts[i + 1];
        if (!inBounds(a) && !inBounds(b))
            continue;
        const double minX = std::min(a.x, b.x), maxX = std::max(a.x, b.x);
        const double minZ = std::min(a.z, b.z), maxZ = std::max(a.z, b.z);
        // Boxes whose bottom lies more than the tallest box's height below the segment
        // lie wholly below it: the walk starts after them.
        const Box2d* first = std::lower_bound(boxes, boxes + ne, minZ - tallest,
                                              [](const Box2d& box, double z) { return box.bottom < z; });
        for (int k = static_cast<int>(first - boxes); k < ne; ++k) {
            const Box2d& box = boxes[k];
            // A box wholly above the segment: every later box lies higher still.
            if (box.bottom > maxZ)
                break;
            // Apart in x or below: the box test's own first answer, without the call.
            if (box.right < minX || box.left > maxX || box.top < minZ)
                continue;
            if (box.SegmentIntersect(a, b))
                elem_edge_intersection(box.id, a, b, listOf(box.id));
        }
    }
    {
        // A path of a single point puts the same point in the list twice, at the start and here.
        // The duplicate is removed below, and one point makes no piece.
        const int e = holder(pts[n - 1]);
        if (e >= 0)
            listOf(e).push_back(pts[n - 1]);
    }

    for (size_t t = 0; t < touched.size(); ++t) {
        const int e = touched[t];
        std::vector<Point3d>& list = lists[t];
        // A path vertex lying exactly on an element's edge is reported by both segments that meet
        // there. Without this the first two points could be equal and the piece would have no
        // length.
        remove_duplicates(list);
        if (list.size() < 2)
            continue;
        const Point3d& c = list[0];
        const Point3d& d = list[1];
        // The length is cut to whole model units before it becomes metres, so a piece shorter than
        // one unit, say 0.8, comes out as 0 and is skipped.
        const double length = GeomUtil::ToMeters(modelunits::truncate((d - c).norm()));
        if (!(length > 0.0))
            continue;
        MeshElem& elem = elems[static_cast<size_t>(e)];
        const Point3d n0 = NodeD(m_builderNodes, elem.nodes[0]);
        // Positions and length are stored in metres, while the angle is taken from model-unit
        // vectors, which is fine because it depends on direction alone. The path flag sends the
        // piece to fibrePaths or fibreStrings.
        fibSegment piece;
        piece.start = ToMetres(c);
        piece.end = ToMetres(d);
        piece.angle = AngleToLocalAxis(NodeD(m_builderNodes, elem.nodes[1]) - n0,
                                       NodeD(m_builderNodes, elem.nodes[2]) - n0, d - c);
        piece.length = length;
        piece.material = material;
        piece.group = bundle;
        (path ? elem.fibrePaths : elem.fibreStrings).push_back(piece);
    }
    return true;
}

// Walks the sail's bundles and lays two kinds of polyline for each: its paths, with material 0,
// and its strings, with a material each. The group names are recorded even when there is no mesh,
// and a bundle without a head configuration is recorded as "NONE" and gets no strings.
void CMMeshBuilder::SetElementsFiberProperties(CBasicSail* sail)
{
    if (!sail)
        return;
    CSailFiberLayout* layout = sail->GetFiberLayout();
    if (!layout)
        return;
    const int machine = layout->GetSystem();
    std::vector<Box2d> boxes;
    Box2d bounds;
    const bool meshed = SortedElementBoxes(boxes, bounds);
    m_groupNames.clear();
    m_groupConfigs.clear();
    GlobalSettings& settings = *GetGlobalSettings();
    int unspecified = 0;
    for (int b = 0; b < layout->GetNumFibers(); ++b) {
        CSailFiberBundle* bundle = layout->GetFiberAt(b);
        if (!bundle)
            continue;
        CFiberHeadConfig* config = settings.GetFiberHeadConfigLib().Find(bundle->GetHeadConfig());
        AddFiberGroup(bundle->GetName(), config ? config->GetName() : CString("NONE"));
        int links[2] = {-1, -1};
        bundle->GetLinks(links);
        // A link in the first slot leaves out path 0. The path arrays run past GetNumPaths: with 5
        // paths, an unlinked bundle covers indices 0 to 6, while a linked one with IsLeechSpecial
        // covers 1 to 5.
        const int first = links[0] != -1 ? 1 : 0;
        const int end = bundle->GetNumPaths() + (bundle->IsLeechSpecial() ? 1 : 2);

        int* counts = nullptr;
        Point3d** paths = bundle->GetFiberPaths(&counts);
        if (paths && counts && meshed) {
            for (int j = first; j < end; ++j)
                AddFiberPath(paths[j], counts[j], 0, boxes.data(), bounds, b, true);
        }
        int* stringCounts = nullptr;
        int strings = 0;
        Point3d*** all = bundle->GetAllFiberPaths(&stringCounts, strings, machine);
        // A bundle that yields no strings counts as unspecified, but its paths have already been
        // laid above.
        if (!all) {
            ++unspecified;
            continue;
        }
        if (!meshed || !config)
            continue;
        const std::vector<int>& materials = config->GetMaterials();
        for (int j = first; j < end; ++j) {
            if (!all[j])
                continue;
            for (int s = 0; s < strings; ++s) {
                // String s takes the s-th material of the configuration. Strings beyond the end of
                // that list pass a null fibre to AddFiberMaterial, and its index is used all the
                // same.
                const FiberMaterial* fibre =
                    s < static_cast<int>(materials.size()) ? settings.GetFiberMaterialLib().Find(materials[static_cast<size_t>(s)]) : nullptr;
                const int index = AddFiberMaterial(fibre);
                if (!AddFiberPath(all[j][s], stringCounts[j], index, boxes.data(), bounds, b, false))
                    ReportPathFailed(b, j, s);
            }
        }
    }
    ReportUnspecified(unspecified);
}

// Does for a mold what the sail overload does for bundles, with two differences: the names come
// from the mold in one go, and its points arrive in metres. They are converted in the mold's own
// arrays, so each array may be converted once only.
void CMMeshBuilder::SetElementsFiberProperties(CTarnelMold* mold)
{
    if (!mold)
        return;
    const std::vector<std::vector<CTarnelMold::Polyline>> groups = mold->GetFiberPaths();
    if (groups.empty())
        return;
    std::vector<Box2d> boxes;
    Box2d bounds;
    const bool meshed = SortedElementBoxes(boxes, bounds);
    m_groupNames = mold->GetFiberGroupNames();
    m_groupConfigs = mold->GetFiberGroupConfigNames();
    const std::vector<int> configIds = mold->GetFiberMats();
    GlobalSettings& settings = *GetGlobalSettings();
    int unspecified = 0;
    for (int g = 0; g < static_cast<int>(groups.size()); ++g) {
        if (g >= static_cast<int>(configIds.size()))
            continue;
        CFiberHeadConfig* config = settings.GetFiberHeadConfigLib().Find(configIds[static_cast<size_t>(g)]);
        // A group without a configuration id or a known configuration is passed over without being
        // counted. Just a configured group that yields no strings adds to the count.
        if (!config)
            continue;
        const std::vector<int>& materials = config->GetMaterials();
        int* stringCounts = nullptr;
        int strings = 0;
        Point3d*** all = mold->GetAllFiberPaths(&stringCounts, strings, configIds[static_cast<size_t>(g)], g);
        // These members describe one group at a time and are overwritten on the next turn, so
        // after the loop they describe the last group that got this far.
        m_moldFibrePaths = all;
        m_moldFibreCounts = stringCounts;
        m_moldFibreStrings = strings;
        m_moldFibrePathCount = static_cast<int>(groups[static_cast<size_t>(g)].size());
        int* counts = nullptr;
        // GetPathData takes no group, yet its result is indexed with group g's path count. Keep
        // the call here, after the strings of g have been requested.
        Point3d** paths = mold->GetPathData(&counts);
        if (!all) {
            ++unspecified;
            continue;
        }
        if (!meshed)
            continue;
        for (int j = 0; j < m_moldFibrePathCount; ++j) {
            if (paths && counts && paths[j]) {
                PathFromMetresInPlace(paths[j], counts[j]);
                AddFiberPath(paths[j], counts[j], 0, boxes.data(), bounds, g, true);
            }
            if (!all[j])
                continue;
            for (int s = 0; s < strings; ++s) {
                const FiberMaterial* fibre =
                    s < static_cast<int>(materials.size()) ? settings.GetFiberMaterialLib().Find(materials[static_cast<size_t>(s)]) : nullptr;
                const int index = AddFiberMaterial(fibre);
                PathFromMetresInPlace(all[j][s], stringCounts[j]);
                if (!AddFiberPath(all[j][s], stringCounts[j], index, boxes.data(), bounds, g, false))
                    ReportPathFailed(g, j, s);
            }
        }
    }
    ReportUnspecified(unspecified);
}

void CMMeshBuilder::GetElemPathIntersections(Point3d* pts, int n, Box2d bounds, int element,
                                             std::vector<Point3d>& out)
{
    ElemPathIntersections(pts, n, bounds, element, get_elem_AABB(element), out);
}

void CMMeshBuilder::ElemPathIntersections(const Point3d* pts, int n, const Box2d& bounds, int element,
                                          const Box2d& box, std::vector<Point3d>& out)
{
    // Appends to out the stretch of a polyline inside one element, in the polyline's direction.
    // Scanning ends once two crossings are kept. A polyline that starts or ends inside the element
    // has one crossing, and that end supplies the other point.
    if (!pts || n < 1)
        return;
    // An end 60000 units above the start counts as rising, one 40000 above as neither, and then
    // every segment is scanned until two crossings are found.
    const bool rises = pts[n - 1].z > pts[0].z + kRiseUnits;
    const bool falls = pts[n - 1].z < pts[0].z - kRiseUnits;
    if (!BoxesMeet(bounds, box))
        return;
    std::vector<Point3d> kept;
    std::vector<Point3d> fresh;
    for (int i = 0; i + 1 < n && kept.size() < 2; ++i) {
        const Point3d& a = pts[i];
        const Point3d& b = pts[i + 1];
        if (box.SegmentIntersect(a, b)) {
            // elem_edge_intersection orders a list only when it holds exactly two points, so each
            // segment's crossings go into a list of their own before joining the kept ones.
            fresh.clear();
            elem_edge_intersection(element, a, b, fresh);
            // A polyline through a corner meets two edges at nearly the same place. Crossings 6
            // units apart count as one, 12 apart as two.
            for (const Point3d& p : fresh)
                if (kept.empty() || (p - kept.back()).norm() > kSameCrossingUnits)
                    kept.push_back(p);
        }
        if (kept.size() == 2)
            break;
        if ((rises && b.z > box.top) || (falls && b.z < box.bottom))
            break;
    }
    remove_duplicates(kept);
    if (kept.size() == 1) {
        const int* nd = Elems()[static_cast<size_t>(element)].nodes;
        const Point3i& a = m_builderNodes[static_cast<size_t>(nd[0])];
        const Point3i& b = m_builderNodes[static_cast<size_t>(nd[1])];
        const Point3i& c = m_builderNodes[static_cast<size_t>(nd[2])];
        const auto inside = [&](const Point3d& p) {
            return GeomUtil::TriangleInsideTest(Point2d(a.x, a.z), Point2d(b.x, b.z), Point2d(c.x, c.z),
                                                Point2d(p.x, p.z), 0.0);
        };
        // The start goes in front and the end behind, to keep the direction. The end is tried only
        // if the start did not already complete the pair.
        if (inside(pts[0]))
            kept.insert(kept.begin(), pts[0]);
        if (kept.size() == 1 && inside(pts[n - 1]))
            kept.push_back(pts[n - 1]);
    }
    out.insert(out.end(), kept.begin(), kept.end());
}

bool CMMeshBuilder::FindTapeSegmentOppSide(Point3d n0, Point3d n1, Point3d n2, Point3d a, Point3d b, int side,
                                           int towWidth, Point3d& out0, Point3d& out1)
{
    // Supplies the missing edge of a tow from the element's own nodes, given the known edge a-b.
    // Both outputs are set in every case, and they run in the direction of a-b so that starts and
    // ends pair up.
    const Point3d nodes[3] = {n0, n1, n2};
    Point3d taken[2];
    int count = 0;
    for (const Point3d& node : nodes) {
        if (count == 2)
            break;
        // Side +1 is to the left of a-b in the x-z plane, and a node on the line counts as left.
        // For a = (0,0), b = (0,100) and a node at (-50,50), c is 5000, so s is +1.
        const double c = (node.z - a.z) * (b.x - a.x) - (b.z - a.z) * (node.x - a.x);
        const int s = c >= 0.0 ? 1 : -1;
        if (s == side && GeomUtil::LinePointDistance(a, b, node) < towWidth + kTowReachUnits)
            taken[count++] = node;
    }
    if (count == 2) {
        double t0 = 0.0, t1 = 0.0;
        GeomUtil::FindClosestPointOnLine(a, b, taken[0], t0);
        GeomUtil::FindClosestPointOnLine(a, b, taken[1], t1);
        out0 = t0 <= t1 ? taken[0] : taken[1];
        out1 = t0 <= t1 ? taken[1] : taken[0];
    } else if (count == 1) {
        // A single node gives a short piece parallel to the known edge, kTowReachUnits long. A
        // known edge of no length has no direction, so both outputs fall on the node.
        Point3d along = b - a;
        const double length = along.norm();
        out0 = taken[0];
        out1 = length > 0.0 ? taken[0] + along * (kTowReachUnits / length) : taken[0];
    } else {
        // With no node in reach the known edge stands in for the other. The piece then has an
        // angle but no area.
        out0 = a;
        out1 = b;
    }
    return true;
}

void CMMeshBuilder::AddTapePath(Point3d* left, Point3d* right, int leftCount, int rightCount, int material,
                                int pathIndex, int towIndex, int towWidth, const Box2d* elementBoxes)
{
    // Lays one tow, given by its two edges, over the mesh. An element gets a piece when at least
    // one edge has a stretch in it, and the missing stretch is then filled in by
    // FindTapeSegmentOppSide.
    if (!left || !right || leftCount < 1 || rightCount < 1)
        return;
    const Box2d leftBounds(left, leftCount);
    const Box2d rightBounds(right, rightCount);
    std::vector<Point3d> l, r;
    for (int e = 0; e < GetNumElems(); ++e) {
        // elementBoxes is indexed by element number. The sorted boxes used for fibres would match
        // the wrong elements here.
        const Box2d box = elementBoxes ? elementBoxes[e] : get_elem_AABB(e);
        // A tow reaches the few elements its edges' bounds meet.
        if (!BoxesMeet(leftBounds, box) && !BoxesMeet(rightBounds, box))
            continue;
        l.clear();
        r.clear();
        ElemPathIntersections(left, leftCount, leftBounds, e, box, l);
        ElemPathIntersections(right, rightCount, rightBounds, e, box, r);
        if (l.size() < 2 && r.size() < 2)
            continue;
        MeshElem& elem = Elems()[static_cast<size_t>(e)];
        const Point3d n0 = NodeD(m_builderNodes, elem.nodes[0]);
        const Point3d n1 = NodeD(m_builderNodes, elem.nodes[1]);
        const Point3d n2 = NodeD(m_builderNodes, elem.nodes[2]);
        Point3d ls, le, rs, re;
        if (l.size() >= 2 && r.size() >= 2) {
            ls = l.front();
            le = l.back();
            rs = r.front();
            re = r.back();
        } else if (l.size() >= 2) {
            ls = l.front();
            le = l.back();
            // The right edge is missing, so nodes to the right of the left edge are wanted, hence
            // -1. The branch below mirrors this with +1.
            FindTapeSegmentOppSide(n0, n1, n2, ls, le, -1, towWidth, rs, re);
        } else {
            rs = r.front();
            re = r.back();
            FindTapeSegmentOppSide(n0, n1, n2, rs, re, +1, towWidth, ls, le);
        }
        // The tow's direction is that of its centre line, through the midpoints of the starts and
        // of the ends. If the midpoints coincide there is no direction, and the piece is skipped.
        const Point3d cs = (ls + rs) * 0.5;
        const Point3d ce = (le + re) * 0.5;
        if (!((ce - cs).norm() > 0.0))
            continue;
        tapeSegment piece;
        piece.angle = AngleToLocalAxis(n1 - n0, n2 - n0, ce - cs);
        // The corners go left start, left end, right start, right end. The two triangles share the
        // diagonal from corner 1 to corner 2: a strip 2 m wide and 4 m long gives 4 + 4 = 8 square
        // metres.
        piece.corners[0] = ToMetres(ls);
        piece.corners[1] = ToMetres(le);
        piece.corners[2] = ToMetres(rs);
        piece.corners[3] = ToMetres(re);
        piece.area = GeomUtil::TriArea(piece.corners[0], piece.corners[1], piece.corners[2]) +
                     GeomUtil::TriArea(piece.corners[2], piece.corners[3], piece.corners[1]);
        piece.material = material;
        piece.tapeMaterialEntry = towIndex;
        piece.tapePathValue = pathIndex;
        elem.tapes.push_back(piece);
    }
}

// Registers a material for each tow, brings the groups' paths up to date, then lays every usable
// tow of the shown groups. A missing layout, mold or machine ends the pass before m_hasTape is
// set.
void CMMeshBuilder::SetElementsTapeProperties(CBasicSail* sail)
{
    if (!sail)
        return;
    CUDTapeLayout* layout = sail->GetTapeLayout();
    if (!layout)
        return;
    CSailMold* mold = layout->GetMold();
    CUDTapeMachine* machine = GetGlobalSettings()->GetUDTapeMachinesLib().Find(layout->GetMachineID());
    if (!mold || !machine)
        return;
    const int tows = machine->GetNumTows();
    std::vector<int> towMaterial(static_cast<size_t>(std::max(0, tows)));
    for (int i = 0; i < tows; ++i) {
        const FiberMaterial material = machine->GetTapeTowMaterial(i);
        towMaterial[static_cast<size_t>(i)] = AddFiberMaterial(&material);
    }
    // Mold panels are made before UpdatePaths and the string building below, which both take the
    // mold.
    if (mold->GetMoldType() == CSailMold::mold_panel)
        static_cast<CVSPanelSailMold*>(mold)->MakeMoldPanels();
    // Every group's paths are laid before any strings are made from them.
    for (CUDTapeGroup* group : layout->GetGroups())
        if (group && group->GetShow() && group->GetPathsDirty())
            group->UpdatePaths(mold, machine);
    const int width = machine->GetTowWidth();
    // These boxes stay in element order, as AddTapePath looks them up by element number.
    std::vector<Box2d> boxes(Elems().size());
    for (int e = 0; e < GetNumElems(); ++e)
        boxes[static_cast<size_t>(e)] = get_elem_AABB(e);
    for (CUDTapeGroup* group : layout->GetGroups()) {
        if (!group || !group->GetShow())
            continue;
        std::vector<SurfacePath3d> paths;
        group->RebuildFiberStringsSailSurface3D(mold, machine, paths, true);
        // The group's own strings are the same fitted list: kept when out of date
        // rather than made a second time.
        if (group->GetStringsDirty()) {
            // The list is copied and not moved, because the loop below still reads paths.
            group->GetSurfacePoints() = paths;
            group->SetStringsDirty(false);
        }
        for (SurfacePath3d& p : paths) {
            // An edge needs two points to have a stretch, and towIndex must be checked before it
            // indexes towMaterial.
            if (p.leftEdge.size() < 2 || p.rightEdge.size() < 2 || p.towIndex < 0 || p.towIndex >= tows)
                continue;
            AddTapePath(p.leftEdge.data(), p.rightEdge.data(), static_cast<int>(p.leftEdge.size()),
                        static_cast<int>(p.rightEdge.size()), towMaterial[static_cast<size_t>(p.towIndex)],
                        p.groupIndex, p.towIndex, width, boxes.data());
        }
    }
    m_hasTape = true;
}
