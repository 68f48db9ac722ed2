// The older OpenGL view base: its surface and context, projection, frames under the
// shared lock, display lists, information, and tiled printing and saving.
#include "render/CGLEnabledView.h"

#include "platform/CairoCanvas.h"
#include "platform/Canvas.h"
#include "platform/Dc.h"
#include "platform/FileDialog.h"
#include "platform/GLDevice.h"
#include "platform/ImageFile.h"
#include "platform/Locks.h"
#include "platform/MessageSink.h"
#include "platform/RgbaImage.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>

// Draws a scene into an OpenGL context the view owns, and reads it back in tiles for printing and
// saving. Create sets up device, pixel format and context in that order, and OnDestroy takes them
// down. Frames and pictures both reach OnDrawGL through do_render, with m_busy set against
// re-entry and a named mutex held against other views. Helpers that may run with or without a
// current context ask MakeCurrentIfNot and release only what they took. A picture runs from
// WaitAndLock through RenderTiles or print_section to Unlock.
IMPLEMENT_DYNCREATE(CGLEnabledView, CWnd)

namespace {

// Perspective field of view before zoom, and the depth range of frames and of tiles.
constexpr double kFieldOfView = 50.0;
// LoadProjection pushes the scene kEyeDistance away from the eye, so near 1 and far 7 keep what
// lies between z = 3 and z = -3 before that shift. The tile range 0.1 to 10 keeps z = 3.9 down to
// z = -6.
constexpr double kNear = 1.0;
constexpr double kFar = 7.0;
constexpr double kTileNear = 0.1;
constexpr double kTileFar = 10.0;
constexpr double kEyeDistance = 4.0;
// Printing and saving wait this many 10 ms polls for the view's own drawing to end.
constexpr int kBusyPolls = 100;
// Printed pictures are halved while larger than this many pixels.
constexpr long long kMostPrintedPixels = 200000000LL;
// The picture files the save dialog offers, JPEG first.
constexpr const char* kPictureExtension = "JPG";
constexpr const char* kPictureFilter = "JPEG Image (*.jpg)|*.jpg|PNG Image (*.png)|*.png|TIFF Image (*.tif)|*.tif||";

CString GLString(GLenum name)
{
    // The text is fetched before the error is read, and reading the error clears it, so one failed
    // query does not spoil the next.
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    // A query that leaves an error has nothing to tell.
    if (glGetError() != GL_NO_ERROR || text == nullptr)
        return CString("Not Available");
    return CString(text);
}

CString GLUString(GLenum name)
{
    const auto* text = reinterpret_cast<const char*>(gluGetString(name));
    if (glGetError() != GL_NO_ERROR || text == nullptr)
        return CString("Not Available");
    return CString(text);
}

int GLInt(GLenum name)
{
    // A query that fails writes nothing, so the zeros make an unknown name read as 0.
    GLint v[2] = {0, 0};
    glGetIntegerv(name, v);
    return v[0];
}

} // namespace

// ---------------------------------------------------------------- display lists

CGLEnabledView::CGLDispList::~CGLDispList()
{
    // Deleting needs the owning context current. The view's own m_dispList is freed in OnDestroy
    // while that holds, so its destructor then finds 0 here.
    if (m_listId != 0)
        glDeleteLists(m_listId, 1);
}

void CGLEnabledView::CGLDispList::StartDef(bool executeToo)
{
    // The name is generated once and kept: a later StartDef compiles into the same name and
    // replaces the old content. A current context is needed.
    if (m_listId == 0) {
        m_listId = glGenLists(1);
        if (m_listId == 0)
            AfxMessageBox("failed to create display list", MB_OK | MB_ICONWARNING);
    }
    glNewList(m_listId, executeToo ? GL_COMPILE_AND_EXECUTE : GL_COMPILE);
}

void CGLEnabledView::CGLDispList::EndDef()
{
    // GL_LIST_INDEX is the name of the list being compiled, or 0 when none is. The list is closed
    // only if it is this object's own, so an EndDef without its StartDef does not end another
    // list's definition.
    GLint compiling = 0;
    glGetIntegerv(GL_LIST_INDEX, &compiling);
    if (m_listId != 0 && static_cast<unsigned int>(compiling) == m_listId)
        glEndList();
}

void CGLEnabledView::CGLDispList::Draw()
{
    if (m_listId == 0)
        return;
    // With isolation on, transforms and attributes changed inside the list do not leak into what
    // is drawn next. The matrix push acts on the stack of the current matrix mode, so a list must
    // not end in another mode, or the pop below hits the wrong stack.
    if (m_isolation != 0) {
        glPushMatrix();
        glPushAttrib(GL_ALL_ATTRIB_BITS);
    }
    glCallList(m_listId);
    if (m_isolation != 0) {
        glPopAttrib();
        glPopMatrix();
    }
}

// The content is marked dirty even when no list existed. Setting the name to 0 lets Free run
// again, or the destructor follow, without deleting a name twice.
void CGLEnabledView::CGLDispList::Free()
{
    m_dirty = true;
    // Name 0 is never a list: nothing to delete, and no context to ask for.
    if (m_listId != 0)
        glDeleteLists(m_listId, 1);
    m_listId = 0;
}

// ---------------------------------------------------------------- life

CGLEnabledView::CGLEnabledView() = default;

CGLEnabledView::~CGLEnabledView()
{
    // By now any derived part is gone, so this runs the OnDestroy of this class, not an override.
    // A derived class with GL objects of its own must free them before this point.
    if (m_context != nullptr)
        OnDestroy();
}

// Only a missing display gives -1. Without a usable pixel format or context it returns 0 with
// m_context null; MakeCurrent then refuses, and OnSize and OnDraw issue no GL calls.
int CGLEnabledView::Create(int width, int height, void* nativeWindow)
{
    m_device = std::make_unique<platform::GLDevice>(width, height, nativeWindow);
    if (!m_device->HasDisplay()) {
        // The device's error text is read before the reset destroys the device.
        AfxMessageBox(("No OpenGL display: " + m_device->Error()).c_str(), MB_OK);
        m_device.reset();
        return -1;
    }
    if (!bSetupPixelFormat())
        return 0;
    m_context = m_device->CreateContext(0, 0);
    if (m_context == nullptr)
        return 0;
    MakeCurrent();
    OnCreateGL();
    ReleaseCurrent();
    return 0;
}

bool CGLEnabledView::bSetupPixelFormat()
{
    ColorsNumber colours = MILLIONS_WITH_TRANSPARENCY;
    ZAccuracy depth = NORMAL;
    BOOL doubleBuffer = TRUE;
    // The three values go in by reference, and the search below works with the colours and depth
    // that come back.
    VideoMode(colours, depth, doubleBuffer);
    const std::vector<platform::GLConfigInfo> configs = m_device->Configs(false);
    if (configs.empty()) {
        AfxMessageBox("ChoosePixelFormat failed", MB_OK);
        return false;
    }
    // The first configuration that meets the asked depth, else the first of all.
    const int wantDepth = depth == ACCURATE ? 32 : 16;
    int chosen = 0;
    // Order decides, not quality: the first match wins. With NORMAL depth and transparency,
    // configurations of depth/alpha 16/0, 24/8 and 32/8 give index 1. If none matches, chosen
    // stays 0.
    for (size_t k = 0; k < configs.size(); ++k)
        if (configs[k].depth >= wantDepth && configs[k].alpha >= (colours == MILLIONS_WITH_TRANSPARENCY ? 8 : 0)) {
            chosen = static_cast<int>(k);
            break;
        }
    // A refused choice turns depth peeling off and falls back to the first configuration. When the
    // first was itself the refused one, there is nothing else to try.
    if (!m_device->SetConfig(configs[static_cast<size_t>(chosen)].config)) {
        m_depthPeelingSupported = false;
        if (chosen == 0 || !m_device->SetConfig(configs[0].config)) {
            AfxMessageBox("SetPixelFormat failed (no OpenGL compatible video mode)", MB_OK);
            return false;
        }
        chosen = 0;
    }
    // The stored number counts from 1, so index 0 becomes format 1.
    m_pixelFormat = chosen + 1;
    return true;
}

void CGLEnabledView::OnCreateGL()
{
    glEnable(GL_DEPTH_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClearDepth(1.0);
}

void CGLEnabledView::OnDestroy()
{
    // GL names can be deleted only while their context is current, so lists, character set and
    // framebuffer go first, then the context, then the device that made it. A second call finds
    // m_context null and skips the GL part.
    if (m_context != nullptr && MakeCurrent()) {
        for (unsigned int& list : m_stockLists)
            if (list != 0) {
                glDeleteLists(list, 1);
                list = 0;
            }
        m_dispList.Free();
        DeleteCharset();
        destroy_framebuffer();
        ReleaseCurrent();
    }
    if (m_device && m_context != nullptr)
        m_device->DeleteContext(m_context);
    m_context = nullptr;
    m_device.reset();
}

bool CGLEnabledView::MakeCurrent() { return m_device && m_context != nullptr && m_device->MakeCurrent(m_context); }

void CGLEnabledView::ReleaseCurrent() { platform::GLDevice::ReleaseCurrent(); }

bool CGLEnabledView::IsCurrent() const
{
    return m_context != nullptr && platform::GLDevice::CurrentContext() == m_context;
}

// True only when this call made the context current. False covers both already current and could
// not be made current; in either case the caller has nothing to release. This lets such methods
// nest without an inner one taking the context from an outer one.
bool CGLEnabledView::MakeCurrentIfNot() { return !IsCurrent() && MakeCurrent(); }

void CGLEnabledView::VideoMode(ColorsNumber& colours, ZAccuracy& depth, BOOL& doubleBuffer)
{
    colours = MILLIONS_WITH_TRANSPARENCY;
    depth = NORMAL;
    doubleBuffer = TRUE;
}

// ---------------------------------------------------------------- size and projection

void CGLEnabledView::OnSize(UINT, int cx, int cy)
{
    // An empty size is ignored, which keeps the last good aspect and avoids dividing by zero.
    if (cx <= 0 || cy <= 0)
        return;
    m_clientRect = CRect(0, 0, cx, cy);
    m_aspect = static_cast<double>(cx) / cy;
    m_renderWidth = cx;
    m_renderHeight = cy;
    if (MakeCurrent()) {
        OnSizeGL(cx, cy);
        ReleaseCurrent();
    }
}

void CGLEnabledView::OnSizeGL(int cx, int cy)
{
    glViewport(0, 0, cx, cy);
    UpdateProjection();
}

// Multiplies onto the current matrix instead of replacing it, so the caller loads the identity
// first; print_section puts its tile transform in between. Zoom narrows what is seen: at zoom 2
// the perspective angle is 25 degrees.
void CGLEnabledView::LoadProjection(double zNear, double zFar)
{
    if (m_perspective) {
        gluPerspective(kFieldOfView / m_zoom, m_aspect, zNear, zFar);
    } else if (m_aspect >= 1.0) {
        // The shorter side spans -1/zoom to 1/zoom and the longer one grows with the aspect, so
        // shapes are not stretched. At zoom 1, aspect 2 gives x from -2 to 2 and y from -1 to 1;
        // aspect 0.5 in the branch below gives x from -1 to 1 and y from -2 to 2.
        glOrtho(-m_aspect / m_zoom, m_aspect / m_zoom, -1.0 / m_zoom, 1.0 / m_zoom, zNear, zFar);
    } else {
        glOrtho(-1.0 / m_zoom, 1.0 / m_zoom, -1.0 / (m_zoom * m_aspect), 1.0 / (m_zoom * m_aspect), zNear, zFar);
    }
    glTranslated(0.0, 0.0, -kEyeDistance);
}

void CGLEnabledView::UpdateProjection()
{
    // A caller that made the context current keeps it so.
    const bool made = MakeCurrentIfNot();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    LoadProjection(kNear, kFar);
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    if (made)
        ReleaseCurrent();
}

// Changes the projection only; no redraw is asked for here.
void CGLEnabledView::ToggleOrhtoPerspective()
{
    m_perspective = !m_perspective;
    UpdateProjection();
}

// ---------------------------------------------------------------- frames

void CGLEnabledView::OnDraw(CDC*)
{
    // A draw that arrives while this view is drawing or making a picture is dropped, not queued.
    if (m_busy)
        return;
    m_busy = true;
    HANDLE lock = CreateMutexA(nullptr, FALSE, m_lockName.GetString());
    // A wait of 0 only tries the lock. Views that use the same m_lockName share one mutex, so
    // their frames do not overlap.
    if (WaitForSingleObject(lock, 0) == WAIT_TIMEOUT) {
        // Another view draws: this frame is skipped.
        m_busy = false;
        CloseHandle(lock);
        return;
    }
    if (MakeCurrent()) {
        // Drops an error left from earlier work, so that the check after the swap reports on this
        // frame.
        glGetError();
        do_render(false, true);
        m_device->SwapBuffers();
        const GLenum error = glGetError();
        if (error != GL_NO_ERROR) {
            m_lastGLError = error;
            CString text;
            text.Format("GLEnabledView:\n\tAn OpenGL error occurred: %s\n",
                        reinterpret_cast<const char*>(gluErrorString(error)));
            // The box is shown with m_busy still set, so a repaint of this view during it returns
            // at once.
            AfxMessageBox(text, MB_OK | MB_ICONWARNING);
        }
        ReleaseCurrent();
    }
    ReleaseMutex(lock);
    m_busy = false;
    CloseHandle(lock);
}

void CGLEnabledView::do_render(bool flag1, bool flag2)
{
    // State is set again for each frame and each tile, so a scene may change blending, depth test
    // or multisampling without affecting the next pass. OnDraw passes false, true and
    // print_section passes true, true.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const GlobalSettings* settings = GetGlobalSettings();
    if (settings != nullptr && settings->GetEnableMSAA3DView())
        glEnable(GL_MULTISAMPLE);
    else
        glDisable(GL_MULTISAMPLE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    OnDrawGL(flag1, flag2);
}

void CGLEnabledView::OnDrawGL(bool, bool)
{
    // The scene of this base class is the three axes from the origin, each of length 1 with two
    // short strokes as an arrow head: x red, y green, z blue.
    glBegin(GL_LINES);
    glColor3f(1.0f, 0.0f, 0.0f);
    glVertex3f(0, 0, 0), glVertex3f(1, 0, 0);
    glVertex3f(1, 0, 0), glVertex3f(0.9f, 0.1f, 0);
    glVertex3f(1, 0, 0), glVertex3f(0.9f, -0.1f, 0);
    glColor3f(0.0f, 1.0f, 0.0f);
    glVertex3f(0, 0, 0), glVertex3f(0, 1, 0);
    glVertex3f(0, 1, 0), glVertex3f(0.1f, 0.9f, 0);
    glVertex3f(0, 1, 0), glVertex3f(-0.1f, 0.9f, 0);
    glColor3f(0.0f, 0.0f, 1.0f);
    glVertex3f(0, 0, 0), glVertex3f(0, 0, 1);
    glVertex3f(0, 0, 1), glVertex3f(0, 0.1f, 0.9f);
    glVertex3f(0, 0, 1), glVertex3f(0, -0.1f, 0.9f);
    glEnd();
}

// ---------------------------------------------------------------- stock lists

void CGLEnabledView::StartStockDListDef()
{
    if (m_stockDefOpen)
        return;
    // A slot holding 0 is free. ClearStockDispLists zeroes the slots, which makes them available
    // here again.
    const auto slot = std::find(m_stockLists.begin(), m_stockLists.end(), 0u);
    // With every slot taken the definition has nowhere to go: nothing is started.
    if (slot == m_stockLists.end())
        return;
    // Remembered in a member, because the context must stay current until EndStockListDef, which
    // releases it only if it was taken here.
    m_stockMadeCurrent = MakeCurrentIfNot();
    *slot = glGenLists(1);
    if (*slot == 0)
        AfxMessageBox("failed to create display list - Stock.", MB_OK | MB_ICONWARNING);
    m_stockDefOpen = true;
    glNewList(*slot, GL_COMPILE);
}

void CGLEnabledView::EndStockListDef()
{
    // When the start found no free slot, nothing is being compiled, and the matching end must do
    // nothing.
    if (!m_stockDefOpen)
        return;
    glEndList();
    m_stockDefOpen = false;
    if (m_stockMadeCurrent)
        ReleaseCurrent();
    m_stockMadeCurrent = false;
}

void CGLEnabledView::DrawStockDispLists()
{
    const bool made = MakeCurrentIfNot();
    // Lists run in slot order, so state one list leaves behind carries over to the next.
    for (const unsigned int list : m_stockLists)
        if (list != 0)
            glCallList(list);
    if (made)
        ReleaseCurrent();
}

void CGLEnabledView::ClearStockDispLists()
{
    const bool made = MakeCurrentIfNot();
    for (unsigned int& list : m_stockLists)
        if (list != 0) {
            glDeleteLists(list, 1);
            list = 0;
        }
    if (made)
        ReleaseCurrent();
}

// Pairs with EndGLCommands and does not nest: a second Begin before the End finds the context
// current and sets the flag to false, after which neither End releases it.
void CGLEnabledView::BeginGLCommands() { m_beginMadeCurrent = MakeCurrentIfNot(); }

void CGLEnabledView::EndGLCommands()
{
    if (m_beginMadeCurrent)
        ReleaseCurrent();
    m_beginMadeCurrent = false;
}

// ---------------------------------------------------------------- information

GLInfoStruct CGLEnabledView::GetInformation()
{
    GLInfoStruct info;
    const bool made = MakeCurrentIfNot();
    info.glVendor = GLString(GL_VENDOR);
    info.glRenderer = GLString(GL_RENDERER);
    info.glExtensions = GLString(GL_EXTENSIONS);
    info.glVersion = GLString(GL_VERSION);
    info.gluExtensions = GLUString(GLU_EXTENSIONS);
    info.gluVersion = GLUString(GLU_VERSION);
    // EGL has no generic-format flags: the renderer's name says whether it is software.
    const std::string renderer = info.glRenderer.GetString();
    // A guess from known software renderer names; a name with none of them counts as accelerated.
    const bool software = renderer.find("llvmpipe") != std::string::npos ||
                          renderer.find("softpipe") != std::string::npos ||
                          renderer.find("swrast") != std::string::npos ||
                          renderer.find("Software") != std::string::npos;
    info.acceleration = software ? "Not Accelerated (Software)" : "Fully Accelerated (ICD)";
    info.maxLights = GLInt(GL_MAX_LIGHTS);
    info.maxClipPlanes = GLInt(GL_MAX_CLIP_PLANES);
    info.maxModelStackDepth = GLInt(GL_MAX_MODELVIEW_STACK_DEPTH);
    info.maxProjectionStackDepth = GLInt(GL_MAX_PROJECTION_STACK_DEPTH);
    info.maxTextureStackDepth = GLInt(GL_MAX_TEXTURE_STACK_DEPTH);
    info.maxNameStackDepth = GLInt(GL_MAX_NAME_STACK_DEPTH);
    info.maxAttributeStackDepth = GLInt(GL_MAX_ATTRIB_STACK_DEPTH);
    info.maxTextureSize = GLInt(GL_MAX_TEXTURE_SIZE);
    info.maxListNesting = GLInt(GL_MAX_LIST_NESTING);
    info.maxEvalOrder = GLInt(GL_MAX_EVAL_ORDER);
    GLint viewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    info.maxViewportWidth = viewport[0];
    info.maxViewportHeight = viewport[1];
    info.auxiliaryBuffers = GLInt(GL_AUX_BUFFERS);
    GLfloat range[2] = {0.0f, 0.0f};
    glGetFloatv(GL_POINT_SIZE_RANGE, range);
    // The ranges come as floats and are cut to whole numbers, so a smallest size of 0.5 reads as
    // 0.
    info.smallestPointSize = static_cast<int>(range[0]);
    info.largestPointSize = static_cast<int>(range[1]);
    glGetFloatv(GL_POINT_SIZE_GRANULARITY, &info.pointSizeGranularity);
    glGetFloatv(GL_LINE_WIDTH_RANGE, range);
    info.smallestLineWidth = static_cast<int>(range[0]);
    info.largestLineWidth = static_cast<int>(range[1]);
    glGetFloatv(GL_LINE_WIDTH_GRANULARITY, &info.lineWidthGranularity);
    info.redBits = GLInt(GL_RED_BITS);
    info.blueBits = GLInt(GL_BLUE_BITS);
    info.greenBits = GLInt(GL_GREEN_BITS);
    info.alphaBits = GLInt(GL_ALPHA_BITS);
    info.depthBits = GLInt(GL_DEPTH_BITS);
    info.stencilBits = GLInt(GL_STENCIL_BITS);
    // Clears what a refused query may have left, so that it is not blamed on later drawing.
    glGetError();
    if (made)
        ReleaseCurrent();
    return info;
}

void CGLEnabledView::GetGLInfo()
{
    const GLInfoStruct info = GetInformation();
    const CString text = CString("OpenGL Information\n\nWho: ") + info.glVendor + "\nWhich: " + info.glRenderer +
                         "\nVersion: " + info.glVersion + "\nExtensions: " + info.glExtensions;
    AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
}

// ---------------------------------------------------------------- palettes

unsigned char CGLEnabledView::ComponentFromIndex(int index, unsigned int bits, unsigned int shift)
{
    static const unsigned char oneBit[2] = {0, 255};
    static const unsigned char twoBits[4] = {0, 0x55, 0xaa, 0xff};
    static const unsigned char threeBits[8] = {0, 36, 73, 109, 146, 182, 219, 255};
    // Shifts the component down and masks it to its width, so value always fits the table used.
    // Index 181 with 3 bits at shift 3 gives 22, masked to 6, which is 219. The tables spread the
    // values evenly over 0 to 255; a width other than 1 to 3 gives 0.
    const unsigned int value = (static_cast<unsigned int>(index) >> shift) & ((1u << bits) - 1u);
    switch (bits) {
    case 1: return oneBit[value];
    case 2: return twoBits[value];
    case 3: return threeBits[value];
    default: return 0;
    }
}

std::vector<std::array<unsigned char, 3>> CGLEnabledView::RGBPalette(int colourBits, unsigned int redBits,
                                                                      unsigned int redShift, unsigned int greenBits,
                                                                      unsigned int greenShift, unsigned int blueBits,
                                                                      unsigned int blueShift)
{
    // A palette has two to the power of colourBits entries, and outside 1 to 8 bits it is empty.
    if (colourBits < 1 || colourBits > 8)
        return {};
    std::vector<std::array<unsigned char, 3>> palette(static_cast<size_t>(1) << colourBits);
    for (size_t i = 0; i < palette.size(); ++i)
        palette[i] = {ComponentFromIndex(static_cast<int>(i), redBits, redShift),
                      ComponentFromIndex(static_cast<int>(i), greenBits, greenShift),
                      ComponentFromIndex(static_cast<int>(i), blueBits, blueShift)};
    // The 3-3-2 layout keeps the twelve system colours at their own places.
    if (colourBits == 8 && redBits == 3 && redShift == 0 && greenBits == 3 && greenShift == 3 && blueBits == 2 &&
        blueShift == 6) {
        struct SystemColour {
            int index;
            std::array<unsigned char, 3> rgb;
        };
        static const SystemColour system[12] = {
            {3, {128, 0, 0}},     {24, {0, 128, 0}},     {27, {128, 128, 0}},   {64, {0, 0, 128}},
            {67, {128, 0, 128}},  {88, {0, 128, 128}},   {173, {192, 192, 192}}, {181, {192, 220, 192}},
            {236, {166, 202, 240}}, {247, {255, 251, 240}}, {164, {160, 160, 164}}, {91, {128, 128, 128}},
        };
        // Overwrites computed entries with the exact system colour. Entry 181 is computed as 182,
        // 219, 170 and becomes 192, 220, 192.
        for (const SystemColour& s : system)
            palette[static_cast<size_t>(s.index)] = s.rgb;
    }
    return palette;
}

// ---------------------------------------------------------------- pictures

bool CGLEnabledView::WaitAndLock(void*& handle)
{
    // A view draws on one thread: a busy flag that stays set is this thread's own
    // drawing calling back in, which waiting would never end.
    for (int polls = 0; m_busy; ++polls) {
        // 100 polls of 10 ms make the wait about one second. On this failure no lock is taken and
        // handle is untouched, so the caller must not call Unlock.
        if (polls >= kBusyPolls) {
            AfxMessageBox("The view is still drawing: the picture was not made.", MB_OK | MB_ICONWARNING);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Set before the wait for the mutex, so that a draw arriving meanwhile is turned away by
    // OnDraw.
    m_busy = true;
    handle = CreateMutexA(nullptr, FALSE, m_lockName.GetString());
    // Unlike OnDraw, which gives up its frame, this waits as long as another view holds the mutex.
    WaitForSingleObject(handle, INFINITE);
    MakeCurrent();
    return true;
}

// Call once for each WaitAndLock that returned true. The projection is rebuilt while the context
// is still current, and the context is released before the mutex, so the next view to get the lock
// does not find this one still using it.
void CGLEnabledView::Unlock(void* handle)
{
    m_tessellationScale = Point2d(1.0, 1.0);
    UpdateProjection();
    ReleaseCurrent();
    ReleaseMutex(handle);
    m_busy = false;
    CloseHandle(handle);
}

void CGLEnabledView::print_section(CDC* dc, const RECT& view, const RECT& source, const RECT& destination)
{
    // These rectangles have y running upwards, so top is the larger value. One given the other way
    // round, or an empty one, draws nothing.
    const double W = view.right - view.left, H = view.top - view.bottom;
    const double w = source.right - source.left, h = source.top - source.bottom;
    if (W <= 0 || H <= 0 || w <= 0 || h <= 0)
        return;
    // Attributes do not include the matrices, which is why both matrix stacks are pushed
    // separately.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // Enlarges the source part of the view to the whole viewport. For a view 800 wide and a source
    // from 0 to 400, the scale is 2 and the shift 1 - 0 - 0.5 = 0.5, so x from -1 to 0 lands on -1
    // to 1. When source equals view, the scale is 1 and the shift 0.
    glScaled(W / w, H / h, 1.0);
    glTranslated(1.0 - 2.0 * source.left / W - w / W, 1.0 - 2.0 * source.bottom / H - h / H, 0.0);
    // A perspective projection needs a near plane above 0; a parallel one may start at the eye
    // itself.
    if (m_perspective)
        LoadProjection(kTileNear, kTileFar);
    else
        LoadProjection(0.0, kTileFar);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glPushMatrix();
    // The scene must leave the matrix mode at GL_MODELVIEW and its pushes and pops balanced, or
    // the pops that follow restore the wrong matrices.
    do_render(true, true);
    glPopMatrix();
    glFinish();
    const int width = static_cast<int>(W), height = static_cast<int>(H);
    platform::RgbaImage tile(width, height);
    std::vector<std::uint8_t> rows(static_cast<size_t>(width) * height * 4);
    // Pixel store settings are client state, which glPopAttrib does not restore: the alignment of
    // 1 stays in the context after this method.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // OpenGL's rows run upwards; the picture's run down. The picture is opaque, as a
    // bitmap of the screen is, whatever alpha blending left in the buffer.
    for (int y = 0; y < height; ++y) {
        // With a height of 3, picture row 0 takes buffer row 2 and picture row 2 takes buffer row
        // 0.
        std::copy_n(&rows[static_cast<size_t>(height - 1 - y) * width * 4], static_cast<size_t>(width) * 4,
                    tile.At(0, y));
        for (int x = 0; x < width; ++x)
            tile.At(x, y)[3] = 255;
    }
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
    if (dc != nullptr && dc->GetCanvas() != nullptr) {
        // The destination's top is the larger y: the tile's top row lands at its bottom.
        const platform::RectD into{destination.left - 0.5, destination.bottom - 0.5,
                                   static_cast<double>(destination.right - destination.left),
                                   static_cast<double>(destination.top - destination.bottom)};
        dc->GetCanvas()->DrawImage(tile, into);
    }
}

// Splits the picture into tiles and renders each one at the full size of the view, so a larger
// picture gains detail. Call it between WaitAndLock and Unlock: it needs the context current, and
// Unlock puts the tessellation scale back to 1.
void CGLEnabledView::RenderTiles(CDC* dc, int offX, int offY, int outW, int outH)
{
    const int W = m_renderWidth, H = m_renderHeight;
    if (W <= 0 || H <= 0 || outW <= 0 || outH <= 0)
        return;
    // At least one tile each way: a picture smaller than the view is the whole view
    // scaled down, not an empty one.
    const int cols = std::max(1, outW / W), rows = std::max(1, outH / H);
    // Holds the index of the last column and row, not their number: 2 by 2 tiles give 1, 1.
    m_printGridSize = Point2i(cols - 1, rows - 1);
    m_tessellationScale = Point2d(cols, rows);
    const RECT view{0, H, W, 0};
    for (int i = 0; i < cols; ++i)
        for (int j = 0; j < rows; ++j) {
            m_printGridLocation = Point2i(i, j);
            // Each edge is computed from its index, so neighbours share it and rounding leaves no
            // gap: a view 801 wide in two columns gives 0 to 400 and 400 to 801. The 64-bit
            // products keep large sizes from overflowing.
            const RECT source{static_cast<int>(static_cast<long long>(i) * W / cols),
                              static_cast<int>(static_cast<long long>(j + 1) * H / rows),
                              static_cast<int>(static_cast<long long>(i + 1) * W / cols),
                              static_cast<int>(static_cast<long long>(j) * H / rows)};
            // Tile rows count from the bottom of the view, while paper rows count from the top, so
            // j is turned round. With 2 rows and outH 1000, j = 0 goes to 500 to 1000 and j = 1 to
            // 0 to 500.
            const RECT destination{offX + static_cast<int>(static_cast<long long>(i) * outW / cols),
                                   offY + static_cast<int>(static_cast<long long>(rows - j) * outH / rows),
                                   offX + static_cast<int>(static_cast<long long>(i + 1) * outW / cols),
                                   offY + static_cast<int>(static_cast<long long>(rows - j - 1) * outH / rows)};
            print_section(dc, view, source, destination);
        }
}

void CGLEnabledView::OnPrint(CDC* printer, CPrintInfo* info, CGLEnabledView* view)
{
    if (printer == nullptr)
        return;
    // The other view supplies only the client rectangle, for the proportions; what is drawn is
    // this view's own scene.
    const CGLEnabledView* shown = view != nullptr ? view : this;
    void* lock = nullptr;
    if (!WaitAndLock(lock))
        return;
    const CRect client = shown->GetClientRect();
    const float ratio = client.Width() > 0 ? static_cast<float>(client.Height()) / client.Width() : 1.0f;
    const int pageW = printer->GetDeviceCaps(HORZRES), pageH = printer->GetDeviceCaps(VERTRES);
    int pictureW = 0, pictureH = 0;
    const bool preview = info != nullptr && info->m_bPreview;
    if (preview) {
        pictureW = client.Width();
        pictureH = client.Height();
    } else {
        if (pageH > pageW * ratio) {
            pictureW = pageW;
            pictureH = static_cast<int>(pageW * ratio);
        } else {
            pictureW = static_cast<int>(pageH / ratio);
            pictureH = pageH;
        }
        while (static_cast<long long>(pictureW) * pictureH > kMostPrintedPixels) {
            pictureW /= 2;
            pictureH /= 2;
        }
    }
    int outW = 0, outH = 0;
    if (pictureW > 0 && pictureH > 0) {
        const float r = static_cast<float>(pictureH) / pictureW;
        if (pageW > pageH) {
            if (r < 1) {
                outW = pageW;
                outH = static_cast<int>(pageH * r);
            } else {
                outW = static_cast<int>(pageH / r);
                outH = pageH;
            }
        } else if (static_cast<double>(pageW) / pictureW > static_cast<double>(pageH) / pictureH) {
            outW = static_cast<int>(static_cast<double>(pictureW) * pageH / pictureH);
            outH = pageH;
        } else {
            outW = pageW;
            outH = static_cast<int>(static_cast<double>(pictureH) * pageW / pictureW);
        }
    }
    // Centres the picture on the page. On a portrait page of 2400 by 3200, a view with ratio 0.75
    // gives 2400 by 1800 and so offsets 0 and 700.
    const int offX = (pageW - outW) / 2, offY = (pageH - outH) / 2;
    if (preview) {
        // A preview renders the whole view once instead of in tiles. In paper the larger y is
        // passed as top, as print_section expects.
        const RECT view{0, m_renderHeight, m_renderWidth, 0};
        const RECT paper{offX, offY + outH, offX + outW, offY};
        print_section(printer, view, view, paper);
    } else {
        RenderTiles(printer, offX, offY, outW, outH);
    }
    Unlock(lock);
}

void CGLEnabledView::OnSaveDiag(double scale)
{
    CFileDialog dialog(FALSE, kPictureExtension, nullptr, OFN_OVERWRITEPROMPT, kPictureFilter, this);
    // A cancelled dialog saves nothing and shows no message.
    if (dialog.DoModal() == IDOK)
        OnSaveImage(dialog.GetPathName(), scale);
}

void CGLEnabledView::OnSaveImage(CString path, double scale)
{
    void* lock = nullptr;
    if (!WaitAndLock(lock))
        return;
    // Sizes are cut to whole pixels. For a view of 800 by 600, scale 2 renders 2 by 2 tiles, while
    // scale 1.5 still gives a single tile, enlarged to 1200 by 900.
    const int outW = static_cast<int>(m_renderWidth * scale), outH = static_cast<int>(m_renderHeight * scale);
    std::string error = "the picture has no pixels";
    bool saved = false;
    if (outW > 0 && outH > 0 && platform::CairoCanvas::Available()) {
        try {
            platform::CairoCanvas picture(outW, outH, platform::Rgba{0, 0, 0, 255});
            CDC target(&picture);
            RenderTiles(&target, 0, 0, outW, outH);
            saved = platform::SaveImageFile(path.GetString(), picture.ToImage(), &error);
        } catch (const std::exception& e) {
            // The exception is kept as text so that control still reaches Unlock; otherwise m_busy
            // would stay set and the mutex held, and this view would draw no more.
            error = e.what();
        }
    }
    Unlock(lock);
    // Reported only after Unlock, so that the view can repaint while the box is open.
    if (!saved) {
        CString text;
        text.Format("The picture could not be saved to %s: %s", path.GetString(), error.c_str());
        AfxMessageBox(text, MB_OK | MB_ICONWARNING);
    }
}
