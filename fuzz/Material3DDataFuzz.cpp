// Any bytes as a 3D material's archive record with its embedded picture. Damage may
// only raise CArchiveException; a record read whole must write a record that reads
// back and writes the same bytes again, and its picture must come back pixel for pixel.
#include "FuzzSupport.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "platform/GdiPlus.h"
#include "render/UiUtils.h"
#include "render/library/Material3DData.h"
#include "support/ArchiveBytes.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using fuzzsupport::MustHold;

bool readMaterial(Material3DData& material, const BYTE* data, size_t size)
{
    CMemFile mem(data, static_cast<UINT>(size));
    CArchive ar(&mem, CArchive::load);
    try {
        material.Serialize(ar, false);
    } catch (const CArchiveException&) {
        return false;
    }
    return true;
}

// The stored record without its picture: the picture file is never read here.
std::vector<BYTE> storeMaterial(Material3DData& material)
{
    return testsupport::StoreWith([&](CArchive& ar) { material.Serialize(ar, false); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Material3DData material;
    if (!readMaterial(material, data, size))
        return 0;
    const std::vector<BYTE> first = storeMaterial(material);
    Material3DData again;
    MustHold(readMaterial(again, first.data(), first.size()));
    MustHold(storeMaterial(again) == first);

    Gdiplus::Bitmap* picture = material.GetArchivedImage();
    if (picture == nullptr)
        return 0;
    const std::vector<BYTE> png = testsupport::StoreWith([&](CArchive& ar) { UiUtils::SerializeImage(ar, &picture); });
    CMemFile mem(png.data(), static_cast<UINT>(png.size()));
    CArchive ar(&mem, CArchive::load);
    Gdiplus::Bitmap* read = nullptr;
    UiUtils::SerializeImage(ar, &read);
    const std::unique_ptr<Gdiplus::Bitmap> owned(read);
    MustHold(read != nullptr && read->Pixels().pixels == picture->Pixels().pixels);
    return 0;
}
