// The zone tree in a design archive: each zone with its sub-zones, contents, cuts and
// layout records, written depth-first.
#include "cutting/zones/CSailZone.h"

#include "platform/Archive.h"

IMPLEMENT_SERIAL(CSailZone, CObject, VERSIONABLE_SCHEMA | 5)

namespace {

// The fewest bytes a stored zone takes: a class reference, the root flag, the
// sub-zone count, the references of its contents and two cuts, and the spare word.
constexpr ULONGLONG kMinZoneBytes = 2 + 1 + 4 + 3 * 2 + 4;
// Sub-zones nest far less deep than this in any real pattern; deeper nesting in a
// file is damage, and reading it would exhaust the stack.
constexpr int kMaxZoneDepth = 64;

int Depth(const CSailZone* zone)
{
    int depth = 0;
    for (const CSailZone* z = zone->GetParent(); z != nullptr; z = z->GetParent())
        ++depth;
    return depth;
}

} // namespace

void CSailZone::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CSailZone));
    if (ar.IsStoring()) {
        ar << m_root << static_cast<int>(m_zones.size());
        for (CSailZone* zone : m_zones)
            zone->Serialize(ar);
        m_contents.Serialize(ar);
        m_bottomCut.Serialize(ar);
        m_topCut.Serialize(ar);
        ar << m_spare << m_mitre;
        m_seamCutRecord.Serialize(ar);
        m_zoneCutRecord.Serialize(ar);
        ar << m_numSewingMarks;
        m_genConfig.Serialize(ar);
        return;
    }
    const UINT schema = ar.GetObjectSchema();
    if (Depth(this) > kMaxZoneDepth)
        throw CArchiveException(CArchiveException::badIndex, ar.m_strFileName);
    int count = 0;
    ar >> m_root >> count;
    DestroySubZones();
    // A count of 0 or less has always meant no sub-zones.
    if (count > 0) {
        platform::CheckStoredCount(ar, count, kMinZoneBytes);
        for (int i = 0; i < count; ++i) {
            // In the list before it reads, so that a zone cut short is still owned.
            auto* zone = new CSailZone(this);
            m_zones.push_back(zone);
            zone->Serialize(ar);
            zone->m_zoneNum = i;
        }
    }
    m_contents.Serialize(ar);
    m_bottomCut.Serialize(ar);
    m_topCut.Serialize(ar);
    ar >> m_spare;
    if (schema > 1)
        ar >> m_mitre;
    else if (IsOldMitreRoot())
        m_mitre = m_zones[0]->m_mitre = m_zones[1]->m_mitre = true;
    m_boundaryDirty = true;
    m_dirty = true;
    if (schema > 2) {
        m_seamCutRecord.Serialize(ar);
        m_zoneCutRecord.Serialize(ar);
    }
    if (schema > 3)
        ar >> m_numSewingMarks;
    if (schema > 4)
        m_genConfig.Serialize(ar);
}

bool CSailZone::IsOldMitreRoot() const
{
    // Older designs stored no mitre flag; their mitre split was the only one with a cut
    // from the luff down to the clew.
    if (!m_root || m_zones.size() != 2)
        return false;
    const CSailCut& cut = m_zones[0]->m_topCut;
    return cut.GetLeft() != 0.0 && cut.GetRight() == 0.0 && cut.GetTop() == 0.0 && cut.GetBottom() == 0.0;
}
