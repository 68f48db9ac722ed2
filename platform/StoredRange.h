// The check a reader makes on a stored value that names one of an enumeration's values
// or enters the model's arithmetic: a value outside its range raises the archive
// exception, as a bad count does, before anything is computed from it.
#pragma once

#include "platform/Archive.h"

namespace platform {

// Raises badIndex unless first <= value <= last (a NaN is never in range). Ints are
// exact as doubles, so one form serves stored ints and stored doubles alike.
inline void CheckStoredRange(const CArchive& ar, double value, double first, double last)
{
    if (!(value >= first && value <= last))
        throw CArchiveException(CArchiveException::badIndex, ar.m_strFileName);
}

} // namespace platform
