// A batten's pocket marks on the reference main's developed panels, by the settings'
// mark style, double lines and base line, and its end marks with their label.
#include "sail/CSailBatten.h"

#include "ReferenceDesigns.h"
#include "cutting/CSailCuttingPattern.h"
#include "cutting/CSailZone.h"
#include "sail/CBasicSail.h"
#include "settings/GlobalSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using referencedesigns::SailKind;
using Detail = CSailZone::Detail;

// Puts the batten mark settings back after each test.
struct BattenPanels : ::testing::Test {
    // Members are initialised in this order: the sail needs the boat, and the saved settings need
    // the settings pointer. All of it happens before a test body calls Set, so the values kept are
    // those from before the test.
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> main = boat.Sail(SailKind::Main);
    GlobalSettings* settings = GetGlobalSettings();
    const GlobalSettings::BattenMarkStyle style = settings->GetDrawFullBatten();
    const bool doubled = settings->GetBattenDoubleLines();
    const int baseLine = settings->GetBattenBaseLine();
    const bool detailText = settings->GetDrawDetailText();
    ~BattenPanels() override
    {
        // The settings object is shared by the whole program, so a value left behind would change
        // the marks in later tests.
        settings->SetDrawFullBatten(style);
        settings->SetBattenDoubleLines(doubled);
        settings->SetBattenBaseLine(baseLine);
        settings->SetDrawDetailText(detailText);
    }
    void Set(int markStyle, bool twoLines, int base, bool text)
    {
        // The plain numbers stand for the styles as the tests below use them: 0 draws short marks
        // at the ends, 1 the whole line and 2 a cross.
        settings->SetDrawFullBatten(static_cast<GlobalSettings::BattenMarkStyle>(markStyle));
        settings->SetBattenDoubleLines(twoLines);
        settings->SetBattenBaseLine(base);
        settings->SetDrawDetailText(text);
    }
    std::vector<Detail> Marks(CSailBatten& b, int number)
    {
        // A new pattern for each call means the details counted come from this one batten alone.
        // They are returned as a copy because the pattern ends with the call.
        CSailCuttingPattern pattern;
        b.DrawToPanels(&pattern, main.get(), number);
        return pattern.GetRootZone().GetDetails();
    }
};

TEST_F(BattenPanels, WholeLineWithALabelledLeechMark)
{
    Set(1, false, 0, true);
    CSailBatten b(*main, false, 50.0, 80000, 90.0, 3000);
    const std::vector<Detail> marks = Marks(b, 3);
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0].kind, Detail::Line);
    // A single line carries -1 as its size, whereas the centred double lines further down each
    // carry a length.
    EXPECT_EQ(marks[0].size, -1);
    ASSERT_GE(marks[0].points.size(), 2u);
    EXPECT_EQ(marks[1].kind, Detail::LeechMark);
    EXPECT_EQ(marks[1].text, "3");
    EXPECT_EQ(marks[1].size, 1000);
    // The leech mark sits where the line ends on the leech.
    EXPECT_EQ(marks[1].points[0], marks[0].points.front());

    // Switching the text off empties the label but keeps the mark, still second in the list.
    Set(1, false, 0, false);
    EXPECT_EQ(Marks(b, 3)[1].text, "");
}

TEST_F(BattenPanels, FullBattenAlsoGetsALuffMarkAndAFootBattenAFootMark)
{
    Set(2, false, 0, false);
    CSailBatten full(*main, true, 50.0, 0, 90.0, 3000);
    const std::vector<Detail> marks = Marks(full, 1);
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_EQ(marks[0].kind, Detail::Cross);
    EXPECT_EQ(marks[1].kind, Detail::LeechMark);
    // The luff mark is added after the leech mark, and the tests rely on this order when they pick
    // marks by index.
    EXPECT_EQ(marks[2].kind, Detail::LuffMark);

    CSailBatten foot(*main, false, 0.0, 80000, 90.0, 0);
    foot.SetIsLuffFootBatten(true);
    foot.SetFootPosition(60.0);
    const std::vector<Detail> footMarks = Marks(foot, 1);
    ASSERT_FALSE(footMarks.empty());
    // The foot mark is expected second from the end, with one more mark after it.
    EXPECT_EQ(footMarks[footMarks.size() - 2].kind, Detail::FootMark);
}

// Centred double lines lie half a batten width either side of the batten line, each
// with its own length.
TEST_F(BattenPanels, CentredDoubleLinesLieHalfAWidthEitherSide)
{
    Set(1, true, 1, false);
    CSailBatten b(*main, false, 50.0, 80000, 90.0, 3000);
    const std::vector<Detail> marks = Marks(b, 1);
    // Two lines and one leech mark.
    ASSERT_EQ(marks.size(), 3u);
    const Detail& a = marks[0];
    const Detail& c = marks[1];
    ASSERT_EQ(a.points.size(), c.points.size());
    EXPECT_GT(a.size, 70000);
    EXPECT_GT(c.size, 70000);
    // Both lines have the same number of points, so the same middle index gives points opposite
    // each other.
    const size_t mid = a.points.size() / 2;
    const Point3i gap = a.points[mid] - c.points[mid];
    // Half a width on each side adds up to one whole width between the lines. The points are
    // integers, so rounding gets a tolerance of 2 units.
    EXPECT_NEAR(std::hypot(gap.x, gap.z), b.GetWidth(), 2.0);
}

TEST_F(BattenPanels, EndMarksAreTwoThreePointLines)
{
    Set(0, false, 0, false);
    CSailBatten b(*main, false, 50.0, 80000, 90.0, 3000);
    const std::vector<Detail> marks = Marks(b, 1);
    // One line for each of the two ends and one further mark make 3. With double lines each end
    // gets two, so 4 + 1 = 5 below.
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_EQ(marks[0].points.size(), 3u);
    EXPECT_EQ(marks[1].points.size(), 3u);
    Set(0, true, 0, false);
    EXPECT_EQ(Marks(b, 1).size(), 5u);
}

} // namespace
