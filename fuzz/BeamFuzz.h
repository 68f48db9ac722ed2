// The fuzz steps both rig beam models share: any bytes as a model of any schema and as
// its tuning record. Damage may only ever raise CArchiveException; a model that reads
// whole answers its queries, stores, reads back and stores again to the same bytes, and
// takes a tuning record read over it.
#pragma once

#include "platform/Archive.h"
#include "platform/File.h"
#include "settings/LibQuorrbase.h"
#include "support/ArchiveBytes.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace beamfuzz {

// Reads the bytes into a new model; null when the archive refuses them.
template <typename Model>
std::unique_ptr<Model> Read(const BYTE* data, size_t size)
{
    auto model = std::make_unique<Model>();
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
template <typename Model>
void ReadTuning(Model& model, const BYTE* data, size_t size)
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

// One input: ask answers the model's own queries once it reads whole.
template <typename Model, typename Ask>
int OneInput(const uint8_t* data, size_t size, Ask ask)
{
    static CDynLinkLibrary* const core = InitLibQuorrbase();
    (void)core;
    std::unique_ptr<Model> model = Read<Model>(data, size);
    if (!model) {
        Model fresh;
        ReadTuning(fresh, data, size);
        return 0;
    }
    ask(*model);
    const std::vector<BYTE> first = testsupport::Store(*model);
    std::unique_ptr<Model> again = Read<Model>(first.data(), first.size());
    if (!again || testsupport::Store(*again) != first)
        __builtin_trap();
    ReadTuning(*model, data, size);
    return 0;
}

} // namespace beamfuzz
