// The panel mold as a sail mold: corners, edge points, depths, lengths, its archive
// record, the mesh grid of panel edge points and the development of its panels into
// fibre panels of the cutting pattern.
#include "cutting/import/DAZSailMold.h"
#include "geometry/ModelRounding.h"

#include "cutting/development/CSailZoneContents.h"
#include "cutting/panels/FiberPanel2d.h"
#include "cutting/zones/CPanelSeamData.h"
#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "geometry/GeomUtil.h"
#include "geometry/NewArray.h"
#include "geometry/curves/CGeodesic.h"
#include "platform/Archive.h"

#include <algorithm>
#include <cmath>

namespace {

const Point3d kZero(0.0, 0.0, 0.0);

// A panel record after the first: its class tag, twelve counts, two flags and two twists.
constexpr ULONGLONG kMinPanelBytes = 2 + 12 * 4 + 2 + 16;
constexpr ULONGLONG kPoint3dBytes = 24;

// Applies corner to the last or first panel, and gives the zero point when there is no panel or
// its top or bottom edge is empty.
template <class F>
Point3d Corner(const std::vector<DAZPanel2d*>& panels, bool last, F corner)
{
    if (panels.empty())
        return kZero;
    const DAZPanel2d* p = last ? panels.back() : panels.front();
    if (p->GetTopPoly3d()->points.empty() || p->GetBottomPoly3d()->points.empty())
        return kZero;
    return corner(p);
}

// Corners are taken from the 3D top and bottom edges, so this is checked before a corner is asked
// for.
bool HasCorners(const DAZPanel2d* p) { return !p->GetTopPoly3d()->points.empty() && !p->GetBottomPoly3d()->points.empty(); }

// Moves p onto the straight side of the panel that spans its height.
void SideAt(const std::vector<DAZPanel2d*>& panels, Point3d& p, bool luff)
{
    for (const DAZPanel2d* panel : panels) {
        if (!HasCorners(panel))
            continue;
        const Point3d b = luff ? panel->BottomLeft() : panel->BottomRight();
        const Point3d t = luff ? panel->TopLeft() : panel->TopRight();
        // The first panel in the list wins, so a height exactly on a shared seam is answered by
        // the earlier one. A level side is passed over because its height is the divisor below; if
        // no panel fits, p is unchanged.
        if (b.z <= p.z && p.z <= t.z && std::fabs(t.z - b.z) > 1e-8) {
            // A side from z = 1000 to z = 3000 with p at 1500 gives f = 0.25, and p moves a
            // quarter of the way up in x, y and z.
            const double f = (p.z - b.z) / (t.z - b.z);
            if (f >= 0.0 && (f <= 1.0 || std::fabs(f - 1.0) <= 1e-4)) {
                p = b + (t - b) * f;
                return;
            }
        }
    }
}

// The fraction is taken on the straight line from a to h, and only its height is then used: a
// horizontal plane there cuts the side of the panel that spans it. When no panel is cut, the point
// on the straight line is returned.
Point3d SideAtFraction(const std::vector<DAZPanel2d*>& panels, Point3d a, Point3d h, double f, bool luff)
{
    Point3d p = a + (h - a) * f;
    for (const DAZPanel2d* panel : panels) {
        if (!HasCorners(panel))
            continue;
        const Point3d b = luff ? panel->BottomLeft() : panel->BottomRight();
        const Point3d t = luff ? panel->TopLeft() : panel->TopRight();
        Point3d hit;
        if (b.z <= p.z && p.z <= t.z && GeomUtil::LinePlaneIntersect(b, t, p, Point3d(0.0, 0.0, 1.0), hit)) {
            p = hit;
            break;
        }
    }
    return p;
}

// Cuts the edge with a plane of constant x through p. Outside fromX to toX, or when the cut fails,
// p keeps its value, so callers cannot tell from p alone whether it was moved.
void EdgeAtX(std::vector<Point3d>& edge, Point3d& p, double fromX, double toX)
{
    if (edge.empty() || p.x < fromX || p.x > toX)
        return;
    Point3d hit;
    if (GeomUtil::PolylinePlaneIntersect(edge.data(), static_cast<int>(edge.size()), p, Point3d(1.0, 0.0, 0.0), hit))
        p = hit;
}

// Order and count are kept, so triangle indexes made for the unrounded points still hold.
std::vector<Point3i> Rounded(const std::vector<Point3d>& pts)
{
    std::vector<Point3i> out;
    out.reserve(pts.size());
    for (const Point3d& p : pts)
        out.push_back(Point3i(p));
    return out;
}

// RemoveDuplicates is given the addresses of both array and count, so the returned pointer and n
// belong together and the size of pts no longer applies.
Point2d* WithoutDuplicates(std::vector<Point2d> pts, int& n)
{
    Point2d* raw = newarray::CopyOrNull(pts, n);
    if (raw != nullptr)
        GeomUtil::RemoveDuplicates(&raw, n);
    return raw;
}

} // namespace

Point3d DAZSailMold::GetHeadFwd() { return Corner(m_panels, true, [](const DAZPanel2d* p) { return p->TopLeft(); }); }

Point3d DAZSailMold::GetHeadAft() { return Corner(m_panels, true, [](const DAZPanel2d* p) { return p->TopRight(); }); }

Point3d DAZSailMold::GetTack() { return Corner(m_panels, false, [](const DAZPanel2d* p) { return p->BottomLeft(); }); }

Point3d DAZSailMold::GetClew() { return Corner(m_panels, false, [](const DAZPanel2d* p) { return p->BottomRight(); }); }

void DAZSailMold::GetLuffAt(Point3d& p) { SideAt(m_panels, p, true); }

void DAZSailMold::GetLeechAt(Point3d& p) { SideAt(m_panels, p, false); }

// A pos of 0 is the tack and 1 the forward head corner; heights between them are found on the
// panels' own sides.
Point3d DAZSailMold::GetLuffAt(double pos) { return SideAtFraction(m_panels, GetTack(), GetHeadFwd(), pos, true); }

Point3d DAZSailMold::GetLeechAt(double pos) { return SideAtFraction(m_panels, GetClew(), GetHeadAft(), pos, false); }

// Only a p whose x lies between the corners of the lowest panel is moved onto the foot.
void DAZSailMold::GetFootAt(Point3d& p)
{
    if (m_panels.empty() || !HasCorners(m_panels.front()))
        return;
    DAZPanel2d* f = m_panels.front();
    EdgeAtX(f->GetBottomPoly3d()->points, p, f->BottomLeft().x, f->BottomRight().x);
}

void DAZSailMold::GetHeadAt(Point3d& p)
{
    if (m_panels.empty() || !HasCorners(m_panels.back()))
        return;
    DAZPanel2d* h = m_panels.back();
    EdgeAtX(h->GetTopPoly3d()->points, p, h->TopLeft().x, h->TopRight().x);
}

Point3d DAZSailMold::GetFootAt(double) { return kZero; }

// Sums the straight luff sides of the panels, so curvature within a panel does not count.
double DAZSailMold::GetLuffLength()
{
    double sum = 0.0;
    for (const DAZPanel2d* p : m_panels)
        if (HasCorners(p))
            sum += (p->TopLeft() - p->BottomLeft()).norm();
    return sum;
}

double DAZSailMold::GetFootLength()
{
    // Without a usable lowest panel the length is 1.0, not 0.
    if (m_panels.empty() || !HasCorners(m_panels.front()))
        return 1.0;
    return (m_panels.front()->BottomRight() - m_panels.front()->BottomLeft()).norm();
}

double DAZSailMold::ComputeArea()
{
    double sum = 0.0;
    for (const DAZPanel2d* p : m_panels)
        sum += p->GetPanelArea();
    return sum;
}

// The first panel that contains the point ends the search with true. Otherwise only the depth is
// changed, to that of the nearer side, and the answer is false.
bool DAZSailMold::ComputeOffset(Point3d& p)
{
    for (DAZPanel2d* panel : m_panels)
        if (panel->InsidePanel(p))
            return true;
    // A side that has no panel at this height leaves its copy equal to p. When both distances are
    // equal the leech decides.
    Point3d l = p, r = p;
    GetLuffAt(l);
    GetLeechAt(r);
    p.y = (p - l).norm() < (p - r).norm() ? l.y : r.y;
    return false;
}

bool DAZSailMold::ComputeOffset(Point3i& p)
{
    Point3d q(p);
    const bool inside = ComputeOffset(q);
    p = Point3i(q);
    return inside;
}

bool DAZSailMold::EdgeIntersectPlane(Point3d&, Point3d&) { return false; }

// Lays points along the straight line, puts each on the surface with ComputeOffset and sums the
// legs. The points are about POINT_SEPARATION apart: ten separations give 11 points and 10 legs.
// Ends too close for a point between them return the straight distance.
double DAZSailMold::GetGeoDistance(Point3i a, Point3i b)
{
    const double straight = (b - a).norm();
    const int n = std::max(2, modelunits::roundHalfUp(straight / CGeodesic::POINT_SEPARATION) + 1);
    if (n <= 2)
        return straight;
    std::vector<Point3i> pts(static_cast<size_t>(n));
    pts[0] = a;
    pts[n - 1] = b;
    for (int i = 1; i <= n - 2; ++i) {
        // The steps are whole units, and the final leg to b takes up what the division drops: 1005
        // over 10 legs gives nine steps of 100 and a last one of 105.
        pts[i] = Point3i(pts[i - 1].x + (b.x - a.x) / (n - 1), 0, pts[i - 1].z + (b.z - a.z) / (n - 1));
        ComputeOffset(pts[i]);
    }
    double sum = 0.0;
    for (int i = 1; i < n; ++i)
        sum += (pts[i] - pts[i - 1]).norm();
    return sum;
}

Point3i* DAZSailMold::GetMeshPoints(int, int) { return nullptr; }

// Measures from the lower luff corner to the upper leech corner, on the 3D edges if both exist,
// else between the first points of the flat edges. With neither it gives 1.0.
double DAZSailMold::getVerticalSizeEstimate()
{
    if (m_panels.empty())
        return 1.0;
    const DAZPanel2d* f = m_panels.front();
    const DAZPanel2d* h = m_panels.back();
    if (!f->GetBottomPoly3d()->points.empty() && !h->GetTopPoly3d()->points.empty())
        return (h->TopRight() - f->BottomLeft()).norm();
    if (!f->GetBottomPoly2d()->points.empty() && !h->GetTopPoly2d()->points.empty())
        return (h->GetTopPoly2d()->points.front() - f->GetBottomPoly2d()->points.front()).norm();
    return 1.0;
}

// The record is the panel count, the panels, then the two polylines, each with its own count;
// loading must read in that same order. The mesh grid is not stored but made again after loading.
void DAZSailMold::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(DAZSailMold));
    if (ar.IsStoring()) {
        ar << static_cast<int>(m_panels.size());
        for (DAZPanel2d* p : m_panels)
            p->Serialize(ar);
        for (const polyLine3d* line : {&m_storedA, &m_storedB}) {
            ar << static_cast<int>(line->points.size());
            for (const Point3d& q : line->points)
                ar << q;
        }
        return;
    }
    ar.GetObjectSchema();
    DeletePanels();
    const int n = platform::ReadStoredCount(ar, kMinPanelBytes);
    for (int i = 0; i < n; ++i) {
        // The panel is owned here until it has been read and checked, so an exception on the way
        // deletes it and the list holds only complete panels.
        auto panel = std::make_unique<DAZPanel2d>();
        panel->Serialize(ar);
        // A mold's panels are laid in 3D before it is ever stored, and its extents and
        // corners are taken from their 3D top and bottom edges: a panel without them
        // could not be placed.
        if (!HasCorners(panel.get()))
            throw CArchiveException(CArchiveException::badIndex, ar.m_strFileName);
        m_panels.push_back(panel.release());
    }
    for (polyLine3d* line : {&m_storedA, &m_storedB}) {
        const int m = platform::ReadStoredCount(ar, kPoint3dBytes);
        line->points.clear();
        for (int k = 0; k < m; ++k) {
            Point3d q;
            ar >> q;
            line->points.push_back(q);
        }
    }
    GetMeshPoints();
}

// Returns the mold's own storage, which the caller must not free. A grid that exists is handed
// back as it is, so later changes to the panels do not show until m_mesh has been emptied.
Point3d* DAZSailMold::GetMeshPoints()
{
    if (!m_mesh.empty())
        return m_mesh.data();
    if (m_panels.empty())
        return nullptr;
    const size_t n = m_panels[0]->GetTopPoly3d()->points.size();
    // Every edge of the grid must have a point in every column.
    if (n == 0 || m_panels[0]->GetBottomPoly3d()->points.size() != n)
        return nullptr;
    for (const DAZPanel2d* p : m_panels)
        if (p->GetTopPoly3d()->points.size() != n)
            return nullptr;
    // The first row is the bottom of panel 0, and each panel then adds its top edge. Tops are
    // stored from the opposite end, so they are reversed to keep a column on one station. Five
    // panels with 41 points give 6 rows and 246 points.
    std::vector<Point3d> grid = m_panels[0]->GetBottomPoly3d()->points;
    for (const DAZPanel2d* p : m_panels)
        grid.insert(grid.end(), p->GetTopPoly3d()->points.rbegin(), p->GetTopPoly3d()->points.rend());
    m_mesh = std::move(grid);
    m_meshColumns = static_cast<int>(n);
    m_meshRows = static_cast<int>(m_panels.size()) + 1;
    return m_mesh.data();
}

// Replaces the root zone's developed panels with one fibre panel for each usable panel of the
// mold. The 3D outline, the flat outline and the triangles must share one point order; without a
// pattern nothing happens.
void DAZSailMold::DevelopPanels(int fiberHeadKey)
{
    if (m_pattern == nullptr)
        return;
    CSailZoneContents& zone = m_pattern->GetRootZone().GetZoneData();
    zone.DeleteDevPanels();
    const int count = static_cast<int>(m_panels.size());
    for (int index = 0; index < count; ++index) {
        const DAZPanel2d* panel = m_panels[index];
        const std::vector<Point3d>& bottom = panel->GetBottomPoly3d()->points;
        const std::vector<Point3d>& top = panel->GetTopPoly3d()->points;
        const int m = static_cast<int>(bottom.size());
        const int n = static_cast<int>(top.size());
        // Only a panel laid out at its stations has the flat points to develop from.
        if (m == 0 || m != n || panel->GetBottom2d() == nullptr || panel->GetTop2d() == nullptr ||
            panel->GetBottom2dCount() != m || panel->GetTop2dCount() != n)
            continue;
        // Bottom points take indexes 0 to m - 1 and the reversed top points m to m + n - 1, so
        // points k and m + k face each other across the panel.
        std::vector<Point3d> outline3d(bottom);
        outline3d.insert(outline3d.end(), top.rbegin(), top.rend());
        std::vector<Point2d> flat(panel->GetBottom2d(), panel->GetBottom2d() + m);
        // The flat top is reversed like the 3D one, so each flat point has the index of its 3D
        // point.
        for (int k = n - 1; k >= 0; --k)
            flat.push_back(panel->GetTop2d()[k]);
        std::vector<Point3i> tris;
        // Each pair of neighbouring stations makes a quad of two triangles. With m = 3, k = 0
        // gives (0, 1, 3) and (1, 4, 3), and k = 1 gives (1, 2, 4) and (2, 5, 4).
        for (int k = 0; k <= m - 2; ++k) {
            tris.push_back(Point3i(k, k + 1, m + k));
            if (m + k + 1 < m + n)
                tris.push_back(Point3i(k + 1, m + k + 1, m + k));
        }
        int outlineCount = 0, triCount = 0;
        Point3i* outline = newarray::Copy(Rounded(outline3d), outlineCount);
        Point3i* triangles = newarray::Copy(tris, triCount);
        auto fibre = std::make_unique<FiberPanel2d>(outline, outlineCount, triangles, triCount, fiberHeadKey);

        std::vector<Point3i> right = Rounded(panel->GetLeechPoly3d()->points);
        std::vector<Point3i> left = Rounded(panel->GetLuffPoly3d()->points);
        // The luff is reversed here and again in the flat edges below, so the panel's 3D and flat
        // left sides run the same way.
        std::reverse(left.begin(), left.end());
        fibre->SetRightPoints(right.data(), static_cast<int>(right.size()));
        fibre->SetLeftPoints(left.data(), static_cast<int>(left.size()));
        fibre->DevelopPanel();
        fibre->BuildOutputSimple(m_pattern, CPanelSeamData(m_pattern->GetCrossSeamWidth(),
                                                           m_pattern->GetRadialSeamWidth(),
                                                           m_pattern->GetSplitSeamWidth()));
        // The developed panel keeps the cutting file's flat shape.
        int flatCount = 0;
        Point2d* flatPoints = newarray::Copy(flat, flatCount);
        // This has to follow DevelopPanel and BuildOutputSimple, so that the file's points are the
        // ones set last.
        fibre->Set2DPoints(flatPoints, flatCount);
        std::vector<Point2d> luff2d = panel->GetLuffPoly2d()->points;
        std::reverse(luff2d.begin(), luff2d.end());
        int nl = 0, nr = 0;
        Point2d* left2d = WithoutDuplicates(luff2d, nl);
        Point2d* right2d = WithoutDuplicates(panel->GetLeechPoly2d()->points, nr);
        fibre->Set2dEdgePoints(left2d, nl, right2d, nr);
        std::vector<Point2d> topReversed = panel->GetTopPoly2d()->points;
        std::reverse(topReversed.begin(), topReversed.end());
        // Edge numbers 0 to 3 are bottom, luff, top and leech. The luff and top go in reversed,
        // matching the left side and the outline above.
        const std::vector<Point2d>* cuts[4] = {&panel->GetBottomPoly2d()->points, &luff2d, &topReversed,
                                               &panel->GetLeechPoly2d()->points};
        for (int edge = 0; edge < 4; ++edge) {
            int c = 0;
            Point2d* cut = newarray::CopyOrNull(*cuts[edge], c);
            if (cut != nullptr)
                GeomUtil::RemoveDuplicates(&cut, c);
            fibre->SetCut(edge, cut, c);
        }
        // The number is the place in the mold's list, so a panel skipped above leaves a gap in the
        // numbering.
        fibre->SetPanelNumber(index);
        if (index == 0)
            fibre->SetFoot(true);
        // A mold of a single panel is marked as foot but not as head.
        if (index == count - 1 && index != 0)
            fibre->SetHead(true);
        fibre->SetLuff(true);
        fibre->SetLeech(true);
        // The fibre panel is released only once it is fully set up; until then an exception would
        // delete it.
        zone.PushDeveloped(fibre.release());
    }
}

void DAZSailMold::BuildPanelSeams()
{
    if (m_pattern != nullptr)
        m_pattern->GetRootZone().BuildSeams();
}

void DAZSailMold::DrawFiberPathToPanels(Point3i* pts, int n, int group, int path)
{
    if (pts == nullptr || m_pattern == nullptr)
        return;
    m_pattern->DrawFibersToPanels(pts, n, group, path);
}

void DAZSailMold::DrawFiberPathToPanels(Point3d* pts, int n, int group, int path)
{
    if (pts == nullptr || m_pattern == nullptr)
        return;
    // The pattern takes integer points, so a rounded copy is passed on. A negative n is taken as
    // zero here, which keeps the copied range valid.
    std::vector<Point3i> rounded = Rounded(std::vector<Point3d>(pts, pts + std::max(0, n)));
    m_pattern->DrawFibersToPanels(rounded.data(), n, group, path);
}

void DAZSailMold::DrawFiberGroupToPanels(Point3d** paths, int npaths, int* counts, int a, int b)
{
    if (npaths == 0 || counts == nullptr || m_pattern == nullptr)
        return;
    m_pattern->GetRootZone().DrawFiberGroup(paths, npaths, counts, a, b);
}
