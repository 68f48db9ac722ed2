// A value with a delta flag: an absolute setting, or an edit that an editor adds to
// many wires or panels at once. Archive form: the value, then the flag as one byte.
#pragma once

#include "geometry/Point3d.h"
#include "platform/Archive.h"

template <class T>
struct Delta {
    T value{};
    bool isDelta = false;

    // A delta adds to this value, which keeps its own flag; an absolute value replaces
    // it and makes it absolute.
    void Apply(const Delta& other)
    {
        if (other.isDelta) {
            value = value + other.value;
        } else {
            value = other.value;
            isDelta = false;
        }
    }
};

inline CArchive& operator<<(CArchive& ar, const Delta<double>& d)
{
    return ar << d.value << d.isDelta;
}

inline CArchive& operator>>(CArchive& ar, Delta<double>& d)
{
    return ar >> d.value >> d.isDelta;
}

// A point: its three doubles x, y, z, then the flag.
inline CArchive& operator<<(CArchive& ar, const Delta<Point3d>& d)
{
    return ar << d.value << d.isDelta;
}

inline CArchive& operator>>(CArchive& ar, Delta<Point3d>& d)
{
    return ar >> d.value >> d.isDelta;
}

// An item older records store without its flag: the value alone, read as absolute.
template <class T>
void ReadPlainDelta(CArchive& ar, Delta<T>& d)
{
    ar >> d.value;
    d.isDelta = false;
}
