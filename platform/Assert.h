// Debug-only checks of the preconditions the code states but does not test at run
// time. On in Debug and sanitizer builds (QUORR_CHECKS defined by the build), compiled
// out in Release so that stored results and speed do not depend on them.
#pragma once

#if defined(QUORR_CHECKS)
#include <cstdio>
#include <cstdlib>

namespace platform {
[[noreturn]] inline void AssertionFailed(const char* expr, const char* file, int line)
{
    std::fprintf(stderr, "%s:%d: precondition failed: %s\n", file, line, expr);
    std::abort();
}
} // namespace platform

#define QUORR_ASSERT(cond) \
    ((cond) ? static_cast<void>(0) : ::platform::AssertionFailed(#cond, __FILE__, __LINE__))
#else
#define QUORR_ASSERT(cond) static_cast<void>(0)
#endif
