// Any bytes as a UD-tape machine's record of the X7MP machine archive.
#include "UDTapeMachineFuzz.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    udtapemachinefuzz::Run(
        data, size, [](CUDTapeMachine& m, CArchive& ar) { m.ReadX7MP(ar); },
        [](CUDTapeMachine& m, CArchive& ar) { m.WriteX7MP(ar); });
    return 0;
}
