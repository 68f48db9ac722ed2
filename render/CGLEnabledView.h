// The older base of the views that draw with OpenGL on a surface of their own: one
// context, the projection kept in step with the size, every frame under the lock all
// such views share, pictures printed and saved at any size by rendering the scene
// tile by tile, display lists and information about the OpenGL implementation.
// Deriving views draw their scene in OnDrawGL; the base draws three coloured axes.
// The surface is an EGL window surface over a native window, or an off-screen
// surface of the view's size when there is none.
#pragma once

#include "geometry/Point2d.h"
#include "geometry/Point2i.h"
#include "platform/CString.h"
#include "platform/Rect.h"
#include "platform/Types.h"
#include "platform/Window.h"

#include <array>
#include <memory>
#include <vector>

class CDC;
struct LOGFONT;

namespace platform {
class GLDevice;
}

// What a print job says about itself: preview or printing, and the page.
struct CPrintInfo {
    BOOL m_bPreview = FALSE;
    UINT m_nCurPage = 1;
};

// What GetInformation reports about the context.
struct GLInfoStruct {
    CString glVendor;
    CString glRenderer;
    CString acceleration;
    CString glExtensions;
    CString glVersion;
    CString gluExtensions;
    CString gluVersion;
    int maxLights = 0;
    int maxClipPlanes = 0;
    int maxModelStackDepth = 0;
    int maxProjectionStackDepth = 0;
    int maxTextureStackDepth = 0;
    int maxNameStackDepth = 0;
    int maxAttributeStackDepth = 0;
    int maxTextureSize = 0;
    int maxListNesting = 0;
    int maxEvalOrder = 0;
    int maxViewportWidth = 0;
    int maxViewportHeight = 0;
    int auxiliaryBuffers = 0;
    int largestPointSize = 0;
    int smallestPointSize = 0;
    float pointSizeGranularity = 0.0f;
    int largestLineWidth = 0;
    int smallestLineWidth = 0;
    float lineWidthGranularity = 0.0f;
    int redBits = 0;
    int blueBits = 0;
    int greenBits = 0;
    int alphaBits = 0;
    int depthBits = 0;
    int stencilBits = 0;
};

class CGLEnabledView : public CWnd {
    DECLARE_DYNCREATE(CGLEnabledView)
public:
    // Colour depth and depth-buffer accuracy a view asks of its pixel format.
    enum ColorsNumber { INDEXED = 0, THOUSANDS = 1, MILLIONS = 2, MILLIONS_WITH_TRANSPARENCY = 3 };
    enum ZAccuracy { NORMAL = 0, ACCURATE = 1 };

    // One display list: isolation pushes the matrix and all attributes around its
    // call; dirty says its contents need compiling again. Copies would free the list
    // twice, so there are none.
    class CGLDispList {
    public:
        CGLDispList() = default;
        ~CGLDispList();
        CGLDispList(const CGLDispList&) = delete;
        CGLDispList& operator=(const CGLDispList&) = delete;

        // Compiles what follows into the list (made on first use), executing it as
        // well when executeToo is set. Needs a current context.
        void StartDef(bool executeToo = false);
        // Ends the definition only when this list is the one being compiled.
        void EndDef();
        // Calls the list; nothing without one.
        void Draw();
        // Deletes the list and marks the handle dirty.
        void Free();
        void SetIsolation(int isolation) { m_isolation = isolation; }
        void SetDirty(bool dirty) { m_dirty = dirty; }
        bool GetDirty() const { return m_dirty; }

        unsigned int GetListId() const { return m_listId; }
        void SetListId(unsigned int id) { m_listId = id; }
        // The design objects' names for dirty and Free.
        bool IsEmpty() const { return m_dirty; }
        void SetEmpty(bool empty) { m_dirty = empty; }
        void FreeList() { Free(); }

    private:
        int m_isolation = 0;
        unsigned int m_listId = 0;
        bool m_dirty = true;
    };

    // The lock every OpenGL view of the process draws under.
    static constexpr const char* kLockName = "QUORR_VELT_OpenGL_lock";
    static constexpr int kStockLists = 20;

    CGLEnabledView();
    ~CGLEnabledView() override;
    CGLEnabledView(const CGLEnabledView&) = delete;
    CGLEnabledView& operator=(const CGLEnabledView&) = delete;

    // ---- Window life. Create stands for the window's creation: the surface (over
    // ---- nativeWindow, or off-screen of the size), the pixel format, the context and
    // ---- OnCreateGL. 0 on success; -1 when the view has no surface at all, 0 with no
    // ---- context when no pixel format could be set (the box says why).
    int Create(int width, int height, void* nativeWindow = nullptr);
    void OnDestroy();
    void OnSize(UINT type, int cx, int cy);
    // One frame under the shared lock, skipped while another view holds it. The
    // device context argument is not used.
    void OnDraw(CDC* dc);
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }

    virtual void OnCreateGL();
    virtual void OnSizeGL(int cx, int cy);
    virtual void OnDrawGL(bool flag1, bool flag2);
    virtual void VideoMode(ColorsNumber& colours, ZAccuracy& depth, BOOL& doubleBuffer);
    // A picture of the scene scale times the view's size, by extension JPEG, PNG or
    // TIFF; rendered tile by tile at the view's size. A picture that cannot be written
    // is reported in a box.
    virtual void OnSaveImage(CString path, double scale);
    // Asks the host's file dialog for a picture file (JPEG by default, PNG or TIFF)
    // and saves the picture there by OnSaveImage; nothing when it is cancelled.
    void OnSaveDiag(double scale);
    virtual void do_render(bool flag1, bool flag2);
    // Prints the scene centred on the printer's page, tile by tile at the view's
    // size; the view's aspect ratio is that of `view` (this view when null).
    virtual void OnPrint(CDC* printer, CPrintInfo* info, CGLEnabledView* view);

    // ---- Projection.
    void UpdateProjection();
    void ToggleOrhtoPerspective();
    bool GetOrthoPerspective() const { return m_perspective; }
    double GetAspectRatio() const { return m_aspect; }
    void SetZoom(double zoom) { m_zoom = zoom > 0.0 ? zoom : 1.0; }
    double GetZoom() const { return m_zoom; }

    void EnableDepthPeeling(bool enable) { m_depthPeelingEnabled = enable; }
    bool AmDepthPeeling() const { return m_depthPeelingSupported && m_depthPeelingEnabled; }

    // ---- Off-screen target for deriving views: a rectangle colour texture and a
    // ---- depth buffer of w x h behind one framebuffer object. setup_framebuffer
    // ---- leaves the context current; false when the driver has no framebuffers or
    // ---- the target is incomplete.
    bool setup_framebuffer(int w, int h);
    void destroy_framebuffer();
    // Draws into the target (on) or the window (off), each keeping its own render size.
    void switch_to_framebuffer(bool on);
    void size_depth_peeling(int w, int h);
    virtual void render_scene_from_camera_view(bool, bool, int, bool, bool) {}
    virtual void draw_sorted_transparency() {}
    virtual void setup_fragment_program_requirements(void*) {}
    unsigned int GetFramebufferTexture() const { return m_fboColour; }

    // ---- Display lists of the view.
    void StartStockDListDef();
    void EndStockListDef();
    void DrawStockDispLists();
    void ClearStockDispLists();
    void BeginGLCommands();
    void EndGLCommands();

    // ---- Character sets as display lists, one list per glyph code 0 to 126 (the
    // ---- context must be current). The face is found by name among the installed
    // ---- fonts (Arial prints as Liberation Sans). A set that cannot be made leaves
    // ---- none.
    // Outlines one em high at z = 0, extruded back by extrusion, filled (lines 0) or
    // as outlines, curves flattened to within deviation of an em; each list moves on
    // by its glyph's advance.
    BOOL PrepareCharset3D(CString face, float extrusion, int bold, int italic, int lines, float deviation);
    // The same with the caller's font; a font that cannot be made keeps the current set.
    BOOL PrepareCharset3D(const LOGFONT* font, float extrusion, int lines, float deviation);
    // Bitmaps of the pixel height, drawn at the raster position.
    BOOL PrepareCharset2D(CString face, int height, int bold, int italic);
    BOOL PrepareCharset2D(const LOGFONT* font);
    // Draws the text with the set and returns the sum of its glyphs' advances in ems;
    // 0 without a set or a text. Bytes past 126 have no glyph.
    float Text3D(CString text);
    // The text in black at (x, y) of the client area, y down, lighting and texturing
    // off for it; the matrices and enables are put back.
    void Text2D(CString text, float x, float y);
    // The text at the current raster position.
    void Text2D(CString text);
    bool HasCharset() const { return m_charsetBase != 0; }

    // ---- Information.
    GLInfoStruct GetInformation();
    void GetGLInfo();

    // ---- Tiles: during OnPrint and OnSaveImage, the grid of tiles less one each
    // ---- way, the tile being rendered and the tiles per axis; (1, 1) otherwise.
    Point2i GetPrintGridSize() const { return m_printGridSize; }
    Point2i GetPrintGridLocation() const { return m_printGridLocation; }
    Point2d GetTesselationScale() const { return m_tessellationScale; }
    int GetRenderWidth() const { return m_renderWidth; }
    int GetRenderHeight() const { return m_renderHeight; }
    CRect GetClientRect() const { return m_clientRect; }
    void GetClientRect(LPRECT rect) const override
    {
        if (rect != nullptr)
            *rect = m_clientRect;
    }
    bool HasContext() const { return m_context != nullptr; }
    // The last OpenGL error a frame found.
    unsigned int GetLastGLError() const { return m_lastGLError; }

    // The palette byte of a colour index for a channel of `bits` bits at `shift`.
    static unsigned char ComponentFromIndex(int index, unsigned int bits, unsigned int shift);
    // The logical palette of an indexed format: 2^(colour bits) red, green, blue
    // entries, and in the 3-3-2 layout the twelve system colours at their places.
    static std::vector<std::array<unsigned char, 3>> RGBPalette(int colourBits, unsigned int redBits,
                                                                unsigned int redShift, unsigned int greenBits,
                                                                unsigned int greenShift, unsigned int blueBits,
                                                                unsigned int blueShift);

    bool MakeCurrent();
    void ReleaseCurrent();
    // True when this view's context is current on the calling thread.
    bool IsCurrent() const;

protected:
    bool bSetupPixelFormat();
    // Makes the context current when it is not; true when it did.
    bool MakeCurrentIfNot();
    // Renders the view rectangle's sub-rectangle source into destination on the
    // device context (rectangles with top above bottom, as the view's y runs up).
    void print_section(CDC* dc, const RECT& view, const RECT& source, const RECT& destination);
    // Renders the tiles of an outW x outH picture at (offX, offY) on dc.
    void RenderTiles(CDC* dc, int offX, int offY, int outW, int outH);
    void LoadProjection(double zNear, double zFar);
    // Waits for the view's own drawing to end (a second at most, else a box says the
    // picture was not made and false is returned), then for the shared lock.
    bool WaitAndLock(void*& handle);
    void Unlock(void* handle);

    std::unique_ptr<platform::GLDevice> m_device;
    void* m_context = nullptr;
    unsigned int m_lastGLError = 0;
    CRect m_clientRect;
    double m_aspect = 1.0;
    bool m_perspective = true;
    double m_zoom = 1.0;
    bool m_depthPeelingSupported = true;
    bool m_depthPeelingEnabled = true;
    int m_pixelFormat = 0;
    CGLDispList m_dispList;
    Point2i m_printGridSize;
    Point2i m_printGridLocation;
    Point2d m_tessellationScale = Point2d(1.0, 1.0);
    int m_renderWidth = 0;
    int m_renderHeight = 0;
    CString m_lockName = kLockName;
    bool m_busy = false;
    std::array<unsigned int, kStockLists> m_stockLists{};
    bool m_stockDefOpen = false;
    bool m_beginMadeCurrent = false;
    bool m_stockMadeCurrent = false;
    unsigned int m_charsetBase = 0;
    int m_fboWidth = 0;
    int m_fboHeight = 0;
    int m_windowWidth = 0;
    int m_windowHeight = 0;
    unsigned int m_fbo = 0;
    unsigned int m_fboColour = 0;
    unsigned int m_fboDepth = 0;
    // Advance of each glyph of a 3D set, in ems.
    std::vector<float> m_glyphAdvances;

private:
    void DeleteCharset();
    BOOL MakeCharset(const std::string& family, int weight, bool italic, bool outlines, float extrusion, bool lines,
                     float deviation, int pixelHeight);
};
