// The reports double every '%' of a user's text so that a report can serve as a
// format; a sheet written or printed as it stands takes each pair back to one.
#pragma once

#include "platform/CString.h"

#include <string>

namespace reporttext {

// Each "%%" pair, read left to right, becomes one '%'; a lone '%' stays.
CString SinglePercents(const CString& text);

// The reports' files mark degrees with byte 248 after the number (the degree sign of
// the old DOS code page their readers expect); drawn as Windows-1252 that byte is 'o'
// with a stroke. Each 248 right after a digit becomes Windows-1252's degree sign; any
// other 248 is a user's letter and stays.
CString DrawnDegreeSigns(const CString& text);

// A report as a file for people on this system holds it: UTF-8, the degree bytes after
// a number (248) and the code page's signs (0xB0 degrees, 0xB2 squared) as the screen
// shows them. Each line is read as Windows-1252 unless it already is UTF-8 (a Linux
// file name in the report). The report's own text keeps its bytes.
std::string ReportFileText(const CString& text);

} // namespace reporttext
