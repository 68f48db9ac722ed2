// Making, binding and releasing the render system's OpenGL context on a view's
// surface, and what the context offers.
#include "render/QV3DRenderSystem.h"

#include "platform/GLDevice.h"
#include "platform/MessageSink.h"
#include "render/QV3DErrorLog.h"
#include "render/QVRenderSystemGL3.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <GL/glew.h>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

// The channel depth the plain pixel format asks for; Mesa also lists 10-10-10-2
// formats of 32 bits, which are not the RGBA8 the views read back.
constexpr int kChannelBits = 8;
// Recorded as the sample count once a multisample config is picked. The number is not read from
// the config itself.
constexpr int kMultiSamples = 4;

// All four channels have to match, so a config with 8-bit colour but no alpha is refused.
bool EightBitChannels(const platform::GLConfigInfo& c)
{
    return c.red == kChannelBits && c.green == kChannelBits && c.blue == kChannelBits && c.alpha == kChannelBits;
}

// Takes a pointer to a GlobalSettings getter so that the null check sits in one place. With no
// settings object every option asked for through it reads as off.
bool SettingOn(bool (GlobalSettings::*get)() const)
{
    const GlobalSettings* settings = GetGlobalSettings();
    return settings && (settings->*get)();
}

// glGetString gives null when no context is current or the name is not valid there. Appending null
// to a std::string is undefined, so an empty string stands in.
const char* GlString(GLenum name)
{
    const GLubyte* s = glGetString(name);
    return s ? reinterpret_cast<const char*>(s) : "";
}

} // namespace

// Returns an index into configs, or -1 when nothing fits. The comparison is strict, so the first
// of equally deep configs wins: depths 16, 24, 24 give index 1. Since bestDepth starts at 0, a
// config without a depth buffer is never chosen.
int QV3DRenderSystem::ChooseMultisampleFormat(const std::vector<platform::GLConfigInfo>& configs)
{
    int best = -1;
    int bestDepth = 0;
    for (std::size_t i = 0; i < configs.size(); ++i) {
        const platform::GLConfigInfo& c = configs[i];
        if (c.red + c.green + c.blue + c.alpha != 4 * kChannelBits || !EightBitChannels(c))
            continue;
        if (c.depth > bestDepth) {
            bestDepth = c.depth;
            best = static_cast<int>(i);
        }
    }
    return best;
}

// Tries three choices in order: the deepest multisample config if the settings allow it, the first
// plain config with 8-bit channels, and, if setting that choice fails, the first plain config of
// any kind. samples is 4 only when the multisample config was really set, and 0 otherwise.
bool QV3DRenderSystem::SetupPixelFormat(platform::GLDevice* device, int& samples)
{
    samples = 0;
    if (!device || !device->HasDisplay()) {
        AfxMessageBox("ChoosePixelFormat failed");
        return false;
    }
    void* config = nullptr;
    if (!SettingOn(&GlobalSettings::GetUseOpenGLOne3DView) && SettingOn(&GlobalSettings::GetEnableMSAA3DView)) {
        const std::vector<platform::GLConfigInfo> multisampled = device->Configs(true);
        const int chosen = ChooseMultisampleFormat(multisampled);
        if (chosen >= 0) {
            config = multisampled[static_cast<std::size_t>(chosen)].config;
            samples = kMultiSamples;
        }
    }
    // Fetched even when a multisample config was found, because the fallback after a failed
    // SetConfig takes its first entry.
    const std::vector<platform::GLConfigInfo> plain = device->Configs(false);
    if (!config) {
        for (const platform::GLConfigInfo& c : plain)
            if (EightBitChannels(c)) {
                config = c.config;
                break;
            }
    }
    if (!config) {
        AfxMessageBox("ChoosePixelFormat failed");
        return false;
    }
    if (device->SetConfig(config))
        return true;
    // As the window system falls back to its first format.
    samples = 0;
    if (!plain.empty() && device->SetConfig(plain.front().config))
        return true;
    AfxMessageBox("SetPixelFormat failed (no OpenGL compatible video mode)");
    return false;
}

// Returns a new render system that the caller owns, or null after a message box. The context is
// current only while it is being set up; it is released again before returning, so
// MakeCurrentContext must come before any drawing.
QV3DRenderSystem* QV3DRenderSystem::GenerateContext(platform::GLDevice* device)
{
    int samples = 0;
    if (SettingOn(&GlobalSettings::GetUseOpenGLOne3DView)) {
        if (!SetupPixelFormat(device, samples))
            return nullptr;
        void* context = device->CreateContext(0, 0);
        if (!context) {
            AfxMessageBox("wglCreateContext failed.");
            return nullptr;
        }
        device->MakeCurrent(context);
        auto* system = new QV3DRenderSystem(context, samples);
        // This branch never runs glewInit and leaves the capability flags as constructed. Version
        // 1 also makes Render avoid glActiveTexture when it unbinds textures.
        system->m_majorGLVersion = 1;
        platform::GLDevice::ReleaseCurrent();
        return system;
    }

    if (!SetupPixelFormat(device, samples))
        return nullptr;
    // Asks for 3.3 first, then 2.0, then 0.0. level records which request succeeded, not the
    // version the driver reports, and it later picks the class and the drawing path.
    int level = 3;
    void* context = device->CreateContext(3, 3);
    if (!context) {
        level = 2;
        context = device->CreateContext(2, 0);
    }
    if (!context) {
        level = 1;
        context = device->CreateContext(0, 0);
    }
    // glewInit needs a current context, so it runs only after creation and MakeCurrent have both
    // succeeded. Otherwise the error value sends control into the failure branch below.
    const GLenum glew = context && device->MakeCurrent(context) ? glewInit() : GLEW_ERROR_NO_GL_VERSION;
    // GLEW built for GLX finds no X display under EGL after it has loaded the
    // OpenGL entry points and flags, which is all the render system needs.
    if (glew != GLEW_OK && glew != GLEW_ERROR_NO_GLX_DISPLAY) {
        AfxMessageBox("GLEW Error!");
        if (context)
            device->DeleteContext(context);
        platform::GLDevice::ReleaseCurrent();
        return nullptr;
    }
    QV3DRenderSystem* system =
        level == 3 ? new QVRenderSystemGL3(context, samples) : new QV3DRenderSystem(context, samples);
    system->m_majorGLVersion = level;
    // From 3.0 the framebuffer objects, blits and multisampling are core, and core
    // contexts list no EXT names for them.
    const bool core30 = GLEW_VERSION_3_0;
    system->m_vbosEnabled = GLEW_VERSION_1_5;
    system->m_glslEnabled = GLEW_VERSION_2_0;
    system->m_fbosEnabled = GLEW_EXT_framebuffer_object || core30;
    // Multisampled framebuffers are considered only when the surface itself got samples, so
    // turning the setting off keeps this flag untouched even if the driver could do it.
    if (samples > 1)
        system->m_fboMultiSampleEnabled = (GLEW_EXT_framebuffer_blit && GLEW_EXT_framebuffer_multisample) || core30;
    platform::GLDevice::ReleaseCurrent();
    return system;
}

QV3DRenderSystem::QV3DRenderSystem(void* context, int samples) : m_context(context), m_msaaSamples(samples) {}

// The driver strings need a current context and come out empty without one. The flags and the last
// two numbers are members set by GenerateContext, so they are right either way.
CString QV3DRenderSystem::GetInfo() const
{
    std::string info = "OpenGL Information\n\nWho: ";
    info += GlString(GL_VENDOR);
    info += "\nWhich: ";
    info += GlString(GL_RENDERER);
    info += "\nVersion: ";
    info += GlString(GL_VERSION);
    if (m_majorGLVersion < 3) {
        // A core context has no single extension string.
        info += "\nExtensions: ";
        info += GlString(GL_EXTENSIONS);
    }
    auto flag = [&info](const char* what, bool on) {
        info += what;
        info += on ? "Enabled" : "Disabled";
    };
    flag("\nVBOs: ", m_vbosEnabled);
    flag("\nFBOs: ", m_fbosEnabled);
    flag("\nGLSL: ", m_glslEnabled);
    flag("\nFBO Multi sampled: ", m_fboMultiSampleEnabled);
    // The fixed text is 32 characters and two ints take at most 11 each, so with the terminator 55
    // of the 64 bytes are used at worst.
    char line[64];
    std::snprintf(line, sizeof line, "\nMSAA samples: %d\nOpenGL Version: %d", m_msaaSamples, m_majorGLVersion);
    info += line;
    return CString(info.c_str());
}

// Builds the path next to the running program: for /opt/app/view and "a.png" it gives
// /opt/app/Resources3D/a.png. If the link cannot be read, the folder is empty and the path becomes
// relative to the working directory.
CString QV3DRenderSystem::GetResourcesFilePath(const char* name)
{
    std::string exe(4096, '\0');
    // readlink writes no terminator and returns the length, or -1 on failure. The resize below
    // cuts the string to that length, or to nothing.
    const ssize_t n = readlink("/proc/self/exe", exe.data(), exe.size() - 1);
    exe.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    const std::size_t slash = exe.find_last_of('/');
    std::string folder = slash == std::string::npos ? std::string() : exe.substr(0, slash + 1);
    folder += "Resources3D/";
    folder += name ? name : "";
    return CString(folder.c_str());
}

void QV3DRenderSystem::DebugCallback(unsigned /*source*/, unsigned type, unsigned /*id*/, unsigned severity,
                                     int /*length*/, const char* message, const void* /*userParam*/)
{
    // The notification value is numerically below those of high, medium and low severity, so the
    // comparison keeps these three and drops notifications.
    if (type == GL_DEBUG_TYPE_PERFORMANCE || type == GL_DEBUG_TYPE_DEPRECATED_BEHAVIOR ||
        !(severity > GL_DEBUG_SEVERITY_NOTIFICATION))
        return;
    char detail[64];
    std::string text;
    std::snprintf(detail, sizeof detail, "type = 0x%x, severity = 0x%x", type, severity);
    text = detail;
    if (message) {
        text += ", message = ";
        text += message;
    }
    text += "\n";
    QV3DErrorLog::PushError(QV3DErrorLog::OpenGL, text.c_str());
}

// Starts a drawing pass that ReleaseContext ends. Old errors are cleared here so that the report
// at the end covers this pass alone.
bool QV3DRenderSystem::MakeCurrentContext(platform::GLDevice* device)
{
    const bool current = device && device->MakeCurrent(m_context);
    QV3DErrorLog::ClearErrors();
    // Kept in a member so that ReleaseContext acts on the same answer even if the setting changes
    // during the pass.
    m_errorChecking = SettingOn(&GlobalSettings::GetEnableOpenGLErrorChecking);
    // A context without debug output (legacy, or before GLEW was loaded) has no
    // entry point to call.
    if (current && glDebugMessageCallback) {
        if (m_errorChecking) {
            glDebugMessageCallback(&QV3DRenderSystem::DebugCallback, nullptr);
            glEnable(GL_DEBUG_OUTPUT);
        } else {
            glDisable(GL_DEBUG_OUTPUT);
        }
    }
    return current;
}

void QV3DRenderSystem::ReleaseContext()
{
    platform::GLDevice::ReleaseCurrent();
    if (m_errorChecking)
        QV3DErrorLog::ReportErrors();
}

// DestroyResources runs while the context is current, since GL objects can only be deleted through
// it; the context goes last. A null device leaves everything as it was. The render system object
// itself is not deleted here.
void QV3DRenderSystem::DestroyContext(platform::GLDevice* device)
{
    if (!device)
        return;
    device->MakeCurrent(m_context);
    DestroyResources();
    device->DeleteContext(m_context);
    m_context = nullptr;
}

// Only stores the values; the fixed-function ambient light changes at the next InitLighting.
void QV3DRenderSystem::SetAmbientLight(float r, float g, float b)
{
    m_ambient[0] = r;
    m_ambient[1] = g;
    m_ambient[2] = b;
}

void QV3DRenderSystem::SetAmbientLightGround(float r, float g, float b)
{
    m_ambientGround[0] = r;
    m_ambientGround[1] = g;
    m_ambientGround[2] = b;
}

void QV3DRenderSystem::SetBounceLightParams(float factor, float falloff)
{
    m_bounce[0] = factor;
    m_bounce[1] = falloff;
}
