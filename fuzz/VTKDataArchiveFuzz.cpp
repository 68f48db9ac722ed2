// Any bytes as the CFD result's archive record. Damage may only raise CArchiveException
// and leave the object as it was; a record read whole writes a record that reads back
// to the same bytes.
#include "exchange/VTKData.h"
#include "platform/Archive.h"
#include "platform/Exceptions.h"
#include "support/ArchiveBytes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

void vtkArchiveMustHold(bool condition)
{
    if (!condition)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    VTKData result;
    try {
        testsupport::Load(result, std::vector<BYTE>(data, data + size));
    } catch (const CArchiveException&) {
        vtkArchiveMustHold(!result.IsLoaded() && result.GetPoints().empty());
        return 0;
    }
    result.GetHeadFwd();
    result.GetSheet();
    result.GetTotalForce();
    const std::vector<BYTE> stored = testsupport::Store(result);
    VTKData back;
    testsupport::Load(back, stored);
    vtkArchiveMustHold(testsupport::Store(back) == stored);
    return 0;
}
