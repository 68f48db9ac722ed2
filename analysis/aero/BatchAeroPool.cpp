// The batch's own thread pool. Each worker runs whole cases in buffers of its own that
// it keeps from case to case; the dense solve inside a case runs on one OpenBLAS thread
// while the pool runs, so the cores are shared by cases rather than oversubscribed, and
// a case gives the same bytes at any width.
#include "analysis/aero/BatchAeroPool.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <exception>
#include <mutex>
#include <thread>

#include <sched.h>

extern "C" {
void openblas_set_num_threads(int threads);
int openblas_get_num_threads(void);
}

namespace {

// OpenBLAS at one thread for the life of the pool; its earlier width afterwards.
class SingleThreadedBlas {
public:
    SingleThreadedBlas() : m_previous(openblas_get_num_threads()) { openblas_set_num_threads(1); }
    ~SingleThreadedBlas() { openblas_set_num_threads(m_previous); }
    SingleThreadedBlas(const SingleThreadedBlas&) = delete;
    SingleThreadedBlas& operator=(const SingleThreadedBlas&) = delete;

private:
    int m_previous;
};

} // namespace

AeroMultiSail::RunStatus BatchAeroPool::RunCase(AeroMultiSail& analysis)
{
    AeroMultiSail::Workspace workspace;
    return RunCase(analysis, workspace);
}

AeroMultiSail::RunStatus BatchAeroPool::RunCase(AeroMultiSail& analysis, AeroMultiSail::Workspace& workspace)
{
    analysis.Initalise(true);
    analysis.DoAnalysis(workspace);
    return analysis.GetRunStatus();
}

int BatchAeroPool::UsableCpus()
{
    // The mask may name more CPUs than a cpu_set_t holds: the set grows until it fits.
    for (int cpus = CPU_SETSIZE; cpus <= (1 << 16); cpus *= 2) {
        cpu_set_t* set = CPU_ALLOC(cpus);
        if (set == nullptr)
            break;
        const size_t bytes = CPU_ALLOC_SIZE(cpus);
        const bool read = sched_getaffinity(0, bytes, set) == 0;
        const int count = read ? CPU_COUNT_S(bytes, set) : 0;
        const bool tooSmall = !read && errno == EINVAL;
        CPU_FREE(set);
        if (count > 0)
            return count;
        if (!tooSmall)
            break;
    }
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

int BatchAeroPool::Workers(int threads, int cases)
{
    return std::clamp(threads > 0 ? threads : UsableCpus(), 1, std::max(cases, 1));
}

std::vector<AeroMultiSail::RunStatus> BatchAeroPool::Run(const std::list<AeroMultiSail*>& list, const Options& options)
{
    const std::vector<AeroMultiSail*> cases(list.begin(), list.end());
    const int total = static_cast<int>(cases.size());
    std::vector<AeroMultiSail::RunStatus> status(cases.size(), AeroMultiSail::RunStatus::NotRun);
    if (total == 0)
        return status;
    const int threads = Workers(options.threads, total);

    SingleThreadedBlas blas;
    std::atomic<int> next{0};
    std::mutex progressLock;
    int done = 0;
    auto work = [&] {
        AeroMultiSail::Workspace workspace;
        for (;;) {
            if (options.cancel != nullptr && options.cancel->load())
                return;
            const int k = next.fetch_add(1);
            if (k >= total)
                return;
            AeroMultiSail* analysis = cases[static_cast<size_t>(k)];
            const auto start = std::chrono::steady_clock::now();
            // A case that throws (out of memory) stays NotRun; the others go on.
            if (analysis != nullptr) {
                try {
                    status[static_cast<size_t>(k)] = RunCase(*analysis, workspace);
                } catch (const std::exception&) {
                    status[static_cast<size_t>(k)] = AeroMultiSail::RunStatus::NotRun;
                }
            }
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            const std::lock_guard<std::mutex> lock(progressLock);
            if (options.finished)
                options.finished(k, status[static_cast<size_t>(k)], seconds);
            ++done;
            if (options.progress)
                options.progress(done, total);
        }
    };
    {
        std::vector<std::jthread> workers;
        for (int t = 1; t < threads; ++t)
            workers.emplace_back(work);
        work();
    }
    return status;
}
