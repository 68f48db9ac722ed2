// The shared pieces of the library entries' line forms.
#include "settings/LibraryLine.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

// The number at pos by parse, moving pos past it; nothing there marks the scan bad.
template <class T>
bool ParseNumber(const char*& pos, bool& good, T& value, T (*parse)(const char*, char**))
{
    char* end = nullptr;
    const T v = parse(pos, &end);
    // The parsers set end to their start when nothing converts, so pos and value stay as they
    // were. Only that is tested: a number out of range is taken as the parser returns it.
    if (end == pos) {
        good = false;
        return false;
    }
    pos = end;
    value = v;
    return true;
}

} // namespace

int LibraryEntryId(const CString& name)
{
    int id = 0;
    // Order does not count: "AB" and "BA" both give 65 + 66 = 131, a clash the id-keyed library
    // settles in Add. Byte 0xE9 adds -23.
    for (int i = 0; i < name.GetLength(); ++i)
        id += static_cast<signed char>(name.GetAt(i));
    return id;
}

bool IsLibraryLineText(const CString& line) { return line.str().find('\0') == std::string::npos; }

bool SplitVersionedLine(const CString& line, int& version, CString& name, CString& rest)
{
    if (std::strncmp(line.GetString(), "Ver", 3) != 0 || !IsLibraryLineText(line))
        return false;
    LibraryLineScanner scan(line.GetString() + 3);
    int v = 0;
    if (!scan.ReadInt(v))
        return false;
    // "Ver2 Mast:1 2" splits at the first blank, then the first colon after it: version 2, name
    // "Mast", rest "1 2".
    const int blank = line.Find(' ');
    if (blank < 0)
        return false;
    const CString afterBlank = line.Mid(blank + 1);
    const int colon = afterBlank.Find(':');
    if (colon <= 0)
        return false;
    version = v;
    name = afterBlank.Left(colon);
    rest = afterBlank.Mid(colon + 1);
    return true;
}

void LibraryLineScanner::SkipSpace()
{
    // isspace is undefined for negative values, which a plain char above 127 may be.
    while (*m_pos && std::isspace(static_cast<unsigned char>(*m_pos)))
        ++m_pos;
}

bool LibraryLineScanner::ReadInt(int& value)
{
    if (!m_good)
        return false;
    SkipSpace();
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so an old ERANGE would refuse a good
    // number.
    errno = 0;
    const long v = std::strtol(m_pos, &end, 10);
    // A number beyond int is not a number of any line this system wrote.
    if (end == m_pos || errno == ERANGE || v < INT_MIN || v > INT_MAX) {
        m_good = false;
        return false;
    }
    m_pos = end;
    value = static_cast<int>(v);
    return true;
}

bool LibraryLineScanner::ReadFloat(float& value)
{
    if (!m_good)
        return false;
    SkipSpace();
    return ParseNumber(m_pos, m_good, value, std::strtof);
}

bool LibraryLineScanner::ReadDouble(double& value)
{
    if (!m_good)
        return false;
    SkipSpace();
    return ParseNumber(m_pos, m_good, value, std::strtod);
}

bool LibraryLineScanner::Expect(char ch, bool skipSpace)
{
    if (!m_good)
        return false;
    if (skipSpace)
        SkipSpace();
    // At the end of the text the NUL fails to match a literal such as ':', so m_pos stays inside
    // the string.
    if (*m_pos != ch) {
        m_good = false;
        return false;
    }
    ++m_pos;
    return true;
}
