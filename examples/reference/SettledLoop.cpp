// The aero-elastic loop run until its sails settle or it reaches its cap.
#include "SettledLoop.h"

#include "analysis/aero/AeroMultiSail.h"

#include <algorithm>
#include <vector>

namespace referencedesigns {

// Each pass checks the last outcome, measures each sail's force against the copy kept from the
// pass before, reports through each, then stops or continues the loop. Convergence is tested
// before the cap, so settling on the last allowed iteration counts as Settled.
LoopRun RunLoopUntilSettled(AeroElasticAnalysis& loop, AeroElasticAnalysis::AEThreadSharedData& shared,
                            const std::function<void(const LoopIteration&)>& each)
{
    std::vector<Point3d> before;
    AeroElasticOutcome outcome = loop.RunAeroElasticFEM(&shared);
    for (;;) {
        AeroMultiSail* final = loop.GetFinalAeroMulti();
        if (outcome.Failed() || final == nullptr)
            return {LoopEnd::Failed, loop.GetNIters()};
        LoopIteration iteration;
        iteration.number = loop.GetNIters();
        iteration.movement = loop.GetUMax();
        const int sails = final->GetNumSails();
        // On the first pass before is empty, so with sails present nothing is compared and
        // mostChanged stays -1.
        if (static_cast<int>(before.size()) == sails) {
            for (int k = 0; k < sails; ++k) {
                const Point3d& was = before[static_cast<size_t>(k)];
                // A force going from (100, 0, 0) to (100, 10, 0) gives 0.1; the floor avoids
                // dividing by zero.
                const double change = (final->GetSail(k)->GetForce() - was).norm() / std::max(was.norm(), 1e-9);
                // The first sail is taken even when its change is 0; on a tie the lower index
                // stays.
                if (iteration.mostChanged < 0 || change > iteration.forceChange) {
                    iteration.mostChanged = k;
                    iteration.forceChange = change;
                }
            }
        }
        each(iteration);
        before.clear();
        for (int k = 0; k < sails; ++k)
            before.push_back(final->GetSail(k)->GetForce());
        if (outcome.Converged())
            return {LoopEnd::Settled, iteration.number};
        if (iteration.number >= loop.GetIterationCap())
            return {LoopEnd::Capped, iteration.number};
        outcome = loop.ContinueAeroElasticFEM(false);
    }
}

} // namespace referencedesigns
