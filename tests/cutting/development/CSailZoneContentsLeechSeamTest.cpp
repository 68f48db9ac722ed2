// A panel's seam tapers placed on the whole seam of the zone's parent: identity across
// the sail, the zone's share of its parent's edge for a zone beside others, and the
// far end taken for a panel whose other seam leaves the top edge.
#include "cutting/development/CSailZoneContents.h"

#include "cutting/zones/CSailZone.h"

#include "ZoneBands.h"
#include "examples/reference/ReferenceDesigns.h"

#include <gtest/gtest.h>

namespace {

using referencedesigns::SailKind;

CPanelSeamData Tapered(bool top, bool bottom)
{
    CPanelSeamData record;
    if (top)
        record.topTaper.width = 2000;
    if (bottom)
        record.bottomTaper.width = 2000;
    return record;
}

} // namespace

TEST(CSailZoneContentsLeechSeamTest, AZoneAcrossTheSailKeepsThePanelsOwnFractions)
{
    zonebands::PatternedSail sail(SailKind::Main, {0.0, 0.5, 1.0});
    CSailZone& band = sail.Zone(0);
    CSailZoneContents& c = band.GetZoneData();
    c.SetPanelBorders(&band);
    ASSERT_TRUE(c.IsLuff() && c.IsLeech());
    CPanelSeamData record = Tapered(true, true);
    c.ApplyRadialSeamDataLeechSeam(record, {0.25, 0.0}, {0.25, 0.0}, {0.75, 0.0}, {0.75, 0.0});
    EXPECT_DOUBLE_EQ(record.topTaper.start, 0.25);
    EXPECT_DOUBLE_EQ(record.topTaper.end, 0.75);
    EXPECT_DOUBLE_EQ(record.bottomTaper.start, 0.25);
    EXPECT_DOUBLE_EQ(record.bottomTaper.end, 0.75);
}

TEST(CSailZoneContentsLeechSeamTest, AZoneBesideAnotherPlacesTheTaperOnItsShareOfTheParentsEdge)
{
    // The leech column's edges cover 0.4..1 of the top and 0.5..1 of the bottom.
    zonebands::PatternedSail sail(SailKind::Main);
    sail.Columns(sail.root, {{0.0, 0.0}, {0.4, 0.5}, {1.0, 1.0}});
    CSailZone& column = sail.Zone(1);
    CSailZoneContents& c = column.GetZoneData();
    c.SetPanelBorders(&column);
    ASSERT_TRUE(c.IsLeech());
    ASSERT_FALSE(c.IsLuff());

    struct Row {
        Point2d p1, p2, p3, p4;
        double topStart, topEnd, bottomStart, bottomEnd;
    };
    const Row rows[] = {
        {{0.5, 0}, {0.25, 0}, {0.75, 0}, {0.75, 0}, 0.7, 0.85, 0.625, 0.875},
        // The other seam leaves the top edge: the panel runs to its far end.
        {{0.5, 0}, {0.25, 0}, {0.0, 0}, {0.0, 0}, 0.7, 1.0, 0.625, 0.5},
        // A panel from the zone's own start.
        {{0.0, 0}, {0.0, 0}, {0.5, 0}, {0.5, 0}, 0.4, 0.7, 0.5, 0.75},
    };
    for (const Row& row : rows) {
        CPanelSeamData record = Tapered(true, true);
        c.ApplyRadialSeamDataLeechSeam(record, row.p1, row.p2, row.p3, row.p4);
        EXPECT_DOUBLE_EQ(record.topTaper.start, row.topStart);
        EXPECT_DOUBLE_EQ(record.topTaper.end, row.topEnd);
        EXPECT_DOUBLE_EQ(record.bottomTaper.start, row.bottomStart);
        EXPECT_DOUBLE_EQ(record.bottomTaper.end, row.bottomEnd);
    }

    // Only a taper that applies is placed.
    CPanelSeamData record = Tapered(false, true);
    c.ApplyRadialSeamDataLeechSeam(record, {0.5, 0}, {0.25, 0}, {0.75, 0}, {0.75, 0});
    EXPECT_EQ(record.topTaper.start, CPanelSeamTaper().start);
    EXPECT_EQ(record.topTaper.end, CPanelSeamTaper().end);
    EXPECT_DOUBLE_EQ(record.bottomTaper.start, 0.625);
}

TEST(CSailZoneContentsLeechSeamTest, ContentsWithoutAZoneLeaveTheRecordAsItWas)
{
    CSailZoneContents c;
    CPanelSeamData record = Tapered(true, true);
    c.ApplyRadialSeamDataLeechSeam(record, {0.5, 0}, {0.5, 0}, {0.75, 0}, {0.75, 0});
    EXPECT_EQ(record.topTaper.start, CPanelSeamTaper().start);
    EXPECT_EQ(record.bottomTaper.end, CPanelSeamTaper().end);
}
