// The headless OpenGL context on EGL: Mesa's surfaceless platform with a pbuffer,
// or a framebuffer object when pbuffers are missing.
#include "platform/HeadlessGL.h"

#include "platform/EglDisplay.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdlib>
#include <cstring>
#include <mutex>

namespace platform {

namespace {

// F must be the exact pointer type of the entry point called name, since the cast checks nothing.
// A null result means EGL has no such function, so callers test the pointer before using it.
template <typename F>
F Proc(const char* name)
{
    return reinterpret_cast<F>(eglGetProcAddress(name));
}

} // namespace

// Handles already stored in the members stay there, so the destructor still frees what a
// half-finished constructor has made.
bool HeadlessGLContext::Fail(const std::string& why)
{
    m_error = why;
    m_valid = false;
    return false;
}

// Failures are not thrown: each one goes through Fail and returns early, so the caller has to ask
// IsValid. A width or height of zero or less becomes 1, so (0, -5) gives a 1 by 1 buffer.
HeadlessGLContext::HeadlessGLContext(int width, int height)
    : m_width(width > 0 ? width : 1), m_height(height > 0 ? height : 1)
{
    // Software rendering on any machine, with or without a GPU or a display server;
    // a value the caller has set is kept.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    // The environment variable is set before this call so that it is in place when the display is
    // obtained.
    const EglDisplayState& ds = ProcessEglDisplay();
    if (ds.display == EGL_NO_DISPLAY) {
        Fail(ds.error);
        return;
    }
    EGLDisplay display = ds.display;
    m_display = display;
    // The bound API is per-thread state that eglCreateContext reads. EGL's default is OpenGL ES,
    // so without this call the context would be of the wrong kind.
    if (!eglBindAPI(EGL_OPENGL_API)) {
        Fail("EGL offers no desktop OpenGL");
        return;
    }

    const EGLint pbufferConfig[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                    EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                    EGL_DEPTH_SIZE, 24, EGL_STENCIL_SIZE, 8, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig also succeeds when nothing matches, so the count has to be tested too.
    const bool pbuffer = eglChooseConfig(display, pbufferConfig, &config, 1, &count) && count > 0;
    if (!pbuffer) {
        const EGLint anyConfig[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
        if (!eglChooseConfig(display, anyConfig, &config, 1, &count) || count == 0)
            config = nullptr;
    }

    // The compatibility profile keeps the fixed-function pipeline; no version is
    // asked for, so the driver gives its highest.
    const EGLint contextAttributes[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT,
                                        EGL_NONE};
    // config may be null here. That is the value of EGL_NO_CONFIG_KHR, which drivers with
    // EGL_KHR_no_config_context accept.
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    // A driver that rejects the profile attributes gets a second try with EGL's defaults.
    if (context == EGL_NO_CONTEXT)
        context = eglCreateContext(display, config, EGL_NO_CONTEXT, nullptr);
    if (context == EGL_NO_CONTEXT) {
        Fail("EGL could not create an OpenGL context");
        return;
    }
    // Stored before the remaining steps, because MakeCurrent reads the member and the destructor
    // frees it if a later step fails.
    m_context = context;

    if (pbuffer) {
        const EGLint size[] = {EGL_WIDTH, m_width, EGL_HEIGHT, m_height, EGL_NONE};
        EGLSurface surface = eglCreatePbufferSurface(display, config, size);
        if (surface != EGL_NO_SURFACE)
            m_surface = surface;
    }
    // Without a pbuffer this binds the context with no surface at all. m_fbo is still 0, so no
    // framebuffer is bound yet.
    if (!MakeCurrent()) {
        Fail("EGL could not make the OpenGL context current");
        return;
    }
    // Reached both when no pbuffer config exists and when creating the surface failed.
    if (!m_surface) {
        auto genFramebuffers = Proc<PFNGLGENFRAMEBUFFERSPROC>("glGenFramebuffers");
        auto bindFramebuffer = Proc<PFNGLBINDFRAMEBUFFERPROC>("glBindFramebuffer");
        auto genRenderbuffers = Proc<PFNGLGENRENDERBUFFERSPROC>("glGenRenderbuffers");
        auto bindRenderbuffer = Proc<PFNGLBINDRENDERBUFFERPROC>("glBindRenderbuffer");
        auto storage = Proc<PFNGLRENDERBUFFERSTORAGEPROC>("glRenderbufferStorage");
        auto attach = Proc<PFNGLFRAMEBUFFERRENDERBUFFERPROC>("glFramebufferRenderbuffer");
        auto status = Proc<PFNGLCHECKFRAMEBUFFERSTATUSPROC>("glCheckFramebufferStatus");
        if (!genFramebuffers || !bindFramebuffer || !genRenderbuffers || !bindRenderbuffer || !storage || !attach ||
            !status) {
            Fail("The OpenGL context has neither a pbuffer nor framebuffer objects");
            return;
        }
        genRenderbuffers(1, &m_colourBuffer);
        bindRenderbuffer(GL_RENDERBUFFER, m_colourBuffer);
        storage(GL_RENDERBUFFER, GL_RGBA8, m_width, m_height);
        genRenderbuffers(1, &m_depthBuffer);
        bindRenderbuffer(GL_RENDERBUFFER, m_depthBuffer);
        storage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, m_width, m_height);
        genFramebuffers(1, &m_fbo);
        // The binding is left in place, so drawing that follows lands in this object.
        bindFramebuffer(GL_FRAMEBUFFER, m_fbo);
        attach(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_colourBuffer);
        attach(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_depthBuffer);
        if (status(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Fail("The off-screen framebuffer is incomplete");
            return;
        }
    }
    // A context first made current without a surface starts with an empty viewport, so the size is
    // set explicitly.
    glViewport(0, 0, m_width, m_height);
    m_valid = true;
}

// The order matters: GL objects can be deleted only while the context is current, then the context
// is released, and the surface and context are destroyed last. The display is not terminated, as
// it comes from ProcessEglDisplay and is not this object's own.
HeadlessGLContext::~HeadlessGLContext()
{
    if (!m_display)
        return;
    EGLDisplay display = static_cast<EGLDisplay>(m_display);
    if (m_context && (m_fbo || m_colourBuffer || m_depthBuffer) && MakeCurrent()) {
        auto deleteFramebuffers = Proc<PFNGLDELETEFRAMEBUFFERSPROC>("glDeleteFramebuffers");
        auto deleteRenderbuffers = Proc<PFNGLDELETERENDERBUFFERSPROC>("glDeleteRenderbuffers");
        if (deleteFramebuffers && m_fbo)
            deleteFramebuffers(1, &m_fbo);
        if (deleteRenderbuffers) {
            if (m_colourBuffer)
                deleteRenderbuffers(1, &m_colourBuffer);
            if (m_depthBuffer)
                deleteRenderbuffers(1, &m_depthBuffer);
        }
    }
    // A different context that is current on this thread is left alone.
    if (eglGetCurrentContext() == static_cast<EGLContext>(m_context))
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (m_surface)
        eglDestroySurface(display, static_cast<EGLSurface>(m_surface));
    if (m_context)
        eglDestroyContext(display, static_cast<EGLContext>(m_context));
}

// Binds m_fbo again on every call, so a framebuffer the caller had bound in this context is
// replaced when the fallback is in use.
bool HeadlessGLContext::MakeCurrent()
{
    if (!m_display || !m_context)
        return false;
    EGLSurface surface = m_surface ? static_cast<EGLSurface>(m_surface) : EGL_NO_SURFACE;
    if (!eglMakeCurrent(static_cast<EGLDisplay>(m_display), surface, surface, static_cast<EGLContext>(m_context)))
        return false;
    if (m_fbo) {
        if (auto bind = Proc<PFNGLBINDFRAMEBUFFERPROC>("glBindFramebuffer"))
            bind(GL_FRAMEBUFFER, m_fbo);
    }
    return true;
}

// Clears whichever context is current on the calling thread, even if it is another object's. This
// context stays alive and MakeCurrent can bind it again.
void HeadlessGLContext::ReleaseCurrent()
{
    if (m_display)
        eglMakeCurrent(static_cast<EGLDisplay>(m_display), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

// On failure the image still has the full size but no pixels are read into it. On success this
// context is left current on the calling thread.
RgbaImage HeadlessGLContext::ReadPixels()
{
    RgbaImage image(m_width, m_height);
    if (!m_valid || !MakeCurrent())
        return image;
    glFinish();
    // Rows must be tightly packed to fit the image. With a caller's alignment of 8, a width of 3
    // would pad each 12-byte row to 16. The old value is put back after the read.
    GLint packAlignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    RgbaImage upward(m_width, m_height);
    glReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, upward.pixels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
    const std::size_t row = static_cast<std::size_t>(m_width) * 4;
    // Turns the image over: with a height of 4, row 0 is copied from row 3 and row 3 from row 0.
    for (int y = 0; y < m_height; ++y)
        std::memcpy(image.At(0, y), upward.At(0, m_height - 1 - y), row);
    return image;
}

// Asks whichever context is current and does not call MakeCurrent itself. With none current
// glGetString normally gives null, which becomes an empty string.
std::string HeadlessGLContext::Renderer() const
{
    const auto* s = glGetString(GL_RENDERER);
    return s ? reinterpret_cast<const char*>(s) : "";
}

std::string HeadlessGLContext::Version() const
{
    const auto* s = glGetString(GL_VERSION);
    return s ? reinterpret_cast<const char*>(s) : "";
}

} // namespace platform
