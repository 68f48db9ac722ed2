// The cross panel's plotter output: its cut lines read from the developed strip, plain
// or, for a spinnaker half, as the whole symmetric panel; and how deep each line bows
// away from its chord.
#include "cutting/panels/CrossPanel2d.h"

#include "cutting/zones/CSailCuttingPattern.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/NewArray.h"

#include <cmath>
#include <vector>

namespace {

constexpr int kOutputBottom = 0;
constexpr int kOutputLeft = 1;
constexpr int kOutputTop = 2;
constexpr int kOutputRight = 3;
constexpr int kOutputEdgeCount = 4;
// Points closer than this (model units) coincide.
constexpr double kCoincident = 1.0;

void FreeOutputLine(Point2d*& line, int& count)
{
    delete[] line;
    line = nullptr;
    count = 0;
}

} // namespace

void CrossPanel2d::ClearOutputLines()
{
    for (int e = 0; e < kOutputEdgeCount; ++e) {
        FreeOutputLine(cutPoints[e], cutCount[e]);
        FreeOutputLine(seamPoints[e], seamCount[e]);
        FreeOutputLine(tabPoints[e], tabCount[e]);
    }
}

void CrossPanel2d::EdgeLinesFromStrip(std::vector<Point2d>& bottom, std::vector<Point2d>& top) const
{
    bottom.clear();
    top.clear();
    if (points2d == nullptr || tris2d == nullptr || numTris <= 0)
        return;
    const int odd = numTris % 2;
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
        const int v = tris2d[numTris - 1].y;
        (v != pointCount - 1 ? bottom : top).push_back(points2d[v]);
    }
    // A panel that ends in a point on its left is closed there.
    if (numLeft == 0 && !top.empty() && !bottom.empty() && top.front() != bottom.front())
        top.insert(top.begin(), bottom.front());
}

void CrossPanel2d::KeepOutputSettings(CSailCuttingPattern* pattern, const CPanelSeamData& seams)
{
    // Fresh cut lines: the seams may be built on them.
    seamsOnCutLines = false;
    for (int e = 0; e < kOutputEdgeCount; ++e)
        cutLength[e] = cutPoints[e] != nullptr ? GeomUtil::SumLength(cutPoints[e], cutCount[e]) : 0.0;
    if (pattern != nullptr) {
        luffExcess = pattern->GetLuffExcess();
        leechExcess = pattern->GetLeechExcess();
        footExcess = pattern->GetFootExcess();
        gaffExcess = pattern->GetGaffExcess();
        luffTabling = pattern->GetLuffTabling();
        leechTabling = pattern->GetLeechTabling();
        footTabling = pattern->GetFootTabling();
        gaffTabling = pattern->GetGaffTabling();
    }
    seamData = seams;
    cuttingPattern = pattern;
}

void CrossPanel2d::BuildPlotterOutput(CSailCuttingPattern* pattern, CPanelSeamData seams)
{
    BuildOutputSimple(pattern, seams);
    BuildSeams();
}

void CrossPanel2d::BuildPlotterOutputSpin(CSailCuttingPattern* pattern, CPanelSeamData seams)
{
    BuildOutputSpin(pattern, seams);
    BuildSeams();
}

void CrossPanel2d::BuildOutputSimple(CSailCuttingPattern* pattern, CPanelSeamData seams)
{
    // A spinnaker half's development leaves the flag set: its output is the whole
    // symmetric panel.
    if (spinDevelopment) {
        BuildOutputSpin(pattern, seams);
        return;
    }
    ClearOutputLines();
    std::vector<Point2d> bottom;
    std::vector<Point2d> top;
    EdgeLinesFromStrip(bottom, top);
    cutPoints[kOutputBottom] = newarray::CopyOrNull(bottom, cutCount[kOutputBottom]);
    cutPoints[kOutputTop] = newarray::CopyOrNull(top, cutCount[kOutputTop]);
    cutPoints[kOutputLeft] = newarray::CopyOrNull(newarray::View(left2d, numLeft), cutCount[kOutputLeft]);
    cutPoints[kOutputRight] = newarray::CopyOrNull(newarray::View(right2d, numRight), cutCount[kOutputRight]);
    for (int e = 0; e < kOutputEdgeCount; ++e) {
        if (cutPoints[e] != nullptr)
            GeomUtil::RemoveDuplicates(&cutPoints[e], cutCount[e]);
    }
    KeepOutputSettings(pattern, seams);
}

namespace {

// The line followed by its mirror image about x = 0 walked back, the point on the
// centre line once: m points give 2m - 1.
std::vector<Point2d> Symmetric(const std::vector<Point2d>& half)
{
    std::vector<Point2d> whole = half;
    for (int i = static_cast<int>(half.size()) - 2; i >= 0; --i)
        whole.emplace_back(-half[static_cast<size_t>(i)].x, half[static_cast<size_t>(i)].y);
    return whole;
}

} // namespace

void CrossPanel2d::BuildOutputSpin(CSailCuttingPattern* pattern, CPanelSeamData seams)
{
    if (seamsBuilt)
        ClearOutputLines();
    std::vector<Point2d> bottom;
    std::vector<Point2d> top;
    EdgeLinesFromStrip(bottom, top);
    std::vector<Point2d> left(left2d != nullptr ? left2d : nullptr, left2d != nullptr ? left2d + numLeft : nullptr);

    // The half's right edge lies on the centre line: turned upright with its bottom end
    // at the origin. A centre line whose ends coincide (within a model unit) has no
    // direction and is not turned; a level one is turned a quarter turn.
    alignmentAngle = 0.0;
    alignmentOffset = Point2d(0.0, 0.0);
    if (!bottom.empty() && !top.empty()) {
        const Point2d d = top.back() - bottom.back();
        if (d.norm() < kCoincident)
            alignmentAngle = 0.0;
        else if (d.y != 0.0)
            alignmentAngle = std::atan(d.x / d.y);
        else if (d.x != 0.0)
            alignmentAngle = std::copysign(modelunits::kHalfPi, d.x);
        alignmentOffset = bottom.back().rotate(alignmentAngle);
    }
    for (std::vector<Point2d>* line : {&bottom, &top, &left}) {
        for (Point2d& p : *line)
            p = p.rotate(alignmentAngle) - alignmentOffset;
    }
    std::vector<Point2d> right = left;
    for (Point2d& p : right)
        p.x = -p.x;

    for (int e = 0; e < kOutputEdgeCount; ++e)
        delete[] cutPoints[e];
    cutPoints[kOutputBottom] = newarray::CopyOrNull(Symmetric(bottom), cutCount[kOutputBottom]);
    cutPoints[kOutputTop] = newarray::CopyOrNull(Symmetric(top), cutCount[kOutputTop]);
    cutPoints[kOutputLeft] = newarray::CopyOrNull(left, cutCount[kOutputLeft]);
    cutPoints[kOutputRight] = newarray::CopyOrNull(right, cutCount[kOutputRight]);
    KeepOutputSettings(pattern, seams);
}

void CrossPanel2d::RevertToSimpleOutput()
{
    seamsOnCutLines = false;
    DeleteSubPanels();
    for (int e = 0; e < kOutputEdgeCount; ++e) {
        // An edge the seams never copied keeps its cut line.
        if (preSeamPoints[e] != nullptr) {
            delete[] cutPoints[e];
            cutPoints[e] = preSeamPoints[e];
            cutCount[e] = preSeamCount[e];
            preSeamPoints[e] = nullptr;
            preSeamCount[e] = 0;
        }
        FreeOutputLine(seamPoints[e], seamCount[e]);
    }
}

Point2d* CrossPanel2d::GetCutPoints(int edge, int& n)
{
    return GetCut(edge, n);
}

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
        const double fraction = chord > 0.0 ? (c - first).norm() / chord : 0.0;
        const double depth = (line[i] - c).norm();
        const bool left = (last - c).perp_dot(line[i] - c) > 0.0;
        depths.emplace_back(fraction, left ? depth : -depth);
    }
    depths.emplace_back(1.0, 0.0);
    return depths;
}
