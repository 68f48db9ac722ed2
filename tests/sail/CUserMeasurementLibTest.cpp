// The measurement library file: its fifteen sections, a full round trip, older files,
// damaged files, copies and lookups.
#include "sail/CUserMeasurementLib.h"

#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// Sail type numbers, as the lookups by number take them. Types can share a group: 7 reaches the
// gaff lists and 8 the main lists, while 9 reaches neither of those.
constexpr int kMain = 0;
constexpr int kGenoa = 1;
constexpr int kDhow = 7;
constexpr int kGaffTopsail = 9;

// Seven point lists, the same seven groups again as measurement lists, then the rulesets. Line
// ends are plain \n here and have to go through WithCrLf before they are compared with stored
// bytes.
const char* const kEmptyFile = "MAIN POINT LIST\n0\nGENOA POINT LIST\n0\nSPIN POINT LIST\n0\nASYM POINT LIST\n0\n"
                               "GAFF POINT LIST\n0\nGAFF LOW POINT LIST\n0\nGAFF TOP POINT LIST\n0\n"
                               "MAIN MEASUREMENT LIST\n0\nGENOA MEASUREMENT LIST\n0\nSPIN MEASUREMENT LIST\n0\n"
                               "ASYM MEASUREMENT LIST\n0\nGAFF MEASUREMENT LIST\n0\nGAFF LOW MEASUREMENT LIST\n0\n"
                               "GAFF TOP MEASUREMENT LIST\n0\nRULESET LIST\n0\n";

// Expects text without carriage returns: "0\n" becomes "0\r\n", but "0\r\n" would become
// "0\r\r\n".
std::string WithCrLf(std::string text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

// A library with points and measurements in three groups and one ruleset whose main
// entry is empty and whose genoa entry refers to two measurements.
void Fill(CUserMeasurementLib& lib)
{
    lib.GetMainPntList().push_back(new CUserPoint("P1", EdgeEnum::Luff, 25.0));
    // Seven significant digits on purpose: the file keeps six, so this distance shows what a round
    // trip loses. The flag and the corner also differ from what P1 gets by default.
    lib.GetMainPntList().push_back(new CUserPoint("Far", EdgeEnum::Leech, 1234567.0, true, CornerEnum::HeadAft));
    lib.GetGenPntList().push_back(new CUserPoint("G1", EdgeEnum::Foot, 50.0));
    lib.GetPointList(kGaffTopsail).push_back(new CUserPoint("T1", EdgeEnum::Head, 12.5));
    lib.GetMainList().push_back(new CUserMeasurement("Width", "P1", EdgeEnum::Leech));
    lib.GetGenList().push_back(new CUserMeasurement("LP", "G1", "P1", true));
    lib.GetGenList().push_back(new CUserMeasurement("Arc", "G1", "P1", false));
    lib.GetMeasureList(kGaffTopsail).push_back(new CUserMeasurement("Top", "T1", EdgeEnum::Luff));

    auto* rules = new CUserRuleset;
    rules->SetName("ORC");
    rules->get_measures(kMain); // an empty entry
    // Needs the genoa list filled first, since the ruleset takes pointers out of it. Arc (index 1)
    // goes in before LP (index 0), so the ruleset's own order can be told from the list's order.
    rules->add_measure(kGenoa, lib.GetGenList()[1]);
    rules->add_measure(kGenoa, lib.GetGenList()[0]);
    lib.GetRuleList().push_back(rules);
}
} // namespace

TEST(CUserMeasurementLibTest, EmptyLibraryWritesEveryHeaderWithACountOfZero)
{
    testsupport::ScratchFolder dir;
    const std::string path = dir / "measurementlib.txt";
    CUserMeasurementLib().Store(path.c_str());
    EXPECT_EQ(testsupport::ScratchFolder::ReadBytes(path), WithCrLf(kEmptyFile));
}

TEST(CUserMeasurementLibTest, StoredLibraryLoadsBackInOrder)
{
    testsupport::ScratchFolder dir;
    const std::string first = dir / "first.txt";
    const std::string second = dir / "second.txt";
    CUserMeasurementLib lib;
    Fill(lib);
    lib.Store(first.c_str());

    CUserMeasurementLib read;
    read.Load(first.c_str());
    read.Store(second.c_str());

    // The empty main entry of the ruleset is not recreated; everything else is.
    const std::string text = testsupport::ScratchFolder::ReadBytes(second);
    // A point line holds name, base corner, edge, absolute flag and distance. P1 was built without
    // corner or flag and is written with Tack and 0; 1234567 is written as 1.23457e+06.
    EXPECT_NE(text.find("P1 Tack Luff 0 25\r\nFar HeadAft Leech 1 1.23457e+06\r\n"), std::string::npos);
    // The 1 after ORC counts the ruleset's sail types, so only genoa is left. The 2 counts its
    // measurements, whose names follow on one line, each with a space after it.
    EXPECT_NE(text.find("RULESET LIST\r\n1\r\nORC\r\n1\r\nGenoa\r\n2\r\nArc LP \r\n"), std::string::npos);
    ASSERT_EQ(read.GetMainPntList().size(), 2u);
    // 1.23457e+06 reads back as 1234570, three more than the value Fill gave.
    EXPECT_EQ(read.GetMainPntList()[1]->GetDist(), 1234570.0);
    EXPECT_EQ(read.GetMainPntList()[1]->GetBasePoint(), CornerEnum::HeadAft);
    ASSERT_EQ(read.GetPointList(kGaffTopsail).size(), 1u);
    EXPECT_EQ(read.GetPointList(kGaffTopsail)[0]->GetCurveType(), EdgeEnum::Head);
    ASSERT_EQ(read.GetMeasureList(kGaffTopsail).size(), 1u);

    ASSERT_EQ(read.GetRuleList().size(), 1u);
    CUserRuleset* rules = read.GetRuleList()[0];
    EXPECT_EQ(rules->get_types(), std::vector<int>{kGenoa});
    const CUserRuleset::MeasureList& genoa = rules->get_measures(kGenoa);
    ASSERT_EQ(genoa.size(), 2u);
    // Compares pointers, not names: a loaded ruleset must refer to the very objects in the genoa
    // list of its own library.
    EXPECT_EQ(genoa[0], read.GetGenList()[1]);
    EXPECT_EQ(genoa[1], read.GetGenList()[0]);

    // Loading adds to what the library holds.
    read.Load(first.c_str());
    // Two points from the first load and two equal ones from the second. Duplicates are not
    // merged, so a caller who wants only the file's contents must start with an empty library.
    EXPECT_EQ(read.GetMainPntList().size(), 4u);
    EXPECT_EQ(read.GetRuleList().size(), 2u);
}

TEST(CUserMeasurementLibTest, FileWithoutGaffTopSectionsLoads)
{
    testsupport::ScratchFolder dir;
    // Both GAFF TOP headers are absent, so the reader must go on to the next section without
    // losing its place. The ruleset at the very end proves this, as it loads only if everything
    // before it lined up.
    const std::string path = dir.WriteBytes(
        "old.txt", "MAIN POINT LIST\r\n1\r\nP1 Tack Luff 0 25\r\nGENOA POINT LIST\r\n0\r\nSPIN POINT LIST\r\n0\r\n"
                   "ASYM POINT LIST\r\n0\r\nGAFF POINT LIST\r\n1\r\nD1 Clew Foot 1 5000\r\nGAFF LOW POINT LIST\r\n0\r\n"
                   "MAIN MEASUREMENT LIST\r\n1\r\nVer1 W 1 P1 Leech 0\r\nGENOA MEASUREMENT LIST\r\n0\r\n"
                   "SPIN MEASUREMENT LIST\r\n0\r\nASYM MEASUREMENT LIST\r\n0\r\nGAFF MEASUREMENT LIST\r\n0\r\n"
                   "GAFF LOW MEASUREMENT LIST\r\n0\r\nRULESET LIST\r\n1\r\nR\r\n1\r\nMain\r\n1\r\nW \r\n");
    CUserMeasurementLib lib;
    lib.Load(path.c_str());
    EXPECT_EQ(lib.GetMainPntList().size(), 1u);
    ASSERT_EQ(lib.GetPointList(kDhow).size(), 1u);
    EXPECT_TRUE(lib.GetPointList(kDhow)[0]->GetAbs());
    EXPECT_TRUE(lib.GetPointList(kGaffTopsail).empty());
    EXPECT_EQ(lib.GetMainList().size(), 1u);
    ASSERT_EQ(lib.GetRuleList().size(), 1u);
    // The file holds only the name W; loading resolves it to the entry in the main list.
    EXPECT_EQ(lib.GetRuleList()[0]->get_measures(kMain).at(0), lib.GetMainList()[0]);
}

TEST(CUserMeasurementLibTest, DamagedFileKeepsWhatWasReadBeforeTheDamage)
{
    testsupport::ScratchFolder dir;
    // "many" is not a count, so reading ends there: P1 and P2 stay, and P3 does not become a genoa
    // point.
    const std::string path = dir.WriteBytes(
        "bad.txt", "MAIN POINT LIST\n2\nP1 Tack Luff 0 25\nP2 Tack Luff 0 50\nGENOA POINT LIST\nmany\n"
                   "P3 Tack Luff 0 75\n");
    CUserMeasurementLib lib;
    lib.Load(path.c_str());
    EXPECT_EQ(lib.GetMainPntList().size(), 2u);
    EXPECT_TRUE(lib.GetGenPntList().empty());

    // An unparsable measurement line is skipped but counts; a huge count reads only
    // the lines there are.
    const std::string lines = dir.WriteBytes(
        "lines.txt", "MAIN POINT LIST\n0\nGENOA POINT LIST\n0\nSPIN POINT LIST\n0\nASYM POINT LIST\n0\n"
                     "GAFF POINT LIST\n0\nGAFF LOW POINT LIST\n0\nMAIN MEASUREMENT LIST\n2\nnonsense\n"
                     "Ver1 W 1 P1 Leech 0\nGENOA MEASUREMENT LIST\n2000000000\nVer1 X 1 P1 Luff 0\n");
    CUserMeasurementLib partial;
    partial.Load(lines.c_str());
    // "nonsense" uses up one of the two announced lines and W the other. If it did not count, the
    // GENOA header would be read as the second measurement.
    ASSERT_EQ(partial.GetMainList().size(), 1u);
    EXPECT_EQ(partial.GetMainList()[0]->GetName(), "W");
    EXPECT_EQ(partial.GetGenList().size(), 1u);

    CUserMeasurementLib none;
    // The file was never created; Load has to return normally and leave the library empty.
    none.Load((dir / "missing.txt").c_str());
    EXPECT_TRUE(none.GetMainPntList().empty());
}

TEST(CUserMeasurementLibTest, CopiesOwnTheirEntriesAndRulesetsReferToThem)
{
    auto* original = new CUserMeasurementLib;
    Fill(*original);
    CUserMeasurementLib copy(*original);
    // Built empty and assigned afterwards, so that this goes through the assignment operator and
    // not the copy constructor.
    CUserMeasurementLib assigned;
    assigned = *original;
    // Deleted before the checks, so an entry still shared with the original would be a dangling
    // pointer below.
    delete original;

    for (CUserMeasurementLib* lib : {&copy, &assigned}) {
        CUserMeasurementLib& l = *lib;
        ASSERT_EQ(l.GetGenList().size(), 2u);
        const CUserRuleset::MeasureList& genoa = l.GetRuleList().at(0)->get_measures(kGenoa);
        ASSERT_EQ(genoa.size(), 2u);
        // The copied ruleset must point into the copy's own genoa list, in the order Arc, LP.
        EXPECT_EQ(genoa[0], l.GetGenList()[1]);
        EXPECT_EQ(genoa[0]->GetName(), "Arc");
        EXPECT_EQ(l.GetMainPntList().at(0)->GetName(), "P1");
    }
}

TEST(CUserMeasurementLibTest, ReservedPointsWinAndSailTypesMapToTheirGroups)
{
    CUserMeasurementLib lib;
    // Has the name of a reserved point but lies on the foot, so the luff edge checked below shows
    // which of the two was found.
    lib.GetMainPntList().push_back(new CUserPoint("HalfLuffPoint", EdgeEnum::Foot, 10.0));
    lib.GetGaffPntList().push_back(new CUserPoint("D", EdgeEnum::Foot, 10.0));

    CUserPoint* reserved = lib.GetPoint("HalfLuffPoint", kMain);
    ASSERT_NE(reserved, nullptr);
    EXPECT_NE(reserved, lib.GetMainPntList()[0]);
    EXPECT_EQ(reserved->GetCurveType(), EdgeEnum::Luff);
    EXPECT_EQ(lib.GetPoint("UpperLeechPoint", kGenoa)->GetCurveType(), EdgeEnum::Leech);

    // Compares addresses: both calls must return the same list object, not just equal contents.
    EXPECT_EQ(&lib.GetPointList(kDhow), &lib.GetGaffPntList());
    EXPECT_EQ(&lib.GetPointList(8), &lib.GetMainPntList());
    EXPECT_EQ(lib.GetPoint("D", kDhow), lib.GetGaffPntList()[0]);
    // The search stays within the type's own group, so the gaff point D is not found for a main,
    // and a failed lookup gives null.
    EXPECT_EQ(lib.GetPoint("D", kMain), nullptr);
    EXPECT_EQ(CUserMeasurementLib::GetReservedPointName(6), "UpperLeechPoint");
}
