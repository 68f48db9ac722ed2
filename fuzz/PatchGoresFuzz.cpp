// Any bytes as a radial patch's gores, read with the ply's class record in front and
// without it (the oldest form). The gores are the one stored record of the patches
// that no object record leads to: their ply stores them inside its own record. Damage
// may only raise CArchiveException; gores that read whole store, read back and store
// again to the same bytes.
#include "patches/CRadialPatchGores.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "settings/LibQuorrbase.h"
#include "support/ArchiveBytes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

bool readGores(CRadialPatchGores& gores, const BYTE* data, size_t size, bool withClassRecord)
{
    CMemFile mem(data, static_cast<UINT>(size));
    CArchive ar(&mem, CArchive::load);
    try {
        gores.Serialize(ar, withClassRecord);
    } catch (const CArchiveException&) {
        return false;
    }
    return true;
}

std::vector<BYTE> storeGores(CRadialPatchGores& gores)
{
    return testsupport::StoreWith([&](CArchive& ar) { gores.Serialize(ar, true); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The gores' class record is their ply's, found by name among the core's classes.
    static CDynLinkLibrary* const core = InitLibQuorrbase();
    (void)core;
    for (bool withClassRecord : {true, false}) {
        CRadialPatchGores gores;
        if (!readGores(gores, data, size, withClassRecord))
            continue;
        const std::vector<BYTE> first = storeGores(gores);
        CRadialPatchGores again;
        if (!readGores(again, first.data(), first.size(), true) || storeGores(again) != first)
            __builtin_trap();
    }
    return 0;
}
