// The section parameters the quick designs and copies set: a spinnaker's ellipse
// girth, the camber-linked angles, and the numbered access of the parameter curves.
#include "sail/CSailSection.h"

#include "geometry/ModelRounding.h"
#include "sail/CBasicSail.h"
#include "sail/EntryExitAngles.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

namespace {

bool IsSpinnaker(const CBasicSail* sail) { return sail != nullptr && sail->GetSailType() == CBasicSail::Spinnaker; }

// Parameter numbers of the editors and the parameter curves.
constexpr int kCamber = 1;
constexpr int kDraft = 2;
constexpr int kTwist = 3;
constexpr int kEntryAngle = 4;
constexpr int kExitAngle = 5;
constexpr int kRoach = 6;
constexpr int kLuffTwistDepth = 7;
constexpr int kLuffRoach = 8;
// The numbers jump from 8 to 18. Those between have no case below, so SetParam ignores them and
// GetCurveParam returns 0.0.
constexpr int kGirth = 18;
constexpr int kEllipse = 19;

} // namespace

void CSailSection::SetGirth(int girth, double ellipse)
{
    // The ellipse fit that turns these into angles, magnitudes and roach follows with
    // the section geometry.
    m_ellipse = ellipse;
    m_girth = girth;
    m_dirty = true;
}

// When the camber link is on, the entry and exit angles follow the new camber but keep their
// offsets from the computed angles. If the old camber gives an entry of 20, the section has 23 and
// the new camber gives 25, the entry becomes 28.
void CSailSection::SetCamber(double camber, bool reapplyGirth)
{
    const GlobalSettings* settings = GetGlobalSettings();
    const bool linked = settings != nullptr && settings->GetCamberLinked();
    double entryOffset = 0.0;
    double exitOffset = 0.0;
    // The offsets must be taken before m_camber is overwritten. With a zero camber or draft they
    // stay 0, so a section coming from zero camber gets the plain computed angles.
    if (linked && m_camber != 0.0 && m_draft != 0.0) {
        double entry = 0.0;
        double exit = 0.0;
        compute_entry_exit_angles(m_camber / 100.0, m_draft / 100.0, entry, exit);
        entryOffset = m_entryAngle - entry;
        exitOffset = m_exitAngle - exit;
    }
    m_camber = camber;
    // A new camber of 0 leaves both angles as they are, and their offsets are not kept for a later
    // call.
    if (linked && m_camber != 0.0 && m_draft != 0.0) {
        double entry = 0.0;
        double exit = 0.0;
        compute_entry_exit_angles(m_camber / 100.0, m_draft / 100.0, entry, exit);
        m_entryAngle = entry + entryOffset;
        m_exitAngle = exit + exitOffset;
    }
    if (reapplyGirth && IsSpinnaker(m_sail))
        SetGirth(m_girth);
    m_dirty = true;
}

// Sets just the roach, luff twist depth and luff roach, each passed through truncate first. Other
// types are dropped silently, even those GetCurveParam can read, such as camber or girth.
void CSailSection::SetParam(int type, double value, bool /*reapplyGirth*/)
{
    switch (type) {
    case kRoach:
        SetRoach(modelunits::truncate(value));
        break;
    case kLuffTwistDepth:
        SetLuffTwistDepth(modelunits::truncate(value));
        break;
    case kLuffRoach:
        SetLuffRoach(modelunits::truncate(value));
        break;
    default:
        break;
    }
}

double CSailSection::GetCurveParam(int type) const
{
    switch (type) {
    case kCamber:
        return m_camber;
    case kDraft:
        return m_draft;
    case kTwist:
        return m_twist;
    case kEntryAngle:
        return m_entryAngle;
    case kExitAngle:
        return m_exitAngle;
    case kRoach:
        return m_roach;
    case kLuffTwistDepth:
        return m_luffTwistDepth;
    case kLuffRoach:
        return m_luffRoach;
    case kGirth:
        return m_girth;
    case kEllipse:
        return m_ellipse;
    default:
        // An unknown type reads as 0.0, which a caller can't tell from a parameter that is really
        // zero.
        return 0.0;
    }
}
