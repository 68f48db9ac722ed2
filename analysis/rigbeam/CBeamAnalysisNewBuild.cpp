// Building the rig model from scratch and loading it, in the one order the loads
// depend on: spars and wires, sail loads, material, initial mast moments, external
// loads and weights, then the wind's drag and the heel.
#include "analysis/rigbeam/CBeamAnalysisNew.h"

#include "rig/CMastData.h"
#include "rig/CRigData.h"

void CBeamAnalysisNew::BuildElements(bool withSails, bool withWeights, bool includeGaff_, bool freeSpreaderRotation_,
                                     double segmentLength_, Point3d wind)
{
    if (rig != nullptr) {
        const ActiveMast state = usePreBend ? MAST_PRE_BEND : MAST_MAX_BEND;
        rig->SetActiveMast(state);
        for (int n = 0; n < rig->GetNumMasts(); ++n)
            if (CMastData* extra = rig->GetMastData(n))
                extra->SetActiveMast(state);
        // The pre-bend may have been chosen after the wires were taken (the rig dialog
        // sets it on a model already made): they must meet the tube the spars go on.
        TakeCablesOnTube(usePreBend);
    }
    includeWeightForces = withWeights;
    freeSpreaderRotation = freeSpreaderRotation_;
    includeGaff = includeGaff_;
    includeForestay = includeBackstay = includeShrouds = true;
    includeExternalForces = false;
    for (const CBeamAnalysisMastData& md : mastData)
        includeExternalForces = includeExternalForces || md.GetHasExternalLoads();
    // Empties the model first, so loads never accumulate across builds.
    BuildSparsAndCables(segmentLength_, withSails);
    totalMastSailForce = 0.0;
    panelResultsStale = true;
    if (withSails)
        ApplySailForces();
    SetElementMaterialProperties();
    ComputeMoments();
    ApplyExternalForces();
    CalculateTotalWeights(withWeights);
    if (!withSails)
        return;
    if (wind.norm() > 0.0) {
        windVel = wind;
        Point3d centre;
        Point3d total;
        double area = 0.0;
        ComputeDragForces(wind, centre, total, area, true);
    }
    ApplyHeel();
}

void CBeamAnalysisNew::ResetForces()
{
    if (includeSailForces)
        ApplySailForces();
    ApplyExternalForces();
    CalculateTotalWeights(includeWeightForces);
}
