// Which bend state of a mast a geometry query reads: the mast as bent under the
// heaviest load, as pre-bent on the dock, or midway between the two.
#pragma once

// The mid bend is the mean of the maximum-bend and pre-bend offsets at each height.
enum ActiveMast : int { MAST_MAX_BEND = 0, MAST_PRE_BEND = 1, MAST_MID_BEND = 2 };
