// The demonstration's lines for a solved rig.
#include "RigReadings.h"

#include "platform/NumberText.h"

#include <cmath>

namespace referencedesigns {

namespace {

constexpr double kMillimetresPerMetre = 1000.0;

// The sag in millimetres to 0.1 mm, with the side it bows to in words.
std::string SagWithSide(double metres, const char* positive, const char* negative)
{
    const double mm = metres * kMillimetresPerMetre;
    // Below the last printed digit the stay is straight, whatever the sign.
    if (std::fabs(mm) < 0.05)
        return "0.0 mm (none)";
    return platform::FixedText(mm, 1) + " mm (" + (mm > 0.0 ? positive : negative) + ")";
}

} // namespace

std::string ForestaySagLine(double sideways, double sidewaysPercent, double foreAndAft, double foreAndAftPercent)
{
    return "forestay sag sideways " + SagWithSide(sideways, "to port", "to starboard") + " at " +
           platform::FixedText(sidewaysPercent, 0) + " % of its length, fore-and-aft " +
           SagWithSide(foreAndAft, "forward", "aft") + " at " + platform::FixedText(foreAndAftPercent, 0) +
           " %; signed as in the rig report: sideways + to port, fore-and-aft + forward";
}

} // namespace referencedesigns
