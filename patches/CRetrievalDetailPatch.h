// A retrieval patch of a sail: a stack of layers placed by a height on the luff and a
// distance from it, each absolute and relative.
#pragma once

#include "platform/Object.h"

#include <vector>

class CRetrievalDetailPatchLayer;

class CRetrievalDetailPatch : public CObject {
    DECLARE_SERIAL(CRetrievalDetailPatch)
public:
    CRetrievalDetailPatch() = default;
    ~CRetrievalDetailPatch() override;
    CRetrievalDetailPatch(const CRetrievalDetailPatch&) = delete;
    CRetrievalDetailPatch& operator=(const CRetrievalDetailPatch&) = delete;

    // Schema 1: the placement, then the layers, each with its own record. Loading
    // appends the layers read.
    void Serialize(CArchive& ar) override;

    double GetLuffHeight() const { return m_luffHeight; }
    void SetLuffHeight(double v) { m_luffHeight = v; }
    double GetLuffDistance() const { return m_luffDistance; }
    void SetLuffDistance(double v) { m_luffDistance = v; }
    double GetLuffHeightRelative() const { return m_luffHeightRelative; }
    void SetLuffHeightRelative(double v) { m_luffHeightRelative = v; }
    double GetLuffDistanceRelative() const { return m_luffDistanceRelative; }
    void SetLuffDistanceRelative(double v) { m_luffDistanceRelative = v; }
    int GetNumLayers() const { return static_cast<int>(m_layers.size()); }
    // Null outside the stack.
    CRetrievalDetailPatchLayer* GetLayer(int i) const;
    // Takes the layer over, on top of the stack.
    void AddLayer(CRetrievalDetailPatchLayer* layer) { m_layers.push_back(layer); }
    // Marks every layer's outline for rebuilding.
    void SetDirty();

private:
    double m_luffHeight = 0.0;
    double m_luffDistance = 0.0;
    double m_luffHeightRelative = 0.0;
    double m_luffDistanceRelative = 0.0;
    std::vector<CRetrievalDetailPatchLayer*> m_layers;
};
