// PNG through libpng's simplified interface, JPEG through libjpeg, TIFF through
// libtiff over memory buffers; files are written whole or not at all.
#include "platform/ImageFile.h"

#include "platform/SaveTarget.h"

#include <jpeglib.h>
#include <jerror.h>
#include <png.h>
#include <tiffio.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Hostile or damaged headers must not make us allocate gigabytes: no picture the
// suite writes or reads comes near this many pixels (16k x 16k).
constexpr std::uint64_t kMaxPixels = 1ull << 28;
// Nor is any picture file larger than this.
constexpr std::uint64_t kMaxFileBytes = 1ull << 31;

// Returns false in every case, so that a failing function can report and leave in one statement; a
// null error drops the text.
bool Fail(std::string* error, std::string message)
{
    if (error)
        *error = std::move(message);
    return false;
}

// The limits on each side come first: they keep the later casts to int in range and the 64-bit
// product from overflowing. 16384 x 16384 is exactly 2^28 and passes; 70000 x 4000 is 280,000,000,
// above 268,435,456, and fails.
bool SizeAcceptable(std::uint64_t w, std::uint64_t h)
{
    return w > 0 && h > 0 && w <= 0x7FFFFFFF && h <= 0x7FFFFFFF && w * h <= kMaxPixels;
}

// The encoders read width * height * 4 bytes without further checks, so the buffer must have
// exactly that size: 640 x 480 needs 1,228,800 bytes.
bool ImageConsistent(const RgbaImage& image)
{
    return !image.IsEmpty() &&
           image.pixels.size() == static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4;
}

// Takes what follows the last dot, unless that dot belongs to a folder: "a.b/view" has no
// extension, "view.old.PNG" gives "png". Both slash kinds count as separators, and a null path
// acts as an empty one. Only A to Z are lowered, so the result doesn't depend on the locale.
std::string LowerExtension(const char* path)
{
    std::string_view p(path ? path : "");
    const auto slash = p.find_last_of("/\\");
    const auto dot = p.rfind('.');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return {};
    std::string ext(p.substr(dot + 1));
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return ext;
}

// ---------------------------------------------------------------- PNG

bool EncodePng(const RgbaImage& image, std::vector<std::uint8_t>& out, std::string* error)
{
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    // With no output buffer the first call only works out the encoded size. The second call gets
    // that size as its capacity and sets it to the bytes really written, to which out is then
    // trimmed. The zero stride means rows packed without gaps.
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, image.pixels.data(), 0, nullptr))
        return Fail(error, std::string("PNG encoding failed: ") + png.message);
    out.resize(size);
    if (!png_image_write_to_memory(&png, out.data(), &size, 0, image.pixels.data(), 0, nullptr))
        return Fail(error, std::string("PNG encoding failed: ") + png.message);
    out.resize(size);
    return true;
}

bool DecodePng(std::span<const std::uint8_t> data, RgbaImage& image, std::string* error)
{
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, data.data(), data.size()))
        return Fail(error, std::string("Not a readable PNG image: ") + png.message);
    if (!SizeAcceptable(png.width, png.height)) {
        // A read that was begun but is given up here must be freed by hand; png_image_finish_read
        // frees the state itself, whether it succeeds or fails.
        png_image_free(&png);
        return Fail(error, "PNG image size out of range");
    }
    // Asking for this format makes libpng convert palette, grey and 16-bit pictures to four 8-bit
    // samples, which is the layout that result's buffer is sized for.
    png.format = PNG_FORMAT_RGBA;
    RgbaImage result(static_cast<int>(png.width), static_cast<int>(png.height));
    if (!png_image_finish_read(&png, nullptr, result.pixels.data(), 0, nullptr))
        return Fail(error, std::string("Damaged PNG image: ") + png.message);
    // The caller's picture is replaced only here, after the last step that can fail.
    image = std::move(result);
    return true;
}

// ---------------------------------------------------------------- JPEG

// libjpeg reports fatal errors by calling error_exit, which must not return: it
// jumps back to the setjmp of the call in progress. Only plain C data lives
// between the two, so nothing is skipped that needs destroying.
struct JpegError {
    // Must stay the first member: libjpeg hands back a pointer to this manager, and the handlers
    // cast it to JpegError to reach the fields after it.
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    bool truncated;
};

void JpegErrorExit(j_common_ptr info)
{
    // The text has to be formatted before the jump, because the code after setjmp destroys the
    // libjpeg object that the message is made from.
    auto* e = reinterpret_cast<JpegError*>(info->err);
    (*info->err->format_message)(info, e->message);
    std::longjmp(e->jump, 1);
}

void JpegSilent(j_common_ptr) {}

// Warnings are not printed; the one that matters, data ending early (the decoder
// then pads the picture with grey), is remembered so that the read fails.
void JpegNoteWarning(j_common_ptr info, int level)
{
    // A negative level marks a warning about damaged data, while zero and above are trace
    // messages. Other warnings are passed over, so such a picture still loads.
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF)
        reinterpret_cast<JpegError*>(info->err)->truncated = true;
}

bool EncodeJpeg(const RgbaImage& image, int quality, std::vector<std::uint8_t>& out, std::string* error)
{
    // The RGB rows are made first so that nothing needing a destructor is created
    // after the setjmp below.
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3);
    // Drops alpha by copying the first three bytes of each four: pixel 5 goes from bytes 20-22 to
    // bytes 15-17.
    for (std::size_t i = 0, n = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height); i < n; ++i)
        std::memcpy(&rgb[i * 3], &image.pixels[i * 4], 3);

    jpeg_compress_struct cinfo{};
    JpegError jerr{};
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // The error manager has to be in place before jpeg_create_compress, which can itself fail and
    // call error_exit.
    cinfo.err = jpeg_std_error(&jerr.mgr);
    jerr.mgr.error_exit = JpegErrorExit;
    jerr.mgr.output_message = JpegSilent;
    // setjmp gives 0 on the way in and 1 when JpegErrorExit jumps back from a libjpeg call below.
    // That is how refusals by the library itself surface: 70000 x 1 passes SizeAcceptable, but
    // JPEG stores each side in 16 bits.
    if (setjmp(jerr.jump)) {
        jpeg_destroy_compress(&cinfo);
        std::free(buffer);
        return Fail(error, std::string("JPEG encoding failed: ") + jerr.message);
    }
    jpeg_create_compress(&cinfo);
    // libjpeg allocates this buffer and replaces it with a larger one as the output grows; it
    // belongs to this function, which must release it with free.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(image.width);
    cinfo.image_height = static_cast<JDIMENSION>(image.height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults are chosen from in_color_space, so that must be set before; they also set a
    // quality, so jpeg_set_quality must come after.
    jpeg_set_defaults(&cinfo);
    // Out-of-range requests are pulled to the nearest end, so 0 becomes 1 and 250 becomes 100.
    jpeg_set_quality(&cinfo, std::clamp(quality, 1, 100), TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    const std::size_t stride = static_cast<std::size_t>(image.width) * 3;
    // jpeg_write_scanlines advances next_scanline, which both ends the loop and picks the next
    // row.
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = rgb.data() + cinfo.next_scanline * stride;
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // Buffer and size are final only once jpeg_finish_compress has flushed the last bytes, so the
    // copy can't be made earlier.
    out.assign(buffer, buffer + size);
    std::free(buffer);
    return true;
}

// The decoded rows go into a buffer that the caller owns, so the setjmp function
// holds nothing that needs a destructor.
bool DecodeJpegInto(std::span<const std::uint8_t> data, std::vector<std::uint8_t>& rgba, int& width, int& height,
                    std::string* error)
{
    jpeg_decompress_struct cinfo{};
    JpegError jerr{};
    cinfo.err = jpeg_std_error(&jerr.mgr);
    jerr.mgr.error_exit = JpegErrorExit;
    jerr.mgr.output_message = JpegSilent;
    jerr.mgr.emit_message = JpegNoteWarning;
    if (setjmp(jerr.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return Fail(error, std::string("Damaged JPEG image: ") + jerr.message);
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data.data(), static_cast<unsigned long>(data.size()));
    // Reads up to the start of the picture data. The size is known from here on, while the large
    // allocations come later, in jpeg_start_decompress and the resize.
    jpeg_read_header(&cinfo, TRUE);
    // jpeg_read_header sets a default output colour space, so this must follow it and precede
    // jpeg_start_decompress. In this libjpeg-turbo format the decoder fills alpha with 255, so
    // rows land in the final layout.
    cinfo.out_color_space = JCS_EXT_RGBA;
    if (!SizeAcceptable(cinfo.image_width, cinfo.image_height)) {
        // A plain return doesn't pass through the setjmp branch, so the decoder is destroyed here
        // as well.
        jpeg_destroy_decompress(&cinfo);
        return Fail(error, "JPEG image size out of range");
    }
    jpeg_start_decompress(&cinfo);
    width = static_cast<int>(cinfo.output_width);
    height = static_cast<int>(cinfo.output_height);
    rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = rgba.data() + cinfo.output_scanline * stride;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    // Tested after jpeg_finish_decompress because that call reads on to the end marker and may be
    // the one that meets the early end. The padded rows are already in rgba by then; the false
    // result tells DecodeJpeg to throw them away.
    if (jerr.truncated)
        return Fail(error, "Truncated JPEG image");
    return true;
}

// Decodes into locals and sets size and pixels together at the end, so a failure leaves image as
// it was.
bool DecodeJpeg(std::span<const std::uint8_t> data, RgbaImage& image, std::string* error)
{
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;
    if (!DecodeJpegInto(data, rgba, width, height, error))
        return false;
    image.width = width;
    image.height = height;
    image.pixels = std::move(rgba);
    return true;
}

// ---------------------------------------------------------------- TIFF

// libtiff reads and writes through these callbacks over a memory buffer.
struct TiffBuffer {
    // Also selects the mode: set while encoding, null while decoding, when read is used instead.
    // The vector belongs to the encoder and must outlive the TIFF handle.
    std::vector<std::uint8_t>* write = nullptr;
    std::span<const std::uint8_t> read;
    // One position shared by reading, writing and seeking, as with a file.
    std::uint64_t pos = 0;
    // The first error libtiff reported, or empty if there was none.
    std::string message;

    std::uint64_t Size() const { return write ? write->size() : read.size(); }
};

// Copies at most what is left and returns 0 at the end: with 100 bytes, pos 96 and a request for
// 10, it delivers 4 and pos becomes 100. While encoding it reads back from the bytes written so
// far.
tmsize_t TiffRead(thandle_t h, void* buf, tmsize_t n)
{
    auto* b = static_cast<TiffBuffer*>(h);
    const std::uint64_t size = b->Size();
    if (n <= 0 || b->pos >= size)
        return 0;
    const std::uint64_t count = std::min<std::uint64_t>(static_cast<std::uint64_t>(n), size - b->pos);
    const std::uint8_t* src = b->write ? b->write->data() : b->read.data();
    std::memcpy(buf, src + b->pos, count);
    b->pos += count;
    return static_cast<tmsize_t>(count);
}

tmsize_t TiffWrite(thandle_t h, void* buf, tmsize_t n)
{
    auto* b = static_cast<TiffBuffer*>(h);
    if (!b->write || n < 0)
        return -1;
    // Writing may go back over earlier bytes, so the vector grows only if this write ends beyond
    // it. Past kMaxFileBytes the write is refused with -1, which libtiff treats as an error.
    const std::uint64_t end = b->pos + static_cast<std::uint64_t>(n);
    if (end > kMaxFileBytes)
        return -1;
    if (end > b->write->size())
        b->write->resize(end);
    std::memcpy(b->write->data() + b->pos, buf, static_cast<std::size_t>(n));
    b->pos = end;
    return n;
}

toff_t TiffSeek(thandle_t h, toff_t off, int whence)
{
    auto* b = static_cast<TiffBuffer*>(h);
    std::uint64_t base = 0;
    if (whence == SEEK_CUR)
        base = b->pos;
    else if (whence == SEEK_END)
        base = b->Size();
    // The offset is unsigned, so a step back relies on wraparound: from pos 100, -8 arrives as
    // 2^64 - 8 and the sum is 92. A target before the start wraps to a huge number and is refused
    // by the limit below.
    const std::uint64_t target = base + off;
    if (target > kMaxFileBytes)
        return static_cast<toff_t>(-1);
    // Writing may seek past the end; the gap is filled when written.
    if (b->write && target > b->write->size())
        b->write->resize(target);
    b->pos = target;
    return target;
}

// There is nothing to close, since the buffer belongs to the encoder or decoder that opened it.
int TiffClose(thandle_t) { return 0; }
toff_t TiffSize(thandle_t h) { return static_cast<TiffBuffer*>(h)->Size(); }
// Returning 0 says that the data can't be mapped, so libtiff goes through TiffRead instead.
int TiffMap(thandle_t, void**, toff_t*) { return 0; }
void TiffUnmap(thandle_t, void*, toff_t) {}

int TiffErrorHandler(TIFF*, void* user, const char* module, const char* fmt, va_list ap)
{
    char text[512];
    std::vsnprintf(text, sizeof text, fmt, ap);
    auto* b = static_cast<TiffBuffer*>(user);
    // Later errors are often consequences of the first, so the first text is kept. The return
    // value 1 marks the error as handled, which keeps libtiff from also calling its global
    // handler.
    if (b->message.empty())
        b->message = module ? std::string(module) + ": " + text : std::string(text);
    return 1;
}

int TiffWarningHandler(TIFF*, void*, const char*, const char*, va_list) { return 1; }

// The buffer serves as file handle and as the target of error texts, so it must stay alive and in
// place until TIFFClose. When null is returned, buffer.message may hold the reason.
TIFF* TiffOpen(TiffBuffer& buffer, const char* mode)
{
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, TiffErrorHandler, &buffer);
    TIFFOpenOptionsSetWarningHandlerExtR(options, TiffWarningHandler, &buffer);
    // Limits a single allocation inside libtiff to 2^28 * 4 bytes, 1 GiB, so a damaged tag can't
    // ask for more.
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, static_cast<tmsize_t>(kMaxPixels * 4));
    TIFF* tif = TIFFClientOpenExt("image", mode, &buffer, TiffRead, TiffWrite, TiffSeek, TiffClose, TiffSize,
                                  TiffMap, TiffUnmap, options);
    // libtiff copies the options while opening, so they can be released at once, whether or not
    // the open succeeded.
    TIFFOpenOptionsFree(options);
    return tif;
}

// Encodes into a local vector that is moved to out only on success, so a failure leaves out
// unchanged.
bool EncodeTiff(const RgbaImage& image, std::vector<std::uint8_t>& out, std::string* error)
{
    std::vector<std::uint8_t> bytes;
    TiffBuffer buffer;
    buffer.write = &bytes;
    TIFF* tif = TiffOpen(buffer, "w");
    if (!tif)
        return Fail(error, "TIFF encoding failed: " + buffer.message);
    // Unassociated alpha keeps the colour of every pixel exact, however transparent.
    const std::uint16_t extra[1] = {EXTRASAMPLE_UNASSALPHA};
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(image.width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(image.height));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 4);
    // Four samples with an RGB photometric leave one over; this tag declares it to be alpha.
    TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, extra);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    // The predictor tag belongs to the LZW codec and is known to libtiff only once the compression
    // is set, so these two must stay in this order. Both steps are lossless.
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    TIFFSetField(tif, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
    // The default strip height is worked out from the row size, so width, sample count and bit
    // depth must be set by now.
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
    const std::size_t stride = static_cast<std::size_t>(image.width) * 4;
    std::vector<std::uint8_t> row(stride);
    bool ok = true;
    for (int y = 0; y < image.height && ok; ++y) {
        // libtiff may change the row it is given (the predictor works in place).
        std::memcpy(row.data(), image.pixels.data() + static_cast<std::size_t>(y) * stride, stride);
        ok = TIFFWriteScanline(tif, row.data(), static_cast<std::uint32_t>(y), 0) == 1;
    }
    // Writes the pending pixel data and the tags. Doing it here rather than leaving it to
    // TIFFClose, which returns nothing, lets a failure reach ok.
    ok = ok && TIFFWriteDirectory(tif) == 1;
    // Must come before bytes is moved away, since closing can still use the buffer.
    TIFFClose(tif);
    if (!ok)
        return Fail(error, "TIFF encoding failed: " + buffer.message);
    out = std::move(bytes);
    return true;
}

// Turns premultiplied colour back to straight colour, rounding to nearest: c 64 with a 128 gives
// (16320 + 64) / 128 = 128. Colour larger than its alpha is capped, as c 200 with a 100 would give
// 510. Alpha 0 yields 0, which also avoids dividing by zero.
std::uint8_t Unpremultiply(std::uint8_t c, std::uint8_t a)
{
    if (a == 0 || a == 255)
        return a == 0 ? 0 : c;
    const unsigned v = (static_cast<unsigned>(c) * 255u + a / 2u) / a;
    return static_cast<std::uint8_t>(v > 255u ? 255u : v);
}

bool DecodeTiff(std::span<const std::uint8_t> data, RgbaImage& image, std::string* error)
{
    TiffBuffer buffer;
    buffer.read = data;
    TIFF* tif = TiffOpen(buffer, "r");
    if (!tif)
        return Fail(error, "Not a readable TIFF image: " + buffer.message);
    // A missing width or height leaves 0 here, which SizeAcceptable rejects. The Defaulted getters
    // fill in the standard's value for an absent tag; a missing photometric stays 0, which isn't
    // RGB and so leads to the general reader.
    std::uint32_t w = 0, h = 0;
    std::uint16_t bits = 0, samples = 0, planar = PLANARCONFIG_CONTIG, photometric = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric);
    std::uint16_t extraCount = 0;
    std::uint16_t* extraTypes = nullptr;
    TIFFGetFieldDefaulted(tif, TIFFTAG_EXTRASAMPLES, &extraCount, &extraTypes);
    // extraTypes points into memory owned by tif, so it is evaluated before any close. A fourth
    // sample that isn't marked as associated is taken as straight alpha.
    const bool associated = extraCount > 0 && extraTypes && extraTypes[0] == EXTRASAMPLE_ASSOCALPHA;
    std::uint16_t orientation = ORIENTATION_TOPLEFT;
    TIFFGetFieldDefaulted(tif, TIFFTAG_ORIENTATION, &orientation);
    if (!SizeAcceptable(w, h)) {
        TIFFClose(tif);
        return Fail(error, "TIFF image size out of range");
    }
    RgbaImage result(static_cast<int>(w), static_cast<int>(h));
    bool ok = true;
    if (bits == 8 && (samples == 3 || samples == 4) && planar == PLANARCONFIG_CONTIG &&
        photometric == PHOTOMETRIC_RGB && orientation == ORIENTATION_TOPLEFT && !TIFFIsTiled(tif)) {
        // Plain 8-bit RGB(A) strips, as we write them: read rows directly so that
        // unassociated alpha reaches us untouched.
        const tmsize_t scanline = TIFFScanlineSize(tif);
        // The loop below reads w * samples bytes of each row, so a shorter scanline would be
        // overrun: 100 pixels of 4 samples need 400 bytes.
        if (scanline < static_cast<tmsize_t>(w) * samples) {
            TIFFClose(tif);
            return Fail(error, "Damaged TIFF image");
        }
        std::vector<std::uint8_t> row(static_cast<std::size_t>(scanline));
        for (std::uint32_t y = 0; y < h && ok; ++y) {
            ok = TIFFReadScanline(tif, row.data(), y, 0) == 1;
            std::uint8_t* dst = result.At(0, static_cast<int>(y));
            for (std::uint32_t x = 0; x < w && ok; ++x, dst += 4) {
                const std::uint8_t* src = &row[static_cast<std::size_t>(x) * samples];
                // Without a fourth sample the pixel is opaque, and Unpremultiply returns its
                // colour unchanged for alpha 255.
                const std::uint8_t a = samples == 4 ? src[3] : 255;
                for (int c = 0; c < 3; ++c)
                    dst[c] = associated ? Unpremultiply(src[c], a) : src[c];
                dst[3] = a;
            }
        }
    } else {
        // Every other layout through libtiff's general reader, which hands out
        // premultiplied colour.
        std::vector<std::uint32_t> raster(static_cast<std::size_t>(w) * h);
        // Asking for a top-left origin puts the top row first whatever the file's orientation, so
        // raster[i] and the four bytes from pixels[i * 4] are the same pixel.
        ok = TIFFReadRGBAImageOriented(tif, w, h, raster.data(), ORIENTATION_TOPLEFT, 0) == 1;
        for (std::size_t i = 0; ok && i < raster.size(); ++i) {
            const std::uint32_t p = raster[i];
            // Each raster entry packs four samples in one integer; the TIFFGet macros take them
            // out by shifting, so the result doesn't depend on the machine's byte order.
            const auto a = static_cast<std::uint8_t>(TIFFGetA(p));
            result.pixels[i * 4 + 0] = Unpremultiply(static_cast<std::uint8_t>(TIFFGetR(p)), a);
            result.pixels[i * 4 + 1] = Unpremultiply(static_cast<std::uint8_t>(TIFFGetG(p)), a);
            result.pixels[i * 4 + 2] = Unpremultiply(static_cast<std::uint8_t>(TIFFGetB(p)), a);
            result.pixels[i * 4 + 3] = a;
        }
    }
    TIFFClose(tif);
    if (!ok)
        return Fail(error, "Damaged TIFF image: " + buffer.message);
    image = std::move(result);
    return true;
}

} // namespace

// A null path or one without an extension gives Unknown, which SaveImageFile refuses.
ImageFormat ImageFormatFromPath(const char* path)
{
    const std::string ext = LowerExtension(path);
    if (ext == "png")
        return ImageFormat::Png;
    if (ext == "jpg" || ext == "jpeg" || ext == "jpe" || ext == "jfif")
        return ImageFormat::Jpeg;
    if (ext == "tif" || ext == "tiff")
        return ImageFormat::Tiff;
    return ImageFormat::Unknown;
}

ImageFormat ImageFormatFromData(std::span<const std::uint8_t> d)
{
    // Each test checks the length before it indexes, so short or empty data falls through to
    // Unknown.
    if (d.size() >= 8 && d[0] == 0x89 && d[1] == 'P' && d[2] == 'N' && d[3] == 'G' && d[4] == 0x0D && d[5] == 0x0A &&
        d[6] == 0x1A && d[7] == 0x0A)
        return ImageFormat::Png;
    if (d.size() >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF)
        return ImageFormat::Jpeg;
    // II marks low byte first and MM high byte first, which is why the number and its zero byte
    // swap places. 42 is classic TIFF and 43 is BigTIFF.
    if (d.size() >= 4 && ((d[0] == 'I' && d[1] == 'I' && (d[2] == 42 || d[2] == 43) && d[3] == 0) ||
                          (d[0] == 'M' && d[1] == 'M' && d[2] == 0 && (d[3] == 42 || d[3] == 43))))
        return ImageFormat::Tiff;
    return ImageFormat::Unknown;
}

// The checks here are preconditions of the three encoders, which don't repeat them. After a
// failure the content of out can't be relied on: the PNG encoder resizes it before its second
// pass.
bool EncodeImage(ImageFormat format, const RgbaImage& image, std::vector<std::uint8_t>& out, std::string* error,
                 int jpegQuality)
{
    if (!ImageConsistent(image))
        return Fail(error, "The picture is empty");
    if (!SizeAcceptable(static_cast<std::uint64_t>(image.width), static_cast<std::uint64_t>(image.height)))
        return Fail(error, "The picture is too large");
    switch (format) {
    case ImageFormat::Png: return EncodePng(image, out, error);
    case ImageFormat::Jpeg: return EncodeJpeg(image, jpegQuality, out, error);
    case ImageFormat::Tiff: return EncodeTiff(image, out, error);
    default: return Fail(error, "Unknown image format");
    }
}

// The decoder is chosen by content, so a JPEG named .png still loads. Each decoder assigns image
// only on success.
bool DecodeImage(std::span<const std::uint8_t> data, RgbaImage& image, std::string* error)
{
    switch (ImageFormatFromData(data)) {
    case ImageFormat::Png: return DecodePng(data, image, error);
    case ImageFormat::Jpeg: return DecodeJpeg(data, image, error);
    case ImageFormat::Tiff: return DecodeTiff(data, image, error);
    default: return Fail(error, "Not a PNG, JPEG or TIFF image");
    }
}

bool WriteFileAtomically(const char* path, std::span<const std::uint8_t> bytes, std::string* error)
{
    if (!path || !*path)
        return Fail(error, "No file name given");
    if (SaveWholeFile(path, bytes.data(), bytes.size()))
        return true;
    // Saved before anything else runs, since building the message may change errno. The
    // missing-name failure above doesn't set errno at all.
    const int reason = errno;
    // The reason alone: every caller says which file it could not write.
    Fail(error, SaveFailureWords(path, reason));
    errno = reason; // for callers that give the system's reason in words of their own
    return false;
}

// The name is checked and the whole picture encoded in memory before the disk is touched, so an
// unknown type or a failed encoding leaves an existing file alone.
bool SaveImageFile(const char* path, const RgbaImage& image, std::string* error, int jpegQuality)
{
    const ImageFormat format = ImageFormatFromPath(path);
    if (format == ImageFormat::Unknown)
        return Fail(error, std::string("Unknown image file type: ") + (path ? path : ""));
    std::vector<std::uint8_t> bytes;
    if (!EncodeImage(format, image, bytes, error, jpegQuality))
        return false;
    return WriteFileAtomically(path, bytes, error);
}

bool LoadImageFile(const char* path, RgbaImage& image, std::string* error)
{
    if (!path || !*path)
        return Fail(error, "No file name given");
    std::FILE* f = std::fopen(path, "rb");
    if (!f)
        return Fail(error, std::string("Cannot open ") + path + ": " + std::strerror(errno));
    std::vector<std::uint8_t> data;
    std::uint8_t chunk[65536];
    bool ok = true;
    for (;;) {
        const std::size_t n = std::fread(chunk, 1, sizeof chunk, f);
        data.insert(data.end(), chunk, chunk + n);
        // Checked after each chunk, so reading stops at most 64 KiB beyond the 2 GiB limit, even
        // for a source that never ends.
        if (data.size() > kMaxFileBytes) {
            ok = false;
            break;
        }
        // A short read means end of file or an error, and ferror tells which. A file of exactly
        // 65536 bytes takes a second read, which returns 0. An empty file passes here and is
        // refused by DecodeImage.
        if (n < sizeof chunk) {
            ok = !std::ferror(f);
            break;
        }
    }
    std::fclose(f);
    if (!ok)
        return Fail(error, std::string("Cannot read ") + path);
    // The decoder's reason goes to a local first so that the path can be put before it, and so
    // that it works with a null error.
    std::string why;
    if (!DecodeImage(data, image, &why))
        return Fail(error, std::string(path) + ": " + why);
    return true;
}

} // namespace platform
