// The block that the caller of a structural run, the run and the solver share: the
// status word the solver writes, the progress values it updates while it runs, the
// caller's message and values, and the rig the luff-sag model is built from. It holds
// no window. The caller creates it and keeps it alive for the run.
#pragma once

#include "platform/CString.h"

#include <atomic>
#include <cstdint>

class CRigData;

struct StructSharedData {
    // Every member zero or false, the rig null and the message empty.
    StructSharedData() = default;
    // Copy and assignment copy every member (the solver's words by their current value).
    StructSharedData(const StructSharedData& other);
    StructSharedData& operator=(const StructSharedData& other);
    ~StructSharedData() = default;

    // The solver writes the members it is handed by address (status, iteration,
    // loadStep, residual, cableResidual) while another thread of the caller may read
    // them: each is an atomic word, read and written relaxed. The order of the members
    // is that of the block the aero-elastic loop begins its own record with.

    // 0 after the call means success; the solver's header names the other values.
    std::atomic<int32_t> status{0};
    int32_t callerValue2 = 0;
    // The solver's Newton iteration within the current load step.
    std::atomic<int32_t> iteration{0};
    int32_t callerValue4 = 0;
    // The run writes the analysis object's load steps here before the call.
    int32_t loadSteps = 0;
    int32_t callerValue6 = 0;
    int64_t callerValue7 = 0;
    // The load step the solver is working on (1-based); the aero-elastic loop sets it
    // to 1 before each run when it is not 0.
    std::atomic<int32_t> loadStep{0};
    bool callerFlag9 = false;
    // The solver's residual: the largest out-of-balance force over the free degrees of
    // freedom (newtons) of the last iteration.
    std::atomic<double> residual{0.0};
    // The cable model's residual, handed to the sail-and-rig entry only.
    std::atomic<double> cableResidual{0.0};
    bool callerFlag12 = false;
    CString message;
    int32_t callerValues14[5] = {0, 0, 0, 0, 0};
    // Handed to the solver as a copy (the solver cannot change it).
    int32_t solverOption = 0;
    // The rig the luff-sag model is built from; not owned.
    CRigData* rig = nullptr;
    int32_t callerValue21 = 0;
    bool callerFlag22 = false;
};
