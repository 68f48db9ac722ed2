// A leaf zone's layout: its defaults, its record at every schema, its copy into another
// zone, the material and alignment of each panel with a spinnaker's mirrored halves,
// and the seam list's operations.
#include "cutting/development/CSailZoneContents.h"

#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "sail/CBasicSail.h"

#include "ZoneBands.h"
#include "examples/reference/ReferenceDesigns.h"
#include "support/ArchiveBytes.h"
#include "support/ClassRecord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using referencedesigns::SailKind;

struct SeamEnds {
    double top, bottom, left, right;
};

// The base end coordinates of every seam.
std::vector<SeamEnds> SeamEndsOf(CSailZoneContents& c)
{
    std::vector<SeamEnds> out;
    for (int i = 0; i < c.GetNumCuts(); ++i) {
        const CSailCut& s = *c.GetCut(i);
        out.push_back({s.GetTop(), s.GetBottom(), s.GetLeft(), s.GetRight()});
    }
    return out;
}

bool operator==(const SeamEnds& a, const SeamEnds& b)
{
    return a.top == b.top && a.bottom == b.bottom && a.left == b.left && a.right == b.right;
}

void PrintTo(const SeamEnds& s, std::ostream* os)
{
    *os << "(top " << s.top << ", bottom " << s.bottom << ", left " << s.left << ", right " << s.right << ")";
}

void AddSeam(CSailZoneContents& c, SeamEnds e)
{
    CSailRadialCut seam;
    seam.SetTopLeft(Point2d(e.top, e.left));
    seam.SetBottomRight(Point2d(e.bottom, e.right));
    c.AddCut(&seam);
}

// A reference sail with its pattern; the root split in a band at 0.3 to 0.7 whose two
// halves (luff side, leech side) are the leaves.
struct SplitSail : zonebands::PatternedSail {
    explicit SplitSail(SailKind kind) : PatternedSail(kind, {0.3, 0.7})
    {
        Columns(Band(), {{0.0, 0.0}, {0.5, 0.5}, {1.0, 1.0}});
    }
    CSailZone& Band() { return *root.GetSubZone(0); }
    CSailZone& Half(int i) { return *Band().GetSubZone(i); }
};

} // namespace

TEST(CSailZoneContentsTest, NewContentsAreAnEmptyVerticalLayoutWithOnePanel)
{
    CSailZoneContents c;
    EXPECT_EQ(c.GetStyle(), PanelEnums::ZONE_VERTICAL);
    EXPECT_EQ(c.GetSeamLocation(), PanelEnums::SEAM_LOCATION_1);
    EXPECT_EQ(c.GetNumCuts(), 0);
    EXPECT_EQ(c.GetMaterials(), std::vector<int>{0});
    EXPECT_EQ(c.GetAlignments(), std::vector<int>{0});
    EXPECT_EQ(c.GetNumMaterials(), 4);
    EXPECT_EQ(c.GetNumSubPanels(), 1);
    EXPECT_EQ(c.GetCrossSeamWidth(), -1);
    EXPECT_EQ(c.GetRadialSeamWidth(), -1);
    EXPECT_EQ(c.GetSplitSeamWidth(), -1);
    EXPECT_TRUE(c.GetTrueRadial());
    double value = -7.0, first = 0.0, second = 0.0, third = 0.0;
    bool flag = false;
    c.GetVertCalcData(PanelEnums::SEAM_CALC_ANGLE, value, first, second, third, flag);
    EXPECT_EQ(value, -7.0) << "the angle mode has no vertical value";
    EXPECT_EQ(first, 1.0);
    EXPECT_EQ(second, 100.0);
    EXPECT_EQ(third, 1.0);
    EXPECT_TRUE(flag);
}

TEST(CSailZoneContentsTest, DefaultRecordMatchesItsGoldenBytes)
{
    CSailZoneContents c;
    EXPECT_EQ(testsupport::Store(c), testsupport::Golden("cutting/CSailZoneContents_default.bin"));
}

namespace {

// A record of the schema, built field by field in stream order: the vertical
// parameters stored first, third, ..., second; two panels, the first with a negative
// material and the second with alignment 5, the seam between them and its allowance
// record.
std::vector<BYTE> ContentsRecord(UINT schema, int panels = 2, int seams = 1, int seamData = 1)
{
    return testsupport::StoreWith([=](CArchive& ar) {
        testsupport::WriteClassRecord(ar, "CSailZoneContents", schema);
        ar << 12.5 << 3.5;                  // top and bottom seam
        ar << 0 << 2 << 1;                  // cross-cut, seam location 2, one segment
        ar << true << false;                // enforce straight, not true radial
        ar << 6.0 << 1500.0;                // vertical values of modes 0 and 1
        ar << 2.0 << 3.0;                   // first and third vertical parameter
        ar << 7.0 << 8.0 << 9.0 << 1.5;     // radial values, exponent
        ar << 0.25 << 1;                    // zone angle, calc type
        ar << 20.0;                         // second vertical parameter
        ar << panels;
        if (panels == 2)
            ar << -3 << 1 << 2 << 5;
        ar << seams;
        if (seams == 1) {
            // A seam of the first schema: its panel and its (top, left), (bottom, right).
            testsupport::WriteClassRecord(ar, "CSailRadialCut", 1);
            ar << 7 << 40.0 << 0.0 << 30.0 << 0.0;
        }
        if (schema >= 2)
            ar << 1000 << 1100 << 1200;
        if (schema >= 4)
            ar << true;
        if (schema >= 5)
            ar << true;
        if (schema >= 6)
            ar << 900;
        if (schema >= 7) {
            ar << true << seamData;
            if (seamData == 1) {
                testsupport::WriteClassRecord(ar, "CPanelSeamData", 1);
                for (int w = 1; w <= 10; ++w)
                    ar << w * 10;
            }
        }
    });
}

} // namespace

// Each schema reads what it has; the rest keeps the constructor's values.
TEST(CSailZoneContentsTest, OlderRecordsReadWhatTheirSchemaHolds)
{
    for (UINT schema = 1; schema <= 7; ++schema) {
        SCOPED_TRACE(schema);
        CSailZoneContents c;
        testsupport::Load(c, ContentsRecord(schema));
        EXPECT_EQ(c.GetTopSeam(), 12.5);
        EXPECT_EQ(c.GetBottomSeam(), 3.5);
        EXPECT_EQ(c.GetStyle(), PanelEnums::ZONE_CROSS_CUT);
        EXPECT_EQ(c.GetSeamLocation(), PanelEnums::SEAM_LOCATION_2);
        EXPECT_EQ(c.GetNumSegments(), 1);
        EXPECT_TRUE(c.GetEnforceStraight());
        EXPECT_FALSE(c.GetTrueRadial());
        double value = 0.0, first = 0.0, second = 0.0, third = 0.0;
        bool flag = false;
        c.GetVertCalcData(PanelEnums::SEAM_CALC_WIDTH, value, first, second, third, flag);
        EXPECT_EQ(value, 1500.0);
        EXPECT_EQ(first, 2.0);
        EXPECT_EQ(second, 20.0);
        EXPECT_EQ(third, 3.0);
        double radial = 0.0, exponent = 0.0, angle = 0.0;
        c.GetRadialCalcData(PanelEnums::SEAM_CALC_ANGLE, radial, exponent, angle);
        EXPECT_EQ(radial, 9.0);
        EXPECT_EQ(exponent, 1.5);
        EXPECT_EQ(angle, 0.25);
        EXPECT_EQ(c.GetCalcType(), PanelEnums::SEAM_CALC_WIDTH);
        EXPECT_TRUE(c.IsBoundaryDirty());

        ASSERT_EQ(c.GetNumCuts(), 1);
        EXPECT_EQ(SeamEndsOf(c)[0], (SeamEnds{40, 30, 0, 0}));
        EXPECT_EQ(c.GetCut(0)->GetTop(), 40.0);
        EXPECT_EQ(c.GetCut(0)->GetPanel(), 7);
        // The stored negative material reads as 0; the alignment 5 is kept until asked.
        EXPECT_EQ(c.GetMaterials(), (std::vector<int>{0, 2}));
        EXPECT_EQ(c.GetAlignments(), (std::vector<int>{1, 5}));
        EXPECT_EQ(c.GetAlignment(1), 0);
        EXPECT_EQ(c.GetAlignments(), (std::vector<int>{1, 0}));

        EXPECT_EQ(c.GetCrossSeamWidth(), schema >= 2 ? 1000 : -1);
        EXPECT_EQ(c.GetSplitSeamWidth(), schema >= 2 ? 1200 : -1);
        EXPECT_EQ(c.GetLeechCrossConverted(), schema >= 3);
        EXPECT_EQ(c.GetTopDown(), schema >= 4);
        EXPECT_EQ(c.GetEnforceStraightZoneSeam(), schema >= 5);
        EXPECT_EQ(c.GetBattenLeechSeamWidth(), schema >= 6 ? 900 : 0);
        EXPECT_EQ(c.GetUsePanelCustomData(), schema >= 7);
        ASSERT_EQ(c.GetStoredPanelSeamData().size(), schema >= 7 ? 1u : 0u);
        if (schema >= 7) {
            const CPanelSeamData& d = c.GetStoredPanelSeamData()[0];
            EXPECT_EQ(d.crossSeamTop, 10);
            EXPECT_EQ(d.verticalSeam, 40);
            EXPECT_EQ(d.topTaper.transitionLength, 100);
            EXPECT_EQ(d.radialSeamEnd, d.radialSeam) << "a schema-1 allowance record";
        }
    }
}

// A count the bytes left cannot hold, or a record cut short, raises the archive
// exception and leaves the layout as it was.
TEST(CSailZoneContentsTest, DamagedRecordsRaiseAndChangeNothing)
{
    std::vector<BYTE> truncated = ContentsRecord(7);
    truncated.pop_back();
    const std::vector<std::vector<BYTE>> damaged = {ContentsRecord(7, 1000000), ContentsRecord(7, 2, 1000000),
                                                    ContentsRecord(7, 2, 1, 1000000), truncated,
                                                    ContentsRecord(7, -1)};
    for (const std::vector<BYTE>& record : damaged) {
        CSailZoneContents c;
        c.AddCrossCut(10.0, 20.0);
        c.SetTopSeam(4.0);
        EXPECT_THROW(testsupport::Load(c, record), CArchiveException);
        EXPECT_EQ(c.GetTopSeam(), 4.0);
        EXPECT_EQ(c.GetNumCuts(), 1);
        EXPECT_EQ(c.GetStyle(), PanelEnums::ZONE_VERTICAL);
        EXPECT_TRUE(c.GetStoredPanelSeamData().empty());
    }
}

// What is stored comes back: the seams with their own copies, the cloth of each panel,
// the allowance records; the lists are brought in line before storing.
TEST(CSailZoneContentsTest, StoredLayoutsComeBackWhole)
{
    CSailZoneContents c;
    c.SetStyle(PanelEnums::ZONE_RADIAL_FWD);
    c.AddCut(CSailRadialCut(3, Point2d(20.0, 0.0), Point2d(0.0, 0.0)));
    c.AddCut(CSailRadialCut(4, Point2d(0.0, 60.0), Point2d(0.0, 0.0)));
    c.InsertCut(nullptr, 0, true);
    c.GetCut(2)->SetUserCurved(true);
    c.SetMaterial(3, 1);
    c.SetAlignment(2, 3);
    c.AddCrossCut(5.0, 6.0); // one seam more than the lists cover
    c.SetUsePanelCustomData(true);
    c.GetStoredPanelSeamData().push_back(CPanelSeamData(100, 200, 300));
    c.SetBattenLeechSeamWidth(450);

    CSailZoneContents d;
    d.GetStoredPanelSeamData().push_back(CPanelSeamData());
    testsupport::Load(d, testsupport::Store(c));
    EXPECT_EQ(d.GetStyle(), PanelEnums::ZONE_RADIAL_FWD);
    ASSERT_EQ(d.GetNumCuts(), 4);
    EXPECT_EQ(SeamEndsOf(d), SeamEndsOf(c));
    // The inserted seam took its copy when it was stored.
    EXPECT_EQ(d.GetCut(1)->GetLeft(), c.GetCut(1)->CSailCut::GetLeft());
    EXPECT_EQ(d.GetCut(0)->GetPanel(), 3);
    EXPECT_TRUE(d.GetCut(2)->IsUserCurved());
    EXPECT_EQ(d.GetMaterials(), (std::vector<int>{0, 3, 0, 0, 0}));
    EXPECT_EQ(d.GetAlignments(), (std::vector<int>{0, 0, 0, 2, 0}));
    ASSERT_EQ(d.GetStoredPanelSeamData().size(), 1u) << "the loaded records replace those held";
    EXPECT_EQ(d.GetStoredPanelSeamData()[0].verticalSeam, 300);
    EXPECT_EQ(d.GetBattenLeechSeamWidth(), 450);
    EXPECT_EQ(testsupport::Store(d), testsupport::Store(c));
}

TEST(CSailZoneContentsTest, CopyTakesTheLayoutButNotTheZonesOwnSeamsAndFlags)
{
    CSailZone source;
    CSailZoneContents& from = source.GetZoneData();
    from.SetStyle(PanelEnums::ZONE_RADIAL_AFT);
    from.SetSeamLocation(PanelEnums::SEAM_LOCATION_2);
    from.SetNumSegments(3);
    from.SetTopSeam(30.0);
    from.SetBottomSeam(10.0);
    from.SetBattenLeechSeamWidth(700);
    from.SetCrossSeamWidth(1500);
    from.SetUsePanelCustomData(true);
    from.GetStoredPanelSeamData().push_back(CPanelSeamData(1, 2, 3));
    from.SetVertCalcData(PanelEnums::SEAM_CALC_COUNT, 5.0, 2.0, 20.0, 3.0, false);
    from.SetRadialCalcData(PanelEnums::SEAM_CALC_ANGLE, 8.0, 1.5, 0.4);
    AddSeam(from, {30.0, 0.0, 0.0, 0.0});
    AddSeam(from, {0.0, 0.0, 0.0, 60.0});
    from.SetMaterial(2, 1);
    from.SetAlignment(1, 2);

    CSailZoneContents to;
    to.SetTopSeam(1.0);
    to.Copy(from);
    EXPECT_EQ(to.GetStyle(), PanelEnums::ZONE_RADIAL_AFT);
    EXPECT_EQ(to.GetSeamLocation(), PanelEnums::SEAM_LOCATION_2);
    EXPECT_EQ(to.GetNumSegments(), 3);
    EXPECT_EQ(to.GetCrossSeamWidth(), 1500);
    EXPECT_TRUE(to.GetUsePanelCustomData());
    ASSERT_EQ(to.GetStoredPanelSeamData().size(), 1u);
    EXPECT_EQ(to.GetStoredPanelSeamData()[0].radialSeam, 2);
    EXPECT_EQ(SeamEndsOf(to), SeamEndsOf(from));
    EXPECT_NE(to.GetCut(0), from.GetCut(0));
    EXPECT_EQ(to.GetMaterials(), (std::vector<int>{0, 2, 0}));
    EXPECT_EQ(to.GetAlignments(), (std::vector<int>{0, 0, 1}));
    double value = 0.0, first = 0.0, second = 0.0, third = 0.0, exponent = 0.0, angle = 0.0;
    bool flag = true;
    to.GetVertCalcData(PanelEnums::SEAM_CALC_COUNT, value, first, second, third, flag);
    EXPECT_EQ(value, 5.0);
    EXPECT_EQ(first, 2.0);
    EXPECT_EQ(second, 20.0);
    EXPECT_EQ(third, 3.0);
    to.GetRadialCalcData(PanelEnums::SEAM_CALC_ANGLE, value, exponent, angle);
    EXPECT_EQ(value, 8.0);
    EXPECT_EQ(angle, 0.4);
    EXPECT_EQ(to.GetCalcType(), PanelEnums::SEAM_CALC_ANGLE);

    // Not the layout's: the zone's own seams, the batten width and the flags.
    EXPECT_EQ(to.GetTopSeam(), 1.0);
    EXPECT_EQ(to.GetBottomSeam(), 0.0);
    EXPECT_EQ(to.GetBattenLeechSeamWidth(), 0);
    EXPECT_TRUE(flag) << "the vertical flag stays the target's";

    to.Copy(to);
    EXPECT_EQ(to.GetNumCuts(), 2);
}

TEST(CSailZoneContentsTest, MaterialsAndAlignmentsStayInsideTheirRanges)
{
    CSailZoneContents c;
    AddSeam(c, {0.0, 0.0, 30.0, 30.0});
    AddSeam(c, {0.0, 0.0, 60.0, 60.0});
    c.SetMaterial(3, 1);
    c.SetMaterial(4, 2); // four materials: 0 to 3
    c.SetMaterial(1, 3); // no panel 3
    c.SetMaterial(1, -1);
    EXPECT_EQ(c.GetMaterials(), (std::vector<int>{0, 3, 0}));
    EXPECT_EQ(c.GetMaterial(nullptr, 1), 3);
    EXPECT_EQ(c.GetMaterial(nullptr, 3), 0);
    EXPECT_EQ(c.GetMaterial(nullptr, -1), 0);

    c.SetNumMaterials(10);
    EXPECT_EQ(c.GetNumMaterials(), 4);
    c.SetNumMaterials(3);
    EXPECT_EQ(c.GetNumMaterials(), 3);
    c.SetMaxMaterials(2, 1);
    EXPECT_EQ(c.GetMaterials(), (std::vector<int>{0, 1, 0}));

    // 0, 1, 2, 0 and back; other values are left to GetAlignment's reset.
    c.NextAlignment(nullptr, 0);
    c.NextAlignment(nullptr, 1);
    c.NextAlignment(nullptr, 1);
    c.NextAlignment(nullptr, 2);
    c.NextAlignment(nullptr, 2);
    c.NextAlignment(nullptr, 2);
    EXPECT_EQ(c.GetAlignments(), (std::vector<int>{1, 2, 0}));

    // Without a sail the stepper offers four materials.
    for (int step = 0; step < 4; ++step)
        c.NextMaterial(nullptr, 2);
    EXPECT_EQ(c.GetMaterial(nullptr, 2), 0);
    c.NextMaterial(nullptr, 2);
    EXPECT_EQ(c.GetMaterial(nullptr, 2), 1);
}

TEST(CSailZoneContentsTest, MaterialCountAndUseCountEveryPanel)
{
    CSailZoneContents c;
    for (double left : {20.0, 40.0, 60.0})
        AddSeam(c, {0.0, 0.0, left, left});
    c.SetNumMaterials(9);
    // Set through a wider offer than the default four.
    c.SetMaterial(3, 2);
    c.SetMaterial(8, 3);
    EXPECT_EQ(c.GetMaterials(), (std::vector<int>{0, 0, 3, 8}));
    EXPECT_EQ(c.GetMaterialCount(), 3);
    int counts[10] = {1};
    c.GetMaterialUse(counts);
    EXPECT_EQ(counts[0], 3);
    EXPECT_EQ(counts[3], 1);
    EXPECT_EQ(counts[8], 1);
}

// A spinnaker's halves step together: the partner takes the same material, and the
// mirrored alignment; a vertical layout counts its panels from the other side.
TEST(CSailZoneContentsTest, SpinnakerHalvesMirrorEachOthersSteps)
{
    SplitSail s(SailKind::Spinnaker);
    for (int h = 0; h < 2; ++h)
        for (double top : {25.0, 50.0, 75.0})
            AddSeam(s.Half(h).GetZoneData(), {top, top, 0.0, 0.0});
    CSailZoneContents& luff = s.Half(0).GetZoneData();
    CSailZoneContents& leech = s.Half(1).GetZoneData();

    luff.NextMaterial(&s.Half(0), 0);
    luff.NextAlignment(&s.Half(0), 0);
    EXPECT_EQ(luff.GetMaterials(), (std::vector<int>{1, 0, 0, 0}));
    EXPECT_EQ(leech.GetMaterials(), (std::vector<int>{0, 0, 0, 1}));
    EXPECT_EQ(leech.GetAlignments(), (std::vector<int>{0, 0, 0, 2}));

    leech.SetStyle(PanelEnums::ZONE_CROSS_CUT);
    leech.NextAlignment(&s.Half(1), 1);
    EXPECT_EQ(luff.GetAlignments(), (std::vector<int>{1, 2, 0, 0}));

    // Not mirrored: without the zone, and on a sail that is not a spinnaker.
    luff.NextMaterial(nullptr, 1);
    EXPECT_EQ(leech.GetMaterials(), (std::vector<int>{0, 0, 0, 1}));
    SplitSail main(SailKind::Main);
    AddSeam(main.Half(0).GetZoneData(), {50.0, 50.0, 0.0, 0.0});
    main.Half(0).GetZoneData().NextMaterial(&main.Half(0), 1);
    EXPECT_EQ(main.Half(1).GetZoneData().GetMaterials(), std::vector<int>{0});
}

// A seam midway between seam i and its neighbour, or the zone's edge beyond, on each
// style's scale.
TEST(CSailZoneContentsTest, InsertedSeamsStandMidwayOnTheStylesScale)
{
    struct Case {
        const char* what;
        PanelEnums::EnumZoneStyle_t style;
        std::vector<SeamEnds> seams;
        int at;
        bool after;
        SeamEnds expected;
    };
    const Case cases[] = {
        {"cross cut after the last", PanelEnums::ZONE_CROSS_CUT, {{0, 0, 60, 80}}, 0, true, {0, 0, 80, 90}},
        {"cross cut before the first", PanelEnums::ZONE_CROSS_CUT, {{0, 0, 60, 80}}, 0, false, {0, 0, 30, 40}},
        {"radial forward, side below 100", PanelEnums::ZONE_RADIAL_FWD, {{20, 0, 0, 0}, {0, 0, 70, 0}}, 0, true,
         {0, 0, 95, 0}},
        {"radial forward, onto the top", PanelEnums::ZONE_RADIAL_FWD, {{20, 0, 0, 0}, {0, 0, 90, 0}}, 0, true,
         {5, 0, 0, 0}},
        {"radial forward before the first", PanelEnums::ZONE_RADIAL_FWD, {{0, 0, 40, 0}}, 0, false, {20, 0, 0, 0}},
        {"radial aft, side", PanelEnums::ZONE_RADIAL_AFT, {{60, 0, 0, 0}, {0, 0, 0, 30}}, 0, true, {0, 0, 0, 85}},
        {"radial aft, top", PanelEnums::ZONE_RADIAL_AFT, {{20, 0, 0, 0}, {0, 0, 0, 60}}, 0, true, {80, 0, 0, 0}},
        {"vertical after the last", PanelEnums::ZONE_VERTICAL, {{40, 20, 0, 0}}, 0, true, {70, 60, 0, 0}},
        {"vertical between", PanelEnums::ZONE_VERTICAL, {{40, 20, 0, 0}, {60, 50, 0, 0}}, 1, false, {50, 35, 0, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        CSailZoneContents c;
        c.SetStyle(k.style);
        for (const SeamEnds& e : k.seams)
            AddSeam(c, e);
        c.SetMaterial(2, k.at + (k.after ? 1 : 0));
        c.InsertCut(nullptr, k.at, k.after);
        ASSERT_EQ(c.GetNumCuts(), static_cast<int>(k.seams.size()) + 1);
        const int made = k.after ? k.at + 1 : k.at;
        EXPECT_EQ(SeamEndsOf(c)[static_cast<size_t>(made)], k.expected);
        // The split panel's material goes to both its parts.
        EXPECT_EQ(c.GetMaterial(nullptr, made), 2);
        EXPECT_EQ(c.GetMaterials().size(), k.seams.size() + 2);
    }
    CSailZoneContents empty;
    empty.InsertCut(nullptr, 0, true);
    EXPECT_EQ(empty.GetNumCuts(), 0);

    // With its zone, each insertion joins the zone's seam script.
    CSailZone zone;
    AddSeam(zone.GetZoneData(), {0, 0, 40, 40});
    zone.GetZoneData().InsertCut(&zone, 0, true);
    zone.GetZoneData().InsertCut(&zone, 1, false);
    EXPECT_EQ(zone.GetZoneData().GetNumCuts(), 3);
    EXPECT_EQ(zone.GetSeamScriptData().GetCommands().size(), 2u);
}

TEST(CSailZoneContentsTest, DeletingTrimsTheListsFromTheirEnd)
{
    SplitSail spin(SailKind::Spinnaker);
    SplitSail main(SailKind::Main);
    struct Case {
        const char* what;
        CSailZoneContents& c;
        int deleted;
        std::vector<double> left;
        std::vector<int> materials;
    };
    const Case cases[] = {
        // A spinnaker's seam goes with the one after it, unless it is the last.
        {"spinnaker", spin.Half(0).GetZoneData(), 1, {10, 40}, {0, 1, 2}},
        {"spinnaker, last seam", spin.Half(1).GetZoneData(), 3, {10, 20, 30}, {0, 1, 2, 3}},
        {"main", main.Half(0).GetZoneData(), 1, {10, 30, 40}, {0, 1, 2, 3}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        for (double left : {10.0, 20.0, 30.0, 40.0})
            AddSeam(k.c, {0, 0, left, left});
        k.c.SetNumSegments(5);
        k.c.SetNumMaterials(9);
        for (int i = 0; i < 5; ++i)
            k.c.SetMaterial(i, i);
        k.c.DeleteCut(k.deleted);
        k.c.DeleteCut(7);
        std::vector<double> left;
        for (const SeamEnds& e : SeamEndsOf(k.c))
            left.push_back(e.left);
        EXPECT_EQ(left, k.left);
        EXPECT_EQ(k.c.GetMaterials(), k.materials);
        EXPECT_EQ(k.c.GetAlignments().size(), k.materials.size());
        EXPECT_EQ(k.c.GetNumSegments(), 5 - (4 - static_cast<int>(k.left.size())));
    }

    CSailZoneContents& c = main.Half(1).GetZoneData();
    AddSeam(c, {0, 0, 10, 10});
    c.SetNumSegments(2);
    c.SetMaterial(3, 1);
    c.DeleteAll();
    EXPECT_EQ(c.GetNumCuts(), 0);
    EXPECT_EQ(c.GetNumSegments(), 0);
    EXPECT_EQ(c.GetMaterials(), std::vector<int>{0});
    EXPECT_EQ(c.GetAlignments(), std::vector<int>{0});
}

TEST(CSailZoneContentsTest, AddedSeamsTakeOnlyTheGivenSeamsEnds)
{
    CSailZoneContents c;
    CSailRadialCut given(3, Point2d(10.0, 20.0), Point2d(30.0, 40.0));
    given.SetUserCurved(true);
    c.AddCut(&given);
    given.SetTopLeft(Point2d(50.0, 50.0));
    c.AddCutFront(&given);
    EXPECT_EQ(SeamEndsOf(c), (std::vector<SeamEnds>{{50, 30, 50, 40}, {10, 30, 20, 40}}));
    EXPECT_FALSE(c.GetCut(1)->IsUserCurved());
    EXPECT_EQ(c.GetCut(2), nullptr);
    EXPECT_EQ(c.GetCut(-1), nullptr);
    EXPECT_EQ(c.GetMaterials().size(), 3u);

    // A cross cut joins the seams without a panel of its own until the lists are
    // brought in line.
    c.AddCrossCut(70.0, 75.0);
    EXPECT_EQ(c.GetMaterials().size(), 3u);
    c.AddCrossCut(5.0, 6.0);
    // By the seams' own copies, which the added seams have yet to take.
    c.SortCrossCutsAscending();
    EXPECT_EQ(c.GetCut(2)->GetLeft(), 5.0);
    EXPECT_EQ(c.GetCut(3)->GetLeft(), 70.0);
    c.ReverseCuts();
    EXPECT_EQ(c.GetCut(0)->GetLeft(), 70.0);
}

// Whether the first and last seams run in layout order, by style.
TEST(CSailZoneContentsTest, SeamOrderFollowsTheFirstAndLastSeam)
{
    struct Case {
        PanelEnums::EnumZoneStyle_t style;
        SeamEnds first, last;
        bool inOrder;
    };
    const Case cases[] = {
        {PanelEnums::ZONE_VERTICAL, {0, 20, 0, 0}, {0, 60, 0, 0}, true},
        {PanelEnums::ZONE_VERTICAL, {0, 60, 0, 0}, {0, 20, 0, 0}, false},
        {PanelEnums::ZONE_VERTICAL, {0, 60, 0, 0}, {0, 0, 0, 30}, true},
        {PanelEnums::ZONE_VERTICAL, {20, 0, 0, 0}, {40, 0, 0, 0}, true},
        {PanelEnums::ZONE_VERTICAL, {40, 0, 0, 0}, {20, 0, 0, 0}, false},
        // Starting on the right side and ending on the bottom runs backwards.
        {PanelEnums::ZONE_VERTICAL, {0, 0, 0, 30}, {0, 50, 0, 0}, false},
        {PanelEnums::ZONE_FAN_CUT, {0, 0, 0, 40}, {0, 0, 0, 40}, true},
        {PanelEnums::ZONE_FAN_CUT, {0, 0, 0, 50}, {0, 0, 0, 40}, false},
        {PanelEnums::ZONE_CROSS_CUT, {0, 0, 10, 10}, {0, 0, 90, 90}, true},
        {PanelEnums::ZONE_RADIAL_AFT, {0, 60, 0, 0}, {0, 20, 0, 0}, false},
        {PanelEnums::ZONE_RADIAL_AFT, {0, 60, 0, 0}, {0, 0, 30, 0}, false},
        {PanelEnums::ZONE_RADIAL_FWD, {0, 0, 0, 30}, {0, 50, 0, 0}, false},
        {PanelEnums::ZONE_RADIAL_FWD, {0, 20, 0, 0}, {0, 60, 0, 0}, true},
    };
    for (const Case& k : cases) {
        CSailZoneContents c;
        c.SetStyle(k.style);
        AddSeam(c, k.first);
        AddSeam(c, k.last);
        EXPECT_EQ(c.GetCutsDirection(), k.inOrder)
            << "style " << k.style << " " << testing::PrintToString(k.first) << " to "
            << testing::PrintToString(k.last);
    }

    // One seam runs in order, except on a spinnaker's leech half laid vertically.
    SplitSail s(SailKind::Spinnaker);
    for (int h = 0; h < 2; ++h) {
        CSailZone& half = s.Half(h);
        half.SetZoneBorders();
        half.GetZoneData().check_seam_order(&half);
        EXPECT_EQ(half.GetZoneData().GetSeamOrder(), h == 0) << h;
        half.GetZoneData().SetStyle(PanelEnums::ZONE_CROSS_CUT);
        half.GetZoneData().check_seam_order(&half);
        EXPECT_TRUE(half.GetZoneData().GetSeamOrder()) << h;
    }
    EXPECT_TRUE(s.Half(1).GetZoneData().GetCutsDirection()) << "without the zone";
}

// How much higher than the width a zone without seams stands: the heights of its top
// corners above the line of its bottom.
TEST(CSailZoneContentsTest, CheckPanelMeasuresAZoneWithoutSeams)
{
    SplitSail s(SailKind::Main);
    CSailZone& half = s.Half(0);
    CSailZoneContents& c = half.GetZoneData();
    int nb = 0, nt = 0;
    const Point3i* bottom = half.GetBottomEdge(nb);
    const Point3i* top = half.GetTopEdge(nt);
    ASSERT_GT(nb, 1);
    ASSERT_GT(nt, 1);
    // The distance of a point from a line, by the cross product.
    const auto height = [](Point3i t, Point3i b, Point3i e) {
        const Point3d v(t - b), d(e - b);
        const Point3d n(v.y * d.z - v.z * d.y, v.z * d.x - v.x * d.z, v.x * d.y - v.y * d.x);
        return n.norm() / d.norm();
    };
    const double tallest = std::max(height(top[0], bottom[0], bottom[nb - 1]),
                                    height(top[nt - 1], bottom[nb - 1], bottom[0]));
    ASSERT_GT(tallest, 1000.0);
    EXPECT_NEAR(c.CheckPanel(&half, 0), tallest, 1.0);
    EXPECT_NEAR(c.CheckPanel(&half, 1000), tallest - 1000.0, 1.0);
    EXPECT_EQ(c.CheckPanel(&half, static_cast<int>(tallest) + 10), 0);
    EXPECT_GT(c.GetTopLength(0, &half), 0.0);
    EXPECT_FALSE(c.IsBoundaryDirty());

    AddSeam(c, {50, 50, 0, 0});
    EXPECT_EQ(c.CheckPanel(&half, 0), 0);
    CSailZoneContents alone;
    EXPECT_EQ(alone.CheckPanel(nullptr, 0), 0);
}

// Once, on the root only: a cross-cut layout's right ends become leech positions.
TEST(CSailZoneContentsTest, OlderCrossCutsTurnToLeechPositionsOnceOnTheRoot)
{
    SplitSail s(SailKind::Main);
    CSailZoneContents& c = s.root.GetZoneData();
    c.SetStyle(PanelEnums::ZONE_CROSS_CUT);
    AddSeam(c, {0, 0, 30, 40});
    c.switchCrossCutsToLeechPos(&s.root);
    EXPECT_EQ(c.GetCut(0)->CSailCut::GetRight(), 40.0) << "already converted";

    c.SetLeechCrossConvert();
    c.switchCrossCutsToLeechPos(&s.Band());
    EXPECT_FALSE(c.GetLeechCrossConverted()) << "not on a sub-zone";
    const double expected = s.sail->ToLeechPos(0.4) * 100.0;
    ASSERT_NE(expected, 40.0);
    c.switchCrossCutsToLeechPos(&s.root);
    EXPECT_EQ(c.GetCut(0)->CSailCut::GetRight(), expected);
    EXPECT_TRUE(c.GetLeechCrossConverted());
    c.switchCrossCutsToLeechPos(&s.root);
    EXPECT_EQ(c.GetCut(0)->CSailCut::GetRight(), expected);

    // Other styles are only marked.
    c.SetStyle(PanelEnums::ZONE_VERTICAL);
    c.SetLeechCrossConvert();
    c.switchCrossCutsToLeechPos(&s.root);
    EXPECT_EQ(c.GetCut(0)->CSailCut::GetRight(), expected);
    EXPECT_TRUE(c.GetLeechCrossConverted());
}

TEST(CSailZoneContentsTest, UpdatePanelCutsStoresByStyleAndSizesTheLists)
{
    CSailZoneContents c;
    AddSeam(c, {50, 50, 0, 0});
    c.SetMaterial(3, 1);
    c.SetNumSegments(4);
    c.UpdatePanelCuts(nullptr, PanelEnums::SEAM_CALC_WIDTH, 900.0, 2.0, 30.0, 4.0, false);
    EXPECT_EQ(c.GetMaterials(), (std::vector<int>{0, 3, 0, 0}));
    EXPECT_EQ(c.GetAlignments().size(), 4u);
    EXPECT_EQ(c.GetNumCuts(), 1);
    double value = 0.0, first = 0.0, second = 0.0, third = 0.0, exponent = 0.0, angle = 0.0;
    bool flag = true;
    c.GetVertCalcData(PanelEnums::SEAM_CALC_WIDTH, value, first, second, third, flag);
    EXPECT_EQ(value, 900.0);
    EXPECT_EQ(second, 30.0);
    EXPECT_FALSE(flag);

    c.SetStyle(PanelEnums::ZONE_RADIAL_FWD);
    c.SetNumSegments(1);
    c.UpdatePanelCuts(nullptr, PanelEnums::SEAM_CALC_ANGLE, 7.0, 1.5, 0.3, 4.0, true);
    c.GetRadialCalcData(PanelEnums::SEAM_CALC_ANGLE, value, exponent, angle);
    EXPECT_EQ(value, 7.0);
    EXPECT_EQ(exponent, 1.5);
    EXPECT_EQ(angle, 0.3);
    EXPECT_EQ(c.GetMaterials(), std::vector<int>{0});
    c.GetVertCalcData(PanelEnums::SEAM_CALC_WIDTH, value, first, second, third, flag);
    EXPECT_EQ(second, 30.0) << "the vertical parameters stay";
}

// Seam widths not yet set and the number of materials come from the sail's pattern.
TEST(CSailZoneContentsTest, ThePatternFillsUnsetWidthsAndBoundsTheMaterials)
{
    SplitSail s(SailKind::Main);
    s.pattern.SetCrossSeamWidth(1500, false);
    s.pattern.SetRadialSeamWidth(1600, false);
    s.pattern.SetSplitSeamWidth(1700, false);
    CSailZoneContents old;
    testsupport::Load(old, ContentsRecord(1));
    EXPECT_EQ(old.GetRadialSeamWidth(), -1);
    EXPECT_FALSE(old.GetLeechCrossConverted());
    old.SetRadialSeamWidth(900);
    old.SetSail(s.sail.get());
    EXPECT_EQ(old.GetCrossSeamWidth(), 1500);
    EXPECT_EQ(old.GetRadialSeamWidth(), 900);
    EXPECT_EQ(old.GetSplitSeamWidth(), 1700);

    // Stepping wraps at the pattern's number of materials, at most ten.
    CSailZoneContents& c = s.Half(0).GetZoneData();
    for (int offered : {12, 3}) {
        SCOPED_TRACE(offered);
        s.pattern.SetNumMaterials(offered);
        const int last = std::min(offered, 10) - 1;
        c.SetMaterial(last, 0);
        EXPECT_EQ(c.GetMaterial(nullptr, 0), last);
        c.NextMaterial(&s.Half(0), 0);
        EXPECT_EQ(c.GetMaterial(nullptr, 0), 0);
        c.SetMaterial(last + 1, 0);
        EXPECT_EQ(c.GetMaterial(nullptr, 0), 0) << "above the pattern's materials";
    }
}

// On the parasail's opening, a leech zone's panels count from the opening's own, the
// last k of its list; an index the shift takes past either end has no material.
TEST(CSailZoneContentsTest, TheOpeningsPanelsCountFromTheEndOfTheList)
{
    SplitSail s(SailKind::Spinnaker);
    s.sail->SetCorvinFeaturesEnabled(true);
    s.sail->GetCorvinData().SetEnabled(true);
    s.sail->GetCorvinData().SetOpeningZone(s.Band().GetZoneNum());
    CSailZone& leech = s.Half(1);
    leech.SetZoneBorders();
    ASSERT_TRUE(leech.IsLeech());
    CSailZoneContents& c = leech.GetZoneData();
    for (double top : {25.0, 50.0, 75.0})
        AddSeam(c, {top, top, 0.0, 0.0});
    for (int i = 0; i < 4; ++i)
        c.SetMaterial(i, i);

    struct Case {
        int k, i, material;
    };
    const Case cases[] = {{2, 0, 2}, {2, 1, 3}, {2, 2, 0}, {2, 3, 0}, {4, 3, 3}, {6, 1, 0}, {6, 3, 1}, {0, 1, 1}};
    for (const Case& k : cases) {
        s.sail->GetCorvinData().SetNumLeechPanels(k.k);
        ASSERT_TRUE(leech.IsCorvinOpening());
        EXPECT_EQ(c.GetMaterial(&leech, k.i), k.material) << "k " << k.k << ", panel " << k.i;
    }
    s.sail->GetCorvinData().SetNumLeechPanels(2);
    EXPECT_EQ(c.GetMaterial(nullptr, 1), 1) << "without the zone";
    EXPECT_EQ(c.GetMaterial(&leech, -1), 0);
    s.sail->GetCorvinData().SetEnabled(false);
    EXPECT_EQ(c.GetMaterial(&leech, 1), 1) << "without the opening";
}

// A record read into a layout that holds its zone's boundary already: the boundary is
// taken again from the zone at the next use, not kept from before.
TEST(CSailZoneContentsTest, ARecordReadIntoALayoutWithItsBoundaryTakesTheBoundaryAgain)
{
    SplitSail s(SailKind::Main);
    CSailZone& half = s.Half(0);
    CSailZoneContents& c = half.GetZoneData();
    AddSeam(c, {50, 50, 0, 0});
    const std::vector<BYTE> stored = testsupport::Store(c);
    EXPECT_GT(c.GetTopLength(0, &half), 0.0);
    ASSERT_FALSE(c.IsBoundaryDirty());
    testsupport::Load(c, stored);
    EXPECT_TRUE(c.IsBoundaryDirty());
}
