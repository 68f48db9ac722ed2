// The hull and coach surfaces: patch counts per section type, the raked stem and
// stern, the chine, the section tangents, the deck queries, the orientation of the
// chine hull's end caps and deep copies.
#include "hull/CoachGeometry.h"
#include "hull/HullGeometry.h"
#include "hull/real_coach_data.h"
#include "hull/real_hull_data.h"

#include "geometry/curves/BezierChain.h"
#include "geometry/curves/CubicBezierPatch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

real_hull_data Mono(int sectionType)
{
    real_hull_data h;
    h.sectionType = sectionType;
    h.UpdatePoints();
    return h;
}

Point3i Station(BezierChain* chain, int i)
{
    int n = 0;
    return chain->GetPoints(n)[i];
}

} // namespace

TEST(HullGeometryTest, PatchCountsAndRakedEnds)
{
    HullGeometry g;
    g.build(Mono(0));
    EXPECT_EQ(g.deckPatches.size(), 4u);
    EXPECT_EQ(g.hullPatches.size(), 6u);
    EXPECT_FALSE(g.hasChine);
    EXPECT_EQ(g.chineLine, nullptr);
    EXPECT_EQ(Station(g.keelLine, 0), Point3i(static_cast<int>(std::tan(0.4) * 105000), 0, -5000));
    EXPECT_EQ(Station(g.keelLine, 4).x, static_cast<int>(960000 + std::tan(0.3) * 90000));
    EXPECT_EQ(Station(g.sheerLine, 2), Point3i(576000, 165000, 84000));

    g.cleanup();
    EXPECT_TRUE(g.deckPatches.empty() && g.hullPatches.empty() && g.sectionCurves.empty());
    g.build(Mono(4));
    EXPECT_EQ(g.deckPatches.size(), 4u);
    EXPECT_EQ(g.hullPatches.size(), 11u);
    ASSERT_NE(g.chineLine, nullptr);
    const Point3i keelBow = Station(g.keelLine, 0);
    EXPECT_EQ(Station(g.chineLine, 0), Point3i(keelBow.x, -100, keelBow.z));
    // Station 2: 0.8 of the half-breadth, 0.8 of the way from deck (84000) to keel (-50000).
    EXPECT_EQ(Station(g.chineLine, 2), Point3i(576000, 132000, static_cast<int>(84000 - 134000 * 0.8)));
}

TEST(HullGeometryTest, KeelTangentsFollowTheSectionType)
{
    struct Case {
        int type;
        int station;
        int y;
    };
    const Case cases[] = {
        {0, 2, -165000},
        {2, 2, -10 * 165000 / 4},
        {2, 4, -6 * 150000 / 4},
        {3, 1, -165000}, // 5/4 of 132000
        {3, 3, -3 * 158000 / 2},
    };
    for (const Case& c : cases) {
        HullGeometry g;
        g.build(Mono(c.type));
        EXPECT_EQ(g.endTangents[c.station], Point3i(0, c.y, 0)) << c.type << " " << c.station;
    }
    HullGeometry one;
    one.build(Mono(1));
    EXPECT_EQ(one.startTangents[2], Point3i(0, -1000, 2 * -50000));
    EXPECT_EQ(one.startTangents[0], Point3i(0, 0, -1250));
    EXPECT_EQ(one.startTangents[4].y, -1000);

    // A section type beyond the chine builds with the tangents and depths it holds.
    HullGeometry odd;
    odd.build(Mono(7));
    EXPECT_EQ(odd.endTangents[2], Point3i(0, 0, 0));
    EXPECT_EQ(odd.depths[2], 0);
    EXPECT_EQ(odd.hullPatches.size(), 6u);
}

TEST(HullGeometryTest, DeckQueriesAnswerOnlyAlongTheDeck)
{
    HullGeometry g;
    g.build(Mono(0));
    int z = -7;
    EXPECT_EQ(g.getDeckHeight(-1, z), 0);
    EXPECT_EQ(g.getDeckHeight(960000, z), 0);
    EXPECT_EQ(g.getDeckHeight(2000000, z), 0);
    EXPECT_EQ(z, -7);
    // Not interpolated: the height of the first 0.1-step sample aft of x.
    BezierCurve* first = g.deckCentreLine->GetCurve().front();
    ASSERT_EQ(g.getDeckHeight(0, z), 1);
    EXPECT_EQ(z, first->Evaluate(0.1).z);
    ASSERT_EQ(g.getDeckHeight(500000, z), 1);
    EXPECT_GT(z, 83000);
    EXPECT_LT(z, 86000);

    int y = -7;
    ASSERT_EQ(g.getDeckWidth(0, y), 1);
    EXPECT_EQ(y, 2500);
    ASSERT_EQ(g.getDeckWidth(576000, y), 1);
    EXPECT_EQ(y, 165000);
    y = -7;
    EXPECT_EQ(g.getDeckWidth(960000, y), 0);
    EXPECT_EQ(g.getDeckWidth(-5, y), 0);
    EXPECT_EQ(y, -7);

    HullGeometry empty;
    EXPECT_EQ(empty.getDeckHeight(100, z), 0);
    EXPECT_EQ(empty.getDeckWidth(100, y), 0);
}

TEST(HullGeometryTest, ChineEndCapsKeepTheBoundaryOrientation)
{
    HullGeometry g;
    g.build(Mono(4));
    const Point3i t0 = Station(g.deckCentreLine, 0);
    const Point3i s0 = Station(g.sheerLine, 0);
    const Point3i k0 = Station(g.keelLine, 0);
    const Point3i c0 = Station(g.chineLine, 0);
    // The bow cap: first T0 to K'0, second S0 to C0, so its corners sit at the four
    // station points and the lower section curve closes it from K'0 to C0.
    CubicBezierPatch* bow = g.hullPatches[8];
    EXPECT_EQ(bow->GetBottomLeft(), t0);
    EXPECT_EQ(bow->GetBottomRight(), k0);
    EXPECT_EQ(bow->GetTopLeft(), s0);
    EXPECT_EQ(bow->GetTopRight(), c0);
    // The lower stern cap closes from K'4 to the middle of the lower section curve.
    const Point3i k4 = Station(g.keelLine, 4);
    CubicBezierPatch* stern = g.hullPatches[9];
    EXPECT_EQ(stern->GetBottomRight(), k4);
    EXPECT_EQ(stern->GetTopLeft(), Station(g.chineLine, 4));
}

TEST(HullGeometryTest, CopiesOwnTheirOwnSurfaces)
{
    auto original = std::make_unique<HullGeometry>();
    original->build(Mono(4));
    HullGeometry copy(*original);
    ASSERT_EQ(copy.hullPatches.size(), 11u);
    EXPECT_NE(copy.hullPatches[0], original->hullPatches[0]);
    EXPECT_NE(copy.chineLine, original->chineLine);
    const Point3i corner = original->hullPatches[3]->GetTopRight();
    original.reset();
    EXPECT_EQ(copy.hullPatches[3]->GetTopRight(), corner);
    int y = 0;
    EXPECT_EQ(copy.getDeckWidth(0, y), 1);

    HullGeometry assigned;
    assigned.build(Mono(0));
    assigned = copy;
    EXPECT_EQ(assigned.hullPatches.size(), 11u);
    HullGeometry moved(std::move(assigned));
    EXPECT_EQ(moved.hullPatches.size(), 11u);
    EXPECT_TRUE(assigned.hullPatches.empty());
}

TEST(HullGeometryTest, CoachRoofHasEndFacesThenSideAndRoofPerSegment)
{
    real_coach_data c;
    CoachGeometry g;
    g.build(c);
    ASSERT_EQ(g.roofPatches.size(), 8u);
    EXPECT_EQ(g.roofBezierPatches.size(), 8u);
    const Point3i b0 = c.cFwdBase.point;
    const Point3i r0(c.cFwd.point.x, 0, b0.z + c.ridgeHeights[0]);
    // The front face: F = (B0.x, 0, B0.z) to the ridge, then the side line B0 to E0.
    EXPECT_EQ(g.roofPatches[0]->GetBottomLeft(), Point3i(b0.x, 0, b0.z));
    EXPECT_EQ(g.roofPatches[0]->GetBottomRight(), r0);
    EXPECT_EQ(g.roofPatches[0]->GetTopLeft(), b0);
    EXPECT_EQ(g.roofPatches[1]->GetBottomLeft(), c.cAftBase.point);
    // The side of the first segment stands on the base points.
    EXPECT_EQ(g.roofPatches[2]->GetBottomLeft(), b0);
    EXPECT_EQ(g.roofPatches[2]->GetBottomRight(), c.cFwd.point);

    CoachGeometry copy(g);
    g.cleanup();
    EXPECT_TRUE(g.roofPatches.empty());
    EXPECT_EQ(copy.roofPatches.size(), 8u);
    EXPECT_EQ(copy.roofPatches[2]->GetBottomLeft(), b0);
}
