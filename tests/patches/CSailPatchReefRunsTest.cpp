// Reef luff, reef leech and Cunningham plies on the reference main: their runs up the
// luff or leech from the reef point, across the sail on the reef line at the ply's
// reef angle, along the boom under roller reefing, the reef base that closes a
// wrap-around ply, the reef angle a ply starts from, and the patch's marks in the
// cutting pattern.
#include "patches/CSailPatch.h"

#include "ReferenceDesigns.h"
#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/curves/SailSurface.h"
#include "patches/CPatchLayer.h"
#include "sail/CBasicSail.h"
#include "sail/measure/CSailMeasure.h"
#include "sail/details/CSailReefPoint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

using referencedesigns::SailKind;

struct Run3 {
    std::unique_ptr<Point3i[]> pts;
    int n = 0;
    const Point3i& front() const { return pts[0]; }
    const Point3i& back() const { return pts[n - 1]; }
    double length() const { return GeomUtil::SumLength(pts.get(), n); }
};

double Distance(const Point3i& a, const Point3i& b) { return (b - a).norm(); }

// The side-view angle between two directions, 0 to pi.
double AngleXZ(const Point3i& u, const Point3i& v) { return std::abs(u.angle_betweenXZ(v)); }

struct ReefPlies : ::testing::Test {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(SailKind::Main);
    CSailReefPoint* reef = nullptr;

    ReefPlies() { Prepare(); }
    void Prepare()
    {
        reef = new CSailReefPoint(20.0, 25.0, 3, 0, 0);
        reef->SetFootPos(40.0);
        sail->GetReefingPoints().push_back(reef);
        // Measured over the surface as it stands.
        sail->GetSurface(0.0);
    }
    CSailPatch* Patch(PatchLocation::Type location)
    {
        int index = 0;
        return sail->GetPatch(location, 0, index);
    }
    CPatchLayer* AddPly(CSailPatch* patch, double size, double angle, bool wrap = false)
    {
        auto* ply = new CPatchLayer(sail.get(), patch, size, size, angle, CPatchLayer::Stack, false, wrap);
        patch->GetLayerList().push_back(ply);
        return ply;
    }
    Run3 Edge(CSailPatch* patch, CPatchLayer* ply, bool edge2)
    {
        Run3 r;
        r.pts.reset(edge2 ? patch->GetEdge2Points3d(ply, r.n) : patch->GetEdge1Points3d(ply, r.n));
        return r;
    }
    // How far p lies off the sail's surface in depth.
    int OffSurface(Point3i p)
    {
        Point3i q = p;
        sail->GetSurface(0.0).GetOffset(q);
        return std::abs(q.y - p.y);
    }
};

// A reef luff ply runs up the luff from the reef point and across the sail square to
// the luff, on the surface, each run as long as asked.
TEST_F(ReefPlies, ReefLuffPlyRunsUpTheLuffAndLeavesItAtTheReefAngle)
{
    CSailPatch* patch = Patch(PatchLocation::ReefLuff);
    CPatchLayer* ply = AddPly(patch, 10.0, modelunits::kFullPi / 2.0);
    const Point3i luffPoint = reef->GetLuffPoint(sail.get(), 0);
    const Run3 up = Edge(patch, ply, false);
    const Run3 across = Edge(patch, ply, true);
    ASSERT_GT(up.n, 1);
    ASSERT_GT(across.n, 1);
    EXPECT_LT(Distance(up.front(), luffPoint), 50.0);
    EXPECT_GT(up.back().z, up.front().z + 0.9 * ply->GetWidthAbs());
    EXPECT_NEAR(up.length(), ply->GetWidthAbs(), 0.01 * ply->GetWidthAbs());

    EXPECT_LT(Distance(across.front(), luffPoint), 50.0);
    EXPECT_GT(across.back().x, across.front().x) << "aft, into the sail";
    EXPECT_NEAR(across.length(), ply->GetLengthAbs(), 0.01 * ply->GetLengthAbs());
    EXPECT_NEAR(AngleXZ(up.back() - up.front(), across.back() - across.front()), modelunits::kFullPi / 2.0, 0.02);
    EXPECT_LE(OffSurface(across.pts[across.n / 2]), 2);

    // Laid flat, the corner keeps the angle it has on the sail.
    int n1 = 0, n2 = 0;
    Point2d* e1 = ply->GetEdge1Points(n1);
    Point2d* e2 = ply->GetEdge2Points(n2);
    ASSERT_GT(n1, 1);
    ASSERT_GT(n2, 1);
    EXPECT_NEAR(ply->GetLayerAngle(), modelunits::kFullPi / 2.0, 0.03);
    EXPECT_EQ(e1[0], e2[0]);
}

// A reef leech ply's first run leaves the leech forward along the reef line; its second
// runs up the leech.
TEST_F(ReefPlies, ReefLeechPlyCutsForwardAndRunsUpTheLeech)
{
    CSailPatch* patch = Patch(PatchLocation::ReefLeech);
    CPatchLayer* ply = AddPly(patch, 10.0, modelunits::kFullPi / 2.0);
    const Point3i leechPoint = reef->GetLeechPoint(sail.get(), 0);
    const Run3 across = Edge(patch, ply, false);
    const Run3 up = Edge(patch, ply, true);
    ASSERT_GT(across.n, 1);
    ASSERT_GT(up.n, 1);
    EXPECT_LT(Distance(across.front(), leechPoint), 50.0);
    EXPECT_LT(across.back().x, across.front().x) << "forward, into the sail";
    EXPECT_NEAR(across.length(), ply->GetWidthAbs(), 0.01 * ply->GetWidthAbs());
    EXPECT_LT(Distance(up.front(), leechPoint), 50.0);
    EXPECT_GT(up.back().z, up.front().z);
    EXPECT_NEAR(up.length(), ply->GetLengthAbs(), 0.01 * ply->GetLengthAbs());
    EXPECT_NEAR(AngleXZ(up.back() - up.front(), across.back() - across.front()), modelunits::kFullPi / 2.0, 0.02);
}

// A ply asked for no angle (a fresh or old ply) takes the patch's default and keeps it;
// the default is the reef line's angle to the luff (leech), 1.0 where there is none.
TEST_F(ReefPlies, PlyWithoutReefAngleTakesTheDefaultOfItsReef)
{
    CSailPatch* luff = Patch(PatchLocation::ReefLuff);
    CSailPatch* leech = Patch(PatchLocation::ReefLeech);
    for (CSailPatch* patch : {luff, leech}) {
        SCOPED_TRACE(patch->GetLocation());
        CPatchLayer* ply = AddPly(patch, 10.0, -1.0);
        const double angle = patch->GetReefAngleDefault();
        // A nearly level reef line meets a raked luff or leech at near a right angle.
        EXPECT_GT(angle, 1.2);
        EXPECT_LT(angle, 2.0);
        Edge(patch, ply, false);
        EXPECT_EQ(ply->GetDesiredReefAngle(), angle);
    }
    EXPECT_EQ(Patch(PatchLocation::Head)->GetReefAngleDefault(), 1.0);
    EXPECT_EQ(Patch(PatchLocation::Cunningham)->GetReefAngleDefault(), 1.0);
    luff->SetReefNum(3);
    EXPECT_EQ(luff->GetReefAngleDefault(), 1.0);
    EXPECT_EQ(CSailPatch(nullptr, PatchLocation::ReefLuff).GetReefAngleDefault(), 1.0);

    // Reset: plies that do not wrap around take the default; a wrap-around ply always
    // answers the default and keeps what was asked of it.
    luff->SetReefNum(0);
    CPatchLayer* wrap = AddPly(luff, 10.0, 2.5, true);
    CPatchLayer* set = AddPly(luff, 10.0, 0.7);
    luff->ResetReefAngles();
    EXPECT_EQ(set->GetDesiredReefAngle(), luff->GetReefAngleDefault());
    EXPECT_EQ(wrap->GetDesiredReefAngle(), luff->GetReefAngleDefault());
    wrap->SetReefWrapAround(false);
    EXPECT_EQ(wrap->GetDesiredReefAngle(), 2.5);
}

// A ply of a reef the sail no longer has lies nowhere, its reef base included.
TEST_F(ReefPlies, PlyOfAMissingReefHasNoRuns)
{
    for (bool roller : {false, true}) {
        SCOPED_TRACE(roller);
        sail->SetUseRollerReefing(roller);
        for (PatchLocation::Type location : {PatchLocation::ReefLuff, PatchLocation::ReefLeech}) {
            CSailPatch* patch = Patch(location);
            patch->SetReefNum(1);
            CPatchLayer* ply = AddPly(patch, 10.0, 1.5);
            ply->SetReefBaseWidth(10.0);
            EXPECT_EQ(Edge(patch, ply, false).n, 0);
            EXPECT_EQ(Edge(patch, ply, true).n, 0);
            int n = 0;
            EXPECT_EQ(patch->GetReefBasePoints3d(ply, n), nullptr);
            EXPECT_EQ(n, 0);
            EXPECT_EQ(patch->GetReefBasePoints(ply, n), nullptr);
            EXPECT_EQ(n, 0);
            patch->SetReefNum(0);
        }
    }
}

// The reef plies' turn of a flat edge 2 makes the flat corner the sail's: measured
// whole up to two thirds of pi, beyond as twice the angle to a cut at half the reef
// angle. Other places are left as they are.
TEST_F(ReefPlies, ReefEdgeTwoTurnsToTheCornerOnTheSail)
{
    struct Case {
        double angle;
        bool halved;
    };
    CSailPatch* patch = Patch(PatchLocation::ReefLuff);
    SailSurface& surface = sail->GetSurface(0.0);
    const auto onSurface = [&surface](const Point3i& c, const Point3i& p, const Point3i& q) {
        int steps = 10;
        const double pq = surface.ComputeGeoDistance(p, q, steps);
        steps = 10;
        const double cp = surface.ComputeGeoDistance(c, p, steps);
        steps = 10;
        return CosineRuleAngle(pq, cp, surface.ComputeGeoDistance(c, q, steps));
    };
    for (const Case c : {Case{1.4, false}, Case{2.0943951023931935, false}, Case{2.5, true}}) {
        SCOPED_TRACE(c.angle);
        patch->ClearLayers();
        CPatchLayer* ply = AddPly(patch, 10.0, c.angle);
        int n1 = 0;
        int n2 = 0;
        std::unique_ptr<Point2d[]> edge1(patch->GetEdge1Points(ply, n1, true));
        std::unique_ptr<Point2d[]> edge2(patch->GetEdge2Points(ply, n2, true));
        ASSERT_GT(n1, 1);
        ASSERT_GT(n2, 1);
        const Point2d start = edge2[0];
        patch->RotateReefEdge2(edge2.get(), n2, ply);
        EXPECT_EQ(edge2[0], start);
        double flat = (edge1[n1 - 1] - edge1[0]).get_angle() - (edge2[n2 - 1] - edge2[0]).get_angle();
        flat = std::remainder(flat, 2.0 * modelunits::kFullPi);
        const Run3 e1 = Edge(patch, ply, false);
        const Run3 e2 = Edge(patch, ply, true);
        double expected = onSurface(e2.front(), e1.back(), e2.back());
        if (c.halved) {
            int m = 0;
            std::unique_ptr<Point3i[]> cut(patch->GetReefLuffCrossCut3d(reef->GetLuffPoint(sail.get(), 0),
                                                                        ply->GetLengthAbs(), m, c.angle / 2.0, 0));
            ASSERT_GT(m, 0);
            expected = 2.0 * onSurface(e2.front(), e1.back(), cut[m - 1]);
        }
        EXPECT_NEAR(flat, std::remainder(expected, 2.0 * modelunits::kFullPi), 1e-9);
    }

    CSailPatch* head = Patch(PatchLocation::Head);
    CPatchLayer* ply = AddPly(head, 10.0, 1.0);
    int n = 0;
    std::unique_ptr<Point2d[]> edge2(head->GetEdge2Points(ply, n, true));
    ASSERT_GT(n, 1);
    const Point2d end = edge2[n - 1];
    head->RotateReefEdge2(edge2.get(), n, ply);
    EXPECT_EQ(edge2[n - 1], end);
}

// Roller reefing: the reef luff ply runs from the reef's foot point up towards the
// leech and along the foot from there; the reef leech ply comes down that line from
// the leech.
TEST_F(ReefPlies, RollerReefPliesFollowTheBoomCutAndTheFoot)
{
    sail->SetUseRollerReefing(true);
    const Point3i foot = reef->GetRollerFootPoint(sail.get(), 0);
    const Point3i leech = reef->GetRollerLeechPoint(sail.get(), 0);
    CSailPatch* luff = Patch(PatchLocation::ReefLuff);
    CPatchLayer* ply = AddPly(luff, 10.0, 1.5);
    const Run3 up = Edge(luff, ply, false);
    const Run3 along = Edge(luff, ply, true);
    ASSERT_GT(up.n, 1);
    ASSERT_GT(along.n, 1);
    EXPECT_LT(Distance(up.front(), foot), 50.0);
    EXPECT_LT(AngleXZ(up.back() - up.front(), leech - foot), 0.02);
    EXPECT_NEAR(up.length(), ply->GetWidthAbs(), 0.01 * ply->GetWidthAbs());
    int count = 0;
    Point3i* footLine = sail->GetMeasure().GetFootPoints(count);
    const double at = sail->GetMeasure().GetFootLength() * 0.4;
    EXPECT_LT(Distance(along.front(), GeomUtil::PointOnPolyLine(footLine, count, at)), 50.0);
    EXPECT_NEAR(along.length(), ply->GetLengthAbs(), 0.01 * ply->GetLengthAbs());

    CSailPatch* leechPatch = Patch(PatchLocation::ReefLeech);
    CPatchLayer* leechPly = AddPly(leechPatch, 10.0, 1.5);
    const Run3 down = Edge(leechPatch, leechPly, true);
    ASSERT_GT(down.n, 1);
    EXPECT_LT(Distance(down.front(), leech), 50.0);
    EXPECT_LT(AngleXZ(down.back() - down.front(), foot - leech), 0.02);
}

// The Cunningham ply runs up the luff from the eye and across towards the leech.
TEST_F(ReefPlies, CunninghamPlyRunsUpTheLuffAndAcross)
{
    sail->SetHasCunningham(true);
    sail->SetCunninghamHeight(8.0);
    CSailPatch* patch = Patch(PatchLocation::Cunningham);
    CPatchLayer* ply = AddPly(patch, 15.0, -1.0);
    const Point3i eye = sail->GetLuffAt(0.08, 0);
    const Run3 up = Edge(patch, ply, false);
    const Run3 across = Edge(patch, ply, true);
    ASSERT_GT(up.n, 1);
    ASSERT_GT(across.n, 1);
    EXPECT_LT(Distance(up.front(), eye), 50.0);
    EXPECT_GT(up.back().z, up.front().z);
    EXPECT_LT(Distance(across.front(), eye), 50.0);
    EXPECT_GT(across.back().x, across.front().x);
    EXPECT_NEAR(across.length(), ply->GetLengthAbs(), 0.01 * ply->GetLengthAbs());
}

// A wrap-around ply is closed by its reef base: a cut along the reef line over the
// reef base width, starting at the ply's corner, its pinned outline point at the end.
TEST_F(ReefPlies, WrapAroundPlyIsClosedByItsReefBase)
{
    CSailPatch* patch = Patch(PatchLocation::ReefLuff);
    CPatchLayer* ply = AddPly(patch, 10.0, -1.0, true);
    ply->SetReefBaseWidth(12.0);
    const double base = sail->GetMeasure().GetFootLength() * 0.12;
    Run3 cut;
    cut.pts.reset(patch->GetReefBasePoints3d(ply, cut.n));
    ASSERT_GT(cut.n, 1);
    EXPECT_NEAR(cut.length(), base, 0.01 * base);
    EXPECT_LT(Distance(cut.front(), reef->GetLuffPoint(sail.get(), 0)), 50.0);
    EXPECT_GT(cut.back().x, cut.front().x);

    // Laid into the ply: the outline is given its pinned point first.
    ply->SetOutlineDirty();
    ply->UpdateOutline(true);
    ASSERT_EQ(ply->GetReefFixed(), 1);
    int nb = 0, n1 = 0;
    Point2d* flat = ply->GetReefBasePoints(nb);
    Point2d* e1 = ply->GetEdge1Points(n1);
    ASSERT_GT(nb, 1);
    EXPECT_EQ(flat[0], e1[0]);
    EXPECT_NEAR(GeomUtil::SumLength(flat, nb), base, 0.02 * base);
    EXPECT_TRUE(ply->IsPointOnOutline(flat[nb - 1], 10.0));

    // Only reef and Cunningham plies have a reef base.
    CPatchLayer* tackPly = AddPly(Patch(PatchLocation::Tack), 10.0, -1.0);
    tackPly->SetReefBaseWidth(12.0);
    int n = 0;
    EXPECT_EQ(Patch(PatchLocation::Tack)->GetReefBasePoints3d(tackPly, n), nullptr);
    EXPECT_EQ(n, 0);
}

// The reef patches' marks in the cutting pattern: at the far ends of the longest ply's
// runs, an edge mark on the edge and an L where the ply ends inside the sail.
TEST_F(ReefPlies, CuttingPatternMarksReachTheReefPatches)
{
    CSailCuttingPattern pattern;
    pattern.SetSail(sail.get());
    using Detail = CSailZone::Detail;
    struct Case {
        PatchLocation::Type location;
        Detail::Kind edgeMark;
        bool edgeMarkOnRun2;
    };
    for (const Case c : {Case{PatchLocation::ReefLuff, Detail::LuffMark, false},
                         Case{PatchLocation::ReefLeech, Detail::LeechMark, true}}) {
        SCOPED_TRACE(c.location);
        pattern.GetRootZone().ClearDetails();
        CSailPatch* patch = Patch(c.location);
        AddPly(patch, 8.0, 1.5);
        CPatchLayer* longest = AddPly(patch, 12.0, 1.5);
        patch->DrawPatchMarks(&pattern);
        const std::vector<Detail>& marks = pattern.GetRootZone().GetDetails();
        ASSERT_EQ(marks.size(), 2u);
        const Run3 onEdge = Edge(patch, longest, c.edgeMarkOnRun2);
        const Run3 inside = Edge(patch, longest, !c.edgeMarkOnRun2);
        ASSERT_GT(onEdge.n, 1);
        ASSERT_GT(inside.n, 1);
        EXPECT_EQ(marks[0].kind, c.edgeMark);
        EXPECT_EQ(marks[0].points.front(), onEdge.back());
        EXPECT_EQ(marks[1].kind, Detail::LMark);
        EXPECT_EQ(marks[1].points.front(), inside.back());
    }
}

// An old gaff reef luff ply is turned by the angle between the cut the older rule laid
// (along the luff past the throat) and today's (along the luff below it); the turn is
// the same each time, which is why only plies read from older files are fixed. Other
// sails and patches are left.
TEST(CSailPatchReefRunsTest, OldGaffReefPliesKeepTheirCutsDirection)
{
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    for (SailKind kind : {SailKind::Main, SailKind::GaffMain}) {
        SCOPED_TRACE(referencedesigns::Name(kind));
        std::unique_ptr<CBasicSail> sail = boat.Sail(kind);
        // High enough that the ply's luff run reaches past a gaff's throat.
        sail->GetReefingPoints().push_back(new CSailReefPoint(60.0, 65.0, 3, 0, 0));
        sail->GetSurface(0.0);
        int index = 0;
        CSailPatch* reefLuff = sail->GetPatch(PatchLocation::ReefLuff, 0, index);
        CSailPatch* tack = sail->GetPatch(PatchLocation::Tack, 0, index);
        for (CSailPatch* patch : {reefLuff, tack})
            patch->GetLayerList().push_back(
                new CPatchLayer(sail.get(), patch, 15.0, 15.0, 1.4, CPatchLayer::Stack, false, false));
        CPatchLayer* ply = reefLuff->GetLayer(0);
        reefLuff->FixOldGaffReefPatches();
        tack->FixOldGaffReefPatches();
        EXPECT_EQ(tack->GetLayer(0)->GetDesiredReefAngle(), 1.4);
        if (kind == SailKind::Main) {
            EXPECT_EQ(ply->GetDesiredReefAngle(), 1.4);
            continue;
        }
        const double fixed = ply->GetDesiredReefAngle();
        EXPECT_GT(std::abs(fixed - 1.4), 0.01);
        reefLuff->FixOldGaffReefPatches();
        EXPECT_NEAR(ply->GetDesiredReefAngle() - fixed, fixed - 1.4, 2e-3);
    }
}

} // namespace
