// The asymmetric spinnaker's quick design: its stored record, its girth and vertical
// camber curves, the sections' girths, the handle drags and the convergence.
#include "sail/CAsymQuickData.h"

#include "platform/Archive.h"
#include "platform/Dc.h"
#include "platform/RecordingCanvas.h"
#include "sail/CBasicSail.h"
#include "geometry/selectPoint.h"
#include "sail/CSailSection.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"
#include "support/ArchiveBytes.h"
#include "support/Points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <list>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;
using testsupport::Load;
using testsupport::Store;
using testsupport::Within;

constexpr int kAsymFoot = 539400;   // a new sail's foot
constexpr int kHead = 20000;    // and its headboard
constexpr int kMaxGirth = 700000;

// An asymmetric on a new sail, its girth maximum at 50 % and its camber at 40 %.
const Point2i kOrigin(50, 600);
constexpr int kPlotWidth = 500;
constexpr int kPlotHeight = 840;

struct AsymFixture : ::testing::Test {
    CBasicSail sail;
    CAsymQuickData& quick = sail.GetAsymQuickData();
    void SetUp() override
    {
        sail.SetSailType(CBasicSail::Asym);
        quick.SetFootLength(kAsymFoot);
        quick.SetMaxGirth(kMaxGirth);
        quick.SetMaxGirthPos(50.0);
        quick.SetVertCamber(8.0);
        quick.SetVertCamPos(40.0);
        quick.UpdateSail(&sail, true);
    }
    Point3d Girth(int seg, int i) const { return quick.GetGirthCurve(seg).GetControlPoint(i); }
    // Draws the girth plot in the frame below, which the drags then use.
    void PlotGirth()
    {
        platform::RecordingCanvas canvas;
        CDC dc(&canvas);
        sail.SetVZoom(1.0);
        sail.SetVOffset(kOrigin);
        quick.DrawGirth(&dc, kPlotWidth, kPlotHeight, nullptr);
    }
};

// Screen frame of a plot of the fixture's girth: 4 px per percent, 1 px per 1000
// units (up to the rounding of 1.1 times the maximum), origin (50, 600).
constexpr double kHScale = 4.0;
constexpr double kVScale = 0.001;
Point2i Screen(double x, double y)
{
    return Point2i(static_cast<int>(std::floor(x * kHScale + kOrigin.x + 0.5)),
                   static_cast<int>(std::floor(kOrigin.y - y * kVScale + 0.5)));
}

} // namespace

TEST(CAsymQuickDataTest, DefaultRecordMatchesItsGoldenBytes)
{
    CAsymQuickData data;
    const Bytes bytes = Store(data);
    EXPECT_EQ(bytes, testsupport::Golden("sail/CAsymQuickData_default.bin"));
    // 425 bytes follow the class record of "CAsymQuickData", schema 1.
    EXPECT_EQ(bytes.size(), 6u + 14u + 425u);
}

TEST_F(AsymFixture, RecordRoundTripsAndAShortOneChangesNothing)
{
    quick.SetLuffLength(1400000);
    quick.SetLeechLength(1300000);
    const Bytes bytes = Store(quick);
    CAsymQuickData copy;
    Load(copy, bytes);
    EXPECT_EQ(Store(copy), bytes);
    EXPECT_EQ(copy.GetMaxGirth(), kMaxGirth);
    EXPECT_TRUE(copy.GetCurvesInitialised());

    CAsymQuickData untouched;
    untouched.SetMaxGirth(123);
    const Bytes shortRecord(bytes.begin(), bytes.end() - 8);
    EXPECT_THROW(Load(untouched, shortRecord), CArchiveException);
    EXPECT_EQ(untouched.GetMaxGirth(), 123);
    EXPECT_EQ(untouched.GetGirthCurve(1).GetControlPoint(3), Point3d());
}

TEST_F(AsymFixture, FreshGirthCurveMirrorsItsHandlesThroughTheMaximum)
{
    const double G = kMaxGirth;
    const double F = kAsymFoot;
    EXPECT_EQ(Girth(0, 0), Point3d(0.0, F, 0.0));
    EXPECT_EQ(Girth(0, 2), Point3d(25.0, (F + G) / 2.0, 0.0));
    EXPECT_EQ(Girth(0, 3), Point3d(50.0, G, 0.0));
    EXPECT_EQ(Girth(1, 0), Point3d(50.0, G, 0.0));
    EXPECT_EQ(Girth(1, 1), Point3d(75.0, G + (G - F) / 2.0, 0.0));
    EXPECT_EQ(Girth(1, 3), Point3d(100.0, kHead, 0.0));
    // The end handles are a quarter of their chords long.
    EXPECT_NEAR((Girth(0, 1) - Girth(0, 0)).norm(), std::hypot(50.0, G - F) / 4.0, 1e-6);
    EXPECT_NEAR((Girth(1, 3) - Girth(1, 2)).norm(), std::hypot(50.0, kHead - G) / 4.0, 1e-6);

    // The camber curve lies flat at its maximum, both handles there half its chord;
    // taking another's camber builds it afresh where no handles were set yet.
    CAsymQuickData camber;
    camber.SetVertCamber(8.0);
    camber.SetVertCamPos(40.0);
    camber.SetMaxGirthPos(50.0);
    CAsymQuickData fresh;
    fresh.Copy(camber);
    const BezierCurveD& lo = fresh.GetVertCamberCurve(0);
    const BezierCurveD& up = fresh.GetVertCamberCurve(1);
    const double D1 = std::hypot(40.0, 8.0);
    EXPECT_EQ(lo.GetControlPoint(2), Point3d(40.0 - D1 / 2.0, 8.0, 0.0));
    EXPECT_EQ(up.GetControlPoint(1), Point3d(40.0 + D1 / 2.0, 8.0, 0.0));
    EXPECT_EQ(up.GetControlPoint(3), Point3d(100.0, 0.0, 0.0));
    EXPECT_EQ(fresh.GetVertCamberAt(3), Point2d(40.0, 8.0));
    // The girth handles answer in display units.
    const GlobalSettings* settings = GetGlobalSettings();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(quick.GetGirthAt(0), Point2d(0.0, settings->ToUiUnits(static_cast<double>(kAsymFoot))));
    EXPECT_EQ(quick.GetGirthAt(3), Point2d(50.0, settings->ToUiUnits(static_cast<double>(kMaxGirth))));
    EXPECT_EQ(quick.GetGirthAt(2), Point2d());
    EXPECT_EQ(quick.GetVertCamberAt(1), Point2d());
}

TEST_F(AsymFixture, SectionsTakeTheirGirthFromTheCurveButTheFootKeepsItsOwn)
{
    // A section exactly at the maximum takes the upper segment's start.
    sail.GetSections()[2]->SetPosition(0.5);
    sail.SetUsingFinishedLengths(true);
    sail.GetFootSection().SetGirth(4321);
    const int foot = sail.GetFootSection().GetGirth();
    const int head = sail.GetHeadSection().GetGirth();
    quick.RebuildSail();
    EXPECT_EQ(sail.GetFootSection().GetGirth(), foot);
    // A section's roach is searched until its built girth lies within 5 units; the
    // head section keeps its girth.
    EXPECT_NEAR(sail.GetSections()[2]->GetGirth(), kMaxGirth, 5);
    EXPECT_EQ(sail.GetHeadSection().GetGirth(), head);
    // Between the foot and the maximum the girth lies between theirs.
    const int low = sail.GetSections()[1]->GetGirth();
    EXPECT_GT(low, kAsymFoot);
    EXPECT_LT(low, kMaxGirth);
}

TEST_F(AsymFixture, UpdateSailKeepsDraggedHandlesUnlessReset)
{
    EXPECT_EQ(quick.GetLuffLength(), sail.GetLuffLength());
    PlotGirth();
    quick.UiUpdate(CAsymQuickData::kEditGirth, 5, Screen(90.0, 200000.0));
    const Point3d dragged = Girth(1, 2);
    EXPECT_TRUE(Within(dragged, Point3d(90.0, 200000.0, 0.0), 1e-6));
    quick.UpdateSail(&sail, false);
    EXPECT_EQ(Girth(1, 2), dragged);
    quick.UpdateSail(&sail, true);
    EXPECT_NE(Girth(1, 2), dragged);
}

TEST_F(AsymFixture, DragsNeedAPlotAndAKnownKind)
{
    const Point3d before = Girth(0, 1);
    quick.UiUpdate(CAsymQuickData::kEditGirth, 1, Point2i(100, 100)); // nothing drawn yet
    EXPECT_EQ(Girth(0, 1), before);
    PlotGirth();
    quick.UiUpdate(12, 1, Point2i(100, 100));
    EXPECT_EQ(Girth(0, 1), before);
    quick.UiUpdate(CAsymQuickData::kEditVertCamber, 0, Point2i(100, 100)); // the camber foot is fixed
    EXPECT_EQ(quick.GetVertCamberCurve(0).GetControlPoint(0), Point3d());
}

TEST_F(AsymFixture, DraggingTheGirthMaximumSidewaysChangesOnlyItsGirth)
{
    PlotGirth();
    const Point3d lowerInner = Girth(0, 2);
    quick.UiUpdate(CAsymQuickData::kEditGirth, 3, Screen(70.0, 750000.0));
    EXPECT_EQ(quick.GetMaxGirth(), 750000);
    EXPECT_EQ(quick.GetMaxGirthPos(), 50.0);
    EXPECT_EQ(Girth(0, 3), Point3d(50.0, 750000.0, 0.0));
    EXPECT_EQ(Girth(1, 0), Girth(0, 3));
    EXPECT_EQ(Girth(0, 2), lowerInner + Point3d(0.0, 50000.0, 0.0));

    // The foot handle carries its inner handle with it.
    const Point3d footInner = Girth(0, 1);
    quick.UiUpdate(CAsymQuickData::kEditGirth, 0, Screen(0.0, 500000.0));
    EXPECT_EQ(quick.GetFootLength(), 500000);
    EXPECT_EQ(Girth(0, 1), footInner + Point3d(0.0, 500000.0 - kAsymFoot, 0.0));
}

TEST_F(AsymFixture, AnInnerHandleAtTheMaximumTurnsTheOtherOnTheFarSide)
{
    PlotGirth();
    const Point2i S = Screen(50.0, kMaxGirth);
    const Point2i before = Screen(Girth(1, 1).x, Girth(1, 1).y);
    const double length = std::hypot(before.x - S.x, before.y - S.y);
    quick.UiUpdate(CAsymQuickData::kEditGirth, 2, Screen(30.0, 600000.0));
    const Point3d u = Girth(1, 1);
    // On the line from the dragged handle through the maximum, as long on the screen.
    const double sx = (u.x - 50.0) * kHScale;
    const double sy = -(u.y - kMaxGirth) * kVScale;
    EXPECT_NEAR(std::hypot(sx, sy), length, 1e-9);
    const Point2i D = Screen(30.0, 600000.0);
    EXPECT_NEAR(sx * (S.y - D.y) - sy * (S.x - D.x), 0.0, 1e-6);
    EXPECT_GT(sx, 0.0);
    // A handle dragged onto the maximum leaves the other where it is.
    quick.UiUpdate(CAsymQuickData::kEditGirth, 4, S);
    EXPECT_TRUE(Within(Girth(0, 2), Point3d(30.0, 600000.0, 0.0), 1e-6));
}

TEST_F(AsymFixture, CopyTakesThePositionsAndCamberAndStartsTheHandlesAfresh)
{
    CAsymQuickData other;
    other.SetMaxGirthPos(60.0);
    other.SetVertCamber(5.0);
    other.SetVertCamPos(30.0);
    other.SetMaxGirth(1);
    other.SetFootLength(2);
    quick.Copy(other);
    EXPECT_EQ(quick.GetMaxGirthPos(), 60.0);
    EXPECT_EQ(quick.GetVertCamber(), 5.0);
    EXPECT_EQ(quick.GetVertCamPos(), 30.0);
    EXPECT_EQ(quick.GetMaxGirth(), kMaxGirth);
    EXPECT_EQ(quick.GetFootLength(), kAsymFoot);
    EXPECT_FALSE(quick.GetCurvesInitialised());
}

TEST_F(AsymFixture, ConvergenceReachesTheLengthsOnTheBuiltSurface)
{
    // The secant searches on the luff and the foot measured along the built surface
    // end within 10 units of both targets.
    quick.SetLuffLength(1500000);
    quick.SetFootLength(500000);
    quick.converge_shape();
    EXPECT_NEAR(sail.GetSurfaceLuff(), 1500000, 10);
    EXPECT_NEAR(sail.GetSurfaceFoot(), 500000, 10);
}

namespace {
using Kind = platform::RecordingCanvas::Kind;

std::vector<std::string> Texts(const platform::RecordingCanvas& canvas)
{
    std::vector<std::string> out;
    for (const auto& p : canvas.OfKind(Kind::Text))
        out.push_back(p.text);
    return out;
}
} // namespace

TEST_F(AsymFixture, GirthPlotDrawsAxesCurvesMarkersAndHandles)
{
    ASSERT_EQ(GetGlobalSettings()->GetUiUnits(), GlobalSettings::UNITS_M);
    platform::RecordingCanvas canvas;
    CDC dc(&canvas);
    sail.SetVZoom(1.0);
    sail.SetVOffset(kOrigin);
    std::list<selectPoint*> handles{new selectPoint};
    quick.DrawGirth(&dc, kPlotWidth, kPlotHeight, &handles);

    // The height axis every 10 %, the girth axis in fifths of 1.1 times the maximum,
    // in metres.
    const std::vector<std::string> texts = Texts(canvas);
    ASSERT_EQ(texts.size(), 11u + 6u);
    EXPECT_EQ(texts[0], "0");
    EXPECT_EQ(texts[10], "100");
    EXPECT_EQ(texts[11], "0.00");
    EXPECT_EQ(texts[16], "7.70");
    // The foot marker too: six white markers, one per handle.
    const auto markers = canvas.OfKind(Kind::FillEllipse);
    ASSERT_EQ(markers.size(), 6u);
    EXPECT_EQ(markers[0].brush.colour, (platform::Rgba{255, 255, 255, 255}));

    // The old handle was freed and replaced by the six of this plot.
    ASSERT_EQ(handles.size(), 6u);
    int expected = 0;
    const Point3d points[6] = {Girth(0, 0), Girth(0, 1), Girth(0, 2), Girth(0, 3), Girth(1, 1), Girth(1, 2)};
    for (const selectPoint* h : handles) {
        EXPECT_EQ(h->index, expected);
        EXPECT_EQ(h->pickRadius, 5);
        EXPECT_EQ(h->axis, axis_type{1});
        EXPECT_EQ(h->modelPoint, Point2d(points[expected].x, points[expected].y));
        EXPECT_EQ(h->screenPoint, Point2i(static_cast<int>(std::floor(points[expected].x * kHScale + kOrigin.x + 0.5)),
                                          static_cast<int>(std::floor(kOrigin.y - points[expected].y * 770.0 / (1.1 * kMaxGirth) + 0.5))));
        ++expected;
    }
    // Both segments as 21-point lines among the axes and handle lines.
    int curves = 0;
    for (const auto& p : canvas.OfKind(Kind::Polyline))
        curves += p.points.size() == 21 ? 1 : 0;
    EXPECT_EQ(curves, 2);
    for (selectPoint* h : handles)
        delete h;
}

TEST_F(AsymFixture, CamberPlotLeavesTheFootUnmarkedAndAnEmptyPlotDrawsNothing)
{
    platform::RecordingCanvas canvas;
    CDC dc(&canvas);
    sail.SetVZoom(1.0);
    std::list<selectPoint*> handles;
    quick.DrawVertCamber(&dc, kPlotWidth, kPlotHeight, &handles);
    EXPECT_EQ(canvas.OfKind(Kind::FillEllipse).size(), 5u);
    EXPECT_EQ(handles.size(), 6u);
    // Camber labels stay in percent.
    EXPECT_EQ(Texts(canvas).back(), "8.80");

    canvas.Reset();
    quick.SetVertCamber(0.0);
    quick.DrawVertCamber(&dc, kPlotWidth, kPlotHeight, &handles);
    EXPECT_TRUE(canvas.Primitives().empty());
    EXPECT_TRUE(handles.empty());
}

TEST_F(AsymFixture, TheSailDrawsAndEditsItsQuickDesignThroughItsOwnMembers)
{
    platform::RecordingCanvas canvas;
    CDC dc(&canvas);
    sail.SetVZoom(1.0);
    sail.SetVOffset(kOrigin);
    sail.DrawQuickGirth(&dc, kPlotWidth, kPlotHeight, nullptr);
    EXPECT_FALSE(canvas.Primitives().empty());
    sail.UIEditParam(CAsymQuickData::kEditGirth, 3, Screen(50.0, 650000.0));
    EXPECT_EQ(quick.GetMaxGirth(), 650000);
    // A main has no quick-design plots.
    canvas.Reset();
    sail.SetSailType(CBasicSail::Main);
    sail.DrawQuickGirth(&dc, kPlotWidth, kPlotHeight, nullptr);
    EXPECT_TRUE(canvas.Primitives().empty());
}

TEST_F(AsymFixture, TheValueAxisAlwaysEndsAtItsTopLabel)
{
    // Five summed steps of 25.3 / 5 overshoot 25.3: the top label is counted, not summed.
    quick.SetVertCamber(23.0);
    platform::RecordingCanvas canvas;
    CDC dc(&canvas);
    sail.SetVZoom(1.0);
    quick.DrawVertCamber(&dc, kPlotWidth, kPlotHeight, nullptr);
    const std::vector<std::string> texts = Texts(canvas);
    ASSERT_EQ(texts.size(), 11u + 6u);
    EXPECT_EQ(texts.back(), "25.30");
}
