// The measure's girths, edge geodesics and fold lines drawn in the OpenGL view, and the
// leech geodesic marked on the developed panels.
#include "sail/measure/CSailMeasure.h"

#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "geometry/ModelRounding.h"
#include "geometry/curves/SailSurface.h"
#include "sail/CBasicSail.h"
#include "sail/measure/CUserMeasurement.h"
#include "sail/detail/CustomMeasurements.h"
#include "sail/detail/MeasureSearch.h"

#include <GL/gl.h>

#include <vector>

using measuresearch::Geodesic;

namespace {

// The pattern's detail line without a width of its own.
constexpr double kDefaultLineWidth = -1.0;
constexpr int kPlainLine = 0;

// A path of fewer than two points is not drawn.
void DrawStrip(const std::vector<Point3i>& path)
{
    if (path.size() < 2)
        return;
    glBegin(GL_LINE_STRIP);
    for (const Point3i& p : path)
        glVertex3i(p.x, p.y, p.z);
    glEnd();
}

void DrawStrip(const std::vector<Point3i>& path, float r, float g, float b)
{
    // The colour stays current in OpenGL after the strip, so a later strip drawn without a colour
    // of its own takes it over.
    glColor3f(r, g, b);
    DrawStrip(path);
}

// The geodesics between consecutive stations.
void DrawStationGeodesics(SailSurface& surface, const std::vector<Point3i>& stations)
{
    // Starting at 1 pairs each station with the one before it: 11 stations give 10 geodesics, and
    // an empty or single-station list draws nothing.
    for (size_t i = 1; i < stations.size(); ++i)
        DrawStrip(Geodesic(surface, stations[i - 1], stations[i]));
}

} // namespace

void CSailMeasure::DrawGirthsGL(bool extraLines)
{
    for (const GirthLine& line : girth_lines(extraLines))
        DrawStrip(line.path, line.rgb[0], line.rgb[1], line.rgb[2]);
    // The list is passed as it stands; the measured values are not refreshed here as
    // GetCustomMeasData would do.
    custommeasurements::ForEach(*m_sail, m_custom, [this](CUserMeasurement& m) { m.DrawGL(m_sail); });
}

void CSailMeasure::DrawLeechGeodesicGL()
{
    if (m_leechGeodesicDirty)
        build_leech_geodesics();
    DrawStrip(m_leechGeodesic, 0.0f, 1.0f, 0.0f);
    DrawStrip(m_halfLeechGeodesic, 0.0f, 0.0f, 1.0f);
}

void CSailMeasure::DrawLuffGeodesicGL()
{
    const CBasicSail::SailType_t type = m_sail->GetSailType();
    if (m_luffGeodesicDirty)
        build_luff_geodesics(type == CBasicSail::Spinnaker || type == CBasicSail::Asym || type == CBasicSail::Dhow);
    DrawStrip(m_luffGeodesic, 0.0f, 1.0f, 0.0f);
    DrawStrip(m_halfLuffGeodesic, 0.0f, 0.0f, 1.0f);
    // A dhow gets a third, yellow line from throat to head, requested again on each draw instead
    // of being kept in a member like the other two.
    if (type == CBasicSail::Dhow)
        DrawStrip(Geodesic(m_sail->GetSurface(modelunits::kHalfPi), m_sail->GetThroat(), m_sail->GetHeadSurface()), 1.0f, 1.0f,
                  0.0f);
}

void CSailMeasure::DrawFannedGL()
{
    int n = 0;
    // Both calls are made for the fold stations they leave in the members, so they must precede
    // the drawing; n and the returned points go unused. After ComputeFannedLuffFromPanels the luff
    // counts as valid with its fold cleared, and no luff fold line appears.
    ComputeFannedLuff(n);
    ComputeFannedLeech(n);
    SailSurface& surface = m_sail->GetSurface(0.0);
    DrawStationGeodesics(surface, m_fannedLuffFold);
    DrawStationGeodesics(surface, m_fannedLeechFold);
}

void CSailMeasure::DrawLeechGeoPanels(CSailCuttingPattern* pattern)
{
    // A dirty geodesic is not rebuilt here, unlike in DrawLeechGeodesicGL: the panels stay
    // unmarked until something else has built it.
    if (pattern == nullptr || m_leechGeodesicDirty || m_leechGeodesic.empty())
        return;
    pattern->GetRootZone().DrawLineDetail(m_leechGeodesic.data(), static_cast<int>(m_leechGeodesic.size()),
                                          kDefaultLineWidth, kPlainLine);
}
