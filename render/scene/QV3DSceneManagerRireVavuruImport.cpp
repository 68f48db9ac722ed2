// The design scene's lines of a sail imported from a 3DM model: its edges in black and
// its named polylines in a colour per kind, all in one vertex-coloured list.
#include "render/scene/QV3DSceneManagerRireVavuru.h"

#include "exchange/CRireVavuruImport3DM.h"
#include "geometry/Point3i.h"
#include "geometry/colourRef.h"
#include "render/LineList3D.h"
#include "render/scene/detail/ImportedLines.h"
#include "sail/CBasicSail.h"

#include <vector>

// The node is cleared before the import data is looked up, so a sail that no longer has any ends
// with an empty node rather than its old lines.
void QV3DSceneManagerRireVavuru::RebuildElementsImport3DM(CBasicSail* sail, int sailId)
{
    const QV3DSceneNodeHandle node{55, sailId};
    ClearRenderGroup(node);
    const CRireVavuruImport3DM* design = sail->GetImportData3DM();
    if (!design)
        return;
    auto* lines = new LineList3D;
    lines->Color(colourRef(0.0f, 0.0f, 0.0f));
    // The braced list holds its own copies of the five point runs for the whole loop, so the
    // references into it stay valid. Each run opens a strip of its own, which keeps the end of one
    // edge from being joined to the start of the next.
    for (const std::vector<Point3i>& edge : {design->GetFootPointsFinal(), design->GetLeechPointsFinal(),
                                             design->GetLuffPointsFinal(), design->GetHeadPointsFinal(),
                                             design->GetMaxPoints()}) {
        lines->Begin(LineList3D::LineStrip, static_cast<int>(edge.size()));
        for (const Point3i& p : edge)
            lines->Vertex3(p);
    }
    const std::pair<importedlines::Polylines, colourRef> kinds[] = {
        {design->GetSection3DM(), colourRef(0.0f, 1.0f, 0.0f)},    {design->GetBattens3DM(), colourRef(0.0f, 1.0f, 1.0f)},
        {design->GetReefLines3DM(), colourRef(1.0f, 1.0f, 0.0f)},  {design->GetDraftLines3DM(), colourRef(0.0f, 0.0f, 0.0f)},
        {design->GetLuffSlides3DM(), colourRef(0.0f, 1.0f, 1.0f)}, {design->GetSeams3DM(), colourRef(0.0f, 0.0f, 1.0f)},
        {design->GetPatchLines3DM(), colourRef(1.0f, 0.5f, 0.0f)},
    };
    for (const auto& [polylines, colour] : kinds)
        importedlines::InsertPolylines(*lines, polylines, colour);
    // White leaves the vertex colours set above as they are. The list is still owned here when no
    // entity could be made.
    if (!CreateLineListEntity(lines, LineStyle(1.0f, 1.0f, 1.0f, 1.0f), node))
        delete lines;
}
