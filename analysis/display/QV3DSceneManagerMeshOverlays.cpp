// The 2D legends of the analysis scene's result views: a title and a colour bar of the
// result palette with its values for the pressure, von Mises and fibre strain plots,
// and a key of line colours for the deformed-mesh and wrinkle views. Pixels of the
// view, origin at the lower left.
#include "analysis/display/QV3DSceneManagerMesh.h"

#include "analysis/aero/AeroMultiSail.h"
#include "analysis/display/detail/ColourRange.h"
#include "render/ColourLegend.h"
#include "render/ColourMapUtils.h"
#include "render/Model2D.h"
#include "render/QV3DCADCamera.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

const colourRef kBlack(0.0f, 0.0f, 0.0f);

// Where a legend's bar and title go in a view: everything scales with the view's
// smaller side s, the bar 0.3 s to 0.25 s from the right edge, starting 0.2 s below the
// top and running 0.32 s down.
struct LegendFrame {
    int left;
    int right;
    int y0;
    int y1;
    Point2d title;

    explicit LegendFrame(const QV3DCADCamera& camera)
    {
        const double w = camera.m_width, h = camera.m_height;
        const double s = h < w ? h : w;
        // Rounded: the frame's fractions of a whole-pixel side are whole pixels.
        left = static_cast<int>(std::lround(w - 0.3 * s));
        right = static_cast<int>(std::lround(w - 0.25 * s));
        y0 = static_cast<int>(std::lround(h - 0.2 * s));
        y1 = static_cast<int>(std::lround(h - 0.2 * s - 0.32 * s));
        title = Point2d(left, y0 + 40);
    }
};

} // namespace

void QV3DSceneManagerMesh::BuildColourMapOverlay(double min, double max, QV3DSceneNodeHandle node, int left,
                                                 int right, int y0, int y1, unsigned font)
{
    // The highest value at the top (y0), as a reader of a scale expects.
    const colourlegend::Legend legend = colourlegend::Make(min, max);
    const size_t bands = legend.bands.size();
    const float step = static_cast<float>(y1 - y0) / static_cast<float>(bands);
    auto* bar = new Model2D;
    for (size_t k = 0; k < bands; ++k)
        bar->PushRect(static_cast<float>(left), static_cast<float>(y0) + static_cast<float>(k) * step,
                      static_cast<float>(right), static_cast<float>(y0) + static_cast<float>(k + 1) * step,
                      ColourMapUtils::GetPaletteCol(legend.bands[k].entry));
    if (!CreateEntity2D(bar, node))
        delete bar;
    const double x = right + 5;
    if (legend.labelEachBand) {
        for (size_t k = 0; k < bands; ++k) {
            const double y = y0 + static_cast<double>(k) * step + step / 2 - 5;
            CreateTextEntity(colourlegend::Label(legend.bands[k].value), font, kBlack, node, Point2d(x, y));
        }
    } else {
        CreateTextEntity(colourlegend::Label(min), font, kBlack, node, Point2d(x, y1 - 5));
        CreateTextEntity(colourlegend::Label(max), font, kBlack, node, Point2d(x, y0 - 10));
    }
}

void QV3DSceneManagerMesh::RebuildOverlaysAero(unsigned font, AeroMultiSail& aero, MeshConsts::ViewResultType view,
                                               QV3DCADCamera& camera)
{
    ClearRenderGroup(kOverlays);
    if (view != MeshConsts::AeroPressure)
        return;
    double lo = aero.GetMinPressure(), hi = aero.GetMaxPressure();
    // The legend takes the user range whatever the switch says.
    colourrange::ApplyUserRange(m_userRange, lo, hi);
    const LegendFrame frame(camera);
    CreateTextEntity("Pressure (Pa)", font, kBlack, kOverlays, frame.title);
    BuildColourMapOverlay(lo, hi, kOverlays, frame.left, frame.right, frame.y0, frame.y1, font);
}

void QV3DSceneManagerMesh::RebuildOverlaysStruct(unsigned font, MeshConsts::ViewResultType view,
                                                 QV3DCADCamera& camera)
{
    ClearRenderGroup(kOverlays);
    const double w = camera.m_width, h = camera.m_height;
    auto key = [&](Model2D& model, double dy, const colourRef& colour) {
        model.PushRect(static_cast<float>(w - 290), static_cast<float>(h - 94 - dy), static_cast<float>(w - 270),
                       static_cast<float>(h - 96 - dy), colour);
    };
    auto addModel = [&](Model2D* model) {
        if (!CreateEntity2D(model, kOverlays))
            delete model;
    };
    switch (view) {
    case MeshConsts::StructVonMises: {
        double lo = 0.0, hi = 0.0;
        GetMinMaxVonm(lo, hi);
        colourrange::ApplyUserRange(m_userRange, lo, hi);
        const LegendFrame frame(camera);
        CreateTextEntity("Von Mises Stress (Pa)", font, kBlack, kOverlays, frame.title);
        BuildColourMapOverlay(lo, hi, kOverlays, frame.left, frame.right, frame.y0, frame.y1, font);
        break;
    }
    case MeshConsts::StructWrinkles: {
        const colourRef blue(0.0f, 0.0f, 1.0f);
        CreateTextEntity("Wrinkled Element", font, blue, kOverlays, Point2d(w - 250, h - 100));
        auto* model = new Model2D;
        key(*model, 0, blue);
        addModel(model);
        break;
    }
    case MeshConsts::StructDeformedMesh: {
        const colourRef green(0.0f, 1.0f, 0.0f), red(1.0f, 0.0f, 0.0f);
        CreateTextEntity("Deformed Mesh", font, green, kOverlays, Point2d(w - 250, h - 100));
        CreateTextEntity("Original Mesh", font, red, kOverlays, Point2d(w - 250, h - 120));
        auto* model = new Model2D;
        key(*model, 0, green);
        key(*model, 20, red);
        addModel(model);
        break;
    }
    default: break;
    }
}

void QV3DSceneManagerMesh::RebuildOverlaysFiberElongation(unsigned font, double min, double max,
                                                          QV3DCADCamera& camera)
{
    ClearRenderGroup(kOverlays);
    const LegendFrame frame(camera);
    CreateTextEntity("Strain (%)", font, kBlack, kOverlays, frame.title);
    BuildColourMapOverlay(min, max, kOverlays, frame.left, frame.right, frame.y0, frame.y1, font);
}
