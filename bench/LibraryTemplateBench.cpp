// Reading an id-keyed library file (the fibre materials) of a growing number of
// entries, many of them sharing an id, as a second reading of the settings gives.
#include "settings/FiberMaterial.h"
#include "settings/LibraryTemplate.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::string writeFibreLibrary(int entries)
{
    const std::string path =
        (std::filesystem::temp_directory_path() / ("quorr-bench-fiberlib-" + std::to_string(entries) + ".txt"))
            .string();
    std::ofstream out(path, std::ios::binary);
    out << entries << "\r\n";
    CString line;
    for (int i = 0; i < entries; ++i) {
        CString name;
        name.Format("Fibre %d", i % 500); // names repeat: their ids collide
        FiberMaterial(name, 70000, 1200, 0.36, 1440, 1580).ToStr(line);
        out << line.GetString() << "\r\n";
    }
    return path;
}

void BM_LibraryTemplateAppendFromTextFile(benchmark::State& state)
{
    const std::string path = writeFibreLibrary(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        LibraryTemplate<FiberMaterial> lib;
        lib.AppendFromTextFile(path.c_str(), true);
        benchmark::DoNotOptimize(lib.GetCount());
    }
    std::remove(path.c_str());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LibraryTemplateAppendFromTextFile)->RangeMultiplier(10)->Range(100, 10000)->Complexity();

} // namespace
