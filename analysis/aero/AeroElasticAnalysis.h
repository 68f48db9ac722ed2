// The aero-elastic analysis as projects store it: the sails' final multi-sail result,
// the final membrane analyses, the in-file structural analysis, and the nodes' total
// displacements of the loop that coupled them. Reading and writing it is what the
// viewer's project files need; the coupling loop itself is built elsewhere.
#pragma once

#include "platform/Object.h"

#include <vector>

class AeroAnalysisModule;
class AeroMultiSail;
class StructAnalysis;
class StructAnalysisFEM;

class AeroElasticAnalysis : public CObject {
    DECLARE_SERIAL(AeroElasticAnalysis)
public:
    AeroElasticAnalysis();
    AeroElasticAnalysis(const AeroElasticAnalysis&) = delete;
    AeroElasticAnalysis& operator=(const AeroElasticAnalysis&) = delete;
    // Frees everything reading created.
    ~AeroElasticAnalysis() override;

    // Writes schema 5 and reads schemas 0 to 5 (a later one as 5); schemas 2 and 3 hold
    // a single-sail analysis and an in-file structural analysis in place of the
    // multi-sail result and the membrane analyses. Stored counts are checked against
    // the bytes left before anything is allocated, and a damaged record changes
    // nothing. Without a final multi-sail result an empty one is written, and without
    // membrane analyses a count of 0.
    void Serialize(CArchive& ar) override;

    // The sails' result of the last coupling round; null when none was read.
    AeroMultiSail* GetFinalAeroMulti() const { return m_finalAeroMulti; }
    // The membrane analyses of the last round; null when none was read.
    std::vector<StructAnalysisFEM*>* GetFinalStructFEM() const { return m_finalStructFEM; }
    StructAnalysis* GetFinalStruct() const { return m_finalStruct; }
    // Only from records of schema 2 and 3; null otherwise.
    AeroAnalysisModule* GetFinalAero() const { return m_finalAero; }
    const std::vector<double>& GetDispTotal() const { return m_dispTotal; }
    double GetMaxDispTotal() const { return m_maxDispTotal; }
    int GetMaxDispTotalNode() const { return m_maxDispTotalNode; }
    int GetNIters() const { return m_nIters; }
    int GetLatticeNodesPerRow() const { return m_latticeNodesPerRow; }
    int GetLatticeRows() const { return m_latticeRows; }

    // Takes ownership (for hosts that assemble a result, and for tests).
    void SetFinalAeroMulti(AeroMultiSail* aero);
    void AddFinalStructFEM(StructAnalysisFEM* analysis);
    void SetDispTotal(std::vector<double> displacements, double largest, int node);
    void SetLoopSizes(int iterations, int nodesPerRow, int rows);

private:
    void Load(CArchive& ar, UINT schema);
    void Store(CArchive& ar);
    void FreeFinalStructFEM();

    std::vector<double> m_dispTotal;
    double m_maxDispTotal = 0.0;
    int m_maxDispTotalNode = 0;
    AeroAnalysisModule* m_finalAero = nullptr;
    StructAnalysis* m_finalStruct = nullptr;
    AeroMultiSail* m_finalAeroMulti = nullptr;
    std::vector<StructAnalysisFEM*>* m_finalStructFEM = nullptr;
    int m_nIters = 0;
    int m_latticeNodesPerRow = 0;
    int m_latticeRows = 0;
};
