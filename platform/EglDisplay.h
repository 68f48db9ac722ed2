// The one EGL display of the process, shared by the 3D view's device and the headless
// test context: Mesa's surfaceless platform where offered, else the default display.
#pragma once

#include <string>

namespace platform {

struct EglDisplayState {
    void* display = nullptr; // an EGLDisplay; null when none could be initialised
    std::string error;
};

// Initialised on first use and kept for the process. EGL_PLATFORM is set to
// "surfaceless" unless the host has set it.
const EglDisplayState& ProcessEglDisplay();

} // namespace platform
