// Every library entry's line reader refuses a line it could never write back.
#include "settings/LibraryEntries.h"
#include "settings/LibraryLine.h"
#include "settings/LibraryTemplate.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Gives the FromStr of unrelated entry types one common signature, so that they fit in a single
// table. Each call parses into a new entry, so nothing carries over from an earlier line.
template <class T>
bool Reads(const CString& line)
{
    T entry;
    return entry.FromStr(line);
}

// Line text with a NUL byte after the first byte of `word`.
CString WithNulIn(const CString& line, const char* word)
{
    std::string text = line.str();
    const size_t at = text.find(word);
    // An ASSERT can't be used in a function that returns a value, so the test carries on after a
    // miss. In that case at + 1 wraps to 0 and the NUL lands at the front.
    EXPECT_NE(at, std::string::npos) << word << " in " << text;
    // For the word "Name" the result is N, NUL, ame: the NUL sits inside the field and not at its
    // edge.
    text.insert(at + 1, 1, '\0');
    return CString(text);
}

} // namespace

// A line is written through C strings: a NUL in its name or fields would end the
// written line there, and the entry would vanish on the next reading.
TEST(LibraryLineTest, EveryEntryRefusesALineHoldingANulByte)
{
    struct Kind {
        const char* what;
        std::function<bool(const CString&)> reads;
        CString good;
        const char* word; // where the NUL goes
    };
    // One valid line for each entry type, in that type's own layout. Some types appear twice so
    // that the NUL also falls in a number, a picture name or an edge name. The first match of the
    // word is the one used, so it must not occur earlier in the line.
    const Kind kinds[] = {
        {"fibre head", Reads<CFiberHeadConfig>, "Ver3 Name:3 500 1000 7 7 9 255, 128, 0", "Name"},
        {"fibre head, in a number", Reads<CFiberHeadConfig>, "Ver3 Name:3 500 1000 7 7 9 255, 128, 0", "1000"},
        {"fibre machine", Reads<CFiberMachine>, "Ver3 Name:12 40000 2 1 1 1 100 200 300 400 1", "Name"},
        {"3D material", Reads<Material3DData>, "Ver1 Name: \"pic.png\" 0.5000 10.0000 1.0000", "Name"},
        {"3D material, in its picture", Reads<Material3DData>, "Ver1 Name: \"pic.png\" 0.5000 10.0000 1.0000",
         "pic"},
        {"fibre material", Reads<FiberMaterial>, "Ver6 Name:10 2 0.3 100 1.5 0.2: 1 0 10, 20, 30, 40", "Name"},
        {"user measurement", Reads<CUserMeasurement>, "Ver1 Name 0 Tack1 Clew1 0 0", "Name"},
        {"user measurement to an edge", Reads<CUserMeasurement>, "Ver1 Name 1 P1 Leech 5", "Leech"},
        {"saved curve", Reads<CSavedCurve>, "Ver2 Name: : 1 0 1 1 0.25 0.5", "Name"},
        {"view", Reads<CViewLocation>, "Ver1 Name:0 0 0 1", "Name"},
        {"display material", Reads<GLMaterial>, "Name: 1 2 3 4 5 6 7 8 9", "Name"},
        {"beam material", Reads<BeamMaterial>, "1 Name:1 0.3 1000 5", "Name"},
        {"mast panel section", Reads<MastPanelSectionInfo>, "3 Name:Steel: 1 2 3 4 5 6 7 8 9 10 11", "Steel"},
        {"fibre scrim", Reads<CFiberScrim>, "1 Name: 1 1 Aramid: 1.0 2.0 Glass: ", "Name"},
        {"density measure", Reads<CFiberDensityMeasureDefined>, "2 Luff: 1 2 0.5 1 0 0.25 0.5", "Luff"},
        {"UD tape machine", Reads<CUDTapeMachine>, "1 Name:2 0 15 3 4 5", "Name"},
    };
    for (const Kind& k : kinds) {
        // The intact line has to be accepted first; otherwise a malformed sample would be refused
        // for another reason and the check below would prove nothing.
        ASSERT_TRUE(k.reads(k.good)) << k.what;
        EXPECT_FALSE(k.reads(WithNulIn(k.good, k.word))) << k.what;
    }
    EXPECT_TRUE(IsLibraryLineText(""));
    // Built with a count because a string literal would end at its NUL and lose it.
    EXPECT_FALSE(IsLibraryLineText(CString(std::string(1, '\0'))));
}

TEST(LibraryLineTest, LibraryFileDropsTheNulLineAndReadsTheRest)
{
    testsupport::ScratchFolder folder;
    const std::string numbers = ":10 2 0.3 100 1.5 0.2: 1 0 10, 20, 30, 40\n";
    // The leading 3 is the number of entries that follow. Joining std::string parts keeps the NUL,
    // which sits right after the name B in the second entry.
    const std::string text = "3\nVer6 A" + numbers + "Ver6 B" + std::string(1, '\0') + numbers + "Ver6 C" + numbers;
    const std::string path = folder.WriteBytes("fiberlib.txt", text);
    LibraryTemplate<FiberMaterial> lib;
    // One refused line does not make the whole load fail.
    ASSERT_TRUE(lib.AppendFromTextFile(path.c_str(), false));
    // Counts the entries kept, so it is 2 although the file announces 3.
    ASSERT_EQ(lib.GetCount(), 2);
    EXPECT_NE(lib.Find(CString("A")), nullptr);
    // Finding C shows that reading went on past the refused line; a reader that stopped there
    // would hold only A.
    EXPECT_NE(lib.Find(CString("C")), nullptr);
}
