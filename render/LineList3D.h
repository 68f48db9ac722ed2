// Line segments of the 3D scene (wires, guard rails, outlines) in a current colour,
// added vertex by vertex either as strips or as pairs.
#pragma once

#include "geometry/Point3i.h"

#include <vector>

class LineList3D {
public:
    enum { SEGMENTS = 0, STRIP = 1 };

    // In strip mode each vertex after the first of a strip makes a segment with the
    // one before; in segment mode consecutive vertices pair up. Setting the mode
    // (strip again included) starts afresh.
    void SetMode(int mode);
    void Vertex3(float x, float y, float z);
    void Vertex3(const Point3i& p);
    // The n - 1 segments of the polyline in the current colour, whatever the mode; a
    // strip under way is not joined to it.
    void InsertStrip(const Point3i* pts, int n);

    struct Vertex {
        float x, y, z;
        float rgba[4];
    };
    // Two vertices per segment.
    const std::vector<Vertex>& GetSegments() const { return m_segments; }
    int GetNumSegments() const { return static_cast<int>(m_segments.size() / 2); }

    int mode = STRIP;
    // The colour given to the vertices that follow.
    float colour[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    // Whether drawing uses the per-vertex colours.
    bool vertexColour = false;

private:
    std::vector<Vertex> m_segments;
    bool m_hasPending = false;
    Vertex m_pending{};
};
