// A sub-panel: the piece of a developed cross panel between two consecutive vertical,
// radial or fan-cut seams of its zone, cut, sewn, labelled and written as a panel of
// its own. A plain record the cross panel owns and fills (no virtual operations).
//
// Edges: 0 bottom, 1 left, 2 top, 3 right, 4 extra (a piece of the panel's left or
// right cut line besides the main side edge), 5 extra2 (a second such piece). Left and
// right run from bottom to top, bottom and top from left to right. Each edge holds a
// cut line, a seam line and the copy of the cut line taken when the seams were built;
// tabling lines are numbered 0 luff, 1 leech, 2 foot, 3 head. Points lie in the cross
// panel's 2D frame, model units (1e-5 m). Every array and record in the lists is the
// sub-panel's; the fibre machine is not.
#pragma once

#include "cutting/zones/CPanelSeamData.h"
#include "cutting/panels/CrossPanel2d.h"
#include "cutting/panels/FiberPanel2d.h"
#include "cutting/panels/Panel2d.h"
#include "cutting/zones/PanelEnums.h"
#include "geometry/Point2d.h"
#include "platform/CString.h"

#include <vector>

class CDC;
class CFiberMachine;
class CSailCuttingPattern;
class PanelRasterImage;
class panelWriter;

class CrossPanel2d::vertical_panel {
public:
    static constexpr int kEdges = 6;
    static constexpr int kTablings = 4;
    static constexpr int EXTRA = 4;
    static constexpr int EXTRA2 = 5;

    // ---- Construction, ownership and edges.
    // No lines, no records, every flag clear, the seam side from the settings: the
    // cross seam's allowance goes to the top when "SeamBottom" is off.
    vertical_panel();
    // Frees every line, record, fibre path and raster image it holds.
    ~vertical_panel();
    vertical_panel(const vertical_panel&) = delete;
    vertical_panel& operator=(const vertical_panel&) = delete;

    // The edge's cut line becomes a copy of the points; a count of 0 or less leaves
    // the edge without points (the count is kept as given).
    void set_edge(int e, Point2d* points, int count);
    // The edge's seam line becomes a copy of count points (an empty array for 0).
    void set_seam(int e, Point2d* points, int count);
    // Seam allowances, excesses, corners and tabling of every edge, from the pattern's
    // excess and tabling widths and the record; run once on a new sub-panel.
    void build_seams(CSailCuttingPattern* pattern, CPanelSeamData record);
    // Trims the knockback cut-out held in the edge detail lines: chain number index
    // cuts the lines, every other chain removes the region behind it.
    void trim_knockback_cutout(int index);
    // Writes the sub-panel as a pattern of its own named "Panel <name>" at offset;
    // answers the last point of its top cut line (of its right one without a top).
    Point2d Write(panelWriter& w, const char* name, Point2d offset);
    // Draws the lines with the screen origin (x0, y0) and k pixels per model unit, y up.
    void draw(CDC* dc, int, int, int x0, int y0, double k);

    // ---- Queries and small operations.
    // Grows min and max over every point of the six cut and six seam lines.
    void get_bounding_box(Point2d& min, Point2d& max);
    // Area of the cut outline; 0 below three points.
    double get_area();
    // Counts the crossings of the ray from p to (-1000000, -1000000) with the cut
    // lines: one is inside; at two or more, p is inside only within 1 unit of an edge.
    // (A point in a concave outline whose ray crosses it three times is taken outside.)
    bool inside_test(Point2d p);
    // The first crossing, edges 0 to 5 in order, of a cut line with the segment a-b.
    bool edge_intersect(Point2d* out, Point2d a, Point2d b);
    // A two-point detail line when both points are inside.
    void add_detail_line(Point2d a, Point2d b);
    // A detail line of those points that are inside (nothing when none is); the
    // caller keeps its array.
    void add_detail_line(Point2d* points, int count);
    // The part of the polyline within the outline, as an edge detail line.
    void add_edge_detail_line(Point2d* points, int count);
    // A detail text (a copy) when its position is inside.
    void add_detail_text(const char* text, Point2d position);
    // Mirrors every line, detail, fibre path and raster image about the vertical
    // through origin (x' = origin.x - x); the edge detail lines stay.
    void flip(Point2d origin);
    // Carry the fibre path ends on along their end segments onto the top (bottom) cut
    // line where that line carries a seam or excess the fibres run into.
    void extend_fibers_to_top();
    void extend_fibers_to_bottom();

    // ---- Lengths, perimeter, raster images and transforms.
    double get_total_seam_length(PanelEnums::EnumSeamWidthAssignment type);
    // The closed outline from the six pre-seam lines (preSeam) or the six cut lines.
    std::vector<Point2d> get_perimeter(bool preSeam);
    void add_raster_image(PanelRasterImage* image);
    PanelRasterImage* find_raster_image(CString path);
    void rotate(double angle);
    void translate(double dx, double dy);
    double get_alignment_angle(int kind);

    // ---- Allowance types and widths of the edges.
    PanelEnums::EnumSeamWidthAssignment get_left_seam_type();
    PanelEnums::EnumSeamWidthAssignment get_right_seam_type();
    PanelEnums::EnumSeamWidthAssignment get_extra_seam_type();
    double get_seam_width_from_type(PanelEnums::EnumSeamWidthAssignment type);

    // ---- The edge builders of build_seams: each moves its cut line outward by its
    // ---- allowance, keeps the old line as the seam line and closes its corners.
    void build_bottom_seam();
    void build_top_seam();
    void build_left_seam();
    void build_right_seam();
    void build_extra_seam();
    void build_luff_tabling();
    void build_leech_tabling();
    void build_foot_tabling();
    void build_gaff_tabling();

    // ---- Output.
    // The mean of the first and last points of every edge whose cut line exists.
    Point2d get_centre();

    // ---- Fields, in the order of the design.
    // Excess and tabling widths come from the cutting pattern when the seams are
    // built; until then they are 0.
    double luffExcess = 0.0;
    double leechExcess = 0.0;
    double footExcess = 0.0;
    double gaffExcess = 0.0;
    CPanelSeamData seamData;
    double luffTabling = 0.0;
    double leechTabling = 0.0;
    double footTabling = 0.0;
    double gaffTabling = 0.0;
    bool luff = false;
    bool leech = false;
    bool foot = false;
    bool head = false;
    bool leftSeam = false;
    bool biSplitLeftSeam = false;
    bool biSplit = false;
    bool biRight = false;
    bool seamOnTop = false;
    // Edge 4 is a piece of the panel's left (right) cut line.
    int extraLeft = 0;
    int extraRight = 0;
    // The sub-panel closes the panel's left end.
    bool leftEnd = false;
    // Edge 5 lies on the right side; clear: on the left.
    bool extra2Right = false;
    // Edge 3 is the panel's leech-side line itself when the right side is split.
    bool rightOnLeech = false;
    bool seamsBuilt = false;
    bool flipped = false;
    Point2d flipOrigin;
    int cutCount[kEdges] = {0, 0, 0, 0, 0, 0};
    Point2d* cutPoints[kEdges] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    int seamCount[kEdges] = {0, 0, 0, 0, 0, 0};
    Point2d* seamPoints[kEdges] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    int preSeamCount[kEdges] = {0, 0, 0, 0, 0, 0};
    Point2d* preSeamPoints[kEdges] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    int tabCount[kTablings] = {0, 0, 0, 0};
    Point2d* tabPoints[kTablings] = {nullptr, nullptr, nullptr, nullptr};
    std::vector<Panel2d::extra_line*> extraLines;
    // Knockback and cut-out outlines along the edges.
    std::vector<Panel2d::extra_line*> edgeExtraLines;
    std::vector<Panel2d::extra_text*> extraTexts;
    std::vector<FiberPanel2d::stored_path_t*> fiberPaths;
    std::vector<PanelRasterImage*> rasterImages;
    // The owning fibre panel's machine, set just before output (not owned).
    CFiberMachine* fiberMachine = nullptr;
    PanelEnums::EnumPanelMaterial_t material = PanelEnums::MATERIAL_0;
    PanelEnums::EnumMaterialAlignment_t alignment = PanelEnums::MATERIAL_ALIGNMENT_0;
    int labelNumber = 0;
};
