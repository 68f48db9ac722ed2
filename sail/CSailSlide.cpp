// The slide group's record.
#include "sail/CSailSlide.h"

#include "patches/CSpreaderDetailPatch.h"
#include "platform/ObjectList.h"
#include "sail/SerializeVector.h"

#include <cmath>

IMPLEMENT_SERIAL(CSailSlide, CObject, VERSIONABLE_SCHEMA | 3)

CSailSlide::~CSailSlide() { objectlist::DeleteAll(m_patches); }

// Positions are fractions of the edge; the last offset counts back from the far end. On an edge of
// 1000, positions 0.25 and 0.75 both give 250. Without positions the offsets stay unchanged.
void CSailSlide::SetOffsetsFromPositions(double edgeLength)
{
    if (m_positions.empty())
        return;
    m_firstOffset = static_cast<int>(std::trunc(m_positions.front() * edgeLength));
    m_lastOffset = static_cast<int>(std::trunc(edgeLength - m_positions.back() * edgeLength));
}

void CSailSlide::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CSailSlide));
    if (ar.IsStoring()) {
        // Loading reads these four values in the same order, so both sides must change together.
        ar << static_cast<int>(m_location) << m_firstOffset << m_number << m_lastOffset;
        objectlist::StoreValues(ar, m_positions);
        SerializeVector(ar, m_patches, CSpreaderDetailPatch::Slide);
        return;
    }
    const UINT schema = ar.GetObjectSchema();
    int location = 0;
    ar >> location >> m_firstOffset >> m_number >> m_lastOffset;
    m_location = static_cast<slide_location_type>(location);
    // Older records hold no positions, and reading them would consume the data that follows.
    if (schema >= 2) {
        objectlist::LoadValues(ar, m_positions);
        m_loadedNew = true;
    }
    if (schema >= 3) {
        // Existing patches are deleted first, so the loaded ones replace them.
        objectlist::DeleteAll(m_patches);
        SerializeVector(ar, m_patches, CSpreaderDetailPatch::Slide);
    }
}
