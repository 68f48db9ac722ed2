// Reads a small text file held in memory the way the C scanf and fgets calls of the
// panel-data and XYZ formats read it: lines of at most n characters, "%d", "%f",
// whitespace and literal characters. A value that cannot be read leaves the cursor
// where it was and reports false, so readers can stop instead of taking defaults.
#pragma once

#include <cstddef>
#include <string>
#include <utility>

namespace imports {

class StdioTextScanner {
public:
    // The whole file, bytes as stored; false when it cannot be opened.
    bool Load(const std::string& path);
    explicit StdioTextScanner(std::string text = {}) : m_text(std::move(text)) {}

    bool AtEnd() const { return m_pos >= m_text.size(); }
    std::size_t Left() const { return m_text.size() - m_pos; }

    // fgets with a buffer of maxChars + 1: up to maxChars characters, through the line
    // end if it comes first; false when nothing is left.
    bool Line(std::size_t maxChars, std::string* out = nullptr);
    // A whitespace directive: skips spaces, tabs, CR and LF.
    void SkipSpace();
    // "%d" (leading whitespace skipped); false, nothing consumed, without digits or
    // for a value outside the int range.
    bool Int(int& value);
    // "%f" in single precision under the "C" locale.
    bool Float(float& value);
    // One literal character.
    bool Literal(char c);

private:
    std::string m_text;
    std::size_t m_pos = 0;
};

} // namespace imports
