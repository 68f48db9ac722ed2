// One mold panel of the panel mold: its placement in the flat layout both ways, its
// lines and outlines in layout coordinates, and flat paths mapped back onto the sail
// through its developed triangles.
#include "molds/CVSPanelSailMold.h"

#include "cutting/panels/CrossPanel2d.h"
#include "geometry/GeomUtil.h"

#include <cmath>
#include <memory>
#include <type_traits>

namespace {

// A single mapped point is widened to its neighbours this far away (0.1 mm).
constexpr double kSinglePointReach = 10.0;
// Mapped points closer than this to the last kept one are dropped (5 mm).
constexpr double kMappedPointSpacing = 500.0;
// How far past the mapped end the search for the outline reaches (0.25 m).
constexpr double kEndReach = 25000.0;

// Appends the new[] array a getter gives (with its count), freeing it: from point
// `from` on, or backwards from the point `from` places before the end.
template <class Get>
void AppendTaken(auto& to, Get get, int from, bool backwards)
{
    int n = 0;
    std::unique_ptr<std::remove_pointer_t<decltype(get(n))>[]> owned(get(n));
    if (!owned || n <= 0)
        return;
    if (!backwards) {
        for (int k = from; k < n; ++k)
            to.push_back(owned[k]);
    } else {
        for (int k = n - 1 - from; k >= 0; --k)
            to.push_back(owned[k]);
    }
}

} // namespace

Point2d CVSPanelSailMold::PanelData::ToLayout(double x, double y) const
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double dx = x - pivot.x;
    const double dy = y - pivot.y;
    return Point2d(offset.x + c * dx - s * dy + pivot.x, offset.y + s * dx + c * dy + pivot.y);
}

Point2d CVSPanelSailMold::PanelData::FromLayout(double x, double y) const
{
    const double c = std::cos(-angle);
    const double s = std::sin(-angle);
    const double dx = x - offset.x - pivot.x;
    const double dy = y - offset.y - pivot.y;
    return Point2d(pivot.x + c * dx - s * dy, pivot.y + s * dx + c * dy);
}

Point2d* CVSPanelSailMold::PanelData::GetLayoutCutPoints(int edge, int& n) const
{
    const Point2d* pts = panel->GetCutPoints(edge, n);
    const int count = pts && n > 0 ? n : 0;
    auto* out = new Point2d[static_cast<size_t>(count)];
    for (int k = 0; k < count; ++k)
        out[k] = ToLayout(pts[k].x, pts[k].y);
    return out;
}

Point2d* CVSPanelSailMold::PanelData::GetLayoutSeamPoints(int edge, int& n) const
{
    const Point2d* pts = panel->GetSeam(edge, n);
    if (!pts || n < 1) {
        n = 0;
        return nullptr;
    }
    auto* out = new Point2d[static_cast<size_t>(n)];
    for (int k = 0; k < n; ++k)
        out[k] = ToLayout(pts[k].x, pts[k].y);
    return out;
}

std::vector<Point2d> CVSPanelSailMold::PanelData::GetLayoutCutOutline() const
{
    std::vector<Point2d> out;
    AppendTaken(out, [this](int& n) { return GetLayoutCutPoints(0, n); }, 0, false);
    AppendTaken(out, [this](int& n) { return GetLayoutCutPoints(3, n); }, 1, false);
    AppendTaken(out, [this](int& n) { return GetLayoutCutPoints(2, n); }, 1, true);
    AppendTaken(out, [this](int& n) { return GetLayoutCutPoints(1, n); }, 1, true);
    return out;
}

Point2d* CVSPanelSailMold::PanelData::GetLayoutExtraLine(int i, int& n) const
{
    int count = 0;
    Point2d* pts = panel->GetExtraLine(i, count);
    if (!pts)
        return nullptr;
    for (int k = 0; k < count; ++k)
        pts[k] = ToLayout(pts[k].x, pts[k].y);
    n = count;
    return pts;
}

void CVSPanelSailMold::PanelData::GetOutlines(std::vector<Point2d>& outline2d, std::vector<Point3i>& outline3d) const
{
    const size_t start = outline2d.size();
    CrossPanel2d* p = panel;
    AppendTaken(outline2d, [p](int& n) { return p->Get2dBottomPoints(n); }, 0, false);
    AppendTaken(outline2d, [p](int& n) { return p->GetRight2d(n); }, 1, false);
    AppendTaken(outline2d, [p](int& n) { return p->Get2dTopPoints(n); }, 1, true);
    AppendTaken(outline2d, [p](int& n) { return p->GetLeft2d(n); }, 1, true);
    for (size_t k = start; k < outline2d.size(); ++k)
        outline2d[k] = ToLayout(outline2d[k].x, outline2d[k].y);

    AppendTaken(outline3d, [p](int& n) { return p->Get3dBottomPoints(n); }, 0, false);
    AppendTaken(outline3d, [p](int& n) { return p->GetRight3d(n); }, 1, false);
    AppendTaken(outline3d, [p](int& n) { return p->Get3dTopPoints(n); }, 1, true);
    AppendTaken(outline3d, [p](int& n) { return p->GetLeft3d(n); }, 1, true);
}

namespace {

// Carries a mapped end E (after F) out to the outline on the sail: the first crossing
// of the outline with the vertical plane through the segment from the midpoint of F
// and E to 0.25 m past it; a tape reaches the outline with its whole width. False when
// nothing is hit, or when E and F coincide and give no direction.
bool ExtendEnd(Point3i F, Point3i E, std::vector<Point3i>& outline, int width, Point3i& hit)
{
    const Point3i M = F / 2 + E / 2;
    const Point3d along = Point3d(E) - Point3d(M);
    const double len = along.norm();
    if (len == 0.0 || outline.size() < 2)
        return false;
    const Point3i X = M + along * (kEndReach / len);
    Point3i* ring = outline.data();
    const int n = static_cast<int>(outline.size());
    double arc = 0.0;
    if (!GeomUtil::PolylinePlaneIntersect(ring, n, M, X, hit, arc))
        return false;
    if (width >= 1) {
        double reach = 0.0;
        GeomUtil::FindClosestPointOnLine(Point3d(M), Point3d(X), Point3d(hit), reach);
        for (const double side : {width / 2.0, -width / 2.0}) {
            const Point3i a = M.translate_orthogonalXZ(X, side);
            const Point3i b = X.translate_orthogonalXZ(M, -side);
            Point3i edgeHit;
            if (!GeomUtil::PolylinePlaneIntersect(ring, n, a, b, edgeHit, arc))
                continue;
            const Point3d onLine = GeomUtil::ProjectPointOnLine(Point3d(M), Point3d(X), Point3d(edgeHit));
            double t = 0.0;
            GeomUtil::FindClosestPointOnLine(Point3d(M), Point3d(X), onLine, t);
            if (t > reach) {
                reach = t;
                hit = Point3i(onLine);
            }
        }
    }
    return true;
}

} // namespace

std::vector<Point3d> CVSPanelSailMold::PanelData::MapPathTo3D(Point3d* path, int n, std::vector<Point2d> outline2d,
                                                               std::vector<Point3i>& outline3d, int width,
                                                               bool keepInsideEnds) const
{
    std::vector<Point3d> result;
    if (!path || n < 1)
        return result;
    const std::vector<Point3d> cut = GeomUtil::GetPolylineCutToPerimeter(path, n, outline2d);
    const int nOutline = static_cast<int>(outline2d.size());
    const bool startInside = GeomUtil::PointInPerimeter(outline2d.data(), nOutline, Point2d(path[0].x, path[0].z)) == 1;
    const bool endInside =
        GeomUtil::PointInPerimeter(outline2d.data(), nOutline, Point2d(path[n - 1].x, path[n - 1].z)) == 1;

    auto map = [this](const Point3d& c, Point3d& out) {
        Point3i onSail;
        Point3i tri;
        if (!panel->find3d_from_2d_triangle(FromLayout(c.x, c.z), onSail, tri))
            return false;
        out = Point3d(onSail);
        return true;
    };
    std::vector<size_t> mappedAt;
    for (size_t k = 0; k < cut.size(); ++k) {
        Point3d q;
        if (map(cut[k], q)) {
            result.push_back(q);
            mappedAt.push_back(k);
        }
    }

    if (result.size() == 1) {
        // One point alone has no direction: take two 0.1 mm either side of it.
        const size_t k = mappedAt[0];
        const Point3d& c = cut[k];
        auto near = [&c](Point3d p) {
            const Point2d d(p.x - c.x, p.z - c.z);
            const double len = d.norm();
            if (len > 0.0)
                p = Point3d(c.x + d.x * kSinglePointReach / len, c.y, c.z + d.y * kSinglePointReach / len);
            return p;
        };
        const Point3d prev = near(k > 0 ? cut[k - 1] : c);
        const Point3d next = near(k + 1 < cut.size() ? cut[k + 1] : c);
        Point3d a;
        Point3d b;
        if (map(prev, a) && map(next, b))
            result = {a, b};
    }
    if (result.size() < 2)
        return result;
    if (result.size() > 2) {
        GeomUtil::RemoveDuplicates(result, kMappedPointSpacing);
        if (result.size() < 2)
            return result;
    }

    Point3i hit;
    if (!(keepInsideEnds && endInside) &&
        ExtendEnd(Point3i(result[result.size() - 2]), Point3i(result.back()), outline3d, width, hit))
        result.back() = Point3d(hit);
    if (!(keepInsideEnds && startInside) && ExtendEnd(Point3i(result[1]), Point3i(result[0]), outline3d, width, hit))
        result.front() = Point3d(hit);
    return result;
}
