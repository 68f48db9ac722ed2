// The reinforcement patch's record.
#include "patches/CSailPatch.h"

#include "patches/CPatchLayer.h"
#include "patches/CRadialPatchGores.h"
#include "platform/Archive.h"

IMPLEMENT_SERIAL(CSailPatch, CObject, VERSIONABLE_SCHEMA | 15)

namespace {

// Alignment 3 follows a corner's edges and only tack to Cunningham patches have them.
constexpr int kEdgeAlignment = 3;

} // namespace

CSailPatch::~CSailPatch()
{
    for (CPatchLayer* layer : m_layers)
        delete layer;
}

CPatchLayer* CSailPatch::GetLayer(int i) const
{
    return i >= 0 && i < GetNumLayers() ? m_layers[static_cast<size_t>(i)] : nullptr;
}

void CSailPatch::SetDirty(bool outline, bool gores, bool goreWidths)
{
    for (CPatchLayer* layer : m_layers) {
        if (outline)
            layer->SetOutlineDirty();
        CRadialPatchGores* radial = layer->GetRadialPatchGores();
        if (radial == nullptr)
            continue;
        if (gores)
            radial->SetGoresDirty();
        if (goreWidths)
            radial->SetWidthsDirty();
    }
}

void CSailPatch::SetOutlineDirty()
{
    for (CPatchLayer* layer : m_layers)
        layer->SetOutlineDirty();
}

void CSailPatch::SetMaxMaterials(int limit, CPatchLayer::patch_material m)
{
    for (CPatchLayer* layer : m_layers)
        layer->SetMaxMaterials(limit, m);
}

void CSailPatch::Serialize(CArchive& ar)
{
    // A ply has no record yet: a count without its records would leave an archive
    // that no reader can follow.
    if (ar.IsStoring() && !m_layers.empty())
        throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName);
    ar.SerializeClass(RUNTIME_CLASS(CSailPatch));
    if (ar.IsStoring()) {
        ar << static_cast<int>(m_location) << m_active << m_reefNum << GetNumLayers();
        ar << m_limit << m_stackAlignmentEnabled << m_stackAlignment << m_stackClothWidth << m_stackSeamWidth
           << m_stackAlignmentAngle << m_stackSetByLayer << m_stackAlignmentAngleToEdge;
        return;
    }
    const UINT schema = ar.GetObjectSchema();
    int location = 0;
    ar >> location >> m_active;
    m_location = static_cast<PatchLocation::Type>(location);
    if (schema > 1)
        ar >> m_reefNum;
    if (schema == 3 || schema == 4) {
        double unused = 0.0;
        ar >> unused;
    }
    if (schema < 4)
        throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName);
    int plies = 0;
    ar >> plies;
    if (plies != 0)
        throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName);
    if (schema > 6)
        ar >> m_limit;
    if (schema > 7)
        ar >> m_stackAlignmentEnabled >> m_stackAlignment >> m_stackClothWidth >> m_stackSeamWidth;
    if (schema > 8)
        ar >> m_stackAlignmentAngle;
    if (schema == 10 || schema == 12) {
        int unused = 0;
        ar >> unused;
    } else {
        if (schema > 13)
            ar >> m_stackSetByLayer;
        if (schema > 14)
            ar >> m_stackAlignmentAngleToEdge;
    }
    const bool cornerWithEdges = m_location >= PatchLocation::Tack && m_location <= PatchLocation::Cunningham;
    if (!cornerWithEdges && m_stackAlignment == kEdgeAlignment)
        m_stackAlignment = 0;
}
