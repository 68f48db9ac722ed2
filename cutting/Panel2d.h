// One piece of sailcloth developed from the sail onto the plane, as every panel kind
// shows it: its points on the sail and on the plane, its edges, and the detail lines
// drawn into it. The panel kinds (the cross-cut panel and the radial panel with their
// derived kinds) say how they are built and developed; callers hold them through this
// interface. Lengths are model units (1e-5 m).
#pragma once

#include "cutting/CPanelSeamData.h"
#include "cutting/PanelEnums.h"
#include "geometry/Point2d.h"
#include "geometry/Point3i.h"
#include "platform/CString.h"

#include <string>
#include <vector>

class CArchive;
class CSailCuttingPattern;
class PanelRasterImage;
class SailSurface;

class Panel2d {
public:
    enum panel_type { cross = 0, radial = 1 };

    // Inches in a metre, for the older layouts whose flat units are inches.
    static constexpr double meter2inch = 39.3700787;

    // A detail polyline drawn into the panel. The point-mark flag marks the one-point
    // lines where a detail crosses a seam; the two numbers are -1 when a record is made.
    struct extra_line {
        std::vector<Point2d> points;
        bool pointMark = false;
        int first = -1;
        int second = -1;
    };

    // Frees the detail lines and raster images; the developed points belong to the panel kind.
    virtual ~Panel2d();
    Panel2d(const Panel2d&) = delete;
    Panel2d& operator=(const Panel2d&) = delete;

    panel_type GetType() const { return type; }

    // ---- In the order of the panel interface.
    // Develops the panel from the sail surface.
    virtual void DevelopPanel(bool, SailSurface& surface, bool spin, bool gaff) = 0;
    // New copies (the caller's) of the developed left and right edges and of those edges
    // on the sail.
    virtual Point2d* GetLeft2d(int& n) = 0;
    virtual Point3i* GetLeft3d(int& n) = 0;
    virtual Point2d* GetRight2d(int& n) = 0;
    virtual Point3i* GetRight3d(int& n) = 0;
    // New copies of the bottom and top edges on the sail; null with n = 0 here.
    virtual Point3i* Get3dBottomPoints(int& n);
    virtual Point3i* Get3dTopPoints(int& n);
    // A straight detail line in the panel's coordinates.
    virtual void AddDetailLine(Point2d a, Point2d b) = 0;
    // The panel's own developed points on the sail, its triangles as index triples into
    // them, and its points on the plane; null with n = 0 here.
    virtual Point3i* GetPoints3d(int& n);
    virtual Point3i* GetTris(int& n);
    virtual Point2d* GetPoints2d(int& n);
    // Builds the panel's cut lines from its developed form and keeps the pattern (not
    // owned) and a copy of the seam record for the seams built on them; only the record
    // here.
    virtual void BuildOutputSimple(CSailCuttingPattern* pattern, CPanelSeamData seams);
    // The panel's own cut line of edge index (0 bottom, 1 left, 2 top, 3 right); null
    // with n = 0 for an edge the kind lacks.
    virtual Point2d* GetCutPoints(int index, int& n);

    // The flat position of a sail point through the triangle that holds it seen from
    // the side (x, z), its edges included; false when none does.
    virtual bool find2d_from_3d_triangle_fast(Point3i p, Point2d& out);
    // The cut outline on the plane before any mirror of the output, closed: the left
    // edge up, then the right edge down. The arguments carry nothing here.
    virtual std::vector<Point2d> GetCutPerimeterUnFlipped(bool, int);

    // Takes the picture laid onto the panel (null adds nothing) and keeps it; the first
    // one of that file, or null.
    void AddPanelRasterImage(PanelRasterImage* image);
    PanelRasterImage* FindPanelRasterImage(const std::string& path) const;

    int GetNumExtraLines() const { return static_cast<int>(extraLines.size()); }
    // A new copy (the caller's) of detail line i with its count in n; null with n
    // unchanged for an index outside the list.
    Point2d* GetExtraLine(int i, int& n) const;
    // Deletes every detail line and detail text.
    void ClearExtras();

    // ---- Detail texts placed in the panel.
    struct extra_text {
        Point2d position;
        std::string text;
    };
    int GetNumExtraTexts() const { return static_cast<int>(extraTexts.size()); }
    // Text i; an empty record for an index outside the list.
    extra_text GetExtraText(int i) const;

    // ---- What output gives the panel before writing it (its zone's number, its index
    // ---- in the zone, its material alignment), its own label, and the sail edges it
    // ---- lies on.
    int GetPanelNumber() const { return panelNumber; }
    void SetPanelNumber(int n) { panelNumber = n; }
    void SetSubPanelNum(int n) { subPanelNum = n; }
    void SetAlginment(PanelEnums::EnumMaterialAlignment_t a) { alignment = a; }
    CString GetPanelLabel() const { return label; }
    void SetPanelLabel(const CString& text) { label = text; }
    // Where the panel was placed in the last cutting file written.
    Point2d GetFileOffset() const { return fileOffset; }
    void SetFileOffset(Point2d offset) { fileOffset = offset; }
    bool GetLuff() const { return luff; }
    void SetLuff(bool on) { luff = on; }
    bool GetLeech() const { return leech; }
    void SetLeech(bool on) { leech = on; }
    bool GetFoot() const { return foot; }
    void SetFoot(bool on) { foot = on; }
    bool GetHead() const { return head; }
    void SetHead(bool on) { head = on; }
    // The panel's own seam line of the edge (0 bottom, 1 left, 2 top, 3 right), not a
    // copy; null with n = 0 for a line the kind has not built.
    virtual Point2d* GetSeamPoints(int edge, int& n);
    // The panel's record in the X7MP machine archive under the label, placed at offset;
    // answers the point the next panel is laid out from. Only the fibre panels of
    // cross-cut zones carry a record: every other kind writes nothing and answers (0, 0).
    virtual Point2d WritePanelX7MP(CArchive& ar, const char* label, Point2d offset);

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

protected:
    // The panel's tabling lines (its own arrays) with their counts; n = 0 and null for
    // a kind without them.
    virtual Point2d** get_tabs(int* n, int** counts);

    explicit Panel2d(panel_type t) : type(t) {}

    // One count serves both point arrays, which the panel kind allocates and frees.
    int pointCount = 0;
    Point3i* points3d = nullptr;
    Point2d* points2d = nullptr;
    // The seam widths and tapers of the panel's edges.
    CPanelSeamData seamData;
    std::vector<extra_line*> extraLines;
    std::vector<extra_text*> extraTexts;
    // Owned; freed with the panel.
    std::vector<PanelRasterImage*> rasterImages;
    panel_type type;

    // ---- Numbering, label and edge flags.
    int panelNumber = 0;
    int subPanelNum = 0;
    PanelEnums::EnumMaterialAlignment_t alignment = PanelEnums::MATERIAL_ALIGNMENT_0;
    CString label;
    Point2d fileOffset{0.0, 0.0};
    bool luff = false;
    bool leech = false;
    bool foot = false;
    bool head = false;
};
