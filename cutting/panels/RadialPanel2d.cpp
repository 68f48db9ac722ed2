// The radial panel's construction, deep copy and ownership, the 3D edge runs its
// builders give it, and the edges, lines and measures read back from them.
#include "cutting/panels/RadialPanel2d.h"

#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/NewArray.h"
#include "geometry/Point3d.h"
#include "sail/details/PanelRasterImage.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <span>

int RadialPanel2d::ZONE_EDGE_SHAPING_METHOD = 0;

namespace {

// The distances the run setters filter by, model units.
constexpr double kRightAppendTol = 5.0;
constexpr double kBottomTol = 5.0;
constexpr double kTopTol = 3.0;
// Two run ends closer than this (0.1 mm) make no top edge between them.
constexpr double kTopChordTol = 10.0;

double Distance(const Point3i& a, const Point3i& b) { return Point3d(b - a).norm(); }

// Appends p unless it lies within tol of the last point kept (strictly farther is
// kept); an empty run takes it.
bool AppendFar(std::vector<Point3i>& run, const Point3i& p, double tol)
{
    // The negated comparison drops a point at exactly tol. The distance is measured from the last
    // kept point, so a row of closely spaced points still yields one as soon as they have moved
    // far enough together.
    if (!run.empty() && !(Distance(run.back(), p) > tol))
        return false;
    run.push_back(p);
    return true;
}

std::span<Point3i> Given(Point3i* points, int n) { return newarray::View(points, n); }

// A side edge run from the given points: each one kept when far enough from the one
// kept before it, and the run always ending exactly at the last given point.
std::vector<Point3i> ThinnedRun(std::span<Point3i> given)
{
    // The given points must not be empty, since both back() calls need one; the setters return
    // early for that case.
    std::vector<Point3i> run;
    for (const Point3i& p : given)
        AppendFar(run, p, RadialPanel2d::EDGE_TOL);
    // The final point may have been dropped as too close. Overwriting the last kept point puts the
    // run's end exactly on it without adding a short step.
    run.back() = given.back();
    return run;
}

// A new array of n points of the developed arrays from first on, or null when the
// panel has none or the range leaves them.
template <class P>
P* CopyRange(const P* points, int count, int first, int n)
{
    // The range is checked against the developed points because the run setters change the runs
    // without touching the mesh, so the counts can exceed it. On null the caller's n may still
    // hold the computed count; the pointer is what tells.
    if (points == nullptr || n <= 0 || first < 0 || first + n > count)
        return nullptr;
    P* out = new P[static_cast<size_t>(n)];
    std::copy(points + first, points + first + n, out);
    return out;
}

} // namespace

// ---- The seven-slot line tables.

void RadialPanel2d::LineTable::Clear()
{
    for (int i = 0; i < kSlots; ++i)
        Set(i, nullptr, 0);
}

void RadialPanel2d::LineTable::Set(int slot, Point2d* points, int n)
{
    // The table owns its arrays, which must come from new[]. Setting a slot to the array it
    // already holds only changes the count; deleting it then would leave the slot pointing at
    // freed memory.
    if (lines[slot] != points)
        delete[] lines[slot];
    lines[slot] = points;
    // A null line always has count 0, so readers can rely on the count alone.
    counts[slot] = points ? n : 0;
}

void RadialPanel2d::LineTable::CopyFrom(const LineTable& other)
{
    for (int i = 0; i < kSlots; ++i) {
        const int n = other.counts[i];
        // Each slot gets its own array, so the two tables can be freed independently. A line with
        // no points becomes null.
        Set(i, other.lines[i] && n > 0 ? GeomUtil::CopyPoints(other.lines[i], n) : nullptr, n);
    }
}

// ---- Construction, copy and destruction.

RadialPanel2d::RadialPanel2d() : Panel2d(radial)
{
    const GlobalSettings* settings = GetGlobalSettings();
    flipPanel = settings->GetFlipped();
    seamOnTop = !settings->GetSeamBottom();
}

RadialPanel2d::RadialPanel2d(RadialPanel2d* other) : RadialPanel2d()
{
    // The delegated constructor has already set the defaults, so a null source leaves a plain new
    // panel.
    CopyFromPointer(other);
}

RadialPanel2d::~RadialPanel2d() { FreeDevelopedPoints(); }

void RadialPanel2d::FreeDevelopedPoints()
{
    delete[] points2d;
    delete[] points3d;
    // Pointers and count are reset together, since the range checks compare with pointCount and
    // the destructor deletes again whatever is left here.
    points2d = nullptr;
    points3d = nullptr;
    pointCount = 0;
}

void RadialPanel2d::CopyFromPointer(RadialPanel2d* other)
{
    // Copying a panel onto itself must stop here, because the developed points are freed before
    // they are copied.
    if (other == nullptr || other == this)
        return;
    Panel2d::CopyFromPointer(other);
    topAsRight = other->topAsRight;
    rightExtraAdded = other->rightExtraAdded;
    extraAsFoot = other->extraAsFoot;
    extraLeech = other->extraLeech;
    topAsLuff = other->topAsLuff;

    // This has to come before the count is taken over, as it sets pointCount to 0.
    FreeDevelopedPoints();
    pointCount = other->pointCount;
    if (other->points2d)
        points2d = GeomUtil::CopyPoints(other->points2d, pointCount);
    if (other->points3d && pointCount > 0)
        points3d = GeomUtil::CopyPoints(other->points3d, pointCount);
    tris = other->tris;
    edge1 = other->edge1;
    nLeft = other->nLeft;
    nLeftExtra = other->nLeftExtra;
    nLuffExtra = other->nLuffExtra;
    nLeechExtra = other->nLeechExtra;
    edge2 = other->edge2;
    nBottom = other->nBottom;
    nRightTop = other->nRightTop;
    nRightExtra = other->nRightExtra;
    nBottomExtra = other->nBottomExtra;
    spinnakerPanel = other->spinnakerPanel;
    cuts.CopyFrom(other->cuts);
    seams.CopyFrom(other->seams);
    preSeamCuts.CopyFrom(other->preSeamCuts);
    tabs.CopyFrom(other->tabs);
    seamsBuilt = other->seamsBuilt;
    cuttingPattern = other->cuttingPattern;
    flipped = other->flipped;
    spinFlip = other->spinFlip;
    flipReference = other->flipReference;
    triDevelUseGeo = other->triDevelUseGeo;
    // The copy is mirrored and seamed as the settings say now, not as the source was.
    const GlobalSettings* settings = GetGlobalSettings();
    seamOnTop = !settings->GetSeamBottom();
    flipPanel = settings->GetFlipped();
    validPly = other->validPly;
    ply3dDone = other->ply3dDone;
    plyAlignRight = other->plyAlignRight;
    plyCutEdge = other->plyCutEdge;
    // The angle belongs to a Replace3DPoints call on the source and is not carried over, although
    // the flag that points were replaced is.
    replaceAngle = 0.0;
    pointsReplaced = other->pointsReplaced;
    sourceCuts.CopyFrom(other->sourceCuts);
    alignBottomToTop = other->alignBottomToTop;
    corvintPatch = other->corvintPatch;
    for (PanelRasterImage* image : other->rasterImages)
        rasterImages.push_back(new PanelRasterImage(*image));
    rightEdgeReassigned = other->rightEdgeReassigned;
    alignTranslated = other->alignTranslated;
    triangularGaffHeadPanel = other->triangularGaffHeadPanel;
    leftEdgeIsMitreZoneTop = other->leftEdgeIsMitreZoneTop;
    rightEdgeIsMitreZoneTop = other->rightEdgeIsMitreZoneTop;
    rightEdgeIsZoneBiSplit = other->rightEdgeIsZoneBiSplit;
    bottomEdgeAlignmentForce = other->bottomEdgeAlignmentForce;
    excludedAlignmentEdge = other->excludedAlignmentEdge;
    alignOnLeftSeam = other->alignOnLeftSeam;
    alignOnRightSeam = other->alignOnRightSeam;
    zoneEdges = other->zoneEdges;
    plyOutlinePoints3d = other->plyOutlinePoints3d;
    surfaceAlpha = other->surfaceAlpha;
    topEdgeIsZoneRight = other->topEdgeIsZoneRight;
    extraIsZoneTop = other->extraIsZoneTop;
    knockbackCut = other->knockbackCut;
}

// ---- The 3D edge runs.

void RadialPanel2d::SetLeftPoints(Point3i* points, int n)
{
    const auto given = Given(points, n);
    if (given.empty())
        return;
    edge1 = ThinnedRun(given);
    // Counts the points kept, not the points given, because the getters use nLeft as an index into
    // the run.
    nLeft = static_cast<int>(edge1.size());
}

void RadialPanel2d::SetRightPoints(Point3i* points, int n)
{
    const auto given = Given(points, n);
    if (given.empty())
        return;
    edge2 = ThinnedRun(given);
}

void RadialPanel2d::AddLeftPoints(Point3i* points, int n)
{
    const auto given = Given(points, n);
    if (given.empty())
        return;
    // The first given point is taken to be the run's present end.
    int appended = 0;
    // Skipping the first point keeps the joint from being stored twice. The extra piece becomes
    // part of the left run, and nLeftExtra lets GetLeft2d and GetLeft3d take it off again.
    for (const Point3i& p : given.subspan(1)) {
        if (AppendFar(edge1, p, EDGE_TOL))
            ++appended;
    }
    nLeftExtra = appended;
    if (!edge1.empty())
        edge1.back() = given.back();
    // nLeft marks where the left points end and the top run begins, so the extra points must be in
    // before SetTopPoints is called.
    nLeft += appended;
}

void RadialPanel2d::AddRightPoints(Point3i* points, int n, bool top)
{
    const auto given = Given(points, n);
    int appended = 0;
    // Suppose points lie 3, 6 and 8 units beyond the run's end on a straight line. The first is
    // dropped, the second kept and the third dropped for being only 2 from the second. The kept
    // one is then moved to 8, so one point is counted as appended.
    for (const Point3i& p : given) {
        if (AppendFar(edge2, p, kRightAppendTol))
            ++appended;
    }
    // When no point was far enough to append, this moves the run's existing end instead.
    if (!given.empty() && !edge2.empty())
        edge2.back() = given.back();
    // The appended points are either a top or an extra piece, and the other counter is cleared.
    // The getters find the piece by counting back from the end of edge2, so it has to be the run's
    // tail.
    if (top) {
        nRightTop = appended;
        nRightExtra = 0;
    } else {
        nRightTop = 0;
        nRightExtra = appended;
        if (!given.empty())
            rightExtraAdded = true;
    }
}

void RadialPanel2d::SetTopPoints(Point3i* points, int n)
{
    // Everything after the left points is an earlier top run and is cut off, so a repeated call
    // replaces the top. The clamp keeps the counter within the run.
    edge1.resize(static_cast<size_t>(std::clamp(nLeft, 0, static_cast<int>(edge1.size()))));
    // A first top point within 3 units of the last left point is dropped. Get3dTopPoints puts that
    // shared corner back by starting one point earlier.
    for (const Point3i& p : Given(points, n))
        AppendFar(edge1, p, kTopTol);
}

namespace {

// The piece in front, unfiltered, then the old run refiltered against it.
std::vector<Point3i> Prepend(std::span<Point3i> piece, const std::vector<Point3i>& old, double tol)
{
    // The piece keeps all its points so that its size can serve as an index later. Only the old
    // run loses points, usually the one that repeats the joint.
    std::vector<Point3i> run(piece.begin(), piece.end());
    for (const Point3i& p : old)
        AppendFar(run, p, tol);
    return run;
}

} // namespace

void RadialPanel2d::SetBottomPoints(Point3i* points, int n)
{
    const auto given = Given(points, n);
    if (given.empty())
        return;
    // With three bottom points and a right run of six whose first point repeats the corner, the
    // run becomes 3 + 5 = 8 points and nBottom is 3. The corner is then stored only as the
    // bottom's last point. A second call would prepend another piece rather than replace this one.
    edge2 = Prepend(given, edge2, kBottomTol);
    nBottom = static_cast<int>(given.size());
}

void RadialPanel2d::AddBottomPoints(Point3i* points, int n)
{
    const auto given = Given(points, n);
    if (given.empty())
        return;
    // The extra bottom points go between the bottom run and the right edge, so the run is split at
    // nBottom.
    const size_t keep = static_cast<size_t>(std::clamp(nBottom, 0, static_cast<int>(edge2.size())));
    std::vector<Point3i> run(edge2.begin(), edge2.begin() + static_cast<std::ptrdiff_t>(keep));
    const auto appendNew = [&run](const Point3i& p) {
        // Only an exact repeat of the previous point is dropped here; no distance is applied.
        if (run.empty() || !(run.back() == p))
            run.push_back(p);
    };
    for (const Point3i& p : given)
        appendNew(p);
    for (size_t i = keep; i < edge2.size(); ++i)
        appendNew(edge2[i]);
    edge2 = std::move(run);
    // Counts the given points, including a first one dropped for repeating the bottom's end.
    // Get3dBottomPoints allows for this by starting at that end: with nBottom 3 and four given
    // points, the first repeated, the extra bottom is points 2 to 5 of the run.
    nBottomExtra = static_cast<int>(given.size());
}

void RadialPanel2d::AddLuffExtra(Point3i* points, int n)
{
    const auto given = Given(points, n);
    if (given.empty())
        return;
    edge1 = Prepend(given, edge1, EDGE_TOL);
    nLuffExtra = static_cast<int>(given.size());
    // The whole run now counts as left points, so a top run has to be set after this call.
    nLeft = static_cast<int>(edge1.size());
}

void RadialPanel2d::AddLeechExtra(Point3i* points, int n)
{
    const auto given = Given(points, n);
    if (given.empty())
        return;
    edge2 = Prepend(given, edge2, EDGE_TOL);
    // No total needs renewing as in AddLuffExtra, because the length of the right run is read from
    // edge2 itself.
    nLeechExtra = static_cast<int>(given.size());
}

void RadialPanel2d::AddZoneEdgePoints3d(Point3i* points, int n, int side)
{
    if (points == nullptr || n < 2)
        return;
    zoneEdges.push_back(zone_edge{side, std::vector<Point3i>(points, points + n)});
}

Point3i* RadialPanel2d::GetPoints3dEdge1(int& n)
{
    n = static_cast<int>(edge1.size());
    // Points into the run itself. The caller must not delete it, and any setter that changes the
    // run can make it stale.
    return edge1.empty() ? nullptr : edge1.data();
}

Point3i* RadialPanel2d::GetPoints3dEdge2(int& n)
{
    n = static_cast<int>(edge2.size());
    return edge2.empty() ? nullptr : edge2.data();
}

// ---- Edges read from the developed points: index i < N1 is point i of the left run,
// ---- N1 + j point j of the right run.

Point2d* RadialPanel2d::GetLeft2d(int& n)
{
    // With nLeft 7 and nLeftExtra 3 this gives points 0 to 3. The extra piece read by GetExtra3d
    // starts again at point 3.
    n = nLeft - nLeftExtra;
    return CopyRange(points2d, pointCount, 0, n);
}

Point3i* RadialPanel2d::GetLeft3d(int& n)
{
    n = nLeft - nLeftExtra;
    return CopyRange(points3d, pointCount, 0, n);
}

Point2d* RadialPanel2d::GetRight2d(int& n)
{
    const int n1 = static_cast<int>(edge1.size());
    // The right edge is what remains of the right run without the bottom in front and the top or
    // extra piece at the tail.
    n = static_cast<int>(edge2.size()) - nRightExtra - nRightTop - nBottom;
    return CopyRange(points2d, pointCount, n1 + nBottom, n);
}

Point3i* RadialPanel2d::GetRight3d(int& n)
{
    const int n1 = static_cast<int>(edge1.size());
    // In this mode the top run stands in for the right edge. With eight points in edge1 and nLeft
    // 5, points 4 to 7 are copied and turned round.
    if (topAsRight) {
        // The last left point and the top run, running down.
        n = n1 - nLeft + 1;
        Point3i* out = CopyRange(points3d, pointCount, nLeft - 1, n);
        if (out)
            std::reverse(out, out + n);
        return out;
    }
    // The right edge starts at the bottom's corner.
    const int b = nBottom > 0 ? 1 : 0;
    // With edge1 of 8 points, edge2 of 10 and nBottom 3, n is 10 - 3 + 1 = 8 and the copy starts
    // at index 8 + 3 - 1 = 10. Without the step back, the right edge would miss the corner it
    // shares with the bottom.
    n = static_cast<int>(edge2.size()) - nRightExtra - nRightTop - nBottom + b;
    return CopyRange(points3d, pointCount, n1 + nBottom - b, n);
}

Point3i* RadialPanel2d::Get3dBottomPoints(int& n)
{
    const int n1 = static_cast<int>(edge1.size());
    if (nBottomExtra > 0) {
        n = nBottomExtra;
        return CopyRange(points3d, pointCount, n1 + nBottom - 1, n);
    }
    if (nBottom > 0) {
        n = nBottom;
        return CopyRange(points3d, pointCount, n1, n);
    }
    // No bottom run: the chord between the starts of the two runs.
    n = 2;
    // The right run's first point sits at index n1, so it has to exist in the mesh before the
    // chord can be built.
    if (points3d == nullptr || n1 >= pointCount)
        return nullptr;
    return new Point3i[2]{points3d[0], points3d[n1]};
}

Point3i* RadialPanel2d::Get3dTopPoints(int& n)
{
    const int n1 = static_cast<int>(edge1.size());
    const int n2 = static_cast<int>(edge2.size());
    if (n1 - nLeft > 0 && !topAsRight) {
        // The top begins at the last left point, so one point is added in front when there is a
        // left edge. With nLeft 5 and eight points in edge1, the copy is points 4 to 7.
        const int c = nLeft != 0 || nLeftExtra != 0 ? 1 : 0;
        n = n1 - nLeft + c;
        return CopyRange(points3d, pointCount, nLeft - c, n);
    }
    if (nRightTop > 0) {
        // The same joint for a top held at the end of the right run; a run that is nothing but top
        // has no point before it.
        const int c = n2 > nRightTop ? 1 : 0;
        n = nRightTop + c;
        return CopyRange(points3d, pointCount, n1 + n2 - nRightTop - c, n);
    }
    // Without a top run the two runs' ends make the top. They count as meeting in a point when no
    // more than 10 units apart, and then there is no top edge.
    n = 0;
    if (points3d == nullptr || n1 < 1 || n2 < 1 || n1 + n2 > pointCount)
        return nullptr;
    const Point3i a = points3d[n1 - 1];
    const Point3i b = points3d[n1 + n2 - 1];
    if (!(Distance(a, b) > kTopChordTol))
        return nullptr;
    n = 2;
    return new Point3i[2]{a, b};
}

void RadialPanel2d::AddDetailLine(Point2d a, Point2d b)
{
    if (MirrorsFlipped()) {
        a = Mirrored(a);
        b = Mirrored(b);
    }
    // The panel keeps the line by pointer in extraLines, already mirrored if needed.
    auto* line = new extra_line;
    line->points = {a, b};
    extraLines.push_back(line);
}

Point3i* RadialPanel2d::GetExtra3d(int& n)
{
    const int n1 = static_cast<int>(edge1.size());
    const int n2 = static_cast<int>(edge2.size());
    int first = 0;
    n = 0;
    // The first kind of extra piece present wins: left, then right, then luff. The left and luff
    // pieces include the point where they join the main edge.
    if (nLeftExtra > 0) {
        n = nLeftExtra + 1;
        first = nLeft - nLeftExtra - 1;
    } else if (nRightExtra > 0) {
        const int c = nBottom > 0 ? 2 : 1;
        n = nRightExtra + c;
        first = n1 + n2 - nRightExtra - c;
    } else if (nLuffExtra > 0) {
        // The luff piece lies at the front of the left run, so the range starts at 0 and takes in
        // the first point after it.
        n = nLuffExtra + 1;
    }
    return OwnRange(first, n);
}

Point3i* RadialPanel2d::GetExtra3d2(int& n)
{
    const int n1 = static_cast<int>(edge1.size());
    const int n2 = static_cast<int>(edge2.size());
    const int c = nBottom > 0 ? 2 : 1;
    n = 0;
    if (nRightExtra > 0) {
        n = nRightExtra + c;
        return OwnRange(n1 + n2 - nRightExtra - c, n);
    }
    if (nBottomExtra > 0) {
        n = nBottomExtra + c;
        return OwnRange(n1 + nBottom - 1, n);
    }
    return nullptr;
}

Point3i* RadialPanel2d::OwnRange(int first, int& n)
{
    if (points3d == nullptr || n <= 0 || first < 0 || first + n > pointCount)
        return nullptr;
    // Returns a place inside points3d, not a copy. It must not be deleted and is stale once
    // FreeDevelopedPoints has run.
    return points3d + first;
}

Point3i* RadialPanel2d::GetEdgePoints3d(int edge, int& n)
{
    n = 0;
    // Ownership depends on the edge. Bottom, left, top and right come back as new arrays for the
    // caller to delete, while the two extra edges point into the panel's own points.
    switch (edge) {
    case BOTTOM:
        return Get3dBottomPoints(n);
    case LEFT:
        return GetLeft3d(n);
    case TOP:
        return Get3dTopPoints(n);
    case RIGHT:
        return GetRight3d(n);
    case EXTRA: {
        Point3i* extra = GetExtra3d(n);
        // Both are tested because GetExtra3d can return null with n still set.
        if (extra && n != 0)
            return extra;
        return GetExtra3d2(n);
    }
    case EXTRA2: {
        // A second extra edge is reported only when a first one exists; the first one's count goes
        // into a local so that it cannot reach the caller.
        int m = 0;
        Point3i* extra = GetExtra3d(m);
        if (extra && m > 0)
            return GetExtra3d2(n);
        n = 0;
        return nullptr;
    }
    default:
        return nullptr;
    }
}

Point3i* RadialPanel2d::GetOutline3D(int& n)
{
    std::vector<Point3i> outline = edge1;
    // The right run is added backwards, so the outline goes up one side and down the other instead
    // of jumping back to the start of edge2.
    outline.insert(outline.end(), edge2.rbegin(), edge2.rend());
    return newarray::Copy(outline, n);
}

int RadialPanel2d::GetCurve(int which)
{
    int edge = which != 0 ? RIGHT : LEFT;
    // For these panels the measured pair is the top and the bottom, or the extra edge when an
    // extra bottom piece exists.
    if (luff && (leech || (foot && nRightTop != 0)))
        edge = which != 0 ? TOP : (nBottomExtra != 0 ? EXTRA : BOTTOM);
    int n = 0;
    const Point2d* line = GetCut(edge, n);
    if (line == nullptr || n <= 0)
        return 0;
    const Point2d first = line[0];
    const Point2d last = line[n - 1];
    // A chord straight up stands at a right angle; taken as level, the depth measured
    // across it would be the line's length.
    const double b =
        last.x - first.x != 0.0 ? std::atan((last.y - first.y) / (last.x - first.x)) : modelunits::kHalfPi;
    double highest = 0.0, lowest = 0.0;
    for (int i = 0; i < n; ++i) {
        // The signed distance of a point from the chord. For a chord from (0, 0) to (30, 40) the
        // cosine is 0.6 and the sine 0.8, so the point (0, 50) gives 0.6 * 50 - 0.8 * 0 = 30.
        const double h = std::cos(-b) * (line[i].y - first.y) + std::sin(-b) * (line[i].x - first.x);
        highest = std::max(highest, h);
        lowest = std::min(lowest, h);
    }
    // The arctangent does not tell which way the chord runs, so the sign of a distance means
    // nothing by itself. Taking the larger size of the two extremes makes the depth independent of
    // it.
    return modelunits::roundHalfUp(std::max(std::fabs(highest), std::fabs(lowest)));
}

PanelEnums::EnumSeamWidthAssignment RadialPanel2d::GetPanelSeamAssignment(int edgeKey) const
{
    // Looked up with find so that asking about an unknown edge does not add an entry.
    const auto it = seamAssignments.find(edgeKey);
    return it != seamAssignments.end() ? it->second : PanelEnums::SEAM_WIDTH_NONE;
}

Point3i* RadialPanel2d::GetPoints3d(int& n)
{
    n = pointCount;
    // The panel's own array, valid until the points are freed by a copy or by Replace3DPoints.
    return points3d;
}

Point3i* RadialPanel2d::GetTris(int& n)
{
    n = static_cast<int>(tris.size());
    return tris.empty() ? nullptr : tris.data();
}

Point2d* RadialPanel2d::GetPoints2d(int& n)
{
    n = pointCount;
    return points2d;
}

// ---- Per-edge lines.

Point2d* RadialPanel2d::GetCut(int edge, int& n)
{
    n = 0;
    if (edge < 0 || edge >= kSlots)
        return nullptr;
    n = cuts.counts[edge];
    // The line stays the table's property; replacing the slot through SetCut deletes it.
    return cuts.lines[edge];
}

Point2d* RadialPanel2d::GetCutPoints(int edge, int& n) { return GetCut(edge, n); }

Point2d* RadialPanel2d::GetSeamPoints(int, int& n)
{
    n = 0;
    return nullptr;
}

Point2d* RadialPanel2d::GetSeam(int edge, int& n)
{
    n = 0;
    if (edge < 0 || edge >= kSlots)
        return nullptr;
    n = seams.counts[edge];
    return seams.lines[edge];
}

void RadialPanel2d::SetCut(int edge, Point2d* points, int n)
{
    if (edge < 0 || edge >= kSlots)
        return;
    // The table takes the array over and deletes the line it held before, so pointers obtained
    // from GetCut for this edge become stale.
    cuts.Set(edge, points, n);
}

int RadialPanel2d::GetNumValidCuts()
{
    int valid = 0;
    for (int i = 0; i < kSlots; ++i) {
        // A single point makes no line and is not counted.
        if (cuts.lines[i] && cuts.counts[i] >= 2)
            ++valid;
    }
    return valid;
}

std::vector<Point2d> RadialPanel2d::GetCutPerimeter(bool usePreSeamCuts, int)
{
    LineTable& table = usePreSeamCuts ? preSeamCuts : cuts;
    std::vector<Point2d> outline;
    MakePerimeter(table.lines, table.counts, kSlots, outline);
    return outline;
}

std::vector<Point2d> RadialPanel2d::GetCutPerimeterUnFlipped(bool usePreSeamCuts, int sub)
{
    std::vector<Point2d> outline = GetCutPerimeter(usePreSeamCuts, sub);
    // Points are mirrored back only when flipping is set for the panel and one of the two flip
    // flags is on; otherwise the perimeter is returned as it stands.
    if (flipPanel && (flipped || spinFlip)) {
        for (Point2d& p : outline)
            p = Mirrored(p);
    }
    return outline;
}

double RadialPanel2d::GetEdgeLength(int edge)
{
    int n = 0;
    Point2d* line = GetCut(edge, n);
    // A missing edge and one of fewer than two points both measure 0.
    return line && n >= 2 ? GeomUtil::SumLength(line, n) : 0.0;
}

double RadialPanel2d::GetSeamLength(int edge)
{
    int n = 0;
    Point2d* line = GetSeam(edge, n);
    return line && n >= 2 ? GeomUtil::SumLength(line, n) : 0.0;
}

Point2d** RadialPanel2d::get_cuts(int* n, int** counts)
{
    *n = kSlots;
    // The counts are optional, but n must be given. Both arrays are the table itself, so writing
    // to them changes the panel.
    if (counts)
        *counts = cuts.counts;
    return cuts.lines;
}

Point2d** RadialPanel2d::get_seams(int* n, int** counts)
{
    *n = kSlots;
    if (counts)
        *counts = seams.counts;
    return seams.lines;
}

Point2d** RadialPanel2d::get_tabs(int* n, int** counts)
{
    *n = kSlots;
    if (counts)
        *counts = tabs.counts;
    return tabs.lines;
}

// ---- Measures.

double RadialPanel2d::GetArea()
{
    if (points2d == nullptr)
        return 0.0;
    double area = 0.0;
    for (const Point3i& t : tris) {
        // A triangle holds three point indices in x, y and z. One that refers outside the
        // developed points is left out of the sum.
        if (std::min({t.x, t.y, t.z}) < 0 || std::max({t.x, t.y, t.z}) >= pointCount)
            continue;
        const Point2d a = points2d[t.x], b = points2d[t.y], c = points2d[t.z];
        // Half the cross product of two sides; its absolute value makes the winding irrelevant.
        // For (0, 0), (4, 0) and (0, 3) this is |3 * 4 - 0 * 0| / 2 = 6.
        area += std::fabs((c.y - a.y) * (b.x - a.x) - (b.y - a.y) * (c.x - a.x)) / 2.0;
    }
    return area;
}

Point3d RadialPanel2d::GetCentroid3d()
{
    if (points3d == nullptr || pointCount <= 0)
        return Point3d(0.0, 0.0, 0.0);
    Point3d sum(0.0, 0.0, 0.0);
    // The plain mean of the mesh points, not weighted by area, so densely meshed parts pull it
    // towards them.
    for (int i = 0; i < pointCount; ++i)
        sum = sum + Point3d(points3d[i]);
    return sum / static_cast<double>(pointCount);
}

double RadialPanel2d::GetTriangleAngle(Point3i a, Point3i b, Point3i c)
{
    const double ab = Distance(a, b);
    const double bc = Distance(b, c);
    const double ca = Distance(c, a);
    // The law of cosines for the angle at a. With ab 3, ca 4 and bc 5 the cosine is (9 + 16 - 25)
    // / 24 = 0, a right angle. A side of no length at a would divide by zero and is given -1
    // instead, which makes the angle pi.
    const double x = ab == 0.0 || ca == 0.0 ? -1.0 : (ab * ab + ca * ca - bc * bc) / (2.0 * ca * ab);
    // Rounding can lift the cosine of a flat triangle just above 1, where acos has no value; the
    // angle is then 0.
    return x < 1.0 ? std::acos(x) : 0.0;
}

Point2d RadialPanel2d::GetCentroid()
{
    Point2d sum(0.0, 0.0);
    int points = 0;
    for (int i = 0; i < kSlots; ++i) {
        if (cuts.lines[i] == nullptr || cuts.counts[i] <= 0)
            continue;
        // Only the two ends of each cut count, so the points along a curved edge do not shift the
        // centre. A corner shared by two cuts counts once for each.
        sum = sum + cuts.lines[i][0] + cuts.lines[i][cuts.counts[i] - 1];
        points += 2;
    }
    return points > 0 ? sum / points : sum;
}

bool RadialPanel2d::GetIsRadialFoot()
{
    if (!foot)
        return false;
    const int side = topAsRight ? LEFT : RIGHT;
    int nb = 0, ns = 0;
    // Both lengths are compared only when both cuts exist; a missing side would measure 0 and make
    // every bottom look longer.
    const bool present = GetCut(BOTTOM, nb) && nb > 0 && GetCut(side, ns) && ns > 0;
    return present && GetEdgeLength(BOTTOM) > GetEdgeLength(side);
}

namespace {

// The direction of v in [0, 2 pi).
double Direction(Point2d v)
{
    const double a = std::atan2(v.y, v.x);
    // Moves atan2's negative half up by a full turn, so -90 degrees becomes 270.
    return a < 0.0 ? a + modelunits::kTwoPi : a;
}

} // namespace

void RadialPanel2d::Replace3DPoints(RadialPanel2d* source)
{
    const int n1 = static_cast<int>(edge1.size());
    int ns = 0;
    const Point2d* sourcePoints = source ? source->GetPoints2d(ns) : nullptr;
    // The lower right corner is the last bottom point, or the right run's first point when there
    // is no bottom.
    const int cornerIndex = nBottom > 0 ? n1 + nBottom - 1 : n1;
    // Both panels are developed; a panel or source without its points keeps its mesh.
    if (sourcePoints == nullptr || ns <= 0 || points2d == nullptr || std::max({cornerIndex, nLeft - 1}) >= pointCount ||
        nLeft < 1)
        return;
    int nr = 0, nb = 0;
    const Point2d* rightCut = GetCut(RIGHT, nr);
    const bool hasBottom = GetCut(BOTTOM, nb) != nullptr && nb > 0;
    const Point2d c = !flipPanel && rightCut && nr > 0 && hasBottom ? rightCut[nr - 1] : flipReference;
    const auto mirror = [c](Point2d p) { return Point2d(c.x - p.x, p.y); };

    Point2d a, b, sa, tb;
    // Two points on each mesh fix the fit: a and b on this panel, mirrored, and sa and tb on the
    // source. A radial foot is fitted along its bottom, other panels from the lower right corner
    // to the end of the left run.
    if (GetIsRadialFoot()) {
        a = mirror(points2d[0]);
        b = mirror(points2d[cornerIndex]);
        sa = sourcePoints[ns - 1];
        tb = sourcePoints[0];
    } else {
        a = mirror(points2d[cornerIndex]);
        b = mirror(points2d[nLeft - 1]);
        sa = sourcePoints[0];
        tb = sourcePoints[ns - 1];
    }
    // The turn that brings the source's direction onto this panel's. A target of 30 degrees and a
    // source of 350 give -320, and the loop below makes it 40.
    double theta = Direction(b - a) - Direction(tb - sa);
    while (theta > modelunits::kTwoPi)
        theta -= modelunits::kTwoPi;
    while (theta < 0.0)
        theta += modelunits::kTwoPi;
    replaceAngle = theta;
    replaceAnchor = a;
    replaceSourceAnchor = sa;

    // The anchors were read from the old points, so these may be freed only now.
    FreeDevelopedPoints();
    pointCount = source->pointCount;
    points2d = GeomUtil::CopyPoints(source->points2d, pointCount);
    if (source->points3d)
        points3d = GeomUtil::CopyPoints(source->points3d, pointCount);
    // Each point is turned about the source's anchor and then moved, so sa lands exactly on a. The
    // lengths between sa and tb and between a and b need not agree, as nothing is scaled.
    for (int i = 0; i < pointCount; ++i)
        points2d[i] = (points2d[i] - sa).rotate(theta) + a;
    tris = source->tris;
    // The runs come with the mesh; this panel's counters of their parts stay.
    edge1 = source->edge1;
    edge2 = source->edge2;
    pointsReplaced = true;
    sourceCuts.CopyFrom(source->cuts);
}

bool RadialPanel2d::TrimKnockbackCutout(int index, bool trimOthers, bool trimThis)
{
    const bool trimmed = Panel2d::TrimKnockbackCutout(index, trimOthers, trimThis);
    // The flag follows from edge detail lines being present, not from the result of the trimming,
    // and is never cleared here.
    if (!edgeExtraLines.empty())
        knockbackCut = true;
    return trimmed;
}

void RadialPanel2d::AddEdgeDetailLine(Point2d* points, int n)
{
    // Takes over the caller's array, which must come from new[], and frees it on return once the
    // points are copied.
    std::unique_ptr<Point2d[]> owned(points);
    auto* line = new extra_line;
    if (owned && n > 0)
        line->points.assign(owned.get(), owned.get() + n);
    if (MirrorsFlipped()) {
        for (Point2d& p : line->points)
            p = Mirrored(p);
    }
    // The setting decides which list holds the line, and through edgeExtraLines also whether
    // TrimKnockbackCutout marks the panel as cut.
    if (GetGlobalSettings()->GetCutKnockbackCutout())
        edgeExtraLines.push_back(line);
    else
        extraLines.push_back(line);
}
