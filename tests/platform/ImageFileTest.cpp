// Picture files: exact round trips where the format allows, and failures that
// report a reason and never leave a broken or partial file.
#include "platform/ImageFile.h"

#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

using platform::ImageFormat;
using platform::RgbaImage;

// A picture with every kind of pixel a round trip can spoil: gradients in each
// channel, and alpha from fully transparent (with colour) to opaque.
RgbaImage TestPicture(int w = 37, int h = 23)
{
    // Both sides must be at least 2, since the gradients divide by w - 1 and h - 1. At the default
    // width of 37, x = 36 gives 36 * 255 / 36 = 255, so red spans its full range.
    RgbaImage image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = image.At(x, y);
            p[0] = static_cast<std::uint8_t>(x * 255 / (w - 1));
            p[1] = static_cast<std::uint8_t>(y * 255 / (h - 1));
            // Blue wraps past 255 and so has sharp jumps: x = 36, y = 22 gives 538, which is
            // stored as 26.
            p[2] = static_cast<std::uint8_t>((x * 7 + y * 13) & 0xFF);
            // Every third diagonal is fully transparent but keeps its colour, which a format that
            // premultiplies alpha would lose.
            p[3] = static_cast<std::uint8_t>((x + y) % 3 == 0 ? 0 : (x * 11 + y * 5) & 0xFF);
        }
    return image;
}

// The CRC that closes a PNG chunk, so that a doctored header still reads as valid.
std::uint32_t PngCrc(const std::string& bytes, std::size_t from, std::size_t to)
{
    // Covers the bytes from up to, but not including, to. For a chunk that is its type and data,
    // without the length field in front.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = from; i < to; ++i) {
        crc ^= static_cast<std::uint8_t>(bytes[i]);
        // Works through the byte from its lowest bit. 0 - (crc & 1) is all ones when the lowest
        // bit is set and zero otherwise, so the polynomial is applied only in the first case.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

// Counts the entries directly inside the folder, subfolders included, so a stray temporary file or
// a newly made folder shows up too.
std::size_t FileCount(const std::string& folder)
{
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++n;
    return n;
}

TEST(ImageFileTest, PngAndTiffKeepEveryPixelAndAlphaExactly)
{
    testsupport::ScratchFolder folder;
    const RgbaImage original = TestPicture();
    // The extension must be recognised in any mixture of upper and lower case.
    for (const char* name : {"picture.png", "picture.tif", "PICTURE.TIFF", "Picture.Png"}) {
        SCOPED_TRACE(name);
        std::string error;
        ASSERT_TRUE(platform::SaveImageFile((folder / name).c_str(), original, &error)) << error;
        RgbaImage loaded;
        ASSERT_TRUE(platform::LoadImageFile((folder / name).c_str(), loaded, &error)) << error;
        EXPECT_EQ(loaded.width, original.width);
        EXPECT_EQ(loaded.height, original.height);
        EXPECT_TRUE(loaded.pixels == original.pixels);
    }
}

TEST(ImageFileTest, JpegKeepsColourWithinToleranceAndIsOpaque)
{
    testsupport::ScratchFolder folder;
    // JPEG has no alpha: an opaque picture of smooth gradients.
    RgbaImage original = TestPicture(64, 48);
    // Pixels are four bytes with alpha last, so alpha sits at 3, 7, 11 and so on.
    for (std::size_t i = 3; i < original.pixels.size(); i += 4)
        original.pixels[i] = 255;
    // The blue pattern jumps sharply between neighbours, which lossy compression would smear
    // beyond the tolerance. A constant 128 leaves only the smooth gradients.
    for (int y = 0; y < original.height; ++y)
        for (int x = 0; x < original.width; ++x)
            original.At(x, y)[2] = 128;
    std::string error;
    ASSERT_TRUE(platform::SaveImageFile((folder / "picture.JPG").c_str(), original, &error)) << error;
    RgbaImage loaded;
    ASSERT_TRUE(platform::LoadImageFile((folder / "picture.JPG").c_str(), loaded, &error)) << error;
    ASSERT_EQ(loaded.width, original.width);
    ASSERT_EQ(loaded.height, original.height);
    // Alpha must come back as exactly 255, while red, green and blue may each be off by up to 12
    // steps at the worst byte.
    int worst = 0;
    for (std::size_t i = 0; i < loaded.pixels.size(); ++i) {
        if (i % 4 == 3)
            EXPECT_EQ(loaded.pixels[i], 255);
        else
            worst = std::max(worst, std::abs(int(loaded.pixels[i]) - int(original.pixels[i])));
    }
    EXPECT_LE(worst, 12);
}

TEST(ImageFileTest, FormatComesFromTheExtensionWhenSavingAndFromTheContentWhenLoading)
{
    EXPECT_EQ(platform::ImageFormatFromPath("a/b.c/view.JPEG"), ImageFormat::Jpeg);
    EXPECT_EQ(platform::ImageFormatFromPath("view.jfif"), ImageFormat::Jpeg);
    EXPECT_EQ(platform::ImageFormatFromPath("C:\\x.y\\view.Tif"), ImageFormat::Tiff);
    // The dot belongs to the folder name, so the file itself has no extension.
    EXPECT_EQ(platform::ImageFormatFromPath("dir.png/view"), ImageFormat::Unknown);
    EXPECT_EQ(platform::ImageFormatFromPath("view.bmp"), ImageFormat::Unknown);

    // A PNG saved under a JPEG name loads as what it is.
    testsupport::ScratchFolder folder;
    std::vector<std::uint8_t> png;
    // Encoding in memory and writing the bytes as they are gets round the choice of format by
    // extension that SaveImageFile makes.
    ASSERT_TRUE(platform::EncodeImage(ImageFormat::Png, TestPicture(), png));
    ASSERT_TRUE(platform::WriteFileAtomically((folder / "misnamed.jpg").c_str(), png));
    RgbaImage loaded;
    ASSERT_TRUE(platform::LoadImageFile((folder / "misnamed.jpg").c_str(), loaded));
    EXPECT_TRUE(loaded.pixels == TestPicture().pixels);
}

TEST(ImageFileTest, FailedSavesReportWhyAndLeaveNoFileBehind)
{
    testsupport::ScratchFolder folder;
    const RgbaImage picture = TestPicture();
    struct Case {
        std::string path;
        RgbaImage image;
    };
    // Each case must fail with a message. The last picture has a width but no rows, so one side of
    // zero is enough to be refused.
    const Case cases[] = {
        {folder / "view.bmp", picture},                // unknown extension
        {folder / "view", picture},                    // no extension
        {folder / "missing/sub/view.png", picture},    // folder does not exist
        {folder / "empty.png", RgbaImage()},           // nothing to write
        {folder / "empty.tif", RgbaImage(5, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string error;
        EXPECT_FALSE(platform::SaveImageFile(c.path.c_str(), c.image, &error));
        EXPECT_FALSE(error.empty());
    }
    // The count is taken after all the cases, so no target, temporary file or missing folder may
    // have been created by any of them.
    EXPECT_EQ(FileCount(folder.Path()), 0u);
}

TEST(ImageFileTest, FailedSaveKeepsTheEarlierFile)
{
    testsupport::ScratchFolder folder;
    const std::string path = folder / "view.png";
    ASSERT_TRUE(platform::SaveImageFile(path.c_str(), TestPicture()));
    // The whole content is compared, since a file that was truncated or rewritten would still
    // exist under its name.
    const std::string before = testsupport::ScratchFolder::ReadBytes(path);
    EXPECT_FALSE(platform::SaveImageFile(path.c_str(), RgbaImage()));
    EXPECT_EQ(testsupport::ScratchFolder::ReadBytes(path), before);
    // The one entry is the earlier file; the failed save left no temporary file next to it.
    EXPECT_EQ(FileCount(folder.Path()), 1u);
}

TEST(ImageFileTest, DamagedOrForeignFilesFailWithAReasonAndLeaveThePictureAlone)
{
    testsupport::ScratchFolder folder;
    std::vector<std::uint8_t> png, jpeg, tiff;
    ASSERT_TRUE(platform::EncodeImage(ImageFormat::Png, TestPicture(), png));
    ASSERT_TRUE(platform::EncodeImage(ImageFormat::Jpeg, TestPicture(), jpeg));
    ASSERT_TRUE(platform::EncodeImage(ImageFormat::Tiff, TestPicture(), tiff));
    // Cutting the file in the middle leaves its beginning intact, so the format is still
    // recognised and the failure comes from the missing data.
    auto half = [](const std::vector<std::uint8_t>& v) { return std::string(v.begin(), v.begin() + long(v.size() / 2)); };
    // A PNG header claiming 100000 x 100000 pixels: must be refused before any allocation.
    std::string huge(png.begin(), png.end());
    // In a PNG the width stands in bytes 16 to 19 and the height in 20 to 23, highest byte first.
    // The bytes 00 01 86 A0 are 65536 + 34304 + 160 = 100000.
    huge[16] = huge[20] = 0;
    huge[17] = huge[21] = 0x01;
    huge[18] = huge[22] = static_cast<char>(0x86);
    huge[19] = huge[23] = static_cast<char>(0xA0);
    // The checksum covers the 4 bytes of chunk type and 13 of header data, 12 to 28, and is stored
    // in bytes 29 to 32, highest byte first. Left unchanged it would no longer match, and the file
    // could be refused for that instead of its size.
    const std::uint32_t crc = PngCrc(huge, 12, 29);
    for (int i = 0; i < 4; ++i)
        huge[29 + i] = static_cast<char>(crc >> (24 - 8 * i));
    const std::pair<const char*, std::string> cases[] = {
        {"text.png", "not a picture at all"},
        {"empty.png", ""},
        {"half.png", half(png)},
        {"half.jpg", half(jpeg)},
        {"half.tif", half(tiff)},
        {"huge.png", huge},
    };
    // A small picture of known content, so that any write to the output by a failed load shows.
    const RgbaImage sentinel = TestPicture(3, 2);
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        const std::string path = folder.WriteBytes(name, bytes);
        RgbaImage image = sentinel;
        std::string error;
        EXPECT_FALSE(platform::LoadImageFile(path.c_str(), image, &error));
        EXPECT_FALSE(error.empty());
        // The wording proves that the size check refused the file, not some other error further
        // on.
        if (std::string(name) == "huge.png") {
            EXPECT_NE(error.find("out of range"), std::string::npos) << "got: " << error;
        }
        EXPECT_TRUE(image.pixels == sentinel.pixels);
    }
    RgbaImage image;
    std::string error;
    // For a file that does not exist the message must name it.
    EXPECT_FALSE(platform::LoadImageFile((folder / "absent.png").c_str(), image, &error));
    EXPECT_NE(error.find("absent.png"), std::string::npos);
}

} // namespace
