// How the slides of a reefed luff are laid out: the luff's slide segments and what
// the layout takes into account.
#pragma once

#include "platform/Object.h"

#include <vector>

class ReefSlideData : public CObject {
    DECLARE_SERIAL(ReefSlideData)
public:
    struct Segment {
        int startDistance = 0;
        // Kept and stored as read; nothing reads it.
        int value = 0;
        int numSlides = 0;
    };

    ReefSlideData() = default;

    // Schema 2; a schema-1 record has the segments only. Loading appends segments.
    void Serialize(CArchive& ar) override;

    bool GetIncludeReefs() const { return m_includeReefs; }
    void SetIncludeReefs(bool on) { m_includeReefs = on; }
    bool GetIncludePartialBattens() const { return m_includePartialBattens; }
    void SetIncludePartialBattens(bool on) { m_includePartialBattens = on; }
    bool GetMarkBattenEnds() const { return m_markBattenEnds; }
    void SetMarkBattenEnds(bool on) { m_markBattenEnds = on; }
    std::vector<Segment>& GetSegments() { return m_segments; }
    int GetNumSegments() const { return static_cast<int>(m_segments.size()); }
    // New segments are all zeros; a count below 0 empties the list.
    void SetNumSegments(int n) { m_segments.resize(n > 0 ? static_cast<size_t>(n) : 0u); }
    // 0 for an index outside the list; the setters take the value first and ignore an
    // index outside the list.
    int GetStartDist(int i) const { return InList(i) ? m_segments[i].startDistance : 0; }
    void SetStartDist(int value, int i)
    {
        if (InList(i))
            m_segments[i].startDistance = value;
    }
    int GetNumSlides(int i) const { return InList(i) ? m_segments[i].numSlides : 0; }
    void SetNumSlides(int value, int i)
    {
        if (InList(i))
            m_segments[i].numSlides = value;
    }

private:
    bool InList(int i) const { return i >= 0 && i < static_cast<int>(m_segments.size()); }

    bool m_includeReefs = false;
    bool m_includePartialBattens = false;
    bool m_markBattenEnds = false;
    std::vector<Segment> m_segments;
};
