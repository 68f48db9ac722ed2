// Stored legacy records built by hand from their field tables, value by value, so
// that the tests compare our writers and readers with the format and not with
// themselves.
#pragma once

#include "platform/Types.h"

#include <cstring>
#include <initializer_list>
#include <vector>

namespace legacybytes {

class Record {
public:
    Record& D(double v) { return raw(&v, sizeof v); }
    Record& D(std::initializer_list<double> values)
    {
        for (double v : values)
            D(v);
        return *this;
    }
    // n copies of v.
    Record& Repeat(int n, double v)
    {
        for (int i = 0; i < n; ++i)
            D(v);
        return *this;
    }
    Record& W(WORD v) { return raw(&v, sizeof v); }
    Record& I(int v) { return raw(&v, sizeof v); }
    Record& B(std::initializer_list<int> bytes)
    {
        for (int b : bytes)
            m_bytes.push_back(static_cast<BYTE>(b));
        return *this;
    }
    Record& Text(const char* s) { return raw(s, std::strlen(s)); }
    // A CString as the archive stores a short one: its length in one byte, the bytes.
    Record& Str(const char* s)
    {
        m_bytes.push_back(static_cast<BYTE>(std::strlen(s)));
        return Text(s);
    }
    // A fixed field of n bytes: the text, then zero bytes.
    Record& Field(const char* s, size_t n)
    {
        const size_t len = std::strlen(s);
        raw(s, len < n ? len : n);
        for (size_t i = len; i < n; ++i)
            m_bytes.push_back(0);
        return *this;
    }
    Record& Append(const std::vector<BYTE>& more)
    {
        m_bytes.insert(m_bytes.end(), more.begin(), more.end());
        return *this;
    }
    const std::vector<BYTE>& Bytes() const { return m_bytes; }
    operator const std::vector<BYTE>&() const { return m_bytes; }

private:
    Record& raw(const void* p, size_t n)
    {
        const BYTE* b = static_cast<const BYTE*>(p);
        m_bytes.insert(m_bytes.end(), b, b + n);
        return *this;
    }
    std::vector<BYTE> m_bytes;
};

// A cross-over map as a new zone holds it: two entries, key 0 (bucket 0) before key 1
// (bucket 11 of 17 by the framework's integer hash).
inline Record& FreshFractionMaps(Record& r)
{
    for (int m = 0; m < 4; ++m)
        r.W(2).I(0).D(0.0).I(1).D(1.0);
    return r;
}

// A zone record: spare WORD 0, count, the limits in the stored order 0, 2, 1, 3.
inline Record& ZoneBody(Record& r, WORD count, const double (&limits)[4])
{
    r.W(0).W(count).D({limits[0], limits[2], limits[1], limits[3]});
    return FreshFractionMaps(r);
}

// A fresh zone manager's record at version 11: header (type 3 stored as 2), the CPsa
// integer, three curve settings (depth, offset, draft 50, flag 0, 1, 1), three empty maps.
inline Record& FreshZoneManager(Record& r)
{
    r.W(0x0B02).I(1);
    for (int t = 0; t < 3; ++t)
        r.D({0, 0, 50}).I(t == 0 ? 0 : 1);
    return r.W(0).W(0).W(0);
}

// The details record of fresh details in the current layout: no battens in use, the
// default leech ratio, 12 empty battens, 3 unused reefs, 12 windows at (0, -1), four
// zero stripes, then (new format) no mark and the mark's place.
inline Record& FreshDetails(Record& r, bool newFormat)
{
    r.W(0).W(0).W(0).W(0).D(-0.0075).Repeat(12 * 4, 0.0);
    r.W(0);
    for (int i = 0; i < 3; ++i)
        r.D({0, 0}).W(0xFFFF).D(0);
    r.W(0);
    for (int i = 0; i < 12; ++i)
        r.D({0.0, -1.0});
    r.W(0).Repeat(4, 0);
    if (newFormat)
        r.W(0).D({0.0, -1.0});
    return r;
}

} // namespace legacybytes
