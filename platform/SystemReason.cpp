// The system's reason for a failed call, in its own words.
#include "platform/SystemReason.h"

#include <cstring>

namespace platform {

std::string SystemReason(int error) { return error != 0 ? " (" + std::string(std::strerror(error)) + ")" : ""; }

} // namespace platform
