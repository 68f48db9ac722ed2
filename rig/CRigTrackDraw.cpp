// Sail tracks drawn: the bars in OpenGL, as mesh faces and as a scene model, and the
// straight technical lines of the rig's drawings.
#include "rig/CRigTrack.h"

#include "geometry/curves/BezierCurveD.h"
#include "geometry/curves/CEditableCurve.h"
#include "geometry/GeomUtil.h"
#include "geometry/curves/MeshWriter.h"
#include "geometry/ModelRounding.h"
#include "geometry/Point2d.h"
#include "geometry/Point3d.h"
#include "platform/GdiPlus.h"
#include "render/Model3D.h"
#include "render/Model3DBuilder.h"
#include "rig/CRigData.h"

#include <GL/gl.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

using modelunits::kPi;
using modelunits::roundHalfUp;
using modelunits::truncate;

namespace {

// The eight distinct corners of one closed bar strip; the strip runs them in order and
// repeats the first two to close.
using Strip = std::array<Point3d, 8>;

// The straight bar reaches this far to either side of the track line and this deep
// below it: in OpenGL and the scene model, and slimmer in the mesh output.
constexpr int kDrawWidth = 3000;
constexpr int kDrawDepth = 1500;
constexpr int kMeshWidth = 2000;
constexpr int kMeshDepth = 500;
// Half the side of the curved track's square section, whatever the output.
constexpr double kCurvedHalfSection = 1500.0;
// The curved centre line has this many segments.
constexpr int kCurveSegments = 20;

// Technical pen widths in model units: side and front views, and the plan view.
constexpr double kSidePen = 10000.0;
constexpr double kPlanPen = 20000.0;

// A zero vector (a vertical or zero-length track) has no direction: it stays zero, so
// the section collapses onto the centre line rather than turning into NaN corners.
Point3d UnitOrZero(const Point3d& v)
{
    const double n = v.norm();
    return n > 0.0 ? v * (1.0 / n) : Point3d(0.0, 0.0, 0.0);
}

Strip StraightStrip(const Point3i& f, const Point3i& a, int width, int depth)
{
    // Ends that meet in plan give no direction across: the bar has no width.
    const bool across = f.x != a.x || f.y != a.y;
    const Point3i w = across ? f - f.translate_orthogonalXY(a, width) : Point3i(0, 0, 0);
    const Point3i down(0, 0, depth);
    return {Point3d(f + w),        Point3d(a + w),        Point3d(f - w),        Point3d(a - w),
            Point3d(f - w - down), Point3d(a - w - down), Point3d(f + w - down), Point3d(a + w - down)};
}

// The mirror image of every strip to port, after the starboard strips.
void AddPortStrips(std::vector<Strip>& strips)
{
    const size_t starboard = strips.size();
    for (size_t i = 0; i < starboard; ++i) {
        Strip port = strips[i];
        for (Point3d& p : port)
            p.y = -p.y;
        strips.push_back(port);
    }
}

// The curved centre line from f (first) to a (last), bent by the track's depth in the
// plane turned by its angle about the track.
std::vector<Point3i> CurvedCentreLine(const Point3i& f, const Point3i& a, int curveDepth, double curveAngle,
                                      double curvePos)
{
    std::vector<Point3i> line(kCurveSegments + 1);
    for (int n = 0; n <= kCurveSegments; ++n)
        line[n] = a * static_cast<double>(n) / static_cast<double>(kCurveSegments) +
                  f * static_cast<double>(kCurveSegments - n) / static_cast<double>(kCurveSegments);

    const Point3i d = a - f;
    const double planLength = std::sqrt(static_cast<double>(d.x) * d.x + static_cast<double>(d.y) * d.y);
    // A track without plan length has every inner point at chord distance 0, where both
    // profiles are 0: the centre line stays straight.
    if (planLength <= 0.0)
        return line;
    const double depth = std::abs(curveDepth);
    const double side = curveDepth < 0 ? -1.0 : 1.0;
    const double plan = std::atan2(static_cast<double>(d.y), static_cast<double>(d.x));
    const double slope = std::atan2(static_cast<double>(d.z), static_cast<double>(d.x));
    const bool arc = curvePos == 0.0 || curvePos == 0.5;

    BezierCurveD arcProfile;
    std::array<Point2d, 5> points = {
        Point2d(0.0, 0.0), Point2d(curvePos * 0.5 * planLength, 0.75 * depth), Point2d(curvePos * planLength, depth),
        Point2d(((1.0 - curvePos) * 0.5 + curvePos) * planLength, 0.75 * depth), Point2d(planLength, 0.0)};
    CEditableCurve profile(points.data(), static_cast<int>(points.size()));
    if (arc)
        arcProfile.MakeBezierArc(Point3d(0.0, 0.0, 0.0), Point3d(0.0, 0.0, planLength), depth);

    const Point2d start(f.x, f.y);
    const Point2d end(a.x, a.y);
    for (int n = 1; n < kCurveSegments; ++n) {
        const Point2d onChord = GeomUtil::FindClosestPointOnLine(start, end, Point2d(line[n].x, line[n].y));
        const double du = onChord.x - start.x;
        const double dv = onChord.y - start.y;
        const double u = std::sqrt(du * du + dv * dv);
        const double offset = arc ? arcProfile.Evaluate(arcProfile.FindtAtZ(u)).x : profile.GetYAt(u);
        const Point3d v =
            Point3d(0.0, offset, 0.0).rotateX(curveAngle * kPi / 180.0).rotateZ(-plan).rotateY(-slope) * side;
        line[n] = arc ? line[n] - v : line[n] + v;
    }
    return line;
}

std::vector<Strip> CurvedStrips(const Point3i& f, const Point3i& a, const std::vector<Point3i>& line)
{
    const Point3i d = f - a;
    const Point3d q = UnitOrZero(Point3d(d.cross_prod(Point3i(0, 0, 1))));
    const Point3d b0 = UnitOrZero(Point3d(d.cross_prod(Point3i(q))));
    const Point3d a0 = UnitOrZero(Point3d(d.cross_prod(Point3i(b0))));
    const Point3d sa = a0 * kCurvedHalfSection;
    const Point3d sb = b0 * kCurvedHalfSection;
    std::vector<Strip> strips;
    for (size_t k = 0; k + 1 < line.size(); ++k) {
        const Point3d r(line[k]);
        const Point3d s(line[k + 1]);
        strips.push_back({r + sa + sb, s + sa + sb, r + sa - sb, s + sa - sb, r - sa - sb, s - sa - sb, r - sa + sb,
                          s - sa + sb});
    }
    return strips;
}

// Both bars of a track from f to a as strips, starboard first; width and depth size a
// straight bar. curvePos is the stored fraction: a curve is tested on it as stored.
std::vector<Strip> TrackStrips(const Point3i& f, const Point3i& a, int curveDepth, double curveAngle, double curvePos,
                               int width, int depth)
{
    std::vector<Strip> strips;
    if (curveDepth == 0 && curvePos == 0.0)
        strips.push_back(StraightStrip(f, a, width, depth));
    else
        strips = CurvedStrips(f, a, CurvedCentreLine(f, a, curveDepth, curveAngle, curvePos));
    AddPortStrips(strips);
    return strips;
}

// The strip's ten vertices: its corners, then the first two again to close it.
template <class Emit>
void ClosedStrip(const Strip& s, Emit&& emit)
{
    for (const Point3d& p : s)
        emit(p);
    emit(s[0]);
    emit(s[1]);
}

} // namespace

std::vector<std::array<Point3d, 8>> CRigTrack::barStrips(CRigData* rig, int width, int depth)
{
    Point3i f;
    Point3i a;
    GetEndPoints(rig, f, a);
    return TrackStrips(f, a, m_curveDepth, m_curveAngle, m_curvePos, width, depth);
}

void CRigTrack::DrawGL(CRigData* rig)
{
    for (const Strip& s : barStrips(rig, kDrawWidth, kDrawDepth)) {
        glBegin(GL_QUAD_STRIP);
        ClosedStrip(s, [](const Point3d& p) { glVertex3d(p.x, p.y, p.z); });
        glEnd();
    }
}

void CRigTrack::GetGeometry3D(CRigData* rig, Model3D& model)
{
    Model3DBuilder builder;
    for (const Strip& s : barStrips(rig, kDrawWidth, kDrawDepth)) {
        builder.Begin(Model3DBuilder::QuadStrip);
        ClosedStrip(s, [&](const Point3d& p) { builder.Vertex3(Point3f(p)); });
        builder.End(model, true, false);
    }
}

void CRigTrack::DrawMesh(MeshWriter& w, CRigData* rig)
{
    for (const Strip& s : barStrips(rig, kMeshWidth, kMeshDepth)) {
        std::array<Point3d, 8> c;
        for (size_t i = 0; i < c.size(); ++i)
            c[i] = Point3d(truncate(s[i].x), truncate(s[i].y), truncate(s[i].z));
        // Top, side, bottom and side of the bar.
        for (size_t j = 0; j < c.size(); j += 2)
            w.WriteFace(c[j], c[j + 1], c[(j + 2) % 8], c[(j + 3) % 8]);
    }
}

void CRigTrack::Draw(CRigData* rig, Gdiplus::Graphics& g, Point2i origin, double scale, int planeAxis)
{
    if (planeAxis < 0 || planeAxis > 2)
        return;
    Point3i f;
    Point3i a;
    GetEndPoints(rig, f, a);
    const int width = static_cast<int>(scale * (planeAxis == 1 ? kPlanPen : kSidePen) + 1.0);
    const Gdiplus::Pen pen(Gdiplus::Color(0xff000000), static_cast<Gdiplus::REAL>(width));
    auto line = [&](double u0, double v0, double u1, double v1) {
        g.DrawLine(&pen, origin.x + roundHalfUp(u0 * scale), origin.y - roundHalfUp(v0 * scale),
                   origin.x + roundHalfUp(u1 * scale), origin.y - roundHalfUp(v1 * scale));
    };
    switch (planeAxis) {
    case 0:
        line(f.x, f.z, a.x, a.z);
        break;
    case 1:
        line(f.y, f.x, a.y, a.x);
        break;
    default:
        line(f.y, f.z, a.y, a.z);
        line(-f.y, f.z, -a.y, a.z);
        break;
    }
}
