// The peak resident memory of one bench case, its own and not the process's so far: the
// process's high-water mark only rises, so a small case run after a large one would
// report the large one's. In this process the mark is reset when a case starts (Linux:
// "5" written to /proc/self/clear_refs) and the case's peak is how far it rose above
// what the process held then; a child process's is its own ru_maxrss from wait4. Where
// neither can be had the counter is left out rather than show another case's figure.
// The heap is kept resident between cases (AllocatorSettings.cpp), so a case would
// reuse, uncounted, the pages an earlier case or repetition freed: the free ones are
// given back to the kernel before the mark is reset, and each case then pays for
// every page it uses, as in a fresh process.
#pragma once

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <fstream>
#include <string>

namespace benchpeak {

// Kilobytes of a "VmRSS:" or "VmHWM:" line of /proc/self/status; -1 without one.
inline long StatusKilobytes(const char* key)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key, 0) == 0)
            return std::stol(line.substr(line.find(':') + 1));
    return -1;
}

// Made where a case starts: gives the heap's free pages back and resets the high-water
// mark to what the process holds then.
class CasePeak {
public:
    CasePeak()
    {
        malloc_trim(0);
        std::ofstream clear("/proc/self/clear_refs");
        clear << "5";
        clear.flush();
        m_start = StatusKilobytes("VmRSS:");
        m_reset = clear.good() && m_start >= 0 && StatusKilobytes("VmHWM:") <= m_start + kSlackKilobytes;
    }
    // The case's peak, in megabytes above what the process held when it started; -1
    // when the mark could not be reset.
    double Megabytes() const
    {
        const long peak = m_reset ? StatusKilobytes("VmHWM:") : -1;
        return peak < 0 ? -1.0 : (peak - m_start) / 1024.0;
    }
    // peak_MB, and start_MB (what the process held before), or neither.
    void Report(benchmark::State& state) const
    {
        const double peak = Megabytes();
        if (peak < 0.0)
            return;
        state.counters["peak_MB"] = peak;
        state.counters["start_MB"] = m_start / 1024.0;
    }

private:
    // Pages that come and go between the reset and the first reading.
    static constexpr long kSlackKilobytes = 1024;
    long m_start = -1;
    bool m_reset = false;
};

// A child process's peak (its ru_maxrss from wait4, kilobytes) as peak_MB; nothing for
// a child whose figure was not had (0 or less).
inline void ReportChild(benchmark::State& state, long kilobytes)
{
    if (kilobytes > 0)
        state.counters["peak_MB"] = kilobytes / 1024.0;
}

} // namespace benchpeak
