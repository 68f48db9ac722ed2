// An extra mast drawn into the current OpenGL context: its mast, bands, boom, crane
// and flicker, vang and sheet, and forestay deflectors, turned by its own rotation.
#include "rig/CMastData.h"

#include "geometry/ModelRounding.h"
#include "render/UiUtils.h"
#include "rig/CRigData.h"
#include "rig/CRigGaff.h"
#include "rig/SparDrawing.h"

#include <GL/gl.h>
#include <cmath>

using modelunits::kPi;
using modelunits::truncate;

namespace {

// Draws one extra mast with fixed-function OpenGL. DrawGL gets the tube points from
// beginMastDrawing, then sets bands, boom, crane, wires and deflectors on the mast in its active
// bend state. Positions on the mast come without m_mastBase, so the base is added to z before
// drawing. The box boom is built straight along x, then tilted and swung about its pivot at the
// mast. Colour, line width and matrix are shared OpenGL state, so the order of the calls matters.
constexpr double kMastDrawDegrees = kPi / 180.0;

Point3d toD(const Point3i& p) { return Point3d(p.x, p.y, p.z); }
void vertex(const Point3i& p) { glVertex3i(p.x, p.y, p.z); }

} // namespace

void CMastData::DrawMastCurveGL(Point3i* points, int count, const colourRef& colour)
{
    // A tube point lies on the face with the larger x, so a rod of section l is centred half of l
    // below it: with offset 1000, p.x 300 and l 200 the centre is at x 1200.
    glspars::MastRods(
        points, count, colour, [this](int z) { return Point2i(GetMastSectionLongAt(z), GetMastSectionTranAt(z)); },
        [this](const Point3i& p, int l) {
            return Point3d(m_mastOffset + truncate(p.x - 0.5 * l), p.y, p.z + m_mastBase);
        },
        true);
}

void CMastData::DrawDeflectorGL(int h, int len, int off, Point3i target, const colourRef& c1, const colourRef& c2)
{
    drawDeflector(h, len, off, target, c1, c2, true);
}

void CMastData::DrawGL(CRigData* /*rig*/, const colourRef& c1, const colourRef& c2, float lineWidth, bool drawBoom,
                       bool hasBackstay)
{
    glLineWidth(lineWidth);
    const ActiveMast s = m_activeMast;
    int count = 0;
    Point3i* pts = beginMastDrawing(true, c1, count);

    if (m_P > 0) {
        glspars::kBandColour.GLColor();
        for (int h : {0, m_P}) {
            const Point3i b = GetMastPositionAt(h, true, s);
            const int l = GetMastSectionLongAt(b.z + m_mastBase);
            UiUtils::GLDrawOval(Point3i(truncate(b.x - 0.5 * GetMastSectionLongAt(b.z)), b.y, b.z + m_mastBase), Point3i(),
                                l + glspars::kBandGrowth, l + glspars::kBandGrowth);
        }
        // Puts the mast colour back after the bands have changed the current one.
        c1.GLColor();
    }

    // A mast without tube points has no top: what hangs from it (a library boom's swing
    // axis, the crane and flicker) is left out.
    const bool hasTop = count > 0;
    const Point3i top = hasTop ? pts[count - 1] + Point3i(m_mastOffset, 0, m_mastBase) : Point3i();
    Point3i g = GetMastPositionAt(m_boomHeight, false, s);
    if (m_gaff && m_gaff->IsDhowSpar())
        g = g + m_dhowTack;
    const int zG = g.z + m_mastBase;
    // The angles are stored in degrees and turned to radians here. The mast's own rotation counts
    // against the boom angle: a boom angle of 10 with a rotation of 4 gives a swing of -6 degrees.
    const double swing = -(m_boomAngle * kMastDrawDegrees) + m_rotationAngle * kMastDrawDegrees;
    const double tilt = -(m_boomAngleVert * kMastDrawDegrees);
    const Point3i pivot(g.x, g.y, zG);
    const int L = m_boomLength;
    if (m_useSectionLib) {
        if (hasTop) {
            // The library boom swings about the line from the pivot to the mast top, while the box
            // boom below swings about the vertical.
            const Point3i end = Point3i(g.x + L, g.y, zG).rotateYabout(pivot, tilt).rotateAbout(pivot, top, -swing);
            glspars::SectionBoom(pivot, end, m_boomSectionLibName, c1);
        }
    } else if (m_boomCrossSection == 0) {
        const int w = m_boomSection.x / 2;
        const int h = m_boomSection.y;
        // The boom's y is the corner's alone, as the stored design draws it.
        auto far = [&](int y, int z) { return Point3i(g.x + L, y, z).rotateYabout(pivot, tilt).rotateZabout(pivot, swing); };
        // Tilt comes before swing: the tilt turns about the y direction, which is square to the
        // boom only while the boom still lies along x.
        auto nearCorner = [&](int y, int z) { return Point3i(g.x, y, z).rotateYabout(pivot, tilt).rotateZabout(pivot, swing); };
        // The first corner is repeated to close the strip, so five pairs of points give four side
        // faces. The section hangs below the pivot, from zG down to zG - h.
        const int corners[5][2] = {{-w, zG}, {w, zG}, {w, zG - h}, {-w, zG - h}, {-w, zG}};
        c1.GLColor();
        glBegin(GL_QUAD_STRIP);
        for (const auto& c : corners) {
            vertex(nearCorner(c[0], c[1]));
            vertex(far(c[0], c[1]));
        }
        glEnd();
        glspars::BoxBoomBand(g, zG, w, h, m_E, c1,
                             [&](const Point3i& p) { return p.rotateYabout(pivot, tilt).rotateZabout(pivot, swing); });
    } else {
        glspars::OvalBoom(Point3d(g.x, 0, zG), swing, tilt, m_boomSection, L, m_E, false, c1);
    }

    if (hasTop && (hasBackstay || m_hasFishermanStay || m_showCrane)) {
        const Point3i craneEnd(top.x + GetCraneLength(), top.y, top.z);
        c2.GLColor();
        glBegin(GL_LINE_STRIP);
        vertex(top);
        vertex(craneEnd);
        glEnd();
        if (m_flicker.GetBattenLen() > 0)
            m_flicker.DrawFlickerBeamGL(craneEnd);
    }
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glDisable(GL_COLOR_MATERIAL);

    if (drawBoom && m_boomHeight > 0 && m_boomLength > 0) {
        auto real = [this](Point3i p) {
            GetRotationRealLocation(p);
            return toD(p);
        };
        if (m_vangOffset.x > 0 && m_vangOffset.x < m_boomLength)
            glspars::Line(c2, real(GetVangPos()), real(GetVangBoomPos(true)));
        if (m_sheetBoomOffset > 0 && m_sheetBoomOffset < m_boomLength)
            glspars::Line(c2, real(GetSheetBoomPos(true)), real(GetSheetHullPos()));
    }
    drawStayDeflectors(m_mastOffset, c1, c2);
    // The method has no early return before this pop; one added above would leave the matrix stack
    // unbalanced for later drawing.
    glPopMatrix();
}
