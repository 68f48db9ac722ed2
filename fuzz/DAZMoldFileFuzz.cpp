// Any bytes as a whole cutting file read by the panel mold, the producer chosen by the
// first byte: a load either fails with no panels left or gives a fitted mold whose
// record stores, reads back and stores again to the same bytes.
#include "DAZPanelFuzz.h"
#include "cutting/import/DAZSailMold.h"

#include <cstdio>
#include <fstream>
#include <unistd.h>

namespace {

const char* const kProducers[] = {"Velt-Studio", "Brel6", "Pro-Sail", "UK28", "Tarnel",
                                  "Banks", "Sailmaker", "Sailmaker-Rev", "Unlisted"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const char* producer = kProducers[data[0] % (sizeof kProducers / sizeof kProducers[0])];
    const std::string path = "/tmp/quorr-fuzz-daz-" + std::to_string(::getpid()) + ".txt";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data + 1), size - 1);
    DAZSailMold mold;
    const bool loaded = mold.LoadFromFile(path.c_str(), producer);
    std::remove(path.c_str());
    if (!loaded) {
        dazpanelfuzz::MustHold(mold.getDAZPanels()->empty());
        return 0;
    }
    const std::vector<BYTE> bytes = testsupport::Store(mold);
    DAZSailMold back;
    testsupport::Load(back, bytes);
    dazpanelfuzz::MustHold(testsupport::Store(back) == bytes);
    mold.ComputeArea();
    mold.GetLuffAt(0.5);
    return 0;
}
