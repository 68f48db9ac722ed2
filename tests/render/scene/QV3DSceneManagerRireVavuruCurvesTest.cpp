// The design scene's lines on and about a sail: fibre paths by material and group,
// sections, chords, verticals, patch nets, geodesics, the flying sail and the centres
// of effort, on the reference main and a fibre layout on a test mold.
#include "render/scene/QV3DSceneManagerRireVavuru.h"

#include "support/FiberGroups.h"
#include "support/HandMesh.h"
#include "support/SailSceneFixture.h"
#include "support/SceneLookups.h"
#include "support/SettingScope.h"
#include "support/TestMold.h"

#include "examples/reference/ReferenceDesigns.h"
#include "fibres/CSailFiberBundle.h"
#include "fibres/CSailFiberLayout.h"
#include "fibres/library/CFiberHeadConfig.h"
#include "geometry/Point3i.h"
#include "geometry/colourRef.h"
#include "geometry/curves/BezierChain.h"
#include "geometry/curves/LeechCurve.h"
#include "geometry/curves/LuffCurve.h"
#include "render/LineList3D.h"
#include "render/Model3D.h"
#include "render/QV3DModelEntity.h"
#include "render/QV3DModelResource.h"
#include "sail/CBasicSail.h"
#include "sail/CSailSection.h"
#include "settings/FiberMaterial.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace designcurvestest {

using referencedesigns::SailKind;

// Rebuilds one kind of sail line at a time in the design scene and reads the result back from its
// scene node. A test sets up a sail or the global settings, calls one of the scene's rebuild
// methods, then looks up line and model entities by a handle pairing a node number with the sail's
// number. Counts, segment numbers and colours are then compared with figures worked out from the
// sail. The main uses number 100, and other sails get node 7 first. Requested labels are recorded
// here, since the centre of effort test checks their text and place.
class CurvesScene : public testsupport::SceneLookups<QV3DSceneManagerRireVavuru> {
public:
    using SceneLookups::SceneLookups;
    // The texts asked for, in order, whether or not a font makes an entity of them.
    QV3DModelEntity2D* CreateTextEntity(std::string text, unsigned fontId, colourRef colour,
                                        QV3DSceneNodeHandle handle, Point3f anchor, Point2d offset,
                                        float minZoom) override
    {
        // Recorded before the base call, so a label counts even if the base call makes no entity
        // for it.
        texts.push_back(text);
        anchors.push_back(anchor);
        return QV3DSceneManagerRireVavuru::CreateTextEntity(text, fontId, colour, handle, anchor, offset, minZoom);
    }
    // Both lists grow together, so an index names the same label in each; clear them as a pair
    // between rebuilds.
    std::vector<std::string> texts;
    std::vector<Point3f> anchors;
};

using DesignCurvesTest = SailSceneFixture<CurvesScene>;

// The line list stores two vertices per segment, so 12 vertices count as 6 segments.
int Segments(const QV3DLinesEntity* e) { return static_cast<int>(e->m_lines->GetData().size() / 2); }

// Copies the four channels into an array so that one comparison checks the whole colour, alpha
// included.
std::array<float, 4> Colour(const QV3DLinesEntity* e)
{
    return {e->m_style.colour[0], e->m_style.colour[1], e->m_style.colour[2], e->m_style.colour[3]};
}

// Three bundles on a flat test mold laying two yarns (three strings: a, b, a): the
// first shows all its strings, the second only its paths, the third is hidden.
struct CurvesFibreLayout {
    // The layout and the bundles keep this mold's address. As a member it is destroyed only after
    // the destructor body has deleted the layout.
    testsupport::TestMold mold{1000000.0, 2000000.0, 200000.0};
    // Owned here, not by the sail: the destructor detaches it and then deletes it.
    CSailFiberLayout* layout = new CSailFiberLayout;
    // Both yarns go into the global library and are taken out again by id; this struct does not
    // delete them itself.
    FiberMaterial* yarnA = new FiberMaterial(CString("CurvesYarnA"), 1.0, 1.0, 0.3, 1400.0, 1000.0);
    FiberMaterial* yarnB = new FiberMaterial(CString("CurvesYarnB"), 1.0, 1.0, 0.3, 1400.0, 1000.0);
    CFiberHeadConfig* head = new CFiberHeadConfig;

    explicit CurvesFibreLayout(CBasicSail& sail) : owner(sail)
    {
        yarnA->SetColor(colourRef(1.0f, 0.0f, 0.0f));
        yarnB->SetColor(colourRef(0.0f, 0.0f, 1.0f));
        GetGlobalSettings()->GetFiberMaterialLib().Add(yarnA);
        GetGlobalSettings()->GetFiberMaterialLib().Add(yarnB);
        head->SetName("CurvesHead");
        head->SetNumStrings(3);
        // Strings name their yarn by id, one entry per string. The order a, b, a gives yarn A two
        // strings for each one of yarn B, which the segment ratio in the line test relies on.
        head->SetMaterials({yarnA->GetId(), yarnB->GetId(), yarnA->GetId()});
        GetGlobalSettings()->GetFiberHeadConfigLib().Add(head);
        layout->SetMold(&mold);
        for (int i = 0; i < 3; ++i) {
            auto* bundle = new CSailFiberBundle(CSailFiberBundle::free_end, CSailFiberBundle::free_end, 0, 0, &mold,
                                                false);
            // The edges of bundle i lie at 0.1 + 0.2i and 0.2 + 0.2i, so the bundles run from 0.1
            // to 0.2, 0.3 to 0.4 and 0.5 to 0.6 without overlapping.
            bundle->SetEdgeCurve(0, testsupport::StraightOutline(0.1, 0.1 + 0.2 * i, 0.5, 0.1 + 0.2 * i));
            bundle->SetEdgeCurve(1, testsupport::StraightOutline(0.1, 0.2 + 0.2 * i, 0.5, 0.2 + 0.2 * i));
            bundle->SetNumPaths(2);
            bundle->SetHeadConfig(head->GetId());
            bundle->SetGroupCol(colourRef(0.0f, 0.5f, 0.0f));
            layout->AddNewBundle(bundle);
        }
        // Indices follow the order of adding. Bundle 1 keeps its defaults, which makes it the
        // path-only case.
        layout->GetFiberAt(0)->SetShowAll(true);
        layout->GetFiberAt(2)->SetShow(false);
        sail.SetFiberLayout(layout);
    }
    // The order matters: the sail must let go of the layout before it is deleted, and the head
    // goes before the yarns whose ids it holds. The libraries are global, so entries left behind
    // would reach later tests.
    ~CurvesFibreLayout()
    {
        owner.SetFiberLayout(nullptr);
        delete layout;
        GetGlobalSettings()->GetFiberHeadConfigLib().erase(head->GetId());
        GetGlobalSettings()->GetFiberMaterialLib().erase(yarnA->GetId());
        GetGlobalSettings()->GetFiberMaterialLib().erase(yarnB->GetId());
    }
    // Used in the destructor, so the sail must outlive this struct.
    CBasicSail& owner;
};

TEST_F(DesignCurvesTest, FibreLinesPerMaterialAndPerShownBundleWithoutAllStrings)
{
    CurvesFibreLayout fibres(*main);
    testsupport::SettingScope<bool> lines(&GlobalSettings::GetFiberShowDiameter, &GlobalSettings::SetFiberShowDiameter,
                                          false);
    // The second pass shows that a rebuild replaces the lines; if it added to them, six entities
    // would be found instead of three.
    for (int pass = 0; pass < 2; ++pass)
        scene.RebuildElementsFibers(main.get(), 100);
    const auto entities = scene.LinesOf({23, 100});
    ASSERT_EQ(entities.size(), 3u) << "yarn A, yarn B, then the second bundle in its group colour";
    for (const QV3DLinesEntity* e : entities)
        EXPECT_FLOAT_EQ(e->m_style.width, 0.7f);
    EXPECT_EQ(Colour(entities[0]), (std::array<float, 4>{1, 0, 0, 1}));
    EXPECT_EQ(Colour(entities[1]), (std::array<float, 4>{0, 0, 1, 1}));
    EXPECT_EQ(Colour(entities[2]), (std::array<float, 4>{0, 0.5f, 0, 1}));
    // Only the first bundle lays strings here: yarn A has two of its three.
    EXPECT_EQ(Segments(entities[0]), 2 * Segments(entities[1]));
    LineList3D own;
    // The expected count comes from the bundle itself, so it holds whatever number of segments a
    // path is split into.
    fibres.layout->GetFiberAt(1)->GetPathLineSegments3D(own, false);
    EXPECT_EQ(Segments(entities[2]), static_cast<int>(own.GetData().size() / 2));
    // With diameters off there must be no tube models in the node, only lines.
    EXPECT_TRUE(scene.EntitiesOf({23, 100}).empty());
}

TEST_F(DesignCurvesTest, FibreTubesInTheWhiteMaterialColouredByTheirYarn)
{
    CurvesFibreLayout fibres(*main);
    testsupport::SettingScope<bool> tubes(&GlobalSettings::GetFiberShowDiameter, &GlobalSettings::SetFiberShowDiameter,
                                          true);
    scene.RebuildElementsFibers(main.get(), 100);
    const auto models = scene.EntitiesOf({23, 100});
    // One model per yarn, not per string or bundle: the three strings of the first bundle make two
    // models.
    ASSERT_EQ(models.size(), 2u);
    for (const QV3DModelEntity* e : models)
        EXPECT_EQ(e->m_materialId, scene.GetMaterialId(CurvesScene::WhiteMaterial));
    EXPECT_FLOAT_EQ(models[0]->m_colour[0], 1.0f);
    EXPECT_FLOAT_EQ(models[1]->m_colour[2], 1.0f);
    EXPECT_EQ(scene.LinesOf({23, 100}).size(), 1u) << "the path-only bundle stays a line";

    // Without a layout the node is only cleared.
    main->SetFiberLayout(nullptr);
    scene.RebuildElementsFibers(main.get(), 100);
    EXPECT_TRUE(scene.EntitiesOf({23, 100}).empty());
    // Detaching did not free the layout, which the fibre struct still owns, so it can be put back.
    main->SetFiberLayout(fibres.layout);
}

TEST_F(DesignCurvesTest, SectionsGiveTwentySegmentsPerHalfAndHighlightTheSelected)
{
    const int sections = static_cast<int>(main->GetSections().size());
    // Section 1 is selected below, and at least one other must remain for the unselected list.
    ASSERT_GT(sections, 1);
    scene.RebuildElementsSailSections(main.get(), 100);
    auto found = scene.LinesOf({16, 100});
    // The prediction setting is not fixed yet, so further entities are allowed after the first.
    ASSERT_GE(found.size(), 1u);
    EXPECT_EQ(Segments(found[0]), 40 * sections);

    main->GetSections()[1]->SetSelected(true);
    // Without prediction curves, a second entity can only be the highlight.
    testsupport::SettingScope<bool> noPrediction(&GlobalSettings::GetLuffPredictionShowSections,
                                                 &GlobalSettings::SetLuffPredictionShowSections, false);
    scene.RebuildElementsSailSections(main.get(), 100);
    found = scene.LinesOf({16, 100});
    ASSERT_EQ(found.size(), 2u);
    // The selected section moves out of the common list instead of being drawn twice: five
    // sections would give 160 segments here and 40 in the highlight.
    EXPECT_EQ(Segments(found[0]), 40 * (sections - 1));
    EXPECT_EQ(Segments(found[1]), 40);
    const colourRef& highlight = GetGlobalSettings()->Get3DSectionHighlightColour();
    EXPECT_EQ(Colour(found[1]), (std::array<float, 4>{highlight.r, highlight.g, highlight.b, highlight.a}));
    main->GetSections()[1]->SetSelected(false);
}

TEST_F(DesignCurvesTest, PredictionCurvesNeverForSpinnakersAsymmetricsOrDhows)
{
    // Switched on so that missing curves can only be due to the kind of sail.
    testsupport::SettingScope<bool> prediction(&GlobalSettings::GetLuffPredictionShowSections,
                                               &GlobalSettings::SetLuffPredictionShowSections, true);
    for (SailKind kind : {SailKind::Spinnaker, SailKind::Asym, SailKind::Dhow}) {
        auto sail = boat.Sail(kind);
        // A first control point away from zero marks a prediction as present, so each section here
        // has something that could be drawn.
        for (CSailSection* s : sail->GetSections())
            s->GetPrediction(0).GetControlPoint(0) = Point3i(1, 0, 1);
        scene.AddSailNode(7);
        scene.RebuildElementsSailSections(sail.get(), 7);
        EXPECT_EQ(scene.LinesOf({16, 7}).size(), 1u) << static_cast<int>(kind);
    }
    // A main with one predicted section gets a second entity of its two curves.
    for (CSailSection* s : main->GetSections())
        s->GetPrediction(0).GetControlPoint(0) = Point3i(0, 0, 0);
    main->GetSections()[0]->GetPrediction(0).GetControlPoint(0) = Point3i(1, 0, 1);
    scene.RebuildElementsSailSections(main.get(), 100);
    const auto found = scene.LinesOf({16, 100});
    ASSERT_EQ(found.size(), 2u);
    // Two curves of 20 segments each, from the one predicted section.
    EXPECT_EQ(Segments(found[1]), 40);
    EXPECT_FLOAT_EQ(found[1]->m_style.colour[3], 1.0f);
}

TEST_F(DesignCurvesTest, EdgeChordsFollowTheSailType)
{
    // Chords along the sail's edges, three or four by kind; each section then adds one chord of
    // its own.
    struct Case {
        SailKind kind;
        int edgeChords;
    };
    for (const Case& c : {Case{SailKind::Main, 3}, Case{SailKind::Spinnaker, 3}, Case{SailKind::GaffMain, 4},
                          Case{SailKind::GaffLow, 4}, Case{SailKind::Dhow, 4}}) {
        auto sail = boat.Sail(c.kind);
        scene.AddSailNode(7);
        scene.RebuildElementsSailChords(sail.get(), 7);
        const auto found = scene.LinesOf({17, 7});
        ASSERT_EQ(found.size(), 1u) << "no highlight entity without a selected section";
        // A main with five sections would give 3 + 5 = 8 segments, a gaff main 4 + 5 = 9.
        EXPECT_EQ(Segments(found[0]), c.edgeChords + static_cast<int>(sail->GetSections().size()))
            << static_cast<int>(c.kind);
    }
    main->GetSections()[0]->SetSelected(true);
    scene.RebuildElementsSailChords(main.get(), 100);
    const auto found = scene.LinesOf({17, 100});
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(Segments(found[1]), 1);
    main->GetSections()[0]->SetSelected(false);
}

TEST_F(DesignCurvesTest, VerticalsTangentsAndGeodesics)
{
    scene.RebuildElementsSailVerticals(main.get(), 100);
    const auto verticals = scene.LinesOf({13, 100});
    ASSERT_EQ(verticals.size(), 1u);
    // Each Bezier piece of the luff, maximum and leech curves is drawn as 20 segments, so three
    // single-piece curves would give 60.
    const int pieces = static_cast<int>(main->GetLuffBCurve().GetCurve().size() + main->GetMaxBCurve().GetCurve().size() +
                                        main->GetLeechBCurve().GetCurve().size());
    EXPECT_EQ(Segments(verticals[0]), 20 * pieces);
    EXPECT_EQ(Colour(verticals[0])[0], scene.GetLineStyle(3).colour[0]);

    scene.RebuildElementsSailTangents(main.get(), 100);
    const auto nets = scene.LinesOf({25, 100});
    ASSERT_EQ(nets.size(), 1u);
    // Eight strips of three segments make 24 per patch, so two patches give 48. Zero would pass
    // this check too, hence the next one.
    EXPECT_EQ(Segments(nets[0]) % 24, 0) << "eight three-segment strips per patch";
    EXPECT_GT(Segments(nets[0]), 0);

    scene.RebuildElementsSailGeodesics(main.get(), 100);
    // Geodesics may be absent altogether; the rule checked is that an entity, once made, is not
    // empty.
    for (const QV3DLinesEntity* e : scene.LinesOf({26, 100}))
        EXPECT_GT(Segments(e), 0) << "empty lists make no entity";
}

TEST_F(DesignCurvesTest, FlyingSailMeshWithoutSailFillsOnlyTheMeshNode)
{
    testsupport::HandMesh mesh;
    scene.RebuildElementsFlyingSail(main.get(), nullptr, 100);
    EXPECT_EQ(scene.LinesOf({27, 100}).size(), 3u) << "sections, chords and verticals";
    // The second call has a mesh but no sail: it must empty node 27, filled by the first call, and
    // put the mesh edges in node 28.
    scene.RebuildElementsFlyingSail(nullptr, &mesh, 100);
    EXPECT_TRUE(scene.LinesOf({27, 100}).empty());
    const auto edges = scene.LinesOf({28, 100});
    ASSERT_EQ(edges.size(), 1u);
    ASSERT_EQ(Segments(edges[0]), 6);
    // Vertex 1 is the end of the first segment. At 100000 model units to the metre, its x of
    // 200000 stands for 2 m.
    const LineList3D::Vertex& v = edges[0]->m_lines->GetData()[1];
    EXPECT_FLOAT_EQ(v.x, 200000.0f) << "metres to model units";
}

TEST_F(DesignCurvesTest, CentresOfEffortWithTheirMeanForTwoOrMore)
{
    // The labels are written in the user's units, so metres are fixed for the expected texts.
    testsupport::SettingScope<GlobalSettings::UiUnits_t> metres(&GlobalSettings::GetUiUnits,
                                                                &GlobalSettings::SetUiUnits, GlobalSettings::UNITS_M);
    // The label takes the second point of the pair: z = 100000 reads as 1.00 m. A single centre
    // gets no mean.
    scene.RebuildElementsCoE({{Point3d(0, 0, 0), Point3d(0, 0, 100000)}}, 5000.0f, 0);
    EXPECT_EQ(scene.EntitiesOf({35, 0}).size(), 1u);
    ASSERT_EQ(scene.texts.size(), 1u);
    EXPECT_EQ(scene.texts[0], "GC: (0.00, 0.00, 1.00)");

    scene.texts.clear();
    scene.anchors.clear();
    // The mean comes last, after the two centres: (100000 + 300000) / 2 = 200000, shown as 2.00.
    scene.RebuildElementsCoE({{Point3d(0, 0, 0), Point3d(0, 0, 100000)}, {Point3d(0, 0, 0), Point3d(0, 0, 300000)}},
                             5000.0f, 0);
    const auto spheres = scene.EntitiesOf({35, 0});
    ASSERT_EQ(spheres.size(), 3u);
    ASSERT_EQ(scene.texts.size(), 3u);
    EXPECT_EQ(scene.texts[2], "GC tot: (0.00, 0.00, 2.00)");
    EXPECT_FLOAT_EQ(scene.anchors[2].z, 200000.0f);
    // The mean's sphere is the template moved to it: its vertices lie within the radius.
    for (const ModelVertex& v : spheres[2]->m_resource->m_model->Vertices())
        EXPECT_NEAR(v.position.z, 200000.0f, 5001.0f);
    EXPECT_EQ(spheres[2]->m_materialId, scene.GetMaterialId(CurvesScene::BlackMaterial));

    // An empty list must still clear the spheres of the call before.
    scene.RebuildElementsCoE({}, 5000.0f, 0);
    EXPECT_TRUE(scene.EntitiesOf({35, 0}).empty());
}

} // namespace designcurvestest
