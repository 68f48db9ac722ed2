#include "DeformedRigView.h"

#include "DesignViews.h"
#include "analysis/display/QV3DSceneManagerMesh.h"
#include "analysis/rigbeam/CBeamAnalysisNew.h"
#include "platform/NumberText.h"
#include "render/QV3DCADCamera.h"
#include "rig/CRigData.h"
#include "settings/Units.h"

#include <numbers>

namespace referencedesigns {

namespace {

// Each mast as built, a line through its nodes' places, into the rig node: behind the
// deformed spars where the two meet, at the foot.
void ShowBuiltMasts(QV3DSceneManagerMesh& scene, CBeamAnalysisNew& model)
{
    // Wider than the wires, so that it reads as a spar.
    constexpr float kBuiltMastWidth = 2.0f;
    std::vector<Point3f> segments;
    for (int k = 0; k < model.GetNumMasts(); ++k) {
        const int mast = model.GetMastData(k).GetMastIndex();
        Node previous;
        bool started = false;
        for (int id : model.getNodes().GetKeyNodePolyline(CBeamAnalysisBase::GetMastNodeName(mast))) {
            Node n;
            if (!model.getNodes().getNode(id, n))
                continue;
            if (started) {
                segments.emplace_back(previous.getPosition());
                segments.emplace_back(n.getPosition());
            }
            previous = n;
            started = true;
        }
    }
    QV3DLinesStyle style;
    style.colour[0] = GetRValue(kBuiltMastColour) / 255.0f;
    style.colour[1] = GetGValue(kBuiltMastColour) / 255.0f;
    style.colour[2] = GetBValue(kBuiltMastColour) / 255.0f;
    style.width = kBuiltMastWidth;
    scene.CreateLineListEntity(segments, style, QV3DSceneManagerMesh::kRigPlots);
}

} // namespace

bool LeewardIsStarboard(const CBeamAnalysisBase& model)
{
    Node top;
    if (!model.GetHasResults() || !model.getNodes().GetKeyNode(CBeamAnalysisBase::GetNodeNameMastTop(0), top))
        return true;
    return top.getFinalPos().y >= top.getPosition().y;
}

double ShowDeformedRigFromLeeward(QV3DSceneManagerMesh& scene, QV3DCADCamera& camera, CBeamAnalysisNew& model,
                                  CRigData& rig, double scale, unsigned font)
{
    const double mast = model.GetMastLength();
    // The mast's height fills about two units, about its middle.
    const double unitsPerMetre = UnitTables::kModelUnitsPerUnit[0];
    const double sceneScale = 2.0 / (1.2 * mast * unitsPerMetre);
    // Orthographic, so that one scale bar holds over the whole rig.
    camera.m_perspective = false;
    camera.m_pan[2] = -4.0;
    camera.m_zoom = 1.4f;
    // Turned about the mast by half a turn the eye stands to starboard. A little
    // forward of abeam (0.2 rad) the shrouds part.
    const float about = static_cast<float>(LeewardIsStarboard(model) ? std::numbers::pi - 0.2 : 0.2);
    camera.m_rotation = Matrix4x4<float>::BuildRotation(Point3d(0, 0, 0), Point3d(1, 0, 0), -1.5f) *
                        Matrix4x4<float>::BuildRotation(Point3d(0, 0, 0), Point3d(0, 0, 1), about);
    camera.UpdateViewMatrices();
    for (float& c : camera.m_background)
        c = 1.0f;
    scene.UpdateMaterials(nullptr);
    scene.SetGlobalOffsetScale(sceneScale, Point3i(0, 0, static_cast<int>(-0.5 * mast * unitsPerMetre)), 0.0);
    scene.InitAnalysisNodes(nullptr, nullptr);
    scene.SetAnalysisNodeVisibility(MeshConsts::RigView20, -1);
    scene.SetAnalysisMeshTransforms(rig, MeshConsts::RigView20, 0.0, Point3d());
    scene.RebuildRigAnalysisDeformedRig(&model, scale, true, font);
    ShowBuiltMasts(scene, model);
    scene.SetCornerAxesShown(false);
    // A metre up the mast as the view draws it: lengths fore and aft read 2 % short on
    // the bar, the eye standing 0.2 rad off abeam.
    const float metre = static_cast<float>(sceneScale * unitsPerMetre);
    const Point2d foot = camera.DoProjection(Point3f(0.0f, 0.0f, 0.0f));
    const Point2d up = camera.DoProjection(Point3f(0.0f, 0.0f, metre));
    return (up - foot).norm();
}

std::string DeformedRigTitle(const std::string& rig, const CBeamAnalysisBase& model, double scale)
{
    return rig + ", from abeam to " + (LeewardIsStarboard(model) ? "starboard" : "port") +
           ", its lee side: its movement from the rig as built" +
           (model.GetUsePreBend() ? " (the mast pre-bent forward)" : "") + " drawn " +
           platform::FixedText(scale, 0) + " times its size";
}

resultpicture::Labels DeformedRigLabels(const std::string& title, CBeamAnalysisNew& model, double pixelsPerMetre)
{
    resultpicture::Labels labels{title, "", {}, QV3DSceneManagerMesh::DeformedRigKey(model, true)};
    auto at = labels.key.begin();
    while (at != labels.key.end() && at->name != "spars")
        ++at;
    labels.key.insert(at == labels.key.end() ? at : at + 1, {BuiltMastName(model), kBuiltMastColour, true});
    labels.pixelsPerMetre = pixelsPerMetre;
    return labels;
}

} // namespace referencedesigns
