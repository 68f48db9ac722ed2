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

} // namespace legacybytes
