// Any bytes as a UD-tape machine's record of the document archive, of any schema.
#include "UDTapeMachineFuzz.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    udtapemachinefuzz::Run(
        data, size, [](CUDTapeMachine& m, CArchive& ar) { m.Serialize(ar); },
        [](CUDTapeMachine& m, CArchive& ar) { m.Serialize(ar); });
    return 0;
}
