// The rig: construction, the lists it owns, per-mast values, setters with their
// rebuild flags, bend states and tubes, and the two copy operations.
#include "rig/CRigData.h"
#include "rig/detail/PerMast.h"

#include "geometry/curves/BezierChain.h"
#include "geometry/curves/CEditableCurve.h"
#include "rig/CForeTriangle.h"
#include "rig/CMastData.h"
#include "rig/CRigDiamond.h"
#include "rig/CRigGaff.h"
#include "rig/CRigSpreader.h"
#include "rig/CRigTrack.h"
#include "rig/CSpinHoist.h"
#include "rig/ForestaySolvers.h"
#include "rig/library/MastPanelSectionInfo.h"
#include "rig/detail/BendCurves.h"
#include "rig/detail/ListAccess.h"
#include "rig/detail/RigArchive.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <climits>

// Holds the main mast's values in the rig itself and the extra masts in m_masts, reached by mast
// numbers from 1 up while 0 means the main mast. Setters of heights and boom angles mark the
// geometry dirty, and a bend tube marked so is rebuilt when it is next asked for. When the rake
// follows the forestay length, building a tube also searches for the rake, and the pre-bend tube
// writes the result back to m_mastRake. The copy operations duplicate the owned objects, so that
// two rigs never share a curve or gaff.
bool CRigData::m_useMastCentreReference = false;

namespace {

// The forestay's vertical height shared by every rig of the library, which the
// spreader set-up reads; every rig construction resets it.
constexpr double kDefaultForestayVerticalHeight = 300000.0;
double g_forestayVerticalHeight = kDefaultForestayVerticalHeight;

// GetMastDimLong and GetMastDimTran of an empty section list.
constexpr int kEmptyDimLong = 500;
constexpr int kEmptyDimTran = 200;

// A new rig's main mast height, its shrouds reaching its top.
constexpr int kNewMastHeight = 1720000;

} // namespace

// Call this after the last rig has been constructed, since a further construction puts the default
// back for all rigs.
void CRigData::SetForestayVerticalHeight(double v) { g_forestayVerticalHeight = v; }

double CRigData::GetForestayVerticalHeight() { return g_forestayVerticalHeight; }

// The bend curves start at the boom, as a new rig's do.
CRigData::CRigData(bool) : MastCore(kNewMastHeight)
{
    g_forestayVerticalHeight = kDefaultForestayVerticalHeight;
    if (const GlobalSettings* settings = GetGlobalSettings()) {
        m_mastSectionLibName = settings->GetSectionLibMastDefault();
        m_boomSectionLibName = settings->GetSectionLibBoomDefault();
        m_craneSectionLibName = settings->GetSectionLibCraneDefault();
    }
    SetGeomDirty();
}

CRigData::~CRigData()
{
    rigarchive::DeleteAll(m_tracks);
    rigarchive::DeleteAll(m_masts);
    rigarchive::DeleteAll(m_spinHoists);
}

// Takes ownership of fresh, which may be null to clear the slot but must not be the curve already
// in it. A copy made from the old curve in the call's argument is fine, as it exists before the
// delete runs. Marking the tubes dirty is left to the caller.
void CRigData::replaceCurve(CEditableCurve*& slot, CEditableCurve* fresh)
{
    delete slot;
    slot = fresh;
}

// --- Lists ----------------------------------------------------------------------

CMastData* CRigData::AddMast()
{
    auto* mast = new CMastData();
    // Gives the new mast the rig's present choice between library and table sections, so both look
    // up their sizes in the same way.
    mast->SetRigUseSectionLib(m_useSectionLib);
    m_masts.push_back(mast);
    return mast;
}

CForeTriangle* CRigData::AddForestay()
{
    auto* stay = new CForeTriangle();
    // The stay joins the list before it is named, so the count already includes it and the first
    // one is called Stay 1.
    m_forestays.push_back(stay);
    CString name;
    name.Format("Stay %d", GetNumForestays());
    stay->SetName(name);
    stay->SetRig(this);
    return stay;
}

CSpinHoist* CRigData::AddSpinHoist()
{
    auto* hoist = new CSpinHoist();
    m_spinHoists.push_back(hoist);
    CString name;
    name.Format("Hoist %d", GetNumSpinHoists());
    hoist->SetName(name);
    hoist->SetRig(this);
    return hoist;
}

void CRigData::DeleteMast(int i) { listaccess::EraseAt(m_masts, i); }
void CRigData::DeleteSpinHoist(int i) { listaccess::EraseAt(m_spinHoists, i); }
CMastData* CRigData::GetMastData(int i) const { return listaccess::ElementAt(m_masts, i); }
CSpinHoist* CRigData::GetSpinHoist(int i) const { return listaccess::ElementAt(m_spinHoists, i); }

// Mast numbers start at 1, list indices at 0: number 1 is m_masts[0]. Null for 0 or less lets
// callers fall back to the rig's own value for the main mast.
CMastData* CRigData::extraMast(int n) const { return n > 0 ? GetMastData(n - 1) : nullptr; }

// Numbers the forestay mounts in one row: 0 is the main one, then come the rig's own stays, then
// those of each extra mast in turn. With 2 own stays and extra masts holding 1 and 3 stays, f = 5
// gives k = 2, passes the first mast and ends at mast 2, stay 1. For mast 0 the stay number is f
// itself, but on an extra mast it is an index from 0.
void CRigData::GetMountLocation(int f, int& mast, int& stay) const
{
    const int own = GetNumForestays();
    if (f <= own || m_masts.empty()) {
        mast = 0;
        stay = f;
        return;
    }
    int k = f - own - 1;
    for (size_t i = 0; i < m_masts.size(); ++i) {
        const int count = m_masts[i]->GetNumForestays();
        if (k < count) {
            mast = static_cast<int>(i) + 1;
            stay = k;
            return;
        }
        k -= count;
    }
    // A mount past the last one gets a mast number one too high, which matches no extra mast.
    mast = GetNumMasts() + 1;
    stay = 0;
}

CForeTriangle* CRigData::GetForestay(int i) const
{
    // Stay i is mount i + 1: none lies below the first or past the int's end.
    if (i < 0 || i == INT_MAX)
        return nullptr;
    int mast = 0;
    int stay = 0;
    GetMountLocation(i + 1, mast, stay);
    // The range is tested again because a rig without extra masts reports mast 0 for any mount
    // number, however large.
    if (mast == 0 && i >= 0 && i < GetNumForestays())
        return m_forestays[static_cast<size_t>(i)];
    if (CMastData* m = extraMast(mast))
        return m->GetForestay(stay);
    return nullptr;
}

// The main mast's offset is the constant 0, as the other masts are placed relative to it.
QUORR_PER_MAST(int, GetMastOffset, 0)

CRigGaff* CRigData::GetGaffData(int n) const
{
    CMastData* m = extraMast(n);
    return m ? m->GetGaffData() : m_gaff;
}

void CRigData::SetGaffTwistAngle(int n, double a)
{
    // An extra mast may have no gaff, and the call then does nothing.
    if (CRigGaff* g = GetGaffData(n))
        g->SetGaffTwistAngle(a);
}

// --- Per-mast values ------------------------------------------------------------------

QUORR_PER_MAST(int, GetMastHeight, m_mastHeight)

QUORR_PER_MAST(int, GetMastRake, m_mastRake)

QUORR_PER_MAST(int, GetMastBase, m_mastBase)

QUORR_PER_MAST(int, GetBoomLength, m_boomLength)

QUORR_PER_MAST(int, GetBoomHeight, m_boomHeight)

QUORR_PER_MAST(int, GetBoomPos, m_mastBase + m_boomHeight)

int CRigData::GetForestayBase(int f) const
{
    // f counts from 1 here, with 0 for the rig's own forestay, so f = 1 reads GetForestay(0). A
    // stay that does not exist also gives the rig's own value, not an error; the height and pin
    // getters below work the same way.
    const CForeTriangle* s = f > 0 ? GetForestay(f - 1) : nullptr;
    return s ? s->GetForestayBase() : m_forestayBase;
}

int CRigData::GetForestayHeight(int f) const
{
    const CForeTriangle* s = f > 0 ? GetForestay(f - 1) : nullptr;
    return s ? s->GetForestayHeight() : m_forestayHeight;
}

int CRigData::GetForestayPin(int f) const
{
    const CForeTriangle* s = f > 0 ? GetForestay(f - 1) : nullptr;
    return s ? s->GetForestayPin() : m_forestayPin;
}

int CRigData::GetTackPin(int f) const
{
    const CForeTriangle* s = f > 0 ? GetForestay(f - 1) : nullptr;
    return s ? s->GetTackPin() : m_tackPin;
}

QUORR_PER_MAST(double, GetBoomAngle, m_boomAngle)

QUORR_PER_MAST(double, GetBoomAngleVert, m_boomAngleVert)

// A value is changed unless it is equal: a NaN always counts as changed.
void CRigData::SetBoomAngle(int n, double a)
{
    if (CMastData* m = extraMast(n)) {
        // The comparison has to come before the set, or old and new would always be equal. For an
        // extra mast it is that mast's geometry which is marked, not the rig's.
        const bool changed = !(a == m->GetBoomAngle());
        m->SetBoomAngle(a);
        if (changed)
            m->SetGeomDirty();
        return;
    }
    const bool changed = !(a == m_boomAngle);
    m_boomAngle = a;
    if (changed)
        SetGeomDirty();
}

void CRigData::SetBoomAngleVert(int n, double a)
{
    if (CMastData* m = extraMast(n)) {
        const bool changed = !(a == m->GetBoomAngleVert());
        m->SetBoomAngleVert(a);
        if (changed)
            m->SetGeomDirty();
        return;
    }
    const bool changed = !(a == m_boomAngleVert);
    m_boomAngleVert = a;
    if (changed)
        SetGeomDirty();
}

int CRigData::GetCraneLength(int n) const
{
    // A crane length of 1 or more in the main runner's settings takes precedence over the rig's
    // own m_craneLength, which serves when the runner has none.
    if (n == 0)
        return m_mainRunner.GetCraneLength() >= 1 ? m_mainRunner.GetCraneLength() : m_craneLength;
    if (const CMastData* m = extraMast(n))
        return m->GetCraneLength();
    // A mast that does not exist has no crane.
    return 0;
}

CString CRigData::GetMastSectionLibName(int n) const
{
    if (n == 0)
        return m_mastSectionLibName;
    const CMastData* m = extraMast(n);
    // A mast number that does not exist gives an empty name, where GetDhowTack would fall back to
    // the rig's own value.
    return m ? m->GetMastSectionLibName() : CString();
}

CString CRigData::GetBoomSectionLibName(int n) const
{
    if (n == 0)
        return m_boomSectionLibName;
    const CMastData* m = extraMast(n);
    return m ? m->GetBoomSectionLibName() : CString();
}

Point3i CRigData::GetDhowTack(int n) const
{
    const CMastData* m = extraMast(n);
    return m ? m->GetDhowTack() : m_dhowTack;
}

void CRigData::SetDhowTack(int n, Point3i p)
{
    if (CMastData* m = extraMast(n))
        m->SetDhowTack(p);
    else
        m_dhowTack = p;
}

QUORR_PER_MAST(double, GetDhowRake, m_dhowRake)

void CRigData::SetDhowRake(int n, double r)
{
    if (CMastData* m = extraMast(n))
        m->SetDhowRake(r);
    else
        m_dhowRake = r;
}

// --- Sections ------------------------------------------------------------------------

int CRigData::GetMastDimLong() const { return m_sections.empty() ? kEmptyDimLong : m_sections.front().longitudinal; }
int CRigData::GetMastDimTran() const { return m_sections.empty() ? kEmptyDimTran : m_sections.front().transverse; }

// --- Rebuild flags, bend states and tubes ----------------------------------------------

void CRigData::SetGeomDirty()
{
    m_geomChanged = true;
    MastCore::SetGeomDirty();
}

// Stores the new height before rescaling the curves to their new span. Curves that start at the
// boom cover only the part above it: height 1720000 with the boom at 120000 gives a span of
// 1600000.
void CRigData::SetMastHeight(int h)
{
    m_mastHeight = h;
    SetGeomDirty();
    // The span is taken as a double: the difference of two ints may lie beyond them.
    rescaleCurves(m_mastCurveFromBoom ? static_cast<double>(h) - m_boomHeight : h);
}

void CRigData::SetBoomHeight(int h)
{
    m_boomHeight = h;
    SetGeomDirty();
    // Curves that start at the foot span the whole mast, so moving the boom leaves them alone.
    if (m_mastCurveFromBoom)
        rescaleCurves(static_cast<double>(m_mastHeight) - h);
}

void CRigData::SetActiveMast(ActiveMast s)
{
    if (s == m_activeMast)
        return;
    m_activeMast = s;
    SetGeomDirty();
    // The rake is taken from the pre-bend tube whichever state is now active. This has to follow
    // SetGeomDirty, so that the tube is rebuilt and does not return an earlier result.
    if (m_rakeFromForetriangle)
        m_mastRake = GetMastTubePre().rake;
    for (CMastData* m : m_masts)
        m->SetActiveMast(s);
}

// Marking the tube dirty makes GetMastTubePre build it again, with the rake search if that is
// switched on, even when nothing else has changed.
void CRigData::RecalculateRakeFromForestayLength()
{
    m_tubePre.dirty = true;
    m_mastRake = GetMastTubePre().rake;
}

// Unlike the extra mast's version this does not set the rake, which goes to the build as an
// argument and may then be changed by the search. Where the curves start is the rig's choice, not
// fixed at the boom.
void CRigData::refreshTube(MastTube& tube) const
{
    tube.mastHeight = m_mastHeight;
    tube.boomHeight = m_boomHeight;
    tube.curveFromBoom = m_mastCurveFromBoom;
}

namespace {
// The tolerance, model units, of the rake search every tube runs.
constexpr double kRakeSearchTolerance = 10.0;
} // namespace

MastTube& CRigData::GetMastTubeMax()
{
    if (m_tubeMax.dirty) {
        refreshTube(m_tubeMax);
        m_tubeMax.BuildFromCurves(m_curveMax, m_curveLateral, m_mastRake, 0.05);
        // The tube is first built with the present rake, then the search looks for the rake that
        // fits m_forestayLength. m_mastRake is not assigned from this tube.
        if (m_rakeFromForetriangle) {
            ForestayRakeProblem problem{&m_tubeMax, this, m_curveMax, nullptr, m_curveLateral, m_forestayLength};
            double residual = 0.0;
            SolveRakeForForestayLength(m_mastRake, problem, residual, kRakeSearchTolerance);
        }
    }
    return m_tubeMax;
}

MastTube& CRigData::GetMastTubePre()
{
    if (m_tubePre.dirty) {
        refreshTube(m_tubePre);
        m_tubePre.BuildFromCurves(m_curvePre, m_curveLateral, m_mastRake, 0.05);
        if (m_rakeFromForetriangle) {
            ForestayRakeProblem problem{&m_tubePre, this, m_curvePre, nullptr, m_curveLateral, m_forestayLength};
            double residual = 0.0;
            SolveRakeForForestayLength(m_mastRake, problem, residual, kRakeSearchTolerance);
            // The pre-bend state decides the rig's rake: what the search found is stored in
            // m_mastRake, from which the maximum and mid tubes are built afterwards.
            m_mastRake = m_tubePre.rake;
        }
    }
    return m_tubePre;
}

MastTube& CRigData::GetMastTubeMid()
{
    if (m_tubeMid.dirty) {
        refreshTube(m_tubeMid);
        if (!m_rakeFromForetriangle) {
            m_tubeMid.BuildMidFromCurves(m_curvePre, m_curveMax, m_curveLateral, m_mastRake);
        } else {
            // The searched mid tube takes the maximum-bend curve first.
            ForestayRakeProblem problem{&m_tubeMid, this, m_curveMax, m_curvePre, m_curveLateral, m_forestayLength};
            double residual = 0.0;
            SolveRakeForForestayLength(m_mastRake, problem, residual, kRakeSearchTolerance);
        }
    }
    return m_tubeMid;
}

// A state other than pre-bend or mid bend gets the maximum-bend tube, so there is a tube for
// whatever value comes in.
MastTube& CRigData::tubeOf(ActiveMast s)
{
    switch (s) {
    case MAST_PRE_BEND: return GetMastTubePre();
    case MAST_MID_BEND: return GetMastTubeMid();
    default: return GetMastTubeMax();
    }
}

// Moves the zero point of the bend curves between mast foot and boom. Switching it off stretches
// the curves over the full mast height; switching it on cuts them at the boom and shifts what is
// left.
void CRigData::SetIsMastCurveFromBoom(bool on)
{
    if (on == m_mastCurveFromBoom)
        return;
    m_mastCurveFromBoom = on;
    // The choice is also written to the global settings, so its effect goes beyond this rig.
    if (GlobalSettings* settings = GetGlobalSettings())
        settings->SetIsMastCurveFromBoom(on);
    if (!on) {
        rescaleCurves(m_mastHeight);
        return;
    }
    const double hb = m_boomHeight;
    // The maximum-bend curve keeps its points after the first that stay above the boom.
    if (m_curveMax) {
        std::vector<Point2d> kept;
        // A curve point's x is its height on the mast. With the boom at 100000, points at 0,
        // 50000, 100000, 400000 and 1000000 become 300000 and 900000: the point at the boom itself
        // shifts to 0 and is dropped, since only values above 0 are kept.
        for (int i = 1; i < m_curveMax->GetNumPoints(); ++i) {
            Point2d p = m_curveMax->GetPoint(i);
            p.x -= hb;
            if (p.x > 0.0)
                kept.push_back(p);
        }
        replaceCurve(m_curveMax, new CEditableCurve(kept.data(), static_cast<int>(kept.size())));
    }
    // The others keep their points after the last one below the boom.
    for (CEditableCurve** slot : {&m_curveLateral, &m_curvePre}) {
        if (*slot == nullptr)
            continue;
        const int n = (*slot)->GetNumPoints();
        int first = 0;
        // The loop runs to the end, so first lands behind the last point below the boom even if
        // the points are not in order. A point exactly at the boom stays: the same five points
        // would give 0, 300000 and 900000 here.
        for (int i = 0; i < n; ++i)
            if ((*slot)->GetPoint(i).x - hb < 0.0)
                first = i + 1;
        std::vector<Point2d> kept;
        for (int i = first; i < n; ++i) {
            Point2d p = (*slot)->GetPoint(i);
            p.x -= hb;
            kept.push_back(p);
        }
        // A curve with no point left keeps its former points and is not replaced by an empty one.
        if (!kept.empty())
            replaceCurve(*slot, new CEditableCurve(kept.data(), static_cast<int>(kept.size())));
    }
    // The medium bend is derived from the curves just replaced, so it has to be worked out after
    // them.
    calculate_medium_bend();
}

// The mast number is ignored: these three getters give the rig's own curves, or null when a curve
// is missing.
BezierChain* CRigData::GetMastCurveXZ(int) { return m_curveMax ? m_curveMax->GetCurve() : nullptr; }
BezierChain* CRigData::GetMastCurveYZ(int) { return m_curveLateral ? m_curveLateral->GetCurve() : nullptr; }
BezierChain* CRigData::GetMastCurvePreXZ(int) { return m_curvePre ? m_curvePre->GetCurve() : nullptr; }

// --- Library section checks -------------------------------------------------------------

namespace {
// Without global settings there is no library to search, so a name counts as not found.
bool libraryHolds(const CString& name)
{
    GlobalSettings* settings = GetGlobalSettings();
    return settings && settings->GetPanelSectionLib().Find(name) != nullptr;
}
} // namespace

// Tests for an empty name first, so an unset choice and an unknown one get different messages.
// Text is left untouched when the section is found. The label goes in through GetString because
// Format takes variable arguments and expects a plain character pointer.
bool CRigData::DoLibrarySectionErrorCheck(const CString& name, const CString& label, CString& text)
{
    CString line;
    if (name.IsEmpty())
        line.Format("%s section selection is undefined.\n", label.GetString());
    else if (!libraryHolds(name))
        line.Format("%s section selection not found in library.\n", label.GetString());
    else
        return false;
    text += line;
    return true;
}

// Works like the check above but adds the element's number: label Strut and index 2 start the line
// with Strut-2.
bool CRigData::DoLibrarySectionErrorCheck(const CString& name, const CString& label, int index, CString& text)
{
    CString line;
    if (name.IsEmpty())
        line.Format("%s-%d library section selection is undefined.\n", label.GetString(), index);
    else if (!libraryHolds(name))
        line.Format("%s-%d library section selection not found in library.\n", label.GetString(), index);
    else
        return false;
    text += line;
    return true;
}

// --- Copies ------------------------------------------------------------------------------

void CRigData::CopySimple(CRigData& source, int mastIndex, int forestayIndex)
{
    // Both indices count from 1, and 0 or a number past the end selects the rig's own mast or
    // forestay. The two choices are independent: CopySimple(source, 2, 1) takes the mast from
    // m_masts[1] and the stay from m_forestays[0].
    CMastData* mast = mastIndex > 0 && source.GetNumMasts() >= mastIndex ? source.GetMastData(mastIndex - 1) : nullptr;
    if (mast) {
        m_mastHeight = mast->GetMastHeight();
        m_mastBase = mast->GetMastBase();
        m_mastRake = mast->GetMastRake();
        m_boomLength = mast->GetBoomLength();
        m_boomHeight = mast->GetBoomHeight();
        m_boomSection = mast->GetBoomSection();
        m_boomCrossSection = mast->GetBoomCrossSection();
        m_backstayPosition = mast->GetBackstayPosition();
        m_craneLength = mast->GetCraneLength();
        m_hasBackstay = mast->GetHasBackstay();
        // With an extra mast the pole values are set to 0, while the spinnaker hoist and bowsprit
        // still come from the source rig.
        m_spinPoleLength = 0;
        m_spinPoleHeight = 0;
        m_spinHoist = source.m_spinHoist;
        m_spinBowsprit = source.m_spinBowsprit;
        m_spinHoistToTip = source.m_spinHoistToTip;
        // The bend curve is duplicated, since replaceCurve deletes the one it replaces and a
        // shared curve would be deleted through both owners.
        replaceCurve(m_curveMax, bendcurves::Copy(mast->GetMastBendDataXZ()));
        replaceCurve(m_curvePre, bendcurves::Copy(mast->GetMastBendDataPreXZ()));
        m_shroudHeight = mast->GetShroudHeight();
        m_shroudTopOffset = mast->GetShroudTopOffset();
        m_sections = mast->GetMastSections();
        m_rotationOffset = mast->GetRotationOffset();
        m_rotationAngle = mast->GetRotationAngle();
        // The dhow tack, pin and split are the rig's even so.
        m_dhowTack = source.m_dhowTack;
        m_dhowRake = source.m_dhowRake;
        m_pinOffset = source.m_pinOffset;
        m_splitDistance = source.m_splitDistance;
    } else {
        copyPlainValues(source);
        m_spinPoleLength = source.m_spinPoleLength;
        m_spinPoleHeight = source.m_spinPoleHeight;
        m_spinHoist = source.m_spinHoist;
        m_spinBowsprit = source.m_spinBowsprit;
        m_spinHoistToTip = source.m_spinHoistToTip;
        m_spinBobstayHeight = source.m_spinBobstayHeight;
        m_spinBobstayOffset = source.m_spinBobstayOffset;
        m_spinPoleAngle = source.m_spinPoleAngle;
        replaceCurve(m_curveMax, bendcurves::Copy(source.m_curveMax));
        replaceCurve(m_curvePre, bendcurves::Copy(source.m_curvePre));
    }

    // The index covers only the source rig's own stays, not those on its extra masts, unlike the
    // mounts in GetMountLocation.
    CForeTriangle* stay =
        forestayIndex > 0 && source.GetNumForestays() >= forestayIndex ? source.m_forestays[forestayIndex - 1] : nullptr;
    if (stay) {
        m_forestayPin = stay->GetForestayPin();
        m_tackPin = stay->GetTackPin();
        m_forestayLength = stay->GetForestayLength();
        m_forestayBase = stay->GetForestayBase();
        m_forestayHeight = stay->GetForestayHeight();
        m_forestayDeflector = stay->GetForestayDeflector();
        // Split and crane belong to the main forestay, so they are cleared for any other stay;
        // values left from an earlier copy would otherwise remain.
        m_splitForestayOffset = 0;
        m_splitForestayDistance = 0;
        m_forestayCrane = 0;
    } else {
        m_forestayPin = source.m_forestayPin;
        m_tackPin = source.m_tackPin;
        m_forestayLength = source.m_forestayLength;
        m_forestayBase = source.m_forestayBase;
        m_forestayHeight = source.m_forestayHeight;
        m_splitForestayOffset = source.m_splitForestayOffset;
        m_splitForestayDistance = source.m_splitForestayDistance;
        m_forestayCrane = source.m_forestayCrane;
        m_forestayDeflector = source.m_forestayDeflector;
    }
    SetGeomDirty();
}

// Starts from CopySimple and adds what that leaves out, such as the lateral curve, the owned
// lists, the gaff and the remaining settings. A new field of the rig has to be added here or
// there, or it will not be carried over.
void CRigData::DeepCopy(CRigData& source)
{
    // Copying a rig onto itself stops here, since the steps below replace this rig's lists and
    // curves while reading those of the source.
    if (&source == this)
        return;
    // What keeps its value: the active bend state, boom angles and tack offset, the
    // medium bend, the display and analysis flags, the archived flag and the crane
    // section name.
    // The main mast's values and the rig's own forestay are those a simple copy of the
    // main mast takes; the rest follows.
    CopySimple(source, 0, 0);
    m_mastCurveFromBoom = source.m_mastCurveFromBoom;
    m_P = source.m_P;
    m_E = source.m_E;
    m_LLMax = source.m_LLMax;
    m_includeLowers = source.m_includeLowers;
    replaceCurve(m_curveLateral, bendcurves::Copy(source.m_curveLateral));
    // Ties each copied spreader, diamond and jumper to this rig, so that it reads its data here
    // and not from the source, which may be deleted earlier.
    auto linkRig = [this](auto& element) { element.SetData(this); };
    listaccess::ReplaceWithCopies(source.m_spreaders, m_spreaders, linkRig);
    listaccess::ReplaceWithCopies(source.m_tracks, m_tracks, [](CRigTrack&) {});
    copyStayBases(source);
    listaccess::ReplaceWithCopies(source.m_diamonds, m_diamonds, linkRig);
    listaccess::ReplaceWithCopies(source.m_jumpers, m_jumpers, linkRig);
    m_spinDist = source.m_spinDist;
    m_spinHeight = source.m_spinHeight;
    m_spinOffset = source.m_spinOffset;
    m_spinHeightFromTop = source.m_spinHeightFromTop;
    m_guyDist = source.m_guyDist;
    m_guyHeight = source.m_guyHeight;
    m_guyOffset = source.m_guyOffset;
    m_guyHeightFromTop = source.m_guyHeightFromTop;
    // The new gaff is made before the old one is deleted, so a failure while copying leaves the
    // old one in place. The source must have a gaff, as its pointer is followed without a test.
    CRigGaff* gaff = new CRigGaff(*source.m_gaff);
    delete m_gaff;
    m_gaff = gaff;
    listaccess::ReplaceWithCopies(source.m_masts, m_masts, [](CMastData&) {});
    // Forestays and spinnaker hoists are linked through SetRig, just as AddForestay and
    // AddSpinHoist do for new ones.
    listaccess::ReplaceWithCopies(source.m_forestays, m_forestays, [this](CForeTriangle& s) { s.SetRig(this); });
    listaccess::ReplaceWithCopies(source.m_spinHoists, m_spinHoists, [this](CSpinHoist& h) { h.SetRig(this); });
    m_hasFishermanStay = source.m_hasFishermanStay;
    m_fishermanHeadOffset = source.m_fishermanHeadOffset;
    m_fishermanLowerAttach = source.m_fishermanLowerAttach;
    m_hasFishermanChainplate = source.m_hasFishermanChainplate;
    m_multiMast = source.m_multiMast;
    m_multiStay = source.m_multiStay;
    m_extraCheckStays = source.m_extraCheckStays;
    m_aftspritLen = source.m_aftspritLen;
    m_aftspritBaseOffset = source.m_aftspritBaseOffset;
    m_aftspritBaseHeight = source.m_aftspritBaseHeight;
    m_aftspritEndHeight = source.m_aftspritEndHeight;
    m_aftspritDiameter = source.m_aftspritDiameter;
    m_flicker = source.m_flicker;
    m_shroudBaseOffsetFromMast = source.m_shroudBaseOffsetFromMast;
    m_diagBaseOffsetFromMast = source.m_diagBaseOffsetFromMast;
    m_rakeFromForetriangle = source.m_rakeFromForetriangle;
    m_mastSectionLibName = source.m_mastSectionLibName;
    m_boomSectionLibName = source.m_boomSectionLibName;
    m_useSectionLib = source.m_useSectionLib;
    m_notes.Copy(source.m_notes);
    // Marks the geometry once more, because the curve origin, lateral curve and rake switch were
    // copied after CopySimple had marked it.
    SetGeomDirty();
}
