// The stream's number grammar, scanned by hand and converted with std::from_chars,
// which rounds as the stream's strtod does.
#include "platform/StreamNumbers.h"

#include <charconv>
#include <climits>
#include <locale>
#include <sstream>
#include <string>

namespace platform {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The flag is only set, never cleared, so ParseStreamDouble can pass one flag over the digits
// before and after the point: "5." and ".5" both have a digit, "." has none.
const char* SkipDigits(const char* p, const char* last, bool& any)
{
    while (p < last && IsDigit(*p)) {
        ++p;
        any = true;
    }
    return p;
}

} // namespace

const char* ParseStreamDouble(const char* first, const char* last, double& value, bool& ok)
{
    const char* p = first;
    if (p < last && (*p == '+' || *p == '-'))
        ++p;
    bool mantissa = false;
    p = SkipDigits(p, last, mantissa);
    if (p < last && *p == '.')
        p = SkipDigits(p + 1, last, mantissa);
    // True until an "e" is taken, so a number without an exponent passes the check below; after
    // the "e" a digit must set it again, and "1e+" fails with the end after its sign.
    bool exponent = true;
    if (mantissa && p < last && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p < last && (*p == '+' || *p == '-'))
            ++p;
        exponent = false;
        p = SkipDigits(p, last, exponent);
    }
    if (!mantissa || !exponent) {
        value = 0.0;
        ok = false;
        return p;
    }
    // from_chars takes a leading minus but no plus, so a plus is stepped over.
    const char* digits = *first == '+' ? first + 1 : first;
    const std::from_chars_result r = std::from_chars(digits, p, value);
    if (r.ec == std::errc() && r.ptr == p) {
        ok = true;
        return p;
    }
    // Past the range of a double (from_chars reports underflow too): the stream itself
    // settles what it gives there.
    std::istringstream in(std::string(first, p));
    in.imbue(std::locale::classic());
    value = 0.0;
    ok = static_cast<bool>(in >> value);
    return p;
}

const char* ParseStreamInteger(const char* first, const char* last, long long& value, bool& ok)
{
    const char* p = first;
    const bool negative = p < last && *p == '-';
    if (p < last && (*p == '+' || *p == '-'))
        ++p;
    const char* digits = p;
    bool any = false;
    p = SkipDigits(p, last, any);
    if (!any) {
        value = 0;
        ok = false;
        return p;
    }
    // The minus goes in with the digits because the magnitude of LLONG_MIN, 9223372036854775808,
    // does not fit a positive long long.
    const std::from_chars_result r = std::from_chars(negative ? digits - 1 : digits, p, value);
    ok = r.ec == std::errc();
    // A digit was found, so the only failure left is a value out of range.
    if (!ok)
        value = negative ? LLONG_MIN : LLONG_MAX;
    return p;
}

} // namespace platform
