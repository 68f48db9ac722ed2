// The archive forms of point lists.
#include "geometry/SerializePointVector.h"

#include "geometry/StoredVectors.h"

namespace {

// The smallest inner list: its int32 count.
constexpr ULONGLONG kEmptyListBytes = 4;

// One body serves both directions, so the written and the read form cannot drift apart.
template <class P>
void SerializePoints(CArchive& ar, std::vector<P>& list)
{
    if (ar.IsStoring())
        storedvectors::Write(ar, list);
    else
        storedvectors::ReadAppend(ar, list);
}

} // namespace

void SerializeVector(CArchive& ar, std::vector<Point3d>& list) { SerializePoints(ar, list); }

void SerializePoint2dVector(CArchive& ar, std::vector<Point2d>& list) { SerializePoints(ar, list); }

void SerializeVector(CArchive& ar, std::vector<std::vector<Point3d>>& lists)
{
    if (ar.IsStoring()) {
        ar << static_cast<int>(lists.size());
        for (std::vector<Point3d>& list : lists)
            SerializeVector(ar, list);
        return;
    }
    // An inner list takes at least four bytes, so with 40 bytes left a count above 10 is refused.
    const int count = platform::ReadStoredCount(ar, kEmptyListBytes);
    for (int i = 0; i < count; ++i) {
        // Loading appends, so each pass needs a fresh list; a reused one could carry over earlier
        // points.
        std::vector<Point3d> list;
        SerializeVector(ar, list);
        lists.push_back(std::move(list));
    }
}
