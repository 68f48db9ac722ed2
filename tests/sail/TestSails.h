// The sails the sail tests share: one kind of sail with the given luff and foot, its
// leech as long as its luff, no headboard, and gaff lengths for the gaff-rigged kinds.
#pragma once

#include "sail/CBasicSail.h"

namespace testsails {

inline void MakeSail(CBasicSail& sail, CBasicSail::SailType_t type, int luff, int foot)
{
    sail.SetSailType(type);
    sail.SetLuffLength(luff, false);
    sail.SetFootLength(foot, false, false);
    sail.SetLeechLength(luff, false);
    sail.SetGaffLength(300000, false);
    sail.SetGaffDiagonal(1100000, false);
    sail.SetHeadBoardWidth(0, false);
}

} // namespace testsails
