// Any bytes as one panel of a cutting file in the "Tarnel" dialect.
#include "DAZPanelFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return dazpanelfuzz::ReadOnePanel("Tarnel", data, size);
}
