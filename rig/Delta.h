// A value with a delta flag: an absolute setting, or an edit that an editor adds to
// many wires or panels at once. Archive form: the value, then the flag as one byte.
#pragma once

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
