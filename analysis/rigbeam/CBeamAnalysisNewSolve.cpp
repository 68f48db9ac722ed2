// The rig beam analysis' solver call: the model laid out as the solver's flat arrays,
// the call, and the solution taken back into nodes, elements and cables.
#include "analysis/rigbeam/CBeamAnalysisNew.h"

#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/Point2d.h"
#include "rig/CRigData.h"
#include "rig/RigCable.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Atomic, so that SetSolverEntry can swap the entry while another thread is about to call it. A
// run loads it once, at the call.
std::atomic<CBeamAnalysisNew::SolverEntry> gSolverEntry{&MASTBEAM_mp_NLBEAM};

constexpr int kBucklingModeCount = 8;
// Sizes both the factor list and the number of mode vectors, and caps the modes that SetResults
// reads.
constexpr int kBucklingFactorCount = 16;
constexpr int32_t kStaticAnalysis = 1;
constexpr int32_t kBucklingAnalysis = 5;

// The flat arrays of one solver call, sized once per run.
struct SolverArrays {
    // Each node has six values, three translations followed by three rotations, and each element
    // has six end values and 36 matrix values. Everything starts at zero, and the filling code
    // relies on that: a zero link or restraint means free. The buckled array covers only
    // unsupported nodes, so 10 nodes with 2 supports give 48 entries.
    SolverArrays(int nodes, int elements, int supports)
        : youngs(elements, 0.0f), shear(elements, 0.0f), loads(6 * nodes, 0.0f), endValues(6 * elements, 0.0f),
          first(elements, 0), second(elements, 0), area(elements, 0.0f), momentX(elements, 0.0f),
          momentY(elements, 0.0f), momentZ(elements, 0.0f), state(6 * nodes, 0.0), reference(6 * nodes, 0.0),
          kinds(elements, 0), links(6 * nodes, 0), restraints(6 * nodes, 0), prescribed(6 * nodes, 0.0f),
          matrices(36 * elements, 0.0f),
          // Never empty, so that no argument is null for a model without free nodes.
          buckled(std::max(1, 6 * (nodes - supports)), 0)
    {
    }

    std::vector<float> youngs, shear, loads, endValues;
    std::vector<int32_t> first, second;
    std::vector<float> area, momentX, momentY, momentZ;
    std::vector<double> state, reference;
    std::vector<int32_t> kinds, links, restraints;
    std::vector<float> prescribed, matrices;
    std::vector<int32_t> buckled;
    // Grows by three numbers for each runner cable, so it cannot be sized with the others.
    std::vector<int32_t> runners;
};

// From a boom's gooseneck node to the boom node farthest from it, found along the
// boom's own elements (its spar and the short ties of its fittings).
template <typename Position>
Point3d BoomAxis(int goosenecId, const std::vector<Elements::SortedElementRef>& sorted,
                 const std::vector<Node>& nodeList, const Position& position)
{
    // The id is turned into a list position first. An unknown node gives a zero axis, which the
    // caller takes as no direction.
    const int start = position(goosenecId);
    if (start < 0)
        return Point3d(0, 0, 0);
    std::vector<char> reached(nodeList.size(), 0);
    reached[static_cast<size_t>(start)] = 1;
    // Spreads the mark from the gooseneck until a pass adds nothing. Elements may come in any
    // order: with 2-3, 1-2, 0-1 listed and a start at 0, the passes mark 1, then 2, then 3, and a
    // fourth ends the loop. Each growing pass marks a new node, so it must end.
    for (bool grew = true; grew;) {
        grew = false;
        for (const Elements::SortedElementRef& r : sorted) {
            if (r.element->type != BeamElem::Boom)
                continue;
            const int p0 = position(r.Node0Id());
            const int p1 = position(r.Node1Id());
            // Equal marks mean that both ends are reached or neither is, and in both cases the
            // element has nothing to pass on.
            if (p0 < 0 || p1 < 0 || reached[static_cast<size_t>(p0)] == reached[static_cast<size_t>(p1)])
                continue;
            reached[static_cast<size_t>(p0)] = reached[static_cast<size_t>(p1)] = 1;
            grew = true;
        }
    }
    const Point3d origin = nodeList[static_cast<size_t>(start)].getPosition();
    // Distances use the undeformed positions. If no boom element leads away from the start, the
    // vector stays zero.
    Point3d farthest(0, 0, 0);
    for (size_t i = 0; i < nodeList.size(); ++i)
        if (reached[i] && (nodeList[i].getPosition() - origin).norm() > farthest.norm())
            farthest = nodeList[i].getPosition() - origin;
    return farthest;
}

} // namespace

// Container positions by node id, built once per run: ids are dense from 0, so a table
// answers each of the run's many look-ups at once.
class CBeamAnalysisNew::NodePositions {
public:
    // The table is a snapshot of the list order, so it must be built after the nodes are sorted
    // and dropped if they are sorted anew. Ids 0, 1 and 3 give four slots, with -1 in slot 2. An
    // empty list gives an empty table, for which every look-up returns -1.
    explicit NodePositions(const std::vector<Node>& nodes)
    {
        int highest = -1;
        for (const Node& n : nodes)
            highest = std::max(highest, n.getNodeID());
        table.assign(static_cast<size_t>(highest + 1), -1);
        for (size_t i = 0; i < nodes.size(); ++i)
            if (nodes[i].getNodeID() >= 0)
                table[static_cast<size_t>(nodes[i].getNodeID())] = static_cast<int>(i);
    }
    // -1 for an id of no node.
    int operator()(int id) const
    {
        return id >= 0 && static_cast<size_t>(id) < table.size() ? table[static_cast<size_t>(id)] : -1;
    }

private:
    std::vector<int> table;
};

// Returns the entry that was in force, so a caller can put it back later. Null selects the
// built-in solver again.
CBeamAnalysisNew::SolverEntry CBeamAnalysisNew::SetSolverEntry(SolverEntry entry)
{
    return gSolverEntry.exchange(entry != nullptr ? entry : &MASTBEAM_mp_NLBEAM);
}

// Collects every problem instead of stopping at the first. RunAnalysis only asks whether the text
// is empty, but its array indexing depends on the checks: it uses the positions of mast steps,
// element ends and constraint ends without testing them for -1.
CString CBeamAnalysisNew::FindUnsolvableModel(const NodePositions& position,
                                              const std::vector<Elements::SortedElementRef>& sorted)
{
    CString problems;
    CheckForBuildErrors(problems);
    CString line;
    for (const CBeamAnalysisMastData& md : mastData) {
        const int m = md.GetMastIndex();
        if (position(nodes.GetKeyNodeID(GetNodeNameMastStep(m))) < 0) {
            line.Format("%s has no mast step node. \n", static_cast<const char*>(GetMastName(m)));
            problems += line;
        }
    }
    for (const Elements::SortedElementRef& e : sorted)
        if (position(e.element->node0Id) < 0 || position(e.element->node1Id) < 0) {
            line.Format("Element %d names a node that is not in the model. \n", e.element->id);
            problems += line;
        }
    for (const InternalConstraints::Constraint& c : constraints.GetConstraints())
        if (position(c.node0Id) < 0 || position(c.node1Id) < 0) {
            line.Format("A constraint names node %d or %d, which is not in the model. \n", c.node0Id, c.node1Id);
            problems += line;
        }
    return problems;
}

// Runs in a fixed order: sort the nodes, check the model, fill the arrays, call the solver, store
// the solution. A buckling run starts from the final positions and end forces held in the nodes
// and elements, so these must come from an earlier solution. Returns false for a null block, a
// model that cannot be solved or a solver status other than success.
bool CBeamAnalysisNew::RunAnalysis(ThreadSharedData* d)
{
    if (d == nullptr)
        return false;
    // The stored solution, if any, is not this model's until the solver says so.
    hasResults = false;
    hasStressResults = false;
    const bool buckling = isBucklingAnalysis;
    // Sorting moves nodes within their container, so it has to come before the position table is
    // built and before any array is filled. S is the number of supported nodes, which stand at the
    // end of the list.
    const int32_t S = nodes.SortSupportedNodes();
    InvalidatePositionIndex();
    const std::vector<Node>& nodeList = nodes.getNodes();
    const NodePositions position(nodeList);
    const std::vector<Elements::SortedElementRef> sorted = elements.GetSortedElementRefs();
    if (!FindUnsolvableModel(position, sorted).IsEmpty()) {
        d->WriteSolverWord(kMastBeamBadInput);
        return false;
    }
    const int32_t N = static_cast<int32_t>(nodeList.size());
    const int32_t E = static_cast<int32_t>(sorted.size());
    SolverArrays a(N, E, S);

    for (int32_t i = 0; i < N; ++i) {
        const Node& n = nodeList[static_cast<size_t>(i)];
        // The factor is applied in static runs as well as in buckling runs.
        const Point3d load = n.getLoad() * bucklingSafetyFactor;
        const Point3d moment = n.getMoment() * bucklingSafetyFactor;
        float* l = &a.loads[6 * static_cast<size_t>(i)];
        l[0] = static_cast<float>(load.x);
        l[1] = static_cast<float>(load.y);
        l[2] = static_cast<float>(load.z);
        l[3] = static_cast<float>(moment.x);
        l[4] = static_cast<float>(moment.y);
        l[5] = static_cast<float>(moment.z);
        // Buckling continues from the deformed shape, a static run from the undeformed one. The
        // reference array holds the undeformed position in both cases, and the rotation entries of
        // both arrays stay zero.
        const Point3d start = buckling ? n.getFinalPos() : n.getPosition();
        const Point3d p = n.getPosition();
        double* s = &a.state[6 * static_cast<size_t>(i)];
        double* r = &a.reference[6 * static_cast<size_t>(i)];
        s[0] = start.x, s[1] = start.y, s[2] = start.z;
        r[0] = p.x, r[1] = p.y, r[2] = p.z;
    }

    for (int32_t j = 0; j < E; ++j) {
        const BeamElem& e = *sorted[static_cast<size_t>(j)].element;
        const int p0 = position(sorted[static_cast<size_t>(j)].Node0Id());
        const int p1 = position(sorted[static_cast<size_t>(j)].Node1Id());
        float* v = &a.endValues[6 * static_cast<size_t>(j)];
        // The layout is the axial force, three moments at end 0, then the y and z moments at end
        // 1. There is no slot for the x moment at end 1, and SetResults reads the same layout
        // back.
        if (buckling) {
            v[0] = static_cast<float>(e.axialForce);
            v[1] = static_cast<float>(e.endMoment0.x);
            v[2] = static_cast<float>(e.endMoment0.y);
            v[3] = static_cast<float>(e.endMoment0.z);
            v[4] = static_cast<float>(e.endMoment1.y);
            v[5] = static_cast<float>(e.endMoment1.z);
        } else {
            // A static run starts from the preload for the undeformed chord length and the initial
            // y moments; the other three values stay zero.
            const Point3d chord = nodeList[static_cast<size_t>(p1)].getPosition() -
                                  nodeList[static_cast<size_t>(p0)].getPosition();
            v[0] = static_cast<float>(e.GetPreLoad(chord.norm()));
            v[2] = static_cast<float>(e.initialMomentY0);
            v[4] = static_cast<float>(e.initialMomentY1);
        }
        // The solver counts nodes from 1, the position table from 0.
        a.first[static_cast<size_t>(j)] = p0 + 1;
        a.second[static_cast<size_t>(j)] = p1 + 1;
        a.kinds[static_cast<size_t>(j)] = e.solverKind;
        if (e.elasticMatrix.size() == 36) {
            // A laminate element: the solver takes its stiffness matrix, not a modulus.
            a.youngs[static_cast<size_t>(j)] = -1.0f;
            std::copy(e.elasticMatrix.begin(), e.elasticMatrix.end(), a.matrices.begin() + 36 * j);
        } else {
            const Point3d sm = e.GetStaticMoment();
            a.area[static_cast<size_t>(j)] = static_cast<float>(e.GetArea());
            a.momentX[static_cast<size_t>(j)] = static_cast<float>(sm.x);
            a.momentY[static_cast<size_t>(j)] = static_cast<float>(sm.y);
            a.momentZ[static_cast<size_t>(j)] = static_cast<float>(sm.z);
            a.youngs[static_cast<size_t>(j)] = static_cast<float>(e.youngs);
            a.shear[static_cast<size_t>(j)] = static_cast<float>(e.shear);
        }
    }

    // Translations of a follow b's (1-based degree-of-freedom numbers); the type says
    // which rotations follow too.
    for (const InternalConstraints::Constraint& c : constraints.GetConstraints()) {
        // Entry d of a node's links names the degree of freedom it follows, and 0 leaves it free.
        // If b stands at position 4, pb is 24: the translations of a follow 25 to 27, and its
        // rotations could follow 28 to 30.
        const int pa = 6 * position(c.node0Id);
        const int pb = 6 * position(c.node1Id);
        int32_t* l = &a.links[static_cast<size_t>(pa)];
        l[0] = pb + 1, l[1] = pb + 2, l[2] = pb + 3;
        switch (c.type) {
        // Only the rotation about x is released. With pb at 24, the y and z rotations follow 29
        // and 30.
        case InternalConstraints::FreeAboutX:
            l[3] = 0, l[4] = pb + 5, l[5] = pb + 6;
            break;
        case InternalConstraints::FreeAboutY:
            l[3] = pb + 4, l[4] = 0, l[5] = pb + 6;
            break;
        case InternalConstraints::BoomBallJoint: {
            // A gooseneck lets the boom swing and lift but holds its roll: left free, the
            // roll is a near-mechanism that only the small offsets of the sheet and vang
            // ties resist. Ties follow whole components, so the one nearest the boom's
            // axis is held.
            const Point3d axis = BoomAxis(c.node1Id, sorted, nodeList, position);
            const double ax[3] = {std::abs(axis.x), std::abs(axis.y), std::abs(axis.z)};
            const int roll = static_cast<int>(std::max_element(ax, ax + 3) - ax);
            l[3] = l[4] = l[5] = 0;
            // An axis of (-4.0, 0.1, 0.3) has its largest size in x, so roll is 0 and the x
            // rotation follows pb + 4. A zero axis leaves all three rotations free.
            if (ax[roll] > 0.0)
                l[3 + roll] = pb + 4 + roll;
            break;
        }
        case InternalConstraints::GaffBallJoint:
            l[3] = 0, l[4] = 0, l[5] = 0;
            break;
        default:
            // Other types tie the translations only, as the rotation links are still zero.
            break;
        }
    }

    for (const CBeamAnalysisMastData& md : mastData) {
        const int mi = md.GetMastIndex();
        const size_t s = 6 * static_cast<size_t>(position(nodes.GetKeyNodeID(GetNodeNameMastStep(mi))));
        const Point3i c = md.GetMastStepConstraints();
        const bool rotationHeld = md.GetZrotationType() == CBeamAnalysisMastData::HeldAtAngle;
        // All three translations are held first. The foot and jack branches below then release x
        // or z again where a force is given in place of a displacement.
        a.restraints[s + 0] = a.restraints[s + 1] = a.restraints[s + 2] = 1;
        a.restraints[s + 3] = c.z;
        a.restraints[s + 4] = c.y;
        a.restraints[s + 5] = rotationHeld ? 1 : 0;
        // The same stored number is a displacement or a force, depending on the flag. As a force
        // it replaces the node's own x load, and the x restraint must go, or the step could not
        // move under it.
        if (!md.GetFootIsForce())
            a.prescribed[s + 0] = static_cast<float>(md.GetDispFoot());
        else {
            a.loads[s + 0] = static_cast<float>(md.GetDispFoot());
            a.restraints[s + 0] = 0;
        }
        // The jack works in the same way along z.
        if (!md.GetJackIsForce())
            a.prescribed[s + 2] = static_cast<float>(md.GetDispJack());
        else {
            a.loads[s + 2] = static_cast<float>(md.GetDispJack());
            a.restraints[s + 2] = 0;
        }
        // The angle counts only when the rotation is held; otherwise the step is free to turn
        // about z.
        a.prescribed[s + 5] = rotationHeld ? static_cast<float>(md.GetZrotationAngle()) : 0.0f;
        const int collar = position(nodes.GetKeyNodeID(GetNodeNameMastCollar(mi)));
        // The collar is optional, so a missing node is skipped here, whereas a missing mast step
        // has already stopped the run.
        if (collar >= 0 && md.GetUseCollarConstraint()) {
            const size_t k = 6 * static_cast<size_t>(collar);
            a.restraints[k + 0] = a.restraints[k + 1] = 1;
            a.restraints[k + 2] = a.restraints[k + 3] = a.restraints[k + 4] = 0;
            // The collar holds the z rotation only at a held angle of exactly zero. Any other
            // angle is prescribed at the step alone, and a collar fixed at zero would work against
            // it.
            a.restraints[k + 5] = rotationHeld && md.GetZrotationAngle() == 0.0 ? 1 : 0;
            a.prescribed[k + 0] = static_cast<float>(md.GetDispCollar());
        }
    }

    // Gaff corners are held athwartships; the names number the masts by list position.
    auto holdAthwartships = [&](int nodeId) {
        const int p = position(nodeId);
        if (p >= 0)
            a.restraints[6 * static_cast<size_t>(p) + 1] = 1;
    };
    for (int i = 0; i < GetNumMasts(); ++i) {
        CString name;
        name.Format("GAFF_LOW_CORNER_%d", i);
        holdAthwartships(nodes.GetKeyNodeID(name));
        name.Format("GAFF_TOP_CORNER_%d", i);
        holdAthwartships(nodes.GetKeyNodeID(name));
        // The far end of the low gaff line is held too, in addition to the two named corners.
        const std::vector<int> gaffLow = nodes.GetKeyNodePolyline(GetNodeNameMastGaffLow(i));
        if (!gaffLow.empty())
            holdAthwartships(gaffLow.back());
    }

    d->iterations = numIters;
    d->loadSteps = numSteps;
    const int32_t solverSetting = d->solverSetting;
    const double dampingSquared = damping * damping;
    const float increment = buckling ? static_cast<float>(bucklingLoadIncrement) : 0.0f;
    d->analysisKind = buckling ? kBucklingAnalysis : kStaticAnalysis;
    const int32_t modeCount = buckling ? kBucklingModeCount : 0;
    std::vector<double> factors;
    std::vector<double> modes;
    // A static run leaves both lists empty and the solver gets null for them. In buckling, 100
    // nodes need 16 * 600 = 9600 mode values.
    if (buckling) {
        factors.assign(kBucklingFactorCount, 0.0);
        modes.assign(static_cast<size_t>(kBucklingFactorCount) * 6 * static_cast<size_t>(N), 0.0);
    }

    // Runner branches: the mast end's node, its mast's base node and the branch element.
    const RigCables enabled = rigCables.GetRigCablesEnabled(false);
    int32_t runnerCount = 0;
    for (const RigCable& cable : enabled.getRigCables()) {
        if (cable.getCableType() != RigCable::Deflector)
            continue;
        ++runnerCount;
        // If end 0 is not on the mast, end 1 is taken to be the mast end.
        const bool endZero = cable.GetAttachment0() == RigCable::Mast;
        const Point3d end = GeomUtil::ToMeters(endZero ? cable.getEndPoint0() : cable.getEndPoint1());
        const int mast = endZero ? cable.GetMastIndex0() : cable.GetMastIndex1();
        Node endNode;
        int element = -1;
        for (int32_t j = 0; j < E; ++j)
            if (sorted[static_cast<size_t>(j)].element->id == cable.getExternalIndex()) {
                element = j;
                break;
            }
        const int endPosition = FindNodeAt(end, endNode) ? position(endNode.getNodeID()) : -1;
        const int basePosition = position(nodes.GetKeyNodeID(GetNodeNameMastBase(mast)));
        // Each runner adds exactly three numbers, with -1 in all of them if any part was not
        // found. The list thus stays in step with runnerCount, which counts such cables too.
        if (element >= 0 && endPosition >= 0 && basePosition >= 0)
            a.runners.insert(a.runners.end(), {endPosition + 1, basePosition + 1, element + 1});
        else
            a.runners.insert(a.runners.end(), {-1, -1, -1});
    }

    // The solver takes addresses, so it gets local copies, and nothing it writes there can change
    // the settings of this object.
    int32_t loadSteps = numSteps;
    double minimumError = minErr;
    // Arguments are matched by position and many share a type, so two swapped arrays would still
    // compile. The state, end values, loads and buckled arrays are read back after the call, and
    // the status and step count go straight into the shared block.
    gSolverEntry.load()(&E, &N, &S, &loadSteps, &dampingSquared, &minimumError, a.youngs.data(), a.shear.data(),
                        a.loads.data(), a.endValues.data(), a.first.data(), a.second.data(), a.area.data(),
                        a.momentX.data(), a.momentY.data(), a.momentZ.data(), a.state.data(), a.reference.data(),
                        &solverSetting, &d->stepCount, &d->analysisKind, &d->solverWord, a.kinds.data(),
                        a.links.data(), a.restraints.data(), a.prescribed.data(), a.matrices.data(), &increment,
                        &modeCount, buckling ? factors.data() : nullptr, buckling ? modes.data() : nullptr,
                        a.buckled.data(), runnerCount > 0 ? a.runners.data() : nullptr, &runnerCount);

    // A failed solve leaves its status in the block and the model as it was.
    if (d->ReadSolverWord() != kMastBeamSuccess)
        return false;
    if (buckling) {
        SetBucklingResults(kBucklingModeCount, std::move(factors));
        SetBucklingBlock2(std::move(modes));
        // The load factor begins at 1 and rises by one increment per step: 5 steps of 0.1 give
        // 1.5.
        finalBucklingLoad = 1.0 + d->ReadStepCount() * bucklingLoadIncrement;
    }
    hasResults = true;
    hasStressResults = false;
    panelResultsStale = true;
    // One mast that is not a composite beam is enough for stress results to exist.
    for (const CBeamAnalysisMastData& md : mastData)
        if (!md.GetCompositeBeam())
            hasStressResults = true;
    // The local modes were moved away above, so they are read from the stored block. An empty
    // block is passed as null, which makes SetResults skip the mode vectors.
    const std::vector<double>& storedModes = GetBucklingBlock2();
    SetResults(a.state.data(), a.endValues.data(), a.loads.data(), a.buckled.data(),
               storedModes.empty() ? nullptr : storedModes.data(), bucklingResultCount);
    return true;
}

// X, R and M follow the node order and F the element order that RunAnalysis used to lay out the
// arrays. Nodes are sorted again here for that reason: a different order would give results to the
// wrong nodes without any error.
void CBeamAnalysisNew::SetResults(const double* X, const float* F, const float* R, const int32_t* B,
                                  const double* M, int k)
{
    const std::vector<BeamElem> sorted = elements.GetSortedElements();
    nodes.SortSupportedNodes();
    InvalidatePositionIndex();
    std::vector<Node>& nodeList = nodes.getNodes();
    const size_t N = nodeList.size();
    // A mode array holds 16 mode vectors of 6N values; a node keeps modes 1 to 8.
    const int modes = std::min(2 * k, kBucklingFactorCount);
    for (size_t i = 0; i < N; ++i) {
        Node& n = nodeList[i];
        const double* x = X + 6 * i;
        const float* r = R + 6 * i;
        n.setFinalPos(Point3d(x[0], x[1], x[2]));
        n.setTheta(Point3d(x[3], x[4], x[5]));
        n.setFinalLoad(Point3d(r[0], r[1], r[2]));
        // Supported nodes stand last and have no entries in B, so reading on for them would run
        // past its end.
        if (n.getIsSupported())
            continue;
        if (B != nullptr) {
            const int32_t* b = B + 6 * i;
            // A node counts as buckled if any one of its six degrees of freedom is flagged.
            n.SetBuckled(b[0] != 0 || b[1] != 0 || b[2] != 0 || b[3] != 0 || b[4] != 0 || b[5] != 0);
        }
        if (M != nullptr)
            for (int mode = 1; mode <= modes; ++mode) {
                // Skips the whole vectors of the earlier modes, then the earlier nodes. For mode
                // 2, 100 nodes and i = 3 the offset is 600 + 18 = 618.
                const double* v = M + (static_cast<size_t>(mode) - 1) * 6 * N + 6 * i;
                n.SetBucklingVec(Point3d(v[0], v[1], v[2]), mode);
            }
    }
    for (size_t j = 0; j < sorted.size(); ++j) {
        BeamElem e = sorted[j];
        const float* f = F + 6 * j;
        e.axialForce = f[0];
        e.endMoment0 = Point3d(f[1], f[2], f[3]);
        // The solver returns no x moment for end 1, so it is set to zero.
        e.endMoment1 = Point3d(0.0, f[4], f[5]);
        elements.SetElement(e, e.id);
    }
    CalculateMaxDisplacements();
    for (int c = 0; c < rigCables.numberRigCables(); ++c) {
        RigCable& cable = rigCables.getRigCable(c);
        double length = GetCableFinalLength(cable);
        // A final length of zero is replaced by the cable's own length, cut to whole model units
        // before it is turned into metres.
        if (length == 0.0)
            length = GeomUtil::ToMeters(modelunits::truncate(cable.GetLength()));
        cable.getCableProperties().SetFinalLength(length);
    }
}

// Finds, for each mast, the node of its polyline that moved farthest between its initial and final
// position. It therefore has to run after the final positions are set. The place recorded is the
// undeformed one; on a tie the first node wins, and a mast that did not move reports zero at the
// origin.
void CBeamAnalysisNew::CalculateMaxDisplacements()
{
    maxDisp = 0.0;
    for (CBeamAnalysisMastData& md : mastData) {
        double largest = 0.0;
        Point3d at(0.0, 0.0, 0.0);
        for (int id : nodes.GetKeyNodePolyline(GetMastNodeName(md.GetMastIndex()))) {
            Node n;
            if (!nodes.getNode(id, n))
                continue;
            const double d = (n.getFinalPos() - n.getPosition()).norm();
            if (d > largest) {
                largest = d;
                at = n.getPosition();
            }
        }
        md.SetMaxDisp(largest);
        md.SetMaxDispPos(at);
        md.SetResultsDirty();
    }
}

void CBeamAnalysisNew::ComputeMoments()
{
    for (const CBeamAnalysisMastData& md : mastData)
        ComputeMoments(md.GetMastIndex());
}

// Walks the mast's elements in polyline order and derives y moments from the angle between each
// element and the one before it. Only x and z are used, so the bend is that of the fore-and-aft
// plane.
void CBeamAnalysisNew::ComputeMoments(int m)
{
    if (rig == nullptr)
        return;
    const std::vector<int> ids = elements.GetKeyElemPolyline(GetMastNodeName(m));
    // The bend is measured along the aft face: half the fore-and-aft section aft of the
    // centre line, in whole model units.
    auto shifted = [&](const Point3d& p) {
        // The section is looked up by height above the mast's base in model units, while the
        // points are in metres. A section length of 251 units has a half of 125.5, which is cut to
        // 125 before it is converted back.
        const int height = GeomUtil::FromMeters(p.z) - rig->GetMastBase(m);
        const double half = GeomUtil::ToMeters(modelunits::truncate(rig->GetMastSectionLongAtZRef(m, height) * 0.5));
        return Point2d(p.x + half, p.z);
    };
    Point2d prev;
    double delta = 0.0;
    for (size_t i = 0; i < ids.size(); ++i) {
        BeamElem e;
        if (!elements.getElement(ids[i], e))
            continue;
        Point3d p0;
        Point3d p1;
        GetElementPoints(e, p0, p1);
        const Point2d a = shifted(p0);
        // The first element has none before it to form an angle with, so it only supplies the
        // starting point and its moments are left alone.
        if (i == 0) {
            prev = a;
            continue;
        }
        const Point2d b = shifted(p1);
        const double theta = (b - a).angle_between(a - prev);
        delta = theta - delta;
        e.ComputeYMoments(delta, p0, p1);
        // e is a copy, so the new moments reach the model only through this call.
        elements.SetElement(e, e.id);
        prev = a;
    }
}
