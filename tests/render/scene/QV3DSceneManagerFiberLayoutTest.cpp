// The fibre layout editor's scene: its pick record, styles and materials, the mould
// and its grid, measurement lines, pick spheres, picking and dragging, overlays, and
// the bundles' editing views keyed per bundle.
#include "render/scene/QV3DSceneManagerFiberLayout.h"

#include "support/FiberGroups.h"
#include "support/SailSceneFixture.h"
#include "support/SceneLookups.h"
#include "support/SettingScope.h"
#include "support/TestMold.h"

#include "fibres/CFiberDistMeasure.h"
#include "fibres/CSailFiberBundle.h"
#include "fibres/CSailFiberLayout.h"
#include "fibres/CUDTapeGroup.h"
#include "fibres/CUDTapeOutline.h"
#include "molds/CVSSailMold.h"
#include "render/LineList3D.h"
#include "render/ModelMaterial.h"
#include "render/QV3DCADCamera.h"
#include "render/QV3DModelEntity.h"
#include "render/QV3DModelEntity2D.h"
#include "render/QV3DRenderSystem.h"
#include "render/QV3DSceneGraph.h"
#include "sail/CBasicSail.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace fiberlayoutscenetest {

using testsupport::TestMold;

// Scene under test with a recorder for overlay text. It also opens the pick point colour lookup
// and the node lookup to the tests.
class EditorScene : public testsupport::SceneLookups<QV3DSceneManagerFiberLayout> {
public:
    using QV3DSceneManagerFiberLayout::GetSelectPointCol;
    using SceneLookups::SceneLookups;
    QV3DSceneNode* Node(QV3DSceneNodeHandle h) const { return FindNode(h); }
    // Notes the text and its offset, then forwards to the real implementation. The overlay wording
    // can thus be checked even when no font is loaded and no entity results.
    QV3DModelEntity2D* CreateTextEntity(std::string text, unsigned fontId, colourRef colour,
                                        QV3DSceneNodeHandle handle, Point2d offset) override
    {
        texts.push_back(text);
        textOffsets.push_back(offset);
        return QV3DSceneManagerFiberLayout::CreateTextEntity(text, fontId, colour, handle, offset);
    }
    // Filled in step with textOffsets, so equal indices belong to the same call. Neither is
    // cleared between rebuilds.
    std::vector<std::string> texts;
    std::vector<Point2d> textOffsets;
};

// Joins a sail, a fibre layout and a box-sized test mould, so that both the layout and the sail
// can be handed to the scene. Bundles are added by each test as needed.
class FiberLayoutSceneTest : public SailSceneFixture<EditorScene> {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the sail in main is used two lines further down.
        SailSceneFixture::SetUp();
        layout->SetMold(&mold);
        // The sail gets a plain pointer while the fixture's unique_ptr keeps ownership, so bundles
        // added to the layout later are seen through the sail as well.
        main->SetFiberLayout(layout.get());
    }
    void TearDown() override
    {
        // Detached while the sail is still there, and before the base class tears down, so the
        // sail is not left holding a layout that this fixture owns.
        main->SetFiberLayout(nullptr);
        SailSceneFixture::TearDown();
    }
    // Adds a two-path bundle between two straight edges, the second 0.1 beyond the first:
    // AddBundle(0.3) runs between 0.3 and 0.4. The result is the layout's own pointer, and the
    // first bundle added has index 0.
    CSailFiberBundle* AddBundle(double z)
    {
        auto* bundle =
            new CSailFiberBundle(CSailFiberBundle::free_end, CSailFiberBundle::free_end, 0, 0, &mold, false);
        bundle->SetEdgeCurve(0, testsupport::StraightOutline(0.1, z, 0.5, z));
        bundle->SetEdgeCurve(1, testsupport::StraightOutline(0.1, z + 0.1, 0.5, z + 0.1));
        bundle->SetNumPaths(2);
        return layout->AddNewBundle(bundle);
    }

    TestMold mold{1000000.0, 2000000.0, 200000.0};
    std::unique_ptr<CSailFiberLayout> layout = std::make_unique<CSailFiberLayout>();
};

// Walks one record through its states: it converts to true when both the point index and the owner
// are set. Zero is a valid value for either, so a test against zero would be wrong for both.
TEST(FiberSelectPointTest, TrueOnlyWhenItNamesItsPointAndItsOwner)
{
    fiberSelectPoint p;
    EXPECT_FALSE(p);
    EXPECT_EQ(p.data, 0) << "display kind starts at 0";
    EXPECT_EQ(p.selType, fiberSelType_t{});
    EXPECT_TRUE(p.enabled);
    p.index = 0;
    // The index alone is not enough while the owner is still unset.
    EXPECT_FALSE(p);
    p.ownerId = 0;
    EXPECT_TRUE(p);
    p.index = -1;
    EXPECT_FALSE(p);
    const fiberSelectPoint full(Point2i(1, 2), Point3i(3, 4, 5), 6, 7, 8, fiberSelType_t{2});
    EXPECT_TRUE(full);
    // The constructor takes several plain integers in a row; this pins the first of them, 6, to
    // the pick radius.
    EXPECT_EQ(full.pickRadius, 6);
}

TEST_F(FiberLayoutSceneTest, StylesMaterialsAndTheirColours)
{
    // No view has been built yet, so this is the first key a bundle or tape group would get.
    EXPECT_EQ(scene.GetNextEditingKey(), 1);
    EXPECT_NE(scene.GetEditorMaterial(1), scene.GetEditorMaterial(2));
    EXPECT_NE(scene.GetEditorMaterial(2), scene.GetEditorMaterial(3));
    EXPECT_TRUE(scene.GetEditorStyle(5).stipple);
    EXPECT_FLOAT_EQ(scene.GetEditorStyle(5).width, 2.0f);
    EXPECT_FLOAT_EQ(scene.GetEditorStyle(4).colour[2], 0.03f);
    EXPECT_FLOAT_EQ(scene.GetEditorStyle(1).depthBias, -0.0005f);

    // Carries the colours from the global settings into the materials and line styles, so the
    // checks below compare with the settings and not with fixed numbers.
    scene.UpdateMaterials();
    const colourRef fibre = GetGlobalSettings()->GetFiberSurfaceColor();
    // The editor's first material and the general surface material are both expected in the fibre
    // colour, with no highlight.
    for (unsigned id : {scene.GetEditorMaterial(1), scene.GetMaterialId(EditorScene::SurfaceMaterial)}) {
        const ModelMaterial* m = system.GetMaterial(id);
        ASSERT_NE(m, nullptr);
        EXPECT_FLOAT_EQ(m->m_diffuse[0], fibre.r);
        EXPECT_FLOAT_EQ(m->m_specular, 0.0f);
        EXPECT_FLOAT_EQ(m->m_shininess, 10.0f);
    }
    EXPECT_FLOAT_EQ(system.GetMaterial(scene.GetEditorMaterial(2))->m_alpha, 0.4f);
    EXPECT_FLOAT_EQ(scene.GetLineStyle(1).colour[0], GetGlobalSettings()->GetFiberPanelOutlineColor().r);
}

TEST_F(FiberLayoutSceneTest, SurfaceMouldShowsItsSailAndTheGridJoinsPointsOnIt)
{
    CVSSailMold surface(main.get());
    scene.RebuildElementsSailMold(&surface, 100);
    EXPECT_EQ(scene.EntitiesOf({11, 100}).size(), 1u);
    EXPECT_EQ(scene.LinesOf({12, 100}).size(), 1u);

    constexpr int kSpacing = 100000;
    // Grid lines lie on the test mould, with neighbouring points 100000 apart in plan.
    scene.RebuildElementsSailMoldGrid(&mold, 100, kSpacing);
    const auto grid = scene.LinesOf({29, 100});
    ASSERT_EQ(grid.size(), 1u);
    const auto& v = grid[0]->m_lines->GetData();
    ASSERT_GT(v.size(), 2u);
    // Vertices come in pairs, one pair per grid segment, so the index moves by two and never
    // compares the end of one segment with the start of the next.
    for (size_t i = 0; i + 1 < v.size(); i += 2) {
        // Length is measured in x and z alone: the spacing applies in plan, and the height of the
        // mould surface would make the true length greater.
        const double length = std::hypot(v[i + 1].x - v[i].x, v[i + 1].z - v[i].z);
        EXPECT_NEAR(length, kSpacing, 1.0) << "neighbours only";
        // Exact equality is meant here: both ends of a column segment carry the same x, and both
        // ends of a row segment the same z.
        EXPECT_TRUE(v[i].x == v[i + 1].x || v[i].z == v[i + 1].z) << "along a column or a row";
        EXPECT_GE(v[i].x, -1.0f) << "the mould starts at x 0: no point off it";
    }

    // A spacing past the mould's extent and margins leaves one column: no segment
    // across; a spacing of nothing builds nothing rather than looping.
    scene.RebuildElementsSailMoldGrid(&mold, 100, 5000000);
    EXPECT_TRUE(scene.LinesOf({29, 100}).empty());
    scene.RebuildElementsSailMoldGrid(&mold, 100, 0);
    EXPECT_TRUE(scene.LinesOf({29, 100}).empty());
    scene.RebuildElementsSailMoldGrid(&mold, 100, -5);
    EXPECT_TRUE(scene.LinesOf({29, 100}).empty());
}

TEST_F(FiberLayoutSceneTest, MeasurementsAreShownInTheirColoursUnderTheSailNode)
{
    // One measure is shown and selected, the other hidden, so a single rebuild checks the colour
    // and the filtering together.
    layout->AddDistanceMeasure();
    layout->AddDistanceMeasure();
    layout->GetDistanceMeasureAt(0)->SetP1(Point3i(0, 0, 0));
    layout->GetDistanceMeasureAt(0)->SetP2(Point3i(1000, 0, 0));
    layout->GetDistanceMeasureAt(0)->SetShow(true);
    layout->GetDistanceMeasureAt(0)->SetSelected(true);
    layout->GetDistanceMeasureAt(1)->SetShow(false);
    // The 100 names the sail node to build under, whereas the lines themselves are read back from
    // node {54, 0}.
    scene.RebuildElementsMeasurements(&mold, layout.get(), 100);
    ASSERT_NE(scene.Node({54, 0}), nullptr);
    const auto lines = scene.LinesOf({54, 0});
    ASSERT_EQ(lines.size(), 1u);
    const auto& v = lines[0]->m_lines->GetData();
    // One segment has two vertices, so a second measure would have made this four.
    ASSERT_EQ(v.size(), 2u) << "the hidden measure draws nothing";
    EXPECT_EQ(v[0].colour[1], 255) << "selected: green";
    EXPECT_FLOAT_EQ(lines[0]->m_style.width, 2.0f);

    // The count of one shows that the earlier lines were neither removed nor doubled.
    scene.RebuildElementsMeasurements(&mold, layout.get(), 7);
    EXPECT_EQ(scene.LinesOf({54, 0}).size(), 1u) << "no sail node 7: nothing changes";
}

// A parallel view of 200 by 200 pixels whose centre pixel (100, 100) is where the model origin
// lands. The tests take that as their reference point. The matrices are updated last because they
// depend on the fields set above.
QV3DCADCamera EditorCamera()
{
    QV3DCADCamera camera;
    camera.m_width = 200;
    camera.m_height = 200;
    camera.m_perspective = false;
    camera.m_pan[2] = -4.0;
    camera.UpdateViewMatrices();
    return camera;
}

TEST_F(FiberLayoutSceneTest, PickSpheresPlaceTheirPointsAndOnlyValidLargeOnes)
{
    QV3DCADCamera camera = EditorCamera();
    scene.ProcessSceneGraph();
    std::vector<fiberSelectPoint> a(2), b(1), c(2);
    c[1].enabled = false;
    // A value the projection would not give for the origin, so a later (100, 100) proves that the
    // disabled point was placed as well.
    c[1].screenPoint = Point2i(-9, -9);
    a[1].data = 6;
    scene.RebuildElementsSelectPoints(camera, a, b, c, {2, 0});
    int spheres = 0;
    // Spheres are numbered through a, b and c in turn. Six slots cover the five points and one
    // more, where nothing should appear.
    for (int i = 0; i < 6; ++i)
        spheres += static_cast<int>(scene.EntitiesOf({36, i}).size());
    EXPECT_EQ(spheres, 4) << "two, one and the valid one of c";
    EXPECT_EQ(a[0].screenPoint, Point2i(100, 100));
    EXPECT_EQ(c[1].screenPoint, Point2i(100, 100)) << "placed although not shown";
    // The cast cuts off the fraction: a factor of 2 gives 2 x 2.75 + 1 = 6.5 and so a radius of 6.
    EXPECT_EQ(a[0].pickRadius, static_cast<int>(GetGlobalSettings()->GetSelectPointDisplayRadiusFactor() * 2.75 + 1.0));
    // Number 1 is the second point of a, the one given kind 6 above.
    EXPECT_FLOAT_EQ(scene.EntitiesOf({36, 1})[0]->m_colour[1], 1.0f) << "display kind 6: green";
    EXPECT_EQ(b[0].screenPoint, Point2i(0, 0)) << "b keeps its place";

    struct Kind {
        int data;
        colourRef colour;
    };
    // Covers each colour once or more: 1 is blue, 3 grey and 7 green like 6 above, while 9 ends up
    // black just as 0 does.
    for (const Kind& k : {Kind{0, {0.0f, 0.0f, 0.0f}}, Kind{1, {0.0f, 0.0f, 1.0f}}, Kind{3, {0.4f, 0.4f, 0.4f}},
                          Kind{7, {0.0f, 1.0f, 0.0f}}, Kind{9, {0.0f, 0.0f, 0.0f}}}) {
        fiberSelectPoint p;
        p.data = k.data;
        const colourRef got = scene.GetSelectPointCol(p);
        // The three channels are put in vectors so that one comparison covers them and a failure
        // prints all of them.
        EXPECT_EQ(std::vector<float>({got.r, got.g, got.b}), std::vector<float>({k.colour.r, k.colour.g, k.colour.b}))
            << k.data;
    }
}

TEST_F(FiberLayoutSceneTest, PickingTakesTheFirstPointInReachAndDragsOnlyBundlePoints)
{
    QV3DCADCamera camera = EditorCamera();
    scene.ProcessSceneGraph();
    // A reference to the scene's own list, so the edits below are what OnSelect and
    // UpdateSelectPoint work on.
    auto& picks = scene.GetSelectPoints();
    picks.resize(3);
    picks[0].modelPoint = Point3i(100000, 0, 100000) * 100; // far off the view
    picks[1].modelPoint = Point3i(0, 0, 0);
    // One model unit from its neighbour, so both lie within reach of the same click and the order
    // in the list has to decide.
    picks[2].modelPoint = Point3i(1, 0, 0);
    EXPECT_EQ(scene.OnSelect(Point2d(100, 100), camera), 1) << "the earlier of two in reach";
    EXPECT_EQ(scene.OnSelect(Point2d(10, 10), camera), -1);
    // Three points have indices 0 to 2; anything beyond either end gives null.
    EXPECT_EQ(scene.GetSelectPoint(3), nullptr);
    EXPECT_EQ(scene.GetSelectPoint(-1), nullptr);

    CSailFiberBundle* bundle = AddBundle(0.3);
    // Copied before dragging, so the comparisons below have the original position to hold against.
    const Point3d before = bundle->GetEdgeCurve(0).GetControlPoint(1);
    picks[1].index = 1;
    // The ids fit bundle 0 and its control point 1 exactly, which leaves the selection type as the
    // one thing that can stop the first drag.
    picks[1].ownerId = 0;
    picks[1].selType = fiberSelType_t{1}; // a density measure's point
    scene.UpdateSelectPoint(layout.get(), Point2d(120, 120), 1, camera, false);
    EXPECT_EQ(bundle->GetEdgeCurve(0).GetControlPoint(1), before) << "a measure's point does not move bundle 0";
    picks[1].selType = fiberSelType_t{};
    // The same call with the default selection type does move the control point, so the earlier
    // refusal came from the type alone.
    scene.UpdateSelectPoint(layout.get(), Point2d(120, 120), 1, camera, false);
    EXPECT_NE(bundle->GetEdgeCurve(0).GetControlPoint(1), before);
    // There is no pick point 9; the call has to come back without touching anything out of range.
    scene.UpdateSelectPoint(layout.get(), Point2d(120, 120), 9, camera, false);
}

TEST_F(FiberLayoutSceneTest, OverlayTextStandsRightOfTheViewAndTheBandOnlyBetweenCorners)
{
    QV3DCADCamera camera = EditorCamera();
    scene.ProcessSceneGraph();
    // The overlay writes coordinates in the user's unit, so the unit is set here for the text
    // search below to be independent of the machine's settings.
    testsupport::SettingScope<GlobalSettings::UiUnits_t> metres(&GlobalSettings::GetUiUnits,
                                                                &GlobalSettings::SetUiUnits, GlobalSettings::UNITS_M);
    scene.RebuildOverlays(Point2d(100, 100), 0, camera, Point2i(5, 5), Point2i(5, 5));
    ASSERT_EQ(scene.texts.size(), 1u);
    const std::string& text = scene.texts[0];
    EXPECT_EQ(text.front(), '(');
    EXPECT_NE(text.find("m, "), std::string::npos) << text;
    // The text is set back from the right side of the 200 pixel view by 8 pixels a character and a
    // margin of 25. Ten characters would start at 200 - 80 - 25 = 95.
    EXPECT_DOUBLE_EQ(scene.textOffsets[0].x, 200.0 - 8.0 * text.size() - 25.0);
    EXPECT_DOUBLE_EQ(scene.textOffsets[0].y, 20.0);
    EXPECT_EQ(scene.GetNumTextEntities(), 0) << "no font, no text entity; and no band for equal corners";
    // Different corners span a rectangle. With still no font for the text, the one entity counted
    // is the band.
    scene.RebuildOverlays(Point2d(100, 100), 0, camera, Point2i(5, 5), Point2i(50, 40));
    EXPECT_EQ(scene.GetNumTextEntities(), 1) << "the band";
}

TEST_F(FiberLayoutSceneTest, DensityMapIsATexturedGridWhosePictureReplacesTheLastOne)
{
    AddBundle(0.3);
    scene.RebuildDPIMap(layout.get(), 100);
    const std::vector<QV3DModelEntity*> maps = scene.EntitiesOf({30, 100});
    ASSERT_EQ(maps.size(), 1u);
    EXPECT_EQ(maps[0]->m_materialId, scene.GetEditorMaterial(3));
    // The pointer is kept over the next rebuild on purpose: the material stays and just its
    // texture id changes, which is read through it again below.
    const ModelMaterial* material = system.GetMaterial(scene.GetEditorMaterial(3));
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->m_specular, 0.0f);
    // Remembered to check after the second build that this texture was released, not merely
    // replaced in the material.
    const unsigned first = material->m_textureId;
    ASSERT_NE(first, 0u);
    ASSERT_NE(system.GetTexture(first), nullptr);

    scene.RebuildDPIMap(layout.get(), 100);
    EXPECT_EQ(scene.EntitiesOf({30, 100}).size(), 1u);
    EXPECT_NE(material->m_textureId, first);
    EXPECT_EQ(system.GetTexture(first), nullptr) << "the last picture is not left behind";

    // A layout whose mould gives no grid leaves the node empty and the picture as it was.
    const unsigned kept = material->m_textureId;
    // Never given a mould, unlike the fixture's layout. The map drawn for the earlier layout has
    // to go all the same.
    CSailFiberLayout noMould;
    scene.RebuildDPIMap(&noMould, 100);
    EXPECT_TRUE(scene.EntitiesOf({30, 100}).empty());
    EXPECT_EQ(material->m_textureId, kept);
    // A null layout is accepted and treated like one without a grid.
    scene.RebuildDPIMap(nullptr, 100);
    EXPECT_TRUE(scene.EntitiesOf({30, 100}).empty());
}

TEST_F(FiberLayoutSceneTest, BundlesGetKeysFromOneAndViewsFollowTheirFlags)
{
    CSailFiberBundle* shown = AddBundle(0.1);
    CSailFiberBundle* all = AddBundle(0.3);
    all->SetShowAll(true);
    for (CSailFiberBundle* b : {shown, all}) {
        // Both flags are set on both bundles, so whichever flag is cleared afterwards tells which
        // view was really built.
        b->SetEditingViewDirtyMainPath();
        b->SetEditingViewDirtyAllPaths();
    }
    QV3DCADCamera camera = EditorCamera();
    // The last argument asks for the handles of unselected bundles to be visible. It is off here
    // and on in the next call.
    scene.RebuildElementsFibersEditingView(main.get(), 100, camera, false);
    EXPECT_EQ(shown->GetEditingViewBundleID(), 1);
    EXPECT_EQ(all->GetEditingViewBundleID(), 2);
    EXPECT_EQ(scene.GetEditingKeys(), (std::vector<int>{1, 2}));
    EXPECT_FALSE(shown->GetEditingViewDirtyMainPath());
    EXPECT_TRUE(all->GetEditingViewDirtyMainPath()) << "not shown: not built, still dirty";
    // This bundle shows all its paths, so that view was built and its flag cleared, the mirror
    // image of the bundle above.
    EXPECT_FALSE(all->GetEditingViewDirtyAllPaths());
    EXPECT_TRUE(scene.Node({40, 1})->m_visibilityFlag);
    EXPECT_FALSE(scene.Node({41, 1})->m_visibilityFlag) << "handles of unselected bundles on request only";
    EXPECT_FALSE(scene.Node({40, 2})->m_visibilityFlag);
    EXPECT_TRUE(scene.Node({42, 2})->m_visibilityFlag);
    EXPECT_FALSE(scene.LinesOf({40, 1}).empty());
    EXPECT_FALSE(scene.LinesOf({41, 1}).empty()) << "the unselected bundle's handles";

    scene.RebuildElementsFibersEditingView(main.get(), 100, camera, true);
    // The handles had been built by the first call already; the request changes the node's
    // visibility.
    EXPECT_TRUE(scene.Node({41, 1})->m_visibilityFlag);

    // A removed bundle's nodes stay, emptied; keys are not given back.
    layout->DeleteBundle(0);
    scene.RebuildElementsFibersEditingView(main.get(), 100, camera, true);
    ASSERT_NE(scene.Node({40, 1}), nullptr);
    // Key 1 belonged to the bundle just deleted. Its node was asserted to exist above, so an empty
    // list here means emptied and not absent.
    EXPECT_TRUE(scene.LinesOf({40, 1}).empty());
    EXPECT_TRUE(scene.LinesOf({41, 1}).empty());
    EXPECT_EQ(scene.GetEditingKeys(), (std::vector<int>{2}));
    AddBundle(0.5);
    scene.RebuildElementsFibersEditingView(main.get(), 100, camera, true);
    // The new bundle takes 3 although 1 is free, so a key never comes to mean a different bundle.
    EXPECT_EQ(scene.GetEditingKeys(), (std::vector<int>{2, 3}));
}

} // namespace fiberlayoutscenetest

namespace fiberlayoutscenetest {

// Adds the separate steps of the tape view to the editor scene, so that outline, single view and
// all-paths view can each be built into a node alone.
class TapeViewScene : public EditorScene {
public:
    using EditorScene::EditorScene;
    using QV3DSceneManagerFiberLayout::RebuildElementsUDTapeEditingView;
    using QV3DSceneManagerFiberLayout::RebuildElementsUDTapeEditingViewAllPaths;
    using QV3DSceneManagerFiberLayout::RebuildElementsUDTapeEditingViewOutline;
    void AddUnderDesign(QV3DSceneNodeHandle h) { m_sceneGraph.AddNode(h, FindNode({2, 0})); }
};

// Feeds a hand-made tape group straight to the view builders, with no sail, layout or machine. Its
// paths are never computed, so what is drawn comes from the edge points, outline and ellipse
// corners set here.
class TapeViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        scene.InitMaterials();
        scene.InitSceneGraph();
        // One node each for the group's view, its outline and its all-paths view, all under key 1.
        for (int type : {51, 52, 53})
            scene.AddUnderDesign({type, 1});
        // Each point has its own coordinates so it can be recognised in the output: point 2 is
        // (2000, 1000) and point 4 is (4000, 2000).
        for (int i : {1, 2, 3, 4})
            group.SetEdgePoint(i, Point2d(1000.0 * i, 500.0 * i));
        for (const Point2d& p : {Point2d(0, 0), Point2d(100, 0), Point2d(100, 100)})
            group.GetOutline().PushBack(p);
        group.SetEllipseCorner(1, Point2d(10, 20));
        group.SetEllipseCorner(2, Point2d(30, 40));
    }
    std::vector<const LineList3D*> Lists(QV3DSceneNodeHandle h) const
    {
        std::vector<const LineList3D*> out;
        for (const QV3DLinesEntity* e : scene.LinesOf(h))
            out.push_back(e->m_lines);
        return out;
    }
    // Declared ahead of scene, which is given its address: members are built in this order and
    // destroyed in reverse, so the system outlives the scene.
    QV3DRenderSystem system{nullptr, 0};
    TapeViewScene scene{&system};
    CUDTapeGroup group;
    TestMold mold{1000000.0, 2000000.0, 200000.0};
};

TEST_F(TapeViewTest, OnlyPatchAndEllipseGroupsHaveOutlines)
{
    const std::vector<Point2d> editing{{1, 1}, {2, 2}};
    // The edited points are passed for these styles too, to show that the style alone rules the
    // outline out.
    for (UDTapeGroupStyle style : {UDTAPE_RADIAL, UDTAPE_PARALLEL, UDTAPE_FIBER}) {
        group.SetStyle(style);
        scene.RebuildElementsUDTapeEditingViewOutline(&group, {52, 1}, editing);
        EXPECT_TRUE(scene.LinesOf({52, 1}).empty()) << style;
    }
    // Unselected: the stored outline, and an ellipse group's box stippled beside it.
    group.SetStyle(UDTAPE_PARALLEL_ELLIPSE);
    scene.RebuildElementsUDTapeEditingViewOutline(&group, {52, 1}, editing);
    auto lines = scene.LinesOf({52, 1});
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->m_lines->GetData().size(), 4u) << "three points, two segments";
    EXPECT_FLOAT_EQ(lines[0]->m_style.colour[0], 0.25f);
    EXPECT_FLOAT_EQ(lines[0]->m_style.depthBias, -0.0006f);
    EXPECT_TRUE(lines[1]->m_style.stipple);
    EXPECT_EQ(lines[1]->m_lines->GetData().size(), 8u) << "the box closed in four segments";
    // The corners are P (10, 20) and Q (30, 40). Vertices 0 and 1 are the first side, from (10,
    // 20) to (30, 20), and vertex 3 ends the second side at (30, 40).
    EXPECT_FLOAT_EQ(lines[1]->m_lines->GetData()[1].x, 30.0f) << "(Q.x, 0, P.y) after (P.x, 0, P.y)";
    EXPECT_FLOAT_EQ(lines[1]->m_lines->GetData()[1].z, 20.0f);
    EXPECT_FLOAT_EQ(lines[1]->m_lines->GetData()[3].z, 40.0f) << "then (Q.x, 0, Q.y)";

    // Selected: the points being edited, a radial patch's run from edge point 2 to 4.
    group.SetSelected(true);
    group.SetStyle(UDTAPE_RADIAL_PATCH);
    scene.RebuildElementsUDTapeEditingViewOutline(&group, {52, 1}, editing);
    lines = scene.LinesOf({52, 1});
    ASSERT_EQ(lines.size(), 1u);
    const auto& v = lines[0]->m_lines->GetData();
    // Four points in a row make three segments, hence six vertices.
    ASSERT_EQ(v.size(), 6u) << "edge point 2, two edited points, edge point 4";
    // Both checks expect 2000 but from different points: x of edge point 2 is 1000 x 2, and z of
    // edge point 4 is 500 x 4.
    EXPECT_FLOAT_EQ(v.front().x, 2000.0f);
    EXPECT_FLOAT_EQ(v.back().z, 2000.0f);
    EXPECT_FLOAT_EQ(lines[0]->m_style.colour[1], 0.9f);
    // Selected without points being edited: the stored outline again.
    scene.RebuildElementsUDTapeEditingViewOutline(&group, {52, 1}, {});
    ASSERT_EQ(scene.LinesOf({52, 1}).size(), 1u);
    EXPECT_EQ(scene.LinesOf({52, 1})[0]->m_lines->GetData().size(), 4u);
}

TEST_F(TapeViewTest, SelectedGroupsShowTheirConstructionBiasedToTheFront)
{
    group.SetStyle(UDTAPE_PARALLEL);
    scene.RebuildElementsUDTapeEditingView(&group, &mold, nullptr, {51, 1});
    EXPECT_TRUE(scene.LinesOf({51, 1}).empty()) << "no paths, not selected: nothing";
    EXPECT_TRUE(scene.EntitiesOf({51, 1}).empty());
    group.SetSelected(true);
    // Nothing but the selection has changed since the empty result above, so the lines found next
    // are due to it.
    scene.RebuildElementsUDTapeEditingView(&group, &mold, nullptr, {51, 1});
    const auto lines = scene.LinesOf({51, 1});
    ASSERT_EQ(lines.size(), 1u) << "the construction lines, without a machine too";
    const auto& v = lines[0]->m_lines->GetData();
    // Two segments over the four edge points, the last vertex being edge point 4.
    ASSERT_EQ(v.size(), 4u);
    EXPECT_FLOAT_EQ(v[3].x, 4000.0f);
    EXPECT_FLOAT_EQ(v[3].z, 2000.0f) << "(x, y) as (x, 0, y)";
    EXPECT_FLOAT_EQ(lines[0]->m_style.depthBias, -0.5f);
    EXPECT_FLOAT_EQ(lines[0]->m_style.colour[1], 0.75f);

    // The group is still selected, yet this view has no construction lines: without paths it stays
    // empty.
    scene.RebuildElementsUDTapeEditingViewAllPaths(&group, &mold, nullptr, {53, 1});
    EXPECT_TRUE(scene.LinesOf({53, 1}).empty());
    EXPECT_TRUE(scene.EntitiesOf({53, 1}).empty());
}

} // namespace fiberlayoutscenetest
