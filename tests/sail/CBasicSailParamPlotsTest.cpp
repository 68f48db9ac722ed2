// The parameter charts on a device context: the value axis ticks and labels, the
// widened angle range, the zero line moved up for negative values, the first vertex
// rounded and the rest truncated, the control points' picks (last point first), the
// selected section's drop line, the pen argument left unselected, which plots empty
// the pick list, and the quick editors' round value ticks up to their top.
#include "sail/CBasicSail.h"

#include "ReferenceDesigns.h"
#include "geometry/selectPoint.h"
#include "platform/Dc.h"
#include "platform/RecordingCanvas.h"
#include "sail/ParamPlotTicks.h"
#include "settings/GlobalSettings.h"

#include "support/Handles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using referencedesigns::SailKind;
using PlotKind = platform::RecordingCanvas::Kind;

platform::Rgba PlotRgba(const colourRef& c) { return platform::Rgba{c.GetRedb(), c.GetGreenb(), c.GetBlueb(), 255}; }

struct ParamPlots : ::testing::Test {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> main = boat.Sail(SailKind::Main);
    platform::RecordingCanvas canvas{900, 300};
    std::list<selectPoint*> picks;
    ParamPlots()
    {
        main->AddIMSBattens(4, false);
        main->SetVZoom(1.0);
        main->SetVRenderScale(900, 300, 1.0, CPoint(0, 0), false);
    }
    ~ParamPlots() override { testsupport::FreeHandles(picks); }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> out;
        for (const auto& t : canvas.OfKind(PlotKind::Text))
            out.push_back(t.text);
        return out;
    }
    // Two curves of three points: x 0 .. 100.
    std::vector<Point3d> Pts(double y0, double y1, double y2)
    {
        return {Point3d(0, y0, 0), Point3d(25, (y0 + y1) / 2, 0), Point3d(50, y1, 0),
                Point3d(50, y1, 0), Point3d(75, (y1 + y2) / 2, 0), Point3d(100, y2, 0)};
    }
};

// Height 300: seven ticks 42 pixels apart above the zero line, labelled with the units;
// the plot stores its origin and scales; the first vertex rounds, the others truncate.
TEST_F(ParamPlots, ValueAxisCurveAndStoredMapping)
{
    std::vector<Point3d> pts = Pts(1.0, 2.0, 1.5);
    {
        CDC dc(&canvas);
        main->DrawParam(&dc, 900, 300, pts.data(), 2, 3, "%", false, false, &picks, nullptr);
    }
    const double sy = 300 / (1.5 * 2.0);
    EXPECT_EQ(main->GetVOffset(), Point2i(50, 280));
    EXPECT_DOUBLE_EQ(main->GetPlotYScale(), sy);
    EXPECT_DOUBLE_EQ(main->GetPlotXScale(), 8.0);
    const std::vector<std::string> texts = Texts();
    std::vector<std::string> axis(texts.begin(), texts.begin() + 8);
    std::vector<std::string> expected;
    for (int k = 0; k <= 7; ++k) {
        char t[32];
        std::snprintf(t, sizeof t, "%.3f%%", k * 42 / sy);
        expected.push_back(t);
    }
    EXPECT_EQ(axis, expected);
    for (int k = 0; k <= 7; ++k)
        EXPECT_EQ(canvas.OfKind(PlotKind::Text)[k].points[0].y, 280 - 42 * k - 8) << k;

    const platform::Rgba param = PlotRgba(GetGlobalSettings()->GetParamColour());
    std::optional<platform::RecordingCanvas::Primitive> curve;
    for (const auto& line : canvas.OfKind(PlotKind::Polyline))
        if (line.pen.colour == param && line.points.size() == 6)
            curve = line;
    ASSERT_TRUE(curve.has_value());
    EXPECT_EQ(curve->points[0].y, std::floor(280 - 1.0 * sy + 0.5));
    EXPECT_EQ(curve->points[1].y, 280 - std::trunc(1.5 * sy));
    EXPECT_EQ(curve->points[5].x, 50 + std::trunc(100 * 8.0));

    // Control points: the last point first (index nc), then each curve start.
    std::vector<int> order;
    for (const selectPoint* p : picks) {
        EXPECT_EQ(p->pickRadius, 5);
        EXPECT_EQ(p->axis, axis_type{1});
        EXPECT_EQ(p->objectType, object_type{0});
        EXPECT_EQ(p->subIndex, 0);
        order.push_back(p->index);
    }
    EXPECT_EQ(order, (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(picks.front()->modelPoint, Point2d(100, 1.5));
    EXPECT_EQ(picks.front()->screenPoint, Point2i(850, static_cast<int>(std::floor(280 - 1.5 * sy + 0.5))));
    // Position labels with x itself for a 0 .. 100 curve; the last 9 pixels left.
    ASSERT_GE(texts.size(), 11u);
    EXPECT_EQ(texts[8], "100");
    EXPECT_EQ(texts[9], "0");
    EXPECT_EQ(texts[10], "50");
    EXPECT_EQ(canvas.OfKind(PlotKind::Text)[8].points[0].x, 850 - 9);
    EXPECT_EQ(canvas.OfKind(PlotKind::Text)[10].points[0].x, 450 - 5);
}

// An angle range under one unit is widened to one; a camber range is not.
TEST_F(ParamPlots, AngleRangeWidenedNegativeValuesBelowZero)
{
    std::vector<Point3d> small = Pts(0.1, 0.4, 0.2);
    CDC dc(&canvas);
    main->DrawParam(&dc, 900, 300, small.data(), 2, 3, "", true, false, nullptr, nullptr);
    EXPECT_DOUBLE_EQ(main->GetPlotYScale(), 300 / 1.5);
    main->DrawParam(&dc, 900, 300, small.data(), 2, 3, "", false, false, nullptr, nullptr);
    EXPECT_DOUBLE_EQ(main->GetPlotYScale(), 300 / (1.5 * 0.4));

    // Values down to -1: the zero line moves up by |ylow| sy; the ticks below it carry
    // a minus sign and no unit.
    canvas.Reset();
    std::vector<Point3d> negative = Pts(-1.0, 2.0, 1.0);
    main->DrawParam(&dc, 900, 300, negative.data(), 2, 3, "mm", false, false, nullptr, nullptr);
    const double sy = 300 / (1.5 * 3.0);
    EXPECT_EQ(main->GetVOffset(), Point2i(50, 280 + static_cast<int>(std::trunc(-sy))));
    const std::vector<std::string> texts = Texts();
    char first[32];
    std::snprintf(first, sizeof first, "%.3f", -42 / sy);
    EXPECT_EQ(texts.front(), first);
    bool unitAbove = false;
    for (const std::string& t : texts)
        unitAbove = unitAbove || t.find("mm") != std::string::npos;
    EXPECT_TRUE(unitAbove);
}

// The selected section's drop line is blue and its marker in the selected colour; the
// pen argument is never selected: the curve stays in the parameter colour.
TEST_F(ParamPlots, SelectedSectionAndThePenArgument)
{
    main->SelectSection(1);
    std::vector<Point3d> pts = Pts(1.0, 2.0, 1.5);
    CPen red(PS_SOLID, 1, RGB(255, 0, 0));
    {
        CDC dc(&canvas);
        main->DrawParam(&dc, 900, 300, pts.data(), 2, 3, "", false, false, nullptr, &red);
    }
    bool blueDrop = false;
    for (const auto& line : canvas.OfKind(PlotKind::Polyline)) {
        EXPECT_NE(line.pen.colour, (platform::Rgba{255, 0, 0, 255}));
        blueDrop = blueDrop || (line.pen.colour == platform::Rgba{0, 0, 255, 255} && line.points[0].x == 450);
    }
    EXPECT_TRUE(blueDrop);
    const platform::Rgba selected = PlotRgba(GetGlobalSettings()->GetSelectPointColour());
    bool marker = false;
    for (const auto& e : canvas.OfKind(PlotKind::FillEllipse))
        marker = marker || e.brush.colour == selected;
    EXPECT_TRUE(marker);
    // With the control points not sections nothing shows selected.
    canvas.Reset();
    CDC dc(&canvas);
    main->DrawParam(&dc, 900, 300, pts.data(), 2, 3, "", false, true, nullptr, nullptr);
    for (const auto& line : canvas.OfKind(PlotKind::Polyline))
        EXPECT_NE(line.pen.colour, (platform::Rgba{0, 0, 255, 255}));
}

// DrawCamber empties the pick list and DrawDraft appends; each plot leaves its own
// origin; twist labels carry the degree sign in the plot font.
TEST_F(ParamPlots, SectionPlotsPicksOriginAndFont)
{
    CDC dc(&canvas);
    main->DrawCamber(&dc, 900, 300, &picks);
    const std::size_t camber = picks.size();
    EXPECT_GT(camber, main->GetSections().size());
    main->DrawDraft(&dc, 900, 300, &picks);
    EXPECT_GT(picks.size(), camber);
    main->DrawCamber(&dc, 900, 300, &picks);
    EXPECT_EQ(picks.size(), camber);

    main->SetVRenderScale(900, 300, 1.0, CPoint(0, 0), false);
    const Point2i design = main->GetVOffset();
    canvas.Reset();
    main->DrawTwist(&dc, 900, 300, nullptr);
    EXPECT_NE(main->GetVOffset(), design);
    bool degree = false;
    for (const auto& t : canvas.OfKind(PlotKind::Text)) {
        degree = degree || t.text.find("\xC2\xB0") != std::string::npos;
        EXPECT_EQ(t.font.family, "Microsoft Sans Serif");
        EXPECT_EQ(t.font.weight, 600);
    }
    EXPECT_TRUE(degree);

    // Every plot draws for the reference main without throwing.
    for (auto plot : {&CBasicSail::DrawEntry, &CBasicSail::DrawExit, &CBasicSail::DrawEntryMag,
                      &CBasicSail::DrawExitMag, &CBasicSail::DrawMaxMag, &CBasicSail::DrawRoach,
                      &CBasicSail::DrawLuffRoach, &CBasicSail::DrawLuffTwist, &CBasicSail::DrawGirth,
                      &CBasicSail::DrawEllipse}) {
        canvas.Reset();
        (main.get()->*plot)(&dc, 900, 300, &picks);
        EXPECT_FALSE(canvas.OfKind(PlotKind::Polyline).empty());
    }
}

// The roach plot of a sail with battens: the added end points are picks too, and the
// pick of point k stands for batten k - 1.
TEST_F(ParamPlots, RoachPlotPicksTheBattens)
{
    CDC dc(&canvas);
    main->DrawRoach(&dc, 900, 300, &picks);
    std::vector<const selectPoint*> param;
    for (const selectPoint* p : picks)
        if (p->pickRadius == 5)
            param.push_back(p);
    const std::size_t battens = main->GetBattenList().size();
    ASSERT_EQ(param.size(), battens + 2);
    EXPECT_EQ(param.front()->index, static_cast<int>(battens + 1));
    EXPECT_EQ(param[1]->index, 0);
    EXPECT_EQ(param[1]->modelPoint, Point2d(0, 0));
}

// The fanned plots fit a shared scale and empty the pick list.
TEST_F(ParamPlots, FannedPlotsShareOneScale)
{
    picks.push_back(new selectPoint(Point2i(1, 1), Point2d(0, 0), 3, 99, axis_type{0}, object_type{42}, 0));
    CDC dc(&canvas);
    main->DrawFannedLeech(&dc, 900, 300, picks);
    for (const selectPoint* p : picks)
        EXPECT_EQ(p->pickRadius, 4);
    EXPECT_EQ(main->GetVOffset(), Point2i(50, 280));
    canvas.Reset();
    main->DrawFannedLuff(&dc, 900, 300, nullptr, 0, picks);
    EXPECT_FALSE(canvas.OfKind(PlotKind::Polyline).empty());
    for (const selectPoint* p : picks)
        EXPECT_NE(p->objectType, object_type{42});
}

} // namespace

// A flat plot (every value alike, or one point) has no extent to scale by: it is drawn
// over one unit, with finite scales and labels, instead of scaling by infinity.
TEST_F(ParamPlots, FlatDataDrawsOverOneUnit)
{
    CDC dc(&canvas);
    for (double level : {0.0, -2.0}) {
        canvas.Reset();
        std::vector<Point3d> pts = Pts(level, level, level);
        main->DrawData(&dc, 900, 300, pts.data(), 2, 3, "mm", nullptr, nullptr);
        EXPECT_TRUE(std::isfinite(main->GetPlotYScale())) << level;
        EXPECT_FALSE(canvas.OfKind(PlotKind::Polyline).empty()) << level;
        for (const std::string& t : Texts())
            EXPECT_EQ(t.find("nan"), std::string::npos) << t;
    }
    canvas.Reset();
    Point3d one(10, 5, 0);
    main->DrawData(&dc, 900, 300, &one, 1, 1, "mm", nullptr, nullptr);
    EXPECT_TRUE(std::isfinite(main->GetPlotXScale()));
}

// A round scale whose top is a whole number of steps keeps its top tick, though the steps
// multiplied out land a hair past it (3 x 0.1 is 0.30000000000000004): the quick editors'
// pictures of maxima 0.3, 0.6, 0.7 and 1.2 once stopped a step short of the top. Shown in
// other units (model units shown as metres), the same.
TEST(QuickAxisTicksTest, ARoundScaleWhoseTopIsAWholeStepKeepsItsTopTick)
{
    struct Case {
        double maximum;
        double shownPerValue;
        const char* top;
        size_t ticks;
    };
    const Case cases[] = {
        {0.3, 1.0, "0.30", 7}, {0.6, 1.0, "0.6", 7}, {0.7, 1.0, "0.7", 8}, {1.2, 1.0, "1.2", 7},
        {30000.0, 1e-5, "0.30", 7}, {0.29, 1.0, "0.25", 6},
    };
    const paramplots::RoundPlotTicks round;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maximum);
        const std::vector<paramplots::ValueTick> ticks =
            paramplots::QuickAxisTicks(c.maximum, [&](double v) { return v * c.shownPerValue; });
        EXPECT_EQ(ticks.size(), c.ticks);
        if (ticks.empty())
            continue;
        EXPECT_EQ(ticks.back().label, c.top);
        EXPECT_LE(ticks.back().value, c.maximum * (1.0 + 1e-9)) << "no tick past the top";
    }
}
