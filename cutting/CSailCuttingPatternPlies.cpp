// The reinforcement patches' plies that are cut out of the sail's own developed
// panels, for cutting and for the 3D view, and a spinnaker's patches kept as mirror
// images of their partners across the sail.
#include "cutting/CSailCuttingPattern.h"

#include "patches/CSailPatch.h"
#include "patches/PatchLocation.h"
#include "sail/CBasicSail.h"

#include <vector>

namespace {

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
