// Pictures as files: exported views, sail artwork, textures and the PNG bytes that
// archives carry. PNG and TIFF keep every pixel and its alpha exactly; JPEG keeps
// colour only, approximately.
#pragma once

#include "platform/RgbaImage.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform {

enum class ImageFormat { Unknown, Png, Jpeg, Tiff };

// By the file name's extension, in any case: .png; .jpg, .jpeg, .jpe, .jfif;
// .tif, .tiff.
ImageFormat ImageFormatFromPath(const char* path);
// By the first bytes of the data (what a file holds, whatever its name says).
ImageFormat ImageFormatFromData(std::span<const std::uint8_t> data);

// JPEG quality from 1 to 100 when none is asked for.
constexpr int kDefaultJpegQuality = 90;

// Writes the picture in the format its extension names. The file appears whole or
// not at all: the bytes go to a temporary file beside it that is renamed over the
// target, so a failed save leaves any earlier file as it was. On failure the
// reason is put in error when given.
bool SaveImageFile(const char* path, const RgbaImage& image, std::string* error = nullptr,
                   int jpegQuality = kDefaultJpegQuality);
// Reads a PNG, JPEG or TIFF file, recognised by its content. On failure image is
// left unchanged.
bool LoadImageFile(const char* path, RgbaImage& image, std::string* error = nullptr);

// The same in memory.
bool EncodeImage(ImageFormat format, const RgbaImage& image, std::vector<std::uint8_t>& out,
                 std::string* error = nullptr, int jpegQuality = kDefaultJpegQuality);
bool DecodeImage(std::span<const std::uint8_t> data, RgbaImage& image, std::string* error = nullptr);

// Writes bytes to a file whole or not at all, as SaveImageFile does (a FIFO or a
// device in its place is written as it stands, never replaced; see SaveTarget.h).
bool WriteFileAtomically(const char* path, std::span<const std::uint8_t> bytes, std::string* error = nullptr);

} // namespace platform
