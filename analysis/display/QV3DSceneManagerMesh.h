// The scene of the analysis results: each sail's aerodynamic lattice with its pressures,
// coefficients and wake, each sail's membrane mesh with its deformed shape, stresses,
// corner tensions, wrinkles and fibre strains, and the 2D colour legends over them,
// placed in the rig's frame on top of the design scene of sails, rig and hull.
//
// The manager keeps plain pointers to the analyses a host hands to InitAnalysisNodes;
// it never deletes them, and the host passes them again before each rebuild. Geometry
// is built in metres inside nodes whose transform converts to model units; every
// rebuild empties the render group it fills first, so it may run on every update.
#pragma once

#include "analysis/mesh/MeshConsts.h"
#include "geometry/Point2d.h"
#include "geometry/Point3d.h"
#include "geometry/colourRef.h"
#include "render/Matrix4x4.h"
#include "render/scene/QV3DSceneManagerRireVavuru.h"
#include "rig/beam/BeamElem.h"

#include <functional>
#include <vector>

class AeroMultiSail;
class CAeroSailData;
class CBeamAnalysisNew;
class CHullData;
class CRigData;
class CStructMesh;
class LineList3D;
class Model3D;
class Node;
class QV3DCADCamera;
class StructAnalysisFEM;
namespace resultpicture {
struct KeyEntry;
}

// What the manager knows of one analysed sail; a new entry is all zero.
struct AnalysisSailEntry {
    // Not owned; null when the set has no such analysis for the sail.
    CAeroSailData* m_aeroSail = nullptr;
    StructAnalysisFEM* m_structAnalysis = nullptr;
    // Radians: the structural analysis's own sheeting angle, and the angle about the
    // luff at which the structural mesh is shown in ordinary views (the aero sail's
    // when it has valid results).
    double m_structSheetingAngle = 0.0;
    double m_displaySheetingAngle = 0.0;
    // Carries the colour-map texture of the pressure and the von Mises plots, which
    // share it: the last of them rebuilt owns the texture. 0 until first needed.
    unsigned m_colourMaterial = 0;
};

class QV3DSceneManagerMesh : public QV3DSceneManagerRireVavuru {
public:
    // The manager's own materials, in the order InitMaterials makes them.
    enum MeshMaterialSlot {
        DeformedMeshMaterial,
        OriginalMeshMaterial,
        WakeSurfaceMaterial,
        WakeRibbonMaterial,
        CornerMeshMaterial,
        ClewArrowMaterial,
        TackArrowMaterial,
        HeadArrowMaterial,
        RigSparsWireframeMaterial,
        DeformedRigMaterial,
        RigFittingsMaterial,
        RigMarkersMaterial,
        RigTranslucentMaterial,
        StructureWireframeMaterial,
        MeshMaterialSlotCount
    };

    // The node handles of the analysis display.
    static constexpr QV3DSceneNodeHandle kSailRoot{2, 0};
    static constexpr QV3DSceneNodeHandle kRigPlots{56, 0};
    static constexpr QV3DSceneNodeHandle kCentreOfEffort{35, 0};
    static constexpr QV3DSceneNodeHandle kPressureCoeff{49, 0};
    static constexpr QV3DSceneNodeHandle kOverlays{50, 0};

    // The scene scale starts at 0: the host sets it (SetGlobalScale) before drawing the
    // pressure plot's sphere and arrow or the coefficient strips, which divide by it.
    explicit QV3DSceneManagerMesh(QV3DRenderSystem* renderSystem);
    // Frees the entries only: the analyses stay their owners'.
    ~QV3DSceneManagerMesh() override;

    // The base's materials first, then the manager's own; the batten material takes the
    // settings' 3D batten colour with a depth bias of -0.0005.
    void InitMaterials() override;
    // The base's colours, then the rig plots' colours from the settings.
    void UpdateMaterials(CHullData* hull) override;

    // One entry per sail of the larger of the two sets (either may be null); a sail
    // index beyond a given set gets no analysis of that kind, one with no set given
    // keeps what it had. Dropped entries have their groups emptied and their colour
    // material deleted with its texture; their nodes stay. Without the sail root only
    // the pressure-coefficient and overlay nodes are made.
    void InitAnalysisNodes(std::vector<StructAnalysisFEM*>* analyses, AeroMultiSail* aero);
    // The nodes of the view for one sail (sail >= 0) or every sail (sail < 0); the
    // overlay node is left alone.
    void SetAnalysisNodeVisibility(MeshConsts::ViewResultType view, int sail);
    // Places every sail's aero and structural nodes and the rig plot node in the rig;
    // heel in radians. The offset is not used. Nothing without the sail root.
    void SetAnalysisMeshTransforms(CRigData& rig, MeshConsts::ViewResultType view, double heel, Point3d offset);

    static bool IsAeroPlot(MeshConsts::ViewResultType view);
    static bool IsStructPlot(MeshConsts::ViewResultType view);
    static bool IsRigPlot(MeshConsts::ViewResultType view);

    // x the user minimum, y the user maximum of the colour scales.
    void SetUserMax(Point2d range) { m_userRange = range; }
    Point2d GetUserMax() const { return m_userRange; }
    // The total force's arrow from the centre of effort, metres per newton: the display's
    // 0.01 unless a host asks for another (a report picture that shows the sails beside
    // the arrow draws it shorter and writes its scale).
    void SetForceArrowScale(double metresPerNewton) { m_forceArrowScale = metresPerNewton; }
    double GetForceArrowScale() const { return m_forceArrowScale; }
    // Whether the pressure plot applies the user range (the legends always do).
    void SetEnableUsrMax(bool enable) { m_enableUserMax = enable; }
    bool GetEnableUsrMax() const { return m_enableUserMax; }

    // The box round every point of the meshes and lines shown under the node, in the
    // node's own frame (its transform not applied); hidden nodes and what lies under
    // them count for nothing. False when nothing shown has a point.
    bool ShownBounds(QV3DSceneNodeHandle under, Point3f& low, Point3f& high) const;

    int GetNumSailEntries() const { return static_cast<int>(m_sailEntries.size()); }
    // The entry of sail i; i must be below GetNumSailEntries().
    const AnalysisSailEntry& GetSailEntry(int i) const { return m_sailEntries[static_cast<size_t>(i)]; }
    unsigned GetMeshMaterialId(MeshMaterialSlot slot) const { return m_meshMaterials[slot]; }

    // ---- Aerodynamic results.
    // Pressure textures on each sail's lattice (one texture per sail, replaced), the
    // centre of effort and the total force in {35, 0}.
    void RebuildAeroPressure(AeroMultiSail& aero);
    // The coefficient strips of each sail over its lattice turned so its foot runs
    // along x, and the reference frame in {49, 0}; the analysis's lattices stay as they
    // are (the turn is made on a copy).
    void RebuildAeroPCoeff(AeroMultiSail& aero);
    // Each sail's lattice surface and its wake ribbons.
    void RebuildAeroWakeShape(AeroMultiSail& aero);

    // ---- Structural meshes.
    void RebuildStructDeformedMesh(MeshConsts::DeformedMeshView view);
    // Mesh lines and a line from every node to its displaced place.
    void RebuildStructDisplacementTotal();
    // Element edges, ply directions, displacements, loads and supports.
    void RebuildStructDebug();

    // ---- Structural results.
    void RebuildStructPrincStress(bool fibres, MeshConsts::StructPrinVecMode mode);
    void RebuildStructCornerTensions();
    void RebuildStructWrinkles();
    // The user range applies whatever the switch says.
    void RebuildStructVonMises();
    // min and max are the strain range in percent.
    void RebuildStructFiberElongation(double min, double max);

    // ---- 2D legends into {50, 0}; each empties it first.
    void RebuildOverlaysAero(unsigned font, AeroMultiSail& aero, MeshConsts::ViewResultType view,
                             QV3DCADCamera& camera);
    void RebuildOverlaysStruct(unsigned font, MeshConsts::ViewResultType view, QV3DCADCamera& camera);
    void RebuildOverlaysFiberElongation(unsigned font, double min, double max, QV3DCADCamera& camera);

    // ---- Rig beam analysis into {56, 0}, metres in the rig's frame; each empties the node
    // ---- first. The analysis stays the caller's.
    // The model's input: spar sections, applied loads, supports, mast step and collar
    // settings and cable tuning; texts in the font.
    void RebuildRigAnalysisSettingsPlot(CBeamAnalysisNew* beam, unsigned int font);
    // The elements coloured by kind, the supports and the total node loads.
    void RebuildRigStructurePlot(CBeamAnalysisNew* beam);
    // The solved rig: spars and cables at their final places, the deflection magnified
    // by scale (a chosen buckling mode added), chain-plate loads, external forces and
    // the centre of mass. Nothing without results.
    void RebuildRigAnalysisDeformedRig(CBeamAnalysisNew* beam, double scale, bool showCompression, unsigned int font);
    // What RebuildRigAnalysisDeformedRig draws of beam, a key line for each thing it
    // draws in each colour, in the rig reports' words (a wire that carries no tension is
    // slack); empty without results.
    static std::vector<resultpicture::KeyEntry> DeformedRigKey(CBeamAnalysisNew& beam, bool showCompression);
    // Metres of a chain-plate load's arrow per newton, a round step (1, 2 or 5 times a
    // power of ten): the largest support or chain-plate load is drawn at most as long as
    // the mast, and longer than two fifths of it. 0 without such a load or a mast length.
    static double ChainPlateArrowScale(CBeamAnalysisNew& beam);
    // Element lines, the masts' turned sections and node displacement lines, the turns
    // and displacements magnified by scale. Nothing without results.
    void RebuildRigDisplacementsPlot(CBeamAnalysisNew* beam, double scale);

protected:
    // One arrow of twice the size from each node to tip(node), where longer than 0.02 m;
    // one entity in the colour, none when no arrow is drawn.
    void DrawNodeArrows(std::vector<Node>& nodes, QV3DSceneNodeHandle node, float size, float r, float g, float b,
                        std::function<Point3d(Node&)> tip);
    // The section outline kind that spars of the element type are drawn with.
    static OvalElement GetBeamElemOval(BeamElem::Type type);
    // A black axis cross of 1 m through the node's origin.
    void RedbuildAxes(QV3DSceneNodeHandle node);

    // Scale to model units x heel about x x the turn about the luff by angle x the
    // starboard mirror; a luff of zero length turns nothing.
    Matrix4x4<float> GetTransform(CRigData& rig, StructAnalysisFEM& fem, double angle, double heel);
    // The same without the heel, about the aero lattice's luff.
    Matrix4x4<float> GetTransform(CRigData& rig, CAeroSailData& sail, double angle, double heel);
    static QV3DSceneNodeHandle GetAeroSailHandle(int i) { return {47, 1000 + i}; }
    static QV3DSceneNodeHandle GetStructSailHandle(int i) { return {46, 1000 + i}; }
    // Width 1, depth tested, depth bias -0.0005: the style of every analysis line list
    // unless a drawing says otherwise.
    static QV3DLinesStyle AnalysisLineStyle(const colourRef& colour) { return LineStyle(colour, 1.0f, -0.0005f); }

    // What a structural rebuild draws for sail i into its node.
    using StructDraw = std::function<void(int i, StructAnalysisFEM& fem, CStructMesh& mesh, QV3DSceneNodeHandle node)>;
    // Empties every sail's structural node and draws into those whose analysis has a mesh
    // (and results, when they are needed).
    void RebuildStructNodes(bool needResults, const StructDraw& draw);
    // What an aero rebuild draws for sail i of the set into its node.
    using AeroDraw = std::function<void(int i, CAeroSailData& sail, QV3DSceneNodeHandle node)>;
    // Empties the aero node of every sail of the set that has an entry, and draws each
    // sail the set holds.
    void RebuildAeroNodes(AeroMultiSail& aero, const AeroDraw& draw);
    // New line list of all element edges over the nodes, or the mesh's own when null.
    LineList3D* BuildLineList(CStructMesh& mesh, const Point3d* nodes);
    // New model of the elements, both faces; the textured form takes one coordinate
    // per node.
    Model3D* BuildModel(CStructMesh& mesh, const Point3d* nodes);
    Model3D* BuildModel(CStructMesh& mesh, const Point2d* tex, const Point3d* nodes);
    // Adds the mesh's fibre, material, tape and batten drawings to the node.
    void BuildMeshLines(CStructMesh& mesh, QV3DSceneNodeHandle node, bool materials, bool fibres,
                        const Point3d* nodes);
    // Adds the element edges in light blue to the node without emptying it.
    void RebuildElementsAnalysisTriMesh(CStructMesh& mesh, QV3DSceneNodeHandle node);
    // Adds the sail's input lattice lines to the node without emptying it.
    void RebuildElementsAnalysisQuadMesh(CAeroSailData& sail, QV3DSceneNodeHandle node);

    // Adds the hatch of one wrinkled element (up to 20 lines across it) to the list.
    void GetWrinkledElementLines(LineList3D* list, Point3d a, Point3d b, Point3d c, Point2d wrinkle,
                                 double luffLength);
    // The von Mises range over every sail with results; untouched when none has any.
    void GetMinMaxVonm(double& min, double& max);
    // A new texture (0 for none) of the element values painted over the mesh's x-z
    // extent, and one texture coordinate per node in texCoords.
    unsigned CreateColourMapForElemWiseVals(CStructMesh* mesh, const double* values, double min, double max,
                                            std::vector<Point2d>& texCoords);
    // A colour bar from y0 (lowest value) to y1 with its labels, into the node.
    void BuildColourMapOverlay(double min, double max, QV3DSceneNodeHandle node, int left, int right, int y0, int y1,
                               unsigned font);

    std::vector<AnalysisSailEntry> m_sailEntries;
    Point2d m_userRange{0.0, 0.0};
    bool m_enableUserMax = true;
    // The single-precision 0.01 the pressure plot was always drawn with.
    double m_forceArrowScale = static_cast<double>(0.01f);
    unsigned m_meshMaterials[MeshMaterialSlotCount] = {};
};
