/*
 * Takes the sampling step from the global settings, with a fixed default when there are none or
 * the step is not positive.
 */
#include "fibres/detail/UDTapeSpacing.h"

#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

namespace udtape {
double PointSpacing()
{
    constexpr double kDefaultPointSpacing = 10000.0;
    const GlobalSettings* settings = GetGlobalSettings();
    const double spacing = settings ? settings->GetFibPointSpacing() : kDefaultPointSpacing;
    return spacing > 0.0 ? spacing : kDefaultPointSpacing;
}
} // namespace udtape
