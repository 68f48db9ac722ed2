// The record of how a zone was divided: its setters, its replay of a split, its
// assignment that keeps the target's hybrid layout, and its stored form at both schemas.
#include "cutting/zones/CZoneCutRecord.h"

#include "cutting/zones/CSailZone.h"

#include "support/ArchiveBytes.h"
#include "support/ClassRecord.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A record of the schema in stream order: the split of schema 1, then the hybrid
// layout of schema 2.
std::vector<BYTE> ZoneCutRecord(UINT schema)
{
    return testsupport::StoreWith([schema](CArchive& ar) {
        testsupport::WriteClassRecord(ar, "CZoneCutRecord", schema);
        ar << true << false << 4 << 0.3 << 0.25 << 3;
        if (schema >= 2)
            ar << 45.0 << 6 << 90000.0 << true << true;
    });
}

} // namespace

TEST(CZoneCutRecordTest, DefaultRecordMatchesItsGoldenBytes)
{
    CZoneCutRecord record;
    EXPECT_EQ(testsupport::Store(record), testsupport::Golden("cutting/CZoneCutRecord_default.bin"));
}

// Schema 1 holds only the split: the hybrid fields keep what the record had, the
// defaults on a new record.
TEST(CZoneCutRecordTest, EachSchemaReadsItsItemsAndLeavesTheHybridLayoutOfOlderOnes)
{
    for (UINT schema : {1u, 2u}) {
        CZoneCutRecord r;
        testsupport::Load(r, ZoneCutRecord(schema));
        EXPECT_TRUE(r.isSplit);
        EXPECT_FALSE(r.isHorizontal);
        EXPECT_EQ(r.splitCount, 4);
        EXPECT_EQ(r.firstSplit, 0.3);
        EXPECT_EQ(r.cutAngle, 0.25);
        EXPECT_EQ(r.cutStyle, PanelEnums::CUT_ANGLE_TO_LEECH);
        const bool hybrid = schema >= 2;
        EXPECT_EQ(r.hybridLuffPos, hybrid ? 45.0 : 60.0) << schema;
        EXPECT_EQ(r.hybridCount, hybrid ? 6 : 3) << schema;
        EXPECT_EQ(r.hybridWidth, hybrid ? 90000.0 : 137000.0) << schema;
        EXPECT_EQ(r.hybridOption, hybrid) << schema;
        EXPECT_EQ(r.isHybrid, hybrid) << schema;
    }
    CZoneCutRecord r;
    testsupport::Load(r, ZoneCutRecord(2));
    EXPECT_EQ(testsupport::Store(r), ZoneCutRecord(2));
}

// The seam location is not stored: a loaded record keeps its own (1 on a new zone).
TEST(CZoneCutRecordTest, SeamLocationIsNotStored)
{
    CZoneCutRecord saved;
    saved.SetHybridData(50.0, 4, 120000.0, PanelEnums::CUT_MITRE, false, PanelEnums::SEAM_LOCATION_2);
    const std::vector<BYTE> bytes = testsupport::Store(saved);
    CZoneCutRecord fresh;
    testsupport::Load(fresh, bytes);
    EXPECT_EQ(fresh.seamLocation, PanelEnums::SEAM_LOCATION_1);
    EXPECT_TRUE(fresh.isHybrid);
    EXPECT_EQ(fresh.cutStyle, PanelEnums::CUT_MITRE);
    CZoneCutRecord other;
    other.seamLocation = PanelEnums::SEAM_LOCATION_0;
    testsupport::Load(other, bytes);
    EXPECT_EQ(other.seamLocation, PanelEnums::SEAM_LOCATION_0);
}

// A record cut short raises the archive's exception and keeps what it held.
TEST(CZoneCutRecordTest, ShortRecordRaisesTheArchiveExceptionAndChangesNothing)
{
    const std::vector<BYTE> whole = ZoneCutRecord(2);
    for (size_t cut : {whole.size() - 1, whole.size() - 20, size_t{25}}) {
        CZoneCutRecord r;
        EXPECT_THROW(testsupport::Load(r, std::vector<BYTE>(whole.begin(), whole.begin() + cut)), CArchiveException)
            << cut;
        EXPECT_FALSE(r.isSplit) << cut;
        EXPECT_EQ(r.splitCount, 0) << cut;
        EXPECT_EQ(testsupport::Store(r), testsupport::Golden("cutting/CZoneCutRecord_default.bin")) << cut;
    }
}

// Assignment takes the split and the seam location; the target's hybrid layout stays.
TEST(CZoneCutRecordTest, AssignmentKeepsTheTargetsHybridLayout)
{
    CZoneCutRecord source;
    source.SetData(false, 5, 0.1, PanelEnums::CUT_PARALLEL_TO_WATER, 0.5);
    source.SetHybridData(30.0, 7, 80000.0, PanelEnums::CUT_MITRE, true, PanelEnums::SEAM_LOCATION_0);
    CZoneCutRecord target;
    target.SetHybridData(70.0, 2, 150000.0, PanelEnums::CUT_90_TO_LEECH, false, PanelEnums::SEAM_LOCATION_2);
    target = source;
    EXPECT_TRUE(target.isSplit);
    EXPECT_FALSE(target.isHorizontal);
    EXPECT_EQ(target.splitCount, 5);
    EXPECT_EQ(target.firstSplit, 0.1);
    EXPECT_EQ(target.cutAngle, 0.5);
    EXPECT_EQ(target.cutStyle, PanelEnums::CUT_MITRE);
    EXPECT_EQ(target.seamLocation, PanelEnums::SEAM_LOCATION_0);
    EXPECT_EQ(target.hybridLuffPos, 70.0);
    EXPECT_EQ(target.hybridCount, 2);
    EXPECT_EQ(target.hybridWidth, 150000.0);
    EXPECT_FALSE(target.hybridOption);
    EXPECT_TRUE(target.isHybrid);
}

// The hybrid form shares the cut style with the split and leaves the split flag.
TEST(CZoneCutRecordTest, HybridDataSharesTheCutStyleAndLeavesTheSplitFlag)
{
    CZoneCutRecord r;
    r.SetHybridData(55.0, 4, 100000.0, PanelEnums::CUT_PARALLEL_TO_HEAD, true, PanelEnums::SEAM_LOCATION_2);
    EXPECT_FALSE(r.isSplit);
    EXPECT_TRUE(r.isHybrid);
    r.SetData(true, 3, 0.0, PanelEnums::CUT_PARALLEL_TO_FOOT, 0.0);
    EXPECT_TRUE(r.isSplit);
    EXPECT_TRUE(r.isHybrid);
    EXPECT_EQ(r.cutStyle, PanelEnums::CUT_PARALLEL_TO_FOOT);
    EXPECT_EQ(r.hybridLuffPos, 55.0);
    EXPECT_EQ(r.seamLocation, PanelEnums::SEAM_LOCATION_2);
}

// A replay splits the zone with the recorded count, first split and style, across the
// sail or up it; a record holding a split and a hybrid layout makes the split.
TEST(CZoneCutRecordTest, ReplayMakesTheRecordedSplit)
{
    struct Case {
        const char* what;
        bool split, horizontal, hybrid;
        int count;
        double first;
        PanelEnums::EnumCutStyle_t style;
        std::vector<double> cuts; // the sub-zones' top cuts (luff end across, top end up)
    };
    const Case cases[] = {
        {"even vertical", true, false, false, 4, 0.0, PanelEnums::CUT_PARALLEL_TO_FOOT, {0.25, 0.5, 0.75, 1.0}},
        {"mitre across", true, true, false, 2, 0.3, PanelEnums::CUT_MITRE, {0.3, 1.0}},
        {"split and hybrid", true, false, true, 2, 0.0, PanelEnums::CUT_PARALLEL_TO_FOOT, {0.5, 1.0}},
        {"nothing recorded", false, true, false, 3, 0.0, PanelEnums::CUT_PARALLEL_TO_FOOT, {}},
    };
    for (const Case& c : cases) {
        CZoneCutRecord r;
        r.SetData(c.horizontal, c.count, c.first, c.style, 0.0);
        r.isSplit = c.split;
        r.isHybrid = c.hybrid;
        CSailZone zone;
        r.Execute(&zone);
        ASSERT_EQ(zone.GetZoneCount(), static_cast<int>(c.cuts.size())) << c.what;
        for (int i = 0; i < zone.GetZoneCount(); ++i) {
            CSailZone& z = *zone.GetSubZone(i);
            EXPECT_EQ(z.GetIsHorizontalZone(), c.horizontal) << c.what;
            EXPECT_EQ(z.IsMitre(), c.style == PanelEnums::CUT_MITRE) << c.what;
            const double cut = c.horizontal ? z.GetTopCut().GetLeft() : z.GetTopCut().GetTop();
            EXPECT_NEAR(cut, c.cuts[static_cast<size_t>(i)], 1e-12) << c.what << " " << i;
        }
    }
    CZoneCutRecord r;
    r.SetData(false, 2, 0.0, PanelEnums::CUT_PARALLEL_TO_FOOT, 0.0);
    r.Execute(nullptr);
}
