// The aero-elastic loops: the in-file path over the library's grid solver, and the
// membrane path over the sails' membrane analyses with progress posted to a window.
#include "analysis/aero/AeroElasticAnalysis.h"

#include "analysis/aero/AeroMultiSail.h"
#include "analysis/aero/CAeroSailData.h"
#include "analysis/struct/CStructMesh.h"
#include "analysis/struct/StructAnalysis.h"
#include "analysis/struct/StructAnalysisFEM.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/NewArray.h"
#include "platform/MessageSink.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// Load steps of each in-file grid run.
constexpr int kInFileLoadSteps = 10;
// The share of the change of the aerodynamic loads that a membrane takes at its first
// relaxed iteration, and the bounds of the share later iterations find.
constexpr double kFirstLoadShare = 0.5;
constexpr double kLeastLoadShare = 0.05;
constexpr double kMostLoadShare = 1.0;
// The movement a sail counts with when its run gave nothing to measure.
constexpr double kNoMovement = 1.0;
enum ProgressPhase : LPARAM { kIterationStarts = 1, kAerodynamicsDone = 2 };

// The membrane lists are indexed as the sails are; a short list is the caller's fault
// and is reported as the standard library's checked subscript reports it.
template <class T>
T& Entry(std::vector<T>& list, int k)
{
    if (k < 0 || static_cast<size_t>(k) >= list.size())
        throw std::out_of_range("invalid vector<T> subscript");
    return list[static_cast<size_t>(k)];
}

// The flow set-up a new or reused lattice takes from the sail it follows.
void CopyFlowSetUp(const CAeroSailData& from, CAeroSailData& to)
{
    to.SetSheetingAngle(from.GetSheetingAngle());
    to.SetLeeway(from.GetLeeway());
    to.SetHeel(from.GetHeel());
    to.SetWindAngle(from.GetWindAngle());
    to.SetWindSpeed(from.GetWindSpeed());
    to.SetBoatSpeed(from.GetBoatSpeed());
    to.SetTwisted(from.GetTwisted());
    to.SetWakeLength(from.GetWakeLength());
    to.SetWakeNPoints(from.GetWakeNPoints());
}

template <class T>
std::unique_ptr<T[]> Owned(T* array)
{
    return std::unique_ptr<T[]>(array);
}

// The wind's loads on a doubled grid of perRow x rows nodes from the pressure of each
// lattice cell (row-major, (perRow - 1) / 2 a row): each cell covers four quads of the
// grid, and each quad's share (the cell's pressure over the quad's own area) goes a
// quarter to each of its corners. Every node carries the pressure around it, as the
// cloth does, rather than a quarter of the nodes carrying it all as point loads.
std::vector<Point3d> SpreadOverDoubledGrid(const Point3d* cellPressures, int cells, const Point3d* nodes,
                                           int perRow, int rows)
{
    std::vector<Point3d> loads(static_cast<size_t>(perRow) * static_cast<size_t>(rows));
    const int cellsPerRow = (perRow - 1) / 2;
    auto at = [perRow](int r, int c) {
        return static_cast<size_t>(r) * static_cast<size_t>(perRow) + static_cast<size_t>(c);
    };
    for (int r = 0; r + 1 < rows; ++r)
        for (int c = 0; c + 1 < perRow; ++c) {
            const int cell = (r / 2) * cellsPerRow + c / 2;
            if (cell >= cells)
                continue;
            const Point3d& a = nodes[at(r, c)];
            const Point3d& b = nodes[at(r, c + 1)];
            const Point3d& d = nodes[at(r + 1, c)];
            const Point3d& e = nodes[at(r + 1, c + 1)];
            // The quad's area from its diagonals, whether or not it is flat.
            const double area = 0.5 * (e - a).cross_prod(d - b).norm();
            const Point3d quarter = cellPressures[cell] * (area / 4.0);
            for (size_t n : {at(r, c), at(r, c + 1), at(r + 1, c), at(r + 1, c + 1)})
                loads[n] += quarter;
        }
    return loads;
}

// Drops the first `columns` columns of a row-major grid.
std::vector<Point3d> WithoutLeadingColumns(const Point3d* points, int perRow, int rows, int columns)
{
    std::vector<Point3d> out;
    for (int r = 0; r < rows; ++r)
        for (int c = columns; c < perRow; ++c)
            out.push_back(points[r * perRow + c]);
    return out;
}

// The membrane's elements as they lie in x and z, to hand a load at a point to the
// nodes of the element under it. A bucket grid over the mesh's extent keeps the search
// to the elements near the point.
class ElementsInPlane {
public:
    explicit ElementsInPlane(CStructMesh& mesh)
        : m_nodes(mesh.GetNodes3d()), m_elems(mesh.GetElems()), m_count(mesh.GetNumElems())
    {
        const int nodes = mesh.GetNumNodes();
        for (int n = 0; n < nodes; ++n) {
            m_left = std::min(m_left, m_nodes[n].x);
            m_right = std::max(m_right, m_nodes[n].x);
            m_bottom = std::min(m_bottom, m_nodes[n].z);
            m_top = std::max(m_top, m_nodes[n].z);
        }
        double edges = 0.0;
        for (int e = 0; e < m_count; ++e)
            for (int k = 0; k < 3; ++k)
                edges += (At(e, (k + 1) % 3) - At(e, k)).norm();
        m_meanEdge = m_count > 0 ? edges / (3.0 * m_count) : 0.0;
        m_side = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(m_count))));
        m_buckets.resize(static_cast<size_t>(m_side) * static_cast<size_t>(m_side));
        for (int e = 0; e < m_count; ++e) {
            int lo[2] = {m_side, m_side}, hi[2] = {-1, -1};
            for (int k = 0; k < 3; ++k) {
                const Point3d& p = At(e, k);
                const int b[2] = {Bucket(p.x, m_left, m_right), Bucket(p.z, m_bottom, m_top)};
                for (int d = 0; d < 2; ++d) {
                    lo[d] = std::min(lo[d], b[d]);
                    hi[d] = std::max(hi[d], b[d]);
                }
            }
            for (int i = lo[0]; i <= hi[0]; ++i)
                for (int j = lo[1]; j <= hi[1]; ++j)
                    m_buckets[static_cast<size_t>(j * m_side + i)].push_back(e);
        }
    }

    double MeanEdge() const { return m_meanEdge; }

    // Adds `load` at p to the nodes of the element under p by its barycentric weights;
    // beyond the mesh, to the element p lies least far outside of, its weights clamped.
    // The load lands whole either way.
    void Add(const Point3d& p, const Point3d& load, Point3d* loads) const
    {
        double w[3];
        int best = -1;
        double bestLeast = -std::numeric_limits<double>::infinity();
        double bestW[3] = {0.0, 0.0, 0.0};
        auto consider = [&](int e) {
            if (!Weights(e, p, w))
                return;
            const double least = std::min({w[0], w[1], w[2]});
            if (least > bestLeast) {
                bestLeast = least;
                best = e;
                std::copy(w, w + 3, bestW);
            }
        };
        const size_t bucket = static_cast<size_t>(Bucket(p.z, m_bottom, m_top) * m_side + Bucket(p.x, m_left, m_right));
        for (int e : m_buckets[bucket])
            consider(e);
        if (bestLeast < 0.0)
            for (int e = 0; e < m_count; ++e)
                consider(e);
        if (best < 0)
            return;
        double sum = 0.0;
        for (double& v : bestW)
            sum += (v = std::max(v, 0.0));
        for (int k = 0; k < 3; ++k)
            loads[m_elems[best].nodes[k]] += load * (bestW[k] / sum);
    }

private:
    const Point3d& At(int e, int k) const { return m_nodes[m_elems[e].nodes[k]]; }

    int Bucket(double v, double low, double high) const
    {
        const double span = high - low;
        const int b = span > 0.0 ? static_cast<int>((v - low) / span * m_side) : 0;
        return std::clamp(b, 0, m_side - 1);
    }

    // p's barycentric weights in element e (x, z); false for an element of no area.
    bool Weights(int e, const Point3d& p, double w[3]) const
    {
        const auto inPlane = [](const Point3d& q) { return Point2d(q.x, q.z); };
        const Point2d a = inPlane(At(e, 0)), b = inPlane(At(e, 1)), c = inPlane(At(e, 2));
        const double area = GeomUtil::TriAreaSigned(a, b, c);
        if (area == 0.0)
            return false;
        const Point2d ab = GeomUtil::GetBarycentricCoords(a, b, c, inPlane(p), area);
        w[0] = ab.x;
        w[1] = ab.y;
        w[2] = 1.0 - ab.x - ab.y;
        return true;
    }

    const Point3d* m_nodes;
    const CM2Mesh::MeshElem* m_elems;
    int m_count;
    double m_left = std::numeric_limits<double>::infinity();
    double m_right = -std::numeric_limits<double>::infinity();
    double m_bottom = std::numeric_limits<double>::infinity();
    double m_top = -std::numeric_limits<double>::infinity();
    double m_meanEdge = 0.0;
    int m_side = 1;
    std::vector<std::vector<int>> m_buckets;
};

} // namespace

// ---- In-file path

AeroElasticOutcome AeroElasticAnalysis::RunAeroElastic()
{
    m_uMax = 1.0;
    m_forceChange = 0.0;
    m_displacedNodes.clear();
    m_stresses.clear();
    m_dispTotal.clear();
    m_latticeNodesPerRow = m_latticeRows = 0;
    if (m_inputStruct) {
        int perRow = 0;
        int rows = 0;
        auto grid = Owned(m_inputStruct->GetDisplacedNodes(&perRow, &rows));
        if (grid) {
            m_displacedNodes.assign(grid.get(), grid.get() + static_cast<size_t>(perRow) * static_cast<size_t>(rows));
        } else if (const Point3d* points = m_inputStruct->GetPoints(&perRow, &rows)) {
            // A grid analysis not run yet: its own nodes are the shape to start from.
            m_displacedNodes.assign(points, points + static_cast<size_t>(perRow) * static_cast<size_t>(rows));
        }
        m_latticeNodesPerRow = perRow;
        m_latticeRows = rows;
        int count = 0;
        auto stresses = Owned(m_inputStruct->GetStress(&count));
        if (stresses)
            m_stresses.assign(stresses.get(), stresses.get() + count);
        m_boundary = m_inputStruct->GetBoundaryCond();
        m_material = m_inputStruct->GetMaterial();
        // A grid not run yet has moved nowhere: its totals start at zero.
        auto totals = Owned(m_inputStruct->GetDisplacementTotal(&count));
        if (totals)
            m_dispTotal.assign(totals.get(), totals.get() + count);
        else
            m_dispTotal.assign(m_displacedNodes.size(), 0.0);
    }
    // The run starts without a current multi-sail or grid analysis.
    SetFinalAeroMulti(nullptr);
    delete m_finalStruct;
    m_finalStruct = nullptr;
    m_nIters = 0;
    m_nIters += InFileLoop();
    return Outcome();
}

AeroElasticOutcome AeroElasticAnalysis::ContinueAeroElastic()
{
    m_nIters += InFileLoop();
    return Outcome();
}

AeroElasticOutcome AeroElasticAnalysis::Outcome() const
{
    if (m_failed)
        return AeroElasticOutcome::kFailed;
    return m_tolerance > m_uMax && m_forceChange < kForceTolerance ? AeroElasticOutcome::kConverged
                                                                    : AeroElasticOutcome::kGoingOn;
}

int AeroElasticAnalysis::InFileLoop()
{
    // The lattice is read as a doubled grid: odd sizes of at least 3 each way. And the
    // flow comes from the input's first sail.
    const bool doubled = m_latticeNodesPerRow >= 3 && m_latticeRows >= 3 && m_latticeNodesPerRow % 2 == 1 &&
                         m_latticeRows % 2 == 1 && !m_displacedNodes.empty();
    m_failed = !doubled || !m_inputAero || !m_inputAero->GetSail(0) || !m_boundary;
    if (m_failed)
        return 0;
    int i = 0;
    while (m_uMax > m_tolerance && i < m_maxIters) {
        ++i;
        if (!InFileIteration()) {
            m_failed = true;
            m_uMax = kNoMovement;
            break;
        }
    }
    // A loop that cannot run while it has not settled would be continued for ever.
    if (i == 0 && !(m_tolerance > m_uMax))
        m_failed = true;
    return i;
}

bool AeroElasticAnalysis::InFileIteration()
{
    if (m_finalStruct) {
        int perRow = 0;
        int rows = 0;
        auto grid = Owned(m_finalStruct->GetDisplacedNodes(&perRow, &rows));
        if (grid && perRow == m_latticeNodesPerRow && rows == m_latticeRows)
            m_displacedNodes.assign(grid.get(), grid.get() + static_cast<size_t>(perRow) * static_cast<size_t>(rows));
    }
    const int perRow = m_latticeNodesPerRow;
    const int rows = m_latticeRows;
    auto aero = std::make_unique<AeroMultiSail>();
    auto* sail = new CAeroSailData(m_displacedNodes.data(), perRow, rows);
    aero->AddSail(sail);
    CopyFlowSetUp(*m_inputAero->GetSail(0), *sail);
    aero->Initalise(false);
    const bool solved = aero->DoAnalysis();
    SetFinalAeroMulti(aero.release());
    if (!solved)
        return false;

    // The lattice's own nodal loads (GetFEMLoad, what its stored results hold) are its
    // cells' forces reversed and lie on its corners alone: loaded with them the grid was
    // pushed to windward, its nodes between the corners unloaded. The grid takes the
    // cells' pressures instead, as the wind pushes the sail, over every node.
    int count = 0;
    auto pressures = Owned(sail->GetPressure(&count, false));
    const std::vector<Point3d> gridLoads =
        SpreadOverDoubledGrid(pressures.get(), count, m_displacedNodes.data(), perRow, rows);
    Point3d* loads = new Point3d[gridLoads.size()];
    std::copy(gridLoads.begin(), gridLoads.end(), loads);

    delete m_finalStruct;
    m_finalStruct = nullptr;
    m_finalStruct = new StructAnalysis(m_displacedNodes.data(), perRow, rows, m_boundary, loads, m_material);
    const bool ran = m_stresses.empty() ? m_finalStruct->RunAnalysis(kInFileLoadSteps)
                                        : m_finalStruct->RunAnalysis(kInFileLoadSteps, m_stresses.data());
    if (!ran) {
        m_uMax = kNoMovement;
        return false;
    }
    m_uMax = m_finalStruct->GetMaxDisplacement();
    auto stresses = Owned(m_finalStruct->GetStress(&count));
    if (stresses)
        m_stresses.assign(stresses.get(), stresses.get() + count);
    auto moved = Owned(m_finalStruct->GetDisplacementTotal(&count));
    const size_t shorter = std::min(m_dispTotal.size(), static_cast<size_t>(count));
    for (size_t n = 0; n < shorter; ++n)
        m_dispTotal[n] += moved[n];
    m_maxDispTotal = 0;
    m_maxDispTotalNode = 0;
    for (size_t n = 0; n < m_dispTotal.size(); ++n) {
        if (m_dispTotal[n] > m_maxDispTotal) {
            m_maxDispTotal = m_dispTotal[n];
            m_maxDispTotalNode = static_cast<int>(n);
        }
    }
    return true;
}

// ---- Membrane path

AeroElasticOutcome AeroElasticAnalysis::RunAeroElasticFEM(AEThreadSharedData* shared)
{
    m_uMax = 1.0;
    m_forceChange = 0.0;
    m_nIters = 0;
    m_shared = shared;
    auto list = std::make_unique<std::vector<StructAnalysisFEM*>>();
    auto freeList = [](std::vector<StructAnalysisFEM*>* l) {
        for (StructAnalysisFEM* a : *l)
            delete a;
    };
    try {
        for (StructAnalysisFEM* source : m_inputFEM ? *m_inputFEM : std::vector<StructAnalysisFEM*>()) {
            if (!source) {
                list->push_back(nullptr);
                continue;
            }
            auto analysis = std::make_unique<StructAnalysisFEM>(
                source->GetStartingMesh() ? new CStructMesh(*source->GetStartingMesh()) : nullptr,
                source->GetSailName(), source->GetSheetingAngle(), source->GetRigMountIndex(),
                source->GetFisherman());
            Point3d* deformed = source->GetDeformedMeshNodes();
            analysis->SetDeformedMesh(deformed, deformed ? source->GetNumNodes() : 0);
            analysis->SetAeroSheetingAngle(source->GetAeroSheetingAngle());
            int count = 0;
            auto preStress = Owned(source->GetPreStress(count));
            if (preStress) {
                analysis->SetPreStress(preStress.get(), count);
            } else {
                analysis->SetPreStress(nullptr, 0);
                MessageBoxA(nullptr, "Error", "Error", MB_OK);
            }
            auto batten = Owned(source->GetBattenPreStress(count));
            analysis->SetBattenPreStress(batten.get(), batten ? count : 0);
            auto correction = Owned(source->GetStrainCorrection(count));
            analysis->SetStrainCorrection(correction.get(), correction ? count : 0);
            list->push_back(analysis.release());
        }
    } catch (...) {
        freeList(list.get());
        throw;
    }
    FreeFinalStructFEM();
    m_finalStructFEM = list.release();
    m_loadChange.clear();
    m_loadShare.clear();
    m_windLoads.clear();
    m_reuse = false;
    MembraneIteration();
    ++m_nIters;
    return Outcome();
}

AeroElasticOutcome AeroElasticAnalysis::ContinueAeroElasticFEM(bool reuse)
{
    m_reuse = reuse;
    MembraneIteration();
    ++m_nIters;
    return Outcome();
}

CAeroSailData* AeroElasticAnalysis::NewLattice(CAeroSailData& source, StructAnalysisFEM* current) const
{
    if (!current)
        return new CAeroSailData(source); // keeps its lattice
    int perRow = 0;
    int rows = 0;
    const Point3d* nodes = source.GetPoints(&perRow, &rows, false);
    int cpPerRow = 0;
    int cpRows = 0;
    auto centres = Owned(source.GetControlPoints(&cpPerRow, &cpRows, false));
    if (!nodes || !centres)
        return new CAeroSailData(source);
    // The wing columns are put back ahead of the luff by the new sail itself.
    const int wing = source.GetNWingPoints();
    std::vector<Point3d> grid = WithoutLeadingColumns(nodes, perRow, rows, wing);
    std::vector<Point3d> cps = WithoutLeadingColumns(centres.get(), cpPerRow, cpRows, wing);
    perRow -= wing;
    cpPerRow -= wing;
    const double heel = source.GetHeel() * modelunits::kDegree;
    const double sheeting = source.GetSheetingAngle() * modelunits::kDegree;
    auto moved = Owned(current->GetDisplacedNodes(grid.data(), perRow, rows, true, heel, sheeting));
    auto movedCentres = Owned(current->GetDisplacedNodes(cps.data(), cpPerRow, cpRows, false, heel, sheeting));
    if (!moved || !movedCentres)
        return new CAeroSailData(source);
    auto* sail = new CAeroSailData(moved.get(), perRow, rows, movedCentres.get(), cpPerRow, cpRows,
                                   &source.GetWingMastOptions());
    sail->SetSailName(source.GetSailName());
    sail->SetSailType(source.GetSailType());
    return sail;
}

void AeroElasticAnalysis::MembraneIteration()
{
    m_failed = false;
    // Without sails or their membranes there is nothing to iterate, now or later.
    if (!m_inputAero || m_inputAero->GetNumSails() == 0 || !m_inputFEM) {
        m_failed = true;
        m_uMax = kNoMovement;
        return;
    }
    AEThreadSharedData ownBlock;
    AEThreadSharedData& shared = m_shared ? *m_shared : ownBlock;
    PostMessage(shared.window, WM_ANALYSIS_PROGRESS, 0, kIterationStarts);

    AeroMultiSail* previous = m_finalAeroMulti;
    const bool reuse = m_reuse && previous != nullptr;
    std::unique_ptr<AeroMultiSail> fresh;
    if (!reuse)
        fresh = std::make_unique<AeroMultiSail>();
    AeroMultiSail& current = reuse ? *previous : *fresh;
    std::vector<StructAnalysisFEM*> none;
    std::vector<StructAnalysisFEM*>& inputs = m_inputFEM ? *m_inputFEM : none;
    std::vector<StructAnalysisFEM*>& currents = m_finalStructFEM ? *m_finalStructFEM : none;
    const int sails = m_inputAero ? m_inputAero->GetNumSails() : 0;
    for (int k = 0; k < sails; ++k) {
        CAeroSailData* source = previous ? previous->GetSail(k) : m_inputAero->GetSail(k);
        if (!source)
            source = m_inputAero->GetSail(k);
        CAeroSailData* target = nullptr;
        if (reuse) {
            target = current.GetSail(k);
        } else {
            StructAnalysisFEM* input = Entry(inputs, k);
            StructAnalysisFEM* moving = input ? Entry(currents, k) : nullptr;
            target = NewLattice(*source, moving);
            current.AddSail(target);
            int perRow = 0;
            int rows = 0;
            const Point3d* nodes = target->GetInputMesh(perRow, rows);
            m_displacedNodes.assign(nodes, nodes + static_cast<size_t>(perRow) * static_cast<size_t>(rows));
        }
        if (target && target != source)
            CopyFlowSetUp(*source, *target);
    }
    // The forces the last iteration's lattices carried, to tell whether this one's settled.
    // A run's first iteration has none: its membranes take their loads whole (no
    // relaxation), so a movement below the tolerance leaves the next forces where these
    // are, and the movement alone decides.
    const bool first = m_nIters == 0;
    std::vector<Point3d> lastForces;
    if (previous && !first)
        for (int k = 0; k < sails; ++k)
            lastForces.push_back(previous->GetSail(k) ? previous->GetSail(k)->GetForce() : Point3d());
    current.Initalise(false);
    const bool solved = current.DoAnalysis();
    m_forceChange = first ? 0.0 : 1.0;
    if (solved && !first && static_cast<int>(lastForces.size()) == sails) {
        m_forceChange = 0.0;
        for (int k = 0; k < sails; ++k) {
            const CAeroSailData* sail = current.GetSail(k);
            const double before = lastForces[static_cast<size_t>(k)].norm();
            const double change =
                sail && before > 0.0 ? (sail->GetForce() - lastForces[static_cast<size_t>(k)]).norm() / before : 1.0;
            m_forceChange = std::max(m_forceChange, std::isfinite(change) ? change : 1.0);
        }
    }
    if (fresh) {
        m_finalAeroMulti = fresh.release();
        if (previous && previous != m_finalAeroMulti)
            delete previous;
    }
    PostMessage(shared.window, WM_ANALYSIS_PROGRESS, 0, kAerodynamicsDone);
    if (!solved) {
        m_failed = true;
        m_uMax = kNoMovement;
        return;
    }

    // The iteration's measure is the largest movement of any sail: the loop has
    // settled only when every sail has.
    double measure = -1.0;
    bool tookPart = false;
    for (int i = 0; i < sails; ++i) {
        CAeroSailData* aero = m_finalAeroMulti->GetSail(i);
        StructAnalysisFEM* input = Entry(inputs, i);
        StructAnalysisFEM*& slot = Entry(currents, i);
        if (!aero || !input || !slot)
            continue;
        tookPart = true;
        const double moved = SolveSail(i, slot, input, *aero, shared);
        // A sail without a mesh or whose run failed gives the same next time: the
        // loop cannot settle.
        if (moved < 0)
            m_failed = true;
        measure = std::max(measure, moved);
    }
    // No sail took part: nothing has shown that it settled, nor ever will.
    if (!tookPart)
        m_failed = true;
    m_uMax = m_failed || measure < 0 ? kNoMovement : measure;
}

Point3d* AeroElasticAnalysis::MembraneLoads(const CAeroSailData& aero, CStructMesh& mesh, double sheetingDegrees)
{
    int count = 0;
    auto pressure = Owned(aero.GetPressure(&count, false));
    const auto& cells = aero.GetCells();
    const int nodes = mesh.GetNumNodes();
    if (!pressure || count != static_cast<int>(cells.size()) || nodes <= 0 || mesh.GetNumElems() <= 0)
        return nullptr;
    // Back into the structural frame: heeled back, then turned back by the sheeting
    // about the mesh's luff.
    const Point3d tack = mesh.GetTack();
    const Point3d head = mesh.GetHeadLuff();
    const double heel = aero.GetHeel() * modelunits::kDegree;
    const double sheeting = -sheetingDegrees * modelunits::kDegree;
    auto back = [&](const Point3d& p) { return p.rotateX(heel).rotateAbout(tack, head, sheeting); };
    // Each cell's force is spread over its ring in pieces no longer than half the mesh's
    // mean edge and every piece is handed to the element under it, so the nodes carry
    // the lattice's force whole. Sampling the cells' pressures at the nodes instead
    // missed what fell between them: 5 % of a main's force where its luff is backwinded.
    const ElementsInPlane elements(mesh);
    const double piece = std::max(elements.MeanEdge() / 2.0, 1e-9);
    auto pieces = [&](double length) { return std::clamp(static_cast<int>(std::ceil(length / piece)), 1, 64); };
    auto loads = newarray::Make<Point3d>(static_cast<size_t>(nodes));
    for (int k = 0; k < count; ++k) {
        const AeroCell& cell = *cells[static_cast<size_t>(k)];
        const Point3d c1 = back(cell.c1), c2 = back(cell.c2), c3 = back(cell.c3), c4 = back(cell.c4);
        const Point3d force = back(cell.centre + pressure[k] * cell.area) - back(cell.centre);
        const int along = pieces(std::max((c2 - c1).norm(), (c3 - c4).norm()));
        const int up = pieces(std::max((c4 - c1).norm(), (c3 - c2).norm()));
        const Point3d share = force / static_cast<double>(along * up);
        for (int i = 0; i < along; ++i) {
            const double a = (i + 0.5) / along;
            for (int j = 0; j < up; ++j) {
                const double b = (j + 0.5) / up;
                const Point3d at = c1 * ((1 - a) * (1 - b)) + c2 * (a * (1 - b)) + c3 * (a * b) + c4 * ((1 - a) * b);
                elements.Add(at, share, loads.get());
            }
        }
    }
    return loads.release();
}

void AeroElasticAnalysis::RelaxLoads(int i, Point3d* loads, int count, bool relax)
{
    const size_t k = static_cast<size_t>(i);
    if (m_loadChange.size() <= k) {
        m_loadChange.resize(k + 1);
        m_loadShare.resize(k + 1, kFirstLoadShare);
        m_windLoads.resize(k + 1);
    }
    std::vector<Point3d>& previous = m_windLoads[k];
    if (!relax || previous.size() != static_cast<size_t>(count)) {
        previous.assign(loads, loads + count);
        return;
    }
    std::vector<Point3d> change(previous.size());
    for (size_t n = 0; n < previous.size(); ++n)
        change[n] = loads[n] - previous[n];
    // Aitken's rule: the last share times -(last . (this - last)) / |this - last|^2 of
    // the two changes. A change that swings back and forth halves the share; one that
    // keeps its way and shrinks raises it.
    const std::vector<Point3d>& last = m_loadChange[k];
    double share = kFirstLoadShare;
    if (last.size() == change.size()) {
        double along = 0.0;
        double squared = 0.0;
        for (size_t n = 0; n < change.size(); ++n) {
            const Point3d d = change[n] - last[n];
            along += last[n].dot(d);
            squared += d.dot(d);
        }
        share = squared > 0.0 ? std::clamp(-m_loadShare[k] * along / squared, kLeastLoadShare, kMostLoadShare)
                              : m_loadShare[k];
    }
    for (size_t n = 0; n < change.size(); ++n) {
        loads[n] = previous[n] + change[n] * share;
        previous[n] = loads[n];
    }
    m_loadShare[k] = share;
    m_loadChange[k] = std::move(change);
}

double AeroElasticAnalysis::SolveSail(int i, StructAnalysisFEM*& current, StructAnalysisFEM* input,
                                      CAeroSailData& aero, AEThreadSharedData& shared)
{
    if (!current->GetStartingMesh())
        return -1.0;
    auto* mesh = new CStructMesh(*current->GetStartingMesh());
    int elements = 0;
    auto preStress = Owned(current->GetPreStress(elements));
    int segments = 0;
    auto batten = Owned(current->GetBattenPreStress(segments));
    int corrected = 0;
    auto correction = Owned(current->GetStrainCorrection(corrected));

    auto next = std::make_unique<StructAnalysisFEM>(mesh, input->GetSailName(), input->GetSheetingAngle(),
                                                    input->GetRigMountIndex(), input->GetFisherman());
    next->InitLoads(input);
    next->SetHalyardPos(input->GetHalyardPos());
    next->SetSheetingAngle(input->GetSheetingAngle());
    next->SetAeroSheetingAngle(input->GetAeroSheetingAngle());
    next->SetDispNodesPrev(current->GetDeformedMeshNodes());
    const bool relax = current->hasResults() && m_nIters > 0;
    delete current;
    current = next.release();

    // Only the wind loads are blended: the settings call adds the groups' loads (the
    // halyard) to whatever it is given, so blending the last run's whole loads would add
    // them again every iteration.
    Point3d* loads = MembraneLoads(aero, *current->GetStartingMesh(), input->GetSheetingAngle());
    if (loads)
        RelaxLoads(i, loads, mesh->GetNumNodes(), relax);
    current->SetAnalysisSettings(loads, *input);
    current->SetNumSteps(1);
    current->SetPreStress(preStress.get(), preStress ? elements : 0);
    current->SetBattenPreStress(batten.get(), batten ? segments : 0);
    current->SetStrainCorrection(correction.get(), correction ? corrected : 0);

    shared.SetSailName(current->GetSailName());
    shared.rig = m_rig;
    int state = shared.loadStep.load();
    while (state != 0 && !shared.loadStep.compare_exchange_weak(state, 1)) {
    }
    current->RunStructuralAnalysis(&shared, i);
    return current->hasResults() ? current->GetMaxDisplacementPreviousIteration() : -1.0;
}
