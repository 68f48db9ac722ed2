// Any bytes as a record of meshing reefing options, either schema. Damage may only raise
// CArchiveException; a record read whole must write a record that reads back and
// writes the same bytes again.
#include "FuzzSupport.h"
#include "molds/MeshReefingOptions.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "support/ArchiveBytes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

using fuzzsupport::MustHold;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    MeshReefingOptions options;
    if (!fuzzsupport::ReadStored(options, data, size))
        return 0;
    const std::vector<BYTE> first = testsupport::Store(options);
    MeshReefingOptions again;
    MustHold(fuzzsupport::ReadStored(again, first.data(), first.size()));
    MustHold(testsupport::Store(again) == first);
    return 0;
}
