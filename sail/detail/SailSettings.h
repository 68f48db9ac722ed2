// The settings the sail's files read: the library's, or their defaults where no
// library is loaded (a sail made before the library starts, a tool without one).
#pragma once

#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

namespace sailsettings {

inline const GlobalSettings& Settings()
{
    if (const GlobalSettings* settings = GetGlobalSettings())
        return *settings;
    static const GlobalSettings defaults;
    return defaults;
}

} // namespace sailsettings
