// EnSight Gold C-binary records and numbers.
#include "exchange/detail/EnsightRecords.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

// The readers copy file bytes straight into ints and floats without swapping, so a big-endian host
// would get every value reversed.
static_assert(std::endian::native == std::endian::little, "the C-binary files are read as they lie in memory");

namespace ensight {

std::string ReadRecord(std::istream& in)
{
    char bytes[kRecordBytes];
    in.read(bytes, kRecordBytes);
    // A blank record also comes back empty, so a caller tells the end of the file by the stream's
    // state, not by the text.
    if (in.gcount() != kRecordBytes)
        return {};
    const void* nul = std::memchr(bytes, '\0', kRecordBytes);
    std::string text(bytes, nul != nullptr ? static_cast<const char*>(nul) - bytes : kRecordBytes);
    // The cast matters because isspace is undefined for negative char values.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    return text;
}

void UnreadRecord(std::istream& in)
{
    // After a short read the position is not one whole record further on, so a failed stream is
    // left where it is.
    if (in)
        in.seekg(-kRecordBytes, std::ios::cur);
}

long long BytesLeft(std::istream& in)
{
    // On a failed or unseekable stream tellg gives -1. The largest value then lets ordinary counts
    // through, and the read itself finds the end.
    const std::streampos here = in.tellg();
    if (here == std::streampos(-1))
        return std::numeric_limits<long long>::max();
    in.seekg(0, std::ios::end);
    const std::streampos end = in.tellg();
    in.seekg(here);
    if (end == std::streampos(-1) || !in)
        return std::numeric_limits<long long>::max();
    return static_cast<long long>(end - here);
}

bool ReadInt(std::istream& in, int& value)
{
    // Reading into a local leaves value untouched when the stream ends early.
    std::int32_t v = 0;
    in.read(reinterpret_cast<char*>(&v), sizeof v);
    if (in.gcount() != sizeof v)
        return false;
    value = v;
    return true;
}

namespace {

// The stream buffer's get area, which std::streambuf shows only to its own kind: a
// member named through a derived class may be used on any stream buffer.
struct GetArea : std::streambuf {
    static const char* Next(std::streambuf& b) { return (b.*&GetArea::gptr)(); }
    static const char* End(std::streambuf& b) { return (b.*&GetArea::egptr)(); }
    static void Bump(std::streambuf& b, int n) { (b.*&GetArea::gbump)(n); }
};

} // namespace

const char* Held(std::istream& in, long long bytes)
{
    std::streambuf* buffer = in.rdbuf();
    if (!in.good() || buffer == nullptr || bytes < 0)
        return nullptr;
    const char* next = GetArea::Next(*buffer);
    // Only bytes already buffered count; nothing is refilled here. The address must be a multiple
    // of 4 because ReadGroups hands it on as a pointer to 4-byte values.
    if (next == nullptr || GetArea::End(*buffer) - next < bytes || reinterpret_cast<std::uintptr_t>(next) % 4 != 0)
        return nullptr;
    return next;
}

void Consume(std::istream& in, long long bytes)
{
    constexpr long long kMostBump = std::numeric_limits<int>::max();
    // gbump takes an int, so a longer distance goes in steps: 5,000,000,000 bytes take two of
    // 2,147,483,647 and one of 705,032,706. Nothing is checked here, so Held must just have
    // returned non-null for the same bytes.
    for (; bytes > 0; bytes -= kMostBump)
        GetArea::Bump(*in.rdbuf(), static_cast<int>(std::min(bytes, kMostBump)));
}

namespace {

template <class T>
bool ReadValues(std::istream& in, long long count, std::unique_ptr<T[]>& values)
{
    static_assert(sizeof(T) == 4);
    // Dividing the bytes left, rather than multiplying count, avoids overflow; with 10 bytes left
    // at most 2 values pass. A refusal here leaves values as it was, while ReadFloats has emptied
    // its own by then.
    if (count < 0 || count > BytesLeft(in) / 4)
        return false;
    values.reset(new T[static_cast<size_t>(count)]);
    const auto bytes = static_cast<std::streamsize>(count * 4);
    in.read(reinterpret_cast<char*>(values.get()), bytes);
    if (in.gcount() != bytes) {
        // A partly filled block is dropped, so its uninitialised tail never reaches the caller.
        values.reset();
        return false;
    }
    return true;
}

} // namespace

bool ReadInts(std::istream& in, long long count, std::unique_ptr<std::int32_t[]>& values)
{
    return ReadValues(in, count, values);
}

bool ReadFloats(std::istream& in, long long count, std::optional<platform::LargeBuffer<float>>& values)
{
    values.reset();
    if (count < 0 || count > BytesLeft(in) / 4)
        return false;
    values.emplace(static_cast<size_t>(count));
    const auto bytes = static_cast<std::streamsize>(count * 4);
    in.read(reinterpret_cast<char*>(values->data()), bytes);
    if (in.gcount() != bytes) {
        values.reset();
        return false;
    }
    return true;
}

bool Skip(std::istream& in, long long count)
{
    // A file stream may accept a seek beyond its end, so the bound has to be checked before
    // moving.
    if (count < 0 || count > BytesLeft(in) / 4)
        return false;
    in.seekg(count * 4, std::ios::cur);
    return static_cast<bool>(in);
}

bool SeekRecord(std::istream& in, std::string_view text)
{
    if (text.empty() || text.size() > static_cast<size_t>(kRecordBytes))
        return false;
    // Whether the record at bytes reads as text: text, then a NUL or the record's end
    // with only white space before it.
    const auto reads = [&text](const char* bytes) {
        if (std::memcmp(bytes, text.data(), text.size()) != 0)
            return false;
        // For the text "part", a record "part" followed by blanks or a NUL matches, while "parts"
        // and "part 1" do not. Bytes after the NUL are ignored.
        for (std::streamsize k = static_cast<std::streamsize>(text.size()); k < kRecordBytes; ++k) {
            if (bytes[k] == '\0')
                return true;
            if (!std::isspace(static_cast<unsigned char>(bytes[k])))
                return false;
        }
        return true;
    };
    constexpr std::streamsize kChunk = 1 << 16;
    // The window is one record longer than the step, so a record lying across a step's edge is
    // still seen whole: one at offset 65,532 ends at 65,612, within the 65,616 bytes.
    std::vector<char> window(static_cast<size_t>(kChunk + kRecordBytes));
    std::streampos start = in.tellg();
    if (start == std::streampos(-1))
        return false;
    for (;;) {
        in.seekg(start);
        in.read(window.data(), static_cast<std::streamsize>(window.size()));
        const std::streamsize got = in.gcount();
        // A short read sets the fail bit, which would make the seeks below do nothing.
        in.clear();
        for (std::streamsize at = 0; at + kRecordBytes <= got; at += 4)
            if (reads(window.data() + at)) {
                // The position is left at the start of the record, so the next ReadRecord returns
                // it.
                in.seekg(start + static_cast<std::streamoff>(at));
                return true;
            }
        // A short window means the tail has been searched. The fail bit is set again after the
        // seek, so the caller sees the stream as after a read past the end.
        if (got < static_cast<std::streamsize>(window.size())) {
            in.seekg(0, std::ios::end);
            in.setstate(std::ios::failbit);
            return false;
        }
        start += kChunk;
    }
}

} // namespace ensight
