// An extra mast's standing and running rigging as wires: shrouds and diagonals
// between its spreaders, inner cap diagonals, cap shrouds, and runners with their
// check stays and deflectors.
#include "rig/CMastData.h"

#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "rig/CRigData.h"
#include "rig/CRigGaff.h"
#include "rig/CRigSpreader.h"
#include "rig/RigCable.h"
#include "rig/RunnerWires.h"
#include "rig/detail/ShroudWires.h"

#include <utility>

using modelunits::truncate;

Point3i CMastData::cableMastPoint(int height)
{
    Point3i p = GetMastPositionAtCentreline(height, false, m_activeMast);
    // The point found is relative to the mast foot: with a mast base of 100000, a z of 500000
    // becomes 600000.
    p.z += m_mastBase;
    return p;
}

shroudwires::Layout CMastData::shroudLayout()
{
    // The base points include the mast offset, so a shroud base offset of 20000 on a mast at
    // 500000 gives x 520000. The two diagonal offsets are also passed on their own, without it.
    shroudwires::Layout layout = shroudwires::BaseLayout(
        Point3i(m_mastOffset + m_shroudBaseOffset, m_shroudBaseHalfWidth, m_shroudBaseHeight),
        Point3i(m_mastOffset + m_diagBaseOffset, m_diagBaseHalfWidth, m_diagBaseHeight), m_diagBaseOffset,
        Point3i(m_mastOffset + m_fwdDiagBaseOffset, m_fwdDiagBaseHalfWidth, m_fwdDiagBaseHeight), m_fwdDiagBaseOffset,
        m_shroudHeight, m_shroudTopOffset, m_innerCaps);
    // With the centre reference, half the foot section comes off in whole numbers: 500000 with a
    // section of 1501 gives 499250.
    layout.deckBaseShift = m_mastOffset - (CRigData::GetUseMastCentreReference() ? GetMastSectionLongAt(0) / 2 : 0);
    // The callbacks hold this mast's pointer and read its state when they are called, so a layout
    // must not outlive the mast.
    layout.mastPoint = [this](int h) { return cableMastPoint(h); };
    layout.sectionTran = [this](int h) { return GetMastSectionTranAt(h); };
    return layout;
}

RigCables CMastData::GetRigCableSpreaders()
{
    // The spreaders are linked anew before any wire is built. GetRigCapCables repeats this because
    // it can be called on its own.
    shroudwires::LinkSpreaders(this, m_spreaders);
    const shroudwires::Layout layout = shroudLayout();
    RigCables out = shroudwires::Spreaders(layout, m_spreaders);
    out.AddCables(shroudwires::Caps(layout, m_spreaders));
    return out;
}

RigCables CMastData::GetRigCableDiamonds()
{
    RigCables out;
    for (const RigCables& strut : shroudwires::StrutWires(this, m_diamonds, m_jumpers))
        out.AddCables(strut);
    return out;
}

RigCables CMastData::GetRigCapCables()
{
    shroudwires::LinkSpreaders(this, m_spreaders);
    return shroudwires::Caps(shroudLayout(), m_spreaders);
}

RigCables CMastData::GetRigCableRunners(CRigCheckStay stay, int number, bool starboardTack)
{
    RunnerMast mast;
    mast.tubePoint = [this](int h) {
        // This is the mast line, not the centre line that cableMastPoint takes, so the two are not
        // interchangeable.
        Point3i p = GetMastPositionAt(h, false, m_activeMast);
        p.z += m_mastBase;
        return p;
    };
    mast.sectionLong = [this](int h) { return static_cast<double>(GetMastSectionLongAt(h)); };
    mast.sectionTran = [this](int h) { return static_cast<double>(GetMastSectionTranAt(h)); };
    mast.chainplateOffset = m_mastOffset;
    return BuildRunnerWires(stay, number, starboardTack, mast);
}

RigCables CMastData::GetRigCables(CRigData& rig, int mastIndex)
{
    RigCables out = GetRigCableSpreaders();
    out.AddCables(GetRigCableDiamonds());
    const bool starboard = rig.GetShowStarboardTack();
    out.AddCables(GetRigCableRunners(m_mainRunner, 0, starboard));
    // Number 0 is taken by the main runner, so extra stay 0 becomes runner 1.
    for (size_t i = 0; i < m_extraCheckStays.size(); ++i)
        out.AddCables(GetRigCableRunners(m_extraCheckStays[i], static_cast<int>(i) + 1, starboard));
    out.AddCables(rig.GetRigBackStayCables(mastIndex));
    out.AddCables(rig.rigCablesInnerForestay(mastIndex));
    // A gaff without an upper length adds no halyards. Its mast index is set before the halyards
    // are requested.
    if (m_gaff && m_gaff->GetUpperLength() > 0) {
        m_gaff->SetMastIndex(mastIndex);
        for (const RigCable& c : m_gaff->GetGaffHalyards(&rig))
            out.addCable(c);
    }
    // This follows the last added wire so that none is missed; wires that already carry an index
    // keep it.
    out.SetUnassignedMastIndices(mastIndex);
    CString suffix;
    suffix.Format("_M%d", mastIndex);
    // The suffix, "_M2" for mast 2, keeps equally named wires of different masts apart.
    out.AppendToCableNames(suffix);
    return out;
}
