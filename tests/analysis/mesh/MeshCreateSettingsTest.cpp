// The settings for creating analysis meshes: lattice sizes, head divisions, named reef
// set-ups, the exchange with the stored record, its deltas and its archive forms.
#include "analysis/mesh/CMeshCreateUtilsBase.h"
#include "analysis/mesh/MeshCreateUtilsBaseData.h"

#include "platform/Archive.h"
#include "platform/File.h"
#include "support/ArchiveBytes.h"
#include "support/RecordBytes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using testsupport::RecordBytes;

TEST(MeshCreateSettings, DimsByPresetRatioAndLuffLevel)
{
    const struct {
        MeshConsts::MeshDensType preset;
        double ratio;
        int level;
        bool customOn, structural;
        int nu, nv, luff;
        double spacing;
    } cases[] = {
        {MeshConsts::Coarse, 3.0, 0, false, false, 9, 25, 15, 0.0},
        {MeshConsts::Medium, 3.0, 1, false, false, 13, 37, 27, 0.0},
        {MeshConsts::Fine, 2.5, 2, false, false, 17, 41, 40, 0.0},
        {MeshConsts::Fine, 2.5, 2, false, true, 17, 41, 27, 0.0},
        {MeshConsts::Medium, 3.0, 1, false, true, 13, 37, 21, 0.0},
        {MeshConsts::Medium, 3.0, 7, false, true, 13, 37, 15, 0.0},
        {MeshConsts::Medium, 3.0, 2, true, false, 13, 37, 20, 0.0},
        // Spacing presets leave nu and nv as they were handed in.
        {MeshConsts::CoarseAbs, 3.0, 0, false, false, -1, -1, 15, 0.1},
        {MeshConsts::MediumAbs, 3.0, 0, false, false, -1, -1, 15, 0.5},
        {MeshConsts::FineAbs, 3.0, 0, false, false, -1, -1, 15, 0.2},
        {MeshConsts::Custom, 3.0, 0, false, false, 5, 13, 15, 0.0},
        {MeshConsts::CustomSpacing, 3.0, 0, false, false, -1, -1, 15, 0.5},
    };
    for (const auto& c : cases) {
        CMeshCreateUtilsBase s;
        s.m_density = c.preset;
        s.m_luffLevel = c.level;
        s.m_customLuffSegmentsOn = c.customOn;
        // The -1 values are sentinels: they survive in nu and nv for the spacing presets, while
        // spacing must be overwritten even by the lattice presets, which report 0.0.
        int nu = -1, nv = -1, luff = 0;
        double spacing = -1.0;
        s.GetDims(c.ratio, nu, nv, luff, spacing, c.structural);
        EXPECT_EQ(nu, c.nu) << c.preset;
        EXPECT_EQ(nv, c.nv) << c.preset;
        EXPECT_EQ(luff, c.luff) << c.preset << " level " << c.level;
        EXPECT_EQ(spacing, c.spacing) << c.preset;
    }
}

// With 20 segments on a luff of 10000, half a segment is 250, and the counts fit floor(head / 250)
// + 1: 300 gives 2 and 1000 gives 5. The head of 6001 over a foot of 3000 breaks that pattern,
// giving 1 instead of 25.
TEST(MeshCreateSettings, HeadDivisionsAreHalfLuffSegmentsOfTheHeadBoard)
{
    const CMeshCreateUtilsBase s;
    const struct {
        double head, foot;
        int expected;
    } cases[] = {{300, 3000, 2}, {6001, 3000, 1}, {150, 3000, 1}, {151, 3000, 1}, {1000, 3000, 5}};
    for (const auto& c : cases)
        EXPECT_EQ(s.GetMinSegmentNum(20, c.head, 10000, c.foot), c.expected) << c.head;
    EXPECT_EQ(s.get_head_frac(3, 1.0, 2.0), 0.5);
}

// Both set-ups carry the same name but different positions, so the heights returned tell which
// slot was matched: 10 would be slot 1, 20 is slot 3.
TEST(MeshCreateSettings, LaterOfTwoAlikeNamedReefsWins)
{
    CMeshCreateUtilsBase s;
    s.m_reefSetups[1].name = "Reef 1";
    s.m_reefSetups[1].firstPos = 10.0;
    s.m_reefSetups[3].name = "Reef 1";
    s.m_reefSetups[3].mode = MeshReefingOptions::LuffToLeech;
    s.m_reefSetups[3].firstPos = 20.0;
    s.m_reefSetups[3].secondPos = 25.0;
    const MeshReefingOptions found = s.GetReefOptions("Reef 1");
    EXPECT_EQ(found.mode, MeshReefingOptions::LuffToLeech);
    EXPECT_EQ(found.name, CString("Reef 1"));
    EXPECT_EQ(s.GetLuffReefHeight("Reef 1"), 20.0);
    EXPECT_EQ(s.GetLeechReefHeight("Reef 1"), 25.0);
    // Names are matched with their case, and a name that matches nothing yields height 0 and the
    // mode NotReefed, not an error.
    EXPECT_EQ(s.GetLuffReefHeight("reef 1"), 0.0);
    EXPECT_EQ(s.GetReefOptions("Reef 2").mode, MeshReefingOptions::NotReefed);
    // The empty name is every unnamed set-up's: the last of them.
    EXPECT_EQ(s.GetReefOptions("").mode, MeshReefingOptions::NotReefed);
    // A copy of the settings keeps the set-ups' names.
    const CMeshCreateUtilsBase copy(s);
    EXPECT_EQ(copy.GetLuffReefHeight("Reef 1"), 20.0);
}

// A value flagged as a delta is added to the target, one without the flag replaces it. The default
// head fraction of 0.5 plus 0.1 becomes 0.6, and the target's own flag stays false.
TEST(MeshCreateSettings, DeltasAddIncrementsAndTakePlainValues)
{
    MeshCreateUtilsBaseData base;
    MeshCreateUtilsBaseData increment;
    increment.headFraction = {0.1, true};
    increment.value2 = {0.25, false};
    increment.customNu = 9;
    increment.flags[4] = true;
    increment.reefSetups[2].name = "Deep";
    increment.settingA = 77;
    increment.flag9 = true;
    // Set beforehand so that the plain 0.25 can be seen to clear the target's flag as well as
    // replace its value.
    base.value2.delta = true;
    base.ApplyDelta(increment);
    EXPECT_DOUBLE_EQ(base.headFraction.value, 0.6);
    EXPECT_FALSE(base.headFraction.delta);
    EXPECT_EQ(base.value2.value, 0.25);
    EXPECT_FALSE(base.value2.delta);
    EXPECT_EQ(base.customNu, 9);
    EXPECT_TRUE(base.flags[4]);
    EXPECT_EQ(base.reefSetups[2].name, CString("Deep"));
    // Setting A and flag 9 take no part in a delta: the increment's 77 and true are ignored.
    EXPECT_EQ(base.settingA, 0);
    EXPECT_FALSE(base.flag9);
    // An increment applied to an increment keeps the target's flag.
    MeshCreateUtilsBaseData target;
    target.customSpacing = {1.0, true};
    MeshCreateUtilsBaseData more;
    more.customSpacing = {0.5, true};
    target.ApplyDelta(more);
    EXPECT_EQ(target.customSpacing.value, 1.5);
    EXPECT_TRUE(target.customSpacing.delta);
}

// The fields outside the exchange are given values of their own before each call, so that a copy
// in either direction that touched them would show.
TEST(MeshCreateSettings, ExchangeWithTheRecordLeavesTheUnsharedFields)
{
    MeshCreateUtilsBaseData data;
    data.flags[0] = false;
    data.flags[6] = true;
    data.customLuffSegments = 33;
    data.headFraction = {0.3, true};
    data.halyardLuffOffset.value = 0.7;
    data.headDivisions = 4;
    data.reefSetups[4].name = "Storm";
    data.settingA = 5;
    CMeshCreateUtilsBase s;
    s.m_density = MeshConsts::Fine;
    s.m_luffLevel = 2;
    s.m_flags4to8[4] = true;
    s.m_flag9 = true;
    s.InitFromData(data);
    EXPECT_FALSE(s.m_gridFlag);
    // The record's flags count from 0 and the settings' array starts at flag 4, so flags[6] is
    // flag 7 and lands in m_flags4to8[3].
    EXPECT_TRUE(s.m_flags4to8[3]);
    EXPECT_TRUE(s.m_flags4to8[4]); // flag 8 is not exchanged
    EXPECT_EQ(s.m_customLuffSegments, 33);
    // The settings hold a bare number: the record's delta flag on the head fraction is not
    // applied, and 0.3 is taken as it is.
    EXPECT_EQ(s.m_headFraction, 0.3);
    EXPECT_EQ(s.m_halyardLuffOffset, 0.7);
    EXPECT_EQ(s.m_headDivisions, 4);
    EXPECT_EQ(s.m_reefSetups[4].name, CString("Storm"));
    EXPECT_EQ(s.m_density, MeshConsts::Fine);
    EXPECT_EQ(s.m_luffLevel, 2);
    EXPECT_TRUE(s.m_flag9);

    MeshCreateUtilsBaseData back;
    back.settingB = 8;
    back.value6 = 0.9;
    s.m_customNv = 21;
    s.UpdateToData(back);
    EXPECT_EQ(back.customNv, 21);
    EXPECT_FALSE(back.flags[0]);
    EXPECT_EQ(back.reefSetups[4].name, CString("Storm"));
    EXPECT_EQ(back.settingB, 8);
    EXPECT_EQ(back.value6, 0.9);
}

// Indices 5 and -1 lie just outside the slots 0 to 4. Comparing addresses proves that one object
// serves every bad index, in different records too, so a caller must not treat it as belonging to
// its record.
TEST(MeshCreateSettings, OutOfRangeSetupIsOneSharedDefault)
{
    MeshCreateUtilsBaseData data;
    EXPECT_EQ(&data.GetMeshReefingOptions(5), &data.GetMeshReefingOptions(-1));
    EXPECT_EQ(&data.GetMeshReefingOptions(4), &data.reefSetups[4]);
    MeshCreateUtilsBaseData other;
    EXPECT_EQ(&other.GetMeshReefingOptions(9), &data.GetMeshReefingOptions(5));
}

// ---- The archive forms.

void SettingsSetup(RecordBytes& r, int mode, const std::string& name, double first)
{
    // Each set-up is an object with its own schema number, 2 here, whatever the schema of the
    // record around it.
    r.Class("MeshReefingOptions", 2).I32(mode).Str(name).I32(-1).I32(0).F64(first).F64(0.0);
}

// The record's fields up to the set-ups, as the defaults hold them.
RecordBytes SettingsHead(int schema)
{
    // The schema changes only the header here: all three schemas share these fields and differ
    // from the set-ups onwards.
    RecordBytes r;
    r.Class("MeshCreateUtilsBaseData", schema);
    for (int f : {1, 0, 1, 0, 0, 0, 0})
        r.U8(f);
    // A double followed by a byte is a value with its delta flag. The integers 5 and 13 are the
    // custom lattice size.
    r.I32(20).F64(0.5).U8(0).F64(0.01).U8(0).F64(0.5).U8(0).I32(5).I32(13).U8(1).U8(0).F64(0.0).U8(0).I32(1);
    r.F64(1.0).U8(0);
    return r;
}

TEST(MeshCreateSettings, DefaultRecordBytes)
{
    RecordBytes expected = SettingsHead(3);
    // Schema 3 writes the number of set-ups before them; the two integers after them are settings
    // A and B.
    expected.I32(5);
    for (int i = 0; i < 5; ++i)
        SettingsSetup(expected, 0, "", 0.0);
    expected.I32(0).I32(0);
    MeshCreateUtilsBaseData data;
    data.flag9 = true; // neither flag 9 nor value 6 is stored
    data.value6 = 3.0;
    // The hand-built bytes spell out the layout, and the golden file holds the same record as a
    // fixed reference.
    EXPECT_EQ(testsupport::Store(data), expected.b);
    EXPECT_EQ(testsupport::Store(data), testsupport::Golden("analysis/mesh/MeshCreateUtilsBaseData_default.bin"));
}

TEST(MeshCreateSettings, StoredRecordReadsBackEqual)
{
    MeshCreateUtilsBaseData data;
    data.flags[5] = true;
    data.customLuffSegments = 31;
    data.customSpacing = {0.25, true};
    data.halyardOffsetEnabled = true;
    data.value5 = {2.0, true};
    data.reefSetups[3].name = "Second";
    data.reefSetups[3].mode = MeshReefingOptions::ParallelToFoot;
    data.reefSetups[3].firstPos = 30.0;
    data.settingA = 4;
    data.settingB = -2;
    MeshCreateUtilsBaseData back;
    testsupport::Load(back, testsupport::Store(data));
    // Comparing stored bytes covers every stored field at once, but a field that is never written
    // would pass unnoticed, hence the direct checks below.
    EXPECT_EQ(testsupport::Store(back), testsupport::Store(data));
    EXPECT_EQ(back.reefSetups[3].name, CString("Second"));
    EXPECT_EQ(back.customSpacing.value, 0.25);
    EXPECT_TRUE(back.customSpacing.delta);
}

// Schema 1 ends after three set-ups, and schema 2 adds settings A and B. Whatever the stream lacks
// keeps the value the record had before loading, so slot 4 stays "Kept" and under schema 1 the
// settings stay 1 and 2.
TEST(MeshCreateSettings, OlderSchemasHoldThreeSetupsWithoutACount)
{
    for (int schema : {1, 2}) {
        RecordBytes r = SettingsHead(schema);
        SettingsSetup(r, 2, "A", 10.0);
        SettingsSetup(r, 0, "B", 0.0);
        SettingsSetup(r, 3, "C", 30.0);
        if (schema == 2)
            r.I32(6).I32(7);
        MeshCreateUtilsBaseData data;
        data.settingA = 1;
        data.settingB = 2;
        data.reefSetups[4].name = "Kept";
        testsupport::Load(data, r.b);
        EXPECT_EQ(data.reefSetups[0].mode, 2) << schema;
        EXPECT_EQ(data.reefSetups[2].name, CString("C")) << schema;
        EXPECT_EQ(data.reefSetups[4].name, CString("Kept")) << schema;
        EXPECT_EQ(data.settingA, schema == 2 ? 6 : 1);
        EXPECT_EQ(data.settingB, schema == 2 ? 7 : 2);
    }
}

// The record has five slots, but all seven stored set-ups must be consumed, or settings A and B
// would be read from the middle of the sixth.
TEST(MeshCreateSettings, ExtraSetupsAreReadPastAndNegativeCountsRefused)
{
    // Seven set-ups, then the next value of the document.
    RecordBytes r = SettingsHead(3);
    r.I32(7);
    for (int i = 0; i < 7; ++i)
        SettingsSetup(r, 0, "S" + std::to_string(i), i);
    r.I32(11).I32(12).I32(4242);
    MeshCreateUtilsBaseData data;
    {
        CMemFile mem(r.b.data(), static_cast<UINT>(r.b.size()));
        CArchive ar(&mem, CArchive::load);
        // Serialize is called directly so that the archive stays open and the next value can prove
        // where reading stopped.
        data.Serialize(ar);
        int next = 0;
        ar >> next;
        EXPECT_EQ(next, 4242);
    }
    EXPECT_EQ(data.reefSetups[4].name, CString("S4"));
    EXPECT_EQ(data.settingA, 11);
    EXPECT_EQ(data.settingB, 12);

    // One count is negative, the other far beyond the single set-up that follows it.
    for (int count : {-1, 1000000}) {
        RecordBytes bad = SettingsHead(3);
        bad.I32(count);
        SettingsSetup(bad, 0, "", 0.0);
        MeshCreateUtilsBaseData untouched;
        untouched.customNu = 99;
        EXPECT_THROW(testsupport::Load(untouched, bad.b), CArchiveException) << count;
        // The stream holds customNu as 5 ahead of the bad count, so the surviving 99 shows that a
        // failed load leaves this field unchanged even though its stored value came first.
        EXPECT_EQ(untouched.customNu, 99);
    }
}

} // namespace
