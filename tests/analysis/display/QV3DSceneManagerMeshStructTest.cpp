// The structural meshes in the analysis scene: deformed against undeformed shapes, the
// mesh's material, tape and batten drawings, node displacements and the debug view of
// plies, loads and supports, on hand-built lattices.
#include "AnalysisSceneFixtures.h"

#include "render/LineList3D.h"
#include "render/Model3D.h"
#include "render/QV3DModelResource.h"
#include "settings/FiberMaterial.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace analysisstructdisplaytest {

using analysisscene::AnalysisSceneTest;
using analysisscene::DisplayFem;

// Widens the stored float position to doubles so it can be subtracted from the mesh's own nodes;
// the float storage is why positions are compared with a tolerance and not for equality.
Point3d VertexAt(const Model3D& model, size_t i)
{
    const Point3f& p = model.Vertices()[i].position;
    return Point3d(p.x, p.y, p.z);
}

// The lists hold two vertices per line, so line n runs from index 2n to 2n + 1.
Point3d LineVertexAt(const LineList3D& lines, size_t i)
{
    const LineList3D::Vertex& v = lines.GetData()[i];
    return Point3d(v.x, v.y, v.z);
}

// Takes the colour in bytes while the style holds fractions, so 140 is compared with 140 / 255,
// about 0.549. It also pins the depth bias, so a list with the right colour but another bias fails
// here.
void ExpectStyleColour(const QV3DLinesStyle& style, int r, int g, int b)
{
    EXPECT_FLOAT_EQ(style.colour[0], r / 255.0f);
    EXPECT_FLOAT_EQ(style.colour[1], g / 255.0f);
    EXPECT_FLOAT_EQ(style.colour[2], b / 255.0f);
    EXPECT_EQ(style.depthBias, -0.0005f);
}

// Base for the tests below. Each analysis is drawn under node {46, 1000 + its place in the list},
// which is how the tests find what belongs to which sail.
class StructDisplayTest : public AnalysisSceneTest {
protected:
    // The scene is handed the address of the member, not of the argument, so the list is still
    // there when the later rebuild calls, which take no list themselves, go through it. Call this
    // before any rebuild.
    void Use(std::vector<StructAnalysisFEM*> analyses)
    {
        list = std::move(analyses);
        scene.InitAnalysisNodes(&list, nullptr);
    }
    // Does not own the analyses: each test keeps them in its own unique_ptrs, which must live
    // until its last scene call.
    std::vector<StructAnalysisFEM*> list;
};

TEST_F(StructDisplayTest, DeformedViewsDrawTheirShapesAndFallBackToTheUndeformedNodesWithoutResults)
{
    auto solved = analysisscene::StructWithResults(5, 4, 3.0, 6.0, 10.0);
    auto unsolved = analysisscene::StructWithoutResults(4, 4, 2.0, 5.0, 10.0);
    Use({solved.get(), unsolved.get(), nullptr});
    const int elems = solved->GetNumElems();
    const unsigned deformedMaterial = scene.GetMeshMaterialId(QV3DSceneManagerMesh::DeformedMeshMaterial);
    const unsigned originalMaterial = scene.GetMeshMaterialId(QV3DSceneManagerMesh::OriginalMeshMaterial);
    struct Case {
        MeshConsts::DeformedMeshView view;
        std::vector<unsigned> materials;
    };
    // Materials are listed in creation order, deformed before original, because models and line
    // lists are matched to them by index below.
    for (const Case& c : {Case{MeshConsts::DeformedAndOriginal, {deformedMaterial, originalMaterial}},
                          Case{MeshConsts::DeformedOnly, {deformedMaterial}},
                          Case{MeshConsts::OriginalOnly, {originalMaterial}}}) {
        SCOPED_TRACE(c.view);
        // The second pass exposes leftovers: if a rebuild did not empty the node first, the
        // combined view would hold four models, not two.
        for (int pass = 0; pass < 2; ++pass)
            scene.RebuildStructDeformedMesh(c.view);
        // Sail 1 has no results, yet is held to the same materials and colours as sail 0: the
        // fallback changes the node positions, not the look.
        for (int sail : {0, 1}) {
            const auto models = scene.EntitiesOf({46, 1000 + sail});
            const auto lines = scene.LinesOf({46, 1000 + sail});
            ASSERT_EQ(models.size(), c.materials.size()) << "replaced, not added to, by the second rebuild";
            ASSERT_EQ(lines.size(), c.materials.size());
            for (size_t k = 0; k < models.size(); ++k) {
                EXPECT_EQ(models[k]->m_materialId, c.materials[k]);
                const bool deformed = c.materials[k] == deformedMaterial;
                ExpectStyleColour(lines[k]->m_style, deformed ? 10 : 140, deformed ? 150 : 10, 10);
            }
        }
        // The third entry of the list is null; it is skipped and its node stays empty.
        EXPECT_TRUE(scene.EntitiesOf({46, 1002}).empty());
    }
    // The loop ended on the original-only view, so the deformed models have to be drawn again
    // before their vertices can be read.
    scene.RebuildStructDeformedMesh(MeshConsts::DeformedAndOriginal);
    const Model3D& deformed = *scene.EntitiesOf({46, 1000})[0]->m_resource->m_model;
    // Three corners for each of two faces gives 6 vertices per element.
    ASSERT_EQ(deformed.Vertices().size(), static_cast<size_t>(6 * elems)) << "both faces of every element";
    const CM2Mesh::MeshElem& first = solved->GetStartingMesh()->GetElems()[0];
    const Point3d moved = solved->GetDeformedMeshNodes()[first.nodes[1]];
    EXPECT_NEAR((VertexAt(deformed, 1) - moved).norm(), 0.0, 1e-6);
    // Guards the check above: had the node hardly moved, undeformed positions would have passed it
    // as well.
    EXPECT_GT((moved - solved->GetStartingMesh()->GetNodes3d()[first.nodes[1]]).norm(), 0.01);
    const LineList3D& edges = *scene.LinesOf({46, 1000})[0]->m_lines;
    // Each element adds its own three edges of two vertices, so an edge shared by two elements is
    // in the list twice.
    EXPECT_EQ(edges.GetData().size(), static_cast<size_t>(6 * elems));
    // Without results the deformed branch draws the undeformed nodes.
    const Model3D& standIn = *scene.EntitiesOf({46, 1001})[0]->m_resource->m_model;
    const CM2Mesh::MeshElem& other = unsolved->GetStartingMesh()->GetElems()[0];
    EXPECT_NEAR((VertexAt(standIn, 1) - unsolved->GetStartingMesh()->GetNodes3d()[other.nodes[1]]).norm(), 0.0,
                1e-6);
    // Neither the null entry nor the analysis without results counts as an error.
    EXPECT_TRUE(QV3DErrorLog::m_errors.empty());
}

TEST_F(StructDisplayTest, MeshLinesGroupEdgesByTheLastPlysMaterialAndDrawTapesAndBattens)
{
    auto fem = analysisscene::StructWithResults(4, 3, 3.0, 4.0, 10.0);
    Use({fem.get()});
    analysisscene::DisplayHandMesh& mesh = fem->Mesh();
    const QV3DSceneNodeHandle node{46, 1000};

    // No materials: one list of every edge in (50, 80, 195).
    scene.BuildMeshLines(mesh, node, true, true, nullptr);
    ASSERT_EQ(scene.LinesOf(node).size(), 1u);
    ExpectStyleColour(scene.LinesOf(node)[0]->m_style, 50, 80, 195);
    EXPECT_EQ(scene.LinesOf(node)[0]->m_lines->GetData().size(), static_cast<size_t>(6 * mesh.GetNumElems()));
    EXPECT_TRUE(scene.EntitiesOf(node).empty()) << "no battens, no tapes";

    // Three materials, of which material 1 is no element's last ply: two lists.
    scene.ClearRenderGroup(node);
    mesh.SetMaterialCount(3);
    mesh.m_materialColours = {colourRef(1.0f, 0.0f, 0.0f), colourRef(0.0f, 1.0f, 0.0f), colourRef(0.0f, 0.0f, 1.0f)};
    // Material 1 is in every element but never last, so it gets no list. Elements 0 and 1 end in
    // material 2 (blue) and the rest in material 0 (red), and the lists come in material order.
    for (int e = 0; e < mesh.GetNumElems(); ++e) {
        mesh.Elem(e).plies.push_back(matPly{0.0, 1});
        mesh.Elem(e).plies.push_back(matPly{0.0, e < 2 ? 2 : 0});
    }
    scene.BuildMeshLines(mesh, node, true, false, nullptr);
    const auto lists = scene.LinesOf(node);
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(lists[0]->m_style.colour[0], 1.0f);
    EXPECT_EQ(lists[0]->m_lines->GetData().size(), static_cast<size_t>(6 * (mesh.GetNumElems() - 2)));
    EXPECT_EQ(lists[1]->m_style.colour[2], 1.0f);
    // Two elements of three edges, two vertices each.
    EXPECT_EQ(lists[1]->m_lines->GetData().size(), 12u);

    // Tapes: a strip of a missing material keeps the colour before it, black first.
    scene.ClearRenderGroup(node);
    FiberMaterial red(CString("DisplayRed"), 1.0, 1.0, 0.3, 1400.0, 1000.0);
    red.SetColor(colourRef(1.0f, 0.0f, 0.0f));
    const int redIndex = mesh.AddFibre(red);
    mesh.m_hasTape = true;
    // Corners 0 to 1 and 2 to 3 both run along x, with the second pair 0.1 higher; the numbering
    // does not go round the outline.
    auto strip = [](int material, double z) {
        tapeSegment t;
        t.corners[0] = Point3d(0, 0, z);
        t.corners[1] = Point3d(1, 0, z);
        t.corners[2] = Point3d(0, 0, z + 0.1);
        t.corners[3] = Point3d(1, 0, z + 0.1);
        t.material = material;
        return t;
    };
    mesh.Elem(0).tapes = {strip(7, 0.0), strip(redIndex, 1.0), strip(9, 2.0)};
    // The two segments, 0 to 4 and 4 to 8, share the 4 and so form one continuous batten. The
    // array is symmetric, so it reads the same by rows or by columns.
    RectArray<int> segments(2, 2);
    segments(0, 0) = 0;
    segments(0, 1) = 4;
    segments(1, 0) = 4;
    segments(1, 1) = 8;
    mesh.SetMeshBattens({MeshBatten(segments, 1e9, 0.03, 0.005)});
    // With the first flag false the edges come as a single list, although the mesh now has several
    // materials.
    scene.BuildMeshLines(mesh, node, false, true, nullptr);
    const auto tapeLists = scene.LinesOf(node);
    ASSERT_EQ(tapeLists.size(), 2u) << "the edges and the tape edges";
    const LineList3D& tapes = *tapeLists[1]->m_lines;
    ASSERT_EQ(tapes.GetData().size(), 12u);
    const unsigned char black[4] = {0, 0, 0, 255}, redBytes[4] = {255, 0, 0, 255};
    // Each strip adds two lines, so four vertices: 0 to 3 are the first strip's, black because no
    // colour came before it; 4 to 7 are the red strip's own; 8 to 11 are the last strip's, still
    // red from the one before.
    for (size_t v = 0; v < 12; ++v)
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(tapes.GetData()[v].colour[k], v < 4 ? black[k] : redBytes[k]) << v;
    const auto models = scene.EntitiesOf(node);
    // The strips of missing materials get edges but no quads, so only the red one adds a model,
    // ahead of the batten's.
    ASSERT_EQ(models.size(), 2u) << "the red strip's quads and the batten";
    EXPECT_EQ(models[0]->m_materialId, scene.GetMaterialId(analysisscene::MeshScene::WhiteMaterial));
    EXPECT_EQ(models[0]->m_colour[0], 1.0f);
    EXPECT_EQ(models[0]->m_resource->m_model->Vertices().size(), 8u) << "one quad in each winding";
    EXPECT_EQ(models[1]->m_materialId, scene.GetMaterialId(analysisscene::MeshScene::BattensMaterial));
}

TEST_F(StructDisplayTest, DebugViewTurnsPliesCumulativelyAndTicksSupportsInTheirFixedAxes)
{
    auto fem = analysisscene::StructWithResults(4, 3, 3.0, 4.0, 10.0);
    Use({fem.get()});
    analysisscene::DisplayHandMesh& mesh = fem->Mesh();
    // Replaces whatever plies the element had, so that the angles and the vertex count below
    // depend on these two alone.
    mesh.Elem(0).plies.clear();
    mesh.Elem(0).plies.push_back(matPly{0.5, 0});
    mesh.Elem(0).plies.push_back(matPly{0.5, 0});
    const int nodes = mesh.GetNumNodes();
    // One entry per node, with a component per axis: 0 is free, 1 is fixed. The entries are
    // cleared first, so only nodes 0 and 3 are supported.
    fem->m_constraints.reset(new Point3i[static_cast<size_t>(nodes)]);
    for (int k = 0; k < nodes; ++k)
        fem->m_constraints[k] = Point3i(0, 0, 0);
    fem->m_constraints[0] = Point3i(0, 0, 1);
    fem->m_constraints[3] = Point3i(1, 1, 1);
    scene.RebuildStructDebug();
    const auto lists = scene.LinesOf({46, 1000});
    ASSERT_EQ(lists.size(), 3u) << "edges, plies and node lines, supports";
    ExpectStyleColour(lists[0]->m_style, 50, 80, 195);

    const LineList3D& plies = *lists[1]->m_lines;
    const Point3d* p = mesh.GetNodes3d();
    const CM2Mesh::MeshElem& e0 = mesh.GetElems()[0];
    const Point3d edge = p[e0.nodes[1]] - p[e0.nodes[0]];
    // The midpoint of the element's first edge, not the middle of the element; the ply lines are
    // measured from here.
    const Point3d centre = (p[e0.nodes[1]] + p[e0.nodes[0]]) / 2;
    ASSERT_GE(plies.GetData().size(), 4u);
    EXPECT_EQ(plies.GetData()[0].colour[0], 200);
    for (int ply = 0; ply < 2; ++ply) {
        const Point3d v = LineVertexAt(plies, static_cast<size_t>(2 * ply + 1)) - centre;
        EXPECT_NEAR(v.norm(), edge.norm() / 2, 1e-5);
        // If each ply were turned from the edge on its own, the second would also come out at 0.5.
        EXPECT_NEAR(std::acos(v.dot(edge) / v.norm() / edge.norm()), 0.5 * (ply + 1), 1e-5)
            << "the turns add up: 0.5 then 1.0 from the first edge";
    }
    // No loads or displacements were given: only the final loads' blue lines follow.
    const size_t plyVertices = 4;
    // Two plies of two vertices and one line per node account for the whole list, so no other
    // element has drawn a ply.
    EXPECT_EQ(plies.GetData().size(), plyVertices + 2 * static_cast<size_t>(nodes));

    const QV3DLinesStyle& supportStyle = lists[2]->m_style;
    EXPECT_EQ(supportStyle.width, 5.0f);
    EXPECT_TRUE(supportStyle.noDepthTest);
    const LineList3D& supports = *lists[2]->m_lines;
    // Two ticks, for nodes 0 and 3. Node 3 gets a single tick although all three of its components
    // are fixed.
    ASSERT_EQ(supports.GetData().size(), 4u) << "a tick at each node with a fixed component";
    // Ticks are sized by the mean over the elements of their longest edge, so they keep in
    // proportion to the mesh.
    double meanEdge = 0.0;
    for (int e = 0; e < mesh.GetNumElems(); ++e)
        meanEdge += mesh.GetElemMaxEdgeLength(e);
    meanEdge /= mesh.GetNumElems();
    EXPECT_NEAR((LineVertexAt(supports, 1) - LineVertexAt(supports, 0)).z, 0.075 * meanEdge, 1e-6);
    // The fixed axes x, y and z switch on red, green and blue: (0, 0, 1) at node 0 gives blue and
    // (1, 1, 1) at node 3 gives white.
    const unsigned char blue[4] = {0, 0, 255, 255}, white[4] = {255, 255, 255, 255};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(supports.GetData()[0].colour[k], blue[k]);
        EXPECT_EQ(supports.GetData()[2].colour[k], white[k]);
    }
}

TEST_F(StructDisplayTest, DisplacementsLinkEachNodeToItsDisplacedPlaceAndNeedResults)
{
    auto solved = analysisscene::StructWithResults(4, 3, 3.0, 4.0, 10.0);
    auto unsolved = analysisscene::StructWithoutResults(4, 3, 3.0, 4.0, 10.0);
    Use({solved.get(), unsolved.get()});
    // Fills both sails' nodes first, so that finding sail 1 empty afterwards shows the
    // displacement rebuild clears a node even when it has nothing to draw there.
    scene.RebuildStructDeformedMesh(MeshConsts::DeformedAndOriginal);
    scene.RebuildStructDisplacementTotal();
    const auto lists = scene.LinesOf({46, 1000});
    ASSERT_EQ(lists.size(), 2u);
    ExpectStyleColour(lists[1]->m_style, 225, 15, 10);
    const LineList3D& links = *lists[1]->m_lines;
    const int nodes = solved->GetNumNodes();
    ASSERT_EQ(links.GetData().size(), static_cast<size_t>(2 * nodes));
    EXPECT_NEAR((LineVertexAt(links, 2 * 5 + 1) - solved->GetDeformedMeshNodes()[5]).norm(), 0.0, 1e-6);
    EXPECT_TRUE(scene.LinesOf({46, 1001}).empty()) << "emptied, and nothing drawn without results";
    EXPECT_TRUE(scene.EntitiesOf({46, 1001}).empty());

    // Unlike the rebuilds above, this call takes its mesh and node directly and appends, so the
    // two lists already there stay and the new one is third.
    scene.RebuildElementsAnalysisTriMesh(*solved->GetStartingMesh(), {46, 1000});
    const auto withTriMesh = scene.LinesOf({46, 1000});
    ASSERT_EQ(withTriMesh.size(), 3u) << "added without emptying";
    EXPECT_EQ(withTriMesh[2]->m_style.colour[0], 0.165f);
}

} // namespace analysisstructdisplaytest
