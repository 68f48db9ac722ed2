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

// The girth target's tolerance: a main's (its split clew's and a gaff topsail's too),
// and every other sail's.
constexpr int kMainGirthTolerance = 2;
constexpr int kGirthTolerance = 5;

// One figure per length a convergence aims at: the signed errors of one reading, or the
// tolerances they are held to. A length a reading leaves out stays 0, which every
// tolerance passes.
struct Lengths {
    int foot = 0;
    int luff = 0;
    int leech = 0;
    int head = 0;
    int gaff = 0;
    int diagonal = 0;
    int lp = 0;
    // The split clew's lower foot and lower leech, and its clew's height above the tack.
    int lowerFoot = 0;
    int lowerLeech = 0;
    int clewHeight = 0;

    bool operator==(const Lengths&) const = default;
};

// Every error within its tolerance.
inline bool Within(const Lengths& errors, const Lengths& tolerances)
{
    return Within(errors.foot, tolerances.foot) && Within(errors.luff, tolerances.luff) &&
           Within(errors.leech, tolerances.leech) && Within(errors.head, tolerances.head) &&
           Within(errors.gaff, tolerances.gaff) && Within(errors.diagonal, tolerances.diagonal) &&
           Within(errors.lp, tolerances.lp) && Within(errors.lowerFoot, tolerances.lowerFoot) &&
           Within(errors.lowerLeech, tolerances.lowerLeech) && Within(errors.clewHeight, tolerances.clewHeight);
}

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
