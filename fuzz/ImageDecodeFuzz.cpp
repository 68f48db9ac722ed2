// Any bytes as an image file (texture files come from outside). A failed decode
// leaves the picture as it was; a decoded one has a positive size with every pixel
// present, and survives a PNG round trip unchanged.
#include "FuzzSupport.h"
#include "platform/ImageFile.h"
#include "platform/RgbaImage.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace {

using fuzzsupport::MustHold;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    platform::RgbaImage image(2, 1);
    image.pixels[0] = 7;
    const platform::RgbaImage before = image;
    if (!platform::DecodeImage(std::span<const std::uint8_t>(data, size), image)) {
        MustHold(image.width == before.width && image.height == before.height && image.pixels == before.pixels);
        return 0;
    }
    MustHold(image.width > 0 && image.height > 0);
    MustHold(image.pixels.size() == static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4);
    std::vector<std::uint8_t> png;
    MustHold(platform::EncodeImage(platform::ImageFormat::Png, image, png));
    platform::RgbaImage again;
    MustHold(platform::DecodeImage(png, again));
    MustHold(again.width == image.width && again.height == image.height && again.pixels == image.pixels);
    return 0;
}
