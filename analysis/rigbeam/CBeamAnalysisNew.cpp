/*
 * Holds the set-up side of the rig beam analysis: construction, settings, copying a model and
 * checking its materials. Settings go into fields inherited from the builder or, for cables, into
 * enable switches set by cable type. The material check reads those switches, so its answer
 * depends on the settings applied before it.
 */
#include "analysis/rigbeam/CBeamAnalysisNew.h"

#include "analysis/rigbeam/MastBeamAnalysisDlgData.h"
#include "rig/RigCable.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <utility>

namespace {

// Degrees to radians, the factor the base's heel has always been stored with.
constexpr double kDegreesToRadians = 0.017453292519943278;

} // namespace

CBeamAnalysisNew::CBeamAnalysisNew() = default;

CBeamAnalysisNew::CBeamAnalysisNew(std::vector<StructAnalysisFEM*> sails_, CRigData* rig_)
    : CBeamAnalysisBuilder(std::move(sails_), rig_)
{
}

// The corner records are keyed by sail pointer and stay valid because the copy refers to the same
// sails. The stale flag takes its default of true.
CBeamAnalysisNew::CBeamAnalysisNew(const CBeamAnalysisNew& other)
    : CBeamAnalysisBuilder(other), cornerRecords(other.cornerRecords)
{
}

CBeamAnalysisNew::~CBeamAnalysisNew() = default;

void CBeamAnalysisNew::SetSettings(bool includeShrouds_, bool includeSailForces_, bool /*unused*/,
                                   bool includeBackstay_, bool includeForestay_, bool includeWeightForces_,
                                   bool includeGaff_, double segmentLength_)
{
    includeShrouds = includeShrouds_;
    includeSailForces = includeSailForces_;
    includeBackstay = includeBackstay_;
    includeForestay = includeForestay_;
    includeWeightForces = includeWeightForces_;
    includeGaff = includeGaff_;
    segmentLength = segmentLength_;
}

void CBeamAnalysisNew::ApplyDlgData(const MastBeamAnalysisDlgData* d)
{
    if (d == nullptr)
        return;
    smoothingIter = d->smoothingIter;
    usePreBend = d->usePreBend;
    SetHalyardLock(d->halyardLocks);
    minErr = d->minErr;
    damping = d->damping;
    numSteps = d->numSteps;
    if (d->heelOn) {
        // A heel of 30 degrees is stored as about 0.5236.
        heel = d->heel * kDegreesToRadians;
        heelingRefPos = d->heelingRefPos;
    } else {
        // Clears the angle and reference point that an earlier call with heel on may have left.
        heel = 0.0;
        heelingRefPos = Point3d(0.0, 0.0, 0.0);
    }
    includeInertialLoads = d->includeInertialLoads;
    bucklingSafetyFactor = d->bucklingSafetyFactor;
    SetRigCablesEnabled(d->includeBackstays, RigCable::BackStay);
    SetRigCablesEnabled(d->includeForestays, RigCable::ForeStay);
    // The one shroud switch drives four cable types, diamond wires included.
    SetRigCablesEnabled(d->includeShrouds, RigCable::Diagonal);
    SetRigCablesEnabled(d->includeShrouds, RigCable::Straight);
    SetRigCablesEnabled(d->includeShrouds, RigCable::DiamondLower);
    SetRigCablesEnabled(d->includeShrouds, RigCable::DiamondUpper);
    SetRigCablesEnabled(d->includeGaffHalyards, RigCable::GaffHalyard);
    // The vang needs the boom: with the boom off it is disabled even when its own switch is on.
    SetRigCablesEnabled(d->includeVang && d->includeBoom, RigCable::Vang);
    SetRigCablesEnabled(d->includeBoom, RigCable::Sheet);
}

void CBeamAnalysisNew::InitElements(CBeamAnalysisNew* other)
{
    if (other == nullptr || other == this)
        return;
    nodes = other->nodes;
    elements = other->elements;
    rigCables = other->rigCables;
    // The index was made for the nodes just replaced.
    InvalidatePositionIndex();
    // RunAnalysis refuses a model with build errors, so the copy must carry them too.
    CopyBuildErrors(*other);
}

void CBeamAnalysisNew::CopyElements(CBeamAnalysisNew* other)
{
    if (other == nullptr || other == this)
        return;
    // Elements refer to nodes by id, so this model must already hold matching nodes.
    elements = other->elements;
}

bool CBeamAnalysisNew::CheckForMaterialErrors(CString& messages)
{
    bool found = false;
    // The call stands left of the || so that each mast is checked and reports its errors, even
    // after one has failed.
    for (CBeamAnalysisMastData& md : mastData)
        found = md.CheckForMaterialErrors(messages, elements) || found;
    // Disabled cables are not checked. Two enabled cables sharing a missing material add two
    // lines.
    const RigCables enabled = rigCables.GetRigCablesEnabled(false);
    for (const RigCable& cable : enabled.getRigCables()) {
        const CString name = cable.getCableProperties().GetMaterialName();
        if (GetGlobalSettings()->GetBeamMaterialLib().Find(name) == nullptr) {
            messages += "Cable material not found: ";
            messages += name;
            messages += "\n";
            found = true;
        }
    }
    return found;
}
