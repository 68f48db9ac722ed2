// Where a zone's next panel starts on the sheet, style by style: the stacked and the
// stepped layouts, flipped sheets, the radial forward jump after its last segment, and
// the spinnaker leech's vertical panels.
#include "cutting/detail/PanelSheetLayout.h"

#include <gtest/gtest.h>

namespace {

using panelsheetlayout::ZoneLayout;

// Builds one zone for the table below. Only the style and the flags vary, so two rows of the same
// style differ by a flag or by the panel index alone.
ZoneLayout Layout(PanelEnums::EnumZoneStyle_t style, bool flipped, bool spinnaker = false, bool spinnakerLeech = false,
                  bool seamOrder = true)
{
    ZoneLayout z;
    z.style = style;
    z.flipped = flipped;
    z.spinnakerZone = spinnaker;
    z.spinnakerLeech = spinnakerLeech;
    // One row passes false here: it turns the spinnaker leech's step from 10000 right to 10000
    // left of the panel's far side, 1300 + 10000 = 11300 against 1300 - 10000 = -8700.
    z.seamOrder = seamOrder;
    // Panel indices count from 0, so with three segments panel 2 is the last one and makes the
    // jump, 0 comes before it and 3 lies past it.
    z.segments = 3;
    // The tack is off zero so that a jump measured from the clew alone would show: the differences
    // are 49900 across and 9800 up, not 50000 and 10000.
    z.tack = Point3i(100, 0, 200);
    z.clew = Point3i(50000, 0, 10000);
    return z;
}

TEST(PanelSheetLayoutTest, NextPanelStartsWhereTheZonesStyleSteps)
{
    using P = PanelEnums;
    const Point2d origin(1000, 2000);
    // Width and height differ, so a mix-up of the two fails. Stacking adds the height, 2000 + 400
    // + 5000 = 7400, and vertical panels add the width, 1000 + 300 + 5000 = 6300; the radial steps
    // of 5000 use neither.
    const Point2d extent(300, 400);
    struct Case {
        const char* what;
        ZoneLayout zone;
        int panel;
        double x, y;
    };
    // The plain forward jump is 1000 + 49900 + 3 * 5000 = 65900 across and 2000 + 9800 + 3 * 5000
    // = 26800 up. The spinnaker rows rise by 3 * 10000 instead, and their flipped jump is no
    // mirror image: 30750 right against 31500 left.
    const Case cases[] = {
        {"cross-cut stacks above the panel", Layout(P::ZONE_CROSS_CUT, false), 0, 1000, 7400},
        {"a spinnaker's fan-cut panels lie twice as far apart", Layout(P::ZONE_FAN_CUT, true, true), 0, 1000, 12400},
        {"radial aft steps down and on", Layout(P::ZONE_RADIAL_AFT, false), 1, 6000, -3000},
        {"radial aft flipped steps down and back", Layout(P::ZONE_RADIAL_AFT, true), 1, -4000, -3000},
        {"radial forward before its last segment", Layout(P::ZONE_RADIAL_FWD, false), 0, 6000, -3000},
        {"radial forward flipped before the last segment", Layout(P::ZONE_RADIAL_FWD, true), 0, -4000, -3000},
        {"radial forward past its segments steps back", Layout(P::ZONE_RADIAL_FWD, false), 3, -4000, -3000},
        {"radial forward flipped past its segments", Layout(P::ZONE_RADIAL_FWD, true), 3, 6000, -3000},
        // Up by the clew's height above the tack and the segments' gaps, across by the
        // clew's distance from the tack and the same gaps.
        {"radial forward jumps after its last segment", Layout(P::ZONE_RADIAL_FWD, false), 2, 65900, 26800},
        {"radial forward flipped jumps back", Layout(P::ZONE_RADIAL_FWD, true), 2, -63900, 26800},
        {"a spinnaker's radial forward jump", Layout(P::ZONE_RADIAL_FWD, false, true), 2, 31750, 41800},
        {"a spinnaker's radial forward jump flipped", Layout(P::ZONE_RADIAL_FWD, true, true), 2, -30500, 41800},
        {"vertical steps right past the panel", Layout(P::ZONE_VERTICAL, false), 0, 6300, 2000},
        {"vertical flipped overlaps by the gap", Layout(P::ZONE_VERTICAL, true), 0, -3700, 2000},
        {"a spinnaker leech's vertical panels flipped", Layout(P::ZONE_VERTICAL, true, true, true), 0, 11300, 2000},
        {"a spinnaker leech's seams running back", Layout(P::ZONE_VERTICAL, false, true, true, false), 0, -8700,
         2000},
        {"a spinnaker leech's seams in order", Layout(P::ZONE_VERTICAL, false, true, true, true), 0, 11300, 2000},
        {"an unknown style stays", Layout(static_cast<P::EnumZoneStyle_t>(7), false), 0, 1000, 2000},
    };
    for (const Case& c : cases) {
        const Point2d next = panelsheetlayout::NextOrigin(c.zone, c.panel, origin, extent);
        // Exact comparison works because every expected value is a whole number.
        EXPECT_EQ(next.x, c.x) << c.what;
        EXPECT_EQ(next.y, c.y) << c.what;
    }
}

} // namespace
