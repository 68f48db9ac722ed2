// The retrieval patch's record and its layer stack.
#include "patches/CRetrievalDetailPatch.h"

#include "patches/CRetrievalDetailPatchLayer.h"
#include "platform/ObjectList.h"

// Keeps a patch's placement values and the stack of layers it owns through raw pointers. The
// destructor and ClearLayers both release the layers through objectlist::DeleteAll, so a layer
// handed over must not be deleted elsewhere. Serialize writes the four placement values ahead of
// the layers and must read them back in the same order.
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

void CRetrievalDetailPatch::AddLayers(int count, int height, int width, SimplePatchPanelShape shape)
{
    for (int i = 0; i < count; ++i) {
        // The step is a share of the full size, so no layer has a share of zero: count 4 and
        // height 1000 give 1000, 750, 500 and 250.
        const double share = 1.0 - static_cast<double>(i) / count;
        auto* layer = new CRetrievalDetailPatchLayer;
        layer->SetPatchHeight(static_cast<int>(height * share));
        layer->SetPatchWidth(static_cast<int>(width * share));
        layer->SetPatchShape(shape);
        m_layers.push_back(layer);
    }
}

void CRetrievalDetailPatch::ClearLayers() { objectlist::DeleteAll(m_layers); }

void CRetrievalDetailPatch::GetPatchMaterialUsage(int* counts) const
{
    // The material table has ten slots.
    constexpr int kMaterialSlots = 10;
    for (const CRetrievalDetailPatchLayer* layer : m_layers) {
        const int m = layer->GetMaterial();
        // Materials outside the table are left uncounted, which keeps the index within counts.
        if (m >= 0 && m < kMaterialSlots)
            ++counts[m];
    }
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
