// UD-tape groups placed on a mold by style and source, scaled to another mold, and
// edited by their handles and outline.
#include "fibres/CUDTapeGroup.h"

#include "fibres/CUDTapePath.h"
#include "fibres/library/CUDTapeMachine.h"
#include "geometry/GeomUtil.h"
#include "support/ArchiveBytes.h"
#include "support/TestMold.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace udtape_group_place_test {

using testsupport::TestMold;

// Foot 4 m, luff 9 m, the leech from the clew to 1 m aft of the luff at the head.
constexpr double kFoot = 400000, kLuff = 900000, kHeadAft = 100000;
constexpr double kHalfFoot = 200000;

TestMold& PlaceMold()
{
    static TestMold mold(kFoot, kLuff, kHeadAft);
    return mold;
}

CUDTapeGroup Placed(UDTapeGroupStyle style, UDTapeGroupSource source, bool outline = false,
                    CSailMold* mold = &PlaceMold())
{
    CUDTapeGroup g;
    g.InitGroup(mold, style, source, UDTAPE_DEST_CLEW, 0, outline, nullptr);
    return g;
}

void ExpectNear(const Point2d& a, const Point2d& b, double tol, const char* what)
{
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
}

// Restores the clearance whatever a test sets it to.
struct PlaceClearanceScope {
    ~PlaceClearanceScope() { CUDTapeGroup::EDGE_OFFSET_FROM_SAIL = 5000.0; }
};

TEST(CUDTapeGroupPlaceTest, RadialEdgesAreFittedOutsideTheSailEdgesWithTheClearance)
{
    PlaceClearanceScope restore;
    // From the tack: edge 1 along the foot and edge 2 up the luff, each half the foot
    // long and 50 mm outside; with no clearance both touch.
    for (double clearance : {5000.0, 0.0, 5000.9}) {
        CUDTapeGroup::EDGE_OFFSET_FROM_SAIL = clearance;
        const CUDTapeGroup g = Placed(UDTAPE_RADIAL, UDTAPE_SRC_TACK);
        const double c = std::trunc(clearance);
        ExpectNear(g.GetEdgePoint(1), Point2d(-10000, -c), 1e-6, "edge 1 start");
        ExpectNear(g.GetEdgePoint(2), Point2d(-10000 + kHalfFoot, -c), 1e-6, "edge 1 end");
        ExpectNear(g.GetEdgePoint(3), Point2d(-c, 10000), 1e-6, "edge 2 start");
        ExpectNear(g.GetEdgePoint(4), Point2d(-c, 10000 + kHalfFoot), 1e-6, "edge 2 end");
    }
    // A clearance beyond the int range is held at the largest one.
    CUDTapeGroup::EDGE_OFFSET_FROM_SAIL = 1e300;
    const CUDTapeGroup far = Placed(UDTAPE_RADIAL, UDTAPE_SRC_TACK);
    EXPECT_TRUE(std::isfinite(far.GetEdgePoint(1).y));
}

TEST(CUDTapeGroupPlaceTest, ParallelSourcesLieSquareOrAlongTheirEdgesBelowOrBesideTheSail)
{
    const Point2d leechVector(kHeadAft - kFoot, kLuff);
    const Point2d leech = leechVector / leechVector.norm();
    {
        const CUDTapeGroup g = Placed(UDTAPE_PARALLEL, UDTAPE_SRC_WATER_PARALLEL);
        ExpectNear(g.GetEdgePoint(1), Point2d(-10000, -5000), 1e-6, "water start");
        ExpectNear(g.GetEdgePoint(2), Point2d(-10000 + kHalfFoot, -5000), 1e-6, "water end, level");
    }
    {
        const CUDTapeGroup g = Placed(UDTAPE_PARALLEL, UDTAPE_SRC_LUFF_90);
        ExpectNear(g.GetEdgePoint(1), Point2d(0, -5000), 1e-6, "luff 90 start");
        ExpectNear(g.GetEdgePoint(2), Point2d(kHalfFoot, -5000), 1e-6, "luff 90 end");
    }
    {
        // Square to the leech, 50 mm from the nearer foot end and below the foot.
        const CUDTapeGroup g = Placed(UDTAPE_PARALLEL, UDTAPE_SRC_LEECH_90);
        const Point2d a = g.GetEdgePoint(1), b = g.GetEdgePoint(2);
        EXPECT_NEAR((b - a).dot(leech), 0.0, 1e-6);
        EXPECT_NEAR((b - a).norm(), kHalfFoot, 1e-6);
        const double toClew = GeomUtil::LinePointDistanceProjected(a, b, Point2d(kFoot, 0));
        const double toTack = GeomUtil::LinePointDistanceProjected(a, b, Point2d(0, 0));
        EXPECT_NEAR(std::min(toClew, toTack), 5000.0, 1.0);
        EXPECT_LT(std::max(a.y, b.y), 0.0);
    }
    {
        // Fitted to the luff, then turned to run from its lower to its upper point.
        const CUDTapeGroup g = Placed(UDTAPE_PARALLEL, UDTAPE_SRC_LUFF_PARALLEL);
        ExpectNear(g.GetEdgePoint(1), Point2d(-5000, 0), 1e-6, "luff parallel lower");
        ExpectNear(g.GetEdgePoint(2), Point2d(-5000, kHalfFoot), 1e-6, "luff parallel upper");
    }
    {
        const CUDTapeGroup g = Placed(UDTAPE_PARALLEL, UDTAPE_SRC_LEECH_PARALLEL);
        const Point2d a = g.GetEdgePoint(1), b = g.GetEdgePoint(2);
        EXPECT_NEAR(std::fabs((b - a).perp_dot(leech)), 0.0, 1e-6);
        EXPECT_NEAR(GeomUtil::LinePointDistanceProjected(a, b, Point2d(kFoot, 0)), 5000.0, 2.0);
    }
    {
        // Reef ends and batten ends as the mold gives them; no fitting.
        const CUDTapeGroup reef = Placed(UDTAPE_PARALLEL, UDTAPE_SRC_REEF);
        ExpectNear(reef.GetEdgePoint(1), Point2d(0, 270000), 1e-6, "reef luff end");
        ExpectNear(reef.GetEdgePoint(2), Point2d(PlaceMold().LeechX(270000), 270000), 1.0, "reef leech end");
        const CUDTapeGroup batten = Placed(UDTAPE_PARALLEL, UDTAPE_SRC_BATTEN);
        ExpectNear(batten.GetEdgePoint(1), Point2d(0, 360000), 1e-6, "batten luff end");
        ExpectNear(batten.GetEdgePoint(2), Point2d(PlaceMold().LeechX(405000), 405000), 1e-6, "batten leech end");
    }
}

// The place mold's mirror image: clew and aft head point left of the tack, as on a
// flipped panel mold.
TestMold& MirroredPlaceMold()
{
    static TestMold mold(-kFoot, kLuff, -kHeadAft);
    return mold;
}

Point2d Mirrored(const Point2d& p) { return Point2d(-p.x, p.y); }

TEST(CUDTapeGroupPlaceTest, OnAMirroredMoldGroupsArePlacedAsTheMirrorImage)
{
    // Parallel styles turn edge 1 round so that the sail stays on its left, where the
    // paths and the patch go: their ends, and the patch corners pairwise, change places.
    struct Case {
        UDTapeGroupStyle style;
        UDTapeGroupSource source;
    };
    const Case cases[] = {
        {UDTAPE_RADIAL, UDTAPE_SRC_TACK},
        {UDTAPE_RADIAL, UDTAPE_SRC_CLEW},
        {UDTAPE_RADIAL, UDTAPE_SRC_HEAD},
        {UDTAPE_RADIAL, UDTAPE_SRC_REEF_LUFF},
        {UDTAPE_RADIAL, UDTAPE_SRC_REEF_LEECH},
        {UDTAPE_RADIAL_PATCH, UDTAPE_SRC_TACK},
        {UDTAPE_RADIAL_PATCH, UDTAPE_SRC_CLEW},
        {UDTAPE_RADIAL_PATCH, UDTAPE_SRC_HEAD},
        {UDTAPE_PARALLEL, UDTAPE_SRC_REEF},
        {UDTAPE_PARALLEL, UDTAPE_SRC_BATTEN},
        {UDTAPE_PARALLEL, UDTAPE_SRC_FOOT_PARALLEL},
        {UDTAPE_PARALLEL, UDTAPE_SRC_WATER_PARALLEL},
        {UDTAPE_PARALLEL, UDTAPE_SRC_LEECH_90},
        {UDTAPE_PARALLEL, UDTAPE_SRC_LUFF_90},
        {UDTAPE_PARALLEL, UDTAPE_SRC_LUFF_PARALLEL},
        {UDTAPE_PARALLEL, UDTAPE_SRC_LEECH_PARALLEL},
        {UDTAPE_PARALLEL_PATCH, UDTAPE_SRC_FOOT_PARALLEL},
        {UDTAPE_PARALLEL_PATCH, UDTAPE_SRC_LUFF_PARALLEL},
        {UDTAPE_PARALLEL_PATCH, UDTAPE_SRC_LEECH_PARALLEL},
    };
    CUDTapeMachine machine;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "style " << c.style << " source " << c.source);
        CUDTapeGroup plain = Placed(c.style, c.source, true);
        CUDTapeGroup mirror = Placed(c.style, c.source, true, &MirroredPlaceMold());
        const bool parallel = c.style == UDTAPE_PARALLEL || c.style == UDTAPE_PARALLEL_PATCH;
        const int ends[2][4] = {{1, 2, 3, 4}, {2, 1, 3, 4}};
        for (int i = 1; i <= (parallel ? 2 : 4); ++i)
            ExpectNear(mirror.GetEdgePoint(i), Mirrored(plain.GetEdgePoint(ends[parallel][i - 1])), 1.0, "edge point");
        const std::vector<Point2d>& a = plain.GetOutline().GetPoints();
        const std::vector<Point2d>& b = mirror.GetOutline().GetPoints();
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < b.size(); ++i)
            ExpectNear(b[i], Mirrored(a[parallel ? i ^ 1u : i]), 1.0, "outline point");

        // So the paths are the mirror image too, run the other way for parallel styles.
        plain.SetNumPaths(c.style == UDTAPE_PARALLEL ? 0 : 5);
        mirror.SetNumPaths(c.style == UDTAPE_PARALLEL ? 0 : 5);
        plain.UpdatePaths(&PlaceMold(), &machine);
        mirror.UpdatePaths(&MirroredPlaceMold(), &machine);
        ASSERT_EQ(mirror.GetPaths().size(), plain.GetPaths().size());
        EXPECT_FALSE(plain.GetPaths().empty());
        for (size_t i = 0; i < plain.GetPaths().size(); ++i) {
            const CUDTapePath& p = *plain.GetPaths()[i];
            const CUDTapePath& q = *mirror.GetPaths()[i];
            ExpectNear(q.GetOrig(), Mirrored(parallel ? p.GetEnd() : p.GetOrig()), 2.0, "path start");
            ExpectNear(q.GetEnd(), Mirrored(parallel ? p.GetOrig() : p.GetEnd()), 2.0, "path end");
        }
    }
}

TEST(CUDTapeGroupPlaceTest, MissingReefsBattensAndSpreadersLeaveZerosOrThePreviousPoints)
{
    TestMold bare(kFoot, kLuff, kHeadAft);
    bare.reefs = bare.battens = 0;
    CUDTapeGroup g;
    g.SetEdgePoint(1, Point2d(1, 2));
    g.SetEdgePoint(2, Point2d(3, 4));
    g.InitGroup(&bare, UDTAPE_PARALLEL, UDTAPE_SRC_BATTEN, UDTAPE_DEST_CLEW, 0, false, nullptr);
    ExpectNear(g.GetEdgePoint(1), Point2d(1, 2), 0, "batten start kept");
    ExpectNear(g.GetEdgePoint(2), Point2d(3, 4), 0, "batten end kept");
    g.InitGroup(&bare, UDTAPE_PARALLEL, UDTAPE_SRC_REEF, UDTAPE_DEST_CLEW, 0, false, nullptr);
    ExpectNear(g.GetEdgePoint(2), Point2d(0, 0), 0, "no reef");
    // The spreader box is 5 % of the luff about a mark at the origin.
    g.InitGroup(&bare, UDTAPE_PARALLEL, UDTAPE_SRC_SPREADER, UDTAPE_DEST_CLEW, 0, false, nullptr);
    ExpectNear(g.GetEdgePoint(1), Point2d(-45000, -45000), 0, "no spreader");
    // A radial group from a missing reef: every "toward" point from the origin to
    // itself is the origin.
    g.InitGroup(&bare, UDTAPE_RADIAL_PATCH, UDTAPE_SRC_REEF_LEECH, UDTAPE_DEST_CLEW, 0, false, nullptr);
    ExpectNear(g.GetEdgePoint(4), Point2d(0, 0), 0, "toward itself");
}

TEST(CUDTapeGroupPlaceTest, PatchesOutlinesEllipsesAndTheMachineOverlap)
{
    {
        // From the head: point 1 at the forward head, point 3 at the aft head, edges a
        // tenth of the luff down the luff and the leech.
        CUDTapeGroup g = Placed(UDTAPE_RADIAL_PATCH, UDTAPE_SRC_HEAD, true);
        ExpectNear(g.GetEdgePoint(1), Point2d(0, kLuff), 0, "head fwd");
        ExpectNear(g.GetEdgePoint(2), Point2d(0, kLuff - 90000), 1e-6, "down the luff");
        ExpectNear(g.GetEdgePoint(3), Point2d(kHeadAft, kLuff), 0, "head aft");
        EXPECT_NEAR((g.GetEdgePoint(4) - g.GetEdgePoint(3)).norm(), 90000, 1e-6);
        ASSERT_FALSE(g.GetOutline().GetPoints().empty());
        ExpectNear(g.GetOutline().GetPoints().front(), g.GetEdgePoint(2), 0, "outline from point 2");
        EXPECT_FALSE(g.GetOutline().GetSurfacePoints().empty());
    }
    {
        // The Luff Parallel rectangle is flipped to lie on the sail.
        const CUDTapeGroup plain = Placed(UDTAPE_PARALLEL_PATCH, UDTAPE_SRC_FOOT_PARALLEL, true);
        const CUDTapeGroup flipped = Placed(UDTAPE_PARALLEL_PATCH, UDTAPE_SRC_LUFF_PARALLEL, true);
        CUDTapeOutline expected;
        expected.InitOutline(flipped.GetEdgePoint(1), flipped.GetEdgePoint(2), UDTAPE_PARALLEL_PATCH, true);
        EXPECT_EQ(flipped.GetOutline().GetPoints(), expected.GetPoints());
        EXPECT_FALSE(plain.GetOutline().GetPoints().empty());
    }
    {
        const CUDTapeGroup g = Placed(UDTAPE_PARALLEL_ELLIPSE, UDTAPE_SRC_FOOT_PARALLEL, true);
        ExpectNear(g.GetEllipseCorner(1), g.GetEdgePoint(1), 0, "corner 1");
        ExpectNear(g.GetEllipseCorner(2), g.GetEdgePoint(1) + Point2d(90000, 90000), 0, "corner 2");
    }
    {
        // The last active tow's overlap, for parallel styles only.
        CUDTapeMachine machine;
        machine.SetSpacing(4000, 14);
        CUDTapeGroup g;
        g.InitGroup(&PlaceMold(), UDTAPE_PARALLEL, UDTAPE_SRC_FOOT_PARALLEL, UDTAPE_DEST_CLEW, 0, false, &machine);
        EXPECT_EQ(g.GetOverlap(), machine.GetTowWidth() - 4000);
        CUDTapeGroup r;
        r.InitGroup(&PlaceMold(), UDTAPE_RADIAL, UDTAPE_SRC_TACK, UDTAPE_DEST_CLEW, 0, false, &machine);
        EXPECT_EQ(r.GetOverlap(), 0);
        EXPECT_EQ(r.GetSavedLuffLength(), kLuff);
        EXPECT_EQ(r.GetSavedFootLength(), kFoot);
        ExpectNear(r.GetSavedEdgePoint(4), r.GetEdgePoint(4), 0, "saved placement");
    }
}

TEST(CUDTapeGroupPlaceTest, FiberGroupsScaleTheirCurvesToTheMold)
{
    const CUDTapeGroup g = Placed(UDTAPE_FIBER, UDTAPE_SRC_CLEW);
    // Clew to clew: curve 1 along the foot to 90 %, curve 2 up the leech to 10 %.
    ExpectNear(g.GetEdgePoint(1), Point2d(kFoot, 0), 1e-6, "curve 1 start");
    ExpectNear(g.GetEdgePoint(2), Point2d(0.9 * kFoot, 0), 1e-6, "curve 1 end");
    ExpectNear(g.GetEdgePoint(4), Point2d(PlaceMold().LeechX(90000), 90000), 1e-6, "curve 2 end");
    EXPECT_NEAR(g.GetEdgeCurve(2).GetControlPoint(3).z, 90000, 1e-6);
}

TEST(CUDTapeGroupPlaceTest, PointsInEdgeCoordinates)
{
    CUDTapeGroup g;
    const struct {
        Point2d e[4];
        Point2d p, uv;
    } cases[] = {
        {{{0, 0}, {2, 0}, {5, 5}, {5, 9}}, {1, 2}, {0.5, 0.5}},        // edge 1 level
        {{{0, 0}, {0, 2}, {5, 5}, {9, 5}}, {2, 1}, {0.5, 0.5}},        // edge 1 upright
        {{{1, 1}, {3, 3}, {0, 0}, {-1, 1}}, {4, 2}, {1.0, -1.0}},      // skew
        {{{1, 1}, {1, 1}, {0, 0}, {-1, 1}}, {4, 2}, {0.0, 0.0}},       // no edge 1
        {{{0, 0}, {2, 2}, {0, 0}, {4, 4}}, {4, 2}, {0.0, 0.0}},        // parallel edges
    };
    for (const auto& c : cases) {
        for (int i = 0; i < 4; ++i)
            g.SetEdgePoint(i + 1, c.e[i]);
        ExpectNear(g.GetPointInEdgeCoordinates(c.p), c.uv, 1e-12, "edge coordinates");
    }
}

TEST(CUDTapeGroupPlaceTest, ScaledToTheSameMoldAnEditedRadialGroupStaysWhereItWas)
{
    for (TestMold* mold : {&PlaceMold(), &MirroredPlaceMold()}) {
        for (UDTapeGroupSource source : {UDTAPE_SRC_TACK, UDTAPE_SRC_CLEW, UDTAPE_SRC_HEAD}) {
            SCOPED_TRACE(::testing::Message() << "mirrored " << (mold == &MirroredPlaceMold()) << " source " << source);
            CUDTapeGroup g = Placed(UDTAPE_RADIAL_PATCH, source, true, mold);
            g.UpdateSelectPoint(g.GetEdgePoint(2) + Point2d(3000, 7000), 1, fiberSelType_t{0}, false);
            g.MoveGroup(Point2d(20000, 10000));
            g.SetPathsDirty(false);
            const CUDTapeGroup before(g);
            g.ScaleToMold(mold);
            for (int i = 1; i <= 4; ++i)
                ExpectNear(g.GetEdgePoint(i), before.GetEdgePoint(i), 1e-6, "edge point");
            ASSERT_EQ(g.GetOutline().GetPoints().size(), before.GetOutline().GetPoints().size());
            for (size_t i = 0; i < before.GetOutline().GetPoints().size(); ++i)
                ExpectNear(g.GetOutline().GetPoints()[i], before.GetOutline().GetPoints()[i], 1e-6, "outline point");
            EXPECT_TRUE(g.GetPathsDirty());
        }
    }
}

TEST(CUDTapeGroupPlaceTest, ScaledOntoTheMirroredMoldAnEditedRadialGroupIsItsMirrorImage)
{
    for (UDTapeGroupStyle style : {UDTAPE_RADIAL, UDTAPE_RADIAL_PATCH})
        for (UDTapeGroupSource source : {UDTAPE_SRC_TACK, UDTAPE_SRC_CLEW, UDTAPE_SRC_HEAD}) {
            SCOPED_TRACE(::testing::Message() << "style " << style << " source " << source);
            CUDTapeGroup g = Placed(style, source, true);
            g.UpdateSelectPoint(g.GetEdgePoint(2) + Point2d(3000, 7000), 1, fiberSelType_t{0}, false);
            g.MoveGroup(Point2d(20000, 10000));
            const CUDTapeGroup before(g);
            g.ScaleToMold(&MirroredPlaceMold());
            for (int i = 1; i <= 4; ++i)
                ExpectNear(g.GetEdgePoint(i), Mirrored(before.GetEdgePoint(i)), 1.0, "edge point");
            ASSERT_EQ(g.GetOutline().GetPoints().size(), before.GetOutline().GetPoints().size());
            for (size_t i = 0; i < before.GetOutline().GetPoints().size(); ++i)
                ExpectNear(g.GetOutline().GetPoints()[i], Mirrored(before.GetOutline().GetPoints()[i]), 1.0, "outline");
        }
}

TEST(CUDTapeGroupPlaceTest, ScaledOntoAMoldOfTheOtherOrientationAnEditedParallelPatchIsItsMirrorImage)
{
    // Moved, its edge turned and an outline corner dragged, then stored and read back:
    // the record keeps no orientation, and the patch still turns over as the fresh
    // placements of the table above do, either way between the molds.
    for (bool fromPlain : {true, false})
        for (UDTapeGroupSource source : {UDTAPE_SRC_FOOT_PARALLEL, UDTAPE_SRC_LUFF_PARALLEL, UDTAPE_SRC_LEECH_PARALLEL}) {
            SCOPED_TRACE(::testing::Message() << "from plain " << fromPlain << " source " << source);
            TestMold& from = fromPlain ? PlaceMold() : MirroredPlaceMold();
            TestMold& to = fromPlain ? MirroredPlaceMold() : PlaceMold();
            CUDTapeGroup g = Placed(UDTAPE_PARALLEL_PATCH, source, true, &from);
            g.MoveGroup(Point2d(20000, 30000));
            const Point2d start = g.GetEdgePoint(1);
            g.UpdateSelectPoint(start + (g.GetEdgePoint(2) - start).rotate(0.2), 1, fiberSelType_t{0}, false);
            g.UpdateSelectPoint(g.GetOutline().GetPoints()[2] + Point2d(7000, -4000), 2, fiberSelType_t{3}, false);
            CUDTapeGroup stored;
            testsupport::Load(stored, testsupport::Store(g));
            stored.ScaleToMold(&to);
            ExpectNear(stored.GetEdgePoint(1), Mirrored(g.GetEdgePoint(2)), 1.0, "edge start");
            ExpectNear(stored.GetEdgePoint(2), Mirrored(g.GetEdgePoint(1)), 1.0, "edge end");
            const std::vector<Point2d>& a = g.GetOutline().GetPoints();
            const std::vector<Point2d>& b = stored.GetOutline().GetPoints();
            ASSERT_EQ(b.size(), a.size());
            for (size_t i = 0; i < b.size(); ++i)
                ExpectNear(b[i], Mirrored(a[i ^ 1u]), 1.0, "outline point");
            // Scaled back, it is where it was.
            stored.ScaleToMold(&from);
            ExpectNear(stored.GetEdgePoint(1), g.GetEdgePoint(1), 1.0, "back start");
            ExpectNear(stored.GetEdgePoint(2), g.GetEdgePoint(2), 1.0, "back end");
            EXPECT_EQ(stored.GetOutline().GetPoints().size(), a.size());
            for (size_t i = 0; i < a.size() && i < stored.GetOutline().GetPoints().size(); ++i)
                ExpectNear(stored.GetOutline().GetPoints()[i], a[i], 1.0, "outline back");
        }
}

TEST(CUDTapeGroupPlaceTest, AParallelGroupKeepsItsSideAndItsDistanceGrowsWithTheLuff)
{
    TestMold taller(kFoot, 2 * kLuff, kHeadAft);
    for (double lift : {100000.0, -30000.0}) {
        CUDTapeGroup g = Placed(UDTAPE_PARALLEL, UDTAPE_SRC_FOOT_PARALLEL);
        g.MoveGroup(Point2d(0, lift));
        g.ScaleToMold(&taller);
        EXPECT_NEAR(g.GetEdgePoint(1).y, -5000 + 2 * lift, 1e-6) << lift;
        EXPECT_NEAR(g.GetEdgePoint(2).y, -5000 + 2 * lift, 1e-6) << lift;
    }
    {
        // A patch keeps its offset, its turn and its outline's place.
        CUDTapeGroup g = Placed(UDTAPE_PARALLEL_PATCH, UDTAPE_SRC_FOOT_PARALLEL, true);
        g.MoveGroup(Point2d(0, 50000));
        const Point2d offset = g.GetOutline().GetPoints().front() - g.GetEdgePoint(1);
        g.ScaleToMold(&taller);
        ExpectNear(g.GetEdgePoint(1), Point2d(0, -5000 + 100000), 1e-6, "patch start");
        ExpectNear(g.GetOutline().GetPoints().front() - g.GetEdgePoint(1), offset, 1e-6, "outline offset");
    }
    {
        // On the mirror image, where edge 1 runs from the clew's side, a lift still lifts.
        TestMold mirrored(-kFoot, 2 * kLuff, -kHeadAft);
        CUDTapeGroup g = Placed(UDTAPE_PARALLEL, UDTAPE_SRC_FOOT_PARALLEL, false, &MirroredPlaceMold());
        g.MoveGroup(Point2d(0, 100000));
        g.ScaleToMold(&mirrored);
        ExpectNear(g.GetEdgePoint(1), Point2d(-kHalfFoot, -5000 + 200000), 1e-6, "mirrored start");
        ExpectNear(g.GetEdgePoint(2), Point2d(0, -5000 + 200000), 1e-6, "mirrored end");
        CUDTapeGroup patch = Placed(UDTAPE_PARALLEL_PATCH, UDTAPE_SRC_FOOT_PARALLEL, true, &MirroredPlaceMold());
        patch.MoveGroup(Point2d(0, 50000));
        const std::vector<Point2d> outline = patch.GetOutline().GetPoints();
        patch.ScaleToMold(&mirrored);
        ExpectNear(patch.GetEdgePoint(1), Point2d(-kHalfFoot, -5000 + 100000), 1e-6, "mirrored patch start");
        ASSERT_EQ(patch.GetOutline().GetPoints().size(), outline.size());
        for (size_t i = 0; i < outline.size(); ++i)
            ExpectNear(patch.GetOutline().GetPoints()[i], outline[i] + Point2d(0, 50000), 1e-6, "patch outline");
    }
}

TEST(CUDTapeGroupPlaceTest, ScalingFromDegenerateSavedPlacementsStaysFinite)
{
    // Saved edges that are parallel leave no angle to scale the turns by.
    CUDTapeGroup radial;
    radial.SetStyle(UDTAPE_RADIAL);
    radial.SetSource(UDTAPE_SRC_TACK);
    radial.SetEdgePoint(1, Point2d(0, -5000));
    radial.SetEdgePoint(2, Point2d(100000, -5000));
    radial.SetEdgePoint(3, Point2d(0, -9000));
    radial.SetEdgePoint(4, Point2d(100000, -9000));
    radial.SaveOrigData(&PlaceMold());
    radial.ScaleToMold(&PlaceMold());
    // A parallel group never placed has no saved luff: its distance is kept.
    CUDTapeGroup parallel;
    parallel.SetStyle(UDTAPE_PARALLEL);
    parallel.SetSource(UDTAPE_SRC_FOOT_PARALLEL);
    parallel.SetEdgePoint(1, Point2d(0, 40000));
    parallel.SetEdgePoint(2, Point2d(100000, 40000));
    parallel.ScaleToMold(&PlaceMold());
    for (int i = 1; i <= 4; ++i) {
        EXPECT_TRUE(std::isfinite(radial.GetEdgePoint(i).x) && std::isfinite(radial.GetEdgePoint(i).y)) << i;
        EXPECT_TRUE(std::isfinite(parallel.GetEdgePoint(i).x) && std::isfinite(parallel.GetEdgePoint(i).y)) << i;
    }
    EXPECT_NEAR(std::fabs(parallel.GetEdgePoint(1).y + 5000), 40000, 1e-6);
}

// Laid on a mold of a millimetre and moved half a metre there, a group scaled to a
// sail of metres would lie kilometres off it (and a saved length of a few microns read
// from a file, further still, beyond what an int holds): it is placed afresh instead.
TEST(CUDTapeGroupPlaceTest, APlacementScaledBeyondReachIsPlacedAfresh)
{
    TestMold tiny(100, 100, 10);
    const struct {
        UDTapeGroupStyle style;
        UDTapeGroupSource source;
    } cases[] = {{UDTAPE_RADIAL_PATCH, UDTAPE_SRC_HEAD},
                 {UDTAPE_PARALLEL, UDTAPE_SRC_FOOT_PARALLEL},
                 {UDTAPE_PARALLEL_PATCH, UDTAPE_SRC_FOOT_PARALLEL}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        CUDTapeGroup g = Placed(c.style, c.source, true, &tiny);
        g.MoveGroup(Point2d(50000, 50000));
        g.ScaleToMold(&PlaceMold());
        const CUDTapeGroup fresh = Placed(c.style, c.source, true);
        for (int i = 1; i <= 4; ++i)
            ExpectNear(g.GetEdgePoint(i), fresh.GetEdgePoint(i), 1e-6, "edge point");
        EXPECT_EQ(g.GetOutline().GetPoints(), fresh.GetOutline().GetPoints());
        EXPECT_EQ(g.GetSavedFootLength(), kFoot);
        EXPECT_TRUE(g.GetPathsDirty());
    }
}

TEST(CUDTapeGroupPlaceTest, DraggingControlPoints)
{
    {
        // A parallel edge moves whole with its start; a radial edge's start alone.
        CUDTapeGroup par = Placed(UDTAPE_PARALLEL, UDTAPE_SRC_FOOT_PARALLEL);
        const Point2d end = par.GetEdgePoint(2);
        par.SetPathsDirty(false);
        par.UpdateSelectPoint(par.GetEdgePoint(1) + Point2d(10, 20), 0, fiberSelType_t{0}, false);
        ExpectNear(par.GetEdgePoint(2), end + Point2d(10, 20), 0, "parallel end follows");
        EXPECT_TRUE(par.GetPathsDirty());
        CUDTapeGroup rad = Placed(UDTAPE_RADIAL, UDTAPE_SRC_TACK);
        const Point2d end4 = rad.GetEdgePoint(4);
        rad.UpdateSelectPoint(rad.GetEdgePoint(3) + Point2d(10, 20), 2, fiberSelType_t{0}, false);
        ExpectNear(rad.GetEdgePoint(4), end4, 0, "radial end stays");
        rad.UpdateSelectPoint(rad.GetEdgePoint(4) + Point2d(5, 5), 3, fiberSelType_t{0}, true);
        ExpectNear(rad.GetEdgePoint(1), Placed(UDTAPE_RADIAL, UDTAPE_SRC_TACK).GetEdgePoint(1) + Point2d(5, 5), 0,
                   "whole group moved");
    }
    {
        // A curve end takes its inner neighbour along and is the edge point.
        CUDTapeGroup fib = Placed(UDTAPE_FIBER, UDTAPE_SRC_TACK);
        const Point3d inner = fib.GetEdgeCurve(2).GetControlPoint(2);
        const Point3d end = fib.GetEdgeCurve(2).GetControlPoint(3);
        fib.UpdateSelectPoint(Point2d(end.x + 100, end.z - 50), 7, fiberSelType_t{0}, false);
        EXPECT_NEAR(fib.GetEdgeCurve(2).GetControlPoint(2).x, inner.x + 100, 1e-9);
        EXPECT_NEAR(fib.GetEdgeCurve(2).GetControlPoint(2).z, inner.z - 50, 1e-9);
        ExpectNear(fib.GetEdgePoint(4), Point2d(end.x + 100, end.z - 50), 1e-9, "edge point 4");
        fib.UpdateSelectPoint(Point2d(1, 1), 8, fiberSelType_t{0}, false);
        EXPECT_NEAR(fib.GetEdgePoint(4).x, end.x + 100, 1e-9);
    }
    {
        // Ellipse handles; with whole the box becomes a square.
        CUDTapeGroup ell = Placed(UDTAPE_PARALLEL_ELLIPSE, UDTAPE_SRC_FOOT_PARALLEL, true);
        const Point2d c1 = ell.GetEllipseCorner(1);
        ell.UpdateSelectPoint(Point2d(c1.x + 200000, 0), 2, fiberSelType_t{3}, true);
        const Point2d a = ell.GetEllipseCorner(1), b = ell.GetEllipseCorner(2);
        EXPECT_EQ(b.x - a.x, 200000);
        EXPECT_EQ(b.y - a.y, b.x - a.x);
        ell.UpdateSelectPoint(Point2d(0, a.y + 50000), 1, fiberSelType_t{3}, true);
        EXPECT_EQ(ell.GetEllipseCorner(2).x - a.x, 50000);
    }
    {
        // Outline points by index; out of range nothing.
        CUDTapeGroup patch = Placed(UDTAPE_PARALLEL_PATCH, UDTAPE_SRC_FOOT_PARALLEL, true);
        const std::vector<Point2d> pts = patch.GetOutline().GetPoints();
        patch.UpdateSelectPoint(Point2d(7, 8), 1, fiberSelType_t{3}, false);
        ExpectNear(patch.GetOutline().GetPoints()[1], Point2d(7, 8), 0, "outline point set");
        patch.UpdateSelectPoint(Point2d(7, 8), static_cast<int>(pts.size()), fiberSelType_t{3}, false);
        patch.UpdateSelectPoint(Point2d(7, 8), -1, fiberSelType_t{3}, true);
        EXPECT_EQ(patch.GetOutline().GetPoints().size(), pts.size());
        ExpectNear(patch.GetOutline().GetPoints()[0], pts[0], 0, "others kept");
    }
}

TEST(CUDTapeGroupPlaceTest, TheDistributionHandleFollowsItsDragThroughSpreadAndWeight)
{
    // Edge midpoints running right, and running down-left (the direction's pi turn).
    const Point2d edges[2][4] = {{{0, 0}, {0, 100000}, {300000, 0}, {300000, 100000}},
                                 {{300000, 300000}, {300000, 400000}, {0, 0}, {0, 100000}}};
    for (const auto& e : edges) {
        CUDTapeGroup g;
        g.SetStyle(UDTAPE_RADIAL);
        for (int i = 0; i < 4; ++i)
            g.SetEdgePoint(i + 1, e[i]);
        const Point2d a = (e[0] + e[1]) * 0.5, b = (e[2] + e[3]) * 0.5;
        const Point2d along = b - a, across = along.perp();
        // The middle of A-B: spread 1, weight 1 and a straight curve.
        g.UpdateSelectPoint(a + along * 0.5, 0, fiberSelType_t{4}, false);
        // (a weight of -1 on the far side of rounding gives the same curve)
        EXPECT_NEAR(g.GetSpread(), 1.0, 1e-12);
        EXPECT_NEAR(std::fabs(g.GetWeight()), 1.0, 1e-12);
        g.BuildDistCurve();
        for (int c = 0; c < 2; ++c)
            for (int k = 0; k < 4; ++k) {
                const Point3d p = g.GetDistributionCurve(c).GetControlPoint(k);
                EXPECT_NEAR(GeomUtil::LinePointDistanceProjected(a, b, Point2d(p.x, p.z)), 0.0, 1e-6);
            }
        ExpectNear(g.GetDistributionHandle(), a + along * 0.5, 1e-6, "straight handle");
        // Off the line, before and past the middle: signs of spread and weight, and
        // the rebuilt handle lands where it was dragged.
        const struct {
            double u, v;
            bool spreadNegative, weightNegative;
        } drags[] = {{0.3, 0.2, false, false}, {0.7, -0.1, true, true}, {0.45, 0.05, false, false}};
        for (const auto& d : drags) {
            const Point2d p = a + along * d.u + across * d.v;
            g.UpdateSelectPoint(p, 0, fiberSelType_t{4}, false);
            EXPECT_EQ(g.GetSpread() < 0, d.spreadNegative) << d.u;
            EXPECT_EQ(g.GetWeight() < 0, d.weightNegative) << d.u;
            EXPECT_NEAR(std::fabs(g.GetSpread()), std::exp(std::fabs(d.v)), 1e-9);
            g.BuildDistCurve();
            ExpectNear(g.GetDistributionHandle(), p, 1e-6, "handle follows");
        }
    }
}

TEST(CUDTapeGroupPlaceTest, DistributionPositionIsClampedInsideTheCurve)
{
    CUDTapeGroup g;
    g.SetStyle(UDTAPE_PARALLEL);
    g.SetEdgePoint(3, Point2d(100000, 0));
    g.SetEdgePoint(4, Point2d(100000, 0));
    for (double w : {std::exp(1.0), -std::exp(1.0)}) {
        g.SetWeight(w);
        g.BuildDistCurve();
        EXPECT_NEAR(g.GetDistributionHandle().x, w > 0 ? 1000 : 99000, 1e-6) << w;
    }
}

TEST(CUDTapeGroupPlaceTest, OutlineEditingAndLayupAngles)
{
    CUDTapeGroup radial = Placed(UDTAPE_RADIAL_PATCH, UDTAPE_SRC_TACK, true);
    radial.SetNewOutlinePoints({Point2d(1, 1), Point2d(2, 2)});
    const std::vector<Point2d> expected = {radial.GetEdgePoint(2), Point2d(1, 1), Point2d(2, 2), radial.GetEdgePoint(4)};
    EXPECT_EQ(radial.GetOutline().GetPoints(), expected);
    CUDTapeGroup patch = Placed(UDTAPE_PARALLEL_PATCH, UDTAPE_SRC_FOOT_PARALLEL, true);
    const std::vector<Point2d> before = patch.GetOutline().GetPoints();
    patch.SetNewOutlinePoints({Point2d(1, 1), Point2d(2, 2)});
    EXPECT_EQ(patch.GetOutline().GetPoints(), before);
    patch.SetNewOutlinePoints({Point2d(1, 1), Point2d(2, 2), Point2d(3, 1)});
    EXPECT_EQ(patch.GetOutline().GetPoints().size(), 3u);
    EXPECT_TRUE(patch.HasOutline());
    EXPECT_FALSE(Placed(UDTAPE_FIBER, UDTAPE_SRC_TACK).HasOutline());

    patch.ToggleOutlineType();
    EXPECT_EQ(patch.GetOutline().GetType(), CUDTapeOutline::OUTLINE_CURVE);
    patch.ToggleOutlineType();
    EXPECT_EQ(patch.GetOutline().GetType(), CUDTapeOutline::OUTLINE_POLYGON);
    patch.GetOutline().SetType(7);
    patch.ToggleOutlineType();
    EXPECT_EQ(patch.GetOutline().GetType(), 7);

    const struct {
        UDTapeGroupStyle style;
        UDTapeGroupSource source;
        int angle;
    } angles[] = {{UDTAPE_RADIAL, UDTAPE_SRC_TACK, 45},         {UDTAPE_RADIAL_PATCH, UDTAPE_SRC_CLEW, 135},
                  {UDTAPE_RADIAL, UDTAPE_SRC_HEAD, 90},         {UDTAPE_RADIAL, UDTAPE_SRC_REEF_LUFF, 0},
                  {UDTAPE_PARALLEL, UDTAPE_SRC_TACK, 0},        {UDTAPE_FIBER, UDTAPE_SRC_CLEW, 0}};
    for (const auto& a : angles) {
        CUDTapeGroup g;
        CUDTapeConfig c;
        c.SetLayupAngle(17);
        g.SetConfig(c);
        g.SetStyle(a.style);
        g.SetSource(a.source);
        g.UpdateLayupAngle();
        EXPECT_EQ(g.GetConfig().GetLayupAngle(), a.angle);
    }
}

} // namespace udtape_group_place_test
