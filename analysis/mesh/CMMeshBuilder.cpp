/*
 * Builds a sail's finite-element mesh and the node, element and edge lists that go with it.
 * BuildMesh takes the flat outline, cuts it into edge sets, threads seams, patches and battens
 * through them, has the boundary smoothed, and runs the triangle mesher on the result. The
 * triangles then get materials, are lifted onto the sail surface, placed in the rig and linked
 * into topology lists. Corner and halyard indices are shared state that holds for one node
 * numbering only, so they are read again after smoothing. Integer nodes in model units and metre
 * nodes run in parallel and must be changed together.
 */
#include "analysis/mesh/CMMeshBuilder.h"

#include "analysis/mesh/CMeshPanelZone.h"
#include "analysis/mesh/CMeshPatchZone.h"
#include "analysis/mesh/detail/SegmentChains.h"
#include "analysis/mesh/mesher/TriaMesher.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "cutting/zones/CSailCuttingPattern.h"
#include "geometry/curves/SailSurface.h"
#include "platform/File.h"
#include "platform/MessageSink.h"
#include "rig/CRigData.h"
#include "sail/CBasicSail.h"
#include "sail/measure/CSailMeasure.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>

namespace {

// Row 0 holds x and row 1 holds z, so the y of the returned point is a height in the sail's plane.
Point2d ColumnPoint(const cm2::dense2D<double>& nodes, unsigned c) { return Point2d(nodes(0, c), nodes(1, c)); }

} // namespace

// The texts are string literals: the caller may keep the pointer and must not free it.
const char* CMMeshBuilder::GetMeshErrorText(int code)
{
    switch (code) {
    case cm2::triamesh::kOutOfMemory:
        return " Out of memory error when building mesh";
    case cm2::triamesh::kBoundaryError:
        return " Boundary error when building mesh";
    case cm2::triamesh::kEdgeError:
        return " Edge error when building mesh";
    case cm2::triamesh::kNodeError:
        return " Node error when building mesh";
    default:
        return "";
    }
}

CMMeshBuilder::CMMeshBuilder() = default;

CMMeshBuilder::CMMeshBuilder(const CMMeshBuilder& o) : CM2Mesh(o) {}

// Defined here rather than in the header because m_panelZones is a unique_ptr to a class the
// header only declares; deleting it needs the full type included above.
CMMeshBuilder::~CMMeshBuilder() = default;

void CMMeshBuilder::get_points_between(const SegmentMatrix& segments, SegmentMatrix& out, int a, int b)
{
    segmentchains::PointsBetween(segments, out, static_cast<unsigned>(a), static_cast<unsigned>(b));
}

// Walks depth first through neighbours that still hold the node. The caller seeds the list with
// the starting element, which keeps the walk from adding it a second time. In an open fan 5-6-7
// entered at 6, the list grows from {6} to {6, 5} and then {6, 5, 7}. The recursion ends because
// each deeper call follows the adding of a new element.
void CMMeshBuilder::add_neighbours(std::vector<int>& list, int node, int element) const
{
    if (element < 0)
        return;
    for (int k = 0; k < 3; ++k) {
        const int nb = m_neighbours(element, k);
        // A negative neighbour marks an outer edge of the mesh. The loop over all three sides lets
        // the walk go round the node both ways from the start, so a fan cut by the boundary is
        // still collected whole.
        if (nb < 0)
            continue;
        const int* n = Elems()[static_cast<size_t>(nb)].nodes;
        if (n[0] != node && n[1] != node && n[2] != node)
            continue;
        if (std::find(list.begin(), list.end(), nb) != list.end())
            continue;
        list.push_back(nb);
        add_neighbours(list, node, nb);
    }
}

int CMMeshBuilder::getSegmentToInsert(Point2d& p, int& segment, const NodeMatrix& nodes,
                                      const SegmentMatrix& segments, double& distance) const
{
    segment = -1;
    double best = std::numeric_limits<double>::max();
    Point2d nearest;
    for (size_t s = 0; s < segments.cols(); ++s) {
        double t = 0.0;
        const Point2d c =
            GeomUtil::FindClosestPointOnLine(ColumnPoint(nodes, segments(0, s)), ColumnPoint(nodes, segments(1, s)), p, t);
        const double d = (c - p).norm();
        // The small slack past both ends catches points that project just beyond a corner, where
        // neither adjoining segment would otherwise accept them. The strict comparison keeps the
        // first of several equally near segments.
        if (d < best && t >= -0.001 && t <= 1.001) {
            best = d;
            segment = static_cast<int>(s);
            nearest = c;
        }
    }
    // With no segment found, neither p nor distance has been written.
    if (segment < 0)
        return -1;
    p = nearest;
    distance = best;
    const unsigned u = segments(0, static_cast<size_t>(segment)), v = segments(1, static_cast<size_t>(segment));
    const double d1 = (p - ColumnPoint(nodes, u)).norm(), d2 = (p - ColumnPoint(nodes, v)).norm();
    const double tol = m_inputTolerance;
    if (d1 < tol && d2 < tol)
        return static_cast<int>(d1 < d2 ? u : v);
    if (d1 < tol)
        return static_cast<int>(u);
    if (d2 < tol)
        return static_cast<int>(v);
    // Here -1 comes with a valid segment index: p lies on that segment away from both ends, and
    // the caller has to make a node and split the segment. Callers tell this from the total miss
    // above by testing segment.
    return -1;
}

int CMMeshBuilder::getSegmentToInsert(Point2d& p, int& segment, const NodeMatrix& nodes,
                                      const SegmentMatrix& segments) const
{
    double distance = 0.0;
    return getSegmentToInsert(p, segment, nodes, segments, distance);
}

// With node 9, segment (3, 4) becomes (3, 9) and (9, 4), which keeps the loop's direction.
// Segments behind it move up by one, so any index past s that was held before the call is out of
// date.
void CMMeshBuilder::insertSegment(int node, int segment, SegmentMatrix& segments)
{
    const size_t s = static_cast<size_t>(segment);
    // The old end node is read here because the next statement overwrites it.
    const unsigned column[2] = {static_cast<unsigned>(node), segments(1, s)};
    segments(1, s) = static_cast<unsigned>(node);
    segments.insert_col(s + 1, column);
}

// Reuses a boundary node within the tolerance, or else adds one at the projected point and splits
// the segment there. When no segment takes the projection, m_halyard keeps its former value. New
// nodes go at the end, so existing indices stay valid.
void CMMeshBuilder::InsertHalyardNode(const Point2d& at, NodeMatrix& nodes, SegmentMatrix& segments)
{
    Point2d p = at;
    int segment = -1;
    const int node = getSegmentToInsert(p, segment, nodes, segments);
    if (node >= 0) {
        m_halyard = node;
    } else if (segment >= 0) {
        nodes.push_back(p.x, p.y);
        m_halyard = static_cast<int>(nodes.cols() - 1);
        insertSegment(m_halyard, segment, segments);
    }
}

void CMMeshBuilder::FindHalyardAfterSmoothing(double halyardOffset)
{
    // The first boundary's indices mean nothing on the smoothed one: a halyard kept by
    // index would name whichever node took that number, somewhere down the luff.
    m_halyard = m_headLuff;
    if (halyardOffset > 0.0 && m_boundaryBuilder) {
        int named = -1;
        // named is preset to -1, so a lookup that does not set it leaves the halyard at the
        // head-luff corner.
        m_boundaryBuilder->UpdateFixedPoint(Point3d(), named, "HalyardPoint");
        if (named >= 0)
            m_halyard = named;
    }
}

// The offset is measured back from the last luff point: on a luff 10000 long, an offset of 300
// gives the point at arc length 9700. m_halyardPoint keeps that exact point, while the boundary
// node may sit at its projection or at a nearby existing node.
void CMMeshBuilder::InsertHalyardPoint(Point3i* luff, int count, double offset, NodeMatrix& nodes,
                                       SegmentMatrix& segments)
{
    const double length = GeomUtil::SumLength(luff, count);
    m_halyardPoint = Point3d(GeomUtil::PointOnPolyLine(luff, count, length - offset));
    InsertHalyardNode(Point2d(m_halyardPoint.x, m_halyardPoint.z), nodes, segments);
}

void CMMeshBuilder::InsertHalyardPoint(Point3d* luff, int count, double offset, NodeMatrix& nodes,
                                       SegmentMatrix& segments)
{
    const double length = GeomUtil::SumLength(luff, count);
    m_halyardPoint = GeomUtil::PointOnPolyLine(luff, count, length - offset);
    InsertHalyardNode(Point2d(m_halyardPoint.x, m_halyardPoint.z), nodes, segments);
}

// Takes the angle at each corner between the sides to the other two nodes, by magnitude, so the
// winding of a triangle does not matter. The integer nodes must be filled in step with the
// elements.
double CMMeshBuilder::SmallestAngleDegrees() const
{
    double smallest = 180.0;
    for (const MeshElem& e : Elems()) {
        for (int k = 0; k < 3; ++k) {
            const Point3i& a = m_builderNodes[static_cast<size_t>(e.nodes[k])];
            const Point3i& b = m_builderNodes[static_cast<size_t>(e.nodes[(k + 1) % 3])];
            const Point3i& c = m_builderNodes[static_cast<size_t>(e.nodes[(k + 2) % 3])];
            const Point2d u(b.x - a.x, b.z - a.z), v(c.x - a.x, c.z - a.z);
            smallest = std::min(smallest, std::fabs(u.angle_between(v)) * modelunits::kDegreesPerRadian);
        }
    }
    return smallest;
}

void CMMeshBuilder::WriteBoundarySegments(CString path) const
{
    CFile file;
    if (!file.Open(path.GetString(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary))
        return;
    try {
        std::string text;
        char line[48];
        for (size_t c = 0; c < m_boundarySegments.cols(); ++c) {
            // Two unsigned values of at most 10 digits, two blanks and the newline make 23
            // characters, so the buffer always holds the whole line and n is its true length.
            const int n = std::snprintf(line, sizeof line, "%u  %u\n", m_boundarySegments(0, c), m_boundarySegments(1, c));
            text.append(line, static_cast<size_t>(n));
        }
        file.Write(text.data(), static_cast<UINT>(text.size()));
        file.Close();
    } catch (const CFileException&) {
        file.Abort();
    }
}

// Empties the lists that index nodes or elements together, so none outlives the others. The corner
// indices, m_validity and the boundary matrices are left alone: BuildMesh has already set them for
// the new mesh when it calls this.
void CMMeshBuilder::ClearMesh()
{
    // Settle what a load left pending first, so that it cannot later be built over
    // the new mesh's lists.
    EnsureDerived();
    m_builderNodes.clear();
    m_nodes.clear();
    Elems().clear();
    m_normals.clear();
    m_voronoiNodes.clear();
    m_nodeElems.clear();
    m_neighbours = RectArray<int>();
    m_luffNodes.clear();
    m_footNodes.clear();
    m_headNodes.clear();
    m_leechNodes.clear();
}

// m_validity must hold the mesher's code before the call, since the text is chosen from it.
// BuildMesh passes m_boundaryNodes by reference, which works because ClearMesh does not touch that
// matrix.
void CMMeshBuilder::ReportFailure(const NodeMatrix& boundary, bool modelUnits)
{
    MessageBoxA(nullptr, GetMeshErrorText(m_validity), "Error", MB_OK);
    // The failed outline stays drawable; nothing else of the last build survives, so
    // no list can point past the nodes.
    ClearMesh();
    for (size_t c = 0; c < boundary.cols(); ++c) {
        // Without model units only the metre nodes are filled and the integer nodes stay empty.
        if (!modelUnits) {
            m_nodes.emplace_back(boundary(0, c), 0.0, boundary(1, c));
            continue;
        }
        const Point3i p(modelunits::roundHalfUp(boundary(0, c)), 0, modelunits::roundHalfUp(boundary(1, c)));
        m_builderNodes.push_back(p);
        m_nodes.push_back(GeomUtil::ToMeters(p));
    }
}

// The chains follow the loop from tack to clew, head leech, head luff and back to tack. The corner
// indices must belong to the present numbering of m_boundarySegments. With both head corners on
// one node, head is left as passed in.
void CMMeshBuilder::EdgeSets(SegmentMatrix& foot, SegmentMatrix& leech, SegmentMatrix& head, SegmentMatrix& luff) const
{
    get_points_between(m_boundarySegments, foot, m_tack, m_clew);
    get_points_between(m_boundarySegments, leech, m_clew, m_headLeech);
    if (m_headLeech != m_headLuff)
        get_points_between(m_boundarySegments, head, m_headLeech, m_headLuff);
    get_points_between(m_boundarySegments, luff, m_headLuff, m_tack);
}

// The mesher stores one element per column; here the neighbours are turned to one row per element,
// so column 7 becomes row 7. Negative entries are kept, as add_neighbours stops on them.
void CMMeshBuilder::TakeElements(const cm2::dense2D<unsigned>& triangles, const cm2::dense2D<int>& neighbours)
{
    const int ne = static_cast<int>(triangles.cols());
    Elems().resize(static_cast<size_t>(ne));
    m_neighbours = RectArray<int>(ne, 3);
    for (int j = 0; j < ne; ++j) {
        for (int k = 0; k < 3; ++k) {
            Elems()[static_cast<size_t>(j)].nodes[k] = static_cast<int>(triangles(static_cast<size_t>(k), static_cast<size_t>(j)));
            m_neighbours(j, k) = neighbours(static_cast<size_t>(k), static_cast<size_t>(j));
        }
    }
}

// Needs m_nodes, the elements and m_neighbours already filled. The mesher names just one triangle
// for each node; add_neighbours finds the rest of the fan from it.
void CMMeshBuilder::FinishTopology(const cm2::dense1D<unsigned>& nodeTriangle)
{
    ComputeElemNormals();
    ComputeVoronoiNodes();
    const size_t nn = m_nodes.size();
    m_nodeElems.resize(nn);
    for (size_t i = 0; i < nn && i < nodeTriangle.size(); ++i) {
        std::vector<int> around{static_cast<int>(nodeTriangle[i])};
        add_neighbours(around, static_cast<int>(i), around.front());
        std::vector<int>& list = m_nodeElems[i];
        list.reserve(around.size() + 1);
        // The count goes first and the elements follow: a node in elements 12, 15 and 9 stores {3,
        // 12, 15, 9}.
        list.push_back(static_cast<int>(around.size()));
        list.insert(list.end(), around.begin(), around.end());
    }
    build_edge_indices();
}

void CMMeshBuilder::BuildMesh(CBasicSail* sail, int luffSegments, bool shiftToFirstNode, bool keepSegmentLength,
                              double tolerance, double headFraction, bool fibres, bool patches, bool panelSeams,
                              bool battens, bool zones, CRigData* rig, int hoist, double halyardOffset,
                              int minHorizontalSegments, MeshReefingOptions reefing, double battenRatio, bool useCosine,
                              double cosineRangeLuffFraction, bool tapes)
{
    if (!sail) {
        m_validity = -1;
        return;
    }
    m_battenRatio = battenRatio;
    m_useCosine = useCosine;
    m_minHorizontalSegments = minHorizontalSegments;
    m_halyardOffset = halyardOffset;
    m_cosineLuffFraction = cosineRangeLuffFraction;
    m_reefingOptions = reefing;
    m_reefingApplies = reefing.GetEnabledAndValid(sail);
    m_includeBattens = battens;
    m_sailType = sail->GetSailType();
    if (const CSailCuttingPattern* pattern = sail->GetCuttingPattern()) {
        m_materialColours.resize(static_cast<size_t>(std::max(0, pattern->GetNumMaterials())));
        for (size_t i = 0; i < m_materialColours.size(); ++i)
            m_materialColours[i] = sail->GetMaterialColour(static_cast<int>(i));
    }
    // Has to be set before GetBoundary2D, which uses the mesh's own head fraction and ignores the
    // one passed to it.
    m_inputHeadFrac = headFraction;
    m_inputTolerance = GeomUtil::FromMeters(tolerance);
    m_inputLuffSeg = luffSegments;

    // The edges are read from the built sail: build it now if it is out of date.
    SailSurface& surface = sail->GetSurface(0.0);
    ResetBuildState();
    GetBoundary2D(sail, m_boundaryNodes, m_boundarySegments, luffSegments, headFraction);
    if (!keepSegmentLength)
        m_elemSize = -1.0;

    // The halyard node is named in the boundary builder, so that it is found again
    // after the boundary is discretised anew.
    m_halyard = m_headLuff;
    if (halyardOffset > 0.0) {
        // The measure owns its luff points.
        int n = 0;
        Point3i* luff = sail->GetMeasure().GetLuffPoints(n);
        if (luff && n >= 2)
            InsertHalyardPoint(luff, n, halyardOffset, m_boundaryNodes, m_boundarySegments);
    }
    // If no luff points were available, m_halyard still names the head-luff corner, and that
    // corner is registered under the name instead.
    if (halyardOffset > 0.0 && m_halyard >= 0 && static_cast<size_t>(m_halyard) < m_boundaryNodes.cols())
        m_boundaryBuilder->SetFixedPoint(
            Point3d(m_boundaryNodes(0, static_cast<size_t>(m_halyard)), 0.0, m_boundaryNodes(1, static_cast<size_t>(m_halyard))),
            m_halyard, "HalyardPoint");

    // The edge sets, foot first; the luff closes the loop, through the head when there
    // is one.
    SegmentMatrix foot(2, 0), leech(2, 0), head(2, 0), luff(2, 0);
    EdgeSets(foot, leech, head, luff);
    const bool hasHead = m_headLeech != m_headLuff;
    // Copied now, before seams, patches or battens can split the foot set any further.
    if (m_reefingOptions.mode != MeshReefingOptions::NotReefed)
        m_reefedFootSegments = foot;
    LineSetList lines{&foot, &leech};
    if (hasHead)
        lines.push_back(&head);
    lines.push_back(&luff);
    // Remembers how many edges lead the list, three or four. Whatever is added later must go
    // behind them, because the cuts are separated by this count alone.
    const size_t edgeSets = lines.size();
    // Live for this build only.
    std::vector<std::unique_ptr<CMeshPatchZone>> patchZones;
    if (zones) {
        // With panel seams the zone sides also become lines the mesher must follow. Otherwise only
        // the zone tree is built, so that elements can still be given their panel's material.
        if (panelSeams)
            GetPanelSeams(sail, m_boundaryNodes, lines);
        else if (CSailCuttingPattern* pattern = sail->GetCuttingPattern())
            CreateMeshPanelZones(&pattern->GetRootZone(), nullptr);
        if (patches) {
            CreatePatchZones(sail, patchZones);
            for (const auto& zone : patchZones) {
                if (m_sailType == CBasicSail::Gaff)
                    zone->SetGaffSail();
                zone->InsertPointsIntoMesh(this, lines, &foot, &leech, hasHead ? &head : nullptr, &luff);
            }
        }
    }
    // With four edges and two seams the list holds six sets, and the last two become the cuts.
    LineSetList cuts(std::next(lines.begin(), static_cast<std::ptrdiff_t>(edgeSets)), lines.end());
    if (hasHead)
        head.append(luff);
    // With a head, the closing set now runs from the head leech over the head and down the luff to
    // the tack. Battens can then end on one set, and the boundary below closes with one append.
    SegmentMatrix& closing = hasHead ? head : luff;
    std::vector<std::unique_ptr<SegmentMatrix>> battenLines;
    if (battens)
        battenLines = AddBattenPoints(sail, leech, closing, foot, cuts, battenRatio, headFraction);
    std::vector<SegmentMatrix*> battenSets;
    for (const auto& line : battenLines)
        battenSets.push_back(line.get());

    // Rebuilt from the edge sets because seams, patches and battens put their new nodes into those
    // sets and not into the old loop. The order foot, leech, closing keeps the segments running
    // round the sail once.
    m_boundarySegments = SegmentMatrix(2, 0);
    m_boundarySegments.append(foot);
    m_boundarySegments.append(leech);
    m_boundarySegments.append(closing);
    m_boundaryBuilder->SmoothMesh(m_boundaryNodes, m_mesherEdges, m_boundarySegments, cuts, battenSets);
    UpdateBattenSegments(battenSets);
    // Released only now, since smoothing reads the seams through cuts. After this line the
    // pointers in lines and cuts must not be followed.
    m_lineSets.clear();
    m_tack = m_boundaryBuilder->GetTackIndex();
    m_clew = m_boundaryBuilder->GetClewIndex();
    m_headLeech = m_boundaryBuilder->GetHeadLeechIndex();
    m_headLuff = m_boundaryBuilder->GetHeadLuffIndex();
    FindHalyardAfterSmoothing(halyardOffset);

    cm2::triamesh::mesher mesher;
    mesher.settings.optimiseFreeNodes = true;
    cm2::triamesh::mesher::data_type data(m_boundaryNodes, m_mesherEdges);
    m_validity = mesher.run(data);
    if (m_validity != 0) {
        ReportFailure(m_boundaryNodes, true);
        return;
    }

    ClearMesh();
    const size_t nn = data.nodes.cols();
    m_builderNodes.reserve(nn);
    // The mesher's node order is kept, because the corner indices and the element node numbers are
    // used on this list below.
    for (size_t j = 0; j < nn; ++j)
        m_builderNodes.emplace_back(modelunits::truncate(data.nodes(0, j)), 0, modelunits::truncate(data.nodes(1, j)));
    // The edge fixed points were numbered on the first boundary: find them again among
    // the mesh's nodes.
    {
        std::vector<Point3d> flat;
        flat.reserve(nn);
        // Uses the mesher's untruncated coordinates, so the search is not put off by the fraction
        // of a unit lost in the integer nodes.
        for (size_t j = 0; j < nn; ++j)
            flat.emplace_back(data.nodes(0, j), 0.0, data.nodes(1, j));
        m_fixedPoints.AssignNodeIndices(flat);
    }
    TakeElements(data.triangles, data.neighbours);
    const int ne = GetNumElems();
    m_hasMaterials = false;
    m_hasFibres = false;
    m_hasTape = false;
    // Done while the nodes are still flat and in the sail's own plane, where the panel and patch
    // outlines lie. After the lift and the rig rotation, the sample points would no longer match
    // the zones.
    if (m_panelZones) {
        SetElementPanelMaterialProperties(Elems().data(), ne);
        SetElementPatchMaterialProperties(Elems().data(), ne, patchZones);
        m_hasMaterials = true;
    }

    // The surface is looked up by the sail's own x and z, so the lift has to come before the shift
    // and the rotations.
    for (Point3i& p : m_builderNodes)
        surface.GetOffset(p);
    if (shiftToFirstNode && !m_builderNodes.empty() && m_builderNodes[0].x != 0) {
        // Taken as a copy because the loop changes node 0 as well. With x0 = 250, node 0 goes to 0
        // and a node at 1250 to 1000.
        const double x0 = m_builderNodes[0].x;
        for (Point3i& p : m_builderNodes)
            p.x = modelunits::truncate(static_cast<double>(p.x) - x0);
    }
    const std::vector<Point3i> flatNodes = m_builderNodes;

    // Placement in the rig.
    const Point3i tack = m_builderNodes[static_cast<size_t>(m_tack)];
    const Point3i headLuff = m_builderNodes[static_cast<size_t>(m_headLuff)];
    double spinRotation = 0.0;
    Point3i pole;
    const bool asym = rig && m_sailType == CBasicSail::Asym;
    if (asym) {
        // The angle of the luff above the horizontal. A luff rising 10 for every 1 aft gives
        // atan(10), about 84.3 degrees; with a rig luff angle of 10 degrees the rotation is 90 -
        // 10 - 84.3 = -4.3 degrees. An exactly vertical luff divides by zero in floating point,
        // and atan turns the infinity into a right angle.
        const double a = std::atan(static_cast<double>(headLuff.z - tack.z) / static_cast<double>(headLuff.x - tack.x));
        spinRotation = (modelunits::kHalfPi - rig->GetSpinLuffAngle(hoist)) - a;
        pole = rig->GetSpinPoleEndPoint(hoist, false);
        pole.z = modelunits::truncate(pole.z + sail->GetTackHeight());
        for (Point3i& p : m_builderNodes)
            p = tack + (p - tack).rotateY(-spinRotation) + pole;
    } else if (rig && (m_sailType == CBasicSail::Main || m_sailType == CBasicSail::Genoa ||
                       m_sailType == CBasicSail::Gaff || m_sailType == CBasicSail::GaffLow)) {
        const Point3i origin = sail->GetOrigin(rig->GetActiveMast());
        const Point3i head = sail->GetHead(true, rig->GetActiveMast());
        // The angle between the mesh's luff line and the rig's line from origin to head. Turning
        // about the tack leaves the tack in place, so adding origin - tack then puts it exactly on
        // the origin.
        const double a = (headLuff - tack).angle_betweenXZ(head - origin);
        for (Point3i& p : m_builderNodes)
            p = p.rotateYabout(tack, -a) + (origin - tack);
    }
    m_nodes.reserve(nn);
    for (const Point3i& p : m_builderNodes)
        m_nodes.push_back(GeomUtil::ToMeters(p));

    // Follows the filling of m_nodes, whose size sets the number of node lists. It also refills
    // m_luffNodes, which ClearMesh emptied and the loop below reads.
    FinishTopology(data.nodeTriangle);
    if (asym) {
        // The luff is the designed luff, not its straight-line mesh approximation.
        for (int node : m_luffNodes) {
            if (node < 0)
                continue;
            // The height comes from the nodes as they were before the rotation, because the
            // designed luff is defined in the sail's own plane. The placement that follows must
            // stay the same formula as for the other nodes, or the luff would part from the sail.
            const Point3i onLuff = sail->GetLuffAtZ(flatNodes[static_cast<size_t>(node)].z, false);
            const Point3i placed = tack + (onLuff - tack).rotateY(-spinRotation) + pole;
            m_builderNodes[static_cast<size_t>(node)] = placed;
            m_nodes[static_cast<size_t>(node)] = GeomUtil::ToMeters(placed);
        }
    }
    // Fibres take precedence: tapes are applied only when fibres are not asked for or the sail has
    // no fibre layout.
    if (fibres && sail->GetFiberLayout()) {
        m_hasFibres = true;
        SetElementsFiberProperties(sail);
    } else if (tapes && sail->GetTapeLayout()) {
        SetElementsTapeProperties(sail);
    }
    // A reef mode on any other sail type leaves the placement made above as it is.
    if (m_reefingOptions.mode != MeshReefingOptions::NotReefed && m_sailType == CBasicSail::Main)
        TransformToReefedPosition(sail, rig, hoist);
}
