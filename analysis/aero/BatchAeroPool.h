// Runs the analyses of a batch list on the cores the process may use: a few worker
// threads each take the next case in list order, initialise and solve it, and keep its
// outcome. The list is built beforehand on the caller's thread; a worker touches only
// its own case. Beyond one machine a batch runs as one process per case
// (tools/quorr_aero_batch) under an existing scheduler.
#pragma once

#include "analysis/aero/AeroMultiSail.h"

#include <atomic>
#include <functional>
#include <list>
#include <vector>

class BatchAeroPool {
public:
    struct Options {
        // Workers; 0 or less: one per CPU this process may run on (its affinity mask, as
        // taskset, a batch scheduler or a container sets it). Never more than the cases.
        int threads = 0;
        // Called after each case with the number of cases finished so far and the
        // total, from the worker that finished it, one call at a time.
        std::function<void(int done, int total)> progress;
        // Called after each case with its place in the list, its outcome and the
        // seconds it took, under the same rule as progress (and before it).
        std::function<void(int index, AeroMultiSail::RunStatus status, double seconds)> finished;
        // Read between cases: once set, no further case starts (they stay NotRun).
        const std::atomic<bool>* cancel = nullptr;
    };

    // Each case's outcome, in list order.
    static std::vector<AeroMultiSail::RunStatus> Run(const std::list<AeroMultiSail*>& cases, const Options& options);
    // One case as every path runs it: placed in its sailing position, then solved (in
    // the buffers of `workspace` when given, as each worker does from case to case).
    static AeroMultiSail::RunStatus RunCase(AeroMultiSail& analysis);
    static AeroMultiSail::RunStatus RunCase(AeroMultiSail& analysis, AeroMultiSail::Workspace& workspace);
    // The workers Run starts for this many cases with `threads` asked for (as Options::threads).
    static int Workers(int threads, int cases);
    // The CPUs in this thread's affinity mask; the hardware's threads where it cannot be read.
    static int UsableCpus();
};
