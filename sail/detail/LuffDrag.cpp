// The luff drag's screen heights of the tack and the head.
#include "sail/detail/LuffDrag.h"

#include "render/UiUtils.h"
#include "sail/CBasicSail.h"

// Only the x and z of the two corners are mapped; their y plays no part in the result.
bool luffdrag::HeightFraction(CBasicSail* sail, int handleY, Point2i origin, double scale, bool mirror,
                              double angle, double& fraction)
{
    const Point3i head = sail->GetHead(false, MAST_MAX_BEND);
    const Point3i tack = sail->GetOrigin(MAST_MAX_BEND);
    const int yh = UiUtils::AppToScreen(Point2d(head.x, head.z), origin, scale, mirror, angle).y;
    const int yt = UiUtils::AppToScreen(Point2d(tack.x, tack.z), origin, scale, mirror, angle).y;
    if (yh == yt)
        return false;
    // Both differences have the same sign whichever way the rows run: with the tack at row 600,
    // the head at 100 and the handle at 350, -250 / -500 gives 0.5. The cast keeps the division
    // from being an integer one.
    fraction = static_cast<double>(handleY - yt) / (yh - yt);
    return true;
}
