// A cross panel cut down for a reinforcement layer: a copy of the developed panel is
// cut to the part inside a patch (or reef patch) outline to make the second ply; radial
// panels cut out of a panel come back as its sub-panels; and knockback cut-outs drawn
// along the luff trim the panel's outline.
#include "cutting/panels/CrossPanel2d.h"

#include "cutting/panels/CrossPanel2dSubPanel.h"
#include "cutting/panels/RadialPanel2d.h"
#include "cutting/detail/PanelEdgeIndex.h"
#include "cutting/panels/detail/SeamLines.h"
#include "geometry/GeomUtil.h"
#include "geometry/NewArray.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

using seamlines::AsLine;
using seamlines::Line;
using seamlines::SetLine;

namespace {

constexpr int kPlyEdgeCount = paneledgeindex::kCrossEdges;
// Two crossings of one patch outline this near (0.1 mm) are one.
constexpr double kPlySameCrossing = 10.0;
// A point of the outline part this near (0.01 mm) to the reef corner is the corner.
constexpr double kAtCorner = 1.0;

// Strictly to the right of the directed line from a to b.
bool PlyRightOf(const Point2d& a, const Point2d& b, const Point2d& p)
{
    return (b - a).perp_dot(p - a) < 0.0;
}

// Strictly to the left, and neither of the line's own points.
bool LeftOfApart(const Point2d& a, const Point2d& b, const Point2d& p)
{
    return (b - a).perp_dot(p - a) > 0.0 && p != a && p != b;
}

// The outline part, as a vector; empty when the points do not lie along the line.
Line OutlinePart(const Point2d& a, const Point2d& b, Point2d* line, int count)
{
    int n = 0;
    Point2d* part = CrossPanel2d::get_outline_part(a, b, n, line, count);
    return newarray::Take(part, n);
}

// Reversed when its first coordinate (x, or y when byY) is larger than its last.
Line Ascending(Line line, bool byY)
{
    if (!line.empty() && (byY ? line.front().y > line.back().y : line.front().x > line.back().x))
        std::reverse(line.begin(), line.end());
    return line;
}

} // namespace

// ---- Crossings and outline parts.

void CrossPanel2d::DoEdgePointsIntersection(int edge, Point2d* outline, int n, std::vector<EdgeInter>& hits)
{
    if (edge < 0 || edge >= kPlyEdgeCount || cutPoints[edge] == nullptr || cutCount[edge] < 2)
        return;
    const Point2d* cut = cutPoints[edge];
    for (int k = 0; k + 1 < cutCount[edge]; ++k) {
        Point2d x;
        if (!GeomUtil::PolylineLineIntersect(outline, n, cut[k], cut[k + 1], x))
            continue;
        // An outline through a joint of the cut line meets both segments there.
        if (!hits.empty() && (x - hits.back().point).norm() < kPlySameCrossing)
            continue;
        hits.push_back({x, edge});
    }
}

Point2d* CrossPanel2d::get_outline_part(Point2d a, Point2d b, int& n, Point2d* line, int count)
{
    n = 0;
    double fa = 0.0;
    double fb = 0.0;
    if (line == nullptr || count < 1 || !GeomUtil::FindClosestPointOnPolyLineFraction(line, count, a, fa) ||
        !GeomUtil::FindClosestPointOnPolyLineFraction(line, count, b, fb))
        return nullptr;
    if (fa > fb)
        std::swap(fa, fb);
    const double length = GeomUtil::SumLength(line, count);
    return GeomUtil::GetPointsFromPolyLine(line, count, length * fa, length * fb, n);
}

void CrossPanel2d::CutEdgePointsToPatchOutline(int edge, Point2d a, Point2d b, std::vector<EdgeInter>& hits)
{
    if (edge < 0 || edge >= kPlyEdgeCount || cutPoints[edge] == nullptr)
        return;
    std::vector<Point2d> own;
    for (const EdgeInter& h : hits) {
        if (h.edge == edge && own.size() < 2)
            own.push_back(h.point);
    }
    Line cut = AsLine(cutPoints[edge], cutCount[edge]);
    Line kept;
    if (own.size() == 2) {
        kept = OutlinePart(own[0], own[1], cut.data(), static_cast<int>(cut.size()));
    } else if (own.size() == 1 && !cut.empty()) {
        // The part on the patch's side of the crossing: the side the dividing line
        // leaves the cut line's start on decides.
        const Point2d start = cut.front();
        if (LeftOfApart(a, b, start))
            kept = OutlinePart(own[0], cut.back(), cut.data(), static_cast<int>(cut.size()));
        else
            kept = OutlinePart(start, own[0], cut.data(), static_cast<int>(cut.size()));
    } else if (own.empty() && !cut.empty() && PlyRightOf(a, b, cut[cut.size() / 2])) {
        kept = cut;
    }
    SetLine(cutPoints[edge], cutCount[edge], kept);
}

// ---- Second plies.

bool CrossPanel2d::MakeSecondPlyPatch(Point2d* outline, int n, Point2d, bool wholeInside)
{
    auto exists = [this](int e) { return cutPoints[e] != nullptr && cutCount[e] > 0; };
    std::vector<EdgeInter> hits;
    bool existed[kPlyEdgeCount];
    for (int e = 0; e < kPlyEdgeCount; ++e) {
        existed[e] = exists(e);
        DoEdgePointsIntersection(e, outline, n, hits);
    }
    if (hits.size() == 2) {
        const Line part = OutlinePart(hits[0].point, hits[1].point, outline, n);
        if (part.size() > 1) {
            for (int e = 0; e < kPlyEdgeCount; ++e)
                CutEdgePointsToPatchOutline(e, part.front(), part.back(), hits);
            int replaced = -1;
            for (int e = 0; e < kPlyEdgeCount && replaced < 0; ++e) {
                if (existed[e] && !exists(e)) {
                    replaced = e;
                    // Bottom and top run left to right, the sides bottom to top.
                    SetLine(cutPoints[e], cutCount[e], Ascending(part, e == paneledgeindex::kLeft || e == paneledgeindex::kRight));
                }
            }
            if (exists(paneledgeindex::kBottom) && replaced != paneledgeindex::kBottom)
                build_bottom();
            if (exists(paneledgeindex::kTop) && replaced != paneledgeindex::kTop)
                build_top();
        }
        const int sides = int(exists(paneledgeindex::kLeft)) + int(exists(paneledgeindex::kTop)) + int(exists(paneledgeindex::kRight)) - int(!exists(paneledgeindex::kBottom));
        return sides > 0;
    }
    if (wholeInside && outline != nullptr && n >= 3 && exists(paneledgeindex::kBottom)) {
        const Point2d a = outline[1];
        const Point2d b = outline[n - 2];
        const Point2d first = cutPoints[paneledgeindex::kBottom][0];
        const Point2d last = cutPoints[paneledgeindex::kBottom][cutCount[paneledgeindex::kBottom] - 1];
        auto inside = [&a, &b](const Point2d& p) { return PlyRightOf(a, b, p) && p != a && p != b; };
        if (inside(first) && inside(last)) {
            build_bottom();
            if (exists(paneledgeindex::kTop))
                build_top();
            return true;
        }
    }
    return false;
}

bool CrossPanel2d::MakeSecondPlyReefPatch(Point2d* outline, int n, Point2d, Point2d corner, bool right)
{
    auto exists = [this](int e) { return cutPoints[e] != nullptr && cutCount[e] > 0; };
    auto answer = [&exists] {
        int lines = 0;
        for (int e = 0; e < kPlyEdgeCount; ++e)
            lines += exists(e) ? 1 : 0;
        return lines > 1;
    };
    std::vector<EdgeInter> hits;
    for (int e = 0; e < kPlyEdgeCount; ++e)
        DoEdgePointsIntersection(e, outline, n, hits);
    if (hits.size() != 2)
        return false;
    // The part lives only for the split: a vector frees it however the split ends.
    const Line part = OutlinePart(hits[0].point, hits[1].point, outline, n);
    if (part.size() <= 1)
        return answer();
    for (int e = 0; e < kPlyEdgeCount; ++e)
        CutEdgePointsToPatchOutline(e, part.front(), part.back(), hits);

    int at = -1;
    for (size_t i = 1; i < part.size() && at < 0; ++i) {
        if ((part[i] - corner).norm() <= kAtCorner)
            at = static_cast<int>(i);
    }
    Line side;
    Line bottom;
    if (exists(paneledgeindex::kBottom)) {
        side = part;
    } else if (at < 0) {
        bottom = part;
    } else {
        const auto split = part.begin() + at;
        Line before(part.begin(), split + 1);
        Line after(split, part.end());
        side = right ? before : after;
        bottom = right ? after : before;
    }
    const bool bottomReplaced = !bottom.empty();
    if (bottomReplaced)
        SetLine(cutPoints[paneledgeindex::kBottom], cutCount[paneledgeindex::kBottom], Ascending(bottom, false));
    if (!side.empty()) {
        const int e = right ? paneledgeindex::kRight : paneledgeindex::kLeft;
        SetLine(cutPoints[e], cutCount[e], Ascending(side, true));
    }
    if (exists(paneledgeindex::kBottom) && !bottomReplaced)
        build_bottom();
    if (exists(paneledgeindex::kTop))
        build_top();
    return answer();
}

// ---- Cut children.

void CrossPanel2d::AddCutChildPanel(RadialPanel2d* child)
{
    if (child == nullptr)
        return;
    auto sub = std::make_unique<vertical_panel>();
    for (int e = 0; e < vertical_panel::kEdges; ++e) {
        int n = 0;
        Point2d* cut = child->GetCut(e, n);
        if (cut != nullptr && n > 0)
            sub->set_edge(e, cut, n);
        n = 0;
        Point2d* seam = child->GetSeam(e, n);
        if (seam != nullptr && n > 0)
            sub->set_seam(e, seam, n);
    }
    subPanels.push_back(sub.release());
}

// ---- Knockback cut-outs.

void CrossPanel2d::SwapBottomAndLeftCuts()
{
    std::swap(cutPoints[paneledgeindex::kBottom], cutPoints[paneledgeindex::kLeft]);
    std::swap(cutCount[paneledgeindex::kBottom], cutCount[paneledgeindex::kLeft]);
}

bool CrossPanel2d::TrimKnockbackCutout(int index, bool trimOthers, bool trimThis)
{
    do_alignment();
    // The trim works on the first cut line: for a cross panel that is the luff side.
    SwapBottomAndLeftCuts();
    const bool trimmed = Panel2d::TrimKnockbackCutout(index, trimOthers, trimThis);
    SwapBottomAndLeftCuts();
    for (vertical_panel* sub : subPanels)
        sub->trim_knockback_cutout(index);
    // Turning the trimmed panel would move the cut-out off the sail's luff.
    knockbackTrimmed = true;
    return trimmed;
}

void CrossPanel2d::TrimKnockbackCutoutNoAlignment(int side)
{
    if (edgeExtraLines.empty())
        return;
    SwapBottomAndLeftCuts();
    Panel2d::TrimKnockbackCutout(side, true, true);
    SwapBottomAndLeftCuts();
}
