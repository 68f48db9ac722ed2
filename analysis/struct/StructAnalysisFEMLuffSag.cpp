// The analysis's luff-sag cable model: the headsail's stay as a rig beam model carrying
// the sail's luff, built before a run, stored inside the analysis's archive and turned
// with the sail.
#include "analysis/struct/StructAnalysisFEM.h"

#include "analysis/struct/CStructMesh.h"
#include "platform/Archive.h"

#if __has_include("analysis/rigbeam/CBeamAnalysisNew.h")
#include "analysis/rigbeam/CBeamAnalysisNew.h"
#define QUORR_HAS_LUFF_SAG_MODEL 1
#else
#define QUORR_HAS_LUFF_SAG_MODEL 0
#endif

void StructAnalysisFEM::LuffSagModelDeleter::operator()(CBeamAnalysisNew* model) const
{
#if QUORR_HAS_LUFF_SAG_MODEL
    delete model;
#else
    (void)model;
#endif
}

void StructAnalysisFEM::SerializeLuffSagModel(CArchive& ar)
{
#if QUORR_HAS_LUFF_SAG_MODEL
    if (ar.IsStoring()) {
        m_luffSagModel->Serialize(ar);
        return;
    }
    std::unique_ptr<CBeamAnalysisNew, LuffSagModelDeleter> model(new CBeamAnalysisNew());
    model->Serialize(ar);
    m_luffSagModel = std::move(model);
#else
    if (ar.IsLoading())
        throw CArchiveException(CArchiveException::badClass, ar.m_strFileName);
#endif
}

void StructAnalysisFEM::RotateLuffSagModel(double angle, const Point3d& tack)
{
#if QUORR_HAS_LUFF_SAG_MODEL
    if (m_luffSagModel)
        m_luffSagModel->RotateYAbout(angle, tack);
#else
    (void)angle;
    (void)tack;
#endif
}

void StructAnalysisFEM::BuildLuffSagModel(CRigData* rig)
{
#if QUORR_HAS_LUFF_SAG_MODEL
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
#else
    (void)rig;
#endif
}
