// The cross-cut generator: cut curves, the test panel, its development and width, and
// the searches and position finders built on them.
#include "cutting/development/PanelLayoutGenerator.h"

#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "cutting/development/CSailZoneContents.h"
#include "cutting/development/detail/SecantSearch.h"
#include "cutting/panels/CrossPanel2d.h"
#include "cutting/detail/SeamEdgeReshape.h"
#include "geometry/curves/BezierCurveD.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/Point3d.h"
#include "geometry/curves/SailSurface.h"
#include "platform/MessageSink.h"
#include "sail/CBasicSail.h"
#include "sail/details/CSailBatten.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <span>
#include <utility>

namespace {

constexpr int kLayoutWidthTolerance = 10;
constexpr int kLayoutMaxTrials = 40;

std::vector<Point3i> LayoutCopy(Point3i* pts, int n)
{
    return pts != nullptr && n > 0 ? std::vector<Point3i>(pts, pts + n) : std::vector<Point3i>{};
}

double LayoutLength(const std::vector<Point3i>& pts)
{
    return pts.size() < 2 ? 0.0 : GeomUtil::SumLength(const_cast<Point3i*>(pts.data()), static_cast<int>(pts.size()));
}

Point3i LayoutAt(std::vector<Point3i>& pts, double s)
{
    return GeomUtil::PointOnPolyLine(pts.data(), static_cast<int>(pts.size()), s);
}

// The arc length from the polyline's start to its first crossing with the plane through
// p with normal n; false when it does not cross.
bool ArcToPlane(const std::vector<Point3i>& pts, Point3d p, Point3d n, double& s)
{
    double run = 0.0;
    for (size_t i = 1; i < pts.size(); ++i) {
        const Point3d a(pts[i - 1]), b(pts[i]);
        const double da = (a.x - p.x) * n.x + (a.y - p.y) * n.y + (a.z - p.z) * n.z;
        const double db = (b.x - p.x) * n.x + (b.y - p.y) * n.y + (b.z - p.z) * n.z;
        const double seg = std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) + (b.z - a.z) * (b.z - a.z));
        if ((da <= 0.0 && db >= 0.0) || (da >= 0.0 && db <= 0.0)) {
            if (da == db) {
                s = run;
                return da == 0.0;
            }
            s = run + seg * (da / (da - db));
            return true;
        }
        run += seg;
    }
    return false;
}

// The normal of the vertical plane through the side-view line a-m.
Point3d VerticalNormal(Point3i a, Point3i m) { return Point3d(-(double(m.z) - a.z), 0.0, double(m.x) - a.x); }

// The point 1 m from a along the side-view direction b (radians; z up).
Point3i LayoutAlong(Point3i a, double b)
{
    return a + Point3i(static_cast<int>(100000.0 * std::cos(b)), 0, static_cast<int>(-100000.0 * std::sin(b)));
}

// The x-z angle of a sail's first batten, from its inner to its outer end; false
// without battens.
bool FirstBatten(CBasicSail& sail, Point3i& inner, Point3i& outer)
{
    if (sail.GetBattenList().empty() || sail.GetBattenList().front() == nullptr)
        return false;
    CSailBatten* batten = sail.GetBattenList().front();
    inner = batten->GetInnerEndPoint();
    outer = batten->GetOuterEndPoint();
    return true;
}

// A trial is kept when the panel is at most the tolerance narrower than asked, or the
// search has stalled.
bool Settled(double e, double de, double du)
{
    return (std::fabs(e) <= kLayoutWidthTolerance && e <= 0.0) || de == 0.0 || du == 0.0;
}

// The searches keep no trial whose error is the largest int width or more.
constexpr double kNoTrialError = 2147483647.0;

double AtanOr0(double num, double den) { return den == 0.0 ? 0.0 : std::atan(num / den); }

// The side-view angle of the line from a to b: a line straight up or down (no run in x)
// stands at a right angle, as the slope's arctangent gives it, not level.
double LineAngle(Point3i a, Point3i b)
{
    const double dz = double(b.z) - a.z, dx = double(b.x) - a.x;
    if (dx == 0.0)
        return dz == 0.0 ? 0.0 : std::copysign(modelunits::kHalfPi, dz);
    return std::atan(dz / dx);
}

// Percent along the straight line from a to b of its crossing with the horizontal plane
// at height z; false when the line lies level.
bool PercentAtHeight(Point3i a, Point3i b, int z, double& pct)
{
    if (b.z == a.z)
        return false;
    pct = 100.0 * std::fabs((double(z) - a.z) / (double(b.z) - a.z));
    return true;
}

} // namespace

PanelLayoutGenerator::PanelLayoutGenerator(CBasicSail* sail, CSailZone* zone) : m_sail(sail), m_zone(zone)
{
    if (zone == nullptr)
        return;
    zone->UpdateBoundary();
    // Each edge fetched before its count is read.
    const auto edge = [zone](Point3i* (CSailZone::*get)(int&)) {
        int n = 0;
        Point3i* pts = (zone->*get)(n);
        return LayoutCopy(pts, n);
    };
    m_zoneLeft = edge(&CSailZone::GetLeftEdge);
    m_zoneRight = edge(&CSailZone::GetRightEdge);
    m_zoneTop = edge(&CSailZone::GetTopEdge);
    m_zoneLeftLength = LayoutLength(m_zoneLeft);
    m_zoneRightLength = LayoutLength(m_zoneRight);
    m_zoneTopLength = LayoutLength(m_zoneTop);
}

PanelLayoutGenerator::~PanelLayoutGenerator() = default;

void PanelLayoutGenerator::ClearPrevNext()
{
    m_prevTop.clear();
    m_nextBot.clear();
}

Point3i* PanelLayoutGenerator::ZoneBottom(int& n)
{
    n = 0;
    if (m_zone == nullptr)
        return nullptr;
    m_zone->UpdateBoundary();
    return m_zone->GetBottomEdge(n);
}

Point3i* PanelLayoutGenerator::ZoneTop(int& n)
{
    n = 0;
    return m_zone != nullptr ? m_zone->GetTopEdge(n) : nullptr;
}

Point3i* PanelLayoutGenerator::SailCurve(Point2d cut, int& n, bool bottomForm)
{
    if (m_sail == nullptr)
        return nullptr;
    if (bottomForm && cut.x == 0.0 && cut.y == 0.0)
        return m_sail->GetFootPoints(n);
    const double a = cut.x / 100.0, b = cut.y / 100.0;
    return m_sail->GetSurface(0).ComputeGeodesic(m_sail->GetLuffSurface(a, b), m_sail->GetLeechAt(b, 0), n, 1.0);
}

Point3i* PanelLayoutGenerator::OneEndedCurve(Point2d cut, int& n, bool bottomForm, bool& owned)
{
    owned = true;
    if (m_sail == nullptr)
        return nullptr;
    // Without a zone there is no bottom to take: the sail's foot stands for it.
    if (m_zone == nullptr)
        return SailCurve(cut, n, bottomForm);
    if (bottomForm && cut.x == 0.0 && cut.y == 0.0) {
        if (m_zone->IsRoot())
            return m_sail->GetFootPoints(n);
        owned = false;
        return ZoneBottom(n);
    }
    const double a = cut.x / 100.0, b = cut.y / 100.0;
    Point3i l, r;
    if (m_zone->IsRoot()) {
        l = m_sail->GetLuffSurface(a, m_sail->ToLuffPos(b));
        r = m_sail->GetLeechSurface(a, b);
    } else {
        if (m_zoneLeft.empty() || m_zoneRight.empty()) {
            n = 0;
            return nullptr;
        }
        l = LayoutAt(m_zoneLeft, m_zoneLeftLength * a);
        r = LayoutAt(m_zoneRight, m_zoneRightLength * b);
        // A spinnaker's half cut is level: its leech end lies at the luff end's height.
        // The whole level plane is searched, as the leech may lie far aft of the luff.
        Point3i level;
        if (m_spinHalf && GeomUtil::PolylinePlaneIntersect(m_zoneRight.data(), static_cast<int>(m_zoneRight.size()),
                                                           l, Point3d(0.0, 0.0, 1.0), level))
            r = level;
    }
    return m_sail->GetSurface(0).ComputeGeodesic(l, r, n, 1.0);
}

Point3i* PanelLayoutGenerator::GetCrossCutPoints(Point2d a, Point2d b, int& n)
{
    if (m_sail == nullptr || m_zone == nullptr) {
        n = 0;
        return nullptr;
    }
    const int wanted = n;
    // A copy of the zone's edge (or its part), resampled to the wanted count.
    const auto take = [wanted, &n](Point3i* pts, int count) -> Point3i* {
        if (pts == nullptr || count < 2) {
            n = 0;
            return nullptr;
        }
        if (wanted > 0)
            return GeomUtil::Interpolate(pts, count, n = wanted, 1.0);
        n = count;
        Point3i* out = new Point3i[static_cast<size_t>(count)];
        std::copy(pts, pts + count, out);
        return out;
    };
    if (a.y == 0.0 && b.y == 0.0) {
        if (m_zone->IsRoot())
            return m_sail->GetFootPoints(n);
        int count = 0;
        Point3i* bottom = ZoneBottom(count);
        return take(bottom, count);
    }
    if (b.y == 100.0) {
        if (a.x > 0.0 && a.x < 100.0 && m_zoneTop.size() >= 2) {
            int m = 0;
            std::unique_ptr<Point3i[]> part(GeomUtil::GetPointsFromPolyLine(
                m_zoneTop.data(), static_cast<int>(m_zoneTop.size()), a.x / 100.0 * m_zoneTopLength, m_zoneTopLength,
                m));
            return take(part.get(), m);
        }
        if (m_zone->IsRoot()) {
            int count = 0;
            std::unique_ptr<Point3i[]> top(m_sail->HasHighSections()
                                               ? m_sail->GetSurface(0).GetHeadCurvePoints(m_sail, count)
                                               : m_sail->GetSurface(0).GetTopEdgePoints(m_sail, count));
            return take(top.get(), count);
        }
        return take(m_zoneTop.data(), static_cast<int>(m_zoneTop.size()));
    }
    // The cut as the zone's development lays it, so that a trial is the band the
    // development will cut: its ends by the zone's end-point rule (in the root zone a cut
    // from the luff runs between the sail's own luff and leech points, elsewhere by length
    // along the zone's sides), its points spaced as the development spaces them and then
    // brought to the count asked. Evenly spaced, a trial differed from the cut panel by up
    // to 0.2 % where the development's spacing leaves the edges coarse. A zone whose edges
    // cannot be formed has no ends to place.
    CSailZoneContents& contents = m_zone->GetZoneData();
    if (!contents.get_boundary(m_zone)) {
        n = 0;
        return nullptr;
    }
    Point3i first, second;
    double alpha = 0.0;
    contents.get_crosscut_end_points(m_zone, a / 100.0, b / 100.0, first, second, alpha);
    int count = 0;
    std::unique_ptr<Point3i[]> curve(
        m_sail->GetSurface(alpha).ComputeGeodesic(first, second, count, contents.CrossSpacingExponent()));
    if (curve == nullptr || count < 2) {
        n = 0;
        return nullptr;
    }
    if (wanted > 0 && count != wanted)
        return GeomUtil::Interpolate(curve.get(), count, n = wanted, 1.0);
    n = count;
    return curve.release();
}

void PanelLayoutGenerator::build_triangles(Point3i* bottom, int nb, Point3i* top, int nt)
{
    m_vertices.clear();
    m_triangles.clear();
    if (bottom == nullptr || top == nullptr || nb < 1 || nt < 1) {
        m_bottomCount = m_topCount = 0;
        return;
    }
    if (top[0] == bottom[0] && nt > 1) {
        ++top;
        --nt;
    }
    m_vertices.assign(bottom, bottom + nb);
    m_vertices.insert(m_vertices.end(), top, top + nt);
    m_bottomCount = nb;
    m_topCount = nt;
    // Curves whose counts differ by more than one give a shorter strip, never a
    // triangle naming a vertex that does not exist.
    for (const Point3i& t : CrossPanel2d::StripTriangles(nb, nt))
        m_triangles.push_back({t.x, t.y, t.z});
    if (std::abs(nb - nt) > 1)
        MessageBoxA(nullptr, "CSailPanel::DevelopCrossCutPanel( ) Bad cross cut", "Error", MB_OK);
}

void PanelLayoutGenerator::develop_triangles(SailSurface& surface)
{
    m_devPoints.assign(m_vertices.size(), Point2d(0.0, 0.0));
    const auto dist = [this, &surface](int u, int v) {
        int steps = 6;
        return surface.ComputeSurfaceDistance(m_vertices[static_cast<size_t>(u)], m_vertices[static_cast<size_t>(v)],
                                              steps);
    };
    std::vector<Point2d>& q = m_devPoints;
    double e = 0.0, f = 0.0;
    for (size_t b = 0; b < m_triangles.size(); ++b) {
        const auto [i0, i1, i2] = m_triangles[b];
        if (b == 0) {
            q[i0] = Point2d(0.0, 0.0);
            const double d01 = dist(i0, i1);
            q[i1] = Point2d(d01, 0.0);
            const double d12 = dist(i1, i2), d20 = dist(i2, i0);
            double c = (d01 == 0.0 || d20 == 0.0) ? 1.0 : (d20 * d20 + d01 * d01 - d12 * d12) / (2.0 * d01 * d20);
            c = std::clamp(c, -1.0, 1.0);
            q[i2] = q[i0] + Point2d().rotate(std::acos(c), q[i1] - q[i0]) * d20;
            e = d20;
            f = d12;
        } else if (b % 2 == 0) {
            const double m = dist(i0, i1), qq = dist(i1, i2);
            double c = (m == 0.0 || qq == 0.0 || e == 0.0) ? 1.0 : (e * e + m * m - qq * qq) / (2.0 * m * e);
            c = std::clamp(c, -1.0, 1.0);
            q[i1] = q[i0] + Point2d().rotate(6.28318530717958 - std::acos(c), q[i2] - q[i0]) * m;
            f = qq;
        } else {
            const double m = dist(i1, i2), p = dist(i0, i1);
            double c = (m == 0.0 || f == 0.0) ? 1.0 : (f * f + m * m - p * p) / (2.0 * m * f);
            c = std::clamp(c, -1.0, 1.0);
            q[i1] = q[i2] + Point2d().rotate(std::acos(c), q[i0] - q[i2]) * m;
            e = p;
        }
    }
}

int PanelLayoutGenerator::measure_width()
{
    const int nb = m_bottomCount, n = static_cast<int>(m_devPoints.size());
    if (nb < 2 || n - nb < 2)
        return 0;
    const std::vector<Point2d>& q = m_devPoints;
    std::vector<Point2d> w = q;
    Point2d d(0.0, 0.0);
    switch (m_matAlignment) {
    case PanelEnums::MATERIAL_ALIGNMENT_0:
        d = (q[nb - 1] + q[n - 1]) / 2.0 - (q[0] + q[nb]) / 2.0;
        break;
    case PanelEnums::MATERIAL_ALIGNMENT_1:
        d = q[nb - 1] - q[0];
        break;
    case PanelEnums::MATERIAL_ALIGNMENT_2:
        d = q[n - 1] - q[nb];
        break;
    default:
        break;
    }
    const double t = d.y == 0.0 ? 0.0 : std::atan(d.y / d.x);

    if (m_topSeamWidth > 0) {
        const double s = m_topSeamWidth;
        for (int i = nb; i <= n - 2; ++i)
            w[i] = q[i].translate_orthogonal(q[i + 1], -s);
        w[n - 1] = q[n - 1].translate_orthogonal(q[n - 2], s);
        Point2d x;
        if (GeomUtil::LineLineProjectedIntersect(q[0], q[nb], w[nb + 1], w[nb], x) != 0 &&
            std::hypot(x.x - w[nb].x, x.y - w[nb].y) < 10000.0) {
            const auto side = [&](const Point2d& p) {
                return (x.x - q[nb].x) * (p.y - q[nb].y) - (x.y - q[nb].y) * (p.x - q[nb].x);
            };
            const double last = side(w[n - 1]);
            for (int i = nb; i <= n - 2; ++i) {
                if (side(w[i]) * last >= 0.0)
                    break;
                w[i] = x;
            }
        }
    }
    Point2d leechA = q[nb - 1], leechB = q[n - 1];
    if (m_leechExcess > 0) {
        leechA = q[nb - 1].translate_orthogonal(q[n - 1], m_leechExcess);
        leechB = q[n - 1].translate_orthogonal(q[nb - 1], -m_leechExcess);
    }
    if (m_bottomSeamWidth > 0) {
        const double s = m_bottomSeamWidth;
        for (int i = 0; i <= nb - 2; ++i)
            w[i] = q[i].translate_orthogonal(q[i + 1], s);
        w[nb - 1] = q[nb - 1].translate_orthogonal(q[nb - 2], -s);
    }
    if (m_bottomSeamWidth > 0 || m_leechExcess > 0) {
        Point2d x;
        if (GeomUtil::LineLineProjectedIntersect(leechA, leechB, w[nb - 1], w[nb - 2], x) != 0 &&
            std::hypot(x.x - w[nb - 1].x, x.y - w[nb - 1].y) < 20000.0)
            w[nb - 1] = x;
    }

    const bool bottomAll = !m_flatCut || (m_nextBot.empty() && m_flatTop) || m_bottomAllPoints;
    const bool topAll = !m_flatCut || (m_prevTop.empty() && !m_flatTop) || m_topAllPoints;
    double low = 100000.0, high = -100000.0;
    const auto count = [&](int i) {
        const double y = w[i].rotate(-t).y;
        low = std::min(low, y);
        high = std::max(high, y);
    };
    for (int i = 0; i < nb; ++i)
        if (bottomAll || i == 0 || i == nb - 1)
            count(i);
    for (int i = nb; i < n; ++i)
        if (topAll || i == nb || i == n - 1)
            count(i);
    return modelunits::roundHalfUp(std::fabs(high - low));
}

std::vector<Point2d> PanelLayoutGenerator::DevEdge(int first, int count) const
{
    if (first < 0 || count <= 0 || first + count > static_cast<int>(m_devPoints.size()))
        return {};
    return std::vector<Point2d>(m_devPoints.begin() + first, m_devPoints.begin() + first + count);
}

void PanelLayoutGenerator::MergeEdge(const std::vector<Point2d>& neighbour, int first, int count)
{
    if (first < 0 || count < 2 || first + count > static_cast<int>(m_devPoints.size()))
        return;
    // The neighbour's straight-cut edge is the reference: this panel's edge carries the
    // whole difference of the two shapes. An edge that cannot be re-shaped stays as
    // developed.
    seamedgereshape::Settings flatten;
    flatten.halfTurn = false;
    const std::span<Point2d> edge(m_devPoints.data() + first, static_cast<size_t>(count));
    const std::optional<seamedgereshape::Edges> out = seamedgereshape::Reshape(neighbour, edge, flatten);
    if (out && out->other.size() == edge.size())
        std::copy(out->other.begin(), out->other.end(), edge.begin());
}

void PanelLayoutGenerator::merge_prev_top() { MergeEdge(m_prevTop, 0, m_bottomCount); }

void PanelLayoutGenerator::merge_next_bot() { MergeEdge(m_nextBot, m_bottomCount, m_topCount); }

void PanelLayoutGenerator::BuildDeveloped(Point3i* bottom, int nb, Point3i* top, int nt)
{
    build_triangles(bottom, nb, top, nt);
    if (m_sail != nullptr)
        develop_triangles(m_sail->GetSurface(0));
}

void PanelLayoutGenerator::HybridCrossForSpinnakers()
{
    const CBasicSail::SailType_t type = m_sail->GetSailType();
    if (type == CBasicSail::Spinnaker || type == CBasicSail::Asym)
        m_sail->GetSurface(0).SetHybridCross(true);
}

void PanelLayoutGenerator::BuildSpinHalf(Point3i* bottom, int nb, Point3i* top, int nt, SailSurface& surface)
{
    // The first half of a curve by arc length: the luff end to the centre line.
    const auto half = [](Point3i* pts, int n, int& m) -> Point3i* {
        m = 0;
        if (pts == nullptr || n < 2)
            return nullptr;
        return GeomUtil::GetPointsFromPolyLine(pts, n, 0.0, GeomUtil::SumLength(pts, n) / 2.0, m);
    };
    int hb = 0, ht = 0;
    std::unique_ptr<Point3i[]> b(half(bottom, nb, hb));
    std::unique_ptr<Point3i[]> t(half(top, nt, ht));
    build_triangles(b.get(), hb, t.get(), ht);
    develop_triangles(surface);
    build_full_spin_panel();
}

void PanelLayoutGenerator::build_panel(Point2d bottom, Point2d top, bool spin)
{
    if (m_sail == nullptr)
        return;
    HybridCrossForSpinnakers();
    if (spin && m_sail->GetSailType() == CBasicSail::Spinnaker)
        m_spinHalf = true;
    int nb = 0;
    bool ownsBottom = true, ownsTop = true;
    Point3i* b = OneEndedCurve(bottom, nb, true, ownsBottom);
    int nt = nb;
    std::unique_ptr<Point3i[]> t(OneEndedCurve(top, nt, false, ownsTop));
    if (m_spinHalf)
        BuildSpinHalf(b, nb, t.get(), nt, m_sail->GetSurface(modelunits::kHalfPi));
    else
        BuildDeveloped(b, nb, t.get(), nt);
    if (ownsBottom)
        delete[] b;
}

void PanelLayoutGenerator::build_full_spin_panel()
{
    const int nb = m_bottomCount, n = static_cast<int>(m_devPoints.size()), nt = n - nb;
    if (nb < 1 || nt < 1)
        return;
    const std::vector<Point2d>& q = m_devPoints;
    // The centre line (the leech side of the half) turned onto the y axis.
    const Point2d v = q[n - 1] - q[nb - 1];
    const double t = v.x == 0.0 ? 0.0 : v.y == 0.0 ? modelunits::kHalfPi * (v.x > 0.0 ? 1.0 : -1.0)
                                                   : std::atan(v.x / v.y);
    const Point2d origin = q[nb - 1].rotate(t);
    const auto placed = [&](int i) { return q[i].rotate(t) - origin; };
    const auto mirrored = [&](int i) {
        const Point2d p = placed(i);
        return Point2d(-p.x, p.y);
    };
    std::vector<Point2d> full;
    full.reserve(static_cast<size_t>(2 * n - 2));
    for (int i = 0; i < nb; ++i)
        full.push_back(placed(i));
    for (int i = nb - 2; i >= 0; --i)
        full.push_back(mirrored(i));
    for (int i = nb; i < n; ++i)
        full.push_back(placed(i));
    for (int i = n - 2; i >= nb; --i)
        full.push_back(mirrored(i));
    m_devPoints = std::move(full);
    m_bottomCount = 2 * nb - 1;
    m_topCount = 2 * nt - 1;
}

void PanelLayoutGenerator::SetPrevTop(Point2d bottom, Point2d top, bool spin)
{
    build_panel(bottom, top, spin);
    m_prevTop = DevEdge(m_bottomCount, m_topCount);
    m_flatCut = true;
}

void PanelLayoutGenerator::SetNextBot(Point2d bottom, Point2d top)
{
    build_panel(bottom, top, false);
    m_nextBot = DevEdge(0, m_bottomCount);
    m_flatCut = true;
}

void PanelLayoutGenerator::SetNextBot(Point2d b1, Point2d b2, Point2d t1, Point2d t2)
{
    int nb = 0;
    std::unique_ptr<Point3i[]> b(GetCrossCutPoints(b1, b2, nb));
    if (t1.y == 100.0 && b1.x > 0.0)
        t1 = Point2d(b1.x, 0.0);
    int nt = nb;
    std::unique_ptr<Point3i[]> t(GetCrossCutPoints(t1, t2, nt));
    BuildDeveloped(b.get(), nb, t.get(), nt);
    m_nextBot = DevEdge(0, m_bottomCount);
    m_flatCut = true;
}

int PanelLayoutGenerator::MeasureTrial(bool allowPrevTop)
{
    if (m_flatCut) {
        if (!m_prevTop.empty() && allowPrevTop)
            merge_prev_top();
        else if (!m_nextBot.empty())
            merge_next_bot();
    }
    return measure_width();
}

bool PanelLayoutGenerator::DeriveCrossCut(Point2d bottom, Point2d& top, int width, PanelEnums::EnumCutStyle_t style,
                                          double angle)
{
    if (m_sail == nullptr)
        return false;
    int nb = 0;
    bool ownsBottom = true;
    Point3i* bottomCurve = OneEndedCurve(bottom, nb, true, ownsBottom);
    if (m_zone != nullptr && m_zone->IsRoot() && bottom.x == 0.0 && bottom.y == 0.0)
        m_bottomAllPoints = true;
    else if (ownsBottom)
        m_bottomAllPoints = false;

    const bool alongLeech = m_leechCurve != nullptr && style == PanelEnums::CUT_90_TO_LEECH;
    double u = alongLeech ? top.y : top.x;
    if (alongLeech)
        top.x = GetLeftPosUserLeech(top.y);
    else
        top.y = GetRightPos(top.x, style, angle);
    bool atTop = false;
    const auto trial = [&](Point2d cut) {
        int nt = nb;
        bool owned = true;
        std::unique_ptr<Point3i[]> topCurve(OneEndedCurve(cut, nt, false, owned));
        BuildDeveloped(bottomCurve, nb, topCurve.get(), nt);
        const double w = MeasureTrial(true);
        return (bottom.x > cut.x ? -w : w) - width;
    };
    const auto step = [&](double uNew, Point2d& cut, double& de) {
        if (alongLeech)
            MoveOneEndedLeech(uNew, cut, atTop, de, true);
        else
            MoveOneEnded(uNew, cut, atTop, de, style, angle);
        return uNew;
    };
    const auto accept = [this] { m_prevTop = DevEdge(m_bottomCount, m_topCount); };
    double error = 0.0;
    const bool moved = OneEndedSearch(u, top, trial, step, accept, error);
    if (ownsBottom)
        delete[] bottomCurve;
    return moved;
}

double PanelLayoutGenerator::SailLeechPos(double luffPos, Point2d cut, CSailCuttingPattern::layout_style style,
                                          double angle)
{
    const double x = luffPos / 100.0;
    switch (style) {
    case CSailCuttingPattern::orthogonalToLeech:
        return m_sail->GetLeechPosOrthog(x);
    case CSailCuttingPattern::parallelToFoot:
        return m_sail->GetLeechPosFootParalell(x);
    case CSailCuttingPattern::horizontal:
        return luffPos;
    case CSailCuttingPattern::angleToLeech:
        return m_sail->GetLeechPosAngle(x, angle);
    default:
        return cut.y;
    }
}

bool PanelLayoutGenerator::DeriveCrossCut(Point2d bottom, Point2d& top, int width,
                                          CSailCuttingPattern::layout_style style, double angle)
{
    if (m_sail == nullptr)
        return false;
    int nb = 0;
    const std::unique_ptr<Point3i[]> bottomCurve(SailCurve(bottom, nb, true));
    double u = top.x;
    top.y = SailLeechPos(u, top, style, angle);
    const auto trial = [&](Point2d cut) {
        int nt = nb;
        const std::unique_ptr<Point3i[]> topCurve(SailCurve(cut, nt, false));
        BuildDeveloped(bottomCurve.get(), nb, topCurve.get(), nt);
        if (m_flatCut && !m_prevTop.empty())
            merge_prev_top();
        return static_cast<double>(measure_width() - width);
    };
    const auto step = [&](double uNew, Point2d& cut, double& de) {
        if (uNew > 100.0) {
            uNew = 100.0;
            de = 0.0;
        }
        cut = Point2d(uNew, SailLeechPos(uNew, cut, style, angle));
        return uNew;
    };
    const auto accept = [this] { m_prevTop = DevEdge(m_bottomCount, m_topCount); };
    double error = 0.0;
    return OneEndedSearch(u, top, trial, step, accept, error);
}

template <class Trial, class Step, class Accept>
bool PanelLayoutGenerator::OneEndedSearch(double u, Point2d& cut, Trial trial, Step step, Accept accept,
                                          double& error)
{
    double ePrev = 5.0, uPrev = u - 1.0, de = 1.0, du = 1.0, e = 0.0;
    // A search that never settles ends on the best cut it tried.
    SecantSearch<Point2d> closest(SecantSearch<Point2d>::Ties::first, kNoTrialError);
    bool accepted = false;
    int trials = 0;
    do {
        e = trial(cut);
        de = std::fabs(ePrev - e);
        du = std::fabs(u - uPrev);
        if (Settled(e, de, du)) {
            accept();
            accepted = true;
            break;
        }
        // The cut kept with an error is the one that was measured, not where the step
        // goes from it.
        closest.Keep(cut, e);
        const double uNew = u - e * (uPrev - u) / (ePrev - e);
        uPrev = u;
        u = step(uNew, cut, de);
        ePrev = e;
        ++trials;
    } while (de != 0.0 && trials < kLayoutMaxTrials);
    // Out of trials the width was not found: the search answers failure, left on the
    // closest cut it measured, and the caller keeps the layout it had.
    if (!accepted && trials >= kLayoutMaxTrials) {
        cut = closest.Best();
        error = closest.BestError();
        return false;
    }
    error = e;
    return de > 0.0 && du > 0.0;
}

namespace {

// A one-ended step to u along the moving edge: past the top the cut is held there (a
// second step past it ends the search, de = 0), at the top it is marked so; false
// when the cut is held and the other end needs no finding. The mark is lifted when
// below (the luff end's position before the step) lies under the top.
bool StepAlongEdge(double u, double below, Point2d& cut, bool& atTop, double& de)
{
    if (below < 100.0)
        atTop = false;
    if (u > 100.0) {
        cut = Point2d(100.0, 100.0);
        if (atTop)
            de = 0.0;
        atTop = true;
        return false;
    }
    if (u == 100.0)
        atTop = true;
    return true;
}

// The other end beyond its edge stays at its top and ends the search.
void HoldOtherEnd(double& other, double& de)
{
    if (other > 100.0) {
        other = 100.0;
        de = 0.0;
    }
}

} // namespace

void PanelLayoutGenerator::MoveOneEnded(double u, Point2d& cut, bool& atTop, double& de,
                                        PanelEnums::EnumCutStyle_t style, double angle, bool level)
{
    if (!StepAlongEdge(u, u, cut, atTop, de))
        return;
    cut = Point2d(u, level ? u : GetRightPos(u, style, angle));
    HoldOtherEnd(cut.y, de);
}

void PanelLayoutGenerator::MoveOneEndedLeech(double u, Point2d& cut, bool& atTop, double& de, bool extrapolate)
{
    if (!StepAlongEdge(u, cut.x, cut, atTop, de))
        return;
    cut = Point2d(extrapolate ? GetLeftPosUserLeech(u) : GetLeftPos(u, PanelEnums::CUT_90_TO_LEECH, 0.0), u);
    HoldOtherEnd(cut.x, de);
}

void PanelLayoutGenerator::SetLeechCurve(BezierCurveD* curve)
{
    if (m_sail == nullptr || curve == nullptr)
        return;
    const Point3i h = m_sail->GetHeadAftSurface(), c = m_sail->GetClewSurface();
    const double l = std::sqrt(double(h.x - c.x) * (h.x - c.x) + double(h.y - c.y) * (h.y - c.y) +
                               double(h.z - c.z) * (h.z - c.z));
    const double a = AtanOr0(double(h.x) - c.x, double(h.z) - c.z);
    m_leechCurve = std::make_unique<BezierCurveD>();
    for (int i = 0; i < 4; ++i) {
        const Point3d p = curve->GetControlPoint(i).rotateY(a);
        m_leechCurve->SetControlPoint(i, Point3d(modelunits::roundHalfUp(c.x + p.x * l),
                                                 modelunits::roundHalfUp(c.y + p.y * l),
                                                 modelunits::roundHalfUp(c.z + p.z * l)));
    }
}

bool PanelLayoutGenerator::UserLeechCut(double leechPos, Point3i& p, Point3i& q, Point3d& tangent)
{
    if (m_leechCurve == nullptr || m_sail == nullptr || m_zoneRight.empty() || m_zoneLeft.size() < 2)
        return false;
    p = LayoutAt(m_zoneRight, leechPos / 100.0 * m_zoneRightLength);
    const Point3i ha = m_sail->GetHeadAftSurface(), c = m_sail->GetClewSurface();
    const double k = std::fabs(AtanOr0(double(ha.x) - c.x, double(ha.z) - c.z));
    Point3d out;
    double t = 0.0;
    if (!m_leechCurve->PlaneIntersectPoint(Point3d(p), Point3d(-std::sin(k), 0.0, std::cos(k)), out, t))
        return false;
    const Point3d raw = m_leechCurve->TangentAt(t);
    tangent = Point3d(modelunits::roundHalfUp(raw.x), modelunits::roundHalfUp(raw.y), modelunits::roundHalfUp(raw.z));
    q = p + Point3i(static_cast<int>(-tangent.z), static_cast<int>(tangent.y), static_cast<int>(tangent.x));
    return true;
}

double PanelLayoutGenerator::GetLeftPos(double leechPos, PanelEnums::EnumCutStyle_t, double)
{
    Point3i p, q;
    Point3d tangent;
    double s = 0.0;
    if (!UserLeechCut(leechPos, p, q, tangent) || m_zoneLeftLength <= 0.0)
        return 0.0;
    if (!ArcToPlane(m_zoneLeft, Point3d(p), VerticalNormal(p, q), s))
        s = m_zoneLeftLength;
    return s / m_zoneLeftLength * 100.0;
}

double PanelLayoutGenerator::GetLeftPosUserLeech(double leechPos)
{
    Point3i p, q;
    Point3d tangent;
    if (!UserLeechCut(leechPos, p, q, tangent) || m_zoneLeftLength <= 0.0)
        return 0.0;
    const Point3d a(m_zoneLeft.front()), b(m_zoneLeft.back()), pp(p);
    const double den = (b.x - a.x) * tangent.x + (b.y - a.y) * tangent.y + (b.z - a.z) * tangent.z;
    // A luff chord parallel to the cut's plane gives no height: the cut is taken to
    // meet the luff above its start.
    if (std::fabs(den) > 1e-8) {
        const double f = ((pp.x - a.x) * tangent.x + (pp.y - a.y) * tangent.y + (pp.z - a.z) * tangent.z) / den;
        const double z = a.z + f * (b.z - a.z);
        if (z < a.z)
            return b.z == a.z ? 0.0 : (z - a.z) / (b.z - a.z) * 100.0;
    }
    double s = 0.0;
    if (!ArcToPlane(m_zoneLeft, pp, VerticalNormal(p, q), s))
        s = m_zoneLeftLength;
    return s / m_zoneLeftLength * 100.0;
}

double PanelLayoutGenerator::GetRightPosUserLeech(double luffPos)
{
    const auto f = [this, luffPos](double q) { return GetLeftPosUserLeech(q) - luffPos; };
    double qPrev = GetRightPos(luffPos, PanelEnums::CUT_90_TO_LEECH, 90.0), q = qPrev + 1.0;
    double fPrev = f(qPrev), fq = f(q);
    for (int steps = 0; std::fabs(fq) > 0.005 && steps < 10 && fq != fPrev; ++steps) {
        const double next = q - fq * (q - qPrev) / (fq - fPrev);
        qPrev = q;
        fPrev = fq;
        q = next;
        fq = f(q);
    }
    return q;
}

template <class Trial, class AtEnd>
bool PanelLayoutGenerator::TwoEndedSearch(double u, int width, Trial trial, AtEnd atEnd)
{
    double ePrev = 5.0, uPrev = u - 1.0, de = 1.0, du = 1.0;
    // The closest panel measured, and the closest positions tried on either side of the
    // width: once the width lies between two of them a step is kept between them.
    SecantSearch<> search(SecantSearch<>::Ties::first, kNoTrialError);
    bool alive = true, accepted = false;
    int trials = 0;
    while (trials < kLayoutMaxTrials) {
        bool panel = false;
        const double m = trial(u, alive, panel);
        const double e = static_cast<double>(static_cast<int>(m)) - width;
        de = std::fabs(ePrev - e);
        du = std::fabs(u - uPrev);
        // A cut on the far side of the fixed one makes no panel: its leech distance only
        // steers the next step and is never kept as a panel of the width.
        if (panel && ((std::fabs(e) <= kLayoutWidthTolerance && e <= 0.0) || !alive)) {
            accepted = true;
            break;
        }
        if (panel)
            search.Keep(u, e);
        // A trial that changes nothing more ends the search on its closest panel.
        if (de == 0.0 || du == 0.0)
            break;
        search.Take(u, e < 0.0);
        const double uNew = search.Inside(u - e * (uPrev - u) / (ePrev - e));
        uPrev = u;
        u = uNew;
        ePrev = e;
        ++trials;
    }
    // The width jumps over the target only where the moving cut reaches the zone's end
    // (a panel narrower than asked just short of it, wider at it): no cut between makes
    // the panel, and the rest of the zone is the last panel.
    if (!accepted && search.Bracketed() && atEnd(search.Wider()) && !atEnd(search.Narrower()))
        alive = false;
    // A search that did not settle ends on the closest panel it measured, built again
    // so that the panel the next search builds on is that one. Out of trials it has not
    // found the width and answers failure.
    const bool capped = !accepted && trials >= kLayoutMaxTrials;
    if (!accepted && search.HasBest()) {
        bool ignored = true, panel = false;
        trial(search.Best(), ignored, panel);
        accepted = true;
    }
    if (accepted)
        m_prevTop = DevEdge(m_bottomCount, m_topCount);
    return alive && !capped;
}

bool PanelLayoutGenerator::DeriveCrossCut(Point2d bottomLeft, Point2d bottomRight, Point2d& topLeft,
                                          Point2d& topRight, int width, PanelEnums::EnumCutStyle_t style,
                                          double angle)
{
    if (m_sail == nullptr || m_zone == nullptr)
        return false;
    int nb = 0;
    std::unique_ptr<Point3i[]> bottom(GetCrossCutPoints(bottomLeft, bottomRight, nb));
    m_bottomAllPoints = bottomLeft.y == 0.0 && bottomRight.y == 0.0 && m_zone->IsRoot();
    const double leech = m_sail->GetLeechLength();
    const auto trial = [&](double u, bool& alive, bool& panel) {
        topRight.y = u;
        if (u <= bottomRight.y)
            return -((bottomRight.y - u) / 100.0 * leech);
        panel = true;
        double over = 0.0;
        if (u > 100.0) {
            over = u - 100.0;
            topRight.y = 100.0;
        }
        topLeft = GetTopLeftPos(topRight.y, style, angle);
        int nt = nb;
        std::unique_ptr<Point3i[]> top(GetCrossCutPoints(topLeft, topRight, nt));
        BuildDeveloped(bottom.get(), nb, top.get(), nt);
        const int w = MeasureTrial(true);
        if (u >= 100.0 && w < width)
            alive = false;
        return over / 100.0 * leech + w;
    };
    return TwoEndedSearch(topRight.y, width, trial, [](double u) { return u >= 100.0; });
}

bool PanelLayoutGenerator::DeriveCrossCutTopDown(Point2d upperLeft, Point2d upperRight, Point2d& lowerLeft,
                                                 Point2d& lowerRight, int width, PanelEnums::EnumCutStyle_t style,
                                                 double angle)
{
    if (m_sail == nullptr || m_zone == nullptr)
        return false;
    int nu = 0;
    std::unique_ptr<Point3i[]> upper(GetCrossCutPoints(upperLeft, upperRight, nu));
    if (upperLeft.y == 100.0 && upperRight.y == 100.0)
        m_topAllPoints = true;
    const double leech = m_sail->GetLeechLength();
    const auto trial = [&](double u, bool& alive, bool& panel) {
        // A lower cut at or above the upper one counts its width negative, as the upward
        // search counts a cut below its bottom one: the error keeps falling as the cut
        // rises, so the step turns back down and the trial is never taken for a panel.
        if (u >= upperRight.y)
            return -((u - upperRight.y) / 100.0 * leech);
        panel = true;
        double over = 0.0;
        if (u < 0.0) {
            lowerRight.y = 0.0;
            over = -u;
            lowerLeft = Point2d(0.0, 0.0);
        } else {
            lowerRight.y = u;
            lowerLeft = GetTopLeftPos(u, style, angle);
        }
        int nl = nu;
        std::unique_ptr<Point3i[]> lower(GetCrossCutPoints(lowerLeft, lowerRight, nl));
        BuildDeveloped(lower.get(), nl, upper.get(), nu);
        const int w = MeasureTrial(true);
        if (u >= 100.0 && w < width)
            alive = false;
        return over / 100.0 * leech + w;
    };
    return TwoEndedSearch(lowerRight.y, width, trial, [](double u) { return u <= 0.0; });
}

bool PanelLayoutGenerator::DeriveCrossCutReverse(Point2d& lower, Point2d upper, int width,
                                                 PanelEnums::EnumCutStyle_t style, double angle, bool fixLower,
                                                 double& error)
{
    if (m_sail == nullptr)
        return false;
    if (m_sail->GetSailType() == CBasicSail::Spinnaker)
        return DeriveCrossCutReverseSymSpin(lower, upper, width, style, angle, fixLower, error);
    if (m_sail->GetSailType() == CBasicSail::Asym)
        m_sail->GetSurface(0).SetHybridCross(true);
    return ReverseSearch(lower, upper, width, style, angle, fixLower, error, false);
}

bool PanelLayoutGenerator::DeriveCrossCutReverseSymSpin(Point2d& lower, Point2d upper, int width,
                                                        PanelEnums::EnumCutStyle_t style, double angle,
                                                        bool fixLower, double& error)
{
    if (m_sail == nullptr)
        return false;
    HybridCrossForSpinnakers();
    m_spinHalf = true;
    return ReverseSearch(lower, upper, width, style, angle, fixLower, error, true);
}

bool PanelLayoutGenerator::ReverseSearch(Point2d& lower, Point2d upper, int width, PanelEnums::EnumCutStyle_t style,
                                         double angle, bool fixLower, double& error, bool symSpin)
{
    int nu = 0;
    std::unique_ptr<Point3i[]> ownedUpper;
    Point3i* upperCurve = nullptr;
    if (upper.x == 100.0 && upper.y == 100.0) {
        if (m_zone == nullptr || m_zone->IsRoot()) {
            ownedUpper.reset(m_sail->GetHeadPoints(nu));
            upperCurve = ownedUpper.get();
            m_bottomAllPoints = true;
        } else {
            upperCurve = ZoneTop(nu);
        }
        m_topAllPoints = true;
    } else {
        bool owned = true;
        ownedUpper.reset(OneEndedCurve(upper, nu, false, owned));
        upperCurve = ownedUpper.get();
        m_bottomAllPoints = m_topAllPoints = false;
    }
    m_bottomAllPoints = fixLower;

    const bool alongLeech = !symSpin && m_leechCurve != nullptr && style == PanelEnums::CUT_90_TO_LEECH;
    double u = alongLeech ? lower.y : lower.x;
    bool atTop = false;
    const auto trial = [&](Point2d cut) {
        int nl = nu;
        bool owned = true;
        std::unique_ptr<Point3i[]> lowerCurve(OneEndedCurve(cut, nl, false, owned));
        if (symSpin)
            BuildSpinHalf(lowerCurve.get(), nl, upperCurve, nu, m_sail->GetSurface(0));
        else
            BuildDeveloped(lowerCurve.get(), nl, upperCurve, nu);
        return static_cast<double>(MeasureTrial(!fixLower) - width);
    };
    // Below the foot the cut is held there, as the upward searches hold it at the head: a
    // second step below ends the search rather than wander off the sail.
    bool atFoot = false;
    const auto step = [&](double uNew, Point2d& cut, double& de) {
        if (uNew < 0.0) {
            cut = Point2d(0.0, 0.0);
            if (atFoot)
                de = 0.0;
            atFoot = true;
            return uNew;
        }
        atFoot = false;
        if (alongLeech)
            MoveOneEndedLeech(uNew, cut, atTop, de, false);
        else
            MoveOneEnded(uNew, cut, atTop, de, style, angle, symSpin);
        return uNew;
    };
    const auto accept = [this] { m_nextBot = DevEdge(0, m_bottomCount); };
    const bool found = OneEndedSearch(u, lower, trial, step, accept, error);
    // A width the panel below cannot take (narrower than its allowances) can settle on a
    // cut at or above the upper one, or off the sail's edges: that is no panel below it.
    const double at = alongLeech ? lower.y : lower.x, above = alongLeech ? upper.y : upper.x;
    const bool onSail = lower.x >= 0.0 && lower.x <= 100.0 && lower.y >= 0.0 && lower.y <= 100.0;
    // A search that stalls, or runs out of trials, on a cut within the tolerance of the
    // width has found it.
    const bool fits = std::fabs(error) <= kLayoutWidthTolerance;
    return (found || fits) && onSail && at < above;
}

double PanelLayoutGenerator::GetRightPos(double luffPos, PanelEnums::EnumCutStyle_t style, double angle)
{
    if (m_sail == nullptr)
        return luffPos;
    CBasicSail& sail = *m_sail;
    if (m_zone == nullptr || (m_zone->IsRoot() && style != PanelEnums::CUT_ALIGNED_TO_BATTENS)) {
        const double x = luffPos / 100.0;
        double r = luffPos;
        Point3i inner, outer;
        switch (style) {
        case PanelEnums::CUT_90_TO_LEECH:
            r = sail.GetLeechPosOrthog(x);
            break;
        case PanelEnums::CUT_PARALLEL_TO_FOOT:
            r = sail.ToLuffPos(x) * 100.0;
            break;
        case PanelEnums::CUT_ANGLE_TO_LEECH:
            r = sail.GetLeechPosAngle(x, angle);
            break;
        case PanelEnums::CUT_ALIGNED_TO_BATTENS:
            if (FirstBatten(sail, inner, outer))
                r = sail.GetLeechPosAngle(
                    x, AtanOr0(double(outer.x) - inner.x, double(outer.z) - inner.z) * 180.0 / modelunits::kPi);
            break;
        case PanelEnums::CUT_PARALLEL_TO_HEAD:
            r = sail.GetLeechPosHeadParallel(x);
            break;
        default:
            break;
        }
        return sail.ToLeechPos(r / 100.0) * 100.0;
    }
    if (m_zoneLeft.empty() || m_zoneRight.size() < 2 || m_zoneRightLength <= 0.0)
        return luffPos;
    const Point3i l = LayoutAt(m_zoneLeft, luffPos / 100.0 * m_zoneLeftLength);
    double b = 0.0;
    bool direction = true;
    switch (style) {
    case PanelEnums::CUT_90_TO_LEECH: {
        const Point3i h = sail.GetHead(false, MAST_MAX_BEND), c = sail.GetClewSurface();
        const double k = std::fabs(AtanOr0(double(h.x) - c.x, double(h.z) - c.z));
        b = h.x <= c.x ? -k : k;
        break;
    }
    case PanelEnums::CUT_PARALLEL_TO_FOOT: {
        const Point3i o = sail.GetOrigin(MAST_MAX_BEND), c = sail.GetClewSurface();
        b = -AtanOr0(double(c.z) - o.z, double(c.x) - o.x);
        break;
    }
    case PanelEnums::CUT_PARALLEL_TO_WATER:
        b = 0.0;
        break;
    case PanelEnums::CUT_ANGLE_TO_LEECH: {
        const Point3i ha = sail.GetHeadAftSurface(), c = sail.GetClewSurface();
        const double k = std::fabs(AtanOr0(double(ha.x) - c.x, double(ha.z) - c.z));
        b = modelunits::kHalfPi + angle * modelunits::kPi / 180.0 - k;
        break;
    }
    case PanelEnums::CUT_ALIGNED_TO_BATTENS: {
        Point3i inner, outer;
        direction = FirstBatten(sail, inner, outer);
        if (direction)
            b = -AtanOr0(double(outer.z) - inner.z, double(outer.x) - inner.x);
        break;
    }
    case PanelEnums::CUT_PARALLEL_TO_HEAD: {
        const Point3i h = sail.GetHead(true, MAST_MAX_BEND), ha = sail.GetHeadAft();
        b = -(ha - h).get_angleXZ();
        break;
    }
    default:
        direction = false;
        break;
    }
    // A style without a direction keeps the luff position, as on the whole sail.
    if (!direction)
        return luffPos;
    const Point3i m = LayoutAlong(l, b);
    double s = 0.0;
    // A plane that misses the leech side leaves the whole edge.
    if (!ArcToPlane(m_zoneRight, Point3d(l), VerticalNormal(l, m), s))
        s = m_zoneRightLength;
    return s / m_zoneRightLength * 100.0;
}

bool PanelLayoutGenerator::StyleNormal(PanelEnums::EnumCutStyle_t style, double angle, Point3d& n)
{
    CBasicSail& sail = *m_sail;
    const Point3i ha = sail.GetHeadAftSurface(), c = sail.GetClewSurface();
    switch (style) {
    case PanelEnums::CUT_90_TO_LEECH: {
        const double w = Point3i(0, 0, 1).angle_betweenXZ(ha - c);
        n = Point3d(std::sin(-w), 0.0, std::cos(-w));
        return true;
    }
    case PanelEnums::CUT_PARALLEL_TO_FOOT: {
        const Point3i o = sail.GetOrigin(MAST_MAX_BEND);
        const double g = AtanOr0(double(c.z) - o.z, double(c.x) - o.x);
        n = Point3d(std::sin(-g), 0.0, std::cos(-g));
        return true;
    }
    case PanelEnums::CUT_PARALLEL_TO_WATER:
        n = Point3d(0.0, 0.0, 1.0);
        return true;
    case PanelEnums::CUT_ANGLE_TO_LEECH: {
        const double w = Point3i(0, 0, 1).angle_betweenXZ(ha - c);
        const double b = -w - (modelunits::kHalfPi - angle * modelunits::kPi / 180.0);
        n = Point3d(std::sin(b), 0.0, std::cos(b));
        return true;
    }
    case PanelEnums::CUT_PARALLEL_TO_HEAD: {
        const Point3i h = sail.GetHead(true, MAST_MAX_BEND);
        const double g = AtanOr0(double(ha.z) - h.z, double(ha.x) - h.x);
        n = Point3d(std::sin(-g), 0.0, std::cos(-g));
        return true;
    }
    default:
        return false;
    }
}

Point2d PanelLayoutGenerator::GetTopLeftPos(double leechPos, PanelEnums::EnumCutStyle_t style, double angle)
{
    Point3d n;
    if (m_sail == nullptr || m_zoneRight.empty() || !StyleNormal(style, angle, n))
        return Point2d(0.0, 0.0);
    const Point3d p(LayoutAt(m_zoneRight, leechPos / 100.0 * m_zoneRightLength));
    double s = 0.0;
    if (m_zoneTopLength > 0.0 && ArcToPlane(m_zoneTop, p, n, s))
        return Point2d(s / m_zoneTopLength * 100.0, 0.0);
    if (m_zoneLeftLength > 0.0 && ArcToPlane(m_zoneLeft, p, n, s))
        return Point2d(0.0, s / m_zoneLeftLength * 100.0);
    return Point2d(0.0, 0.0);
}

void PanelLayoutGenerator::GetLeftRightPos(Point3i a, Point3i b, double& left, double& right)
{
    if (m_sail == nullptr || m_zone == nullptr)
        return;
    CBasicSail& sail = *m_sail;
    if (m_zone->IsRoot()) {
        const Point3i ha = sail.GetHeadAftSurface();
        const Point3i c = sail.GetSplitClewEnabled() ? sail.GetSplitClewLowerCorner() : sail.GetClewSurface();
        PercentAtHeight(c, ha, b.z, right);
        PercentAtHeight(sail.GetOrigin(MAST_MAX_BEND), sail.GetHead(true, MAST_MAX_BEND), a.z, left);
        return;
    }
    const double g = LineAngle(a, b);
    const Point3i toLuff =
        a + Point3i(static_cast<int>(100000.0 * std::cos(modelunits::kPi - g)), 0,
                    static_cast<int>(-100000.0 * std::sin(modelunits::kPi - g)));
    const Point3i toLeech =
        a + Point3i(static_cast<int>(100000.0 * std::cos(g)), 0, static_cast<int>(100000.0 * std::sin(g)));
    double s = 0.0;
    if (m_zoneLeftLength > 0.0)
        left = (ArcToPlane(m_zoneLeft, Point3d(a), VerticalNormal(a, toLuff), s) ? s : m_zoneLeftLength) /
               m_zoneLeftLength * 100.0;
    if (m_zoneRightLength > 0.0)
        right = (ArcToPlane(m_zoneRight, Point3d(a), VerticalNormal(a, toLeech), s) ? s : m_zoneRightLength) /
                m_zoneRightLength * 100.0;
}

double PanelLayoutGenerator::GetBotPos(Point3i a, Point3i b)
{
    if (m_sail == nullptr || m_zone == nullptr)
        return -1.0;
    CBasicSail& sail = *m_sail;
    if (m_zone->IsRoot()) {
        const Point3i o = sail.GetOrigin(MAST_MAX_BEND);
        const Point3i c = sail.GetSplitClewEnabled() ? sail.GetSplitClewLowerCorner() : sail.GetClewSurface();
        double pct = -1.0;
        return PercentAtHeight(o, c, b.z, pct) ? pct : -1.0;
    }
    int n = 0;
    Point3i* bottom = ZoneBottom(n);
    std::vector<Point3i> edge = LayoutCopy(bottom, n);
    const double length = LayoutLength(edge);
    const double g = LineAngle(a, b);
    const Point3i m = a + Point3i(static_cast<int>(100000.0 * std::cos(modelunits::kPi - g)), 0,
                                  static_cast<int>(-100000.0 * std::sin(modelunits::kPi - g)));
    double s = 0.0;
    if (length <= 0.0 || !ArcToPlane(edge, Point3d(a), VerticalNormal(a, m), s))
        return -1.0;
    return s / length * 100.0;
}
