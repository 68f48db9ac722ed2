// The names of the patch locations.
#include "patches/PatchLocation.h"

#include <iterator>

// Uses the type's value as an index, so the names must stay in the enum's order, with "P" ninth
// for 8.
CString PatchLocation::ToString(Type type)
{
    static const char* const kNames[] = {"Head", "Tack", "Clew", "Reef Luff", "Reef Leech", "Cunningham", "Throat",
                                         "Peak", "P"};
    const int i = static_cast<int>(type);
    return i >= 0 && i < static_cast<int>(std::size(kNames)) ? CString(kNames[i]) : CString("");
}
