// A batten in the 2D design editor's side view: its line, the three handles a
// sailmaker drags, and what dragging each of them changes.
#include "sail/details/CSailBatten.h"

#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "platform/Dc.h"
#include "platform/GdiPlus.h"
#include "render/UiUtils.h"
#include "sail/CBasicSail.h"
#include "sail/CSailSection.h"
#include "sail/detail/SideView.h"
#include "settings/GlobalSettings.h"

#include <cmath>

namespace {

using modelunits::kPi;
using modelunits::truncate;

// The side view plots model x against z.
constexpr int kSideView = 2;
// Handle pick radius in pixels and the editor's object kind of a batten.
constexpr int kPickRadius = 3;
constexpr int kBattenObject = 1;
// The length of the line that stands for a section line through the outer end.
constexpr double kFarAlongSection = 10000;

// The editor's transform of a model point.
struct SideView {
    // The horizontal scale carries the sign of the mirroring, while s serves the vertical. Code
    // that turns pixels back into model units must divide x by sx and z by s.
    double sx;
    double s;
    Point2i origin;
    Point2i Screen(const Point3i& p) const { return sideview::ToScreen(p, origin, sx, s); }
};

SideView ViewOf(const CBasicSail& sail, bool mirrored)
{
    Point2i origin;
    double s = 0.0;
    sail.GetOffsets(origin, s);
    return SideView{mirrored ? -s : s, s, origin};
}

Point2d D(const Point2i& p) { return Point2d(p.x, p.y); }

using sideview::Opaque;

} // namespace

void CSailBatten::Draw(CDC* /*dc*/, int /*width*/, int /*height*/) {}

void CSailBatten::Draw(CDC* dc, ViewAxisType_t axis, int /*width*/, int /*height*/, std::list<selectPoint*>& handles)
{
    if (static_cast<int>(axis) != kSideView)
        return;
    // The points are read below straight from their fields, not through the getters, so a dirty
    // batten has to be updated here first.
    if (m_dirty)
        update_points();
    RefreshFullLength();
    const SideView view = ViewOf(*m_sail, false);
    const Point3i sectionLeech = m_section != nullptr ? m_section->GetLeechPos() : m_outerEnd;
    const Point2i inner = view.Screen(m_innerEnd);
    const Point2i roach = view.Screen(sectionLeech);
    const Point2i leech = view.Screen(m_leechPoint);

    CPen pen(PS_SOLID, 1, m_selected ? RGB(255, 0, 0) : RGB(0, 0, 255));
    CPen* old = dc->SelectObject(&pen);
    dc->MoveTo(inner.x, inner.y);
    dc->LineTo(roach.x, roach.y);
    // The old pen goes back before the local one is destroyed, because GDI does not delete a pen
    // that is still selected into a device context.
    dc->SelectObject(old);

    const GlobalSettings* settings = GetGlobalSettings();
    // The index in this array becomes the handle's subIndex, on which UpdateUI chooses what to
    // change. The order here and the cases there must stay in step.
    const Point2i at[3] = {inner, roach, leech};
    for (int i = 0; i < 3; ++i) {
        handles.push_back(new selectPoint(at[i], Point2d(0, 0), kPickRadius, m_number,
                                          static_cast<axis_type>(i == 0 ? 0 : 1),
                                          static_cast<object_type>(kBattenObject), i));
        // m_handle is the handle last dragged, kept by UpdateUI. It is highlighted only while the
        // batten is selected.
        const bool picked = m_selected && m_handle.subIndex == i;
        UiUtils::DrawMarker(dc, at[i].x, at[i].y,
                            picked ? settings->GetSelectPointColour().GetRGB() : settings->GetDataCPColour().GetRGB(),
                            -1);
    }
    const Point2i outer = view.Screen(m_outerEnd);
    UiUtils::DrawMarker(dc, outer.x, outer.y, RGB(255, 0, 0), -1);
    Point3i luffEnd;
    if (SectionLuffPoint(luffEnd)) {
        const Point2i at = view.Screen(luffEnd);
        UiUtils::DrawMarker(dc, at.x, at.y, RGB(255, 0, 0), -1);
    }
}

void CSailBatten::Draw(Gdiplus::Graphics& g, ViewAxisType_t axis, int /*width*/, int /*height*/,
                       std::list<selectPoint*>* handles, bool mirrored)
{
    if (static_cast<int>(axis) != kSideView)
        return;
    if (m_dirty)
        update_points();
    RefreshFullLength();
    const SideView view = ViewOf(*m_sail, mirrored);
    const Point2i inner = view.Screen(m_innerEnd);
    const Point2i end = view.Screen(GetEndPoint());
    const Point2i leech = view.Screen(m_leechPoint);
    Gdiplus::Pen pen(Gdiplus::Color(m_selected ? 0xFFFF0000u : 0xFF0000FFu), 1.0f);
    g.DrawLine(&pen, inner.x, inner.y, end.x, end.y);
    if (handles == nullptr)
        return;
    const GlobalSettings* settings = GetGlobalSettings();
    const int radius = settings->GetSelectPointDisplayRadius();
    const Point2i at[3] = {inner, end, leech};
    // A luff-to-foot or intermediate batten still gets its middle marker below, but no entry in
    // the list, so its roach cannot be picked.
    const bool roachHandle = !m_luffToFoot && !GetIsIntermediateBatten();
    for (int i = 0; i < 3; ++i) {
        if (i != 1 || roachHandle)
            handles->push_back(new selectPoint(at[i], Point2d(0, 0), radius, m_number,
                                               static_cast<axis_type>(i == 0 ? 0 : 1),
                                               static_cast<object_type>(kBattenObject), i));
        const bool picked = m_selected && m_handle.subIndex == i;
        Gdiplus::Color colour = Opaque(picked ? settings->GetSelectPointColour() : settings->GetDataCPColour());
        UiUtils::DrawMarker(g, at[i].x, at[i].y, colour, radius);
    }
    Gdiplus::Color red(0xFFFF0000u);
    const Point2i outer = view.Screen(m_outerEnd);
    UiUtils::DrawMarker(g, outer.x, outer.y, red, radius);
    Point3i luffEnd;
    if (!m_luffToFoot && SectionLuffPoint(luffEnd)) {
        const Point2i p = view.Screen(luffEnd);
        UiUtils::DrawMarker(g, p.x, p.y, red, radius);
    }
}

// Finds the crossing in two passes: first with the direction of the foot, then with the direction
// from the leech to the luff point just found. The caller must have updated the batten, since
// m_outerEnd is read as it stands.
bool CSailBatten::SectionLuffPoint(Point3i& out)
{
    CBasicSail& sail = *m_sail;
    if (!sail.GetFootParallel())
        return false;
    const Point3i O = sail.GetOrigin(MAST_MAX_BEND);
    const Point3i C = sail.GetClew();
    const Point3i Hd = sail.GetHead(true, MAST_MAX_BEND);
    // The section line runs through the outer end parallel to the straight foot.
    auto along = [this](const Point3i& from, const Point3i& to) {
        // Gives a second point 10000 units from the outer end, in the direction of the two
        // arguments. They must differ, or the division is by zero.
        return m_outerEnd + Point3d(to - from) * (kFarAlongSection / (to - from).norm());
    };
    auto cross = [this](const Point3i& a, const Point3i& b, const Point3i& far, Point3i& hit) {
        return GeomUtil::LinePlaneIntersect(a, b, Point2d(m_outerEnd.x, m_outerEnd.z), Point2d(far.x, far.z), hit);
    };
    const Point3i far = along(C, O);
    if (sail.GetSailType() == CBasicSail::Gaff || sail.GetSailType() == CBasicSail::Dhow) {
        const Point3i throat = sail.GetThroat();
        // The luff of these sails has two parts. The one above the throat is tried only when the
        // lower one is not crossed.
        return cross(O, throat, far, out) || cross(throat, Hd, far, out);
    }
    Point3i X;
    if (!cross(O, Hd, far, X))
        return false;
    // Then along the section line from that luff point to the leech at its height.
    const Point3i leech = sail.GetSimpleLeechAt(sail.HeightToLuffPos(X), 0);
    out = X;
    // If both points coincide there is no direction to follow, and the first crossing stands.
    if (leech != X)
        cross(O, Hd, along(leech, X), out);
    return true;
}

void CSailBatten::UpdateUI(selectPoint* picked, Point2i mouse, bool mirrored, double /*unused*/)
{
    if (picked == nullptr)
        return;
    // The copy lets Draw highlight the dragged handle after the list that held it is gone.
    m_handle = *picked;
    CBasicSail& sail = *m_sail;
    const SideView view = ViewOf(sail, mirrored);
    // The top of the leech line is chosen as in update_ui_leech. The two must agree, or a drag
    // would be measured against different lines.
    const Point3i T = sail.GetRoachInnerEnd() ? sail.GetHead(true, MAST_MAX_BEND) : sail.GetHeadAft();
    const Point3i clew = sail.GetClew();
    // Ca is the lower end of the leech line for the angle and Cr the one for the roach. They
    // differ only in split clew state 2, where the roach still measures from the clew.
    const Point3i Ca = m_splitClewState == 1 || m_splitClewState == 2 ? m_splitClewPoint : clew;
    const Point3i Cr = m_splitClewState == 1 ? m_splitClewPoint : clew;
    // The exact comparison works because update_ui_leech stores exactly 100 when the section
    // reaches the head.
    Point3i P = m_leechPosition == 100 ? sail.GetHeadAft() : m_leechPoint;
    // In this state the batten's line is carried on to the line from the split clew point to the
    // top, and the angle is taken from there.
    if (m_splitClewState == 2) {
        Point3i Q;
        if (GeomUtil::LineLineProjectedIntersectXZ(m_leechPoint, m_outerEnd, m_splitClewPoint, T, Q) == 1)
            P = Q;
    }
    const Point2i sT = view.Screen(T);
    const Point2i sP = view.Screen(P);
    switch (picked->subIndex) {
    case 0: {
        if (!sail.GetBattensUseAngle() || m_luffToFoot) {
            const Point2i sO = view.Screen(sail.GetOrigin(MAST_MAX_BEND));
            const Point2i sH = view.Screen(sail.GetHead(true, MAST_MAX_BEND));
            // Screen y grows downward, so both differences are negative above the tack: with the
            // tack at 500, the head at 100 and the mouse at 400, -100 / -400 gives 25 percent.
            m_luffPosition = static_cast<double>(mouse.y - sO.y) / (sH.y - sO.y) * 100;
        } else {
            const Point2d leechLine = D(sT) - D(view.Screen(Ca));
            const Point2d toLeech = D(sP) - D(mouse);
            // k is the cosine between the upward leech line and the line from the mouse to the
            // leech point. With an upright leech, a mouse level with the leech point gives k = 0
            // and 90 degrees; one as far below as it is to the side gives k = 0.707 and 135
            // degrees.
            const double k = (leechLine.x * toLeech.x + leechLine.y * toLeech.y) / (leechLine.norm() * toLeech.norm());
            m_angle = (kPi - std::acos(k)) * 180 / kPi;
        }
        break;
    }
    case 1: {
        const Point2d closest = GeomUtil::FindClosestPointOnLine(D(view.Screen(Cr)), D(sT), D(mouse));
        double d = (closest - D(mouse)).norm();
        // The distance has no sign of its own, so a mouse to the left of the leech line makes it
        // negative. Dividing by sx below puts the sign right in a mirrored view: 30 pixels to the
        // left at sx = -0.01 is a roach of +3000.
        if (closest.x > mouse.x)
            d = -d;
        m_roach = modelunits::roundHalfUp(d / view.sx);
        m_dirty = true;
        break;
    }
    case 2: {
        // Inverts the view's transform. The side view has no y, so the model point gets 0.
        const Point3i m(truncate((mouse.x - view.origin.x) / view.sx), 0, truncate((view.origin.y - mouse.y) / view.s));
        if (m_luffToFoot) {
            // A foot batten dragged past the clew end becomes a leech batten, and the same mouse
            // point is then placed on the leech. On a split clew it lands on the lower clew first.
            // Its full and intermediate flags and its zero roach stay as they are.
            if (!update_ui_foot(m)) {
                m_luffToFoot = false;
                if (sail.GetSplitClewEnabled())
                    m_lowerClew = true;
                update_ui_leech(m);
            }
        } else if (!update_ui_leech(m)) {
            // Dragged below the leech, the batten turns into a luff-to-foot one, which also makes
            // it full and drops its roach. update_ui_leech has left the leech position at 0 by
            // then.
            SetIsLuffFootBatten(true);
            m_lowerClew = false;
            update_ui_foot(m);
        }
        break;
    }
    default:
        break;
    }
}

bool CSailBatten::update_ui_leech(Point3i m)
{
    CBasicSail& sail = *m_sail;
    const Point3i T = sail.GetRoachInnerEnd() ? sail.GetHead(true, MAST_MAX_BEND) : sail.GetHeadAft();
    const Point3i C = sail.GetClew();
    // The percentage is of the height from the clew to the top, even when the base below is the
    // split clew point.
    const double Lz = T.z - C.z;
    double base = C.z;
    if (m_splitClewState == 1) {
        base = m_splitClewPoint.z;
    } else if (m_splitClewState == 2) {
        Point3i moved;
        if (GeomUtil::LineLineProjectedIntersectXZ(m, m + (m_outerEnd - m_leechPoint), m_splitClewPoint, T, moved) == 1)
            m = moved;
        base = m_splitClewPoint.z;
    }
    if (m_lowerClew) {
        const Point3i Kc = sail.GetSplitClewLowerCorner();
        const Point3i K = sail.GetClewSurface();
        // Maps the height between the lower corner and the clew surface point onto the short
        // stretch above the base. With the corner at 0, the surface point at 50000, the base at
        // 30000 and Lz = 1000000, a mouse at 25000 gives 0.5 * 20000 / 1000000 * 100 = 1 percent.
        m_leechPosition = static_cast<double>(m.z - Kc.z) / (K.z - Kc.z) * (K.z - base) / Lz * 100;
    } else {
        // GetSection places the section only for a dirty batten, so the mark has to be set before
        // the call for the new position to count. That call also clears the mark.
        m_dirty = true;
        m_leechPosition = (m.z - base) / Lz * 100;
        CSailSection* section = GetSection();
        // A section at or past the head snaps the position to exactly 100.
        if (section != nullptr && section->GetPosition() >= 1)
            m_leechPosition = 100;
    }
    if (m_leechPosition < 0) {
        m_leechPosition = 0;
        return false;
    }
    return true;
}

bool CSailBatten::update_ui_foot(Point3i m)
{
    CBasicSail& sail = *m_sail;
    // On a split clew the foot ends at the lower corner, so 100 percent is reached there.
    const Point3i Q = sail.GetSplitClewEnabled() ? sail.GetSplitClewLowerCorner() : sail.GetClew();
    const Point3i O = sail.GetOrigin(MAST_MAX_BEND);
    m_dirty = true;
    m_footPosition = static_cast<double>(m.x - O.x) / (Q.x - O.x) * 100;
    // The clew end itself already counts as past the foot, so exactly 100 hands the batten to the
    // leech. A tack at 0 and a clew at 300000 put a mouse at 225000 on 75 percent.
    if (m_footPosition >= 100) {
        m_footPosition = 100;
        return false;
    }
    return true;
}
