// The plies of the mesh's elements: the panel each element lies in and every patch
// layer that covers it, each with the angle of its cloth's alignment to the element;
// and the patch zones of a sail that tell them.
#include "analysis/mesh/CMMeshBuilder.h"

#include "analysis/mesh/CMeshPanelZone.h"
#include "geometry/ModelRounding.h"
#include "analysis/mesh/CMeshPatchZone.h"
#include "analysis/mesh/detail/TakenArrays.h"
#include "geometry/GeomUtil.h"
#include "molds/CMeshPanelZoneNew.h"
#include "patches/CPatchLayer.h"
#include "patches/CSailPatch.h"
#include "sail/CBasicSail.h"

#include <cmath>
#include <memory>

namespace {

// floor(v / 2 + 0.5), the halving of the sample point.
int HalfUp(int v) { return modelunits::roundHalfUp(v / 2.0); }
// Each coordinate is rounded on its own, with ties going towards positive infinity: 7 becomes 4,
// while -7 becomes -3.
Point3i HalfUp(const Point3i& p) { return Point3i(HalfUp(p.x), HalfUp(p.y), HalfUp(p.z)); }

// The run with max(2, trunc(length / base + 1.5)) points; as it is when base is not
// above 0 or the run has fewer than two points.
void ResampleRun(std::vector<Point3i>& run, double base)
{
    // Written as a negated test so that a NaN base also leaves the run alone. The element size is
    // passed here, and a size of -1.0 likewise means no resampling.
    if (!(base > 0.0) || run.size() < 2)
        return;
    const double length = GeomUtil::SumLength(run.data(), static_cast<int>(run.size()));
    // The span count is length / base rounded to nearest, and one more point closes the run. A
    // length of 100 with a base of 30 gives 4.83, so 4 points and three spans; a length of 10
    // gives 1.83, which is raised to 2 so that both ends survive.
    int m = std::max(2, static_cast<int>(length / base + 1.5));
    // The returned array is owned here and freed on return. A null result leaves the run with its
    // old points.
    std::unique_ptr<Point3i[]> resampled(GeomUtil::Interpolate(run.data(), static_cast<int>(run.size()), m, 1.0));
    if (resampled && m > 0)
        run.assign(resampled.get(), resampled.get() + m);
}

} // namespace

// The midpoint of nodes 0 and 1 is halved again with node 2, so node 2 weighs a half and the
// others a quarter each. With x values 0, 4 and 8 the result is 2 and then 5, not the centroid's
// 4. The point therefore depends on the node order, and it is in the units of m_builderNodes,
// which must be filled first.
Point3i CMMeshBuilder::ElemSamplePoint(const MeshElem& e) const
{
    const Point3i& p0 = m_builderNodes[static_cast<size_t>(e.nodes[0])];
    const Point3i& p1 = m_builderNodes[static_cast<size_t>(e.nodes[1])];
    const Point3i& p2 = m_builderNodes[static_cast<size_t>(e.nodes[2])];
    return HalfUp(HalfUp(p0 + p1) + p2);
}

// The nodes are turned into doubles before subtracting, so the two edges from node 0 are not
// formed in integer arithmetic. Pairs with ElemSamplePoint, which reads the same nodes.
double CMMeshBuilder::ElemAngleFromIntegerNodes(const MeshElem& e, const Point3d& d) const
{
    const Point3d p0(m_builderNodes[static_cast<size_t>(e.nodes[0])]);
    return AngleToLocalAxis(Point3d(m_builderNodes[static_cast<size_t>(e.nodes[1])]) - p0,
                            Point3d(m_builderNodes[static_cast<size_t>(e.nodes[2])]) - p0, d);
}

// Same two edges from node 0, but read from m_nodes. Pairs with ElemIncentre, so that the place
// looked up and the angle come from one set of nodes.
double CMMeshBuilder::ElemAngleFromMetreNodes(const MeshElem& e, const Point3d& d) const
{
    const Point3d& p0 = m_nodes[static_cast<size_t>(e.nodes[0])];
    return AngleToLocalAxis(m_nodes[static_cast<size_t>(e.nodes[1])] - p0, m_nodes[static_cast<size_t>(e.nodes[2])] - p0, d);
}

// The incentre lies strictly inside any triangle that has area, so the lookup point does not fall
// on an edge shared with a neighbour.
Point3d CMMeshBuilder::ElemIncentre(const MeshElem& e) const
{
    return GeomUtil::GetTriangleIncentre(m_nodes[static_cast<size_t>(e.nodes[0])], m_nodes[static_cast<size_t>(e.nodes[1])],
                                         m_nodes[static_cast<size_t>(e.nodes[2])]);
}

// Gives every element one ply, even where the lookup leaves the material at 0 and the alignment at
// its default. Without panel zones the elements stay as they are.
void CMMeshBuilder::SetElementPanelMaterialProperties(MeshElem* elems, int count)
{
    if (!m_panelZones)
        return;
    AppendPlies(elems, count, false, [this](const MeshElem& e, std::vector<int>& materials, std::vector<Point3d>& alignments) {
        int material = 0;
        Point3d alignment;
        m_panelZones->GetMaterialAndAlignmentAtPoint(ElemSamplePoint(e), material, alignment);
        materials.push_back(material);
        alignments.push_back(alignment);
    });
}

// The variant for zones that are looked up in metres: it uses the incentre and asks AppendPlies
// for angles from the metre nodes. Call it before the patch variant if the panel's ply is to come
// first in the element's list.
void CMMeshBuilder::SetElementPanelMaterialProperties(CMeshPanelZoneNew* zones, MeshElem* elems, int count)
{
    if (!zones)
        return;
    AppendPlies(elems, count, true, [this, zones](const MeshElem& e, std::vector<int>& materials, std::vector<Point3d>& alignments) {
        int material = 0;
        Point3d alignment;
        zones->GetMaterialAndAlignmentAtPoint(ElemIncentre(e), material, alignment);
        materials.push_back(material);
        alignments.push_back(alignment);
    });
}

// An element may gain no ply, one or several, since each zone adds to the same two arrays. The
// plies follow the order of the zones, and null zones are skipped.
void CMMeshBuilder::SetElementPatchMaterialProperties(MeshElem* elems, int count,
                                                      const std::vector<std::unique_ptr<CMeshPatchZone>>& zones)
{
    AppendPlies(elems, count, false, [this, &zones](const MeshElem& e, std::vector<int>& materials, std::vector<Point3d>& alignments) {
        const Point3i m = ElemSamplePoint(e);
        for (const auto& zone : zones)
            if (zone)
                zone->AddMaterialAndAlignmentAtPoint(m, materials, alignments);
    });
}

void CMMeshBuilder::SetElementPatchMaterialProperties(CMeshPanelZoneNew* zones, MeshElem* elems, int count)
{
    if (!zones)
        return;
    AppendPlies(elems, count, true, [this, zones](const MeshElem& e, std::vector<int>& materials, std::vector<Point3d>& alignments) {
        zones->AddPatchMaterialAndAlignmentAtPoint(ElemIncentre(e), materials, alignments);
    });
}

// Runs the query for each element and turns its parallel arrays into plies. Plies are added to
// those already there, so panel and patch passes accumulate, and repeating a pass on the same
// elements would double its plies. The metreNodes flag must match the point used inside the query.
void CMMeshBuilder::AppendPlies(MeshElem* elems, int count, bool metreNodes, const PlyQuery& query) const
{
    if (!elems)
        return;
    // Kept outside the loop to reuse their storage; they are cleared for each element so that no
    // ply carries over to the next one.
    std::vector<int> materials;
    std::vector<Point3d> alignments;
    for (int i = 0; i < count; ++i) {
        MeshElem& e = elems[i];
        materials.clear();
        alignments.clear();
        query(e, materials, alignments);
        // Stops at the shorter array: three materials with two alignments give two plies.
        for (size_t k = 0; k < materials.size() && k < alignments.size(); ++k) {
            const double angle = metreNodes ? ElemAngleFromMetreNodes(e, alignments[k])
                                            : ElemAngleFromIntegerNodes(e, alignments[k]);
            e.plies.push_back(matPly{angle, materials[k]});
        }
    }
}

// Adds one zone for each active patch that has at least one layer. The zones are appended to out,
// which owns them and keeps what it already held. The result feeds the integer-node variant of
// SetElementPatchMaterialProperties.
void CMMeshBuilder::CreatePatchZones(CBasicSail* sail, std::vector<std::unique_ptr<CMeshPatchZone>>& out)
{
    if (!sail)
        return;
    for (int i = 0; i < sail->GetNumPatches(); ++i) {
        CSailPatch* patch = sail->GetPatch(i);
        if (!patch || !patch->IsActive() || patch->GetNumLayers() < 1)
            continue;
        auto zone = std::make_unique<CMeshPatchZone>();
        zone->SetLocation(patch->GetLocation());
        std::vector<Point3i> head;
        // The head points are fetched once per patch, and only for a patch at the head. Elsewhere
        // the array stays empty and its size is passed as 0.
        if (patch->GetLocation() == PatchLocation::Head) {
            head = takenarrays::From([&](int& n) { return sail->GetHeadPoints(n); });
        }
        for (int l = 0; l < patch->GetNumLayers(); ++l) {
            CPatchLayer* layer = patch->GetLayer(l);
            if (!layer)
                continue;
            const std::vector<Point3i> outline = takenarrays::From(
                [&](int& n) { return layer->GetAdjustedFinalCurvePointsForMeshing3D(n, m_elemSize, false, false); });
            std::vector<Point3i> edge1 = takenarrays::From([&](int& n) { return patch->GetEdge1Points3d(layer, n); });
            std::vector<Point3i> edge2 = takenarrays::From([&](int& n) { return patch->GetEdge2Points3d(layer, n); });
            // Both edges get the spacing that was also given to the outline, m_elemSize.
            ResampleRun(edge1, m_elemSize);
            ResampleRun(edge2, m_elemSize);
            const Point2d a = layer->GetAligmentVector();
            // The flat alignment is (x, z) in the sail's plane.
            const Point3d alignment(a.x, 0.0, a.y);
            const int material = static_cast<int>(layer->GetMaterial());
            // A standard head patch is added with the head points, any other layer with its reef
            // wrap-around setting instead.
            if (layer->GetIsAStandardHeadPatch())
                zone->AddLayer(edge1.data(), static_cast<int>(edge1.size()), edge2.data(), static_cast<int>(edge2.size()),
                               outline.data(), static_cast<int>(outline.size()), head.data(),
                               static_cast<int>(head.size()), material, alignment);
            else
                zone->AddLayer(edge1.data(), static_cast<int>(edge1.size()), edge2.data(), static_cast<int>(edge2.size()),
                               outline.data(), static_cast<int>(outline.size()), material, alignment,
                               layer->GetReefWrapAround());
        }
        // Sorted once, after the last layer is in and before the zone is handed over.
        zone->SortLayers();
        out.push_back(std::move(zone));
    }
}

int CMMeshBuilder::FindIsLeftAtX(const std::vector<Point3i>& nodes, const SegmentMatrix& segments, Point3i p)
{
    return FindIsLeftAlong(nodes, segments, p, false);
}

int CMMeshBuilder::FindIsLeftAtZ(const std::vector<Point3i>& nodes, const SegmentMatrix& segments, Point3i p)
{
    return FindIsLeftAlong(nodes, segments, p, true);
}

// Tests the point against the first segment, in column order, whose range along the chosen axis
// contains it. Returns -1 when no segment does, which includes an empty segment list.
int CMMeshBuilder::FindIsLeftAlong(const std::vector<Point3i>& nodes, const SegmentMatrix& segments, Point3i p,
                                   bool alongZ)
{
    const int v = alongZ ? p.z : p.x;
    for (size_t s = 0; s < segments.cols(); ++s) {
        const size_t i = segments(0, s), j = segments(1, s);
        // Column entries are indices into nodes; a segment with an index out of range is passed
        // over.
        if (i >= nodes.size() || j >= nodes.size())
            continue;
        const Point3i& a = nodes[i];
        const Point3i& b = nodes[j];
        const int va = alongZ ? a.z : a.x, vb = alongZ ? b.z : b.x;
        // The first end inclusive, the second exclusive, whichever way the segment runs.
        const bool spans = va <= vb ? (va <= v && v < vb) : (vb < v && v <= va);
        // A node shared by two segments running the same way matches just one of them: for 0 to 10
        // and 10 to 20, the value 10 falls to the second. A segment with equal ends on this axis
        // never matches, since it spans no range.
        if (spans)
            return is_point_left(a, b, p);
    }
    return -1;
}
