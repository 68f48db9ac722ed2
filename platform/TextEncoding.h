// Conversion of the design code's byte text at a display edge. Stored names,
// labels and messages are Windows-1252 bytes (0xB0 for the degree sign, 0xB2 for a
// square); a terminal or a Linux file name wants UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// True when the bytes form valid UTF-8 (plain ASCII is).
bool IsValidUtf8(std::string_view bytes);

// Windows-1252 bytes as UTF-8. The five bytes that code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of the same number.
std::string Windows1252ToUtf8(std::string_view bytes);

// Text for a UTF-8 display: left as it is when it already is valid UTF-8 (text
// that came from a Linux file name or a host), else read as Windows-1252.
std::string DisplayText(std::string_view bytes);

// UTF-16 text (little-endian, count characters) as byte text: each character's low
// byte, up to the first zero character. Foreign files name things in UTF-16.
std::string Utf16LowBytes(const unsigned char* littleEndian, std::size_t count);

} // namespace platform
