// The structural run's bridge: the analysis object's data in the solver's layouts, the
// call, and the outputs handed back.
#include "analysis/struct/RunStructAnalysis.h"

#include "analysis/rigbeam/CBeamAnalysisNew.h"
#include "analysis/struct/CStructMesh.h"
#include "analysis/struct/StructAnalysisFEM.h"
#include "analysis/struct/StructSharedData.h"
#include "geometry/NewArray.h"

#include <algorithm>
#include <atomic>
#include <memory>

namespace {

// Flattens one analysis into plain arrays, calls a Fortran-style solver on them and copies the
// outputs back out. InitMeshData comes first because it sets the node and element counts from
// which the material, output and cable steps size their arrays or form their indices. The solver
// receives the addresses of the member vectors and of the shared status words, so the result
// getters read the same vectors the call was given. A failed mesh or material step ends the run
// before any call. The two entry pointers are shared by all bridges in the process.
std::atomic<RunStructAnalysis::SolverEntry> gStructSolverEntry{&SAILRIG_mp_RUNSAILRIG};
std::atomic<RunStructAnalysis::OlderSolverEntry> gOlderSolverEntry{&TENSOLVE_mp_RUNSAILANALYSIS};

// The solver takes an absent array as the null address.
template <class T>
T* Ptr(std::vector<T>& v)
{
    // The test is needed because data() of an empty vector may be a non-null address.
    return v.empty() ? nullptr : v.data();
}

// Groups a flat x, y, z list into at most n points. Incomplete triples are dropped: 6 values with
// n = 3 give 2 points, since the third would need index 8.
Point3d* PointsOf(const std::vector<double>& v, int n)
{
    std::vector<Point3d> points;
    for (size_t i = 0; n > 0 && 3 * i + 2 < v.size() && i < static_cast<size_t>(n); ++i)
        points.emplace_back(v[3 * i], v[3 * i + 1], v[3 * i + 2]);
    return newarray::CopyOrNull(points);
}

// An analysis object's optional array (taken over) as a vector of its count values;
// empty when absent.
std::vector<float> Taken(float* values, int count)
{
    // Ownership is taken before the count is looked at, so the array is released on the early
    // return as well.
    const std::unique_ptr<float[]> owned(values);
    if (!owned || count <= 0)
        return {};
    return std::vector<float>(owned.get(), owned.get() + count);
}

} // namespace

RunStructAnalysis::SolverEntry RunStructAnalysis::SetSolverEntry(SolverEntry entry)
{
    // The exchange swaps and reads in one atomic step, and the returned entry lets the caller put
    // the former one back. A solver call that has already loaded its entry is not affected.
    return gStructSolverEntry.exchange(entry != nullptr ? entry : &SAILRIG_mp_RUNSAILRIG);
}

RunStructAnalysis::OlderSolverEntry RunStructAnalysis::SetOlderSolverEntry(OlderSolverEntry entry)
{
    return gOlderSolverEntry.exchange(entry != nullptr ? entry : &TENSOLVE_mp_RUNSAILANALYSIS);
}

RunStructAnalysis::RunStructAnalysis(StructAnalysisFEM* analysis) : m_analysis(analysis) {}

RunStructAnalysis::~RunStructAnalysis() = default;

bool RunStructAnalysis::Run(StructSharedData* shared, int mode, int index)
{
    m_mode = static_cast<StructAnalysisMode>(mode);
    // The mesh step goes first: TakeMaterial sizes its arrays by the element count set here.
    bool prepared = InitMeshData();
    if (prepared) {
        switch (m_mode) {
        case STRUCT_ISOTROPIC: prepared = InitIsoMaterialProperties(); break;
        case STRUCT_ORTHOTROPIC: prepared = InitOrthoMaterialProperties(); break;
        case STRUCT_FIBER: prepared = InitFibMaterialProperties(); break;
        case STRUCT_FIBER_SCRIM: prepared = InitFibPlusMaterialProperties(); break;
        case STRUCT_UD_TAPE: prepared = InitUDTapeMaterialProperties(); break;
        default: break;
        }
    }
    if (!prepared) {
        // The solver would read arrays that are not there: refuse before the call.
        shared->status.store(kTensolveMissingInput, std::memory_order_relaxed);
        return false;
    }
    InitBattenData();
    InitOutputArrays();
    InitSettings();
    // Cleared on each run, so that a model from an earlier run is not given results. InitBeamData
    // sets it again only for a valid model.
    m_luffSagModel = nullptr;
    if (m_analysis->GetUseLuffSag()) {
        InitBeamData();
        RunFortranSailRig(shared, index);
        // Results go to the model only after a successful solve with at least one cable node;
        // otherwise the model is left without a SetResults call.
        if (m_luffSagModel != nullptr && m_cableNodeCount > 0 &&
            shared->status.load(std::memory_order_relaxed) == kTensolveSuccess)
            m_luffSagModel->SetResults(m_cableNodes.data(), m_cableElementLoads.data(), m_cableNodeResults.data(),
                                       nullptr, nullptr, 0);
    } else {
        RunFortranSailRig(shared, index);
    }
    // The solver was given the address of this word, so success is read from it and not from a
    // return value.
    return shared->status.load(std::memory_order_relaxed) == kTensolveSuccess;
}

bool RunStructAnalysis::InitMeshData()
{
    CStructMesh* mesh = m_analysis->GetStartingMesh();
    if (mesh == nullptr)
        return false;
    m_numNodes = mesh->GetNumNodes();
    m_numElems = mesh->GetNumElems();
    const Point3d* loads = m_analysis->GetLoads();
    const Point3i* holds = m_analysis->GetConstraints();
    const Point3d* prescribed = m_analysis->GetDisplacements();
    // The analysis object's arrays are made by its settings call, one entry per node.
    if (loads == nullptr || holds == nullptr || prescribed == nullptr || m_analysis->GetNumNodes() != m_numNodes)
        return false;
    const Point3d* meshNodes = mesh->GetNodes3d();
    const Point3d* previous = m_analysis->GetDispNodesPrev();
    const size_t n3 = 3 * static_cast<size_t>(m_numNodes);
    m_nodes.assign(n3, 0.0);
    m_loads.assign(n3, 0.0f);
    m_constraints.assign(n3, 0);
    m_prescribed.assign(n3, 0.0f);
    m_meshNodes.assign(n3, 0.0);
    for (int i = 0; i < m_numNodes; ++i) {
        const size_t k = 3 * static_cast<size_t>(i);
        // A run continues from the previous displaced shape when there is one. The undeformed
        // positions still go to the solver separately, in m_meshNodes.
        const Point3d& start = previous != nullptr ? previous[i] : meshNodes[i];
        m_nodes[k] = start.x;
        m_nodes[k + 1] = start.y;
        m_nodes[k + 2] = start.z;
        m_loads[k] = static_cast<float>(loads[i].x);
        m_loads[k + 1] = static_cast<float>(loads[i].y);
        m_loads[k + 2] = static_cast<float>(loads[i].z);
        m_constraints[k] = holds[i].x;
        m_constraints[k + 1] = holds[i].y;
        m_constraints[k + 2] = holds[i].z;
        m_prescribed[k] = static_cast<float>(prescribed[i].x);
        m_prescribed[k + 1] = static_cast<float>(prescribed[i].y);
        m_prescribed[k + 2] = static_cast<float>(prescribed[i].z);
        m_meshNodes[k] = meshNodes[i].x;
        m_meshNodes[k + 1] = meshNodes[i].y;
        m_meshNodes[k + 2] = meshNodes[i].z;
    }
    const CM2Mesh::MeshElem* elems = mesh->GetElems();
    const size_t E = static_cast<size_t>(m_numElems);
    m_connectivity.assign(3 * E, 0);
    // Stored corner by corner: all first nodes, then all second, then all third. With E = 4, the
    // third node of element 1 is at 2 * 4 + 1 = 9. Node numbers go from counting from 0 to
    // counting from 1, so mesh node 0 becomes 1.
    for (size_t e = 0; e < E; ++e)
        for (size_t k = 0; k < 3; ++k)
            m_connectivity[k * E + e] = elems[e].nodes[k] + 1;
    return true;
}

bool RunStructAnalysis::InitIsoMaterialProperties()
{
    Material& m = m_analysis->GetIsoMaterial();
    m_youngs = static_cast<float>(m.GetYoungs());
    m_poisson = static_cast<float>(m.GetPoisson());
    m_thickness = static_cast<float>(m.GetThicknessSI());
    // One set of constants serves the whole mesh in this mode. The per-element arrays are emptied
    // so that Ptr passes them as null, even if an earlier run with another material model filled
    // them.
    m_dMatrices.clear();
    m_elementThickness.clear();
    return true;
}

template <class Matrix>
bool RunStructAnalysis::TakeMaterial(Matrix* matrices, float* thicknesses, float addedThickness)
{
    // Both arrays are owned before either is tested, so when one is null the other is still
    // released.
    const std::unique_ptr<Matrix[]> d(matrices);
    const std::unique_ptr<float[]> t(thicknesses);
    if (!d || !t)
        return false;
    const size_t E = static_cast<size_t>(m_numElems);
    m_dMatrices.assign(9 * E, 0.0);
    m_elementThickness.assign(E, 0.0f);
    for (size_t e = 0; e < E; ++e) {
        // Entry by entry over the elements, not matrix by matrix: with E = 10, entry 4 of element
        // 2 lands at 4 * 10 + 2 = 42.
        for (size_t k = 0; k < 9; ++k)
            m_dMatrices[k * E + e] = d[e].data()[k];
        m_elementThickness[e] = t[e] + addedThickness;
    }
    return true;
}

bool RunStructAnalysis::InitOrthoMaterialProperties()
{
    CStructMesh* mesh = m_analysis->GetStartingMesh();
    std::vector<Material>& materials = m_analysis->GetOrthoMats();
    if (materials.empty())
        return false;
    // A list the stiffness refuses (older archives hold fewer materials than the mesh
    // numbers) is never read for the thicknesses either.
    CStructMesh::DMatrix* matrices = mesh->GetOrthoMaterialDMatricesAndAngles(materials);
    if (matrices == nullptr)
        return false;
    return TakeMaterial(matrices, mesh->GetElementThickness(materials, STRUCT_ORTHOTROPIC), 0.0f);
}

bool RunStructAnalysis::InitFibMaterialProperties()
{
    CStructMesh* mesh = m_analysis->GetStartingMesh();
    // Matrices and thicknesses both come from the mesh in this mode, so the material list passed
    // is empty. TakeMaterial releases both arrays.
    return TakeMaterial(mesh->GetFiberMaterialDMatrices(), mesh->GetElementThickness({}, STRUCT_FIBER), 0.0f);
}

bool RunStructAnalysis::InitFibPlusMaterialProperties()
{
    CStructMesh* mesh = m_analysis->GetStartingMesh();
    CFiberScrim& scrim = m_analysis->GetFiberScrim();
    // The mesh gives the thickness of the fibre layer alone, so the scrim's is added to each
    // element: 0.2 and 0.05 would give 0.25. The matrices already take the scrim as an argument
    // and get nothing added.
    return TakeMaterial(mesh->GetFiberOrthoMaterialDMatrices(scrim), mesh->GetElementThickness({}, STRUCT_FIBER),
                        static_cast<float>(scrim.GetThickness()));
}

bool RunStructAnalysis::InitUDTapeMaterialProperties()
{
    CStructMesh* mesh = m_analysis->GetStartingMesh();
    return TakeMaterial(mesh->GetTapeMaterialDMatricesMethod1(), mesh->GetElementThickness({}, STRUCT_UD_TAPE),
                        0.0f);
}

void RunStructAnalysis::InitBattenData()
{
    // Counts and arrays are reset before the enabled test, so that switching battens off between
    // runs leaves a count of 0 and null arrays for the solver.
    m_numBattenSegments = 0;
    m_numBattenNodes = 0;
    m_battenYoungs.clear();
    m_battenNodes.clear();
    m_battenSections.clear();
    m_battenPreStress.clear();
    if (!m_analysis->GetBattensEnabled())
        return;
    CStructMesh* mesh = m_analysis->GetStartingMesh();
    m_numBattenSegments = mesh->GetNumBattenSegments();
    m_numBattenNodes = mesh->GetNumBattenNodes();
    if (m_numBattenSegments <= 0)
        return;
    const size_t S = static_cast<size_t>(m_numBattenSegments);
    m_battenYoungs.assign(S, 0.0f);
    // Nodes and sections hold one whole column of S values after the other, while the pre-stress
    // keeps the six values of a segment together. With S = 5, segment 2 has its nodes at 2 and 7
    // and its pre-stress at 12 to 17.
    m_battenNodes.assign(2 * S, 0);
    m_battenSections.assign(2 * S, 0.0f);
    m_battenPreStress.assign(6 * S, 0.0f);
    const Point3d* nodes = mesh->GetNodes3d();
    size_t g = 0;
    for (const MeshBatten& batten : mesh->GetMeshBattens()) {
        std::vector<Point3d> m1;
        std::vector<Point3d> m2;
        batten.ComputeBendingMoments(nodes, m1, m2);
        const double preLoad = batten.GetAxialPreLoad(nodes);
        const RectArray<int> segments = batten.GetBattenSegments();
        const int count = batten.GetNumSegments();
        // k restarts for each batten while g runs on over all of them, since the solver sees one
        // list of segments. The test on g keeps the writes inside arrays sized by the mesh's own
        // segment count.
        for (int k = 0; k < count && g < S; ++k, ++g) {
            int first = 0;
            int second = 0;
            batten.GetSegment(first, second, k);
            m_battenNodes[g] = first + 1;
            m_battenNodes[S + g] = second + 1;
            m_battenSections[g] = static_cast<float>(batten.GetMeanWidth(k, nodes));
            m_battenSections[S + g] = static_cast<float>(batten.GetMeanThickness(k, nodes));
            m_battenYoungs[g] = static_cast<float>(batten.GetYoungs());
            const size_t ku = static_cast<size_t>(k);
            // The moment lists may be shorter than the batten's segment count; a default point
            // then stands in for the missing moment.
            const Point3d a = ku < m1.size() ? m1[ku] : Point3d();
            const Point3d b = ku < m2.size() ? m2[ku] : Point3d();
            // Six values a segment: the axial pre-load, a zero, then the y and z moments from the
            // first list and those from the second. The pre-load is one value for the whole
            // batten, repeated on each of its segments.
            float* p = &m_battenPreStress[6 * g];
            p[0] = static_cast<float>(preLoad);
            p[1] = 0.0f;
            p[2] = static_cast<float>(a.y);
            p[3] = static_cast<float>(a.z);
            p[4] = static_cast<float>(b.y);
            p[5] = static_cast<float>(b.z);
        }
    }
    int stored = 0;
    float* held = m_analysis->GetBattenPreStress(stored);
    const std::vector<float> kept = Taken(held, 6 * stored);
    // Stored pre-stress replaces the computed values from the front, and the smaller size bounds
    // the copy. With 2 stored segments and S = 3, 12 of the 18 values are replaced and the last
    // segment keeps what was computed above.
    if (!kept.empty())
        std::copy_n(kept.begin(), std::min(kept.size(), m_battenPreStress.size()), m_battenPreStress.begin());
}

void RunStructAnalysis::InitOutputArrays()
{
    const size_t E = static_cast<size_t>(m_numElems);
    const size_t N = static_cast<size_t>(m_numNodes);
    // Refilled with zeros for every run, so that no value of an earlier run can be taken for a
    // result of this one.
    for (std::vector<float>* v : {&m_stress1, &m_stress2, &m_vonMises, &m_principalAngle, &m_strain1, &m_strain2,
                                  &m_wrinklingAmount, &m_wrinklingDirection})
        v->assign(E, 0.0f);
    m_finalLoads.assign(3 * N, 0.0);
    int count = 0;
    float* held = m_analysis->GetPreStress(count);
    m_preStress = Taken(held, 3 * count);
    // A stored pre-stress is used only if it has exactly three values for each element of the
    // present mesh. Any other size, absent included, falls back to the uniform pair: prex 5 and
    // prey 2 give 5, 2, 5 on every element.
    if (m_preStress.size() != 3 * E) {
        // The third value is prex again: the analysis object's stored form has always
        // held the pair that way.
        m_preStress.assign(3 * E, 0.0f);
        for (size_t e = 0; e < E; ++e) {
            m_preStress[3 * e] = m_analysis->GetPrex();
            m_preStress[3 * e + 1] = m_analysis->GetPrey();
            m_preStress[3 * e + 2] = m_analysis->GetPrex();
        }
    }
    held = m_analysis->GetStrainCorrection(count);
    m_strainCorrection = Taken(held, 3 * count);
    // The same size rule as for the pre-stress, but the fallback is no correction at all.
    if (m_strainCorrection.size() != 3 * E)
        m_strainCorrection.assign(3 * E, 0.0f);
    m_strainComponents.assign(3 * E, 0.0f);
}

void RunStructAnalysis::InitSettings()
{
    m_damping = m_analysis->GetDamping();
    m_minErr = m_analysis->GetMinErr();
    m_loadSteps = m_analysis->GetNumSteps();
    m_solver = m_analysis->GetSolver();
    m_wrinklingFactor = m_analysis->GetWrinklingAlpha();
    // Two choices packed in one number: 0 is isotropic and 1 isotropic with wrinkling; 2 and 3 are
    // the same pair for the other material models, which bring a matrix for each element.
    m_analysisType = (m_mode != STRUCT_ISOTROPIC ? 2 : 0) + (m_analysis->GetWrinklingEnabled() ? 1 : 0);
}

void RunStructAnalysis::InitBeamData()
{
    // The counts are zeroed before the model is examined, so a missing or invalid model reaches
    // the solver as a cable of no nodes, elements or couplings.
    m_cableNodeCount = 0;
    m_cableElementCount = 0;
    m_cableSupportCount = 0;
    m_luffCouplingCount = 0;
    CBeamAnalysisNew* model = m_analysis->GetLuffSagModel();
    if (model == nullptr || !model->CheckValid())
        return;
    m_luffSagModel = model;
    Nodes& nodes = model->getNodes();
    // Our node list keeps the held nodes at its tail, as the solver and SetResults read
    // them: the count is of the last nodes.
    m_cableSupportCount = nodes.SortSupportedNodes();
    const std::vector<BeamElem> sorted = model->getElements().GetSortedElements();
    // Read after the sort, because the coordinates and node numbers below are positions in this
    // list. Sorting later would leave them pointing at other nodes.
    const std::vector<Node>& list = nodes.getNodes();
    m_cableNodeCount = static_cast<int32_t>(list.size());
    m_cableElementCount = static_cast<int32_t>(sorted.size());
    const size_t M = list.size();
    const size_t B = sorted.size();
    // Six values a node, the position in the first three; the other three start at 0.
    m_cableNodes.assign(6 * M, 0.0);
    m_cableNodeResults.assign(6 * M, 0.0f);
    for (size_t j = 0; j < M; ++j) {
        const Point3d p = list[j].getPosition();
        m_cableNodes[6 * j] = p.x;
        m_cableNodes[6 * j + 1] = p.y;
        m_cableNodes[6 * j + 2] = p.z;
    }
    // The reference starts as a copy of the current positions. The coupling loop below then moves
    // the nodes that meet the luff back to the undeformed mesh.
    m_cableReference = m_cableNodes;
    m_cableElementLoads.assign(6 * B, 0.0f);
    m_cableKind.assign(B, 0);
    m_cableFirst.assign(B, 0);
    m_cableSecond.assign(B, 0);
    m_cableArea.assign(B, 0.0f);
    m_cableMomentX.assign(B, 0.0f);
    m_cableMomentY.assign(B, 0.0f);
    m_cableMomentZ.assign(B, 0.0f);
    m_cableYoungs.assign(B, 0.0f);
    m_cableShear.assign(B, 0.0f);
    for (size_t e = 0; e < B; ++e) {
        const BeamElem& el = sorted[e];
        // The same six places as a batten segment's pre-stress: axial pre-load first, y moments at
        // 2 and 4. The others stay 0.
        float* f = &m_cableElementLoads[6 * e];
        f[0] = static_cast<float>(el.GetPreLoad(model->GetElementLength(el)));
        f[2] = static_cast<float>(el.initialMomentY0);
        f[4] = static_cast<float>(el.initialMomentY1);
        // Elements name their nodes by ID, while the solver wants positions in the sorted list,
        // counted from 1.
        m_cableFirst[e] = nodes.getNodeIndexFromID(el.node0Id) + 1;
        m_cableSecond[e] = nodes.getNodeIndexFromID(el.node1Id) + 1;
        m_cableKind[e] = el.solverKind;
        m_cableArea[e] = static_cast<float>(el.GetArea());
        const Point3d s = el.GetStaticMoment();
        m_cableMomentX[e] = static_cast<float>(s.x);
        m_cableMomentY[e] = static_cast<float>(s.y);
        m_cableMomentZ[e] = static_cast<float>(s.z);
        m_cableYoungs[e] = static_cast<float>(el.youngs);
        m_cableShear[e] = static_cast<float>(el.shear);
    }
    m_cableWorkA.assign(6 * M, 0);
    m_cableWorkB.assign(6 * M, 0);

    CStructMesh* mesh = m_analysis->GetStartingMesh();
    int luffCount = 0;
    const int* luff = mesh->GetLuffCurveNodeIndices(luffCount);
    const Point3d* meshNodes = mesh->GetNodes3d();
    const Point3d* previous = m_analysis->GetDispNodesPrev();
    m_luffCouplings.clear();
    for (int k = luffCount - 1; k >= 0; --k) {
        const int s = luff[k];
        // The cable node is looked up by position, so the mesh point must be taken from the shape
        // the run starts from, the same choice as in InitMeshData.
        const Point3d at = previous != nullptr ? previous[s] : meshNodes[s];
        Node cableNode;
        // A luff node with no cable node at its place is left uncoupled.
        if (!nodes.getNode(at, cableNode))
            continue;
        const int j = nodes.getNodeIndexFromID(cableNode.getNodeID());
        if (j < 0)
            continue;
        // Each coupling is a pair, cable node then mesh node, both counted from 1: cable node 0
        // and mesh node 12 give 1, 13.
        m_luffCouplings.push_back(j + 1);
        m_luffCouplings.push_back(s + 1);
        // A coupled cable node takes its reference from the undeformed mesh, even when its current
        // position comes from a displaced shape.
        m_cableReference[6 * static_cast<size_t>(j)] = meshNodes[s].x;
        m_cableReference[6 * static_cast<size_t>(j) + 1] = meshNodes[s].y;
        m_cableReference[6 * static_cast<size_t>(j) + 2] = meshNodes[s].z;
    }
    // Couplings are counted in pairs, so 8 entries make 4.
    m_luffCouplingCount = static_cast<int32_t>(m_luffCouplings.size() / 2);
}

void RunStructAnalysis::RunFortranSailRig(StructSharedData* shared, int index)
{
    shared->loadSteps = m_loadSteps;
    const int32_t option = shared->solverOption;
    const int32_t indexCopy = index;
    const int32_t indexArg = index;
    // Arguments go by address and in the entry's own order. Many neighbours have the same pointer
    // type, so two swapped arrays would still compile. The shared words are passed directly, and
    // the solver can write its progress, residual and status there during the call.
    gStructSolverEntry.load()(
        &m_analysisType, &m_solver, &m_damping, &m_minErr, &option, &indexCopy, &m_loadSteps, &shared->iteration,
        &shared->loadStep, &shared->residual, &shared->status, &m_numElems, &m_numNodes, &m_numBattenSegments,
        Ptr(m_nodes), Ptr(m_strainCorrection), Ptr(m_battenPreStress), Ptr(m_loads), Ptr(m_connectivity),
        Ptr(m_constraints), &m_youngs, &m_poisson, &m_thickness, Ptr(m_dMatrices), Ptr(m_elementThickness),
        &m_wrinklingFactor, Ptr(m_battenNodes), Ptr(m_battenSections), Ptr(m_battenYoungs), &m_numBattenNodes,
        &m_battenCoefficient, Ptr(m_finalLoads), Ptr(m_stress1), Ptr(m_stress2), Ptr(m_vonMises),
        Ptr(m_principalAngle), Ptr(m_strain1), Ptr(m_strain2), Ptr(m_wrinklingAmount), Ptr(m_wrinklingDirection),
        nullptr, Ptr(m_cableArea), Ptr(m_cableMomentX), Ptr(m_cableMomentY), Ptr(m_cableMomentZ),
        Ptr(m_cableYoungs), Ptr(m_cableShear), Ptr(m_cableWorkA), Ptr(m_cableKind), Ptr(m_cableFirst),
        Ptr(m_cableSecond), Ptr(m_cableWorkB), &m_cableNodeCount, &m_cableElementCount, &m_cableSupportCount,
        Ptr(m_cableNodes), Ptr(m_cableElementLoads), Ptr(m_cableNodeResults), &shared->cableResidual, &indexArg,
        Ptr(m_luffCouplings), &m_luffCouplingCount, Ptr(m_prescribed), Ptr(m_cableReference), Ptr(m_meshNodes),
        Ptr(m_strainComponents));
}

void RunStructAnalysis::RunFortran(StructSharedData* shared)
{
    shared->loadSteps = m_loadSteps;
    const int32_t option = shared->solverOption;
    // Unlike the sail-and-rig call, this one takes the initial pre-stress but no strain
    // correction, prescribed displacements, cable or couplings. The Init steps must have filled
    // the arrays beforehand. Nothing is returned, so the caller reads the outcome from
    // shared->status.
    gOlderSolverEntry.load()(&m_analysisType, &m_loadSteps, &m_damping, &m_minErr, Ptr(m_preStress), &m_numNodes,
                             &m_numElems, Ptr(m_nodes), Ptr(m_connectivity), Ptr(m_loads), Ptr(m_constraints),
                             &m_youngs, &m_poisson, &m_thickness, Ptr(m_dMatrices), Ptr(m_elementThickness),
                             Ptr(m_stress1), Ptr(m_stress2), Ptr(m_vonMises), Ptr(m_principalAngle),
                             Ptr(m_finalLoads), &m_solver, &shared->status, &shared->residual, &option,
                             &shared->iteration, &shared->loadStep, &m_wrinklingFactor, &m_numBattenSegments,
                             &m_numBattenNodes, Ptr(m_battenNodes), Ptr(m_battenYoungs), &m_battenCoefficient,
                             Ptr(m_battenSections), Ptr(m_battenPreStress), Ptr(m_strain1), Ptr(m_strain2));
}

// m_nodes is both input and output: until a solver call has changed it, this gives the starting
// positions.
Point3d* RunStructAnalysis::GetDisplacedNodesResult() const { return PointsOf(m_nodes, m_numNodes); }
Point3d* RunStructAnalysis::GetLoadsResult() const { return PointsOf(m_finalLoads, m_numNodes); }
float* RunStructAnalysis::GetStress1Result() const { return newarray::CopyOrNull(m_stress1); }
float* RunStructAnalysis::GetStress2Result() const { return newarray::CopyOrNull(m_stress2); }
float* RunStructAnalysis::GetVonMisesResult() const { return newarray::CopyOrNull(m_vonMises); }
float* RunStructAnalysis::GetThetaPResult() const { return newarray::CopyOrNull(m_principalAngle); }
float* RunStructAnalysis::GetStrain1Result() const { return newarray::CopyOrNull(m_strain1); }
float* RunStructAnalysis::GetStrain2Result() const { return newarray::CopyOrNull(m_strain2); }
float* RunStructAnalysis::GetWrinklingAmountResult() const { return newarray::CopyOrNull(m_wrinklingAmount); }
float* RunStructAnalysis::GetWrinlingDirectionResult() const { return newarray::CopyOrNull(m_wrinklingDirection); }
// Gives the pre-stress InitOutputArrays prepared, stored or uniform. The sail-and-rig entry is not
// passed this array, so Run leaves it as prepared.
float* RunStructAnalysis::GetPreStressResult() const { return newarray::CopyOrNull(m_preStress); }
float* RunStructAnalysis::GetStrainCorrectionResult() const { return newarray::CopyOrNull(m_strainCorrection); }
float* RunStructAnalysis::GetStrainResult() const { return newarray::CopyOrNull(m_strainComponents); }

float* RunStructAnalysis::GetBattenPreStressResult() const
{
    if (m_numBattenSegments <= 0)
        return nullptr;
    return newarray::CopyOrNull(m_battenPreStress);
}
