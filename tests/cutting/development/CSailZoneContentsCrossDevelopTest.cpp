// A cross-cut zone laid flat band by band on the reference sails: the bands' edges and
// their order, the cut list stored top first, the spacing of the first bottom edge, the
// band closed by the zone's top, the gaff's head band, the top-down form, the zone
// without boundary, the kept single panel, the older layout's band, the batten seam,
// and the strip panel a band is made from.
#include "cutting/development/CSailZoneContents.h"

#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "cutting/panels/CrossPanel2d.h"
#include "cutting/panels/FiberPanel2d.h"
#include "cutting/development/detail/ZoneStrip.h"
#include "geometry/GeomUtil.h"
#include "patches/CPanelBuilder.h"
#include "platform/CapturingMessageSink.h"
#include "sail/CBasicSail.h"
#include "sail/details/CSailBatten.h"

#include "StripFixture.h"
#include "ZoneBands.h"
#include "examples/reference/ReferenceDesigns.h"
#include "support/Points.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace {

using referencedesigns::SailKind;
using EdgeRun = std::vector<Point3i>;

// The panels of one development, owned.
struct Developed {
    std::vector<std::unique_ptr<Panel2d>> panels;
    bool null = true;
    // Takes over both the array and the panels in it: the array is freed when the constructor
    // ends, the panels with this object. Null entries are kept, so an index stays the band's
    // number even where a band could not be made. A null array is accepted only with a count of
    // zero or less, as the loop reads raw[i] for each counted entry.
    Developed(Panel2d** raw, int n)
    {
        const std::unique_ptr<Panel2d*[]> array(raw);
        null = raw == nullptr;
        for (int i = 0; i < n; ++i)
            panels.emplace_back(raw[i]);
    }
    size_t size() const { return panels.size(); }
    // Gives null for an empty entry as well as for a panel of another kind, so the tests assert
    // the result before using it. An index past the end throws instead.
    CrossPanel2d* Cross(size_t i) const { return dynamic_cast<CrossPanel2d*>(panels.at(i).get()); }
};

// A reference sail whose root zone is the cross-cut leaf developed.
struct CrossZone : zonebands::PatternedSail {
    // Bound to the root's own data, not a copy: cuts added through it are the ones the next
    // development reads. The root belongs to the base class and so exists before this reference is
    // set.
    CSailZoneContents& contents = root.GetZoneData();

    // The empty band list leaves the root undivided, so the cuts apply to the whole sail.
    explicit CrossZone(SailKind kind = SailKind::Main, std::vector<Point2d> cuts = {},
                       std::optional<CBasicSail::SailType_t> type = std::nullopt)
        : PatternedSail(kind, {}, type)
    {
        Prepare(root, cuts);
    }
    // Static, so that tests can prepare a band of a divided root or a zone outside any pattern in
    // the same way. In each cut x is the luff end and y the leech end, in percent. The borders are
    // set after the style and the cuts are in place.
    static void Prepare(CSailZone& zone, const std::vector<Point2d>& cuts)
    {
        CSailZoneContents& c = zone.GetZoneData();
        c.SetStyle(PanelEnums::ZONE_CROSS_CUT);
        for (const Point2d& cut : cuts)
            c.AddCrossCut(cut.x, cut.y);
        c.SetPanelBorders(&zone);
    }
    Developed BottomUp() { return Run(&CSailZoneContents::DevelopCrossCutPanel, root); }
    Developed TopDown() { return Run(&CSailZoneContents::DevelopCrossCutPanelTopDown, root); }
    static Developed Run(Panel2d** (CSailZoneContents::*develop)(CSailZone*, int&), CSailZone& zone)
    {
        // Starting from -1 separates a count that was set to zero from one left alone; either way
        // no panel is read from the array.
        int n = -1;
        Panel2d** raw = (zone.GetZoneData().*develop)(&zone, n);
        return Developed(raw, n);
    }
};

// The bottom and top rows of a band's strip on the sail (equal counts).
struct Rows {
    EdgeRun bottom, top;
};
// The strip holds its bottom row first and its top row after it, in one list. Halving finds the
// border only for equal rows: 40 points give 20 and 20, whereas rows of 20 and 21 would put it in
// the wrong place for some splits. The points are copied, so the rows can outlive the panel.
Rows StripRows(CrossPanel2d& panel)
{
    int n = 0;
    Point3i* pts = panel.GetPoints3d(n);
    Rows rows;
    rows.bottom.assign(pts, pts + n / 2);
    rows.top.assign(pts + n / 2, pts + n);
    return rows;
}

// Length of the segment from point i to the next, so i may be at most the point count less two.
double Segment(const EdgeRun& e, size_t i) { return (e[i + 1] - e[i]).norm(); }

} // namespace

TEST(CSailZoneContentsCrossDevelopTest, BandsRiseFromTheZoneBottomWhoseFirstEdgeHasAtLeastTwentyPointsOnItsEnds)
{
    CrossZone sail(SailKind::Main, {{30.0, 30.0}, {60.0, 60.0}});
    Developed d = sail.BottomUp();
    ASSERT_EQ(d.size(), 3u);
    const EdgeRun& boundary = sail.contents.GetBoundaryBottom();
    // A boundary of 12 points is expected to become a first row of 20, while one of 35 keeps its
    // 35.
    const size_t want = std::max<size_t>(boundary.size(), 20);
    // Starts below zero so that a first band standing at height 0 still passes the strict
    // comparison.
    int lastZ = -1;
    for (size_t i = 0; i < d.size(); ++i) {
        CrossPanel2d* panel = d.Cross(i);
        ASSERT_NE(panel, nullptr) << "band " << i;
        const Rows rows = StripRows(*panel);
        EXPECT_GT(rows.bottom.front().z, lastZ) << "band " << i;
        lastZ = rows.bottom.front().z;
        EXPECT_GT(panel->GetNumTris(), 0);
    }
    const Rows first = StripRows(*d.Cross(0));
    ASSERT_EQ(first.bottom.size(), want);
    // A refilled row may have new points between its ends, but the ends themselves must be the
    // boundary's exactly.
    EXPECT_EQ(first.bottom.front(), boundary.front());
    EXPECT_EQ(first.bottom.back(), boundary.back());
    EXPECT_TRUE(d.panels[0]->GetFoot());
    EXPECT_FALSE(d.panels[1]->GetFoot());
    EXPECT_TRUE(d.panels[2]->GetHead());
    EXPECT_FALSE(d.panels[1]->GetHead());
    // The shared cut is one curve: the band above starts on the band below's top.
    const Rows second = StripRows(*d.Cross(1));
    // The two rows are compared only at their ends and within 2 units, which is 0.02 mm at 100
    // units to the millimetre.
    EXPECT_TRUE(testsupport::Near(first.top.front(), second.bottom.front(), 2.0));
    EXPECT_TRUE(testsupport::Near(first.top.back(), second.bottom.back(), 2.0));
}

TEST(CSailZoneContentsCrossDevelopTest, TheFirstBottomEdgeCrowdsTowardsTheLuffExceptOnSpinnakers)
{
    struct Case {
        SailKind kind;
        bool crowded;
    };
    for (const Case& c : {Case{SailKind::Main, true}, Case{SailKind::Asym, false}}) {
        // A single cut half way up gives two bands; only the lower one has the zone's bottom as
        // its first edge.
        CrossZone sail(c.kind, {{50.0, 50.0}});
        Developed d = sail.BottomUp();
        ASSERT_EQ(d.size(), 2u);
        ASSERT_NE(d.Cross(0), nullptr);
        const EdgeRun bottom = StripRows(*d.Cross(0)).bottom;
        // First segment over last, the last one starting at the second point from the end. Even
        // spacing gives about 1; a first segment of 100 against a last of 400 gives 0.25 and
        // counts as crowded towards the luff.
        const double ratio = Segment(bottom, 0) / Segment(bottom, bottom.size() - 2);
        if (c.crowded)
            EXPECT_LT(ratio, 0.5) << referencedesigns::Name(c.kind);
        else
            EXPECT_NEAR(ratio, 1.0, 0.2) << referencedesigns::Name(c.kind);
    }
}

TEST(CSailZoneContentsCrossDevelopTest, CutsStoredTopFirstGiveTheSameBandsInStoredOrderAndStayStored)
{
    CrossZone up(SailKind::Main, {{30.0, 30.0}, {60.0, 60.0}});
    CrossZone down(SailKind::Main, {{60.0, 60.0}, {30.0, 30.0}});
    // Guards the premise: if the second list were not recognised as top first, the mirrored
    // indices below would compare the wrong bands.
    ASSERT_TRUE(down.contents.IsCrossCutOrderTopDown());
    Developed a = up.BottomUp();
    Developed b = down.BottomUp();
    ASSERT_EQ(a.size(), 3u);
    ASSERT_EQ(b.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_NE(a.Cross(i), nullptr);
        ASSERT_NE(b.Cross(2 - i), nullptr);
        // Stored top first, the three bands come out reversed, so band 0 of the rising list is
        // matched with band 2 of the falling one and band 1 with itself. The points must be
        // identical, not merely close.
        EXPECT_EQ(StripRows(*a.Cross(i)).bottom, StripRows(*b.Cross(2 - i)).bottom) << "band " << i;
    }
    // Any reordering done for the development must not show in the stored list: the 60 percent cut
    // is still first afterwards.
    EXPECT_EQ(down.contents.GetCut(0)->GetLeft(), 60.0);
    EXPECT_EQ(down.contents.GetCut(1)->GetLeft(), 30.0);
}

TEST(CSailZoneContentsCrossDevelopTest, ACutReachingTheTopClosesItsBandWithTheZoneTop)
{
    // The luff end lies at 40 percent while the leech end is at the very top, so the lower band
    // already touches the zone's top on one side.
    CrossZone sail(SailKind::Main, {{40.0, 100.0}});
    Developed d = sail.BottomUp();
    ASSERT_EQ(d.size(), 2u);
    ASSERT_NE(d.Cross(0), nullptr);
    const EdgeRun& top = sail.contents.GetBoundaryTop();
    const Rows rows = StripRows(*d.Cross(0));
    // The band takes both top corners from the zone, including the luff one, although the cut's
    // own luff end is at 40 percent. It therefore counts as a head band although another band
    // follows it in the result.
    EXPECT_EQ(rows.top.front(), top.front());
    EXPECT_EQ(rows.top.back(), top.back());
    EXPECT_TRUE(d.panels[0]->GetHead());
}

TEST(CSailZoneContentsCrossDevelopTest, TheZoneTopKeptByTheContentsIsNotMovedByTheBandCorners)
{
    zonebands::PatternedSail sail(SailKind::Main, {0.0, 0.5, 1.0});
    // The upper of the two bands, so that its bottom is a division inside the sail and its top is
    // the sail's head.
    CSailZone& zone = sail.Zone(1);
    CrossZone::Prepare(zone, {{50.0, 50.0}});
    Developed d = CrossZone::Run(&CSailZoneContents::DevelopCrossCutPanel, zone);
    ASSERT_EQ(d.size(), 2u);
    // Compares the edges stored during development with the zone's own, point for point. If
    // closing the last band adjusted the stored edge itself instead of a copy, the corners would
    // differ here.
    EXPECT_EQ(zone.GetZoneData().GetBoundaryTop(), zonebands::Edge(&CSailZone::GetTopEdge, zone));
    EXPECT_EQ(zone.GetZoneData().GetBoundaryBottom(), zonebands::Edge(&CSailZone::GetBottomEdge, zone));
}

TEST(CSailZoneContentsCrossDevelopTest, AGaffHeadBandFromBelowTheThroatEndsItsLuffAtTheThroat)
{
    CrossZone sail(SailKind::GaffMain, {{30.0, 30.0}});
    const Point3i throat = sail.sail->GetThroat();
    Developed d = sail.BottomUp();
    ASSERT_EQ(d.size(), 2u);
    CrossPanel2d* head = d.Cross(1);
    ASSERT_NE(head, nullptr);
    // The rule under test concerns a band that starts below the throat and ends above it, so the
    // cut at 30 percent is first shown to lie below it.
    ASSERT_LT(StripRows(*head).bottom.front().z, throat.z);
    EXPECT_EQ(head->GetGaffLocation(), Panel2d::GAFF_SPANS_THROAT);
    EXPECT_EQ(head->GetEdgeSpanningThroat(), 1);
    EXPECT_EQ(head->GetThroatPoint(), throat);
    int n = 0;
    // The caller owns the array this returns, unlike the point list read in StripRows.
    std::unique_ptr<Point3i[]> left(head->GetLeft3d(n));
    ASSERT_GT(n, 1);
    // The luff stops at the throat; the gaff belongs to the top edge.
    EXPECT_TRUE(testsupport::Near(left[static_cast<size_t>(n - 1)], throat, 200.0));

    // The top-down form knows no gaff rule.
    Developed t = sail.TopDown();
    ASSERT_EQ(t.size(), 2u);
    ASSERT_NE(t.Cross(1), nullptr);
    // The same sail and cut as above, so the different result comes from the direction of
    // development alone.
    EXPECT_EQ(t.Cross(1)->GetGaffLocation(), Panel2d::GAFF_NOT_AT_THROAT);
}

TEST(CSailZoneContentsCrossDevelopTest, TopDownBuildsTheSameBandsFromTheZoneBottomAsItIs)
{
    CrossZone sail(SailKind::Main, {{30.0, 30.0}, {60.0, 60.0}});
    Developed d = sail.TopDown();
    ASSERT_EQ(d.size(), 3u);
    const EdgeRun& bottom = sail.contents.GetBoundaryBottom();
    for (size_t i = 0; i < 3; ++i)
        ASSERT_NE(d.Cross(i), nullptr) << "band " << i;
    // Here the boundary is taken over point for point, without the minimum of twenty points that
    // the bottom-up form applies to its first edge.
    EXPECT_EQ(StripRows(*d.Cross(0)).bottom, bottom);
    EXPECT_TRUE(d.panels[0]->GetFoot());
    EXPECT_TRUE(d.panels[2]->GetHead());
    // The added 1 turns the strict comparison of whole numbers into "not above": a top at 500
    // passes against a bottom at 500 but fails against one at 499.
    EXPECT_LT(StripRows(*d.Cross(0)).top.front().z, StripRows(*d.Cross(2)).bottom.front().z + 1);
}

TEST(CSailZoneContentsCrossDevelopTest, AZoneWithoutBoundaryDevelopsNoPanels)
{
    zonebands::PatternedSail sail(SailKind::Main);
    // A zone outside any pattern has no edges on the sail.
    std::unique_ptr<CSailZone> loose(zonebands::Band(0.2, 0.4));
    // The sail is supplied so that the missing edges, and not a missing sail, are what stops the
    // development.
    loose->GetZoneData().SetSail(sail.sail.get());
    CrossZone::Prepare(*loose, {{50.0, 50.0}});
    // The three entry points share one signature, so each is held to the same result: no array and
    // a count of zero.
    for (auto develop : {&CSailZoneContents::DevelopCrossCutPanel, &CSailZoneContents::DevelopCrossCutPanelTopDown,
                         &CSailZoneContents::DevelopZoneCrossCutPanel}) {
        // A count of -1 shows whether the call really wrote the zero or just returned early.
        int n = -1;
        const std::unique_ptr<Panel2d*[]> raw((loose->GetZoneData().*develop)(loose.get(), n));
        EXPECT_EQ(raw, nullptr);
        EXPECT_EQ(n, 0);
    }
}

TEST(CSailZoneContentsCrossDevelopTest, OrderIsTopDownOnlyForTwoOrMoreCutsFallingOnTheLuffOrElseTheLeech)
{
    struct Case {
        const char* name;
        std::vector<Point2d> cuts;
        bool topDown;
    };
    // With {50, 40} then {0, 70} the luff ends fall from 50 to 0, yet the order is not top down: a
    // last luff end of 0 means the cut does not end on the luff, so the leech ends decide, and 40
    // to 70 rises. A comparison of luff ends alone would get this case wrong.
    const Case cases[] = {
        {"none", {}, false},
        {"one", {{60.0, 60.0}}, false},
        {"rising", {{30.0, 40.0}, {60.0, 70.0}}, false},
        {"falling", {{60.0, 70.0}, {30.0, 40.0}}, true},
        {"last on the bottom, rights falling", {{0.0, 70.0}, {0.0, 40.0}}, true},
        {"last on the bottom, rights rising", {{50.0, 40.0}, {0.0, 70.0}}, false},
    };
    for (const Case& c : cases) {
        // No sail or zone is attached, so the order has to come from the stored cut positions
        // alone.
        CSailZoneContents contents;
        for (const Point2d& cut : c.cuts)
            contents.AddCrossCut(cut.x, cut.y);
        EXPECT_EQ(contents.IsCrossCutOrderTopDown(), c.topDown) << c.name;
    }
}

TEST(CSailZoneContentsCrossDevelopTest, EndPointsFollowTheZoneEdgesTheirPositionsName)
{
    zonebands::PatternedSail sail(SailKind::Main, {0.0, 0.5, 1.0});
    CSailZone& zone = sail.Zone(1);
    CSailZoneContents& c = zone.GetZoneData();
    // Fills the four stored edges; they have to be there before they are copied and before end
    // points are asked for.
    c.get_boundary(&zone);
    EdgeRun top = c.GetBoundaryTop(), luff = c.GetBoundaryLuff(), leech = c.GetBoundaryLeech(),
         bottom = c.GetBoundaryBottom();
    // Turns a fraction of an edge into a distance along it: 0.25 of an edge 8000 long is the point
    // 2000 from its start.
    const auto at = [](EdgeRun& e, double f) {
        return GeomUtil::PointOnPolyLine(e.data(), static_cast<int>(e.size()),
                                         f * GeomUtil::SumLength(e.data(), static_cast<int>(e.size())));
    };
    Point3i l, r;
    double alpha = -1.0;
    // Each position is a pair: the first number runs along the top or bottom edge, the second
    // along the side. A zero means that edge is not used, so {0.0, 0.25} lies a quarter along the
    // luff and {0.4, 0.0} further down lies on the top.
    c.get_crosscut_end_points(&zone, {0.0, 0.25}, {0.0, 0.75}, l, r, alpha);
    EXPECT_TRUE(testsupport::Near(l, at(luff, 0.25), 1.0));
    EXPECT_TRUE(testsupport::Near(r, at(leech, 0.75), 1.0));
    // It was set to -1 before the call, so this also shows that the angle is written.
    EXPECT_EQ(alpha, 0.0);
    c.get_crosscut_end_points(&zone, {0.4, 0.0}, {0.0, 0.5}, l, r, alpha);
    EXPECT_TRUE(testsupport::Near(l, at(top, 0.4), 1.0));
    EXPECT_TRUE(testsupport::Near(r, at(leech, 0.5), 1.0));
    // A bottom end takes the leech end's place when there is no leech end.
    c.get_crosscut_end_points(&zone, {0.0, 0.5}, {0.3, 0.0}, l, r, alpha);
    EXPECT_TRUE(testsupport::Near(r, at(bottom, 0.3), 1.0));
    // A recognisable value that no edge computation would leave behind, to show that a call
    // without a zone writes neither end point.
    const Point3i keep(1, 2, 3);
    l = r = keep;
    c.get_crosscut_end_points(nullptr, {0.0, 0.5}, {0.0, 0.5}, l, r, alpha);
    EXPECT_EQ(l, keep);
    EXPECT_EQ(r, keep);
}

TEST(CSailZoneContentsCrossDevelopTest, OnlyASingleBandIsKeptAsTheCrossPanel)
{
    CrossZone sail(SailKind::Main, {{50.0, 50.0}});
    // One cut makes two bands, and with more than one there is no single panel to keep.
    sail.contents.PreDevelopCrossCutPanel(&sail.root);
    EXPECT_EQ(sail.contents.GetCrossPanel(), nullptr);
    CrossZone single(SailKind::Main);
    single.contents.PreDevelopCrossCutPanel(&single.root);
    ASSERT_NE(single.contents.GetCrossPanel(), nullptr);
    // Developing a zone of two bands again clears the panel kept.
    single.contents.AddCrossCut(50.0, 50.0);
    // The panel kept from the first run no longer fits the zone once a cut is added, so the second
    // run has to drop it and not merely leave it in place.
    single.contents.PreDevelopCrossCutPanel(&single.root);
    EXPECT_EQ(single.contents.GetCrossPanel(), nullptr);
}

TEST(CSailZoneContentsCrossDevelopTest, TheOlderLayoutsHeadBandTakesAnOddCountOfHeadPoints)
{
    zonebands::PatternedSail sail(SailKind::Main);
    CSailZoneContents contents;
    // The seams at 0 and 100 percent make one band from foot to head. They are set on separate
    // contents, so the sail's own root zone is not changed.
    contents.SetBottomSeam(0.0);
    contents.SetTopSeam(100.0);
    ASSERT_TRUE(contents.get_boundary_cross(&sail.pattern, sail.sail.get()));
    const EdgeRun& bottom = contents.GetBoundaryBottom();
    const EdgeRun& top = contents.GetBoundaryTop();
    ASSERT_GE(bottom.size(), 3u);
    EXPECT_EQ(top.size() % 2, 1u);
    // An even bottom gives up one point: 12 at the bottom go with 11 at the top, whereas 13 go
    // with 13.
    EXPECT_EQ(top.size(), bottom.size() % 2 == 1 ? bottom.size() : bottom.size() - 1);
    // An odd count reaches the head's aft end.
    int n = 0;
    std::unique_ptr<Point3i[]> head(sail.sail->GetHeadPoints(n));
    std::unique_ptr<Point3i[]> ends(CPanelBuilder::GetHeadPoints(2, sail.sail.get()));
    // Asked for just two head points, the builder returns the head's two ends, so index 1 is the
    // aft one. The last point of the band's top has to be that same point.
    EXPECT_EQ(top.back(), ends[1]);
    EXPECT_TRUE(contents.IsFoot());
    EXPECT_TRUE(contents.IsHead());
    EXPECT_FALSE(contents.GetBoundaryLuff().empty());
    EXPECT_FALSE(contents.GetBoundaryLeech().empty());

    // No legacy cut at a middle position: no top, the sides stay as they were.
    const EdgeRun luff = contents.GetBoundaryLuff();
    contents.SetTopSeam(50.0);
    EXPECT_FALSE(contents.get_boundary_cross(&sail.pattern, sail.sail.get()));
    // Compared with a copy taken before the failed call, since the contents would otherwise be
    // compared with themselves.
    EXPECT_EQ(contents.GetBoundaryLuff(), luff);
}

TEST(CSailZoneContentsCrossDevelopTest, SeamsAlongBattensTakeTheBattenSeamWidth)
{
    zonebands::PatternedSail sail(SailKind::Main);
    // The sail keeps copies: a partial batten low, a full one high.
    CSailBatten partial(*sail.sail, false, 40.0, 80000, 90.0, 3000);
    CSailBatten full(*sail.sail, true, 70.0, 60000, 90.0, 3000);
    sail.sail->AddBatten(&partial);
    sail.sail->AddBatten(&full);
    std::vector<CSailBatten*>& battens = sail.sail->GetBattenList();
    // The battens are used below by position: 0 is the partial one at 40 percent and 1 the full
    // one at 70.
    ASSERT_EQ(battens.size(), 2u);
    // A seam dz above the batten's line and 200 mm longer at both ends.
    const auto seamAlong = [](CSailBatten* batten, int dz) {
        int n = 0;
        std::unique_ptr<Point3i[]> line(batten->GetPoints3d(n, -1.0, false));
        EdgeRun seam(line.get(), line.get() + n);
        if (n < 2)
            return seam;
        // The difference of the ends divided by its length is a direction of length one, so
        // multiplying by 20000 moves a point exactly 200 mm. Fewer than two points would give no
        // direction, hence the early return above.
        const Point3d along = (Point3d(seam.back()) - Point3d(seam.front())) / (seam.back() - seam.front()).norm();
        seam.insert(seam.begin(), Point3i(Point3d(seam.front()) - along * 20000.0));
        seam.push_back(Point3i(Point3d(seam.back()) + along * 20000.0));
        for (Point3i& p : seam)
            p.z += dz;
        return seam;
    };
    // An offset of 3000 is 30 mm, inside the 50 mm reach, so both of these seams should be taken
    // as running along their batten.
    EdgeRun lower = seamAlong(battens[0], 3000);
    EdgeRun upper = seamAlong(battens[1], 3000);
    EdgeRun away = seamAlong(battens[1], 60000);
    ASSERT_GT(lower.size(), 1u);
    CSailZoneContents& contents = sail.root.GetZoneData();
    // Below 50 mm the reach stays 50 mm; the record takes the width as set.
    contents.SetBattenLeechSeamWidth(3000);
    CPanelSeamData record;
    // The line for the top seam is passed first and the one for the bottom second. The full batten
    // is thus matched with the panel's top and the partial one with its bottom.
    contents.CheckForBattenSeam(record, upper.data(), static_cast<int>(upper.size()), lower.data(),
                                static_cast<int>(lower.size()));
    // A full batten widens the whole seam and needs no taper, so the seam carries the 3000 and the
    // taper width stays 0.
    EXPECT_EQ(record.crossSeamTop, 3000);
    EXPECT_EQ(record.topTaper.width, 0);
    // A partial batten does the reverse: the seam keeps its default width, and the taper carries
    // the 3000 over the batten's length with a 20000 (200 mm) transition. The length is read from
    // the sail's own batten.
    EXPECT_EQ(record.crossSeamBottom, CPanelSeamData().crossSeamBottom);
    EXPECT_EQ(record.bottomTaper.width, 3000);
    EXPECT_EQ(record.bottomTaper.endOffset, battens[0]->GetLength());
    EXPECT_EQ(record.bottomTaper.transitionLength, 20000);
    EXPECT_EQ(record.bottomTaper.start, CPanelSeamData().bottomTaper.start);

    // 600 mm off, nothing matches.
    CPanelSeamData untouched;
    // The bottom line is left out with a null pointer and a count of 0, which the call has to
    // accept.
    contents.CheckForBattenSeam(untouched, away.data(), static_cast<int>(away.size()), nullptr, 0);
    EXPECT_EQ(untouched.crossSeamTop, CPanelSeamData().crossSeamTop);
    EXPECT_EQ(untouched.topTaper.width, 0);
}

TEST(CSailZoneContentsCrossDevelopTest, StripRowsApartByMoreThanOnePointAreToldAndKeepTheirTrianglesInside)
{
    struct Case {
        int bottom, top;
        bool told;
    };
    // Rows may differ by one point either way without a message. With 3 and 7, or 7 and 3, the
    // difference is four and exactly one message is expected.
    for (const Case& c : {Case{5, 5, false}, Case{5, 6, false}, Case{5, 4, false}, Case{3, 7, true},
                          Case{7, 3, true}}) {
        // Created anew for each case so that its count starts from zero.
        platform::CapturingMessageSink boxes;
        EdgeRun bottom, top;
        for (int i = 0; i < c.bottom; ++i)
            bottom.emplace_back(i * 1000, 0, 0);
        for (int i = 0; i < c.top; ++i)
            top.emplace_back(i * 1000, 0, 5000);
        std::unique_ptr<CrossPanel2d> panel(zonestrip::NewPanel(bottom, top, false, 0, true));
        EXPECT_EQ(boxes.Count(), c.told ? 1 : 0) << c.bottom << "/" << c.top;
        if (c.told) {
            EXPECT_EQ(boxes.Last().text, CString("CSailZoneContents::DevelopCrossCutPanel( ) Bad cross cut"));
            EXPECT_EQ(boxes.Last().caption, CString("Error"));
        }
        int nt = 0;
        Point3i* tris = panel->GetTris(nt);
        EXPECT_GT(nt, 0);
        // Triangles index both rows as one list, bottom first. For 3 and 7 points the valid
        // indices are 0 to 9, and an index of 10 would read past the nodes.
        for (int k = 0; k < nt; ++k)
            for (int v : {tris[k].x, tris[k].y, tris[k].z}) {
                EXPECT_GE(v, 0);
                EXPECT_LT(v, c.bottom + c.top);
            }
    }
    // Two points in each row are enough here, as only the kind of panel made is checked: asking
    // for the fibre form must give a FiberPanel2d behind the CrossPanel2d pointer.
    EdgeRun row = {Point3i(0, 0, 0), Point3i(1000, 0, 0)};
    std::unique_ptr<CrossPanel2d> fibre(zonestrip::NewPanel(row, row, true, 7, false));
    EXPECT_NE(dynamic_cast<FiberPanel2d*>(fibre.get()), nullptr);
}

using PlaneSail = stripfixture::PanelSurface;

TEST_F(PlaneSail, ACutTheSurfaceCannotLayLeavesTheBandsBesideItEmpty)
{
    // A depth of zero makes the surface flat, so the first development below has nothing difficult
    // to lay.
    Build(0.0);
    CSailCuttingPattern pattern;
    sail.SetCuttingPattern(&pattern);
    pattern.SetSail(&sail);
    CSailZone& root = pattern.GetRootZone();
    root.AddZone(zonebands::Band(0.0, 0.5));
    root.AddZone(zonebands::Band(0.5, 1.0));
    CSailZone& zone = *root.GetSubZone(0);
    CrossZone::Prepare(zone, {{50.0, 50.0}});
    {
        // The control run: with the surface in place both bands exist, so the empty ones later can
        // be put down to the cleared surface. The inner scope releases these panels before the
        // surface is emptied.
        Developed d = CrossZone::Run(&CSailZoneContents::DevelopCrossCutPanel, zone);
        ASSERT_EQ(d.size(), 2u);
        EXPECT_NE(d.Cross(0), nullptr);
        EXPECT_NE(d.Cross(1), nullptr);
    }
    // The zone keeps its edges; the surface no longer gives curves between them.
    surface->Clear();
    Developed d = CrossZone::Run(&CSailZoneContents::DevelopCrossCutPanel, zone);
    // The count stays at two although neither band could be made. Callers therefore have to test
    // each entry for null and not rely on the count.
    ASSERT_EQ(d.size(), 2u);
    // Shows that the development got past the boundary step, which separates this case from a zone
    // without edges, where no array is returned at all.
    EXPECT_FALSE(zone.GetZoneData().GetBoundaryBottom().empty());
    EXPECT_EQ(d.Cross(0), nullptr);
    EXPECT_EQ(d.Cross(1), nullptr);
}

TEST(CSailZoneContentsCrossDevelopTest, EnforcedStraightCutsAreCutStraightOnOneSideInBothOrders)
{
    for (bool enforce : {false, true}) {
        CrossZone sail(SailKind::Main, {{50.0, 50.0}});
        sail.contents.SetEnforceStraight(enforce);
        // Both directions run on the same sail and settings, so the second also shows that the
        // first left the cut usable.
        for (bool topDown : {false, true}) {
            Developed d = topDown ? sail.TopDown() : sail.BottomUp();
            ASSERT_EQ(d.size(), 2u);
            ASSERT_NE(d.Cross(0), nullptr);
            ASSERT_NE(d.Cross(1), nullptr);
            // Edge 2 of a panel is its top and edge 0 its bottom, so these are the two sides of
            // the one shared cut.
            const int lowerTop = d.Cross(0)->GetCurve(2);
            const int upperBottom = d.Cross(1)->GetCurve(0);
            if (enforce)
                EXPECT_LE(std::min(lowerTop, upperBottom), 1) << "top down " << topDown;
            else
                EXPECT_GT(std::min(lowerTop, upperBottom), 1) << "top down " << topDown;
        }
    }
}
