// The symmetric spinnaker's quick data: its stored record in both schemas and its
// head angle and foot, alone and through the sail's foot setter, its curves, the
// sections it writes, its plots' drags and copies.
#include "sail/CSpinQuickData.h"

#include "ReferenceDesigns.h"
#include "geometry/selectPoint.h"
#include "platform/Archive.h"
#include "platform/CString.h"
#include "platform/Dc.h"
#include "platform/RecordingCanvas.h"
#include "sail/CBasicSail.h"
#include "sail/CSailSection.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"
#include "support/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <list>
#include <memory>
#include <string>

namespace {
using Bytes = std::vector<BYTE>;
using testsupport::Load;
using testsupport::Store;

template <class T>
void Append(Bytes& b, T v)
{
    BYTE raw[sizeof(T)];
    std::memcpy(raw, &v, sizeof(T));
    b.insert(b.end(), raw, raw + sizeof(T));
}
} // namespace

TEST(CSpinQuickDataTest, DefaultRecordMatchesItsGoldenBytes)
{
    CSpinQuickData data;
    EXPECT_EQ(Store(data), testsupport::Golden("sail/CSpinQuickData_default.bin"));
}

TEST(CSpinQuickDataTest, FirstSchemaEndsBeforeTheFlagAndCurves)
{
    Bytes b = {0xFF, 0xFF, 1, 0, 14, 0};
    for (char c : std::string("CSpinQuickData"))
        b.push_back(static_cast<BYTE>(c));
    Append(b, 1200000);
    Append(b, 45.0);
    Append(b, 900000);
    Append(b, 1000000);
    Append(b, 950000);
    for (int i = 0; i < 9; ++i)
        Append(b, 1.5 * i);
    CSpinQuickData data;
    Load(data, b);
    EXPECT_EQ(data.GetLuffLength(), 1200000);
    EXPECT_EQ(data.GetHeadAngle(), 45.0);
    EXPECT_EQ(data.GetFootLength(), 900000);
    EXPECT_EQ(data.GetMaxGirth(), 1000000);
    EXPECT_EQ(data.GetFootGirth(), 950000);
    // Written back in the current schema, and read back the same.
    CSpinQuickData again;
    Load(again, Store(data));
    EXPECT_EQ(Store(again), Store(data));
    // The first schema leaves the curves and the keep-handles flag as they were.
    CSpinQuickData built;
    built.SetMaxGirth(700000);
    built.SetMaxGirthPos(50.0);
    built.UpdateSail(nullptr, true);
    const Point3d inner = built.GetGirthCurve()[0].GetControlPoint(1);
    Load(built, b);
    EXPECT_TRUE(built.GetKeepHandles());
    EXPECT_EQ(built.GetGirthCurve()[0].GetControlPoint(1), inner);
    EXPECT_EQ(built.GetGirthCurve()[0].GetControlPoint(3), Point3d(50.0, 700000.0, 0.0));
    EXPECT_EQ(built.GetMaxGirth(), 1000000);
    // A record cut short changes nothing.
    CSpinQuickData untouched;
    EXPECT_THROW(Load(untouched, Bytes(b.begin(), b.end() - 4)), CArchiveException);
    EXPECT_EQ(untouched.GetLuffLength(), 0);
}

TEST(CSpinQuickDataTest, HeadAngleAndFootMakeAnIsoscelesTriangle)
{
    CSpinQuickData data;
    data.SetLuffLength(1000000);
    data.SetFootLength(1000000);
    EXPECT_NEAR(data.GetHeadAngle(), 60.0, 1e-9);
    data.SetHeadAngle(90.0);
    EXPECT_EQ(data.GetFootLength(), static_cast<int>(std::floor(std::sqrt(2.0) * 1000000 + 0.5)));
    // A foot of both luffs lays them in one line; one the two luffs cannot span, or
    // no luff, leaves the angle as it was.
    data.SetFootLength(2000000);
    EXPECT_NEAR(data.GetHeadAngle(), 180.0, 1e-9);
    data.SetHeadAngle(90.0);
    data.SetFootLength(2000001);
    EXPECT_EQ(data.GetHeadAngle(), 90.0);
    EXPECT_EQ(data.GetFootLength(), 2000001);
    CSpinQuickData noLuff;
    noLuff.SetFootLength(500000);
    EXPECT_EQ(noLuff.GetHeadAngle(), 0.0);
    EXPECT_EQ(noLuff.GetFootLength(), 500000);
}

TEST(CSpinQuickDataTest, ASpinnakersDesignFootSetsItsHeadAngle)
{
    CBasicSail sail;
    sail.SetSailType(CBasicSail::Spinnaker);
    sail.GetSpinQuickData().SetLuffLength(1000000);
    sail.SetFootLength(1000000, false, false);
    EXPECT_NEAR(sail.GetSpinQuickData().GetHeadAngle(), 60.0, 1e-9);
    // A finished foot leaves the quick data alone.
    sail.SetUsingFinishedLengths(true);
    sail.SetFootLength(1500000, true, false);
    EXPECT_EQ(sail.GetSpinQuickData().GetFootLength(), 1000000);
}

namespace {

// A spinnaker quick design on a new sail: girth maximum 800000 at 40 %, foot girth
// 500000, cambers 10, 20 and 15 %, ellipses 0.3, 0.5, 0.4, vertical camber 10 at 40 %.
struct SpinFixture : ::testing::Test {
    CBasicSail sail;
    CSpinQuickData& quick = sail.GetSpinQuickData();
    void SetUp() override
    {
        sail.SetSailType(CBasicSail::Spinnaker);
        quick.SetLuffLength(1000000);
        quick.SetFootGirth(500000);
        quick.SetMaxGirth(800000);
        quick.SetMaxGirthPos(40.0);
        quick.SetCamberFoot(10.0);
        quick.SetCamberMax(20.0);
        quick.SetCamberHead(15.0);
        quick.SetEllipseFoot(0.3);
        quick.SetEllipseMax(0.5);
        quick.SetEllipseHead(0.4);
        quick.SetVertCamber(10.0);
        quick.SetVertCamPos(40.0);
        quick.UpdateSail(&sail, true);
    }
    // Plots with a zoom of 1 at (50, 600): 4 px per percent across.
    void Plot(int type)
    {
        platform::RecordingCanvas canvas;
        CDC dc(&canvas);
        sail.SetVZoom(1.0);
        sail.SetVOffset(Point2i(50, 600));
        if (type == CSpinQuickData::kEditCamber)
            quick.DrawCamber(&dc, 500, 840, nullptr);
        else if (type == CSpinQuickData::kEditGirth)
            quick.DrawGirth(&dc, 500, 840, nullptr);
        else
            quick.DrawVertCamber(&dc, 500, 840, nullptr);
    }
    // The screen row of a plot value on a plot of that maximum.
    static int Row(double value, double maximum) { return static_cast<int>(std::floor(600 - value * 770.0 / (1.1 * maximum) + 0.5)); }
};

} // namespace

TEST_F(SpinFixture, FreshCurvesFollowTheBuildingRule)
{
    const BezierCurveD* girth = quick.GetGirthCurve();
    EXPECT_EQ(girth[0].GetControlPoint(0), Point3d(0.0, 500000.0, 0.0));
    EXPECT_EQ(girth[0].GetControlPoint(3), Point3d(40.0, 800000.0, 0.0));
    // Half the rise from the foot on either side of the maximum.
    EXPECT_EQ(girth[0].GetControlPoint(2), Point3d(20.0, 650000.0, 0.0));
    EXPECT_EQ(girth[1].GetControlPoint(1), Point3d(60.0, 950000.0, 0.0));
    EXPECT_EQ(girth[1].GetControlPoint(3), Point3d(100.0, sail.GetHeadBoardWidth(), 0.0));
    // The vertical camber lies flat at its maximum, each handle half the chord long.
    const BezierCurveD* vert = quick.GetVertCamberCurve();
    const double half = std::hypot(40.0, 10.0) / 2.0;
    EXPECT_EQ(vert[0].GetControlPoint(2), Point3d(40.0 - half, 10.0, 0.0));
    EXPECT_EQ(vert[1].GetControlPoint(1), Point3d(40.0 + half, 10.0, 0.0));
    EXPECT_TRUE(quick.GetKeepHandles());
}

TEST_F(SpinFixture, SectionsTakeCamberGirthAndEllipseWithTheEndValuesBeyondTheEnds)
{
    CSailSection& foot = sail.GetFootSection();
    CSailSection& head = sail.GetHeadSection();
    foot.SetPosition(-0.1);
    head.SetPosition(1.2);
    quick.RebuildSail();
    EXPECT_NEAR(foot.GetCamber(), 10.0, 1e-9);
    EXPECT_NEAR(foot.GetEllipse(), 0.3, 1e-9);
    // The section's girth search stops within its tolerance of the curve's value.
    constexpr double kGirthTolerance = 5.0;
    EXPECT_NEAR(foot.GetGirth(), 500000, kGirthTolerance);
    EXPECT_NEAR(head.GetCamber(), 15.0, 1e-9);
    EXPECT_NEAR(head.GetGirth(), sail.GetHeadBoardWidth(), kGirthTolerance);
    // And the quick data takes the sail's foot.
    EXPECT_EQ(quick.GetFootLength(), sail.GetFootLength());
}

TEST_F(SpinFixture, SectionsTwistByTheVerticalCamberOverTheirWidth)
{
    CSailSection& s = *sail.GetSections()[2];
    s.SetPosition(0.4);
    quick.RebuildSail();
    // At the vertical camber's maximum: 10 percent of the 1000000 luff, turned into an
    // angle over the section's width with its roaches; the spinnaker's luff twist
    // follows.
    const double width = sail.GetLeechWidth(0.4) + s.GetLuffRoach() + s.GetRoach();
    const double want = std::atan(100000.0 / width) * 180.0 / 3.14159265358979;
    EXPECT_NEAR(s.GetTwist(), want, 1e-9);
    EXPECT_NEAR(s.GetLuffTwist(), want, 1e-9);
    // The foot section has no twist.
    EXPECT_EQ(sail.GetFootSection().GetTwist(), 0.0);
}

TEST_F(SpinFixture, FootDragsRoundTheGirthOnlyAndSetTheSailsFoot)
{
    Plot(CSpinQuickData::kEditGirth);
    const Point3d inner = quick.GetGirthCurve()[0].GetControlPoint(1);
    const int row = Row(512600.0, 800000.0);
    quick.UiUpdate(CSpinQuickData::kEditGirth, 0, Point2i(50, row));
    // The pixel row's value, in whole units.
    const int want = static_cast<int>(std::floor((600 - row) / (770.0 / (1.1 * 800000.0)) + 0.5));
    EXPECT_EQ(quick.GetFootGirth(), want);
    EXPECT_EQ(quick.GetGirthCurve()[0].GetControlPoint(0).y, want);
    EXPECT_EQ(quick.GetGirthCurve()[0].GetControlPoint(1).y, inner.y + (want - 500000));
    EXPECT_EQ(sail.GetFootLength(), want);

    Plot(CSpinQuickData::kEditCamber);
    quick.UiUpdate(CSpinQuickData::kEditCamber, 0, Point2i(50, Row(12.6, 20.0)));
    EXPECT_NEAR(quick.GetCamberFoot(), (600 - Row(12.6, 20.0)) / (770.0 / 22.0), 1e-9);
    EXPECT_NE(quick.GetCamberFoot(), std::floor(quick.GetCamberFoot()));
    // The vertical camber has no foot handle.
    Plot(CSpinQuickData::kEditVertCamber);
    quick.UiUpdate(CSpinQuickData::kEditVertCamber, 0, Point2i(50, 100));
    EXPECT_EQ(quick.GetVertCamberCurve()[0].GetControlPoint(0), Point3d());
}

TEST_F(SpinFixture, TheMaximumMovesUpOrDownOnlyAndKeptHandlesSurviveAnUpdate)
{
    Plot(CSpinQuickData::kEditGirth);
    quick.UiUpdate(CSpinQuickData::kEditGirth, 3, Point2i(400, Row(900000.0, 800000.0)));
    EXPECT_EQ(quick.GetMaxGirthPos(), 40.0);
    EXPECT_EQ(quick.GetGirthCurve()[0].GetControlPoint(3).x, 40.0);
    EXPECT_EQ(quick.GetGirthCurve()[1].GetControlPoint(0), quick.GetGirthCurve()[0].GetControlPoint(3));

    quick.UiUpdate(CSpinQuickData::kEditGirth, 1, Point2i(70, 300));
    const Point3d dragged = quick.GetGirthCurve()[0].GetControlPoint(1);
    quick.SetFootGirth(450000);
    quick.UpdateSail(&sail, false);
    EXPECT_EQ(quick.GetGirthCurve()[0].GetControlPoint(1), dragged);
    EXPECT_EQ(quick.GetGirthCurve()[0].GetControlPoint(0).y, 450000.0);
    // Drags of other kinds change nothing.
    quick.UiUpdate(11, 1, Point2i(0, 0));
    EXPECT_EQ(quick.GetGirthCurve()[0].GetControlPoint(1), dragged);
}

TEST_F(SpinFixture, CopyScalesTheGirthsByTheFeet)
{
    CSpinQuickData other;
    other.SetFootLength(400000);
    other.SetMaxGirth(600000);
    other.SetFootGirth(410000);
    other.SetCamberMax(25.0);
    quick.SetFootLength(500000);
    quick.Copy(other);
    EXPECT_EQ(quick.GetMaxGirth(), 750000);
    EXPECT_EQ(quick.GetFootGirth(), 512500);
    EXPECT_EQ(quick.GetCamberMax(), 25.0);
    EXPECT_EQ(quick.GetFootLength(), 500000);
    EXPECT_FALSE(quick.GetKeepHandles());
    // A source without a foot gives its girths as they are.
    CSpinQuickData noFoot;
    noFoot.SetMaxGirth(123);
    quick.Copy(noFoot);
    EXPECT_EQ(quick.GetMaxGirth(), 123);
}

TEST_F(SpinFixture, TheEllipseIsLaidOutAfreshWhileTheOtherCurvesKeepTheirHandles)
{
    Plot(CSpinQuickData::kEditCamber);
    quick.UiUpdate(CSpinQuickData::kEditCamber, 5, Point2i(420, 200));
    const Point3d camberHandle = quick.GetCamberCurve()[1].GetControlPoint(2);
    quick.SetEllipseMax(0.7);
    quick.SetEllipseFoot(0.2);
    quick.UpdateSail(&sail, false);
    EXPECT_EQ(quick.GetCamberCurve()[1].GetControlPoint(2), camberHandle);
    // The ellipse's inner handles follow its new values as a fresh build lays them out.
    CSpinQuickData fresh;
    fresh.SetMaxGirthPos(40.0);
    fresh.SetEllipseFoot(0.2);
    fresh.SetEllipseMax(0.7);
    fresh.SetEllipseHead(0.4);
    fresh.UpdateSail(&sail, true);
    for (int seg = 0; seg < 2; ++seg)
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(quick.GetEllipseCurve()[seg].GetControlPoint(i), fresh.GetEllipseCurve()[seg].GetControlPoint(i))
                << seg << " " << i;
    EXPECT_EQ(quick.GetEllipseCurve()[0].GetControlPoint(2).x, 20.0);
    EXPECT_NEAR(quick.GetEllipseCurve()[0].GetControlPoint(2).y, 0.45, 1e-12);
}

TEST_F(SpinFixture, OnlyTheThreePlotsTakeDrags)
{
    Plot(CSpinQuickData::kEditGirth);
    const Bytes before = Store(quick);
    const int footGirth = sail.GetFootSection().GetGirth();
    for (int type : {0, 11, 15, 19, -1})
        for (int handle = 0; handle < 6; ++handle)
            quick.UiUpdate(type, handle, Point2i(70 + handle, 300));
    EXPECT_EQ(Store(quick), before);
    EXPECT_EQ(sail.GetFootSection().GetGirth(), footGirth);
}

TEST_F(SpinFixture, AnInnerHandleDroppedOntoTheMaximumIsNotTaken)
{
    for (int type : {CSpinQuickData::kEditCamber, CSpinQuickData::kEditGirth, CSpinQuickData::kEditVertCamber}) {
        Plot(type);
        const BezierCurveD* pair = type == CSpinQuickData::kEditCamber  ? quick.GetCamberCurve()
                                   : type == CSpinQuickData::kEditGirth ? quick.GetGirthCurve()
                                                                        : quick.GetVertCamberCurve();
        const Point3d joint = pair[0].GetControlPoint(3);
        const double maximum = type == CSpinQuickData::kEditCamber ? 20.0 : type == CSpinQuickData::kEditGirth ? 800000.0 : 10.0;
        const Point2i onto(static_cast<int>(std::floor(joint.x * 4.0 + 50 + 0.5)), Row(joint.y, maximum));
        const Bytes before = Store(quick);
        quick.UiUpdate(type, 2, onto);
        quick.UiUpdate(type, 4, onto);
        EXPECT_EQ(Store(quick), before) << type;
        // Beside it, the other handle turns to the far side of the maximum.
        quick.UiUpdate(type, 2, Point2i(onto.x - 40, onto.y + 30));
        EXPECT_GT(pair[1].GetControlPoint(1).x, joint.x) << type;
        EXPECT_GT(pair[1].GetControlPoint(1).y, joint.y) << type;
    }
}

TEST_F(SpinFixture, HandleValuesAreReadInDisplayUnits)
{
    ASSERT_EQ(GetGlobalSettings()->GetUiUnits(), GlobalSettings::UNITS_M);
    EXPECT_EQ(quick.GetGirthAt(3), Point2d(40.0, 8.0));
    EXPECT_EQ(quick.GetGirthAt(0), Point2d(0.0, 5.0));
    EXPECT_EQ(quick.GetCamberAt(0), Point2d(0.0, 10.0));
    EXPECT_EQ(quick.GetCamberAt(3), Point2d(40.0, 20.0));
    EXPECT_EQ(quick.GetCamberAt(5), Point2d(0.0, 15.0));
    EXPECT_EQ(quick.GetVertCamberAt(3), Point2d(40.0, 10.0));
    for (int other : {1, 2, 4, 6})
        EXPECT_EQ(quick.GetCamberAt(other), Point2d()) << other;
    EXPECT_EQ(quick.GetGirthAt(5), Point2d());
    EXPECT_EQ(quick.GetVertCamberAt(0), Point2d());
}

TEST_F(SpinFixture, CopyBuildsUnderTheFlagItFindsAndThenClearsIt)
{
    Plot(CSpinQuickData::kEditGirth);
    quick.UiUpdate(CSpinQuickData::kEditGirth, 1, Point2i(70, 300));
    const Point3d dragged = quick.GetGirthCurve()[0].GetControlPoint(1);
    CSpinQuickData other;
    other.SetFootLength(400000);
    other.SetMaxGirth(600000);
    other.SetMaxGirthPos(40.0);
    quick.SetFootLength(400000);
    quick.Copy(other);
    EXPECT_EQ(quick.GetGirthCurve()[0].GetControlPoint(1), dragged);
    // The next update lays the handles out for the copied values.
    quick.UpdateSail(&sail, false);
    EXPECT_NE(quick.GetGirthCurve()[0].GetControlPoint(1), dragged);
    // This object's foot of 0 takes the girths to 0.
    quick.SetFootLength(0);
    quick.Copy(other);
    EXPECT_EQ(quick.GetMaxGirth(), 0);
}

// The convergence, which no operation of the design calls, reached as the tests reach
// it.
struct SpinQuickDataProbe {
    static void Converge(CSpinQuickData& quick) { quick.converge_shape(); }
};

namespace {

struct ReferenceSpinnaker : ::testing::Test {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(referencedesigns::SailKind::Spinnaker);
    CSpinQuickData& quick = sail->GetSpinQuickData();
};

} // namespace

TEST_F(ReferenceSpinnaker, ConvergenceBringsTheBuiltLuffAndFootToTheQuickData)
{
    SpinQuickDataProbe::Converge(quick);
    EXPECT_NEAR(sail->GetSurfaceLuff(), quick.GetLuffLength(), 10);
    EXPECT_NEAR(sail->GetSurfaceFoot(), quick.GetFootGirth(), 10);
}

TEST_F(ReferenceSpinnaker, ConvergenceTakesNoStepWithoutASlope)
{
    // The first pass runs against a made-up previous pass: an error of 95, a luff 18
    // and a foot 20 short of the targets. Either the same error or the same length
    // leaves the secant without a slope, and the search stops there unchanged.
    const int surfaceLuff = sail->GetSurfaceLuff();
    const int surfaceFoot = sail->GetSurfaceFoot();
    const int luff = sail->GetLuffLength();
    const int foot = sail->GetFootLength();
    struct Case {
        const char* name;
        int luffTarget;
        int footTarget;
    };
    for (const Case& c : {Case{"same error", surfaceLuff - 95, surfaceFoot - 95},
                          Case{"same length", luff + 18, foot + 20}}) {
        quick.SetLuffLength(c.luffTarget);
        quick.SetFootGirth(c.footTarget);
        SpinQuickDataProbe::Converge(quick);
        EXPECT_EQ(sail->GetLuffLength(), luff) << c.name;
        EXPECT_EQ(sail->GetFootLength(), foot) << c.name;
    }
}

namespace {

using Kind = platform::RecordingCanvas::Kind;
constexpr int kRefWidth = 600;
constexpr int kRefHeight = 500;
const Point2i kRefOrigin(70, 450);

// One primitive a line, its coordinates to a hundredth of a pixel.
std::string Describe(const platform::RecordingCanvas& canvas)
{
    static const char* const kNames[] = {"clear", "line", "polygon", "rect", "fillrect", "ellipse", "fillellipse",
                                         "text", "pixel", "image"};
    std::string out;
    for (const auto& p : canvas.Primitives()) {
        CString line;
        line.Format("%s pen %d,%d,%d w%.1f brush %d,%d,%d", kNames[static_cast<int>(p.kind)], p.pen.colour.r,
                    p.pen.colour.g, p.pen.colour.b, p.pen.width, p.brush.colour.r, p.brush.colour.g, p.brush.colour.b);
        out += line.GetString();
        if (p.kind == Kind::FillEllipse || p.kind == Kind::StrokeEllipse) {
            line.Format(" [%.2f %.2f %.2f %.2f]", p.rect.x, p.rect.y, p.rect.width, p.rect.height);
            out += line.GetString();
        }
        for (const auto& q : p.points) {
            line.Format(" %.2f,%.2f", q.x, q.y);
            out += line.GetString();
        }
        if (!p.text.empty())
            out += " \"" + p.text + "\"";
        out += "\n";
    }
    return out;
}

} // namespace

TEST_F(ReferenceSpinnaker, PlotsDrawAsRecorded)
{
    ASSERT_EQ(GetGlobalSettings()->GetUiUnits(), GlobalSettings::UNITS_M);
    sail->SetVZoom(1.0);
    sail->SetVOffset(kRefOrigin);
    std::string all;
    for (int type : {CSpinQuickData::kEditCamber, CSpinQuickData::kEditGirth, CSpinQuickData::kEditVertCamber}) {
        platform::RecordingCanvas canvas;
        CDC dc(&canvas);
        std::list<selectPoint*> handles;
        if (type == CSpinQuickData::kEditCamber)
            quick.DrawCamber(&dc, kRefWidth, kRefHeight, &handles);
        else if (type == CSpinQuickData::kEditGirth)
            quick.DrawGirth(&dc, kRefWidth, kRefHeight, &handles);
        else
            quick.DrawVertCamber(&dc, kRefWidth, kRefHeight, &handles);
        all += Describe(canvas);

        // The markers go on over both finished curves, one on each handle but the
        // vertical camber's foot.
        const auto& prims = canvas.Primitives();
        std::size_t lastCurve = 0;
        std::size_t firstMarker = prims.size();
        std::vector<platform::PointD> centres;
        for (std::size_t i = 0; i < prims.size(); ++i) {
            if (prims[i].kind == Kind::Polyline && prims[i].points.size() == 21)
                lastCurve = i;
            if (prims[i].kind == Kind::FillEllipse) {
                firstMarker = std::min(firstMarker, i);
                centres.push_back({prims[i].rect.x + prims[i].rect.width / 2, prims[i].rect.y + prims[i].rect.height / 2});
            }
        }
        EXPECT_GT(firstMarker, lastCurve) << type;
        ASSERT_EQ(handles.size(), 6u);
        const std::size_t skip = type == CSpinQuickData::kEditVertCamber ? 1 : 0;
        ASSERT_EQ(centres.size(), 6u - skip) << type;
        std::size_t k = 0;
        for (const selectPoint* h : handles) {
            EXPECT_EQ(h->index, static_cast<int>(k));
            EXPECT_EQ(h->pickRadius, 5);
            if (k >= skip) {
                EXPECT_NEAR(centres[k - skip].x, h->screenPoint.x, 0.5) << type << " " << k;
                EXPECT_NEAR(centres[k - skip].y, h->screenPoint.y, 0.5) << type << " " << k;
            }
            ++k;
            delete h;
        }
    }
    const Bytes golden = testsupport::Golden("sail/CSpinQuickData_reference_plots.txt");
    EXPECT_EQ(all, std::string(golden.begin(), golden.end()));
}

TEST_F(ReferenceSpinnaker, RecordReadsBackWhole)
{
    const Bytes stored = Store(quick);
    CSpinQuickData again;
    Load(again, stored);
    EXPECT_EQ(Store(again), stored);
    EXPECT_TRUE(again.GetKeepHandles());
    EXPECT_EQ(again.GetCamberCurve()[1].GetControlPoint(1), quick.GetCamberCurve()[1].GetControlPoint(1));
}

TEST_F(SpinFixture, TheSailDrawsEditsAndRewritesItsSectionsThroughItsOwnMembers)
{
    platform::RecordingCanvas canvas;
    CDC dc(&canvas);
    sail.SetVZoom(1.0);
    sail.SetVOffset(Point2i(50, 600));
    sail.DrawQuickCamber(&dc, 500, 840, nullptr);
    EXPECT_FALSE(canvas.Primitives().empty());
    sail.SetGeomDirty(false);
    sail.UIEditParam(CSpinQuickData::kEditCamber, 3, Point2i(210, Row(22.0, 20.0)));
    EXPECT_NEAR(quick.GetCamberMax(), 22.0, 0.05);
    EXPECT_TRUE(sail.IsGeomDirty());
    // A section changed by hand takes its camber from the curves again.
    CSailSection& foot = sail.GetFootSection();
    foot.SetCamber(3.0, false);
    sail.QuickEditReBuild();
    EXPECT_NEAR(foot.GetCamber(), 10.0, 1e-9);
}
