// The render errors collected while a 3D frame is built (OpenGL debug messages and
// the render system's own errors), shown to the user when the frame ends.
#pragma once

#include "platform/CString.h"

#include <vector>

class QV3DErrorLog {
public:
    // Entries in the order pushed, each beginning "OpenGL Error: " or
    // "Application Error: ". Empty when the library starts.
    static std::vector<CString> m_errors;
};
