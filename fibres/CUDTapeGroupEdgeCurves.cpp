// The edge curves a "Fiber" tape group starts from, by source and destination, in the
// mold's normalised frame.
#include "fibres/CUDTapeGroup.h"

#include "geometry/Point3d.h"
#include "geometry/Point3i.h"
#include "geometry/ModelRounding.h"
#include "molds/CSailMold.h"

#include <cmath>

namespace {

// Mold points with the tack at the origin, x over the foot length and z over the luff
// length.
class Normalised {
public:
    explicit Normalised(CSailMold* m)
        : mold(m), tack(m->GetTack()), foot(m->GetFootLength()), luff(m->GetLuffLength())
    {
    }
    Point3d operator()(const Point3d& p) const { return Point3d((p.x - tack.x) / foot, 0.0, (p.z - tack.z) / luff); }
    Point3d T() const { return (*this)(tack); }
    Point3d C() const { return (*this)(mold->GetClew()); }
    Point3d H() const { return (*this)(mold->GetHeadFwd()); }
    Point3d Luff(double f) const { return (*this)(mold->GetLuffAt(f)); }
    Point3d Leech(double f) const { return (*this)(mold->GetLeechAt(f)); }
    Point3d Foot(double f) const { return (*this)(mold->GetFootAt(f)); }
    // 1 when the clew lies on the positive x side of the tack.
    double Side() const { return C().x >= T().x ? 1.0 : -1.0; }

private:
    CSailMold* mold;
    Point3d tack;
    double foot;
    double luff;
};

// The handles of the curves a third of the chord from their ends, 0.3 as drawn.
constexpr double kHandle = 0.3;

// (x, z) turned by a degrees the way the edge curves bend.
Point3d Turned(const Point3d& v, double degrees)
{
    const double a = degrees * modelunits::kDegree;
    return Point3d(v.x * std::cos(a) + v.z * std::sin(a), 0.0, -v.x * std::sin(a) + v.z * std::cos(a));
}

void Set(BezierCurveD& c, const Point3d& p0, const Point3d& p1, const Point3d& p2, const Point3d& p3)
{
    const Point3d pts[4] = {p0, p1, p2, p3};
    c.SetControlPoints(pts);
}

void StraightTapeEdgeCurve(BezierCurveD& c, const Point3d& a, const Point3d& b)
{
    Set(c, a, a + (b - a) * kHandle, b - (b - a) * kHandle, b);
}

// The handles on the chord's extensions beyond both ends.
void Outer(BezierCurveD& c, const Point3d& a, const Point3d& b)
{
    Set(c, a, a + (a - b) * kHandle, b + (b - a) * kHandle, b);
}

void Bent(BezierCurveD& c, const Point3d& a, const Point3d& b, double first, double second)
{
    Set(c, a, a + Turned(b - a, first) * kHandle, b - Turned(b - a, second) * kHandle, b);
}

// The curve moved along x by dx.
BezierCurveD ShiftedX(const BezierCurveD& c, double dx)
{
    BezierCurveD out = c;
    for (int i = 0; i < 4; ++i)
        out.GetControlPoint(i).x += dx;
    return out;
}

} // namespace

void CUDTapeGroup::init_bezier_src_tack(CSailMold* mold)
{
    const Normalised n(mold);
    const double s = n.Side();
    switch (destination) {
    case UDTAPE_DEST_CLEW:
        Bent(edgeCurves[0], n.T(), n.C(), -10 * s, 10 * s);
        Bent(edgeCurves[1], n.T(), n.C(), -25 * s, 25 * s);
        break;
    case UDTAPE_DEST_HEAD:
        Bent(edgeCurves[0], n.T(), n.H(), 25 * s, -25 * s);
        Bent(edgeCurves[1], n.T(), n.H(), 15 * s, -15 * s);
        break;
    case UDTAPE_DEST_LUFF:
        StraightTapeEdgeCurve(edgeCurves[0], n.T(), n.Luff(0.7));
        edgeCurves[1] = ShiftedX(edgeCurves[0], 0.1);
        break;
    default:
        StraightTapeEdgeCurve(edgeCurves[0], n.T(), n.C());
        StraightTapeEdgeCurve(edgeCurves[1], n.T(), n.H());
        break;
    }
}

void CUDTapeGroup::init_bezier_src_clew(CSailMold* mold)
{
    const Normalised n(mold);
    const double s = n.Side();
    switch (destination) {
    case UDTAPE_DEST_TACK:
        Bent(edgeCurves[0], n.T(), n.C(), -10 * s, 10 * s);
        Bent(edgeCurves[1], n.T(), n.C(), -25 * s, 25 * s);
        break;
    case UDTAPE_DEST_CLEW:
        StraightTapeEdgeCurve(edgeCurves[0], n.C(), n.Foot(0.9));
        StraightTapeEdgeCurve(edgeCurves[1], n.C(), n.Leech(0.1));
        break;
    case UDTAPE_DEST_HEAD:
        Bent(edgeCurves[0], n.C(), n.H(), -10 * s, 10 * s);
        Bent(edgeCurves[1], n.C(), n.H(), -25 * s, 25 * s);
        break;
    case UDTAPE_DEST_LUFF:
        StraightTapeEdgeCurve(edgeCurves[0], n.C(), n.T());
        StraightTapeEdgeCurve(edgeCurves[1], n.C(), n.H());
        break;
    case UDTAPE_DEST_LEECH:
        StraightTapeEdgeCurve(edgeCurves[0], n.C(), n.Leech(0.7));
        edgeCurves[1] = ShiftedX(edgeCurves[0], -0.1);
        break;
    case UDTAPE_DEST_FOOT: {
        const Point3d l4 = n.Leech(0.4);
        const Point3d u4 = n.Luff(0.4);
        Outer(edgeCurves[0], n.C(), l4 + (u4 - l4) * 0.4);
        Outer(edgeCurves[1], n.C(), l4 + (u4 - l4) * 0.6);
        break;
    }
    }
}

void CUDTapeGroup::init_bezier_src_head(CSailMold* mold)
{
    const Normalised n(mold);
    const double s = n.Side();
    const Point3d t = n.T();
    const Point3d h = n.H();
    switch (destination) {
    case UDTAPE_DEST_TACK:
        Bent(edgeCurves[0], t, h, 25 * s, -25 * s);
        Bent(edgeCurves[1], t, h, 15 * s, -15 * s);
        break;
    case UDTAPE_DEST_CLEW:
        Bent(edgeCurves[0], h, n.C(), 10 * s, -10 * s);
        Bent(edgeCurves[1], h, n.C(), 25 * s, -25 * s);
        break;
    case UDTAPE_DEST_HEAD:
        Outer(edgeCurves[0], h, n.Luff(0.9));
        Outer(edgeCurves[1], h, n.Leech(0.9));
        break;
    case UDTAPE_DEST_LUFF:
        StraightTapeEdgeCurve(edgeCurves[0], t, h);
        // Fixed angles, and the second handle a whole turned chord back from the head.
        Set(edgeCurves[1], t, t + Turned(h - t, 70) * kHandle, h - Turned(h - t, -35), h);
        break;
    case UDTAPE_DEST_LEECH:
        StraightTapeEdgeCurve(edgeCurves[0], n.Leech(0.7), h);
        StraightTapeEdgeCurve(edgeCurves[1], n.Leech(0.8), h);
        break;
    case UDTAPE_DEST_FOOT:
        StraightTapeEdgeCurve(edgeCurves[0], h, t);
        StraightTapeEdgeCurve(edgeCurves[1], h, n.C());
        break;
    }
}

void CUDTapeGroup::init_bezier_reef(CSailMold* mold)
{
    const Normalised n(mold);
    double luffPos = 0.0;
    double leechPos = 0.0;
    Point3i luffEnd;
    Point3i leechEnd;
    mold->GetReefPoints(sourceIndex, luffPos, leechPos, luffEnd, leechEnd);
    const Point3d a = n(Point3d(luffEnd.x, luffEnd.y, luffEnd.z));
    const Point3d b = n(Point3d(leechEnd.x, leechEnd.y, leechEnd.z));
    Bent(edgeCurves[0], a, b, 10, -10);
    Bent(edgeCurves[1], a, b, -30, 30);
}

void CUDTapeGroup::init_bezier_batten(CSailMold* mold)
{
    const Normalised n(mold);
    // A batten the mold lacks leaves these as they are: 0.2 per cent of the luff.
    double luffPos = 0.2;
    double leechPos = 0.2;
    mold->GetBattenPoints(sourceIndex, luffPos, leechPos);
    const double a = luffPos / 100;
    const double b = leechPos / 100;
    StraightTapeEdgeCurve(edgeCurves[0], n.Luff(a - 0.01), n.Leech(b - 0.01));
    StraightTapeEdgeCurve(edgeCurves[1], n.Luff(a + 0.01), n.Leech(b + 0.01));
}
