// UD-tape machines in the document archive (the current record, records of the older
// schemas, damaged counts), their checks, band queries and report.
#include "fibres/library/CUDTapeMachine.h"

#include "platform/Archive.h"
#include "settings/FiberMaterial.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"
#include "support/ArchiveBytes.h"
#include "support/LittleEndianBytes.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

namespace udtape_machine_archive {

using testsupport::LittleEndianBytes;

LibraryTemplate<FiberMaterial>& Tapes() { return GetGlobalSettings()->GetTapeMaterialLib(); }

// Ids no library entry uses, taken out again after each test.
constexpr int kOwnId = 525252;
constexpr int kCarriedId = 535353;

// The tests use the library line as a snapshot of a machine. It shows the doubles with six
// significant digits, so 0.0872664626 appears as 0.0872665, and it leaves out the id, which has to
// be checked separately.
CString LineOf(const CUDTapeMachine& m)
{
    CString line;
    m.ToStr(line);
    return line;
}

// The default pitches and 16 material ids of 0, none of them in the library.
LittleEndianBytes DefaultTows()
{
    LittleEndianBytes b;
    b.I32(16).I32(8).I32(5080);
    // Sixteen tows have fifteen pitches. The seven of 5080 lie between the eight inner tows 4 to
    // 11. The four of 4630 on either side lie within an outer block and across its border with the
    // inner one.
    for (int s : {4630, 4630, 4630, 4630, 5080, 5080, 5080, 5080, 5080, 5080, 5080, 4630, 4630, 4630, 4630})
        b.I32(s);
    // Each tow stores its material id and a byte telling whether the material itself follows. It
    // is 0 here because the library has no material 0.
    for (int i = 0; i < 16; ++i)
        b.I32(0).U8(0);
    return b;
}

// The bytes start with the class record, which Serialize reads itself. The check on the bytes left
// catches a schema that reads too few fields.
void LoadMachine(CUDTapeMachine& m, const std::vector<BYTE>& bytes)
{
    CMemFile mem(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&mem, CArchive::load);
    m.Serialize(ar);
    EXPECT_EQ(ar.BytesLeft(), 0u);
}

class UDTapeMachineArchive : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(Tapes().Find(0), nullptr) << "tow material 0 is no library entry here";
        for (int id : {kOwnId, kCarriedId})
            ASSERT_EQ(Tapes().Find(id), nullptr);
        // A new material brings its own id, and update_id is called until that reaches the one the
        // tests use. This needs a starting id no higher than kOwnId and steps that land on it, and
        // it is done before Add so that the library entry has its final id.
        auto* own = new FiberMaterial("Archive own tape", 1.0e11, 4.0e9, 0.3, 1600.0, 0.0002);
        while (own->GetId() < kOwnId)
            own->update_id();
        Tapes().Add(own);
    }
    void TearDown() override
    {
        for (int id : {kOwnId, kCarriedId})
            Tapes().erase(id);
    }
};

TEST_F(UDTapeMachineArchive, DefaultNamedMachineRecord)
{
    CUDTapeMachine machine("Test");
    LittleEndianBytes expected;
    expected.NewClass("CUDTapeMachine", 3).Str("Test").Append(DefaultTows());
    // The four doubles are segment length, segment angle, overlap and depth limit. Schema 2 lacks
    // the last and schema 1 lacks them all.
    expected.F64(50000.0).F64(0.0872664626).F64(5000.0).F64(5000.0);
    const std::vector<BYTE> bytes = testsupport::Store(machine);
    EXPECT_EQ(bytes, expected.b);

    CUDTapeMachine back;
    LoadMachine(back, bytes);
    EXPECT_EQ(LineOf(back), LineOf(machine));
    EXPECT_EQ(back.GetId(), 0) << "reading leaves the id to the caller";
}

TEST_F(UDTapeMachineArchive, OlderSchemasKeepTheDoublesTheyLack)
{
    LittleEndianBytes schema1;
    // Two tows, none of them inner, width 6000, one pitch of 5500 and the material ids 3 and 4
    // without their materials. The record ends there.
    schema1.NewClass("CUDTapeMachine", 1).Str("Old").I32(2).I32(0).I32(6000).I32(5500).I32(3).U8(0).I32(4).U8(0);
    CUDTapeMachine one;
    one.SetFiberOverlap(123.0); // a schema-1 record says nothing of it
    LoadMachine(one, schema1.b);
    // The overlap of 123 set beforehand survives and the other three doubles keep their defaults,
    // so reading must not reset what the record does not hold.
    EXPECT_STREQ(LineOf(one), "3 Old: 2 0 6000 5500 3 4 50000 0.0872665 123 5000");

    LittleEndianBytes schema2;
    schema2.NewClass("CUDTapeMachine", 2).Str("Mid").I32(2).I32(0).I32(6000).I32(5500).I32(3).U8(0).I32(4).U8(0);
    // Length, angle and overlap are given. The depth limit is missing, and so the line below still
    // ends in the default 5000.
    schema2.F64(25000.0).F64(0.25).F64(700.0);
    CUDTapeMachine two;
    LoadMachine(two, schema2.b);
    EXPECT_STREQ(LineOf(two), "3 Mid: 2 0 6000 5500 3 4 25000 0.25 700 5000");
}

TEST_F(UDTapeMachineArchive, MaterialsTravelWithTheMachineAndFillOnlyGaps)
{
    auto* carried = new FiberMaterial("Carried tape", 2.0e11, 5.0e9, 0.3, 1500.0, 0.0002);
    while (carried->GetId() < kCarriedId)
        carried->update_id();
    Tapes().Add(carried);
    CUDTapeMachine machine("Carrier");
    machine.SetNumTows(2);
    machine.SetMaterial(kOwnId, 0);
    machine.SetMaterial(kCarriedId, 1);
    // The machine is stored while both materials are in the library, since that is when they are
    // written along with it. Erasing one and renaming the other afterwards imitates a library in
    // which one id is missing and the other has moved on.
    const std::vector<BYTE> bytes = testsupport::Store(machine);
    Tapes().erase(kCarriedId);
    Tapes().Find(kOwnId)->SetName("Renamed here");
    // Counted after the erase, so the one entry more is the carried material coming back.
    const int entries = Tapes().size();

    CUDTapeMachine back;
    LoadMachine(back, bytes);
    EXPECT_EQ(LineOf(back), LineOf(machine));
    EXPECT_EQ(Tapes().size(), entries + 1);
    EXPECT_STREQ(Tapes().Find(kOwnId)->GetName(), "Renamed here");
    ASSERT_NE(Tapes().Find(kCarriedId), nullptr);
    EXPECT_STREQ(Tapes().Find(kCarriedId)->GetName(), "Carried tape");
    EXPECT_TRUE(Tapes().Find(kCarriedId)->IsUserData());
}

TEST_F(UDTapeMachineArchive, DamagedCountsRaiseBeforeAnythingChanges)
{
    auto record = [](int tows, bool withDoubles) {
        LittleEndianBytes r;
        // The bytes are those of a two-tow machine whatever count is passed in: one pitch and two
        // materials. The count is thus the damage in the first three cases.
        r.NewClass("CUDTapeMachine", 3).Str("D").I32(tows).I32(1).I32(5080).I32(4630).I32(0).U8(0).I32(0).U8(0);
        if (withDoubles)
            r.F64(1.0).F64(2.0).F64(3.0).F64(4.0);
        return r.b;
    };
    const struct {
        const char* what;
        std::vector<BYTE> bytes;
    } cases[] = {
        {"a negative tow count", record(-1, true)},
        {"no tows", record(0, true)},
        {"more tows than the bytes hold", record(1 << 29, true)},
        {"the doubles missing", record(2, false)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The last case reads soundly through both materials and fails at the doubles. The
        // unchanged line then shows that nothing is handed to the machine before the record is
        // complete.
        CUDTapeMachine machine("Kept");
        const CString before = LineOf(machine);
        CMemFile mem(c.bytes.data(), static_cast<UINT>(c.bytes.size()));
        CArchive ar(&mem, CArchive::load);
        EXPECT_THROW(machine.Serialize(ar), CArchiveException);
        EXPECT_EQ(LineOf(machine), before);
    }
}

// One head as each reader takes it: the document record, the X7MP record and the
// library line.
struct StoredHead {
    const char* what;
    int inner;
    int width;
    // One pitch lies between each two neighbouring tows, so the tow count is the number of pitches
    // plus one.
    std::vector<int> pitches;
};

std::vector<BYTE> HeadRecord(const StoredHead& h, bool x7mp)
{
    LittleEndianBytes r;
    r.NewClass("CUDTapeMachine", 3).Str("H").I32(static_cast<int>(h.pitches.size()) + 1).I32(h.inner).I32(h.width);
    for (int p : h.pitches)
        r.I32(p);
    // The loop runs up to and including the size because there is one material more than there are
    // pitches.
    for (size_t i = 0; i <= h.pitches.size(); ++i)
        r.I32(0).U8(0);
    // An X7MP record ends with the materials. The doubles belong to the document record alone.
    if (!x7mp)
        r.F64(50000.0).F64(0.0872664626).F64(5000.0).F64(5000.0);
    return r.b;
}

CString HeadLine(const StoredHead& h)
{
    std::string line = "3 H: " + std::to_string(h.pitches.size() + 1) + " " + std::to_string(h.inner) + " " +
                       std::to_string(h.width);
    for (int p : h.pitches)
        line += " " + std::to_string(p);
    for (size_t i = 0; i <= h.pitches.size(); ++i)
        line += " 0";
    // These are the doubles of HeadRecord and also the defaults. Machines from all three readers
    // can therefore give the same line, though the X7MP record carries no doubles.
    return CString(line + " 50000 0.0872664626 5000 5000");
}

TEST_F(UDTapeMachineArchive, HeadsWhoseOffsetsLeaveTheIntRangeAreRefusedByEveryReader)
{
    constexpr int kLongest = 100000000; // 1 km
    // These heads sit at the edges of what is accepted. Negative pitches are allowed: the second
    // head measures 5080 + 4630 - 4630 + 5080 = 10160. The third adds up to 2e8, which is still
    // below an eighth of the int range, about 2.68e8.
    const StoredHead kept[] = {
        {"two tows edge to edge", 0, 5080, {5080}},
        {"overlapping and crossing pitches", 1, 5080, {4630, -4630, 5080}},
        {"a tow and pitch of the longest length", 2, kLongest, {kLongest}},
        {"no inner tows, or every tow inner", 3, 5080, {5080, 5080}},
    };
    // Two tows of 2e9 would reach 4e9, past the int limit of about 2.15e9. Three lengths of 1e8
    // are each allowed but add up to 3e8, more than the eighth of about 2.68e8. The last inner
    // count is 2^29 + 1, just over a quarter of the range.
    const StoredHead refused[] = {
        {"the fuzzed head of two 2e9 tows", 0, 2000000000, {2000000000}},
        {"a tow beyond the longest length", 0, kLongest + 1, {5080}},
        {"a pitch below minus the longest length", 0, 5080, {-kLongest - 1}},
        {"three lengths past an eighth of the int range", 0, kLongest, {kLongest, kLongest}},
        {"an inner count at the int limit", INT_MIN, 5080, {5080}},
        {"an inner count past a quarter of the int range", (1 << 29) + 1, 5080, {5080}},
    };
    for (const StoredHead& h : kept) {
        SCOPED_TRACE(h.what);
        // The band is as wide as the pitches together plus one tow. It is summed in long long so
        // that the test's own arithmetic cannot overflow.
        long long sum = h.width;
        for (int p : h.pitches)
            sum += p;
        CUDTapeMachine fromRecord, fromX7MP, fromLine;
        testsupport::Load(fromRecord, HeadRecord(h, false));
        const std::vector<BYTE> x7mp = HeadRecord(h, true);
        CMemFile mem(x7mp.data(), static_cast<UINT>(x7mp.size()));
        CArchive ar(&mem, CArchive::load);
        fromX7MP.ReadX7MP(ar);
        // This is an assertion because the line of fromLine is what the other two machines are
        // compared with.
        ASSERT_TRUE(fromLine.FromStr(HeadLine(h)));
        for (const CUDTapeMachine* m : {&fromRecord, &fromX7MP, &fromLine}) {
            EXPECT_EQ(m->GetTapeWidth(), sum);
            EXPECT_EQ(LineOf(*m), LineOf(fromLine));
        }
        EXPECT_EQ(testsupport::Store(fromRecord), HeadRecord(h, false));
    }
    for (const StoredHead& h : refused) {
        SCOPED_TRACE(h.what);
        // The record and the X7MP reader both work on this machine, so one comparison after the
        // two failures covers both. For the library line only the refusal is checked.
        CUDTapeMachine machine("Kept");
        const CString before = LineOf(machine);
        EXPECT_THROW(testsupport::Load(machine, HeadRecord(h, false)), CArchiveException);
        const std::vector<BYTE> x7mp = HeadRecord(h, true);
        CMemFile mem(x7mp.data(), static_cast<UINT>(x7mp.size()));
        CArchive ar(&mem, CArchive::load);
        EXPECT_THROW(machine.ReadX7MP(ar), CArchiveException);
        EXPECT_EQ(LineOf(machine), before);
        CUDTapeMachine fromLine;
        EXPECT_FALSE(fromLine.FromStr(HeadLine(h)));
    }
}

TEST_F(UDTapeMachineArchive, IsValidReportsTheFirstFailingCheck)
{
    // Each tow gets the material that SetUp added. The default id 0 is in no library entry and
    // would fail the material check, hiding the fault a case is about.
    auto valid = [] {
        CUDTapeMachine m("Valid");
        for (int i = 0; i < 16; ++i)
            m.SetMaterial(kOwnId, i);
        return m;
    };
    CUDTapeMachine tooManyInner = valid();
    tooManyInner.SetNumInnerTows(17);
    tooManyInner.SetTowWidth(0); // also wrong, but the counts are checked first
    CUDTapeMachine noWidth = valid();
    noWidth.SetTowWidth(0);
    CUDTapeMachine unnamed = valid();
    unnamed.SetName("");
    // A second fault, an unknown material on tow 3, shows that the name is checked before the
    // materials.
    unnamed.SetMaterial(0, 3);
    CUDTapeMachine missing = valid();
    // The bad id sits on the last of the 16 tows, so the check has to run to the end of the list.
    missing.SetMaterial(999999, 15);
    CUDTapeMachine colon = valid();
    colon.SetName("Head: wide");
    const struct {
        const char* what;
        CUDTapeMachine machine;
        const char* message;
    } cases[] = {
        {"inner above tows", tooManyInner, "Machine has invalid tow counts."},
        {"no width", noWidth, "Machine has invalid tow width."},
        {"no name", unnamed, "Machine name is empty."},
        {"unknown material", missing, "Machine material not found."},
        {"colon in the name", colon, "Machine name may not contain ':'."},
    };
    for (const auto& c : cases) {
        // The starting text shows whether the message was written: a failing check replaces it,
        // and a machine that passes leaves it alone.
        CString message = "untouched";
        EXPECT_FALSE(c.machine.IsValid(message)) << c.what;
        EXPECT_STREQ(message, c.message) << c.what;
    }
    CString message = "untouched";
    EXPECT_TRUE(valid().IsValid(message));
    EXPECT_STREQ(message, "untouched");

    // What the colon check protects: the line of such a machine does not read back.
    CUDTapeMachine back;
    // The line begins "3 Head: wide: 16". The name ends at the first colon, and the reader then
    // meets the word "wide" where the tow count should stand.
    EXPECT_FALSE(back.FromStr(LineOf(colon)));
}

TEST_F(UDTapeMachineArchive, ColourOfATowComesFromItsMaterial)
{
    Tapes().Find(kOwnId)->SetColor(colourRef(0.25f, 0.5f, 0.75f));
    CUDTapeMachine machine("Colours");
    machine.SetMaterial(kOwnId, 1);
    const colourRef own = machine.GetTapeTowColour(1);
    EXPECT_EQ(own.b, 0.75f);
    // Tow 0 has material id 0, which the library lacks, and 16 is one past the last tow. Both give
    // opaque black.
    for (int i : {0, 16}) {
        const colourRef black = machine.GetTapeTowColour(i);
        EXPECT_EQ(black.r + black.g + black.b, 0.0f);
        EXPECT_EQ(black.a, 1.0f);
    }
}

} // namespace udtape_machine_archive

namespace udtape_machine_bands {

CUDTapeConfig WithMode(int mode)
{
    CUDTapeConfig c;
    c.SetMode(mode);
    return c;
}

TEST(CUDTapeMachineBandsTest, WidthAndOverlapOfTheActiveBand)
{
    const CUDTapeMachine machine("Bands");
    // Eight pitches of 4630 and seven of 5080 make 72600, and the width of one tow brings that to
    // 77680.
    EXPECT_EQ(machine.GetTapeWidth(), 77680);
    CUDTapeConfig none = WithMode(CUDTapeConfig::TOWS_CUSTOM);
    CUDTapeConfig tow0 = WithMode(CUDTapeConfig::TOWS_CUSTOM);
    CUDTapeConfig tow5 = WithMode(CUDTapeConfig::TOWS_CUSTOM);
    for (int i = 0; i < CUDTapeConfig::kTowFlagCount; ++i) {
        // Sets flags from 16 upwards, beyond the head's tows 0 to 15. They must not count as
        // active tows.
        none.SetTowFlag(i, i >= 16);
        tow0.SetTowFlag(i, i == 0);
        tow5.SetTowFlag(i, i == 5);
    }
    // An outer block of four tows measures 3 * 4630 + 5080 = 18970, the inner eight 7 * 5080 +
    // 5080 = 40640. The overlap is tow width less pitch, 5080 - 4630 = 450 in the outer blocks and
    // 0 among the inner tows. A single tow has no neighbour and overlaps by 0. Without an active
    // tow the width is still that of one tow.
    const struct {
        const char* what;
        CUDTapeConfig config;
        int count;
        int width;
        int overlap;
    } cases[] = {
        {"all", WithMode(CUDTapeConfig::TOWS_ALL), 16, 77680, 450},
        {"outer 1", WithMode(CUDTapeConfig::TOWS_OUTER_1), 4, 18970, 450},
        {"outer 2", WithMode(CUDTapeConfig::TOWS_OUTER_2), 4, 18970, 450},
        {"inner", WithMode(CUDTapeConfig::TOWS_INNER), 8, 40640, 0},
        {"tow 5 alone", tow5, 1, 5080, 0},
        {"tow 0 alone", tow0, 1, 5080, 0},
        {"no tow of the head", none, 0, 5080, 0},
        {"unknown mode", WithMode(8), 0, 5080, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int first = 0;
        int last = 0;
        EXPECT_EQ(machine.GetNumActiveTows(c.config), c.count);
        EXPECT_EQ(machine.GetNumActiveTows(c.config, first, last), c.count);
        EXPECT_EQ(machine.GetTapeWidth(c.config), c.width);
        EXPECT_EQ(machine.GetLastTowOverlap(c.config), c.overlap);
    }
}

TEST(CUDTapeMachineBandsTest, ReportListsEachTowsMaterialAndPitch)
{
    CUDTapeMachine machine("Report");
    machine.SetNumTows(3);
    machine.SetNumInnerTows(1);
    machine.SetSpacing(4630, 0);
    const CString report = machine.GetTextInfo();
    // Unit and conversion are taken from the settings, so the expected text follows whichever
    // display unit is in force.
    const std::string unit = GetGlobalSettings()->GetUiUnitSmallStr().str();
    const double towWidth = GetGlobalSettings()->ToUiUnitsSmall(5080);
    const double pitch = GetGlobalSettings()->ToUiUnitsSmall(4630);
    char expected[512];
    // One row for each tow, with a blank where the material name would stand. The second pitch of
    // 4630 is the default one, and the last tow has no pitch after it and shows 0.00.
    std::snprintf(expected, sizeof expected,
                  "\nMachine\n==================================\n\nName:\tReport\nTows: \t3\nInner Tows: \t1\n"
                  "Tow Width: \t%.2f %s\n\nMaterial \tPitch (%s)\n \t%.2f\n \t%.2f\n \t0.00\n",
                  towWidth, unit.c_str(), unit.c_str(), pitch, pitch);
    EXPECT_STREQ(report, expected);
    // If the conversion gave 0, the expected text would be built from zeros as well and the
    // comparison above would prove little.
    EXPECT_NE(towWidth, 0.0);
}

} // namespace udtape_machine_bands
