// Extra masts: construction, the three copy forms, lists and member accessors.
#include "rig/CMastData.h"

#include "geometry/curves/CEditableCurve.h"
#include "geometry/ModelRounding.h"
#include "rig/CForeTriangle.h"
#include "rig/CRigData.h"
#include "rig/CRigDiamond.h"
#include "rig/CRigGaff.h"
#include "rig/CRigSpreader.h"
#include "rig/detail/BendCurves.h"
#include "rig/detail/ListAccess.h"
#include "rig/detail/RigArchive.h"

using modelunits::truncate;

namespace {

// A new extra mast's height, its shrouds reaching its top.
constexpr int kNewMastHeight = 1520000;

// The callback gives each copy its new owner. A copied CForeTriangle carries no links, so without
// this step it would have no mast from which to recompute its length.
template <class T, class Owner>
void copyLinked(const std::vector<T*>& from, std::vector<T*>& to, Owner* owner)
{
    listaccess::ReplaceWithCopies(from, to, [owner](T& copy) { copy.SetData(owner); });
}

} // namespace

CMastData::CMastData() : MastCore(kNewMastHeight) {}

// The default constructor runs first, so the owned pointers already hold defined values when
// copyCurves and the gaff step delete them. Once it has finished, an exception in this body also
// runs the destructor.
CMastData::CMastData(const CMastData& other) : CMastData()
{
    copyPlainValues(other);
    m_mastOffset = other.m_mastOffset;
    copyStayBases(other);
    m_activeMast = other.m_activeMast;
    copyLinked(other.m_diamonds, m_diamonds, this);
    copyLinked(other.m_jumpers, m_jumpers, this);
    copyLinked(other.m_forestays, m_forestays, this);
    copyLinked(other.m_spreaders, m_spreaders, this);
    copyCurves(other.m_curveMax, other.m_curveLateral, other.m_curvePre);
    delete m_gaff;
    m_gaff = new CRigGaff(*other.m_gaff);
    SetGeomDirty();
}

CMastData::~CMastData() = default;

void CMastData::copyCurves(CEditableCurve* curveMax, CEditableCurve* curveLateral, CEditableCurve* curvePre)
{
    // All three copies are made before anything is deleted, so a caller may pass this mast's own
    // curves.
    CEditableCurve* fresh[3] = {bendcurves::Copy(curveMax), bendcurves::Copy(curveLateral), bendcurves::Copy(curvePre)};
    delete m_curveMax;
    delete m_curveLateral;
    delete m_curvePre;
    m_curveMax = fresh[0];
    m_curveLateral = fresh[1];
    m_curvePre = fresh[2];
}

// The lists, the gaff and the lateral and pre-bend curves are not touched by the steps below; only
// the maximum-bend curve is replaced, again copied before the old one goes.
void CMastData::CopySimple(const CMastData& other)
{
    if (&other == this)
        return;
    copyPlainValues(other);
    m_mastOffset = other.m_mastOffset;
    CEditableCurve* fresh = bendcurves::Copy(other.m_curveMax);
    delete m_curveMax;
    m_curveMax = fresh;
}

void CMastData::CopyMainMastData(CRigData& rig)
{
    // This has to come first: the lines below adjust or replace single values, and a later plain
    // copy could overwrite them.
    copyPlainValues(rig);
    // The runner's crane wins where it has one; the collar is a whole number; the
    // backstay offset is measured from this mast.
    m_craneLength = rig.GetCraneLength(0);
    m_mastCollarHeight = truncate(m_mastCollarHeight);
    // With this mast's offset at its default 500000, an x of 20000 becomes 520000.
    m_backstayOffset.x += m_mastOffset;
    m_boomAngle = 0.0;
    m_boomAngleVert = 0.0;
    m_P = rig.GetMaxP();
    m_E = rig.GetMaxE();
    copyStayBases(rig);
    copyLinked(rig.GetSpreaders(), m_spreaders, this);
    copyLinked(rig.GetDiamonds(), m_diamonds, this);
    copyLinked(rig.GetJumpers(), m_jumpers, this);
    // The old stays are deleted before the loop appends the new ones. Null entries of the rig are
    // skipped, so the list can end up shorter than the rig's count.
    rigarchive::DeleteAll(m_forestays);
    for (int k = 0; k < rig.GetNumForestays(); ++k) {
        if (CForeTriangle* stay = rig.GetForestay(k)) {
            auto* copy = new CForeTriangle(*stay);
            copy->SetData(this);
            m_forestays.push_back(copy);
        }
    }
    m_extraCheckStays = rig.GetExtraCheckStays();
    copyCurves(rig.GetMastBendDataXZ(), rig.GetMastBendDataYZ(), rig.GetMastBendDataPreXZ());
    m_activeMast = rig.GetActiveMast();
    // Without a gaff on the rig, this mast keeps the one it has.
    if (CRigGaff* gaff = rig.GetGaffData(0)) {
        delete m_gaff;
        m_gaff = new CRigGaff(*gaff);
    }
    SetGeomDirty();
}

void CMastData::SetMastHeight(int v)
{
    m_mastHeight = v;
    SetGeomDirty();
    // The curves span the mast from the boom to the top, so the new height must be stored before
    // the difference is taken. A height of 1520000 with the boom at 200000 gives a span of
    // 1320000.
    rescaleCurves(m_mastHeight - m_boomHeight);
}

void CMastData::SetBoomHeight(int v)
{
    m_boomHeight = v;
    SetGeomDirty();
    // Raising the boom shortens the same span, so the curves must follow here too.
    rescaleCurves(m_mastHeight - m_boomHeight);
}

int CMastData::GetCraneLength() const
{
    return m_mainRunner.GetCraneLength() > 0 ? m_mainRunner.GetCraneLength() : m_craneLength;
}

CForeTriangle* CMastData::GetForestay(int i) const { return listaccess::ElementAt(m_forestays, i); }

CForeTriangle* CMastData::AddForestay()
{
    auto* stay = new CForeTriangle();
    m_forestays.push_back(stay);
    CString name;
    // The stay is already in the list, so the count includes it and the first one is "Stay 1".
    name.Format("Stay %d", static_cast<int>(m_forestays.size()));
    stay->SetName(name);
    stay->SetData(this);
    return stay;
}

// Both take the first entry of the section list and do not consult the section library; callers
// must expect -1 for an empty list.
int CMastData::GetMastDimLong() const { return m_sections.empty() ? -1 : m_sections.front().longitudinal; }
int CMastData::GetMastDimTran() const { return m_sections.empty() ? -1 : m_sections.front().transverse; }

void CMastData::UpdateOffsetsToMastCentreReference()
{
    // Half the section at the foot, cut to a whole number: 1501 gives 750. Without a section the
    // lookup returns -1, whose half truncates to 0.
    rigarchive::ShiftStored(m_shroudBaseOffset, truncate(GetMastSectionLongAt(0) * 0.5));
    updateFittingsToMastCentreReference();
}
