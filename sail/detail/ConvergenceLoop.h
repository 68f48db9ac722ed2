// The iteration every sail type's finished-length convergence runs: rounds that read
// the girth and the length errors of the sail as built, test them against their
// tolerances and, short of them, step the design and build again.
#pragma once

#include "sail/detail/Convergence.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

class CBasicSail;

class ConvergenceLoop {
public:
    // Settles once whether the girth target joins: a sail with no measured girth
    // drops it. A joining girth is met within girthTolerance.
    ConvergenceLoop(CBasicSail& sail, int girthTolerance);

    bool GirthTarget() const { return m_girthTarget; }
    // Whether the last run ended on a round it had met before (the same reading of the
    // same design): it cannot meet its tolerances, as one that runs out of rounds.
    bool Cycled() const { return m_cycled; }

    // Rounds until a reading is met, kMaxIterations rounds have stepped, or a round
    // repeats one before it, the same reading of the same design (Cycled). Each
    // round reads the sail as built (read gives the errors), tests the girth and then
    // the errors, and when either falls short steps the design by the reading (step)
    // and builds the surface again. The errors are tested against their tolerances, or
    // by met where a sail reads some lengths only once the others pass. Answers how
    // many rounds stepped.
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
    // The lengths a step moves, the girth's error beside them.
    using DesignLengths = std::array<int, 9>;
    DesignLengths Design() const;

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
    bool m_cycled = false;
};

template <class ReadErrors, class Met, class StepDesign>
int ConvergenceLoop::Run(ReadErrors read, Met met, StepDesign step)
{
    int steps = 0;
    m_cycled = false;
    // Each round's reading with its girth and the design it was read on, for telling
    // a cycle: the same reading of the same design steps the same way again.
    std::vector<std::pair<convergence::Lengths, DesignLengths>> seen;
    for (; steps < convergence::kMaxIterations; ++steps) {
        const convergence::Lengths errors = Read(read);
        if (GirthMet() && met(errors))
            break;
        // Sizes no sail has (a luff of a centimetre under a head and foot of a
        // kilometre) step the design round a cycle: design and reading come back, each
        // round measuring edges the surface can hardly answer for, and the rounds left
        // would only repeat it. A round met before ends the run where the cycle closes.
        const std::pair<convergence::Lengths, DesignLengths> reading(errors, Design());
        m_cycled = std::find(seen.begin(), seen.end(), reading) != seen.end();
        if (m_cycled)
            break;
        seen.push_back(reading);
        step(errors);
        BuildSurface();
    }
    return steps;
}
