// How a sail is turned onto its mast, the bend curve's tangent, the rig's and the mast's boxes,
// the forestays' ends, the spars' side area, the spreader wires' angle marks and the
// backstay's length.
#include "rig/CMastData.h"
#include "rig/CRigData.h"

#include "rig/CRigSpreader.h"
#include "rig/detail/BendCurves.h"

#include "geometry/curves/CEditableCurve.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/MyMatrix.h"
#include "geometry/Point2d.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

using modelunits::kHalfPi;
using modelunits::kTwoPi;

namespace {

// Model units per metre.
constexpr double kUnitsPerMetre = 100000.0;
// The least half extent of the main rig's box, model units.
constexpr int kBoxMargin = 50000;

// Maps atan2's range of -pi to pi onto 0 to 2*pi, so -pi/4 becomes 7*pi/4. The jump then lies on
// the positive x axis, not on the negative one, and two lines just above and just below a level
// forward direction still give a small difference.
double Normalised(double a) { return a < 0.0 ? a + kTwoPi : a; }

// The luff's angle less the mast line's, both from the tack in the x-z plane; the
// quarter turn is taken off each before the difference, as stored shapes were made.
double LuffToMastAngle(double tackX, double tackZ, double headX, double headZ, double mastX, double mastZ)
{
    // Both angles are measured from the positive x axis towards positive z. With the tack at (0,
    // 0), a head at (1, 1) gives pi/4 and a mast point at (0, 1) gives pi/2, so the result is
    // -pi/4.
    const double a1 = Normalised(std::atan2(headZ - tackZ, headX - tackX));
    const double a2 = Normalised(std::atan2(mastZ - tackZ, mastX - tackX));
    // The quarter turns cancel on paper, but each subtraction rounds, so a shortened a1 - a2 can
    // differ in the last bits.
    return (a1 - kHalfPi) - (a2 - kHalfPi);
}

} // namespace

// Compares the luff with the mast at the head's own height. The mast is looked up by height above
// its base, so the base comes off the head's z first and goes back on to the point found. With a
// base of 20000 and a head at 1520000, the lookup height is 1500000.
double CRigData::GetAngleBetweenHoistPosition(const Point3i& tack, const Point3i& head, int n)
{
    const int base = GetMastBase(n);
    const int h = head.z - base;
    CMastData* m = extraMast(n);
    const Point3i mast = m ? m->GetMastPositionAt(h, false, m->GetActiveMast())
                           : GetMastPositionAt(0, h, false, m_activeMast);
    return LuffToMastAngle(tack.x, tack.z, head.x, head.z, mast.x, static_cast<double>(mast.z) + base);
}

// The same comparison for points in metres. The lookup needs model units, so only the head's
// height is converted for it. The mast point is then divided back to metres, because the tack it
// is measured from is in metres.
double CRigData::GetAngleBetweenHoistPosition(const Point3d& tack, const Point3d& head, int n)
{
    const int base = GetMastBase(n);
    const int h = GeomUtil::FromMeters(head.z) - base;
    CMastData* m = extraMast(n);
    const Point3i mast = m ? m->GetMastPositionAt(h, false, m->GetActiveMast())
                           : GetMastPositionAt(0, h, false, m_activeMast);
    return LuffToMastAngle(tack.x, tack.z, head.x, head.z, mast.x / kUnitsPerMetre,
                           (static_cast<double>(mast.z) + base) / kUnitsPerMetre);
}

namespace {

// Combines a turn by theta about the line through the tack parallel to the y axis with a turn by
// -clewAngle about the luff. Matrix products do not commute, so r1 * r2 must keep its order.
MyMatrix AlignmentOf(double theta, const Point3d& tack, const Point3d& head, double clewAngle)
{
    const MyMatrix r1 = Point3d::rotateAboutMat(tack, tack + Point3d(0.0, 1.0, 0.0), theta);
    const MyMatrix r2 = Point3d::rotateAboutMat(tack, head, -clewAngle);
    // Without a luff there is no axis to swing the clew about: no transform at all.
    if (r2.rows == 0)
        return MyMatrix();
    return r1 * r2;
}

} // namespace

// Theta comes from the luff and the mast alone; the clew adds only the angle of its own x and y,
// taken as given without subtracting the tack.
MyMatrix CRigData::GetTransformToAlignToRig(const Point3d& tack, const Point3d& clew, const Point3d& head, int n)
{
    const double theta = GetAngleBetweenHoistPosition(tack, head, n);
    return AlignmentOf(theta, tack, head, clew.get_angleXY());
}

MyMatrix CRigData::GetTransformToAlignToRig(const Point3i& tack, const Point3i& clew, const Point3i& head, int n)
{
    const double theta = GetAngleBetweenHoistPosition(tack, head, n);
    Point2d c;
    c.x = clew.x;
    c.y = clew.y;
    return AlignmentOf(theta, Point3d(tack), Point3d(head), c.get_angle());
}

// The bend curve runs along the mast from the boom, so the height is projected by the mast angle
// and the boom height taken off. With no rake and a boom at 150000, height 1000000 reads the curve
// at 850000, and heights below the boom read its start. A missing curve gives the zero vector,
// which callers must not normalise.
Point3d CRigData::GetTangentAt(double height, bool pre)
{
    const double a = GetMastAngle(0, m_activeMast);
    const double u = std::max(0.0, height * std::cos(a) - m_boomHeight);
    CEditableCurve* curve = pre ? m_curvePre : m_curveMax;
    if (curve == nullptr)
        return Point3d(0.0, 0.0, 0.0);
    const Point2d t = curve->GetTangentAt(u);
    // The curve's x runs up the mast and its y is the fore-and-aft bend, hence the swap. The turn
    // by a then adds the rake: a straight curve's tangent (1, 0) becomes (0, 0, 1) and then (sin
    // a, 0, cos a).
    const Point3d v(t.y, 0.0, t.x);
    return Point3d(v.x * std::cos(a) + v.z * std::sin(a), v.y, -v.x * std::sin(a) + v.z * std::cos(a));
}

// For an extra mast that does not exist, min and max keep the caller's values, so set them before
// the call.
void CRigData::GetBoundingBox(Point3i& min, Point3i& max, int n)
{
    if (n != 0) {
        if (CMastData* m = extraMast(n))
            m->GetBoundingBox(min, max);
        return;
    }
    const int l0 = GetMastSectionLongAt(0, 0);
    // Forward is negative x. A mast section of 20000 and a forestay base of 400000 put the front
    // at -420000, while a rig with no dimensions still reaches -50000. The mast height at the top
    // has no such floor.
    min = Point3i(std::min(-(l0 + m_forestayBase), -kBoxMargin), std::min(-m_shroudBaseHalfWidth, -kBoxMargin),
                  -kBoxMargin);
    max = Point3i(std::max(m_backstayPosition + m_boomLength, kBoxMargin), std::max(m_shroudBaseHalfWidth, kBoxMargin),
                  m_mastHeight);
}

namespace {

// The fore-and-aft bend curve is sampled at this parameter step for the spar area.
constexpr double kAreaStep = 0.01;

// The spreader's port tip and root, and the point a fraction f of the way out.
struct SpreaderSpan {
    Point3i outer;
    Point3i inner;
    // A fraction of 0 gives the root and 1 the tip.
    Point3i Towards(double f) const { return outer * f + inner * (1.0 - f); }
};

SpreaderSpan SpanOf(CRigSpreader& s)
{
    // Both queries return a starboard and a port point. The starboard one goes to a scratch
    // variable that the second call overwrites.
    SpreaderSpan span;
    Point3i starboard;
    s.GetOuterEnds(starboard, span.outer);
    s.GetInnerEnds(starboard, span.inner);
    return span;
}

} // namespace

// Sums the mast as strips between neighbouring bend samples, each the chord length times the mean
// transverse width, then adds the spreaders. The result is in square model units.
double CRigData::GetSparsProjectedArea(int n, bool withSpreaders)
{
    CMastData* m = extraMast(n);
    const std::vector<Point3i> bend = bendcurves::Sample(m ? m->GetMastBendDataXZ() : m_curveMax, kAreaStep);
    double mast = 0.0;
    // Starting at 1 and looking back means a curve with no samples or a single one adds nothing,
    // with no unsigned size() - 1 to wrap round.
    for (size_t i = 1; i < bend.size(); ++i) {
        // The halving is in integers: widths of 15000 and 12001 give 13500.
        const int w = (GetMastSectionTranAt(n, bend[i].z) + GetMastSectionTranAt(n, bend[i - 1].z)) / 2;
        mast += (bend[i] - bend[i - 1]).norm() * w;
    }
    double spreaders = 0.0;
    if (withSpreaders)
        for (const CRigSpreader* s : m ? m->GetSpreaders() : m_spreaders) {
            const int widths = modelunits::truncate(s->GetInnerSectionActual().y) +
                               modelunits::truncate(s->GetOuterSectionActual().y);
            // The two end widths are not halved, so the product equals two trapezoids of this
            // length. The cast comes before the multiplication because 30000 * 100000 already
            // exceeds a 32-bit int.
            spreaders += static_cast<double>(widths) * s->GetLength();
        }
    return spreaders + mast;
}

// Builds up to three marks for a port wire: kind 0 for a straight wire at its spreader, kinds 1
// and 2 for the lower and upper ends of a diagonal. Starboard wires get no mark but still advance
// i, so a mark's wire number is its place in the whole list.
std::vector<SpreaderAnglePos> CRigData::spreaderAngleMarks(const RigCables& wires, int n)
{
    std::vector<SpreaderAnglePos> marks;
    CMastData* m = extraMast(n);
    std::vector<CRigSpreader*>& spreaders = m ? m->GetSpreaders() : m_spreaders;
    const int count = static_cast<int>(spreaders.size());
    const int base = GetMastBase(n);
    for (int i = 0; i < wires.numberRigCables(); ++i) {
        const RigCable& wire = wires.getRigCable(i);
        if (!wire.isCablePositionPort())
            continue;
        const int k = wire.getCableIndex();
        const Point3i s = wire.getEndPoint0();
        const Point3i e = wire.getEndPoint1();
        auto mark = [&](const Point3i& first, const Point3i& second, const Point3i& vertex, int kind) {
            marks.push_back(SpreaderAnglePos{first, second, vertex, kind, i, n, false});
        };
        // The cable index is checked against the spreader list because a wire may carry an index
        // that no spreader has.
        if (wire.isCableTypeStraight() && k >= 0 && k < count) {
            const SpreaderSpan span = SpanOf(*spreaders[static_cast<size_t>(k)]);
            const Point3i mid = span.outer * 0.5 + span.inner * 0.5;
            // The arm along the wire is given the length of half the spreader, which matches the
            // other arm: 50000 for a spreader 100000 long.
            mark(GeomUtil::PointOnVectorLen(s, e, (mid - span.inner).norm()), mid, span.outer, 0);
        }
        if (!wire.isCableTypeDiagonal())
            continue;
        const bool cap = wire.getName().Find("CAPD") >= 0;
        // An ordinary diagonal k belongs to the spreader below it, k - 1, so k = 0 gets no kind 1
        // mark. A cap diagonal uses the last spreader, where its fraction falls with k, 0.45 for k
        // = 0 and 0.35 for k = 1, which keeps several marks at one tip apart.
        const int at = cap ? count - 1 : k - 1;
        const double f = cap ? 0.55 - 0.1 * (k + 1) : 0.55;
        if (at >= 0 && at < count) {
            const SpreaderSpan span = SpanOf(*spreaders[static_cast<size_t>(at)]);
            const Point3i p = span.Towards(f);
            mark(GeomUtil::PointOnVectorLen(e, s, (p - span.inner).norm()), p, span.outer, 1);
        }
        const double len = 0.4 * wire.GetLength();
        // Goes down the mast from the wire's upper end by 0.4 of the wire's length. An end at
        // 1000000 over a base of 0 with a wire of 500000 gives 800000.
        const int h = modelunits::truncate(e.z - base - len);
        Point3i q = m ? m->GetMastPositionAt(h, false, m_activeMast) : GetMastPositionAt(0, h, false, m_activeMast);
        q.z += base;
        q.x -= GetMastSectionLongAt(n, q.z) / 2;
        q.y -= GetMastSectionTranAt(n, q.z) / 2;
        mark(GeomUtil::PointOnVectorLen(s, e, len), q, e, 2);
    }
    return marks;
}

std::vector<SpreaderAnglePos> CRigData::GetSpreaderAngles(int n)
{
    if (n == 0) {
        RigCables wires = rigCables_Spreaders();
        // Shrouds first, then caps, the order in which rigCablesMainMast starts its list, so the
        // marks' wire numbers fit that list too.
        wires.AddCables(rigCapCables());
        return spreaderAngleMarks(wires, 0);
    }
    CMastData* m = extraMast(n);
    if (m == nullptr)
        return {};
    // An extra mast's spreader list already ends with its cap wires; appending them
    // again would mark every cap wire twice under two numbers.
    return spreaderAngleMarks(m->GetRigCableSpreaders(), n);
}

// Leaves the caller's points in place when no stay matches, though the final swap still orders
// them by height.
void CRigData::GetForestayEndPoints(int k, Point3i& lower, Point3i& upper)
{
    int mast = 0;
    int stay = 0;
    GetMountLocation(k, mast, stay);
    if (mast == 0 && stay == 0) {
        RigCable forestay;
        if (rigForeStayCable(forestay, 0)) {
            lower = forestay.getEndPoint0();
            upper = forestay.getEndPoint1();
        }
    } else {
        // Inner forestays run from the mast down to the deck.
        // A mount below the first names no stay.
        const RigCables inner = rigCablesInnerForestay(mast);
        // On the main mast stay 0 is the forestay itself, so inner stays count from 1 and stay 2
        // is inner wire 1. An extra mast's stays index the list directly.
        const int i = mast != 0 ? stay : stay > 0 ? stay - 1 : -1;
        if (i >= 0 && i < inner.numberRigCables()) {
            lower = inner.getRigCable(i).getEndPoint1();
            upper = inner.getRigCable(i).getEndPoint0();
        }
    }
    if (upper.z < lower.z)
        std::swap(lower, upper);
}

void CRigData::GetBoundingBoxMast(Point3i& min, Point3i& max, int n)
{
    if (n != 0) {
        if (CMastData* m = extraMast(n))
            m->GetBoundingBoxMast(min, max);
        return;
    }
    min = Point3i(-kBoxMargin, std::min(-m_shroudBaseHalfWidth, -kBoxMargin), -kBoxMargin);
    max = Point3i(kBoxMargin, std::max(m_shroudBaseHalfWidth, kBoxMargin), m_mastHeight);
    // The tube's points widen the box in x only, so a bent or raked mast stays inside it.
    for (const Point3i& p : GetMastTubeMax().points) {
        min.x = std::min(min.x, p.x);
        max.x = std::max(max.x, p.x);
    }
    rigCables_Spreaders().GetBoundingBox(min, max);
}

double CRigData::GetBackstayLength()
{
    const RigCables wires = GetRigBackStayCables(0);
    // A second backstay wire counts only when the flicker has a batten length. The minimum also
    // covers an empty list, which gives length 0.
    const int counted = std::min(wires.numberRigCables(), m_flicker.GetBattenLen() > 0 ? 2 : 1);
    double length = 0.0;
    for (int i = 0; i < counted; ++i)
        length += wires.getRigCable(i).GetLength();
    return length;
}
