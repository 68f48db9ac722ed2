// The extra mast's archive form (schema 22) and the reading of every older schema.
#include "rig/CMastData.h"

#include "geometry/curves/CEditableCurve.h"
#include "platform/Archive.h"
#include "rig/CForeTriangle.h"
#include "rig/CRigData.h"
#include "rig/CRigDiamond.h"
#include "rig/CRigGaff.h"
#include "rig/CRigSpreader.h"
#include "rig/RigArchiveForms.h"
#include "rig/detail/RigArchive.h"

#include <memory>

// Stores an extra mast in the layout of schema 22 and loads that layout and every older one. The
// values follow each other without tags, so loading must read them in exactly the order in which
// storing wrote them, and each later addition is guarded by the schema that brought it. Loaded
// parts are linked back to this mast, and the bend curves are checked before the medium bend is
// calculated from them. VERSIONABLE_SCHEMA lets Serialize receive older schemas instead of having
// the archive reject them.
IMPLEMENT_SERIAL(CMastData, CObject, VERSIONABLE_SCHEMA | 22)


void CMastData::Serialize(CArchive& ar)
{
    using namespace rigarchive;
    ar.SerializeClass(RUNTIME_CLASS(CMastData));
    if (ar.IsStoring()) {
        // A value added to this branch needs a higher schema number and a guarded read at the same
        // place in the loading branch.
        ar << m_mastBase << m_mastOffset << m_mastHeight << m_mastRake << m_boomLength << m_boomHeight;
        Write(ar, m_boomSection);
        ar << m_backstayPosition << m_craneLength << m_hasBackstay << m_shroudHeight << m_shroudTopOffset;
        ar << m_shroudBaseHalfWidth << m_shroudBaseHeight << m_shroudBaseOffset;
        ar << m_diagBaseHalfWidth << m_diagBaseHeight << m_diagBaseOffset;
        WriteList(ar, m_diamonds);
        WriteList(ar, m_jumpers);
        WriteList(ar, m_forestays);
        // This curve sits between the stays and the spreaders, apart from the other two; the
        // loading branch keeps the same order.
        m_curveMax->Serialize(ar);
        WriteList(ar, m_spreaders);
        m_curveLateral->Serialize(ar);
        m_curvePre->Serialize(ar);
        WriteSections(ar, m_sections);
        m_gaff->Serialize(ar);
        ar << m_sheetBoomOffset << m_sheetHullOffset << m_vangOffset;
        ar << m_fwdDiagBaseHalfWidth << m_fwdDiagBaseHeight << m_fwdDiagBaseOffset;
        m_mainRunner.Serialize(ar);
        ar << m_backstayOffset;
        Write(ar, m_dhowTack);
        ar << m_dhowRake << m_pinOffset << m_splitDistance;
        m_flicker.Serialize(ar);
        ar << m_hasFishermanStay << m_fishermanHeadOffset << m_fishermanLowerAttach << m_hasFishermanChainplate;
        ar << m_rotationOffset << m_rotationAngle;
        WriteCheckStays(ar, m_extraCheckStays);
        WriteInnerCaps(ar, m_innerCaps);
        ar << m_mastCollarHeight;
        m_notes.Serialize(ar);
        serializeSectionLibNames(ar);
        return;
    }

    // MFC allows GetObjectSchema one call per object, so the number is kept for all the tests
    // below.
    const UINT schema = ar.GetObjectSchema();
    // The owner is not part of the stored data, so each loaded part is pointed at this mast.
    auto linkToThis = [this](auto& element, int) { element.SetData(this); };
    ar >> m_mastBase >> m_mastOffset >> m_mastHeight >> m_mastRake >> m_boomLength >> m_boomHeight;
    if (schema >= 8) {
        Read(ar, m_boomSection);
    } else {
        // The width comes from the section list held now: the stored list follows later.
        ar >> m_boomSection.y;
        m_boomSection.x = GetMastSectionTranAt(m_mastHeight);
    }
    ar >> m_backstayPosition >> m_craneLength >> m_hasBackstay >> m_shroudHeight;
    // This field was inserted in mid-sequence. In schema 14 the base half-width directly follows
    // the shroud height, and an unguarded read would take it for the top offset and displace
    // everything after it.
    if (schema >= 15)
        ar >> m_shroudTopOffset;
    ar >> m_shroudBaseHalfWidth >> m_shroudBaseHeight >> m_shroudBaseOffset;
    ar >> m_diagBaseHalfWidth >> m_diagBaseHeight >> m_diagBaseOffset;
    // Before schema 3 there was a single diamond in place of the list; when readOldDiamond returns
    // null there is nothing to link.
    if (schema >= 3)
        ReadList(ar, m_diamonds, linkToThis);
    else if (CRigDiamond* diamond = readOldDiamond(ar))
        diamond->SetData(this);
    if (schema >= 19)
        ReadList(ar, m_jumpers, linkToThis);
    if (schema >= 7)
        ReadList(ar, m_forestays, linkToThis);
    ReplaceCurve(ar, m_curveMax);
    ReadList(ar, m_spreaders, linkToThis);
    m_curveLateral->Serialize(ar);
    m_curvePre->Serialize(ar);
    m_sections = ReadSections(ar);
    if (schema >= 2)
        m_gaff->Serialize(ar);
    if (schema >= 4)
        ar >> m_sheetBoomOffset >> m_sheetHullOffset >> m_vangOffset;
    // The check needs all three curves loaded, and it must precede the medium bend and the tubes,
    // which depend on them.
    CheckBendCurves(ar, m_curveMax, m_curveLateral, m_curvePre);
    calculate_medium_bend();
    SetGeomDirty();
    if (schema >= 3)
        ar >> m_fwdDiagBaseHalfWidth >> m_fwdDiagBaseHeight >> m_fwdDiagBaseOffset;
    // Schemas 3 to 16 hold the runner in an older form; below 3 there is none, and the runner
    // stays as it was.
    if (schema >= 17) {
        m_mainRunner.Serialize(ar);
    } else if (schema >= 3) {
        ReadOldRunner(ar, m_mainRunner);
    }
    if (schema >= 4)
        ar >> m_backstayOffset;
    if (schema >= 5) {
        Read(ar, m_dhowTack);
        ar >> m_dhowRake;
    }
    if (schema >= 6)
        ar >> m_pinOffset >> m_splitDistance;
    if (schema >= 9)
        m_flicker.Serialize(ar);
    if (schema >= 10)
        ar >> m_hasFishermanStay >> m_fishermanHeadOffset >> m_fishermanLowerAttach >> m_hasFishermanChainplate;
    if (schema >= 11)
        ar >> m_rotationOffset;
    if (schema >= 12) {
        ar >> m_rotationAngle;
    } else if (schema == 11) {
        // Schema 11 wrote the angle as an int. It is read into one and then converted, because
        // reading it as later schemas do would take the wrong bytes.
        int angle = 0;
        ar >> angle;
        m_rotationAngle = angle;
    }
    if (schema >= 13)
        m_extraCheckStays = ReadCheckStays(ar);
    // The flag is false for schemas 14 and 15, which lack what 16 added to the inner caps.
    if (schema >= 14)
        ReadInnerCaps(ar, m_innerCaps, schema >= 16);
    // This conversion must wait until the section list and the shroud base offset have been read,
    // since it shifts the offset by half the section at the foot. Schemas from 18 on are taken as
    // stored.
    if (schema < 18 && CRigData::GetUseMastCentreReference())
        UpdateOffsetsToMastCentreReference();
    if (schema >= 20)
        ar >> m_mastCollarHeight;
    if (schema >= 21)
        m_notes.Serialize(ar);
    // The storing branch calls the same function, which therefore handles both directions.
    if (schema >= 22)
        serializeSectionLibNames(ar);
}
