// Zone edges on the reference sails: the curves cuts become on each sail's surface, the
// point-inside test, which edges bow, the flat test panel between two cuts and the
// reshaping of the cuts between the root's zones.
#include "cutting/zones/CSailZone.h"

#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/panels/CrossPanel2d.h"
#include "geometry/GeomUtil.h"
#include "geometry/curves/LeechCurve.h"
#include "geometry/NewArray.h"
#include "geometry/curves/SailSurface.h"
#include "sail/CBasicSail.h"
#include "settings/GlobalSettings.h"

#include "sail/OldLayoutPanels.h"
#include "ZoneBands.h"
#include "examples/reference/ReferenceDesigns.h"
#include "support/OwnedArray.h"
#include "support/Points.h"
#include "support/SettingScope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using referencedesigns::SailKind;
using testsupport::AsVector;
using testsupport::SettingScope;
using zonebands::Band;
using zonebands::Column;
using zonebands::Edge;
using zonebands::Take;

// A reference sail with its pattern's root cut in bands at the given fractions.
struct BandedSail : zonebands::PatternedSail {
    using PatternedSail::PatternedSail;
    // The leech end of a cross cut of the whole sail.
    Point3i LeechEnd(double r) { return sail->GetLeechBCurve().GetPointAtZ(sail->GetSimpleLeechZAtPos(r)); }
};

// The middle of a zone: the mean of its four edges' middle points.
Point3i Middle(CSailZone& zone)
{
    Point3d sum(0.0, 0.0, 0.0);
    using Get = Point3i* (CSailZone::*)(int&);
    for (const Get get : {Get(&CSailZone::GetBottomEdge), Get(&CSailZone::GetTopEdge), Get(&CSailZone::GetLeftEdge),
                          Get(&CSailZone::GetRightEdge)}) {
        const std::vector<Point3i> e = Edge(get, zone);
        sum = sum + Point3d(e[e.size() / 2]);
    }
    return Point3i(sum * 0.25);
}

TEST(CSailZoneEdgesTest, BandsOfEveryReferenceSailShareTheirCutsAndCorners)
{
    for (const SailKind kind : referencedesigns::kAllSails) {
        SCOPED_TRACE(referencedesigns::Name(kind));
        BandedSail s(kind, {0.0, 0.35, 0.7, 1.0});
        const std::vector<Point3i> foot = Take([&](int& n) { return s.sail->GetFootPoints(n); });
        const std::vector<Point3i> head = Take([&](int& n) { return s.sail->GetHeadPoints(n); });
        for (int i = 0; i < 3; ++i) {
            CSailZone& z = s.Zone(i);
            const std::vector<Point3i> b = Edge(&CSailZone::GetBottomEdge, z);
            const std::vector<Point3i> t = Edge(&CSailZone::GetTopEdge, z);
            const std::vector<Point3i> l = Edge(&CSailZone::GetLeftEdge, z);
            const std::vector<Point3i> r = Edge(&CSailZone::GetRightEdge, z);
            ASSERT_TRUE(b.size() >= 2 && t.size() >= 2 && l.size() >= 2 && r.size() >= 2) << i;
            EXPECT_EQ(b.front(), l.front()) << i;
            EXPECT_EQ(t.front(), l.back()) << i;
            EXPECT_EQ(t.back(), r.back()) << i;
            EXPECT_EQ(b.back(), r.front()) << i;
            EXPECT_TRUE(z.PointInsideZone(Middle(z))) << i;
        }
        // The foot and the head come from the sail between the corners.
        const std::vector<Point3i> lowest = Edge(&CSailZone::GetBottomEdge, s.Zone(0));
        ASSERT_EQ(lowest.size(), foot.size());
        EXPECT_EQ(lowest[foot.size() / 2], foot[foot.size() / 2]);
        const std::vector<Point3i> highest = Edge(&CSailZone::GetTopEdge, s.Zone(2));
        ASSERT_EQ(highest.size(), head.size());
        EXPECT_EQ(highest[head.size() / 2], head[head.size() / 2]);
        EXPECT_EQ(Edge(&CSailZone::GetTopEdge, s.Zone(0)), Edge(&CSailZone::GetBottomEdge, s.Zone(1)));

        // Below the foot and beside the leech lie outside.
        CSailZone& low = s.Zone(0);
        EXPECT_FALSE(low.PointInsideZone(foot[foot.size() / 2] - Point3i(0, 0, 50000)));
        EXPECT_FALSE(low.PointInsideZone(Middle(low) + Point3i(2000000, 0, 0)));
        EXPECT_FALSE(low.PointInsideZone(Middle(s.Zone(2))));
    }
}

TEST(CSailZoneEdgesTest, AZoneFromAnOlderDesignTakesLeechPositionsBeforeItsEdgesAreLaid)
{
    BandedSail s(SailKind::Genoa, {0.0, 0.4, 1.0});
    const double right = s.sail->ToLeechPos(0.4);
    ASSERT_NE(right, 0.4);
    CSailCut bottom(0.0, 0.0, 0.4, right);
    CSailCut top(0.0, 0.0, 1.0, 1.0);
    s.root.AddZone(new CSailZone(nullptr, bottom, top));
    const std::vector<Point3i> converted = Edge(&CSailZone::GetBottomEdge, *s.root.GetSubZone(2));

    CSailZone& old = s.Zone(1);
    old.SetConvertOld();
    old.SetCut(0, 0.0, 0.0, 0.4, 0.4);
    EXPECT_EQ(Edge(&CSailZone::GetBottomEdge, old), converted);
    EXPECT_EQ(old.GetBottomCut().GetRight(), right);
    EXPECT_EQ(old.GetTopCut().GetRight(), 1.0); // the head stays where it is
}

TEST(CSailZoneEdgesTest, CrossCutsTakeTheSailsGeodesicFactorAndVerticalCutsOne)
{
    struct Case {
        SailKind kind;
        double factor;
    };
    const Case cases[] = {{SailKind::Main, 1.4},
                          {SailKind::Genoa, 1.4},
                          {SailKind::GaffMain, 1.4},
                          {SailKind::Spinnaker, 1.0},
                          {SailKind::Asym, 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(referencedesigns::Name(c.kind));
        BandedSail s(c.kind, {0.0, 0.5, 1.0});
        CSailCut cut(0.0, 0.0, 0.4, 0.4);
        const Point3i start = s.sail->GetLuffSurface(0.4, 0.4);
        const Point3i end = s.LeechEnd(0.4);
        SailSurface& surface = s.sail->GetSurface(0.0);
        const std::vector<Point3i> curve = Take([&](int& n) { return s.root.ComputeSurfaceCurve(n, cut, false); });
        ASSERT_GE(curve.size(), 3u);
        EXPECT_EQ(curve, Take([&](int& n) { return surface.ComputeGeodesic(start, end, n, c.factor); }));
        EXPECT_NE(curve, Take([&](int& n) { return surface.ComputeGeodesic(start, end, n, 2.4 - c.factor); }));
        // Only an asymmetric's cross cuts lie on a turned surface.
        EXPECT_EQ(s.Zone(1).GetZoneCrossCutSurfaceAngle() != 0.0, c.kind == SailKind::Asym);
    }

    // A cut up a band of the main is a plain geodesic between its ends on the surface.
    BandedSail s(SailKind::Main, {0.0, 0.5, 1.0});
    CSailZone& band = s.Zone(0);
    band.AddZone(Column(0.0, 0.4));
    band.AddZone(Column(0.4, 1.0));
    int nb = 0;
    int nt = 0;
    Point3i* bottom = band.GetBottomEdge(nb);
    Point3i* top = band.GetTopEdge(nt);
    Point3i a = GeomUtil::PointOnPolyLine(bottom, nb, 0.4 * band.GetBottomLength());
    Point3i b = GeomUtil::PointOnPolyLine(top, nt, 0.4 * band.GetTopLength());
    SailSurface& surface = s.sail->GetSurface(0.0);
    surface.GetOffset(a);
    surface.GetOffset(b);
    EXPECT_EQ(Edge(&CSailZone::GetRightEdge, *band.GetSubZone(0)),
              Take([&](int& n) { return surface.ComputeGeodesic(a, b, n, 1.0); }));
}

TEST(CSailZoneEdgesTest, EdgesBowWhereTheirCutHasACurveOfItsOwn)
{
    BandedSail s(SailKind::Main, {0.0, 0.35, 0.7, 1.0});
    CSailZone& band = s.Zone(1);
    band.GetTopCut().SetUserCurved(true);
    band.AddZone(Column(0.0, 0.5));
    band.AddZone(Column(0.5, 1.0));
    CSailZone& fore = *band.GetSubZone(0);
    CSailZone& aft = *band.GetSubZone(1);
    fore.GetTopCut().SetBezierCurved(true);
    aft.GetBottomCut().SetBezierCurved(true);
    struct Case {
        CSailZone* zone;
        bool top, bottom, left, right;
    };
    const Case cases[] = {
        {&s.root, false, false, false, false},
        {&band, true, false, false, false},
        {&s.Zone(0), false, false, false, false},
        // A column bows where its band does, and along its own side cuts.
        {&fore, true, false, false, true},
        {&aft, true, false, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.zone->GetTopCurved(), c.top);
        EXPECT_EQ(c.zone->GetBottomCurved(), c.bottom);
        EXPECT_EQ(c.zone->GetLeftCurved(), c.left);
        EXPECT_EQ(c.zone->GetRightCurved(), c.right);
        // The layout reads the bows from its own copy of the boundary.
        CSailZoneContents& contents = c.zone->GetZoneData();
        ASSERT_TRUE(contents.get_boundary(c.zone));
        EXPECT_EQ(contents.GetTopCurved(), c.top);
        EXPECT_EQ(contents.GetBottomCurved(), c.bottom);
        EXPECT_EQ(contents.GetLeftCurved(), c.left);
        EXPECT_EQ(contents.GetRightCurved(), c.right);
    }
}

TEST(CSailZoneEdgesTest, TestPanelLiesBetweenTwoCutsFromLuffToLeech)
{
    for (const SailKind kind : {SailKind::Main, SailKind::Spinnaker}) {
        SCOPED_TRACE(referencedesigns::Name(kind));
        BandedSail s(kind, {});
        CSailCut bottom(0.0, 0.0, 0.3, 0.3);
        CSailCut top(0.0, 0.0, 0.5, 0.5);
        std::unique_ptr<CrossPanel2d> panel(s.root.DevelopSimpleCrossPanel(bottom, top));
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->GetZoneData(), &s.root.GetZoneData());
        int n = 0;
        std::unique_ptr<Point3i[]> b(panel->Get3dBottomPoints(n));
        const std::vector<Point3i> onSail = AsVector(b.get(), n);
        std::unique_ptr<Point3i[]> t(panel->Get3dTopPoints(n));
        const std::vector<Point3i> topOnSail = AsVector(t.get(), n);
        ASSERT_EQ(onSail.size(), topOnSail.size());
        // The cuts' curves, cornered on the luff and the leech between them.
        CSailCut cuts[2] = {bottom, top};
        const std::vector<Point3i> luff = Take([&](int& m) { return s.root.GetLeftEdge(&cuts, m, true); });
        const std::vector<Point3i> leech = Take([&](int& m) { return s.root.GetRightEdge(&cuts, m, true); });
        ASSERT_TRUE(!onSail.empty() && !luff.empty() && !leech.empty()) << onSail.size() << luff.size() << leech.size();
        EXPECT_EQ(onSail.front(), luff.front());
        EXPECT_EQ(onSail.back(), leech.front());
        EXPECT_EQ(topOnSail.front(), luff.back());
        std::vector<Point3i> curve = Take([&](int& m) { return s.root.ComputeSurfaceCurve(m, bottom, false); });
        ASSERT_EQ(curve.size(), onSail.size());
        EXPECT_EQ(curve[curve.size() / 2], onSail[onSail.size() / 2]);
        // Developed and cut: the bottom line runs from the origin along x.
        const Point2d* line = panel->GetCutPoints(0, n);
        ASSERT_GE(n, 3);
        EXPECT_EQ(line[0], Point2d(0.0, 0.0));
        EXPECT_GT(line[n - 1].x, 100000.0);
        EXPECT_FALSE(panel->GetEdgeDepthFunction(0).empty());

        // From the foot, the bottom is the zone's own bottom edge.
        CSailCut foot(0.0, 0.0, 0.0, 0.0);
        std::unique_ptr<CrossPanel2d> lowest(s.root.DevelopSimpleCrossPanel(foot, top));
        ASSERT_NE(lowest, nullptr);
        std::unique_ptr<Point3i[]> fb(lowest->Get3dBottomPoints(n));
        int nf = 0;
        std::unique_ptr<Point3i[]> sailFoot(s.sail->GetFootPoints(nf));
        ASSERT_EQ(n, nf);
        EXPECT_EQ(fb[nf / 2], sailFoot[nf / 2]);
    }
    // Without a sail there is no curve to lay the panel on.
    CSailZone loose;
    CSailCut a(0.0, 0.0, 0.3, 0.3), b(0.0, 0.0, 0.5, 0.5);
    EXPECT_EQ(loose.DevelopSimpleCrossPanel(a, b), nullptr);
    // A zone outside the tree has a sail but no edges: no bottom from the foot, no
    // corners, and its sub-zones none either.
    BandedSail s(SailKind::Main, {});
    CSailZone outside;
    outside.SetSail(s.sail.get());
    CSailCut foot(0.0, 0.0, 0.0, 0.0);
    EXPECT_EQ(outside.DevelopSimpleCrossPanel(foot, b), nullptr);
    outside.AddZone(Band(0.0, 0.5));
    EXPECT_TRUE(Edge(&CSailZone::GetTopEdge, *outside.GetSubZone(0)).empty());
    EXPECT_FALSE(outside.GetSubZone(0)->PointInsideZone(Point3i()));
}

// How far, on the mean, the developed bottom (edge 0) or top (2) of the strip between
// two curves on the sail bows away from its chord.
double MeanBow(CBasicSail& sail, const std::vector<Point3i>& bottom, std::vector<Point3i> top, int edge)
{
    GeomUtil::Interpolate(top, static_cast<int>(bottom.size()));
    std::unique_ptr<CrossPanel2d> panel = oldlayout::Panel(sail.GetSurface(0.0), bottom, top);
    panel->BuildOutputSimple(nullptr, CPanelSeamData());
    const std::vector<Point2d> depths = panel->GetEdgeDepthFunction(edge);
    double sum = 0.0;
    for (const Point2d& d : depths)
        sum += std::fabs(d.y);
    return depths.empty() ? 0.0 : sum / static_cast<double>(depths.size());
}

TEST(CSailZoneEdgesTest, CutsBetweenTheRootsZonesAreReshapedForAStraightPanelEdge)
{
    for (const bool straightBottom : {true, false}) {
        SCOPED_TRACE(straightBottom);
        SettingScope<bool> setting(&GlobalSettings::GetStraightBottom, &GlobalSettings::SetStraightBottom,
                                   straightBottom);
        BandedSail s(SailKind::Main, {0.0, 0.3, 0.6, 1.0});
        for (int i = 0; i < 3; ++i)
            s.Zone(i).SetZoneBorders();
        CSailCut cut(0.0, 0.0, 0.6, 0.6);
        const std::vector<Point3i> plain = Take([&](int& n) { return s.root.ComputeSurfaceCurve(n, cut, false); });
        EXPECT_EQ(Edge(&CSailZone::GetTopEdge, s.Zone(1)).size(), plain.size());
        EXPECT_FALSE(s.Zone(1).GetHasFlattenedTopEdge() || s.Zone(2).GetHasFlattenedBotEdge());

        s.root.GetZoneData().SetEnforceStraightZoneSeam(true);
        s.root.SetDirty();
        const std::vector<Point3i> below = Edge(&CSailZone::GetTopEdge, s.Zone(1));
        const std::vector<Point3i> above = Edge(&CSailZone::GetBottomEdge, s.Zone(2));
        // Both zones beside the cut see one reshaped curve, still from luff to leech.
        EXPECT_EQ(below, above);
        ASSERT_EQ(below.size(), plain.size());
        EXPECT_EQ(below.front(), Edge(&CSailZone::GetLeftEdge, s.Zone(1)).back());
        EXPECT_EQ(below.back(), Edge(&CSailZone::GetRightEdge, s.Zone(1)).back());
        EXPECT_NE(below, plain);
        EXPECT_TRUE(s.Zone(1).GetTopCurved());
        EXPECT_TRUE(s.Zone(2).GetBottomCurved());
        EXPECT_FALSE(s.Zone(0).GetBottomCurved()); // the foot is never reshaped
        EXPECT_EQ(s.Zone(1).GetHasFlattenedTopEdge(), !straightBottom);
        EXPECT_EQ(s.Zone(2).GetHasFlattenedBotEdge(), straightBottom);

        // The panel on the chosen side of the reshaped cut develops straighter than
        // beside the plain cut.
        EXPECT_EQ(Take([&](int& n) {
                      return straightBottom ? s.root.GetBottomEdgeWithFlattenedZone(&s.Zone(2), cut, n)
                                            : s.root.GetTopEdgeWithFlattenedZone(&s.Zone(1), cut, n);
                  }),
                  below);
        CSailCut beside(0.0, 0.0, straightBottom ? 0.7 : 0.5, straightBottom ? 0.7 : 0.5);
        const std::vector<Point3i> other = Take([&](int& k) { return s.root.ComputeSurfaceCurve(k, beside, false); });
        const double plainBow = straightBottom ? MeanBow(*s.sail, plain, other, 0) : MeanBow(*s.sail, other, plain, 2);
        const double reshapedBow =
            straightBottom ? MeanBow(*s.sail, below, other, 0) : MeanBow(*s.sail, other, below, 2);
        EXPECT_LT(reshapedBow, 0.5 * plainBow) << plainBow << " " << reshapedBow;
        // What bow the rounds leave is laid onto the cut's depth function, not taken
        // off it: a fraction of a model unit is left.
        EXPECT_LT(reshapedBow, 1.0) << plainBow;
    }
}

TEST(CSailZoneEdgesTest, OnlyPlainCutsInsideTheSailAreReshaped)
{
    SettingScope<bool> setting(&GlobalSettings::GetStraightBottom, &GlobalSettings::SetStraightBottom, true);
    BandedSail s(SailKind::Main, {0.0, 0.3, 0.6, 1.0});
    s.root.GetZoneData().SetEnforceStraightZoneSeam(true);
    int n = 7;
    CSailCut curved(0.0, 0.0, 0.3, 0.3);
    curved.SetUserCurved(true);
    EXPECT_EQ(s.root.GetBottomEdgeWithFlattenedZone(&s.Zone(1), curved, n), nullptr);
    EXPECT_EQ(n, 0);
    CSailCut atLuff(0.0, 0.0, 0.0, 0.3);
    EXPECT_EQ(s.root.GetBottomEdgeWithFlattenedZone(&s.Zone(1), atLuff, n), nullptr);
    // The highest zone has no zone above its top cut to share it with.
    CSailCut top(0.0, 0.0, 0.6, 0.6);
    EXPECT_EQ(s.root.GetTopEdgeWithFlattenedZone(&s.Zone(2), top, n), nullptr);

    // A zone below the root's zones, or a root of one zone, takes no adjustment.
    EXPECT_FALSE(s.Zone(0).GetHasBottomEdgeWithFlatteningAdjustment(&s.Zone(1)));
    BandedSail one(SailKind::Main, {0.3, 1.0});
    one.root.GetZoneData().SetEnforceStraightZoneSeam(true);
    EXPECT_FALSE(one.root.GetHasBottomEdgeWithFlatteningAdjustment(&one.Zone(0)));
    EXPECT_TRUE(s.root.GetHasBottomEdgeWithFlatteningAdjustment(&s.Zone(1)));
    EXPECT_FALSE(s.root.GetHasBottomEdgeWithFlatteningAdjustment(&s.Zone(0)));
}

// The root's four edges and a band's top edge, as the pattern hands them out now.
std::vector<std::vector<Point3i>> PatternEdges(BandedSail& s)
{
    using Get = Point3i* (CSailZone::*)(int&);
    std::vector<std::vector<Point3i>> edges;
    for (const Get get : {Get(&CSailZone::GetBottomEdge), Get(&CSailZone::GetTopEdge), Get(&CSailZone::GetLeftEdge),
                          Get(&CSailZone::GetRightEdge)})
        edges.push_back(Edge(get, s.root));
    edges.push_back(Edge(&CSailZone::GetTopEdge, s.Zone(0)));
    return edges;
}

TEST(CSailZoneEdgesTest, ASailsNewTypeReachesTheEdgesOfItsExistingPattern)
{
    struct Case {
        SailKind kind;
        CBasicSail::SailType_t type;
    };
    for (const Case c : {Case{SailKind::Main, CBasicSail::GaffTopsail}, Case{SailKind::Main, CBasicSail::Gaff},
                         Case{SailKind::Genoa, CBasicSail::Main}}) {
        BandedSail changed(c.kind, {0.0, 0.5, 1.0});
        const std::vector<std::vector<Point3i>> before = PatternEdges(changed);
        changed.sail->SetSailType(c.type);
        BandedSail fresh(c.kind, {0.0, 0.5, 1.0}, c.type);
        const std::vector<std::vector<Point3i>> expected = PatternEdges(fresh);
        ASSERT_NE(before, expected) << c.type;
        EXPECT_EQ(PatternEdges(changed), expected) << c.type;
    }
}

} // namespace
