// The edits the design editor makes from its 2D views: a section parameter typed or
// dragged on its plot (one section or all in proportion), a parameter scaled over the
// sail, a detail's handle dragged, a window placed by a click, and the windows' link
// groups.
#include "sail/CBasicSail.h"

#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/selectPoint.h"
#include "patches/CRetrievalDetailPatch.h"
#include "patches/CSailPatch.h"
#include "platform/MessageSink.h"
#include "render/UiUtils.h"
#include "sail/details/CSailBatten.h"
#include "sail/details/CSailDraftStrip.h"
#include "sail/details/CSailImage.h"
#include "sail/details/CSailImageVector.h"
#include "sail/details/CSailReefPoint.h"
#include "sail/details/CSailTellTale.h"
#include "sail/details/CSailTrimLine.h"
#include "sail/details/CSailWindow.h"
#include "settings/GlobalSettings.h"

#include <algorithm>
#include <cmath>
#include <vector>

using modelunits::roundHalfUp;
using modelunits::truncate;

namespace {

using P = CSailSection::ParamType_t;

int FromUi(double v)
{
    // Without global settings the value is taken to be in model units already and is just rounded.
    const GlobalSettings* s = GetGlobalSettings();
    return s != nullptr ? s->FromUiUnits(v) : roundHalfUp(v);
}

// The item of a detail list a pick names, or null.
template <class T> T* Picked(std::vector<T*>& list, int index)
{
    return index >= 0 && index < static_cast<int>(list.size()) ? list[index] : nullptr;
}

} // namespace

// ---- Section parameters -------------------------------------------------------------------

void CBasicSail::ScaleOtherSections(int type, const CSailSection* edited, double ratio)
{
    // The edited section is skipped because its caller has already given it the new value, and a
    // second scaling would count the change twice. With a ratio of 1.2, another section at 5 goes
    // to 6.
    for (CSailSection* s : m_sections)
        if (s != edited)
            s->SetParam(type, s->GetParam(type) * ratio, m_enforceGirth);
}

void CBasicSail::ScaleOtherBattens(const CSailBatten* edited, double ratio)
{
    for (CSailBatten* b : m_battens)
        if (b != edited) {
            // The scaled roach is truncated to a whole model unit, so repeated edits can drift a
            // little: 90 times 1.25 is 112.5 and becomes 112.
            b->SetRoach(truncate(b->GetRoach() * ratio));
            b->SetDirty(true);
        }
}

// Takes the value without unit conversion, unlike UIEditParam, so lengths must already be in model
// units. When the sail has leech battens a roach edit goes to a batten; otherwise it goes to the
// section.
void CBasicSail::EditSectionParam(double value, int index, int type, bool all)
{
    const std::vector<CSailBatten*> leech = GetLeechBattens();
    if (type == P::Roach && !leech.empty()) {
        // Index 0 is the plot's added start point; the battens follow it.
        if (index >= 1 && index <= static_cast<int>(leech.size())) {
            CSailBatten* b = leech[index - 1];
            // The old roach has to be read before SetRoach overwrites it, as the ratio for the
            // other battens comes from it: 200 changed to 250 gives 1.25.
            const double old = b->GetRoach();
            b->SetRoach(truncate(value));
            b->SetDirty(true);
            // From an old value of 0 there is no proportion to keep.
            if (all && old != 0.0)
                ScaleOtherBattens(b, value / old);
        }
    } else {
        // at() throws std::out_of_range for a bad index here, whereas the batten branch ignores
        // one.
        CSailSection* s = m_sections.at(index);
        // The ellipse factor is entered as a percentage and stored as a fraction, so 85 becomes
        // 0.85.
        const double v = type == P::EllipseFactor ? value / 100 : value;
        const double old = s->GetParam(type);
        s->SetParam(type, v, m_enforceGirth);
        if (all && old != 0.0)
            ScaleOtherSections(type, s, v / old);
    }
    SetGeomDirty(true);
}

void CBasicSail::UIEditParam(int type, int index, CPoint point, bool all)
{
    if (type == P::QuickCamber || type == P::QuickGirth || type == P::VertCamber) {
        if (m_sailType == Spinnaker)
            m_spinQuickData.UiUpdate(type, index, Point2i(point.x, point.y));
        else
            m_asymQuickData.UiUpdate(type, index, Point2i(point.x, point.y));
        SetGeomDirty(true);
        return;
    }
    // The value at the cursor's height on the plot drawn last; before any plot there is
    // no scale to read it with, and such a value is written nowhere.
    const double b = (m_vOffset.y - point.y) / m_plotYScale;
    if (type == P::Roach && !m_battens.empty()) {
        // With an offset of 400, a cursor at 150 and a plot scale of 2, b is 125. A zero scale
        // gives infinity or NaN, which the finite test stops before it can reach a batten.
        if (index >= 1 && index <= static_cast<int>(m_battens.size()) && std::isfinite(b)) {
            CSailBatten* batten = m_battens[index - 1];
            const double old = batten->GetRoach();
            const int roach = FromUi(b);
            batten->SetRoach(roach);
            batten->SetDirty(true);
            if (all && old != 0.0)
                ScaleOtherBattens(batten, roach / old);
        }
    } else {
        CSailSection* s = m_sections.at(index);
        if (!std::isfinite(b))
            return;
        double d = b;
        // Lengths are converted from the user's unit to whole model units and the ellipse factor
        // from percent to a fraction; other parameters are used as read from the plot.
        if (type == P::Roach || type == P::LuffTwistDepth || type == P::LuffRoach || type == P::Girth)
            d = FromUi(b);
        else if (type == P::EllipseFactor)
            d = b / 100;
        const double old = s->GetParam(type);
        s->SetParam(type, d, m_enforceGirth);
        if (all && old != 0.0)
            ScaleOtherSections(type, s, d / old);
    }
    SetGeomDirty(true);
}

// The fraction is a relative change: 0.1 raises a value of 50 to 55, 0 leaves it and -1 brings it
// to 0.
void CBasicSail::EditParamScale(int type, double fraction)
{
    for (CSailSection* s : m_sections)
        s->SetParam(type, (fraction + 1) * s->GetParam(type), m_enforceGirth);
    SetGeomDirty(true);
}

double CBasicSail::GetParamMax(int type)
{
    // Starting from 0 means that a sail without sections, or with just negative values, gives 0.
    double most = 0.0;
    for (CSailSection* s : m_sections)
        most = std::max(most, s->GetParam(type));
    return most;
}

// ---- Details ------------------------------------------------------------------------------

void CBasicSail::SetPatchOutlinesDirty()
{
    for (CSailPatch* patch : m_patches)
        if (patch != nullptr)
            patch->SetOutlineDirty();
}

void CBasicSail::UIUpdateDetail(selectPoint* pick, bool mirror, double angle)
{
    if (pick == nullptr)
        return;
    // The pick is read with the offset and scale that the last fit of a 2D view stored, so it must
    // come from that same view.
    const Point2i o = m_vOffset;
    const double s = m_vRenderScale;
    const int i = pick->index;
    switch (static_cast<int>(pick->objectType)) {
    case 0:
    case 1:
        MessageBoxA(nullptr, "Internal Error, wrong selection point for details", "ERROR", MB_OK);
        return;
    case 2:
        if (CSailReefPoint* reef = Picked(m_reefPoints, i))
            reef->UpdateUI(pick, o, s, this, mirror, angle);
        // The reef patches follow the reef, whichever it was.
        SetPatchOutlinesDirty();
        return;
    case 3: {
        // Head and tack are projected with the same offset, scale, mirror and angle, which puts
        // their heights in the pixels of the picked point.
        const Point3i head = GetHead(false, MAST_MAX_BEND);
        const Point3i tack = GetOrigin(MAST_MAX_BEND);
        const int hy = UiUtils::AppToScreen(Point2d(head.x, head.z), o, s, mirror, angle).y;
        const int ty = UiUtils::AppToScreen(Point2d(tack.x, tack.z), o, s, mirror, angle).y;
        // The height is a percentage of the way from tack to head on screen. With the tack at 700,
        // the head at 100 and the handle at 670, it is -30 / -600 * 100 = 5. The cast keeps the
        // division from being done in integers.
        m_cunninghamHeight = static_cast<double>(pick->screenPoint.y - ty) / (hy - ty) * 100;
        SetPatchOutlinesDirty();
        return;
    }
    case 4:
        if (CSailTellTale* t = Picked(m_tellTales, i))
            t->UpdateUI(pick, o, s, this, mirror, angle);
        return;
    case 5:
        if (CSailWindow* w = Picked(m_windows, i))
            w->UpdateUI(pick, o, s, this, mirror, angle);
        return;
    case 6:
        if (CSailDraftStrip* d = Picked(m_draftStripes, i))
            d->UpdateUI(pick, o, s, this, mirror, angle);
        return;
    case 7: {
        CSailSlide* slides = pick->subIndex == 0   ? &m_luffSlides
                             : pick->subIndex == 1 ? &m_footSlides
                             : pick->subIndex == 2 ? &m_gaffSlides
                                                   : nullptr;
        if (slides != nullptr)
            slides->UpdateUI(pick, o, s, this, mirror, angle);
        return;
    }
    case 8:
        if (CSailImage* image = Picked(m_images, i))
            image->UpdateUI(pick, o, s, this, mirror, angle);
        return;
    case 9:
        if (CSailImageVector* image = Picked(m_vectorImages, i))
            image->UpdateUI(pick, o, s, this, mirror, angle);
        return;
    case 13:
        if (CRetrievalDetailPatch* patch = Picked(m_retrievalPatches, i))
            patch->UpdateUI(pick, o, s, this, mirror, angle);
        return;
    case 14:
        if (CSailTrimLine* line = Picked(m_trimLines, i))
            line->UpdateUI(pick, o, s, this, mirror, angle);
        return;
    default:
        return;
    }
}

// ---- Windows ------------------------------------------------------------------------------

void CBasicSail::AddWindowUI(Point2i point, bool mirror)
{
    const double s = m_vRenderScale;
    const double sx = mirror ? -s : s;
    const Point2i o = m_vOffset;
    const int hy = o.y - roundHalfUp(GetHead(false, MAST_MAX_BEND).z * s);
    const int ty = o.y - roundHalfUp(GetOrigin(MAST_MAX_BEND).z * s);
    // Undoes the view's transform to get the clicked model point: with an offset of 50 and a scale
    // of 0.1, a click at x 250 gives 2000, or -2000 in a mirrored view.
    Point3i m(roundHalfUp((point.x - o.x) / sx), 0, roundHalfUp((o.y - point.y) / s));
    if (m_sailType == Spinnaker || m_sailType == Asym)
        m_surface.SetSpin(true);
    // p is a percentage from tack to head, while GetLuffAt is given a fraction. With the tack at
    // 700, the head at 100 and a click at 400, p is 50 and the luff is taken at 0.5.
    const double p = static_cast<double>(point.y - ty) / (hy - ty) * 100;
    const Point3i l = GetLuffAt(p / 100, 0);
    m_surface.GetOffset(m);
    const double offset = std::floor((m - l).norm() + 0.5);
    m_windows.push_back(new CSailWindow(this, p, offset, CString()));
}

void CBasicSail::EndWindowGroup()
{
    if (m_openWindowGroup.empty())
        return;
    // The open group must be copied before it is cleared. It holds window indices, which
    // DeleteWindow keeps in step with the window list.
    SailWindowLinkGroup group;
    group.m_windows = m_openWindowGroup;
    m_windowLinks.push_back(group);
    m_viewDirty = true;
    m_openWindowGroup.clear();
}

void CBasicSail::DeleteWindowLink(int group)
{
    if (group < 0 || group >= static_cast<int>(m_windowLinks.size()))
        return;
    m_windowLinks.erase(m_windowLinks.begin() + group);
    m_viewDirty = true;
}

// The outputs are written only when there is enough to measure: two centres for width and height,
// three for the area. Callers must set them beforehand, since a bad group or a smaller one leaves
// them as they were.
void CBasicSail::GetWindowDims(int group, int& width, int& height, double& area)
{
    if (group < 0 || group >= static_cast<int>(m_windowLinks.size()))
        return;
    const std::vector<Point3i> centres = WindowGroupCentres(m_windowLinks[group].m_windows);
    if (centres.size() >= 2) {
        int minX = centres[0].x, maxX = centres[0].x, minZ = centres[0].z, maxZ = centres[0].z;
        for (const Point3i& c : centres) {
            minX = std::min(minX, c.x);
            maxX = std::max(maxX, c.x);
            minZ = std::min(minZ, c.z);
            maxZ = std::max(maxZ, c.z);
        }
        width = std::abs(maxX - minX);
        height = std::abs(maxZ - minZ);
    }
    if (centres.size() >= 3) {
        // The vertices are taken in the group's order, so reordering its windows can change the
        // polygon and its area.
        std::vector<Point2d> outline;
        for (const Point3i& c : centres)
            outline.emplace_back(c.x, c.z);
        area = GeomUtil::GetPolygonArea(outline.data(), static_cast<int>(outline.size()));
    }
}

void CBasicSail::DeleteWindow(int window)
{
    if (window < 0 || window >= static_cast<int>(m_windows.size()))
        return;
    const auto holds = [window](const std::vector<int>& w) { return std::find(w.begin(), w.end(), window) != w.end(); };
    const auto renumber = [window](std::vector<int>& w) {
        for (int& i : w)
            if (i > window)
                --i;
    };
    // Groups are dropped before the renumbering, since afterwards an index moved down to this
    // number would look like the deleted window. Deleting window 2 removes group {1, 2} and turns
    // {0, 3, 5} into {0, 2, 4}.
    std::erase_if(m_windowLinks, [&](const SailWindowLinkGroup& g) { return holds(g.m_windows); });
    for (SailWindowLinkGroup& g : m_windowLinks)
        renumber(g.m_windows);
    if (holds(m_openWindowGroup))
        m_openWindowGroup.clear();
    else
        renumber(m_openWindowGroup);
    // The sail owns its windows, so the object is freed while its pointer is still in the list,
    // before the entry is erased.
    delete m_windows[window];
    m_windows.erase(m_windows.begin() + window);
}
