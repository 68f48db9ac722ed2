// The co-rotational frame element's end forces and tangent, as the solver asks for them
// once per element and Newton iteration: ours (closed-form derivative, one level of
// differences for the geometric part) beside the nested difference quotients the
// element used before, rebuilt here on its public deformations.
#include "analysis/rigbeam/nlbeam/CorotationalBeam.h"

#include <benchmark/benchmark.h>

#include <array>
#include <vector>

namespace {

using nlbeam::CorotationalBeam;
using nlbeam::NodeState;
using nlbeam::Vec3;

// A beam together with the displaced state of its two nodes, built before timing so that the
// measured loops only read it; ends[0] is the beam's start and ends[1] its far end.
struct BenchElementState {
    CorotationalBeam beam;
    NodeState ends[2];
};

// A mast segment of 0.1 m, bent, twisted, stretched and turned as a loaded rig leaves it.
std::vector<BenchElementState> BenchElementStates()
{
    const auto k = CorotationalBeam::IsotropicStiffness(7e10, 2.6e10, 4e-4, {2e-7, 1e-7, 1.5e-7});
    std::vector<BenchElementState> states;
    for (int i = 0; i < 16; ++i) {
        // s runs from 0 to 0.015, so the sixteen elements differ slightly in forces, positions and
        // rotations.
        const double s = 0.001 * i;
        const Vec3 start0{0.0, 0.0, 0.1 * i};
        const Vec3 start1{0.0, 0.0, 0.1 * (i + 1)};
        BenchElementState e{CorotationalBeam(start0, start1, k, {-8000.0, 5.0, 40.0 * s, -20.0, 30.0, 10.0}), {}};
        const nlbeam::Mat3 whole = nlbeam::RotationFromVector({0.02 + s, -0.03, 0.01});
        e.ends[0].position = {0.01 * s, 0.02 * s, start0[2]};
        // The far node moves by (0.003, -0.002, -0.0001) relative to the start node, so the chord
        // is sqrt(0.003² + 0.002² + 0.0999²), about 0.09997 m against the initial 0.1 m.
        e.ends[1].position = {0.01 * s + 0.003, 0.02 * s - 0.002, start1[2] - 0.0001};
        // Both nodes carry the same whole rotation, so they turn against each other only through
        // the small factors multiplied on its left.
        e.ends[0].rotation = nlbeam::Mul(nlbeam::RotationFromVector({0.004, -0.01 - s, 0.002}), whole);
        e.ends[1].rotation = nlbeam::Mul(nlbeam::RotationFromVector({-0.003, 0.012, 0.004 + s}), whole);
        states.push_back(e);
    }
    return states;
}

// The earlier tangent: the deformations' gradient by central quotients, and its change
// with the forces held by one-sided quotients of that gradient.
void NestedGradient(const CorotationalBeam& beam, const NodeState& e0, const NodeState& e1, std::array<double, 72>& b)
{
    constexpr double inner = 1e-5;
    // The position step scales with the element: a 0.1 m beam gives 1e-5 * 0.1 = 1e-6 m, while
    // rotations use 1e-5 rad directly.
    const double hx = inner * beam.StartLength();
    for (int c = 0; c < 3; ++c) {
        NodeState plus = e1;
        NodeState minus = e1;
        plus.position[c] += hx;
        minus.position[c] -= hx;
        const nlbeam::Natural6 dp = beam.Deformations(e0, plus);
        const nlbeam::Natural6 dm = beam.Deformations(e0, minus);
        for (int r = 0; r < 6; ++r) {
            const double g = (dp[r] - dm[r]) / (2.0 * hx);
            // b holds six rows of twelve columns: start position 0-2, start rotation 3-5, end
            // position 6-8, end rotation 9-11. Deformation r = 1 against end position c = 2 lands
            // at 12 + 6 + 2 = 20.
            b[12 * r + 6 + c] = g;
            // Shifting both nodes alike leaves the deformations unchanged, so the start columns
            // are the negated end columns and need no calls of their own.
            b[12 * r + c] = -g;
        }
    }
    for (int c = 0; c < 3; ++c) {
        Vec3 w{};
        w[c] = inner;
        const nlbeam::Mat3 turnPlus = nlbeam::RotationFromVector(w);
        w[c] = -inner;
        const nlbeam::Mat3 turnMinus = nlbeam::RotationFromVector(w);
        NodeState p0 = e0, m0 = e0, p1 = e1, m1 = e1;
        // The small turn multiplies from the left, so the perturbed matrix is still a rotation,
        // which adding a step to its entries would not ensure.
        p0.rotation = nlbeam::Mul(turnPlus, e0.rotation);
        m0.rotation = nlbeam::Mul(turnMinus, e0.rotation);
        p1.rotation = nlbeam::Mul(turnPlus, e1.rotation);
        m1.rotation = nlbeam::Mul(turnMinus, e1.rotation);
        const nlbeam::Natural6 a = beam.Deformations(p0, e1);
        const nlbeam::Natural6 bm = beam.Deformations(m0, e1);
        const nlbeam::Natural6 c1 = beam.Deformations(e0, p1);
        const nlbeam::Natural6 d1 = beam.Deformations(e0, m1);
        for (int r = 0; r < 6; ++r) {
            b[12 * r + 3 + c] = (a[r] - bm[r]) / (2.0 * inner);
            b[12 * r + 9 + c] = (c1[r] - d1[r]) / (2.0 * inner);
        }
    }
}

// With B the gradient and f the end results, the force is Bᵀf and the tangent is Bᵀ(stiffness /
// length)B plus the change of Bᵀ with f held. The gradient is built ten times, once at the given
// state and once for each of nine moved states, at 18 Deformations calls each: 180 per element.
void NestedEvaluate(const CorotationalBeam& beam, const NodeState& e0, const NodeState& e1, nlbeam::Force12& force,
                    nlbeam::Tangent144& k, const nlbeam::Stiffness36& stiffness)
{
    std::array<double, 72> b{};
    NestedGradient(beam, e0, e1, b);
    const nlbeam::Natural6 f = beam.EndResults(e0, e1);
    for (int j = 0; j < 12; ++j) {
        double s = 0.0;
        for (int r = 0; r < 6; ++r)
            s += b[12 * r + j] * f[r];
        force[j] = s;
    }
    const double length = beam.StartLength();
    std::array<double, 72> kb{};
    for (int r = 0; r < 6; ++r)
        for (int j = 0; j < 12; ++j) {
            double s = 0.0;
            for (int m = 0; m < 6; ++m)
                s += stiffness[6 * r + m] * b[12 * m + j];
            kb[12 * r + j] = s / length;
        }
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 12; ++j) {
            double s = 0.0;
            for (int r = 0; r < 6; ++r)
                s += b[12 * r + i] * kb[12 * r + j];
            // Plain assignment discards the tangent left by the previous element; column() only
            // adds, so this product has to be complete before it runs.
            k[12 * i + j] = s;
        }
    constexpr double outer = 1e-6;
    std::array<double, 72> moved{};
    // Adds the geometric part of column j: the one-sided change of Bᵀ over the step, times the
    // unchanged f. It reads moved, so NestedGradient must have filled that for the same
    // perturbation; it rewrites all 72 entries, so nothing needs clearing between calls.
    auto column = [&](int j, double step) {
        for (int i = 0; i < 12; ++i) {
            double s = 0.0;
            for (int r = 0; r < 6; ++r)
                s += (moved[12 * r + i] - b[12 * r + i]) * f[r];
            k[12 * i + j] += s / step;
        }
    };
    for (int c = 0; c < 3; ++c) {
        NodeState plus = e1;
        plus.position[c] += outer * length;
        NestedGradient(beam, e0, plus, moved);
        column(6 + c, outer * length);
        // Column 6 + c now holds both its material and geometric parts, so its negative replaces
        // the whole start position column. Copying before column() would lose the geometric part.
        for (int i = 0; i < 12; ++i)
            k[12 * i + c] = -k[12 * i + 6 + c];
    }
    for (int c = 0; c < 3; ++c) {
        Vec3 w{};
        w[c] = outer;
        const nlbeam::Mat3 turn = nlbeam::RotationFromVector(w);
        NodeState t0 = e0;
        t0.rotation = nlbeam::Mul(turn, e0.rotation);
        // Each node is turned by itself while the other keeps its given state, since their
        // rotations have separate columns.
        NestedGradient(beam, t0, e1, moved);
        column(3 + c, outer);
        NodeState t1 = e1;
        t1.rotation = nlbeam::Mul(turn, e1.rotation);
        NestedGradient(beam, e0, t1, moved);
        column(9 + c, outer);
    }
}

void BM_CorotationalBeamTangent(benchmark::State& state)
{
    const std::vector<BenchElementState> elements = BenchElementStates();
    nlbeam::Force12 force{};
    nlbeam::Tangent144 tangent{};
    for (auto _ : state)
        for (const BenchElementState& e : elements) {
            e.beam.Evaluate(e.ends[0], e.ends[1], force, &tangent);
            benchmark::DoNotOptimize(tangent.data());
        }
    // Items are elements, so the reported rate is element evaluations per second, sixteen to an
    // iteration.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(elements.size()));
}
BENCHMARK(BM_CorotationalBeamTangent)->Unit(benchmark::kMicrosecond);

// The reference: the same elements' forces and tangent by the nested quotients.
void BM_CorotationalBeamTangentNestedQuotients(benchmark::State& state)
{
    const std::vector<BenchElementState> elements = BenchElementStates();
    // Has to repeat the arguments in BenchElementStates: NestedEvaluate takes the material part
    // from this k but the end forces from the beam.
    const auto k = CorotationalBeam::IsotropicStiffness(7e10, 2.6e10, 4e-4, {2e-7, 1e-7, 1.5e-7});
    nlbeam::Force12 force{};
    nlbeam::Tangent144 tangent{};
    for (auto _ : state)
        for (const BenchElementState& e : elements) {
            NestedEvaluate(e.beam, e.ends[0], e.ends[1], force, tangent, k);
            benchmark::DoNotOptimize(tangent.data());
        }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(elements.size()));
}
BENCHMARK(BM_CorotationalBeamTangentNestedQuotients)->Unit(benchmark::kMicrosecond);

} // namespace
