// The sail's measure and its girths: what is kept until the sail changes, the luff
// rope in the standard girths, the searches along the edges and the reports of a
// girth without a luff point.
#include "sail/measure/CSailMeasure.h"

#include "geometry/curves/CubicBezierPatch.h"
#include "geometry/curves/SailSurface.h"
#include "platform/CapturingMessageSink.h"
#include "sail/CBasicSail.h"
#include "geometry/curves/BezierCurve.h"
#include "geometry/curves/LeechCurve.h"
#include "geometry/curves/LuffCurve.h"
#include "render/LineList3D.h"
#include "sail/measure/CUserMeasurement.h"
#include "sail/measure/CUserMeasurementLib.h"
#include "sail/detail/MeasureSearch.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include "ReferenceDesigns.h"
#include "TestSails.h"
#include "support/LineLists.h"
#include "support/SurfaceTestSupport.h"
#include "sail/detail/StraightLeech.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using testsails::kH;
using testsails::kW;

// A straight main without sections on the flat rectangle: it keeps what it is given.
void LayFlatMain(CBasicSail& sail)
{
    testsails::MakeStraightMain(sail, kW, kH, 0);
    surfacetest::BuildFlat(surfacetest::PlacedSurface(sail), kW, kH);
}

// No luff for a girth line to meet.
void DropLuff(CBasicSail& sail)
{
    auto& curves = sail.GetLuffBCurve().GetCurve();
    for (BezierCurve* c : curves)
        delete c;
    curves.clear();
}

} // namespace

TEST(CSailMeasureTest, HeadAndGaffLengthsKeepSeparateAnswersUntilTheSailChanges)
{
    CBasicSail sail;
    LayFlatMain(sail);
    CSailMeasure& measure = sail.GetMeasure();
    measure.GetCustomMeasList().push_back({CString("Mid girth"), 0.0, 12.5});
    const int head = measure.GetHeadLength();
    EXPECT_NEAR(head, kW, 5);

    // The surface changes behind the measure's back: the head keeps its answer, the
    // gaff, never asked, measures the new one.
    sail.GetSurface(0.0).Clear();
    surfacetest::BuildFlat(sail.GetSurface(0.0), 2 * kW, kH);
    EXPECT_EQ(measure.GetHeadLength(), head);
    EXPECT_NEAR(measure.GetGaffLength(), 2 * kW, 10);

    measure.SetCustomValid();
    measure.SetDirty();
    EXPECT_NEAR(measure.GetHeadLength(), 2 * kW, 10);
    // The entries stay; only their values are to be measured again.
    ASSERT_EQ(measure.GetCustomMeasList().size(), 1u);
    EXPECT_EQ(measure.GetCustomMeasList()[0].name, CString("Mid girth"));
    EXPECT_FALSE(measure.IsCustomValid());
}

TEST(CSailMeasureTest, LuffRopeWidensTheStandardGirthsOnly)
{
    CBasicSail sail;
    LayFlatMain(sail);
    CSailMeasure& measure = sail.GetMeasure();
    int q0 = 0, h0 = 0, t0 = 0;
    measure.GetStandardGirths(q0, h0, t0);
    EXPECT_GT(h0, 0);
    const int seven0 = measure.GetGirth(0.875);
    const int halfHalf0 = measure.GetHalfHalfGirth();
    const int other0 = sail.GetGirth(0.3);

    sail.SetLuffRope(1500);
    measure.SetDirty();
    int q = 0, h = 0, t = 0;
    measure.GetStandardGirths(q, h, t);
    EXPECT_EQ(q, measure.GetGirth(0.25));
    EXPECT_EQ(q, q0 + 1500);
    EXPECT_EQ(h, h0 + 1500);
    EXPECT_EQ(t, t0 + 1500);
    EXPECT_EQ(measure.GetGirth(0.875), seven0 + 1500);
    EXPECT_EQ(measure.GetGirth(0.3), other0 + 1500); // asks the sail, adds the rope
    EXPECT_EQ(measure.GetHalfHalfGirth(), halfHalf0);
}

// The half-half girth runs between the middles of luff and leech: on the reference
// spinnaker it lies with the sail's own half-half girth, between the 3/4 and 1/4 girths.
TEST(CSailMeasureTest, HalfHalfGirthSpansTheSailAtHalfHeight)
{
    const referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    for (referencedesigns::SailKind kind : {referencedesigns::SailKind::Spinnaker, referencedesigns::SailKind::Main}) {
        std::unique_ptr<CBasicSail> sail = boat.Sail(kind);
        CSailMeasure& measure = sail->GetMeasure();
        // Asked of a sail not yet built, the girths still measure the built sail.
        const int quarter = measure.Get2525Girth();
        const int halfHalf = measure.GetHalfHalfGirth();
        EXPECT_NEAR(halfHalf, sail->GetHalfHalfGirth(), 0.01 * sail->GetHalfHalfGirth())
            << referencedesigns::Name(kind);
        if (kind == referencedesigns::SailKind::Spinnaker) {
            EXPECT_GT(halfHalf, measure.Get7575Girth());
            EXPECT_LT(halfHalf, quarter);
            measure.SetDirty();
            EXPECT_EQ(measure.Get2525Girth(), quarter);
        }
    }
}

TEST(CSailMeasureTest, GirthLimitsStartUnsetAndSurviveSetDirty)
{
    CBasicSail sail;
    CSailMeasure& measure = sail.GetMeasure();
    int a = 0, b = 0, c = 0;
    measure.GetStandardGirthLimits(a, b, c);
    EXPECT_EQ(a, -1);
    EXPECT_EQ(measure.GetTopGirthLimit(), -1);
    measure.SetSameHGirthLimits(1, 2, 3);
    measure.SetDirty();
    measure.GetSameHGirthLimits(a, b, c);
    EXPECT_EQ(c, 3);
}

TEST(CSailMeasureTest, GirthCurveSamplesOneToAHundredAndASingleSampleStandsAtTheClew)
{
    platform::CapturingMessageSink boxes;
    CBasicSail sail;
    CSailMeasure& measure = sail.GetMeasure();
    EXPECT_EQ(std::unique_ptr<Point3d[]>(measure.GetGirthCurvePts(0)), nullptr);
    EXPECT_EQ(std::unique_ptr<Point3d[]>(measure.GetGirthCurvePts(101)), nullptr);
    std::unique_ptr<Point3d[]> one(measure.GetGirthCurvePts(1));
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one[0].x, 0.0);
    std::unique_ptr<Point3d[]> five(measure.GetGirthCurvePts(5));
    EXPECT_EQ(five[4].x, 1.0);
    EXPECT_EQ(five[1].x, 0.25);
}

// Along the leech the girth runs from the leech point, placed as a user point on the
// leech, to the luff curve's point nearest it, or on a spinnaker to the luff point at
// the same share of the luff.
TEST(CSailMeasureTest, GirthCurveSamplesRunToTheLuffCurvesNearestPoint)
{
    const auto boat = referencedesigns::MakeBoat();
    for (auto kind : {referencedesigns::SailKind::Main, referencedesigns::SailKind::Spinnaker}) {
        SCOPED_TRACE(referencedesigns::Name(kind));
        auto sail = boat.Sail(kind);
        sail->GetSurface(0.0);
        constexpr int kSamples = 8;
        std::unique_ptr<Point3d[]> samples(sail->GetMeasure().GetGirthCurvePts(kSamples));
        ASSERT_NE(samples, nullptr);
        for (int i = 0; i < kSamples; ++i) {
            const double percent = 100.0 * i / (kSamples - 1);
            const Point3i P = CUserPoint(EdgeEnum::Leech, percent).GetSailPosition(sail.get());
            bool found = false;
            const Point3i Q = kind == referencedesigns::SailKind::Spinnaker
                                  ? CUserPoint(EdgeEnum::Luff, percent).GetSailPosition(sail.get())
                                  : CUserMeasurement::GetClosestPointOnCurve(sail.get(), P, EdgeEnum::Luff, found);
            EXPECT_EQ(samples[i].y, sail->MeasureGirth(Q, P, true)) << i;
        }
    }
}

TEST(CSailMeasureTest, EdgeTypesOutsideTheFourAndEqualPercentagesGiveNothing)
{
    CBasicSail sail;
    CSailMeasure& measure = sail.GetMeasure();
    int n = 7;
    EXPECT_EQ(measure.GetEdgePoints(EdgeEnum::Midline, n), nullptr);
    EXPECT_EQ(n, 0);
    n = 7;
    EXPECT_EQ(measure.GetEdgePoints(EdgeEnum::Foot, 30.0, 30.0, n), nullptr);
    EXPECT_EQ(n, 0);
}

// ---- The sail's girths over its surface ---------------------------------------------------------

TEST(CBasicSailGirthsTest, MissingLuffPointsAreReportedWithTheFunctionAsCaption)
{
    platform::CapturingMessageSink boxes;
    CBasicSail sail;
    LayFlatMain(sail);
    DropLuff(sail);
    EXPECT_EQ(sail.GetGirth(Point3i(kW, 0, kH / 2)), 0);
    EXPECT_EQ(sail.GetSurfaceLP(), 0);
    const auto shown = boxes.Messages();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "Error!!");
    EXPECT_EQ(shown[0].caption, "CBasicSail::GetGirth() : Could not find luff point");
    EXPECT_EQ(shown[1].text, "Error!!");
    EXPECT_EQ(shown[1].caption, "CBasicSail::GetSurfaceLP() : Could not find luff point");
    EXPECT_EQ(shown[1].type, MB_OK | MB_ICONERROR);
}

TEST(CBasicSailGirthsTest, MeasuredOverTheFlatSurfaceAGirthIsItsStraightWidth)
{
    CBasicSail sail;
    LayFlatMain(sail);
    EXPECT_NEAR(sail.MeasureGirth(Point3i(0, 0, kH / 2), Point3i(kW, 0, kH / 2), true), kW, 5);
    // A leech that is not hollow is never carried on to its battens.
    Point3i out;
    EXPECT_FALSE(sail.GetStraightBattenLeechIntersection(Point3i(0, 0, kH / 2), Point3i(kW, 0, kH / 2), out));
}

TEST(CBasicSailGirthsTest, LengthsThatOnlySomeSailTypesHave)
{
    CBasicSail sail;
    LayFlatMain(sail);
    EXPECT_EQ(sail.GetDiagonalGirth(), 0); // a main
    sail.SetSailType(CBasicSail::Genoa);
    EXPECT_EQ(sail.GetSurfaceLowerFootMeasurement(), 0);
    EXPECT_EQ(sail.GetSurfaceLowerLeechMeasurement(), 0);
}

// ---- The searches -------------------------------------------------------------------------------

TEST(MeasureSearchTest, StraightLeechIsMetOnlyWithinASegmentsHeight)
{
    const std::vector<Point3i> leech{{1000, 0, 0}, {1100, 0, 500}, {1000, 0, 1000}};
    Point3i out;
    ASSERT_TRUE(straightleech::Cross(leech, Point3i(0, 0, 250), Point3i(900, 0, 250), out));
    EXPECT_EQ(out, Point3i(1050, 0, 250));
    ASSERT_TRUE(straightleech::Cross(leech, Point3i(0, 0, 750), Point3i(900, 0, 750), out));
    EXPECT_EQ(out, Point3i(1050, 0, 750));
    // At a batten's height both neighbouring segments refuse (strict comparisons).
    EXPECT_FALSE(straightleech::Cross(leech, Point3i(0, 0, 500), Point3i(900, 0, 500), out));
}

TEST(MeasureSearchTest, MaxGirthReportsTheBestSampleAndRefinesOnlyItsPosition)
{
    // The girth peaks at 0.2, above every sample.
    auto girth = [](double f) { return 1000.0 - 10000.0 * (f - 0.2) * (f - 0.2); };
    std::vector<int> samples;
    for (int i = 0; i < 8; ++i)
        samples.push_back(static_cast<int>(girth(i / 7.0)));
    const auto best = measuresearch::MaxGirth(samples, girth);
    EXPECT_EQ(best.girth, samples[1]);
    EXPECT_NEAR(best.position, 0.2, 0.01);
}

TEST(MeasureSearchTest, MaxGirthBracketsAtTheEndsAndEqualProbesNeverMoveTheBest)
{
    const double c = (std::sqrt(5.0) + 1.0) / 2.0 / ((std::sqrt(5.0) + 1.0) / 2.0 + 1.0);
    struct Case {
        std::vector<int> samples;
        double lo, hi;
    };
    const Case cases[] = {
        {{9, 8, 7, 6, 5, 4, 3, 2}, 0.0, 1.0 / 7},
        {{2, 3, 4, 5, 6, 7, 8, 9}, 6.0 / 7, 1.0},
        {{0, 0, 0, 0, 0, 0, 0, 0}, 0.0, 1.0 / 7}, // no girth: sample 0
    };
    for (const Case& k : cases) {
        // A flat girth: every probe equals the first, so the position never leaves it.
        const auto best = measuresearch::MaxGirth(k.samples, [](double) { return 5.0; });
        EXPECT_DOUBLE_EQ(best.position, k.lo + c * (k.hi - k.lo));
        EXPECT_EQ(best.girth, *std::max_element(k.samples.begin(), k.samples.end()));
    }
}

TEST(MeasureSearchTest, ShareAlongFallsBackToTheNearestPointWithoutASquareFoot)
{
    const std::vector<Point3i> luff{{0, 0, 0}, {100, 0, 0}, {100, 0, 100}};
    EXPECT_DOUBLE_EQ(measuresearch::ShareAlong(luff, Point3i(50, 0, 10)), 0.25);
    // Below and beyond the corner no segment is square to the point.
    EXPECT_DOUBLE_EQ(measuresearch::ShareAlong(luff, Point3i(150, 0, -50)), 0.5);
    EXPECT_EQ(measuresearch::ShareAlong(std::vector<Point3i>{{1, 2, 3}}, Point3i()), 0.0);
}

TEST(CSailMeasureTest, AGirthWithoutALuffEndMeasuresZeroAndIsNotDrawn)
{
    platform::CapturingMessageSink boxes;
    CBasicSail sail;
    LayFlatMain(sail);
    DropLuff(sail);

    CSailMeasure& measure = sail.GetMeasure();
    Point3i ends[4];
    measure.GetGirthLuffEnds(ends);
    Point3i q, h, t;
    measure.GetGirthLeechPoints(q, h, t);
    EXPECT_GT(h.z, kH / 4);
    for (const Point3i& end : ends)
        EXPECT_EQ(end, CSailMeasure::MissingPoint());
    EXPECT_EQ(measure.GetGirth(0.5), 0);
    EXPECT_EQ(boxes.Count(), 0); // the built girths report nothing

    LineList3D girths, others, custom;
    measure.GetGirths3D(false, girths, others, custom);
    EXPECT_EQ(testsupport::SegmentCount(girths), 0);
    EXPECT_GT(testsupport::SegmentCount(others), 0); // the foot line
}

TEST(CSailMeasureTest, CustomEntriesFollowTheLibraryOfTheSailsType)
{
    ASSERT_NE(GetGlobalSettings(), nullptr);
    auto& list = GetGlobalSettings()->GetUserMeasurementLib().GetMeasureList(CBasicSail::Main);
    auto* known = new CUserMeasurement("Test girth", "QuarterLeechPoint", "HalfLeechPoint", true);
    list.push_back(known);

    CBasicSail sail;
    CSailMeasure& measure = sail.GetMeasure();
    measure.AddCustomMeas("Test girth", 1.0);
    measure.AddCustomMeas("Test girth", 2.0);
    measure.AddCustomMeas("Not in the library", 3.0);
    ASSERT_EQ(measure.GetCustomMeasList().size(), 2u);
    measure.DeleteCustomMeas("Test girth");
    ASSERT_EQ(measure.GetCustomMeasList().size(), 1u);
    EXPECT_EQ(measure.GetCustomMeasList()[0].setValue, 2.0);
    measure.SetCustomMeasData("Not in the library", 9.0, 0); // refused
    measure.SetCustomMeasData(4.0, 0);
    measure.SetCustomMeasData(5.0, 1); // no such entry
    EXPECT_EQ(measure.GetCustomMeasList()[0].setValue, 4.0);
    EXPECT_TRUE(measure.HasCustomMeas("Test girth"));
    EXPECT_EQ(measure.GetCustomMeasData().size(), 1u);

    // The library loses the measurement: the next refresh drops the entry.
    list.erase(std::find(list.begin(), list.end(), known));
    delete known;
    measure.SetDirty();
    EXPECT_TRUE(measure.GetCustomMeasData().empty());
}
