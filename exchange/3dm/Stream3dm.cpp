// The chunk stream of the 3DM reader. The CRC of a chunk covers the bytes read through
// it directly; nested chunks (header and all) have their own.
#include "exchange/3dm/Stream3dm.h"

#include "platform/TextEncoding.h"

#include <zlib.h>

#include <cstring>
#include <limits>

namespace file3dm {

namespace {

// A code with this bit set has no body: the eight bytes after it are not a length, so the header
// is the whole chunk.
constexpr std::uint32_t kShortBit = 0x80000000;
constexpr std::uint32_t kCrcBit = 0x00008000;
constexpr size_t kHeaderSize = 12;
// Deflate cannot shrink data by more than about 1032 to 1: a stated size beyond that
// for the bytes given is a lie.
constexpr size_t kMaxInflateRatio = 1032;

// Continues a running CRC: passing the last result back in gives the same value as one call over
// all the bytes, so a chunk can be summed read by read from 0.
std::uint32_t Crc(std::uint32_t crc, std::span<const std::byte> bytes)
{
    // zlib takes at most 4 GiB a call.
    while (!bytes.empty()) {
        const size_t n = std::min<size_t>(bytes.size(), std::numeric_limits<uInt>::max());
        crc = static_cast<std::uint32_t>(
            crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(n)));
        bytes = bytes.subspan(n);
    }
    return crc;
}

// Copied rather than cast, since a value may start at any byte offset. The caller must pass at
// least sizeof(T) bytes.
template <typename T>
T LittleEndian(std::span<const std::byte> b)
{
    T v;
    std::memcpy(&v, b.data(), sizeof v);
    return v;
}

} // namespace

void Stream::Direct(std::span<const std::byte> bytes)
{
    if (m_hasCrc)
        m_crc = Crc(m_crc, bytes);
}

// All direct reads come through here, which keeps position and CRC in step. The result is a view,
// so the underlying bytes must outlive it; a failed call moves nothing.
std::span<const std::byte> Stream::Take(size_t n)
{
    if (n > Left())
        throw Damaged();
    const std::span<const std::byte> b = m_bytes.subspan(m_pos, n);
    m_pos += n;
    Direct(b);
    return b;
}

std::uint8_t Stream::U8() { return static_cast<std::uint8_t>(Take(1)[0]); }
std::int32_t Stream::I32() { return LittleEndian<std::int32_t>(Take(4)); }
std::uint32_t Stream::U32() { return LittleEndian<std::uint32_t>(Take(4)); }
float Stream::F32() { return LittleEndian<float>(Take(4)); }
double Stream::F64() { return LittleEndian<double>(Take(8)); }

void Stream::Bytes(void* out, size_t n)
{
    const std::span<const std::byte> b = Take(n);
    if (n > 0)
        std::memcpy(out, b.data(), n);
}

// Dividing the bytes left avoids a product that could overflow: with 10 left and size 4, a count
// of 2 passes and 3 throws. The size must not be zero.
size_t Stream::Count(size_t size)
{
    const std::int32_t n = I32();
    if (n < 0 || static_cast<size_t>(n) > Left() / size)
        throw Damaged();
    return static_cast<size_t>(n);
}

std::string Stream::String()
{
    const size_t n = Count(2);
    const std::span<const std::byte> b = Take(2 * n);
    // The closing zero is counted; a name ends at its first zero.
    return platform::Utf16LowBytes(reinterpret_cast<const unsigned char*>(b.data()), n);
}

std::uint32_t Stream::PeekU32() const
{
    if (Left() < 4)
        throw Damaged();
    return LittleEndian<std::uint32_t>(m_bytes.subspan(m_pos, 4));
}

// Moves past header and body without Direct, so the parent's CRC leaves them out. With the CRC
// bit, a length of 20 moves the parent 32 bytes and gives a stream of 16, the last four being the
// stored CRC.
Stream Stream::Chunk(std::uint32_t code)
{
    if (Left() < kHeaderSize || PeekU32() != code || (code & kShortBit) != 0)
        throw Damaged();
    const std::int64_t length = LittleEndian<std::int64_t>(m_bytes.subspan(m_pos + 4, 8));
    if (length < 0 || static_cast<std::uint64_t>(length) > Left() - kHeaderSize)
        throw Damaged();
    const std::span<const std::byte> body = m_bytes.subspan(m_pos + kHeaderSize, static_cast<size_t>(length));
    m_pos += kHeaderSize + static_cast<size_t>(length);
    if ((code & kCrcBit) == 0)
        return Stream(body);
    if (body.size() < 4)
        throw Damaged();
    Stream s(body.first(body.size() - 4));
    s.m_hasCrc = true;
    s.m_expectedCrc = LittleEndian<std::uint32_t>(body.last(4));
    return s;
}

void Stream::SkipChunk()
{
    const std::uint32_t code = PeekU32();
    if (Left() < kHeaderSize)
        throw Damaged();
    if ((code & kShortBit) != 0) {
        m_pos += kHeaderSize;
        return;
    }
    Chunk(code);
}

// Data left unread makes this pass without a check, so a reader may stop early in a chunk.
void Stream::Finish() const
{
    if (m_hasCrc && AtEnd() && m_crc != m_expectedCrc)
        throw Damaged();
}

// The size and CRC describe the unpacked bytes. A zero size stands alone, with no CRC or method to
// read after it.
std::vector<std::byte> Stream::CompressedBuffer()
{
    const std::uint32_t size = U32();
    if (size == 0)
        return {};
    const std::uint32_t crc = U32();
    const int method = U8();
    std::vector<std::byte> out;
    if (method == 0) {
        const std::span<const std::byte> raw = Take(size);
        out.assign(raw.begin(), raw.end());
    } else if (method == 1) {
        Stream deflated = Chunk(kAnonymousChunk);
        const std::span<const std::byte> in = deflated.Take(deflated.Left());
        deflated.Finish();
        // Tested before the resize, so a false size allocates nothing: 1,000,000 bytes need at
        // least 968 of input.
        if (size / kMaxInflateRatio > in.size())
            throw Damaged();
        out.resize(size);
        z_stream z{};
        if (inflateInit(&z) != Z_OK)
            throw Damaged();
        z.next_in = const_cast<Bytef*>(reinterpret_cast<const Bytef*>(in.data()));
        z.avail_in = static_cast<uInt>(std::min<size_t>(in.size(), std::numeric_limits<uInt>::max()));
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = size;
        // One call must do it all, as the output is already full size; a stream that needs more
        // room does not reach Z_STREAM_END, and a shorter one fails the size test.
        const int rc = inflate(&z, Z_FINISH);
        const uLong produced = z.total_out;
        inflateEnd(&z);
        if (rc != Z_STREAM_END || produced != size)
            throw Damaged();
    } else {
        throw Damaged();
    }
    if (Crc(0, out) != crc)
        throw Damaged();
    return out;
}

ClassData ReadClass(Stream& from)
{
    ClassData c;
    Stream body = from.Chunk(kClassChunk);
    Stream uuid = body.Chunk(kClassUuid);
    uuid.Bytes(c.id.data(), c.id.size());
    uuid.Finish();
    // The data chunk is optional; without it c.data stays an empty stream.
    if (!body.AtEnd() && body.PeekU32() == kClassData)
        c.data = body.Chunk(kClassData);
    // The copy keeps its position, so rest begins just after whatever was read here.
    c.rest = body;
    return c;
}

} // namespace file3dm
