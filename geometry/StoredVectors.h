// Vectors in the archive as the records store them: an int32 count, then each element
// in its own fixed-width form (a Point3d as three doubles, a Point3i as three int32). Loading appends, and refuses a count the bytes left
// cannot hold before anything is allocated. Elements whose stored form is their
// memory (numbers and points, little-endian as the archive is) move as one block.
#pragma once

#include "geometry/Point3d.h"
#include "geometry/Point3i.h"
#include "platform/Archive.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace storedvectors {

// Whether the stored form of T is its bytes in memory.
template <class T>
constexpr bool kStoredAsMemory =
    (std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) || std::is_same_v<T, Point3d> || std::is_same_v<T, Point3i>;

static_assert(sizeof(Point3d) == 3 * sizeof(double) && std::is_trivially_copyable_v<Point3d>,
              "a stored point is its three doubles");
static_assert(sizeof(Point3i) == 3 * sizeof(std::int32_t) && std::is_trivially_copyable_v<Point3i>,
              "a stored model-unit point is its three int32");

// The smallest stored size of one element: a string is at least its length byte.
template <class T>
constexpr ULONGLONG StoredBytes()
{
    if constexpr (std::is_same_v<T, CString>)
        return 1;
    else
        return sizeof(T);
}

// The largest block handed to the archive at once (its counts are 32-bit).
inline constexpr size_t kBlockBytes = size_t(1) << 30;

template <class T>
void WriteElements(CArchive& ar, const T* values, size_t count)
{
    if constexpr (kStoredAsMemory<T>) {
        const BYTE* bytes = reinterpret_cast<const BYTE*>(values);
        for (size_t left = count * sizeof(T); left > 0;) {
            const size_t n = std::min(left, kBlockBytes);
            ar.Write(bytes, static_cast<UINT>(n));
            bytes += n;
            left -= n;
        }
    } else {
        for (size_t i = 0; i < count; ++i)
            ar << values[i];
    }
}

// Reads count elements over values (already sized), checked against the bytes left.
template <class T>
void ReadElements(CArchive& ar, T* values, size_t count)
{
    if constexpr (kStoredAsMemory<T>) {
        BYTE* bytes = reinterpret_cast<BYTE*>(values);
        for (size_t left = count * sizeof(T); left > 0;) {
            const size_t n = std::min(left, kBlockBytes);
            if (ar.Read(bytes, static_cast<UINT>(n)) != n)
                throw CArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
            bytes += n;
            left -= n;
        }
    } else {
        for (size_t i = 0; i < count; ++i)
            ar >> values[i];
    }
}

template <class T>
void Write(CArchive& ar, const std::vector<T>& values)
{
    ar << static_cast<int>(values.size());
    WriteElements(ar, values.data(), values.size());
}

// Appends count elements read from the archive, the count already checked against the
// bytes left.
template <class T>
void AppendElements(CArchive& ar, std::vector<T>& values, size_t count)
{
    if constexpr (kStoredAsMemory<T>) {
        // Through a small buffer into reserved room: each new element is written once,
        // instead of being set to zero and then read over.
        values.reserve(values.size() + count);
        constexpr size_t kChunk = 8192 / sizeof(T);
        std::array<T, kChunk> chunk;
        for (size_t left = count; left > 0;) {
            const size_t n = std::min(left, kChunk);
            ReadElements(ar, chunk.data(), n);
            values.insert(values.end(), chunk.data(), chunk.data() + n);
            left -= n;
        }
    } else {
        const size_t first = values.size();
        values.resize(first + count);
        ReadElements(ar, values.data() + first, count);
    }
}

template <class T>
void ReadAppend(CArchive& ar, std::vector<T>& values)
{
    const int count = platform::ReadStoredCount(ar, StoredBytes<T>());
    AppendElements(ar, values, static_cast<size_t>(count));
}

} // namespace storedvectors
