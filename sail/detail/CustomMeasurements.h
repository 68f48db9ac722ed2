// How the sail's custom measurement entries find their measurements: by exact name in
// the user measurement library's list for the sail's type.
#pragma once

#include "platform/CString.h"
#include "sail/CBasicSail.h"
#include "sail/measure/CSailMeasure.h"
#include "sail/measure/CUserMeasurement.h"
#include "sail/measure/CUserMeasurementLib.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <vector>

namespace custommeasurements {

// The settings' library; null before the settings exist.
inline CUserMeasurementLib* Library()
{
    GlobalSettings* settings = GetGlobalSettings();
    return settings != nullptr ? &settings->GetUserMeasurementLib() : nullptr;
}

// The first measurement of that exact name for the sail's type, or null.
inline CUserMeasurement* Find(CBasicSail& sail, const CString& name)
{
    CUserMeasurementLib* lib = Library();
    return lib != nullptr ? lib->GetMeasure(name, sail.GetSailType()) : nullptr;
}

// Calls visit with the measurement of each entry that the library has, in list order.
template <class Visit>
void ForEach(CBasicSail& sail, const std::vector<CSailMeasure::CustomMeasData>& entries, Visit visit)
{
    for (const CSailMeasure::CustomMeasData& entry : entries)
        if (CUserMeasurement* m = Find(sail, entry.name))
            visit(*m);
}

} // namespace custommeasurements
