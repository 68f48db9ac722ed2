// Spreader sets drawn: shaded struts in the 3D view, 3D export through a mesh writer,
// and the struts' lines and outlines in the technical drawings.
#include "rig/CRigSpreader.h"

#include "exchange/DXFRender2D.h"
#include "geometry/BezierCurve.h"
#include "geometry/GeomUtil.h"
#include "geometry/MeshWriter.h"
#include "geometry/ModelRounding.h"
#include "geometry/colourRef.h"
#include "platform/GdiPlus.h"
#include "render/Model3D.h"
#include "rig/CMastData.h"
#include "rig/CRigData.h"

#include <GL/gl.h>

#include <cmath>
#include <memory>
#include <vector>

using modelunits::truncate;

namespace {
constexpr int kHexagon = 6;
// The root of an exported box strut reaches this far into the mast (20 mm).
constexpr double kRootIntoMast = 2000.0;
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
    std::vector<double> t(static_cast<size_t>(count), 0.0);
    double s = 0.0;
    for (int i = 1; i < count; ++i) {
        s += (points[i] - points[i - 1]).norm();
        t[static_cast<size_t>(i)] = s;
    }
    if (s > 0.0)
        for (double& v : t)
            v /= s;
    return t;
}

Point3d TurnY(const Point3d& v, double b)
{
    return Point3d(v.x * std::cos(b) + v.z * std::sin(b), v.y, -v.x * std::sin(b) + v.z * std::cos(b));
}

Point3d TurnZ(const Point3d& v, double a)
{
    return Point3d(v.x * std::cos(a) + v.y * std::sin(a), -v.x * std::sin(a) + v.y * std::cos(a), v.z);
}

int Pixel(double v, double scale) { return modelunits::roundHalfUp(v * scale); }

Gdiplus::Point ToPixel(double u, double v, Point2i origin, double scale)
{
    return Gdiplus::Point(origin.x + Pixel(u, scale), origin.y - Pixel(v, scale));
}

const Gdiplus::Color kBlack(255, 0, 0, 0);

// Both sides' strut points for the length of a drawing call.
struct StrutPoints {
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
    int d = 0;
    if (m_rig)
        d = m_rig->GetMastDimLong();
    else if (m_mast)
        d = m_mast->GetMastDimLong();
    m_innerDimension = Point2i(d / 2, d / 4);
    m_outerDimension = Point2i(d / 3, d / 8);
}

double CRigSpreader::ownerMastAngle() const
{
    if (m_rig)
        return m_rig->GetMastAngle(0, m_rig->GetActiveMast());
    if (m_mast)
        return m_mast->GetMastAngle();
    return 0.0;
}

void CRigSpreader::hexagon(Point3i centre, Point3i* out, double c, double d, double e, double a, double mastAngle,
                           bool port) const
{
    const double sx = port ? -1.0 : 1.0;
    const double base[kHexagon][2] = {{c, -e}, {d, 0.0}, {c, e}, {-c, e}, {-d, 0.0}, {-c, -e}};
    for (int k = 0; k < kHexagon; ++k) {
        double x = sx * base[k][0];
        double y = 0.0;
        const double z = base[k][1];
        if (m_isJumper)
            std::swap(x, y);
        Point3i p(truncate(x * std::cos(mastAngle) + z * std::sin(mastAngle)), truncate(y),
                  truncate(-x * std::sin(mastAngle) + z * std::cos(mastAngle)));
        if (!m_isJumper)
            p = Point3i(truncate(p.x * std::cos(a) + p.y * std::sin(a)), truncate(-p.x * std::sin(a) + p.y * std::cos(a)),
                        p.z);
        out[k] = centre + p;
    }
}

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
    if (reverse) {
        GeomUtil::Reverse(points, n);
        GeomUtil::Reverse(normals, n);
    }
    return points;
}

void CRigSpreader::draw_box_gl(const Point3i* points, int count, double mastAngle, const colourRef& colour,
                               bool port) const
{
    if (count < 2)
        return;
    const BoxSizes s = boxSizes();
    const std::vector<double> t = Fractions(points, count);
    Point3i ringA[kHexagon];
    Point3i ringB[kHexagon];
    hexagon(points[0], ringA, s.c0, s.d0, s.e0, 0.0, mastAngle, port);
    glColor4f(colour.r, colour.g, colour.b, colour.a);
    for (int i = 0; i + 1 < count; ++i) {
        const double a = PlanAngle(points[i + 1].x - points[i].x, points[i + 1].y - points[i].y);
        const double f = t[static_cast<size_t>(i + 1)];
        hexagon(points[i + 1], ringB, s.c0 - (s.c0 - s.c1) * f, s.d0 - (s.d0 - s.d1) * f, s.e0 - (s.e0 - s.e1) * f, a,
                mastAngle, port);
        glBegin(GL_QUADS);
        for (int k = 0; k < kHexagon; ++k) {
            const int k1 = (k + 1) % kHexagon;
            Point3d normal = Point3d((ringA[k1] - ringA[k]).cross_prod(ringB[k] - ringA[k]));
            normal.normalise();
            glNormal3d(normal.x, normal.y, normal.z);
            for (const Point3i& v : {ringA[k], ringA[k1], ringB[k1], ringB[k]})
                glVertex3d(v.x, v.y, v.z);
        }
        glEnd();
        std::copy(ringB, ringB + kHexagon, ringA);
    }
}

void CRigSpreader::draw_oval_gl(const Point3i* points, int count, double mastAngle, const colourRef& colour,
                                bool port)
{
    if (count < 2)
        return;
    takeOvalSizesFromMast();
    const std::vector<double> t = Fractions(points, count);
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
    std::unique_ptr<Point3d[]> prev(ovalRing(points[0], m_innerDimension.x, m_innerDimension.y, prevNormals, n, a, b, port));
    std::unique_ptr<Point3d[]> prevN(prevNormals);
    for (int i = 0; i + 1 < count; ++i) {
        angles(i, a, b);
        const double f = t[static_cast<size_t>(i + 1)];
        const int chord = m_innerDimension.x + truncate((m_outerDimension.x - m_innerDimension.x) * f);
        const int thick = m_innerDimension.y + truncate((m_outerDimension.y - m_innerDimension.y) * f);
        Point3d* nextNormals = nullptr;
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
        prev = std::move(next);
        prevN = std::move(nextN);
    }
}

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
    SetData(rig);
    drawGL(colour);
}

void CRigSpreader::DrawGL(CMastData*, colourRef& colour) { drawGL(colour); }

void CRigSpreader::draw_box_mesh(MeshWriter& w, Point3i* points, double mastAngle, int count, bool port) const
{
    if (count < 2)
        return;
    points[0] = points[0] - (points[1] - points[0]).normal() * kRootIntoMast;
    const BoxSizes s = boxSizes();
    const std::vector<double> t = Fractions(points, count);
    Point3i ringA[kHexagon];
    Point3i ringB[kHexagon];
    auto cap = [&w](const Point3i* r) {
        w.WriteFace(r[0], r[1], r[2], r[2]);
        w.WriteFace(r[0], r[2], r[5], r[3]);
        w.WriteFace(r[5], r[3], r[4], r[4]);
    };
    hexagon(points[0], ringA, s.c0, s.d0, s.e0, 0.0, mastAngle, port);
    cap(ringA);
    for (int i = 0; i + 1 < count; ++i) {
        const double a = PlanAngle(points[i + 1].x - points[i].x, points[i + 1].y - points[i].y);
        const double f = t[static_cast<size_t>(i + 1)];
        hexagon(points[i + 1], ringB, s.c0 - (s.c0 - s.c1) * f, s.d0 - (s.d0 - s.d1) * f, s.e0 - (s.e0 - s.e1) * f, a,
                mastAngle, port);
        for (int k = 0; k < kHexagon; ++k) {
            const int k1 = (k + 1) % kHexagon;
            w.WriteFace(ringA[k], ringA[k1], ringB[k], ringB[k1]);
        }
        std::copy(ringB, ringB + kHexagon, ringA);
    }
    cap(ringA);
}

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
        w.WriteFace(prev[n - 1], next[n - 1], prev[0], next[0]);
        prev = std::move(next);
    }
}

void CRigSpreader::writeOvalRails(const std::vector<Point3i>& stations, int segments, MeshWriter& w,
                                  const CString& name) const
{
    // Four rails (side, top, other side, bottom) of one point per station, the section
    // tapering from the root's to the tip's.
    const size_t n = stations.size();
    std::vector<Point3d> rails(4 * n);
    for (size_t k = 0; k < n; ++k) {
        const double g = n > 1 ? static_cast<double>(k) / static_cast<double>(n - 1) : 0.0;
        const int h = truncate((m_innerDimension.x * (1.0 - g) + m_outerDimension.x * g) * 0.5);
        const int v = truncate((m_innerDimension.y * (1.0 - g) + m_outerDimension.y * g) * 0.5);
        const Point3i r = m_isJumper ? Point3i(0, h, 0) : Point3i(h, 0, 0);
        const Point3i up(0, 0, v);
        rails[k] = stations[k] + r;
        rails[n + k] = stations[k] + up;
        rails[2 * n + k] = stations[k] - r;
        rails[3 * n + k] = stations[k] - up;
    }
    w.WriteOvalPipe(name, rails.data(), segments, Point3d(0, 0, 1),
                    m_isJumper ? Point3d(0, 1, 0) : Point3d(1, 0, 0));
}

void CRigSpreader::WriteOvalPipe(const Point3i* points, int count, MeshWriter& w, const CString& name) const
{
    if (count < 1)
        return;
    std::vector<Point3i> stations;
    for (double g : {0.0, 1.0 / 3.0, 2.0 / 3.0, 1.0})
        stations.push_back(points[0] * (1.0 - g) + points[count - 1] * g);
    writeOvalRails(stations, 1, w, name);
}

void CRigSpreader::WriteOvalPipe(const BezierCurve& c1, const BezierCurve& c2, MeshWriter& w,
                                 const CString& name) const
{
    writeOvalRails({c1.GetControlPoint(0), c1.GetControlPoint(1), c1.GetControlPoint(2), c2.GetControlPoint(0),
                    c2.GetControlPoint(1), c2.GetControlPoint(2), c2.GetControlPoint(3)},
                   2, w, name);
}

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
            auto pipe = [&](Point3i* pts, int n, const char* name) {
                if (m_shape == straight) {
                    WriteOvalPipe(pts, n, w, name);
                } else if (m_shape == curved && n > 0) {
                    BezierCurve c1;
                    BezierCurve c2;
                    build_curves(pts[0], pts[n - 1], c1, c2);
                    WriteOvalPipe(c1, c2, w, name);
                }
            };
            if (!m_isJumper)
                pipe(port, nPort, "spreader_p");
            pipe(starboard, nStarboard, "spreader_s");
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

void CRigSpreader::write_mesh_lib_section(MeshWriter& w, Point3i* port, Point3i* starboard, int nPort, int nStarboard)
{
    switch (w.GetPolyfaceMode()) {
    case MeshWriter::Faces: {
        Model3D model;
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
        // The library pipes need the section's wall outline, which the writers of this
        // mode do not take yet.
        break;
    }
}

void CRigSpreader::drawMesh(MeshWriter& w, bool useLib)
{
    StrutPoints p;
    build_pts(p.port, p.starboard, p.nPort, p.nStarboard);
    if (p.nPort == 0 && p.nStarboard == 0)
        return;
    if (useLib)
        write_mesh_lib_section(w, p.port, p.starboard, p.nPort, p.nStarboard);
    else
        write_mesh(w, p.port, p.starboard, p.nPort, p.nStarboard);
}

void CRigSpreader::DrawMesh(MeshWriter& w, CRigData* rig)
{
    SetData(rig);
    drawMesh(w, rig && rig->GetRigUseSectionLib());
    Point3i root;
    Point3i portRoot;
    GetInnerEnds(root, portRoot);
    w.WriteString("Text", "Spreader", Point3d(root), Point3d(0, 0, 0), kLabelSize);
}

void CRigSpreader::DrawMesh(MeshWriter& w, CMastData* mast) { drawMesh(w, mast && mast->GetRigUseSectionLib()); }

void CRigSpreader::drawTechnical(DXFRender2D& dxf, int planeAxis)
{
    if (planeAxis < 0 || planeAxis > 2)
        return;
    StrutPoints p;
    build_pts(p.port, p.starboard, p.nPort, p.nStarboard);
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
    std::vector<Gdiplus::Point> polygon(static_cast<size_t>(2 * count));
    for (int i = 0; i < count; ++i) {
        const Point2d a = plane(points[i == 0 ? 0 : i - 1]);
        const Point2d b = plane(points[i == count - 1 ? count - 1 : i + 1]);
        const double e = b.x - a.x;
        const double f = b.y - a.y;
        const double len = std::sqrt(e * e + f * f);
        const int w = truncate(i0) + truncate(t[static_cast<size_t>(i)] * (o0 - i0));
        const double nx = len > 0.0 ? -f / len * w : 0.0;
        const double ny = len > 0.0 ? e / len * w : 0.0;
        const Point2d c = plane(points[i]);
        polygon[static_cast<size_t>(i)] = ToPixel(c.x + nx, c.y + ny, origin, scale);
        polygon[static_cast<size_t>(2 * count - 1 - i)] = ToPixel(c.x - nx, c.y - ny, origin, scale);
    }
    const Gdiplus::Pen pen(kBlack, 1.0f);
    g.DrawPolygon(&pen, polygon.data(), static_cast<INT>(polygon.size()));
}

namespace {
// Whether the ray from a through b, stretched tenfold, crosses the outline farther than
// 10 units from a: whether the line from a to b runs inside the outline.
bool OvalIntersectTest(const std::vector<Point2d>& polygon, Point2d a, Point2d b)
{
    if (polygon.size() < 2)
        return false;
    const Point2d e(b.x + 10.0 * (b.x - a.x), b.y + 10.0 * (b.y - a.y));
    for (size_t i = 1; i < polygon.size(); ++i) {
        Point2d out;
        if (GeomUtil::LineLineIntersect(polygon[i], polygon[i - 1], a, e, out) != 0 &&
            std::hypot(out.x - a.x, out.y - a.y) > 10.0)
            return true;
    }
    return false;
}
} // namespace

void CRigSpreader::DrawTechnicalOvalXZ(Gdiplus::Graphics& g, Point2i origin, double scale, const Point3i* points,
                                       int count, double mastAngle) const
{
    if (count < 2)
        return;
    const Point3i d = points[count - 1] - points[count - 2];
    const double a = PlanAngle(d.x, d.y);
    const Point2d outer = GetOuterSectionActual();
    const Point2d inner = GetInnerSectionActual();
    int n = 0;
    Point3d* normals = nullptr;
    std::unique_ptr<Point3d[]> tip(ovalRing(points[count - 1], truncate(outer.x), truncate(outer.y), normals, n, a,
                                        mastAngle, false));
    delete[] normals;
    int nRoot = 0;
    std::unique_ptr<Point3d[]> root(
        ovalRing(points[0], truncate(inner.x), truncate(inner.y), normals, nRoot, a, mastAngle, false));
    delete[] normals;
    if (n == 0 || nRoot != n)
        return;
    std::vector<Point2d> tipPlane;
    std::vector<Gdiplus::Point> pixels;
    for (int j = 0; j < n; ++j) {
        tipPlane.emplace_back(tip[j].x, tip[j].z);
        pixels.push_back(ToPixel(tip[j].x, tip[j].z, origin, scale));
    }
    const Gdiplus::Pen pen(kBlack, 1.0f);
    g.DrawPolygon(&pen, pixels.data(), static_cast<INT>(pixels.size()));
    auto inside = [&](int j) {
        return OvalIntersectTest(tipPlane, Point2d(tip[j].x, tip[j].z), Point2d(root[j].x, root[j].z));
    };
    bool state = inside(0);
    for (int j = 1; j < n; ++j) {
        const bool now = inside(j);
        if (now == state)
            continue;
        g.DrawLine(&pen, ToPixel(tip[j].x, tip[j].z, origin, scale), ToPixel(root[j].x, root[j].z, origin, scale));
        state = now;
    }
}

void CRigSpreader::drawTechnical(Gdiplus::Graphics& g, Point2i origin, double scale, int planeAxis,
                                 bool jumperSideView)
{
    if (planeAxis < 0 || planeAxis > 2)
        return;
    StrutPoints p;
    build_pts(p.port, p.starboard, p.nPort, p.nStarboard);
    if (planeAxis == 1 || planeAxis == 2) {
        DrawTechnicalBand(g, origin, scale, p.port, p.nPort, planeAxis);
        DrawTechnicalBand(g, origin, scale, p.starboard, p.nStarboard, planeAxis);
    } else if (m_isJumper && jumperSideView) {
        DrawTechnicalBand(g, origin, scale, p.port, p.nPort, 0);
    } else {
        DrawTechnicalOvalXZ(g, origin, scale, p.port, p.nPort, ownerMastAngle());
    }
}

void CRigSpreader::DrawTechnical(CRigData* rig, Gdiplus::Graphics& g, Point2i origin, double scale, int planeAxis)
{
    SetData(rig);
    drawTechnical(g, origin, scale, planeAxis, true);
}

void CRigSpreader::DrawTechnical(CMastData* mast, Gdiplus::Graphics& g, Point2i origin, double scale, int planeAxis)
{
    SetData(mast);
    drawTechnical(g, origin, scale, planeAxis, false);
}
