// Any bytes as a fibre layout's record on a test mold, its groups, machine, measures,
// materials and key points included. Damage may only raise CArchiveException; a record
// read whole must write a record that reads back and writes the same bytes again, then
// move onto the mold and lay its paths.
// The libraries the record may add to are put back after every input.
#include "FuzzSupport.h"
#include "fibres/CSailFiberLayout.h"
#include "fibres/library/CFiberMachine.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"
#include "settings/MaterialLib.h"
#include "support/ArchiveBytes.h"
#include "support/TestMold.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

using fuzzsupport::MustHold;

bool readLayout(CSailFiberLayout& layout, const BYTE* data, size_t size)
{
    CMemFile mem(data, static_cast<UINT>(size));
    CArchive ar(&mem, CArchive::load);
    try {
        layout.Serialize(ar, false, false);
    } catch (const CArchiveException&) {
        return false;
    }
    return true;
}

std::vector<BYTE> writeLayout(CSailFiberLayout& layout)
{
    return testsupport::StoreWith([&](CArchive& ar) { layout.Serialize(ar, false, false); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    GlobalSettings& settings = *GetGlobalSettings();
    const LibraryTemplate<CFiberMachine> machines(settings.GetFiberMachineLib());
    const MaterialLib scrims(settings.GetScrimMatLib());
    const MaterialLib films(settings.GetFilmMatLib());
    const MaterialLib glues(settings.GetGlueMatLib());

    testsupport::TestMold mold(1000000.0, 2000000.0, 200000.0, 50000.0);
    {
        CSailFiberLayout layout;
        layout.SetMold(&mold);
        if (readLayout(layout, data, size)) {
            const std::vector<BYTE> first = writeLayout(layout);
            CSailFiberLayout again;
            again.SetMold(&mold);
            MustHold(readLayout(again, first.data(), first.size()));
            MustHold(writeLayout(again) == first);
            // As a host takes a layout read onto its mold: its bundles move from the
            // saved key points to the mold's, and their paths are laid and measured.
            layout.ScaleToSavedMold();
            (void)layout.GetTotalLength();
        }
    }
    settings.GetFiberMachineLib() = machines;
    settings.GetScrimMatLib() = scrims;
    settings.GetFilmMatLib() = films;
    settings.GetGlueMatLib() = glues;
    return 0;
}
