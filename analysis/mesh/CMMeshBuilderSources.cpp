// Meshes of the sources besides a designed sail: a free NURBS surface, a mold drawn in
// a DXF file and a packaged mold with its zones, patches, battens and reef. Each takes
// the sail's frame (boundary, line sets, mesher, topology) and differs in its units,
// its depth and what it inserts.
#include "analysis/mesh/CMMeshBuilder.h"

#include "analysis/mesh/CMeshPanelZone.h"
#include "analysis/mesh/mesher/TriaMesher.h"
#include "geometry/GeomUtil.h"
#include "geometry/curves/CNURBSSurface.h"
#include "molds/CMeshPanelZoneNew.h"
#include "molds/CTarnelMold.h"
#include "output/DXFSailMold.h"

#include <algorithm>
#include <memory>

namespace {

// The packaged mold's two crossings closer than this (metres) count as one.
constexpr double kMoldIntersectionDistance = 0.0001;

} // namespace

// Drops what an earlier build left behind. It must run before GetBoundary2D, which is given the
// node and segment matrices to fill; the input settings are not touched, so they may be set
// beforehand.
void CMMeshBuilder::ResetBuildState()
{
    m_boundaryNodes = NodeMatrix(2, 0);
    m_boundarySegments = SegmentMatrix(2, 0);
    m_mesherEdges = SegmentMatrix(2, 0);
    m_reefedFootSegments = SegmentMatrix(2, 0);
    m_halyardPoint = Point3d();
    m_battens.clear();
    m_panelZones.reset();
    // This pointer is borrowed from the caller of the packaged mold's build, so it is only
    // forgotten, not deleted.
    m_moldZones = nullptr;
    m_lineSets.clear();
}

// Rebuilds the mesher's edges from the four sides, in the order foot, leech, head, luff. The
// boundary and its corner indices must already be set.
void CMMeshBuilder::EdgeSetsAsMesherEdges()
{
    SegmentMatrix foot(2, 0), leech(2, 0), head(2, 0), luff(2, 0);
    EdgeSets(foot, leech, head, luff);
    m_mesherEdges = SegmentMatrix(2, 0);
    m_mesherEdges.append(foot);
    m_mesherEdges.append(leech);
    // When both head corners are the same node the head is a point and has no side to add.
    if (m_headLeech != m_headLuff)
        m_mesherEdges.append(head);
    m_mesherEdges.append(luff);
}

// Meshes the flat outline from m_boundaryNodes and m_mesherEdges; the callers add depth
// afterwards. Returns false when the mesher reports a non-zero code, which is kept in m_validity,
// and the caller must then stop.
bool CMMeshBuilder::RunMesherOnSource(cm2::dense1D<unsigned>& nodeTriangle)
{
    cm2::triamesh::mesher mesher;
    mesher.settings.optimiseFreeNodes = true;
    auto data = std::make_unique<cm2::triamesh::mesher::data_type>(m_boundaryNodes, m_mesherEdges);
    m_validity = mesher.run(*data);
    if (m_validity != 0) {
        ReportFailure(m_boundaryNodes, false);
        return false;
    }
    // Reached only after a successful run, so the old mesh is cleared once there is a new one to
    // take its place.
    ClearMesh();
    const size_t nn = data->nodes.cols();
    m_nodes.reserve(nn);
    // The mesher's second row becomes z, and y starts at 0 for the depth: (3, 7) becomes (3, 0,
    // 7).
    for (size_t j = 0; j < nn; ++j)
        m_nodes.emplace_back(data->nodes(0, j), 0.0, data->nodes(1, j));
    // Done while the nodes still lie flat, before a caller moves them.
    m_fixedPoints.AssignNodeIndices(m_nodes);
    TakeElements(data->triangles, data->neighbours);
    // A fresh mesh carries no plies, fibres or tape; a caller that adds them sets its flag after
    // this call.
    m_hasMaterials = false;
    m_hasFibres = false;
    m_hasTape = false;
    // Handed out because FinishTopology needs it after the mesher's data has gone.
    nodeTriangle = data->nodeTriangle;
    return true;
}

// Builds from a surface: flat boundary, mesh, then depth. A null surface sets m_validity to -1 and
// leaves the rest of the state alone.
void CMMeshBuilder::BuildMesh(CNURBSSurface* surface, int luffSegments, double headFraction,
                              int minHorizontalSegments, bool useCosine, double cosineRangeLuffFraction)
{
    if (!surface) {
        m_validity = -1;
        return;
    }
    m_cosineLuffFraction = cosineRangeLuffFraction;
    m_useCosine = useCosine;
    m_minHorizontalSegments = minHorizontalSegments;
    m_inputHeadFrac = headFraction;
    m_inputLuffSeg = luffSegments;
    m_elemSize = -1.0;
    // Nothing is inserted into the boundary, so nothing snaps.
    m_inputTolerance = 0.0;
    ResetBuildState();
    GetBoundary2D(surface, m_boundaryNodes, m_boundarySegments, luffSegments, headFraction);
    EdgeSetsAsMesherEdges();
    cm2::dense1D<unsigned> nodeTriangle;
    if (!RunMesherOnSource(nodeTriangle))
        return;
    // Each node is changed in place, and before FinishTopology, so that the topology is completed
    // on the final shape.
    for (Point3d& p : m_nodes)
        surface->GetOffset(p);
    FinishTopology(nodeTriangle);
}

void CMMeshBuilder::BuildMesh(DXFSailMold* mold, int luffSegments, bool shiftToFirstNode, bool keepSegmentLength,
                              double tolerance, double headFraction, bool)
{
    if (!mold) {
        m_validity = -1;
        return;
    }
    // Converted to model units, the units this mold's nodes are kept in; the packaged mold's build
    // takes its tolerance unconverted.
    m_inputTolerance = GeomUtil::FromMeters(tolerance);
    m_inputHeadFrac = headFraction;
    m_inputLuffSeg = luffSegments;
    ResetBuildState();
    GetBoundary2D(mold, m_boundaryNodes, m_boundarySegments, luffSegments, headFraction);
    // Done after GetBoundary2D, so the boundary is laid out first. With keepSegmentLength the
    // element size stays as that call left it.
    if (!keepSegmentLength)
        m_elemSize = -1.0;
    EdgeSetsAsMesherEdges();
    cm2::dense1D<unsigned> nodeTriangle;
    if (!RunMesherOnSource(nodeTriangle))
        return;
    // The mold's nodes stay in its model units.
    for (Point3d& p : m_nodes)
        mold->ComputeOffset(p);
    if (shiftToFirstNode && !m_nodes.empty() && m_nodes[0].x != 0.0) {
        // Copied first, because the loop sets the first node's x to 0 and would then shift the
        // others by nothing. With x values 120 and 150 the result is 0 and 30; y and z stay.
        const double x0 = m_nodes[0].x;
        for (Point3d& p : m_nodes)
            p.x -= x0;
    }
    FinishTopology(nodeTriangle);
}

// Cuts and battens go into the flat boundary, which is smoothed and meshed; then come depth,
// plies, topology, fibres and finally the reef. Each step reads what the one before it left, so
// the order matters.
void CMMeshBuilder::BuildMesh(CTarnelMold* mold, CRigData* rig, CMeshPanelZoneNew* zones,
                              std::vector<colourRef> colours, int rigArgument, int luffSegments, double headFraction,
                              bool cuts, double tolerance, double halyardOffset, int minHorizontalSegments,
                              double battenRatio, bool patches, bool useCosine, double cosineRangeLuffFraction)
{
    if (!mold) {
        m_validity = -1;
        return;
    }
    m_battenRatio = battenRatio;
    m_useCosine = useCosine;
    m_halyardOffset = halyardOffset;
    m_cosineLuffFraction = cosineRangeLuffFraction;
    const std::vector<CTarnelMold::Polyline> battenLines = mold->GetBattens();
    const std::vector<Point3d> battenData = mold->GetBattenData();
    m_elemSize = -1.0;
    m_minHorizontalSegments = minHorizontalSegments;
    // The mold works in metres: its tolerance is taken as it stands.
    m_inputTolerance = tolerance;
    m_minIntersectionDistance = kMoldIntersectionDistance;
    m_inputHeadFrac = headFraction;
    m_inputLuffSeg = luffSegments;
    ResetBuildState();
    GetBoundary2D(mold, m_boundaryNodes, m_boundarySegments, luffSegments, headFraction);

    // The halyard sits at the luff end of the head unless a positive offset puts a separate point
    // on the luff.
    m_halyard = m_headLuff;
    if (halyardOffset > 0.0) {
        int n = 0;
        std::unique_ptr<Point3d[]> luff(mold->GetLuffCurve(n, 0.0));
        if (luff && n >= 2)
            InsertHalyardPoint(luff.get(), n, halyardOffset, m_boundaryNodes, m_boundarySegments);
    }
    // The foot is gathered from tack to clew before panel cuts and battens are added, and it is
    // also what a reefed sail keeps as its reefed foot.
    SegmentMatrix foot(2, 0);
    get_points_between(m_boundarySegments, foot, m_tack, m_clew);
    if (mold->GetIsReefedSail())
        m_reefedFootSegments = foot;

    LineSetList cutList;
    if (cuts && zones) {
        // Panel cuts use a tolerance of at least a tenth of the element size: 0.01 with elements
        // of 0.5 becomes 0.05. An element size of -1.0 gives -0.1, so the input tolerance wins. It
        // is restored before the patch cuts, which use the caller's value.
        const double saved = m_inputTolerance;
        m_inputTolerance = std::max(m_inputTolerance, m_elemSize / 10.0);
        m_materialColours = std::move(colours);
        m_moldZones = zones;
        cutList = AddPanelZoneCuts(mold, m_boundarySegments);
        m_inputTolerance = saved;
        // Patch cuts extend the same list, so they are made only when panel cuts are.
        if (patches)
            AddPatchCuts(mold, m_boundarySegments, cutList);
    }
    std::vector<std::unique_ptr<SegmentMatrix>> battenMatrices;
    if (!battenLines.empty())
        battenMatrices = AddBattenPoints(battenLines, battenData, Point3d(), Point3d(), m_boundarySegments,
                                         m_boundarySegments, foot, cutList, battenRatio, headFraction);
    // Plain pointers into battenMatrices, which must live until UpdateBattenSegments has run.
    std::vector<SegmentMatrix*> battenSets;
    for (const auto& line : battenMatrices)
        battenSets.push_back(line.get());
    // The index is checked for being negative before the cast, which would turn -1 into a huge
    // value. The point has to be fixed before SmoothMesh runs.
    if (halyardOffset > 0.0 && m_boundaryBuilder && m_halyard >= 0 &&
        static_cast<size_t>(m_halyard) < m_boundaryNodes.cols())
        m_boundaryBuilder->SetFixedPoint(m_halyardPoint, m_halyard, "HalyardPoint");

    if (m_boundaryBuilder) {
        // This build does not call EdgeSetsAsMesherEdges; m_mesherEdges is passed to the smoothing
        // instead, ahead of the mesher that reads it.
        m_boundaryBuilder->SmoothMesh(m_boundaryNodes, m_mesherEdges, m_boundarySegments, cutList, battenSets);
        UpdateBattenSegments(battenSets);
        // The corner indices are read back from the boundary builder after smoothing, and before
        // the halyard is looked for again.
        m_tack = m_boundaryBuilder->GetTackIndex();
        m_clew = m_boundaryBuilder->GetClewIndex();
        m_headLeech = m_boundaryBuilder->GetHeadLeechIndex();
        m_headLuff = m_boundaryBuilder->GetHeadLuffIndex();
        FindHalyardAfterSmoothing(halyardOffset);
    }
    // From here the pointers in battenSets dangle and must not be used.
    battenMatrices.clear();
    m_lineSets.clear();

    cm2::dense1D<unsigned> nodeTriangle;
    if (!RunMesherOnSource(nodeTriangle))
        return;
    m_builderNodes.reserve(m_nodes.size());
    // The offset is applied before the integer copy is taken, so both node arrays describe the
    // same shape at the same indices.
    for (Point3d& p : m_nodes) {
        mold->GetOffset(p);
        m_builderNodes.push_back(GeomUtil::FromMeters(p));
    }
    if (zones) {
        // Panel plies go first and patch plies after them, because each call appends. The nodes
        // must already have their depth, since the lookups use their incentres.
        SetElementPanelMaterialProperties(zones, Elems().data(), GetNumElems());
        if (patches)
            SetElementPatchMaterialProperties(zones, Elems().data(), GetNumElems());
        m_hasMaterials = true;
    }
    FinishTopology(nodeTriangle);
    // Set after RunMesherOnSource, which clears the flag.
    if (!mold->GetFiberPaths().empty()) {
        m_hasFibres = true;
        SetElementsFiberProperties(mold);
    }
    // Comes last because the plies and fibres are looked up on the mold with the nodes in their
    // unreefed place.
    if (mold->GetIsReefedSail())
        TransformToReefedPosition(mold->GetTack(), rig, rigArgument);
}
