// A patch ply's development: the ply laid out again when it has changed and, for a
// gore ply, its gores given the ply's geometry, sized and laid flat.
#include "patches/CPatchLayer.h"

#include "patches/CRadialPatchGores.h"

void CPatchLayer::DevelopPatches(bool developGores)
{
    UpdateOutline(false);
    CRadialPatchGores* gores = GetRadialPatchGores();
    if (gores == nullptr || !developGores)
        return;
    gores->SetLayerData(this);
    gores->UpdateGores(m_layerType);
    if (!gores->CheckEdgeData())
        return;
    int n = 0;
    Point2d* curve = gores->GetCurvePoints(n);
    gores->CalculateWidthsIterative(curve, n);
    gores->DevelopGores();
}
