// Where a patch's edges start on the sail, its corner, both edge runs joined through
// the corner, and the run across the sail to the leech.
#include "patches/CSailPatch.h"

#include "geometry/GeomUtil.h"
#include "patches/CPatchLayer.h"
#include "patches/detail/EdgeRunFlatten.h"
#include "sail/CBasicSail.h"
#include "sail/details/CSailReefPoint.h"

#include <memory>

namespace {

// A gaff topsail's head patch.
constexpr int kTopsailHead = 9;

using Run3d = std::unique_ptr<Point3i[]>;

} // namespace

// All three public getters below come here with their own edge code: -1 or 1 for edge 1, 2 for
// edge 2, 0 for the corner. The sign matters only at the head, where the alternative start lies on
// the leech instead of the head; elsewhere -1 gives the same point as 1. Without a sail, or at a
// location the switch does not list, the result is a default Point3i.
Point3i CSailPatch::StartPointAt(int edge) const
{
    if (m_sail == nullptr)
        return Point3i();
    // Reef positions are kept in percent while the sail takes fractions, so a luff position of 25
    // is looked up at 0.25. A reef number that ReefAt cannot resolve gives a default point.
    const auto reefPoint = [this](bool luff) {
        CSailReefPoint* reef = ReefAt(m_reefNum);
        if (reef == nullptr)
            return Point3i();
        return luff ? m_sail->GetLuffAt(reef->GetLuffPos() / 100.0, 0)
                    : m_sail->GetLeechAt(reef->GetLeechPos() / 100.0, 0);
    };
    // edge: 1 and 2 the edges' starts (1 the alternative one when negative), 0 the corner.
    switch (static_cast<int>(m_location)) {
    case PatchLocation::Head:
        if (edge == 0)
            return m_sail->GetHead(false, MAST_MAX_BEND);
        if (edge == 2)
            return m_sail->GetLuffAt(1.0, 0);
        return edge < 0 ? m_sail->GetLeechAt(1.0, 0) : m_sail->GetHeadAt(0.0);
    case PatchLocation::Tack: return m_sail->GetOrigin(MAST_MAX_BEND);
    case kTopsailHead: return edge == 2 ? m_sail->GetLeechAt(0.0, 0) : m_sail->GetOrigin(MAST_MAX_BEND);
    case PatchLocation::Clew:
        // Both edges of a clew patch begin at the same leech point; only the corner depends on
        // whether the split clew is enabled.
        if (edge != 0)
            return m_sail->GetLeechAt(0.0, 0);
        return m_sail->GetSplitClewEnabled() ? m_sail->GetClewSurface() : m_sail->GetClew();
    case PatchLocation::ReefLuff: return reefPoint(true);
    case PatchLocation::ReefLeech: return reefPoint(false);
    case PatchLocation::Cunningham: return m_sail->GetLuffAt(m_sail->GetCunninghamHeight() / 100.0, 0);
    case PatchLocation::Throat: return m_sail->GetThroat();
    case PatchLocation::Peak: return edge == 0 ? m_sail->GetHeadAt(0.0) : m_sail->GetHead(false, MAST_MAX_BEND);
    default: return Point3i();
    }
}

Point3i CSailPatch::GetEdge1StartPoint(bool alternative) const { return StartPointAt(alternative ? -1 : 1); }

Point3i CSailPatch::GetEdge2StartPoint(bool /*alternative*/) const { return StartPointAt(2); }

Point3i CSailPatch::GetOrigin3D() const { return StartPointAt(0); }

// The caller owns the returned array and frees it with delete[]. If either run is missing or empty
// the result is null and n stays 0.
Point3i* CSailPatch::GetSailEdgePoints3d(CPatchLayer* layer, int& n, bool edge2First)
{
    n = 0;
    int p = 0;
    int q = 0;
    Run3d edge1(GetEdge1Points3d(layer, p));
    Run3d edge2(GetEdge2Points3d(layer, q));
    if (edge1 == nullptr || edge2 == nullptr || p < 1 || q < 1)
        return nullptr;
    const Point3i* first = edge2First ? edge2.get() : edge1.get();
    const Point3i* second = edge2First ? edge1.get() : edge2.get();
    const int firstCount = edge2First ? q : p;
    const int secondCount = edge2First ? p : q;
    // The first run reversed ends at the corner, where the second begins: the corner
    // appears once.
    n = p + q - 1;
    auto* joined = new Point3i[static_cast<size_t>(n)];
    int k = 0;
    for (int i = firstCount - 1; i >= 0; --i)
        joined[k++] = first[i];
    // Starts at 1 because second[0] is the corner already written as the last point of the
    // reversed run. With runs of 4 and 3 points, n is 6: four from the first, two from the second.
    for (int i = 1; i < secondCount; ++i)
        joined[k++] = second[i];
    return joined;
}

Point3i* CSailPatch::GetCrossPointsLeech3d(double luffPercent, double leechPercent, double length, int& n)
{
    n = 0;
    if (m_sail == nullptr)
        return nullptr;
    int count = 0;
    // The full cut lives only for this call; the array returned below is separate and passes to
    // the caller, as GetCrossPointsLeech shows by holding it in a Run3d.
    Run3d cut(m_sail->GetCrossCutPoints(luffPercent, leechPercent, count));
    return GeomUtil::GetPointsFromPolyLineReverse(cut.get(), count, length, n);
}

// The 3D call sets n, which then serves as the point count for flattening; the 3D run is freed on
// return.
Point2d* CSailPatch::GetCrossPointsLeech(double luffPercent, double leechPercent, double length, int& n)
{
    Run3d run(GetCrossPointsLeech3d(luffPercent, leechPercent, length, n));
    return edgerunflatten::Flatten(run.get(), n, edgerunflatten::Variant::Automatic);
}
