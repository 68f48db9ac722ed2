// The framework's invalid-argument exception: what a collection raises for an index or
// a size out of range, and the older design model for too few points to build from.
#pragma once

#include "platform/Exceptions.h"

class CInvalidArgException : public CException {
public:
    const char* what() const noexcept override;
};

namespace platform {

// Raises CInvalidArgException; out of line so that every check stays one call.
[[noreturn]] void ThrowInvalidArg();

} // namespace platform
