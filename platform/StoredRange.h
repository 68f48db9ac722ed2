// The check a reader makes on a stored value that names one of an enumeration's values
// or enters the model's arithmetic: a value outside its range raises the archive
// exception, as a bad count does, before anything is computed from it.
#pragma once

#include "platform/Archive.h"

#include <climits>

namespace platform {

// The longest length, in the design's integer units (1e-5 m), a stored dimension of a
// rig, sail or bend curve may have: 1 km, far beyond any design, and small enough that
// the sums and differences the readers and the shapes built on reading take of such
// values stay within an int.
inline constexpr int kMaxStoredLength = 100000000;

// The farthest a stored point given in fractions of its mold's foot and luff (a fibre
// outline's control points, a key point's place along the luff) may lie from the tack:
// 100 mold lengths, far beyond any curve drawn off a sail, and near enough that the
// curve scaled to the mold stays a few km long, which sampling can walk.
inline constexpr double kMaxStoredMoldFraction = 100.0;

// The highest a stored counter of the next id to hand out may hold. Ids are handed
// out one at a time, each to an object the model holds, so a counter starting here
// never reaches the int's end.
inline constexpr int kMaxStoredNextId = INT_MAX / 2;

// Raises badIndex unless first <= value <= last (a NaN is never in range). Ints are
// exact as doubles, so one form serves stored ints and stored doubles alike.
inline void CheckStoredRange(const CArchive& ar, double value, double first, double last)
{
    if (!(value >= first && value <= last))
        throw CArchiveException(CArchiveException::badIndex, ar.m_strFileName);
}

// Raises badIndex unless lowest <= next <= kMaxStoredNextId. The record's reader
// gives as lowest one above the highest id its record holds (in a double, so that
// INT_MAX + 1 is exact): a lower counter would hand that id out again.
inline void CheckStoredNextId(const CArchive& ar, int next, double lowest)
{
    CheckStoredRange(ar, next, lowest, kMaxStoredNextId);
}

// Raises badIndex unless |length| <= kMaxStoredLength.
inline void CheckStoredLength(const CArchive& ar, double length)
{
    CheckStoredRange(ar, length, -kMaxStoredLength, kMaxStoredLength);
}

// Raises badIndex unless |fraction| <= kMaxStoredMoldFraction.
inline void CheckStoredMoldFraction(const CArchive& ar, double fraction)
{
    CheckStoredRange(ar, fraction, -kMaxStoredMoldFraction, kMaxStoredMoldFraction);
}

// The same check on the three coordinates of a stored point in space.
template <class Point>
void CheckStoredSpacePoint(const CArchive& ar, const Point& p)
{
    CheckStoredLength(ar, p.x);
    CheckStoredLength(ar, p.y);
    CheckStoredLength(ar, p.z);
}

// Reads the two ends of a stored measure (x, y, z of the first, then of the second)
// through the check above; first and second are written only when both are taken.
template <class Point>
void ReadStoredSpaceEnds(CArchive& ar, Point& first, Point& second)
{
    Point ends[2];
    ar >> ends[0].x >> ends[0].y >> ends[0].z >> ends[1].x >> ends[1].y >> ends[1].z;
    for (const Point& p : ends)
        CheckStoredSpacePoint(ar, p);
    first = ends[0];
    second = ends[1];
}

// The same check on both coordinates of each of n stored points.
template <class Point>
void CheckStoredPoints(const CArchive& ar, const Point* points, int n)
{
    for (int i = 0; i < n; ++i) {
        CheckStoredLength(ar, points[i].x);
        CheckStoredLength(ar, points[i].y);
    }
}

} // namespace platform
