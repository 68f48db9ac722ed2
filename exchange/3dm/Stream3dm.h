// Reading inside one 3DM chunk: little-endian values, UTF-16 names, nested chunks and
// compressed buffers, each checked against the bytes the chunk has left before
// anything is allocated. Whatever does not fit throws Damaged.
#pragma once

#include "exchange/3dm/File3dm.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace file3dm {

struct Damaged {};

constexpr std::uint32_t kAnonymousChunk = 0x40008000;
constexpr std::uint32_t kClassChunk = 0x00027FFA;
constexpr std::uint32_t kClassUuid = 0x0002FFFB;
constexpr std::uint32_t kClassData = 0x0002FFFC;
constexpr std::uint32_t kUserData = 0x00027FFD;
constexpr std::uint32_t kUserDataHeader = 0x0002FFF9;

class Stream {
public:
    Stream() = default;
    explicit Stream(std::span<const std::byte> bytes) : m_bytes(bytes) {}

    bool AtEnd() const { return m_pos == m_bytes.size(); }
    size_t Left() const { return m_bytes.size() - m_pos; }

    std::uint8_t U8();
    std::int32_t I32();
    std::uint32_t U32();
    float F32();
    double F64();
    void Bytes(void* out, size_t n);
    // n bytes of this chunk's own data, checked to be there.
    std::span<const std::byte> Take(size_t n);
    void Skip(size_t n) { Take(n); }
    // A count of elements of size bytes each that the chunk has room for.
    size_t Count(size_t size);
    // UTF-16 with its count of characters (the closing zero included) in front.
    std::string String();

    // The type code of the next chunk.
    std::uint32_t PeekU32() const;
    // The next chunk, which must have this code, as a stream over its data.
    Stream Chunk(std::uint32_t code);
    void SkipChunk();
    // A buffer as the file's writer compresses it: its size, CRC, method, and the
    // bytes as they are or deflated in a chunk of their own.
    std::vector<std::byte> CompressedBuffer();

    // Checks the chunk's CRC once all its data has been read.
    void Finish() const;

private:
    void Direct(std::span<const std::byte> bytes);

    std::span<const std::byte> m_bytes;
    size_t m_pos = 0;
    bool m_hasCrc = false;
    std::uint32_t m_expectedCrc = 0;
    std::uint32_t m_crc = 0;
};

using Uuid = std::array<std::uint8_t, 16>;

// A class chunk: which class (its identifier), its data (none for the empty class a
// writer stores where an object is absent), and what follows the data: user data
// chunks and the chunk that ends the class.
struct ClassData {
    Uuid id{};
    Stream data;
    Stream rest;
};
ClassData ReadClass(Stream& from);

void ReadGeometry(const ClassData& c, Object& object);

} // namespace file3dm
