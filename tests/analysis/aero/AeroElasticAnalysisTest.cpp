#include "analysis/aero/AeroElasticAnalysis.h"

#include "analysis/aero/AeroMultiSail.h"
#include "analysis/core/Constants.h"
#include "analysis/core/LibQuorr.h"
#include "analysis/mesh/CMeshCreateUtilsBase.h"
#include "analysis/struct/RunStructAnalysis.h"
#include "analysis/struct/StructAnalysis.h"
#include "analysis/struct/StructAnalysisFEM.h"
#include "examples/reference/ReferenceDesigns.h"
#include "examples/reference/SettledLoop.h"
#include "geometry/ModelRounding.h"
#include "platform/CapturingHostMessageSink.h"
#include "platform/CapturingMessageSink.h"
#include "settings/Material.h"

#include "analysis/struct/StructFemFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {

// ---- A membrane solver double: every node of sail index i moves by (0, move[i], 0),
// ---- and the run-state word is recorded as the solver saw it.
struct ElasticLoop_SolverLog {
    std::array<double, 4> move{};
    // The sail index whose run fails; -1 for none.
    int failing = -1;
    std::vector<int> loadStepSeen;
    std::vector<int> sails;
};

ElasticLoop_SolverLog& ElasticLoop_Log()
{
    static ElasticLoop_SolverLog log;
    return log;
}

void ElasticLoop_FakeSolver(
    const int32_t*, const int32_t*, const double*, const double*, const int32_t*, const int32_t*, const int32_t*,
    std::atomic<int32_t>*, std::atomic<int32_t>* loadStep, std::atomic<double>*, std::atomic<int32_t>* status,
    const int32_t*, const int32_t* nodeCount, const int32_t*, double* nodes, float*, float*, const float*,
    const int32_t*, const int32_t*, const float*, const float*, const float*, const double*, const float*,
    const float*, const int32_t*, const float*, const float*, const int32_t*, const float*, double*, float*,
    float*, float*, float*, float*, float*, float*, float*, void*, const float*, const float*, const float*,
    const float*, const float*, const float*, const int32_t*, const int32_t*, const int32_t*, const int32_t*,
    const int32_t*, const int32_t*, const int32_t*, const int32_t*, double*, float*, float*, std::atomic<double>*,
    const int32_t* index, const int32_t*, const int32_t*, const float*, const double*, const double*, float*)
{
    ElasticLoop_SolverLog& log = ElasticLoop_Log();
    log.loadStepSeen.push_back(loadStep->load());
    log.sails.push_back(*index);
    for (int n = 0; n < *nodeCount; ++n)
        nodes[3 * n + 1] += log.move[static_cast<size_t>(*index) % log.move.size()];
    status->store(*index == log.failing ? 3 : 0);
}

// Installs the double for a test and puts the solver back after it.
struct ElasticLoop_SolverScope {
    RunStructAnalysis::SolverEntry previous;
    explicit ElasticLoop_SolverScope(std::array<double, 4> move, int failing = -1)
        : previous(RunStructAnalysis::SetSolverEntry(&ElasticLoop_FakeSolver))
    {
        ElasticLoop_Log() = ElasticLoop_SolverLog{move, failing, {}, {}};
    }
    ~ElasticLoop_SolverScope() { RunStructAnalysis::SetSolverEntry(previous); }
};

// A perRow x rows lattice in the x-z plane from x0, with a 10 m/s wind at 25 degrees.
CAeroSailData* ElasticLoop_Sail(const char* name, double x0, int perRow = 4, int rows = 3)
{
    std::vector<Point3d> nodes;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < perRow; ++c)
            nodes.emplace_back(x0 + c, 0.05 * c * (perRow - 1 - c), 1 + r);
    auto* sail = new CAeroSailData(nodes.data(), perRow, rows, nullptr, 0, 0, nullptr);
    sail->SetSailName(name);
    sail->SetWindSpeed(10);
    sail->SetWindAngle(25);
    sail->SetWakeNPoints(3);
    return sail;
}

// A membrane analysis of a 3 x 3 hand mesh with isotropic settings, with or without
// a pre-stress result.
StructAnalysisFEM* ElasticLoop_Membrane(const char* name, bool preStressed = true)
{
    auto* a = new StructAnalysisFEM(structtest::FemLattice(3, 3, 3.0, 2.0, 0.0).release(), name, 5.0, 0, false);
    Material cloth;
    a->SetAnalysisSettingsIso(nullptr, 1, 1e-3f, 10.0f, 1, 1.0f, 1.0f, StructAnalysisFEM::AERO_OUTPUT, cloth, 0.5f,
                              false);
    if (preStressed) {
        std::vector<float> stress(static_cast<size_t>(3 * a->GetNumElems()), 100.0f);
        a->SetPreStress(stress.data(), a->GetNumElems());
    }
    return a;
}

// Two sails and their membranes, the inputs of the membrane path.
struct ElasticLoop_TwoSails {
    AeroMultiSail aero;
    std::vector<StructAnalysisFEM*> membranes;
    explicit ElasticLoop_TwoSails(bool preStressed = true)
    {
        aero.AddSail(ElasticLoop_Sail("Main", 0));
        aero.AddSail(ElasticLoop_Sail("Jib", 5));
        membranes = {ElasticLoop_Membrane("Main", preStressed), ElasticLoop_Membrane("Jib", preStressed)};
    }
    ~ElasticLoop_TwoSails()
    {
        for (StructAnalysisFEM* m : membranes)
            delete m;
    }
};

// The progress messages posted so far, as their lParam.
std::vector<LPARAM> ElasticLoop_Progress(platform::CapturingHostMessageSink& host, HWND window)
{
    platform::DispatchPostedMessages();
    std::vector<LPARAM> phases;
    for (const platform::HostMessage& m : host.Posted()) {
        EXPECT_EQ(m.hWnd, window);
        EXPECT_EQ(m.message, 0x800Cu);
        EXPECT_EQ(m.wParam, 0u);
        phases.push_back(m.lParam);
    }
    return phases;
}

// Runs in a child process: the library's start-up is process-wide.
void ElasticLoop_InChild(bool (*body)())
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(body() ? 0 : 1), testing::ExitedWithCode(0), "");
}

TEST(AeroElasticAnalysisTest, WithoutStartUpTheInfoBoxShowsAndTheBuiltInToleranceAndCapServe)
{
    ElasticLoop_InChild([] {
        if (GetLibConstants())
            CloseLibQuorr();
        platform::CapturingMessageSink boxes;
        AeroElasticAnalysis bare;
        const platform::MessageBoxRequest box = boxes.Last();
        const bool fallback = boxes.Count() == 1 && box.text == "Info" &&
                              box.caption == "AeroElasticAnalysis() : Using Default Constants" &&
                              bare.GetTolerance() == 0.01 && bare.GetIterationCap() == 10;
        Constants* constants = InitLibQuorr();
        constants->SetAE_TOLL(0.2);
        constants->SetAE_nIters(3);
        AeroElasticAnalysis started;
        const bool copied = boxes.Count() == 1 && started.GetTolerance() == 0.2 && started.GetIterationCap() == 3 &&
                            started.GetNIters() == 0 && started.GetUMax() == 1.0;
        CloseLibQuorr();
        return fallback && copied;
    });
}

TEST(AeroElasticAnalysisTest, EveryMembraneIterationPostsStartAndAerodynamicsDoneAndNothingAfter)
{
    platform::CapturingMessageSink boxes;
    platform::CapturingHostMessageSink host;
    ElasticLoop_SolverScope solver({0.001, 0.001});
    ElasticLoop_TwoSails inputs;
    AeroElasticAnalysis loop(&inputs.aero, &inputs.membranes, nullptr);
    AeroElasticAnalysis::AEThreadSharedData shared;
    shared.window = platform::NewWindowHandle();
    EXPECT_TRUE(loop.RunAeroElasticFEM(&shared).Converged());
    EXPECT_EQ(ElasticLoop_Progress(host, shared.window), (std::vector<LPARAM>{1, 2}));
    EXPECT_EQ(ElasticLoop_Log().sails, (std::vector<int>{0, 1}));
    host.Clear();
    EXPECT_TRUE(loop.ContinueAeroElasticFEM(false).Converged());
    EXPECT_EQ(ElasticLoop_Progress(host, shared.window), (std::vector<LPARAM>{1, 2}));
    EXPECT_EQ(loop.GetNIters(), 2);
    EXPECT_EQ(shared.GetSailName(), "Jib");
    ASSERT_NE(loop.GetFinalAeroMulti(), nullptr);
    EXPECT_EQ(loop.GetFinalAeroMulti()->GetNumSails(), 2);
    EXPECT_TRUE(loop.GetFinalAeroMulti()->GetSail(1)->checkResultValid());
    ASSERT_NE(loop.GetFinalStructFEM(), nullptr);
    EXPECT_TRUE(loop.GetFinalStructFEM()->at(0)->hasResults());
}

TEST(AeroElasticAnalysisTest, TheMembraneMeasureIsTheLargestMovementOfAnySail)
{
    // One sail still moving 0.2 while the other has settled: not converged.
    platform::CapturingMessageSink boxes;
    struct Case {
        std::array<double, 4> move;
        bool converged;
        double measure;
    };
    for (const Case& c : {Case{{0.2, 0.001}, false, 0.2}, Case{{0.001, 0.2}, false, 0.2},
                          Case{{0.002, 0.005}, true, 0.005}}) {
        ElasticLoop_SolverScope solver(c.move);
        ElasticLoop_TwoSails inputs;
        AeroElasticAnalysis loop(&inputs.aero, &inputs.membranes, nullptr);
        AeroElasticAnalysis::AEThreadSharedData shared;
        EXPECT_EQ(loop.RunAeroElasticFEM(&shared).Converged(), c.converged);
        EXPECT_NEAR(loop.GetUMax(), c.measure, 1e-9);
    }
}

TEST(AeroElasticAnalysisTest, TheRunStateWordBecomesOneOnlyWhenItIsNotZero)
{
    platform::CapturingMessageSink boxes;
    for (int start : {0, 5}) {
        ElasticLoop_SolverScope solver({0.001, 0.001});
        ElasticLoop_TwoSails inputs;
        AeroElasticAnalysis loop(&inputs.aero, &inputs.membranes, nullptr);
        AeroElasticAnalysis::AEThreadSharedData shared;
        shared.loadStep.store(start);
        loop.RunAeroElasticFEM(&shared);
        ASSERT_EQ(ElasticLoop_Log().loadStepSeen.size(), 2u);
        EXPECT_EQ(ElasticLoop_Log().loadStepSeen[0], start == 0 ? 0 : 1);
    }
}

TEST(AeroElasticAnalysisTest, ASourceWithoutPreStressShowsTheErrorBoxAndTheRunGoesOn)
{
    platform::CapturingMessageSink boxes;
    ElasticLoop_SolverScope solver({0.001, 0.001});
    ElasticLoop_TwoSails inputs(false);
    AeroElasticAnalysis loop(&inputs.aero, &inputs.membranes, nullptr);
    boxes.Clear();
    AeroElasticAnalysis::AEThreadSharedData shared;
    EXPECT_TRUE(loop.RunAeroElasticFEM(&shared).Converged());
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_EQ(boxes.Last().text, "Error");
    EXPECT_EQ(boxes.Last().caption, "Error");
    EXPECT_EQ(ElasticLoop_Log().sails.size(), 2u);
}

TEST(AeroElasticAnalysisTest, AShortMembraneListRaisesOutOfRange)
{
    platform::CapturingMessageSink boxes;
    ElasticLoop_SolverScope solver({0.001, 0.001});
    ElasticLoop_TwoSails inputs;
    std::vector<StructAnalysisFEM*> one{inputs.membranes[0]};
    AeroElasticAnalysis loop(&inputs.aero, &one, nullptr);
    AeroElasticAnalysis::AEThreadSharedData shared;
    try {
        loop.RunAeroElasticFEM(&shared);
        ADD_FAILURE() << "no exception";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "invalid vector<T> subscript");
    }
}

TEST(AeroElasticAnalysisTest, ContinuingWithReuseAnalysesTheSameLatticesAgain)
{
    platform::CapturingMessageSink boxes;
    ElasticLoop_SolverScope solver({0.001, 0.001});
    ElasticLoop_TwoSails inputs;
    AeroElasticAnalysis loop(&inputs.aero, &inputs.membranes, nullptr);
    AeroElasticAnalysis::AEThreadSharedData shared;
    loop.RunAeroElasticFEM(&shared);
    AeroMultiSail* first = loop.GetFinalAeroMulti();
    int perRow = 0;
    int rows = 0;
    const std::vector<Point3d> before = [&] {
        const Point3d* p = first->GetSail(0)->GetInputMesh(perRow, rows);
        return std::vector<Point3d>(p, p + perRow * rows);
    }();
    EXPECT_TRUE(loop.ContinueAeroElasticFEM(true).Converged());
    EXPECT_EQ(loop.GetFinalAeroMulti(), first);
    const Point3d* after = first->GetSail(0)->GetInputMesh(perRow, rows);
    EXPECT_EQ(std::vector<Point3d>(after, after + perRow * rows), before);
    EXPECT_TRUE(first->GetSail(0)->checkResultValid());
    EXPECT_EQ(ElasticLoop_Log().sails.size(), 4u);

    EXPECT_TRUE(loop.ContinueAeroElasticFEM(false).Converged());
    EXPECT_NE(loop.GetFinalAeroMulti(), nullptr);
}

TEST(AeroElasticAnalysisTest, AFailedAerodynamicRunEndsTheIterationWithoutStructuralRuns)
{
    platform::CapturingMessageSink boxes;
    platform::CapturingHostMessageSink host;
    ElasticLoop_SolverScope solver({0.001, 0.001});
    ElasticLoop_TwoSails inputs;
    inputs.aero.GetSail(0)->SetWindSpeed(0); // no apparent wind: the wake has no time step
    AeroElasticAnalysis loop(&inputs.aero, &inputs.membranes, nullptr);
    AeroElasticAnalysis::AEThreadSharedData shared;
    shared.window = platform::NewWindowHandle();
    EXPECT_TRUE(loop.RunAeroElasticFEM(&shared).Failed());
    EXPECT_TRUE(ElasticLoop_Log().sails.empty());
    EXPECT_EQ(loop.GetUMax(), 1.0);
    EXPECT_EQ(ElasticLoop_Progress(host, shared.window), (std::vector<LPARAM>{1, 2}));
}

TEST(AeroElasticAnalysisTest, AMembraneLoopThatCannotGoOnFailsSoThatACallerContinuingUntilDoneStops)
{
    platform::CapturingMessageSink boxes;
    enum Fault { kNoSails, kNoMesh, kNoWind, kRunFails, kNoMembranes, kSailsCross };
    for (Fault fault : {kNoSails, kNoMesh, kNoWind, kRunFails, kNoMembranes, kSailsCross}) {
        ElasticLoop_SolverScope solver({0.001, 0.001}, fault == kRunFails ? 1 : -1);
        ElasticLoop_TwoSails inputs;
        AeroMultiSail empty;
        // The jib half a metre behind the main's luff passes through it: the
        // aerodynamic run is refused.
        AeroMultiSail crossing;
        crossing.AddSail(ElasticLoop_Sail("Main", 0));
        crossing.AddSail(ElasticLoop_Sail("Jib", 0.5));
        AeroMultiSail* aero = fault == kNoSails ? &empty : (fault == kSailsCross ? &crossing : &inputs.aero);
        if (fault == kNoWind)
            inputs.aero.GetSail(0)->SetWindSpeed(0);
        if (fault == kNoMesh) {
            delete inputs.membranes[1];
            inputs.membranes[1] = new StructAnalysisFEM(nullptr, "Jib", 5.0, 0, false);
        }
        AeroElasticAnalysis loop(aero, fault == kNoMembranes ? nullptr : &inputs.membranes, nullptr);
        AeroElasticAnalysis::AEThreadSharedData shared;
        AeroElasticOutcome outcome = loop.RunAeroElasticFEM(&shared);
        int continued = 0;
        while (!outcome && continued < 3) {
            outcome = loop.ContinueAeroElasticFEM(false);
            ++continued;
        }
        EXPECT_TRUE(outcome.Failed()) << fault;
        EXPECT_EQ(continued, 0) << fault;
        EXPECT_TRUE(loop.ContinueAeroElasticFEM(false).Failed()) << fault;
        EXPECT_EQ(loop.GetUMax(), 1.0) << fault;
        if (fault == kSailsCross) {
            ASSERT_NE(loop.GetFinalAeroMulti(), nullptr);
            EXPECT_EQ(loop.GetFinalAeroMulti()->GetRunStatus(), AeroMultiSail::RunStatus::SailsCross);
        }
    }
}

TEST(AeroElasticAnalysisTest, TheForceRuleJudgesEverySailTheFirstAndTheLast)
{
    // Two sails 50 m apart, each moving 1 mm an iteration: after the first iteration
    // one sail's wind freshens by a tenth, so its force grows by a fifth while the
    // other's stays within the force tolerance. The loop goes on; once the forces
    // hold again it settles.
    platform::CapturingMessageSink boxes;
    for (int freshened : {0, 1}) {
        SCOPED_TRACE(freshened);
        ElasticLoop_SolverScope solver({0.001, 0.001});
        AeroMultiSail aero;
        aero.AddSail(ElasticLoop_Sail("Main", 0));
        aero.AddSail(ElasticLoop_Sail("Jib", 50));
        std::vector<std::unique_ptr<StructAnalysisFEM>> owned;
        std::vector<StructAnalysisFEM*> membranes;
        for (const char* name : {"Main", "Jib"}) {
            owned.emplace_back(ElasticLoop_Membrane(name));
            membranes.push_back(owned.back().get());
        }
        AeroElasticAnalysis loop(&aero, &membranes, nullptr);
        AeroElasticAnalysis::AEThreadSharedData shared;
        ASSERT_TRUE(loop.RunAeroElasticFEM(&shared).Converged());
        auto forces = [&] {
            std::vector<Point3d> f;
            for (int k = 0; k < 2; ++k)
                f.push_back(loop.GetFinalAeroMulti()->GetSail(k)->GetForce());
            return f;
        };
        const std::vector<Point3d> before = forces();
        loop.GetFinalAeroMulti()->GetSail(freshened)->SetWindSpeed(11);
        EXPECT_FALSE(loop.ContinueAeroElasticFEM(false));
        const std::vector<Point3d> after = forces();
        const int other = 1 - freshened;
        EXPECT_LT((after[other] - before[other]).norm(),
                  AeroElasticAnalysis::GetForceTolerance() * before[other].norm());
        EXPECT_NEAR(loop.GetForceChange(), (after[freshened] - before[freshened]).norm() / before[freshened].norm(),
                    1e-12);
        EXPECT_GT(loop.GetForceChange(), 0.1);
        EXPECT_TRUE(loop.ContinueAeroElasticFEM(false).Converged());
    }
}

// The loop run until it settles, as the demonstration runs it: every iteration is told
// in turn, from the second on with the sail whose force vector changed most (the share
// the loop's own force rule judges); sails that move 1 mm settle, sails that move
// 0.2 m an iteration never do and the run ends at the loop's cap.
TEST(AeroElasticAnalysisTest, RunUntilSettledTellsEachIterationAndEndsSettledOrAtTheCap)
{
    platform::CapturingMessageSink boxes;
    const struct {
        double move;
        referencedesigns::LoopEnd end;
    } cases[] = {{0.001, referencedesigns::LoopEnd::Settled}, {0.2, referencedesigns::LoopEnd::Capped}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.move);
        ElasticLoop_SolverScope solver({c.move, c.move});
        ElasticLoop_TwoSails sails;
        AeroElasticAnalysis loop(&sails.aero, &sails.membranes, nullptr);
        AeroElasticAnalysis::AEThreadSharedData shared;
        std::vector<referencedesigns::LoopIteration> told;
        const referencedesigns::LoopRun run =
            referencedesigns::RunLoopUntilSettled(loop, shared, [&](const referencedesigns::LoopIteration& it) {
                told.push_back(it);
                EXPECT_NEAR(it.movement, c.move, 1e-9);
                if (it.number > 1) {
                    EXPECT_NEAR(it.forceChange, loop.GetForceChange(), 1e-12);
                }
            });
        EXPECT_EQ(run.end, c.end);
        ASSERT_EQ(static_cast<int>(told.size()), run.iterations);
        ASSERT_FALSE(told.empty());
        for (size_t i = 0; i < told.size(); ++i) {
            EXPECT_EQ(told[i].number, static_cast<int>(i) + 1);
            EXPECT_EQ(told[i].mostChanged >= 0, i > 0);
        }
        if (c.end == referencedesigns::LoopEnd::Capped)
            EXPECT_EQ(run.iterations, loop.GetIterationCap());
        else
            EXPECT_LT(run.iterations, loop.GetIterationCap());
    }
}

TEST(AeroElasticAnalysisTest, AGroupLoadStaysAsItWasSetOverTheIterations)
{
    // The same two sails with and without a 1000 N halyard on the main's head: the
    // solver double moves both alike, so their wind loads agree and the loads differ
    // by the halyard alone, in every iteration (the loads are blended from the second).
    platform::CapturingMessageSink boxes;
    ElasticLoop_SolverScope solver({0.2, 0.2});
    ElasticLoop_TwoSails plain;
    ElasticLoop_TwoSails hoisted;
    AppliedLoadDisplacement halyard;
    halyard.SetLoad(Point3d(0, 0, 1000));
    hoisted.membranes[0]->SetAppliedLoad(halyard, StructAnalysisFEM::GROUP_HEAD);
    AeroElasticAnalysis without(&plain.aero, &plain.membranes, nullptr);
    AeroElasticAnalysis with(&hoisted.aero, &hoisted.membranes, nullptr);
    AeroElasticAnalysis::AEThreadSharedData shared;
    EXPECT_FALSE(without.RunAeroElasticFEM(&shared));
    EXPECT_FALSE(with.RunAeroElasticFEM(&shared));
    for (int iteration = 1; iteration <= 3; ++iteration) {
        SCOPED_TRACE(iteration);
        const StructAnalysisFEM& a = *without.GetFinalStructFEM()->at(0);
        const StructAnalysisFEM& b = *with.GetFinalStructFEM()->at(0);
        ASSERT_EQ(a.GetNumNodes(), b.GetNumNodes());
        const std::vector<int>& head = b.GetStartingMesh()->GetHeadNodeVec();
        Point3d pull;
        for (int n = 0; n < b.GetNumNodes(); ++n) {
            const Point3d extra = b.GetLoads()[n] - a.GetLoads()[n];
            if (std::find(head.begin(), head.end(), n) == head.end()) {
                EXPECT_LT(extra.norm(), 1e-9) << "node " << n;
            }
            pull += extra;
        }
        EXPECT_NEAR(pull.z, 1000.0, 1e-6);
        EXPECT_NEAR(std::hypot(pull.x, pull.y), 0.0, 1e-6);
        // The jib has no halyard and gets none.
        const Point3d* jibA = without.GetFinalStructFEM()->at(1)->GetLoads();
        const Point3d* jibB = with.GetFinalStructFEM()->at(1)->GetLoads();
        EXPECT_EQ(std::vector<Point3d>(jibA, jibA + a.GetNumNodes()), std::vector<Point3d>(jibB, jibB + a.GetNumNodes()));
        if (iteration < 3) {
            EXPECT_FALSE(without.ContinueAeroElasticFEM(false));
            EXPECT_FALSE(with.ContinueAeroElasticFEM(false));
        }
    }
}

TEST(AeroElasticAnalysisTest, ANullMembraneKeepsItsSailsLatticeAndTakesNoPart)
{
    platform::CapturingMessageSink boxes;
    ElasticLoop_SolverScope solver({0.001, 0.3});
    ElasticLoop_TwoSails inputs;
    std::vector<StructAnalysisFEM*> mainOnly{inputs.membranes[0], nullptr};
    AeroElasticAnalysis loop(&inputs.aero, &mainOnly, nullptr);
    AeroElasticAnalysis::AEThreadSharedData shared;
    EXPECT_TRUE(loop.RunAeroElasticFEM(&shared).Converged());
    EXPECT_EQ(ElasticLoop_Log().sails, (std::vector<int>{0}));
    ASSERT_EQ(loop.GetFinalAeroMulti()->GetNumSails(), 2);
    EXPECT_EQ(loop.GetFinalStructFEM()->at(1), nullptr);
    EXPECT_TRUE(loop.GetFinalAeroMulti()->GetSail(1)->checkResultValid());
}

} // namespace

namespace {

// A 5 x 5 grid analysis of a 2 x 2 metre sail, held all round, and a one-sail input.
struct ElasticLoop_Grid {
    Material cloth;
    std::unique_ptr<StructAnalysis> grid;
    AeroMultiSail aero;
    ElasticLoop_Grid()
    {
        cloth.SetYoungs(1e8);
        cloth.SetPoisson(0.3);
        cloth.SetThicknessSI(1e-3);
        std::vector<Point3d> nodes;
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 5; ++c)
                nodes.emplace_back(0.5 * c, 0.02 * c * (4 - c) * r * (4 - r) / 4, 1 + 0.5 * r);
        std::array<bool, StructAnalysis::kFlagCount> held;
        held.fill(true);
        grid = std::make_unique<StructAnalysis>(nodes.data(), 5, 5, held.data(), nullptr, &cloth);
        // Tensioned before the wind: the loop takes its stresses as the first pre-stress.
        std::vector<double> tension;
        for (int e = 0; e < grid->GetNumElements(); ++e)
            tension.insert(tension.end(), {1e6, 1e6, 0.0});
        const bool tensioned = grid->RunAnalysis(1, tension.data());
        EXPECT_TRUE(tensioned) << grid->GetRunMessage().GetString();
        aero.AddSail(ElasticLoop_Sail("Main", 0, 3, 3));
    }
};

// The grid solver reports its iterations on the standard output; the tests keep it quiet.
struct ElasticLoop_Quiet {
    ElasticLoop_Quiet() { testing::internal::CaptureStdout(); }
    ~ElasticLoop_Quiet() { (void)testing::internal::GetCapturedStdout(); }
};

TEST(AeroElasticAnalysisTest, TheInFileLoopRunsUntilTheGridSettlesAndSumsEachNodesMovement)
{
    platform::CapturingMessageSink boxes;
    ElasticLoop_Quiet quiet;
    ElasticLoop_Grid in;
    AeroElasticAnalysis loop(&in.aero, in.grid.get());
    ASSERT_TRUE(loop.RunAeroElastic().Converged());
    EXPECT_GT(loop.GetNIters(), 1);
    EXPECT_LE(loop.GetNIters(), 10);
    EXPECT_LT(loop.GetUMax(), 0.01);
    EXPECT_EQ(loop.GetLatticeNodesPerRow(), 5);
    EXPECT_EQ(loop.GetLatticeRows(), 5);
    ASSERT_NE(loop.GetFinalStruct(), nullptr);
    ASSERT_NE(loop.GetFinalAeroMulti(), nullptr);
    // The new sail read the grid as a doubled lattice and took the first sail's flow.
    const CAeroSailData* sail = loop.GetFinalAeroMulti()->GetSail(0);
    EXPECT_EQ(sail->GetCells().size(), 4u);
    EXPECT_EQ(sail->GetWindAngle(), 25.0);
    EXPECT_EQ(sail->GetWakeNPoints(), 3u);

    int count = 0;
    const std::unique_ptr<double[]> totals(loop.GetDisplacementTotal(count));
    ASSERT_EQ(count, 25);
    // Held edges never move; every free node moved in every iteration, by at least
    // its last movement.
    const std::unique_ptr<double[]> last(loop.GetFinalStruct()->GetDisplacementTotal(&count));
    EXPECT_EQ(totals[0], 0.0);
    EXPECT_GE(totals[12], last[12]);
    EXPECT_GT(totals[12], 0.0);
    const double* largest = std::max_element(totals.get(), totals.get() + 25);
    EXPECT_EQ(loop.GetMaxDispTotal(), *largest);
    EXPECT_EQ(loop.GetMaxDispTotalNode(), largest - totals.get());
    int perRow = 0;
    int rows = 0;
    const std::unique_ptr<Point3d[]> grid(loop.GetFinalStruct()->GetDisplacedNodes(&perRow, &rows));
    EXPECT_EQ(loop.GetMaxDispTotalPosition(), grid[static_cast<size_t>(loop.GetMaxDispTotalNode())]);

    // Settled already: continuing runs nothing more.
    const int iterations = loop.GetNIters();
    EXPECT_TRUE(loop.ContinueAeroElastic().Converged());
    EXPECT_EQ(loop.GetNIters(), iterations);

    loop.SetDispTotal(std::vector<double>(25, 1.0), 1.0, 25);
    EXPECT_EQ(loop.GetMaxDispTotalPosition(), Point3d());
    AeroElasticAnalysis bare;
    EXPECT_EQ(bare.GetMaxDispTotalPosition(), Point3d());
}

TEST(AeroElasticAnalysisTest, TheInFileLoopRunsTheReferenceMainsGridInTheSheetedPairsFlowUntilItSettles)
{
    // The reference main's surface grid (7 x 13) under the flow of the sheeted pair (the
    // main at 8 degrees, the genoa at 20, 30 degrees and 8 m/s, as the demonstration
    // flies them), held at its luff, foot, clew and head and tensioned to 1 MPa first, as
    // the demonstration's grid step holds it. Every grid run of the loop balances its aero
    // loads until the sail settles: the old element failed the first run, and with the
    // old line search, which crawled where the leech wrinkles, the new element did too.
    platform::CapturingMessageSink boxes;
    // The solver's progress lines are kept off the test's output; its failures are not.
    std::optional<ElasticLoop_Quiet> quiet(std::in_place);
    const referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::vector<std::unique_ptr<CBasicSail>> sails;
    for (auto kind : {referencedesigns::SailKind::Main, referencedesigns::SailKind::Genoa}) {
        sails.push_back(boat.Sail(kind));
        sails.back()->rebuild_surface();
    }
    const std::vector<CBasicSail*> list = {sails[0].get(), sails[1].get()};
    CMeshCreateUtilsBase settings;
    AeroMultiSail pair;
    const double sheeting[] = {8.0, 20.0};
    for (int k = 0; k < 2; ++k) {
        CAeroSailData* lattice = settings.GetNewAeroMesh(list, boat.rig.get(), k);
        ASSERT_NE(lattice, nullptr);
        lattice->SetSheetingAngle(sheeting[k]);
        lattice->SetWindAngle(30);
        lattice->SetWindSpeed(8);
        pair.AddSail(lattice);
    }
    const int nc = 7;
    const int nr = 13;
    const std::vector<Point3d> nodes = referencedesigns::SurfaceGridMetres(*sails[0], nc, nr);
    ASSERT_EQ(nodes.size(), static_cast<size_t>(nc * nr));
    const Material cloth("Demo polyester", 1e9, 0.3, 0.3, 0.35 * 1000.0 / Material::SMOZTOGSM_FACTOR,
                         Material::ISOTROPIC, false);
    std::array<bool, StructAnalysis::kFlagCount> held{};
    for (int group : {StructAnalysis::LUFF, StructAnalysis::FOOT, StructAnalysis::CLEW, StructAnalysis::HEAD})
        for (int d = 0; d < 3; ++d)
            held[static_cast<size_t>(3 * group + d)] = true;
    // Blown out first by 20 N a node, as the demonstration's grid step blows it: tensioned
    // alone, its roach would fall in behind the straight line of its free leech.
    auto* blown = new Point3d[nodes.size()];
    for (std::size_t n = 0; n < nodes.size(); ++n)
        blown[n] = Point3d(0.0, 20.0, 0.0);
    StructAnalysis grid(nodes.data(), nc, nr, held.data(), blown, &cloth);
    std::vector<double> tension;
    for (int e = 0; e < grid.GetNumElements(); ++e)
        tension.insert(tension.end(), {1e6, 1e6, 0.0});
    ASSERT_TRUE(grid.RunAnalysis(10, tension.data())) << grid.GetRunMessage().GetString();

    AeroElasticAnalysis loop(&pair, &grid);
    const AeroElasticOutcome outcome = loop.RunAeroElastic();
    quiet.reset();
    ASSERT_FALSE(outcome.Failed()) << (loop.GetFinalStruct() ? loop.GetFinalStruct()->GetRunMessage().GetString() : "");
    EXPECT_TRUE(outcome.Converged());
    ASSERT_NE(loop.GetFinalStruct(), nullptr);
    EXPECT_GE(loop.GetNIters(), 2);
    EXPECT_LT(loop.GetUMax(), 0.01);

    // The wind's pressure pushes the grid the way the lattice's force pushes the sail,
    // not the reverse, and lands on every node of the grid, not on the lattice's corners
    // alone. The held edges take their share straight to the spars: the free nodes carry
    // the rest of the lattice's force.
    const std::vector<double>& loads = loop.GetFinalStruct()->GetLoadVector();
    ASSERT_EQ(loads.size(), static_cast<size_t>(3 * nc * nr));
    const Point3d force = loop.GetFinalAeroMulti()->GetSail(0)->GetForce();
    Point3d free;
    for (int n = 0; n < nc * nr; ++n)
        free += Point3d(loads[3 * n], loads[3 * n + 1], loads[3 * n + 2]);
    const double along = free.dot(force) / force.normSquared();
    EXPECT_GT(along, 0.8);
    EXPECT_LT(along, 1.0);
    EXPECT_LT((free - force * along).norm(), 0.1 * free.norm());
    const int between = 5 * nc + 3;  // odd row, odd column
    EXPECT_GT(Point3d(loads[3 * between], loads[3 * between + 1], loads[3 * between + 2]).dot(force), 0.0);

    // Settled, the cloth lies within decimetres of its blown shape: the leech, which the
    // wind loads less than the even blowing did, comes back and the draft deepens. The
    // loop's own total sums each run's movement, which overshoots and comes back before
    // it settles, so it is at least as large.
    int perRow = 0;
    int rows = 0;
    const std::unique_ptr<Point3d[]> blownShape(grid.GetDisplacedNodes(&perRow, &rows));
    const std::unique_ptr<Point3d[]> settled(loop.GetFinalStruct()->GetDisplacedNodes(&perRow, &rows));
    ASSERT_EQ(perRow * rows, nc * nr);
    double moved = 0.0;
    for (int n = 0; n < nc * nr; ++n)
        moved = std::max(moved, (settled[n] - blownShape[n]).norm());
    EXPECT_GT(moved, 0.05);
    EXPECT_LT(moved, 0.3);
    EXPECT_GE(loop.GetMaxDispTotal(), moved);
}

TEST(AeroElasticAnalysisTest, TheToleranceAndTheCapDecideWhetherTheInFileLoopRunsAtAll)
{
    ElasticLoop_InChild([] {
        platform::CapturingMessageSink boxes;
        ElasticLoop_Quiet quiet;
        Constants* constants = InitLibQuorr();
        // A loop that can run no iteration and has not settled cannot go on: it
        // fails, so that a caller continuing it until it is done stops.
        struct Case {
            double tolerance;
            int cap;
            AeroElasticOutcome result;
            int iterations;
        };
        bool all = true;
        for (const Case& c : {Case{1.0, 10, AeroElasticOutcome::kFailed, 0},
                              Case{1.5, 10, AeroElasticOutcome::kConverged, 0},
                              Case{0.01, 0, AeroElasticOutcome::kFailed, 0}}) {
            constants->SetAE_TOLL(c.tolerance);
            constants->SetAE_nIters(c.cap);
            ElasticLoop_Grid in;
            AeroElasticAnalysis loop(&in.aero, in.grid.get());
            all = all && loop.RunAeroElastic() == c.result && loop.GetNIters() == c.iterations &&
                  loop.GetFinalStruct() == nullptr && loop.GetFinalAeroMulti() == nullptr &&
                  loop.ContinueAeroElastic() == c.result;
        }
        // A cap of one: one iteration a call, the totals that one run's movements.
        constants->SetAE_TOLL(0.01);
        constants->SetAE_nIters(1);
        ElasticLoop_Grid in;
        AeroElasticAnalysis loop(&in.aero, in.grid.get());
        const bool first = !loop.RunAeroElastic() && loop.GetNIters() == 1;
        int count = 0;
        const std::unique_ptr<double[]> one(loop.GetFinalStruct()->GetDisplacementTotal(&count));
        // The totals start from the tensioned grid's own movements.
        int inputCount = 0;
        const std::unique_ptr<double[]> before(in.grid->GetDisplacementTotal(&inputCount));
        std::vector<double> expected(one.get(), one.get() + count);
        for (int n = 0; n < count && n < inputCount; ++n)
            expected[n] = before[n] + one[n];
        const bool summed = loop.GetDispTotal() == expected;
        loop.ContinueAeroElastic();
        const bool continued = loop.GetNIters() == 2 && loop.GetDispTotal()[12] > one[12];
        CloseLibQuorr();
        return all && first && summed && continued;
    });
}

TEST(AeroElasticAnalysisTest, TheInFileLoopRefusesInputsItCannotRunAndStopsWhenTheAerodynamicsFail)
{
    platform::CapturingMessageSink boxes;
    ElasticLoop_Quiet quiet;
    {
        ElasticLoop_Grid in;
        AeroMultiSail empty;
        AeroElasticAnalysis loop(&empty, in.grid.get());
        EXPECT_TRUE(loop.RunAeroElastic().Failed());
        EXPECT_TRUE(loop.ContinueAeroElastic().Failed());
        EXPECT_EQ(loop.GetNIters(), 0);
    }
    {
        // An even grid is no doubled lattice.
        Material cloth;
        std::vector<Point3d> nodes;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                nodes.emplace_back(c, 0, r + 1);
        std::array<bool, StructAnalysis::kFlagCount> held;
        held.fill(true);
        StructAnalysis even(nodes.data(), 4, 4, held.data(), nullptr, &cloth);
        ElasticLoop_Grid in;
        AeroElasticAnalysis loop(&in.aero, &even);
        EXPECT_TRUE(loop.RunAeroElastic().Failed());
        EXPECT_EQ(loop.GetNIters(), 0);
    }
    {
        ElasticLoop_Grid in;
        in.aero.GetSail(0)->SetWindSpeed(0);
        AeroElasticAnalysis loop(&in.aero, in.grid.get());
        EXPECT_TRUE(loop.RunAeroElastic().Failed());
        EXPECT_EQ(loop.GetNIters(), 1);
        EXPECT_EQ(loop.GetUMax(), 1.0);
        EXPECT_EQ(loop.GetFinalStruct(), nullptr);
        ASSERT_NE(loop.GetFinalAeroMulti(), nullptr);
        EXPECT_FALSE(loop.GetFinalAeroMulti()->GetSail(0)->checkResultValid());
    }
}

} // namespace

namespace {

// The hand lattice of the loop's tests raised 1 m, so that a heeled lattice over it
// stays clear of the water plane.
class ElasticLoop_RaisedMesh : public structtest::StructHandMesh {
public:
    ElasticLoop_RaisedMesh(std::vector<Point3d> nodes, const std::vector<std::array<int, 3>>& triangles)
        : StructHandMesh(Raised(std::move(nodes)), triangles)
    {
    }

private:
    static std::vector<Point3d> Raised(std::vector<Point3d> nodes)
    {
        for (Point3d& p : nodes)
            p.z += 1.0;
        return nodes;
    }
};

} // namespace

TEST(AeroElasticAnalysisTest, TheMembraneRunTakesTheAeroPressuresTurnedBackIntoItsOwnFrame)
{
    // A flat 3 m x 2 m membrane in the x-z plane (luff at x = 0 from z = 1 to 3) and a
    // flat lattice on it as the rig holds it: turned by the sheeting about that luff and
    // heeled about x. The loads the structural run is given are normal to the membrane
    // and add up to the aerodynamic force turned back by the same angles.
    platform::CapturingMessageSink boxes;
    struct Case {
        double sheeting;
        double heel;
    };
    for (const Case& c : {Case{10, 0}, Case{-10, 0}, Case{10, 10}}) {
        SCOPED_TRACE(testing::Message() << "sheeting " << c.sheeting << ", heel " << c.heel);
        ElasticLoop_SolverScope solver({0.001});
        const double s = c.sheeting * modelunits::kDegree;
        const double h = c.heel * modelunits::kDegree;
        const Point3d tack(0, 0, 1);
        const Point3d head(0, 0, 3);
        std::vector<Point3d> nodes;
        for (int r = 0; r < 5; ++r)
            for (int col = 0; col < 7; ++col)
                nodes.push_back(Point3d(0.5 * col, 0, 1 + 0.5 * r).rotateAbout(tack, head, s).rotateX(-h));
        AeroMultiSail aero;
        auto* sail = new CAeroSailData(nodes.data(), 7, 5, nullptr, 0, 0, nullptr);
        sail->SetSailName("Main");
        sail->SetWindSpeed(10);
        sail->SetWindAngle(25);
        sail->SetWakeNPoints(3);
        sail->SetHeel(c.heel);
        aero.AddSail(sail);
        auto* membrane = new StructAnalysisFEM(
            structtest::FemLattice<ElasticLoop_RaisedMesh>(7, 5, 3.0, 2.0, 0.0).release(), "Main", c.sheeting, 0,
            false);
        Material cloth;
        membrane->SetAnalysisSettingsIso(nullptr, 1, 1e-3f, 10.0f, 1, 1.0f, 1.0f, StructAnalysisFEM::AERO_OUTPUT,
                                         cloth, 0.5f, false);
        std::vector<float> stress(static_cast<size_t>(3 * membrane->GetNumElems()), 100.0f);
        membrane->SetPreStress(stress.data(), membrane->GetNumElems());
        std::vector<StructAnalysisFEM*> membranes{membrane};

        AeroElasticAnalysis loop(&aero, &membranes, nullptr);
        AeroElasticAnalysis::AEThreadSharedData shared;
        loop.RunAeroElasticFEM(&shared);
        ASSERT_NE(loop.GetFinalStructFEM(), nullptr);
        const StructAnalysisFEM& run = *loop.GetFinalStructFEM()->at(0);
        const Point3d* loads = run.GetLoads();
        ASSERT_NE(loads, nullptr);
        Point3d total;
        for (int n = 0; n < run.GetNumNodes(); ++n) {
            EXPECT_LE(std::fabs(loads[n].x), 1e-9 * std::fabs(loads[n].y) + 1e-12) << "node " << n;
            EXPECT_LE(std::fabs(loads[n].z), 1e-9 * std::fabs(loads[n].y) + 1e-12) << "node " << n;
            total += loads[n];
        }
        const Point3d force = loop.GetFinalAeroMulti()->GetSail(0)->GetForce();
        // The luff runs through the origin: the force turns as the points do.
        const Point3d back = force.rotateX(h).rotateAbout(tack, head, -s);
        EXPECT_NEAR(std::fabs(back.x) + std::fabs(back.z), 0.0, 1e-9 * force.norm());
        // Every cell's force reaches the nodes whole.
        EXPECT_NEAR(total.y / back.y, 1.0, 1e-9);
        for (StructAnalysisFEM* m : membranes)
            delete m;
    }
}

TEST(AeroElasticAnalysisTest, AMembraneCoarserThanItsLatticeTakesTheLatticesForceWholeWhereItActs)
{
    // A flat 3 m x 2 m sail at a high angle (its luff carries the highest pressures) as
    // a lattice of 12 x 8 cells, and its membrane as 2 x 2 squares of two triangles: few
    // nodes under a pressure that changes fast along the chord.
    for (double angle : {12.0, 30.0}) {
        SCOPED_TRACE(angle);
        std::vector<Point3d> nodes;
        for (int r = 0; r <= 8; ++r)
            for (int c = 0; c <= 12; ++c)
                nodes.emplace_back(0.25 * c, 0, 1 + 0.25 * r);
        AeroMultiSail aero;
        auto* sail = new CAeroSailData(nodes.data(), 13, 9, nullptr, 0, 0, nullptr);
        sail->SetWindSpeed(10);
        sail->SetWindAngle(angle);
        sail->SetWakeNPoints(3);
        aero.AddSail(sail);
        aero.Initalise(false);
        ASSERT_TRUE(aero.DoAnalysis());
        const auto mesh = structtest::FemLattice<ElasticLoop_RaisedMesh>(3, 3, 3.0, 2.0, 0.0);
        const std::unique_ptr<Point3d[]> loads(AeroElasticAnalysis::MembraneLoads(*sail, *mesh, 0.0));
        ASSERT_NE(loads, nullptr);
        // The force and its moment about the tack, from the cells and from the nodes.
        const Point3d tack(0, 0, 1);
        Point3d force, moment, total, turning;
        int cells = 0;
        const std::unique_ptr<Point3d[]> pressure(sail->GetPressure(&cells, false));
        for (int k = 0; k < cells; ++k) {
            const AeroCell& cell = *sail->GetCells()[static_cast<size_t>(k)];
            force += pressure[k] * cell.area;
            moment += (cell.centre - tack).cross_prod(pressure[k] * cell.area);
        }
        for (int n = 0; n < mesh->GetNumNodes(); ++n) {
            total += loads[n];
            turning += (mesh->GetNodes3d()[n] - tack).cross_prod(loads[n]);
        }
        EXPECT_NEAR((total - force).norm(), 0.0, 1e-9 * force.norm());
        EXPECT_NEAR((turning - moment).norm(), 0.0, 0.03 * moment.norm()) << turning.x << " " << moment.x;
    }
}
