// The radial layouts on the reference main: seams by count and by angle step, the
// limit, the fans from the upper corner, insertion between seams, each trial gore's
// seam record, the corner spread, the mirrored spinnaker half and the replay of a
// recorded layout.
#include "cutting/development/CSailZoneContents.h"

#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "cutting/panels/Panel2d.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "platform/CapturingMessageSink.h"
#include "sail/CBasicSail.h"

#include "examples/reference/ReferenceDesigns.h"
#include "ZoneBands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace {

using referencedesigns::SailKind;
using PanelEnums::SEAM_CALC_ANGLE;
using PanelEnums::SEAM_CALC_COUNT;

constexpr double kDeg = modelunits::kDegree;
// The seams' rays run through points rounded to model units.
constexpr double kAngleTol = 2e-3;

// The reference main split into a lower and an upper band; the lower band's top edge is
// the long cut across the sail, so fans from its foot corners end on it or on the side
// edge opposite.
struct RadialBand : zonebands::PatternedSail {
    explicit RadialBand(PanelEnums::EnumZoneStyle_t style) : PatternedSail(SailKind::Main)
    {
        root.SplitHorizontalCount(2, 0.0, PanelEnums::CUT_PARALLEL_TO_FOOT, 0.0);
        Zone().GetZoneData().SetStyle(style);
    }
    CSailZone& Zone() { return *root.GetSubZone(0); }
    CSailZoneContents& Contents() { return Zone().GetZoneData(); }
    std::vector<Point3i> Edge(Point3i* (CSailZone::*get)(int&)) { return zonebands::Edge(get, Zone()); }

    // The seam's angle at the fan's corner, from the fan's edge to the seam's far end,
    // found on the zone's own edges.
    double AngleOf(const CSailRadialCut& seam)
    {
        const bool aft = Contents().GetStyle() == PanelEnums::ZONE_RADIAL_AFT;
        using Get = Point3i* (CSailZone::*)(int&);
        const Get left = &CSailZone::GetLeftEdge, right = &CSailZone::GetRightEdge;
        std::vector<Point3i> fan = Edge(aft ? left : right);
        std::vector<Point3i> top = Edge(&CSailZone::GetTopEdge);
        std::vector<Point3i> far = Edge(aft ? right : left);
        const auto at = [](std::vector<Point3i>& e, double pct) {
            const int n = static_cast<int>(e.size());
            return GeomUtil::PointOnPolyLine(e.data(), n, pct / 100.0 * GeomUtil::SumLength(e.data(), n));
        };
        const double farPct = aft ? seam.GetRight() : seam.GetLeft();
        const Point3i end = seam.GetTop() > 0.0 ? at(top, seam.GetTop()) : at(far, farPct);
        const Point3i u = fan.back() - fan.front(), v = end - fan.front();
        return std::acos((double(u.x) * v.x + double(u.z) * v.z) / (std::hypot(u.x, u.z) * std::hypot(v.x, v.z)));
    }
    std::vector<double> Angles()
    {
        std::vector<double> out;
        for (int i = 0; i < Contents().GetNumCuts(); ++i)
            out.push_back(AngleOf(*Contents().GetCut(i)));
        return out;
    }
};

TEST(CSailZoneContentsRadialTest, ByCountSpreadsTheZoneAngleByThePowerOfTheSeamsFraction)
{
    struct Case {
        PanelEnums::EnumZoneStyle_t style;
        double base;
        std::vector<double> fractions;
    };
    const Case cases[] = {
        {PanelEnums::ZONE_RADIAL_AFT, 1.0, {0.25, 0.5, 0.75}},
        {PanelEnums::ZONE_RADIAL_AFT, 2.0, {1.0 / 16, 0.25, 9.0 / 16}},
        {PanelEnums::ZONE_RADIAL_FWD, 1.0, {0.25, 0.5, 0.75}},
        {PanelEnums::ZONE_RADIAL_FWD, 2.0, {1.0 / 16, 0.25, 9.0 / 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style << " base " << c.base);
        RadialBand b(c.style);
        CSailZoneContents& z = b.Contents();
        if (c.style == PanelEnums::ZONE_RADIAL_AFT)
            z.AddRadialPanelsAft(&b.Zone(), 4, 0.0, SEAM_CALC_COUNT, c.base, 200.0, 0, 0, PanelEnums::MATERIAL_ALIGNMENT_2);
        else
            z.AddRadialPanelsFwd(&b.Zone(), 4, 0.0, SEAM_CALC_COUNT, c.base, 200.0, 0, 0, PanelEnums::MATERIAL_ALIGNMENT_2);
        const double zoneAngle = z.GetPanelAngle();
        ASSERT_GT(zoneAngle, 0.1);
        ASSERT_LT(zoneAngle, 3.0);
        const std::vector<double> angles = b.Angles();
        ASSERT_EQ(angles.size(), c.fractions.size());
        for (size_t i = 0; i < angles.size(); ++i)
            EXPECT_NEAR(angles[i], c.fractions[i] * zoneAngle, kAngleTol) << "seam " << i;
        // One panel more than seams, the new ones with the given alignment, material 0.
        EXPECT_EQ(z.GetAlignments(), std::vector<int>(4, 2));
        EXPECT_EQ(z.GetMaterials(), std::vector<int>(4, 0));
        EXPECT_TRUE(z.GetNeedsDevelopment());
    }
}

TEST(CSailZoneContentsRadialTest, ByAngleStepsGrowByTheBaseUntilTheZoneAngleIsPassed)
{
    RadialBand b(PanelEnums::ZONE_RADIAL_AFT);
    CSailZoneContents& z = b.Contents();
    z.AddRadialPanelsAft(&b.Zone(), 0, 10.0, SEAM_CALC_ANGLE, 1.0, 200.0, 0, 0, PanelEnums::MATERIAL_ALIGNMENT_0);
    const double zoneAngle = z.GetPanelAngle();
    const std::vector<double> angles = b.Angles();
    ASSERT_EQ(static_cast<int>(angles.size()), static_cast<int>(zoneAngle / (10 * kDeg)));
    for (size_t i = 0; i < angles.size(); ++i)
        EXPECT_NEAR(angles[i], 10.0 * (i + 1) * kDeg, kAngleTol) << "seam " << i;

    // A count caps the steps; a base above 1 widens them: each step is the first step
    // times base to the power (angle / zone angle).
    RadialBand grow(PanelEnums::ZONE_RADIAL_AFT);
    grow.Contents().AddRadialPanelsAft(&grow.Zone(), 4, 10.0, SEAM_CALC_ANGLE, 4.0, 200.0, 0, 0,
                                       PanelEnums::MATERIAL_ALIGNMENT_0);
    const double z2 = grow.Contents().GetPanelAngle();
    double a = 10 * kDeg;
    std::vector<double> expected;
    for (int k = 0; k < 3 && a <= z2; ++k, a += 10 * kDeg * std::pow(4.0, a / z2))
        expected.push_back(a);
    const std::vector<double> got = grow.Angles();
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], expected[i], kAngleTol) << "seam " << i;

    // More seams by angle continue from the last one's angle.
    grow.Contents().AddRadialPanelsAft(&grow.Zone(), 2, 10.0, SEAM_CALC_ANGLE, 4.0, 200.0, 0, 0,
                                       PanelEnums::MATERIAL_ALIGNMENT_0);
    const std::vector<double> more = grow.Angles();
    ASSERT_EQ(more.size(), got.size() + 1);
    EXPECT_NEAR(more.back(), got.back() + 10 * kDeg * std::pow(4.0, got.back() / z2), kAngleTol);
}

TEST(CSailZoneContentsRadialTest, ByWidthTheGeneratorFitsTheSeamsOneAfterAnotherAcrossTheFan)
{
    for (const auto style : {PanelEnums::ZONE_RADIAL_AFT, PanelEnums::ZONE_RADIAL_FWD}) {
        SCOPED_TRACE(testing::Message() << "style " << style);
        const bool aft = style == PanelEnums::ZONE_RADIAL_AFT;
        const auto lay = [&](RadialBand& b, int count, double limit, int from, int to) {
            if (aft)
                b.Contents().AddRadialPanelsAft(&b.Zone(), count, 100000.0, PanelEnums::SEAM_CALC_WIDTH, 1.0, limit,
                                                from, to, PanelEnums::MATERIAL_ALIGNMENT_1);
            else
                b.Contents().AddRadialPanelsFwd(&b.Zone(), count, 100000.0, PanelEnums::SEAM_CALC_WIDTH, 1.0, limit,
                                                from, to, PanelEnums::MATERIAL_ALIGNMENT_1);
        };
        RadialBand b(style);
        lay(b, 0, 200.0, -1, -1);
        const std::vector<double> angles = b.Angles();
        ASSERT_GE(angles.size(), 2u);
        for (size_t i = 0; i < angles.size(); ++i) {
            EXPECT_TRUE(b.Contents().GetCut(static_cast<int>(i))->IsValid()) << "seam " << i;
            if (i > 0) {
                EXPECT_GT(angles[i], angles[i - 1]) << "seam " << i;
            }
        }
        EXPECT_EQ(b.Contents().GetAlignments(), std::vector<int>(angles.size() + 1, 1));

        // A count makes at most count - 1 seams, the same first ones.
        RadialBand capped(style);
        lay(capped, 2, 200.0, -1, -1);
        ASSERT_EQ(capped.Angles().size(), 1u);
        EXPECT_NEAR(capped.Angles()[0], angles[0], kAngleTol);

        // A limit on the top edge holds the fan short of it.
        RadialBand limited(style);
        lay(limited, 0, 50.0, -1, -1);
        ASSERT_LT(limited.Angles().size(), angles.size());
        for (int i = 0; i < limited.Contents().GetNumCuts(); ++i) {
            const CSailRadialCut& seam = *limited.Contents().GetCut(i);
            EXPECT_EQ(seam.GetRight(), 0.0);
            EXPECT_EQ(seam.GetLeft(), 0.0);
            EXPECT_TRUE(aft ? seam.GetTop() < 50.0 : seam.GetTop() > 50.0) << seam.GetTop();
        }

        // Between two seams: the new ones go in after the start seam and stop before the
        // end seam.
        RadialBand between(style);
        if (aft)
            between.Contents().AddRadialPanelsAft(&between.Zone(), 3, 0.0, SEAM_CALC_COUNT, 1.0, 200.0, -1, -1,
                                                  PanelEnums::MATERIAL_ALIGNMENT_0);
        else
            between.Contents().AddRadialPanelsFwd(&between.Zone(), 3, 0.0, SEAM_CALC_COUNT, 1.0, 200.0, -1, -1,
                                                  PanelEnums::MATERIAL_ALIGNMENT_0);
        const std::vector<double> ends = between.Angles();
        ASSERT_EQ(ends.size(), 2u);
        lay(between, 0, 200.0, 0, 1);
        const std::vector<double> filled = between.Angles();
        ASSERT_GT(filled.size(), 2u);
        EXPECT_NEAR(filled.front(), ends[0], kAngleTol);
        EXPECT_NEAR(filled.back(), ends[1], kAngleTol);
        for (size_t i = 1; i < filled.size(); ++i)
            EXPECT_GT(filled[i], filled[i - 1]) << "seam " << i;
    }
}

TEST(CSailZoneContentsRadialTest, ByWidthEachTrialGoreTakesTheRecordOfThePanelItClosesWithItsStretchOfTheTapers)
{
    // Per-panel records: each panel's radial allowance 10 mm wider than the one before,
    // and top and bottom seams that taper out to 90 mm along the zone. A trial gore is
    // measured with the record of the panel it will be (laid between two seams, the
    // seams go in after the start seam: not the count of seams) and with its own stretch
    // of the tapers. (With the count and the whole seam's taper, gores came out up to
    // some 1100 units narrow.)
    constexpr double kWidth = 100000.0;
    for (const bool between : {false, true}) {
        for (const auto style : {PanelEnums::ZONE_RADIAL_AFT, PanelEnums::ZONE_RADIAL_FWD}) {
            SCOPED_TRACE(testing::Message() << "style " << style << (between ? " between two seams" : ""));
            const bool aft = style == PanelEnums::ZONE_RADIAL_AFT;
            const auto lay = [&](RadialBand& b, int count, double width, PanelEnums::EnumSeamCalc_t calc, int from,
                                 int to) {
                if (aft)
                    b.Contents().AddRadialPanelsAft(&b.Zone(), count, width, calc, 1.0, 200.0, from, to,
                                                    PanelEnums::MATERIAL_ALIGNMENT_1);
                else
                    b.Contents().AddRadialPanelsFwd(&b.Zone(), count, width, calc, 1.0, 200.0, from, to,
                                                    PanelEnums::MATERIAL_ALIGNMENT_1);
            };
            RadialBand b(style);
            if (between)
                lay(b, 3, 0.0, SEAM_CALC_COUNT, -1, -1);
            CSailZoneContents& z = b.Contents();
            z.SetUsePanelCustomData(true);
            std::vector<CPanelSeamData>& records = z.GetStoredPanelSeamData();
            records.clear();
            for (int i = 0; i < 20; ++i) {
                CPanelSeamData record(1000, 1000 + 1000 * i, 0);
                record.topTaper.width = record.bottomTaper.width = 9000;
                records.push_back(record);
            }
            lay(b, 0, kWidth, PanelEnums::SEAM_CALC_WIDTH, between ? 0 : -1, between ? 1 : -1);
            const int n = z.GetNumCuts();
            ASSERT_GE(n, between ? 4 : 6);
            z.DevelopPanels(&b.pattern, b.sail.get(), &b.Zone(), true);
            const auto& panels = z.GetPanelSet();
            ASSERT_EQ(panels.size(), static_cast<size_t>(n + 1));
            // Laid by width: the gores from the zone's start side, or between the first
            // seam and the last new one; the rest before the far side or the end seam
            // takes what is left.
            const int first = between ? 1 : 0, last = between ? n - 2 : n - 1;
            for (int i = first; i <= last; ++i) {
                ASSERT_NE(panels[static_cast<size_t>(i)], nullptr) << "panel " << i;
                EXPECT_NEAR(panels[static_cast<size_t>(i)]->GetWidth(), kWidth, 10.0) << "panel " << i;
            }
        }
    }
}

TEST(CSailZoneContentsRadialTest, AStepThatMakesNoHeadwayEndsTheFanAndNoCallMakesMoreThanTheBound)
{
    struct Case {
        double step, base;
        int most;
    };
    // With count 0 these ran without end: the angle never grew.
    const Case cases[] = {{0.0, 1.0, 0}, {-5.0, 1.0, 0}, {10.0, 0.0, 1}, {1e-6, 1.0, 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step << " base " << c.base);
        RadialBand b(PanelEnums::ZONE_RADIAL_FWD);
        b.Contents().AddRadialPanelsFwd(&b.Zone(), 0, c.step, SEAM_CALC_ANGLE, c.base, 200.0, 0, 0,
                                        PanelEnums::MATERIAL_ALIGNMENT_0);
        EXPECT_EQ(b.Contents().GetNumCuts(), c.most);
        EXPECT_EQ(b.Contents().GetAlignments().size(), static_cast<size_t>(c.most + 1));
    }
}

// Without a zone there are no edges to fan across. A zone of another style takes the
// radial style its seam record replays with and gets its fan.
TEST(CSailZoneContentsRadialTest, WithoutAZoneNoSeamIsMadeAndAnotherStyleBecomesRadial)
{
    for (auto calc : {SEAM_CALC_COUNT, SEAM_CALC_ANGLE}) {
        SCOPED_TRACE(testing::Message() << "calc " << calc);
        CSailZoneContents lone;
        lone.SetStyle(PanelEnums::ZONE_RADIAL_AFT);
        lone.AddRadialPanelsAft(nullptr, 5, 10.0, calc, 1.0, 200.0, 0, 0, PanelEnums::MATERIAL_ALIGNMENT_1);
        EXPECT_EQ(lone.GetNumCuts(), 0);
        EXPECT_EQ(lone.GetAlignments(), std::vector<int>{1});

        RadialBand crossCut(PanelEnums::ZONE_CROSS_CUT);
        CSailZoneContents& z = crossCut.Contents();
        z.AddRadialPanelsAft(&crossCut.Zone(), 5, 10.0, calc, 1.0, 200.0, 0, 0, PanelEnums::MATERIAL_ALIGNMENT_1);
        EXPECT_EQ(z.GetStyle(), PanelEnums::ZONE_RADIAL_AFT);
        EXPECT_EQ(z.GetNumCuts(), 4);
        EXPECT_EQ(z.GetAlignments(), std::vector<int>(5, 1));
    }
}

TEST(CSailZoneContentsRadialTest, SeamEndPointsLieOnTheEdgesTheirCoordinatesName)
{
    RadialBand b(PanelEnums::ZONE_RADIAL_AFT);
    CSailZoneContents& z = b.Contents();
    z.UpdateBoundary(&b.Zone());
    std::vector<Point3i> top = b.Edge(&CSailZone::GetTopEdge), bottom = b.Edge(&CSailZone::GetBottomEdge);
    std::vector<Point3i> right = b.Edge(&CSailZone::GetRightEdge);
    int n = 0;
    // A seam on the top edge ends at the aft fan's corner (the tack end of the foot)...
    std::vector<Point3i> aft = zonebands::Take(
        [&](int& k) { return z.get_radialaft_end_points(&b.Zone(), {1.0, 0.0}, {0.0, 0.0}, k); });
    ASSERT_EQ(aft.size(), 2u);
    EXPECT_EQ(aft[0], top.back());
    EXPECT_EQ(aft[1], bottom.front());
    // ...and at the forward fan's corner (the foot of the leech side).
    std::vector<Point3i> fwd = zonebands::Take(
        [&](int& k) { return z.get_radialfwd_end_points(&b.Zone(), {1.0, 0.0}, {0.0, 0.0}, k); });
    ASSERT_EQ(fwd.size(), 2u);
    EXPECT_EQ(fwd[0], top.back());
    EXPECT_EQ(fwd[1], right.front());

    // A seam with no end at all has no points, and says so.
    platform::CapturingMessageSink sink;
    EXPECT_EQ(z.get_radialaft_end_points(&b.Zone(), {0.0, 0.0}, {0.0, 0.0}, n), nullptr);
    EXPECT_EQ(n, 0);
    ASSERT_EQ(sink.Messages().size(), 1u);
    EXPECT_STREQ(sink.Last().text.GetString(), "Error CSailZoneContents::get_radialaft_end_points()");
    EXPECT_STREQ(sink.Last().caption.GetString(), "Radial Aft panel only has one edge intersection");
}

// Seams ending on the top edge (fraction above 0) or on the side edge opposite the fan.
struct Ends {
    std::vector<double> top, side;
};
Ends EndsOf(CSailZoneContents& z, bool forward)
{
    Ends e;
    for (int i = 0; i < z.GetNumCuts(); ++i) {
        const CSailRadialCut& s = *z.GetCut(i);
        if (s.GetTop() > 0.0)
            e.top.push_back(s.GetTop());
        else
            e.side.push_back(forward ? s.GetLeft() : s.GetRight());
    }
    return e;
}

TEST(CSailZoneContentsRadialTest, TheLimitHoldsTheFanOffTheFarCorner)
{
    const auto fan = [](PanelEnums::EnumZoneStyle_t style, double limit) {
        auto b = std::make_unique<RadialBand>(style);
        if (style == PanelEnums::ZONE_RADIAL_FWD)
            b->Contents().AddRadialPanelsFwd(&b->Zone(), 0, 4.0, SEAM_CALC_ANGLE, 1.0, limit, 0, 0,
                                             PanelEnums::MATERIAL_ALIGNMENT_0);
        else
            b->Contents().AddRadialPanelsAft(&b->Zone(), 0, 4.0, SEAM_CALC_ANGLE, 1.0, limit, 0, 0,
                                             PanelEnums::MATERIAL_ALIGNMENT_0);
        return b;
    };
    // Unlimited, the fans reach well down the far side.
    for (auto style : {PanelEnums::ZONE_RADIAL_FWD, PanelEnums::ZONE_RADIAL_AFT}) {
        auto b = fan(style, 200.0);
        const Ends e = EndsOf(b->Contents(), style == PanelEnums::ZONE_RADIAL_FWD);
        ASSERT_FALSE(e.top.empty());
        ASSERT_FALSE(e.side.empty());
        EXPECT_LT(e.side.back(), 50.0);
    }
    // Above 100 the limit reaches down the side edge: 150 keeps side ends above 50.
    {
        auto b = fan(PanelEnums::ZONE_RADIAL_FWD, 150.0);
        const Ends e = EndsOf(b->Contents(), true);
        ASSERT_FALSE(e.side.empty());
        for (double v : e.side)
            EXPECT_GT(v, 50.0);
        EXPECT_LT(e.side.back(), 60.0) << "the fan stops one step past the limit, not earlier";
    }
    // At 100 or less it stops on the top edge: the forward fan's tops fall from 100
    // and stay above 100 - c, the aft fan's rise from 0 and stay below c.
    {
        auto b = fan(PanelEnums::ZONE_RADIAL_FWD, 30.0);
        const Ends e = EndsOf(b->Contents(), true);
        ASSERT_FALSE(e.top.empty());
        EXPECT_TRUE(e.side.empty());
        for (double v : e.top)
            EXPECT_GT(v, 70.0);
    }
    {
        auto b = fan(PanelEnums::ZONE_RADIAL_AFT, 30.0);
        const Ends e = EndsOf(b->Contents(), false);
        ASSERT_FALSE(e.top.empty());
        EXPECT_TRUE(e.side.empty());
        for (double v : e.top)
            EXPECT_LT(v, 30.0);
    }
    // By count the limit becomes the fan's end: the last of four seams sits three
    // quarters of the way to the limit point.
    {
        RadialBand b(PanelEnums::ZONE_RADIAL_AFT);
        b.Contents().AddRadialPanelsAft(&b.Zone(), 4, 0.0, SEAM_CALC_COUNT, 1.0, 60.0, 0, 0,
                                        PanelEnums::MATERIAL_ALIGNMENT_0);
        ASSERT_EQ(b.Contents().GetNumCuts(), 3);
        CSailRadialCut limitSeam(60.0, 0.0, 0.0, 0.0);
        EXPECT_NEAR(b.Angles()[2], 0.75 * b.AngleOf(limitSeam), kAngleTol);
    }
}

TEST(CSailZoneContentsRadialTest, TopsailFansStartAtTheUpperCornerAndEndOnTheBottomEdge)
{
    for (bool forward : {false, true}) {
        SCOPED_TRACE(forward ? "forward" : "aft");
        RadialBand b(forward ? PanelEnums::ZONE_RADIAL_FWD : PanelEnums::ZONE_RADIAL_AFT);
        CSailZoneContents& z = b.Contents();
        if (forward)
            z.AddRadialPanelsFwdTopsail(&b.Zone(), 4, 0.0, SEAM_CALC_COUNT, 1.0, 200.0, 0, 0,
                                        PanelEnums::MATERIAL_ALIGNMENT_1);
        else
            z.AddRadialPanelsAftTopsail(&b.Zone(), 4, 0.0, SEAM_CALC_COUNT, 1.0, 200.0, 0, 0,
                                        PanelEnums::MATERIAL_ALIGNMENT_1);
        ASSERT_EQ(z.GetNumCuts(), 3);
        std::vector<double> sides;
        for (int i = 0; i < 3; ++i) {
            const CSailRadialCut& s = *z.GetCut(i);
            // The corner end: the luff's top (aft) or the top edge's leech end (forward).
            EXPECT_EQ(s.GetTop(), forward ? 100.0 : 0.0);
            EXPECT_EQ(forward ? s.GetRight() : s.GetLeft(), forward ? 0.0 : 100.0);
            sides.push_back(forward ? s.GetLeft() : s.GetRight());
        }
        // The narrowest seam reaches the foot; the wider ones the far side, climbing it.
        EXPECT_GT(z.GetCut(0)->GetBot(), 0.0);
        EXPECT_LT(z.GetCut(0)->GetBot(), 100.0);
        EXPECT_EQ(sides[0], 0.0);
        EXPECT_EQ(z.GetCut(1)->GetBot(), 0.0);
        EXPECT_GT(sides[1], 0.0);
        EXPECT_GT(sides[2], sides[1]);
    }
}

TEST(CSailZoneContentsRadialTest, FromAndToIndexesInsertBetweenTwoSeams)
{
    RadialBand b(PanelEnums::ZONE_RADIAL_FWD);
    CSailZoneContents& z = b.Contents();
    z.AddRadialPanelsFwd(&b.Zone(), 4, 0.0, SEAM_CALC_COUNT, 1.0, 200.0, 0, 0, PanelEnums::MATERIAL_ALIGNMENT_1);
    const std::vector<double> before = b.Angles();
    z.AddRadialPanelsFwd(&b.Zone(), 2, 0.0, SEAM_CALC_COUNT, 1.0, 200.0, 0, 1, PanelEnums::MATERIAL_ALIGNMENT_2);
    const std::vector<double> after = b.Angles();
    ASSERT_EQ(after.size(), 4u);
    EXPECT_NEAR(after[0], before[0], 1e-9);
    EXPECT_NEAR(after[1], 0.5 * (before[0] + before[1]), kAngleTol);
    EXPECT_NEAR(after[2], before[1], 1e-9);
    EXPECT_NEAR(after[3], before[2], 1e-9);
    EXPECT_EQ(z.GetAlignments(), (std::vector<int>{1, 1, 1, 1, 2}));
}

// Seams laid directly with the four coordinates.
void Lay(CSailZoneContents& z, int n)
{
    for (int i = 0; i < n; ++i) {
        CSailRadialCut seam(50.0, 0.0, 0.0, 0.0);
        z.AddCut(seam);
    }
}

TEST(CSailZoneContentsRadialTest, CornerSpreadSpacesTheSeamEndsEvenlyFromBothEdges)
{
    struct Case {
        const char* name;
        CSailZoneContents::radial_spread_t mode;
        double side, bottom, spacing;
        // Model units from the corner: side ends from the first seam, bottom ends from
        // the last.
        std::vector<double> sideEnds, bottomEnds;
    };
    // Five seams, absolute distances; the spacing 100 units.
    const Case cases[] = {
        {"side given", CSailZoneContents::SPREAD_SIDE, 250.0, 0.0, 100.0, {250, 150, 50}, {150, 50}},
        {"bottom given", CSailZoneContents::SPREAD_BOTTOM, 0.0, 250.0, 100.0, {150, 50}, {250, 150, 50}},
        {"spacing only", CSailZoneContents::SPREAD_SPACING, 0.0, 0.0, 100.0, {200, 100, 0}, {200, 100, 0}},
        // A seam record may hold any stored number: both distances then stand as given.
        {"a stored kind outside the four", static_cast<CSailZoneContents::radial_spread_t>(7), 250.0, 250.0, 100.0,
         {250, 150, 50}, {250, 150, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool forward : {true, false}) {
            SCOPED_TRACE(forward ? "forward" : "aft");
            RadialBand b(forward ? PanelEnums::ZONE_RADIAL_FWD : PanelEnums::ZONE_RADIAL_AFT);
            CSailZoneContents& z = b.Contents();
            z.UpdateBoundary(&b.Zone());
            Lay(z, 5);
            if (forward)
                z.SpreadRadialCornerFwd(&b.Zone(), c.side, c.bottom, c.spacing, c.mode, true);
            else
                z.SpreadRadialCornerAft(&b.Zone(), c.side, c.bottom, c.spacing, c.mode, true);
            const double bottomLength = b.Zone().GetBottomLength();
            const double sideLength = forward ? b.Zone().GetRightLength() : b.Zone().GetLeftLength();
            for (size_t i = 0; i < c.sideEnds.size(); ++i) {
                const CSailRadialCut& s = *z.GetCut(static_cast<int>(i));
                const double pct = forward ? s.GetRight() : s.GetLeft();
                EXPECT_NEAR(pct / 100.0 * sideLength, c.sideEnds[i], 1e-6) << "side " << i;
                EXPECT_EQ(pct, forward ? s.CSailCut::GetRight() : s.CSailCut::GetLeft());
            }
            for (size_t i = 0; i < c.bottomEnds.size(); ++i) {
                const CSailRadialCut& s = *z.GetCut(4 - static_cast<int>(i));
                const double fromCorner = forward ? 100.0 - s.GetBot() : s.GetBot();
                EXPECT_NEAR(fromCorner / 100.0 * bottomLength, c.bottomEnds[i], 1e-6) << "bottom " << i;
            }
            // The seams left alone keep their ends.
            if (c.sideEnds.size() + c.bottomEnds.size() == 5) {
                EXPECT_EQ(z.GetCut(0)->GetBot(), 0.0);
                EXPECT_EQ(z.GetCut(4)->GetRight() + z.GetCut(4)->GetLeft(), 0.0);
            }
        }
    }
}

TEST(CSailZoneContentsRadialTest, CornerSpreadGivenBothDistancesComputesOneSpacingForBothEdges)
{
    RadialBand b(PanelEnums::ZONE_RADIAL_FWD);
    CSailZoneContents& z = b.Contents();
    z.UpdateBoundary(&b.Zone());
    Lay(z, 5);
    z.SpreadRadialCornerFwd(&b.Zone(), 0.25, 0.25, 0.0, CSailZoneContents::SPREAD_BOTH, false);
    const double B = b.Zone().GetBottomLength(), S = b.Zone().GetRightLength();
    const double spacing = (0.25 * B + 0.25 * S) / 4;
    EXPECT_DOUBLE_EQ(z.GetCut(0)->GetRight(), 25.0);
    EXPECT_NEAR((z.GetCut(0)->GetRight() - z.GetCut(1)->GetRight()) / 100 * S, spacing, 1e-6);
    EXPECT_DOUBLE_EQ(z.GetCut(4)->GetBot(), 75.0);
    EXPECT_NEAR((z.GetCut(3)->GetBot() - z.GetCut(4)->GetBot()) / 100 * B, spacing, 1e-6);
    const CSeamCutRecord& r = b.Zone().GetSeamScriptData();
    EXPECT_TRUE(r.hasCornerSpread);
    EXPECT_TRUE(r.spreadForward);
    EXPECT_EQ(r.spreadFirst, 0.25);
    EXPECT_EQ(r.spreadKind, 0);
}

TEST(CSailZoneContentsRadialTest, ACornerSpreadThatWouldDivideByZeroLeavesTheSeamsAlone)
{
    struct Case {
        const char* name;
        int seams;
        CSailZoneContents::radial_spread_t mode;
        double spacing;
        bool sailless;
    };
    const Case cases[] = {
        {"one seam, both distances", 1, CSailZoneContents::SPREAD_BOTH, 0.0, false},
        {"spacing 0, side given", 5, CSailZoneContents::SPREAD_SIDE, 0.0, false},
        {"spacing 0, bottom given", 5, CSailZoneContents::SPREAD_BOTTOM, 0.0, false},
        {"edges without length", 5, CSailZoneContents::SPREAD_SPACING, 100.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RadialBand b(PanelEnums::ZONE_RADIAL_AFT);
        CSailZone lone(nullptr);
        CSailZone& zone = c.sailless ? lone : b.Zone();
        CSailZoneContents& z = zone.GetZoneData();
        z.UpdateBoundary(&zone);
        Lay(z, c.seams);
        z.SpreadRadialCornerAft(&zone, 0.2, 0.2, c.spacing, c.mode, c.sailless);
        for (int i = 0; i < c.seams; ++i) {
            const CSailRadialCut& s = *z.GetCut(i);
            EXPECT_EQ(s.GetTop(), 50.0);
            EXPECT_EQ(s.GetBot(), 0.0);
            EXPECT_EQ(s.GetLeft(), 0.0);
            EXPECT_EQ(s.CSailCut::GetLeft(), 0.0);
        }
        EXPECT_TRUE(zone.GetSeamScriptData().hasCornerSpread) << "recorded all the same";
    }
}

// Each seam's own (top, bottom, left, right).
std::vector<std::vector<double>> Coordinates(CSailZoneContents& z)
{
    std::vector<std::vector<double>> out;
    for (int i = 0; i < z.GetNumCuts(); ++i) {
        const CSailRadialCut& s = *z.GetCut(i);
        out.push_back({s.GetTop(), s.GetBot(), s.GetLeft(), s.GetRight()});
    }
    return out;
}

TEST(CSailZoneContentsRadialTest, CopyCutsSpinMirrorsTheOtherHalf)
{
    struct Case {
        PanelEnums::EnumZoneStyle_t from, to;
        // top, bottom, left, right
        double in[4], out[4];
        std::vector<int> alignments;
    };
    const Case cases[] = {
        {PanelEnums::ZONE_RADIAL_AFT, PanelEnums::ZONE_RADIAL_FWD, {30, 0, 0, 0}, {70, 0, 0, 0}, {2, 1}},
        {PanelEnums::ZONE_RADIAL_FWD, PanelEnums::ZONE_RADIAL_AFT, {0, 0, 40, 0}, {0, 0, 0, 40}, {2, 1}},
        {PanelEnums::ZONE_CROSS_CUT, PanelEnums::ZONE_CROSS_CUT, {0, 0, 20, 35}, {0, 0, 35, 20}, {2, 1}},
        {PanelEnums::ZONE_FAN_CUT, PanelEnums::ZONE_FAN_CUT, {10, 25, 20, 0}, {10, 75, 0, 20}, {1, 2}},
        {PanelEnums::ZONE_VERTICAL, PanelEnums::ZONE_VERTICAL, {30, 60, 0, 0}, {70, 40, 0, 0}, {2, 1}},
        {PanelEnums::ZONE_VERTICAL, PanelEnums::ZONE_VERTICAL, {0, 60, 45, 0}, {0, 40, 0, 45}, {2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.from);
        CSailZoneContents other, mirror;
        other.SetStyle(c.from);
        other.SetSeamLocation(PanelEnums::SEAM_LOCATION_0);
        other.SetEnforceStraight(true);
        CSailRadialCut seam(c.in[0], c.in[1], c.in[2], c.in[3]);
        seam.SetUserCurved(true);
        seam.SetDepth(300.0);
        seam.SetPosition(0.3);
        other.AddCut(seam);
        other.SetAlignment(1, 0);
        other.SetAlignment(2, 1);
        other.SetMaterial(3, 0);
        mirror.SetPanelNum(7);
        CSailRadialCut stale(10.0, 0.0, 0.0, 0.0);
        mirror.AddCut(stale);
        mirror.AddCut(stale);

        mirror.CopyCutsSpin(other);
        EXPECT_EQ(mirror.GetStyle(), c.to);
        EXPECT_EQ(mirror.GetSeamLocation(), PanelEnums::SEAM_LOCATION_0);
        EXPECT_TRUE(mirror.GetEnforceStraight());
        ASSERT_EQ(mirror.GetNumCuts(), 1);
        const CSailRadialCut& s = *mirror.GetCut(0);
        EXPECT_EQ(s.GetPanel(), 7);
        EXPECT_EQ(Coordinates(mirror)[0], (std::vector<double>(c.out, c.out + 4)));
        // 1 and 2 swap except in a fan-cut zone; materials stay this half's own.
        EXPECT_EQ(mirror.GetAlignments(), c.alignments);
        EXPECT_EQ(mirror.GetMaterials(), (std::vector<int>{0, 0}));
        // The curve form mirrored as the new style needs it.
        EXPECT_TRUE(s.IsUserCurved());
        const bool flipsDepth = c.to == PanelEnums::ZONE_CROSS_CUT || c.to == PanelEnums::ZONE_VERTICAL;
        EXPECT_EQ(s.GetDepth(), flipsDepth ? -300.0 : 300.0);
        EXPECT_DOUBLE_EQ(s.GetPosition(), c.to == PanelEnums::ZONE_FAN_CUT ? 0.7 : 0.3);
    }
}

TEST(CSailZoneContentsRadialTest, TheRecordedLayoutAndSpreadReplayOnTheZone)
{
    for (bool byAngle : {false, true}) {
        SCOPED_TRACE(byAngle ? "by angle" : "by count");
        RadialBand b(PanelEnums::ZONE_RADIAL_AFT);
        CSailZoneContents& z = b.Contents();
        if (byAngle)
            z.AddRadialPanelsAft(&b.Zone(), 0, 12.0, SEAM_CALC_ANGLE, 1.5, 150.0, 0, 0,
                                 PanelEnums::MATERIAL_ALIGNMENT_1);
        else
            z.AddRadialPanelsAft(&b.Zone(), 5, 0.0, SEAM_CALC_COUNT, 1.2, 150.0, 0, 0,
                                 PanelEnums::MATERIAL_ALIGNMENT_1);
        z.SpreadRadialCornerAft(&b.Zone(), 0.1, 0.1, 0.0, CSailZoneContents::SPREAD_BOTH, false);
        const CSeamCutRecord& r = b.Zone().GetSeamScriptData();
        EXPECT_TRUE(r.isValid);
        EXPECT_EQ(r.zoneStyle, PanelEnums::ZONE_RADIAL_AFT);
        EXPECT_EQ(r.spacingAngle, byAngle ? 12.0 : 0.0);
        EXPECT_EQ(r.endPosition, 150.0);
        const std::vector<std::vector<double>> before = Coordinates(z);
        ASSERT_GE(before.size(), 3u);

        z.DeleteAll();
        b.Zone().GetSeamScriptData().Execute(&b.Zone());
        EXPECT_EQ(Coordinates(z), before);
        EXPECT_EQ(z.GetAlignments(), std::vector<int>(before.size() + 1, 1));
    }
}

} // namespace
