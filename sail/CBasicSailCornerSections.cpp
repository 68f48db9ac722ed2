// The sections at the clew and at the aft head corner of a sail whose sections reach
// beyond its foot or head: the surface needs a section through each corner. One that
// the designer placed near enough is adopted as it is; otherwise the build makes its
// own from the parameter curves, and makes it afresh at every build.
#include "sail/CBasicSail.h"

#include "geometry/GeomUtil.h"
#include "sail/CSailSection.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// A section whose luff point lies this close in height to the corner is taken as the
// corner's section (10 mm).
constexpr int kAdoptDistance = 1000;
// A section this close to the foot or head position snaps onto it.
constexpr double kSnapDistance = 0.001;
// Corner fractions outside these ranges cannot be meant: the end section serves.
constexpr double kLowestClewFraction = -0.5;
constexpr double kHighestClewFraction = 1.0;
constexpr double kLowestHeadFraction = 0.0;
constexpr double kHighestHeadFraction = 2.0;

bool IsSpinnakerForCorners(CBasicSail::SailType_t type)
{
    return type == CBasicSail::Spinnaker || type == CBasicSail::Asym;
}

// Deletes the sections the build made for the clew (head) and clears the flag of
// those it adopted; a deleted section is first dropped from the sail's marks.
template <class Forget>
void ForgetCornerSections(std::vector<CSailSection*>& sections, bool head, Forget forget)
{
    const auto isCorner = [head](const CSailSection& s) { return head ? s.IsHeadSection() : s.IsClewSection(); };
    const auto isUser = [head](const CSailSection& s) { return head ? s.IsUserHeadSection() : s.IsUserClewSection(); };
    for (auto it = sections.begin(); it != sections.end();) {
        CSailSection* s = *it;
        if (isCorner(*s) && !isUser(*s)) {
            forget(s);
            delete s;
            it = sections.erase(it);
            continue;
        }
        if (isCorner(*s)) {
            if (head)
                s->SetHeadSection(false);
            else
                s->SetClewSection(false);
        }
        ++it;
    }
}

// A section put exactly at the foot or the head, without roach.
void PinAt(CSailSection& s, double pos)
{
    s.SetPosition(pos);
    s.SetDirty(true);
    s.SetRoach(0);
}

double Fraction(const Point3i& p, const Point3i& tack, const Point3i& head)
{
    return static_cast<double>(p.z - tack.z) / static_cast<double>(head.z - tack.z);
}

// An automatic corner section's values from the parameter curves at x percent of the
// luff; its roach is 0, and its twist 0 unless taken from the curve.
void TakeParamCurves(CBasicSail& sail, CSailSection& s, double x, bool twistFromCurve)
{
    s.SetEntryMag(sail.GetParamAt(CSailSection::EntryMag, x));
    s.SetExitMag(sail.GetParamAt(CSailSection::ExitMag, x));
    s.SetMidMag(sail.GetParamAt(CSailSection::MidMag, x));
    s.SetCamber(sail.GetParamAt(CSailSection::Camber, x), sail.GetEnforceGirth());
    s.SetDraft(sail.GetParamAt(CSailSection::Draft, x));
    s.SetEntryA(sail.GetParamAt(CSailSection::EntryAngle, x));
    // The exit curve holds the angles as stored.
    s.SetExitA(sail.GetParamAt(CSailSection::ExitAngle, x));
    s.SetRoach(0);
    s.SetTwist(twistFromCurve ? sail.GetParamAt(CSailSection::Twist, x) : 0.0);
    if (sail.GetSailType() == CBasicSail::Asym)
        s.SetLuffRoach(static_cast<int>(sail.GetParamAt(CSailSection::LuffRoach, x)));
}

// The section at pos exactly, else the closest one when its luff point lies within
// the adopting distance of the corner height z, else a new section made at pos from
// the parameter curves and put in the list (made is then set).
CSailSection* CornerSection(CBasicSail& sail, double pos, int z, bool& made)
{
    made = false;
    std::vector<CSailSection*>& sections = sail.GetSections();
    auto exact = std::find_if(sections.begin(), sections.end(), [pos](const CSailSection* s) { return s->GetPosition() == pos; });
    if (exact != sections.end())
        return *exact;
    CSailSection* closest = sail.FindClosestSection(pos);
    if (std::abs(closest->GetLuffPos().z - z) < kAdoptDistance)
        return closest;
    std::unique_ptr<CSailSection> fresh(sail.CreateSectionAt(pos));
    sail.InsertSection(fresh.get());
    // A position the list refuses (outside -0.5 to 2) leaves the closest section.
    if (std::find(sections.begin(), sections.end(), fresh.get()) == sections.end())
        return closest;
    made = true;
    return fresh.release();
}

} // namespace

void CBasicSail::build_clew_section()
{
    const auto forget = [this](CSailSection* s) {
        if (s == m_throatSection)
            m_throatSection = nullptr;
        if (s == m_headSection)
            m_headSection = nullptr;
    };
    const bool spinnaker = IsSpinnakerForCorners(m_sailType);
    if (m_sections.empty())
        return;

    if (!HasNegSections()) {
        ForgetCornerSections(m_sections, false, forget);
        m_clewSection = nullptr;
        if (m_sections.empty())
            return;
        CSailSection& foot = *m_sections.front();
        PinAt(foot, 0.0);
        if (m_sailType != GaffTopsail)
            foot.SetTwist(0.0);
        if (spinnaker) {
            if (m_usingFinishedLengths)
                foot.SetGirth(m_finishedFoot);
            foot.SetLuffRoach(0);
            foot.SetLuffTwistDepth(0);
        }
        return;
    }

    const Point3i tack = GetOrigin(MAST_MAX_BEND);
    const Point3i clew = GetClew();
    const Point3i head = GetHead(false, MAST_MAX_BEND);
    const bool level = m_footParallel || m_gaffSpreadSection;
    const double d = level ? 0.0 : Fraction(clew, tack, head);
    if (!level && (d < kLowestClewFraction || d > kHighestClewFraction)) {
        m_clewSection = m_sections.front();
        m_clewSection->SetClewSection(true);
        m_clewSection->SetUserClewSection(true);
        return;
    }

    ForgetCornerSections(m_sections, false, forget);
    m_clewSection = nullptr;
    if (m_sections.empty())
        return;

    if (level) {
        CSailSection* s = FindClosestSection(0.0);
        if (s != nullptr && std::fabs(s->GetPosition()) <= kSnapDistance) {
            PinAt(*s, 0.0);
            s->SetTwist(0.0);
            if (spinnaker) {
                s->SetLuffRoach(0);
                s->SetLuffTwistDepth(0);
            }
        }
    } else if (m_sailType == Spinnaker) {
        if (CSailSection* s = GetSectionAt(0.0))
            s->SetRoach(0);
    }

    bool made = false;
    m_clewSection = CornerSection(*this, d, clew.z, made);
    m_clewSection->SetClewSection(true);
    if (!made) {
        m_clewSection->SetUserClewSection(true);
        return;
    }

    TakeParamCurves(*this, *m_clewSection, d * 100, m_usingFinishedLengths);
}

void CBasicSail::build_head_section()
{
    const auto forget = [this](CSailSection* s) {
        if (s == m_throatSection)
            m_throatSection = nullptr;
        if (s == m_clewSection)
            m_clewSection = nullptr;
    };
    const bool spinnaker = IsSpinnakerForCorners(m_sailType);
    if (m_sections.empty())
        return;

    if (!HasHighSections()) {
        ForgetCornerSections(m_sections, true, forget);
        m_headSection = nullptr;
        if (m_sections.empty())
            return;
        CSailSection& top = *m_sections.back();
        PinAt(top, 1.0);
        if (spinnaker)
            top.SetLuffRoach(0);
        return;
    }

    const Point3i tack = GetOrigin(MAST_MAX_BEND);
    const Point3i clew = GetClew();
    const Point3i head = GetHead(true, MAST_MAX_BEND);
    const Point3i aft = GetHeadAft();
    double f = 1.0;
    bool snap = true;
    Point3i P = aft;
    if (m_footParallel || (m_sailType == GaffLow && !m_gaffSpreadSection)) {
        Point3i hit;
        if (GeomUtil::LineLineProjectedIntersectXZ(head, tack, aft, aft + (tack - clew), hit) == 1)
            P = hit;
        f = Fraction(P, tack, head);
        snap = false;
    }
    if (m_sailType == GaffTopsail && !m_headParallelSection) {
        Point3i hit;
        if (GeomUtil::LineLineProjectedIntersectXZ(head, tack, aft, aft + Point3i(m_headBoardWidth, 0, 0), hit) == 1) {
            P = hit;
            f = Fraction(P, tack, head);
            snap = false;
        }
    }
    if (f < kLowestHeadFraction || f > kHighestHeadFraction) {
        m_headSection = m_sections.back();
        m_headSection->SetHeadSection(true);
        m_headSection->SetUserHeadSection(true);
        return;
    }

    ForgetCornerSections(m_sections, true, forget);
    m_headSection = nullptr;
    if (m_sections.empty())
        return;

    if (snap) {
        CSailSection* s = FindClosestSection(1.0);
        if (s != nullptr && std::fabs(s->GetPosition() - 1.0) <= kSnapDistance) {
            PinAt(*s, 1.0);
            if (spinnaker)
                s->SetLuffRoach(0);
        }
    }

    bool made = false;
    m_headSection = CornerSection(*this, f, P.z, made);
    m_headSection->SetHeadSection(true);
    m_headSection->SetUserHeadSection(!made);
    if (!made)
        return;

    TakeParamCurves(*this, *m_headSection, f * 100, true);
}
