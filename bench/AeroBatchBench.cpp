// A batch of 36 two-sail cases run on the batch pool at 1, 2 and 4 threads, beside
// `xargs -P 1/2/4` running `quorr_aero_batch run` once per case, as a job array runs a
// batch one process per case. The pool's build phase (the batch list's copies) is
// reported apart from its runs.
#include "analysis/aero/AeroMultiSail.h"
#include "analysis/aero/BatchAeroPool.h"
#include "analysis/aero/CBatchAero.h"
#include "platform/Archive.h"
#include "platform/File.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A cambered sail of 13 x 13 nodes, 3 m chord and 10 m high, `offset` m to windward.
CAeroSailData* AeroBatchBenchSail(double offset)
{
    std::vector<Point3d> nodes;
    for (int r = 0; r < 13; ++r)
        for (int c = 0; c < 13; ++c) {
            const double t = c / 12.0;
            nodes.emplace_back(offset + 3 * t, 0.3 * t * (1 - t), 0.5 + 10.0 * r / 12);
        }
    return new CAeroSailData(nodes.data(), 13, 13, nullptr, 0, 0, nullptr);
}

// The base analysis, its stored file and the 36 configurations, made once.
struct AeroBatchBenchFiles {
    std::string folder;
    std::string base;
    std::string config;
    AeroMultiSail analysis;

    AeroBatchBenchFiles()
    {
        char pattern[] = "/tmp/quorr-aero-batch-bench-XXXXXX";
        folder = ::mkdtemp(pattern);
        base = folder + "/base.bin";
        config = folder + "/configs.txt";
        analysis.AddSail(AeroBatchBenchSail(0.0));
        analysis.AddSail(AeroBatchBenchSail(-4.0));
        {
            CFile file(base.c_str(), CFile::modeCreate | CFile::modeWrite);
            CArchive ar(&file, CArchive::store);
            analysis.Serialize(ar);
            ar.Close();
            file.Close();
        }
        std::FILE* f = std::fopen(config.c_str(), "w");
        std::fprintf(f, "36\n");
        for (int s = 0; s < 6; ++s)
            for (int a = 0; a < 6; ++a)
                std::fprintf(f, "c%d,%d,%d,0,%d,3,%d,12,0,0\n", s * 6 + a, 4 + 2 * s, 10 + 2 * s, 5 * (a % 3), 25 + 5 * a);
        std::fclose(f);
    }
    ~AeroBatchBenchFiles()
    {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

AeroBatchBenchFiles& AeroBatchBenchInput()
{
    static AeroBatchBenchFiles files;
    return files;
}

std::string AeroBatchBenchProgram()
{
    return (std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "tools" / "quorr_aero_batch")
        .string();
}

void BM_AeroBatchPool(benchmark::State& state)
{
    AeroBatchBenchFiles& input = AeroBatchBenchInput();
    double build = 0;
    double run = 0;
    int rounds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        CBatchAero batch(&input.analysis);
        batch.SetWriteConfigLog(false);
        batch.LoadBatchConfig(input.config.c_str());
        const auto t1 = std::chrono::steady_clock::now();
        BatchAeroPool::Options options;
        options.threads = static_cast<int>(state.range(0));
        BatchAeroPool::Run(*batch.GetBatchList(), options);
        const auto t2 = std::chrono::steady_clock::now();
        build += std::chrono::duration<double>(t1 - t0).count();
        run += std::chrono::duration<double>(t2 - t1).count();
        ++rounds;
        for (AeroMultiSail* a : *batch.GetBatchList())
            delete a;
        delete batch.GetBatchList();
    }
    state.counters["cases"] = 36;
    state.counters["build_ms"] = build / rounds * 1e3;
    state.counters["run_ms"] = run / rounds * 1e3;
}
BENCHMARK(BM_AeroBatchPool)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void BM_AeroBatchXargs(benchmark::State& state)
{
    AeroBatchBenchFiles& input = AeroBatchBenchInput();
    const std::string program = AeroBatchBenchProgram();
    if (!std::filesystem::exists(program)) {
        state.SkipWithError("quorr_aero_batch is not built");
        return;
    }
    const std::string out = input.folder + "/rows";
    std::filesystem::create_directories(out);
    const std::string command = "seq 0 35 | xargs -P " + std::to_string(state.range(0)) + " -I{} " + program + " run " +
                                input.base + " " + input.config + " --case {} --out " + out;
    for (auto _ : state)
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("a case failed");
    state.counters["cases"] = 36;
}
BENCHMARK(BM_AeroBatchXargs)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

} // namespace
