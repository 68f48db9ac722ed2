// How many of the sail's patch pieces use each material slot.
#include "patches/CPanelBuilder.h"

#include "geometry/GeomUtil.h"
#include "patches/BattenPatchPanel.h"
#include "patches/CLensFootPatch.h"
#include "patches/CPatchLayer.h"
#include "patches/CReefPatchPanel.h"
#include "patches/CRetrievalDetailPatch.h"
#include "patches/CRetrievalDetailPatchLayer.h"
#include "patches/CSailPatch.h"
#include "patches/CSpreaderDetailPatch.h"
#include "patches/DetailPatchShape.h"
#include "sail/CBasicSail.h"
#include "sail/details/CSailBatten.h"
#include "sail/details/CSailReefPoint.h"
#include "sail/details/CSailSlide.h"
#include "sail/details/SailWindowLinkGroup.h"

#include <algorithm>

namespace {

// Tallies how many patch pieces fall on each material slot. The GetNumPatchMaterials that takes an
// array clears it, walks the sail's groups of patches one after another and adds to the array,
// partly through CountMaterial and partly through the plies themselves. The other overload and
// GetPatchUsedMaterials run that same walk on an array of their own, so a rule changed in the walk
// changes all three answers.
constexpr int kMaterialSlots = 10;

void CountMaterial(int* counts, int m)
{
    // Unsigned, so that negative values are never counted either.
    if (static_cast<unsigned>(m) < static_cast<unsigned>(kMaterialSlots))
        ++counts[m];
}

} // namespace

// Swaps the outer pair and works inwards: with 5 points 0 and 4 change places, then 1 and 3, and
// point 2 stays. A null list or a count below 2 leaves the loop at once.
void CPanelBuilder::reverse(Point3d* points, int count)
{
    for (int i = 0; points != nullptr && i < count / 2; ++i)
        std::swap(points[i], points[count - 1 - i]);
}

// The caller's array needs room for ten entries, since all ten are cleared before the walk,
// whatever they held.
int CPanelBuilder::GetNumPatchMaterials(CBasicSail& sail, int* counts)
{
    std::fill_n(counts, kMaterialSlots, 0);
    // The plies add to the array themselves, and no active test is made on the patch here, unlike
    // the lens foot patch below.
    for (CSailPatch* patch : sail.GetPatchList())
        for (CPatchLayer* layer : patch->GetLayerList())
            if (layer != nullptr)
                layer->GetMaterialUse(counts);
    if (CLensFootPatch* lens = sail.GetLensFootPatch(); lens != nullptr && lens->IsActive())
        CountMaterial(counts, lens->GetMaterial());
    // The band and the two end patches have separate switches and materials, so one batten adds
    // anything from 0 to 3.
    for (CSailBatten* batten : sail.GetBattenList()) {
        BattenPatchPanel& panel = batten->ExtraPatches();
        if (panel.GetEnabledBand())
            CountMaterial(counts, panel.GetMaterialPocket());
        if (panel.GetPatchInner().GetEnabled())
            CountMaterial(counts, panel.GetMaterialInnerEnd());
        if (panel.GetPatchLeech().GetEnabled())
            CountMaterial(counts, panel.GetMaterialLeechEnd());
    }
    for (CSailReefPoint* reef : sail.GetReefingPoints()) {
        CReefPatchPanel& panel = reef->ExtraPatches();
        if (panel.GetBandEnabled())
            CountMaterial(counts, panel.GetBandMaterial());
        // One count per entry of the eyelet materials, so a slot listed twice counts twice.
        if (panel.GetEyeletEnabled())
            for (int m : panel.GetEyeletMaterials())
                CountMaterial(counts, m);
    }
    for (CSpreaderDetailPatch* slide : sail.GetLuffSlides().GetSlidePatches())
        if (slide != nullptr && slide->GetEnabled())
            CountMaterial(counts, slide->GetMaterial());
    for (CRetrievalDetailPatch* patch : sail.GetDetailPatches())
        for (int i = 0; patch != nullptr && i < patch->GetNumLayers(); ++i)
            if (CRetrievalDetailPatchLayer* layer = patch->GetLayer(i))
                CountMaterial(counts, layer->GetMaterial());
    // Spreader and stanchion patches count whether enabled or not.
    for (auto* list : {&sail.GetSpreaderPatches(), &sail.GetStanchionPatches()})
        for (CSpreaderDetailPatch* patch : *list)
            if (patch != nullptr)
                CountMaterial(counts, patch->GetMaterial());
    for (const SailWindowLinkGroup& group : sail.GetWindowLinks())
        CountMaterial(counts, group.m_material);
    // Answers slots, not pieces: 3 pieces on slot 0 and 1 on slot 4 give 2.
    return static_cast<int>(std::count_if(counts, counts + kMaterialSlots, [](int c) { return c > 0; }));
}

int CPanelBuilder::GetNumPatchMaterials(CBasicSail& sail)
{
    int counts[kMaterialSlots] = {};
    return GetNumPatchMaterials(sail, counts);
}

void CPanelBuilder::GetPatchUsedMaterials(CBasicSail& sail, int* materials, int* counts, int maxEntries)
{
    // The tally needs all ten slots, while the caller's arrays may hold just maxEntries, so it is
    // made in a local array first.
    int all[kMaterialSlots] = {};
    GetNumPatchMaterials(sail, all);
    int e = 0;
    for (int slot = 0; slot < kMaterialSlots && e < maxEntries; ++slot) {
        if (all[slot] <= 0)
            continue;
        // Pairs are packed without gaps: 3 pieces on slot 0 and 1 on slot 4 become (0, 3) and (4,
        // 1). Nothing reports how many pairs were written; GetNumPatchMaterials gives the number
        // of used slots.
        materials[e] = slot;
        counts[e] = all[slot];
        ++e;
    }
}
