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


template <class T, class Owner>
void copyLinked(const std::vector<T*>& from, std::vector<T*>& to, Owner* owner)
{
    listaccess::ReplaceWithCopies(from, to, [owner](T& copy) { copy.SetData(owner); });
}

} // namespace

CMastData::CMastData()
{
    MakeDefaultSectionList();
    const double length = m_mastHeight - m_boomHeight;
    m_curveMax = bendcurves::MakeStraight(length, "Max", 0);
    m_curveLateral = bendcurves::MakeStraight(length, "Lateral", bendcurves::kLateralColour);
    m_curvePre = bendcurves::MakeStraight(length, "Pre", 0);
    m_mediumBend.points = {Point3i(0, 0, 0), Point3i(0, 0, m_mastHeight - m_boomHeight)};
    m_gaff = new CRigGaff();
}

CMastData::CMastData(const CMastData& other) : CMastData()
{
    copySharedValues(other);
    m_shroudBaseHalfWidth = other.m_shroudBaseHalfWidth;
    m_shroudBaseHeight = other.m_shroudBaseHeight;
    m_shroudBaseOffset = other.m_shroudBaseOffset;
    m_diagBaseHalfWidth = other.m_diagBaseHalfWidth;
    m_diagBaseHeight = other.m_diagBaseHeight;
    m_diagBaseOffset = other.m_diagBaseOffset;
    m_innerCaps = other.m_innerCaps;
    m_fwdDiagBaseHalfWidth = other.m_fwdDiagBaseHalfWidth;
    m_fwdDiagBaseHeight = other.m_fwdDiagBaseHeight;
    m_fwdDiagBaseOffset = other.m_fwdDiagBaseOffset;
    m_activeMast = other.m_activeMast;
    m_mainRunner.CopyFromReference(other.m_mainRunner);
    copyLinked(other.m_diamonds, m_diamonds, this);
    copyLinked(other.m_jumpers, m_jumpers, this);
    copyLinked(other.m_forestays, m_forestays, this);
    copyLinked(other.m_spreaders, m_spreaders, this);
    copyCurves(other.m_curveMax, other.m_curveLateral, other.m_curvePre);
    delete m_gaff;
    m_gaff = new CRigGaff(*other.m_gaff);
    SetGeomDirty();
}

CMastData::~CMastData() { deleteOwned(); }

void CMastData::deleteOwned()
{
    rigarchive::DeleteAll(m_spreaders);
    rigarchive::DeleteAll(m_diamonds);
    rigarchive::DeleteAll(m_jumpers);
    rigarchive::DeleteAll(m_forestays);
    delete m_curveMax;
    delete m_curveLateral;
    delete m_curvePre;
    delete m_gaff;
    m_curveMax = m_curveLateral = m_curvePre = nullptr;
    m_gaff = nullptr;
}

void CMastData::copyCurves(CEditableCurve* curveMax, CEditableCurve* curveLateral, CEditableCurve* curvePre)
{
    CEditableCurve* fresh[3] = {bendcurves::Copy(curveMax), bendcurves::Copy(curveLateral), bendcurves::Copy(curvePre)};
    delete m_curveMax;
    delete m_curveLateral;
    delete m_curvePre;
    m_curveMax = fresh[0];
    m_curveLateral = fresh[1];
    m_curvePre = fresh[2];
}

void CMastData::copySharedValues(const CMastData& other)
{
    m_mastBase = other.m_mastBase;
    m_mastOffset = other.m_mastOffset;
    m_mastHeight = other.m_mastHeight;
    m_mastRake = other.m_mastRake;
    m_boomLength = other.m_boomLength;
    m_boomHeight = other.m_boomHeight;
    m_boomSection = other.m_boomSection;
    m_boomCrossSection = other.m_boomCrossSection;
    m_backstayPosition = other.m_backstayPosition;
    m_craneLength = other.m_craneLength;
    m_hasBackstay = other.m_hasBackstay;
    m_mastCollarHeight = other.m_mastCollarHeight;
    m_shroudHeight = other.m_shroudHeight;
    m_shroudTopOffset = other.m_shroudTopOffset;
    m_sections = other.m_sections;
    m_sheetBoomOffset = other.m_sheetBoomOffset;
    m_sheetHullOffset = other.m_sheetHullOffset;
    m_vangOffset = other.m_vangOffset;
    m_backstayOffset = other.m_backstayOffset;
    m_dhowTack = other.m_dhowTack;
    m_dhowRake = other.m_dhowRake;
    m_pinOffset = other.m_pinOffset;
    m_splitDistance = other.m_splitDistance;
    m_rotationOffset = other.m_rotationOffset;
    m_rotationAngle = other.m_rotationAngle;
}

void CMastData::CopySimple(const CMastData& other)
{
    if (&other == this)
        return;
    copySharedValues(other);
    CEditableCurve* fresh = bendcurves::Copy(other.m_curveMax);
    delete m_curveMax;
    m_curveMax = fresh;
}

void CMastData::CopyMainMastData(CRigData& rig)
{
    m_mastBase = rig.GetMastBase(0);
    m_mastHeight = rig.GetMastHeight(0);
    m_mastRake = rig.GetMastRake(0);
    m_boomLength = rig.GetBoomLength(0);
    m_boomHeight = rig.GetBoomHeight(0);
    m_boomSection = rig.GetBoomSection();
    m_boomCrossSection = rig.GetBoomCrossSection();
    m_boomAngle = 0.0;
    m_boomAngleVert = 0.0;
    m_backstayPosition = rig.GetBackstayPosition();
    m_craneLength = rig.GetCraneLength(0);
    m_hasBackstay = rig.GetHasBackstay();
    m_P = rig.GetMaxP();
    m_E = rig.GetMaxE();
    m_shroudHeight = rig.GetShroudHeight();
    m_shroudTopOffset = rig.GetShroudTopOffset();
    m_shroudBaseHalfWidth = rig.GetShroudBaseHalfWidth();
    m_shroudBaseHeight = rig.GetShroudBaseHeight();
    m_shroudBaseOffset = rig.GetShroudBaseOffset();
    m_diagBaseHalfWidth = rig.GetDiagBaseHalfWidth();
    m_diagBaseHeight = rig.GetDiagBaseHeight();
    m_diagBaseOffset = rig.GetDiagBaseOffset();
    for (int i = 0; i < InnerCapDiagonals::kCount; ++i) {
        m_innerCaps.SetIncluded(i, rig.IncludeInnerCapDiagonal(i));
        m_innerCaps.SetOffset(i, rig.GetInnerCapDiagonalOffset(i));
    }
    copyLinked(rig.GetSpreaders(), m_spreaders, this);
    copyLinked(rig.GetDiamonds(), m_diamonds, this);
    copyLinked(rig.GetJumpers(), m_jumpers, this);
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
    m_sections = rig.GetMastSections();
    if (CRigGaff* gaff = rig.GetGaffData(0)) {
        delete m_gaff;
        m_gaff = new CRigGaff(*gaff);
    }
    m_sheetBoomOffset = rig.GetSheetBoomOffset();
    m_sheetHullOffset = rig.GetSheetHullOffset();
    m_vangOffset = rig.GetVengOffset();
    m_backstayOffset = rig.GetBackstayOffset();
    m_backstayOffset.x += m_mastOffset;
    m_fwdDiagBaseHalfWidth = rig.GetFwdDiagBaseHalfWidth();
    m_fwdDiagBaseHeight = rig.GetFwdDiagBaseHeight();
    m_fwdDiagBaseOffset = rig.GetFwdDiagBaseOffset();
    m_mainRunner.CopyFromReference(rig.GetMainRunner());
    m_mastCollarHeight = truncate(rig.GetMastCollarHeight());
    m_dhowTack = rig.GetDhowTack(0);
    m_dhowRake = rig.GetDhowRake(0);
    m_pinOffset = rig.GetPinOffset();
    m_splitDistance = rig.GetSplitDistance();
    m_rotationOffset = rig.GetRotationOffset();
    m_rotationAngle = rig.GetRotationAngle();
    SetGeomDirty();
}

void CMastData::SetGeomDirty()
{
    m_tubeMax.dirty = true;
    m_tubePre.dirty = true;
    m_tubeMid.dirty = true;
}

void CMastData::rescaleCurves()
{
    const double length = m_mastHeight - m_boomHeight;
    for (CEditableCurve* c : {m_curveMax, m_curveLateral, m_curvePre})
        if (c)
            c->Scale(length, false);
}

void CMastData::SetMastHeight(int v)
{
    m_mastHeight = v;
    SetGeomDirty();
    rescaleCurves();
}

void CMastData::SetBoomHeight(int v)
{
    m_boomHeight = v;
    SetGeomDirty();
    rescaleCurves();
}

int CMastData::GetCraneLength() const
{
    return m_mainRunner.GetCraneLength() > 0 ? m_mainRunner.GetCraneLength() : m_craneLength;
}

CRigSpreader* CMastData::GetSpreader(int i) const { return listaccess::ElementAt(m_spreaders, i); }
CRigDiamond* CMastData::GetDiamond(int i) const { return listaccess::ElementAt(m_diamonds, i); }
CRigDiamond* CMastData::GetJumper(int i) const { return listaccess::ElementAt(m_jumpers, i); }
CForeTriangle* CMastData::GetForestay(int i) const { return listaccess::ElementAt(m_forestays, i); }

CForeTriangle* CMastData::AddForestay()
{
    auto* stay = new CForeTriangle();
    m_forestays.push_back(stay);
    CString name;
    name.Format("Stay %d", static_cast<int>(m_forestays.size()));
    stay->SetName(name);
    stay->SetData(this);
    return stay;
}

void CMastData::DeleteForestay(int i) { listaccess::EraseAt(m_forestays, i); }

void CMastData::SetMastDim(int longitudinal, int transverse) { m_sections = mastsections::Uniform(longitudinal, transverse); }

void CMastData::MakeDefaultSectionList() { SetMastDim(mastsections::kDefaultLong, mastsections::kDefaultTran); }

int CMastData::GetMastDimLong() const { return m_sections.empty() ? -1 : m_sections.front().longitudinal; }
int CMastData::GetMastDimTran() const { return m_sections.empty() ? -1 : m_sections.front().transverse; }

int CMastData::GetMastSectionLong(int i) const { return mastsections::Long(m_sections, i); }
int CMastData::GetMastSectionTran(int i) const { return mastsections::Tran(m_sections, i); }

void CMastData::UpdateOffsetsToMastCentreReference()
{
    m_shroudBaseOffset += truncate(GetMastSectionLongAt(0) * 0.5);
    for (CRigDiamond* d : m_diamonds)
        d->UpdateOffsetsToMastCentreReference();
    for (CRigDiamond* d : m_jumpers)
        d->UpdateOffsetsToMastCentreReference();
    for (CRigSpreader* s : m_spreaders)
        s->UpdateOffsetsToMastCentreReference();
}
