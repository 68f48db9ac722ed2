// A rig-less gaff topsail split at its mitre: the head zone above the mitre closes at the
// peak, where the mitre meets the yard, and has no leech side.
#pragma once

#include "cutting/CSailCuttingPattern.h"
#include "cutting/CSailZone.h"
#include "sail/CBasicSail.h"

struct MitredTopsail {
    CBasicSail sail;
    CSailCuttingPattern pattern;
    CSailZone& root = pattern.GetRootZone();
    MitredTopsail()
    {
        sail.SetSailType(CBasicSail::GaffTopsail);
        sail.SetLuffLength(600000, false);
        sail.SetFootLength(400000, false, false);
        sail.SetLeechLength(650000, false);
        sail.SetHeadBoardWidth(250000, false);
        sail.SetHeadBoardAngle(0.0);
        sail.SetDiagIncHeadBoard(true);
        sail.SetClewPosByLeech(true);
        sail.rebuild_surface();
        sail.SetCuttingPattern(&pattern);
        pattern.SetSail(&sail);
        root.SplitHorizontalCount(2, 0.0, PanelEnums::CUT_MITRE, 0.0);
    }
    CSailZone& Head() { return *root.GetSubZone(1); }
};
