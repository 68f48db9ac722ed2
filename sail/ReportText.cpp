// How a report's text reads once it leaves the report.
#include "sail/ReportText.h"

#include "platform/TextEncoding.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

namespace reporttext {

// Turns a report's text into the form it is shown or filed in, by replacing doubled percent signs
// and degree bytes and converting lines for display. ReportFileText applies DrawnDegreeSigns
// itself but not SinglePercents.
CString SinglePercents(const CString& text)
{
    CString out(text);
    out.Replace("%%", "%");
    return out;
}

CString DrawnDegreeSigns(const CString& text)
{
    constexpr char kFileDegree = static_cast<char>(248);
    constexpr char kDrawnDegree = static_cast<char>(176);
    std::string out = text.str();
    for (size_t i = 1; i < out.size(); ++i)
        if (out[i] == kFileDegree && std::isdigit(static_cast<unsigned char>(out[i - 1])))
            out[i] = kDrawnDegree;
    return CString(out);
}

std::string ReportFileText(const CString& text)
{
    const std::string drawn = DrawnDegreeSigns(text).str();
    const std::string_view all(drawn);
    std::string out;
    out.reserve(all.size() + all.size() / 8);
    for (size_t start = 0; start < all.size();) {
        // Without a further newline, find gives npos and the minimum picks the last byte, so end
        // becomes all.size(). "ab\ncd" is converted as "ab\n" and then "cd".
        const size_t end = std::min(all.find('\n', start), all.size() - 1) + 1;
        out += platform::DisplayText(all.substr(start, end - start));
        start = end;
    }
    return out;
}

} // namespace reporttext
