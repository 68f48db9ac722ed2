// Construction, the archive form and the load-stepped run of the grid membrane solver.
#include "analysis/struct/StructAnalysis.h"

#include "analysis/core/Constants.h"
#include "geometry/GeomUtil.h"
#include "platform/Archive.h"
#include "platform/NumericLocale.h"
#include "platform/Rand.h"
#include "settings/Material.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <utility>

IMPLEMENT_SERIAL(StructAnalysis, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

// A stored grid is refused beyond this many nodes a side: the solver's banded tangent,
// some 9 nc doubles for each of the 3N degrees of freedom, could not be had long before.
constexpr int kMaxStoredGridSide = 1 << 15;

// A load step is in equilibrium when no node's residual force exceeds this fraction of
// the largest nodal load of the step (or Newton's own tolerance, for a step without
// load). Newton may stop because its steps no longer move the displacements, which
// says nothing about the forces.
constexpr double kEquilibriumFraction = 1e-3;
// The Newton steps one load step may take after Newton's own iteration stopped, and
// the halvings of each that may be tried before it is given up.
constexpr int kMaxPolishSteps = 30;
constexpr int kMaxPolishHalvings = 5;

// The largest of the nodal magnitudes of a vector of 3 values a node, and its node
// (the first on ties).
double LargestNodal(const double* v, int nodes, int* at = nullptr)
{
    double largest = 0.0;
    for (int n = 0; n < nodes; ++n) {
        const double magnitude =
            std::sqrt(v[3 * n] * v[3 * n] + v[3 * n + 1] * v[3 * n + 1] + v[3 * n + 2] * v[3 * n + 2]);
        if (magnitude > largest || n == 0) {
            largest = magnitude;
            if (at != nullptr)
                *at = n;
        }
    }
    return largest;
}

void SeedWithTime() { platform::srand(static_cast<unsigned>(std::time(nullptr))); }

} // namespace

StructAnalysis::StructAnalysis()
    : m_material(std::make_unique<Material>()),
      m_usrMaxDispX(DBL_MAX),
      m_usrMaxDispY(DBL_MAX),
      m_usrMaxDispZ(DBL_MAX),
      m_usrMaxVonm(DBL_MAX),
      m_usrMaxStress1(DBL_MAX),
      m_usrMaxStress2(DBL_MAX)
{
    GetConstants();
}

StructAnalysis::StructAnalysis(const Point3d* nodes, int nc, int nr, const bool* flags, Point3d* loads,
                               const Material* material)
    : StructAnalysis()
{
    m_loads.reset(loads);
    m_material = material != nullptr ? std::make_unique<Material>(*material) : std::make_unique<Material>();
    if (flags != nullptr)
        for (int i = 0; i < kFlagCount; ++i)
            m_flags[i] = flags[i];
    if (nodes != nullptr && nc > 0 && nr > 0) {
        m_nc = nc;
        m_nr = nr;
        m_nodes.assign(nodes, nodes + static_cast<std::size_t>(nc) * nr);
    }
    Init();
    build_elements();
    build_cdof();
    build_load_forces();
}

StructAnalysis::~StructAnalysis() = default;

void StructAnalysis::GetConstants()
{
    // Without the library's constants the fallback values of the members stand.
    const Constants* constants = GetLibConstantsOrInform("StructAnalysis");
    if (constants == nullptr)
        return;
    m_g = constants->GetGravitationalConstant();
    m_U0 = constants->GetFEM_U0();
    m_SIGMA0 = constants->GetFEM_SIGMA0();
    m_sigma0Const[0] = constants->GetFEM_Sigma0XConst();
    m_sigma0Const[1] = constants->GetFEM_Sigma0YConst();
    m_sigma0Const[2] = constants->GetFEM_Sigma0ZConst();
    m_ALFA = constants->GetFEM_ALFA();
}

void StructAnalysis::Init()
{
    m_N = m_nc * m_nr;
    m_ncm1 = m_nc - 1;
    m_nrm1 = m_nr - 1;
    m_T = m_nc > 1 && m_nr > 1 ? 2 * m_ncm1 * m_nrm1 : 0;
    m_ndof = 3 * m_N;
    SeedWithTime();
}

void StructAnalysis::build_elements()
{
    m_elements.clear();
    m_elements.reserve(m_T);
    m_bandWidth = 0;
    if (m_T == 0)
        return;
    auto node = [&](int k, int i) { return k + i * m_nc; };
    auto add = [&](int a, int b, int c) {
        m_elements.emplace_back(m_nodes[a], m_nodes[b], m_nodes[c], a, b, c, m_material.get(), m_ALFA);
    };
    for (int i = 0; i < m_nrm1; ++i) {
        for (int k = 0; k < m_ncm1; ++k)
            add(node(k, i), node(k + 1, i), node(k, i + 1));
        for (int k = 1; k < m_nc; ++k)
            add(node(k, i + 1), node(k - 1, i + 1), node(k, i));
    }
    // The farthest apart two degrees of freedom of one element lie.
    for (const MembraneTriangle& e : m_elements) {
        const auto [lowest, highest] = std::minmax({e.GetNode(0), e.GetNode(1), e.GetNode(2)});
        m_bandWidth = std::max(m_bandWidth, 3 * (highest - lowest) + 2);
    }
}

void StructAnalysis::build_cdof()
{
    m_cdof.clear();
    if (m_N == 0)
        return;
    m_cdof = {0, 1, 2};
    auto hold = [&](BoundaryGroup group, int n) {
        for (int d = 0; d < 3; ++d)
            if (m_flags[3 * group + d])
                m_cdof.push_back(3 * n + d);
    };
    for (int i = 1; i < m_nr; ++i)
        hold(LUFF, i * m_nc);
    for (int k = 1; k < m_nc - 1; ++k)
        hold(FOOT, k);
    hold(CLEW, m_nc - 1);
    for (int k = 0; k < m_nc; ++k)
        hold(HEAD, k + (m_nr - 1) * m_nc);
    for (int i = 1; i < m_nr; ++i)
        hold(LEECH, m_nc - 1 + i * m_nc);
}

void StructAnalysis::build_load_forces()
{
    m_loadVector.assign(m_ndof, 0.0);
    for (const MembraneTriangle& e : m_elements) {
        const double weight =
            m_material->GetWeightSI() * m_g * GeomUtil::TriArea(e.GetReference(0), e.GetReference(1), e.GetReference(2));
        for (int c = 0; c < 3; ++c)
            m_loadVector[3 * e.GetNode(c) + 2] -= weight / 3.0;
    }
    if (m_loads)
        for (int n = 0; n < m_N; ++n)
            for (int d = 0; d < 3; ++d)
                m_loadVector[3 * n + d] += m_loads[n][d];
}

bool StructAnalysis::RunAnalysis(int steps)
{
    std::vector<double> preStresses(static_cast<std::size_t>(3) * m_T);
    for (int e = 0; e < m_T; ++e)
        for (int c = 0; c < 3; ++c)
            preStresses[3 * e + c] =
                m_sigma0Const[c] ? m_SIGMA0[c] : m_SIGMA0[c] * platform::rand() / static_cast<double>(platform::kRandMax);
    return RunAnalysis(steps, preStresses.data());
}

bool StructAnalysis::RunAnalysis(int steps, const double* preStresses)
{
    if (steps < 1 || m_T == 0 || preStresses == nullptr)
        return false;
    // A solve that is abandoned leaves the analysis as it was before the run.
    std::vector<MembraneTriangle> elementsBefore = m_elements;
    std::vector<double> displacementsBefore = m_displacements;
    std::vector<double> stressesBefore = m_stresses;
    std::vector<double> loadsBefore = m_loadVector;
    m_runMessage.Empty();
    try {
        m_displacements.assign(m_ndof, 0.0);
        for (int n = 0; n < m_N; ++n)
            for (int d = 0; d < 3; ++d)
                m_displacements[3 * n + d] = m_U0[d];
        m_stresses.assign(preStresses, preStresses + static_cast<std::size_t>(3) * m_T);
        // Every load step measures its strain from the undeformed grid against the run's
        // pre-stress: the displacements are totals, so a reference moved to the last
        // step's shape, or the last step's stress taken as pre-stress, would count what
        // that step did twice. The steps are then only the path to the equilibrium under
        // the whole load, which their number does not change.
        m_stepStresses = m_stresses;
        // Each element holds its pre-stress until its first update.
        for (int e = 0; e < m_T; ++e)
            m_elements[e].SetStress(&m_stresses[3 * e]);
        for (int d : m_cdof) {
            m_loadVector[d] = 0.0;
            m_displacements[d] = 0.0;
        }
        // What the pre-stress alone puts out of balance on the undeformed grid (at a free
        // edge, or where it varies) is taken up over the load steps with the loads, so
        // that each step's shape is a short way from the last; the last step balances it
        // whole. Held degrees of freedom carry reactions, not loads.
        evaluate(std::vector<double>(m_ndof, 0.0).data());
        m_preStressForces = m_internalForces;
        for (int d : m_cdof)
            m_preStressForces[d] = 0.0;
        for (int j = 1; j <= steps; ++j) {
            m_lambda = static_cast<double>(j) / steps;
            // Newton's lines follow on standard output: each step's are told by its mark.
            {
                platform::CLocaleScope cLocale;
                std::printf("Load step %d of %d: %.4g %% of the load\n", j, steps, 100.0 * m_lambda);
            }
            do_non_linear(j, steps);
        }
        for (int e = 0; e < m_T; ++e) {
            m_elements[e].Update(m_displacements.data(), preStresses + 3 * e);
            for (int c = 0; c < 3; ++c)
                m_stresses[3 * e + c] = m_elements[e].GetStress()[c];
        }
        // Degenerate elements (two nodes in one place) give results that are not numbers.
        for (const std::vector<double>* values : {&m_displacements, &m_stresses})
            for (double v : *values)
                if (!std::isfinite(v))
                    throw NewtonRaphsonError("Non-finite result of the grid analysis");
    } catch (const NewtonRaphsonError& error) {
        m_runMessage = error.what();
        m_elements = std::move(elementsBefore);
        m_displacements = std::move(displacementsBefore);
        m_stresses = std::move(stressesBefore);
        m_loadVector = std::move(loadsBefore);
        releaseStepWork();
        m_preStressForces.clear();
        return false;
    }
    releaseStepWork();
    m_preStressForces.clear();
    return true;
}

void StructAnalysis::do_non_linear(int step, int steps)
{
    std::vector<double> x(static_cast<std::size_t>(m_ndof) + 1);
    for (int i = 0; i < m_ndof; ++i)
        x[i + 1] = m_displacements[i];
    std::vector<double> stepLoads(m_loadVector);
    for (int i = 0; i < m_ndof; ++i)
        stepLoads[i] = StepLoad(i);
    const double allowed = std::max(TOLF, kEquilibriumFraction * LargestNodal(stepLoads.data(), m_N));
    int check = 0;
    newt(x.data(), m_ndof, &check);
    // A line search stuck at a minimum of the residual that is not a root: the step has
    // no equilibrium, and its displacements must not pass for one.
    if (check != 0)
        nrerror("Local minimum that is not a root in newt");
    std::vector<double> residual(static_cast<std::size_t>(m_ndof) + 1);
    vecfunc(m_ndof, x.data(), residual.data());
    double largestResidual = LargestNodal(residual.data() + 1, m_N);
    // Newton stops once its steps no longer move the displacements by a millionth of a
    // metre, and its line search refuses shorter ones; in the membrane's plane a
    // millionth leaves forces far above the tolerance. Full Newton steps go on from
    // there while they pay: near the root they need no line search.
    std::vector<double> p(static_cast<std::size_t>(m_ndof) + 1);
    for (int polish = 0; polish < kMaxPolishSteps && !(largestResidual <= allowed); ++polish) {
        newtonStep(m_ndof, x.data(), residual.data(), nullptr, p.data());
        // The full step, or the first of its halves that lowers the largest residual:
        // where the cloth wrinkles the tangent keeps a little stiffness the forces do not
        // have, and a full step may overshoot.
        std::vector<double> tried(x);
        std::vector<double> triedResidual(residual.size());
        double triedLargest = largestResidual;
        double share = 1.0;
        for (int halving = 0; halving <= kMaxPolishHalvings; ++halving, share *= 0.5) {
            for (int i = 1; i <= m_ndof; ++i)
                tried[i] = x[i] + share * p[i];
            vecfunc(m_ndof, tried.data(), triedResidual.data());
            triedLargest = LargestNodal(triedResidual.data() + 1, m_N);
            if (triedLargest < largestResidual)
                break;
        }
        if (!(triedLargest < largestResidual))
            break;
        x = std::move(tried);
        residual = std::move(triedResidual);
        largestResidual = triedLargest;
    }
    if (!(largestResidual <= allowed)) {
        int worst = 0;
        LargestNodal(residual.data() + 1, m_N, &worst);
        char message[240];
        {
            platform::CLocaleScope cLocale;
            std::snprintf(message, sizeof message,
                          "No equilibrium in load step %d of %d: largest nodal residual %.4g N (allowed %.4g N) "
                          "at node (%d, %d)",
                          step, steps, largestResidual, allowed, worst % m_nc, worst / m_nc);
        }
        nrerror(message);
    }
    // The elements' stresses are those of the accepted displacements.
    vecfunc(m_ndof, x.data(), residual.data());
    for (int i = 0; i < m_ndof; ++i)
        m_displacements[i] = x[i + 1];
    for (int e = 0; e < m_T; ++e)
        for (int c = 0; c < 3; ++c)
            m_stresses[3 * e + c] = m_elements[e].GetStress()[c];
}

void StructAnalysis::evaluate(const double* u, BandMatrix* k)
{
    m_internalForces.assign(m_ndof, 0.0);
    // Outside a run (a caller asking for the residual or the Jacobian directly) the
    // element stresses as they stand are the pre-stresses, or none.
    const std::size_t stressCount = static_cast<std::size_t>(3) * m_T;
    if (m_stepStresses.size() != stressCount)
        m_stepStresses = m_stresses.size() == stressCount ? m_stresses : std::vector<double>(stressCount);
    for (int e = 0; e < m_T; ++e) {
        m_elements[e].Update(u, &m_stepStresses[3 * e]);
        m_elements[e].AddGlobalForces(m_internalForces.data());
        // The band comes from these elements: one outside it would be a wrong tangent.
        if (k != nullptr && !m_elements[e].AddGlobalTangent(*k))
            nrerror("Element outside the band of the grid's tangent");
    }
    if (k != nullptr)
        apply_constraints(*k);
}

void StructAnalysis::apply_constraints(BandMatrix& k) const
{
    // A held degree of freedom's equation is u = 0 (its residual is u itself): its row
    // and column of the Jacobian are the identity's.
    for (int d : m_cdof) {
        for (int i = std::max(0, d - k.Lower()); i <= std::min(m_ndof - 1, d + k.Upper()); ++i)
            k(d, i) = 0.0;
        for (int i = std::max(0, d - k.Upper()); i <= std::min(m_ndof - 1, d + k.Lower()); ++i)
            k(i, d) = 0.0;
        k(d, d) = 1.0;
    }
}

void StructAnalysis::vecfunc(int n, double* x, double* f)
{
    // The out-of-balance force: what the elements' stresses exert on the nodes less the
    // step's share of the applied loads and the rest of the pre-stress's own imbalance.
    // The pre-stress is a force from the start, and the residual is continuous wherever
    // the cloth wrinkles or goes slack.
    const double* u = x + 1;
    evaluate(u);
    for (int i = 0; i < n; ++i)
        f[i + 1] = m_internalForces[i] - StepLoad(i);
    for (int d : m_cdof)
        f[d + 1] = u[d];
}

bool StructAnalysis::hasPotential() const
{
    return m_preStressForces.size() == static_cast<std::size_t>(m_ndof);
}

double StructAnalysis::StepLoad(int i) const
{
    // Outside a run there is no imbalance to take up.
    const bool ramped = m_preStressForces.size() == static_cast<std::size_t>(m_ndof);
    return m_lambda * m_loadVector[i] + (ramped ? (1.0 - m_lambda) * m_preStressForces[i] : 0.0);
}

double StructAnalysis::potential(double* x)
{
    vecfunc(nn, x, fvec);
    const double* u = x + 1;
    double energy = 0.0;
    for (const MembraneTriangle& element : m_elements)
        energy += element.GetEnergy();
    for (int i = 0; i < m_ndof; ++i)
        energy -= StepLoad(i) * u[i];
    for (int d : m_cdof)
        energy += 0.5 * u[d] * u[d];
    return energy;
}

void StructAnalysis::fdjac(int n, double* x, double* /*fvec*/, double** df)
{
    // The residual's own derivative, the consistent tangent: Newton converges on it
    // quadratically, and the line search's slope is the residual's.
    BandMatrix k(n, m_bandWidth, m_bandWidth);
    evaluate(x + 1, &k);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            df[i + 1][j + 1] = k.At(i, j);
}

bool StructAnalysis::jacobianBand(int n, int* lower, int* upper) const
{
    if (n != m_ndof)
        return false;
    *lower = m_bandWidth;
    *upper = m_bandWidth;
    return true;
}

void StructAnalysis::fdjacBand(int /*n*/, double* x, double* /*fvec*/, BandMatrix& df) { evaluate(x + 1, &df); }

void StructAnalysis::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(StructAnalysis));
    if (ar.IsStoring()) {
        ar << m_nc << m_nr;
        for (const Point3d& p : m_nodes)
            ar << p;
        for (bool flag : m_flags)
            ar << flag;
        for (int n = 0; n < m_N; ++n)
            ar << (m_loads ? m_loads[n] : Point3d());
        for (int i = 0; i < m_ndof; ++i)
            ar << (HasResults() ? m_displacements[i] : 0.0);
        for (int i = 0; i < 3 * m_T; ++i)
            ar << (HasResults() ? m_stresses[i] : 0.0);
        // A never-built analysis has no material yet; it stores the default one so that
        // what it writes reads back.
        if (m_material != nullptr)
            m_material->Serialize(ar);
        else
            Material().Serialize(ar);
        return;
    }
    (void)ar.GetObjectSchema();
    int nc = 0;
    int nr = 0;
    ar >> nc >> nr;
    // An empty grid (0 by 0) is what a never-built analysis stores.
    const bool empty = nc == 0 && nr == 0;
    if (!empty && (nc < 1 || nr < 1 || nc > kMaxStoredGridSide || nr > kMaxStoredGridSide))
        throw CArchiveException(CArchiveException::badIndex, ar.m_strFileName);
    const LONGLONG nodeCount = static_cast<LONGLONG>(nc) * nr;
    const LONGLONG elementCount = nc > 1 && nr > 1 ? 2LL * (nc - 1) * (nr - 1) : 0;
    // Nodes, loads and three displacements are 24 bytes each per node; then the flags and
    // the element stresses.
    platform::CheckStoredCount(ar, nodeCount, 72, kFlagCount + 24 * elementCount);
    std::vector<Point3d> nodes(nodeCount);
    for (Point3d& p : nodes)
        ar >> p;
    bool flags[kFlagCount];
    for (bool& flag : flags)
        ar >> flag;
    auto loads = std::make_unique<Point3d[]>(nodeCount);
    for (LONGLONG n = 0; n < nodeCount; ++n)
        ar >> loads[n];
    std::vector<double> displacements(3 * nodeCount);
    for (double& v : displacements)
        ar >> v;
    std::vector<double> stresses(3 * elementCount);
    for (double& v : stresses)
        ar >> v;
    auto material = std::make_unique<Material>();
    material->Serialize(ar);

    // Read whole: the analysis takes it over.
    m_nc = nc;
    m_nr = nr;
    m_nodes = std::move(nodes);
    for (int i = 0; i < kFlagCount; ++i)
        m_flags[i] = flags[i];
    m_loads = std::move(loads);
    m_displacements = std::move(displacements);
    m_stresses = std::move(stresses);
    m_material = std::move(material);
    Init();
    build_elements();
    for (int e = 0; e < m_T; ++e)
        m_elements[e].SetStress(&m_stresses[3 * e]);
    // A restored analysis may be run again: its constraints and loads are rebuilt from
    // what was stored.
    build_cdof();
    build_load_forces();
}
