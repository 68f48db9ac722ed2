/*
 * Keeps the patch layers of one sail location and turns their outlines into line sets of the mesh
 * builder. AddLayer copies the polylines it is given into an outline to insert, a closed boundary
 * for the inside test and a chord length used as the layer's size. The location has to be set
 * before layers are added, because AddLayer reads it to pick the sail edge and to mark head
 * corners. InsertPointsIntoMesh reads it again to choose the sail edges an outline runs between,
 * and leaves reef and cunningham layers that do not wrap to a second pass.
 */
#include "analysis/mesh/CMeshPatchZone.h"

#include "analysis/mesh/CMMeshBuilder.h"
#include "analysis/mesh/CMeshPanelZone.h"
#include "geometry/NewArray.h"

#include <algorithm>
#include <memory>

namespace {

std::vector<Point3i> CopyOf(const Point3i* pts, int n)
{
    if (pts == nullptr || n <= 0)
        return {};
    return std::vector<Point3i>(pts, pts + n);
}

// Straight distance between the first and last points, not the length along the line: (0,0,0),
// (50,0,40), (100,0,0) gives 100.
double ZoneChordLength(const Point3i* pts, int n)
{
    if (pts == nullptr || n <= 0)
        return 0.0;
    return (Point3d(pts[n - 1]) - Point3d(pts[0])).norm();
}

const Point3i* OrNull(const std::vector<Point3i>& v, int& n)
{
    n = static_cast<int>(v.size());
    // data() of an empty vector may be non-null, so the empty case is turned into a null that
    // callers can test.
    return v.empty() ? nullptr : v.data();
}

} // namespace

// ---- Layers.

const Point3i* CMeshPatchLayer::GetOutline(int& n) const { return OrNull(m_outline, n); }

const Point3i* CMeshPatchLayer::GetEdgeOnSail(int& n) const { return OrNull(m_edgeOnSail, n); }

void CMeshPatchLayer::AddBoundaryPts(const Point3i* pts, int n) { meshzones::Chain(m_boundary, pts, n); }

void CMeshPatchLayer::AddEdge(const Point3i* pts, int n) { m_edgeOnSail = CopyOf(pts, n); }

void CMeshPatchLayer::AddOutline(const Point3i* pts, int n) { m_outline = CopyOf(pts, n); }

int CMeshPatchLayer::PointInsideTest(Point3i p) const { return meshzones::Inside(m_boundary, p); }

// ---- Zones.

CMeshPatchZone::CMeshPatchZone(const CMeshPatchZone& o) : m_location(o.m_location), m_gaffSail(o.m_gaffSail)
{
    for (const auto& layer : o.m_layers)
        m_layers.push_back(std::make_unique<CMeshPatchLayer>(*layer));
}

CMeshPatchZone& CMeshPatchZone::operator=(const CMeshPatchZone& o)
{
    if (this != &o) {
        // The copy is complete before any member changes, so an exception while cloning layers
        // leaves this zone as it was.
        CMeshPatchZone copy(o);
        m_location = copy.m_location;
        m_gaffSail = copy.m_gaffSail;
        m_layers = std::move(copy.m_layers);
    }
    return *this;
}

CMeshPatchZone::~CMeshPatchZone() = default;

// Leaves the wrap-around and corner-head flags unset and stores no edge on the sail. At the head
// of a sail without a gaff such a layer therefore runs from leech to luff.
void CMeshPatchZone::AddLayer(const Point3i* a, int na, const Point3i* b, int nb, const Point3i* c, int nc,
                              const Point3i* d, int nd, int material, Point3d alignment)
{
    auto layer = std::make_unique<CMeshPatchLayer>();
    layer->AddOutline(c, nc);
    layer->AddBoundaryPts(a, na);
    layer->AddBoundaryPts(c, nc);
    layer->AddBoundaryPts(b, nb);
    layer->AddBoundaryPts(d, nd);
    layer->SetSize(ZoneChordLength(b, nb));
    layer->SetAlignmentVec(alignment);
    layer->SetMaterial(material);
    m_layers.push_back(std::move(layer));
}

void CMeshPatchZone::AddLayer(const Point3i* a, int na, const Point3i* b, int nb, const Point3i* c, int nc,
                              int material, Point3d alignment, bool wrapAround)
{
    auto layer = std::make_unique<CMeshPatchLayer>();
    if (!wrapAround && (m_location == PatchLocation::ReefLuff || m_location == PatchLocation::Cunningham)) {
        layer->AddEdge(b, nb);
        layer->SetSize(ZoneChordLength(b, nb));
    } else if (!wrapAround && m_location == PatchLocation::ReefLeech) {
        layer->AddEdge(a, na);
        layer->SetSize(ZoneChordLength(a, na));
    } else {
        layer->SetSize(ZoneChordLength(b, nb));
    }
    layer->AddOutline(c, nc);
    layer->AddBoundaryPts(a, na);
    layer->AddBoundaryPts(c, nc);
    layer->AddBoundaryPts(b, nb);
    // InsertPointsIntoMesh starts the outline of a layer marked here at the head edge instead of
    // the leech, unless the sail has a gaff.
    if (m_location == PatchLocation::Head)
        layer->SetIsCornerHead();
    layer->SetAlignmentVec(alignment);
    layer->SetMaterial(material);
    layer->SetWrapAround(wrapAround);
    m_layers.push_back(std::move(layer));
}

void CMeshPatchZone::SortLayers()
{
    // The sort moves the owning pointers and not the layers, so a layer's address stays valid
    // while its index for GetLayer may change.
    std::stable_sort(m_layers.begin(), m_layers.end(),
                     [](const auto& l, const auto& r) { return l->GetSize() > r->GetSize(); });
}

void CMeshPatchZone::AddMaterialAndAlignmentAtPoint(Point3i p, std::vector<int>& materials,
                                                    std::vector<Point3d>& alignments) const
{
    for (const auto& layer : m_layers) {
        // A point on the boundary gives 0 and is left out like one outside. The two vectors grow
        // in step and are not cleared, so their entries pair up if they came in equally long.
        if (layer->PointInsideTest(p) != 1)
            continue;
        materials.push_back(layer->GetMaterial());
        alignments.push_back(layer->GetAlignmentVec());
    }
}

Point3i* CMeshPatchZone::AddPolyLines(const Point3i* a, int na, const Point3i* b, int nb, int& n)
{
    // A missing polyline leaves the other whole.
    const std::vector<Point3i> first = CopyOf(a, na), second = CopyOf(b, nb);
    if (first.empty() || second.empty()) {
        n = 0;
        return first.empty() && second.empty() ? nullptr : newarray::Copy(first.empty() ? second : first, n);
    }
    std::vector<Point3i> out(a, a + na);
    const Point3d end(a[na - 1]);
    // B is walked backwards when its last point is the nearer one. With A ending at x = 10 and B
    // running 30, 20, 10, the distances are 20 and 0, so 20 and 30 are appended and the shared 10
    // is not repeated. On a tie B keeps its direction.
    if ((end - Point3d(b[0])).norm() > (end - Point3d(b[nb - 1])).norm()) {
        for (int i = nb - 2; i >= 0; --i)
            out.push_back(b[i]);
    } else {
        out.insert(out.end(), b + 1, b + nb);
    }
    return newarray::Copy(out, n);
}

void CMeshPatchZone::InsertPointsIntoMesh(CMMeshBuilder* builder, LineSetList& lines, SegmentMatrix* foot,
                                          SegmentMatrix* leech, SegmentMatrix* head, SegmentMatrix* luff)
{
    if (!builder)
        return;
    // These layers wait until the loop is done, so their lines come after the others in the list,
    // whatever the layer order.
    std::vector<CMeshPatchLayer*> reefLayers;
    for (const auto& layer : m_layers) {
        const bool onEdge = m_location == PatchLocation::ReefLuff || m_location == PatchLocation::ReefLeech ||
                            m_location == PatchLocation::Cunningham;
        if (!layer->GetWrapAround() && onEdge) {
            reefLayers.push_back(layer.get());
            continue;
        }
        SegmentMatrix* line = builder->NewLineSet();
        SegmentMatrix* from = nullptr;
        SegmentMatrix* to = nullptr;
        switch (m_location) {
        case PatchLocation::Head:
            if (m_gaffSail) {
                from = leech;
                to = head;
            } else {
                // Three-sided head layers are marked as corners and cut off the angle between head
                // and luff; four-sided ones reach across from leech to luff.
                from = layer->GetIsCornerHead() ? head : leech;
                to = luff;
            }
            break;
        case PatchLocation::Tack:
            from = luff;
            to = foot;
            break;
        case PatchLocation::Clew:
            from = foot;
            to = leech;
            break;
        // Only wrap-around layers get here, the others having been put aside above; their outline
        // leaves and returns to the same sail edge.
        case PatchLocation::ReefLeech:
            from = to = leech;
            break;
        case PatchLocation::ReefLuff:
        case PatchLocation::Cunningham:
            from = to = luff;
            break;
        default:
            break;
        }
        int n = 0;
        const Point3i* outline = layer->GetOutline(n);
        if (from && to && outline) {
            // The builder gets a copy, so nothing it does to the points can change the layer's
            // outline.
            std::vector<Point3i> pts(outline, outline + n);
            builder->InsertPointsIntersectTest(pts.data(), n, from, to, lines, line);
        }
        // Appended after the insertion, so the list passed to the intersection test does not yet
        // hold this line. A location without edges still adds its empty line set.
        lines.push_back(line);
    }
    InsertReefPointsIntoMesh(reefLayers, builder, lines, leech, luff);
}

void CMeshPatchZone::InsertReefPointsIntoMesh(const std::vector<CMeshPatchLayer*>& layers, CMMeshBuilder* builder,
                                              LineSetList& lines, SegmentMatrix* leech, SegmentMatrix* luff)
{
    // Lives for one call, so a layer is compared with reef lines laid in this pass and not with
    // those of another zone.
    LineSetList reefEdges;
    for (CMeshPatchLayer* layer : layers) {
        SegmentMatrix* line = builder->NewLineSet();
        SegmentMatrix* edge = m_location == PatchLocation::ReefLeech ? leech : luff;
        int ne = 0, no = 0;
        const Point3i* edgeOnSail = layer->GetEdgeOnSail(ne);
        const Point3i* outline = layer->GetOutline(no);
        std::vector<Point3i> onSail(edgeOnSail, edgeOnSail + ne);
        // A layer without an edge on the sail skips the comparison and is laid by the unmatched
        // branch.
        SegmentMatrix* match = ne > 0 ? builder->CompareEdges(onSail.data(), ne, reefEdges) : nullptr;
        if (match) {
            // The match already carries the edge, so just the outline is laid, between the matched
            // line and the sail edge.
            std::vector<Point3i> pts(outline, outline + no);
            if (m_location == PatchLocation::ReefLeech)
                builder->InsertPointsIntersectTest(pts.data(), no, match, leech, lines, line);
            else
                builder->InsertPointsIntersectTest(pts.data(), no, edge, match, lines, line);
        } else {
            int n = 0;
            // The sail-side edge and the outline become one path that starts and ends on the sail
            // edge. AddPolyLines hands over a new array, which the unique_ptr frees.
            const std::unique_ptr<Point3i[]> joined(AddPolyLines(edgeOnSail, ne, outline, no, n));
            if (joined)
                builder->InsertPointsIntersectTest(joined.get(), n, edge, edge, lines, line);
            // A line laid in full becomes a candidate for later layers; a matched line does not.
            reefEdges.push_back(line);
        }
        lines.push_back(line);
    }
}
