// The fibre layout in the fibre editor's view: its groups, measures and mold, the
// view's matrices for picking, and the density map of the groups.
#include "fibres/CSailFiberLayout.h"

#include "fibres/CFiberDistMeasure.h"
#include "fibres/CSailFiberBundle.h"
#include "fibres/detail/FiberDensityMap.h"
#include "fibres/library/CFiberDensityMeasure.h"
#include "fibres/library/CFiberDensityMeasureDefined.h"
#include "geometry/ModelRounding.h"
#include "molds/CSailMold.h"
#include "molds/CVSPanelSailMold.h"
#include "render/UiUtils.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <GL/gl.h>

#include <cstddef>
#include <vector>

// ---- density map -------------------------------------------------------------------

void CSailFiberLayout::build_density_map()
{
    const GlobalSettings& settings = *GetGlobalSettings();
    // The previous arrays are released before new ones are built, so pointers handed out by an
    // earlier GetDPIMap call must not be used once this has run.
    FreeDpiMap();
    dpiSampleSize = settings.GetFiberDPISampleSize();
    // The builder gets the sample size rounded to a whole model unit, while dpiSampleSize keeps
    // the unrounded setting.
    fibredensity::Build(mold, bundles, system, settings.GetFiberDPICountU(), settings.GetFiberDPICountV(),
                        modelunits::roundHalfUp(dpiSampleSize), dpiGrid, dpiValues);
    // The counts follow the values array alone: without values both are 0, but the grid can still
    // be null beside non-zero counts, so test it separately.
    const bool made = dpiValues != nullptr;
    dpiU = made ? settings.GetFiberDPICountU() : 0;
    dpiV = made ? settings.GetFiberDPICountV() : 0;
}

void CSailFiberLayout::GetDPIMap(Point3i** grid, Point2d** values, int& U, int& V)
{
    build_density_map();
    // Either pointer argument may be null when the caller doesn't want that array; the counts are
    // written in every case.
    if (grid)
        *grid = dpiGrid;
    if (values)
        *values = dpiValues;
    U = dpiU;
    V = dpiV;
}

void CSailFiberLayout::DrawDPIMapGL(double)
{
    build_density_map();
    if (!dpiGrid || !dpiValues)
        return;
    // Both counts are widened before multiplying, so the product isn't formed in int.
    const size_t n = static_cast<size_t>(dpiU) * static_cast<size_t>(dpiV);
    std::vector<double> density(n);
    // Each grid point's two sample-line densities are summed into one figure, e.g. 0.5 and 0.25
    // give 0.75.
    for (size_t k = 0; k < n; ++k)
        density[k] = dpiValues[k].x + dpiValues[k].y;
    unsigned char* image = nullptr;
    int width = fibredensity::kImageSize;
    int height = fibredensity::kImageSize;
    Point3d origin;
    double scale = 1.0;
    // The image pointer goes in as null and is tested afterwards, so a call that makes no image
    // ends the drawing here.
    UiUtils::DrawColourMap(&image, width, height, origin, scale, dpiGrid, density.data(), dpiU, dpiV);
    if (!image)
        return;
    fibredensity::DrawTexture(image, width, height, origin, scale, dpiGrid, dpiU, dpiV);
    // The pixel buffer belongs to this method once it is made, and delete[] requires it to have
    // been allocated with new[].
    delete[] image;
}

// ---- drawing -----------------------------------------------------------------------

void CSailFiberLayout::DrawGL(std::list<fiberSelectPoint*>* picks, bool onSailOnly, bool drawHandles)
{
    // The tracked material parameters are chosen before tracking is enabled; the other way round,
    // the current colour would first overwrite whichever parameters were selected before.
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    // The index passed on is the position in the whole list, hidden bundles counted: with bundle 0
    // hidden, the first one drawn still gets 1. Edits look up a pick's ownerId in that same list,
    // so a count of shown bundles would select the wrong one.
    for (size_t i = 0; i < bundles.size(); ++i)
        if (bundles[i]->Show())
            bundles[i]->DrawGL(picks, static_cast<int>(i), system, onSailOnly, drawHandles);
    if (!onSailOnly) {
        for (size_t i = 0; i < densityMeasures.size(); ++i)
            densityMeasures[i]->DrawGL(picks, static_cast<int>(i));
        for (size_t i = 0; i < distanceMeasures.size(); ++i)
            distanceMeasures[i]->DrawGL(picks, static_cast<int>(i));
        // Defined measures are placed by their definition and give no pick points.
        for (size_t i = 0; i < definedDensityMeasures.size(); ++i)
            definedDensityMeasures[i]->DrawGL(nullptr, static_cast<int>(i));
    }
    // Left enabled, tracking would let later glColor calls change the material of whatever is
    // drawn next.
    glDisable(GL_COLOR_MATERIAL);
}

void CSailFiberLayout::DrawMoldGL(double lineWidth, bool battens, bool pattern, bool details, bool detailFlag)
{
    if (!mold)
        return;
    mold->DrawGL(lineWidth, battens, pattern, details, detailFlag);
    mold->DrawKnockbackAndCutoutGL(lineWidth);
}

void CSailFiberLayout::SetGLMatrices(double* modelview, double* projection, int* viewport)
{
    // Hidden bundles receive the machine and matrices too, so showing one later doesn't leave it
    // without them. Defined measures are passed over because they give no pick points.
    for (CSailFiberBundle* b : bundles) {
        b->SetSystem(system);
        b->SetGLMatrices(modelview, projection, viewport);
    }
    for (CFiberDensityMeasure* d : densityMeasures)
        d->SetGLMatrices(modelview, projection, viewport);
    for (CFiberDistMeasure* d : distanceMeasures)
        d->SetGLMatrices(modelview, projection, viewport);
}

void CSailFiberLayout::DrawSnapControlPoints(std::list<fiberSelectPoint*>* picks)
{
    for (CSailFiberBundle* b : bundles)
        if (b->Show())
            b->DrawSnapControlPoints(picks);
}

void CSailFiberLayout::DrawSurfaceProjectedPathsGL()
{
    // This type test is what makes the unchecked static_cast below valid, so the two must stay
    // together.
    if (!mold || mold->GetMoldType() != CSailMold::mold_panel)
        return;
    auto* panelMold = static_cast<CVSPanelSailMold*>(mold);
    panelMold->MakeMoldPanels();
    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    for (CSailFiberBundle* b : bundles)
        if (b->Show())
            b->DrawSurfaceProjectedPathsGL(panelMold, system);
    glDisable(GL_COLOR_MATERIAL);
}
