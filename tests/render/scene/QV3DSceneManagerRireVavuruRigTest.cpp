// The design scene's rig on the reference rig: what the rebuild owns, the mast nodes
// it needs, wire sizes by boat size, spinnaker gear, aftsprit runs and sheeting points.
#include "render/scene/QV3DSceneManagerRireVavuru.h"

#include "support/SailSceneFixture.h"
#include "support/SceneLookups.h"

#include "geometry/Point3d.h"
#include "geometry/Point3i.h"
#include "render/LineList3D.h"
#include "render/Model3D.h"
#include "render/QV3DErrorLog.h"
#include "render/QV3DModelEntity.h"
#include "render/QV3DModelResource.h"
#include "rig/CRigData.h"
#include "rig/RigCable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace designrigtest {

// Counts what a rig rebuild leaves under a node, by material or as line lists. The tests change
// the rig, rebuild and compare these counts, turning to vertices only where position or size
// matters.
class RigScene : public testsupport::SceneLookups<QV3DSceneManagerRireVavuru> {
public:
    using SceneLookups::SceneLookups;
    const std::vector<QV3DLinesEntity*>& LineEntities() const { return m_lineEntities; }
    std::size_t LinesUnder(QV3DSceneNodeHandle handle) const { return LinesOf(handle).size(); }
    // The slot is translated into the scene's material id first, since entities store the id and
    // not the slot.
    std::size_t CountOf(QV3DSceneNodeHandle handle, MaterialSlot slot) const
    {
        std::size_t count = 0;
        for (const QV3DModelEntity* entity : EntitiesOf(handle))
            count += entity->m_materialId == GetMaterialId(slot) ? 1 : 0;
        return count;
    }
};

constexpr QV3DSceneNodeHandle kRigNode{6, 0};

// Searches the messages for a part of the text. The log is shared and not tied to one scene, so
// messages stay in it until ClearErrors is called.
bool RigReported(const char* text)
{
    for (const CString& e : QV3DErrorLog::m_errors)
        if (std::string(e.GetString()).find(text) != std::string::npos)
            return true;
    return false;
}

using DesignRigTest = SailSceneFixture<RigScene>;

// The run is the other leg of a right triangle whose long side is the length: 1000 rising 600
// gives 800. A rise of 1 gives 999.9995, rounded to 1000, and one greater than the length gives 0
// instead of the root of a negative number. Falling by 600 runs as far as rising by it.
TEST(DesignRigAftspritTest, RunIsTheRoundedLegBesideTheRise)
{
    const struct {
        int length, rise, run;
    } cases[] = {{1000, 600, 800}, {1000, 1000, 0}, {1000, 0, 1000}, {1000, 1200, 0}, {1000, 1, 1000}, {1000, -600, 800}};
    for (const auto& c : cases)
        EXPECT_EQ(RigScene::AftspritRun(c.length, c.rise), c.run) << c.length << " rising " << c.rise;
}

TEST_F(DesignRigTest, RigRebuiltBeforeItsMastNodesLosesTheMastGeometry)
{
    CRigData& rig = *boat.rig;
    // Rebuilt on purpose before InitRigNodes. The mast's geometry has no node to go under, so it
    // is dropped and reported, while items of the rig node are still made.
    scene.RebuildElementsRigData(rig);
    EXPECT_TRUE(scene.EntitiesOf({8, 0}).empty());
    EXPECT_TRUE(RigReported("Scene node not found in CreateEntity."));
    EXPECT_EQ(scene.CountOf(kRigNode, RigScene::WiresMaterial), 1u) << "the rig node's own items still stand";

    // The errors of the first part must go, or the check for an empty log would fail although the
    // nodes now exist.
    QV3DErrorLog::ClearErrors();
    scene.InitRigNodes(rig);
    scene.RebuildElementsRigData(rig);
    scene.RebuildElementsRigData(rig);
    EXPECT_TRUE(QV3DErrorLog::m_errors.empty());
    const auto spars = scene.EntitiesOf({8, 0});
    ASSERT_FALSE(spars.empty()) << "a rebuild replaces, once the nodes exist";
    EXPECT_EQ(spars[0]->m_materialId, scene.GetMaterialId(RigScene::SparsMaterial));
    EXPECT_EQ(scene.CountOf({8, 0}, RigScene::SparsMaterial), 1u);
    EXPECT_EQ(scene.CountOf(kRigNode, RigScene::WiresMaterial), 1u);

    // Mast-local: the tube's first ring lies round the foot's point, moved aft from the
    // luff face by half the fore-and-aft section (forward for a mast turned about).
    int count = 0;
    const Point3i* line = rig.GetMastPointsFromBase(0, rig.GetActiveMast(), count);
    ASSERT_GT(count, 1);
    const Point3i foot = line[0];
    // The ring's middle, from its extremes (the seam repeats a vertex).
    float lowX = 1e9f, highX = -1e9f, lowY = 1e9f, highY = -1e9f;
    int ring = 0;
    // Takes the vertices level with the foot, within 1 in z, and within 50000 of it in x, so that
    // other parts of the same model stay out of the ring.
    for (const ModelVertex& v : spars[0]->m_resource->m_model->Vertices())
        if (std::fabs(v.position.z - foot.z) < 1.0f && std::fabs(v.position.x - foot.x) < 50000.0f) {
            lowX = std::min(lowX, v.position.x);
            highX = std::max(highX, v.position.x);
            lowY = std::min(lowY, v.position.y);
            highY = std::max(highY, v.position.y);
            ++ring;
        }
    ASSERT_GT(ring, 2);
    // The mast line runs up the luff face, so the tube's centre lies half a section away from it,
    // in a direction that turns with the mast angle.
    const double half = rig.GetMastSectionLongAtZRef(0, foot.z) / 2.0;
    const Point3d shift = Point3d(-1, 0, 0).rotateY(rig.GetMastAngle(0)) * half;
    EXPECT_NEAR((lowX + highX) / 2, foot.x + shift.x, 50.0);
    EXPECT_NEAR((lowY + highY) / 2, foot.y, 50.0);
    EXPECT_NEAR(highX - lowX, 2 * half, 100.0) << "the ring spans the fore-and-aft section";
}

// Tries the mast heights on both sides of the limit: 999999 still gets wires of 1000, and 1000000
// gets wires of 2000. The radius measured is half of that.
TEST_F(DesignRigTest, WiresAreThickerFromATenMetreMast)
{
    CRigData& rig = *boat.rig;
    scene.InitRigNodes(rig);
    for (const auto& c : {std::pair{999999, 1000.0}, std::pair{1000000, 2000.0}}) {
        rig.SetMastHeight(c.first);
        scene.RebuildElementsRigData(rig);
        const auto wires = scene.EntitiesOf(kRigNode);
        ASSERT_FALSE(wires.empty());
        RigCables cables = rig.rigCables(false, nullptr);
        ASSERT_FALSE(cables.getRigCables().empty());
        // A copy, so the rotation that follows changes neither the list nor the rig. It is needed
        // because the wires are drawn with the rig's rotation applied.
        RigCable first = cables.getRigCables().front();
        rig.ApplyRigRotation(first);
        const Point3i end = first.getEndPoint0();
        // The first ring of the first wire lies round its first end at half the size.
        const ModelVertex& v = wires[0]->m_resource->m_model->Vertices().front();
        // Any vertex of the first ring is one radius away from the wire's end, so a single one is
        // enough to measure the size.
        const double dx = v.position.x - end.x, dy = v.position.y - end.y, dz = v.position.z - end.z;
        EXPECT_NEAR(std::sqrt(dx * dx + dy * dy + dz * dz), c.second / 2, 2.0) << "mast height " << c.first;
    }
}

TEST_F(DesignRigTest, SpinnakerGearNeedsAPoleAndABobstayHeight)
{
    CRigData& rig = *boat.rig;
    scene.InitRigNodes(rig);
    const QV3DSceneNodeHandle gear{7, 0};
    // The first count relies on the reference rig having a pole, as nothing in the test sets one
    // before it.
    ASSERT_GT(rig.GetSpinPoleLength(), 0);
    scene.RebuildElementsRigData(rig);
    EXPECT_EQ(scene.CountOf(gear, RigScene::SparsMaterial), 1u);

    // The bobstay is tried on a bowsprit, first at height 0 and then at 40000. Only the second
    // adds a wire, and the pole itself stays one spar.
    rig.SetSpinBowsprit(true);
    rig.SetSpinBobstayHeight(0);
    scene.RebuildElementsRigData(rig);
    EXPECT_EQ(scene.CountOf(gear, RigScene::WiresMaterial), 0u) << "no bobstay at height 0";
    rig.SetSpinBobstayHeight(40000);
    scene.RebuildElementsRigData(rig);
    EXPECT_EQ(scene.CountOf(gear, RigScene::WiresMaterial), 1u);
    EXPECT_EQ(scene.CountOf(gear, RigScene::SparsMaterial), 1u);

    rig.SetSpinPoleLength(0);
    scene.RebuildElementsRigData(rig);
    EXPECT_TRUE(scene.EntitiesOf(gear).empty()) << "a pole of length 0 draws nothing";
}

TEST_F(DesignRigTest, APoleFromTheMastStartsAtItsHeightAboveTheMastBase)
{
    CRigData& rig = *boat.rig;
    scene.InitRigNodes(rig);
    const QV3DSceneNodeHandle gear{7, 0};
    rig.SetSpinBowsprit(false);
    ASSERT_GT(rig.GetSpinPoleLength(), 0);
    // The centre of the pole's first ring (32 distinct points round it).
    auto poleStart = [&] {
        // Rebuilds on each call, so a change to the rig made between two calls shows in the point
        // returned.
        scene.RebuildElementsRigData(rig);
        const auto spars = scene.EntitiesOf(gear);
        // A lambda that returns a value cannot use the ASSERT macros, which return nothing. The
        // empty case is therefore handled by hand below.
        EXPECT_EQ(spars.size(), 1u);
        Point3d sum;
        if (spars.empty())
            return sum;
        const auto& vertices = spars[0]->m_resource->m_model->Vertices();
        EXPECT_GE(vertices.size(), 32u);
        // Stops at 32 to leave out the vertex that repeats the first. With it the mean would lie
        // off the centre.
        for (std::size_t i = 0; i < 32 && i < vertices.size(); ++i)
            sum = sum + Point3d(vertices[i].position.x, vertices[i].position.y, vertices[i].position.z);
        return sum / 32.0;
    };
    // The reference rig stands on the coach roof, so its base is above the waterline.
    const int base = rig.GetMastBase(0);
    ASSERT_GT(base, 0);
    const Point3d level = poleStart();
    EXPECT_NEAR(level.z, base + rig.GetSpinPoleHeight(), 2.0);
    // Raising the base by 50000 must raise the pole's start by the same amount and leave x and y
    // as they were.
    rig.SetMastBase(base + 50000);
    const Point3d raised = poleStart();
    EXPECT_NEAR(raised.z - level.z, 50000.0, 2.0);
    EXPECT_NEAR(raised.x, level.x, 2.0);
    EXPECT_NEAR(raised.y, level.y, 2.0);
}

TEST_F(DesignRigTest, AftspritAndSheetPointsAreBlackItemsOfTheRig)
{
    CRigData& rig = *boat.rig;
    scene.InitRigNodes(rig);
    // Switches off the aftsprit and both sheeting points, leaving a baseline of black items for
    // the counts that follow.
    rig.SetSpinDist(0);
    rig.SetGuyDist(0);
    rig.SetAftspritLen(0);
    scene.RebuildElementsRigData(rig);
    const std::size_t plain = scene.CountOf(kRigNode, RigScene::BlackMaterial);

    rig.SetAftspritLen(100000);
    rig.SetAftspritDiameter(8000);
    scene.RebuildElementsRigData(rig);
    EXPECT_EQ(scene.CountOf(kRigNode, RigScene::BlackMaterial), plain + 1);

    // The aftsprit goes off again, so that any black item beyond the baseline comes from the
    // sheeting point.
    rig.SetAftspritLen(0);
    rig.SetSpinHeightWater(150000);
    rig.SetSpinDist(900000);
    rig.SetSpinOffset(0);
    scene.RebuildElementsRigData(rig);
    EXPECT_EQ(scene.CountOf(kRigNode, RigScene::BlackMaterial), plain) << "a sheet point with y = 0 draws nothing";
    rig.SetSpinOffset(250000);
    scene.RebuildElementsRigData(rig);
    ASSERT_EQ(scene.CountOf(kRigNode, RigScene::BlackMaterial), plain + 2) << "both sides";
    // The two items added last are the pair of sheeting points, one on either side.
    const auto items = scene.EntitiesOf(kRigNode);
    Point3f a0, a1, b0, b1;
    items[items.size() - 2]->m_resource->m_model->GetBounds(a0, a1);
    items.back()->m_resource->m_model->GetBounds(b0, b1);
    // The sum of the bounds is twice the middle in y, so the two sums cancel when the items mirror
    // each other.
    EXPECT_NEAR(a0.y + a1.y, -(b0.y + b1.y), 1.0f) << "mirrored across the centre line";
    EXPECT_NEAR(a1.y - a0.y, 10000.0f, 150.0f) << "radius 5000, sixteen segments round";
}

TEST_F(DesignRigTest, ClearingTheRigAlsoClearsTheSpreaderAngles)
{
    CRigData& rig = *boat.rig;
    scene.InitRigNodes(rig);
    // Font id 0 is enough here, as the test looks at the arcs only.
    scene.RebuildElementsRigDataSpreaderAngles(rig, 0);
    std::size_t records = 0;
    // The last index is included: mast 0 is the main mast, and GetNumMasts() is 0 when it stands
    // alone.
    for (int m = 0; m <= rig.GetNumMasts(); ++m)
        records += rig.GetSpreaderAngles(m).size();
    ASSERT_GT(records, 0u) << "the reference rig has spreaders";
    ASSERT_EQ(scene.LinesUnder({9, 0}), 1u);
    const QV3DLinesEntity* arcs = nullptr;
    for (const QV3DLinesEntity* entity : scene.LineEntities())
        if (entity->m_node->m_handle == QV3DSceneNodeHandle{9, 0})
            arcs = entity;
    // All arcs share one list, with 23 * 2 = 46 points for every mark.
    EXPECT_EQ(arcs->m_lines->GetData().size(), records * 23 * 2) << "23 segments to an arc";
    EXPECT_EQ(arcs->m_style.width, 2.0f);
    EXPECT_EQ(arcs->m_style.colour[0], 1.0f);
    // Each arc runs from its first arm to its second around the vertex.
    const SpreaderAnglePos first = rig.GetSpreaderAngles(0).front();
    const auto& start = arcs->m_lines->GetData().front();
    EXPECT_NEAR(start.x, first.firstArm.x, 1.0f);
    EXPECT_NEAR(start.z, first.firstArm.z, 1.0f);
    // Point 45 is the last of the first arc. The next point would already belong to another mark.
    const auto& end = arcs->m_lines->GetData()[2 * 23 - 1];
    const Point3d c(first.vertex.x, first.vertex.y, first.vertex.z);
    const Point3d b(first.secondArm.x, first.secondArm.y, first.secondArm.z);
    const Point3d e(end.x, end.y, end.z);
    const Point3d a(first.firstArm.x, first.firstArm.y, first.firstArm.z);
    EXPECT_NEAR((e - c).norm(), (a - c).norm(), 2.0) << "on the circle through the first arm";
    // A flagged arc turns the other way and so ends away from the second arm. Directions are
    // compared, not points, as the arms may differ in length.
    if (!first.flag) {
        EXPECT_NEAR(((e - c).normal() - (b - c).normal()).norm(), 0.0, 1e-4) << "ends on the second arm's line";
    }
    // Rebuilding the rig clears the arcs and does not draw them again, so the angles have to be
    // rebuilt after it.
    scene.RebuildElementsRigData(rig);
    EXPECT_EQ(scene.LinesUnder({9, 0}), 0u);
}

} // namespace designrigtest
