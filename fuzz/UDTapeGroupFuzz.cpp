// Any bytes as a UD-tape group's archive record of any schema, its tow configuration
// block and outline record included. Damage may only raise CArchiveException, after
// which the group is as it was; a group read whole must write a record that reads back
// to the same bytes.
#include "FuzzSupport.h"
#include "fibres/CUDTapeGroup.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "settings/LibQuorrbase.h"
#include "support/ArchiveBytes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

using fuzzsupport::MustHold;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CUDTapeGroup group;
    const std::vector<BYTE> before = testsupport::Store(group);
    if (!fuzzsupport::ReadStored(group, data, size)) {
        MustHold(testsupport::Store(group) == before);
        return 0;
    }
    const std::vector<BYTE> first = testsupport::Store(group);
    CUDTapeGroup again;
    MustHold(fuzzsupport::ReadStored(again, first.data(), first.size()));
    MustHold(testsupport::Store(again) == first);
    std::vector<fiberSelectPoint> points;
    group.PushControlPoints(points, 1);
    return 0;
}
