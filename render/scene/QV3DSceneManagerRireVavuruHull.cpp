// The design scene's sea plane and grid, origin marker, hull and imported hull: each rebuild clears
// the nodes it owns and makes its entities afresh.
#include "render/scene/QV3DSceneManagerRireVavuru.h"

#include "geometry/Point3i.h"
#include "geometry/colourRef.h"
#include "exchange/Filehandler_3dm.h"
#include "hull/CHullData.h"
#include "render/LineList3D.h"
#include "render/Model3D.h"
#include "render/ModelMaterial.h"
#include "render/QV3DModelResource.h"
#include "rig/CRigData.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

namespace {

// Parts on the centre line hang on kHull. The other two nodes carry the paired side hulls and are
// moved apart by their transforms, so whatever is attached to them is moved as well.
constexpr QV3DSceneNodeHandle kHull{3, 0};
constexpr QV3DSceneNodeHandle kHullPlus{4, 0};
constexpr QV3DSceneNodeHandle kHullMinus{5, 0};
constexpr float kLineBias = -0.0005f;

// The sea square of 4 x 4 scene units, seen from above and below.
Model3D* SeaPlane(int vertices)
{
    auto* model = new Model3D;
    model->PushPlaneXY(4.0f, 4.0f, vertices, vertices, 6.0f, 6.0f);
    model->AddBackFacingSurface();
    return model;
}

// Writes four vertices, two to a line: one line along y at x = t and one along x at y = t, both
// from 0 to 4.
void PushGridLine(LineList3D& lines, float t)
{
    lines.Vertex3(t, 0.0f, 0.0f);
    lines.Vertex3(t, 4.0f, 0.0f);
    lines.Vertex3(0.0f, t, 0.0f);
    lines.Vertex3(4.0f, t, 0.0f);
}

} // namespace

// Takes the model over in both branches; the caller must not use or free it afterwards.
void QV3DSceneManagerRireVavuru::AddModelUnlessEmpty(Model3D* model, unsigned material, QV3DSceneNodeHandle handle)
{
    if (model->Vertices().empty())
        delete model;
    else
        AddModel(model, material, handle);
}

void QV3DSceneManagerRireVavuru::AddModel(Model3D* model, unsigned material, QV3DSceneNodeHandle handle)
{
    // A refused model stays the caller's.
    if (!CreateEntity(model, material, handle, nullptr, 0, -1))
        delete model;
}

void QV3DSceneManagerRireVavuru::RebuildElementsWaterPlane()
{
    ClearRenderGroup({32, 0});
    AddModel(SeaPlane(32), m_materials[WaterMaterial], {32, 0});
}

void QV3DSceneManagerRireVavuru::RebuildElementsWaterPlaneGrid()
{
    const QV3DSceneNodeHandle grid{33, 0};
    ClearRenderGroup(grid);
    const colourRef colour = GetGlobalSettings()->Get3DGridColour();
    AddModel(SeaPlane(12), m_materials[SeaMaterial], grid);

    auto* major = new LineList3D;
    auto* minor = new LineList3D;
    major->Begin(LineList3D::Lines, 40);
    minor->Begin(LineList3D::Lines, 288);
    // Ten major positions divide the 4 units into nine gaps of 4/9, and four minor lines divide
    // each gap into five steps of 4/45. From the major line at 0.444 the minors follow at 0.533,
    // 0.622, 0.711 and 0.8, then the next major at 0.889. The last major lies on the edge at 4, so
    // no minors follow it. At four vertices a position the major list holds 40.
    for (int i = 0; i <= 9; ++i) {
        const float t = static_cast<float>(i) * 4.0f / 9.0f;
        PushGridLine(*major, t);
        if (i < 9)
            for (int k = 1; k <= 4; ++k)
                PushGridLine(*minor, t + static_cast<float>(k) * 4.0f / 45.0f);
    }
    // Brighter than the major lines, and not clamped: the shaders saturate.
    const colourRef bright(1.5f * colour.r, 1.5f * colour.g, 1.5f * colour.b);
    AddLinesUnlessEmpty(minor, LineStyle(bright, 1.0f, kLineBias), grid);
    AddLinesUnlessEmpty(major, LineStyle(colour, 1.0f, kLineBias), grid);
}

void QV3DSceneManagerRireVavuru::RebuildElementsOriginMarker()
{
    const QV3DSceneNodeHandle origin{58, 0};
    ClearRenderGroup(origin);
    auto* sphere = new Model3D;
    sphere->PushSphere(0.01f, 32, 32, 1.0f);
    AddModel(sphere, m_materials[BlackMaterial], origin);

    auto* axes = new LineList3D;
    axes->Begin(LineList3D::Lines, 6);
    axes->Color(colourRef(0.0f, 0.0f, 0.0f));
    for (int axis = 0; axis < 3; ++axis) {
        // Only the component of the current axis is set, so for axis 1 the line runs from y = 0.5
        // to y = -0.5 through the origin. Three axes of two vertices make the six announced above.
        float end[3] = {0.0f, 0.0f, 0.0f};
        end[axis] = 0.5f;
        axes->Vertex3(end[0], end[1], end[2]);
        axes->Vertex3(-end[0], -end[1], -end[2]);
    }
    AddLinesUnlessEmpty(axes, LineStyle(1.0f, 1.0f, 1.0f, 1.0f), origin);
}

// Clears all three nodes whatever the type, so that going from a trimaran to a monohull leaves no
// side hulls behind. The geometry is then built for the type, the side nodes are placed, and the
// backstay is added if a rig is given.
void QV3DSceneManagerRireVavuru::RebuildElementsHullData(CHullData& hull, CRigData* rig, int xOffset)
{
    for (QV3DSceneNodeHandle handle : {kHull, kHullPlus, kHullMinus})
        ClearRenderGroup(handle);
    const int type = hull.GetBoat().hullType;
    Point3i offset;
    // A catamaran is hull 0 shown twice. A trimaran is hull 0 on the centre line and hull 1 shown
    // twice, and its offset is that of hull 1. An unknown type draws no hull.
    switch (type) {
    case real_boat_data::MONOHULL: RebuildHullDataGeometry(hull, 0, false); break;
    case real_boat_data::CATAMARAN:
        RebuildHullDataGeometry(hull, 0, true);
        offset = hull.GetHullOffset(0);
        break;
    case real_boat_data::TRIMARAN:
        RebuildHullDataGeometry(hull, 0, false);
        RebuildHullDataGeometry(hull, 1, true);
        offset = hull.GetHullOffset(1);
        break;
    default: break;
    }
    if (type == real_boat_data::CATAMARAN || type == real_boat_data::TRIMARAN) {
        const float x = static_cast<float>(offset.x), y = static_cast<float>(offset.y),
                    z = static_cast<float>(offset.z);
        // Both sides share x and z and differ in the sign of y: an offset of y = 3000 places them
        // at +3000 and -3000. The hull is only moved, not mirrored.
        auto plus = Matrix4x4<float>::BuildTranslation(x, y, z);
        auto minus = Matrix4x4<float>::BuildTranslation(x, -y, z);
        SetNodeTransform(plus, kHullPlus);
        SetNodeTransform(minus, kHullMinus);
    }
    if (!rig)
        return;

    const int mast = rig->GetNumMasts();
    const Point3i foot = rig->GetMastPositionAt(mast, 0, true);
    const Point3i top(foot.x + rig->GetBackstayPosition(mast) + rig->GetBoomLength(mast), 0,
                      foot.z + rig->GetMastBase(mast));
    const Point2d backstayOffset = rig->GetBackstayOffset(mast);
    if (!rig->GetHasBackstay(mast) || (backstayOffset.x != 0.0 && backstayOffset.y != 0.0))
        return;
    const Point3i stern = hull.GetStern().point;
    auto* model = new Model3D;
    // The pipe lies on the centre line, y = 0 at both ends. The upper end comes from the rig and
    // is shifted by xOffset to match the hull, while the stern is already in the hull's
    // coordinates: 12000 with an offset of 2000 becomes 10000.
    model->PushOvalPipe(Point3i(stern.x, 0, stern.z), Point3i(top.x - xOffset, 0, top.z), Point2d(2000, 2000),
                        0);
    AddModel(model, m_materials[WiresMaterial], kHull);
}

// Builds one model of several sub-meshes, one for each material. Each part first pushes its faces,
// then PushSubMesh closes them off and returns the number that place() needs. Faces pushed between
// two such calls belong to the same sub-mesh, so the pairs must not be reordered or interleaved.
void QV3DSceneManagerRireVavuru::RebuildHullDataGeometry(CHullData& hull, int index, bool twoSides)
{
    const real_boat_data& boat = hull.GetBoat();
    auto* model = new Model3D;
    QV3DModelResource* resource = CreateLocalResource(model, kHull);
    if (!resource)
        return;
    // The entity of one sub-mesh, placed like the hull or on the centre line alone.
    auto place = [&](int subMesh, unsigned material, bool sides) {
        // Both side entities refer to the same sub-mesh of the same resource, so a pair of hulls
        // needs its faces only once.
        if (sides) {
            CreateSubMeshEntity(resource, material, kHullPlus, subMesh, nullptr, 0, -1);
            CreateSubMeshEntity(resource, material, kHullMinus, subMesh, nullptr, 0, -1);
        } else {
            CreateSubMeshEntity(resource, material, kHull, subMesh, nullptr, 0, -1);
        }
    };
    hull.GetHullGeometry(*model, index);
    place(model->PushSubMesh(), m_materials[HullMaterial], twoSides);
    hull.GetDeckGeometry(*model, index);
    place(model->PushSubMesh(), m_materials[DeckMaterial], twoSides);

    const int layout = boat.coachLayout;
    if (layout != real_boat_data::COACH_NONE) {
        bool draw = true;
        bool sides = twoSides;
        // The single coach must appear once per boat. A trimaran is built in two calls, and only
        // the centre one, with twoSides false, draws it; a monohull has just that call. Other
        // layouts put a coach on each hull.
        if (layout == real_boat_data::COACH_SINGLE_BY_TYPE) {
            if (boat.hullType == real_boat_data::CATAMARAN)
                sides = false; // one coach across the bridge deck
            else
                draw = !twoSides;
        }
        if (draw) {
            hull.GetCoachGeometry(*model, index);
            place(model->PushSubMesh(), m_materials[CoachRoofMaterial], sides);
        }
    }
    // The beams belong to the boat as a whole, so a trimaran's second call, with index 1, must not
    // add them again. They stay on the centre node for every type.
    if (index == 0) {
        hull.GetBeamGeometry(*model);
        const int beams = model->PushSubMesh();
        // A negative number means there is no sub-mesh to show, so no entity is made; the
        // stanchions below are treated alike.
        if (beams >= 0)
            place(beams, m_materials[BeamMaterial], false);
    }

    auto* lines = new LineList3D;
    // The stanchions yield two things: faces for the model, and lines that become entities of
    // their own in the wire colour.
    hull.GetStanchionGeometry(*model, *lines, index);
    const int stanchions = model->PushSubMesh();
    if (stanchions >= 0)
        place(stanchions, m_materials[SparsMaterial], twoSides);
    if (lines->Empty()) {
        delete lines;
        return;
    }
    float wires[4];
    GetGlobalSettings()->Get3DWiresColour(wires);
    const QV3DLinesStyle style = LineStyle(wires[0], wires[1], wires[2], 1.0f);
    if (!twoSides) {
        AddLinesUnlessEmpty(lines, style, kHull);
        return;
    }
    // The copy has to be made before the first call, which takes the original over. Unlike the
    // sub-meshes, a line list is not shared between the two nodes.
    auto* copy = new LineList3D(*lines);
    AddLinesUnlessEmpty(lines, style, kHullPlus);
    AddLinesUnlessEmpty(copy, style, kHullMinus);
}

// Uses the same centre node as RebuildElementsHullData, and both clear it first, so the one that
// runs last decides what is shown there.
void QV3DSceneManagerRireVavuru::RebuildElementsExternalHullData(Filehandler_3dm& file)
{
    ClearRenderGroup(kHull);
    auto* model = new Model3D;
    std::vector<ModelMaterial> imported;
    file.GetGeometry3D(*model, imported);
    // Without materials the faces are dropped, but the curves further down are still read and
    // drawn.
    if (imported.empty()) {
        delete model;
    } else {
        // The render materials outlive the rebuild and are taken again by the next.
        if (m_importedHullMaterials.size() < imported.size())
            m_importedHullMaterials.resize(imported.size(), 0);
        for (unsigned& id : m_importedHullMaterials)
            if (id == 0)
                id = m_renderSystem->AddMaterial();
        // The slots only grow in number: after a file with five materials, one with three rewrites
        // the first three and leaves two idle, and one with seven adds two more.
        for (std::size_t i = 0; i < imported.size(); ++i) {
            if (ModelMaterial* material = m_renderSystem->GetMaterial(m_importedHullMaterials[i])) {
                // Copying the imported material over the whole object would also replace its id,
                // by which the entities find it, so the id is put aside and restored.
                const unsigned id = material->m_id;
                *material = imported[i];
                material->m_id = id;
            }
        }
        QV3DModelResource* resource = CreateLocalResource(model, kHull);
        // Sub-mesh and material are matched by position; where one list is longer, its surplus is
        // not shown.
        const std::size_t subMeshes = model->SubMeshes().size();
        for (std::size_t i = 0; i < subMeshes && i < imported.size(); ++i)
            CreateSubMeshEntity(resource, m_importedHullMaterials[i], kHull, static_cast<int>(i), nullptr, 0, -1);
    }

    // Each curve has its own colour and so becomes an entity of its own. A curve without a
    // matching colour is left out.
    std::vector<std::vector<Point3f>> curves;
    std::vector<colourRef> colours;
    file.GetGeometry3D(curves, colours);
    for (std::size_t i = 0; i < curves.size() && i < colours.size(); ++i)
        CreateLineListEntity(curves[i], LineStyle(colours[i], 1.0f, kLineBias), kHull);
}
