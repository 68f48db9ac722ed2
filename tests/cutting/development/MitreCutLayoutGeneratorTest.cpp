// The mitre-cut layout on the reference main: the zone split at the mitre,
// the seams in their lists' order, each panel as wide as asked, and the secant fit and
// square-end finder the mitre generators share.
#include "cutting/development/MitreCutLayoutGenerator.h"

#include "cutting/zones/CSailZone.h"
#include "cutting/development/CSailZoneContents.h"
#include "cutting/development/detail/MitreFit.h"
#include "sail/CBasicSail.h"

#include "MitrePanels.h"
#include "ZoneBands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

using referencedesigns::SailKind;
using mitrepanels::Coordinates;
using mitrepanels::Seams;

constexpr int kMitreWidth = 100000;

// The developed width of the panel between seams i and i + 1, flagged as the layout
// flags its trial panels: a vertical panel below the mitre (the new seam on the left), a
// fan panel above it (the new seam above, on the luff when both seams start there).
int PanelWidth(CBasicSail& sail, CSailZoneContents& z, int i, bool vertical,
               PanelEnums::EnumMaterialAlignment_t alignment)
{
    if (vertical)
        return mitrepanels::Width(sail, z, i, i + 1, true, alignment, {},
                                  [](Panel2d& p, const CSailCut&, const CSailCut&) { p.SetMitreLowerVertical(true); });
    return mitrepanels::Width(
        sail, z, i + 1, i, false, alignment,
        [](Panel2d& p, const CSailCut& a, const CSailCut& b) {
            if (a.GetLeft() != 0.0 && b.GetLeft() != 0.0)
                p.SetLuff(true);
            p.SetLeech(true);
        },
        [](Panel2d& p, const CSailCut& a, const CSailCut& b) {
            if (a.GetLeft() != 0.0 || b.GetLeft() != 0.0)
                p.SetLuff(true);
        });
}

struct Laid {
    zonebands::PatternedSail s;
    explicit Laid(CBasicSail::SailType_t type, SailKind kind, int width = kMitreWidth)
        : s(kind, {}, type)
    {
        MitreCutLayoutGenerator g(s.root, *s.sail);
        g.panel_width = width;
        g.upper_seam_width = 1500;
        g.lower_seam_width = 2500;
        g.upper_alignment = PanelEnums::MATERIAL_ALIGNMENT_2;
        g.lower_alignment = PanelEnums::MATERIAL_ALIGNMENT_1;
        g.GenerateLayout();
    }
    CSailZoneContents& Lower() { return s.root.GetSubZone(0)->GetZoneData(); }
    CSailZoneContents& Upper() { return s.root.GetSubZone(1)->GetZoneData(); }
};

TEST(MitreCutLayoutGeneratorTest, TheMainIsSplitAtTheMitreWithVerticalPanelsBelowAndFanPanelsAbove)
{
    Laid m(CBasicSail::Main, SailKind::Main);
    ASSERT_EQ(m.s.root.GetZoneCount(), 2);
    CSailZoneContents& lower = m.Lower();
    CSailZoneContents& upper = m.Upper();
    EXPECT_TRUE(m.s.root.GetSubZone(0)->IsMitre());
    EXPECT_EQ(lower.GetStyle(), PanelEnums::ZONE_VERTICAL);
    EXPECT_EQ(upper.GetStyle(), PanelEnums::ZONE_FAN_CUT);
    EXPECT_EQ(lower.GetRadialSeamWidth(), 2500);
    EXPECT_EQ(upper.GetCrossSeamWidth(), 1500);
    EXPECT_EQ(lower.GetAlignments(), std::vector<int>(static_cast<size_t>(lower.GetNumCuts() + 1), 1));
    EXPECT_EQ(upper.GetAlignments(), std::vector<int>(static_cast<size_t>(upper.GetNumCuts() + 1), 2));

    // Above: mitre seams (0, 0, bot, right) from the clew end of the mitre towards the
    // luff, then luff seams (0, left, 0, right) up the luff; each list in laying order.
    const Seams up = Coordinates(upper);
    size_t onMitre = 0;
    while (onMitre < up.size() && up[onMitre][2] > 0.0)
        ++onMitre;
    ASSERT_GE(onMitre, 2u);
    ASSERT_GE(up.size(), onMitre + 2);
    for (size_t i = 0; i < up.size(); ++i) {
        SCOPED_TRACE(i);
        const bool mitre = i < onMitre;
        EXPECT_EQ(up[i][0], 0.0);
        EXPECT_EQ(up[i][1] > 0.0, !mitre);
        EXPECT_GT(up[i][3], 0.0);
        EXPECT_LT(up[i][3], 100.0);
        if (i > 0 && mitre) {
            EXPECT_LT(up[i][2], up[i - 1][2]);
        }
        if (i > onMitre) {
            EXPECT_GT(up[i][1], up[i - 1][1]);
        }
    }

    // Below: each new seam went in front, so the list runs from the tack up the luff
    // (0, left, bot, 0; none on this main, whose lowest mitre panel already reaches the
    // luff) and then along the mitre (top, 0, bot, 0) to its clew end; each mitre seam
    // starts where the fan seam above it does.
    const Seams down = Coordinates(lower);
    ASSERT_GE(down.size(), onMitre);
    const size_t fromLuff = down.size() - onMitre;
    for (size_t i = 0; i < down.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(down[i][3], 0.0);
        EXPECT_GT(down[i][2], 0.0);
        if (i + 1 < down.size()) {
            EXPECT_LT(down[i][2], down[i + 1][2]);
        }
        if (i < fromLuff) {
            EXPECT_EQ(down[i][0], 0.0);
            EXPECT_GT(down[i][1], 0.0);
        } else {
            EXPECT_EQ(down[i][1], 0.0);
            EXPECT_DOUBLE_EQ(down[i][0], up[down.size() - 1 - i][2]);
        }
    }

    // Every panel between two seams of one run has the width within the fit's 0.1 mm;
    // where a mitre seam meets the first luff seam the larger side sets the seam.
    for (int i = 0; i + 1 < lower.GetNumCuts(); ++i) {
        if (static_cast<size_t>(i) + 1 != fromLuff) {
            EXPECT_NEAR(PanelWidth(*m.s.sail, lower, i, true, PanelEnums::MATERIAL_ALIGNMENT_1), kMitreWidth, 10)
                << "lower panel " << i;
        }
    }
    for (int i = static_cast<int>(onMitre); i + 1 < upper.GetNumCuts(); ++i)
        EXPECT_NEAR(PanelWidth(*m.s.sail, upper, i, false, PanelEnums::MATERIAL_ALIGNMENT_2), kMitreWidth, 10)
            << "upper panel " << i;
}

TEST(MitreCutLayoutGeneratorTest, AGaffLowsUpperSeamsRunOnFromTheLuffAlongTheTopEdge)
{
    // Two-metre panels with no seam allowance on the reference gaff main set as a Gaff
    // Low: wide enough that the last mitre seam lies within a panel of the luff (nearer
    // the luff a seam square to the rising foot would pass forward of the tack).
    constexpr int kWide = 200000;
    zonebands::PatternedSail s(SailKind::GaffMain, {}, CBasicSail::GaffLow);
    MitreCutLayoutGenerator g(s.root, *s.sail);
    g.panel_width = kWide;
    g.GenerateLayout();
    ASSERT_EQ(s.root.GetZoneCount(), 2);
    CSailZoneContents& upper = s.root.GetSubZone(1)->GetZoneData();
    const Seams up = Coordinates(upper);
    // Mitre seams (0, 0, bot, right), then luff seams (0, left, 0, right) and last head
    // seams (top, 0, 0, right) from the gaff to the leech, their ends rising up the
    // leech and, on the gaff, towards the peak.
    std::vector<int> kind;
    for (const std::vector<double>& v : up)
        kind.push_back(v[2] > 0.0 ? 0 : v[1] > 0.0 ? 1 : 2);
    ASSERT_TRUE(std::is_sorted(kind.begin(), kind.end())) << testing::PrintToString(up);
    ASSERT_EQ(std::count(kind.begin(), kind.end(), 2), 1) << testing::PrintToString(up);
    ASSERT_GE(std::count(kind.begin(), kind.end(), 1), 2) << testing::PrintToString(up);
    for (size_t i = 1; i < up.size(); ++i)
        EXPECT_GT(up[i][3], up[i - 1][3]) << i;
    // The panels from the first luff seam on have the width.
    const int firstLuff = static_cast<int>(std::find(kind.begin(), kind.end(), 1) - kind.begin());
    for (int i = firstLuff; i + 1 < upper.GetNumCuts(); ++i)
        EXPECT_NEAR(PanelWidth(*s.sail, upper, i, false, PanelEnums::MATERIAL_ALIGNMENT_0), kWide, 10) << i;
}

TEST(MitreCutLayoutGeneratorTest, AWidthOfNothingLeavesTheZoneAsItWasAndOneWiderThanTheMitreLaysNoSeam)
{
    zonebands::PatternedSail s(SailKind::Main, {0.0, 0.5, 1.0});
    {
        MitreCutLayoutGenerator g(s.root, *s.sail);
        g.GenerateLayout();
    }
    // Nothing split anew, the bands kept.
    ASSERT_EQ(s.root.GetZoneCount(), 2);
    EXPECT_FALSE(s.root.GetSubZone(0)->IsMitre());

    // Wider than the mitre: the first fits measure the panels reaching the luff, find
    // them too narrow and give up at once; the zones stay empty.
    Laid wide(CBasicSail::Main, SailKind::Main, 5000000);
    ASSERT_EQ(wide.s.root.GetZoneCount(), 2);
    EXPECT_EQ(wide.Lower().GetNumCuts(), 0);
    EXPECT_EQ(wide.Upper().GetNumCuts(), 0);
}

// ---- The shared secant fit and end finder.

struct Trace {
    std::vector<double> at;
    std::function<double(double)> width;
    double operator()(double p)
    {
        at.push_back(p);
        return width(p);
    }
};

TEST(MitreFitTest, TheFirstSecantRunsFromRememberedErrorsOf100AtATenthBeforeTheStart)
{
    // A width of 10000 per unit of position: 5000 wanted at 0.5.
    Trace t{{}, [](double p) { return 10000.0 * p; }};
    double pos = 0.3;
    ASSERT_TRUE(mitrefit::Fit(
        pos, 5000, [&](double p) { return t(p); }, [](double) { return false; }));
    ASSERT_GE(t.at.size(), 2u);
    EXPECT_EQ(t.at[0], 0.3);
    // e = 2000 at 0.3 against 100 at 0.2: slope -19000, so the first step goes back, to 0.3 - 2000/19000.
    EXPECT_NEAR(t.at[1], 0.3 - 2000.0 / 19000.0, 1e-12);
    EXPECT_NEAR(pos, 0.5, 10.0 / 10000.0);
}

TEST(MitreFitTest, ItGivesUpWithoutRoomAndPlacesNoSeamWhenItStopsShortOfTheWidth)
{
    // Too narrow where no room is left: false at once, the position as measured.
    double pos = 0.2;
    int calls = 0;
    EXPECT_FALSE(mitrefit::Fit(
        pos, 5000, [&](double) { return ++calls, 100.0; }, [](double p) { return p <= 0.2; }));
    EXPECT_EQ(pos, 0.2);
    EXPECT_EQ(calls, 1);

    // A width that never changes: the error repeats after the first secant step and
    // the width was never met.
    calls = 0;
    pos = 0.5;
    EXPECT_FALSE(mitrefit::Fit(
        pos, 5000, [&](double) { return ++calls, 1000.0; }, [](double) { return false; }));
    EXPECT_EQ(calls, 2);

    // A width that never settles and is never wider than wanted: 50 measurements, then
    // no seam.
    calls = 0;
    pos = 0.5;
    EXPECT_FALSE(mitrefit::Fit(
        pos, 5000, [&](double p) { return ++calls, 4000.0 + ((calls % 2) ? 400.0 : -300.0) + p; },
        [](double) { return false; }));
    EXPECT_EQ(calls, mitrefit::kMaxIterations);

    // Met at the first trial: one measurement.
    calls = 0;
    pos = 0.5;
    EXPECT_TRUE(mitrefit::Fit(
        pos, 5000, [&](double) { return ++calls, 4995.0; }, [](double) { return false; }));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(pos, 0.5);
}

TEST(MitreFitTest, AWidthThatJumpsOverTheTargetEndsOnTheBestPositionNextToTheJump)
{
    // Narrower than wanted below 0.4, 200 short just below it, 600 too wide from it on:
    // the bracket closes on the jump and the seam goes to its nearer side.
    Trace jump{{}, [](double p) { return p < 0.4 ? 4000.0 + 2000.0 * p : 5600.0; }};
    double pos = 0.3;
    EXPECT_TRUE(mitrefit::Fit(
        pos, 5000, [&](double p) { return jump(p); }, [](double p) { return p <= 0.0; }));
    EXPECT_LE(jump.at.size(), static_cast<size_t>(mitrefit::kMaxIterations));
    EXPECT_LT(pos, 0.4);
    EXPECT_NEAR(pos, 0.4, 1e-6);

    // The same jump at the end of the edge, where a trial at 0 or below closes the rest
    // of the zone: no seam squeezed into the corner.
    Trace corner{{}, [](double p) { return p > 0.0 ? 4900.0 - 1000.0 * p : 5600.0; }};
    pos = 0.3;
    EXPECT_FALSE(mitrefit::Fit(
        pos, 5000, [&](double p) { return corner(p); }, [](double p) { return p <= 0.0; }));
    EXPECT_LE(corner.at.size(), static_cast<size_t>(mitrefit::kMaxIterations));

    // A fall from a built panel to the width a trial short of the previous seam counts
    // as is no jump of a panel's width: no seam.
    Trace back{{}, [](double p) { return p > 0.5 ? -1000.0 * (p - 0.5) : 7000.0; }};
    pos = 0.45;
    EXPECT_FALSE(mitrefit::Fit(
        pos, 5000, [&](double p) { return back(p); }, [](double) { return false; }));
}

TEST(MitreFitTest, AWrongSideTrialCountsItsDistanceBackKeptInMitreFitsTruncatedInLuffFits)
{
    // A tenth of a 1001-unit reference on either side of the previous seam.
    for (double pos : {0.6, 0.4}) {
        EXPECT_NEAR(mitrefit::WrongSideWidth(0.5, pos, 1001, false), -100.1, 1e-9) << pos;
        EXPECT_EQ(mitrefit::WrongSideWidth(0.5, pos, 1001, true), -100.0) << pos;
    }
}

TEST(MitreFitTest, APositionWithNoPanelStepsHalfwayBackAndCounts)
{
    Trace t{{}, [](double p) { return p > 0.45 ? mitrefit::kNoPanel : 10000.0 * p; }};
    double pos = 0.5;
    ASSERT_TRUE(mitrefit::Fit(
        pos, 4000, [&](double p) { return t(p); }, [](double) { return false; }));
    ASSERT_GE(t.at.size(), 2u);
    EXPECT_DOUBLE_EQ(t.at[1], 0.45);
    EXPECT_NEAR(pos, 0.4, 0.001);

    // Only failed trials: no seam.
    pos = 0.5;
    int calls = 0;
    EXPECT_FALSE(mitrefit::Fit(
        pos, 4000, [&](double) { return ++calls, mitrefit::kNoPanel; }, [](double) { return false; }));
    EXPECT_EQ(calls, mitrefit::kMaxIterations);
}

TEST(MitreFitTest, TheSeamEndsWhereThePlaneSquareToTheReferenceCrossesTheTarget)
{
    // A level source 10 above a foot along x: square to the foot direction the seam
    // stands upright and ends straight below.
    const std::vector<Point3i> mitre{{200, 0, 1000}, {800, 0, 1000}};
    const std::vector<Point3i> foot{{0, 0, 0}, {400, 0, 0}, {1000, 0, 0}};
    const Point3d along(1000.0, 0.0, 0.0);
    const struct {
        double pos, want;
    } cases[] = {{0.0, 0.2}, {0.5, 0.5}, {1.0, 0.8}};
    for (const auto& c : cases)
        EXPECT_NEAR(mitrefit::OrthoPosition(mitre, c.pos, foot, along), c.want, 1e-9) << c.pos;
    // A plane past the target's end takes all of it.
    const std::vector<Point3i> shortFoot{{0, 0, 0}, {100, 0, 0}};
    EXPECT_NEAR(mitrefit::OrthoPosition(mitre, 0.5, shortFoot, along), 1.0, 1e-9);
}

} // namespace
