// The invalid-argument exception's text.
#include "platform/InvalidArgException.h"

const char* CInvalidArgException::what() const noexcept { return "The parameter is incorrect."; }

namespace platform {

void ThrowInvalidArg() { throw CInvalidArgException(); }

} // namespace platform
