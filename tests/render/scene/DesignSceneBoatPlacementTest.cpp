// Where the whole reference boat stands in the design scene, in the boat frame (the
// design node's, x aft from the mast foot, y to port, z up): the hull's bow under the
// forestay's tack and the mast on the hull, the main from the mast foot aft along the
// boom, the genoa's tack at the forestay's foot, the spreaders athwartships.
#include "render/scene/QV3DSceneManagerRireVavuru.h"

#include "support/BoatScene.h"
#include "support/SceneFixture.h"
#include "support/SceneLookups.h"

#include "geometry/Point3i.h"
#include "render/Matrix4x4.h"
#include "render/Model3D.h"
#include "render/QV3DModelEntity.h"
#include "render/QV3DModelResource.h"
#include "render/QV3DSceneGraph.h"
#include "rig/CRigData.h"
#include "rig/CRigSpreader.h"
#include "rig/RigCable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace boatplacementtest {

// The extent of some vertices along the boat's axes.
struct BoatBox {
    double lo[3] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                    std::numeric_limits<double>::max()};
    double hi[3] = {std::numeric_limits<double>::lowest(), std::numeric_limits<double>::lowest(),
                    std::numeric_limits<double>::lowest()};
    bool Empty() const { return lo[0] > hi[0]; }
    void Add(double x, double y, double z)
    {
        const double p[3] = {x, y, z};
        for (int i = 0; i < 3; ++i) {
            lo[i] = std::min(lo[i], p[i]);
            hi[i] = std::max(hi[i], p[i]);
        }
    }
};

class PlacementBoatScene : public testsupport::SceneLookups<QV3DSceneManagerRireVavuru> {
public:
    using SceneLookups::SceneLookups;

    // Every vertex drawn under the node or its children, moved into the boat frame by
    // the transforms of the nodes between it and the design node.
    BoatBox BoatFrameBox(QV3DSceneNodeHandle top) const
    {
        BoatBox box;
        for (const QV3DModelEntity* entity : m_entities) {
            Matrix4x4<float> toBoat;
            bool under = false;
            for (const QV3DSceneNode* node = entity->m_node; node && !(node->m_handle == kDesignNode);
                 node = node->m_parent) {
                toBoat = node->GetLocalTransform() * toBoat;
                under = under || node->m_handle == top;
            }
            if (!under || !entity->m_resource || !entity->m_resource->m_model)
                continue;
            for (const ModelVertex& v : entity->m_resource->m_model->Vertices()) {
                const Point3f& p = v.position;
                box.Add(toBoat.At(0, 0) * p.x + toBoat.At(0, 1) * p.y + toBoat.At(0, 2) * p.z + toBoat.At(0, 3),
                        toBoat.At(1, 0) * p.x + toBoat.At(1, 1) * p.y + toBoat.At(1, 2) * p.z + toBoat.At(1, 3),
                        toBoat.At(2, 0) * p.x + toBoat.At(2, 1) * p.y + toBoat.At(2, 2) * p.z + toBoat.At(2, 3));
            }
        }
        return box;
    }

    static constexpr QV3DSceneNodeHandle kDesignNode{2, 0};
};

class DesignSceneBoatPlacementTest : public BareSceneFixture<PlacementBoatScene> {
protected:
    void SetUp() override
    {
        BareSceneFixture::SetUp();
        boat.Build(scene);
        QV3DErrorLog::ClearErrors();
        RigCable forestay;
        ASSERT_TRUE(boat.boat.rig->rigForeStayCable(forestay, 0));
        forestayFoot = forestay.getEndPoint0();
    }

    testsupport::BoatScene boat;
    Point3i forestayFoot;
};

TEST_F(DesignSceneBoatPlacementTest, HullBowStandsUnderTheForestayWithTheMastOnDeck)
{
    const BoatBox hull = scene.BoatFrameBox({3, 0});
    ASSERT_FALSE(hull.Empty());
    // The rig's forestay runs forward of the mast; the hull's own frame starts at its bow.
    ASSERT_LT(forestayFoot.x, 0);
    EXPECT_NEAR(hull.lo[0], forestayFoot.x, 1.0) << "the bow at the forestay's foot";
    EXPECT_GT(hull.hi[0], boat.boat.rig->GetBoomLength(0)) << "the stern aft of the mast, under the boom's end";
    EXPECT_NEAR(hull.lo[1], -hull.hi[1], 1.0) << "symmetric about the centreline";
}

TEST_F(DesignSceneBoatPlacementTest, SailsSetFromTheMastAndForestayAft)
{
    CRigData& rig = *boat.boat.rig;
    const Point3i mainTack = boat.main->GetOrigin(MAST_MAX_BEND);
    const Point3i mainClew = boat.main->GetClew();
    EXPECT_EQ(mainTack.x, rig.GetMastPositionAt(0, mainTack.z, false, MAST_MAX_BEND).x) << "the main's tack on the mast";
    ASSERT_GT(rig.GetMastBase(0), 0) << "the mast stands on the deck, above the waterline";
    EXPECT_EQ(mainTack.z, rig.GetMastBase(0) + rig.GetBoomHeight(0)) << "on the boom, its height from the mast's foot";
    EXPECT_NEAR(mainClew.x - mainTack.x, rig.GetBoomLength(0), 0.01 * rig.GetBoomLength(0)) << "clew aft along the boom";
    const Point3i genoaTack = boat.genoa->GetOrigin(MAST_MAX_BEND);
    EXPECT_EQ(genoaTack.x, forestayFoot.x) << "the genoa's tack at the forestay's foot";
    EXPECT_EQ(genoaTack.z, forestayFoot.z);
    EXPECT_GT(boat.genoa->GetClew().x, 0) << "an overlapping genoa's clew lies aft of the mast";

    // The scene draws each surface where its corners are, between luff and clew.
    const BoatBox main = scene.BoatFrameBox({11, 0});
    const BoatBox genoa = scene.BoatFrameBox({11, 1});
    ASSERT_FALSE(main.Empty());
    ASSERT_FALSE(genoa.Empty());
    EXPECT_NEAR(main.lo[0], mainTack.x, 0.02 * rig.GetBoomLength(0));
    EXPECT_NEAR(main.hi[0], mainClew.x, 0.02 * rig.GetBoomLength(0));
    EXPECT_NEAR(genoa.lo[0], genoaTack.x, 0.02 * rig.GetBoomLength(0));
    EXPECT_NEAR(genoa.hi[0], boat.genoa->GetClew().x, 0.02 * rig.GetBoomLength(0));
    EXPECT_LT(genoa.lo[0], main.lo[0]) << "the genoa's luff forward of the main's";
}

TEST_F(DesignSceneBoatPlacementTest, SpreadersReachAthwartships)
{
    for (CRigSpreader* spreader : boat.boat.rig->GetSpreaders()) {
        Model3D model;
        spreader->GetSpreaderModel3D(model);
        Point3f lo, hi;
        model.GetBounds(lo, hi);
        EXPECT_NEAR(lo.y, -hi.y, 1.0f) << "a pair, one each side";
        EXPECT_GT(hi.y - lo.y, 5.0f * (hi.x - lo.x)) << "longer across the boat than fore and aft";
        EXPECT_GE(hi.y, spreader->GetLength()) << "each reaches its length out from the mast";
    }
}

} // namespace boatplacementtest
