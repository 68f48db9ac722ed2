// Fibre paths and groups laid onto a radial fibre panel by the steps the cross fibre
// panel takes, through the radial point rules, with no straight runs, no knockback and
// no fibre length.
#include "cutting/panels/FiberRadialPanel2d.h"
#include "cutting/panels/detail/FibrePieces.h"

#include "fibres/library/CFiberHeadConfig.h"
#include "fibres/library/CFiberMachine.h"
#include "geometry/GeomUtil.h"
#include "geometry/NewArray.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <vector>

// Turns fibre paths given in 3D on the sail into 2D paths stored on this panel, by two routes.
// AddFiberPath maps one path point by point, adds the crossings where it enters or leaves, and
// stores at most one result. AddFiberGroup refills the shared pieces list through flatten_path,
// whose rules call back into this panel's point and edge tests, and hands it to Spread. For a
// machine that uses turns, LayRuns then works on the lists Spread returned, through callbacks into
// this panel. Both routes store through add_detail_line.
void FiberRadialPanel2d::AddFiberPath(Point3i* points, int count, int group, int headConfig)
{
    if (points == nullptr || count < 1)
        return;
    // The entry point can add one point to the path.
    std::vector<Point2d> buffer(static_cast<size_t>(count) + 1, Point2d(0.0, 0.0));
    int n = 0;
    // Never cleared once set, so the extra entry point is added at most once and count + 1 slots
    // are enough.
    bool inside = false;
    Point3i tri;
    for (int i = 0; i < count; ++i) {
        const Point3i p = points[i];
        // The point goes straight into the next free slot; n moves on only when it is kept, so a
        // miss is overwritten later or cut off by the resize.
        if (find2d_from_3d_triangle(p, buffer[n], tri)) {
            Point2d e;
            // The crossing must come before the point just found, so that point moves up one slot.
            // With point 0 off the panel and points 1 and 2 on it, the buffer becomes crossing,
            // point 1, point 2 and n is 3.
            if (!inside && i > 0 && check_start_intersect(points[i - 1], p, e)) {
                buffer[n + 1] = buffer[n];
                buffer[n] = e;
                ++n;
            }
            // As on the cross fibre panel: a path that starts on the panel is on it from
            // its first point, so where it leaves it ends on the edge.
            inside = true;
            ++n;
        } else if (inside) {
            Point2d e;
            if (check_end_intersect(points[i - 1], p, e))
                buffer[n++] = e;
        }
    }
    if (n < 2)
        return;
    buffer.resize(static_cast<size_t>(n));
    int m = 0;
    // add_detail_line frees the array it is given, so it gets a new copy and not the vector's own
    // storage.
    Point2d* copy = newarray::Copy(buffer, m);
    add_detail_line(copy, m, group, headConfig);
}

void FiberRadialPanel2d::check_projected_intersect(std::vector<Point2d>& points)
{
    const size_t n = points.size();
    if (!projectedCheck || n <= 2)
        return;
    // The line carried on runs through a and b, the two points next to the end, which is why a
    // piece needs at least three points. The end itself only measures which hit is nearest, and
    // stays put when no cut line is met.
    auto carry = [&](Point2d& end, Point2d a, Point2d b) {
        bool met = false;
        Point2d best;
        for (int edge = 0; edge < kSlots; ++edge) {
            int nCut = 0;
            Point2d* cut = GetCut(edge, nCut);
            Point2d hit;
            if (cut == nullptr || nCut < 1 || GeomUtil::PolylineLineProjectedIntersect(cut, nCut, a, b, hit) == 0)
                continue;
            // end is not changed until all edges are tried, so every distance is taken from its
            // old place; on a tie the lower edge index stays.
            if (!met || (hit - end).norm() < (best - end).norm())
                best = hit;
            met = true;
        }
        if (met)
            end = best;
    };
    carry(points[0], points[1], points[2]);
    carry(points[n - 1], points[n - 2], points[n - 3]);
}

void FiberRadialPanel2d::flatten_path(const Point3d* points, int count)
{
    if (points == nullptr || count < 1)
        return;
    // One tri serves every lookup of this path; the rule holds it by reference, so it has to live
    // until Flatten returns.
    Point3i tri;
    fibrepieces::PointRules rules;
    rules.find = [&](Point3i p, Point2d& out) { return find2d_from_3d_triangle(p, out, tri); };
    rules.pointEdge = [this](Point3i p, Point2d& out) { return check_point_edge(p, out); };
    rules.startCross = [this](Point3i a, Point3i b, Point2d& out) { return check_start_intersect(a, b, out); };
    rules.endCross = [this](Point3i a, Point3i b, Point2d& out) { return check_end_intersect(a, b, out); };
    if (GetLuff() && GetHead() && GetFoot())
        rules.luffEdge = [this](Point3i p, Point2d& out) { return check_luff_edge(p, out); };
    rules.projected = [this](std::vector<Point2d>& piece) { check_projected_intersect(piece); };
    fibrepieces::Flatten(points, count, rules, pieces);
}

// The parameter paths hides the member of the same name; the stored list is reached here only
// through add_detail_line.
void FiberRadialPanel2d::AddFiberGroup(Point3d** paths, int numPaths, int* counts, int group, int headConfig)
{
    // Cleared before the input is checked, so a call with no paths also drops the last group's
    // pieces.
    pieces.clear();
    if (paths != nullptr && counts != nullptr)
        for (int i = 0; i < numPaths; ++i)
            flatten_path(paths[i], counts[i]);
    if (pieces.empty())
        return;
    CFiberHeadConfig* config = GetGlobalSettings()->GetFiberHeadConfigLib().Find(headConfig);
    auto store = [&](const std::vector<Point2d>& points) {
        int n = 0;
        Point2d* copy = newarray::Copy(points, n);
        add_detail_line(copy, n, group, headConfig);
    };
    std::vector<PieceList> lists = fibrepieces::Spread(pieces, fibreMachine, config, store, [](const path_t&) {});
    // Without turns the work ends here, and the allowances and turnRadius keep the values of an
    // earlier group.
    if (fibreMachine == nullptr || !fibreMachine->GetUseTurn())
        return;
    const fibrepieces::Allowances a = fibrepieces::AllowancesFor(
        *fibreMachine, group, seamOnTop, GetHead(), GetFoot(), GetSeamWidthFromType(PanelEnums::SEAM_WIDTH_CROSS_TOP),
        GetSeamWidthFromType(PanelEnums::SEAM_WIDTH_CROSS_BOTTOM), footExcess);
    // Set before LayRuns, because the callbacks read these members when they run and not when they
    // are created.
    topAllowance = a.top;
    bottomAllowance = a.bottom;
    sideAllowance = a.side;
    turnRadius = a.turnRadius;
    fibrepieces::RunOps ops;
    ops.buildAllowance = [this] { build_allowance(); };
    ops.turnaroundExcess = [this](std::vector<path_t*>& view) { add_turnaround_excess(view, 2, topAllowance); };
    ops.merge = [this](std::vector<path_t*>& view, int& n) {
        return fibreMachine->GetCurvedLoops() ? merge_paths_loops(view, n) : merge_paths(view, n);
    };
    // Takes the group number LayRuns passes in, unlike store above, which uses this call's group.
    ops.store = [this, headConfig](Point2d* points, int n, int g) { add_detail_line(points, n, g, headConfig); };
    fibrepieces::LayRuns(lists, group, ops);
}
