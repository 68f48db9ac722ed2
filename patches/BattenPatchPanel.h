// The pocket of a batten: the band sewn over it and the patches at its inner and
// leech ends, with their materials. Its developed band panels come with the pocket's
// geometry.
#pragma once

#include "patches/DetailPatch.h"
#include "patches/DetailPatchShape.h"
#include "platform/Object.h"

#include <memory>

class CBasicSail;
class CSailBatten;
class CrossPanel2d;
class LineList3D;
namespace Gdiplus {
class Graphics;
} // namespace Gdiplus
class Point2i;
class panelWriter;

class BattenPatchPanel : public DetailPatch {
    DECLARE_SERIAL(BattenPatchPanel)
public:
    BattenPatchPanel();
    ~BattenPatchPanel() override;
    BattenPatchPanel(const BattenPatchPanel&) = delete;
    BattenPatchPanel& operator=(const BattenPatchPanel&) = delete;

    // Schema 3. A loaded pocket always has inner seam width 0, and a stored material
    // outside the ten slots reads as 0.
    void Serialize(CArchive& ar) override;

    bool GetEnabledBand() const { return m_bandEnabled; }
    void SetEnabledBand(bool on) { m_bandEnabled = on; SetDirty(); }
    int GetBandWidth() const { return m_bandWidth; }
    void SetBandWidth(int w) { m_bandWidth = w; SetDirty(); }
    int GetSeamWidthInner() const { return m_innerSeamWidth; }
    void SetSeamWidthInner(int w) { m_innerSeamWidth = w; SetDirty(); }
    int GetExcessInner() const { return m_excessInner; }
    // The excesses only shape the drawing band, which is cut to them afresh.
    void SetExcessInner(int v) { m_excessInner = v; m_drawingBandPanelStale = true; }
    int GetExcessLeech() const { return m_excessLeech; }
    void SetExcessLeech(int v) { m_excessLeech = v; m_drawingBandPanelStale = true; }
    DetailPatchShape& GetPatchInner() { return m_inner; }
    DetailPatchShape& GetPatchLeech() { return m_leech; }
    int GetMaterialPocket() const { return m_materialPocket; }
    void SetMaterialPocket(int m) { m_materialPocket = m; SetDirty(); }
    int GetMaterialInnerEnd() const { return m_materialInnerEnd; }
    void SetMaterialInnerEnd(int m) { m_materialInnerEnd = m; SetDirty(); }
    int GetMaterialLeechEnd() const { return m_materialLeechEnd; }
    void SetMaterialLeechEnd(int m) { m_materialLeechEnd = m; SetDirty(); }

    // Both end patches and both band panels follow the sail: after every build of the
    // sail, and after any change of the pocket, they are rebuilt on their next use.
    void SetDirty()
    {
        m_inner.SetDirty();
        m_leech.SetDirty();
        m_bandPanelStale = true;
        m_drawingBandPanelStale = true;
    }
    bool IsBandPanelStale() const { return m_bandPanelStale; }
    bool IsDrawingBandPanelStale() const { return m_drawingBandPanelStale; }
    // Each of the three materials at or above limit becomes value; nothing is marked.
    void SetMaxMaterial(int limit, int value);

    bool GetEnabledBandAndValid() const { return m_bandEnabled && m_bandWidth > 0; }
    // The band position that follows the batten line drawn as the base line.
    static DetailPanelPos GetBattenPositioning();
    // Adds 1 to the count of each enabled piece's material (slots 0 to 9 only).
    void GetPatchMaterialUsage(int counts[10]) const;

    // A new band along the batten (the caller's): the batten's width with the band's
    // extra width as excess on each side, or the width and excess given. It runs out to
    // the luff for a full batten and stops the inner seam width beyond a partial
    // batten's inner end.
    CrossPanel2d* BuildBattenBandCrossPanel(CBasicSail& sail, CSailBatten& batten) const;
    CrossPanel2d* BuildBattenBandCrossPanel(CBasicSail& sail, CSailBatten& batten, int width, int excess) const;
    // The cached band, rebuilt when stale; the drawing one has negative excesses cut
    // off its ends. Owned by the pocket; null when the band cannot be built.
    CrossPanel2d* GetBandCrossPanel(CBasicSail& sail, CSailBatten& batten);
    CrossPanel2d* GetBandCrossPanelDrawing(CBasicSail& sail, CSailBatten& batten);

    // Writes the enabled pieces whose material passes the filter (below 0: all) as
    // patterns, in the order band, inner end patch, leech end patch; the band is built
    // afresh for each write.
    void WritePatches(CBasicSail& sail, CSailBatten& batten, int index, panelWriter& writer, Point2d origin,
                      int materialFilter);
    // Draws the band (its ends moved by the excesses, its sides straight) and the
    // enabled end patches in their materials' colours.
    void Draw(CBasicSail& sail, CSailBatten& batten, Gdiplus::Graphics& g, Point2i origin, double scale, bool mirror);
    // Appends the band's top, bottom, left and right lines and the end patches' outlines.
    void GetOutlines3D(CBasicSail& sail, CSailBatten& batten, LineList3D& lines);

private:
    bool m_bandEnabled = false;
    int m_bandWidth = 0;
    int m_innerSeamWidth = 0;
    int m_excessInner = 0;
    int m_excessLeech = 0;
    DetailPatchShape m_inner{1};
    DetailPatchShape m_leech{0};
    int m_materialPocket = 0;
    int m_materialInnerEnd = 0;
    int m_materialLeechEnd = 0;
    bool m_bandPanelStale = true;
    bool m_drawingBandPanelStale = true;
    std::unique_ptr<CrossPanel2d> m_bandPanel;
    std::unique_ptr<CrossPanel2d> m_drawingBandPanel;
};
