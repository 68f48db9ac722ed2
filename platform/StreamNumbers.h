// Numbers read from text exactly as a C++ stream in the "C" locale reads them with
// `>>`, without the stream: for readers of large text files (DXF drawings, CFD
// results) whose accepted forms and values must stay those of the stream.
#pragma once

namespace platform {

// From first (blanks already skipped) up to last: takes what `std::istream >> double`
// would take ([+-] digits [. digits] [e|E [+-] digits], the exponent only after a
// digit; no "inf", "nan" or hex) and returns the end of it. ok is false where the
// stream fails: nothing taken, no digit, or an exponent without digits (value 0),
// or a magnitude past the largest double (value +-DBL_MAX). The value is the
// correctly rounded one, as the stream's.
const char* ParseStreamDouble(const char* first, const char* last, double& value, bool& ok);

// The same for `>> long long`: [+-] digits; no digit gives 0, a value past the range
// the nearest limit, both with ok false.
const char* ParseStreamInteger(const char* first, const char* last, long long& value, bool& ok);

// The blanks a stream skips in the "C" locale.
constexpr bool IsStreamBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

} // namespace platform
