// The two searches that fit a rig to a wanted forestay length: the mast rake that a
// bend state's tube needs, and the forestay height on the pre-bend mast.
#pragma once

class CEditableCurve;
class CRigData;
class MastTube;

// The tube of one bend state built for a trial rake: its fore-and-aft curve (the first
// of the two whose mean the mid tube follows), the second for the mid tube only, the
// lateral curve, and the forestay length the rake must give.
struct ForestayRakeProblem {
    MastTube* tube = nullptr;
    CRigData* rig = nullptr;
    CEditableCurve* first = nullptr;
    CEditableCurve* second = nullptr;
    CEditableCurve* lateral = nullptr;
    int requiredLength = 0;
};

// The rig whose forestay height is searched, the wanted length of rig-wide forestay
// stayIndex (0 the rig's own).
struct ForestayHeightProblem {
    CRigData* rig = nullptr;
    int requiredLength = 0;
    int stayIndex = 0;
};

// Builds the problem's tube with the trial rake (truncated, kept in the tube) and gives
// the forestay length it yields minus the wanted one; sets ok.
double ForestayLengthResidual(ForestayRakeProblem& problem, double trialRake, bool& ok);

// Secant searches from the start value (at most 10 steps for the rake, 20 for the
// height, tolerance in model units). The residual out is the smallest residual seen;
// the searched value (the tube's rake, the rig's forestay height) is left at the last
// trial, which is returned.
double SolveRakeForForestayLength(double startRake, ForestayRakeProblem& problem, double& residual, double tolerance);
double SolveForestayHeightForLength(double startHeight, ForestayHeightProblem& problem, double& residual,
                                    double tolerance);
