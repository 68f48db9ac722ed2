// The fibre and tape pieces of a meshed sail: the reference main with a layout of ten
// fibre bundles meshed at about 5k and 20k elements, and with ten UD-tape groups on its
// panel mold; each pass beside a plain loop that tests every path segment against
// every element (no sorted element boxes, no early stop) on the same mesh and paths,
// which must give the same pieces.
#include "analysis/mesh/CMMeshBuilder.h"

#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "examples/reference/ReferenceDesigns.h"
#include "fibres/CSailFiberBundle.h"
#include "fibres/CSailFiberLayout.h"
#include "fibres/CUDTapeGroup.h"
#include "fibres/CUDTapeLayout.h"
#include "fibres/library/CFiberHeadConfig.h"
#include "fibres/library/CUDTapeMachine.h"
#include "geometry/GeomUtil.h"
#include "geometry/curves/SurfacePath3d.h"
#include "molds/CVSPanelSailMold.h"
#include "molds/CVSSailMold.h"
#include "platform/MessageSink.h"
#include "sail/CBasicSail.h"
#include "settings/FiberMaterial.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"
#include "support/FiberGroups.h"
#include "support/TapedPanelMold.h"

#include "TenTapeGroups.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace {

// The builder with the plain loops the passes are measured against.
class MeshPlainPiecesBuilder : public CMMeshBuilder {
public:
    using CMMeshBuilder::SetElementsFiberProperties;
    using CMMeshBuilder::SetElementsTapeProperties;

    // PlainFibrePath appends to these lists and never empties them, so a round that skipped this
    // call would add its pieces to those of the round before.
    void ClearPieces()
    {
        for (MeshElem& e : Elems()) {
            e.fibrePaths.clear();
            e.fibreStrings.clear();
            e.tapes.clear();
        }
        m_fibreMaterials.clear();
    }

    // Every segment against every element's edges, the ends by a scan of every
    // element; the pieces made as the pass makes them.
    void PlainFibrePath(Point3d* pts, int n, int material, int bundle, bool path)
    {
        // One list per element, indexed as the elements are. The points stay in the path's own
        // units here and become metres only when a piece is made.
        std::vector<std::vector<Point3d>> lists(static_cast<size_t>(GetNumElems()));
        // Finds the first element that holds a point, seen from the side: the test takes x and z
        // in metres and leaves y out.
        const auto holder = [&](const Point3d& p) {
            const Point3d m = GeomUtil::ToMeters(Point3i(p));
            for (int e = 0; e < GetNumElems(); ++e)
                if (PointInElem2dSI(Point2d(m.x, m.z), e))
                    return e;
            // The point lies off the mesh. Both callers test for e >= 0, so such an end adds no
            // point to any list.
            return -1;
        };
        // The ends are read below as pts[0] and pts[n - 1], so an empty path has to leave here. A
        // path of one point passes but makes no piece: it has no segment, and its two equal ends
        // have no length between them.
        if (!pts || n < 1)
            return;
        // The start goes in before any crossing and the end after all of them, because a piece is
        // made from the first two points of its list. An element that holds the start and is
        // crossed once gets start, crossing; one that is passed through gets way in, way out.
        if (const int e = holder(pts[0]); e >= 0)
            lists[static_cast<size_t>(e)].push_back(pts[0]);
        // Each element's own box stays: it decides what touches the element (the
        // crossings' tolerance reaches a little past it).
        for (int i = 0; i + 1 < n; ++i)
            for (int e = 0; e < GetNumElems(); ++e)
                if (get_elem_AABB(e).SegmentIntersect(pts[i], pts[i + 1]))
                    elem_edge_intersection(e, pts[i], pts[i + 1], lists[static_cast<size_t>(e)]);
        if (const int e = holder(pts[n - 1]); e >= 0)
            lists[static_cast<size_t>(e)].push_back(pts[n - 1]);
        // Bends inside an element are not in its list, only path ends and edge crossings, so a
        // piece is the straight chord between its two points. Points after the second are not
        // used. An element touched at a single point has fewer than two points left and gets no
        // piece.
        for (int e = 0; e < GetNumElems(); ++e) {
            std::vector<Point3d>& list = lists[static_cast<size_t>(e)];
            remove_duplicates(list);
            if (list.size() < 2)
                continue;
            // The distance is cut to a whole path unit before it becomes metres. Two points 0.7
            // units apart therefore have length 0, and the test below drops them.
            const double length = GeomUtil::ToMeters(static_cast<int>((list[1] - list[0]).norm()));
            if (!(length > 0.0))
                continue;
            fibSegment piece;
            piece.start = GeomUtil::ToMeters(Point3i(list[0]));
            piece.end = GeomUtil::ToMeters(Point3i(list[1]));
            piece.length = length;
            piece.material = material;
            // The bundle's index in the layout goes along with the piece, and Pieces() compares
            // it, so a piece credited to the wrong bundle shows up as a difference.
            piece.group = bundle;
            (path ? Elems()[static_cast<size_t>(e)].fibrePaths : Elems()[static_cast<size_t>(e)].fibreStrings)
                .push_back(piece);
        }
    }

    // The sail pass's paths, through the plain loop.
    void PlainFibres(CBasicSail* sail)
    {
        CSailFiberLayout* layout = sail->GetFiberLayout();
        for (int b = 0; b < layout->GetNumFibers(); ++b) {
            CSailFiberBundle* bundle = layout->GetFiberAt(b);
            int* counts = nullptr;
            Point3d** paths = bundle->GetFiberPaths(&counts);
            // The two edges of the bundle count as paths too: a bundle set to 8 paths has 10 to
            // walk, with counts[j] the number of points of paths[j].
            const int end = bundle->GetNumPaths() + 2;
            for (int j = 0; j < end; ++j)
                PlainFibrePath(paths[j], counts[j], 0, b, true);
            int* stringCounts = nullptr;
            int strings = 0;
            // Indexed by path, then string, then point. The strings of one path share a single
            // point count, stringCounts[j]. A null result, or a null entry for a path, is passed
            // over.
            Point3d*** all = bundle->GetAllFiberPaths(&stringCounts, strings, layout->GetSystem());
            for (int j = 0; all && j < end; ++j)
                for (int s = 0; all[j] && s < strings; ++s)
                    PlainFibrePath(all[j][s], stringCounts[j], 0, b, false);
        }
    }

    // Every element against every segment of both edges of every tow.
    int PlainTapes(CBasicSail* sail)
    {
        // Writes nothing to the elements; the result is the bare number of crossing points. The
        // tows are rebuilt on every call, so their cost is part of what the caller times.
        CUDTapeLayout* layout = sail->GetTapeLayout();
        CSailMold* mold = layout->GetMold();
        CUDTapeMachine* machine = GetGlobalSettings()->GetUDTapeMachinesLib().Find(layout->GetMachineID());
        int crossings = 0;
        for (CUDTapeGroup* group : layout->GetGroups()) {
            std::vector<SurfacePath3d> paths;
            group->RebuildFiberStringsSailSurface3D(mold, machine, paths, true);
            for (SurfacePath3d& p : paths)
                for (const std::vector<Point3d>* edge : {&p.leftEdge, &p.rightEdge})
                    for (int e = 0; e < GetNumElems(); ++e) {
                        // A fresh list for each element and edge. Unlike PlainFibrePath, no
                        // element box is asked first, so the intersection runs for every pair of
                        // element and segment.
                        std::vector<Point3d> out;
                        for (size_t i = 0; i + 1 < edge->size(); ++i)
                            elem_edge_intersection(e, (*edge)[i], (*edge)[i + 1], out);
                        crossings += static_cast<int>(out.size());
                    }
        }
        return crossings;
    }

    // Pieces as (element, list, start, end, length), for comparing the two ways.
    std::vector<std::vector<double>> Pieces() const
    {
        // List 0 holds the strings and 1 the paths. The y coordinates and the material are not
        // among the values, so a difference in those alone goes unseen.
        std::vector<std::vector<double>> out;
        for (int e = 0; e < GetNumElems(); ++e)
            for (int list = 0; list < 2; ++list)
                for (const fibSegment& s : list ? Elems()[static_cast<size_t>(e)].fibrePaths
                                                : Elems()[static_cast<size_t>(e)].fibreStrings)
                    out.push_back({static_cast<double>(e), static_cast<double>(list), s.start.x, s.start.z, s.end.x,
                                   s.end.z, s.length, static_cast<double>(s.group)});
        // The two ways may reach the pieces in a different order; sorted, they compare as sets
        // would, with repeats still counted.
        std::sort(out.begin(), out.end());
        return out;
    }
};

// Quiet boxes: the bench shows none.
struct MeshBenchQuietSink : platform::MessageSink {
    // Answers OK at once, so that a message raised while the sail is built or meshed cannot stop
    // the run to wait for a user.
    int Show(const platform::MessageBoxRequest&) override { return IDOK; }
};

// The reference main with ten bundles of four yarns laid up its own surface.
struct MeshFibredMain {
    // The order of the members matters when they are destroyed, last one first: the layout goes
    // before the mold it points to, and the mold before the sail it was made from.
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(referencedesigns::SailKind::Main);
    std::unique_ptr<CVSSailMold> mold;
    CSailFiberLayout layout;
    FiberMaterial* yarn = new FiberMaterial(CString("BenchMeshYarn"), 1.0, 1.0, 0.3, 1400.0, 1000.0);
    CFiberHeadConfig* head = new CFiberHeadConfig;

    MeshFibredMain()
    {
        platform::SetMessageSink(std::make_shared<MeshBenchQuietSink>());
        sail->rebuild_surface();
        mold = std::make_unique<CVSSailMold>(sail.get());
        // The yarn, and the head further down, are added to their libraries before their ids are
        // read. The head knows its yarns and the bundles know their head by id alone.
        GetGlobalSettings()->GetFiberMaterialLib().Add(yarn);
        head->SetName("BenchMeshHead");
        head->SetNumStrings(4);
        // Four strings have three gaps, each of 2000 units, which is 2 cm.
        for (int i = 0; i < 3; ++i)
            head->SetSpacing(2000, i);
        head->SetMaterials({yarn->GetId(), yarn->GetId(), yarn->GetId(), yarn->GetId()});
        GetGlobalSettings()->GetFiberHeadConfigLib().Add(head);
        layout.SetMold(mold.get());
        for (int i = 0; i < 10; ++i) {
            auto* bundle = new CSailFiberBundle(CSailFiberBundle::free_end, CSailFiberBundle::free_end, 0, 0,
                                                mold.get(), false);
            // Starts are 0.085 apart and a bundle is 0.06 wide there, so neighbours leave a gap of
            // 0.025. The last one, i = 9, has z = 0.815 and its second edge ends at 0.915, so all
            // ten stay below 1.
            const double z = 0.05 + 0.085 * i;
            bundle->SetEdgeCurve(0, testsupport::StraightOutline(0.02, z, 0.95, z + 0.05));
            bundle->SetEdgeCurve(1, testsupport::StraightOutline(0.02, z + 0.06, 0.9, z + 0.1));
            bundle->SetNumPaths(8);
            bundle->SetHeadConfig(head->GetId());
            layout.AddNewBundle(bundle);
        }
        sail->SetFiberLayout(&layout);
    }
    // The layout is a member and is destroyed after this body but before the sail, so the sail
    // must let go of its pointer to it first.
    ~MeshFibredMain() { sail->SetFiberLayout(nullptr); }
};

// Built on the first call and then shared by both fibre benchmarks at every mesh size, so its cost
// falls outside the timed loops.
MeshFibredMain& MeshFibred()
{
    static MeshFibredMain main;
    return main;
}

// The main meshed with that many luff segments, once per count.
MeshPlainPiecesBuilder& MeshFibredMesh(int luffSegments)
{
    static std::map<int, std::unique_ptr<MeshPlainPiecesBuilder>> meshes;
    // A count not seen before gets a null entry here, which is the sign that the mesh has still to
    // be built. The benchmarks call this ahead of their loops, so meshing is not timed.
    auto& mesh = meshes[luffSegments];
    if (!mesh) {
        mesh = std::make_unique<MeshPlainPiecesBuilder>();
        mesh->BuildMesh(MeshFibred().sail.get(), luffSegments, false, true, 0.01, 1.0, false, false, false, false, false,
                        nullptr, 0, 0.0, 1, MeshReefingOptions(), 1.0, false, 0.3, false);
    }
    return *mesh;
}

// Leaves the plain loop's pieces in the mesh, so the caller has to clear them before it fills the
// mesh again.
bool MeshSamePieces(MeshPlainPiecesBuilder& mesh)
{
    mesh.ClearPieces();
    mesh.SetElementsFiberProperties(MeshFibred().sail.get());
    const auto boxed = mesh.Pieces();
    mesh.ClearPieces();
    mesh.PlainFibres(MeshFibred().sail.get());
    const auto plain = mesh.Pieces();
    // The values are compared exactly, with no tolerance. The test for empty is needed because two
    // passes that both found nothing would also agree.
    return !boxed.empty() && boxed == plain;
}

void BM_SetElementsFiberProperties(benchmark::State& state)
{
    MeshPlainPiecesBuilder& mesh = MeshFibredMesh(static_cast<int>(state.range(0)));
    if (!MeshSamePieces(mesh)) {
        state.SkipWithError("the boxed pass and the plain loop give different pieces");
        return;
    }
    // Clearing is inside the timed loop here and in the plain-loop benchmark alike, so it weighs
    // on both. After the last round the pieces stay in place for the counter below.
    for (auto _ : state) {
        mesh.ClearPieces();
        mesh.SetElementsFiberProperties(MeshFibred().sail.get());
    }
    state.counters["elements"] = mesh.GetNumElems();
    state.counters["pieces"] = static_cast<double>(mesh.Pieces().size());
}
// The argument is the number of luff segments. Doubling it makes about four times the elements.
BENCHMARK(BM_SetElementsFiberProperties)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_SetElementsFiberPropertiesPlainLoop(benchmark::State& state)
{
    // The pieces are not compared here; that check belongs to the benchmark of the boxed pass.
    MeshPlainPiecesBuilder& mesh = MeshFibredMesh(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        mesh.ClearPieces();
        mesh.PlainFibres(MeshFibred().sail.get());
    }
    state.counters["elements"] = mesh.GetNumElems();
}
BENCHMARK(BM_SetElementsFiberPropertiesPlainLoop)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

// The reference main on its panel mold with the ten tape groups, meshed.
struct MeshTapedMain : testsupport::TapedPanelMold {
    MeshPlainPiecesBuilder mesh;

    MeshTapedMain() : testsupport::TapedPanelMold(8, "Mesh bench tape head")
    {
        // The base class has already made the sail, mold, layout and machine. The groups go into
        // the layout, and the layout onto the sail, before the mesh is built.
        AddTenTapeGroups(layout, mold.get(), machine, true);
        sail->SetTapeLayout(&layout);
        // The same meshing arguments as the fibre mesh at 50 luff segments, so the tape and fibre
        // figures come from like meshes.
        mesh.BuildMesh(sail.get(), 50, false, true, 0.01, 1.0, false, false, false, false, false, nullptr, 0, 0.0, 1,
                       MeshReefingOptions(), 1.0, false, 0.3, false);
    }
};

MeshTapedMain& MeshTaped()
{
    static MeshTapedMain main;
    return main;
}

void BM_SetElementsTapeProperties(benchmark::State& state)
{
    MeshTapedMain& t = MeshTaped();
    for (auto _ : state) {
        t.mesh.ClearPieces();
        t.mesh.SetElementsTapeProperties(t.sail.get());
    }
    // Counted once after the loop, from what the last round left in the elements.
    int pieces = 0;
    for (int e = 0; e < t.mesh.GetNumElems(); ++e)
        pieces += static_cast<int>(t.mesh.GetElems()[e].tapes.size());
    state.counters["elements"] = t.mesh.GetNumElems();
    state.counters["pieces"] = pieces;
}
BENCHMARK(BM_SetElementsTapeProperties)->Unit(benchmark::kMillisecond);

void BM_SetElementsTapePropertiesPlainLoop(benchmark::State& state)
{
    MeshTapedMain& t = MeshTaped();
    int crossings = 0;
    // No clearing is needed, since PlainTapes leaves the elements as they are.
    for (auto _ : state)
        crossings = t.mesh.PlainTapes(t.sail.get());
    state.counters["elements"] = t.mesh.GetNumElems();
    // These are points where tow edges cross element edges, not tape pieces, so the number is not
    // to be held against the "pieces" counter of the pass.
    state.counters["crossings"] = crossings;
}
BENCHMARK(BM_SetElementsTapePropertiesPlainLoop)->Unit(benchmark::kMillisecond);

} // namespace
