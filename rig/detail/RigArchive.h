// The integer points of the rig archives (x, y, z as int32 in order) and the owned
// pointer lists the rig and its masts store as a count followed by each element's own
// record.
#pragma once

#include "geometry/ModelRounding.h"
#include "geometry/Point2i.h"
#include "geometry/Point3i.h"
#include "platform/Archive.h"

#include <memory>
#include <vector>

namespace rigarchive {

// The smallest record an element of a stored list can have: its class record's
// back-reference tag (two bytes).
constexpr ULONGLONG kMinElementBytes = 2;

// Moves a stored offset by a shift the reader of an old record derives from other
// stored values: summed wide and saturated, so that no sum of two ints wraps.
inline void ShiftStored(int& offset, long long by) { offset = modelunits::clampToInt(offset + by); }

inline void Write(CArchive& ar, const Point2i& p) { ar << p.x << p.y; }
inline void Write(CArchive& ar, const Point3i& p) { ar << p.x << p.y << p.z; }
inline void Read(CArchive& ar, Point2i& p) { ar >> p.x >> p.y; }
inline void Read(CArchive& ar, Point3i& p) { ar >> p.x >> p.y >> p.z; }

template <class T>
void DeleteAll(std::vector<T*>& list)
{
    for (T* p : list)
        delete p;
    list.clear();
}

template <class T>
void WriteList(CArchive& ar, const std::vector<T*>& list)
{
    ar << static_cast<int>(list.size());
    for (T* p : list)
        p->Serialize(ar);
}

// Reads a stored list whole: the count is checked against the bytes left before any
// element is made, each element is made with its default constructor and prepared
// (named, linked) by `prepare` before its record is read. The list takes the elements
// only when every one was read; on an archive error the old list stays as it was.
template <class T, class Prepare>
void ReadList(CArchive& ar, std::vector<T*>& list, Prepare prepare)
{
    const int count = platform::ReadStoredCount(ar, kMinElementBytes);
    std::vector<std::unique_ptr<T>> read;
    read.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        auto element = std::make_unique<T>();
        prepare(*element, i);
        element->Serialize(ar);
        read.push_back(std::move(element));
    }
    DeleteAll(list);
    for (auto& element : read)
        list.push_back(element.release());
}

template <class T>
void ReadList(CArchive& ar, std::vector<T*>& list)
{
    ReadList(ar, list, [](T&, int) {});
}

} // namespace rigarchive
