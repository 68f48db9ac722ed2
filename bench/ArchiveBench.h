// What the archive benchmarks share: an object stored into memory, and the references
// every store and load is measured against: the same bytes written in 4-byte words into
// a fresh growing block, or copied and read back in 4-byte words, with no parsing.
#pragma once

#include "platform/Archive.h"
#include "platform/File.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <new>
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

// A store as a document makes it, timed: the object archived into a fresh memory file,
// up to Close, its bytes left where the file keeps them.
template <class T>
void StoreIntoMemoryFile(benchmark::State& state, T& object)
{
    ULONGLONG bytes = 0;
    for (auto _ : state) {
        CMemFile mem;
        CArchive ar(&mem, CArchive::store);
        object.Serialize(ar);
        ar.Close();
        bytes = mem.GetLength();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

// The store's reference: each 4-byte word of the stored bytes appended to a block that
// starts empty and doubles with realloc as it fills, as a memory file grows under a
// store, then freed.
inline void WriteRawWords(benchmark::State& state, const std::vector<BYTE>& stored)
{
    for (auto _ : state) {
        BYTE* block = nullptr;
        size_t size = 0;
        size_t capacity = 0;
        for (size_t i = 0; i + 4 <= stored.size(); i += 4) {
            if (size + 4 > capacity) {
                capacity = capacity == 0 ? 4096 : 2 * capacity;
                auto* grown = static_cast<BYTE*>(std::realloc(block, capacity));
                if (grown == nullptr) {
                    std::free(block);
                    throw std::bad_alloc();
                }
                block = grown;
            }
            unsigned w = 0;
            std::memcpy(&w, stored.data() + i, 4);
            std::memcpy(block + size, &w, 4);
            size += 4;
        }
        benchmark::DoNotOptimize(block);
        benchmark::ClobberMemory();
        std::free(block);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stored.size()));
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
