// The reports double every '%' of a user's text so that a report can serve as a
// format; a sheet written or printed as it stands takes each pair back to one.
#pragma once

#include "platform/CString.h"

namespace reporttext {

// Each "%%" pair, read left to right, becomes one '%'; a lone '%' stays.
CString SinglePercents(const CString& text);

} // namespace reporttext
