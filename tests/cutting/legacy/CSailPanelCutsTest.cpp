// The older layout's panel lays its seams: radial fans by count and angle step, vertical
// and fan-cut seams by count and width, the leech-parallel layout of a one-panel sail,
// the parts of a bi-radial panel and the mirror of a spinnaker's part.
#include "cutting/legacy/CSailPanel.h"

#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailRadialCut.h"
#include "examples/reference/ReferenceDesigns.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "sail/CBasicSail.h"
#include "sail/details/CSailBatten.h"

#include "ZoneBands.h"
#include "support/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <tuple>
#include <vector>

namespace {

using PanelLine = CSailPanel::BoundaryLine;

PanelLine Straight(Point3i a, Point3i b)
{
    return PanelLine{{a, b}, std::hypot(double(b.x) - a.x, double(b.z) - a.z)};
}

// A flat panel 1000 wide and 2000 high in the side plane, split at half its width
// when bi-radial: every seam position is plain geometry.
CSailPanel::Boundary Rectangle()
{
    const Point3i luffFoot(0, 0, 0), leechFoot(1000, 0, 0), luffHead(0, 0, 2000), leechHead(1000, 0, 2000);
    const Point3i midFoot(500, 0, 0), midHead(500, 0, 2000);
    CSailPanel::Boundary b;
    b.bottom = Straight(luffFoot, leechFoot);
    b.top = Straight(luffHead, leechHead);
    b.left = Straight(luffFoot, luffHead);
    b.right = Straight(leechFoot, leechHead);
    b.mid = Straight(midFoot, midHead);
    b.bottomLeft = Straight(luffFoot, midFoot);
    b.topLeft = Straight(luffHead, midHead);
    b.bottomRight = Straight(midFoot, leechFoot);
    b.topRight = Straight(midHead, leechHead);
    return b;
}

// (top, left, bottom, right) of every seam, in list order.
using PanelEnds = std::tuple<double, double, double, double>;
std::vector<PanelEnds> PanelSeams(CSailPanel& panel)
{
    std::vector<PanelEnds> out;
    for (auto it = panel.RadialCuts_begin(); it != panel.RadialCuts_end(); ++it)
        out.emplace_back((*it)->GetTop(), (*it)->GetLeft(), (*it)->GetBot(), (*it)->GetRight());
    return out;
}

void ExpectPanelSeams(CSailPanel& panel, const std::vector<PanelEnds>& expected, double tolerance)
{
    const std::vector<PanelEnds> got = PanelSeams(panel);
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(std::get<0>(got[i]), std::get<0>(expected[i]), tolerance);
        EXPECT_NEAR(std::get<1>(got[i]), std::get<1>(expected[i]), tolerance);
        EXPECT_NEAR(std::get<2>(got[i]), std::get<2>(expected[i]), tolerance);
        EXPECT_NEAR(std::get<3>(got[i]), std::get<3>(expected[i]), tolerance);
    }
}

struct FlatPanel : ::testing::Test {
    CSailPanel panel{60.0, 30.0};
    FlatPanel()
    {
        panel.SetPanelNum(4);
        panel.SetBoundary(Rectangle());
    }
};

TEST_F(FlatPanel, RadialByCountFansFromTheLowerLeechCornerOverTheGivenAngle)
{
    panel.SetStyle(CSailPanel::radial);
    EXPECT_NEAR(panel.GetPanelAngle(0), modelunits::kHalfPi, 1e-12);
    panel.UpdatePanelCuts(nullptr, 0, CSailPanel::byCount, 4.0, 1.0, modelunits::kHalfPi, 0.0, false);
    // Rays at 22.5, 45 and 67.5 degrees above the foot: two meet the luff, the last the
    // head 171.6 from the luff.
    ExpectPanelSeams(panel,
                {{0.0, 100.0 * std::tan(modelunits::kPi / 8) / 2, 0.0, 0.0},
                 {0.0, 50.0, 0.0, 0.0},
                 {(1000.0 - 2000.0 / std::tan(3 * modelunits::kPi / 8)) / 10, 0.0, 0.0, 0.0}},
                0.2);
    EXPECT_EQ((*panel.RadialCuts_begin())->GetPanel(), 4);
    EXPECT_EQ(panel.GetNumSegments(), 4);
    EXPECT_EQ(panel.GetNumSubPanels(), 4);
    EXPECT_EQ(panel.GetMaterial(3), 0);
    EXPECT_EQ(panel.GetCalcType(0), CSailPanel::byCount);
    double value = 0, power = 0, angle = 0;
    panel.SetRadialCalcData(0, CSailPanel::byCount, 4.0, 1.0, 1.0);
    // The first question after the panel was made works the angle out from the corner.
    panel.GetRadialCalcData(0, CSailPanel::byCount, value, power, angle);
    EXPECT_EQ(value, 4.0);
    EXPECT_NEAR(angle, modelunits::kHalfPi, 1e-12);
    panel.SetRadialCalcData(0, CSailPanel::byCount, 4.0, 1.0, 1.0);
    panel.GetRadialCalcData(0, CSailPanel::byCount, value, power, angle);
    EXPECT_EQ(angle, 1.0);
}

TEST_F(FlatPanel, RadialByAngleStepLaysSeamsUpToTheAngleAndCountsThePasses)
{
    panel.SetStyle(CSailPanel::radial);
    panel.UpdatePanelCuts(nullptr, 0, CSailPanel::byAngleStep, 10.0, 1.0, 0.5, 0.0, false);
    // 10 and 20 degrees; 30 degrees passes 0.5 rad.
    ExpectPanelSeams(panel,
                {{0.0, 100.0 * std::tan(10 * modelunits::kDegree) / 2, 0.0, 0.0},
                 {0.0, 100.0 * std::tan(20 * modelunits::kDegree) / 2, 0.0, 0.0}},
                0.2);
    EXPECT_EQ(panel.GetNumSegments(), 3);
    double value = 0, power = 0, angle = 0;
    panel.GetRadialCalcData(0, CSailPanel::byCount, value, power, angle);
    EXPECT_EQ(value, 3.0);
    panel.GetRadialCalcData(0, CSailPanel::byAngleStep, value, power, angle);
    EXPECT_EQ(value, 10.0);
}

// A step that never carries the angle on ends the run instead of spinning for ever.
TEST_F(FlatPanel, RadialByAngleStepStopsWhenTheAngleDoesNotGrow)
{
    panel.SetStyle(CSailPanel::radial);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double step, power;
        int segments;
    } cases[] = {{0.0, 1.0, 1}, {-5.0, 1.0, 1}, {10.0, 0.0, 2}, {nan, 1.0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        SCOPED_TRACE(c.power);
        panel.UpdatePanelCuts(nullptr, 0, CSailPanel::byAngleStep, c.step, c.power, 0.5, 0.0, false);
        EXPECT_EQ(panel.GetNumRadialCuts(), c.segments - 1);
        EXPECT_EQ(panel.GetNumSegments(), c.segments);
    }
}

TEST_F(FlatPanel, VerticalByCountSpreadsTheSeamsOverTheTopExtent)
{
    const struct {
        const char* what;
        double count, extent;
        bool fromLuff;
        std::vector<PanelEnds> seams;
    } cases[] = {
        {"even from the luff", 4, 100.0, true, {{25, 0, 25, 0}, {50, 0, 50, 0}, {75, 0, 75, 0}}},
        {"even from the leech", 4, 100.0, false, {{25, 0, 25, 0}, {50, 0, 50, 0}, {75, 0, 75, 0}}},
        // m = 4: the tops at 30, 60 and 90, then one seam at the extent itself that runs
        // off the head 80 up the leech.
        {"past the head", 5, 120.0, true, {{30, 0, 20, 0}, {60, 0, 40, 0}, {90, 0, 60, 0}, {0, 0, 80, 80}}},
        {"past the head from the leech",
         5,
         120.0,
         false,
         {{0, 80, 20, 0}, {10, 0, 40, 0}, {40, 0, 60, 0}, {70, 0, 80, 0}}},
        // Only exactly 100 keeps m = n: a hair above makes the last seam the extent's.
        {"a hair past 100", 2, 100.000001, true, {{0, 0, 50, 199.999999 - 100.0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        panel.UpdatePanelCuts(nullptr, 0, CSailPanel::byCount, c.count, 1.0, c.extent, 1.0, c.fromLuff);
        ExpectPanelSeams(panel, c.seams, 1e-6);
        EXPECT_EQ(panel.GetNumSegments(), static_cast<int>(c.count));
    }
    double value = 0, topPower = 0, topExtent = 0, bottomPower = 0;
    bool fromLuff = true;
    panel.GetVertCalcData(0, CSailPanel::byCount, value, topPower, topExtent, bottomPower, fromLuff);
    EXPECT_EQ(value, 2.0);
    EXPECT_EQ(topExtent, 100.000001);
}

TEST_F(FlatPanel, VerticalByCountOfOneSubPanelLaysNoSeam)
{
    panel.UpdatePanelCuts(nullptr, 0, CSailPanel::byCount, 1.0, 1.0, 120.0, 1.0, true);
    EXPECT_EQ(panel.GetNumRadialCuts(), 0);
    EXPECT_EQ(panel.GetNumSubPanels(), 1);
}

// From the leech the seams are found leech first, each put in front of the one before.
TEST_F(FlatPanel, VerticalByWidthFitsStripsOfTheWidth)
{
    panel.UpdatePanelCuts(nullptr, 0, CSailPanel::byWidth, 300.0, 1.0, 100.0, 1.0, true);
    ExpectPanelSeams(panel, {{30, 0, 30, 0}, {60, 0, 60, 0}, {90, 0, 90, 0}}, 1.0);
    EXPECT_EQ(panel.GetNumSegments(), 4);
    EXPECT_EQ(panel.GetNumSubPanels(), 4);
    panel.UpdatePanelCuts(nullptr, 0, CSailPanel::byWidth, 300.0, 1.0, 100.0, 1.0, false);
    ExpectPanelSeams(panel, {{10, 0, 10, 0}, {40, 0, 40, 0}, {70, 0, 70, 0}}, 1.0);
    // Steps halving at both ends: 300, 150, 75 and on, until the panel's far edge.
    panel.UpdatePanelCuts(nullptr, 0, CSailPanel::byWidth, 300.0, 0.5, 100.0, 0.5, true);
    std::vector<PanelEnds> seams = PanelSeams(panel);
    ASSERT_GT(seams.size(), 4u);
    seams.resize(4);
    EXPECT_NEAR(std::get<0>(seams[1]), 45.0, 1.0);
    EXPECT_NEAR(std::get<2>(seams[2]), 52.5, 1.0);
    EXPECT_NEAR(std::get<0>(seams[3]), 56.25, 1.0);
}

// Found from the leech one width along the head and then down the luff, each new seam
// in front of the one before, so that the list still runs by growing angle. Each gore
// is fitted to the width square to the seam before it (the first to the leech): with
// no material alignment set the measure answered 0 and no gore was fitted.
TEST_F(FlatPanel, RadialByWidthFitsGoresOfTheWidthFromTheLeech)
{
    panel.SetStyle(CSailPanel::radial);
    panel.UpdatePanelCuts(nullptr, 0, CSailPanel::byWidth, 300.0, 1.0, 1.5, 0.0, false);
    const std::vector<PanelEnds> seams = PanelSeams(panel);
    ASSERT_GE(seams.size(), 3u);
    for (size_t i = 0; i + 1 < seams.size(); ++i) {
        const auto [t0, l0, b0, r0] = seams[i];
        const auto [t1, l1, b1, r1] = seams[i + 1];
        // Up the luff, then along the head towards the leech.
        EXPECT_TRUE((t0 == 0.0 && (t1 != 0.0 || l1 > l0)) || t1 > t0) << i;
    }
    EXPECT_EQ(panel.GetNumSegments(), static_cast<int>(seams.size()) + 1);
    double value = 0, power = 0, angle = 0;
    panel.GetRadialCalcData(0, CSailPanel::byCount, value, power, angle);
    EXPECT_EQ(value, seams.size() + 1.0);

    // The seams fan from the leech's foot to the head (per cent from the luff) or the
    // luff (per cent from the foot) of the 1000 by 2000 rectangle.
    const auto outerEnd = [](const PanelEnds& e) {
        const auto [top, left, bottom, right] = e;
        return top != 0.0 ? Point2d(top * 10.0, 2000.0) : Point2d(0.0, left * 20.0);
    };
    // A gore round the head's corner is measured at the corner; the others at the
    // seam's outer end.
    const Point2d corner(1000.0, 0.0);
    Point2d before(1000.0, 2000.0);
    for (size_t i = seams.size(); i-- > 0;) {
        const Point2d end = outerEnd(seams[i]);
        if (end.y == before.y || end.x == before.x) {
            EXPECT_NEAR(GeomUtil::LinePointDistanceProjected(corner, before, end), 300.0, 10.0) << i;
        }
        before = end;
    }
}

// A width layout without a sail leaves both counts at 0 and the lists empty; the record
// still holds the one sub-panel's pair, as zeros.
TEST_F(FlatPanel, LayoutWithoutSubPanelsStoresOneZeroPair)
{
    panel.SetStyle(CSailPanel::fanCut);
    panel.SetMaterial(2, 0);
    panel.UpdatePanelCuts(nullptr, 0, CSailPanel::byWidth, 300.0, 1.0, 100.0, 1.0, true);
    EXPECT_EQ(panel.GetNumSegments(), 0);
    EXPECT_EQ(panel.GetNumSubPanels(), 1);
    EXPECT_EQ(panel.GetMaterial(0), 0); // past the emptied list
    const std::vector<BYTE> stored = testsupport::Store(panel);
    CSailPanel again;
    testsupport::Load(again, stored);
    int use[4] = {};
    again.GetMaterialUse(use);
    EXPECT_EQ(use[0], 1);
    EXPECT_EQ(testsupport::Store(again), stored);
}

TEST_F(FlatPanel, FanCutByCountJoinsTheSideEdges)
{
    panel.SetStyle(CSailPanel::fanCut);
    panel.UpdatePanelCuts(nullptr, 0, CSailPanel::byCount, 4.0, 1.0, 100.0, 1.0, true);
    ExpectPanelSeams(panel, {{0, 25, 0, 25}, {0, 50, 0, 50}, {0, 75, 0, 75}}, 0.0);
    // A calculation that does not apply lays nothing and takes its count from the value.
    panel.UpdatePanelCuts(nullptr, 0, CSailPanel::byAngleStep, 3.0, 1.0, 100.0, 1.0, true);
    EXPECT_EQ(panel.GetNumRadialCuts(), 0);
    EXPECT_EQ(panel.GetNumSegments(), 3);
}

TEST_F(FlatPanel, BiRadialPartsKeepTheMidSeamAndTheirOwnPlaces)
{
    panel.SetStyle(CSailPanel::biRadial);
    panel.SetSubStyle(1, CSailPanel::vertical);
    panel.SetSubStyle(2, CSailPanel::vertical);
    // Part 2 first, while num_segments is still 0; measured from the leech, its seams
    // are laid from the leech.
    panel.UpdatePanelCuts(nullptr, 2, CSailPanel::byCount, 3.0, 1.0, 100.0, 1.0, false);
    EXPECT_EQ(panel.GetNumSegmentsRight(), 3);
    panel.UpdatePanelCuts(nullptr, 1, CSailPanel::byCount, 2.0, 1.0, 100.0, 1.0, true);
    ExpectPanelSeams(panel, {{50, 0, 50, 0}, {50, 0, 50, 0}, {200.0 / 3, 0, 200.0 / 3, 0}, {100.0 / 3, 0, 100.0 / 3, 0}},
                1e-9);
    EXPECT_EQ(panel.GetNumSegments(), 2);
    EXPECT_EQ(panel.GetNumSubPanels(), 5);
    // Part 1 again: its one seam goes, part 2's stay.
    panel.UpdatePanelCuts(nullptr, 1, CSailPanel::byCount, 3.0, 1.0, 100.0, 1.0, true);
    EXPECT_EQ(panel.GetNumRadialCuts(), 5);
    EXPECT_NEAR(std::get<0>(PanelSeams(panel)[3]), 200.0 / 3, 1e-9);
    // Part 0 of a bi-radial panel lays nothing; its corner is a right angle.
    panel.UpdatePanelCuts(nullptr, 0, CSailPanel::byCount, 6.0, 1.0, 100.0, 1.0, true);
    EXPECT_EQ(panel.GetNumRadialCuts(), 5);
    EXPECT_EQ(panel.GetPanelAngle(0), modelunits::kHalfPi);
}

// Part 1 turns its rays from the luff towards the mid seam, part 2 from the leech
// towards it.
TEST_F(FlatPanel, BiRadialRaysTurnTowardsTheMidSeam)
{
    panel.SetStyle(CSailPanel::biRadial);
    panel.UpdatePanelCuts(nullptr, 1, CSailPanel::byCount, 2.0, 1.0, modelunits::kHalfPi / 2, 0.0, false);
    panel.UpdatePanelCuts(nullptr, 2, CSailPanel::byCount, 2.0, 1.0, modelunits::kHalfPi / 2, 0.0, false);
    // 22.5 degrees off the luff and off the leech: both rays pass the half-width
    // parts' tops and meet the mid seam 1207 up.
    const double up = 500.0 / std::tan(modelunits::kPi / 8) / 2000.0 * 100.0;
    ExpectPanelSeams(panel, {{50, 0, 50, 0}, {0, 0, 0, up}, {0, up, 0, 0}}, 0.1);
    EXPECT_EQ(panel.GetNumSubPanels(), 4);
}

TEST_F(FlatPanel, CopyCutsSpinMirrorsPartOneIntoPartTwo)
{
    panel.SetStyle(CSailPanel::biRadial);
    panel.SetSubStyle(1, CSailPanel::vertical);
    panel.UpdatePanelCuts(nullptr, 1, CSailPanel::byCount, 3.0, 1.0, 100.0, 1.0, true);
    (*(panel.RadialCuts_begin() + 1))->SetRight(10.0);
    panel.UpdatePanelCuts(nullptr, 2, CSailPanel::byCount, 5.0, 1.0, 100.0, 1.0, false);
    panel.CopyCutsSpin(2, 0); // only part 1 mirrors
    EXPECT_EQ(panel.GetNumSegmentsRight(), 5);
    panel.CopyCutsSpin(1, 0);
    ExpectPanelSeams(panel,
                {{50, 0, 50, 0},
                 {100.0 / 3, 0, 100.0 / 3, 10},
                 {200.0 / 3, 0, 200.0 / 3, 0},
                 {200.0 / 3, 10, 200.0 / 3, 0},
                 {100.0 / 3, 0, 100.0 / 3, 0}},
                1e-9);
    EXPECT_EQ(panel.GetNumSegmentsRight(), 3);
    EXPECT_EQ(panel.GetNumSubPanels(), 6);
    EXPECT_EQ(panel.GetMaterial(5), 0);
    EXPECT_EQ((*(panel.RadialCuts_end() - 1))->GetPanel(), 4);
}

// The whole sail as one panel: vertical seams run parallel to the leech, found from
// the leech forward; the first panel gives up the roach and the leech excess.
struct OnePanelMain : ::testing::Test {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(referencedesigns::SailKind::Main);
    CSailCuttingPattern pattern;
    CSailPanel* panel = new CSailPanel(100.0, 0.0);
    OnePanelMain()
    {
        CSailBatten roached(*sail, false, 50.0, 100000, 0.0, 4000);
        sail->AddBatten(&roached);
        sail->rebuild_surface();
        pattern.SetSail(sail.get());
        pattern.GetPanelList() = {panel};
    }
};

TEST_F(OnePanelMain, FirstPanelAtTheLeechLosesRoachAndExcess)
{
    const int roach = sail->GetMaxRoach();
    ASSERT_GT(roach, 0);
    const struct {
        double width;
        int excess;
        int firstWidth;
    } cases[] = {
        {100000.0, 0, 100000 - roach},
        {100000.0, 2000, 100000 - roach - 2000},
        {100000.0, -3000, 100000 - roach}, // a negative excess takes nothing
        {roach + 10.0, 5000, 1000},        // below nothing: 1 cm
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.firstWidth);
        pattern.SetLeechExcess(c.excess);
        panel->UpdatePanelCuts(&pattern, 0, CSailPanel::byWidth, c.width, 1.0, 100.0, 1.0, true);
        EXPECT_EQ(panel->GetSail(), sail.get());
        ASSERT_GE(panel->GetNumRadialCuts(), 1);
        const CSailRadialCut& first = **(panel->RadialCuts_end() - 1);
        double foot = 0, head = 0;
        ASSERT_TRUE(sail->GetFootHeadLeechParallel(c.firstWidth, 1.0, 1.0, foot, head));
        EXPECT_DOUBLE_EQ(first.GetBot(), foot * 100.0);
        EXPECT_DOUBLE_EQ(first.GetTop(), head * 100.0);
        EXPECT_EQ(first.GetLeft(), 0.0);
        EXPECT_EQ(panel->GetNumSegments(), panel->GetNumRadialCuts() + 1);
    }
    // The seams run from the luff side to the leech side.
    const CSailRadialCut& a = **panel->RadialCuts_begin();
    const CSailRadialCut& b = **(panel->RadialCuts_end() - 1);
    EXPECT_LT(a.GetBot(), b.GetBot());
}

// Only a pattern of exactly one panel lays its vertical seams along the leech.
TEST_F(OnePanelMain, ASecondPanelBringsBackPlainVerticalSeams)
{
    auto* second = new CSailPanel(100.0, 50.0);
    pattern.GetPanelList().push_back(second);
    panel->SetBoundary(Rectangle());
    panel->UpdatePanelCuts(&pattern, 0, CSailPanel::byCount, 2.0, 1.0, 100.0, 1.0, true);
    ExpectPanelSeams(*panel, {{50, 0, 50, 0}}, 0.0);
    EXPECT_EQ(panel->GetSail(), nullptr);
}

TEST_F(OnePanelMain, ByCountTheSeamsMoveFromTheLuffOntoTheHead)
{
    panel->UpdatePanelCuts(&pattern, 0, CSailPanel::byCount, 6.0, 1.0, 100.0, 1.0, true);
    ASSERT_EQ(panel->GetNumRadialCuts(), 5);
    EXPECT_EQ(panel->GetNumSegments(), 6);
    bool onHead = false;
    int i = 1;
    for (auto it = panel->RadialCuts_begin(); it != panel->RadialCuts_end(); ++it, ++i) {
        SCOPED_TRACE(i);
        const double f = i / 6.0;
        EXPECT_DOUBLE_EQ((*it)->GetBot(), f * 100.0);
        const double luff = sail->GetLuffPosLeechParallel(f) * 100.0;
        onHead = onHead || luff > 100.0;
        EXPECT_EQ((*it)->GetLeft(), onHead ? 0.0 : luff);
        EXPECT_EQ((*it)->GetTop(), onHead ? sail->GetHeadPosLeechParallel(f) * 100.0 : 0.0);
    }
}

} // namespace

namespace {

// On the sail's own surface a vertical layout by width starts one width in from the
// luff at the foot and steps on towards the leech; under a head this short every seam
// runs up to the leech.
TEST(CSailPanelCutsOnTheSail, VerticalByWidthFollowsTheMainsFoot)
{
    zonebands::PatternedSail s{referencedesigns::SailKind::Main};
    CSailPanel panel(100.0, 0.0);
    panel.SetSail(s.sail.get());
    ASSERT_TRUE(panel.get_boundary(&s.pattern, s.sail.get()));
    const double foot = panel.GetBoundary().bottom.len;
    panel.UpdatePanelCuts(nullptr, 0, CSailPanel::byWidth, 100000.0, 1.0, 100.0, 1.0, true);
    const std::vector<PanelEnds> seams = PanelSeams(panel);
    ASSERT_GE(seams.size(), 3u);
    EXPECT_NEAR(std::get<2>(seams.front()), 100000.0 / foot * 100.0, 2.0);
    for (size_t i = 0; i + 1 < seams.size(); ++i) {
        SCOPED_TRACE(i);
        const double b0 = std::get<2>(seams[i]), b1 = std::get<2>(seams[i + 1]);
        if (b1 != 0.0) {
            EXPECT_NEAR(b1 - b0, 100000.0 / foot * 100.0, 2.0);
        }
    }
    for (const auto& [top, left, bottom, right] : seams) {
        EXPECT_EQ(top, 0.0);
        EXPECT_GT(right, 0.0);
    }
    EXPECT_EQ(panel.GetNumSegments(), static_cast<int>(seams.size()) + 1);
}

} // namespace
