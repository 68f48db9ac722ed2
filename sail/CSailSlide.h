// A group of slides along one edge of a sail (luff, foot or gaff): the slides'
// positions as fractions of the edge, the older description by offsets and number,
// and one small patch per slide. Its drawing and listing come with the sail's details.
#pragma once

#include "platform/Object.h"

#include <vector>

class CSpreaderDetailPatch;

class CSailSlide : public CObject {
    DECLARE_SERIAL(CSailSlide)
public:
    enum slide_location_type : int { Luff = 0, Foot = 1, Gaff = 2 };

    CSailSlide() = default;
    explicit CSailSlide(slide_location_type location) : m_location(location) {}
    ~CSailSlide() override;
    CSailSlide(const CSailSlide&) = delete;
    CSailSlide& operator=(const CSailSlide&) = delete;

    // Schema 3: the offsets and number, the positions (from schema 2) and the slide
    // patches (from schema 3, each made as a slide patch).
    void Serialize(CArchive& ar) override;

    slide_location_type GetLocation() const { return m_location; }
    void GetLocation(slide_location_type location) { m_location = location; }
    int GetFirstOffset() const { return m_firstOffset; }
    void SetFirstOffset(int v) { m_firstOffset = v; }
    int GetNumber() const { return m_number; }
    void SetNumber(int n) { m_number = n; }
    int GetLastOffset() const { return m_lastOffset; }
    void SetLastOffset(int v) { m_lastOffset = v; }
    std::vector<double> GetSlidePositions() const { return m_positions; }
    void SetAllSlidePositions(const std::vector<double>& positions)
    {
        m_positions = positions;
        m_loadedNew = true;
    }
    // The positions are valid; until then drawing first makes them from the offsets.
    bool GetLoadedNew() const { return m_loadedNew; }
    std::vector<CSpreaderDetailPatch*>& GetSlidePatches() { return m_patches; }
    // The first and last offsets from the first and last positions on an edge of that
    // length (model units); nothing without positions.
    void SetOffsetsFromPositions(double edgeLength);

private:
    slide_location_type m_location = Luff;
    int m_firstOffset = 0;
    int m_number = 0;
    int m_lastOffset = 0;
    std::vector<double> m_positions;
    bool m_loadedNew = false;
    std::vector<CSpreaderDetailPatch*> m_patches;
};
