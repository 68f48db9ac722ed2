// A patch ply's development: the ply laid out again when it has changed and, for a
// gore ply, its gores given the ply's geometry, sized and laid flat.
#include "patches/CPatchLayer.h"

#include "patches/CRadialPatchGores.h"
#include "patches/CSailPatch.h"

#include <algorithm>
#include <cmath>
#include <sstream>

void CPatchLayer::DevelopPatches(bool developGores)
{
    UpdateOutline(false);
    CRadialPatchGores* gores = GetRadialPatchGores();
    if (gores == nullptr || !developGores)
        return;
    // The steps build on each other: the gores take the ply's geometry, are updated for its type
    // and have their edges checked before widths are computed, and the widths precede the
    // flattening. A failed check leaves them undeveloped.
    gores->SetLayerData(this);
    gores->UpdateGores(m_layerType);
    if (!gores->CheckEdgeData())
        return;
    int n = 0;
    Point2d* curve = gores->GetCurvePoints(n);
    gores->CalculateWidthsIterative(curve, n);
    gores->DevelopGores();
}

// False as soon as one coordinate is NaN or infinite; an empty list passes.
bool ArePointsFinite(const std::vector<Point2d>& points)
{
    return std::all_of(points.begin(), points.end(),
                       [](const Point2d& p) { return std::isfinite(p.x) && std::isfinite(p.y); });
}

// An empty string means nothing was found. Gore reports come first, then the ply's own perimeter.
std::string CPatchLayer::CheckGoodDevelopment()
{
    std::ostringstream report;
    if (CRadialPatchGores* gores = GetRadialPatchGores())
        report << gores->CheckGoodDevelopment();
    if (!ArePointsFinite(GetPerimeter())) {
        // Stays -1 when the ply has no parent or is not in its list.
        int index = -1;
        if (m_parent != nullptr) {
            const std::vector<CPatchLayer*>& layers = m_parent->GetLayerList();
            const auto at = std::find(layers.begin(), layers.end(), this);
            if (at != layers.end())
                index = static_cast<int>(at - layers.begin());
        }
        report << "Developed Layer " << index << " is bad.\n";
    }
    return report.str();
}
