// A ply layer's pieces cut out of the sail's developed panels where the layer lies
// over them: the pieces a sailmaker cuts, and the pieces the 3D view shows with the
// layer's outline on the sail.
#include "patches/CPatchLayer.h"

#include "cutting/CrossPanel2d.h"
#include "cutting/Panel2d.h"
#include "cutting/RadialPanel2d.h"
#include "cutting/UVPanel2d.h"
#include "geometry/CGeodesic.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/Point2d.h"
#include "geometry/Point3i.h"
#include "geometry/SailSurface.h"
#include "patches/COutline.h"
#include "patches/CPatchOutlineNew.h"
#include "patches/CSailPatch.h"
#include "patches/PatchLocation.h"
#include "sail/CBasicSail.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// How far the open ends of a ply's outline are carried past the panels, so that they
// cross every panel edge they reach (1 m in model units).
constexpr double kOutlineEndReach = 100000.0;

void DeletePanels(std::vector<RadialPanel2d*>& panels)
{
    for (RadialPanel2d* panel : panels)
        delete panel;
    panels.clear();
}

// A copy of run from its second-to-last point back to its first.
template <class P>
std::vector<P> BackwardsWithoutLast(const std::vector<P>& run)
{
    if (run.size() < 2)
        return {};
    return std::vector<P>(run.rbegin() + 1, run.rend());
}

} // namespace

std::vector<RadialPanel2d*> CPatchLayer::GetPlyPanels() const { return m_plyPanels; }

std::vector<RadialPanel2d*> CPatchLayer::GetPlyPanelsDrawing() const { return m_plyPanelsDrawing; }

CPatchLayer::patch_material CPatchLayer::GetMaterial(int i) const
{
    if (m_layerType == Ply && i >= 0 && i < static_cast<int>(m_plyMaterials.size()))
        return m_plyMaterials[static_cast<size_t>(i)];
    return m_material;
}

void CPatchLayer::SymmetricReplacePanels(CPatchLayer* other, int x0)
{
    if (other == nullptr || other == this || m_layerType != Ply)
        return;
    DeletePanels(m_plyPanels);
    // A mirrored output turns x about the other side of the origin.
    const int mirrorX = GetGlobalSettings()->GetFlipped() ? -x0 : x0;
    for (RadialPanel2d* panel : other->m_plyPanels) {
        auto* copy = new RadialPanel2d(panel);
        copy->MirrorX(mirrorX);
        copy->SetFlipped(!copy->GetFlipped());
        copy->SetSpinFlip();
        m_plyPanels.push_back(copy);
    }
    m_plyMaterials = other->m_plyMaterials;
}
