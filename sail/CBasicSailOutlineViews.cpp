// The sail's outline in the 2D design view: sections, head and foot, battens, the
// details with their pick handles, the leech diagonal, the maximum-depth curve and the
// reinforcement patches, each on a device context and on a GDI+ surface.
#include "sail/CBasicSail.h"

#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/curves/BezierChain.h"
#include "geometry/selectPoint.h"
#include "patches/CPatchLayer.h"
#include "patches/CSailPatch.h"
#include "patches/PatchLocation.h"
#include "platform/Dc.h"
#include "platform/GdiPlus.h"
#include "render/UiUtils.h"
#include "sail/detail/SideView.h"
#include "sail/details/CSailBatten.h"
#include "sail/details/CSailDraftStrip.h"
#include "sail/details/CSailImage.h"
#include "sail/details/CSailReefPoint.h"
#include "sail/details/CSailTellTale.h"
#include "sail/details/CSailTrimLine.h"
#include "sail/details/CSailWindow.h"
#include "settings/GlobalSettings.h"
#include "settings/ViewOptions.h"

#include <memory>
#include <vector>

using modelunits::roundHalfUp;
using modelunits::truncate;

namespace {

// The view numbers that ViewAxisType_t values are cast to and compared with in this code. The
// front view plots y against z and the side view x against z. A drawing method that finds neither
// number leaves the surface untouched.
constexpr int kFrontView = 1;
constexpr int kSideView = 2;

// Without global settings the drawing still goes ahead, in a default-constructed colour, so
// callers need no null test of their own.
colourRef DataColour()
{
    const GlobalSettings* s = GetGlobalSettings();
    return s != nullptr ? s->GetDataColour() : colourRef();
}

colourRef DataCPColour()
{
    const GlobalSettings* s = GetGlobalSettings();
    return s != nullptr ? s->GetDataCPColour() : colourRef();
}

// Radius for pick handles on the GDI+ surface, in device pixels; 3 stands in when there are no
// settings. The device context drawing of the Cunningham handle uses a fixed 5 instead.
int PickRadius()
{
    const GlobalSettings* s = GetGlobalSettings();
    return s != nullptr ? s->GetSelectPointDisplayRadius() : 3;
}

// Line segments between consecutive points of a view's plane (y, z in the front view,
// x, z in the side view), each end rounded.
void DrawSegments(Gdiplus::Graphics& g, Gdiplus::Pen& pen, const Point3i* pts, int n, int view, Point2i origin,
                  double sx, double scale)
{
    // Testing i + 1 < n lets an empty or single-point list pass without touching pts, so a null
    // array with n = 0 is acceptable. Mirroring comes in through the sign of sx alone; scale stays
    // positive for the heights.
    for (int i = 0; i + 1 < n; ++i) {
        const Point2i a = sideview::ToScreen(view == kFrontView ? pts[i].y : pts[i].x, pts[i].z, origin, sx, scale);
        const Point2i b =
            sideview::ToScreen(view == kFrontView ? pts[i + 1].y : pts[i + 1].x, pts[i + 1].z, origin, sx, scale);
        g.DrawLine(&pen, a.x, a.y, b.x, b.y);
    }
}

// Draws with whatever pen the caller has selected into the device context. One scale serves both
// directions, so this variant cannot mirror.
void DrawSegments(CDC* dc, const Point3i* pts, int n, int view, Point2i origin, double scale)
{
    std::vector<POINT> line;
    for (int i = 0; i < n; ++i) {
        const Point2i q = sideview::ToScreen(view == kFrontView ? pts[i].y : pts[i].x, pts[i].z, origin, scale, scale);
        line.push_back(POINT{q.x, q.y});
    }
    // Polyline needs at least two points, so shorter lists draw nothing.
    if (line.size() >= 2)
        dc->Polyline(line.data(), static_cast<int>(line.size()));
}

// The closed lines through the link groups' windows (and the group being assembled,
// from two windows on): from the first window through every one, the first again,
// back to it. Indices that name no window are passed over, as the 3D drawing does.
template <class Centres>
std::vector<std::vector<Point3i>> WindowGroupRings(const std::vector<SailWindowLinkGroup>& links,
                                                   const std::vector<int>& open, Centres centres)
{
    std::vector<std::vector<Point3i>> rings;
    // The minimum is tested on the listed indices, before centres drops those that name no window.
    // A finished link group needs one entry and the group still being assembled needs two, so a
    // first click alone shows no ring.
    const auto add = [&](const std::vector<int>& windows, std::size_t least) {
        if (windows.size() < least)
            return;
        const std::vector<Point3i> at = centres(windows);
        // All indices may have been dropped, and front() on an empty vector would be undefined.
        if (at.empty())
            return;
        // The first centre is put in front of the full list and appended once more. Windows A, B,
        // C give A, A, B, C, A: five points, of which the first two coincide and draw a segment of
        // no length.
        std::vector<Point3i> ring{at.front()};
        ring.insert(ring.end(), at.begin(), at.end());
        ring.push_back(at.front());
        rings.push_back(std::move(ring));
    };
    for (const SailWindowLinkGroup& group : links)
        add(group.m_windows, 1);
    add(open, 2);
    return rings;
}

} // namespace

// ---- Sections, head and foot, battens ----------------------------------------------------

void CBasicSail::DrawSections(CDC* dc, ViewAxisType_t axis, int width, int height)
{
    // Edits only mark the geometry dirty, so the rebuild has to come before the loop or the
    // sections would be drawn from the shape before the last change.
    if (m_geomDirty)
        rebuild_surface();
    for (CSailSection* s : m_sections)
        s->Draw(dc, axis, width, height);
}

void CBasicSail::DrawSections(Gdiplus::Graphics& g, ViewAxisType_t axis, int width, int height, bool mirror)
{
    if (m_geomDirty)
        rebuild_surface();
    for (CSailSection* s : m_sections)
        s->Draw(g, axis, width, height, mirror);
}

// Mirroring reaches the side view only. The front view places its points from DesignViewOrigin,
// the side view from m_vOffset, and with another axis nothing is drawn although the points have
// been fetched.
void CBasicSail::DrawHeadFootCurve(Gdiplus::Graphics& g, ViewAxisType_t axis, int /*width*/, int /*height*/,
                                   bool mirror)
{
    if (m_geomDirty)
        rebuild_surface();
    int nf = 0;
    int nh = 0;
    // Both getters hand over new[] arrays and write their lengths into nf and nh; the array form
    // of unique_ptr releases them on leaving the method.
    const std::unique_ptr<Point3i[]> foot(GetFootPoints(nf));
    const std::unique_ptr<Point3i[]> head(GetHeadPoints(nh));
    Gdiplus::Pen pen(sideview::Opaque(DataColour()), 1.5f);
    const double s = m_vRenderScale;
    if (static_cast<int>(axis) == kFrontView) {
        const Point2i origin = DesignViewOrigin(kFrontView, true);
        DrawSegments(g, pen, foot.get(), nf, kFrontView, origin, s, s);
        DrawSegments(g, pen, head.get(), nh, kFrontView, origin, s, s);
    } else if (static_cast<int>(axis) == kSideView) {
        UiUtils::DrawPolyLineToScreen(g, pen, foot.get(), nf, m_vOffset, s, mirror, false);
        UiUtils::DrawPolyLineToScreen(g, pen, head.get(), nh, m_vOffset, s, mirror, false);
    }
}

// Empties the caller's list before drawing, so any pointer kept to one of its earlier handles
// dangles afterwards. The GDI+ variant leaves the list's contents alone and can be given a null
// list.
void CBasicSail::DrawBattens(CDC* dc, ViewAxisType_t axis, int width, int height, std::list<selectPoint*>& picks)
{
    // The list holds the batten handles alone afterwards.
    for (selectPoint* p : picks)
        delete p;
    picks.clear();
    for (std::size_t i = 0; i < m_battens.size(); ++i) {
        // The number is the batten's current place in m_battens. It is set again before each draw
        // because adding or removing a batten shifts the ones behind it.
        m_battens[i]->SetNumber(static_cast<int>(i));
        m_battens[i]->Draw(dc, axis, width, height, picks);
    }
}

void CBasicSail::DrawBattens(Gdiplus::Graphics& g, ViewAxisType_t axis, int width, int height,
                             std::list<selectPoint*>* picks, bool mirror)
{
    for (std::size_t i = 0; i < m_battens.size(); ++i) {
        m_battens[i]->SetNumber(static_cast<int>(i));
        m_battens[i]->Draw(g, axis, width, height, picks, mirror);
    }
}

// ---- Details ------------------------------------------------------------------------------

std::vector<Point3i> CBasicSail::WindowGroupCentres(const std::vector<int>& windows)
{
    // Keeps the order of the indices and any repeats, since the order is the path the ring
    // follows. The size is cast to int so that a negative index is compared as signed and
    // rejected.
    std::vector<Point3i> centres;
    for (int w : windows)
        if (w >= 0 && w < static_cast<int>(m_windows.size()))
            centres.push_back(m_windows[w]->GetPoint3d(this));
    return centres;
}


// Each kind of detail is drawn when its mode is active or its option flag is set, but only the
// active mode passes the pick list on. In mode "details1" with the flag "detail_windows", for
// instance, the reef points get the list while the windows are drawn with a null one. Whatever is
// drawn later lies on top.
void CBasicSail::DrawDetails(Gdiplus::Graphics& g, ViewAxisType_t axis, int /*width*/, int /*height*/,
                             std::list<selectPoint*>* picks, const CViewOpt2D& options, bool mirror)
{
    const Point2i origin = m_vOffset;
    const double s = m_vRenderScale;
    // The negative horizontal scale serves only what is drawn directly here. The detail objects
    // receive the plain scale and the mirror flag separately, so they must not be given sx as
    // well.
    const double sx = mirror ? -s : s;
    const bool side = static_cast<int>(axis) == kSideView;
    const bool details1 = options.IsMode("details1");
    const bool details2 = options.IsMode("details2");
    const bool details3 = options.IsMode("details3");
    const auto listFor = [picks](bool mode) { return mode ? picks : nullptr; };
    // A lambda, so the window centres are worked out only when the rings are really drawn.
    const auto groupRings = [this] {
        return WindowGroupRings(m_windowLinks, m_openWindowGroup,
                                [this](const std::vector<int>& w) { return WindowGroupCentres(w); });
    };

    if (details1 || options.Flag("detail_reefs"))
        for (std::size_t i = 0; i < m_reefPoints.size(); ++i)
            m_reefPoints[i]->Draw(g, axis, origin, s, this, listFor(details1), mirror, static_cast<int>(i));

    if ((details1 || options.Flag("detail_cunningham")) && m_hasCunningham && side) {
        // The height is kept in percent of the luff and GetLuffAt takes a fraction: 15 becomes
        // 0.15.
        const Point3i L = GetLuffAt(m_cunninghamHeight / 100.0, 0);
        const Point2i at = sideview::ToScreen(L, origin, sx, s);
        Gdiplus::Pen red(Gdiplus::Color(255, 255, 0, 0), 1.0f);
        // The tick is 10 pixels long at any zoom. Its direction turns with the mirroring so that
        // it stays on the same side of the luff.
        g.DrawLine(&red, at.x, at.y, mirror ? at.x - 10 : at.x + 10, at.y);
        // The marker goes with the handle: outside "details1", or without a list, only the red
        // tick appears.
        if (picks != nullptr && details1) {
            const int r = PickRadius();
            picks->push_back(new selectPoint(at, Point2d(0, 0), r, 0, axis_type{0}, object_type{3}, 0));
            Gdiplus::Color marker = sideview::Opaque(DataCPColour());
            UiUtils::DrawMarker(g, at.x, at.y, marker, r);
        }
    }

    if (details1 || options.Flag("detail_draft_stripes"))
        for (std::size_t i = 0; i < m_draftStripes.size(); ++i)
            m_draftStripes[i]->Draw(g, axis, origin, s, this, static_cast<int>(i), listFor(details1), mirror);

    if (details2 || options.Flag("detail_windows"))
        for (std::size_t i = 0; i < m_windows.size(); ++i)
            m_windows[i]->Draw(g, axis, origin, s, this, static_cast<int>(i), listFor(details2), mirror);

    if ((details2 || options.Flag("detail_window_groups")) && side) {
        Gdiplus::Pen blue(Gdiplus::Color(255, 0, 0, 255), 1.0f);
        for (const std::vector<Point3i>& ring : groupRings())
            DrawSegments(g, blue, ring.data(), static_cast<int>(ring.size()), kSideView, origin, sx, s);
    }

    if (details2 || options.Flag("detail_telltales"))
        for (std::size_t i = 0; i < m_tellTales.size(); ++i)
            m_tellTales[i]->Draw(g, axis, origin, s, this, static_cast<int>(i), listFor(details2), mirror);

    // "slide_spacings" decides first: while it is off, "spacings_abs" has no effect. With it on,
    // spacings are relative unless "spacings_abs" is set as well.
    const ShowSpacingsOption spacings = !options.Flag("slide_spacings") ? SHOW_SPACINGS_NONE
                                        : options.Flag("spacings_abs")  ? SHOW_SPACINGS_ABSOLUTE
                                                                   : SHOW_SPACINGS_RELATIVE;
    if (details2) {
        m_luffSlides.Draw(g, axis, origin, s, this, picks, mirror, spacings);
        m_footSlides.Draw(g, axis, origin, s, this, picks, mirror, spacings);
        m_gaffSlides.Draw(g, axis, origin, s, this, picks, mirror, spacings);
    } else if (options.Flag("detail_slides")) {
        m_luffSlides.Draw(g, axis, origin, s, this, nullptr, mirror, spacings);
        m_footSlides.Draw(g, axis, origin, s, this, nullptr, mirror, spacings);
        if (m_sailType == Gaff)
            m_gaffSlides.Draw(g, axis, origin, s, this, nullptr, mirror, spacings);
    }

    if (details3 || options.Flag("detail_images"))
        for (std::size_t i = 0; i < m_images.size(); ++i)
            m_images[i]->Draw(g, axis, origin, s, this, static_cast<int>(i), listFor(details3), true, false, mirror);

    // The trim lines follow the draft stripes' flag.
    if (details3 || options.Flag("detail_draft_stripes"))
        for (std::size_t i = 0; i < m_trimLines.size(); ++i)
            m_trimLines[i]->Draw(g, axis, origin, s, this, static_cast<int>(i), listFor(details3), mirror);
}

// The device context variant takes no options: it draws all kinds of detail, unmirrored, and
// always collects handles. It adds to picks without emptying it, so with a shared list DrawBattens
// on a device context has to run first; run afterwards, it would delete the handles gathered here.
void CBasicSail::DrawDetails(CDC* dc, ViewAxisType_t axis, int /*width*/, int /*height*/,
                             std::list<selectPoint*>& picks)
{
    const Point2i origin = m_vOffset;
    const double s = m_vRenderScale;
    const bool side = static_cast<int>(axis) == kSideView;
    const auto groupRings = [this] {
        return WindowGroupRings(m_windowLinks, m_openWindowGroup,
                                [this](const std::vector<int>& w) { return WindowGroupCentres(w); });
    };
    for (std::size_t i = 0; i < m_reefPoints.size(); ++i)
        m_reefPoints[i]->Draw(dc, axis, origin, s, this, picks);
    if (side && m_hasCunningham) {
        const Point3i L = GetLuffAt(m_cunninghamHeight / 100.0, 0);
        const Point2i at = sideview::ToScreen(L, origin, s, s);
        CPen red(PS_SOLID, 1, RGB(255, 0, 0));
        CPen* old = dc->SelectObject(&red);
        dc->MoveTo(at.x, at.y);
        dc->LineTo(at.x + 10, at.y);
        // The old pen goes back before red is destroyed at the end of the block, because a GDI pen
        // must not be deleted while it is selected. The diagonal and the maximum-depth curve below
        // follow the same order.
        dc->SelectObject(old);
        picks.push_back(new selectPoint(at, Point2d(0, 0), 5, 0, axis_type{0}, object_type{3}, 0));
        UiUtils::DrawMarker(dc, at.x, at.y, DataCPColour().GetRGB(), -1);
    }
    for (std::size_t i = 0; i < m_draftStripes.size(); ++i)
        m_draftStripes[i]->Draw(dc, axis, origin, s, this, static_cast<int>(i), picks);
    for (std::size_t i = 0; i < m_windows.size(); ++i)
        m_windows[i]->Draw(dc, axis, origin, s, this, static_cast<int>(i), picks);
    for (std::size_t i = 0; i < m_images.size(); ++i)
        m_images[i]->Draw(dc, axis, origin, s, this, static_cast<int>(i), picks);
    // Selects no pen of its own, so the rings take the one the device context holds at this point.
    if (side)
        for (const std::vector<Point3i>& ring : groupRings())
            DrawSegments(dc, ring.data(), static_cast<int>(ring.size()), kSideView, origin, s);
    for (std::size_t i = 0; i < m_tellTales.size(); ++i)
        m_tellTales[i]->Draw(dc, axis, origin, s, this, static_cast<int>(i), picks);
    m_luffSlides.Draw(dc, axis, origin, s, this, picks);
    m_footSlides.Draw(dc, axis, origin, s, this, picks);
    if (m_sailType == Gaff)
        m_gaffSlides.Draw(dc, axis, origin, s, this, picks);
}

// ---- Leech diagonal and maximum-depth curve ---------------------------------------------

void CBasicSail::DrawLeechDiag(CDC* dc, ViewAxisType_t axis, int /*width*/, int /*height*/)
{
    // The diagonal is drawn in the side view alone. This variant always joins head and clew; the
    // GDI+ one also handles the gaff topsail and the split clew.
    if (static_cast<int>(axis) != kSideView)
        return;
    const double s = m_vRenderScale;
    const Point2i a = sideview::ToScreen(GetHead(false, MAST_MAX_BEND), m_vOffset, s, s);
    const Point2i b = sideview::ToScreen(GetClew(), m_vOffset, s, s);
    CPen pen(PS_SOLID, 1, DataColour().GetRGB());
    CPen* old = dc->SelectObject(&pen);
    dc->MoveTo(a.x, a.y);
    dc->LineTo(b.x, b.y);
    dc->SelectObject(old);
}

void CBasicSail::DrawLeechDiag(Gdiplus::Graphics& g, ViewAxisType_t axis, int /*width*/, int /*height*/,
                               bool mirror)
{
    if (static_cast<int>(axis) != kSideView)
        return;
    const double s = m_vRenderScale;
    const double sx = mirror ? -s : s;
    Gdiplus::Pen pen(sideview::Opaque(DataColour()), 1.0f);
    const Point2i head = sideview::ToScreen(GetHead(false, MAST_MAX_BEND), m_vOffset, sx, s);
    // On a GaffTopsail the line ends at the sail's origin instead of the clew.
    const Point2i end =
        sideview::ToScreen(m_sailType == GaffTopsail ? GetOrigin(MAST_MAX_BEND) : GetClew(), m_vOffset, sx, s);
    g.DrawLine(&pen, head.x, head.y, end.x, end.y);
    // Both split clew switches must be on. Then either the section's lower leech is longer than
    // the finished leech, or the clew is not set by the leech. With a finished leech of 1000, a
    // lower leech of 1200 qualifies; one of 1000 does so only while m_clewByLeech is false.
    const bool splitClew = m_splitClewEnabled && m_splitClewSectionEnabled &&
                           (m_splitClewSectionLowerLeech > GetFinihsedLeech() || !m_clewByLeech);
    if (splitClew) {
        const Point2i clew = sideview::ToScreen(GetClewSurface(), m_vOffset, sx, s);
        g.DrawLine(&pen, head.x, head.y, clew.x, clew.y);
    }
}

void CBasicSail::DrawMaxCurve(CDC* dc, ViewAxisType_t axis, int /*width*/, int /*height*/)
{
    const int view = static_cast<int>(axis);
    if (view != kFrontView && view != kSideView)
        return;
    int nc = 0;
    int np = 0;
    // Evaluate returns nc runs of np points laid end to end in one new[] array, so nc = 4 and np =
    // 21 make 84 points. They are drawn as a single line, the runs joined in order.
    const std::unique_ptr<Point3i[]> pts(m_maxCurve->Evaluate(&nc, &np, 0.05));
    CPen pen(PS_SOLID, 1, DataColour().GetRGB());
    CPen* old = dc->SelectObject(&pen);
    DrawSegments(dc, pts.get(), nc * np, view, DesignViewOrigin(view, false), m_vRenderScale);
    dc->SelectObject(old);
}

// With cut set, the curve is trimmed at its intersections with foot and head, each end only if the
// sail has sections beyond it. Without it the whole curve is drawn, as on the device context.
void CBasicSail::DrawMaxCurve(Gdiplus::Graphics& g, ViewAxisType_t axis, int /*width*/, int /*height*/, bool cut,
                              bool mirror)
{
    const int view = static_cast<int>(axis);
    if (view != kFrontView && view != kSideView)
        return;
    int nc = 0;
    int np = 0;
    std::unique_ptr<Point3i[]> pts(m_maxCurve->Evaluate(&nc, &np, 0.05));
    int n = nc * np;
    if (cut && HasNegSections()) {
        int m = 0;
        // The argument is evaluated before reset frees the old array, so the points remain
        // readable while they are being stripped. The function must return a new[] array of its
        // own, since unique_ptr takes it over.
        pts.reset(GeomUtil::StripBelowZ(pts.get(), n, m_maxCurveFootIntersect.z, m));
        // The count has to follow at once: the cut at the head works on the shortened array, and
        // the old n would read past its end.
        n = m;
    }
    if (cut && HasHighSections()) {
        int m = 0;
        pts.reset(GeomUtil::StripAboveZ(pts.get(), n, m_maxCurveHeadIntersect.z, m));
        n = m;
    }
    Gdiplus::Pen pen(sideview::Opaque(DataColour()), 1.5f);
    const double s = m_vRenderScale;
    // Only the side view is mirrored; the front view keeps its positive scale whatever the flag
    // says.
    const double sx = view == kSideView && mirror ? -s : s;
    DrawSegments(g, pen, pts.get(), n, view, DesignViewOrigin(view, false), sx, s);
}

// ---- Reinforcement patches --------------------------------------------------------------

void CBasicSail::DrawPatchesWith(Gdiplus::Graphics& g, Point2i offset, double scale, bool mirror, int how)
{
    // The value of how picks the drawing: 0 the layout, 1 the largest outline, anything else the
    // separate plies. Only the last tests for a valid patch location and passes over null plies.
    const auto drawOne = [&](CSailPatch* patch, Point2i at, bool flip) {
        if (how == 0) {
            patch->DrawLayout(g, at, scale, flip);
        } else if (how == 1) {
            patch->DrawLargestOutline(g, at, scale, flip);
        } else if (patch->GetValidPatchLocation()) {
            for (CPatchLayer* ply : patch->GetLayerList())
                if (ply != nullptr)
                    ply->Draw(g, at, scale, nullptr, false, flip, false);
        }
    };
    const bool spin = m_sailType == Spinnaker;
    // Sum of the x values of tack and clew, which is twice the midway line. Reflecting x about
    // that line gives across - x: with tack at 100 and clew at 900, a point at 150 lands at 850.
    // Other sails draw no twin and leave it 0.
    const int across = spin ? GetOrigin(MAST_MAX_BEND).x + GetClew().x : 0;
    for (CSailPatch* patch : m_patches) {
        if (patch == nullptr)
            continue;
        const PatchLocation::Type at = patch->GetLocation();
        // Patches stored on the leech side of a symmetric spinnaker are left out, because the
        // twins of the luff-side patches take their place and both would overlap.
        if (spin && (at == PatchLocation::Clew || at == PatchLocation::ReefLeech || at == PatchLocation::Peak))
            continue;
        drawOne(patch, offset, mirror);
        // A symmetric spinnaker's luff-side patches stand for both sides: the leech
        // side is their mirror image about the vertical midway between tack and clew.
        if (spin && (at == PatchLocation::Tack || at == PatchLocation::ReefLuff || at == PatchLocation::Throat)) {
            // Moving the origin by across and flipping the drawing gives the reflection. With
            // offset.x = 20, scale 0.5 and across = 1000 the twin's origin is 520, and a point at
            // 150 is drawn at 520 - 75 = 445, just where 850 falls unflipped. In a mirrored view
            // the shift goes left and the twin is the unflipped one.
            const Point2i twin(truncate(mirror ? offset.x - across * scale : offset.x + across * scale), offset.y);
            drawOne(patch, twin, !mirror);
        }
    }
}

// The axis is ignored: the layout is drawn in any view, at the offset and scale given by the
// caller.
void CBasicSail::DrawPatchs(Gdiplus::Graphics& g, ViewAxisType_t /*axis*/, Point2i offset, double scale, bool mirror)
{
    DrawPatchesWith(g, offset, scale, mirror, 0);
}

// Uses the design view's own offset and scale, and draws in the side view only. The overload below
// makes no view test and takes both from the caller, for a surface with its own placement; the
// outline pair is split in the same way.
void CBasicSail::DrawPatchsLargest(Gdiplus::Graphics& g, ViewAxisType_t axis, bool mirror)
{
    if (static_cast<int>(axis) == kSideView)
        DrawPatchesWith(g, m_vOffset, m_vRenderScale, mirror, 1);
}

void CBasicSail::DrawPatchsLargest(Gdiplus::Graphics& g, Point2i offset, double scale, bool mirror)
{
    DrawPatchesWith(g, offset, scale, mirror, 1);
}

void CBasicSail::DrawPatchsOutlines(Gdiplus::Graphics& g, ViewAxisType_t axis, bool mirror)
{
    if (static_cast<int>(axis) == kSideView)
        DrawPatchesWith(g, m_vOffset, m_vRenderScale, mirror, 2);
}

void CBasicSail::DrawPatchsOutlines(Gdiplus::Graphics& g, Point2i offset, double scale, bool mirror)
{
    DrawPatchesWith(g, offset, scale, mirror, 2);
}
