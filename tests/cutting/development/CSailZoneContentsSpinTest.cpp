// A symmetric spinnaker's cross-cut zones laid flat as half panels: the luff-side half
// of every band, its cuts level off the root, bands left out where a cut cannot be
// laid, and the development while the zone is drawn.
#include "cutting/development/CSailZoneContents.h"

#include "ZoneBands.h"

#include "cutting/zones/CSailZone.h"
#include "cutting/panels/CrossPanel2d.h"
#include "geometry/GeomUtil.h"
#include "platform/CapturingMessageSink.h"
#include "sail/CBasicSail.h"
#include "support/Points.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

using referencedesigns::SailKind;
using Line3d = std::vector<Point3i>;
using Panels = std::vector<std::unique_ptr<Panel2d>>;

// A cross-cut leaf of the reference spinnaker (the root, or a zone under it) with cuts
// given as (left, right) percent, seam widths set.
struct SpinZone : zonebands::PatternedSail {
    CSailZone& zone;
    CSailZoneContents& contents = zone.GetZoneData();
    SpinZone(CSailZone* under, const std::vector<std::pair<double, double>>& cuts)
        : PatternedSail(SailKind::Spinnaker), zone(Leaf(under))
    {
        contents.SetSail(sail.get());
        contents.SetCuttingPattern(&pattern);
        contents.SetStyle(PanelEnums::ZONE_CROSS_CUT);
        for (const auto& [left, right] : cuts)
            contents.AddCrossCut(left, right);
        contents.SetCrossSeamWidth(1500);
        contents.SetRadialSeamWidth(1500);
        contents.SetSplitSeamWidth(1500);
        contents.SetPanelBorders(&zone);
    }
    CSailZone& Leaf(CSailZone* under)
    {
        if (under == nullptr)
            return root;
        root.AddZone(under);
        return *under;
    }
    Panels Develop(bool topDown)
    {
        int n = -1;
        const std::unique_ptr<Panel2d*[]> raw(topDown ? contents.DevelopCrossCutPanelSpinTopDown(&zone, n)
                                                      : contents.DevelopCrossCutPanelSpin(&zone, n));
        Panels out;
        for (int i = 0; i < n; ++i)
            out.emplace_back(raw[i]);
        return out;
    }
};

// The half panel's strip: its lower and upper row of sail points.
std::pair<Line3d, Line3d> RowLines(Panel2d& panel)
{
    int n = 0;
    Point3i* pts = panel.GetPoints3d(n);
    const Line3d all(pts, pts + n);
    return {Line3d(all.begin(), all.begin() + n / 2), Line3d(all.begin() + n / 2, all.end())};
}

double Length(Line3d line) { return GeomUtil::SumLength(line.data(), static_cast<int>(line.size())); }

TEST(CSailZoneContentsSpinTest, EachBandBecomesItsLuffSideHalfWithBothEdgeFlags)
{
    SpinZone s(nullptr, {{30.0, 30.0}, {65.0, 65.0}});
    for (bool topDown : {false, true}) {
        const Panels panels = s.Develop(topDown);
        ASSERT_EQ(panels.size(), 3u);
        for (const auto& p : panels) {
            ASSERT_NE(p, nullptr);
            EXPECT_TRUE(p->GetLuff() && p->GetLeech()) << "a spinnaker half lies on luff and leech";
        }
        EXPECT_TRUE(panels[0]->GetFoot());
        EXPECT_FALSE(panels[1]->GetFoot() || panels[1]->GetHead());
        EXPECT_TRUE(panels[2]->GetHead());

        // The lowest band's rows: the foot's first half by arc length, the cut's first
        // half resampled to as many points, starting at the cut's luff end.
        Line3d foot = s.contents.GetBoundaryBottom();
        const auto [lower, upper] = RowLines(*panels[0]);
        ASSERT_EQ(lower.size(), upper.size());
        EXPECT_EQ(lower.front(), foot.front());
        EXPECT_TRUE(testsupport::Near(
            lower.back(), GeomUtil::PointOnPolyLine(foot.data(), static_cast<int>(foot.size()), Length(foot) / 2), 2.0));
        EXPECT_TRUE(testsupport::Near(upper.front(), s.sail->GetLuffSurface(0.3, 0.3), 2.0));
        EXPECT_NEAR(Length(lower), Length(foot) / 2, 2.0);
    }
}

TEST(CSailZoneContentsSpinTest, OffTheRootACutRunsLevelWhateverItsRightEndSays)
{
    const auto develop = [](double right) {
        SpinZone s(zonebands::Band(0.0, 0.6), {{40.0, right}});
        Panels panels = s.Develop(false);
        std::vector<Line3d> rows;
        for (const auto& p : panels) {
            EXPECT_NE(p, nullptr);
            if (p != nullptr) {
                auto [lower, upper] = RowLines(*p);
                rows.push_back(lower);
                rows.push_back(upper);
            }
        }
        return rows;
    };
    const std::vector<Line3d> level = develop(40.0);
    ASSERT_EQ(level.size(), 4u);
    EXPECT_EQ(develop(90.0), level);
    EXPECT_EQ(develop(10.0), level);
}

TEST(CSailZoneContentsSpinTest, ACutEndingOnTheTopClosesItsBandWithTheZoneTop)
{
    SpinZone s(nullptr, {{100.0, 50.0}});
    const Panels panels = s.Develop(false);
    ASSERT_EQ(panels.size(), 2u);
    ASSERT_NE(panels[0], nullptr);
    EXPECT_EQ(RowLines(*panels[0]).second.front(), s.contents.GetBoundaryTop().front());
    EXPECT_TRUE(panels[0]->GetHead());
}

// A zone under the root whose leech side stops at 30 % of the leech while its luff side
// climbs to 60 % of the luff: a cut high on its luff side meets no leech at its level.
TEST(CSailZoneContentsSpinTest, ACutWhoseLevelMissesTheLeechLeavesItsBandsOutAndSeamsTheRest)
{
    for (bool topDown : {false, true}) {
        CSailCut foot(0.0, 0.0, 0.0, 0.0), slanting(0.0, 0.0, 0.6, 0.3);
        SpinZone s(new CSailZone(nullptr, foot, slanting),
                   {{20.0, 20.0}, {90.0, 90.0}});
        s.contents.SetEnforceStraight(true);
        platform::CapturingMessageSink boxes;
        const Panels panels = s.Develop(topDown);
        ASSERT_EQ(panels.size(), 3u);
        ASSERT_NE(panels[0], nullptr);
        EXPECT_EQ(panels[1], nullptr) << "the band below the cut";
        EXPECT_EQ(panels[2], nullptr) << "the band above it";
        int n = 0;
        EXPECT_NE(panels[0]->GetSeamPoints(2, n), nullptr) << "the panel left alone still gets its seams";
        EXPECT_EQ(boxes.Count(), 0);
    }
}

TEST(CSailZoneContentsSpinTest, DevelopingAUserCurvedCutSetsItsDepthAtMidChord)
{
    SpinZone s(nullptr, {{40.0, 40.0}});
    CSailRadialCut& cut = *s.contents.GetCut(0);
    cut.SetUserCurved(true);
    cut.SetDepth(2000.0);
    cut.SetPosition(0.3);
    s.Develop(false);
    EXPECT_EQ(cut.GetPosition(), 0.5) << "kept in the cut";
}

TEST(CSailZoneContentsSpinTest, WhileDrawingOnlyTheTopDownFormDevelops)
{
    SpinZone s(nullptr, {{40.0, 40.0}});
    s.contents.SetIsDrawing(true);
    const Panels bottomUp = s.Develop(false);
    const Panels topDown = s.Develop(true);
    ASSERT_EQ(bottomUp.size(), 2u);
    ASSERT_EQ(topDown.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_FALSE(bottomUp[i]->GetLuff()) << "undeveloped, flags unset";
        CrossPanel2d record;
        record.SetSeamWidths(s.contents.GetPanelSeamData(static_cast<int>(i)));
        double widths = 0.0;
        for (auto type : {PanelEnums::SEAM_WIDTH_CROSS_TOP, PanelEnums::SEAM_WIDTH_CROSS_BOTTOM,
                          PanelEnums::SEAM_WIDTH_RADIAL}) {
            EXPECT_EQ(bottomUp[i]->GetSeamWidthFromType(type), record.GetSeamWidthFromType(type)) << "its seam record";
            widths += record.GetSeamWidthFromType(type);
        }
        EXPECT_GT(widths, 0.0);
        EXPECT_TRUE(topDown[i]->GetLuff());
    }
}

TEST(CSailZoneContentsSpinTest, ASpinnakerRootDevelopsHalvesWithOrWithoutSeams)
{
    for (int cuts : {0, 2}) {
        SpinZone s(nullptr, {});
        for (int i = 0; i < cuts; ++i)
            s.contents.AddCrossCut(30.0 * (i + 1), 30.0 * (i + 1));
        s.contents.DevelopPanels(&s.pattern, s.sail.get(), &s.root, true);
        ASSERT_EQ(s.contents.GetNumDevPanels(), cuts + 1);
        for (const auto& p : s.contents.GetPanelSet())
            EXPECT_TRUE(p != nullptr && p->GetLuff() && p->GetLeech()) << cuts << " cuts";
    }
}

} // namespace
