// A divided cross panel drawn on a device context: its sub-panels side by side in the
// exploded layout of their zone's style, each in its edge colours with its fibre paths
// in their heads' colours; a cut-out panel drawn as the panels cut from it.
#include "cutting/panels/CrossPanel2d.h"

#include "cutting/development/CSailZoneContents.h"
#include "cutting/panels/CrossPanel2dSubPanel.h"
#include "cutting/panels/RadialPanel2d.h"
#include "fibres/library/CFiberHeadConfig.h"
#include "geometry/NewArray.h"
#include "platform/Dc.h"
#include "platform/RecordingCanvas.h"
#include "settings/GlobalSettings.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using platform::RecordingCanvas;
using Kind = RecordingCanvas::Kind;

// A 100000 x 20000 panel whose sub-panels and cut children the test sets.
struct DividedPanel : CrossPanel2d {
    DividedPanel() : CrossPanel2d(nullptr, 0, nullptr, 0)
    {
        seamsBuilt = true;
        const std::vector<Point2d> bottom = {Point2d(0, 0), Point2d(100000, 0)};
        const std::vector<Point2d> top = {Point2d(0, 20000), Point2d(100000, 20000)};
        cutPoints[0] = newarray::Copy(bottom, cutCount[0]);
        cutPoints[2] = newarray::Copy(top, cutCount[2]);
        SetDrawOption(true, false, false);
    }
    // n sub-panels of equal width along the bottom, each with its bottom cut line.
    void Divide(int n, CSailZoneContents* zone, bool flip)
    {
        zoneData = zone;
        flipOutput = flip;
        for (int i = 0; i < n; ++i) {
            auto* sub = new vertical_panel;
            Point2d line[2] = {Point2d(i * 100000.0 / n, 0), Point2d((i + 1) * 100000.0 / n, 0)};
            sub->set_edge(0, line, 2);
            subPanels.push_back(sub);
        }
    }
    vertical_panel& Sub(int i) { return *subPanels[static_cast<size_t>(i)]; }
    void AddChild(RadialPanel2d* child) { cutChildPanels.push_back(child); }
};

// A radial panel holding a detail of one point, as a knockback mark leaves it.
struct MarkedRadial : RadialPanel2d {
    void Mark(Point2d p)
    {
        auto* line = new extra_line;
        line->points = {p};
        extraLines.push_back(line);
    }
};

// Where each black stroke starts across the area.
std::vector<double> BlackStarts(const RecordingCanvas& canvas)
{
    std::vector<double> xs;
    for (const auto& p : canvas.OfKind(Kind::Polyline))
        if (p.pen.colour == platform::Rgba{0, 0, 0, 255})
            xs.push_back(p.points.front().x);
    return xs;
}

TEST(CrossPanel2dDraw, SubPanelsOfAVerticalZoneStepTwentyPixelsApartAndBackWhenFlipped)
{
    CSailZoneContents zone;
    zone.SetStyle(PanelEnums::ZONE_VERTICAL);
    struct Case {
        bool flip;
        std::vector<double> starts;
    };
    // s = 0.01: the fitted bottom starts at x = 10, each third 333 pixels on.
    for (const Case& c : {Case{false, {30.0, 383.0, 737.0}}, Case{true, {50.0, 363.0, 677.0}}}) {
        SCOPED_TRACE(c.flip);
        DividedPanel panel;
        panel.Divide(3, &zone, c.flip);
        RecordingCanvas canvas(1200, 400);
        CDC dc(&canvas);
        panel.Draw(&dc, 1020, 300, Point2i(0, 0), 1.0);
        EXPECT_EQ(BlackStarts(canvas), c.starts);
    }
}

TEST(CrossPanel2dDraw, SubPanelsWithoutTheirZoneDrawNothing)
{
    DividedPanel panel;
    panel.Divide(2, nullptr, false);
    RecordingCanvas canvas(1200, 400);
    CDC dc(&canvas);
    panel.Draw(&dc, 1020, 300, Point2i(0, 0), 1.0);
    EXPECT_TRUE(canvas.Primitives().empty());
}

TEST(CrossPanel2dDraw, FibrePathsTakeTheirHeadsColourAndEveryPointButTheFirstACircle)
{
    auto* head = new CFiberHeadConfig;
    head->SetName("draw test head");
    head->SetColour(1.0f, 1.0f, 0.0f, 1.0f);
    GetGlobalSettings()->GetFiberHeadConfigLib().Add(head);
    const int id = head->GetId();

    CSailZoneContents zone;
    zone.SetStyle(PanelEnums::ZONE_VERTICAL);
    DividedPanel panel;
    panel.Divide(1, &zone, false);
    // A path of a head the library does not hold, then one of the test's head.
    for (const int config : {id + 1000, id}) {
        auto* path = new FiberPanel2d::stored_path_t;
        path->headConfig = config;
        for (int i = 0; i < 5; ++i)
            path->points.emplace_back(10000.0 * i, 5000.0);
        panel.Sub(0).fiberPaths.push_back(path);
    }
    RecordingCanvas canvas(1200, 400);
    CDC dc(&canvas);
    panel.Draw(&dc, 1020, 300, Point2i(0, 0), 1.0);
    GetGlobalSettings()->GetFiberHeadConfigLib().erase(id);

    const auto circles = canvas.OfKind(Kind::StrokeEllipse);
    ASSERT_EQ(circles.size(), 8u);
    // The second point of the first path: x = 30 + 100, y = 250 - 50; the box from 2
    // pixels before to 2 after, stroked on its inner pixels.
    EXPECT_EQ(circles[0].rect.x, 128.0);
    EXPECT_EQ(circles[0].rect.y, 198.0);
    EXPECT_EQ(circles[0].rect.width, 3.0);
    // Each path is four segments at y = 200: blue while no head is found, then the
    // head's yellow, red byte first.
    std::vector<platform::Rgba> pathColours;
    for (const auto& p : canvas.OfKind(Kind::Polyline))
        if (p.points.front().y == 200.0)
            pathColours.push_back(p.pen.colour);
    ASSERT_EQ(pathColours.size(), 8u);
    EXPECT_EQ(pathColours[0], (platform::Rgba{0, 0, 255, 255}));
    EXPECT_EQ(pathColours[7], (platform::Rgba{255, 255, 0, 255}));
}

TEST(CrossPanel2dDraw, ACutOutPanelDrawsOnlyThePanelsCutFromIt)
{
    DividedPanel panel;
    auto* child = new MarkedRadial;
    const std::vector<Point2d> line = {Point2d(20000, 0), Point2d(40000, 0)};
    child->SetCut(RadialPanel2d::EXTRA3, newarray::Copy(line), 2); // taken over
    child->Mark(Point2d(30000, 10000));
    panel.AddChild(child);
    RecordingCanvas canvas(1200, 400);
    CDC dc(&canvas);
    panel.Draw(&dc, 1020, 300, Point2i(0, 0), 1.0);
    const auto lines = canvas.OfKind(Kind::Polyline);
    ASSERT_EQ(lines.size(), 1u); // the child's grey slot, not the panel's own lines
    EXPECT_EQ(lines[0].pen.colour, (platform::Rgba{70, 70, 70, 255}));
    EXPECT_EQ(lines[0].points.front().x, 210.0);
    EXPECT_EQ(canvas.OfKind(Kind::StrokeEllipse).size(), 1u); // the one-point detail
}

} // namespace
