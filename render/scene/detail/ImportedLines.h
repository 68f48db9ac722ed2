// The named polylines of an imported 3DM design as the design scene draws them: each
// polyline one strip of a vertex-coloured line list, one colour per kind.
#pragma once

#include "exchange/CRireVavuruImport3DM.h"

#include <vector>

class LineList3D;
class colourRef;

namespace importedlines {

using Polylines = std::vector<const CRireVavuruImport3DM::Polyline3DM*>;

// Sets the list's current colour and adds each polyline as a strip, in list order;
// polylines of fewer than two points add nothing.
void InsertPolylines(LineList3D& lines, const Polylines& polylines, const colourRef& colour);

} // namespace importedlines
