/*
 * Finds the material and cloth direction at a point by walking a tree of zones. The side setters
 * chain their points into one outline in call order, so each side has to meet the end of the one
 * before it. A lookup tests the point against that outline, then asks the children or, in a leaf,
 * scans the cuts for the panel that holds the point and derives the direction from the lines on
 * either side of it.
 */
#include "analysis/mesh/CMeshPanelZone.h"

#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"

#include <algorithm>
#include <cmath>

namespace meshzones {

void Chain(std::vector<Point3i>& outline, const Point3i* pts, int n)
{
    if (pts == nullptr || n <= 0)
        return;
    if (outline.empty()) {
        outline.insert(outline.end(), pts, pts + n);
        return;
    }
    const Point3d end(outline.back());
    // The nearer end is taken as the joint and dropped. If the outline ends at (0, 0, 0) and the
    // side runs (10, 0, 10), (5, 0, 8), (0, 0, 0), the distances are 14.1 and 0, so (5, 0, 8) and
    // then (10, 0, 10) are added. A tie keeps the given order.
    if ((Point3d(pts[0]) - end).norm() > (Point3d(pts[n - 1]) - end).norm()) {
        for (int i = n - 2; i >= 0; --i)
            outline.push_back(pts[i]);
    } else {
        outline.insert(outline.end(), pts + 1, pts + n);
    }
}

int IsLeft(Point3i p, Point3i a, Point3i b)
{
    return GeomUtil::IsPointLeft(Point2d(p.x, p.z), Point2d(a.x, a.z), Point2d(b.x, b.z), 1e-5);
}

int Inside(const std::vector<Point3i>& outline, Point3i p)
{
    if (outline.size() < 2)
        return -1;
    int winding = 0;
    for (size_t i = 0; i + 1 < outline.size(); ++i) {
        const Point3i& a = outline[i];
        const Point3i& b = outline[i + 1];
        if (p.x == a.x && p.z == a.z)
            return 0;
        // A level segment brackets no height: a point on it is on the outline all
        // the same.
        if (a.z == b.z && p.z == a.z && std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x))
            return 0;
        // The height ranges are half open, so a corner between two rising or two falling segments
        // counts once. In a square walked (0, 0), (10, 0), (10, 10), (0, 10), (0, 0), the point
        // (5, 5) is left of the rising edge, +1, and left of the falling edge too, which adds
        // nothing, so the winding is 1.
        if (p.z < a.z && p.z >= b.z) {
            const int s = IsLeft(p, a, b);
            if (s == 0)
                return 0;
            if (s < 0)
                --winding;
        } else if (p.z >= a.z && p.z < b.z) {
            const int s = IsLeft(p, a, b);
            if (s == 0)
                return 0;
            if (s > 0)
                ++winding;
        }
    }
    return winding != 0 ? 1 : -1;
}

} // namespace meshzones

CMeshPanelZone::CMeshPanelZone(CMeshPanelZone* parent) : m_parent(parent), m_isRoot(parent == nullptr) {}

CMeshPanelZone::CMeshPanelZone(const CMeshPanelZone& o) { CopyFrom(o); }

CMeshPanelZone& CMeshPanelZone::operator=(const CMeshPanelZone& o)
{
    if (this != &o) {
        // The source may be one of this zone's own descendants: copy before letting go.
        CMeshPanelZone copy(o);
        m_children.clear();
        // Copied again rather than moved, because the children of the temporary name it as their
        // parent; CopyFrom points the new ones at this zone.
        CopyFrom(copy);
    }
    return *this;
}

CMeshPanelZone::~CMeshPanelZone() = default;

void CMeshPanelZone::CopyFrom(const CMeshPanelZone& o)
{
    m_outline = o.m_outline;
    m_parent = o.m_parent;
    m_isRoot = o.m_isRoot;
    m_materials = o.m_materials;
    m_alignments = o.m_alignments;
    m_cuts = o.m_cuts;
    m_top = o.m_top;
    m_bottom = o.m_bottom;
    m_left = o.m_left;
    m_right = o.m_right;
    m_style = o.m_style;
    m_children.clear();
    for (const auto& child : o.m_children) {
        auto copy = std::make_unique<CMeshPanelZone>(*child);
        // The copy constructor has cloned the whole subtree but kept the source's parent pointer,
        // which has to name the new owner instead.
        copy->m_parent = this;
        m_children.push_back(std::move(copy));
    }
}

void CMeshPanelZone::SetTopPoints(const Point3i* pts, int n)
{
    // A null pointer or a count of 0 gives an empty range, which clears the side. Setting a side
    // again replaces its stored points, while the outline only grows.
    m_top.assign(pts, pts && n > 0 ? pts + n : pts);
    AddBoundaryPoints(pts, n);
}

void CMeshPanelZone::SetBottomPoints(const Point3i* pts, int n)
{
    m_bottom.assign(pts, pts && n > 0 ? pts + n : pts);
    AddBoundaryPoints(pts, n);
}

void CMeshPanelZone::SetLeftPoints(const Point3i* pts, int n)
{
    m_left.assign(pts, pts && n > 0 ? pts + n : pts);
    AddBoundaryPoints(pts, n);
}

void CMeshPanelZone::SetRightPoints(const Point3i* pts, int n)
{
    if (pts == nullptr) {
        m_right.clear();
        return;
    }
    m_right.assign(pts, n > 0 ? pts + n : pts);
    AddBoundaryPoints(pts, n);
}

void CMeshPanelZone::AddBoundaryPoints(const Point3i* pts, int n) { meshzones::Chain(m_outline, pts, n); }

void CMeshPanelZone::AddCut(const Point3i* pts, int n)
{
    m_cuts.emplace_back(pts, pts && n > 0 ? pts + n : pts);
}

void CMeshPanelZone::AddPanel(PanelEnums::EnumPanelMaterial_t material, PanelEnums::EnumMaterialAlignment_t alignment)
{
    m_materials.push_back(material);
    m_alignments.push_back(alignment);
}

void CMeshPanelZone::AddChild(CMeshPanelZone* child)
{
    // The child must come from new and be added just once, as a unique_ptr will delete it. Its
    // parent pointer is not set here but by the child's own constructor.
    if (child)
        m_children.emplace_back(child);
}

int CMeshPanelZone::is_point_left(Point3i p, Point3i a, Point3i b) { return meshzones::IsLeft(p, a, b); }

int CMeshPanelZone::PointInsideTest(Point3i p) const
{
    if (m_isRoot)
        return 1;
    return meshzones::Inside(m_outline, p);
}

namespace {

// The segment of a cut that spans the coordinate v (x or z): the first segment also
// takes what lies beyond its start, the last what lies beyond its end; a level first
// or last segment spans nothing.
template <class Coord>
int FindIsLeftAt(const std::vector<Point3i>& cut, Point3i p, Coord coord)
{
    const size_t n = cut.size();
    if (n < 2)
        return -1;
    const int v = coord(p);
    const auto spans = [v](int lo, int hi) { return lo <= v && v < hi; };
    const int c0 = coord(cut[0]), c1 = coord(cut[1]);
    // Ranges include their lower value and leave out the upper, so a joint of a steadily running
    // cut belongs to one segment. For a cut at x 0, 10, 20, an x of -5 goes to the first segment,
    // and 10 and 30 go to the last.
    if ((c1 > c0 && v < c1) || (c1 < c0 && v >= c1))
        return meshzones::IsLeft(p, cut[0], cut[1]);
    for (size_t i = 1; i + 2 < n; ++i) {
        const int a = coord(cut[i]), b = coord(cut[i + 1]);
        if ((b > a && spans(a, b)) || (b < a && spans(b, a)))
            return meshzones::IsLeft(p, cut[i], cut[i + 1]);
    }
    const int a = coord(cut[n - 2]), b = coord(cut[n - 1]);
    if ((b > a && v >= a) || (b < a && v < a))
        return meshzones::IsLeft(p, cut[n - 2], cut[n - 1]);
    return -1;
}

} // namespace

int CMeshPanelZone::FindIsLeftAtZ(const std::vector<Point3i>& cut, Point3i p)
{
    return FindIsLeftAt(cut, p, [](const Point3i& q) { return q.z; });
}

int CMeshPanelZone::FindIsLeftAtX(const std::vector<Point3i>& cut, Point3i p)
{
    return FindIsLeftAt(cut, p, [](const Point3i& q) { return q.x; });
}

bool CMeshPanelZone::get_horizontal(const std::vector<Point3i>& cut)
{
    if (cut.empty())
        return false;
    const Point3i& a = cut.front();
    const Point3i& b = cut.back();
    return static_cast<double>(b.x) - a.x > static_cast<double>(b.z) - a.z;
}

int CMeshPanelZone::GetLeftRightOrderFactor(bool& reverse) const
{
    reverse = false;
    switch (m_style) {
    case PanelEnums::ZONE_CROSS_CUT:
    case PanelEnums::ZONE_FAN_CUT:
    case PanelEnums::ZONE_RADIAL_FWD:
        return -1;
    case PanelEnums::ZONE_VERTICAL:
        // The cuts count as reversed when the last one starts at a smaller x than the first. A
        // single cut is compared with itself and stays in order.
        if (!m_cuts.empty() && !m_cuts.front().empty() && !m_cuts.back().empty())
            reverse = m_cuts.back().front().x < m_cuts.front().front().x;
        return 1;
    default:
        return 1;
    }
}

void CMeshPanelZone::get_panel_cuts(int panel, const std::vector<Point3i>*& a, const std::vector<Point3i>*& b) const
{
    a = nullptr;
    b = nullptr;
    const int n = GetNumCuts();
    // With n cuts there are n + 1 panels: panel k lies between cuts k - 1 and k, and each outer
    // panel has a side of the zone, chosen by style, in place of the cut it lacks. The pointers
    // refer to this zone's own vectors, so they hold only until those change.
    if (panel >= 1 && panel < n) {
        a = &m_cuts[static_cast<size_t>(panel - 1)];
        b = &m_cuts[static_cast<size_t>(panel)];
        return;
    }
    if (panel == 0 && n >= 1) {
        b = &m_cuts.front();
        switch (m_style) {
        case PanelEnums::ZONE_CROSS_CUT:
        case PanelEnums::ZONE_FAN_CUT:
            a = &m_bottom;
            break;
        case PanelEnums::ZONE_RADIAL_AFT:
        case PanelEnums::ZONE_VERTICAL:
            a = &m_left;
            break;
        case PanelEnums::ZONE_RADIAL_FWD:
            a = &m_right;
            break;
        default:
            break;
        }
        return;
    }
    if (panel == n && n >= 1) {
        a = &m_cuts.back();
        switch (m_style) {
        case PanelEnums::ZONE_CROSS_CUT:
        case PanelEnums::ZONE_FAN_CUT:
            b = &m_top;
            break;
        case PanelEnums::ZONE_RADIAL_AFT:
        case PanelEnums::ZONE_RADIAL_FWD:
            b = &m_bottom;
            break;
        case PanelEnums::ZONE_VERTICAL:
            b = &m_right;
            break;
        default:
            break;
        }
    }
}

Point3d CMeshPanelZone::GetPanelAlignment(const Point3i* a, int na, const Point3i* b, int nb, int panel) const
{
    Point3d da(1, 0, 0), db(1, 0, 0);
    if (a && na > 0 && b && nb > 0) {
        da = Point3d(a[na - 1]) - Point3d(a[0]);
        db = Point3d(b[nb - 1]) - Point3d(b[0]);
        da.normalise();
        db.normalise();
    }
    const int type =
        panel >= 0 && panel < GetNumPanels() ? static_cast<int>(m_alignments[static_cast<size_t>(panel)]) : -1;
    switch (type) {
    case PanelEnums::MATERIAL_ALIGNMENT_1:
        return da;
    case PanelEnums::MATERIAL_ALIGNMENT_2:
        return db;
    case PanelEnums::MATERIAL_ALIGNMENT_0: {
        const double lengths = da.norm() * db.norm();
        const double dot = da.dot(db);
        const double cosine = lengths == 0.0 || dot == 0.0 ? 0.0 : std::min(1.0, dot / lengths);
        // Lines stored in opposite senses would cancel out in the mean. For da (1, 0, 0) and db
        // (-0.8, 0, 0.6) the cosine is -0.8, about 143 degrees, so da turns to (-1, 0, 0) and the
        // mean is (-0.9, 0, 0.3), which is not of unit length.
        if (std::acos(cosine) > modelunits::kHalfPi)
            da = da.rotateY(modelunits::kPi);
        return (da + db) * 0.5;
    }
    default:
        return Point3d(0, 0, 0);
    }
}

bool CMeshPanelZone::GetMaterialAndAlignmentAtPoint(Point3i p, int& material, Point3d& alignment) const
{
    // A point on the outline gives 0 and counts as a miss. The paths that return false write
    // neither material nor alignment, so the caller's values survive.
    if (PointInsideTest(p) <= 0)
        return false;
    if (!m_children.empty()) {
        for (const auto& child : m_children)
            if (child->GetMaterialAndAlignmentAtPoint(p, material, alignment))
                return true;
        return false;
    }
    if (m_materials.empty())
        return false;
    const int n = GetNumCuts();
    if (n == 0) {
        material = m_materials.front();
        alignment = Point3d(1, 0, 0);
        return true;
    }
    bool reverse = false;
    const int factor = GetLeftRightOrderFactor(reverse);
    int panel = -1;
    for (int k = 0; k < n && panel < 0; ++k) {
        const std::vector<Point3i>& cut = m_cuts[static_cast<size_t>(reverse ? n - 1 - k : k)];
        const int side = get_horizontal(cut) ? FindIsLeftAtX(cut, p) : FindIsLeftAtZ(cut, p);
        // For cross cuts at z 1000 and 2000 running towards greater x, a point at z 1500 gives 1 *
        // -1 = -1 at the first and -1 * -1 = 1 at the second, so it lies in panel 1; at 2500 no
        // cut stops it and it gets panel 2. A point on a cut gives 0 and passes on to the next.
        if (side * factor > 0)
            panel = k;
    }
    if (panel < 0)
        panel = n;
    // A zone given fewer panels than its cuts ask for has nothing for the rest.
    if (panel >= GetNumPanels())
        return false;
    material = m_materials[static_cast<size_t>(panel)];
    const std::vector<Point3i>* a = nullptr;
    const std::vector<Point3i>* b = nullptr;
    get_panel_cuts(panel, a, b);
    alignment = GetPanelAlignment(a ? a->data() : nullptr, a ? static_cast<int>(a->size()) : 0,
                                  b ? b->data() : nullptr, b ? static_cast<int>(b->size()) : 0, panel);
    return true;
}

// A true return says nothing about the material, so the caller has to set it beforehand.
bool CMeshPanelZone::GetMaterialAndAlignmentAtElement(Point3i, Point3i, Point3i, int&, Point3d& alignment) const
{
    alignment = Point3d(1, 0, 0);
    return true;
}
