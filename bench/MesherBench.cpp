// The mesher layer on the reference main's boundary at about 1k, 5k, 20k and 100k
// elements (the boundary's segments cut into 2, 4, 7 and 16 parts), beside a bare CGAL
// run (the same constraints, a uniform size, no renumbering, grading or smoothing) and,
// where installed, gmsh's 2D mesher on the same boundary; and the boundary builder's
// smoothing at 200, 1,000 and 4,000 boundary nodes, quadratic by design.
#include "analysis/mesh/CMMeshBuilder.h"
#include "analysis/mesh/MeshBoundaryBuilder.h"
#include "analysis/mesh/mesher/TriaMesher.h"
#include "examples/reference/ReferenceDesigns.h"
#include "platform/CapturingMessageSink.h"
#include "sail/CBasicSail.h"

#include <benchmark/benchmark.h>

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Delaunay_mesh_face_base_2.h>
#include <CGAL/Delaunay_mesh_size_criteria_2.h>
#include <CGAL/Delaunay_mesher_no_edge_refinement_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>

#if QUORR_BENCH_GMSH
#include <gmsh.h>
#endif

#include <cmath>
#include <vector>

namespace {

// Every mesher here is fed the same cut-up outline, so differences in the rates come from the
// meshers and not from their input. MainBoundary builds the reference main's outline once per
// process, cuts it up on demand and keeps each result, and the benchmarks fetch it before their
// timed loops. Each mesher then starts from unmeshed input on every pass and counts its triangles,
// from which a rate is reported. The smoothing benchmark stands apart: it builds its own simple
// outline and times repeated smoothing of fresh copies.
struct MesherInputs {
    // One column per node, with the two plane coordinates in rows 0 and 1.
    cm2::dense2D<double> nodes;
    // One column per segment, holding the zero-based columns of its two end nodes in nodes.
    cm2::dense2D<unsigned> edges;
};

// The reference main's smoothed boundary, each segment cut into parts equal pieces.
const MesherInputs& MainBoundary(int parts)
{
    // Indexed directly by parts, so 17 slots cover 0 to 16, and 16 is the largest count registered
    // below. A larger count needs a larger cache. The vector is never resized, so the references
    // handed out stay valid.
    static std::vector<MesherInputs> cache(17);
    MesherInputs& in = cache[static_cast<size_t>(parts)];
    // A slot with nodes has been filled by an earlier call with the same parts.
    if (in.nodes.cols() > 0)
        return in;
    // The costly mesh build runs once, on the first call, and every parts count is cut from its
    // result.
    static MesherInputs base = [] {
        const referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
        const auto main = boat.Sail(referencedesigns::SailKind::Main);
        CMMeshBuilder b;
        b.BuildMesh(main.get(), 25, false, true, 0.01, 1.0, false, false, false, false, false, nullptr, 0, 0.0, 1,
                    MeshReefingOptions(), 1.0, false, 0.3, false);
        return MesherInputs{b.GetBoundaryNodes(), b.GetMesherEdges()};
    }();
    // Starting from a copy of the base nodes keeps their indices, so a and b below stay valid
    // while the cut points are appended after them.
    in.nodes = base.nodes;
    in.edges = cm2::dense2D<unsigned>(2, 0);
    for (size_t e = 0; e < base.edges.cols(); ++e) {
        const unsigned a = base.edges(0, e), b = base.edges(1, e);
        unsigned previous = a;
        // With parts = 4, k runs from 1 to 3 and adds nodes at t = 0.25, 0.5 and 0.75, chained
        // from a. The closing push after the loop joins the last of them to b, giving four
        // segments. With parts = 1 the loop adds nothing and the segment is kept whole.
        for (int k = 1; k < parts; ++k) {
            const double t = static_cast<double>(k) / parts;
            in.nodes.push_back(base.nodes(0, a) + (base.nodes(0, b) - base.nodes(0, a)) * t,
                               base.nodes(1, a) + (base.nodes(1, b) - base.nodes(1, a)) * t);
            const unsigned v = static_cast<unsigned>(in.nodes.cols() - 1);
            in.edges.push_back(previous, v);
            previous = v;
        }
        in.edges.push_back(previous, b);
    }
    return in;
}

// Needs at least one segment, as the sum is divided by their number. Cutting each segment into
// equal parts leaves the total length alone, so the mean falls in proportion to parts.
double MeanEdge(const MesherInputs& in)
{
    double sum = 0.0;
    for (size_t e = 0; e < in.edges.cols(); ++e)
        sum += std::hypot(in.nodes(0, in.edges(1, e)) - in.nodes(0, in.edges(0, e)),
                          in.nodes(1, in.edges(1, e)) - in.nodes(1, in.edges(0, e)));
    return sum / static_cast<double>(in.edges.cols());
}

// With the free-node smoothing as the mesh builder runs it (range 1 = 1), or without.
void MesherLayerOnMain(benchmark::State& state)
{
    const MesherInputs& in = MainBoundary(static_cast<int>(state.range(0)));
    cm2::triamesh::mesher m;
    m.settings.optimiseFreeNodes = state.range(1) != 0;
    size_t triangles = 0;
    double angle = 0.0;
    for (auto _ : state) {
        // The run leaves its triangles and smallest angle in data, so each pass constructs a new
        // one from the untouched inputs. That construction is part of the timed work.
        cm2::triamesh::mesher::data_type data(in.nodes, in.edges);
        if (m.run(data) != 0)
            state.SkipWithError("mesher failed");
        triangles = data.triangles.cols();
        angle = data.minAngle;
    }
    state.counters["triangles"] = static_cast<double>(triangles);
    state.counters["min_angle"] = angle;
    // The rate counter divides the triangles of all passes by the measured time: 20,000 triangles
    // over 10 passes in 2 s give 100,000 per second.
    state.counters["tri_per_s"] =
        benchmark::Counter(static_cast<double>(triangles * state.iterations()), benchmark::Counter::kIsRate);
}

using K = CGAL::Exact_predicates_inexact_constructions_kernel;
using Vb = CGAL::Triangulation_vertex_base_2<K>;
using Fb = CGAL::Delaunay_mesh_face_base_2<K>;
using Tds = CGAL::Triangulation_data_structure_2<Vb, Fb>;
using Cdt = CGAL::Constrained_Delaunay_triangulation_2<K, Tds, CGAL::Exact_predicates_tag>;
using Criteria = CGAL::Delaunay_mesh_size_criteria_2<Cdt>;

// The same constraints, meshed with one size (the mean segment length) and counted.
void BareCgalOnMain(benchmark::State& state)
{
    const MesherInputs& in = MainBoundary(static_cast<int>(state.range(0)));
    // The size bound is 1.4 times the mean segment, so a mean of 100 gives 140.
    const double size = MeanEdge(in) * 1.4;
    size_t triangles = 0;
    for (auto _ : state) {
        Cdt cdt;
        // The handles are stored by node index, so that the segments, which name nodes by index,
        // can be turned into constraints.
        std::vector<Cdt::Vertex_handle> v(in.nodes.cols());
        for (size_t i = 0; i < in.nodes.cols(); ++i)
            v[i] = cdt.insert(K::Point_2(in.nodes(0, i), in.nodes(1, i)));
        for (size_t e = 0; e < in.edges.cols(); ++e)
            cdt.insert_constraint(v[in.edges(0, e)], v[in.edges(1, e)]);
        // This mesher leaves the constrained edges unsplit, so the outline keeps the segments it
        // was given and only the inside gains points.
        CGAL::Delaunay_mesher_no_edge_refinement_2<Cdt, Criteria> mesher(cdt, Criteria(0.125, size));
        mesher.refine_mesh();
        // The triangulation also covers the hull outside the outline, so only faces marked as in
        // the domain count. Resetting here makes the counter one pass's total, not the sum of all.
        triangles = 0;
        for (auto f = cdt.finite_faces_begin(); f != cdt.finite_faces_end(); ++f)
            triangles += f->is_in_domain();
    }
    state.counters["triangles"] = static_cast<double>(triangles);
    state.counters["tri_per_s"] =
        benchmark::Counter(static_cast<double>(triangles * state.iterations()), benchmark::Counter::kIsRate);
}

#if QUORR_BENCH_GMSH
// gmsh's 2D Delaunay mesher on the same outline, sized at each node from its segments.
void GmshOnMain(benchmark::State& state)
{
    const MesherInputs& in = MainBoundary(static_cast<int>(state.range(0)));
    const double size = MeanEdge(in);
    // gmsh keeps its state globally, so it is started once before the loop and closed after it,
    // with each pass clearing the previous model.
    gmsh::initialize();
    gmsh::option::setNumber("General.Terminal", 0);
    gmsh::option::setNumber("Mesh.Algorithm", 5); // Delaunay
    size_t triangles = 0;
    for (auto _ : state) {
        // Entering the geometry is left out of the time; generating the mesh and reading its
        // elements back are in it.
        state.PauseTiming();
        gmsh::clear();
        gmsh::model::add("main");
        std::vector<int> points(in.nodes.cols());
        for (size_t i = 0; i < in.nodes.cols(); ++i)
            points[i] = gmsh::model::geo::addPoint(in.nodes(0, i), in.nodes(1, i), 0.0, size);
        std::vector<int> loop;
        for (size_t e = 0; e < in.edges.cols(); ++e)
            loop.push_back(gmsh::model::geo::addLine(points[in.edges(0, e)], points[in.edges(1, e)]));
        const int curve = gmsh::model::geo::addCurveLoop(loop);
        gmsh::model::geo::addPlaneSurface({curve});
        gmsh::model::geo::synchronize();
        state.ResumeTiming();
        gmsh::model::mesh::generate(2);
        std::vector<int> types;
        std::vector<std::vector<std::size_t>> tags, nodes;
        gmsh::model::mesh::getElements(types, tags, nodes, 2);
        triangles = 0;
        // Elements come grouped by type, with one tag per element. Type 2 is gmsh's three-node
        // triangle, so the length of its tag list is the triangle count.
        for (size_t k = 0; k < types.size(); ++k)
            if (types[k] == 2)
                triangles += tags[k].size();
    }
    gmsh::finalize();
    state.counters["triangles"] = static_cast<double>(triangles);
    state.counters["tri_per_s"] =
        benchmark::Counter(static_cast<double>(triangles * state.iterations()), benchmark::Counter::kIsRate);
}
#endif

// A rectangle sail whose boundary has about this many nodes, smoothed with one batten.
void BoundarySmoothing(benchmark::State& state)
{
    const int target = static_cast<int>(state.range(0));
    std::vector<Point3d> foot, leech, luff, head;
    // Eleven points a side, i = 0 to 10, matching the counts passed to the setters below. The
    // leech ends at x = 300000 - 250000 = 50000, where the head's second point lies, so the
    // outline closes.
    for (int i = 0; i <= 10; ++i) {
        const double t = i / 10.0;
        foot.emplace_back(300000.0 * t, 0.0, 0.0);
        leech.emplace_back(300000.0 - 250000.0 * t, 0.0, 1000000.0 * t);
        luff.emplace_back(0.0, 0.0, 1000000.0 * t);
    }
    head = {Point3d(0, 0, 1000000), Point3d(50000, 0, 1000000)};
    // The outline is about 2.35e6 long.
    const double size = 2.35e6 / target;
    MeshBoundaryBuilder proto;
    proto.SetFootPoints(foot.data(), 11);
    proto.SetLeechPoints(leech.data(), 11);
    proto.SetLuffPoints(luff.data(), 11);
    proto.SetHeadPoints(head.data(), 2);
    // The outline is sized and extracted once, before timing. For a target of 1000 the size is
    // 2350.
    proto.BuildSizeFunction(size, 1.0, 1, false);
    cm2::dense2D<double> nodes;
    cm2::dense2D<unsigned> segs;
    proto.GetBoundary2D(nodes, segs);
    size_t count = 0;
    for (auto _ : state) {
        // Smoothing works on its arguments, so each pass takes new copies; otherwise later passes
        // would smooth an already smoothed outline. The copying is timed too.
        MeshBoundaryBuilder b = proto;
        cm2::dense2D<double> n = nodes;
        cm2::dense2D<unsigned> in = segs, out;
        b.SmoothMesh(n, out, in, {}, {});
        // Read after smoothing, so the counter shows the real number of nodes, which may differ
        // from the target.
        count = n.cols();
    }
    state.counters["boundary_nodes"] = static_cast<double>(count);
}

} // namespace

// Four cuts, each with smoothing on and off, make eight runs. The cuts match those of the two
// reference meshers, so rows can be compared.
BENCHMARK(MesherLayerOnMain)->ArgsProduct({{2, 4, 7, 16}, {1, 0}})->Unit(benchmark::kMillisecond);
BENCHMARK(BareCgalOnMain)->Arg(2)->Arg(4)->Arg(7)->Arg(16)->Unit(benchmark::kMillisecond);
#if QUORR_BENCH_GMSH
BENCHMARK(GmshOnMain)->Arg(2)->Arg(4)->Arg(7)->Arg(16)->Unit(benchmark::kMillisecond);
#endif
BENCHMARK(BoundarySmoothing)->Arg(200)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);
