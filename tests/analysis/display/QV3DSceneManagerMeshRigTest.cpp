// The rig beam analysis in the analysis scene: the settings and structure plots of a
// model's input and the deformed-rig and displacement plots of its results, on rigs
// built by hand (no solver).
#include "AnalysisSceneFixtures.h"
#include "RigBeamSceneFixtures.h"

#include "geometry/ModelRounding.h"
#include "render/LineList3D.h"
#include "render/Model3D.h"
#include "render/QV3DModelResource.h"
#include "render/ResultPicture.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace rigplotdisplaytest {

using rigbeamscene::HandRig;
using rigbeamscene::OneMastIds;

// A text the plots anchored in the rig, as asked for.
struct RigPlotText {
    std::string text;
    Point3f anchor;
};

class RigPlotScene : public testsupport::SceneLookups<QV3DSceneManagerMesh> {
public:
    using SceneLookups::SceneLookups;
    using QV3DSceneManagerMesh::GetBeamElemOval;

    QV3DModelEntity2D* CreateTextEntity(std::string text, unsigned fontId, colourRef colour,
                                        QV3DSceneNodeHandle handle, Point3f anchor, Point2d offset,
                                        float minZoom) override
    {
        anchored.push_back({text, anchor});
        return QV3DSceneManagerMesh::CreateTextEntity(text, fontId, colour, handle, anchor, offset, minZoom);
    }
    std::vector<RigPlotText> anchored;
};

class RigPlotTest : public BareSceneFixture<RigPlotScene> {
protected:
    void SetUp() override
    {
        scene.InitMaterials();
        scene.InitSceneGraph();
        scene.SetGlobalScale(1e-5);
        scene.InitAnalysisNodes(nullptr, nullptr);
        QV3DErrorLog::ClearErrors();
    }
    std::vector<QV3DModelEntity*> Models() const { return scene.EntitiesOf(QV3DSceneManagerMesh::kRigPlots); }
    std::vector<QV3DLinesEntity*> Lines() const { return scene.LinesOf(QV3DSceneManagerMesh::kRigPlots); }
    unsigned MeshMaterial(QV3DSceneManagerMesh::MeshMaterialSlot slot) const
    {
        return scene.GetMeshMaterialId(slot);
    }
    // The models drawn with the material, in creation order.
    std::vector<const Model3D*> ModelsWith(unsigned material) const
    {
        std::vector<const Model3D*> out;
        for (QV3DModelEntity* e : Models())
            if (e->m_materialId == material)
                out.push_back(e->m_resource->m_model);
        return out;
    }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> out;
        for (const RigPlotText& t : scene.anchored)
            out.push_back(t.text);
        return out;
    }
};

Point3d RigPlotVertex(const LineList3D& list, size_t i)
{
    const LineList3D::Vertex& v = list.GetData()[i];
    return Point3d(v.x, v.y, v.z);
}

bool RigPlotHasVertexNear(const Model3D& model, const Point3d& p, double tolerance)
{
    for (const ModelVertex& v : model.Vertices())
        if ((Point3d(v.position.x, v.position.y, v.position.z) - p).norm() < tolerance)
            return true;
    return false;
}

void ExpectRigPlotNear(const Point3d& actual, const Point3d& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5);
    EXPECT_NEAR(actual.y, expected.y, 1e-5);
    EXPECT_NEAR(actual.z, expected.z, 1e-5);
}

TEST_F(RigPlotTest, SparsTakeTheSectionOutlineOfTheirElementType)
{
    const int expected[] = {1, 4, 0, 4, 2, 0, 5, 2, 3, 5, 5, 0};
    for (int type = 0; type < 12; ++type)
        EXPECT_EQ(RigPlotScene::GetBeamElemOval(static_cast<BeamElem::Type>(type)), expected[type]) << type;
}

// ---- Settings plot ------------------------------------------------------------------

TEST_F(RigPlotTest, SettingsPlotDrawsSparsLoadsStepCollarAndTuning)
{
    auto rig = rigbeamscene::OneMastRig();
    for (int pass = 0; pass < 2; ++pass) {
        scene.anchored.clear();
        scene.RebuildRigAnalysisSettingsPlot(rig.get(), 0);
    }

    // Spars; the sail and the weight arrows (the drag arrow is too short, nothing is
    // external); fittings, step markers, tuning arrows.
    const auto models = Models();
    ASSERT_EQ(models.size(), 6u) << "replaced, not added to, by the second rebuild";
    EXPECT_EQ(models[0]->m_materialId, MeshMaterial(QV3DSceneManagerMesh::RigSparsWireframeMaterial));
    EXPECT_FLOAT_EQ(models[1]->m_colour[2], 0.8f);
    EXPECT_FLOAT_EQ(models[2]->m_colour[0], 0.9f);
    EXPECT_EQ(models[3]->m_materialId, MeshMaterial(QV3DSceneManagerMesh::RigFittingsMaterial));
    EXPECT_EQ(ModelsWith(MeshMaterial(QV3DSceneManagerMesh::RigMarkersMaterial)).size(), 2u);
    // The sail load is the largest, so its arrow is as long as the mast: 10 m to x = 10.
    EXPECT_TRUE(RigPlotHasVertexNear(*models[1]->m_resource->m_model, Point3d(10, 0, 5), 1e-3));

    EXPECT_EQ(Texts(), (std::vector<std::string>{"10.0mm", "500N", "-12mm"}))
        << "the collar held with no displacement gets its ring and no text";
    // Foot and jack texts at the arrow tips, 1.5 long sections (0.3 m) from the base.
    ExpectRigPlotNear(Point3d(scene.anchored[0].anchor), Point3d(0.3, 0, 0));
    ExpectRigPlotNear(Point3d(scene.anchored[1].anchor), Point3d(0, 0, 0.3));

    // The cables in the wires' colour, then the 48 dashes of the tuning circle.
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->m_lines->GetData().size(), 6u);
    const LineList3D& circle = *lines[1]->m_lines;
    ASSERT_EQ(circle.GetData().size(), 96u);
    EXPECT_EQ(circle.GetData()[0].colour[0], 255);
    // Centred between the backstay's ends, radius its truncated length / 14, in x-z.
    const Point3d mid(-1.0, 0, 5.0);
    const double r = std::trunc(std::hypot(200000.0, 1000000.0)) / 100000.0 / 14.0;
    for (size_t i = 0; i < 96; ++i) {
        EXPECT_NEAR((RigPlotVertex(circle, i) - mid).norm(), r, 1e-5);
        EXPECT_NEAR(RigPlotVertex(circle, i).y, 0.0, 1e-9);
    }
}

TEST_F(RigPlotTest, StepConstraintsEachAddTwoBoxesAroundTheBase)
{
    auto fittingsVertices = [&](Point3i constraints) {
        auto rig = rigbeamscene::OneMastRig();
        rig->GetMastData(0).SetMastStepConstraints(constraints);
        scene.RebuildRigAnalysisSettingsPlot(rig.get(), 0);
        const auto fittings = ModelsWith(MeshMaterial(QV3DSceneManagerMesh::RigFittingsMaterial));
        return fittings.size() == 1 ? fittings[0]->Vertices().size() : size_t(0);
    };
    Model3D box;
    box.PushCubiod(Point3d(), 1, 1, 1);
    const size_t boxVertices = box.Vertices().size();
    const size_t free = fittingsVertices(Point3i(0, 0, 0));
    EXPECT_EQ(fittingsVertices(Point3i(0, 0, 1)), free + 2 * boxVertices);
    EXPECT_EQ(fittingsVertices(Point3i(0, 1, 1)), free + 4 * boxVertices);
}

TEST_F(RigPlotTest, SettingsPlotWithoutLoadsOrMastsDrawsNeitherArrowsNorStepItems)
{
    auto rig = rigbeamscene::OneMastRig();
    for (Node& n : rig->getNodes().getNodes()) {
        n.SetSailLoad(Point3d());
        n.SetWeightLoad(Point3d());
        n.SetDragLoad(Point3d());
    }
    scene.RebuildRigAnalysisSettingsPlot(rig.get(), 0);
    EXPECT_EQ(ModelsWith(scene.GetMaterialId(QV3DSceneManagerRireVavuru::WhiteMaterial)).size(), 0u)
        << "no load anywhere leaves no scale for load arrows";

    auto bare = std::make_unique<HandRig>();
    bare->AddNode(Point3d(0, 0, 0), true);
    scene.anchored.clear();
    scene.RebuildRigAnalysisSettingsPlot(bare.get(), 0);
    EXPECT_TRUE(Texts().empty());
    EXPECT_TRUE(ModelsWith(MeshMaterial(QV3DSceneManagerMesh::RigMarkersMaterial)).empty());
}

TEST_F(RigPlotTest, CollarIsFoundByTheListPlaceWhileTheBaseGoesByTheMast)
{
    // The list holds the mizzen (mast 1) first: its base is "MAST_BASE_M1", but its
    // collar is looked up under the first entry's name, "COLLAR".
    auto rig = std::make_unique<HandRig>();
    const int base = rig->AddNode(Point3d(5, 0, 0), true);
    const int collar = rig->AddNode(Point3d(5, 0, 2), false);
    const int wrong = rig->AddNode(Point3d(5, 0, 4), false);
    rig->AddNode(Point3d(5, 0, 8), false);
    rig->getNodes().AddKeyNodeID("MAST_BASE_M1", base);
    rig->getNodes().AddKeyNodeID("COLLAR", collar);
    rig->getNodes().AddKeyNodeID("COLLAR_M1", wrong);
    const int e = rig->AddElement(BeamElem::MastSegment, 0.2, 0.1, base, collar, 1);
    rig->getElements().SetKeyElemPolyline("MIZZEN_1", {e});
    CBeamAnalysisMastData data;
    data.SetMastIndex(1);
    data.SetUseCollarConstraint(true);
    rig->AddMastData(data);
    scene.RebuildRigAnalysisSettingsPlot(rig.get(), 0);
    const auto markers = ModelsWith(MeshMaterial(QV3DSceneManagerMesh::RigMarkersMaterial));
    ASSERT_EQ(markers.size(), 1u);
    // The ring (half the section across, 0.2 T high) sits on the first entry's collar.
    EXPECT_TRUE(RigPlotHasVertexNear(*markers[0], Point3d(5, 0, 2), 0.15));
    EXPECT_FALSE(RigPlotHasVertexNear(*markers[0], Point3d(5, 0, 4), 0.15));
}

// ---- Structure plot -----------------------------------------------------------------

TEST_F(RigPlotTest, StructurePlotColoursElementsByKindAndMarksSupportsAndLoads)
{
    OneMastIds k{};
    auto rig = rigbeamscene::OneMastRig(&k);
    rig->Element(k.lowerMast).preload = 100.0;
    rig->Element(k.lowerMast).preloadIsLoad = true;
    rig->Element(k.spreader).solverKind = 1;
    const int attachment = rig->AddElement(BeamElem::Attachment, 0.01, 0.01, k.mid, k.tip);
    for (auto& [id, e] : rig->getElements().getElements())
        e.SetCustomSection(Point3d(), 1e-4);
    colourRef wires;
    wires = GetGlobalSettings()->Get3DWiresColour();
    scene.RebuildRigStructurePlot(rig.get());

    struct Expected {
        int id;
        colourRef colour;
    };
    std::vector<Expected> expected = {{k.lowerMast, colourRef(1.0f, 0.0f, 0.0f)},
                                      {k.upperMast, colourRef(0.0f, 0.0f, 0.0f)},
                                      {k.spreader, colourRef(0.0f, 1.0f, 0.0f)},
                                      {k.shroud, wires},
                                      {k.backstay, wires},
                                      {k.forestay, wires},
                                      {attachment, colourRef(1.0f, 0.0f, 0.0f)}};
    const auto models = Models();
    ASSERT_EQ(models.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].id);
        EXPECT_EQ(models[i]->m_materialId, MeshMaterial(QV3DSceneManagerMesh::StructureWireframeMaterial));
        EXPECT_FLOAT_EQ(models[i]->m_colour[0], expected[i].colour.r);
        EXPECT_FLOAT_EQ(models[i]->m_colour[1], expected[i].colour.g);
        EXPECT_FLOAT_EQ(models[i]->m_colour[2], expected[i].colour.b);
    }

    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->m_style.width, 5.0f);
    EXPECT_TRUE(lines[0]->m_style.noDepthTest);
    const auto& supports = lines[0]->m_lines->GetData();
    ASSERT_EQ(supports.size(), 2 * rig->getNodes().getNodes().size());
    EXPECT_EQ(supports[0].colour[0], 255) << "the base is supported";
    EXPECT_EQ(supports[2].colour[1], 255) << "the mid node is not";
    // 0.005 m per newton of load.
    ExpectRigPlotNear(RigPlotVertex(*lines[1]->m_lines, 3), Point3d(0.5, 0, 5));
}

// ---- Deformed rig -------------------------------------------------------------------

TEST_F(RigPlotTest, WithoutResultsBothResultPlotsLeaveTheNodeEmpty)
{
    auto rig = rigbeamscene::OneMastRig();
    scene.RebuildRigAnalysisSettingsPlot(rig.get(), 0);
    scene.RebuildRigAnalysisDeformedRig(rig.get(), 1.0, true, 0);
    EXPECT_TRUE(Models().empty());
    EXPECT_TRUE(Lines().empty()) << "not even the axes";
    scene.RebuildRigDisplacementsPlot(rig.get(), 1.0);
    EXPECT_TRUE(Models().empty());
    EXPECT_TRUE(Lines().empty());
}

TEST_F(RigPlotTest, DeformedEndsFollowTheScaleAndTheChosenBucklingMode)
{
    OneMastIds k{};
    auto rig = rigbeamscene::SolvedOneMastRig(&k);
    const Point3d top(0, 0, 10);
    const Point3d topFinal(0.1, 0, 9.99);
    const Point3d shape(0, 0.2, 0);
    rig->NodeById(k.top)->SetBucklingVec(shape, 2);
    struct Case {
        double scale;
        int mode;
        Point3d drawnTop;
    };
    for (const Case& c : {Case{1.0, 0, topFinal}, Case{10.0, 0, top + (topFinal - top) * 10.0},
                          Case{10.0, 2, top + (topFinal + shape - top) * 10.0}}) {
        SCOPED_TRACE(c.scale + c.mode);
        rig->SetBucklingResultsIndex(c.mode);
        scene.RebuildRigAnalysisDeformedRig(rig.get(), c.scale, false, 0);
        // Cables in id order: shroud, backstay (from the top), forestay (from the top).
        const auto lines = Lines();
        ASSERT_EQ(lines.size(), 2u) << "cables, axes";
        ExpectRigPlotNear(RigPlotVertex(*lines[0]->m_lines, 2), c.drawnTop);
        ExpectRigPlotNear(RigPlotVertex(*lines[0]->m_lines, 4), c.drawnTop);
    }
}

TEST_F(RigPlotTest, CablesShowBucklingAndCompressionAndBuckledSparsTakeTheDeformedMaterial)
{
    OneMastIds k{};
    auto rig = rigbeamscene::SolvedOneMastRig(&k);
    auto cableColours = [&](bool showCompression) {
        scene.RebuildRigAnalysisDeformedRig(rig.get(), 1.0, showCompression, 0);
        std::vector<std::array<int, 3>> out;
        const auto& v = Lines()[0]->m_lines->GetData();
        for (size_t i = 0; i < v.size(); i += 2)
            out.push_back({v[i].colour[0], v[i].colour[1], v[i].colour[2]});
        return out;
    };
    const colourRef w = GetGlobalSettings()->Get3DWiresColour();
    const std::array<int, 3> wires = {modelunits::roundHalfUp(w.r * 255),
                                      modelunits::roundHalfUp(w.g * 255),
                                      modelunits::roundHalfUp(w.b * 255)};
    const std::array<int, 3> red = {255, 0, 0};
    const std::array<int, 3> pink = {255, 61, 153};
    // Shroud and backstay in tension, forestay in compression.
    EXPECT_EQ(cableColours(false), (std::vector<std::array<int, 3>>{wires, wires, wires}));
    EXPECT_EQ(cableColours(true), (std::vector<std::array<int, 3>>{wires, wires, red}));

    rig->NodeById(k.tip)->SetBuckled(true);
    EXPECT_EQ(cableColours(true), (std::vector<std::array<int, 3>>{pink, wires, red}));
    // The spreader ends at the buckled tip: it alone is drawn in the deformed material.
    EXPECT_EQ(ModelsWith(MeshMaterial(QV3DSceneManagerMesh::DeformedRigMaterial)).size(), 1u);
    EXPECT_EQ(ModelsWith(scene.GetMaterialId(QV3DSceneManagerRireVavuru::SparsMaterial)).size(), 1u);
}

TEST_F(RigPlotTest, ChainPlateLoadsAreScaledRoundToTheMastAndLabelledNearTheirTips)
{
    auto rig = rigbeamscene::SolvedOneMastRig();
    scene.RebuildRigAnalysisDeformedRig(rig.get(), 1.0, false, 0);
    const auto plates = rig->GetLoadCableChainPlates();
    ASSERT_EQ(plates.size(), 1u) << "the backstay is the only cable to the hull";
    const auto translucent = ModelsWith(MeshMaterial(QV3DSceneManagerMesh::RigTranslucentMaterial));
    ASSERT_EQ(translucent.size(), 1u);
    ASSERT_EQ(Texts(), std::vector<std::string>{"1500N"});
    const auto& [q, f] = plates[0];
    // The only load is the largest: its arrow is as long as the mast at most, at a round
    // step: the 10 m mast over its 1500 N, 150 N a metre, goes to 200 N a metre.
    const Point3d tip = q + f * (1.0 / 200.0);
    ExpectRigPlotNear(Point3d(scene.anchored[0].anchor), q * 0.05 + tip * 0.95);

    // A runner to the hull is a chain plate, but none of the loads the arrows are scaled
    // to: with those all 0 there is no scale, and no arrow or text.
    OneMastIds k{};
    rig = rigbeamscene::SolvedOneMastRig(&k);
    for (auto& [id, e] : rig->getElements().getElements())
        e.axialForce = 0.0;
    rig->Element(k.shroud).axialForce = 800.0;
    RigCable runner(Point3i(150000, 0, 0), Point3i(70000, 0, 500000), RigCable::Runner, RigCable::Hull,
                    RigCable::Spreader);
    runner.setIndex(k.shroud);
    rig->getRigCables().addCable(runner);
    ASSERT_EQ(rig->GetLoadCableChainPlates().size(), 1u);
    scene.anchored.clear();
    scene.RebuildRigAnalysisDeformedRig(rig.get(), 1.0, false, 0);
    EXPECT_TRUE(ModelsWith(MeshMaterial(QV3DSceneManagerMesh::RigTranslucentMaterial)).empty());
    EXPECT_TRUE(Texts().empty());
}

// The key a picture of the deformed rig is written with names every colour its cables
// are drawn in, the spars, the chain-plate arrows with their scale, the centre of mass
// and the axes, in the rig reports' words: a wire cannot push, so one the solve leaves
// pushing is slack.
TEST_F(RigPlotTest, TheDeformedRigsKeyNamesEachColourItDrawsInTheReportsWords)
{
    OneMastIds k{};
    auto rig = rigbeamscene::SolvedOneMastRig(&k);
    const auto names = [](const std::vector<resultpicture::KeyEntry>& key) {
        std::vector<std::string> out;
        for (const resultpicture::KeyEntry& entry : key)
            out.push_back(entry.name);
        return out;
    };
    const auto cableColours = [&] {
        std::vector<COLORREF> out;
        for (const LineList3D::Vertex& v : Lines()[0]->m_lines->GetData())
            out.push_back(RGB(v.colour[0], v.colour[1], v.colour[2]));
        return out;
    };
    const auto keyed = [](const std::vector<resultpicture::KeyEntry>& key, COLORREF colour) {
        return std::any_of(key.begin(), key.end(), [&](const auto& e) { return e.colour == colour; });
    };
    struct Case {
        bool showCompression;
        bool buckledTip;
        std::vector<std::string> key;
    };
    // The backstay's 1500 N is the largest load: the mast's 10 m over it, 150 N a metre,
    // rounds to a round 200 N a metre, the arrow 7.5 m.
    const std::string plates = "loads on the chain plates, 1 m per 200 N";
    const std::string axes = "axes through the origin, 1 m across: x aft, y to starboard, z up";
    const Case cases[] = {
        {true, false, {"spars", "wires", "slack wires", plates, "centre of mass", axes}},
        {false, false, {"spars", "wires", plates, "centre of mass", axes}},
        {true, true, {"spars", "buckled spars", "wires", "slack wires", "wires with a buckled end", plates,
                      "centre of mass", axes}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.showCompression ? "compression shown" : "compression not shown") +
                     (c.buckledTip ? ", tip buckled" : ""));
        rig->NodeById(k.tip)->SetBuckled(c.buckledTip);
        const std::vector<resultpicture::KeyEntry> key = QV3DSceneManagerMesh::DeformedRigKey(*rig, c.showCompression);
        EXPECT_EQ(names(key), c.key);
        scene.RebuildRigAnalysisDeformedRig(rig.get(), 1.0, c.showCompression, 0);
        for (const COLORREF colour : cableColours())
            EXPECT_TRUE(keyed(key, colour)) << "a cable drawn in " << std::hex << colour << " is not in the key";
    }
    EXPECT_DOUBLE_EQ(QV3DSceneManagerMesh::ChainPlateArrowScale(*rig), 1.0 / 200.0);

    auto unsolved = rigbeamscene::OneMastRig();
    EXPECT_TRUE(QV3DSceneManagerMesh::DeformedRigKey(*unsolved, true).empty()) << "nothing drawn, nothing named";
}

TEST_F(RigPlotTest, ExternalForcePointsDrawTheirArrowsAndSpheresOnlyWhereTheyApply)
{
    OneMastIds k{};
    auto rig = rigbeamscene::SolvedOneMastRig(&k);
    for (auto& [id, e] : rig->getElements().getElements())
        e.axialForce = 0.0;
    auto whiteModels = [&] {
        scene.RebuildRigAnalysisDeformedRig(rig.get(), 1.0, false, 0);
        return ModelsWith(scene.GetMaterialId(QV3DSceneManagerRireVavuru::WhiteMaterial)).size();
    };
    ExtForcePnt applied;
    applied.nodeId = k.mid;
    applied.point0 = Point3d(0.5, 0, 5);
    applied.point1 = Point3d(0.5, 0, 6);
    applied.force0 = Point3d(200, 0, 0);
    applied.force1 = Point3d(100, 0, 0);
    applied.moment1 = 30.0;
    applied.attached = true;
    ExtForcePnt unplaced = applied;
    unplaced.point0 = Point3d();
    ExtForcePnt orphan = applied;
    orphan.nodeId = 999;
    rig->GetMastData(0).SetExtForces({unplaced, orphan});
    EXPECT_EQ(whiteModels(), 0u) << "a point at the origin or of no node draws nothing";

    rig->GetMastData(0).SetExtForces({applied, unplaced});
    // The node's load, the spheres, both forces and the second point's moment.
    EXPECT_EQ(whiteModels(), 5u);
    QV3DModelEntity* nodeLoad = nullptr;
    for (QV3DModelEntity* e : Models())
        if (!nodeLoad && e->m_materialId == scene.GetMaterialId(QV3DSceneManagerRireVavuru::WhiteMaterial))
            nodeLoad = e;
    ASSERT_NE(nodeLoad, nullptr);
    EXPECT_FLOAT_EQ(nodeLoad->m_colour[0], 0.1f) << "the node's load, attached";
    EXPECT_FLOAT_EQ(nodeLoad->m_colour[1], 0.7f);
    // The key names each part drawn, in its colour.
    std::vector<std::string> named;
    for (const resultpicture::KeyEntry& entry : QV3DSceneManagerMesh::DeformedRigKey(*rig, false))
        if (entry.name.rfind("external", 0) == 0)
            named.push_back(entry.name + (entry.colour == RGB(26, 179, 51) ? " in green" : ""));
    EXPECT_EQ(named, (std::vector<std::string>{"external forces' node loads (attached) in green",
                                               "external forces at their points (attached)",
                                               "external force points", "external moments about z"}));

    // A mast of no length gives no size for the forces or the centre of mass.
    rig->getNodes().AddKeyNodeID("MAST_TOP", k.base);
    EXPECT_EQ(whiteModels(), 0u);
    EXPECT_TRUE(ModelsWith(scene.GetMaterialId(QV3DSceneManagerRireVavuru::BlackMaterial)).empty());
    EXPECT_EQ(Lines().size(), 2u) << "cables and axes still drawn";
}

// ---- Displacements ------------------------------------------------------------------

TEST_F(RigPlotTest, DisplacementPlotCrossesMastNodesTurnedByTheirScaledRotations)
{
    OneMastIds k{};
    auto rig = rigbeamscene::SolvedOneMastRig(&k);
    for (Node& n : rig->getNodes().getNodes())
        n.setTheta(Point3d());
    // A quarter turn about z at the top, shown at half scale: an eighth of a turn.
    const double quarter = modelunits::kPi / 2;
    rig->NodeById(k.top)->setTheta(Point3d(0, 0, quarter));
    scene.RebuildRigDisplacementsPlot(rig.get(), 0.5);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u) << "the plot and the axes";
    const LineList3D& list = *lines[0]->m_lines;
    const size_t elements = rig->getElements().getElements().size();
    const size_t nodes = rig->getNodes().getNodes().size();
    // Crosses: the lower mast element at both ends (its first node is the base), the
    // upper at its second only.
    ASSERT_EQ(list.GetData().size(), 2 * elements + 3 * 4 + 2 * nodes);
    const size_t crosses = 2 * elements;
    EXPECT_EQ(list.GetData()[crosses].colour[2], 255);
    // The lower element's cross at the mid node, unturned: L / 2 = 0.1 along x.
    ExpectRigPlotNear(RigPlotVertex(list, crosses), Point3d(0.1, 0, 5));
    ExpectRigPlotNear(RigPlotVertex(list, crosses + 2), Point3d(0, 0.06, 5));
    // Then the base, then the upper element's at the top, turned by 45 degrees.
    ExpectRigPlotNear(RigPlotVertex(list, crosses + 4), Point3d(0.1, 0, 0));
    const double c = 0.1 * std::cos(quarter / 2);
    ExpectRigPlotNear(RigPlotVertex(list, crosses + 8), Point3d(c, c, 10));
    // Displacement lines from each node, half its movement.
    const size_t moves = crosses + 12;
    ExpectRigPlotNear(RigPlotVertex(list, moves + 5), Point3d(0.05, 0, 9.995));
}

} // namespace rigplotdisplaytest
