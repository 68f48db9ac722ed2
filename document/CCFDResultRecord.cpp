// The design document's record of an imported CFD result.
#include "document/CCFDResultRecord.h"

#include "exchange/VTKData.h"
#include "document/OptionalObject.h"
#include "platform/Archive.h"

// Fills a named, versioned record with a CFD result from either a stream or the document archive;
// both paths end in the one owned pointer, which starts null.
IMPLEMENT_SERIAL(CCFDResultRecord, CVersionRecord, VERSIONABLE_SCHEMA | 1)

CCFDResultRecord::CCFDResultRecord() = default;

CCFDResultRecord::CCFDResultRecord(const CString& name, int id, int version)
    : CVersionRecord(id, version), m_name(name)
{
}

// Defined here because deleting the held result needs the complete VTKData type, which the header
// only forward-declares.
CCFDResultRecord::~CCFDResultRecord() = default;

void CCFDResultRecord::ReadFromFile(std::istream& file)
{
    // Parsed into a separate object, so a failed read cannot leave the held result half
    // overwritten.
    auto data = std::make_unique<VTKData>();
    if (data->ReadFromFile(file))
        m_data = std::move(data);
}

void CCFDResultRecord::Serialize(CArchive& ar)
{
    // Storing and loading share this one sequence, so changing its order would make existing
    // documents unreadable.
    CVersionRecord::Serialize(ar);
    ar.SerializeClass(RUNTIME_CLASS(CCFDResultRecord));
    recordarchive::SerializeNameAndObject(ar, m_name, m_data);
}
