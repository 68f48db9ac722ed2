// The finished-length convergence of a main whose split clew has a section of its own:
// the design lengths and the split clew's two working lengths move together, and the
// set that came closest is put back when the iteration cannot meet its tolerances.
#include "sail/CBasicSail.h"

#include "geometry/ModelRounding.h"
#include "sail/details/CSailBatten.h"
#include "sail/detail/Convergence.h"
#include "sail/detail/ConvergenceErrors.h"
#include "sail/detail/ConvergenceLoop.h"

#include <cstdint>
#include <cstdlib>

using convergence::kMaxIterations;
using convergence::Lengths;
using convergence::Step;

namespace {

// The split clew's leech and foot values start from this share of the design leech and
// from the finished foot.
constexpr double kLeechValueShare = 0.8;
// The share of the clew-height error by which the split clew's leech value rises.
constexpr double kClewHeightShare = 0.8;

// The closest set is the one nearest its targets in every length at once.
std::int64_t Score(const Lengths& e)
{
    return convergence::Distance({e.foot, e.luff, e.leech, e.head, e.lowerFoot, e.lowerLeech, e.clewHeight});
}

// A design set with what the build of it measured for the lengths that are taken over
// as finished afterwards.
struct SplitClewSet {
    int foot = 0;
    int luff = 0;
    int leech = 0;
    int headboard = 0;
    int leechValue = 0;
    int footValue = 0;
    std::int64_t score = 0;
    int measuredLeech = 0;
    int measuredLowerLeech = 0;
};

} // namespace

bool CBasicSail::converge_main_split_clew()
{
    ConvergenceLoop loop(*this, convergence::kMainGirthTolerance);
    ConvergenceErrors errors(*this);
    int& leechValue = m_splitClewBattenValues[0];
    int& footValue = m_splitClewBattenValues[1];
    auto setValue = [this](int& value) {
        return [this, &value](int v) {
            value = v;
            // The split clew's lower-leech batten is placed from the value: the sail
            // built with the old one no longer stands.
            SetGeomDirty(true);
        };
    };

    // Values not yet set start from the design; the sail is built with them before
    // anything is measured.
    bool changed = false;
    if (leechValue == 0) {
        leechValue = modelunits::truncate(kLeechValueShare * m_leech);
        changed = true;
    }
    if (footValue == 0 && m_finishedFoot > 0) {
        footValue = m_finishedFoot;
        changed = true;
    }
    if (changed) {
        SetGeomDirty(true);
        build_surface();
    }

    SplitClewSet best;
    bool haveBest = false;
    // Every reading is a candidate for the closest set.
    auto keep = [&](const Lengths& e) {
        const std::int64_t score = Score(e);
        if (haveBest && score >= best.score)
            return;
        best = {m_foot, m_luff, m_leech, m_headBoardWidth, leechValue, footValue, score, 0, 0};
        // What becomes finished after a main whose clew is not placed by the leech is
        // measured on the build of the set that is kept.
        if (!m_clewByLeech) {
            best.measuredLeech = m_measure.GetLeechLength();
            best.measuredLowerLeech = GetSurfaceLowerLeechMeasurement();
        }
        haveBest = true;
    };
    auto read = [&] {
        Lengths e;
        e.foot = errors.Foot();
        e.luff = errors.Luff();
        e.head = errors.Head();
        e.lowerFoot = errors.LowerFoot();
        if (m_clewByLeech) {
            e.leech = errors.Leech();
            e.lowerLeech = errors.LowerLeech();
        } else {
            e.clewHeight = errors.ClewHeight();
        }
        keep(e);
        return e;
    };
    const int steps = loop.Run(
        read, Lengths{.foot = 5, .luff = 1, .leech = 5, .head = 5, .lowerFoot = 1, .lowerLeech = 5, .clewHeight = 1},
        [&](const Lengths& e) {
            loop.StepGirth();
            // The split clew's lower foot and lower leech are the design foot's and leech's
            // targets; the whole foot and leech move the split clew's values instead.
            Step(m_foot, e.lowerFoot, 1, [this](int v) { ConvergeFoot(v); });
            Step(m_luff, e.luff, 1, [this](int v) { ConvergeLuff(v); });
            if (m_clewByLeech)
                Step(m_leech, e.lowerLeech, 5, [this](int v) { ConvergeLeech(v); });
            Step(m_headBoardWidth, e.head, 5, [this](int v) { ConvergeHeadboard(v); });
            if (m_clewByLeech)
                Step(leechValue, e.leech, 5, setValue(leechValue));
            Step(footValue, e.foot, 5, setValue(footValue));
            if (!m_clewByLeech && std::abs(e.clewHeight) > 1) {
                // A clew standing too high lowers the split clew's batten.
                const int raised = leechValue + static_cast<int>(e.clewHeight * kClewHeightShare);
                if (convergence::Applies(raised))
                    setValue(leechValue)(raised);
            }
            ReplaceSplitClewBattens();
            if (m_clewByLeech)
                SetGeomDirty(true);
        });

    // Twenty builds, the last met or not, or a cycle that would only come round again:
    // the last is read as a candidate too, and the closest set goes back unbuilt.
    const bool restored = steps == kMaxIterations || loop.Cycled();
    if (restored) {
        loop.Read(read);
        if (best.foot != m_foot)
            ConvergeFoot(best.foot);
        if (best.luff != m_luff)
            ConvergeLuff(best.luff);
        if (m_clewByLeech && best.leech != m_leech)
            ConvergeLeech(best.leech);
        if (best.headboard != m_headBoardWidth)
            ConvergeHeadboard(best.headboard);
        leechValue = best.leechValue;
        footValue = best.footValue;
        SetGeomDirty(true);
    }
    if (!m_clewByLeech) {
        m_finishedLeech = restored ? best.measuredLeech : m_measure.GetLeechLength();
        m_splitClewSectionLowerLeech = restored ? best.measuredLowerLeech : GetSurfaceLowerLeechMeasurement();
    }
    return changed || steps > 0;
}

void CBasicSail::ReplaceSplitClewBattens()
{
    const size_t n = m_battens.size();
    if (!m_splitClewScaleBattensMode || m_scaleBattensLuffEnds.size() != n || m_scaleBattensLeechEnds.size() != n)
        return;
    for (size_t i = 0; i < n; ++i)
        m_battens[i]->ConvertBatten(m_scaleBattensLuffEnds[i], m_scaleBattensLeechEnds[i]);
}
