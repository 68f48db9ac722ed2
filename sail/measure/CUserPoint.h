// A sailmaker's own measuring point: a named place on one edge of the sail, a distance
// from one of its corners (a percentage of the edge or a length), or one of the seven
// reserved points at the standard girth positions.
#pragma once

#include "geometry/CornerEnum.h"
#include "geometry/EdgeEnum.h"
#include "geometry/Point3i.h"
#include "platform/CString.h"

class CBasicSail;

class CUserPoint {
public:
    // The reserved girth points; their names are CUserMeasurementLib::GetReservedPointName.
    enum FIXED_POINT_TYPE : int {
        QuarterLeechPoint = 0,
        QuarterLuffPoint = 1,
        HalfLeechPoint = 2,
        HalfLuffPoint = 3,
        ThreeQuarterLeechPoint = 4,
        ThreeQuarterLuffPoint = 5,
        UpperLeechPoint = 6,
    };

    // Unnamed and not reserved; the caller sets the rest before use.
    CUserPoint() = default;
    CUserPoint(const CString& name, EdgeEnum::EdgeType edge, double dist, bool abs, CornerEnum::CornerType base);
    // A percentage of the edge from the edge's usual corner: the tack for the foot and
    // the luff, the clew for the leech, the forward head for the head.
    CUserPoint(const CString& name, EdgeEnum::EdgeType edge, double dist);
    CUserPoint(EdgeEnum::EdgeType edge, double dist);
    // A reserved point, on the leech for even types and on the luff for odd ones. A
    // type outside 0-6 gives an unnamed reserved point.
    explicit CUserPoint(FIXED_POINT_TYPE type);
    CUserPoint(const CUserPoint& other) = default;
    CUserPoint& operator=(const CUserPoint& other) = default;

    void CopyFromRef(const CUserPoint& other) { *this = other; }

    const CString& GetName() const { return name; }
    void SetName(const CString& n) { name = n; }
    EdgeEnum::EdgeType GetCurveType() const { return curveType; }
    CornerEnum::CornerType GetBasePoint() const { return basePoint; }
    // Percent of the edge's length, or model units when GetAbs.
    double GetDist() const { return dist; }
    bool GetAbs() const { return abs; }
    // The name as a new wide array of count characters, no terminator; each byte is
    // widened as a signed byte. The caller frees it with delete[].
    wchar_t* GetWName(int& count) const;
    bool GetFixed() const { return fixed; }
    FIXED_POINT_TYPE GetFixedType() const { return fixedType; }

    // Where the point lies on the sail: a reserved point at its girth point, any other
    // at its distance along its edge, clamped to the edge's ends; (0, 0, 0) without a
    // sail or edge.
    Point3i GetSailPosition(CBasicSail* sail) const;

private:
    EdgeEnum::EdgeType curveType = EdgeEnum::Foot;
    CornerEnum::CornerType basePoint = CornerEnum::Tack;
    double dist = 0.0;
    bool abs = false;
    CString name;
    bool fixed = false;
    FIXED_POINT_TYPE fixedType = QuarterLeechPoint;
};
