// The girth target's part in the finished-length iteration: whether it joins, when it
// is met, and the roach step that moves the girth towards it.
#include "sail/detail/ConvergenceLoop.h"

#include "sail/CBasicSail.h"
#include "sail/CSailSection.h"

bool ConvergenceLoop::JoinsGirthTarget(CBasicSail& sail)
{
    // A sail without a measured girth drops the girth build for good.
    if (sail.m_measuredGirth == 0)
        sail.m_girthSizeBuild = false;
    return sail.m_girthSizeBuild;
}

ConvergenceLoop::ConvergenceLoop(CBasicSail& sail, int girthTolerance)
    : m_sail(sail), m_girthTolerance(girthTolerance), m_girthTarget(JoinsGirthTarget(sail))
{
}

void ConvergenceLoop::ReadGirth() { m_girth = m_girthTarget ? m_sail.GetGirthNoRebuild() : 0; }

bool ConvergenceLoop::GirthMet() const
{
    return !m_girthTarget || convergence::Within(m_girth - m_sail.m_measuredGirth, m_girthTolerance);
}

ConvergenceLoop::DesignLengths ConvergenceLoop::Design() const
{
    const CBasicSail& s = m_sail;
    return {s.m_luff,     s.m_foot,           s.m_leech,      s.m_gaff,
            s.m_diagonal, s.m_luffPerp,       s.m_headBoardWidth, s.m_clewHeight,
            m_girthTarget ? m_girth - s.m_measuredGirth : 0};
}

void ConvergenceLoop::BuildSurface() { m_sail.build_surface(); }

void ConvergenceLoop::StepGirth()
{
    if (m_girthTarget)
        StepGirthFrom(m_girth);
}

void ConvergenceLoop::StepGirthAsItStands()
{
    if (m_girthTarget)
        StepGirthFrom(m_sail.GetGirthNoRebuild());
}

void ConvergenceLoop::StepGirthOnBuild()
{
    if (!m_girthTarget)
        return;
    m_sail.build_surface();
    StepGirthFrom(m_sail.GetGirthNoRebuild());
}

void ConvergenceLoop::StepGirthFrom(double girth)
{
    // The share of the girth error that the roach takes away at each step.
    constexpr double kGirthShare = 0.8;
    constexpr double kSpinnakerGirthShare = 0.4;
    const double roach = m_sail.GetRoachAtGirthHeight();
    const double error = girth - m_sail.m_measuredGirth;
    const CBasicSail::SailType_t type = m_sail.m_sailType;
    double share = type == CBasicSail::Spinnaker ? kSpinnakerGirthShare : kGirthShare;
    // A genoa with its clew placed by the leech takes its share from the change of the
    // error over the change of the girth since the step before (both 0 at first).
    if (type == CBasicSail::Genoa && m_sail.m_clewByLeech)
        share = (m_previousError - error) / (m_previousGirth - girth);
    m_previousGirth = girth;
    m_previousError = error;
    // A roach of 0, or a girth that did not move, gives a factor that is no number,
    // which changes nothing.
    m_sail.ScaleParam(CSailSection::Roach, 1.0 - share * error / roach);
}
