// The runner settings' archive form.
#include "rig/CRigCheckStay.h"

#include "platform/Archive.h"

// Stores the runner settings as a fixed sequence of groups, and reads back those that the stored
// schema number covers. The order of reading has to match the order of writing exactly, because
// the archive holds no field names. A new group therefore needs a new schema number and a gate of
// its own.
IMPLEMENT_SERIAL(CRigCheckStay, CObject, VERSIONABLE_SCHEMA | 8)

namespace {

constexpr ULONGLONG kIntBytes = 4;

void writeInts(CArchive& ar, const std::vector<int>& v)
{
    ar << static_cast<int>(v.size());
    for (int x : v)
        ar << x;
}

// A stored list of heights is appended to what the vector holds.
void appendInts(CArchive& ar, std::vector<int>& v)
{
    const int n = platform::ReadStoredCount(ar, kIntBytes);
    std::vector<int> read(static_cast<size_t>(n));
    // The values go into a separate list first, so an archive exception halfway leaves the
    // caller's vector as it was.
    for (int& x : read)
        ar >> x;
    v.insert(v.end(), read.begin(), read.end());
}

} // namespace

void CRigCheckStay::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CRigCheckStay));
    if (ar.IsStoring()) {
        ar << m_attachHeight << m_chainplateWidth << m_chainplateHeight << m_chainplateMastDist;
        ar << m_checkAttachHeight << m_checkAttachDist << m_includeCheck;
        ar << m_runnerDeflector << m_checkstayDeflector;
        ar << m_runnerOffset << m_runnerDeflectorOffset << m_checkstayOffset << m_checkstayDeflectorOffset;
        ar << m_includeLeeRunner << m_craneLength;
        writeInts(ar, m_extraDeflectors);
        ar << m_runnerDeflectorFixedDistance;
        writeInts(ar, m_extraDeflectorDistances);
        return;
    }
    // Kept in a local because in MFC GetObjectSchema may be called only once in a Serialize.
    const UINT schema = ar.GetObjectSchema();
    ar >> m_attachHeight >> m_chainplateWidth >> m_chainplateHeight >> m_chainplateMastDist;
    if (schema > 1)
        ar >> m_checkAttachHeight >> m_checkAttachDist >> m_includeCheck;
    if (schema > 2)
        ar >> m_runnerDeflector >> m_checkstayDeflector;
    if (schema > 3)
        ar >> m_runnerOffset >> m_runnerDeflectorOffset >> m_checkstayOffset >> m_checkstayDeflectorOffset;
    // The lee-runner group comes before the deflector list although its gate is higher.
    if (schema > 5)
        ar >> m_includeLeeRunner >> m_craneLength;
    // An archive of schema 5 reads this list but skips the group before it, whose gate asks for 6.
    if (schema > 4)
        appendInts(ar, m_extraDeflectors);
    if (schema > 6)
        ar >> m_runnerDeflectorFixedDistance;
    if (schema >= 8) {
        appendInts(ar, m_extraDeflectorDistances);
        if (m_extraDeflectorDistances.size() < m_extraDeflectors.size())
            m_extraDeflectorDistances.resize(m_extraDeflectors.size(), 0);
    } else {
        m_extraDeflectorDistances.assign(m_extraDeflectors.size(), 0);
    }
}
