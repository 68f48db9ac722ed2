// The cross panel laid flat: each triangle of the strip keeps the lengths its sides have
// over the sail surface, and the left and right edges are laid from the developed
// corners.
#include "cutting/panels/CrossPanel2d.h"

#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/Point3d.h"
#include "geometry/curves/SailSurface.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Points sampled along each path whose length over the surface development measures.
constexpr int kDistanceSteps = 6;
// Thresholds under which a developed chord counts as vertical, left and right edge.
constexpr double kLeftVertical = 1e-6;
constexpr double kRightVertical = 1e-10;
// A gaff edge point closer to the band's centre than this (0.05 mm) has no angle.
constexpr double kGaffCentreNear = 5.0;
// A gaff edge overshooting the top corner by more (0.5 mm) is cut at its height.
constexpr double kGaffOvershoot = 50.0;

Point2d Unit(const Point2d& v)
{
    const double len = v.norm();
    return len == 0.0 ? v : v * (1.0 / len);
}

// The cosine rule: the cosine of the angle between sides a and b opposite c.
double Cosine(double a, double b, double c)
{
    return (a * a + b * b - c * c) / (2.0 * a * b);
}

// The cosine rule's angle at the vertex between sides a and b opposite c. A side of no
// length, or a cosine above 1 from lengths that break the triangle inequality, gives 0.
double AngleAt(double a, double b, double c)
{
    if (a == 0.0 || b == 0.0)
        return 0.0;
    const double cosine = Cosine(a, b, c);
    if (cosine > 1.0)
        return 0.0;
    return std::acos(std::max(-1.0, cosine));
}

// The angle of a strip triangle at vertex v between its sides to x (surface length a)
// and y (surface length b), opposite the side x-y (surface length c). Lengths measured
// over the surface along paths of very different spans can break the triangle
// inequality on a sliver; the clipped cosine would lay the triangle flat, a developed
// corner on its neighbour's side and everything laid after it turned by the lost angle.
// Such a triangle takes its angle from its straight sides instead.
double StripAngle(double a, double b, double c, const Point3i& v, const Point3i& x, const Point3i& y)
{
    if (a == 0.0 || b == 0.0)
        return 0.0;
    const double cosine = Cosine(a, b, c);
    if (cosine >= -1.0 && cosine <= 1.0)
        return std::acos(cosine);
    const double sa = (Point3d(x) - Point3d(v)).norm();
    const double sb = (Point3d(y) - Point3d(v)).norm();
    if (sa == 0.0 || sb == 0.0)
        return AngleAt(a, b, c);
    return std::acos(std::clamp(Cosine(sa, sb, (Point3d(y) - Point3d(x)).norm()), -1.0, 1.0));
}

bool OppositeSigns(double a, double b)
{
    return (a > 0.0 && b < 0.0) || (a < 0.0 && b > 0.0);
}

// The slope angle of a developed chord, a vertical chord (or one tilted back by less
// than the threshold) at a right angle.
double ChordAngle(const Point2d& v, double vertical)
{
    if (v.x == 0.0 || (std::fabs(v.x) < vertical && v.x < 0.0))
        return modelunits::kHalfPi;
    return std::atan(v.y / v.x);
}

} // namespace

double CrossPanel2d::SurfaceDistance(SailSurface& surface, const Point3i& a, const Point3i& b)
{
    int steps = kDistanceSteps;
    return surface.ComputeSurfaceDistance(a, b, steps);
}

bool CrossPanel2d::StartEdge(Point2d*& edge2d, const Point3i* edge3d, int count, int first)
{
    if (edge3d == nullptr || count <= 0 || tris3d == nullptr || numTris <= 0)
        return false;
    delete[] edge2d;
    edge2d = new Point2d[static_cast<size_t>(count)];
    edge2d[0] = points2d[first];
    return true;
}

void CrossPanel2d::DevelopPanel(bool, SailSurface& surface, bool spin, bool gaff)
{
    spinDevelopment = spin;
    develop_triangles(surface, false);
    spinDevelopment = false;
    if (spin)
        develop_left_spin(surface);
    else if (gaff)
        develop_left(surface);
    else
        develop_left();
    develop_right();
}

void CrossPanel2d::develop_triangles(SailSurface& surface, bool)
{
    if (tris3d == nullptr || numTris <= 0 || points2d == nullptr)
        return;
    DropMirrorCaches();
    const Point3i* P = points3d;
    Point2d* Q = points2d;
    // E: the side the next even triangle shares; F: the side the next odd one shares.
    double E = 0.0;
    double F = 0.0;
    for (int b = 0; b < numTris; ++b) {
        const int i0 = tris3d[b].x;
        const int i1 = tris3d[b].y;
        const int i2 = tris3d[b].z;
        if (b == 0) {
            Q[i0] = Point2d(0.0, 0.0);
            const double d01 = SurfaceDistance(surface, P[i0], P[i1]);
            Q[i1] = Point2d(d01, 0.0);
            const double d12 = SurfaceDistance(surface, P[i1], P[i2]);
            const double d20 = SurfaceDistance(surface, P[i2], P[i0]);
            F = d12;
            E = d20;
            const double t = StripAngle(d20, d01, d12, P[i0], P[i2], P[i1]);
            Q[i2] = Q[i0] + Unit((Q[i1] - Q[i0]).rotate(t)) * d20;
        } else if (b % 2 == 0) {
            // Turns clockwise about the bottom vertex from the shared side to the top.
            const double m = SurfaceDistance(surface, P[i0], P[i1]);
            const double q = SurfaceDistance(surface, P[i1], P[i2]);
            const double t = StripAngle(E, m, q, P[i0], P[i2], P[i1]);
            Q[i1] = Q[i0] + Unit((Q[i2] - Q[i0]).rotate(modelunits::kTwoPi - t)) * m;
            F = q;
        } else {
            // Turns counter-clockwise about the top vertex.
            const double m = SurfaceDistance(surface, P[i1], P[i2]);
            const double p = SurfaceDistance(surface, P[i0], P[i1]);
            const double t = StripAngle(F, m, p, P[i2], P[i0], P[i1]);
            Q[i1] = Q[i2] + Unit((Q[i0] - Q[i2]).rotate(t)) * m;
            E = p;
        }
    }
}

void CrossPanel2d::develop_left()
{
    if (!StartEdge(left2d, left3d, numLeft, FirstTriangleBase()))
        return;
    const int b0 = tris3d[0].x;
    const int t0 = tris3d[0].z;

    const Point2d v = points2d[t0] - points2d[b0];
    const Point3i d = points3d[t0] - points3d[b0];
    // The chord turned about z out of the depth; its side-view angle on the full circle.
    const double r = d.x == 0 ? 0.0 : std::atan(static_cast<double>(d.y) / d.x);
    const Point3i dr = d.rotateZ(r);
    double F = modelunits::kHalfPi;
    if (dr.x != 0) {
        F = std::atan2(static_cast<double>(dr.z), static_cast<double>(dr.x));
        if (F < 0.0)
            F += modelunits::kTwoPi;
    }
    const double C = ChordAngle(v, kLeftVertical);
    double G = F - C;
    if (OppositeSigns(F, C))
        G += modelunits::kPi;
    for (int i = 1; i < numLeft; ++i) {
        const Point3i s = (left3d[i] - left3d[i - 1]).rotateZ(r);
        Point2d w(s.x, s.z);
        // The side-view segment carries the segment's whole length.
        if (w.norm() > 0.0)
            w = w * (s.norm() / w.norm());
        left2d[i] = left2d[i - 1] + w.rotate(-G);
    }
    left2d[numLeft - 1] = points2d[t0];
}

void CrossPanel2d::RightChord(int& bottom, int& top) const
{
    const Point3i& last = tris3d[numTris - 1];
    bottom = last.x;
    top = last.y;
    // A closing triangle holds the right chord in its last two vertices unless its
    // second vertex is the panel's last.
    if (numTris % 2 == 1 && last.y != pointCount - 1) {
        bottom = last.y;
        top = last.z;
    }
}

void CrossPanel2d::develop_right()
{
    if (tris3d == nullptr || numTris <= 0)
        return;
    int bR = 0;
    int tR = 0;
    RightChord(bR, tR);
    if (!StartEdge(right2d, right3d, numRight, bR))
        return;

    const Point2d v = points2d[tR] - points2d[bR];
    const Point3i d = points3d[tR] - points3d[bR];
    // The chord turned about x out of the depth. A chord without height or depth
    // has no turn.
    const double r = d.z == 0 && d.y == 0 ? 0.0 : std::atan(static_cast<double>(d.y) / d.z);
    const Point3i dr = d.rotateX(r);
    const double F = dr.x == 0 ? modelunits::kHalfPi : std::atan(static_cast<double>(dr.z) / dr.x);
    const double C = ChordAngle(v, kRightVertical);
    double G = F - C;
    if (OppositeSigns(F, C))
        G += modelunits::kPi;
    for (int i = 1; i < numRight; ++i) {
        const Point3i s = (right3d[i] - right3d[i - 1]).rotateX(r);
        right2d[i] = right2d[i - 1] + Point2d(s.x, s.z).rotate(-G);
    }
    right2d[numRight - 1] = points2d[tR];
}

Point2d CrossPanel2d::place_point_from_base(Point3i a, Point3i b, Point3i x, Point2d a2, Point2d b2, bool clockwise,
                                            SailSurface& surface)
{
    const double ab = SurfaceDistance(surface, a, b);
    const double bx = SurfaceDistance(surface, b, x);
    const double xa = SurfaceDistance(surface, x, a);
    double t = AngleAt(xa, ab, bx);
    if (clockwise)
        t = -t;
    return a2 + Unit(b2 - a2).rotate(t) * xa;
}

void CrossPanel2d::develop_left_spin(SailSurface& surface)
{
    if (!StartEdge(left2d, left3d, numLeft, FirstTriangleBase()))
        return;
    const Point3i& base = tris3d[0];
    for (int i = 1; i < numLeft - 1; ++i)
        left2d[i] = place_point_from_base(points3d[base.x], points3d[base.y], left3d[i], points2d[base.x],
                                          points2d[base.y], false, surface);
    left2d[numLeft - 1] = points2d[base.z];
}

void CrossPanel2d::develop_left(SailSurface& surface)
{
    // A strip without a second band has no centre to lay the edge about: its own
    // segments turned onto the developed chord serve.
    if (numTris < 3) {
        develop_left();
        return;
    }
    if (!StartEdge(left2d, left3d, numLeft, FirstTriangleBase()))
        return;
    const int b0 = tris3d[0].x;
    const int t0 = tris3d[0].z;

    // The centre of the first band is taken from triangle 2.
    const int c0 = tris3d[2].x;
    const int c2 = tris3d[2].z;
    int n = 0;
    std::unique_ptr<Point3i[]> geodesic(surface.ComputeGeodesic(points3d[c0], points3d[c2], n, 1.0));
    Point3i M = geodesic && n > 0 ? GeomUtil::PointOnPolyLinePercentage(geodesic.get(), n, 50.0)
                                  : Point3i((Point3d(points3d[c0]) + Point3d(points3d[c2])) * 0.5);
    surface.GetOffset(M);
    const Point2d N = (points2d[c0] + points2d[c2]) / 2.0;

    for (int j = 0; j + 1 < numLeft; ++j) {
        const double a = SurfaceDistance(surface, M, left3d[j]);
        const double e = SurfaceDistance(surface, M, left3d[j + 1]);
        const double k = (left3d[j + 1] - left3d[j]).norm();
        double t = 0.0;
        if (a >= kGaffCentreNear && e >= kGaffCentreNear)
            t = AngleAt(e, a, k);
        Point2d u = left2d[j] - N;
        if (u.norm() == 0.0 && j >= 2 && t == 0.0)
            u = left2d[j - 1] - left2d[j - 2];
        left2d[j + 1] = N + (Unit(u) * e).rotate(-t);
    }

    // The whole edge turned about its first point onto the developed chord.
    const Point2d chord = left2d[numLeft - 1] - left2d[0];
    const Point2d target = points2d[t0] - points2d[b0];
    const double turn = std::atan2(chord.perp_dot(target), chord.dot(target));
    for (int i = 1; i < numLeft; ++i)
        left2d[i] = left2d[i].rotate_about(turn, left2d[0]);

    if (left2d[numLeft - 1].y > points2d[t0].y + kGaffOvershoot) {
        int m = 0;
        Point2d* cut = GeomUtil::StripAboveY(left2d, numLeft, points2d[t0].y, m);
        // One count serves both forms of the edge: the sail's edge keeps as many
        // points as the cut developed one, which never holds more.
        if (cut != nullptr && m > 0 && m <= numLeft) {
            delete[] left2d;
            left2d = cut;
            numLeft = m;
        } else {
            delete[] cut;
        }
    }
    left2d[numLeft - 1] = points2d[t0];
}

void CrossPanel2d::DevelopPanelSpin(SailSurface& surface)
{
    // The flag stays set: the output is then built as the whole symmetric panel.
    spinDevelopment = true;
    develop_triangles(surface, true);
    develop_left_spin(surface);
}

void CrossPanel2d::Flatten(bool flatten)
{
    constexpr int kBottom = 0;
    constexpr int kTop = 2;
    if (!flatten || cutPoints[kTop] == nullptr || cutCount[kTop] <= 0)
        return;
    const int nt = cutCount[kTop];
    if (cutPoints[kBottom] != nullptr) {
        int k = 0;
        // A top of two points has no curvature to hand on: the bottom stays.
        Point2d* bottom = GeomUtil::FlattenEdge(cutPoints[kTop], nt, cutPoints[kBottom], cutCount[kBottom], k);
        if (bottom != nullptr) {
            GeomUtil::RemoveDuplicates(&bottom, k);
            delete[] cutPoints[kBottom];
            cutPoints[kBottom] = bottom;
            cutCount[kBottom] = k;
        }
    }
    int n = 2;
    Point2d* chord = new Point2d[2]{cutPoints[kTop][0], cutPoints[kTop][nt - 1]};
    GeomUtil::RemoveDuplicates(&chord, n);
    delete[] cutPoints[kTop];
    cutPoints[kTop] = chord;
    cutCount[kTop] = n;
}

namespace {

// The slope of a run, a vertical run at a right angle up or down and no run at 0.
double Slope(double rise, double run)
{
    if (run == 0.0)
        return rise == 0.0 ? 0.0 : std::copysign(modelunits::kHalfPi, rise);
    return std::atan(rise / run);
}

// A 3D step as (its length along its own plan direction, its rise), both truncated.
Point2d Elevation(const Point3i& d)
{
    const double r = Slope(d.y, d.x);
    return Point2d(std::trunc(d.y * std::sin(r) + d.x * std::cos(r)), d.z);
}

} // namespace

void CrossPanel2d::UpdateFoot(Point3i* foot, int count)
{
    if (foot == nullptr || count < 3 || tris3d == nullptr || numTris <= 0 || points2d == nullptr)
        return;
    const Point2d chord = Elevation(foot[count - 1] - foot[0]);
    const double e = Slope(chord.y, chord.x);
    int bottomRight = 0;
    int topRight = 0;
    RightChord(bottomRight, topRight);
    const Point2d developed = points2d[bottomRight] - points2d[tris3d[0].x];
    const double g = Slope(developed.y, developed.x);
    DropMirrorCaches();
    for (int i = 0; i + 2 < count && i + 1 < pointCount; ++i)
        points2d[i + 1] = points2d[i] + Elevation(foot[i + 1] - foot[i]).rotate(g - e);
}

void CrossPanel2d::StraightenCutLine(int edge)
{
    if (edge < 0 || edge > 3 || cutCount[edge] <= 2 || cutPoints[edge] == nullptr)
        return;
    cutPoints[edge][1] = cutPoints[edge][cutCount[edge] - 1];
    cutCount[edge] = 2;
}
