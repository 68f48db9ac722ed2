// The structural run's bridge, proven with a recording solver: what it hands the solver
// (layouts, material models, battens, settings, the luff-sag model) and what the run
// does with the answer (installed results, the luff turned and back, the maxima, and
// the analysis left alone after a failure).
#include "analysis/struct/RunStructAnalysis.h"

#include "analysis/struct/CStructMesh.h"
#include "analysis/struct/StructAnalysisFEM.h"
#include "analysis/struct/StructSharedData.h"
#include "examples/reference/ReferenceDesigns.h"
#include "molds/MeshBatten.h"
#include "settings/Material.h"
#include "support/RecordingTensolve.h"

#include "StructFemFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using structtest::FemAnalysis;
using structtest::FemLattice;
using structtest::StructHandMesh;
using tensolvetest::RecordingTensolveScope;
using tensolvetest::TensolveRecord;

// The isotropic cloth shared by these tests. The solver's float arguments are compared with these
// numbers, so a change here has to be carried into those expectations.
Material RsaCloth()
{
    Material m;
    m.SetName("Cloth");
    m.SetYoungs(2e9);
    m.SetPoisson(0.3);
    m.SetThicknessSI(2e-4);
    return m;
}

// Settings of the isotropic model with a load of `each` on every node.
void RsaSettle(StructAnalysisFEM& a, const Point3d& each, bool wrinkling = false)
{
    // One load per node, so the analysis must already have its mesh. The array is not deleted here
    // once it has been handed to the settings, which is why a fresh one is allocated on each call.
    Point3d* loads = new Point3d[static_cast<size_t>(a.GetNumNodes())];
    for (int i = 0; i < a.GetNumNodes(); ++i)
        loads[i] = each;
    // Several tests compare against these numbers: 4 load steps, error 1e-5, damping 50, solver 3,
    // pre-stress 300 and 200, wrinkling factor 0.05.
    a.SetAnalysisSettingsIso(loads, 4, 1e-5f, 50.0f, 3, 300.0f, 200.0f, StructAnalysisFEM::AERO_OUTPUT, RsaCloth(),
                             0.05f, wrinkling);
}

// The 3 x 4 lattice, 2 m by 3 m, its luff vertical.
std::unique_ptr<FemAnalysis> RsaLattice()
{
    // Three nodes across and four up give 12 nodes and 2 x 3 x 2 = 12 triangles. Rows are numbered
    // from the bottom, so node 0 is the tack, nodes 3 to 5 form the second row and node 9 is the
    // top of the luff. As both counts are 12, a loop to 12 may mean nodes or elements.
    auto a = std::make_unique<FemAnalysis>(FemLattice(3, 4, 2.0, 3.0, 0.0).release(), "Main", 0.0, 0, false);
    a->SetBattensEnabled(false);
    RsaSettle(*a, Point3d(0, 10, 0));
    return a;
}

// One batten of two segments across the lattice's second row of nodes.
void RsaAddBatten(FemAnalysis& a)
{
    // A row holds the two zero-based end nodes of one segment: 3 to 4, then 4 to 5. Node 4 is
    // shared, so two segments touch three nodes, which is the count of 3 expected at the solver.
    RectArray<int> segments(2, 2);
    segments(0, 0) = 3;
    segments(0, 1) = 4;
    segments(1, 0) = 4;
    segments(1, 1) = 5;
    MeshBatten batten(segments, 4e10, 0.03, 0.004);
    a.GetStartingMesh()->SetMeshBattens({batten});
    // Needed because RsaLattice switches battens off; a batten on the mesh is not passed on while
    // they are disabled.
    a.SetBattensEnabled(true);
}

} // namespace

TEST(RunStructAnalysis, TwoElementsPassOneBasedColumnMajorWithNodeTablesInNodeOrder)
{
    std::vector<Point3d> nodes = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0.1, 1}};
    auto mesh = std::make_unique<StructHandMesh>(nodes, std::vector<std::array<int, 3>>{{0, 1, 2}, {2, 1, 3}});
    mesh->SetCorners(0, 1, 3, 2);
    // The luff is listed from node 2 at the top to node 0 at the origin. It stands exactly
    // vertical, so the bridge does not turn the mesh and the node tables can be compared with the
    // list above without a tolerance.
    mesh->GetLuffNodeVec() = {2, 0};
    FemAnalysis a(mesh.release(), "Main", 0.0, 0, false);
    RsaSettle(a, Point3d(1, 2, 3));
    // The holds exist only once the settings have been given, so these writes have to follow
    // RsaSettle. Node 1 is used so that its three components land at positions 3 to 5 of the flat
    // arrays.
    a.m_constraints[1] = Point3i(1, 0, 1);
    a.m_displacements[1] = Point3d(0.5, 0, -0.25);
    TensolveRecord r;
    // The scope stands in for the solver while it lives and must be open when the run starts. It
    // is declared after the record it fills, so the record is destroyed last.
    RecordingTensolveScope scope(r);
    StructSharedData shared;
    shared.solverOption = 77;
    a.RunStructuralAnalysis(&shared, 6);
    ASSERT_EQ(r.calls, 1);
    // The corners are laid out by column: the first corners of both elements (0 and 2), then the
    // second (1 and 1), then the third (2 and 3). With one added to each that reads 1 3, 2 2, 3 4.
    // Laid out by element it would read 1 2 3, 3 2 4.
    EXPECT_EQ(r.connectivity.values, (std::vector<int32_t>{1, 3, 2, 2, 3, 4}));
    EXPECT_EQ(r.N, 4);
    EXPECT_EQ(r.E, 2);
    EXPECT_EQ(r.nodes.values, (std::vector<double>{0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0.1, 1}));
    EXPECT_EQ(r.meshNodes.values, r.nodes.values);
    EXPECT_EQ(r.loads.values[3], 1.0f);
    EXPECT_EQ(r.loads.values[5], 3.0f);
    EXPECT_EQ((std::vector<int32_t>(r.constraints.values.begin() + 3, r.constraints.values.begin() + 6)),
              (std::vector<int32_t>{1, 0, 1}));
    EXPECT_EQ(r.prescribed.values[3], 0.5f);
    EXPECT_EQ(r.prescribed.values[5], -0.25f);
    // Shared member 19 reaches the solver as a copy; the index twice.
    EXPECT_EQ(r.solverOption, 77);
    EXPECT_EQ(r.index, 6);
    EXPECT_EQ(r.indexCopy, 6);
    EXPECT_TRUE(r.unusedNull);
    // The step count is written into the caller's block as well as passed as an argument; the 4
    // comes from the settings, since the test sets only the solver option in the block.
    EXPECT_EQ(shared.loadSteps, 4);
    EXPECT_EQ(r.loadSteps, 4);
    EXPECT_EQ(r.solver, 3);
    EXPECT_DOUBLE_EQ(r.damping, 50.0);
    // The tolerance is given as a float and widened, so it has to be compared with the widened
    // float; the double 1e-5 is a different number.
    EXPECT_DOUBLE_EQ(r.minimumError, static_cast<double>(1e-5f));
    EXPECT_EQ(r.battenCoefficient, 0.29f);
    // No luff-sag model: no cable data.
    EXPECT_EQ(r.M, 0);
    EXPECT_EQ(r.B, 0);
    EXPECT_EQ(r.L, 0);
    EXPECT_EQ(r.supportCount, 0);
    EXPECT_TRUE(r.cableNodes.null);
    EXPECT_TRUE(r.cableArea.null);
    EXPECT_TRUE(r.luffCouplings.null);
    EXPECT_TRUE(r.cableReference.null);
}

TEST(RunStructAnalysis, IsotropicModelPassesScalarsAndTheOthersMatricesEntryMajor)
{
    // Isotropic: the three scalars, no matrices or thicknesses.
    {
        const std::unique_ptr<FemAnalysis> a = RsaLattice();
        TensolveRecord r;
        RecordingTensolveScope scope(r);
        StructSharedData shared;
        a->RunStructuralAnalysis(&shared, 0);
        EXPECT_EQ(r.youngs, 2e9f);
        EXPECT_EQ(r.poisson, 0.3f);
        EXPECT_EQ(r.thickness, static_cast<float>(RsaCloth().GetThicknessSI()));
        EXPECT_TRUE(r.dMatrices.null);
        EXPECT_TRUE(r.elementThickness.null);
        EXPECT_EQ(r.analysisType, 0);
    }
    // Orthotropic: one ply per element, its matrices laid out entry k at k E + e.
    auto mesh = FemLattice(3, 4, 2.0, 3.0, 0.0);
    // The mesh's material count has to match the length of the list given to the settings. With a
    // mismatch the run ends as missing input and there would be no matrices to compare.
    mesh->SetMaterialCount(1);
    for (int e = 0; e < mesh->GetNumElems(); ++e)
        mesh->Elem(e).plies.push_back(matPly{0.1 * e, 0});
    // release() empties the smart pointer, so the mesh's address is kept to compute the expected
    // matrices. It stays usable while the analysis that received the mesh lives.
    CStructMesh* raw = mesh.get();
    FemAnalysis a(mesh.release(), "Main", 0.0, 0, false);
    a.SetBattensEnabled(false);
    Material ply = RsaCloth();
    ply.SetYoungs2(5e8);
    ply.SetShear(1e8);
    std::vector<Material> plies = {ply};
    // No load array is passed, yet the solver is still reached, as the recorded matrices show. A
    // null argument here is therefore not the same as an analysis that was never given settings.
    a.SetAnalysisSettingsOrtho(nullptr, 2, 1e-5f, 0.0f, 3, 1.0f, 1.0f, StructAnalysisFEM::AERO_OUTPUT, plies, 0.1f,
                               true);
    const std::unique_ptr<CStructMesh::DMatrix[]> expected(raw->GetOrthoMaterialDMatricesAndAngles(plies));
    TensolveRecord r;
    RecordingTensolveScope scope(r);
    StructSharedData shared;
    a.RunStructuralAnalysis(&shared, 0);
    EXPECT_EQ(r.analysisType, 3);
    EXPECT_EQ(r.youngs, 0.0f);
    EXPECT_EQ(r.poisson, 0.0f);
    EXPECT_EQ(r.thickness, 0.0f);
    ASSERT_EQ(r.dMatrices.values.size(), 9u * 12u);
    ASSERT_EQ(r.elementThickness.values.size(), 12u);
    // Entry k of element e sits at k x 12 + e, so entry 1 of element 2 is at position 14. Element
    // e has a ply at angle 0.1 e, so the matrices differ from one element to the next and a layout
    // by element would fail.
    for (int e = 0; e < 12; ++e)
        for (int k = 0; k < 9; ++k)
            EXPECT_EQ(r.dMatrices.values[static_cast<size_t>(k * 12 + e)], expected[e].data()[k]) << e << " " << k;
}

TEST(RunStructAnalysis, AnalysisTypeCountsTheModelAndWrinkling)
{
    // The expected types fit two per model plus one for wrinkling: isotropic gives 0 or 1, and the
    // wrinkled orthotropic run in the test above gives 2 x 1 + 1 = 3.
    struct Case {
        bool wrinkling;
        int32_t type;
    } cases[] = {{false, 0}, {true, 1}};
    for (const Case& c : cases) {
        const std::unique_ptr<FemAnalysis> a = RsaLattice();
        // Settles the lattice a second time: RsaLattice has already given it settings with
        // wrinkling off, and this call replaces them.
        RsaSettle(*a, Point3d(0, 10, 0), c.wrinkling);
        TensolveRecord r;
        RecordingTensolveScope scope(r);
        StructSharedData shared;
        a->RunStructuralAnalysis(&shared, 0);
        EXPECT_EQ(r.analysisType, c.type);
        EXPECT_EQ(r.wrinklingFactor, 0.05f);
    }
}

TEST(RunStructAnalysis, PreStressDefaultsToPrexPreyPrexAndComesBackUnchanged)
{
    const std::unique_ptr<FemAnalysis> a = RsaLattice();
    TensolveRecord r;
    RecordingTensolveScope scope(r);
    StructSharedData shared;
    a->RunStructuralAnalysis(&shared, 0);
    ASSERT_TRUE(a->hasResults());
    int n = 0;
    // The getter hands out an array that the caller must free. It reports the number of elements,
    // so 12 here means 36 floats, three for an element.
    const std::unique_ptr<float[]> pre(a->GetPreStress(n));
    ASSERT_EQ(n, 12);
    for (int e = 0; e < 12; ++e) {
        EXPECT_EQ(pre[3 * e], 300.0f);
        EXPECT_EQ(pre[3 * e + 1], 200.0f);
        EXPECT_EQ(pre[3 * e + 2], 300.0f);
    }
    // The strain correction starts at zero, and a stored one is handed over.
    EXPECT_EQ(r.strainCorrection.values, std::vector<float>(36, 0.0f));
    // The setters below also take a count of elements: 36 floats go in with 12.
    std::vector<float> correction(36, 0.5f);
    a->SetStrainCorrection(correction.data(), 12);
    // A stored pre-stress is kept: the solver's entry does not take it.
    std::vector<float> stored(36, -2.0f);
    a->SetPreStress(stored.data(), 12);
    // A second run on the same analysis. The correction must reach the solver, and the pre-stress
    // stored above must survive a successful run without being overwritten by the default of 300,
    // 200, 300.
    a->RunStructuralAnalysis(&shared, 0);
    EXPECT_EQ(r.strainCorrection.values, correction);
    const std::unique_ptr<float[]> kept(a->GetPreStress(n));
    ASSERT_EQ(n, 12);
    EXPECT_EQ(std::vector<float>(kept.get(), kept.get() + 36), stored);
}

TEST(RunStructAnalysis, BattensPassTheirSegmentsAndAStoredPreStressReplacesTheComputedOne)
{
    const std::unique_ptr<FemAnalysis> a = RsaLattice();
    RsaAddBatten(*a);
    TensolveRecord r;
    RecordingTensolveScope scope(r);
    StructSharedData shared;
    a->RunStructuralAnalysis(&shared, 0);
    EXPECT_EQ(r.S, 2);
    EXPECT_EQ(r.Nb, 3);
    EXPECT_EQ(r.battenNodes.values, (std::vector<int32_t>{4, 5, 5, 6}));
    EXPECT_EQ(r.battenYoungs.values, (std::vector<float>{4e10f, 4e10f}));
    // Sections are laid out by column too: the first dimension of both segments, then the second
    // dimension of both.
    EXPECT_EQ(r.battenSections.values, (std::vector<float>{0.03f, 0.03f, 0.004f, 0.004f}));
    // Six floats for each of the two segments. The counts given to and returned by the batten
    // pre-stress calls are in segments, not floats.
    ASSERT_EQ(r.battenPreStress.values.size(), 12u);
    EXPECT_EQ(r.battenPreStress.values[1], 0.0f);
    // After the run the analysis holds the bridge's batten pre-stress.
    int n = 0;
    std::unique_ptr<float[]> kept(a->GetBattenPreStress(n));
    ASSERT_EQ(n, 2);
    EXPECT_EQ(std::vector<float>(kept.get(), kept.get() + 12), r.battenPreStress.values);

    std::vector<float> stored = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    a->SetBattenPreStress(stored.data(), 2);
    a->RunStructuralAnalysis(&shared, 0);
    EXPECT_EQ(r.battenPreStress.values, stored);

    // Disabled: no segments, null arrays; no batten pre-stress after the run.
    a->SetBattensEnabled(false);
    // The same analysis is run a third time, now with battens off. The pre-stress stored for the
    // second run must not reach the solver.
    a->RunStructuralAnalysis(&shared, 0);
    EXPECT_EQ(r.S, 0);
    EXPECT_TRUE(r.battenNodes.null);
    EXPECT_TRUE(r.battenPreStress.null);
    EXPECT_TRUE(r.battenYoungs.null);
    ASSERT_TRUE(a->hasResults());
    // Frees the array held from the first run and takes over the new answer, which must be null.
    kept.reset(a->GetBattenPreStress(n));
    EXPECT_EQ(kept, nullptr);
    // The segment count stays at 2 although the array is gone, so the count alone does not show
    // that a batten pre-stress exists.
    EXPECT_EQ(a->m_battenSegmentCount, 2);
}

TEST(RunStructAnalysis, PreviousDisplacedNodesStartTheSolverWhileTheMeshPositionsStay)
{
    const std::unique_ptr<FemAnalysis> a = RsaLattice();
    // A copy of the 12 mesh positions, shifted 0.2 in y. The lattice is flat at y = 0, so the
    // solver's starting nodes must read 0.2 and its mesh nodes 0.0. Mixing up the two arrays would
    // show at once.
    std::vector<Point3d> previous(a->GetStartingMesh()->GetNodes3d(), a->GetStartingMesh()->GetNodes3d() + 12);
    for (Point3d& p : previous)
        p.y += 0.2;
    a->SetDispNodesPrev(previous.data());
    TensolveRecord r;
    RecordingTensolveScope scope(r);
    StructSharedData shared;
    a->RunStructuralAnalysis(&shared, 0);
    for (int i = 0; i < 12; ++i) {
        EXPECT_DOUBLE_EQ(r.nodes.values[3 * i + 1], 0.2);
        EXPECT_DOUBLE_EQ(r.meshNodes.values[3 * i + 1], 0.0);
    }
}

TEST(RunStructAnalysis, SuccessInstallsResultsAndFindsTheFirstOfEqualMaxima)
{
    const std::unique_ptr<FemAnalysis> a = RsaLattice();
    TensolveRecord r;
    // Node 5 and node 7 move equally far; elements 3 and 8 share the largest stress.
    r.fill = [](double* nodes, float* vonMises, int32_t, int32_t E) {
        // Position 3 x node + 1 is that node's y. The two moves have opposite signs but the same
        // size, so the maximum has to be taken over lengths, and the tie goes to the lower node,
        // 5.
        nodes[3 * 5 + 1] += 0.5;
        nodes[3 * 7 + 1] -= 0.5;
        for (int e = 0; e < E; ++e)
            vonMises[e] = (e == 3 || e == 8) ? 9.0f : 1.0f;
    };
    RecordingTensolveScope scope(r);
    StructSharedData shared;
    a->RunStructuralAnalysis(&shared, 0);
    ASSERT_TRUE(a->hasResults());
    EXPECT_DOUBLE_EQ(a->GetMaxDisplacement(), 0.5);
    // The two maxima are located on different shapes: the displacement at a node of the deformed
    // mesh, the stress at the element's Voronoi point on the starting mesh. Here too the tie goes
    // to the lower index, element 3.
    EXPECT_EQ(a->GetMaxDisplacementPosition(), a->GetDeformedMeshNodes()[5]);
    EXPECT_DOUBLE_EQ(a->GetMaxStress(), 9.0);
    EXPECT_EQ(a->GetMaxStressPosition(), a->GetStartingMesh()->GetVoronoiNodes()[3]);
}

TEST(RunStructAnalysis, LeaningLuffIsTurnedForTheSolverAndBackWhateverTheOutcome)
{
    // Both outcomes go through the same checks, because turning the mesh back must not depend on
    // the solver having succeeded.
    for (int32_t status : {kTensolveSuccess, kTensolveNotConverged}) {
        auto mesh = FemLattice(3, 4, 2.0, 3.0, 0.0);
        // Lean the luff aft by moving every node with its height.
        for (int i = 0; i < mesh->GetNumNodes(); ++i)
            mesh->GetNodes3d()[i].x += 0.2 * mesh->GetNodes3d()[i].z;
        // Taken after the lean is applied and before the mesh is handed over, so it holds the
        // leaning shape the analysis must have again after the run. The lean moves the head by 0.2
        // x 3 = 0.6 m.
        const std::vector<Point3d> before(mesh->GetNodes3d(), mesh->GetNodes3d() + 12);
        FemAnalysis a(mesh.release(), "Main", 0.0, 0, false);
        a.SetBattensEnabled(false);
        RsaSettle(a, Point3d(0, 10, 0));
        TensolveRecord r;
        r.statusToWrite = status;
        RecordingTensolveScope scope(r);
        StructSharedData shared;
        a.RunStructuralAnalysis(&shared, 0);
        // The solver saw the luff vertical: head luff above the tack.
        EXPECT_NEAR(r.nodes.values[3 * 9], r.nodes.values[0], 1e-12);
        // Turning there and back rounds twice, so the positions are compared within 1e-12 and not
        // for equality.
        for (int i = 0; i < 12; ++i)
            EXPECT_NEAR((a.GetStartingMesh()->GetNodes3d()[i] - before[static_cast<size_t>(i)]).norm(), 0.0, 1e-12);
        EXPECT_EQ(a.GetDisplayLuffAngle(), 0.0);
        EXPECT_EQ(a.hasResults(), status == kTensolveSuccess);
    }
    // A luff within 1e-5 rad of vertical is left as it is.
    auto mesh = FemLattice(3, 4, 2.0, 3.0, 0.0);
    // Moves the head 2.7e-5 m over a height of 3 m, a lean of 0.9e-5 rad and so just inside the
    // limit. Since no turn is applied, the offset must arrive bit for bit.
    mesh->GetNodes3d()[9].x += 3.0 * 0.9e-5;
    FemAnalysis a(mesh.release(), "Main", 0.0, 0, false);
    a.SetBattensEnabled(false);
    RsaSettle(a, Point3d(0, 10, 0));
    TensolveRecord r;
    RecordingTensolveScope scope(r);
    StructSharedData shared;
    a.RunStructuralAnalysis(&shared, 0);
    EXPECT_EQ(r.nodes.values[3 * 9], 3.0 * 0.9e-5);
}

TEST(RunStructAnalysis, FailureLeavesNoResultsZeroMaximaAndTheEarlierSideArrays)
{
    const std::unique_ptr<FemAnalysis> a = RsaLattice();
    // Recognisable values stand in for an earlier run's output. They must still be there after the
    // failure, while the deformed nodes become null and both maxima zero. An existing strain array
    // is therefore no sign that the latest run succeeded; hasResults() is what tells.
    a->m_prinStrain1 = FemAnalysis::ElementArray(12, 1, [](int e) { return e; });
    a->m_wrinklingAmount = FemAnalysis::ElementArray(12, 1, [](int) { return 4; });
    std::vector<float> pre(36, 7.0f);
    a->SetPreStress(pre.data(), 12);
    TensolveRecord r;
    r.statusToWrite = kTensolveSingular;
    RecordingTensolveScope scope(r);
    StructSharedData shared;
    a->RunStructuralAnalysis(&shared, 0);
    EXPECT_EQ(shared.status.load(), kTensolveSingular);
    EXPECT_FALSE(a->hasResults());
    EXPECT_EQ(a->GetDeformedMeshNodes(), nullptr);
    EXPECT_EQ(a->m_maxStress, 0.0);
    EXPECT_EQ(a->m_maxDisplacement, 0.0);
    ASSERT_NE(a->m_prinStrain1, nullptr);
    EXPECT_EQ(a->m_prinStrain1[11], 11.0f);
    EXPECT_EQ(a->m_wrinklingAmount[0], 4.0f);
    int n = 0;
    const std::unique_ptr<float[]> kept(a->GetPreStress(n));
    ASSERT_EQ(n, 12);
    EXPECT_EQ(kept[35], 7.0f);
}

TEST(RunStructAnalysis, MissingLoadsHoldsOrMatricesAreRefusedWithoutCallingTheSolver)
{
    // One record serves all three refusals, so the zero calls expected at the end cover each of
    // them.
    TensolveRecord r;
    RecordingTensolveScope scope(r);
    // An analysis never given its settings has no loads or holds.
    FemAnalysis bare(FemLattice(3, 4, 2.0, 3.0, 0.0).release(), "Main", 0.0, 0, false);
    StructSharedData shared;
    bare.RunStructuralAnalysis(&shared, 0);
    EXPECT_EQ(shared.status.load(), kTensolveMissingInput);
    EXPECT_FALSE(bare.hasResults());
    // Orthotropic with a material count that does not match the mesh: no matrices.
    const std::unique_ptr<FemAnalysis> a = RsaLattice();
    std::vector<Material> plies = {RsaCloth(), RsaCloth()};
    a->SetAnalysisSettingsOrtho(nullptr, 2, 1e-5f, 0.0f, 3, 1.0f, 1.0f, StructAnalysisFEM::AERO_OUTPUT, plies, 0.1f,
                                false);
    // The block is reused, and the refusal above left its status behind. Without the reset the
    // next check could pass on the old value.
    shared.status = 0;
    a->RunStructuralAnalysis(&shared, 0);
    EXPECT_EQ(shared.status.load(), kTensolveMissingInput);
    EXPECT_FALSE(a->hasResults());
    // An older archive's 4 materials on a mesh that numbers 10, a ply of material 5: the
    // thicknesses are never read from the short list.
    auto plied = FemLattice(3, 4, 2.0, 3.0, 0.0);
    plied->SetMaterialCount(10);
    for (int e = 0; e < plied->GetNumElems(); ++e)
        plied->Elem(e).plies.push_back(matPly{0.0, 5});
    FemAnalysis older(plied.release(), "Main", 0.0, 0, false);
    older.SetBattensEnabled(false);
    RsaSettle(older, Point3d(0, 10, 0));
    std::vector<Material> four(4, RsaCloth());
    older.SetAnalysisSettingsOrtho(nullptr, 2, 1e-5f, 0.0f, 3, 1.0f, 1.0f, StructAnalysisFEM::AERO_OUTPUT, four,
                                   0.1f, false);
    // Secures the case being tested: the settings keep the list as given, four entries for a mesh
    // that numbers ten. The ply's material 5 lies beyond that list, so the run has to compare the
    // counts before it looks up a thickness.
    ASSERT_EQ(older.GetOrthoMats().size(), 4u);
    shared.status = 0;
    older.RunStructuralAnalysis(&shared, 0);
    EXPECT_EQ(shared.status.load(), kTensolveMissingInput);
    EXPECT_FALSE(older.hasResults());
    EXPECT_EQ(r.calls, 0);
}

TEST(RunStructAnalysis, SharedBlockStartsZeroedAndCopiesEveryMember)
{
    // Members read with load() behave as atomics, which have no copy of their own, so the block's
    // copies must carry them across one by one. A member added to the block belongs in the
    // assignments and in the loop below.
    StructSharedData a;
    EXPECT_EQ(a.status.load(), 0);
    EXPECT_EQ(a.loadStep.load(), 0);
    EXPECT_EQ(a.residual.load(), 0.0);
    EXPECT_EQ(a.rig, nullptr);
    EXPECT_TRUE(a.message.IsEmpty());
    a.status = 3;
    a.iteration = 4;
    a.residual = 2.5;
    a.cableResidual = 1.5;
    a.message = "run";
    a.callerValues14[4] = 9;
    a.solverOption = 19;
    a.callerFlag22 = true;
    const StructSharedData b(a);
    StructSharedData c;
    c = a;
    // Checks the copy constructor and the assignment with the same expectations. The cast gives
    // both pointers one type, without which the list's element type could not be deduced.
    for (const StructSharedData* s : {&b, static_cast<const StructSharedData*>(&c)}) {
        EXPECT_EQ(s->status.load(), 3);
        EXPECT_EQ(s->iteration.load(), 4);
        EXPECT_EQ(s->residual.load(), 2.5);
        EXPECT_EQ(s->cableResidual.load(), 1.5);
        EXPECT_EQ(s->message, CString("run"));
        EXPECT_EQ(s->callerValues14[4], 9);
        EXPECT_EQ(s->solverOption, 19);
        EXPECT_TRUE(s->callerFlag22);
    }
}

TEST(RunStructAnalysis, LuffSagModelPassesItsCablesAndCouplesTheLuffFromItsLastNode)
{
    // Has to outlive the run: the shared block below receives a plain pointer to the boat's rig.
    const referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    FemAnalysis a(structtest::FemReferenceMesh(referencedesigns::SailKind::Genoa).release(), "Genoa", 0.0, 0, false);
    a.SetBattensEnabled(false);
    RsaSettle(a, Point3d(0, 1, 0));
    a.SetUseLuffSag(true);
    TensolveRecord r;
    RecordingTensolveScope scope(r);
    StructSharedData shared;
    // The luff-sag model needs both the request on the analysis and a rig in the shared block,
    // from which the cables are taken.
    shared.rig = boat.rig.get();
    a.RunStructuralAnalysis(&shared, 0);
    ASSERT_EQ(r.calls, 1);
    ASSERT_GT(r.M, 0);
    ASSERT_GT(r.B, 0);
    ASSERT_GT(r.L, 0);
    EXPECT_GT(r.supportCount, 0);
    EXPECT_EQ(r.cableKind.values.size(), static_cast<size_t>(r.B));
    // Cable nodes: x, y, z and three zeros; element numbers 1-based within the nodes.
    for (int j = 0; j < r.M; ++j)
        for (int k = 3; k < 6; ++k)
            EXPECT_EQ(r.cableNodes.values[static_cast<size_t>(6 * j + k)], 0.0);
    for (int e = 0; e < r.B; ++e) {
        EXPECT_GE(r.cableFirst.values[static_cast<size_t>(e)], 1);
        EXPECT_LE(r.cableSecond.values[static_cast<size_t>(e)], r.M);
    }
    // The first coupling is the luff's last node (the tack end); each coupled cable
    // node's reference position is its sail node's mesh position (as the solver saw
    // the mesh, luff vertical).
    int count = 0;
    const int* luff = a.GetStartingMesh()->GetLuffCurveNodeIndices(count);
    // Couplings are pairs of one-based numbers, the cable node first and the sail node second, so
    // position 1 is the sail node of the first pair. The luff list is read from its far end.
    EXPECT_EQ(r.luffCouplings.values[1], luff[count - 1] + 1);
    for (int c = 0; c < r.L; ++c) {
        const int j = r.luffCouplings.values[static_cast<size_t>(2 * c)] - 1;
        const int s = r.luffCouplings.values[static_cast<size_t>(2 * c + 1)] - 1;
        // The cable table has six values to a node and the mesh table three, hence the different
        // strides. The comparison uses the mesh recorded at the solver and not the starting mesh,
        // which has been turned back by now.
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(r.cableReference.values[static_cast<size_t>(6 * j + k)],
                      r.meshNodes.values[static_cast<size_t>(3 * s + k)]);
    }
}
