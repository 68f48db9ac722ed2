// Any bytes as a UD-tape layout's archive record of any schema: its groups, measures
// and the machine it carries through their own records. Each input starts from an
// empty machine library. Damage may only raise CArchiveException, after which the
// layout is as it was; a layout read whole must write a record that reads back to the
// same bytes, then move onto a test mold as a host takes it: its groups laid first
// where they were stored, on a mold they need not meet (a document gives its mold
// before reading and draws), then placed from their saved placements and its
// measures measured again.
#include "FuzzSupport.h"
#include "fibres/CUDTapeLayout.h"
#include "fibres/library/CUDTapeMachine.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"
#include "support/ArchiveBytes.h"
#include "support/TestMold.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

using fuzzsupport::MustHold;

// The machine library emptied for one input, the user's put back after.
struct EmptyMachineLibrary {
    LibraryTemplate<CUDTapeMachine> saved;
    EmptyMachineLibrary() { GetGlobalSettings()->GetUDTapeMachinesLib().swap(saved); }
    ~EmptyMachineLibrary() { GetGlobalSettings()->GetUDTapeMachinesLib().swap(saved); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EmptyMachineLibrary library;
    testsupport::TestMold mold(1000000.0, 2000000.0, 200000.0, 50000.0);
    CUDTapeLayout layout;
    const std::vector<BYTE> before = testsupport::Store(layout);
    if (!fuzzsupport::ReadStored(layout, data, size)) {
        MustHold(testsupport::Store(layout) == before);
        return 0;
    }
    const std::vector<BYTE> first = testsupport::Store(layout);
    CUDTapeLayout again;
    MustHold(fuzzsupport::ReadStored(again, first.data(), first.size()));
    MustHold(testsupport::Store(again) == first);
    (void)layout.GetPrintInfo();
    layout.SetMold(&mold);
    (void)layout.UpdateForRender();
    layout.ScaleToSavedMold();
    return 0;
}
