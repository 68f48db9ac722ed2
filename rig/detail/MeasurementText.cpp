// Form numbers and report lengths of the sail fitting measurements.
#include "rig/detail/MeasurementText.h"

#include "geometry/GeomUtil.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"
#include "settings/LibraryLine.h"

namespace measurementtext {

double LeadingNumber(const CString& value)
{
    double number = 0.0;
    LibraryLineScanner(value.GetString()).ReadDouble(number);
    return number;
}

// The text is read as a decimal number first and made whole only by the conversion, so fractions
// of a metre are not lost.
int XmlLength(const CString& value) { return GeomUtil::FromMeters(LeadingNumber(value)); }

// Format must take a double and then a string, in that order. Without settings the model-unit
// value is printed unconverted and with no unit text.
CString LengthLine(const char* format, double value)
{
    GlobalSettings* settings = GetGlobalSettings();
    CString line;
    line.Format(format, settings ? settings->ToUiUnits(value) : value,
                settings ? settings->GetUiUnitStr().GetString() : "");
    return line;
}

} // namespace measurementtext
