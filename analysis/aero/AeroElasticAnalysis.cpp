// The aero-elastic analysis: its construction, what it frees, its queries and its archive.
#include "analysis/aero/AeroElasticAnalysis.h"

#include "analysis/aero/AeroAnalysisModule.h"
#include "analysis/aero/AeroMultiSail.h"
#include "analysis/struct/StructAnalysis.h"
#include "analysis/struct/StructAnalysisFEM.h"
#include "analysis/core/Constants.h"
#include "platform/Archive.h"
#include "platform/Exceptions.h"

#include <algorithm>
#include <memory>
#include <utility>

// The schema number here is the one written to archives and must rise together with kSchema.
// VERSIONABLE_SCHEMA lets Serialize receive older numbers and sort them out itself.
IMPLEMENT_SERIAL(AeroElasticAnalysis, CObject, VERSIONABLE_SCHEMA | 5)

namespace {

constexpr UINT kSchema = 5;
// The least a nested record can take: a class record's back reference.
constexpr ULONGLONG kMinRecordBytes = 2;

} // namespace

AeroElasticAnalysis::AeroElasticAnalysis() { ConstructorHelper(); }

AeroElasticAnalysis::AeroElasticAnalysis(AeroMultiSail* aero, StructAnalysis* structure)
    : m_inputStruct(structure), m_inputAero(aero)
{
    ConstructorHelper();
}

AeroElasticAnalysis::AeroElasticAnalysis(AeroMultiSail* aero, std::vector<StructAnalysisFEM*>* structures,
                                         CRigData* rig)
    : m_inputAero(aero), m_inputFEM(structures), m_rig(rig)
{
    ConstructorHelper();
}

// Shared by the constructors, so the limits are set whichever one is used. If the library
// constants cannot be had, the loop falls back to a tolerance of 0.01 and 10 iterations.
void AeroElasticAnalysis::ConstructorHelper()
{
    if (const Constants* constants = GetLibConstantsOrInform("AeroElasticAnalysis")) {
        m_tolerance = constants->GetAE_TOLL();
        m_maxIters = constants->GetAE_nIters();
    } else {
        m_tolerance = 0.01;
        m_maxIters = 10;
    }
    m_nIters = 0;
    m_latticeNodesPerRow = 0;
    m_latticeRows = 0;
}

// Returns a copy made while the lock is held, so the caller never reads the name while SetSailName
// is changing it.
CString AeroElasticAnalysis::AEThreadSharedData::GetSailName() const
{
    std::lock_guard<std::mutex> hold(m_nameLock);
    return m_sailName;
}

void AeroElasticAnalysis::AEThreadSharedData::SetSailName(const CString& name)
{
    std::lock_guard<std::mutex> hold(m_nameLock);
    m_sailName = name;
}

// The caller owns the returned array and must free it with delete[]. With no displacements the
// result is null and count is 0.
double* AeroElasticAnalysis::GetDisplacementTotal(int& count) const
{
    count = static_cast<int>(m_dispTotal.size());
    if (m_dispTotal.empty())
        return nullptr;
    double* copy = new double[m_dispTotal.size()];
    std::copy(m_dispTotal.begin(), m_dispTotal.end(), copy);
    return copy;
}

// Looks the stored node index up in the displaced grid of the final structure, and gives a default
// point if there is no structure, no grid or no such node.
Point3d AeroElasticAnalysis::GetMaxDispTotalPosition() const
{
    if (!m_finalStruct)
        return Point3d();
    int perRow = 0;
    int rows = 0;
    // The grid comes as an array for the caller to free; the unique_ptr does so on each return
    // path.
    const std::unique_ptr<Point3d[]> grid(m_finalStruct->GetDisplacedNodes(&perRow, &rows));
    // Widened before multiplying: 50000 by 50000 nodes would overflow a 32-bit int.
    const long long count = static_cast<long long>(perRow) * rows;
    if (!grid || m_maxDispTotalNode < 0 || m_maxDispTotalNode >= count)
        return Point3d();
    return grid[static_cast<size_t>(m_maxDispTotalNode)];
}

// Only the final results are owned. The input analyses and the rig passed to the constructors are
// left to whoever supplied them.
AeroElasticAnalysis::~AeroElasticAnalysis()
{
    delete m_finalStruct;
    delete m_finalAeroMulti;
    FreeFinalStructFEM();
    delete m_finalAero;
}

// Frees the analyses as well as the vector that lists them. The pointer is reset so that a later
// AddFinalStructFEM starts a fresh list and a second call does nothing.
void AeroElasticAnalysis::FreeFinalStructFEM()
{
    if (m_finalStructFEM) {
        for (StructAnalysisFEM* analysis : *m_finalStructFEM)
            delete analysis;
        delete m_finalStructFEM;
        m_finalStructFEM = nullptr;
    }
}

// Takes ownership and deletes the previous object; null simply clears it.
void AeroElasticAnalysis::SetFinalAeroMulti(AeroMultiSail* aero)
{
    // Setting the same object again would otherwise delete it and keep a dangling pointer.
    if (aero == m_finalAeroMulti)
        return;
    delete m_finalAeroMulti;
    m_finalAeroMulti = aero;
}

// Takes ownership of the analysis. It must not be null, since Store calls Serialize on each entry.
void AeroElasticAnalysis::AddFinalStructFEM(StructAnalysisFEM* analysis)
{
    if (!m_finalStructFEM)
        m_finalStructFEM = new std::vector<StructAnalysisFEM*>;
    m_finalStructFEM->push_back(analysis);
}

void AeroElasticAnalysis::SetDispTotal(std::vector<double> displacements, double largest, int node)
{
    m_dispTotal = std::move(displacements);
    m_maxDispTotal = largest;
    m_maxDispTotalNode = node;
}

void AeroElasticAnalysis::SetLoopSizes(int iterations, int nodesPerRow, int rows)
{
    m_nIters = iterations;
    m_latticeNodesPerRow = nodesPerRow;
    m_latticeRows = rows;
}

void AeroElasticAnalysis::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(AeroElasticAnalysis));
    if (ar.IsStoring()) {
        Store(ar);
        return;
    }
    // Read into a variable because MFC's CArchive hands the schema out once per record. Anything
    // above 5 is read as 5.
    UINT schema = ar.GetObjectSchema();
    Load(ar, schema > kSchema ? kSchema : schema);
}

// Writes the newest layout. The order of fields is the format: Load must read them in the same
// sequence, and a change here needs a higher schema.
void AeroElasticAnalysis::Store(CArchive& ar)
{
    ar << static_cast<int>(m_dispTotal.size());
    for (double d : m_dispTotal)
        ar << d;
    ar << m_maxDispTotal << m_maxDispTotalNode;
    ar << (m_finalStruct != nullptr);
    if (m_finalStruct)
        m_finalStruct->Serialize(ar);
    if (m_finalAeroMulti) {
        m_finalAeroMulti->Serialize(ar);
    } else {
        // Unlike the structure, this record has no presence flag and Load expects one
        // unconditionally, so an empty object is written to keep the stream aligned.
        AeroMultiSail none;
        none.Serialize(ar);
    }
    const int count = m_finalStructFEM ? static_cast<int>(m_finalStructFEM->size()) : 0;
    ar << count;
    for (int i = 0; i < count; ++i)
        (*m_finalStructFEM)[static_cast<std::size_t>(i)]->Serialize(ar);
    ar << m_nIters << m_latticeNodesPerRow << m_latticeRows;
}

// Schema 2 holds a single-sail module and a structure; 3 puts the displacements before them; 4
// replaces the module with a multi-sail record, a flagged structure and the FEM list; 5 appends
// the loop sizes. Fields an older schema lacks keep the defaults set below.
void AeroElasticAnalysis::Load(CArchive& ar, UINT schema)
{
    // Read whole first: a damaged record leaves the analysis as it was.
    std::vector<double> displacements;
    double largest = 0.0;
    int node = 0;
    // Held by unique_ptr so that an exception partway through the reading frees what has been
    // built so far.
    std::unique_ptr<StructAnalysis> finalStruct;
    std::unique_ptr<AeroAnalysisModule> finalAero;
    std::unique_ptr<AeroMultiSail> finalAeroMulti;
    std::vector<std::unique_ptr<StructAnalysisFEM>> finalFEM;
    int iterations = 0;
    int nodesPerRow = 0;
    int rows = 0;
    if (schema >= 3) {
        const int n = platform::ReadStoredCount(ar, sizeof(double));
        displacements.resize(static_cast<std::size_t>(n));
        for (double& d : displacements)
            ar >> d;
        ar >> largest >> node;
    }
    if (schema >= 4) {
        bool structPresent = false;
        ar >> structPresent;
        if (structPresent) {
            finalStruct = std::make_unique<StructAnalysis>();
            finalStruct->Serialize(ar);
        }
        finalAeroMulti = std::make_unique<AeroMultiSail>();
        finalAeroMulti->Serialize(ar);
        const int m = platform::ReadStoredCount(ar, kMinRecordBytes);
        for (int i = 0; i < m; ++i) {
            finalFEM.push_back(std::make_unique<StructAnalysisFEM>());
            finalFEM.back()->Serialize(ar);
        }
    } else if (schema >= 2) {
        finalAero = std::make_unique<AeroAnalysisModule>();
        finalAero->Serialize(ar);
        finalStruct = std::make_unique<StructAnalysis>();
        finalStruct->Serialize(ar);
    }
    if (schema >= 5)
        ar >> iterations >> nodesPerRow >> rows;

    // Nothing below reads the archive; the results read above now replace the old ones, which are
    // deleted as their successors take over.
    m_dispTotal = std::move(displacements);
    m_maxDispTotal = largest;
    m_maxDispTotalNode = node;
    delete m_finalStruct;
    m_finalStruct = finalStruct.release();
    delete m_finalAero;
    m_finalAero = finalAero.release();
    SetFinalAeroMulti(finalAeroMulti.release());
    if (schema >= 4) {
        FreeFinalStructFEM();
        m_finalStructFEM = new std::vector<StructAnalysisFEM*>;
        // With the space reserved, push_back cannot reallocate and throw after release() has given
        // up ownership.
        m_finalStructFEM->reserve(finalFEM.size());
        for (std::unique_ptr<StructAnalysisFEM>& analysis : finalFEM)
            m_finalStructFEM->push_back(analysis.release());
    }
    m_nIters = iterations;
    m_latticeNodesPerRow = nodesPerRow;
    m_latticeRows = rows;
}
