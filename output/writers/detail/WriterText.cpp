// Line-safe texts and file-name labels of the cutting-file writers.
#include "output/writers/detail/WriterText.h"

#include <cctype>
#include <cstring>
#include <strings.h>

namespace writertext {

std::string OneLine(const char* text)
{
    std::string out = text != nullptr ? text : "";
    for (char& c : out) {
        // Each character is replaced singly, so a CR LF pair becomes two blanks and the length
        // stays the same.
        if (c == '\r' || c == '\n')
            c = ' ';
    }
    return out;
}

std::string FileLabel(const char* name, char replacement, bool blankToo)
{
    std::string out;
    for (const char* c = name; c != nullptr && *c != '\0'; ++c) {
        // Where char is signed, bytes from 0x80 up are negative and would fail the 0x20 test
        // below, dropping accented letters from the name.
        const unsigned char u = static_cast<unsigned char>(*c);
        if (*c == '/' || *c == '\\' || (blankToo && *c == ' '))
            out += replacement;
        else if (u >= 0x20 && u != 0x7F)
            out += *c;
    }
    return out;
}

std::string WithoutExtension(const std::string& path, const char* ext)
{
    const std::size_t n = std::strlen(ext);
    // The size test comes first so that the pointer never starts before the string. "job.XML" with
    // ".xml" gives "job".
    if (path.size() >= n && ::strcasecmp(path.c_str() + path.size() - n, ext) == 0)
        return path.substr(0, path.size() - n);
    return path;
}

} // namespace writertext
