// Stack seams laid from the ply's free outline, the outline pieces between two seams,
// and printed seam labels of any length.
#include "patches/CPatchStackSeams.h"

#include "patches/CSailPatch.h"
#include "platform/GdiPlus.h"
#include "platform/RecordingCanvas.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace stackseamcuts {
namespace {

constexpr double kSq = 120000.0; // 1.2 m

std::vector<Point2d> Even(Point2d a, Point2d b, int n)
{
    std::vector<Point2d> pts;
    for (int i = 0; i < n; ++i)
        pts.push_back(a + (b - a) * (static_cast<double>(i) / (n - 1)));
    return pts;
}

int Count(const std::vector<Point2d>& v) { return static_cast<int>(v.size()); }

// The coordinate both ends of each seam share (x for seams along y, y for seams along
// x), in stepping order; NaN for a seam that is not axis-aligned that way.
std::vector<double> SeamLevels(const CPatchStackSeams& seams, bool alongY)
{
    std::vector<double> levels;
    for (const PatchSeamLine& s : seams.GetSeamLines()) {
        const double a = alongY ? s.farPoint.x : s.farPoint.y;
        const double b = alongY ? s.nearPoint.x : s.nearPoint.y;
        levels.push_back(std::abs(a - b) < 1e-6 ? a : std::nan(""));
    }
    return levels;
}

void ExpectLevels(const std::vector<double>& got, const std::vector<double>& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 1e-6) << "seam " << i;
}

class CPatchStackSeamsCutsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings = GetGlobalSettings();
        ASSERT_NE(settings, nullptr);
        fromOutline = settings->GetStackPatchSeamsFromOutline();
    }
    void TearDown() override { settings->SetStackPatchSeamsFromOutline(fromOutline); }

    GlobalSettings* settings = nullptr;
    bool fromOutline = false;
    CSailPatch patch{nullptr, PatchLocation::Tack};
};

// 49 cm steps (50 cm cloth, 1 cm seams) laid from the free outline: the first seam lies
// one step inside the outline point farthest behind the base line.
TEST_F(CPatchStackSeamsCutsTest, FromTheOutlineTheFirstSeamLiesOneStepInsideTheFarthestOutlinePoint)
{
    settings->SetStackPatchSeamsFromOutline(true);
    struct Case {
        int alignmentAngle;
        // How far the free outline bulges past the square's far side.
        double bulge;
        bool alongY;
        std::vector<double> levels;
    };
    const Case cases[] = {
        // Along edge run 2 (the y axis): stepped back from the far side x = 1.2 m.
        {0, 0.0, true, {71000.0, 22000.0}},
        {0, 10000.0, true, {81000.0, 32000.0}},
        // Across it: stepped down from the top y = 1.2 m.
        {1, 0.0, false, {71000.0, 22000.0}},
        {1, 10000.0, false, {81000.0, 32000.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "angle " << c.alignmentAngle << " bulge " << c.bulge);
        const std::vector<Point2d> e2 = Even(Point2d(0, 0), Point2d(0, kSq), 5);
        const std::vector<Point2d> e3 = Even(Point2d(0, 0), Point2d(kSq, 0), 5);
        const double top = c.alignmentAngle == 1 ? kSq + c.bulge : kSq;
        const double side = c.alignmentAngle == 0 ? kSq + c.bulge : kSq;
        const std::vector<Point2d> e1 = {Point2d(0, kSq), Point2d(kSq / 2, top), Point2d(kSq, kSq),
                                         Point2d(side, kSq / 2), Point2d(kSq, 0)};
        CPatchStackSeams seams;
        seams.SetAlignment(0);
        seams.SetAlignmentAngle(c.alignmentAngle);
        seams.BuildSeamLines(patch, e1.data(), Count(e1), e2.data(), Count(e2), e3.data(), Count(e3), false, false);
        ExpectLevels(SeamLevels(seams, c.alongY), c.levels);
    }
}

// A head ply hangs from its corner: edge run 2 down the luff, edge run 3 along the
// head board, the free outline below with its lowest point off the luff.
TEST_F(CPatchStackSeamsCutsTest, OnAHeadBoardTheSeamsStepUpFromTheLowestPointOfTheOutline)
{
    settings->SetStackPatchSeamsFromOutline(true);
    const std::vector<Point2d> e2 = Even(Point2d(0, kSq), Point2d(0, 0), 5);
    const std::vector<Point2d> e3 = Even(Point2d(0, kSq), Point2d(kSq, kSq), 5);
    const std::vector<Point2d> e1 = {Point2d(0, 0), Point2d(kSq / 2, -10000.0), Point2d(kSq, 0),
                                     Point2d(kSq, kSq / 2), Point2d(kSq, kSq)};
    CPatchStackSeams seams;
    seams.SetAlignment(0);
    seams.SetAlignmentAngle(1);
    seams.BuildSeamLines(patch, e1.data(), Count(e1), e2.data(), Count(e2), e3.data(), Count(e3), true, false);
    ExpectLevels(SeamLevels(seams, false), {39000.0, 88000.0});
}

// Seams across a square ply 1.2 m wide, the runs sampled every 10 cm.
struct CutSquare {
    std::vector<Point2d> e2 = Even(Point2d(0, 0), Point2d(kSq, 0), 13);  // along the bottom
    std::vector<Point2d> e3 = Even(Point2d(0, 0), Point2d(0, kSq), 13);  // up the left side
    std::vector<Point2d> e1 = [] {                                      // right side, then top
        std::vector<Point2d> run = Even(Point2d(kSq, 0), Point2d(kSq, kSq), 13);
        const std::vector<Point2d> top = Even(Point2d(kSq, kSq), Point2d(0, kSq), 13);
        run.insert(run.end(), top.begin() + 1, top.end());
        return run;
    }();
};

std::vector<Point2d> Points(std::initializer_list<std::pair<double, double>> xy)
{
    std::vector<Point2d> pts;
    for (const auto& [x, y] : xy)
        pts.emplace_back(x, y);
    return pts;
}

TEST(CPatchStackSeamsCutsBetween, OutlinePointsBetweenTwoSeamsGoToTheSideOfTheSeamEndTheyAreNearer)
{
    CutSquare sq;
    // Upright seams at x = 35 and 85 cm, far ends at the top.
    const PatchSeamLine up1{Point2d(35000, kSq), Point2d(35000, 0)};
    const PatchSeamLine up2{Point2d(85000, kSq), Point2d(85000, 0)};
    // Level seams at y = 35 and 85 cm, far ends on the left.
    const PatchSeamLine level1{Point2d(0, 35000), Point2d(kSq, 35000)};
    const PatchSeamLine level2{Point2d(0, 85000), Point2d(kSq, 85000)};
    struct Case {
        const char* name;
        bool withE1;
        bool withE2;
        bool withE3;
        PatchSeamLine s1;
        PatchSeamLine s2;
        std::vector<std::vector<Point2d>> cuts;
    };
    const Case cases[] = {
        {"upright, whole outline",
         true,
         true,
         true,
         up1,
         up2,
         {Points({{80000, kSq}, {70000, kSq}, {60000, kSq}, {50000, kSq}, {40000, kSq}}),
          Points({{40000, 0}, {50000, 0}, {60000, 0}, {70000, 0}, {80000, 0}})}},
        // One run falls on both sides: the left side comes from edge run 3.
        {"level, whole outline",
         true,
         true,
         true,
         level1,
         level2,
         {Points({{0, 40000}, {0, 50000}, {0, 60000}, {0, 70000}, {0, 80000}}),
          Points({{kSq, 40000}, {kSq, 50000}, {kSq, 60000}, {kSq, 70000}, {kSq, 80000}})}},
        {"upright, no free outline",
         false,
         true,
         true,
         up1,
         up2,
         {Points({{35000, kSq}, {85000, kSq}}), Points({{40000, 0}, {50000, 0}, {60000, 0}, {70000, 0}, {80000, 0}})}},
        {"upright, no runs",
         false,
         false,
         false,
         up1,
         up2,
         {Points({{35000, kSq}, {85000, kSq}}), Points({{35000, 0}, {85000, 0}})}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto cuts = CPatchStackSeams::GetCutsBetweenSeams(
            c.withE1 ? sq.e1.data() : nullptr, c.withE1 ? Count(sq.e1) : 0, c.withE2 ? sq.e2.data() : nullptr,
            c.withE2 ? Count(sq.e2) : 0, c.withE3 ? sq.e3.data() : nullptr, c.withE3 ? Count(sq.e3) : 0, c.s1, c.s2);
        ASSERT_EQ(cuts.size(), c.cuts.size());
        for (size_t i = 0; i < cuts.size(); ++i) {
            ASSERT_EQ(cuts[i].size(), c.cuts[i].size()) << "cut " << i;
            for (size_t j = 0; j < cuts[i].size(); ++j) {
                EXPECT_NEAR(cuts[i][j].x, c.cuts[i][j].x, 1e-6) << "cut " << i << " point " << j;
                EXPECT_NEAR(cuts[i][j].y, c.cuts[i][j].y, 1e-6) << "cut " << i << " point " << j;
            }
        }
    }
}

TEST(CPatchStackSeamsCutsPrint, LabelsOfAnyLengthArePrintedWholeInUtf8)
{
    // Two upright seams on a square ply.
    const std::vector<Point2d> e2 = Even(Point2d(0, 0), Point2d(0, kSq), 5);
    const std::vector<Point2d> e3 = Even(Point2d(0, 0), Point2d(kSq, 0), 5);
    const std::vector<Point2d> e1 = {Point2d(0, kSq), Point2d(kSq / 2, kSq), Point2d(kSq, kSq),
                                     Point2d(kSq, kSq / 2), Point2d(kSq, 0)};
    GlobalSettings* settings = GetGlobalSettings();
    ASSERT_NE(settings, nullptr);
    const bool fromOutline = settings->GetStackPatchSeamsFromOutline();
    settings->SetStackPatchSeamsFromOutline(false);
    CSailPatch patch{nullptr, PatchLocation::Tack};
    CPatchStackSeams seams;
    seams.BuildSeamLines(patch, e1.data(), Count(e1), e2.data(), Count(e2), e3.data(), Count(e3), false, false);
    settings->SetStackPatchSeamsFromOutline(fromOutline);
    ASSERT_EQ(seams.GetNumSeams(), 2);

    const std::wstring prefix = L"Großsegel-Schothorn-Verstärkung-Lage-";
    platform::RecordingCanvas canvas;
    {
        Gdiplus::Graphics g(&canvas);
        seams.PrintSeamLines(g, Point2i(10, 500), 0.003, false, true, prefix, 3);
    }
    const auto texts = canvas.OfKind(platform::RecordingCanvas::Kind::Text);
    ASSERT_EQ(texts.size(), 2u);
    const std::string utf8Prefix = "Großsegel-Schothorn-Verstärkung-Lage-";
    EXPECT_EQ(texts[0].text, utf8Prefix + "3/2");
    EXPECT_EQ(texts[1].text, utf8Prefix + "3/3");
    // The family printed sheets ask for, whether or not it is installed.
    EXPECT_EQ(texts[0].font.family, "Ariel");

    // Without labels only the red seams are printed.
    platform::RecordingCanvas bare;
    {
        Gdiplus::Graphics g(&bare);
        seams.PrintSeamLines(g, Point2i(10, 500), 0.003, false, false, prefix, 3);
    }
    EXPECT_TRUE(bare.OfKind(platform::RecordingCanvas::Kind::Text).empty());
    EXPECT_EQ(bare.OfKind(platform::RecordingCanvas::Kind::Polyline).size(), 2u);
}

} // namespace
} // namespace stackseamcuts
