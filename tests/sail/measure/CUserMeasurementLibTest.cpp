// The measurement library file: its fifteen sections, a full round trip, older files,
// damaged files, copies and lookups.
#include "sail/measure/CUserMeasurementLib.h"

#include "support/ArchiveBytes.h"
#include "support/CapturedFile.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
constexpr CBasicSail::SailType_t kMain = CBasicSail::Main;
constexpr CBasicSail::SailType_t kGenoa = CBasicSail::Genoa;
constexpr CBasicSail::SailType_t kDhow = CBasicSail::Dhow;
constexpr CBasicSail::SailType_t kGaffTopsail = CBasicSail::GaffTopsail;
// A number that names no sail type.
constexpr auto kUnnamedType = static_cast<CBasicSail::SailType_t>(8);

// Seven point sections, seven measurement sections in the same group order and the rulesets at the
// end, each a header line and a count line. The text uses plain \n, so a test must pass it through
// WithCrLf before comparing it with the bytes Store wrote.
const char* const kEmptyFile = "MAIN POINT LIST\n0\nGENOA POINT LIST\n0\nSPIN POINT LIST\n0\nASYM POINT LIST\n0\n"
                               "GAFF POINT LIST\n0\nGAFF LOW POINT LIST\n0\nGAFF TOP POINT LIST\n0\n"
                               "MAIN MEASUREMENT LIST\n0\nGENOA MEASUREMENT LIST\n0\nSPIN MEASUREMENT LIST\n0\n"
                               "ASYM MEASUREMENT LIST\n0\nGAFF MEASUREMENT LIST\n0\nGAFF LOW MEASUREMENT LIST\n0\n"
                               "GAFF TOP MEASUREMENT LIST\n0\nRULESET LIST\n0\n";

// A library with points and measurements in three groups and one ruleset whose main
// entry is empty and whose genoa entry refers to two measurements.
void Fill(CUserMeasurementLib& lib)
{
    // Without further arguments a point's distance is a percentage of its edge, counted from a
    // corner that depends on the edge. The stored texts below show Tack for the luff, Clew for the
    // leech and HeadFwd for the head.
    lib.GetMainPntList().push_back(new CUserPoint("P1", EdgeEnum::Luff, 25.0));
    // Seven significant digits, one more than the file keeps, with the absolute flag and a corner
    // other than the leech's usual Clew. The round trip can therefore show the rounding as well as
    // both optional fields.
    lib.GetMainPntList().push_back(new CUserPoint("Far", EdgeEnum::Leech, 1234567.0, true, CornerEnum::HeadAft));
    lib.GetGenPntList().push_back(new CUserPoint("G1", EdgeEnum::Foot, 50.0));
    lib.GetPointList(kGaffTopsail).push_back(new CUserPoint("T1", EdgeEnum::Head, 12.5));
    lib.GetMainList().push_back(new CUserMeasurement("Width", "P1", EdgeEnum::Leech));
    // P1 stands in the main group, not in the genoa group. That does no harm here, because a
    // measurement holds the names of its points and nothing looks them up while the library is
    // filled.
    lib.GetGenList().push_back(new CUserMeasurement("LP", "G1", "P1", true));
    lib.GetGenList().push_back(new CUserMeasurement("Arc", "G1", "P1", false));
    lib.GetMeasureList(kGaffTopsail).push_back(new CUserMeasurement("Top", "T1", EdgeEnum::Luff));

    auto* rules = new CUserRuleset;
    rules->SetName("ORC");
    rules->get_measures(kMain); // an empty entry
    // Arc, the second genoa measurement, goes in before LP. The reversed order lets the tests tell
    // a ruleset that keeps its own order from one that merely follows the measurement list.
    rules->add_measure(kGenoa, lib.GetGenList()[1]);
    rules->add_measure(kGenoa, lib.GetGenList()[0]);
    // The ruleset holds pointers to measurements that already stand in this library, so the
    // measurement lists have to be filled before it.
    lib.GetRuleList().push_back(rules);
}
} // namespace

TEST(CUserMeasurementLibTest, EmptyLibraryWritesEveryHeaderWithACountOfZero)
{
    testsupport::ScratchFolder dir;
    const std::string path = dir / "measurementlib.txt";
    CUserMeasurementLib().Store(path.c_str());
    // The comparison is on raw bytes, so a lone \n in place of \r\n would fail it as surely as a
    // missing header.
    EXPECT_EQ(testsupport::ScratchFolder::ReadBytes(path), testsupport::WithCrLf(kEmptyFile));
}

// The first file is checked against a fixed sample before it is loaded, so Store is judged apart
// from Load. The second file then shows what survives reading and writing again.
TEST(CUserMeasurementLibTest, StoredLibraryLoadsBackInOrder)
{
    testsupport::ScratchFolder dir;
    const std::string first = dir / "first.txt";
    const std::string second = dir / "second.txt";
    CUserMeasurementLib lib;
    Fill(lib);
    lib.Store(first.c_str());

    // Every section, item and line end as the file holds them.
    const std::vector<BYTE> golden = testsupport::Golden("sail/measurementlib_filled.txt");
    EXPECT_EQ(testsupport::ScratchFolder::ReadBytes(first), std::string(golden.begin(), golden.end()));
    CUserMeasurementLib read;
    read.Load(first.c_str());
    read.Store(second.c_str());

    // The empty main entry of the ruleset is not recreated; everything else is.
    const std::string text = testsupport::ScratchFolder::ReadBytes(second);
    EXPECT_NE(text.find("P1 Tack Luff 0 25\r\nFar HeadAft Leech 1 1.23457e+06\r\n"), std::string::npos);
    // The count after ORC is 1 and not 2, because only the genoa entry came back. The names follow
    // the order of the ruleset, Arc before LP, and each has a blank after it.
    EXPECT_NE(text.find("RULESET LIST\r\n1\r\nORC\r\n1\r\nGenoa\r\n2\r\nArc LP \r\n"), std::string::npos);
    ASSERT_EQ(read.GetMainPntList().size(), 2u);
    // 1234567 is written with six significant digits as 1.23457e+06, which reads back as exactly
    // 1234570. The loss happens at the first Store.
    EXPECT_EQ(read.GetMainPntList()[1]->GetDist(), 1234570.0);
    EXPECT_EQ(read.GetMainPntList()[1]->GetBasePoint(), CornerEnum::HeadAft);
    ASSERT_EQ(read.GetPointList(kGaffTopsail).size(), 1u);
    EXPECT_EQ(read.GetPointList(kGaffTopsail)[0]->GetCurveType(), EdgeEnum::Head);
    ASSERT_EQ(read.GetMeasureList(kGaffTopsail).size(), 1u);

    ASSERT_EQ(read.GetRuleList().size(), 1u);
    CUserRuleset* rules = read.GetRuleList()[0];
    // The types have to be read before any call of get_measures, since that call adds an entry for
    // a type it does not find and would change the result.
    EXPECT_EQ(rules->get_types(), std::vector<CBasicSail::SailType_t>{kGenoa});
    const CUserRuleset::MeasureList& genoa = rules->get_measures(kGenoa);
    ASSERT_EQ(genoa.size(), 2u);
    // Pointers are compared, not names: the names in the file have to be resolved to the
    // measurements of the library that was loaded. Arc is at index 1 of the genoa list and LP at
    // index 0.
    EXPECT_EQ(genoa[0], read.GetGenList()[1]);
    EXPECT_EQ(genoa[1], read.GetGenList()[0]);

    // Loading adds to what the library holds.
    read.Load(first.c_str());
    // Two main points and one ruleset were there already, and the file brings the same again: 2 +
    // 2 = 4 and 1 + 1 = 2. A caller that wants only the file's content has to start with an empty
    // library.
    EXPECT_EQ(read.GetMainPntList().size(), 4u);
    EXPECT_EQ(read.GetRuleList().size(), 2u);
}

TEST(CUserMeasurementLibTest, FileWithoutGaffTopSectionsLoads)
{
    testsupport::ScratchFolder dir;
    // Thirteen sections instead of fifteen: both GAFF TOP headers are absent. Load meets MAIN
    // MEASUREMENT LIST where it could expect the gaff top points and must not lose that section.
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
    // In "D1 Clew Foot 1 5000" the items are name, base corner, edge, absolute flag and distance,
    // so the 1 makes 5000 a length and not a percentage.
    EXPECT_TRUE(lib.GetPointList(kDhow)[0]->GetAbs());
    EXPECT_TRUE(lib.GetPointList(kGaffTopsail).empty());
    // This measurement stands directly behind the first gap and the ruleset directly behind the
    // second, so both checks fail if an absent section makes the reader skip ahead.
    EXPECT_EQ(lib.GetMainList().size(), 1u);
    ASSERT_EQ(lib.GetRuleList().size(), 1u);
    // The name W in the ruleset leads to the loaded measurement itself. The call at(0) throws if
    // the reference was not resolved, where an index into an empty list would be undefined.
    EXPECT_EQ(lib.GetRuleList()[0]->get_measures(kMain).at(0), lib.GetMainList()[0]);
}

TEST(CUserMeasurementLibTest, DamagedFileKeepsWhatWasReadBeforeTheDamage)
{
    testsupport::ScratchFolder dir;
    // The genoa count is the word "many". The main section before it is complete, and the P3 line
    // after it looks valid, so it would show up if reading went on. The lines end in a plain \n,
    // which Load accepts as well as \r\n.
    const std::string path = dir.WriteBytes(
        "bad.txt", "MAIN POINT LIST\n2\nP1 Tack Luff 0 25\nP2 Tack Luff 0 50\nGENOA POINT LIST\nmany\n"
                   "P3 Tack Luff 0 75\n");
    CUserMeasurementLib lib;
    lib.Load(path.c_str());
    EXPECT_EQ(lib.GetMainPntList().size(), 2u);
    // Without a usable count the P3 line is not taken as a genoa point.
    EXPECT_TRUE(lib.GetGenPntList().empty());

    // An unparsable measurement line is skipped but counts; a huge count reads only
    // the lines there are.
    const std::string lines = dir.WriteBytes(
        "lines.txt", "MAIN POINT LIST\n0\nGENOA POINT LIST\n0\nSPIN POINT LIST\n0\nASYM POINT LIST\n0\n"
                     "GAFF POINT LIST\n0\nGAFF LOW POINT LIST\n0\nMAIN MEASUREMENT LIST\n2\nnonsense\n"
                     "Ver1 W 1 P1 Leech 0\nGENOA MEASUREMENT LIST\n2000000000\nVer1 X 1 P1 Luff 0\n");
    CUserMeasurementLib partial;
    partial.Load(lines.c_str());
    // The count is 2: "nonsense" uses up the first item and W the second. If the bad line did not
    // count, the reader would take the genoa header for a measurement and lose the section after
    // it.
    ASSERT_EQ(partial.GetMainList().size(), 1u);
    EXPECT_EQ(partial.GetMainList()[0]->GetName(), "W");
    // The count of 2000000000 is followed by one line, so reading has to stop at the end of the
    // file and not trust the count for a loop or a reservation.
    EXPECT_EQ(partial.GetGenList().size(), 1u);

    CUserMeasurementLib none;
    // A path that does not exist leaves the library empty and raises no exception.
    none.Load((dir / "missing.txt").c_str());
    EXPECT_TRUE(none.GetMainPntList().empty());
}

TEST(CUserMeasurementLibTest, CopiesOwnTheirEntriesAndRulesetsReferToThem)
{
    // The original lives on the heap so that it can be deleted before the copies are examined. A
    // copy that shared its entries would then hold dangling pointers.
    auto* original = new CUserMeasurementLib;
    Fill(*original);
    CUserMeasurementLib copy(*original);
    CUserMeasurementLib assigned;
    // The target is declared on a line of its own, so this runs the assignment operator and not
    // the copy constructor used above.
    assigned = *original;
    delete original;

    for (CUserMeasurementLib* lib : {&copy, &assigned}) {
        CUserMeasurementLib& l = *lib;
        ASSERT_EQ(l.GetGenList().size(), 2u);
        const CUserRuleset::MeasureList& genoa = l.GetRuleList().at(0)->get_measures(kGenoa);
        ASSERT_EQ(genoa.size(), 2u);
        // The ruleset in the copy has to point into the copy's own genoa list. Copying the
        // pointers as they are would leave it referring to measurements of the deleted original.
        EXPECT_EQ(genoa[0], l.GetGenList()[1]);
        EXPECT_EQ(genoa[0]->GetName(), "Arc");
        EXPECT_EQ(l.GetMainPntList().at(0)->GetName(), "P1");
    }
}

TEST(CUserMeasurementLibTest, ReservedPointsWinAndSailTypesMapToTheirGroups)
{
    CUserMeasurementLib lib;
    // This user point takes a reserved name but lies on the foot, so the edge of the point that is
    // found tells which of the two won.
    lib.GetMainPntList().push_back(new CUserPoint("HalfLuffPoint", EdgeEnum::Foot, 10.0));
    lib.GetGaffPntList().push_back(new CUserPoint("D", EdgeEnum::Foot, 10.0));

    CUserPoint* reserved = lib.GetPoint("HalfLuffPoint", kMain);
    ASSERT_NE(reserved, nullptr);
    EXPECT_NE(reserved, lib.GetMainPntList()[0]);
    EXPECT_EQ(reserved->GetCurveType(), EdgeEnum::Luff);
    // No list holds a point of this name, so a reserved point is found without being added to the
    // library.
    EXPECT_EQ(lib.GetPoint("UpperLeechPoint", kGenoa)->GetCurveType(), EdgeEnum::Leech);

    // Addresses are compared, because the dhow has no list of its own: it shares the gaff list,
    // and a change through one accessor is seen through the other.
    EXPECT_EQ(&lib.GetPointList(kDhow), &lib.GetGaffPntList());
    // A sail type without a name falls back to the main group, so the caller still gets a valid
    // list.
    EXPECT_EQ(&lib.GetPointList(kUnnamedType), &lib.GetMainPntList());
    EXPECT_EQ(lib.GetPoint("D", kDhow), lib.GetGaffPntList()[0]);
    // Only the group of the given sail type is searched, so D from the gaff group is not found for
    // a main and the result is null.
    EXPECT_EQ(lib.GetPoint("D", kMain), nullptr);
    EXPECT_EQ(CUserMeasurementLib::GetReservedPointName(6), "UpperLeechPoint");
}

TEST(CUserMeasurementLibTest, SailTypeNamesWithBlanksAndEmptyEntriesAreWrittenAndReadExactly)
{
    CUserMeasurementLib lib;
    lib.GetMainPntList().push_back(new CUserPoint("P1", EdgeEnum::Luff, 25.0));
    lib.GetGaffLowPntList().push_back(new CUserPoint("H1", EdgeEnum::Head, 12.5));
    lib.GetGaffLowPntList().push_back(new CUserPoint("H2", EdgeEnum::Leech, 80.0));
    lib.GetGaffLowList().push_back(new CUserMeasurement("Gap", "H1", "H2", true));
    auto* toLuff = new CUserMeasurement("ToLuff", "H1", EdgeEnum::Luff);
    toLuff->SetDefaultLimit(5);
    lib.GetGaffLowList().push_back(toLuff);
    auto* rules = new CUserRuleset;
    rules->SetName("R");
    rules->get_measures(kMain); // an empty entry before the one with references
    // ToLuff is second in the gaff low list but goes into the ruleset first, so its place in the
    // file shows that the ruleset's order is written.
    rules->add_measure(CBasicSail::GaffLow, toLuff);
    rules->add_measure(CBasicSail::GaffLow, lib.GetGaffLowList()[0]);
    lib.GetRuleList().push_back(rules);

    testsupport::ScratchFolder dir;
    const std::string path = dir / "measurementlib.txt";
    lib.Store(path.c_str());
    // Every name on a names line is followed by a blank, and an empty entry leaves an
    // empty names line.
    const char* const expected =
        "MAIN POINT LIST\n1\nP1 Tack Luff 0 25\nGENOA POINT LIST\n0\nSPIN POINT LIST\n0\nASYM POINT LIST\n0\n"
        "GAFF POINT LIST\n0\nGAFF LOW POINT LIST\n2\nH1 HeadFwd Head 0 12.5\nH2 Clew Leech 0 80\n"
        "GAFF TOP POINT LIST\n0\n"
        "MAIN MEASUREMENT LIST\n0\nGENOA MEASUREMENT LIST\n0\nSPIN MEASUREMENT LIST\n0\n"
        "ASYM MEASUREMENT LIST\n0\nGAFF MEASUREMENT LIST\n0\nGAFF LOW MEASUREMENT LIST\n2\n"
        "Ver1 Gap 0 H1 H2 1 0\nVer1 ToLuff 1 H1 Luff 5\nGAFF TOP MEASUREMENT LIST\n0\n"
        "RULESET LIST\n1\nR\n2\nMain\n0\n\nGaff Low\n2\nToLuff Gap \n";
    // A two-point line ends with the straight flag and the limit, as in "1 0" for Gap. A line to
    // an edge has no straight flag, so the 5 after Luff is the limit alone.
    EXPECT_EQ(testsupport::ScratchFolder::ReadBytes(path), testsupport::WithCrLf(expected));

    // "Gaff Low" is read as one name; the empty main entry is not recreated.
    CUserMeasurementLib read;
    read.Load(path.c_str());
    // The main entry with count 0 still takes up a names line, though an empty one. The reader has
    // to consume it, or it would look for the next sail type on the wrong line.
    ASSERT_EQ(read.GetRuleList().size(), 1u);
    CUserRuleset* back = read.GetRuleList()[0];
    EXPECT_EQ(back->get_types(), std::vector<CBasicSail::SailType_t>{CBasicSail::GaffLow});
    const CUserRuleset::MeasureList& gaffLow = back->get_measures(CBasicSail::GaffLow);
    ASSERT_EQ(gaffLow.size(), 2u);
    EXPECT_EQ(gaffLow[0], read.GetGaffLowList()[1]);
    EXPECT_EQ(gaffLow[1], read.GetGaffLowList()[0]);
    EXPECT_EQ(read.GetGaffLowList()[1]->GetDefaultLimit(), 5);
}

TEST(CUserMeasurementLibTest, RuleListByNameGivesTheFirstRulesetsListForTheType)
{
    CUserMeasurementLib lib;
    Fill(lib);
    // A second ruleset of the same name, whose main entry is not empty. Since the first one's is
    // empty, the result below tells which of them the lookup used.
    auto* second = new CUserRuleset;
    second->SetName("ORC");
    second->add_measure(kMain, lib.GetMainList()[0]);
    lib.GetRuleList().push_back(second);

    CUserRuleset::MeasureList* genoa = lib.GetRuleList("ORC", kGenoa);
    ASSERT_NE(genoa, nullptr);
    // The result points to the list inside the ruleset and is no copy, so changes made through it
    // change the ruleset.
    EXPECT_EQ(genoa, &lib.GetRuleList()[0]->get_measures(kGenoa));
    // The first ruleset has an empty main entry; asking for the dhow makes one.
    EXPECT_TRUE(lib.GetRuleList("ORC", kMain)->empty());
    EXPECT_TRUE(lib.GetRuleList("ORC", kDhow)->empty());
    // Main and genoa come from Fill, and the dhow was added by the lookup above, so asking for a
    // list is not free of side effects.
    EXPECT_EQ(lib.GetRuleList()[0]->get_types().size(), 3u);
    // Names are compared with regard to case, and an unknown name gives null, so a caller has to
    // check the result before using it.
    EXPECT_EQ(lib.GetRuleList("orc", kMain), nullptr);
}

namespace {
CUserRuleset* NewRuleset(const char* name)
{
    auto* r = new CUserRuleset;
    r->SetName(name);
    return r;
}
} // namespace

TEST(CUserMeasurementLibTest, MergingRenamesClashesInTheOtherLibraryAndCopiesEverything)
{
    CUserMeasurementLib lib;
    lib.GetMainPntList().push_back(new CUserPoint("P1", EdgeEnum::Luff, 25.0));
    lib.GetMainPntList().push_back(new CUserPoint("Q", EdgeEnum::Leech, 50.0));
    lib.GetMainList().push_back(new CUserMeasurement("W", "P1", "Q", true));
    lib.GetRuleList().push_back(NewRuleset("R"));
    lib.GetRuleList()[0]->add_measure(kMain, lib.GetMainList()[0]);

    // P1, W and R clash with names in the first library, while Z, U and S do not. Both W and U use
    // P1, so they also show whether references follow the renamed point.
    CUserMeasurementLib other;
    other.GetMainPntList().push_back(new CUserPoint("P1", EdgeEnum::Luff, 75.0));
    other.GetMainPntList().push_back(new CUserPoint("Z", EdgeEnum::Foot, 10.0));
    other.GetMainList().push_back(new CUserMeasurement("W", "P1", "Z", false));
    other.GetMainList().push_back(new CUserMeasurement("U", "P1", EdgeEnum::Leech));
    // A point of the same name in another group is no clash.
    other.GetGenPntList().push_back(new CUserPoint("Q", EdgeEnum::Foot, 10.0));
    other.GetRuleList().push_back(NewRuleset("R"));
    // U goes in before W, the reverse of the list order, so that the merged ruleset can show that
    // it kept the order.
    other.GetRuleList()[0]->add_measure(kMain, other.GetMainList()[1]);
    other.GetRuleList()[0]->add_measure(kMain, other.GetMainList()[0]);
    // A reference the other library's dhow list does not hold is left out.
    CUserMeasurement ghost("Ghost", "P1", "Z", true);
    other.GetRuleList().push_back(NewRuleset("S"));
    other.GetRuleList()[1]->add_measure(kDhow, &ghost);

    lib.MergeLibraries(other);

    const CUserMeasurementLib::PointList& points = lib.GetMainPntList();
    // The library's own two points stay in front and the two from the other library follow in
    // their order.
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points[0]->GetName(), "P1");
    EXPECT_EQ(points[0]->GetDist(), 25.0);
    EXPECT_EQ(points[2]->GetName(), "P1-(Import)");
    EXPECT_EQ(points[2]->GetDist(), 75.0);
    EXPECT_EQ(points[3]->GetName(), "Z");
    // Q keeps its name, because clashes are looked for within one group and the other Q is a main
    // point.
    EXPECT_EQ(lib.GetGenPntList().at(0)->GetName(), "Q");

    const CUserMeasurementLib::MeasureList& measures = lib.GetMainList();
    ASSERT_EQ(measures.size(), 3u);
    EXPECT_EQ(measures[0]->GetName(), "W");
    EXPECT_EQ(measures[0]->GetPoint1Name(), "P1");
    EXPECT_EQ(measures[1]->GetName(), "W-(Import)");
    // Renaming the point also changed the name this measurement uses. Had it stayed P1, the merged
    // measurement would have used the point at 25 instead of the one at 75.
    EXPECT_EQ(measures[1]->GetPoint1Name(), "P1-(Import)");
    EXPECT_EQ(measures[1]->GetPoint2Name(), "Z");
    EXPECT_EQ(measures[2]->GetName(), "U");
    EXPECT_EQ(measures[2]->GetPoint1Name(), "P1-(Import)");
    EXPECT_EQ(measures[2]->GetCurveType(), EdgeEnum::Leech);

    ASSERT_EQ(lib.GetRuleList().size(), 3u);
    EXPECT_EQ(lib.GetRuleList()[0]->get_measures(kMain), (CUserRuleset::MeasureList{measures[0]}));
    EXPECT_EQ(lib.GetRuleList()[1]->GetName(), "R-(Import)");
    // U and then W, now as the copies held by this library. The extra parentheses are needed
    // because braces do not keep the comma from splitting the macro's arguments.
    EXPECT_EQ(lib.GetRuleList()[1]->get_measures(kMain), (CUserRuleset::MeasureList{measures[2], measures[1]}));
    EXPECT_EQ(lib.GetRuleList()[2]->GetName(), "S");
    // No dhow entry is created when its only reference is dropped. The types are asked for
    // directly, since get_measures would add the entry it looks for.
    EXPECT_TRUE(lib.GetRuleList()[2]->get_types().empty());

    // The other library keeps its own entries under their new names.
    EXPECT_EQ(other.GetMainPntList()[0]->GetName(), "P1-(Import)");
    // The entries are copied and not handed over, so each library keeps its own object under the
    // same new name.
    EXPECT_NE(other.GetMainPntList()[0], points[2]);
    EXPECT_EQ(other.GetMainList()[0]->GetName(), "W-(Import)");
    EXPECT_EQ(other.GetRuleList()[0]->GetName(), "R-(Import)");
}

TEST(CUserMeasurementLibTest, MergingALibraryIntoItselfAppendsRenamedCopiesOnce)
{
    CUserMeasurementLib lib;
    Fill(lib);
    // Source and target are the same lists here. A merge that walked a list while appending to it
    // would meet its own copies, so the counts below have to be exactly double.
    lib.MergeLibraries(lib);

    ASSERT_EQ(lib.GetMainPntList().size(), 4u);
    EXPECT_EQ(lib.GetMainPntList()[0]->GetName(), "P1");
    // The entries that were there first keep their names, and the appended copies carry the
    // suffix.
    EXPECT_EQ(lib.GetMainPntList()[2]->GetName(), "P1-(Import)");
    ASSERT_EQ(lib.GetGenList().size(), 4u);
    EXPECT_EQ(lib.GetGenList()[3]->GetName(), "Arc-(Import)");
    EXPECT_EQ(lib.GetGenList()[3]->GetPoint1Name(), "G1-(Import)");
    ASSERT_EQ(lib.GetRuleList().size(), 2u);
    // The original ruleset refers to indexes 1 and 0. Its copy has to refer to the appended
    // measurements, two places further on, at 3 and 2.
    EXPECT_EQ(lib.GetRuleList()[1]->get_measures(kGenoa),
              (CUserRuleset::MeasureList{lib.GetGenList()[3], lib.GetGenList()[2]}));
}
