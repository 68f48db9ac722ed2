// Reading and writing the lattices and result lists the analyses store. Every stored
// size is checked before anything is allocated: a list is absent (0) or exactly as long
// as the lattice makes it, since the queries index it by the lattice's counts.
#pragma once

#include "geometry/Point3d.h"
#include "geometry/StoredVectors.h"
#include "platform/Archive.h"
#include "platform/Exceptions.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace aeroarchive {

// Stored sizes: a point, a ring (four corners and its flag), a segment (two ends and
// its flag), a value.
inline constexpr ULONGLONG kPointBytes = 3 * sizeof(double);
inline constexpr ULONGLONG kCellBytes = 4 * kPointBytes + 1;
inline constexpr ULONGLONG kSegmentBytes = 2 * kPointBytes + 1;
inline constexpr ULONGLONG kValueBytes = sizeof(double);

// More points on one wake line than any run needs; the wake and its influence blocks
// grow with it, so a stored count above it is damage, not a setting.
inline constexpr unsigned kMaxWakePoints = 1000;

[[noreturn]] inline void Refuse(const CArchive& ar)
{
    throw CArchiveException(CArchiveException::badIndex, ar.m_strFileName);
}

// A lattice: its two sizes and its points.
inline void ReadLattice(CArchive& ar, int& perRow, int& rows, std::vector<Point3d>& nodes)
{
    ar >> perRow >> rows;
    if (perRow < 0 || rows < 0)
        Refuse(ar);
    const LONGLONG count = static_cast<LONGLONG>(perRow) * rows;
    platform::CheckStoredCount(ar, count, kPointBytes);
    std::vector<Point3d> read;
    storedvectors::AppendElements(ar, read, static_cast<size_t>(count));
    nodes = std::move(read);
}

// A lattice as ReadLattice reads it; its points move as one block.
inline void WriteLattice(CArchive& ar, int perRow, int rows, const std::vector<Point3d>& nodes)
{
    ar << perRow << rows;
    storedvectors::WriteElements(ar, nodes.data(), nodes.size());
}

// A wake point count, refused when negative or above kMaxWakePoints.
inline unsigned ReadWakePoints(CArchive& ar)
{
    int points = 0;
    ar >> points;
    if (points < 0 || static_cast<unsigned>(points) > kMaxWakePoints)
        Refuse(ar);
    return static_cast<unsigned>(points);
}

// A list's count: 0 (no list) or the count the lattice gives it.
inline int ReadListCount(CArchive& ar, ULONGLONG bytesEach, int derived)
{
    const int count = platform::ReadStoredCount(ar, bytesEach);
    if (count != 0 && count != derived)
        Refuse(ar);
    return count;
}

template <class T>
void ReadValues(CArchive& ar, std::vector<T>& values, ULONGLONG bytesEach, int derived)
{
    std::vector<T> read;
    storedvectors::AppendElements(ar, read, static_cast<size_t>(ReadListCount(ar, bytesEach, derived)));
    values = std::move(read);
}

template <class T>
void WriteValues(CArchive& ar, const std::vector<T>& values)
{
    storedvectors::Write(ar, values);
}

// Rings and segments are fixed-size records (points, then a flag byte): a list moves
// through the archive a few kilobytes at a time instead of a call per number. The
// block stays on the stack: a heap block of a whole list would be mapped fresh, and
// paid for page by page, on every store and load.
inline constexpr size_t kRecordsPerBlock = 32;

inline void PutPoint(BYTE*& out, const Point3d& p)
{
    std::memcpy(out, &p, kPointBytes);
    out += kPointBytes;
}

inline Point3d TakePoint(const BYTE*& in)
{
    Point3d p;
    std::memcpy(&p, in, kPointBytes);
    in += kPointBytes;
    return p;
}

// Writes n records of RecordBytes, put(i, out) filling record i.
template <ULONGLONG RecordBytes, class Put>
void WriteRecords(CArchive& ar, int n, Put put)
{
    std::array<BYTE, kRecordsPerBlock * RecordBytes> block;
    for (size_t first = 0; first < static_cast<size_t>(n); first += kRecordsPerBlock) {
        const size_t count = std::min(kRecordsPerBlock, static_cast<size_t>(n) - first);
        BYTE* out = block.data();
        for (size_t i = 0; i < count; ++i)
            put(first + i, out);
        storedvectors::WriteElements(ar, block.data(), count * RecordBytes);
    }
}

// Reads n records of RecordBytes, the count already checked against the bytes left,
// handing each to take(in).
template <ULONGLONG RecordBytes, class Take>
void ReadRecords(CArchive& ar, int n, Take take)
{
    std::array<BYTE, kRecordsPerBlock * RecordBytes> block;
    for (size_t first = 0; first < static_cast<size_t>(n); first += kRecordsPerBlock) {
        const size_t count = std::min(kRecordsPerBlock, static_cast<size_t>(n) - first);
        storedvectors::ReadElements(ar, block.data(), count * RecordBytes);
        const BYTE* in = block.data();
        for (size_t i = 0; i < count; ++i)
            take(in);
    }
}

} // namespace aeroarchive
