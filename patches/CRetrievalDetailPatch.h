// A retrieval patch of a sail: a stack of layers placed by a height on the luff and a
// distance from it, each absolute and relative.
#pragma once

#include "geometry/Point3i.h"
#include "platform/Object.h"

#include <vector>

class CBasicSail;
class CRetrievalDetailPatchLayer;
class CSailCuttingPattern;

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

    // Moving the patch makes every layer's outline stale.
    double GetLuffHeight() const { return m_luffHeight; }
    void SetLuffHeight(double v)
    {
        m_luffHeight = v;
        SetDirty();
    }
    double GetLuffDistance() const { return m_luffDistance; }
    void SetLuffDistance(double v)
    {
        m_luffDistance = v;
        SetDirty();
    }
    double GetLuffHeightRelative() const { return m_luffHeightRelative; }
    void SetLuffHeightRelative(double v)
    {
        m_luffHeightRelative = v;
        SetDirty();
    }
    double GetLuffDistanceRelative() const { return m_luffDistanceRelative; }
    void SetLuffDistanceRelative(double v)
    {
        m_luffDistanceRelative = v;
        SetDirty();
    }
    int GetNumLayers() const { return static_cast<int>(m_layers.size()); }
    // Null outside the stack.
    CRetrievalDetailPatchLayer* GetLayer(int i) const;
    // Takes the layer over, on top of the stack.
    void AddLayer(CRetrievalDetailPatchLayer* layer) { m_layers.push_back(layer); }
    // Marks every layer's outline for rebuilding.
    void SetDirty();

    // ---- Placement on the sail and marks in the developed panels.
    // The patch's centre on the sail at its height and distance from the luff (the
    // pair the sail says governs; the other pair follows), and its angle toward the
    // head line (radians; 0 when the head lies straight above in the side view,
    // positive when forward of it). (0, 0, 0) with angle 0 when the sail gives no line
    // across at that height.
    Point3i GetPoint3d(CBasicSail& sail, double& angle);
    Point3i GetPoint3d(CBasicSail& sail);
    // An L and the text "D" at the centre; nothing where the patch cannot be placed.
    void DrawToPanels(CSailCuttingPattern* pattern, CBasicSail* sail);

private:
    // ---- The derived pair of the placement, and the centre with a flag for a
    // ---- placement the sail could not give.
    void CalculateFromRelative(CBasicSail& sail);
    void CalculateFromAbsolute(CBasicSail& sail);
    bool FindCentre(CBasicSail& sail, Point3i& centre, double& angle);

    double m_luffHeight = 0.0;
    double m_luffDistance = 0.0;
    double m_luffHeightRelative = 0.0;
    double m_luffDistanceRelative = 0.0;
    std::vector<CRetrievalDetailPatchLayer*> m_layers;
};
