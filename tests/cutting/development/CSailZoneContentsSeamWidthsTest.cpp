// Which seam record each panel of a zone is cut with, and the editor's per-panel list
// kept one entry per panel.
#include "cutting/development/CSailZoneContents.h"

#include "cutting/zones/CSailZone.h"

#include "ZoneBands.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The widths a record carries, in a form a failure prints whole.
std::string Widths(const CPanelSeamData& d)
{
    return std::to_string(d.crossSeamBottom) + " " + std::to_string(d.crossSeamTop) + " " +
           std::to_string(d.radialSeam) + " " + std::to_string(d.radialSeamEnd) + " " + std::to_string(d.verticalSeam);
}

// A record whose five widths differ from each other and from every zone width.
CPanelSeamData Custom(int base)
{
    CPanelSeamData d;
    d.crossSeamBottom = base + 1;
    d.crossSeamTop = base + 2;
    d.radialSeam = base + 3;
    d.radialSeamEnd = base + 4;
    d.verticalSeam = base + 5;
    return d;
}

void SetWidths(CSailZoneContents& c, int cross, int radial, int split)
{
    c.SetCrossSeamWidth(cross);
    c.SetRadialSeamWidth(radial);
    c.SetSplitSeamWidth(split);
}

TEST(CSailZoneContentsSeamWidthsTest, EachPanelTakesItsOwnRecordAsTheStyleSays)
{
    struct Case {
        PanelEnums::EnumZoneStyle_t style;
        int panel;
        const char* expected; // bottom top radial radialEnd vertical
    };
    // Zone widths 10, 20, 30; custom entries 100 and 200 (two panels).
    const Case cases[] = {
        {PanelEnums::ZONE_CROSS_CUT, 1, "201 202 203 204 205"},
        {PanelEnums::ZONE_CROSS_CUT, 2, "10 10 20 20 30"},
        {PanelEnums::ZONE_CROSS_CUT, -1, "10 10 20 20 30"},
        {PanelEnums::ZONE_FAN_CUT, 0, "101 102 103 104 105"},
        // Radial panels keep their own radial widths but take the zone's split width.
        {PanelEnums::ZONE_RADIAL_AFT, 1, "201 202 203 204 30"},
        {PanelEnums::ZONE_RADIAL_FWD, 0, "101 102 103 104 30"},
        // A panel the list does not reach is cut with the zone's widths.
        {PanelEnums::ZONE_RADIAL_FWD, 2, "10 10 20 20 30"},
        {PanelEnums::ZONE_RADIAL_AFT, -1, "10 10 20 20 30"},
        // Every vertical panel takes entry 0 with the zone's radial and split widths.
        {PanelEnums::ZONE_VERTICAL, 0, "101 102 20 104 30"},
        {PanelEnums::ZONE_VERTICAL, 5, "101 102 20 104 30"},
    };
    for (const Case& k : cases) {
        CSailZoneContents c;
        SetWidths(c, 10, 20, 30);
        c.SetStyle(k.style);
        c.SetUsePanelCustomData(true);
        c.GetStoredPanelSeamData() = {Custom(100), Custom(200)};
        EXPECT_EQ(Widths(c.GetPanelSeamData(k.panel)), k.expected) << "style " << k.style << " panel " << k.panel;
        c.SetUsePanelCustomData(false);
        EXPECT_EQ(Widths(c.GetPanelSeamData(k.panel)), "10 10 20 20 30") << "custom data not in use";
    }
}

// A radial zone beside a vertical parent laid out with one record takes that record,
// with its own radial and split widths, while it has none of its own in use.
TEST(CSailZoneContentsSeamWidthsTest, ARadialZoneTakesItsVerticalParentsOneRecord)
{
    zonebands::PatternedSail s(referencedesigns::SailKind::Main, {0.0, 0.6, 1.0});
    CSailZone& parent = s.Zone(1);
    s.Columns(parent, {Point2d(0.0, 0.0), Point2d(0.5, 0.5), Point2d(1.0, 1.0)});
    CSailZone& child = *parent.GetSubZone(0);
    CSailZoneContents& up = parent.GetZoneData();
    up.SetStyle(PanelEnums::ZONE_VERTICAL);
    up.SetUsePanelCustomData(true);
    up.GetStoredPanelSeamData() = {Custom(100)};
    CSailZoneContents& c = child.GetZoneData();
    c.SetParentZone(&child);
    SetWidths(c, 10, 20, 30);

    c.SetStyle(PanelEnums::ZONE_RADIAL_AFT);
    EXPECT_EQ(Widths(c.GetPanelSeamData(3)), "101 102 20 104 30");
    c.SetStyle(PanelEnums::ZONE_CROSS_CUT);
    EXPECT_EQ(Widths(c.GetPanelSeamData(0)), "10 10 20 20 30") << "only radial and vertical zones";
    c.SetStyle(PanelEnums::ZONE_VERTICAL);
    up.GetStoredPanelSeamData() = {Custom(100), Custom(200)};
    up.SetStyle(PanelEnums::ZONE_CROSS_CUT); // its proper list then holds one entry more than its one seam
    up.AddCrossCut(50.0, 50.0);
    EXPECT_EQ(Widths(c.GetPanelSeamData(0)), "10 10 20 20 30") << "a parent with more than one record";
    up.SetStyle(PanelEnums::ZONE_VERTICAL);
    EXPECT_EQ(Widths(c.GetPanelSeamData(0)), "101 102 20 104 30") << "the parent's list is sized first";
    CSailCut& top = parent.GetTopCut();
    top.SetLeft(0.0);
    top.SetRight(0.0);
    EXPECT_EQ(Widths(c.GetPanelSeamData(0)), "10 10 20 20 30") << "a parent whose top cut ends on no side edge";
}

TEST(CSailZoneContentsSeamWidthsTest, TheEditorsListHoldsOneEntryPerPanel)
{
    CSailZoneContents c;
    SetWidths(c, 10, 20, 30);
    c.SetStyle(PanelEnums::ZONE_CROSS_CUT);
    for (double at : {20.0, 40.0, 60.0})
        c.AddCrossCut(at, at);
    ASSERT_EQ(c.GetPanelSeamCustomData().size(), 4u);
    for (const CPanelSeamData& d : c.GetPanelSeamCustomData())
        EXPECT_EQ(Widths(d), "10 10 20 20 30");
    c.GetPanelSeamCustomData()[3] = Custom(300);
    SetWidths(c, 11, 21, 31);
    EXPECT_EQ(Widths(c.GetPanelSeamCustomData()[0]), "10 10 20 20 30") << "new zone widths leave entries alone";

    c.AddCrossCut(80.0, 80.0);
    ASSERT_EQ(c.GetPanelSeamCustomData().size(), 5u);
    EXPECT_EQ(Widths(c.GetPanelSeamCustomData()[4]), "301 302 303 304 305") << "growth repeats the last entry";
    c.DeleteCut(0);
    c.DeleteCut(0);
    ASSERT_EQ(c.GetPanelSeamCustomData().size(), 3u);
    EXPECT_EQ(Widths(c.GetPanelSeamCustomData()[2]), "10 10 20 20 30") << "the entries beyond are dropped";

    c.SetStyle(PanelEnums::ZONE_VERTICAL);
    ASSERT_EQ(c.GetPanelSeamCustomData().size(), 1u) << "a vertical zone's panels share one entry";
}

} // namespace
