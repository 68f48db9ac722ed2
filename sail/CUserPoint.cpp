// User points and the reserved girth points.
#include "sail/CUserPoint.h"

#include "sail/CUserMeasurementLib.h"

namespace {
// Picks the base corner for the constructor that is given none.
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

// Equal to the library's RESERVED_POINTS, which is private there; the two must change together.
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
    // A type outside 0 to 6 gets no reserved name or edge here, yet the point is still marked
    // fixed.
    const int t = static_cast<int>(type);
    if (t >= 0 && t < kReservedPoints) {
        name = CUserMeasurementLib::GetReservedPointName(t);
        // Even types lie on the leech and odd ones on the luff: 6, "UpperLeechPoint", gives 6 % 2
        // = 0, so the leech.
        curveType = t % 2 == 1 ? EdgeEnum::Luff : EdgeEnum::Leech;
    }
}
