/*
 * Answers geometric questions about a mold made of panels ordered from the foot to the head, and
 * gives access to its fibre groups. The edge getters walk the panel list once and join the panels'
 * 3D edges, while the intersection methods find where a height or an x meets one of those edges.
 * ComputeOffset builds on them when no panel contains the point. Inflate gives the panels their
 * depth, clears the flag that makes ComputeOffset do nothing, and then moves the fibre paths from
 * the flat layout onto the panels. The group accessors go through GetFiberGroup for their range
 * check.
 */
#include "output/DXFSailMold.h"

#include "geometry/GeomUtil.h"
#include "geometry/NewArray.h"
#include "output/imports/DXFFiberGroup.h"

#include <algorithm>
#include <iterator>

#include <utility>
#include <vector>

namespace {

// Common exit of the edge getters: n is written on both paths, so a caller never sees a stale
// count beside a null pointer.
Point3d* Hand(const std::vector<Point3d>& pts, int& n)
{
    if (pts.empty()) {
        n = 0;
        return nullptr;
    }
    return newarray::Copy(pts, n);
}

// The bounds may come in either order and both belong to the range: Between(2, 5, 1) and
// Between(5, 5, 1) are true.
bool Between(double v, double a, double b) { return (a <= v && v <= b) || (b <= v && v <= a); }

} // namespace

DXFSailMold::DXFSailMold(CString fileName) : m_fileName(std::move(fileName)) {}

DXFSailMold::~DXFSailMold() = default;

Point3d* DXFSailMold::GetLuffPoints(int& n)
{
    const std::vector<DAZPanel2d*>& panels = *getDAZPanels();
    std::vector<Point3d> out;
    for (DAZPanel2d* panel : panels) {
        const std::vector<Point3d>& luff = panel->GetLuffPoly3d()->points;
        // The luff edge runs down: from its last point back to its second goes up
        // without the point the panel below shares.
        for (size_t i = luff.size(); i-- > 1;)
            out.push_back(luff[i]);
    }
    // The loop leaves out the first point of each luff, which is its upper end, so the top of the
    // last panel is added here. With luffs B, A below and C, B above, the loop gives A, B and this
    // line adds C.
    if (!panels.empty() && !panels.back()->GetLuffPoly3d()->points.empty())
        out.push_back(panels.back()->GetLuffPoly3d()->points.front());
    return Hand(out, n);
}

Point3d* DXFSailMold::GetLeechPoints(int& n)
{
    const std::vector<DAZPanel2d*>& panels = *getDAZPanels();
    std::vector<Point3d> out;
    for (DAZPanel2d* panel : panels) {
        const std::vector<Point3d>& leech = panel->GetLeechPoly3d()->points;
        // The leech is stored running up, so the last point of each panel is the one the next
        // panel repeats. Leeches A, B and B, C give A, B from the loop, and C is added after it.
        for (size_t i = 0; i + 1 < leech.size(); ++i)
            out.push_back(leech[i]);
    }
    if (!panels.empty() && !panels.back()->GetLeechPoly3d()->points.empty())
        out.push_back(panels.back()->GetLeechPoly3d()->points.back());
    return Hand(out, n);
}

Point3d* DXFSailMold::GetFootPoints(int& n)
{
    const std::vector<DAZPanel2d*>& panels = *getDAZPanels();
    if (panels.empty()) {
        n = 0;
        return nullptr;
    }
    return Hand(panels.front()->GetBottomPoly3d()->points, n);
}

Point3d* DXFSailMold::GetHeadPoints(int& n)
{
    const std::vector<DAZPanel2d*>& panels = *getDAZPanels();
    if (panels.empty()) {
        n = 0;
        return nullptr;
    }
    // The top is stored in decreasing x, so it is reversed to match the foot's direction.
    const std::vector<Point3d>& top = panels.back()->GetTopPoly3d()->points;
    return Hand(std::vector<Point3d>(top.rbegin(), top.rend()), n);
}

bool DXFSailMold::SideIntersection(Point3d& p, bool luff)
{
    for (DAZPanel2d* panel : *getDAZPanels()) {
        const std::vector<Point3d>& bottom = panel->GetBottomPoly3d()->points;
        const std::vector<Point3d>& top = panel->GetTopPoly3d()->points;
        if (bottom.empty() || top.empty())
            continue;
        // The bottom runs in increasing x, the top in decreasing x.
        const Point3d& low = luff ? bottom.front() : bottom.back();
        // The crossing is sought on the straight line between the panel's bottom and top corners
        // on the chosen side. The corner order differs because bottom and top run in opposite
        // directions.
        const Point3d& high = luff ? top.back() : top.front();
        // Both ends count, so at a height shared by two panels the lower panel, which comes first,
        // answers.
        if (!Between(p.z, low.z, high.z))
            continue;
        Point3d hit;
        // The plane is horizontal through p, so a hit keeps p's height and replaces its x and
        // depth. If the kernel finds no crossing, the search goes on with the next panel and p is
        // still unchanged.
        if (GeomUtil::LinePlaneIntersect(low, high, p, Point3d(0.0, 0.0, 1.0), hit)) {
            p = hit;
            return true;
        }
    }
    return false;
}

bool DXFSailMold::LuffIntersection(Point3d& p) { return SideIntersection(p, true); }

bool DXFSailMold::LeechIntersection(Point3d& p) { return SideIntersection(p, false); }

bool DXFSailMold::HeadIntersection(Point3d& p)
{
    std::vector<DAZPanel2d*>& panels = *getDAZPanels();
    if (panels.empty())
        return false;
    std::vector<Point3d>& top = panels.back()->GetTopPoly3d()->points;
    if (top.empty() || !Between(p.x, top.back().x, top.front().x))
        return false;
    Point3d hit;
    // The cutting plane is vertical, at x = p.x, with its normal along x. The range test above
    // rejects an x beyond the ends of the head before the kernel is called.
    if (!GeomUtil::PolylinePlaneIntersect(top.data(), static_cast<int>(top.size()), Point2d(p.x, p.z),
                                          Point2d(1.0, 0.0), hit))
        return false;
    p = hit;
    return true;
}

bool DXFSailMold::FootIntersection(Point3d& p)
{
    std::vector<DAZPanel2d*>& panels = *getDAZPanels();
    if (panels.empty())
        return false;
    std::vector<Point3d>& bottom = panels.front()->GetBottomPoly3d()->points;
    if (bottom.empty() || !Between(p.x, bottom.front().x, bottom.back().x))
        return false;
    Point3d hit;
    if (!GeomUtil::PolylinePlaneIntersect(bottom.data(), static_cast<int>(bottom.size()), Point2d(p.x, p.z),
                                          Point2d(1.0, 0.0), hit))
        return false;
    p = hit;
    return true;
}

bool DXFSailMold::ComputeOffset(Point3d& p)
{
    // While the layout is flat its depth means nothing, so p must not be touched.
    if (m_skipOffsets)
        return false;
    // A panel that contains the point settles its depth; the edges are consulted only for a point
    // outside the panels.
    for (DAZPanel2d* panel : *getDAZPanels())
        if (panel->InsidePanel(p))
            return true;
    const auto distance = [&p](const Point3d& q) { return (q - p).norm(); };
    Point3d best = p;
    // The intersection methods overwrite their argument, so each gets a copy and p stays the
    // reference for the distances.
    Point3d luff = p;
    const bool onLuff = LuffIntersection(luff);
    if (onLuff)
        best = luff;
    Point3d leech = p;
    // With crossings on both sides the leech wins only when strictly nearer; a tie keeps the luff.
    if (LeechIntersection(leech) && (!onLuff || distance(leech) < distance(best)))
        best = leech;
    Point3d foot = p, head = p;
    const bool onFoot = FootIntersection(foot);
    const bool onHead = HeadIntersection(head);
    bool hasCandidate = false;
    Point3d candidate;
    if (onFoot) {
        candidate = onHead && distance(head) < distance(foot) ? head : foot;
        hasCandidate = true;
    } else if (onHead) {
        candidate = head;
        hasCandidate = true;
    }
    if (hasCandidate && distance(candidate) < distance(best))
        best = candidate;
    // Only the depth is taken over. The point keeps its own x and z even when the crossing lies
    // elsewhere, and the false result says that no panel held it, not that p is unchanged.
    p.y = best.y;
    return false;
}

double DXFSailMold::getVerticalSizeEstimate()
{
    const std::vector<DAZPanel2d*>& panels = *getDAZPanels();
    if (!panels.empty()) {
        const std::vector<Point3d>& bottom = panels.front()->GetBottomPoly3d()->points;
        const std::vector<Point3d>& top = panels.back()->GetTopPoly3d()->points;
        if (!bottom.empty() && !top.empty())
            return (top.front() - bottom.front()).norm();
        // Reached when an outer panel has no 3D edge; the flat outlines then give the estimate. A
        // mold with panels never goes on to the perimeters or extra lines.
        const std::vector<Point2d>& bottom2d = panels.front()->GetBottomPoly2d()->points;
        const std::vector<Point2d>& top2d = panels.back()->GetTopPoly2d()->points;
        if (!bottom2d.empty() && !top2d.empty())
            return (top2d.front() - bottom2d.front()).norm();
        return 1.0;
    }
    std::vector<double> heights;
    if (!m_perimeters.empty()) {
        for (const auto& [outline, material] : m_perimeters)
            if (!outline->points.empty()) {
                heights.push_back(outline->points.front().z);
                // On a closed outline the last point lies back at the first, so the middle one is
                // used as roughly opposite: for 8 points, indices 0 and 4.
                heights.push_back(outline->points[outline->points.size() / 2].z);
            }
    } else {
        for (const std::unique_ptr<polyLine3d>& line : m_extraLines)
            if (!line->points.empty()) {
                heights.push_back(line->points.front().z);
                heights.push_back(line->points.back().z);
            }
    }
    if (heights.empty())
        return 1.0;
    // The span runs over the samples of all lines together: heights 0, 9, 3 and 12 give 12.
    const auto [low, high] = std::minmax_element(heights.begin(), heights.end());
    return *high - *low;
}

// The flag is needed because the default point returned on failure could also be a real position.
// Panels are tried from the foot up and the first that answers wins.
std::pair<Point3d, bool> DXFSailMold::find_3d_point_from2d(Point2d p)
{
    for (DAZPanel2d* panel : *getDAZPanels()) {
        Point3d out;
        if (panel->Find3DPointFrom2DFast(p, out))
            return {out, true};
    }
    return {Point3d(), false};
}

void DXFSailMold::Inflate()
{
    // Has to run before the paths are placed, because the lookups below read the panels' 3D shape.
    MatchTriangleRotations();
    // The mould has its depth now: head paths built from here on are placed on it as
    // they are laid, and those already built take their depth by the drawn paths' rule.
    m_skipOffsets = false;
    const auto place = [this](std::vector<Point3d>& points) {
        std::vector<Point3d> placed;
        placed.reserve(points.size());
        for (const Point3d& p : points) {
            // The x and z of a path point are read as its coordinates in the flat layout, so the
            // paths must still be flat at this point.
            const auto [onMould, found] = find_3d_point_from2d(Point2d(p.x, p.z));
            if (found)
                placed.push_back(onMould);
        }
        // Points without a panel are dropped, so a path can get shorter or empty, and the points
        // on either side of a gap become neighbours.
        points = std::move(placed);
    };
    for (auto& [name, group] : m_fiberGroups) {
        for (int i = 0; i < group->GetNumPaths(); ++i)
            place(group->GetPath(i)->points);
        for (int i = 0; i < group->GetNumHeadPaths(); ++i)
            place(group->GetHeadPath(i)->points);
    }
}

DXFFiberGroup* DXFSailMold::GetFiberGroup(int i)
{
    if (i < 0 || i >= GetNumFiberGroups())
        return nullptr;
    // The map is walked from its start, so the cost grows with i, and adding a group whose name
    // sorts earlier shifts the later indices. The map keeps ownership of the group.
    return std::next(m_fiberGroups.begin(), i)->second.get();
}

bool DXFSailMold::GetFiberGroupVisible(int i)
{
    DXFFiberGroup* group = GetFiberGroup(i);
    // The null test before the call is what turns an index out of range into false; the accessors
    // below rely on the same null from GetFiberGroup.
    return group && group->IsVisible();
}

void DXFSailMold::SetFiberGroupVisible(int i, bool visible)
{
    if (DXFFiberGroup* group = GetFiberGroup(i))
        group->SetVisible(visible);
}

bool DXFSailMold::GetFiberGroupShowAll(int i)
{
    DXFFiberGroup* group = GetFiberGroup(i);
    return group && group->GetShowAll();
}

void DXFSailMold::SetFiberGroupShowAll(int i, bool showAll)
{
    if (DXFFiberGroup* group = GetFiberGroup(i))
        group->SetShowAll(showAll);
}

CString DXFSailMold::GetFiberGoupName(int i)
{
    DXFFiberGroup* group = GetFiberGroup(i);
    return group ? group->GetName() : CString();
}

bool DXFSailMold::GtFiberGroupHasConf(int i)
{
    DXFFiberGroup* group = GetFiberGroup(i);
    // Reports only whether the group has a configuration, so false can mean a group without one or
    // no group at that index.
    return group && group->GetConfig() != nullptr;
}
