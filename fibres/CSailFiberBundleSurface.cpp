// A bundle laid on a panel mold lies in the mold's flat layout; here its paths are
// carried back onto the sail through each mold panel, for the 3D views and the editor.
#include "fibres/CSailFiberBundle.h"

#include "fibres/library/CFiberHeadConfig.h"
#include "molds/CVSPanelSailMold.h"
#include "render/LineList3D.h"
#include "render/Model3D.h"
#include "settings/FiberMaterial.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <GL/gl.h>

#include <algorithm>

namespace {
// Thickness of a path drawn without a known fibre material, model units.
constexpr double kPlainPathDiameter = 10.0;
// Drawn paths are lifted this far off the surface so that it does not hide them.
constexpr double kDrawLift = 250.0;
} // namespace

void CSailFiberBundle::RebuildSurfacePoints(CVSPanelSailMold* panelMold, int)
{
    if (!panelMold)
        return;
    // A changed bundle is rebuilt first even when its projection was not marked
    // stale: the rebuild marks it, so the projection never shows the old paths.
    if (dirty)
        rebuild();
    if (!surfacePointsDirty)
        return;
    GlobalSettings* settings = GetGlobalSettings();
    CFiberHeadConfig* config = settings->GetFiberHeadConfigLib().Find(headConfig);
    // The string paths are brought up to date whenever they are shown, not only after
    // a rebuild: a changed string count or machine would otherwise project old strings.
    if (showAll && config)
        buildEveryPath(config, settings->GetFiberMachineLib().Find(machine));
    surfacePoints.clear();

    const bool strings = showAll && config && !allPaths.empty();
    const int count = std::min(handed_out_paths(), static_cast<int>(paths.size()));
    std::vector<Point2d> outline2d;
    std::vector<Point3i> outline3d;
    for (const CVSPanelSailMold::PanelData& panel : panelMold->GetPanelData()) {
        if (!panel.panel)
            continue;
        outline2d.clear();
        outline3d.clear();
        panel.GetOutlines(outline2d, outline3d);
        // Fibres run on across the panel's edges, so each piece is carried out to them.
        auto add = [&](const Point3d* p, int n, const colourRef& colour, double diameter, int materialId) {
            SurfacePath3d path;
            path.centreLine = panel.MapPathTo3D(const_cast<Point3d*>(p), n, outline2d, outline3d, 0, false);
            if (path.centreLine.size() < 2)
                return;
            path.colour = colour;
            path.width = diameter;
            path.materialId = materialId;
            surfacePoints.push_back(std::move(path));
        };
        if (strings) {
            const std::vector<int>& materials = config->GetMaterials();
            for (int i = 0; i < count; ++i)
                for (int j = 0; j < numStrings; ++j) {
                    const Point3d* p = GetStringPath(i, j);
                    if (!p)
                        continue;
                    const int id = static_cast<size_t>(j) < materials.size() ? materials[static_cast<size_t>(j)] : 0;
                    if (const FiberMaterial* material = settings->GetFiberMaterialLib().Find(id))
                        add(p, GetPathCount(i), material->GetColour(), material->GetDiameter() * 100000.0, id);
                    else
                        add(p, GetPathCount(i), groupCol, kPlainPathDiameter, -1);
                }
        } else {
            for (int i = 0; i < count; ++i)
                if (GetPathCount(i) > 0)
                    add(GetPath(i), GetPathCount(i), groupCol, kPlainPathDiameter, -1);
        }
    }
    surfacePointsDirty = false;
}

void CSailFiberBundle::GetSurfacePoints3d(LineList3D& lines, CVSPanelSailMold* panelMold, int unused,
                                          int materialId)
{
    RebuildSurfacePoints(panelMold, unused);
    for (const SurfacePath3d& path : surfacePoints)
        if (path.materialId == materialId)
            lines.InsertStrip(path.centreLine.data(), static_cast<int>(path.centreLine.size()));
}

void CSailFiberBundle::GetSurfacePointsGeom3d(Model3D& model, CVSPanelSailMold* panelMold, int unused,
                                              int materialId, double width)
{
    RebuildSurfacePoints(panelMold, unused);
    for (const SurfacePath3d& path : surfacePoints)
        if (path.materialId == materialId)
            model.PushFiberPath(path.centreLine.data(), static_cast<int>(path.centreLine.size()), width, nullptr);
}

void CSailFiberBundle::DrawSurfaceProjectedPathsGL(CVSPanelSailMold* panelMold, int unused)
{
    if (dirty)
        rebuild();
    RebuildSurfacePoints(panelMold, unused);
    for (const SurfacePath3d& path : surfacePoints) {
        glColor4f(path.colour.r, path.colour.g, path.colour.b, path.colour.a);
        glBegin(GL_LINE_STRIP);
        for (const Point3d& p : path.centreLine)
            glVertex3d(p.x, p.y + kDrawLift, p.z);
        glEnd();
    }
}
