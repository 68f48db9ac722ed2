// The pocket of a batten: the band sewn over it and the patches at its inner and
// leech ends, with their materials. Its developed band panels come with the pocket's
// geometry.
#pragma once

#include "patches/DetailPatch.h"
#include "patches/DetailPatchShape.h"
#include "platform/Object.h"

class BattenPatchPanel : public DetailPatch {
    DECLARE_SERIAL(BattenPatchPanel)
public:
    BattenPatchPanel() = default;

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
    void SetExcessInner(int v) { m_excessInner = v; }
    int GetExcessLeech() const { return m_excessLeech; }
    void SetExcessLeech(int v) { m_excessLeech = v; }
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
};
