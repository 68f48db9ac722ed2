// The sail's principal lengths in design and finished modes, the cunningham height,
// and the invalidation that follows a change of geometry.
#include "sail/CBasicSail.h"

#include "geometry/CEditableCurve.h"
#include "rig/CForeTriangle.h"
#include "rig/CRigData.h"
#include "sail/CSailSection.h"

#include <cstdlib>

namespace {

// A finished leech this far off the design leech moves the design leech with it.
constexpr int kLeechFollows = 10000;

} // namespace

void CBasicSail::SetLuffLength(int length, bool finished)
{
    // A spinnaker's leech follows its luff.
    if (finished && m_usingFinishedLengths) {
        m_finishedLuff = length;
        if (m_sailType == Spinnaker)
            m_finishedLeech = length;
    } else {
        m_luff = length;
        if (m_sailType == Spinnaker)
            m_leech = length;
    }
    SetGeomDirty(true);
    // Spinnakers and asymmetrics rescale their sections' luff twist and luff roach in
    // relative mode instead; the sections' parameters join with the section model.
    if (m_sailType != Spinnaker && m_sailType != Asym)
        UpdateLuffCurve();
}

void CBasicSail::SetLeechLength(int length, bool finished)
{
    if (m_sailType != Spinnaker) {
        if (finished && m_usingFinishedLengths) {
            if (std::abs(m_finishedLeech - length) > kLeechFollows)
                m_leech = length;
            m_finishedLeech = length;
        } else {
            m_leech = length;
        }
    }
    SetGeomDirty(true);
}

void CBasicSail::SetFootLength(int length, bool finished, bool /*scaleBattens*/)
{
    // Rescaling the battens' roach and the sections' girths in relative mode joins
    // with the battens and the section model.
    if (m_sailType == GaffTopsail || !(finished && m_usingFinishedLengths)) {
        m_foot = length;
        // A spinnaker's quick data keeps its head angle with its foot.
        if (m_sailType == Spinnaker)
            m_spinQuickData.SetFootLength(length);
    } else {
        m_finishedFoot = length;
    }
    m_footCurveData->Scale(m_foot, m_relativeMode);
    SetGeomDirty(true);
}

void CBasicSail::SetGaffLength(int length, bool finished)
{
    (finished && m_usingFinishedLengths ? m_finishedGaff : m_gaff) = length;
    SetGeomDirty(true);
}

void CBasicSail::SetGaffDiagonal(int length, bool finished)
{
    (finished && m_usingFinishedLengths ? m_finishedDiagonal : m_diagonal) = length;
    SetGeomDirty(true);
}

int CBasicSail::GetFullLuffLength() const
{
    return m_sailType == Gaff || m_sailType == Dhow ? m_luff + m_gaff : m_luff;
}

void CBasicSail::UpdateLuffCurve()
{
    const bool scaleOffsets = m_relativeMode;
    if (m_sailType == Gaff || m_sailType == GaffLow || m_sailType == Dhow)
        m_gaffCurveData->Scale(m_gaff, scaleOffsets);
    else if (m_sailType == GaffTopsail || (m_sailType == Spinnaker && HasHighSections()))
        m_gaffCurveData->Scale(m_headBoardWidth, m_relativeMode);
    m_luffCurveData->Scale(m_luff, scaleOffsets);
    m_lateralLuffCurveData->Scale(m_luff, scaleOffsets);
    m_geomDirty = true;
}

double CBasicSail::GetCunninghamHeightAbs() const
{
    const double L = m_usingFinishedLengths ? m_finishedLuff : m_luff;
    return m_cunninghamHeight / 100.0 * L;
}

void CBasicSail::SetCunninghamHeightAbs(double h)
{
    const double L = m_usingFinishedLengths ? m_finishedLuff : m_luff;
    // A sail without a luff has no fraction of it to store.
    if (L == 0.0)
        return;
    m_cunninghamHeight = h / L * 100.0;
}

void CBasicSail::SetGeomDirty(bool dirty)
{
    for (CSailSection* section : m_sections)
        section->SetDirty(true);
    m_geomDirty = dirty;
    m_basicLeechDirty = dirty;
    // What is derived from the geometry is stale whatever the argument: the sail's own
    // flags may be cleared by a rebuild, the derived objects rebuild on their own.
    m_splitClewBattenRebuild = true;
}

CRigData& CBasicSail::GetRigData() const
{
    if (m_rig == nullptr)
        throw "No Rig Data CBasicSail::GetRigData()";
    return *m_rig;
}

void CBasicSail::SetRigData(CRigData* rig)
{
    if (rig != m_rig)
        SetGeomDirty(true);
    m_rig = rig;
}

int CBasicSail::GetBoomMountedGenoaMastIndex() const
{
    if (m_sailType != Genoa || m_rigMount <= 0 || m_rig == nullptr)
        return -1;
    int mast = 0;
    int stay = 0;
    m_rig->GetMountLocation(m_rigMount, mast, stay);
    if (mast <= 0)
        return -1;
    const CForeTriangle* forestay = m_rig->GetForestay(m_rigMount - 1);
    if (forestay == nullptr || forestay->GetForwardMastAttachment() == 0 || !forestay->GetForwardBoomAttachment())
        return -1;
    return mast - 1;
}

BezierCurve* CBasicSail::GetHeadBezierCurve() { return m_gaffCurveData->GetSimpleCurve(); }

BezierCurve* CBasicSail::GetFootBezierCurve() { return m_footCurveData->GetSimpleCurve(); }

void CBasicSail::SetFootCurve(const CSailSection& section)
{
    m_footCurveSection = section;
    m_geomDirty = true;
}
