// Bitmaps carried inside archives as PNG bytes.
#include "render/UiUtils.h"

#include "platform/Archive.h"
#include "platform/ImageFile.h"

#include <vector>

void UiUtils::SerializeImage(CArchive& ar, Gdiplus::Bitmap** bitmap)
{
    if (ar.IsStoring()) {
        std::vector<std::uint8_t> png;
        const Gdiplus::Bitmap* b = *bitmap;
        const bool usable = b != nullptr && b->GetLastStatus() == Gdiplus::Ok && b->GetWidth() > 0 &&
                            b->GetHeight() > 0 && platform::EncodeImage(platform::ImageFormat::Png, b->Pixels(), png);
        ar << static_cast<BYTE>(usable ? 1 : 0);
        if (usable) {
            ar << static_cast<int>(png.size());
            ar.Write(png.data(), static_cast<UINT>(png.size()));
        }
        return;
    }
    BYTE present = 0;
    ar >> present;
    if (present != 1)
        return;
    const int size = platform::ReadStoredCount(ar, 1);
    std::vector<std::uint8_t> png(static_cast<size_t>(size));
    if (size > 0 && ar.Read(png.data(), static_cast<UINT>(size)) != static_cast<UINT>(size))
        throw CArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
    platform::RgbaImage pixels;
    Gdiplus::Bitmap* read = platform::DecodeImage(png, pixels) ? new Gdiplus::Bitmap(pixels)
                                                               : new Gdiplus::Bitmap(static_cast<const char*>(""));
    delete *bitmap;
    *bitmap = read;
}
