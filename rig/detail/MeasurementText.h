// The text forms of the sail fitting measurements: numbers read from the measurement
// form (metres, indices) and length lines of the reports in the display unit.
#pragma once

#include "platform/CString.h"

namespace measurementtext {

// The value's leading decimal number, read in the "C" locale without a fixed buffer;
// 0 when it has none.
double LeadingNumber(const CString& value);
// A length in metres from the form as whole model units (rounded half up, held to
// the int range).
int XmlLength(const CString& value);
// format's "%.2f%s" given the model-unit length in the settings' display unit and the
// unit's text.
CString LengthLine(const char* format, double value);

// The length tables of the measurement records: each entry holds a form key, a report
// line and a member pointer (`key`, `line`, `member`).

// Sets the field the key names from the form's metres; false when no field has it.
template <class Fields, class Record>
bool SetLength(const Fields& fields, Record& record, const CString& key, const CString& value)
{
    for (const auto& f : fields) {
        if (key == f.key) {
            record.*f.member = XmlLength(value);
            return true;
        }
    }
    return false;
}

template <class Fields, class Record>
void CopyLengths(const Fields& fields, Record& to, const Record& from)
{
    for (const auto& f : fields)
        to.*f.member = from.*f.member;
}

} // namespace measurementtext
