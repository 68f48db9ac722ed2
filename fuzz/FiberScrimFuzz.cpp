// Any bytes as a fibre scrim's archive record, read as the scrim reads itself and as
// the structural analysis reads one against the scrim library. Damage may only raise
// CArchiveException, after which the scrim and the library are as they were; a record
// read whole must write a record that reads back and writes the same bytes again.
#include "FuzzSupport.h"
#include "fibres/library/CFiberScrim.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"
#include "settings/LibraryTemplate.h"
#include "support/ArchiveBytes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

using fuzzsupport::MustHold;

// Reads the bytes into the scrim, through the library check or not; false on damage.
bool readRecord(CFiberScrim& scrim, const BYTE* data, size_t size, bool checkLibrary)
{
    CMemFile mem(data, static_cast<UINT>(size));
    CArchive ar(&mem, CArchive::load);
    try {
        if (checkLibrary)
            scrim.LoadMaterialCheckLib(ar);
        else
            scrim.Serialize(ar);
    } catch (const CArchiveException&) {
        return false;
    }
    return true;
}

CFiberScrim Held()
{
    CFiberScrim scrim("Fuzz held");
    scrim.SetNumFibers(1);
    scrim.SetNumMaterials(1);
    return scrim;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    LibraryTemplateStr<CFiberScrim>& library = GetGlobalSettings()->GetFiberScrimLibrary();
    // Every input starts from the library as the host started it.
    const LibraryTemplateStr<CFiberScrim> saved(library);
    const std::vector<BYTE> heldBytes = [] {
        CFiberScrim held = Held();
        return testsupport::Store(held);
    }();

    for (bool checkLibrary : {false, true}) {
        CFiberScrim scrim = Held();
        const int entries = library.size();
        if (!readRecord(scrim, data, size, checkLibrary)) {
            MustHold(testsupport::Store(scrim) == heldBytes && library.size() == entries);
            continue;
        }
        const std::vector<BYTE> first = testsupport::Store(scrim);
        CFiberScrim again;
        MustHold(readRecord(again, first.data(), first.size(), false));
        MustHold(testsupport::Store(again) == first);
    }
    library = saved;
    return 0;
}
