// The packaged mold moved, scaled and rotated, placed on the reference rig by sail type,
// and a quad mesh carried to its reefed position.
#include "molds/CMeshPanelZoneNew.h"
#include "molds/CTarnelMold.h"

#include "geometry/MyMatrix.h"
#include "rig/CRigData.h"

#include "examples/reference/ReferenceDesigns.h"
#include "support/OwnedArray.h"
#include "support/TarnelModels.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct PlacedMold {
    explicit PlacedMold(CTarnelMold::SailType type, tarnelmodels::Sail s = {})
        : reader(tarnelmodels::Reader(s.Source())), mold(reader.get(), {}, Point3d(), type, 0.0, 0.0, false)
    {
    }
    std::unique_ptr<Filehandler_3dm> reader;
    CTarnelMold mold;
};

// The signed angle between two directions in the x-z plane.
double PlacedBetween(Point3d a, Point3d b) { return std::atan2(a.x * b.z - a.z * b.x, a.x * b.x + a.z * b.z); }

} // namespace

TEST(CTarnelMoldPlacementTest, TransformsLeaveBattenDataAndTheChainsAlone)
{
    auto source = tarnelmodels::Sail().Source();
    source->AddPolyline("Pocket 0", tarnelmodels::Raw({Point3d(1, 0, 5), Point3d(3, 0, 5)}));
    auto reader = tarnelmodels::Reader(std::move(source));
    CTarnelMold mold(reader.get(), {}, Point3d(), CTarnelMold::Mainsail, 0, 0, false);
    mold.IncludeBattens(true);
    mold.SetBattenData({Point3d(7, 7, 7)});
    Point3d before(1.0, 0.0, 5.0);
    ASSERT_TRUE(mold.GetOffset(before));
    mold.Move(Point3d(10, 0, 0));
    mold.Scale(Point3d(2, 1, 1));
    mold.Rotate(0.1, Point3d(0, 1, 0), Point3d(0, 0, 0));
    EXPECT_EQ(mold.GetBattenData(), std::vector<Point3d>{Point3d(7, 7, 7)});
    EXPECT_NE(mold.GetBattens()[0][0], Point3d(1, 0, 5));
    // The chains were built before the moves and still give the old surface there.
    Point3d after(1.0, 0.0, 5.0);
    ASSERT_TRUE(mold.GetOffset(after));
    EXPECT_EQ(after.y, before.y);
}

TEST(CTarnelMoldPlacementTest, MainsailMirroredOntoTheMastAndBoom)
{
    const auto rig = referencedesigns::MakeRig();
    // A main drawn with its clew forward of its tack.
    PlacedMold m(CTarnelMold::Mainsail);
    m.mold.Scale(Point3d(-1, 1, 1));
    ASSERT_LT(m.mold.GetClew().x, m.mold.GetTack().x);
    m.mold.AlignToRig(rig.get());
    EXPECT_GT(m.mold.GetClew().x, m.mold.GetTack().x);
    EXPECT_NEAR((m.mold.GetTack() - m.mold.GetRigTackPosition()).norm(), 0.0, 1e-9);
    EXPECT_NEAR(PlacedBetween(m.mold.GetHeadFwd() - m.mold.GetTack(),
                        m.mold.GetRigHeadPosition() - m.mold.GetRigTackPosition()),
                0.0, 1e-9);
    EXPECT_NEAR(m.mold.GetClew().y, 0.0, 1e-9);
    // The hoist of a 15 m luff from the boom.
    EXPECT_GT(m.mold.GetRigHeadPosition().z, m.mold.GetRigTackPosition().z + 10.0);

    // A mount index past the extra masts falls back to the main mast.
    rig->AddMast();
    PlacedMold other(CTarnelMold::Mainsail);
    other.mold.SetMountIndex(3);
    other.mold.AlignToRig(rig.get());
    EXPECT_EQ(other.mold.GetMountIndex(), 0);
}

TEST(CTarnelMoldPlacementTest, HeadsailUpItsForestayByTheTackDistance)
{
    const auto rig = referencedesigns::MakeRig();
    tarnelmodels::Sail s;
    s.luffRake = -3.0;
    PlacedMold m(CTarnelMold::Headsail, s);
    m.mold.SetForestayToTack(0.5);
    m.mold.AlignToRig(rig.get());
    const Point3d rigLine = m.mold.GetRigHeadPosition() - m.mold.GetRigTackPosition();
    const Point3d offset = m.mold.GetTack() - m.mold.GetRigTackPosition();
    EXPECT_NEAR(offset.norm(), 0.5, 1e-9);
    EXPECT_NEAR(PlacedBetween(offset, rigLine), 0.0, 1e-9);
    EXPECT_NEAR(PlacedBetween(m.mold.GetHeadFwd() - m.mold.GetTack(), rigLine), 0.0, 1e-9);
    EXPECT_NEAR(m.mold.GetClew().y - m.mold.GetTack().y, 0.0, 1e-9);

    // The mount past the forestays is the fisherman: its tack on the line down from
    // the hoist, a luff chord (plus the head offset) away.
    PlacedMold fisherman(CTarnelMold::Headsail, s);
    fisherman.mold.SetMountIndex(rig->GetTotalForestayMountCount());
    const double luff = (fisherman.mold.GetHeadFwd() - fisherman.mold.GetTack()).norm();
    fisherman.mold.AlignToRig(rig.get());
    const Point3i hoist = rig->GetFishermanHoistPoint(0);
    EXPECT_NEAR(fisherman.mold.GetRigHeadPosition().z, hoist.z / 100000.0, 1e-12);
    EXPECT_NEAR((fisherman.mold.GetRigTackPosition() - fisherman.mold.GetRigHeadPosition()).norm(),
                luff + rig->GetFishermanHeadOffset() / 100000.0, 1e-9);
}

TEST(CTarnelMoldPlacementTest, AsymmetricFromThePoleEndAndSymmetricLeftAtTheOrigin)
{
    const auto rig = referencedesigns::MakeRig();
    PlacedMold asym(CTarnelMold::AsymSpinnaker);
    asym.mold.SetForestayToTack(0.25);
    asym.mold.AlignToRig(rig.get());
    const Point3d pole = Point3d(rig->GetSpinPoleEndPoint(0, false)) / 100000.0;
    EXPECT_NEAR((asym.mold.GetRigTackPosition() - pole).norm(), 0.25, 1e-9);
    EXPECT_NEAR((asym.mold.GetTack() - asym.mold.GetRigTackPosition()).norm(), 0.0, 1e-9);

    PlacedMold spinnaker(CTarnelMold::Spinnaker);
    spinnaker.mold.Move(Point3d(3, 1, 2));
    spinnaker.mold.AlignToRig(rig.get());
    EXPECT_EQ(spinnaker.mold.GetTack(), Point3d());
    EXPECT_EQ(spinnaker.mold.GetRigTackPosition(), Point3d());
}

TEST(CTarnelMoldPlacementTest, MeshCarriedToItsReefedPositionOnTheRig)
{
    const auto rig = referencedesigns::MakeRig();
    PlacedMold m(CTarnelMold::Mainsail);
    testsupport::OwnedArray<Point3d> mesh(m.mold.GetQuadMesh(5, 4));
    std::vector<Point3d> given(mesh.get(), mesh.get() + 20);
    for (Point3d& p : given)
        p = p + Point3d(1, 0, 1);
    std::vector<Point3d> carried(given);
    m.mold.DoMeshTransformToReefedPosition(carried.data(), 5, 4, rig.get());
    // Moved so that its first point is the tack, then through the rig's transform.
    const MyMatrix t = rig->GetTransformToAlignToRig(m.mold.GetTack(), given[4] - Point3d(1, 0, 1),
                                                     given[15] - Point3d(1, 0, 1), 0);
    ASSERT_TRUE((t.rows == 3 || t.rows == 4) && t.cols == t.rows);
    for (size_t i = 0; i < 20; ++i) {
        const Point3d p = given[i] - Point3d(1, 0, 1);
        const double tx = t.rows == 4 ? t(0, 3) : 0.0;
        EXPECT_NEAR(carried[i].x, t(0, 0) * p.x + t(0, 1) * p.y + t(0, 2) * p.z + tx, 1e-9) << i;
    }
    std::vector<Point3d> untouched(given);
    m.mold.DoMeshTransformToReefedPosition(untouched.data(), 5, 4, nullptr);
    EXPECT_EQ(untouched, given);
}

TEST(CTarnelMoldPlacementTest, AMainFromAModelPlacedOnTheRigAndMeshed)
{
    // What the mesh builder does: read the package, place it, then sample its edges and
    // ask the depth, panel and reef line at its nodes.
    auto source = tarnelmodels::Sail().Source();
    source->AddPolyline("Seam 0-0", tarnelmodels::Raw({Point3d(4.0, 0, 4), Point3d(2, 0, 4), Point3d(0, 0, 4)}));
    auto reader = tarnelmodels::Reader(std::move(source));
    CTarnelMold mold(reader.get(), reader->GetPointsOnFibers(), Point3d(), CTarnelMold::Mainsail, 0.3, 0.3, false);
    const auto rig = referencedesigns::MakeRig();
    mold.AlignToRig(rig.get());
    ASSERT_TRUE(mold.GetIsReefedSail());
    int n = 0;
    testsupport::OwnedArray<Point3d> luff(mold.GetLuffCurve(n, 0.5));
    EXPECT_EQ(n, 31);
    std::unique_ptr<CMeshPanelZoneNew> tree(mold.GetMeshPanelZone(true));
    const Point3d tack = mold.GetTack();
    const Point3d clew = mold.GetClew();
    const Point3d head = mold.GetHeadFwd();
    int onSurface = 0;
    int inPanels = 0;
    for (int j = 1; j < 10; ++j) {
        for (int i = 1; i < 5; ++i) {
            Point3d p = tack + (clew - tack) * (i / 5.0 * (1.0 - j / 10.0)) + (head - tack) * (j / 10.0);
            onSurface += mold.GetOffset(p) ? 1 : 0;
            int material = -1;
            Point3d alignment;
            inPanels += tree->GetMaterialAndAlignmentAtPoint(p, material, alignment) ? 1 : 0;
        }
    }
    EXPECT_EQ(onSurface, 36);
    EXPECT_EQ(inPanels, 36);
    EXPECT_EQ(tree->GetNumPanels(), 2);
    int count = 0;
    testsupport::OwnedArray<Point3d> reef(
        mold.ComputeGeodesic(mold.GetReefLuffPosition(), mold.GetReefLeechPosition(), count, 1.0));
    EXPECT_GE(count, 20);
    EXPECT_NEAR(reef.get()[0].z, mold.GetReefLuffPosition().z, 1e-9);
}

TEST(CTarnelMoldPlacementTest, MainsailOnARaisedMastBaseRisesByTheBase)
{
    // The reference rig stands on the deck; the level one is set back on the waterline.
    const auto level = referencedesigns::MakeRig();
    level->SetMastBase(0);
    ASSERT_EQ(level->GetMastBase(0), 0);
    PlacedMold onLevel(CTarnelMold::Mainsail);
    onLevel.mold.AlignToRig(level.get());

    const auto raised = referencedesigns::MakeRig();
    raised->SetMastBase(50000);
    PlacedMold onRaised(CTarnelMold::Mainsail);
    onRaised.mold.AlignToRig(raised.get());

    // Tack and hoist both stand half a metre higher: the luff still runs from the boom up the mast.
    EXPECT_NEAR((onRaised.mold.GetRigTackPosition() - onLevel.mold.GetRigTackPosition() - Point3d(0, 0, 0.5)).norm(),
                0.0, 1e-9);
    EXPECT_NEAR((onRaised.mold.GetRigHeadPosition() - onLevel.mold.GetRigHeadPosition() - Point3d(0, 0, 0.5)).norm(),
                0.0, 1e-9);
    EXPECT_NEAR((onRaised.mold.GetTack() - onLevel.mold.GetTack() - Point3d(0, 0, 0.5)).norm(), 0.0, 1e-9);
    EXPECT_NEAR(PlacedBetween(onRaised.mold.GetHeadFwd() - onRaised.mold.GetTack(),
                              onLevel.mold.GetHeadFwd() - onLevel.mold.GetTack()),
                0.0, 1e-12);
}
