// The rigging's keyword text written and read through the archive's file, and the
// mast geometry computed from it.
#include "legacy/model/CRigging.h"
#include "platform/Archive.h"
#include "platform/File.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// The archive is closed before the bytes are taken, so that all buffered text has reached the
// memory file.
std::string RiggingWritten(CRigging& rigging)
{
    CMemFile mem;
    {
        CArchive ar(&mem, CArchive::store);
        rigging.Serialize(ar);
        ar.Close();
    }
    const std::vector<BYTE>& bytes = mem.Bytes();
    return std::string(bytes.begin(), bytes.end());
}

void RiggingRead(CRigging& rigging, const std::string& text)
{
    CMemFile mem(reinterpret_cast<const BYTE*>(text.data()), static_cast<UINT>(text.size()));
    CArchive ar(&mem, CArchive::load);
    rigging.Serialize(ar);
}

// The spreaders stand highest first, so the reader has to sort them. Most values differ, which
// makes a misplaced one visible.
const char* const kRiggingText = "mast 600 200 10 12 3\n"
                                 "foretriangle 1 2 3 550 180 190\n"
                                 "backstay 4 5 6\n"
                                 "spreader 300 40 5\n"
                                 "spreader 150 50 6\n"
                                 "spreadertop 0.9\n"
                                 "jumper 400 1 2 500 450\n"
                                 "trackheight 7 8\n"
                                 "halfbreadth 9 10\n"
                                 "distance 11 12\n"
                                 "spinnaker 13 14\n";

// Puts a carriage return before each line feed; the input must not contain any already, or they
// would be doubled.
std::string RiggingWithCrLf(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

} // namespace

TEST(CRiggingTest, WritesTheDefaultTextByteForByte)
{
    CRigging rigging;
    // Numbers are padded to six characters with three decimals, after one blank. With no spreaders
    // there is no spreader line at all, while the other keywords are written even when all zeros.
    EXPECT_EQ(RiggingWritten(rigging), "mast  0.000  0.000  0.000  0.000  0.000\n"
                                       "foretriangle  0.000  0.000  0.000  0.000  0.000  0.000\n"
                                       "backstay  0.000  0.000  0.000\n"
                                       "spreadertop  1.000\n"
                                       "jumper  0.000  0.000  0.000  0.000  0.000\n"
                                       "trackheight  0.000  0.000\n"
                                       "halfbreadth  0.000  0.000\n"
                                       "distance  0.000  0.000\n"
                                       "spinnaker  0.000  0.000\n");
}

TEST(CRiggingTest, ReadsLfAndCrLfAlikeAndWritesHeightsInInches)
{
    // Both line endings go through the same checks, including the text written back, so a carriage
    // return kept as part of a value would show.
    for (const std::string& text : {std::string(kRiggingText), RiggingWithCrLf(kRiggingText)}) {
        CRigging rigging;
        RiggingRead(rigging, text);
        EXPECT_EQ(rigging.mast[3], 12);
        EXPECT_EQ(rigging.foretriangle[5], 190);
        EXPECT_EQ(rigging.spreaderTop, 0.9);
        EXPECT_EQ(rigging.spinnaker[1], 14);
        // m = 610 and the mast top drops by the rake's cosine.
        const double t = std::asin(12.0 / 600);
        EXPECT_EQ(rigging.mastRakeAngle, t);
        // 610 is the mast length 600 plus the 10 from the same line. Leaning lowers the top by
        // about 0.12, so the scale comes to about 609.88.
        EXPECT_EQ(rigging.rigScale, 610 - (600 - std::cos(t) * 600));
        // The sine term gives back the rake of 12, so the angle is atan(189 / 552), about 0.33
        // radians.
        EXPECT_EQ(rigging.rakeAngle, std::atan((180 + std::sin(t) * 600 - 3) / (3 + 550 - 1.0)));
        // Sorted by height, the lowest forced to 0.
        EXPECT_EQ(rigging.spreaders[0].height, 0);
        EXPECT_EQ(rigging.spreaders[0].value2, 50);
        // Heights are kept as fractions of the rig scale, here about 0.49, and multiplied back
        // when written. Code that uses them in inches must apply the scale.
        EXPECT_EQ(rigging.spreaders[1].height, 300 / rigging.rigScale);
        EXPECT_EQ(rigging.jumper[1], 1);
        // Of the jumper values, entry 4 is scaled like a spreader height, while entry 1 stays as
        // read.
        EXPECT_EQ(rigging.jumper[4], 450 / rigging.rigScale);
        // The original height of 150 is gone: the lowest spreader is written as 0. The scaled
        // values 300, 400, 500 and 450 return unchanged to three decimals.
        EXPECT_EQ(RiggingWritten(rigging), "mast 600.000 200.000 10.000 12.000  3.000\n"
                                           "foretriangle  1.000  2.000  3.000 550.000 180.000 190.000\n"
                                           "backstay  4.000  5.000  6.000\n"
                                           "spreader  0.000 50.000  6.000\n"
                                           "spreader 300.000 40.000  5.000\n"
                                           "spreadertop  0.900\n"
                                           "jumper 400.000  1.000  2.000 500.000 450.000\n"
                                           "trackheight  7.000  8.000\n"
                                           "halfbreadth  9.000 10.000\n"
                                           "distance 11.000 12.000\n"
                                           "spinnaker 13.000 14.000\n");
    }
}

TEST(CRiggingTest, TextWrittenTwiceReadsItsSpreadersOnce)
{
    CRigging rigging;
    const std::string twice = std::string(kRiggingText) + kRiggingText;
    RiggingRead(rigging, twice);
    EXPECT_EQ(rigging.spreaders[1].value2, 40);
    // The repeated lines add nothing: two spreaders remain and the third place is still empty.
    EXPECT_TRUE(rigging.spreaders[2].IsZero());
}

// The lowest spreader reads with height 0; with both its other values 0 it is still a
// spreader and writes its line, so one write and read keeps every spreader read and
// the text settles at once.
TEST(CRiggingTest, EverySpreaderReadSurvivesOneRoundTrip)
{
    const struct {
        const char* what;
        const char* spreaderLines;
        int count;
        const char* writtenLines;
    } cases[] = {
        {"none", "", 0, "backstay  0.000  0.000  0.000\nspreadertop"},
        {"a lone spreader", "spreader 150 0 0\n", 1, "spreader  0.000  0.000  0.000\nspreadertop"},
        {"two, the higher of zeros but its height", "spreader 100 0 0\nspreader 200 0 0\n", 2,
         "spreader  0.000  0.000  0.000\nspreader 200.000  0.000  0.000\nspreadertop"},
        {"six, the lowest of zeros",
         "spreader 100 0 0\nspreader 200 2 2\nspreader 300 3 3\nspreader 400 4 4\n"
         "spreader 500 5 5\nspreader 600 6 6\n",
         6, "spreader  0.000  0.000  0.000\nspreader 200.000  2.000  2.000\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CRigging rigging;
        // The mast and foretriangle lines give a real rig scale, without which the spreader
        // heights could not be checked as fractions.
        RiggingRead(rigging, std::string("mast 600 200 10 12 3\nforetriangle 1 2 3 550 180 190\n") + c.spreaderLines);
        EXPECT_EQ(rigging.spreaderCount, c.count);
        const std::string written = RiggingWritten(rigging);
        CRigging back;
        RiggingRead(back, written);
        EXPECT_EQ(back.spreaderCount, c.count);
        for (int i = 0; i < CRigging::kSpreaders; ++i) {
            // All places are compared, used or not, so a spreader that moved or appeared in a
            // spare place is found too.
            EXPECT_EQ(back.spreaders[i].value2, rigging.spreaders[i].value2) << i;
            // Heights pass through text with three decimals, so they are compared with a
            // tolerance.
            EXPECT_NEAR(back.spreaders[i].height, rigging.spreaders[i].height, 1e-6) << i;
        }
        // After one pass the text no longer changes, so saving a design again does not alter it.
        EXPECT_EQ(RiggingWritten(back), written);
        size_t lines = 0;
        // The trailing blank in the search keeps "spreadertop" from being counted as a spreader.
        for (size_t at = written.find("spreader "); at != std::string::npos; at = written.find("spreader ", at + 1))
            ++lines;
        EXPECT_EQ(lines, static_cast<size_t>(c.count)) << written;
        EXPECT_NE(written.find(c.writtenLines), std::string::npos) << written;
    }
}

// A copy, made by any of the three ways, writes the original's text: the lowest
// spreader of zeros is one only by the count, so a copy without it loses the line.
TEST(CRiggingTest, ACopyWritesTheSameTextSpreadersAndAll)
{
    // Both texts hold a lowest spreader whose values are all 0 after reading, alone in the first
    // and followed by a normal one in the second.
    for (const char* spreaders : {"spreader 150 0 0\n", "spreader 100 0 0\nspreader 200 2 2\n"}) {
        SCOPED_TRACE(spreaders);
        CRigging original;
        RiggingRead(original, std::string("mast 600 200 10 12 3\nforetriangle 1 2 3 550 180 190\n") + spreaders);
        const std::string text = RiggingWritten(original);
        CRigging copied;
        copied.Copy(original);
        CRigging constructed(original);
        CRigging assigned;
        assigned = original;
        // The count is checked on its own as well as through the text, since it is what makes a
        // spreader of zeros exist.
        for (CRigging* copy : {&copied, &constructed, &assigned}) {
            EXPECT_EQ(copy->spreaderCount, original.spreaderCount);
            EXPECT_EQ(RiggingWritten(*copy), text);
        }
    }
}

TEST(CRiggingTest, KeywordsMatchByPrefixInAnyCaseTheLastWinning)
{
    CRigging rigging;
    // Set beforehand because the backstay line below gives just one of its three values.
    rigging.backstay[1] = 77;
    RiggingRead(rigging, "  MAST 500 100 0 5 1  \n"
                         "\n"
                         "spreadertop 0.5\n"
                         "nextspreader 1 2 3\n"
                         "units inches\n"
                         "backstay 9\n"
                         "Spreader 100 1 1\nspreader 200 2 2\nspreader 300 3 3\nspreader 400 4 4\n"
                         "spreader 500 5 5\nspreader 600 6 6\nspreader 700 7 7\n"
                         "whatever 1 2 3");
    EXPECT_EQ(rigging.mast[0], 500);
    // "spreadertop" also begins with "spreader", so the later match has to win; otherwise the 0.5
    // would be read as a spreader.
    EXPECT_EQ(rigging.spreaderTop, 0.5);
    EXPECT_EQ(rigging.backstay[0], 9);
    EXPECT_EQ(rigging.backstay[1], 77); // missing values keep their old ones
    // "nextspreader" must not count either. It would take one of the six places, and the last
    // spreader would then have the value 5.
    EXPECT_EQ(rigging.spreaders[5].value2, 6); // the seventh is ignored
    EXPECT_EQ(rigging.lastKeyword, 6); // "spreader": the unknown last line leaves it
}

TEST(CRiggingTest, AnyLengthOfFirstWordIsSkippedSafely)
{
    CRigging rigging;
    // The word begins with "mast" and so matches. Its values start after the blank, however long
    // the word is, which rules out copying it into a buffer of fixed size.
    RiggingRead(rigging, "mast" + std::string(100000, 'x') + " 42 1 0 0 0\n");
    EXPECT_EQ(rigging.mast[0], 42);
}

TEST(CRiggingTest, SmallRigIsAPlaceholder)
{
    CRigging rigging;
    rigging.foretriangle[3] = 10;
    rigging.mast[2] = -5;
    // The fields above were set directly; this call recomputes the derived values. With a rig this
    // small the scale falls back to 1, the rake to 0 and the negative mast[2] to 0.
    rigging.SetMastLength(9);
    EXPECT_EQ(rigging.rigScale, 1.0);
    EXPECT_EQ(rigging.GetRakeAngle(), 0);
    EXPECT_EQ(rigging.mast[2], 0);

    // For sail type 1 the rake angle is that of the mast itself, asin(12 / 600), and not the atan
    // value checked for the text read above.
    rigging.SetSailType(1);
    rigging.foretriangle[3] = 500;
    rigging.SetMastLength(600);
    rigging.SetMastRake(12);
    EXPECT_EQ(rigging.GetRakeAngle(), std::asin(12.0 / 600));
    CRigging copy;
    copy.lastKeyword = 4;
    copy.Copy(rigging);
    EXPECT_EQ(copy.rigScale, rigging.rigScale);
    // Copy takes the geometry but leaves lastKeyword alone, since it belongs to the object's own
    // reading of text.
    EXPECT_EQ(copy.lastKeyword, 4);
}
