// Any bytes as a reinforcement patch ply's record (the first byte chooses the form
// with or without the class record) or as a whole patch with its plies, the older
// stack and radial records included (the first byte's second bit). Damage may only
// ever raise CArchiveException; what reads whole answers its questions, and stores,
// reads back and stores again to the same bytes.
#include "patches/CPatchLayer.h"
#include "patches/CRadialPatchGores.h"
#include "patches/CSailPatch.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "settings/LibQuorrbase.h"
#include "support/ArchiveBytes.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr uint8_t kWithClassRecord = 1;
constexpr uint8_t kWholePatch = 2;

std::unique_ptr<CPatchLayer> ReadPly(const BYTE* data, size_t size, bool withClassRecord)
{
    auto ply = std::make_unique<CPatchLayer>(nullptr, nullptr, 10.0, 10.0, CPatchLayer::Stack, true, false);
    try {
        CMemFile mem(data, static_cast<UINT>(size));
        CArchive ar(&mem, CArchive::load);
        ply->Serialize(ar, withClassRecord);
    } catch (const CArchiveException&) {
        return nullptr;
    }
    return ply;
}

std::unique_ptr<CSailPatch> ReadPatch(const BYTE* data, size_t size)
{
    auto patch = std::make_unique<CSailPatch>();
    try {
        CMemFile mem(data, static_cast<UINT>(size));
        CArchive ar(&mem, CArchive::load);
        patch->Serialize(ar);
    } catch (const CArchiveException&) {
        return nullptr;
    }
    return patch;
}

void Ask(CPatchLayer& ply)
{
    const int gores = ply.GetNumGores();
    for (int i = -1; i <= gores + 2; ++i)
        (void)ply.GetMaterial(i);
    int use[10] = {};
    ply.GetMaterialUse(use);
    (void)ply.GetGoreAlignment();
    ply.SetMaxMaterials(3, static_cast<CPatchLayer::patch_material>(0));
    if (CRadialPatchGores* radial = ply.GetRadialPatchGores())
        (void)radial->GetTotalNumGores();
}

std::vector<BYTE> StorePly(CPatchLayer& ply)
{
    return testsupport::StoreWith([&](CArchive& ar) { ply.Serialize(ar, true); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CDynLinkLibrary* const core = InitLibQuorrbase();
    (void)core;
    if (size < 1)
        return 0;
    const uint8_t form = data[0];
    ++data;
    --size;
    if ((form & kWholePatch) != 0) {
        std::unique_ptr<CSailPatch> patch = ReadPatch(data, size);
        if (!patch)
            return 0;
        for (CPatchLayer* ply : patch->GetLayerList())
            Ask(*ply);
        const std::vector<BYTE> first = testsupport::Store(*patch);
        std::unique_ptr<CSailPatch> again = ReadPatch(first.data(), first.size());
        if (!again || testsupport::Store(*again) != first)
            __builtin_trap();
        return 0;
    }
    std::unique_ptr<CPatchLayer> ply = ReadPly(data, size, (form & kWithClassRecord) != 0);
    if (!ply)
        return 0;
    const std::vector<BYTE> first = StorePly(*ply);
    std::unique_ptr<CPatchLayer> again = ReadPly(first.data(), first.size(), true);
    if (!again || StorePly(*again) != first)
        __builtin_trap();
    Ask(*ply);
    return 0;
}
