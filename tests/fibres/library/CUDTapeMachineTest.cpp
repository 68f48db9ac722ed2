// UD-tape machines: their library line in the stream's number form, the versions it
// is read in, damaged lines, the tow list edits, and their record in the X7MP machine
// archive with the tape materials it carries.
#include "fibres/library/CUDTapeMachine.h"

#include "platform/Archive.h"
#include "settings/FiberMaterial.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"
#include "support/ArchiveBytes.h"
#include "support/LittleEndianBytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
CString Line(const CUDTapeMachine& m)
{
    CString line;
    m.ToStr(line);
    return line;
}
} // namespace

TEST(CUDTapeMachineTest, WritesTheDefaultMachineAndReadsItBack)
{
    const CUDTapeMachine machine("Test");
    // After version and name come the tow count, inner count, tow width, 15 pitches, 16 material
    // ids and the four doubles. The angle 0.0872664626 is shortened to the stream's six
    // significant digits.
    EXPECT_STREQ(Line(machine),
                 "3 Test: 16 8 5080 4630 4630 4630 4630 5080 5080 5080 5080 5080 5080 5080 4630 4630 4630 4630"
                 " 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 50000 0.0872665 5000 5000");

    CUDTapeMachine edited("MTorres 4-8-4");
    // The tow count is set first because it sizes the lists that the pitch and material indices
    // refer to.
    edited.SetNumTows(4);
    edited.SetSpacing(4000, 1);
    edited.SetMaterial(17, 3);
    edited.SetNumInnerTows(2);
    // Five significant digits, so the value survives the six that the line keeps.
    edited.SetFiberSegmentDepthLimit(2500.5);
    CUDTapeMachine read;
    ASSERT_TRUE(read.FromStr(Line(edited)));
    EXPECT_EQ(Line(read), Line(edited));
    // The line does not hold the id, so FromStr has to rebuild it from the name. The archive
    // readers leave it alone.
    EXPECT_EQ(read.GetId(), edited.GetId());
    EXPECT_EQ(read.GetNumTows(), 4);
    EXPECT_EQ(read.GetSpacing(1), 4000);
}

TEST(CUDTapeMachineTest, IdIsTheSumOfTheNameAsSignedBytes)
{
    EXPECT_EQ(CUDTapeMachine().GetId(), 0);
    EXPECT_EQ(CUDTapeMachine("A").GetId(), 65);
    // The byte 0xC8 is 200 unsigned and 200 - 256 = -56 as a signed char. Summing unsigned bytes
    // would give such names other ids.
    EXPECT_EQ(CUDTapeMachine("\xC8").GetId(), -56);
}

TEST(CUDTapeMachineTest, ReadsEachVersionsNumbersAndKeepsTheRest)
{
    CUDTapeMachine v1;
    // Two tows, no inner ones, width 5080, one pitch of 4630 and two material ids of 7. A version
    // 1 line stops there, and the four doubles keep their defaults.
    ASSERT_TRUE(v1.FromStr("1 M: 2 0 5080 4630 7 7"));
    EXPECT_EQ(v1.GetName(), "M");
    EXPECT_EQ(v1.GetNumTows(), 2);
    EXPECT_EQ(v1.GetSpacing(0), 4630);
    // The last tow has no pitch after it, so its index reads as 0.
    EXPECT_EQ(v1.GetSpacing(1), 0);
    EXPECT_EQ(v1.GetFiberSegmentLength(), 50000.0);
    EXPECT_EQ(v1.GetFiberSegmentDepthLimit(), 5000.0);

    // Version 2 needs three doubles that this line lacks.
    CUDTapeMachine v2;
    EXPECT_FALSE(v2.FromStr("2 M: 2 0 5080 4630 7 7"));

    CUDTapeMachine v2full;
    ASSERT_TRUE(v2full.FromStr("2 M: 2 0 5080 4630 7 7 1000 0.5 20"));
    // The three doubles are length, angle and overlap in that order. The depth limit joined in
    // version 3 and stays at its default here.
    EXPECT_EQ(v2full.GetFiberSegmentAngle(), 0.5);
    EXPECT_EQ(v2full.GetFiberOverlap(), 20.0);
    EXPECT_EQ(v2full.GetFiberSegmentDepthLimit(), 5000.0);

    // The version word is converted as std::stoi converts it.
    CUDTapeMachine trailing;
    // std::stoi stops at the first character that is no digit, so "3x" counts as version 3.
    EXPECT_TRUE(trailing.FromStr("3x M: 2 0 5080 4630 7 7 1000 0.5 20 30"));
}

TEST(CUDTapeMachineTest, RejectsLinesThatAreNoMachineWithoutThrowing)
{
    const char* bad[] = {
        "4 M: 2 0 5080 4630 7 7 1 2 3 4",     // newer version
        "-1 M: 2 0 5080 4630 7 7 1 2 3 4",    // negative versions compare as large
        "abc M: 2 0 5080",                    // no number
        "99999999999 M: 2 0 5080",            // beyond int
        "",                                   // empty
        "3 M: 2000000000 0 5080 1 2 3 4 5 6", // a tow count the line cannot hold
        "3 A:B: 16 8 5080",                   // a colon in the name ends it there
        "3 M: 1 0 5080 7 1000 0.5 20 30",     // no head has fewer than two tows
        "3 M: -3 0 5080 1000 0.5 20 30",
    };
    for (const char* line : bad) {
        CUDTapeMachine m;
        // std::stoi throws on "abc" and on a number beyond int, and FromStr has to turn that into
        // false. Starting from true makes the second check fail too if an exception cuts the call
        // short.
        bool ok = true;
        EXPECT_NO_THROW(ok = m.FromStr(line)) << line;
        EXPECT_FALSE(ok) << line;
    }
}

TEST(CUDTapeMachineTest, TowEditsKeepTheListsSized)
{
    CUDTapeMachine m("T");
    // A head has at least two tows, so this request is ignored and the default 16 stay.
    m.SetNumTows(1);
    EXPECT_EQ(m.GetNumTows(), 16);
    // Going from 16 to 18 tows takes the pitches from 15 to 17. The old ones up to index 14 are
    // kept, 15 and 16 are filled with 5080, and index 17 belongs to the last tow, which has no
    // pitch.
    m.SetNumTows(18);
    EXPECT_EQ(m.GetSpacing(14), 4630);
    EXPECT_EQ(m.GetSpacing(15), 5080);
    EXPECT_EQ(m.GetSpacing(16), 5080);
    EXPECT_EQ(m.GetSpacing(17), 0);
    EXPECT_EQ(m.GetNumInnerTows(), 8);

    m.SetSpacing(1, 17); // one past the spacing list
    EXPECT_EQ(m.GetSpacing(17), 0);
    EXPECT_EQ(m.GetSpacing(-1), 0);
}

namespace {

using testsupport::LittleEndianBytes;

LibraryTemplate<FiberMaterial>& TapeLibrary() { return GetGlobalSettings()->GetTapeMaterialLib(); }

// Ids no library entry uses, taken out again after each test.
constexpr int kLibraryId = 424242;
constexpr int kNewId = 434343;
constexpr int kAbsentId = 454545;

// A tape material record as the archive holds it, after its class record.
LittleEndianBytes MaterialFields(const std::string& name, int id)
{
    LittleEndianBytes f;
    // The five doubles are the values SetUp passes to the constructor, the floats below are its
    // colour with alpha 1, and the last byte is the shear modulus link. SetUp and this record must
    // be changed together, or the bytes written no longer match.
    f.I32(1).F64(1.0e11).F64(4.0e9).F64(0.3).F64(1600.0).F64(0.0002).Str(name).I32(id).U8(0);
    f.Put<float>(0.25f).Put<float>(0.5f).Put<float>(0.75f).Put<float>(1.0f).U8(1);
    return f;
}

// The tape material library holds one material of its own under kLibraryId.
class UDTapeMachineX7MP : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int id : {kLibraryId, kNewId, kAbsentId})
            ASSERT_EQ(TapeLibrary().Find(id), nullptr);
        auto* own = new FiberMaterial("Own tape", 1.0e11, 4.0e9, 0.3, 1600.0, 0.0002);
        // Steps the id up to the one reserved for the tests before the material joins the library.
        // This relies on the starting id being no higher and the steps landing on it.
        while (own->GetId() < kLibraryId)
            own->update_id();
        own->SetColor(colourRef(0.25f, 0.5f, 0.75f));
        own->SetLinkShearModulus(true);
        TapeLibrary().Add(own);
    }
    void TearDown() override
    {
        // Erases the ids a test may have brought in as well as the fixture's own. The library is
        // shared with the other tests, whose SetUp asserts that these ids are free.
        for (int id : {kLibraryId, kNewId, kAbsentId})
            TapeLibrary().erase(id);
    }

    static CString Line(const CUDTapeMachine& m)
    {
        CString line;
        m.ToStr(line);
        return line;
    }
};

TEST_F(UDTapeMachineX7MP, WritesOnePitchFewerThanTowsAndAMaterialOnlyWhereTheLibraryHasIt)
{
    CUDTapeMachine machine("U3");
    machine.SetNumTows(3);
    machine.SetNumInnerTows(1);
    machine.SetTowWidth(5000);
    machine.SetSpacing(4000, 0);
    machine.SetSpacing(4100, 1);
    machine.SetMaterial(kLibraryId, 0);
    // Nothing in the library has this id. The machine still stores it, followed by a 0 byte and no
    // material.
    machine.SetMaterial(kAbsentId, 1);
    machine.SetMaterial(kLibraryId, 2);

    LittleEndianBytes expected;
    expected.NewClass("CUDTapeMachine", 3).Str("U3").I32(3).I32(1).I32(5000).I32(4000).I32(4100);
    expected.I32(kLibraryId).U8(1).NewClass("FiberMaterial", 6).Append(MaterialFields("Own tape", kLibraryId));
    expected.I32(kAbsentId).U8(0);
    // The same material is written out in full a second time. Just its class is shortened to a
    // reference, to index 2 after the machine's own class.
    expected.I32(kLibraryId).U8(1).ClassRef(2).Append(MaterialFields("Own tape", kLibraryId));

    EXPECT_EQ(testsupport::StoreWith([&](CArchive& ar) { machine.WriteX7MP(ar); }), expected.b);
}

TEST_F(UDTapeMachineX7MP, ReadingKeepsTheLibrarysOwnMaterialAndAddsAnUnknownOneAsTheUsers)
{
    LittleEndianBytes record;
    record.NewClass("CUDTapeMachine", 3).Str("R2").I32(2).I32(1).I32(5200).I32(4500);
    // The record brings another material under an id the library already holds. It has to be read
    // past to keep in step, but must not replace "Own tape".
    record.I32(kLibraryId).U8(1).NewClass("FiberMaterial", 6).Append(MaterialFields("Impostor", kLibraryId));
    record.I32(kNewId).U8(1).ClassRef(2).Append(MaterialFields("New tape", kNewId));
    const int entriesBefore = TapeLibrary().size();

    CUDTapeMachine machine("Before");
    const int idBefore = machine.GetId();
    CMemFile mem(record.b.data(), static_cast<UINT>(record.b.size()));
    CArchive ar(&mem, CArchive::load);
    machine.ReadX7MP(ar);

    EXPECT_EQ(ar.BytesLeft(), 0u);
    // The ids stand in the line as stored, whichever material the library holds for them. An X7MP
    // record has no doubles, so the defaults close the line.
    EXPECT_STREQ(Line(machine), CString("3 R2: 2 1 5200 4500 ") + std::to_string(kLibraryId).c_str() + " " +
                                    std::to_string(kNewId).c_str() + " 50000 0.0872665 5000 5000");
    EXPECT_EQ(machine.GetId(), idBefore) << "the id is not rebuilt from the name read";
    EXPECT_EQ(TapeLibrary().size(), entriesBefore + 1);
    EXPECT_EQ(TapeLibrary().Find(kLibraryId)->GetName(), "Own tape");
    const FiberMaterial* added = TapeLibrary().Find(kNewId);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetName(), "New tape");
    EXPECT_TRUE(added->IsUserData());
    EXPECT_TRUE(added->GetLinkShearModulus());
}

TEST_F(UDTapeMachineX7MP, DamagedRecordsRaiseTheArchiveExceptionAndChangeNothing)
{
    auto withTows = [](int tows) {
        LittleEndianBytes r;
        // One pitch and two tow materials are stored whatever count is passed in. The first tow
        // brings a whole material under an unused id, so a reader that adds materials as it goes
        // would leave it in the library.
        r.NewClass("CUDTapeMachine", 3).Str("D").I32(tows).I32(1).I32(5080).I32(4630);
        r.I32(kNewId).U8(1).NewClass("FiberMaterial", 6).Append(MaterialFields("Lost", kNewId));
        r.I32(0).U8(0);
        return r.b;
    };
    // A record read out of step fails wherever its bytes stop making sense.
    constexpr int kAnyCause = -1;
    std::vector<BYTE> truncated = withTows(2);
    // The material on the first tow has been read in full by the time the missing byte is noticed.
    truncated.pop_back(); // the last tow's flag byte is missing
    // With three tows claimed, the reader wants a second pitch and takes the first material id for
    // it. From there on each field is read from the wrong place, so the cause reported is left
    // open.
    const struct {
        const char* what;
        std::vector<BYTE> bytes;
        int cause;
    } cases[] = {
        {"no tows", withTows(0), CArchiveException::badIndex},
        {"a negative tow count", withTows(-3), CArchiveException::badIndex},
        {"more tows than the bytes left hold", withTows(1 << 28), CArchiveException::endOfFile},
        {"three tows where two are stored", withTows(3), kAnyCause},
        {"a record cut short after a material", truncated, CArchiveException::endOfFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int entriesBefore = TapeLibrary().size();
        CUDTapeMachine machine("Kept");
        const CString before = Line(machine);
        CMemFile mem(c.bytes.data(), static_cast<UINT>(c.bytes.size()));
        CArchive ar(&mem, CArchive::load);
        // EXPECT_THROW would not give access to the exception, and its cause is part of what is
        // checked.
        try {
            machine.ReadX7MP(ar);
            ADD_FAILURE() << "read without complaint";
        } catch (const CArchiveException& e) {
            if (c.cause != kAnyCause) {
                EXPECT_EQ(e.m_cause, c.cause);
            }
        }
        EXPECT_EQ(Line(machine), before);
        // Neither the machine nor the library may change on failure, so materials can join the
        // library only after the last byte has been read.
        EXPECT_EQ(TapeLibrary().size(), entriesBefore);
        EXPECT_EQ(TapeLibrary().Find(kNewId), nullptr);
    }
}

TEST_F(UDTapeMachineX7MP, ARecordWrittenIsReadBackToTheSameMachine)
{
    CUDTapeMachine machine("Round");
    machine.SetMaterial(kLibraryId, 4);
    const std::vector<BYTE> bytes = testsupport::StoreWith([&](CArchive& ar) {
        // This call must neither write bytes nor change the machine. Anything put in front of the
        // record would throw the reading below out of step.
        machine.ReadX7MP(ar); // a storing archive is not read from
        machine.WriteX7MP(ar);
    });
    CUDTapeMachine back;
    CMemFile mem(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&mem, CArchive::load);
    back.WriteX7MP(ar); // nor a loading one written to
    back.ReadX7MP(ar);
    EXPECT_EQ(Line(back), Line(machine));
}

} // namespace

namespace {
CUDTapeConfig Mode(int mode)
{
    CUDTapeConfig c;
    c.SetMode(mode);
    return c;
}
} // namespace

TEST(CUDTapeMachineTowsTest, BlocksOfActiveTowsSplitWithTheOddTowInTheSecondOuterBlock)
{
    CUDTapeMachine machine("Tows");
    // Eight inner tows are left from the default, so 15 - 8 = 7 are outer. Halving gives 3 for the
    // first block, tows 0 to 2, and the remaining 4 go to the second, tows 11 to 14, with 3 to 10
    // between them.
    machine.SetNumTows(15);
    struct Case {
        int mode;
        int first;
        int last;
    };
    for (const Case& c : {Case{CUDTapeConfig::TOWS_ALL, 0, 14}, Case{CUDTapeConfig::TOWS_OUTER_1, 0, 2},
                          Case{CUDTapeConfig::TOWS_INNER, 3, 10}, Case{CUDTapeConfig::TOWS_OUTER_2, 11, 14},
                          Case{7, -1, -1}}) {
        std::vector<int> active;
        for (int i = 0; i < 15; ++i)
            if (machine.IsTowActive(Mode(c.mode), i))
                active.push_back(i);
        // A first tow of -1 stands for no active tow and gives an empty list, as for mode 7, which
        // names no block.
        const std::vector<int> want = [&] {
            std::vector<int> w;
            for (int i = c.first; c.first >= 0 && i <= c.last; ++i)
                w.push_back(i);
            return w;
        }();
        EXPECT_EQ(active, want) << c.mode;
    }
    CUDTapeConfig custom = Mode(CUDTapeConfig::TOWS_CUSTOM);
    for (int i = 0; i < CUDTapeConfig::kTowFlagCount; ++i)
        custom.SetTowFlag(i, i == 4 || i == 9);
    EXPECT_TRUE(machine.IsTowActive(custom, 9));
    EXPECT_FALSE(machine.IsTowActive(custom, 5));
    // Tow 100 is far beyond the 15 tows of the head and has to read as inactive.
    EXPECT_FALSE(machine.IsTowActive(custom, 100));
}

TEST(CUDTapeMachineTowsTest, OffsetsOfTheDefaultHeadAndOfItsActiveBands)
{
    const CUDTapeMachine machine("Default");
    // The offsets are measured from the middle of the head. The pitches add up to 72600, so the
    // first and last tow centres lie at plus and minus 36300.
    EXPECT_EQ(machine.GetTowOffset(0), 36300);
    EXPECT_EQ(machine.GetTowOffset(15), -36300);
    CUDTapeConfig tow5 = Mode(CUDTapeConfig::TOWS_CUSTOM);
    for (int i = 0; i < CUDTapeConfig::kTowFlagCount; ++i)
        tow5.SetTowFlag(i, i == 5);
    // Only tow 7 is cleared. The offset depends on the first and last active tow, so a gap between
    // them leaves it at 0.
    CUDTapeConfig firstToLast = Mode(CUDTapeConfig::TOWS_CUSTOM);
    firstToLast.SetTowFlag(7, false);
    struct Case {
        const char* name;
        CUDTapeConfig config;
        int offset;
    };
    // The offset of a band is midway between its outermost tows. For the first outer block tow 3
    // lies at 36300 - 3 * 4630 = 22410, and (36300 + 22410) / 2 = 29355.
    const Case cases[] = {{"all", Mode(CUDTapeConfig::TOWS_ALL), 0},
                          {"outer 1", Mode(CUDTapeConfig::TOWS_OUTER_1), 29355},
                          {"outer 2", Mode(CUDTapeConfig::TOWS_OUTER_2), -29355},
                          {"inner", Mode(CUDTapeConfig::TOWS_INNER), 0},
                          {"tow 5 alone", tow5, machine.GetTowOffset(5)},
                          {"custom from tow 0 to the last", firstToLast, 0},
                          {"unknown mode", Mode(9), 0}};
    for (const Case& c : cases)
        EXPECT_EQ(machine.GetTCPOffset(c.config), c.offset) << c.name;
    // From tow 0 there are four pitches of 4630 and one of 5080: 36300 - 18520 - 5080 = 12700.
    EXPECT_EQ(machine.GetTowOffset(5), 12700);
}

TEST(CUDTapeMachineTowsTest, TowMaterialIsACopyOfTheLibrarysOrADefaultOne)
{
    auto* tape = new FiberMaterial("tow material test tape", 1.0, 1.0, 0.3, 1450.0, 0.0002);
    GetGlobalSettings()->GetTapeMaterialLib().Add(tape);
    const int id = tape->GetId();
    CUDTapeMachine machine("Materials");
    machine.SetMaterial(id, 2);
    EXPECT_STREQ(machine.GetTapeTowMaterial(2).GetName(), "tow material test tape");
    EXPECT_EQ(machine.GetTapeTowMaterial(2).GetDensity(), 1450.0);
    // The machine keeps the id after the material is gone and then gets a default material with an
    // empty name. The checks above are expectations, not assertions, so a failure there still lets
    // this line clear the shared library.
    GetGlobalSettings()->GetTapeMaterialLib().erase(id);
    EXPECT_STREQ(machine.GetTapeTowMaterial(2).GetName(), "");
    EXPECT_STREQ(machine.GetTapeTowMaterial(16).GetName(), "");
    EXPECT_STREQ(machine.GetTapeTowMaterial(-1).GetName(), "");
}
