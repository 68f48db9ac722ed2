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
#include "sail/detail/ConvergenceLoop.h"
#include "sail/detail/FlagScope.h"

#include <cmath>
#include <cstdlib>

using convergence::Lengths;
using convergence::Step;
using convergence::Within;

// ---- Tolerance tests on the sail as built -------------------------------------------------------

bool CBasicSail::is_converged_main()
{
    ConvergenceErrors errors(*this);
    // A split clew loosens the foot, the leech and the two lower measurements to 5 units, while
    // the luff is held to 1 in either case. A foot error of 4 therefore passes with a split clew
    // and fails without one.
    const int tolerance = m_splitClewEnabled ? 5 : 1;
    if (!Within(errors.Foot(), tolerance) ||
        !Within(errors.Luff(), 1))
        return false;
    // The leech is tested only where it is a target. With the clew placed by its height,
    // converge_main writes the measured leech into m_finishedLeech, so there is nothing
    // independent to test it against.
    if (m_clewByLeech) {
        if (!Within(errors.Leech(), tolerance))
            return false;
        if (m_splitClewEnabled)
            return Within(GetSurfaceLowerLeechMeasurement() - m_splitClewSectionLowerLeech, tolerance) &&
                   Within(GetSurfaceLowerFootMeasurement() - m_splitClewFootLength, tolerance);
        return true;
    }
    // With the clew placed by its height, the lower leech is left out of the test, and the lower
    // foot counts only when the split clew section is on as well.
    if (m_splitClewEnabled && m_splitClewSectionEnabled)
        return Within(GetSurfaceLowerFootMeasurement() - m_splitClewFootLength, tolerance);
    return true;
}

// The measurements tested follow how the clew is placed. Placed by the leech, foot and leech are
// targets. Placed by its height, the LP is the target, and converge_genoa overwrites the finished
// foot and leech with what it measures.
bool CBasicSail::is_converged_genoa()
{
    ConvergenceErrors errors(*this);
    if (m_clewByLeech)
        return Within(errors.Foot(), 1) && Within(errors.Luff(), 1) && Within(errors.Leech(), 1);
    return Within(errors.LP(), 1) && Within(errors.Luff(), 1);
}

// The leech needs no test of its own here, because ConvergeLuff gives a spinnaker's design leech
// the same length as its luff.
bool CBasicSail::is_converged_spin()
{
    ConvergenceErrors errors(*this);
    return Within(errors.Foot(), 5) && Within(errors.Luff(), 5);
}

bool CBasicSail::is_converged_asym()
{
    ConvergenceErrors errors(*this);
    return Within(errors.Foot(), 5) && Within(errors.Luff(), 5) && (!m_clewByLeech || Within(errors.Leech(), 5));
}

bool CBasicSail::is_converged_gaff()
{
    ConvergenceErrors errors(*this);
    // Every gaff sail, the dhow included, is tested to 1 unit, though a dhow's
    // iteration stops at 10.
    return Within(errors.Foot(), 1) && Within(errors.Luff(), 1) && Within(errors.Leech(), 1) &&
           Within(errors.Gaff(), 1) && (!m_clewByLeech || Within(errors.Diagonal(), 1));
}

// The foot is not tested, and converge_gaff_top never steps it either. The leech counts only when
// it places the clew, since otherwise its finished value is taken from the measurement.
bool CBasicSail::is_converged_gaff_top()
{
    ConvergenceErrors errors(*this);
    return Within(errors.Head(), 5) && Within(errors.Luff(), 1) && (!m_clewByLeech || Within(errors.Leech(), 5));
}

// Answers whether the finished lengths are met without moving any design length, though it may
// build the surface to do so. A sail that does not use finished lengths, or a type with no test,
// counts as converged.
bool CBasicSail::GetFinishedConverged()
{
    if (!m_usingFinishedLengths)
        return true;
    // The tests measure the surface, so one that is out of date has to be built first, or they
    // would judge the sail as it was before the last change.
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

// The reading of a sail that aims at luff, foot and head, in that order: a spinnaker, and
// an asymmetric with its clew placed by its height.
Lengths LuffFootHead(ConvergenceErrors& errors)
{
    Lengths e;
    e.luff = errors.Luff();
    e.foot = errors.Foot();
    e.head = errors.Head();
    return e;
}

} // namespace

bool CBasicSail::converge_main()
{
    // A split clew section has its own iteration, which replaces this one completely, including
    // the write-back of the finished leech at the end.
    if (GetUsingSplitClewSection())
        return converge_main_split_clew();
    ConvergenceLoop loop(*this, convergence::kMainGirthTolerance);
    ConvergenceErrors errors(*this);
    // Only the leech is loosened for a split clew. The loop still aims at 1 unit on the foot,
    // tighter than the 5 that is_converged_main then accepts.
    const int leechTolerance = m_splitClewEnabled ? 5 : 1;
    const int steps = loop.Run(
        [&] {
            return Lengths{.foot = errors.Foot(),
                           .luff = errors.Luff(),
                           .leech = m_clewByLeech ? errors.Leech() : 0,
                           .head = errors.Head()};
        },
        Lengths{.foot = 1, .luff = 1, .leech = leechTolerance, .head = 5},
        [&](const Lengths& e) {
            loop.StepGirth();
            Step(m_foot, e.foot, 1, [this](int v) { ConvergeFoot(v); });
            Step(m_luff, e.luff, 1, [this](int v) { ConvergeLuff(v); });
            // A positive error means the sail measures too long, so it is taken off the design.
            // Only four fifths of it is removed in a pass, to damp the iteration: a design leech
            // of 10000 with an error of 50 goes to 9960. The cast drops the fraction, so an error
            // of 6 moves it by 4.
            if (m_clewByLeech && std::abs(e.leech) > leechTolerance) {
                int proposal = m_leech - static_cast<int>(e.leech * 0.8);
                // A leech that would turn negative starts again from the tack-clew-head
                // triangle's diagonal.
                if (proposal < 0)
                    proposal = modelunits::truncate(std::sqrt(static_cast<double>(m_luff) * m_luff +
                                                              static_cast<double>(m_foot) * m_foot));
                // The fallback above uses the luff and foot already stepped in this pass: 8000 and
                // 6000 give 10000. A proposal of exactly 0 skips the fallback and is dropped here,
                // leaving the leech as it was.
                if (proposal > 0)
                    ConvergeLeech(proposal);
            }
            Step(m_headBoardWidth, e.head, 5, [this](int v) { ConvergeHeadboard(v); });
            if (m_clewByLeech)
                SetGeomDirty(true);
        });
    // Here the leech is an outcome, not a target, so its finished length becomes whatever was
    // measured. Recording it changes no design length. Clearing the flag keeps the next
    // GetFinishedConverged or ConvergeFinished from building the surface again.
    if (!m_clewByLeech) {
        m_finishedLeech = m_measure.GetLeechLength();
        m_geomDirty = false;
    }
    return steps > 0;
}

bool CBasicSail::converge_spin()
{
    ConvergenceLoop loop(*this, convergence::kGirthTolerance);
    ConvergenceErrors errors(*this);
    // A proposal below 0 falls back to the finished length itself.
    const auto stepOrFinished = [](int design, int error, int finished, auto set) {
        // The proposal is written only when a step is due. The fallback comes before the Applies
        // test, so a finished length that was never set is refused as well and the design length
        // stays.
        int proposal = 0;
        if (!convergence::Propose(design, error, 1, proposal))
            return;
        if (proposal < 0)
            proposal = finished;
        if (convergence::Applies(proposal))
            set(proposal);
    };
    // The loop stops once the errors are within 5, but while it runs the luff and foot are stepped
    // with a threshold of 1, so they can end closer than the stop requires.
    const int steps = loop.Run(
        [&] { return LuffFootHead(errors); },
        Lengths{.foot = 5, .luff = 5, .head = 5},
        [&](const Lengths& e) {
            stepOrFinished(m_luff, e.luff, m_finishedLuff, [this](int v) { ConvergeLuff(v); });
            stepOrFinished(m_foot, e.foot, m_finishedFoot, [this](int v) { ConvergeFoot(v); });
            Step(m_headBoardWidth, e.head, 5, [this](int v) { ConvergeHeadboard(v); });
            loop.StepGirthOnBuild();
        });
    return steps > 0;
}

bool CBasicSail::converge_gaff_top()
{
    ConvergenceLoop loop(*this, convergence::kMainGirthTolerance);
    ConvergenceErrors errors(*this);
    const int steps = loop.Run(
        [&] {
            return Lengths{
                .luff = errors.Luff(), .leech = m_clewByLeech ? errors.Leech() : 0, .head = errors.Head()};
        },
        Lengths{.luff = 1, .leech = 5, .head = 5},
        [&](const Lengths& e) {
            loop.StepGirth();
            Step(m_luff, e.luff, 1, [this](int v) { ConvergeLuff(v); });
            if (m_clewByLeech)
                Step(m_leech, e.leech, 5, [this](int v) { ConvergeLeech(v); });
            Step(m_headBoardWidth, e.head, 5, [this](int v) { ConvergeHeadboard(v); });
            if (m_clewByLeech)
                SetGeomDirty(true);
        });
    // With the clew placed by its height the leech follows from the shape. The finished leech
    // takes the measured length, while the design leech takes the straight distance from the aft
    // end of the head to the clew, cut to whole units.
    if (!m_clewByLeech) {
        m_finishedLeech = m_measure.GetLeechLength();
        m_leech = modelunits::truncate((Point3d(GetHeadAftSurface()) - Point3d(GetClewSurface())).norm());
        m_geomDirty = false;
    }
    return steps > 0;
}

bool CBasicSail::converge_genoa()
{
    ConvergenceLoop loop(*this, convergence::kGirthTolerance);
    ConvergenceErrors errors(*this);
    // A clew placed by the leech aims at foot and leech, one placed by its height at
    // the LP.
    const int steps = loop.Run(
        [&] {
            Lengths e;
            e.luff = errors.Luff();
            e.head = errors.Head();
            if (m_clewByLeech) {
                e.foot = errors.Foot();
                e.leech = errors.Leech();
            } else {
                e.lp = errors.LP();
            }
            return e;
        },
        Lengths{.foot = 1, .luff = 1, .leech = 1, .head = 1, .lp = 1},
        [&](const Lengths& e) {
            if (m_clewByLeech) {
                // With a girth to meet, the surface is built again before the lengths move. The
                // errors in e were read before that build, so the steps below still correct the
                // earlier reading, and the next pass sees both changes together.
                if (loop.GirthTarget()) {
                    loop.StepGirth();
                    build_surface();
                }
                Step(m_luff, e.luff, 1, [this](int v) { ConvergeLuff(v); });
                Step(m_leech, e.leech, 1, [this](int v) { ConvergeLeech(v); });
                Step(m_foot, e.foot, 1, [this](int v) { ConvergeFoot(v); });
                Step(m_headBoardWidth, e.head, 1, [this](int v) { ConvergeHeadboard(v); });
            } else {
                Step(m_luff, e.luff, 1, [this](int v) { ConvergeLuff(v); });
                Step(m_luffPerp, e.lp, 1, [this](int v) { ConvergeLP(v); });
                Step(m_headBoardWidth, e.head, 1, [this](int v) { ConvergeHeadboard(v); });
                loop.StepGirthOnBuild();
            }
        });
    // Whatever the chosen way of placing the clew did not aim at is written back as a finished
    // value: the LP when the leech places it, the foot and leech when the height does.
    if (m_clewByLeech) {
        m_finishedLP = m_measure.GetLuffPerp();
    } else {
        const int foot = m_measure.GetFootLength();
        // The battens need both the new foot and the previous finished one, so this has to run
        // before m_finishedFoot is overwritten. With no previous foot there is nothing to relate
        // them to, and they are left alone.
        if (m_relativeMode && m_finishedFoot > 0)
            UpdateRoachBattens(foot, m_finishedFoot);
        m_finishedFoot = foot;
        m_finishedLeech = m_measure.GetLeechLength();
    }
    ClearConvergedDirty();
    return steps > 0;
}

bool CBasicSail::converge_asym()
{
    ConvergenceLoop loop(*this, convergence::kGirthTolerance);
    ConvergenceErrors errors(*this);
    if (!m_clewByLeech) {
        const int steps = loop.Run(
            [&] { return LuffFootHead(errors); },
            Lengths{.foot = 5, .luff = 5, .head = 5},
            [&](const Lengths& e) {
                Step(m_luff, e.luff, 1, [this](int v) { ConvergeLuff(v); });
                Step(m_foot, e.foot, 1, [this](int v) { ConvergeFoot(v); });
                // The foot and luff have just moved while the clew is still defined by its height,
                // so that same height is applied again on the new lengths.
                SetClewHeight(GetClewHeight());
                Step(m_headBoardWidth, e.head, 5, [this](int v) { ConvergeHeadboard(v); });
                loop.StepGirthOnBuild();
            });
        m_finishedLeech = m_measure.GetLeechLength();
        m_asymGirthMark = false;
        return steps > 0;
    }

    // Remembers that design lengths were replaced before the loop. Even if the loop then needs no
    // step, the method must report a change, because ConvergeFinished relies on it to invalidate
    // the cutting pattern.
    bool restarted = false;
    // Far off (more than a tenth of a target): start again from the finished lengths,
    // and from the roach that the girth kept as the LP asks for.
    const double girthNow = loop.GirthTarget() ? GetGirthNoRebuild() : 0.0;
    // With a finished luff of 12000, an error of 1300 is far off and one of 1100 is not. A target
    // of 0 makes an error of any size far off, which is why the restart below checks each finished
    // length before using it.
    const auto farOff = [](double error, double target) { return std::abs(error) > std::abs(0.1 * target); };
    if (farOff(errors.Luff(), m_finishedLuff) || farOff(errors.Leech(), m_finishedLeech) ||
        farOff(errors.Foot(), m_finishedFoot) ||
        (loop.GirthTarget() && farOff(girthNow - m_measuredGirth, m_luffPerp))) {
        // A finished length never set is no length to start from.
        if (convergence::Applies(m_finishedLuff))
            ConvergeLuff(m_finishedLuff);
        if (convergence::Applies(m_finishedLeech))
            ConvergeLeech(m_finishedLeech);
        if (convergence::Applies(m_finishedFoot))
            ConvergeFoot(m_finishedFoot);
        // Without a measured girth the factor is infinite and changes nothing.
        ScaleParam(CSailSection::Roach, m_luffPerp / girthNow);
        // The first luff error is read just below and has to belong to the restarted lengths, not
        // to the surface before them.
        build_surface();
        restarted = true;
    }
    // The luff has no earlier step to draw a secant through, so one is invented 10 units back in
    // both length and error. That makes the first slope 1: a luff of 12000 that reads 30 too long
    // goes straight to 11970.
    const int firstError = errors.Luff();
    int previousLuff = m_luff - 10;
    int previousError = firstError - 10;
    const int steps = loop.Run(
        [&] { return Lengths{.luff = errors.Luff()}; },
        // Leech, foot and head are read only once the girth and the luff are met.
        [&](const Lengths& e) {
            return Within(e.luff, 5) && Within(errors.Leech(), 5) && Within(errors.Foot(), 5) &&
                   Within(errors.Head(), 5);
        },
        [&](const Lengths& e) {
            // The luff by a secant step through the previous luff and its error.
            const int dLuff = previousLuff - m_luff;
            const int dError = previousError - e.luff;
            // The slope is the change of luff per unit of error. After going from 12000 to 11970
            // with the error falling from 30 to 6, it is 30 / 24 = 1.25, and the next step takes
            // off 7. If luff or error did not change, the secant is undefined, and a cautious 0.1
            // is used: an error of 40 then moves the luff by 4.
            const double slope = dLuff == 0 || dError == 0 ? 0.1 : static_cast<double>(dLuff) / dError;
            const int luff = m_luff - static_cast<int>(slope * e.luff);
            // The pair is saved before ConvergeLuff overwrites m_luff. It is saved even when the
            // step below is refused; the next pass then finds no change of luff and uses the 0.1
            // slope.
            previousLuff = m_luff;
            previousError = e.luff;
            if (luff > 0 && std::abs(e.luff) > 1)
                ConvergeLuff(luff);
            loop.StepGirthOnBuild();
            build_surface();
            // Leech, foot and head are read together on the surface with the new luff:
            // a step between two readings would have the next one build again.
            const int eLeech = errors.Leech();
            const int eFoot = errors.Foot();
            const int eHead = errors.Head();
            Step(m_leech, eLeech, 1, [this](int v) { ConvergeLeech(v); });
            Step(m_foot, eFoot, 1, [this](int v) { ConvergeFoot(v); });
            Step(m_headBoardWidth, eHead, 5, [this](int v) { ConvergeHeadboard(v); });
            loop.StepGirthOnBuild();
        });
    m_asymGirthMark = false;
    return restarted || steps > 0;
}

bool CBasicSail::converge_gaff()
{
    ConvergenceLoop loop(*this, convergence::kGirthTolerance);
    ConvergenceErrors errors(*this);
    // A dhow is brought to within 10 units, every other gaff sail to within 1.
    const int tolerance = m_sailType == Dhow ? 10 : 1;
    // With the clew placed by the leech, even a dhow's lengths are stepped with a threshold of 1,
    // although its loop already stops at 10. With the clew placed by its height, threshold and
    // stop are the same.
    const int threshold = m_clewByLeech ? 1 : tolerance;
    auto leechOrThroat = [this, threshold](int eLeech) {
        // With the head placed by the leech the throat angle holds the leech instead.
        if (m_headByLeech)
            SetThroatAngle(m_throatAngle);
        else
            Step(m_leech, eLeech, threshold, [this](int v) { ConvergeLeech(v); });
    };
    // A length that is not a target is read as 0, which is within any tolerance, so it can neither
    // keep the loop running nor cause a step.
    const int steps = loop.Run(
        [&] {
            return Lengths{.foot = errors.Foot(),
                           .luff = errors.Luff(),
                           .leech = m_headByLeech ? 0 : errors.Leech(),
                           .gaff = errors.Gaff(),
                           .diagonal = m_clewByLeech ? errors.Diagonal() : 0};
        },
        Lengths{.foot = tolerance, .luff = tolerance, .leech = tolerance, .gaff = tolerance, .diagonal = tolerance},
        [&](const Lengths& e) {
            Step(m_foot, e.foot, threshold, [this](int v) { ConvergeFoot(v); });
            Step(m_luff, e.luff, threshold, [this](int v) { ConvergeLuff(v); });
            Step(m_gaff, e.gaff, threshold, [this](int v) { ConvergeGaff(v); });
            if (m_clewByLeech) {
                Step(m_diagonal, e.diagonal, threshold, [this](int v) { ConvergeDiagonal(v); });
                leechOrThroat(e.leech);
                loop.StepGirth();
                return;
            }
            // The clew height is applied again after the foot, luff and gaff have moved, and the
            // surface is built so that the leech is corrected for those moves too. The gaff can
            // therefore step twice in one pass, first from the opening reading and then from this
            // one.
            SetClewHeight(GetClewHeight());
            build_surface();
            // Both read on this build before either steps.
            const int eLeechNow = m_headByLeech ? 0 : errors.Leech();
            const int eGaffNow = errors.Gaff();
            leechOrThroat(eLeechNow);
            if (!m_headByLeech)
                Step(m_gaff, eGaffNow, threshold, [this](int v) { ConvergeGaff(v); });
            loop.StepGirthAsItStands();
            SetGeomDirty(true);
        });
    // Lengths that were left free take their measured values as finished ones: the leech when it
    // places the head, the diagonal when the clew is placed by its height. is_converged_gaff tests
    // the leech in either case, so a stale value would make it fail.
    if (m_headByLeech)
        m_finishedLeech = m_measure.GetLeechLength();
    if (!m_clewByLeech)
        m_finishedDiagonal = m_measure.GetDiagonalLength();
    return steps > 0;
}

// ---- The design changes a step makes ------------------------------------------------------------

void CBasicSail::ConvergeLuff(int luff)
{
    // LuffRelativeUpdate is given the old luff while m_luff already holds the new one, so the old
    // value has to be kept before the assignment.
    const int old = m_luff;
    m_luff = luff;
    // A spinnaker's two edges are kept equal. This is the only place in the iteration where its
    // leech moves, since ConvergeLeech leaves m_leech alone for that type.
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
    // For a gaff topsail the foot is only recorded: no battens or foot curve are updated and the
    // geometry is not marked dirty.
    if (m_sailType == GaffTopsail) {
        m_foot = foot;
        return;
    }
    // Must come before m_foot is assigned, because the update takes both the new foot and the old
    // one.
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
    // The LP is stored before the clew height is applied again, so that the clew is placed with
    // the new LP and not the old one.
    m_luffPerp = lp;
    SetGeomDirty(true);
    SetClewHeight(GetClewHeight());
}

void CBasicSail::ClearConvergedDirty()
{
    // Both the sail's flag and those of its sections are cleared, as the results just recorded
    // describe the surface as it stands. Were m_geomDirty left set, the next ConvergeFinished
    // would build again and report a change where there was none.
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
    // The steps build the surface and call setters while the iteration is under way. A call that
    // arrives back here in that time returns at once and reports no change, so iterations cannot
    // nest.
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
    // A type without an iteration reports no change, which agrees with GetFinishedConverged
    // calling such a sail converged.
    default:
        break;
    }
    return changed;
}

// Returns whether anything was built or moved. Dirty geometry is built before the iteration
// starts, and that build alone counts as a change even if the lengths already fit.
bool CBasicSail::ConvergeFinished()
{
    bool result = false;
    if (m_usingFinishedLengths) {
        if (m_geomDirty) {
            build_surface();
            result = true;
        }
        // The order of the operands matters: with result first, a build above would short-circuit
        // the expression and the iteration would never run.
        result = RunConvergence() || result;
        if (result && m_cuttingPattern != nullptr)
            m_cuttingPattern->InvalidateBoundaries();
    }
    // The battens are handled whether or not the sail uses finished lengths, and only after the
    // iteration, so that their sections are taken from the final design lengths.
    for (CSailBatten* batten : m_battens) {
        if (m_sailType == Spinnaker || m_sailType == Asym)
            batten->SetIsIntermediateBatten(true);
        if (batten->GetIsIntermediateBatten()) {
            // The flag is set before GetSection is called, so the section is requested from a
            // batten already marked out of date. The returned section is not used here.
            batten->SetDirty(true);
            batten->GetSection();
        }
    }
    return result;
}
