// The archive helpers of the rig's structural model: one value written or read in
// either direction, and the list and map forms its containers are stored in
// (the point lists' forms come from geometry/SerializePointVector.h).
// Every form adds to what the container already holds and sizes nothing from a
// stored count before its records are read, so a short archive ends in the end-of-
// file exception, not in an allocation.
#pragma once

#include "geometry/Point3i.h"
#include "geometry/SerializePointVector.h"
#include "platform/Archive.h"
#include "platform/CString.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

class colourRef;

// An integer point as three int32 x, y, z.
CArchive& operator<<(CArchive& ar, const Point3i& p);
CArchive& operator>>(CArchive& ar, Point3i& p);
// Four 32-bit words copied bit for bit into red, green, blue and alpha.
CArchive& operator>>(CArchive& ar, colourRef& c);

// One member through an archive, written or read as the archive goes.
class ArchiveHelper {
public:
    explicit ArchiveHelper(CArchive& ar) : m_ar(ar), m_storing(ar.IsStoring()) {}

    // One int32 (enumerations too).
    void SerializeInt(int& v) { m_storing ? void(m_ar << v) : void(m_ar >> v); }
    template <class E>
    void SerializeEnum(E& v)
    {
        int i = static_cast<int>(v);
        SerializeInt(i);
        v = static_cast<E>(i);
    }
    void SerializeUInt(unsigned int& v) { m_storing ? void(m_ar << v) : void(m_ar >> v); }
    // One byte; any non-zero byte reads as true.
    void SerializeBool(bool& v) { m_storing ? void(m_ar << v) : void(m_ar >> v); }
    void SerializeDouble(double& v) { m_storing ? void(m_ar << v) : void(m_ar >> v); }

private:
    CArchive& m_ar;
    bool m_storing;
};

namespace beamarchive {

// The stored form of one element, key or value of the forms below.
inline void SerializeItem(CArchive& ar, int& v) { ArchiveHelper(ar).SerializeInt(v); }
inline void SerializeItem(CArchive& ar, CString& v) { ar.IsStoring() ? void(ar << v) : void(ar >> v); }
template <class T>
    requires requires(T& t, CArchive& a) { t.Serialize(a); }
void SerializeItem(CArchive& ar, T& v)
{
    v.Serialize(ar);
}

} // namespace beamarchive

// An integer list: int32 count, then the values. Reading appends; a count of 0 or
// less reads nothing more.
template <class List>
void SerializeIntVector(CArchive& ar, List& list)
{
    if (ar.IsStoring()) {
        ar << static_cast<int>(list.size());
        for (int v : list)
            ar << v;
        return;
    }
    int count = 0;
    ar >> count;
    for (int i = 0; i < count; ++i) {
        int v = 0;
        ar >> v;
        list.insert(list.end(), v);
    }
}

namespace beamarchive {
inline void SerializeItem(CArchive& ar, std::vector<int>& v) { SerializeIntVector(ar, v); }
} // namespace beamarchive

// int32 count, then each element's form; reading makes a default element, reads it
// and appends it, then hands it with its index to `onRead` while it is still in cache.
struct NoReadHook {
    template <class T>
    void operator()(const T&, size_t) const
    {
    }
};
template <class T, class OnRead = NoReadHook>
void SerializeVector(CArchive& ar, std::vector<T>& list, OnRead&& onRead = {})
{
    if (ar.IsStoring()) {
        ar << static_cast<int>(list.size());
        for (T& v : list)
            beamarchive::SerializeItem(ar, v);
        return;
    }
    int count = 0;
    ar >> count;
    // Room for the elements the archive can still hold, never more than its bytes: a
    // count the bytes cannot back ends in the end-of-file exception below.
    if (count > 0)
        list.reserve(list.size() + static_cast<size_t>(std::min<ULONGLONG>(
                                       static_cast<ULONGLONG>(count), ar.BytesLeft() / sizeof(T))));
    // Each element is read where it will stay; one that fails part way is taken off.
    for (int i = 0; i < count; ++i) {
        list.emplace_back();
        try {
            beamarchive::SerializeItem(ar, list.back());
        } catch (...) {
            list.pop_back();
            throw;
        }
        onRead(list.back(), list.size() - 1);
    }
}

// int32 count, then key and value per entry in ascending key order; reading inserts
// each entry or overwrites the value of a key already held.
template <class K, class V, class Less, class Alloc>
void SerializeMap(CArchive& ar, std::map<K, V, Less, Alloc>& map)
{
    if (ar.IsStoring()) {
        ar << static_cast<int>(map.size());
        for (auto& [key, value] : map) {
            K k = key;
            beamarchive::SerializeItem(ar, k);
            beamarchive::SerializeItem(ar, value);
        }
        return;
    }
    int count = 0;
    ar >> count;
    for (int i = 0; i < count; ++i) {
        K key{};
        beamarchive::SerializeItem(ar, key);
        // Stored in ascending order, each key goes at the end and its value is read
        // there; a value that fails part way is taken off with its key.
        if (map.empty() || map.key_comp()(map.rbegin()->first, key)) {
            const auto at = map.emplace_hint(map.end(), std::piecewise_construct, std::forward_as_tuple(std::move(key)),
                                             std::forward_as_tuple());
            try {
                beamarchive::SerializeItem(ar, at->second);
            } catch (...) {
                map.erase(at);
                throw;
            }
            continue;
        }
        V value{};
        beamarchive::SerializeItem(ar, value);
        map.insert_or_assign(std::move(key), std::move(value));
    }
}
