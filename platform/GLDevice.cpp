// EGL under the 3D view's surface: one display for the process (Mesa's
// surfaceless platform where offered), pbuffer or window surfaces, and contexts.
#include "platform/GLDevice.h"

#include "platform/EglDisplay.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <X11/Xlib.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace platform {

namespace {

// Makes one EGL drawing surface and the OpenGL contexts that draw to it, on a display shared by
// the whole process. The calls have an order: Configs lists what fits, SetConfig takes one and
// makes the surface, and only then does CreateContext give contexts for MakeCurrent and
// SwapBuffers. Without a display the device stays inert: its methods return null, false or an
// empty list. The version cap held in these two atomics applies to the contexts of every device.
std::atomic<int> g_capMajor{0};
std::atomic<int> g_capMinor{0};

} // namespace

GLDevice::GLDevice(int width, int height, void* nativeWindow)
    : m_width(width > 0 ? width : 1), m_height(height > 0 ? height : 1), m_nativeWindow(nativeWindow)
{
    // Sizes below 1 have become 1 above, so an off-screen surface has at least one pixel.
    const EglDisplayState& d = ProcessEglDisplay();
    m_error = d.error;
    // EGL starts each thread on OpenGL ES, so desktop OpenGL must be bound before contexts are
    // created. The binding holds for the calling thread only.
    if (d.display != EGL_NO_DISPLAY && !eglBindAPI(EGL_OPENGL_API)) {
        m_error = "EGL offers no desktop OpenGL";
        return;
    }
    if (d.display != EGL_NO_DISPLAY)
        m_display = d.display;
}

GLDevice::~GLDevice()
{
    // Only the surface belongs to the device. The display is the process's, and contexts go
    // through DeleteContext, which needs the device still alive.
    if (m_surface)
        eglDestroySurface(static_cast<EGLDisplay>(m_display), static_cast<EGLSurface>(m_surface));
}

bool GLDevice::HasDisplay() const { return m_display != nullptr; }

bool GLDevice::HasWindowSurfaces() { return ProcessEglDisplay().x11Display != nullptr; }

unsigned long GLDevice::WindowVisual() const
{
    void* x11 = ProcessEglDisplay().x11Display;
    // A result of 0 makes Configs skip its visual filter.
    if (!m_nativeWindow || !x11)
        return 0;
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(static_cast<Display*>(x11),
                              static_cast<Window>(reinterpret_cast<std::uintptr_t>(m_nativeWindow)), &attributes) ||
        !attributes.visual)
        return 0;
    return XVisualIDFromVisual(attributes.visual);
}

std::vector<GLConfigInfo> GLDevice::Configs(bool multisampled) const
{
    std::vector<GLConfigInfo> out;
    if (!m_display)
        return out;
    const EGLint surfaceType = m_nativeWindow ? EGL_WINDOW_BIT : EGL_PBUFFER_BIT;
    const EGLint plain[] = {EGL_SURFACE_TYPE, surfaceType, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_RED_SIZE, 8,
                            EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8, EGL_DEPTH_SIZE, 16, EGL_NONE};
    // EGL reads the sample count as a minimum, so configurations with 8 samples come back too; the
    // loop at the end drops them.
    const EGLint msaa[] = {EGL_SURFACE_TYPE, surfaceType, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                           EGL_SAMPLE_BUFFERS, 1, EGL_SAMPLES, 4, EGL_NONE};
    EGLDisplay display = static_cast<EGLDisplay>(m_display);
    // At most as many as the pixel-format search ever looked at.
    constexpr EGLint kMaxConfigs = 128;
    EGLConfig configs[kMaxConfigs];
    EGLint count = 0;
    if (!eglChooseConfig(display, multisampled ? msaa : plain, configs, kMaxConfigs, &count))
        return out;
    // A window surface draws in its window's visual; a configuration of another one
    // (a 32-bit one with alpha over a 24-bit window) is refused or draws garbage.
    const unsigned long visual = WindowVisual();
    if (visual != 0) {
        // Packs the matching entries to the front in place; kept never passes i, so no unread
        // entry is overwritten.
        EGLint kept = 0;
        for (EGLint i = 0; i < count; ++i) {
            EGLint id = 0;
            eglGetConfigAttrib(display, configs[i], EGL_NATIVE_VISUAL_ID, &id);
            if (static_cast<unsigned long>(id) == visual)
                configs[kept++] = configs[i];
        }
        // With no match the whole list stays, so the caller still has something to try.
        if (kept > 0)
            count = kept;
    }
    for (EGLint i = 0; i < count; ++i) {
        GLConfigInfo info;
        info.config = configs[i];
        eglGetConfigAttrib(display, configs[i], EGL_RED_SIZE, &info.red);
        eglGetConfigAttrib(display, configs[i], EGL_GREEN_SIZE, &info.green);
        eglGetConfigAttrib(display, configs[i], EGL_BLUE_SIZE, &info.blue);
        eglGetConfigAttrib(display, configs[i], EGL_ALPHA_SIZE, &info.alpha);
        eglGetConfigAttrib(display, configs[i], EGL_DEPTH_SIZE, &info.depth);
        eglGetConfigAttrib(display, configs[i], EGL_SAMPLES, &info.samples);
        if (multisampled && info.samples != 4)
            continue;
        out.push_back(info);
    }
    return out;
}

bool GLDevice::SetConfig(void* config)
{
    // A configuration is taken once: a second call fails and leaves the first surface in place.
    if (!m_display || !config || m_config)
        return false;
    EGLDisplay display = static_cast<EGLDisplay>(m_display);
    EGLSurface surface = EGL_NO_SURFACE;
    if (m_nativeWindow) {
        // The X11 platform takes a pointer to the window's id.
        auto createWindowSurface = reinterpret_cast<PFNEGLCREATEPLATFORMWINDOWSURFACEEXTPROC>(
            eglGetProcAddress("eglCreatePlatformWindowSurfaceEXT"));
        // The call below is given the address of this local, so the window id must sit in a
        // variable of its own.
        Window window = static_cast<Window>(reinterpret_cast<std::uintptr_t>(m_nativeWindow));
        if (createWindowSurface && HasWindowSurfaces())
            surface = createWindowSurface(display, static_cast<EGLConfig>(config), &window, nullptr);
    } else {
        const EGLint size[] = {EGL_WIDTH, m_width, EGL_HEIGHT, m_height, EGL_NONE};
        surface = eglCreatePbufferSurface(display, static_cast<EGLConfig>(config), size);
    }
    if (surface == EGL_NO_SURFACE)
        return false;
    // Stored only once the surface exists, so after a failure the caller can try another
    // configuration.
    m_config = config;
    m_surface = surface;
    return true;
}

void* GLDevice::CreateContext(int major, int minor)
{
    if (!m_display || !m_config)
        return nullptr;
    const int capMajor = g_capMajor.load();
    // Compares major first, then minor: a cap of 3.1 refuses 3.2 and 4.0 but lets 3.1 and 2.1
    // through. A request for 0.0 passes under any cap.
    if (capMajor > 0 && (major > capMajor || (major == capMajor && minor > g_capMinor.load())))
        return nullptr;
    const EGLint versioned[] = {EGL_CONTEXT_MAJOR_VERSION, major, EGL_CONTEXT_MINOR_VERSION, minor, EGL_NONE};
    // No context is named to share with, so textures and buffers are not shared between contexts
    // made here.
    EGLContext context = eglCreateContext(static_cast<EGLDisplay>(m_display), static_cast<EGLConfig>(m_config),
                                          EGL_NO_CONTEXT, major > 0 ? versioned : nullptr);
    return context == EGL_NO_CONTEXT ? nullptr : context;
}

bool GLDevice::MakeCurrent(void* context)
{
    if (!m_display)
        return false;
    if (!context) {
        ReleaseCurrent();
        return true;
    }
    // The one surface serves for both drawing and reading.
    EGLSurface surface = static_cast<EGLSurface>(m_surface);
    return eglMakeCurrent(static_cast<EGLDisplay>(m_display), surface, surface, static_cast<EGLContext>(context)) ==
           EGL_TRUE;
}

void GLDevice::ReleaseCurrent()
{
    // The display is asked of the thread, not of a device, so this also releases a context that
    // another device made current.
    EGLDisplay display = eglGetCurrentDisplay();
    if (display != EGL_NO_DISPLAY)
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

void* GLDevice::CurrentContext()
{
    EGLContext context = eglGetCurrentContext();
    return context == EGL_NO_CONTEXT ? nullptr : context;
}

bool GLDevice::SwapBuffers()
{
    if (!m_display || !m_surface)
        return false;
    return eglSwapBuffers(static_cast<EGLDisplay>(m_display), static_cast<EGLSurface>(m_surface)) == EGL_TRUE;
}

void GLDevice::DeleteContext(void* context)
{
    if (!m_display || !context)
        return;
    // EGL keeps a context alive while it is current, so it is released first and the destruction
    // takes effect at once. Only the calling thread is looked at.
    if (eglGetCurrentContext() == static_cast<EGLContext>(context))
        ReleaseCurrent();
    eglDestroyContext(static_cast<EGLDisplay>(m_display), static_cast<EGLContext>(context));
}

void* GLDevice::ProcAddress(const char* name) { return reinterpret_cast<void*>(eglGetProcAddress(name)); }

void GLDevice::CapContextVersion(int major, int minor)
{
    // Contexts that exist already are not affected.
    g_capMajor = major;
    g_capMinor = minor;
}

} // namespace platform
