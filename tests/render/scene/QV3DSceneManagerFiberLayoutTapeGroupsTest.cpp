// The fibre layout editor's UD-tape views: a selected group's edge-curve handles and
// distribution curve, and the views of a whole tape layout under its groups' keys.
#include "render/scene/QV3DSceneManagerFiberLayout.h"

#include "support/SceneFixture.h"
#include "support/SceneLookups.h"
#include "support/TestMold.h"

#include "fibres/CUDTapeGroup.h"
#include "fibres/CUDTapeLayout.h"
#include "fibres/CUDTapeOutline.h"
#include "fibres/CUDTapePath.h"
#include "fibres/library/CUDTapeConfig.h"
#include "fibres/library/CUDTapeMachine.h"
#include "geometry/curves/BezierCurveD.h"
#include "render/LineList3D.h"
#include "render/QV3DErrorLog.h"
#include "render/QV3DLinesEntity.h"
#include "render/QV3DModelEntity.h"
#include "render/QV3DSceneGraph.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace tapegroupviewstest {

// Test double that makes the otherwise inaccessible pieces reachable: both overloads of the tape
// rebuild (one group into a given node, or a whole layout), the node lookup, and a way to hang a
// node in the graph by hand. It changes no behaviour of the scene manager itself.
class TapeGroupsScene : public testsupport::SceneLookups<QV3DSceneManagerFiberLayout> {
public:
    using SceneLookups::SceneLookups;
    using QV3DSceneManagerFiberLayout::RebuildElementsUDTapeEditingView;
    QV3DSceneNode* Node(QV3DSceneNodeHandle h) const { return FindNode(h); }
    // The single-group rebuild draws into a node that is already there, so a test has to create it
    // first. The parent {2, 0} comes from InitSceneGraph, which therefore has to run before this.
    void AddUnderDesign(QV3DSceneNodeHandle h) { m_sceneGraph.AddNode(h, FindNode({2, 0})); }
};

// The green construction lines of a view, in order.
std::vector<const QV3DLinesEntity*> Construction(const std::vector<QV3DLinesEntity*>& lines)
{
    std::vector<const QV3DLinesEntity*> out;
    // Exact float comparison works here because 0 and 0.75 have exact binary forms. Build order is
    // kept, and the tests rely on it when they index the result.
    for (const QV3DLinesEntity* e : lines)
        if (e->m_style.colour[0] == 0.0f && e->m_style.colour[1] == 0.75f && e->m_style.colour[2] == 0.0f)
            out.push_back(e);
    return out;
}

// Supplies a bare scene, a mould and a tape machine, with node {51, 1} ready to receive one
// group's view. The tests build their own groups, so nothing but these three is shared between the
// steps of a test.
class TapeGroupViewsTest : public BareSceneFixture<TapeGroupsScene> {
protected:
    void SetUp() override
    {
        scene.InitMaterials();
        scene.InitSceneGraph();
        scene.AddUnderDesign({51, 1});
        // Comes last so that anything logged while the scene was set up is dropped before the test
        // body starts.
        QV3DErrorLog::ClearErrors();
    }
    testsupport::TestMold mold{400000, 900000, 100000};
    CUDTapeMachine machine{"Tape group views head"};
};

TEST_F(TapeGroupViewsTest, RadialGroupShowsItsDistributionCurveAndTheLineAcrossIt)
{
    CUDTapeGroup group;
    group.InitGroup(&mold, UDTAPE_RADIAL, UDTAPE_SRC_TACK, UDTAPE_DEST_CLEW, 0, false, &machine);
    group.SetNumPaths(3);
    // The group needs its paths computed before the view is built, and the distribution curve is
    // asserted right after this call.
    group.UpdatePaths(&mold, &machine);
    ASSERT_TRUE(group.HasDistributionCurve());
    group.SetSelected(true);
    scene.RebuildElementsUDTapeEditingView(&group, &mold, &machine, {51, 1});
    const std::vector<const QV3DLinesEntity*> green = Construction(scene.LinesOf({51, 1}));
    ASSERT_EQ(green.size(), 2u) << "the edge points, then the distribution curve";
    // Line lists hold two vertices per segment, so four vertices are two segments.
    EXPECT_EQ(green[0]->m_lines->GetData().size(), 4u);
    // 26 points make 25 segments, each with two vertices, so a half gives 50 vertices and the two
    // halves 100.
    EXPECT_EQ(green[1]->m_lines->GetData().size(), 2u * 2u * 25u) << "two halves of 26 points";
    // The line across has no fixed place in the list, so it is looked up by its red component of
    // 0.4, which neither the green lines nor the pure red ones have.
    const QV3DLinesEntity* across = nullptr;
    for (const QV3DLinesEntity* e : scene.LinesOf({51, 1}))
        if (e->m_style.colour[0] == 0.4f)
            across = e;
    ASSERT_NE(across, nullptr);
    EXPECT_FLOAT_EQ(across->m_style.depthBias, -0.5f);
    // Twice as long as the curve's ends are apart, at right angles to them.
    const Point3d a = group.GetDistributionCurve(0).Evaluate(0.0), b = group.GetDistributionCurve(1).Evaluate(1.0);
    const auto& v = across->m_lines->GetData();
    ASSERT_EQ(v.size(), 2u);
    const Point3d p(v[0].x, v[0].y, v[0].z), q(v[1].x, v[1].y, v[1].z);
    EXPECT_NEAR((p - q).norm(), 2.0 * (a - b).norm(), 1.0);
    // Dot product over the product of the lengths is the cosine of the angle between the line and
    // the chord, and 0 means a right angle. The dot product takes x and z alone, so the angle is
    // judged in plan.
    EXPECT_NEAR(std::fabs((p - q).x * (b - a).x + (p - q).z * (b - a).z) / ((p - q).norm() * (b - a).norm()), 0.0,
                1e-5);
}

TEST_F(TapeGroupViewsTest, FibreGroupShowsTheHandlesOfItsUnlinkedEdges)
{
    CUDTapeGroup group;
    group.InitGroup(&mold, UDTAPE_FIBER, UDTAPE_SRC_TACK, UDTAPE_DEST_CLEW, 0, false, &machine);
    group.SetSelected(true);
    scene.RebuildElementsUDTapeEditingView(&group, &mold, &machine, {51, 1});
    std::vector<const QV3DLinesEntity*> green = Construction(scene.LinesOf({51, 1}));
    ASSERT_FALSE(green.empty());
    const auto& both = green[0]->m_lines->GetData();
    // Two edges, two handles each, two ends per handle: 2 x 2 x 2 = 8 vertices. Edge curve 1 comes
    // first, so index 0 is its control point 0 and index 7 is control point 3 of edge curve 2.
    ASSERT_EQ(both.size(), 8u) << "two handles of each edge curve";
    // Control points are doubles and vertices floats, so the expected value is narrowed the same
    // way before comparing.
    EXPECT_FLOAT_EQ(both[0].x, static_cast<float>(group.GetEdgeCurve(1).GetControlPoint(0).x));
    EXPECT_FLOAT_EQ(both[7].z, static_cast<float>(group.GetEdgeCurve(2).GetControlPoint(3).z));

    // A first edge linked to a neighbour is not this group's to edit.
    group.SetLinkIDEdge1(7);
    scene.RebuildElementsUDTapeEditingView(&group, &mold, &machine, {51, 1});
    // Looked up again after the rebuild, since the earlier pointers describe the previous view.
    green = Construction(scene.LinesOf({51, 1}));
    ASSERT_FALSE(green.empty());
    const auto& second = green[0]->m_lines->GetData();
    // Half of the eight vertices remain, and the second edge's handles move up to index 0.
    ASSERT_EQ(second.size(), 4u);
    EXPECT_FLOAT_EQ(second[0].x, static_cast<float>(group.GetEdgeCurve(2).GetControlPoint(0).x));
}

TEST_F(TapeGroupViewsTest, PathLinesAreRedOnlyWhileTheGroupIsSelected)
{
    CUDTapeGroup group;
    group.InitGroup(&mold, UDTAPE_RADIAL, UDTAPE_SRC_TACK, UDTAPE_DEST_CLEW, 0, false, &machine);
    group.SetNumPaths(3);
    group.UpdatePaths(&mold, &machine);
    ASSERT_FALSE(group.GetPaths().empty());
    ASSERT_NE(group.GetPaths()[0], nullptr);
    ASSERT_FALSE(group.GetPaths()[0]->GetPoints().empty());
    // Taken as a copy, so it stays valid for the lookup after each rebuild below.
    const Point3d first = group.GetPaths()[0]->GetPoints().front();
    // The line list that holds the first path's points.
    auto pathLines = [&]() -> const QV3DLinesEntity* {
        // The list is recognised by where it starts and not by its colour, because the colour is
        // what the test checks. Height is left out of the match.
        for (const QV3DLinesEntity* e : scene.LinesOf({51, 1})) {
            const auto& v = e->m_lines->GetData();
            if (!v.empty() && v[0].x == static_cast<float>(first.x) && v[0].z == static_cast<float>(first.z))
                return e;
        }
        return nullptr;
    };
    // Selected goes first, so the second pass also proves that a rebuild of the same node turns
    // red lines black again.
    for (bool selected : {true, false}) {
        SCOPED_TRACE(selected);
        group.SetSelected(selected);
        scene.RebuildElementsUDTapeEditingView(&group, &mold, &machine, {51, 1});
        const QV3DLinesEntity* lines = pathLines();
        ASSERT_NE(lines, nullptr);
        EXPECT_FLOAT_EQ(lines->m_style.colour[0], selected ? 1.0f : 0.0f);
        EXPECT_FLOAT_EQ(lines->m_style.colour[1], 0.0f);
        EXPECT_FLOAT_EQ(lines->m_style.colour[2], 0.0f);
        EXPECT_FLOAT_EQ(lines->m_style.width, 2.0f);
    }
}

TEST_F(TapeGroupViewsTest, TicksAcrossACurvedPathSpanTheActiveTowsOnly)
{
    // Six tows 5 mm wide, 6 mm apart: laying only the first two lays a band of one tow
    // width and one spacing, whatever the tows beyond it.
    machine.SetNumTows(6);
    machine.SetTowWidth(5000);
    // Six tows have five gaps between them, hence indices 0 to 4.
    for (int i = 0; i < 5; ++i)
        machine.SetSpacing(6000, i);
    struct Case {
        const char* name;
        std::vector<int> active;
        double span;
    };
    // The span is one tow width plus one spacing for each gap between the first and last active
    // tow. Tows 1 to 3 have two gaps: 5000 + 2 x 6000 = 17000, while all six give 35000.
    const Case cases[] = {{"all", {0, 1, 2, 3, 4, 5}, 5000.0 + 5 * 6000.0},
                          {"first two", {0, 1}, 5000.0 + 6000.0},
                          {"second to fourth", {1, 2, 3}, 5000.0 + 2 * 6000.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CUDTapeConfig config;
        config.SetMode(CUDTapeConfig::TOWS_CUSTOM);
        // Every flag is cleared first, so the active tows are exactly those listed in the case,
        // whatever a new configuration starts with.
        for (int i = 0; i < CUDTapeConfig::kTowFlagCount; ++i)
            config.SetTowFlag(i, false);
        for (int i : c.active)
            config.SetTowFlag(i, true);
        CUDTapeGroup group;
        group.InitGroup(&mold, UDTAPE_FIBER, UDTAPE_SRC_TACK, UDTAPE_DEST_CLEW, 0, false, &machine);
        // The configuration goes in before UpdatePaths, so paths and ticks are both made with the
        // case's tows.
        group.SetConfig(config);
        group.SetNumPaths(3);
        group.UpdatePaths(&mold, &machine);
        group.SetSelected(true);
        scene.RebuildElementsUDTapeEditingView(&group, &mold, &machine, {51, 1});
        int ticks = 0;
        for (const QV3DLinesEntity* e : scene.LinesOf({51, 1})) {
            // A selected group's path lines are red too, but 2 wide; the width of 1 is what
            // singles out the ticks.
            if (e->m_style.colour[0] != 1.0f || e->m_style.width != 1.0f)
                continue;
            const auto& v = e->m_lines->GetData();
            // Each pair of vertices is one tick. Writing the bound as i + 1 < size keeps an empty
            // list from wrapping the unsigned subtraction that size - 1 would need.
            for (std::size_t i = 0; i + 1 < v.size(); i += 2, ++ticks) {
                const Point3d a(v[i].x, v[i].y, v[i].z), b(v[i + 1].x, v[i + 1].y, v[i + 1].z);
                EXPECT_NEAR((a - b).norm(), c.span, 2.0);
            }
        }
        // Without this count the test would pass when no ticks are drawn at all, as the length
        // check would never run.
        EXPECT_GT(ticks, 0);
    }
}

TEST_F(TapeGroupViewsTest, LayoutGroupsGetKeysAndViewsFollowTheirFlags)
{
    CUDTapeLayout layout;
    layout.SetMold(&mold);
    for (UDTapeGroupStyle style : {UDTAPE_PARALLEL, UDTAPE_PARALLEL_PATCH}) {
        auto* g = new CUDTapeGroup;
        g->InitGroup(&mold, style, UDTAPE_SRC_FOOT_PARALLEL, UDTAPE_DEST_TACK, 0, false, nullptr);
        layout.AddGroup(g);
    }
    CUDTapeGroup* plain = layout.GetGroup(0);
    CUDTapeGroup* patch = layout.GetGroup(1);
    // The two groups take opposite flags, so one rebuild shows both outcomes: the plain group's
    // node 51 is visible, the patch's node 53 instead.
    plain->SetShowAll(false);
    patch->SetShowAll(true);
    // No machine in the library lays the paths: the patch's outline is given.
    for (const Point2d& p : {Point2d(0, 0), Point2d(100, 0), Point2d(100, 100)})
        patch->GetOutline().PushBack(p);
    // Read before the rebuild, because keys are handed out while building, one per group in layout
    // order.
    const int before = scene.GetNextEditingKey();
    scene.RebuildElementsUDTapeEditingView(&mold, &layout, {});
    const int k0 = plain->GetEditingViewID(), k1 = patch->GetEditingViewID();
    EXPECT_EQ(k0, before);
    EXPECT_EQ(k1, before + 1);
    EXPECT_EQ(scene.GetTapeEditingKeys(), (std::vector<int>{k0, k1}));
    ASSERT_NE(scene.Node({51, k0}), nullptr);
    EXPECT_TRUE(scene.Node({51, k0})->m_visibilityFlag);
    EXPECT_FALSE(scene.Node({53, k0})->m_visibilityFlag);
    EXPECT_FALSE(scene.Node({51, k1})->m_visibilityFlag);
    EXPECT_TRUE(scene.Node({53, k1})->m_visibilityFlag) << "every tow path of the unselected group";
    EXPECT_TRUE(scene.LinesOf({52, k0}).empty()) << "a parallel group has no outline";
    EXPECT_FALSE(scene.LinesOf({52, k1}).empty());

    // Selecting the patch group brings its own view; its outline is drawn every time.
    patch->SetSelected(true);
    scene.RebuildElementsUDTapeEditingView(&mold, &layout, {Point2d(0, 0), Point2d(1000, 0), Point2d(1000, 1000)});
    // The patch still has its show-all flag set; selection takes precedence over it and swaps
    // which of the two nodes is visible.
    EXPECT_TRUE(scene.Node({51, k1})->m_visibilityFlag);
    EXPECT_FALSE(scene.Node({53, k1})->m_visibilityFlag);
    EXPECT_FLOAT_EQ(scene.LinesOf({52, k1}).at(0)->m_style.colour[1], 0.9f);

    // A group gone from the layout has its nodes emptied; its key is not given back.
    std::unique_ptr<CUDTapeGroup> removed(layout.RemoveGroup(1));
    // RemoveGroup has passed the group to the unique_ptr above, so it is still alive here but no
    // longer reachable through the layout. The rebuild has to find its nodes from the keys the
    // scene remembers.
    scene.RebuildElementsUDTapeEditingView(&mold, &layout, {});
    ASSERT_NE(scene.Node({52, k1}), nullptr);
    EXPECT_TRUE(scene.LinesOf({52, k1}).empty());
    EXPECT_TRUE(scene.LinesOf({51, k1}).empty());
    EXPECT_EQ(scene.GetTapeEditingKeys(), (std::vector<int>{k0}));

    // Without a mould nothing changes.
    scene.RebuildElementsUDTapeEditingView(nullptr, &layout, {});
    EXPECT_EQ(scene.GetTapeEditingKeys(), (std::vector<int>{k0}));
}

} // namespace tapegroupviewstest
