// The sail's details drawn in OpenGL over its surface, in sail coordinates: what the
// surface mold and the 3D sail drawing show of reefs, stripes, tell-tales, windows,
// pictures, window links, spreader marks, slides, the Cunningham and the parasail.
#include "sail/CBasicSail.h"

#include "geometry/curves/SailSurface.h"
#include "render/UiUtils.h"
#include "sail/details/CSailDraftStrip.h"
#include "sail/details/CSailImage.h"
#include "sail/details/CSailImageVector.h"
#include "sail/details/CSailReefPoint.h"
#include "sail/details/CSailTellTale.h"
#include "sail/details/CSailWindow.h"

#include <GL/gl.h>
#include <algorithm>
#include <memory>

namespace {

// Raster pictures stand this far off the sail (model units, 1 mm) so that the surface
// does not hide them; vector pictures lie in the plane.
constexpr double kRasterPictureLift = 100.0;
// Half the width of a spreader mark's arms (model units, 1 cm).
constexpr int kSpreaderMarkHalf = 1000;
// The Cunningham mark runs along this many points of the cut from the luff.
constexpr int kCunninghamMarkPoints = 3;

// One geodesic over the surface as a line strip; the engine picks the point count.
void DrawGeodesicGL(SailSurface& surface, const Point3i& from, const Point3i& to)
{
    int n = 0;
    const std::unique_ptr<Point3i[]> path(surface.ComputeGeodesic(from, to, n, 1.0));
    if (path && n > 0)
        UiUtils::GLDrawLineStrip(path.get(), n);
}

// Each link group walks its windows in list order and closes back to the first. A group
// naming a window the sail no longer has is left out: its loop has no place to go.
void DrawWindowLinksGL(CBasicSail& sail)
{
    std::vector<CSailWindow*>& windows = sail.GetWindows();
    const int count = static_cast<int>(windows.size());
    SailSurface& surface = sail.GetSurface(0.0);
    for (const SailWindowLinkGroup& group : sail.GetWindowLinks()) {
        if (group.m_windows.empty() ||
            !std::all_of(group.m_windows.begin(), group.m_windows.end(), [&](int i) { return i >= 0 && i < count; }))
            continue;
        std::vector<Point3i> points;
        for (int i : group.m_windows)
            points.push_back(windows[static_cast<size_t>(i)]->GetPoint3d(&sail));
        glColor3f(0.0f, 0.0f, 0.0f);
        for (size_t k = 0; k + 1 < points.size(); ++k)
            DrawGeodesicGL(surface, points[k], points[k + 1]);
        DrawGeodesicGL(surface, points.back(), points.front());
    }
}

} // namespace

void CBasicSail::DrawDetailsGL(double lineWidth, HWND window, bool depthWrite)
{
    const auto width = [&](double times) { glLineWidth(static_cast<float>(times * lineWidth)); };
    width(3.0);
    for (CSailReefPoint* reef : GetReefingPoints())
        reef->DrawGL(this);
    for (CSailDraftStrip* stripe : GetDraftStripes())
        stripe->DrawGL(this);
    for (CSailTellTale* tale : GetTellTales())
        tale->DrawGL(this);
    for (CSailWindow* w : GetWindows())
        w->DrawGL(this);

    // Over a shown surface the pictures draw their markers; without one, the artwork.
    const bool surface = getShowSurface() || getShowMesh();
    glPushMatrix();
    for (CSailImageVector* picture : GetVectorImages())
        picture->DrawGL(this, window, surface, !surface, depthWrite);
    glPopMatrix();
    glPushMatrix();
    glTranslated(0.0, kRasterPictureLift, 0.0);
    for (CSailImage* picture : GetImages())
        picture->DrawGL(this, window, surface, !surface, depthWrite);
    glPopMatrix();

    width(1.0);
    DrawWindowLinksGL(*this);

    width(2.0);
    if (GetMarkSpreaders())
        DrawSpreaderMarksGL();

    width(3.0);
    GetLuffSlides().DrawGL(this);
    GetFootSlides().DrawGL(this);
    if (GetSailType() == Gaff)
        GetGaffSlides().DrawGL(this);
    if (HasCunningham())
        DrawCunninghamGL(GetCunninghamHeight());
    if (IsCorvinCustomDetailEnabled())
        GetCorvinData().DrawGL(this);
    width(1.0);
}

void CBasicSail::DrawSpreaderMarksGL()
{
    int n = 0;
    const std::unique_ptr<Point3i[]> points(GetSpreaderPoints(n, GetDisplayReefingPoint()));
    glColor3f(0.0f, 0.0f, 0.0f);
    for (int i = 0; points && i < n; ++i) {
        const Point3i& p = points[static_cast<size_t>(i)];
        // (0, 0, 0) stands for a spreader that meets no point of the sail.
        if (p == Point3i())
            continue;
        glBegin(GL_LINES);
        glVertex3d(p.x - kSpreaderMarkHalf, p.y, p.z);
        glVertex3d(p.x + kSpreaderMarkHalf, p.y, p.z);
        glVertex3d(p.x, p.y, p.z - kSpreaderMarkHalf);
        glVertex3d(p.x, p.y, p.z + kSpreaderMarkHalf);
        glEnd();
    }
}

void CBasicSail::DrawCunninghamGL(double percent)
{
    const Point3i luff = GetLuffAt(percent / 100.0, 0);
    const Point3i leech = GetLeechAt(percent / 100.0, 0);
    int n = 0;
    const std::unique_ptr<Point3i[]> cut(GetCrossCutPoints(percent, percent, luff, leech, n));
    if (cut && n > 0)
        UiUtils::GLDrawLineStrip(cut.get(), std::min(n, kCunninghamMarkPoints));
}
