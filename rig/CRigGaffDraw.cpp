// The gaff, the jackyard and the topsail yard drawn: OpenGL tubes, the exported mesh
// block, technical outlines, and where the gaff line meets the mast.
#include "rig/CRigGaff.h"

#include "exchange/DXFRender2D.h"
#include "geometry/GeomUtil.h"
#include "geometry/curves/MeshWriter.h"
#include "geometry/ModelRounding.h"
#include "geometry/Point3d.h"
#include "platform/GdiPlus.h"
#include "render/Model3D.h"
#include "rig/CRigData.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <GL/gl.h>

#include <cmath>
#include <memory>
#include <vector>

using modelunits::roundHalfUp;
using modelunits::truncate;

namespace {
// Model3D element of the gaff spars.
constexpr int kGaffElement = 5;
// The gaff line runs on this far (1 m) before its first point to meet the mast.
constexpr double kMastReach = 100000.0;

// Turns a point about the y axis by t radians, leaving y alone. At a quarter turn (0, 0, 1) goes
// to (1, 0, 0) and (1, 0, 0) to (0, 0, -1).
Point3d RotY(const Point3d& p, double t)
{
    return Point3d(p.x * std::cos(t) + p.z * std::sin(t), p.y, -p.x * std::sin(t) + p.z * std::cos(t));
}

// The 33 outline points of the oval with their radial directions, turned by rotY(t).
struct Oval {
    // The two lists pair by index and must stay equally long, since QuadStrips reads dirs[k] for
    // every point k.
    std::vector<Point3d> points;
    std::vector<Point3d> dirs;
};

// Computes the oval from the two diameters and turns points and directions by the same angle, so
// they still match each other.
Oval TurnedOval(double a, double b, double t)
{
    int n = 0;
    Point3d* dirs = nullptr;
    std::unique_ptr<Point3d[]> pts(GeomUtil::compute_oval(a, b, &dirs, n));
    // The directions are owned only after the call, because compute_oval sets the pointer. Both
    // arrays are then freed on every way out.
    std::unique_ptr<Point3d[]> ownedDirs(dirs);
    Oval oval;
    for (int i = 0; i < n && pts; ++i) {
        oval.points.push_back(RotY(pts[i], t));
        // Missing directions become zero vectors, which keeps the pairing. Missing points give an
        // empty oval.
        oval.dirs.push_back(dirs ? RotY(dirs[i], t) : Point3d(0.0, 0.0, 0.0));
    }
    return oval;
}

// One quad strip per pair of consecutive points, the ring at each shifted by `shift`.
void QuadStrips(const Point3i* pts, int n, const Oval& oval, const Point3d& shift)
{
    // White stands in when there are no settings to give a spar colour.
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    if (GlobalSettings* settings = GetGlobalSettings())
        settings->Get3DSparsColour(colour);
    // Five points give four strips, and fewer than two draw nothing.
    for (int i = 1; i < n; ++i) {
        const Point3d prev(pts[i - 1]);
        const Point3d cur(pts[i]);
        glBegin(GL_QUAD_STRIP);
        glColor4fv(colour);
        for (size_t k = 0; k < oval.points.size(); ++k) {
            const Point3d o = oval.points[k] + shift;
            const Point3d& d = oval.dirs[k];
            glNormal3d(d.x, d.y, 0.0);
            // Each outline point sends its vertex on the current ring and then on the previous
            // one. This alternation is what a quad strip needs to join the two rings.
            glVertex3d(cur.x + o.x, cur.y + o.y, cur.z + o.z);
            glNormal3d(d.x, d.y, 0.0);
            glVertex3d(prev.x + o.x, prev.y + o.y, prev.z + o.z);
        }
        glEnd();
    }
}

// A straight oval tube between a and b with the given diameters.
void StraightOvalGL(const Point3i& a, const Point3i& b, int sectionLong, int sectionTran)
{
    std::vector<Point3i> ends = {a, b};
    Model3D model;
    model.PushOvalPipe(ends.data(), 2, Point2d(sectionLong, sectionTran), kGaffElement);
    model.DrawGL();
}

// A null rig counts as not using the library, so the spar's own sizes apply.
bool SectionLibraryInUse(CRigData* rig) { return rig && rig->GetRigUseSectionLib(); }

} // namespace

std::vector<Point3i> CRigGaff::drawnPoints(Point3i hoist, int mastBase, double mastAngle, Point3i dhowTack)
{
    std::vector<Point3i> pts = GetGaffPoints(hoist, mastBase, mastAngle, dhowTack);
    // The heel is run on along the first segment, away from the second point. With points at x 0
    // and 100000 and a section of 10000, the new first point lies at x -10000.
    if (m_lowerLength < m_sectionLong && pts.size() >= 2) {
        const Point3d first(pts[0]);
        const Point3d d = first - Point3d(pts[1]);
        const double len = d.norm();
        // Two coinciding first points give no direction, and this test avoids dividing by zero.
        if (len > 0.0) {
            const Point3d heel = first + d * (m_sectionLong / len);
            pts.insert(pts.begin(), Point3i(roundHalfUp(heel.x), roundHalfUp(heel.y), roundHalfUp(heel.z)));
        }
    }
    return pts;
}

void CRigGaff::DrawGL(Point3i hoist, int mastBase, double mastAngle, Point3i dhowTack)
{
    if (m_mastHoistHeight == 0 || m_upperLength == 0)
        return;
    const std::vector<Point3i> pts = drawnPoints(hoist, mastBase, mastAngle, dhowTack);
    // The ring is turned by the gaff's angle plus the mast's, since the gaff leans with its mast.
    const Oval oval = TurnedOval(m_sectionLong, m_sectionTran, m_gaffAngle + mastAngle);
    QuadStrips(pts.data(), static_cast<int>(pts.size()), oval, Point3d(0.0, 0.0, 0.0));
}

// Here the caller supplies finished points, so no heel is added and the ring turns by the gaff
// angle alone. The direction argument is not used.
void CRigGaff::DrawGL(Point3i* pts, int n, Point2d)
{
    glPushMatrix();
    if (m_mastHoistHeight != 0 && m_upperLength != 0 && n >= 1) {
        const Oval oval = TurnedOval(m_sectionLong, m_sectionTran, m_gaffAngle);
        if (!oval.points.empty()) {
            // Shifting by minus the first outline point puts that point of the ring exactly on the
            // given line, instead of the ring's own origin.
            const Point3d o0 = oval.points.front();
            QuadStrips(pts, n, oval, Point3d(-o0.x, -o0.y, -o0.z));
        }
    }
    glPopMatrix();
}

// The rig must not be null. The yards are tested on their own, outside the gaff's check, and use
// their own section sizes even when the rig works with the section library.
void CRigGaff::DrawGL(CRigData* rig)
{
    Point3i hoist;
    int base = 0;
    double angle = 0.0;
    Point3i dhowTack;
    placement(*rig, hoist, base, angle, dhowTack);
    DrawGL(hoist, base, angle, dhowTack);
    Point3i a;
    Point3i b;
    if (GetJackYardPoints(*rig, m_mastIndex, a, b, true))
        StraightOvalGL(a, b, m_jackYardSectionLong, m_jackYardSectionTran);
    if (GetTopSailYardPoints(*rig, m_mastIndex, a, b))
        StraightOvalGL(a, b, m_topsailYardSectionLong, m_topsailYardSectionTran);
}

// Unlike the OpenGL drawing, this takes the gaff points as they are, without running on a short
// heel, and adds the yards only when the gaff itself has hoist height and upper length. Library
// sections replace the ovals when the rig uses them.
void CRigGaff::DrawMesh(MeshWriter& w, CRigData* rig)
{
    Model3D model;
    const bool useLib = SectionLibraryInUse(rig);
    if (m_mastHoistHeight != 0 && m_upperLength != 0) {
        std::vector<Point3i> pts = GetGaffPoints(rig);
        const int n = static_cast<int>(pts.size());
        if (n > 1) {
            if (useLib) {
                model.PushSectionPipe(pts.data(), n, m_gaffSectionLibName, kGaffElement);
            } else {
                // This overload takes one size per point, so the constant section is repeated to
                // the length of the polyline.
                std::vector<Point2d> sizes(pts.size(), Point2d(m_sectionLong, m_sectionTran));
                model.PushOvalPipe(pts.data(), sizes.data(), n, kGaffElement);
            }
        }
        auto straight = [&](const Point3i& a, const Point3i& b, const CString& name, int sectionLong,
                            int sectionTran) {
            if (useLib) {
                model.PushSectionPipe(Point3d(a), Point3d(b), name, kGaffElement);
            } else {
                std::vector<Point3i> ends = {a, b};
                model.PushOvalPipe(ends.data(), 2, Point2d(sectionLong, sectionTran), kGaffElement);
            }
        };
        Point3i a;
        Point3i b;
        if (GetJackYardPoints(*rig, m_mastIndex, a, b, true))
            straight(a, b, m_jackYardSectionLibName, m_jackYardSectionLong, m_jackYardSectionTran);
        if (GetTopSailYardPoints(*rig, m_mastIndex, a, b))
            straight(a, b, m_topsailYardSectionLibName, m_topsailYardSectionLong, m_topsailYardSectionTran);
    }
    // Leaving before StartBlock keeps an empty block out of the export.
    if (model.Empty())
        return;
    CString name("gaff");
    // Mast 0 keeps the plain name. Other masts are numbered from 1, so index 1 gives
    // "Mizzen2-gaff".
    if (m_mastIndex != 0)
        name.Format("Mizzen%d-gaff", m_mastIndex + 1);
    w.StartBlock(name, "gaff", Point3d(0, 0, 0), Point3d(0, 0, 0));
    w.StartPolyFaceMesh();
    w.PushModel(model);
    w.EndPolyFaceMesh();
    w.EndBlock(name);
}

// Inner points fill the first half in order and outer points the second half backwards, so the
// list walks round the spar. With three points, the inner ones take slots 0, 1, 2 and the outer
// ones 5, 4, 3.
std::vector<Point2d> CRigGaff::GetOutline2d(Point3i hoist, int mastBase, double mastAngle, Point2d section,
                                            int planeAxis)
{
    const std::vector<Point3i> pts = drawnPoints(hoist, mastBase, mastAngle, Point3i(0, 0, 0));
    const size_t n = pts.size();
    std::vector<Point2d> outline(2 * n);
    const double h = m_sectionTran * 0.5;
    for (size_t i = 0; i < n; ++i) {
        const Point3i& p = pts[i];
        Point2d inner;
        Point2d outer;
        if (planeAxis == 0) {
            // The first point keeps this upright direction, which makes its edge horizontal: the
            // inner point lies section.x towards smaller x. Points in between use the chord of
            // their neighbours, and the last uses the final segment.
            Point3d t(0.0, 0.0, 1.0);
            if (i > 0 && i + 1 < n)
                t = Point3d(pts[i + 1] - pts[i - 1]);
            else if (i > 0)
                t = Point3d(pts[n - 1] - pts[n - 2]);
            const double len = std::sqrt(t.z * t.z + t.x * t.x);
            // The direction is turned a right angle and scaled to the section depth. For t.x
            // 30000, t.z 40000 and section 10000, f is 0.2 and the inner point moves by (-8000,
            // 6000). A zero length gives f 0, so both edges meet.
            const double f = len > 0.0 ? section.x / len : 0.0;
            inner = Point2d(p.x - t.z * f, p.z + t.x * f);
            outer = Point2d(p.x, p.z);
        } else {
            // The plan view runs the gaff along x, the front view up z.
            const double along = planeAxis == 1 ? p.x : p.z;
            inner = Point2d(p.y - h, along);
            outer = Point2d(p.y + h, along);
        }
        outline[i] = inner;
        outline[2 * n - 1 - i] = outer;
    }
    return outline;
}

std::vector<Point2d> CRigGaff::outlineInRig(CRigData& rig, int planeAxis)
{
    // The empty list tells both technical drawings that there is nothing to draw.
    if (m_mastHoistHeight == 0 || m_upperLength == 0)
        return {};
    Point3i hoist;
    int base = 0;
    double angle = 0.0;
    Point3i dhowTack;
    placement(rig, hoist, base, angle, dhowTack);
    // The section call needs somewhere to put the widest position, but the outline makes no use of
    // it.
    double k = 0.5;
    return GetOutline2d(hoist, base, angle, GetGaffSectionActual(rig, k), planeAxis);
}

void CRigGaff::DrawTechnicalXZ(DXFRender2D& dxf, CRigData* rig)
{
    std::vector<Point2d> outline = outlineInRig(*rig, 0);
    if (outline.empty())
        return;
    // The first point is repeated to close the polyline. DrawTechnical needs no such step, because
    // DrawPolygon closes its shape itself.
    outline.push_back(outline.front());
    dxf.WritePolyline(outline);
}

void CRigGaff::DrawTechnical(Gdiplus::Graphics& g, Point2i origin, double scale, CRigData* rig, int penWidth,
                             int planeAxis)
{
    const std::vector<Point2d> outline = outlineInRig(*rig, planeAxis);
    if (outline.empty())
        return;
    std::vector<Gdiplus::Point> polygon;
    polygon.reserve(outline.size());
    // Screen y grows downwards, so the height is subtracted. With origin (100, 400) and scale
    // 0.001, the point (50000, 200000) lands on (150, 200).
    for (const Point2d& p : outline)
        polygon.emplace_back(origin.x + roundHalfUp(scale * p.x), origin.y - roundHalfUp(scale * p.y));
    const Gdiplus::Pen pen(Gdiplus::Color(255, 0, 0, 0), static_cast<Gdiplus::REAL>(penWidth));
    g.DrawPolygon(&pen, polygon.data(), static_cast<INT>(polygon.size()));
}

// Works in the side view, where each Point2d holds the model's x and z. The extended gaff line is
// tested against one mast segment after another.
Point3i CRigGaff::GetMastCentrelinePoint(CRigData* rig, std::vector<Point3i>& pts)
{
    int count = 0;
    std::unique_ptr<Point3d[]> si(rig->GetCentreLineMastPointsFromBaseAbsSI(rig->GetActiveMast(), count, m_mastIndex));
    // Both lines need at least two points, and the direction below reads gaff[0] and gaff[1]
    // relying on this.
    if (!si || count < 2 || pts.size() < 2)
        return Point3i(0, 0, 0);
    std::vector<Point2d> mast;
    // The mast comes in metres and the gaff in model units, so the mast is converted before they
    // are compared.
    for (int i = 0; i < count; ++i)
        mast.emplace_back(GeomUtil::FromMeters(si[i].x), GeomUtil::FromMeters(si[i].z));
    std::vector<Point2d> gaff;
    for (const Point3i& p : pts)
        gaff.emplace_back(p.x, p.z);
    // The direction points from the second point back past the first. With x 200000 and 300000,
    // the added point lies at x 100000.
    const Point2d d(gaff[0].x - gaff[1].x, gaff[0].y - gaff[1].y);
    const double len = std::sqrt(d.x * d.x + d.y * d.y);
    if (len > 0.0)
        gaff.insert(gaff.begin(), Point2d(gaff[0].x + d.x * kMastReach / len, gaff[0].y + d.y * kMastReach / len));
    // The first mast segment that is hit wins, in the order the rig returned them. The hit's y is
    // the model's z, and the result lies on the centre plane at y 0.
    for (size_t i = 1; i < mast.size(); ++i) {
        Point2d hit;
        if (GeomUtil::PolylineLineIntersect(gaff.data(), static_cast<int>(gaff.size()), mast[i - 1], mast[i], hit))
            return Point3i(truncate(hit.x), 0, truncate(hit.y));
    }
    return Point3i(0, 0, 0);
}
