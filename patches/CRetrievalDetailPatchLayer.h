// One layer of a retrieval patch: its shape, size and material. Its outlines come
// with the patch geometry.
#pragma once

#include "platform/Object.h"

class CRetrievalDetailPatchLayer : public CObject {
    DECLARE_SERIAL(CRetrievalDetailPatchLayer)
public:
    CRetrievalDetailPatchLayer() = default;

    // Schema 1; the outlines are not stored and stay stale after loading.
    void Serialize(CArchive& ar) override;

    int GetPatchHeight() const { return m_height; }
    void SetPatchHeight(int v) { m_height = v; m_dirty = true; }
    int GetPatchHeightSide() const { return m_heightSide; }
    void SetPatchHeightSide(int v) { m_heightSide = v; m_dirty = true; }
    int GetPatchWidth() const { return m_width; }
    void SetPatchWidth(int v) { m_width = v; m_dirty = true; }
    int GetPatchExcess() const { return m_excess; }
    void SetPatchExcess(int v) { m_excess = v; }
    // 0 pointed, 1 oval.
    int GetPatchShape() const { return m_shape; }
    void SetPatchShape(int v) { m_shape = v; m_dirty = true; }
    int GetMaterial() const { return m_material; }
    void SetMaterial(int m) { m_material = m; }
    bool IsDirty() const { return m_dirty; }
    void SetDirty(bool dirty) { m_dirty = dirty; }

private:
    int m_height = 0;
    int m_heightSide = 0;
    int m_width = 0;
    int m_excess = 0;
    int m_shape = 1;
    int m_material = 0;
    bool m_dirty = true;
};
