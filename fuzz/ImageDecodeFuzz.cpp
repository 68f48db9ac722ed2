// Any bytes as an image file (texture files come from outside). A failed decode
// leaves the picture as it was; a decoded one has a positive size with every pixel
// present, and survives a PNG round trip unchanged.
#include "platform/ImageFile.h"
#include "platform/RgbaImage.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace {

void mustHold(bool condition)
{
    if (!condition)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    platform::RgbaImage image(2, 1);
    image.pixels[0] = 7;
    const platform::RgbaImage before = image;
    if (!platform::DecodeImage(std::span<const std::uint8_t>(data, size), image)) {
        mustHold(image.width == before.width && image.height == before.height && image.pixels == before.pixels);
        return 0;
    }
    mustHold(image.width > 0 && image.height > 0);
    mustHold(image.pixels.size() == static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4);
    std::vector<std::uint8_t> png;
    mustHold(platform::EncodeImage(platform::ImageFormat::Png, image, png));
    platform::RgbaImage again;
    mustHold(platform::DecodeImage(png, again));
    mustHold(again.width == image.width && again.height == image.height && again.pixels == image.pixels);
    return 0;
}
