// How a leaf zone's panels follow one another on a cutting sheet or a machine's sheet:
// the gap between them and where the next panel starts after each one, by the zone's
// layout style. The cutting-file and the X7MP writers lay panels out by the same table.
#pragma once

#include "cutting/zones/PanelEnums.h"
#include "geometry/Point2d.h"
#include "geometry/Point3i.h"

namespace panelsheetlayout {

// What of the zone and its sail the steps depend on.
struct ZoneLayout {
    PanelEnums::EnumZoneStyle_t style = PanelEnums::ZONE_CROSS_CUT;
    // The layout runs towards negative x.
    bool flipped = false;
    // Spinnaker or asymmetric (sail types 2 and 3): twice the gap, and the radial
    // forward layout's own jump after its last segment.
    bool spinnakerZone = false;
    // A spinnaker (sail type 2) whose zone lies on the leech.
    bool spinnakerLeech = false;
    // The seams run in layout order.
    bool seamOrder = true;
    // The radial forward layout's segments.
    int segments = 0;
    // The sail's tack and clew, for the radial forward jump.
    Point3i tack{0, 0, 0};
    Point3i clew{0, 0, 0};
};

// Model units between the panels of neighbouring zones: 150 mm.
inline constexpr double kZoneGap = 15000.0;

// x moved on by d, towards negative x on a flipped sheet.
inline double MoveAcross(double x, double d, bool flipped) { return flipped ? x - d : x + d; }

// Model units: 50 mm, or 100 mm between spinnaker panels.
inline double Gap(const ZoneLayout& zone) { return zone.spinnakerZone ? 10000.0 : 5000.0; }

// Whether the style stacks its panels one above the other (cross-cut and fan-cut), so
// that the zone's height is the sum of the steps.
inline bool StacksPanels(const ZoneLayout& zone)
{
    return zone.style == PanelEnums::ZONE_CROSS_CUT || zone.style == PanelEnums::ZONE_FAN_CUT;
}

// Where the panel after panel i starts, panel i having been placed at origin and
// reached extent.
inline Point2d NextOrigin(const ZoneLayout& zone, int i, Point2d origin, Point2d extent)
{
    const double gap = Gap(zone);
    switch (zone.style) {
    case PanelEnums::ZONE_CROSS_CUT:
    case PanelEnums::ZONE_FAN_CUT:
        origin.y += extent.y + gap;
        break;
    case PanelEnums::ZONE_RADIAL_AFT:
        origin.x += zone.flipped ? -gap : gap;
        origin.y -= gap;
        break;
    case PanelEnums::ZONE_RADIAL_FWD:
        if (i == zone.segments - 1) {
            // After the last segment the layout jumps back up by the clew's height
            // above the tack and across by its distance from it.
            const double spread = zone.segments * gap;
            origin.y += zone.clew.z + spread - zone.tack.z;
            if (zone.spinnakerZone) {
                if (zone.flipped)
                    origin.x -= 1.5 * origin.x + spread;
                else
                    origin.x += 2.5 * extent.x + spread;
            } else {
                const double across = (zone.clew.x - zone.tack.x) + spread;
                origin.x += zone.flipped ? -across : across;
            }
        } else {
            const bool forward = (!zone.flipped && i < zone.segments) || (zone.flipped && i >= zone.segments);
            origin.x += forward ? gap : -gap;
            origin.y -= gap;
        }
        break;
    case PanelEnums::ZONE_VERTICAL: {
        const bool outward = (!zone.flipped && !(zone.spinnakerLeech && !zone.seamOrder)) ||
                             (zone.flipped && zone.spinnakerLeech);
        origin.x += extent.x + (outward ? gap : -gap);
        break;
    }
    default:
        break;
    }
    return origin;
}

} // namespace panelsheetlayout
