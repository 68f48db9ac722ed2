// The design scene's sea plane and grid, origin marker and hull on the reference boat:
// what each rebuild owns, the grid's line colours and the hull parts by boat type.
#include "render/scene/QV3DSceneManagerRireVavuru.h"

#include "support/SailSceneFixture.h"
#include "support/ArchiveBytes.h"
#include "support/SceneLookups.h"

#include "exchange/Filehandler3dmSource.h"
#include "exchange/Filehandler_3dm.h"
#include "geometry/Point3i.h"
#include "hull/CHullData.h"
#include "hull/real_boat_data.h"
#include "render/LineList3D.h"
#include "render/Model3D.h"
#include "render/QV3DErrorLog.h"
#include "render/QV3DModelEntity.h"
#include "render/ModelMaterial.h"
#include "render/QV3DModelResource.h"
#include "render/QV3DRenderSystem.h"
#include "rig/CRigData.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace designhulltest {

// Node gives the tests a node's own transform, which the entity and line lists do not carry; the
// side hulls are placed through it.
class HullScene : public testsupport::SceneLookups<QV3DSceneManagerRireVavuru> {
public:
    using SceneLookups::SceneLookups;
    QV3DSceneNode* Node(QV3DSceneNodeHandle handle) const { return FindNode(handle); }
};

using DesignHullTest = SailSceneFixture<HullScene>;

// Parts on the centre line hang on the first of these nodes; the plus and minus nodes carry the
// side hulls, at the hull offset's y and at its negative.
constexpr QV3DSceneNodeHandle kHullNode{3, 0};
constexpr QV3DSceneNodeHandle kPlusNode{4, 0};
constexpr QV3DSceneNodeHandle kMinusNode{5, 0};

// Keeps the entities' order, so comparing two of these lists checks the number, kind and sequence
// of the parts at once. The entities themselves differ from side to side and could not be
// compared.
std::vector<unsigned> MaterialsOf(const std::vector<QV3DModelEntity*>& entities)
{
    std::vector<unsigned> out;
    for (const QV3DModelEntity* entity : entities)
        out.push_back(entity->m_materialId);
    return out;
}

TEST_F(DesignHullTest, SeaPlaneIsOneTwoSidedTexturedSquare)
{
    scene.RebuildElementsWaterPlane();
    scene.RebuildElementsWaterPlane();
    const auto sea = scene.EntitiesOf({32, 0});
    ASSERT_EQ(sea.size(), 1u) << "a rebuild replaces the plane";
    EXPECT_EQ(sea[0]->m_materialId, scene.GetMaterialId(HullScene::WaterMaterial));
    const Model3D& model = *sea[0]->m_resource->m_model;
    // A grid of 32 by 32 points for each face gives 2 x 1024 = 2048 vertices.
    EXPECT_EQ(model.Vertices().size(), 2u * 32 * 32) << "front and back";
    Point3f min, max;
    model.GetBounds(min, max);
    // The square has one corner at the origin and reaches 4 along x and y, rather than being
    // centred on the origin.
    EXPECT_EQ(min.x, 0.0f);
    EXPECT_EQ(min.y, 0.0f);
    EXPECT_EQ(max.x, 4.0f);
    EXPECT_EQ(max.y, 4.0f);
    EXPECT_EQ(max.z, 0.0f);
}

TEST(DesignHullWaterTest, WaterTextureIsInstalledBesideThePrograms)
{
    // The error list is static and shared by every test in the process. Emptying it first keeps
    // earlier errors from being reported here, and emptying it at the end keeps this test's own
    // from reaching later ones.
    QV3DErrorLog::ClearErrors();
    QV3DRenderSystem system(nullptr, 0);
    HullScene scene(&system);
    scene.InitMaterials();
    // Each logged error becomes a failure with its own text, so the output tells what went wrong
    // and not just that the list was not empty.
    for (const CString& e : QV3DErrorLog::m_errors)
        ADD_FAILURE() << e.GetString();
    const ModelMaterial* water = system.GetMaterial(scene.GetMaterialId(HullScene::WaterMaterial));
    // Stops the test before the pointer is dereferenced if the id has no material behind it.
    ASSERT_NE(water, nullptr);
    EXPECT_NE(water->m_textureId, 0u);
    QV3DErrorLog::ClearErrors();
}

TEST_F(DesignHullTest, SeaGridMinorLinesAreBrighterThanTheMajorOnes)
{
    GlobalSettings& settings = *GetGlobalSettings();
    // The settings object is global. The colour is put back right after the rebuilds and before
    // the first assertion, so a failing ASSERT cannot leave the changed colour to other tests.
    const colourRef saved = settings.Get3DGridColour();
    const float grid[4] = {0.4f, 0.6f, 0.8f, 0.5f};
    // The colour has to be set before the rebuild, which copies it into the line styles. Restoring
    // it afterwards leaves the entities checked below as they are.
    settings.Set3DGridColour(colourRef(grid));
    scene.RebuildElementsWaterPlaneGrid();
    scene.RebuildElementsWaterPlaneGrid();
    settings.Set3DGridColour(saved);

    const auto plane = scene.EntitiesOf({33, 0});
    ASSERT_EQ(plane.size(), 1u);
    EXPECT_EQ(plane[0]->m_materialId, scene.GetMaterialId(HullScene::SeaMaterial));
    EXPECT_EQ(plane[0]->m_renderQueue, 1);
    const auto lines = scene.LinesOf({33, 0});
    ASSERT_EQ(lines.size(), 2u);
    // The two entities are told apart by position alone: the minor lines come first, then the
    // major ones.
    const QV3DLinesEntity& minor = *lines[0];
    const QV3DLinesEntity& major = *lines[1];
    // Two directions, two end points per line and ten lines make 40 vertices.
    EXPECT_EQ(major.m_lines->GetData().size(), 2u * 2 * 10) << "ten lines each way";
    // Ten major lines leave nine gaps, each with four minor lines: 2 x 2 x 9 x 4 = 144 vertices.
    EXPECT_EQ(minor.m_lines->GetData().size(), 2u * 2 * 9 * 4) << "four between each pair, each way";
    // The minor colour is the grid colour times 1.5: 0.4 gives 0.6, and 0.8 gives 1.2, which is
    // kept although it exceeds 1. Alpha is not scaled; it is 1 whatever the grid colour has.
    EXPECT_FLOAT_EQ(minor.m_style.colour[0], 0.6f);
    EXPECT_FLOAT_EQ(minor.m_style.colour[2], 1.2f) << "not clamped";
    EXPECT_FLOAT_EQ(minor.m_style.colour[3], 1.0f);
    EXPECT_FLOAT_EQ(major.m_style.colour[2], 0.8f);
    EXPECT_FLOAT_EQ(major.m_style.colour[3], 0.5f) << "the grid colour's own alpha";
    for (const QV3DLinesEntity* entity : lines) {
        EXPECT_EQ(entity->m_style.width, 1.0f);
        EXPECT_EQ(entity->m_style.depthBias, -0.0005f);
    }
    // The first minor line lies a fifth of the way to the second major one.
    const auto& first = minor.m_lines->GetData()[0];
    // Nine gaps across a width of 4 make the major spacing 4/9, and a fifth of that is 4/45, about
    // 0.089.
    EXPECT_FLOAT_EQ(first.x, 4.0f / 45.0f);
}

TEST_F(DesignHullTest, OriginMarkerIsASphereAndThreeBlackAxes)
{
    scene.RebuildElementsOriginMarker();
    scene.RebuildElementsOriginMarker();
    const auto sphere = scene.EntitiesOf({58, 0});
    ASSERT_EQ(sphere.size(), 1u);
    EXPECT_EQ(sphere[0]->m_materialId, scene.GetMaterialId(HullScene::BlackMaterial));
    Point3f min, max;
    sphere[0]->m_resource->m_model->GetBounds(min, max);
    // The highest point lies 0.01 above the origin, against 0.5 for the end of the vertical axis
    // below.
    EXPECT_NEAR(max.z, 0.01f, 1e-6f);
    const auto axes = scene.LinesOf({58, 0});
    ASSERT_EQ(axes.size(), 1u);
    const LineList3D& list = *axes[0]->m_lines;
    // Three axes of two end points each. Vertices 4 and 5 are therefore the ends of the third one,
    // which runs along z through the origin.
    ASSERT_EQ(list.GetData().size(), 6u);
    EXPECT_TRUE(list.GetVertexColors());
    EXPECT_EQ(list.GetData()[0].colour[0], 0);
    EXPECT_EQ(list.GetData()[0].colour[3], 255);
    EXPECT_FLOAT_EQ(list.GetData()[4].z, 0.5f);
    EXPECT_FLOAT_EQ(list.GetData()[5].z, -0.5f);
    // The black is stored in the vertices; the style's colour stays at 1.
    EXPECT_EQ(axes[0]->m_style.colour[0], 1.0f);
}

// The parts of each hull type, by node: hull, deck, coach, beams, stanchions.
struct HullTypeCase {
    int type;
    real_boat_data::COACH_LAYOUT layout;
    // Entities expected on the centre node, with the beams left out because they are counted
    // separately.
    std::size_t onCentre;
    // Entities expected on the plus node, and the same again on the minus node.
    std::size_t perSide;
    const char* what;
};

TEST_F(DesignHullTest, HullPartsStandOnTheNodesOfTheBoatType)
{
    const HullTypeCase cases[] = {
        {real_boat_data::MONOHULL, real_boat_data::COACH_PER_HULL, 3, 0, "hull, deck, coach on the centre line"},
        {real_boat_data::MONOHULL, real_boat_data::COACH_NONE, 2, 0, "no coach"},
        {real_boat_data::CATAMARAN, real_boat_data::COACH_PER_HULL, 0, 3, "each hull's parts on both sides"},
        {real_boat_data::CATAMARAN, real_boat_data::COACH_SINGLE_BY_TYPE, 1, 2,
         "one coach across on the centre line"},
        {real_boat_data::TRIMARAN, real_boat_data::COACH_PER_HULL, 3, 3, "main hull and both floats"},
        {real_boat_data::TRIMARAN, real_boat_data::COACH_SINGLE_BY_TYPE, 3, 2, "no coach on the floats"},
    };
    // All cases run on the same scene with no clearing in between, so each count also shows that
    // the parts of the boat type before it are gone.
    for (const HullTypeCase& c : cases) {
        CHullData hull;
        hull.SetBoat(real_boat_data(c.type, 0, c.layout));
        // Without a rig no backstay is drawn, which would otherwise add to the centre node's
        // count.
        scene.RebuildElementsHullData(hull, nullptr, 0);
        const auto centre = scene.EntitiesOf(kHullNode);
        const auto plus = scene.EntitiesOf(kPlusNode);
        const auto minus = scene.EntitiesOf(kMinusNode);
        // Beams (multihulls) are always on the centre line, one entity per sub-mesh.
        std::size_t beams = 0;
        // Beams share the centre node with the hull parts, so their material is what separates
        // them.
        for (const QV3DModelEntity* entity : centre)
            beams += entity->m_materialId == scene.GetMaterialId(HullScene::BeamMaterial) ? 1 : 0;
        EXPECT_EQ(beams, c.type == real_boat_data::MONOHULL ? 0u : 1u) << c.what;
        // For the catamaran with a single coach the node holds two entities, the beam and the
        // coach, and the subtraction leaves the expected 1.
        EXPECT_EQ(centre.size() - beams, c.onCentre) << c.what;
        EXPECT_EQ(plus.size(), c.perSide) << c.what;
        EXPECT_EQ(MaterialsOf(plus), MaterialsOf(minus)) << c.what;
        if (!plus.empty()) {
            EXPECT_EQ(plus[0]->m_materialId, scene.GetMaterialId(HullScene::HullMaterial)) << c.what;
            // Both sides point at the same resource, so the difference in position has to come
            // from the node transforms checked below.
            EXPECT_EQ(plus[0]->m_resource, minus[0]->m_resource) << "one geometry on both sides";
            // The catamaran's hulls use offset 0, whereas the trimaran's floats use offset 1.
            const Point3i offset = hull.GetHullOffset(c.type == real_boat_data::CATAMARAN ? 0 : 1);
            const auto& p = scene.Node(kPlusNode)->GetLocalTransform();
            const auto& m = scene.Node(kMinusNode)->GetLocalTransform();
            // Column 3 of the transform holds the translation: row 1 is y, which changes sign
            // between the sides, and row 0 is x.
            EXPECT_EQ(p.At(1, 3), static_cast<float>(offset.y)) << c.what;
            EXPECT_EQ(m.At(1, 3), -static_cast<float>(offset.y)) << c.what;
            EXPECT_EQ(p.At(0, 3), static_cast<float>(offset.x)) << c.what;
        }
    }
}

TEST_F(DesignHullTest, BackstayRunsFromTheSternWhenAnOffsetComponentIsZero)
{
    CRigData& rig = *boat.rig;
    ASSERT_TRUE(rig.GetHasBackstay(0));
    const unsigned wires = scene.GetMaterialId(HullScene::WiresMaterial);
    // Reads the node again at each call, because a rebuild replaces the entities and an earlier
    // list would be out of date.
    auto backstays = [&] {
        std::size_t count = 0;
        for (const QV3DModelEntity* entity : scene.EntitiesOf(kHullNode))
            count += entity->m_materialId == wires ? 1 : 0;
        return count;
    };
    // The backstay disappears only when both components are non-zero: 100, 0 and 0, 100 still draw
    // it, 100, 100 does not.
    const struct {
        Point2d offset;
        std::size_t expected;
    } cases[] = {{Point2d(0, 0), 1}, {Point2d(100, 0), 1}, {Point2d(0, 100), 1}, {Point2d(100, 100), 0}};
    for (const auto& c : cases) {
        rig.SetBackstayOffset(c.offset);
        scene.RebuildElementsHullData(*boat.hull, &rig, 0);
        EXPECT_EQ(backstays(), c.expected) << c.offset.x << ", " << c.offset.y;
    }
    // The last case left 100, 100, which suppresses the backstay by itself. With the offset back
    // at zero, the missing rig is the only reason for the count of 0, and the rebuild after it
    // draws the wire again.
    rig.SetBackstayOffset(Point2d(0, 0));
    scene.RebuildElementsHullData(*boat.hull, nullptr, 0);
    EXPECT_EQ(backstays(), 0u) << "no rig, no backstay";

    // The wire ends at the stern and at the mast top less the x offset.
    scene.RebuildElementsHullData(*boat.hull, &rig, 5000);
    const QV3DModelEntity* stay = nullptr;
    for (QV3DModelEntity* entity : scene.EntitiesOf(kHullNode))
        if (entity->m_materialId == wires)
            stay = entity;
    ASSERT_NE(stay, nullptr);
    Point3f min, max;
    stay->m_resource->m_model->GetBounds(min, max);
    const Point3i foot = rig.GetMastPositionAt(0, 0, true);
    // The 5000 passed to the rebuild is taken off the top's x; the stern end does not move with
    // it.
    const float topX = static_cast<float>(foot.x + rig.GetBackstayPosition(0) + rig.GetBoomLength(0) - 5000);
    const float sternX = static_cast<float>(boat.hull->GetStern().point.x);
    // Either end may be the one further aft, so the bounds are compared with the smaller and the
    // larger x. The lower bound may lie from 2001 below the smaller x to 1 above it, the upper one
    // within 1001 of the larger.
    EXPECT_NEAR(std::min(min.x, max.x) + 1000.0f, std::min(topX, sternX), 1001.0f);
    EXPECT_NEAR(max.x, std::max(topX, sternX), 1001.0f);
}

TEST_F(DesignHullTest, ClearingTheHullEmptiesBothSides)
{
    CHullData hull;
    hull.SetBoat(real_boat_data(real_boat_data::CATAMARAN, 0, real_boat_data::COACH_PER_HULL));
    scene.RebuildElementsHullData(hull, nullptr, 0);
    // Shows that the side node was filled, so that finding it empty after the monohull means
    // something.
    ASSERT_FALSE(scene.EntitiesOf(kPlusNode).empty());
    CHullData mono;
    mono.SetBoat(real_boat_data(real_boat_data::MONOHULL, 0, real_boat_data::COACH_PER_HULL));
    scene.RebuildElementsHullData(mono, nullptr, 0);
    EXPECT_TRUE(scene.EntitiesOf(kPlusNode).empty());
    EXPECT_TRUE(scene.EntitiesOf(kMinusNode).empty());
    EXPECT_FALSE(scene.EntitiesOf(kHullNode).empty());
}

} // namespace designhulltest

namespace designhulltest {

TEST_F(DesignHullTest, ImportedHullReplacesTheHullWithItsCurves)
{
    // A drawn hull comes first, so the empty handler has something to clear.
    scene.RebuildElementsHullData(*boat.hull, nullptr, 0);
    ASSERT_FALSE(scene.EntitiesOf(kHullNode).empty());
    Filehandler_3dm empty;
    scene.RebuildElementsExternalHullData(empty);
    EXPECT_TRUE(scene.EntitiesOf(kHullNode).empty()) << "a file without a model clears the hull";
    EXPECT_TRUE(scene.LinesOf(kHullNode).empty());

    Filehandler_3dm file;
    auto source = std::make_unique<Filehandler3dmMemorySource>();
    source->AddPolyline("Sheer", {{0, 0, 0}, {5, 0, 1}});
    source->AddPolyline("Keel", {{0, 0, -1}, {5, 0, -1}});
    file.SetObjectSource(std::move(source));
    scene.RebuildElementsExternalHullData(file);
    // The second call would leave four curves if the rebuild added to the node instead of
    // replacing its contents.
    scene.RebuildElementsExternalHullData(file);
    const auto curves = scene.LinesOf(kHullNode);
    ASSERT_EQ(curves.size(), 2u);
    // 62 vertices are the ends of 31 segments, although the polyline was given as two points only.
    EXPECT_EQ(curves[0]->m_lines->GetData().size(), 62u);
    EXPECT_EQ(curves[0]->m_style.colour[0], 0.0f);
    EXPECT_EQ(curves[0]->m_style.colour[3], 1.0f);
    EXPECT_TRUE(scene.EntitiesOf(kHullNode).empty()) << "the source holds no meshes";
    EXPECT_TRUE(QV3DErrorLog::m_errors.empty());
}

TEST_F(DesignHullTest, ImportedHullFromAFileDrawsItsMeshesAndCurves)
{
    Filehandler_3dm file;
    // The counts below depend on the file's contents, so the test stops here if it does not load.
    ASSERT_TRUE(file.Load(CString(testsupport::GoldenPath("exchange/3dm/sail_v8.3dm").c_str())));
    scene.RebuildElementsExternalHullData(file);
    // The mesh and the surface, one sub-mesh each; every curve of the active layers.
    EXPECT_EQ(scene.EntitiesOf(kHullNode).size(), 2u);
    EXPECT_EQ(scene.LinesOf(kHullNode).size(), 16u);
    // A layer switched off after loading takes effect at the next rebuild, with no need to load
    // the file again.
    file.SetLayerActive(2, false); // "Hull"
    scene.RebuildElementsExternalHullData(file);
    EXPECT_TRUE(scene.EntitiesOf(kHullNode).empty());
    EXPECT_TRUE(QV3DErrorLog::m_errors.empty());
}

} // namespace designhulltest
