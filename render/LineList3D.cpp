// Line segments of the scene, gathered from strips and pairs.
#include "render/LineList3D.h"

#include <algorithm>

void LineList3D::SetMode(int m)
{
    mode = m;
    m_hasPending = false;
}

void LineList3D::Vertex3(const Point3i& p)
{
    Vertex3(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z));
}

void LineList3D::Vertex3(float x, float y, float z)
{
    Vertex v{x, y, z, {}};
    std::copy(colour, colour + 4, v.rgba);
    if (!m_hasPending) {
        m_pending = v;
        m_hasPending = true;
        return;
    }
    m_segments.push_back(m_pending);
    m_segments.push_back(v);
    if (mode == STRIP)
        m_pending = v;
    else
        m_hasPending = false;
}

void LineList3D::InsertStrip(const Point3i* pts, int n)
{
    for (int i = 1; i < n; ++i) {
        for (const Point3i& p : {pts[i - 1], pts[i]}) {
            Vertex v{static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z), {}};
            std::copy(colour, colour + 4, v.rgba);
            m_segments.push_back(v);
        }
    }
}
