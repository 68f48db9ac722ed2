// The cross panel's cut lines, read from the developed strip, and how deep each line
// bows away from its chord.
#include "cutting/CrossPanel2d.h"

#include "geometry/GeomUtil.h"
#include "geometry/NewArray.h"

#include <cmath>
#include <vector>

namespace {

// These four numbers index cutPoints, cutCount and cutLength, and the loops below run from kBottom
// to kRight, so they must stay consecutive with those two at the ends.
constexpr int kBottom = 0;
constexpr int kLeft = 1;
constexpr int kTop = 2;
constexpr int kRight = 3;

bool ValidEdge(int edge)
{
    return edge >= kBottom && edge <= kRight;
}

} // namespace

// Can be run again: the old lines are freed first, and a panel without a strip ends up with empty
// bottom and top lines.
void CrossPanel2d::BuildCutLines()
{
    for (int e = kBottom; e <= kRight; ++e) {
        delete[] cutPoints[e];
        cutPoints[e] = nullptr;
        cutCount[e] = 0;
        cutLength[e] = 0.0;
    }
    std::vector<Point2d> bottom;
    std::vector<Point2d> top;
    if (points2d != nullptr && tris2d != nullptr && numTris > 0) {
        const int odd = numTris % 2;
        // Triangles come in pairs, one pair a band: the first triangle's x is on the bottom line,
        // its z on the top. With numTris 5, k takes 0 and 1, triangle 3 closes both lines and
        // triangle 4 adds one last point.
        for (int k = 0; k < numTris / 2; ++k) {
            bottom.push_back(points2d[tris2d[2 * k].x]);
            top.push_back(points2d[tris2d[2 * k].z]);
        }
        // The strip's last full band closes both lines; a single triangle has none.
        const int closing = numTris - odd - 1;
        if (closing >= 0) {
            bottom.push_back(points2d[tris2d[closing].x]);
            top.push_back(points2d[tris2d[closing].y]);
        }
        if (odd == 1) {
            // The extra point goes to the top line only if it is the last point of the strip,
            // otherwise to the bottom line.
            const int v = tris2d[numTris - 1].y;
            (v != pointCount - 1 ? bottom : top).push_back(points2d[v]);
        }
        // A panel that ends in a point on its left is closed there.
        if (numLeft == 0 && !top.empty() && !bottom.empty() && top.front() != bottom.front())
            top.insert(top.begin(), bottom.front());
    }
    cutPoints[kBottom] = newarray::CopyOrNull(bottom, cutCount[kBottom]);
    cutPoints[kTop] = newarray::CopyOrNull(top, cutCount[kTop]);
    cutPoints[kLeft] = newarray::CopyOrNull(newarray::View(left2d, numLeft), cutCount[kLeft]);
    cutPoints[kRight] = newarray::CopyOrNull(newarray::View(right2d, numRight), cutCount[kRight]);
    for (int e = kBottom; e <= kRight; ++e) {
        if (cutPoints[e] == nullptr)
            continue;
        // Duplicates go before the length is taken.
        GeomUtil::RemoveDuplicates(&cutPoints[e], cutCount[e]);
        cutLength[e] = GeomUtil::SumLength(cutPoints[e], cutCount[e]);
    }
}

void CrossPanel2d::BuildOutputSimple(CSailCuttingPattern* pattern, CPanelSeamData seams)
{
    BuildCutLines();
    Panel2d::BuildOutputSimple(pattern, seams);
    cuttingPattern = pattern;
}

// Hands out the panel's own array, not a copy: the next BuildCutLines frees it. A bad edge number
// gives null and n = 0.
Point2d* CrossPanel2d::GetCutPoints(int edge, int& n)
{
    if (!ValidEdge(edge)) {
        n = 0;
        return nullptr;
    }
    n = cutCount[edge];
    return cutPoints[edge];
}

// Each inner point becomes a pair: the fraction along the chord and the signed distance from it.
// For (0,0), (5,2), (10,0) the chord is 10 and the middle point gives 0.5 and a depth of 2. A line
// of two points or fewer gives an empty result.
std::vector<Point2d> CrossPanel2d::GetEdgeDepthFunction(int edge)
{
    int n = 0;
    const Point2d* line = GetCutPoints(edge, n);
    std::vector<Point2d> depths;
    if (line == nullptr || n <= 2)
        return depths;
    const Point2d first = line[0];
    const Point2d last = line[n - 1];
    const double chord = (last - first).norm();
    depths.emplace_back(0.0, 0.0);
    for (int i = 1; i + 1 < n; ++i) {
        const Point2d c = GeomUtil::FindClosestPointOnLine(first, last, line[i]);
        // A line that ends where it starts has a chord of 0, so the division is skipped.
        const double fraction = chord > 0.0 ? (c - first).norm() / chord : 0.0;
        const double depth = (line[i] - c).norm();
        const bool left = (last - c).perp_dot(line[i] - c) > 0.0;
        depths.emplace_back(fraction, left ? depth : -depth);
    }
    depths.emplace_back(1.0, 0.0);
    return depths;
}
