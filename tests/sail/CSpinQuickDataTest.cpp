// The symmetric spinnaker's quick data: its stored record in both schemas and its
// head angle and foot, alone and through the sail's foot setter, its curves, the
// sections it writes, its plots' drags and copies.
#include "sail/CSpinQuickData.h"

#include "platform/Archive.h"
#include "platform/Dc.h"
#include "platform/RecordingCanvas.h"
#include "sail/CBasicSail.h"
#include "sail/CSailSection.h"
#include "support/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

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
    // A foot the two luffs cannot span opens the head to a straight line; no luff
    // leaves the angle as it was.
    data.SetFootLength(3000000);
    EXPECT_NEAR(data.GetHeadAngle(), 180.0, 1e-9);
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
