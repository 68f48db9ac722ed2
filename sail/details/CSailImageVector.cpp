// The vector picture's record.
#include "sail/details/CSailImageVector.h"

#include "geometry/StoredVectors.h"
#include "platform/Archive.h"
#include "sail/details/CSailWindow.h"

#include <vector>

void CSailImageVector::Serialize(CArchive& ar, CBasicSail* sail, bool full)
{
    CSailImage::Serialize(ar, sail, full);
    if (!full)
        return;
    if (ar.IsStoring()) {
        if (IsDirty() && sail)
            genAll(sail);
        ar << static_cast<int>(m_segments.size());
        for (const Segment& s : m_segments)
            ar << s.first << s.second << s.colour;
        storedvectors::Write(ar, m_points);
        return;
    }
    const int segments = platform::ReadStoredCount(ar, 3 * sizeof(int));
    for (int i = 0; i < segments; ++i) {
        Segment s;
        ar >> s.first >> s.second >> s.colour;
        m_segments.push_back(s);
    }
    storedvectors::ReadAppend(ar, m_points);
    // A segment naming a point the record does not hold would be drawn from nowhere.
    const int n = static_cast<int>(m_points.size());
    std::erase_if(m_segments, [n](const Segment& s) {
        return s.first < 0 || s.first >= n || s.second < 0 || s.second >= n;
    });
    // The colour list is not stored: one colour per line, in the order the layout
    // appends them, from the artwork the picture's record has just read.
    m_colours.clear();
    for (const auto& line : m_lines)
        m_colours.push_back(line->colour);
    m_normals.assign(m_points.size(), Point3d(0, 0, 0));
}

void CSailImageVector::SerializeOld(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CSailWindow));
    CSailImage::SerializeOld(ar);
}
