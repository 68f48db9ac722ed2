// How a report's text reads once it leaves the report.
#include "sail/ReportText.h"

namespace reporttext {

CString SinglePercents(const CString& text)
{
    CString out(text);
    out.Replace("%%", "%");
    return out;
}

} // namespace reporttext
