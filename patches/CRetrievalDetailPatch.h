// A retrieval patch of a sail: a stack of layers placed by a height on the luff and a
// distance from it, each absolute and relative.
#pragma once

#include "geometry/Point2d.h"
#include "geometry/Point2i.h"
#include "geometry/Point3i.h"
#include "patches/DetailPatch.h"
#include "platform/Object.h"

#include <list>
#include <vector>

class CBasicSail;
class CRetrievalDetailPatchLayer;
class CSailCuttingPattern;
namespace Gdiplus {
class Graphics;
} // namespace Gdiplus
class panelWriter;
class selectPoint;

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
    // Appends count layers of the shape, the first of the full height and width and
    // each next one smaller by the same step (layer i of count at 1 - i / count of
    // them, truncated). Nothing for count < 1.
    void AddLayers(int count, int height, int width, SimplePatchPanelShape shape);
    // Deletes every layer.
    void ClearLayers();
    // counts[material] += 1 for every layer whose material lies in 0..9 (counts holds 10).
    void GetPatchMaterialUsage(int* counts) const;

    // ---- The 2D sail view: every layer's shape turned toward the head about the
    // ---- centre in its material's colour and, with a pick list, a handle at the
    // ---- centre (the caller owns the list's entries). Dragging that handle moves the
    // ---- patch to the sail point under it, keeping the distance across when the point
    // ---- finds no place on the line across.
    void Draw(CBasicSail& sail, Gdiplus::Graphics& g, Point2i origin, double scale, int index,
              std::list<selectPoint*>* picks, bool flip);
    void UpdateUI(selectPoint* pick, Point2i origin, double scale, CBasicSail* sail, bool flip, double viewAngle);

    // One cutting pattern per layer of the material (all layers for material < 0),
    // "detail patch <index + 1>/<k>" with k counting every layer: the layer's outline
    // closed by the sail edge, that edge moved out by the excess with a reference line
    // where it was, and the label "D<index + 1><separator><k>". Layers without an
    // outline on this sail are skipped.
    void WritePatches(CBasicSail& sail, int index, panelWriter& writer, Point2d origin, int material);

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
