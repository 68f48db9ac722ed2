// A rig-less gaff topsail on a 6 m luff with a 2.5 m head yard and a 4 m foot, for the
// layouts that follow the yard. The leech, from the tack to the yard's aft end, sets the
// yard: 6.5 m holds it level, 5.5 m drops its aft end.
#pragma once

#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "sail/CBasicSail.h"

namespace yardtopsail {

struct YardTopsail {
    CBasicSail sail;
    CSailCuttingPattern pattern;
    CSailZone& root = pattern.GetRootZone();
    explicit YardTopsail(int leech)
    {
        sail.SetSailType(CBasicSail::GaffTopsail);
        sail.SetLuffLength(600000, false);
        sail.SetFootLength(400000, false, false);
        sail.SetLeechLength(leech, false);
        sail.SetHeadBoardWidth(250000, false);
        sail.SetHeadBoardAngle(0.0);
        sail.SetDiagIncHeadBoard(true);
        sail.SetClewPosByLeech(true);
        sail.rebuild_surface();
        sail.SetCuttingPattern(&pattern);
        pattern.SetSail(&sail);
    }
};

} // namespace yardtopsail
