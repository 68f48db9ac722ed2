// The sail's material table (ten slots of colour, id and name that every detail cut
// from cloth indexes by number), the folding of those numbers when the number of
// materials shrinks, and the sail type names stored in user measurement libraries.
#include "sail/CBasicSail.h"

#include "patches/BattenPatchPanel.h"
#include "patches/CLensFootPatch.h"
#include "patches/CReefPatchPanel.h"
#include "patches/CSailPatch.h"
#include "patches/CUVCover.h"
#include "sail/details/CSailBatten.h"
#include "sail/details/CSailReefPoint.h"

namespace {

// The slot index is compared unsigned, so a negative index is out of range too.
bool IsSlot(int slot)
{
    return static_cast<unsigned int>(slot) < static_cast<unsigned int>(CBasicSail::kNumMaterials);
}

// What an out-of-range slot is called.
const char* const kNoSlotName = "Material";

// One material number folded back into range.
void Fold(int& material, int limit, int replacement)
{
    if (material >= limit)
        material = replacement;
}

struct SailTypeName {
    CBasicSail::SailType_t type;
    const char* name;
};

// Types 6 and 8 have no name: they are written as "" and never read back.
constexpr SailTypeName kSailTypeNames[] = {
    {CBasicSail::Main, "Main"},
    {CBasicSail::Genoa, "Genoa"},
    {CBasicSail::Spinnaker, "Spinnaker"},
    {CBasicSail::Asym, "Asym"},
    {CBasicSail::Gaff, "Gaff"},
    {CBasicSail::GaffLow, "Gaff Low"},
    {CBasicSail::Dhow, "Dhow"},
    {CBasicSail::GaffTopsail, "Gaff Topsail"},
};

} // namespace

const colourRef& CBasicSail::GetMaterialColour(int slot) const
{
    return m_materialColour[IsSlot(slot) ? slot : 0];
}

void CBasicSail::GetMaterialColour(int slot, float* out) const
{
    if (IsSlot(slot))
        m_materialColour[slot].GetFloatVec(out);
}

void CBasicSail::GetMaterialColour(int slot, unsigned char* out) const
{
    if (!IsSlot(slot))
        return;
    const colourRef& c = m_materialColour[slot];
    out[0] = c.GetRedb();
    out[1] = c.GetGreenb();
    out[2] = c.GetBlueb();
    out[3] = c.GetAlphab();
}

void CBasicSail::SetMaterialColour(const colourRef& c, int slot)
{
    if (IsSlot(slot))
        m_materialColour[slot] = c;
}

CString CBasicSail::GetMaterialName(int slot) const
{
    return IsSlot(slot) ? m_materialName[slot] : CString(kNoSlotName);
}

void CBasicSail::SetMaterialName(int slot, const CString& name)
{
    if (IsSlot(slot))
        m_materialName[slot] = name;
}

int CBasicSail::GetMaterialID(int slot) const
{
    return IsSlot(slot) ? m_materialID[slot] : 0;
}

void CBasicSail::SetMaterialID(int slot, int id)
{
    if (IsSlot(slot))
        m_materialID[slot] = id;
}

void CBasicSail::SetMaxMaterials(int limit, int replacement)
{
    for (CSailPatch* patch : m_patches)
        patch->SetMaxMaterials(limit, static_cast<CPatchLayer::patch_material>(replacement));
    if (m_lensFootPatch != nullptr) {
        int m = m_lensFootPatch->GetMaterial();
        Fold(m, limit, replacement);
        m_lensFootPatch->SetMaterial(m);
    }
    for (CSailBatten* batten : m_battens)
        batten->ExtraPatches().SetMaxMaterial(limit, replacement);
    for (CSailReefPoint* reef : m_reefPoints) {
        CReefPatchPanel& band = reef->ExtraPatches();
        int m = band.GetBandMaterial();
        Fold(m, limit, replacement);
        band.SetBandMaterial(m);
        for (int& eyelet : band.GetEyeletMaterials())
            Fold(eyelet, limit, replacement);
    }
    for (SailWindowLinkGroup& group : m_windowLinks)
        Fold(group.m_material, limit, replacement);
    for (CUVCover* cover : m_uvCovers)
        cover->SetMaxMaterials(limit, replacement);
}

CString CBasicSail::SailTypeEnumToStr(SailType_t type)
{
    for (const SailTypeName& entry : kSailTypeNames)
        if (entry.type == type)
            return CString(entry.name);
    return CString();
}

CBasicSail::SailType_t CBasicSail::SailTypeEnumFromStr(const CString& name)
{
    for (const SailTypeName& entry : kSailTypeNames)
        if (name == entry.name)
            return entry.type;
    return Main;
}
