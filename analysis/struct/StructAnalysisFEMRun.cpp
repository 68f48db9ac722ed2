// The structural run of one sail: the luff turned vertical, one solver call through the
// bridge, the results installed, the sail turned back and the maxima found in the
// sail's own frame.
#include "analysis/struct/CStructMesh.h"
#include "analysis/struct/RunStructAnalysis.h"
#include "analysis/struct/StructAnalysisFEM.h"
#include "analysis/struct/StructSharedData.h"

#include <algorithm>
#include <memory>

// The maxima are zeroed before the checks, so an early return leaves none from an earlier run. A
// null block returns with no status to write to, while a missing mesh is reported through the
// block's status word. m_hasResults is set only when the bridge's run returns true.
void StructAnalysisFEM::RunStructuralAnalysis(StructSharedData* shared, int index)
{
    ClearResultData();
    m_maxStress = 0.0;
    m_maxDisplacement = 0.0;
    m_maxStressPos = Point3d(0.0, 0.0, 0.0);
    m_maxDisplacementPos = Point3d(0.0, 0.0, 0.0);
    if (shared == nullptr)
        return;
    if (!m_mesh) {
        shared->status.store(kTensolveMissingInput, std::memory_order_relaxed);
        return;
    }
    if (m_useLuffSag)
        BuildLuffSagModel(shared->rig);
    // Read once and kept, because the turn back at the end must undo exactly this turn.
    const double angle = GetLuffAngle();
    m_displayLuffAngle = angle;
    RotateYAboutTack(angle);
    {
        RunStructAnalysis bridge(this);
        if (bridge.Run(shared, m_mode, index)) {
            // Each reset takes over the array the bridge hands out, so the results outlive the
            // bridge, which is destroyed at the end of this block, before the sail is turned back.
            m_displacedNodes.reset(bridge.GetDisplacedNodesResult());
            m_finalLoads.reset(bridge.GetLoadsResult());
            m_vonMises.reset(bridge.GetVonMisesResult());
            m_stress1.reset(bridge.GetStress1Result());
            m_stress2.reset(bridge.GetStress2Result());
            m_prinStrain1.reset(bridge.GetStrain1Result());
            m_prinStrain2.reset(bridge.GetStrain2Result());
            m_prinAngle.reset(bridge.GetThetaPResult());
            m_strainCorrection.reset(bridge.GetStrainCorrectionResult());
            m_wrinklingAmount.reset(bridge.GetWrinklingAmountResult());
            m_wrinklingDirection.reset(bridge.GetWrinlingDirectionResult());
            m_strainComponents.reset(bridge.GetStrainResult());
            m_preStress.reset(bridge.GetPreStressResult());
            m_battenPreStress.reset(bridge.GetBattenPreStressResult());
            m_battenSegmentCount = m_mesh->GetNumBattenSegments();
            m_hasResults = true;
        }
    }
    // Turned back whether or not the run succeeded: the caller's sail stays where it was.
    RotateYAboutTack(-angle);
    m_displayLuffAngle = 0.0;

    const Point3d* meshNodes = m_mesh->GetNodes3d();
    // The smaller count keeps the index within both the object's and the mesh's range.
    const int nodeCount = std::min(m_numNodes, m_mesh->GetNumNodes());
    // Without displaced nodes the loop does not run and the maximum stays 0 at the origin. The
    // strict comparison keeps the first of equal lengths, and the stored position is the displaced
    // one.
    for (int i = 0; m_displacedNodes && i < nodeCount; ++i) {
        const double l = (m_displacedNodes[i] - meshNodes[i]).norm();
        if (l > m_maxDisplacement) {
            m_maxDisplacement = l;
            m_maxDisplacementPos = m_displacedNodes[i];
        }
    }
    const Point3d* voronoi = m_mesh->GetVoronoiNodes();
    const int elemCount = std::min(m_numElems, m_mesh->GetNumElems());
    // The stress is one value per element, so its place is the element's Voronoi node; without
    // those nodes the maximum stays 0.
    for (int e = 0; m_vonMises && voronoi != nullptr && e < elemCount; ++e) {
        if (m_vonMises[e] > m_maxStress) {
            m_maxStress = m_vonMises[e];
            m_maxStressPos = voronoi[e];
        }
    }
}
