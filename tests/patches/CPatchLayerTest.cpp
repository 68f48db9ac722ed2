// Patch plies laid on the reference sails: the runs along the two sail edges from the
// corner, the outline fitted between their ends, sizes and outline edits, copies, the
// outline carried onto the sail and a spinnaker ply mirrored onto the other half.
#include "patches/CPatchLayer.h"

#include "ReferenceDesigns.h"
#include "geometry/GeomUtil.h"
#include "patches/CPatchOutlineNew.h"
#include "patches/CSailPatch.h"
#include "sail/CBasicSail.h"
#include "support/OwnedArray.h"
#include "support/Points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using referencedesigns::SailKind;
using testsupport::Near;
using testsupport::OwnedArray;

double RunLength(const Point2d* run, int n)
{
    double total = 0.0;
    for (int i = 1; i < n; ++i)
        total += (run[i] - run[i - 1]).norm();
    return total;
}

class CPatchLayerTest : public ::testing::Test {
protected:
    // A ply added to the sail's patch at the location (the patch owns it).
    CPatchLayer* AddPly(CBasicSail& sail, PatchLocation::Type location, CPatchLayer::patch_type type,
                        double size = 20.0, bool standardHead = true)
    {
        int index = 0;
        CSailPatch* patch = sail.GetPatch(location, 0, index);
        auto* ply = new CPatchLayer(&sail, patch, size, size, type, standardHead, false);
        patch->GetLayerList().push_back(ply);
        return ply;
    }

    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
};

TEST_F(CPatchLayerTest, RunsFollowTheSailEdgesAndTheOutlineJoinsTheirEnds)
{
    std::unique_ptr<CBasicSail> sail = boat.Sail(SailKind::Main);
    for (PatchLocation::Type location : {PatchLocation::Head, PatchLocation::Tack, PatchLocation::Clew}) {
        for (CPatchLayer::patch_type type : {CPatchLayer::Stack, CPatchLayer::Ply}) {
            SCOPED_TRACE(testing::Message() << "location " << location << " type " << type);
            CPatchLayer* ply = AddPly(*sail, location, type);
            ply->UpdateOutline(true);
            ASSERT_FALSE(ply->IsOutlineDirty());
            int n1 = 0, n2 = 0, nc = 0;
            Point2d* e1 = ply->GetEdge1Points(n1);
            Point2d* e2 = ply->GetEdge2Points(n2);
            Point2d* curve = ply->GetCurvePoints(nc);
            ASSERT_TRUE(e1 != nullptr && e2 != nullptr && curve != nullptr);
            // Each run is its percentage of the sail edge long.
            EXPECT_NEAR(RunLength(e1, n1), ply->GetWidthAbs(), ply->GetWidthAbs() * 0.01);
            EXPECT_NEAR(RunLength(e2, n2), ply->GetLengthAbs(), ply->GetLengthAbs() * 0.01);
            // The free outline runs from the end of run 1 to the end of run 2 through
            // the one point the first layout adds, a quarter of the chord off its middle.
            EXPECT_EQ(ply->GetNumControlPoints(), 3);
            EXPECT_TRUE(Near(curve[0], e1[n1 - 1], 1e-6));
            EXPECT_TRUE(Near(curve[nc - 1], e2[n2 - 1], 10.0));
            // Without a spacing in the settings the smooth outline is sampled every 20 mm.
            for (int i = 1; i < nc; ++i)
                ASSERT_LE((curve[i] - curve[i - 1]).norm(), 2000.0 + 1e-6) << i;
            // The corner goes first for a ply whose flag says standard head (all of these).
            Point2d corner;
            int withCorner = 0;
            std::unique_ptr<Point2d[]> closed(ply->GetCurvePoints(withCorner, corner));
            EXPECT_EQ(withCorner, nc + 1);
            EXPECT_EQ(closed[0], e1[0]);
            EXPECT_EQ(corner, e1[0]);
            // A standard head ply has a board between its two corners; the others share one.
            if (location == PatchLocation::Head)
                EXPECT_GT((e1[0] - e2[0]).norm(), 1000.0);
            else
                EXPECT_EQ(e1[0], e2[0]);
            EXPECT_GT(ply->GetLayerAngle(), 0.1);
            EXPECT_LT(ply->GetLayerAngle(), 3.1);
            // The ply's box holds the runs and the outline.
            Point2d lo, hi;
            ply->GetBoundingBox(lo, hi);
            for (const Point2d& p : {e1[0], e2[n2 - 1], curve[nc / 2]})
                EXPECT_TRUE(p.x >= lo.x && p.y >= lo.y && p.x <= hi.x && p.y <= hi.y);
        }
    }
}

TEST_F(CPatchLayerTest, PlyWithoutRunsStaysToBeRebuilt)
{
    std::unique_ptr<CBasicSail> sail = boat.Sail(SailKind::Main);
    // A plain point on the sail has no edges for a ply to follow.
    CSailPatch point(sail.get(), static_cast<PatchLocation::Type>(8));
    CPatchLayer ply(sail.get(), &point, 20.0, 20.0, CPatchLayer::Stack, true, false);
    int n = 7;
    EXPECT_EQ(ply.GetEdge1Points(n), nullptr);
    EXPECT_EQ(n, 0);
    EXPECT_TRUE(ply.IsOutlineDirty());
    EXPECT_EQ(ply.GetSailEdge1Length(), 0.0);
    EXPECT_EQ(ply.GetAligmentVector(), Point2d(0, 0));
}

TEST_F(CPatchLayerTest, CopiesTakeTheSettingsAndOutlineButNothingDerived)
{
    std::unique_ptr<CBasicSail> sail = boat.Sail(SailKind::Main);
    CPatchLayer* tack = AddPly(*sail, PatchLocation::Tack, CPatchLayer::Gores);
    // The indent moves the runs, so it is set before the original is laid out.
    tack->SetEdgeIndent(250);
    tack->UpdateOutline(true);
    tack->SetLayerExportCount(3);
    tack->SetLayerExportCount(0); // only positive counts are taken
    tack->SetLayerGroup(2);

    CPatchLayer copy(*tack);
    EXPECT_EQ(copy.GetLayerExportCount(), 3);
    EXPECT_EQ(copy.GetEdgeIndent(), 250);
    EXPECT_EQ(copy.GetLayerGroup(), 2);
    ASSERT_NE(copy.GetOutline(), tack->GetOutline());
    EXPECT_EQ(copy.GetNumControlPoints(), 3);
    EXPECT_NE(copy.GetRadialPatchGores(), nullptr);
    EXPECT_TRUE(copy.IsOutlineDirty());
    EXPECT_EQ(copy.GetEdge2Orig(), Point2d(0, 0));
    // Rebuilt, the copy lies where the original does.
    int n = 0, m = 0;
    Point2d* mine = copy.GetCurvePoints(n);
    Point2d* theirs = tack->GetCurvePoints(m);
    ASSERT_EQ(n, m);
    EXPECT_TRUE(Near(mine[n / 2], theirs[m / 2], 1e-6));

    // Assigned, a built stack ply drops its runs and gains the gores it now needs.
    CPatchLayer* clew = AddPly(*sail, PatchLocation::Clew, CPatchLayer::Stack);
    clew->UpdateOutline(false);
    ASSERT_NE(clew->GetEdge2Orig(), Point2d(0, 0));
    *clew = *tack;
    EXPECT_TRUE(clew->IsOutlineDirty());
    EXPECT_EQ(clew->GetEdge2Orig(), Point2d(0, 0));
    EXPECT_NE(clew->GetRadialPatchGores(), nullptr);
    // Handed its own outline, a ply keeps it.
    clew->CopyOutline(clew->GetOutline());
    EXPECT_EQ(clew->GetNumControlPoints(), 3);
}

TEST_F(CPatchLayerTest, SizesFollowTheirRules)
{
    std::unique_ptr<CBasicSail> sail = boat.Sail(SailKind::Main);
    // A ply wider than its head board comes back to the board once, whatever is asked.
    CPatchLayer* board = AddPly(*sail, PatchLocation::Head, CPatchLayer::Stack, 120.0, false);
    board->SetWidth(50.0);
    EXPECT_EQ(board->GetWidth(), 100.0);
    board->SetWidth(110.0);
    EXPECT_EQ(board->GetWidth(), 110.0);

    CPatchLayer* tack = AddPly(*sail, PatchLocation::Tack, CPatchLayer::Stack, 20.0);
    tack->SetLength(30.0);
    tack->SetLength(-5.0);
    EXPECT_EQ(tack->GetLength(), 30.0);
    tack->MirrorOutline(true, true);
    EXPECT_EQ(tack->GetLength(), 30.0);
    tack->MirrorOutline(true, false);
    EXPECT_EQ(tack->GetLength(), 20.0);
    EXPECT_EQ(tack->GetWidth(), 30.0);
    // A handle dragged 1000 past the end of run 2, along its chord, lengthens it by 1000.
    int n = 0;
    Point2d* e2 = tack->GetEdge2Points(n);
    const Point2d dir = (e2[n - 1] - e2[0]) / (e2[n - 1] - e2[0]).norm();
    const double before = tack->GetLengthAbs();
    EXPECT_NEAR(tack->SetLengthAbs(e2[n - 1] + dir * 1000.0), before + 1000.0, 1e-6);
    EXPECT_TRUE(tack->IsOutlineDirty());

    tack->ScaleAll(0.0);
    EXPECT_EQ(tack->GetWidth(), 30.0);
    tack->ScaleAll(0.5);
    EXPECT_EQ(tack->GetWidth(), 15.0);

    // A spinnaker's head ply is as long as it is wide.
    std::unique_ptr<CBasicSail> spinnaker = boat.Sail(SailKind::Spinnaker);
    CPatchLayer* head = AddPly(*spinnaker, PatchLocation::Head, CPatchLayer::Stack, 10.0);
    head->SetWidth(14.0);
    EXPECT_EQ(head->GetLength(), 14.0);
    EXPECT_TRUE(head->IsSymmetricHeadPatch());
}

TEST_F(CPatchLayerTest, ReefSettingsBelongToReefPlies)
{
    std::unique_ptr<CBasicSail> sail = boat.Sail(SailKind::Main);
    CPatchLayer* tack = AddPly(*sail, PatchLocation::Tack, CPatchLayer::Stack);
    CPatchLayer* reef = AddPly(*sail, PatchLocation::ReefLuff, CPatchLayer::Stack);
    for (CPatchLayer* ply : {tack, reef}) {
        ply->SetReefUpsideDown(true);
        ply->SetReefWrapAround(true);
    }
    EXPECT_FALSE(tack->GetReefUpsideDown());
    EXPECT_FALSE(tack->GetReefWrapAround());
    EXPECT_TRUE(reef->GetReefUpsideDown());
    EXPECT_TRUE(reef->GetReefWrapAround());
    EXPECT_EQ(reef->GetReefFixed(), -1);
    EXPECT_EQ(tack->GetReefFixed(), -1);

    // A wrap-around ply keeps its pinned point through edits that miss it.
    CPatchLayer wrap(sail.get(), tack->GetParent(), 20.0, 20.0, CPatchLayer::Stack, true, true);
    wrap.UpdateOutline(true);
    ASSERT_EQ(wrap.GetReefFixed(), 1);
    wrap.AddPoint(Point2d(-1e9, -1e9)); // projects onto no segment: nothing inserted
    EXPECT_EQ(wrap.GetReefFixed(), 1);
    wrap.DeletePoint(1);
    EXPECT_EQ(wrap.GetNumControlPoints(), 3);
    EXPECT_TRUE(wrap.IsOutlineDirty());

    // Against a sail edge of no length an absolute size changes nothing.
    CSailPatch point(sail.get(), static_cast<PatchLocation::Type>(8));
    CPatchLayer loose(sail.get(), &point, 20.0, 20.0, CPatchLayer::Stack, true, false);
    loose.SetLengthAbs(5000.0);
    loose.SetWidthAbs(5000.0);
    EXPECT_EQ(loose.GetLength(), 20.0);
    EXPECT_EQ(loose.GetWidth(), 20.0);
    loose.ScaleLengthsFixedAspectRatio();
    EXPECT_EQ(loose.GetLength(), 20.0);
}

TEST_F(CPatchLayerTest, ExportRecordRefitsTheOutlineToTheRunEnds)
{
    std::unique_ptr<CBasicSail> sail = boat.Sail(SailKind::Main);
    CPatchLayer* clew = AddPly(*sail, PatchLocation::Clew, CPatchLayer::Ply);
    clew->UpdateOutline(true);
    clew->SetOutlineExportData();
    int n = 0;
    std::unique_ptr<Point2d[]> before(clew->GetOutline()->GetPolylineStraight(n));
    clew->ScaleImportedOutline();
    std::unique_ptr<Point2d[]> after(clew->GetOutline()->GetPolylineStraight(n));
    EXPECT_TRUE(Near(after[1], before[1], 1e-6));
    // The point keeps its place between the run ends when the ply grows.
    clew->SetLength(40.0);
    clew->SetWidth(40.0);
    clew->ScaleImportedOutline();
    int n1 = 0, n2 = 0;
    Point2d* e1 = clew->GetEdge1Points(n1);
    Point2d* e2 = clew->GetEdge2Points(n2);
    std::unique_ptr<Point2d[]> grown(clew->GetOutline()->GetPolylineStraight(n));
    const Point2d middle = (e1[n1 - 1] + e2[n2 - 1]) / 2.0;
    const Point2d chord = e2[n2 - 1] - e1[n1 - 1];
    // The first layout put it a quarter of the chord off the chord's middle.
    EXPECT_TRUE(Near(grown[1], middle + Point2d(-chord.y / 4.0, chord.x / 4.0), chord.norm() * 0.05));
}

TEST_F(CPatchLayerTest, OutlineOnTheSailRunsBetweenTheEndsOfTheEdgeRuns)
{
    std::unique_ptr<CBasicSail> sail = boat.Sail(SailKind::Main);
    CPatchLayer* tack = AddPly(*sail, PatchLocation::Tack, CPatchLayer::Ply);
    tack->UpdateOutline(true);
    int n1 = 0, n2 = 0, n = 0;
    std::unique_ptr<Point3i[]> e1(tack->GetParent()->GetEdge1Points3d(tack, n1));
    std::unique_ptr<Point3i[]> e2(tack->GetParent()->GetEdge2Points3d(tack, n2));
    std::unique_ptr<Point3i[]> curve(tack->GetAdjustedFinalCurvePointsFor3D(n));
    ASSERT_GT(n, 4);
    EXPECT_FALSE(tack->IsCurve3dDirty());
    EXPECT_EQ(curve[0], e1[n1 - 1]);
    EXPECT_EQ(curve[n - 1], e2[n2 - 1]);
    for (int i = 1; i + 1 < n; ++i) {
        double along = 0.0;
        EXPECT_FALSE(CPatchLayer::PointOnPolylineDist(e1.get(), n1, curve[i], along, 100.0));
        Point3i onSurface = curve[i];
        ASSERT_TRUE(sail->GetSurface(0.0).GetOffset(onSurface));
        EXPECT_LE(std::abs(onSurface.y - curve[i].y), 1);
    }
    // Kept until the ply changes.
    int again = 0;
    std::unique_ptr<Point3i[]> same(tack->GetAdjustedFinalCurvePointsFor3D(again));
    EXPECT_EQ(std::vector<Point3i>(same.get(), same.get() + again), std::vector<Point3i>(curve.get(), curve.get() + n));
    Point3i lo = curve[0], hi = curve[0];
    tack->GetBoundingBox(lo, hi);
    EXPECT_LE(lo.z, e1[0].z);
    EXPECT_GE(hi.z, e1[n1 - 1].z);

    // A straight outline with no points between its ends is just the two run ends.
    CPatchLayer* clew = AddPly(*sail, PatchLocation::Clew, CPatchLayer::Stack);
    clew->SetOutlineStyleSpline(false);
    std::unique_ptr<Point3i[]> bare(clew->GetAdjustedFinalCurvePointsFor3D(n));
    EXPECT_EQ(n, 2);

    // The mesh outline without a spacing has 30 points.
    std::unique_ptr<Point3i[]> mesh(tack->GetAdjustedFinalCurvePointsForMeshing3D(n, 0.0, false, true));
    EXPECT_EQ(n, 30);

    // The control polygon in the ply's frame, unturned: the chords of the runs from
    // the corner about the straight points.
    tack->SetOutlineStyleSpline(false);
    std::unique_ptr<Point3d[]> polygon(tack->GetRotatedCurvePointsFor3D(n, e1[0], 0.0, 0.0));
    ASSERT_EQ(n, tack->GetNumControlPoints());
    const Point3i chord1 = e1[n1 - 1] - e1[0];
    EXPECT_TRUE(Near(polygon[0], Point3d(chord1.x, chord1.z, 0.0), 1e-9));
    const Point3i far2 = e2[n2 - 1] - e1[0];
    EXPECT_TRUE(Near(polygon[n - 1], Point3d(far2.x, far2.z, 0.0), 1e-9));

    // A point is carried onto the surface's section along a direction, or left where
    // it is when the section misses the sail.
    Point3i inside = curve[1];
    inside.y += 20000;
    ASSERT_TRUE(tack->FindProjectedPointOnSail(inside, Point3d(0.6, 0.8, 0.0)));
    Point3i onSurface = inside;
    ASSERT_TRUE(sail->GetSurface(0.0).GetOffset(onSurface));
    EXPECT_LE(std::abs(onSurface.y - inside.y), 50);
    Point3i outside(-5000000, 0, -5000000);
    EXPECT_FALSE(tack->FindProjectedPointOnSail(outside, Point3d(0.6, 0.8, 0.0)));
    EXPECT_EQ(outside, Point3i(-5000000, 0, -5000000));

    // The ply's plane: a unit normal square to both runs.
    const Point3d normal = tack->GetPatchNormal();
    EXPECT_NEAR(normal.norm(), 1.0, 1e-9);
    const Point3d d1(e1[n1 - 1] - e1[0]);
    EXPECT_NEAR(normal.cross(d1) / d1.norm(), 0.0, 1e-9);
}

TEST_F(CPatchLayerTest, SpinnakerHeadPlyIsLaidSymmetricAboutItsMiddle)
{
    std::unique_ptr<CBasicSail> sail = boat.Sail(SailKind::Spinnaker);
    CPatchLayer* head = AddPly(*sail, PatchLocation::Head, CPatchLayer::Ply, 10.0);
    head->UpdateOutline(true);
    int n1 = 0, n2 = 0;
    Point2d* e1 = head->GetEdge1Points(n1);
    Point2d* e2 = head->GetEdge2Points(n2);
    ASSERT_TRUE(e1 != nullptr && e2 != nullptr);
    // Turned so that the two runs open downwards, mirror images about the vertical.
    const Point2d u1 = (e1[n1 - 1] - e1[0]) / (e1[n1 - 1] - e1[0]).norm();
    const Point2d u2 = (e2[n2 - 1] - e2[0]) / (e2[n2 - 1] - e2[0]).norm();
    EXPECT_NEAR(u1.x + u2.x, 0.0, 1e-6);
    EXPECT_LT(u1.y + u2.y, 0.0);
    ASSERT_TRUE(head->GetOutline()->GetSymmetric());
    int n = 0;
    std::unique_ptr<Point2d[]> straight(head->GetOutline()->GetPolylineStraight(n));
    ASSERT_EQ(n, 3);
    EXPECT_NEAR(straight[1].x, (straight[0].x + straight[2].x) / 2.0, 1e-6);
}

TEST_F(CPatchLayerTest, SpinnakerTackPlyMirrorsOntoTheClew)
{
    std::unique_ptr<CBasicSail> sail = boat.Sail(SailKind::Spinnaker);
    CPatchLayer* tack = AddPly(*sail, PatchLocation::Tack, CPatchLayer::Ply);
    CPatchLayer* clew = AddPly(*sail, PatchLocation::Clew, CPatchLayer::Ply);
    tack->UpdateOutline(true);
    const int x0 = (sail->GetOrigin(MAST_MAX_BEND).x + sail->GetClew().x) / 2;
    clew->SymmetricReplaceLayer(tack, x0);
    EXPECT_TRUE(clew->GetMirrored());
    EXPECT_FALSE(clew->IsOutlineDirty());
    EXPECT_FALSE(clew->IsCurve3dDirty());

    int n = 0, m = 0;
    Point2d* theirs = tack->GetCurvePoints(n);
    Point2d* mine = clew->GetCurvePoints(m);
    ASSERT_EQ(m, n);
    for (int i = 0; i < n; ++i)
        EXPECT_TRUE(Near(mine[i], Point2d(2.0 * x0 - theirs[i].x, theirs[i].y), 1e-9)) << i;
    std::unique_ptr<Point3i[]> tack3d(tack->GetAdjustedFinalCurvePointsFor3D(n));
    std::unique_ptr<Point3i[]> clew3d(clew->GetAdjustedFinalCurvePointsFor3D(m));
    ASSERT_EQ(m, n);
    ASSERT_GT(n, 2);
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(clew3d[i], Point3i(2 * x0 - tack3d[i].x, tack3d[i].y, tack3d[i].z)) << i;

    // Changed, the clew ply lays itself out on its own edges again.
    clew->SetLength(25.0);
    EXPECT_TRUE(clew->IsOutlineDirty());
    int k = 0;
    EXPECT_NE(clew->GetEdge1Points(k), nullptr);
}

TEST_F(CPatchLayerTest, PolylineTestsMeasureAlongTheLine)
{
    std::vector<Point2d> line = {Point2d(0, 0), Point2d(100, 0), Point2d(100, 100), Point2d(200, 100)};
    double dist = -1.0;
    EXPECT_TRUE(CPatchLayer::PointOnPolylineDist(line.data(), 4, Point2d(150, 101), dist, 5.0));
    EXPECT_NEAR(dist, 200.0 + Point2d(50, 1).norm(), 1e-9);
    EXPECT_FALSE(CPatchLayer::PointOnPolylineDist(line.data(), 4, Point2d(50, 50), dist, 5.0));
    EXPECT_NEAR(dist, 300.0, 1e-9);
    EXPECT_FALSE(CPatchLayer::PointOnPolylineDist(line.data(), 1, Point2d(0, 0), dist, 5.0));
    EXPECT_EQ(dist, 0.0);

    std::vector<Point3i> edge = {Point3i(0, 0, 0), Point3i(10000, 0, 0)};
    std::vector<Point3i> pts = {Point3i(5000, 0, 99), Point3i(5000, 0, 101), Point3i(20000, 0, 0)};
    int kept = 0;
    std::unique_ptr<Point3i[]> left(
        CPatchLayer::PrunePointsOnPatchEdges(pts.data(), 3, kept, edge.data(), 2, edge.data(), 2));
    ASSERT_EQ(kept, 2);
    EXPECT_EQ(left[0], Point3i(5000, 0, 101));
    std::unique_ptr<Point3i[]> none(CPatchLayer::PrunePointsOnPatchEdges(pts.data(), 1, kept, edge.data(), 2, nullptr, 0));
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(kept, 0);
}

TEST_F(CPatchLayerTest, KnockbackLineCutsTheCornerOffTheFlatOutline)
{
    std::unique_ptr<CBasicSail> sail = boat.Sail(SailKind::Main);
    CPatchLayer* tack = AddPly(*sail, PatchLocation::Tack, CPatchLayer::Ply);
    int n1 = 0, n2 = 0, nc = 0;
    Point2d* own1 = tack->GetEdge1Points(n1);
    Point2d* own2 = tack->GetEdge2Points(n2);
    Point2d* ownCurve = tack->GetCurvePoints(nc);
    std::vector<Point2d> perimeter(own1, own1 + n1);
    perimeter.insert(perimeter.end(), ownCurve + 1, ownCurve + nc);
    for (int i = n2 - 2; i >= 0; --i)
        perimeter.push_back(own2[i]);

    const auto copies = [&](OwnedArray<Point2d>& e1, OwnedArray<Point2d>& e2, OwnedArray<Point2d>& curve) {
        e1.reset(GeomUtil::CopyPoints(own1, n1));
        e2.reset(GeomUtil::CopyPoints(own2, n2));
        curve.reset(GeomUtil::CopyPoints(ownCurve, nc));
    };
    const Point2d corner = own1[0];
    const Point2d along1 = (own1[n1 - 1] - corner) * 0.2;
    const Point2d along2 = (own2[n2 - 1] - corner) * 0.2;

    // A line wholly outside the ply leaves it as it is.
    OwnedArray<Point2d> e1, e2, curve;
    copies(e1, e2, curve);
    int c1 = n1, c2 = n2, cc = nc;
    tack->TrimOutlineToCutPoints(e1.Ref(), c1, e2.Ref(), c2, curve.Ref(), cc,
                                 {corner - along1 * 2.0 - along2, corner - along2 * 2.0 - along1}, perimeter);
    EXPECT_EQ(c1, n1);
    EXPECT_EQ(c2, n2);
    EXPECT_EQ(e1[0], corner);

    // A line across the corner takes the corner off both runs: what is left lies on
    // the far side of the line (run 1 joined along it), and the outline is untouched.
    copies(e1, e2, curve);
    c1 = n1, c2 = n2, cc = nc;
    const Point2d a = corner + along1;
    const Point2d b = corner + along2;
    tack->TrimOutlineToCutPoints(e1.Ref(), c1, e2.Ref(), c2, curve.Ref(), cc, {a, b}, perimeter);
    ASSERT_NE(e1.get(), nullptr);
    ASSERT_NE(e2.get(), nullptr);
    const auto side = [&](const Point2d& p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); };
    const double far = side(own1[n1 - 1]);
    ASSERT_LT(side(corner) * far, 0.0);
    for (int i = 0; i < c1; ++i)
        EXPECT_GE(side(e1[i]) * far, -1e-3 * far * far) << i;
    for (int i = 0; i < c2; ++i)
        EXPECT_GE(side(e2[i]) * far, -1e-3 * far * far) << i;
    EXPECT_LT(c2, n2 + 1);
    EXPECT_EQ(cc, nc);
}

} // namespace
