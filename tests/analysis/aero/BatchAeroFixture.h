// Small lattices for the batch tests: a base analysis of one to three flat 5 x 5 sails
// one behind the other, quick to run, and a working folder of the test's own.
#pragma once

#include "analysis/aero/AeroMultiSail.h"
#include "analysis/aero/CBatchAero.h"
#include "platform/CString.h"
#include "support/ScratchFolder.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <sched.h>

namespace batchfixture {

// A slightly cambered sail of 5 x 5 nodes, 2.4 m chord and 6 m high, its luff at x0.
inline CAeroSailData* Sail(double x0, const char* name, CBasicSail::SailType_t type)
{
    std::vector<Point3d> nodes;
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) {
            const double t = c / 4.0;
            nodes.emplace_back(x0 + 2.4 * t, 0.25 * t * (1 - t), 0.5 + 1.5 * r);
        }
    auto* sail = new CAeroSailData(nodes.data(), 5, 5, nullptr, 0, 0, nullptr);
    sail->SetSailName(name);
    sail->SetSailType(type);
    return sail;
}

// A genoa ahead of a main, with a mizzen behind it, or the main alone.
inline std::unique_ptr<AeroMultiSail> Base(int sails)
{
    auto base = std::make_unique<AeroMultiSail>();
    base->AddSail(Sail(0.0, "Main", CBasicSail::Main));
    if (sails > 1)
        base->AddSail(Sail(-3.0, "Genoa", CBasicSail::Genoa));
    if (sails > 2)
        base->AddSail(Sail(3.0, "Mizzen", CBasicSail::Main));
    return base;
}

// The reference sweep: sheeting 8:10:2 and 20, leeway 3, heel 0:20:10, AWA 30,40 with
// AWS 12,14 (12 configurations).
inline void ReferenceSweep(CBatchAero& batch)
{
    const CString sheeting[] = {"8:10:2", "20"};
    batch.SetBatchConfig(sheeting, 2, "3", "0:20:10", "30,40", "12,14", "0", false);
}

// A batch that frees its batch list with it: the batch itself leaves the list to its taker.
struct OwnedBatch : CBatchAero {
    using CBatchAero::CBatchAero;
    ~OwnedBatch() override
    {
        if (BatchList* list = GetBatchList()) {
            for (AeroMultiSail* a : *list)
                delete a;
            delete list;
        }
    }
};

// Runs the test's body in a scratch folder as the working folder.
class WorkingFolder {
public:
    WorkingFolder() : m_before(std::filesystem::current_path()) { std::filesystem::current_path(m_folder.Path()); }
    ~WorkingFolder() { std::filesystem::current_path(m_before); }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;
    std::string operator/(const std::string& name) const { return m_folder / name; }
    const testsupport::ScratchFolder& Folder() const { return m_folder; }

private:
    testsupport::ScratchFolder m_folder;
    std::filesystem::path m_before;
};

// Pins the calling thread, and the processes it starts, to the first CPU it may run
// on, for the life of the object; its earlier mask afterwards.
class OneCpu {
public:
    OneCpu()
    {
        CPU_ZERO(&m_before);
        m_pinned = sched_getaffinity(0, sizeof m_before, &m_before) == 0;
        cpu_set_t one;
        CPU_ZERO(&one);
        for (int cpu = 0; m_pinned && cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &m_before)) {
                CPU_SET(cpu, &one);
                break;
            }
        m_pinned = m_pinned && sched_setaffinity(0, sizeof one, &one) == 0;
    }
    ~OneCpu()
    {
        if (m_pinned)
            sched_setaffinity(0, sizeof m_before, &m_before);
    }
    OneCpu(const OneCpu&) = delete;
    OneCpu& operator=(const OneCpu&) = delete;
    bool Pinned() const { return m_pinned; }

private:
    cpu_set_t m_before;
    bool m_pinned = false;
};

// A file's bytes as they stand.
inline std::string FileBytes(const std::string& path)
{
    std::string bytes;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            bytes.append(buffer, n);
        std::fclose(f);
    }
    return bytes;
}

} // namespace batchfixture
