#include "platform/NumberText.h"

#include <charconv>

namespace platform {

std::string FixedText(double value, int decimals)
{
    // Enough for any double in fixed form (309 digits before the point) and the
    // decimals asked for.
    char buffer[400];
    const int precision = decimals < 0 ? 0 : (decimals > 60 ? 60 : decimals);
    const std::to_chars_result written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, precision);
    std::string text(buffer, written.ec == std::errc() ? written.ptr : buffer);
    if (!text.empty() && text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos)
        text.erase(0, 1);
    return text;
}

std::string CountText(long long count, const char* noun, const char* plural)
{
    std::string text = std::to_string(count) + " ";
    if (count == 1)
        return text + noun;
    return plural != nullptr ? text + plural : text + noun + "s";
}

} // namespace platform
