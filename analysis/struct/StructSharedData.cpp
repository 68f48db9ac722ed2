// Copying the structural run's shared block: the solver's words by their current value.
#include "analysis/struct/StructSharedData.h"

#include <algorithm>

// The members first take their defaults from the header, then the assignment overwrites them, so
// the list of members is kept in one place.
StructSharedData::StructSharedData(const StructSharedData& other)
{
    *this = other;
}

// Written out by hand because atomics cannot be copied; a new member must be added here too. Each
// word is loaded on its own, so a copy taken during a run may pair an iteration with the residual
// of another.
StructSharedData& StructSharedData::operator=(const StructSharedData& other)
{
    if (this == &other)
        return *this;
    constexpr auto relaxed = std::memory_order_relaxed;
    status.store(other.status.load(relaxed), relaxed);
    callerValue2 = other.callerValue2;
    iteration.store(other.iteration.load(relaxed), relaxed);
    callerValue4 = other.callerValue4;
    loadSteps = other.loadSteps;
    callerValue6 = other.callerValue6;
    callerValue7 = other.callerValue7;
    loadStep.store(other.loadStep.load(relaxed), relaxed);
    callerFlag9 = other.callerFlag9;
    residual.store(other.residual.load(relaxed), relaxed);
    cableResidual.store(other.cableResidual.load(relaxed), relaxed);
    callerFlag12 = other.callerFlag12;
    message = other.message;
    std::copy(std::begin(other.callerValues14), std::end(other.callerValues14), std::begin(callerValues14));
    solverOption = other.solverOption;
    // Only the pointer is copied: both blocks then refer to the same rig.
    rig = other.rig;
    callerValue21 = other.callerValue21;
    callerFlag22 = other.callerFlag22;
    return *this;
}
