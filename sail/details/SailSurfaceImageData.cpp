// The photograph set's record.
#include "sail/details/SailSurfaceImageData.h"

#include "platform/Archive.h"

IMPLEMENT_SERIAL(SailSurfaceImageData, CObject, VERSIONABLE_SCHEMA | 1)

void SailSurfaceImageData::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(SailSurfaceImageData));
    if (ar.IsStoring()) {
        ar << GetNumImages();
        return;
    }
    int count = 0;
    ar >> count;
    if (count != 0)
        throw CArchiveException(CArchiveException::badSchema, ar.m_strFileName);
}
