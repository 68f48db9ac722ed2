// The material and the cloth alignment of each panel of a leaf zone, kept one per
// panel as seams come and go, and mirrored between a spinnaker's two halves.
#include "cutting/development/CSailZoneContents.h"

#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "sail/CBasicSail.h"

#include <array>

namespace {

// Materials are indices 0 to 9 into the pattern's list.
constexpr int kMaxMaterials = 10;
constexpr int kDefaultNumMaterials = 4;
constexpr int kNumAlignments = 3;

// Guards each list access by panel index: with 5 entries, 0 to 4 pass, while -1 and 5 fail, and an
// empty list fails for every index.
bool Inside(const std::vector<int>& list, int i) { return i >= 0 && i < static_cast<int>(list.size()); }

} // namespace

// An index outside the list reads as material 0. For the parasail opening on a spinnaker's leech,
// i counts within the opening's own panels: with 8 materials and k of 3, i of 0 becomes 5.
int CSailZoneContents::GetMaterial(CSailZone* zone, int i)
{
    if (!Inside(m_materials, i))
        return 0;
    // The parasail opening's own panels are the last k of a leech zone's list.
    if (m_sail != nullptr && m_sail->GetSailType() == CBasicSail::Spinnaker && zone != nullptr &&
        zone->IsCorvinOpening() && m_onLeech) {
        const int k = zone->GetCorvinOpeningCount();
        if (k > 0)
            i += static_cast<int>(m_materials.size()) - k;
    }
    // Checked again: the shift can pass either end of the list.
    return Inside(m_materials, i) ? m_materials[static_cast<size_t>(i)] : 0;
}

// Reading also repairs: a stored value outside 0 to 2 is reset to 0 in the list itself, so a later
// read or step starts from a valid value.
int CSailZoneContents::GetAlignment(int i)
{
    if (!Inside(m_alignments, i))
        return 0;
    int& alignment = m_alignments[static_cast<size_t>(i)];
    if (alignment < 0 || alignment >= kNumAlignments)
        alignment = 0;
    return alignment;
}

// Callers check m_sail first, as it is dereferenced here. A sail without a cutting pattern keeps
// the present count.
void CSailZoneContents::RefreshNumMaterials()
{
    if (const CSailCuttingPattern* pattern = m_sail->GetCuttingPattern())
        m_numMaterials = pattern->GetNumMaterials();
}

void CSailZoneContents::SetMaterial(int material, int i)
{
    // The count is renewed before the check below, so the material is judged against the pattern's
    // present list. Out-of-range indices are ignored, which lets the partner's mirrored calls pass
    // a position it lacks.
    if (m_sail != nullptr)
        RefreshNumMaterials();
    if (Inside(m_materials, i) && material < m_numMaterials)
        m_materials[static_cast<size_t>(i)] = material;
}

void CSailZoneContents::SetAlignment(int alignment, int i)
{
    if (Inside(m_alignments, i))
        m_alignments[static_cast<size_t>(i)] = alignment;
}

void CSailZoneContents::SetNumMaterials(int n)
{
    if (n < kMaxMaterials)
        m_numMaterials = n;
}

// Moves materials at or above limit to value, for instance with limit 4 and value 0 a 5 becomes 0
// and a 3 stays.
void CSailZoneContents::SetMaxMaterials(int limit, int value)
{
    for (int& material : m_materials)
        if (material >= limit)
            material = value;
}

// Adds to counts without clearing it, so the caller supplies at least ten zeroed entries and can
// sum several zones into them.
void CSailZoneContents::GetMaterialUse(int counts[]) const
{
    for (int material : m_materials)
        if (material >= 0 && material < kMaxMaterials)
            ++counts[material];
}

int CSailZoneContents::GetMaterialCount() const
{
    std::array<int, kMaxMaterials> counts{};
    GetMaterialUse(counts.data());
    int distinct = 0;
    for (int count : counts)
        if (count > 0)
            ++distinct;
    return distinct;
}

// Finds the data of the sibling half, or null. A pair exists only below a non-root parent with
// exactly two sub-zones. The result still belongs to the sibling zone.
CSailZoneContents* CSailZoneContents::SpinnakerPartner(CSailZone* zone) const
{
    if (m_sail == nullptr || m_sail->GetSailType() != CBasicSail::Spinnaker || zone == nullptr || zone->IsRoot())
        return nullptr;
    CSailZone* parent = zone->GetParent();
    if (parent == nullptr || parent->IsRoot() || parent->GetZoneCount() != 2)
        return nullptr;
    if (parent->GetSubZone(0) == zone)
        return &parent->GetSubZone(1)->GetZoneData();
    if (parent->GetSubZone(1) == zone)
        return &parent->GetSubZone(0)->GetZoneData();
    return nullptr;
}

void CSailZoneContents::NextMaterial(CSailZone* zone, int i)
{
    // Set before the refresh so that the cycle has four materials when there is no sail or no
    // pattern: 0, 1, 2, 3, then 0 again.
    m_numMaterials = kDefaultNumMaterials;
    if (m_sail != nullptr)
        RefreshNumMaterials();
    if (!Inside(m_materials, i))
        return;
    int& material = m_materials[static_cast<size_t>(i)];
    ++material;
    if (material >= m_numMaterials || material >= kMaxMaterials)
        material = 0;
    if (CSailZoneContents* partner = SpinnakerPartner(zone)) {
        // A vertical zone's panels run the opposite way in the other half: with 5 panels, panel 1
        // here pairs with panel 3 there.
        const int at = m_style == PanelEnums::ZONE_VERTICAL ? static_cast<int>(m_materials.size()) - 1 - i : i;
        partner->SetMaterial(material, at);
    }
}

void CSailZoneContents::NextAlignment(CSailZone* zone, int i)
{
    if (!Inside(m_alignments, i))
        return;
    int& alignment = m_alignments[static_cast<size_t>(i)];
    if (alignment >= 0 && alignment < kNumAlignments)
        alignment = (alignment + 1) % kNumAlignments;
    // The partner is set from this panel's new value, not stepped itself, so the halves agree
    // again even if they had drifted apart.
    if (CSailZoneContents* partner = SpinnakerPartner(zone)) {
        // The other half's cloth runs the mirrored way.
        const int mirrored = alignment == 1 ? 2 : alignment == 2 ? 1 : alignment;
        const int at = m_style == PanelEnums::ZONE_VERTICAL ? static_cast<int>(m_alignments.size()) - 1 - i : i;
        partner->SetAlignment(mirrored, at);
    }
}

// One more panel than cuts. Resizing keeps existing entries, drops surplus ones from the end, and
// gives only new panels material 0 and the passed alignment.
void CSailZoneContents::update_material_alignment(int alignment)
{
    const size_t n = m_cuts.size() + 1;
    m_materials.resize(n, 0);
    m_alignments.resize(n, alignment);
}

// The panel split by a new seam passes its values to both parts: materials 3, 1 with i of 1 become
// 3, 1, 1.
void CSailZoneContents::insert_material_alignment(int i)
{
    const auto insert = [i](std::vector<int>& list) {
        int value = 0;
        if (Inside(list, i))
            value = list[static_cast<size_t>(i)];
        else if (!list.empty())
            value = list.back();
        // Past the end the new entry goes last.
        const size_t at = std::min(static_cast<size_t>(std::max(i, 0)), list.size());
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), value);
    };
    insert(m_materials);
    insert(m_alignments);
    // m_cuts must already hold the new seam here. Otherwise the list is one entry too long for the
    // cuts and the resize drops its last panel.
    update_material_alignment(0);
}
