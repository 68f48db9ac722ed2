// Vectors in the archive as the records store them: an int32 count, then each element
// in its own fixed-width form. Loading appends, and refuses a count the bytes left
// cannot hold before anything is allocated.
#pragma once

#include "geometry/Point3d.h"
#include "platform/Archive.h"

#include <vector>

namespace storedvectors {

// The smallest stored size of one element: a string is at least its length byte.
template <class T>
constexpr ULONGLONG StoredBytes()
{
    if constexpr (std::is_same_v<T, CString>)
        return 1;
    else if constexpr (std::is_same_v<T, Point3d>)
        return 3 * sizeof(double);
    else
        return sizeof(T);
}

template <class T>
void Write(CArchive& ar, const std::vector<T>& values)
{
    ar << static_cast<int>(values.size());
    for (const T& v : values)
        ar << v;
}

template <class T>
void ReadAppend(CArchive& ar, std::vector<T>& values)
{
    const int count = platform::ReadStoredCount(ar, StoredBytes<T>());
    values.reserve(values.size() + static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        T v{};
        ar >> v;
        values.push_back(v);
    }
}

} // namespace storedvectors
