// The rig beam analysis' solver call: every argument as the solver receives it, in a
// static and a buckling run, the solution taken back, the runs that fail or are refused,
// and whole solves on our own solver.
#include "RigModelProbe.h"

#include "rig/RigCable.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <thread>
#include <vector>

namespace rigsolvercalltest {

// What one call passed, copied out; and what the double writes back.
struct SolverCall {
    // E counts the elements, N the nodes and S the supported nodes among them; RecordingSolver
    // takes the length of each copied array from these three, so they must be read first.
    int E = 0, N = 0, S = 0, steps = 0;
    double dampingSquared = 0, minimumError = 0;
    // Per element: one value each of modulus, area and section moments, six end values and 36
    // matrix values. Per node: six loads and six prescribed values, three translations and then
    // three rotations.
    std::vector<float> youngs, shear, loads, endValues, area, mx, my, mz, prescribed, matrices;
    // The node and degree-of-freedom numbers in these arrays count from 1, so 0 in links means no
    // link, while the tests' own positions count from 0.
    std::vector<int32_t> first, second, kinds, links, restraints, buckled, runners;
    std::vector<double> state, reference;
    int32_t solverSetting = 0, analysisKind = 0, modeCount = 0, runnerCount = 0;
    float increment = 0;
    // Copy turns a null pointer into an empty vector, which a zero length would give too, so null
    // is recorded on its own.
    bool factorsNull = false, modesNull = false, runnersNull = false;
};

// One call's record plus the scripted answer. A second call overwrites last, so a test that needs
// both runs must read the first before starting the next.
struct SolverDouble {
    int calls = 0;
    SolverCall last;
    // Runs inside the call with the output arrays; the default reports success.
    std::function<void(int32_t* word, int32_t* steps, float* loads, float* ends, double* state, int32_t* buckled,
                       double* factors, double* modes)>
        respond;
};

// The solver entry has no argument for a context pointer, so the double finds its record through
// this global. SolverScope sets it; the double must not be called while it is null.
SolverDouble* gDouble = nullptr;

// The foot left to the step's restraints alone: a supported node is held whole.
void FreeTheFoot(RigModelProbe& model, int id)
{
    // This is a local copy of the node, so the change takes effect only once SetNode writes it
    // back.
    Node foot = model.NodeOf(id);
    foot.setIsSupported(false);
    model.getNodes().SetNode(foot);
}

// Takes the values out of the caller's array, because the pointers are not kept past the call. A
// null pointer gives an empty vector whatever n is.
template <typename T>
std::vector<T> Copy(const T* p, int n)
{
    return p == nullptr ? std::vector<T>{} : std::vector<T>(p, p + n);
}

// Stands in for the solver with the same argument list. It copies every input first and only then
// lets respond write, because loads, ends, state and buckled are both read and overwritten;
// copying later would record the answer in place of the input.
extern "C" void RecordingSolver(const int32_t* E, const int32_t* N, const int32_t* S, const int32_t* steps,
                                const double* dampingSquared, const double* minimumError, const float* youngs,
                                const float* shear, float* loads, float* ends, const int32_t* first,
                                const int32_t* second, const float* area, const float* mx, const float* my,
                                const float* mz, double* state, const double* reference, const int32_t* setting,
                                int32_t* stepCount, const int32_t* kind, int32_t* word, const int32_t* kinds,
                                const int32_t* links, const int32_t* restraints, const float* prescribed,
                                const float* matrices, const float* increment, const int32_t* modeCount,
                                double* factors, double* modes, int32_t* buckled, const int32_t* runners,
                                const int32_t* runnerCount)
{
    SolverDouble& d = *gDouble;
    ++d.calls;
    SolverCall& c = d.last;
    c.E = *E, c.N = *N, c.S = *S, c.steps = *steps;
    c.dampingSquared = *dampingSquared, c.minimumError = *minimumError;
    c.youngs = Copy(youngs, c.E), c.shear = Copy(shear, c.E), c.area = Copy(area, c.E);
    c.mx = Copy(mx, c.E), c.my = Copy(my, c.E), c.mz = Copy(mz, c.E);
    c.loads = Copy(loads, 6 * c.N), c.endValues = Copy(ends, 6 * c.E);
    c.first = Copy(first, c.E), c.second = Copy(second, c.E), c.kinds = Copy(kinds, c.E);
    c.state = Copy(state, 6 * c.N), c.reference = Copy(reference, 6 * c.N);
    c.links = Copy(links, 6 * c.N), c.restraints = Copy(restraints, 6 * c.N), c.prescribed = Copy(prescribed, 6 * c.N);
    c.matrices = Copy(matrices, 36 * c.E);
    // Flags exist for the free nodes only. The supported ones are sorted last, so the first N - S
    // nodes are covered, six flags each.
    c.buckled = Copy(buckled, 6 * (c.N - c.S));
    c.solverSetting = *setting, c.analysisKind = *kind, c.modeCount = *modeCount, c.increment = *increment;
    c.runnerCount = *runnerCount;
    c.runners = Copy(runners, 3 * c.runnerCount);
    c.factorsNull = factors == nullptr, c.modesNull = modes == nullptr, c.runnersNull = runners == nullptr;
    // A respond function must store the result word itself; success is filled in only when there
    // is none. The store is atomic because another thread may be reading the word during the call.
    if (d.respond)
        d.respond(word, stepCount, loads, ends, state, buckled, factors, modes);
    else
        std::atomic_ref<int32_t>(*word).store(kMastBeamSuccess);
}

// Installs the double for one test and puts our solver back afterwards.
struct SolverScope {
    // The record lives inside the scope, so the scope must outlast every RunAnalysis that is meant
    // to reach the double. Use one scope at a time: the destructor clears gDouble and does not
    // bring back an earlier one.
    SolverDouble solver;
    CBeamAnalysisNew::SolverEntry previous;
    SolverScope()
    {
        // The record is in place before the double can be reached through the entry.
        gDouble = &solver;
        previous = CBeamAnalysisNew::SetSolverEntry(&RecordingSolver);
    }
    ~SolverScope()
    {
        // The reverse order of the constructor: the double is taken out of use first, then its
        // record is dropped, so it is never installed with a null gDouble.
        CBeamAnalysisNew::SetSolverEntry(previous);
        gDouble = nullptr;
    }
};

// Gives the same section to all elements present at the time of the call; those added later keep
// their own values. The x moment is twice the other two, which lets a test tell mx from my.
void GiveSection(RigModelProbe& model, double youngs, double iy)
{
    // Bound by reference, so the elements are changed in place and need no writing back.
    for (auto& [id, e] : model.getElements().getElements()) {
        e.youngs = youngs;
        e.shear = youngs / 2.6;
        e.area = 1e-3;
        e.staticMoment = Point3d(2 * iy, iy, iy);
    }
}

// A 10 m mast of two elements on a step 0.3 m forward of its foot, a collar node at
// 5 m, a crane of laminate at the top, a stay from the top to a junction and on to the
// deck (its second element turned in the sorted list), four constraints of each type
// and two runner branches, one of them without its element.
struct MarshalModel {
    // Declared before the model, which takes its address: members are built in this order and
    // destroyed in reverse, so the rig outlives the model.
    CRigData rig;
    RigModelProbe model{std::vector<StructAnalysisFEM*>{}, &rig};
    std::vector<int> mast;
    int step = -1, crane = -1, junction = -1, deck = -1, stayUpper = -1, stayLower = -1, laminate = -1;
    std::vector<int> tied;

    // Builds the model in an order the tests count on. The step link is added before GiveSection
    // so that it gets a section, the crane and the stay after it so that they keep theirs. The
    // elements come to 6: two of the mast, the step link, the crane and two of the stay.
    MarshalModel()
    {
        mast = model.AddStraightMast(0, {0.0, 5.0, 10.0});
        model.AssignKeyNodeIndices(0);
        model.GetMastData(0).SetMastStepOffset(0.3);
        model.AddMastStepLink(0);
        step = model.getNodes().GetKeyNodeID("MAST_STEP");
        model.getNodes().AddKeyNodeID("COLLAR", mast[1]);
        Nodes& nodes = model.getNodes();
        Node c(Point3d(1, 0, 10), false);
        crane = nodes.addNode(c);
        Node j(Point3d(2, 0, 5), false);
        junction = nodes.addNode(j);
        // Supported, which with the mast foot makes the two nodes that the solver gets as S.
        Node dk(Point3d(3, 0, 0), true);
        deck = nodes.addNode(dk);
        // Eight loose nodes, used in pairs: tied[0] with tied[1], tied[2] with tied[3] and so on.
        // No element joins them, so their links come from the constraints alone.
        for (int i = 0; i < 8; ++i) {
            Node t(Point3d(-1 - i, 0, 2), false);
            tied.push_back(nodes.addNode(t));
        }
        GiveSection(model, 7e10, 1e-6);
        Elements& elements = model.getElements();
        BeamElem lam(BeamElem::Crane, 0.1, 0.1, mast[2], crane, 0, 0);
        // Values 1 to 36 in order, so a shifted or transposed matrix would show. A filled matrix
        // is what makes this element a laminate for the solver call.
        lam.elasticMatrix.assign(36, 0.0f);
        for (int k = 0; k < 36; ++k)
            lam.elasticMatrix[static_cast<size_t>(k)] = static_cast<float>(k + 1);
        laminate = elements.addElement(lam);
        BeamElem upper(BeamElem::Cable, 0.01, 0.01, mast[2], junction, -1, 0);
        upper.youngs = 1.5e11, upper.area = 7e-5;
        stayUpper = elements.addElement(upper);
        // Listed from the deck up, while the upper part runs from the masthead down to the
        // junction. The sort has to swap the ends of this one so that the stay runs on in one
        // direction.
        BeamElem lower(BeamElem::Cable, 0.01, 0.01, deck, junction, -1, 0);
        lower.youngs = 1.5e11, lower.area = 7e-5;
        stayLower = elements.addElement(lower);
        // The position in this list picks the pair: type i ties tied[2i] to tied[2i + 1], so the
        // first ball joint joins tied[4] and tied[5].
        const InternalConstraints::ConstraintType types[] = {
            InternalConstraints::FreeAboutX, InternalConstraints::FreeAboutY, InternalConstraints::BoomBallJoint,
            InternalConstraints::GaffBallJoint};
        for (int i = 0; i < 4; ++i)
            model.getConstraints().add(tied[2 * i], tied[2 * i + 1], types[i]);
        model.getNodes().AddKeyNodeID("GAFF_LOW_CORNER_0", crane);

        // The cable's points are whole numbers of 1/100000 m: 500000 is 5 m and 200000 is 2 m, so
        // this branch runs level for 2 m from the mast's middle node to the junction.
        RigCable branch(Point3i(0, 0, 500000), Point3i(200000, 0, 500000), RigCable::Deflector, RigCable::Mast,
                        RigCable::Junction);
        // The index is an element ID and ties the cable to its beam element. No element has the ID
        // 9999, which gives the branch that cannot be found.
        branch.setIndex(stayUpper);
        RigCable lost = branch;
        lost.setIndex(9999);
        RigCable off = branch;
        off.setIsEnabled(false);
        // The order matters to the tests: the disabled cable sits between the other two, so the
        // lost branch is cable 2 in this list but the second entry of the runners passed to the
        // solver.
        model.getRigCables().addCable(branch);
        model.getRigCables().addCable(off);
        model.getRigCables().addCable(lost);

        // Three kinds of load on one node, each along its own axis, so that a missing one shows:
        // their sum is (100, 3, -10), and the safety factor of 2 below makes it (200, 6, -20).
        Node top = model.NodeOf(mast[2]);
        top.SetSailLoad(Point3d(100, 0, 0));
        top.SetWeightLoad(Point3d(0, 0, -10));
        top.SetDragLoad(Point3d(0, 3, 0));
        top.setMoment(Point3d(0, 5, 0));
        nodes.SetNode(top);

        CBeamAnalysisMastData& md = model.GetMastData(0);
        // Only the y value is set, so that swapping y and z on the way to the solver would show in
        // the step's restraints.
        md.SetMastStepConstraints(Point3i(0, 1, 0));
        md.SetFootIsForce(true);
        md.SetDispFoot(250.0);
        md.SetDispJack(0.01);
        md.SetZrotationType(CBeamAnalysisMastData::HeldAtAngle);
        md.SetZrotationAngle(0.05);
        md.SetUseCollarConstraint(true);
        md.SetDispCollar(0.02);
        model.setBucklingSafetyFactor(2.0);
        model.SetDamping(3.0);
        model.SetMinErr(1e-4);
        model.SetNstep(40);
    }

    // The node's place in the current order, counted from 0. IDs stay the same but places do not:
    // the foot was added first and yet stands at N - 2 when the solver is called. Ask again after
    // anything that may reorder the nodes.
    int Pos(int id) { return model.getNodes().getNodeIndexFromID(id); }
};

} // namespace rigsolvercalltest

using namespace rigsolvercalltest;

// Checks the flat arrays one group at a time: sizes and settings, node loads and state, elements,
// constraint links, step and collar, then the runners. Places are looked up after the run, when
// the nodes stand in the order the solver saw.
TEST(RigSolverCall, AStaticRunPassesTheModelAsFlatArrays)
{
    SolverScope scope;
    MarshalModel m;
    CBeamAnalysisNew::ThreadSharedData d;
    d.solverSetting = 7;
    ASSERT_TRUE(m.model.RunAnalysis(&d));
    ASSERT_EQ(scope.solver.calls, 1);
    const SolverCall& c = scope.solver.last;

    const int N = static_cast<int>(m.model.getNodes().getNodes().size());
    EXPECT_EQ(c.N, N);
    EXPECT_EQ(c.S, 2); // the mast foot and the deck end
    EXPECT_EQ(c.E, 6);
    EXPECT_EQ(c.steps, 40);
    // The model's damping of 3 is passed squared.
    EXPECT_EQ(c.dampingSquared, 9.0);
    EXPECT_EQ(c.minimumError, 1e-4);
    EXPECT_EQ(c.solverSetting, 7);
    EXPECT_EQ(c.analysisKind, 1);
    EXPECT_EQ(d.analysisKind, 1);
    EXPECT_EQ(d.iterations, 10);
    EXPECT_EQ(d.loadSteps, 40);
    // A static run asks for no modes, and passes a zero increment and null mode arrays.
    EXPECT_EQ(c.modeCount, 0);
    EXPECT_EQ(c.increment, 0.0f);
    EXPECT_TRUE(c.factorsNull);
    EXPECT_TRUE(c.modesNull);
    ASSERT_EQ(c.buckled.size(), static_cast<size_t>(6 * (N - 2)));

    // Supported nodes last; loads and moments by the safety factor.
    EXPECT_EQ(m.Pos(m.mast[0]), N - 2);
    // Both supported nodes fill the last two places, the foot ahead of the deck end.
    EXPECT_EQ(m.Pos(m.deck), N - 1);
    const int top = m.Pos(m.mast[2]);
    const std::vector<float> topLoad(c.loads.begin() + 6 * top, c.loads.begin() + 6 * top + 6);
    // Forces (100, 3, -10) and the moment (0, 5, 0), all times 2.
    EXPECT_EQ(topLoad, (std::vector<float>{200, 6, -20, 0, 10, 0}));
    const std::vector<double> topState(c.state.begin() + 6 * top, c.state.begin() + 6 * top + 6);
    // Without an earlier solution the state starts at the node's built position with no rotation,
    // and the reference is the same.
    EXPECT_EQ(topState, (std::vector<double>{0, 0, 10, 0, 0, 0}));
    EXPECT_EQ(std::vector<double>(c.reference.begin() + 6 * top, c.reference.begin() + 6 * top + 6), topState);

    // Sorted: the two mast elements, the crane, the step attachment, then the stay,
    // whose lower element is turned to run on from the junction.
    EXPECT_EQ(c.kinds, (std::vector<int32_t>{0, 0, 0, 1, 2, 2}));
    // Positions count from 0 and the solver's node numbers from 1, hence the added 1 here and
    // below.
    EXPECT_EQ(c.first[0], m.Pos(m.mast[0]) + 1);
    EXPECT_EQ(c.second[1], m.Pos(m.mast[2]) + 1);
    EXPECT_EQ(c.first[3], m.Pos(m.mast[0]) + 1);
    EXPECT_EQ(c.second[3], m.Pos(m.step) + 1);
    EXPECT_EQ(c.first[4], m.Pos(m.mast[2]) + 1);
    EXPECT_EQ(c.second[4], m.Pos(m.junction) + 1);
    EXPECT_EQ(c.first[5], m.Pos(m.junction) + 1);
    EXPECT_EQ(c.second[5], m.Pos(m.deck) + 1);
    // The model holds doubles and the solver takes floats, so these are compared within float
    // rounding.
    EXPECT_FLOAT_EQ(c.youngs[0], 7e10f);
    EXPECT_FLOAT_EQ(c.area[0], 1e-3f);
    EXPECT_FLOAT_EQ(c.mx[0], 2e-6f);
    EXPECT_FLOAT_EQ(c.my[0], 1e-6f);
    // The laminate crane: -1 for its modulus, its 36 values, no area.
    EXPECT_EQ(c.youngs[2], -1.0f);
    EXPECT_EQ(c.area[2], 0.0f);
    EXPECT_EQ(c.matrices[36 * 2 + 0], 1.0f);
    // The crane is third in the sorted order, so its block starts at 72. Ordinary elements leave
    // their blocks at zero, as the next check shows for the first one.
    EXPECT_EQ(c.matrices[36 * 2 + 35], 36.0f);
    EXPECT_EQ(c.matrices[0], 0.0f);

    // Constraint links: translations always, rotations by type.
    auto links = [&](int id) {
        // The six links of one node: which degree of freedom of another node each of its own
        // follows.
        const int p = 6 * m.Pos(id);
        return std::vector<int32_t>(c.links.begin() + p, c.links.begin() + p + 6);
    };
    // Here k runs from 1 to 6, giving numbers that count from 1: for a node at place 2, its x
    // translation is 13 and its z rotation is 18.
    auto dof = [&](int id, int k) { return 6 * m.Pos(id) + k; };
    // The second node of each pair is the one followed. The links are stored at the first node,
    // and the second has none of its own.
    const int b0 = m.tied[1], b1 = m.tied[3], b2 = m.tied[5], b3 = m.tied[7];
    EXPECT_EQ(links(m.tied[0]), (std::vector<int32_t>{dof(b0, 1), dof(b0, 2), dof(b0, 3), 0, dof(b0, 5), dof(b0, 6)}));
    EXPECT_EQ(links(m.tied[2]), (std::vector<int32_t>{dof(b1, 1), dof(b1, 2), dof(b1, 3), dof(b1, 4), 0, dof(b1, 6)}));
    // With no boom element at the joint, all three rotations stay free.
    // ABoomsGooseneckHoldsTheRotationAboutItsAxis covers the case with a boom.
    EXPECT_EQ(links(m.tied[4]), (std::vector<int32_t>{dof(b2, 1), dof(b2, 2), dof(b2, 3), 0, 0, 0}));
    EXPECT_EQ(links(m.tied[6]), (std::vector<int32_t>{dof(b3, 1), dof(b3, 2), dof(b3, 3), 0, 0, 0}));
    EXPECT_EQ(links(b0), (std::vector<int32_t>(6, 0)));

    // The step: held, rotations x from c.z and y from c.y, the foot a force, the jack a
    // displacement, the axis rotation held at its angle. The collar: x and y held, and
    // its axis rotation free because the angle is not 0.
    const int s = 6 * m.Pos(m.step);
    EXPECT_EQ(std::vector<int32_t>(c.restraints.begin() + s, c.restraints.begin() + s + 6),
              (std::vector<int32_t>{0, 1, 1, 0, 1, 1}));
    // The foot force goes in as given, not doubled by the safety factor as the node loads are. For
    // the same reason the step's x restraint above is 0: a force acts there in place of a set
    // displacement.
    EXPECT_EQ(c.loads[static_cast<size_t>(s)], 250.0f);
    EXPECT_EQ(c.prescribed[static_cast<size_t>(s + 2)], 0.01f);
    EXPECT_EQ(c.prescribed[static_cast<size_t>(s + 5)], 0.05f);
    const int k = 6 * m.Pos(m.mast[1]);
    EXPECT_EQ(std::vector<int32_t>(c.restraints.begin() + k, c.restraints.begin() + k + 6),
              (std::vector<int32_t>{1, 1, 0, 0, 0, 0}));
    // The collar's displacement is prescribed along x, where the node is held.
    EXPECT_EQ(c.prescribed[static_cast<size_t>(k)], 0.02f);
    // The gaff corner key node is held athwartships.
    EXPECT_EQ(c.restraints[static_cast<size_t>(6 * m.Pos(m.crane) + 1)], 1);

    // Runner branches of the enabled cables: found, and (-1, -1, -1) for the missing
    // element.
    EXPECT_EQ(c.runnerCount, 2);
    // The last number of a triple is the element's place in the sorted order, counted from 1: the
    // stay's upper part comes after the two mast elements, the crane and the step link, so it is
    // 5. The disabled cable leaves no entry.
    EXPECT_EQ(c.runners, (std::vector<int32_t>{m.Pos(m.mast[1]) + 1, m.Pos(m.mast[0]) + 1, 5, -1, -1, -1}));
}

// Runs the four combinations of rotation type and angle. The step is held about z whenever the
// type is HeldAtAngle; the collar follows only at an angle of 0, as it would otherwise work
// against the turn set at the step.
TEST(RigSolverCall, TheCollarHoldsItsAxisOnlyAtAZeroHeldAngle)
{
    struct Case {
        CBeamAnalysisMastData::ZRotationType type;
        double angle;
        int stepHeld;
        float stepAngle;
        int collarHeld;
    };
    const Case cases[] = {
        {CBeamAnalysisMastData::HeldAtAngle, 0.0, 1, 0.0f, 1},
        {CBeamAnalysisMastData::HeldAtAngle, 0.05, 1, 0.05f, 0},
        {CBeamAnalysisMastData::Free, 0.0, 0, 0.0f, 0},
        {CBeamAnalysisMastData::Free, 0.05, 0, 0.0f, 0},
    };
    for (const Case& t : cases) {
        SolverScope scope;
        // A new model for each case, since a run leaves its results and its sorting in the model.
        MarshalModel m;
        m.model.GetMastData(0).SetZrotationType(t.type);
        m.model.GetMastData(0).SetZrotationAngle(t.angle);
        CBeamAnalysisNew::ThreadSharedData d;
        ASSERT_TRUE(m.model.RunAnalysis(&d));
        const SolverCall& c = scope.solver.last;
        const size_t s = 6 * static_cast<size_t>(m.Pos(m.step));
        EXPECT_EQ(c.restraints[s + 5], t.stepHeld) << t.type << " " << t.angle;
        // A free mast passes 0 even with an angle of 0.05 set: the angle counts only when the
        // rotation is held.
        EXPECT_EQ(c.prescribed[s + 5], t.stepAngle) << t.type << " " << t.angle;
        EXPECT_EQ(c.restraints[6 * static_cast<size_t>(m.Pos(m.mast[1])) + 5], t.collarHeld)
            << t.type << " " << t.angle;
    }
}

// Fills the outputs with values that name their own index, so each result read back from the model
// tells which slot it came from.
TEST(RigSolverCall, TheSolutionIsTakenBackInSortedOrder)
{
    SolverScope scope;
    MarshalModel m;
    scope.solver.respond = [](int32_t* word, int32_t*, float* loads, float* ends, double* state, int32_t* buckled,
                              double*, double*) {
        // The call's sizes are already in last here, because the double records its inputs before
        // it runs respond.
        const int N = gDouble->last.N, E = gDouble->last.E;
        for (int i = 0; i < 6 * N; ++i) {
            state[i] = 100.0 + i;
            loads[i] = static_cast<float>(-i);
        }
        for (int j = 0; j < 6 * E; ++j)
            ends[j] = static_cast<float>(1000 + j);
        // The fifth flag of the node at place 1. One flag out of a node's six is enough to mark
        // the node as buckled.
        buckled[6 * 1 + 4] = 1;
        std::atomic_ref<int32_t>(*word).store(kMastBeamSuccess);
    };
    CBeamAnalysisNew::ThreadSharedData d;
    ASSERT_TRUE(m.model.RunAnalysis(&d));
    EXPECT_TRUE(m.model.GetHasResults());
    EXPECT_TRUE(m.model.GetHasStressResults());
    EXPECT_TRUE(m.model.GetPanelResultsStale());

    const int top = m.Pos(m.mast[2]);
    const Node n = m.model.NodeOf(m.mast[2]);
    // Six state values per node: with the top at place 1 its position would be (106, 107, 108) and
    // its rotations (109, 110, 111). The loads count down the same way, and only the three forces
    // are checked.
    EXPECT_EQ(n.getFinalPos(), Point3d(100 + 6 * top, 101 + 6 * top, 102 + 6 * top));
    EXPECT_EQ(n.getTheta(), Point3d(103 + 6 * top, 104 + 6 * top, 105 + 6 * top));
    EXPECT_EQ(n.getFinalLoad(), Point3d(-6 * top, -6 * top - 1, -6 * top - 2));
    std::vector<bool> buckled;
    for (const Node& node : m.model.getNodes().getNodes())
        buckled.push_back(node.GetBuckled());
    EXPECT_TRUE(buckled[1]);
    EXPECT_EQ(std::count(buckled.begin(), buckled.end(), true), 1);

    // The stay's lower element came back turned, with the sixth set of end results.
    BeamElem lower;
    // Looked up by the ID from before the sort, which still finds the element although its ends
    // were swapped.
    ASSERT_TRUE(m.model.getElements().getElement(m.stayLower, lower));
    EXPECT_EQ(lower.node0Id, m.junction);
    EXPECT_EQ(lower.node1Id, m.deck);
    // The sixth element's values start at 1000 + 6 * 5 = 1030. The six are the axial force, three
    // moments at the first end and two at the second, whose x moment stays 0.
    EXPECT_EQ(lower.axialForce, 1030.0);
    EXPECT_EQ(lower.endMoment0, Point3d(1031, 1032, 1033));
    EXPECT_EQ(lower.endMoment1, Point3d(0, 1034, 1035));
    // The largest mast displacement, at the node that moved most: the foot, which the
    // supports put last and so got the largest values.
    const double foot = 6.0 * m.Pos(m.mast[0]);
    // The foot was built at the origin, so its displacement equals its new position. The position
    // kept with the maximum is the one before loading.
    EXPECT_DOUBLE_EQ(m.model.GetMastData(0).GetMaxDisp(), Point3d(100 + foot, 101 + foot, 102 + foot).norm());
    EXPECT_EQ(m.model.GetMastData(0).GetMaxDispPos(), Point3d(0, 0, 0));
}

// Three runs on one model: a static one to leave a solution behind, a buckling run that must start
// from it, and a static run that must not disturb the modes.
TEST(RigSolverCall, ABucklingRunStartsFromTheSolutionAndKeepsItsModes)
{
    SolverScope scope;
    MarshalModel m;
    // A static solution first: the top moved 1 m aft, the mast elements carrying 500 N.
    scope.solver.respond = [](int32_t* word, int32_t*, float*, float* ends, double* state, int32_t*, double*,
                              double*) {
        // Adds to the state that was passed in, so each node moves 1 m in x from where it stood
        // and nothing else changes.
        for (int i = 0; i < gDouble->last.N; ++i)
            state[6 * i] += 1.0;
        ends[0] = 500.0f;
        ends[3] = 7.0f;
        std::atomic_ref<int32_t>(*word).store(kMastBeamSuccess);
    };
    CBeamAnalysisNew::ThreadSharedData d;
    ASSERT_TRUE(m.model.RunAnalysis(&d));

    m.model.SetBucklingAnalysis(true);
    m.model.SetBucklingLoadIncrement(0.05);
    scope.solver.respond = [](int32_t* word, int32_t* steps, float*, float*, double*, int32_t*, double* factors,
                              double* modes) {
        // Both arrays have room for 16 modes, though the count passed is 8. The double fills all
        // 16, and the model is expected to keep all of them.
        const int N = gDouble->last.N;
        for (int f = 0; f < 16; ++f)
            factors[f] = 1.5 + f;
        // Each value is its own index, so a mode vector read back shows its block and its node.
        for (int k = 0; k < 16 * 6 * N; ++k)
            modes[k] = k;
        std::atomic_ref<int32_t>(*steps).store(12);
        std::atomic_ref<int32_t>(*word).store(kMastBeamSuccess);
    };
    ASSERT_TRUE(m.model.RunAnalysis(&d));
    const SolverCall& c = scope.solver.last;
    const int N = c.N;
    EXPECT_EQ(c.analysisKind, 5);
    EXPECT_EQ(c.modeCount, 8);
    EXPECT_FLOAT_EQ(c.increment, 0.05f);
    EXPECT_FALSE(c.factorsNull);
    EXPECT_FALSE(c.modesNull);
    const int top = m.Pos(m.mast[2]);
    // The state holds the deformed x of 1 while the reference keeps the built x of 0; a static
    // first run passes the two alike.
    EXPECT_EQ(c.state[6 * static_cast<size_t>(top)], 1.0);
    EXPECT_EQ(c.reference[6 * static_cast<size_t>(top)], 0.0);
    // The end values of the static solution come in as input, so buckling starts from the loaded
    // elements.
    EXPECT_EQ(c.endValues[0], 500.0f);
    EXPECT_EQ(c.endValues[3], 7.0f);

    ASSERT_TRUE(m.model.GetBucklingResults().has_value());
    EXPECT_EQ(m.model.GetBucklingResults()->size(), 16u);
    EXPECT_EQ(m.model.GetBucklingResults()->at(3), 4.5);
    EXPECT_EQ(m.model.GetBucklingBlock2().size(), static_cast<size_t>(16 * 6 * N));
    m.model.SetBucklingResultsIndex(0);
    // The load starts at 1 and grows by the increment at each step: 12 steps of 0.05 give 1.6.
    EXPECT_NEAR(m.model.GetBucklingLoadFinal(), 1.0 + 12 * 0.05, 1e-12);
    // Mode n of a free node i from the n-th block of 6N values.
    const Node n = m.model.NodeOf(m.mast[2]);
    // Modes are numbered from 1: mode 1 starts at the node's own offset and mode 8 lies seven
    // blocks of 6N values further on.
    const double base = 6.0 * top;
    EXPECT_EQ(n.GetBucklingVec(1), Point3d(base, base + 1, base + 2));
    EXPECT_EQ(n.GetBucklingVec(8), Point3d(7.0 * 6 * N + base, 7.0 * 6 * N + base + 1, 7.0 * 6 * N + base + 2));

    // A static run afterwards passes no buckling arrays and keeps the modes.
    m.model.SetBucklingAnalysis(false);
    // Without a respond function the double reports success and leaves the arrays as they were
    // passed.
    scope.solver.respond = nullptr;
    ASSERT_TRUE(m.model.RunAnalysis(&d));
    EXPECT_TRUE(scope.solver.last.factorsNull);
    EXPECT_TRUE(scope.solver.last.modesNull);
    EXPECT_EQ(m.model.GetBucklingResults()->at(3), 4.5);
    EXPECT_EQ(m.model.NodeOf(m.mast[2]).GetBucklingVec(1), Point3d(base, base + 1, base + 2));
}

// The double spoils the first value of its outputs and then reports that it did not converge.
// Neither a static nor a buckling run may let those values into the model.
TEST(RigSolverCall, AFailedSolveWritesNothingBack)
{
    SolverScope scope;
    MarshalModel m;
    scope.solver.respond = [](int32_t* word, int32_t* steps, float* loads, float* ends, double* state, int32_t*,
                              double* factors, double*) {
        state[0] = 1e9;
        loads[0] = 1e9f;
        ends[0] = 1e9f;
        // The factors are null in the static pass, so they may be written only in the buckling
        // one.
        if (factors != nullptr)
            factors[0] = 1e9;
        std::atomic_ref<int32_t>(*steps).store(3);
        std::atomic_ref<int32_t>(*word).store(kMastBeamNotConverged);
    };
    for (bool buckling : {false, true}) {
        m.model.SetBucklingAnalysis(buckling);
        // New shared data for each pass, so the word and step count read below belong to this run.
        CBeamAnalysisNew::ThreadSharedData d;
        EXPECT_FALSE(m.model.RunAnalysis(&d)) << buckling;
        EXPECT_FALSE(m.model.GetHasResults());
        // The failure stays readable for the caller, with the step at which the solver stopped,
        // although the model takes nothing.
        EXPECT_EQ(d.ReadSolverWord(), kMastBeamNotConverged);
        EXPECT_EQ(d.ReadStepCount(), 3);
        for (const Node& n : m.model.getNodes().getNodes()) {
            // A node without a solution gives its built position as its final one.
            EXPECT_EQ(n.getFinalPos(), n.getPosition());
            EXPECT_EQ(n.getFinalLoad(), Point3d(0, 0, 0));
        }
        for (const auto& [id, e] : m.model.getElements().getElements())
            EXPECT_EQ(e.axialForce, 0.0);
        EXPECT_FALSE(m.model.GetBucklingResults().has_value());
        EXPECT_TRUE(m.model.GetBucklingBlock2().empty());
    }
}

// Each case leaves one reference to a node that does not exist: from an element, a constraint, a
// step key set to -1, and a step key whose node was removed. The run must stop before the solver
// is called.
TEST(RigSolverCall, AModelNamingAMissingNodeIsRefusedUnsolved)
{
    struct Case {
        const char* what;
        std::function<void(MarshalModel&)> spoil;
    };
    const Case cases[] = {
        {"element", [](MarshalModel& m) {
             BeamElem e(BeamElem::Cable, 0.01, 0.01, m.mast[2], 12345, -1, 0);
             m.model.getElements().addElement(e);
         }},
        {"constraint", [](MarshalModel& m) { m.model.getConstraints().add(m.tied[0], 777, InternalConstraints::FreeAboutX); }},
        {"mast step", [](MarshalModel& m) { m.model.getNodes().AddKeyNodeID("MAST_STEP", -1); }},
        {"removed step node", [](MarshalModel& m) { m.model.getNodes().removeNode(m.step); }},
    };
    for (const Case& c : cases) {
        SolverScope scope;
        // Built anew for each case, so that only one reference is spoiled at a time.
        MarshalModel m;
        c.spoil(m);
        CBeamAnalysisNew::ThreadSharedData d;
        EXPECT_FALSE(m.model.RunAnalysis(&d)) << c.what;
        // As the double was never called, the bad-input word below must come from RunAnalysis
        // itself.
        EXPECT_EQ(scope.solver.calls, 0) << c.what;
        EXPECT_EQ(d.ReadSolverWord(), kMastBeamBadInput) << c.what;
        EXPECT_FALSE(m.model.GetHasResults()) << c.what;
    }
}

// Holds the solver in mid-run on a second thread while this one reads the shared word and step
// count, then lets it finish.
TEST(RigSolverCall, AWatchingThreadSeesTheSolverWordAndStepCount)
{
    SolverScope scope;
    MarshalModel m;
    std::atomic<bool> release{false};
    scope.solver.respond = [&release](int32_t* word, int32_t* steps, float*, float*, double*, int32_t*, double*,
                                      double*) {
        // The word is stored before the count. The watcher waits for the count of 5 and then reads
        // the word, so it must already find the running value; the other order could let it read
        // too early.
        std::atomic_ref<int32_t>(*word).store(kMastBeamRunning);
        std::atomic_ref<int32_t>(*steps).store(5);
        while (!release.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::atomic_ref<int32_t>(*word).store(kMastBeamSuccess);
    };
    CBeamAnalysisNew::ThreadSharedData d;
    bool solved = false;
    // The flag solved is an ordinary bool: the worker writes it, and this thread reads it only
    // after join, which orders the two.
    std::thread worker([&] { solved = m.model.RunAnalysis(&d); });
    while (d.ReadStepCount() != 5)
        std::this_thread::yield();
    // Checked before release is set, since the double may store success at any time after that.
    EXPECT_EQ(d.ReadSolverWord(), kMastBeamRunning);
    release.store(true);
    worker.join();
    EXPECT_TRUE(solved);
    EXPECT_EQ(d.ReadSolverWord(), kMastBeamSuccess);
}

// Calls SetResults directly with null flags and modes. Marks from an earlier run must survive,
// while positions are still taken from the state.
TEST(RigSolverCall, SetResultsWithoutFlagsOrModesLeavesThemAlone)
{
    MarshalModel m;
    Node top = m.model.NodeOf(m.mast[2]);
    top.SetBuckled(true);
    top.SetBucklingVec(Point3d(1, 2, 3), 2);
    m.model.getNodes().SetNode(top);
    const size_t N = m.model.getNodes().getNodes().size();
    // The end values follow the sorted elements, so the array is sized from that list, six per
    // element.
    const size_t E = m.model.getElements().GetSortedElements().size();
    std::vector<double> state(6 * N, 0.5);
    std::vector<float> ends(6 * E, 2.0f);
    std::vector<float> loads(6 * N, 3.0f);
    m.model.SetResults(state.data(), ends.data(), loads.data(), nullptr, nullptr, 0);
    const Node after = m.model.NodeOf(m.mast[2]);
    EXPECT_TRUE(after.GetBuckled());
    EXPECT_EQ(after.GetBucklingVec(2), Point3d(1, 2, 3));
    EXPECT_EQ(after.getFinalPos(), Point3d(0.5, 0.5, 0.5));
    // SetResults marks nothing solved itself.
    EXPECT_FALSE(m.model.GetHasResults());
}

// All nodes are put at the origin, so no length could come from them; the lost cable has to fall
// back on its own two points.
TEST(RigSolverCall, ACableWithoutAFinalLengthTakesItsGeometricLength)
{
    MarshalModel m;
    // The first branch's element exists (0.2 m between its nodes as built, 0 after a
    // solve that moved neither); the last names no element.
    const size_t N = m.model.getNodes().getNodes().size();
    const size_t E = m.model.getElements().GetSortedElements().size();
    std::vector<double> state(6 * N, 0.0);
    std::vector<float> ends(6 * E, 0.0f);
    std::vector<float> loads(6 * N, 0.0f);
    m.model.SetResults(state.data(), ends.data(), loads.data(), nullptr, nullptr, 0);
    // The third cable added, whose index matches no element.
    const RigCable& lost = m.model.getRigCables().getRigCable(2);
    // From x = 0 to x = 200000 at the same height, which is 2 m.
    EXPECT_NEAR(lost.getCableProperties().GetFinalLength(), 2.0, 1e-12);
}

// Works out the expected moments by hand from the angles between neighbouring segments, going up
// from the foot.
TEST(RigSolverCall, InitialMomentsFollowTheAftFaceBend)
{
    CRigData rig;
    RigModelProbe model{std::vector<StructAnalysisFEM*>{}, &rig};
    // A mast bent aft at its middle node by 0.1 m.
    model.AddMastData(CBeamAnalysisMastData(&rig, 0));
    model.AddSolidPolyline({Point3d(0, 0, 0), Point3d(0.1, 0, 5), Point3d(0, 0, 10), Point3d(0, 0, 15)},
                           {Point2d(0.2, 0.1), Point2d(0.2, 0.1), Point2d(0.2, 0.1), Point2d(0.2, 0.1)},
                           BeamElem::MastSegment, RigModelProbe::NotTied, false, true, 0, false, "MAST", 0);
    GiveSection(model, 7e10, 1e-6);
    model.ComputeMoments();
    const std::vector<int> ids = model.getElements().GetKeyElemPolyline("MAST");
    std::vector<BeamElem> e(3);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(model.getElements().getElement(ids[static_cast<size_t>(i)], e[static_cast<size_t>(i)]));
    // Nothing lies below the first element to bend against, so its lower end has no initial
    // moment.
    EXPECT_EQ(e[0].initialMomentY0, 0.0);
    // The segments as (x, z) steps: (0.1, 5), then (-0.1, 5), then (0, 5). The bend at the middle
    // node is about 0.04 rad in size.
    const double theta1 = Point2d(-0.1, 5).angle_between(Point2d(0.1, 5));
    const double theta2 = Point2d(0, 5).angle_between(Point2d(-0.1, 5));
    const double delta1 = theta1;
    // Each joint's share is its bend less the share already given to the joint below, so an error
    // low on the mast carries upwards.
    const double delta2 = theta2 - delta1;
    const double L1 = std::sqrt(0.01 + 25);
    EXPECT_NEAR(e[1].initialMomentY0, 2 * 7e10 * 1e-6 * delta1 / L1, 1e-9);
    EXPECT_NEAR(e[1].initialMomentY1, -e[1].initialMomentY0, 1e-12);
    EXPECT_NEAR(e[2].initialMomentY0, 2 * 7e10 * 1e-6 * delta2 / 5.0, 1e-9);
}

// No SolverScope here, so the run goes through our own solver and is compared with the formulas
// for a beam held at one end.
TEST(RigSolverCall, ACantileverMastBendsAsBeamTheorySays)
{
    CRigData rig;
    RigModelProbe model{std::vector<StructAnalysisFEM*>{}, &rig};
    std::vector<double> heights;
    for (int i = 0; i <= 10; ++i)
        heights.push_back(i * 1.0);
    const std::vector<int> ids = model.AddStraightMast(0, heights);
    // The step has to do the holding here. A foot left supported would be fixed whatever the
    // step's constraints say, and they would go untested.
    FreeTheFoot(model, ids.front());
    model.AssignKeyNodeIndices(0);
    model.AddMastStepLink(0);
    const double E = 7e10, I = 1e-5, P = 100.0;
    GiveSection(model, E, I);
    CBeamAnalysisMastData& md = model.GetMastData(0);
    // Both horizontal rotations are held, and the rotation about z is held at 0 below; without
    // them the mast would turn about its foot and not bend.
    md.SetMastStepConstraints(Point3i(1, 1, 1));
    md.SetZrotationType(CBeamAnalysisMastData::HeldAtAngle);
    md.SetZrotationAngle(0.0);
    Node tip = model.NodeOf(ids.back());
    tip.SetExternalLoad(Point3d(P, 0, 0));
    model.getNodes().SetNode(tip);

    CBeamAnalysisNew::ThreadSharedData d;
    ASSERT_TRUE(model.RunAnalysis(&d)) << d.ReadSolverWord();
    // P L^3 / (3 E I) with L = 10 m, so 1000 is L cubed: 100000 / 2100000 is about 0.048 m.
    const double expected = P * 1000.0 / (3 * E * I);
    const Node solved = model.NodeOf(ids.back());
    EXPECT_NEAR(solved.getFinalPos().x, expected, expected * 0.01);
    EXPECT_NEAR(model.GetMastData(0).GetMaxDisp(), expected, expected * 0.01);
    // The foot element carries the tip load's moment P L at the foot.
    BeamElem foot;
    ASSERT_TRUE(model.getElements().getElement(model.getElements().GetKeyElemPolyline("MAST").front(), foot));
    // The larger of the two bending moments is taken, so the check does not depend on which local
    // axis the element bends about.
    const double footMoment = std::max(std::fabs(foot.endMoment0.y), std::fabs(foot.endMoment0.z));
    // P L is 100 N times 10 m, 1000 N m, allowed 2 percent either way.
    EXPECT_NEAR(footMoment, P * 10.0, P * 10.0 * 0.02);
}

// The same kind of mast with the step's rotations let go, again on our own solver. It has no
// stable position under a side load, so the run must fail and leave the nodes where they were
// built.
TEST(RigSolverCall, AMechanismFailsOnOurSolverWithNothingWrittenBack)
{
    CRigData rig;
    RigModelProbe model{std::vector<StructAnalysisFEM*>{}, &rig};
    const std::vector<int> ids = model.AddStraightMast(0, {0.0, 5.0, 10.0});
    FreeTheFoot(model, ids.front());
    model.AssignKeyNodeIndices(0);
    model.AddMastStepLink(0);
    GiveSection(model, 7e10, 1e-5);
    // Pinned at the foot, free to turn about both horizontal axes: the mast topples.
    CBeamAnalysisMastData& md = model.GetMastData(0);
    md.SetMastStepConstraints(Point3i(0, 0, 0));
    Node tip = model.NodeOf(ids.back());
    tip.SetExternalLoad(Point3d(50, 0, 0));
    model.getNodes().SetNode(tip);

    CBeamAnalysisNew::ThreadSharedData d;
    EXPECT_FALSE(model.RunAnalysis(&d));
    // Which failure is reported is left open; it only must not be success.
    EXPECT_NE(d.ReadSolverWord(), kMastBeamSuccess);
    EXPECT_FALSE(model.GetHasResults());
    for (const Node& n : model.getNodes().getNodes())
        EXPECT_EQ(n.getFinalPos(), n.getPosition());
}

// A boom on its gooseneck: swing and lift stay free, and its roll is held through the
// rotation component nearest its own axis, whichever way it is sheeted.
TEST(RigSolverCall, ABoomsGooseneckHoldsTheRotationAboutItsAxis)
{
    // The direction of a boom from its gooseneck, and the global axis whose rotation the joint is
    // expected to tie.
    struct Swing {
        Point3d towardsEnd;
        int heldComponent; // 0, 1, 2: about x, y, z
    };
    // The largest component in size decides, whatever its sign: in the last case 2.2 in y beats
    // 2.0 in x, so the rotation about y is held although the boom runs almost as far along x.
    for (const Swing& s : {Swing{{-3.0, 0.0, -0.2}, 0}, Swing{{-1.0, 2.5, 0.0}, 1}, Swing{{-2.0, -2.2, 0.3}, 1}}) {
        SolverScope scope;
        MarshalModel m;
        // The second node of the BoomBallJoint pair, tied[4] and tied[5]; the boom has to start at
        // this one.
        const int gooseneck = m.tied[5];
        Node goosenecNode;
        ASSERT_TRUE(m.model.getNodes().getNode(gooseneck, goosenecNode));
        Node end(goosenecNode.getPosition() + s.towardsEnd, false);
        const int endId = m.model.getNodes().addNode(end);
        Elements& elements = m.model.getElements();
        // Its type and its end at the joint are what set this model apart from the plain one,
        // where the same constraint leaves all rotations free.
        BeamElem spar(BeamElem::Boom, 0.1, 0.1, gooseneck, endId, 0, 0);
        spar.youngs = 7e10, spar.shear = 7e10 / 2.6, spar.area = 1e-3, spar.staticMoment = Point3d(2e-6, 1e-6, 1e-6);
        elements.addElement(spar);
        CBeamAnalysisNew::ThreadSharedData d;
        ASSERT_TRUE(m.model.RunAnalysis(&d));
        const SolverCall& c = scope.solver.last;
        const int p = 6 * m.Pos(m.tied[4]);
        const int b = 6 * m.Pos(gooseneck);
        // The offset b counts from 0 and the links from 1. The translations are tied in every
        // case, and the rotations start out free.
        std::vector<int32_t> expected{b + 1, b + 2, b + 3, 0, 0, 0};
        // Rotations take the last three slots: for the y axis, slot 4 holds b + 5, the gooseneck
        // node's own rotation about y.
        expected[static_cast<size_t>(3 + s.heldComponent)] = b + 4 + s.heldComponent;
        EXPECT_EQ(std::vector<int32_t>(c.links.begin() + p, c.links.begin() + p + 6), expected)
            << s.towardsEnd.x << ", " << s.towardsEnd.y;
    }
}
