// Any bytes as a UD-tape machine's record of the document archive, of any schema.
// Damage may only raise CArchiveException, after which the machine and the tape
// material library are as they were; a record read whole must write a record that
// reads back and writes the same bytes again.
#include "fibres/library/CUDTapeMachine.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "settings/FiberMaterial.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"
#include "support/ArchiveBytes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

CString Line(const CUDTapeMachine& machine)
{
    CString line;
    machine.ToStr(line);
    return line;
}

void mustHold(bool condition)
{
    if (!condition)
        __builtin_trap();
}

bool readRecord(CUDTapeMachine& machine, const BYTE* data, size_t size)
{
    CMemFile mem(data, static_cast<UINT>(size));
    CArchive ar(&mem, CArchive::load);
    try {
        machine.Serialize(ar);
    } catch (const CArchiveException&) {
        return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    LibraryTemplate<FiberMaterial>& library = GetGlobalSettings()->GetTapeMaterialLib();
    // Every input starts from the library as the host started it.
    const LibraryTemplate<FiberMaterial> saved(library);

    CUDTapeMachine machine("Fuzz");
    const CString before = Line(machine);
    const int entries = library.size();
    if (!readRecord(machine, data, size)) {
        mustHold(Line(machine) == before && library.size() == entries);
    } else {
        const std::vector<BYTE> first = testsupport::Store(machine);
        CUDTapeMachine again;
        mustHold(readRecord(again, first.data(), first.size()));
        mustHold(testsupport::Store(again) == first);
    }
    library = saved;
    return 0;
}
