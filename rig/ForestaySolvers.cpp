// Fitting the mast rake or the forestay height to a wanted forestay length.
#include "rig/ForestaySolvers.h"

#include "geometry/ModelRounding.h"
#include "rig/CRigData.h"
#include "rig/MastTube.h"

namespace {
// Fits a forestay length by secant search over the mast rake or the forestay height. Each trial
// changes the tube or the rig itself and then measures the length, so the searches leave their
// last trial in place.
constexpr int kRakeRounds = 10;
constexpr int kHeightRounds = 20;
// The tubes of the maximum and pre-bend states sample their curves at twentieths.
constexpr double kTubeStep = 0.05;
} // namespace

double ForestayLengthResidual(ForestayRakeProblem& problem, double trialRake, bool& ok)
{
    MastTube& tube = *problem.tube;
    // Trials of 100.2 and 100.7 both build the tube for 100 and give the same residual.
    const int rake = modelunits::truncate(trialRake);
    if (problem.second != nullptr)
        tube.BuildMidFromCurves(problem.first, problem.second, problem.lateral, rake);
    else
        tube.BuildFromCurves(problem.first, problem.lateral, rake, kTubeStep);
    ok = true;
    // Positive when the stay is too long: 15020 against a wanted 15000 gives 20.
    return static_cast<double>(problem.rig->CalculateForestayLengthFromTube(tube) - problem.requiredLength);
}

double SolveRakeForForestayLength(double startRake, ForestayRakeProblem& problem, double& residual, double tolerance)
{
    double last = startRake;
    residual = SecantResidualSearch(
        startRake,
        [&](double trial) {
            last = trial;
            bool ok = false;
            return ForestayLengthResidual(problem, trial, ok);
        },
        tolerance, kRakeRounds);
    // The last trial matches the tube as left, though the smallest residual may belong to an
    // earlier one.
    return last;
}

double SolveForestayHeightForLength(double startHeight, ForestayHeightProblem& problem, double& residual,
                                    double tolerance)
{
    CRigData& rig = *problem.rig;
    double last = startHeight;
    residual = SecantResidualSearch(
        startHeight,
        [&](double trial) {
            last = trial;
            // Must precede the length query, which measures the rig at this height.
            rig.SetForestayHeight(modelunits::truncate(trial));
            return static_cast<double>(rig.GetForestayLength(problem.stayIndex)) - problem.requiredLength;
        },
        tolerance, kHeightRounds);
    return last;
}
