// The iteration every sail type's finished-length convergence runs: rounds that read
// the girth and the length errors of the sail as built, test them against their
// tolerances and, short of them, step the design and build again.
#pragma once

#include "sail/detail/Convergence.h"

class CBasicSail;

class ConvergenceLoop {
public:
    // Settles once whether the girth target joins: a sail with no measured girth
    // drops it. A joining girth is met within girthTolerance.
    ConvergenceLoop(CBasicSail& sail, int girthTolerance);

    bool GirthTarget() const { return m_girthTarget; }

    // Rounds until a reading is met or kMaxIterations rounds have stepped. Each round
    // reads the sail as built (read gives the errors), tests the girth and then the
    // errors, and when either falls short steps the design by the reading (step) and
    // builds the surface again. The errors are tested against their tolerances, or by
    // met where a sail reads some lengths only once the others pass. Answers how many
    // rounds stepped.
    template <class ReadErrors, class Met, class StepDesign>
    int Run(ReadErrors read, Met met, StepDesign step);
    template <class ReadErrors, class StepDesign>
    int Run(ReadErrors read, const convergence::Lengths& tolerances, StepDesign step)
    {
        return Run(read, [&tolerances](const convergence::Lengths& e) { return convergence::Within(e, tolerances); },
                   step);
    }

    // A round's reading of the sail as it stands: the girth first, since reading it
    // forgets the lengths the measure holds, then the errors read returns.
    template <class ReadErrors>
    convergence::Lengths Read(ReadErrors read)
    {
        ReadGirth();
        return read();
    }

    // The girth step, where there is a target: the roach scaled by the girth error of
    // the round's reading; of the surface as it stands, built or not; of a new build.
    void StepGirth();
    void StepGirthAsItStands();
    void StepGirthOnBuild();

private:
    static bool JoinsGirthTarget(CBasicSail& sail);
    void ReadGirth();
    bool GirthMet() const;
    void BuildSurface();
    void StepGirthFrom(double girth);

    CBasicSail& m_sail;
    const int m_girthTolerance;
    const bool m_girthTarget;
    int m_girth = 0;
    // The girth and its error at the step before, from which a genoa with its clew
    // placed by the leech takes its share (both 0 at first).
    double m_previousGirth = 0.0;
    double m_previousError = 0.0;
};

template <class ReadErrors, class Met, class StepDesign>
int ConvergenceLoop::Run(ReadErrors read, Met met, StepDesign step)
{
    int steps = 0;
    for (; steps < convergence::kMaxIterations; ++steps) {
        const convergence::Lengths errors = Read(read);
        if (GirthMet() && met(errors))
            break;
        step(errors);
        BuildSurface();
    }
    return steps;
}
