// Entering the reference main's cross-cut seams (about 20, 40 and 80, laid by cloth
// width) and three full battens into its boundary line by line, then the boundary
// builder's smoothing, at luff segment counts that give meshes of about 1k, 3k and 5k
// elements; beside CGAL's own constrained insertion of the same polylines (a constrained
// triangulation with exact intersections, which splits at every crossing); and the
// whole build with seams and battens, for the share the insertion and smoothing take.
#include "analysis/mesh/CMMeshBuilder.h"
#include "analysis/mesh/MeshBoundaryBuilder.h"
#include "cutting/development/CSailZoneContents.h"
#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "examples/reference/ReferenceDesigns.h"
#include "geometry/GeomUtil.h"
#include "sail/CBasicSail.h"
#include "sail/details/CSailBatten.h"

#include <benchmark/benchmark.h>

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Constrained_triangulation_plus_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace {

// The reference main cut across by cloths of height / (seams + 1), with three battens.
struct SeamedMain {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(referencedesigns::SailKind::Main);
    CSailCuttingPattern pattern;

    explicit SeamedMain(int seams)
    {
        sail->rebuild_surface();
        sail->SetCuttingPattern(&pattern);
        pattern.SetSail(sail.get());
        CSailZone& root = pattern.GetRootZone();
        CSailZoneContents& layout = root.GetZoneData();
        layout.SetStyle(PanelEnums::ZONE_CROSS_CUT);
        const double cloth = sail->GetLuffLength() / (seams + 1);
        layout.AddCrossPanels(&root, 0, cloth, true, 0.0, PanelEnums::CUT_PARALLEL_TO_FOOT, 0.0, 0.0, 0, 0,
                              PanelEnums::MATERIAL_ALIGNMENT_0);
        for (double at : {30.0, 55.0, 80.0})
            sail->GetBattenList().push_back(new CSailBatten(*sail, true, at, 100000, 90.0, 0));
    }
    ~SeamedMain() { sail->SetCuttingPattern(nullptr); }
};

SeamedMain& Main(int seams)
{
    static std::map<int, std::unique_ptr<SeamedMain>> cache;
    auto& slot = cache[seams];
    if (!slot)
        slot = std::make_unique<SeamedMain>(seams);
    return *slot;
}

// The boundary, its edge sets and the prepared seam and batten polylines of one size.
class InsertionBuilder : public CMMeshBuilder {
public:
    void Prepare(CBasicSail* sail, int luffSegments)
    {
        m_inputTolerance = GeomUtil::FromMeters(0.01);
        m_inputHeadFrac = 1.0;
        GetBoundary2D(sail, m_boundaryNodes, m_boundarySegments, luffSegments, 1.0);
        nodes = m_boundaryNodes;
        get_points_between(m_boundarySegments, foot, m_tack, m_clew);
        get_points_between(m_boundarySegments, leech, m_clew, m_headLeech);
        get_points_between(m_boundarySegments, closing, m_headLeech, m_tack);
        CSailZone& root = sail->GetCuttingPattern()->GetRootZone();
        CSailZoneContents& layout = root.GetZoneData();
        for (int i = 0; i < layout.GetNumCuts(); ++i) {
            int n = 0;
            std::unique_ptr<Point3i[]> raw(layout.GetCutPoints3dForMesh(&root, i, n, m_elemSize));
            if (!raw)
                continue;
            std::unique_ptr<Point3i[]> prepared(ProcessPointsForInsert(raw.get(), n));
            seams.emplace_back(prepared.get(), prepared.get() + n);
        }
        for (CSailBatten* batten : sail->GetBattenList()) {
            int n = 0;
            std::unique_ptr<Point3i[]> pts(batten->GetPoints3d(n, m_boundaryBuilder->GetSizeAt(batten->GetLeechPoint().z), false));
            battens.emplace_back(pts.get(), pts.get() + n);
        }
        smoother = *m_boundaryBuilder;
    }

    // One pass: the seams from side to side, then the battens across them; the
    // smoothing after it when asked.
    size_t Run(bool smooth)
    {
        m_boundaryNodes = nodes;
        SegmentMatrix f = foot, l = leech, c = closing;
        LineSetList lines{&f, &l, &c};
        std::vector<std::unique_ptr<SegmentMatrix>> made;
        LineSetList cuts;
        for (std::vector<Point3i>& seam : seams) {
            auto set = InsertSeamPointsIntersectTest(seam.data(), static_cast<int>(seam.size()), m_boundaryNodes, lines);
            if (!set)
                continue;
            cuts.push_back(set.get());
            lines.push_back(set.get());
            made.push_back(std::move(set));
        }
        std::vector<SegmentMatrix*> battenSets;
        for (std::vector<Point3i>& batten : battens) {
            made.push_back(std::make_unique<SegmentMatrix>(2, 0));
            InsertPointsIntersectTest(batten.data(), static_cast<int>(batten.size()), &l, &c, cuts, made.back().get());
            battenSets.push_back(made.back().get());
        }
        if (!smooth)
            return m_boundaryNodes.cols();
        MeshBoundaryBuilder b = smoother;
        SegmentMatrix boundary(2, 0), out;
        boundary.append(f);
        boundary.append(l);
        boundary.append(c);
        b.SmoothMesh(m_boundaryNodes, out, boundary, cuts, battenSets);
        return out.cols();
    }

    NodeMatrix nodes;
    SegmentMatrix foot, leech, closing;
    std::vector<std::vector<Point3i>> seams, battens;
    MeshBoundaryBuilder smoother;
};

// Luff segments for about 1k, 3k and 5k elements (the count is clamped at 100).
constexpr int kSizes[] = {30, 60, 100};

int ElementCount(SeamedMain& main, int luffSegments)
{
    static std::map<std::pair<CBasicSail*, int>, int> counts;
    int& count = counts[{main.sail.get(), luffSegments}];
    if (count == 0) {
        CMMeshBuilder b;
        b.BuildMesh(main.sail.get(), luffSegments, false, true, 0.01, 1.0, false, false, true, true, true, nullptr, 0,
                    0.0, 1, MeshReefingOptions(), 1.0, false, 0.3, false);
        count = b.GetNumElems();
    }
    return count;
}

// Range 0: luff segments; 1: seams asked for; 2: with the smoothing (1) or not.
void LineInsertionOnMain(benchmark::State& state)
{
    SeamedMain& main = Main(static_cast<int>(state.range(1)));
    InsertionBuilder b;
    b.Prepare(main.sail.get(), static_cast<int>(state.range(0)));
    size_t nodes = 0;
    for (auto _ : state)
        nodes = b.Run(state.range(2) != 0);
    state.counters["seams"] = static_cast<double>(b.seams.size());
    state.counters["nodes"] = static_cast<double>(nodes);
    state.counters["elements"] = ElementCount(main, static_cast<int>(state.range(0)));
}

using K = CGAL::Exact_predicates_inexact_constructions_kernel;
using Cdt = CGAL::Constrained_Delaunay_triangulation_2<K, CGAL::Default, CGAL::Exact_intersections_tag>;

// The boundary and the same prepared seams and battens as constrained polylines.
void CgalInsertionOnMain(benchmark::State& state)
{
    SeamedMain& main = Main(static_cast<int>(state.range(1)));
    InsertionBuilder b;
    b.Prepare(main.sail.get(), static_cast<int>(state.range(0)));
    size_t vertices = 0;
    for (auto _ : state) {
        Cdt cdt;
        std::vector<Cdt::Vertex_handle> v(b.nodes.cols());
        for (size_t i = 0; i < b.nodes.cols(); ++i)
            v[i] = cdt.insert(K::Point_2(b.nodes(0, i), b.nodes(1, i)));
        for (const auto* set : {&b.foot, &b.leech, &b.closing})
            for (size_t c = 0; c < set->cols(); ++c)
                cdt.insert_constraint(v[(*set)(0, c)], v[(*set)(1, c)]);
        for (const auto* group : {&b.seams, &b.battens})
            for (const std::vector<Point3i>& line : *group)
                for (size_t k = 1; k < line.size(); ++k)
                    cdt.insert_constraint(K::Point_2(line[k - 1].x, line[k - 1].z), K::Point_2(line[k].x, line[k].z));
        vertices = cdt.number_of_vertices();
    }
    state.counters["seams"] = static_cast<double>(b.seams.size());
    state.counters["nodes"] = static_cast<double>(vertices);
}

// The whole build with seams and battens, for the insertion's share.
void SeamedBuildOnMain(benchmark::State& state)
{
    SeamedMain& main = Main(static_cast<int>(state.range(1)));
    for (auto _ : state) {
        CMMeshBuilder b;
        b.BuildMesh(main.sail.get(), static_cast<int>(state.range(0)), false, true, 0.01, 1.0, false, false, true,
                    true, true, nullptr, 0, 0.0, 1, MeshReefingOptions(), 1.0, false, 0.3, false);
        if (!b.GetIsValid())
            state.SkipWithError("mesh failed");
    }
    state.counters["elements"] = ElementCount(main, static_cast<int>(state.range(0)));
}

} // namespace

BENCHMARK(LineInsertionOnMain)
    ->ArgsProduct({{kSizes[0], kSizes[1], kSizes[2]}, {20, 40, 80}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(CgalInsertionOnMain)
    ->ArgsProduct({{kSizes[0], kSizes[1], kSizes[2]}, {20, 40, 80}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(SeamedBuildOnMain)->ArgsProduct({{kSizes[0], kSizes[1], kSizes[2]}, {20, 80}})->Unit(benchmark::kMillisecond);
