// The 3D view's navigation, frames and tiled picture export.
#include "viewer/core/QV3DSGView.h"

#include "platform/GLDevice.h"
#include "platform/ImageFile.h"
#include "platform/MessageSink.h"
#include "render/QV3DRenderSystem.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"
#include "viewer/core/Save3DImageSize.h"

#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <mutex>
#include <string>

namespace {

// The single-precision 0.8 widened, as the view's ball always had it.
constexpr double kBallRadius = static_cast<double>(0.8f);
// A quarter turn about X as first written (not quite pi / 2): the boat upright, seen from the side.
constexpr double kStartAngle = 1.5707963267946;
// Goes into the third component of the camera's pan, which neither dragging nor a reset changes.
constexpr double kEyeDepth = -4.0;
// Zoom values at or below this are refused, not clamped: the view keeps the last zoom it had.
constexpr float kMinZoom = 0.1f;
// The wheel's delta divided by this is added to the zoom, so the usual 120 for one notch adds 0.1.
constexpr double kWheelNotchesPerZoom = 1200.0;
// Dragging up by 50 pixels adds 1.0 to the zoom, and 25 pixels add 0.5.
constexpr double kZoomDragPixels = 50.0;
// An export waits this long for the view's lock, whereas OnDraw does not wait at all.
constexpr auto kExportWait = std::chrono::seconds(5);
constexpr unsigned kFontSize = 18;
constexpr const char* kFontPath = "Resources3D/arial.ttf";

// The constructor, ResetView and ResetCamera all take the orientation from here, so the three
// agree on what the start view is.
unitquaternion StartOrientation() { return unitquaternion(kStartAngle, Point3d(1.0, 0.0, 0.0)); }

// Holds the view's lock for a scope once taken; std::unique_lock on the steady clock.
using ViewLock = std::unique_lock<platform::TimedLock>;

} // namespace

QV3DSGView::QV3DSGView() : m_ball(kBallRadius, StartOrientation()) {}

QV3DSGView::~QV3DSGView()
{
    // Covers a view that was never told to go. A derived class's part is already destroyed here,
    // so overrides of its own are no longer reached; a class that has a scene to release calls
    // OnDestroy earlier.
    if (m_renderSystem)
        OnDestroy();
}

bool QV3DSGView::OnCreate(std::unique_ptr<platform::GLDevice> device)
{
    m_device = std::move(device);
    m_renderSystem = m_device ? QV3DRenderSystem::GenerateContext(m_device.get()) : nullptr;
    if (!m_renderSystem)
        return false;
    // The working folder first, as the viewer always looked; then beside the program,
    // where the build puts a face under that name.
    if (m_renderSystem->MakeCurrentContext(m_device.get())) {
        m_fontId = m_renderSystem->AddFont(kFontPath, kFontSize);
        // An id of 0 means the font was not loaded, and the second place is tried.
        if (m_fontId == 0)
            m_fontId = m_renderSystem->AddFont(QV3DRenderSystem::GetResourcesFilePath("arial.ttf"), kFontSize);
        OnCreateScene();
        // A context left current on this thread could not be made current on another, so each use
        // of it ends with a release.
        m_renderSystem->ReleaseContext();
    }
    return true;
}

void QV3DSGView::OnDestroy()
{
    if (!m_renderSystem)
        return;
    // Waits for a frame or an export in progress on another thread, so the context is not
    // destroyed under it.
    ViewLock lock(m_lock);
    // OpenGL objects can be deleted only while their context is current, so the scene goes before
    // the context, and the context before the device it was made on.
    if (m_renderSystem->MakeCurrentContext(m_device.get()))
        ReleaseScene();
    m_renderSystem->DestroyContext(m_device.get());
    delete m_renderSystem;
    m_renderSystem = nullptr;
    m_device.reset();
}

// Only an off-screen surface is replaced, and it never shrinks: 800 by 600 asked for 1000 by 500
// becomes 1000 by 600. A window's surface is accepted as it is.
bool QV3DSGView::FitSurface(int width, int height)
{
    if (!m_device || !m_renderSystem)
        return false;
    if (m_device->IsWindow() || (width <= m_device->Width() && height <= m_device->Height()))
        return true;
    ViewLock lock(m_lock);
    auto fitted = std::make_unique<platform::GLDevice>(std::max(width, m_device->Width()),
                                                       std::max(height, m_device->Height()));
    // The new surface gets the old one's configuration before the swap, so on failure the view
    // keeps the device it had.
    if (!fitted->SetConfig(m_device->Config()))
        return false;
    // The assignment below destroys the old device, which must not be current at that moment.
    platform::GLDevice::ReleaseCurrent();
    m_device = std::move(fitted);
    return true;
}

void QV3DSGView::OnSize(int cx, int cy)
{
    m_viewportWidth = cx;
    m_viewportHeight = cy;
    m_ball.SetWindowSize(cx, cy);
}

// Remembers the pointer and the pan or zoom at the press. OnMouseMove works from these and not
// from the previous move, so rounding does not add up during a drag.
void QV3DSGView::StartDrag(unsigned flags, int x, int y)
{
    m_press[0] = x;
    m_press[1] = y;
    switch (m_dragMode) {
    case kRotate:
        // Control is tested first, so it wins when Shift is held as well.
        m_ball.SetConstraint((flags & viewmouse::kControl)  ? CBallController::kCameraAxes
                             : (flags & viewmouse::kShift) ? CBallController::kBodyAxes
                                                           : CBallController::kFree);
        m_ball.MouseDown(x, y);
        break;
    case kPan:
        m_panAtPress[0] = m_pan[0];
        m_panAtPress[1] = m_pan[1];
        break;
    case kZoom:
        m_zoomAtPress = m_zoom;
        break;
    default:
        break;
    }
}

void QV3DSGView::OnLButtonDown(unsigned flags, int x, int y)
{
    StartDrag(flags, x, y);
    Invalidate();
}

void QV3DSGView::OnMButtonDown(unsigned flags, int x, int y)
{
    // Only the mode of this drag changes; m_chosenMode keeps the user's choice and OnButtonUp
    // returns to it.
    m_dragMode = kZoom;
    OnLButtonDown(flags, x, y);
}

void QV3DSGView::OnRButtonDown(unsigned flags, int x, int y)
{
    m_dragMode = kPan;
    OnLButtonDown(flags, x, y);
}

void QV3DSGView::OnButtonUp()
{
    m_ball.MouseUp();
    m_dragMode = m_chosenMode;
    Invalidate();
}

void QV3DSGView::OnMouseMove(unsigned flags, int x, int y)
{
    switch (m_dragMode) {
    case kRotate:
        // Also without a button: a constrained ball shows the axis under the pointer.
        m_ball.MouseMove(x, y);
        break;
    case kPan:
        // The size test guards the divisions below, as a view not yet sized has a width of 0.
        if ((flags & (viewmouse::kLeftButton | viewmouse::kRightButton)) && m_viewportWidth > 0 &&
            m_viewportHeight > 0) {
            // The viewport spans 2 units, from -1 to 1: a drag of 200 pixels in a width of 800
            // moves the pan by 0.5. The vertical difference is reversed because window rows count
            // downwards.
            m_pan[0] = 2.0 * (x - m_press[0]) / m_viewportWidth + m_panAtPress[0];
            m_pan[1] = 2.0 * (m_press[1] - y) / m_viewportHeight + m_panAtPress[1];
        }
        break;
    case kZoom:
        if (flags & (viewmouse::kLeftButton | viewmouse::kMiddleButton)) {
            const double d = (m_press[1] - y) / kZoomDragPixels;
            if (m_zoomAtPress + d > kMinZoom)
                m_zoom = static_cast<float>(m_zoomAtPress + d);
        }
        break;
    default:
        break;
    }
    Invalidate();
}

void QV3DSGView::OnMouseWheel(int delta)
{
    // Unlike a drag, each wheel step builds on the current zoom. At 0.15 a notch of -120 would
    // give 0.05, which is refused, and the zoom stays at 0.15.
    const double z = m_zoom + delta / kWheelNotchesPerZoom;
    if (z > kMinZoom)
        m_zoom = static_cast<float>(z);
    Invalidate();
}

void QV3DSGView::OnKeyDown(int code)
{
    m_ball.Key(code);
    Invalidate();
}

bool QV3DSGView::OnCommand(unsigned id)
{
    switch (id) {
    case ID_MOUSE_ROTATE:
        ChooseMode(kRotate);
        return true;
    case ID_MOUSE_PAN:
        ChooseMode(kPan);
        return true;
    case ID_MOUSE_ZOOM:
        ChooseMode(kZoom);
        return true;
    case ID_VIEW_RESET:
        ResetView();
        return true;
    default:
        // False tells the caller that the command is not one of the view's own.
        return false;
    }
}

void QV3DSGView::ChooseMode(Mode mode)
{
    // Both are set, so the next release of a button does not bring back the earlier mode.
    m_chosenMode = m_dragMode = mode;
    if (m_host)
        m_host->CursorModeChanged();
}

bool QV3DSGView::IsCommandChecked(unsigned id) const
{
    // Compared with the chosen mode, so a pan or zoom with the right or middle button does not
    // move the check mark.
    return (id == ID_MOUSE_ROTATE && m_chosenMode == kRotate) || (id == ID_MOUSE_PAN && m_chosenMode == kPan) ||
           (id == ID_MOUSE_ZOOM && m_chosenMode == kZoom);
}

void QV3DSGView::ResetView()
{
    m_ball.SetRotation(StartOrientation());
    m_zoom = 1.0f;
    m_pan[0] = m_pan[1] = 0.0;
    Invalidate();
}

void QV3DSGView::SetupCamera()
{
    // Without settings the camera keeps the background it had.
    if (const GlobalSettings* settings = GetGlobalSettings())
        settings->Get3DBackgroundColour(m_camera.m_background);
    PlaceCamera(m_camera, m_zoom, m_pan, m_ball.GetRotation());
}

QV3DCADCamera QV3DSGView::ResetCamera() const
{
    // Works on a copy, so the view on the screen keeps its zoom, pan and rotation. Only the
    // viewport size and the background carry over.
    QV3DCADCamera camera = m_camera;
    const double noPan[2] = {0.0, 0.0};
    PlaceCamera(camera, 1.0f, noPan, StartOrientation());
    camera.m_tileMode = false;
    return camera;
}

void QV3DSGView::PlaceCamera(QV3DCADCamera& camera, float zoom, const double pan[2],
                             const unitquaternion& rotation) const
{
    camera.m_width = m_viewportWidth;
    camera.m_height = m_viewportHeight;
    camera.m_zoom = zoom;
    camera.m_pan[0] = pan[0];
    camera.m_pan[1] = pan[1];
    camera.m_pan[2] = kEyeDepth;
    // Element i of the row-major matrix goes to element i of the camera's matrix, one
    // by one as floats: the camera reads it as OpenGL does, column by column.
    const QuatMatrix4 matrix = rotation.GetRotationMatrix();
    for (int i = 0; i < 16; ++i)
        camera.m_rotation[i] = static_cast<float>(matrix.m[i]);
}

void QV3DSGView::Invalidate()
{
    if (m_host)
        m_host->Invalidate();
}

void QV3DSGView::PresentFrame()
{
    if (m_host)
        m_host->PresentFrame(*this);
    else if (m_device)
        m_device->SwapBuffers();
}

bool QV3DSGView::OnDraw()
{
    // Never waits: while another thread holds the lock, this frame is skipped and false returned.
    // An export asks for a new frame when its tiles are drawn.
    ViewLock lock(m_lock, std::try_to_lock);
    if (!lock.owns_lock())
        return false;
    if (!m_renderSystem || !m_renderSystem->MakeCurrentContext(m_device.get()))
        return false;
    SetupCamera();
    UpdateScene();
    RenderScene(m_camera, true);
    PresentFrame();
    m_renderSystem->ReleaseContext();
    return true;
}

// Splits the viewport and the picture into the same grid, with as many tiles as whole viewports
// fit into the picture. A view of 800 by 600 exported at 2000 by 1500 gives 2 by 2 tiles, each
// showing 400 by 300 of the view and filling 1000 by 750 of the picture. A picture smaller than
// the view still gets one tile.
std::vector<ExportTile> QV3DSGView::ExportTiles(int vw, int vh, int W, int H)
{
    std::vector<ExportTile> tiles;
    if (vw <= 0 || vh <= 0 || W <= 0 || H <= 0)
        return tiles;
    const int nx = std::max(1, W / vw);
    const int ny = std::max(1, H / vh);
    // In 64 bits: a 4500-pixel picture times a column index stays far inside them.
    auto part = [](long long whole, long long index, long long count) {
        // Neighbouring tiles compute their shared edge by the same formula, so there are no gaps
        // or overlaps even when the division leaves a rest: 800 in three parts gives edges 0, 266,
        // 533 and 800.
        return static_cast<int>(whole * index / count);
    };
    for (int i = 0; i < nx; ++i) {
        for (int j = 0; j < ny; ++j) {
            ExportTile tile;
            tile.column = i;
            tile.row = j;
            tile.source[0] = part(vw, i, nx);
            tile.source[1] = part(vh, j, ny);
            tile.source[2] = part(vw, i + 1, nx);
            tile.source[3] = part(vh, j + 1, ny);
            tile.destination[0] = part(W, i, nx);
            // Source rows count from the bottom, picture rows from the top, so row 0 lands lowest:
            // with two rows and a height of 1500 it fills 750 to 1500.
            tile.destination[1] = part(H, ny - 1 - j, ny);
            tile.destination[2] = part(W, i + 1, nx);
            tile.destination[3] = part(H, ny - j, ny);
            tiles.push_back(tile);
        }
    }
    return tiles;
}

platform::RgbaImage QV3DSGView::ReadFrame(int vw, int vh)
{
    platform::RgbaImage frame(vw, vh);
    if (frame.IsEmpty())
        return frame;
    std::vector<std::uint8_t> upward(frame.pixels.size());
    GLint packAlignment = 4;
    // The caller's pack alignment is put back after the read, so other code's pixel reads are not
    // affected.
    glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, vw, vh, GL_BGRA, GL_UNSIGNED_BYTE, upward.data());
    glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
    // OpenGL's rows run upwards and its bytes are blue, green, red, alpha.
    for (int y = 0; y < vh; ++y) {
        // Picture row 0 takes the last row read. The cast comes first so that the product is
        // computed in size_t, not int.
        const std::uint8_t* from = upward.data() + static_cast<std::size_t>(vh - 1 - y) * vw * 4;
        std::uint8_t* to = frame.At(0, y);
        for (int x = 0; x < vw; ++x, from += 4, to += 4) {
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
            // The alpha read from the frame is ignored and the picture made fully opaque.
            to[3] = 255;
        }
    }
    return frame;
}

void QV3DSGView::RenderTile(platform::RgbaImage& picture, const ExportTile& tile)
{
    const int vw = m_viewportWidth;
    const int vh = m_viewportHeight;
    const int* s = tile.source;
    // A copy, so the tile settings never reach the camera used for the screen.
    QV3DCADCamera camera = m_camera;
    camera.m_tileMode = true;
    // The scale enlarges the tile to the whole viewport and the offset is the negative of its
    // centre in coordinates from -1 to 1. For columns 0 to 400 of 800 the scale is 2 and the
    // offset 0.5, the centre lying at -0.5.
    camera.m_tileScale[0] = static_cast<double>(vw) / (s[2] - s[0]);
    camera.m_tileScale[1] = static_cast<double>(vh) / (s[3] - s[1]);
    camera.m_tileOffset[0] = 1.0 - static_cast<double>(s[0] + s[2]) / vw;
    camera.m_tileOffset[1] = 1.0 - static_cast<double>(s[1] + s[3]) / vh;
    RenderScene(camera, false);
    glFinish();
    const platform::RgbaImage frame = ReadFrame(vw, vh);

    // Nearest pixel of the frame for each picture pixel of the destination; a tile
    // copied one to one (a whole-number scale) goes row by row.
    const int* d = tile.destination;
    const int dw = d[2] - d[0];
    const int dh = d[3] - d[1];
    // The copies below write straight into the picture's memory, so a destination reaching outside
    // it is turned away here.
    if (dw <= 0 || dh <= 0 || frame.IsEmpty() || d[0] < 0 || d[1] < 0 || d[2] > picture.width ||
        d[3] > picture.height)
        return;
    // The column mapping is the same for every row, so it is computed once. Half a pixel is added
    // to sample at centres: with 1000 picture pixels from 800, x = 0 gives 0 and x = 999 gives
    // 799.
    std::vector<int> column(static_cast<std::size_t>(dw));
    for (int x = 0; x < dw; ++x)
        column[static_cast<std::size_t>(x)] = std::min(vw - 1, static_cast<int>((x + 0.5) * vw / dw));
    for (int y = 0; y < dh; ++y) {
        const int fy = std::min(vh - 1, static_cast<int>((y + 0.5) * vh / dh));
        std::uint8_t* to = picture.At(d[0], d[1] + y);
        // Equal widths make the column mapping the identity, so a whole row can be copied at once;
        // fy still handles a different height.
        if (dw == vw) {
            std::memcpy(to, frame.At(0, fy), static_cast<std::size_t>(dw) * 4);
            continue;
        }
        for (int x = 0; x < dw; ++x, to += 4)
            std::memcpy(to, frame.At(column[static_cast<std::size_t>(x)], fy), 4);
    }
}

bool QV3DSGView::ExportImage(const char* path, double scale)
{
    ViewLock lock(m_lock, std::defer_lock);
    if (!lock.try_lock_for(kExportWait))
        return false;
    const int vw = m_viewportWidth;
    const int vh = m_viewportHeight;
    // Written as a negated comparison so that a scale that is not a number fails too.
    if (!(scale > 0.0) || !std::isfinite(scale) || vw <= 0 || vh <= 0)
        return false;
    // The sizes stay in double until they are checked, since a huge scale would overflow the
    // conversion to int.
    const double width = std::trunc(vw * scale);
    const double height = std::trunc(vh * scale);
    // The dialog holds each side to its largest; a caller that skipped it is held too.
    constexpr double kMaxSide = Save3DImageSize::kMaxSide;
    if (width < 1.0 || height < 1.0 || width > kMaxSide || height > kMaxSide)
        return false;
    if (!m_renderSystem || !m_renderSystem->MakeCurrentContext(m_device.get()))
        return false;
    platform::RgbaImage picture(static_cast<int>(width), static_cast<int>(height));
    // Camera and scene are prepared once, ahead of the loop, so all tiles show the same state and
    // fit together at their edges.
    SetupCamera();
    UpdateScene();
    for (const ExportTile& tile : ExportTiles(vw, vh, picture.width, picture.height))
        RenderTile(picture, tile);
    m_renderSystem->ReleaseContext();
    // The tiles went through the window's buffers: its next frame draws it again.
    Invalidate();

    std::string error;
    // Only a failed save puts up a message; the earlier failures just return false.
    if (!platform::SaveImageFile(path, picture, &error)) {
        const std::string text = std::string("The picture could not be saved to ") + path + ": " + error;
        AfxMessageBox(text.c_str(), MB_OK | MB_ICONERROR);
        return false;
    }
    return true;
}
