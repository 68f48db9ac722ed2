// The radial panel as the source of other pieces: a cross panel taken over for a
// window layout, the ply of a reinforcement patch cut from a developed panel (flat and,
// for the 3D view, on the sail), the pieces a window leaves of a panel, and detail
// lines and texts copied between panels.
#include "cutting/panels/RadialPanel2d.h"

#include "cutting/panels/CrossPanel2d.h"
#include "cutting/panels/PlyPanelHelper.h"
#include "geometry/GeomUtil.h"
#include "geometry/NewArray.h"
#include "geometry/Point3d.h"

#include <algorithm>
#include <memory>

namespace {

// The head patch and a gaff topsail's head (a location without a name).
constexpr int kHeadLocation = 0;
constexpr int kGaffTopsailHeadLocation = 9;

double PlyDistance(const Point3i& a, const Point3i& b) { return Point3d(b - a).norm(); }

using Points2d = std::unique_ptr<Point2d[]>;

// The points of a run from its first point up to the crossing, on the sail.
std::vector<Point3i> RunUpTo(std::vector<Point3i>& run, Point3i crossing)
{
    int m = 0;
    std::unique_ptr<Point3i[]> part(GeomUtil::GetPointsFromPolyLineByPositions(
        run.data(), static_cast<int>(run.size()), run.front(), crossing, m));
    if (part == nullptr || m < 1)
        return {};
    return std::vector<Point3i>(part.get(), part.get() + m);
}

// The outline points between its crossings with the two runs in one view of the sail
// (x-z or y-z): each run's crossing, and the segment ends passed while only one of
// them was known.
template <class Crossing>
bool CrossBothRuns(Point3i* outline, int count, std::vector<Point3i>& run1, std::vector<Point3i>& run2,
                   Crossing crossing, Point3i& x1, Point3i& x2, std::vector<Point3i>& between)
{
    bool found1 = false;
    bool found2 = false;
    between.clear();
    for (int i = 0; i + 1 < count && !(found1 && found2); ++i) {
        double len = 0.0;
        if (!found1)
            found1 = crossing(run1.data(), static_cast<int>(run1.size()), outline[i], outline[i + 1], x1, len);
        if (!found2)
            found2 = crossing(run2.data(), static_cast<int>(run2.size()), outline[i], outline[i + 1], x2, len);
        if (found1 != found2)
            between.push_back(outline[i + 1]);
    }
    return found1 && found2;
}

} // namespace

// ---- A cross panel taken over.

void RadialPanel2d::CopyFromCrossPanelPointer(CrossPanel2d* cross)
{
    if (cross == nullptr)
        return;
    Panel2d::CopyFromPointer(cross);
    // The cross panel has four edges; the slots beyond them stay empty.
    for (int edge = BOTTOM; edge <= RIGHT; ++edge) {
        int n = 0;
        Point2d* cut = cross->GetCut(edge, n);
        cuts.Set(edge, cut && n > 0 ? GeomUtil::CopyPoints(cut, n) : nullptr, n);
        Point2d* seam = cross->GetSeam(edge, n);
        seams.Set(edge, seam && n > 0 ? GeomUtil::CopyPoints(seam, n) : nullptr, n);
        Point2d* tab = cross->GetTab(edge, n);
        tabs.Set(edge, tab && n > 0 ? GeomUtil::CopyPoints(tab, n) : nullptr, n);
    }
    SetFanCutRadial(true);
}

// ---- The ply of a reinforcement patch.

Point2d* RadialPanel2d::MakeSecondPly(Point2d* alignLine, int alignCount, bool alignLeft, Point2d* outline,
                                      int outlineCount, int& outCount, Point3i startPoint, bool firstPanel,
                                      bool lastPanel, PatchLocation::Type location)
{
    outCount = 0;
    validPly = false;
    if (alignLine == nullptr || alignCount < 1)
        return nullptr;
    revert_pre_seams(false);

    // a lies along the line, b opposite, c takes the crossing line, k may keep its own.
    int a = LEFT;
    int b = RIGHT;
    int c = TOP;
    int k = BOTTOM;
    bool reverseB = false;
    bool reverseC = false;
    if (alignLeft) {
        if (lastPanel && foot && static_cast<int>(location) != kGaffTopsailHeadLocation) {
            b = BOTTOM;
            c = RIGHT;
            k = -1;
            reverseC = true;
        }
    } else {
        a = RIGHT;
        b = LEFT;
        reverseC = true;
        if (lastPanel && foot) {
            GeomUtil::Reverse(cuts.lines[BOTTOM], cuts.counts[BOTTOM]);
            b = BOTTOM;
            c = LEFT;
            k = -1;
            reverseB = true;
        }
    }
    if (cuts.lines[a] == nullptr || cuts.counts[a] < 1 || cuts.lines[b] == nullptr || cuts.counts[b] < 1)
        return nullptr;
    const bool head = static_cast<int>(location) == kHeadLocation;
    if (head) {
        // The edges then run down from the head.
        GeomUtil::Reverse(cuts.lines[a], cuts.counts[a]);
        GeomUtil::Reverse(cuts.lines[b], cuts.counts[b]);
        c = BOTTOM;
        k = TOP;
    }
    if (k >= 0) {
        const bool touches = cuts.lines[k] != nullptr && cuts.counts[k] > 0 &&
                             (cuts.lines[k][0] == cuts.lines[a][0] ||
                              cuts.lines[k][cuts.counts[k] - 1] == cuts.lines[b][0]);
        if (!touches)
            k = -1;
    }

    // Where along the line this ply starts: a patch whose corner lies off the panel's
    // first point starts that far along.
    Point2d start = alignLine[0];
    double along = 0.0;
    if (firstPanel && startPoint != Point3i(0, 0, 0) && points3d != nullptr && pointCount > 0) {
        along = PlyDistance(points3d[0], startPoint);
        start = GeomUtil::PointOnPolyLine(alignLine, alignCount, along);
    }
    Translate(cuts.lines[a][0] - start);

    Point2d* lineA = cuts.lines[a];
    const int nA = cuts.counts[a];
    const double chordA = (lineA[nA - 1] - lineA[0]).norm();
    const double chordLine = (alignLine[alignCount - 1] - alignLine[0]).norm();
    Point2d endOnA = lineA[nA - 1];
    Point2d endOnLine = alignLine[alignCount - 1];
    if (chordLine + along > chordA)
        endOnLine = GeomUtil::PointOnPolyLineStraightDistance(alignLine, alignCount, chordA);
    else
        endOnA = GeomUtil::PointOnPolyLineStraightDistance(lineA, nA, chordLine + along);
    Rotate((endOnA - lineA[0]).angle_between(endOnLine - alignLine[0]), lineA[0]);

    int m = 0;
    Points2d crossing(firstPanel ? GeomUtil::GetSegmentPointsPlanes(outline, outlineCount, nullptr, 0, cuts.lines[b],
                                                                    cuts.counts[b], m, false)
                                 : GeomUtil::GetSegmentPointsPlanes(outline, outlineCount, cuts.lines[a],
                                                                    cuts.counts[a], cuts.lines[b], cuts.counts[b], m,
                                                                    lastPanel));
    if (crossing == nullptr)
        return nullptr;
    int mA = 0;
    int mB = 0;
    Points2d partA;
    Points2d partB;
    if (m >= 1) {
        partA.reset(GeomUtil::GetPointsFromPolyLineByPositions(cuts.lines[a], cuts.counts[a], crossing[0], mA));
        partB.reset(GeomUtil::GetPointsFromPolyLineByPositions(cuts.lines[b], cuts.counts[b], crossing[m - 1], mB));
    }
    if (partA == nullptr || partB == nullptr || m < 2 || mA < 2 || mB < 2)
        return nullptr;
    // The crossing line meets both edges exactly.
    crossing[0] = partA[mA - 1];
    crossing[m - 1] = partB[mB - 1];
    outCount = mB;
    Point2d* farEdge = GeomUtil::CopyPoints(partB.get(), mB);

    if (head) {
        GeomUtil::Reverse(partA.get(), mA);
        GeomUtil::Reverse(partB.get(), mB);
    }
    if (reverseB)
        GeomUtil::Reverse(partB.get(), mB);
    if (reverseC)
        GeomUtil::Reverse(crossing.get(), m);

    for (int slot = BOTTOM; slot <= EXTRA; ++slot)
        if (slot != k)
            cuts.Set(slot, nullptr, 0);
    cuts.Set(a, partA.release(), mA);
    cuts.Set(b, partB.release(), mB);
    cuts.Set(c, crossing.release(), m);

    plyCutEdge = c;
    // Only the head (gaff) excess survives on a ply; its other edges are cut, not hemmed.
    luffExcess = leechExcess = footExcess = 0.0;
    luffTabling = leechTabling = footTabling = gaffTabling = 0.0;
    validPly = true;
    plyAlignRight = !alignLeft;
    return farEdge;
}

void RadialPanel2d::TrimSecondPlyToOutline3D(Point3i* outline, int count, Point3i reference)
{
    if (outline == nullptr || count < 2 || edge1.empty() || edge2.empty())
        return;
    // Worked on copies: a ply whose outline misses a run keeps its runs as they were.
    std::vector<Point3i> run1 = edge1;
    std::vector<Point3i> run2 = edge2;
    Point3i x1;
    Point3i x2;
    std::vector<Point3i> between;
    if (!CrossBothRuns(outline, count, run1, run2, GeomUtil::PolylineLineIntersectXZ, x1, x2, between) &&
        !CrossBothRuns(outline, count, run1, run2, GeomUtil::PolylineLineIntersectYZ, x1, x2, between))
        return;

    const auto startsFar = [&](const std::vector<Point3i>& run) {
        return PlyDistance(run.back(), reference) < PlyDistance(run.front(), reference);
    };
    const bool reversed1 = startsFar(run1);
    if (reversed1)
        std::reverse(run1.begin(), run1.end());
    if (startsFar(run2))
        std::reverse(run2.begin(), run2.end());
    std::vector<Point3i> part1 = RunUpTo(run1, x1);
    std::vector<Point3i> part2 = RunUpTo(run2, x2);
    if (part1.empty() || part2.empty())
        return;

    if (between.size() > 1 && PlyDistance(between.back(), part1.back()) < PlyDistance(between.front(), part1.back()))
        std::reverse(between.begin(), between.end());
    std::vector<Point3i> newRun1 = part1;
    newRun1.insert(newRun1.end(), between.begin(), between.end());
    newRun1.push_back(part2.back());
    const int n1 = static_cast<int>(newRun1.size());
    int n2 = n1;
    std::unique_ptr<Point3i[]> resampled(
        GeomUtil::Interpolate(part2.data(), static_cast<int>(part2.size()), n2, 1.0));
    if (resampled == nullptr || n2 < 1)
        return;

    edge1 = std::move(newRun1);
    edge2.assign(resampled.get(), resampled.get() + n2);
    // The runs' parts stay within the new runs.
    nLeft = std::min(nLeft, n1);
    nLuffExtra = std::min(nLuffExtra, nLeft);
    nLeftExtra = std::min(nLeftExtra, nLeft - nLuffExtra);
    for (int* counter : {&nRightTop, &nRightExtra, &nBottomExtra, &nLeechExtra, &nBottom})
        if (nLeechExtra + nBottom + nBottomExtra + nRightExtra + nRightTop > n2)
            *counter = std::max(0, n2 - (nLeechExtra + nBottom + nBottomExtra + nRightExtra + nRightTop - *counter));

    // The flat points no longer match the new mesh; one count serves both arrays.
    FreeDevelopedPoints();
    pointCount = n1 + n2;
    points3d = new Point3i[static_cast<size_t>(pointCount)];
    std::copy(edge1.begin(), edge1.end(), points3d);
    std::copy(edge2.begin(), edge2.end(), points3d + n1);
    tris.clear();
    const auto addTriangle = [&](int p, int q, int r) {
        if (std::max({p, q, r}) < pointCount)
            tris.push_back(reversed1 ? Point3i(p, r, q) : Point3i(p, q, r));
    };
    for (int i = 0; i + 1 < n1; ++i) {
        addTriangle(i, i + 1, n1 + i);
        if (n1 + i + 1 < pointCount)
            addTriangle(i + 1, n1 + i + 1, n1 + i);
    }
    if (n2 > n1)
        addTriangle(n1 - 1, pointCount - 1, pointCount - 2);
    ply3dDone = true;
}

// ---- Window pieces.

bool RadialPanel2d::CutWindowPanel(std::vector<Point2d>& window, int index)
{
    std::vector<Point2d> outline = window;
    if (MirrorsFlippedOrSpun())
        for (Point2d& p : outline)
            p.x = flipReference.x - p.x;

    PlyPanelHelper helper;
    for (int slot = 0; slot < kSlots; ++slot) {
        if (cuts.lines[slot] == nullptr || cuts.counts[slot] <= 0)
            continue;
        if (index == 0)
            helper.InsertEdgeCutToPerimeterPanelFirst(cuts.lines[slot], cuts.counts[slot], seams.lines[slot],
                                                      seams.counts[slot], slot, outline);
        else
            helper.InsertEdgeCutToPerimeterPanelEnd(cuts.lines[slot], cuts.counts[slot], seams.lines[slot],
                                                    seams.counts[slot], slot, outline);
    }
    for (int slot = 0; slot < kSlots; ++slot)
        if (cuts.lines[slot] != nullptr && cuts.counts[slot] > 0 && !helper.FindEdge(slot))
            helper.InsertConnectedEdge(cuts.lines[slot], cuts.counts[slot], seams.lines[slot], seams.counts[slot],
                                       slot);
    for (std::vector<Point2d>& piece : GeomUtil::GetPolylinesCutToPerimeter(outline, GetCutPerimeter(false, 0)))
        helper.InsertConnectedEdge(piece.data(), static_cast<int>(piece.size()), nullptr, 0, -1);

    int edges = 0;
    for (int slot = 0; slot < kSlots; ++slot) {
        int n = 0;
        Point2d* cut = helper.GetEdgePoints(slot, n);
        cuts.Set(slot, cut, n);
        Point2d* seam = helper.GetSeamPoints(slot, n);
        seams.Set(slot, seam, n);
        preSeamCuts.Set(slot, nullptr, 0);
        if (cut != nullptr)
            ++edges;
    }
    windowCutPanel = index;
    if (edges <= 2)
        return false;
    TrimExtrasToPerimeter();
    return true;
}

// ---- Detail lines and texts.

void RadialPanel2d::CopyExtras(std::vector<Panel2d::extra_line*> lines, std::vector<Panel2d::extra_text*> texts)
{
    // The copies are made before the panel's own records go, which may be among those
    // given.
    std::vector<extra_line*> lineCopies;
    for (const extra_line* line : lines) {
        auto* copy = new extra_line;
        copy->points = line->points;
        lineCopies.push_back(copy);
    }
    std::vector<extra_text*> textCopies;
    CopyExtraText(texts, textCopies);
    for (extra_line* line : extraLines)
        delete line;
    for (extra_text* text : extraTexts)
        delete text;
    extraLines = std::move(lineCopies);
    extraTexts = std::move(textCopies);
}

void RadialPanel2d::CopyExtras(const RadialPanel2d& other) { CopyExtras(other.extraLines, other.extraTexts); }
