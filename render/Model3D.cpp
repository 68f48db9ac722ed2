// Spar tubes as triangle meshes.
#include "render/Model3D.h"

#include "geometry/GeomUtil.h"
#include "rig/library/MastPanelSectionInfo.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <GL/gl.h>
#include <cmath>
#include <memory>

namespace {

Point3d sub(const Point3d& a, const Point3d& b) { return Point3d(a.x - b.x, a.y - b.y, a.z - b.z); }
Point3d cross(const Point3d& a, const Point3d& b)
{
    return Point3d(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
double dot(const Point3d& a, const Point3d& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Point3d unit(const Point3d& v)
{
    const double n = std::sqrt(dot(v, v));
    return n > 0.0 ? Point3d(v.x / n, v.y / n, v.z / n) : Point3d(0.0, 0.0, 0.0);
}

std::vector<Point2d> sectionOutline(const CString& name)
{
    GlobalSettings* settings = GetGlobalSettings();
    const MastPanelSectionInfo* entry = settings ? settings->GetPanelSectionLib().Find(name) : nullptr;
    if (entry == nullptr)
        return {};
    int n = 0;
    std::unique_ptr<Point3i[]> pts(GeomUtil::GetSectionShapeOuter(
        GeomUtil::FromMeters(entry->GetSectionLong()), GeomUtil::FromMeters(entry->GetSectionTran()),
        entry->GetMaxWidthPosition(), n));
    std::vector<Point2d> out;
    for (int i = 0; pts && i < n; ++i)
        out.emplace_back(pts[i].x, pts[i].y);
    return out;
}

std::vector<Point2d> ovalOutline(const Point2d& size)
{
    int n = 0;
    std::unique_ptr<Point3d[]> pts(GeomUtil::compute_oval(size.x, size.y, nullptr, n));
    std::vector<Point2d> out;
    for (int i = 0; pts && i < n; ++i)
        out.emplace_back(pts[i].x, pts[i].y);
    return out;
}

} // namespace

namespace {
// Spreader and diamond struts: their section's length lies fore and aft.
constexpr OvalElement kStrutElement = 2;
} // namespace

void Model3D::GetOvalTangents(Point3d direction, Point3d& t1, Point3d& t2, OvalElement element)
{
    const Point3d along = unit(direction);
    Point3d reference(1.0, 0.0, 0.0);
    if (element != kStrutElement && std::fabs(along.z) <= std::sqrt(0.5))
        reference = Point3d(0.0, 0.0, 1.0);
    const double r = dot(reference, along);
    t1 = unit(sub(reference, Point3d(along.x * r, along.y * r, along.z * r)));
    // A strut running fore and aft has no length across it: it takes the vertical.
    if (dot(t1, t1) == 0.0 && dot(along, along) > 0.0) {
        const Point3d up(0.0, 0.0, 1.0);
        const double u = dot(up, along);
        t1 = unit(sub(up, Point3d(along.x * u, along.y * u, along.z * u)));
    }
    t2 = cross(along, t1);
}

void Model3D::pushTube(const std::vector<Point3d>& stations, const std::vector<std::vector<Point2d>>& outlines,
                       OvalElement element)
{
    const size_t n = stations.size();
    if (n < 2 || outlines.size() != n || outlines.front().empty())
        return;
    const size_t ring = outlines.front().size();
    const int first = static_cast<int>(m_vertices.size());
    for (size_t k = 0; k < n; ++k) {
        Point3d lengthAxis;
        Point3d widthAxis;
        GetOvalTangents(sub(stations[k == n - 1 ? k : k + 1], stations[k == n - 1 ? k - 1 : k]), lengthAxis, widthAxis,
                        element);
        for (size_t i = 0; i < ring; ++i) {
            const Point2d& p = outlines[k][i < outlines[k].size() ? i : outlines[k].size() - 1];
            m_vertices.emplace_back(stations[k].x + lengthAxis.x * p.x + widthAxis.x * p.y,
                                    stations[k].y + lengthAxis.y * p.x + widthAxis.y * p.y,
                                    stations[k].z + lengthAxis.z * p.x + widthAxis.z * p.y);
        }
    }
    for (size_t k = 0; k + 1 < n; ++k) {
        for (size_t i = 0; i + 1 < ring; ++i) {
            const int a = first + static_cast<int>(k * ring + i);
            const int b = a + static_cast<int>(ring);
            m_triangles.push_back({a, b, a + 1});
            m_triangles.push_back({a + 1, b, b + 1});
        }
    }
}

void Model3D::PushSectionPipe(Point3d a, Point3d b, const CString& sectionName, OvalElement element)
{
    const std::vector<Point2d> outline = sectionOutline(sectionName);
    if (!outline.empty())
        pushTube({a, b}, {outline, outline}, element);
}

void Model3D::PushSectionPipe(Point3i* points, int count, const CString& sectionName, OvalElement element)
{
    const std::vector<Point2d> outline = sectionOutline(sectionName);
    if (outline.empty() || points == nullptr || count < 2)
        return;
    std::vector<Point3d> stations;
    for (int i = 0; i < count; ++i)
        stations.emplace_back(points[i].x, points[i].y, points[i].z);
    pushTube(stations, std::vector<std::vector<Point2d>>(static_cast<size_t>(count), outline), element);
}

void Model3D::PushOvalPipe(Point3i* points, Point2d* sizes, int count, OvalElement element)
{
    if (points == nullptr || sizes == nullptr || count < 2)
        return;
    std::vector<Point3d> stations;
    std::vector<std::vector<Point2d>> outlines;
    for (int i = 0; i < count; ++i) {
        stations.emplace_back(points[i].x, points[i].y, points[i].z);
        outlines.push_back(ovalOutline(sizes[i]));
    }
    pushTube(stations, outlines, element);
}

void Model3D::DrawGL() const
{
    glBegin(GL_TRIANGLES);
    for (const auto& t : m_triangles) {
        const Point3d& a = m_vertices[static_cast<size_t>(t[0])];
        const Point3d& b = m_vertices[static_cast<size_t>(t[1])];
        const Point3d& c = m_vertices[static_cast<size_t>(t[2])];
        const Point3d n = unit(cross(sub(b, a), sub(c, a)));
        glNormal3d(n.x, n.y, n.z);
        glVertex3d(a.x, a.y, a.z);
        glVertex3d(b.x, b.y, b.z);
        glVertex3d(c.x, c.y, c.z);
    }
    glEnd();
}

void Model3D::PushQuad(Point3d a, Point3d b, Point3d c, Point3d d, bool flip)
{
    const int n = static_cast<int>(m_vertices.size());
    m_vertices.insert(m_vertices.end(), {a, b, c, d});
    if (flip) {
        m_triangles.push_back({n, n + 3, n + 2});
        m_triangles.push_back({n, n + 2, n + 1});
    } else {
        m_triangles.push_back({n, n + 1, n + 2});
        m_triangles.push_back({n, n + 2, n + 3});
    }
}
