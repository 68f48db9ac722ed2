// Archive form of the NURBS vectors and colour, checked before anything is allocated.
#include "geometry/detail/NURBSArchive.h"

#include "platform/Archive.h"

namespace nurbsarchive {

namespace {

// Four doubles x, y, z, w.
constexpr ULONGLONG kStoredPointSize = 32;
// One float per knot, matching what WriteKnots streams; a change to the knot's stored type must
// change this size too, or the count check works with wrong byte totals.
constexpr ULONGLONG kStoredKnotSize = 4;

// The element size is in archive bytes, not sizeof the type in memory. Both vector readers get
// their length here, so a bad count throws before the vector is constructed.
size_t ReadCount(CArchive& ar, ULONGLONG elementSize)
{
    return static_cast<size_t>(platform::ReadStoredCount(ar, elementSize));
}

} // namespace

void WriteControlPoints(CArchive& ar, const std::vector<Point4d>& points)
{
    // The count must come first because ReadControlPoints sizes its vector from it before reading
    // a point.
    ar << static_cast<int>(points.size());
    for (const Point4d& p : points)
        ar << p;
}

void WriteKnots(CArchive& ar, const std::vector<float>& knots)
{
    ar << static_cast<int>(knots.size());
    for (float k : knots)
        ar << k;
}

void WriteColour(CArchive& ar, const colourRef& colour)
{
    ar << colour.r << colour.g << colour.b << colour.a;
}

std::vector<Point4d> ReadControlPoints(CArchive& ar)
{
    std::vector<Point4d> points(ReadCount(ar, kStoredPointSize));
    for (Point4d& p : points)
        ar >> p;
    return points;
}

std::vector<float> ReadKnots(CArchive& ar)
{
    std::vector<float> knots(ReadCount(ar, kStoredKnotSize));
    for (float& k : knots)
        ar >> k;
    return knots;
}

colourRef ReadColour(CArchive& ar)
{
    colourRef c;
    // Same channel order as WriteColour; the stream holds no tags, so a swap on one side alone
    // would silently exchange channels.
    ar >> c.r >> c.g >> c.b >> c.a;
    return c;
}

void ThrowInconsistent(CArchive& ar)
{
    throw CArchiveException(CArchiveException::badIndex, ar.m_strFileName);
}

} // namespace nurbsarchive
