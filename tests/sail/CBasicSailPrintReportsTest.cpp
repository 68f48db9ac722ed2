// The pattern reports beside the printed panel sheet, on the reference main cut across:
// seam allowances with one zone row for an undivided root, sun covers, edge excesses
// and seam lengths; materials with their panel labels five to a line.
#include "sail/CBasicSail.h"

#include "support/CrossCutSail.h"

#include "settings/GlobalSettings.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace printreportstest {

// getline drops each newline and adds no entry after a final one, but blank lines stay as empty
// strings: "a\n\nb\n" gives "a", "", "b". The fixed row indexes used on the result count those
// blanks.
std::vector<std::string> SplitLines(const CString& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text.GetString());
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The search resumes one character past each hit, so overlapping matches would count too; for the
// labels and commas counted here that equals the plain number of occurrences.
int Count(const std::string& text, const std::string& what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

} // namespace printreportstest

using namespace printreportstest;
using testsupport::CrossCutSail;

TEST(CBasicSailPrintReportsTest, WithoutPatternTheSeamTextIsItsHeaderAndMaterialsAreEmpty)
{
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail(boat.Sail(referencedesigns::SailKind::Main));
    EXPECT_EQ(sail->GetDesignSeamAllowanceData(), CString("\nSeam Allowances\n\tSplit\tRadial\tCross\n"));
    EXPECT_TRUE(sail->GetMaterialAreaData().IsEmpty());
}

TEST(CBasicSailPrintReportsTest, SeamAllowancesOfAnUndividedRootAndItsCovers)
{
    CrossCutSail main(referencedesigns::SailKind::Main);
    // The cover has to be there before the text is requested, since the cover rows are counted in
    // that one string.
    main.AddCover();
    const std::string text = main.sail->GetDesignSeamAllowanceData().GetString();
    const GlobalSettings defaults;
    const std::string unit = defaults.GetUiUnitStr().GetString();
    char cross[64];
    // Three decimals with the unit directly behind them, no space; the match further down also
    // needs a tab before and a newline after.
    std::snprintf(cross, sizeof cross, "%.3f%s", defaults.ToUiUnits(static_cast<double>(CrossCutSail::kSeam)),
                  unit.c_str());
    // rfind limited to position 0 can match only at the start, which makes it a prefix test.
    EXPECT_EQ(text.rfind("\nSeam Allowances\n\tSplit\tRadial\tCross\n", 0), 0u);
    EXPECT_EQ(Count(text, "Zone: "), 1) << text;
    EXPECT_NE(text.find("Zone: 1\t"), std::string::npos);
    EXPECT_NE(text.find(std::string("\t") + cross + "\n"), std::string::npos) << "cross seam width closes the row";
    EXPECT_EQ(Count(text, "Cover 1\t"), 2) << "seam allowance and edge excess rows";
    EXPECT_NE(text.find("\nEdge Excesses\n \tLuff\tLeech\tFoot\nSail:\t"), std::string::npos);
    const std::regex horizontal("Horizontal\t\t([0-9.]+)\n");
    std::smatch m;
    // Stops the test on a miss, because m[1] would then be empty and stod would throw.
    ASSERT_TRUE(std::regex_search(text, m, horizontal)) << text;
    EXPECT_GT(std::stod(m[1]), 0.0) << "a sail cut across has horizontal seams";
    EXPECT_NE(text.find("\nTotal Seam Lengths (" + unit + ")\n\n"), std::string::npos);
}

TEST(CBasicSailPrintReportsTest, MaterialLabelsAreWrittenFiveToALine)
{
    CrossCutSail main(referencedesigns::SailKind::Main);
    // The sheet asks for the seam text first, which develops the panels.
    main.sail->GetDesignSeamAllowanceData();
    const CString text = main.sail->GetMaterialAreaData();
    const std::vector<std::string> lines = SplitLines(text);
    // Guards the fixed indexes: title at 0, column header at 2, first material row at 4.
    ASSERT_GE(lines.size(), 5u) << text.GetString();
    EXPECT_EQ(lines[0], "Materials ");
    EXPECT_EQ(lines[2].rfind("Material\tArea (", 0), 0u);
    // The first row names the material and its area; further rows carry labels only.
    const std::regex first("(.+)\t([0-9]+\\.[0-9]{2})\t(.+)");
    std::smatch m;
    // The match points into lines[4] rather than copying it, so lines must stay unchanged while
    // the loop reads m[3].
    ASSERT_TRUE(std::regex_match(lines[4], m, first)) << lines[4];
    EXPECT_GT(std::stod(m[2]), 10.0) << "a main's cloth is more than 10 square metres";
    int labels = 0;
    for (size_t i = 4; i < lines.size(); ++i) {
        // Continuation rows lose their two leading tabs, leaving just the labels.
        const std::string row = i == 4 ? std::string(m[3]) : lines[i].substr(2);
        if (i > 4) {
            EXPECT_EQ(lines[i].rfind("\t\t", 0), 0u);
        }
        EXPECT_NE(row.back(), ',');
        // With no trailing comma, labels are commas plus one: four commas mean five labels.
        const int n = Count(row, ",") + 1;
        EXPECT_LE(n, 5);
        // Twelve labels would have to be split 5, 5, 2.
        if (i + 1 < lines.size()) {
            EXPECT_EQ(n, 5) << "only the last line is short";
        }
        labels += n;
    }
    // More than five also proves that at least one continuation row was checked.
    EXPECT_GT(labels, 5) << "the reference main cut across has more than five panels";
}
