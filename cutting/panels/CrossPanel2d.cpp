// The cross panel's construction and copies, its edges read from the strip and its
// sizes.
#include "cutting/panels/CrossPanel2d.h"

#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/NewArray.h"
#include "geometry/curves/SailSurface.h"
#include "sail/CBasicSail.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

// Holds a cross panel as a strip of triangles between a bottom and a top edge, together with its
// flat shape and its cut, seam and tab lines. The vertices store the bottom edge first and the top
// edge after it, and the edges are later read back from the triangle indices, so the order
// StripTriangles produces is a contract between building and reading. Sizes and corners come from
// the lines in the four edge slots. The panel owns its raw arrays: some setters adopt the pointer
// they get while others copy, and getters differ in the same way.
constexpr int kBottom = 0;
constexpr int kLeft = 1;
constexpr int kTop = 2;
constexpr int kRight = 3;
constexpr int kEdges = 4;

// A copy of n points, or null for none.
template <class T>
T* CopyEdge(const T* pts, int n)
{
    if (pts == nullptr || n <= 0)
        return nullptr;
    T* out = new T[static_cast<size_t>(n)];
    std::copy(pts, pts + n, out);
    return out;
}

// Sizes are whole model units, rounded half up.
int RoundSize(double v)
{
    return modelunits::roundHalfUp(v);
}

// The slope of a chord; a chord without run has none.
double ChordSlope(const Point2d& d)
{
    // The arctangent of the ratio ignores which way the chord runs: (10, 10) and (-10, -10) both
    // give 45 degrees.
    return d.x == 0.0 ? 0.0 : std::atan(d.y / d.x);
}

} // namespace

// The seam side and the flip are read from the global settings once, here; a later change of
// settings does not reach an existing panel.
CrossPanel2d::CrossPanel2d() : Panel2d(cross)
{
    seamOnTop = !GetGlobalSettings()->GetSeamBottom();
    flipOutput = GetGlobalSettings()->GetFlipped();
}

// Adopts both arrays through SetData, so the caller must have made them with new[] and must not
// free them.
CrossPanel2d::CrossPanel2d(Point3i* points, int count, Point3i* tris, int ntris) : CrossPanel2d()
{
    SetData(points, count, tris, ntris);
}

namespace {

// A copy of a line into an empty slot; no array or no points leave it empty.
void CopyLine(Point2d*& to, int& toCount, const Point2d* from, int count)
{
    // The slot's old pointer is overwritten without being freed, so it must be empty on entry.
    to = CopyEdge(from, count);
    toCount = to != nullptr ? count : 0;
}

} // namespace

// Copies the points, triangles and lines into new arrays, so either panel can be deleted first.
// The seam side and flip follow the current global settings, not the source panel. The body copies
// neither mirror caches nor sub-panels, and a null source ends it before any array is copied.
CrossPanel2d::CrossPanel2d(CrossPanel2d* other) : Panel2d(static_cast<Panel2d*>(other))
{
    seamOnTop = !GetGlobalSettings()->GetSeamBottom();
    flipOutput = GetGlobalSettings()->GetFlipped();
    if (other == nullptr)
        return;
    pointCount = other->pointCount;
    points3d = CopyEdge(other->points3d, pointCount);
    points2d = CopyEdge(other->points2d, pointCount);
    numLeft = other->numLeft;
    numRight = other->numRight;
    left3d = CopyEdge(other->left3d, numLeft);
    left2d = CopyEdge(other->left2d, numLeft);
    right3d = CopyEdge(other->right3d, numRight);
    right2d = CopyEdge(other->right2d, numRight);
    numTris = other->numTris;
    // Each triangle array of its own: the copy frees both.
    tris3d = CopyEdge(other->tris3d, numTris);
    tris2d = CopyEdge(other->tris2d, numTris);
    for (int e = 0; e < kEdges; ++e) {
        CopyLine(cutPoints[e], cutCount[e], other->cutPoints[e], other->cutCount[e]);
        CopyLine(preSeamPoints[e], preSeamCount[e], other->preSeamPoints[e], other->preSeamCount[e]);
        CopyLine(seamPoints[e], seamCount[e], other->seamPoints[e], other->seamCount[e]);
        CopyLine(tabPoints[e], tabCount[e], other->tabPoints[e], other->tabCount[e]);
    }
    seamsBuilt = other->seamsBuilt;
    cuttingPattern = other->cuttingPattern;
    zoneData = other->zoneData;
    knockbackTrimmed = other->knockbackTrimmed;
    rightEdgeIsBottom = other->rightEdgeIsBottom;
    leftEdgeIsMitreZoneTop = other->leftEdgeIsMitreZoneTop;
    flipOrigin = other->flipOrigin;
    seamData = other->seamData;
}

CrossPanel2d::~CrossPanel2d()
{
    delete[] points3d;
    delete[] points2d;
    delete[] mirrorPoints3d;
    delete[] mirrorPoints2d;
    delete[] left2d;
    delete[] right2d;
    delete[] left3d;
    delete[] right3d;
    // SetData lets both triangle pointers share one array, while a copied panel has two; the test
    // avoids freeing a shared array twice.
    if (tris2d != tris3d)
        delete[] tris2d;
    delete[] tris3d;
    ClearOutputLines();
    DeleteSubPanels();
    for (Point2d*& line : preSeamPoints) {
        delete[] line;
        line = nullptr;
    }
}

// Joins two edges of equal count into a new panel that the caller owns, copying the points.
// Unequal counts, fewer than two points or a null edge give null. Three points on each edge make 6
// vertices, the bottom at 0 to 2 and the top at 3 to 5, and 4 triangles.
CrossPanel2d* CrossPanel2d::MakePanelFromEdges(Point3i* top, int ntop, Point3i* bottom, int nbottom)
{
    if (ntop != nbottom || ntop < 2 || top == nullptr || bottom == nullptr)
        return nullptr;
    const int n = ntop;
    Point3i* points = new Point3i[static_cast<size_t>(2 * n)];
    std::copy(bottom, bottom + n, points);
    std::copy(top, top + n, points + n);
    int ntris = 0;
    Point3i* tris = newarray::Copy(StripTriangles(n, n), ntris);
    return new CrossPanel2d(points, 2 * n, tris, ntris);
}

// Replaces the strip and takes ownership of points and tris. The pointer tests let a caller pass
// back an array the panel already holds without it being freed first. Side, cut and seam lines
// stay as they are.
void CrossPanel2d::SetData(Point3i* points, int count, Point3i* tris, int ntris)
{
    if (points != points3d)
        delete[] points3d;
    if (tris2d != tris3d && tris2d != tris)
        delete[] tris2d;
    if (tris3d != tris)
        delete[] tris3d;
    delete[] points2d;
    DropMirrorCaches();
    pointCount = std::max(count, 0);
    points3d = points;
    // The old flat shape no longer matches the new vertices, so the 2D points start again
    // value-initialised, one for each 3D point.
    points2d = pointCount > 0 ? new Point2d[static_cast<size_t>(pointCount)]() : nullptr;
    tris3d = tris;
    tris2d = tris;
    numTris = std::max(ntris, 0);
}

// Stores a copy, so the caller keeps its array. The old line is freed before the copy is made, so
// points must not be left3d itself. The numLeft count also serves left2d, and the two arrays
// therefore need the same number of points.
void CrossPanel2d::SetLeftPoints(Point3i* points, int n)
{
    delete[] left3d;
    left3d = CopyEdge(points, n);
    numLeft = left3d != nullptr ? n : 0;
}

void CrossPanel2d::SetRightPoints(Point3i* points, int n)
{
    delete[] right3d;
    right3d = CopyEdge(points, n);
    numRight = right3d != nullptr ? n : 0;
}

// Adopts the array. The new count also applies to points3d and the triangles index both arrays, so
// n has to match the 3D vertices.
void CrossPanel2d::Set2DPoints(Point2d* points, int n)
{
    if (points != points2d)
        delete[] points2d;
    points2d = points;
    pointCount = n;
    DropMirrorCaches();
}

// Adopts both arrays, unlike SetLeftPoints and SetRightPoints, and sets the counts shared with the
// 3D side lines.
void CrossPanel2d::Set2dEdgePoints(Point2d* left, int nleft, Point2d* right, int nright)
{
    if (left != left2d)
        delete[] left2d;
    if (right != right2d)
        delete[] right2d;
    left2d = left;
    numLeft = nleft;
    right2d = right;
    numRight = nright;
}

// Takes ownership of points whatever the edge: an edge outside 0 to 3 gets the array deleted, so
// the caller must not touch it after the call.
void CrossPanel2d::SetCut(int edge, Point2d* points, int count)
{
    if (edge < 0 || edge >= kEdges) {
        delete[] points;
        return;
    }
    if (points != cutPoints[edge])
        delete[] cutPoints[edge];
    cutPoints[edge] = points;
    cutCount[edge] = points != nullptr ? std::max(count, 0) : 0;
    if (points != nullptr && cutCount[edge] > 0)
        GeomUtil::RemoveDuplicates(&cutPoints[edge], cutCount[edge]);
}

// Moves the vertices while keeping the triangles, which is why a different count is silently
// ignored. The flat points are kept too.
void CrossPanel2d::Replace3DPoints(Point3i* points, int n)
{
    if (n != pointCount || points == nullptr || n <= 0)
        return;
    // Copied before the old array is freed, so passing the panel's own points works.
    Point3i* copy = CopyEdge(points, n);
    delete[] points3d;
    points3d = copy;
    DropMirrorCaches();
}

// The four side line getters return a copy that the caller deletes. They test the pointer first,
// because the shared count can be above zero while only the 2D or only the 3D line exists.
Point2d* CrossPanel2d::GetLeft2d(int& n)
{
    n = left2d != nullptr ? numLeft : 0;
    return CopyEdge(left2d, n);
}

Point3i* CrossPanel2d::GetLeft3d(int& n)
{
    n = left3d != nullptr ? numLeft : 0;
    return CopyEdge(left3d, n);
}

Point2d* CrossPanel2d::GetRight2d(int& n)
{
    n = right2d != nullptr ? numRight : 0;
    return CopyEdge(right2d, n);
}

Point3i* CrossPanel2d::GetRight3d(int& n)
{
    n = right3d != nullptr ? numRight : 0;
    return CopyEdge(right3d, n);
}

namespace {

// An edge of the strip: one vertex of each even triangle (the first for the bottom, the
// third for the top), then the given vertices of the last triangle; null with n = 0
// without triangles.
template <class P>
P* StripEdge(const P* pts, const Point3i* tris, int numTris, int Point3i::*even,
             std::initializer_list<int Point3i::*> last, int& n)
{
    n = 0;
    if (pts == nullptr || tris == nullptr || numTris <= 0)
        return nullptr;
    std::vector<P> out;
    // Each full band of the strip has two triangles, (j, j + 1, j + nb) and then (j + 1, j + nb +
    // 1, j + nb). The even one therefore carries bottom vertex j in x and top vertex j in z.
    for (int k = 0; k < numTris / 2; ++k)
        out.push_back(pts[tris[2 * k].*even]);
    for (int Point3i::*vertex : last)
        out.push_back(pts[tris[numTris - 1].*vertex]);
    return newarray::Copy(out, n);
}

} // namespace

Point3i* CrossPanel2d::Get3dBottomPoints(int& n)
{
    // With a closing triangle the bottom ends with the top's last vertex.
    if (numTris % 2 == 1)
        return StripEdge(points3d, tris2d, numTris, &Point3i::x, {&Point3i::x, &Point3i::y}, n);
    // With 3 points on each edge the even triangles give 0 and 1, and the last triangle (2, 5, 4)
    // adds 2.
    return StripEdge(points3d, tris2d, numTris, &Point3i::x, {&Point3i::x}, n);
}

Point3i* CrossPanel2d::Get3dTopPoints(int& n)
{
    // For 3 points on each edge the z values give 3 and 4, and y of the last triangle (2, 5, 4)
    // adds 5. In an odd strip the last triangle opens a band, so its z holds the next top vertex.
    return StripEdge(points3d, tris2d, numTris, &Point3i::z, {numTris % 2 == 1 ? &Point3i::z : &Point3i::y}, n);
}

Point2d* CrossPanel2d::Get2dBottomPoints(int& n)
{
    return StripEdge(points2d, tris2d, numTris, &Point3i::x, {&Point3i::x}, n);
}

Point2d* CrossPanel2d::Get2dTopPoints(int& n)
{
    return StripEdge(points2d, tris2d, numTris, &Point3i::z, {&Point3i::y}, n);
}

// Walks round the panel: along the bottom, up the right side, back along the top and down the left
// side. Both side lines must run from bottom to top for this to close. Edges are joined as they
// are, so a corner shared by two lines appears twice.
Point3i* CrossPanel2d::GetOutline3D(int& n)
{
    int nb = 0, nt = 0;
    std::unique_ptr<Point3i[]> bottom(Get3dBottomPoints(nb));
    std::unique_ptr<Point3i[]> top(Get3dTopPoints(nt));
    std::vector<Point3i> outline(bottom.get(), bottom.get() + nb);
    if (right3d != nullptr)
        outline.insert(outline.end(), right3d, right3d + numRight);
    for (int i = nt - 1; i >= 0; --i)
        outline.push_back(top[i]);
    for (int i = (left3d != nullptr ? numLeft : 0) - 1; i >= 0; --i)
        outline.push_back(left3d[i]);
    return newarray::CopyOrNull(outline, n);
}

// Returns the panel's own array, not a copy: the caller must not delete it, and SetData or
// Replace3DPoints can make it invalid.
Point3i* CrossPanel2d::GetPoints3d(int& n)
{
    n = pointCount;
    return points3d;
}

Point3i* CrossPanel2d::GetTris(int& n)
{
    n = numTris;
    return tris3d;
}

Point2d* CrossPanel2d::GetPoints2d(int& n)
{
    n = pointCount;
    return points2d;
}

// The line stays the panel's property, as in the seam, pre-seam and tab getters. An edge outside 0
// to 3 gives null and a count of 0.
Point2d* CrossPanel2d::GetCut(int edge, int& n)
{
    if (edge < 0 || edge >= kEdges) {
        n = 0;
        return nullptr;
    }
    n = cutCount[edge];
    return cutPoints[edge];
}

Point2d* CrossPanel2d::GetSeamPoints(int edge, int& n)
{
    return GetSeam(edge, n);
}

Point2d* CrossPanel2d::GetSeam(int edge, int& n)
{
    if (edge < 0 || edge >= kEdges) {
        n = 0;
        return nullptr;
    }
    n = seamCount[edge];
    return seamPoints[edge];
}

Point2d* CrossPanel2d::GetPreSeamCutPoints(int edge, int& n)
{
    if (edge < 0 || edge >= kEdges) {
        n = 0;
        return nullptr;
    }
    n = preSeamCount[edge];
    return preSeamPoints[edge];
}

Point2d* CrossPanel2d::GetTab(int kind, int& n)
{
    if (kind < 0 || kind >= kEdges) {
        n = 0;
        return nullptr;
    }
    n = tabCount[kind];
    return tabPoints[kind];
}

// Exposes the slots themselves, so writing through the result changes the panel. The number
// returned is 4 even when some slots are empty, so callers must check each count.
Point2d** CrossPanel2d::get_cuts(int* n, int** counts)
{
    *n = kEdges;
    if (counts != nullptr)
        *counts = cutCount;
    return cutPoints;
}

Point2d** CrossPanel2d::get_seams(int* n, int** counts)
{
    *n = kEdges;
    if (counts != nullptr)
        *counts = seamCount;
    return seamPoints;
}

Point2d** CrossPanel2d::get_tabs(int* n, int** counts)
{
    *n = kEdges;
    if (counts != nullptr)
        *counts = tabCount;
    return tabPoints;
}

namespace {

// First or last point of a line; (0, 0) for an empty one.
Point2d LineEnd(const Point2d* line, int n, bool last)
{
    if (line == nullptr || n <= 0)
        return Point2d(0.0, 0.0);
    return last ? line[n - 1] : line[0];
}

} // namespace

// All four corners are read from the left and right cut lines, which must run from bottom to top.
// The bottom and top lines are not consulted.
Point2d CrossPanel2d::GetCornerBottomLeft()
{
    return LineEnd(cutPoints[kLeft], cutCount[kLeft], false);
}

Point2d CrossPanel2d::GetCornerTopLeft()
{
    return LineEnd(cutPoints[kLeft], cutCount[kLeft], true);
}

Point2d CrossPanel2d::GetCornerBottomRight()
{
    return LineEnd(cutPoints[kRight], cutCount[kRight], false);
}

Point2d CrossPanel2d::GetCornerTopRight()
{
    return LineEnd(cutPoints[kRight], cutCount[kRight], true);
}

// Averages the end points of the cut lines, not the area: a corner shared by two lines counts
// twice and points in between have no influence. A 100 by 50 rectangle with its corner at the
// origin gives (50, 25).
Point2d CrossPanel2d::GetCentroid()
{
    Point2d sum(0.0, 0.0);
    int ends = 0;
    for (int e = 0; e < kEdges; ++e) {
        if (cutPoints[e] == nullptr || cutCount[e] <= 0)
            continue;
        sum = sum + cutPoints[e][0] + cutPoints[e][cutCount[e] - 1];
        ends += 2;
    }
    return ends > 0 ? sum / ends : Point2d(0.0, 0.0);
}

// Adds up the flat triangles, so the result means something only once the 2D points have been set
// after SetData.
double CrossPanel2d::GetArea()
{
    if (points2d == nullptr || tris2d == nullptr)
        return 0.0;
    double area = 0.0;
    for (int i = 0; i < numTris; ++i)
        area += GeomUtil::TriArea(points2d[tris2d[i].x], points2d[tris2d[i].y], points2d[tris2d[i].z]);
    return area;
}

int CrossPanel2d::GetWidth()
{
    // Aligns the panel first, because the width is measured along y; calling this can therefore
    // change the panel.
    do_alignment();
    double lowest = 1e7;
    double highest = -1e7;
    for (int i = 0; i < cutCount[kBottom]; ++i)
        lowest = std::min(lowest, cutPoints[kBottom][i].y);
    // Without a top line the panel closes in its side lines.
    for (int e : {kTop, kLeft, kRight}) {
        // Stops before the side lines as soon as the top has points, so the sides count only for a
        // panel without a top line.
        if (e != kTop && cutCount[kTop] > 0)
            break;
        for (int i = 0; i < cutCount[e]; ++i)
            highest = std::max(highest, cutPoints[e][i].y);
    }
    return RoundSize(std::fabs(highest - lowest));
}

int CrossPanel2d::GetLength()
{
    // The length is the extent in x over all four cut lines, so it too depends on the alignment.
    do_alignment();
    double highest = INT_MIN;
    double lowest = INT_MAX;
    for (int e = 0; e < kEdges; ++e) {
        for (int i = 0; i < cutCount[e]; ++i) {
            highest = std::max(highest, cutPoints[e][i].x);
            lowest = std::min(lowest, cutPoints[e][i].x);
        }
    }
    return RoundSize(highest - lowest);
}

// Measures at right angles to the chord of the bottom seam, or of the bottom cut when there is no
// seam, up to the farthest point of the top cut. Unlike GetWidth it does not align the panel
// first.
int CrossPanel2d::GetWidthInner()
{
    const bool seam = seamCount[kBottom] > 0 && seamPoints[kBottom] != nullptr;
    const Point2d* base = seam ? seamPoints[kBottom] : cutPoints[kBottom];
    const int nbase = seam ? seamCount[kBottom] : cutCount[kBottom];
    double a = 0.0;
    if (base != nullptr && nbase > 0) {
        const Point2d d = base[nbase - 1] - base[0];
        a = d.y == 0.0 ? 0.0 : std::atan(d.y / d.x);
    }
    // This is the y coordinate after turning the panel by -a, which lays the bottom chord level.
    const auto across = [a](const Point2d& p) { return p.x * std::sin(-a) + p.y * std::cos(-a); };
    // Both limits start at 0, the level of the origin, and only move outwards. A seam reaching
    // down to -10 and a top at 290 give 300; a seam lying wholly above 0 leaves the lower limit at
    // 0.
    double c = 0.0;
    if (seam) {
        for (int i = 0; i < seamCount[kBottom]; ++i)
            c = std::min(c, across(seamPoints[kBottom][i]));
    }
    double d = 0.0;
    for (int i = 0; i < cutCount[kTop]; ++i)
        d = std::max(d, across(cutPoints[kTop][i]));
    return RoundSize(std::fabs(d - c));
}

// Gives the largest distance of an edge from its chord, on whichever side it is greater. A chord
// from (0, 0) to (100, 0) with points at heights 8 and -12 gives 12. Any edge other than the
// bottom is treated as the top, and the seam line is preferred to the cut.
int CrossPanel2d::GetCurve(int edge)
{
    const int e = edge == kBottom ? kBottom : kTop;
    const bool seam = seamCount[e] > 0 && seamPoints[e] != nullptr;
    const Point2d* line = seam ? seamPoints[e] : cutPoints[e];
    const int n = seam ? seamCount[e] : cutCount[e];
    if (line == nullptr || n <= 0)
        return 0;
    const double a = ChordSlope(line[n - 1] - line[0]);
    double above = 0.0;
    double below = 0.0;
    for (int i = 0; i < n; ++i) {
        const double s = (line[i].y - line[0].y) * std::cos(-a) + (line[i].x - line[0].x) * std::sin(-a);
        above = std::max(above, s);
        below = std::max(below, -s);
    }
    return RoundSize(std::max(above, below));
}

double CrossPanel2d::GetEdgeLength(int edge)
{
    if (edge < 0 || edge >= kEdges || cutCount[edge] < 2)
        return 0.0;
    return GeomUtil::SumLength(cutPoints[edge], cutCount[edge]);
}

double CrossPanel2d::GetSeamLength(int edge)
{
    if (edge < 0 || edge >= kEdges || seamCount[edge] < 2)
        return 0.0;
    return GeomUtil::SumLength(seamPoints[edge], seamCount[edge]);
}

int CrossPanel2d::GetNumValidCuts()
{
    // A line needs two points to count, the same limit below which GetEdgeLength returns 0.
    int valid = 0;
    for (int e = 0; e < kEdges; ++e)
        valid += cutPoints[e] != nullptr && cutCount[e] >= 2 ? 1 : 0;
    return valid;
}

double CrossPanel2d::GetSeamWidthExtra() { return 0.0; }

double CrossPanel2d::GetSeamWidthExtra2() { return 0.0; }

PanelEnums::EnumSeamWidthAssignment CrossPanel2d::GetSeamWidthExtraType()
{
    return static_cast<PanelEnums::EnumSeamWidthAssignment>(0);
}

PanelEnums::EnumSeamWidthAssignment CrossPanel2d::GetSeamWidthExtraType2()
{
    return static_cast<PanelEnums::EnumSeamWidthAssignment>(0);
}

int CrossPanel2d::GetNumSubPanels() { return static_cast<int>(subPanels.size()); }

void CrossPanel2d::GetAlignmentEdges(int& a, int& b)
{
    a = kTop;
    b = kBottom;
}

bool CrossPanel2d::inside_test(Point3i) { return false; }

void CrossPanel2d::AddDetailPointSeamIntersect(Point3i*, int, bool, bool) {}

void CrossPanel2d::fix_paths_for_seams() {}

CPanelSeamData CrossPanel2d::GetSubPanelSeamData(int i)
{
    // A sub-panel without a record of its own uses the whole panel's seam data.
    if (i < 0 || i >= static_cast<int>(subPanelSeamData.size()))
        return seamData;
    return subPanelSeamData[static_cast<size_t>(i)];
}

void CrossPanel2d::SetSubPanelSeamData(std::vector<CPanelSeamData> records)
{
    subPanelSeamData = std::move(records);
}

// Numbers the bottom vertices 0 to nb - 1 and the top ones from nb on. Three points on each edge
// give (0, 1, 3), (1, 4, 3), (1, 2, 4), (2, 5, 4). Keep the order of triangles and of vertices
// within them, because the edge getters rely on both.
std::vector<Point3i> CrossPanel2d::StripTriangles(int nb, int nt)
{
    std::vector<Point3i> tris;
    if (nb <= 0 || nt < 0)
        return tris;
    const int a = nb + nt;
    // Edges whose counts differ by more than one give a shorter strip, never indices
    // past the vertices or empty triangles.
    for (int j = 0; j + 1 < nb && j < nt; ++j) {
        tris.emplace_back(j, j + 1, j + nb);
        // With 3 bottom and 2 top points the second band has no further top vertex (index 5 of 5),
        // so it ends with its first triangle and the total is odd.
        if (j + nb + 1 < a)
            tris.emplace_back(j + 1, j + nb + 1, j + nb);
    }
    // A longer top is closed by one triangle from the last bottom vertex to the last two top ones:
    // 2 and 3 points give (1, 4, 3).
    if (nb < nt)
        tris.emplace_back(nb - 1, a - 1, a - 2);
    return tris;
}

// Rebuilds the strip from copies of two edges whose counts may differ. A missing edge or fewer
// than three points in all leaves the panel as it was.
void CrossPanel2d::build_triangulation(Point3i* bottom, int nb, Point3i* top, int nt)
{
    const int a = nb + nt;
    if (bottom == nullptr || top == nullptr || nb <= 0 || nt <= 0 || a < 3)
        return;
    Point3i* points = new Point3i[static_cast<size_t>(a)];
    std::copy(bottom, bottom + nb, points);
    std::copy(top, top + nt, points + nb);
    int ntris = 0;
    Point3i* triArray = newarray::CopyOrNull(StripTriangles(nb, nt), ntris);
    SetData(points, a, triArray, ntris);
}

// Shortens the panel where an excess is negative, by cutting that length off the matching end of
// both edges and building the strip anew. Values of zero or more change nothing at their end.
void CrossPanel2d::ApplyNegativeExcess(CBasicSail* sail, int start, int end)
{
    if (start >= 0 && end >= 0)
        return;
    int nb = 0, nt = 0;
    std::unique_ptr<Point3i[]> bottom(Get3dBottomPoints(nb));
    std::unique_ptr<Point3i[]> top(Get3dTopPoints(nt));
    if (!bottom || !top)
        return;
    const auto part = [start, end](Point3i* line, int n, int& m) {
        // With an edge 1000.6 long, start = -50 and end = -30, the length becomes 1000 and the
        // part from 50 to 970 stays. Each edge is measured along its own length.
        const double length = std::trunc(GeomUtil::SumLength(line, n));
        const double s0 = start < 0 ? -start : 0.0;
        const double s1 = end < 0 ? length + end : length;
        return std::unique_ptr<Point3i[]>(GeomUtil::GetPointsFromPolyLine(line, n, s0, s1, m));
    };
    int mb = 0, mt = 0;
    std::unique_ptr<Point3i[]> bottomPart = part(bottom.get(), nb, mb);
    std::unique_ptr<Point3i[]> topPart = part(top.get(), nt, mt);
    if (!bottomPart || !topPart || mb <= 0 || mt <= 0)
        return;
    // Both parts get the larger count, so the strip has full bands.
    if (mb > mt) {
        int m = mb;
        // The longer list sets the count, so no point of it is lost. The new array is made before
        // reset frees the old one it is read from.
        topPart.reset(GeomUtil::Interpolate(topPart.get(), mt, m, 1.0));
        mt = m;
    } else if (mt > mb) {
        int m = mt;
        bottomPart.reset(GeomUtil::Interpolate(bottomPart.get(), mb, m, 1.0));
        mb = m;
    }
    if (!bottomPart || !topPart || mb <= 0 || mt <= 0)
        return;
    // This discards the old vertices and flat points; the edges used here are separate copies and
    // survive it.
    build_triangulation(bottomPart.get(), mb, topPart.get(), mt);
    // Without a sail the strip is still shortened, but the side lines keep their former course.
    if (sail == nullptr)
        return;
    SailSurface& surface = sail->GetSurface(0.0);
    const auto side = [&surface](Point3i from, Point3i to, int& n) {
        n = 0;
        return std::unique_ptr<Point3i[]>(surface.ComputeGeodesic(from, to, n, 1.0));
    };
    // Only a shortened end gets a new side line, traced from bottom to top as GetOutline3D
    // expects. The setter copies it, so the local array can be freed.
    if (start < 0) {
        int n = 0;
        std::unique_ptr<Point3i[]> left = side(bottomPart[0], topPart[0], n);
        SetLeftPoints(left.get(), n);
    }
    if (end < 0) {
        int n = 0;
        std::unique_ptr<Point3i[]> right = side(bottomPart[mb - 1], topPart[mt - 1], n);
        SetRightPoints(right.get(), n);
    }
}
