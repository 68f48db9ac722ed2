// The reference sails' drawings as pictures: the sheet of developed panels (a wide and a
// narrow band at one scale, each with its number and size, and a scale bar), the plan
// with its name, corners and scale bar, and every picture framed on what it draws so
// that nothing touches its edge.
#include "DesignViews.h"
#include "ReferenceDesigns.h"

#include "cutting/panels/CrossPanel2d.h"
#include "cutting/zones/CPanelSeamData.h"
#include "cutting/zones/CSailCut.h"
#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "platform/Dc.h"
#include "platform/GdiPlus.h"
#include "render/FramedPicture.h"
#include "sail/CBasicSail.h"

#include "support/DrawnExtent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace designviewstest {

using Kind = platform::RecordingCanvas::Kind;

TEST(PanelSheetTest, PanelsShareOneScaleAndCarryTheirNumberAndSize)
{
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(referencedesigns::SailKind::Main);
    sail->rebuild_surface();
    CSailCuttingPattern pattern;
    sail->SetCuttingPattern(&pattern);
    pattern.SetSail(sail.get());
    const CPanelSeamData seams(2000, 2000, 2000);
    // A band of three tenths of the luff above one of three hundredths.
    const double cuts[] = {0.0, 0.3, 0.33};
    std::vector<std::unique_ptr<CrossPanel2d>> owned;
    std::vector<Panel2d*> panels;
    for (int k = 0; k < 2; ++k) {
        CSailCut bottom(0.0, 0.0, cuts[k], cuts[k]), top(0.0, 0.0, cuts[k + 1], cuts[k + 1]);
        owned.emplace_back(pattern.GetRootZone().DevelopSimpleCrossPanel(bottom, top));
        ASSERT_NE(owned.back(), nullptr);
        CrossPanel2d& panel = *owned.back();
        panel.SetZoneData(nullptr);
        panel.SetFoot(k == 0);
        panel.SetLuff(true);
        panel.SetLeech(true);
        panel.BuildPlotterOutput(&pattern, seams);
        panel.SetDrawOption(true, false, false);
        panels.push_back(&panel);
    }

    const referencedesigns::PanelSheet sheet = referencedesigns::LayPanelSheet(panels, 2, 900, 300);
    ASSERT_EQ(sheet.boxes.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        Point2d min, max;
        panels[i]->GetBoundingBox(min, max);
        // The drawing keeps 20 pixels across and 100 along its box besides the outline.
        EXPECT_NEAR(sheet.boxes[i].Width() - 20, (max.x - min.x) * sheet.scale, 1.0);
        EXPECT_NEAR(sheet.boxes[i].Height() - 100, (max.y - min.y) * sheet.scale, 1.0);
    }
    EXPECT_LT(sheet.boxes[1].Height(), sheet.boxes[0].Height() - 100) << "the narrow band is drawn narrow";

    platform::RecordingCanvas canvas(sheet.size.cx, sheet.size.cy);
    CDC dc(&canvas);
    referencedesigns::DrawPanelSheet(dc, panels, sheet);
    std::vector<std::string> texts;
    for (const auto& p : canvas.OfKind(Kind::Text))
        texts.push_back(p.text);
    ASSERT_GE(texts.size(), 3u);
    char first[64];
    std::snprintf(first, sizeof first, "1: %.3f \xC3\x97 %.3f m", panels[0]->GetLength() / 1e5,
                  panels[0]->GetWidth() / 1e5);
    EXPECT_NE(std::find(texts.begin(), texts.end(), first), texts.end()) << first;
    EXPECT_NE(std::find_if(texts.begin(), texts.end(), [](const std::string& t) { return t.rfind("2: ", 0) == 0; }),
              texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "1 m"), texts.end());
    // The scale bar is one metre long at the sheet's scale.
    bool bar = false;
    for (const auto& p : canvas.OfKind(Kind::Polyline))
        if (p.points.size() == 2 && p.points[0].y == p.points[1].y &&
            std::abs(std::abs(p.points[1].x - p.points[0].x) - 1e5 * sheet.scale) <= 1.0)
            bar = true;
    EXPECT_TRUE(bar);

    const testsupport::DrawnBox drawn = testsupport::DrawnExtent(canvas);
    EXPECT_TRUE(drawn.ClearOfEdges(sheet.size.cx, sheet.size.cy, 5.0))
        << drawn.left << " " << drawn.top << " " << drawn.right << " " << drawn.bottom << " in " << sheet.size.cx
        << " x " << sheet.size.cy;
}

// Each drawing is made for a frame it overruns (the asymmetric's curved leech past the
// corners it is fitted by, the camber plot's top labels above its top); framed on what it
// draws, it keeps clear of every edge.
TEST(DesignViewsTest, PicturesFramedOnTheirDrawingTouchNoEdge)
{
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> asym = boat.Sail(referencedesigns::SailKind::Asym);
    std::unique_ptr<CBasicSail> main = boat.Sail(referencedesigns::SailKind::Main);
    asym->rebuild_surface();
    // Battens, so that the design view writes their spacings beside the luff.
    main->AddIMSBattens(4, false);
    const std::vector<referencedesigns::PlanCorner> corners = {{"tack", asym->GetOrigin(MAST_MAX_BEND)},
                                                               {"clew", asym->GetClew()},
                                                               {"head", asym->GetHead(true, MAST_MAX_BEND)}};
    struct Case {
        const char* name;
        int width, height;
        framedpicture::Draw draw;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {"asymmetric plan", 600, 800,
         [&](platform::Canvas& c) {
             referencedesigns::DrawSailPlan(c, *asym, corners, {}, "Reference asym", 600, 800, 40);
         },
         {"Reference asym", "tack", "clew", "head", "1 m"}},
        {"camber plot", 1200, 900,
         [&](platform::Canvas& c) {
             CDC dc(&c);
             referencedesigns::DrawCamberPlot(&dc, *main, 1200, 900);
         },
         {referencedesigns::kCamberPlotTitle, "camber (% of the chord), left scale", "maximum depth (m), right scale",
          referencedesigns::kCamberPlotAlong}},
        {"design view", 1200, 900,
         [&](platform::Canvas& c) {
             Gdiplus::Graphics g(&c);
             referencedesigns::DrawDesignView(g, *main, 1200, 900);
         },
         {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        platform::RecordingCanvas unframed(k.width, k.height);
        k.draw(unframed);
        const testsupport::DrawnBox reach = testsupport::DrawnExtent(unframed);
        EXPECT_FALSE(reach.ClearOfEdges(k.width, k.height, 0.0)) << "the drawing overruns the frame it was made for";

        platform::RecordingCanvas measure;
        const framedpicture::Frame frame = framedpicture::Measure(measure, k.width, k.height, 20, k.draw);
        platform::RecordingCanvas picture(frame.size.cx, frame.size.cy);
        framedpicture::DrawFramed(picture, frame, k.width, k.height, k.draw);
        const testsupport::DrawnBox drawn = testsupport::DrawnExtent(picture);
        EXPECT_TRUE(drawn.ClearOfEdges(frame.size.cx, frame.size.cy, 19.0))
            << drawn.left << " " << drawn.top << " " << drawn.right << " " << drawn.bottom << " in "
            << frame.size.cx << " x " << frame.size.cy;
        std::vector<std::string> texts;
        for (const auto& p : picture.OfKind(Kind::Text))
            texts.push_back(p.text);
        for (const std::string& want : k.texts)
            EXPECT_NE(std::find(texts.begin(), texts.end(), want), texts.end()) << want;
    }
}

// Corner names whose text would print over each other share one label: a head and its
// aft end 5 cm apart, both named to the left of them, once printed "heahead aft".
TEST(DesignViewsTest, PlanCornerNamesThatWouldOverlapShareOneLabel)
{
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> main = boat.Sail(referencedesigns::SailKind::Main);
    main->rebuild_surface();
    const std::vector<referencedesigns::PlanCorner> corners = {{"tack", Point3i(0, 0, 0)},
                                                               {"clew", Point3i(400000, 0, 50000)},
                                                               {"head aft", Point3i(50000, 0, 1000000)},
                                                               {"head", Point3i(0, 0, 1000000)}};
    platform::RecordingCanvas canvas(600, 800);
    referencedesigns::DrawSailPlan(canvas, *main, corners, {}, "Plan", 600, 800, 40);
    struct Box {
        std::string text;
        double left, top, right, bottom;
    };
    std::vector<Box> boxes;
    for (const auto& p : canvas.OfKind(Kind::Text)) {
        const platform::TextExtent size = canvas.MeasureText(p.text, p.font);
        boxes.push_back({p.text, p.points[0].x, p.points[0].y, p.points[0].x + size.width,
                         p.points[0].y + size.Height()});
    }
    std::vector<std::string> texts;
    for (const Box& b : boxes)
        texts.push_back(b.text);
    for (const char* want : {"tack", "clew", "head aft, head"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), want), texts.end()) << want;
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            const Box &a = boxes[i], &b = boxes[j];
            EXPECT_FALSE(a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom)
                << "\"" << a.text << "\" over \"" << b.text << "\"";
        }
}

} // namespace designviewstest
