// The panel zone tree: zone boundaries from the parent and a seam, cuts, sorted
// panels and lookups.
#include "molds/CMeshPanelZoneNew.h"
#include "molds/CMeshPanel.h"
#include "molds/CMeshPatchZoneNew.h"
#include "molds/CTarnelMold.h"
#include "molds/detail/TarnelPolylines.h"

#include "geometry/GeomUtil.h"

#include <algorithm>
#include <cmath>

namespace {

using Line2 = std::vector<Point2d>;

using tarnelpolylines::Flat;

// 1 when p lies strictly left of a->b, -1 strictly right, 0 on the line or at an end.
int Orientation(Point2d p, Point2d a, Point2d b)
{
    // The exact comparison gives the cut's own ends 0 even where rounding would put them to one
    // side. For a=(0,0), b=(10,0) and p=(3,2), v is 2*10 - 0*3 = 20, so p is left.
    if (p == a || p == b)
        return 0;
    const double v = (p.y - a.y) * (b.x - a.x) - (b.y - a.y) * (p.x - a.x);
    return v > 0.0 ? 1 : (v < 0.0 ? -1 : 0);
}

bool IsVertical(const Line2& line)
{
    // Only the chord between the two ends counts, so a curved seam is judged by its ends, and a
    // chord at exactly 45 degrees is not vertical. The line must not be empty.
    const Point2d d = line.back() - line.front();
    return std::abs(d.y) > std::abs(d.x);
}

// Where along the polyline (as a fraction of its length) the point's foot lies; a
// point with no foot inside a segment is taken at the nearer end.
double Fraction(const Line2& line, Point2d p)
{
    Line2 copy(line);
    double f = -1.0;
    if (GeomUtil::FindClosestPointOnPolyLineFraction(copy.data(), static_cast<int>(copy.size()), p, f) && f >= 0.0)
        return std::min(f, 1.0);
    return (p - line.front()).norm() <= (p - line.back()).norm() ? 0.0 : 1.0;
}

} // namespace

// The parent is borrowed, not owned, and is read when a boundary is derived from it. Passing it
// here does not register this zone with it; AddChild does that.
CMeshPanelZoneNew::CMeshPanelZoneNew(CMeshPanelZoneNew* parent) : m_parent(parent) {}

// Defined here because the header only forward-declares the panel and patch zone types, and the
// unique_ptr members need them complete to delete them.
CMeshPanelZoneNew::~CMeshPanelZoneNew() = default;

// The curves are joined later by GetZoneBoundary in the order luff, head, leech, foot, so
// neighbouring curves must meet end to end within m_tolerance. Either running direction will do
// for that.
void CMeshPanelZoneNew::CreateBoundary(const std::vector<Point3d>& luff, const std::vector<Point3d>& leech,
                                       const std::vector<Point3d>& head, const std::vector<Point3d>& foot)
{
    m_luff = Flat(luff);
    m_leech = Flat(leech);
    m_head = Flat(head);
    m_foot = Flat(foot);
}

void CMeshPanelZoneNew::CreateBoundaryFromParent(const std::vector<Point3d>& lower, const std::vector<Point3d>& upper)
{
    m_foot = Flat(lower);
    m_head = Flat(upper);
    if (!m_parent || m_foot.empty() || m_head.empty())
        return;
    // The seams' last points lie towards the luff and their first points towards the leech, so the
    // side curves are cut between matching ends. A seam running the other way would have its ends
    // projected onto the wrong edge.
    m_luff = GetPolylineCutToPoints(m_parent->m_luff, m_foot.back(), m_head.back());
    m_leech = GetPolylineCutToPoints(m_parent->m_leech, m_foot.front(), m_head.front());
}

void CMeshPanelZoneNew::CreateBoundaryFromParent(const std::vector<Point3d>& seam, bool side)
{
    const Line2 cut = Flat(seam);
    if (!m_parent || cut.empty())
        return;
    const CMeshPanelZoneNew& p = *m_parent;
    // A seam across the zone trims luff and leech and replaces the head or the foot; an upright
    // one trims head and foot and replaces the leech or the luff. For a seam from (4,3) to (0,3),
    // the point (1,1) is on its left, so side true keeps the lower part and the seam becomes the
    // head.
    if (!IsVertical(cut)) {
        m_luff = GetPolylineOneSideOfCut(p.m_luff, cut, side);
        m_leech = GetPolylineOneSideOfCut(p.m_leech, cut, side);
        m_head = side ? cut : p.m_head;
        m_foot = side ? p.m_foot : cut;
    } else {
        m_head = GetPolylineOneSideOfCut(p.m_head, cut, side);
        m_foot = GetPolylineOneSideOfCut(p.m_foot, cut, side);
        m_luff = side ? p.m_luff : cut;
        m_leech = side ? cut : p.m_leech;
    }
}

// Ownership passes to this zone, so the child must come from new and the caller must not delete
// it. The child's own parent pointer is not set here.
void CMeshPanelZoneNew::AddChild(CMeshPanelZoneNew* child) { m_children.emplace_back(child); }

void CMeshPanelZoneNew::AddCut(const Point3d* pts, int n)
{
    std::vector<Point3d> cut;
    if (pts && n > 0)
        cut.assign(pts, pts + n);
    // m_cuts and m_cuts3d are parallel: index i is the same cut in both. An empty cut is therefore
    // stored in both too, and later steps test for it.
    m_cuts.push_back(Flat(cut));
    m_cuts3d.push_back(std::move(cut));
}

bool CMeshPanelZoneNew::AddCutRecursive(const Point3d* pts, int n)
{
    // A zone with children never keeps the cut itself. The first child to accept it ends the
    // search, and false means that no leaf below took it.
    if (!m_children.empty()) {
        for (const auto& child : m_children)
            if (child->AddCutRecursive(pts, n))
                return true;
        return false;
    }
    if (!pts || n <= 0)
        return false;
    // The middle point is used because a cut's ends normally lie on the zone's outline, which the
    // strict inside test refuses. With n = 5 this is pts[2].
    const Point3d& middle = pts[n / 2];
    if (!IsInside(Point2d(middle.x, middle.z)))
        return false;
    AddCut(pts, n);
    return true;
}

void CMeshPanelZoneNew::CreatePanelsRecursive(const CTarnelMold* mold)
{
    if (m_children.empty()) {
        // CreatePanels builds each panel between neighbouring cuts, so the cuts must be in order
        // first. All cuts have to be added before this call.
        SortCuts(mold);
        CreatePanels();
        return;
    }
    for (const auto& child : m_children)
        child->CreatePanelsRecursive(mold);
}

std::vector<Point2d> CMeshPanelZoneNew::GetZoneBoundary() const
{
    Line2 outline;
    // Each curve shares an end with the one before it, so the chain grows round the zone and the
    // foot closes it. Four two-point sides give 2+1+1+1 = 5 points, the last one repeating the
    // first.
    for (const Line2* curve : {&m_luff, &m_head, &m_leech, &m_foot})
        AddBoundaryPoints(*curve, outline);
    return outline;
}

bool CMeshPanelZoneNew::IsInside(Point2d p) const
{
    return tarnelpolylines::StrictlyInside(GetZoneBoundary(), p);
}

void CMeshPanelZoneNew::GetBoundingBox(Point2d& min, Point2d& max) const
{
    // With no outline, min and max keep the values the caller gave them.
    Line2 outline = GetZoneBoundary();
    if (outline.empty())
        return;
    GeomUtil::GetPolylineBoundingBox(outline.data(), static_cast<int>(outline.size()), min, max);
}

std::vector<std::vector<Point3d>> CMeshPanelZoneNew::GetCuts3d() const
{
    // Only the leaves' cuts are reported, child by child; cuts held directly by a zone with
    // children are not included.
    if (m_children.empty())
        return m_cuts3d;
    std::vector<std::vector<Point3d>> all;
    for (const auto& child : m_children) {
        auto cuts = child->GetCuts3d();
        all.insert(all.end(), std::make_move_iterator(cuts.begin()), std::make_move_iterator(cuts.end()));
    }
    return all;
}

CMeshPanelZoneNew* CMeshPanelZoneNew::GetChildZone(int i) const
{
    return i >= 0 && i < GetNumZones() ? m_children[static_cast<size_t>(i)].get() : nullptr;
}

// The pointer stays owned by the zone and is valid only until CreatePanels runs again, as that
// clears the list.
CMeshPanel* CMeshPanelZoneNew::GetPanel(int i) const
{
    return i >= 0 && i < GetNumPanels() ? m_panels[static_cast<size_t>(i)].get() : nullptr;
}

CMeshPatchZoneNew* CMeshPanelZoneNew::GetPatchZone(int i) const
{
    return i >= 0 && i < GetNumPatchZones() ? m_patchZones[static_cast<size_t>(i)].get() : nullptr;
}

CMeshPanel* CMeshPanelZoneNew::GetPanelAt(Point2d p) const
{
    // Panels are tried in order and the first hit wins. Contains is strict, so a point lying
    // exactly on a seam between two panels belongs to neither, and the result can be null inside
    // the zone.
    if (m_children.empty()) {
        for (const auto& panel : m_panels)
            if (panel->Contains(p))
                return panel.get();
        return nullptr;
    }
    for (const auto& child : m_children)
        if (CMeshPanel* panel = child->GetPanelAt(p))
            return panel;
    return nullptr;
}

bool CMeshPanelZoneNew::GetMaterialAndAlignmentAtPoint(Point3d p, int& material, Point3d& alignment) const
{
    // The lookup ignores p.y, the coordinate off the flat plane. When no panel is found, both
    // outputs are left as they were.
    const CMeshPanel* panel = GetPanelAt(Point2d(p.x, p.z));
    if (!panel)
        return false;
    material = panel->GetMaterial();
    alignment = panel->GetAlignmentVec();
    return true;
}

bool CMeshPanelZoneNew::AddBoundaryPoints(const std::vector<Point2d>& piece, std::vector<Point2d>& outline) const
{
    if (outline.empty()) {
        outline = piece;
        return true;
    }
    if (piece.size() < 2)
        return false;
    // The outline's end is tried before its start, and the shared point is left out of the piece
    // so that it appears once. Outline (0,0),(0,4) with piece (3,4),(0,4) matches back to back, so
    // the piece is added reversed: (0,0),(0,4),(3,4).
    auto near = [this](Point2d a, Point2d b) { return (a - b).norm() < m_tolerance; };
    if (near(piece.front(), outline.back())) {
        outline.insert(outline.end(), piece.begin() + 1, piece.end());
    } else if (near(piece.back(), outline.back())) {
        outline.insert(outline.end(), piece.rbegin() + 1, piece.rend());
    } else if (near(piece.back(), outline.front())) {
        outline.insert(outline.begin(), piece.begin(), piece.end() - 1);
    } else if (near(piece.front(), outline.front())) {
        outline.insert(outline.begin(), piece.rbegin(), piece.rend() - 1);
    } else {
        return false;
    }
    return true;
}

std::vector<Point2d> CMeshPanelZoneNew::GetPolylineOneSideOfCut(const std::vector<Point2d>& line,
                                                                const std::vector<Point2d>& cut, bool side)
{
    Line2 out;
    if (cut.empty())
        return out;
    const Point2d a = cut.front();
    const Point2d b = cut.back();
    // The chord counts as an endless line, and the cut's inner points play no part. A point
    // exactly on it is not left of it, so it goes to the side false, and no point is kept by both
    // sides.
    auto keep = [&](Point2d p) { return (Orientation(p, a, b) == 1) == side; };
    auto nearerEnd = [&](Point2d p) { return (p - b).norm() < (p - a).norm() ? b : a; };
    for (size_t i = 0; i < line.size(); ++i) {
        const bool kept = keep(line[i]);
        // No intersection is computed; the cut's end stands in for it, so cuts should end on the
        // curve. Line (0,0),(0,10) with a cut from (4,6) to (0,6) gives (0,0),(0,6) for side true
        // and (0,6),(0,10) for side false.
        if (i > 0 && kept != keep(line[i - 1])) {
            // Entering: the cut's end before the point; leaving: the end nearer the first
            // point outside. An end that is already there is not repeated: a
            // zero-length segment would make the outline's inside test unreliable.
            const Point2d end = nearerEnd(line[i]);
            if ((out.empty() || out.back() != end) && !(kept && end == line[i]))
                out.push_back(end);
        }
        if (kept)
            out.push_back(line[i]);
    }
    return out;
}

std::vector<Point2d> CMeshPanelZoneNew::GetPolylineCutToPoints(const std::vector<Point2d>& line, Point2d a,
                                                               Point2d b)
{
    if (line.size() < 2)
        return {};
    // Points off the line are taken at their foot on it. With length 8 and fractions 0.75 for a
    // and 0.25 for b, the piece from 2 to 6 is taken and then reversed to start at a.
    const double length = tarnelpolylines::Length(line);
    const double fa = Fraction(line, a);
    const double fb = Fraction(line, b);
    Line2 piece = tarnelpolylines::PieceBetween(line, std::min(fa, fb) * length, std::max(fa, fb) * length);
    // The piece runs from a's end to b's.
    if (fa > fb)
        std::reverse(piece.begin(), piece.end());
    return piece;
}

std::vector<Point2d> CMeshPanelZoneNew::GetBoundaryCutToPoints(const std::vector<Point2d>& outline, Point2d a,
                                                               Point2d b, bool shorter)
{
    if (outline.size() < 2)
        return {};
    const double length = tarnelpolylines::Length(outline);
    double f1 = Fraction(outline, a);
    double f2 = Fraction(outline, b);
    if (f1 > f2)
        std::swap(f1, f2);
    // The direct piece is taken when it is the wanted one; otherwise the way round through the
    // outline's start is. Fractions 0.1 and 0.9 with shorter set give a direct share of 0.8, so
    // the wrapped 0.2 is used. The result follows the outline's direction, not a to b, which
    // AddBoundaryPoints copes with.
    if ((f2 - f1 < 0.5) == shorter)
        return tarnelpolylines::PieceBetween(outline, f1 * length, f2 * length);
    Line2 piece = tarnelpolylines::PieceBetween(outline, f2 * length, length);
    const Line2 start = tarnelpolylines::PieceBetween(outline, 0.0, f1 * length);
    // The outline's start repeats its end: the joint appears once.
    const bool joint = !piece.empty() && !start.empty() && piece.back() == start.front();
    piece.insert(piece.end(), start.begin() + (joint ? 1 : 0), start.end());
    return piece;
}

void CMeshPanelZoneNew::SortCuts(const CTarnelMold* mold)
{
    if (m_cuts.empty())
        return;
    bool allHorizontal = true;
    bool allVertical = true;
    for (const Line2& cut : m_cuts) {
        if (cut.empty())
            continue;
        (IsVertical(cut) ? allHorizontal : allVertical) = false;
    }
    // Indices are sorted instead of the cuts, so that one order can be applied to both parallel
    // lists.
    std::vector<size_t> order(m_cuts.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    auto sortBy = [&](auto less) {
        std::stable_sort(order.begin(), order.end(), [&](size_t i, size_t j) { return less(m_cuts[i], m_cuts[j]); });
    };
    if (allHorizontal) {
        sortBy([](const Line2& p, const Line2& q) { return !p.empty() && !q.empty() && p[0].y < q[0].y; });
    } else if (allVertical) {
        sortBy([](const Line2& p, const Line2& q) { return !p.empty() && !q.empty() && p[0].x < q[0].x; });
    } else {
        // Mixed directions have no common axis to sort along, so the cuts are ordered by distance
        // from a corner of the zone. Without a usable mold the default point serves as the start.
        Point2d gridStart;
        if (mold && mold->getU() > 0) {
            const Point3d g = mold->GetTack();
            gridStart = Point2d(g.x, g.z);
        }
        const Line2& first = m_cuts[0];
        const double d = first.empty() ? 0.0 : (gridStart - (first.front() + first.back()) / 2.0).norm();
        const double l = tarnelpolylines::Length(first);
        // A first cut longer than its middle's distance from the start point orders by the cuts'
        // first points, farthest from the luff's last point first. Length 6 at distance 4 does so;
        // length 3 would use the last points, nearest to the leech's last point first.
        if (l > d && !m_luff.empty()) {
            const Point2d ref = m_luff.back();
            sortBy([ref](const Line2& p, const Line2& q) {
                return !p.empty() && !q.empty() && (p.front() - ref).norm() > (q.front() - ref).norm();
            });
        } else if (!m_leech.empty()) {
            const Point2d ref = m_leech.back();
            sortBy([ref](const Line2& p, const Line2& q) {
                return !p.empty() && !q.empty() && (p.back() - ref).norm() < (q.back() - ref).norm();
            });
        }
    }
    std::vector<Line2> cuts;
    std::vector<std::vector<Point3d>> cuts3d;
    for (size_t i : order) {
        cuts.push_back(std::move(m_cuts[i]));
        cuts3d.push_back(std::move(m_cuts3d[i]));
    }
    m_cuts = std::move(cuts);
    m_cuts3d = std::move(cuts3d);
}

bool CMeshPanelZoneNew::GetCutWindingDirectionClockwise() const
{
    // Meaningful only after sorting, since it asks on which side of the first cut the second lies.
    // For a first cut from (4,1) to (0,1) and a second with middle (2,3), v is 2*(-4) = -8, so the
    // answer is true.
    if (m_cuts.size() < 2 || m_cuts[0].empty() || m_cuts[1].empty())
        return false;
    const Line2& second = m_cuts[1];
    return Orientation(second[second.size() / 2], m_cuts[0].front(), m_cuts[0].back()) == -1;
}

std::vector<Point2d> CMeshPanelZoneNew::GetPanelBoundary(const std::vector<Point2d>& cut, bool side,
                                                         std::vector<Point2d>& chosen) const
{
    Line2 outline;
    if (cut.empty())
        return outline;
    const Point2d c = cut.back() - cut.front();
    double best = 0.0;
    bool used = false;
    for (const Line2* curve : {&m_luff, &m_head, &m_leech, &m_foot}) {
        Line2 part = GetPolylineOneSideOfCut(*curve, cut, side);
        // A curve with nothing on the wanted side is where the cut closes the panel, so the cut is
        // put in at the first such curve, keeping the chain in order round the zone.
        if (!part.empty()) {
            AddBoundaryPoints(part, outline);
            Point2d u = part.back() - part.front();
            const double n = u.norm();
            u = n > 0.0 ? u / n : Point2d();
            // The part whose chord runs most nearly parallel to the cut scores highest and becomes
            // the panel's second alignment line. c needs no normalising, as it is the same for all
            // parts.
            const double score = std::abs(c.x * u.x + c.y * u.y);
            if (score > best) {
                best = score;
                chosen = std::move(part);
            }
        } else if (!used) {
            AddBoundaryPoints(cut, outline);
            used = true;
        }
    }
    // Both alignment lines of a panel should run the same way, so the chosen part is turned to
    // follow the cut.
    if (chosen.size() >= 2) {
        const Point2d d = chosen.back() - chosen.front();
        if (c.x * d.x + c.y * d.y < 0.0)
            std::reverse(chosen.begin(), chosen.end());
    }
    return outline;
}

void CMeshPanelZoneNew::CreatePanels()
{
    // n cuts make n + 1 panels: one before the first cut, one between each neighbouring pair and
    // one after the last. Rerunning replaces the old panels, and materials are not set here.
    m_panels.clear();
    const Line2 zone = GetZoneBoundary();
    if (m_cuts.empty()) {
        m_panels.push_back(std::make_unique<CMeshPanel>(zone));
        return;
    }
    const bool cw = GetCutWindingDirectionClockwise();
    const size_t n = m_cuts.size();
    {
        Line2 chosen;
        // The first panel lies on the side of the first cut away from the second: when the second
        // is on the right, cw is true and the left is kept. The last panel below takes the
        // opposite side of the last cut.
        Line2 outline = GetPanelBoundary(m_cuts[0], cw, chosen);
        auto panel = std::make_unique<CMeshPanel>(std::move(outline));
        panel->SetAlignmentLines(m_cuts[0], std::move(chosen));
        m_panels.push_back(std::move(panel));
    }
    for (size_t i = 1; i < n; ++i) {
        const Line2& prev = m_cuts[i - 1];
        const Line2& cur = m_cuts[i];
        Line2 outline;
        AddBoundaryPoints(prev, outline);
        if (!prev.empty() && !cur.empty()) {
            // Matching ends are joined along the zone's outline, last to last and then first to
            // first, so neighbouring cuts must run the same way or the panel would cross itself.
            // Prev, edge, cur, edge is the order in which each piece finds an end to join.
            AddBoundaryPoints(GetBoundaryCutToPoints(zone, prev.back(), cur.back(), true), outline);
            AddBoundaryPoints(cur, outline);
            AddBoundaryPoints(GetBoundaryCutToPoints(zone, prev.front(), cur.front(), true), outline);
        } else {
            AddBoundaryPoints(cur, outline);
        }
        auto panel = std::make_unique<CMeshPanel>(std::move(outline));
        panel->SetAlignmentLines(cur, prev);
        m_panels.push_back(std::move(panel));
    }
    {
        Line2 chosen;
        Line2 outline = GetPanelBoundary(m_cuts[n - 1], !cw, chosen);
        auto panel = std::make_unique<CMeshPanel>(std::move(outline));
        // As in the other panels, the first alignment line is the edge further along the cut order
        // and the second the earlier one.
        panel->SetAlignmentLines(std::move(chosen), m_cuts[n - 1]);
        m_panels.push_back(std::move(panel));
    }
}
