// The process's one EGL display.
#include "platform/EglDisplay.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace platform {

namespace {

// Finds a whole name in a space-separated list. strstr also hits inside longer names, so both
// neighbours are checked: looking for "EGL_A" in "EGL_AB EGL_A", the first hit is followed by 'B'
// and passed over, the second ends the list and counts.
bool ListHas(const char* list, const char* name)
{
    // eglQueryString returns null for EGL_NO_DISPLAY when EGL has no client extensions; that
    // counts as an empty list.
    if (!list)
        return false;
    const std::size_t n = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n)
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0'))
            return true;
    return false;
}


std::atomic<void*> g_x11Display{nullptr};
std::atomic<bool> g_displayMade{false};

// The display on a platform of EGL's client extensions, initialised; none when EGL
// lacks the platform or refuses it.
EGLDisplay PlatformDisplay(const char* extension, EGLenum platform, void* native)
{
    if (!ListHas(eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS), extension))
        return EGL_NO_DISPLAY;
    // An extension function need not be exported by the library, so it is looked up at run time
    // and may be null.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    EGLDisplay d = getPlatformDisplay ? getPlatformDisplay(platform, native, nullptr) : EGL_NO_DISPLAY;
    EGLint major = 0, minor = 0;
    // A display that will not initialise counts as none, so the caller goes on to its next choice.
    if (d != EGL_NO_DISPLAY && !eglInitialize(d, &major, &minor))
        d = EGL_NO_DISPLAY;
    return d;
}

} // namespace

bool UseX11Display(void* x11Display)
{
    if (g_displayMade.load())
        return false;
    g_x11Display = x11Display;
    return true;
}

const EglDisplayState& ProcessEglDisplay()
{
    static EglDisplayState state;
    static std::once_flag once;
    std::call_once(once, [] {
        // Set before the connection is read: from here on UseX11Display refuses, since a new
        // connection would no longer be used.
        g_displayMade = true;
        // Values the host has set are kept.
        setenv("EGL_PLATFORM", "surfaceless", 0);
        EGLDisplay d = EGL_NO_DISPLAY;
        if (void* x11 = g_x11Display.load()) {
            d = PlatformDisplay("EGL_EXT_platform_x11", EGL_PLATFORM_X11_EXT, x11);
            // Recorded only when the X11 display came up, so x11Display stays null after a
            // fallback.
            if (d != EGL_NO_DISPLAY)
                state.x11Display = x11;
        }
        if (d == EGL_NO_DISPLAY)
            d = PlatformDisplay("EGL_MESA_platform_surfaceless", EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY);
        EGLint major = 0, minor = 0;
        // The last resort. eglGetDisplay does not initialise what it returns, unlike
        // PlatformDisplay, so that is done here.
        if (d == EGL_NO_DISPLAY) {
            d = eglGetDisplay(EGL_DEFAULT_DISPLAY);
            if (d != EGL_NO_DISPLAY && !eglInitialize(d, &major, &minor))
                d = EGL_NO_DISPLAY;
        }
        if (d == EGL_NO_DISPLAY)
            state.error = "EGL could not be initialised (no surfaceless or default display)";
        state.display = d;
    });
    return state;
}


} // namespace platform
