// Numbers written for people to read.
#pragma once

#include <string>

namespace platform {

// The value to a fixed number of decimals, in the "C" locale's form whatever the
// process's locale; a value that rounds to zero prints without its sign ("0.00",
// never "-0.00"), as a reader expects of a zero.
std::string FixedText(double value, int decimals);

// A count with its noun, singular for exactly one: "1 batten", "0 battens", "3 reef
// lines". The plural is the noun with an "s" unless one is given ("2 batches").
std::string CountText(long long count, const char* noun, const char* plural = nullptr);

} // namespace platform
