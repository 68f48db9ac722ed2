// A zone without seams laid flat as one panel on the reference sails: the plain cross
// panel of a zone across the sail, its foot and seam-side flags, the radial panel of an
// inner zone of another style, and the radial development's shape carried into a cross
// panel.
#include "cutting/development/CSailZoneContents.h"

#include "cutting/zones/CSailZone.h"
#include "cutting/panels/CrossPanel2d.h"
#include "cutting/panels/RadialPanel2d.h"
#include "cutting/development/detail/ZoneStrip.h"
#include "geometry/NewArray.h"
#include "sail/CBasicSail.h"

#include "ZoneBands.h"
#include "examples/reference/ReferenceDesigns.h"
#include "support/Points.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

using referencedesigns::SailKind;
using Edge = std::vector<Point3i>;

// The single panel of the zone, owned; null when none came back.
std::unique_ptr<Panel2d> DevelopSingle(CSailZone& zone, PanelEnums::EnumZoneStyle_t style)
{
    CSailZoneContents& c = zone.GetZoneData();
    c.SetStyle(style);
    // Style and borders go onto the zone before the development is asked for, so other settings a
    // test needs, such as the seam location, must be on the zone before this helper runs.
    c.SetPanelBorders(&zone);
    // Starting at -1 makes a development that leaves the count unwritten fail the check for 1.
    int n = -1;
    // The array and the panel in it are owned apart: this pointer frees only the array of
    // pointers, and the panel gets its own owner on return.
    std::unique_ptr<Panel2d*[]> panels(c.DevelopZoneCrossCutPanel(&zone, n));
    EXPECT_EQ(n, 1);
    // EXPECT_EQ does not stop the run, so this return keeps a null array from being read; callers
    // must assert on the result.
    if (panels == nullptr || n != 1)
        return nullptr;
    return std::unique_ptr<Panel2d>(panels[0]);
}

// The getter writes the count and hands over a new array, which is freed here once copied. A null
// array gives an empty edge, so a missing side shows up as a failed comparison with a filled
// boundary.
template <class Get>
Edge TakeEdge(Get get)
{
    int n = 0;
    std::unique_ptr<Point3i[]> raw(get(n));
    return raw == nullptr ? Edge() : Edge(raw.get(), raw.get() + n);
}

// One of the cross panel's own lines, copied.
std::vector<Point2d> OwnLine(CrossPanel2d& panel, Point2d* (CrossPanel2d::*get)(int, int&), int edge)
{
    int n = 0;
    // The line still belongs to the panel and must not be freed here, unlike the arrays Side takes
    // over.
    const Point2d* line = (panel.*get)(edge, n);
    return line == nullptr ? std::vector<Point2d>() : std::vector<Point2d>(line, line + n);
}

// A new side array of the panel, taken over.
std::vector<Point2d> Side(CrossPanel2d& panel, Point2d* (CrossPanel2d::*get)(int&))
{
    int n = 0;
    std::unique_ptr<Point2d[]> line((panel.*get)(n));
    return line == nullptr ? std::vector<Point2d>() : std::vector<Point2d>(line.get(), line.get() + n);
}

} // namespace

TEST(CSailZoneContentsSingleTest, AZoneAcrossTheSailIsOneCrossPanelBetweenItsOwnLuffAndLeech)
{
    zonebands::PatternedSail sail(SailKind::Main);
    // The panel refers to the zone data inside the sail, so it is declared after the sail and
    // destroyed before it.
    std::unique_ptr<Panel2d> panel = DevelopSingle(sail.root, PanelEnums::ZONE_CROSS_CUT);
    // The cast gives null both for no panel and for a panel of another kind, so one assertion
    // covers both.
    auto* cross = dynamic_cast<CrossPanel2d*>(panel.get());
    ASSERT_NE(cross, nullptr);
    const CSailZoneContents& c = sail.root.GetZoneData();
    EXPECT_EQ(TakeEdge([&](int& n) { return cross->GetLeft3d(n); }), c.GetBoundaryLuff());
    EXPECT_EQ(TakeEdge([&](int& n) { return cross->GetRight3d(n); }), c.GetBoundaryLeech());
    EXPECT_EQ(cross->GetZoneData(), &sail.root.GetZoneData());
    EXPECT_TRUE(cross->GetLuff());
    EXPECT_TRUE(cross->GetLeech());
    EXPECT_TRUE(cross->GetHead());
    int n = 0;
    cross->GetCutPoints(0, n);
    EXPECT_GT(n, 1);
}

TEST(CSailZoneContentsSingleTest, AFootZoneIsMarkedOnTheFootExceptOnASpinnakerAndSpacesItsTopEvenly)
{
    struct Case {
        SailKind kind;
        bool foot;
    };
    // Band and style are the same in both cases, so a difference in the foot flag can come only
    // from the kind of sail.
    for (const Case& c : {Case{SailKind::Main, true}, Case{SailKind::Spinnaker, false}}) {
        zonebands::PatternedSail sail(c.kind, {0.0, 0.5, 1.0});
        std::unique_ptr<Panel2d> panel = DevelopSingle(sail.Zone(0), PanelEnums::ZONE_CROSS_CUT);
        auto* cross = dynamic_cast<CrossPanel2d*>(panel.get());
        ASSERT_NE(cross, nullptr) << referencedesigns::Name(c.kind);
        EXPECT_EQ(cross->GetFoot(), c.foot) << referencedesigns::Name(c.kind);
        EXPECT_FALSE(cross->GetHead());
    }
    // On the foot the top is laid with even spacing, not crowded to the luff.
    zonebands::PatternedSail main(SailKind::Main, {0.0, 0.5, 1.0});
    CSailZone& foot = main.Zone(0);
    std::unique_ptr<Panel2d> panel = DevelopSingle(foot, PanelEnums::ZONE_CROSS_CUT);
    auto* cross = dynamic_cast<CrossPanel2d*>(panel.get());
    ASSERT_NE(cross, nullptr);
    const CSailZoneContents& c = foot.GetZoneData();
    // Spacing is measured only where top and bottom differ in point count and the top is not
    // curved; otherwise this block is passed over.
    if (c.GetBoundaryTop().size() != c.GetBoundaryBottom().size() && !c.GetTopCurved()) {
        int n = 0;
        Point3i* pts = cross->GetPoints3d(n);
        // The vertices hold the bottom row first and the top row after it, equally many in each:
        // with 18 points the top is 9 to 17.
        const Edge top(pts + n / 2, pts + n);
        // With at least four points the first and last steps are separate segments that share no
        // point.
        ASSERT_GT(top.size(), 3u);
        // Equal steps give a ratio of 1, while crowding towards the start pulls it towards 0.
        const double first = (top[1] - top[0]).norm();
        const double last = (top[top.size() - 1] - top[top.size() - 2]).norm();
        // The exponent 1.4 would make the first step about a fifth of the last.
        EXPECT_GT(first / last, 0.6);
    }
}

TEST(CSailZoneContentsSingleTest, TheSeamLocationSetsTheSeamSide)
{
    struct Case {
        PanelEnums::EnumSeamLocation_t location;
        bool leftSeam;
    };
    // Both outcomes are tried, so a flag stuck at either value fails.
    for (const Case& c : {Case{PanelEnums::SEAM_LOCATION_0, true}, Case{PanelEnums::SEAM_LOCATION_1, false}}) {
        zonebands::PatternedSail sail(SailKind::Main);
        sail.root.GetZoneData().SetSeamLocation(c.location);
        std::unique_ptr<Panel2d> panel = DevelopSingle(sail.root, PanelEnums::ZONE_CROSS_CUT);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->GetLeftSeam(), c.leftSeam) << c.location;
    }
}

TEST(CSailZoneContentsSingleTest, AnInnerZoneOfAnotherStyleBecomesARadialPanel)
{
    zonebands::PatternedSail sail(SailKind::Main, {0.3, 0.7});
    CSailZone& band = sail.Zone(0);
    sail.Columns(band, {{0.0, 0.0}, {0.3, 0.3}, {0.6, 0.6}, {1.0, 1.0}});
    // Four division points make three columns; the middle one, from 0.3 to 0.6, touches neither
    // side edge, and its band from 0.3 to 0.7 stays off the foot.
    CSailZone& inner = *band.GetSubZone(1);
    std::unique_ptr<Panel2d> panel = DevelopSingle(inner, PanelEnums::ZONE_VERTICAL);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(inner.GetZoneData().IsLuff());
    EXPECT_FALSE(inner.GetZoneData().IsLeech());
    EXPECT_EQ(panel->GetType(), Panel2d::radial);
    EXPECT_TRUE(panel->GetFanCutRadial());
    EXPECT_FALSE(panel->GetFoot());
    // The zone recorded as parent is the one handed to the development, not the band around it.
    EXPECT_EQ(inner.GetZoneData().GetParentZone(), &inner);
}

TEST(CSailZoneContentsSingleTest, TheRadialDevelopmentsShapeBecomesTheCrossPanels)
{
    // A strip of three and three on the sail, and a radial panel's four cut lines.
    Edge bottom = {Point3i(0, 0, 0), Point3i(1000, 0, 0), Point3i(2000, 0, 0)};
    // The lengths on the sail, 2000 by 3000, differ from the flat 2200 by 3100 below, so a shape
    // not taken from the radial panel would be noticed.
    Edge top = {Point3i(0, 0, 3000), Point3i(1000, 0, 3000), Point3i(2000, 0, 3000)};
    std::unique_ptr<CrossPanel2d> cross(zonestrip::NewPanel(bottom, top, false, 0, false));
    Edge left = {bottom.front(), top.front()};
    Edge right = {bottom.back(), top.back()};
    cross->SetLeftPoints(left.data(), 2);
    cross->SetRightPoints(right.data(), 2);
    // Indexed by edge: bottom, left, top, right. Bottom and top both run left to right, and the
    // lines meet at shared corners, such as (2200, 0) for bottom and right.
    const std::vector<Point2d> cuts[4] = {
        {{0.0, 0.0}, {1100.0, 50.0}, {2200.0, 0.0}},
        {{0.0, 0.0}, {0.0, 3100.0}},
        {{0.0, 3100.0}, {1100.0, 3150.0}, {2200.0, 3100.0}},
        {{2200.0, 0.0}, {2200.0, 3100.0}},
    };
    RadialPanel2d radial;
    for (int e = 0; e < 4; ++e) {
        int n = 0;
        // SetCut receives a fresh array that is not freed here, so the table stays intact for the
        // comparisons below.
        Point2d* line = newarray::Copy(cuts[e], n);
        radial.SetCut(e, line, n);
    }
    zonestrip::TakeRadialShape(*cross, radial);
    int n = 0;
    const Point2d* v = cross->GetPoints2d(n);
    const std::vector<Point2d> vertices(v, v + n);
    // Three bottom points followed by three top points make the six vertices; the sides add none,
    // since their ends are already corners.
    std::vector<Point2d> want = cuts[0];
    want.insert(want.end(), cuts[2].begin(), cuts[2].end());
    EXPECT_EQ(vertices, want);
    for (int e = 0; e < 4; ++e)
        EXPECT_EQ(OwnLine(*cross, &CrossPanel2d::GetCutPoints, e), cuts[e]) << "edge " << e;
    // The side arrays are read through getters of their own, so they are checked besides the cut
    // lines of the same edges.
    EXPECT_EQ(Side(*cross, &CrossPanel2d::GetLeft2d), cuts[1]);
    EXPECT_EQ(Side(*cross, &CrossPanel2d::GetRight2d), cuts[3]);
}
