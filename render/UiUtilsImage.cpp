// Pictures kept as PNG bytes: in memory, inside archives and read from files.
#include "render/UiUtils.h"

#include "platform/Archive.h"
#include "platform/ImageFile.h"

#include <cwchar>
#include <vector>

// Turns GDI+ bitmaps into PNG bytes and back. SerializeImage joins the parts: storing, it encodes
// through SaveImagePNGBuffer and writes a presence byte, the count and the bytes; reading, it
// takes them in the same order and decodes through LoadImagePNGBuffer. An empty buffer is the only
// sign of a failed encoding, and the encoder lookup serves there just as a test that PNG is
// available.
int UiUtils::GetEncoderClsid(const wchar_t* mimeType, CLSID* clsid)
{
    UINT count = 0, size = 0;
    Gdiplus::GetImageEncodersSize(&count, &size);
    if (size == 0 || mimeType == nullptr)
        return -1;
    // The size is in bytes and exceeds count records, because GDI+ puts the strings that the
    // records point to in the same block. The buffer must therefore outlive the comparisons.
    std::vector<unsigned char> buffer(size);
    auto* encoders = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
    if (Gdiplus::GetImageEncoders(count, size, encoders) != Gdiplus::Ok)
        return -1;
    for (UINT i = 0; i < count; ++i)
        if (std::wcscmp(encoders[i].MimeType, mimeType) == 0) {
            if (clsid != nullptr)
                *clsid = encoders[i].Clsid;
            return static_cast<int>(i);
        }
    return -1;
}

bool UiUtils::SaveImagePNGBuffer(Gdiplus::Bitmap& bitmap, std::vector<unsigned char>& png)
{
    // Cleared first, so that each way out without a picture leaves no bytes of an earlier one.
    png.clear();
    CLSID encoder{};
    if (GetEncoderClsid(L"image/png", &encoder) < 0)
        return true;
    std::vector<std::uint8_t> bytes;
    if (platform::EncodeImage(platform::ImageFormat::Png, bitmap.Pixels(), bytes))
        png.assign(bytes.begin(), bytes.end());
    return true;
}

Gdiplus::Bitmap* UiUtils::LoadImagePNGBuffer(const std::vector<unsigned char>& png)
{
    platform::RgbaImage pixels;
    if (png.empty() || !platform::DecodeImage(png, pixels) || pixels.width <= 0 || pixels.height <= 0)
        return nullptr;
    return new Gdiplus::Bitmap(pixels);
}

Gdiplus::Bitmap* UiUtils::LoadGdiPlusBitmap(CString& path)
{
    // The path's bytes go to the file system as they stand.
    return new Gdiplus::Bitmap(path.GetString());
}

void UiUtils::SerializeImage(CArchive& ar, Gdiplus::Bitmap** bitmap)
{
    if (ar.IsStoring()) {
        std::vector<unsigned char> png;
        Gdiplus::Bitmap* b = bitmap != nullptr ? *bitmap : nullptr;
        // Reading the status clears it, as a stored picture should not carry it on.
        const bool usable = b != nullptr && b->GetLastStatus() == Gdiplus::Ok && b->GetWidth() > 0 &&
                            b->GetHeight() > 0 && SaveImagePNGBuffer(*b, png) && !png.empty();
        ar << static_cast<BYTE>(usable ? 1 : 0);
        // Nothing follows a 0 byte, and the reading side likewise stops there.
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
    // The count is checked against what the archive holds before anything is allocated.
    const int size = platform::ReadStoredCount(ar, 1);
    std::vector<unsigned char> png(static_cast<size_t>(size));
    // A short read throws while *bitmap is still untouched. A count of 0 skips the read and ends
    // with a null bitmap.
    if (size > 0 && ar.Read(png.data(), static_cast<UINT>(size)) != static_cast<UINT>(size))
        throw CArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
    Gdiplus::Bitmap* read = LoadImagePNGBuffer(png);
    // The old bitmap is deleted only once the new one has been decoded. It must be null or made
    // with new, as this call owns its replacement.
    delete *bitmap;
    *bitmap = read;
}
