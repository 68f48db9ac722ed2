// The record of how a leaf zone's seams were made: its three generator forms and the
// corner spread, the seam-edit commands it records unless it is replaying itself and
// replays in order, its assignment without commands, and its stored form at every
// schema.
#include "cutting/zones/CSeamCutRecord.h"

#include "cutting/zones/CSailZone.h"

#include "support/ArchiveBytes.h"
#include "support/ClassRecord.h"

#include <gtest/gtest.h>

#include <climits>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using Record = CSeamCutRecord;

// A radial layout of 9 panels by angle, with a forward corner spread.
void FillRadial(Record& r)
{
    r.SetData(PanelEnums::ZONE_RADIAL_FWD, PanelEnums::SEAM_LOCATION_2, PanelEnums::SEAM_CALC_ANGLE,
              PanelEnums::MATERIAL_ALIGNMENT_1, 9, 1000.0, 7.5, 1.1, 140.0);
    r.SetCornerSpread(true, 0.2, 0.3, 400.0, 2, true);
}

// The (after, index) of an insert command, or (false, -twistCount) of a twist one.
std::vector<std::pair<bool, int>> Commands(const Record& r)
{
    std::vector<std::pair<bool, int>> out;
    for (const auto& c : r.GetCommands()) {
        if (c->kind == Record::ScriptCommand::INSERT_SEAM) {
            const auto& insert = static_cast<const Record::InsertCommand&>(*c);
            out.emplace_back(insert.after, insert.index);
        } else {
            out.emplace_back(false, -static_cast<const Record::InsertTwistCommand&>(*c).twistCount);
        }
    }
    return out;
}

// A record of the schema in stream order: items 1 to 15, then from schema 2 the
// commands as (kind, data), from schema 3 the corner spread, from schema 4 the
// topsail flag and from schema 5 the head clearance flag.
std::vector<BYTE> SeamCutRecord(UINT schema, int storedCount = 2)
{
    return testsupport::StoreWith([schema, storedCount](CArchive& ar) {
        testsupport::WriteClassRecord(ar, "CSeamCutRecord", schema);
        ar << true << 2 << 3 << 1 << 2 << 1 << 2 << 11;
        ar << 6.0 << 80000.0 << 1.2 << 0.7 << 150.0 << 12.5 << 0.4;
        if (schema >= 2) {
            ar << storedCount;
            ar << 0 << true << 3; // insert after seam 3
            ar << 1 << 4;         // four twist panels
        }
        if (schema >= 3)
            ar << 0.25 << 0.35 << 500.0 << 3 << true << true << true;
        if (schema >= 4)
            ar << true;
        if (schema >= 5)
            ar << true;
    });
}

} // namespace

TEST(CSeamCutRecordTest, DefaultRecordMatchesItsGoldenBytes)
{
    Record record;
    EXPECT_EQ(testsupport::Store(record), testsupport::Golden("cutting/CSeamCutRecord_default.bin"));
}

// Schema 1 stops after the cut angle, schema 2 after the commands, schema 3 after the
// corner spread; what a schema lacks keeps the record's values.
TEST(CSeamCutRecordTest, EachSchemaReadsItsItemsAndLeavesTheRest)
{
    for (UINT schema : {1u, 2u, 3u, 4u, 5u}) {
        Record r;
        r.SetCornerSpread(false, 0.9, 0.8, 7.0, 1, false);
        testsupport::Load(r, SeamCutRecord(schema));
        EXPECT_TRUE(r.isValid);
        EXPECT_EQ(r.zoneStyle, PanelEnums::ZONE_RADIAL_AFT);
        EXPECT_EQ(r.cutStyle, PanelEnums::CUT_ANGLE_TO_LEECH);
        EXPECT_EQ(r.seamLocation, PanelEnums::SEAM_LOCATION_1);
        EXPECT_EQ(r.seamCalc, PanelEnums::SEAM_CALC_ANGLE);
        EXPECT_EQ(r.genAlignment, PanelEnums::GEN_ALIGN_RIGHT);
        EXPECT_EQ(r.materialAlignment, PanelEnums::MATERIAL_ALIGNMENT_2);
        EXPECT_EQ(r.panelCount, 11);
        EXPECT_EQ(r.spacingAngle, 6.0);
        EXPECT_EQ(r.panelWidth, 80000.0);
        EXPECT_EQ(r.spacingFactor, 1.2);
        EXPECT_EQ(r.verticalValue, 0.7);
        EXPECT_EQ(r.endPosition, 150.0);
        EXPECT_EQ(r.startPosition, 12.5);
        EXPECT_EQ(r.cutAngle, 0.4);
        const auto expected =
            schema >= 2 ? std::vector<std::pair<bool, int>>{{true, 3}, {false, -4}} : std::vector<std::pair<bool, int>>{};
        EXPECT_EQ(Commands(r), expected) << schema;
        const bool spread = schema >= 3;
        EXPECT_EQ(r.spreadFirst, spread ? 0.25 : 0.9) << schema;
        EXPECT_EQ(r.spreadSecond, spread ? 0.35 : 0.8) << schema;
        EXPECT_EQ(r.spreadSpacing, spread ? 500.0 : 7.0) << schema;
        EXPECT_EQ(r.spreadKind, spread ? 3 : 1) << schema;
        EXPECT_EQ(r.spreadAbsolute, spread) << schema;
        EXPECT_TRUE(r.hasCornerSpread) << schema;
        EXPECT_EQ(r.spreadForward, spread) << schema;
        EXPECT_EQ(r.topsail, schema >= 4) << schema;
        // An older record was laid without the head clearance and replays so.
        EXPECT_EQ(r.clearHead, schema >= 5) << schema;
    }
    Record r;
    testsupport::Load(r, SeamCutRecord(5));
    EXPECT_EQ(testsupport::Store(r), SeamCutRecord(5));
}

// Loaded commands join the list the record already holds.
TEST(CSeamCutRecordTest, LoadedCommandsJoinThoseHeld)
{
    Record r;
    r.PushInsertCommand(0, false);
    testsupport::Load(r, SeamCutRecord(3));
    EXPECT_EQ(Commands(r), (std::vector<std::pair<bool, int>>{{false, 0}, {true, 3}, {false, -4}}));
}

// A command of an unknown kind makes nothing and reads no data: the next kind follows
// it directly.
TEST(CSeamCutRecordTest, UnknownCommandKindReadsNoData)
{
    const std::vector<BYTE> bytes = testsupport::StoreWith([](CArchive& ar) {
        testsupport::WriteClassRecord(ar, "CSeamCutRecord", 3);
        ar << true << 0 << 1 << 0 << 0 << 0 << 0 << 5;
        ar << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0;
        ar << 3 << 0 << false << 2 << 7 << 1 << 6;
        ar << 0.5 << 0.5 << 10.0 << 0 << false << true << true;
    });
    Record r;
    testsupport::Load(r, bytes);
    EXPECT_EQ(Commands(r), (std::vector<std::pair<bool, int>>{{false, 2}, {false, -6}}));
    EXPECT_TRUE(r.hasCornerSpread);
    EXPECT_TRUE(r.spreadForward);
    EXPECT_EQ(r.spreadSpacing, 10.0);
}

// Numbers outside an enumeration's list are kept as they were stored.
TEST(CSeamCutRecordTest, UnlistedStoredNumbersAreKept)
{
    const std::vector<BYTE> bytes = testsupport::StoreWith([](CArchive& ar) {
        testsupport::WriteClassRecord(ar, "CSeamCutRecord", 5);
        ar << true << 100 << -3 << 9 << 1000 << 12 << 1 << 5;
        ar << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0;
        ar << 0.0 << 0.0 << 0.0 << 0 << false << false << false << false << true;
    });
    Record r;
    testsupport::Load(r, bytes);
    EXPECT_EQ(r.zoneStyle, 100);
    EXPECT_EQ(r.cutStyle, -3);
    EXPECT_EQ(testsupport::Store(r), bytes);
}

// A negative command count, one the bytes left cannot hold, or a record cut short
// raises the archive's exception; the record keeps its fields and its commands.
TEST(CSeamCutRecordTest, DamagedRecordRaisesTheArchiveExceptionAndChangesNothing)
{
    std::vector<std::vector<BYTE>> damaged;
    for (int count : {-1, 3, 1000000, INT_MAX})
        damaged.push_back(SeamCutRecord(3, count));
    const std::vector<BYTE> whole = SeamCutRecord(3);
    for (size_t cut : {whole.size() - 1, whole.size() - 32, size_t{30}})
        damaged.emplace_back(whole.begin(), whole.begin() + cut);
    for (size_t k = 0; k < damaged.size(); ++k) {
        Record r;
        FillRadial(r);
        r.PushInsertTwistCommand(2);
        EXPECT_THROW(testsupport::Load(r, damaged[k]), CArchiveException) << k;
        EXPECT_EQ(r.zoneStyle, PanelEnums::ZONE_RADIAL_FWD) << k;
        EXPECT_EQ(r.panelCount, 9) << k;
        EXPECT_EQ(r.spreadSpacing, 400.0) << k;
        EXPECT_EQ(Commands(r), (std::vector<std::pair<bool, int>>{{false, -2}})) << k;
    }
}

// Each generator form puts its reals where its replay reads them.
TEST(CSeamCutRecordTest, GeneratorFormsFillTheirOwnFields)
{
    Record cross;
    cross.SetData(PanelEnums::ZONE_FAN_CUT, PanelEnums::CUT_ANGLE_TO_LEECH, PanelEnums::SEAM_CALC_WIDTH,
                  PanelEnums::MATERIAL_ALIGNMENT_2, 6, 90000.0, 15.0, 0.3);
    EXPECT_TRUE(cross.isValid);
    EXPECT_EQ(cross.zoneStyle, PanelEnums::ZONE_FAN_CUT);
    EXPECT_EQ(cross.cutStyle, PanelEnums::CUT_ANGLE_TO_LEECH);
    EXPECT_EQ(cross.seamCalc, PanelEnums::SEAM_CALC_WIDTH);
    EXPECT_EQ(cross.materialAlignment, PanelEnums::MATERIAL_ALIGNMENT_2);
    EXPECT_EQ(cross.panelCount, 6);
    EXPECT_EQ(cross.panelWidth, 90000.0);
    EXPECT_EQ(cross.startPosition, 15.0);
    EXPECT_EQ(cross.cutAngle, 0.3);

    Record vertical;
    vertical.SetData(PanelEnums::ZONE_VERTICAL, PanelEnums::SEAM_LOCATION_0, PanelEnums::GEN_ALIGN_RADIAL,
                     PanelEnums::SEAM_CALC_COUNT, PanelEnums::MATERIAL_ALIGNMENT_1, 4, 70000.0, 1.5, 2.5, 80.0);
    EXPECT_TRUE(vertical.isValid);
    EXPECT_EQ(vertical.seamLocation, PanelEnums::SEAM_LOCATION_0);
    EXPECT_EQ(vertical.genAlignment, PanelEnums::GEN_ALIGN_RADIAL);
    EXPECT_EQ(vertical.panelWidth, 70000.0);
    EXPECT_EQ(vertical.spacingFactor, 1.5);
    EXPECT_EQ(vertical.verticalValue, 2.5);
    EXPECT_EQ(vertical.endPosition, 80.0);
    EXPECT_EQ(vertical.spacingAngle, 0.0);

    Record radial;
    FillRadial(radial);
    EXPECT_TRUE(radial.isValid);
    EXPECT_EQ(radial.seamLocation, PanelEnums::SEAM_LOCATION_2);
    EXPECT_EQ(radial.panelCount, 9);
    EXPECT_EQ(radial.panelWidth, 1000.0);
    EXPECT_EQ(radial.spacingAngle, 7.5);
    EXPECT_EQ(radial.spacingFactor, 1.1);
    EXPECT_EQ(radial.endPosition, 140.0);
    EXPECT_EQ(radial.verticalValue, 0.0);
    EXPECT_TRUE(radial.hasCornerSpread);
    EXPECT_TRUE(radial.spreadForward);
    EXPECT_EQ(radial.spreadFirst, 0.2);
    EXPECT_EQ(radial.spreadSecond, 0.3);
    EXPECT_EQ(radial.spreadSpacing, 400.0);
    EXPECT_EQ(radial.spreadKind, 2);
    EXPECT_TRUE(radial.spreadAbsolute);
}

// A radial replay hands its generator the width when spacing by width, the angle step
// when spacing by angle, and 0 otherwise.
TEST(CSeamCutRecordTest, RadialSpacingFollowsTheSeamCalculation)
{
    const std::pair<int, double> cases[] = {{0, 0.0}, {1, 1000.0}, {2, 7.5}, {3, 0.0}, {-1, 0.0}};
    for (const auto& [calc, spacing] : cases) {
        Record r;
        FillRadial(r);
        r.seamCalc = static_cast<PanelEnums::EnumSeamCalc_t>(calc);
        EXPECT_EQ(r.GetRadialSpacing(), spacing) << calc;
    }
}

// Assignment copies the generation, the spread and the replay flag, never commands.
TEST(CSeamCutRecordTest, AssignmentCopiesEverythingButTheCommands)
{
    Record source;
    FillRadial(source);
    source.PushInsertCommand(1, true);
    source.executing = 1;
    Record target;
    target.PushInsertTwistCommand(3);
    target = source;
    EXPECT_EQ(testsupport::Store(target), [&] {
        // The source's record with the target's command in place of its own.
        Record expected;
        FillRadial(expected);
        expected.PushInsertTwistCommand(3);
        return testsupport::Store(expected);
    }());
    EXPECT_EQ(target.executing, 1);
    EXPECT_EQ(Commands(source), (std::vector<std::pair<bool, int>>{{true, 1}}));
}

// While the record replays itself it records no seam edit; idle again, it does.
// Invalidate drops the commands and the valid flag and keeps the arguments.
TEST(CSeamCutRecordTest, CommandsAreRecordedOnlyWhileIdleAndDroppedOnInvalidate)
{
    Record r;
    FillRadial(r);
    r.PushInsertCommand(2, false);
    r.executing = 1;
    r.PushInsertCommand(5, true);
    r.PushInsertTwistCommand(3);
    EXPECT_EQ(Commands(r), (std::vector<std::pair<bool, int>>{{false, 2}}));
    r.executing = 0;
    r.PushInsertTwistCommand(3);
    EXPECT_EQ(Commands(r), (std::vector<std::pair<bool, int>>{{false, 2}, {false, -3}}));

    r.Invalidate();
    EXPECT_FALSE(r.isValid);
    EXPECT_TRUE(r.GetCommands().empty());
    EXPECT_EQ(r.zoneStyle, PanelEnums::ZONE_RADIAL_FWD);
    EXPECT_EQ(r.panelCount, 9);
    EXPECT_EQ(r.spacingAngle, 7.5);
    EXPECT_EQ(r.endPosition, 140.0);
    EXPECT_TRUE(r.hasCornerSpread);
    // The commands are freed through their base.
    static_assert(std::has_virtual_destructor_v<Record::ScriptCommand>);
}

// An insert command makes its seam again next to seam index, towards the next seam
// when after, else towards the previous one (or the zone's edge beyond).
TEST(CSeamCutRecordTest, InsertCommandInsertsBesideItsSeamInItsDirection)
{
    struct Case {
        int index;
        bool after;
        int at; // where the new seam lands; -1 for none
        double left, right;
    };
    const Case cases[] = {
        {0, true, 1, 45.0, 55.0},
        {0, false, 0, 15.0, 20.0},
        {1, true, 2, 80.0, 85.0},
        {2, true, -1, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        CSailZone zone;
        CSailZoneContents& contents = zone.GetZoneData();
        contents.SetStyle(PanelEnums::ZONE_CROSS_CUT);
        contents.AddCrossCut(30.0, 40.0);
        contents.AddCrossCut(60.0, 70.0);
        Record::InsertCommand(c.index, c.after).Execute(&zone);
        ASSERT_EQ(contents.GetNumCuts(), c.at < 0 ? 2 : 3) << c.index << c.after;
        if (c.at >= 0) {
            // The cut's own ends: the seam's copy is made when it is stored.
            const CSailCut& seam = *contents.GetCut(c.at);
            EXPECT_EQ(seam.GetLeft(), c.left) << c.index << c.after;
            EXPECT_EQ(seam.GetRight(), c.right) << c.index << c.after;
        }
    }
    Record::InsertCommand(0, true).Execute(nullptr);
}

// A replay empties the zone's seams, gives its contents the recorded style, walks its
// commands and leaves the list and the idle state as they were.
TEST(CSeamCutRecordTest, ReplayEmptiesTheZoneAndKeepsItsCommands)
{
    Record r;
    r.PushInsertCommand(0, true);
    r.PushInsertCommand(1, false);
    r.PushInsertTwistCommand(2);
    // A style without a generator: the replay makes no seams of its own.
    r.zoneStyle = static_cast<PanelEnums::EnumZoneStyle_t>(7);
    CSailZone zone;
    zone.GetZoneData().AddCrossCut(30.0, 40.0);
    r.Execute(&zone);
    EXPECT_EQ(zone.GetZoneData().GetNumCuts(), 0);
    EXPECT_EQ(zone.GetZoneData().GetStyle(), r.zoneStyle);
    EXPECT_EQ(Commands(r), (std::vector<std::pair<bool, int>>{{true, 0}, {false, 1}, {false, -2}}));
    EXPECT_EQ(r.executing, 0);
    r.Execute(nullptr);
}

namespace {

// Stands in for the zone's contents in a replay: keeps each call with its arguments.
class RecordingTarget final : public Record::Target {
public:
    std::vector<std::string> calls;

    void DeleteAll() override { calls.emplace_back("DeleteAll"); }
    void SetStyle(PanelEnums::EnumZoneStyle_t style) override { Add("SetStyle", style); }
    void AddCrossPanels(CSailZone* zone, int count, double width, bool byWidth, double startPos,
                        PanelEnums::EnumCutStyle_t cutStyle, double endPos, double angle, int fromIndex, int toIndex,
                        PanelEnums::EnumMaterialAlignment_t alignment) override
    {
        Add("AddCrossPanels", Zone(zone), count, width, byWidth, startPos, cutStyle, endPos, angle, fromIndex, toIndex,
            alignment);
    }
    void AddRadialPanelsAft(CSailZone* zone, int count, double value, PanelEnums::EnumSeamCalc_t calc, double base,
                            double limit, int fromIndex, int toIndex,
                            PanelEnums::EnumMaterialAlignment_t alignment) override
    {
        Add("AddRadialPanelsAft", Zone(zone), count, value, calc, base, limit, fromIndex, toIndex, alignment);
    }
    void AddRadialPanelsFwd(CSailZone* zone, int count, double value, PanelEnums::EnumSeamCalc_t calc, double base,
                            double limit, int fromIndex, int toIndex,
                            PanelEnums::EnumMaterialAlignment_t alignment) override
    {
        Add("AddRadialPanelsFwd", Zone(zone), count, value, calc, base, limit, fromIndex, toIndex, alignment);
    }
    void AddRadialPanelsAftTopsail(CSailZone* zone, int count, double value, PanelEnums::EnumSeamCalc_t calc,
                                   double base, double limit, int fromIndex, int toIndex,
                                   PanelEnums::EnumMaterialAlignment_t alignment) override
    {
        Add("AddRadialPanelsAftTopsail", Zone(zone), count, value, calc, base, limit, fromIndex, toIndex, alignment);
    }
    void AddRadialPanelsFwdTopsail(CSailZone* zone, int count, double value, PanelEnums::EnumSeamCalc_t calc,
                                   double base, double limit, int fromIndex, int toIndex,
                                   PanelEnums::EnumMaterialAlignment_t alignment) override
    {
        Add("AddRadialPanelsFwdTopsail", Zone(zone), count, value, calc, base, limit, fromIndex, toIndex, alignment);
    }
    void AddVerticalPanels(CSailZone* zone, int count, double width, bool byWidth,
                           PanelEnums::EnumGenAlignment_t genAlignment, int fromIndex, int toIndex, double topExponent,
                           double bottomExponent, double topExtent,
                           PanelEnums::EnumMaterialAlignment_t alignment) override
    {
        Add("AddVerticalPanels", Zone(zone), count, width, byWidth, genAlignment, fromIndex, toIndex, topExponent,
            bottomExponent, topExtent, alignment);
    }
    void AddFanCutPanels(CSailZone* zone, int count, double width, bool byWidth, double startPos,
                         PanelEnums::EnumCutStyle_t cutStyle, double endPos, double angle, int fromIndex, int toIndex,
                         PanelEnums::EnumMaterialAlignment_t alignment) override
    {
        Add("AddFanCutPanels", Zone(zone), count, width, byWidth, startPos, cutStyle, endPos, angle, fromIndex,
            toIndex, alignment);
    }
    void SpreadRadialCornerFwd(CSailZone* zone, double side, double bottom, double spacing, int mode,
                               bool absolute) override
    {
        Add("SpreadRadialCornerFwd", Zone(zone), side, bottom, spacing, mode, absolute);
    }
    void SpreadRadialCornerAft(CSailZone* zone, double side, double bottom, double spacing, int mode,
                               bool absolute) override
    {
        Add("SpreadRadialCornerAft", Zone(zone), side, bottom, spacing, mode, absolute);
    }

    // The zone a call was handed, by name.
    CSailZone* expectedZone = nullptr;

private:
    std::string Zone(CSailZone* zone) const { return zone == expectedZone ? "zone" : "other"; }
    template <class... Args>
    void Add(const char* name, Args... args)
    {
        std::ostringstream s;
        s << name;
        ((s << ' ' << args), ...);
        calls.push_back(s.str());
    }
};

} // namespace

// Each generator records itself as it lays its seams; a replay hands the same arguments
// back to the same generator, after emptying the seams and setting the style, from and
// to index 0 (the whole zone), and then the corner spread.
TEST(CSeamCutRecordTest, AReplayCallsTheRecordedGeneratorWithItsOwnArguments)
{
    using Lay = void (*)(CSailZone&);
    struct Case {
        const char* name;
        Lay lay;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"cross-cut by width",
         [](CSailZone& z) {
             z.GetZoneData().AddCrossPanels(&z, 7, 90000.0, true, 12.5, PanelEnums::CUT_ANGLE_TO_LEECH, 55.0, 0.3, 2,
                                            5, PanelEnums::MATERIAL_ALIGNMENT_2);
         },
         {"DeleteAll", "SetStyle 0", "AddCrossPanels zone 7 90000 1 12.5 3 0 0.3 0 0 2"}},
        {"radial aft by angle with a corner spread",
         [](CSailZone& z) {
             z.GetZoneData().AddRadialPanelsAft(&z, 9, 7.5, PanelEnums::SEAM_CALC_ANGLE, 1.1, 140.0, 1, 4,
                                                PanelEnums::MATERIAL_ALIGNMENT_1);
             z.GetSeamScriptData().SetCornerSpread(false, 0.2, 0.3, 400.0, 2, true);
         },
         {"DeleteAll", "SetStyle 2", "AddRadialPanelsAft zone 9 7.5 2 1.1 140 0 0 1",
          "SpreadRadialCornerAft zone 0.2 0.3 400 2 1"}},
        {"topsail fan forward by count",
         [](CSailZone& z) {
             z.GetZoneData().AddRadialPanelsFwdTopsail(&z, 6, 0.0, PanelEnums::SEAM_CALC_COUNT, 1.0, 100.0, 0, 0,
                                                       PanelEnums::MATERIAL_ALIGNMENT_0);
         },
         {"DeleteAll", "SetStyle 3", "AddRadialPanelsFwdTopsail zone 6 0 0 1 100 0 0 0"}},
        {"vertical by count",
         [](CSailZone& z) {
             z.GetZoneData().AddVerticalPanels(&z, 4, 70000.0, false, PanelEnums::GEN_ALIGN_RADIAL, 1, 3, 1.5, 2.5,
                                               80.0, PanelEnums::MATERIAL_ALIGNMENT_1);
         },
         {"DeleteAll", "SetStyle 4", "AddVerticalPanels zone 4 70000 0 2 0 0 1.5 2.5 80 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSailZone zone;
        c.lay(zone);
        Record replay;
        replay = zone.GetSeamScriptData();
        RecordingTarget target;
        target.expectedZone = &zone;
        replay.Execute(&zone, target);
        EXPECT_EQ(target.calls, c.calls);
        EXPECT_EQ(replay.executing, 0);
    }
}

// The seam edits are made again on the zone's own contents after the generator ran.
TEST(CSeamCutRecordTest, AReplayMakesTheSeamEditsOnTheZoneAfterItsGenerator)
{
    CSailZone zone;
    zone.GetZoneData().AddCrossCut(30.0, 40.0);
    zone.GetZoneData().AddCrossCut(60.0, 70.0);
    Record r;
    r.SetData(PanelEnums::ZONE_CROSS_CUT, PanelEnums::CUT_PARALLEL_TO_FOOT, PanelEnums::SEAM_CALC_COUNT,
              PanelEnums::MATERIAL_ALIGNMENT_0, 3, 0.0, 0.0, 0.0);
    r.PushInsertCommand(0, true);
    RecordingTarget target;
    target.expectedZone = &zone;
    r.Execute(&zone, target);
    // The recorder laid nothing and emptied nothing: the insert found the two seams
    // still there and put a third between them.
    EXPECT_EQ(target.calls.size(), 3u);
    EXPECT_EQ(zone.GetZoneData().GetNumCuts(), 3);
}
