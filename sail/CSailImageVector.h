// A picture on a sail drawn as line artwork instead of a bitmap: its segments and
// points on the surface. Reading the artwork and laying it on the sail come with the
// sail's images.
#pragma once

#include "geometry/Point3i.h"
#include "sail/CSailImage.h"

#include <vector>

class CSailImageVector : public CSailImage {
public:
    struct Segment {
        int first = 0;
        int second = 0;
        int colour = 0;
    };

    CSailImageVector() = default;

    using CSailImage::Serialize;
    // The picture's record; with full, the segments and points follow.
    void Serialize(CArchive& ar, CBasicSail* sail, bool full) override;
    // The window's class record, then the picture's old form.
    void SerializeOld(CArchive& ar) override;

    std::vector<Segment>& GetSegments() { return m_segments; }
    std::vector<Point3i>& GetPoints() { return m_points; }

private:
    std::vector<Segment> m_segments;
    std::vector<Point3i> m_points;
};
