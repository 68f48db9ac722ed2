// The boat text file: the exact text of every block and file, in the "C" conventions
// whatever the locale; each reader's sequence, its failed-stream rules and the
// reader's refusal of files it cannot open or whose counts are not a boat's.
#include "hull/CBoat.h"
#include "hull/real_beam_data.h"
#include "hull/real_boat_data.h"
#include "hull/real_coach_data.h"
#include "hull/real_hull_data.h"
#include "platform/TextFile.h"

#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <locale>
#include <sstream>
#include <string>

namespace {

// A locale that writes and reads numbers with a decimal comma and grouped thousands.
struct CommaNumbers : std::numpunct<char> {
    // With this facet 0.4 would print as "0,4" and 288000 as "288.000", so a number that escapes
    // the "C" conventions shows up at once in the compared text.
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

// The locale owns the facet: numpunct is built with a reference count of 0, so the last locale
// that holds it deletes it. Everything but the numbers stays classic.
std::locale CommaLocale() { return std::locale(std::locale::classic(), new CommaNumbers); }

// The text of a default hull after UpdatePoints, shared by two tests. The spaces count: deck point
// lines end in a blank before the newline, the draft and freeboard lines do not. In the latter the
// draft comes first, as a negative number, then the freeboard.
const char* const kMonoHullBlock = "Num Selectable Points: 10\n"
                                   "Deck Point horizontal coordinates: \n"
                                   "Bow   0 2500 \n"
                                   "FwdB  288000 132000 \n"
                                   "Bmax   576000 165000 \n"
                                   "AftB   720000 158000 \n"
                                   "Stern   960000 150000 \n"
                                   "Draft and Freeboard \n"
                                   "Bow   -5000 100000\n"
                                   "FwdB  -40000 85000\n"
                                   "Bmax  -50000 84000\n"
                                   "AftB  -40000 83000\n"
                                   "Stern -10000 80000\n"
                                   "Bow Angle    0.4\n"
                                   "Stern Angle  0.3\n";

// Takes any block with a const writeSelfToFile for an output stream, so hulls, beams and coaches
// go through the same hostile locale.
std::string Text(const auto& block)
{
    std::ostringstream out;
    out.imbue(CommaLocale()); // the caller's locale does not reach the file
    block.writeSelfToFile(out);
    return out.str();
}

// A failed read is reported with EXPECT, since ASSERT cannot be used in a function that returns a
// value; the caller's own comparison then runs on whatever text there is.
std::string FileText(const std::string& path)
{
    std::string text;
    EXPECT_TRUE(platform::ReadTextFile(path.c_str(), text));
    return text;
}

} // namespace

TEST(BoatTextFileTest, BlocksHaveTheirExactText)
{
    real_hull_data hull;
    hull.UpdatePoints();
    EXPECT_EQ(Text(hull), kMonoHullBlock);

    const real_boat_data cat(2, 0, real_boat_data::COACH_PER_HULL);
    // End2 is End1 with the sign of y turned, because this preset beam is mirrored across the
    // centre line.
    EXPECT_EQ(Text(cat.beamList[0]), "New Beam Data\n"
                                     "End1: 216000 130000 46000\n"
                                     "End2: 216000 -130000 46000\n"
                                     "Xwidth: 4500\n"
                                     "Ywidth: 9000\n"
                                     "mirrored: 1\n");
    // Beam ends are doubles written with the stream's six significant digits. 216000 has six and
    // stays plain; 1068000 has seven and turns to 1.068e+06; 1234567 is rounded to 1.23457e+06, so
    // reading it back would give 1234570.
    real_beam_data wide(Point3d(1068000, 1234567, 0.25), Point3d(-0.5, 1e-7, 100));
    EXPECT_EQ(Text(wide), "New Beam Data\n"
                          "End1: 1.068e+06 1.23457e+06 0.25\n"
                          "End2: -0.5 1e-07 100\n"
                          "Xwidth: 0\n"
                          "Ywidth: 0\n"
                          "mirrored: 0\n");

    const real_coach_data coach;
    EXPECT_EQ(Text(coach), "Num Selectable Points: 12\n"
                           "Coach Point coordinates: \n"
                           "cFwdBase 245000 40000 \n"
                           "cFwdMidBase 343000 100000 \n"
                           "cMastBase 460600 110000 \n"
                           "cAftBase 588000 100000 \n"
                           "cFwd   245000 30000 0 0 30000 0\n"
                           "cFwdMid 343000 80000 30000 30000 80000 40000\n"
                           "cMast  460600 90000 40000 40000 90000 55000\n"
                           "cAft   588000 80000 40000 40000 80000 52000\n");
}

TEST(BoatTextFileTest, BoatAndSingleHullFilesHaveTheirExactText)
{
    testsupport::ScratchFolder folder;
    // A stream takes the global locale when it is constructed, and the writers open their files
    // themselves, so this is the way to get the comma locale into them.
    const std::locale previous = std::locale::global(CommaLocale());
    real_boat_data mono;
    mono.hullList[0].UpdatePoints();
    // The result is kept and asserted after the global locale is back. A failing ASSERT returns
    // from the test at once and would leave decimal commas to the tests that follow.
    const bool written = mono.writeSelfToFile(folder / "mono.txt");
    CBoat old;
    const bool oldWritten = old.writeSelfToFile(folder / "old.txt");
    std::locale::global(previous);
    ASSERT_TRUE(written);
    ASSERT_TRUE(oldWritten);
    // The coach contributes its heading alone: the file ends after "Coach 0:" with none of the
    // coach's points, while the hull's whole block follows its offset of x and y.
    EXPECT_EQ(FileText(folder / "mono.txt"), std::string("Boat Data\n"
                                                         "Hull Type: 1\n"
                                                         "Coach Layout: 0\n"
                                                         "Number of Hulls: 1\n"
                                                         "Number of Coaches: 1\n"
                                                         "Number of Beams: 0\n"
                                                         "Hull 0: \n"
                                                         "Offset: 0 0\n") +
                                                 kMonoHullBlock + "Coach 0: \n");

    // The single-hull file has one count for hull and coach together, 22, and its line is 26
    // characters long with the newline.
    const std::string text = FileText(folder / "old.txt");
    EXPECT_EQ(text.substr(0, 26), "Num Selectable Points: 22\n");
    // Here the coach's coordinates follow the stern's freeboard directly, and the two angles come
    // after the coach instead of closing the hull's part.
    EXPECT_NE(text.find("Stern -10000 80000\nCoach Point coordinates: \ncFwdBase 240000 40000 \n"), std::string::npos);
    EXPECT_NE(text.find("cAft   576000 30000 25000 25000 70000 52000\nBow Angle    0.4\nStern Angle  0.3\n"),
              std::string::npos);
    // The search starts at 1 to pass over the count at position 0; finding nothing shows that the
    // coach part has no count line of its own.
    EXPECT_EQ(text.find("Num Selectable Points", 1), std::string::npos);
}

TEST(BoatTextFileTest, BlocksReadBackWhatTheyWrote)
{
    // A small hull with three altered values is written, and the reading hull starts as HULL_NONE
    // with length 0, so the values checked below have to come from the text.
    real_hull_data hull(700000.0, real_hull_data::HULL_SMALL);
    hull.bowAngle = 0.123;
    hull.keelPoints[2].point.z = -31000;
    hull.freeboard[4] = 12345;
    std::istringstream in(Text(hull));
    in.imbue(CommaLocale());
    real_hull_data read(0.0, real_hull_data::HULL_NONE);
    read.readFromFile(in);
    // The text holds x and y of a deck point but no height, so the expected point is Bmax with its
    // z cancelled. at() throws if the reader did not fill the list of selectable points.
    EXPECT_EQ(read.GetHullSelectPointPositions().at(2), hull.Bmax.point + Point3i(0, 0, -hull.Bmax.point.z));
    // A draft line has no x either: the keel point takes it from the deck point of the same
    // station, with y 0 and the draft as z.
    EXPECT_EQ(read.keelPoints[2].point, Point3i(hull.Bmax.point.x, 0, -31000));
    EXPECT_EQ(read.freeboard[4], 12345);
    EXPECT_EQ(read.bowAngle, 0.123);
    EXPECT_EQ(read.sternAngle, 0.3);

    // The coach reader starts at the end of the line before its block.
    real_coach_data coach;
    coach.cMast.point.y = 93000;
    std::istringstream coachIn("Coach 0: \n" + Text(coach));
    std::string word;
    // The two words taken are "Coach" and "0:", which leaves the blank and the newline in the
    // stream. The reader has to get past that rest before it meets the count line.
    coachIn >> word >> word;
    real_coach_data readCoach(0.0, real_hull_data::HULL_CAT);
    readCoach.readFromFile(coachIn);
    EXPECT_EQ(readCoach.cMast.point, coach.cMast.point);
    EXPECT_EQ(readCoach.cAftBase.point, Point3i(588000, 100000, 0));
    EXPECT_EQ(readCoach.ridgeHeights[3], 52000);
    EXPECT_EQ(readCoach.cMastRidge.point, Point3i(0, 0, 0)); // not recomputed

    // The beam reader, unlike the coach's, starts on its own title line, so nothing is taken from
    // the stream beforehand.
    std::istringstream beamIn("New Beam Data\nEnd1: 1 2 3\nEnd2: 4 5 6\nXwidth: 7\nYwidth: 8\nmirrored: 0\n");
    real_beam_data beam;
    beam.readFromFile(beamIn);
    EXPECT_EQ(beam.End1.x, 1.0);
    EXPECT_EQ(beam.End1.z, 3.0);
    EXPECT_EQ(beam.Ywidth, 8);
    EXPECT_FALSE(beam.mirrored);

    testsupport::ScratchFolder folder;
    CBoat old;
    old.keelPoints[0].point.z = -5000;
    old.cFwdMid.point.z = 27000;
    old.bowAngle = 0.5;
    ASSERT_TRUE(old.writeSelfToFile(folder / "old.txt"));
    CBoat back;
    // Zeros go in first, so that a preset which happens to equal the written value cannot pass for
    // one that was read.
    back.keelPoints[0].point.z = 0;
    back.bowAngle = 0.0;
    back.cFwdMid.point.z = 0;
    ASSERT_TRUE(back.readFromFile(folder / "old.txt"));
    EXPECT_EQ(back.keelPoints[0].point.z, -5000);
    EXPECT_EQ(back.cFwdMid.point.z, 27000);
    EXPECT_EQ(back.bowAngle, 0.5);
}

TEST(BoatTextFileTest, FailedStreamsKeepTheirTargets)
{
    // A letter where the Bmax y stands: that number becomes 0 and every later read
    // leaves its target as it was.
    real_hull_data hull;
    hull.UpdatePoints();
    std::string text = Text(hull);
    // Six characters replace six in the Bmax line, the first place where 165000 occurs. FwdB
    // stands before it and is still read; the freeboards stand after it.
    text.replace(text.find("165000"), 6, "x65000");
    std::istringstream in(text);
    real_hull_data read;
    // The text has 100000 here, so a 1 that survives shows the read was skipped and did not store
    // a zero.
    read.freeboard[0] = 1;
    read.readFromFile(in);
    EXPECT_EQ(read.Bmax.point.y, 0);
    EXPECT_EQ(read.FwdB.point.y, 132000);
    EXPECT_EQ(read.freeboard[0], 1);
}

TEST(BoatTextFileTest, BoatReaderReadsTheHeaderAndMakesDefaultEntries)
{
    testsupport::ScratchFolder folder;
    // The reader does not mirror the writer: its first offset meets the "Hull 0:"
    // line, and every entry is a preset.
    const real_boat_data cat(2, 0, real_boat_data::COACH_PER_HULL);
    ASSERT_TRUE(cat.writeSelfToFile(folder / "cat.txt"));
    real_boat_data read;
    ASSERT_TRUE(read.readFromFile(folder / "cat.txt"));
    // The target was a default monohull, so type 2 comes from the header.
    EXPECT_EQ(read.hullType, 2);
    ASSERT_EQ(read.numHulls, 1);
    ASSERT_EQ(read.numBeams, 2);
    // The catamaran was written with an offset of 0 110000. The reader looks for numbers on the
    // "Hull 0:" line, finds none and ends with zeros.
    EXPECT_EQ(read.offsetList[0], Point3i(0, 0, 0));
    // 960000 is the stern of the default monohull, not the catamaran's 552000; likewise the beams
    // come back as empty defaults although the written ones had their ends set.
    EXPECT_EQ(read.hullList[0].Stern.point.x, 960000);
    EXPECT_EQ(read.beamList[1].End1.x, 0.0);

    struct Case {
        const char* what;
        int layout;
        int hullType;
        real_boat_data::COACH_LAYOUT expectedLayout;
        int expectedType;
    };
    // A value that is not read leaves what the boat below starts with: layout COACH_SINGLE_BY_TYPE
    // and type 2. So layout 3 keeps that layout while type 1 is taken, and type 0 keeps the 2
    // while layout 0 is taken.
    const Case cases[] = {
        {"layout 2 reads as 3", 2, 3, real_boat_data::COACH_SINGLE, 3},
        {"layout 3 is not read", 3, 1, real_boat_data::COACH_SINGLE_BY_TYPE, 1},
        {"type 0 is not read", 0, 0, real_boat_data::COACH_PER_HULL, 2},
    };
    for (const Case& c : cases) {
        // The offset line follows the counts directly, with no "Hull 0:" between. This is the
        // order the reader expects, so 12 and 34 arrive, unlike in the file the writer made.
        const std::string text = "Boat Data\nHull Type: " + std::to_string(c.hullType) +
                                 "\nCoach Layout: " + std::to_string(c.layout) +
                                 "\nNumber of Hulls: 1\nNumber of Coaches: 0\nNumber of Beams: 0\n"
                                 "Offset: 12 34\n";
        const std::string path = folder.WriteBytes("case.txt", text);
        real_boat_data boat(2, 0, real_boat_data::COACH_SINGLE_BY_TYPE);
        ASSERT_TRUE(boat.readFromFile(path)) << c.what;
        EXPECT_EQ(boat.coachLayout, c.expectedLayout) << c.what;
        EXPECT_EQ(boat.hullType, c.expectedType) << c.what;
        EXPECT_EQ(boat.offsetList.at(0), Point3i(12, 34, 0)) << c.what;
        EXPECT_EQ(boat.numCoaches, 0) << c.what;
    }
}

TEST(BoatTextFileTest, BoatReaderRefusesWhatIsNoBoatAndLeavesTheBoat)
{
    testsupport::ScratchFolder folder;
    // Two thousand million still fits a 32-bit int, so the number itself is read without error and
    // the refusal has to come from a check of the count, before a list is sized by it.
    const std::string huge = folder.WriteBytes(
        "huge.txt", "Boat Data\nHull Type: 1\nCoach Layout: 0\nNumber of Hulls: 2000000000\n"
                    "Number of Coaches: 0\nNumber of Beams: 0\n");
    // The hull count is valid and stands before the bad coach count: a reader that stored values
    // as it went would have changed the boat by then.
    const std::string negative = folder.WriteBytes(
        "negative.txt", "Boat Data\nHull Type: 1\nCoach Layout: 0\nNumber of Hulls: 1\n"
                        "Number of Coaches: -4\nNumber of Beams: 0\n");
    for (const std::string& path : {folder / "missing.txt", huge, negative}) {
        // The trimaran differs from both files in type, 3 against 1, and in its counts. Its second
        // hull has its own offset and stern, so a partial change or a rebuilt list would show.
        real_boat_data boat(3, 0, real_boat_data::COACH_PER_HULL);
        EXPECT_FALSE(boat.readFromFile(path)) << path;
        EXPECT_EQ(boat.numHulls, 2) << path;
        EXPECT_EQ(boat.hullList[1].Stern.point.y, 26000) << path;
        EXPECT_EQ(boat.offsetList[1], Point3i(10000, 374000, 0)) << path;
        EXPECT_EQ(boat.numCoaches, 2) << path;
        EXPECT_EQ(boat.hullType, 3) << path;
    }

    // A first line longer than 49 characters fails the stream: nothing after it is
    // read and the counts keep their values, with default entries.
    const std::string longLine = folder.WriteBytes(
        "long.txt", std::string(60, 'B') + "\nHull Type: 2\nCoach Layout: 1\nNumber of Hulls: 5\n");
    // In contrast to the refused files this one is accepted: the call returns true, the type stays
    // 3 and the hull count 2, not the 2 and 5 of the text. The lists are still rebuilt from the
    // kept counts, which turns the offset 10000 374000 into zeros.
    real_boat_data boat(3, 0, real_boat_data::COACH_PER_HULL);
    ASSERT_TRUE(boat.readFromFile(longLine));
    EXPECT_EQ(boat.hullType, 3);
    EXPECT_EQ(boat.numHulls, 2);
    EXPECT_EQ(boat.offsetList[1], Point3i(0, 0, 0));
    EXPECT_EQ(boat.hullList[1].Stern.point.x, 960000);

    CBoat old;
    old.bowOffset = 9;
    EXPECT_FALSE(old.readFromFile(folder / "missing.txt"));
    const real_boat_data mono;
    // The writer reports a file it cannot open through its result; it does not create the folders
    // on the way.
    EXPECT_FALSE(mono.writeSelfToFile(folder / "no/such/folder/boat.txt"));
}
