// The knockback across the tack corner and the cut-out notch near the clew, found on
// the sail's surface and drawn as lines over it.
#include "sail/CBasicSail.h"

#include "geometry/GeomUtil.h"
#include "geometry/NewArray.h"
#include "geometry/curves/SailSurface.h"
#include "platform/GdiPlus.h"
#include "render/LineList3D.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <GL/gl.h>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {
// A last knockback line whose final segment turns off the one before by more than this
// (radians) loses its final point in the line list.
constexpr double kStubTurn = 0.1;
// The step along the luff or the foot that gives the edge's direction (5 mm).
constexpr int kDirectionStep = 500;

// A zero vector yields Point3d() instead of a division by zero, as when both sampled edge points
// coincide.
Point3d Unit(const Point3d& v)
{
    const double n = v.norm();
    return n > 0.0 ? v * (1.0 / n) : Point3d();
}

// p moved by a double vector, each component rounded half up.
Point3i Moved(const Point3i& p, const Point3d& v)
{
    // Adding 0.5 before floor rounds halves upwards for negative values too: 2.5 gives 3 and -2.5
    // gives -2.
    return Point3i(static_cast<int>(std::floor(p.x + v.x + 0.5)), static_cast<int>(std::floor(p.y + v.y + 0.5)),
                   static_cast<int>(std::floor(p.z + v.z + 0.5)));
}

std::vector<Point3i> Geodesic(SailSurface& surface, const Point3i& a, const Point3i& b, int count)
{
    int n = count;
    return newarray::Take(surface.ComputeGeodesic(a, b, n, 1.0), n);
}
} // namespace

// Lays a chain of corners from the luff to the foot and joins each neighbouring pair by a
// geodesic. The argument must point to two entries: K1 holds the height up the foot end, the depth
// in from the luff and the upper luff height; K2 holds the depth and height of a second luff
// corner and the distance along the foot.
std::vector<std::vector<Point3i>> CBasicSail::KnockbackLines(Point3i* knockback)
{
    std::vector<std::vector<Point3i>> lines;
    if (knockback == nullptr)
        return lines;
    const Point3i K1 = knockback[0], K2 = knockback[1];
    // Without both the luff height and the foot distance the chain has no two ends, so there is no
    // knockback.
    if (K1.z == 0 || K2.z == 0)
        return lines;
    SailSurface& surface = GetSurface(0.0);
    int n = 0;
    std::vector<Point3i> foot = newarray::Take(GetFootPoints(n), n);
    if (foot.empty())
        return lines;
    const int count = static_cast<int>(foot.size());
    auto F = [&](double s) { return GeomUtil::PointOnPolyLine(foot.data(), count, s); };
    // Takes its point by value because GetOffset writes the result into its argument.
    auto onSurface = [&](Point3i p) {
        surface.GetOffset(p);
        return p;
    };
    std::vector<Point3i> corners;
    const Point3i V0 = GetLuffAtZ(K1.z, false);
    corners.push_back(V0);
    if (K1.y > 0) {
        // The luff direction turned by -90 degrees about y points into the sail.
        const Point3d d = Unit(Point3d(GetLuffAtZ(K1.z - kDirectionStep, false)) - Point3d(V0));
        // For a luff running straight down, d is (0, 0, -1) and the turned vector is (1, 0, 0), so
        // a K1.y of 30000 moves the corner 30000 aft.
        corners.push_back(onSurface(Moved(V0, Point3d(-d.z, d.y, d.x) * K1.y)));
    }
    if (K2.x > 0 && K2.y > 0) {
        const Point3i A = GetLuffAtZ(K2.y, false);
        const Point3d d = Unit(Point3d(GetLuffAtZ(K2.y - kDirectionStep, false)) - Point3d(A));
        corners.push_back(onSurface(Moved(A, Point3d(-d.z, d.y, d.x) * K2.x)));
    }
    const Point3i footEnd = F(K2.z);
    if (K1.x != 0) {
        // The foot direction turned by +90 degrees about y points up into the sail.
        const Point3d d = Unit(Point3d(F(K2.z - kDirectionStep)) - Point3d(footEnd));
        // With the foot running forward, d is (-1, 0, 0) and turns to (0, 0, 1), straight up.
        corners.push_back(onSurface(Moved(footEnd, Point3d(d.z, d.y, -d.x) * K1.x)));
    }
    // Corners must be added in path order, since the loop joins neighbours. The two ends are
    // always present, so there are one to four lines.
    corners.push_back(footEnd);
    for (size_t i = 0; i + 1 < corners.size(); ++i)
        lines.push_back(Geodesic(surface, corners[i], corners[i + 1], 0));
    return lines;
}

std::vector<std::vector<Point3i>> CBasicSail::CutoutLines(Point3i C)
{
    std::vector<std::vector<Point3i>> lines;
    if (C.x == 0 || C.y == 0 || C.z == 0)
        return lines;
    SailSurface& surface = GetSurface(0.0);
    int n = 0;
    std::vector<Point3i> foot = newarray::Take(GetFootPoints(n), n);
    if (foot.empty())
        return lines;
    const int count = static_cast<int>(foot.size());
    const double T = GeomUtil::SumLength(foot.data(), count);
    // Distances are measured back from the aft end: with T = 540000, C.x = 20000 and C.y = 30000,
    // A lies at 520000 and B at 490000.
    const Point3i A = GeomUtil::PointOnPolyLine(foot.data(), count, T - C.x);
    const Point3i B = GeomUtil::PointOnPolyLine(foot.data(), count, T - (C.x + C.y));
    double wx = B.x - A.x, wz = B.z - A.z;
    const double len = std::sqrt(wx * wx + wz * wz);
    // If A and B coincide in x and z, both components are already zero and the notch gets no
    // depth, without dividing by zero.
    if (len > 0.0) {
        wx = wx / len * C.z;
        wz = wz / len * C.z;
    }
    // (u, v) turned by -90 degrees in the x-z plane is (v, -u).
    const int ox = static_cast<int>(wz), oz = static_cast<int>(-wx);
    Point3i P(A.x + ox, A.y, A.z + oz), Q(B.x + ox, B.y, B.z + oz);
    surface.GetOffset(P);
    surface.GetOffset(Q);
    // The top edge, then the two sides; the side along the foot stays open.
    lines.push_back(Geodesic(surface, P, Q, 10));
    lines.push_back(Geodesic(surface, A, P, 10));
    lines.push_back(Geodesic(surface, B, Q, 10));
    return lines;
}

void CBasicSail::DrawKnockbackCutoutGL(Point3i* knockback, Point3i cutout)
{
    const bool cut = GetGlobalSettings()->GetCutKnockbackCutout();
    auto draw = [&](const std::vector<std::vector<Point3i>>& lines) {
        // Red when the cut setting is on, green when it is off; GetKnockbackCutoutGeom uses the
        // same rule.
        glColor4f(cut ? 1.0f : 0.0f, cut ? 0.0f : 1.0f, 0.0f, 1.0f);
        for (const std::vector<Point3i>& line : lines) {
            if (line.empty())
                continue;
            glBegin(GL_LINE_STRIP);
            for (const Point3i& p : line)
                glVertex3d(p.x, p.y, p.z);
            glEnd();
        }
    };
    draw(KnockbackLines(knockback));
    draw(CutoutLines(cutout));
}

void CBasicSail::GetKnockbackCutoutGeom(Point3i* knockback, Point3i cutout, LineList3D& lines)
{
    const bool cut = GetGlobalSettings()->GetCutKnockbackCutout();
    const colourRef colour(cut ? 255 : 0, cut ? 0 : 255, 0, 255);
    std::vector<std::vector<Point3i>> knock = KnockbackLines(knockback);
    if (!knock.empty()) {
        std::vector<Point3i>& last = knock.back();
        const size_t n = last.size();
        // Two segments are needed to measure a turn, and the limit leaves at least three points
        // after one is dropped.
        if (n > 3) {
            const Point3d a = Point3d(last[n - 2]) - Point3d(last[n - 3]);
            const Point3d b = Point3d(last[n - 1]) - Point3d(last[n - 2]);
            const double la = a.norm(), lb = b.norm();
            // A segment of zero length counts as no turn, so nothing is dropped.
            const double cosine = la > 0.0 && lb > 0.0 ? a.dot(b) / (la * lb) : 1.0;
            // Rounding can push the cosine just past 1, where acos would return NaN; the clamp
            // prevents that.
            if (std::acos(std::clamp(cosine, -1.0, 1.0)) > kStubTurn)
                last.pop_back();
        }
    }
    auto add = [&](const std::vector<std::vector<Point3i>>& group) {
        lines.Color(colour);
        for (const std::vector<Point3i>& line : group)
            if (!line.empty())
                lines.InsertStrip(line.data(), static_cast<int>(line.size()));
    };
    add(knock);
    add(CutoutLines(cutout));
}

void CBasicSail::DrawKnockbackCutout(Gdiplus::Graphics& g, Point2i origin, double scale, bool mirror,
                                     Point3i* knockback, Point3i cutout)
{
    const Gdiplus::Pen pen(Gdiplus::Color(255, 0, 0, 0), 1.0f);
    // Mirroring flips x only: at scale 0.001 and origin.x 400, a p.x of 250000 lands at 650, or at
    // 150 mirrored. Below, z is negated because screen y grows downwards.
    const double sx = mirror ? -scale : scale;
    auto screen = [&](const Point3i& p) {
        return Gdiplus::Point(origin.x + static_cast<int>(std::floor(p.x * sx + 0.5)),
                              origin.y + static_cast<int>(std::floor(-p.z * scale + 0.5)));
    };
    for (const auto& group : {KnockbackLines(knockback), CutoutLines(cutout)})
        for (const std::vector<Point3i>& line : group)
            for (size_t i = 1; i < line.size(); ++i)
                g.DrawLine(&pen, screen(line[i - 1]), screen(line[i]));
}
