// The sail drawn in OpenGL, placed in its rig: its surface, sections and curves, the
// cutting pattern's panels and seams, battens, details, patches, sheet lines and the
// measurement's geodesics as its display flags choose, compiled into the display list
// the sail keeps until it changes; and its chord and girth lines.
#include "sail/CBasicSail.h"

#include "cutting/zones/CSailCuttingPattern.h"
#include "geometry/GeomUtil.h"
#include "geometry/NewArray.h"
#include "geometry/curves/BezierChain.h"
#include "geometry/curves/LeechCurve.h"
#include "geometry/curves/LuffCurve.h"
#include "patches/CSailPatch.h"
#include "platform/HostMessages.h"
#include "platform/MessageSink.h"
#include "render/scene/CSailRender.h"
#include "sail/detail/SheetLead.h"
#include "sail/details/CSailBatten.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <GL/gl.h>
#include <vector>

namespace {

// A Cunningham patch stands this far off the sail (model units, 0.5 mm), so that the
// patch it sits on does not hide it.
constexpr double kCunninghamPatchLift = 50.0;
// A symmetric spinnaker's girth is taken across from this far (model units, 10 cm)
// forward of its leech point: its luff is no straight line to measure square to.
constexpr int kSpinnakerGirthReach = 10000;

void Vertex(const Point3i& p) { glVertex3d(p.x, p.y, p.z); }

void Segment(const Point3i& a, const Point3i& b)
{
    Vertex(a);
    Vertex(b);
}

// Shiny lit colour for the battens and details.
void MaterialSetUp()
{
    static const GLfloat shininess = 10.0f;
    static const GLfloat specular[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    static const GLfloat ambient[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SHININESS, &shininess);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
}

// A genoa's or asymmetric's lead, in sail coordinates: the surface path in black and
// the straight line from its luff point by the clew to the deck in red. A slab-reefed
// genoa's lead runs to its reef, above the reef cut, which is lifted for it.
void DrawGenoaSheetGL(CBasicSail& sail)
{
    const sheetlead::Lead lead = sheetlead::GenoaLead(sail);
    Point3i end;
    // Fewer than two surface points give no direction to carry on: no lead is drawn.
    if (!sheetlead::DeckEnd(lead.path, lead.clew, sail.GetFootSerial(), end))
        return;
    glPushAttrib(GL_ENABLE_BIT);
    if (lead.reefed)
        glDisable(GL_CLIP_PLANE0);
    glColor3f(0.0f, 0.0f, 0.0f);
    glBegin(GL_LINE_STRIP);
    for (const Point3i& p : lead.path)
        Vertex(p);
    Vertex(end);
    glEnd();
    glColor3f(1.0f, 0.0f, 0.0f);
    glBegin(GL_LINE_STRIP);
    Vertex(lead.luff);
    Vertex(lead.clew);
    Vertex(end);
    glEnd();
    glPopAttrib();
}

// A spinnaker's sheet from its placed clew, halyard and tack line, in rig coordinates.
void DrawSpinnakerLinesGL(CBasicSail& sail, CRigData& rig, const Point3i& clew)
{
    const sheetlead::SpinRig r = sheetlead::SpinnakerRig(sail, rig);
    glColor3f(0.0f, 0.0f, 0.0f);
    glBegin(GL_LINES);
    if (r.sheet != Point3i())
        Segment(clew, r.sheet);
    Segment(r.head, r.mast);
    if (r.tack != r.pole)
        Segment(r.tack, r.pole);
    glEnd();
}

} // namespace

CGLEnabledView::CGLDispList* CBasicSail::GetGLDispList(HWND window, bool depthWrite, bool normalise)
{
    if (!m_viewDirty && !m_geomDirty)
        return m_displayList;
    if (m_displayList->GetListId() == 0) {
        m_displayList->SetListId(glGenLists(1));
        // The drawing still goes on: the list commands fail and it is drawn at once.
        if (m_displayList->GetListId() == 0)
            AfxMessageBox("failed to create display list", MB_ICONEXCLAMATION);
    }
    const GLuint list = m_displayList->GetListId();
    glNewList(list, GL_COMPILE);
    DrawGL(m_displayList, window, 1.0, depthWrite, normalise, true);
    // Only the list begun here is ended: without one, ending would be an error of its own.
    GLint compiling = 0;
    glGetIntegerv(GL_LIST_INDEX, &compiling);
    if (list != 0 && static_cast<GLuint>(compiling) == list)
        glEndList();
    m_displayList->SetEmpty(list == 0);
    m_viewDirty = false;
    m_extraDirty = true;
    return m_displayList;
}

void CBasicSail::DrawGL(CGLEnabledView::CGLDispList*, HWND window, double lineWidth, bool depthWrite, bool normalise,
                        bool notify)
{
    if (m_geomDirty)
        rebuild_surface();
    if (notify)
        platform::PostToMainWindow(WM_DESIGN_CHANGED, 0, reinterpret_cast<LPARAM>(this));
    const GlobalSettings* settings = GetGlobalSettings();
    const colourRef verticals = settings->Get3DVerticalsColour();
    const colourRef section = settings->Get3DSectionColour();
    const colourRef highlight = settings->Get3DSectionHighlightColour();
    if (normalise)
        TranslateScaleGL();
    glColor3f(1.0f, 0.0f, 0.0f);

    Point3i clew;
    Point3i tack;
    DoSailAlignmentGL(normalise, clew, tack);
    if (m_showSurface || m_showMesh) {
        if (!depthWrite)
            glDepthMask(GL_FALSE);
        m_surface.RenderOpenGL(m_showSurface, m_showMesh, m_3DScale, nullptr);
        if (!depthWrite)
            glDepthMask(GL_TRUE);
        if (m_geomDirty)
            rebuild_surface();
    }
    if (m_showTangents)
        m_surface.DrawTangentGL(m_3DScale);
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    if (m_showSections)
        for (CSailSection* s : m_sections) {
            const colourRef& c = s->IsSelected() ? highlight : section;
            glColor4f(c.r, c.g, c.b, c.a);
            s->DrawGL(m_3DScale);
            if (m_showChords) {
                s->DrawChordGL(m_3DScale);
                DrawChordsGL();
            }
        }
    if (m_showVerticals) {
        glColor4f(verticals.r, verticals.g, verticals.b, verticals.a);
        m_luffCurve->DrawGL(m_3DScale);
        m_maxCurve->DrawGL(m_3DScale);
        m_leechCurve->DrawGL(m_3DScale);
    }
    glEnable(GL_COLOR_MATERIAL);
    if (m_showPanels && m_cuttingPattern != nullptr) {
        glDepthMask(GL_FALSE);
        CSailRender(m_cuttingPattern).DrawSailGL();
        glDepthMask(GL_TRUE);
    }
    if (m_showSeams && m_cuttingPattern != nullptr) {
        glDepthMask(GL_FALSE);
        m_cuttingPattern->DrawGL(m_3DScale, nullptr);
        DrawKnockbackCutoutGL(m_cuttingPattern->GetKnockbackData(), m_cuttingPattern->GetCutoutData());
        glDepthMask(GL_TRUE);
    }
    if (m_showBattens) {
        MaterialSetUp();
        for (CSailBatten* batten : m_battens)
            batten->DrawGL();
    }
    if (m_showDetails) {
        MaterialSetUp();
        glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
        DrawDetailsGL(lineWidth, window, depthWrite);
    }
    if (m_showPatches || m_showPatchOutlines) {
        glPushMatrix();
        CSailRender(m_cuttingPattern).DrawUVCoversGL(this, m_showPatches, m_showPatchOutlines);
        glPopMatrix();
        glPushMatrix();
        for (CSailPatch* patch : m_patches) {
            glPushMatrix();
            if (patch->GetLocation() == PatchLocation::Cunningham)
                glTranslated(0.0, kCunninghamPatchLift, 0.0);
            patch->DrawGL(lineWidth, m_showPatches, m_showPatchOutlines);
            glPopMatrix();
        }
        glPopMatrix();
    }
    if ((m_sailType == Genoa || m_sailType == Asym) && m_showSheetLines)
        DrawGenoaSheetGL(*this);
    if (m_showGeodesics) {
        m_measure.DrawLeechGeodesicGL();
        m_measure.DrawLuffGeodesicGL();
        m_measure.DrawGirthsGL(true);
    }
    glDisable(GL_CLIP_PLANE0);
    // The reef level, then the placement.
    glPopMatrix();
    glPopMatrix();

    if ((m_sailType == Spinnaker || m_sailType == Asym) && m_rig != nullptr && m_showSheetLines)
        DrawSpinnakerLinesGL(*this, *m_rig, clew);
    glDisable(GL_COLOR_MATERIAL);
}

void CBasicSail::DrawChordsGL()
{
    const Point3i o = GetOrigin(MAST_MAX_BEND);
    const Point3i c = GetClewSurface();
    const Point3i h = GetHead(true, MAST_MAX_BEND);
    const Point3i ha = GetHeadAft();
    switch (m_sailType) {
    case Main:
    case Genoa:
    case Spinnaker:
    case Asym:
    case GaffTopsail:
        glBegin(GL_LINES);
        Segment(o, h);
        Segment(c, ha);
        glEnd();
        return;
    case Gaff:
    case Dhow: {
        const Point3i th = GetThroat();
        glBegin(GL_LINES);
        Segment(o, th);
        Segment(th, h);
        Segment(c, ha);
        glEnd();
        return;
    }
    case GaffLow:
        glBegin(GL_LINES);
        Segment(h, ha);
        glEnd();
        glBegin(GL_LINES);
        Segment(o, h);
        Segment(c, ha);
        glEnd();
        return;
    default:
        return;
    }
}

int CBasicSail::DrawGirthGL(double fraction)
{
    if (m_geomDirty)
        rebuild_surface();
    const Point3i O = GetOrigin(MAST_MAX_BEND);
    const Point3i H = GetHead(false, MAST_MAX_BEND);
    Point3i headEnd = H;
    if ((m_sailType == Main || m_sailType == Genoa) && m_diagIncHeadBoard)
        headEnd.x -= m_headBoardWidth;
    const Point3i C = GetClew();
    SailSurface& surface = GetSurface(0.0);
    if (m_sailType == Spinnaker || m_sailType == Asym)
        surface.SetSpin(true);

    // The standard girth points have leech points of their own; other fractions are
    // taken along the clew-to-head geodesic and brought onto the leech at that height.
    Point3i L;
    if (fraction == 0.25)
        L = GetQuarterLeechPoint();
    else if (fraction == 0.5)
        L = GetHalfLeechPoint();
    else if (fraction == 0.75)
        L = GetThreeQuarterLeechPoint();
    else {
        int n = 0;
        std::vector<Point3i> G = newarray::Take(surface.ComputeGeodesic(C, H, n, 1.0), n);
        const int count = static_cast<int>(G.size());
        const Point3i X = GeomUtil::PointOnPolyLine(G.data(), count, GeomUtil::SumLength(G.data(), count) * fraction);
        L = m_leechCurve->GetPointAtZ(X.z);
    }
    const Point3i Q = GeomUtil::FindClosestPointOnLine(O, headEnd, L);
    const Point3i S = m_sailType == Spinnaker ? L - Point3i(kSpinnakerGirthReach, 0, 0) : Q;
    Point3i M;
    if (!GeomUtil::BezierCurvePlaneIntersect(&m_luffCurve->GetCurve(), S, L, M)) {
        MessageBoxA(nullptr, "Error!!", "CBasicSail::DrawGirthGL() : Could not find luff point", MB_ICONERROR);
        return 0;
    }
    int n = 0;
    const std::vector<Point3i> girth = newarray::Take(surface.ComputeGeodesic(M, L, n, 1.0), n);
    if (!girth.empty()) {
        glBegin(GL_LINE_STRIP);
        glColor3f(0.0f, 0.0f, 0.0f);
        for (const Point3i& p : girth)
            Vertex(p);
        glEnd();
    }
    return 0;
}
