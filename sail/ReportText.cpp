// How a report's text reads once it leaves the report.
#include "sail/ReportText.h"

#include <cctype>
#include <string>

namespace reporttext {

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

} // namespace reporttext
