// The pieces of an EnSight Gold C-binary file: 80-byte text records, little-endian
// 4-byte integers and floats, and the bytes a stream has left, which bound every count
// the file announces before anything is allocated for it.
#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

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
// count 4-byte values appended to values; false when count is negative, the bytes
// left cannot hold them or the stream ends first.
bool ReadInts(std::istream& in, long long count, std::vector<std::int32_t>& values);
bool ReadFloats(std::istream& in, long long count, std::vector<float>& values);
// Passes over count 4-byte values; the same checks.
bool Skip(std::istream& in, long long count);

} // namespace ensight
