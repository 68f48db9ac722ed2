// What both kinds of mast hold alike: their common start and end, the copies both
// take, the section list, tube flags, bend curves and the archive pieces both records
// hold.
#include "rig/MastCore.h"

#include "geometry/curves/CEditableCurve.h"
#include "platform/Archive.h"
#include "rig/CForeTriangle.h"
#include "rig/CRigDiamond.h"
#include "rig/CRigGaff.h"
#include "rig/CRigSpreader.h"
#include "rig/library/MastPanelSectionInfo.h"
#include "rig/detail/BendCurves.h"
#include "rig/detail/ListAccess.h"
#include "rig/detail/RigArchive.h"

// Sets up a straight, unrigged mast and owns what hangs on it: the bend curves, the gaff and the
// pointer lists are raw pointers that the destructor frees. The copy helpers therefore take plain
// values only and leave the owned objects to the derived masts. Geometry changes just flag the
// tubes as dirty. After a change of bend length, the curves are rescaled first and the medium bend
// is then worked out from them. The archive helpers stream fixed pieces at the point where the
// caller's record holds them.
MastCore::MastCore(int mastHeight) : m_mastHeight(mastHeight), m_shroudHeight(mastHeight)
{
    MakeDefaultSectionList();
    // The boom height already has its in-class default of 40000 here, so a mast height of 1500000
    // gives curves 1460000 long.
    const double length = m_mastHeight - m_boomHeight;
    m_curveMax = bendcurves::MakeStraight(length, "Max", 0);
    m_curveLateral = bendcurves::MakeStraight(length, "Lateral", bendcurves::kLateralColour);
    m_curvePre = bendcurves::MakeStraight(length, "Pre", 0);
    // Two points are enough for a straight line, and its top matches the length of the curves
    // above.
    m_mediumBend.points = {Point3i(0, 0, 0), Point3i(0, 0, m_mastHeight - m_boomHeight)};
    m_gaff = new CRigGaff();
}

// The extra check stays are held by value and go with their vector; only the pointer members need
// freeing here.
MastCore::~MastCore()
{
    rigarchive::DeleteAll(m_spreaders);
    rigarchive::DeleteAll(m_diamonds);
    rigarchive::DeleteAll(m_jumpers);
    rigarchive::DeleteAll(m_forestays);
    delete m_curveMax;
    delete m_curveLateral;
    delete m_curvePre;
    delete m_gaff;
}

void MastCore::SetGeomDirty()
{
    m_tubeMax.dirty = true;
    m_tubePre.dirty = true;
    m_tubeMid.dirty = true;
}

// The boom angles, P and E, flicker, fisherman stay, notes and library names are not taken, nor
// are the curves and pointer lists: copying those pointers would have two masts free the same
// objects. No tube is marked dirty; that is left to the caller.
void MastCore::copyPlainValues(const MastCore& other)
{
    m_mastBase = other.m_mastBase;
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

void MastCore::copyStayBases(const MastCore& other)
{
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
    // Only the main runner is covered; the list of extra check stays is left as it was.
    m_mainRunner.CopyFromReference(other.m_mainRunner);
}

// --- Section list and lists ---------------------------------------------------------

void MastCore::SetMastDim(int longitudinal, int transverse) { m_sections = mastsections::Uniform(longitudinal, transverse); }

void MastCore::MakeDefaultSectionList() { SetMastDim(mastsections::kDefaultLong, mastsections::kDefaultTran); }

int MastCore::GetMastSectionLong(int i) const { return mastsections::Long(m_sections, i); }
int MastCore::GetMastSectionTran(int i) const { return mastsections::Tran(m_sections, i); }

CRigSpreader* MastCore::GetSpreader(int i) const { return listaccess::ElementAt(m_spreaders, i); }
CRigDiamond* MastCore::GetDiamond(int i) const { return listaccess::ElementAt(m_diamonds, i); }
CRigDiamond* MastCore::GetJumper(int i) const { return listaccess::ElementAt(m_jumpers, i); }

// Once off the list, the stay is no longer reached by the destructor, so whoever is to free it
// must hold its pointer beforehand.
void MastCore::DeleteForestay(int i) { listaccess::EraseAt(m_forestays, i); }

// --- Bend curves and fittings --------------------------------------------------------

void MastCore::rescaleCurves(double length)
{
    // The medium bend is not rescaled here; calculate_medium_bend has to run afterwards for it to
    // follow the new length.
    for (CEditableCurve* c : {m_curveMax, m_curveLateral, m_curvePre})
        if (c)
            c->Scale(length, false);
}

void MastCore::calculate_medium_bend()
{
    if (m_curveMax == nullptr || m_curvePre == nullptr)
        return;
    // Replaces the whole point list from the two fore-and-aft curves; the lateral curve plays no
    // part.
    m_mediumBend.points = GetMediumBendPoints(m_curveMax, m_curvePre);
}

void MastCore::updateFittingsToMastCentreReference()
{
    // Elements are used without a null test in all three loops, so these lists must not hold null
    // pointers.
    for (CRigDiamond* d : m_diamonds)
        d->UpdateOffsetsToMastCentreReference();
    for (CRigDiamond* d : m_jumpers)
        d->UpdateOffsetsToMastCentreReference();
    for (CRigSpreader* s : m_spreaders)
        s->UpdateOffsetsToMastCentreReference();
}

// --- Archive pieces ---------------------------------------------------------------------

void MastCore::serializeSectionLibNames(CArchive& ar)
{
    // The names carry no labels in the record, so this order must stay the same for saving and
    // loading.
    MastPanelSectionInfo::SerializeMaterialByName(ar, m_mastSectionLibName);
    MastPanelSectionInfo::SerializeMaterialByName(ar, m_boomSectionLibName);
    MastPanelSectionInfo::SerializeMaterialByName(ar, m_craneSectionLibName);
}

CRigDiamond* MastCore::readOldDiamond(CArchive& ar)
{
    int top = 0, bottom = 0, height = 0, length = 0, offset = 0, incline = 0;
    // All six values are read before any decision, so the archive stands at the next field even
    // when the record has no diamond.
    ar >> top >> bottom >> height >> length >> offset >> incline;
    rigarchive::DeleteAll(m_diamonds);
    // The old list is already emptied at this point: a strut height of 0 leaves no diamonds at
    // all, not the earlier ones.
    if (height == 0)
        return nullptr;
    auto* diamond = new CRigDiamond(top, bottom, height, length, offset);
    diamond->SetIncline(incline);
    // The list owns the diamond from here on; the returned pointer is for linking and must not be
    // deleted by the caller.
    m_diamonds.push_back(diamond);
    return diamond;
}
