// One zone of a sail's cutting pattern: a region of the sail laid out with seams of its
// own, holding its sub-zones. Its boundary and contents, and separately its 3D
// geometry, are rebuilt when marked; a change of the sail's shape marks them.
#pragma once

#include <vector>

class CSailZone {
public:
    CSailZone() = default;
    ~CSailZone();
    CSailZone(const CSailZone&) = delete;
    CSailZone& operator=(const CSailZone&) = delete;

    // Takes the sub-zone over.
    void AddZone(CSailZone* zone) { m_zones.push_back(zone); }
    const std::vector<CSailZone*>& GetZones() const { return m_zones; }

    // Marks this zone and every zone below it for rebuilding.
    void SetDirty();
    // Marks the 3D geometry of this zone and every zone below it, the sub-zones first.
    void Set3DGeomDirty();
    bool IsDirty() const { return m_dirty; }
    bool Is3DGeomDirty() const { return m_3DGeomDirty; }
    // What a rebuild of the zone leaves: nothing stale.
    void ClearDirty()
    {
        m_dirty = false;
        m_3DGeomDirty = false;
    }

private:
    std::vector<CSailZone*> m_zones;
    bool m_dirty = true;
    bool m_3DGeomDirty = true;
};
