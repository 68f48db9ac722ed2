// The finished-length convergence: the tolerance tests of each sail type and the
// relaxed iteration that moves the design lengths until the built sail measures the
// finished ones.
#include "sail/CBasicSail.h"

#include "cutting/CSailCuttingPattern.h"
#include "sail/CSailBatten.h"
#include "sail/CSailSection.h"
#include "geometry/CEditableCurve.h"
#include "geometry/ModelRounding.h"
#include "geometry/Point3d.h"
#include "sail/detail/Convergence.h"

#include <cmath>
#include <cstdlib>

using convergence::Within;

namespace {

// An iteration that cannot meet its tolerances stops here.
constexpr int kMaxIterations = 20;

// The signed errors of the built sail against its finished lengths, each measured once
// per built surface by the sail's measure.
class Errors {
public:
    explicit Errors(CBasicSail& sail) : m_sail(sail), m_measure(sail.GetMeasure()) {}
    int Luff() { return m_measure.GetLuffLength() - m_sail.GetFinihsedLuff(); }
    int Foot() { return m_measure.GetFootLength() - m_sail.GetFinihsedFoot(); }
    int Leech() { return m_measure.GetLeechLength() - m_sail.GetFinihsedLeech(); }
    int Head() { return m_measure.GetHeadLength() - m_sail.GetFinishedHeadBoardWidth(); }
    int Gaff() { return m_measure.GetGaffLength() - m_sail.GetFinihsedGaff(); }
    int Diagonal() { return m_measure.GetDiagonalLength() - m_sail.GetFinihsedDiagonal(); }
    int LP() { return m_measure.GetLuffPerp() - m_sail.GetFinihsedLP(); }

private:
    CBasicSail& m_sail;
    CSailMeasure& m_measure;
};

} // namespace

// ---- Tolerance tests on the sail as built -------------------------------------------------------

bool CBasicSail::is_converged_main()
{
    Errors errors(*this);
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
    Errors errors(*this);
    if (m_clewByLeech)
        return Within(errors.Foot(), 1) &&
               Within(errors.Luff(), 1) &&
               Within(errors.Leech(), 1);
    return Within(errors.LP(), 1) && Within(errors.Luff(), 1);
}

bool CBasicSail::is_converged_spin()
{
    Errors errors(*this);
    return Within(errors.Foot(), 5) &&
           Within(errors.Luff(), 5);
}

bool CBasicSail::is_converged_asym()
{
    Errors errors(*this);
    if (!Within(errors.Foot(), 5) ||
        !Within(errors.Luff(), 5))
        return false;
    return !m_clewByLeech || Within(errors.Leech(), 5);
}

bool CBasicSail::is_converged_gaff()
{
    Errors errors(*this);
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
    Errors errors(*this);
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

// ---- The relaxed steps --------------------------------------------------------------------------

namespace {

// The step of one length: applied through set when the proposal stays a length.
template <class Set>
bool Step(int design, int error, int threshold, Set set)
{
    int proposal = 0;
    if (!convergence::Propose(design, error, threshold, proposal) || !convergence::Applies(proposal))
        return false;
    set(proposal);
    return true;
}

} // namespace

bool CBasicSail::converge_main()
{
    Errors errors(*this);
    // The split-clew section's own targets and best set are not iterated here.
    if (GetUsingSplitClewSection())
        return false;
    const int leechTolerance = m_splitClewEnabled ? 5 : 1;
    bool changed = false;
    for (int i = 0; i < kMaxIterations; ++i) {
        const int eFoot = errors.Foot();
        const int eLuff = errors.Luff();
        const int eLeech = m_clewByLeech ? errors.Leech() : 0;
        const int eHead = errors.Head();
        if (Within(eFoot, 1) && Within(eLuff, 1) && Within(eLeech, leechTolerance) && Within(eHead, 5))
            break;
        changed = true;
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
    Errors errors(*this);
    bool changed = false;
    for (int i = 0; i < kMaxIterations; ++i) {
        const int eLuff = errors.Luff();
        const int eFoot = errors.Foot();
        const int eHead = errors.Head();
        if (Within(eLuff, 5) && Within(eFoot, 5) && Within(eHead, 5))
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
        build_surface();
    }
    return changed;
}

bool CBasicSail::converge_gaff_top()
{
    Errors errors(*this);
    bool changed = false;
    for (int i = 0; i < kMaxIterations; ++i) {
        const int eLuff = errors.Luff();
        const int eLeech = m_clewByLeech ? errors.Leech() : 0;
        const int eHead = errors.Head();
        if (Within(eLuff, 1) && Within(eLeech, 5) && Within(eHead, 5))
            break;
        changed = true;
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
    Errors errors(*this);
    bool changed = false;
    for (int i = 0; i < kMaxIterations; ++i) {
        const int eLuff = errors.Luff();
        const int eHead = errors.Head();
        if (m_clewByLeech) {
            const int eFoot = errors.Foot();
            const int eLeech = errors.Leech();
            if (Within(eFoot, 1) && Within(eLuff, 1) && Within(eLeech, 1) && Within(eHead, 1))
                break;
            changed = true;
            Step(m_luff, eLuff, 1, [this](int v) { ConvergeLuff(v); });
            Step(m_leech, eLeech, 1, [this](int v) { ConvergeLeech(v); });
            Step(m_foot, eFoot, 1, [this](int v) { ConvergeFoot(v); });
        } else {
            const int eLP = errors.LP();
            if (Within(eLP, 1) && Within(eLuff, 1) && Within(eHead, 1))
                break;
            changed = true;
            Step(m_luff, eLuff, 1, [this](int v) { ConvergeLuff(v); });
            Step(m_luffPerp, eLP, 1, [this](int v) { ConvergeLP(v); });
        }
        Step(m_headBoardWidth, eHead, 1, [this](int v) { ConvergeHeadboard(v); });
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
    Errors errors(*this);
    bool changed = false;
    if (m_clewByLeech) {
        // Far off (more than a tenth of a target): start again from the finished lengths.
        const auto farOff = [](int error, int target) { return std::abs(error) > std::abs(0.1 * target); };
        if (farOff(errors.Luff(), m_finishedLuff) ||
            farOff(errors.Leech(), m_finishedLeech) ||
            farOff(errors.Foot(), m_finishedFoot)) {
            ConvergeLuff(m_finishedLuff);
            ConvergeLeech(m_finishedLeech);
            ConvergeFoot(m_finishedFoot);
            build_surface();
            changed = true;
        }
        int eLuff = errors.Luff();
        int previousLuff = m_luff - 10;
        int previousError = eLuff - 10;
        for (int i = 0; i < kMaxIterations; ++i) {
            eLuff = errors.Luff();
            if (Within(eLuff, 5) && Within(errors.Leech(), 5) &&
                Within(errors.Foot(), 5) &&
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
            build_surface();
            Step(m_leech, errors.Leech(), 1, [this](int v) { ConvergeLeech(v); });
            Step(m_foot, errors.Foot(), 1, [this](int v) { ConvergeFoot(v); });
            Step(m_headBoardWidth, errors.Head(), 5,
                 [this](int v) { ConvergeHeadboard(v); });
            build_surface();
        }
    } else {
        for (int i = 0; i < kMaxIterations; ++i) {
            const int eLuff = errors.Luff();
            const int eFoot = errors.Foot();
            const int eHead = errors.Head();
            if (Within(eLuff, 5) && Within(eFoot, 5) && Within(eHead, 5))
                break;
            changed = true;
            Step(m_luff, eLuff, 1, [this](int v) { ConvergeLuff(v); });
            Step(m_foot, eFoot, 1, [this](int v) { ConvergeFoot(v); });
            SetClewHeight(GetClewHeight());
            Step(m_headBoardWidth, eHead, 5, [this](int v) { ConvergeHeadboard(v); });
            build_surface();
        }
        m_finishedLeech = m_measure.GetLeechLength();
    }
    m_asymGirthMark = false;
    return changed;
}

bool CBasicSail::converge_gaff()
{
    Errors errors(*this);
    // A dhow is brought to within 10 units, every other gaff sail to within 1.
    const int tolerance = m_sailType == Dhow ? 10 : 1;
    const int threshold = m_clewByLeech ? 1 : tolerance;
    bool changed = false;
    auto leechOrThroat = [this, threshold](int eLeech) {
        // With the head placed by the leech the throat angle holds the leech instead.
        if (m_headByLeech)
            SetThroatAngle(m_throatAngle);
        else
            Step(m_leech, eLeech, threshold, [this](int v) { ConvergeLeech(v); });
    };
    for (int i = 0; i < kMaxIterations; ++i) {
        const int eFoot = errors.Foot();
        const int eLuff = errors.Luff();
        const int eLeech = m_headByLeech ? 0 : errors.Leech();
        const int eGaff = errors.Gaff();
        const int eDiagonal = m_clewByLeech ? errors.Diagonal() : 0;
        if (Within(eFoot, tolerance) && Within(eLuff, tolerance) && Within(eLeech, tolerance) &&
            Within(eGaff, tolerance) && Within(eDiagonal, tolerance))
            break;
        changed = true;
        Step(m_foot, eFoot, threshold, [this](int v) { ConvergeFoot(v); });
        Step(m_luff, eLuff, threshold, [this](int v) { ConvergeLuff(v); });
        Step(m_gaff, eGaff, threshold, [this](int v) { ConvergeGaff(v); });
        if (m_clewByLeech) {
            Step(m_diagonal, eDiagonal, threshold, [this](int v) { ConvergeDiagonal(v); });
            leechOrThroat(eLeech);
        } else {
            SetClewHeight(GetClewHeight());
            build_surface();
            leechOrThroat(errors.Leech());
            if (!m_headByLeech)
                Step(m_gaff, errors.Gaff(), threshold,
                     [this](int v) { ConvergeGaff(v); });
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
    SetGeomDirty(true);
}

bool CBasicSail::ConvergeFinished()
{
    bool result = false;
    if (m_usingFinishedLengths) {
        if (m_geomDirty) {
            build_surface();
            result = true;
        }
        switch (m_sailType) {
        case Main:
            result = converge_main() || result;
            break;
        case Genoa:
            result = converge_genoa() || result;
            break;
        case Spinnaker:
            result = converge_spin() || result;
            break;
        case Asym:
            result = converge_asym() || result;
            break;
        case Gaff:
        case GaffLow:
        case Dhow:
            result = converge_gaff() || result;
            break;
        case GaffTopsail:
            result = converge_gaff_top() || result;
            break;
        default:
            break;
        }
        if (result && m_cuttingPattern != nullptr)
            m_cuttingPattern->InvalidateBoundaries();
    }
    for (CSailBatten* batten : m_battens) {
        if (m_sailType == Spinnaker || m_sailType == Asym)
            batten->SetIsIntermediateBatten(true);
        if (batten->GetIsIntermediateBatten())
            batten->SetDirty(true);
    }
    return result;
}
