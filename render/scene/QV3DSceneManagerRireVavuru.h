// The scene of the 3D design views: a fixed node layout (sea, origin marker, overlay
// text and one design node carrying hull, rig, sails, select and measurement points),
// the materials and line styles every design rebuild draws with, the two standard
// lights, the mast nodes of the rig and the order of depth-peeled drawing.
#pragma once

#include "render/scene/QV3DSceneManagerBasic.h"

#include <map>
#include <utility>
#include <vector>

class CBasicSail;
class CForeTriangle;
class Filehandler_3dm;
class CHullData;
class CM2Mesh;
class CSailBatten;
class CSailImage;
class CUDTapeLayout;
class CSailZone;
class LineList3D;
class Model3D;
class Point2d;
struct QV3DSelectPoint;
struct SpreaderAnglePos;
class CRigData;
class Point2f;
class Point3i;
class SceneLighting;

class QV3DSceneManagerRireVavuru : public QV3DSceneManagerBasic {
public:
    // The material members, in their order; Slides is made by the slides rebuild.
    enum MaterialSlot {
        SlidesMaterial,
        BlackMaterial,
        RedMaterial,
        WhiteMaterial,
        WhiteBiasedMaterial,
        GreenMaterial,
        SparsMaterial,
        WiresMaterial,
        SurfaceMaterial,
        BattensMaterial,
        WaterMaterial,
        SeaMaterial,
        HullMaterial,
        DeckMaterial,
        CoachRoofMaterial,
        BeamMaterial,
        PanelsMaterial,
        DraftStripesMaterial,
        MaterialSlotCount
    };
    // Node types added under every sail node, in this order.
    static constexpr int kSailChildTypes[24] = {11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 22, 21,
                                                23, 24, 29, 45, 25, 26, 27, 28, 31, 30, 57, 55};

    // Holds only the root; no node, material or light is made yet.
    explicit QV3DSceneManagerRireVavuru(QV3DRenderSystem* renderSystem);
    ~QV3DSceneManagerRireVavuru() override;
    QV3DSceneManagerRireVavuru(const QV3DSceneManagerRireVavuru&) = delete;
    QV3DSceneManagerRireVavuru& operator=(const QV3DSceneManagerRireVavuru&) = delete;

    QV3DRenderQueue GetRenderQueue(QV3DSceneNodeHandle handle) override;
    // Opaque geometry first, then surfaces, panels, seam skirts, patches and tapes by
    // layer, and the sail images last; equal keys keep entity order.
    void GenerateDepthPeelingDrawCalls(std::vector<QV3DModelEntity*>& entities, std::vector<QV3DDrawCall>& drawCalls,
                                       Point3f cameraPosition) override;
    // A second call makes a second set and overwrites the ids.
    virtual void InitMaterials();
    // Colours read fresh from the settings; the hull group only with a hull.
    virtual void UpdateMaterials(CHullData* hull);

    // Adds the fixed nodes that are missing.
    void InitSceneGraph();
    // Nothing without the design node or when the sail node exists.
    void AddSailNode(int sailId);
    void RemoveSailNode(int sailId);
    // Light 0 of the two it adds.
    QV3DLight* InitStandardLighting();
    void UpdateLighting(const SceneLighting& lighting);
    // The spreader label node and one node per mast at its foot, turned about its axis.
    void InitRigNodes(CRigData& rig);
    void SetSubDividePanels(bool subDivide) { m_subDividePanels = subDivide; }
    bool GetSubDividePanels() const { return m_subDividePanels; }
    // Scale, offset and heel (radians) of the design node; the sea follows the offset.
    void SetGlobalOffsetScale(double scale, const Point3i& offset, double angle);
    double GetGlobalScale() const { return m_globalScale; }
    // The scale alone: hosts that place the design node themselves (the viewer) set
    // only what the analysis display divides by.
    void SetGlobalScale(double scale) { m_globalScale = scale; }
    // For projecting points of the node; the view matrix alone for an unknown node.
    void GetGLMatrices(QV3DCADCamera& camera, QV3DSceneNodeHandle handle, double modelview[16], double projection[16],
                       int viewport[4]);

    // Pick handles: one red sphere of constant screen size per point under {36, i}.
    void RebuildSelectPoints(std::vector<QV3DSelectPoint>& points, QV3DCADCamera& camera);
    // Screen crosses at the points, a line per whole pair and at most one axis line
    // through the point at the index (x before y before z).
    void RebuildMeasurementPoints(std::vector<QV3DSelectPoint>& points, bool xAxis, bool yAxis, bool zAxis, int index,
                                  double scale);
    // The first placed point within the pick radius of the mouse (pixels, y up); -1.
    int CheckSelectPoints(std::vector<QV3DSelectPoint>& points, Point2d mouse, QV3DCADCamera& camera);
    // Frame times and entity counts at the top right of the view.
    void RebuildOutputText(float frameTime, float secondTime, unsigned fontId, QV3DCADCamera& camera);

    // The shaded main surface under {11, id} and its mesh lines under {12, id}.
    void RebuildElementsSailSurface(CBasicSail* sail, int sailId);
    void RebuildElementsSailSheetLead(CBasicSail* sail, int sailId);
    // Stripes, reef points, tell-tales, windows, spreader marks, slides, the
    // Cunningham line and the parasail detail under {14, id}.
    void RebuildElementsSailDetails(CBasicSail* sail, int sailId);
    // The placement markers of every picture under {57, id}, in their own colours.
    void RebuildElementsSailImageMarkers(CBasicSail* sail, int sailId);
    // The edges and named polylines of the sail's imported 3DM design under {55, id};
    // nothing without one.
    void RebuildElementsImport3DM(CBasicSail* sail, int sailId);
    // The pictures under {22, id}: each bitmap's mesh, picture e in material e, and the
    // lines each picture draws itself (a vector picture's artwork); nothing when the
    // table and the pictures differ in number.
    void RebuildElementsSailImages(CBasicSail* sail, int sailId, const std::vector<unsigned>& materials);
    // One tube per batten under {18, id}, its section turned with the surface.
    void RebuildElementsSailBattens(CBasicSail* sail, int sailId);

    // The plies of the sail's patches, its cover panels and reef and batten bands, lifted
    // off the sail under {20, id}; the table maps material numbers to material ids.
    void RebuildElementsSailPatches(CBasicSail* sail, int sailId, std::vector<unsigned>& materials);
    // Their outlines under {21, id}.
    void RebuildElementsSailPatchOutlines(CBasicSail* sail, int sailId, std::vector<unsigned>& materials);
    // Every developed panel of the cutting pattern under {15, id}, cut into sorted parts
    // while panel subdivision is on.
    void RebuildElementsSailPanels(CBasicSail* sail, int sailId, std::vector<unsigned>& materials);
    // The cutting pattern's seams and zone outlines under {19, id}.
    void RebuildElementsSailSeams(CBasicSail* sail, int sailId);
    // The panels' seam overlap strips under {45, id}.
    void RebuildElementsSailPanelsSeamSkirt(CBasicSail* sail, int sailId, std::vector<unsigned>& materials);
    // The fibre paths of the sail's layout under {23, id}: per fibre material, and per
    // shown bundle that does not show all its strings in its group colour.
    void RebuildElementsFibers(CBasicSail* sail, int sailId);
    // The tow strings of the layout's shown tape groups under {24, id}: one ribbon
    // model per group and tape material, group k lifted 100 k off the sail.
    void RebuildElementsUDTape(CBasicSail* sail, CUDTapeLayout* layout, int sailId);
    void RebuildElementsSailGeodesics(CBasicSail* sail, int sailId);
    // The control nets of the surface patches.
    void RebuildElementsSailTangents(CBasicSail* sail, int sailId);
    void RebuildElementsSailSections(CBasicSail* sail, int sailId);
    void RebuildElementsSailChords(CBasicSail* sail, int sailId);
    void RebuildElementsSailVerticals(CBasicSail* sail, int sailId);
    // Sections, chords and verticals of the sail under {27, id}, the mesh's element
    // edges under {28, id}; either may be null.
    void RebuildElementsFlyingSail(CBasicSail* sail, CM2Mesh* mesh, int sailId);
    // A sphere and a label per (reference, centre) pair, and their mean for two or more.
    void RebuildElementsCoE(std::vector<std::pair<Point3d, Point3d>> centres, float radius, unsigned fontId);

    // The sea square under {32, 0}, centred by the node's translation.
    void RebuildElementsWaterPlane();
    // The sea plane under {33, 0} with nine major and brighter minor lines each way.
    void RebuildElementsWaterPlaneGrid();
    // A small black sphere and three unit axis lines under {58, 0}.
    void RebuildElementsOriginMarker();
    // Hull, deck, coach roofs, beams and stanchions under {3, 0}, a multihull's side
    // hulls under {4, 0} and {5, 0}; with a rig, the backstay to the stern.
    void RebuildElementsHullData(CHullData& hull, CRigData* rig, int xOffset);
    // A hull imported from a 3DM file under {3, 0}: its meshes in their own materials
    // and its curves; the host places the node with the file's transform.
    void RebuildElementsExternalHullData(Filehandler_3dm& file);

    // Spars under each mast node {8, m} (InitRigNodes makes them), spinnaker gear under
    // {7, i}, wires, tracks, aftsprit and sheeting points under {6, 0}; clearing the rig
    // node also clears the spreader angles.
    void RebuildElementsRigData(CRigData& rig);
    // An arc and a label of each spreader angle mark under {9, 0}.
    void RebuildElementsRigDataSpreaderAngles(CRigData& rig, unsigned fontId);
    // The aftsprit's run for its length and rise: rounded, 0 when vertical or beyond.
    static int AftspritRun(int length, int rise);

    unsigned GetMaterialId(MaterialSlot slot) const { return m_materials[slot]; }
    // Styles 1 to 6; style 1 for a number outside.
    const QV3DLinesStyle& GetLineStyle(int number) const;
    int GetNumMastNodes() const { return m_mastNodeCount; }
    int GetNumSailNodes() const { return m_sailNodeCount; }
    int GetNumSelectPoints() const { return m_selectPointCount; }

protected:
    // Colour-map coordinates of a grid of rows x perRow points; the caller deletes
    // the array.
    static Point2d* GetGridTexCoords(const Point3d* grid, int perRow, int rows, double scale, Point3d offset,
                                     int divisorU, int divisorV);
    static Point2d* GetGridTexCoords(const Point3i* grid, int perRow, int rows, double scale, Point3d offset,
                                     int divisorU, int divisorV);

    // A picture's grid as a mesh in the material under the node; nothing for a picture
    // without a bitmap or a material without a texture.
    void AddSailImageMesh(CSailImage& image, CBasicSail* sail, unsigned materialId, QV3DSceneNodeHandle node,
                          bool flipped);

    // The zone walks add to the resource's model and the handle's node.
    void RebuildElementsSailPanels(CBasicSail* sail, CSailZone* zone, QV3DModelResource* resource,
                                   QV3DSceneNodeHandle handle, std::vector<unsigned>& materials);
    void RebuildElementsSailPanelsSeamSkirt(CBasicSail* sail, CSailZone* zone, QV3DModelResource* resource,
                                            QV3DSceneNodeHandle handle, std::vector<unsigned>& materials);
    // One sub-mesh entity per part of the panel, each with its extreme points.
    void AddPanelTriangles(QV3DModelResource* resource, QV3DSceneNodeHandle handle, unsigned material, Point3i* nodes,
                           int nodeCount, Point3i* triangles, int triangleCount, Point2f* texture);

    // The curves add to the handle's node without clearing it.
    void RebuildElementsSailSections(CBasicSail* sail, QV3DSceneNodeHandle handle, QV3DLinesStyle style);
    void RebuildElementsSailChords(CBasicSail* sail, QV3DSceneNodeHandle handle, QV3DLinesStyle style,
                                   bool highlightSelected);
    void RebuildElementsSailVerticals(CBasicSail* sail, QV3DSceneNodeHandle handle, QV3DLinesStyle style);

    // The detail groups add to the handle's node without clearing it.
    void RebuildElementsSailDraftStripes(CBasicSail* sail, int sailId, QV3DSceneNodeHandle handle);
    void RebuildElementsSailReefPoints(CBasicSail* sail, int sailId, QV3DSceneNodeHandle handle);
    void RebuildElementsSailTelltales(CBasicSail* sail, int sailId, QV3DSceneNodeHandle handle);
    void RebuildElementsSailWindows(CBasicSail* sail, int sailId, QV3DSceneNodeHandle handle);
    void RebuildElementsSailSpreaderMarks(CBasicSail* sail, int sailId, QV3DSceneNodeHandle handle);
    void RebuildElementsSailSlides(CBasicSail* sail, int sailId, QV3DSceneNodeHandle handle);
    // The detail patches drawn with the reinforcement, each a model entity of its own
    // under the handle: the luff slides' patches, a batten's inner and leech end
    // patches, the retrieval, spreader and stanchion patches and the lens foot; and
    // their outlines, one line entity each.
    void AddSlidePatches(CBasicSail& sail, QV3DSceneNodeHandle handle, const std::vector<unsigned>& materials);
    void AddBattenEndPatches(CBasicSail& sail, CSailBatten& batten, QV3DSceneNodeHandle handle,
                             const std::vector<unsigned>& materials);
    void AddDetailPatches(CBasicSail& sail, QV3DSceneNodeHandle handle, const std::vector<unsigned>& materials);
    void AddDetailPatchOutlines(CBasicSail& sail, QV3DSceneNodeHandle handle, const QV3DLinesStyle& style);
    // Adds the parts of hull index to one local resource of {3, 0}, each a sub-mesh.
    void RebuildHullDataGeometry(CHullData& hull, int index, bool twoSides);
    // Takes the model; one without a vertex is freed instead.
    void AddModelUnlessEmpty(Model3D* model, unsigned material, QV3DSceneNodeHandle handle);
    // Takes the model; one the base refuses (no node) is freed.
    void AddModel(Model3D* model, unsigned material, QV3DSceneNodeHandle handle);
    // One mast's spars, boom, gaff and yards, bands, crane and flicker, mast-local.
    void AddRigDataMast(CRigData& rig, int m);
    // A strut forward of the mast at the deflector's lower end; nothing without one.
    void BuildForestayDeflectorMast(CRigData& rig, int m, Model3D* model, int height, int deflector, int crane,
                                    Point3i tack);
    // The two wires from the strut tip to the mast and to the forestay.
    void BuildForestayDeflectorCables(CRigData& rig, int m, Model3D* model, int height, int deflector, int crane,
                                      Point3i tack, int wire);
    // The main forestays of the rig for mast 0, the extra mast's own otherwise.
    static std::vector<CForeTriangle*> ForestaysOf(CRigData& rig, int mast);
    // A closed box along a to b with half extents u and v across it.
    static void PushBox(Model3D& model, Point3d a, Point3d b, Point3d u, Point3d v);
    // One spreader angle mark: its arc's 23 segments added to arcs, its label under {9, 0}.
    void AddSpreaderAngleMark(const SpreaderAnglePos& mark, unsigned fontId, std::vector<Point3f>& arcs);
    // Takes the list when it holds anything; an empty list is freed.
    void AddLinesUnlessEmpty(LineList3D* lines, const QV3DLinesStyle& style, QV3DSceneNodeHandle handle);
    // A line style of the colour and width with the standard depth bias.
    static QV3DLinesStyle LineStyle(float r, float g, float b, float width);
    // The same with all four components of the colour and the depth bias given.
    static QV3DLinesStyle LineStyle(const colourRef& colour, float width, float depthBias);

    // A ribbon of the width laid on the sail's working surface along the points.
    void PushSurfaceStripWidth(Model3D& model, CBasicSail& sail, Point3i* points, int count, int width);
    // One pick sphere under {36, index}, the node added under the parent when missing.
    void AddSelectPointSphere(int index, float radius, Point3d centre, QV3DSceneNode* parent, colourRef colour);
    // Five points spanning a panel mesh (triangles as node-index triples): the middle
    // triangle's incentre, then two nodes of the first and of the last triangle.
    static void GetPanelExtPoints(const Point3i* nodes, int nodeCount, const Point3i* triangles, int triangleCount,
                                  Point3f* out, int& count);
    // The same over the triangles first .. end - 1; a count of 0 for an empty range.
    static void GetPanelSubMeshExtPoints(const Point3i* nodes, int nodeCount, const Point3i* triangles,
                                         int triangleCount, int first, int end, Point3f* out, int& count);
    // The surface the stripes lie on: the spinnaker's own, else the working one.
    static double WorkingSurfaceAngle(const CBasicSail& sail);

    int m_mastNodeCount = 0;
    int m_sailNodeCount = 0;
    int m_selectPointCount = 0;
    bool m_subDividePanels = true;
    double m_globalScale = 1.0;
    unsigned m_materials[MaterialSlotCount] = {};
    QV3DLinesStyle m_lineStyles[6];
    std::vector<unsigned> m_importedHullMaterials;
    std::map<int, unsigned> m_tapeMaterials;
};
