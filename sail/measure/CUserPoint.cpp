// User points and the reserved girth points.
#include "sail/measure/CUserPoint.h"

#include "geometry/curves/BezierChain.h"
#include "geometry/GeomUtil.h"
#include "geometry/curves/LeechCurve.h"
#include "geometry/curves/SailSurface.h"
#include "sail/CBasicSail.h"
#include "sail/measure/CSailMeasure.h"
#include "sail/measure/CUserMeasurementLib.h"
#include "sail/detail/WideNames.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {
// For the foot, luff, leech and head the corner returned is one that FromFarEnd answers false for,
// so a point built without a corner counts from the start of its polyline.
CornerEnum::CornerType UsualCorner(EdgeEnum::EdgeType edge)
{
    switch (edge) {
    case EdgeEnum::Leech:
        return CornerEnum::Clew;
    case EdgeEnum::Head:
        return CornerEnum::HeadFwd;
    default:
        // The midline counts from its own end whatever the corner.
        return CornerEnum::Tack;
    }
}

// Bounds the types the reserved constructor accepts, 0 to 6; it has to grow with FIXED_POINT_TYPE.
constexpr int kReservedPoints = 7;
} // namespace

CUserPoint::CUserPoint(const CString& n, EdgeEnum::EdgeType edge, double d, bool a, CornerEnum::CornerType base)
    : curveType(edge), basePoint(base), dist(d), abs(a), name(n)
{
}

CUserPoint::CUserPoint(const CString& n, EdgeEnum::EdgeType edge, double d)
    : curveType(edge), basePoint(UsualCorner(edge)), dist(d), name(n)
{
}

CUserPoint::CUserPoint(EdgeEnum::EdgeType edge, double d) : CUserPoint(CString(), edge, d) {}

CUserPoint::CUserPoint(FIXED_POINT_TYPE type) : fixed(true), fixedType(type)
{
    const int t = static_cast<int>(type);
    // Out of this range the point keeps an empty name and the default edge but is still fixed, so
    // GetSailPosition gives it the origin and not a place on the foot.
    if (t >= 0 && t < kReservedPoints) {
        name = CUserMeasurementLib::GetReservedPointName(t);
        curveType = t % 2 == 1 ? EdgeEnum::Luff : EdgeEnum::Leech;
    }
}

wchar_t* CUserPoint::GetWName(int& count) const { return widenames::Widen(name, count); }

namespace {

// Other types, GaffLow among them, take the plain luff and head points in EdgePolyline.
bool IsGaffOrDhow(CBasicSail& sail)
{
    return sail.GetSailType() == CBasicSail::Gaff || sail.GetSailType() == CBasicSail::Dhow;
}

// The edge's polyline as the user points walk it; empty for an edge without one.
std::vector<Point3i> EdgePolyline(CBasicSail& sail, EdgeEnum::EdgeType edge)
{
    // The gaff and dhow luff and head run from the throat, as far as they reach.
    constexpr int kDownFromThroat = -1;
    constexpr int kUpFromThroat = 1;
    constexpr double kWholeEdge = -1.0;
    // The max curve is sampled every hundredth of each segment's parameter.
    constexpr double kMidlineStep = 0.01;
    int n = 0;
    // Takes over the array each getter returns, so it is freed with delete[] on every return path.
    std::unique_ptr<Point3i[]> pts;
    switch (edge) {
    case EdgeEnum::Foot:
        pts.reset(sail.GetFootPoints(n));
        break;
    case EdgeEnum::Luff:
        pts.reset(IsGaffOrDhow(sail) ? sail.GetLuffPointsFromThroat(kDownFromThroat, kWholeEdge, n)
                                     : sail.GetLuffPoints(n));
        break;
    case EdgeEnum::Leech:
        pts.reset(sail.GetLeechPoints(n));
        break;
    case EdgeEnum::Head:
        pts.reset(IsGaffOrDhow(sail) ? sail.GetLuffPointsFromThroat(kUpFromThroat, kWholeEdge, n)
                                     : sail.GetHeadPoints(n));
        break;
    case EdgeEnum::Midline: {
        int curves = 0;
        int perCurve = 0;
        pts.reset(sail.GetMaxBCurve().Evaluate(&curves, &perCurve, kMidlineStep));
        // Evaluate reports the curves and the points on each, and the array holds their product: 3
        // curves of 50 points make 150.
        n = curves * perCurve;
        break;
    }
    default:
        break;
    }
    // An edge without a case leaves the pointer null; the empty vector tells GetSailPosition that
    // there is nothing to measure along.
    if (!pts || n <= 0)
        return {};
    return std::vector<Point3i>(pts.get(), pts.get() + n);
}

// Whether the distance is counted from the edge's far end.
bool FromFarEnd(EdgeEnum::EdgeType edge, CornerEnum::CornerType base)
{
    // Names the corners that lie at the end of each polyline. A corner that is not listed counts
    // from the start, even one that does not belong to the edge. Edges without a case, the midline
    // included, count from the end.
    switch (edge) {
    case EdgeEnum::Foot:
        return base == CornerEnum::Clew;
    case EdgeEnum::Luff:
        return base == CornerEnum::HeadFwd || base == CornerEnum::Throat;
    case EdgeEnum::Leech:
    case EdgeEnum::Head:
        return base == CornerEnum::HeadAft || base == CornerEnum::Peak;
    default:
        return true;
    }
}

} // namespace

Point3i CUserPoint::GetSailPosition(CBasicSail* sail) const
{
    if (sail == nullptr)
        return Point3i(0, 0, 0);
    // A reserved point is placed by its type alone; its edge, corner and distance play no part.
    if (fixed) {
        Point3i leech[4];
        Point3i luff[3];
        CSailMeasure& measure = sail->GetMeasure();
        switch (fixedType) {
        case QuarterLeechPoint:
        case HalfLeechPoint:
        case ThreeQuarterLeechPoint:
        case UpperLeechPoint:
            measure.GetGirthLeechPoints(leech[0], leech[1], leech[2], leech[3]);
            // Even types are leech points and odd ones luff points, so halving gives the index in
            // either array: 0, 2, 4, 6 become 0 to 3 here, and 1, 3, 5 become 0 to 2 below.
            // Renumbering the enum would break both.
            return leech[fixedType / 2];
        case QuarterLuffPoint:
        case HalfLuffPoint:
        case ThreeQuarterLuffPoint:
            measure.GetGirthLuffPoints(luff[0], luff[1], luff[2]);
            return luff[fixedType / 2];
        }
        // Reached only by a type outside the enum's seven values.
        return Point3i(0, 0, 0);
    }

    std::vector<Point3i> edge = EdgePolyline(*sail, curveType);
    if (edge.empty())
        return Point3i(0, 0, 0);
    const int n = static_cast<int>(edge.size());
    const double L = GeomUtil::SumLength(edge.data(), n);
    // A percentage becomes a length before the direction is applied: 25 on an edge of 8000 is
    // 2000, which counted from the far end becomes 6000.
    double d = abs ? dist : dist * L / 100;
    if (FromFarEnd(curveType, basePoint))
        d = L - d;
    // Clamped after the turn, so a negative distance or one beyond the edge stops at the nearer
    // end from either corner.
    d = std::clamp(d, 0.0, L);
    // FromFarEnd is false for this corner, so d is still the distance from the head, though
    // limited by the length of the leech polyline.
    if (curveType == EdgeEnum::Leech && basePoint == CornerEnum::HeadFwd)
        // Down the leech curve over the surface from the head.
        return sail->GetSurface(0.0).FindSurfacePointDistanceFromPoint(&sail->GetLeechBCurve().GetCurve(),
                                                                        sail->GetHead(true, MAST_MAX_BEND), d);
    return GeomUtil::PointOnPolyLine(edge.data(), n, d);
}
