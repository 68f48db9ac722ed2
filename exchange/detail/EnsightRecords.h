// The pieces of an EnSight Gold C-binary file: 80-byte text records, little-endian
// 4-byte integers and floats, and the bytes a stream has left, which bound every count
// the file announces before anything is allocated for it.
#pragma once

#include "platform/LargeBlocks.h"

#include <cstdint>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ensight {

inline constexpr std::streamsize kRecordBytes = 80;

// One record: its bytes up to the first NUL, trailing white space removed. A record cut
// short by the end of the file reads as an empty string (the stream has then failed).
std::string ReadRecord(std::istream& in);
// Steps back over the record just read, for the reader of the level above.
void UnreadRecord(std::istream& in);

// The bytes from the read position to the end; the largest value when the stream cannot
// tell (it then fails at the end as it reads).
long long BytesLeft(std::istream& in);

// False when the stream ends first.
bool ReadInt(std::istream& in, int& value);
// count 4-byte values in a new block (left uninitialised until read: a part's blocks
// run to millions of values); false when count is negative, the bytes left cannot hold
// them or the stream ends first.
bool ReadInts(std::istream& in, long long count, std::unique_ptr<std::int32_t[]>& values);
// count floats in one block, for a block that is read whole; the same checks.
bool ReadFloats(std::istream& in, long long count, std::optional<platform::LargeBuffer<float>>& values);
// Hands count 4-byte values one by one to each (index, value), read through a small
// buffer so that a block of millions of values needs no copy of its own; the same
// checks before anything is read. False when the stream ends first (each has then seen
// the values before the end).
template <class T, class Each>
bool ReadEach(std::istream& in, long long count, Each each)
{
    static_assert(sizeof(T) == 4);
    if (count < 0 || count > BytesLeft(in) / 4)
        return false;
    constexpr long long kChunk = 4096;
    T chunk[kChunk];
    for (long long first = 0; first < count; first += kChunk) {
        const long long n = count - first < kChunk ? count - first : kChunk;
        in.read(reinterpret_cast<char*>(chunk), static_cast<std::streamsize>(n * 4));
        if (in.gcount() != static_cast<std::streamsize>(n * 4))
            return false;
        for (long long i = 0; i < n; ++i)
            each(static_cast<size_t>(first + i), chunk[i]);
    }
    return true;
}

// The next bytes where they already lie in the stream's buffer, when it holds them all
// at an address fit for 4-byte values; null otherwise (the caller then reads them). A
// memory stream holds the whole file, so its blocks need no copy of their own.
const char* Held(std::istream& in, long long bytes);
// Passes over bytes that Held showed.
void Consume(std::istream& in, long long bytes);

// Hands groups of groupSize 4-byte values (an element's node numbers) a buffer at a
// time to each (pointer to the first value, number of whole groups in the buffer), so
// that the caller's loop over a buffer can run without a call per element; the same
// checks and the same result as ReadEach.
template <class T, class Each>
bool ReadGroups(std::istream& in, long long groups, int groupSize, Each each)
{
    static_assert(sizeof(T) == 4);
    if (groups < 0 || groupSize <= 0 || groups > BytesLeft(in) / 4 / groupSize)
        return false;
    constexpr long long kChunk = 4096;
    T chunk[kChunk];
    const long long perChunk = kChunk / groupSize;
    for (long long first = 0; first < groups; first += perChunk) {
        const long long n = groups - first < perChunk ? groups - first : perChunk;
        const auto bytes = static_cast<std::streamsize>(n * groupSize * 4);
        if (const char* held = Held(in, bytes)) {
            each(reinterpret_cast<const T*>(held), n);
            Consume(in, bytes);
            continue;
        }
        in.read(reinterpret_cast<char*>(chunk), bytes);
        if (in.gcount() != bytes)
            return false;
        each(static_cast<const T*>(chunk), n);
    }
    return true;
}

// Passes over count 4-byte values; the same checks.
bool Skip(std::istream& in, long long count);

// Moves the read position to the next record that reads as text, looking at every
// fourth byte from here (records and values are all whole 4-byte words); false, at the
// end of the stream, when there is none. It finds its way past values no reader took.
bool SeekRecord(std::istream& in, std::string_view text);

} // namespace ensight
