// What a writer that takes a C file puts into it, as text, for the dump tests.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <string>

namespace testsupport {

inline std::string Captured(const std::function<void(FILE*)>& write)
{
    char* buffer = nullptr;
    std::size_t size = 0;
    FILE* f = open_memstream(&buffer, &size);
    write(f);
    std::fclose(f);
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}

// The text as a text-mode file holds it: every LF written as CR LF.
inline std::string WithCrLf(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

// The lines as a text-mode file holds them: each ended by CR LF.
inline std::string CrLfLines(std::initializer_list<std::string> lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

} // namespace testsupport
