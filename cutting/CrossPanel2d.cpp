// The cross panel's construction, its edges read from the strip, and the detail lines
// drawn into it.
#include "cutting/CrossPanel2d.h"

#include "geometry/NewArray.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

// A copy of n points, or null for none.
template <class T>
T* CopyEdge(const T* pts, int n)
{
    if (pts == nullptr || n <= 0)
        return nullptr;
    T* out = new T[static_cast<size_t>(n)];
    for (int i = 0; i < n; ++i)
        out[i] = pts[i];
    return out;
}

} // namespace

// The panel owns points and tris from here on and frees them with delete[], so both must come from
// new[] and the caller must not free them.
CrossPanel2d::CrossPanel2d(Point3i* points, int count, Point3i* tris, int ntris) : Panel2d(cross)
{
    pointCount = count;
    points3d = points;
    points2d = count > 0 ? new Point2d[static_cast<size_t>(count)]() : nullptr;
    tris3d = tris;
    // Both names share one array, which is why the destructor compares them before it frees
    // tris2d.
    tris2d = tris;
    numTris = ntris;
    flipOutput = GetGlobalSettings()->GetFlipped();
}

CrossPanel2d::~CrossPanel2d()
{
    delete[] points3d;
    delete[] points2d;
    delete[] left2d;
    delete[] right2d;
    delete[] left3d;
    delete[] right3d;
    for (Point2d* line : cutPoints)
        delete[] line;
    if (tris2d != tris3d)
        delete[] tris2d;
    delete[] tris3d;
}

void CrossPanel2d::SetLeftPoints(Point3i* points, int n)
{
    // The old edge is freed before the copy is made, so points must not be this panel's own
    // left3d. The count follows the copy and becomes 0 when there is nothing to copy.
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

Point2d* CrossPanel2d::GetLeft2d(int& n)
{
    // left2d has no count of its own and is read with numLeft, so it must hold as many points as
    // left3d. The caller owns the returned copy and frees it with delete[].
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
    // Integer division leaves an odd closing triangle to the list of last vertices. For bottom 0,
    // 1, 2 and top 3, 4, 5 the strip is (0,1,3), (1,4,3), (1,2,4), (2,5,4): first vertices of the
    // even triangles give 0, 1 and the last one's x adds 2; third vertices give 3, 4 and its y
    // adds 5.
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
    return StripEdge(points3d, tris2d, numTris, &Point3i::x, {&Point3i::x}, n);
}

Point3i* CrossPanel2d::Get3dTopPoints(int& n)
{
    return StripEdge(points3d, tris2d, numTris, &Point3i::z, {numTris % 2 == 1 ? &Point3i::z : &Point3i::y}, n);
}

Point2d* CrossPanel2d::Get2dBottomPoints(int& n)
{
    // The last triangle's first vertex is the bottom's end for an odd and an even count alike, so
    // no case is needed here.
    return StripEdge(points2d, tris2d, numTris, &Point3i::x, {&Point3i::x}, n);
}

Point2d* CrossPanel2d::Get2dTopPoints(int& n)
{
    return StripEdge(points2d, tris2d, numTris, &Point3i::z, {&Point3i::y}, n);
}

// Unlike the edge getters this hands out the panel's live array, which the caller must not delete
// and which dies with the panel.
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

Point2d CrossPanel2d::PlaceDetailPoint(Point2d p, bool noFlip) const
{
    // The turn and shift come before the mirror, because flipOrigin applies to the panel as
    // already turned; swapping the steps would put the point elsewhere. With flipOrigin.x at 500,
    // an x of 120 becomes 380.
    if (spinDevelopment)
        p = p.rotate(alignmentAngle) - alignmentOffset;
    if (flipOutput && !noFlip)
        p.x = flipOrigin.x - p.x;
    return p;
}

void CrossPanel2d::AddExtraLine(Point2d a, Point2d b)
{
    extra_line* line = new extra_line;
    line->points = {a, b};
    extraLines.push_back(line);
}

void CrossPanel2d::AddDetailLine(Point2d a, Point2d b)
{
    AddDetailLine(a, b, false);
}

void CrossPanel2d::AddDetailLine(Point2d a, Point2d b, bool noFlip)
{
    a = PlaceDetailPoint(a, noFlip);
    b = PlaceDetailPoint(b, noFlip);
    // a and b are already placed here, so the mirror image below is taken from the output
    // position, after any flip: a point at (30, 5) gets its twin at (-30, 5).
    AddExtraLine(a, b);
    // The symmetric layout shows the other half of the sail mirrored about x = 0.
    if (spinDevelopment)
        AddExtraLine(Point2d(-a.x, a.y), Point2d(-b.x, b.y));
}

void CrossPanel2d::AddDetailLine(Point2d* points, int n)
{
    // Taken over before the checks, so the array is freed on the early return too.
    std::unique_ptr<Point2d[]> owned(points);
    if (points == nullptr || n <= 0)
        return;
    // The whole polyline becomes one record, and no mirror image is added, even for a spinnaker
    // development.
    extra_line* line = new extra_line;
    for (int i = 0; i < n; ++i)
        line->points.push_back(PlaceDetailPoint(points[i], false));
    extraLines.push_back(line);
}

void CrossPanel2d::AddDetailText(Point2d p, const char* text)
{
    p = PlaceDetailPoint(p, false);
    // Null text is kept as an empty string, so a record is added in either case.
    const std::string copy = text != nullptr ? text : "";
    extraTexts.push_back(new extra_text{p, copy});
    if (spinDevelopment)
        extraTexts.push_back(new extra_text{Point2d(-p.x, p.y), copy});
}

// For points that must not get the symmetric layout's turn and shift: alignmentAngle and
// alignmentOffset are left out even while spinDevelopment is set.
void CrossPanel2d::AddDetailLineSimple(Point2d a, Point2d b, bool noFlip)
{
    if (flipOutput && !noFlip) {
        a.x = flipOrigin.x - a.x;
        b.x = flipOrigin.x - b.x;
    }
    AddExtraLine(a, b);
}
