// One zone of a sail's cutting pattern: a region of the sail laid out with seams of its
// own, holding its sub-zones. Its boundary and contents, and separately its 3D
// geometry, are rebuilt when marked; a change of the sail's shape marks them.
#pragma once

#include "geometry/Point2d.h"
#include "geometry/Point3i.h"

#include <string>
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

    // ---- Details the sail lays on the zone (stripes, pictures, attachment lines),
    // ---- kept in the order given until the zone's panels take them. The points are
    // ---- copied; the caller keeps its arrays.
    struct Detail {
        enum Kind { Line, LuffMark, LeechMark, Text, SeamIntersects, FootMark, Cross };
        Kind kind = Line;
        std::vector<Point3i> points;
        // A line's width, a mark's size.
        double size = 0.0;
        int lineType = 0;
        // null text is kept as empty.
        std::string text;
        // Per seam of the zone below the opening, 1 to mark its crossing.
        std::vector<int> flags;
    };
    void DrawLineDetail(Point3i* points, int n, double width, int lineType);
    void DrawLuffMark(Point3i at, double size, const char* text);
    void DrawLeechMark(Point3i at, double size, const char* text);
    void DrawFootMark(Point3i at, double size, const char* text);
    // A cross of that size marking one point.
    void DrawDetailCross(Point3i at, double size);
    void DrawDetailText(Point3i at, const char* text);
    void DrawDetailPointSeamIntersects(Point3i* points, int n, std::vector<int> flags);
    const std::vector<Detail>& GetDetails() const { return m_details; }

    // ---- The parasail opening's questions to the root zone. Top-level zones are
    // ---- numbered from 0 up the sail.
    // The (luff, leech) fractions of the zone's top and bottom boundary cuts.
    void SetCutPositions(Point2d top, Point2d bottom)
    {
        m_topCut = top;
        m_bottomCut = bottom;
    }
    // The seams the zone's own layout holds.
    void SetNumSeams(int n) { m_numSeams = n; }
    int GetNumSeams() const { return m_numSeams; }
    // The cut fractions of top-level zone index; an index of 0 or less, or past the
    // last zone, leaves both untouched.
    void GetCorvinZoneCutPosition(int index, Point2d& upper, Point2d& lower) const;
    // The seam count of the first sub-zone of the top-level zone below index; 0 when
    // there is no such zone or sub-zone.
    int GetCorvinOpeningBotSeamCount(int index) const;

private:
    std::vector<Detail> m_details;
    Point2d m_topCut;
    Point2d m_bottomCut;
    int m_numSeams = 0;
    std::vector<CSailZone*> m_zones;
    bool m_dirty = true;
    bool m_3DGeomDirty = true;
};
