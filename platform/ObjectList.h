// Lists of owned stored objects in an archive: an int32 count, then each element's
// own record (its class record first, as its Serialize writes it).
#pragma once

#include "platform/Archive.h"

#include <memory>
#include <vector>

namespace objectlist {

// The least an element record can take: the two-byte reference to its class record.
constexpr ULONGLONG kMinRecordBytes = 2;

template <class T>
void Store(CArchive& ar, const std::vector<T*>& list)
{
    ar << static_cast<int>(list.size());
    for (T* element : list)
        element->Serialize(ar);
}

// Reads a count (checked against the bytes left before anything is made), then that
// many elements, each made by make() and appended once it has read itself whole.
// The list is not emptied first.
template <class T, class Make>
void Load(CArchive& ar, std::vector<T*>& list, Make make, ULONGLONG minBytesEach = kMinRecordBytes)
{
    const int count = platform::ReadStoredCount(ar, minBytesEach);
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<T> element(make());
        element->Serialize(ar);
        list.push_back(element.release());
    }
}

template <class T>
void DeleteAll(std::vector<T*>& list)
{
    for (T* element : list)
        delete element;
    list.clear();
}

// A counted list of plain values (int32 count, then the values).
template <class V>
void StoreValues(CArchive& ar, const std::vector<V>& values)
{
    ar << static_cast<int>(values.size());
    for (const V& v : values)
        ar << v;
}

// Replaces the values by the stored ones; the count is checked first.
template <class V>
void LoadValues(CArchive& ar, std::vector<V>& values)
{
    const int count = platform::ReadStoredCount(ar, sizeof(V));
    std::vector<V> read(static_cast<size_t>(count));
    for (V& v : read)
        ar >> v;
    values = std::move(read);
}

} // namespace objectlist
