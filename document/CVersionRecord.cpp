// The base part of every design document record and its archive form.
#include "document/CVersionRecord.h"

#include "platform/Archive.h"

IMPLEMENT_SERIAL(CVersionRecord, CObject, VERSIONABLE_SCHEMA | 1)

CVersionRecord::CVersionRecord() : m_date(CTime::GetCurrentTime()) {}

CVersionRecord::CVersionRecord(int id, int version) : m_date(CTime::GetCurrentTime()), m_version(version), m_id(id) {}

CString CVersionRecord::GetVersionString() const
{
    CString s;
    s.Format("v%d", m_version);
    return s;
}

void CVersionRecord::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CVersionRecord));
    if (ar.IsStoring()) {
        ar << m_date << m_comments << m_userName << m_version << m_id;
    } else {
        ar.GetObjectSchema(); // every schema reads alike
        ar >> m_date >> m_comments >> m_userName >> m_version >> m_id;
        // Older documents marked records without an id this way; the version stands in.
        if (m_id < 0)
            m_id = m_version;
    }
}
