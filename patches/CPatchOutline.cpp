// The older patch outline: its stored record, its point edits, the end tangents that
// bow its chain, and its drawing and hit tests in the design editor.
#include "patches/CPatchOutline.h"

#include "geometry/ModelRounding.h"
#include "geometry/NewArray.h"
#include "geometry/Point3i.h"
#include "geometry/curves/BezierChain.h"
#include "geometry/curves/BezierCurveD.h"
#include "geometry/selectPoint.h"
#include "platform/Archive.h"
#include "render/UiUtils.h"

#include <algorithm>
#include <cmath>
#include <memory>

IMPLEMENT_SERIAL(CPatchOutline, CObject, VERSIONABLE_SCHEMA | 3)

namespace {

constexpr UINT kSchema = 3;
// x, y and z of a stored point.
constexpr ULONGLONG kStoredPointBytes = 3 * sizeof(double);
// The chain takes its end angles in degrees; the literal is what stored outlines were
// drawn with.
constexpr double kDegreesPerRadian = 57.29577951308238;
// The nearest segment is sought from this distance down.
constexpr double kNoSegment = 1e15;
// Marker colour of the outline's points (red) and the kind of their pick targets.
constexpr COLORREF kMarkerColour = 255;
constexpr int kSettingsMarkerRadius = -1;
constexpr auto kOutlinePointTarget = static_cast<object_type>(6);
// The spline hit test samples each curve at this many steps.
constexpr int kHitSteps = 100;

// The angle between u and w; a zero length or a zero product counts as square. The
// cosine is kept within [-1, 1] so that a rounding step never gives NaN.
double AngleBetween(const Point3d& u, const Point3d& w)
{
    const double lengths = u.norm() * w.norm();
    const double dot = u.dot(w);
    const double c = lengths == 0.0 || dot == 0.0 ? 0.0 : std::clamp(dot / lengths, -1.0, 1.0);
    return std::acos(c);
}

// u turned by phi about the vertical (y) axis.
Point3d TurnAboutY(const Point3d& u, double phi)
{
    return Point3d(u.x * std::cos(phi) + u.z * std::sin(phi), u.y, -u.x * std::sin(phi) + u.z * std::cos(phi));
}

// Where p falls on the line through a and b, as a fraction from a: the numerator over
// x and y only, the squared length over all three components, as stored outlines had it.
double FractionAlong(const Point3d& p, const Point3d& a, const Point3d& b)
{
    const Point3d d = b - a;
    return ((p.x - a.x) * d.x + (p.y - a.y) * d.y) / d.normSquared();
}

CPoint ToScreen(const Point3d& p, Point2i origin, double scale)
{
    return CPoint(origin.x + modelunits::roundHalfUp(p.x * scale), origin.y - modelunits::roundHalfUp(p.y * scale));
}

void ClearPicks(std::list<selectPoint*>* picks)
{
    if (picks == nullptr)
        return;
    for (selectPoint* pick : *picks)
        delete pick;
    picks->clear();
}

} // namespace

CPatchOutline::CPatchOutline() = default;

CPatchOutline::CPatchOutline(Point3d* points, int count, Point3d startTangentPoint, Point3d endTangentPoint,
                             Outline_Style_t style)
    : m_style(style), m_dirty(true), m_startTangentPoint(startTangentPoint), m_endTangentPoint(endTangentPoint)
{
    const std::span<Point3d> given = newarray::View(points, count);
    ReplacePoints(std::vector<Point3d>(given.begin(), given.end()));
}

CPatchOutline::~CPatchOutline() { delete[] m_points; }

void CPatchOutline::ReplacePoints(std::vector<Point3d> points)
{
    delete[] m_points;
    m_points = nullptr;
    m_numPoints = 0;
    if (!points.empty())
        m_points = newarray::Copy(points, m_numPoints);
}

void CPatchOutline::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CPatchOutline));
    if (ar.IsStoring()) {
        ar << m_numPoints;
        for (const Point3d& p : newarray::View(m_points, m_numPoints))
            ar << p.x << p.y << p.z;
        ar << m_basePoint.x << m_basePoint.y << m_basePoint.z;
        ar << static_cast<int>(m_style);
        return;
    }
    const UINT schema = std::min(ar.GetObjectSchema(), kSchema);
    // Read whole before anything changes; the count is checked against what the
    // archive still holds before anything is allocated.
    std::vector<Point3d> points(static_cast<size_t>(platform::ReadStoredCount(ar, kStoredPointBytes)));
    for (Point3d& p : points)
        ar >> p.x >> p.y >> p.z;
    Point3d base = m_basePoint;
    if (schema >= 2)
        ar >> base.x >> base.y >> base.z;
    int style = m_style;
    if (schema >= 3)
        ar >> style;
    ReplacePoints(std::move(points));
    m_basePoint = base;
    m_style = static_cast<Outline_Style_t>(style);
    m_dirty = true;
}

void CPatchOutline::SetPoints(Point3d* points, int count)
{
    const std::span<Point3d> given = newarray::View(points, count);
    ReplacePoints(std::vector<Point3d>(given.begin(), given.end()));
    update_end_tangents();
    m_dirty = true;
}

void CPatchOutline::AddPoint(Point3d p)
{
    double best = kNoSegment;
    int chosen = -1;
    for (int i = 1; i < m_numPoints; ++i) {
        const Point3d a = m_points[i - 1];
        const Point3d b = m_points[i];
        const double t = FractionAlong(p, a, b);
        if (!(t > 0.0 && t < 1.0))
            continue;
        const double d = (p - (a + (b - a) * t)).norm();
        if (d < best) {
            best = d;
            chosen = i;
        }
    }
    if (chosen < 0)
        return;
    std::vector<Point3d> points(m_points, m_points + m_numPoints);
    points.insert(points.begin() + chosen, p);
    ReplacePoints(std::move(points));
    m_dirty = true;
}

void CPatchOutline::PushPoint(Point3d p)
{
    std::vector<Point3d> points(m_points, m_points + m_numPoints);
    points.push_back(p);
    ReplacePoints(std::move(points));
    m_dirty = true;
}

void CPatchOutline::DeletePoint(int index)
{
    if (index < 0 || index >= m_numPoints)
        return;
    std::vector<Point3d> points(m_points, m_points + m_numPoints);
    points.erase(points.begin() + index);
    ReplacePoints(std::move(points));
    m_dirty = true;
}

void CPatchOutline::UpdatePoint(int index, Point3d p)
{
    if (index >= 0 && index < m_numPoints)
        m_points[index] = p;
    else if (index == -1)
        m_startTangentPoint = p;
    else if (index == -2)
        m_endTangentPoint = p;
    m_dirty = true;
}

void CPatchOutline::update_end_tangents()
{
    if (m_numPoints < 2)
        return;
    const Point3d p0 = m_points[0];
    const Point3d pn = m_points[m_numPoints - 1];
    const Point3d d = pn - p0;
    // Half way along the chord and a quarter of it to the side, turned about the vertical.
    const Point3d q = p0 + d * 0.5 + Point3d(d.z, d.y, -d.x) * 0.25;
    m_startTangentPoint = p0 + TurnAboutY(q - p0, AngleBetween(q - p0, d));
    m_endTangentPoint = pn + TurnAboutY(q - pn, AngleBetween(q - pn, p0 - pn));
}

void CPatchOutline::rebuild()
{
    m_chain.SetPoints(m_points, m_numPoints);
    if (m_numPoints >= 2) {
        const Point3d p0 = m_points[0];
        const Point3d pn = m_points[m_numPoints - 1];
        const double a0 = AngleBetween(pn - p0, p0 - m_startTangentPoint);
        const double a1 = AngleBetween(p0 - pn, m_endTangentPoint - pn);
        m_chain.ReBuild(Point3d(a0 * kDegreesPerRadian, 0, 0), Point3d(a1 * kDegreesPerRadian, 0, 0));
    }
    m_dirty = false;
}

BezierChainD* CPatchOutline::GetBezierCurve()
{
    if (m_dirty)
        rebuild();
    return &m_chain;
}

BezierChainD* CPatchOutline::GetBezierCurveLayout(double scale)
{
    std::vector<Point3d> scaled(m_points, m_points + m_numPoints);
    for (Point3d& p : scaled)
        p = p * (scale / 100.0);
    auto* chain = new BezierChainD(scaled.data(), static_cast<int>(scaled.size()));
    chain->ReBuild(Point3d(), Point3d());
    return chain;
}

void CPatchOutline::Draw(CDC* dc, int width, int height, std::list<selectPoint*>* picks)
{
    if (m_numPoints < 1)
        return;
    if (m_dirty)
        rebuild();
    ClearPicks(picks);
    const auto [minX, maxX] = std::minmax_element(m_points, m_points + m_numPoints,
                                                  [](const Point3d& a, const Point3d& b) { return a.x < b.x; });
    const auto [minY, maxY] = std::minmax_element(m_points, m_points + m_numPoints,
                                                  [](const Point3d& a, const Point3d& b) { return a.y < b.y; });
    // The larger range serves as the scale, as the editor has always fitted it.
    const double s = std::max(std::fabs(maxY->y - minY->y), std::fabs(maxX->x - minX->x));
    Point2i origin(width - 30, height - 20);
    if (minX->x < 0.0)
        origin.x += modelunits::roundHalfUp(s * minX->x);
    if (minY->y < 0.0)
        origin.y += modelunits::roundHalfUp(s * minY->y);
    Draw(dc, width, height, origin, s, picks);
}

void CPatchOutline::Draw(CDC* dc, int width, int height, Point2i origin, double scale,
                         std::list<selectPoint*>* picks)
{
    if (m_points == nullptr)
        return;
    if (m_dirty)
        rebuild();
    ClearPicks(picks);
    const CPoint first = ToScreen(m_points[0], origin, scale);
    const CPoint last = ToScreen(m_points[m_numPoints - 1], origin, scale);
    dc->MoveTo(origin.x, origin.y);
    dc->LineTo(first);
    dc->MoveTo(ToScreen(m_basePoint, origin, scale));
    dc->LineTo(last);
    dc->MoveTo(first);
    if (picks != nullptr) {
        for (int i = 0; i < m_numPoints; ++i) {
            const CPoint s = ToScreen(m_points[i], origin, scale);
            UiUtils::DrawMarker(dc, s.x, s.y, kMarkerColour, kSettingsMarkerRadius);
            if (i > 0 && i + 1 < m_numPoints)
                picks->push_back(new selectPoint(Point2i(s.x, s.y), Point2d(m_points[i].x, m_points[i].y), 0, i,
                                                 axis_type{}, kOutlinePointTarget, 0));
        }
    }
    m_chain.DrawXY2(dc, width, height, origin, scale);
}

void CPatchOutline::DrawLayout(CDC* dc, int width, int height, Point2i origin, double scale, int layoutScale)
{
    std::vector<Point3i> scaled;
    scaled.reserve(static_cast<size_t>(m_numPoints));
    for (const Point3d& p : newarray::View(m_points, m_numPoints))
        scaled.emplace_back(p * (layoutScale / 100.0));
    BezierChain chain(scaled.data(), static_cast<int>(scaled.size()));
    chain.ReBuild(Point3d(), Point3d());
    chain.DrawXY(dc, width, height, origin, scale);
}

bool CPatchOutline::isPointOnLine(Point3d p, double tolerance)
{
    if (m_dirty)
        rebuild();
    if (m_style != Spline) {
        for (int i = 1; i < m_numPoints; ++i) {
            const Point3d a = m_points[i - 1];
            const Point3d b = m_points[i];
            const double t = FractionAlong(p, a, b);
            if (t > 0.0 && t < 1.0 && (p - (a + (b - a) * t)).norm() < tolerance)
                return true;
        }
        return false;
    }
    for (auto it = m_chain.GetIterBegin(); it != m_chain.GetIterEnd(); ++it) {
        const BezierCurveD& curve = **it;
        const Point3d& P0 = curve.GetControlPoint(0);
        const Point3d& P1 = curve.GetControlPoint(1);
        const Point3d& P2 = curve.GetControlPoint(2);
        const Point3d& P3 = curve.GetControlPoint(3);
        for (int k = 0; k <= kHitSteps; ++k) {
            const double u = k / static_cast<double>(kHitSteps);
            const double v = 1.0 - u;
            const double b0 = v * v * v, b1 = 3.0 * u * v * v, b2 = 3.0 * u * u * v, b3 = u * u * u;
            const double x = b0 * P0.x + b1 * P1.x + b2 * P2.x + b3 * P3.x;
            const double y = b0 * P0.y + b1 * P1.y + b2 * P2.y + b3 * P3.y;
            if (std::fabs(x - p.x) < tolerance && std::fabs(y - p.y) < tolerance)
                return true;
        }
    }
    return false;
}
