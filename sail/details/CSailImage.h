// A picture on a sail (a logo, a class emblem): placed by a height on the luff and an
// offset from it along the cross cut there, sized by half-extents and turned by an
// angle in the sail plane. Each placement value is held relative (percent of a sail
// length) and absolute (model units); one set is the master the other follows. The
// picture keeps its bitmap, a texture made from it at three quarters of its
// brightness, and the file it came from; a viewer export embeds the bitmap itself.
#pragma once

#include "geometry/Point2d.h"
#include "geometry/Point2i.h"
#include "geometry/Point3i.h"
#include "geometry/ViewAxisType.h"
#include "platform/CString.h"
#include "platform/Object.h"
#include "platform/Types.h"

#include <list>
#include <memory>
#include <vector>

class CBasicSail;
class CDC;
class CSailCuttingPattern;
class ImagePanel2d;
class LineList3D;
class MeshWriter;
class selectPoint;
class Texture2D;
namespace Gdiplus {
class Bitmap;
class Graphics;
struct Rect;
}

class CSailImage : public CObject {
    DECLARE_SERIAL(CSailImage)
public:
    // Relative mode, every placement value 0, character "I", no file, no sail; dirty.
    CSailImage();
    // The relative luff position and the absolute luff offset (truncated).
    CSailImage(CBasicSail* sail, double luffPos, double luffOffset, CString character);
    // The two values into the set the mode names (absolute ones truncated); no sail.
    CSailImage(bool absolute, double luffPos, double luffOffset, CString character);
    // The placement, mode, side, character, file, angle and sail; the copy starts
    // without grids or panel, dirty and unlocked, and loads its bitmap from the file.
    CSailImage(const CSailImage& other);
    CSailImage& operator=(const CSailImage& other);
    ~CSailImage() override;

    // The framework's form stores nothing: the sail stores its pictures with the
    // three-argument form.
    void Serialize(CArchive& ar) override;
    // Schema 4. With embedImage the bitmap follows as PNG (a byte 1 or 0, then a count
    // and the bytes); the record does not say so, so reader and writer must pass the
    // same flag. Without it, a picture file that is not where the record says is
    // looked for beside the archive's file and then by its bare name in the current
    // folder, and loaded.
    virtual void Serialize(CArchive& ar, CBasicSail* sail, bool embedImage);
    // The form of sail archives before their schema 38, under the window's class
    // record: the placement, file and mode, without angle or picture.
    virtual void SerializeOld(CArchive& ar);

    void SetSail(CBasicSail* sail) { m_sail = sail; }
    CBasicSail* GetSail() const { return m_sail; }
    bool GetAbsRel() const { return m_absolute; }
    void SetAbsRel(bool absolute) { m_absolute = absolute; m_dirty = true; }
    CString GetCharacter() const { return m_character; }
    void SetCharacter(CString character) { m_character = character; }
    CString GetFile() const { return m_file; }
    CString GetName() const { return m_file; }
    // Stores the path, marks the picture dirty and loads the bitmap.
    void SetFile(const CString& file);
    // Radians about the y axis.
    double GetAngle() const { return m_angle; }
    void SetAngle(double a) { m_angle = a; m_dirty = true; }
    bool GetSide() const { return m_side; }
    void SetSide(bool side) { m_side = side; m_dirty = true; }
    // Kept for the editor, which decides whether width and height go together.
    bool GetLockedAspectRatio() const { return m_lockedAspect; }
    void SetLockedAspectRatio(bool on) { m_lockedAspect = on; }
    bool IsDirty() const { return m_dirty; }
    void SetDirty(bool dirty = true) { m_dirty = dirty; }

    // ---- Placement: true selects the absolute set (model units), false the relative
    // ---- one (percent). Setting one set leaves the other as it was.
    double GetLuffPosition(bool absolute) const { return absolute ? m_luffPosAbs : m_luffPosRel; }
    double GetLuffOffset(bool absolute) const { return absolute ? m_luffOffsetAbs : m_luffOffsetRel; }
    double GetWidth(bool absolute) const { return absolute ? m_widthAbs : m_widthRel; }
    double GetHeight(bool absolute) const { return absolute ? m_heightAbs : m_heightRel; }
    void SetLuffPosition(bool absolute, double v);
    void SetLuffOffset(bool absolute, double v);
    // Load the bitmap first when there is none; then the value goes into the chosen set
    // and the other set follows it on the picture's sail. The other dimension is not
    // adjusted, whatever the locked-aspect flag says.
    void SetWidth(bool absolute, double v);
    void SetHeight(bool absolute, double v);
    void SetPlacementRelative(double luffPos, double luffOffset, double width, double height);
    void SetPlacementAbsolute(int luffPos, int luffOffset, int width, int height);

    // Sets the mode and derives the other set from it.
    void Calculate(bool absolute, CBasicSail* sail);
    // The absolute set from the relative one: the luff position and height against the
    // sail's luff length, the offset and width against the length of the cross cut at
    // the luff position; every conversion truncates toward zero.
    void CalculateFromRelative(CBasicSail* sail);
    // The relative set from the absolute one, against the same two lengths.
    void CalculateFromAbsolute(CBasicSail* sail);
    // The point offset along the cross cut at luff position p (percent) from its luff
    // end; past the cut's end it runs on along the last segment. An offset of 0 or less
    // gives the first point, a cut of fewer than two points the zero point.
    static Point3i GetPoint3d(CBasicSail* sail, double p, double offset);
    // Absolute width over height (the relative set derived first in relative mode);
    // the bitmap's pixel ratio when the height is 0.
    double GetDisplayAspectRatio(CBasicSail* sail);
    // Height from width (or width from height) by the ratio, truncated; then the
    // relative set follows.
    void SetAspectRatioFromWidth(double ratio, CBasicSail* sail);
    void SetAspectRatioFromHeight(double ratio, CBasicSail* sail);

    // ---- The bitmap and its texture.
    // Bitmap width over height in pixels (loads the bitmap first when there is none);
    // 0 for an empty bitmap.
    virtual double GetAspectRatio();
    // (Re)loads the bitmap from the file and makes the texture. A missing or unreadable
    // file leaves a bitmap in its failed state, 0 by 0, and an empty texture.
    virtual void load_data();
    // Loads first when there is none; owned by the picture.
    Gdiplus::Bitmap* GetImageData();
    // Owned by the picture; null until a bitmap is loaded from a file.
    Texture2D* GetTexture() const { return m_texture.get(); }
    // The bitmap scaled into the rectangle (loaded first when there is none).
    void DrawImage(Gdiplus::Graphics& g, const Gdiplus::Rect& r);

    // One textured quad per grid cell (node (row i, column j) at j x rows + i), the
    // whole bitmap over the grid, in the current OpenGL context of the window; black
    // when dark. A cell with a missing corner (2147483647) or no area is not drawn;
    // nothing without a texture.
    void draw_image(HWND window, Point3i* grid, int rows, int columns, bool dark);

    // ---- The 3D views and the developed panels. Each builds the grid first when the
    // ---- picture is dirty; the placement is not changed.
    // In the current OpenGL context of the window: the markers (markers), then the front
    // and the back grid textured (image), black when dark. A picture that stays dirty
    // (no centre on the sail) draws its markers only, whatever the flags say.
    virtual void DrawGL(CBasicSail* sail, HWND window, bool markers, bool image, bool dark);
    // Black lines of the last build: a cross of 50 mm arms along x and z at the centre,
    // and at each corner of the enclosing panel two 50 mm ticks along x and z pointing
    // into it.
    void draw_markers();
    // Black segments appended to the list (left in segment mode): the centre cross, and
    // two 50 mm ticks along the picture's turned axes pointing into the picture at each
    // corner node of the front grid that has a place on the sail; without a grid, at
    // the corners of the turned rectangle moved onto the sail.
    void GetSailImageMarkers(LineList3D& list, CBasicSail* sail);
    // Into the pattern's root zone: the front grid's four sides as geodesics over the
    // main surface (the top, bottom, luff-side and leech-side one, in that order), the
    // text "IM" 2 mm aft of and 2 mm above the bottom one's first point, and the grid as
    // a raster picture. A side whose corner node has no place on the sail is left out
    // (the text goes with the bottom side); the raster picture is laid all the same.
    // Nothing for a picture that stays dirty or has no grid.
    virtual void DrawToPanels(CSailCuttingPattern* pattern, CBasicSail* sail);
    // Diagnostics in the current OpenGL context: the enclosing panel's triangles and a
    // strip through the front grid in storage order (broken at nodes without a place),
    // in the current colour; then the panel's bottom, top, left and right edges on the
    // sail in black, blue, green and red.
    virtual void DrawDebugGL();
    // The enclosing panel's bottom, top, left and right edges on the sail as line
    // strips of width 1, in black, blue, green and red, or all black; nothing before
    // the panel is built.
    void DrawPanelEdgesGL(bool black);

    // ---- Drawing and dragging. Each derives the dependent placement set first, and
    // ---- finds the centre on the cross cut at the luff offset (not moved onto the
    // ---- surface); a cut of fewer than two points draws nothing. The 2D forms draw in
    // ---- the side view (axis 2) only; pick records go to the caller's list.
    // Two lines of 50 mm from the centre, along x and along z.
    void DrawMesh(MeshWriter& writer, CBasicSail* sail);
    // A blue centre cross (COLORREF 0xFF0000) and the move handle.
    void Draw(CDC* dc, ViewAxisType_t axis, Point2i origin, double scale, CBasicSail* sail, int index,
              std::list<selectPoint*>& handles);
    // The bitmap (image), the turned outline (outline) and, with a list, the move and
    // size handles; forwards to DoDraw with object kind 8.
    virtual void Draw(Gdiplus::Graphics& g, ViewAxisType_t axis, Point2i origin, double scale, CBasicSail* sail,
                      int index, std::list<selectPoint*>* handles, bool outline, bool image, bool mirror);
    // The picture's own lines for the 3D scene, appended to the list. A bitmap picture
    // has none: its textured grid is the picture.
    virtual void GetGeometry3D(LineList3D& lines) const;
    void DoDraw(Gdiplus::Graphics& g, ViewAxisType_t axis, Point2i origin, double scale, CBasicSail* sail, int index,
                std::list<selectPoint*>* handles, bool outline, bool image, int objectKind, bool mirror);
    // A drag of the move handle (last value 0) places the centre by its screen height
    // and its distance from the luff; of the size handle (1) sets the half-extents in
    // the picture's own axes. The relative set follows; the picture is dirty.
    void UpdateUI(selectPoint* handle, Point2i origin, double scale, CBasicSail* sail, bool mirror, double rotation);

    // ---- The projection grid and the enclosing panel. The grid runs rows x columns,
    // ---- node (row i, column j) at j x rows + i, rows from the picture's foot up and
    // ---- columns from its luff side; a node nothing placed holds 2147483647 in all
    // ---- three coordinates. The back grid lies 20 mm behind the front one.
    // The sizes and the back or the front grid (the picture's own; null before the
    // first build), rebuilt first when the picture is dirty.
    Point3i* GetGrid(int& columns, int& rows, bool back, CBasicSail* sail);
    // Finds the centre on the sail, builds and develops the enclosing panel, locates the
    // centre on it and builds the grid around it; the picture is then clean. A cross cut
    // of fewer than two points, or a panel that cannot be built, stops the rebuild and
    // leaves the picture dirty.
    void genAll(CBasicSail* sail);
    // Grid sizes from the absolute half-extents (one node about every 20 mm, at least
    // two), then GenGrid; a picture without width or height has no grid.
    virtual void genGeometry(Point2d centre, CBasicSail* sail);
    // Spans the grid over the developed panel around the centre (turned by the panel's
    // alignment angle), maps its nodes onto the sail, extends it over the surface where
    // it runs off the panel and builds the back grid.
    void GenGrid(Point2d centre, CBasicSail* sail);
    // Extend the grid by at most one node per column (foot, top) or row (left, right)
    // over the sail's edge; the nodes stepped to on the way are kept. False always.
    bool FixGridFoot();
    bool FixGridTop();
    bool FixGridLeft();
    bool FixGridRight();
    // Whether fewer columns than rows are cut off partway.
    bool DoLeftRightGridExtensionsFirst();
    // The panel enclosing the picture with 100 mm on every side, its corners moved onto
    // the sail's edges and corners where they reach past them, developed and aligned;
    // replaces the translation panel.
    void genEnclosingPanel(CBasicSail* sail);
    // Stores the centre, the absolute half-extents and the sail, builds the enclosing
    // panel and returns it (still the picture's).
    ImagePanel2d* BuildTranslationPanel(CBasicSail* sail, Point3i centre, int width, int height);
    // The picture's; null before the first build.
    ImagePanel2d* GetTranslationPanel() const { return m_translationPanel.get(); }
    // Moves p onto the sail: the main surface, or on an asymmetric between the middle
    // curve and the luff (leech, for the right-hand form) a blend of the main and the
    // turned surface. False, p unchanged, when the projection fails.
    bool GetOffset(CBasicSail* sail, Point3i& p);
    bool GetOffsetRight(CBasicSail* sail, Point3i& p);
    // The first crossing of the sail's measured luff (leech, foot, head) with the
    // vertical plane through from-to, between the two unless extend is set.
    bool FindSurfaceLeft(Point3i from, Point3i to, Point3i& out, bool extend);
    bool FindSurfaceRight(Point3i from, Point3i to, Point3i& out, bool extend);
    bool FindSurfaceBottom(Point3i from, Point3i to, Point3i& out, bool extend);
    bool FindSurfaceTop(Point3i from, Point3i to, Point3i& out, bool extend);
    // The geodesic from a to b (on the turned surface of an asymmetric); new[], the
    // caller's; null with n = 0 when there is none.
    Point3i* GetGeodesicPoints(CBasicSail* sail, Point3i a, Point3i b, int& n, double power);
    // The sail point of a panel point moved onto the sail; the zero point off the panel.
    Point3i ReProjectPoint(Point2d d, ImagePanel2d* panel, CBasicSail* sail);
    // The step in panel coordinates towards the panel point of target from d, by the
    // sail's stretch about d; distance the gap at d.
    void GetFindCentrePointDeltas(Point3i target, Point2d d, ImagePanel2d* panel, CBasicSail* sail, double& dx,
                                  double& dy, double& distance);
    // Nothing laid yet: an empty list.
    std::vector<Point3i> GetLineAtHeight(CBasicSail* sail, double, double, double, int);
    // Every side-view crossing of a segment of a with a segment of b as (x, 0, z), by a's
    // segments and then b's.
    static std::vector<Point3i> PolylinePolylineXZIntersect(Point3i* a, int na, Point3i* b, int nb);
    // A new[] curve (out, the caller's; its count returned): start, the first polyline
    // backwards from the segment that strictly holds start in x and z, middle, the second
    // polyline, end.
    static int BuildCurveFromPoints(Point3i start, Point3i middle, Point3i end, Point3i* first, int firstCount,
                                    Point3i* second, int secondCount, Point3i*& out);

    // Results of the last build.
    Point3i GetCentre() const { return m_centre; }
    // Top-left, top-right, bottom-left and bottom-right.
    void GetEnclosingCorners(Point3i& topLeft, Point3i& topRight, Point3i& bottomLeft, Point3i& bottomRight) const
    {
        topLeft = m_topLeft;
        topRight = m_topRight;
        bottomLeft = m_bottomLeft;
        bottomRight = m_bottomRight;
    }
    double GetPanelAlignmentAngle() const { return m_panelAlignmentAngle; }
    // 1 for a node the edge extension added; one per node.
    const std::vector<int>& GetExtensionFlags() const { return m_extensionFlags; }
    // The enclosing panel's nodes and triangles (vertex index triples) as built.
    const std::vector<Point3i>& GetPanelNodes() const { return m_panelNodes; }
    const std::vector<Point3i>& GetPanelTriangles() const { return m_panelTris; }

protected:
    // Fields 1 to 12 of both forms; a record is read whole before the picture takes it.
    struct StoredPlacement;
    void StorePlacement(CArchive& ar) const;
    static StoredPlacement LoadPlacement(CArchive& ar);
    void TakePlacement(const StoredPlacement& stored);
    // The stored file, or where it is found now.
    void FindFile(const CArchive& ar);
    // The texture from the bitmap: each colour at three quarters, alpha kept.
    void gen_texture();

private:
    // The point offset along the cross cut at p; false for a cut of fewer than two
    // points.
    static bool PointAlongCut(CBasicSail* sail, double p, double offset, Point3i& out);
    // The dependent set from the master, then the centre on the cut.
    bool DerivedCentre(CBasicSail* sail, Point3i& centre);
    // SetWidth and SetHeight on one dimension's two values.
    void SetDimension(int& absoluteValue, double& relativeValue, bool absolute, double v);
    // What a copy takes over.
    void CopyPlacement(const CSailImage& other);

    double m_luffPosRel = 0.0;
    int m_luffOffsetAbs = 0;
    CString m_character = "I";
    int m_luffPosAbs = 0;
    double m_luffOffsetRel = 0.0;
    double m_widthRel = 0.0;
    double m_heightRel = 0.0;
    int m_widthAbs = 0;
    int m_heightAbs = 0;
    bool m_side = false;
    CString m_file;
    bool m_absolute = false;
    double m_angle = 0.0;
    bool m_lockedAspect = false;
    std::unique_ptr<Gdiplus::Bitmap> m_bitmap;
    std::unique_ptr<Texture2D> m_texture;
    CBasicSail* m_sail = nullptr;
    bool m_dirty = true;
    // Radians between the developed and the designed bottom edge of the enclosing
    // panel; 0 until the panel is built.
    double m_panelAlignmentAngle = 0.0;

    // ---- What the last build left.
    std::vector<Point3i> m_panelTris;
    std::vector<Point3i> m_panelNodes;
    Point3i m_topLeft;
    Point3i m_topRight;
    Point3i m_bottomLeft;
    Point3i m_bottomRight;
    Point3i m_centre;
    std::vector<Point3i> m_frontGrid;
    std::vector<Point3i> m_backGrid;
    int m_rows = 0;
    int m_columns = 0;
    std::vector<int> m_extensionFlags;
    std::unique_ptr<ImagePanel2d> m_translationPanel;

    // The grid's node (row i, column j).
    Point3i& Node(std::vector<Point3i>& grid, int i, int j) { return grid[static_cast<size_t>(j * m_rows + i)]; }
    // One edge extension over the lines of that side.
    enum class GridSide { Foot, Top, Left, Right };
    bool FixGridSide(GridSide side);
    // The four forms of FindSurface* on one measured edge.
    bool FindSurfaceOn(int edge, Point3i from, Point3i to, Point3i& out, bool extend);
    // Forgets the grids, the panel and what the build found.
    void ClearGrid();
    void BuildBackGrid();
};
