// Which lines of a cutting pattern or a packaged mold go into the mesher's constraints,
// in which order: zone sides, seams, patch outlines and reef lines; and the panel-zone
// tree that later gives every element its cloth.
#include "analysis/mesh/CMMeshBuilder.h"

#include "analysis/mesh/CMeshPanelZone.h"
#include "cutting/development/CSailZoneContents.h"
#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "geometry/GeomUtil.h"
#include "molds/CTarnelMold.h"
#include "sail/CBasicSail.h"

#include <algorithm>
#include <limits>
#include <memory>

namespace {

// Turns polylines into two-row matrices of node indices and builds a tree of mesh zones beside
// them. WalkZone is the shared recursion: given nodes and line lists it inserts as it goes,
// without them it only fills the tree. A zone side is first matched against the lines already
// present, so neighbouring zones can share one line set. New line sets are owned by m_lineSets,
// while the lists passed around hold plain pointers to them or to a caller's boundary. A mold has
// no zones to walk, so its seams, patches and reefs are inserted directly.
Point2d NodeOf(const cm2::dense2D<double>& nodes, unsigned c) { return Point2d(nodes(0, c), nodes(1, c)); }

using SideGetter = Point3i* (CSailZone::*)(int&);
using SideSetter = void (CMeshPanelZone::*)(const Point3i*, int);

// Bottom, right, top, left: the order the sides are matched or inserted in.
const struct {
    SideGetter get;
    SideSetter set;
} kSides[] = {{&CSailZone::GetBottomEdge, &CMeshPanelZone::SetBottomPoints},
              {&CSailZone::GetRightEdge, &CMeshPanelZone::SetRightPoints},
              {&CSailZone::GetTopEdge, &CMeshPanelZone::SetTopPoints},
              {&CSailZone::GetLeftEdge, &CMeshPanelZone::SetLeftPoints}};

} // namespace

CMMeshBuilder::SegmentMatrix* CMMeshBuilder::NewLineSet()
{
    // The set is held through its own pointer, so the address handed out stays valid when
    // m_lineSets grows.
    m_lineSets.push_back(std::make_unique<SegmentMatrix>(2, 0));
    return m_lineSets.back().get();
}

// ---- Matching a polyline to a line set.

bool CMMeshBuilder::compareEdge(Point3i* pts, int n, const NodeMatrix& nodes, const SegmentMatrix& lineSet) const
{
    if (lineSet.empty() || pts == nullptr || n < 1)
        return false;
    double sum = 0.0;
    // Only interior points are measured, each by its distance to the nearest segment, in the x-z
    // plane the nodes live in.
    for (int i = 1; i + 1 < n; ++i) {
        const Point2d p(pts[i].x, pts[i].z);
        double best = std::numeric_limits<double>::max();
        for (size_t s = 0; s < lineSet.cols(); ++s)
            best = std::min(best, GeomUtil::LinePointDistance(NodeOf(nodes, lineSet(0, s)),
                                                              NodeOf(nodes, lineSet(1, s)), p));
        sum += best;
    }
    // With four points whose two interior ones lie 0.3 off, the sum 0.6 gives a mean of 0.15.
    const double mean = sum / n;
    const double length = GeomUtil::SumLength(pts, n);
    double setLength = 0.0;
    for (size_t s = 0; s < lineSet.cols(); ++s)
        setLength += (NodeOf(nodes, lineSet(1, s)) - NodeOf(nodes, lineSet(0, s))).norm();
    const double t = m_seamTolerance;
    // A line shorter than the tolerance can lie close to almost any set near it, so its length
    // must agree as well. With a tolerance of 10, a line of length 4 beside a set of length 30
    // differs by 26 and is refused.
    if (length >= t)
        return t > mean;
    return t > mean && t > std::abs(length - setLength);
}

CMMeshBuilder::SegmentMatrix* CMMeshBuilder::getMatchingEdge(Point3i* pts, int n, const NodeMatrix& nodes,
                                                             const LineSetList& lines) const
{
    // The first set that fits wins, not the closest one, so the order of the list matters. Null
    // entries are passed over.
    for (SegmentMatrix* set : lines)
        if (set && compareEdge(pts, n, nodes, *set))
            return set;
    return nullptr;
}

bool CMMeshBuilder::compareEdges(Point3i* pts, int n, const NodeMatrix& nodes, const LineSetList& lines) const
{
    return getMatchingEdge(pts, n, nodes, lines) != nullptr;
}

CMMeshBuilder::SegmentMatrix* CMMeshBuilder::CompareEdges(Point3i* pts, int n, const LineSetList& lines) const
{
    // The sets in the list must index m_boundaryNodes; indices into another node matrix would
    // measure unrelated points.
    return getMatchingEdge(pts, n, m_boundaryNodes, lines);
}

bool CMMeshBuilder::AddCut(Point3i* pts, int n, NodeMatrix& nodes, LineSetList& lines, LineSetList& zoneEdges,
                           const LineSetList& parentEdges)
{
    SegmentMatrix* set = getMatchingEdge(pts, n, nodes, lines);
    if (!set) {
        // Works on a copy of the list, so the caller's parent list keeps its entries; the copied
        // pointers still refer to the same line sets.
        LineSetList against = parentEdges;
        std::unique_ptr<SegmentMatrix> inserted = InsertSeamPointsIntersectTest(pts, n, nodes, against);
        if (!inserted)
            return false;
        m_lineSets.push_back(std::move(inserted));
        set = m_lineSets.back().get();
        lines.push_back(set);
    }
    // A matched set is recorded as an edge of this zone too, but only a newly inserted one joins
    // lines. On failure neither list has changed.
    zoneEdges.push_back(set);
    return true;
}

// ---- The zone tree.

void CMMeshBuilder::WalkZone(CSailZone* zone, CMeshPanelZone* parent, NodeMatrix* nodes, LineSetList* lines,
                             const LineSetList* parentEdges)
{
    if (!zone)
        return;
    // Insertion needs all three pointers; with one missing the walk only builds the tree.
    const bool insert = nodes && lines && parentEdges;
    auto made = std::make_unique<CMeshPanelZone>(parent);
    CMeshPanelZone* mesh = made.get();
    LineSetList zoneEdges;
    // The root's own sides are not read: it replaces the tree in m_panelZones and takes the given
    // parent edges as its own.
    if (!parent) {
        m_panelZones = std::move(made);
        if (insert)
            zoneEdges = *parentEdges;
    } else {
        // The parent takes the zone over here, so from now on it is reached through the plain
        // pointer mesh.
        parent->AddChild(made.release());
        for (const auto& side : kSides) {
            int n = 0;
            Point3i* own = (zone->*side.get)(n); // the zone's own array
            if (!own || n < 1)
                continue;
            // The count is copied because preparing the points can change it, while n still
            // describes the zone's own array.
            int m = n;
            const std::unique_ptr<Point3i[]> prepared(insert ? ProcessPointsForInsert(own, m)
                                                             : InterpolateSegLen(own, m, m_elemSize));
            (mesh->*side.set)(prepared.get(), m);
            if (insert)
                AddCut(prepared.get(), m, *nodes, *lines, zoneEdges, *parentEdges);
        }
    }
    const std::vector<CSailZone*>& subZones = zone->GetZoneList();
    // A zone with subzones ends here, so cuts, style and panels are set on the leaves alone. Its
    // sides become the parent edges of the subzones, and a side inserted for one subzone can be
    // matched in lines by the next.
    if (!subZones.empty()) {
        for (CSailZone* sub : subZones)
            WalkZone(sub, mesh, nodes, lines, insert ? &zoneEdges : nullptr);
        return;
    }
    CSailZoneContents& contents = zone->GetZoneData();
    const int cuts = contents.GetNumCuts();
    for (int i = 0; i < cuts; ++i) {
        int n = 0;
        std::unique_ptr<Point3i[]> pts(contents.GetCutPoints3dForMesh(zone, i, n, m_elemSize));
        if (!pts || n < 1)
            continue;
        if (insert) {
            int m = n;
            const std::unique_ptr<Point3i[]> prepared(ProcessPointsForInsert(pts.get(), m));
            // Cuts are tested against the sides of this zone. The new seam goes to lines and is
            // not added to zoneEdges here.
            if (std::unique_ptr<SegmentMatrix> seam = InsertSeamPointsIntersectTest(prepared.get(), m, *nodes, zoneEdges)) {
                m_lineSets.push_back(std::move(seam));
                lines->push_back(m_lineSets.back().get());
            }
            // The cut is recorded even when no seam came out of the insertion, since the tree
            // needs it to tell the panels apart.
            mesh->AddCut(prepared.get(), m);
        } else {
            // InterpolateThis gets the address of the pointer and may replace the array, so
            // ownership is let go before the call and taken back after it.
            Point3i* raw = pts.release();
            InterpolateThis(&raw, n, m_elemSize);
            pts.reset(raw);
            mesh->AddCut(pts.get(), n);
        }
    }
    mesh->SetStyle(contents.GetStyle());
    // The bound is inclusive because cuts separate panels: three cuts give panels 0 to 3, and a
    // zone without cuts still gets one.
    for (int panel = 0; panel <= cuts; ++panel)
        mesh->AddPanel(static_cast<PanelEnums::EnumPanelMaterial_t>(contents.GetMaterial(zone, panel)),
                       static_cast<PanelEnums::EnumMaterialAlignment_t>(contents.GetAlignment(panel)));
}

void CMMeshBuilder::GetPanelSeams(CBasicSail* sail, NodeMatrix& nodes, LineSetList& lines)
{
    CSailCuttingPattern* pattern = sail ? sail->GetCuttingPattern() : nullptr;
    if (!pattern)
        return;
    // The lines present before the walk serve as the root's edges; seams found on the way are
    // appended to lines, not to this copy.
    const LineSetList edges = lines;
    AddPanelZoneCuts(nodes, lines, edges, &pattern->GetRootZone(), nullptr);
}

void CMMeshBuilder::AddPanelZoneCuts(NodeMatrix& nodes, LineSetList& lines, const LineSetList& parentEdges,
                                     CSailZone* zone, CMeshPanelZone* parent)
{
    WalkZone(zone, parent, &nodes, &lines, &parentEdges);
}

void CMMeshBuilder::CreateMeshPanelZones(CSailZone* zone, CMeshPanelZone* parent)
{
    WalkZone(zone, parent, nullptr, nullptr, nullptr);
}

void CMMeshBuilder::CreateMeshPanelZones(CTarnelMold* mold, CMeshPanelZone* parent)
{
    if (!mold)
        return;
    auto made = std::make_unique<CMeshPanelZone>(parent);
    CMeshPanelZone* mesh = made.get();
    if (parent)
        parent->AddChild(made.release());
    else
        m_panelZones = std::move(made);
    int n = 2;
    // One cut joins the middle of the tack to forward head line with the middle of the clew to aft
    // head line. With the tack at height 0 and the forward head at 20, it starts at 10.
    Point3i* cut = new Point3i[2]{Point3i((mold->GetHeadFwd() + mold->GetTack()) / 2.0),
                                  Point3i((mold->GetClew() + mold->GetHeadAft()) / 2.0)};
    InterpolateThis(&cut, n, m_elemSize);
    // Ownership is taken only now, because the interpolation may have exchanged the array.
    const std::unique_ptr<Point3i[]> owned(cut);
    mesh->AddCut(cut, n);
    mesh->SetStyle(PanelEnums::ZONE_CROSS_CUT);
    // A single cut leaves two panels, hence two entries, both with the same material and
    // alignment.
    mesh->AddPanel(PanelEnums::MATERIAL_0, PanelEnums::MATERIAL_ALIGNMENT_0);
    mesh->AddPanel(PanelEnums::MATERIAL_0, PanelEnums::MATERIAL_ALIGNMENT_0);
}

// ---- A packaged mold's seams, patches and reefs.

CMMeshBuilder::LineSetList CMMeshBuilder::AddPanelZoneCuts(CTarnelMold* mold, SegmentMatrix& boundary)
{
    LineSetList result;
    if (!mold)
        return result;
    // Insertion runs on a local copy that edges points to; the caller's boundary is overwritten
    // once, after the last seam.
    SegmentMatrix edited = boundary;
    LineSetList edges{&edited};
    const auto insert = [&](std::vector<Point3d> seam, bool joinsEdges) {
        int n = static_cast<int>(seam.size());
        const std::unique_ptr<Point3d[]> prepared(ProcessPointsForInsert(seam.data(), n));
        if (!prepared || n < 1)
            return;
        std::unique_ptr<SegmentMatrix> line = InsertSeamPointsIntersectTest(prepared.get(), n, m_boundaryNodes, edges);
        if (!line)
            return;
        m_lineSets.push_back(std::move(line));
        SegmentMatrix* set = m_lineSets.back().get();
        // A joining seam is tested against by those inserted after it, so the primary seams must
        // come first. Secondary and panel cut seams do not become edges for one another.
        if (joinsEdges)
            edges.push_back(set);
        result.push_back(set);
    };
    for (const CTarnelMold::Polyline& seam : mold->GetPrimaryPanelZoneSeams())
        insert(seam, true);
    for (const CTarnelMold::Polyline& seam : mold->GetSecondaryPanelZoneSeams())
        insert(seam, false);
    for (const CTarnelMold::Polyline& seam : mold->GetPanelCutSeams())
        insert(seam, false);
    boundary = edited;
    return result;
}

void CMMeshBuilder::AddPatchCuts(CTarnelMold* mold, SegmentMatrix& boundary, LineSetList& cuts)
{
    if (!mold)
        return;
    // One line from start to end across a copy of the cut list; null when its
    // preparation leaves nothing.
    const auto insert = [&](std::vector<Point3d> pts, SegmentMatrix* start, SegmentMatrix* end) -> SegmentMatrix* {
        int n = static_cast<int>(pts.size());
        const std::unique_ptr<Point3d[]> prepared(ProcessPointsForInsert(pts.data(), n));
        if (!prepared || n < 1)
            return nullptr;
        // The set is created only once there are points to insert, so an empty outline leaves
        // nothing behind in m_lineSets. Adding it to cuts is left to the caller.
        SegmentMatrix* line = NewLineSet();
        InsertPointsIntersectTest(prepared.get(), n, start, end, cuts, line);
        return line;
    };
    // Reef patch outlines run upward.
    const auto upward = [](CTarnelMold::Polyline outline) {
        // An outline going from z 2 to z 5 is turned round to start at 5; one with ends at equal
        // height keeps its order.
        if (!outline.empty() && outline.back().z > outline.front().z)
            std::reverse(outline.begin(), outline.end());
        return outline;
    };
    for (const CTarnelMold::Polyline& outline : mold->GetCornerPatchOutlines())
        if (SegmentMatrix* line = insert(outline, &boundary, &boundary))
            cuts.push_back(line);
    const std::vector<CTarnelMold::Polyline> reefs = mold->GetReefLines();
    for (size_t r = 0; r < reefs.size(); ++r) {
        const CTarnelMold::Polyline& reef = reefs[r];
        std::vector<Point3d> line = reef;
        const std::vector<CTarnelMold::Polyline> patches = mold->GetReefPatchOutlines(static_cast<int>(r));
        if (line.size() >= 2 && TestForValidBatten(line.data(), static_cast<int>(line.size()), m_reefedFootSegments)) {
            // The reef line goes in before its patches because they end on it. If it yields
            // nothing, its patches are skipped too.
            SegmentMatrix* reefLine = insert(line, &boundary, &boundary);
            if (!reefLine)
                continue;
            for (const CTarnelMold::Polyline& outline : patches)
                if (SegmentMatrix* patch = insert(upward(outline), &boundary, reefLine))
                    cuts.push_back(patch);
            // Added after the patches, so that while they are inserted it is their end line and
            // not also one of the cuts.
            cuts.push_back(reefLine);
        } else {
            // Without a usable reef line the patches are still inserted, running from boundary to
            // boundary.
            for (const CTarnelMold::Polyline& outline : patches)
                if (SegmentMatrix* patch = insert(upward(outline), &boundary, &boundary))
                    cuts.push_back(patch);
        }
    }
}

// ---- Single nodes.

int CMMeshBuilder::InsertPoint(Point3d p, NodeMatrix& nodes, SegmentMatrix& lineSet)
{
    Point2d q(p.x, p.z);
    int segment = -1;
    const int node = getSegmentToInsert(q, segment, nodes, lineSet);
    // Either an existing node serves and its index is returned, or no segment was found and the
    // result is negative; nodes and lineSet are not added to here.
    if (node >= 0 || segment < 0)
        return node;
    nodes.push_back(q.x, q.y);
    // The index is read after the append: with eight nodes before, the new one is 8, and the found
    // segment is then updated to take it in.
    const int added = static_cast<int>(nodes.cols() - 1);
    insertSegment(added, segment, lineSet);
    return added;
}
