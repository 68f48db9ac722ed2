// The zone tree on the reference spinnaker: cuts and their copies, the four edges of
// horizontal and vertical zones, cut curves on the surface, where a zone lies, and the
// parasail opening's questions to the root.
#include "cutting/zones/CSailZone.h"

#include "cutting/zones/CSailCuttingPattern.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "sail/CBasicSail.h"
#include "sail/details/CCorvinParasailDetail.h"

#include "ZoneBands.h"
#include "examples/reference/ReferenceDesigns.h"
#include "support/OwnedArray.h"
#include "support/Points.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using referencedesigns::SailKind;
using testsupport::AsVector;
using testsupport::Dist;
using testsupport::Within;
using zonebands::Band;
using zonebands::Column;
using zonebands::Edge;
using zonebands::Take;

// The reference spinnaker with its pattern cut in four bands: 0-0.3, 0.3-0.5, the
// opening 0.5-0.7 and 0.7 to the head.
struct BandedSpinnaker : zonebands::PatternedSail {
    BandedSpinnaker() : PatternedSail(SailKind::Spinnaker, {0.0, 0.3, 0.5, 0.7, 1.0}) {}
    void EnableOpening()
    {
        sail->SetCorvinFeaturesEnabled(true);
        sail->GetCorvinData().SetEnabled(true);
        sail->GetCorvinData().SetOpeningZone(2);
    }
};

TEST(CSailCutTest, CopiesTakeTheirOwnShareOfTheCurve)
{
    CSailCut cut(0.1, 0.2, 0.3, 0.4);
    cut.SetUserCurved(true);
    cut.SetDepth(500.0);
    cut.SetBezierCurved(true);
    cut.SetT1(Point2d(0.3, 0.1));
    cut.SetUsesDepthFunction(true);
    cut.SetDepthFunction({Point2d(0.0, 0.0), Point2d(1.0, 10.0)});

    const CSailCut copied(cut);
    EXPECT_EQ(copied.GetTopLeft(), Point2d(0.1, 0.3));
    EXPECT_EQ(copied.GetBottomRight(), Point2d(0.2, 0.4));
    EXPECT_FALSE(copied.IsUserCurved());
    EXPECT_EQ(copied.GetDepth(), 0.0);
    EXPECT_TRUE(copied.IsBezierCurved());
    EXPECT_EQ(copied.GetT1(), Point2d(0.3, 0.1));
    EXPECT_TRUE(copied.GetUsesDepthFunction());
    EXPECT_EQ(copied.GetDepthFunction().size(), 2u);

    CSailCut assigned;
    assigned = cut;
    EXPECT_TRUE(assigned.IsUserCurved());
    EXPECT_EQ(assigned.GetDepth(), 500.0);
    EXPECT_EQ(assigned.GetBottomRight(), Point2d(0.2, 0.4));

    // A new zone takes the coordinates of its cuts and nothing of their curves.
    CSailZone zone(nullptr, cut, cut);
    EXPECT_EQ(zone.GetBottomCut().GetBottomRight(), Point2d(0.2, 0.4));
    EXPECT_FALSE(zone.GetBottomCut().IsUserCurved());
    EXPECT_FALSE(zone.GetTopCut().IsBezierCurved());
}

TEST(CSailZoneTest, RootBandsTakeTheSailsEdgesAndShareTheirCorners)
{
    BandedSpinnaker s;
    const std::vector<Point3i> foot = Take([&](int& n) { return s.sail->GetFootPoints(n); });
    const std::vector<Point3i> head = Take([&](int& n) { return s.sail->GetHeadPoints(n); });
    ASSERT_FALSE(foot.empty());
    ASSERT_FALSE(head.empty());

    CSailZone& lowest = s.Zone(0);
    CSailZone& highest = s.Zone(3);
    // The lowest band's foot is the sail's, but its first corner is its luff's.
    std::vector<Point3i> bottom = Edge(&CSailZone::GetBottomEdge, lowest);
    ASSERT_EQ(bottom.size(), foot.size());
    EXPECT_EQ(std::vector<Point3i>(bottom.begin() + 1, bottom.end() - 1),
              std::vector<Point3i>(foot.begin() + 1, foot.end() - 1));
    const std::vector<Point3i> top = Edge(&CSailZone::GetTopEdge, highest);
    ASSERT_EQ(top.size(), head.size());
    EXPECT_EQ(top[top.size() / 2], head[head.size() / 2]);

    for (int i = 0; i < 4; ++i) {
        CSailZone& z = s.Zone(i);
        const std::vector<Point3i> b = Edge(&CSailZone::GetBottomEdge, z);
        const std::vector<Point3i> t = Edge(&CSailZone::GetTopEdge, z);
        std::vector<Point3i> l = Edge(&CSailZone::GetLeftEdge, z);
        const std::vector<Point3i> r = Edge(&CSailZone::GetRightEdge, z);
        ASSERT_TRUE(!b.empty() && !t.empty() && !l.empty() && !r.empty()) << i;
        EXPECT_EQ(b.front(), l.front()) << i;
        EXPECT_EQ(t.front(), l.back()) << i;
        EXPECT_EQ(t.back(), r.back()) << i;
        EXPECT_EQ(b.back(), r.front()) << i;
        EXPECT_NEAR(z.GetLeftLength(), GeomUtil::SumLength(l.data(), static_cast<int>(l.size())), 1e-6);
    }
    // A cut between two bands is one curve for both, from the luff to the leech.
    const std::vector<Point3i> cutBelow = Edge(&CSailZone::GetTopEdge, s.Zone(1));
    EXPECT_EQ(cutBelow, Edge(&CSailZone::GetBottomEdge, s.Zone(2)));
    EXPECT_TRUE(Within(cutBelow.front(), s.sail->GetLuffSurface(0.5, 0.5), 2.0));
    EXPECT_TRUE(Within(cutBelow.back(), s.sail->GetLeechAtZ(s.sail->GetSimpleLeechZAtPos(0.5), true), 2.0));
    EXPECT_NEAR(Edge(&CSailZone::GetLeftEdge, s.Zone(1)).front().z, s.sail->GetLuffSurface(0.3, 0.3).z, 2.0);

    // A band whose leech ends are equal has no leech side, and its corners there stay
    // where its cuts put them.
    CSailCut b(0.0, 0.0, 0.3, 0.5), t(0.0, 0.0, 0.5, 0.5);
    s.root.AddZone(new CSailZone(nullptr, b, t));
    int n = -1;
    EXPECT_EQ(s.root.GetSubZone(4)->GetRightEdge(n), nullptr);
    EXPECT_EQ(n, 0);
    EXPECT_FALSE(Edge(&CSailZone::GetTopEdge, *s.root.GetSubZone(4)).empty());
}

TEST(CSailZoneTest, ColumnsSplitTheirParentAlongOneCut)
{
    BandedSpinnaker s;
    CSailZone& band = s.Zone(1);
    band.AddZone(Column(0.0, 0.4));
    band.AddZone(Column(0.4, 1.0));
    CSailZone& fore = *band.GetSubZone(0);
    CSailZone& aft = *band.GetSubZone(1);
    ASSERT_FALSE(fore.GetIsHorizontalZone());

    EXPECT_EQ(Edge(&CSailZone::GetLeftEdge, fore), Edge(&CSailZone::GetLeftEdge, band));
    EXPECT_EQ(Edge(&CSailZone::GetRightEdge, aft), Edge(&CSailZone::GetRightEdge, band));
    const std::vector<Point3i> cut = Edge(&CSailZone::GetRightEdge, fore);
    ASSERT_GE(cut.size(), 2u);
    EXPECT_EQ(cut, Edge(&CSailZone::GetLeftEdge, aft));
    // The cut runs up from 40 % of the band's bottom edge to 40 % of its top edge.
    int nb = 0, nt = 0;
    Point3i* bandBottom = band.GetBottomEdge(nb);
    Point3i* bandTop = band.GetTopEdge(nt);
    EXPECT_TRUE(Within(cut.front(), GeomUtil::PointOnPolyLine(bandBottom, nb, 0.4 * band.GetBottomLength()), 200.0));
    EXPECT_TRUE(Within(cut.back(), GeomUtil::PointOnPolyLine(bandTop, nt, 0.4 * band.GetTopLength()), 200.0));
    EXPECT_NEAR(fore.GetBottomLength() + aft.GetBottomLength(), band.GetBottomLength(), 0.01 * band.GetBottomLength());

    // A new cut position lays the edges again.
    fore.SetCut(1, 0.6, 0.6, 0.0, 0.0);
    int n = 0;
    fore.GetRightEdge(n);
    EXPECT_NEAR(fore.GetBottomLength(), 0.6 * band.GetBottomLength(), 0.01 * band.GetBottomLength());
}

TEST(CSailZoneTest, CutCurvesRunFromStartToEndInTheirOwnForm)
{
    BandedSpinnaker s;
    const Point3i a = s.sail->GetLuffSurface(0.5, 0.5);
    const Point3i b = s.sail->GetLeechAtZ(s.sail->GetSimpleLeechZAtPos(0.5), true);
    CSailCut plain(0.0, 0.0, 0.5, 0.5);
    for (const bool forward : {true, false}) {
        const Point3i from = forward ? a : b;
        const Point3i to = forward ? b : a;
        const std::vector<Point3i> line =
            Take([&](int& n) { return s.root.ComputeSurfaceCurve(n, plain, from, to, 1.0, false, 0.0); });
        ASSERT_GE(line.size(), 3u);
        EXPECT_LT(Dist(line.front(), from), Dist(line.front(), to));
    }
    const std::vector<Point3i> geodesic =
        Take([&](int& n) { return s.root.ComputeSurfaceCurve(n, plain, a, b, 1.0, false, 0.0); });
    CSailCut bowed(0.0, 0.0, 0.5, 0.5);
    bowed.SetUserCurved(true);
    bowed.SetDepth(20000.0);
    const std::vector<Point3i> curved =
        Take([&](int& n) { return s.root.ComputeSurfaceCurve(n, bowed, a, b, 1.0, false, 0.0); });
    ASSERT_GE(curved.size(), 3u);
    EXPECT_TRUE(Within(curved.front(), a, 10.0));
    // 200 mm of depth lifts the middle well clear of the geodesic.
    EXPECT_GT(curved[curved.size() / 2].z - geodesic[geodesic.size() / 2].z, 10000);

    // Without a sail there is no surface to lay a curve on.
    CSailZone loose;
    int n = 7;
    EXPECT_EQ(loose.ComputeSurfaceCurve(n, plain, a, b, 1.0, false, 0.0), nullptr);
    EXPECT_EQ(n, 0);
}

TEST(CSailZoneTest, BordersFollowTheCuts)
{
    BandedSpinnaker s;
    s.Zone(1).AddZone(Column(0.0, 0.4));
    s.Zone(1).AddZone(Column(0.4, 1.0));
    struct Case {
        CSailZone* zone;
        bool foot, head, luff, leech;
    };
    const Case cases[] = {
        {&s.root, true, true, true, true},
        {&s.Zone(0), true, false, true, true},
        {&s.Zone(1), false, false, true, true},
        {&s.Zone(3), false, true, true, true},
        {s.Zone(1).GetSubZone(0), false, false, true, false},
        {s.Zone(1).GetSubZone(1), false, false, false, true},
    };
    for (const Case& c : cases) {
        c.zone->SetZoneBorders();
        EXPECT_EQ(c.zone->IsFoot(), c.foot);
        EXPECT_EQ(c.zone->IsHead(), c.head);
        EXPECT_EQ(c.zone->IsLuff(), c.luff);
        EXPECT_EQ(c.zone->IsLeech(), c.leech);
    }
    // A spinnaker's luff-side column lies on the quarter-turned surface, a band on the
    // plain one.
    CSailZoneContents& fore = s.Zone(1).GetSubZone(0)->GetZoneData();
    EXPECT_EQ(fore.GetSurfaceAlphaForCrossCut(s.Zone(1).GetSubZone(0), Point3i(), Point3i()), modelunits::kPi / 4);
    EXPECT_EQ(s.Zone(1).GetZoneData().GetSurfaceAlphaForCrossCut(&s.Zone(1), Point3i(), Point3i()), 0.0);
}

TEST(CSailZoneTest, OpeningCutsAndSeamCountComeFromTheBandsAroundIt)
{
    BandedSpinnaker s;
    s.Zone(2).GetTopCut().SetUserCurved(true);
    CSailCut upper(0.9, 0.9, 0.9, 0.9), lower = upper;
    Point2d up(-1, -1), low(-1, -1);
    for (const int outside : {0, 4, -1}) {
        s.root.GetCorvinZoneCuts(outside, upper, lower);
        s.root.GetCorvinZoneCutPosition(outside, up, low);
        EXPECT_EQ(upper.GetLeft(), 0.9);
        EXPECT_EQ(lower.GetRight(), 0.9);
        EXPECT_EQ(up, Point2d(-1, -1));
    }
    s.root.GetCorvinZoneCuts(2, upper, lower);
    EXPECT_EQ(upper.GetTopLeft(), Point2d(0.0, 0.7));
    EXPECT_TRUE(upper.IsUserCurved());
    EXPECT_EQ(lower.GetBottomRight(), Point2d(0.0, 0.5));
    s.root.GetCorvinZoneCutPosition(2, up, low);
    EXPECT_EQ(up, Point2d(0.7, 0.7));
    EXPECT_EQ(low, Point2d(0.5, 0.5));

    s.Zone(1).AddZone(Band(0.0, 1.0));
    for (int i = 0; i < 3; ++i)
        s.Zone(1).GetSubZone(0)->GetZoneData().AddCut(CSailRadialCut(i, Point2d(0, 25.0 * (i + 1)), Point2d(0, 25.0 * (i + 1))));
    EXPECT_EQ(s.root.GetCorvinOpeningBotSeamCount(2), 3);
    // The opening needs a zone above it as well as one below.
    EXPECT_EQ(s.root.GetCorvinOpeningBotSeamCount(3), 0);
    EXPECT_EQ(s.root.GetCorvinOpeningBotSeamCount(0), 0);
    EXPECT_EQ(s.root.GetCorvinOpeningBotSeamCount(1), 0);
}

TEST(CSailZoneTest, VerticalPatchCutsStandBesideTheOpeningsSeam)
{
    BandedSpinnaker s;
    CSailZoneContents& opening = s.Zone(2).GetZoneData();
    opening.AddCut(CSailRadialCut(0, Point2d(40.0, 0.0), Point2d(30.0, 0.0)));
    opening.AddCut(CSailRadialCut(1, Point2d(70.0, 0.0), Point2d(60.0, 0.0)));
    Point3i a, b;
    int n = 5;
    // Off until the sail's parasail detail is on.
    EXPECT_FALSE(s.root.GetCorvinVerticalPatchCutEndPoints(s.sail.get(), 1000.0, 1, true, a, b));
    EXPECT_EQ(s.root.GetCorvinVerticalPatchCut(s.sail.get(), 1000.0, n, true), nullptr);
    EXPECT_EQ(n, 0);

    s.EnableOpening();
    s.Zone(2).SetZoneBorders();
    int nt = 0, nb = 0;
    Point3i* top = s.Zone(2).GetTopEdge(nt);
    Point3i* bottom = s.Zone(2).GetBottomEdge(nb);
    const double lt = s.Zone(2).GetTopLength();
    const double lb = s.Zone(2).GetBottomLength();
    // The opening spans luff to leech: the luff side is shifted back by the offset, the
    // leech side forward.
    for (const bool first : {true, false}) {
        const double shift = first ? -20000.0 : 20000.0;
        ASSERT_TRUE(s.root.GetCorvinVerticalPatchCutEndPoints(s.sail.get(), 20000.0, 0, first, a, b));
        EXPECT_EQ(a, GeomUtil::PointOnPolyLine(top, nt, 0.4 * lt + shift));
        EXPECT_EQ(b, GeomUtil::PointOnPolyLine(bottom, nb, 0.3 * lb + shift));
        const std::vector<Point3i> cut =
            Take([&](int& m) { return s.root.GetCorvinVerticalPatchCut(s.sail.get(), 20000.0, m, first); });
        // The geodesic between the two ends, as the surface lays it.
        ASSERT_GE(cut.size(), 2u);
        EXPECT_EQ(cut, Take([&](int& m) { return s.sail->GetSurface(0.0).ComputeGeodesic(a, b, m, 1.0); }));
    }
    // The opening's leech panels name the seam beside the cut: only seams that exist.
    s.sail->GetCorvinData().SetNumLeechPanels(2);
    EXPECT_FALSE(s.root.GetCorvinVerticalPatchCutEndPoints(s.sail.get(), 0.0, 0, true, a, b));
    s.sail->GetCorvinData().SetNumLeechPanels(0);
    EXPECT_FALSE(s.root.GetCorvinVerticalPatchCutEndPoints(s.sail.get(), 0.0, 0, true, a, b));

    // An opening split in two answers from the half asked for.
    s.sail->GetCorvinData().SetNumLeechPanels(1);
    s.Zone(2).AddZone(Column(0.0, 0.5));
    s.Zone(2).AddZone(Column(0.5, 1.0));
    EXPECT_FALSE(s.root.GetCorvinVerticalPatchCutEndPoints(s.sail.get(), 0.0, 0, true, a, b));
    CSailZone& aft = *s.Zone(2).GetSubZone(1);
    aft.GetZoneData().AddCut(CSailRadialCut(0, Point2d(50.0, 0.0), Point2d(50.0, 0.0)));
    aft.GetZoneData().AddCut(CSailRadialCut(1, Point2d(80.0, 0.0), Point2d(80.0, 0.0)));
    aft.SetZoneBorders();
    ASSERT_TRUE(s.root.GetCorvinVerticalPatchCutEndPoints(s.sail.get(), 1000.0, 0, false, a, b));
    int na = 0;
    Point3i* aftTop = aft.GetTopEdge(na);
    EXPECT_EQ(a, GeomUtil::PointOnPolyLine(aftTop, na, 0.5 * aft.GetTopLength() + 1000.0));
}

TEST(CSailZoneTest, AttachmentCrossingsAreTheFlaggedSeamsAndTheFarEdge)
{
    BandedSpinnaker s;
    // Three upright seams and the boundary's leech and luff in the outlines of the zone
    // below the opening; a level line across them all.
    // The zone's own outlines made first, so the hand-made ones stand as the cache.
    std::vector<polyLine3i>& outlines = s.Zone(1).GetZoneData().GetOutlines3d(&s.Zone(1));
    outlines.clear();
    for (const int x : {100000, 200000, 300000, 400000, 50000})
        outlines.emplace_back(std::vector<Point3i>{Point3i(x, 0, 0), Point3i(x, 0, 1000000)});
    Point3i line[2] = {Point3i(0, 0, 500000), Point3i(500000, 0, 500000)};
    const std::vector<int> flags = {1, 0, 1, 1};

    EXPECT_TRUE(s.root.GetCorvinLineAttachSeamPoints(s.sail.get(), line, 2, flags).empty());
    s.EnableOpening();
    std::vector<Point3i> hits = s.root.GetCorvinLineAttachSeamPoints(s.sail.get(), line, 2, flags);
    // Seams 0 and 2, then the outline after the seams (the luff side, as the zone has
    // no leech flag set): the last flag stands for the zone's edge.
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].x, 100000);
    EXPECT_EQ(hits[1].x, 300000);
    EXPECT_EQ(hits[2].x, 400000);
    s.Zone(1).SetZoneBorders();
    hits = s.root.GetCorvinLineAttachSeamPoints(s.sail.get(), line, 2, flags);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[2].x, 50000);
    EXPECT_TRUE(s.root.GetCorvinLineAttachSeamPoints(s.sail.get(), line, 2, {}).empty());

    // Below an opening at the foot there is nothing.
    s.sail->GetCorvinData().SetOpeningZone(0);
    EXPECT_TRUE(s.root.GetCorvinLineAttachSeamPoints(s.sail.get(), line, 2, flags).empty());

    // Two halves below: the second half's crossings come first.
    s.sail->GetCorvinData().SetOpeningZone(2);
    s.Zone(1).AddZone(Column(0.0, 0.5));
    s.Zone(1).AddZone(Column(0.5, 1.0));
    for (int h = 0; h < 2; ++h)
        s.Zone(1).GetSubZone(h)->GetZoneData().GetOutlines3d(s.Zone(1).GetSubZone(h)).clear();
    s.Zone(1).GetSubZone(0)->GetZoneData().GetOutlines3d().emplace_back(
        std::vector<Point3i>{Point3i(10000, 0, 0), Point3i(10000, 0, 1000000)});
    for (int k = 0; k < 3; ++k)
        s.Zone(1).GetSubZone(1)->GetZoneData().GetOutlines3d().emplace_back(
            std::vector<Point3i>{Point3i(20000 + k, 0, 0), Point3i(20000 + k, 0, 1000000)});
    hits = s.root.GetCorvinLineAttachSeamPoints(s.sail.get(), line, 2, {1, 1});
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].x, 20000);
    EXPECT_EQ(hits[1].x, 20001);
    EXPECT_EQ(hits[2].x, 10000);
}

} // namespace
