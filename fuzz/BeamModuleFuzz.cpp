// Any bytes as an older rig beam model of any schema, and as its tuning record. Damage
// may only ever raise CArchiveException; a model that reads whole stores, reads back
// and stores again to the same bytes, and takes a tuning record read over it.
#include "platform/Archive.h"
#include "platform/File.h"
#include "rig/beam/CBeamAnalysisModule.h"
#include "settings/LibQuorrbase.h"
#include "support/ArchiveBytes.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

// Reads the bytes into a new model; null when the archive refuses them.
std::unique_ptr<CBeamAnalysisModule> Read(const BYTE* data, size_t size)
{
    auto model = std::make_unique<CBeamAnalysisModule>();
    try {
        CMemFile mem(data, static_cast<UINT>(size));
        CArchive ar(&mem, CArchive::load);
        model->Serialize(ar);
    } catch (const CArchiveException&) {
        return nullptr;
    }
    return model;
}

// The same bytes as a tuning record over the model, then the model stored again.
void ReadTuning(CBeamAnalysisModule& model, const BYTE* data, size_t size)
{
    try {
        CMemFile mem(data, static_cast<UINT>(size));
        CArchive ar(&mem, CArchive::load);
        model.SerializeTuningSettings(ar);
    } catch (const CArchiveException&) {
        return;
    }
    (void)testsupport::Store(model);
    (void)testsupport::StoreWith([&](CArchive& ar) { model.SerializeTuningSettings(ar); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CDynLinkLibrary* const core = InitLibQuorrbase();
    (void)core;
    std::unique_ptr<CBeamAnalysisModule> model = Read(data, size);
    if (!model) {
        CBeamAnalysisModule fresh;
        ReadTuning(fresh, data, size);
        return 0;
    }
    (void)model->GetHasResults();
    (void)model->HasCollar();
    for (int i = -1; i <= model->GetNumMastPanels(); ++i)
        (void)model->GetPanel(i);
    const std::vector<BYTE> first = testsupport::Store(*model);
    std::unique_ptr<CBeamAnalysisModule> again = Read(first.data(), first.size());
    if (!again || testsupport::Store(*again) != first)
        __builtin_trap();
    ReadTuning(*model, data, size);
    return 0;
}
