// The model units in one unit of the user's display length (m 100000, mm 100, cm 1000,
// Ft 30480, In 2540), which the 2D plots and tables divide model lengths by.
#pragma once

#include "settings/GlobalSettings.h"
#include "settings/Units.h"

namespace sailviews {

inline double UiFactor()
{
    const GlobalSettings* s = GetGlobalSettings();
    const int unit = s != nullptr ? static_cast<int>(s->GetUiUnits()) : 0;
    return unit >= 0 && unit < UnitTables::LENGTH_UNIT_COUNT ? UnitTables::kModelUnitsPerUnit[unit]
                                                            : UnitTables::kModelUnitsPerUnit[0];
}

} // namespace sailviews
