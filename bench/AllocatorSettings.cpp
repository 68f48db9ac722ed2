// The benches measure our work beside its floor, not glibc's heap heuristics. Left to
// itself, glibc gives the top of the heap back to the kernel whenever more than a
// threshold is free there, and raises that threshold only when a mapped block is freed;
// whether a bench that stores a megabyte a round then pays for every page again (tens
// of microseconds each on a virtual machine) depends on what happened to be freed
// before. Fixed thresholds give every bench, and its floor, the steady heap of a
// long-running host.
#include <malloc.h>

namespace {

constexpr int kMappedFrom = 32 << 20;
constexpr int kTrimAbove = 256 << 20;

const bool kHeapSettled = [] {
    return mallopt(M_MMAP_THRESHOLD, kMappedFrom) == 1 && mallopt(M_TRIM_THRESHOLD, kTrimAbove) == 1;
}();

} // namespace
