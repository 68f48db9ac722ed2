// The structural meshes of the analysis scene: element edges and surfaces over the
// undeformed or deformed nodes, the mesh's materials, fibres, tapes and battens, the
// deformed shape against the undeformed one, node displacements and a debug view of
// plies, loads and supports.
#include "analysis/display/QV3DSceneManagerMesh.h"

#include "analysis/display/detail/MeshDisplay.h"
#include "analysis/struct/CStructMesh.h"
#include "analysis/struct/StructAnalysisFEM.h"
#include "geometry/Point2f.h"
#include "geometry/Point3f.h"
#include "geometry/colourRef.h"
#include "render/LineList3D.h"
#include "render/Model3D.h"
#include "render/Model3DBuilder.h"
#include "settings/FiberMaterial.h"

#include <memory>


namespace {

// Mesh edges without materials, and the node displacement lines.
const colourRef kPlainEdges(static_cast<unsigned char>(50), 80, 195, 255);
// These channels are bytes from 0 to 255, unlike the 0 to 1 floats of the colour below.
const colourRef kDisplacementLines(static_cast<unsigned char>(225), 15, 10, 255);
// Light blue: the analysis lattice and mesh lines.
const colourRef kStructLatticeLines(0.165f, 0.67f, 0.894f);

// Adds the three edges of element e over the positions.
void PushEdges(LineList3D& list, const CM2Mesh::MeshElem& e, const Point3d* p)
{
    // The positions are indexed by the mesh's node numbers, so the array must reach the highest
    // node the element names.
    const Point3d& a = p[e.nodes[0]];
    const Point3d& b = p[e.nodes[1]];
    const Point3d& c = p[e.nodes[2]];
    // The ends are taken in pairs, giving the edges ab, ac and bc. An edge shared by two elements
    // is pushed once for each of them.
    for (const Point3d* end : {&a, &b, &a, &c, &b, &c})
        list.Vertex3(*end);
}

} // namespace

// Null nodes means the mesh's own positions; any other array must hold a position for every node
// the elements use. The caller takes over the new list, and the callers here hand it straight to
// AddLinesUnlessEmpty.
LineList3D* QV3DSceneManagerMesh::BuildLineList(CStructMesh& mesh, const Point3d* nodes)
{
    const Point3d* p = nodes ? nodes : mesh.GetNodes3d();
    auto* list = new LineList3D;
    // Six vertices per element: three edges with two ends each.
    list->Begin(LineList3D::Lines, 6 * mesh.GetNumElems());
    const CM2Mesh::MeshElem* elems = mesh.GetElems();
    for (int e = 0; e < mesh.GetNumElems(); ++e)
        PushEdges(*list, elems[e], p);
    return list;
}

Model3D* QV3DSceneManagerMesh::BuildModel(CStructMesh& mesh, const Point3d* nodes)
{
    // The null texture array makes the full version leave out texture coordinates.
    return BuildModel(mesh, nullptr, nodes);
}

// Both arrays are indexed by mesh node, so neighbouring triangles read the same position and
// texture coordinate at a shared node. The caller takes over the returned model.
Model3D* QV3DSceneManagerMesh::BuildModel(CStructMesh& mesh, const Point2d* tex, const Point3d* nodes)
{
    const Point3d* p = nodes ? nodes : mesh.GetNodes3d();
    Model3DBuilder builder;
    builder.Begin(Model3DBuilder::Triangles);
    const CM2Mesh::MeshElem* elems = mesh.GetElems();
    for (int e = 0; e < mesh.GetNumElems(); ++e)
        for (int n : elems[e].nodes) {
            if (tex)
                builder.Tex2(Point2f(static_cast<float>(tex[n].x), static_cast<float>(tex[n].y)));
            builder.Vertex3(Point3f(p[n]));
        }
    auto* model = new Model3D;
    // The triangles reach the model only here, so the back faces, which make the sheet visible
    // from both sides, can be added only afterwards.
    builder.End(*model, true, false);
    model->AddBackFacingSurface();
    return model;
}

// Adds up to four layers to the node: fibres, element edges, tapes and battens. The edges and
// battens follow the given positions, while fibres and tapes are drawn at the points stored in the
// elements. Nothing is cleared here; RebuildStructNodes does that before it calls the drawing.
void QV3DSceneManagerMesh::BuildMeshLines(CStructMesh& mesh, QV3DSceneNodeHandle node, bool materials, bool fibres,
                                          const Point3d* nodes)
{
    const Point3d* p = nodes ? nodes : mesh.GetNodes3d();
    const CM2Mesh::MeshElem* elems = mesh.GetElems();
    const int elemCount = mesh.GetNumElems();

    if (fibres && mesh.GetHasFibers())
        for (int i = 0; i < mesh.GetNumFiberMaterials(); ++i) {
            // A list takes its colour from its style, so each fibre material gets a list of its
            // own and the elements are walked once per material.
            auto* list = new LineList3D;
            list->Begin(LineList3D::Lines, 0);
            for (int e = 0; e < elemCount; ++e)
                for (const CM2Mesh::fibSegment& f : elems[e].fibreStrings)
                    if (f.material == i) {
                        list->Vertex3(f.start);
                        list->Vertex3(f.end);
                    }
            AddLinesUnlessEmpty(list, AnalysisLineStyle(mesh.GetFiberMaterial(i)->GetColour()), node);
        }

    if (materials && mesh.GetHasMaterials()) {
        for (int m = 0; m < mesh.GetMaterialCount(); ++m) {
            auto* list = new LineList3D;
            list->Begin(LineList3D::Lines, 0);
            // An element is coloured by its last ply, so each element's edges are drawn for one
            // material at most. With plies of materials 0 and 2 they appear in the list of
            // material 2. An element without plies has no edges in this view.
            for (int e = 0; e < elemCount; ++e)
                if (!elems[e].plies.empty() && elems[e].plies.back().material == m)
                    PushEdges(*list, elems[e], p);
            AddLinesUnlessEmpty(list, AnalysisLineStyle(mesh.GetMaterialColour(m)), node);
        }
    } else {
        // The plain edges stand in both when materials are not asked for and when the mesh has
        // none.
        auto* list = new LineList3D;
        list->Begin(LineList3D::Lines, 6 * elemCount);
        for (int e = 0; e < elemCount; ++e)
            PushEdges(*list, elems[e], p);
        AddLinesUnlessEmpty(list, AnalysisLineStyle(kPlainEdges), node);
    }

    if (fibres && mesh.GetHasTape()) {
        auto* list = new LineList3D;
        list->Begin(LineList3D::Lines, 0);
        // A strip whose material is gone keeps the colour of the strip before it.
        colourRef colour;
        for (int e = 0; e < elemCount; ++e)
            for (const tapeSegment& t : elems[e].tapes) {
                if (const FiberMaterial* material = mesh.GetFiberMaterial(t.material))
                    colour = material->GetColour();
                list->Color(colour);
                // The corners are taken in pairs, so only the edges 0-1 and 2-3 are drawn. They
                // are opposite sides of the strip, as the quad below runs round it in the order 0,
                // 1, 3, 2.
                for (int c : {0, 1, 2, 3})
                    list->Vertex3(t.corners[c]);
            }
        AddLinesUnlessEmpty(list, AnalysisLineStyle(colourRef(0.8f, 0.8f, 0.8f)), node);
        for (int i = 0; i < mesh.GetNumFiberMaterials(); ++i) {
            // The strips are filled by a second pass, with one model per fibre material because
            // the colour belongs to the entity. Each quad is pushed in both windings so that the
            // strip shows from either side.
            auto model = std::make_unique<Model3D>();
            for (int e = 0; e < elemCount; ++e)
                for (const tapeSegment& t : elems[e].tapes)
                    if (t.material == i)
                        for (bool flip : {false, true})
                            model->PushQuad(t.corners[0], t.corners[1], t.corners[3], t.corners[2], flip);
            if (model->Vertices().empty())
                continue;
            const colourRef c = mesh.GetFiberMaterial(i)->GetColour();
            // The entity keeps the model only if it was created; otherwise the unique_ptr deletes
            // it.
            if (CreateEntityCol(model.get(), m_materials[WhiteMaterial], node, c.r, c.g, c.b))
                model.release();
        }
    }

    // Battens are drawn whatever the materials and fibres flags say.
    std::vector<MeshBatten>& battens = mesh.GetMeshBattens();
    if (!battens.empty()) {
        auto* model = new Model3D;
        const int nodeCount = mesh.GetNumNodes();
        for (const MeshBatten& batten : battens) {
            const RectArray<int> segments = batten.GetBattenSegments();
            for (int s = 0; s < segments.GetRows(); ++s) {
                // Each row holds the two node numbers of one piece of the batten. A piece with a
                // negative number, or one at or past the node count, is skipped, since it would
                // read outside the positions.
                const int a = segments(s, 0), b = segments(s, 1);
                if (a >= 0 && b >= 0 && a < nodeCount && b < nodeCount)
                    model->PushOvalPipe(p[a], p[b], Point2d(0.02, 0.02), 0);
            }
        }
        AddModel(model, m_materials[BattensMaterial], node);
    }
}

// Adds to whatever the node already holds, so clearing it beforehand is up to the caller.
void QV3DSceneManagerMesh::RebuildElementsAnalysisTriMesh(CStructMesh& mesh, QV3DSceneNodeHandle node)
{
    AddLinesUnlessEmpty(BuildLineList(mesh, nullptr), AnalysisLineStyle(kStructLatticeLines), node);
}

// The common loop of the structural views. The draw callback runs only for sails with an analysis
// and a mesh, so it can take both by reference without checking them. A view that reads results
// must pass needResults as true.
void QV3DSceneManagerMesh::RebuildStructNodes(bool needResults, const StructDraw& draw)
{
    for (int i = 0; i < GetNumSailEntries(); ++i) {
        const QV3DSceneNodeHandle node = GetStructSailHandle(i);
        // Clearing comes before the checks, so a sail that has lost its analysis, mesh or results
        // does not keep its old drawing.
        ClearRenderGroup(node);
        StructAnalysisFEM* fem = m_sailEntries[static_cast<size_t>(i)].m_structAnalysis;
        CStructMesh* mesh = fem ? fem->GetStartingMesh() : nullptr;
        if (mesh && (fem->hasResults() || !needResults))
            draw(i, *fem, *mesh, node);
    }
}

void QV3DSceneManagerMesh::RebuildStructDeformedMesh(MeshConsts::DeformedMeshView view)
{
    // Results are not required, so the mesh can be looked at before the analysis has run.
    RebuildStructNodes(false, [&](int, StructAnalysisFEM& fem, CStructMesh& mesh, QV3DSceneNodeHandle node) {
        if (view == MeshConsts::DeformedAndOriginal || view == MeshConsts::DeformedOnly) {
            // Without results the undeformed nodes stand in.
            const Point3d* deformed = meshdisplay::DeformedNodes(fem);
            AddModel(BuildModel(mesh, deformed), m_meshMaterials[DeformedMeshMaterial], node);
            AddLinesUnlessEmpty(BuildLineList(mesh, deformed),
                                AnalysisLineStyle(colourRef(static_cast<unsigned char>(10), 150, 10, 255)), node);
        }
        // This is a second test and not an else, because DeformedAndOriginal has to pass both.
        if (view == MeshConsts::DeformedAndOriginal || view == MeshConsts::OriginalOnly) {
            AddModel(BuildModel(mesh, nullptr), m_meshMaterials[OriginalMeshMaterial], node);
            AddLinesUnlessEmpty(BuildLineList(mesh, nullptr),
                                AnalysisLineStyle(colourRef(static_cast<unsigned char>(140), 10, 10, 255)), node);
        }
    });
}

void QV3DSceneManagerMesh::RebuildStructDisplacementTotal()
{
    RebuildStructNodes(true, [&](int, StructAnalysisFEM& fem, CStructMesh& mesh, QV3DSceneNodeHandle node) {
        BuildMeshLines(mesh, node, true, false, nullptr);
        const Point3d* deformed = meshdisplay::DeformedNodes(fem);
        // Without a deformed position for every node the view stops at the mesh's edges, which are
        // already added. Past this point both arrays can be read up to the mesh's node count.
        if (!deformed)
            return;
        const Point3d* p = mesh.GetNodes3d();
        auto* list = new LineList3D;
        // Two vertices per node: the undeformed position and the deformed one, joined at true size
        // without magnification.
        list->Begin(LineList3D::Lines, 2 * mesh.GetNumNodes());
        for (int k = 0; k < mesh.GetNumNodes(); ++k) {
            list->Vertex3(p[k]);
            list->Vertex3(deformed[k]);
        }
        AddLinesUnlessEmpty(list, AnalysisLineStyle(kDisplacementLines), node);
    });
}

void QV3DSceneManagerMesh::RebuildStructDebug()
{
    // The view needs results, but each result array is still checked on its own further down,
    // because any of them may be missing.
    RebuildStructNodes(true, [&](int, StructAnalysisFEM& fem, CStructMesh& mesh, QV3DSceneNodeHandle node) {
        BuildMeshLines(mesh, node, false, false, nullptr);
        const Point3d* p = mesh.GetNodes3d();
        const CM2Mesh::MeshElem* elems = mesh.GetElems();
        const int nodeCount = mesh.GetNumNodes();

        auto* list = new LineList3D;
        list->Begin(LineList3D::Lines, 0);
        list->Color(colourRef(static_cast<unsigned char>(200), 160, 0, 255));
        for (int e = 0; e < mesh.GetNumElems(); ++e) {
            const Point3d a = p[elems[e].nodes[0]], b = p[elems[e].nodes[1]], c = p[elems[e].nodes[2]];
            // The ply lines start at the middle of the element's first edge, and v begins as half
            // of that edge. A first ply with angle 0 is thus drawn from the midpoint to node b.
            Point3d v = (b - a) / 2;
            const Point3d centre = (a + b) / 2;
            // The axis is the element's normal, whose direction follows the node order, and with
            // it the sense in which the plies turn.
            const Point3d axis = (b - a).cross_prod(c - a);
            // Each ply turns on from the one before it: the turns add up.
            for (const matPly& ply : elems[e].plies) {
                // Plies with angles 0.3 and then 0.2 are drawn at 0.3 and 0.5 from the first edge.
                v = v.rotateAbout(Point3d(0, 0, 0), axis, ply.angle);
                list->Vertex3(centre);
                list->Vertex3(centre + v);
            }
        }
        // Without a result array its lines are not drawn: nothing to read them from.
        const bool nodeArrays = fem.GetNumNodes() >= nodeCount;
        const Point3d* displacements = nodeArrays ? fem.GetDisplacements() : nullptr;
        const Point3d* loads = nodeArrays ? fem.GetLoads() : nullptr;
        const Point3d* finalLoads = nodeArrays ? fem.GetFinalLoads() : nullptr;
        list->Begin(LineList3D::Lines, 0);
        for (int k = 0; k < nodeCount; ++k) {
            // Displacements are drawn in red at true size, loads in green at a tenth and final
            // loads in blue at a hundredth. A load of 20 is therefore 2 long in green but 0.2 in
            // blue.
            if (displacements) {
                list->Color(colourRef(static_cast<unsigned char>(255), 0, 0, 255));
                list->Vertex3(p[k]);
                list->Vertex3(p[k] + displacements[k]);
            }
            if (loads) {
                list->Color(colourRef(static_cast<unsigned char>(0), 255, 0, 255));
                list->Vertex3(p[k]);
                list->Vertex3(p[k] + loads[k] * 0.1);
            }
            if (finalLoads) {
                list->Color(colourRef(static_cast<unsigned char>(0), 0, 255, 255));
                list->Vertex3(p[k]);
                list->Vertex3(p[k] + finalLoads[k] * 0.01);
            }
        }
        AddLinesUnlessEmpty(list, AnalysisLineStyle(colourRef(1.0f, 1.0f, 1.0f)), node);

        // Holds the sum of the elements' longest edges; the division by their number follows in
        // the next step.
        double meanEdge = 0.0;
        for (int e = 0; e < mesh.GetNumElems(); ++e)
            meanEdge += mesh.GetElemMaxEdgeLength(e);
        // The support lines are 7.5 percent of the mean longest edge, so they suit fine and coarse
        // meshes alike. Four elements with longest edges adding up to 8 give 0.075 * 8 / 4 = 0.15.
        // A mesh without elements gives 0 instead of dividing by zero.
        const double h = mesh.GetNumElems() > 0 ? 0.075 * meanEdge / mesh.GetNumElems() : 0.0;
        const Point3i* constraints = nodeArrays ? fem.GetConstraints() : nullptr;
        // The supports need a list of their own because line width and depth test are set for a
        // whole list.
        auto* supports = new LineList3D;
        supports->Begin(LineList3D::Lines, 0);
        // Null constraints end the loop before its first pass, and the empty list is then left to
        // AddLinesUnlessEmpty.
        for (int k = 0; constraints && k < nodeCount; ++k) {
            const Point3i& c = constraints[k];
            // A node is drawn when at least one of its three components is 1.
            if (c.x != 1 && c.y != 1 && c.z != 1)
                continue;
            // The components double as red, green and blue: (1, 0, 0) is red, (1, 1, 0) yellow and
            // (1, 1, 1) white, so the colour tells which directions are set.
            supports->Color3f(static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(c.z));
            supports->Vertex3(p[k]);
            supports->Vertex3(p[k] + Point3d(0, 0, h));
        }
        QV3DLinesStyle style = AnalysisLineStyle(colourRef(1.0f, 1.0f, 1.0f));
        style.width = 5.0f;
        // Without the depth test the supports show through the mesh instead of being hidden behind
        // it.
        style.noDepthTest = true;
        AddLinesUnlessEmpty(supports, style, node);
    });
}
