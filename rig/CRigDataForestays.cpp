// The rig's forestays: angles, lengths, points along a stay and the headsail hoist
// point, with the search of the forestay height for a wanted length.
#include "rig/CRigData.h"

#include "geometry/ModelRounding.h"
#include "rig/CForeTriangle.h"
#include "rig/CMastData.h"
#include "rig/ForestaySolvers.h"

#include <cmath>

using modelunits::roundHalfUp;
using modelunits::truncate;

namespace {
// Tolerance of the forestay-height search, model units.
constexpr double kHeightSearchTolerance = 10.0;
} // namespace

// Measures the main forestay on the given tube instead of the rig's current mast, and leaves
// m_forestayLength alone.
int CRigData::CalculateForestayLengthFromTube(const MastTube& tube)
{
    const Point3i p = tube.GetPointAtHeight(m_forestayHeight, false);
    const double t = m_mastRake == 0 || m_mastHeight == 0 ? 0.0 : std::asin(static_cast<double>(m_mastRake) / m_mastHeight);
    const double e = GetMastSectionLongAt(0, p.z);
    // Moves from the tube's point to the mast's front face, square to the raked mast. A rake of
    // 500 on a height of 10000 is about 2.9 degrees, so a section of 200 moves the point about 200
    // forward and 10 up.
    const Point3i f = p + Point3d(-e * std::cos(t), 0.0, e * std::sin(t));
    const double l0 = GetMastSectionLongAt(0, 0);
    const double dz = static_cast<double>(f.z) + m_mastBase - m_forestayPin;
    const double dx = l0 + m_forestayBase + f.x;
    return roundHalfUp(std::sqrt(dz * dz + static_cast<double>(f.y) * f.y + dx * dx));
}

double CRigData::GetForestayAngle(int f, ActiveMast s)
{
    if (f != 0) {
        int mast = 0;
        int stay = 0;
        GetMountLocation(f, mast, stay);
        CForeTriangle* t = f > 0 ? GetForestay(f - 1) : nullptr;
        return t ? t->GetForestayAngle(s, *this, mast) : 0.0;
    }
    const Point3i m = GetMastPositionAtFwdFace(0, m_forestayHeight, false, s);
    // Rise over run from the stay's foot, in radians above the horizontal: 12000 over 4000 gives
    // about 71.6 degrees.
    return std::atan(static_cast<double>(m.z + m_mastBase - m_forestayPin) /
                     (m.x - m_forestayCrane + GetMastSectionLongAt(0, 0) + m_forestayBase));
}

// Refreshes m_forestayLength for the main stay on every call, whichever stay is asked for.
// SetForestayLength relies on this and ignores the result. An extra stay that can't be found
// yields the main stay's length.
int CRigData::GetForestayLength(int f)
{
    // Always measured on the pre-bend mast.
    const Point3i m = GetMastPositionAtFwdFace(0, m_forestayHeight, false, MAST_PRE_BEND);
    const double dz = static_cast<double>(m.z) + m_mastBase - m_forestayPin;
    const double dx = static_cast<double>(m.x) + GetMastSectionLongAt(0, 0) + m_forestayBase;
    const double dy = m.y;
    m_forestayLength = roundHalfUp(std::sqrt(dx * dx + dy * dy + dz * dz));
    if (f > 0)
        if (CForeTriangle* t = GetForestay(f - 1))
            return t->GetForestayLength();
    return m_forestayLength;
}

void CRigData::SetForestayLength(int length)
{
    // In this mode the length is an input that is only stored; the forestay height is not touched.
    if (m_rakeFromForetriangle) {
        m_forestayLength = length;
        SetGeomDirty();
        return;
    }
    const double horizontal = static_cast<double>(m_forestayBase) + m_mastRake;
    const double square = static_cast<double>(length) * length - horizontal * horizontal;
    // A stay no longer than its horizontal run has no height: nothing changes.
    if (length <= horizontal || square < 0.0) {
        SetGeomDirty();
        return;
    }
    // With a length of 13000 and a run of 5000 the vertical height is 12000.
    const int v = roundHalfUp(std::sqrt(square));
    SetForestayVerticalHeight(v);
    // The start height is measured along the raked mast: 12000 with a rake of 500 gives 12010. It
    // is only a first guess, as it takes no account of bend or section.
    const int start = roundHalfUp(std::sqrt(static_cast<double>(v) * v + static_cast<double>(m_mastRake) * m_mastRake));
    m_forestayHeight = start;
    GetForestayLength(0);
    const double e0 = static_cast<double>(m_forestayLength) - length;
    ForestayHeightProblem problem{this, length, 0};
    double best = 0.0;
    SolveForestayHeightForLength(start, problem, best, kHeightSearchTolerance);
    if (best > e0) {
        m_forestayHeight = start;
        // The stored length must be worked out again whenever the height is put back, or the two
        // would no longer belong together.
        GetForestayLength(0);
    }
    SetGeomDirty();
}

// Gives the stay's point on the mast's front face, with the mast base included. If stay f isn't
// found, the main stay's height is used on the mast that GetMountLocation names.
Point3i CRigData::GetForestayPosition(int f)
{
    int h = m_forestayHeight;
    if (f > 0)
        if (CForeTriangle* t = GetForestay(f - 1))
            h = t->GetForestayHeight();
    int mast = 0;
    int stay = 0;
    GetMountLocation(f, mast, stay);
    Point3i p = GetMastPositionAt(mast, h, false);
    p.z += GetMastBase(mast);
    p.x -= GetMastSectionLongAt(mast, h);
    return p;
}

Point3i CRigData::GetForestayPositionAt(int f, int d, ActiveMast s)
{
    if (f != 0) {
        int mast = 0;
        int stay = 0;
        GetMountLocation(f, mast, stay);
        CForeTriangle* t = f > 0 ? GetForestay(f - 1) : nullptr;
        // A negative f or a missing stay gives the origin, which a caller can't tell from a real
        // point.
        return t ? t->GetForestayPositionAt(d, s, *this, mast) : Point3i(0, 0, 0);
    }
    const Point3i m = GetMastPositionAt(0, m_forestayHeight, false);
    const Point3i head(m.x - m_forestayCrane, m.y, m.z);
    const Point3i foot(-m_forestayBase, 0, 0);
    return foot.translate_toward(head, d);
}

// Finds x where the straight stay reaches height z, on the centre plane. z isn't limited to the
// stay, so a height beyond either end continues the line.
Point3i CRigData::GetForestayPositionAtZ(int f, int z, ActiveMast s)
{
    if (f != 0) {
        int mast = 0;
        int stay = 0;
        GetMountLocation(f, mast, stay);
        CForeTriangle* t = f > 0 ? GetForestay(f - 1) : nullptr;
        return t ? t->GetForestayPositionAtZ(z, s, *this, mast) : Point3i(0, 0, 0);
    }
    const Point3i m = GetMastPositionAt(0, m_forestayHeight, false, s);
    const int section = GetMastSectionLongAt(0, m_forestayHeight);
    const double headX = static_cast<double>(m.x) - section - m_forestayCrane;
    const double headZ = static_cast<double>(m.z) + m_mastBase;
    const double footX = -(static_cast<double>(section) + m_forestayBase);
    const double footZ = m_forestayPin;
    // A stay standing straight above its foot keeps the foot's x at every height.
    if (headX == footX)
        return Point3i(truncate(footX), 0, z);
    const double angle = std::atan((headZ - footZ) / (headX - footX));
    // A head level with its foot would make the division below divide by zero.
    if (std::tan(angle) == 0.0)
        return Point3i(truncate(footX), 0, z);
    // With the foot at x = -4000 and a slope of 4, a point 4000 above the pin lies about 1000 aft,
    // at x = -3000. A head in front of the foot gives a negative tangent and moves x forward.
    return Point3i(truncate((z - m_forestayPin) / std::tan(angle)) + truncate(footX), 0, z);
}

Point3i CRigData::GetForestayHoistPoint(int f, int luff, double t, ActiveMast s)
{
    const double alpha = GetForestayAngle(f, s);
    int z = roundHalfUp(std::sin(alpha) * luff);
    int mast = 0;
    int stay = 0;
    GetMountLocation(f, mast, stay);
    Point3i p;
    if (mast <= 0) {
        CForeTriangle* st = f > 0 ? GetForestay(f - 1) : nullptr;
        const int pin = st ? st->GetForestayPin() : m_forestayPin;
        const int base = st ? st->GetForestayBase() : m_forestayBase;
        // With sin 0.96, cos 0.28, a luff of 10000, a pin of 100 and t = 480, z is 9600 + 100 +
        // 480 = 10180. If base and section make 4000, x is 140 + 2800 - 4000 = -1060: raising the
        // tack by t also moves it along the stay.
        z += truncate(pin + t);
        const int x = truncate(roundHalfUp(t / std::tan(alpha))) +
                      truncate(roundHalfUp(std::cos(alpha) * luff - (base + GetMastSectionLongAt(0, 0))));
        p = Point3i(x, 0, z);
    } else {
        // Stays as the answer if the extra mast or its stay isn't found.
        p = Point3i(0, 0, z);
        if (CMastData* m = extraMast(mast))
            if (CForeTriangle* st = m->GetForestay(stay))
                p = st->GetForestayPositionAt(luff, s, *this, mast);
        p.z += truncate(t);
        p.x += truncate(roundHalfUp(t / std::tan(alpha)));
    }
    if (f == 0 && m_splitForestayOffset > 0) {
        // On a split main stay the luff starts at the split instead of the foot. The split lies
        // m_splitForestayDistance from the head, so on a stay of 13000 a distance of 12000 moves
        // the hoist point 1000 up along the stay. m_splitForestayOffset only switches this on.
        const Point3i foot(-(m_forestayBase + GetMastSectionLongAt(0, 0)), 0, m_forestayPin);
        const Point3i m = GetMastPositionAt(0, m_forestayHeight, false);
        const Point3d q(static_cast<double>(m.x) - GetMastSectionLongAt(0, m_forestayHeight) - m_forestayCrane, m.y,
                        static_cast<double>(m.z) + m_mastBase);
        const Point3d v(foot.x - q.x, foot.y - q.y, foot.z - q.z);
        const double len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
        if (len > 0.0) {
            const Point3i split(Point3d(q.x + v.x / len * m_splitForestayDistance,
                                        q.y + v.y / len * m_splitForestayDistance,
                                        q.z + v.z / len * m_splitForestayDistance));
            p = p + (split - foot);
        }
    }
    return p;
}
