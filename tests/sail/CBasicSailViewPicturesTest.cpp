// One picture of each kind of 2D design view of the reference main through the Cairo
// canvas: the outline with its details, the luff and leech with their spacing labels,
// the rig, the whole design view and the camber plot.
#include "sail/CBasicSail.h"

#include "DesignViews.h"
#include "ReferenceDesigns.h"
#include "geometry/selectPoint.h"
#include "platform/CairoCanvas.h"
#include "platform/Dc.h"
#include "platform/GdiPlus.h"
#include "settings/ViewOptions.h"

#include "support/GoldenImage.h"
#include "support/Handles.h"

#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <memory>
#include <string>

namespace {

using referencedesigns::SailKind;

constexpr int kPictureWidth = 640;
constexpr int kPictureHeight = 480;
constexpr ViewAxisType_t kPictureSide = static_cast<ViewAxisType_t>(2);

struct ViewPictures : ::testing::Test {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> main = boat.Sail(SailKind::Main);
    // Gives the main battens and a cunningham so that the detail pictures have something to show,
    // and rebuilds the surface once they are set.
    ViewPictures()
    {
        main->AddIMSBattens(4, false);
        main->SetHasCunningham(true);
        main->SetCunninghamHeight(8.0);
        main->rebuild_surface();
    }
    // Runs one draw function on a fresh, opaque white canvas, so no picture carries over marks
    // from the one before. The function gets both a Graphics and a CDC on the same canvas and uses
    // whichever its view needs.
    platform::RgbaImage Picture(const std::function<void(Gdiplus::Graphics&, CDC&)>& draw)
    {
        platform::CairoCanvas canvas(kPictureWidth, kPictureHeight, platform::Rgba{255, 255, 255, 255});
        {
            // The inner scope ends both drawing objects before the canvas is flushed and read, so
            // nothing they still hold can be missing from the image.
            Gdiplus::Graphics g(&canvas);
            CDC dc(&canvas);
            draw(g, dc);
        }
        canvas.Flush();
        return canvas.ToImage();
    }
};

TEST_F(ViewPictures, EachViewKind)
{
    // The test is skipped, not failed, in a build without Cairo, where there is no canvas to draw
    // on.
    if (!platform::CairoCanvas::Available())
        GTEST_SKIP() << "built without Cairo";
    main->SetVRenderScale(kPictureWidth, kPictureHeight, 1.0, CPoint(0, 0), false);
    // The outline view passes this list to the batten and detail drawing, which may add pick
    // handles to it.
    std::list<selectPoint*> picks;
    // The draw functions capture by reference, so they have to run while this test's locals still
    // exist, as they do in the loop below.
    const struct {
        const char* golden;
        std::function<void(Gdiplus::Graphics&, CDC&)> draw;
    } views[] = {
        {"sail/views/outline.png",
         [&](Gdiplus::Graphics& g, CDC&) {
             main->DrawSections(g, kPictureSide, 0, 0, false);
             main->DrawHeadFootCurve(g, kPictureSide, 0, 0, false);
             main->DrawMaxCurve(g, kPictureSide, 0, 0, true, false);
             main->DrawLeechDiag(g, kPictureSide, 0, 0, false);
             main->DrawBattens(g, kPictureSide, 0, 0, &picks, false);
             CViewOpt2D options;
             options.SetMode("details1");
             main->DrawDetails(g, kPictureSide, 0, 0, &picks, options, false);
         }},
        {"sail/views/edges.png",
         [&](Gdiplus::Graphics& g, CDC&) {
             main->DrawLuffCurve(g, kPictureSide, 0, 0, SHOW_SPACINGS_RELATIVE, false, false);
             main->DrawLeechCurve(g, kPictureSide, 0, 0, SHOW_SPACINGS_ABSOLUTE, false, false);
         }},
        {"sail/views/rig.png",
         [&](Gdiplus::Graphics& g, CDC&) { main->DrawRig(g, kPictureSide, 0, 0, MAST_MAX_BEND, true, false); }},
        {"sail/views/design-view.png",
         [&](Gdiplus::Graphics& g, CDC&) {
             referencedesigns::DrawDesignView(g, *main, kPictureWidth, kPictureHeight);
         }},
        {"sail/views/camber-plot.png",
         [&](Gdiplus::Graphics&, CDC& dc) {
             referencedesigns::DrawCamberPlot(&dc, *main, kPictureWidth, kPictureHeight);
         }},
    };
    for (const auto& view : views) {
        SCOPED_TRACE(view.golden);
        // The scale belongs to the sail and a view may change it while drawing, so it is set again
        // before each picture. That keeps a picture independent of its place in the list.
        main->SetVRenderScale(kPictureWidth, kPictureHeight, 1.0, CPoint(0, 0), true);
        // A mismatch is recorded without stopping the loop, so one run reports all the pictures
        // that differ, each named by the trace.
        EXPECT_TRUE(testsupport::MatchesGoldenImage(Picture(view.draw), view.golden));
        // Handles are freed after each view, so those gathered for one picture do not pile up into
        // the next.
        testsupport::FreeHandles(picks);
    }
}

} // namespace
