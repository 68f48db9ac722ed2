// The finished-length convergence: the tolerance tests of each sail type and the
// relaxed iteration that moves the design lengths until the built sail measures the
// finished ones.
#include "sail/CBasicSail.h"

#include "cutting/zones/CSailCuttingPattern.h"
#include "sail/details/CSailBatten.h"
#include "sail/CSailSection.h"
#include "geometry/curves/CEditableCurve.h"
#include "geometry/ModelRounding.h"
#include "geometry/Point3d.h"
#include "sail/detail/Convergence.h"
#include "sail/detail/ConvergenceErrors.h"
#include "sail/detail/FlagScope.h"

#include <cmath>
#include <cstdlib>

using convergence::kMaxIterations;
using convergence::Step;
using convergence::Within;

// ---- Tolerance tests on the sail as built -------------------------------------------------------

bool CBasicSail::is_converged_main()
{
    ConvergenceErrors errors(*this);
    const int tolerance = m_splitClewEnabled ? 5 : 1;
    if (!Within(errors.Foot(), tolerance) ||
        !Within(errors.Luff(), 1))
        return false;
    if (m_clewByLeech) {
        if (!Within(errors.Leech(), tolerance))
            return false;
        if (m_splitClewEnabled)
            return Within(GetSurfaceLowerLeechMeasurement() - m_splitClewSectionLowerLeech, tolerance) &&
                   Within(GetSurfaceLowerFootMeasurement() - m_splitClewFootLength, tolerance);
        return true;
    }
    if (m_splitClewEnabled && m_splitClewSectionEnabled)
        return Within(GetSurfaceLowerFootMeasurement() - m_splitClewFootLength, tolerance);
    return true;
}

bool CBasicSail::is_converged_genoa()
{
    ConvergenceErrors errors(*this);
    if (m_clewByLeech)
        return Within(errors.Foot(), 1) &&
               Within(errors.Luff(), 1) &&
               Within(errors.Leech(), 1);
    return Within(errors.LP(), 1) && Within(errors.Luff(), 1);
}

bool CBasicSail::is_converged_spin()
{
    ConvergenceErrors errors(*this);
    return Within(errors.Foot(), 5) &&
           Within(errors.Luff(), 5);
}

bool CBasicSail::is_converged_asym()
{
    ConvergenceErrors errors(*this);
    if (!Within(errors.Foot(), 5) ||
        !Within(errors.Luff(), 5))
        return false;
    return !m_clewByLeech || Within(errors.Leech(), 5);
}

bool CBasicSail::is_converged_gaff()
{
    ConvergenceErrors errors(*this);
    // Every gaff sail, the dhow included, is tested to 1 unit, though a dhow's
    // iteration stops at 10.
    if (!Within(errors.Foot(), 1) ||
        !Within(errors.Luff(), 1) ||
        !Within(errors.Leech(), 1))
        return false;
    if (m_clewByLeech)
        return Within(errors.Gaff(), 1) &&
               Within(errors.Diagonal(), 1);
    return Within(errors.Gaff(), 1);
}

bool CBasicSail::is_converged_gaff_top()
{
    ConvergenceErrors errors(*this);
    if (!Within(errors.Head(), 5) ||
        !Within(errors.Luff(), 1))
        return false;
    return !m_clewByLeech || Within(errors.Leech(), 5);
}

bool CBasicSail::GetFinishedConverged()
{
    if (!m_usingFinishedLengths)
        return true;
    if (m_geomDirty)
        build_surface();
    switch (m_sailType) {
    case Main:
        return is_converged_main();
    case Genoa:
        return is_converged_genoa();
    case Spinnaker:
        return is_converged_spin();
    case Asym:
        return is_converged_asym();
    case Gaff:
    case GaffLow:
    case Dhow:
        return is_converged_gaff();
    case GaffTopsail:
        return is_converged_gaff_top();
    default:
        return true;
    }
}

// ---- The iterations of each sail type ----------------------------------------------------------

namespace {

// The girth target's tolerance by sail type.
constexpr int kMainGirthTolerance = 2;
constexpr int kGirthTolerance = 5;

} // namespace

bool CBasicSail::converge_main()
{
    if (GetUsingSplitClewSection())
        return converge_main_split_clew();
    const bool girthTarget = StartGirthTarget();
    ConvergenceErrors errors(*this);
    const int leechTolerance = m_splitClewEnabled ? 5 : 1;
    double previousGirth = 0.0;
    double previousGirthError = 0.0;
    bool changed = false;
    for (int i = 0; i < kMaxIterations; ++i) {
        const int girth = girthTarget ? GetGirthNoRebuild() : 0;
        const bool girthMet = !girthTarget || Within(girth - m_measuredGirth, kMainGirthTolerance);
        const int eFoot = errors.Foot();
        const int eLuff = errors.Luff();
        const int eLeech = m_clewByLeech ? errors.Leech() : 0;
        const int eHead = errors.Head();
        if (girthMet && Within(eFoot, 1) && Within(eLuff, 1) && Within(eLeech, leechTolerance) && Within(eHead, 5))
            break;
        changed = true;
        if (girthTarget)
            StepGirth(girth, previousGirth, previousGirthError);
        Step(m_foot, eFoot, 1, [this](int v) { ConvergeFoot(v); });
        Step(m_luff, eLuff, 1, [this](int v) { ConvergeLuff(v); });
        if (m_clewByLeech && std::abs(eLeech) > leechTolerance) {
            int proposal = m_leech - static_cast<int>(eLeech * 0.8);
            // A leech that would turn negative starts again from the tack-clew-head
            // triangle's diagonal.
            if (proposal < 0)
                proposal = modelunits::truncate(std::sqrt(static_cast<double>(m_luff) * m_luff +
                                                          static_cast<double>(m_foot) * m_foot));
            if (proposal > 0)
                ConvergeLeech(proposal);
        }
        Step(m_headBoardWidth, eHead, 5, [this](int v) { ConvergeHeadboard(v); });
        if (m_clewByLeech)
            SetGeomDirty(true);
        build_surface();
    }
    if (!m_clewByLeech) {
        m_finishedLeech = m_measure.GetLeechLength();
        m_geomDirty = false;
    }
    return changed;
}

bool CBasicSail::converge_spin()
{
    const bool girthTarget = StartGirthTarget();
    ConvergenceErrors errors(*this);
    double previousGirth = 0.0;
    double previousGirthError = 0.0;
    bool changed = false;
    for (int i = 0; i < kMaxIterations; ++i) {
        const int girth = girthTarget ? GetGirthNoRebuild() : 0;
        const bool girthMet = !girthTarget || Within(girth - m_measuredGirth, kGirthTolerance);
        const int eLuff = errors.Luff();
        const int eFoot = errors.Foot();
        const int eHead = errors.Head();
        if (girthMet && Within(eLuff, 5) && Within(eFoot, 5) && Within(eHead, 5))
            break;
        changed = true;
        // A proposal below 0 falls back to the finished length itself.
        int proposal = 0;
        if (convergence::Propose(m_luff, eLuff, 1, proposal)) {
            if (proposal < 0)
                proposal = m_finishedLuff;
            if (convergence::Applies(proposal))
                ConvergeLuff(proposal);
        }
        if (convergence::Propose(m_foot, eFoot, 1, proposal)) {
            if (proposal < 0)
                proposal = m_finishedFoot;
            if (convergence::Applies(proposal))
                ConvergeFoot(proposal);
        }
        Step(m_headBoardWidth, eHead, 5, [this](int v) { ConvergeHeadboard(v); });
        if (girthTarget) {
            build_surface();
            StepGirth(GetGirthNoRebuild(), previousGirth, previousGirthError);
        }
        build_surface();
    }
    return changed;
}

bool CBasicSail::converge_gaff_top()
{
    const bool girthTarget = StartGirthTarget();
    ConvergenceErrors errors(*this);
    double previousGirth = 0.0;
    double previousGirthError = 0.0;
    bool changed = false;
    for (int i = 0; i < kMaxIterations; ++i) {
        const int girth = girthTarget ? GetGirthNoRebuild() : 0;
        const bool girthMet = !girthTarget || Within(girth - m_measuredGirth, kMainGirthTolerance);
        const int eLuff = errors.Luff();
        const int eLeech = m_clewByLeech ? errors.Leech() : 0;
        const int eHead = errors.Head();
        if (girthMet && Within(eLuff, 1) && Within(eLeech, 5) && Within(eHead, 5))
            break;
        changed = true;
        if (girthTarget)
            StepGirth(girth, previousGirth, previousGirthError);
        Step(m_luff, eLuff, 1, [this](int v) { ConvergeLuff(v); });
        if (m_clewByLeech)
            Step(m_leech, eLeech, 5, [this](int v) { ConvergeLeech(v); });
        Step(m_headBoardWidth, eHead, 5, [this](int v) { ConvergeHeadboard(v); });
        if (m_clewByLeech)
            SetGeomDirty(true);
        build_surface();
    }
    if (!m_clewByLeech) {
        m_finishedLeech = m_measure.GetLeechLength();
        m_leech = modelunits::truncate((Point3d(GetHeadAftSurface()) - Point3d(GetClewSurface())).norm());
        m_geomDirty = false;
    }
    return changed;
}

bool CBasicSail::converge_genoa()
{
    const bool girthTarget = StartGirthTarget();
    ConvergenceErrors errors(*this);
    double previousGirth = 0.0;
    double previousGirthError = 0.0;
    bool changed = false;
    for (int i = 0; i < kMaxIterations; ++i) {
        const int girth = girthTarget ? GetGirthNoRebuild() : 0;
        const bool girthMet = !girthTarget || Within(girth - m_measuredGirth, kGirthTolerance);
        const int eLuff = errors.Luff();
        const int eHead = errors.Head();
        if (m_clewByLeech) {
            const int eFoot = errors.Foot();
            const int eLeech = errors.Leech();
            if (girthMet && Within(eFoot, 1) && Within(eLuff, 1) && Within(eLeech, 1) && Within(eHead, 1))
                break;
            changed = true;
            if (girthTarget) {
                StepGirth(girth, previousGirth, previousGirthError);
                build_surface();
            }
            Step(m_luff, eLuff, 1, [this](int v) { ConvergeLuff(v); });
            Step(m_leech, eLeech, 1, [this](int v) { ConvergeLeech(v); });
            Step(m_foot, eFoot, 1, [this](int v) { ConvergeFoot(v); });
            Step(m_headBoardWidth, eHead, 1, [this](int v) { ConvergeHeadboard(v); });
        } else {
            const int eLP = errors.LP();
            if (girthMet && Within(eLP, 1) && Within(eLuff, 1) && Within(eHead, 1))
                break;
            changed = true;
            Step(m_luff, eLuff, 1, [this](int v) { ConvergeLuff(v); });
            Step(m_luffPerp, eLP, 1, [this](int v) { ConvergeLP(v); });
            Step(m_headBoardWidth, eHead, 1, [this](int v) { ConvergeHeadboard(v); });
            if (girthTarget) {
                build_surface();
                StepGirth(GetGirthNoRebuild(), previousGirth, previousGirthError);
            }
        }
        build_surface();
    }
    if (m_clewByLeech) {
        m_finishedLP = m_measure.GetLuffPerp();
    } else {
        const int foot = m_measure.GetFootLength();
        if (m_relativeMode && m_finishedFoot > 0)
            UpdateRoachBattens(foot, m_finishedFoot);
        m_finishedFoot = foot;
        m_finishedLeech = m_measure.GetLeechLength();
    }
    ClearConvergedDirty();
    return changed;
}

bool CBasicSail::converge_asym()
{
    const bool girthTarget = StartGirthTarget();
    ConvergenceErrors errors(*this);
    double previousGirth = 0.0;
    double previousGirthError = 0.0;
    // The girth step builds the surface it measures on.
    auto girthStep = [&] {
        if (!girthTarget)
            return;
        build_surface();
        StepGirth(GetGirthNoRebuild(), previousGirth, previousGirthError);
    };
    bool changed = false;
    if (m_clewByLeech) {
        // Far off (more than a tenth of a target): start again from the finished lengths,
        // and from the roach that the girth kept as the LP asks for.
        const double girthNow = girthTarget ? GetGirthNoRebuild() : 0.0;
        const auto farOff = [](double error, double target) { return std::abs(error) > std::abs(0.1 * target); };
        if (farOff(errors.Luff(), m_finishedLuff) || farOff(errors.Leech(), m_finishedLeech) ||
            farOff(errors.Foot(), m_finishedFoot) ||
            (girthTarget && farOff(girthNow - m_measuredGirth, m_luffPerp))) {
            // A finished length never set is no length to start from.
            if (convergence::Applies(m_finishedLuff))
                ConvergeLuff(m_finishedLuff);
            if (convergence::Applies(m_finishedLeech))
                ConvergeLeech(m_finishedLeech);
            if (convergence::Applies(m_finishedFoot))
                ConvergeFoot(m_finishedFoot);
            // Without a measured girth the factor is infinite and changes nothing.
            ScaleParam(CSailSection::Roach, m_luffPerp / girthNow);
            build_surface();
            changed = true;
        }
        int eLuff = errors.Luff();
        int previousLuff = m_luff - 10;
        int previousError = eLuff - 10;
        for (int i = 0; i < kMaxIterations; ++i) {
            const int girth = girthTarget ? GetGirthNoRebuild() : 0;
        const bool girthMet = !girthTarget || Within(girth - m_measuredGirth, kGirthTolerance);
            eLuff = errors.Luff();
            if (girthMet && Within(eLuff, 5) && Within(errors.Leech(), 5) && Within(errors.Foot(), 5) &&
                Within(errors.Head(), 5))
                break;
            changed = true;
            // The luff by a secant step through the previous luff and its error.
            const int dLuff = previousLuff - m_luff;
            const int dError = previousError - eLuff;
            const double slope = dLuff == 0 || dError == 0 ? 0.1 : static_cast<double>(dLuff) / dError;
            const int luff = m_luff - static_cast<int>(slope * eLuff);
            previousLuff = m_luff;
            previousError = eLuff;
            if (luff > 0 && std::abs(eLuff) > 1)
                ConvergeLuff(luff);
            girthStep();
            build_surface();
            // Leech, foot and head are read together on the surface with the new luff:
            // a step between two readings would have the next one build again.
            const int eLeech = errors.Leech();
            const int eFoot = errors.Foot();
            const int eHead = errors.Head();
            Step(m_leech, eLeech, 1, [this](int v) { ConvergeLeech(v); });
            Step(m_foot, eFoot, 1, [this](int v) { ConvergeFoot(v); });
            Step(m_headBoardWidth, eHead, 5, [this](int v) { ConvergeHeadboard(v); });
            girthStep();
            build_surface();
        }
    } else {
        for (int i = 0; i < kMaxIterations; ++i) {
            const int girth = girthTarget ? GetGirthNoRebuild() : 0;
        const bool girthMet = !girthTarget || Within(girth - m_measuredGirth, kGirthTolerance);
            const int eLuff = errors.Luff();
            const int eFoot = errors.Foot();
            const int eHead = errors.Head();
            if (girthMet && Within(eLuff, 5) && Within(eFoot, 5) && Within(eHead, 5))
                break;
            changed = true;
            Step(m_luff, eLuff, 1, [this](int v) { ConvergeLuff(v); });
            Step(m_foot, eFoot, 1, [this](int v) { ConvergeFoot(v); });
            SetClewHeight(GetClewHeight());
            Step(m_headBoardWidth, eHead, 5, [this](int v) { ConvergeHeadboard(v); });
            girthStep();
            build_surface();
        }
        m_finishedLeech = m_measure.GetLeechLength();
    }
    m_asymGirthMark = false;
    return changed;
}

bool CBasicSail::converge_gaff()
{
    const bool girthTarget = StartGirthTarget();
    ConvergenceErrors errors(*this);
    // A dhow is brought to within 10 units, every other gaff sail to within 1.
    const int tolerance = m_sailType == Dhow ? 10 : 1;
    const int threshold = m_clewByLeech ? 1 : tolerance;
    double previousGirth = 0.0;
    double previousGirthError = 0.0;
    bool changed = false;
    auto leechOrThroat = [this, threshold](int eLeech) {
        // With the head placed by the leech the throat angle holds the leech instead.
        if (m_headByLeech)
            SetThroatAngle(m_throatAngle);
        else
            Step(m_leech, eLeech, threshold, [this](int v) { ConvergeLeech(v); });
    };
    for (int i = 0; i < kMaxIterations; ++i) {
        const int girth = girthTarget ? GetGirthNoRebuild() : 0;
        const bool girthMet = !girthTarget || Within(girth - m_measuredGirth, kGirthTolerance);
        const int eFoot = errors.Foot();
        const int eLuff = errors.Luff();
        const int eLeech = m_headByLeech ? 0 : errors.Leech();
        const int eGaff = errors.Gaff();
        const int eDiagonal = m_clewByLeech ? errors.Diagonal() : 0;
        if (girthMet && Within(eFoot, tolerance) && Within(eLuff, tolerance) && Within(eLeech, tolerance) &&
            Within(eGaff, tolerance) && Within(eDiagonal, tolerance))
            break;
        changed = true;
        Step(m_foot, eFoot, threshold, [this](int v) { ConvergeFoot(v); });
        Step(m_luff, eLuff, threshold, [this](int v) { ConvergeLuff(v); });
        Step(m_gaff, eGaff, threshold, [this](int v) { ConvergeGaff(v); });
        if (m_clewByLeech) {
            Step(m_diagonal, eDiagonal, threshold, [this](int v) { ConvergeDiagonal(v); });
            leechOrThroat(eLeech);
            if (girthTarget)
                StepGirth(girth, previousGirth, previousGirthError);
        } else {
            SetClewHeight(GetClewHeight());
            build_surface();
            // Both read on this build before either steps.
            const int eLeechNow = m_headByLeech ? 0 : errors.Leech();
            const int eGaffNow = errors.Gaff();
            leechOrThroat(eLeechNow);
            if (!m_headByLeech)
                Step(m_gaff, eGaffNow, threshold, [this](int v) { ConvergeGaff(v); });
            if (girthTarget)
                StepGirth(GetGirthNoRebuild(), previousGirth, previousGirthError);
            SetGeomDirty(true);
        }
        build_surface();
    }
    if (m_headByLeech)
        m_finishedLeech = m_measure.GetLeechLength();
    if (!m_clewByLeech)
        m_finishedDiagonal = m_measure.GetDiagonalLength();
    return changed;
}

// ---- The girth step ------------------------------------------------------------------------------

bool CBasicSail::StartGirthTarget()
{
    if (m_measuredGirth == 0)
        m_girthSizeBuild = false;
    return m_girthSizeBuild;
}

void CBasicSail::StepGirth(double girth, double& previousGirth, double& previousError)
{
    // The share of the girth error that the roach takes away at each step.
    constexpr double kGirthShare = 0.8;
    constexpr double kSpinnakerGirthShare = 0.4;
    const double roach = GetRoachAtGirthHeight();
    const double error = girth - m_measuredGirth;
    double share = m_sailType == Spinnaker ? kSpinnakerGirthShare : kGirthShare;
    // A genoa with its clew placed by the leech takes its share from the change of the
    // error over the change of the girth since the step before (both 0 at first).
    if (m_sailType == Genoa && m_clewByLeech)
        share = (previousError - error) / (previousGirth - girth);
    previousGirth = girth;
    previousError = error;
    // A roach of 0, or a girth that did not move, gives a factor that is no number,
    // which changes nothing.
    ScaleParam(CSailSection::Roach, 1.0 - share * error / roach);
}

// ---- The design changes a step makes ------------------------------------------------------------

void CBasicSail::ConvergeLuff(int luff)
{
    const int old = m_luff;
    m_luff = luff;
    if (m_sailType == Spinnaker)
        m_leech = luff;
    SetGeomDirty(true);
    if (m_sailType == Spinnaker || m_sailType == Asym)
        LuffRelativeUpdate(old);
    else
        UpdateLuffCurve();
}

void CBasicSail::ConvergeLeech(int leech)
{
    const int old = m_leech;
    if (m_sailType != Spinnaker)
        m_leech = leech;
    if (m_sailType == Asym)
        LeechRelativeUpdate(old);
    SetGeomDirty(true);
}

void CBasicSail::ConvergeFoot(int foot)
{
    if (m_sailType == GaffTopsail) {
        m_foot = foot;
        return;
    }
    if (m_relativeMode)
        UpdateRoachBattens(foot, m_foot);
    m_foot = foot;
    // A spinnaker's quick design keeps its foot, and the head angle its luffs then
    // close, with the design foot.
    if (m_sailType == Spinnaker)
        m_spinQuickData.SetFootLength(foot);
    if (m_footCurveData != nullptr)
        m_footCurveData->Scale(foot, m_relativeMode);
    m_geomDirty = true;
    SetGeomDirty(true);
}

void CBasicSail::ConvergeGaff(int gaff)
{
    m_gaff = gaff;
    SetGeomDirty(true);
}

void CBasicSail::ConvergeDiagonal(int diagonal)
{
    m_diagonal = diagonal;
    SetGeomDirty(true);
}

void CBasicSail::ConvergeLP(int lp)
{
    m_luffPerp = lp;
    SetGeomDirty(true);
    SetClewHeight(GetClewHeight());
}

void CBasicSail::ClearConvergedDirty()
{
    m_geomDirty = false;
    for (CSailSection* section : m_sections)
        section->SetDirty(false);
}

void CBasicSail::ConvergeHeadboard(int width)
{
    m_headBoardWidth = width;
    // The head curve spans the headboard where the head has one of its own: a gaff
    // topsail's, and a spinnaker's with sections above the head.
    if ((m_sailType == GaffTopsail || (m_sailType == Spinnaker && HasHighSections())) && m_gaffCurveData != nullptr)
        m_gaffCurveData->Scale(width, m_relativeMode);
    SetGeomDirty(true);
}

bool CBasicSail::RunConvergence()
{
    if (m_converging)
        return false;
    FlagScope converging(m_converging);
    bool changed = false;
    switch (m_sailType) {
    case Main:
        changed = converge_main();
        break;
    case Genoa:
        changed = converge_genoa();
        break;
    case Spinnaker:
        changed = converge_spin();
        break;
    case Asym:
        changed = converge_asym();
        break;
    case Gaff:
    case GaffLow:
    case Dhow:
        changed = converge_gaff();
        break;
    case GaffTopsail:
        changed = converge_gaff_top();
        break;
    default:
        break;
    }
    return changed;
}

bool CBasicSail::ConvergeFinished()
{
    bool result = false;
    if (m_usingFinishedLengths) {
        if (m_geomDirty) {
            build_surface();
            result = true;
        }
        result = RunConvergence() || result;
        if (result && m_cuttingPattern != nullptr)
            m_cuttingPattern->InvalidateBoundaries();
    }
    for (CSailBatten* batten : m_battens) {
        if (m_sailType == Spinnaker || m_sailType == Asym)
            batten->SetIsIntermediateBatten(true);
        if (batten->GetIsIntermediateBatten()) {
            batten->SetDirty(true);
            batten->GetSection();
        }
    }
    return result;
}
