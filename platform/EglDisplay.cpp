// The process's one EGL display.
#include "platform/EglDisplay.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdlib>
#include <cstring>
#include <mutex>

namespace platform {

namespace {

bool ListHas(const char* list, const char* name)
{
    if (!list)
        return false;
    const std::size_t n = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n)
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0'))
            return true;
    return false;
}


} // namespace

const EglDisplayState& ProcessEglDisplay()
{
    static EglDisplayState state;
    static std::once_flag once;
    std::call_once(once, [] {
        // Values the host has set are kept.
        setenv("EGL_PLATFORM", "surfaceless", 0);
        EGLDisplay d = EGL_NO_DISPLAY;
        if (ListHas(eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS), "EGL_MESA_platform_surfaceless")) {
            auto getPlatformDisplay =
                reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
            if (getPlatformDisplay)
                d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        }
        EGLint major = 0, minor = 0;
        if (d != EGL_NO_DISPLAY && !eglInitialize(d, &major, &minor))
            d = EGL_NO_DISPLAY;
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
