// A divided fibre panel hands its paths to its sub-panels: each takes the runs that lie
// inside it, ended on its edges and carried into the seams it carries.
#include "cutting/panels/FiberPanel2d.h"

#include "cutting/panels/CrossPanel2dSubPanel.h"
#include "geometry/GeomUtil.h"
#include "geometry/NewArray.h"

#include <memory>
#include <vector>

// The base build comes first because the loop works on the sub-panels it leaves in subPanels. Each
// then receives its runs before they are extended, since the extension needs paths to work on.
CrossPanel2d::vertical_panel* FiberPanel2d::build_verticals()
{
    vertical_panel* last = CrossPanel2d::build_verticals();
    for (vertical_panel* sub : subPanels) {
        add_fibers_sub(sub);
        sub->extend_fibers_to_top();
        sub->extend_fibers_to_bottom();
    }
    return last;
}

// Here runs are extended only at the top, and only when the seam is there.
CrossPanel2d::vertical_panel* FiberPanel2d::build_fancut()
{
    vertical_panel* last = CrossPanel2d::build_fancut();
    for (vertical_panel* sub : subPanels) {
        add_fibers_sub(sub);
        if (seamOnTop)
            sub->extend_fibers_to_top();
    }
    return last;
}

// Cuts each path into runs of consecutive inside points. If only points 1, 2 and 4 of 0 to 5 are
// inside, two paths result: 1 and 2, then 4, each closed by its edge crossings where found.
void FiberPanel2d::add_fibers_sub(vertical_panel* sub)
{
    if (sub == nullptr)
        return;
    for (const std::unique_ptr<stored_path_t>& path : paths) {
        const std::vector<Point2d>& p = path->points;
        const size_t n = p.size();
        if (n < 2)
            continue;
        for (size_t i = 0; i < n;) {
            if (!sub->inside_test(p[i])) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j + 1 < n && sub->inside_test(p[j + 1]))
                ++j;
            std::vector<Point2d> run;
            Point2d hit(0.0, 0.0);
            // A run beginning at the path's own first point has no segment before it and keeps
            // that end.
            if (i > 0 && sub->edge_intersect(&hit, p[i - 1], p[i]))
                run.push_back(hit);
            run.insert(run.end(), p.begin() + static_cast<std::ptrdiff_t>(i),
                       p.begin() + static_cast<std::ptrdiff_t>(j + 1));
            if (j + 1 < n && sub->edge_intersect(&hit, p[j], p[j + 1]))
                run.push_back(hit);
            int m = 0;
            Point2d* points = newarray::Copy(run, m);
            // Takes the pointer's address and may replace the array, so hold takes ownership only
            // afterwards.
            GeomUtil::RemoveDuplicates(&points, m);
            std::unique_ptr<Point2d[]> hold(points);
            const std::span<Point2d> kept = newarray::View(points, m);
            auto* made = new stored_path_t;
            made->points.assign(kept.begin(), kept.end());
            made->group = path->group;
            made->headConfig = path->headConfig;
            made->tapeStyle = -1;
            sub->fiberPaths.push_back(made);
            // Point j + 1 is outside or past the end, so no point enters two runs.
            i = j + 1;
        }
    }
}
