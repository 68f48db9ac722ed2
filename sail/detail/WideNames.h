// The wide form of the narrow names of user points and rulesets, for the text
// drawing that takes wide strings.
#pragma once

#include "geometry/NewArray.h"
#include "platform/CString.h"

#include <string>
#include <string_view>

namespace widenames {

// One wide character per byte, each byte widened as a signed byte to sixteen bits
// (0x80-0xFF become 0xFF80-0xFFFF), as the stored names have always been shown; no
// terminator. The caller frees the array with delete[].
inline wchar_t* Widen(const CString& name, int& count)
{
    std::wstring wide;
    wide.reserve(name.str().size());
    for (char c : name.str())
        wide.push_back(static_cast<wchar_t>(static_cast<char16_t>(static_cast<signed char>(c))));
    return newarray::Copy(wide, count);
}

// The inverse of Widen: each wide character's low byte.
inline CString Narrow(std::wstring_view wide)
{
    std::string narrow;
    narrow.reserve(wide.size());
    for (wchar_t c : wide)
        narrow.push_back(static_cast<char>(static_cast<unsigned char>(c & 0xFF)));
    return CString(narrow);
}

} // namespace widenames
