// An older-layout panel drawn into the 3D view: its boundary and its seams as line
// strips on the sail, each seam following the sail surface between its two ends.
#include "cutting/legacy/CSailPanel.h"

#include "cutting/zones/CSailRadialCut.h"
#include "geometry/ModelRounding.h"
#include "geometry/GeomUtil.h"
#include "geometry/curves/SailSurface.h"
#include "platform/MessageSink.h"
#include "sail/CBasicSail.h"
#include "settings/GlobalSettings.h"

#include <GL/gl.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {

// The turns of a spinnaker's surface its seams follow, to the digits stored designs
// were drawn with: a quarter turn for the lower seams of a radial layout, an eighth
// turn either way for the two parts of a bi-radial one.
constexpr double kQuarterTurn = modelunits::kHalfPi;
constexpr double kEighthTurn = modelunits::kPi / 4;
constexpr double kHalfwayPercent = 50.0;
constexpr double kDrawGLPercent = 100.0;

void DrawGLStrip(const Point3i* pts, int n)
{
    if (pts == nullptr || n < 1)
        return;
    glBegin(GL_LINE_STRIP);
    for (int i = 0; i < n; ++i)
        glVertex3d(pts[i].x, pts[i].y, pts[i].z);
    glEnd();
}

void DrawGLStrip(const std::vector<Point3i>& pts) { DrawGLStrip(pts.data(), static_cast<int>(pts.size())); }

void SeamStrip(const Point3i* pts, int n)
{
    glColor3f(0.0f, 0.0f, 1.0f);
    DrawGLStrip(pts, n);
}

void SeamStrip(const std::vector<Point3i>& pts) { SeamStrip(pts.data(), static_cast<int>(pts.size())); }

// The seam line on the surface from a to b, drawn blue.
void GeodesicStrip(SailSurface& surface, Point3i a, Point3i b)
{
    int n = 0;
    std::unique_ptr<Point3i[]> line(surface.ComputeGeodesic(a, b, n, 1.0));
    SeamStrip(line.get(), n);
}

bool DrawGLIsSpinnaker(CBasicSail* sail)
{
    return sail != nullptr &&
           (sail->GetSailType() == CBasicSail::Spinnaker || sail->GetSailType() == CBasicSail::Asym);
}

} // namespace

void CSailPanel::DrawGL(CSailCuttingPattern* pattern, CBasicSail* sail, float* colour)
{
    m_useGeodesicCuts = true;
    if (colour != nullptr)
        std::copy(colour, colour + 4, m_glColour);
    else if (GetGlobalSettings() != nullptr)
        GetGlobalSettings()->Get3DPanelColour(m_glColour);
    m_spinnaker = DrawGLIsSpinnaker(sail);
    if (m_radialCuts.empty())
        DrawCrossCutGL(pattern, sail);
    else if (m_layout.style == biRadial)
        DrawBiRadialGL(pattern, sail);
    else if (m_layout.style >= radial && m_layout.style <= fanCut)
        DrawVerticalGL(pattern, sail);
}

void CSailPanel::DrawRadialGL(CSailCuttingPattern* pattern, CBasicSail* sail) { DrawVerticalGL(pattern, sail); }

bool CSailPanel::FootDrawnBySail(CBasicSail* sail) const
{
    return m_bottomIsFoot && (sail == nullptr || sail->GetSailType() != CBasicSail::Spinnaker);
}

void CSailPanel::DrawCrossCutGL(CSailCuttingPattern* pattern, CBasicSail* sail)
{
    get_boundary(pattern, sail);
    // The sail draws its own foot, except a symmetric spinnaker's.
    if (FootDrawnBySail(sail))
        m_boundary.bottom = {};
    glColor4fv(m_glColour);
    DrawGLStrip(m_boundary.top.points);
    DrawGLStrip(m_boundary.bottom.points);
    DrawGLStrip(m_boundary.left.points);
    DrawGLStrip(m_boundary.right.points);
}

void CSailPanel::DrawVerticalGL(CSailCuttingPattern* pattern, CBasicSail* sail)
{
    get_boundary(pattern, sail);
    if (sail == nullptr)
        return;
    for (int i = 0; i < static_cast<int>(m_radialCuts.size()); ++i) {
        const CSailRadialCut& cut = *m_radialCuts[static_cast<size_t>(i)];
        Point3i start;
        Point3i end;
        if (!seam_ends(cut.GetTop() / kDrawGLPercent, cut.GetLeft() / kDrawGLPercent, cut.GetBot() / kDrawGLPercent,
                       cut.GetRight() / kDrawGLPercent, start, end)) {
            MessageBoxA(nullptr, "Vertical panel only has one edge intersection", "Error", MB_OK | MB_ICONERROR);
            return;
        }
        const bool turned = DrawGLIsSpinnaker(sail) && cut.GetBot() < kHalfwayPercent;
        GeodesicStrip(sail->GetSurface(turned ? kQuarterTurn : 0.0), start, end);
    }
    SeamStrip(m_boundary.right.points);
    SeamStrip(m_boundary.left.points);
    // A foot panel keeps the foot for its seam ends but leaves drawing it to the sail.
    if (!FootDrawnBySail(sail))
        SeamStrip(m_boundary.bottom.points);
    SeamStrip(m_boundary.top.points);
}

void CSailPanel::DrawBiRadialGL(CSailCuttingPattern* pattern, CBasicSail* sail)
{
    get_boundary(pattern, sail);
    if (sail == nullptr || m_radialCuts.empty())
        return;
    get_radial_midline(m_radialCuts.front(), sail);

    const int numSegments = m_layout.numSegments;
    for (int i = 1; i < static_cast<int>(m_radialCuts.size()); ++i) {
        const CSailRadialCut& cut = *m_radialCuts[static_cast<size_t>(i)];
        Point3i a;
        Point3i b;
        if (!biradial_part_ends(i, m_boundary.mid.points, a, b))
            return;
        if (b.z < a.z)
            std::swap(a, b);
        const bool partTwo = numSegments == 1 || i > numSegments - 1;
        if (!DrawGLIsSpinnaker(sail)) {
            GeodesicStrip(sail->GetSurface(0.0), a, b);
        } else if (m_bottomIsFoot && (cut.GetLeft() != 0.0 || cut.GetRight() != 0.0)) {
            GeodesicStrip(sail->GetSurface(partTwo ? -kEighthTurn : kEighthTurn), a, b);
        }
    }
    SeamStrip(m_boundary.mid.points);
    SeamStrip(m_boundary.right.points);
    SeamStrip(m_boundary.left.points);
    glColor4fv(m_glColour);
    if (!FootDrawnBySail(sail))
        DrawGLStrip(m_boundary.bottom.points);
    DrawGLStrip(m_boundary.top.points);
}
