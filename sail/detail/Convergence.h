// The rule by which the finished-length convergence moves a design length towards the
// length measured on the built sail.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <initializer_list>

namespace convergence {

// An iteration that cannot meet its tolerances stops after this many builds.
constexpr int kMaxIterations = 20;

// A measured error within the tolerance passes (the bound included).
inline bool Within(int error, int tolerance) { return std::abs(error) <= tolerance; }

// The relaxed step: an error beyond the threshold (not at it) proposes the design value
// less 0.8 of the error, the 0.8 share truncated toward zero. False when the error
// does not call for a step.
inline bool Propose(int design, int error, int threshold, int& proposal)
{
    if (std::abs(error) <= threshold)
        return false;
    proposal = design - static_cast<int>(error * 0.8);
    return true;
}

// A proposal is applied only when it stays a length.
inline bool Applies(int proposal) { return proposal > 0; }

// The step of one length: the proposal handed to set when it stays a length; true
// when it was.
template <class Set>
bool Step(int design, int error, int threshold, Set set)
{
    int proposal = 0;
    if (!Propose(design, error, threshold, proposal) || !Applies(proposal))
        return false;
    set(proposal);
    return true;
}

// How far a build stands from its targets: the magnitudes of its errors summed, so
// that errors of opposite sign never cancel.
inline std::int64_t Distance(std::initializer_list<int> errors)
{
    std::int64_t sum = 0;
    for (const int error : errors)
        sum += std::abs(static_cast<std::int64_t>(error));
    return sum;
}

} // namespace convergence
