// The reinforcement of one reef: the band along the reef line and the patches at its
// eyelets, with their materials. Its developed band comes with the reef geometry.
#pragma once

#include "geometry/Point2d.h"
#include "patches/DetailPatch.h"

#include <memory>
#include <vector>

class CBasicSail;
class CSailReefPoint;
class CrossPanel2d;
class LineList3D;
class Model3D;
class Point2i;
class panelWriter;
namespace Gdiplus {
class Graphics;
} // namespace Gdiplus

class CReefPatchPanel : public DetailPatch {
    DECLARE_SERIAL(CReefPatchPanel)
public:
    CReefPatchPanel();
    ~CReefPatchPanel() override;
    CReefPatchPanel(const CReefPatchPanel&) = delete;
    CReefPatchPanel& operator=(const CReefPatchPanel&) = delete;

    // Schema 4, read back to schema 1 (one material for every eyelet).
    void Serialize(CArchive& ar) override;

    bool GetBandEnabled() const { return m_bandEnabled; }
    void SetBandEnabled(bool on) { m_bandEnabled = on; m_dirty = true; }
    double GetBandWidth() const { return m_bandWidth; }
    void SetBandWidth(double w) { m_bandWidth = w; m_dirty = true; }
    int GetBandMaterial() const { return m_bandMaterial; }
    void SetBandMaterial(int m) { m_bandMaterial = m; }
    int GetBandEyeletSeam() const { return m_bandEyeletSeam; }
    void SetBandEyeletSeam(int s) { m_bandEyeletSeam = s; }
    int GetExcessInner() const { return m_excessInner; }
    void SetExcessInner(int v) { m_excessInner = v; m_dirty = true; }
    int GetExcessLeech() const { return m_excessLeech; }
    void SetExcessLeech(int v) { m_excessLeech = v; m_dirty = true; }
    // 0 centred on the reef line, 1 and 2 shifted half a band width to either side.
    int GetBandPosition() const { return m_bandPosition; }
    void SetBandPosition(int p) { m_bandPosition = p; m_dirty = true; }
    double GetEyeletWidth() const { return m_eyeletWidth; }
    void SetEyeletWidth(double w) { m_eyeletWidth = w; }
    double GetEyeletHeight() const { return m_eyeletHeight; }
    void SetEyeletHeight(double h) { m_eyeletHeight = h; }
    double GetEyeletHeightSide() const { return m_eyeletHeightSide; }
    void SetEyeletHeightSide(double h) { m_eyeletHeightSide = h; }
    int GetEyeletType() const { return m_eyeletType; }
    void SetEyeletType(int t) { m_eyeletType = t; }
    bool GetEyeletEnabled() const { return m_eyeletEnabled; }
    void SetEyeletEnabled(bool on) { m_eyeletEnabled = on; }
    std::vector<int>& GetEyeletMaterials() { return m_eyeletMaterials; }

    bool GetBandEnabledAndValid() const { return m_bandEnabled && m_bandWidth > 0.0; }
    bool GetEyeletEnabledAndValid() const { return m_eyeletEnabled && m_eyeletHeight > 0.0 && m_eyeletWidth > 0.0; }
    // The material of eyelet i; 0 outside the list, where setting is ignored.
    int GetEyeletMaterial(int i) const { return InList(i) ? m_eyeletMaterials[i] : 0; }
    void SetEyeletMaterial(int i, int m)
    {
        if (InList(i))
            m_eyeletMaterials[i] = m;
    }
    // The list is not sized by the reef: new eyelets take material 0.
    void SetNumEyeletPatches(int n) { m_eyeletMaterials.resize(n > 0 ? static_cast<size_t>(n) : 0u); }
    // The band and every eyelet take material m; nothing is marked.
    void SetAllMaterial(int m);
    // The band's and each eyelet's material at or above limit becomes m.
    void SetMaxMaterial(int limit, int m);
    // The eyelet patch's outline centred at the origin, x across the reef line: a
    // diamond of 5 points from (-half width, 0), a hexagon of 7 with a side height, an
    // oval of 65; all closed. new[] (the caller's); null for another type.
    Point2d* GetEyeletShape2d(int& n) const;
    // A new band along the reef line from luff to leech (the caller's), or null.
    CrossPanel2d* BuildReefBandCrossPanel(CBasicSail& sail, CSailReefPoint& reef) const;
    // The cached band with negative excesses cut off its ends, rebuilt when stale.
    CrossPanel2d* GetBandCrossPanelDrawing(CBasicSail& sail, CSailReefPoint& reef);
    // Draws the band (built afresh) and an eyelet patch at each interior eyelet, each in
    // its material's colour.
    void Draw(CBasicSail& sail, CSailReefPoint& reef, Gdiplus::Graphics& g, Point2i origin, double scale, bool flip);
    // Appends the band's top, bottom, left and right lines and each interior eyelet's
    // outline on the sail, aligned with the reef line.
    void GetOutlines3D(CBasicSail& sail, CSailReefPoint& reef, LineList3D& lines);
    // Adds 1 to the count of the band's material and of each eyelet's (slots 0 to 9).
    void GetPatchMaterialUsage(int counts[10]) const;

    // ---- Output (CReefPatchPanelWrite.cpp). material < 0 writes every piece, else only
    // ---- the pieces of that material.
    // The band as one pattern, or with an eyelet seam set one piece per gap between the
    // reef's eyelets, each overlapping the next by the seam.
    void WriteReefBandPatches(CBasicSail& sail, CSailReefPoint& reef, panelWriter& writer, Point2d origin,
                              int material);
    // One pattern per interior eyelet, numbered from 1.
    void WriteReefEyeletPatches(CBasicSail& sail, CSailReefPoint& reef, panelWriter& writer, Point2d origin,
                                int material);
    // The eyelet patch filled on the sail about centre, u along the reef line.
    void PushEyeletGeom(Model3D& model, CBasicSail& sail, Point3i centre, Point3d u, Point3d v) const;
    // Where the eyelets stand along the developed band's reef line from its luff end:
    // from the first offset at even spacing up to the last offset when both are set,
    // else evenly over the whole line.
    static std::vector<int> EyeletPositions(int length, int numEyelets, int firstOffset, int lastOffset);

    // ---- The band and eyelet patches are built again after their reef moved.
    void SetDirty() { m_dirty = true; }
    bool IsDirty() const { return m_dirty; }
    void ClearDirty() { m_dirty = false; }

private:
    // Piece `piece` (0 to the eyelet count) of the band between its eyelet cuts.
    void WriteCrossPanelPatchWithEyeletSeam(panelWriter& writer, Point2d origin, CrossPanel2d* band, CBasicSail& sail,
                                            CSailReefPoint& reef, int piece);
    bool InList(int i) const { return i >= 0 && i < static_cast<int>(m_eyeletMaterials.size()); }

    bool m_bandEnabled = false;
    double m_bandWidth = 0.0;
    int m_bandMaterial = 0;
    int m_bandEyeletSeam = 0;
    int m_excessInner = 0;
    int m_excessLeech = 0;
    int m_bandPosition = 0;
    double m_eyeletWidth = 0.0;
    double m_eyeletHeight = 0.0;
    double m_eyeletHeightSide = 0.0;
    int m_eyeletType = 0;
    bool m_eyeletEnabled = false;
    std::vector<int> m_eyeletMaterials;
    bool m_dirty = true;
    std::unique_ptr<CrossPanel2d> m_bandPanel;
};
