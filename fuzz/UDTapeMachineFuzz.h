// The fuzz step both UD-tape machine records share, the X7MP machine archive and the
// document archive: any bytes read by `read`. Damage may only raise CArchiveException,
// after which the machine and the tape material library are as they were; a record
// read whole answers a tape group's questions of its head, and must write (by `write`) a record that reads back and writes the same
// bytes again.
#pragma once

#include "FuzzSupport.h"
#include "fibres/CUDTapeGroup.h"
#include "fibres/library/CUDTapeMachine.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "settings/FiberMaterial.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"
#include "support/ArchiveBytes.h"
#include "support/TestMold.h"

#include <cstddef>
#include <vector>

namespace udtapemachinefuzz {

inline CString Line(const CUDTapeMachine& machine)
{
    CString line;
    machine.ToStr(line);
    return line;
}

using fuzzsupport::MustHold;

// What a tape group asks of its machine as it lays its paths and strings: the head's
// and each configuration's band, its centre and every tow's offset; then a group of
// three parallel paths laid with it on a plain mold.
inline void AskHead(CUDTapeMachine& machine)
{
    (void)machine.GetTapeWidth();
    for (int mode = CUDTapeConfig::TOWS_ALL; mode <= CUDTapeConfig::TOWS_OUTER_2; ++mode) {
        CUDTapeConfig config;
        config.SetMode(mode);
        (void)machine.GetTapeWidth(config);
        (void)machine.GetTCPOffset(config);
        (void)machine.GetLastTowOverlap(config);
    }
    for (int i = 0; i < machine.GetNumTows(); ++i)
        (void)machine.GetTowOffset(i);
    testsupport::TestMold mold(400000.0, 900000.0, 100000.0);
    CUDTapeGroup group;
    group.InitGroup(&mold, UDTAPE_PARALLEL, UDTAPE_SRC_FOOT_PARALLEL, UDTAPE_DEST_CLEW, 0, false, &machine);
    group.SetNumPaths(3);
    group.UpdatePaths(&mold, &machine);
    (void)group.GetFiberSubPaths(&mold, &machine);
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
        AskHead(machine);
        const std::vector<BYTE> first = testsupport::StoreWith([&](CArchive& ar) { write(machine, ar); });
        CUDTapeMachine again;
        MustHold(ReadRecord(again, first.data(), first.size(), read));
        MustHold(testsupport::StoreWith([&](CArchive& ar) { write(again, ar); }) == first);
    }
    library = saved;
}

} // namespace udtapemachinefuzz
