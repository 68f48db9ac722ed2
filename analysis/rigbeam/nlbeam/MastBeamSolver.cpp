// The rig beam solver: incremental loading with Newton iterations on the system
// condensed by links and restraints, factorised by a sparse LDLᵀ; a buckling run raises
// the loads until the tangent stiffness stops being positive definite and extracts the
// critical modes from its last two tangents.
#include "analysis/rigbeam/nlbeam/MastBeamSolver.h"

#include "analysis/rigbeam/nlbeam/CorotationalBeam.h"
#include "analysis/rigbeam/nlbeam/TensionCable.h"

#include <Eigen/Dense>
#include <Eigen/Sparse>
#include <Eigen/SparseCholesky>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <limits>
#include <new>
#include <vector>

namespace {

using nlbeam::Mat3;
using nlbeam::NodeState;
using nlbeam::Vec3;
using SparseMatrix = Eigen::SparseMatrix<double>;
using Factor = Eigen::SimplicialLDLT<SparseMatrix, Eigen::Lower>;

// Our own limits, since the block's iteration count is not passed.
constexpr int kMaxIterations = 60;
constexpr int kMaxCutBacks = 8;
constexpr int kGmresDimension = 30;
constexpr double kGmresTolerance = 1e-10;
// A buckling run raises the loads up to at least this factor (what a thousand steps of
// the usual 0.01 reach), in at most a thousand steps of whole increments each.
constexpr int kMaxBucklingIncrements = 1000;
constexpr double kBucklingLoadLimit = 11.0;
// Increments so fine that the range would overflow the step count are refused.
constexpr double kMaxBucklingRange = 1e9;
// Six degrees of freedom per node must count in an int32.
constexpr int kMaxNodes = 100'000'000;
// A pivot at or below this share of its own diagonal entry counts as lost stiffness.
constexpr double kPivotFloor = 1e-12;
// Forces below this (N, N·m) are noise, whatever the tolerance.
constexpr double kForceFloor = 1e-9;
constexpr double kRoundingUnits = 16.0;
constexpr int kModeSlots = 16;
constexpr int kModesFilled = 8;
// A degree of freedom moving at least this share of the first mode's largest
// translation is flagged as buckled.
constexpr double kBuckledShare = 0.1;

thread_local MastBeamRunFigures lastFigures;

struct Arguments {
    const int32_t* elementCount;
    const int32_t* nodeCount;
    const int32_t* supportCount;
    const int32_t* loadSteps;
    const double* dampingSquared;
    const double* minimumError;
    const float* youngs;
    const float* shear;
    float* nodeLoads;
    float* endValues;
    const int32_t* firstNode;
    const int32_t* secondNode;
    const float* area;
    const float* momentX;
    const float* momentY;
    const float* momentZ;
    double* state;
    const double* reference;
    int32_t* stepCount;
    const int32_t* analysisKind;
    int32_t* solverWord;
    const int32_t* elementKind;
    const int32_t* links;
    const int32_t* restraints;
    const float* prescribed;
    const float* laminates;
    const float* increment;
    const int32_t* modeCount;
    double* factors;
    double* modes;
    int32_t* buckled;
    const int32_t* runners;
    const int32_t* runnerCount;
};

bool Finite(double v) { return std::isfinite(v); }

template <typename T>
bool AllFinite(const T* p, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        if (!std::isfinite(static_cast<double>(p[i])))
            return false;
    return true;
}

enum class Outcome { Converged, NotConverged, Singular, Cancelled };

class MastBeamRun {
public:
    explicit MastBeamRun(const Arguments& a) : a(a) {}

    int32_t Run();
    void WriteResults();

private:
    bool Validate();
    bool Build();
    bool Cancelled() const { return std::atomic_ref<int32_t>(*a.solverWord).load() == kMastBeamCancelled; }
    void ReportSteps(int steps) const
    {
        if (a.stepCount)
            std::atomic_ref<int32_t>(*a.stepCount).store(steps);
    }

    // Internal forces at every degree of freedom and, when asked, the condensed tangent.
    void Assemble(bool withTangent);
    // Residual of the condensed equations under `loadFactor`; returns the reference force.
    double Residual(double loadFactor, Eigen::VectorXd& r) const;
    Outcome Converge(double loadFactor);
    double RoundingFloor() const;
    Eigen::VectorXd NewtonStep(const Eigen::VectorXd& r) const;
    bool Factorise(const SparseMatrix& k, Factor& f, bool& positiveDefinite);
    void Apply(const std::vector<double>& byMaster);
    void MoveHeld(double from, double to);
    int32_t RunStatic();
    int32_t RunBuckling();
    bool ExtractModes(const SparseMatrix& before, const SparseMatrix& after, double finalLoad);
    void Snapshot();

    const Arguments& a;
    int elements = 0;
    int nodes = 0;
    int supports = 0;
    int dofs = 0;
    int equations = 0;
    bool buckling = false;

    std::vector<NodeState> current;
    std::vector<Vec3> startPosition;
    std::vector<Vec3> startRotation;
    std::vector<double> load;
    std::vector<double> initialImbalance;
    std::vector<int> master;
    std::vector<int> equation;
    std::vector<char> held;
    std::vector<double> target;

    struct Member {
        int kind;
        int node0;
        int node1;
        int index;
    };
    std::vector<Member> members;
    std::vector<nlbeam::CorotationalBeam> beams;
    std::vector<nlbeam::TensionCable> cables;

    std::vector<double> internal;
    std::vector<Eigen::Triplet<double>> triplets;
    // The residual's exact derivative, and its symmetric part, which is factorised and
    // whose pivots tell the stability.
    SparseMatrix jacobian;
    SparseMatrix tangent;
    Factor factor;
    bool analysed = false;
    double rotationLimit = 1.0;

    // What is written back on success.
    std::vector<NodeState> resultState;
    std::vector<double> resultInternal;
    double resultFactor = 1.0;
    std::vector<double> factorsOut;
    std::vector<double> modesOut;
    std::vector<int32_t> buckledOut;
};

bool MastBeamRun::Validate()
{
    if (!a.elementCount || !a.nodeCount || !a.supportCount || !a.loadSteps || !a.dampingSquared || !a.minimumError
        || !a.analysisKind || !a.modeCount)
        return false;
    elements = *a.elementCount;
    nodes = *a.nodeCount;
    supports = *a.supportCount;
    if (elements < 0 || nodes < 1 || nodes > kMaxNodes || supports < 0 || supports > nodes || *a.loadSteps < 1)
        return false;
    if (!Finite(*a.dampingSquared) || *a.dampingSquared < 0.0 || !Finite(*a.minimumError) || *a.minimumError <= 0.0)
        return false;
    if (*a.analysisKind != 1 && *a.analysisKind != 5)
        return false;
    buckling = *a.analysisKind == 5;
    if (buckling) {
        if (!a.increment || !Finite(*a.increment) || *a.increment <= 0.0f
            || (kBucklingLoadLimit - 1.0) / *a.increment > kMaxBucklingRange || *a.modeCount < 1
            || *a.modeCount > kModesFilled || !a.factors || !a.modes)
            return false;
    } else if (*a.modeCount != 0) {
        return false;
    }
    dofs = 6 * nodes;
    const std::size_t n6 = static_cast<std::size_t>(dofs);
    const std::size_t e = static_cast<std::size_t>(elements);
    if (!a.nodeLoads || !a.state || !a.reference || !a.links || !a.restraints || !a.prescribed
        || (nodes > supports && !a.buckled))
        return false;
    if (elements > 0
        && (!a.youngs || !a.shear || !a.endValues || !a.firstNode || !a.secondNode || !a.area || !a.momentX
            || !a.momentY || !a.momentZ || !a.elementKind || !a.laminates))
        return false;
    if (!AllFinite(a.nodeLoads, n6) || !AllFinite(a.state, n6) || !AllFinite(a.reference, n6)
        || !AllFinite(a.prescribed, n6))
        return false;
    // The section values a laminate element leaves unset, and the matrix of an isotropic
    // one, are not read; the element's own checks follow in Build.
    if (elements > 0 && (!AllFinite(a.youngs, e) || !AllFinite(a.endValues, 6 * e)))
        return false;
    for (int i = 0; i < dofs; ++i) {
        if (a.restraints[i] != 0 && a.restraints[i] != 1)
            return false;
        const int l = a.links[i];
        // A link names a degree of freedom of the same component, never itself.
        if (l < 0 || l > dofs || l == i + 1 || (l > 0 && (l - 1) % 6 != i % 6))
            return false;
    }
    const int runnerCount = a.runnerCount ? *a.runnerCount : 0;
    if (runnerCount < 0 || (runnerCount > 0 && !a.runners))
        return false;
    for (int r = 0; r < runnerCount; ++r) {
        const int32_t* t = a.runners + 3 * r;
        if (t[0] == -1 && t[1] == -1 && t[2] == -1)
            continue;
        if (t[0] < 1 || t[0] > nodes || t[1] < 1 || t[1] > nodes || t[2] < 1 || t[2] > elements)
            return false;
    }
    return true;
}

bool MastBeamRun::Build()
{
    current.assign(nodes, NodeState{});
    startPosition.resize(nodes);
    startRotation.resize(nodes);
    for (int n = 0; n < nodes; ++n) {
        const double* s = a.state + 6 * n;
        startPosition[n] = {s[0], s[1], s[2]};
        startRotation[n] = {s[3], s[4], s[5]};
        current[n].position = startPosition[n];
    }
    load.assign(a.nodeLoads, a.nodeLoads + dofs);

    std::vector<char> hasFrame(nodes, 0);
    members.clear();
    for (int j = 0; j < elements; ++j) {
        const int n0 = a.firstNode[j] - 1;
        const int n1 = a.secondNode[j] - 1;
        const int kind = a.elementKind[j];
        if (n0 < 0 || n0 >= nodes || n1 < 0 || n1 >= nodes || n0 == n1 || kind < 0 || kind > 3)
            return false;
        const double length = nlbeam::Norm(nlbeam::Sub(startPosition[n1], startPosition[n0]));
        if (!(length > 0.0))
            return false;
        const bool laminate = a.youngs[j] == -1.0f;
        const float* m36 = a.laminates + 36 * static_cast<std::size_t>(j);
        nlbeam::Natural6 initial{};
        for (int k = 0; k < 6; ++k)
            initial[k] = a.endValues[6 * j + k];
        if (laminate ? !AllFinite(m36, 36)
                     : !AllFinite(a.shear + j, 1) || !AllFinite(a.area + j, 1) || !AllFinite(a.momentX + j, 1)
                           || !AllFinite(a.momentY + j, 1) || !AllFinite(a.momentZ + j, 1))
            return false;
        if (kind <= 1) {
            nlbeam::Stiffness36 k{};
            if (laminate) {
                for (int i = 0; i < 36; ++i)
                    k[i] = m36[i];
                for (int d = 0; d < 6; ++d)
                    if (!(k[7 * d] > 0.0))
                        return false;
            } else {
                const Vec3 moment{a.momentX[j], a.momentY[j], a.momentZ[j]};
                if (!(a.youngs[j] > 0.0f) || !(a.shear[j] > 0.0f) || !(a.area[j] > 0.0f) || !(moment[0] > 0.0)
                    || !(moment[1] > 0.0) || !(moment[2] > 0.0))
                    return false;
                k = nlbeam::CorotationalBeam::IsotropicStiffness(a.youngs[j], a.shear[j], a.area[j], moment);
            }
            hasFrame[n0] = hasFrame[n1] = 1;
            members.push_back({kind, n0, n1, static_cast<int>(beams.size())});
            beams.emplace_back(startPosition[n0], startPosition[n1], k, initial);
        } else {
            const double ea = laminate ? static_cast<double>(m36[0]) : static_cast<double>(a.youngs[j]) * a.area[j];
            if (!(ea > 0.0))
                return false;
            const double tension = initial[0];
            // A fixed-tension wire pushing would be a strut with no stiffness.
            if (kind == 3 && tension < 0.0)
                return false;
            const auto law =
                kind == 2 ? nlbeam::TensionCable::Law::Stretches : nlbeam::TensionCable::Law::FixedTension;
            nlbeam::TensionCable cable(law, length, ea, tension);
            if (!Finite(cable.UnstretchedLength()) || !(cable.UnstretchedLength() > 0.0))
                return false;
            members.push_back({kind, n0, n1, static_cast<int>(cables.size())});
            cables.push_back(cable);
        }
    }

    // Degrees of freedom: held ones keep their own number; a free one follows its link
    // chain to the last master, and is held when that master is.
    held.assign(dofs, 0);
    for (int i = 0; i < dofs; ++i)
        held[i] = (i / 6 >= nodes - supports || a.restraints[i] != 0) ? 1 : 0;
    master.assign(dofs, 0);
    for (int i = 0; i < dofs; ++i) {
        int k = i;
        int hops = 0;
        while (!held[k] && a.links[k] != 0) {
            k = a.links[k] - 1;
            if (++hops > dofs)
                return false; // a loop
        }
        master[i] = k;
    }
    // A rotation no frame element reaches (a node of wires only) has no stiffness: it
    // stays where it is.
    std::vector<char> rotationActive(dofs, 0);
    for (int i = 0; i < dofs; ++i)
        if (i % 6 >= 3 && hasFrame[i / 6])
            rotationActive[master[i]] = 1;
    equation.assign(dofs, -1);
    equations = 0;
    for (int i = 0; i < dofs; ++i)
        if (master[i] == i && !held[i] && (i % 6 < 3 || rotationActive[i]))
            equation[i] = equations++;
    for (int i = 0; i < dofs; ++i)
        equation[i] = equation[master[i]];

    target.assign(dofs, 0.0);
    for (int i = 0; i < dofs; ++i) {
        const int c = i % 6;
        target[i] = c < 3 ? a.reference[i] + static_cast<double>(a.prescribed[i]) : a.prescribed[i];
    }
    for (int n = 0; n < nodes; ++n)
        current[n].rotation = nlbeam::Identity3();

    const double damping = std::max(1.0, std::sqrt(*a.dampingSquared));
    rotationLimit = 1.0 / damping;

    internal.assign(dofs, 0.0);
    return true;
}

void MastBeamRun::Assemble(bool withTangent)
{
    std::fill(internal.begin(), internal.end(), 0.0);
    triplets.clear();
    auto add = [&](const int* dof, int count, const double* f, const double* k) {
        for (int p = 0; p < count; ++p)
            internal[dof[p]] += f[p];
        if (!k)
            return;
        for (int p = 0; p < count; ++p) {
            const int ep = equation[dof[p]];
            if (ep < 0)
                continue;
            for (int q = 0; q < count; ++q) {
                const int eq = equation[dof[q]];
                // The same entries every time, zeros included, so that one ordering
                // serves every factorisation.
                if (eq >= 0)
                    triplets.emplace_back(ep, eq, k[count * p + q]);
            }
        }
    };
    nlbeam::Force12 f12{};
    nlbeam::Tangent144 k144{};
    nlbeam::Force6 f6{};
    nlbeam::Tangent36 k36{};
    for (const Member& m : members) {
        if (m.kind <= 1) {
            int dof[12];
            for (int c = 0; c < 6; ++c) {
                dof[c] = 6 * m.node0 + c;
                dof[6 + c] = 6 * m.node1 + c;
            }
            beams[m.index].Evaluate(current[m.node0], current[m.node1], f12, withTangent ? &k144 : nullptr);
            add(dof, 12, f12.data(), withTangent ? k144.data() : nullptr);
        } else {
            int dof[6];
            for (int c = 0; c < 3; ++c) {
                dof[c] = 6 * m.node0 + c;
                dof[3 + c] = 6 * m.node1 + c;
            }
            cables[m.index].Evaluate(nlbeam::Sub(current[m.node1].position, current[m.node0].position), f6,
                                     withTangent ? &k36 : nullptr);
            add(dof, 6, f6.data(), withTangent ? k36.data() : nullptr);
        }
    }
    if (withTangent) {
        jacobian.resize(equations, equations);
        jacobian.setFromTriplets(triplets.begin(), triplets.end());
        tangent = 0.5 * (jacobian + SparseMatrix(jacobian.transpose()));
    }
}

double MastBeamRun::Residual(double loadFactor, Eigen::VectorXd& r) const
{
    r.setZero(equations);
    double scale = kForceFloor;
    for (int i = 0; i < dofs; ++i) {
        double applied = loadFactor * load[i];
        if (!initialImbalance.empty())
            applied += (1.0 - loadFactor) * initialImbalance[i];
        scale = std::max({scale, std::abs(applied), std::abs(internal[i])});
        if (equation[i] >= 0)
            r[equation[i]] += applied - internal[i];
    }
    return scale;
}

bool MastBeamRun::Factorise(const SparseMatrix& k, Factor& f, bool& positiveDefinite)
{
    if (!analysed) {
        f.analyzePattern(k);
        analysed = true;
    }
    f.factorize(k);
    lastFigures.tangentNonZeros = (k.nonZeros() + k.rows()) / 2;
    lastFigures.factorNonZeros = f.matrixL().nestedExpression().nonZeros() + k.rows();
    positiveDefinite = false;
    if (f.info() != Eigen::Success)
        return false;
    const Eigen::VectorXd& d = f.vectorD();
    if (!d.allFinite())
        return false;
    const double largest = d.size() ? d.cwiseAbs().maxCoeff() : 0.0;
    // Each pivot against its own degree of freedom's stiffness: what elimination left of
    // it. Against the largest pivot, a soft but sound mode (a spreader swung against its
    // wires) would count as lost once short elements made the stiffest dof stiffer still.
    const Eigen::VectorXd own = f.permutationP() * Eigen::VectorXd(k.diagonal().cwiseAbs());
    positiveDefinite = (d.array() > kPivotFloor * own.array()).all();
    return largest > 0.0 || d.size() == 0;
}

void MastBeamRun::Apply(const std::vector<double>& byMaster)
{
    std::vector<Vec3> spin(nodes, Vec3{});
    for (int i = 0; i < dofs; ++i) {
        const double v = byMaster[master[i]];
        if (v == 0.0)
            continue;
        const int n = i / 6;
        const int c = i % 6;
        if (c < 3)
            current[n].position[c] += v;
        else
            spin[n][c - 3] = v;
    }
    for (int n = 0; n < nodes; ++n)
        if (spin[n][0] != 0.0 || spin[n][1] != 0.0 || spin[n][2] != 0.0)
            current[n].rotation = nlbeam::Mul(nlbeam::RotationFromVector(spin[n]), current[n].rotation);
}

// Held degrees of freedom reach their prescribed displacement from the reference
// positions along with the loads: translations at (1 − λ)·start + λ·target, exactly the
// target at λ = 1; rotations by equal turns about their axes.
void MastBeamRun::MoveHeld(double from, double to)
{
    std::vector<double> step(dofs, 0.0);
    std::vector<double> exact(dofs, 0.0);
    for (int i = 0; i < dofs; ++i) {
        if (master[i] != i || !held[i])
            continue;
        const int n = i / 6;
        const int c = i % 6;
        if (c < 3) {
            exact[i] = (1.0 - to) * startPosition[n][c] + to * target[i];
            step[i] = exact[i] - current[n].position[c];
        } else {
            step[i] = (to - from) * (target[i] - startRotation[n][c - 3]);
        }
    }
    Apply(step);
    for (int i = 0; i < dofs; ++i)
        if (master[i] == i && held[i] && i % 6 < 3)
            current[i / 6].position[i % 6] = exact[i];
}

// The residual that rounding of the positions alone leaves: a stiff member moved by one
// unit in the last place of its coordinates. Nothing below it can be resolved.
double MastBeamRun::RoundingFloor() const
{
    double stiffest = 0.0;
    for (int k = 0; k < tangent.outerSize(); ++k)
        for (SparseMatrix::InnerIterator it(tangent, k); it; ++it)
            if (it.row() == it.col())
                stiffest = std::max(stiffest, std::abs(it.value()));
    double extent = 0.0;
    for (const NodeState& n : current)
        extent = std::max({extent, std::abs(n.position[0]), std::abs(n.position[1]), std::abs(n.position[2])});
    return kRoundingUnits * std::numeric_limits<double>::epsilon() * stiffest * std::max(extent, 1.0);
}

// Newton's step solves the unsymmetric derivative (spatial rotations under moments make
// it so); the factor of its symmetric part preconditions GMRES, which then needs a few
// products where a plain defect correction would stall near the soft modes.
Eigen::VectorXd MastBeamRun::NewtonStep(const Eigen::VectorXd& r) const
{
    const double beta = r.norm();
    if (beta == 0.0)
        return Eigen::VectorXd::Zero(r.size());
    const int n = static_cast<int>(r.size());
    const int m = std::min(kGmresDimension, n);
    Eigen::MatrixXd v(n, m + 1);
    Eigen::MatrixXd z(n, m);
    Eigen::MatrixXd h = Eigen::MatrixXd::Zero(m + 1, m);
    v.col(0) = r / beta;
    Eigen::VectorXd y;
    int used = 0;
    for (int j = 0; j < m; ++j) {
        z.col(j) = factor.solve(Eigen::VectorXd(v.col(j)));
        Eigen::VectorXd w = jacobian * z.col(j);
        for (int i = 0; i <= j; ++i) {
            h(i, j) = w.dot(v.col(i));
            w -= h(i, j) * v.col(i);
        }
        h(j + 1, j) = w.norm();
        used = j + 1;
        Eigen::VectorXd rhs = Eigen::VectorXd::Zero(used + 1);
        rhs[0] = beta;
        const Eigen::MatrixXd hj = h.topLeftCorner(used + 1, used);
        y = hj.colPivHouseholderQr().solve(rhs);
        const double left = (rhs - hj * y).norm();
        if (!(h(j + 1, j) > 1e-14 * beta) || left <= kGmresTolerance * beta)
            break;
        v.col(j + 1) = w / h(j + 1, j);
    }
    return z.leftCols(used) * y;
}

Outcome MastBeamRun::Converge(double loadFactor)
{
    Eigen::VectorXd r;
    std::vector<double> byMaster(dofs, 0.0);
    for (int iteration = 0; iteration <= kMaxIterations; ++iteration) {
        if (Cancelled())
            return Outcome::Cancelled;
        Assemble(true);
        const double scale = Residual(loadFactor, r);
        if (!r.allFinite())
            return Outcome::NotConverged;
        if (r.size() == 0 || r.cwiseAbs().maxCoeff() <= std::max(*a.minimumError * scale, RoundingFloor()))
            return Outcome::Converged;
        if (iteration == kMaxIterations)
            break;
        ++lastFigures.iterations;
        bool positiveDefinite = false;
        if (!Factorise(tangent, factor, positiveDefinite))
            return Outcome::Singular;
        Eigen::VectorXd du = NewtonStep(r);
        if (!du.allFinite())
            return Outcome::Singular;
        // Step control: no node turns by more than 1/√(damping²) radians in one
        // correction; a larger correction is scaled down whole.
        double largestTurn = 0.0;
        for (int i = 0; i < dofs; ++i)
            if (master[i] == i && equation[i] >= 0 && i % 6 >= 3)
                largestTurn = std::max(largestTurn, std::abs(du[equation[i]]));
        const double scaleDown = largestTurn > rotationLimit ? rotationLimit / largestTurn : 1.0;
        for (int i = 0; i < dofs; ++i)
            byMaster[i] = (master[i] == i && equation[i] >= 0) ? scaleDown * du[equation[i]] : 0.0;
        Apply(byMaster);
    }
    return Outcome::NotConverged;
}

void MastBeamRun::Snapshot()
{
    resultState = current;
    resultInternal = internal;
}

int32_t MastBeamRun::RunStatic()
{
    // Pre-loads and pre-bend moments enter with the loads: at λ the residual is
    // λ·loads + (1 − λ)·(their forces at the start) − internal forces.
    Assemble(false);
    initialImbalance = internal;
    const int steps = *a.loadSteps;
    ReportSteps(0);
    double reached = 0.0;
    for (int k = 0; k < steps; ++k) {
        const double goal = k + 1 == steps ? 1.0 : static_cast<double>(k + 1) / steps;
        double size = goal - reached;
        int cutBacks = 0;
        while (reached < goal) {
            const double next = std::min(goal, reached + size);
            const std::vector<NodeState> saved = current;
            MoveHeld(reached, next);
            const Outcome outcome = Converge(next);
            if (outcome == Outcome::Cancelled)
                return kMastBeamCancelled;
            if (outcome == Outcome::Converged) {
                bool positiveDefinite = false;
                if (equations > 0 && (!Factorise(tangent, factor, positiveDefinite) || !positiveDefinite))
                    return kMastBeamStabilityLost;
                reached = next;
                ++lastFigures.loadSteps;
                continue;
            }
            current = saved;
            size *= 0.5;
            if (++cutBacks > kMaxCutBacks)
                return outcome == Outcome::Singular ? kMastBeamStabilityLost : kMastBeamNotConverged;
        }
        ReportSteps(k + 1);
    }
    Assemble(false);
    Snapshot();
    resultFactor = 1.0;
    return kMastBeamSuccess;
}

int32_t MastBeamRun::RunBuckling()
{
    const double increment = *a.increment;
    // The start state is the static solution: its rotations are the nodes' start.
    for (int n = 0; n < nodes; ++n)
        current[n].rotation = nlbeam::Identity3();
    MoveHeld(1.0, 1.0);
    ReportSteps(0);
    Outcome outcome = Converge(1.0);
    if (outcome == Outcome::Cancelled)
        return kMastBeamCancelled;
    bool positiveDefinite = false;
    if (outcome != Outcome::Converged)
        return outcome == Outcome::Singular ? kMastBeamStabilityLost : kMastBeamNotConverged;
    if (equations == 0)
        return kMastBeamNoBuckling;
    if (!Factorise(tangent, factor, positiveDefinite) || !positiveDefinite)
        return kMastBeamStabilityLost;
    Snapshot();
    resultFactor = 1.0;
    SparseMatrix before = tangent;
    // The range in increments: a fine increment covers the whole range in strides of
    // several, and a stride that loses stability is halved back to one increment, so the
    // buckling load is bracketed by one increment as with a fixed step.
    const int64_t range = std::max<int64_t>(
        kMaxBucklingIncrements, static_cast<int64_t>(std::ceil((kBucklingLoadLimit - 1.0) / increment)));
    int64_t stride = (range + kMaxBucklingIncrements - 1) / kMaxBucklingIncrements;
    int64_t reached = 0;
    while (reached < range) {
        const int64_t next = std::min(range, reached + stride);
        const double loadFactor = 1.0 + static_cast<double>(next) * increment;
        const std::vector<NodeState> saved = current;
        outcome = Converge(loadFactor);
        if (outcome == Outcome::Cancelled)
            return kMastBeamCancelled;
        // An increment without equilibrium has passed its limit load as surely as one
        // whose tangent lost a pivot: its last tangent stands for it.
        bool lost = outcome != Outcome::Converged;
        if (!lost) {
            lost = !Factorise(tangent, factor, positiveDefinite) || !positiveDefinite;
        } else if (outcome == Outcome::NotConverged && next == reached + 1) {
            Assemble(true);
        }
        if (lost) {
            current = saved;
            if (next > reached + 1) {
                stride = (next - reached) / 2;
                continue;
            }
            ReportSteps(static_cast<int>(next));
            if (!ExtractModes(before, tangent, loadFactor))
                return kMastBeamNotConverged;
            return kMastBeamSuccess;
        }
        reached = next;
        ReportSteps(static_cast<int>(reached));
        Snapshot();
        resultFactor = loadFactor;
        before = tangent;
    }
    return kMastBeamNoBuckling;
}

// Modes of K_s φ = v K_{s−1} φ. With D = K_{s−1} − K_s this is D φ = μ K_{s−1} φ,
// μ = 1 − v, and the critical load factor of a mode is (F − d) + d / μ. The largest μ
// are found by subspace iteration on K_{s−1}⁻¹ D (K_{s−1} is positive definite).
bool MastBeamRun::ExtractModes(const SparseMatrix& before, const SparseMatrix& after, double finalLoad)
{
    // Both tangents are the symmetric parts, stored whole.
    const int n = equations;
    const SparseMatrix& fullK = before;
    const SparseMatrix fullD = before - after;
    Factor kFactor;
    kFactor.compute(before);
    if (kFactor.info() != Eigen::Success)
        return false;
    const int block = std::min(n, 2 * kModesFilled + 8);
    Eigen::MatrixXd x(n, block);
    // A fixed, spread start: every mode has a share in it.
    for (int j = 0; j < block; ++j)
        for (int i = 0; i < n; ++i)
            x(i, j) = std::sin(1.0 + 0.7 * i * (j + 1) + 0.3 * j);
    Eigen::VectorXd mu;
    Eigen::MatrixXd vectors;
    Eigen::VectorXd previous;
    for (int pass = 0; pass < 300; ++pass) {
        Eigen::MatrixXd y = kFactor.solve(fullD * x);
        const Eigen::MatrixXd kr = y.transpose() * (fullK * y);
        const Eigen::MatrixXd dr = y.transpose() * (fullD * y);
        Eigen::GeneralizedSelfAdjointEigenSolver<Eigen::MatrixXd> small(
            0.5 * (dr + dr.transpose()), 0.5 * (kr + kr.transpose()));
        if (small.info() != Eigen::Success)
            return false;
        mu = small.eigenvalues();
        vectors = y * small.eigenvectors();
        x = vectors;
        for (int j = 0; j < block; ++j) {
            const double norm = x.col(j).norm();
            if (norm > 0.0)
                x.col(j) /= norm;
        }
        if (n <= block)
            break;
        if (previous.size() == mu.size()
            && ((mu - previous).cwiseAbs().array() <= 1e-10 * (1.0 + mu.cwiseAbs().array())).tail(kModesFilled).all())
            break;
        previous = mu;
    }
    // Ascending: the largest μ (the nearest critical loads) are last.
    std::vector<int> order;
    for (int j = static_cast<int>(mu.size()) - 1; j >= 0 && static_cast<int>(order.size()) < kModesFilled; --j)
        if (mu[j] > 0.0)
            order.push_back(j);
    if (order.empty())
        return false;
    const double d = *a.increment;
    factorsOut.assign(kModeSlots, 0.0);
    modesOut.assign(static_cast<std::size_t>(kModeSlots) * dofs, 0.0);
    for (std::size_t m = 0; m < order.size(); ++m) {
        const double value = mu[order[m]];
        factorsOut[m] = m < 4 ? 1.0 - value : (finalLoad - d) + d / value;
        double* shape = modesOut.data() + m * dofs;
        double largest = 0.0;
        double largestTranslation = 0.0;
        for (int i = 0; i < dofs; ++i) {
            shape[i] = equation[i] >= 0 ? vectors(equation[i], order[m]) : 0.0;
            largest = std::max(largest, std::abs(shape[i]));
            if (i % 6 < 3)
                largestTranslation = std::max(largestTranslation, std::abs(shape[i]));
        }
        const double norm = largestTranslation > 0.0 ? largestTranslation : largest;
        if (norm > 0.0)
            for (int i = 0; i < dofs; ++i)
                shape[i] /= norm;
    }
    buckledOut.assign(static_cast<std::size_t>(6) * (nodes - supports), 0);
    for (int i = 0; i < 6 * (nodes - supports); ++i)
        buckledOut[i] = std::abs(modesOut[i]) >= kBuckledShare ? 1 : 0;
    return true;
}

int32_t MastBeamRun::Run()
{
    lastFigures = {};
    if (!Validate() || !Build())
        return kMastBeamBadInput;
    lastFigures.equations = equations;
    return buckling ? RunBuckling() : RunStatic();
}

void MastBeamRun::WriteResults()
{
    const std::vector<NodeState>& s = resultState;
    for (int n = 0; n < nodes; ++n) {
        const Mat3 start = nlbeam::RotationFromVector(startRotation[n]);
        const Vec3 turn = nlbeam::VectorFromRotation(nlbeam::Mul(s[n].rotation, start));
        for (int c = 0; c < 3; ++c) {
            a.state[6 * n + c] = s[n].position[c];
            a.state[6 * n + 3 + c] = turn[c];
        }
    }
    // Applied loads where the node is free, reactions where it is held.
    for (int i = 0; i < dofs; ++i) {
        const double applied = resultFactor * load[i];
        a.nodeLoads[i] = static_cast<float>(held[master[i]] ? resultInternal[i] - applied : applied);
    }
    for (int j = 0; j < elements; ++j) {
        const Member& m = members[j];
        nlbeam::Natural6 out{};
        if (m.kind <= 1)
            out = beams[m.index].EndResults(s[m.node0], s[m.node1]);
        else
            out[0] = cables[m.index].Tension(nlbeam::Sub(s[m.node1].position, s[m.node0].position));
        for (int k = 0; k < 6; ++k)
            a.endValues[6 * j + k] = static_cast<float>(out[k]);
    }
    const int freeDofs = 6 * (nodes - supports);
    for (int i = 0; i < freeDofs; ++i)
        a.buckled[i] = buckledOut.empty() ? 0 : buckledOut[i];
    if (buckling) {
        std::copy(factorsOut.begin(), factorsOut.end(), a.factors);
        std::copy(modesOut.begin(), modesOut.end(), a.modes);
    }
}

} // namespace

MastBeamRunFigures MastBeamLastRunFigures() { return lastFigures; }

const char* MastBeamStatusText(int32_t status)
{
    switch (status) {
    case kMastBeamRunning:
        return "still running";
    case kMastBeamSuccess:
        return "solved";
    case kMastBeamNotConverged:
        return "no equilibrium found within the iteration limit, even with smaller load steps";
    case kMastBeamStabilityLost:
        return "stability lost: the structure buckled or is a mechanism";
    case kMastBeamBadInput:
        return "the model is not fit for the solver";
    case kMastBeamCancelled:
        return "cancelled";
    case kMastBeamNoBuckling:
        return "no buckling below the load limit";
    default:
        return "unknown solver status";
    }
}

extern "C" void MASTBEAM_mp_NLBEAM(
    const int32_t* elementCount, const int32_t* nodeCount, const int32_t* supportCount, const int32_t* loadSteps,
    const double* dampingSquared, const double* minimumError, const float* youngs, const float* shear,
    float* nodeLoads, float* endValues, const int32_t* firstNode, const int32_t* secondNode, const float* area,
    const float* staticMomentX, const float* staticMomentY, const float* staticMomentZ, double* state,
    const double* reference, const int32_t* /*solverSetting*/, int32_t* stepCount, const int32_t* analysisKind,
    int32_t* solverWord, const int32_t* elementKind, const int32_t* links, const int32_t* restraints,
    const float* prescribed, const float* laminateMatrices, const float* bucklingIncrement,
    const int32_t* modeCount, double* bucklingFactors, double* modeShapes, int32_t* buckledFlags,
    const int32_t* runnerLinks, const int32_t* runnerLinkCount)
{
    if (!solverWord)
        return;
    std::atomic_ref<int32_t> word(*solverWord);
    // A cancel written before the call stands; otherwise the word shows the run.
    int32_t seen = word.load();
    do {
        if (seen == kMastBeamCancelled)
            return;
    } while (!word.compare_exchange_weak(seen, kMastBeamRunning));

    const Arguments args{elementCount, nodeCount,       supportCount, loadSteps,       dampingSquared, minimumError,
                         youngs,       shear,           nodeLoads,    endValues,       firstNode,      secondNode,
                         area,         staticMomentX,   staticMomentY, staticMomentZ,  state,          reference,
                         stepCount,    analysisKind,    solverWord,   elementKind,     links,          restraints,
                         prescribed,   laminateMatrices, bucklingIncrement, modeCount, bucklingFactors, modeShapes,
                         buckledFlags, runnerLinks,     runnerLinkCount};
    MastBeamRun run(args);
    int32_t status = kMastBeamBadInput;
    try {
        status = run.Run();
    } catch (const std::bad_alloc&) {
        status = kMastBeamBadInput;
    }
    // A cancel that arrives after the last poll still wins: nothing is written then.
    int32_t expected = kMastBeamRunning;
    if (!word.compare_exchange_strong(expected, status))
        return;
    if (status == kMastBeamSuccess)
        run.WriteResults();
}
