// The checked count that every framework collection reads before it allocates.
#include "platform/Array.h"

namespace platform {

int ReadCheckedCount(CArchive& ar, ULONGLONG minBytesEach)
{
    const DWORD count = ar.ReadCount();
    if (count > static_cast<DWORD>(INT_MAX))
        throw CArchiveException(CArchiveException::badIndex, ar.m_strFileName);
    CheckStoredCount(ar, count, minBytesEach);
    return static_cast<int>(count);
}

} // namespace platform
