// The reference main as the loft cuts it: cross-cut panels of 1.37 m cloth spaced
// evenly up the luff with the loft's seams and edge allowances, and each band between two
// cuts developed flat as a panel of its own, as the demonstration lists and draws them.
#pragma once

#include "cutting/panels/CrossPanel2d.h"
#include "cutting/zones/CSailCuttingPattern.h"
#include "sail/CBasicSail.h"

#include <memory>
#include <vector>

namespace referencedesigns {

// The cloth and the allowances (model units): 1.37 m cloth, 20 mm wherever two cloths
// are sewn together (across the sail, along radial seams and at zone splits), 20 mm
// excess on the luff, the leech and the foot, and a 50 mm leech tabling.
inline constexpr double kMainClothWidth = 137000.0;
inline constexpr int kMainSeam = 2000;
inline constexpr int kMainEdgeExcess = 2000;
inline constexpr int kMainLeechTabling = 5000;
// The panels the luff is shared among. Its 13.5 m are ten cloth runs of 1.35 m (the cloth
// less the seam it shares) but for the foot's excess: laid a cloth's width at a time from
// the foot, ten panels leave a sliver 4 cm wide under the head, which a sailmaker does not
// cut. Eleven panels spaced evenly each fit their cloth with room to spare.
inline constexpr int kMainPanels = 11;

// Gives the pattern to the sail (which only points at it) with the loft's allowances,
// then lays the cross cuts, kMainPanels evenly up the luff; false when no cut could be
// laid.
bool LayMainCrossCuts(CBasicSail& sail, CSailCuttingPattern& pattern);

// The bands of a laid pattern from the foot to the head, each developed flat with its
// seams and edge allowances; null where a band could not be developed.
std::vector<std::unique_ptr<CrossPanel2d>> DevelopMainBands(CSailCuttingPattern& pattern);

} // namespace referencedesigns
