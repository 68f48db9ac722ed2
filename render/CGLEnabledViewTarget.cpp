// The OpenGL view's off-screen target: a rectangle texture and a depth buffer behind
// one framebuffer object, its entry points fetched from the driver.
#include "render/CGLEnabledView.h"

#include "platform/GLDevice.h"

#include <GL/gl.h>
#include <GL/glext.h>

namespace {

// Entry points looked up at run time; a null member means that the driver did not supply it.
struct FramebufferCalls {
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
    PFNGLFRAMEBUFFERTEXTURE2DPROC framebufferTexture2D = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus = nullptr;
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers = nullptr;
    PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer = nullptr;
    PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage = nullptr;

    // The target is used only when the whole set is there, so the other methods make one test
    // instead of checking each pointer.
    bool Complete() const
    {
        return genFramebuffers && deleteFramebuffers && bindFramebuffer && framebufferTexture2D &&
               framebufferRenderbuffer && checkFramebufferStatus && genRenderbuffers && deleteRenderbuffers &&
               bindRenderbuffer && renderbufferStorage;
    }
};

// F has to be the exact pointer type of the named function, as the cast checks nothing.
template <class F>
F Entry(const char* name)
{
    return reinterpret_cast<F>(platform::GLDevice::ProcAddress(name));
}

// Filled on the first call and kept for the process, so all views share one table and a missing
// entry is not looked up again.
const FramebufferCalls& Calls()
{
    static const FramebufferCalls calls = [] {
        FramebufferCalls c;
        c.genFramebuffers = Entry<PFNGLGENFRAMEBUFFERSPROC>("glGenFramebuffers");
        c.deleteFramebuffers = Entry<PFNGLDELETEFRAMEBUFFERSPROC>("glDeleteFramebuffers");
        c.bindFramebuffer = Entry<PFNGLBINDFRAMEBUFFERPROC>("glBindFramebuffer");
        c.framebufferTexture2D = Entry<PFNGLFRAMEBUFFERTEXTURE2DPROC>("glFramebufferTexture2D");
        c.framebufferRenderbuffer = Entry<PFNGLFRAMEBUFFERRENDERBUFFERPROC>("glFramebufferRenderbuffer");
        c.checkFramebufferStatus = Entry<PFNGLCHECKFRAMEBUFFERSTATUSPROC>("glCheckFramebufferStatus");
        c.genRenderbuffers = Entry<PFNGLGENRENDERBUFFERSPROC>("glGenRenderbuffers");
        c.deleteRenderbuffers = Entry<PFNGLDELETERENDERBUFFERSPROC>("glDeleteRenderbuffers");
        c.bindRenderbuffer = Entry<PFNGLBINDRENDERBUFFERPROC>("glBindRenderbuffer");
        c.renderbufferStorage = Entry<PFNGLRENDERBUFFERSTORAGEPROC>("glRenderbufferStorage");
        return c;
    }();
    return calls;
}

} // namespace

// Builds the colour texture, then the depth buffer, then the framebuffer object that joins them.
// Sizes of zero or less are refused before an existing target is touched.
bool CGLEnabledView::setup_framebuffer(int w, int h)
{
    const FramebufferCalls& gl = Calls();
    if (!MakeCurrent() || !gl.Complete() || w <= 0 || h <= 0)
        return false;
    // The old objects go first, because the generating calls below overwrite their names.
    destroy_framebuffer();
    glGenTextures(1, &m_fboColour);
    glBindTexture(GL_TEXTURE_RECTANGLE, m_fboColour);
    // Rectangle textures have no mipmaps and cannot repeat, so the filter and wrap modes must be
    // ones that need neither. They are addressed in texels, 0 to w and 0 to h.
    glTexParameteri(GL_TEXTURE_RECTANGLE, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_RECTANGLE, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_RECTANGLE, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_RECTANGLE, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The null pointer reserves storage without uploading pixels, so the contents are undefined
    // until something is drawn or cleared.
    glTexImage2D(GL_TEXTURE_RECTANGLE, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_RECTANGLE, 0);
    gl.genRenderbuffers(1, &m_fboDepth);
    gl.bindRenderbuffer(GL_RENDERBUFFER, m_fboDepth);
    // Has to match the texture's w x h so that colour and depth cover the same pixels.
    gl.renderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT32, w, h);
    gl.genFramebuffers(1, &m_fbo);
    gl.bindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    gl.framebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_RECTANGLE, m_fboColour, 0);
    gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_fboDepth);
    const bool complete = gl.checkFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Puts the window back as the drawing target; switch_to_framebuffer(true) selects the new one
    // when it is wanted.
    gl.bindFramebuffer(GL_FRAMEBUFFER, 0);
    m_fboWidth = w;
    m_fboHeight = h;
    return complete;
}

// Needs the context that owns the objects to be current. The names are zeroed at the end, so
// repeated calls delete nothing more.
void CGLEnabledView::destroy_framebuffer()
{
    const FramebufferCalls& gl = Calls();
    if (!gl.Complete())
        return;
    if (m_fbo != 0)
        gl.deleteFramebuffers(1, &m_fbo);
    if (m_fboColour != 0)
        glDeleteTextures(1, &m_fboColour);
    if (m_fboDepth != 0)
        gl.deleteRenderbuffers(1, &m_fboDepth);
    m_fbo = m_fboColour = m_fboDepth = 0;
}

// Calls must come in pairs, on and then off: a second "on" in a row would store the target's size
// as the window's. With an 800 x 600 window and a 1024 x 1024 target, "on" saves 800 x 600 and
// renders at 1024 x 1024, and "off" restores 800 x 600.
void CGLEnabledView::switch_to_framebuffer(bool on)
{
    const FramebufferCalls& gl = Calls();
    if (on) {
        m_windowWidth = m_renderWidth;
        m_windowHeight = m_renderHeight;
        if (gl.Complete())
            gl.bindFramebuffer(GL_FRAMEBUFFER, m_fbo);
        m_renderWidth = m_fboWidth;
        m_renderHeight = m_fboHeight;
    } else {
        // Takes back the size in use, so a change made by size_depth_peeling while the target was
        // on is there at the next switch.
        m_fboWidth = m_renderWidth;
        m_fboHeight = m_renderHeight;
        if (gl.Complete())
            gl.bindFramebuffer(GL_FRAMEBUFFER, 0);
        m_renderWidth = m_windowWidth;
        m_renderHeight = m_windowHeight;
    }
    // The viewport does not follow the framebuffer binding, so it is set again for either
    // direction.
    glViewport(0, 0, m_renderWidth, m_renderHeight);
}

// Records the render size only; the viewport follows at the next switch_to_framebuffer, and the
// target's storage keeps the size setup_framebuffer gave it.
void CGLEnabledView::size_depth_peeling(int w, int h)
{
    m_renderWidth = w;
    m_renderHeight = h;
}
