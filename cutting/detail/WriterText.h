// A writer takes its layer, pattern and text names as writable C strings: one held at
// its whole length, so that a long name is written whole, never cut into a buffer.
#pragma once

#include <string>
#include <utility>

namespace writertext {

struct CText {
    std::string text;
    explicit CText(std::string s) : text(std::move(s)) {}
    char* get() { return text.data(); }
};

} // namespace writertext
