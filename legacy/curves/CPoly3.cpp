// The legacy 3D polyline's record and measures.
#include "legacy/curves/CPoly3.h"

#include "legacy/curves/detail/WordCountRecord.h"
#include "legacy/model/CSail.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_SERIAL(CPoly3, CObject, 0)

namespace {
constexpr double kEndFraction = 0.0001;
constexpr double kNoSegment = 1000000.0;
} // namespace

void CPoly3::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        wordcountrecord::Store(ar, *this);
        return;
    }
    WORD count = 0;
    ar >> count;
    // Emptying first keeps old points from surviving in elements that a short read never reaches.
    RemoveAll();
    SetSize(count);
    for (int i = 0; i < count; ++i) {
        if (ar.Read(&ElementAt(i), sizeof(point3d)) != sizeof(point3d))
            break;
    }
}

double CPoly3::GetLength() const
{
    double length = 0;
    for (int i = 1; i < GetSize(); ++i)
        length += Distance3(GetAt(i - 1), GetAt(i));
    return length;
}

point3d CPoly3::PointAtLengthFraction(const double& f) const
{
    if (f < kEndFraction)
        return GetAt(0);
    if (f > 1 - kEndFraction)
        return GetAt(GetUpperBound());
    // Needs at least one point. With segments of 3 and 1 and f = 0.5 the target is 2, which falls
    // in the first segment at 2/3 of its length.
    const double target = f * GetLength();
    double before = 0;
    for (int i = 1; i < GetSize(); ++i) {
        const double segment = Distance3(GetAt(i - 1), GetAt(i));
        // The segment > 0 test skips coincident neighbours, which would divide by zero.
        if (before + segment >= target && segment > 0)
            return GetAt(i - 1).Lerp(GetAt(i), (target - before) / segment);
        before += segment;
    }
    // Reached when the points all coincide: the length is then 0 and no segment passes the test
    // above.
    return GetAt(GetUpperBound());
}

void CPoly3::Reverse()
{
    if (GetSize() > 1)
        std::reverse(GetData(), GetData() + GetSize());
}

double CPoly3::FindNearestSegment(const point3d& p, point3d& a, point3d& b, int& end) const
{
    if (IsEmpty())
        return kNoSegment;
    // Here end keeps the value the caller gave it.
    if (GetSize() == 1) {
        a = b = GetAt(0);
        return Distance3(p, GetAt(0));
    }
    double best = kNoSegment;
    for (int j = 1; j < GetSize(); ++j) {
        int segmentEnd = 0;
        const double d = p.DistanceToSegment(GetAt(j - 1), GetAt(j), segmentEnd);
        // A segment 1 000 000 or more away never wins, so a, b and end can stay as the caller
        // passed them.
        if (d < best) {
            best = d;
            a = GetAt(j - 1);
            b = GetAt(j);
            end = segmentEnd;
        }
    }
    return best;
}

point3d CPoly3::IntersectNearestSegment(const point3d& a, const point3d& b, CSail* sail) const
{
    point3d s0;
    point3d s1;
    int end = 0;
    FindNearestSegment(a, s0, s1, end);
    point2d crossing;
    // z travels as the second coordinate of the 2D points, so crossing.y goes back into z below.
    // The lines are crossed, not the segments, so the point may lie beyond the ends of either.
    IntersectSegments2d(crossing, {a.x, a.z}, {b.x, b.z}, {s0.x, s0.z}, {s1.x, s1.z});
    point3d out{crossing.x, 0, crossing.y};
    if (sail != nullptr)
        sail->ComputeOffset(out, 0);
    return out;
}
