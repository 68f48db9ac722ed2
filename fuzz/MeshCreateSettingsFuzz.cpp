// Any bytes as a record of the mesh creation settings, any schema and any count of
// reef set-ups. Damage may only raise CArchiveException and leave the record as it was;
// a record read whole must write a record that reads back and writes the same bytes.
#include "FuzzSupport.h"
#include "analysis/mesh/MeshCreateUtilsBaseData.h"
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
    MeshCreateUtilsBaseData settings;
    const std::vector<BYTE> fresh = testsupport::Store(settings);
    if (!fuzzsupport::ReadStored(settings, data, size)) {
        MustHold(testsupport::Store(settings) == fresh);
        return 0;
    }
    const std::vector<BYTE> first = testsupport::Store(settings);
    MeshCreateUtilsBaseData again;
    MustHold(fuzzsupport::ReadStored(again, first.data(), first.size()));
    MustHold(testsupport::Store(again) == first);
    return 0;
}
