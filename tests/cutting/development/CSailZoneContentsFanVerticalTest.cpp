// Vertical and fan-cut zones laid flat on the reference sails: one panel per band in
// either seam order, bands beside a seam without a line left out and never joined, the
// parasail opening's own panels, the two-panel split, the seams' top positions, the
// fan's curved flags and the batten seam's reach.
#include "cutting/development/CSailZoneContents.h"

#include "cutting/zones/CSailZone.h"
#include "cutting/panels/RadialPanel2d.h"
#include "cutting/detail/SeamEdgeReshape.h"
#include "geometry/GeomUtil.h"
#include "platform/CapturingMessageSink.h"
#include "sail/CBasicSail.h"
#include "sail/details/CCorvinParasailDetail.h"
#include "sail/details/CSailBatten.h"

#include "ZoneBands.h"
#include "examples/reference/ReferenceDesigns.h"
#include "support/Points.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using referencedesigns::SailKind;
using EdgeRun = std::vector<Point3i>;
using Panels = std::vector<std::unique_ptr<Panel2d>>;

// A developer's array taken over; entries keep their places.
Panels OwnPanels(Panel2d** raw, const int& n)
{
    const std::unique_ptr<Panel2d*[]> array(raw);
    Panels panels;
    if (raw == nullptr)
        return panels;
    for (int i = 0; i < n; ++i)
        panels.emplace_back(raw[i]);
    return panels;
}

Point3i FanAt(EdgeRun e, double fraction)
{
    const int n = static_cast<int>(e.size());
    return GeomUtil::PointOnPolyLine(e.data(), n, fraction * GeomUtil::SumLength(e.data(), n));
}

// The left and right runs the builder gave the radial panel.
EdgeRun SideRun(Panel2d& p, bool right)
{
    int n = 0;
    auto& radial = dynamic_cast<RadialPanel2d&>(p);
    Point3i* pts = right ? radial.GetPoints3dEdge2(n) : radial.GetPoints3dEdge1(n);
    return pts == nullptr ? EdgeRun() : EdgeRun(pts, pts + n);
}

// Whether the run joins a and b, in either direction, within 1 mm in plan (a seam's
// ends take their depth from the surface it is laid on).
bool Joins(const EdgeRun& run, Point3i a, Point3i b)
{
    if (run.size() < 2)
        return false;
    const auto near = [](Point3i p, Point3i q) { return std::hypot(p.x - q.x, p.z - q.z) <= 100.0; };
    return (near(run.front(), a) && near(run.back(), b)) || (near(run.front(), b) && near(run.back(), a));
}

// A band across a reference sail (0.3 to 0.7 of its luff and leech) in a style.
struct BandZone : zonebands::PatternedSail {
    CSailZone& zone;
    CSailZoneContents& c;

    explicit BandZone(PanelEnums::EnumZoneStyle_t style, SailKind kind = SailKind::Main)
        : PatternedSail(kind, {0.0, 0.3, 0.7, 1.0}), zone(Zone(1)), c(zone.GetZoneData())
    {
        c.SetStyle(style);
        c.SetPanelBorders(&zone);
    }
    void Seams(std::initializer_list<CSailRadialCut> seams)
    {
        c.DeleteAll();
        for (const CSailRadialCut& s : seams)
            c.AddCut(s);
    }
    Panels Vertical()
    {
        int n = -1;
        Panels p = OwnPanels(c.DevelopVerticalPanel(&zone, n), n);
        EXPECT_EQ(static_cast<int>(p.size()), n);
        return p;
    }
    Panels Fan()
    {
        int n = -1;
        Panels p = OwnPanels(c.DevelopFanCutPanel(&zone, n), n);
        EXPECT_EQ(static_cast<int>(p.size()), n);
        return p;
    }
    EdgeRun Top() { return c.GetBoundaryTop(); }
    EdgeRun Bottom() { return c.GetBoundaryBottom(); }
};

// A vertical seam from top to bottom at the same percentage of both.
CSailRadialCut Upright(double pct) { return CSailRadialCut(pct, pct, 0.0, 0.0); }

} // namespace

TEST(CSailZoneContentsFanVerticalTest, AVerticalZoneGivesOnePanelPerBandFromTheLuffInEitherSeamOrder)
{
    BandZone z(PanelEnums::ZONE_VERTICAL);
    for (bool reversedList : {false, true}) {
        if (reversedList)
            z.Seams({Upright(70.0), Upright(30.0)});
        else
            z.Seams({Upright(30.0), Upright(70.0)});
        EXPECT_EQ(z.c.GetCutsDirection(), !reversedList);
        Panels panels = z.Vertical();
        ASSERT_EQ(panels.size(), 3u);
        for (auto& p : panels)
            ASSERT_NE(p, nullptr);
        // The first panel lies against the luff and ends at the 30 % seam, the last
        // starts at the 70 % one.
        EXPECT_TRUE(Joins(SideRun(*panels[0], true), FanAt(z.Top(), 0.3), FanAt(z.Bottom(), 0.3))) << reversedList;
        EXPECT_TRUE(Joins(SideRun(*panels[2], false), FanAt(z.Top(), 0.7), FanAt(z.Bottom(), 0.7))) << reversedList;
        // Each panel is laid flat keeping the length of its left run.
        for (auto& p : panels) {
            auto& radial = dynamic_cast<RadialPanel2d&>(*p);
            int n3 = 0, n2 = 0;
            Point3i* run = radial.GetPoints3dEdge1(n3);
            Point2d* flat = radial.GetPoints2d(n2);
            ASSERT_GE(n2, n3);
            ASSERT_GT(n3, 1);
            double along3d = 0.0, along2d = 0.0;
            for (int i = 1; i < n3; ++i) {
                along3d += (Point3d(run[i]) - Point3d(run[i - 1])).norm();
                along2d += (flat[i] - flat[i - 1]).norm();
            }
            EXPECT_NEAR(along2d, along3d, along3d * 0.01);
        }
    }
}

TEST(CSailZoneContentsFanVerticalTest, BandsBesideASeamWithoutALineHaveNoPanelAndNothingIsJoinedToThem)
{
    BandZone z(PanelEnums::ZONE_VERTICAL);
    platform::CapturingMessageSink boxes;
    z.c.SetEnforceStraight(true);
    // The middle seam touches no edge: it has no line.
    z.Seams({Upright(30.0), CSailRadialCut(0.0, 0.0, 0.0, 0.0), Upright(70.0)});
    Panels panels = z.Vertical();
    ASSERT_EQ(panels.size(), 4u);
    EXPECT_NE(panels[0], nullptr);
    EXPECT_EQ(panels[1], nullptr);
    EXPECT_EQ(panels[2], nullptr);
    EXPECT_NE(panels[3], nullptr);
    EXPECT_EQ(boxes.Count(), 1);

    // A fan laid from the top down whose last seam has no line has no closing panel.
    BandZone fan(PanelEnums::ZONE_FAN_CUT);
    fan.c.SetEnforceStraight(true);
    fan.Seams({CSailRadialCut(0.0, 0.0, 40.0, 40.0), CSailRadialCut(0.0, 0.0, 0.0, 0.0)});
    Panels fanPanels = fan.Fan();
    ASSERT_EQ(fanPanels.size(), 3u);
    EXPECT_NE(fanPanels[0], nullptr);
    EXPECT_EQ(fanPanels[1], nullptr);
    EXPECT_EQ(fanPanels[2], nullptr);
}

TEST(CSailZoneContentsFanVerticalTest, ADoubledSeamMovesBothSidesOfThatSeamAndNoZoneEdgeBesideIt)
{
    // A side of a panel built in two parts holds the seam in one of them. A first seam
    // from the top edge down to the luff side makes the second panel's left side the
    // luff below that seam followed by the seam; a first seam from the bottom to the
    // leech side makes the first panel's right side the seam followed by the leech above
    // it. Doubling the first seam shares the difference between its two sides, which
    // end as mirror images about their mean; the zone edge beside them is no part of it
    // and stays as it was, and so does the first panel's top, which ends on the leech.
    using Sides = seamedgereshape::SharedSides;
    const struct {
        const char* name;
        CSailRadialCut first, second;
        Sides seam;
        int untouchedOnFirst, untouchedOnSecond;
    } cases[] = {
        {"down to the luff", CSailRadialCut(1, Point2d(20.0, 50.0), Point2d(0.0, 0.0)),
         CSailRadialCut(1, Point2d(60.0, 0.0), Point2d(40.0, 0.0)), Sides{RadialPanel2d::RIGHT, RadialPanel2d::EXTRA},
         -1, RadialPanel2d::LEFT},
        {"up to the leech", CSailRadialCut(1, Point2d(0.0, 0.0), Point2d(40.0, 60.0)),
         CSailRadialCut(1, Point2d(0.0, 0.0), Point2d(80.0, 30.0)), Sides{RadialPanel2d::RIGHT, RadialPanel2d::LEFT},
         RadialPanel2d::EXTRA, -1},
    };
    const auto line = [](Panel2d& p, int edge) {
        int n = 0;
        const Point2d* pts = edge < 0 ? nullptr : p.GetCutPoints(edge, n);
        return pts == nullptr ? std::vector<Point2d>() : std::vector<Point2d>(pts, pts + n);
    };
    // Each point's distance to the left of its side's chord.
    const auto offset = [](const std::vector<Point2d>& l, size_t i) {
        const Point2d d = l.back() - l.front(), v = l[i] - l.front();
        return (d.x * v.y - d.y * v.x) / d.norm();
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.name);
        BandZone z(PanelEnums::ZONE_VERTICAL);
        z.Seams({c.first, c.second});
        ASSERT_EQ(z.Vertical().size(), 3u);
        CSailZoneContents& contents = z.c;
        int n1 = 0, n2 = 0;
        std::unique_ptr<Point3i[]> line1(contents.get_vertical_cut_points(&z.zone, &c.first, n1));
        std::unique_ptr<Point3i[]> line2(contents.get_vertical_cut_points(&z.zone, &c.second, n2));
        ASSERT_NE(line1, nullptr);
        ASSERT_NE(line2, nullptr);
        Point3i* luff = const_cast<Point3i*>(contents.GetBoundaryLuff().data());
        const int nLuff = static_cast<int>(contents.GetBoundaryLuff().size());
        const auto corner = [](const CSailRadialCut& s, bool topLeft) {
            return (topLeft ? s.CSailCut::GetTopLeft() : s.CSailCut::GetBottomRight()) / 100.0;
        };
        const Point2d none(0.0, 0.0);
        std::unique_ptr<Panel2d> atLuff(contents.build_new_panel(luff, nLuff, line1.get(), n1, none, none,
                                                                 corner(c.first, true), corner(c.first, false),
                                                                 z.sail.get(), false, false));
        std::unique_ptr<Panel2d> beside(contents.build_new_panel(
            line1.get(), n1, line2.get(), n2, corner(c.first, true), corner(c.first, false), corner(c.second, true),
            corner(c.second, false), z.sail.get(), false, false));
        ASSERT_NE(atLuff, nullptr);
        ASSERT_NE(beside, nullptr);
        atLuff->BuildOutputSimple(&z.pattern, contents.GetPanelSeamData());
        beside->BuildOutputSimple(&z.pattern, contents.GetPanelSeamData());
        const Sides found = seamedgereshape::SharedSeam(atLuff.get(), RadialPanel2d::EXTRA, beside.get());
        EXPECT_EQ(found.a, c.seam.a);
        EXPECT_EQ(found.b, c.seam.b);
        const std::vector<Point2d> edgeBefore = c.untouchedOnFirst >= 0 ? line(*atLuff, c.untouchedOnFirst)
                                                                          : line(*beside, c.untouchedOnSecond);
        ASSERT_GT(edgeBefore.size(), 2u);
        const std::vector<Point2d> topBefore = line(*atLuff, RadialPanel2d::TOP);

        CSailZoneContents::double_edge_vert(atLuff.get(), beside.get());
        EXPECT_EQ(c.untouchedOnFirst >= 0 ? line(*atLuff, c.untouchedOnFirst) : line(*beside, c.untouchedOnSecond),
                  edgeBefore);
        if (c.untouchedOnFirst >= 0) {
            EXPECT_EQ(line(*atLuff, RadialPanel2d::TOP), topBefore);
        }
        const std::vector<Point2d> mine = line(*atLuff, c.seam.a);
        const std::vector<Point2d> theirs = line(*beside, c.seam.b);
        ASSERT_EQ(mine.size(), theirs.size());
        double largest = 0.0;
        for (size_t i = 0; i < mine.size(); ++i) {
            EXPECT_NEAR(offset(mine, i), -offset(theirs, i), 1.0) << i;
            largest = std::max(largest, std::fabs(offset(theirs, i)));
        }
        EXPECT_GT(largest, 10.0) << "the two sides developed with a difference to share";
    }
}

TEST(CSailZoneContentsFanVerticalTest, AFanZoneGivesOnePanelPerBandEachMarkedAsAFanPanel)
{
    BandZone z(PanelEnums::ZONE_FAN_CUT);
    z.Seams({CSailRadialCut(0.0, 0.0, 30.0, 30.0), CSailRadialCut(0.0, 0.0, 60.0, 60.0)});
    Panels panels = z.Fan();
    ASSERT_EQ(panels.size(), 3u);
    for (auto& p : panels) {
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(p->GetFanCutRadial());
    }
}

TEST(CSailZoneContentsFanVerticalTest, TheFanPairsTheBottomBoundaryWithTheRightEdgesCurvedFlag)
{
    // The luff column's right edge follows a curved cut; its bottom does not.
    zonebands::PatternedSail sail(SailKind::Main);
    sail.Columns(sail.root, {{0.0, 0.0}, {0.5, 0.5}, {1.0, 1.0}});
    CSailZone& column = sail.Zone(0);
    column.GetTopCut().SetUserCurved(true);
    ASSERT_TRUE(column.GetRightCurved());
    ASSERT_FALSE(column.GetBottomCurved());
    CSailZoneContents& c = column.GetZoneData();
    c.SetStyle(PanelEnums::ZONE_FAN_CUT);
    c.SetPanelBorders(&column);
    // One seam from the bottom to the right side: the first panel's right edge is the
    // right side below it, curved as the flag that goes with the bottom says.
    c.AddCut(CSailRadialCut(0.0, 40.0, 0.0, 40.0));
    int n = 0;
    Panels panels = OwnPanels(c.DevelopFanCutPanel(&column, n), n);
    ASSERT_EQ(panels.size(), 2u);
    ASSERT_NE(panels[0], nullptr);
    auto* first = dynamic_cast<RadialPanel2d*>(panels[0].get());
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->GetRightCurved());
}

TEST(CSailZoneContentsFanVerticalTest, TheFanPairsTheTopBoundaryWithTheLeftEdgesCurvedFlag)
{
    // The leech column's left edge follows the column cut, curved or not; its top edge
    // is the head's, never curved.
    for (const bool curvedCut : {false, true}) {
        SCOPED_TRACE(curvedCut);
        zonebands::PatternedSail sail(SailKind::Main);
        sail.Columns(sail.root, {{0.0, 0.0}, {0.5, 0.5}, {1.0, 1.0}});
        CSailZone& column = sail.Zone(1);
        column.GetBottomCut().SetUserCurved(curvedCut);
        ASSERT_EQ(column.GetLeftCurved(), curvedCut);
        ASSERT_FALSE(column.GetTopCurved());
        CSailZoneContents& c = column.GetZoneData();
        c.SetStyle(PanelEnums::ZONE_FAN_CUT);
        c.SetPanelBorders(&column);
        // Top-down: a seam from the top edge to the leech, then one from the left side.
        // The head panel above the first closes on that seam, whose curved flag is the
        // one that goes with the top boundary.
        c.AddCut(CSailRadialCut(50.0, 0.0, 0.0, 80.0));
        c.AddCut(CSailRadialCut(0.0, 0.0, 50.0, 40.0));
        int n = 0;
        Panels panels = OwnPanels(c.DevelopFanCutPanel(&column, n), n);
        ASSERT_EQ(panels.size(), 3u);
        auto* head = dynamic_cast<RadialPanel2d*>(panels[0].get());
        ASSERT_NE(head, nullptr);
        EXPECT_EQ(head->GetRightCurved(), curvedCut);
    }
}

// A spinnaker in three bands whose middle one is the parasail opening, two panels wide;
// each band holds one vertical leaf.
struct OpeningSpinnaker : BandZone {
    std::vector<CSailZone*> leaves;

    OpeningSpinnaker() : BandZone(PanelEnums::ZONE_VERTICAL, SailKind::Spinnaker)
    {
        sail->SetCorvinFeaturesEnabled(true);
        CCorvinParasailDetail& detail = sail->GetCorvinData();
        detail.SetEnabled(true);
        detail.SetOpeningZone(1);
        detail.SetNumLeechPanels(2);
        detail.SetCrossSeamWidth(3500);
        detail.SetVertSeamWidth(2500);
        for (int i = 0; i < 3; ++i) {
            Zone(i).SetZoneNum(i);
            leaves.push_back(zonebands::Band(0.0, 1.0));
            Zone(i).AddZone(leaves.back());
            CSailZoneContents& c = leaves.back()->GetZoneData();
            c.SetStyle(PanelEnums::ZONE_VERTICAL);
            c.SetPanelBorders(leaves.back());
        }
    }
    // The leaf of band i with upright seams at those percentages, developed.
    Panels Develop(int i, const std::vector<double>& pcts)
    {
        CSailZoneContents& c = leaves[static_cast<size_t>(i)]->GetZoneData();
        c.DeleteAll();
        for (double pct : pcts)
            c.AddCut(Upright(pct));
        int n = 0;
        return OwnPanels(c.DevelopVerticalPanel(leaves[static_cast<size_t>(i)], n), n);
    }
    double Allowance(Panel2d* p, PanelEnums::EnumSeamWidthAssignment type) { return p->GetSeamWidthFromType(type); }
};

TEST(CSailZoneContentsFanVerticalTest, AParasailOpeningKeepsOnlyItsOwnPanels)
{
    OpeningSpinnaker s;
    ASSERT_TRUE(s.leaves[1]->IsCorvinOpening());
    for (bool reversedList : {false, true}) {
        Panels panels = s.Develop(1, reversedList ? std::vector<double>{75.0, 50.0, 25.0}
                                                  : std::vector<double>{25.0, 50.0, 75.0});
        ASSERT_EQ(panels.size(), 2u) << reversedList;
        ASSERT_NE(panels[0], nullptr);
        ASSERT_NE(panels[1], nullptr);
        // In seam order the first two bands stay, else the last two come to the front.
        CSailZoneContents& c = s.leaves[1]->GetZoneData();
        EdgeRun top = c.GetBoundaryTop();
        EdgeRun bottom = c.GetBoundaryBottom();
        const double seam = reversedList ? 0.75 : 0.25;
        EXPECT_TRUE(Joins(SideRun(*panels[0], true), FanAt(top, seam), FanAt(bottom, seam))) << reversedList;
        if (!reversedList) {
            // The opening's own last panel carries its vertical allowance.
            EXPECT_EQ(s.Allowance(panels[0].get(), PanelEnums::SEAM_WIDTH_CORVIN_VERTICAL), 0.0);
            EXPECT_EQ(s.Allowance(panels[1].get(), PanelEnums::SEAM_WIDTH_CORVIN_VERTICAL), 2500.0);
        }
    }
}

TEST(CSailZoneContentsFanVerticalTest, TheOpeningsNeighboursCarryItsCrossAllowanceBesideIt)
{
    OpeningSpinnaker s;
    struct Row {
        int band;
        PanelEnums::EnumSeamWidthAssignment side;
    };
    // Below the opening its top, above it its bottom.
    const Row rows[] = {{0, PanelEnums::SEAM_WIDTH_CORVIN_CROSS_TOP}, {2, PanelEnums::SEAM_WIDTH_CORVIN_CROSS_BOTTOM}};
    for (const Row& row : rows) {
        Panels panels = s.Develop(row.band, {25.0, 50.0, 75.0});
        ASSERT_EQ(panels.size(), 4u);
        const auto other = row.side == PanelEnums::SEAM_WIDTH_CORVIN_CROSS_TOP
                               ? PanelEnums::SEAM_WIDTH_CORVIN_CROSS_BOTTOM
                               : PanelEnums::SEAM_WIDTH_CORVIN_CROSS_TOP;
        for (size_t i = 0; i < panels.size(); ++i) {
            ASSERT_NE(panels[i], nullptr);
            EXPECT_EQ(s.Allowance(panels[i].get(), row.side), i >= 2 ? 3500.0 : 0.0) << row.band << " " << i;
            EXPECT_EQ(s.Allowance(panels[i].get(), other), 0.0);
        }
    }
}

TEST(CSailZoneContentsFanVerticalTest, TheSimpleSplitGivesTwoPanelsOnlyStrictlyInsideTheZone)
{
    BandZone z(PanelEnums::ZONE_VERTICAL);
    for (double outside : {0.0, 100.0, -5.0, 120.0}) {
        int n = -1;
        EXPECT_EQ(z.c.DevelopSimpleVerticalPanels(&z.zone, n, outside), nullptr) << outside;
        EXPECT_EQ(n, 0);
    }
    int n = 0;
    Panels panels = OwnPanels(z.c.DevelopSimpleVerticalPanels(&z.zone, n, 50.0), n);
    ASSERT_EQ(panels.size(), 2u);
    ASSERT_NE(panels[0], nullptr);
    ASSERT_NE(panels[1], nullptr);
    EXPECT_TRUE(Joins(SideRun(*panels[0], true), FanAt(z.Top(), 0.5), FanAt(z.Bottom(), 0.5)));
    EXPECT_TRUE(Joins(SideRun(*panels[1], false), FanAt(z.Top(), 0.5), FanAt(z.Bottom(), 0.5)));
    // The zone's own seams are untouched.
    EXPECT_EQ(z.c.GetNumCuts(), 0);
}

TEST(CSailZoneContentsFanVerticalTest, TopPositionsOfTheSeams)
{
    struct Row {
        std::vector<double> tops;
        double first, last;
    };
    const Row rows[] = {
        {{}, 100.0, 0.0},
        {{0.0, 0.0}, 100.0, 0.0},
        {{40.0, 0.0, 20.0}, 20.0, 40.0},
        {{70.0}, 70.0, 70.0},
    };
    for (const Row& row : rows) {
        CSailZoneContents c;
        for (double top : row.tops)
            c.AddCut(CSailRadialCut(top, 10.0, 0.0, 0.0));
        EXPECT_EQ(c.GetFirstTopCutPosition(), row.first);
        EXPECT_EQ(c.GetLastTopCutPosition(), row.last);
    }
}

TEST(CSailZoneContentsFanVerticalTest, ABattenSeamWiderThanFiftyMillimetresReachesAsFarAsItsWidth)
{
    zonebands::PatternedSail sail(SailKind::Main);
    CSailBatten partial(*sail.sail, false, 40.0, 80000, 90.0, 3000);
    sail.sail->AddBatten(&partial);
    CSailBatten* batten = sail.sail->GetBattenList().front();
    // A seam along the batten, 70 mm above it and 200 mm longer at both ends.
    int n = 0;
    std::unique_ptr<Point3i[]> line(batten->GetPoints3d(n, -1.0, false));
    ASSERT_GT(n, 1);
    EdgeRun seam(line.get(), line.get() + n);
    const Point3d along = (Point3d(seam.back()) - Point3d(seam.front())) / (seam.back() - seam.front()).norm();
    seam.insert(seam.begin(), Point3i(Point3d(seam.front()) - along * 20000.0));
    seam.push_back(Point3i(Point3d(seam.back()) + along * 20000.0));
    for (Point3i& p : seam)
        p.z += 7000;
    CSailZoneContents& c = sail.root.GetZoneData();
    for (int width : {3000, 6000, 8000}) {
        c.SetBattenLeechSeamWidth(width);
        CPanelSeamData record;
        c.CheckForBattenSeam(record, seam.data(), static_cast<int>(seam.size()), nullptr, 0);
        EXPECT_EQ(record.topTaper.width, width == 8000 ? 8000 : 0) << width;
        // A partial batten leaves where the taper starts and ends on the seam.
        EXPECT_EQ(record.topTaper.start, CPanelSeamTaper().start);
        EXPECT_EQ(record.topTaper.end, CPanelSeamTaper().end);
    }
}

// ---- The fan's top boundary and its curved flag, and what the batten check writes into
// ---- the seam record for a partial and a full batten on either side of a panel.

TEST(CSailZoneContentsFanVerticalTest, ABottomUpFansHeadPanelTakesTheLeftEdgesCurvedFlag)
{
    // The leech column's left edge follows a curved cut, its top (the head) does not.
    // One seam from the top to the leech: the zone is laid from the bottom up and closes
    // with the head panel above the seam, whose right edge is curved as the flag that
    // goes with the top boundary says.
    zonebands::PatternedSail sail(SailKind::Main);
    sail.Columns(sail.root, {{0.0, 0.0}, {0.5, 0.5}, {1.0, 1.0}});
    sail.Zone(1).GetBottomCut().SetUserCurved(true);
    for (int column : {0, 1}) {
        SCOPED_TRACE(column);
        CSailZone& zone = sail.Zone(column);
        ASSERT_FALSE(zone.GetTopCurved());
        ASSERT_EQ(zone.GetLeftCurved(), column == 1);
        CSailZoneContents& c = zone.GetZoneData();
        c.SetStyle(PanelEnums::ZONE_FAN_CUT);
        c.SetPanelBorders(&zone);
        c.AddCut(CSailRadialCut(50.0, 0.0, 0.0, 40.0));
        int n = 0;
        Panels panels = OwnPanels(c.DevelopFanCutPanel(&zone, n), n);
        ASSERT_EQ(panels.size(), 2u);
        auto* head = dynamic_cast<RadialPanel2d*>(panels[1].get());
        ASSERT_NE(head, nullptr);
        ASSERT_TRUE(head->GetTriangularGaffHeadPanel());
        EXPECT_EQ(head->GetRightCurved(), column == 1);
    }
}

TEST(CSailZoneContentsFanVerticalTest, ABattenAlongASeamTapersOrWidensThatSideOfThePanel)
{
    // A seam along a batten, 40 mm above it (within the 50 mm reach that a narrower
    // batten seam still has) and 200 mm longer at both ends.
    const auto seamAlong = [](CSailBatten& batten) {
        int n = 0;
        std::unique_ptr<Point3i[]> line(batten.GetPoints3d(n, -1.0, false));
        EdgeRun seam(line.get(), line.get() + n);
        if (n < 2)
            return seam;
        const Point3d along = (Point3d(seam.back()) - Point3d(seam.front())) / (seam.back() - seam.front()).norm();
        seam.insert(seam.begin(), Point3i(Point3d(seam.front()) - along * 20000.0));
        seam.push_back(Point3i(Point3d(seam.back()) + along * 20000.0));
        for (Point3i& p : seam)
            p.z += 4000;
        return seam;
    };
    const CPanelSeamTaper none;
    for (const bool fullBatten : {false, true}) {
        SCOPED_TRACE(fullBatten ? "full" : "partial");
        zonebands::PatternedSail sail(SailKind::Main);
        CSailBatten given(*sail.sail, fullBatten, 40.0, 80000, 90.0, 3000);
        sail.sail->AddBatten(&given);
        CSailBatten* batten = sail.sail->GetBattenList().front();
        ASSERT_EQ(batten->IsFullBatten(), fullBatten);
        EdgeRun seam = seamAlong(*batten);
        ASSERT_GT(seam.size(), 3u);
        CSailZoneContents& c = sail.root.GetZoneData();
        c.SetBattenLeechSeamWidth(3000);
        CPanelSeamData above, below;
        c.CheckForBattenSeam(above, seam.data(), static_cast<int>(seam.size()), nullptr, 0);
        c.CheckForBattenSeam(below, nullptr, 0, seam.data(), static_cast<int>(seam.size()));
        if (fullBatten) {
            // A full batten widens the whole seam on that side.
            EXPECT_EQ(above.crossSeamTop, 3000);
            EXPECT_EQ(below.crossSeamBottom, 3000);
            EXPECT_EQ(above.topTaper.width, 0);
            EXPECT_EQ(below.bottomTaper.width, 0);
        } else {
            // A partial batten's seam tapers to the batten seam's width over 200 mm up to
            // the batten's length from the seam's far end; where the taper lies on the
            // seam is left as it was.
            for (const CPanelSeamTaper& taper : {above.topTaper, below.bottomTaper}) {
                EXPECT_EQ(taper.width, 3000);
                EXPECT_EQ(taper.endOffset, batten->GetLength());
                EXPECT_EQ(taper.transitionLength, 20000);
                EXPECT_EQ(taper.start, none.start);
                EXPECT_EQ(taper.end, none.end);
            }
            EXPECT_EQ(above.crossSeamTop, 0);
            EXPECT_EQ(below.crossSeamBottom, 0);
        }
        EXPECT_EQ(above.bottomTaper.width, 0);
        EXPECT_EQ(below.topTaper.width, 0);
        EXPECT_EQ(above.crossSeamBottom, 0);
        EXPECT_EQ(below.crossSeamTop, 0);
    }
}
