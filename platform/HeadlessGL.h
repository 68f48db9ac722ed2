// An OpenGL context without a window, for tests and benches: the immediate-mode
// drawing of the design objects and the render system run on Mesa's software
// renderer through EGL, into an off-screen buffer whose pixels can be read back.
#pragma once

#include "platform/RgbaImage.h"

#include <string>

namespace platform {

// A compatibility-profile context (glBegin/glVertex and GLU work) with an RGBA
// colour buffer, a 24-bit depth buffer and an 8-bit stencil buffer of the given
// size, made current on the constructing thread. Drawing goes to the default
// framebuffer (framebuffer 0) as it would in a window.
class HeadlessGLContext {
public:
    HeadlessGLContext(int width, int height);
    ~HeadlessGLContext();
    HeadlessGLContext(const HeadlessGLContext&) = delete;
    HeadlessGLContext& operator=(const HeadlessGLContext&) = delete;

    // False when no context could be made; Error says why.
    bool IsValid() const { return m_valid; }
    const std::string& Error() const { return m_error; }

    bool MakeCurrent();
    void ReleaseCurrent();

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // The colour buffer, top row first (OpenGL's rows run upwards).
    RgbaImage ReadPixels();
    // GL_RENDERER and GL_VERSION of the context.
    std::string Renderer() const;
    std::string Version() const;

private:
    bool Fail(const std::string& why);

    int m_width;
    int m_height;
    bool m_valid = false;
    std::string m_error;
    void* m_display = nullptr;
    void* m_context = nullptr;
    void* m_surface = nullptr;
    // Without pbuffer support the context draws into a framebuffer object that
    // stands in for the default one.
    unsigned m_fbo = 0;
    unsigned m_colourBuffer = 0;
    unsigned m_depthBuffer = 0;
};

} // namespace platform
