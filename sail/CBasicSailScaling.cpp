// One sail made from another or from outside data: the rig attached, a design scaled
// to another rig, the shape definition or the whole sail copied, and a main or
// headsail design created from a model imported from a 3DM file.
#include "sail/CBasicSail.h"

#include "exchange/CRireVavuruImport3DM.h"
#include "geometry/curves/CEditableCurve.h"
#include "geometry/ModelRounding.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "rig/CRigData.h"
#include "rig/CRigGaff.h"
#include "sail/details/CSailBatten.h"
#include "sail/detail/SailSettings.h"

#include <memory>

namespace {

using modelunits::truncate;

// Radians to degrees as the imported head angle is stored.

// The memory archive a sail is copied through: the file grows by 1024 bytes, each
// archive buffers 4096.
constexpr UINT kCopyFileGrowth = 1024;
constexpr int kCopyArchiveBuffer = 4096;

// A length scaled by a ratio, truncated toward zero: an odd length halved loses the
// half unit.
int Scaled(double ratio, int length) { return truncate(ratio * length); }

} // namespace

void CBasicSail::ScaleRireVavuruToRig(CRigData& rig)
{
    // A sail without a rig throws here, before anything changes.
    CRigData& current = GetRigData();
    const int mount = m_rigMount;
    const int luff = m_usingFinishedLengths ? m_finishedLuff : m_luff;
    const int leech = m_usingFinishedLengths ? m_finishedLeech : m_leech;
    const int foot = GetFootLength();

    // Every divisor is read before anything changes: a rig that cannot give one leaves
    // the sail as it was rather than filling it with infinities.
    double mastRatio = 0.0;
    double boomRatio = 0.0;
    double stayRatio = 0.0;
    double baseRatio = 0.0;
    double spanRatio = 0.0;
    switch (m_sailType) {
    case Main:
    case Gaff:
    case GaffLow:
    case Dhow: {
        const double hoist = static_cast<double>(current.GetMastHeight(mount)) - current.GetBoomHeight(mount);
        const int boom = current.GetBoomLength(mount);
        if (hoist == 0.0 || boom == 0)
            return;
        mastRatio = (static_cast<double>(rig.GetMastHeight(0)) - rig.GetBoomHeight(0)) / hoist;
        boomRatio = static_cast<double>(rig.GetBoomLength(0)) / boom;
        break;
    }
    case Genoa:
    case Spinnaker: {
        const int stay = current.GetForestayLength(mount);
        const int base = MountForestayBase();
        if (stay == 0 || (m_sailType == Genoa && base == 0))
            return;
        stayRatio = static_cast<double>(rig.GetForestayLength(0)) / stay;
        baseRatio = static_cast<double>(rig.GetForestayBase(0)) / (base == 0 ? 1 : base);
        break;
    }
    case Asym: {
        const double span = (current.GetSpinMastPoint(mount) - current.GetSpinPoleEndPoint(mount, false)).norm();
        if (span == 0.0)
            return;
        Point3i hoist = rig.GetMastPositionAtFwdFace(0, rig.GetSpinHoist(), false, rig.GetActiveMast());
        hoist.z += rig.GetMastBase();
        spanRatio = (hoist - rig.GetSpinPoleEndPoint(0, false)).norm() / span;
        break;
    }
    default:
        break;
    }

    // The length setters below rescale the battens' roach and the girths with the
    // lengths only in relative mode.
    SetRelativeMode(true);
    switch (m_sailType) {
    case Main:
    case Gaff:
    case GaffLow:
    case Dhow:
        SetLuffLength(Scaled(mastRatio, luff), true);
        SetFootLength(Scaled(boomRatio, foot), true, true);
        if (GetClewPosByLeech())
            SetLeechLength(Scaled(mastRatio, leech), true);
        if (m_sailType != Main) {
            const CRigGaff* from = current.GetGaffData(mount);
            const CRigGaff* to = rig.GetGaffData(mount);
            if (from != nullptr && from->GetMastHoistHeight() > 0 && from->GetUpperLength() > 0 && to != nullptr &&
                to->GetGaffExists()) {
                const int gaff =
                    Scaled(static_cast<double>(to->GetUpperLength()) / from->GetUpperLength(), m_gaff);
                (m_usingFinishedLengths ? m_finishedGaff : m_gaff) = gaff;
                SetGeomDirty(true);
            }
        }
        break;
    case Genoa:
        SetLuffLength(Scaled(stayRatio, luff), true);
        SetFootLength(Scaled(stayRatio, foot), true, true);
        SetLeechLength(Scaled(stayRatio, leech), true);
        if (m_usingFinishedLengths) {
            m_finishedLP = Scaled(baseRatio, m_finishedLP);
        } else {
            m_luffPerp = Scaled(baseRatio, GetLuffPerp());
            SetGeomDirty(true);
        }
        break;
    case Spinnaker:
        SetLuffLength(Scaled(stayRatio, luff), true);
        SetFootLength(Scaled(stayRatio, foot), true, true);
        break;
    case Asym: {
        const bool enforceGirth = m_enforceGirth;
        m_enforceGirth = false;
        SetLuffLength(Scaled(spanRatio, luff), true);
        SetFootLength(Scaled(spanRatio, foot), true, true);
        SetLeechLength(Scaled(spanRatio, leech), true);
        m_luffPerp = Scaled(spanRatio, GetLuffPerp());
        SetGeomDirty(true);
        SetClewHeight(Scaled(spanRatio, GetClewHeight()));
        SetGeomDirty(true);
        m_viewDirty = true;
        SetForceUpdate(true);
        m_enforceGirth = enforceGirth;
        break;
    }
    default:
        // Types 6, 8 and the gaff topsail keep their dimensions.
        break;
    }
    SetGeomDirty(true);
    SetViewDirty(true);
    SetForceUpdate(true);
}

void CBasicSail::CopyShapeData(CBasicSail* source)
{
    if (source == nullptr || source == this)
        return;
    CBasicSail& s = *source;
    CopySurfaceData(source);

    m_luff = s.m_luff;
    m_foot = s.m_foot;
    m_leech = s.m_leech;
    m_gaff = s.m_gaff;
    m_diagonal = s.m_diagonal;
    m_throatAngle = s.m_throatAngle;
    m_gaffTwist = s.m_gaffTwist;
    m_headBoardAngle = s.m_headBoardAngle;
    m_clewHeight = s.m_clewHeight;
    m_luffPerp = s.m_luffPerp;
    m_tackAngle = s.m_tackAngle;
    m_useTackAngle = s.m_useTackAngle;
    m_tackHeight = s.m_tackHeight;
    m_finishedLuff = s.m_finishedLuff;
    m_finishedFoot = s.m_finishedFoot;
    m_finishedLeech = s.m_finishedLeech;
    m_finishedGaff = s.m_finishedGaff;
    m_finishedDiagonal = s.m_finishedDiagonal;
    m_finishedLP = s.m_finishedLP;
    m_finishedHeadBoardWidth = s.m_finishedHeadBoardWidth;
    m_usingFinishedLengths = s.m_usingFinishedLengths;
    m_asymGirthMark = s.m_asymGirthMark;
    m_headBoardWidth = s.m_headBoardWidth;
    m_headBoardHeight = s.m_headBoardHeight;
    m_diagIncHeadBoard = s.m_diagIncHeadBoard;
    m_clewByLeech = s.m_clewByLeech;
    m_headByLeech = s.m_headByLeech;
    m_footParallel = s.m_footParallel;
    m_spinLeechPerp = s.m_spinLeechPerp;
    m_enforceGirth = s.m_enforceGirth;
    m_leechStyle = s.m_leechStyle;
    m_numLeechSegments = s.m_numLeechSegments;
    m_leechHollow = s.m_leechHollow;
    m_rigMount = s.m_rigMount;
    m_footCurveSection = s.m_footCurveSection;
    m_sheetingAngle = s.m_sheetingAngle;
    m_sheetingPosition = s.m_sheetingPosition;
    s.GetLuffCurveQuick(m_luffQuickDepth, m_luffQuickPos);
    m_leechQuickDepth = s.m_leechQuickDepth;
    m_leechQuickPos = s.m_leechQuickPos;
    s.GetFootCurveQuick(m_footQuickDepth, m_footQuickPos);
    s.GetHeadCurveQuick(m_headQuickDepth, m_headQuickPos);

    // The battens this sail has stay; the source's follow them.
    for (CSailBatten* batten : s.m_battens)
        m_battens.push_back(new CSailBatten(*batten, this));

    const auto replace = [](CEditableCurve*& mine, const CEditableCurve* theirs) {
        auto* copy = new CEditableCurve(*theirs);
        delete mine;
        mine = copy;
    };
    replace(m_luffCurveData, s.m_luffCurveData);
    replace(m_lateralLuffCurveData, s.m_lateralLuffCurveData);
    replace(m_gaffCurveData, s.m_gaffCurveData);
    replace(m_footCurveData, s.m_footCurveData);
}

void CBasicSail::CopyBasicSail(CBasicSail& source)
{
    // A source without a rig is refused before anything is read, so this sail is
    // never left half the source's.
    if (!source.HasRigData())
        throw "No Rig Data CBasicSail::GetRigData()";
    if (&source == this)
        return;
    CMemFile file(kCopyFileGrowth);
    {
        CArchive store(&file, CArchive::store, kCopyArchiveBuffer);
        source.Serialize(store);
        store.Flush();
        store.Close();
    }
    file.SeekToBegin();
    {
        CArchive load(&file, CArchive::load, kCopyArchiveBuffer);
        Serialize(load);
        load.Flush();
        load.Close();
    }
    SetRigData(source.m_rig);
    m_cuttingPattern = source.m_cuttingPattern;
    m_fiberLayout = source.m_fiberLayout;
    SetGeomDirty(true);
}

namespace {

// The battens, reefs, draft stripes and luff slides both builders take from an import.
void FitImportDetails(CRireVavuruImport3DM& import, CBasicSail& sail)
{
    import.AddBattens(sail);
    import.AddReefPoints(sail);
    import.AddDraftStripes(sail);
    import.AddLuffSlides(sail);
    import.FitCrossCutPanelSeams(sail);
}

} // namespace

void CBasicSail::CreateDesign(CRireVavuruImport3DM* import, SailType_t type)
{
    if (import != m_import3DM) {
        delete m_import3DM;
        m_import3DM = import;
    }
    m_sailType = type;
    m_geomDirty = true;
    if (type == GaffTopsail) {
        SetHeadParallelSection(true);
        SetFootParallel(false);
    }
    if (import == nullptr)
        return;
    if (type == Main)
        CreateMainsail(import);
    else if (type == Genoa)
        CreateHeadsail(import);
}

void CBasicSail::CreateMainsail(CRireVavuruImport3DM* import)
{
    SetClewPosByLeech(true);
    SetUsingFinishedLengths(false);
    SetFootParallel(true);
    SetUseForeAftMaxHandleLength(true);
    SetBattensUseAngle(true);
    SetDiagIncHeadBoard(sailsettings::Settings().GetWizzardDefaultIncDiag());
    SetGeomDirty(true);

    SetFootLength(import->GetFootChordLength(), false, false);
    SetLuffLength(import->GetLuffChordLength(), false);
    SetHeadBoardWidth(import->GetHeadChordLength(), false);
    SetLeechLength(GetDiagIncHeadBoard() ? import->GetLeechChordLength() : import->GetLeechDiagLengthFromFwd(), false);

    import->AlignPoints(*this);
    SetHeadBoardAngle(import->GetHeadAngle() * modelunits::kDegreesPerRadian);
    import->FitSections(*this);
    import->DoSectionRefinement(*this);
    import->AddBattenSections(*this);
    import->FitLuffCurves(*this, GetLuffCurveData(), GetLateralLuffCurveData());
    import->FitFootCurve(*this, GetFootCurveData());
    // The leech is fitted last among the edges: each section's roach is measured from
    // its leech end, which lies where the fitted luff and foot put it, out to the
    // imported leech. Without it the leech stays on the sections' chords.
    import->FitRoach(*this);
    FitImportDetails(*import, *this);
}


void CBasicSail::CreateHeadsail(CRireVavuruImport3DM* import)
{
    SetClewPosByLeech(true);
    SetUsingFinishedLengths(false);
    SetFootParallel(true);
    SetUseForeAftMaxHandleLength(true);
    SetBattensUseAngle(true);

    SetFootLength(import->GetFootChordLength(), false, false);
    SetLuffLength(import->GetLuffChordLength(), false);
    SetLeechLength(import->GetLeechChordLength(), false);
    SetHeadBoardWidth(import->GetHeadChordLength(), false);

    import->AlignPoints(*this);
    import->FitSections(*this);
    import->DoSectionRefinement(*this);
    import->AddBattenSections(*this);
    import->FitLuffCurveGenoa(*this, GetLuffCurveData());
    import->FitFootCurve(*this, GetFootCurveData());
    FitImportDetails(*import, *this);
}
