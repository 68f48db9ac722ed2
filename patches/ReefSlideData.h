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

private:
    bool m_includeReefs = false;
    bool m_includePartialBattens = false;
    bool m_markBattenEnds = false;
    std::vector<Segment> m_segments;
};
