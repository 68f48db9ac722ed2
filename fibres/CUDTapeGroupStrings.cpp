// A UD-tape group's paths kept up to date, turned into tow strings on the mold for the
// 3D views and the mesh builder, drawn in the sail view, and measured.
#include "fibres/CUDTapeGroup.h"

#include "fibres/CUDTapePath.h"
#include "fibres/detail/UDTapeStringFit.h"
#include "fibres/library/CUDMaterialEntry.h"
#include "fibres/library/CUDTapeMachine.h"
#include "geometry/GeomUtil.h"
#include "molds/CSailMold.h"
#include "render/UiUtils.h"
#include "settings/FiberMaterial.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace {
// The show-all strings of the list form are drawn a little wider than their tows.
constexpr double kListTowWidening = 250.0;

// Fills the string's edges half its width to either side on the mold.
void MakeEdges(CSailMold* mold, SurfacePath3d& s)
{
    // Duplicates go before the count is taken, so the edge arrays match the cleaned centre line
    // and CopyParallel has a slot to write for each point it is handed.
    GeomUtil::RemoveDuplicates(s.centreLine, 1.0);
    const int n = static_cast<int>(s.centreLine.size());
    // The half width is cut to a whole unit: a width of 3175 puts the edges 1587 to either side,
    // so they lie 3174 apart.
    const int half = static_cast<int>(s.width / 2.0);
    s.leftEdge.assign(s.centreLine.size(), Point3d());
    s.rightEdge.assign(s.centreLine.size(), Point3d());
    mold->CopyParallel(s.centreLine.data(), n, half, s.leftEdge.data());
    mold->CopyParallel(s.centreLine.data(), n, -half, s.rightEdge.data());
}
} // namespace

// The group owns its paths through raw pointers, so any pointer copied out of the list dangles
// once this has run.
void CUDTapeGroup::clear_paths()
{
    for (CUDTapePath* p : paths)
        delete p;
    paths.clear();
}

// Rebuilds the paths from scratch for the style. Without a machine the old paths still go and none
// replace them.
void CUDTapeGroup::UpdatePaths(CSailMold* mold, CUDTapeMachine* machine)
{
    clear_paths();
    if (machine) {
        const int band = machine->GetTapeWidth(config);
        const CUDTapeUtils::LayingBox box = CUDTapeUtils::MoldLayingBox(mold, band / 2);
        switch (style) {
        case UDTAPE_RADIAL:
            make_paths_radial(mold, band, box);
            break;
        case UDTAPE_PARALLEL:
            make_paths_parallel(mold, band, box);
            break;
        case UDTAPE_RADIAL_PATCH:
            // The patch and ellipse styles bring their outline up to date with the mold before the
            // paths are laid; the plain styles have no such step.
            outline.UpdateOutline(edgePoints[0], edgePoints[1], edgePoints[2], edgePoints[3], mold);
            make_paths_radial(mold, band, box);
            break;
        case UDTAPE_PARALLEL_PATCH:
            outline.UpdateOutline(mold, true);
            make_paths_parallel(mold, band, box);
            break;
        case UDTAPE_PARALLEL_ELLIPSE:
            outline.UpdateOutlineEllipse(mold, ellipseCorners[0], ellipseCorners[1]);
            make_paths_parallel(mold, band, box);
            break;
        case UDTAPE_FIBER:
            make_paths_fiber(box);
            break;
        }
        for (CUDTapePath* p : paths)
            p->UpdatePath(mold, band, *machine);
        // Cleared only when a machine was there to lay paths, so a group left dirty for want of
        // one is tried again on the next call.
        pathsDirty = false;
        hasDistributionCurve = style == UDTAPE_RADIAL || style == UDTAPE_RADIAL_PATCH || style == UDTAPE_FIBER;
        if (hasDistributionCurve)
            BuildDistCurve();
    }
    // Raised even without a machine, since whatever was derived from the deleted paths is out of
    // date either way.
    stringsDirty = true;
    fiberPathsDirty = true;
    editingViewDirtyMainPath = true;
    editingViewDirtyAllPaths = true;
}

void CUDTapeGroup::RebuildFiberStringsSailSurface3D(CSailMold* mold, CUDTapeMachine* machine)
{
    // The paths come first because UpdatePaths raises stringsDirty; tested the other way round,
    // new paths could be left with old strings.
    if (pathsDirty)
        UpdatePaths(mold, machine);
    if (!stringsDirty)
        return;
    surfaceStrings.clear();
    RebuildFiberStringsSailSurface3D(mold, machine, surfaceStrings, true);
    stringsDirty = false;
}

// Appends to the caller's list from the paths as they stand, without looking at pathsDirty, so the
// caller sees to it that they are current. With no machine the list is left as it was.
void CUDTapeGroup::RebuildFiberStringsSailSurface3D(CSailMold* mold, CUDTapeMachine* machine,
                                                    std::vector<SurfacePath3d>& out, bool fit)
{
    if (machine)
        build_strings(mold, *machine, out, fit, false);
}

// Makes one string per active tow of each path when showAll is set, else one as wide as the whole
// band. Drawing uses the group's main paths, true tow widths and -1 for the indices. Only the
// panel builder takes fit.
void CUDTapeGroup::build_strings(CSailMold* mold, CUDTapeMachine& machine, std::vector<SurfacePath3d>& out, bool fit,
                                 bool drawing)
{
    const std::vector<CUDTapePath*> list =
        style == UDTAPE_FIBER && !drawing ? GetFiberSubPaths(mold, &machine) : paths;
    // Panel molds leave here, before the MakeEdges loop below, so their strings get no edges from
    // it.
    if (mold->GetMoldType() == CSailMold::mold_panel) {
        build_strings_panel(mold, machine, list, out, fit, drawing);
        return;
    }
    const size_t first = out.size();
    for (size_t pi = 0; pi < list.size(); ++pi) {
        CUDTapePath* path = list[pi];
        // The index is a place in the list chosen above: for a fiber group's list form it counts
        // sub-paths, not entries of paths.
        const int pathIndex = drawing ? -1 : static_cast<int>(pi);
        if (showAll) {
            for (int tow = 0; tow < machine.GetNumTows(); ++tow) {
                if (!machine.IsTowActive(config, tow))
                    continue;
                SurfacePath3d s;
                s.colour = machine.GetTapeTowColour(tow);
                // The widening is shared between both sides: a tow of 3000 becomes 3250, so each
                // edge moves out by 125.
                s.width = machine.GetTowWidth() + (drawing ? 0.0 : kListTowWidening);
                s.materialId = machine.GetTapeTowMaterial(tow).GetId();
                s.towIndex = drawing ? -1 : tow;
                s.groupIndex = pathIndex;
                udtape_strings::clip_path_to_mold(mold, path->GetTowPathPoints(tow, mold, machine, config),
                                                  s.centreLine);
                // A line needs two points. Tows clipped down to less are dropped, so a string's
                // place in the list does not tell its path or tow; groupIndex and towIndex do in
                // the list form.
                if (s.centreLine.size() > 1)
                    out.push_back(std::move(s));
            }
        } else {
            SurfacePath3d s;
            s.colour = colourRef(); // opaque black
            s.width = machine.GetTapeWidth(config);
            s.groupIndex = pathIndex;
            udtape_strings::clip_path_to_mold(mold, path->GetPoints(), s.centreLine);
            if (s.centreLine.size() > 1)
                out.push_back(std::move(s));
        }
    }
    // Only the strings of this group: a caller's list may hold others, already made.
    for (size_t i = first; i < out.size(); ++i)
        MakeEdges(mold, out[i]);
}

// Draws in two passes: translucent ribbons between the string edges when showAll is set, then the
// centre lines in either mode.
void CUDTapeGroup::DrawFiberStringsSailSurfaceGL(CSailMold* mold, CUDTapeMachine* machine)
{
    if (pathsDirty)
        UpdatePaths(mold, machine);
    if (stringsDirty) {
        surfaceStrings.clear();
        if (machine)
            build_strings(mold, *machine, surfaceStrings, true, true);
        stringsDirty = false;
    }
    if (showAll) {
        glEnable(GL_COLOR_MATERIAL);
        glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
        const GLfloat specular[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        const GLfloat emission[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 70.0f);
        glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
        glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, emission);
        const colourRef panel = GetGlobalSettings()->Get3DPanelColour();
        glColor4f(panel.r, panel.g, panel.b, 0.4f);
        // Depth writes are off so that a translucent ribbon does not hide what is drawn behind it
        // later; the depth mask has to be turned on again afterwards.
        glDepthMask(GL_FALSE);
        for (const SurfacePath3d& s : surfaceStrings) {
            const size_t n = std::min(s.leftEdge.size(), s.rightEdge.size());
            // The first normal reads leftEdge[1], so an edge of fewer than two points cannot be
            // drawn.
            if (s.leftEdge.size() < 2 || s.rightEdge.size() < 2)
                continue;
            glBegin(GL_TRIANGLE_STRIP);
            for (size_t j = 0; j < n; ++j) {
                const Point3d across = s.rightEdge[j] - s.leftEdge[j];
                // The first point looks ahead to the next and the others look back to the one
                // before. The normal is across x along: across (1,0,0) and along (0,0,1) give
                // (0,-1,0).
                const Point3d along = j == 0 ? s.leftEdge[1] - s.leftEdge[0] : s.leftEdge[j] - s.leftEdge[j - 1];
                Point3d normal(across.y * along.z - across.z * along.y, across.z * along.x - across.x * along.z,
                               across.x * along.y - across.y * along.x);
                const double len = normal.norm();
                // Coinciding points give a zero normal, which is left as it is rather than divided
                // into NaNs.
                if (len > 0.0)
                    normal = normal / len;
                glNormal3d(normal.x, normal.y, normal.z);
                glVertex3d(s.leftEdge[j].x, s.leftEdge[j].y, s.leftEdge[j].z);
                glVertex3d(s.rightEdge[j].x, s.rightEdge[j].y, s.rightEdge[j].z);
            }
            glEnd();
        }
        glDepthMask(GL_TRUE);
    }
    for (const SurfacePath3d& s : surfaceStrings) {
        glColor4f(s.colour.r, s.colour.g, s.colour.b, s.colour.a);
        UiUtils::GLDrawLineStrip(s.centreLine);
    }
}

// Sums over the paths, not the clipped surface strings, and does not empty entries first, so one
// map can be passed through several groups.
void CUDTapeGroup::AddMaterialLengths(CSailMold* mold, CUDTapeMachine* machine,
                                      std::map<int, CUDMaterialEntry>& entries)
{
    if (pathsDirty)
        UpdatePaths(mold, machine);
    if (!machine)
        return;
    for (CUDTapePath* p : paths)
        p->AddMaterialLengths(mold, *machine, config, entries);
}

// Adds up what each path reports between a and b; with no machine the density is zero.
double CUDTapeGroup::DensityIntersect(Point3i a, Point3i b, CSailMold* mold, CUDTapeMachine* machine)
{
    if (pathsDirty)
        UpdatePaths(mold, machine);
    if (!machine)
        return 0.0;
    double sum = 0.0;
    for (CUDTapePath* p : paths)
        sum += p->DensityIntersect(a, b, mold, *machine, config);
    return sum;
}
