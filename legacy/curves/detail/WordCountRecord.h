// The WORD-count record of the legacy polylines: a 16-bit count, then the points.
#pragma once

#include "platform/Array.h"

namespace wordcountrecord {

constexpr DWORD kMaxCount = 0xFFFF;

// Writes the count and the points; more than a WORD can count raises
// CArchiveException (badIndex) before anything is written, instead of wrapping.
template <class Point>
void Store(CArchive& ar, const CArray<Point>& points)
{
    if (static_cast<DWORD>(points.GetSize()) > kMaxCount)
        throw CArchiveException(CArchiveException::badIndex, ar.m_strFileName);
    ar << static_cast<WORD>(points.GetSize());
    for (int i = 0; i < points.GetSize(); ++i)
        ar << points.GetAt(i);
}

} // namespace wordcountrecord
