// The legacy sails' girth tables and luff camber, and the circular-arc functions they
// rest on, on a mainsail and a headsail computed from their stored records.
#include "legacy/model/CSail.h"
#include "LegacyDesigns.h"
#include "platform/CapturingMessageSink.h"
#include "platform/InvalidArgException.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

std::vector<point2d> GirthTestKnots(const CStaticSpline2d& table)
{
    std::vector<point2d> knots;
    for (int i = 0; i < table.GetKnots().GetSize(); ++i)
        knots.push_back(table.GetKnots().GetAt(i));
    return knots;
}

} // namespace

TEST(CSailGirthTest, ArcFunctions)
{
    platform::CapturingMessageSink sink;
    EXPECT_NEAR(ChordFromArc(1, 0.1), 0.97424, 5e-6);
    EXPECT_EQ(CamberFromArcRatio(1.0), 0);
    EXPECT_EQ(CamberFromArcRatio(1.001), 0);
    // The first angle already overshoots; the one-sided loop ends before correcting.
    EXPECT_NEAR(CamberFromArcRatio(1.2), 0.28413, 5e-6);
    for (double x = 1.002; x <= 1.1; x += 0.002)
        EXPECT_NEAR(ChordFromArc(x, CamberFromArcRatio(x)), 1, 0.001) << x;
    EXPECT_TRUE(sink.Beeps().empty());

    // A half-angle that never settles beeps once after its 42 corrections and still
    // answers with the last angle.
    const double chord = ChordFromArc(1, 3.0);
    EXPECT_EQ(sink.Beeps().size(), 1u);
    EXPECT_EQ(sink.Beeps()[0], MB_OK);
    EXPECT_FALSE(std::isnan(chord));
}

TEST(CSailGirthTest, HeadsailTablesKeyedByStationHeightsFromTheTack)
{
    auto sail = legacydesigns::GenoaFromRecord();
    ASSERT_EQ(sail->Initialise(), 1);
    EXPECT_EQ(sail->girthTablesDirty, 1);
    sail->ComputeGirthTables();
    EXPECT_EQ(sail->girthTablesDirty, 0);
    const auto excess = GirthTestKnots(sail->girthExcessTable);
    ASSERT_EQ(excess.size(), 6u);
    EXPECT_EQ(excess[0].x, sail->tack.z);
    EXPECT_EQ(excess[0].y, 0);
    EXPECT_EQ(excess[5].x, sail->head.z);
    const auto girth = GirthTestKnots(sail->girthTable);
    const auto chord = GirthTestKnots(sail->chordTable);
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(girth[static_cast<size_t>(i)].x, sail->head.z * i / 5, 1e-9);
        EXPECT_GE(girth[static_cast<size_t>(i)].y, chord[static_cast<size_t>(i)].y - 1e-9) << i;
    }
    EXPECT_EQ(GirthTestKnots(sail->luffOffsetTable)[0].y, 0);

    // A second call without a new Initialise changes nothing, even when the shape has.
    sail->base.shape->sections[2].height = 0.45;
    sail->ComputeGirthTables();
    EXPECT_EQ(GirthTestKnots(sail->girthTable)[2].x, girth[2].x);
    // Once dirty: keys at the station heights, values still measured at the fifths.
    sail->girthTablesDirty = 1;
    sail->ComputeGirthTables();
    EXPECT_NEAR(GirthTestKnots(sail->girthTable)[2].x, sail->head.z * 0.45, 1e-9);
    EXPECT_EQ(GirthTestKnots(sail->girthTable)[2].y, girth[2].y);

    // A flat foot takes the first station's arc ratio.
    sail->base.shape->foot.depth = 0;
    sail->girthTablesDirty = 1;
    sail->ComputeGirthTables();
    const auto ratio = GirthTestKnots(sail->arcRatioTable);
    EXPECT_EQ(ratio[0].y, ratio[1].y);
}

TEST(CSailGirthTest, MainTablesStartAtZeroAndRestoreTheFootBlend)
{
    auto sail = legacydesigns::MainFromRecord();
    ASSERT_EQ(sail->Initialise(), 1);
    const double blend = sail->footBlendHeight;
    sail->ComputeGirthTables();
    EXPECT_EQ(sail->footBlendHeight, blend);
    const auto excess = GirthTestKnots(sail->girthExcessTable);
    EXPECT_EQ(excess[0].x, 0);
    // The bend offsets over evenly spaced points: 0 at the foot and head, 3 inches at
    // mid-height.
    const auto bend = GirthTestKnots(sail->luffOffsetTable);
    EXPECT_NEAR(bend[0].y, 0, 1e-9);
    EXPECT_GT(bend[2].y, 2);

    // A bend of fewer than four points counts as straight instead of reading outside
    // the look-up's range.
    CBend& points = *sail->GetBend();
    points.DeletePoints();
    points.AddPoint(new CHtP(0, 0, 0));
    points.AddPoint(new CHtP(2, 0, 1));
    sail->girthTablesDirty = 1;
    EXPECT_NO_THROW(sail->ComputeGirthTables());
    for (const point2d& k : GirthTestKnots(sail->luffOffsetTable))
        EXPECT_EQ(k.y, 0);
}

TEST(CSailGirthTest, HeadsailLuffCamberKeepsItsEndsAndOverwritesTheSag)
{
    platform::CapturingMessageSink sink;
    auto sail = legacydesigns::GenoaFromRecord();
    double cambers[6] = {};
    double sag = 0;
    double g = 15;
    double q = 4000;
    double twist = 10;
    EXPECT_THROW(sail->ComputeLuffCamber(0.08, cambers, &sag, &g, &q, &twist), CInvalidArgException);
    ASSERT_EQ(sail->Initialise(), 1);
    sail->ComputeGirthTables();
    sail->maxSag = -1;
    sail->ComputeLuffCamber(0.08, cambers, &sag, &g, &q, &twist);
    EXPECT_TRUE(sink.Beeps().empty()) << "the refinement settled";
    EXPECT_EQ(cambers[0], 0.08);
    EXPECT_GT(sail->maxSag, 0);
    EXPECT_GT(sag, 0);
    EXPECT_LT(sag, sail->maxSag) << "a larger q, a smaller sag";
    for (int i = 1; i < 6; ++i)
        EXPECT_TRUE(cambers[i] > 0 && cambers[i] < 0.3) << i << " " << cambers[i];

    // With q and g of the sag record the ratio is 1: the head's first estimate does
    // not depend on the luff offsets.
    const CSag& record = static_cast<CGenoaShape&>(*sail->base.shape).sag;
    double q1 = record.sagValue5;
    double g1 = record.sagValue4;
    sail->ComputeLuffCamber(0.08, cambers, &sag, &g1, &q1, &twist);
    const double head = cambers[5];
    double heights[6];
    double offsets[6];
    for (int i = 0; i < 6; ++i) {
        heights[i] = sail->luffOffsetTable.GetKnots().GetAt(i).x;
        offsets[i] = 10 + i;
    }
    sail->luffOffsetTable.SetPoints(heights, offsets);
    sail->ComputeLuffCamber(0.08, cambers, &sag, &g1, &q1, &twist);
    EXPECT_NEAR(cambers[5], head, 1e-12);
    // A refinement that does not settle beeps once per call and still answers.
    EXPECT_LE(sink.Beeps().size(), 2u);
}

TEST(CSailGirthTest, MainLuffCamberFromTheTables)
{
    auto sail = legacydesigns::MainFromRecord();
    double cambers[6] = {0.1};
    EXPECT_THROW(sail->ComputeLuffCamber(1, cambers, nullptr, nullptr, nullptr, nullptr), CInvalidArgException);
    ASSERT_EQ(sail->Initialise(), 1);
    sail->ComputeGirthTables();
    // The stored foot camber and bend factor: every girth's arc over the chord as it is.
    cambers[0] = sail->base.shape->sections[0].camber;
    sail->ComputeLuffCamber(sail->GetBend()->bendValue1, cambers, nullptr, nullptr, nullptr, nullptr);
    for (int i = 1; i < 6; ++i) {
        const double h = sail->head.z * i / 5;
        const double ratio = sail->arcRatioTable.Evaluate(h).y * sail->girthTable.Evaluate(h).y /
                             sail->chordTable.Evaluate(h).y;
        EXPECT_NEAR(cambers[i], CamberFromArcRatio(ratio), 1e-12) << i;
    }
    // More mast bend lengthens the chord: flatter sections.
    double bent[6] = {cambers[0]};
    sail->ComputeLuffCamber(sail->GetBend()->bendValue1 + 1, bent, nullptr, nullptr, nullptr, nullptr);
    EXPECT_LT(bent[2], cambers[2]);
}
