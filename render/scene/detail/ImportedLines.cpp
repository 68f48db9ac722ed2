/*
 * Hands a whole set of polylines to a line list as strips under one colour, so differently
 * coloured kinds need separate calls.
 */
#include "render/scene/detail/ImportedLines.h"

#include "geometry/colourRef.h"
#include "render/LineList3D.h"

namespace importedlines {

void InsertPolylines(LineList3D& lines, const Polylines& polylines, const colourRef& colour)
{
    lines.Color(colour);
    for (const CRireVavuruImport3DM::Polyline3DM* polyline : polylines)
        lines.InsertStrip(polyline->points.data(), static_cast<int>(polyline->points.size()));
}

} // namespace importedlines
