// Any bytes as a DXF drawing for the artwork reader: it either reads or refuses, and
// what it reads copies whole.
#include "exchange/DXFData.h"
#include "exchange/DXFReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

// The reader opens files by name, as the artwork does; one scratch file per process.
const std::string& ScratchPath()
{
    static const std::string path = [] {
        const char* dir = std::getenv("TMPDIR");
        return std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/quorr-dxf-fuzz-" +
               std::to_string(getpid()) + ".dxf";
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        std::ofstream out(ScratchPath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    DXFData drawing;
    DXFReader::ReadFile(ScratchPath(), drawing);
    const DXFData copy(drawing);
    if (copy.GetContentSize() != drawing.GetContentSize())
        __builtin_trap();
    std::remove(ScratchPath().c_str());
    return 0;
}
