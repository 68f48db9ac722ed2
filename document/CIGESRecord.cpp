// The design document's IGES surface records.
#include "document/CIGESRecord.h"

#include "document/OptionalObject.h"
#include "geometry/curves/IGESData.h"
#include "platform/Archive.h"

#include <fstream>

// Holds one named set of IGES surfaces, filled from a file, from a pointer handed over or from an
// archive; each way ends in the same owned data, which the surface count and the archive code then
// use.
IMPLEMENT_SERIAL(CIGESRecord, CVersionRecord, VERSIONABLE_SCHEMA | 1)

CIGESRecord::CIGESRecord() = default;

CIGESRecord::CIGESRecord(const CString& name, int id, int version) : CVersionRecord(id, version), m_name(name) {}

CIGESRecord::CIGESRecord(IGESData* data) : m_data(data) {}

// Defined here because the header only forward-declares IGESData, and unique_ptr needs the
// complete type to delete it.
CIGESRecord::~CIGESRecord() = default;

int CIGESRecord::GetNumSurfaces() const
{
    return m_data ? static_cast<int>(m_data->GetNurbs().size()) : 0;
}

void CIGESRecord::ReadFromFile(const CString& path)
{
    m_data = std::make_unique<IGESData>();
    std::ifstream file(path.GetString());
    if (file.is_open())
        m_data->ReadFromFile(file);
}

void CIGESRecord::Serialize(CArchive& ar)
{
    CVersionRecord::Serialize(ar);
    ar.SerializeClass(RUNTIME_CLASS(CIGESRecord));
    recordarchive::SerializeNameAndObject(ar, m_name, m_data);
}
