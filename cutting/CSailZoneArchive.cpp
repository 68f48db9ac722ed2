// The zone tree in a design archive: each zone with its sub-zones, contents, cuts and
// layout records, written depth-first.
#include "cutting/CSailZone.h"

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
        ar << m_spare << m_mitre;
        return;
    }
    const UINT schema = ar.GetObjectSchema();
    if (Depth(this) > kMaxZoneDepth)
        throw CArchiveException(CArchiveException::badIndex, ar.m_strFileName);
    int count = 0;
    ar >> m_root >> count;
    DestroySubZones();
    if (count > 0) {
        platform::CheckStoredCount(ar, count, kMinZoneBytes);
        for (int i = 0; i < count; ++i) {
            auto* zone = new CSailZone(this);
            m_zones.push_back(zone);
            zone->Serialize(ar);
            zone->m_zoneNum = i;
        }
    }
    ar >> m_spare;
    if (schema > 1)
        ar >> m_mitre;
    m_boundaryDirty = true;
    m_dirty = true;
}
