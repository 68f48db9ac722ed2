// Spreader sets drawn: shaded struts in the 3D view, 3D export through a mesh writer,
// and the struts' lines and outlines in the technical drawings.
#include "rig/CRigSpreader.h"

#include "exchange/DXFRender2D.h"
#include "geometry/curves/BezierCurve.h"
#include "geometry/GeomUtil.h"
#include "geometry/curves/MeshWriter.h"
#include "geometry/ModelRounding.h"
#include "geometry/colourRef.h"
#include "platform/GdiPlus.h"
#include "render/Model3D.h"
#include "render/Model3DBuilder.h"
#include "rig/CMastData.h"
#include "rig/CRigData.h"
#include "rig/library/MastPanelSectionInfo.h"

#include <GL/gl.h>

#include <cmath>
#include <memory>
#include <vector>

using modelunits::truncate;

namespace {
// The hexagon loops close themselves with (k + 1) % kHexagon, so side 5 joins corner 5 back to
// corner 0.
constexpr int kHexagon = 6;
// The root of an exported box strut reaches this far into the mast (20 mm).
constexpr double kRootIntoMast = 2000.0;
// In model units, like the root allowance above: where 2000 units make 20 mm, this is 50 mm.
constexpr double kLabelSize = 5000.0;
// Model3D elements: spreader and diamond struts, jumper struts.
constexpr int kStrutElement = 2;
constexpr int kJumperElement = 3;

// atan(dx / dy), the plan angle of a strut segment; a segment without length in plan
// counts as square to the mast.
double PlanAngle(int dx, int dy) { return (dx == 0 && dy == 0) ? 0.0 : std::atan(static_cast<double>(dx) / dy); }

// Fraction of the strut's 3D length at each point.
std::vector<double> Fractions(const Point3i* points, int count)
{
    // The first entry stays 0 and the last becomes 1 after the division. Segments of 300 and 100
    // units give 0, 0.75 and 1.
    std::vector<double> t(static_cast<size_t>(count), 0.0);
    double s = 0.0;
    for (int i = 1; i < count; ++i) {
        s += (points[i] - points[i - 1]).norm();
        t[static_cast<size_t>(i)] = s;
    }
    // When the points all coincide there is no length to divide by. The fractions stay 0, and the
    // callers then keep the root's section along the whole strut.
    if (s > 0.0)
        for (double& v : t)
            v /= s;
    return t;
}

// Turns v about the y axis by b: at a quarter turn the x axis goes to -z and the z axis to +x. The
// rings use it for the mast's angle, before the turn in plan.
Point3d TurnY(const Point3d& v, double b)
{
    return Point3d(v.x * std::cos(b) + v.z * std::sin(b), v.y, -v.x * std::sin(b) + v.z * std::cos(b));
}

// Turns v about the z axis by a. The y axis goes to (sin a, cos a), so with a from PlanAngle a
// section built across y ends up square to the segment in plan.
Point3d TurnZ(const Point3d& v, double a)
{
    return Point3d(v.x * std::cos(a) + v.y * std::sin(a), -v.x * std::sin(a) + v.y * std::cos(a), v.z);
}

int Pixel(double v, double scale) { return modelunits::roundHalfUp(v * scale); }

// Model v grows upward while pixel rows grow downward, hence origin.y minus the scaled value. With
// the origin at (100, 200) and a scale of 0.01, the point (5000, 3000) lands on (150, 170).
Gdiplus::Point ToPixel(double u, double v, Point2i origin, double scale)
{
    return Gdiplus::Point(origin.x + Pixel(u, scale), origin.y - Pixel(v, scale));
}

// Opaque black: the first argument is alpha. A Color is a plain value, so it can be built at
// program start, while the pens that need GDI+ running are made inside the drawing methods.
const Gdiplus::Color kSpreaderDrawBlack(255, 0, 0, 0);

// Both sides' strut points for the length of a drawing call.
struct StrutPoints {
    // The arrays come from build_pts through reference parameters and belong to this struct
    // afterwards. A copy of the struct would delete them a second time, so it stays a local whose
    // members are passed on.
    Point3i* port = nullptr;
    Point3i* starboard = nullptr;
    int nPort = 0;
    int nStarboard = 0;
    ~StrutPoints()
    {
        delete[] port;
        delete[] starboard;
    }
};
} // namespace

// Half sizes of the hexagon at the root (0) and the tip (1): c is half the flat top or bottom
// edge, d the reach of the pointed ends, e half the height. The divisions are whole-number ones: a
// root dimension of (1000, 400) gives c0 = 375, d0 = 500 and e0 = 200. Versions 0 and 1 keep the
// defaults of BoxSizes.
CRigSpreader::BoxSizes CRigSpreader::boxSizes() const
{
    BoxSizes s;
    if (m_version <= 1)
        return s;
    s.c0 = m_innerDimension.x * 3 / 8;
    s.d0 = m_innerDimension.x / 2;
    s.e0 = m_innerDimension.y / 2;
    s.c1 = m_outerDimension.x * 3 / 8;
    s.d1 = m_outerDimension.x / 2;
    s.e1 = m_outerDimension.y / 2;
    return s;
}

void CRigSpreader::takeOvalSizesFromMast()
{
    // Sets stored before the strut sections were take theirs from the mast's first
    // section, and keep them.
    if (m_version >= 2)
        return;
    // With neither rig nor mast d stays 0 and both sections become zero. Nothing here raises
    // m_version, so an old set has its sizes worked out again at each call. A long dimension of
    // 1200 gives (600, 300) at the root and (400, 150) at the tip.
    int d = 0;
    if (m_rig)
        d = m_rig->GetMastDimLong();
    else if (m_mast)
        d = m_mast->GetMastDimLong();
    m_innerDimension = Point2i(d / 2, d / 4);
    m_outerDimension = Point2i(d / 3, d / 8);
}

// The rig goes before the mast when both are set, and its active mast supplies the angle. A set
// without an owner is drawn upright.
double CRigSpreader::ownerMastAngle() const
{
    if (m_rig)
        return m_rig->GetMastAngle(0, m_rig->GetActiveMast());
    if (m_mast)
        return m_mast->GetMastAngle();
    return 0.0;
}

// Writes the six corners of the box section around centre. The section is laid out in the x-z
// plane, turned about y by the mast's angle, then about z by the plan angle a. Coordinates are cut
// to whole units after each turn, so merging the two turns would shift corners slightly.
void CRigSpreader::hexagon(Point3i centre, Point3i* out, double c, double d, double e, double a, double mastAngle,
                           bool port) const
{
    // Mirroring x for port puts corner k where starboard has corner 5 - k. The order round the
    // ring is reversed, which makes up for the strut running to the other side and keeps the face
    // normals of both struts on the same side of the skin.
    const double sx = port ? -1.0 : 1.0;
    const double base[kHexagon][2] = {{c, -e}, {d, 0.0}, {c, e}, {-c, e}, {-d, 0.0}, {-c, -e}};
    for (int k = 0; k < kHexagon; ++k) {
        double x = sx * base[k][0];
        double y = 0.0;
        const double z = base[k][1];
        // A jumper's section has its width across the boat, along y. The turn by the mast's angle
        // then acts on z alone, as x is 0.
        if (m_isJumper)
            std::swap(x, y);
        Point3i p(truncate(x * std::cos(mastAngle) + z * std::sin(mastAngle)), truncate(y),
                  truncate(-x * std::sin(mastAngle) + z * std::cos(mastAngle)));
        // The plan angle is left out for a jumper, so whatever the caller passes as a has no
        // effect on it.
        if (!m_isJumper)
            p = Point3i(truncate(p.x * std::cos(a) + p.y * std::sin(a)), truncate(-p.x * std::sin(a) + p.y * std::cos(a)),
                        p.z);
        out[k] = centre + p;
    }
}

// One oval cross section with its normals, placed at centre. Both arrays come from compute_oval
// and pass to the caller, who frees them with delete[]; normals is overwritten, so an earlier
// array must be freed or adopted first. Normals get the same turns as the points but not the shift
// to centre, being directions.
Point3d* CRigSpreader::ovalRing(Point3i centre, int chord, int thickness, Point3d*& normals, int& n, double a, double b,
                            bool reverse) const
{
    Point3d* points = GeomUtil::compute_oval(chord, thickness, &normals, n);
    for (int j = 0; j < n; ++j) {
        for (Point3d* v : {&points[j], &normals[j]}) {
            Point3d q = *v;
            if (!m_isJumper)
                q = Point3d(q.x, -q.z, q.y); // a quarter turn about x: the chord fore and aft
            *v = TurnZ(TurnY(q, b), a);
        }
        points[j] = points[j] + Point3d(centre);
    }
    // Reversing flips the winding for the port strut. Points and normals are reversed together, so
    // entry j of one still belongs to entry j of the other.
    if (reverse) {
        GeomUtil::Reverse(points, n);
        GeomUtil::Reverse(normals, n);
    }
    return points;
}

// Walks the strut from root to tip and hands each pair of neighbouring rings to visit, so that
// shading, export and model share one geometry. The first call has a null first ring and the root
// ring as second, for callers that close the root. The tip ring is left in last. Needs at least
// one point; the callers here ask for two.
template <class Visit>
void CRigSpreader::boxRings(const Point3i* points, int count, double mastAngle, bool port, Point3i* last,
                            Visit visit) const
{
    const BoxSizes s = boxSizes();
    const std::vector<double> t = Fractions(points, count);
    Point3i ringA[kHexagon];
    Point3i ringB[kHexagon];
    // The root ring takes a plan angle of 0, so it lies square to the mast and not to the first
    // segment.
    hexagon(points[0], ringA, s.c0, s.d0, s.e0, 0.0, mastAngle, port);
    visit(static_cast<const Point3i*>(nullptr), static_cast<const Point3i*>(ringA));
    for (int i = 0; i + 1 < count; ++i) {
        const double a = PlanAngle(points[i + 1].x - points[i].x, points[i + 1].y - points[i].y);
        const double f = t[static_cast<size_t>(i + 1)];
        // Each size runs linearly with the length covered: c from 375 at the root to 225 at the
        // tip is 300 at f = 0.5. The ring takes the angle of the segment that ends at it.
        hexagon(points[i + 1], ringB, s.c0 - (s.c0 - s.c1) * f, s.d0 - (s.d0 - s.d1) * f, s.e0 - (s.e0 - s.e1) * f, a,
                mastAngle, port);
        visit(static_cast<const Point3i*>(ringA), static_cast<const Point3i*>(ringB));
        // The far ring becomes the next segment's near ring, so neighbouring segments share their
        // corners and no gap opens at a bend.
        std::copy(ringB, ringB + kHexagon, ringA);
    }
    std::copy(ringA, ringA + kHexagon, last);
}

void CRigSpreader::draw_box_gl(const Point3i* points, int count, double mastAngle, const colourRef& colour,
                               bool port) const
{
    if (count < 2)
        return;
    glColor4f(colour.r, colour.g, colour.b, colour.a);
    Point3i tip[kHexagon];
    boxRings(points, count, mastAngle, port, tip, [](const Point3i* ringA, const Point3i* ringB) {
        if (ringA == nullptr)
            return;
        glBegin(GL_QUADS);
        for (int k = 0; k < kHexagon; ++k) {
            const int k1 = (k + 1) % kHexagon;
            // One normal per face gives flat shading with visible edges. It is the cross product
            // of the edge along the ring and the edge along the strut, so its direction depends on
            // the corner order set in hexagon.
            Point3d normal = Point3d((ringA[k1] - ringA[k]).cross_prod(ringB[k] - ringA[k]));
            normal.normalise();
            glNormal3d(normal.x, normal.y, normal.z);
            for (const Point3i& v : {ringA[k], ringA[k1], ringB[k1], ringB[k]})
                glVertex3d(v.x, v.y, v.z);
        }
        glEnd();
    });
}

// Draws the strut as one smooth-shaded quad strip per segment. It is not const because old sets
// may have their sizes rewritten first. That has to happen before the first ring, which reads
// those sizes.
void CRigSpreader::draw_oval_gl(const Point3i* points, int count, double mastAngle, const colourRef& colour,
                                bool port)
{
    if (count < 2)
        return;
    takeOvalSizesFromMast();
    const std::vector<double> t = Fractions(points, count);
    // Reads points[i + 1], so i may go no further than count - 2. A jumper takes both angles from
    // its own direction, a spreader its plan angle from the segment and the tilt from the mast.
    auto angles = [&](int i, double& a, double& b) {
        const Point3i d = points[i + 1] - points[i];
        if (m_isJumper) {
            a = PlanAngle(d.y, d.x);
            b = PlanAngle(d.x, d.z);
        } else {
            a = PlanAngle(d.x, d.y);
            b = mastAngle;
        }
    };
    glColor4f(colour.r, colour.g, colour.b, colour.a);
    double a = 0.0;
    double b = 0.0;
    angles(0, a, b);
    int n = 0;
    Point3d* prevNormals = nullptr;
    // ovalRing hands the normals back through prevNormals, so prevN can adopt them only after this
    // call has returned.
    std::unique_ptr<Point3d[]> prev(ovalRing(points[0], m_innerDimension.x, m_innerDimension.y, prevNormals, n, a, b, port));
    std::unique_ptr<Point3d[]> prevN(prevNormals);
    for (int i = 0; i + 1 < count; ++i) {
        angles(i, a, b);
        const double f = t[static_cast<size_t>(i + 1)];
        // The difference is cut to whole units, not the sum: from 600 to 400 at f = 0.5 gives 600
        // - 100 = 500.
        const int chord = m_innerDimension.x + truncate((m_outerDimension.x - m_innerDimension.x) * f);
        const int thick = m_innerDimension.y + truncate((m_outerDimension.y - m_innerDimension.y) * f);
        Point3d* nextNormals = nullptr;
        // n is set again by each ring, and the strip below reads both rings up to it. This relies
        // on compute_oval giving the same number of points for every size.
        std::unique_ptr<Point3d[]> next(ovalRing(points[i + 1], chord, thick, nextNormals, n, a, b, port));
        std::unique_ptr<Point3d[]> nextN(nextNormals);
        glBegin(GL_QUAD_STRIP);
        for (int j = 0; j < n; ++j) {
            glNormal3d(prevN[j].x, prevN[j].y, prevN[j].z);
            glVertex3d(prev[j].x, prev[j].y, prev[j].z);
            glNormal3d(nextN[j].x, nextN[j].y, nextN[j].z);
            glVertex3d(next[j].x, next[j].y, next[j].z);
        }
        glEnd();
        // The old ring is freed here and the new one takes its place. It keeps its segment's
        // angle, so the next strip starts exactly on the edge where this one ended.
        prev = std::move(next);
        prevN = std::move(nextN);
    }
}

// Builds the strut points afresh for each drawing and picks the shape by section; a section that
// is neither box nor oval draws nothing. A jumper set is a single strut, drawn from the starboard
// points.
void CRigSpreader::drawGL(colourRef& colour)
{
    StrutPoints p;
    build_pts(p.port, p.starboard, p.nPort, p.nStarboard);
    const double m = ownerMastAngle();
    if (m_section == box) {
        draw_box_gl(p.starboard, p.nStarboard, m, colour, false);
        if (!m_isJumper)
            draw_box_gl(p.port, p.nPort, m, colour, true);
    } else if (m_section == oval) {
        draw_oval_gl(p.starboard, p.nStarboard, m, colour, false);
        if (!m_isJumper)
            draw_oval_gl(p.port, p.nPort, m, colour, true);
    }
}

void CRigSpreader::DrawGL(CRigData* rig, colourRef& colour)
{
    // The owner is set before drawing because the mast's angle, and the sizes of old sets, are
    // read from it.
    SetData(rig);
    drawGL(colour);
}

// The mast argument is not used: the set draws with the owner it already has, so that must be in
// place before this call.
void CRigSpreader::DrawGL(CMastData*, colourRef& colour) { drawGL(colour); }

void CRigSpreader::draw_box_mesh(MeshWriter& w, Point3i* points, double mastAngle, int count, bool port) const
{
    if (count < 2)
        return;
    // Moves the root back along the first segment, in the caller's own array. A root at y = 10000
    // with the next point at y = 50000 goes to y = 8000. Anything that needs the true root
    // afterwards must fetch it elsewhere, and the taper is spread over the lengthened strut.
    points[0] = points[0] - (points[1] - points[0]).normal() * kRootIntoMast;
    // Closes an end with triangle 0-1-2, quad 0-2-3-5 and triangle 3-4-5, a triangle being a face
    // with its last corner repeated. WriteFace takes its corners as two opposite edges run in the
    // same direction, hence 0, 2, 5, 3 and not the order round the edge.
    auto cap = [&w](const Point3i* r) {
        w.WriteFace(r[0], r[1], r[2], r[2]);
        w.WriteFace(r[0], r[2], r[5], r[3]);
        w.WriteFace(r[5], r[3], r[4], r[4]);
    };
    Point3i tip[kHexagon];
    boxRings(points, count, mastAngle, port, tip, [&](const Point3i* ringA, const Point3i* ringB) {
        // The opening call carries the root ring alone, which makes it the place for the root cap.
        // The tip cap follows once boxRings has filled tip.
        if (ringA == nullptr) {
            cap(ringB);
            return;
        }
        for (int k = 0; k < kHexagon; ++k) {
            const int k1 = (k + 1) % kHexagon;
            w.WriteFace(ringA[k], ringA[k1], ringB[k], ringB[k1]);
        }
    });
    cap(tip);
}

// Writes the oval strut as plain faces, ring to ring, with both ends left open. Sizes and
// fractions follow the same rule as in draw_oval_gl.
void CRigSpreader::draw_oval_mesh(MeshWriter& w, Point3i* points, double mastAngle, int count, bool port)
{
    if (count < 2)
        return;
    takeOvalSizesFromMast();
    const std::vector<double> t = Fractions(points, count);
    int n = 0;
    Point3d* normals = nullptr;
    double a = PlanAngle(points[1].x - points[0].x, points[1].y - points[0].y);
    std::unique_ptr<Point3d[]> prev(
        ovalRing(points[0], m_innerDimension.x, m_innerDimension.y, normals, n, a, mastAngle, port));
    // The faces carry no normals, so the array is freed at once, before the next ring overwrites
    // the pointer.
    delete[] normals;
    for (int i = 0; i + 1 < count; ++i) {
        a = PlanAngle(points[i + 1].x - points[i].x, points[i + 1].y - points[i].y);
        const double f = t[static_cast<size_t>(i + 1)];
        const int chord = m_innerDimension.x + truncate((m_outerDimension.x - m_innerDimension.x) * f);
        const int thick = m_innerDimension.y + truncate((m_outerDimension.y - m_innerDimension.y) * f);
        std::unique_ptr<Point3d[]> next(ovalRing(points[i + 1], chord, thick, normals, n, a, mastAngle, port));
        delete[] normals;
        for (int j = 1; j < n; ++j)
            w.WriteFace(prev[j - 1], next[j - 1], prev[j], next[j]);
        // Joins the last point of the rings back to the first, which the loop from j = 1 does not
        // reach.
        w.WriteFace(prev[n - 1], next[n - 1], prev[0], next[0]);
        prev = std::move(next);
    }
}

namespace {
// How far each of the four rails of an oval pipe lies from its station: along the side
// axis (side, then the other side taken off) and up and down.
struct RailOffsets {
    int side = 0;
    int otherSide = 0;
    int up = 0;
    int down = 0;
};

// Four rails (side, top, other side, bottom) of one point per station; offsets(g) gives
// the section at the fraction g of the stations.
template <class Offsets>
void WriteRails(MeshWriter& w, const CString& name, const std::vector<Point3i>& stations, int segments,
                bool jumper, Offsets offsets)
{
    // The rails lie one after another in a single array: side at 0, top at n, other side at 2n,
    // bottom at 3n. The number of stations has to be 3 * segments + 1, as in the pairs used here:
    // 4 with 1 and 7 with 2.
    const size_t n = stations.size();
    const Point3i axis = jumper ? Point3i(0, 1, 0) : Point3i(1, 0, 0);
    std::vector<Point3d> rails(4 * n);
    for (size_t k = 0; k < n; ++k) {
        // The fraction counts stations and not length: four stations give 0, 1/3, 2/3 and 1, seven
        // go in steps of 1/6. A single station counts as the root, which also avoids dividing by
        // zero.
        const double g = n > 1 ? static_cast<double>(k) / static_cast<double>(n - 1) : 0.0;
        const RailOffsets o = offsets(g);
        rails[k] = stations[k] + axis * o.side;
        rails[n + k] = stations[k] + Point3i(0, 0, o.up);
        rails[2 * n + k] = stations[k] - axis * o.otherSide;
        rails[3 * n + k] = stations[k] - Point3i(0, 0, o.down);
    }
    w.WriteOvalPipe(name, rails.data(), segments, Point3d(0, 0, 1), Point3d(axis));
}

// The four stations of a straight pipe, at thirds from the first point to the last.
std::vector<Point3i> StraightStations(const Point3i* points, int count)
{
    // Points between the first and the last are ignored. A cubic whose inner control points lie at
    // the thirds is the straight line itself, so the pipe runs straight at an even pace. Needs at
    // least one point.
    std::vector<Point3i> stations;
    for (double g : {0.0, 1.0 / 3.0, 2.0 / 3.0, 1.0})
        stations.push_back(points[0] * (1.0 - g) + points[count - 1] * g);
    return stations;
}

// The seven stations of a curved pipe: the control points of its two cubics.
std::vector<Point3i> CurveStations(const BezierCurve& c1, const BezierCurve& c2)
{
    // The last control point of c1 is left out because c2 starts at the joint. This holds only
    // while the two curves meet there.
    return {c1.GetControlPoint(0), c1.GetControlPoint(1), c1.GetControlPoint(2), c2.GetControlPoint(0),
            c2.GetControlPoint(1), c2.GetControlPoint(2), c2.GetControlPoint(3)};
}

// A library section's outer and inner walls as two pipes of one name, the same section
// at every station: aft of the line by the part behind the maximum width, forward by the
// part ahead of it, the walls' thicknesses taken off inside.
void WriteSectionRails(MeshWriter& w, const CString& name, const std::vector<Point3i>& stations, int segments,
                       bool jumper, const MastPanelSectionInfo& entry)
{
    // With W = 20000, m = 0.25 and D = 10000 the outer wall lies 15000 to one side, 5000 to the
    // other and 5000 up and down. Thicknesses t1 = 500, t2 = 400 and t3 = 300 bring the inner wall
    // to 14700, 4500 and 4600. Each thickness has to be smaller than the part it is taken from, as
    // nothing here stops a negative offset.
    const int W = GeomUtil::FromMeters(entry.GetSectionLong());
    const int D = GeomUtil::FromMeters(entry.GetSectionTran());
    const double m = entry.GetMaxWidthPosition();
    const int t1 = GeomUtil::FromMeters(entry.GetT1());
    const int t2 = GeomUtil::FromMeters(entry.GetT2());
    const int t3 = GeomUtil::FromMeters(entry.GetT3());
    const RailOffsets outer{truncate((1.0 - m) * W), truncate(m * W), D / 2, D / 2};
    const RailOffsets inner{truncate((1.0 - m) * W - t3), truncate(m * W - t1), D / 2 - t2, D / 2 - t2};
    WriteRails(w, name, stations, segments, jumper, [&](double) { return outer; });
    WriteRails(w, name, stations, segments, jumper, [&](double) { return inner; });
}
} // namespace

namespace {
// The strut's own oval, tapering from the root's section to the tip's.
auto TaperedOval(Point2i inner, Point2i outer)
{
    // Offsets are half sizes, hence the 0.5. From (600, 300) to (400, 150) at g = 0.5 this gives
    // 250 to each side and 112 up and down, 112.5 being cut. The sizes are captured by value, so
    // the function does not depend on the caller's variables.
    return [inner, outer](double g) {
        const int h = truncate((inner.x * (1.0 - g) + outer.x * g) * 0.5);
        const int v = truncate((inner.y * (1.0 - g) + outer.y * g) * 0.5);
        return RailOffsets{h, h, v, v};
    };
}
} // namespace

void CRigSpreader::WriteOvalPipe(const Point3i* points, int count, MeshWriter& w, const CString& name) const
{
    // StraightStations reads the first and the last point, so an empty strut has to stop here.
    if (count < 1)
        return;
    WriteRails(w, name, StraightStations(points, count), 1, m_isJumper, TaperedOval(m_innerDimension, m_outerDimension));
}

void CRigSpreader::WriteOvalPipe(const BezierCurve& c1, const BezierCurve& c2, MeshWriter& w,
                                 const CString& name) const
{
    WriteRails(w, name, CurveStations(c1, c2), 2, m_isJumper, TaperedOval(m_innerDimension, m_outerDimension));
}

void CRigSpreader::WriteOvalPipeSection(const Point3i* points, int count, MeshWriter& w, const CString& name) const
{
    // A set whose library section is not found writes no pipe at all; there is no fallback to its
    // own oval.
    const MastPanelSectionInfo* entry = librarySection();
    if (count < 1 || entry == nullptr)
        return;
    WriteSectionRails(w, name, StraightStations(points, count), 1, m_isJumper, *entry);
}

void CRigSpreader::WriteOvalPipeSection(const BezierCurve& c1, const BezierCurve& c2, MeshWriter& w,
                                        const CString& name) const
{
    if (const MastPanelSectionInfo* entry = librarySection())
        WriteSectionRails(w, name, CurveStations(c1, c2), 2, m_isJumper, *entry);
}

// Writes one pipe per strut, or the starboard one alone for a jumper. Inside this body the
// parameter librarySection hides the method of the same name. A shape that is neither straight nor
// curved writes nothing.
void CRigSpreader::writeSidePipes(MeshWriter& w, Point3i* port, Point3i* starboard, int nPort, int nStarboard,
                                  bool librarySection) const
{
    // A straight strut is one pipe segment, a curved one two along its cubics.
    auto pipe = [&](Point3i* pts, int n, const char* name) {
        if (m_shape == straight) {
            if (librarySection)
                WriteOvalPipeSection(pts, n, w, name);
            else
                WriteOvalPipe(pts, n, w, name);
        } else if (m_shape == curved && n > 0) {
            BezierCurve c1;
            BezierCurve c2;
            // The curve is built again from the two end points, not fitted to the points between
            // them, so the pipe gets the exact control points.
            build_curves(pts[0], pts[n - 1], c1, c2);
            if (librarySection)
                WriteOvalPipeSection(c1, c2, w, name);
            else
                WriteOvalPipe(c1, c2, w, name);
        }
    };
    if (!m_isJumper)
        pipe(port, nPort, "spreader_p");
    pipe(starboard, nStarboard, "spreader_s");
}

// Exports the set with its own sections in the form the writer asks for: loose faces, centre
// lines, or one named object per strut. The box export moves the root points in the arrays passed
// in, so they are spent after this call.
void CRigSpreader::write_mesh(MeshWriter& w, Point3i* port, Point3i* starboard, int nPort, int nStarboard)
{
    const double m = ownerMastAngle();
    switch (w.GetPolyfaceMode()) {
    case MeshWriter::Faces:
        if (m_section == oval) {
            draw_oval_mesh(w, starboard, m, nStarboard, false);
            if (!m_isJumper)
                draw_oval_mesh(w, port, m, nPort, true);
        } else if (m_section == box) {
            draw_box_mesh(w, starboard, m, nStarboard, false);
            if (!m_isJumper)
                draw_box_mesh(w, port, m, nPort, true);
        }
        break;
    case MeshWriter::Lines:
        w.WritePolyLine("spreader_s", starboard, nStarboard);
        if (!m_isJumper)
            w.WritePolyLine("spreader_p", port, nPort);
        break;
    case MeshWriter::Surfaces:
        if (m_section == oval) {
            // In this mode every section other than oval goes out as a box tube, whereas the face
            // mode above checks for box by name.
            writeSidePipes(w, port, starboard, nPort, nStarboard, false);
        } else {
            // Both tubes are written with the starboard point order.
            w.StartPolyFaceMesh();
            draw_box_mesh(w, starboard, m, nStarboard, false);
            w.EndPolyFaceMesh("spreader_s");
            if (!m_isJumper) {
                w.StartPolyFaceMesh();
                draw_box_mesh(w, port, m, nPort, false);
                w.EndPolyFaceMesh("spreader_p");
            }
        }
        break;
    }
}

// The same three forms as write_mesh, but with the library section in place of the set's own
// sizes. Centre lines carry no section and come out the same.
void CRigSpreader::write_mesh_lib_section(MeshWriter& w, Point3i* port, Point3i* starboard, int nPort, int nStarboard)
{
    switch (w.GetPolyfaceMode()) {
    case MeshWriter::Faces: {
        Model3D model;
        // A jumper's strut is taken from the port points here and from the starboard points in the
        // other modes, so build_pts has to fill both arrays for it.
        model.PushSectionPipe(port, nPort, m_spreaderSectionLib, m_isJumper ? kJumperElement : kStrutElement);
        if (!m_isJumper)
            model.PushSectionPipe(starboard, nStarboard, m_spreaderSectionLib, kStrutElement);
        w.StartPolyFaceMesh();
        w.PushModel(model);
        w.EndPolyFaceMesh();
        break;
    }
    case MeshWriter::Lines:
        w.WritePolyLine("spreader_s", starboard, nStarboard);
        if (!m_isJumper)
            w.WritePolyLine("spreader_p", port, nPort);
        break;
    case MeshWriter::Surfaces:
        writeSidePipes(w, port, starboard, nPort, nStarboard, true);
        break;
    }
}

// Returns false when neither side has a point, which tells DrawMesh to leave out the label.
bool CRigSpreader::drawMesh(MeshWriter& w, bool useLib)
{
    StrutPoints p;
    build_pts(p.port, p.starboard, p.nPort, p.nStarboard);
    if (p.nPort == 0 && p.nStarboard == 0)
        return false;
    if (useLib)
        write_mesh_lib_section(w, p.port, p.starboard, p.nPort, p.nStarboard);
    else
        write_mesh(w, p.port, p.starboard, p.nPort, p.nStarboard);
    return true;
}

void CRigSpreader::DrawMesh(MeshWriter& w, CRigData* rig)
{
    SetData(rig);
    // A set of no shape has no strut to label.
    if (!drawMesh(w, rig && rig->GetRigUseSectionLib()))
        return;
    // The root is asked for again because the box export may already have moved the first point
    // into the mast. The second end is needed for the call alone.
    Point3i root;
    Point3i portRoot;
    GetInnerEnds(root, portRoot);
    w.WriteString("Text", "Spreader", Point3d(root), Point3d(0, 0, 0), kLabelSize);
}

// Unlike the rig's version this sets no owner and writes no label. A null mast means the set's own
// sections.
void CRigSpreader::DrawMesh(MeshWriter& w, CMastData* mast) { drawMesh(w, mast && mast->GetRigUseSectionLib()); }

// The box strut as model quads, one builder per segment. The corners run the opposite way round to
// draw_box_gl, so an order cannot be carried over from one to the other.
void CRigSpreader::PushBox3D(Model3D& model, const Point3i* points, int count, double mastAngle, bool port) const
{
    if (count < 2)
        return;
    Point3i tip[kHexagon];
    boxRings(points, count, mastAngle, port, tip, [&model](const Point3i* ringA, const Point3i* ringB) {
        if (ringA == nullptr)
            return;
        Model3DBuilder sides;
        sides.Begin(Model3DBuilder::Quads);
        for (int k = 0; k < kHexagon; ++k) {
            const int k1 = (k + 1) % kHexagon;
            for (const Point3i& v : {ringA[k], ringB[k], ringB[k1], ringA[k1]})
                sides.Vertex3(Point3f(v));
        }
        sides.End(model, true, false);
    });
    // The tip is closed; the root stays open against the mast.
    Model3DBuilder fan;
    // The ring runs backwards, so the fan crosses each tip edge against the direction of the side
    // face next to it and both face the same way. Corner 5 comes twice to close the sixth
    // triangle.
    fan.Begin(Model3DBuilder::TriangleFan);
    fan.Vertex3(Point3f(points[count - 1]));
    for (int k : {5, 4, 3, 2, 1, 0, 5})
        fan.Vertex3(Point3f(tip[k]));
    fan.End(model, true, false);
}

void CRigSpreader::GetSpreaderModel3D(Model3D& model)
{
    StrutPoints p;
    build_pts(p.port, p.starboard, p.nPort, p.nStarboard);
    if (p.nPort == 0 && p.nStarboard == 0)
        return;
    const double m = ownerMastAngle();
    // Into the mast's own frame: its foot at z = 0 and an extra mast at x = 0.
    Point3i shift(0, 0, m_mast ? m_mast->GetMastBase() : (m_rig ? m_rig->GetMastBase(0) : 0));
    // Only a positive offset counts as an extra mast's place; at zero or below, x is left alone.
    if (m_mast && m_mast->GetMastOffset() > 0)
        shift.x = m_mast->GetMastOffset();
    // The arrays belong to this call, so shifting them in place does not touch the set itself.
    for (int i = 0; i < p.nPort; ++i)
        p.port[i] = p.port[i] - shift;
    for (int i = 0; i < p.nStarboard; ++i)
        p.starboard[i] = p.starboard[i] - shift;
    const OvalElement element = m_isJumper ? kJumperElement : kStrutElement;
    // The library goes before the set's own section. Without it, any section that is not oval is
    // pushed as a box.
    if (ownerUsesSectionLib()) {
        model.PushSectionPipe(p.port, p.nPort, m_spreaderSectionLib, element);
        if (!m_isJumper)
            model.PushSectionPipe(p.starboard, p.nStarboard, m_spreaderSectionLib, kStrutElement);
    } else if (m_section == oval) {
        // The sizes follow the port strut's length; both struts take them.
        std::vector<Point2d> sizes;
        for (double f : Fractions(p.port, p.nPort)) {
            // Each share is cut on its own: 400 at the tip and 600 at the root with f = 0.25 give
            // 100 + 450 = 550. Heights of 150 and 300 give 37 + 225 = 262.
            Point2d size(truncate(m_outerDimension.x * f) + truncate(m_innerDimension.x * (1.0 - f)),
                         truncate(m_outerDimension.y * f) + truncate(m_innerDimension.y * (1.0 - f)));
            if (m_isJumper)
                std::swap(size.x, size.y);
            sizes.push_back(size);
        }
        // There is one size per port point, so the starboard count is limited to that number; a
        // longer strut would read past the end of sizes.
        model.PushOvalPipe(p.starboard, sizes.data(), std::min(p.nStarboard, p.nPort), element);
        if (!m_isJumper)
            model.PushOvalPipe(p.port, sizes.data(), p.nPort, kStrutElement);
    } else {
        PushBox3D(model, p.starboard, p.nStarboard, m, false);
        if (!m_isJumper)
            PushBox3D(model, p.port, p.nPort, m, true);
    }
}

// The library section's outer outline, laid in the plane across direction at centre. The array
// belongs to the caller, who frees it with delete[]. Without a library section or an outline the
// result is null and count is 0.
Point3d* CRigSpreader::GetSectionPoints(Point3i centre, Point3d direction, int& count) const
{
    count = 0;
    const MastPanelSectionInfo* entry = librarySection();
    if (entry == nullptr)
        return nullptr;
    int n = 0;
    std::unique_ptr<Point3i[]> outline(GeomUtil::GetSectionShapeOuter(GeomUtil::FromMeters(entry->GetSectionLong()),
                                                                      GeomUtil::FromMeters(entry->GetSectionTran()),
                                                                      entry->GetMaxWidthPosition(), n));
    if (!outline || n == 0)
        return nullptr;
    Point3d t1;
    Point3d t2;
    Model3D::GetOvalTangents(direction, t1, t2, kStrutElement);
    auto* out = new Point3d[static_cast<size_t>(n)];
    // The outline is flat: its x is measured along t1 and its y along t2, and their sum is added
    // to the centre.
    for (int k = 0; k < n; ++k)
        out[k] = Point3d(centre.x + t1.x * outline[k].x + t2.x * outline[k].y,
                         centre.y + t1.y * outline[k].x + t2.y * outline[k].y,
                         centre.z + t1.z * outline[k].x + t2.z * outline[k].y);
    count = n;
    return out;
}

// Draws each strut as one line from its first point to its last, so a curved strut shows as its
// chord. A plane axis outside 0 to 2 draws nothing.
void CRigSpreader::drawTechnical(DXFRender2D& dxf, int planeAxis)
{
    if (planeAxis < 0 || planeAxis > 2)
        return;
    StrutPoints p;
    build_pts(p.port, p.starboard, p.nPort, p.nStarboard);
    // Axis 0 looks from the side (x, z), 1 from above (x, y), and 2 from ahead or astern (y, z).
    // The pixel drawings swap the plan view to (y, x), so the two outputs differ there.
    auto project = [planeAxis](const Point3i& q) {
        switch (planeAxis) {
        case 0:
            return Point2d(q.x, q.z);
        case 1:
            return Point2d(q.x, q.y);
        default:
            return Point2d(q.y, q.z);
        }
    };
    if (p.nStarboard > 0)
        dxf.WriteLine(project(p.starboard[0]), project(p.starboard[p.nStarboard - 1]));
    if (p.nPort > 0)
        dxf.WriteLine(project(p.port[0]), project(p.port[p.nPort - 1]));
}

void CRigSpreader::DrawTechnical(CRigData* rig, DXFRender2D& dxf, int planeAxis)
{
    SetData(rig);
    drawTechnical(dxf, planeAxis);
}

void CRigSpreader::DrawTechnical(CMastData* mast, DXFRender2D& dxf, int planeAxis)
{
    SetData(mast);
    drawTechnical(dxf, planeAxis);
}

// Outlines a strut as a tapering band round its projected centre line. The fractions come from the
// 3D length, so the taper stays right where the view shortens the strut.
void CRigSpreader::DrawTechnicalBand(Gdiplus::Graphics& g, Point2i origin, double scale, const Point3i* points,
                                     int count, int planeAxis) const
{
    if (count < 2)
        return;
    // Plan view (y, x) and the jumper's side view (x, z) take the chord; the front view
    // (y, z) the thickness.
    auto plane = [planeAxis](const Point3i& q) {
        if (planeAxis == 1)
            return Point2d(q.y, q.x);
        if (planeAxis == 2)
            return Point2d(q.y, q.z);
        return Point2d(q.x, q.z);
    };
    const Point2d inner = GetInnerSectionActual();
    const Point2d outer = GetOuterSectionActual();
    const double i0 = planeAxis == 2 ? inner.y : inner.x;
    const double o0 = planeAxis == 2 ? outer.y : outer.x;
    const std::vector<double> t = Fractions(points, count);
    // The near side fills the array from the front and the far side from the back, so the outline
    // runs out to the tip and home again. With three points, point 0 sits at 0 and 5, point 2 at 2
    // and 3.
    std::vector<Gdiplus::Point> polygon(static_cast<size_t>(2 * count));
    for (int i = 0; i < count; ++i) {
        // The direction at a point runs from its neighbour before to its neighbour after, which
        // spreads a bend evenly over both segments. At the ends the point itself stands in for the
        // missing neighbour.
        const Point2d a = plane(points[i == 0 ? 0 : i - 1]);
        const Point2d b = plane(points[i == count - 1 ? count - 1 : i + 1]);
        const double e = b.x - a.x;
        const double f = b.y - a.y;
        const double len = std::sqrt(e * e + f * f);
        const int w = truncate(i0) + truncate(t[static_cast<size_t>(i)] * (o0 - i0));
        // The offset is the unit normal (-f, e) / len times w, laid off to both sides. Where the
        // neighbours fall together in this view there is no direction, and the band shrinks to the
        // point instead of dividing by zero.
        const double nx = len > 0.0 ? -f / len * w : 0.0;
        const double ny = len > 0.0 ? e / len * w : 0.0;
        const Point2d c = plane(points[i]);
        polygon[static_cast<size_t>(i)] = ToPixel(c.x + nx, c.y + ny, origin, scale);
        polygon[static_cast<size_t>(2 * count - 1 - i)] = ToPixel(c.x - nx, c.y - ny, origin, scale);
    }
    const Gdiplus::Pen pen(kSpreaderDrawBlack, 1.0f);
    g.DrawPolygon(&pen, polygon.data(), static_cast<INT>(polygon.size()));
}

void CRigSpreader::DrawTechnicalOvalXY(Gdiplus::Graphics& g, Point2i origin, double scale, const Point3i* points,
                                       int count) const
{
    DrawTechnicalBand(g, origin, scale, points, count, 1);
}

void CRigSpreader::DrawTechnicalOvalYZ(Gdiplus::Graphics& g, Point2i origin, double scale, const Point3i* points,
                                       int count) const
{
    DrawTechnicalBand(g, origin, scale, points, count, 2);
}

void CRigSpreader::DrawTechnicalOvalXZJumper(Gdiplus::Graphics& g, Point2i origin, double scale,
                                             const Point3i* points, int count) const
{
    DrawTechnicalBand(g, origin, scale, points, count, 0);
}

// A line from a to b that crosses the outline beyond a runs inside it: the silhouette
// of the strut changes sides where this answer changes.
bool CRigSpreader::OvalIntersectTest(const std::vector<Point2d>& polygon, Point2d a, Point2d b)
{
    if (polygon.size() < 2)
        return false;
    // The line is carried on past b by ten times its length, so a short step from a still reaches
    // across the outline: from (0, 0) to (100, 0) it ends at (1100, 0).
    const Point2d e(b.x + 10.0 * (b.x - a.x), b.y + 10.0 * (b.y - a.y));
    for (size_t i = 1; i < polygon.size(); ++i) {
        Point2d out;
        // The point a is itself a corner of the outline, so the edges meeting there always touch
        // the line. Hits within 10 units of it are not counted as crossings.
        if (GeomUtil::LineLineIntersect(polygon[i], polygon[i - 1], a, e, out) != 0 &&
            std::hypot(out.x - a.x, out.y - a.y) > 10.0)
            return true;
    }
    return false;
}

// Draws the strut seen from the side: the tip's outline, then the lines back to the root that
// bound the body behind it. Both rings use the direction of the last segment, so point j of the
// tip matches point j of the root.
void CRigSpreader::DrawTechnicalOvalXZ(Gdiplus::Graphics& g, Point2i origin, double scale, const Point3i* points,
                                       int count, double mastAngle) const
{
    if (count < 2)
        return;
    const Point3i d = points[count - 1] - points[count - 2];
    int n = 0;
    int nRoot = 0;
    std::unique_ptr<Point3d[]> tip;
    std::unique_ptr<Point3d[]> root;
    if (ownerUsesSectionLib()) {
        tip.reset(GetSectionPoints(points[count - 1], Point3d(d), n));
        root.reset(GetSectionPoints(points[0], Point3d(d), nRoot));
    } else {
        const double a = PlanAngle(d.x, d.y);
        const Point2d outer = GetOuterSectionActual();
        const Point2d inner = GetInnerSectionActual();
        Point3d* normals = nullptr;
        tip.reset(ovalRing(points[count - 1], truncate(outer.x), truncate(outer.y), normals, n, a, mastAngle, false));
        delete[] normals;
        root.reset(ovalRing(points[0], truncate(inner.x), truncate(inner.y), normals, nRoot, a, mastAngle, false));
        delete[] normals;
    }
    // The rings are compared point by point, so they must have equal counts. This also catches a
    // missing library section, for which GetSectionPoints gives null and a count of 0.
    if (n == 0 || nRoot != n)
        return;
    std::vector<Point2d> tipPlane;
    std::vector<Gdiplus::Point> pixels;
    for (int j = 0; j < n; ++j) {
        tipPlane.emplace_back(tip[j].x, tip[j].z);
        pixels.push_back(ToPixel(tip[j].x, tip[j].z, origin, scale));
    }
    const Gdiplus::Pen pen(kSpreaderDrawBlack, 1.0f);
    g.DrawPolygon(&pen, pixels.data(), static_cast<INT>(pixels.size()));
    // True when the line from tip point j towards root point j passes behind the tip's own
    // outline, where it would be hidden.
    auto inside = [&](int j) {
        return OvalIntersectTest(tipPlane, Point2d(tip[j].x, tip[j].z), Point2d(root[j].x, root[j].z));
    };
    // Only the points where the answer flips get a line: if points 0 to 4 are outside and 5 is
    // inside, the line is drawn at 5. The rest of the body's surface stays undrawn.
    bool state = inside(0);
    for (int j = 1; j < n; ++j) {
        const bool now = inside(j);
        if (now == state)
            continue;
        g.DrawLine(&pen, ToPixel(tip[j].x, tip[j].z, origin, scale), ToPixel(root[j].x, root[j].z, origin, scale));
        state = now;
    }
}

// Picks the drawing for the view. From above and from ahead both struts are drawn; from the side
// they cover each other, so the port one stands for both.
void CRigSpreader::drawTechnical(Gdiplus::Graphics& g, Point2i origin, double scale, int planeAxis,
                                 bool jumperSideView)
{
    if (planeAxis < 0 || planeAxis > 2)
        return;
    StrutPoints p;
    build_pts(p.port, p.starboard, p.nPort, p.nStarboard);
    if (planeAxis == 1) {
        DrawTechnicalOvalXY(g, origin, scale, p.port, p.nPort);
        DrawTechnicalOvalXY(g, origin, scale, p.starboard, p.nStarboard);
    } else if (planeAxis == 2) {
        DrawTechnicalOvalYZ(g, origin, scale, p.port, p.nPort);
        DrawTechnicalOvalYZ(g, origin, scale, p.starboard, p.nStarboard);
    } else if (m_isJumper && jumperSideView) {
        DrawTechnicalOvalXZJumper(g, origin, scale, p.port, p.nPort);
    } else {
        DrawTechnicalOvalXZ(g, origin, scale, p.port, p.nPort, ownerMastAngle());
    }
}

void CRigSpreader::DrawTechnical(CRigData* rig, Gdiplus::Graphics& g, Point2i origin, double scale, int planeAxis)
{
    SetData(rig);
    // The rig's drawing lets a jumper show as a band in the side view; the mast's version below
    // passes false and gets the end-on outline for it.
    drawTechnical(g, origin, scale, planeAxis, true);
}

void CRigSpreader::DrawTechnical(CMastData* mast, Gdiplus::Graphics& g, Point2i origin, double scale, int planeAxis)
{
    SetData(mast);
    drawTechnical(g, origin, scale, planeAxis, false);
}
