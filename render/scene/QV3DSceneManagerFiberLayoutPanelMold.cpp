// The fibre layout editor's panel mould: the developed panels laid flat with their
// outlines, seams, detail lines and the marks of the reefs.
#include "render/scene/QV3DSceneManagerFiberLayout.h"

#include "geometry/Point3f.h"
#include "geometry/Point3i.h"
#include "geometry/colourRef.h"
#include "molds/CVSPanelSailMold.h"
#include "render/LineList3D.h"
#include "render/Model3D.h"

#include <vector>

namespace {
constexpr float kLineDepthBias = -0.0005f;
// How far each reef mark reaches in from its end of the reef line.
constexpr double kReefMarkLength = 15000.0;
} // namespace

void QV3DSceneManagerFiberLayout::RebuildElementsPanelMold(CSailMold* panelMold, int sailId)
{
    auto* mold = static_cast<CVSPanelSailMold*>(panelMold);
    std::vector<CVSPanelSailMold::PanelData>& panels = mold->GetPanelData();

    const QV3DSceneNodeHandle surfaceNode{11, sailId};
    ClearRenderGroup({18, sailId});
    ClearRenderGroup(surfaceNode);
    auto* model = new Model3D;
    for (const CVSPanelSailMold::PanelData& panel : panels)
        panel.GetFlatModel(*model);
    model->AddBackFacingSurface();
    if (!CreateEntity(model, m_editorMaterials[0], surfaceNode, nullptr, 0, -1))
        delete model;

    const QV3DSceneNodeHandle lineNode{19, sailId};
    ClearRenderGroup(lineNode);
    std::vector<Point3f> edges, splits;
    mold->GetEdgeLines3D(edges, splits);
    // The line entities take fewer than two points as nothing.
    CreateLineListEntity(edges, LineStyle(colourRef(1.0f, 0.0f, 0.0f), 1.0f, kLineDepthBias), lineNode);
    if (!splits.empty())
        CreateLineListEntity(splits, m_editorStyles[4], lineNode);
    std::vector<Point3f> outlines;
    for (const CVSPanelSailMold::PanelData& panel : panels)
        panel.GetOutlineLines(outlines);
    if (!outlines.empty())
        CreateLineListEntity(outlines, GetLineStyle(1), lineNode);
    std::vector<Point3f> seams;
    for (const CVSPanelSailMold::PanelData& panel : panels)
        panel.GetSeamLines(seams);
    if (!seams.empty())
        CreateLineListEntity(seams, m_editorStyles[3], lineNode);

    const QV3DSceneNodeHandle detailNode{14, sailId};
    ClearRenderGroup(detailNode);
    std::vector<Point3f> extras, paths;
    for (const CVSPanelSailMold::PanelData& panel : panels)
        panel.GetDetailLines(extras, paths);
    if (!extras.empty())
        CreateLineListEntity(extras, m_editorStyles[3], detailNode);
    if (!paths.empty())
        CreateLineListEntity(paths, m_editorStyles[5], detailNode);

    const int reefs = mold->GetNumReefPoints();
    if (reefs <= 0)
        return;
    auto* marks = new LineList3D;
    marks->Begin(LineList3D::Lines, 0);
    for (int i = 0; i < reefs; ++i) {
        double luffPos = 0.0, leechPos = 0.0;
        Point3i luff, leech;
        if (!mold->GetReefPoints(i, luffPos, leechPos, luff, leech))
            continue;
        marks->Vertex3(luff);
        marks->Vertex3(luff.translate_toward(leech, kReefMarkLength));
        marks->Vertex3(leech);
        marks->Vertex3(leech.translate_toward(luff, kReefMarkLength));
    }
    // Made even without a mark, so that the node always holds the mould's reef lines.
    if (!CreateLineListEntity(marks, LineStyle(colourRef(0.0f, 0.0f, 0.0f), 3.0f, kLineDepthBias), detailNode))
        delete marks;
}
