// A small beam and cable model laid out as the rig beam solver's 34 arguments, for the
// solver's tests and bench: nodes, frames, wires, held degrees of freedom, one call.
#pragma once

#include "analysis/rigbeam/nlbeam/MastBeamSolver.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

// Grows a set of parallel arrays as nodes and elements are added, then passes their raw pointers
// to the solver, so displaced positions, reactions and end results come back in the same vectors
// that held the input. Arrays per node hold six values at 6 * node + component: 0 to 2 for
// position, 3 to 5 for rotation. Nodes must exist before an element, hold or load refers to them.
// A buckling run takes Solve, PrepareBuckling, then Solve again on the same model.
struct MastBeamModel {
    struct Section {
        double youngs = 70e9;
        double shear = 27e9;
        double area = 1e-3;
        double torsion = 2e-6;
        double iy = 1e-6;
        double iz = 1e-6;
    };

    // Every per-node array grows by six here, which keeps one index valid in them all. State and
    // reference start equal, so the model begins undeformed. Returns a 0-based node number.
    int AddNode(double x, double y, double z)
    {
        const double p[6] = {x, y, z, 0.0, 0.0, 0.0};
        for (double v : p) {
            state.push_back(v);
            reference.push_back(v);
            loads.push_back(0.0f);
            links.push_back(0);
            restraints.push_back(0);
            prescribed.push_back(0.0f);
        }
        return nodes++;
    }

    // Callers use 0-based nodes while the solver's lists are 1-based: joining nodes 0 and 1 stores
    // 1 and 2. Section values stay zero until the caller fills them in at the returned index.
    int AddElement(int node0, int node1, int kind)
    {
        first.push_back(node0 + 1);
        second.push_back(node1 + 1);
        kinds.push_back(kind);
        youngs.push_back(0.0f);
        shear.push_back(0.0f);
        area.push_back(0.0f);
        momentX.push_back(0.0f);
        momentY.push_back(0.0f);
        momentZ.push_back(0.0f);
        for (int k = 0; k < 6; ++k)
            endValues.push_back(0.0f);
        for (int k = 0; k < 36; ++k)
            matrices.push_back(0.0f);
        return elements++;
    }

    int AddFrame(int node0, int node1, const Section& s, int kind = 0)
    {
        const int j = AddElement(node0, node1, kind);
        youngs[j] = static_cast<float>(s.youngs);
        shear[j] = static_cast<float>(s.shear);
        area[j] = static_cast<float>(s.area);
        momentX[j] = static_cast<float>(s.torsion);
        momentY[j] = static_cast<float>(s.iy);
        momentZ[j] = static_cast<float>(s.iz);
        return j;
    }

    // A chain of `count` frames from node `from` to a new node at `to`; returns the
    // last node. Its nodes are numbered in order along it.
    int AddChain(int from, std::array<double, 3> to, int count, const Section& s)
    {
        return Chain(from, to, count, s, -1);
    }

    // A chain of `count` frames from node `from` to the existing node `to`.
    void AddChainTo(int from, int to, int count, const Section& s)
    {
        // The target is read from the end node's own coordinates, so the last frame meets it
        // without adding a second node there.
        Chain(from, {state[6 * to], state[6 * to + 1], state[6 * to + 2]}, count, s, to);
    }

    int AddCable(int node0, int node1, double youngsModulus, double crossSection, double tension, int kind = 2)
    {
        const int j = AddElement(node0, node1, kind);
        youngs[j] = static_cast<float>(youngsModulus);
        // Dividing by 2.6 is E / (2(1 + ν)) with ν = 0.3; a modulus of 1e11 gives about 3.85e10.
        shear[j] = static_cast<float>(youngsModulus / 2.6);
        area[j] = static_cast<float>(crossSection);
        // Slot 0 of the element's end values carries the pre-tension in and the wire force out.
        endValues[6 * j] = static_cast<float>(tension);
        return j;
    }

    void Hold(int node, std::initializer_list<int> components)
    {
        // Flags are only set, not cleared, so repeated holds add up. Components must be 0 to 5, as
        // 6 would mark the next node.
        for (int c : components)
            restraints[6 * node + c] = 1;
    }
    void HoldAll(int node) { Hold(node, {0, 1, 2, 3, 4, 5}); }

    int32_t Solve()
    {
        const int32_t e = elements;
        const int32_t n = nodes;
        const int32_t runnerCount = static_cast<int32_t>(runners.size() / 3);
        // The -7 fill shows whether the solver wrote its flags. The max keeps the size at zero
        // when a test sets more supports than nodes.
        buckled.assign(static_cast<std::size_t>(6 * std::max(0, nodes - supports)), -7);
        // Sixteen mode slots of 6 * nodes values each, so slot k starts at k * 6 * nodes. Other
        // kinds of run pass null for both arrays.
        if (analysisKind == 5) {
            factors.assign(16, 0.0);
            modes.assign(static_cast<std::size_t>(16 * 6 * nodes), 0.0);
        }
        int32_t setting = 0;
        // The word goes in as it stands, so a cancel set before the call reaches the solver. It
        // and the step count are members, which lets another thread watch them during the run.
        MASTBEAM_mp_NLBEAM(&e, &n, &supports, &steps, &dampingSquared, &minimumError, youngs.data(), shear.data(),
                           loads.data(), endValues.data(), first.data(), second.data(), area.data(), momentX.data(),
                           momentY.data(), momentZ.data(), state.data(), reference.data(), &setting, &stepCount,
                           &analysisKind, &word, kinds.data(), links.data(), restraints.data(), prescribed.data(),
                           matrices.data(), &increment, &modeCount, analysisKind == 5 ? factors.data() : nullptr,
                           analysisKind == 5 ? modes.data() : nullptr, buckled.data(),
                           runners.empty() ? nullptr : runners.data(), &runnerCount);
        return word;
    }

    // Turns this solved model into the buckling run that starts from its solution.
    void PrepareBuckling(float loadIncrement)
    {
        analysisKind = 5;
        modeCount = 8;
        increment = loadIncrement;
        // Clears the status left by the static run, since Solve does not reset it.
        word = 0;
    }

    // After a solve this is the displaced position, not the displacement: a foot at 0.5 moved by
    // 0.0123 reads 0.5123.
    double Position(int node, int c) const { return state[6 * node + c]; }
    double Rotation(int node, int c) const { return state[6 * node + 3 + c]; }
    float EndValue(int element, int k) const { return endValues[6 * element + k]; }

    int Chain(int from, std::array<double, 3> to, int count, const Section& s, int endNode)
    {
        // A copy, because AddNode may reallocate state while the loop runs.
        const std::array<double, 3> p{state[6 * from], state[6 * from + 1], state[6 * from + 2]};
        int previous = from;
        for (int i = 1; i <= count; ++i) {
            const double t = static_cast<double>(i) / count;
            // Only the last step may use the existing node. From z = 0 to 2 in four frames, the
            // nodes land at 0.5, 1.0, 1.5 and 2.0. A count of zero adds nothing and returns the
            // starting node.
            const int n = i == count && endNode >= 0
                              ? endNode
                              : AddNode(p[0] + t * (to[0] - p[0]), p[1] + t * (to[1] - p[1]), p[2] + t * (to[2] - p[2]));
            AddFrame(previous, n, s);
            previous = n;
        }
        return previous;
    }

    int nodes = 0;
    int elements = 0;
    int32_t supports = 0;
    int32_t steps = 10;
    double dampingSquared = 100.0;
    double minimumError = 1e-9;
    // The buckling tests read the final load factor as 1 + stepCount * increment, so 50 steps of
    // 0.02 mean twice the applied load.
    int32_t stepCount = 0;
    int32_t analysisKind = 1;
    int32_t word = 0;
    int32_t modeCount = 0;
    float increment = 0.0f;
    std::vector<float> youngs, shear, loads, endValues, area, momentX, momentY, momentZ, prescribed, matrices;
    std::vector<int32_t> first, second, kinds, links, restraints, buckled, runners;
    std::vector<double> state, reference, factors, modes;
};
