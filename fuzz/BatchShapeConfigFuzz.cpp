// Any bytes as a batch shape configuration file, read without a mesher: every
// configuration comes with one shape record per sail slot, and no list is built.
#include "BatchConfigFuzz.h"
#include "FuzzSupport.h"
#include "analysis/aero/CBatchAero.h"

#include <cstdio>
#include <string>

using fuzzsupport::MustHold;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = batchfuzz::WriteInput(data, size);
    CBatchAero batch;
    batch.SetWriteConfigLog(false);
    // A file the form check passes is read whole: as many cases as its first line counts.
    int counted = -1;
    const bool checked = CBatchAero::ConfigFileFault(path, true, &counted).empty();
    batch.LoadBatchShapeConfig(path.c_str(), nullptr);
    std::remove(path.c_str());
    const size_t n = batch.GetConfigs().size();
    MustHold(!checked || n == static_cast<size_t>(counted), "a checked file read whole");
    MustHold(n < batchfuzz::Lines(data, size), "more configurations than lines");
    for (int slot = 0; slot < CBatchAero::kSlots; ++slot)
        MustHold(batch.GetShapeConfigs(slot).size() == n, "a shape record per configuration and slot");
    MustHold(batch.GetBatchList() == nullptr, "a list without a mesher");
    (void)batch.GetConfigsStr("\n");
    return 0;
}
