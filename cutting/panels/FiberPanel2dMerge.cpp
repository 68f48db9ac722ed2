// A fibre group's pieces joined into the one run the laying head follows, for both
// fibre panel kinds: each hands its own bottom and top lines to the shared rules.
#include "cutting/panels/FiberPanel2d.h"
#include "cutting/panels/FiberRadialPanel2d.h"
#include "cutting/panels/detail/FiberLoops.h"
#include "cutting/panels/detail/FibreMerge.h"
#include "geometry/NewArray.h"

#include <memory>

namespace {

using MergePiece = FiberPanel2d::path_t;

// Gives one view per piece, in group order, so a group of three pieces yields views 0, 1 and 2.
// Each span is writable and points into the piece's own points, so nothing is copied: the pieces
// must outlive the views, and their points must not be resized while a merge runs.
std::vector<fibremerge::PieceView> Views(const std::vector<MergePiece*>& group)
{
    std::vector<fibremerge::PieceView> views;
    views.reserve(group.size());
    for (MergePiece* piece : group)
        views.push_back({std::span<Point2d>(piece->points), piece->continued});
    return views;
}

// Last step of the four merge methods: the merged vector is local to the call, so its points are
// copied into an array that can outlive it, with the length reported through count.
Point2d* MergeHanded(const std::vector<Point2d>& merged, int& count)
{
    return newarray::Copy(merged, count);
}

// The span borrows the array without owning it, so the array must stay alive and unmoved for as
// long as the view is read.
std::span<const Point2d> MergeLineView(const Point2d* points, int n)
{
    return newarray::View(points, n);
}

// A builder's new[] array taken into a vector and freed.
std::vector<Point2d> Taken(Point2d* points, int count)
{
    // Ownership is taken before the vector is allocated, so the array is freed even if that
    // allocation throws. The array must come from new[], because this pointer releases it with
    // delete[].
    std::unique_ptr<Point2d[]> owned(points);
    const std::span<const Point2d> view = MergeLineView(owned.get(), count);
    // The returned vector is filled before the local owner is destroyed, so the view is still
    // valid during the copy.
    return {view.begin(), view.end()};
}

// The loop and corner-turn builders of a head turning on radius R.
fibremerge::LoopBuilders BuildersOf(double R)
{
    // R is captured by value, since the builders are called after this function has returned.
    return {[R](Point2d a, Point2d b, Point2d c, Point2d d, bool crossed) {
                int n = 0;
                // The builder runs in its own statement so that n is set before it is read; nested
                // inside the call to Taken, the two arguments could be evaluated in either order.
                Point2d* loop = fiberloops::build_loop(a, b, c, d, R, n, crossed);
                return Taken(loop, n);
            },
            [R](Point2d a, Point2d b, Point2d c) {
                int n = 0;
                Point2d* arc = fiberloops::turn_corner(a, b, c, R, n);
                return Taken(arc, n);
            }};
}

} // namespace

// ---- The cross fibre panel: cut lines 0 (bottom) and 2 (top), allowance lines alike.

namespace {

// The cut lines are fetched anew on each call, so a query sees the panel's current lines. Cut and
// allowance lines share the indices 0 and 2 and must stay paired, bottom first.
fibremerge::PanelLines LinesOf(FiberPanel2d& panel, const std::array<std::vector<Point2d>, 4>& allowance)
{
    int nBottom = 0;
    int nTop = 0;
    const Point2d* bottom = panel.GetCutPoints(0, nBottom);
    const Point2d* top = panel.GetCutPoints(2, nTop);
    return {MergeLineView(bottom, nBottom), MergeLineView(top, nTop), allowance[0], allowance[2]};
}

} // namespace

Point2d* FiberPanel2d::merge_paths(std::vector<path_t*>& group, int& count)
{
    std::vector<fibremerge::PieceView> views = Views(group);
    return MergeHanded(fibremerge::MergeShort(views, LinesOf(*this, allowanceLines)), count);
}

Point2d* FiberPanel2d::merge_paths_loops(std::vector<path_t*>& group, int& count)
{
    std::vector<fibremerge::PieceView> views = Views(group);
    const fibremerge::PanelLines lines = LinesOf(*this, allowanceLines);
    // The same turnRadius goes to the merge rules and into the builders, so the loops are built on
    // the radius the rules work with.
    return MergeHanded(fibremerge::MergeLoops(views, lines, turnRadius, BuildersOf(turnRadius)), count);
}

bool FiberPanel2d::panel_intersect(Point2d p, Point2d q, Point2d& corner)
{
    return fibremerge::LeavesPanel(LinesOf(*this, allowanceLines), p, q, corner);
}

bool FiberPanel2d::panel_intersect(Point2d p, Point2d q)
{
    return fibremerge::Touches(LinesOf(*this, allowanceLines), p, q);
}

// Compares the two pieces' points alone; neither the panel's lines nor the continued flag plays a
// part.
bool FiberPanel2d::check_paths_crossed(const path_t* a, const path_t* b)
{
    return fibremerge::Crossed(a->points, b->points);
}

double FiberPanel2d::checkWinding(const Point2d* points, int count)
{
    return fibremerge::Winding(MergeLineView(points, count));
}

// ---- The radial fibre panel: its BOTTOM and TOP cut lines and allowance lines.

namespace {

// Here the allowance lines are raw arrays with a parallel array of lengths, so a line and its
// count must be taken at the same index.
fibremerge::PanelLines LinesOf(RadialPanel2d& panel, const Point2d* const* allowance, const int* counts)
{
    int nBottom = 0;
    int nTop = 0;
    const Point2d* bottom = panel.GetCutPoints(RadialPanel2d::BOTTOM, nBottom);
    const Point2d* top = panel.GetCutPoints(RadialPanel2d::TOP, nTop);
    constexpr int kBottom = RadialPanel2d::BOTTOM;
    constexpr int kTop = RadialPanel2d::TOP;
    return {MergeLineView(bottom, nBottom), MergeLineView(top, nTop), MergeLineView(allowance[kBottom], counts[kBottom]),
            MergeLineView(allowance[kTop], counts[kTop])};
}

} // namespace

Point2d* FiberRadialPanel2d::merge_paths(std::vector<path_t*>& group, int& count)
{
    std::vector<fibremerge::PieceView> views = Views(group);
    return MergeHanded(fibremerge::MergeShort(views, LinesOf(*this, allowanceLines.lines, allowanceLines.counts)), count);
}

Point2d* FiberRadialPanel2d::merge_paths_loops(std::vector<path_t*>& group, int& count)
{
    std::vector<fibremerge::PieceView> views = Views(group);
    return MergeHanded(fibremerge::MergeLoops(views, LinesOf(*this, allowanceLines.lines, allowanceLines.counts), turnRadius,
                                         BuildersOf(turnRadius)),
                  count);
}

bool FiberRadialPanel2d::panel_intersect(Point2d p, Point2d q, Point2d& corner)
{
    return fibremerge::LeavesPanel(LinesOf(*this, allowanceLines.lines, allowanceLines.counts), p, q, corner);
}

bool FiberRadialPanel2d::panel_intersect(Point2d p, Point2d q)
{
    return fibremerge::Touches(LinesOf(*this, allowanceLines.lines, allowanceLines.counts), p, q);
}

bool FiberRadialPanel2d::check_paths_crossed(const path_t* a, const path_t* b)
{
    return fibremerge::Crossed(a->points, b->points);
}

double FiberRadialPanel2d::checkWinding(const Point2d* points, int count)
{
    return fibremerge::Winding(MergeLineView(points, count));
}
