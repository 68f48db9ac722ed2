// The older beam model: construction, copies, wire and panel access, and the lists
// sized from the rig.
#include "rig/beam/CBeamAnalysisModule.h"

#include "rig/CRigData.h"

#include <algorithm>
#include <stdexcept>

// Must match the length of m_stays, since the copy constructor and InitCables index that array up
// to this count. The two entries are the forestay and the backstay.
const int CBeamAnalysisModule::NUM_STAYS = 2;
const int CBeamAnalysisModule::TUNING_FILE_VER = 4;

CBeamAnalysisModule::MastPanel::MastPanel() : sectionShape("Elip") {}

CBeamAnalysisModule::CBeamAnalysisModule() = default;

// The members are listed by hand, so a new one has to be added here or it silently starts from its
// default in a copy. The rig is copied as a pointer, so both models refer to the same rig.
CBeamAnalysisModule::CBeamAnalysisModule(const CBeamAnalysisModule& o)
    : CObject(),
      m_rig(o.m_rig),
      m_mastIndex(o.m_mastIndex),
      m_usePreBend(o.m_usePreBend),
      m_steps(o.m_steps),
      m_iterations(o.m_iterations),
      m_nodes(o.m_nodes),
      m_resultNodes(o.m_resultNodes),
      m_elements(o.m_elements),
      m_maxDisp(o.m_maxDisp),
      m_maxDispPos(o.m_maxDispPos),
      m_backstayChainPlatePos(o.m_backstayChainPlatePos),
      m_forestayAppliedLoad(o.m_forestayAppliedLoad),
      m_backstayAppliedLoad(o.m_backstayAppliedLoad),
      m_spreaderAppliedLoad(o.m_spreaderAppliedLoad),
      m_boomAppliedLoad(o.m_boomAppliedLoad),
      m_diagonalAppliedLoad(o.m_diagonalAppliedLoad),
      m_mastTopAppliedLoad(o.m_mastTopAppliedLoad),
      m_heel(o.m_heel),
      m_shrouds(o.m_shrouds),
      m_boomNode(o.m_boomNode),
      m_reservedNode0(o.m_reservedNode0),
      m_mastTopNode(o.m_mastTopNode),
      m_forestayNode(o.m_forestayNode),
      m_shroudHeadNode0(o.m_shroudHeadNode0),
      m_shroudHeadNode1(o.m_shroudHeadNode1),
      m_mastBaseNode(o.m_mastBaseNode),
      m_forestayBaseNode(o.m_forestayBaseNode),
      m_reservedNode1(o.m_reservedNode1),
      m_vangBoomNode(o.m_vangBoomNode),
      m_vangMastNode(o.m_vangMastNode),
      m_sheetDeckNode(o.m_sheetDeckNode),
      m_sheetBoomNode(o.m_sheetBoomNode),
      m_shroudTopNode(o.m_shroudTopNode),
      m_luffEndNode(o.m_luffEndNode),
      m_spreaderNodes(o.m_spreaderNodes),
      m_forestayNodes(o.m_forestayNodes),
      m_mastNodes(o.m_mastNodes),
      m_shroudElems(o.m_shroudElems),
      m_forestayElements(o.m_forestayElements),
      m_mastElements(o.m_mastElements),
      m_baseElement(o.m_baseElement),
      m_backstayElement(o.m_backstayElement),
      m_vangElement(o.m_vangElement),
      m_sheetElement(o.m_sheetElement),
      // Carried over too, so that a copy analyses as its source does.
      m_useCustomElemArea(o.m_useCustomElemArea),
      m_compositeAnalysis(o.m_compositeAnalysis),
      m_longTranMats(o.m_longTranMats),
      m_spreaderElems(o.m_spreaderElems),
      m_mastPanels(o.m_mastPanels),
      m_cranePanel(o.m_cranePanel),
      m_boomPanel(o.m_boomPanel),
      m_spreaderPanel(o.m_spreaderPanel),
      m_buryPanel(o.m_buryPanel),
      m_cableInertiaFactor(o.m_cableInertiaFactor),
      m_gooseneckInertiaFactor(o.m_gooseneckInertiaFactor),
      m_bucklingSafetyFactor(o.m_bucklingSafetyFactor),
      m_collarNode(o.m_collarNode),
      m_baseTuning(o.m_baseTuning),
      m_includeSailForces(o.m_includeSailForces),
      m_includeWeightForces(o.m_includeWeightForces),
      m_includeExternalForces(o.m_includeExternalForces),
      m_totalWeight(o.m_totalWeight),
      m_totalMastSailForce(o.m_totalMastSailForce),
      m_mastStepConstraints(o.m_mastStepConstraints),
      m_centerOfMass(o.m_centerOfMass),
      m_dispFoot(o.m_dispFoot),
      m_dispJack(o.m_dispJack),
      m_dispCollar(o.m_dispCollar),
      m_sheetLoad(o.m_sheetLoad),
      m_vangLoad(o.m_vangLoad),
      m_outhaulLoad(o.m_outhaulLoad)
{
    // A built-in array cannot be initialised from another array in the list above, so the stays
    // are assigned one by one.
    for (int i = 0; i < NUM_STAYS; ++i)
        m_stays[i] = o.m_stays[i];
    // Sized first, so that each force has a default-made entry for CopyFromRef to fill.
    m_extForces.resize(o.m_extForces.size());
    for (size_t i = 0; i < m_extForces.size(); ++i)
        m_extForces[i].CopyFromRef(o.m_extForces[i]);
}

CBeamAnalysisModule::MastPanel* CBeamAnalysisModule::GetPanel(int n)
{
    // The sign is tested before the cast, because a negative n would turn into a huge unsigned
    // index.
    return n >= 0 && n < GetNumMastPanels() ? &m_mastPanels[static_cast<size_t>(n)] : nullptr;
}

void CBeamAnalysisModule::SetPanelProp(int n, const MastPanel& p)
{
    if (MastPanel* panel = GetPanel(n))
        *panel = p;
}

CableProperties* CBeamAnalysisModule::GetCableProperties(StayType t)
{
    // The enum value doubles as the array index. Vang is 2, already past the end of the two stays,
    // so the sail controls get null.
    return t == Forestay || t == Backstay ? &m_stays[t] : nullptr;
}

CableProperties* CBeamAnalysisModule::GetCableProperties(ShroudCables::Loc l, int n)
{
    if (n < 0 || n >= GetNumShrouds())
        return nullptr;
    // Only the level is checked here; the location is left to the level's own lookup.
    return m_shrouds[static_cast<size_t>(n)].GetCableProperties(l);
}

CableProperties* CBeamAnalysisModule::GetCableProperties(int n)
{
    return n >= 0 && n < GetNumExtraStays() ? &m_extraStays[static_cast<size_t>(n)] : nullptr;
}

void CBeamAnalysisModule::SetAllStayDiameter(double d)
{
    // Covers the forestay and backstay only. The extra stays keep their diameters.
    for (CableProperties& s : m_stays)
        s.SetDiameter(d);
}

void CBeamAnalysisModule::SetAllShroudDiameter(double d)
{
    for (ShroudCables& level : m_shrouds)
        level.SetAllShroudDiameter(d);
}

void CBeamAnalysisModule::SetAllShrouds(const CableProperties& c)
{
    for (ShroudCables& level : m_shrouds)
        level.SetAll(c);
}

void CBeamAnalysisModule::SetAllStays(const CableProperties& c)
{
    // Here too the extra stays are left alone.
    for (CableProperties& s : m_stays)
        s = c;
}

CString CBeamAnalysisModule::GetStayText(StayType t)
{
    switch (t) {
    case Forestay:
        return "Forestay";
    case Backstay:
        return "Backstay";
    case Vang:
        return "Vang";
    case Sheet:
        return "Sheet";
    case Outhaul:
        return "Outhaul";
    }
    return CString();
}

namespace {

// Turns a missing rig into an exception at the point where a list size is needed.
CRigData& RigOf(CRigData* rig)
{
    if (rig == nullptr)
        throw std::out_of_range("the beam model has no rig to size its lists from");
    return *rig;
}

// Assigns the first entries both lists have.
template <class T>
void TakeFirst(std::vector<T>& mine, const std::vector<T>& theirs)
{
    // The shorter list sets the limit and neither list changes length. With 5 entries here and 3
    // there, the first 3 are overwritten and the last 2 keep their values; in the opposite case
    // the surplus is dropped.
    const size_t n = std::min(mine.size(), theirs.size());
    for (size_t i = 0; i < n; ++i)
        mine[i] = theirs[i];
}

} // namespace

// One level for each spreader and one more, so two spreaders give 3 levels, or 4 when the forward
// diagonal is asked for and present.
int CBeamAnalysisModule::RigShroudLevels(bool withForwardDiagonal) const
{
    CRigData& rig = RigOf(m_rig);
    int levels = static_cast<int>(rig.GetSpreaders().size()) + 1;
    // A forward diagonal counts as present only when both its half width and its offset are
    // nonzero.
    if (withForwardDiagonal && rig.GetFwdDiagBaseHalfWidth() != 0 && rig.GetFwdDiagBaseOffset() != 0)
        ++levels;
    return levels;
}

// Adds up forestays, runner, check stay and two wires for each diamond. One forestay, a runner
// with a check stay and two diamonds make 1 + 1 + 1 + 4 = 7.
int CBeamAnalysisModule::RigExtraStayCount() const
{
    CRigData& rig = RigOf(m_rig);
    int count = rig.GetNumForestays();
    // The check stay counts only beside a runner.
    if (rig.GetRunnerAttachHeight() > 0) {
        ++count;
        if (rig.GetIncludeCheckStay() && rig.GetCheckstayAttachHeight() > 0)
            ++count;
    }
    return count + 2 * static_cast<int>(rig.GetDiamonds().size());
}

// Without an older model the lists are only sized, and the forward diagonal may add a shroud
// level. With one, that level is not counted and the wires, tuning and step settings are carried
// over.
void CBeamAnalysisModule::InitCables(const CBeamAnalysisModule* old)
{
    if (old == nullptr) {
        m_shrouds.resize(static_cast<size_t>(RigShroudLevels(true)));
        const int extra = RigExtraStayCount();
        // A count of zero leaves the list as it stands; the route with an older model resizes to
        // the count even then.
        if (extra > 0)
            m_extraStays.resize(static_cast<size_t>(extra));
        return;
    }
    m_cableInertiaFactor = old->m_cableInertiaFactor;
    for (int i = 0; i < NUM_STAYS; ++i)
        m_stays[i] = old->m_stays[i];
    m_shrouds.resize(static_cast<size_t>(RigShroudLevels(false)));
    // Has to follow the resize, since TakeFirst fills only entries that already exist. Levels
    // beyond the older model's keep their own values.
    TakeFirst(m_shrouds, old->m_shrouds);
    m_baseTuning = old->m_baseTuning;
    m_mastStepConstraints = old->m_mastStepConstraints;
    m_dispFoot = old->m_dispFoot;
    m_dispJack = old->m_dispJack;
    m_dispCollar = old->m_dispCollar;
    m_extraStays.resize(static_cast<size_t>(RigExtraStayCount()));
    TakeFirst(m_extraStays, old->m_extraStays);
}

void CBeamAnalysisModule::InitPanels(const CBeamAnalysisModule* old)
{
    // Two spreaders give 5 panels. The rig is checked before the resize, so a missing rig leaves
    // the list unchanged.
    m_mastPanels.resize(RigOf(m_rig).GetSpreaders().size() + 3);
    if (old == nullptr)
        return;
    // Panels are matched by index alone, so the older model's panel 0 goes to panel 0 even if the
    // number of spreaders has changed.
    TakeFirst(m_mastPanels, old->m_mastPanels);
    m_boomPanel = old->m_boomPanel;
    m_cranePanel = old->m_cranePanel;
    m_spreaderPanel = old->m_spreaderPanel;
    m_buryPanel = old->m_buryPanel;
}

void CBeamAnalysisModule::InitExternals(const CBeamAnalysisModule* old)
{
    // Clears the list even when there is no older model; the applied loads then stay as they are.
    // The older model must be a different object, since clearing would otherwise empty the very
    // list copied from below.
    m_extForces.clear();
    if (old == nullptr)
        return;
    m_extForces.resize(old->m_extForces.size());
    for (size_t i = 0; i < m_extForces.size(); ++i)
        m_extForces[i].CopyFromRef(old->m_extForces[i]);
    // Of the loads, just these six are carried over; the sheet, vang and outhaul load vectors are
    // not touched.
    m_forestayAppliedLoad = old->m_forestayAppliedLoad;
    m_backstayAppliedLoad = old->m_backstayAppliedLoad;
    m_spreaderAppliedLoad = old->m_spreaderAppliedLoad;
    m_boomAppliedLoad = old->m_boomAppliedLoad;
    m_diagonalAppliedLoad = old->m_diagonalAppliedLoad;
    m_mastTopAppliedLoad = old->m_mastTopAppliedLoad;
}
