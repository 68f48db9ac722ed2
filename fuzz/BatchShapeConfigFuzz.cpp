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
    batch.LoadBatchShapeConfig(path.c_str(), nullptr);
    std::remove(path.c_str());
    const size_t n = batch.GetConfigs().size();
    MustHold(n < batchfuzz::Lines(data, size), "more configurations than lines");
    for (int slot = 0; slot < CBatchAero::kSlots; ++slot)
        MustHold(batch.GetShapeConfigs(slot).size() == n, "a shape record per configuration and slot");
    MustHold(batch.GetBatchList() == nullptr, "a list without a mesher");
    (void)batch.GetConfigsStr("\n");
    return 0;
}
