// What the archive benchmarks share: an object stored into memory, and the reference
// every store and load is measured against, the same bytes copied and read back in
// 4-byte words with no parsing.
#pragma once

#include "platform/Archive.h"
#include "platform/File.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace benchsupport {

template <class T>
std::vector<BYTE> StoreToBytes(T& object)
{
    CMemFile mem;
    {
        CArchive ar(&mem, CArchive::store);
        object.Serialize(ar);
        ar.Close();
    }
    return mem.Bytes();
}

inline void ReadRawWords(benchmark::State& state, const std::vector<BYTE>& stored)
{
    for (auto _ : state) {
        std::vector<BYTE> copy(stored.size());
        std::memcpy(copy.data(), stored.data(), stored.size());
        unsigned sum = 0;
        for (size_t i = 0; i + 4 <= copy.size(); i += 4) {
            unsigned w = 0;
            std::memcpy(&w, copy.data() + i, 4);
            sum += w;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stored.size()));
}

} // namespace benchsupport
