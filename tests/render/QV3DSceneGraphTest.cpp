// The scene graph's order, update and removal, and the draw calls made from it.
#include "render/QV3DSceneGraph.h"

#include "geometry/Point2d.h"
#include "geometry/Point2f.h"
#include "geometry/Point3i.h"
#include "render/QV3DCADCamera.h"
#include "render/QV3DDrawCall.h"
#include "render/QV3DLight.h"
#include "render/QV3DModelEntity.h"
#include "render/QV3DModelResource.h"
#include "render/QV3DRendering.h"
#include "render/QV3DSelectPoint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace scenegraphtest {

// Checks three stages that feed each other: a graph keeps its nodes in depth order, an update
// pushes transforms, visibility, points and lights down the tree, and the draw call generators
// turn the visible entities into sorted lists. The graph tests build small trees from the handles
// below and read back order or world values. The draw call tests skip the graph: their fixture
// hands entities with ready world points straight to the generators. The last tests cover texture
// coordinates and the dragging of a select point, which need neither.
constexpr QV3DSceneNodeHandle kRoot{0, 0}, kA{1, 0}, kB{1, 1}, kC{2, 0}, kD{3, 0};

// Comparing the complete list of handles catches a missing, extra or misplaced node in one check.
std::vector<QV3DSceneNodeHandle> Order(const QV3DSceneGraph& graph)
{
    std::vector<QV3DSceneNodeHandle> handles;
    for (const QV3DSceneNode* node : graph.Nodes())
        handles.push_back(node->m_handle);
    return handles;
}

TEST(SceneGraphTest, NodesGoBeforeTheFirstOfEqualOrGreaterDepth)
{
    QV3DSceneGraph graph;
    QV3DSceneNode* root = graph.GetRootNode();
    // kA and kB both get depth 1, so kB, added later, lands in front of kA. kC has depth 2, finds
    // no node that deep, and goes to the end.
    QV3DSceneNode* a = graph.AddNode(kA, root);
    graph.AddNode(kB, root);
    graph.AddNode(kC, a);
    EXPECT_EQ(Order(graph), (std::vector{kRoot, kB, kA, kC}));
    EXPECT_EQ(graph.GetNode(kC)->m_depth, 2);
    // Children come back in the graph's stored order, not in the order they were added, hence kB
    // before kA.
    EXPECT_EQ(graph.GetChildNodes(kRoot), (std::vector<QV3DSceneNode*>{graph.GetNode(kB), a}));
    EXPECT_EQ(graph.GetNode(QV3DSceneNodeHandle{9, 9}), nullptr);
}

TEST(SceneGraphTest, RemovingANodeTakesItsWholeSubtreeButChildRemovalLeavesGrandchildren)
{
    // Two trees of the same shape are built, because each kind of removal changes the tree: this
    // one loses only the children of kA, the other loses kA itself.
    QV3DSceneGraph graph;
    QV3DSceneNode* a = graph.AddNode(kA, graph.GetRootNode());
    graph.AddNode(kB, graph.GetRootNode());
    QV3DSceneNode* c = graph.AddNode(kC, a);
    graph.AddNode(kD, c);

    QV3DSceneGraph whole;
    QV3DSceneNode* wa = whole.AddNode(kA, whole.GetRootNode());
    whole.AddNode(kB, whole.GetRootNode());
    // The inner call runs first, since the new kC is the parent passed for kD.
    whole.AddNode(kD, whole.AddNode(kC, wa));
    whole.RemoveNode(kA);
    EXPECT_EQ(Order(whole), (std::vector{kRoot, kB}));
    // Removing an unknown handle must change nothing, so the same order is expected again.
    whole.RemoveNode(QV3DSceneNodeHandle{7, 7});
    EXPECT_EQ(Order(whole), (std::vector{kRoot, kB}));

    // Only kC, the direct child, goes. kD is one level further down and stays in the list.
    graph.RemoveAllChildNodes(kA);
    EXPECT_EQ(Order(graph), (std::vector{kRoot, kB, kA, kD}));
    // The grandchild still names its removed parent: the update must read it safely.
    QV3DSceneNode* d = graph.GetNode(kD);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->m_parent, c);
    graph.SetNodeTransform(kD, Point3d(1, 2, 3));
    graph.UpdateSceneGraph({}, {});
    // Element 13 holds the y translation of a column-major matrix. kD was moved by (1, 2, 3), and
    // no other node was moved, so 2 remains.
    EXPECT_FLOAT_EQ(d->m_worldTransform[13], 2.0f);
}

TEST(SceneGraphTest, UpdateCarriesTransformsVisibilityPointsAndLightsDown)
{
    // The chain is root, parent, child. With the parent at (10, 0, 0) and the child at (0, 20, 0),
    // whatever hangs on the child is shifted by (10, 20, 0).
    QV3DSceneGraph graph;
    QV3DSceneNode* parent = graph.AddNode(kA, graph.GetRootNode());
    QV3DSceneNode* child = graph.AddNode(kC, parent);
    QV3DModelEntity entity;
    entity.m_node = child;
    entity.m_localPoints = {Point3f(1, 0, 0)};
    QV3DLight light;
    light.m_node = child;
    light.m_position[0] = 1;
    light.m_direction[2] = 1;
    // This light gets no node, so its world position has to equal its own position, y = 5.
    QV3DLight worldLight;
    worldLight.m_position[1] = 5;
    const std::vector<QV3DModelEntity*> entities{&entity};
    const std::vector<QV3DLight*> lights{&light, &worldLight};

    graph.SetNodeTransform(kA, Point3d(10, 0, 0));
    graph.SetNodeTransform(kC, Point3d(0, 20, 0));
    // World points and world light values are results of this call, so they are read only after
    // it.
    graph.UpdateSceneGraph(entities, lights);
    ASSERT_EQ(entity.m_worldPoints.size(), 1u);
    // Local x 1 plus the parent's 10 gives 11, and y comes from the child's own 20.
    EXPECT_FLOAT_EQ(entity.m_worldPoints[0].x, 11.0f);
    EXPECT_FLOAT_EQ(entity.m_worldPoints[0].y, 20.0f);
    // Both are points: the node's translation moves the direction too.
    EXPECT_FLOAT_EQ(light.m_worldPosition[0], 11.0f);
    EXPECT_FLOAT_EQ(light.m_worldDirection[0], 10.0f);
    EXPECT_FLOAT_EQ(light.m_worldDirection[2], 1.0f);
    EXPECT_FLOAT_EQ(worldLight.m_worldPosition[1], 5.0f);
    // The update clears the change mark once the new world values have been passed on.
    EXPECT_FALSE(child->m_worldChanged);

    // Moving only the parent moves the child's world points in the same update.
    graph.SetNodeTransform(kA, Point3d(-10, 0, 0));
    // m_visibilityFlag is the node's own switch, while m_visible is the result the update derives
    // from it and from the parent.
    parent->m_visibilityFlag = false;
    graph.UpdateSceneGraph(entities, lights);
    // The parent's -10 plus the local 1. A child that was skipped because its own transform had
    // not changed would still show 11.
    EXPECT_FLOAT_EQ(entity.m_worldPoints[0].x, -9.0f);
    EXPECT_FALSE(child->m_visible) << "hidden with its parent though its own flag is on";
    parent->m_visibilityFlag = true;
    // No transform changed since the last update, so visibility has to be worked out again
    // regardless of movement.
    graph.UpdateSceneGraph(entities, lights);
    EXPECT_TRUE(child->m_visible);

    const double plane[4] = {0, 0, 1, -2};
    // The plane goes to the children and not to the named node, and it can be read from the child
    // without another update.
    graph.SetNodeClipPlaneToChildNodes(kA, plane);
    EXPECT_TRUE(child->m_clipPlaneEnabled);
    EXPECT_EQ(child->m_clipPlane[3], -2);
    EXPECT_FALSE(parent->m_clipPlaneEnabled);
    // A null plane switches clipping off again.
    graph.SetNodeClipPlaneToChildNodes(kA, nullptr);
    EXPECT_FALSE(child->m_clipPlaneEnabled);
}

// Entities on one visible node, each with its own resource.
class DrawCallFixture : public ::testing::Test {
protected:
    // Entities and resources live on the heap, so the returned reference and the raw pointers in
    // the list stay valid while the vectors grow. The position in the list is the entity index
    // that the draw calls carry, so the order of the Add calls fixes the expected numbers.
    QV3DModelEntity& Add(unsigned material, unsigned resourceId, int queue, std::vector<Point3f> points = {})
    {
        resources.push_back(std::make_unique<QV3DModelResource>());
        resources.back()->m_id = resourceId;
        entities.push_back(std::make_unique<QV3DModelEntity>());
        QV3DModelEntity& e = *entities.back();
        e.m_resource = resources.back().get();
        e.m_node = &node;
        e.m_materialId = material;
        e.m_renderQueue = queue;
        e.m_worldPoints = std::move(points);
        list.push_back(&e);
        return e;
    }
    std::vector<unsigned> Indices(const std::vector<QV3DDrawCall>& calls)
    {
        std::vector<unsigned> out;
        for (const QV3DDrawCall& c : calls)
            out.push_back(c.m_entityIndex);
        return out;
    }
    // Declared first and therefore destroyed last, after the entities that point to it.
    QV3DSceneNode node{QV3DSceneNodeHandle{1, 0}, nullptr};
    std::vector<std::unique_ptr<QV3DModelResource>> resources;
    std::vector<std::unique_ptr<QV3DModelEntity>> entities;
    std::vector<QV3DModelEntity*> list;
};

TEST_F(DrawCallFixture, OpaqueCallsSortByMaterialResourceThenIndexAndAppend)
{
    // Entities 0 to 3 are drawable and opaque. Material 1000 goes before 1001, resource 2 before
    // 5, and the equal pair 2 and 3 keeps its index order.
    Add(1001, 1, 0);
    Add(1000, 5, 0);
    Add(1000, 2, 0);
    Add(1000, 2, 0);
    Add(1000, 1, 1);                       // transparent
    Add(1000, 1, 0).m_resource->m_uploadState = 2; // never drawable
    // Material 999 would sort first, so an entity without a node could not slip in unnoticed.
    Add(999, 1, 0).m_node = nullptr;
    // The call already present must survive. Its material 2000 puts it last, which also shows that
    // the sort covers the whole vector and not just the new calls.
    std::vector<QV3DDrawCall> calls{QV3DDrawCall{2000, 0, 0, 0, 99}};
    QV3DRendering::GenerateOpaqueDrawCalls(list, calls);
    EXPECT_EQ(Indices(calls), (std::vector<unsigned>{2, 3, 1, 0, 99}));

    node.m_visible = false;
    calls.clear();
    QV3DRendering::GenerateOpaqueDrawCalls(list, calls);
    EXPECT_TRUE(calls.empty());
}

TEST_F(DrawCallFixture, TransparentCallsGoFarthestFirstAndNearTiesKeepEntityOrder)
{
    const Point3f eye(0, 0, 0);
    Add(1, 1, 1, {Point3f(2, 0, 0)});             // 4
    Add(1, 1, 1, {Point3f(3, 0, 0), Point3f(5, 0, 0)}); // 9, the nearer point counts
    Add(1, 1, 1);                                  // no points: 1e9
    // Its squared distance of 243 would fall between the others if the queue were ignored.
    Add(1, 1, 0, {Point3f(9, 9, 9)});              // opaque
    std::vector<QV3DDrawCall> calls{QV3DDrawCall{}};
    // Distances are squared and measured to the nearest point, so the order is 1e9, 9, 4. Unlike
    // the opaque list, this one replaces what the vector held.
    QV3DRendering::GenerateTransparentDrawCalls(list, calls, eye);
    EXPECT_EQ(Indices(calls), (std::vector<unsigned>{2, 1, 0})) << "the vector is emptied first";
    EXPECT_FLOAT_EQ(calls[1].m_distance, 9.0f);
    EXPECT_EQ(calls[0].m_renderQueue, 1);
}

TEST_F(DrawCallFixture, TransparentTiesAreOrderedConsistently)
{
    // 2.00001 and 2.00005 are one step apart at most: entity order holds either way.
    Add(1, 1, 1, {Point3f(std::sqrt(2.00005f), 0, 0)});
    // Entity 0 is also the slightly farther one, so a strict distance sort and the tie rule agree
    // on the result.
    Add(1, 1, 1, {Point3f(std::sqrt(2.00001f), 0, 0)});
    std::vector<QV3DDrawCall> calls;
    QV3DRendering::GenerateTransparentDrawCalls(list, calls, Point3f(0, 0, 0));
    EXPECT_EQ(Indices(calls), (std::vector<unsigned>{0, 1}));

    // A chain of near-equal distances, each within 1e-4 of the next, used to make the
    // pairwise rule intransitive; the sort must still give a consistent order.
    list.clear();
    // Seven squared distances from 3.0 to 3.00036 in steps of 0.00006: neighbours count as equal,
    // but the two ends do not.
    for (int i = 0; i < 200; ++i)
        Add(1, 1, 1, {Point3f(std::sqrt(3.0f + 0.00006f * static_cast<float>(i % 7)), 0, 0)});
    QV3DRendering::GenerateTransparentDrawCalls(list, calls, Point3f(0, 0, 0));
    ASSERT_EQ(calls.size(), 200u);
    // Only neighbours are compared, and a call may be nearer than its successor by at most the tie
    // width.
    for (std::size_t i = 1; i < calls.size(); ++i)
        EXPECT_GE(calls[i - 1].m_distance + 1e-4f, calls[i].m_distance) << i;
}

TEST_F(DrawCallFixture, HeightSortNodesGoByTheCameraSideOfTheWater)
{
    node.m_heightSort = true;
    // The real squared distance is about a million, so neither expected value can come from the
    // point itself.
    Add(1, 1, 1, {Point3f(1000, 0, 0)});
    std::vector<QV3DDrawCall> calls;
    QV3DRendering::GenerateTransparentDrawCalls(list, calls, Point3f(0, 0, -1));
    // With farthest first, 0 puts the call at the end of the list and 1e9, from the other side, at
    // the front.
    EXPECT_EQ(calls[0].m_distance, 0.0f);
    QV3DRendering::GenerateTransparentDrawCalls(list, calls, Point3f(0, 0, 1));
    EXPECT_EQ(calls[0].m_distance, 1.0e9f);
}

TEST(SceneRenderingTest, RectangularTexCoordsFromTheBoxCornerWithAModelFallback)
{
    const Point2d flat[] = {Point2d(2, 4), Point2d(6, 5)};
    // The caller owns the returned array. The box starts at (2, 4) and the scale is 2, so the
    // second point gives (6 - 2) / 2 = 2 and (5 - 4) / 2 = 0.5.
    std::unique_ptr<Point2f[]> coords(QV3DRendering::GenerateRectangularTexCoords(flat, 2, 2.0f));
    EXPECT_FLOAT_EQ(coords[1].x, 2.0f);
    EXPECT_FLOAT_EQ(coords[1].y, 0.5f);

    // The flat points' upper corner at the origin: x and z of the model points.
    const Point2d degenerate[] = {Point2d(-1, 0), Point2d(0, -3)};
    const Point3i model[] = {Point3i(10, 99, 20), Point3i(14, -5, 30)};
    coords.reset(QV3DRendering::GenerateRectangularTexCoords(degenerate, model, 2, 2.0f));
    // (14 - 10) / 2 = 2 and (30 - 20) / 2 = 5. The model's y values, 99 and -5, play no part.
    EXPECT_FLOAT_EQ(coords[1].x, 2.0f);
    EXPECT_FLOAT_EQ(coords[1].y, 5.0f);
    // With a usable flat box the model points are ignored: they would have given 5 for y instead
    // of 0.5.
    coords.reset(QV3DRendering::GenerateRectangularTexCoords(flat, model, 2, 2.0f));
    EXPECT_FLOAT_EQ(coords[1].x, 2.0f);
    EXPECT_FLOAT_EQ(coords[1].y, 0.5f);
    // No points still yields an array rather than null.
    coords.reset(QV3DRendering::GenerateRectangularTexCoords(flat, 0, 1.0f));
    EXPECT_TRUE(coords);
}

TEST(SceneRenderingTest, ASelectPointFollowsTheMouseAtItsDepth)
{
    QV3DCADCamera camera;
    camera.m_width = 200;
    camera.m_height = 100;
    camera.m_pan[2] = -4.0;
    camera.m_projection = Matrix4x4<float>::BuildPerspective(50.0f, 2.0f, 1.0f, 7.0f);
    camera.m_view = Matrix4x4<float>::BuildTranslation(0, 0, -4);
    // The node's shift of 0.5 cancels the point's local x of -0.5, so the point sits at the world
    // origin.
    Matrix4x4<float> node = Matrix4x4<float>::BuildTranslation(0.5f, 0, 0);
    QV3DSelectPoint point;
    EXPECT_FLOAT_EQ(point.m_radius, 5000.0f);
    point.m_x = -0.5f;
    // Without a transform the point belongs to no place in the scene, so the same mouse position
    // that moves it below has no effect here.
    QV3DRendering::UpdateSelectPoint(Point2d(150, 50), point, camera);
    EXPECT_FLOAT_EQ(point.m_x, -0.5f) << "an unplaced point stays";

    point.m_transform = &node;
    // The window centre keeps the world origin where it is.
    QV3DRendering::UpdateSelectPoint(Point2d(100, 50), point, camera);
    EXPECT_NEAR(point.m_x, -0.5f, 1e-4);
    EXPECT_NEAR(point.m_z, 0.0f, 1e-4);
    // The mouse moves right at mid height: x grows, y stays 0, and the point keeps its distance
    // from the camera.
    QV3DRendering::UpdateSelectPoint(Point2d(150, 50), point, camera);
    EXPECT_GT(point.m_x, 0.0f);
    EXPECT_NEAR(point.m_y, 0.0f, 1e-4);
    EXPECT_NEAR(point.m_z, 0.0f, 1e-3) << "same depth";
}

} // namespace scenegraphtest
