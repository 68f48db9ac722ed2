// The desktop run-time's linear congruential generator, one state per thread.
#include "platform/Rand.h"

#include <cstdint>

namespace platform {
namespace {
// Unsigned 32-bit arithmetic wraps as the run-time's does; a signed state would overflow.
thread_local std::uint32_t t_state = 1;

constexpr std::uint32_t kMultiplier = 214013u;
constexpr std::uint32_t kIncrement = 2531011u;
} // namespace

int rand()
{
    t_state = t_state * kMultiplier + kIncrement;
    return static_cast<int>((t_state >> 16) & 0x7FFFu);
}

void srand(unsigned int seed) { t_state = seed; }

} // namespace platform
