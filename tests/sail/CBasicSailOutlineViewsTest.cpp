// The sail's outline in the 2D design view: the front view of a sail on an extra mast,
// the battens' handles, the details by view mode and flag with the Cunningham handle,
// window link groups that name missing windows, and a symmetric spinnaker's patches.
#include "sail/CBasicSail.h"

#include "ReferenceDesigns.h"
#include "geometry/selectPoint.h"
#include "patches/CPatchLayer.h"
#include "patches/CSailPatch.h"
#include "platform/Dc.h"
#include "platform/GdiPlus.h"
#include "platform/RecordingCanvas.h"
#include "rig/CMastData.h"
#include "rig/CRigData.h"
#include "sail/details/CSailDraftStrip.h"
#include "sail/details/CSailTrimLine.h"
#include "sail/details/CSailWindow.h"
#include "settings/GlobalSettings.h"
#include "settings/ViewOptions.h"

#include "support/Handles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <list>
#include <memory>

namespace {

using referencedesigns::SailKind;
using OutlineKind = platform::RecordingCanvas::Kind;

constexpr ViewAxisType_t kOutlineFront = static_cast<ViewAxisType_t>(1);
constexpr ViewAxisType_t kOutlineSide = static_cast<ViewAxisType_t>(2);

struct OutlineViews : ::testing::Test {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> main = boat.Sail(SailKind::Main);
    platform::RecordingCanvas canvas{1200, 900};
    std::list<selectPoint*> picks;
    OutlineViews()
    {
        main->AddIMSBattens(4, false);
        main->rebuild_surface();
        main->SetVRenderScale(1200, 900, 1.0, CPoint(0, 0), false);
    }
    ~OutlineViews() override { testsupport::FreeHandles(picks); }
    CViewOpt2D Mode(const char* mode)
    {
        CViewOpt2D options;
        options.SetMode(mode);
        return options;
    }
};

// A main on an extra mast is seen from that mast in the front view: the head and foot
// need the rig and throw without one, the maximum-depth curve just stays unshifted.
TEST_F(OutlineViews, FrontViewOfAnExtraMastSail)
{
    CMastData* mizzen = boat.rig->AddMast();
    mizzen->SetMastHeight(1200000);
    mizzen->SetMastOffset(900000);
    const auto maxCurveStart = [&](CBasicSail& sail) {
        canvas.Reset();
        Gdiplus::Graphics g(&canvas);
        sail.DrawMaxCurve(g, kOutlineFront, 0, 0, false, false);
        const auto lines = canvas.OfKind(OutlineKind::Polyline);
        EXPECT_FALSE(lines.empty());
        return lines.empty() ? 0.0 : lines.front().points.front().x;
    };
    const double unshifted = maxCurveStart(*main);
    main->SetRigMount(1);
    const ActiveMast a = mizzen->GetActiveMast();
    const int mx = mizzen->GetMastPositionAt(static_cast<int>(a), true, a).x;
    const double shift = std::trunc(mx * main->GetVRenderScale() + main->GetVOffset().x) - main->GetVOffset().x;
    EXPECT_NEAR(maxCurveStart(*main) - unshifted, shift, 1.0);

    main->SetRigData(nullptr);
    Gdiplus::Graphics g(&canvas);
    try {
        main->DrawHeadFootCurve(g, kOutlineFront, 0, 0, false);
        ADD_FAILURE() << "no throw";
    } catch (const char* text) {
        EXPECT_STREQ(text, "No Rig Data CBasicSail::GetRigData()");
    }
    EXPECT_NO_THROW(main->DrawMaxCurve(g, kOutlineFront, 0, 0, false, false));
    EXPECT_NO_THROW(main->DrawHeadFootCurve(g, kOutlineSide, 0, 0, false));
}

// The device form keeps only the batten handles; the GDI+ form appends to what is there.
TEST_F(OutlineViews, DeviceBattensEmptyThePickListFirst)
{
    ASSERT_FALSE(main->GetBattenList().empty());
    picks.push_back(new selectPoint(Point2i(1, 1), Point2d(0, 0), 3, 99, axis_type{0}, object_type{42}, 0));
    CDC dc(&canvas);
    main->DrawBattens(&dc, kOutlineSide, 0, 0, picks);
    ASSERT_FALSE(picks.empty());
    for (const selectPoint* p : picks)
        EXPECT_NE(p->objectType, object_type{42});
    const std::size_t battens = picks.size();
    Gdiplus::Graphics g(&canvas);
    main->DrawBattens(g, kOutlineSide, 0, 0, &picks, false);
    EXPECT_GT(picks.size(), battens);
    EXPECT_NO_THROW(main->DrawBattens(g, kOutlineSide, 0, 0, nullptr, true));
}

// The Cunningham tick points right, left when mirrored; its handle carries the pick
// radius in GDI+ and 5 on a device context; the front view draws none.
TEST_F(OutlineViews, CunninghamTickAndHandle)
{
    main->SetHasCunningham(true);
    main->SetCunninghamHeight(10.0);
    const Point3i L = main->GetLuffAt(0.1, 0);
    const double s = main->GetVRenderScale();
    const Point2i o = main->GetVOffset();
    const int r = GetGlobalSettings()->GetSelectPointDisplayRadius();
    for (const bool mirror : {false, true}) {
        SCOPED_TRACE(mirror);
        canvas.Reset();
        testsupport::FreeHandles(picks);
        {
            Gdiplus::Graphics g(&canvas);
            main->DrawDetails(g, kOutlineSide, 0, 0, &picks, Mode("details1"), mirror);
        }
        const int x = static_cast<int>(std::floor(o.x + L.x * (mirror ? -s : s) + 0.5));
        const int y = static_cast<int>(std::floor(o.y - L.z * s + 0.5));
        bool tick = false;
        for (const auto& line : canvas.OfKind(OutlineKind::Polyline))
            if (line.pen.colour == platform::Rgba{255, 0, 0, 255} && line.points.size() == 2)
                tick = tick || (line.points[0].x == x && line.points[0].y == y &&
                                line.points[1].x == x + (mirror ? -10 : 10) && line.points[1].y == y);
        EXPECT_TRUE(tick);
        const selectPoint* handle = nullptr;
        for (const selectPoint* p : picks)
            if (p->objectType == object_type{3})
                handle = p;
        ASSERT_NE(handle, nullptr);
        EXPECT_EQ(handle->screenPoint, Point2i(x, y));
        EXPECT_EQ(handle->pickRadius, r);
        EXPECT_EQ(handle->index, 0);
        EXPECT_EQ(handle->axis, axis_type{0});
        EXPECT_EQ(handle->subIndex, 0);
    }
    // Under the flag alone the tick is drawn without a handle.
    testsupport::FreeHandles(picks);
    CViewOpt2D flagOnly = Mode("panel_general");
    flagOnly["detail_cunningham"] = true;
    Gdiplus::Graphics g(&canvas);
    main->DrawDetails(g, kOutlineSide, 0, 0, &picks, flagOnly, false);
    EXPECT_TRUE(picks.empty());
    // The front view has no Cunningham mark.
    main->DrawDetails(g, kOutlineFront, 0, 0, &picks, Mode("details1"), false);
    EXPECT_TRUE(picks.empty());

    CDC dc(&canvas);
    main->DrawDetails(&dc, kOutlineSide, 0, 0, picks);
    ASSERT_EQ(picks.size(), 1u);
    EXPECT_EQ(picks.front()->pickRadius, 5);
    EXPECT_EQ(picks.front()->objectType, object_type{3});
}

// The trim lines follow the draft stripes' flag: outside "details3" both are drawn
// without handles, in "details3" the trim lines get theirs.
TEST_F(OutlineViews, TrimLinesFollowTheDraftStripeFlag)
{
    main->GetDraftStripes().push_back(new CSailDraftStrip(30.0, 35.0));
    main->GetTrimLines().push_back(new CSailTrimLine);
    const auto strokes = [&](CViewOpt2D options) {
        canvas.Reset();
        testsupport::FreeHandles(picks);
        Gdiplus::Graphics g(&canvas);
        main->DrawDetails(g, kOutlineSide, 0, 0, &picks, options, false);
        return canvas.OfKind(OutlineKind::Polyline).size();
    };
    const std::size_t none = strokes(Mode("panel_general"));
    CViewOpt2D flagged = Mode("panel_general");
    flagged["detail_draft_stripes"] = true;
    const std::size_t both = strokes(flagged);
    EXPECT_TRUE(picks.empty());
    // In "details1" the stripes have their handles; without the flag no trim line.
    CViewOpt2D stripesOnly = Mode("details1");
    stripesOnly["detail_draft_stripes"] = false;
    const std::size_t stripes = strokes(stripesOnly);
    EXPECT_FALSE(picks.empty());
    EXPECT_GT(both, stripes) << "the trim line is drawn under the stripes' flag";
    EXPECT_GT(stripes, none);
    strokes(Mode("details3"));
    bool trimHandle = false;
    for (const selectPoint* p : picks)
        trimHandle = trimHandle || p->objectType == object_type{14};
    EXPECT_TRUE(trimHandle);
}

// A link group that names a window the sail does not have draws the windows it does
// name; the group being assembled shows from two windows on.
TEST_F(OutlineViews, WindowGroupsPassOverMissingWindows)
{
    main->GetWindows().push_back(new CSailWindow(main.get(), 30.0, 50000.0, CString("A")));
    main->GetWindows().push_back(new CSailWindow(main.get(), 60.0, 80000.0, CString("B")));
    SailWindowLinkGroup group;
    group.m_windows = {0, 7, 1};
    main->GetWindowLinks().push_back(group);
    const auto blueLines = [&](CViewOpt2D options) {
        canvas.Reset();
        Gdiplus::Graphics g(&canvas);
        main->DrawDetails(g, kOutlineSide, 0, 0, nullptr, options, false);
        std::size_t n = 0;
        for (const auto& line : canvas.OfKind(OutlineKind::Polyline))
            n += line.pen.colour == platform::Rgba{0, 0, 255, 255};
        return n;
    };
    CViewOpt2D groups = Mode("panel_general");
    groups["detail_window_groups"] = true;
    // first, 0, 1, first: three segments.
    EXPECT_EQ(blueLines(groups), 3u);
    main->StartWindowGroup();
    main->AddWindowToLinkGroup(1);
    EXPECT_EQ(blueLines(groups), 3u);
    main->AddWindowToLinkGroup(0);
    EXPECT_EQ(blueLines(groups), 6u);
    CDC dc(&canvas);
    EXPECT_NO_THROW(main->DrawDetails(&dc, kOutlineSide, 0, 0, picks));
}

// A symmetric spinnaker shows no clew patch and its tack patch twice, the second
// mirrored about the vertical midway between tack and clew.
TEST_F(OutlineViews, SpinnakerPatchesMirrorAcrossTheSail)
{
    std::unique_ptr<CBasicSail> spin = boat.Sail(SailKind::Spinnaker);
    spin->InitDefaultPatches();
    spin->SetVRenderScale(1200, 900, 1.0, CPoint(0, 0), false);
    CSailPatch* tack = nullptr;
    for (CSailPatch* p : spin->GetPatchList())
        if (p->GetLocation() == PatchLocation::Tack)
            tack = p;
    ASSERT_NE(tack, nullptr);
    for (CSailPatch* p : spin->GetPatchList()) {
        auto* ply = new CPatchLayer(spin.get(), p, 20.0, 20.0, CPatchLayer::Stack, false, false);
        ply->UpdateOutline(false);
        p->GetLayerList().push_back(ply);
    }
    const Point2i o = spin->GetVOffset();
    const double s = spin->GetVRenderScale();
    {
        Gdiplus::Graphics g(&canvas);
        tack->DrawLargestOutline(g, o, s, false);
    }
    const auto single = canvas.Primitives();
    ASSERT_FALSE(single.empty());
    std::vector<CSailPatch*> onlyTack{tack};
    std::swap(spin->GetPatchList(), onlyTack);
    canvas.Reset();
    {
        Gdiplus::Graphics g(&canvas);
        spin->DrawPatchsLargest(g, o, s, false);
    }
    std::swap(spin->GetPatchList(), onlyTack);
    const auto twice = canvas.Primitives();
    ASSERT_EQ(twice.size(), 2 * single.size());
    const double across = (spin->GetOrigin(MAST_MAX_BEND).x + spin->GetClew().x) * s;
    const auto& a = twice.front().points;
    const auto& b = twice[single.size()].points;
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        EXPECT_NEAR(a[i].x + b[i].x, 2 * o.x + across, 2.0);

    // Clew patches are never drawn on it.
    std::vector<CSailPatch*> clewOnly;
    for (CSailPatch* p : spin->GetPatchList())
        if (p->GetLocation() == PatchLocation::Clew)
            clewOnly.push_back(p);
    ASSERT_FALSE(clewOnly.empty());
    std::swap(spin->GetPatchList(), clewOnly);
    canvas.Reset();
    {
        Gdiplus::Graphics g(&canvas);
        spin->DrawPatchsLargest(g, o, s, false);
        spin->DrawPatchsOutlines(g, kOutlineSide, false);
        spin->DrawPatchs(g, kOutlineSide, o, s, false);
    }
    std::swap(spin->GetPatchList(), clewOnly);
    EXPECT_TRUE(canvas.Primitives().empty());
}

} // namespace
