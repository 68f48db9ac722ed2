// The tension-field law of sailcloth on wrinkled strains, as the membrane solver asks
// for it once per element and Newton iteration: ours (the tension's direction searched
// for the cloth's own stiffness) on an isotropic and a woven cloth, beside the law it
// replaced (the tension along the first principal strain, exact for an isotropic cloth
// only), rebuilt here as a plain loop over the same strains.
#include "analysis/struct/TensionFieldLaw.h"
#include "geometry/ModelRounding.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

using BenchStiffness = std::array<double, 9>;

// t D (N/m) of a 0.3 mm cloth: isotropic, or woven with its warp twice its fill at 0.4 rad.
BenchStiffness BenchCloth(bool woven)
{
    const double warp = 1e9, fill = woven ? 5e8 : 1e9, nu = 0.3, g = woven ? 2e8 : 1e9 / 2.6, angle = woven ? 0.4 : 0.0;
    const double d = 1.0 - nu * nu * fill / warp;
    const double q[9] = {warp / d, nu * fill / d, 0.0, nu * fill / d, fill / d, 0.0, 0.0, 0.0, g};
    const double c = std::cos(angle), s = std::sin(angle);
    const double r[9] = {c * c, s * s, -2.0 * c * s, s * s, c * c, 2.0 * c * s, c * s, -c * s, c * c - s * s};
    BenchStiffness out{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                for (int l = 0; l < 3; ++l)
                    out[static_cast<size_t>(3 * i + j)] += 3e-4 * r[3 * i + k] * q[3 * k + l] * r[3 * j + l];
    return out;
}

// Strains stretched one way and shortened across it, turned through half a turn: all
// wrinkled.
std::vector<std::array<double, 3>> BenchWrinkledStrains()
{
    std::vector<std::array<double, 3>> strains;
    for (int i = 0; i < 256; ++i) {
        const double t = modelunits::kPi * i / 256.0, c = std::cos(t), s = std::sin(t);
        const double e1 = 0.004 + 0.00001 * i, e2 = -0.006;
        strains.push_back({e1 * c * c + e2 * s * s, e1 * s * s + e2 * c * c, 2.0 * (e1 - e2) * c * s});
    }
    return strains;
}

void BM_TensionFieldLaw(benchmark::State& state)
{
    const BenchStiffness C = BenchCloth(state.range(0) != 0);
    const std::vector<std::array<double, 3>> strains = BenchWrinkledStrains();
    const double none[3] = {0.0, 0.0, 0.0};
    for (auto _ : state)
        for (const auto& e : strains) {
            const tensionfield::TensionFieldState s = tensionfield::ApplyTensionFieldLaw(C.data(), e.data(), none, 0.0, 1e-9);
            benchmark::DoNotOptimize(s.resultant[0]);
        }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(strains.size()));
}
BENCHMARK(BM_TensionFieldLaw)->Arg(0)->Arg(1);

// The earlier law: uniaxial tension along the first principal strain, its tangent with
// the turning term of an isotropic cloth.
void BM_PrincipalStrainLaw(benchmark::State& state)
{
    const BenchStiffness C = BenchCloth(state.range(0) != 0);
    const double det = C[0] * (C[4] * C[8] - C[5] * C[7]) - C[1] * (C[3] * C[8] - C[5] * C[6]) +
                       C[2] * (C[3] * C[7] - C[4] * C[6]);
    BenchStiffness K{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const int r0 = (j + 1) % 3, r1 = (j + 2) % 3, c0 = (i + 1) % 3, c1 = (i + 2) % 3;
            K[static_cast<size_t>(3 * i + j)] = (C[static_cast<size_t>(3 * r0 + c0)] * C[static_cast<size_t>(3 * r1 + c1)] -
                                                 C[static_cast<size_t>(3 * r0 + c1)] * C[static_cast<size_t>(3 * r1 + c0)]) /
                                                det;
        }
    const std::vector<std::array<double, 3>> strains = BenchWrinkledStrains();
    for (auto _ : state)
        for (const auto& e : strains) {
            const double mean = 0.5 * (e[0] + e[1]), radius = std::hypot(0.5 * (e[0] - e[1]), 0.5 * e[2]);
            const double angle = 0.5 * std::atan2(e[2], e[0] - e[1]);
            const double c = std::cos(angle), s = std::sin(angle);
            const double m[3] = {c * c, s * s, c * s};
            const double turn[3] = {-2.0 * c * s, 2.0 * c * s, c * c - s * s};
            double k = 0.0;
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j)
                    k += m[i] * K[static_cast<size_t>(3 * i + j)] * m[j];
            const double sigma = (m[0] * e[0] + m[1] * e[1] + m[2] * e[2]) / k;
            double tangent[9];
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j)
                    tangent[3 * i + j] = m[i] * m[j] / k + sigma / (4.0 * radius) * turn[i] * turn[j];
            benchmark::DoNotOptimize(tangent[0]);
            benchmark::DoNotOptimize(mean);
        }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(strains.size()));
}
BENCHMARK(BM_PrincipalStrainLaw)->Arg(0)->Arg(1);

} // namespace
