// The reinforcement patches' plies that are cut out of the sail's own developed
// panels, for cutting and for the 3D view, and a spinnaker's patches kept as mirror
// images of their partners across the sail.
#include "cutting/zones/CSailCuttingPattern.h"

#include "cutting/zones/CSailZone.h"
#include "cutting/panels/CrossPanel2d.h"
#include "cutting/panels/Panel2d.h"
#include "cutting/panels/RadialPanel2d.h"
#include "patches/CPatchLayer.h"
#include "patches/CSailPatch.h"
#include "patches/PatchLocation.h"
#include "sail/CBasicSail.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

struct PlyLayer {
    CSailPatch* patch;
    CPatchLayer* layer;
};

// The ply layers (type 3) of the sail's active patches; a spinnaker's clew, reef leech
// and peak patches are left out, as they are mirrors of their partners.
std::vector<PlyLayer> LayersCutFromPanels(CBasicSail& sail)
{
    std::vector<PlyLayer> plies;
    for (CSailPatch* patch : sail.GetPatchList()) {
        if (patch == nullptr || !patch->IsActive() || sail.GetPatchHasSymmetricReplacement(patch->GetLocation()))
            continue;
        for (CPatchLayer* layer : patch->GetLayerList())
            if (layer != nullptr && layer->GetLayerType() == CPatchLayer::Ply)
                plies.push_back({patch, layer});
    }
    return plies;
}

// Whether the panels are all cross panels, and there is at least one.
bool AllCross(const std::vector<Panel2d*>& panels)
{
    return !panels.empty() && std::all_of(panels.begin(), panels.end(), [](Panel2d* panel) {
               return panel != nullptr && panel->GetType() == Panel2d::cross;
           });
}

// The sail's patch at the location (and reef), or null. The sail's own look-up makes a
// patch it lacks, which a development must not do: a missing partner is passed over.
CSailPatch* FindPatch(CBasicSail& sail, PatchLocation::Type location, int reef)
{
    const bool reefPatch = location == PatchLocation::ReefLuff || location == PatchLocation::ReefLeech;
    for (CSailPatch* patch : sail.GetPatchList())
        if (patch != nullptr && patch->GetLocation() == location && (!reefPatch || patch->GetReefNum() == reef))
            return patch;
    return nullptr;
}

// Each pair (source, mirrored) of a spinnaker whose two patches the sail holds.
template <class Act>
void ForEachSymmetricPair(CBasicSail& sail, Act act)
{
    const auto pair = [&](PatchLocation::Type from, PatchLocation::Type to, int reef) {
        CSailPatch* source = FindPatch(sail, from, reef);
        CSailPatch* mirrored = FindPatch(sail, to, reef);
        if (source != nullptr && mirrored != nullptr)
            act(*mirrored, source);
    };
    pair(PatchLocation::Tack, PatchLocation::Clew, -1);
    pair(PatchLocation::Throat, PatchLocation::Peak, -1);
    const int reefs = static_cast<int>(sail.GetReefingPoints().size());
    for (int i = 0; i < reefs; ++i)
        pair(PatchLocation::ReefLuff, PatchLocation::ReefLeech, i);
}

} // namespace

void CSailCuttingPattern::EnforcePatchSymmetry()
{
    if (m_sail == nullptr || m_sail->GetSailType() != CBasicSail::Spinnaker)
        return;
    ForEachSymmetricPair(*m_sail, [](CSailPatch& mirrored, CSailPatch* source) {
        mirrored.SymmetricReplacePatchLayers(source);
    });
}

void CSailCuttingPattern::EnforcePatchPanelSymmetry()
{
    if (m_sail == nullptr || m_sail->GetSailType() != CBasicSail::Spinnaker)
        return;
    ForEachSymmetricPair(*m_sail, [](CSailPatch& mirrored, CSailPatch* source) {
        mirrored.SymmetricReplacePatchPanels(source);
    });
}

void CSailCuttingPattern::DevelopSecondPlies()
{
    if (m_sail == nullptr || !m_sail->HasPlyPatchLayers())
        return;
    std::vector<Panel2d*> panels;
    std::vector<int> materials;
    m_rootZone.GetAllPanels(panels, materials);
    const std::vector<PlyLayer> plies = LayersCutFromPanels(*m_sail);
    if (!AllCross(panels)) {
        for (const PlyLayer& ply : plies) {
            std::vector<RadialPanel2d*> radials;
            std::vector<int> radialMaterials;
            m_rootZone.GetSecondPlyRadials(ply.layer, ply.patch->GetLocation(), radials, radialMaterials);
            ply.layer->SetSecondPlyRadials(radials, radialMaterials);
        }
        return;
    }
    // The plies are cut from copies as the panels are laid out for output: mirrored when
    // the settings mirror the output, simple outlines, each laid on the one before.
    const bool flipped = GetGlobalSettings()->GetFlipped();
    std::vector<std::unique_ptr<CrossPanel2d>> copies;
    std::vector<CrossPanel2d*> crosses;
    for (Panel2d* panel : panels) {
        auto copy = std::make_unique<CrossPanel2d>(static_cast<CrossPanel2d*>(panel));
        if (flipped)
            copy->Flip(copy->GetFlipOrigin());
        copy->RevertToSimpleOutput();
        if (!copies.empty())
            copy->AlignWithPreviousPanel(copies.back().get());
        crosses.push_back(copy.get());
        copies.push_back(std::move(copy));
    }
    for (const PlyLayer& ply : plies)
        ply.layer->SetSecondPlyCrossPanels(crosses, materials);
}

void CSailCuttingPattern::DevelopPlyPatchesDrawing()
{
    if (m_sail == nullptr)
        return;
    std::vector<Panel2d*> panels;
    std::vector<int> materials;
    m_rootZone.GetAllPanelsDrawing(this, m_sail, panels, materials);
    const bool allCross = AllCross(panels);
    for (const PlyLayer& ply : LayersCutFromPanels(*m_sail)) {
        if (allCross) {
            ply.layer->SetSecondPlyDrawingCross(panels, materials);
            continue;
        }
        std::vector<RadialPanel2d*> radials;
        std::vector<int> radialMaterials;
        m_rootZone.GetSecondPlyDrawing(ply.layer, ply.patch->GetLocation(), radials, radialMaterials);
        ply.layer->SetSecondPlyDrawingRadial(radials, radialMaterials);
    }
}
