// The design view's scene: what each frame brings up to date, in order, and the sail
// materials it keeps.
#include "viewer/core/QV3DSailglanceView.h"

#include "analysis/aero/AeroMultiSail.h"
#include "analysis/aero/CAeroSailData.h"
#include "analysis/display/QV3DSceneManagerMesh.h"
#include "cutting/zones/CSailCuttingPattern.h"
#include "exchange/Filehandler_3dm.h"
#include "geometry/MyMatrix.h"
#include "hull/CHullData.h"
#include "platform/Folders.h"
#include "render/ModelMaterial.h"
#include "render/QV3DLight.h"
#include "render/QV3DRenderSystem.h"
#include "render/library/Material3DData.h"
#include "rig/CRigData.h"
#include "rig/CRigGaff.h"
#include "sail/CBasicSail.h"
#include "sail/details/CSailImage.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"
#include "viewer/core/CSailglanceDoc.h"
#include "viewer/core/SailglanceCommands.h"

#include <algorithm>
#include <cmath>

namespace {

using sailglance::CommandId;

// The node types of the scene.
constexpr int kModelRoot = 2;
// Nodes are addressed by a pair of type and index. The model root, rig, hull and sea plane use
// index 0, while a sail's node and its children share the node index kept in the sail's record.
constexpr int kHullNode = 3;
constexpr int kRigNode = 6;
constexpr int kSailNode = 10;
constexpr int kSeaPlaneNode = 33;

// The member pointers let one table serve both directions: the constructor reads each setting
// through get, and OnLayerCommand writes the toggled value back through set. A new layer command
// needs just a row in the table below.
struct LayerCommand {
    unsigned id;
    QV3DSailglanceView::Layer layer;
    bool (GlobalSettings::*get)() const;
    void (GlobalSettings::*set)(bool);
};

// The View menu's layers with the settings each starts from and writes back to.
constexpr LayerCommand kLayerCommands[] = {
    {sailglance::ID_VIEW_SURFACE, QV3DSailglanceView::Surface, &GlobalSettings::GetShowSurface3D,
     &GlobalSettings::SetShowSurface3D},
    {sailglance::ID_VIEW_PANELS, QV3DSailglanceView::Panels, &GlobalSettings::GetShowPanels3D,
     &GlobalSettings::SetShowPanels3D},
    {sailglance::ID_VIEW_PATCHES, QV3DSailglanceView::Patches, &GlobalSettings::GetShowPatches3D,
     &GlobalSettings::SetShowPatches3D},
    {sailglance::ID_VIEW_SEAMS, QV3DSailglanceView::Seams, &GlobalSettings::GetShowSeams3D,
     &GlobalSettings::SetShowSeams3D},
    {sailglance::ID_VIEW_DETAILS, QV3DSailglanceView::Details, &GlobalSettings::GetShowDetails3D,
     &GlobalSettings::SetShowDetails3D},
    {sailglance::ID_VIEW_FIBERS, QV3DSailglanceView::Fibres, &GlobalSettings::GetShowFibers3D,
     &GlobalSettings::SetShowFibers3D},
    {sailglance::ID_VIEW_RIG, QV3DSailglanceView::Rig, &GlobalSettings::GetShowRig3D, &GlobalSettings::SetShowRig3D},
    {sailglance::ID_VIEW_HULL, QV3DSailglanceView::Hull, &GlobalSettings::GetShowHull3D,
     &GlobalSettings::SetShowHull3D},
    {sailglance::ID_VIEW_SEA_PLANE, QV3DSailglanceView::SeaPlane, &GlobalSettings::Get3DShowSeaPlane,
     &GlobalSettings::Set3DShowSeaPlane},
};

// Null means the id belongs to no layer. The three command methods rely on that to tell their own
// commands from others.
const LayerCommand* FindLayerCommand(unsigned id)
{
    for (const LayerCommand& c : kLayerCommands)
        if (c.id == id)
            return &c;
    return nullptr;
}

// Turn about X by -heel, in single precision as the view always computed it.
Matrix4x4<float> HeelRotation(double heel)
{
    // The heel is in radians. Only the four elements of the Y-Z block are written, the rest stay
    // as the matrix was constructed. A heel of 30 degrees gives c = 0.866 and s = -0.5, so r[6] =
    // -0.5 and r[9] = 0.5.
    const float angle = static_cast<float>(-heel);
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    Matrix4x4<float> r;
    r[5] = c;
    r[6] = s;
    r[9] = -s;
    r[10] = c;
    return r;
}

// Copies by row and column, so the two classes need not store their elements in the same order. A
// matrix that is not 4 x 4 or has no data yields the default-constructed result instead of being
// read out of bounds.
Matrix4x4<float> ToFloat(const MyMatrix& m)
{
    Matrix4x4<float> out;
    if (m.rows != 4 || m.cols != 4 || !m.data)
        return out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out.At(r, c) = static_cast<float>(m(r, c));
    return out;
}

// Booms are set by mains and the gaff and dhow types.
bool SetsBoom(int type) { return type == 0 || type == 4 || type == 5 || type == 7; }

// The sail's child nodes with the layer that shows each; (12, i) never shows.
struct SailChild {
    // The node's type; its index is the node index of the sail it belongs to.
    int type;
    int layer; // -1: never shown
};
// UpdateDesign walks this table for each sail on every frame. Several types may share a layer, so
// one menu command switches them together.
constexpr SailChild kSailChildren[] = {
    {11, QV3DSailglanceView::Surface}, {12, -1},
    {14, QV3DSailglanceView::Details}, {18, QV3DSailglanceView::Details},
    {22, QV3DSailglanceView::Details}, {15, QV3DSailglanceView::Panels},
    {45, QV3DSailglanceView::Panels},  {19, QV3DSailglanceView::Seams},
    {20, QV3DSailglanceView::Patches}, {21, QV3DSailglanceView::Patches},
    {23, QV3DSailglanceView::Fibres},
};

} // namespace

// The layers start from the settings, then Surface and Panels are overridden in this view only.
// The settings themselves change when a layer command is used.
QV3DSailglanceView::QV3DSailglanceView()
{
    const GlobalSettings* settings = GetGlobalSettings();
    for (const LayerCommand& c : kLayerCommands)
        m_layers[c.layer] = (settings->*c.get)();
    // The view always opens on the panels, never on the bare surface.
    m_layers[Surface] = false;
    m_layers[Panels] = true;
}

QV3DSailglanceView::~QV3DSailglanceView()
{
    // The base's destructor no longer reaches ReleaseScene. The records' materials go
    // with their render system.
    OnDestroy();
}

void QV3DSailglanceView::OnCreateScene()
{
    CreateScene(GetRenderSystem(), platform::ProgramFolder().GetString());
}

std::unique_ptr<QV3DSceneManagerMesh> QV3DSailglanceView::NewSceneManager(QV3DRenderSystem* renderSystem)
{
    return std::make_unique<QV3DSceneManagerMesh>(renderSystem);
}

// The materials and the scene graph are set up before the light and the logo are added. The light
// is kept because UpdateScene moves it with the camera on every frame.
void QV3DSailglanceView::CreateScene(QV3DRenderSystem* renderSystem, const std::string& programFolder)
{
    m_sceneSystem = renderSystem;
    m_scene = NewSceneManager(renderSystem);
    m_scene->InitMaterials();
    m_scene->InitSceneGraph();
    m_headLight = m_scene->InitStandardLighting();
    std::string path = programFolder;
    // The separator is added only when needed: "app" and "app/" both become "app/" before the file
    // name, and an empty folder leaves a relative path.
    if (!path.empty() && path.back() != '/')
        path += '/';
    path += kLogoFile;
    m_logoTexture = renderSystem->AddTexture(CString(path.c_str()), true);
    m_scene->SetLogo(m_logoTexture, kLogoOffset, kLogoOffset);
}

void QV3DSailglanceView::RenderScene(QV3DCADCamera& camera, bool onScreen)
{
    if (!m_scene)
        return;
    // The graph is processed before drawing, so that the transforms and visibility UpdateScene has
    // just set are the ones rendered. A layer count of 0 is passed when depth peeling is off.
    // Overlays are left out when the frame is not for the screen.
    m_scene->ProcessSceneGraph();
    m_scene->Render(camera, m_depthPeeling ? static_cast<unsigned>(m_peelLayers) : 0u, m_renderGroup);
    if (onScreen)
        m_scene->RenderOverlays(camera);
}

// The scene is cleared while its render system still exists. The pointer is dropped only if it is
// the view's own system, since CreateScene may have been given another one. With it null,
// UpdateScene returns at once.
void QV3DSailglanceView::ReleaseScene()
{
    if (m_scene)
        m_scene->ClearAll();
    // The render system goes after this: nothing may reach it any more.
    if (m_sceneSystem == GetRenderSystem())
        m_sceneSystem = nullptr;
}

bool QV3DSailglanceView::IsLayerCommand(unsigned id) { return FindLayerCommand(id) != nullptr; }

// Flips the layer and asks for a redraw. Nothing is built here: if a rebuild of the rig, hull or
// sea plane was put off while its layer was hidden, the next UpdateScene does it. False tells the
// caller that the command is not a layer's.
bool QV3DSailglanceView::OnLayerCommand(unsigned id)
{
    const LayerCommand* c = FindLayerCommand(id);
    if (!c)
        return false;
    m_layers[c->layer] = !m_layers[c->layer];
    // The running program's choice only: the profile keeps what the designer chose.
    (GetGlobalSettings()->*c->set)(m_layers[c->layer]);
    Invalidate();
    return true;
}

// An id that belongs to no layer reads as unchecked.
bool QV3DSailglanceView::IsLayerChecked(unsigned id) const
{
    const LayerCommand* c = FindLayerCommand(id);
    return c && m_layers[c->layer];
}

// The node indices and material ids are known only from the records, so nodes and materials are
// removed before the list is cleared. The scene and the render system are tested separately, as
// either may be absent. With no records the call does nothing.
void QV3DSailglanceView::DropSailRecords()
{
    for (SailSceneRecord& record : m_sails) {
        if (m_scene)
            m_scene->RemoveSailNode(record.nodeIndex);
        if (m_sceneSystem)
            for (const std::vector<unsigned>* ids :
                 {&record.imageMaterials, &record.panelMaterials, &record.patchMaterials})
                for (unsigned id : *ids)
                    m_sceneSystem->DeleteMaterial(id, true);
    }
    m_sails.clear();
}

// Brings the scene up to date in a fixed order. The document's change flags are turned into the
// view's rebuild flags, the sails or results are updated, then the rig and hull, which need the
// heel and boom angles those steps set. The fit comes last, when there is something to measure.
void QV3DSailglanceView::UpdateScene()
{
    if (!m_scene || !m_sceneSystem || !m_doc)
        return;
    // Everything below dereferences the rig, so a document without one takes its own path.
    if (!m_doc->GetRig()) {
        ShowNoBoat();
        return;
    }
    CSailglanceDoc& doc = *m_doc;
    CRigData& rig = *doc.GetRig();

    // The records are made anew in the document's order. Record i must stay sail i of the
    // document, because the shown and rebuild states are asked for by that position.
    if (doc.GetSailListChanged()) {
        DropSailRecords();
        for (int i = 0; i < doc.GetNumSails(); ++i) {
            SailSceneRecord record;
            record.sail = doc.GetSail(i);
            // The third sail, i = 2, gets node kFirstSailNode + 2.
            record.nodeIndex = kFirstSailNode + i;
            m_sails.push_back(record);
            m_scene->AddSailNode(record.nodeIndex);
        }
        doc.SetSailListChanged(false);
    }
    if (doc.GetContentChanged()) {
        // The analyses the entries point at went with the content they belonged to.
        m_scene->InitAnalysisNodes(nullptr, nullptr);
        // One flag for each part, because they are cleared at different times: the rig, hull and
        // sea plane wait until their layer is shown, the sails until design mode and the analysis
        // until results are shown.
        m_rebuildRig = m_rebuildAllSails = m_rebuildHull = m_rebuildAnalysis = true;
        m_fitPending = true;
        doc.SetContentChanged(false);
    }
    // The rig is rebuilt as well, since the selected results can set other boom angles.
    if (doc.GetAnalysisSelectionChanged()) {
        m_rebuildAnalysis = m_rebuildRig = true;
        doc.SetAnalysisSelectionChanged(false);
    }
    m_scene->UpdateMaterials(doc.GetHull());

    // The grid is built the first time the layer is shown; while it is hidden the flag stays set.
    if (m_rebuildWater && m_layers[SeaPlane]) {
        m_scene->RebuildElementsWaterPlaneGrid();
        m_rebuildWater = false;
    }
    m_scene->SetVisibilityFlag({kSeaPlaneNode, 0}, m_layers[SeaPlane]);

    // A provisional scale is set on each frame until the fit succeeds. With a mast height of 20000
    // and the highest head at 18500, h is 20000 and the scale 2 / 20000 = 0.0001.
    if (m_fitPending) {
        // Until the boat is built and can be measured: two units from the waterline
        // to the highest of the mast and the heads.
        double h = rig.GetMastHeight(0);
        for (const SailSceneRecord& record : m_sails)
            if (record.sail)
                h = std::max({h, static_cast<double>(record.sail->GetHeadFwd().z),
                              static_cast<double>(record.sail->GetHeadAft().z)});
        // A boat of no height is drawn at scale 1 rather than at an infinite one.
        m_sceneScale = h > 0.0 ? 2.0 / h : 1.0;
        m_sceneCentre[0] = m_sceneCentre[1] = m_sceneCentre[2] = 0.0;
    }
    PlaceModelRoot();

    // Filled by whichever update runs, then handed to the rig and hull so that they lean with the
    // sails.
    double heel = 0.0;
    if (doc.IsDesignMode())
        UpdateDesign(heel);
    else
        UpdateResults(heel);
    UpdateRig(heel);
    UpdateHull(heel);
    // The fit needs the nodes built above. The flag stays set after a failure, so a scene with
    // nothing to measure or a window without a size is tried again on the next frame.
    if (m_fitPending && FitBoat())
        m_fitPending = false;
    // The light is placed from the current camera on each frame, so it follows the view as it
    // turns.
    if (m_headLight) {
        const Point3f eye = GetCamera().GetCameraPosition(5.0f);
        m_headLight->m_position[0] = eye.x;
        m_headLight->m_position[1] = eye.y;
        m_headLight->m_position[2] = eye.z;
    }
}

// The document's flags are read but not cleared, so the next frame with a rig still sees the
// changes and does the full rebuild. Until then this may run on every frame; dropping the records
// again finds an empty list.
void QV3DSailglanceView::ShowNoBoat()
{
    // An emptied document keeps its flags for the boat that comes next; what the old
    // one drew goes now.
    if (m_doc->GetSailListChanged())
        DropSailRecords();
    if (m_doc->GetContentChanged())
        m_scene->InitAnalysisNodes(nullptr, nullptr);
    m_scene->SetAnalysisNodeVisibility(MeshConsts::DesignOnly, -1);
    m_scene->SetVisibilityFlag({kRigNode, 0}, false);
    m_scene->SetVisibilityFlag({kHullNode, 0}, false);
}

void QV3DSailglanceView::PlaceModelRoot()
{
    // The model about the boat's centre, and the sea at its waterline; the analysis
    // display sizes its spheres, arrows and strips by the same scale.
    const auto whole = [](double v) { return static_cast<int>(std::lround(v)); };
    // The offset is the negated centre in whole model units: a centre of (1200.4, 0, 8000) gives
    // (-1200, 0, -8000).
    const Point3i offset(whole(-m_sceneCentre[0]), whole(-m_sceneCentre[1]), whole(-m_sceneCentre[2]));
    m_scene->SetGlobalOffsetScale(m_sceneScale, offset, 0.0);
}

// Finds the largest scale at which the shown model's bounding box fits the reset camera's picture,
// by bisection. It then sets the scale and centre and places the model root. False asks the caller
// to fit again later.
bool QV3DSailglanceView::FitBoat()
{
    Point3f low, high;
    if (!m_scene->ShownBounds({kModelRoot, 0}, low, high))
        return false;
    const double centre[3] = {0.5 * (double(low.x) + high.x), 0.5 * (double(low.y) + high.y),
                              0.5 * (double(low.z) + high.z)};
    const double reach =
        0.5 * std::max({double(high.x) - low.x, double(high.y) - low.y, double(high.z) - low.z});
    // Written as a negation so that a NaN is rejected along with zero, before reach is used as a
    // divisor.
    if (!(reach > 0.0) || !std::isfinite(reach))
        return false;
    // The reset camera is used, not the current one, so the fit does not depend on how the user
    // has turned, panned or zoomed the view.
    QV3DCADCamera camera = ResetCamera();
    // A view not sized yet is fitted as a square; the window's first frame fits again.
    if (camera.m_width <= 0 || camera.m_height <= 0)
        camera.m_width = camera.m_height = 1;
    // The matrices must be brought up to date after the size may have changed, before they are
    // multiplied below.
    camera.UpdateViewMatrices();
    const Matrix4x4<float> toClip = camera.m_projection * camera.m_view;
    // Every corner of the box in front of the eye and inside the margin.
    const double inside = 1.0 - 2.0 * kFitMargin;
    // Tells whether the box, moved to its centre and scaled, is visible as a whole. Clip
    // coordinates run from -1 to 1, so a margin on both sides takes twice its fraction: a margin
    // of 0.05 would leave 0.9. Depth is held to the full range without a margin.
    auto fits = [&](double scale) {
        for (int corner = 0; corner < 8; ++corner) {
            // The three bits of corner choose low or high on each axis: corner 5, binary 101,
            // takes high x, low y and high z.
            const float x = static_cast<float>(scale * ((corner & 1 ? high.x : low.x) - centre[0]));
            const float y = static_cast<float>(scale * ((corner & 2 ? high.y : low.y) - centre[1]));
            const float z = static_cast<float>(scale * ((corner & 4 ? high.z : low.z) - centre[2]));
            // A corner with w of zero or less is not in front of the eye, and dividing by it would
            // give a meaningless position.
            const double w = toClip.Row(3, x, y, z, 1.0f);
            if (!(w > 0.0))
                return false;
            if (std::abs(toClip.Row(0, x, y, z, 1.0f) / w) > inside ||
                std::abs(toClip.Row(1, x, y, z, 1.0f) / w) > inside || std::abs(toClip.Row(2, x, y, z, 1.0f) / w) > 1.0)
                return false;
        }
        return true;
    };
    // The box a half unit across always fits; eight units across, it reaches the eye.
    double fitting = 0.25 / reach, failing = 4.0 / reach;
    // The search needs a lower end that fits. For a reach of 5000 the ends are 0.00005 and 0.0008,
    // which make the longest side 0.5 and 8 units.
    if (!fits(fitting))
        return false;
    // Each step halves the interval and keeps fitting at a scale that passed the test, so the
    // result is inside the margin wherever the search stops. Forty halvings narrow the interval by
    // a factor of about 10 to the 12th.
    for (int step = 0; step < 40; ++step) {
        const double middle = 0.5 * (fitting + failing);
        (fits(middle) ? fitting : failing) = middle;
    }
    m_sceneScale = fitting;
    // Whole model units, as the model root places the boat.
    for (int k = 0; k < 3; ++k)
        m_sceneCentre[k] = std::round(centre[k]);
    // The root was placed earlier in this frame with the provisional scale; placing it again lets
    // this frame show the fitted boat.
    PlaceModelRoot();
    // The view was measured square: a sized window measures it again.
    return GetViewportWidth() > 0 && GetViewportHeight() > 0;
}

// Placement and visibility are set for every sail on each frame, while geometry is rebuilt only
// for sails the document has flagged. The heel is returned in radians for the rig and hull.
void QV3DSailglanceView::UpdateDesign(double& heel)
{
    CSailglanceDoc& doc = *m_doc;
    heel = doc.GetHeelAngle() * kDegreesToRadians;
    m_scene->SetAnalysisNodeVisibility(MeshConsts::DesignOnly, -1);
    const Matrix4x4<float> r = HeelRotation(heel);
    for (std::size_t i = 0; i < m_sails.size(); ++i) {
        SailSceneRecord& record = m_sails[i];
        const int id = record.nodeIndex;
        if (record.sail) {
            Point3i clew, tack; // filled by the call, not needed here
            const MyMatrix placement =
                record.sail->GetSailAlignmentGL(true, clew, tack, true) * record.sail->GetSetbackGL();
            // The product applies from right to left: first the setback, then the alignment, and
            // last the heel about the X axis.
            Matrix4x4<float> node = r * ToFloat(placement);
            m_scene->SetNodeTransform(node, {kSailNode, id});
        }
        m_scene->SetVisibilityFlag({kSailNode, id}, doc.IsSailShown(static_cast<int>(i)));
        // A layer of -1 is tested first, so it never indexes m_layers.
        for (const SailChild& child : kSailChildren)
            m_scene->SetVisibilityFlag({child.type, id}, child.layer >= 0 && m_layers[child.layer]);
    }
    // The view's request is passed on as the document's flags for the single sails, which the loop
    // below then handles and clears one by one.
    if (m_rebuildAllSails) {
        doc.SetAllSailsRebuild();
        m_rebuildAllSails = false;
    }
    for (std::size_t i = 0; i < m_sails.size(); ++i) {
        SailSceneRecord& record = m_sails[i];
        CBasicSail* sail = record.sail;
        if (!sail || !doc.GetSailRebuild(static_cast<int>(i)))
            continue;
        const int id = record.nodeIndex;
        m_scene->AddSailNode(id);
        // The materials come first, because the builders below are given their ids.
        SyncMaterials3D(doc, *sail, record.panelMaterials, record.patchMaterials, record.imageMaterials);
        m_scene->RebuildElementsSailSurface(sail, id);
        m_scene->RebuildElementsSailBattens(sail, id);
        m_scene->RebuildElementsSailPatches(sail, id, record.patchMaterials);
        m_scene->RebuildElementsSailPatchOutlines(sail, id, record.patchMaterials);
        m_scene->RebuildElementsSailDetails(sail, id);
        m_scene->RebuildElementsSailImages(sail, id, record.imageMaterials);
        m_scene->RebuildElementsSailSeams(sail, id);
        m_scene->RebuildElementsSailPanels(sail, id, record.panelMaterials);
        m_scene->RebuildElementsSailPanelsSeamSkirt(sail, id, record.panelMaterials);
        m_scene->RebuildElementsFibers(sail, id);
        // Cleared only after all parts of this sail were rebuilt, so the next frames leave its
        // geometry alone.
        doc.SetSailRebuild(static_cast<int>(i), false);
    }
    // Runs on each frame, rebuilt or not, and before UpdateRig, which builds the rig from these
    // angles. When two such sails share a mount, the later one sets its boom last.
    for (SailSceneRecord& record : m_sails)
        if (record.sail && SetsBoom(record.sail->GetSailType()))
            SetBooms(*record.sail);
}

void QV3DSailglanceView::SetBooms(CBasicSail& sail)
{
    CRigData& rig = *m_doc->GetRig();
    const int mast = sail.GetRigMount();
    const int type = sail.GetSailType();
    const double sheeting = sail.GetSheetingAngle();
    rig.SetBoomAngle(mast, sheeting);
    rig.SetBoomAngleVert(mast, sail.GetFootAngle());
    // The offset is set to 0 without a split clew, so that one from an earlier state does not
    // remain.
    rig.SetBoomTackOffset(sail.GetSplitClewEnabled() ? sail.GetSplitClewBoomOffset() : 0);
    CRigGaff* gaff = rig.GetGaffData(mast);
    // Types 4 and 5 take the mast's rotation out of the gaff's twist and type 7 does not. With a
    // twist of 5, a sheeting angle of 10 and a rotation of 3, the first gives 12 and the second
    // 15.
    if (type == 4 || type == 5)
        rig.SetGaffTwistAngle(mast, sail.GetGaffTwist() + sheeting - rig.GetRotationAngle());
    if (type == 7) {
        // The dhow spar is switched on for type 7 and off for the other types, so a gaff does not
        // keep the spar after its sail's type changes. The gaff data may be null and is tested in
        // both cases.
        rig.SetGaffTwistAngle(mast, sail.GetGaffTwist() + sheeting);
        if (gaff)
            gaff->SetDhowSpar(true, sheeting);
    } else if (gaff) {
        gaff->SetDhowSpar(false, 0.0);
    }
}

// The design sails are hidden and the selected set's results shown instead. The selection runs on
// every frame because the heel is needed each time; the meshes are rebuilt only when flagged.
void QV3DSailglanceView::UpdateResults(double& heel)
{
    CSailglanceDoc& doc = *m_doc;
    for (const SailSceneRecord& record : m_sails)
        m_scene->SetVisibilityFlag({kSailNode, record.nodeIndex}, false);

    MeshConsts::ViewResultType view = MeshConsts::DesignOnly;
    std::vector<StructAnalysisFEM*>* structural = nullptr;
    AeroMultiSail* aero = nullptr;
    // The last set that shows a result wins.
    for (int j = 0; j < doc.GetNumAnalyses(); ++j) {
        // A set counts if either kind of result is shown. When both are, the structural mesh is
        // displayed, but the heel still comes from the aerodynamic analysis; without one it is 0.
        const bool showStruct = doc.IsStructResultShown(j);
        if (!showStruct && !doc.IsAeroResultShown(j))
            continue;
        structural = doc.GetStructAnalyses(j);
        aero = doc.GetAeroAnalysis(j);
        heel = aero ? aero->GetHeel() * kDegreesToRadians : 0.0;
        view = showStruct ? MeshConsts::StructDeformedMesh : MeshConsts::AeroPressure;
    }
    if (!m_rebuildAnalysis)
        return;
    // An entry keeps what a set without that kind leaves it: another set's results
    // would be drawn with this one's. Each set shown starts from none.
    m_scene->InitAnalysisNodes(nullptr, nullptr);
    m_scene->InitAnalysisNodes(structural, aero);
    m_scene->SetAnalysisNodeVisibility(view, -1);
    m_scene->SetAnalysisMeshTransforms(*doc.GetRig(), view, heel, Point3d(0.0, 0.0, 0.0));
    m_scene->SetEnableUsrMax(false);
    if (view == MeshConsts::StructDeformedMesh)
        m_scene->RebuildStructDeformedMesh(MeshConsts::DeformedAndOriginal);
    else if (view == MeshConsts::AeroPressure && aero)
        m_scene->RebuildAeroPressure(*aero);
    // The booms follow the analysed sails rather than the design. They are set before UpdateRig
    // runs, so a rig rebuilt in this frame already has them.
    if (aero) {
        CRigData& rig = *doc.GetRig();
        for (int s = 0; s < aero->GetNumSails(); ++s) {
            const CAeroSailData* sail = aero->GetSail(s);
            if (!sail || !SetsBoom(sail->GetSailType()))
                continue;
            rig.SetBoomAngle(sail->GetRigMountIndex(), sail->GetSheetingAngle());
            rig.SetBoomAngleVert(sail->GetRigMountIndex(), sail->GetBoomVertAngle());
        }
    }
    m_rebuildAnalysis = false;
}

void QV3DSailglanceView::UpdateRig(double heel)
{
    CSailglanceDoc& doc = *m_doc;
    CRigData& rig = *doc.GetRig();
    // The nodes, the heel and the visibility are refreshed on each frame; only the geometry below
    // depends on a change.
    m_scene->InitRigNodes(rig);
    Matrix4x4<float> r = HeelRotation(heel);
    m_scene->SetNodeTransform(r, {kRigNode, 0});
    m_scene->SetVisibilityFlag({kRigNode, 0}, m_layers[Rig]);
    // While the rig is hidden neither flag is cleared, so a change made meanwhile is built once
    // the layer is shown.
    if ((m_rebuildRig || doc.GetRigChanged()) && m_layers[Rig]) {
        m_scene->RebuildElementsRigData(rig);
        m_rebuildRig = false;
        doc.SetRigChanged(false);
    }
}

void QV3DSailglanceView::UpdateHull(double heel)
{
    CHullData* hull = m_doc->GetHull();
    if (hull) {
        CRigData& rig = *m_doc->GetRig();
        // Moves the hull along X to the rig's origin. A forestay base of 4000 and a mast dimension
        // of 200 give -4200; a hull of the program's own with a bow offset of 150 then gets -4350.
        int shift = -(rig.GetForestayBase(0) + rig.GetMastDimLong());
        const Matrix4x4<float> r = HeelRotation(heel);
        Filehandler_3dm* external = hull->GetExternalHull();
        Matrix4x4<float> place;
        if (external) {
            // The external model's own transform applies first, then the heel, then the shift, so
            // the hull leans about the unshifted X axis.
            place = Matrix4x4<float>::BuildTranslation(static_cast<float>(shift), 0.0f, 0.0f) * r *
                    external->GetTransform3D();
        } else {
            shift -= hull->GetBowOffest();
            place = Matrix4x4<float>::BuildTranslation(static_cast<float>(shift), 0.0f, 0.0f) * r;
        }
        m_scene->SetNodeTransform(place, {kHullNode, 0});
        // The flag is cleared only once a hull was built, so it waits for both a hull and a
        // visible layer.
        if (m_rebuildHull && m_layers[Hull]) {
            if (external)
                m_scene->RebuildElementsExternalHullData(*external);
            else
                m_scene->RebuildElementsHullData(*hull, &rig, shift);
            m_rebuildHull = false;
        }
    }
    // A boat without a hull shows none, not the last one built.
    m_scene->SetVisibilityFlag({kHullNode, 0}, m_layers[Hull] && hull);
}

// Brings a sail's materials in line with its pattern and pictures. The lists belong to the sail's
// record and keep their ids between calls, so existing materials are updated in place. Entry i of
// the panel and patch lists stands for material i of the pattern, entry i of the image list for
// picture i.
void QV3DSailglanceView::SyncMaterials3D(CSailglanceDoc& doc, CBasicSail& sail, std::vector<unsigned>& panelMaterials,
                                         std::vector<unsigned>& patchMaterials, std::vector<unsigned>& imageMaterials)
{
    QV3DRenderSystem* system = m_sceneSystem;
    if (!system)
        return;
    // A sail without a pattern has no panels to colour.
    const CSailCuttingPattern* pattern = sail.GetCuttingPattern();
    // A negative count is taken as 0, since it would become a huge size in the conversion below.
    const int n = pattern ? std::max(pattern->GetNumMaterials(), 0) : 0;
    // New entries start as 0, which stands for no material yet; the loop below creates those and
    // leaves existing ids alone.
    panelMaterials.resize(static_cast<std::size_t>(n), 0u);
    patchMaterials.resize(static_cast<std::size_t>(n), 0u);
    for (int i = 0; i < n; ++i) {
        unsigned& panelId = panelMaterials[static_cast<std::size_t>(i)];
        unsigned& patchId = patchMaterials[static_cast<std::size_t>(i)];
        if (panelId == 0)
            panelId = system->AddMaterial();
        if (patchId == 0)
            patchId = system->AddMaterial();
        float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        sail.GetMaterialColour(i, colour);
        // Null when the sail does not use 3D materials; the plain colour and default shine are
        // then all that is set.
        const Material3DData* m3d = sail.GetUse3DMaterials() ? doc.GetMaterial3D(sail.GetMaterialID(i)) : nullptr;
        // Panel and patch get the same colour and shine, but separate materials, because only the
        // panel is textured and only the patch has a depth bias.
        for (ModelMaterial* material : {system->GetMaterial(panelId), system->GetMaterial(patchId)}) {
            if (!material)
                continue;
            for (int k = 0; k < 3; ++k)
                material->m_ambient[k] = material->m_diffuse[k] = colour[k];
            material->m_alpha = colour[3];
            // Defaults are set on each call and then overridden, so values from a 3D material no
            // longer in use do not linger.
            material->m_specular = 1.0f;
            material->m_shininess = 100.0f;
            if (!m3d)
                continue;
            material->m_specular = static_cast<float>(m3d->GetSpecular());
            material->m_shininess = static_cast<float>(m3d->GetShininess());
            material->m_tileScaling = static_cast<float>(m3d->GetTileScaling());
        }
        ModelMaterial* panel = system->GetMaterial(panelId);
        // The material's name records which image its texture came from. An unchanged path skips
        // the loading, which would otherwise be repeated on each rebuild of the sail.
        if (panel && m3d && !m3d->GetImagePath().IsEmpty() && m3d->GetImagePath() != panel->m_name) {
            // The old texture is released before its id is overwritten, as the material holds the
            // id needed to delete it.
            if (panel->m_textureId != 0)
                system->DeleteTexture(panel->m_textureId);
            panel->m_textureId = system->AddTexture(m3d->GetImagePath(), true);
            panel->m_name = m3d->GetImagePath();
        }
        // Patches lie just in front of the panels they cover.
        if (ModelMaterial* patch = system->GetMaterial(patchId))
            patch->m_depthBias = -0.0005f;
    }

    std::vector<CSailImage*>& images = sail.GetImages();
    imageMaterials.resize(images.size(), 0u);
    for (std::size_t i = 0; i < images.size(); ++i) {
        if (imageMaterials[i] == 0)
            imageMaterials[i] = system->AddMaterial();
        ModelMaterial* material = system->GetMaterial(imageMaterials[i]);
        CSailImage* image = images[i];
        if (!material || !image)
            continue;
        // As with the panels, the name remembers the loaded file: the same file is not loaded
        // twice, and an empty name leaves the material as it is.
        const CString file = image->GetFile();
        if (file.IsEmpty() || file == material->m_name)
            continue;
        // The id is reset to 0 because the picture may have no image data. No new texture is then
        // assigned, and the material would otherwise keep the id of a deleted one.
        if (material->m_textureId != 0) {
            system->DeleteTexture(material->m_textureId);
            material->m_textureId = 0;
        }
        if (image->GetImageData())
            material->m_textureId = system->AddTexture(image->GetImageData(), true);
        material->m_name = file;
        // Pictures lie in front of the panels, behind the patches.
        material->m_depthBias = -0.00025f;
    }
}
