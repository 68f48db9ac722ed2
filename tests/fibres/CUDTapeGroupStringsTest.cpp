// UD-tape groups laying their paths by style and turning them into tow strings on
// the mold: radial fans and packed tapes, parallel steps, blends between curves,
// straight pieces of curved paths, strings, drawing and measures.
#include "fibres/CUDTapeGroup.h"

#include "fibres/CUDTapePath.h"
#include "fibres/library/CUDMaterialEntry.h"
#include "fibres/library/CUDTapeMachine.h"
#include "geometry/GeomUtil.h"
#include "settings/FiberMaterial.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"
#include "support/GlFixture.h"
#include "support/TestMold.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace udtape_group_strings_test {

using testsupport::TestMold;

constexpr double kDegree = 3.14159265358979 / 180;

class UDTapeGroupStrings : public ::testing::Test {
protected:
    UDTapeGroupStrings() : mold(400000, 900000, 100000), savedSpacing(GetGlobalSettings()->GetFibPointSpacing())
    {
        GetGlobalSettings()->SetFibPointSpacing(10000);
    }
    ~UDTapeGroupStrings() override { GetGlobalSettings()->SetFibPointSpacing(savedSpacing); }

    CUDTapeGroup Parallel(int paths = 0)
    {
        CUDTapeGroup g;
        g.InitGroup(&mold, UDTAPE_PARALLEL, UDTAPE_SRC_FOOT_PARALLEL, UDTAPE_DEST_CLEW, 0, false, &machine);
        g.SetNumPaths(paths);
        return g;
    }

    // Distance from p to the nearest side of the test mold's outline.
    double ToOutline(const Point3d& p) const
    {
        const Point2d q(p.x, p.z);
        const Point2d c[4] = {{0, 0}, {400000, 0}, {100000, 900000}, {0, 900000}};
        double best = 1e300;
        for (int i = 0; i < 4; ++i)
            best = std::min(best, GeomUtil::LinePointDistance(c[i], c[(i + 1) % 4], q));
        return best;
    }

    TestMold mold;
    CUDTapeMachine machine;
    double savedSpacing;
};

TEST_F(UDTapeGroupStrings, WithoutAMachineThereAreNoPathsUntilOneIsGiven)
{
    CUDTapeGroup g = Parallel(3);
    g.SetStringsDirty(false);
    g.SetEditingViewDirtyAllPaths(false);
    g.UpdatePaths(&mold, nullptr);
    EXPECT_TRUE(g.GetPaths().empty());
    EXPECT_TRUE(g.GetPathsDirty());
    EXPECT_TRUE(g.GetStringsDirty());
    EXPECT_TRUE(g.GetEditingViewDirtyAllPaths());
    std::map<int, CUDMaterialEntry> entries;
    g.AddMaterialLengths(&mold, nullptr, entries);
    EXPECT_TRUE(entries.empty());
    EXPECT_EQ(g.DensityIntersect(Point3i(0, 0, 0), Point3i(0, 0, 900000), &mold, nullptr), 0.0);
    g.UpdatePaths(&mold, &machine);
    EXPECT_EQ(g.GetPaths().size(), 3u);
    EXPECT_FALSE(g.GetPathsDirty());
}

TEST_F(UDTapeGroupStrings, ParallelLinesStepByTheBandUntilTheyMissTheMold)
{
    CUDTapeGroup g = Parallel();
    g.UpdatePaths(&mold, &machine);
    const int band = machine.GetTapeWidth(g.GetConfig());
    const auto& paths = g.GetPaths();
    // Foot parallel 50 mm below the foot: the first tape's edge on that line.
    ASSERT_GT(paths.size(), 5u);
    EXPECT_NEAR(paths[0]->GetOrig().y, -5000 + band / 2.0, 1e-6);
    // The machine's last tow overlaps the one before it: each line steps by the band
    // less that overlap.
    ASSERT_GT(g.GetOverlap(), 0);
    for (size_t i = 1; i < paths.size(); ++i)
        EXPECT_NEAR(paths[i]->GetOrig().y - paths[i - 1]->GetOrig().y, band - g.GetOverlap(), 1e-6);
    EXPECT_LE(paths.back()->GetOrig().y, 900000 + band / 2.0);
    EXPECT_GT(paths.back()->GetOrig().y + band, 900000 - band / 2.0);
    EXPECT_FALSE(g.HasDistributionCurve());

    // A first line off the mold gives nothing.
    g.MoveGroup(Point2d(0, -500000));
    g.SetNumPaths(4);
    g.UpdatePaths(&mold, &machine);
    EXPECT_TRUE(g.GetPaths().empty());
}

TEST_F(UDTapeGroupStrings, ARadialFanTurnsItsPathsEvenlyAcrossTheEdges)
{
    CUDTapeGroup g;
    g.SetStyle(UDTAPE_RADIAL);
    g.SetEdgePoint(1, Point2d(50000, 50000));
    g.SetEdgePoint(2, Point2d(250000, 50000));
    g.SetEdgePoint(3, Point2d(50000, 50000));
    g.SetEdgePoint(4, Point2d(50000, 50000) + Point2d(std::cos(40 * kDegree), std::sin(40 * kDegree)) * 200000);
    g.SetNumPaths(5);
    g.UpdatePaths(&mold, &machine);
    ASSERT_EQ(g.GetPaths().size(), 5u);
    for (int i = 0; i < 5; ++i) {
        const CUDTapePath* p = g.GetPaths()[static_cast<size_t>(i)];
        const Point2d d = p->GetEnd() - p->GetOrig();
        EXPECT_NEAR(std::atan2(d.y, d.x), 10 * i * kDegree, 1e-9) << i;
        if (i > 0) {
            EXPECT_NEAR((p->GetOrig() - g.GetPaths()[static_cast<size_t>(i - 1)]->GetOrig()).norm(),
                        (g.GetPaths()[4]->GetOrig() - g.GetPaths()[0]->GetOrig()).norm() / 4, 1e-6);
        }
    }
    EXPECT_TRUE(g.HasDistributionCurve());
    // One path at angle 0 runs from the inset start along edge 1.
    g.SetNumPaths(1);
    g.UpdatePaths(&mold, &machine);
    ASSERT_EQ(g.GetPaths().size(), 1u);
    EXPECT_NEAR(g.GetPaths()[0]->GetEnd().y, g.GetPaths()[0]->GetOrig().y, 1e-6);
    // Without a count, a tiny step would make more paths than any group holds.
    g.SetNumPaths(0);
    g.SetAngle(1e-30f);
    g.UpdatePaths(&mold, &machine);
    EXPECT_EQ(g.GetPaths().size(), 1000u);
    // No edge 1, no direction: no paths.
    g.SetEdgePoint(2, g.GetEdgePoint(1));
    g.UpdatePaths(&mold, &machine);
    EXPECT_TRUE(g.GetPaths().empty());
}

// A fan's ray that meets nothing on the mold lays no tape, whatever edge 1's length
// would make of it; the rays that meet the mold are laid to it as ever.
TEST_F(UDTapeGroupStrings, AFanLaysOnlyTheRaysThatMeetTheMold)
{
    // Below the foot, from along it (missing the mold) to straight up (crossing it).
    CUDTapeGroup g;
    g.SetStyle(UDTAPE_RADIAL);
    const Point2d P1(50000, -200000);
    g.SetEdgePoint(1, P1);
    g.SetEdgePoint(2, P1 + Point2d(200000, 0));
    g.SetEdgePoint(3, P1);
    g.SetEdgePoint(4, P1 + Point2d(0, 200000));
    g.SetNumPaths(5);
    g.UpdatePaths(&mold, &machine);
    const int h = machine.GetTapeWidth(g.GetConfig()) / 2;
    const auto& paths = g.GetPaths();
    // The first, along the foot, misses; the next just takes the clew in its band.
    ASSERT_EQ(paths.size(), 4u);
    for (size_t i = 0; i < paths.size(); ++i) {
        const Point2d d = paths[i]->GetEnd() - paths[i]->GetOrig();
        EXPECT_NEAR(std::atan2(d.y, d.x), 22.5 * static_cast<double>(i + 1) * kDegree, 1e-9) << i;
        EXPECT_LE(ToOutline(Point3d(paths[i]->GetEnd().x, 0, paths[i]->GetEnd().y)), h + 11.0) << i;
    }

    // Below and before the mold, turning away from it, with an edge 1 a kilometre long:
    // nothing, counted or given.
    const Point2d away(-2000000, -2000000);
    g.SetEdgePoint(1, away);
    g.SetEdgePoint(2, away + Point2d(-100000000, 0));
    g.SetEdgePoint(3, away);
    g.SetEdgePoint(4, away + Point2d(0, -200000));
    for (int count : {100, 0}) {
        g.SetNumPaths(count);
        g.SetAngle(count == 0 ? 0.1f : 0.0f);
        g.UpdatePaths(&mold, &machine);
        EXPECT_TRUE(g.GetPaths().empty()) << count;
    }
}

TEST_F(UDTapeGroupStrings, PackedRadialTapesCountThemselvesAcrossTheEdges)
{
    CUDTapeGroup g;
    g.InitGroup(&mold, UDTAPE_RADIAL, UDTAPE_SRC_TACK, UDTAPE_DEST_CLEW, 0, false, &machine);
    g.SetOverlap(2000);
    g.UpdatePaths(&mold, &machine);
    const auto& paths = g.GetPaths();
    ASSERT_GT(paths.size(), 3u);
    ASSERT_LT(paths.size(), 1000u);
    // Starts evenly along the source line; the directions turn from edge 1 to edge 2.
    const Point2d first = paths.front()->GetEnd() - paths.front()->GetOrig();
    const Point2d last = paths.back()->GetEnd() - paths.back()->GetOrig();
    EXPECT_NEAR(std::atan2(first.y, first.x), 0.0, 1e-6);
    EXPECT_GT(std::atan2(last.y, last.x), 60 * kDegree);
    for (const CUDTapePath* p : paths)
        EXPECT_TRUE(std::isfinite(p->GetEnd().x) && std::isfinite(p->GetEnd().y));
}

// Each packed tape is laid from the last, so one that runs off the mold ends the
// packing: a count larger than the corner holds, an overlap wider than the band, and a
// group laid on a mold it was not placed on give only tapes that meet the mold, however
// many were asked for.
TEST_F(UDTapeGroupStrings, PackedRadialTapesEndWhereTheyRunOffTheMold)
{
    const struct {
        const char* what;
        int paths;
        int overlap;
        Point2d moved;
        bool any;
    } cases[] = {
        {"more than the corner holds", 1000, 2000, Point2d(0, 0), true},
        {"an overlap wider than the band, counted", 0, 1000000, Point2d(0, 0), true},
        {"an overlap wider than the band, given", 1000, 1000000, Point2d(0, 0), true},
        {"below the mold", 1000, 2000, Point2d(0, -2000000), false},
        {"below the mold, counted", 0, 2000, Point2d(0, -2000000), false},
        {"above and before the mold", 1000, 5000, Point2d(-4000000, 4000000), false},
    };
    const int h = machine.GetTapeWidth() / 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CUDTapeGroup g;
        g.InitGroup(&mold, UDTAPE_RADIAL, UDTAPE_SRC_TACK, UDTAPE_DEST_CLEW, 0, false, &machine);
        g.MoveGroup(c.moved);
        g.SetNumPaths(c.paths);
        g.SetOverlap(c.overlap);
        g.UpdatePaths(&mold, &machine);
        const auto& paths = g.GetPaths();
        EXPECT_EQ(!paths.empty(), c.any) << paths.size();
        EXPECT_LT(paths.size(), 1000u);
        // Every end lies on the mold's outline, within the band.
        double farthest = 0.0;
        for (const CUDTapePath* p : paths)
            farthest = std::max(farthest, ToOutline(Point3d(p->GetEnd().x, 0, p->GetEnd().y)));
        EXPECT_LE(farthest, h + 11.0);
    }
}

// A counted packing takes only the tapes that meet the mold, so the ones it lays spread
// evenly along the whole source line, from a half band inside edge 1's start to a half
// band inside edge 2's start, however much of the group lies off the mold.
TEST_F(UDTapeGroupStrings, CountedPackedTapesPartlyOffTheMoldSpreadAlongTheWholeSourceLine)
{
    const struct {
        const char* what;
        Point2d moved;
    } cases[] = {
        {"on the mold", Point2d(0, 0)},
        {"partly before the tack", Point2d(-150000, 0)},
        {"partly before the luff, higher up", Point2d(-120000, 300000)},
    };
    // a moved h across the line a-b, to the side where `toward` lies.
    const auto inside = [](Point2d a, Point2d b, Point2d toward, double h) {
        Point2d n = (b - a).perp() / (b - a).norm();
        if (n.dot(toward - a) < 0.0)
            n = -n;
        return a + n * h;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CUDTapeGroup g;
        g.InitGroup(&mold, UDTAPE_RADIAL, UDTAPE_SRC_TACK, UDTAPE_DEST_CLEW, 0, false, &machine);
        g.MoveGroup(c.moved);
        g.SetOverlap(2000);
        g.UpdatePaths(&mold, &machine);
        const auto& paths = g.GetPaths();
        ASSERT_GT(paths.size(), 2u);
        const double h = machine.GetTapeWidth(g.GetConfig()) / 2;
        const Point2d P1 = g.GetEdgePoint(1), P2 = g.GetEdgePoint(2), P3 = g.GetEdgePoint(3), P4 = g.GetEdgePoint(4);
        const Point2d S0 = inside(P1, P2, (P3 + P4) * 0.5, h);
        const Point2d S1 = inside(P3, P4, P2, h);
        const size_t n = paths.size();
        for (size_t j = 0; j < n; ++j) {
            const Point2d expected = S0 + (S1 - S0) * (static_cast<double>(j) / static_cast<double>(n - 1));
            EXPECT_NEAR(paths[j]->GetOrig().x, expected.x, 1e-6) << j;
            EXPECT_NEAR(paths[j]->GetOrig().y, expected.y, 1e-6) << j;
        }
    }
}

TEST_F(UDTapeGroupStrings, FiberBlendsAndTheirStraightPieces)
{
    CUDTapeGroup g;
    g.InitGroup(&mold, UDTAPE_FIBER, UDTAPE_SRC_TACK, UDTAPE_DEST_CLEW, 0, false, &machine);
    g.SetNumPaths(1);
    g.UpdatePaths(&mold, &machine);
    ASSERT_EQ(g.GetPaths().size(), 1u);
    const BezierCurveD curve = g.GetPaths()[0]->GetCurve();
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(curve.GetControlPoint(k), g.GetEdgeCurve(1).GetControlPoint(k));
    EXPECT_TRUE(g.GetPaths()[0]->GetUseCurve());

    const std::vector<CUDTapePath*> pieces = g.GetFiberSubPaths(&mold, &machine);
    const std::vector<double> ts = g.GetPaths()[0]->GetCurveSegmentPositions();
    ASSERT_GT(ts.size(), 2u);
    EXPECT_EQ(pieces.size(), ts.size() - 1);
    // Each piece runs along its chord and past both of its ends, so that every tow
    // spans it.
    const Point3d a = curve.Evaluate(ts[0]), b = curve.Evaluate(ts[1]);
    const Point2d chord = Point2d(b.x - a.x, b.z - a.z);
    const Point2d piece = pieces[0]->GetEnd() - pieces[0]->GetOrig();
    EXPECT_GT(piece.norm(), chord.norm());
    EXPECT_NEAR(chord.angle_between(piece), 0.0, 0.1);
    EXPECT_FALSE(pieces[0]->GetPoints().empty());
    // Kept until the paths change.
    EXPECT_EQ(g.GetFiberSubPaths(&mold, &machine), pieces);

    g.SetLinkIDEdge1(7);
    g.UpdatePaths(&mold, &machine);
    EXPECT_TRUE(g.GetPaths().empty());
}

// A group's stored edge curves, outline or ellipse may reach a kilometre off the mold:
// each path is laid only where it crosses the mold, with room around it (a quarter of
// the mold's height here), and one that misses the mold is not laid at all.
class UDTapeGroupsOffTheMold : public UDTapeGroupStrings {
protected:
    static constexpr double kKilometre = 1e8;
    // The room the paths are laid in: the test mold's box with a quarter of its height
    // and the band's half width around it, and a little more for where a curve is cut.
    bool InRoom(const Point3d& p, const CUDTapeGroup& g)
    {
        const double room = 1.1 * (900000 / 4.0 + machine.GetTapeWidth(g.GetConfig()) / 2.0) + 10000;
        return p.x >= -room && p.x <= 400000 + room && p.z >= -room && p.z <= 900000 + room;
    }
    // Every point of every path's centre line in the room; the centre lines span the
    // mold's height (or its width when across is true).
    void ExpectLaidOverTheMoldAlone(CUDTapeGroup& g, bool across)
    {
        ASSERT_FALSE(g.GetPaths().empty());
        double lowest = 1e300;
        double highest = -1e300;
        for (CUDTapePath* path : g.GetPaths()) {
            for (const Point3d& p : path->GetPoints()) {
                ASSERT_TRUE(InRoom(p, g)) << p.x << " " << p.z;
                lowest = std::min(lowest, across ? p.x : p.z);
                highest = std::max(highest, across ? p.x : p.z);
            }
        }
        EXPECT_LE(lowest, 0.0);
        EXPECT_GE(highest, across ? 400000.0 : 900000.0);
    }
};

TEST_F(UDTapeGroupsOffTheMold, FibreBlendsAreLaidWhereTheyCrossTheMold)
{
    CUDTapeGroup g;
    g.InitGroup(&mold, UDTAPE_FIBER, UDTAPE_SRC_TACK, UDTAPE_DEST_CLEW, 0, false, &machine);
    // Two straight edges up the sail, each a kilometre long.
    auto upAt = [&](int edge, double x, double shift) {
        for (int k = 0; k < 4; ++k)
            g.GetEdgeCurve(edge).SetControlPoint(k, Point3d(x + shift, 0.0, kKilometre * (k / 3.0 - 0.5)));
    };
    upAt(1, 100000, 0.0);
    upAt(2, 300000, 0.0);
    g.SetNumPaths(5);
    g.UpdatePaths(&mold, &machine);
    ASSERT_EQ(g.GetPaths().size(), 5u);
    ExpectLaidOverTheMoldAlone(g, false);
    for (CUDTapePath* path : g.GetPaths()) {
        // Still its blend: straight up, between the edges.
        const BezierCurveD curve = path->GetCurve();
        EXPECT_DOUBLE_EQ(curve.GetControlPoint(0).x, curve.GetControlPoint(3).x);
        EXPECT_GE(curve.GetControlPoint(0).x, 100000.0);
        EXPECT_LE(curve.GetControlPoint(0).x, 300000.0);
    }
    for (CUDTapePath* piece : g.GetFiberSubPaths(&mold, &machine))
        for (const Point3d& p : piece->GetPoints())
            ASSERT_TRUE(InRoom(p, g)) << p.x << " " << p.z;

    // Both edges half a kilometre beside the mold: nothing.
    upAt(1, 100000, kKilometre / 2);
    upAt(2, 300000, kKilometre / 2);
    g.UpdatePaths(&mold, &machine);
    EXPECT_TRUE(g.GetPaths().empty());
}

TEST_F(UDTapeGroupsOffTheMold, PatchesAndEllipsesAreLaidWhereTheyCrossTheMold)
{
    const Point2d farLow(-kKilometre, -kKilometre);
    const Point2d farHigh(kKilometre, kKilometre);
    const struct {
        const char* what;
        UDTapeGroupStyle style;
        UDTapeGroupSource source;
        std::vector<Point2d> outline;
        bool across;
    } cases[] = {
        {"ellipse 2 km across", UDTAPE_PARALLEL_ELLIPSE, UDTAPE_SRC_FOOT_PARALLEL, {}, true},
        {"patch of a 2 km square", UDTAPE_PARALLEL_PATCH, UDTAPE_SRC_FOOT_PARALLEL,
         {farLow, Point2d(farHigh.x, farLow.y), farHigh, Point2d(farLow.x, farHigh.y)}, true},
        {"radial patch bulging a kilometre out", UDTAPE_RADIAL_PATCH, UDTAPE_SRC_TACK,
         {Point2d(), farHigh, Point2d()}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CUDTapeGroup g;
        g.InitGroup(&mold, c.style, c.source, UDTAPE_DEST_CLEW, 0, false, &machine);
        g.SetEllipseCorner(1, farLow);
        g.SetEllipseCorner(2, farHigh);
        if (!c.outline.empty())
            g.GetOutline().SetPoints(c.outline);
        g.SetNumPaths(c.style == UDTAPE_RADIAL_PATCH ? 20 : 0);
        g.UpdatePaths(&mold, &machine);
        ExpectLaidOverTheMoldAlone(g, c.across);
    }
}

TEST_F(UDTapeGroupStrings, WithoutShowAllEachPathIsOneBlackStringEndingOnTheOutline)
{
    CUDTapeGroup g = Parallel(4);
    g.SetShowAll(false);
    g.RebuildFiberStringsSailSurface3D(&mold, &machine);
    std::vector<SurfacePath3d>& strings = g.GetSurfacePoints();
    ASSERT_EQ(strings.size(), 4u);
    const int band = machine.GetTapeWidth(g.GetConfig());
    for (size_t i = 0; i < strings.size(); ++i) {
        const SurfacePath3d& s = strings[i];
        EXPECT_EQ(s.width, band);
        EXPECT_EQ(s.colour.r, 0.0f);
        EXPECT_EQ(s.colour.a, 1.0f);
        EXPECT_EQ(s.materialId, -1);
        EXPECT_EQ(s.towIndex, -1);
        EXPECT_EQ(s.groupIndex, static_cast<int>(i));
        EXPECT_LT(ToOutline(s.centreLine.front()), 2.0);
        EXPECT_LT(ToOutline(s.centreLine.back()), 2.0);
        // The left edge is the copy at +width/2: below a path running aft.
        ASSERT_EQ(s.leftEdge.size(), s.centreLine.size());
        EXPECT_NEAR(s.leftEdge[1].z - s.centreLine[1].z, -band / 2, 10);
        EXPECT_NEAR(s.rightEdge[1].z - s.centreLine[1].z, band / 2, 10);
    }
    // Clean strings stay; a caller's own list is appended to.
    strings[0].width = 1;
    g.RebuildFiberStringsSailSurface3D(&mold, &machine);
    EXPECT_EQ(g.GetSurfacePoints()[0].width, 1);
    std::vector<SurfacePath3d> mine(2);
    g.RebuildFiberStringsSailSurface3D(&mold, &machine, mine, true);
    EXPECT_EQ(mine.size(), 6u);
    EXPECT_TRUE(mine[0].leftEdge.empty());
}

TEST_F(UDTapeGroupStrings, ShowAllGivesAStringPerActiveTowWithItsIndices)
{
    CUDTapeGroup g = Parallel(2);
    CUDTapeConfig custom;
    custom.SetMode(CUDTapeConfig::TOWS_CUSTOM);
    for (int i = 0; i < CUDTapeConfig::kTowFlagCount; ++i)
        custom.SetTowFlag(i, i == 3 || i == 9);
    g.SetConfig(custom);
    g.MoveGroup(Point2d(0, 20000));
    g.UpdatePaths(&mold, &machine);
    std::vector<SurfacePath3d> list;
    g.RebuildFiberStringsSailSurface3D(&mold, &machine, list, true);
    ASSERT_EQ(list.size(), 4u);
    const int tows[] = {3, 9, 3, 9};
    for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i].towIndex, tows[i]);
        EXPECT_EQ(list[i].groupIndex, static_cast<int>(i / 2));
        EXPECT_EQ(list[i].width, machine.GetTowWidth() + 250);
        EXPECT_EQ(list[i].materialId, 0);
    }
}

TEST_F(UDTapeGroupStrings, MeasuresOfDirtyPathsAreThoseOfRebuiltOnes)
{
    auto* tape = new FiberMaterial("Group strings test tape", 1.0e11, 4.0e9, 0.3, 0.25, 0.0002);
    GetGlobalSettings()->GetTapeMaterialLib().Add(tape);
    const int tapeId = tape->GetId();
    machine.SetMaterial(tapeId, 0);
    CUDTapeGroup dirty = Parallel(5);
    CUDTapeGroup clean = Parallel(5);
    clean.UpdatePaths(&mold, &machine);
    std::map<int, CUDMaterialEntry> a, b;
    dirty.AddMaterialLengths(&mold, &machine, a);
    clean.AddMaterialLengths(&mold, &machine, b);
    ASSERT_EQ(a.size(), 1u);
    EXPECT_GT(a[tapeId].length, 0.0);
    EXPECT_EQ(a[tapeId].length, b[tapeId].length);
    CUDTapeGroup dirty2 = Parallel(5);
    const Point3i lo(200000, 0, 0), hi(200000, 0, 900000);
    const double density = dirty2.DensityIntersect(lo, hi, &mold, &machine);
    EXPECT_GT(density, 0.0);
    EXPECT_EQ(density, clean.DensityIntersect(lo, hi, &mold, &machine));
    GetGlobalSettings()->GetTapeMaterialLib().erase(tapeId);
}

class UDTapeGroupDrawing : public GlTest {
protected:
    UDTapeGroupDrawing() : mold(400000, 900000, 100000) {}
    TestMold mold;
    CUDTapeMachine machine;
};

TEST_F(UDTapeGroupDrawing, TapesAsTranslucentStripsAndCentreLines)
{
    CUDTapeGroup g;
    g.InitGroup(&mold, UDTAPE_PARALLEL, UDTAPE_SRC_FOOT_PARALLEL, UDTAPE_DEST_CLEW, 0, false, &machine);
    g.SetNumPaths(1);
    // Clear of the foot, so that every tow lies on the sail.
    g.MoveGroup(Point2d(0, 20000));
    const auto drawn = DrawnPrimitives([&] { g.DrawFiberStringsSailSurfaceGL(&mold, &machine); });
    // Tow strings of the sail view: tow width, no indices.
    const std::vector<SurfacePath3d>& strings = g.GetSurfacePoints();
    ASSERT_EQ(strings.size(), 16u);
    EXPECT_EQ(strings[0].width, machine.GetTowWidth());
    EXPECT_EQ(strings[0].towIndex, -1);
    EXPECT_EQ(strings[0].groupIndex, -1);
    int triangles = 0, lines = 0;
    for (const auto& p : drawn) {
        triangles += p.token == GL_POLYGON_TOKEN;
        lines += p.token == GL_LINE_TOKEN || p.token == GL_LINE_RESET_TOKEN;
    }
    size_t segments = 0, quads = 0;
    for (const SurfacePath3d& s : strings) {
        segments += s.centreLine.size() - 1;
        quads += std::min(s.leftEdge.size(), s.rightEdge.size()) - 1;
    }
    EXPECT_EQ(static_cast<size_t>(lines), segments);
    EXPECT_EQ(static_cast<size_t>(triangles), 2 * quads);
    // Without show all: black lines only.
    g.SetShowAll(false);
    const auto plain = DrawnPrimitives([&] { g.DrawFiberStringsSailSurfaceGL(&mold, &machine); });
    for (const auto& p : plain)
        EXPECT_NE(p.token, GL_POLYGON_TOKEN);
    EXPECT_EQ(g.GetSurfacePoints().size(), 1u);
}

} // namespace udtape_group_strings_test
