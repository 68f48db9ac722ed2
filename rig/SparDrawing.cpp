// Shared drawing pieces of the rig's spars.
#include "rig/SparDrawing.h"

#include "geometry/GeomUtil.h"

#include "geometry/ModelRounding.h"
#include "render/Model3D.h"
#include "render/UiUtils.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <cmath>
#include <memory>

using modelunits::kHalfPi;
using modelunits::kPi;
using modelunits::truncate;

namespace glspars {

namespace {
constexpr float kShininess = 20.0f;
// The boom's element of a section pipe.
constexpr OvalElement kBoomElement = 4;

void vertex(const Point3i& p) { glVertex3i(p.x, p.y, p.z); }
constexpr double kDeflectorBlockLength = 3000.0;
constexpr int kDeflectorBlockHalf = 1500;
constexpr double kDeflectorWidthOfSection = 0.25;
constexpr float kSpecular[4] = {1.0f, 1.0f, 1.0f, 1.0f};
} // namespace

// Ambient and diffuse are not set here; Line gets them from the current colour through colour
// material.
void SetMaterial()
{
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, kShininess);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, kSpecular);
}

void MastRods(const Point3i* points, int count, const colourRef& colour,
              const std::function<Point2i(int)>& section,
              const std::function<Point3d(const Point3i&, int)>& rodEnd, bool simple)
{
    if (points == nullptr || count < 2)
        return;
    GLUquadric* quadric = gluNewQuadric();
    colour.GLColor();
    // Each pair of neighbouring points gives one rod, so count points make count - 1 rods.
    for (int i = 0; i + 1 < count; ++i) {
        const Point2i si = section(points[i].z);
        const Point2i sj = section(points[i + 1].z);
        const Point3d a = rodEnd(points[i], si.x);
        const Point3d b = rodEnd(points[i + 1], sj.x);
        // The mean of the two end sections, then halved to a semi-axis: lengths of 300 and 200
        // give 250, then 125.
        const double semiLong = (si.x + sj.x) / 2.0 * 0.5;
        const double semiTran = (si.y + sj.y) / 2.0 * 0.5;
        if (simple)
            UiUtils::GLDrawSimpleRod(quadric, a, b, semiLong, semiTran, false);
        else
            UiUtils::GLDrawRod(quadric, a, b, semiLong, semiTran, false);
    }
    gluDeleteQuadric(quadric);
}

void Line(const colourRef& colour, const Point3d& a, const Point3d& b)
{
    // Colour material stays enabled after the call, so later glColor calls go on changing the
    // material.
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    colour.GLColor();
    SetMaterial();
    glBegin(GL_LINES);
    glVertex3d(a.x, a.y, a.z);
    glVertex3d(b.x, b.y, b.z);
    glEnd();
}

void Tube(int d, const Point3d& e, const Point3d& b, const std::function<Point3d(const Point3d&)>& turn)
{
    Point3d* dirsRaw = nullptr;
    int n = 0;
    // compute_oval hands back two arrays, the ring and, through dirsRaw, its normals. Both are
    // owned here and released with delete[], and dirsRaw may be wrapped only after this call has
    // set it.
    std::unique_ptr<Point3d[]> ring(GeomUtil::compute_oval(d / 2, d / 2, &dirsRaw, n));
    std::unique_ptr<Point3d[]> dirs(dirsRaw);
    if (!ring || !dirs)
        return;
    glBegin(GL_QUAD_STRIP);
    // Each step adds one vertex at e and one at b. Nothing here joins the last pair to the first,
    // so the tube closes only if the ring repeats its first point.
    for (int k = 0; k < n; ++k) {
        const Point3d p = turn(ring[k]);
        const Point3d nrm = turn(dirs[k]);
        glNormal3d(nrm.x, nrm.y, 0.0);
        glVertex3d(e.x + p.x, e.y + p.y, e.z + p.z);
        glNormal3d(nrm.x, nrm.y, nrm.z);
        glVertex3d(b.x + p.x, b.y + p.y, b.z + p.z);
    }
    glEnd();
}

void OvalBoom(const Point3d& at, double swing, double tilt, const Point2i& section, int length, int E,
                            bool reversedNormals, const colourRef& c1)
{
    Point3d* dirsRaw = nullptr;
    int n = 0;
    std::unique_ptr<Point3d[]> ring(GeomUtil::compute_oval(section.y, section.x, &dirsRaw, n));
    std::unique_ptr<Point3d[]> dirs(dirsRaw);
    if (!ring || !dirs)
        return;
    glPushMatrix();
    glTranslated(at.x, at.y, at.z);
    // OpenGL applies these to the vertices in reverse: tilt first, then swing, then the move to
    // at. glRotated takes degrees, so a swing of kPi / 6 becomes -30.
    glRotated(swing * (-180.0 / kPi), 0, 0, 1);
    glRotated(tilt * 180.0 / kPi, 0, 1, 0);
    c1.GLColor();
    glBegin(GL_QUAD_STRIP);
    for (int k = 0; k < n; ++k) {
        // The quarter turn about y sets the ring across the boom, so adding length to x gives the
        // far end.
        const Point3d p = ring[k].rotateY(kHalfPi);
        Point3d d = dirs[k].rotateY(kHalfPi);
        if (reversedNormals)
            d = Point3d(-d.x, -d.y, -d.z);
        glNormal3d(d.x, d.y, d.z);
        glVertex3d(p.x, p.y, p.z);
        glNormal3d(d.x, d.y, d.z);
        glVertex3d(p.x + length, p.y, p.z);
    }
    glEnd();
    // Drawn before glPopMatrix so that the band swings and tilts with the boom. No normals are
    // asked for, and a null ring2 just leaves the strip empty.
    if (E > 0) {
        int m = 0;
        std::unique_ptr<Point3d[]> ring2(
            GeomUtil::compute_oval(section.y + kBandGrowth, section.x + kBandGrowth, nullptr, m));
        kBandColour.GLColor();
        glBegin(GL_LINE_STRIP);
        for (int k = 0; ring2 && k < m; ++k) {
            const Point3d p = ring2[k].rotateY(kHalfPi);
            glVertex3d(E + p.x, p.y, p.z);
        }
        glEnd();
        c1.GLColor();
    }
    glPopMatrix();
}

void SectionBoom(const Point3i& a, const Point3i& b, const CString& name, const colourRef& c1)
{
    // The model is built, drawn and dropped within each call; nothing is kept between frames.
    Model3D model;
    model.PushSectionPipe(Point3d(a.x, a.y, a.z), Point3d(b.x, b.y, b.z), name, kBoomElement);
    c1.GLColor();
    SetMaterial();
    model.DrawGL();
}

void BoxBoomBand(const Point3i& g, int zG, int halfWidth, int depth, int E, const colourRef& c1,
                 const std::function<Point3i(const Point3i&)>& turn)
{
    if (E <= 0)
        return;
    const int w = halfWidth;
    const int h = depth;
    kBandColour.GLColor();
    const int x = g.x + E;
    // The fifth corner repeats the first because a line strip does not close itself. With g.y 0, w
    // 500, h 2000 and zG 10000, y runs from -1500 to 1500 and z from 7000 to 11000.
    const int yz[5][2] = {{g.y + w + kBandGrowth, zG - h - kBandGrowth}, {g.y - w - kBandGrowth, zG - h - kBandGrowth},
                          {g.y - w - kBandGrowth, zG + kBandGrowth}, {g.y + w + kBandGrowth, zG + kBandGrowth},
                          {g.y + w + kBandGrowth, zG - h - kBandGrowth}};
    glBegin(GL_LINE_STRIP);
    for (const auto& p : yz)
        vertex(turn(Point3i(x, p[0], p[1])));
    glEnd();
    c1.GLColor();
}

void Deflector(const Point3i& u, const Point3i& b, int zB, int sectionLong, int sectionTran, int len,
                             const Point3i& target, const colourRef& c1, const colourRef& c2, bool colourMaterial)
{
    const int w = truncate(sectionTran * kDeflectorWidthOfSection);
    // With b.x 10000, sectionLong 2000 and sectionTran 400, w is 100 and cx is 10000 - 2000 - 1500
    // + 50 = 6550. Both lines then start at f, half a block length lower in x, at 5050.
    const int cx = truncate(b.x - sectionLong - kDeflectorBlockHalf + w * 0.5);
    if (colourMaterial) {
        glEnable(GL_COLOR_MATERIAL);
        glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    }
    c1.GLColor();
    UiUtils::GLDrawCuboid(Point3d(cx, b.y, zB), kDeflectorBlockLength, w, w);
    const Point3i f(cx - kDeflectorBlockHalf, b.y, zB);
    // The share of the way from target to u at the height zB - len / 2. With u.z 20000, target.z
    // 0, zB 16000 and len 2000 it is 15000 / 20000 = 0.75. Equal heights would divide by zero, so
    // t is 0 and q falls on target. t is not clamped, so a height outside the stay's ends puts q
    // on its extension.
    const double t = u.z != target.z ? (zB - len * 0.5 - target.z) / (u.z - target.z) : 0.0;
    const Point3i q = target * (1.0 - t) + u * t;
    c2.GLColor();
    glBegin(GL_LINES);
    vertex(f);
    vertex(u);
    vertex(f);
    vertex(q);
    glEnd();
}

} // namespace glspars
