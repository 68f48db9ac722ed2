// The fuzz step both UD-tape machine records share, the X7MP machine archive and the
// document archive: any bytes read by `read`. Damage may only raise CArchiveException,
// after which the machine and the tape material library are as they were; a record
// read whole must write (by `write`) a record that reads back and writes the same
// bytes again.
#pragma once

#include "fibres/library/CUDTapeMachine.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "settings/FiberMaterial.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"
#include "support/ArchiveBytes.h"

#include <cstddef>
#include <vector>

namespace udtapemachinefuzz {

inline CString Line(const CUDTapeMachine& machine)
{
    CString line;
    machine.ToStr(line);
    return line;
}

inline void MustHold(bool condition)
{
    if (!condition)
        __builtin_trap();
}

template <class Read>
bool ReadRecord(CUDTapeMachine& machine, const BYTE* data, size_t size, Read read)
{
    CMemFile mem(data, static_cast<UINT>(size));
    CArchive ar(&mem, CArchive::load);
    try {
        read(machine, ar);
    } catch (const CArchiveException&) {
        return false;
    }
    return true;
}

template <class Read, class Write>
void Run(const BYTE* data, size_t size, Read read, Write write)
{
    LibraryTemplate<FiberMaterial>& library = GetGlobalSettings()->GetTapeMaterialLib();
    // Every input starts from the library as the host started it.
    const LibraryTemplate<FiberMaterial> saved(library);

    CUDTapeMachine machine("Fuzz");
    const CString before = Line(machine);
    const int entries = library.size();
    if (!ReadRecord(machine, data, size, read)) {
        MustHold(Line(machine) == before && library.size() == entries);
    } else {
        const std::vector<BYTE> first = testsupport::StoreWith([&](CArchive& ar) { write(machine, ar); });
        CUDTapeMachine again;
        MustHold(ReadRecord(again, first.data(), first.size(), read));
        MustHold(testsupport::StoreWith([&](CArchive& ar) { write(again, ar); }) == first);
    }
    library = saved;
}

} // namespace udtapemachinefuzz
