// Where a retrieval patch sits on its sail: its height on the luff and distance across
// the sail, the absolute and relative forms kept in step, and its turn toward the head.
#include "patches/CRetrievalDetailPatch.h"

#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "sail/CBasicSail.h"
#include "sail/measure/CSailMeasure.h"

#include <cmath>
#include <memory>

namespace {

// The cross-cut line at a fraction of the luff; the caller frees it.
std::unique_ptr<Point3i[]> CrossLine(CBasicSail& sail, double heightRelative, int& n)
{
    const double percent = heightRelative * 100.0;
    n = 0;
    return std::unique_ptr<Point3i[]>(sail.GetCrossCutPoints(percent, percent, n));
}

} // namespace

void CRetrievalDetailPatch::CalculateFromRelative(CBasicSail& sail)
{
    m_luffHeight = sail.GetFullLuffLength() * m_luffHeightRelative;
    int n = 0;
    std::unique_ptr<Point3i[]> line = CrossLine(sail, m_luffHeightRelative, n);
    m_luffDistance = GeomUtil::SumLength(line.get(), n) * m_luffDistanceRelative;
}

void CRetrievalDetailPatch::CalculateFromAbsolute(CBasicSail& sail)
{
    // A sail without a luff, or a line across of no length, has no fraction to give:
    // the relative value stays rather than becoming infinite.
    const int luff = sail.GetFullLuffLength();
    if (luff != 0)
        m_luffHeightRelative = m_luffHeight / luff;
    int n = 0;
    std::unique_ptr<Point3i[]> line = CrossLine(sail, m_luffHeightRelative, n);
    const int length = modelunits::truncate(GeomUtil::SumLength(line.get(), n));
    if (length != 0)
        m_luffDistanceRelative = m_luffDistance / length;
}

bool CRetrievalDetailPatch::FindCentre(CBasicSail& sail, Point3i& centre, double& angle)
{
    centre = Point3i();
    angle = 0.0;
    if (sail.GetDetailPatchesUseAbs())
        CalculateFromAbsolute(sail);
    else
        CalculateFromRelative(sail);
    int n = 0;
    std::unique_ptr<Point3i[]> line = CrossLine(sail, m_luffHeightRelative, n);
    if (line == nullptr || n < 1)
        return false;
    centre = GeomUtil::PointOnPolyLine(line.get(), n, m_luffDistance);

    // The head line belongs to the measure, which builds it first when it is stale.
    int h = 0;
    Point3i* head = sail.GetMeasure().GetHeadPoints(h);
    if (head == nullptr || h < 1)
        return true;
    const Point3i target = GeomUtil::PointOnPolyLine(head, h, m_luffDistanceRelative * GeomUtil::SumLength(head, h));
    angle = std::atan2(-static_cast<double>(target.x - centre.x), static_cast<double>(target.z - centre.z));
    return true;
}

Point3i CRetrievalDetailPatch::GetPoint3d(CBasicSail& sail, double& angle)
{
    Point3i centre;
    FindCentre(sail, centre, angle);
    return centre;
}

Point3i CRetrievalDetailPatch::GetPoint3d(CBasicSail& sail)
{
    double angle = 0.0;
    return GetPoint3d(sail, angle);
}
