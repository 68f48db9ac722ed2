// One end patch of a batten pocket: its size across and along the batten, its shape
// and the excess beyond the sail edge. Its outlines come with the pocket's geometry.
#pragma once

#include "platform/Object.h"

class DetailPatchShape : public CObject {
    DECLARE_SERIAL(DetailPatchShape)
public:
    // Location 0 the batten's leech end, 1 its inner end.
    explicit DetailPatchShape(int location = 0) : m_location(location) {}

    // Schema 2; a schema-1 record has no excess. Location and outlines are not stored.
    void Serialize(CArchive& ar) override;

    bool GetEnabled() const { return m_enabled; }
    void SetEnabled(bool on) { m_enabled = on; }
    int GetPatchHeight() const { return m_height; }
    void SetPatchHeight(int v) { m_height = v; m_dirty = true; }
    int GetPatchHeightSide() const { return m_sideHeight; }
    void SetPatchHeightSide(int v) { m_sideHeight = v; m_dirty = true; }
    int GetPatchWidth() const { return m_width; }
    void SetPatchWidth(int v) { m_width = v; m_dirty = true; }
    int GetPatchExcess() const { return m_excess; }
    void SetPatchExcess(int v) { m_excess = v; m_dirty = true; }
    // 0 pointed, 1 oval.
    int GetPatchShape() const { return m_shape; }
    void SetPatchShape(int v) { m_shape = v; m_dirty = true; }
    int GetLocation() const { return m_location; }
    bool IsDirty() const { return m_dirty; }
    // The outline is rebuilt from the sail and the batten on its next use.
    void SetDirty() { m_dirty = true; }

private:
    bool m_enabled = false;
    int m_height = 0;
    int m_sideHeight = 0;
    int m_width = 0;
    int m_excess = 0;
    int m_shape = 1;
    int m_location = 0;
    bool m_dirty = true;
};
