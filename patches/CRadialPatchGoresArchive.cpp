// The gores' stored form inside their ply's record: the extra-gore settings, the gore
// inputs and the head settings, under the ply's own class record and schema.
#include "patches/CRadialPatchGores.h"

#include "platform/Archive.h"

#include <algorithm>

IMPLEMENT_SERIAL(CRadialPatchGores, CObject, VERSIONABLE_SCHEMA | 9)

namespace {

// A stored gore input: inner width, overlap, width, material.
constexpr ULONGLONG kStoredGoreBytes = 8 + 4 + 8 + 4;
// The ply's schemas from which the alignment and then the two head flags are stored.
constexpr int kAlignmentSchema = 6;
constexpr int kHeadFlagsSchema = 9;

// The gores carry the ply's class record, so that their schema is the ply's.
const CRuntimeClass* LayerClass() { return RUNTIME_CLASS(CPatchLayer); }

} // namespace

void CRadialPatchGores::Serialize(CArchive& ar, bool withClassRecord)
{
    if (ar.IsStoring()) {
        ar.WriteClass(LayerClass());
        m_numGores = static_cast<int>(m_radialGoreList.size());
        ar << m_firstExtraGoresEnabled << m_lastExtraGoresEnabled;
        ar << static_cast<int>(m_firstExtraGoreMaterial) << static_cast<int>(m_lastExtraGoreMaterial);
        ar << m_numGores;
        for (const RadialGore& gore : m_radialGoreList)
            ar << gore.innerWidth << gore.overlap << gore.width << static_cast<int>(gore.material);
        ar << static_cast<int>(m_goreAlignment);
        ar << m_nonOverlappingHead << m_knockbackCenter;
        return;
    }

    int schema = -1;
    if (withClassRecord) {
        UINT stored = 0;
        ar.ReadClass(LayerClass(), &stored);
        schema = static_cast<int>(stored);
    }
    // Read whole before anything changes.
    bool firstExtra = false, lastExtra = false;
    int firstMaterial = 0, lastMaterial = 0, count = 0;
    ar >> firstExtra >> lastExtra >> firstMaterial >> lastMaterial >> count;
    // A count below 1 has always stood for no gores.
    if (count > 0)
        platform::CheckStoredCount(ar, count, kStoredGoreBytes);
    std::vector<RadialGore> gores(static_cast<size_t>(std::max(count, 0)));
    for (RadialGore& gore : gores) {
        int material = 0;
        ar >> gore.innerWidth >> gore.overlap >> gore.width >> material;
        gore.material = static_cast<patch_material>(material);
    }
    int alignment = m_goreAlignment;
    bool nonOverlapping = m_nonOverlappingHead, knockbackCenter = m_knockbackCenter;
    if (schema >= kAlignmentSchema)
        ar >> alignment;
    if (schema >= kHeadFlagsSchema)
        ar >> nonOverlapping >> knockbackCenter;

    m_firstExtraGoresEnabled = firstExtra;
    m_lastExtraGoresEnabled = lastExtra;
    m_firstExtraGoreMaterial = static_cast<patch_material>(firstMaterial);
    m_lastExtraGoreMaterial = static_cast<patch_material>(lastMaterial);
    m_numGores = static_cast<int>(gores.size());
    m_radialGoreList = std::move(gores);
    m_goresDirty = true;
    m_widthsDirty = true;
    m_goreAlignment = alignment;
    m_nonOverlappingHead = nonOverlapping;
    m_knockbackCenter = knockbackCenter;
}
