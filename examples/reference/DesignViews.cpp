#include "DesignViews.h"

#include "geometry/selectPoint.h"
#include "platform/Dc.h"
#include "platform/GdiPlus.h"
#include "rig/beam/CBeamAnalysisBase.h"
#include "sail/CBasicSail.h"
#include "settings/ViewOptions.h"

#include <GL/gl.h>

#include <list>

namespace referencedesigns {

namespace {

constexpr ViewAxisType_t kSide = static_cast<ViewAxisType_t>(2);

void Free(std::list<selectPoint*>& picks)
{
    for (selectPoint* p : picks)
        delete p;
    picks.clear();
}

} // namespace

void DrawDesignView(Gdiplus::Graphics& g, CBasicSail& sail, int width, int height)
{
    sail.SetVRenderScale(width, height, 1.0, CPoint(0, 0), true);
    std::list<selectPoint*> picks;
    sail.DrawRig(g, kSide, width, height, MAST_MAX_BEND, true, false);
    sail.DrawSections(g, kSide, width, height, false);
    sail.DrawHeadFootCurve(g, kSide, width, height, false);
    sail.DrawMaxCurve(g, kSide, width, height, true, false);
    sail.DrawLeechDiag(g, kSide, width, height, false);
    sail.DrawBattens(g, kSide, width, height, &picks, false);
    // The view's options live as long as the view; they are not rebuilt per paint.
    static const CViewOpt2D options = [] {
        CViewOpt2D o;
        o.SetMode("details1");
        return o;
    }();
    sail.DrawDetails(g, kSide, width, height, &picks, options, false);
    sail.DrawLuffCurve(g, kSide, width, height, SHOW_SPACINGS_RELATIVE, false, false);
    sail.DrawLeechCurve(g, kSide, width, height, SHOW_SPACINGS_RELATIVE, false, false);
    Free(picks);
}

void DrawCamberPlot(CDC* dc, CBasicSail& sail, int width, int height)
{
    sail.SetVRenderScale(width, height, 1.0, CPoint(0, 0), false);
    std::list<selectPoint*> picks;
    sail.DrawCamber(dc, width, height, &picks);
    Free(picks);
}

namespace {

template <class Draw>
void DrawRigFromAbeam(Draw draw)
{
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-6.0, 7.0, -1.0, 18.5, -100.0, 100.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // The model's z up becomes the picture's up.
    glRotated(-90.0, 1.0, 0.0, 0.0);
    draw();
    glFinish();
}

} // namespace

void DrawRigModelFromAbeam(CBeamAnalysisBase& model)
{
    DrawRigFromAbeam([&] { model.DrawNodesGL(false, false); });
}

void DrawSolvedRigModelFromAbeam(CBeamAnalysisBase& model, double scale)
{
    DrawRigFromAbeam([&] { model.DrawDisplacedNodesGL(false, scale, false); });
}

} // namespace referencedesigns
