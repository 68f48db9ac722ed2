// Windows-1252 to UTF-8 at display edges.
#include "platform/TextEncoding.h"

#include <cstdint>

namespace platform {
namespace {

// Code points of 0x80 to 0x9F, where Windows-1252 departs from Latin-1.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Three bytes are enough here: the callers pass table entries of at most 0x2122 or single bytes.
// 0xB0 becomes C2 B0, and 0x20AC becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

bool IsValidUtf8(std::string_view bytes)
{
    size_t i = 0;
    const size_t n = bytes.size();
    while (i < n) {
        const auto c = static_cast<std::uint8_t>(bytes[i]);
        int follow = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            follow = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            follow = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            follow = 3;
            cp = c & 0x07;
        } else {
            // 0x80 to 0xBF can only continue a character, 0xC0 and 0xC1 could only begin overlong
            // forms of ASCII, and 0xF5 upwards would pass U+10FFFF.
            return false;
        }
        // n - i counts the lead byte too, so a sequence needs follow + 1 bytes; this keeps bytes[i
        // + k] below within the text.
        if (n - i <= static_cast<size_t>(follow))
            return false;
        for (int k = 1; k <= follow; ++k) {
            const auto cc = static_cast<std::uint8_t>(bytes[i + k]);
            if ((cc & 0xC0) != 0x80)
                return false;
            // Each following byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and code points past U+10FFFF.
        if ((follow == 2 && cp < 0x800) || (follow == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += static_cast<size_t>(follow) + 1;
    }
    return true;
}

std::string Windows1252ToUtf8(std::string_view bytes)
{
    std::string out;
    // Only a first guess at the size: a byte from 0x80 up grows to two or three, and the string
    // still grows when there are many.
    out.reserve(bytes.size() + bytes.size() / 4);
    for (char ch : bytes) {
        const auto c = static_cast<std::uint8_t>(ch);
        if (c < 0x80)
            out += ch;
        else if (c < 0xA0)
            appendUtf8(out, kHighControls[c - 0x80]);
        else
            appendUtf8(out, c);
    }
    return out;
}

std::string DisplayText(std::string_view bytes)
{
    // The test has to come first, since the conversion below accepts every byte and would encode
    // valid UTF-8 a second time.
    if (IsValidUtf8(bytes))
        return std::string(bytes);
    return Windows1252ToUtf8(bytes);
}

std::string Utf16LowBytes(const unsigned char* littleEndian, std::size_t count)
{
    std::string s;
    s.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned char low = littleEndian[2 * i], high = littleEndian[2 * i + 1];
        // Both bytes must be zero to end the text: U+0100 has a zero low byte and puts a zero byte
        // into the result. Otherwise the high byte is dropped, so 0x20AC gives 0xAC.
        if (low == 0 && high == 0)
            break;
        s.push_back(static_cast<char>(low));
    }
    return s;
}

} // namespace platform
