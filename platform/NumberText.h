// Numbers written for people to read.
#pragma once

#include <string>

namespace platform {

// The value to a fixed number of decimals, in the "C" locale's form whatever the
// process's locale; a value that rounds to zero prints without its sign ("0.00",
// never "-0.00"), as a reader expects of a zero.
std::string FixedText(double value, int decimals);

// A figure judged against a limit, as FixedText writes it to `decimals` places, or with
// more (up to kMostJudgedDecimals) where fewer would print it at or across the limit
// from where it lies: 0.0046 beside a limit of 0.005 reads "0.0046" at 3 places, not
// "0.005", so that a reader does not see the limit reached where it was not.
inline constexpr int kMostJudgedDecimals = 6;
std::string FixedTextBeside(double value, double limit, int decimals);

// A count with its noun, singular for exactly one: "1 batten", "0 battens", "3 reef
// lines". The plural is the noun with an "s" unless one is given ("2 batches").
std::string CountText(long long count, const char* noun, const char* plural = nullptr);

// The largest round step, 1, 2 or 5 times a power of ten, not above the value: the
// spacing of a scale's ticks and the length of a scale bar. 0 for a value that is not
// above 0 or not finite.
double RoundStep(double atMost);
// The decimals that write every multiple of the step exactly ("0.05" needs 2, "20" none).
int StepDecimals(double step);

} // namespace platform
