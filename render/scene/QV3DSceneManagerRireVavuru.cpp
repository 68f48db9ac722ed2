/*
 * Sets up and updates the 3D scene of a design: its materials and line styles, its tree of nodes,
 * its lights, and the order in which entities are drawn. InitMaterials obtains the material ids
 * that UpdateMaterials later colours from the global settings. InitSceneGraph has to come before
 * the sail and rig methods, which hang their nodes under the design node {2, 0} and the rig node
 * {6, 0} made there. SetGlobalOffsetScale then moves that whole tree through the design node and
 * keeps the sea in step. InitStandardLighting adds two lights, which UpdateLighting finds again by
 * their position.
 */
#include "render/scene/QV3DSceneManagerRireVavuru.h"

#include "geometry/Point3i.h"
#include "geometry/colourRef.h"
#include "hull/CHullData.h"
#include "render/QV3DCADCamera.h"
#include "render/QV3DLight.h"
#include "render/QV3DModelEntity.h"
#include "render/QV3DModelResource.h"
#include "render/library/SceneLighting.h"
#include "rig/CMastData.h"
#include "rig/CRigData.h"
#include "settings/FiberMaterial.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr QV3DSceneNodeHandle kDesign{2, 0};
constexpr QV3DSceneNodeHandle kSea{32, 0};
constexpr QV3DSceneNodeHandle kSeaGrid{33, 0};

// Passes on all four components, so the alpha of the setting reaches the material.
void SetRGBA(QV3DRenderSystem* system, unsigned id, const colourRef& colour)
{
    float rgba[4];
    colour.GetFloatVec(rgba);
    system->SetMaterialColour(id, rgba);
}

// Overwrites the alpha with 1, so lines are opaque even where the setting is a translucent colour.
void SetStyleColour(QV3DLinesStyle& style, const colourRef& colour)
{
    colour.GetFloatVec(style.colour);
    style.colour[3] = 1.0f;
}

bool Contains(std::initializer_list<int> types, int type)
{
    return std::find(types.begin(), types.end(), type) != types.end();
}

} // namespace

QV3DSceneManagerRireVavuru::QV3DSceneManagerRireVavuru(QV3DRenderSystem* renderSystem)
    : QV3DSceneManagerBasic(renderSystem)
{
}

QV3DSceneManagerRireVavuru::~QV3DSceneManagerRireVavuru() = default;

// Depends on the node type alone. The depth-peeling calls below do not use it and get queue 2 or 3
// of their own.
QV3DRenderQueue QV3DSceneManagerRireVavuru::GetRenderQueue(QV3DSceneNodeHandle handle)
{
    return Contains({11, 15, 32, 33, 51, 53}, handle.m_type) ? 1 : 0;
}

// Makes one call for each entity that is on a visible node and has a usable resource, then sorts
// the calls. The old calls are dropped first. A call refers to its entity by index, so the entity
// list must keep its order for as long as the calls are used.
void QV3DSceneManagerRireVavuru::GenerateDepthPeelingDrawCalls(std::vector<QV3DModelEntity*>& entities,
                                                               std::vector<QV3DDrawCall>& drawCalls, Point3f)
{
    drawCalls.clear();
    for (std::size_t i = 0; i < entities.size(); ++i) {
        QV3DModelEntity* entity = entities[i];
        if (!entity->m_node || !entity->m_node->m_visible || !entity->m_resource
            || entity->m_resource->m_uploadState == 2)
            continue;
        const int type = entity->m_node->m_handle.m_type;
        // Smaller orders are drawn first; a type not named below keeps 0 and comes before the
        // rest.
        unsigned order = 0;
        switch (type) {
        case 11: order = 1; break;
        case 15: order = 2; break;
        case 45: order = 3; break;
        case 22: order = 100; break;
        case 20:
        // Layers follow one another after type 45: layer 0 gets 6 and layer 1 gets 7. Up to layer
        // 93 they stay ahead of type 22 with its 100.
        case 24: order = static_cast<unsigned>(entity->m_layer + 6); break;
        default: break;
        }
        if (Contains({11, 15, 20, 22, 24, 32, 33, 45}, type))
            entity->m_depthDelta = true;
        QV3DDrawCall call;
        // The order takes the ten-thousands and the material the digits below, so calls with the
        // same material lie side by side within an order. Type 15 with material 37 gives 20037.
        // This holds while material ids stay under 10000.
        call.m_materialKey = order * 10000u + entity->m_materialId;
        call.m_renderQueue = Contains({20, 22, 24, 45, 51, 53}, type) ? 3 : 2;
        call.m_entityIndex = static_cast<unsigned>(i);
        drawCalls.push_back(call);
    }
    // Being stable, the sort leaves calls with equal keys in the order of the entity list. The
    // queue number plays no part in it.
    std::stable_sort(drawCalls.begin(), drawCalls.end(),
                     [](const QV3DDrawCall& a, const QV3DDrawCall& b) { return a.m_materialKey < b.m_materialKey; });
}

// Obtains an id for each slot, then gives values to the materials that do not depend on the
// settings. The others get theirs from UpdateMaterials, which adds no materials and so relies on
// these ids.
void QV3DSceneManagerRireVavuru::InitMaterials()
{
    QV3DRenderSystem* system = m_renderSystem;
    for (MaterialSlot slot :
         {BlackMaterial, RedMaterial, WhiteMaterial, WhiteBiasedMaterial, GreenMaterial, SparsMaterial, WiresMaterial,
          SurfaceMaterial, BattensMaterial, SeaMaterial, PanelsMaterial, DraftStripesMaterial, HullMaterial,
          DeckMaterial, CoachRoofMaterial, BeamMaterial, WaterMaterial})
        m_materials[slot] = system->AddMaterial();
    const float black[4] = {0, 0, 0, 1}, red[4] = {1, 0, 0, 1}, white[4] = {1, 1, 1, 1}, green[4] = {0, 0.4f, 0, 1};
    system->SetMaterialColour(m_materials[BlackMaterial], black);
    system->SetMaterialColour(m_materials[RedMaterial], red);
    system->SetMaterialColour(m_materials[WhiteMaterial], white);
    system->SetMaterialColour(m_materials[WhiteBiasedMaterial], white);
    // The bias is all that sets this material apart from the plain white one.
    system->SetMaterialDepthBias(m_materials[WhiteBiasedMaterial], -0.005f);
    system->SetMaterialColour(m_materials[GreenMaterial], green);

    const unsigned water = system->AddTexture(QV3DRenderSystem::GetResourcesFilePath("Water02.jpg"), true);
    // Zero means the texture could not be added; the water material then keeps whatever it was
    // created with.
    if (water != 0) {
        const unsigned id = m_materials[WaterMaterial];
        system->SetMaterialTexture(id, water);
        const float ambient[3] = {1, 1, 1}, diffuse[3] = {0.85f, 0.85f, 0.85f};
        system->SetMaterialColour(id, ambient, diffuse, 0.5f);
        system->SetMaterialSpecular(id, 0.5f, 10.0f);
    }
}

// Writes the current settings into materials and styles that already exist, so it can be run again
// after each change of settings. With a null hull the hull, deck, coach roof and beam keep their
// former colours.
void QV3DSceneManagerRireVavuru::UpdateMaterials(CHullData* hull)
{
    QV3DRenderSystem* system = m_renderSystem;
    const GlobalSettings& settings = *GetGlobalSettings();
    const unsigned* ids = m_materials;
    // Setters ignore ids the render system does not know.
    SetRGBA(system, ids[SparsMaterial], settings.Get3DSparsColour());
    SetRGBA(system, ids[WiresMaterial], settings.Get3DWiresColour());
    SetRGBA(system, ids[SurfaceMaterial], settings.GetSurfaceColour());
    system->SetMaterialSpecular(ids[SurfaceMaterial], 1.0f, 110.0f);
    SetRGBA(system, ids[BattensMaterial], settings.Get3DBattenColour());
    system->SetMaterialDepthBias(ids[BattensMaterial], -0.00025f);

    float sea[4];
    settings.Get3DSeaColour().GetFloatVec(sea);
    // Diffuse is half the sea colour, 0.8 becoming 0.4, while the full colour goes in as ambient
    // and the alpha is passed separately.
    const float seaDiffuse[3] = {0.5f * sea[0], 0.5f * sea[1], 0.5f * sea[2]};
    system->SetMaterialColour(ids[SeaMaterial], sea, seaDiffuse, sea[3]);
    system->SetMaterialSpecular(ids[SeaMaterial], 0.4f, 10.0f);
    // The sign is opposite to that of the battens and panels, which sets the sea back where the
    // surfaces are close in depth.
    system->SetMaterialDepthBias(ids[SeaMaterial], 0.00025f);

    float panel[4];
    settings.Get3DPanelColour().GetFloatVec(panel);
    // The panels have a fixed alpha of 0.4, whatever the setting says.
    panel[3] = 0.4f;
    system->SetMaterialColour(ids[PanelsMaterial], panel);
    system->SetMaterialDepthBias(ids[PanelsMaterial], -0.00025f);

    SetStyleColour(m_lineStyles[0], settings.Get3DSectionColour());
    m_lineStyles[0].depthBias = -0.0008f;
    // Has the same colour as the style before it and differs in having no depth bias.
    SetStyleColour(m_lineStyles[1], settings.Get3DSectionColour());
    m_lineStyles[1].depthBias = 0.0f;
    SetStyleColour(m_lineStyles[2], settings.Get3DVerticalsColour());
    m_lineStyles[2].depthBias = -0.0008f;
    // Takes the panel colour again, but opaque, unlike the panel material above.
    SetStyleColour(m_lineStyles[3], settings.Get3DPanelColour());
    SetStyleColour(m_lineStyles[4], settings.Get3DStripeColour());
    m_lineStyles[4].width = 2.0f;
    SetStyleColour(m_lineStyles[5], settings.GetMeshColour());
    m_lineStyles[5].width = 1.0f;

    const float white[4] = {1, 1, 1, 1};
    system->SetMaterialColour(ids[DraftStripesMaterial], white);
    system->SetMaterialDepthBias(ids[DraftStripesMaterial], -0.00025f);
    system->SetMaterialSpecular(ids[DraftStripesMaterial], 1.0f, 115.0f);

    const bool wireframe = settings.GetHullDrawWireframe3D();
    if (hull) {
        system->SetMaterialColour(ids[HullMaterial], hull->GetHullRGBA());
        system->SetMaterialWireframe(ids[HullMaterial], wireframe);
        system->SetMaterialColour(ids[DeckMaterial], hull->GetDeckRGBA());
        system->SetMaterialSpecular(ids[DeckMaterial], 0.5f, 10.0f);
        system->SetMaterialWireframe(ids[DeckMaterial], wireframe);
        system->SetMaterialColour(ids[CoachRoofMaterial], hull->GetCoachRGBA());
        system->SetMaterialWireframe(ids[CoachRoofMaterial], wireframe);
        system->SetMaterialColour(ids[BeamMaterial], hull->GetBeamRGBA());
        system->SetMaterialWireframe(ids[BeamMaterial], wireframe);
    }
    // Imported hulls keep their own colours and follow only the wireframe switch, even when no
    // hull is passed in.
    for (unsigned id : m_importedHullMaterials)
        system->SetMaterialWireframe(id, wireframe);
    auto& tapes = GetGlobalSettings()->GetTapeMaterialLib();
    // A tape that is no longer in the library is passed over, and its material keeps the last
    // colour it had.
    for (const auto& [tapeId, id] : m_tapeMaterials)
        if (const FiberMaterial* tape = tapes.Find(tapeId))
            SetRGBA(system, id, tape->GetColour());
}

// Numbers count from 1, so 3 gives m_lineStyles[2]. Anything outside 1 to 6, such as 0 or 7, gives
// the first style and never reads past the array.
const QV3DLinesStyle& QV3DSceneManagerRireVavuru::GetLineStyle(int number) const
{
    return m_lineStyles[number >= 1 && number <= 6 ? number - 1 : 0];
}

// Adds only the nodes that are not there yet, so a second call makes no duplicates. It does put
// the two sea nodes back to their starting offset.
void QV3DSceneManagerRireVavuru::InitSceneGraph()
{
    QV3DSceneNode* root = m_sceneGraph.Nodes().empty() ? nullptr : m_sceneGraph.Nodes().front();
    // Returns the node already there or adds it under the parent, and reports through added which
    // of the two happened.
    auto ensure = [this](QV3DSceneNodeHandle handle, QV3DSceneNode* parent, bool* added = nullptr) {
        QV3DSceneNode* node = FindNode(handle);
        if (added)
            *added = !node;
        return node ? node : m_sceneGraph.AddNode(handle, parent);
    };
    // Type 2 has to be in this list, since the design node looked up next is the parent of the
    // hull, of {35, 0} and of the rig node.
    for (int type : {32, 58, 33, 34, 43, 2})
        ensure({type, 0}, root);
    QV3DSceneNode* design = FindNode(kDesign);
    bool hullAdded = false;
    QV3DSceneNode* hull = ensure({3, 0}, design, &hullAdded);
    // The two children are added only along with a new hull node; on a later call they exist
    // already.
    if (hullAdded) {
        m_sceneGraph.AddNode({4, 0}, hull);
        m_sceneGraph.AddNode({5, 0}, hull);
    }
    ensure({35, 0}, design);
    ensure({6, 0}, design);
    // Equals what SetGlobalOffsetScale gives for a zero offset, so the sea is in place before that
    // is first called.
    const auto seaOffset = Matrix4x4<float>::BuildTranslation(-2.0f, -2.0f, 0.0f);
    for (QV3DSceneNodeHandle handle : {kSea, kSeaGrid}) {
        QV3DSceneNode* node = FindNode(handle);
        node->SetLocalTransform(seaOffset);
        node->m_heightSort = true;
    }
}

// Needs the design node and does nothing for a sail that already has a node, so the count goes up
// only when a node is really added.
void QV3DSceneManagerRireVavuru::AddSailNode(int sailId)
{
    QV3DSceneNode* design = FindNode(kDesign);
    if (!design || FindNode({10, sailId}))
        return;
    QV3DSceneNode* sail = m_sceneGraph.AddNode({10, sailId}, design);
    for (int type : kSailChildTypes)
        m_sceneGraph.AddNode({type, sailId}, sail);
    ++m_sailNodeCount;
}

// The counterpart of AddSailNode: an unknown sail is ignored, which keeps the count from dropping
// twice for one sail.
void QV3DSceneManagerRireVavuru::RemoveSailNode(int sailId)
{
    if (!FindNode({10, sailId}))
        return;
    // The children are emptied while their handles can still be found, before their parent is
    // removed.
    for (int type : kSailChildTypes)
        ClearRenderGroup({type, sailId});
    m_sceneGraph.RemoveNode({10, sailId});
    --m_sailNodeCount;
}

// Creates a light of type 0 and one of type 1 with starting values, and returns the first.
// UpdateLighting later overwrites the colours of both and the direction of the second.
QV3DLight* QV3DSceneManagerRireVavuru::InitStandardLighting()
{
    auto* spot = new QV3DLight;
    spot->m_type = 0;
    for (int i = 0; i < 4; ++i) {
        spot->m_diffuse[i] = 0.55f;
        spot->m_specular[i] = 0.5f;
    }
    auto* sun = new QV3DLight;
    sun->m_type = 1;
    const float diffuse[4] = {1.0f, 0.89f, 0.51f, 1.0f}, specular[4] = {0.3f, 0.3f, 0.3f, 0.0f};
    std::copy(diffuse, diffuse + 4, sun->m_diffuse);
    std::copy(specular, specular + 4, sun->m_specular);
    // The length of (-1, 1, 1.5), about 2.06, by which the three parts are divided to give a unit
    // direction of roughly (-0.49, 0.49, 0.73).
    const double length = std::sqrt(1.0 + 1.0 + 1.5 * 1.5);
    sun->m_direction[0] = static_cast<float>(-1.0 / length);
    sun->m_direction[1] = static_cast<float>(1.0 / length);
    sun->m_direction[2] = static_cast<float>(1.5 / length);
    // The order matters: UpdateLighting takes light 0 for the spot and light 1 for the sun.
    AddLight(spot);
    AddLight(sun);
    return spot;
}

// Copies the lighting settings into the two lights and the render system. A missing spot is passed
// over, but a missing sun ends the method, and the bounce light is then left unchanged.
void QV3DSceneManagerRireVavuru::UpdateLighting(const SceneLighting& lighting)
{
    if (QV3DLight* spot = GetLight(0)) {
        const auto s = static_cast<float>(lighting.GetSpotLightIntensity());
        for (float* colour : {spot->m_diffuse, spot->m_specular}) {
            colour[0] = colour[1] = colour[2] = s;
            colour[3] = 1.0f;
        }
    }
    const Point3d& sky = lighting.GetAmbientSky();
    const Point3d& ground = lighting.GetAmbientGround();
    m_renderSystem->SetAmbientLight(static_cast<float>(sky.x), static_cast<float>(sky.y), static_cast<float>(sky.z));
    m_renderSystem->SetAmbientLightGround(static_cast<float>(ground.x), static_cast<float>(ground.y),
                                          static_cast<float>(ground.z));
    const Point3d c = SceneLighting::GetColorFromTemp(lighting.GetSunTemperature());
    QV3DLight* sun = GetLight(1);
    if (!sun)
        return;
    const double intensity = lighting.GetSunIntensity();
    // Diffuse and specular get the same colour, that of the sun's temperature times its intensity;
    // the alpha stays 1 and is not scaled.
    for (float* colour : {sun->m_diffuse, sun->m_specular}) {
        colour[0] = static_cast<float>(intensity * c.x);
        colour[1] = static_cast<float>(intensity * c.y);
        colour[2] = static_cast<float>(intensity * c.z);
        colour[3] = 1.0f;
    }
    // Both angles are in radians. The result has unit length by itself: elevation 0 and azimuth 0
    // give (1, 0, 0), and a sun straight overhead gives (0, 0, 1).
    const double e = lighting.GetSunLightElevation(), a = lighting.GetSunLightAzimuth();
    sun->m_direction[0] = static_cast<float>(std::cos(e) * std::cos(a));
    sun->m_direction[1] = static_cast<float>(std::cos(e) * std::sin(a));
    sun->m_direction[2] = static_cast<float>(std::sin(e));
    // The bounce weakens as the sun climbs, from the full factor at the horizon to 0.7 of it
    // overhead. Through fabs, a sun below the horizon counts like one equally far above.
    m_renderSystem->SetBounceLightParams(
        static_cast<float>((1.0 - 0.3 * std::fabs(std::sin(e))) * lighting.GetBounceFactor()),
        static_cast<float>(lighting.GetBounceFallOff()));
}

// Node {8, 0} is the main mast, described by the rig itself, and node {8, i} is the mast at i - 1
// in the rig's list. Existing nodes are used again and only their transforms are replaced. The rig
// node must already exist.
void QV3DSceneManagerRireVavuru::InitRigNodes(CRigData& rig)
{
    QV3DSceneNode* rigNode = FindNode({6, 0});
    if (!FindNode({9, 0}))
        m_sceneGraph.AddNode({9, 0}, rigNode);
    // One more than the list holds, for the main mast: two listed masts make nodes 0, 1 and 2.
    m_mastNodeCount = rig.GetNumMasts() + 1;
    for (int i = 0; i < m_mastNodeCount; ++i) {
        QV3DSceneNode* node = FindNode({8, i});
        if (!node)
            node = m_sceneGraph.AddNode({8, i}, rigNode);
        CMastData* extra = i > 0 ? rig.GetMastData(i - 1) : nullptr;
        // A mast the list no longer holds stands at the main mast's foot and turns
        // with the rig.
        const double base = extra ? extra->GetMastBase() : rig.GetMastBase(0);
        const double along = extra ? extra->GetMastOffset() : 0.0;
        Matrix4x4<float> transform = Matrix4x4<float>::BuildTranslation(static_cast<float>(along), 0.0f,
                                                                         static_cast<float>(base));
        const double degrees = extra ? extra->GetRotationAngle() : rig.GetRotationAngle();
        // Degrees to radians: 90 becomes about 1.5708.
        const double angle = degrees * 0.017453292519943278;
        if (angle != 0.0) {
            Point3i foot, top;
            if (extra)
                extra->GetMastRotationAxis(foot, top);
            else
                rig.GetMastRotationAxis(foot, top);
            // The axis is given in the rig's coordinates, whereas the rotation happens inside a
            // node already moved to the mast's foot. Taking off along and base brings it there:
            // with a base of 500, a foot at z 600 becomes 100.
            const Point3d q1(foot.x - along, foot.y, foot.z - base), q2(top.x - along, top.y, top.z - base);
            const auto f1 = [](double v) { return static_cast<float>(v); };
            // Reads from right to left: q1 is moved to the origin, the mast turned about the axis,
            // and q1 moved back. Without the two shifts the mast would swing round the node's
            // origin instead of its own axis.
            transform = transform * Matrix4x4<float>::BuildTranslation(f1(q1.x), f1(q1.y), f1(q1.z))
                * Matrix4x4<float>::BuildRotation(q1, q2, f1(angle))
                * Matrix4x4<float>::BuildTranslation(-f1(q1.x), -f1(q1.y), -f1(q1.z));
        }
        node->SetLocalTransform(transform);
    }
}

// Gives the design node scale, offset and heel, and lets the sea follow the offset without heeling
// or scaling. The angle is in radians, as it goes straight into cos and sin.
void QV3DSceneManagerRireVavuru::SetGlobalOffsetScale(double scale, const Point3i& offset, double angle)
{
    const auto s = static_cast<float>(scale);
    Matrix4x4<float> heel;
    // Only the y-z block is filled, which makes it a turn about the x axis by minus angle. For a
    // quarter turn m[6] is -1 and m[9] is 1.
    heel.m[5] = heel.m[10] = static_cast<float>(std::cos(-angle));
    heel.m[6] = static_cast<float>(std::sin(-angle));
    heel.m[9] = -heel.m[6];
    // The heel acts first, then the offset in model units, and the scale last, so the offset is
    // scaled too.
    Matrix4x4<float> design = Matrix4x4<float>::BuildScale(s, s, s)
        * Matrix4x4<float>::BuildTranslation(static_cast<float>(offset.x), static_cast<float>(offset.y),
                                             static_cast<float>(offset.z))
        * heel;
    SetNodeTransform(design, kDesign);
    // Since the sea is not scaled by its matrix, the offset is multiplied here to match the
    // design. An offset of 1000 at scale 0.001 gives 1, less the fixed 2, so -1.
    Matrix4x4<float> sea = Matrix4x4<float>::BuildTranslation(static_cast<float>(offset.x * scale - 2.0),
                                                              static_cast<float>(offset.y * scale - 2.0),
                                                              static_cast<float>(offset.z * scale));
    SetNodeTransform(sea, kSea);
    SetNodeTransform(sea, kSeaGrid);
    m_globalScale = scale;
    // The same height as the sea nodes' z, so the render system's water level and the drawn sea
    // agree.
    m_renderSystem->SetWaterHeight(static_cast<float>(offset.z * scale));
}

// Fills the arrays in the form the GLU projection calls take: doubles, with the elements in the
// matrices' own order. For a handle without a node the modelview is the camera's view alone. The
// node's world transform is used as it stands, so it must be up to date before the call.
void QV3DSceneManagerRireVavuru::GetGLMatrices(QV3DCADCamera& camera, QV3DSceneNodeHandle handle,
                                               double modelview[16], double projection[16], int viewport[4])
{
    viewport[0] = viewport[1] = 0;
    viewport[2] = camera.m_width;
    viewport[3] = camera.m_height;
    const QV3DSceneNode* node = FindNode(handle);
    const Matrix4x4<float> model = node ? camera.m_view * node->m_worldTransform : camera.m_view;
    for (int i = 0; i < 16; ++i) {
        projection[i] = camera.m_projection.m[static_cast<std::size_t>(i)];
        modelview[i] = model.m[static_cast<std::size_t>(i)];
    }
}
