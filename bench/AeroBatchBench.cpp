// A batch of 36 two-sail cases (13 x 13 and 21 x 21 nodes) run on the batch pool at 1,
// 2 and 4 threads, beside `xargs -P 1/2/4` running `quorr_aero_batch run` once per case,
// as a job array runs a batch one process per case. The pool's build phase (the batch
// list's copies) is reported apart from its runs, with the runs' CPU time per case and
// their page faults; beside them, 2 and 4 serial runs as separate processes side by side,
// the CPU a case the machine itself gives when that many cores work at once. Run it
// pinned to 4 cores (taskset -c 0-3) for the widths to mean what they say.
#include "analysis/aero/AeroMultiSail.h"
#include "analysis/aero/BatchAeroPool.h"
#include "analysis/aero/CBatchAero.h"
#include "platform/Archive.h"
#include "platform/File.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// A cambered sail of n x n nodes, 3 m chord and 10 m high, `offset` m to windward.
CAeroSailData* AeroBatchBenchSail(int n, double offset)
{
    std::vector<Point3d> nodes;
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            const double t = c / (n - 1.0);
            nodes.emplace_back(offset + 3 * t, 0.3 * t * (1 - t), 0.5 + 10.0 * r / (n - 1));
        }
    return new CAeroSailData(nodes.data(), n, n, nullptr, 0, 0, nullptr);
}

// The base analysis, its stored file and the 36 configurations, made once.
struct AeroBatchBenchFiles {
    std::string folder;
    std::string base;
    std::string config;
    AeroMultiSail analysis;

    explicit AeroBatchBenchFiles(int nodes)
    {
        char pattern[] = "/tmp/quorr-aero-batch-bench-XXXXXX";
        folder = ::mkdtemp(pattern);
        base = folder + "/base.bin";
        config = folder + "/configs.txt";
        analysis.AddSail(AeroBatchBenchSail(nodes, 0.0));
        analysis.AddSail(AeroBatchBenchSail(nodes, -4.0));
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

AeroBatchBenchFiles& AeroBatchBenchInput(int nodes)
{
    static AeroBatchBenchFiles small(13);
    static AeroBatchBenchFiles large(21);
    return nodes == 13 ? small : large;
}

struct AeroBatchBenchUsage {
    double cpu;
    double faults;
};

AeroBatchBenchUsage AeroBatchBenchNow()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    return {seconds(usage.ru_utime) + seconds(usage.ru_stime), static_cast<double>(usage.ru_minflt + usage.ru_majflt)};
}

std::string AeroBatchBenchProgram()
{
    return (std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "tools" / "quorr_aero_batch")
        .string();
}

void BM_AeroBatchPool(benchmark::State& state)
{
    AeroBatchBenchFiles& input = AeroBatchBenchInput(static_cast<int>(state.range(0)));
    double build = 0;
    double run = 0;
    double cpu = 0;
    double faults = 0;
    int rounds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        CBatchAero batch(&input.analysis);
        batch.SetWriteConfigLog(false);
        batch.LoadBatchConfig(input.config.c_str());
        const AeroBatchBenchUsage u1 = AeroBatchBenchNow();
        const auto t1 = std::chrono::steady_clock::now();
        BatchAeroPool::Options options;
        options.threads = static_cast<int>(state.range(1));
        BatchAeroPool::Run(*batch.GetBatchList(), options);
        const auto t2 = std::chrono::steady_clock::now();
        const AeroBatchBenchUsage u2 = AeroBatchBenchNow();
        cpu += u2.cpu - u1.cpu;
        faults += u2.faults - u1.faults;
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
    state.counters["cpu_ms_per_case"] = cpu / rounds / 36 * 1e3;
    state.counters["faults_per_case"] = faults / rounds / 36;
}
BENCHMARK(BM_AeroBatchPool)
    ->ArgsProduct({{13, 21}, {1, 2, 4}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();

// The machine's own bound for the pool's CPU a case: as many processes as the pool has
// workers, side by side on the same cores, each running the 36 cases serially, started
// together once each has built its list. They share the cores' caches, memory and clock
// as the workers do and nothing else; what a pool's case costs above theirs is the pool's.
void BM_AeroBatchSideBySide(benchmark::State& state)
{
    AeroBatchBenchFiles& input = AeroBatchBenchInput(static_cast<int>(state.range(0)));
    const int processes = static_cast<int>(state.range(1));
    double run = 0;
    double cpu = 0;
    double slowest = 0;
    int rounds = 0;
    for (auto _ : state) {
        int ready[2];
        int go[2];
        int back[2];
        if (::pipe(ready) != 0 || ::pipe(go) != 0 || ::pipe(back) != 0) {
            state.SkipWithError("no pipe");
            return;
        }
        std::vector<pid_t> children;
        for (int k = 0; k < processes; ++k) {
            const pid_t child = ::fork();
            if (child == 0) {
                ::close(ready[0]);
                ::close(go[1]);
                ::close(back[0]);
                CBatchAero batch(&input.analysis);
                batch.SetWriteConfigLog(false);
                batch.LoadBatchConfig(input.config.c_str());
                char token = 'r';
                const bool started = ::write(ready[1], &token, 1) == 1 && ::read(go[0], &token, 1) == 1;
                const double before = AeroBatchBenchNow().cpu;
                BatchAeroPool::Options options;
                options.threads = 1;
                BatchAeroPool::Run(*batch.GetBatchList(), options);
                const double seconds = AeroBatchBenchNow().cpu - before;
                const bool sent = started && ::write(back[1], &seconds, sizeof seconds) == sizeof seconds;
                ::_exit(sent ? 0 : 1); // the parent's files and list stay its own
            }
            children.push_back(child);
        }
        ::close(ready[1]);
        ::close(go[0]);
        ::close(back[1]);
        char token = 0;
        int readied = 0;
        while (readied < processes && ::read(ready[0], &token, 1) == 1)
            ++readied;
        const auto t0 = std::chrono::steady_clock::now();
        const std::string tokens(static_cast<size_t>(processes), 'g');
        const bool released = ::write(go[1], tokens.data(), tokens.size()) == static_cast<ssize_t>(tokens.size());
        ::close(go[1]);
        std::vector<double> seconds;
        double s = 0;
        while (static_cast<int>(seconds.size()) < processes && ::read(back[0], &s, sizeof s) == sizeof s)
            seconds.push_back(s);
        const auto t1 = std::chrono::steady_clock::now();
        ::close(ready[0]);
        ::close(back[0]);
        bool ok = released && readied == processes && static_cast<int>(seconds.size()) == processes;
        for (pid_t child : children) {
            int status = 0;
            ok = ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0 && ok;
        }
        if (!ok) {
            state.SkipWithError("a process failed");
            return;
        }
        double sum = 0;
        for (double one : seconds) {
            sum += one;
            slowest = std::max(slowest, one);
        }
        cpu += sum / processes;
        run += std::chrono::duration<double>(t1 - t0).count();
        ++rounds;
    }
    state.counters["cases"] = 36;
    state.counters["processes"] = processes;
    state.counters["run_ms"] = run / rounds * 1e3;
    state.counters["cpu_ms_per_case"] = cpu / rounds / 36 * 1e3;
    state.counters["slowest_cpu_ms_per_case"] = slowest / 36 * 1e3;
}
BENCHMARK(BM_AeroBatchSideBySide)
    ->ArgsProduct({{13, 21}, {2, 4}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();

void BM_AeroBatchXargs(benchmark::State& state)
{
    AeroBatchBenchFiles& input = AeroBatchBenchInput(13);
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
