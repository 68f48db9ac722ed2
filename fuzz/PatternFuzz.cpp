// Any bytes as a cutting pattern's record, the older layouts of every schema and their
// turning into zones included. Damage may only ever raise CArchiveException; a pattern
// that reads whole answers its questions, stores, reads back and stores again to the
// same bytes.
#include "cutting/zones/CSailCuttingPattern.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "settings/LibQuorrbase.h"
#include "support/ArchiveBytes.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

// Reads the bytes into a new pattern; null when the archive refuses them.
std::unique_ptr<CSailCuttingPattern> Read(const BYTE* data, size_t size)
{
    auto pattern = std::make_unique<CSailCuttingPattern>();
    try {
        CMemFile mem(data, static_cast<UINT>(size));
        CArchive ar(&mem, CArchive::load);
        pattern->Serialize(ar);
    } catch (const CArchiveException&) {
        return nullptr;
    }
    return pattern;
}

// Every zone's label, down the whole tree.
void LabelAll(CSailCuttingPattern& pattern, CSailZone& zone)
{
    (void)pattern.GetZoneLabel(&zone);
    for (CSailZone* sub : zone.GetZones())
        LabelAll(pattern, *sub);
}

void Ask(CSailCuttingPattern& pattern)
{
    (void)pattern.GetCutoutNum();
    int materials[2] = {};
    int counts[2] = {};
    (void)pattern.GetUsedMaterials(materials, counts, 2);
    (void)pattern.GetMaterialCount();
    LabelAll(pattern, pattern.GetRootZone());
    for (int i = -1; i <= pattern.GetNumCrossCuts(); ++i)
        (void)pattern.CrossCuts_at(i);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CDynLinkLibrary* const core = InitLibQuorrbase();
    (void)core;
    std::unique_ptr<CSailCuttingPattern> pattern = Read(data, size);
    if (!pattern)
        return 0;
    Ask(*pattern);
    const std::vector<BYTE> first = testsupport::Store(*pattern);
    std::unique_ptr<CSailCuttingPattern> again = Read(first.data(), first.size());
    if (!again || testsupport::Store(*again) != first)
        __builtin_trap();
    return 0;
}
