// One piece of sailcloth developed from the sail onto the plane, as every panel kind
// shows it: its points on the sail and on the plane, its edges, the seam, cut and
// tabling lines around it with their allowances, excess and tabling widths, the detail
// lines and texts drawn into it, its label and its output. The panel kinds (the
// cross-cut panel and the radial panel with their derived kinds) say how they are built
// and developed; callers hold them through this interface. Lengths are model units
// (1e-5 m).
//
// Edges of the per-edge operations: 0 bottom, 1 left, 2 top, 3 right, 4 extra, 5 second
// extra (cross panels have the first four). Arrays returned as "new" are the caller's to
// free with delete[]; a panel's working lines ("own") stay the panel's and hold until it
// changes. An operation a kind does not give answers its neutral result (null with
// n = 0, 0, false, (0, 0)) and reports nothing.
#pragma once

#include "cutting/zones/CPanelSeamData.h"
#include "cutting/zones/PanelEnums.h"
#include "geometry/BoundingBox2d.h"
#include "geometry/BoundingBox3i.h"
#include "geometry/Point2d.h"
#include "geometry/Point2i.h"
#include "geometry/Point3d.h"
#include "geometry/Point3i.h"
#include "platform/CString.h"

#include <cstdio>
#include <string>
#include <vector>

class CArchive;
class CBasicSail;
class CDC;
class CSailCuttingPattern;
class PanelRasterImage;
class RadialPanel2d;
class SailSurface;
class panelWriter;
struct PrintEntityOutputData;

class Panel2d {
public:
    // Stored as 32-bit numbers.
    enum panel_type : int { cross = 0, radial = 1 };

    // Where the panel lies against a gaff sail's throat; only the zone development of
    // sails with a throat sets anything but the default.
    enum GaffLocation : int {
        GAFF_NOT_AT_THROAT = 0,
        // The left edge spans the throat.
        GAFF_SPANS_THROAT = 1,
        // The left edge lies wholly above the throat, along the gaff.
        GAFF_ABOVE_THROAT = 2,
        // As above, for the last band of a head zone: the panel closes at the top.
        GAFF_HEAD_BAND = 3,
    };

    // The kinds of output item a cutting-file writer may be told to leave out.
    enum PanelItem : int {
        PANEL_ITEM_SEAM_LINES = 1,
        PANEL_ITEM_LABEL = 2,
        PANEL_ITEM_TEXT = 3,
        PANEL_ITEM_TABLING_LINES = 4,
        PANEL_ITEM_DETAIL_TEXT = 5,
        PANEL_ITEM_DETAIL_LINES = 6,
        PANEL_ITEM_REFERENCE_LINES = 7,
        PANEL_ITEM_PATCH_MARKS = 8,
    };

    // Tabling lines are numbered by the sail edge they lie on.
    static constexpr int LUFF = 0;
    static constexpr int LEECH = 1;
    static constexpr int FOOT = 2;
    static constexpr int HEAD = 3;
    // Inches in a metre, for the older layouts whose flat units are inches.
    static constexpr double meter2inch = 39.3700787;

    // A detail polyline drawn into the panel. The point-mark flag marks the one-point
    // lines where a detail crosses a seam; the two numbers are -1 whenever a record is
    // made and no panel operation reads them.
    struct extra_line {
        std::vector<Point2d> points;
        bool pointMark = false;
        int first = -1;
        int second = -1;
    };

    // A detail text placed in the panel.
    struct extra_text {
        Point2d position;
        std::string text;
    };

    // Frees the detail lines and texts, the edge detail lines, the raster images and the
    // cut child panels; the developed points and the mirror caches belong to the kind.
    virtual ~Panel2d();
    // A member-wise copy would leave two panels freeing the same records: panels are
    // copied through the kinds' pointer constructors.
    Panel2d(const Panel2d&) = delete;
    Panel2d& operator=(const Panel2d&) = delete;

    // ---- Virtual operations, in the order of the interface.
    // Development of the panel from the sail surface; the first form does nothing here.
    virtual void DevelopPanel();
    virtual void DevelopPanel(bool, SailSurface& surface, bool spin, bool gaff) = 0;
    // Takes the pattern's four excesses and tablings and the seam record, then builds
    // the plotter output; the simple form builds the plain outline. The simple form
    // only keeps the seam record here.
    virtual void BuildPlotterOutput(CSailCuttingPattern* pattern, CPanelSeamData seams);
    virtual void BuildOutputSimple(CSailCuttingPattern* pattern, CPanelSeamData seams);
    // Seam, cut and tabling lines from the developed edges.
    virtual void BuildSeams();
    // New copies of the developed left and right edges and of those edges on the sail.
    virtual Point2d* GetLeft2d(int& n) = 0;
    virtual Point3i* GetLeft3d(int& n) = 0;
    virtual Point2d* GetRight2d(int& n) = 0;
    virtual Point3i* GetRight3d(int& n) = 0;
    // New copies of the bottom and top edges on the sail.
    virtual Point3i* Get3dBottomPoints(int& n);
    virtual Point3i* Get3dTopPoints(int& n);
    // Lengths of an edge's cut line and seam line.
    virtual double GetEdgeLength(int edge);
    virtual double GetSeamLength(int edge);
    virtual int GetWidth();
    virtual int GetLength();
    virtual int GetWidthInner();
    // New array of the outline on the sail: bottom, right, top reversed, left reversed.
    virtual Point3i* GetOutline3D(int& n);
    virtual double GetArea();
    virtual int GetCurve(int edge);
    // The panel's own cut and seam lines of an edge.
    virtual Point2d* GetCutPoints(int edge, int& n);
    virtual Point2d* GetSeamPoints(int edge, int& n);
    // The last argument is ignored here.
    virtual Point2d* GetSeam(int edge, int& n, int);
    virtual Point2d* GetSeam(int edge, int& n);
    // Writes the panel to a cutting-file writer at origin; answers its extent.
    virtual Point2d Write(panelWriter& writer, const char* name, Point2d origin, bool, int);
    virtual Point2d ComputeFileExtent(Point2d origin);
    // Detail lines given on the sail, in the panel's coordinates, or as one segment;
    // texts at a sail or a panel position; a detail line along an edge.
    virtual void AddDetailLine(Point3i* points, int n);
    virtual void AddDetailLine(Point2d* points, int n);
    virtual void AddDetailLine(Point2d a, Point2d b) = 0;
    virtual void AddDetailText(Point3i p, const char* text);
    virtual void AddDetailText(Point2d p, const char* text);
    virtual void AddEdgeDetailLine(Point3i* points, int n);
    // ---- Detail marks at sail positions (the detail cross from a direction is the
    // ---- extras' own, below).
    virtual void AddDetailCross(Point3i p, double size);
    virtual void AddDetailL(Point3i p, double size, double angle);
    virtual void AddDetailLeech(Point3i p, double size, const char* text);
    virtual void AddDetailLuff(Point3i p, double size, const char* text);
    virtual void AddDetailFoot(Point3i p, double size, const char* text);
    virtual void AddDetailHead(Point3i p, double size, const char* text);
    // Point marks where a sail polyline crosses the panel's seams.
    virtual void AddDetailPointSeamIntersect(Point3i* points, int n, bool, bool);
    // 2D drawing on a device context at an offset and scale.
    virtual void Draw(CDC* dc, int, int, Point2i offset, double scale);
    // The panel's own developed points on the sail, its triangles as index triples into
    // them, and its points on the plane.
    virtual Point3i* GetPoints3d(int& n);
    virtual Point3i* GetTris(int& n);
    virtual Point2d* GetPoints2d(int& n);
    virtual void Replace3DPoints(Point3i* points, int n);
    virtual void Dump3dPoints(FILE* file);
    virtual Point3i* GetExtra3d(int& n);
    virtual Point3i* GetExtra3d2(int& n);
    // The widths of the edges' allowances and the assignments they come from.
    virtual double GetSeamWidthBottom();
    virtual double GetSeamWidthTop();
    virtual double GetSeamWidthLeft();
    virtual double GetSeamWidthRight();
    virtual double GetSeamWidthExtra();
    virtual double GetSeamWidthExtra2();
    virtual PanelEnums::EnumSeamWidthAssignment GetSeamWidthBottomType();
    virtual PanelEnums::EnumSeamWidthAssignment GetSeamWidthTopType();
    virtual PanelEnums::EnumSeamWidthAssignment GetSeamWidthLeftType();
    virtual PanelEnums::EnumSeamWidthAssignment GetSeamWidthRightType();
    virtual PanelEnums::EnumSeamWidthAssignment GetSeamWidthExtraType();
    virtual PanelEnums::EnumSeamWidthAssignment GetSeamWidthExtraType2();
    virtual bool IsExtraRight();
    virtual bool IsExtra2Right();
    // A flip held back until the fibres are laid; answers the shift it made.
    virtual Point2d do_delayed_flip();
    virtual int GetNumSubPanels();
    virtual void SetSubPanelData(std::vector<PanelEnums::EnumPanelMaterial_t> materials,
                                 std::vector<PanelEnums::EnumMaterialAlignment_t> alignments, int first);
    virtual double GetTotalSeamLength(PanelEnums::EnumSeamWidthAssignment type);
    // The flat position of a sail point and the developed triangle (three point indices)
    // that holds it; false when no triangle does. Here the first triangle whose side
    // view (x, z) holds the point, its edges included, maps it. The two shorter forms
    // ask the first with a scratch triangle.
    virtual bool find2d_from_3d_triangle(Point3i p, Point2d& out, Point3i& tri);
    virtual bool find2d_from_3d_triangle(Point3i p, Point2d& out);
    virtual bool find2d_from_3d_triangle_fast(Point3i p, Point2d& out);
    virtual void DoAlignment();
    // The panel's record in the X7MP machine archive under the label, placed at offset;
    // answers the point the next panel is laid out from.
    virtual Point2d WritePanelX7MP(CArchive& ar, const char* label, Point2d offset);
    // Where the next panel of the zone lies from this one; false: the zone's own advance.
    virtual bool GetPositioningOffset(Panel2d* next, PanelEnums::EnumZoneStyle_t style, Point2d& offset);
    virtual void GetAlignmentEdges(int& a, int& b);
    virtual bool inside_test(Point3i p);

protected:
    virtual bool CutWindowPanel(std::vector<Point2d>& outline, int window);

public:
    // Takes the picture laid onto the panel (null adds nothing) and keeps it.
    virtual void AddPanelRasterImage(PanelRasterImage* image);
    virtual bool HasPanelRasterImages();
    virtual bool HasPanelRasterImagesSubPanel(int sub);
    // The first picture of that file (exact, case-sensitive), or null; the sub-panel
    // index is ignored here.
    virtual PanelRasterImage* FindPanelRasterImage(CString path, int sub);
    // The cut outline on the plane, closed; the second form before any mirror of the
    // output. Here the left edge up, then the right edge down; the arguments carry
    // nothing.
    virtual std::vector<Point2d> GetCutPerimeter(bool, int);
    virtual std::vector<Point2d> GetCutPerimeterUnFlipped(bool, int);
    // GetBoundingBox here; the index is ignored.
    virtual void GetSubPanelBoundingBox(int sub, Point2d& min, Point2d& max);
    virtual int GetNumValidCuts();

protected:
    // The panel's own cut, seam and tabling lines with their own count arrays; n = 0 and
    // null for a kind without them. The last argument of the first forms is ignored.
    virtual Point2d** get_cuts(int* n, int** counts, int);
    virtual Point2d** get_cuts(int* n, int** counts);
    virtual Point2d** get_seams(int* n, int** counts, int);
    virtual Point2d** get_seams(int* n, int** counts);
    virtual Point2d** get_tabs(int* n, int** counts, int);
    virtual Point2d** get_tabs(int* n, int** counts);

public:
    // ---- Panel state.
    panel_type GetType() const { return type; }
    int GetPanelNumber() const { return panelNumber; }
    void SetPanelNumber(int n) { panelNumber = n; }
    bool GetLuff() const { return luff; }
    void SetLuff(bool on) { luff = on; }
    bool GetLuffLeft() const { return luffLeft; }
    void SetLuffLeft(bool on) { luffLeft = on; }
    bool GetLeech() const { return leech; }
    void SetLeech(bool on) { leech = on; }
    bool GetFoot() const { return foot; }
    void SetFoot(bool on) { foot = on; }
    bool GetHead() const { return head; }
    void SetHead(bool on) { head = on; }
    bool GetLeftSeam() const { return leftSeam; }
    void SetLeftSeam(bool on) { leftSeam = on; }
    bool GetBiSplit() const { return biSplit; }
    void SetBiSplit(bool on) { biSplit = on; }
    void SetBiSpiltLeftSeam(bool on) { biSplitLeftSeam = on; }
    void SetEnglishSeam(bool on) { englishSeam = on; }
    void SetSeamBothSides(bool on) { seamBothSides = on; }
    void SetBiSplitSeamBoth(bool on) { biSplitSeamBoth = on; }
    void SetMitreLowerVertical(bool on) { mitreLowerVertical = on; }
    // Nothing clears it.
    void SetBiRight() { biRight = true; }
    void SetAlginment(PanelEnums::EnumMaterialAlignment_t a) { alignment = a; }
    void SetSubPanelNum(int n) { subPanelNum = n; }
    void SetNumSewingMarks(int n) { numSewingMarks = n; }
    void SetJobDetailText(const CString& text) { jobDetailText = text; }
    void SetPanelLabel(const CString& text) { label = text; }
    CString GetPanelLabel() const { return label; }
    // Where the panel was placed in the last cutting file written.
    Point2d GetFileOffset() const { return fileOffset; }
    void SetFileOffset(Point2d offset) { fileOffset = offset; }
    void SetDrawOption(bool cutLines, bool triangles2d, bool triangles3d);
    void SetCorvinCrossOpeningTop(int width) { corvinCrossOpeningTop = width; }
    void SetCorvinCrossOpeningBottom(int width) { corvinCrossOpeningBottom = width; }
    void SetCorvinOpeningVertical(int width);
    bool GetFanCutRadial() const { return fanCutRadial; }
    void SetFanCutRadial(bool on) { fanCutRadial = on; }
    GaffLocation GetGaffLocation() const { return gaffLocation; }
    void SetGaffLocation(GaffLocation location) { gaffLocation = location; }
    int GetEdgeSpanningThroat() const { return edgeSpanningThroat; }
    void SetEdgeSpanningThroat(int edge) { edgeSpanningThroat = edge; }
    Point3i GetThroatPoint() const { return throatPoint; }
    void SetThroatPoint(Point3i p) { throatPoint = p; }
    int GetWindowCutPanel() const { return windowCutPanel; }
    // The cross and radial panels update their own foot.
    void UpdateFoot(CBasicSail*) {}
    // Takes the panel over.
    void AddCutChildPanel(RadialPanel2d* child);
    // ---- The pieces windows and plies cut out of this panel (the panel's own).
    const std::vector<RadialPanel2d*>& GetCutChildPanels() const { return cutChildPanels; }

    // ---- Seam widths, excess and writer inclusion.
    // Copies the record in (widths and tapers) unless it is the panel's own.
    void SetSeamWidths(const CPanelSeamData& seams);
    // The width getter of the edge; 0 for any other edge.
    double GetSeamWidth(int edge);
    // The width an assignment selects: a seam record width, a Corvin allowance or an
    // excess; 0 for none and for an unknown value.
    double GetSeamWidthFromType(PanelEnums::EnumSeamWidthAssignment type) const;
    static bool GetSeamWidthTypeIsExcess(PanelEnums::EnumSeamWidthAssignment type);
    // Whether the writer is to get an output item under the global settings.
    static bool GetPanelWriterItemIsIncluded(panelWriter& writer, PanelItem item);

    // ---- Boxes and maps.
    // Of the developed points on the sail and on the plane.
    BoundingBox3i CalculateBounds3d() const;
    BoundingBox2d CalculateBounds2d() const;
    // Box of the cut lines and then the seam lines; min and max keep the caller's
    // values when no line has a point.
    void GetBoundingBox(Point2d& min, Point2d& max);
    // A new array of n points (the caller's): the points that map into the panel, packed
    // at its front in order, the rest (0, 0); found counts them, first is the index of
    // the first that maps, -1 for none.
    Point2d* FindPolyline2dFrom3d(const Point3i* pts, int n, int& found, int& first);

    // ---- Detail lines and texts.
    int GetNumExtraLines() const { return static_cast<int>(extraLines.size()); }
    // A new copy (the caller's) of detail line i with its count in n; null with n
    // unchanged for an index outside the list.
    Point2d* GetExtraLine(int i, int& n) const;
    std::vector<extra_line*>& GetEdgeExtraLines() { return edgeExtraLines; }
    // Deletes every detail line and detail text; the edge detail lines stay.
    void ClearExtras();
    int GetNumExtraTexts() const { return static_cast<int>(extraTexts.size()); }
    // Text i; an empty record for an index outside the list.
    extra_text GetExtraText(int i) const;

    // Grow a heap array by one point at its end or its front.
    static void pushPointBack(Point2d** arr, int& n, Point2d p);
    static void pushPointFront(Point2d** arr, int& n, Point2d p);

    // ---- Cut and seam lines built from developed edge polylines. Every array returned
    // ---- is new and the caller's; positive widths move a line to the right of its
    // ---- direction of travel, every point to the same side.
    // The line offset by dist to the side away from a1, its ends carried onto the lines
    // a1-a2 and b1-b2 (through the whole offset line's chord when useChord is set, else
    // through its end segments); inner points outside the two end lines are dropped.
    // Null with outN = 0 for fewer than two points. An end line parallel to the line it
    // must meet keeps the offset end point.
    static Point2d* ExtendCutPoints(Point2d* pts, int n, Point2d a1, Point2d a2, Point2d b1, Point2d b2,
                                    double dist, int& outN, bool useChord);
    // The same with the end lines a-pts[0] and b-pts[n-1].
    static Point2d* ExtendCutPoints(Point2d* pts, int n, Point2d a, Point2d b, double dist, int& outN,
                                    bool useChord);
    // The same with the end lines through ref and through a perpendicular of the last
    // segment, ref at the end it lies nearer to.
    static Point2d* ExtendCutPointsOrtho(Point2d* pts, int n, Point2d ref, double dist, int& outN);
    // Points cuts[edge] at a new line: the seam line of the edge offset by a width going
    // from width to the taper's width along the whole seam, of which the seam line is
    // the part from the taper's start to its end (flip negates both widths). Answers the
    // new count minus the seam's count; the old cuts[edge] is the caller's to free. A
    // seam line below two points or an empty taper range changes nothing and gives 0.
    static int ProjectTaperedSeam(Point2d** cuts, int* cutCounts, Point2d** seams, int* seamCounts, int edge,
                                  int width, CPanelSeamTaper taper, bool flip);
    // The cut line of an edge that runs through the gaff throat at point throatIndex,
    // widthBelow below it and widthAbove above, its ends added to the neighbouring edges
    // when their width is above 0. The edge's old line becomes (part of) its seam line
    // or is freed. False, with every table as it was, when the throat or a corner lands
    // outside the edge.
    static bool BuildLeftThroat(Point2d** lines, int* counts, Point2d** seams, int* seamCounts, int throatIndex,
                                int edge, int edgeBefore, int edgeAfter, int widthAbove, int widthBelow,
                                bool useChord);
    // The line with its front cut at the line a-b: the crossing first, then the points
    // on the far side of it. The array keeps n slots; null for fewer than two points.
    static Point2d* TrimFront(Point2d* pts, int n, Point2d a, Point2d b, int& outN);
    // The line offset by dist; null with outN = 0 for fewer than two points.
    static Point2d* ProjectEdge(Point2d* pts, int n, int dist, int& outN);
    // A rising line trimmed in place where the line through its last (first) segment
    // first crosses other, which closes it at the top (bottom). Answers the crossing's
    // code; the line stays as it was, with 0, when other misses the line or no point of
    // the line lies on the side of the crossing it keeps.
    static int TrimVerticalEdgeBack(Point2d* pts, int n, Point2d* other, int m, int& outN);
    static int TrimVerticalEdgeFront(Point2d* pts, int n, Point2d* other, int m, int& outN);
    // The edges chained end to end (within 0.1 mm, reversed where needed) appended to
    // out, points closer than 1 unit to the one before dropped. False, out unchanged,
    // when an edge does not chain.
    static bool MakePerimeter(Point2d** lines, int* counts, int count, std::vector<Point2d>& out);
    // The order MakePerimeter chains the lines in (the lines with points, each next one
    // the first left whose first, else last, point lies within 0.1 mm of the free end
    // before it, then reversed); empty when a line does not chain.
    struct ChainedLine {
        int index;
        bool reversed;
    };
    static std::vector<ChainedLine> ChainLines(Point2d** lines, const int* counts, int count);

protected:
    explicit Panel2d(panel_type t) : type(t) {}
    // The construction state, then the source's base state.
    explicit Panel2d(Panel2d* source);
    // Copies the base state of another panel, deeply where the state is owned. Left out:
    // the mitre flag, the job text, the sub-panel number, the draw options, the raster
    // images and the developed points (the kinds copy those). Copies of the source's
    // cut child panels join the target's own.
    void CopyFromPointer(Panel2d* source);

    // One count serves both point arrays, which the panel kind allocates and frees; so
    // are the mirror caches, built by the cross panel's first mirrored query.
    int pointCount = 0;
    Point3i* points3d = nullptr;
    Point2d* points2d = nullptr;
    Point3i* mirrorPoints3d = nullptr;
    Point2d* mirrorPoints2d = nullptr;
    // Owned records.
    std::vector<extra_line*> extraLines;
    std::vector<extra_line*> edgeExtraLines;
    std::vector<extra_text*> extraTexts;
    int panelNumber = 0;
    // ---- Edge flags.
    bool luff = false;
    // Of radial panels, whose luff may be an extra edge.
    bool luffLeft = false;
    bool leech = false;
    bool foot = false;
    bool head = false;
    bool leftSeam = false;
    bool biSplitLeftSeam = false;
    bool biSplit = false;
    bool englishSeam = false;
    bool seamBothSides = false;
    bool biSplitSeamBoth = false;
    bool mitreLowerVertical = false;
    bool biRight = false;
    CString jobDetailText;
    panel_type type;
    PanelEnums::EnumMaterialAlignment_t alignment = PanelEnums::MATERIAL_ALIGNMENT_0;
    // Read by no base operation.
    int subPanelNum = 0;
    // ---- Drawing options.
    bool drawCutLines = false;
    bool drawTriangles2d = false;
    bool drawTriangles3d = false;
    CString label;
    Point2d fileOffset{0.0, 0.0};
    // ---- Taken from the cutting pattern when the plotter output is built.
    double luffExcess = 0.0;
    double leechExcess = 0.0;
    double footExcess = 0.0;
    double gaffExcess = 0.0;
    double luffTabling = 0.0;
    double leechTabling = 0.0;
    double footTabling = 0.0;
    double gaffTabling = 0.0;
    CPanelSeamData seamData;
    int numSewingMarks = 0;
    // ---- Corvin opening allowances.
    int corvinCrossOpeningTop = 0;
    int corvinCrossOpeningBottom = 0;
    int corvinOpeningVertical = 0;
    bool hasCorvinOpeningVertical = false;
    bool fanCutRadial = false;
    GaffLocation gaffLocation = GAFF_NOT_AT_THROAT;
    // -1: none.
    int edgeSpanningThroat = -1;
    Point3i throatPoint;
    // Owned.
    std::vector<PanelRasterImage*> rasterImages;
    // The window that cuts this panel, -1 for none.
    int windowCutPanel = -1;
    // Owned: panels cut out of this one by windows and plies.
    std::vector<RadialPanel2d*> cutChildPanels;

public:
    // ---- Extras, cut-outs and print data.
    // A cross of two detail lines at a sail point: size.x long along the sail direction
    // dir as the panel carries it, size.y long across it; nothing where the point does
    // not map.
    virtual void AddDetailCross(Point3i at, Point3d dir, Point2d size);
    // Applies the knockback cut-out lines chained from the edge detail lines: chain
    // index is cut into the lines (when trimThis), every other chain removes the part
    // of the panel on the side of the first cut line's start (when trimOthers). True
    // when a cut line changed; false without edge detail lines.
    virtual bool TrimKnockbackCutout(int index, bool trimOthers, bool trimThis);
    // Width, length, area and bounding box; the sub-panel is ignored here.
    virtual void GetPanelAlignedDimensionData(int sub, PrintEntityOutputData& data);
    // The four edges on the sail (bottom, right, then top and left written backwards)
    // as one pattern "Panel <name>" on the layer "ref" of the writer.
    virtual void WriteMoldProjection(panelWriter* writer, const char* name);
    // The edge detail lines chained end to end (exact end points) into the cut-out
    // lines, appended to out; a line that meets no chain starts one.
    void GetKnockbackCutoutCuttingLines(std::vector<std::vector<Point2d>>& out, int);
    // Removes the part of the cut and seam lines beyond a patch's knockback line, on the
    // side of side; true when a cut line changed.
    bool TrimKnockbackCutout(std::vector<Point2d> line, Point2d side);
    // A new array (the caller's) of the edge's seam allowance line on the sail, in the
    // sail's x-height view: the edge offset by its seam width away from the panel.
    // Null with n = 0 below a width of 1, for an edge without points and for an index
    // outside 0 .. 5; without withExcess also for an edge of no assignment.
    Point3i* GetSeamLines3d(int edge, int& n, bool withExcess, bool swapForType);
    // New arrays (the caller's) of the seamed edges with their allowance strips as a
    // triangle mesh: the edge points, then their offsets; triangles are index triples.
    // Null with counts 0 when no edge is seamed.
    void GetSeamSkirt3d(Point3i*& vertices, int& nVertices, Point3i*& triangles, int& nTriangles);
    // The printed-panel record: label "Panel <label>", sizes, the seam lines, and, when
    // the cut lines chain into a loop, the outline, its corners and the bow of each
    // edge that departs 0.1 mm or more from its chord.
    void GetPrintEntityOutputData(PrintEntityOutputData& data, int sub);

protected:
    // Deep copies of from's records in place of to's (deleted first); the two numbers
    // of a copied line are -1, and a text longer than 29 characters is left empty.
    static void CopyExtraLines(const std::vector<extra_line*>& from, std::vector<extra_line*>& to);
    static void CopyExtraText(const std::vector<extra_text*>& from, std::vector<extra_text*>& to);
    // Cuts every detail line and edge detail line to the cut outline (deleting what is
    // left empty) and deletes the texts outside it.
    void TrimExtrasToPerimeter();
    static void TrimExtrasToPerimeter(std::vector<extra_line*>& lines, const std::vector<Point2d>& perimeter);
    // Sewing marks along a seam line: ticks of the settings' mark size between its
    // ends (turned to the other side when asked), or points that include both ends
    // when the size is 0.
    void AddSewingMarkDetail(Point2d* seam, int n, bool otherSide);
    // A sail direction carried into the plane by the developed triangle (three point
    // indices): the triangle's first developed side turned by the direction's angle
    // from it on the sail, so it keeps that side's length.
    Point2d find2d_dir_from_3d(Point3d dir, Point3i triangle);
    // The same over any pair of vertex arrays of count points (the cross panel's mirror
    // images too); (0, 0) for a missing array or an index outside them.
    static Point2d DirectionInto2d(const Point3i* points3d, const Point2d* points2d, int count, Point3d dir,
                                   Point3i triangle);
    // Mode 0: the edge up to where it first crosses the window outline; mode 1: the
    // edge from its second crossing on, when it crosses exactly twice. Empty otherwise.
    static std::vector<Point2d> CutWindowPanelEdge(std::vector<Point2d>& window, int mode, Point2d* edge, int n);
    // Subtracts a closed cut-out region (cut to the outline) from the cut lines (the
    // first one changed follows the region's outline) and the seam lines, and also the
    // tab and detail lines when asked; true when a cut line changed.
    bool SubtractCutOut(const std::vector<Point2d>& region, bool alsoTabsAndExtras);
    // ---- Marks drawn at a flat point through the kind's two-point detail line, so
    // ---- each kind places them as its own lines are placed.
    // Two lines of length size crossing at q: upright first, then across.
    void AddCrossLines(Point2d q, double size);
    // An L from q: b upwards, then a along +x.
    void AddLLines(Point2d q, double a, double b);
};
