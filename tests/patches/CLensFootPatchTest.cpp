// The lens foot patch on the flat test sail (its surface lengths are its flat lengths)
// and the reference main: its edges, area, editing, picks, both drawings and its
// cutting pattern.
#include "patches/CLensFootPatch.h"

#include "ReferenceDesigns.h"
#include "geometry/selectPoint.h"
#include "platform/GdiPlus.h"
#include "platform/RecordingCanvas.h"
#include "sail/CBasicSail.h"
#include "support/FlatTestSail.h"
#include "support/RecordingPanelWriter.h"
#include "support/SettingScope.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <memory>

namespace lensfootpatchtest {
namespace {

using Kind = platform::RecordingCanvas::Kind;
using testsupport::RecordingPanelWriter;
using testsupport::SettingScope;

constexpr int kWidth = 400000;

// The flat test sail with its foot laid along the surface's bottom edge, so the tack
// and clew the lens reads are the surface's corners.
std::unique_ptr<CBasicSail> MakeFlatLensSail()
{
    auto sail = std::make_unique<CBasicSail>();
    sail->SetFootLength(kWidth, false, false);
    sail->SetClewPosByLeech(false);
    sail->SetClewHeight(0);
    sail->SetLuffLength(800000, false);
    sail->SetHeadBoardWidth(0, false);
    surfacetest::BuildFlat(surfacetest::PlacedSurface(*sail), kWidth, 800000);
    sail->GetSurface(0.0);
    return sail;
}

struct FlatLens {
    std::unique_ptr<CBasicSail> sail = MakeFlatLensSail();
    CLensFootPatch lens{sail.get()};
};

TEST(CLensFootPatchTest, FlatSailHasItsClewAtTheEndOfTheFoot)
{
    FlatLens t;
    EXPECT_EQ(t.sail->GetOrigin(MAST_MAX_BEND), Point3i(0, 0, 0));
    EXPECT_EQ(t.sail->GetClew(), Point3i(kWidth, 0, 0));
}

std::vector<Point2d> ModelPoints(const std::vector<selectPoint>& picks, int curve, int axis)
{
    std::vector<Point2d> out;
    for (const selectPoint& p : picks)
        if (p.index == curve && static_cast<int>(p.axis) == axis)
            out.push_back(p.modelPoint);
    return out;
}

// Shoelace area of a closed outline.
double OutlineArea(const std::vector<Point2d>& outline)
{
    double twice = 0.0;
    for (size_t i = 0; i < outline.size(); ++i)
        twice += outline[i].perp_dot(outline[(i + 1) % outline.size()]);
    return std::abs(twice) / 2.0;
}

std::vector<RecordingPanelWriter::Call> Lines(const RecordingPanelWriter& writer, const std::string& layer)
{
    std::vector<RecordingPanelWriter::Call> out;
    for (const auto& c : writer.calls)
        if (c.op == "WritePolyLine" && c.layer == layer)
            out.push_back(c);
    return out;
}

TEST(CLensFootPatchTest, DefaultEdgesBulgeFiftyMillimetresAtAThirdAndTwoThirdsOfTheirChords)
{
    FlatLens t;
    int nCurves = 0;
    int perCurve = 0;
    const std::vector<Point2d> top = t.lens.GetTopCurvePoints(nCurves, perCurve, false);
    EXPECT_EQ(perCurve, 11);
    ASSERT_EQ(top.size(), static_cast<size_t>(nCurves * perCurve));
    EXPECT_EQ(top.front(), Point2d(0.0, 5000.0));
    EXPECT_EQ(top.back(), Point2d(kWidth, 5000.0));
    const std::vector<Point2d> bottom = t.lens.GetBottomCurvePoints(nCurves, perCurve, false);
    EXPECT_EQ(bottom.front(), Point2d(0.0, 0.0));
    EXPECT_EQ(bottom.back(), Point2d(kWidth, 0.0));

    const std::vector<selectPoint> picks = t.lens.GetSelectPoints(Point2i(10, 500), 0.001);
    ASSERT_EQ(picks.size(), 8u);
    const std::vector<Point2d> topControls = ModelPoints(picks, 0, 1);
    const std::vector<Point2d> bottomControls = ModelPoints(picks, 1, 1);
    ASSERT_EQ(topControls.size(), 2u);
    ASSERT_EQ(bottomControls.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        const double along = (i == 0 ? 0.33 : 0.66) * kWidth;
        EXPECT_NEAR(topControls[i].x, along, 1.0);
        EXPECT_NEAR(topControls[i].y, 10000.0, 1.0);
        EXPECT_NEAR(bottomControls[i].x, along, 1.0);
        EXPECT_NEAR(bottomControls[i].y, -5000.0, 1.0);
    }
    // Feet on the chords, then the pick fields: radius, curve, axis, number.
    EXPECT_NEAR(ModelPoints(picks, 0, 0)[1].y, 5000.0, 1e-6);
    EXPECT_NEAR(ModelPoints(picks, 1, 0)[0].y, 0.0, 1e-6);
    EXPECT_EQ(picks[0].pickRadius, GetGlobalSettings()->GetSelectPointDisplayRadius());
    EXPECT_EQ(picks[0].subIndex, 1);
    EXPECT_EQ(picks[2].subIndex, 2);
    EXPECT_EQ(picks[0].screenPoint, Point2i(10 + 132, 500 - 10));

    const std::vector<Point2d> outline = t.lens.GetPerimeterPoints();
    ASSERT_EQ(outline.size(), top.size() + bottom.size());
    EXPECT_EQ(outline[bottom.size()], top.back());
    EXPECT_EQ(outline.back(), top.front());
}

TEST(CLensFootPatchTest, EditingKeepsTheFirstPointAndTheLastAbscissa)
{
    struct Case {
        const char* name;
        int curve;
        int index;
        bool heightOnly;
        Point2d pick;
        Point2d expected; // the edited control point afterwards
    };
    // Picks on the flat sail: top chord at height 5000, bottom chord on the foot.
    const Case cases[] = {
        {"first point stays", 0, 0, false, Point2d(50000.0, 20000.0), Point2d(0.0, 0.0)},
        {"first point stays for height", 1, 0, true, Point2d(50000.0, -20000.0), Point2d(0.0, 0.0)},
        {"last point takes a height", 0, 3, true, Point2d(300000.0, 12000.0), Point2d(kWidth, 7000.0)},
        {"last point keeps its abscissa", 0, 3, false, Point2d(300000.0, 12000.0), Point2d(kWidth, 0.0)},
        // The abscissa is the straight distance from the edge's start.
        {"inner point moves along", 1, 1, false, Point2d(100000.0, -9000.0), Point2d(std::hypot(100000.0, 9000.0), 5000.0)},
        {"inner point takes a height", 1, 2, true, Point2d(100000.0, -9000.0), Point2d(0.66 * kWidth, 9000.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlatLens t;
        int nCurves = 0;
        int perCurve = 0;
        t.lens.GetTopCurvePoints(nCurves, perCurve, false);
        t.lens.GetBottomCurvePoints(nCurves, perCurve, false);
        t.lens.UpdatePoint(c.pick, c.curve, c.index, c.heightOnly);
        CEditableCurve& curve = c.curve == 0 ? t.lens.GetTopCurve() : t.lens.GetBottomCurve();
        EXPECT_NEAR(curve.GetPoint(c.index).x, c.expected.x, 1e-6);
        EXPECT_NEAR(curve.GetPoint(c.index).y, c.expected.y, 1e-6);
        EXPECT_EQ(curve.GetNumPoints(), 4);
    }

    // Outside the points nothing changes, deleting included (the curve itself would
    // drop its last point).
    FlatLens t;
    t.lens.UpdatePoint(Point2d(1000.0, 1000.0), 0, 4, false);
    t.lens.DeletePoint(1, 4);
    t.lens.DeletePoint(0, -1);
    EXPECT_EQ(t.lens.GetTopCurve().GetNumPoints(), 4);
    EXPECT_EQ(t.lens.GetBottomCurve().GetNumPoints(), 4);
    t.lens.DeletePoint(1, 2);
    EXPECT_EQ(t.lens.GetBottomCurve().GetNumPoints(), 3);
}

TEST(CLensFootPatchTest, AddPointTriesTheTopEdgeFirstAndNeedsAPickWithinReach)
{
    // Both edges carry the same arch, so a point halfway between them is as near to
    // either.
    FlatLens tie;
    tie.lens.AddPoint(Point2d(kWidth / 2.0, 2500.0), 1e6);
    EXPECT_EQ(tie.lens.GetTopCurve().GetNumPoints(), 5);
    EXPECT_EQ(tie.lens.GetBottomCurve().GetNumPoints(), 4);
    EXPECT_NEAR(tie.lens.GetTopCurve().GetPoint(2).x, kWidth / 2.0, 200.0);

    FlatLens below;
    below.lens.AddPoint(Point2d(kWidth / 2.0, -7000.0), 5000.0);
    EXPECT_EQ(below.lens.GetTopCurve().GetNumPoints(), 4);
    ASSERT_EQ(below.lens.GetBottomCurve().GetNumPoints(), 5);
    const Point2d added = below.lens.GetBottomCurve().GetPoint(2);
    EXPECT_NEAR(added.x, kWidth / 2.0, 1000.0);
    EXPECT_GT(added.y, 5000.0);

    FlatLens far;
    far.lens.AddPoint(Point2d(kWidth / 2.0, 200000.0), 5000.0);
    EXPECT_EQ(far.lens.GetTopCurve().GetNumPoints(), 4);
    EXPECT_EQ(far.lens.GetBottomCurve().GetNumPoints(), 4);
}

// The flat test sail has no leech to measure the lens's top by, so what reads the
// edges as laid on the surface runs on the reference main.
struct MainLens {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(referencedesigns::SailKind::Main);
    CLensFootPatch& lens = *sail->GetLensFootPatch();
};

TEST(CLensFootPatchTest, AreaIsTheLensBetweenTheEdgesAsLaidOnTheSurface)
{
    MainLens t;
    int nCurves = 0;
    int perCurve = 0;
    std::vector<Point2d> outline = t.lens.GetBottomCurvePoints(nCurves, perCurve, true);
    const std::vector<Point2d> top = t.lens.GetTopCurvePoints(nCurves, perCurve, true);
    outline.insert(outline.end(), top.rbegin(), top.rend());
    const double area = t.lens.GetPatchArea();
    EXPECT_NEAR(area, OutlineArea(outline), area * 2e-3);
    // The cloth on a cambered sail is larger than its side view.
    EXPECT_GT(area, OutlineArea(t.lens.GetPerimeterPoints()));

    CLensFootPatch noSail;
    EXPECT_EQ(noSail.GetPatchArea(), 0.0);
}

TEST(CLensFootPatchTest, SurfaceEdgesRunFromTheirCornersAndBulgeAwayFromEachOther)
{
    MainLens t;
    const Point3i tack = t.sail->GetOrigin(MAST_MAX_BEND);
    const Point3i clew = t.sail->GetClew();
    int nTop = 0;
    std::unique_ptr<Point3i[]> top(t.lens.GetTopCurvePoints3d(nTop));
    int nBottom = 0;
    std::unique_ptr<Point3i[]> bottom(t.lens.GetBottomCurvePoints3d(nBottom));
    ASSERT_NE(top, nullptr);
    ASSERT_NE(bottom, nullptr);
    ASSERT_GT(nTop, 2);
    ASSERT_EQ(nBottom, nTop);
    EXPECT_NEAR(top[0].z, tack.z + 5000, 2);
    EXPECT_NEAR(top[nTop - 1].z, clew.z + 5000, 2);
    EXPECT_NEAR(bottom[0].x, tack.x, 2);
    EXPECT_NEAR(bottom[nBottom - 1].x, clew.x, 2);

    // Without control points the bottom edge is the plain foot geodesic.
    CLensFootPatch plain(t.sail.get());
    while (plain.GetBottomCurve().GetNumPoints() > 0)
        plain.GetBottomCurve().DeletePoint(0);
    int nPlain = 0;
    std::unique_ptr<Point3i[]> geodesic(plain.GetBottomCurvePoints3d(nPlain));
    ASSERT_EQ(nPlain, nBottom);
    // Mid foot the lens hangs about its 50 mm arch below the geodesic, a third along
    // the same.
    const int mid = nBottom / 3;
    EXPECT_NEAR((Point3d(bottom[mid]) - Point3d(geodesic[mid])).norm(), 5000.0, 600.0);
    EXPECT_LT(bottom[mid].z, geodesic[mid].z);
    EXPECT_GT(top[mid].z, geodesic[mid].z + 5000);
}

TEST(CLensFootPatchTest, EditorDrawingMarksEachInnerControlPointAndAppendsItsPicks)
{
    FlatLens t;
    platform::RecordingCanvas canvas;
    std::list<selectPoint*> picks;
    {
        Gdiplus::Graphics g(&canvas);
        t.lens.Draw(g, Point2i(10, 500), 0.001, picks);
    }
    ASSERT_EQ(picks.size(), 8u);
    EXPECT_EQ(picks.front()->pickRadius, 4);
    EXPECT_EQ(picks.back()->index, 1);
    EXPECT_EQ(static_cast<int>(picks.back()->axis), 0);
    for (selectPoint* p : picks)
        delete p;

    int dashed = 0;
    int solid = 0;
    for (const auto& p : canvas.OfKind(Kind::Polyline)) {
        if (p.pen.dashes.empty()) {
            ++solid;
            EXPECT_EQ(p.pen.width, 2.0);
        } else {
            ++dashed;
            EXPECT_EQ(p.pen.dashes, (std::vector<double>{10.0, 20.0}));
        }
    }
    // Two edges and two sides; two chords and four control heights.
    EXPECT_GE(solid, 4);
    EXPECT_EQ(dashed, 6);
    const auto dots = canvas.OfKind(Kind::FillRectangle);
    ASSERT_EQ(dots.size(), 4u);
    EXPECT_EQ(dots[0].brush.colour, (platform::Rgba{255, 0, 0, 255}));
}

// A host locale with a decimal comma for the length of a test, where one exists.
struct CommaLocale {
    const bool set = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    ~CommaLocale()
    {
        if (set)
            std::setlocale(LC_NUMERIC, "C");
    }
};

TEST(CLensFootPatchTest, DimensionedDrawingWritesPlacesInPercentOrTheUsersUnit)
{
    // Dimensions keep their decimal point whatever the host's locale.
    CommaLocale comma;
    FlatLens t;
    platform::RecordingCanvas percent;
    {
        Gdiplus::Graphics g(&percent);
        t.lens.Draw(g, Point2i(10, 500), 0.001, true);
    }
    std::vector<std::string> texts;
    for (const auto& p : percent.OfKind(Kind::Text))
        texts.push_back(p.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"(33.00%, 1.25%)", "(66.00%, 1.25%)", "(33.00%, 1.25%)",
                                               "(66.00%, 1.25%)"}));
    for (const auto& p : percent.OfKind(Kind::Polyline)) {
        if (!p.pen.dashes.empty()) {
            EXPECT_EQ(p.pen.dashes, (std::vector<double>{4.0, 4.0}));
        }
    }

    SettingScope<GlobalSettings::UiUnits_t> mm(&GlobalSettings::GetUiUnits, &GlobalSettings::SetUiUnits,
                                               GlobalSettings::UNITS_MM);
    platform::RecordingCanvas units;
    {
        Gdiplus::Graphics g(&units);
        t.lens.Draw(g, Point2i(10, 500), 0.001, false);
    }
    const auto unitTexts = units.OfKind(Kind::Text);
    ASSERT_EQ(unitTexts.size(), 4u);
    EXPECT_EQ(unitTexts[0].text, "(1320.000mm, 50.000mm)");
    EXPECT_EQ(unitTexts[0].font.family, "Arial");
}

TEST(CLensFootPatchTest, WriteFollowsTheMaterialFilterAndAlwaysAnswersThePosition)
{
    struct Case {
        bool active;
        int patchMaterial;
        int filter;
        bool writes;
    };
    const Case cases[] = {{true, 3, -1, true}, {true, 3, 3, true}, {true, 3, 2, false}, {false, 3, -1, false}};
    for (const Case& c : cases) {
        MainLens t;
        t.lens.SetActive(c.active);
        t.lens.SetMaterial(c.patchMaterial);
        RecordingPanelWriter writer;
        EXPECT_EQ(t.lens.Write(writer, Point2d(7.0, 9.0), c.filter), Point2d(7.0, 9.0));
        EXPECT_EQ(!writer.calls.empty(), c.writes) << c.filter;
    }
}

TEST(CLensFootPatchTest, WriteCutsTheFourSidesAlongTheFootWithTickedSlidesAndTheLabel)
{
    MainLens t;
    t.lens.SetActive(true);
    t.sail->GetFootSlides().SetAllSlidePositions({0.25, 0.5}, t.sail->GetFootLength());
    SettingScope<bool> text(&GlobalSettings::GetPlotPanelText, &GlobalSettings::SetPlotPanelText, true);
    // Seams not plotted for good: reference lines and texts go to "ref".
    SettingScope<bool> temp(&GlobalSettings::GetPlotSeamsTemp, &GlobalSettings::SetPlotSeamsTemp, false);
    RecordingPanelWriter writer(false, true);
    EXPECT_EQ(t.lens.Write(writer, Point2d(100.0, 200.0), -1), Point2d(100.0, 200.0));

    int nCurves = 0;
    int perCurve = 0;
    const std::vector<Point2d> foot = t.lens.GetBottomCurvePoints(nCurves, perCurve, true);
    const Point3i tack = t.sail->GetOrigin(MAST_MAX_BEND);
    const auto& calls = writer.calls;
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front().op, "StartPattern");
    EXPECT_EQ(calls.front().text, "LensFoot");
    EXPECT_EQ(calls.front().origin, Point2d(100.0 + tack.x, 200.0 + tack.z));
    EXPECT_NEAR(calls.front().angle, (foot.back() - foot.front()).get_angle() * 180.0 / 3.14159265358979, 1e-9);
    EXPECT_LT(calls.front().range.x, -4000.0);
    EXPECT_GT(calls.front().range.y, 9000.0);
    EXPECT_EQ(calls.back().op, "EndPattern");

    const auto cuts = Lines(writer, "cut");
    ASSERT_EQ(cuts.size(), 4u);
    EXPECT_EQ(cuts[0].points.front(), Point2d(0.0, 0.0));
    EXPECT_NEAR(cuts[0].points.back().y, 0.0, 1e-6);
    EXPECT_NEAR(cuts[0].points.back().x, (foot.back() - foot.front()).norm(), 1e-6);
    EXPECT_EQ(cuts[1].points.front(), cuts[0].points.back());
    EXPECT_EQ(cuts[1].points.back(), cuts[2].points.back());
    EXPECT_EQ(cuts[3].points.back(), cuts[2].points.front());
    EXPECT_EQ((std::vector<bool>{cuts[0].flag, cuts[1].flag, cuts[2].flag, cuts[3].flag}),
              (std::vector<bool>{false, false, true, true}));
    EXPECT_EQ(cuts[0].code1, 1);

    // No seam allowance: no plot line even for a writer that plots reference lines;
    // the slide ticks stand 25 mm on the bottom edge.
    const auto ticks = Lines(writer, "ref");
    ASSERT_EQ(ticks.size(), 2u);
    for (const auto& tick : ticks) {
        EXPECT_NEAR(tick.points[1].y - tick.points[0].y, 2500.0, 1e-9);
        EXPECT_LT(tick.points[0].y, -1000.0);
    }
    EXPECT_LT(ticks[0].points[0].x, ticks[1].points[0].x);

    bool labelled = false;
    for (const auto& c : calls)
        if (c.op == "WriteNativeString") {
            labelled = true;
            EXPECT_EQ(c.text, "LF");
            EXPECT_EQ(c.layer, "label");
            EXPECT_NEAR(c.origin.x, cuts[0].points.back().x - 2500.0, 1e-6);
            EXPECT_NEAR(c.origin.y, 500.0, 1e-6);
        }
    EXPECT_TRUE(labelled);
}

TEST(CLensFootPatchTest, SeamAllowanceMovesTheTopCutOutAndPlotsTheEdgeFlippedToo)
{
    MainLens t;
    t.lens.SetActive(true);
    t.lens.SetSeamWidth(1500);
    SettingScope<bool> flipped(&GlobalSettings::GetFlipped, &GlobalSettings::SetFlipped, true);
    SettingScope<bool> temp(&GlobalSettings::GetPlotSeamsTemp, &GlobalSettings::SetPlotSeamsTemp, false);
    RecordingPanelWriter writer(false, true);
    t.lens.Write(writer, Point2d(0.0, 0.0), -1);

    const auto cuts = Lines(writer, "cut");
    ASSERT_EQ(cuts.size(), 4u);
    // Flipped, the clew end of the foot is the reference and the foot runs back to it.
    EXPECT_NEAR(cuts[0].points.back().x, 0.0, 1e-6);
    EXPECT_GT(cuts[0].points.front().x, 100000.0);
    const auto plot = Lines(writer, "ref");
    ASSERT_EQ(plot.size(), 1u);
    // The plotted edge is the top edge; the cut lies 15 mm outside it, its ends on the
    // straight sides.
    double plotTop = -1e9;
    for (const Point2d& p : plot[0].points)
        plotTop = std::max(plotTop, p.y);
    double cutTop = -1e9;
    for (const Point2d& p : cuts[2].points)
        cutTop = std::max(cutTop, p.y);
    EXPECT_NEAR(cutTop - plotTop, 1500.0, 30.0);
    EXPECT_EQ(cuts[3].points.back(), cuts[2].points.front());
    EXPECT_GT(cuts[2].points.front().y, plot[0].points.front().y);
}

} // namespace
} // namespace lensfootpatchtest
