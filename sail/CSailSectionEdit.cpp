// A design section edited in the section editor's plan view: a handle picked with the
// mouse and dragged sets camber and draft, twist, the end angles or a tangent's length
// directly, in the screen frame the last aligned plan drawing left.
#include "sail/CSailSection.h"

#include "geometry/CosineAngle.h"
#include "geometry/ModelRounding.h"
#include "geometry/Point2d.h"
#include "sail/CBasicSail.h"
#include "settings/GlobalSettings.h"

#include <cmath>

using modelunits::kPi;

namespace {

constexpr double kSectionEditDegreesPerRadian = 180 / kPi;
// The handles sit at a third of their tangents.
constexpr double kHandleThird = 3.0;
// The plan view draws every point 10 pixels lower.
constexpr int kSectionEditPlanDrop = 10;

bool SectionEditBanksSetting()
{
    // Without global settings the option counts as off, so angle drags then leave the tangent
    // lengths alone.
    const GlobalSettings* settings = GetGlobalSettings();
    return settings != nullptr && settings->GetSectionEditBanks();
}

} // namespace

bool CSailSection::UISelectPoint(CPoint point, bool alternate)
{
    // Clearing first means a miss deselects. m_selectedBox keeps its old contents then, which is
    // why DragValid and UpdateInteractive test m_selected before using it.
    m_selected = false;
    for (const SelectBox& box : m_selectBoxes) {
        // The loop doesn't stop at a hit, so where boxes of the same alternate state overlap, the
        // last one in the list wins.
        if (box.alternate != alternate || !CRect(box.rect).PtInRect(point))
            continue;
        m_selected = true;
        m_selectedBox = box;
        if (m_sail != nullptr)
            m_sail->SetViewDirty(true);
    }
    return m_selected;
}

bool CSailSection::DragValid(CPoint point) const { return m_selected && CRect(m_selectedBox.rect).PtInRect(point); }

double CSailSection::AftToForeRatio() const
{
    const double fore = (m_points[1] - m_points[0]).norm();
    // Aft length over fore length, with 1.0 for a zero fore part. A zero aft part still gives 0,
    // so a caller that divides by the ratio has to check it.
    return fore == 0.0 ? 1.0 : (m_points[2] - m_points[1]).norm() / fore;
}

void CSailSection::UpdateInteractive(CPoint point, bool unused, bool noCoupling)
{
    if (!m_selected)
        return;
    const double s = m_dragScale;
    const double C = m_chordLength * s;
    // Without a chord on screen every rule divides by zero: the drag is ignored.
    if (C == 0.0 || !std::isfinite(C))
        return;
    const Point2i o = m_dragOrigin;
    const Point3i L = m_curves[0].GetControlPoint(0);
    Point3i E = m_curves[1].GetControlPoint(3);
    Point3i M = m_curves[0].GetControlPoint(3);
    const double a = std::fabs(std::atan(static_cast<double>(E.y - L.y) / (E.x - L.x)));
    E = E.rotateZabout(L, a);
    M = M.rotateZabout(L, a);
    if (E.z != L.z) {
        const double b = (E - L).get_angleXZ();
        E = E.rotateYabout(L, b);
        M = M.rotateYabout(L, b);
    }
    auto screen = [&](const Point3i& p) {
        // Adding 0.5 before floor rounds to the nearest pixel. The drop has to match the
        // drawing's, or the mouse point and these points would lie in different frames.
        return Point2d(std::floor(p.x * s + o.x + 0.5), std::floor(p.y * s + o.y + kSectionEditPlanDrop + 0.5));
    };
    const Point2d Ls = screen(L);
    const Point2d Es = screen(E);
    const Point2d Ms = screen(M);
    const Point2d P(point.x, point.y);
    const bool spinnaker = IsSpinnaker();

    switch (m_selectedBox.param) {
    case Camber:
    case Draft: {
        const Point2d v = P - Ls;
        const double q = (Es - Ls).scalar_prod_angle(v);
        // q is the cosine between the chord and the luff-to-cursor line, so the sine part is the
        // depth and the cosine part the position along the chord, both in percent of C. With C =
        // 400, a cursor 250 pixels away and q = 0.8, camber is 37.5 and draft 50.
        const double camber = std::sin(modelunits::angleOfCosine(q)) * v.norm() / C * 100;
        const double draft = spinnaker ? 50.0 : q * v.norm() / C * 100;
        SetCamberDraftLinked(camber, draft);
        break;
    }
    case Twist: {
        const double base = spinnaker || IsAsym() ? 0.0 : m_sail->GetSheetingAngle() * kPi / 180;
        // A cursor straight above or below the luff would divide by zero, so twist is set to 90
        // there. Otherwise the sheeting angle is taken off: 100 pixels across and 100 down is 45
        // degrees, and a sheeting angle of 10 leaves 35.
        m_twist = P.x == Ls.x ? 90.0 : (std::atan((P.y - Ls.y) / (P.x - Ls.x)) - base) * kSectionEditDegreesPerRadian;
        if (spinnaker)
            m_luffTwist = m_twist;
        break;
    }
    case EntryAngle:
        m_entryAngle = modelunits::angleOfCosine((Es - Ls).scalar_prod_angle(P - Ls)) * kSectionEditDegreesPerRadian;
        if (spinnaker)
            m_exitAngle = -m_entryAngle;
        break;
    case ExitAngle:
        // Measured at the leech against the reversed chord and stored negative, which is why a
        // spinnaker's entry angle is its negation.
        m_exitAngle = -modelunits::angleOfCosine((Ls - Es).scalar_prod_angle(P - Es)) * kSectionEditDegreesPerRadian;
        if (spinnaker)
            m_entryAngle = -m_exitAngle;
        break;
    case 9:
        // The handle shows a third of the tangent, so its distance is tripled before dividing by
        // the chord: 80 pixels on a 400 pixel chord give 0.6.
        m_entryMag = kHandleThird * (P - Ls).norm() / C;
        if (spinnaker)
            m_exitMag = m_entryMag;
        break;
    case 11:
        m_exitMag = kHandleThird * (P - Es).norm() / C;
        if (spinnaker)
            m_entryMag = m_exitMag;
        break;
    case MidMagAft: {
        const double m = kHandleThird * (P - Ms).norm() / C;
        m_midMagAft = m;
        if (!m_sail->GetUseForeAftMaxHandleLength()) {
            const double r = AftToForeRatio();
            // Keeps the two middle tangents in the ratio of the section's parts: m = 0.6 with r =
            // 1.5 gives 0.4. A zero ratio leaves m_midMag as it was.
            if (r != 0.0)
                m_midMag = m / r;
        }
        break;
    }
    case 21:
        m_midMag = kHandleThird * (P - Ms).norm() / C;
        break;
    default:
        return;
    }
    m_dirty = true;

    // With the banks option a tangent handle's drag also sets its length.
    const int param = m_selectedBox.param;
    if (SectionEditBanksSetting() && !noCoupling && (param == EntryAngle || param == ExitAngle)) {
        m_selectedBox.param = param == EntryAngle ? 9 : 11;
        // The second pass runs the length case for the same cursor point, with noCoupling set so
        // that it can't recurse again. The parameter is restored afterwards so the next mouse move
        // still drags the angle.
        UpdateInteractive(point, unused, true);
        m_selectedBox.param = param;
    }
}

void CSailSection::SetDefaultMidMagAft()
{
    // AftToForeRatio reads m_points, so pending changes are rebuilt before the ratio is taken.
    RebuildIfDirty();
    m_midMagAft = m_midMag * (IsSpinnaker() ? 1.0 : AftToForeRatio());
}
