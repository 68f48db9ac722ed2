// Any bytes as a whole ASCII panel file read by the panel mold: a load either fails
// with no panels left or gives a fitted mold whose record stores, reads back and
// stores again to the same bytes.
#include "DAZPanelFuzz.h"
#include "cutting/import/DAZSailMold.h"

#include <cstdio>
#include <fstream>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = "/tmp/quorr-fuzz-ascii-" + std::to_string(::getpid()) + ".txt";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), size);
    DAZSailMold mold;
    const bool loaded = mold.LoadFromAsciiFile(path.c_str());
    std::remove(path.c_str());
    if (!loaded) {
        dazpanelfuzz::MustHold(mold.getDAZPanels()->empty());
        return 0;
    }
    const std::vector<BYTE> bytes = testsupport::Store(mold);
    DAZSailMold back;
    testsupport::Load(back, bytes);
    dazpanelfuzz::MustHold(testsupport::Store(back) == bytes);
    return 0;
}
