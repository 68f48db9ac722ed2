// The radial panel of a zone developed in fibre mode: a radial gore that also carries
// the fibre paths laid on it and the machine that lays them. Lengths are model units
// (1e-5 m), path points developed panel coordinates.
#pragma once

#include "cutting/panels/FiberPanel2d.h"
#include "cutting/panels/RadialPanel2d.h"

#include <memory>
#include <vector>

class CFiberMachine;

class FiberRadialPanel2d : public RadialPanel2d {
public:
    // The cross fibre panel's record of one path.
    using stored_path_t = FiberPanel2d::stored_path_t;
    using path_t = FiberPanel2d::path_t;
    using PieceList = FiberPanel2d::PieceList;

    FiberRadialPanel2d() = default;
    // The machine of that key in the fibre machine library; none when absent.
    explicit FiberRadialPanel2d(int fiberHeadKey);
    // The radial panel copied deeply with its 3D top and bottom edges, machine and
    // projected check; paths, allowance lines, the poke and the flip start empty.
    explicit FiberRadialPanel2d(FiberRadialPanel2d* other);
    ~FiberRadialPanel2d() override;

    void SetProjectedCheck() { projectedCheck = true; }
    int GetFibreMachineId() const { return fibreMachineId; }
    CFiberMachine* GetFibreMachine() const { return fibreMachine; }

    // Appends a finished fibre path with a copy of the points, the group and the head
    // configuration; frees the caller's new[] array.
    void add_detail_line(Point2d* points, int count, int group, int headConfig);
    const std::vector<std::unique_ptr<stored_path_t>>& GetPaths() const { return paths; }
    const PieceList& GetPieces() const { return pieces; }

    // ---- Fibre paths laid onto the panel (FiberRadialPanel2dGroup.cpp), as on the
    // cross fibre panel through this panel's point rules.
    // The path mapped point by point onto the panel, stored as one path when at least
    // two of its points lie on it.
    void AddFiberPath(Point3i* points, int count, int group, int headConfig);
    // The paths flattened into pieces and laid as the machine lays them: no straight
    // runs, no knockback trimming and no fibre length on this panel.
    void AddFiberGroup(Point3d** paths, int numPaths, int* counts, int group, int headConfig);
    bool GetPathsTrimmedByTurns() const { return pathsTrimmedByTurns; }

    // ---- Fibre path points placed on the panel (FiberRadialPanel2dPaths.cpp).
    using RadialPanel2d::find2d_from_3d_triangle;
    // The fibre panels' strip search on the radial strip; off it, the leech area
    // beyond a bulging right cut line.
    bool find2d_from_3d_triangle(Point3i p, Point2d& out, Point3i& tri) override;
    // Where the path segment a-b crosses the first of the seven edges (in index order),
    // placed on that edge's cut line at the same length.
    bool check_start_intersect(Point3i a, Point3i b, Point2d& out);
    bool check_end_intersect(Point3i a, Point3i b, Point2d& out);
    // A path end off the strip placed on the nearest edge at the same length along it.
    bool check_point_edge(Point3i p, Point2d& out);
    // A point within 10 mm of the developed luff, placed on it.
    bool check_luff_edge(Point3i p, Point2d& out);
    bool check_batten_area(Point3i p, Point2d& out);
    struct EdgeOnSail;

    // ---- Cutting output, drawing and trimming (FiberRadialPanel2dWrite.cpp).
    using RadialPanel2d::Write;
    // The radial panel's pattern, its paths in runs of one group, then the end of the
    // pattern when asked; answers what the radial panel answers. No X7MP record: the
    // panel keeps the base's, which writes nothing.
    Point2d Write(panelWriter& writer, const char* label, Point2d origin, bool endPattern, int value) override;
    // The radial panel, then once its seams are built its paths, poke line and the
    // allowance lines, as the cross fibre panel draws them.
    void Draw(CDC* dc, int width, int height, Point2i origin, double scale) override;
    // As the cross fibre panel trims, from the start of its left (else right, else
    // bottom) cut line.
    bool TrimKnockbackCutout(int index, bool trimOthers, bool trimThis) override;
    using RadialPanel2d::TrimKnockbackCutout;

protected:
    // Paths on the sail cut into the pieces that lie on the panel, appended to pieces;
    // a luff, head and foot panel at once also places points near its luff on it.
    void flatten_path(const Point3d* points, int count);
    // With the projected check, each end of a piece carried along its first (last)
    // segment to the nearest of the cut lines it meets.
    void check_projected_intersect(std::vector<Point2d>& points);

    // ---- Allowance outline and turnaround excess (FiberPanel2dAllowance.cpp).
    // One allowance line per edge slot whose cut line exists, sideAllowance outside
    // it, joined at the corners walking round the panel.
    void build_allowance();
    void add_turnaround_excess(std::vector<path_t*>& list, int unused1, int unused2);
    void remove_outside_allowance(std::vector<Point2d>& points);
    static void insert_front(std::vector<Point2d>& points, Point2d p) { FiberPanel2d::insert_front(points, p); }
    static void insert_back(std::vector<Point2d>& points, Point2d p) { FiberPanel2d::insert_back(points, p); }
    static std::vector<Point2d> copyParallel(const std::vector<Point2d>& points, int distance)
    {
        return FiberPanel2d::copyParallel(points, distance);
    }
    static std::vector<Point2d> copyPoints(const std::vector<Point2d>& points) { return points; }

protected:
    // The offset of the last delayed flip, and the flip waiting to be done.
    Point2d flipOffset{0.0, 0.0};
    bool delayedFlip = false;
    bool projectedCheck = false;
    // The right (leech) cut line's point farthest from its chord, and its 3D partner.
    Point2d pokePoint{0.0, 0.0};
    Point3i pokePoint3d{0, 0, 0};
    bool hasPoke = false;
    bool pokePointsBuilt = false;
    // The 3D top and bottom edges, fetched on the first path and kept.
    std::vector<Point3i> topPoints3d;
    std::vector<Point3i> bottomPoints3d;
    int fibreMachineId = 0;
    // In the fibre machine library (not owned); null when absent.
    CFiberMachine* fibreMachine = nullptr;
    std::vector<std::unique_ptr<stored_path_t>> paths;
    // The working pieces of the last flattened group, in the order they were made.
    PieceList pieces;
    // Distances of the allowance lines outside the panel, and the machine's turn radius.
    int topAllowance = 0;
    int bottomAllowance = 0;
    int sideAllowance = 0;
    int turnRadius = 0;
    // One allowance line per radial edge index.
    LineTable allowanceLines;
    bool knockbackTrimmed = false;
    bool pathsTrimmedByTurns = false;

    // ---- Joining a group's pieces into one machine run, as the cross fibre panel does,
    // round this panel's bottom and top lines (FiberPanel2dMerge.cpp).
    Point2d* merge_paths(std::vector<path_t*>& group, int& count);
    Point2d* merge_paths_loops(std::vector<path_t*>& group, int& count);
    bool panel_intersect(Point2d p, Point2d q, Point2d& corner);
    bool panel_intersect(Point2d p, Point2d q);
    static bool check_paths_crossed(const path_t* a, const path_t* b);
    static double checkWinding(const Point2d* points, int count);

public:
    // ---- Seams, mirrors, alignment and moves (FiberRadialPanel2dSeams.cpp).
    // Mirror the seven cut and seam lines and the paths about the x axis (y' = -y) or
    // the y axis (x' = -x).
    void flip_panel_x();
    void flip_panel_y();
    // The mirror is held back until the paths are laid: toggles the delayed flip and
    // answers (0, 0); nothing moves.
    Point2d Flip() override;
    // With a delayed flip set, the radial panel's mirror, with its paths and allowance
    // lines about the same reference; answers that reference, (0, 0) without a flip.
    // The flip stays set.
    Point2d do_delayed_flip() override;
    // The panel moved by -d, its paths and allowance lines with it.
    void Translate(Point2d d) override;
    Point2d GetFlipOffset() const { return flipOffset; }
    bool GetDelayedFlip() const { return delayedFlip; }

protected:
    // The radial alignment, its paths and allowance lines turned with the panel;
    // answers the angle (radians).
    double do_alignment(bool cutsOnly) override;
    // Each edge's builder, then that edge's seam fix.
    void build_bottom() override;
    void build_top() override;
    void build_left() override;
    void build_right() override;
    void build_extra() override;
    void build_extra2() override;
    // Path ends (other than fixed ends) that stop short of the edge's moved cut line
    // carried on along their end segment onto it; nothing for a machine that lays with
    // turns.
    void fix_path_seamed_bottom();
    void fix_path_seamed_top();
    void fix_path_seamed_left();
    void fix_path_seamed_right();
    void fix_path_seamed_extra();
    void fix_path_seamed_extra2();

private:
    // The fix of a side edge (left, right and the extras) on its slot's cut line.
    void fix_path_seamed_side(int slot);
    // The walk both flips share: the cut and seam lines and the paths, x negated (else
    // y).
    void MirrorGore(bool negateX);

private:
    // ---- Turnarounds of the fibre head between runs (FiberPanel2dLoops.cpp), each
    // drawn with the panel's turnRadius; a new[] array with its count, 0 for none.
    Point2d* build_loop(Point2d a, Point2d b, Point2d c, Point2d d, int& count, bool crossed);
    Point2d* do_straight_loop(Point2d a, Point2d b, Point2d c, Point2d d, int& count);
    Point2d* do_straight_loop_wide(Point2d a, Point2d b, Point2d c, Point2d d, int& count);
    Point2d* do_crossed_loop(Point2d a, Point2d b, Point2d c, Point2d d, int& count);
    Point2d* turn_corner(Point2d a, Point2d b, Point2d c, int& count);
};
