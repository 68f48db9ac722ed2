// The rig's per-mast values, mast rotation of any mast and the forestay mount count.
#include "rig/CMastData.h"
#include "rig/CRigData.h"
#include "rig/detail/PerMast.h"

#include "geometry/ModelRounding.h"

using modelunits::kPi;
using modelunits::truncate;

// --- Mast rotation ---------------------------------------------------------------------

void CRigData::GetMastRotationAxis(int n, Point3i& foot, Point3i& top)
{
    // Zero, negative and unmatched numbers all end in the overload without a number, which works
    // on this rig's own mast. The test on n comes first, so extraMast is not called for n of 0 or
    // less.
    if (CMastData* m = n > 0 ? extraMast(n) : nullptr)
        m->GetMastRotationAxis(foot, top);
    else
        GetMastRotationAxis(foot, top);
}

void CRigData::GetRotationRealLocation(int n, Point3i& p)
{
    if (CMastData* m = n > 0 ? extraMast(n) : nullptr)
        m->GetRotationRealLocation(p);
    else
        GetRotationRealLocation(p);
}

// Turns p in place about the line from mast foot to mast top. The axis is fetched first because
// the rotation needs both of its ends.
void CRigData::GetRotationBackwardsLocation(Point3i& p)
{
    Point3i foot;
    Point3i top;
    GetMastRotationAxis(foot, top);
    // m_rotationAngle is held in degrees and rotateAbout is given radians: 90 becomes 90 * kPi /
    // 180, about 1.571.
    p = p.rotateAbout(foot, top, m_rotationAngle * kPi / 180.0);
}

void CRigData::GetRotationBackwardsLocation(int n, Point3i& p)
{
    if (CMastData* m = n > 0 ? extraMast(n) : nullptr)
        m->GetRotationBackwardsLocation(p);
    else
        GetRotationBackwardsLocation(p);
}

int CRigData::GetRotationOffset(int n) const
{
    const CMastData* m = extraMast(n);
    // A null result from extraMast means the main rig's own value is used, so a caller can't tell
    // a missing mast from the main one.
    return m ? m->GetRotationOffset() : m_rotationOffset;
}

void CRigData::SetRotationOffset(int n, int v)
{
    // The same fallback applies to writing: when no extra mast is found for n, the main rig's
    // offset is overwritten.
    if (CMastData* m = extraMast(n))
        m->SetRotationOffset(v);
    else
        m_rotationOffset = v;
}

double CRigData::GetRotationAngle(int n) const
{
    const CMastData* m = extraMast(n);
    return m ? m->GetRotationAngle() : m_rotationAngle;
}

void CRigData::SetRotationAngle(int n, double v)
{
    if (CMastData* m = extraMast(n))
        m->SetRotationAngle(v);
    else
        m_rotationAngle = v;
}

// --- Forestays, tube points, shroud base ------------------------------------------------

int CRigData::GetTotalForestayMountCount() const
{
    // The extra one is added once for the whole rig, not once per mast. With 2 forestays here and
    // extra masts holding 1 and 3, the total is 2 + 1 + 1 + 3 = 7.
    int total = GetNumForestays() + 1;
    for (const CMastData* m : m_masts)
        total += m->GetNumForestays();
    return total;
}

Point3i* CRigData::GetActiveMastPointsFromBase(int& count) { return GetMastPointsFromBase(0, m_activeMast, count); }

int CRigData::GetShroudBaseForestayOffsetReference()
{
    const int l0 = GetMastSectionLongAt(0, 0);
    // Integer division drops the half of an odd length. With l0 = 101 and m_forestayBase = 20, the
    // centre reference gives 101 + 20 - 50 = 71, the other 121.
    return m_useMastCentreReference ? l0 + m_forestayBase - l0 / 2 : l0 + m_forestayBase;
}

// --- Per-mast values --------------------------------------------------------------------


QUORR_PER_MAST(int, GetBoomCrossSection, m_boomCrossSection)
QUORR_PER_MAST(Point2i, GetBoomSection, m_boomSection)
QUORR_PER_MAST(int, GetBackstayPosition, m_backstayPosition)
QUORR_PER_MAST(Point2d, GetBackstayOffset, m_backstayOffset)
QUORR_PER_MAST(int, GetMaxP, m_P)
QUORR_PER_MAST(int, GetMaxE, m_E)
QUORR_PER_MAST(int, GetShroudBaseHalfWidth, m_shroudBaseHalfWidth)
QUORR_PER_MAST(int, GetShroudBaseHeight, m_shroudBaseHeight)
QUORR_PER_MAST(int, GetShroudBaseOffset, m_shroudBaseOffset)
QUORR_PER_MAST(int, GetShroudHeight, m_shroudHeight)
QUORR_PER_MAST(int, GetShroudTopOffset, m_shroudTopOffset)
QUORR_PER_MAST(Point2d, GetVengOffset, m_vangOffset)
QUORR_PER_MAST(double, GetSheetBoomOffset, m_sheetBoomOffset)
QUORR_PER_MAST(Point3d, GetSheetHullOffset, m_sheetHullOffset)

#undef QUORR_PER_MAST

CEditableCurve* CRigData::GetMastBendDataXZ(int n)
{
    CMastData* m = extraMast(n);
    // Callers get a pointer to the curve and not a copy, so edits through it change the mast's own
    // bend data.
    return m ? m->GetMastBendDataXZ() : m_curveMax;
}

CEditableCurve* CRigData::GetMastBendDataYZ(int n)
{
    CMastData* m = extraMast(n);
    return m ? m->GetMastBendDataYZ() : m_curveLateral;
}

double CRigData::GetMastCollarHeight(int n) const
{
    const CMastData* m = extraMast(n);
    return static_cast<double>(truncate(m ? m->GetMastCollarHeight() : m_mastCollarHeight));
}

bool CRigData::GetHasBackstay(int n) const
{
    if (n < 1)
        return m_hasBackstay;
    const CMastData* m = extraMast(n);
    // A missing extra mast reports false here and does not borrow the main rig's answer.
    return m ? m->GetHasBackstay() : false;
}

bool CRigData::GetRunnerHasCrane(int n) const
{
    if (n < 1)
        return m_mainRunner.GetCraneLength() > 0;
    const CMastData* m = extraMast(n);
    return m ? m->GetRunnerHasCrane() : false;
}

bool CRigData::GetHasCrane(int n) const
{
    // A fisherman stay runs to the next mast's crane only where a next mast exists.
    if (n == 0)
        return m_masts.empty() ? m_hasBackstay : (m_hasBackstay || m_hasFishermanStay);
    const CMastData* m = extraMast(n);
    if (m == nullptr)
        return false;
    // The mast whose number equals GetNumMasts() has no next mast, so its fisherman stay is
    // ignored. If that count is 2, mast 1 tests both stays and mast 2 only its backstay.
    const bool last = n == GetNumMasts();
    return last ? m->GetHasBackstay() : (m->GetHasBackstay() || m->GetHasFishermanStay());
}

int CRigData::GetBackstayCraneLength(int n) const
{
    if (!GetHasCrane(n) && !GetRunnerHasCrane(n))
        return 0;
    // On the main mast a positive runner crane length takes priority over m_craneLength: 120 and
    // 300 give 120, while 0 and 300 give 300 if GetHasCrane holds.
    if (n <= 0)
        return m_mainRunner.GetCraneLength() > 0 ? m_mainRunner.GetCraneLength() : m_craneLength;
    const CMastData* m = extraMast(n);
    return m ? m->GetCraneLength() : 0;
}
