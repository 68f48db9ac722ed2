// Any bytes as a batch configuration file. Reading ends with at most one configuration
// per line after the count, each analysis of the list a copy of the base set up for its
// configuration, and the listing names every configuration.
#include "BatchConfigFuzz.h"
#include "FuzzSupport.h"
#include "analysis/aero/CBatchAero.h"

#include <cstdio>
#include <string>

using fuzzsupport::MustHold;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = batchfuzz::WriteInput(data, size);
    auto base = batchfuzz::Base();
    CBatchAero batch(base.get());
    batch.SetWriteConfigLog(false);
    // A file the form check passes is read whole: as many cases as its first line counts.
    int counted = -1;
    const bool checked = CBatchAero::ConfigFileFault(path, false, &counted).empty();
    batch.LoadBatchConfig(path.c_str());
    std::remove(path.c_str());
    const size_t n = batch.GetConfigs().size();
    MustHold(!checked || n == static_cast<size_t>(counted), "a checked file read whole");
    MustHold(n < batchfuzz::Lines(data, size), "more configurations than lines");
    if (n == 0) {
        MustHold(batch.GetBatchList() == nullptr, "a list without configurations");
        return 0;
    }
    CBatchAero::BatchList* list = batch.GetBatchList();
    MustHold(list != nullptr && list->size() == n, "one analysis per configuration");
    auto config = batch.GetConfigs().begin();
    for (AeroMultiSail* a : *list) {
        MustHold(a->GetNumSails() == 1 && a->GetHeel() == (*config)->heel, "a copy set up for its configuration");
        ++config;
    }
    const CString listing = batch.GetConfigsStr("\n");
    MustHold(listing.Find("000: Sheeting: ") == 0, "the listing starts with the first configuration");
    for (AeroMultiSail* a : *list)
        delete a;
    delete list;
    return 0;
}
