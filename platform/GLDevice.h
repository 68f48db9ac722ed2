// The drawing surface of a 3D view and the OpenGL contexts made for it, on EGL: the
// stand-in for a window's device context with its pixel format and the WGL calls
// the render system makes. A view hands its GLDevice to the render system as it
// would hand a device context.
#pragma once

#include <string>
#include <vector>

namespace platform {

// What one frame buffer configuration offers, in the order EGL lists them.
struct GLConfigInfo {
    void* config = nullptr;
    int red = 0;
    int green = 0;
    int blue = 0;
    int alpha = 0;
    int depth = 0;
    int samples = 0;
};

// The surface a context draws to. A view sets the size (and, for a window, the
// native window: an X11 window id, on a process EGL display made on X11); SetConfig
// gives it its configuration and makes the EGL surface: a window surface over the
// native window, whose framebuffer 0 is the window and which follows its size, else
// a pbuffer of the size.
class GLDevice {
public:
    GLDevice(int width, int height, void* nativeWindow = nullptr);
    ~GLDevice();
    GLDevice(const GLDevice&) = delete;
    GLDevice& operator=(const GLDevice&) = delete;

    // False when the process has no EGL display with desktop OpenGL; Error says why.
    bool HasDisplay() const;
    const std::string& Error() const { return m_error; }

    // Configurations that draw with desktop OpenGL: with multisampled, those with a
    // sample buffer of four samples; else single-sampled ones of at least 8-bit
    // channels and a 16-bit depth buffer. For a window, those of the window's own
    // visual where there are any. Empty without a display.
    std::vector<GLConfigInfo> Configs(bool multisampled) const;
    // Takes the configuration and makes the surface; false (and no surface) when
    // the surface cannot be made or a configuration was taken before.
    bool SetConfig(void* config);
    void* Config() const { return m_config; }
    bool HasSurface() const { return m_surface != nullptr; }

    bool IsWindow() const { return m_nativeWindow != nullptr; }
    // Whether the process's EGL display can make window surfaces over X11 windows.
    static bool HasWindowSurfaces();

    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // A context of the device's configuration asking for major.minor (0.0: no
    // version, the driver's legacy context), without profile bits; null when the
    // driver refuses or no configuration was taken.
    void* CreateContext(int major, int minor);
    // Binds the context to the surface; with null unbinds whatever is current on
    // this thread. True on success.
    bool MakeCurrent(void* context);
    static void ReleaseCurrent();
    // The context current on this thread, null when none.
    static void* CurrentContext();
    // Shows what was drawn on a window surface; an off-screen surface keeps it as it is.
    bool SwapBuffers();
    void DeleteContext(void* context);
    // The address of an OpenGL or EGL entry point; null when unknown.
    static void* ProcAddress(const char* name);

    // A driver that grants no context above this version: tests use it to reach the
    // lower levels of context creation. 0 lifts the cap.
    static void CapContextVersion(int major, int minor);

private:
    // The visual of the native window on the X11 display; 0 when there is none.
    unsigned long WindowVisual() const;

    int m_width;
    int m_height;
    void* m_nativeWindow;
    void* m_display = nullptr;
    void* m_config = nullptr;
    void* m_surface = nullptr;
    std::string m_error;
};

} // namespace platform
