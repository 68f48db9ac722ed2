// The analysis scene's materials, its per-sail entries and nodes, which nodes each
// result view shows, and how each sail's meshes are carried into the rig's frame.
#include "analysis/display/QV3DSceneManagerMesh.h"

#include "analysis/aero/AeroMultiSail.h"
#include "analysis/aero/CAeroSailData.h"
#include "analysis/display/detail/RigPlotParts.h"
#include "analysis/struct/CStructMesh.h"
#include "analysis/struct/StructAnalysisFEM.h"
#include "geometry/GeomUtil.h"
#include "geometry/colourRef.h"
#include "render/LineList3D.h"
#include "render/Model3D.h"
#include "render/QV3DModelEntity.h"
#include "render/QV3DModelResource.h"
#include "rig/CRigData.h"
#include "rig/CRigGaff.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <algorithm>
#include <cmath>

namespace {

// The degrees-to-radians factor the stored sheeting angles are read with; the literal
// is the one the placements were always made with.
constexpr double kSheetingRadiansPerDegree = 0.017453292519943278;

void SetRGBA(QV3DRenderSystem* system, unsigned id, float r, float g, float b, float a)
{
    const float rgba[4] = {r, g, b, a};
    system->SetMaterialColour(id, rgba);
}

// Rows (1, 0, 0), (0, cos, -sin), (0, sin, cos): computed in double, stored as float.
Matrix4x4<float> RotX(double angle)
{
    // Only the four entries of the y-z block are set; the rest rely on a default-constructed
    // matrix being the identity.
    Matrix4x4<float> out;
    const double c = std::cos(angle), s = std::sin(angle);
    out.At(1, 1) = static_cast<float>(c);
    out.At(1, 2) = static_cast<float>(-s);
    out.At(2, 1) = static_cast<float>(s);
    out.At(2, 2) = static_cast<float>(c);
    return out;
}

// Narrowing to float treats v and -v alike, so the pair of translations around a turn in LuffTurn
// cancel exactly.
Matrix4x4<float> Translation(const Point3d& v)
{
    return Matrix4x4<float>::BuildTranslation(static_cast<float>(v.x), static_cast<float>(v.y),
                                              static_cast<float>(v.z));
}

// The analysis meshes are in metres and the scene is in the unit FromMeters gives. Callers put
// this matrix leftmost, so it acts after the turns, whose axes are in metres too.
Matrix4x4<float> MetresToModelUnits()
{
    const auto s = static_cast<float>(GeomUtil::FromMeters(1.0));
    return Matrix4x4<float>::BuildScale(s, s, s);
}

// The hoist of a dhow's mount, in metres with the mast base added to its height: the
// point its luff turns about from the tack.
Point3d DhowHoist(CRigData& rig, int mount)
{
    CRigGaff* gaff = rig.GetGaffData(mount);
    // A mount without gaff data takes a hoist height of 0 and still gets an axis end.
    const int hoistHeight = gaff ? gaff->GetMastHoistHeight() : 0;
    Point3d hoist = GeomUtil::ToMeters(rig.GetMainHoistPosition(mount, hoistHeight, 0, rig.GetActiveMast()));
    hoist.z += GeomUtil::ToMeters(rig.GetMastBase(mount));
    return hoist;
}

// The turn of a mesh about its luff from tack to luffEnd, and the starboard mirror.
// A dhow turns about tack -> hoist by the angle as given; every other sail about its
// luff, by the negated angle on starboard tack. Spinnakers are never mirrored.
Matrix4x4<float> LuffTurn(CRigData& rig, int sailType, int mount, const Point3d& tack, const Point3d& luffEnd,
                          double angle)
{
    // For an angle of 0.2 on starboard tack, a mainsail is mirrored and turned by -0.2, a
    // spinnaker is turned by -0.2 without the mirror, and a dhow is mirrored and turned by +0.2.
    const bool starboard = rig.GetShowStarboardTack();
    const bool mirror = starboard && sailType != CBasicSail::Spinnaker;
    Point3d axisEnd = luffEnd;
    double turn = starboard ? -angle : angle;
    if (sailType == CBasicSail::Dhow) {
        // With a boom or without one the luff turns about tack -> hoist: a mount
        // without a boom has no other axis to offer.
        axisEnd = DhowHoist(rig, mount);
        turn = angle;
    }
    // The matrices act on column vectors, so the product reads from right to left: the tack moves
    // to the origin, the mesh turns, and the tack moves back.
    Matrix4x4<float> m = Translation(tack) *
                         Matrix4x4<float>::BuildRotation(tack, axisEnd, static_cast<float>(turn)) *
                         Translation(-tack);
    // Multiplied on the right, the mirror acts before the turn: y changes sign in the mesh's own
    // frame, while the tack and the axis are used unmirrored.
    if (mirror)
        m = m * Matrix4x4<float>::BuildScale(1.0f, -1.0f, 1.0f);
    return m;
}

} // namespace

QV3DSceneManagerMesh::QV3DSceneManagerMesh(QV3DRenderSystem* renderSystem) : QV3DSceneManagerRireVavuru(renderSystem)
{
    m_globalScale = 0.0;
}

QV3DSceneManagerMesh::~QV3DSceneManagerMesh() = default;

void QV3DSceneManagerMesh::InitMaterials()
{
    // The base call has to come first: the batten slot coloured below belongs to m_materials,
    // which this method uses but does not fill.
    QV3DSceneManagerRireVavuru::InitMaterials();
    QV3DRenderSystem* system = m_renderSystem;
    struct Fixed {
        MeshMaterialSlot slot;
        float rgba[4];
    };
    // These colours do not depend on settings, so they are set once here and UpdateMaterials
    // leaves them alone.
    for (const Fixed& f : {Fixed{DeformedMeshMaterial, {0.05f, 0.85f, 0.05f, 1.0f}},
                           Fixed{OriginalMeshMaterial, {0.85f, 0.05f, 0.05f, 1.0f}},
                           Fixed{WakeSurfaceMaterial, {0.165f, 0.67f, 0.894f, 1.0f}},
                           Fixed{WakeRibbonMaterial, {0.969f, 0.027f, 0.557f, 1.0f}},
                           Fixed{CornerMeshMaterial, {0.84f, 0.84f, 0.84f, 1.0f}}}) {
        m_meshMaterials[f.slot] = system->AddMaterial();
        system->SetMaterialColour(m_meshMaterials[f.slot], f.rgba);
    }
    float batten[4];
    GetGlobalSettings()->Get3DBattenColour().GetFloatVec(batten);
    system->SetMaterialColour(m_materials[BattensMaterial], batten);
    // The small bias separates the battens from a sail surface at practically the same depth,
    // where the two would otherwise flicker.
    system->SetMaterialDepthBias(m_materials[BattensMaterial], -0.0005f);
    // Runs over consecutive enumerators, both ends included: a slot inserted between them gets its
    // material here, one added outside the range does not. UpdateMaterials colours several of
    // these later, so it needs this method to have run.
    for (int slot = ClewArrowMaterial; slot <= StructureWireframeMaterial; ++slot)
        m_meshMaterials[slot] = system->AddMaterial();
    system->SetMaterialWireframe(m_meshMaterials[StructureWireframeMaterial], true);
}

void QV3DSceneManagerMesh::UpdateMaterials(CHullData* hull)
{
    QV3DSceneManagerRireVavuru::UpdateMaterials(hull);
    QV3DRenderSystem* system = m_renderSystem;
    float spars[4];
    GetGlobalSettings()->Get3DSparsColour().GetFloatVec(spars);
    system->SetMaterialColour(m_meshMaterials[RigSparsWireframeMaterial], spars);
    system->SetMaterialWireframe(m_meshMaterials[RigSparsWireframeMaterial], true);
    const colourRef& buckled = rigplot::kBuckledSpar;
    SetRGBA(system, m_meshMaterials[DeformedRigMaterial], buckled.r, buckled.g, buckled.b, buckled.a);
    SetRGBA(system, m_meshMaterials[RigFittingsMaterial], 0.4f, 0.4f, 0.4f, 1.0f);
    SetRGBA(system, m_meshMaterials[RigMarkersMaterial], 1.0f, 0.0f, 0.0f, 0.7f);
    // Without the depth test the markers show through whatever lies in front of them.
    system->SetMaterialDepthTestDisabled(m_meshMaterials[RigMarkersMaterial], true);
    const colourRef& loads = rigplot::kChainPlateLoad;
    SetRGBA(system, m_meshMaterials[RigTranslucentMaterial], loads.r, loads.g, loads.b, loads.a);
}

// Can be called again whenever the analyses change: nodes are added only where missing, and the
// sail entries are resized and refilled in place. Without a sail root the entries stay as they
// were.
void QV3DSceneManagerMesh::InitAnalysisNodes(std::vector<StructAnalysisFEM*>* analyses, AeroMultiSail* aero)
{
    if (QV3DSceneNode* root = FindNode(kSailRoot)) {
        if (!FindNode(kRigPlots))
            m_sceneGraph.AddNode(kRigPlots, root);
        const int aeroCount = aero ? aero->GetNumSails() : 0;
        const int structCount = analyses ? static_cast<int>(analyses->size()) : 0;
        // One entry serves both analyses of a sail, matched by index: 2 aero sails and 3
        // structural analyses give 3 entries, the last with a null m_aeroSail.
        const int n = std::max(aeroCount, structCount);
        // Surplus entries are emptied before the resize, which would drop the material ids needed
        // to delete them. Their scene nodes stay in the graph and are found again if the list
        // grows. A material id of 0 means the entry has none.
        for (int k = n; k < GetNumSailEntries(); ++k) {
            ClearRenderGroup(GetAeroSailHandle(k));
            ClearRenderGroup(GetStructSailHandle(k));
            if (m_sailEntries[static_cast<size_t>(k)].m_colourMaterial != 0)
                m_renderSystem->DeleteMaterial(m_sailEntries[static_cast<size_t>(k)].m_colourMaterial, true);
        }
        m_sailEntries.resize(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            AnalysisSailEntry& entry = m_sailEntries[static_cast<size_t>(i)];
            for (QV3DSceneNodeHandle handle : {GetAeroSailHandle(i), GetStructSailHandle(i)})
                if (!FindNode(handle))
                    m_sceneGraph.AddNode(handle, root);
            // A null argument keeps the pointers the entry already holds, so one kind of analysis
            // can be refreshed alone; a list that is given but shorter sets the remaining ones to
            // null.
            if (aero)
                entry.m_aeroSail = i < aeroCount ? aero->GetSail(i) : nullptr;
            if (analyses)
                entry.m_structAnalysis = i < structCount ? (*analyses)[static_cast<size_t>(i)] : nullptr;
            entry.m_structSheetingAngle =
                entry.m_structAnalysis ? entry.m_structAnalysis->GetSheetingAngle() * kSheetingRadiansPerDegree : 0.0;
            // The structural mesh is normally shown at its own sheeting angle; a valid aero result
            // replaces that with the angle of the flow solution. The structural angle is kept
            // beside it for the views that ask for it.
            entry.m_displaySheetingAngle = entry.m_structSheetingAngle;
            if (entry.m_aeroSail && entry.m_aeroSail->checkResultValid())
                entry.m_displaySheetingAngle = entry.m_aeroSail->GetSheetingAngle() * kSheetingRadiansPerDegree;
        }
    }
    // These nodes have no parent under the sail root, so they are made even when that root is
    // missing.
    for (QV3DSceneNodeHandle handle : {kPressureCoeff, kOverlays})
        if (!FindNode(handle))
            m_sceneGraph.AddNode(handle, nullptr);
}

bool QV3DSceneManagerMesh::IsAeroPlot(MeshConsts::ViewResultType view)
{
    // The three view tests compare plain numbers, so renumbering ViewResultType would silently
    // change what is shown. Their sets do not overlap: a view belongs to one group at most.
    return view == 5 || view == 16 || view == 27 || view == 43;
}

bool QV3DSceneManagerMesh::IsStructPlot(MeshConsts::ViewResultType view)
{
    switch (static_cast<int>(view)) {
    case 6: case 13: case 14: case 18: case 19: case 23: case 34: case 37: case 38: case 39: case 42: return true;
    default: return false;
    }
}

bool QV3DSceneManagerMesh::IsRigPlot(MeshConsts::ViewResultType view)
{
    return view == 20 || view == 21 || view == 22 || view == 32;
}

void QV3DSceneManagerMesh::SetAnalysisNodeVisibility(MeshConsts::ViewResultType view, int sail)
{
    for (int i = 0; i < GetNumSailEntries(); ++i) {
        // A negative sail selects all of them; with sail = 1 of three, entries 0 and 2 are hidden
        // in both their aero and structural nodes.
        const bool hidden = view == MeshConsts::DesignOnly || (sail >= 0 && sail != i);
        SetVisibilityFlag(GetAeroSailHandle(i), !hidden && IsAeroPlot(view));
        SetVisibilityFlag(GetStructSailHandle(i), !hidden && IsStructPlot(view));
    }
    // The rig plots, pressure coefficients and centre of effort belong to no single sail, so they
    // follow the view alone and ignore the sail selection.
    SetVisibilityFlag(kRigPlots, IsRigPlot(view));
    SetVisibilityFlag(kPressureCoeff, view == MeshConsts::AeroPressureCoeff);
    SetVisibilityFlag(kCentreOfEffort, view == MeshConsts::AeroPressure);
}

void QV3DSceneManagerMesh::SetAnalysisMeshTransforms(CRigData& rig, MeshConsts::ViewResultType view, double heel,
                                                     Point3d)
{
    if (!FindNode(kSailRoot))
        return;
    const bool structuralPlacing =
        view == MeshConsts::StructOnStructSheeting || view == MeshConsts::AeroOnStructSheeting;
    Matrix4x4<float> rigPlots = MetresToModelUnits() * RotX(-heel);
    SetNodeTransform(rigPlots, kRigPlots);
    // The coefficient plot is only mirrored on starboard tack; it gets neither the metre scale nor
    // the heel.
    Matrix4x4<float> coefficients =
        rig.GetShowStarboardTack() ? Matrix4x4<float>::BuildScale(1.0f, -1.0f, 1.0f) : Matrix4x4<float>();
    SetNodeTransform(coefficients, kPressureCoeff);
    for (int i = 0; i < GetNumSailEntries(); ++i) {
        const AnalysisSailEntry& entry = m_sailEntries[static_cast<size_t>(i)];
        if (entry.m_aeroSail) {
            // Outside the two structural-sheeting views the lattice gets a turn of zero and keeps
            // the position it was computed in, apart from the mirror.
            Matrix4x4<float> m =
                GetTransform(rig, *entry.m_aeroSail, structuralPlacing ? entry.m_structSheetingAngle : 0.0, 0.0);
            SetNodeTransform(m, GetAeroSailHandle(i));
        }
        if (entry.m_structAnalysis) {
            Matrix4x4<float> m = GetTransform(
                rig, *entry.m_structAnalysis,
                structuralPlacing ? entry.m_structSheetingAngle : entry.m_displaySheetingAngle, heel);
            // As the rightmost factor the shrink acts on the mesh's own coordinates first: 200000
            // becomes 2 before the luff turn, the heel and the unit scale.
            if (view == MeshConsts::StructScaled)
                m = m * Matrix4x4<float>::BuildScale(1e-5f, 1e-5f, 1e-5f);
            SetNodeTransform(m, GetStructSailHandle(i));
        }
    }
}

// The turn about the luff happens in the upright rig's metres; the heel and then the unit scale
// follow. A mesh that cannot be turned is still scaled and heeled, but not mirrored.
Matrix4x4<float> QV3DSceneManagerMesh::GetTransform(CRigData& rig, StructAnalysisFEM& fem, double angle, double heel)
{
    const Matrix4x4<float> placed = MetresToModelUnits() * RotX(-heel);
    CStructMesh* mesh = fem.GetStartingMesh();
    // A mesh without its luff's nodes has no axis to turn about.
    if (!mesh || std::max(mesh->GetTackIndex(), mesh->GetHeadLuffIndex()) >= mesh->GetNumNodes() ||
        std::min(mesh->GetTackIndex(), mesh->GetHeadLuffIndex()) < 0)
        return placed;
    return placed * LuffTurn(rig, mesh->GetSailType(), fem.GetRigMountIndex(), mesh->GetTack(), mesh->GetHeadLuff(),
                             angle);
}

// The heel parameter is unnamed because the lattice is never heeled here, unlike the structural
// mesh.
Matrix4x4<float> QV3DSceneManagerMesh::GetTransform(CRigData& rig, CAeroSailData& sail, double angle, double)
{
    const Matrix4x4<float> placed = MetresToModelUnits();
    int perRow = 0, rows = 0;
    const Point3d* lattice = sail.GetInputMesh(perRow, rows);
    // With a wing mast included, the first w points of each row belong to it, so the sail's own
    // luff starts at column w.
    const int w = sail.GetWingMastOptions().GetIncludeWingMast() ? sail.GetNWingPoints() : 0;
    // The same column in the last row: 10 points per row, 5 rows and w = 3 give index 43, the
    // upper end of the luff axis.
    const int top = (rows - 1) * perRow + w;
    // Checked before the lattice is indexed: no rows would make top negative, and w >= perRow
    // would run past the first row. An empty row fails here too.
    if (!lattice || rows < 1 || w >= perRow)
        return placed;
    return placed * LuffTurn(rig, sail.GetSailType(), sail.GetRigMountIndex(), lattice[w], lattice[top], angle);
}

// The box is in the frame of the node given, whose own transform and visibility flag are left out.
// When nothing is shown beneath it the result is false and low and high keep the caller's values.
bool QV3DSceneManagerMesh::ShownBounds(QV3DSceneNodeHandle under, Point3f& low, Point3f& high) const
{
    const QV3DSceneNode* top = FindNode(under);
    if (!top)
        return false;
    bool any = false;
    // The node's frame in the top's; false when the node is hidden or lies elsewhere.
    auto placeInTop = [top](const QV3DSceneNode* node, Matrix4x4<float>& place) {
        place = Matrix4x4<float>();
        for (; node && node != top; node = node->m_parent) {
            // One hidden ancestor hides everything beneath it, so the walk stops at the first.
            if (!node->m_visibilityFlag)
                return false;
            // Walking upwards, each parent multiplies from the left, so that a vertex passes
            // through its own node's transform first and the outermost last.
            place = node->GetLocalTransform() * place;
        }
        // The walk can also run out of parents, or start from a null node; node is then null and
        // the entity is left out.
        return node == top;
    };
    auto take = [&any, &low, &high](const Matrix4x4<float>& m, float x, float y, float z) {
        const Point3f p(m.Row(0, x, y, z, 1.0f), m.Row(1, x, y, z, 1.0f), m.Row(2, x, y, z, 1.0f));
        // The first vertex sets both corners, so no artificial start value can leak into the box.
        if (!any) {
            low = high = p;
            any = true;
            return;
        }
        low = Point3f(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
        high = Point3f(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
    };
    Matrix4x4<float> place;
    for (const QV3DModelEntity* entity : m_entities) {
        // placeInTop is tested last because it also fills place, which the vertex loop below
        // depends on.
        if (!entity->m_resource || !entity->m_resource->m_model || !placeInTop(entity->m_node, place))
            continue;
        // Each vertex is transformed by itself: turning the corners of a ready-made box would give
        // a looser one for a rotated sail.
        for (const ModelVertex& v : entity->m_resource->m_model->Vertices())
            take(place, v.position.x, v.position.y, v.position.z);
    }
    for (const QV3DLinesEntity* entity : m_lineEntities) {
        if (!entity->m_lines || !placeInTop(entity->m_node, place))
            continue;
        for (const LineList3D::Vertex& v : entity->m_lines->GetData())
            take(place, v.x, v.y, v.z);
    }
    return any;
}
