// Building a whole rig's beam and cable model (every spar, then every wire) of the
// reference sloop and of the two-mast rig with runners, at segment lengths of 1, 0.1 and
// 0.02 m; beside plain loops that place the same node positions into a vector, and the
// same node and element records into vectors; and beside the rig geometry alone that a
// build asks for, so the builder's own share of a build can be told from the rig's.
#include "ReferenceDesigns.h"
#include "analysis/rigbeam/CBeamAnalysisNew.h"
#include "rig/CRigData.h"
#include "rig/CRigDiamond.h"
#include "rig/CRigSpreader.h"
#include "rig/MastCore.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr double kSegmentLengths[] = {1.0, 0.1, 0.02};

std::unique_ptr<CRigData> BenchRig(int kind)
{
    return kind == 0 ? referencedesigns::MakeRig() : referencedesigns::MakeTwoMastRig();
}

void BM_RigModelBuildSparsAndCables(benchmark::State& state)
{
    std::unique_ptr<CRigData> rig = BenchRig(static_cast<int>(state.range(0)));
    const double L = kSegmentLengths[state.range(1)];
    CBeamAnalysisNew model(std::vector<StructAnalysisFEM*>{}, rig.get());
    model.Init(nullptr);
    for (auto _ : state) {
        model.BuildSparsAndCables(L, false);
        benchmark::DoNotOptimize(model.getElements().getElements().size());
    }
    state.counters["nodes"] = static_cast<double>(model.getNodes().getNodes().size());
    state.SetComplexityN(static_cast<int64_t>(model.getNodes().getNodes().size()));
}
BENCHMARK(BM_RigModelBuildSparsAndCables)
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->ArgNames({"rig", "L"})
    ->Unit(benchmark::kMicrosecond);

// Asks the rig what BuildSparsAndCables (without sails or gaff) asks it, call for call,
// in the build's order and with the build's heights kept as the build keeps them: the
// bend state, each mast's centre line, its insertion heights and the mast points at
// them, the key heights, each strut's side points; then every wire's end points. No
// node or element is made.
class RigQueriesOfABuild : public CBeamAnalysisNew {
public:
    using CBeamAnalysisNew::CBeamAnalysisNew;

    void Ask()
    {
        const ActiveMast state = usePreBend ? MAST_PRE_BEND : MAST_MAX_BEND;
        rig->SetActiveMast(state);
        OpenBuildContext();
        struct Closing {
            RigQueriesOfABuild& self;
            ~Closing() { self.CloseBuildContext(); }
        } closing{*this};
        for (size_t i = 0; i < mastData.size(); ++i) {
            const int m = mastData[i].GetMastIndex();
            int count = 0;
            std::unique_ptr<Point3d[]> curve(rig->GetCentreLineMastPointsFromBaseAbsSI(state, count, m));
            benchmark::DoNotOptimize(curve.get());
            const std::vector<double> heights = GetMastInsertionPointHeights(m);
            benchmark::DoNotOptimize(heights.data());
            AskKeyHeights(m);
            AskStrutPoints(m);
        }
        for (const RigCable& c : rigCables.getRigCables()) {
            if (!c.isEnabled() || !c.GetUserEnabled())
                continue;
            benchmark::DoNotOptimize(c.getEndPoint0());
            benchmark::DoNotOptimize(c.getEndPoint1());
        }
    }

private:
    void AskKeyHeights(int m)
    {
        auto pos = [&](double h) { benchmark::DoNotOptimize(MastHeightAt(m, h)); };
        if (rig->GetMastCollarHeight(m) > 0.0)
            pos(rig->GetMastCollarHeight(m));
        if (rig->GetBoomHeight(m) > 0)
            pos(rig->GetBoomHeight(m));
        if (rig->GetShroudHeight(m) > 0)
            pos(rig->GetShroudHeight(m));
        if (m == 0) {
            if (rig->GetSpinHoist() > 0)
                pos(rig->GetSpinHoist());
            if (rig->GetSpinPoleHeight() > 0)
                pos(rig->GetSpinPoleHeight());
        }
        benchmark::DoNotOptimize(rig->GetVangPos(m));
        double luffEnd = 0.0;
        if (!MainsailHeadHeight(m, luffEnd) && rig->GetBoomHeight(m) + rig->GetMaxP(m) > 0)
            pos(rig->GetBoomHeight(m) + rig->GetMaxP(m));
    }

    void AskStrutPoints(int m)
    {
        MastCore* owner = StrutOwner(m);
        if (owner == nullptr)
            return;
        std::vector<Point3d> port;
        std::vector<Point3d> starboard;
        auto bothSides = [&](CRigSpreader* strut) {
            if (strut == nullptr)
                return;
            port.clear();
            starboard.clear();
            strut->GetSpreaderPointsSI(port, starboard);
            benchmark::DoNotOptimize(port.data());
            benchmark::DoNotOptimize(starboard.data());
        };
        for (CRigSpreader* s : owner->GetSpreaders())
            bothSides(s);
        for (CRigDiamond* d : owner->GetDiamonds())
            bothSides(d);
        for (CRigDiamond* j : owner->GetJumpers())
            bothSides(j);
    }
};

// What a build cannot avoid: the rig's own geometry for the same rig and bend state.
void BM_RigModelBuildRigQueries(benchmark::State& state)
{
    std::unique_ptr<CRigData> rig = BenchRig(static_cast<int>(state.range(0)));
    RigQueriesOfABuild queries(std::vector<StructAnalysisFEM*>{}, rig.get());
    queries.Init(nullptr);
    // A build first, so the wires are in the state a build leaves them.
    queries.BuildSparsAndCables(kSegmentLengths[state.range(1)], false);
    for (auto _ : state)
        queries.Ask();
}
BENCHMARK(BM_RigModelBuildRigQueries)
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->ArgNames({"rig", "L"})
    ->Unit(benchmark::kMicrosecond);

// The built model's node positions and elements, for the references.
struct BuiltRecords {
    std::vector<Point3d> positions;
    std::vector<BeamElem> elements;
};

BuiltRecords BenchBuiltRecords(benchmark::State& state)
{
    std::unique_ptr<CRigData> rig = BenchRig(static_cast<int>(state.range(0)));
    CBeamAnalysisNew model(std::vector<StructAnalysisFEM*>{}, rig.get());
    model.Init(nullptr);
    model.BuildSparsAndCables(kSegmentLengths[state.range(1)], false);
    BuiltRecords built;
    for (const Node& n : model.getNodes().getNodes())
        built.positions.push_back(n.getPosition());
    for (const auto& [id, e] : model.getElements().getElements())
        built.elements.push_back(e);
    return built;
}

// The reference: the same model's node positions, taken before the timing, pushed one
// by one into a fresh vector, as the builder's lists grow.
void BM_PlainLoopNodePlacement(benchmark::State& state)
{
    const std::vector<Point3d> positions = BenchBuiltRecords(state).positions;
    for (auto _ : state) {
        std::vector<Point3d> placed;
        for (const Point3d& p : positions)
            placed.push_back(p);
        benchmark::DoNotOptimize(placed.data());
    }
    state.counters["nodes"] = static_cast<double>(positions.size());
}
BENCHMARK(BM_PlainLoopNodePlacement)
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->ArgNames({"rig", "L"})
    ->Unit(benchmark::kMicrosecond);

// The reference with the records themselves: a node for every position and an element
// of the same kind and section between the same two nodes, each pushed into a vector.
void BM_PlainLoopNodesAndElements(benchmark::State& state)
{
    const BuiltRecords built = BenchBuiltRecords(state);
    const std::vector<Point3d>& positions = built.positions;
    const std::vector<BeamElem>& elements = built.elements;
    for (auto _ : state) {
        std::vector<Node> placedNodes;
        for (const Point3d& p : positions)
            placedNodes.emplace_back(p, false);
        std::vector<BeamElem> placedElements;
        for (const BeamElem& e : elements)
            placedElements.emplace_back(e.type, e.sectionLong, e.sectionTran, e.node0Id, e.node1Id, e.mastIndex, 0);
        benchmark::DoNotOptimize(placedNodes.data());
        benchmark::DoNotOptimize(placedElements.data());
    }
    state.counters["nodes"] = static_cast<double>(positions.size());
    state.counters["elements"] = static_cast<double>(elements.size());
}
BENCHMARK(BM_PlainLoopNodesAndElements)
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->ArgNames({"rig", "L"})
    ->Unit(benchmark::kMicrosecond);

} // namespace
