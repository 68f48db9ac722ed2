#include "platform/NumberText.h"

#include <charconv>
#include <cmath>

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

std::string FixedTextBeside(double value, double limit, int decimals)
{
    std::string text = FixedText(value, decimals);
    for (int d = decimals; d < kMostJudgedDecimals && value != limit; ++d) {
        // What the text reads back as must lie on the value's side of the limit.
        double shown = 0.0;
        std::from_chars(text.data(), text.data() + text.size(), shown);
        if ((value < limit) == (shown < limit) && shown != limit)
            break;
        text = FixedText(value, d + 1);
    }
    return text;
}

std::string CountText(long long count, const char* noun, const char* plural)
{
    std::string text = std::to_string(count) + " ";
    if (count == 1)
        return text + noun;
    return plural != nullptr ? text + plural : text + noun + "s";
}

double RoundStep(double atMost)
{
    if (!(atMost > 0.0) || !std::isfinite(atMost))
        return 0.0;
    const double decade = std::pow(10.0, std::floor(std::log10(atMost)));
    // The logarithm may land a hair below a whole power of ten: the decade's next
    // multiple is taken when it does not exceed the value.
    for (const double m : {10.0, 5.0, 2.0, 1.0})
        if (m * decade <= atMost * (1.0 + 1e-12))
            return m * decade;
    return decade / 2.0;
}

int StepDecimals(double step)
{
    if (!(step > 0.0) || !std::isfinite(step))
        return 0;
    // A round step's decimals: 0.05 is 5e-2, two; a hair of floating error is no digit.
    const int decimals = static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
    return decimals > 0 ? decimals : 0;
}

} // namespace platform
