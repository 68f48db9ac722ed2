// The byte string's operations; case changes touch ASCII letters only, so
// Windows-1252 bytes survive every round trip.
#include "platform/CString.h"

#include "platform/NumericLocale.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {
// Searches, cuts, edits, formats and lends out the bytes of one std::string. Positions and counts
// arrive as int: the cutting, inserting and deleting calls clamp them to the string's range, while
// the searches answer -1 for a start out of range as well as for no match. Cutting calls return
// copies; trimming and case calls change the string in place and return it, so that they chain.
// Code that writes through a buffer call sets the final length with ReleaseBuffer afterwards.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
char asciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
// The upper bound is n itself, not n - 1, so the result may stand just past the last byte, as an
// insertion point or an empty cut.
int clampIndex(int i, int n) { return i < 0 ? 0 : (i > n ? n : i); }
} // namespace

char* CString::GetBuffer(int minLength)
{
    // The buffer grows, filled with zero bytes, but does not shrink: a smaller minLength leaves
    // length and contents alone.
    if (minLength > GetLength())
        m_s.resize(static_cast<size_t>(minLength));
    return m_s.data();
}

char* CString::GetBufferSetLength(int length)
{
    m_s.resize(static_cast<size_t>(length < 0 ? 0 : length));
    return m_s.data();
}

void CString::ReleaseBuffer(int newLength)
{
    // A negative length means a C call left a terminated string, so the first NUL ends it. A
    // length given outright is cut to the present one, so releasing cannot lengthen the string.
    if (newLength < 0)
        m_s.resize(std::strlen(m_s.c_str()));
    else
        m_s.resize(static_cast<size_t>(std::min(newLength, GetLength())));
}

int CString::Compare(const char* s) const
{
    int r = std::strcmp(m_s.c_str(), s ? s : "");
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int CString::CompareNoCase(const char* s) const
{
    const char* a = m_s.c_str();
    const char* b = s ? s : "";
    for (;; ++a, ++b) {
        // Compared as unsigned after lowering, so 0xB0 sorts after the ASCII letters, and '_'
        // (0x5F) before them, even before 'Z', which counts as 'z' (0x7A).
        unsigned char ca = static_cast<unsigned char>(asciiLower(*a));
        unsigned char cb = static_cast<unsigned char>(asciiLower(*b));
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (ca == 0)
            return 0;
    }
}

void CString::FormatV(const char* fmt, va_list args)
{
    platform::CLocaleScope cLocale;
    va_list copy;
    // The first vsnprintf uses up its argument list, so it runs on a copy and args stays fresh for
    // a second pass. The text is built outside m_s and assigned last, so an argument may point
    // into this very string.
    va_copy(copy, args);
    char small[256];
    int n = std::vsnprintf(small, sizeof small, fmt, copy);
    va_end(copy);
    if (n < 0) {
        m_s.clear();
        return;
    }
    // n leaves out the terminator: 255 characters still fit the 256 bytes, while 256 need the
    // second pass with a buffer of 257.
    if (static_cast<size_t>(n) < sizeof small) {
        m_s.assign(small, static_cast<size_t>(n));
        return;
    }
    std::vector<char> big(static_cast<size_t>(n) + 1);
    std::vsnprintf(big.data(), big.size(), fmt, args);
    m_s.assign(big.data(), static_cast<size_t>(n));
}

void CString::Format(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    FormatV(fmt, args);
    va_end(args);
}

void CString::AppendFormat(const char* fmt, ...)
{
    // Formatted apart and added afterwards, so the present text stays readable as an argument; a
    // formatting failure adds nothing.
    CString tail;
    va_list args;
    va_start(args, fmt);
    tail.FormatV(fmt, args);
    va_end(args);
    m_s += tail.m_s;
}

CString CString::Left(int n) const { return CString(m_s.substr(0, static_cast<size_t>(clampIndex(n, GetLength())))); }

CString CString::Right(int n) const
{
    int k = clampIndex(n, GetLength());
    return CString(m_s.substr(m_s.size() - static_cast<size_t>(k)));
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int n) const
{
    int f = clampIndex(first, GetLength());
    // The count is clamped to what remains after first: Mid(3, 10) of "abcde" gives f = 3, k = 2
    // and "de".
    int k = clampIndex(n, GetLength() - f);
    return CString(m_s.substr(static_cast<size_t>(f), static_cast<size_t>(k)));
}

CString CString::SpanIncluding(const char* set) const
{
    // With an empty or null set nothing qualifies and the result is empty; SpanExcluding then
    // returns the whole string.
    size_t n = m_s.find_first_not_of(set ? set : "");
    return CString(m_s.substr(0, n == std::string::npos ? m_s.size() : n));
}

CString CString::SpanExcluding(const char* set) const
{
    size_t n = m_s.find_first_of(set ? set : "");
    return CString(m_s.substr(0, n == std::string::npos ? m_s.size() : n));
}

// Runs of delimiters count as one, so no empty tokens come out. "a,,b" with "," gives "a" with
// start 2, then "b" with start 5; the next call sets start to -1, which is the sign that the
// tokens are used up.
CString CString::Tokenize(const char* delims, int& start) const
{
    if (start < 0 || start >= GetLength()) {
        start = -1;
        return CString();
    }
    const char* d = delims ? delims : "";
    size_t b = m_s.find_first_not_of(d, static_cast<size_t>(start));
    if (b == std::string::npos) {
        start = -1;
        return CString();
    }
    size_t e = m_s.find_first_of(d, b);
    if (e == std::string::npos)
        e = m_s.size();
    start = static_cast<int>(e) + 1;
    return CString(m_s.substr(b, e - b));
}

int CString::Find(char ch, int start) const
{
    if (start < 0 || start >= GetLength())
        return -1;
    size_t p = m_s.find(ch, static_cast<size_t>(start));
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::Find(const char* sub, int start) const
{
    // Unlike the search for a char, a start equal to the length is allowed: an empty sub is found
    // there.
    if (!sub || start < 0 || start > GetLength())
        return -1;
    size_t p = m_s.find(sub, static_cast<size_t>(start));
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::ReverseFind(char ch) const
{
    size_t p = m_s.rfind(ch);
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::FindOneOf(const char* set) const
{
    size_t p = m_s.find_first_of(set ? set : "");
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::Replace(char from, char to)
{
    int n = 0;
    for (char& c : m_s)
        if (c == from) {
            c = to;
            ++n;
        }
    return n;
}

int CString::Replace(const char* from, const char* to)
{
    if (!from || !*from)
        return 0;
    // Both texts are copied first, since either may point into the string being changed.
    std::string f(from), t(to ? to : "");
    int n = 0;
    size_t pos = 0;
    while ((pos = m_s.find(f, pos)) != std::string::npos) {
        m_s.replace(pos, f.size(), t);
        // Going on behind the inserted text keeps it from being searched again, so "a" to "aa"
        // ends. "aaaa" with "aa" to "a" becomes "aa" and returns 2.
        pos += t.size();
        ++n;
    }
    return n;
}

int CString::Remove(char ch)
{
    size_t before = m_s.size();
    m_s.erase(std::remove(m_s.begin(), m_s.end(), ch), m_s.end());
    return static_cast<int>(before - m_s.size());
}

int CString::Insert(int index, char ch)
{
    m_s.insert(static_cast<size_t>(clampIndex(index, GetLength())), 1, ch);
    return GetLength();
}

int CString::Insert(int index, const char* s)
{
    m_s.insert(static_cast<size_t>(clampIndex(index, GetLength())), s ? s : "");
    return GetLength();
}

int CString::Delete(int index, int count)
{
    int i = clampIndex(index, GetLength());
    // Limited to the bytes after i, so too large a count deletes to the end and a negative one
    // deletes nothing.
    int k = clampIndex(count, GetLength() - i);
    m_s.erase(static_cast<size_t>(i), static_cast<size_t>(k));
    return GetLength();
}

CString& CString::TrimLeft()
{
    size_t i = 0;
    while (i < m_s.size() && isSpace(m_s[i]))
        ++i;
    m_s.erase(0, i);
    return *this;
}

CString& CString::TrimRight()
{
    size_t n = m_s.size();
    while (n > 0 && isSpace(m_s[n - 1]))
        --n;
    m_s.resize(n);
    return *this;
}

CString& CString::TrimLeft(const char* set)
{
    size_t i = m_s.find_first_not_of(set ? set : "");
    m_s.erase(0, i == std::string::npos ? m_s.size() : i);
    return *this;
}

CString& CString::TrimRight(const char* set)
{
    size_t i = m_s.find_last_not_of(set ? set : "");
    // The position found is that of the last byte to keep, hence + 1; if the whole string is in
    // the set it becomes empty.
    m_s.resize(i == std::string::npos ? 0 : i + 1);
    return *this;
}

// The char becomes a terminated one-byte set. A zero char makes that set empty, and nothing is
// trimmed.
CString& CString::TrimLeft(char ch) { const char set[2] = {ch, 0}; return TrimLeft(set); }
CString& CString::TrimRight(char ch) { const char set[2] = {ch, 0}; return TrimRight(set); }
// The right end goes first, so that erasing at the left moves fewer bytes.
CString& CString::Trim() { return TrimRight().TrimLeft(); }
CString& CString::Trim(char ch) { return TrimRight(ch).TrimLeft(ch); }
CString& CString::Trim(const char* set) { return TrimRight(set).TrimLeft(set); }

CString& CString::MakeUpper()
{
    std::transform(m_s.begin(), m_s.end(), m_s.begin(), asciiUpper);
    return *this;
}

CString& CString::MakeLower()
{
    std::transform(m_s.begin(), m_s.end(), m_s.begin(), asciiLower);
    return *this;
}

CString& CString::MakeReverse()
{
    std::reverse(m_s.begin(), m_s.end());
    return *this;
}
