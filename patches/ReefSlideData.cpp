// The reefed luff's slide layout record.
#include "patches/ReefSlideData.h"

#include "platform/Archive.h"

// Stores and loads the record in one fixed order: the segment count, three integers for each
// segment, then three flags. Both branches must keep that order in step.
IMPLEMENT_SERIAL(ReefSlideData, CObject, VERSIONABLE_SCHEMA | 2)

void ReefSlideData::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(ReefSlideData));
    if (ar.IsStoring()) {
        ar << static_cast<int>(m_segments.size());
        for (const Segment& s : m_segments)
            ar << s.startDistance << s.value << s.numSlides;
        ar << m_includeReefs << m_includePartialBattens << m_markBattenEnds;
        return;
    }
    const UINT schema = ar.GetObjectSchema();
    // Three integers are the stored size of one segment.
    const int count = platform::ReadStoredCount(ar, 3 * sizeof(int));
    for (int i = 0; i < count; ++i) {
        Segment s;
        ar >> s.startDistance >> s.value >> s.numSlides;
        m_segments.push_back(s);
    }
    // An older record leaves the flags at their present values.
    if (schema >= 2)
        ar >> m_includeReefs >> m_includePartialBattens >> m_markBattenEnds;
}
