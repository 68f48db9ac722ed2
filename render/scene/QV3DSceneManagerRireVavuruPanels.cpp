// The design scene's reinforcement and panels: patch plies lifted ply by ply off the
// sail, cover panels, reef and batten bands and eyelet patches, their outlines (with
// the patch lines of an imported 3DM model), and the developed panels of the cutting
// pattern with their seam skirts. Pieces of one node share one model; each piece is a
// sub-mesh entity of it.
#include "render/scene/QV3DSceneManagerRireVavuru.h"

#include "cutting/development/CSailZoneContents.h"
#include "cutting/panels/CrossPanel2d.h"
#include "cutting/panels/Panel2d.h"
#include "cutting/panels/RadialPanel2d.h"
#include "cutting/panels/UVPanel2d.h"
#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "exchange/CRireVavuruImport3DM.h"
#include "geometry/GeomUtil.h"
#include "geometry/Point2f.h"
#include "geometry/Point3i.h"
#include "geometry/PolyLine.h"
#include "geometry/colourRef.h"
#include "patches/BattenPatchPanel.h"
#include "patches/CPatchLayer.h"
#include "patches/CRadialPatchGores.h"
#include "patches/CReefPatchPanel.h"
#include "patches/CSailPatch.h"
#include "patches/CUVCover.h"
#include "patches/DetailPatch.h"
#include "patches/PolygonMesh3i.h"
#include "render/LineList3D.h"
#include "render/Model3D.h"
#include "render/ModelMaterial.h"
#include "render/QV3DModelEntity.h"
#include "render/QV3DModelResource.h"
#include "render/QV3DRendering.h"
#include "render/scene/detail/ImportedLines.h"
#include "render/scene/detail/PanelPieces.h"
#include "sail/CBasicSail.h"
#include "sail/details/CSailBatten.h"
#include "sail/details/CSailReefPoint.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Ply heights above the sail: the first ply present lies at 1000 and each further one 500 higher,
// so three plies sit at 1000, 1500 and 2000.
constexpr double kFirstPlyOffset = 1000.0;
constexpr double kPlyStep = 500.0;
// Less than the first ply's 1000, so bands and cover panels stay below the lifted patch plies
// where they overlap.
constexpr float kBandOffset = 750.0f;
constexpr float kSkirtOffset = 1000.0f;
constexpr float kSkirtGrey = 0.7f;
// The number of parts is the triangle count over 20, held between 3 and 12: 100 triangles give 5
// parts, 30 give 3 and 400 give 12.
constexpr int kTrianglesPerPart = 20;
constexpr int kMinParts = 3;
constexpr int kMaxParts = 12;

using panelpieces::LookUp;

bool IsSpinnaker(CBasicSail& sail) { return sail.GetSailType() == CBasicSail::Spinnaker; }

// A spinnaker draws its tack, reef-luff and throat patches on both halves, and the
// clew, reef-leech and peak patches not at all.
bool SkippedOnSpinnaker(CBasicSail& sail, CSailPatch& patch)
{
    const int at = patch.GetLocation();
    // These locations and the ones in MirroredOnSpinnaker do not overlap, so a patch is left out,
    // drawn twice or, at other locations and on other sails, drawn once. Both the surfaces and the
    // outlines ask these two functions, which keeps them in step.
    return IsSpinnaker(sail) && (at == 2 || at == 4 || at == 7);
}

bool MirroredOnSpinnaker(CBasicSail& sail, CSailPatch& patch)
{
    const int at = patch.GetLocation();
    return IsSpinnaker(sail) && (at == 1 || at == 3 || at == 6);
}

// The ply's drawing kind: a panel-layout ply without drawing panels is a stack ply.
int PlyKind(CPatchLayer& ply)
{
    // The answer depends on the ply's drawing panels as they are now, so both rebuilds call
    // DevelopPatches on the ply before asking.
    const int kind = ply.GetLayerType();
    return kind == CPatchLayer::Ply && ply.GetPlyPanelsDrawing().empty() ? CPatchLayer::Stack : kind;
}

void SwapWinding(Point3i* triangles, int count)
{
    // Exchanging the second and third index turns each triangle the other way round. Mirroring
    // reverses the sense of a triangle, so this makes up for it, and a second call restores the
    // original order.
    for (int t = 0; t < count; ++t)
        std::swap(triangles[t].y, triangles[t].z);
}

void AppendPolyline(std::vector<Point3f>& out, const Point3i* points, int n)
{
    // Writes separate segments, two vertices each, as the line list expects: 4 points give 3
    // segments and 6 vertices. A null array or fewer than two points add nothing, and the run is
    // not closed from its last point to its first.
    for (int i = 0; points && i + 1 < n; ++i) {
        out.emplace_back(static_cast<float>(points[i].x), static_cast<float>(points[i].y),
                         static_cast<float>(points[i].z));
        out.emplace_back(static_cast<float>(points[i + 1].x), static_cast<float>(points[i + 1].y),
                         static_cast<float>(points[i + 1].z));
    }
}

// A patch's edge runs for one ply (new arrays, freed with the holder).
struct EdgeRuns {
    std::unique_ptr<Point3i[]> edge1, edge2;
    int n1 = 0, n2 = 0;
    EdgeRuns(CSailPatch& patch, CPatchLayer* ply)
        : edge1(patch.GetEdge1Points3d(ply, n1)), edge2(patch.GetEdge2Points3d(ply, n2))
    {
    }
    bool Usable() const { return edge1 && edge2 && n1 > 0 && n2 > 0; }
};

} // namespace

// Patch plies, cover panels and bands are pushed into one shared model, each push being followed
// at once by addPiece, so that a sub-mesh holds the triangles of one piece and can have its own
// material. Eyelets are the exception in this body and get a model each.
void QV3DSceneManagerRireVavuru::RebuildElementsSailPatches(CBasicSail* sail, int sailId,
                                                            std::vector<unsigned>& materials)
{
    const QV3DSceneNodeHandle node{20, sailId};
    ClearRenderGroup(node);
    QV3DModelResource* resource = CreateLocalResource(new Model3D, node);
    Model3D& shared = *resource->m_model;
    auto addPiece = [&](unsigned id, int layer) {
        const int subMesh = shared.PushSubMesh();
        // A negative index means there is no sub-mesh to show, so no entity is made. The layer is
        // the ply's place in its patch, or -1 for pieces that are not plies.
        if (subMesh >= 0)
            CreateSubMeshEntity(resource, id, node, subMesh, nullptr, 0, layer);
    };
    // A developed band or cover panel laid just off the sail as a piece of its own.
    auto addPanelPiece = [&](Panel2d* panel, unsigned id) {
        int n = 0, k = 0;
        Point3i* nodes = panel->GetPoints3d(n);
        Point3i* tris = panel->GetTris(k);
        if (nodes && tris) {
            // Bands and covers are pushed with true for the side, whereas the plies follow the
            // windward setting.
            shared.PushTriangleLayer(nodes, n, tris, k, nullptr, kBandOffset, true);
            addPiece(id, -1);
        }
    };

    const bool windward = GetGlobalSettings()->GetDrawWindwardPatches();
    const Point3i origin = sail->GetOrigin(MAST_MAX_BEND);
    const Point3i clew = sail->GetClew();
    // The plane that spinnaker patches are mirrored about, midway between origin and clew: 0 and
    // 4000 give 2000. Halving each value first, in double, keeps the sum from overflowing an int.
    const int x0 = static_cast<int>(0.5 * origin.x + 0.5 * clew.x);
    CSailCuttingPattern* pattern = sail->GetCuttingPattern();
    // Done before the patch loop because the loop reads the plies' drawing panels and passes over
    // those whose 3D shape is not done.
    if (pattern)
        pattern->DevelopPlyPatchesDrawing();

    for (CSailPatch* patch : sail->GetPatchList()) {
        if (!patch || !patch->IsActive() || SkippedOnSpinnaker(*sail, *patch))
            continue;
        const bool mirrored = MirroredOnSpinnaker(*sail, *patch);
        std::vector<CPatchLayer*>& plies = patch->GetLayerList();
        // Longest first, kept so in the patch; a missing ply sorts last.
        std::stable_sort(plies.begin(), plies.end(), [](const CPatchLayer* a, const CPatchLayer* b) {
            // A missing ply never comes before another and two missing ones count as equal, so
            // CompareLength is not handed a null and the order stays consistent, as the sort
            // requires. Being stable, the sort leaves plies of equal length in place, and their
            // layer numbers do not change from one rebuild to the next.
            return a && (!b || CSailPatch::CompareLength(a, b));
        });
        double offset = kFirstPlyOffset;
        // Starts at 0 for each patch and is kept from ply to ply, so a lookup that leaves it
        // untouched goes on with the previous material.
        unsigned id = 0;
        for (size_t i = 0; i < plies.size(); ++i) {
            CPatchLayer* ply = plies[i];
            if (!ply)
                continue;
            // The layer number is the place in the sorted list. Missing plies sort last, so the
            // plies present are numbered from 0 without gaps and in the same order as their
            // offsets.
            const int layer = static_cast<int>(i);
            ply->DevelopPatches(true);
            const int kind = PlyKind(*ply);
            if (kind == CPatchLayer::Stack) {
                LookUp(materials, ply->GetMaterial(), id);
                ply->GetStackGeometry3D(shared, static_cast<float>(offset), windward, false, 0);
                addPiece(id, layer);
                if (mirrored) {
                    // The second call asks for the copy mirrored about x0, and it becomes a piece
                    // of its own with the same material and layer.
                    ply->GetStackGeometry3D(shared, static_cast<float>(offset), windward, true, x0);
                    addPiece(id, layer);
                }
            } else if (kind == CPatchLayer::Ply) {
                const std::vector<RadialPanel2d*> panels = ply->GetPlyPanelsDrawing();
                for (size_t j = 0; j < panels.size(); ++j) {
                    RadialPanel2d* panel = panels[j];
                    if (!panel || !panel->GetPly3dDone())
                        continue;
                    // The index is the panel's place in the full list, skipped panels included, so
                    // materials stay matched to their panels when one of them is not ready.
                    LookUp(materials, ply->GetMaterial(static_cast<int>(j)), id);
                    int n = 0, k = 0;
                    Point3i* nodes = panel->GetPoints3d(n);
                    Point3i* tris = panel->GetTris(k);
                    if (!nodes || !tris)
                        continue;
                    // No lift is added here, unlike for a stack: the panel's nodes are drawn where
                    // they stand.
                    shared.PushTriangleLayer(nodes, n, tris, k, nullptr, 0.0f, windward);
                    addPiece(id, layer);
                    if (mirrored) {
                        // The panel's own arrays, mirrored for the push and put back.
                        GeomUtil::MirrorPointsX(nodes, n, x0);
                        SwapWinding(tris, k);
                        shared.PushTriangleLayer(nodes, n, tris, k, nullptr, 0.0f, windward);
                        addPiece(id, layer);
                        GeomUtil::MirrorPointsX(nodes, n, x0);
                        SwapWinding(tris, k);
                    }
                }
            } else if (kind == CPatchLayer::Gores || kind == CPatchLayer::NarrowGores) {
                CRadialPatchGores* gores = ply->GetRadialPatchGores();
                EdgeRuns runs(*patch, ply);
                if (gores && runs.Usable()) {
                    for (int j = 0; j < gores->GetTotalNumGores(); ++j) {
                        const std::unique_ptr<PolygonMesh3i> mesh(
                            gores->GetGoreGeometry(j, runs.edge1[0], runs.edge2[0]));
                        if (!mesh)
                            continue;
                        shared.PushTriangleLayer(mesh->vertices, mesh->numVertices, mesh->triangles,
                                                 mesh->numTriangles, mesh->triangleVisible,
                                                 static_cast<float>(offset), windward);
                        LookUp(materials, gores->GetMaterial(j), id);
                        addPiece(id, layer);
                        if (mirrored) {
                            GeomUtil::MirrorPointsX(mesh->vertices, mesh->numVertices, x0);
                            SwapWinding(mesh->triangles, mesh->numTriangles);
                            shared.PushTriangleLayer(mesh->vertices, mesh->numVertices, mesh->triangles,
                                                     mesh->numTriangles, mesh->triangleVisible,
                                                     static_cast<float>(offset), windward);
                            addPiece(id, layer);
                        }
                    }
                }
            }
            // Counted for each ply present whether or not it produced a piece, so one that draws
            // nothing still leaves its gap and the plies above it keep their height.
            offset += kPlyStep;
        }
    }

    // Covers: the stale ones built first, the ply covers against the pattern's panels.
    std::vector<Panel2d*> allPanels;
    // Building is a pass of its own ahead of the drawing pass below. Covers already developed are
    // left alone, which spares a rebuild the work when nothing has changed.
    for (CUVCover* cover : sail->GetUVCovers()) {
        if (!cover || cover->GetDeveloped())
            continue;
        if (!cover->GetPlyCover()) {
            cover->BuildPanels();
            continue;
        }
        // The pattern's panels are gathered only when the first stale ply cover needs them, and
        // the list then serves the later ones.
        if (allPanels.empty() && pattern)
            pattern->GetRootZone().GetAllPanelsDrawing(pattern, sail, allPanels);
        // With fewer than two panels, or without a pattern, the ply cover is not built in this
        // pass.
        if (allPanels.size() >= 2)
            cover->BuildSecondPlyPanels(allPanels, true);
    }
    for (CUVCover* cover : sail->GetUVCovers()) {
        if (!cover)
            continue;
        std::vector<UVPanel2d*>& panels = cover->GetPanels();
        for (size_t s = 0; s < panels.size(); ++s) {
            UVPanel2d* panel = panels[s];
            if (!panel)
                continue;
            unsigned id = 0;
            LookUp(materials, panelpieces::CoverPanelMaterial(*cover, static_cast<int>(s)), id);
            // A panel with its ply shape done is drawn as a strip between its two edges with no
            // lift. If the edges cannot be paired it is left out, and the continue keeps it from
            // falling through to the lifted version below.
            if (panel->GetPly3dDone()) {
                std::vector<Point3i> e1 = panel->GetPlyEdge1Points3d();
                std::vector<Point3i> e2 = panel->GetPlyEdge2Points3d();
                if (panelpieces::PlyStripEdges(e1, e2, panel->GetPlyOutlinePoints3d())) {
                    // One count serves both edges, so PlyStripEdges may only return true when e1
                    // and e2 have the same number of points.
                    shared.PushTriangleStrip(e1.data(), e2.data(), static_cast<int>(e1.size()), 0.0f, true);
                    addPiece(id, -1);
                }
                continue;
            }
            addPanelPiece(panel, id);
        }
    }

    // Reef bands and the eyelet patches between the reef line's ends.
    for (CSailReefPoint* reef : sail->GetReefingPoints()) {
        if (!reef)
            continue;
        CReefPatchPanel& extra = reef->ExtraPatches();
        if (extra.GetBandEnabled() && extra.GetBandWidth() > 0.0) {
            if (CrossPanel2d* band = extra.GetBandCrossPanelDrawing(*sail, *reef)) {
                unsigned id = 0;
                LookUp(materials, extra.GetBandMaterial(), id);
                addPanelPiece(band, id);
            }
        }
        // Tested after the band, so a reef without eyelets still gets its band.
        if (!extra.GetEyeletEnabled() || extra.GetEyeletHeight() <= 0.0 || extra.GetEyeletWidth() <= 0.0)
            continue;
        std::vector<Point3i> line;
        reef->build_points(sail, line);
        const int n = static_cast<int>(line.size());
        // Eyelets stand at the points between the two ends, so a line needs at least three points
        // to have one.
        if (n < 3)
            continue;
        // u runs from the first point to the last. v is u turned a quarter in the x-z plane, so
        // the two are perpendicular: u = (1, 0, 0) gives v = (0, 0, 1).
        const Point3d u = (Point3d(line.back()) - Point3d(line.front())).normal();
        const Point3d v = Point3d(-u.z, 0.0, u.x).normal();
        // Materials count from the first inner point: a line of 5 points has eyelets at points 1,
        // 2 and 3 with materials 0, 1 and 2.
        for (int k = 1; k <= n - 2; ++k) {
            auto* eyelet = new Model3D;
            extra.PushEyeletGeom(*eyelet, *sail, line[static_cast<size_t>(k)], u, v);
            unsigned id = 0;
            LookUp(materials, extra.GetEyeletMaterial(k - 1), id);
            // The eyelet's model is not part of the shared one, so it has to be freed here when no
            // entity takes it.
            if (!CreateEntity(eyelet, id, node, nullptr, 0, -1))
                delete eyelet;
        }
    }

    AddSlidePatches(*sail, node, materials);

    // Batten pocket bands and the patches at the pocket's ends.
    for (CSailBatten* batten : sail->GetBattenList()) {
        if (!batten)
            continue;
        BattenPatchPanel& pocket = batten->ExtraPatches();
        if (pocket.GetEnabledBand() && pocket.GetBandWidth() > 0) {
            if (CrossPanel2d* band = pocket.GetBandCrossPanelDrawing(*sail, *batten)) {
                unsigned id = 0;
                LookUp(materials, pocket.GetMaterialPocket(), id);
                addPanelPiece(band, id);
            }
        }
        // Called outside the band test, so a pocket without a band can still have its end patches.
        AddBattenEndPatches(*sail, *batten, node, materials);
    }

    AddDetailPatches(*sail, node, materials);
}

// Ply outlines of all patches are gathered as loose segments into one list, under the same rules
// for skipping and mirroring as the surfaces. Imported patch lines and the outlines of battens and
// reefs follow as lists of their own because their styles or sources differ.
void QV3DSceneManagerRireVavuru::RebuildElementsSailPatchOutlines(CBasicSail* sail, int sailId,
                                                                  std::vector<unsigned>&)
{
    const QV3DSceneNodeHandle node{21, sailId};
    ClearRenderGroup(node);
    const Point3i origin = sail->GetOrigin(MAST_MAX_BEND);
    const Point3i clew = sail->GetClew();
    // A point is mirrored by taking its x from this sum: with 0 and 4000, x = 500 becomes 3500.
    // Using the sum in double avoids both overflow and the rounding of a halved value.
    const double mirrorSum = static_cast<double>(origin.x) + static_cast<double>(clew.x);
    std::vector<Point3f> segments;
    for (CSailPatch* patch : sail->GetPatchList()) {
        if (!patch || !patch->IsActive() || SkippedOnSpinnaker(*sail, *patch))
            continue;
        // Marks where this patch's points begin, so that the mirroring below does not touch those
        // of earlier patches.
        const size_t first = segments.size();
        for (CPatchLayer* ply : patch->GetLayerList()) {
            if (!ply)
                continue;
            ply->DevelopPatches(true);
            const int kind = PlyKind(*ply);
            if (kind == CPatchLayer::Stack) {
                ply->GetStackPatchOutlines3D(segments);
            } else if (kind == CPatchLayer::Ply) {
                for (RadialPanel2d* panel : ply->GetPlyPanelsDrawing()) {
                    if (!panel || !panel->GetPly3dDone())
                        continue;
                    const std::vector<Point3i> outline = panel->GetPlyOutlinePoints3d();
                    // The outline is a copy, so it has to live in a named variable while its
                    // points are read.
                    AppendPolyline(segments, outline.data(), static_cast<int>(outline.size()));
                    int n = 0;
                    Point3i* run = panel->GetPoints3dEdge1(n);
                    AppendPolyline(segments, run, n);
                    run = panel->GetPoints3dEdge2(n);
                    AppendPolyline(segments, run, n);
                }
            } else if (CRadialPatchGores* gores = ply->GetRadialPatchGores()) {
                EdgeRuns runs(*patch, ply);
                if (runs.Usable())
                    for (int j = 0; j < gores->GetTotalNumGores(); ++j)
                        gores->GetGoreOutline3D(j, runs.edge1[0], runs.edge2[0], segments);
            }
        }
        if (MirroredOnSpinnaker(*sail, *patch)) {
            // The end is fixed before the loop because the loop itself lengthens the list. Each
            // point is copied out before the push, since growing the vector may move its contents.
            // Copying in order keeps the points in pairs, so the copies are whole segments too.
            const size_t end = segments.size();
            for (size_t i = first; i < end; ++i) {
                Point3f p = segments[i];
                p.x = static_cast<float>(mirrorSum - static_cast<double>(p.x));
                segments.push_back(p);
            }
        }
    }
    // A segment takes two points, so a shorter list has nothing to draw. The small depth bias sets
    // the lines apart from the surfaces they run along.
    if (segments.size() > 1)
        CreateLineListEntity(segments, LineStyle(GetGlobalSettings()->Get3dPatchOutlineCol(), 1.0f, -0.0008f), node);

    // Patch lines drawn in the 3DM model show beside the plies' own outlines, in the
    // orange the import scene gives them, under the plain line style.
    if (const CRireVavuruImport3DM* design = sail->GetImportData3DM()) {
        const importedlines::Polylines patchLines = design->GetPatchLines3DM();
        if (!patchLines.empty()) {
            auto* lines = new LineList3D;
            importedlines::InsertPolylines(*lines, patchLines, colourRef(1.0f, 0.5f, 0.0f));
            if (!CreateLineListEntity(lines, QV3DLinesStyle{}, node))
                delete lines;
        }
    }

    auto* details = new LineList3D;
    for (CSailBatten* batten : sail->GetBattenList())
        if (batten)
            batten->ExtraPatches().GetOutlines3D(*sail, *batten, *details);
    for (CSailReefPoint* reef : sail->GetReefingPoints())
        if (reef)
            reef->ExtraPatches().GetOutlines3D(*sail, *reef, *details);
    AddLinesUnlessEmpty(details, LineStyle(GetGlobalSettings()->Get3dPatchOutlineCol(), 1.0f, -0.0008f), node);
    AddDetailPatchOutlines(*sail, node, LineStyle(GetGlobalSettings()->Get3dPatchOutlineCol(), 1.0f, -0.0008f));
}

// The model is made once here and handed down through the zones, so the panels of all zones become
// sub-meshes of one resource. Without a pattern the resource stays empty.
void QV3DSceneManagerRireVavuru::RebuildElementsSailPanels(CBasicSail* sail, int sailId,
                                                           std::vector<unsigned>& materials)
{
    const QV3DSceneNodeHandle node{15, sailId};
    ClearRenderGroup(node);
    QV3DModelResource* resource = CreateLocalResource(new Model3D, node);
    if (CSailCuttingPattern* pattern = sail->GetCuttingPattern())
        RebuildElementsSailPanels(sail, &pattern->GetRootZone(), resource, node, materials);
}

void QV3DSceneManagerRireVavuru::RebuildElementsSailPanels(CBasicSail* sail, CSailZone* zone,
                                                           QV3DModelResource* resource, QV3DSceneNodeHandle handle,
                                                           std::vector<unsigned>& materials)
{
    // Only zones without sub-zones hold panels to draw. A divided zone passes the call on and adds
    // nothing itself, which keeps its panels from being drawn twice.
    if (zone->GetZoneCount() > 0) {
        for (int i = 0; i < zone->GetZoneCount(); ++i)
            RebuildElementsSailPanels(sail, zone->GetSubZone(i), resource, handle, materials);
        return;
    }
    std::vector<Panel2d*> panels;
    zone->GetAllPanelsDrawing(sail->GetCuttingPattern(), sail, panels);
    CSailZoneContents& contents = zone->GetZoneData();
    // Only a spinnaker zone that reaches both luff and leech gets a mirrored half, and within it
    // only the panels of type 0.
    const bool mirrorZone = IsSpinnaker(*sail) && zone->IsLuff() && zone->IsLeech();
    unsigned id = 0;
    for (size_t i = 0; i < panels.size(); ++i) {
        Panel2d* panel = panels[i];
        if (!panel)
            continue;
        LookUp(materials, contents.GetMaterial(zone, static_cast<int>(i)), id);
        const ModelMaterial* material = m_renderSystem ? m_renderSystem->GetMaterial(id) : nullptr;
        int n = 0, k = 0;
        Point2d* flat = panel->GetPoints2d(n);
        // This call overwrites the count from GetPoints2d. The texture coordinates below use the
        // one n for both arrays, so the flat and the 3D nodes have to match one to one.
        Point3i* nodes = panel->GetPoints3d(n);
        Point3i* tris = panel->GetTris(k);
        // Has to come before the texture coordinates are worked out from the flat points. The
        // arrays fetched above stay in use afterwards.
        panel->DoAlignment();
        if (!nodes || !tris)
            continue;
        std::unique_ptr<Point2f[]> texture;
        // Without flat points, a material or a positive tile scaling there are no coordinates, and
        // the null pointer makes AddPanelTriangles push the panel untextured.
        if (flat && material && material->m_tileScaling > 0.0f)
            texture.reset(QV3DRendering::GenerateRectangularTexCoords(flat, nodes, n, material->m_tileScaling));
        AddPanelTriangles(resource, handle, id, nodes, n, tris, k, texture.get());
        if (mirrorZone && panel->GetType() == 0) {
            // The mirrored half has the same node count and triangles, so it can share the texture
            // coordinates. An empty result means there is no second half to draw.
            std::vector<Point3i> mirrored = panelpieces::MirrorSpinnakerNodes(nodes, n, tris, k);
            if (!mirrored.empty())
                AddPanelTriangles(resource, handle, id, mirrored.data(), n, tris, k, texture.get());
        }
    }
}

void QV3DSceneManagerRireVavuru::RebuildElementsSailSeams(CBasicSail* sail, int sailId)
{
    const QV3DSceneNodeHandle node{19, sailId};
    ClearRenderGroup(node);
    CSailCuttingPattern* pattern = sail->GetCuttingPattern();
    if (!pattern)
        return;
    // The polylines stay the zones'.
    std::vector<polyLine3i*> outlines;
    pattern->GetRootZone().Get3DOutlinesAndCuts(outlines);
    std::vector<Point3f> segments;
    for (const polyLine3i* line : outlines)
        if (line)
            AppendPolyline(segments, line->points.data(), static_cast<int>(line->points.size()));
    // Seam outlines and cuts are separate entities because the first take their colour from the
    // scene's line style and the second from their vertices.
    CreateLineListEntity(segments, m_lineStyles[3], node);
    // The knockback and cut-out carry their own marking colour per vertex.
    auto* cuts = new LineList3D;
    sail->GetKnockbackCutoutGeom(pattern->GetKnockbackData(), pattern->GetCutoutData(), *cuts);
    AddLinesUnlessEmpty(cuts, LineStyle(1.0f, 1.0f, 1.0f, 1.0f), node);
}

void QV3DSceneManagerRireVavuru::RebuildElementsSailPanelsSeamSkirt(CBasicSail* sail, int sailId,
                                                                    std::vector<unsigned>& materials)
{
    const QV3DSceneNodeHandle node{45, sailId};
    ClearRenderGroup(node);
    QV3DModelResource* resource = CreateLocalResource(new Model3D, node);
    if (CSailCuttingPattern* pattern = sail->GetCuttingPattern())
        RebuildElementsSailPanelsSeamSkirt(sail, &pattern->GetRootZone(), resource, node, materials);
}

void QV3DSceneManagerRireVavuru::RebuildElementsSailPanelsSeamSkirt(CBasicSail* sail, CSailZone* zone,
                                                                    QV3DModelResource* resource,
                                                                    QV3DSceneNodeHandle handle,
                                                                    std::vector<unsigned>& materials)
{
    if (zone->GetZoneCount() > 0) {
        for (int i = 0; i < zone->GetZoneCount(); ++i)
            RebuildElementsSailPanelsSeamSkirt(sail, zone->GetSubZone(i), resource, handle, materials);
        return;
    }
    std::vector<Panel2d*> panels;
    zone->GetAllPanelsDrawing(sail->GetCuttingPattern(), sail, panels);
    CSailZoneContents& contents = zone->GetZoneData();
    // The skirt changes sides with the sail surface, so it is lifted off the side that is shown.
    const float offset = sail->GetShowInvertedSailSurface() ? -kSkirtOffset : kSkirtOffset;
    unsigned id = 0;
    for (size_t i = 0; i < panels.size(); ++i) {
        if (!panels[i])
            continue;
        LookUp(materials, contents.GetMaterial(zone, static_cast<int>(i)), id);
        Point3i* nodes = nullptr;
        Point3i* tris = nullptr;
        int n = 0, k = 0;
        panels[i]->GetSeamSkirt3d(nodes, n, tris, k);
        // Ownership is taken before the arrays are tested, so they are freed on the continue below
        // as well as after the push, even if only one of them was returned.
        const std::unique_ptr<Point3i[]> ownNodes(nodes), ownTris(tris);
        if (!nodes || !tris || n <= 0 || k <= 0)
            continue;
        // The triangles must be pushed before PushSubMesh in the next statement, which makes them
        // the sub-mesh of this entity.
        resource->m_model->PushTriangleLayer(nodes, n, tris, k, nullptr, offset, true);
        if (QV3DModelEntity* entity =
                CreateSubMeshEntity(resource, id, handle, resource->m_model->PushSubMesh(), nullptr, 0, -1))
            std::fill(entity->m_colour, entity->m_colour + 3, kSkirtGrey);
    }
}

// Pushes a panel as one sub-mesh, or as several when m_subDividePanels is set, each with its own
// entity and extreme points. The triangles are divided by index range while all parts refer to the
// same node array.
void QV3DSceneManagerRireVavuru::AddPanelTriangles(QV3DModelResource* resource, QV3DSceneNodeHandle handle,
                                                   unsigned material, Point3i* nodes, int nodeCount,
                                                   Point3i* triangles, int triangleCount, Point2f* texture)
{
    // Averaged once over the whole panel and not part by part, so nodes on the border of two parts
    // have the same normal in both and no shading edge shows there.
    const std::unique_ptr<Point3f[]> normals(
        Model3D::GetAveragedNormalsForTriMesh(nodes, nodeCount, triangles, triangleCount));
    int chunk = triangleCount;
    if (m_subDividePanels) {
        // Example with 50 triangles: 50 / 20 is 2, raised to 3 parts. 50 / 3 rounds to 17, made
        // even as 18, so the parts are 0 to 18, 18 to 36 and 36 to 50.
        const int parts = std::clamp(triangleCount / kTrianglesPerPart, kMinParts, kMaxParts);
        chunk = static_cast<int>(std::floor(static_cast<float>(triangleCount) / static_cast<float>(parts) + 0.5f));
        // An even size makes every part start at an even triangle, so two neighbours stored as a
        // pair are not separated.
        if (chunk % 2 != 0)
            ++chunk;
        // A panel of one triangle would round to parts of none and never end.
        chunk = std::max(chunk, 2);
    }
    Model3D& model = *resource->m_model;
    int first = 0, end = chunk;
    for (;;) {
        // Decided before the end is cut to the count, and with >= so that an exact fit does not
        // add an empty part: 60 triangles in parts of 20 stop at 60.
        const bool last = end >= triangleCount;
        const int e = std::min(end, triangleCount);
        if (texture)
            model.PushTrisSubMesh(nodes, normals.get(), texture, nodeCount, triangles, triangleCount, first, e, true);
        else
            model.PushTrisSubMesh(nodes, normals.get(), nodeCount, triangles, triangleCount, first, e, true);
        const int subMesh = model.PushSubMesh();
        Point3f extremes[5];
        int count = 0;
        // Taken from this part's triangles alone, so each entity is described by its own extent
        // and not by that of the whole panel.
        GetPanelSubMeshExtPoints(nodes, nodeCount, triangles, triangleCount, first, e, extremes, count);
        CreateSubMeshEntity(resource, material, handle, subMesh, extremes, count, -1);
        if (last)
            break;
        first = e;
        end = e + chunk;
    }
}
