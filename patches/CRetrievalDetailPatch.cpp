// The retrieval patch's record and its layer stack.
#include "patches/CRetrievalDetailPatch.h"

#include "patches/CRetrievalDetailPatchLayer.h"
#include "platform/ObjectList.h"

IMPLEMENT_SERIAL(CRetrievalDetailPatch, CObject, VERSIONABLE_SCHEMA | 1)

CRetrievalDetailPatch::~CRetrievalDetailPatch() { objectlist::DeleteAll(m_layers); }

CRetrievalDetailPatchLayer* CRetrievalDetailPatch::GetLayer(int i) const
{
    return i >= 0 && i < GetNumLayers() ? m_layers[i] : nullptr;
}

void CRetrievalDetailPatch::SetDirty()
{
    for (CRetrievalDetailPatchLayer* layer : m_layers)
        layer->SetDirty(true);
}

void CRetrievalDetailPatch::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CRetrievalDetailPatch));
    if (ar.IsStoring()) {
        ar << m_luffHeight << m_luffDistance << m_luffHeightRelative << m_luffDistanceRelative;
        objectlist::Store(ar, m_layers);
        return;
    }
    ar >> m_luffHeight >> m_luffDistance >> m_luffHeightRelative >> m_luffDistanceRelative;
    objectlist::Load(ar, m_layers, [] { return new CRetrievalDetailPatchLayer; });
}
