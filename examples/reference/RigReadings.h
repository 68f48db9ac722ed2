// A solved rig's figures as the demonstration prints them: each named for what it
// measures, with its sign said in words, so that a sailmaker reads them without the
// rig report's conventions at hand.
#pragma once

#include <string>

namespace referencedesigns {

// The forestay's largest sags, metres, signed as the rig report signs them (sideways
// positive to port, fore-and-aft positive forward, away from the mast), each with where
// it lies in percent of the stay's length, as one line:
// "forestay sag sideways -181.7 mm (to starboard) at 55 % of its length, fore-and-aft
// -3.5 mm (aft) at 11 %; signed as in the rig report: sideways + to port, fore-and-aft
// + forward". A sag that rounds to 0.0 mm is "(none)".
std::string ForestaySagLine(double sideways, double sidewaysPercent, double foreAndAft, double foreAndAftPercent);

} // namespace referencedesigns
