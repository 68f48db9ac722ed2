// Our membrane solver's core: total-Lagrangian constant-strain triangles with the
// element's plane-stress stiffness in its first-edge frame, a tension-field wrinkling
// law, battens as bar chains with bending springs, the luff-sag model's cables as bars
// and its beams as the rig's co-rotational frame elements, and load stepping with
// Newton iterations over one sparse Cholesky factorisation per iteration (CHOLMOD's
// supernodal one in a nested-dissection order, so that its cost grows as a 2D mesh's
// should: about N^1.5 against the N^2 of a simplicial factor).
#include "analysis/struct/solver/MembraneSolver.h"

#include "analysis/rigbeam/nlbeam/CorotationalBeam.h"
#include "analysis/struct/MembraneKinematics.h"
#include "analysis/struct/TensionFieldLaw.h"
#include "analysis/struct/solver/Tensolve.h"

#include <Eigen/CholmodSupport>
#include <Eigen/Dense>
#include <Eigen/Sparse>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <new>
#include <utility>
#include <vector>

// OpenMP's run-time, which CHOLMOD's numeric factorisation runs its loops on.
extern "C" {
int omp_get_max_active_levels(void);
void omp_set_max_active_levels(int levels);
}

namespace membrane {
namespace {

using Vec3 = Eigen::Vector3d;
using Mat3 = Eigen::Matrix3d;

thread_local RunFigures gFigures;

// A step needing more iterations than this has not found its equilibrium.
constexpr int kIterationCap = 200;
// Line search: halvings of a step that does not lower the residual.
constexpr int kLineSearchHalvings = 10;
// Coupling springs tie a cable node to its sail node this many times stiffer than the
// stiffest bar of the cable model.
constexpr double kCouplingStiffnessRatio = 1e3;
constexpr double kDefaultMinimumError = 1e-6;
// Membrane forces below this fraction of an element's stiffness (a strain of 1e-9)
// are no compression: they are what rounding leaves in an unstrained element.
constexpr double kUnstrainedNoise = 1e-9;
// No axis moves further than this fraction of the model's diagonal in one iteration.
constexpr double kStepLimitFraction = 0.05;
// The share of the steadying the tangent takes (see SolveSteps): whole when a load step
// starts, never below the least, grown this many times over while the tangent cannot
// be factorised. Slack cloth nothing pulls (a loose foot with no wind on it) balances
// anywhere over a range: the least share keeps Newton's step along it short, so the
// cloth stays about where it went slack rather than being thrown across its range.
constexpr double kLeastSteadying = 1e-4;
constexpr double kSteadyingGrowth = 10.0;

// One triangle's fixed data in its reference (unstressed) configuration: its shape
// (area and shape gradients in the frame of its first edge) and what follows.
struct Element : membranekinematics::TriangleShape {
    int node[3];
    // t D (N/m), row by row, relating (ex, ey, gxy) to the stress resultants.
    Eigen::Matrix3d C;
    double thickness;
    Vec3 strainCorrection;
    Vec3 initialResultant;
};

struct Bar {
    int a;
    int b;
    double EA;
    double length0;
    double preLoad;
    bool tensionOnly;
};

struct BendSpring {
    int a;
    int b;
    int c;
    double k;
    Vec3 rest;  // X_a - 2 X_b + X_c of the reference
};

struct Coupling {
    int a;
    int b;
    double k;
};

// The tangent's Cholesky factor. The order is nested dissection (METIS), fixed rather
// than CHOLMOD's default pick among several, so a run's results do not hang on which
// order won. The symbolic analysis is kept while the tangent's pattern stays the same
// and redone when it changes (a bar of zero length adds no entries): a numeric
// factorisation over another matrix's analysis would write outside its blocks.
class TangentFactor : public Eigen::CholmodSupernodalLLT<Eigen::SparseMatrix<double>, Eigen::Lower> {
public:
    TangentFactor()
    {
        cholmod_common& c = cholmod();
        c.nmethods = 1;
        c.method[0].ordering = CHOLMOD_METIS;
        c.postorder = 1;
        // A tangent that is not positive definite is an answer here, not an error to print.
        c.print = 0;
    }

    // False when the factor could not be made: not positive definite, or the analysis failed.
    bool Factorize(const Eigen::SparseMatrix<double>& K)
    {
        const bool samePattern = K.nonZeros() == static_cast<Eigen::Index>(inner_.size()) &&
                                 std::equal(inner_.begin(), inner_.end(), K.innerIndexPtr()) &&
                                 std::equal(outer_.begin(), outer_.end(), K.outerIndexPtr()) &&
                                 static_cast<Eigen::Index>(outer_.size()) == K.outerSize() + 1;
        if (!samePattern || m_cholmodFactor == nullptr) {
            analyzePattern(K);
            outer_.assign(K.outerIndexPtr(), K.outerIndexPtr() + K.outerSize() + 1);
            inner_.assign(K.innerIndexPtr(), K.innerIndexPtr() + K.nonZeros());
        }
        if (m_cholmodFactor == nullptr)
            return false;
        // CHOLMOD runs its loops on a team of four OpenMP threads that spin between
        // supernodes: on a busy machine they cost more than the factorisation itself.
        // This thread's own setting (OpenMP keeps it per thread) runs them inline.
        const int levels = omp_get_max_active_levels();
        omp_set_max_active_levels(0);
        factorize(K);
        omp_set_max_active_levels(levels);
        return info() == Eigen::Success;
    }

    // The smallest and largest pivot of the LDL^T factorisation in the same order: the
    // squares of L's diagonal.
    std::pair<double, double> PivotRange() const
    {
        const cholmod_factor& L = *m_cholmodFactor;
        const int* super = static_cast<const int*>(L.super);
        const int* pi = static_cast<const int*>(L.pi);
        const int* px = static_cast<const int*>(L.px);
        const double* x = static_cast<const double*>(L.x);
        double smallest = std::numeric_limits<double>::infinity();
        double largest = 0.0;
        for (size_t s = 0; s < L.nsuper; ++s) {
            const int rows = pi[s + 1] - pi[s];
            for (int j = 0; j < super[s + 1] - super[s]; ++j) {
                const double d = x[px[s] + j * rows + j];
                smallest = std::min(smallest, d * d);
                largest = std::max(largest, d * d);
            }
        }
        return {smallest, largest};
    }

private:
    std::vector<int> outer_;
    std::vector<int> inner_;
};

// A beam or attachment of the luff-sag model: the rig's frame element between two cable
// nodes (numbered within the cable model), with the stiffness and initial end results
// it was built with, for its energy.
struct Frame {
    int a;
    int b;
    nlbeam::CorotationalBeam beam;
    nlbeam::Stiffness36 stiffness;
    nlbeam::Natural6 initial;
};

// The state of one element at given positions.
struct ElementState {
    membranekinematics::TriangleDeformation deformation;
    Vec3 strain;     // Green-Lagrange (ex, ey, gxy)
    Vec3 resultant;  // second Piola-Kirchhoff resultants (N/m)
    Eigen::Matrix3d tangent;
    int wrinkle = 0;  // 0 taut, 1 wrinkled, 2 slack
    double tensionAngle = 0.0;
    double wrinkleAmount = 0.0;
    double energy = 0.0;  // per unit area (N/m)
};

bool Finite(double v) { return std::isfinite(v); }

class Model {
public:
    Model(const Problem& p) : p_(p) {}

    int32_t Build();
    int32_t SolveSteps(const Progress& progress);
    void WriteOutputs(const Outputs& out);

private:
    // The element's state at x under its law (the tension-field law with wrinkling),
    // with the law's own tangent.
    ElementState Evaluate(const Element& e, const std::vector<double>& x) const;
    // Internal forces into f; when wanted, the tangent into triplets: Newton's own (the
    // whole stress in its geometric part) plus `steadying` times what steadies it (see
    // SolveSteps).
    void Assemble(const std::vector<double>& x, std::vector<double>& f,
                  std::vector<Eigen::Triplet<double>>* triplets = nullptr, double steadying = 0.0) const;
    double Residual(const std::vector<double>& x, double lambda, std::vector<double>& f,
                    std::vector<double>& r) const;
    // The potential energy of the model at x under lambda times the loads: what the
    // line search lowers, as every steadied Newton step is a descent direction of it.
    double Energy(const std::vector<double>& x, double lambda) const;
    // Cable node j (within the cable model) at x: its position and its rotation since
    // the start, kept in x as a rotation vector.
    nlbeam::NodeState CableState(const std::vector<double>& x, int j) const;
    // x moved by alpha times the solved increment: translations add; a node's rotation
    // turns by the increment's spatial spin (the frame elements' tangent is for it).
    void Advance(const std::vector<double>& x, const Eigen::VectorXd& du, double alpha,
                 std::vector<double>& out) const;

    const Problem& p_;
    int dofs_ = 0;
    int sailDofs_ = 0;
    bool wrinkling_ = false;
    double wrinklingFactor_ = 0.0;
    double preTension_ = 0.0;
    std::vector<Element> elements_;
    std::vector<Bar> battenBars_;
    std::vector<BendSpring> springs_;
    std::vector<int> springSegment_;  // per spring: the segment before its joint
    std::vector<Bar> cableBars_;
    std::vector<Frame> frames_;
    // Per cable element in the caller's order: its bar (>= 0) or frame (-1 - index).
    std::vector<int> cableMembers_;
    // The first of the cable nodes' rotations (3 per cable node); the translations of
    // sail and cable nodes come first.
    int rotationBase_ = 0;
    std::vector<Coupling> couplings_;
    std::vector<double> reference_;
    std::vector<double> x_;
    std::vector<double> target_;  // held positions at the full load
    std::vector<char> held_;
    std::vector<int> equation_;
    std::vector<double> external_;
    double loadScale_ = 1.0;  // the largest applied nodal force, 1 N at least
    double stepLimit_ = 0.0;  // the largest move of an axis in one iteration
    int equations_ = 0;
};

int32_t Model::Build()
{
    const Problem& p = p_;
    const int N = p.nodeCount;
    const int E = p.elementCount;
    if (N <= 0 || E <= 0 || p.nodes == nullptr || p.connectivity == nullptr || p.loads == nullptr ||
        p.constraints == nullptr)
        return kTensolveBadInput;
    const bool iso = p.analysisType < 2;
    if (iso && (!(p.youngs > 0.0f) || !(p.thickness > 0.0f) || !(p.poisson > -1.0f && p.poisson < 0.5f)))
        return kTensolveBadInput;
    if (!iso && (p.dMatrices == nullptr || p.elementThickness == nullptr))
        return kTensolveBadInput;
    const int M = std::max(0, p.cableNodeCount);
    const int B = std::max(0, p.cableElementCount);
    if (M > 0 && (p.cableNodes == nullptr || p.cableFirst == nullptr || p.cableSecond == nullptr ||
                  p.cableArea == nullptr || p.cableYoungs == nullptr || p.cableKind == nullptr))
        return kTensolveBadInput;
    sailDofs_ = 3 * N;
    rotationBase_ = 3 * (N + M);
    dofs_ = 3 * (N + M) + 3 * M;
    wrinkling_ = (p.analysisType & 1) != 0;
    wrinklingFactor_ = std::clamp(static_cast<double>(p.wrinklingFactor), 0.0, 1.0);

    reference_.assign(static_cast<size_t>(dofs_), 0.0);
    x_.assign(static_cast<size_t>(dofs_), 0.0);
    for (int k = 0; k < 3 * N; ++k) {
        x_[k] = p.nodes[k];
        reference_[k] = p.meshNodes != nullptr ? p.meshNodes[k] : p.nodes[k];
        if (!Finite(x_[k]) || !Finite(reference_[k]) || !Finite(p.loads[k]))
            return kTensolveBadInput;
    }
    for (int j = 0; j < M; ++j)
        for (int k = 0; k < 3; ++k) {
            x_[3 * (N + j) + k] = p.cableNodes[6 * j + k];
            reference_[3 * (N + j) + k] = p.cableNodes[6 * j + k];
            if (!Finite(x_[3 * (N + j) + k]))
                return kTensolveBadInput;
        }
    held_.assign(static_cast<size_t>(dofs_), 0);
    target_ = x_;
    external_.assign(static_cast<size_t>(dofs_), 0.0);
    double largestLoad = 0.0;
    for (int k = 0; k < 3 * N; ++k) {
        held_[k] = p.constraints[k] != 0;
        if (held_[k]) {
            const double d = p.prescribed != nullptr ? p.prescribed[k] : 0.0;
            if (!Finite(d))
                return kTensolveBadInput;
            target_[k] = reference_[k] + d;
        } else {
            external_[k] = p.loads[k];
            largestLoad = std::max(largestLoad, std::fabs(external_[k]));
        }
    }
    // Supports hold their rotations too; a node no frame element reaches has no
    // rotational stiffness, and its rotation stays where it is.
    for (int j = std::max(0, M - p.cableSupportCount); j < M; ++j)
        for (int k = 0; k < 3; ++k)
            held_[3 * (N + j) + k] = 1;
    for (int k = rotationBase_; k < dofs_; ++k)
        held_[k] = 1;
    loadScale_ = std::max(1.0, largestLoad);

    elements_.resize(static_cast<size_t>(E));
    double meanStiffness = 0.0;
    for (int e = 0; e < E; ++e) {
        Element& el = elements_[e];
        for (int k = 0; k < 3; ++k) {
            el.node[k] = p.connectivity[k * E + e] - 1;
            if (el.node[k] < 0 || el.node[k] >= N)
                return kTensolveBadInput;
        }
        if (!membranekinematics::MakeTriangleShape(&reference_[3 * el.node[0]], &reference_[3 * el.node[1]],
                                                   &reference_[3 * el.node[2]], el))
            return kTensolveBadInput;
        Eigen::Matrix3d D;
        if (iso) {
            const double Y = p.youngs;
            const double nu = p.poisson;
            const double c = Y / (1.0 - nu * nu);
            D << c, c * nu, 0.0, c * nu, c, 0.0, 0.0, 0.0, c * 0.5 * (1.0 - nu);
            el.thickness = p.thickness;
        } else {
            for (int k = 0; k < 9; ++k)
                D(k / 3, k % 3) = p.dMatrices[static_cast<size_t>(k) * E + e];
            el.thickness = p.elementThickness[e];
            // The mesh's matrices are symmetric by construction; keep them so exactly.
            D = 0.5 * (D + D.transpose()).eval();
        }
        if (!(el.thickness > 0.0) || !D.allFinite())
            return kTensolveBadInput;
        el.C = el.thickness * D;
        if (el.C.determinant() <= 0.0 || el.C(0, 0) <= 0.0)
            return kTensolveBadInput;
        el.strainCorrection.setZero();
        if (p.strainCorrection != nullptr)
            el.strainCorrection = Vec3(p.strainCorrection[3 * e], p.strainCorrection[3 * e + 1],
                                       p.strainCorrection[3 * e + 2]);
        el.initialResultant.setZero();
        if (p.initialStress != nullptr)
            el.initialResultant = el.thickness * Vec3(p.initialStress[3 * e], p.initialStress[3 * e + 1],
                                                      p.initialStress[3 * e + 2]);
        meanStiffness += 0.5 * (el.C(0, 0) + el.C(1, 1));
    }
    meanStiffness /= E;
    preTension_ = kStartPreTension * meanStiffness;

    // Battens: bars along the segments, bending springs at the joints of consecutive
    // segments (a segment whose first node is the previous one's second).
    const int S = std::max(0, p.battenSegmentCount);
    if (S > 0 && (p.battenNodes == nullptr || p.battenSections == nullptr || p.battenYoungs == nullptr))
        return kTensolveBadInput;
    for (int s = 0; s < S; ++s) {
        const int a = p.battenNodes[s] - 1;
        const int b = p.battenNodes[S + s] - 1;
        if (a < 0 || a >= N || b < 0 || b >= N || a == b)
            return kTensolveBadInput;
        const double width = p.battenSections[s];
        const double thick = p.battenSections[S + s];
        const double Y = p.battenYoungs[s];
        const double L = (Vec3(&reference_[3 * b]) - Vec3(&reference_[3 * a])).norm();
        if (!(L > 0.0) || !Finite(width * thick * Y))
            return kTensolveBadInput;
        const double preLoad = p.battenPreStress != nullptr ? p.battenPreStress[6 * s] : 0.0;
        battenBars_.push_back({a, b, Y * width * thick, L, Finite(preLoad) ? preLoad : 0.0, false});
        if (s == 0 || p.battenNodes[S + s - 1] - 1 != a)
            continue;
        const Bar& prev = battenBars_[battenBars_.size() - 2];
        const double Lm = 0.5 * (prev.length0 + L);
        const double I = width * thick * thick * thick / 12.0;
        BendSpring spring{prev.a, a, b, Y * I / (Lm * Lm * Lm), Vec3::Zero()};
        spring.rest = Vec3(&reference_[3 * spring.a]) - 2.0 * Vec3(&reference_[3 * spring.b]) +
                      Vec3(&reference_[3 * spring.c]);
        springs_.push_back(spring);
        springSegment_.push_back(s - 1);
    }

    double stiffest = 0.0;
    for (int e = 0; e < B; ++e) {
        const int a = p.cableFirst[e] - 1;
        const int b = p.cableSecond[e] - 1;
        if (a < 0 || a >= M || b < 0 || b >= M || a == b)
            return kTensolveBadInput;
        const Vec3 start0(&reference_[3 * (N + a)]);
        const Vec3 start1(&reference_[3 * (N + b)]);
        const double L = (start1 - start0).norm();
        const double EA = static_cast<double>(p.cableYoungs[e]) * p.cableArea[e];
        if (!(L > 0.0) || !(EA > 0.0))
            return kTensolveBadInput;
        stiffest = std::max(stiffest, EA / L);
        if (p.cableKind[e] >= 2) {
            const double preLoad = p.cableElementLoads != nullptr ? p.cableElementLoads[6 * e] : 0.0;
            cableMembers_.push_back(static_cast<int>(cableBars_.size()));
            cableBars_.push_back({N + a, N + b, EA, L, Finite(preLoad) ? preLoad : 0.0, true});
            continue;
        }
        // Beams and attachments bend: the rig's co-rotational frame element.
        if (p.cableShear == nullptr || p.cableMomentX == nullptr || p.cableMomentY == nullptr ||
            p.cableMomentZ == nullptr)
            return kTensolveBadInput;
        const nlbeam::Vec3 moment{p.cableMomentX[e], p.cableMomentY[e], p.cableMomentZ[e]};
        if (!(p.cableShear[e] > 0.0f) || !(moment[0] > 0.0) || !(moment[1] > 0.0) || !(moment[2] > 0.0) ||
            !Finite(p.cableShear[e]) || !Finite(moment[0] + moment[1] + moment[2]))
            return kTensolveBadInput;
        const nlbeam::Stiffness36 k =
            nlbeam::CorotationalBeam::IsotropicStiffness(p.cableYoungs[e], p.cableShear[e], p.cableArea[e], moment);
        nlbeam::Natural6 initial{};
        for (int i = 0; p.cableElementLoads != nullptr && i < 6; ++i)
            initial[static_cast<size_t>(i)] = Finite(p.cableElementLoads[6 * e + i]) ? p.cableElementLoads[6 * e + i] : 0.0;
        cableMembers_.push_back(-1 - static_cast<int>(frames_.size()));
        frames_.push_back({a, b,
                           nlbeam::CorotationalBeam({start0(0), start0(1), start0(2)}, {start1(0), start1(1), start1(2)},
                                                    k, initial),
                           k, initial});
        // Its ends turn, unless they are supports.
        for (int end : {a, b})
            if (end < M - std::max(0, p.cableSupportCount))
                for (int c = 0; c < 3; ++c)
                    held_[static_cast<size_t>(rotationBase_ + 3 * end + c)] = 0;
    }
    for (int c = 0; c < p.luffCouplingCount && p.luffCouplings != nullptr && M > 0; ++c) {
        const int j = p.luffCouplings[2 * c] - 1;
        const int s = p.luffCouplings[2 * c + 1] - 1;
        if (j < 0 || j >= M || s < 0 || s >= N)
            return kTensolveBadInput;
        couplings_.push_back({N + j, s, kCouplingStiffnessRatio * stiffest});
    }

    Vec3 low = Vec3::Constant(std::numeric_limits<double>::max());
    Vec3 high = -low;
    for (int k = 0; k < N + M; ++k) {
        low = low.cwiseMin(Vec3(&reference_[3 * k]));
        high = high.cwiseMax(Vec3(&reference_[3 * k]));
    }
    stepLimit_ = kStepLimitFraction * (high - low).norm();
    equation_.assign(static_cast<size_t>(dofs_), -1);
    equations_ = 0;
    for (int k = 0; k < dofs_; ++k)
        if (!held_[k])
            equation_[k] = equations_++;
    return kTensolveSuccess;
}

ElementState Model::Evaluate(const Element& e, const std::vector<double>& x) const
{
    ElementState s;
    membranekinematics::DeformTriangle(e, &x[3 * e.node[0]], &x[3 * e.node[1]], &x[3 * e.node[2]], s.deformation);
    s.strain = Vec3(s.deformation.strain) - e.strainCorrection;
    s.resultant = e.C * s.strain + e.initialResultant;
    s.tangent = e.C;
    s.energy = 0.5 * s.strain.dot(e.C * s.strain) + e.initialResultant.dot(s.strain);
    if (!wrinkling_)
        return s;
    double stiffness[9];
    Eigen::Map<Eigen::Matrix<double, 3, 3, Eigen::RowMajor>> rows(stiffness);
    rows = e.C;
    const tensionfield::TensionFieldState law = tensionfield::ApplyTensionFieldLaw(
        stiffness, s.strain.data(), e.initialResultant.data(), 0.0, kUnstrainedNoise);
    s.resultant = Vec3(law.resultant);
    s.tangent = Eigen::Map<const Eigen::Matrix<double, 3, 3, Eigen::RowMajor>>(law.tangent);
    s.wrinkle = law.state;
    s.tensionAngle = law.tensionAngle;
    s.wrinkleAmount = law.wrinkleAmount;
    s.energy = law.energy;
    return s;
}

void Model::Assemble(const std::vector<double>& x, std::vector<double>& f,
                     std::vector<Eigen::Triplet<double>>* triplets, double steadying) const
{
    f.assign(static_cast<size_t>(dofs_), 0.0);
    auto add = [&](int i, int j, double v) {
        const int a = equation_[i];
        const int b = equation_[j];
        if (a >= 0 && b >= 0 && a >= b)
            triplets->emplace_back(a, b, v);
    };
    for (const Element& e : elements_) {
        const ElementState s = Evaluate(e, x);
        double fe[9] = {};
        membranekinematics::AddTriangleForces(e, s.deformation, s.resultant.data(), fe);
        for (int i = 0; i < 3; ++i)
            for (int k = 0; k < 3; ++k)
                f[3 * e.node[i] + k] += fe[3 * i + k];
        if (triplets == nullptr)
            continue;
        // What steadies the tangent, all of it positive semi-definite and none of it seen
        // by the forces (the equilibrium is the exact one): a wrinkled or slack element's
        // kept share of its full stiffness (the wrinkling factor); the compression of the
        // stress, which would make the geometric part indefinite where the membrane
        // buckles; and the start pre-tension, which gives a flat or slack membrane the
        // out-of-plane stiffness it lacks.
        Eigen::Matrix<double, 3, 3, Eigen::RowMajor> tangent = s.tangent;
        if (s.wrinkle != tensionfield::kTaut)
            tangent += (steadying * wrinklingFactor_) * e.C;
        const tensionfield::Principal principal =
            tensionfield::PrincipalOf(s.resultant(0), s.resultant(1), s.resultant(2));
        const double n1 = steadying * (std::max(-principal.major, 0.0) + preTension_);
        const double n2 = steadying * (std::max(-principal.minor, 0.0) + preTension_);
        const double c = std::cos(principal.angle);
        const double sn = std::sin(principal.angle);
        const double geometric[3] = {s.resultant(0) + n1 * c * c + n2 * sn * sn,
                                     s.resultant(1) + n1 * sn * sn + n2 * c * c, s.resultant(2) + (n1 - n2) * c * sn};
        Eigen::Matrix<double, 9, 9, Eigen::RowMajor> K = Eigen::Matrix<double, 9, 9, Eigen::RowMajor>::Zero();
        membranekinematics::AddTriangleMaterialTangent(e, s.deformation, tangent.data(), K.data());
        membranekinematics::AddTriangleGeometricTangent(e, geometric, K.data());
        for (int i = 0; i < 9; ++i)
            for (int j = 0; j < 9; ++j)
                add(3 * e.node[i / 3] + i % 3, 3 * e.node[j / 3] + j % 3, K(i, j));
    }
    auto bar = [&](const Bar& b) {
        const Vec3 d = Vec3(&x[3 * b.b]) - Vec3(&x[3 * b.a]);
        const double l = d.norm();
        if (!(l > 0.0))
            return;
        const Vec3 t = d / l;
        double N = b.preLoad + b.EA * (l - b.length0) / b.length0;
        double kAxial = b.EA / b.length0;
        if (b.tensionOnly && N < 0.0) {
            N = 0.0;
            kAxial *= 1e-6;
        }
        for (int k = 0; k < 3; ++k) {
            f[3 * b.a + k] -= N * t(k);
            f[3 * b.b + k] += N * t(k);
        }
        if (triplets == nullptr)
            return;
        // A compressed bar steadies by leaving out its compression's geometric stiffness.
        const double geometric = N + steadying * std::max(-N, 0.0);
        const Mat3 Kb = kAxial * t * t.transpose() + (geometric / l) * (Mat3::Identity() - t * t.transpose());
        const int ends[2] = {b.a, b.b};
        for (int p = 0; p < 2; ++p)
            for (int q = 0; q < 2; ++q)
                for (int i = 0; i < 3; ++i)
                    for (int j = 0; j < 3; ++j)
                        add(3 * ends[p] + i, 3 * ends[q] + j, (p == q ? 1.0 : -1.0) * Kb(i, j));
    };
    for (const Bar& b : battenBars_)
        bar(b);
    for (const Bar& b : cableBars_)
        bar(b);
    nlbeam::Force12 force12{};
    nlbeam::Tangent144 tangent144{};
    for (const Frame& fr : frames_) {
        fr.beam.Evaluate(CableState(x, fr.a), CableState(x, fr.b), force12, triplets != nullptr ? &tangent144 : nullptr);
        int dof[12];
        for (int c = 0; c < 3; ++c) {
            dof[c] = 3 * (p_.nodeCount + fr.a) + c;
            dof[3 + c] = rotationBase_ + 3 * fr.a + c;
            dof[6 + c] = 3 * (p_.nodeCount + fr.b) + c;
            dof[9 + c] = rotationBase_ + 3 * fr.b + c;
        }
        for (int i = 0; i < 12; ++i)
            f[dof[i]] += force12[static_cast<size_t>(i)];
        // The element's tangent is unsymmetric away from equilibrium (spatial rotations):
        // its symmetric part is factorised, as the rig's solver does.
        if (triplets != nullptr)
            for (int i = 0; i < 12; ++i)
                for (int j = 0; j < 12; ++j)
                    add(dof[i], dof[j],
                        0.5 * (tangent144[static_cast<size_t>(12 * i + j)] + tangent144[static_cast<size_t>(12 * j + i)]));
    }
    for (const BendSpring& sp : springs_) {
        const int nodes[3] = {sp.a, sp.b, sp.c};
        const double w[3] = {1.0, -2.0, 1.0};
        Vec3 d = -sp.rest;
        for (int i = 0; i < 3; ++i)
            d += w[i] * Vec3(&x[3 * nodes[i]]);
        for (int i = 0; i < 3; ++i)
            for (int k = 0; k < 3; ++k)
                f[3 * nodes[i] + k] += sp.k * w[i] * d(k);
        if (triplets != nullptr)
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j)
                    for (int k = 0; k < 3; ++k)
                        add(3 * nodes[i] + k, 3 * nodes[j] + k, sp.k * w[i] * w[j]);
    }
    for (const Coupling& c : couplings_) {
        const Vec3 d = Vec3(&x[3 * c.b]) - Vec3(&x[3 * c.a]);
        for (int k = 0; k < 3; ++k) {
            f[3 * c.a + k] -= c.k * d(k);
            f[3 * c.b + k] += c.k * d(k);
        }
        if (triplets != nullptr)
            for (int k = 0; k < 3; ++k) {
                add(3 * c.a + k, 3 * c.a + k, c.k);
                add(3 * c.b + k, 3 * c.b + k, c.k);
                add(std::max(3 * c.a, 3 * c.b) + k, std::min(3 * c.a, 3 * c.b) + k, -c.k);
            }
    }
}

nlbeam::NodeState Model::CableState(const std::vector<double>& x, int j) const
{
    const size_t t = 3 * static_cast<size_t>(p_.nodeCount + j);
    const size_t r = static_cast<size_t>(rotationBase_ + 3 * j);
    nlbeam::NodeState s;
    s.position = {x[t], x[t + 1], x[t + 2]};
    s.rotation = nlbeam::RotationFromVector({x[r], x[r + 1], x[r + 2]});
    return s;
}

void Model::Advance(const std::vector<double>& x, const Eigen::VectorXd& du, double alpha,
                    std::vector<double>& out) const
{
    out = x;
    for (int k = 0; k < rotationBase_; ++k)
        if (equation_[k] >= 0)
            out[k] += alpha * du(equation_[k]);
    for (int k = rotationBase_; k < dofs_; k += 3) {
        nlbeam::Vec3 spin{};
        bool turns = false;
        for (int c = 0; c < 3; ++c)
            if (equation_[k + c] >= 0) {
                spin[static_cast<size_t>(c)] = alpha * du(equation_[k + c]);
                turns = true;
            }
        if (!turns)
            continue;
        const nlbeam::Mat3 now = nlbeam::RotationFromVector({x[k], x[k + 1], x[k + 2]});
        const nlbeam::Vec3 turned = nlbeam::VectorFromRotation(nlbeam::Mul(nlbeam::RotationFromVector(spin), now));
        for (int c = 0; c < 3; ++c)
            out[k + c] = turned[static_cast<size_t>(c)];
    }
}

double Model::Residual(const std::vector<double>& x, double lambda, std::vector<double>& f,
                       std::vector<double>& r) const
{
    Assemble(x, f, nullptr);
    r.assign(static_cast<size_t>(equations_), 0.0);
    double largest = 0.0;
    // Measured against the largest force acting: applied loads, or the reactions of a
    // model driven by its prescribed displacements; 1 N at least.
    double scale = std::max(1.0, lambda * loadScale_);
    for (int k = 0; k < dofs_; ++k) {
        const int q = equation_[k];
        if (q < 0) {
            scale = std::max(scale, std::fabs(f[k]));
            continue;
        }
        r[q] = lambda * external_[k] - f[k];
        largest = std::max(largest, std::fabs(r[q]));
    }
    return largest / scale;
}

double Model::Energy(const std::vector<double>& x, double lambda) const
{
    double energy = 0.0;
    for (const Element& e : elements_) {
        energy += e.area * Evaluate(e, x).energy;
    }
    auto bar = [&](const Bar& b) {
        const double stretch = (Vec3(&x[3 * b.b]) - Vec3(&x[3 * b.a])).norm() - b.length0;
        const double k = b.EA / b.length0;
        double w = b.preLoad * stretch + 0.5 * k * stretch * stretch;
        // A slack cable stores the energy of the length at which its force vanished.
        if (b.tensionOnly && b.preLoad + k * stretch < 0.0)
            w = -0.5 * b.preLoad * b.preLoad / k;
        energy += w;
    };
    for (const Bar& b : battenBars_)
        bar(b);
    for (const Bar& b : cableBars_)
        bar(b);
    for (const BendSpring& sp : springs_) {
        const Vec3 d = Vec3(&x[3 * sp.a]) - 2.0 * Vec3(&x[3 * sp.b]) + Vec3(&x[3 * sp.c]) - sp.rest;
        energy += 0.5 * sp.k * d.squaredNorm();
    }
    for (const Coupling& c : couplings_)
        energy += 0.5 * c.k * (Vec3(&x[3 * c.b]) - Vec3(&x[3 * c.a])).squaredNorm();
    // A frame element's forces are its initial ones plus its stiffness over its length
    // times the natural deformations: this is their potential.
    for (const Frame& fr : frames_) {
        const nlbeam::Natural6 d = fr.beam.Deformations(CableState(x, fr.a), CableState(x, fr.b));
        double w = 0.0;
        for (size_t i = 0; i < 6; ++i) {
            w += fr.initial[i] * d[i];
            for (size_t j = 0; j < 6; ++j)
                w += 0.5 * d[i] * fr.stiffness[6 * i + j] * d[j] / fr.beam.StartLength();
        }
        energy += w;
    }
    for (int k = 0; k < dofs_; ++k)
        energy -= lambda * external_[k] * x[k];
    return energy;
}

int32_t Model::SolveSteps(const Progress& progress)
{
    using Clock = std::chrono::steady_clock;
    const int steps = std::max(1, p_.loadSteps);
    const double tolerance = p_.minimumError > 0.0 ? p_.minimumError : kDefaultMinimumError;
    std::vector<double> f;
    std::vector<double> r;
    std::vector<double> trial;
    std::vector<double> rTrial;
    std::vector<double> fTrial;
    std::vector<Eigen::Triplet<double>> triplets;
    TangentFactor solver;
    const std::vector<double> start = x_;
    gFigures = RunFigures();
    gFigures.equations = equations_;
    for (int step = 1; step <= steps; ++step) {
        const double lambda = static_cast<double>(step) / steps;
        if (progress.loadStep != nullptr)
            progress.loadStep->store(step, std::memory_order_relaxed);
        // The last step puts the held axes exactly on their targets: a node held on
        // every axis without a prescribed displacement ends where it started.
        for (int k = 0; k < dofs_; ++k)
            if (held_[k])
                x_[k] = step == steps ? target_[k] : start[k] + lambda * (target_[k] - start[k]);
        double error = Residual(x_, lambda, f, r);
        int iteration = 0;
        // Newton's own tangent is singular where the cloth is slack (it carries nothing)
        // and nearly so where it carries little tension: such cloth resists a move across
        // it only through the tension the move itself builds, so Newton's own step there
        // is far too long. Each iteration factorises it plus a share of what steadies it
        // (Assemble): the whole of it as a load step starts, where the new load and the
        // held axes' move make Newton's own step poorest; after each iteration, the share
        // scaled by the out-of-balance force's ratio after to before, so that it fades as
        // the iteration closes in and comes back where a step made things worse. Kept
        // whole, the steadying far outweighs the true stiffness of cloth that carries next
        // to nothing (a hoisted sail before the wind fills it), and each iteration then
        // takes off only a thousandth of the error.
        double share = 1.0;
        while (!(error < tolerance)) {
            if (++iteration > kIterationCap || !Finite(error))
                return kTensolveNotConverged;
            if (progress.iteration != nullptr)
                progress.iteration->store(iteration, std::memory_order_relaxed);
            bool factorised = false;
            for (;;) {
                const auto t0 = Clock::now();
                triplets.clear();
                Assemble(x_, f, &triplets, share);
                Eigen::SparseMatrix<double> K(equations_, equations_);
                K.setFromTriplets(triplets.begin(), triplets.end());
                const auto t1 = Clock::now();
                const bool made = solver.Factorize(K);
                const auto t2 = Clock::now();
                gFigures.assemblySeconds += std::chrono::duration<double>(t1 - t0).count();
                gFigures.factorSeconds += std::chrono::duration<double>(t2 - t1).count();
                if (made) {
                    const auto [smallest, largest] = solver.PivotRange();
                    factorised = equations_ == 0 || smallest > 1e-12 * largest;
                }
                if (factorised || share >= 1.0)
                    break;
                share = std::min(1.0, kSteadyingGrowth * share);
            }
            ++gFigures.iterations;
            if (!factorised)
                return kTensolveSingular;
            const Eigen::Map<const Eigen::VectorXd> rhs(r.data(), equations_);
            Eigen::VectorXd du = solver.solve(rhs);
            if (!du.allFinite())
                return kTensolveSingular;
            // A flat membrane resists a load across it only through its small start
            // pre-tension: Newton's first step would throw it metres away, into a
            // wrinkled state it then creeps back from. No node moves further than a
            // fraction of the model's size in one iteration.
            double largestMove = 0.0;
            for (int k = 0; k < rotationBase_; ++k)
                if (equation_[k] >= 0)
                    largestMove = std::max(largestMove, std::fabs(du(equation_[k])));
            if (largestMove > stepLimit_)
                du *= stepLimit_ / largestMove;
            // Backtracking: a step is halved until it lowers the energy enough (Armijo) or
            // the out-of-balance force; near the answer the energy's changes drown in its
            // rounding, and the force decides.
            const double energy = Energy(x_, lambda);
            const double slope = -rhs.dot(du);
            double alpha = 1.0;
            double trialError = error;
            for (int h = 0; h <= kLineSearchHalvings; ++h) {
                Advance(x_, du, alpha, trial);
                trialError = Residual(trial, lambda, fTrial, rTrial);
                if (trialError < error || Energy(trial, lambda) <= energy + 1e-4 * alpha * slope ||
                    h == kLineSearchHalvings)
                    break;
                alpha *= 0.5;
            }
            share = std::clamp(share * trialError / error, kLeastSteadying, 1.0);
            x_.swap(trial);
            r.swap(rTrial);
            f.swap(fTrial);
            error = trialError;
            if (progress.residual != nullptr)
                progress.residual->store(error, std::memory_order_relaxed);
        }
        ++gFigures.loadSteps;
    }
    return kTensolveSuccess;
}

void Model::WriteOutputs(const Outputs& out)
{
    const Problem& p = p_;
    const int N = p.nodeCount;
    const int E = p.elementCount;
    std::vector<double> f;
    Assemble(x_, f, nullptr);
    for (int k = 0; k < 3 * N; ++k) {
        p.nodes[k] = x_[k];
        // A held axis gives the pull of the sail on its fixing (the support's reaction
        // turned round): a corner's load points into the sail along its edges, which is
        // what the corner tensions and the rig's sail loads read. A free axis gives the
        // applied load.
        out.finalLoads[k] = held_[static_cast<size_t>(k)] ? -f[k] : f[k];
    }
    for (int e = 0; e < E; ++e) {
        const Element& el = elements_[e];
        const ElementState s = Evaluate(el, x_);
        const Vec3 stress = s.resultant / el.thickness;
        const tensionfield::Principal principal = tensionfield::PrincipalOf(stress(0), stress(1), stress(2));
        const double s1 = principal.major;
        const double s2 = principal.minor;
        out.stress1[e] = static_cast<float>(s1);
        out.stress2[e] = static_cast<float>(s2);
        out.vonMises[e] = static_cast<float>(std::sqrt(s1 * s1 - s1 * s2 + s2 * s2));
        out.principalAngle[e] = static_cast<float>(principal.angle);
        const tensionfield::Principal strain = tensionfield::PrincipalOf(s.strain(0), s.strain(1), 0.5 * s.strain(2));
        out.strain1[e] = static_cast<float>(strain.major);
        out.strain2[e] = static_cast<float>(strain.minor);
        if (out.wrinklingAmount != nullptr)
            out.wrinklingAmount[e] = static_cast<float>(s.wrinkle != 0 ? s.wrinkleAmount : 0.0);
        if (out.wrinklingDirection != nullptr)
            out.wrinklingDirection[e] = static_cast<float>(s.wrinkle != 0 ? s.tensionAngle : 0.0);
        if (out.strainComponents != nullptr)
            for (int k = 0; k < 3; ++k)
                out.strainComponents[static_cast<size_t>(k) * E + e] = static_cast<float>(s.strain(k));
        if (p.initialStress != nullptr)
            for (int k = 0; k < 3; ++k)
                p.initialStress[3 * e + k] = static_cast<float>(stress(k));
    }
    const int S = std::max(0, p.battenSegmentCount);
    if (p.battenPreStress != nullptr && S > 0) {
        std::vector<Vec3> m1(static_cast<size_t>(S), Vec3::Zero());
        std::vector<Vec3> m2(static_cast<size_t>(S), Vec3::Zero());
        for (size_t j = 0; j < springs_.size(); ++j) {
            const BendSpring& sp = springs_[j];
            const Vec3 a(&x_[3 * sp.a]);
            const Vec3 b(&x_[3 * sp.b]);
            const Vec3 c(&x_[3 * sp.c]);
            const Vec3 d = a - 2.0 * b + c - sp.rest;
            // The joint's moment: the spring force across the mean segment length, about
            // the axis normal to the chain and its bend.
            const Vec3 along = (c - a).normalized();
            const double L = 0.5 * ((b - a).norm() + (c - b).norm());
            const Vec3 moment = along.cross(sp.k * d) * L;
            m2[static_cast<size_t>(springSegment_[j])] = moment;
            m1[static_cast<size_t>(springSegment_[j] + 1)] = moment;
        }
        for (int s = 0; s < S; ++s) {
            const Bar& b = battenBars_[static_cast<size_t>(s)];
            const Vec3 d = Vec3(&x_[3 * b.b]) - Vec3(&x_[3 * b.a]);
            const double l = d.norm();
            const Vec3 t = d / l;
            // The segment's frame: y across the sail (normal to the segment and the
            // world's y), z completing it.
            Vec3 yAxis = Vec3::UnitY().cross(t);
            if (yAxis.norm() < 1e-9)
                yAxis = Vec3::UnitX().cross(t);
            yAxis.normalize();
            const Vec3 zAxis = t.cross(yAxis);
            float* out6 = p.battenPreStress + 6 * s;
            out6[0] = static_cast<float>(b.preLoad + b.EA * (l - b.length0) / b.length0);
            out6[1] = 0.0f;
            out6[2] = static_cast<float>(m1[static_cast<size_t>(s)].dot(yAxis));
            out6[3] = static_cast<float>(m1[static_cast<size_t>(s)].dot(zAxis));
            out6[4] = static_cast<float>(m2[static_cast<size_t>(s)].dot(yAxis));
            out6[5] = static_cast<float>(m2[static_cast<size_t>(s)].dot(zAxis));
        }
    }
    const int M = std::max(0, p.cableNodeCount);
    for (int j = 0; j < M; ++j) {
        for (int k = 0; k < 3; ++k) {
            p.cableNodes[6 * j + k] = x_[3 * (N + j) + k];
            p.cableNodes[6 * j + 3 + k] = x_[rotationBase_ + 3 * j + k];
            if (p.cableNodeResults != nullptr) {
                p.cableNodeResults[6 * j + k] = static_cast<float>(f[3 * (N + j) + k]);
                p.cableNodeResults[6 * j + 3 + k] = static_cast<float>(f[rotationBase_ + 3 * j + k]);
            }
        }
    }
    for (size_t e = 0; p.cableElementLoads != nullptr && e < cableMembers_.size(); ++e) {
        float* out6 = p.cableElementLoads + 6 * e;
        const int member = cableMembers_[e];
        if (member < 0) {
            // A frame element gives its end results: thrust, torque and the four moments.
            const Frame& fr = frames_[static_cast<size_t>(-1 - member)];
            const nlbeam::Natural6 r = fr.beam.EndResults(CableState(x_, fr.a), CableState(x_, fr.b));
            for (size_t k = 0; k < 6; ++k)
                out6[k] = static_cast<float>(r[k]);
            continue;
        }
        const Bar& b = cableBars_[static_cast<size_t>(member)];
        const double l = (Vec3(&x_[3 * b.b]) - Vec3(&x_[3 * b.a])).norm();
        double axial = b.preLoad + b.EA * (l - b.length0) / b.length0;
        if (b.tensionOnly)
            axial = std::max(axial, 0.0);
        out6[0] = static_cast<float>(axial);
        std::fill(out6 + 1, out6 + 6, 0.0f);
    }
}

} // namespace

int32_t Solve(const Problem& p, const Outputs& out, const Progress& progress)
{
    if (out.finalLoads == nullptr || out.stress1 == nullptr || out.stress2 == nullptr || out.vonMises == nullptr ||
        out.principalAngle == nullptr || out.strain1 == nullptr || out.strain2 == nullptr)
        return kTensolveBadInput;
    try {
        Model model(p);
        int32_t status = model.Build();
        if (status == kTensolveSuccess)
            status = model.SolveSteps(progress);
        if (status == kTensolveSuccess)
            model.WriteOutputs(out);
        return status;
    } catch (const std::bad_alloc&) {
        return kTensolveOutOfMemory;
    }
}

RunFigures LastRunFigures()
{
    return gFigures;
}

} // namespace membrane
