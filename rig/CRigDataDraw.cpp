// The rig drawn into the current OpenGL context: the main mast with its boom and
// bands, flicker, spinnaker poles, bowsprits and hoists, aftsprit, sheet markers and
// forestay deflectors, then every extra mast.
#include "rig/CRigData.h"

#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "render/UiUtils.h"
#include "rig/CMastData.h"
#include "rig/CRigGaff.h"
#include "rig/CSpinHoist.h"
#include "rig/SparDrawing.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <cmath>
#include <memory>

using modelunits::kHalfPi;
using modelunits::kPi;
using modelunits::truncate;

namespace {

constexpr double kRigDrawDegrees = kPi / 180.0;
// Growth of a band outline from the library (a ring grows by glspars::glspars::kBandGrowth).
constexpr int kBandOutlineGrowth = 500;
// Height step that gives the mast's direction at a band.
constexpr int kBandDirectionStep = 100;
constexpr double kMarkerRadius = 5000.0;
constexpr int kMarkerSlices = 10;
constexpr int kMarkerStacks = 10;

Point3d toD(const Point3i& p) { return Point3d(p.x, p.y, p.z); }

void vertex(const Point3i& p) { glVertex3i(p.x, p.y, p.z); }

} // namespace

// Picks the spar and wire colours, from the settings or as greys when there are none, and passes
// on to the overload that draws. Only this entry tests m_drawRigData; a direct call of the other
// overload draws regardless.
void CRigData::DrawGL(bool simpleCables, double lineWidth, bool drawBoom, bool rotateRig, bool drawSpinPoles)
{
    if (!m_drawRigData)
        return;
    const GlobalSettings* settings = GetGlobalSettings();
    const colourRef spars = settings ? settings->Get3DSparsColour() : colourRef(0.7f, 0.7f, 0.7f);
    const colourRef wires = settings ? settings->Get3DWiresColour() : colourRef(0.2f, 0.2f, 0.2f);
    DrawGL(spars, wires, simpleCables, lineWidth, drawBoom, rotateRig, drawSpinPoles);
}

void CRigData::DrawMastCurveGL(Point3i* points, int count, const colourRef& colour)
{
    // The first callback gives the section's size at a height, the second the rod's centre. Mast
    // points lie on one face of the section, so the centre is half its length towards -x: with l =
    // 200 the rod runs 100 in front of the point.
    glspars::MastRods(
        points, count, colour,
        [this](int z) { return Point2i(GetMastSectionLongAtZRef(0, z), GetMastSectionTranAtZRef(0, z)); },
        [this](const Point3i& p, int l) { return Point3d(p.x + truncate(-0.5 * l), p.y, p.z + m_mastBase); }, false);
}

void CRigData::DrawDeflectorGL(int h, int len, int off, Point3i target, const colourRef& c1, const colourRef& c2)
{
    drawDeflector(h, len, off, target, c1, c2, false);
}

// Draws in two stages. Up to glPopMatrix everything uses the matrix that beginMastDrawing leaves
// on the stack; the bowsprits, aftsprit, sheet markers, deflectors and extra masts follow outside
// it. A new part has to go on the side whose frame its points are given in.
void CRigData::DrawGL(const colourRef& c1, const colourRef& c2, bool, double lineWidth, bool drawBoom, bool rotateRig,
                      bool drawSpinPoles)
{
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    const ActiveMast s = m_activeMast;
    int count = 0;
    Point3i* pts = beginMastDrawing(rotateRig, c1, count);
    drawPBands(c1);

    // A mast without tube points has no top: what hangs from it (the box boom's swing
    // axis, the flicker) is left out.
    const bool hasTop = count > 0;
    Point3i top = hasTop ? pts[count - 1] : Point3i();
    top.z += m_mastBase;
    // g.z stays without the mast base and zG is the same height with it, so the two must not be
    // mixed.
    Point3i g = GetMastPositionAt(0, m_boomTackOffset + m_boomHeight, false, s);
    if (m_gaff && m_gaff->IsDhowSpar())
        g = g + m_dhowTack;
    const int zG = g.z + m_mastBase;
    // Both angles are held in degrees and turned to radians here. A boom angle of 10 with a rig
    // rotation of 4 gives a swing of -6 degrees.
    const double swing = -(m_boomAngle * kRigDrawDegrees) + m_rotationAngle * kRigDrawDegrees;
    const double tilt = -(m_boomAngleVert * kRigDrawDegrees);
    if (drawBoom && (hasTop || m_useSectionLib || m_boomCrossSection != 0))
        drawMainBoom(g, zG, top, swing, tilt, c1);

    // The current normal is OpenGL state and outlives the shape that set it, so it is cleared
    // before the lines that follow.
    glNormal3d(0, 0, 0);
    // The main mast's own backstay counts only when there are no extra masts; with them, only a
    // fisherman stay brings the flicker in.
    if (hasTop && m_flicker.GetBattenLen() > 0 && ((m_hasBackstay && m_masts.empty()) || m_hasFishermanStay)) {
        c2.GLColor();
        m_flicker.DrawFlickerBeamGL(Point3i(top.x + m_craneLength, top.y, top.z));
    }

    if (drawSpinPoles) {
        if (m_spinPoleLength != 0 && !m_spinBowsprit) {
            const int d = GetMastSectionLongAt(0, m_spinPoleHeight);
            Point3i e = GetSpinPoleEndPoint(0, false);
            GetRotationRealLocation(e);
            Point3i b = GetMastPositionAt(0, m_spinPoleHeight, false, s);
            b.x -= d;
            b.z += m_mastBase;
            // Ends level across: the quotient is infinite and r a quarter turn.
            const double r = e == b ? 0.0 : std::atan(static_cast<double>(e.x - b.x) / (e.y - b.y));
            c1.GLColor();
            glspars::SetMaterial();
            // The callback first tips the tube's z axis to -y, then turns it by r about z. With r
            // a quarter turn, (0, 0, 1) becomes (0, -1, 0) and then (-1, 0, 0), which is the line
            // from e to b when e lies straight along +x.
            glspars::Tube(d, toD(e), toD(b), [r](const Point3d& v) {
                const Point3d q(v.x, -v.z, v.y);
                return Point3d(q.x * std::cos(r) + q.y * std::sin(r), -q.x * std::sin(r) + q.y * std::cos(r), q.z);
            });
        }
        for (CSpinHoist* hoist : m_spinHoists) {
            if (hoist->GetSpinIsBowsprit())
                continue;
            float bobstay[4];
            c2.GetFloatVec(bobstay);
            // The hoist draws with the rig's rotation added to its pole angle. The call after
            // DrawGL takes that out again, leaving the hoist at m_spinPoleAngle; without it the
            // rotated angle would stay in the hoist.
            hoist->SetPoleAngle(m_spinPoleAngle + m_rotationAngle * kRigDrawDegrees);
            hoist->DrawGL(c1, bobstay);
            hoist->SetPoleAngle(m_spinPoleAngle);
        }
    }
    glNormal3d(0, 0, 0);
    if (drawBoom && m_boomHeight > 0 && m_boomLength > 0) {
        auto real = [this](Point3i p) {
            GetRotationRealLocation(p);
            return p;
        };
        const Point3i gooseneck(g.x, g.y, zG);
        // Adding shift to a turned point keeps the gooseneck fixed, since real(gooseneck) + shift
        // is the gooseneck again. The boom ends of vang and sheet need it to stay on the boom; the
        // sheet's hull end is turned without it.
        const Point3i shift = gooseneck - real(gooseneck);
        // The offset must lie strictly inside the boom: at 0 or at the full boom length no vang is
        // drawn, and the sheet below follows the same rule.
        if (m_vangOffset.x > 0 && m_vangOffset.x < m_boomLength)
            glspars::Line(c2, toD(GetVangPos(0)), toD(real(GetVangBoomPos(true, 0)) + shift));
        if (m_sheetBoomOffset > 0 && m_sheetBoomOffset < m_boomLength)
            glspars::Line(c2, toD(real(GetSheetBoomPos(true, 0)) + shift), toD(real(GetSheetHullPos(0))));
    }
    DrawCrane(c2);
    // Ends the matrix left by beginMastDrawing, so no return may be added between that call and
    // this line.
    glPopMatrix();

    if (drawSpinPoles) {
        if (m_spinPoleLength != 0 && m_spinBowsprit) {
            const int d = GetMastSectionLongAt(0, m_spinPoleHeight);
            // The bowsprit starts at the forestay's foot: in front of the mast by the section at
            // pin height plus m_forestayBase, and at the pin's height.
            const Point3i b(-(GetMastSectionLongAt(0, m_forestayPin) + m_forestayBase), 0, m_forestayPin);
            const Point3i e = GetSpinPoleEndPoint(0, false);
            c1.GLColor();
            glspars::SetMaterial();
            // This is the mapping used for the pole above with r fixed at a quarter turn, so the
            // tube's axis runs along x.
            glspars::Tube(d, toD(e), toD(b), [](const Point3d& v) {
                const Point3d q(v.x, -v.z, v.y);
                return Point3d(q.y, -q.x, q.z);
            });
            if (m_spinBobstayHeight != 0)
                glspars::Line(c2, Point3d(b.x - m_spinBobstayOffset, b.y, b.z - m_spinBobstayHeight), toD(e));
        }
        for (CSpinHoist* hoist : m_spinHoists) {
            if (!hoist->GetSpinIsBowsprit())
                continue;
            float bobstay[4];
            c2.GetFloatVec(bobstay);
            hoist->SetPoleAngle(m_spinPoleAngle + m_rotationAngle * kRigDrawDegrees);
            hoist->DrawGL(c1, bobstay);
            hoist->SetPoleAngle(m_spinPoleAngle);
        }
    }
    drawAftsprit(c1);
    drawSheetMarkers();
    DrawDeflectorGL(m_forestayHeight, m_forestayDeflector, m_forestayCrane,
                    Point3i(-(GetMastSectionLongAt(0, 0) + m_forestayBase), 0, m_forestayPin), c1, c2);
    drawStayDeflectors(0, c1, c2);
    if (m_multiMast) {
        for (int i = 0; i < GetNumMasts(); ++i) {
            CMastData* m = m_masts[static_cast<size_t>(i)];
            // Each extra mast is given the rig's active mast state before it draws, so that all
            // masts show the same one.
            m->SetActiveMast(m_activeMast);
            m->DrawGL(this, c1, c2, static_cast<float>(lineWidth), true, m->GetHasBackstay());
        }
    }
    glNormal3d(0, 0, 0);
}

void CRigData::drawPBands(const colourRef& c1)
{
    if (m_P <= 0)
        return;
    const ActiveMast s = m_activeMast;
    glspars::kBandColour.GLColor();
    const Point3i b = GetBoomPosition(0, s);
    // The difference of two mast points kBandDirectionStep apart gives the mast's slope. If x
    // changes by 2 over that step, the direction is about (2, 0, 100), and the outline is set by
    // it. The mast base is left out, as it would cancel.
    const Point3i d1 = b - GetMastPositionAt(0, b.z - kBandDirectionStep, false, s);
    const Point3i t = GetMastPositionAt(0, m_P, true, s);
    const Point3i d2 = t - GetMastPositionAt(0, m_P - kBandDirectionStep, true, s);
    const int zB = b.z + m_mastBase;
    const int zT = t.z + m_mastBase;
    if (m_useSectionLib) {
        // Both outlines go into one list, which GL_LINES reads in pairs, so each outline must add
        // an even number of points.
        std::vector<Point3f> list;
        PushSectionPoints(Point3i(b.x, b.y, zB), toD(d1), GetMastSectionLibName(0), list, kBandOutlineGrowth, false,
                          true);
        PushSectionPoints(Point3i(t.x, t.y, zT), toD(d2), GetMastSectionLibName(0), list, kBandOutlineGrowth, false,
                          true);
        glBegin(GL_LINES);
        for (const Point3f& p : list)
            glVertex3f(p.x, p.y, p.z);
        glEnd();
    } else {
        for (const auto& [p, z] : {std::pair<Point3i, int>(b, zB), std::pair<Point3i, int>(t, zT)}) {
            const int l = GetMastSectionLongAtZRef(0, z);
            UiUtils::GLDrawOval(Point3i(p.x - truncate(0.5 * l), p.y, z), Point3i(), l + glspars::kBandGrowth,
                                GetMastSectionTranAtZRef(0, z) + glspars::kBandGrowth);
        }
    }
    // The band colour would otherwise carry over to whatever is drawn next.
    c1.GLColor();
}

// A library section takes precedence over m_boomCrossSection; without one, 0 gives a box and any
// other value an oval. Only the box uses top, for its swing axis.
void CRigData::drawMainBoom(const Point3i& g, int zG, const Point3i& top, double swing, double tilt,
                            const colourRef& c1)
{
    const Point3i pivot(g.x, g.y, zG);
    if (m_useSectionLib) {
        Point3i a;
        Point3i b;
        sparBoomLine(0, BoomCentre, a, b);
        glspars::SectionBoom(a, b, m_boomSectionLibName, c1);
        return;
    }
    const int L = m_boomLength;
    if (m_boomCrossSection == 0) {
        const int w = m_boomSection.x / 2;
        const int h = m_boomSection.y;
        const Point3i axis = top - pivot;
        // The tilt comes first, while the boom still lies along x, and then the swing about the
        // line from pivot to top. In the other order the tilt's axis would no longer lie across
        // the boom.
        auto turn = [&](const Point3i& p) { return p.rotateYabout(pivot, tilt).rotateAbout(pivot, top, -swing); };
        auto turnNormal = [&](const Point3d& n) {
            // Normals turn about the origin: through the same two turns on a long vector.
            const double scale = 1e6;
            // Point3i holds whole numbers, so a unit normal would lose its fractions: 0.5 goes
            // through as 500000 and comes back as 0.5.
            const Point3i v(truncate(n.x * scale), truncate(n.y * scale), truncate(n.z * scale));
            const Point3i r = v.rotateY(tilt).rotateAbout(Point3i(0, 0, 0), axis, -swing);
            return Point3d(r.x / scale, r.y / scale, r.z / scale);
        };
        struct Face {
            Point3d normal;
            Point3i corners[4];
        };
        // The gooseneck height zG is the top of the box, which reaches down by h. Only the four
        // long faces are listed; the ends stay open.
        const Face faces[4] = {
            {Point3d(0, 0, 1), {Point3i(g.x, g.y - w, zG), Point3i(g.x + L, g.y - w, zG), Point3i(g.x + L, g.y + w, zG), Point3i(g.x, g.y + w, zG)}},
            {Point3d(0, 1, 0), {Point3i(g.x, g.y + w, zG), Point3i(g.x + L, g.y + w, zG), Point3i(g.x + L, g.y + w, zG - h), Point3i(g.x, g.y + w, zG - h)}},
            {Point3d(0, 0, -1), {Point3i(g.x, g.y + w, zG - h), Point3i(g.x + L, g.y + w, zG - h), Point3i(g.x + L, g.y - w, zG - h), Point3i(g.x, g.y - w, zG - h)}},
            {Point3d(0, -1, 0), {Point3i(g.x, g.y - w, zG - h), Point3i(g.x + L, g.y - w, zG - h), Point3i(g.x + L, g.y - w, zG), Point3i(g.x, g.y - w, zG)}},
        };
        c1.GLColor();
        glBegin(GL_QUADS);
        for (const Face& f : faces) {
            const Point3d n = turnNormal(f.normal);
            glNormal3d(n.x, n.y, n.z);
            for (const Point3i& p : f.corners)
                vertex(turn(p));
        }
        glEnd();
        glspars::BoxBoomBand(g, zG, w, h, m_E, c1, turn);
        return;
    }
    // The oval is placed by its centre line, half the section height under zG: 20000 with a height
    // of 3000 gives 18500.
    glspars::OvalBoom(Point3d(g.x, 0, zG - m_boomSection.y * 0.5), swing, tilt, m_boomSection, L, m_E, true, c1);
}

void CRigData::drawAftsprit(const colourRef& c1)
{
    const int L = m_aftspritLen;
    if (L <= 0)
        return;
    const Point3i p0 = GetMastPositionAt(0, 0, false, m_activeMast);
    const int xs = p0.x + m_aftspritBaseOffset;
    const int zs = p0.z + m_mastBase + m_aftspritBaseHeight;
    const int dz = m_aftspritEndHeight - m_aftspritBaseHeight;
    const int ze = truncate(static_cast<double>(zs) + dz);
    // L is the length along the spar, so the horizontal run comes from Pythagoras: L = 5000 with
    // dz = 3000 gives 4000. If dz is as large as L or larger, up or down, the run stays 0 and the
    // spar stands upright.
    double hx = 0.0;
    if (dz == L)
        hx = 0.0;
    else if (dz == 0)
        hx = L;
    else if (static_cast<double>(L) * L > static_cast<double>(dz) * dz)
        hx = modelunits::roundHalfUp(std::sqrt(static_cast<double>(L) * L - static_cast<double>(dz) * dz));
    const int xe = truncate(xs + hx);
    // r is the lean from the vertical: a run of 4000 over a rise of 3000 gives about 53 degrees.
    // Level ends would divide by zero and take a quarter turn instead.
    const double r = zs != ze ? std::atan(static_cast<double>(xs - xe) / (zs - ze)) : kHalfPi;
    c1.GLColor();
    glspars::SetMaterial();
    glspars::Tube(m_aftspritDiameter, Point3d(xs, p0.y, zs), Point3d(xe, p0.y, ze),
                  [r](const Point3d& v) { return v.rotateY(r); });
}

void CRigData::drawSheetMarkers()
{
    GLUquadric* quadric = gluNewQuadric();
    for (const Point3i& q : {GetSpinSheetPoint(), GetSpinGuySheetPoint()}) {
        // A point with any coordinate at 0 gets no marker, even if the other two are set.
        if (q.x == 0 || q.y == 0 || q.z == 0)
            continue;
        for (int side : {1, -1}) {
            glTranslated(q.x, side * q.y, q.z);
            gluSphere(quadric, kMarkerRadius, kMarkerSlices, kMarkerStacks);
            // Undoes the translation by its exact opposite, so that the next marker and all later
            // drawing start from the same matrix.
            glTranslated(-q.x, -side * q.y, -q.z);
        }
    }
    gluDeleteQuadric(quadric);
}
