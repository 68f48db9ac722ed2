// The common part of the design document's records: when a record was made, by whom,
// with what comment, its version within its family and its id within the document.
// Every record's archive form starts with this part.
#pragma once

#include "platform/CString.h"
#include "platform/Object.h"
#include "platform/Time.h"

class CVersionRecord : public CObject {
    DECLARE_SERIAL(CVersionRecord)

public:
    // The least the base part occupies in an archive (a class reference, the date, two
    // empty strings, version and id): what count checks of record lists build on.
    static constexpr ULONGLONG kLeastStoredBytes = 2 + 8 + 1 + 1 + 4 + 4;

    // Version 1, id 0, dated now.
    CVersionRecord();
    CVersionRecord(int id, int version);
    // Frees the strings only: records that merely refer to a hull or rig never delete it.
    ~CVersionRecord() override = default;

    // Writes or reads the base part: its class record, date, comments, user name,
    // version and id. A stored id below 0 is read as the version.
    void Serialize(CArchive& ar) override;

    CTime GetDate() const { return m_date; }
    void SetDate(const CTime& date) { m_date = date; }
    CString GetComments() const { return m_comments; }
    void SetComments(const CString& comments) { m_comments = comments; }
    CString GetUserName() const { return m_userName; }
    void SetUserName(const CString& name) { m_userName = name; }
    int GetVersion() const { return m_version; }
    void SetVersion(int version) { m_version = version; }
    int GetID() const { return m_id; }
    void SetID(int id) { m_id = id; }
    // "v" and the version.
    CString GetVersionString() const;

protected:
    CTime m_date;
    CString m_comments;
    CString m_userName;
    int m_version = 1;
    int m_id = 0;
};
