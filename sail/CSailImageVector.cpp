// The vector picture's record.
#include "sail/CSailImageVector.h"

#include "platform/Archive.h"
#include "sail/CSailWindow.h"

// Stores line artwork after the base picture's record: with full, a count and the segments, then a
// count and the points. The base gets the same flag, so reader and writer must agree on it.
// Reading appends to both lists, which should therefore start empty.
void CSailImageVector::Serialize(CArchive& ar, CBasicSail* sail, bool full)
{
    CSailImage::Serialize(ar, sail, full);
    if (!full)
        return;
    if (ar.IsStoring()) {
        ar << static_cast<int>(m_segments.size());
        for (const Segment& s : m_segments)
            ar << s.first << s.second << s.colour;
        ar << static_cast<int>(m_points.size());
        for (const Point3i& p : m_points)
            ar << p.x << p.y << p.z;
        return;
    }
    const int segments = platform::ReadStoredCount(ar, 3 * sizeof(int));
    for (int i = 0; i < segments; ++i) {
        Segment s;
        ar >> s.first >> s.second >> s.colour;
        m_segments.push_back(s);
    }
    const int points = platform::ReadStoredCount(ar, 3 * sizeof(int));
    for (int i = 0; i < points; ++i) {
        Point3i p;
        ar >> p.x >> p.y >> p.z;
        m_points.push_back(p);
    }
}

void CSailImageVector::SerializeOld(CArchive& ar)
{
    // The base form handles the same class record again, so old archives hold it twice before the
    // placement.
    ar.SerializeClass(RUNTIME_CLASS(CSailWindow));
    CSailImage::SerializeOld(ar);
}
