// The byte-character string of the design code: labels, names, paths and file text.
// Bytes pass through untouched (stored names may carry Windows-1252 bytes such as
// 0xB0 or 0xB2); ordering is byte-wise; conversion happens only at a display edge.
#pragma once

#include <cstdarg>
#include <functional>
#include <string>
#include <string_view>

// Wraps one std::string behind int positions and counts, and converts implicitly from C strings,
// chars and standard strings and back to const char*. Null C strings are taken as empty by the
// constructors, assignment and equality. The pointers it hands out lead into its own storage, so
// they hold until the string is next changed or destroyed. The hash at the end agrees with
// equality, so the string can serve as a key in unordered containers.
class CString {
public:
    CString() = default;
    CString(const char* s) : m_s(s ? s : "") {}
    // Takes n bytes as they are, NULs included, so s must have that many to read; a negative n
    // gives an empty string.
    CString(const char* s, int n) : m_s(s ? std::string(s, n < 0 ? 0 : static_cast<size_t>(n)) : std::string()) {}
    // CString('-', 3) is "---"; a repeat of zero or less gives an empty string.
    CString(char ch, int repeat = 1) : m_s(repeat > 0 ? static_cast<size_t>(repeat) : 0, ch) {}
    CString(const std::string& s) : m_s(s) {}
    CString(std::string&& s) : m_s(std::move(s)) {}
    CString(std::string_view s) : m_s(s) {}

    CString& operator=(const char* s) { m_s = s ? s : ""; return *this; }
    CString& operator=(char ch) { m_s.assign(1, ch); return *this; }
    CString& operator=(const std::string& s) { m_s = s; return *this; }

    int GetLength() const { return static_cast<int>(m_s.size()); }
    bool IsEmpty() const { return m_s.empty(); }
    void Empty() { m_s.clear(); }
    // Checked access: an index at or past the length throws std::out_of_range, and so does a
    // negative one, which turns into a huge size_t.
    char GetAt(int i) const { return m_s.at(static_cast<size_t>(i)); }
    void SetAt(int i, char ch) { m_s.at(static_cast<size_t>(i)) = ch; }
    // Returns a copy of the byte, so s[i] = c does not compile; writing goes through SetAt.
    char operator[](int i) const { return GetAt(i); }
    operator const char*() const { return m_s.c_str(); }
    // The spelled-out form for places where no conversion takes place, such as the variadic
    // arguments of Format.
    const char* GetString() const { return m_s.c_str(); }
    const std::string& str() const { return m_s; }
    std::string& str() { return m_s; }

    // Direct buffer access for code that fills a string through a C call.
    char* GetBuffer(int minLength = 0);
    char* GetBufferSetLength(int length);
    // Call it after writing through the buffer and before using the string again; the default -1
    // takes the length up to the first NUL.
    void ReleaseBuffer(int newLength = -1);

    CString& operator+=(const CString& s) { m_s += s.m_s; return *this; }
    CString& operator+=(const char* s) { if (s) m_s += s; return *this; }
    CString& operator+=(char ch) { m_s += ch; return *this; }
    // Unlike += with a C string, this keeps NUL bytes among the n.
    void Append(const char* s, int n) { if (s && n > 0) m_s.append(s, static_cast<size_t>(n)); }
    void AppendChar(char ch) { m_s += ch; }

    friend CString operator+(const CString& a, const CString& b) { return CString(a.m_s + b.m_s); }
    friend CString operator+(const CString& a, const char* b) { CString r(a); r += b; return r; }
    friend CString operator+(const char* a, const CString& b) { CString r(a); r += b; return r; }
    // An exact match for a char. Without it the conversion to const char* would bring in built-in
    // pointer-plus-integer arithmetic as a rival.
    friend CString operator+(const CString& a, char b) { CString r(a); r += b; return r; }
    friend CString operator+(char a, const CString& b) { CString r(a); r += b; return r; }

    // Byte-wise (unsigned) comparisons, as strcmp.
    int Compare(const char* s) const;
    int CompareNoCase(const char* s) const;
    // Compares the full lengths, so bytes behind an embedded NUL count here, while Compare stops
    // at the NUL.
    friend bool operator==(const CString& a, const CString& b) { return a.m_s == b.m_s; }
    // Keeps a comparison with a literal on the contents, with no competition from the built-in
    // comparison of two pointers.
    friend bool operator==(const CString& a, const char* b) { return a.m_s == (b ? b : ""); }
    friend bool operator==(const char* a, const CString& b) { return b == a; }
    friend bool operator!=(const CString& a, const CString& b) { return !(a == b); }
    friend bool operator!=(const CString& a, const char* b) { return !(a == b); }
    friend bool operator!=(const char* a, const CString& b) { return !(b == a); }
    friend bool operator<(const CString& a, const CString& b) { return a.m_s < b.m_s; }
    friend bool operator>(const CString& a, const CString& b) { return b.m_s < a.m_s; }
    friend bool operator<=(const CString& a, const CString& b) { return !(b.m_s < a.m_s); }
    friend bool operator>=(const CString& a, const CString& b) { return !(a.m_s < b.m_s); }

    // printf formatting, always with the "C" numeric conventions.
    void Format(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    // The attribute counts the hidden this as argument 1, so fmt is 2 and the values start at 3;
    // the compiler then checks them against the format.
    void AppendFormat(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    void FormatV(const char* fmt, va_list args);

    CString Left(int n) const;
    CString Right(int n) const;
    CString Mid(int first) const;
    CString Mid(int first, int n) const;
    CString SpanIncluding(const char* set) const;
    CString SpanExcluding(const char* set) const;
    // Begin with start at 0 and pass the same variable back unchanged; the loop ends when it
    // becomes -1.
    CString Tokenize(const char* delims, int& start) const;

    int Find(char ch, int start = 0) const;
    int Find(const char* sub, int start = 0) const;
    int ReverseFind(char ch) const;
    int FindOneOf(const char* set) const;

    int Replace(char from, char to);
    int Replace(const char* from, const char* to);
    int Remove(char ch);
    int Insert(int index, char ch);
    int Insert(int index, const char* s);
    int Delete(int index, int count = 1);

    CString& Trim();
    CString& Trim(char ch);
    CString& Trim(const char* set);
    CString& TrimLeft();
    CString& TrimLeft(char ch);
    CString& TrimLeft(const char* set);
    CString& TrimRight();
    CString& TrimRight(char ch);
    CString& TrimRight(const char* set);

    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();

private:
    std::string m_s;
};

template <>
struct std::hash<CString> {
    // Hashes the same bytes that operator== compares, so equal strings share a hash.
    size_t operator()(const CString& s) const noexcept { return std::hash<std::string>()(s.str()); }
};
