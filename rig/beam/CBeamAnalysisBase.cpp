// The rig beam model's members, copy, key names, halyard locks and initialisation.
#include "rig/beam/CBeamAnalysisBase.h"

#include "rig/CMastData.h"
#include "rig/CRigData.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <string>

namespace {

// Names the nodes and parts of a rig's beam model, answers queries on halyard locks and buckling
// results, and sets the model up from global settings or from another model. Init passes through
// settings, mast data, cables and applied loads in that order, because the cable stage needs the
// pre-bend choice from the settings and sizes its boom angles by the mast data. TakeCablesOnTube
// can later rebuild the cables on the other mast shape. The table below is what both constructors
// copy into spiTable.
const ORCSpiParameters kSpiTable[] = {
    {28, 0.085, 0.17},  {41, 1.114, 0.238}, {50, 1.36, 0.306},   {60, 1.513, 0.459},
    {67, 1.548, 0.392}, {75, 1.479, 0.493}, {100, 1.207, 0.791}, {115, 0.956, 0.894},
    {130, 0.706, 0.936}, {150, 0.425, 0.936}, {180, 0.0, 0.936},
};

void AppendNumber(CString& s, int v) { s += std::to_string(v).c_str(); }

// Names are formed on every build and looked up often: appended, not formatted.
CString MastSuffixed(const char* base, int m)
{
    CString s(base);
    // Mast 0 and negative numbers give the bare name: BOOM for mast 0, BOOM_M2 for mast 2.
    if (m > 0) {
        s += "_M";
        AppendNumber(s, m);
    }
    return s;
}

// Item keys carry the mast for every mast but the main one, negative ones included:
// kind, item number, side, then "_M" and the mast.
CString ItemName(const char* kind, const char* side, int m, int i)
{
    CString s(kind);
    AppendNumber(s, i);
    s += side;
    // Port spreader 2 is SPREADER2_P on mast 0, SPREADER2_P_M1 on mast 1 and SPREADER2_P_M-1 on
    // mast -1, where MastSuffixed would drop the negative number.
    if (m != 0) {
        s += "_M";
        AppendNumber(s, m);
    }
    return s;
}

} // namespace

CBeamAnalysisBase::CBeamAnalysisBase() : spiTable(std::begin(kSpiTable), std::end(kSpiTable)) {}

// Members are listed by hand, so a new one keeps its default in copies until it is added here. The
// rig is shared with the source, not duplicated, so an active mast switched through one model is
// switched for the other. spiTable is filled from the constant table instead of from o.
CBeamAnalysisBase::CBeamAnalysisBase(const CBeamAnalysisBase& o)
    : CObject(), elements(o.elements), nodes(o.nodes), constraints(o.constraints), rigCables(o.rigCables),
      cablesTube(o.cablesTube), cableMap(o.cableMap), rig(o.rig), usePreBend(o.usePreBend),
      includeForestay(o.includeForestay), includeBackstay(o.includeBackstay), includeShrouds(o.includeShrouds),
      includeGaff(o.includeGaff), freeSpreaderRotation(o.freeSpreaderRotation), includeVang(o.includeVang),
      includeFullBoom(o.includeFullBoom), numSteps(o.numSteps), numIters(o.numIters), damping(o.damping),
      minErr(o.minErr), smoothingIter(o.smoothingIter), segmentLength(o.segmentLength), maxDisp(o.maxDisp),
      maxDispPos(o.maxDispPos), backstayChainPlatePos(o.backstayChainPlatePos),
      forestayAppliedLoad(o.forestayAppliedLoad), backstayAppliedLoad(o.backstayAppliedLoad),
      spreaderAppliedLoad(o.spreaderAppliedLoad), spinHalyardAWS(o.spinHalyardAWS), spinHalyardArea(o.spinHalyardArea),
      spinAWA(o.spinAWA), spinPoleAngle(o.spinPoleAngle), spinIncludePole(o.spinIncludePole), heel(o.heel),
      heelingRefPos(o.heelingRefPos), mastData(o.mastData), includeSailForces(o.includeSailForces),
      includeWeightForces(o.includeWeightForces), includeExternalForces(o.includeExternalForces),
      totalWeight(o.totalWeight), totalMastSailForce(o.totalMastSailForce), inertialSternAcc(o.inertialSternAcc),
      inertialLoA(o.inertialLoA), inertialPitchAcc(o.inertialPitchAcc), inertialPitchAngle(o.inertialPitchAngle),
      inertialPitchPeriod(o.inertialPitchPeriod), inertialLoadType(o.inertialLoadType),
      includeInertialLoads(o.includeInertialLoads), centerOfMass(o.centerOfMass), baseTuning(o.baseTuning),
      cableInertiaFactor(o.cableInertiaFactor), bucklingSafetyFactor(o.bucklingSafetyFactor), sheetLoad(o.sheetLoad),
      vangLoad(o.vangLoad), outhaulLoad(o.outhaulLoad), bucklingResults(o.bucklingResults),
      bucklingBlock2(o.bucklingBlock2), bucklingResultCount(o.bucklingResultCount),
      bucklingResultsIndex(o.bucklingResultsIndex), halyardLocks(o.halyardLocks), defaultLocked(o.defaultLocked),
      defaultLockedAtMast(o.defaultLockedAtMast), lockPointsMissing(o.lockPointsMissing), hasResults(o.hasResults),
      hasStressResults(o.hasStressResults), isBucklingAnalysis(o.isBucklingAnalysis),
      bucklingLoadIncrement(o.bucklingLoadIncrement), finalBucklingLoad(o.finalBucklingLoad),
      spinHalyardLoad(o.spinHalyardLoad), spinTackLoad(o.spinTackLoad), spinPoleLoad(o.spinPoleLoad),
      spinSheetLoad(o.spinSheetLoad), spinGuyLoad(o.spinGuyLoad), reactionForces(o.reactionForces), windVel(o.windVel),
      spiTable(std::begin(kSpiTable), std::end(kSpiTable))
{
}

std::vector<BoomAnglePair> CBeamAnalysisBase::GetBoomAngleData()
{
    // One default pair per mast entry, so the list is empty while there is no mast data;
    // InitCables then passes a null pointer.
    return std::vector<BoomAnglePair>(mastData.size());
}

// --- Key names --------------------------------------------------------------------

CString CBeamAnalysisBase::GetNodeNameMastStep(int m) { return MastSuffixed("MAST_STEP", m); }
CString CBeamAnalysisBase::GetNodeNameMastBase(int m) { return MastSuffixed("MAST_BASE", m); }
CString CBeamAnalysisBase::GetNodeNameMastTop(int m) { return MastSuffixed("MAST_TOP", m); }
CString CBeamAnalysisBase::GetNodeNameMastBoom(int m) { return MastSuffixed("BOOM", m); }
CString CBeamAnalysisBase::GetNodeNameMastCollar(int m) { return MastSuffixed("COLLAR", m); }
CString CBeamAnalysisBase::GetNodeNameMastShroudTop(int m) { return MastSuffixed("SHROUD_TOP", m); }
CString CBeamAnalysisBase::GetNodeNameMastSpinHoist(int m) { return MastSuffixed("SPIN_HOIST", m); }
CString CBeamAnalysisBase::GetNodeNameMastSpinPole(int m) { return MastSuffixed("SPIN_POLE", m); }
// The analysis library stores the vang under this spelling.
CString CBeamAnalysisBase::GetNodeNameMastVang(int m) { return MastSuffixed("VENG", m); }
CString CBeamAnalysisBase::GetNodeNameMastLuffEnd(int m) { return MastSuffixed("LUFF_END", m); }
CString CBeamAnalysisBase::GetNodeNameMastCustom(int m) { return MastSuffixed("CUSTOM", m); }
CString CBeamAnalysisBase::GetNodeNameMastGaff(int m) { return MastSuffixed("GAFF", m); }
CString CBeamAnalysisBase::GetNodeNameMastGaffLow(int m) { return MastSuffixed("GAFF_LOWER", m); }
CString CBeamAnalysisBase::GetNodeNameMastTopsailYard(int m) { return MastSuffixed("TOPSAILYARD", m); }
CString CBeamAnalysisBase::GetNodeNameMastJackyard(int m) { return MastSuffixed("JACKYARD", m); }

CString CBeamAnalysisBase::GetMastNodeName(int m)
{
    if (m <= 0)
        return CString("MAST");
    // The number follows without the "_M" of MastSuffixed: mast 1 is MIZZEN_1.
    CString s("MIZZEN_");
    AppendNumber(s, m);
    return s;
}

CString CBeamAnalysisBase::GetBoomSparNodeName(int m)
{
    CString s("BOOM_SPAR");
    // Again a plain number, BOOM_SPAR_2, while the boom node of the same mast is BOOM_M2, so a
    // lookup has to use the matching function.
    if (m > 0)
        s.Format("BOOM_SPAR_%d", m);
    return s;
}

CString CBeamAnalysisBase::GetMastName(int m)
{
    CString s("Main Mast");
    if (m > 0)
        s.Format("Mizzen %d", m);
    return s;
}

// The mast comes before the item number. Both are ints, so a swapped call still compiles but names
// another part: (1, 2) is SPREADER2_P_M1, (2, 1) is SPREADER1_P_M2.
CString CBeamAnalysisBase::GetNodeNameSpreaderPort(int m, int i)
{
    return ItemName("SPREADER", "_P", m, i);
}
CString CBeamAnalysisBase::GetNodeNameSpreaderStarboard(int m, int i)
{
    return ItemName("SPREADER", "_S", m, i);
}
CString CBeamAnalysisBase::GetNodeNameDiamondPort(int m, int i)
{
    return ItemName("DIAMOND", "_P", m, i);
}
CString CBeamAnalysisBase::GetNodeNameDiamondStarboard(int m, int i)
{
    return ItemName("DIAMOND", "_S", m, i);
}
// Jumpers are modelled on one side only.
CString CBeamAnalysisBase::GetNodeNameJumper(int m, int i) { return ItemName("JUMPER", "_P", m, i); }

// --- Queries ----------------------------------------------------------------------

bool CBeamAnalysisBase::GetHasStressResults(int m) const
{
    // The range tests must stay ahead of the indexing, as they keep a bad mast number from
    // reaching mastData. A composite mast answers false even when the model has stress results.
    return hasStressResults && m >= 0 && m < GetNumMasts() && !mastData[static_cast<size_t>(m)].GetCompositeBeam();
}

CBeamAnalysisBase::HalyardLock CBeamAnalysisBase::GetHalyardLockData(const CString& name) const
{
    for (const HalyardLock& l : halyardLocks)
        if (l.halyardName == name)
            return l;
    // A halyard without an entry gets one made up from the model's defaults; it is returned by
    // value and not added to the list.
    return HalyardLock(name, defaultLocked, defaultLockedAtMast, 1.0);
}

void CBeamAnalysisBase::SetHalyardLockData(HalyardLock lock)
{
    // Replaces entries of the same name and leaves the list unchanged when none matches.
    for (HalyardLock& l : halyardLocks)
        if (l.halyardName == lock.halyardName)
            l = lock;
}

void CBeamAnalysisBase::SetBucklingResults(int n, std::vector<double> results)
{
    bucklingResultCount = n < 0 ? 0 : n;
    // Holds the list to exactly two values per count: with n of 4, six values are padded with
    // zeros to eight and ten are cut to eight.
    results.resize(2 * static_cast<size_t>(bucklingResultCount), 0.0);
    bucklingResults = std::move(results);
}

double CBeamAnalysisBase::GetBucklingLoadFinal() const
{
    const int k = bucklingResultsIndex;
    // The index counts from 1; 0, a negative number or anything above 8 selects the plain final
    // load, as does having no results.
    if (!bucklingResults || k < 1 || k > 8)
        return finalBucklingLoad;
    // Only the 2n values the solver supplied exist.
    const size_t at = static_cast<size_t>(k - 1);
    // With a count of 2 there are four values, so an index of 5 falls back to the final load.
    if (at >= 2 * static_cast<size_t>(bucklingResultCount) || at >= bucklingResults->size())
        return finalBucklingLoad;
    const double v = (*bucklingResults)[at];
    if (k <= 4) {
        // For indices 1 to 4 the last increment is taken off the final load and put back divided
        // by 1 - v. A final load of 1000, an increment of 100 and v of 0.2 give 900 + 125 = 1025,
        // and v of 0 gives 1000. Indices 5 to 8 return the value as stored.
        const double d = bucklingLoadIncrement;
        return (finalBucklingLoad - d) + d / (1.0 - v);
    }
    return v;
}

// --- Initialisation ---------------------------------------------------------------

void CBeamAnalysisBase::Init(const CBeamAnalysisBase* other)
{
    InitSettings(other);
    InitMastData(other);
    InitCables(other, usePreBend);
    InitExternals(other);
}

void CBeamAnalysisBase::InitSettings(const CBeamAnalysisBase* o)
{
    // With no model to copy from, only the members set in this branch change; the others keep what
    // they hold.
    if (!o) {
        const GlobalSettings* g = GetGlobalSettings();
        usePreBend = g->GetMastPreBend();
        includeSailForces = g->GetMastIncForces();
        includeShrouds = g->GetCableAddShrouds();
        includeForestay = g->GetCableAddForeStay();
        includeBackstay = g->GetCableAddBackStay();
        segmentLength = g->GetBeamRes();
        bucklingSafetyFactor = 1.0;
        return;
    }
    usePreBend = o->usePreBend;
    includeSailForces = o->includeSailForces;
    includeShrouds = o->includeShrouds;
    includeForestay = o->includeForestay;
    includeBackstay = o->includeBackstay;
    includeGaff = o->includeGaff;
    includeWeightForces = o->includeWeightForces;
    includeVang = o->includeVang;
    includeFullBoom = o->includeFullBoom;
    segmentLength = o->segmentLength;
    numIters = o->numIters;
    numSteps = o->numSteps;
    bucklingSafetyFactor = o->bucklingSafetyFactor;
    baseTuning = o->baseTuning;
    cableInertiaFactor = o->cableInertiaFactor;
    includeInertialLoads = o->includeInertialLoads;
    // The list and the two defaults go together, because GetHalyardLockData falls back on the
    // defaults for names the list lacks.
    halyardLocks = o->halyardLocks;
    defaultLocked = o->defaultLocked;
    defaultLockedAtMast = o->defaultLockedAtMast;
    damping = o->damping;
    minErr = o->minErr;
    smoothingIter = o->smoothingIter;
    constraints = o->constraints;
    bucklingLoadIncrement = o->bucklingLoadIncrement;
}

void CBeamAnalysisBase::InitMastData(const CBeamAnalysisBase* o)
{
    // Entries are rebuilt, not updated, so references into mastData do not survive this call.
    // Without a rig the list is left empty.
    mastData.clear();
    if (!rig)
        return;
    for (int m = 0; m <= rig->GetNumMasts(); ++m) {
        // A mast the other model also has is built with that model's entry passed in; further
        // masts are built from the rig alone.
        if (o && m < o->GetNumMasts())
            mastData.emplace_back(rig, m, o->mastData[static_cast<size_t>(m)]);
        else
            mastData.emplace_back(rig, m);
    }
}

void CBeamAnalysisBase::InitCables(const CBeamAnalysisBase* o, bool preBend)
{
    if (!rig)
        return;
    // Copied before rigCables is overwritten below, so that the model's own cable properties can
    // be put back when no other model is given.
    const RigCables kept = rigCables;
    const ActiveMast tube = preBend ? MAST_PRE_BEND : MAST_MAX_BEND;
    // The rig and its masts are switched before the cables are taken from them. Nothing switches
    // them back, so the rig stays on this tube after the call.
    rig->SetActiveMast(tube);
    for (int i = 0; i < rig->GetNumMasts(); ++i)
        if (CMastData* mast = rig->GetMastData(i))
            mast->SetActiveMast(tube);
    const std::vector<BoomAnglePair> angles = GetBoomAngleData();
    // The boom angles go in as a pointer into the local list, so that list must stay alive and
    // unchanged during the call.
    rigCables = rig->rigCables(true, angles.empty() ? nullptr : &angles.front());
    rigCables.CopyCableProperties(o ? o->rigCables : kept);
    // TakeCablesOnTube compares against this to tell whether a rebuild is needed, so it must
    // change together with rigCables.
    cablesTube = tube;
}

void CBeamAnalysisBase::TakeCablesOnTube(bool preBend)
{
    const int tube = preBend ? MAST_PRE_BEND : MAST_MAX_BEND;
    if (rig == nullptr || cablesTube == kCablesTubeUnknown || cablesTube == tube)
        return;
    // InitCables carries the properties over by itself, but the enabled flags are restored here
    // from this copy, which therefore has to be made before the rebuild. The preBend argument
    // chooses the tube for the cables and leaves usePreBend as it was.
    const RigCables kept = rigCables;
    InitCables(nullptr, preBend);
    rigCables.CopyCableEnabledFlags(kept);
}

void CBeamAnalysisBase::InitExternals(const CBeamAnalysisBase* o)
{
    // Applied loads have no global source, unlike the settings: without another model they keep
    // their present values.
    if (!o)
        return;
    forestayAppliedLoad = o->forestayAppliedLoad;
    backstayAppliedLoad = o->backstayAppliedLoad;
    spreaderAppliedLoad = o->spreaderAppliedLoad;
    spinHalyardAWS = o->spinHalyardAWS;
    spinHalyardArea = o->spinHalyardArea;
    spinAWA = o->spinAWA;
    spinPoleAngle = o->spinPoleAngle;
    spinIncludePole = o->spinIncludePole;
    inertialSternAcc = o->inertialSternAcc;
    inertialLoA = o->inertialLoA;
    inertialPitchAcc = o->inertialPitchAcc;
    inertialPitchAngle = o->inertialPitchAngle;
    inertialPitchPeriod = o->inertialPitchPeriod;
    inertialLoadType = o->inertialLoadType;
}
