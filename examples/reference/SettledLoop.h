// The aero-elastic loop run as a sailmaker runs it: iteration after iteration until the
// sails settle or the loop reaches its cap, each iteration told as it ends (how far the
// sails moved and which sail's force still changes), and how the run ended.
#pragma once

#include "analysis/aero/AeroElasticAnalysis.h"

#include <functional>

namespace referencedesigns {

struct LoopIteration {
    int number = 0;        // 1 for the first
    double movement = 0.0; // the largest movement of any sail in it, metres
    // The sail whose force vector changed most since the iteration before, and that
    // change as a share of its force before (the vector's change, not its size's); -1
    // and 0 in the first iteration, which has nothing before it.
    int mostChanged = -1;
    double forceChange = 0.0;
};

enum class LoopEnd { Settled, Capped, Failed };

struct LoopRun {
    LoopEnd end = LoopEnd::Failed;
    int iterations = 0; // the iterations run, the last included
};

// Runs the loop's membrane path from its first iteration (shared is the run's thread
// data, as RunAeroElasticFEM takes it) and continues it until it converges, fails, or
// has run GetIterationCap() iterations; each iteration that ends with results is given
// to each before the next starts. A failed iteration is not given; the loop's final
// analysis keeps its reason.
LoopRun RunLoopUntilSettled(AeroElasticAnalysis& loop, AeroElasticAnalysis::AEThreadSharedData& shared,
                            const std::function<void(const LoopIteration&)>& each);

} // namespace referencedesigns
