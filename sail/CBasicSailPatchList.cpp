// The sail's reinforcement patches as one list: the patch of a location found or
// made, the list cleaned after loading, the patches of a deleted reef removed, and
// which locations of a spinnaker mirror each other.
#include "sail/CBasicSail.h"

#include "patches/CPatchLayer.h"
#include "patches/CSailPatch.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

bool IsReefLocation(PatchLocation::Type location)
{
    return location == PatchLocation::ReefLuff || location == PatchLocation::ReefLeech;
}

// The names the patch editors and stored layouts give the locations.
constexpr std::array<std::pair<const char*, PatchLocation::Type>, 9> kLocationNames{{
    {"Head", PatchLocation::Head},
    {"Tack", PatchLocation::Tack},
    {"Clew", PatchLocation::Clew},
    {"Luff", PatchLocation::ReefLuff},
    {"Leech", PatchLocation::ReefLeech},
    {"Cunningham", PatchLocation::Cunningham},
    {"Throat", PatchLocation::Throat},
    {"Peak", PatchLocation::Peak},
    {"Outer Head", PatchLocation::Peak},
}};

} // namespace

CSailPatch* CBasicSail::GetPatch(PatchLocation::Type location, int reef, int& index)
{
    const auto it = std::find_if(m_patches.begin(), m_patches.end(), [&](const CSailPatch* p) {
        return p->GetLocation() == location && (!IsReefLocation(location) || p->GetReefNum() == reef);
    });
    if (it != m_patches.end()) {
        index = static_cast<int>(it - m_patches.begin());
        return *it;
    }
    // A gaff low sail has no head.
    if (m_sailType == GaffLow && location == PatchLocation::Head) {
        index = -1;
        return nullptr;
    }
    auto* patch = new CSailPatch(this, location);
    patch->SetReefNum(reef);
    index = static_cast<int>(m_patches.size());
    m_patches.push_back(patch);
    return patch;
}

CSailPatch* CBasicSail::GetPatch(const CString& name, int reef, int& index)
{
    for (const auto& [text, location] : kLocationNames) {
        if (name == CString(text))
            return GetPatch(location, reef, index);
    }
    // A name of no location must not add a patch at a location nobody asked for.
    index = -1;
    return nullptr;
}

bool CBasicSail::HasPlyPatchLayers()
{
    for (CSailPatch* patch : m_patches) {
        if (GetPatchHasSymmetricReplacement(patch->GetLocation()) || !patch->IsActive())
            continue;
        const std::vector<CPatchLayer*>& layers = patch->GetLayerList();
        if (std::any_of(layers.begin(), layers.end(),
                        [](const CPatchLayer* l) { return l->GetLayerType() == CPatchLayer::Ply; }))
            return true;
    }
    return false;
}

bool CBasicSail::GetPatchHasSymmetricEquivalent(PatchLocation::Type location) const
{
    return HasSymmetricDetails() && (location == PatchLocation::Tack || location == PatchLocation::ReefLuff ||
                                     location == PatchLocation::Throat);
}

bool CBasicSail::GetPatchHasSymmetricReplacement(PatchLocation::Type location) const
{
    return HasSymmetricDetails() && (location == PatchLocation::Clew || location == PatchLocation::ReefLeech ||
                                     location == PatchLocation::Peak);
}

void CBasicSail::CleanPatchList()
{
    // Walked from the end so that of duplicates the last one survives; the survivors
    // keep their order, so that storing and reading a sail gives back the same list.
    const int reefs = static_cast<int>(m_reefPoints.size());
    std::vector<CSailPatch*> kept;
    for (auto it = m_patches.rbegin(); it != m_patches.rend(); ++it) {
        CSailPatch* patch = *it;
        const bool duplicate = std::any_of(kept.begin(), kept.end(), [patch](const CSailPatch* k) {
            return k->GetLocation() == patch->GetLocation() && k->GetReefNum() == patch->GetReefNum();
        });
        if (duplicate || (IsReefLocation(patch->GetLocation()) && patch->GetReefNum() >= reefs))
            delete patch;
        else
            kept.push_back(patch);
    }
    m_patches.assign(kept.rbegin(), kept.rend());
}

void CBasicSail::DeleteReefPatch(int reef)
{
    std::erase_if(m_patches, [reef](CSailPatch* patch) {
        if (!IsReefLocation(patch->GetLocation()) || patch->GetReefNum() < reef)
            return false;
        if (patch->GetReefNum() == reef) {
            delete patch;
            return true;
        }
        // The reef above moves down into the deleted one's place: its plies follow.
        patch->SetReefNum(patch->GetReefNum() - 1);
        patch->SetDirty(true, true, false);
        return false;
    });
}
