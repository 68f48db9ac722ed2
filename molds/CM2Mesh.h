// The analysis mesh of one sail: triangles in metres with, per triangle, the plies,
// fibre pieces and tape pieces that cross it; the sail's corners and edge node lists;
// neighbours and node-to-element lists; colours and fibre materials; battens, fixed
// points and reefing options. The mesh builder of the analysis library derives from it
// and fills the members directly.
#pragma once

#include "geometry/BuiltOnFirstUse.h"
#include "geometry/CompactVector.h"
#include "geometry/InlineVector.h"
#include "geometry/Point2d.h"
#include "geometry/Point3d.h"
#include "geometry/Point3i.h"
#include "geometry/RectArray.h"
#include "geometry/colourRef.h"
#include "molds/MeshBatten.h"
#include "molds/MeshFixedPoints.h"
#include "molds/MeshReefingOptions.h"
#include "platform/CString.h"
#include "platform/Object.h"
#include "sail/CBasicSail.h"
#include "settings/FiberMaterial.h"

#include <array>
#include <memory>
#include <span>
#include <vector>

class MeshWriter;
class MyMatrix;

struct matPly {
    // From the element's first edge, signed about the element normal.
    double angle = 0.0;
    // Index into the mesh's material colours.
    int material = 0;
};

struct tapeSegment {
    // Drawn as the lines 0-1 and 2-3.
    Point3d corners[4];
    double angle = 0.0;
    double area = 0.0;
    // Index into the mesh's fibre materials.
    int material = 0;
    // Set by the mesh builder from the tape layout; not stored.
    int tapeMaterialEntry = 0;
    int tapePathValue = 0;
};

class CM2Mesh : public CObject {
    DECLARE_SERIAL(CM2Mesh)

public:
    struct fibSegment {
        Point3d start;
        Point3d end;
        // From the element's first edge to the piece, in [0, pi], negative when
        // (first edge x piece) points against the element normal.
        double angle = 0.0;
        double length = 0.0;
        // Index into the fibre materials; 0 for path pieces.
        int material = 0;
        int group = 0;
        // Strain along the piece (a ratio) as the last structural result query left
        // it; not stored.
        double strain = 0.0;
    };

    struct MeshElem {
        // Most elements carry no piece: each list is one pointer until it has one.
        using Fibres = CompactVector<fibSegment>;
        using Tapes = CompactVector<tapeSegment>;

        int nodes[3] = {0, 0, 0};
        Fibres fibreStrings;
        Fibres fibrePaths;
        // Most elements carry one ply: kept in the element (in the room a vector takes),
        // not in a heap block of its own.
        InlineVector<matPly, 1> plies;
        Tapes tapes;
    };

    CM2Mesh() = default;
    CM2Mesh(const CM2Mesh& o);
    CM2Mesh& operator=(const CM2Mesh&) = delete;
    ~CM2Mesh() override = default;

    // A mesh that is not valid is stored as absent. Loading rebuilds normals, Voronoi
    // nodes and edge lists, and appends to the lists it finds; a damaged archive
    // throws and leaves the mesh invalid. The normals and Voronoi nodes of a loaded
    // mesh are worked out from its loaded nodes when first asked for, and its
    // node-to-element lists are kept as read until then: a mesh loaded only to be
    // drawn or stored again never pays for them.
    void Serialize(CArchive& ar) override;


    static int m_highLightElem;
    static void IncrementHighlightedElem(int step) { m_highLightElem += step; }

    CBasicSail::SailType_t GetSailType() const { return m_sailType; }
    void SetSailType(CBasicSail::SailType_t t) { m_sailType = t; }
    double GetInputHeadFrac() const { return m_inputHeadFrac; }
    int GetInputLuffSeg() const { return static_cast<int>(m_inputLuffSeg); }
    // Metres, from the model-unit setting truncated to a whole unit.
    double GetInputInterTol() const;
    bool GetHasFibers() const { return m_hasFibres; }
    bool GetHasMaterials() const { return m_hasMaterials; }
    bool GetHasTape() const { return m_hasTape; }
    double GetElemSize() const { return m_elemSize; }
    int GetMinHorizontalSegments() const { return m_minHorizontalSegments; }
    void SetMinHorizontalSegments(int n) { m_minHorizontalSegments = n; }
    bool GetUseCosineDistribution() const { return m_useCosine; }
    void SetUseCosineDistribution(bool v) { m_useCosine = v; }
    double GetCosineMaxRangeLuffFraction() const { return m_cosineLuffFraction; }
    void SetCosineMaxRangeLuffFraction(double v) { m_cosineLuffFraction = v; }
    double GetBattenRatio() const { return m_battenRatio; }
    double GetHalyardOffset() const { return m_halyardOffset; }

    // Each sets its flag on, whatever the argument: the drawing takes its choices from
    // its own arguments.
    void SetDrawMat(bool) { m_drawMat = true; }
    void SetDrawPatch(bool) { m_drawPatch = true; }
    void SetDrawFib(bool) { m_drawFib = true; }
    void SetDrawInput(bool) { m_drawInput = true; }
    bool GetDrawMat() const { return m_drawMat; }
    bool GetDrawPatch() const { return m_drawPatch; }
    bool GetDrawFib() const { return m_drawFib; }
    bool GetDrawInput() const { return m_drawInput; }

    bool GetIsValid() const { return m_validity == 0; }
    int GetValidityCode() const { return m_validity; }

    // The writable forms work out pending derived data first, from the nodes as they
    // stand before the caller changes them.
    Point3d* GetNodes3d()
    {
        EnsureDerived();
        return m_nodes.data();
    }
    const Point3d* GetNodes3d() const { return m_nodes.data(); }
    int GetNumNodes() const { return static_cast<int>(m_nodes.size()); }
    MeshElem* GetElems() { return Elems().data(); }
    const MeshElem* GetElems() const { return Elems().data(); }
    // A loaded mesh answers from its stored count without making its elements.
    int GetNumElems() const
    {
        return m_elemsBuild.Pending() ? m_storedElemCount : static_cast<int>(m_elems.size());
    }
    const std::vector<Point3d>& GetElemNormals() const
    {
        EnsureDerived();
        return m_normals;
    }
    const Point3d* GetVoronoiNodes() const
    {
        EnsureDerived();
        return m_voronoiNodes.empty() ? nullptr : m_voronoiNodes.data();
    }
    const RectArray<int>& GetNeighbours() const { return m_neighbours; }
    // Positions are copied only when n is the node count.
    void SetNodes3d(const Point3d* pts, int n);

    int GetTackIndex() const { return m_tack; }
    int GetClewIndex() const { return m_clew; }
    int GetHeadLeechIndex() const { return m_headLeech; }
    int GetHeadLuffIndex() const { return m_headLuff; }
    int GetCunningHamIndex() const { return m_cunningham; }
    int GetHalyardIndex() const { return m_halyard; }
    // The corner getters expect nodes.
    Point3d GetTack() const { return m_nodes[static_cast<size_t>(m_tack)]; }
    Point3d GetClew() const { return m_nodes[static_cast<size_t>(m_clew)]; }
    Point3d GetHeadLuff() const { return m_nodes[static_cast<size_t>(m_headLuff)]; }
    Point3d GetHeadLeech() const { return m_nodes[static_cast<size_t>(m_headLeech)]; }

    std::vector<int>& GetLuffNodeVec() { return m_luffNodes; }
    std::vector<int>& GetFootNodeVec() { return m_footNodes; }
    std::vector<int>& GetHeadNodeVec() { return m_headNodes; }
    std::vector<int>& GetLeechNodeVec() { return m_leechNodes; }
    int* GetLuffCurveNodeIndices(int& count);
    int* GetFootCurveNodeIndices(int& count);
    // The foot node before the clew and the leech node after it; a list of fewer than
    // two nodes leaves its output as it is.
    void GetPointsConnectedToClew(Point3d& foot, Point3d& leech) const;
    // Null with a count of 0 for a node without a list (none were built, or no node of
    // that index).
    const int* GetElemsConnectedToNode(int node, int& count) const;
    void GetElementNeighbours(int elem, int& n0, int& n1, int& n2) const;
    double GetVerticalSizeEstimate() const;
    Point3d GetMidPointEstimate() const;
    double GetElemMaxEdgeLength(int elem) const;

    int GetMaterialCount() const { return static_cast<int>(m_materialColours.size()); }
    void GetMaterialColour(int i, float out[4]) const;
    void GetMaterialColour(int i, unsigned char out[4]) const;
    // Colour 0 for an index outside the table, a fixed grey when the table is empty.
    const colourRef& GetMaterialColour(int i) const;

    const FiberMaterial* GetFiberMaterial(int i) const;
    int GetNumFiberMaterials() const { return static_cast<int>(m_fibreMaterials.size()); }

    void AddFiberGroup(CString name, CString config);
    std::vector<CString> GetFiberGroups() const { return m_groupNames; }
    std::vector<CString> GetFiberGroupConfigs() const { return m_groupConfigs; }
    void SetFiberGroups(std::vector<CString> names) { m_groupNames = std::move(names); }
    void SetFiberGroupConfigs(std::vector<CString> configs) { m_groupConfigs = std::move(configs); }

    std::vector<MeshBatten>& GetMeshBattens() { return m_battens; }
    void SetMeshBattens(const std::vector<MeshBatten>& battens) { m_battens = battens; }
    int GetNumBattenSegments() const;
    int GetNumBattenNodes() const;
    RectArray<int> GetBattenConnectivity() const;
    double GetBattenWidth(int i) const;
    double GetBattenThickness(int i) const;
    double GetBattenYoungs(int i) const;
    // A batten whose last node lies on the luff: that node's position.
    bool IsFullBatten(int i, Point3d& luffPoint) const;

    // With true the luff's fixed nodes; with false the luff list without the tack.
    std::vector<int> GetConstrainedLuffNodeVec(bool fixedPoints) const;
    const MeshFixedPoints& GetFixedPoints() const { return m_fixedPoints; }
    const MeshReefingOptions& GetReefingOptions() const { return m_reefingOptions; }
    bool GetReefingApplies() const { return m_reefingApplies; }

    // Immediate-mode drawing in the current context: the wire frame, battens, ply
    // directions and dual graph, fibre and tape pieces; a failed mesh shows only its
    // coincident nodes.
    void DrawGL(double lineWidth, bool scaleToFit, bool drawPlies, bool drawFibres) const;
    // Node pairs, one per row.
    void DrawLineGL(RectArray<int>& pairs) const;
    void DrawPointsGL(RectArray<int>& pairs) const;
    void DrawRodGL(RectArray<int>& pairs) const;
    void DrawBattensGL() const;
    // The triangles as one polyface mesh in block "mesh", in model units, rotated about
    // the tack - head luff axis by the angle in degrees.
    void DrawMesh(MeshWriter& writer, double angleDegrees) const;

    // Nodes and fibre pieces only: tape corners, normals, Voronoi nodes, fixed points
    // and battens stay where they are.
    void TranslateMesh(const Point3d& d);
    // A 3 x 3 matrix maps p to m p, a 4 x 4 one applies its first three rows to (p, 1);
    // any other size changes nothing.
    void TransformMesh(MyMatrix m);

    // Unit directions from a corner to its neighbour along an edge list; the zero
    // vector for a list of fewer than two nodes, a pair with -1 or coincident nodes.
    // The forms with a node array measure displaced nodes, indexed like the mesh's.
    Point3d GetFirstLuffSegmentDir() const { return GetFirstLuffSegmentDir(GetNodes3d()); }
    Point3d GetLastLuffSegmentDir() const { return GetLastLuffSegmentDir(GetNodes3d()); }
    Point3d GetFirstFootSegmentDir() const { return GetFirstFootSegmentDir(GetNodes3d()); }
    Point3d GetLastFootSegmentDir() const { return GetLastFootSegmentDir(GetNodes3d()); }
    Point3d GetFirstLeechSegmentDir() const { return GetFirstLeechSegmentDir(GetNodes3d()); }
    Point3d GetFirstHeadSegmentDir() const { return GetFirstHeadSegmentDir(GetNodes3d()); }
    Point3d GetLastHeadSegmentDir() const { return GetLastHeadSegmentDir(GetNodes3d()); }
    Point3d GetFirstLuffSegmentDir(const Point3d* nodes) const;
    Point3d GetLastLuffSegmentDir(const Point3d* nodes) const;
    Point3d GetFirstFootSegmentDir(const Point3d* nodes) const;
    Point3d GetLastFootSegmentDir(const Point3d* nodes) const;
    Point3d GetFirstLeechSegmentDir(const Point3d* nodes) const;
    Point3d GetLastLeechSegmentDir(const Point3d* nodes) const;
    Point3d GetFirstHeadSegmentDir(const Point3d* nodes) const;
    Point3d GetLastHeadSegmentDir(const Point3d* nodes) const;

    // A new array, one centroid per element; the caller frees it.
    Point3d* GetElemCentres() const;
    // In the x-z plane, p read as (x, z).
    bool PointInElem2dSI(const Point2d& p, int elem) const;
    // Inverse-square x-z distance weights over the element's nodes; a node's own value
    // at the node.
    double GetInterpolatedFromValuesOnNodes(const Point2d& p, const double* values, int elem) const;
    // Weighted by the Voronoi nodes of the elements around the element's node nearest
    // to p; 0 when that node has no elements.
    double GetInterpolatedFromValuesOnElems(const Point2d& p, const double* values, int elem) const;
    // The neighbour across the element edge nearest to p; -1 for a boundary edge or an
    // index that is not an element.
    int GetElementNeighbourAtPoint(int elem, const Point3d& p) const;

protected:
    // Appends the foot, leech, head and luff lists; a walk that finds no next node, or
    // takes more steps than there are nodes, ends its list with -1.
    void build_edge_indices();
    int get_next_edge_index(const Point3d& target, int current) const;
    void get_valid_next_points(std::vector<int>& out, int elem, int node) const;
    // New arrays the caller frees; the areas are null without Voronoi nodes.
    Point3d* compute_voronoi_nodes() const;
    Point3d* get_voronoi_elem_areas() const;
    // The lines D-E and F-G intersected in the plane of A, B, C; the W = C - A
    // coordinate comes first in the plane. False for parallel lines.
    static bool LineLineProjIntersectInPlane(Point3d a, Point3d b, Point3d c, Point3d d, Point3d e, Point3d f,
                                             Point3d g, Point3d& out);

    // -1 for null; the index of the entry of that name, appending a copy when there is
    // none, so names stay unique.
    int AddFiberMaterial(const FiberMaterial* material);
    // Unit normals and incentres of the elements from the current nodes.
    void ComputeElemNormals();
    void ComputeVoronoiNodes();
    // Normals and Voronoi nodes a load left pending, from the nodes as loaded. Every
    // member that reads them, and every one that may change nodes or elements, calls
    // it first; safe from several threads reading one mesh.
    void EnsureDerived() const
    {
        if (m_derivedBuild.Pending())
            BuildPendingDerived();
    }

private:
    void StoreMesh(CArchive& ar);
    void LoadMesh(CArchive& ar, UINT schema);
    void ConvertLibraryFibreMaterials();
    void CheckLoadedIndices(CArchive& ar, bool listsOutside) const;
    void BuildPendingDerived() const;
    void BuildPendingElems() const;
    [[gnu::noinline]] bool PointInPendingElem2dSI(const Point2d& p, int elem) const;
    // An element's nodes, from its stored record while the elements are pending: the
    // edge walk of a load needs a few of them and no more.
    std::array<int, 3> ElemNodes(int elem) const;
    void ElemNormalsInto(std::vector<Point3d>& out) const;
    // A node's list [c, e1, ..., ec], wherever it is kept now; empty for a node
    // without one.
    std::span<const int> NodeElemList(int node) const;

protected:
    // The elements, made from their stored records the first time anything asks (the
    // only way to them, so nothing sees a list still pending); safe from several
    // threads reading one mesh. The writable form works out pending derived data
    // first, as GetNodes3d does.
    const std::vector<MeshElem>& Elems() const
    {
        if (m_elemsBuild.Pending())
            BuildPendingElems();
        return m_elems;
    }
    std::vector<MeshElem>& Elems()
    {
        EnsureDerived();
        if (m_elemsBuild.Pending())
            BuildPendingElems();
        return m_elems;
    }

    // Nodes with a node-to-element list, built or still as loaded.
    size_t NodeElemListCount() const
    {
        return m_derivedBuild.Pending() ? m_loadedNodeElemStart.size() : m_nodeElems.size();
    }

private:
    const std::vector<std::vector<int>>& SpreadNodeElems() const
    {
        EnsureDerived();
        return m_nodeElems;
    }

protected:

    CBasicSail::SailType_t m_sailType = CBasicSail::Main;
    double m_inputHeadFrac = 1.0;
    double m_inputLuffSeg = 15.0;
    bool m_hasFibres = false;
    bool m_hasMaterials = false;
    bool m_hasTape = false;
    double m_elemSize = -1.0;
    int m_minHorizontalSegments = 1;
    // Model units (1e-5 m).
    double m_inputTolerance = 10000.0;
    bool m_drawMat = true;
    bool m_drawPatch = false;
    bool m_drawFib = true;
    bool m_drawInput = false;
    // The builder's own working positions: never copied or stored.
    std::vector<Point3i> m_builderNodes;
    std::vector<Point3d> m_nodes;
    // Built on first use after a load (EnsureDerived).
    mutable std::vector<Point3d> m_normals;
    mutable std::vector<Point3d> m_voronoiNodes;
    // Per node [c, e1, ..., ec]: the count, then the elements that use the node.
    // After a load the list stays empty until derived data is built (EnsureDerived):
    // ask NodeElemListCount how many nodes have lists.
    mutable std::vector<std::vector<int>> m_nodeElems;
    RectArray<int> m_neighbours;
    std::vector<int> m_luffNodes;
    std::vector<int> m_footNodes;
    std::vector<int> m_headNodes;
    std::vector<int> m_leechNodes;
    int m_tack = 0;
    int m_clew = 0;
    int m_headLeech = 0;
    int m_headLuff = 0;
    int m_cunningham = -1;
    int m_halyard = 0;
    int m_validity = -1;
    std::vector<colourRef> m_materialColours;
    std::vector<FiberMaterial> m_fibreMaterials;
    std::vector<CString> m_groupNames;
    std::vector<CString> m_groupConfigs;
    std::vector<MeshBatten> m_battens;
    MeshReefingOptions m_reefingOptions;
    bool m_reefingApplies = false;
    MeshFixedPoints m_fixedPoints;
    double m_battenRatio = 0.0;
    double m_halyardOffset = 0.0;
    bool m_useCosine = false;
    double m_cosineLuffFraction = 0.3;

private:
    // A load's node-to-element lists as stored, node after node, and where each
    // node's list starts: two blocks instead of a heap block per node, spread into
    // m_nodeElems with the rest of the derived data. Unchanged once read, so readers
    // may use them while another thread spreads them.
    std::unique_ptr<int[]> m_loadedNodeElems;
    std::vector<size_t> m_loadedNodeElemStart;
    BuiltOnFirstUse m_derivedBuild;

    // Made from m_storedElems on first use (Elems) while m_elemsBuild is pending.
    mutable std::vector<MeshElem> m_elems;
    // A load's element records as stored, in their archive schema, and where every
    // kElemMarkStep-th record starts; dropped once the elements are made. A mesh stored
    // before then writes these bytes back.
    mutable std::vector<BYTE> m_storedElems;
    mutable std::vector<size_t> m_storedElemMarks;
    int m_storedElemCount = 0;
    UINT m_storedElemSchema = 0;
    BuiltOnFirstUse m_elemsBuild;
};
