// EnSight Gold C-binary records and numbers.
#include "exchange/detail/EnsightRecords.h"

#include <bit>
#include <cctype>
#include <cstring>
#include <limits>

static_assert(std::endian::native == std::endian::little, "the C-binary files are read as they lie in memory");

namespace ensight {

std::string ReadRecord(std::istream& in)
{
    char bytes[kRecordBytes];
    in.read(bytes, kRecordBytes);
    if (in.gcount() != kRecordBytes)
        return {};
    const void* nul = std::memchr(bytes, '\0', kRecordBytes);
    std::string text(bytes, nul != nullptr ? static_cast<const char*>(nul) - bytes : kRecordBytes);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    return text;
}

void UnreadRecord(std::istream& in)
{
    if (in)
        in.seekg(-kRecordBytes, std::ios::cur);
}

long long BytesLeft(std::istream& in)
{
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
    std::int32_t v = 0;
    in.read(reinterpret_cast<char*>(&v), sizeof v);
    if (in.gcount() != sizeof v)
        return false;
    value = v;
    return true;
}

namespace {

template <class T>
bool ReadValues(std::istream& in, long long count, std::unique_ptr<T[]>& values)
{
    static_assert(sizeof(T) == 4);
    if (count < 0 || count > BytesLeft(in) / 4)
        return false;
    values.reset(new T[static_cast<size_t>(count)]);
    const auto bytes = static_cast<std::streamsize>(count * 4);
    in.read(reinterpret_cast<char*>(values.get()), bytes);
    if (in.gcount() != bytes) {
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
    if (count < 0 || count > BytesLeft(in) / 4)
        return false;
    in.seekg(count * 4, std::ios::cur);
    return static_cast<bool>(in);
}

} // namespace ensight
