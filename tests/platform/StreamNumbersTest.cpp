// The stream-free number readers against the stream itself: the same characters
// taken, the same value to the bit and the same failure, for the forms where a plain
// from_chars or strtod would differ from `>>`.
#include "platform/StreamNumbers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <locale>
#include <sstream>
#include <string>

namespace {

// What `>>` does with text in the "C" locale: the value, whether it succeeded and
// how many characters it took.
template <class T>
void StreamNumbersByStream(const std::string& text, T& value, bool& ok, size_t& taken)
{
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    value = T();
    ok = static_cast<bool>(in >> value);
    in.clear();
    const std::streamoff at = in.tellg();
    taken = at < 0 ? text.size() : static_cast<size_t>(at);
}

const char* const kStreamNumbersForms[] = {
    "1.5", "+2", "-.5", "5.", ".", "", "-", "+-1", "007", "1e5", "1E-3", "2.5e+1", "1e", "1e+", "1ex", "1e5e3",
    "1.5.3", ".e1", "1.5abc", "inf", "-nan", "0x1A", "1e400", "-1e400", "1e-400", "4.9e-324",
    "2.2250738585072011e-308", "0.1000000000000000055511151231257827", "123456789012345678901234567890",
    "9223372036854775807", "9223372036854775808", "-9223372036854775809", "12,5", "3 4",
};

} // namespace

TEST(StreamNumbers, DoublesAndIntegersAreTakenAndValuedAsTheStreamDoes)
{
    for (const char* form : kStreamNumbersForms) {
        const std::string text = form;
        const char* first = text.data();
        const char* last = first + text.size();

        double expected = 0.0;
        bool expectedOk = false;
        size_t expectedTaken = 0;
        StreamNumbersByStream(text, expected, expectedOk, expectedTaken);
        double value = -1.0;
        bool ok = !expectedOk;
        const char* end = platform::ParseStreamDouble(first, last, value, ok);
        EXPECT_EQ(ok, expectedOk) << '"' << form << '"';
        EXPECT_EQ(std::memcmp(&value, &expected, sizeof value), 0) << '"' << form << "\" " << value;
        EXPECT_EQ(static_cast<size_t>(end - first), expectedTaken) << '"' << form << '"';

        long long expectedInt = 0;
        StreamNumbersByStream(text, expectedInt, expectedOk, expectedTaken);
        long long integer = -1;
        ok = !expectedOk;
        end = platform::ParseStreamInteger(first, last, integer, ok);
        EXPECT_EQ(ok, expectedOk) << '"' << form << '"';
        EXPECT_EQ(integer, expectedInt) << '"' << form << '"';
        EXPECT_EQ(static_cast<size_t>(end - first), expectedTaken) << '"' << form << '"';
    }
}
