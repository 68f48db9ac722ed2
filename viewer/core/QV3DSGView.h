// The viewer's 3D view without its window: the render system on the view's OpenGL
// surface, the camera, the arcball and the rotate, pan and zoom navigation, one frame
// per paint under the view's lock, and the export of a picture of any size rendered
// in view-sized tiles. The host toolkit's window forwards its events here; what is
// drawn comes from a derived view through UpdateScene, RenderScene and ReleaseScene.
#pragma once

#include "platform/Locks.h"
#include "platform/RgbaImage.h"
#include "render/QV3DCADCamera.h"
#include "viewer/core/CBallController.h"

#include <memory>
#include <vector>

class QV3DRenderSystem;
namespace platform {
class GLDevice;
}

// The view's commands.
constexpr unsigned ID_MOUSE_ROTATE = 32771;
constexpr unsigned ID_MOUSE_ZOOM = 32772;
constexpr unsigned ID_MOUSE_PAN = 32773;
constexpr unsigned ID_VIEW_RESET = 32774;

// Button and modifier flags of a mouse message.
namespace viewmouse {
constexpr unsigned kLeftButton = 0x0001;
constexpr unsigned kRightButton = 0x0002;
constexpr unsigned kShift = 0x0004;
constexpr unsigned kControl = 0x0008;
constexpr unsigned kMiddleButton = 0x0010;
} // namespace viewmouse

// One tile of an exported picture: the part of the view it shows (view pixels, y
// upwards) and where it lands in the picture (picture pixels, y downwards); each
// rectangle is x0 <= x < x1, y0 <= y < y1.
struct ExportTile {
    int column = 0;
    int row = 0;
    int source[4] = {0, 0, 0, 0};      // x0, y0, x1, y1
    int destination[4] = {0, 0, 0, 0}; // x0, y0, x1, y1
};

class QV3DSGView;

// The window that shows a view: it redraws on demand (never by timer) and shows each
// drawn frame, by swapping a window surface's buffers or by painting the frame read
// back from an off-screen one.
class QV3DSGViewHost {
public:
    virtual ~QV3DSGViewHost() = default;
    virtual void Invalidate() = 0;
    // Called with the view's context current, after the scene was rendered.
    virtual void PresentFrame(QV3DSGView& view) = 0;
    // The drag mode was chosen by command: the cursor shows it before the next press.
    virtual void CursorModeChanged() {}
};

class QV3DSGView {
public:
    // The drag modes and the chosen mode.
    enum Mode { kRotate = 1, kPan = 2, kZoom = 3 };

    QV3DSGView();
    virtual ~QV3DSGView();
    QV3DSGView(const QV3DSGView&) = delete;
    QV3DSGView& operator=(const QV3DSGView&) = delete;

    // Window creation: the render system on the device (which the view then owns) and
    // the font. False when no context can be made: the window is not created.
    bool OnCreate(std::unique_ptr<platform::GLDevice> device);
    // Window destruction: the scene and the context go. The window calls it; a view
    // destroyed without its window calls it itself, from the most derived destructor
    // that has a scene, since the base's destructor no longer reaches ReleaseScene.
    void OnDestroy();
    // An off-screen surface too small for the view is replaced by one that fits, of the
    // same configuration; a window surface follows its window. False when that fails.
    bool FitSurface(int width, int height);

    void OnSize(int cx, int cy);
    void OnLButtonDown(unsigned flags, int x, int y);
    void OnMButtonDown(unsigned flags, int x, int y);
    void OnRButtonDown(unsigned flags, int x, int y);
    // Any button's release.
    void OnButtonUp();
    void OnMouseMove(unsigned flags, int x, int y);
    // delta: 120 a notch.
    void OnMouseWheel(int delta);
    // A virtual-key code (ballkeys).
    void OnKeyDown(int code);
    // The mode and reset commands; false for another command.
    bool OnCommand(unsigned id);
    // A mode command is checked while its mode is the chosen one.
    bool IsCommandChecked(unsigned id) const;
    // The cursor to show: the drag mode.
    int GetCursorMode() const { return m_dragMode; }

    // One frame: skipped when the lock is held or the context cannot be made current.
    // True when a frame was drawn.
    bool OnDraw();
    // Renders the view into a picture of about scale times its size, in tiles, and
    // saves it by the file's extension; waits up to 5 s for the lock. A picture that
    // cannot be saved is reported through the message sink. True when saved.
    bool ExportImage(const char* path, double scale);
    void SetupCamera();
    // The camera as the reset view command leaves it, at the viewport's size.
    QV3DCADCamera ResetCamera() const;
    // Renders the source rectangle of the view over the whole viewport and copies the
    // frame, flipped upright, stretched into the destination rectangle of the picture.
    void RenderTile(platform::RgbaImage& picture, const ExportTile& tile);

    // The tiles of a W x H picture of a vw x vh view: W div vw columns and H div vh
    // rows, at least one of each, so that a picture smaller than the view still shows
    // it whole. Empty when a size is not positive.
    static std::vector<ExportTile> ExportTiles(int vw, int vh, int W, int H);
    // The frame in the current context's buffer, vw x vh from the lower left, as
    // picture rows from the top, opaque.
    static platform::RgbaImage ReadFrame(int vw, int vh);

    // What a derived view draws.
    virtual void UpdateScene() {}
    virtual void RenderScene(QV3DCADCamera& camera, bool onScreen) { (void)camera, (void)onScreen; }
    virtual void ReleaseScene() {}
    // At the end of the window's creation, with the view's context current: a derived
    // view makes its scene here.
    virtual void OnCreateScene() {}

    // The window showing the view; without one a frame is shown by swapping the
    // surface's buffers and nothing asks for redraws.
    void SetHost(QV3DSGViewHost* host) { m_host = host; }
    void Invalidate();
    void PresentFrame();

    QV3DRenderSystem* GetRenderSystem() const { return m_renderSystem; }
    platform::GLDevice* GetDevice() const { return m_device.get(); }
    platform::TimedLock& GetLock() { return m_lock; }
    const QV3DCADCamera& GetCamera() const { return m_camera; }
    CBallController& GetBall() { return m_ball; }
    float GetZoom() const { return m_zoom; }
    const double* GetPan() const { return m_pan; }
    int GetViewportWidth() const { return m_viewportWidth; }
    int GetViewportHeight() const { return m_viewportHeight; }
    int GetDragMode() const { return m_dragMode; }
    int GetChosenMode() const { return m_chosenMode; }
    unsigned GetFontId() const { return m_fontId; }

private:
    void PlaceCamera(QV3DCADCamera& camera, float zoom, const double pan[2], const unitquaternion& rotation) const;
    void StartDrag(unsigned flags, int x, int y);
    void ChooseMode(Mode mode);
    void ResetView();

    QV3DRenderSystem* m_renderSystem = nullptr;
    std::unique_ptr<platform::GLDevice> m_device;
    unsigned m_fontId = 0;
    QV3DCADCamera m_camera;
    int m_viewportWidth = 0;
    int m_viewportHeight = 0;
    float m_zoom = 1.0f;
    double m_pan[2] = {0.0, 0.0};
    CBallController m_ball;
    int m_press[2] = {0, 0};
    int m_dragMode = kRotate;
    int m_chosenMode = kRotate;
    double m_panAtPress[2] = {0.0, 0.0};
    double m_zoomAtPress = 1.0;
    platform::TimedLock m_lock;
    QV3DSGViewHost* m_host = nullptr;
};
