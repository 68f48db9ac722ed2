// Drawing the panel-file mold and handing its panels and fibre paths to the cutting
// pattern.
#include "output/imports/CDidArevSailMold.h"

#include "cutting/legacy/CSailPanel.h"
#include "cutting/panels/FiberPanel2d.h"
#include "cutting/zones/CPanelSeamData.h"
#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/NewArray.h"
#include "render/UiUtils.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// A batten is drawn through this many points from end to end.
constexpr int kBattenSamples = 21;
// The batten's section: 40 mm by 10 mm, model units.
constexpr double kBattenWidth = 4000.0;
constexpr double kBattenThickness = 1000.0;
// Half the side of a detail mark: 30 mm.
constexpr double kDetailHalf = 3000.0;

// Gives one integer point per input point in the same order, so indices into the source, such as
// the triangles of DevelopPanels, stay valid.
std::vector<Point3i> RoundedPoints(const std::vector<Point3d>& pts)
{
    std::vector<Point3i> out;
    out.reserve(pts.size());
    for (const Point3d& p : pts)
        out.emplace_back(p);
    return out;
}

// Sets both the material and the current colour, so the shape shows its colour with lighting on,
// which uses the material, or off, which uses glColor.
void SetFaceMaterial(const colourRef& colour)
{
    float c[4];
    colour.GetFloatVec(c);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, c);
    glColor4fv(c);
}

} // namespace

void CDidArevSailMold::DrawGL(double, bool battens, bool, bool details, bool)
{
    glPushMatrix();
    // After a failed read the counts may still be 10 by 20 with no grid. The size test keeps
    // SurfaceRender off missing points; the panels are then drawn unscaled.
    if (m_columns > 0 && m_rows > 0 && m_grid.size() == static_cast<size_t>(m_columns) * m_rows) {
        const Point3d centre = m_grid[static_cast<size_t>(m_rows / 2) * m_columns + m_columns / 2];
        const double height = m_grid.back().z - m_grid.front().z;
        const double width = m_grid[static_cast<size_t>(m_columns) - 1].x - m_grid.front().x;
        const double extent = std::max(height, width);
        if (extent > 0.0) {
            // OpenGL applies the last transform first, so the centre moves to the origin before
            // the scaling. An extent of 400000 units gives a factor of 0.000005 and thus a size of
            // 2. The test above keeps a zero extent out of the division.
            glScaled(2.0 / extent, 2.0 / extent, 2.0 / extent);
            glTranslated(-centre.x, -centre.y, -centre.z);
        }
        UiUtils::SurfaceRender(m_grid.data(), m_columns, m_rows, true, false, 1.0, nullptr, nullptr);
    }
    float panelColour[4];
    GetGlobalSettings()->Get3DPanelColour(panelColour);
    glColor4fv(panelColour);
    for (const PanelRecord& panel : m_panels)
        for (const std::vector<Point3d>& edge : panel.edges) {
            glBegin(GL_LINE_STRIP);
            for (const Point3d& p : edge)
                glVertex3d(p.x, p.y, p.z);
            glEnd();
        }
    if (battens) {
        // Points are used in pairs, one batten to a pair; an odd last point is left out.
        for (size_t k = 0; k + 1 < m_battenPoints.size(); k += 2) {
            const Point3d a = m_battenPoints[k];
            const Point3d b = m_battenPoints[k + 1];
            std::vector<Point3d> samples(kBattenSamples);
            samples.front() = a;
            // The step is rounded up by one unit so that the samples never stop short.
            const double dx = (b.x - a.x) / 20 + 1;
            const double dz = (b.z - a.z) / 20 + 1;
            for (int i = 1; i < kBattenSamples - 1; ++i)
                samples[i] = Point3d(samples[i - 1].x + dx, samples[i - 1].y, samples[i - 1].z + dz);
            samples.back() = b;
            // The samples in between carry the start point's depth until here. ComputeOffset gives
            // those over a panel the surface depth; the others keep what they had.
            for (Point3d& s : samples)
                ComputeOffset(s);
            DrawBattenGL(samples.data(), kBattenSamples);
        }
    }
    if (details)
        for (const Point3d& p : m_detailPoints)
            DrawDetailGL(p);
    glPopMatrix();
}

void CDidArevSailMold::DrawBattenGL(Point3d* pts, int n)
{
    SetFaceMaterial(GetGlobalSettings()->Get3DBattenColour());
    Point3d* dirs = nullptr;
    int m = 0;
    std::unique_ptr<Point3d[]> oval(GeomUtil::compute_oval(kBattenWidth, kBattenThickness, &dirs, m));
    // The directions come back through an out-parameter as a second array; wrapping it at once
    // means both are freed on return.
    std::unique_ptr<Point3d[]> normals(dirs);
    // The section is turned once, a quarter turn about y, and then placed unchanged at every
    // sample, so it does not follow the batten's direction.
    for (int k = 0; k < m; ++k) {
        oval[k] = oval[k].rotateY(modelunits::kHalfPi);
        normals[k] = normals[k].rotateY(modelunits::kHalfPi);
    }
    for (int i = 0; i + 1 < n; ++i) {
        glBegin(GL_QUAD_STRIP);
        for (int k = 0; k < m; ++k) {
            glNormal3d(normals[k].x, normals[k].y, normals[k].z);
            const Point3d a = pts[i] + oval[k];
            const Point3d b = pts[i + 1] + oval[k];
            glVertex3d(a.x, a.y, a.z);
            glVertex3d(b.x, b.y, b.z);
        }
        glEnd();
    }
}

void CDidArevSailMold::DrawDetailGL(Point3d p)
{
    SetFaceMaterial(GetGlobalSettings()->Get3DDetailColour());
    const double h = kDetailHalf;
    // Two squares of 6000 units a side cross at p, one at constant x and one at constant z, so the
    // mark does not vanish when one of them is seen edge on.
    glBegin(GL_QUADS);
    glVertex3d(p.x, p.y - h, p.z - h);
    glVertex3d(p.x, p.y + h, p.z - h);
    glVertex3d(p.x, p.y + h, p.z + h);
    glVertex3d(p.x, p.y - h, p.z + h);
    glVertex3d(p.x - h, p.y - h, p.z);
    glVertex3d(p.x + h, p.y - h, p.z);
    glVertex3d(p.x + h, p.y + h, p.z);
    glVertex3d(p.x - h, p.y + h, p.z);
    glEnd();
}

void CDidArevSailMold::DevelopPanels(int fiberHeadKey)
{
    if (m_pattern == nullptr)
        return;
    std::vector<CSailPanel*>& sailPanels = m_pattern->GetPanelList();
    // The list holds plain pointers, so the old panels are deleted before it is cleared. This
    // happens even when the mold has no panels, which leaves the pattern's list empty.
    for (CSailPanel* panel : sailPanels)
        delete panel;
    sailPanels.clear();
    for (size_t index = 0; index < m_panels.size(); ++index) {
        const PanelRecord& record = m_panels[index];
        const std::vector<Point3d>& first = record.edges[0];
        const std::vector<Point3d>& third = record.edges[2];
        // The third side goes in reversed so that both sides run the same way; outline index i
        // then faces index i + h on the first side.
        std::vector<Point3d> outline3d(third.rbegin(), third.rend());
        outline3d.insert(outline3d.end(), first.begin(), first.end());
        const int h = static_cast<int>(third.size());
        const int total = static_cast<int>(outline3d.size());
        // Long sides of unequal length pair up only as far as the shorter reaches.
        const int stations = static_cast<int>(std::min(first.size(), third.size()));
        std::vector<Point3i> triangles;
        for (int i = 0; i + 1 < stations; ++i) {
            // With four points a side (h = 4), i = 0 gives 0, 1, 4 and 1, 5, 4, the two halves of
            // one quad.
            triangles.emplace_back(i, i + 1, i + h);
            if (i + h + 1 < total)
                triangles.emplace_back(i + 1, i + h + 1, i + h);
        }
        int outlineCount = 0, triangleCount = 0;
        Point3i* outline = newarray::Copy(RoundedPoints(outline3d), outlineCount);
        Point3i* tris = newarray::Copy(triangles, triangleCount);
        auto fibre = std::make_unique<FiberPanel2d>(outline, outlineCount, tris, triangleCount, fiberHeadKey);
        // When the four edges follow one another round the panel, the second runs from the first
        // side to the third and the fourth runs back. Reversing the second makes both ends start
        // at the third side.
        std::vector<Point3i> right = RoundedPoints(record.edges[1]);
        std::reverse(right.begin(), right.end());
        std::vector<Point3i> left = RoundedPoints(record.edges[3]);
        fibre->SetRightPoints(right.data(), static_cast<int>(right.size()));
        fibre->SetLeftPoints(left.data(), static_cast<int>(left.size()));
        fibre->DevelopPanel();
        fibre->BuildOutputSimple(m_pattern, CPanelSeamData(m_pattern->GetCrossSeamWidth(),
                                                           m_pattern->GetRadialSeamWidth(),
                                                           m_pattern->GetSplitSeamWidth()));
        fibre->SetPanelNumber(static_cast<int>(index));
        auto sailPanel = std::make_unique<CSailPanel>();
        sailPanel->SetPanelNum(static_cast<int>(index));
        // The two release() calls pass the fibre panel to the sail panel and the sail panel to the
        // list, whose entries the loop above deletes on the next call.
        sailPanel->SetDeveloped(fibre.release());
        sailPanels.push_back(sailPanel.release());
    }
}

void CDidArevSailMold::DrawFiberPathToPanels(Point3i* pts, int n, int group, int path)
{
    if (pts == nullptr || m_pattern == nullptr)
        return;
    m_pattern->DrawFibersToPanels(pts, n, group, path);
}

void CDidArevSailMold::DrawFiberPathToPanels(Point3d* pts, int n, int group, int path)
{
    if (pts == nullptr || m_pattern == nullptr)
        return;
    // A negative n gives an empty copy instead of a reversed pointer range. The rounded points
    // live only until this method returns.
    std::vector<Point3i> rounded = RoundedPoints(std::vector<Point3d>(pts, pts + std::max(0, n)));
    m_pattern->DrawFibersToPanels(rounded.data(), n, group, path);
}

void CDidArevSailMold::DrawFiberGroupToPanels(Point3d** paths, int npaths, int* counts, int group, int path)
{
    if (npaths == 0 || counts == nullptr || m_pattern == nullptr)
        return;
    // The group goes over in its double coordinates, with no rounding here, unlike the single path
    // above.
    m_pattern->DrawFibersToPanels(paths, npaths, counts, group, path);
}
