// Where on a sail a reinforcement patch sits, and the location's name as the patch
// lists show it.
#pragma once

#include "platform/CString.h"

namespace PatchLocation {

// 8 is a plain point ("P"); 9 is a gaff topsail's head, which has no name.
enum Type : int { Head = 0, Tack = 1, Clew = 2, ReefLuff = 3, ReefLeech = 4, Cunningham = 5, Throat = 6, Peak = 7 };

// "Head" ... "Peak", "P" for 8; an empty string for any other value.
CString ToString(Type type);

} // namespace PatchLocation
