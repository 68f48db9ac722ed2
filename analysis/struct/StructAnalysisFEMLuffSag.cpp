// The analysis's luff-sag cable model: the headsail's stay as a rig beam model carrying
// the sail's luff, built before a run, stored inside the analysis's archive and turned
// with the sail.
#include "analysis/struct/StructAnalysisFEM.h"

#include "analysis/rigbeam/CBeamAnalysisNew.h"
#include "analysis/struct/CStructMesh.h"
#include "platform/Archive.h"
#include "rig/CableProperties.h"

void StructAnalysisFEM::LuffSagModelDeleter::operator()(CBeamAnalysisNew* model) const
{
    delete model;
}

void StructAnalysisFEM::SerializeLuffSagModel(CArchive& ar)
{
    if (ar.IsStoring()) {
        m_luffSagModel->Serialize(ar);
        return;
    }
    std::unique_ptr<CBeamAnalysisNew, LuffSagModelDeleter> model(new CBeamAnalysisNew());
    model->Serialize(ar);
    m_luffSagModel = std::move(model);
}

void StructAnalysisFEM::RotateLuffSagModel(double angle, const Point3d& tack)
{
    if (m_luffSagModel)
        m_luffSagModel->RotateYAbout(angle, tack);
}

void StructAnalysisFEM::BuildLuffSagModel(CRigData* rig)
{
    if (rig == nullptr || !m_mesh || GetSailType() != CBasicSail::Genoa)
        return;
    double tension = m_forestayTension;
    if (!m_forestayTensionGiven) {
        // The stay takes the summed load over an assumed sag ratio of 0.15.
        double sum = 0.0;
        for (int i = 0; m_loads && i < m_numNodes; ++i)
            sum += m_loads[i].norm();
        tension = sum / 0.15;
    }
    std::vector<StructAnalysisFEM*> sails{this};
    std::unique_ptr<CBeamAnalysisNew, LuffSagModelDeleter> model(new CBeamAnalysisNew(sails, rig));
    model->BuildLuffSagElements(CableProperties(), false, tension);
    if (model->CheckValid())
        m_luffSagModel = std::move(model);
}
