// Reading the count line and the entry lines of a library file.
#include "settings/LibraryTextFile.h"

#include "platform/TextFile.h"

#include <cctype>
#include <climits>

LibraryFileReader::LibraryFileReader(const char* path) : m_fp(platform::OpenTextFile(path, "r")) {}

LibraryFileReader::~LibraryFileReader()
{
    if (m_fp)
        std::fclose(m_fp);
}

int LibraryFileReader::ReadCount()
{
    if (!m_fp)
        return 0;
    int c = std::getc(m_fp);
    while (c != EOF && std::isspace(c))
        c = std::getc(m_fp);
    bool negative = false;
    if (c == '-' || c == '+') {
        negative = c == '-';
        c = std::getc(m_fp);
    }
    long long value = 0;
    bool digits = false;
    while (c != EOF && std::isdigit(c)) {
        digits = true;
        if (value <= INT_MAX)
            value = value * 10 + (c - '0');
        c = std::getc(m_fp);
    }
    // Whatever follows the number on its line is taken by the first entry line, as
    // the pattern left it; white space after the number is swallowed.
    while (c != EOF && std::isspace(c))
        c = std::getc(m_fp);
    if (c != EOF)
        std::ungetc(c, m_fp);
    if (!digits || negative)
        return 0;
    return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

bool LibraryFileReader::ReadLine(CString& line)
{
    line.Empty();
    if (!m_fp)
        return false;
    std::string& text = line.str();
    int c = std::getc(m_fp);
    if (c == EOF)
        return false;
    while (c != EOF && c != '\n') {
        text += static_cast<char>(c);
        c = std::getc(m_fp);
    }
    // A lone CR closing a last line without its LF is a line end, not text.
    if (c == EOF && !text.empty() && text.back() == '\r')
        text.pop_back();
    return true;
}
