/*
 * Walks a cursor over text held in memory: each read starts at m_pos and moves it past what was
 * consumed, and Int and Float put it back on failure. Numbers are parsed by the C library straight
 * from c_str(), whose closing null byte stops a parse at the end of the text.
 */
#include "output/imports/detail/StdioTextScanner.h"

#include "platform/NumericLocale.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace imports {

bool StdioTextScanner::Load(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    m_text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    m_pos = 0;
    return true;
}

bool StdioTextScanner::Line(std::size_t maxChars, std::string* out)
{
    if (AtEnd())
        return false;
    const std::size_t start = m_pos;
    // A line longer than maxChars is cut, and the next call goes on with its rest.
    while (m_pos < m_text.size() && m_pos - start < maxChars) {
        if (m_text[m_pos++] == '\n')
            break;
    }
    if (out)
        out->assign(m_text, start, m_pos - start);
    return true;
}

void StdioTextScanner::SkipSpace()
{
    while (m_pos < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_pos])))
        ++m_pos;
}

bool StdioTextScanner::Int(int& value)
{
    const std::size_t start = m_pos;
    SkipSpace();
    const char* begin = m_text.c_str() + m_pos;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it, so an old ERANGE would reject a good
    // number.
    errno = 0;
    const long long v = std::strtoll(begin, &end, 10);
    if (end == begin || errno == ERANGE || v < INT_MIN || v > INT_MAX) {
        m_pos = start;
        return false;
    }
    m_pos += static_cast<std::size_t>(end - begin);
    value = static_cast<int>(v);
    return true;
}

bool StdioTextScanner::Float(float& value)
{
    const std::size_t start = m_pos;
    SkipSpace();
    // strtof takes its decimal point from the locale: where that is a comma, "1.5" would be read
    // as 1, leaving ".5" behind.
    platform::CLocaleScope cLocale;
    const char* begin = m_text.c_str() + m_pos;
    char* end = nullptr;
    const float v = std::strtof(begin, &end);
    if (end == begin) {
        m_pos = start;
        return false;
    }
    m_pos += static_cast<std::size_t>(end - begin);
    value = v;
    return true;
}

bool StdioTextScanner::Literal(char c)
{
    if (m_pos < m_text.size() && m_text[m_pos] == c) {
        ++m_pos;
        return true;
    }
    return false;
}

} // namespace imports
