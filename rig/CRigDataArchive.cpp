// The rig's archive form: schema 51 written, every schema from 0 on read, with what a
// reader of an old archive fills in and the adjustments it makes after reading.
#include "rig/CRigData.h"

#include "geometry/curves/CEditableCurve.h"
#include "geometry/ModelRounding.h"
#include "platform/Archive.h"
#include "platform/StoredRange.h"
#include "rig/CForeTriangle.h"
#include "rig/CMastData.h"
#include "rig/CRigDiamond.h"
#include "rig/CRigGaff.h"
#include "rig/CRigSpreader.h"
#include "rig/CRigTrack.h"
#include "rig/CSpinHoist.h"
#include "rig/RigArchiveForms.h"
#include "rig/detail/RigArchive.h"

#include <memory>

using modelunits::roundHalfUp;

// VERSIONABLE_SCHEMA lets MFC hand objects with other schema numbers to Serialize instead of
// rejecting them. A new stored field needs a higher number here, a write in the storing branch and
// a matching read guarded by that number.
IMPLEMENT_SERIAL(CRigData, CObject, VERSIONABLE_SCHEMA | 51)

namespace {

// Old archives (schema 5 and below) hold lengths as doubles in metres.
constexpr double kRigArchiveUnitsPerMetre = 100000.0;
// A stored old-form curve point: two doubles.
constexpr ULONGLONG kOldCurvePointBytes = 16;
// Old archives derived the pole height and pole length from these fractions.
constexpr double kOldPoleHeightOfBase = 1.1;
constexpr double kOldPoleLengthOfBoom = 0.7;

// Takes one double from the archive and rounds it to model units, so 12.34567 becomes 1234567.
// Each call moves the archive on, so the order of calls is the file layout.
int readMetres(CArchive& ar)
{
    double v = 0.0;
    ar >> v;
    return roundHalfUp(v * kRigArchiveUnitsPerMetre);
}

} // namespace

// Fields carry no tags in the archive, so position alone tells them apart. The storing branch and
// the reading branch for the newest schema must name the same fields, with the same types, in the
// same order. Older schemas are read by leaving out, field by field, what they did not hold; such
// members keep the value the rig had before, unless a branch derives one.
void CRigData::Serialize(CArchive& ar)
{
    using namespace rigarchive;
    // Puts the class's schema into the archive on storing and takes it out on loading. It must
    // come before anything else, or GetObjectSchema would have no number for this object.
    ar.SerializeClass(RUNTIME_CLASS(CRigData));
    if (ar.IsStoring()) {
        ar << m_mastHeight << m_mastRake << m_boomLength << m_boomHeight;
        Write(ar, m_boomSection);
        ar << m_boomCrossSection << m_backstayPosition << m_craneLength << m_hasBackstay;
        ar << m_LLMax << m_P << m_E;
        ar << m_forestayLength << m_forestayBase << m_forestayHeight;
        ar << m_spinPoleLength << m_spinPoleHeight << m_spinHoist << m_spinBowsprit;
        ar << m_includeLowers << m_shroudHeight << m_shroudTopOffset;
        ar << m_shroudBaseHalfWidth << m_shroudBaseHeight << m_shroudBaseOffset;
        ar << m_diagBaseHalfWidth << m_diagBaseHeight << m_diagBaseOffset;
        ar << m_fwdDiagBaseHalfWidth << m_fwdDiagBaseHeight << m_fwdDiagBaseOffset;
        m_mainRunner.Serialize(ar);
        WriteList(ar, m_diamonds);
        WriteList(ar, m_jumpers);
        m_curveMax->Serialize(ar);
        WriteList(ar, m_spreaders);
        WriteList(ar, m_tracks);
        ar << m_spinHeight << m_spinDist << m_spinOffset;
        ar << m_guyHeight << m_guyDist << m_guyOffset << m_guyHeightFromTop;
        ar << m_mastBase << m_forestayPin << m_tackPin << m_spinHeightFromTop;
        m_curveLateral->Serialize(ar);
        m_curvePre->Serialize(ar);
        WriteSections(ar, m_sections);
        // Still written although the reader drops it, since the fields after it depend on its
        // place in the stream.
        ar << m_mastCurveFromBoom;
        WriteList(ar, m_masts);
        WriteList(ar, m_forestays);
        ar << m_hasFishermanStay << m_fishermanHeadOffset << m_fishermanLowerAttach << m_hasFishermanChainplate;
        m_gaff->Serialize(ar);
        ar << m_sheetBoomOffset << m_sheetHullOffset << m_vangOffset;
        WriteList(ar, m_spinHoists);
        ar << m_backstayOffset << m_mastCollarHeight;
        WriteCheckStays(ar, m_extraCheckStays);
        Write(ar, m_dhowTack);
        ar << m_dhowRake;
        ar << m_aftspritLen << m_aftspritBaseOffset << m_aftspritBaseHeight << m_aftspritEndHeight
           << m_aftspritDiameter;
        ar << m_pinOffset << m_splitDistance;
        m_flicker.Serialize(ar);
        ar << m_splitForestayOffset << m_splitForestayDistance << m_forestayCrane;
        ar << m_archived << m_rotationOffset << m_rotationAngle;
        WriteInnerCaps(ar, m_innerCaps);
        ar << m_shroudBaseOffsetFromMast << m_diagBaseOffsetFromMast << m_rakeFromForetriangle;
        ar << m_spinHoistToTip << m_forestayDeflector;
        m_notes.Serialize(ar);
        ar << m_spinBobstayHeight << m_spinBobstayOffset << m_useSectionLib;
        // The same helper serves both directions, so the names are read by the code that wrote
        // them.
        serializeSectionLibNames(ar);
        return;
    }

    // Kept in a variable because MFC lets the schema be asked for only once per object, and the
    // nested Serialize calls below use the same archive.
    const UINT s = ar.GetObjectSchema();
    auto linkRig = [this](auto& element, int) { element.SetData(this); };

    // Schemas 0 to 5 share a layout of doubles in metres. From schema 6 on the lengths are read
    // straight into the members.
    if (s <= 5) {
        m_mastHeight = readMetres(ar);
        // Schema 3 stored no rake.
        m_mastRake = s == 3 ? 0 : readMetres(ar);
        m_boomLength = readMetres(ar);
        m_boomHeight = readMetres(ar);
        // Both heights are checked before the steps below scale by them.
        platform::CheckStoredLength(ar, m_mastHeight);
        platform::CheckStoredLength(ar, m_boomHeight);
        if (s == 3) {
            double ignored = 0.0;
            // Schema 3 holds one extra value here; it is consumed only to reach the next field.
            ar >> ignored;
        }
        if (s >= 2) {
            // Three separate statements fix the reading order. As arguments of one call they could
            // be evaluated in any order.
            const int a = readMetres(ar);
            const int b = readMetres(ar);
            const int c = readMetres(ar);
            // Must come before the next line, which takes the boom's width from the mast's
            // transverse section at the top.
            SetMastDim(a, b);
            m_boomSection = Point2i(GetMastSectionTranAt(0, m_mastHeight), c);
        }
        if (s <= 2) {
            double f = 0.0;
            bool fractional = false;
            ar >> f >> fractional;
            // The number counts only when its flag is set, and then as a fraction of the mast
            // height: 0.85 of 1200000 gives 1020000. Otherwise the forestay reaches the masthead.
            m_forestayHeight = fractional ? roundHalfUp(m_mastHeight * f) : m_mastHeight;
        }
        m_forestayLength = readMetres(ar);
        m_forestayBase = readMetres(ar);
        if (s >= 3) {
            m_forestayHeight = readMetres(ar);
            m_spinPoleLength = readMetres(ar);
            // Schema 3 has no pole height, so a forestay base of 400000 gives 440000.
            m_spinPoleHeight = s >= 4 ? readMetres(ar) : roundHalfUp(m_forestayBase * kOldPoleHeightOfBase);
            m_spinHoist = readMetres(ar);
            ar >> m_spinBowsprit;
        } else {
            // Schemas 0 to 2 hold no spinnaker pole. A boom of 500000 gives a pole of 350000,
            // hoisted to the masthead without a bowsprit.
            m_spinPoleLength = roundHalfUp(m_boomLength * kOldPoleLengthOfBoom);
            m_spinHoist = m_mastHeight;
            m_spinBowsprit = false;
        }
        if (s <= 3) {
            const int n = platform::ReadStoredCount(ar, kOldCurvePointBytes);
            std::vector<Point2d> pts(static_cast<size_t>(n));
            for (Point2d& p : pts) {
                ar >> p;
                // Old points hold x as a fraction of the mast height, so 0.5 on a mast of 1200000
                // becomes 600000. The y value is kept as stored.
                p.x *= m_mastHeight;
            }
            if (!pts.empty())
                pts.back().y = 0.0;
            replaceCurve(m_curveMax, new CEditableCurve(pts.data(), n));
        } else {
            ReplaceCurve(ar, m_curveMax);
        }
        SetGeomDirty();
        m_curveMax->SetName(CString("XZ"));
        m_curveMax->SetColor(0);
        // Called with the height already held, for its effect on the bend curve, so the curve must
        // be in place first.
        SetMastHeight(m_mastHeight);
    } else {
        ar >> m_mastHeight >> m_mastRake >> m_boomLength >> m_boomHeight;
        if (s <= 11) {
            // These schemas rescale the bend curves by the heights once read.
            platform::CheckStoredLength(ar, m_mastHeight);
            platform::CheckStoredLength(ar, m_boomHeight);
            int lon = 0;
            int tran = 0;
            ar >> lon >> tran;
            // For schemas 6 to 11 this must precede the boom section below, whose width is read
            // off the mast when the archive has only the depth.
            SetMastDim(lon, tran);
        }
        if (s >= 29) {
            Read(ar, m_boomSection);
        } else {
            ar >> m_boomSection.y;
            m_boomSection.x = GetMastSectionTranAt(0, m_mastHeight);
        }
        if (s >= 40)
            ar >> m_boomCrossSection;
        if (s >= 10)
            ar >> m_backstayPosition >> m_craneLength >> m_hasBackstay;
        if (s >= 15)
            ar >> m_LLMax >> m_P >> m_E;
        ar >> m_forestayLength >> m_forestayBase >> m_forestayHeight;
        ar >> m_spinPoleLength >> m_spinPoleHeight >> m_spinHoist >> m_spinBowsprit;
        if (s >= 8)
            ar >> m_includeLowers;
        if (s >= 9)
            ar >> m_shroudHeight;
        else
            m_shroudHeight = m_mastHeight;
        if (s >= 37)
            ar >> m_shroudTopOffset;
        // Everything down to the jumpers exists only from schema 11, so the later schema tests
        // inside this block refine it and cannot be moved out ahead of it.
        if (s >= 11) {
            ar >> m_shroudBaseHalfWidth >> m_shroudBaseHeight >> m_shroudBaseOffset;
            ar >> m_diagBaseHalfWidth >> m_diagBaseHeight >> m_diagBaseOffset;
            if (s >= 20) {
                ar >> m_fwdDiagBaseHalfWidth >> m_fwdDiagBaseHeight >> m_fwdDiagBaseOffset;
                if (s >= 39) {
                    m_mainRunner.Serialize(ar);
                } else {
                    // Schemas 20 to 38 hold the runner in an earlier form, which takes up the same
                    // place in the stream.
                    ReadOldRunner(ar, m_mainRunner);
                }
            }
            if (s >= 21) {
                // Diamonds and jumpers share one class, and the list an element came from decides
                // its flag. The link back to the rig is a pointer and is set again after each
                // load. Schemas 11 to 20 have a single old-form diamond here instead of a list.
                ReadList(ar, m_diamonds, [this](CRigDiamond& d, int) {
                    d.SetData(this);
                    d.SetIsJumper(false);
                });
            } else if (CRigDiamond* diamond = readOldDiamond(ar)) {
                diamond->SetIsJumper(false);
                diamond->SetData(this);
            }
            if (s >= 36)
                ReadList(ar, m_jumpers, [this](CRigDiamond& d, int) {
                    d.SetData(this);
                    d.SetIsJumper(true);
                });
        }
        // Present in every schema from 6 on, between the struts and the spreaders.
        ReplaceCurve(ar, m_curveMax);
        if (s >= 7) {
            ReadList(ar, m_spreaders, linkRig);
            ReadList(ar, m_tracks);
            ar >> m_spinHeight >> m_spinDist >> m_spinOffset;
            if (s >= 23)
                ar >> m_guyHeight >> m_guyDist >> m_guyOffset;
            if (s >= 24)
                ar >> m_guyHeightFromTop;
            ar >> m_mastBase >> m_forestayPin >> m_tackPin;
            if (s >= 16)
                ar >> m_spinHeightFromTop;
        }
        if (s >= 12) {
            // These two curves are read into the objects the rig already owns, so both must exist
            // before loading.
            m_curveLateral->Serialize(ar);
            m_curvePre->Serialize(ar);
            m_sections = ReadSections(ar);
            // The stored flag is read and dropped: loading keeps the rig's own.
            bool ignoredCurveFromBoom = false;
            ar >> ignoredCurveFromBoom;
        }
        if (s >= 13) {
            ReadList(ar, m_masts);
            ReadList(
                ar, m_forestays,
                [](CForeTriangle& stay, int i) {
                    CString name;
                    // Names follow the position in the list, starting at Stay1, and replace
                    // whatever the element was read with.
                    name.Format("Stay%d", i + 1);
                    stay.SetName(name);
                });
            for (CForeTriangle* stay : m_forestays)
                stay->SetRig(this);
            ar >> m_hasFishermanStay >> m_fishermanHeadOffset >> m_fishermanLowerAttach;
            if (s >= 26)
                ar >> m_hasFishermanChainplate;
        }
        if (s >= 14)
            m_gaff->Serialize(ar);
        if (s >= 17)
            ar >> m_sheetBoomOffset >> m_sheetHullOffset >> m_vangOffset;
        if (s >= 18) {
            ReadList(ar, m_spinHoists, [](CSpinHoist& hoist, int i) {
                CString name;
                name.Format("Hoist%d", i + 1);
                hoist.SetName(name);
            });
            for (CSpinHoist* hoist : m_spinHoists)
                hoist->SetRig(this);
        }
        if (s >= 19)
            ar >> m_backstayOffset >> m_mastCollarHeight;
        if (s >= 22)
            m_extraCheckStays = ReadCheckStays(ar);
        if (s >= 25) {
            Read(ar, m_dhowTack);
            ar >> m_dhowRake;
        }
        if (s >= 27)
            ar >> m_aftspritLen >> m_aftspritBaseOffset >> m_aftspritBaseHeight >> m_aftspritEndHeight >>
                m_aftspritDiameter;
        if (s >= 28)
            ar >> m_pinOffset >> m_splitDistance;
        if (s >= 30)
            m_flicker.Serialize(ar);
        if (s >= 31)
            ar >> m_splitForestayOffset >> m_splitForestayDistance >> m_forestayCrane;
        if (s >= 32)
            ar >> m_archived;
        if (s >= 33)
            ar >> m_rotationOffset;
        if (s == 33) {
            // Schema 33 ends after its rotation angle, stored as an int32.
            int angle = 0;
            ar >> angle;
            m_rotationAngle = angle;
        } else if (s >= 34) {
            // From schema 34 the angle is read in the member's own type, and the fields that
            // follow each depend on their own schema number.
            ar >> m_rotationAngle;
            // The inner caps gained a further form at schema 38, and the flag tells the reader
            // which one to expect.
            if (s >= 35)
                ReadInnerCaps(ar, m_innerCaps, s >= 38);
            if (s >= 42)
                ar >> m_shroudBaseOffsetFromMast;
            if (s >= 43)
                ar >> m_diagBaseOffsetFromMast;
            if (s >= 44)
                ar >> m_rakeFromForetriangle;
            if (s >= 45)
                ar >> m_spinHoistToTip;
            if (s >= 47)
                ar >> m_forestayDeflector;
            if (s >= 49)
                m_notes.Serialize(ar);
            if (s >= 50)
                ar >> m_spinBobstayHeight >> m_spinBobstayOffset;
            if (s >= 51) {
                ar >> m_useSectionLib;
                serializeSectionLibNames(ar);
            }
        }
        if (s <= 11) {
            m_curveMax->SetName(CString("XZ"));
            m_curveMax->SetColor(0);
            // As for the oldest schemas, this waits until the curves are loaded, since it acts on
            // them.
            SetMastHeight(m_mastHeight);
        }
    }

    if (s < 41 && m_useMastCentreReference)
        UpdateOffsetsToMastCentreReference();
    if (s < 46) {
        // Older archives measure these offsets from another origin, so they move by the mast's
        // fore-and-aft section plus the forestay base: 20000 and 400000 give 420000. The sum is
        // 64-bit so that two large ints cannot overflow. Offsets flagged as measured from the mast
        // stay as they are.
        const long long d = static_cast<long long>(GetMastSectionLongAt(0, 0)) + m_forestayBase;
        if (!m_shroudBaseOffsetFromMast)
            ShiftStored(m_shroudBaseOffset, d);
        // One flag governs both the diagonal and the forward diagonal, as it does in the base
        // reference getters.
        if (!m_diagBaseOffsetFromMast) {
            ShiftStored(m_diagBaseOffset, d);
            ShiftStored(m_fwdDiagBaseOffset, d);
        }
    }
    // Only schema 51 stores the flag, so masts from older archives are not given one.
    if (s >= 51)
        for (CMastData* m : m_masts)
            m->SetRigUseSectionLib(m_useSectionLib);
    // The medium bend is computed from the curves, so they are checked first. Marking the geometry
    // dirty comes last, so that anything cached during loading is rebuilt.
    CheckBendCurves(ar, m_curveMax, m_curveLateral, m_curvePre);
    calculate_medium_bend();
    SetGeomDirty();
}
