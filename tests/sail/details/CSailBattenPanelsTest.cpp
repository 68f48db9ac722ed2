// A batten's pocket marks on the reference main's developed panels, by the settings'
// mark style, double lines and base line, and its end marks with their label.
#include "sail/details/CSailBatten.h"

#include "ReferenceDesigns.h"
#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/panels/CrossPanel2d.h"
#include "cutting/zones/CSailZone.h"
#include "geometry/NewArray.h"
#include "geometry/Point3d.h"
#include "geometry/curves/SailSurface.h"
#include "platform/CapturingMessageSink.h"
#include "support/Points.h"
#include "sail/CBasicSail.h"
#include "settings/GlobalSettings.h"

#include "OldLayoutPanels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using referencedesigns::SailKind;
using Detail = CSailZone::Detail;

// Puts the batten mark settings back after each test.
struct BattenPanels : ::testing::Test {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> main = boat.Sail(SailKind::Main);
    // Must stay above the saved values, which are read through this pointer as the members
    // initialise in their declared order.
    GlobalSettings* settings = GetGlobalSettings();
    const GlobalSettings::BattenMarkStyle style = settings->GetDrawFullBatten();
    const bool doubled = settings->GetBattenDoubleLines();
    const int baseLine = settings->GetBattenBaseLine();
    const bool detailText = settings->GetDrawDetailText();
    // Runs even when a failed ASSERT leaves the test early, so changed settings do not leak into
    // the next test.
    ~BattenPanels() override
    {
        settings->SetDrawFullBatten(style);
        settings->SetBattenDoubleLines(doubled);
        settings->SetBattenBaseLine(baseLine);
        settings->SetDrawDetailText(detailText);
    }
    // Takes the mark style as a number: in the tests below 0 gives end marks, 1 the pocket line
    // and 2 a cross.
    void Set(int markStyle, bool twoLines, int base, bool text)
    {
        settings->SetDrawFullBatten(static_cast<GlobalSettings::BattenMarkStyle>(markStyle));
        settings->SetBattenDoubleLines(twoLines);
        settings->SetBattenBaseLine(base);
        settings->SetDrawDetailText(text);
    }
    // Draws into a fresh pattern on each call, so the details returned belong to this one drawing.
    // They are returned by value because the pattern ends with the call.
    std::vector<Detail> Marks(CSailBatten& b, int number)
    {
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
    // The pocket line comes first and the leech mark after it; the checks by index rely on that
    // order.
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0].kind, Detail::Line);
    // A single line carries -1 here, while the centred double lines carry their own lengths in the
    // same field.
    EXPECT_EQ(marks[0].size, -1);
    ASSERT_GE(marks[0].points.size(), 2u);
    EXPECT_EQ(marks[1].kind, Detail::LeechMark);
    EXPECT_EQ(marks[1].text, "3");
    EXPECT_EQ(marks[1].size, 1000);
    // The leech mark sits where the line ends on the leech.
    EXPECT_EQ(marks[1].points[0], marks[0].points.front());

    // Drawing the same batten again after the change shows that the text setting is read at
    // drawing time. The leech mark stays and only its label goes.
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
    EXPECT_EQ(marks[2].kind, Detail::LuffMark);

    CSailBatten foot(*main, false, 0.0, 80000, 90.0, 0);
    // The flag also makes the batten full and intermediate and sets its roach to 0, so the partial
    // state given to the constructor does not last.
    foot.SetIsLuffFootBatten(true);
    foot.SetFootPosition(60.0);
    const std::vector<Detail> footMarks = Marks(foot, 1);
    ASSERT_FALSE(footMarks.empty());
    // Counted from the end, so the check does not depend on how many details the pocket's own mark
    // takes. In the full batten's list above, this place holds the leech mark.
    EXPECT_EQ(footMarks[footMarks.size() - 2].kind, Detail::FootMark);
}

// Centred double lines lie half a batten width either side of the batten line, each
// with its own length.
TEST_F(BattenPanels, CentredDoubleLinesLieHalfAWidthEitherSide)
{
    Set(1, true, 1, false);
    CSailBatten b(*main, false, 50.0, 80000, 90.0, 3000);
    const std::vector<Detail> marks = Marks(b, 1);
    ASSERT_EQ(marks.size(), 3u);
    const Detail& a = marks[0];
    const Detail& c = marks[1];
    // The gap below compares points of equal index, which only pair up if both lines have the same
    // number of points.
    ASSERT_EQ(a.points.size(), c.points.size());
    EXPECT_GT(a.size, 70000);
    EXPECT_GT(c.size, 70000);
    const size_t mid = a.points.size() / 2;
    const Point3i gap = a.points[mid] - c.points[mid];
    EXPECT_NEAR(std::hypot(gap.x, gap.z), b.GetWidth(), 2.0);
}

TEST_F(BattenPanels, EndMarksAreTwoThreePointLines)
{
    Set(0, false, 0, false);
    CSailBatten b(*main, false, 50.0, 80000, 90.0, 3000);
    const std::vector<Detail> marks = Marks(b, 1);
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_EQ(marks[0].points.size(), 3u);
    EXPECT_EQ(marks[1].points.size(), 3u);
    // Double lines bring two more details, 5 instead of 3.
    Set(0, true, 0, false);
    EXPECT_EQ(Marks(b, 1).size(), 5u);
}

// The older cross-cut layout: panels whose edges have one point per point of the
// batten's line, their bottom and top the line moved down and up by the given heights
// (per point, from the luff end to the outer end).
struct OldLayout : BattenPanels {
    // The points run from the luff at index 0 to the outer end at the last index, the order that
    // Shifted and Mapped build on. The vector takes a copy, and the array is freed on return.
    std::vector<Point3i> Line(CSailBatten& b)
    {
        main->GetSurface(0); // the batten is placed on the built sail
        int n = 0;
        std::unique_ptr<Point3i[]> line(main->GetCrossCutPoints(b.GetSectionPosition(), b.GetLeechPosition(),
                                                                b.GetLuffPoint(), b.GetOuterEndPoint(), n));
        return std::vector<Point3i>(line.get(), line.get() + n);
    }
    std::vector<Point3i> Shifted(const std::vector<Point3i>& line, int atLuff, int atEnd)
    {
        std::vector<Point3i> out;
        const size_t n = line.size();
        for (size_t i = 0; i < n; ++i) {
            Point3i p = line[i];
            // The shift changes evenly from the luff to the outer end. With -20000 and 20000 over
            // 5 points it is -20000, -10000, 0, 10000 and 20000. The line needs at least two
            // points, since n - 1 is the divisor.
            p.z += atLuff + static_cast<int>((atEnd - atLuff) * static_cast<double>(i) / (n - 1));
            // Comes after the change of height, so that the surface works from the point's new
            // position.
            main->GetSurface(0).GetOffset(p);
            out.push_back(p);
        }
        return out;
    }
    std::unique_ptr<CrossPanel2d> Panel(const std::vector<Point3i>& bottom, const std::vector<Point3i>& top)
    {
        return oldlayout::Panel(main->GetSurface(0), bottom, top);
    }
    // Model units are 100000 to the metre. The value is first rounded to a whole unit, half up,
    // then turned into inches: 80000 is 0.8 m, or about 31.496 inches.
    static double Inches(double modelUnits) { return std::floor(modelUnits + 0.5) / 100000.0 * 39.3700787; }
    // Gives an empty vector when the panel hands back no line, so a test's size check fails
    // instead of a null array being read.
    static std::vector<Point2d> Line(CrossPanel2d& panel, int i)
    {
        int n = 0;
        std::unique_ptr<Point2d[]> pts(panel.GetExtraLine(i, n));
        return pts ? std::vector<Point2d>(pts.get(), pts.get() + n) : std::vector<Point2d>();
    }
    // Where the line's point i lands: up from the panel's bottom point i by its
    // distance in inches.
    static Point2d Mapped(CrossPanel2d& panel, const std::vector<Point3i>& line, size_t i)
    {
        int n = 0;
        std::unique_ptr<Point3i[]> b3(panel.Get3dBottomPoints(n));
        std::unique_ptr<Point2d[]> b2(panel.Get2dBottomPoints(n));
        std::unique_ptr<Point2d[]> t2(panel.Get2dTopPoints(n));
        // Runs from bottom point i to top point i on the flat panel and is scaled to the distance
        // measured in 3D. A line point 50000 above the bottom edge lands 19.685 inches up, about
        // halfway on a strip 39.37 inches high. The edges need a point at index i and must not
        // meet there, as the length of this vector is a divisor.
        const Point2d up = t2[i] - b2[i];
        return b2[i] + up * (Inches((Point3d(line[i]) - Point3d(b3[i])).norm()) / up.norm());
    }
};

TEST_F(OldLayout, OnePanelTakesTheBattenAsOneLineOfItsLengthInInches)
{
    CSailBatten partial(*main, false, 50.0, 80000, 90.0, 3000);
    const std::vector<Point3i> line = Line(partial);
    // With three or more points on the batten's line, the two points drawn show that only the ends
    // are carried over.
    ASSERT_GE(line.size(), 3u);
    // The panel reaches 50000 below and above the batten, so the whole line falls inside it.
    std::unique_ptr<CrossPanel2d> panel = Panel(Shifted(line, -50000, -50000), Shifted(line, 50000, 50000));
    CrossPanel2d* panels[] = {panel.get()};
    partial.DrawToPanels(panels, 1, main.get());
    ASSERT_EQ(panel->GetNumExtraLines(), 1);
    const std::vector<Point2d> drawn = Line(*panel, 0);
    // The second point is the outer end. The first lies the batten's length back from it, about
    // 31.496 inches for 80000.
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_TRUE(testsupport::Near(drawn[1], Mapped(*panel, line, line.size() - 1), 1e-6));
    EXPECT_NEAR((drawn[1] - drawn[0]).norm(), Inches(80000), 1e-6);

    CSailBatten full(*main, true, 50.0, 0, 90.0, 3000);
    const std::vector<Point3i> fullLine = Line(full);
    std::unique_ptr<CrossPanel2d> fullPanel = Panel(Shifted(fullLine, -50000, -50000), Shifted(fullLine, 50000, 50000));
    panels[0] = fullPanel.get();
    full.DrawToPanels(panels, 1, main.get());
    const std::vector<Point2d> whole = Line(*fullPanel, 0);
    ASSERT_EQ(whole.size(), 2u);
    // A full batten is not cut to a length, so its first point is the luff end itself, index 0 of
    // the line.
    EXPECT_TRUE(testsupport::Near(whole[0], Mapped(*fullPanel, fullLine, 0), 1e-6));
    EXPECT_TRUE(testsupport::Near(whole[1], Mapped(*fullPanel, fullLine, fullLine.size() - 1), 1e-6));
}

TEST_F(OldLayout, ALineAcrossTwoPanelsIsSplitBetweenThem)
{
    CSailBatten full(*main, true, 50.0, 0, 90.0, 3000);
    const std::vector<Point3i> line = Line(full);
    // The seam between the panels crosses the batten: below it at the luff, above it aft.
    const std::vector<Point3i> seam = Shifted(line, -20000, 20000);
    // Both panels use the same seam points as an edge, so they meet without a gap. At the luff the
    // batten lies 20000 above the seam, in the upper panel; at the outer end it lies 20000 below,
    // in the lower one.
    std::unique_ptr<CrossPanel2d> lower = Panel(Shifted(line, -80000, -80000), seam);
    std::unique_ptr<CrossPanel2d> upper = Panel(seam, Shifted(line, 80000, 80000));
    std::unique_ptr<CrossPanel2d> elsewhere = Panel(Shifted(line, 300000, 300000), Shifted(line, 400000, 400000));
    // The panel that the batten misses stands first, so the search has to pass over it to find the
    // right ones.
    CrossPanel2d* panels[] = {elsewhere.get(), lower.get(), upper.get()};
    full.DrawToPanels(panels, 3, main.get());
    EXPECT_EQ(elsewhere->GetNumExtraLines(), 0);
    ASSERT_EQ(lower->GetNumExtraLines(), 1);
    ASSERT_EQ(upper->GetNumExtraLines(), 1);
    // The outer panel's part ends at the outer end, the luff panel's starts at the luff.
    EXPECT_TRUE(testsupport::Near(Line(*lower, 0)[1], Mapped(*lower, line, line.size() - 1), 1e-6));
    EXPECT_TRUE(testsupport::Near(Line(*upper, 0)[0], Mapped(*upper, line, 0), 1e-6));
}

TEST_F(OldLayout, ALuffPointInNoPanelIsReportedAndNothingDrawn)
{
    // Has to exist before the drawing call for the error box to be captured.
    platform::CapturingMessageSink boxes;
    CSailBatten b(*main, false, 50.0, 80000, 90.0, 3000);
    const std::vector<Point3i> line = Line(b);
    // The panel starts 300000 above the batten, so it does not hold the luff point.
    std::unique_ptr<CrossPanel2d> panel = Panel(Shifted(line, 300000, 300000), Shifted(line, 400000, 400000));
    CrossPanel2d* panels[] = {panel.get()};
    b.DrawToPanels(panels, 1, main.get());
    EXPECT_EQ(panel->GetNumExtraLines(), 0);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().text, "CSailBatten::DrawToPanels():: Luff point not found in panels");
    EXPECT_EQ(boxes.Last().caption, "Error");
    EXPECT_EQ(boxes.Last().type, MB_OK | MB_ICONERROR);
    // A radial layout takes no marks.
    b.DrawToPanels(static_cast<RadialPanel2d**>(nullptr), 0, main.get());
    // The count is still the one box from the cross-cut call, so the radial overload reports
    // nothing of its own.
    EXPECT_EQ(boxes.Count(), 1);
}

} // namespace
