// The opaque drawing colour of a sail material slot; a slot outside the table draws
// black rather than whatever colour happened to be left over.
#pragma once

#include "platform/GdiPlus.h"
#include "sail/CBasicSail.h"

namespace detailpatches {

inline Gdiplus::Color MaterialDrawColour(const CBasicSail& sail, int slot)
{
    unsigned char rgba[4] = {0, 0, 0, 255};
    sail.GetMaterialColour(slot, rgba);
    return Gdiplus::Color(255, rgba[0], rgba[1], rgba[2]);
}

} // namespace detailpatches
