// Boom faces, vang and mainsheet fittings, spinnaker sheeting points and the
// spinnaker pole's inner end, for any mast of the rig.
#include "rig/CMastData.h"
#include "rig/CRigData.h"
#include "rig/CSpinHoist.h"
#include "rig/library/MastPanelSectionInfo.h"

#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <algorithm>
#include <cmath>

using modelunits::kPi;
using modelunits::truncate;

namespace {
// Degrees to radians with the rig's pi.
constexpr double kDegrees = kPi / 180.0;
} // namespace

void CRigData::boomDepthSplit(int n, int& above, int& below)
{
    const int depth = GetBoomSection(n).y;
    above = truncate(depth * 0.5);
    below = truncate(depth * 0.5);
    if (!m_useSectionLib)
        return;
    GlobalSettings* settings = GetGlobalSettings();
    const MastPanelSectionInfo* e = settings ? settings->GetPanelSectionLib().Find(GetBoomSectionLibName(n)) : nullptr;
    if (e == nullptr)
        return;
    // The centre line lies at the section's widest point, g * h above the bottom face.
    const double g = GeomUtil::FromMeters(e->GetSectionLong());
    const double h = e->GetMaxWidthPosition();
    above = truncate((1.0 - h) * g);
    below = truncate(g * h);
}

void CRigData::GetBoomEndPoints(int mast, BoomPosType type, double boomAngle, double boomVertAngle, bool absolute,
                                Point3i& start, Point3i& end)
{
    int above = 0;
    int below = 0;
    boomDepthSplit(mast, above, below);
    const int boomHeight = GetBoomHeight(mast);
    const Point3i g = GetMastPositionAt(mast, boomHeight, false, m_activeMast);
    const Point3i b = GetMastPositionAt(mast, boomHeight - above, false, m_activeMast);
    // A tube that gives no separate point still keeps the faces their spacing.
    const int zr = b == g ? b.z - above : b.z;
    const Point3i top = GetMastPositionAt(mast, GetMastHeight(mast), false, m_activeMast);
    const int dz = type == BoomUpper ? above : type == BoomLower ? -below : 0;
    const Point3i centre(b.x, b.y, zr);
    start = Point3i(b.x, b.y, zr + dz);
    end = Point3i(b.x + GetBoomLength(mast), b.y, zr + dz);
    for (Point3i* p : {&start, &end}) {
        *p = p->rotateYabout(centre, -boomVertAngle * kDegrees);
        *p = p->rotateAbout(centre, top, boomAngle * kDegrees);
        if (absolute)
            p->z += GetMastBase(mast);
        else
            p->x -= GetMastOffset(mast);
    }
}

void CRigData::GetBoomEndPoints(int mast, BoomPosType type, bool absolute, Point3i& start, Point3i& end)
{
    GetBoomEndPoints(mast, type, GetBoomAngle(mast), GetBoomAngleVert(mast), absolute, start, end);
}

Point3i CRigData::GetBoomEndBottomFace(int n, double boomAngle, double boomVertAngle)
{
    Point3i start;
    Point3i end;
    GetBoomEndPoints(n, BoomLower, boomAngle, boomVertAngle, true, start, end);
    return end;
}

Point3i CRigData::GetBoomEndBottomFace(bool swung, int n)
{
    return swung ? GetBoomEndBottomFace(n, GetBoomAngle(n), GetBoomAngleVert(n)) : GetBoomEndBottomFace(n, 0.0, 0.0);
}

namespace {

// The point the distance along the boom's bottom face from its forward end. A boom of
// length 0 has no direction: the forward end itself, not the origin the plain walk
// toward an equal point would give.
Point3i AlongBottomFace(CRigData& rig, int n, double distance)
{
    Point3i start;
    Point3i end;
    rig.GetBoomEndPoints(n, CRigData::BoomLower, true, start, end);
    return start == end ? start : start.translate_toward(end, distance);
}

} // namespace

Point3i CRigData::GetVangBoomPos(bool, int n) { return AlongBottomFace(*this, n, GetVengOffset(n).x); }

Point3i CRigData::GetSheetBoomPos(bool, int n) { return AlongBottomFace(*this, n, GetSheetBoomOffset(n)); }

namespace {

// The sheet's boom point on the unswung boom: the boom's bottom face at the mast,
// moved by the sheet boom offset straight aft by the boom's sign (none for a boom of
// length 0), absolute.
Point3i SheetBoomPointUnswung(CRigData& rig, int n)
{
    Point3i p = rig.GetBoomPosition(n);
    p.z += rig.GetMastBase(n) - rig.GetBoomSection(n).y;
    const int length = rig.GetBoomLength(n);
    const double sign = length > 0 ? 1.0 : length < 0 ? -1.0 : 0.0;
    return p + Point3d(rig.GetSheetBoomOffset(n) * sign, 0.0, 0.0);
}

Point3i RoundedHullOffset(const CRigData& rig, int n)
{
    const Point3d offset = rig.GetSheetHullOffset(n);
    return Point3i(modelunits::roundHalfUp(offset.x), modelunits::roundHalfUp(offset.y),
                   modelunits::roundHalfUp(offset.z));
}

} // namespace

Point3i CRigData::GetSheetHullPos(int n)
{
    const Point3i q = SheetBoomPointUnswung(*this, n);
    Point3i h = RoundedHullOffset(*this, n);
    // Only the hull offset changes side, not the boom point.
    if (m_showStarboardTack)
        h.y = -h.y;
    return Point3i(q.x + h.x, q.y + h.y, q.z - h.z);
}

Point3i CRigData::GetSheetHullPos(int n, int travellerOffset)
{
    // The car's y is the hull offset's and the traveller's alone, never mirrored.
    const Point3i q = SheetBoomPointUnswung(*this, n);
    const Point3i h = RoundedHullOffset(*this, n);
    return Point3i(q.x + h.x, h.y + travellerOffset, q.z - h.z);
}

double CRigData::GetVengLength(int n)
{
    if (GetBoomLength(n) <= 0)
        return 0.0;
    return (GetVangPos(n) - GetVangBoomPos(true, n)).norm();
}

// --- Spinnaker sheeting points ---------------------------------------------------------------

Point3i CRigData::spinHalyardPoint()
{
    Point3i f = GetMastPositionAtFwdFace(0, m_spinHoist, false, m_activeMast);
    f.z += m_mastBase;
    return f;
}

Point3i CRigData::GetSheetPointPosition(int height, int longitudinal, int lateral, bool fromTop)
{
    if (height <= 0 || longitudinal <= 0 || lateral <= 0)
        return Point3i(0, 0, 0);
    const int x = longitudinal - m_forestayBase - GetMastSectionLongAt(0, 0);
    if (!fromTop)
        return Point3i(x, lateral, height);
    const Point3i f = spinHalyardPoint();
    const double dy = static_cast<double>(lateral) - f.y;
    const double dx = static_cast<double>(x) - f.x;
    // A distance shorter than the horizontal run has no point below the halyard: the
    // radicand is held at 0, which gives the halyard point's own height.
    const double radicand = std::max(0.0, static_cast<double>(height) * height - (dy * dy + dx * dx));
    return Point3i(x, lateral, truncate(f.z - std::sqrt(radicand)));
}

int CRigData::spinWaterToTop(int height, int longitudinal, int lateral)
{
    Point3i p(0, 0, 0);
    if (height > 0 && longitudinal > 0 && lateral > 0)
        p = Point3i(longitudinal - m_forestayBase - GetMastSectionLongAt(0, 0), lateral, height);
    return truncate((spinHalyardPoint() - p).norm());
}

int CRigData::spinTopToWater(int height, int longitudinal, int lateral)
{
    return GetSheetPointPosition(height, longitudinal, lateral, true).z;
}

int CRigData::GetSpinHeight()
{
    return m_spinHeightFromTop ? m_spinHeight : spinWaterToTop(m_spinHeight, m_spinDist, m_spinOffset);
}

int CRigData::GetSpinHeightWater()
{
    return m_spinHeightFromTop ? spinTopToWater(m_spinHeight, m_spinDist, m_spinOffset) : m_spinHeight;
}

int CRigData::GetGuyHeight()
{
    return m_guyHeightFromTop ? m_guyHeight : spinWaterToTop(m_guyHeight, m_guyDist, m_guyOffset);
}

int CRigData::GetGuyHeightWater()
{
    return m_guyHeightFromTop ? spinTopToWater(m_guyHeight, m_guyDist, m_guyOffset) : m_guyHeight;
}

Point3i CRigData::GetSpinPoleStartPoint(int h)
{
    if (h > 0) {
        CSpinHoist* hoist = GetSpinHoist(h - 1);
        if (hoist && hoist->GetSpinHasPole()) {
            hoist->SetPoleAngle(m_spinPoleAngle);
            return hoist->GetSpinPoleStartPoint();
        }
    }
    if (m_spinBowsprit)
        return Point3i(-GetMastSectionLongAt(0, 0) - m_forestayBase, 0, m_forestayPin);
    Point3i p = GetMastPositionAtFwdFace(0, m_spinPoleHeight, false, m_activeMast);
    p.z += m_mastBase;
    return p;
}
