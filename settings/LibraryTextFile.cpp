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

bool LibraryFileReader::readNumber(int& value)
{
    int c = std::getc(m_fp);
    while (c != EOF && std::isspace(c))
        c = std::getc(m_fp);
    bool negative = false;
    if (c == '-' || c == '+') {
        negative = c == '-';
        c = std::getc(m_fp);
    }
    long long magnitude = 0;
    bool digits = false;
    while (c != EOF && std::isdigit(c)) {
        digits = true;
        if (magnitude <= INT_MAX)
            magnitude = magnitude * 10 + (c - '0');
        c = std::getc(m_fp);
    }
    // White space after the number goes with it; anything else stays for the next read.
    while (digits && c != EOF && std::isspace(c))
        c = std::getc(m_fp);
    if (c != EOF)
        std::ungetc(c, m_fp);
    if (!digits)
        return false;
    if (magnitude > INT_MAX)
        magnitude = negative ? static_cast<long long>(INT_MAX) + 1 : INT_MAX;
    value = static_cast<int>(negative ? -magnitude : magnitude);
    return true;
}

int LibraryFileReader::ReadCount()
{
    int count = 0;
    if (!m_fp || !readNumber(count) || count < 0)
        return 0;
    return count;
}

bool LibraryFileReader::ReadVersion(int& version)
{
    if (!m_fp)
        return false;
    for (const char* p = "Ver"; *p; ++p) {
        const int c = std::getc(m_fp);
        if (c != *p) {
            if (c != EOF)
                std::ungetc(c, m_fp);
            return false;
        }
    }
    return readNumber(version);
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
