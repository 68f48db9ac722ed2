// The sail's principal lengths in design and finished modes, the cunningham height,
// and the invalidation that follows a change of geometry.
#include "sail/CBasicSail.h"

#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/legacy/CSailPanel.h"
#include "fibres/CSailFiberLayout.h"
#include "patches/CRetrievalDetailPatch.h"
#include "patches/CSpreaderDetailPatch.h"
#include "patches/CUVCover.h"
#include "geometry/curves/CEditableCurve.h"
#include "geometry/ModelRounding.h"
#include "rig/CForeTriangle.h"
#include "rig/CRigData.h"
#include "sail/details/CSailBatten.h"
#include "sail/details/CSailImage.h"
#include "sail/details/CSailImageVector.h"
#include "sail/details/CSailReefPoint.h"
#include "sail/CSailSection.h"

#include <cstdlib>

namespace {

// A finished leech this far off the design leech moves the design leech with it.
constexpr int kLeechFollows = 10000;

} // namespace

// A finished length is taken as such only while the sail uses finished lengths; otherwise it lands
// in the design luff. Spinnakers and asymmetrics then rescale their sections, the other types
// their edge curves.
void CBasicSail::SetLuffLength(int length, bool finished)
{
    // Kept before the assignment, since LuffRelativeUpdate needs the old edge for its ratio. When
    // only the finished luff changes, m_luff equals oldLuff and the ratio is 1.
    const int oldLuff = m_luff;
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
    if (m_sailType == Spinnaker || m_sailType == Asym)
        LuffRelativeUpdate(oldLuff);
    else
        UpdateLuffCurve();
}

void CBasicSail::SetLeechLength(int length, bool finished)
{
    const int oldLeech = m_leech;
    // A spinnaker ignores the length given here, because SetLuffLength sets its leech.
    if (m_sailType != Spinnaker) {
        if (finished && m_usingFinishedLengths) {
            // Compared before m_finishedLeech is overwritten. From 1000000, a new length of
            // 1010000 differs by exactly 10000 and leaves the design leech alone; 1010001 moves it
            // too.
            if (std::abs(m_finishedLeech - length) > kLeechFollows)
                m_leech = length;
            m_finishedLeech = length;
        } else {
            m_leech = length;
        }
    }
    if (m_sailType == Asym)
        LeechRelativeUpdate(oldLeech);
    SetGeomDirty(true);
}

void CBasicSail::SetFootLength(int length, bool finished, bool scaleBattens)
{
    // A gaff topsail has its foot stored as the design length even when a finished one is passed.
    if (m_sailType == GaffTopsail) {
        m_foot = length;
    } else if (finished && m_usingFinishedLengths) {
        if (m_relativeMode) {
            // A finished foot never set is measured on the built surface first.
            if (m_finishedFoot == -1)
                m_finishedFoot = GetSurfaceFoot();
            if (scaleBattens)
                UpdateRoachBattens(length, m_finishedFoot);
            // The battens and girths are scaled by new foot over old, so both calls must come
            // before m_finishedFoot is replaced. Each checks the sail type itself: girths change
            // on a spinnaker only, roaches and battens on neither a spinnaker nor an asymmetric.
            GirthRelativeUpdate(m_finishedFoot, length);
        }
        m_finishedFoot = length;
    } else {
        // m_foot still holds the old foot here, which the ratio needs.
        if (m_relativeMode && scaleBattens)
            UpdateRoachBattens(length, m_foot);
        m_foot = length;
        // A spinnaker's quick data keeps its head angle with its foot.
        if (m_sailType == Spinnaker)
            m_spinQuickData.SetFootLength(length);
    }
    // UpdateRoachBattens may have scaled this curve to the new length already. This last call fits
    // it to the design foot in every branch, finished edits included.
    m_footCurveData->Scale(m_foot, m_relativeMode);
    m_geomDirty = true;
    SetGeomDirty(true);
}

// The conditional picks the field itself, not its value, so the assignment writes either the
// finished or the design gaff.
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

// Works on design lengths only. A Gaff or Dhow luff of 800000 with a gaff of 300000 gives 1100000,
// while GaffLow gets its luff alone.
int CBasicSail::GetFullLuffLength() const
{
    return m_sailType == Gaff || m_sailType == Dhow ? m_luff + m_gaff : m_luff;
}

// The gaff curve also serves as the head edge: it is scaled to the gaff on gaff-type sails, and to
// the headboard width on a gaff topsail or a spinnaker with high sections. Other types leave it
// untouched. Only the sail's own flag is set, so callers use SetGeomDirty to reach the derived
// objects.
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

namespace {

// A length scaled by the ratio of a new edge to its old one, rounded half up; an old
// edge that is not positive (a new sail) gives no ratio and leaves the value.
int ScaledBy(double value, int newEdge, int oldEdge)
{
    // The value is a double, so the division keeps its fraction. A value of 5 on an edge going
    // from 1000 to 1500 gives 7.5 and returns 8.
    return oldEdge <= 0 ? modelunits::roundHalfUp(value) : modelunits::roundHalfUp(value / oldEdge * newEdge);
}

} // namespace

// Expects m_luff to hold the new length already, with the old one passed in. Outside relative mode
// the sections keep their absolute values.
void CBasicSail::LuffRelativeUpdate(int oldLuff)
{
    if (!m_relativeMode || oldLuff <= 0)
        return;
    for (CSailSection* section : m_sections) {
        section->SetLuffTwistDepth(ScaledBy(section->GetLuffTwistDepth(), m_luff, oldLuff));
        section->SetLuffRoach(ScaledBy(section->GetLuffRoach(), m_luff, oldLuff));
        section->SetDirty(true);
    }
}

void CBasicSail::LeechRelativeUpdate(int oldLeech)
{
    if (!m_relativeMode || oldLeech <= 0)
        return;
    // The cast keeps the ratio from being cut to a whole number: a leech going from 1000 to 1500
    // turns a roach of 200 into 300, not 200.
    for (CSailSection* section : m_sections)
        section->SetRoach(modelunits::roundHalfUp(static_cast<double>(m_leech) / oldLeech * section->GetRoach()));
}

void CBasicSail::GirthRelativeUpdate(int oldFoot, int newFoot)
{
    if (!m_relativeMode || m_sailType != Spinnaker || oldFoot <= 0)
        return;
    for (CSailSection* section : m_sections)
        section->SetGirth(ScaledBy(section->GetGirth(), newFoot, oldFoot));
}

// Takes both feet as arguments because the caller may be changing either the finished or the
// design foot, and neither field has been updated yet.
void CBasicSail::UpdateRoachBattens(int newFoot, int oldFoot)
{
    if (!m_relativeMode || m_sailType == Spinnaker || m_sailType == Asym || oldFoot <= 0)
        return;
    for (CSailSection* section : m_sections)
        section->SetRoach(ScaledBy(section->GetRoach(), newFoot, oldFoot));
    for (CSailBatten* batten : m_battens) {
        batten->SetLength(ScaledBy(batten->GetLength(), newFoot, oldFoot));
        SetGeomDirty(true);
        batten->SetRoach(ScaledBy(batten->GetRoach(), newFoot, oldFoot));
        SetGeomDirty(true);
        batten->SetDirty(true);
    }
    m_footCurveData->Scale(newFoot, m_relativeMode);
}

// The stored height is a percentage of the luff in use, so it moves with the luff: 12.5 on a luff
// of 800000 gives 100000. SetCunninghamHeightAbs is the inverse and must pick the same luff.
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

// Marks the layout, panels, zones and ply count, and does nothing on a sail without a pattern.
// SetGeomDirty goes further, marking the zones themselves and the output as well.
void CBasicSail::MarkPatternDirty()
{
    if (m_cuttingPattern == nullptr)
        return;
    CSailCuttingPattern& pattern = *m_cuttingPattern;
    pattern.SetLayoutDirty();
    pattern.SetPanelsDirty();
    for (CSailPanel* panel : pattern.GetPanelList())
        panel->SetBoundaryValid(false);
    pattern.GetRootZone().SetDirty();
    for (CSailZone* zone : pattern.GetZoneList())
        zone->Set3DGeomDirty();
    pattern.SetPlyCountDirty();
}

// Passing false clears only the sail's two geometry flags; the sections are still marked dirty.
void CBasicSail::SetGeomDirty(bool dirty)
{
    for (CSailSection* section : m_sections)
        section->SetDirty(true);
    m_geomDirty = dirty;
    m_basicLeechDirty = dirty;
    // What is derived from the geometry is stale whatever the argument: the sail's own
    // flags may be cleared by a rebuild, the derived objects rebuild on their own.
    m_measure.SetDirty();
    m_splitClewBattenRebuild = true;
    if (m_cuttingPattern != nullptr) {
        for (CSailZone* zone : m_cuttingPattern->GetZoneList())
            zone->SetDirty();
        MarkPatternDirty();
        m_cuttingPattern->SetOutputDirty();
    }
    for (CUVCover* cover : m_uvCovers) {
        cover->SetSailShapeChanged();
        // A cover may belong to another sail, whose view then has to be redrawn; one that names no
        // sail falls back to this one.
        CBasicSail* owner = cover->GetSail() != nullptr ? cover->GetSail() : this;
        owner->SetViewDirty(true);
    }
    for (CSailImage* image : m_images)
        image->SetDirty(true);
    for (CSailImageVector* image : m_vectorImages)
        image->SetDirty(true);
    if (m_fiberLayout != nullptr)
        m_fiberLayout->SetDirty();
    for (CSailReefPoint* reef : m_reefPoints)
        reef->SetDirty(true);
    for (CSailBatten* batten : m_battens)
        batten->SetGeometryStale();
    for (CSpreaderDetailPatch* patch : m_spreaderPatches)
        patch->SetDirty();
    for (CSpreaderDetailPatch* patch : m_stanchionPatches)
        patch->SetDirty();
    for (CRetrievalDetailPatch* patch : m_retrievalPatches)
        patch->SetDirty();
    // The tape layout follows the fibres' paths on its own.
}

// Throws a string literal, so a handler must catch const char*. Test for a rig first where the
// sail may have none.
CRigData& CBasicSail::GetRigData() const
{
    if (m_rig == nullptr)
        throw "No Rig Data CBasicSail::GetRigData()";
    return *m_rig;
}

// The previous rig is not deleted here. Setting the same rig again leaves the geometry flags
// alone.
void CBasicSail::SetRigData(CRigData* rig)
{
    if (rig != m_rig)
        SetGeomDirty(true);
    m_rig = rig;
}

// Returns a mast index counted from 0, or -1 when the genoa is not set on such a stay. Mount 2 is
// checked on forestay 1, and if it belongs to mast 1 the result is 0. The stay needs both a
// forward mast and a forward boom attachment.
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

// The head shares its curve data with the gaff, and the curve handed out is the depth curve,
// whereas the foot gives its simple curve.
BezierCurve* CBasicSail::GetHeadBezierCurve() { return m_gaffCurveData->GetDepthCurve(); }

BezierCurve* CBasicSail::GetFootBezierCurve() { return m_footCurveData->GetSimpleCurve(); }

void CBasicSail::SetFootCurve(const CSailSection& section)
{
    m_footCurveSection = section;
    // Only the sail's own surface is marked for rebuilding; the cutting pattern, covers and other
    // derived objects are not told from here.
    m_geomDirty = true;
}
