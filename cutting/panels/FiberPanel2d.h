// The flat panel of a cross-cut zone laid with fibres or UD tape: a cross-cut panel
// that also carries the paths laid on it, the fibre machine that lays them, and the
// records that feed the fibre-laying and tape-laying machines. Lengths are model
// units (1e-5 m), path points developed panel coordinates.
#pragma once

#include "cutting/panels/CrossPanel2d.h"
#include "fibres/library/CUDTapeConfig.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class CArchive;
class CFiberHeadConfig;
class CFiberMachine;
class CSailMold;
class CUDMaterialEntry;
class CUDTapeMachine;

class FiberPanel2d : public CrossPanel2d {
public:
    // One path laid on the panel: a fibre (with its head configuration) or a tape
    // (with its tape style, tows and tow extents).
    struct stored_path_t {
        std::vector<Point2d> points;
        // The fibre group, or the tape path's number.
        int group = 0;
        // The fibre head configuration's id; 0 for a tape.
        int headConfig = 0;
        // The tape group's style; -1 for a fibre.
        int tapeStyle = -1;
        CUDTapeConfig tapeConfig;
        // The path's last (first) point is a real end of the path lying on the panel.
        bool endFixed = false;
        bool startFixed = false;
        std::vector<Point2d> towExtents;
    };

    // One working piece of the flattening: a run of a path that lies on the panel.
    // The laying steps (spreading over strings, merging with turns) take lists of them.
    struct path_t {
        std::vector<Point2d> points;
        // The piece continues an earlier piece of the same path, which left the panel
        // and came back in; clear on a path's first piece.
        bool continued = false;
    };
    using PieceList = std::vector<std::unique_ptr<path_t>>;

    // A panel whose cut lines are copies of the four outlines, ready for output
    // without development (its seams count as built): bottom from d, left from a, top
    // from b, right from c; an empty outline leaves its line empty. No machine.
    FiberPanel2d(const std::vector<Point2d>& a, const std::vector<Point2d>& b, const std::vector<Point2d>& c,
                 const std::vector<Point2d>& d);
    // The cross panel of the strip (both arrays taken over, as the strip constructor
    // does), laid by the fibre machine of the key; none when the library lacks it.
    FiberPanel2d(Point3i* points, int n, Point3i* triangles, int nTriangles, int fiberHeadKey);
    ~FiberPanel2d() override;

    // Appends a tape path with copies of the points and of the tow extents; nothing
    // is checked.
    void AddTapePath(const Point2d* points, int count, int group, CUDTapeConfig tapeConfig, bool startFixed,
                     bool endFixed, int style, const std::vector<Point2d>& towExtents);
    // Appends a finished fibre path; takes the caller's new[] array over.
    void add_detail_line(Point2d* points, int count, int group, int headConfig);
    // The record of a finished fibre path both fibre panel kinds append: a copy of the
    // points, the group and the head configuration; frees the caller's new[] array.
    static std::unique_ptr<stored_path_t> MakeFibrePath(Point2d* points, int count, int group, int headConfig);
    const std::vector<std::unique_ptr<stored_path_t>>& GetPaths() const { return paths; }
    const PieceList& GetPieces() const { return pieces; }
    double GetTotalFibreLength() const { return totalFibreLength; }
    bool GetPathsTrimmedByTurns() const { return pathsTrimmedByTurns; }
    // Piece ends are carried on along their first (last) segment to the top or bottom
    // cut line.
    void SetProjectedCheck() { projectedCheck = true; }

    // The angle (degrees) the panel is laid at on the machine: that of the chord of the
    // bottom seam line (of the bottom cut line while the seam line is empty), turned
    // clockwise positive. 0 without a bottom cut line, for a panel developed as a
    // spinnaker, and for a chord of no length.
    double GetPatternAngle();

    // The fibre panel record of the X7MP machine archive, named "Panel <label>" (at
    // most 49 characters, cut there), at offset: the outline lines (only three of the
    // four tabling lines), details, the fibre machine when the panel has one, the
    // fibre length and the paths. Answers the first point of the top cut line, (0, 0)
    // without one, also when the archive is loading and nothing is written.
    Point2d WritePanelX7MP(CArchive& ar, const char* label, Point2d offset) override;
    // The UD-tape panel record under the panel's own label: the outline lines, the
    // detail lines and the tape paths with their tows; nothing when loading.
    void ExportUDTapePanel(CArchive& ar);

    // ---- One fibre path laid onto the panel (FiberPanel2dPaths.cpp).
    // Maps the path on the sail point by point into the panel (the excess bands
    // included) and stores what lies on it as one path of the group and head
    // configuration, with the point where it first crosses into the panel; a path
    // with fewer than two points on the panel stores nothing.
    void AddFiberPath(Point3i* points, int count, int group, int headConfig);
    // ---- A group of fibre paths laid onto the panel (FiberPanel2dGroup.cpp).
    // Flattens the paths into the panel's pieces and lays them as paths of the group
    // and head configuration: each piece as it is, or spread over the strings of a
    // head that the machine lays one string at a time. A machine that lays with turns
    // joins the pieces of each string material into one run (the group number, then
    // 50 more for each further material). The group's developed length adds to the
    // panel's fibre length.
    void AddFiberGroup(Point3d** paths, int numPaths, int* counts, int group, int headConfig);

    // The fibre panel's own mapping without the excess bands.
    using CrossPanel2d::find2d_from_3d_triangle;
    bool find2d_from_3d_triangle(Point3i p, Point2d& out, Point3i& tri) override;

protected:
    // A sail point located in the developed strip (seen from the side of the sail)
    // and carried into its flat triangle; tri gets the triangle's indices. Off the
    // strip the leech area beyond it, and with tryExcess the luff and leech excess
    // bands, may place it. out means nothing when the answer is false.
    bool find2d_from_3d_triangle(Point3i p, Point2d& out, Point3i& tri, bool tryExcess);
    // The point carried into triangle t alone; out is written only on true.
    bool check_in2d(int t, Point3d p, Point2d& out);
    // Where the path segment a-b enters (leaves) the panel, placed on the cut line
    // of the edge it crosses.
    bool check_start_intersect(Point3i a, Point3i b, Point2d& out);
    bool check_end_intersect(Point3i a, Point3i b, Point2d& out);
    // The crossing with a side edge, placed on the side's cut line at the same
    // fraction of height.
    bool intersect_side_edge(Point3i a, Point3i b, Point2d* cut, int nCut, Point3i* side, int nSide, Point2d& out);
    // The left side edge, then the right.
    bool IntersectSideEdges(Point3i a, Point3i b, Point2d& out);
    // The right cut line's point farthest from its chord, found once.
    void build_poke_points();
    // A point in the leech area beyond the strip where the right cut line bulges.
    bool check_batten_area(Point3i p, Point2d& out);
    // p carried from the 3D triangle A, B, C into the flat triangle a, b, c.
    Point2d check_triangle_3d(Point3i p, Point3i A, Point3i B, Point3i C, Point2d a, Point2d b, Point2d c);
    // A point in the excess band beyond the leech (luff) of a leech (luff) panel.
    bool check_leech_excess(Point3i p, Point2d& out);
    bool check_luff_excess(Point3i p, Point2d& out);
    bool InExcessBand(Point3i p, Point2d& out, bool leechSide);
    // The top and bottom edges on the sail, fetched once for the edge rules.
    void FetchTopAndBottom();
    // A path end off the strip placed on the left or right edge at the same length
    // along it.
    bool check_point_edge(Point3i p, Point2d& out);

    // ---- Paths on the sail flattened into pieces on the panel (FiberPanel2dFlatten.cpp).
    // Cuts the path where it leaves the panel, with the points where it crosses the
    // edges, and appends the pieces long enough to lay, cleaned and smoothed, to
    // pieces; a piece that goes on nearly straight from the one before joins it.
    void flatten_path(const Point3d* points, int count);
    // With the projected check, each end carried along its first (last) segment to
    // the nearer of the top and bottom cut lines when the line meets both.
    void check_projected_intersect(std::vector<Point2d>& points);
    // The lists of string pieces of a group joined into one run each, cut to the
    // knockback outline and laid out to the allowance lines the group sets.
    void LayWithTurns(std::vector<PieceList>& lists, int group, int headConfig);

    std::vector<Point3i> topPoints3d;
    std::vector<Point3i> bottomPoints3d;
    bool topAndBottomFetched = false;
    Point2d pokePoint{0.0, 0.0};
    Point3i pokePoint3d{0, 0, 0};
    bool hasPoke = false;
    bool pokePointsBuilt = false;

public:
    // ---- Allowance outline and turnaround excess (FiberPanel2dAllowance.cpp).
    // The small polyline operations both fibre panel kinds share.
    // Every interior point averaged with its neighbours (weights 1, 2, 1); the ends
    // stay.
    static void smooth_path(std::vector<Point2d>& points);
    static void insert_front(std::vector<Point2d>& points, Point2d p);
    static void insert_back(std::vector<Point2d>& points, Point2d p);
    // The polyline moved by distance to the right of its running direction (each
    // point square to its own segment); a single point stays where it is.
    static std::vector<Point2d> copyParallel(const std::vector<Point2d>& points, int distance);
    static std::vector<Point2d> copyPoints(const std::vector<Point2d>& points) { return points; }

protected:
    // One allowance line per edge (bottom, left, top, right) outside the cut lines at
    // the panel's allowance distances, joined at the corners.
    void build_allowance();
    // Each piece cut back to the allowance outline and both ends carried on along
    // their direction out to it, where the machine turns. The two values are unused.
    void add_turnaround_excess(std::vector<path_t*>& list, int unused1, int unused2);
    // Keeps, in order, the points inside the allowance outline.
    void remove_outside_allowance(std::vector<Point2d>& points);

protected:
    // ---- Joining a group's pieces into one machine run (FiberPanel2dMerge.cpp).
    // The group's pieces (kept by the caller) joined with cross-overs and detours round
    // the allowance corners; a new[] array the caller frees, count its points. A
    // cross-over moves the first laid point of the piece it reaches to the middle of
    // that piece's first segment, in the piece itself.
    Point2d* merge_paths(std::vector<path_t*>& group, int& count);
    // Joined with turns round the allowance corners and loops of the turn radius
    // instead; a box warns when the whole run winds the head more than a full turn,
    // and the run is returned all the same.
    Point2d* merge_paths_loops(std::vector<path_t*>& group, int& count);
    // The segment p-q leaves the panel (the chords of the bottom and top cut lines and
    // the segments joining their ends); corner is the allowance corner to route round.
    // False while a cut or allowance line is missing.
    bool panel_intersect(Point2d p, Point2d q, Point2d& corner);
    // The segment p-q touches that outline.
    bool panel_intersect(Point2d p, Point2d q);
    // Some segment of a crosses some segment of b.
    static bool check_paths_crossed(const path_t* a, const path_t* b);
    // Total turning of the polyline in radians, clockwise positive; vertices beside a
    // segment of 2 units or less count nothing.
    static double checkWinding(const Point2d* points, int count);

protected:
    // The key of the machine given to the panel, and the machine found under it in
    // the fibre machine library (not owned; null when absent).
    int fibreMachineId = 0;
    std::vector<std::unique_ptr<stored_path_t>> paths;
    CFiberMachine* fibreMachine = nullptr;
    // The summed developed length of every fibre piece the panel has taken.
    double totalFibreLength = 0.0;
    bool projectedCheck = false;
    // The working pieces of the last flattened group, in the order they were made.
    PieceList pieces;
    // Distances of the allowance lines outside the panel, and the machine's turn
    // radius, of the last group laid with turns.
    int topAllowance = 0;
    int bottomAllowance = 0;
    int sideAllowance = 0;
    int turnRadius = 0;
    // One allowance line per cut line: 0 bottom, 1 left, 2 top, 3 right.
    std::array<std::vector<Point2d>, 4> allowanceLines;
    // The paths were joined with turnarounds and already cut to the knockback, which
    // the panel's own knockback trimming then leaves alone.
    bool pathsTrimmedByTurns = false;

protected:
    // ---- Turnarounds of the fibre head between runs (FiberPanel2dLoops.cpp), each
    // drawn with the panel's turnRadius; a new[] array with its count, 0 for none.
    Point2d* build_loop(Point2d a, Point2d b, Point2d c, Point2d d, int& count, bool crossed);
    Point2d* do_straight_loop(Point2d a, Point2d b, Point2d c, Point2d d, int& count);
    Point2d* do_straight_loop_wide(Point2d a, Point2d b, Point2d c, Point2d d, int& count);
    Point2d* do_crossed_loop(Point2d a, Point2d b, Point2d c, Point2d d, int& count);
    Point2d* turn_corner(Point2d a, Point2d b, Point2d c, int& count);

protected:
    // ---- Sub-panels of a divided fibre panel (FiberPanel2dSubPanels.cpp).
    // The cross panel's division, then each sub-panel takes the runs of the panel's
    // paths inside it, their ends carried onto its seamed top and bottom.
    vertical_panel* build_verticals() override;
    // The cross panel's division, then each sub-panel takes its runs, carried onto its
    // top when the cross seam's allowance belongs to the top.
    vertical_panel* build_fancut() override;

public:
    // Every run of the panel's paths that lies inside the sub-panel becomes one of its
    // fibre paths, ended where it crosses the sub-panel's edges (group and head
    // configuration kept).
    void add_fibers_sub(vertical_panel* sub);

public:
    // ---- Construction, copies and development (FiberPanel2dDevelop.cpp).
    // The default cross panel, no machine.
    FiberPanel2d();
    // A copy of a developed cross panel (its pointer copy), no machine: the panel kind
    // the tape molds lay their tapes on.
    explicit FiberPanel2d(CrossPanel2d* panel);
    // The cross panel's pointer copy with copies of the paths, the working pieces, the
    // 3D edges and the allowance lines, and the same machine.
    explicit FiberPanel2d(FiberPanel2d* other);
    using CrossPanel2d::DevelopPanel;
    // Lays the strip flat with the straight 3D side lengths (no surface), then the
    // left and right edges.
    void DevelopPanel() override;

protected:
    // Each triangle laid flat from its side lengths in 3D, rounded to whole units;
    // sides shared with the triangle before are not measured again.
    void develop_triangles();

public:
    // ---- Seams, mirrors, alignment and single sub-panels (FiberPanel2dSeams.cpp).
    // The cross panel's seams built the right way up, the paths carried onto the
    // moved cut lines (or handed to the sub-panels), details and paths placed as a
    // mirrored output lies.
    void BuildSeams() override;
    // Mirror the cut and seam lines (with the pre-seam, tabling and detail lines and
    // texts) and the paths about the x axis (y' = -y) or the y axis (x' = -x).
    void flip_panel_x();
    void flip_panel_y();
    // A new sub-panel (the caller's) between fractions of the bottom and top cut lines'
    // lengths as BuildSeams stored them: its left side from b along the bottom to a
    // along the top, its right from d to c; a side whose fractions hold a 0 is the
    // panel's own side line.
    vertical_panel* build_vertical_panel(double a, double b, double c, double d);
    // The same across the left and right cut lines: the top from a along the left to b
    // along the right, the bottom from c to d.
    vertical_panel* build_fancut_panel(double a, double b, double c, double d);

protected:
    // Turns the panel, its paths and allowance lines about the origin so that the
    // chord of the material alignment (1 bottom, 2 top, 0 the mid-line) lies along x.
    void do_alignment() override;
    // The seam fixes of the top, bottom, left and right edges, in that order.
    void fix_paths_for_seams() override;
    // Path ends (other than fixed ends) that stop short of the edge's moved cut line
    // carried on along their last segment onto it; nothing for a machine that lays
    // with turns.
    void fix_path_seamed_bottom();
    void fix_path_seamed_top();
    void fix_path_seamed_left();
    void fix_path_seamed_right();

private:
    // The walk both flips share: every point they mirror, x negated (else y).
    void MirrorPanel(bool negateX);

public:
    // ---- Cutting output, drawing and trimming (FiberPanel2dWrite.cpp).
    using CrossPanel2d::Write;
    // A divided panel writes its sub-panels in turn, named "<label>\\a", "<label>\\b" ...
    // (their own numbers with running numbers), each 2 units on from the one before, and
    // nothing of its own. Else one pattern "Panel <label>" at the pattern angle, the
    // writer's offset put at the lowest corner the cut lines and paths reach: the
    // outline, the reference lines (three tabling lines), the label, the details and
    // detail texts, and the paths in runs of one group. Answers the first point of the
    // top cut line; (0, 0) without one. The int is not used.
    Point2d Write(panelWriter& writer, const char* label, Point2d origin, bool endPattern, int value) override;
    // The cross panel, then once its seams are built and unless it is divided, its paths
    // fitted to the view with their points marked, the poke line and the allowance
    // lines, when the cut line or triangle drawing option is set.
    void Draw(CDC* dc, int width, int height, Point2i origin, double scale) override;
    // The knockback and cut-out lines trimmed from the panel once, and, unless the paths
    // were trimmed when they were laid with turns, the paths cut back behind every line
    // but the one at index. False without such lines and when trimmed before; the two
    // flags are not used.
    bool TrimKnockbackCutout(int index, bool trimOthers, bool trimThis) override;
    using CrossPanel2d::TrimKnockbackCutout;
    // Every path of two points or more becomes the segment from its first point to its
    // last.
    void StraightenFiberPaths();

    // ---- Tape paths, patch outlines and internal cuts (FiberPanel2dTape.cpp).
    // The longest flattening of three polylines (centre, and the two sides of the tape)
    // stored as one tape path: moved sideways by offset, then a side's flattening by
    // half the width back onto the centre; with checkEnds, an end on the panel is fixed.
    // False, storing nothing, when none flattens to two points.
    bool AddTapePath(const Point3d* first, int firstCount, const Point3d* second, int secondCount,
                     const Point3d* third, int thirdCount, int group, CUDTapeConfig tapeConfig, bool checkEnds,
                     int width, int offset, int style, const std::vector<Point2d>& towExtents);
    // Every piece of the polyline's flattening stored as a tape path, moved by offset and
    // then by half the width to side 2 (+) or side 1 (-). False when none lies on the
    // panel.
    bool AddTapePath(const Point3d* points, int count, int group, CUDTapeConfig tapeConfig, bool checkEnds, int side,
                     int width, int offset, int style);
    // Detail lines in panel coordinates, tagged with the patch (the cut) they outline.
    void AddPatchOutline(const Point2d* points, int count, int patch);
    void AddInternalCut(const Point2d* points, int count, int cut);

    // ---- Tape material used (FiberPanel2dTapeMaterial.cpp).
    // One entry per tow of every tape path that the machine lays over more than 5 cm of
    // the panel: each path taken as the straight segment of its first two points, the
    // tows laid square to it on the active band, a free end carried to where the tow's
    // width leaves the cut outline. The mold is not used.
    void AddMaterialLengths(CSailMold* mold, CUDTapeMachine* machine, std::vector<CUDMaterialEntry>& entries);

protected:
    // The first piece the path flattens to on the panel; empty for none. The panel's
    // pieces are left empty.
    std::vector<Point2d> flatten_single_path(const Point3d* points, int count);
    // The place of the string's material among the materials (0 when not there).
    static int get_materials_pos(const int* materials, int count, CFiberHeadConfig* config, int string);

private:
    // The undivided panel's own pattern.
    void WriteFibrePattern(panelWriter& writer, const std::string& text, Point2d origin, bool endPattern);
    // "Panel <label>", bounded as the machines' name field is.
    static CString RecordName(const char* label);
    // The four cut and four seam lines, the first three tabling lines and the detail
    // lines: the part both records share.
    void WriteOutlineAndDetailLines(CArchive& ar);
};
