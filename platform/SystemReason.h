// The system's reason for a call that failed, as a program puts it after what failed:
// "cannot read boat.qdoc (No such file or directory)".
#pragma once

#include <string>

namespace platform {

// " (reason)" for an errno value; empty for 0, which names no reason.
std::string SystemReason(int error);

} // namespace platform
