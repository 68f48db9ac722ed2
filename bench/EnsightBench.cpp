// Reading an EnSight Gold part of a million triangles; a raw read of the same bytes from
// the same kind of stream is the floor.
#include "exchange/EnsightImporter.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kEnsightSide = 708; // 707 x 707 cells of two triangles: about 1M triangles

// A text record of the format has a fixed 80 bytes, the rest filled with zeros. The length is not
// checked, so a text must fit in 80; the longest here, "element id off", has 14.
std::string EnsightRecord(const char* text)
{
    std::string record(80, '\0');
    std::memcpy(record.data(), text, std::strlen(text));
    return record;
}

// Appends the value's bytes in the machine's own order. The type sets the width in the file, which
// is why callers name it where the argument alone might give another.
template <class T>
void EnsightPut(std::string& bytes, T v)
{
    bytes.append(reinterpret_cast<const char*>(&v), sizeof v);
}

const std::string& EnsightFile()
{
    static const std::string bytes = [] {
        std::string b = EnsightRecord("C Binary") + EnsightRecord("bench") + EnsightRecord("surface") +
                        EnsightRecord("node id off") + EnsightRecord("element id off") + EnsightRecord("part");
        EnsightPut<std::int32_t>(b, 1);
        b += EnsightRecord("sail") + EnsightRecord("coordinates");
        const int n = kEnsightSide;
        // 708 x 708 gives 501,264 nodes.
        EnsightPut<std::int32_t>(b, n * n);
        // The format wants all x first, then all y, then all z, so the axis is the outer loop. The
        // sheet is flat at y = 0 with nodes 0.01 apart.
        for (int axis = 0; axis < 3; ++axis)
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < n; ++i)
                    EnsightPut<float>(b, axis == 0 ? 0.01f * i : axis == 1 ? 0.0f : 0.01f * j);
        b += EnsightRecord("tria3");
        EnsightPut<std::int32_t>(b, 2 * (n - 1) * (n - 1));
        for (int j = 0; j + 1 < n; ++j)
            for (int i = 0; i + 1 < n; ++i) {
                // Nodes are numbered from 1. The first cell has c = 1 and gives the triangles 1,
                // 709, 2 and 2, 709, 710.
                const std::int32_t c = i + n * j + 1;
                for (std::int32_t v : {c, c + n, c + 1, c + 1, c + n, c + n + 1})
                    EnsightPut(b, v);
            }
        return b;
    }();
    return bytes;
}

void EnsightReadPart(benchmark::State& state)
{
    const std::string& bytes = EnsightFile();
    for (auto _ : state) {
        // The stream takes its own copy of the bytes, about 18 MB, inside the timed loop. The raw
        // read does the same, so the copy is part of the floor as well.
        std::istringstream in(bytes);
        EnsightImporter importer;
        importer.ReadGeometry(in);
        benchmark::DoNotOptimize(importer.GetPart(0));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

// The floor: the same bytes read from the same kind of stream into a buffer.
void EnsightRawRead(benchmark::State& state)
{
    const std::string& bytes = EnsightFile();
    // Allocated once ahead of the loop, so the floor holds no allocation for the buffer.
    std::vector<char> buffer(bytes.size());
    for (auto _ : state) {
        std::istringstream in(bytes);
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

} // namespace

BENCHMARK(EnsightReadPart)->Unit(benchmark::kMillisecond);
BENCHMARK(EnsightRawRead)->Unit(benchmark::kMillisecond);
