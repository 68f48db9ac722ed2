// What the batch file targets share: the input written to a file of this process's own,
// and a one-sail base analysis to copy.
#pragma once

#include "analysis/aero/AeroMultiSail.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>

namespace batchfuzz {

inline std::string WriteInput(const uint8_t* data, size_t size)
{
    const std::string path = "/tmp/quorr-batch-fuzz-" + std::to_string(::getpid()) + ".txt";
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    return path;
}

inline std::unique_ptr<AeroMultiSail> Base()
{
    const Point3d nodes[] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}};
    auto base = std::make_unique<AeroMultiSail>();
    base->AddSail(new CAeroSailData(nodes, 2, 2, nullptr, 0, 0, nullptr));
    return base;
}

// Lines in the input: no file gives more configurations than that.
inline size_t Lines(const uint8_t* data, size_t size)
{
    size_t n = 1;
    for (size_t i = 0; i < size; ++i)
        n += data[i] == '\n' ? 1 : 0;
    return n;
}

} // namespace batchfuzz
