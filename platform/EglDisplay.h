// The one EGL display of the process, shared by the 3D view's device and the headless
// test context: Mesa's surfaceless platform where offered, else the default display.
#pragma once

#include <string>

namespace platform {

struct EglDisplayState {
    void* display = nullptr; // an EGLDisplay; null when none could be initialised
    std::string error;
    // The X11 connection (an Xlib Display*) the display was made on; null on the
    // surfaceless or default display. Window surfaces need it.
    void* x11Display = nullptr;
};

// Initialised on first use and kept for the process. EGL_PLATFORM is set to
// "surfaceless" unless the host has set it.
const EglDisplayState& ProcessEglDisplay();

// Asks for the process's EGL display on this X11 connection (an Xlib Display*, which
// must stay open for the process), so that the 3D views can draw on their windows;
// call it before the first use. False when the display was made already. Where EGL
// offers no X11 platform the display is made as without it.
bool UseX11Display(void* x11Display);

} // namespace platform
