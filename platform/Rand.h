// The run-time library's pseudo-random generator with the desktop platform's own
// sequence and 15-bit range, so that rand()/32767.0 stays in [0, 1] and a seeded
// run draws the same numbers as the program always has.
//
// glibc's rand() has another sequence and a RAND_MAX of 2^31 - 1, so design code
// never calls ::rand for these draws: it calls platform::rand() and
// platform::srand(seed), which read exactly like the calls they stand for. They
// live in this namespace only, so nothing here can be picked up by accident in
// place of the C library's functions (a `using namespace platform` makes an
// unqualified rand() ambiguous, a compile error, rather than silently wrong).
//
// State is kept per thread, as the desktop platform's multithreaded run-time keeps
// it: every thread starts as if seeded with 1, and srand on one thread leaves the
// others' sequences alone.
#pragma once

namespace platform {

// Largest value rand() returns (the glibc RAND_MAX macro is larger).
constexpr int kRandMax = 0x7FFF;

// Next value in [0, kRandMax]: state = state * 214013 + 2531011 (mod 2^32),
// result = bits 16 to 30 of the new state.
int rand();

// Restarts this thread's sequence; seed 1 is the sequence of an unseeded thread.
void srand(unsigned int seed);

} // namespace platform
