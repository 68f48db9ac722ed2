// Any bytes as one panel of a cutting file in the "Pro-Sail" dialect.
#include "DAZPanelFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return dazpanelfuzz::ReadOnePanel("Pro-Sail", data, size);
}
