// A sun cover's inner outline: its record byte for byte and in its older forms, its
// ends placed from flat points, copies, and the line laid parallel to a sail edge on
// the reference genoa and main, flat and along the surface.
#include "patches/CUVCover.h"

#include "geometry/GeomUtil.h"
#include "geometry/curves/SailSurface.h"
#include "sail/CBasicSail.h"
#include "sail/measure/CSailMeasure.h"

#include "examples/reference/ReferenceDesigns.h"
#include "support/ArchiveBytes.h"
#include "support/ClassRecord.h"
#include "support/LittleEndianBytes.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace uvcoveroutline {
namespace {

using EdgeType = EdgeEnum::EdgeType;
using referencedesigns::SailKind;
using testsupport::LittleEndianBytes;

// The outline's protected geometry, opened for the tests.
struct OpenOutline : CUVCoverOutline {
    using CUVCoverOutline::CUVCoverOutline;
    using CUVCoverOutline::FindSurfacePointAtWidth;
    using CUVCoverOutline::GetSailPerimeter;
    using CUVCoverOutline::ProjectParallelPoints;
    Point2d StoredBase(int i) const { return m_stored[i]; }
    void SetStoredBase(int i, Point2d p) { m_stored[i] = p; }
};

// The genoa's initializer calls boat, and members are built in the order they are declared, so
// boat has to stay above it. gtest builds a fresh fixture for each test, so what one test does to
// its sail does not reach the next.
struct OutlineSail : ::testing::Test {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> genoa = boat.Sail(SailKind::Genoa);

    // The measure hands back a pointer and a count, and the pointer is not freed here. Copying the
    // points into a vector lets a test hold several edges at once without relying on how long the
    // measure keeps its array.
    std::vector<Point3i> Edge(CBasicSail& sail, EdgeType edge)
    {
        int n = 0;
        Point3i* pts = sail.GetMeasure().GetEdgePoints(edge, n);
        return std::vector<Point3i>(pts, pts + n);
    }
    // The percentage is a share of the edge's length in space, summed over all three coordinates;
    // only the point found is flattened, to x and z. On an edge 400000 long, 25 gives the point
    // 100000 along it.
    Point2d EdgeAt(CBasicSail& sail, EdgeType edge, double percent)
    {
        std::vector<Point3i> pts = Edge(sail, edge);
        const int n = static_cast<int>(pts.size());
        // At 100 the corner is the last point itself, so it does not depend on how the summed
        // length rounds. The edge must have points, since back() on an empty vector is undefined.
        if (percent >= 100.0)
            return Point2d(pts.back().x, pts.back().z);
        const Point3i p = GeomUtil::PointOnPolyLine(pts.data(), n, GeomUtil::SumLength(pts.data(), n) * percent / 100.0);
        return Point2d(p.x, p.z);
    }
    // The side-view distance from p to the nearest point of the sail edge.
    double FlatDistance(CBasicSail& sail, EdgeType edge, Point2d p)
    {
        std::vector<Point2d> flat;
        for (const Point3i& q : Edge(sail, edge))
            flat.push_back(Point2d(q.x, q.z));
        // The edge's corners count: beside a bend of the edge no segment has p's
        // perpendicular foot, and the nearest end of the whole edge is far away.
        return GeomUtil::FindDistanceToPolyLine(flat.data(), static_cast<int>(flat.size()), p);
    }
};

// The result includes the class header, because a cover's record nests its outline header and all.
// Both halves of the default record test use these bytes, so a new outline field is added here
// once and shows up in both.
LittleEndianBytes DefaultOutlineBytes()
{
    LittleEndianBytes b;
    // Edges, positions, spline, two base points, no control points, width 0, width
    // edge (leech), finished lengths, width 1.
    b.NewClass("CUVCoverOutline", 4).I32(0).I32(0).F64(0.0).F64(0.0).U8(0);
    b.Point(0.0, 0.0).Point(0.0, 0.0).I32(0).I32(100000).I32(2).U8(0).I32(100000);
    return b;
}

// Three things have to agree: what the code stores, the bytes written out by hand and the golden
// file. An accidental change of format fails the first comparison, and a golden file regenerated
// from changed code fails the second.
TEST(CUVCoverOutlineRecord, DefaultRecordsAreTheGoldenFiles)
{
    CUVCoverOutline outline;
    EXPECT_EQ(outline.GetWidth0(), 100000);
    EXPECT_EQ(outline.GetWidth1(), 100000);
    EXPECT_EQ(outline.GetEdgeWidth(), EdgeEnum::Leech);
    const LittleEndianBytes outlineBytes = DefaultOutlineBytes();
    EXPECT_EQ(testsupport::Store(outline), outlineBytes.b);
    EXPECT_EQ(testsupport::Golden("patches/CUVCoverOutline_default.bin"), outlineBytes.b);

    // Seam allowance, no cuts, one panel of material 0, anticlockwise, three excess
    // allowances, not a ply cover, alignment 1, side 0, head and outline allowances.
    LittleEndianBytes coverBytes;
    // The outline comes straight after the cover's header, before the cover's own fields. The cut
    // count of 0 means no cut data follows it, while the material count of 1 is followed by one
    // material, 0.
    coverBytes.NewClass("CUVCover", 10).Append(DefaultOutlineBytes()).F64(0.0).I32(0).I32(1).I32(0).U8(0);
    // The alignment has no count in front of it: there is one for each panel, and the count
    // written before the materials serves for both lists.
    coverBytes.F64(0.0).F64(0.0).F64(0.0).U8(0).I32(1).I32(0).F64(0.0).F64(0.0);
    CUVCover cover;
    EXPECT_EQ(testsupport::Store(cover), coverBytes.b);
    EXPECT_EQ(testsupport::Golden("patches/CUVCover_default.bin"), coverBytes.b);
}

// The outline is filled beforehand with values that differ from its defaults and from the record,
// so each check tells a kept value from a read or reset one. Schema 2, for example, brings 500 and
// 3, while the finished flag stays true and width 1 stays 9; a reset would give false and 100000.
TEST(CUVCoverOutlineRecord, OlderSchemasKeepWhatTheyDoNotHold)
{
    struct Case {
        int schema;
        int width0, widthEdge;
        bool finished;
        int width1;
    };
    // The outline read into holds widths 7 and 9, edge luff, finished lengths.
    const Case cases[] = {{1, 7, 1, true, 9}, {2, 500, 3, true, 9}, {3, 500, 3, false, 9}, {4, 500, 3, false, 600}};
    for (const Case& c : cases) {
        OpenOutline outline;
        outline.SetWidths(7, 9);
        outline.SetWidthEdge(1);
        outline.SetByFinishedLengths(true);
        testsupport::Load(outline, testsupport::StoreWith([&](CArchive& ar) {
                              testsupport::WriteClassRecord(ar, "CUVCoverOutline", c.schema);
                              // These fields are in all four schemas: edges, positions, spline
                              // flag, base points (1, 2) and (3, 4), then a count of 1 with its
                              // point (40, 50). The flag must be written as a BYTE, since a plain
                              // 1 would take four bytes and shift everything after it.
                              ar << 1 << 2 << 10.0 << 90.0 << BYTE(1) << 1.0 << 2.0 << 3.0 << 4.0 << 1 << 40.0 << 50.0;
                              // Each schema only adds fields at the end, so an older record is the
                              // newest one cut short. These limits have to match the reader's, or
                              // it would look for values that were not written.
                              if (c.schema > 1)
                                  ar << 500 << 3;
                              if (c.schema > 2)
                                  ar << BYTE(0);
                              if (c.schema > 3)
                                  ar << 600;
                          }));
        EXPECT_EQ(outline.GetSrcEdge(), 1) << c.schema;
        EXPECT_EQ(outline.GetDestPos(), 90.0) << c.schema;
        EXPECT_TRUE(outline.GetSpline()) << c.schema;
        EXPECT_EQ(outline.StoredBase(1), Point2d(3.0, 4.0)) << c.schema;
        EXPECT_EQ(outline.GetControlPoints(), std::vector<Point2d>({Point2d(40.0, 50.0)})) << c.schema;
        EXPECT_EQ(outline.GetWidth0(), c.width0) << c.schema;
        EXPECT_EQ(outline.GetWidthEdge(), c.widthEdge) << c.schema;
        EXPECT_EQ(outline.GetByFinishedLengths(), c.finished) << c.schema;
        EXPECT_EQ(outline.GetWidth1(), c.width1) << c.schema;
    }
}

TEST(CUVCoverOutlineRecord, ControlPointCountsAreReadOnlyWhenTheBytesCanHoldThem)
{
    // The count is written as given, but no points follow it. Width 1 is the last value, so
    // reading it back as 3 shows that not one byte before it was taken for a point.
    const auto record = [](int count) {
        return testsupport::StoreWith([&](CArchive& ar) {
            testsupport::WriteClassRecord(ar, "CUVCoverOutline", 4);
            ar << 0 << 0 << 0.0 << 0.0 << BYTE(0) << 0.0 << 0.0 << 0.0 << 0.0 << count << 1 << 2 << BYTE(0) << 3;
        });
    };
    // Counts of 0 or less read no points and keep those there are.
    for (int count : {0, -5}) {
        CUVCoverOutline outline;
        outline.GetControlPoints() = {Point2d(1.0, 1.0)};
        testsupport::Load(outline, record(count));
        EXPECT_EQ(outline.GetControlPoints().size(), 1u) << count;
        EXPECT_EQ(outline.GetWidth1(), 3) << count;
    }
    // After the count only 13 bytes are left, three ints and one byte, while 1000 points of two
    // doubles need 16000. The load has to throw instead of believing the count.
    CUVCoverOutline outline;
    EXPECT_THROW(testsupport::Load(outline, record(1000)), CArchiveException);
}

// The source holds something other than the default in each of the three fields a copy leaves out:
// foot instead of leech, true instead of false, (1, 2) instead of (0, 0). Without that, a copy
// that wrongly took them would look the same.
TEST(CUVCoverOutlineCopy, CopiesLeaveTheWidthEdgeFinishedFlagAndBasePoints)
{
    OpenOutline source(EdgeEnum::Luff, EdgeEnum::Leech, nullptr, 20.0, 30.0, true);
    source.SetWidths(5000, 6000);
    source.SetWidthEdge(EdgeEnum::Foot);
    source.SetByFinishedLengths(true);
    source.SetStoredBase(0, Point2d(1.0, 2.0));
    source.GetControlPoints() = {Point2d(10.0, 20.0)};

    // The constructor and the assignment are held to one list, so a field added to only one of
    // them fails here once it is listed.
    const auto expectCopied = [&](CUVCoverOutline& o) {
        EXPECT_EQ(o.GetSrcEdge(), EdgeEnum::Luff);
        EXPECT_EQ(o.GetDestEdge(), EdgeEnum::Leech);
        EXPECT_EQ(o.GetSrcPos(), 20.0);
        EXPECT_EQ(o.GetDestPos(), 30.0);
        EXPECT_TRUE(o.GetSpline());
        EXPECT_EQ(o.GetWidth0(), 5000);
        EXPECT_EQ(o.GetWidth1(), 6000);
        EXPECT_EQ(o.GetControlPoints(), source.GetControlPoints());
    };
    OpenOutline copy(source);
    expectCopied(copy);
    EXPECT_EQ(copy.GetEdgeWidth(), EdgeEnum::Leech);
    EXPECT_FALSE(copy.GetByFinishedLengths());
    EXPECT_EQ(copy.StoredBase(0), Point2d(0.0, 0.0));

    // Assignment keeps the target's own values where construction leaves defaults. Head and (7, 8)
    // match neither the source nor a default, so they prove it; the finished flag is true on both
    // sides and only rules out a reset to false.
    OpenOutline assigned;
    assigned.SetWidthEdge(EdgeEnum::Head);
    assigned.SetByFinishedLengths(true);
    assigned.SetStoredBase(0, Point2d(7.0, 8.0));
    assigned = source;
    expectCopied(assigned);
    EXPECT_EQ(assigned.GetEdgeWidth(), EdgeEnum::Head);
    EXPECT_TRUE(assigned.GetByFinishedLengths());
    EXPECT_EQ(assigned.StoredBase(0), Point2d(7.0, 8.0));
}

// The steps share one outline, and each starts from the position the last one left, so their order
// matters. An end pressed beyond a corner first stops at that corner on its own edge; only an end
// already there moves onto the neighbouring edge.
TEST_F(OutlineSail, EndsArePlacedFromFlatPointsAndTurnTheCornerTheyArePressedAgainstTwice)
{
    CUVCoverOutline outline(EdgeEnum::Foot, EdgeEnum::Leech, genoa.get(), 25.0, 100.0, false);
    EXPECT_LT((outline.GetAbsSrc() - EdgeAt(*genoa, EdgeEnum::Foot, 25.0)).norm(), 1.0);
    EXPECT_LT((outline.GetAbsDest() - EdgeAt(*genoa, EdgeEnum::Leech, 100.0)).norm(), 1.0);

    outline.SetSrcAbs(EdgeAt(*genoa, EdgeEnum::Foot, 60.0));
    EXPECT_EQ(outline.GetSrcEdge(), EdgeEnum::Foot);
    EXPECT_NEAR(outline.GetSrcPos(), 60.0, 0.01);

    // Far past the clew: the foot's end; pressed there again, the corner's leech end.
    const Point2d pastClew = EdgeAt(*genoa, EdgeEnum::Foot, 100.0) + Point2d(200000.0, -1000.0);
    // The point is 200000 beyond the clew in x and slightly below it, so the nearest place on the
    // foot is its end. The position goes from 60 to 100 and the edge stays.
    outline.SetSrcAbs(pastClew);
    EXPECT_EQ(outline.GetSrcEdge(), EdgeEnum::Foot);
    EXPECT_EQ(outline.GetSrcPos(), 100.0);
    // The end is now at 100, so the same point turns the corner. The clew is 100 on the foot and 0
    // on the leech: the end keeps its place and only its description changes.
    outline.SetSrcAbs(pastClew);
    EXPECT_EQ(outline.GetSrcEdge(), EdgeEnum::Leech);
    EXPECT_EQ(outline.GetSrcPos(), 0.0);

    // The destination at the head already: beyond the leech's top again goes onto the
    // head.
    const Point2d top = EdgeAt(*genoa, EdgeEnum::Leech, 100.0);
    // This carries the leech's last tenth on by twice its flat length, which lands beyond the top.
    // The destination was constructed at leech 100, so a single press is enough to turn it, and
    // that corner is also 100 on the head.
    const Point2d aboveHead = top + (top - EdgeAt(*genoa, EdgeEnum::Leech, 90.0)) * 2.0;
    outline.SetDestAbs(aboveHead);
    EXPECT_EQ(outline.GetDestEdge(), EdgeEnum::Head);
    EXPECT_EQ(outline.GetDestPos(), 100.0);

    // UpdateEdgePoint measures again on the edge it turns onto.
    double position = 50.0;
    EdgeType edge = EdgeEnum::Foot;
    // Edge and position are both read and written. Unlike SetSrcAbs above, one call takes the end
    // from the middle of the foot round the clew to leech 0.
    outline.UpdateEdgePoint(position, edge, pastClew);
    EXPECT_EQ(edge, EdgeEnum::Leech);
    EXPECT_EQ(position, 0.0);
    position = 0.0;
    edge = EdgeEnum::Luff;
    // A point beside the inner part of an edge leaves the edge alone, and the 0 passed in is
    // simply replaced by about 40.
    outline.UpdateEdgePoint(position, edge, EdgeAt(*genoa, EdgeEnum::Luff, 40.0));
    EXPECT_EQ(edge, EdgeEnum::Luff);
    EXPECT_NEAR(position, 40.0, 0.01);
}

// The position chooses the corner and is then rewritten as that corner's position on the new edge.
// Foot 10 is nearer the tack and gives luff 0, while foot 50 already counts towards the clew and
// gives leech 0. Leech 99 gives head 100, because the head's percentages run from luff to leech.
TEST(CUVCoverOutlineCorners, EachEdgeTurnsOntoItsNeighbourAtTheNearerCorner)
{
    struct Case {
        int edge;
        double position;
        int next;
        double corner;
    };
    const Case cases[] = {{EdgeEnum::Foot, 10.0, EdgeEnum::Luff, 0.0},   {EdgeEnum::Foot, 50.0, EdgeEnum::Leech, 0.0},
                          {EdgeEnum::Luff, 0.0, EdgeEnum::Foot, 0.0},    {EdgeEnum::Luff, 100.0, EdgeEnum::Head, 0.0},
                          {EdgeEnum::Leech, 0.0, EdgeEnum::Foot, 100.0}, {EdgeEnum::Leech, 99.0, EdgeEnum::Head, 100.0},
                          {EdgeEnum::Head, 0.0, EdgeEnum::Luff, 100.0},  {EdgeEnum::Head, 100.0, EdgeEnum::Leech, 100.0},
                          {EdgeEnum::Midline, 30.0, EdgeEnum::Midline, 30.0}};
    for (const Case& c : cases) {
        // The call overwrites its argument, so each row works on a copy. The midline meets no
        // corner, and both its edge and its 30 come back unchanged.
        double position = c.position;
        EXPECT_EQ(CUVCoverOutline::GetNextEdge(c.edge, position), c.next) << c.edge << " " << c.position;
        EXPECT_EQ(position, c.corner) << c.edge << " " << c.position;
    }
    // This is about the direction in which an edge's own percentages rise. Going round from tack
    // to clew to head, the foot and leech rise with the walk and the luff falls against it.
    EXPECT_FALSE(CUVCoverOutline::is_edge_clockwise(EdgeEnum::Foot));
    EXPECT_FALSE(CUVCoverOutline::is_edge_clockwise(EdgeEnum::Leech));
    EXPECT_TRUE(CUVCoverOutline::is_edge_clockwise(EdgeEnum::Luff));
    EXPECT_TRUE(CUVCoverOutline::is_edge_clockwise(EdgeEnum::Midline));
}

// The path goes clockwise from the clew: the foot backwards, the luff up, the head across, the
// leech down. Luff and head each drop their last point, which the next edge supplies. With 10
// foot, 20 luff, 5 head and 20 leech points that makes 8 + 19 + 4 + 20 = 51, with luff[0] at index
// 8 and head[0] at 27.
TEST_F(OutlineSail, PerimeterLeavesOutTheTwoFootPointsAtTheTack)
{
    OpenOutline outline(EdgeEnum::Foot, EdgeEnum::Foot, genoa.get(), 0.0, 0.0, false);
    const std::vector<Point2d> perimeter = outline.GetSailPerimeter().points;
    const std::vector<Point3i> foot = Edge(*genoa, EdgeEnum::Foot);
    const std::vector<Point3i> luff = Edge(*genoa, EdgeEnum::Luff);
    const std::vector<Point3i> head = Edge(*genoa, EdgeEnum::Head);
    const std::vector<Point3i> leech = Edge(*genoa, EdgeEnum::Leech);
    // With a single head point the head would add nothing to the path, and the check on head[0]
    // below would land on a leech point.
    ASSERT_GE(head.size(), 2u);
    ASSERT_EQ(perimeter.size(), foot.size() - 2 + luff.size() - 1 + head.size() - 1 + leech.size());
    EXPECT_EQ(perimeter.front(), Point2d(foot.back().x, foot.back().z));
    EXPECT_EQ(perimeter[foot.size() - 3], Point2d(foot[2].x, foot[2].z));
    EXPECT_EQ(perimeter[foot.size() - 2], Point2d(luff[0].x, luff[0].z));
    EXPECT_EQ(perimeter[foot.size() - 2 + luff.size() - 1], Point2d(head[0].x, head[0].z));
    EXPECT_EQ(perimeter.back(), Point2d(leech[0].x, leech[0].z));
}

TEST_F(OutlineSail, AParallelLineToTheLeechRunsFromFootToHeadAtItsWidth)
{
    // The cover starts clockwise, with a spline and its destination on the foot. All three differ
    // from what the generated line needs, so the checks show values that the call replaced.
    CUVCover cover(EdgeEnum::Foot, EdgeEnum::Foot, genoa.get(), 10.0, 20.0, true, 500.0);
    cover.SetClockwise(true);
    ASSERT_TRUE(cover.GenerateParallel(100000, 100000, EdgeEnum::Leech, false));
    CUVCoverOutline& outline = cover.GetOutline();
    EXPECT_FALSE(cover.GetClockwise());
    EXPECT_FALSE(outline.GetSpline());
    // The genoa's head is narrower than the width: the line's top meets the luff.
    EXPECT_EQ(outline.GetSrcEdge(), EdgeEnum::Foot);
    EXPECT_EQ(outline.GetDestEdge(), EdgeEnum::Luff);
    EXPECT_GT(outline.GetDestPos(), 80.0);
    EXPECT_EQ(outline.GetEdgeWidth(), EdgeEnum::Leech);
    // One point per 0.1 m, the ends taken off as the outline's anchors.
    int n = 0;
    // GetPolyline returns an array the caller owns and puts its length in n, ends included.
    std::unique_ptr<Point2d[]> line(outline.GetPolyline(n));
    ASSERT_GT(n, 10);
    EXPECT_EQ(static_cast<size_t>(n), outline.GetControlPoints().size() + 2);
    // The mean spacing is the length over the gaps, one fewer than the points: 51 points over
    // 500000 give 10000, the 0.1 m step.
    EXPECT_NEAR(GeomUtil::SumLength(line.get(), n) / (n - 1), 10000.0, 1500.0);
    // The stored points are relative: they are read back to the flat line.
    EXPECT_LT(outline.GetControlPoints()[0].x, 101.0);
    // The ends sit where the line meets the sail's edges, so the outer two points at each end are
    // left out. The others may miss the width by 1.5 %.
    for (int i = 2; i + 2 < n; ++i)
        EXPECT_NEAR(FlatDistance(*genoa, EdgeEnum::Leech, line[i]), 100000.0, 1500.0) << i;
    EXPECT_LT((line[0] - outline.GetAbsSrc()).norm(), 1.0);
    EXPECT_LT((line[n - 1] - outline.GetAbsDest()).norm(), 1.0);
    EXPECT_NEAR(FlatDistance(*genoa, EdgeEnum::Foot, line[0]), 0.0, 100.0);

    // Along the foot the line runs from the luff to the leech.
    ASSERT_TRUE(cover.GenerateParallel(50000, 50000, EdgeEnum::Foot, false));
    EXPECT_EQ(outline.GetSrcEdge(), EdgeEnum::Luff);
    EXPECT_EQ(outline.GetDestEdge(), EdgeEnum::Leech);
    EXPECT_FALSE(cover.GetClockwise());
}

TEST_F(OutlineSail, ATaperedLineStartsAtTheFirstWidthAndEndsAtTheSecond)
{
    CUVCoverOutline outline(EdgeEnum::Foot, EdgeEnum::Foot, genoa.get(), 0.0, 0.0, false);
    ASSERT_TRUE(outline.GenerateParallel(50000, 150000, EdgeEnum::Leech, false));
    EXPECT_EQ(outline.GetWidth0(), 50000);
    EXPECT_EQ(outline.GetWidth1(), 150000);
    int n = 0;
    std::unique_ptr<Point2d[]> line(outline.GetPolyline(n));
    ASSERT_GT(n, 10);
    // Two points in from an end the width has already begun to change, hence a wider tolerance
    // than for a constant width. With an even taper over 50 gaps each step adds 2000, so this
    // point would be at about 54000.
    EXPECT_NEAR(FlatDistance(*genoa, EdgeEnum::Leech, line[2]), 50000.0, 8000.0);
    EXPECT_NEAR(FlatDistance(*genoa, EdgeEnum::Leech, line[n - 3]), 150000.0, 8000.0);
    // The middle is only asked to be clearly wider than the start, which rules out a line that
    // keeps the first width and jumps at the end.
    EXPECT_GT(FlatDistance(*genoa, EdgeEnum::Leech, line[n / 2]), 60000.0);
}

TEST_F(OutlineSail, AlongTheSurfaceTheWidthIsTheGeodesicOne)
{
    OpenOutline outline(EdgeEnum::Foot, EdgeEnum::Foot, genoa.get(), 0.0, 0.0, false);
    SailSurface& surface = genoa->GetSurface(0.0);
    const std::vector<Point3i> leech = Edge(*genoa, EdgeEnum::Leech);
    Point3i start = leech[leech.size() / 2];
    surface.GetOffset(start);
    // x grows from the luff towards the leech, so minus x points from the leech into the sail.
    const Point3d into(-1.0, 0.0, 0.0);
    Point3i out;
    ASSERT_TRUE(outline.FindSurfacePointAtWidth(100000.0, start, into, EdgeEnum::Leech, out));
    int steps = 10;
    // The point found is measured back with the surface's own distance, which must agree to 20 in
    // 100000, or 0.02 %.
    EXPECT_NEAR(surface.ComputeGeoDistance(start, out, steps), 100000.0, 20.0);
    // Wider than the sail is from the leech to the luff there: no point.
    EXPECT_FALSE(outline.FindSurfacePointAtWidth(5.0e7, start, into, EdgeEnum::Leech, out));

    // The last argument asks for widths along the surface, and the outline records it in its
    // finished flag; the flat tests pass false.
    ASSERT_TRUE(outline.GenerateParallel(100000, 100000, EdgeEnum::Leech, true));
    EXPECT_TRUE(outline.GetByFinishedLengths());
    int n = 0;
    std::unique_ptr<Point2d[]> line(outline.GetPolyline(n));
    ASSERT_GT(n, 10);
    // A curved sail makes the flat distance shorter than the width on the surface.
    const double flat = FlatDistance(*genoa, EdgeEnum::Leech, line[n / 2]);
    EXPECT_LT(flat, 100000.0);
    // The lower limit separates the small loss from curvature from a line laid in the wrong place.
    EXPECT_GT(flat, 85000.0);
}

// A failed call must change nothing, in the cover or in its outline. Success would make the cover
// anticlockwise, drop the spline and replace the ends and points, so each of these is set to
// something else first.
TEST_F(OutlineSail, ALineThatMissesTheSailLeavesTheOutlineAsItWas)
{
    CUVCover cover(EdgeEnum::Luff, EdgeEnum::Leech, genoa.get(), 20.0, 30.0, true, 0.0);
    cover.SetClockwise(true);
    CUVCoverOutline& outline = cover.GetOutline();
    outline.GetControlPoints() = {Point2d(40.0, 10.0)};
    // Wider than the whole sail: no part of the line lies inside it.
    EXPECT_FALSE(cover.GenerateParallel(5000000, 5000000, EdgeEnum::Leech, false));
    // Here the first width fits and only the second is too great, so a line that could be started
    // must still leave no trace.
    EXPECT_FALSE(outline.GenerateParallel(100000, 5000000, EdgeEnum::Leech, false));
    EXPECT_TRUE(cover.GetClockwise());
    EXPECT_EQ(outline.GetSrcEdge(), EdgeEnum::Luff);
    EXPECT_EQ(outline.GetSrcPos(), 20.0);
    EXPECT_EQ(outline.GetDestPos(), 30.0);
    EXPECT_TRUE(outline.GetSpline());
    EXPECT_EQ(outline.GetControlPoints(), std::vector<Point2d>({Point2d(40.0, 10.0)}));
    // The constructor's width is still there, so the 5000000 of the first call was not stored
    // before it failed.
    EXPECT_EQ(outline.GetWidth0(), 100000);
    EXPECT_EQ(outline.GetEdgeWidth(), EdgeEnum::Leech);
}

} // namespace
} // namespace uvcoveroutline
