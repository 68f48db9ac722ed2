// Positions along polylines, extracted parts and arc-length resampling.
#include "geometry/GeomUtil.h"

#include "support/Points.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace testsupport;

namespace {

// Segments of length 500, 1000 and 800 (total 2300) in the side view.
std::vector<Point3i> Edge3i() { return {{0, 0, 0}, {300, 0, 400}, {300, 0, 1400}, {1100, 0, 1400}}; }

// Converts the integer edge point by point, so the double overloads run on the same lengths of
// 500, 1000 and 800.
std::vector<Point3d> Edge3d()
{
    std::vector<Point3d> out;
    for (const Point3i& p : Edge3i())
        out.emplace_back(p);
    return out;
}

// Drops y and puts z in its place: (300, 0, 400) becomes (300, 400). Since y is 0 in every source
// point, the flat edge keeps the total length of 2300, and arc lengths mean the same in all three
// forms.
std::vector<Point2d> Edge2d()
{
    std::vector<Point2d> out;
    for (const Point3i& p : Edge3i())
        out.emplace_back(p.x, p.z);
    return out;
}

// A straight run along x with vertices every 1000 units.
std::vector<Point3i> Run3i() { return {{0, 0, 0}, {1000, 0, 0}, {2000, 0, 0}, {3000, 0, 0}}; }
// Same vertices as Run3i, so x equals the arc length in both and expected lists can be written as
// plain x values.
std::vector<Point2d> Run2d() { return {{0, 0}, {1000, 0}, {2000, 0}, {3000, 0}}; }

// Reduces a raw array to its x values so it can be compared with a literal list. A count of 0
// gives an empty list without reading pts, which the tests of empty parts rely on.
std::vector<int> Xs(const Point3i* pts, int m)
{
    std::vector<int> out;
    for (int i = 0; i < m; ++i)
        out.push_back(pts[i].x);
    return out;
}

// The flat overload keeps doubles, so an x that is off by a fraction still fails the comparison.
std::vector<double> Xs(const Point2d* pts, int m)
{
    std::vector<double> out;
    for (int i = 0; i < m; ++i)
        out.push_back(pts[i].x);
    return out;
}

} // namespace

// ---- Points at a position

TEST(GeomUtilSamplingTest, PointOnPolyLineWalksToTheArcLength)
{
    std::vector<Point3i> edge = Edge3i();
    struct Case {
        double s;
        Point3i expected;
    };
    // Traced: 250 is half of the first segment (300, 400), hence (150, 200). 1150 is 650 into the
    // second segment, so z is 400 + 650 = 1050. -100 is -100/500 of the first segment, giving
    // (-60, -80): a negative position is extrapolated, while one past the end falls back to the
    // zero point.
    const Case cases[] = {
        {0, {0, 0, 0}},
        {250, {150, 0, 200}},
        {500, {300, 0, 400}},      // exactly at a vertex's length: that vertex
        {1150, {300, 0, 1050}},
        {2300, {1100, 0, 1400}},   // the exact total length: the last point
        {2300.5, {0, 0, 0}},       // beyond: zero
        {-100, {-60, 0, -80}},     // before the start: on the first segment's extension
    };
    for (const Case& c : cases)
        EXPECT_EQ(GeomUtil::PointOnPolyLine(edge.data(), 4, c.s), c.expected) << "s " << c.s;
    // A single point forms no segment, so even position 0 gives the zero point.
    EXPECT_EQ(GeomUtil::PointOnPolyLine(edge.data(), 1, 0.0), Point3i());
    // The cast picks the Point3i overload; a bare nullptr would fit several pointer types.
    EXPECT_EQ(GeomUtil::PointOnPolyLine(static_cast<Point3i*>(nullptr), 4, 0.0), Point3i());

    std::vector<Point3d> edge3d = Edge3d();
    // The interpolated position is compared with a tolerance, while the end point below must match
    // exactly.
    EXPECT_TRUE(Near(GeomUtil::PointOnPolyLine(edge3d.data(), 4, 1150.0), Point3d(300, 0, 1050), 1e-9));
    EXPECT_EQ(GeomUtil::PointOnPolyLine(edge3d.data(), 4, 2300.0), Point3d(1100, 0, 1400));
    // The double 3D form has no slack at the end: 0.0001 past 2300 already counts as beyond.
    EXPECT_EQ(GeomUtil::PointOnPolyLine(edge3d.data(), 4, 2300.0001), Point3d());
}

TEST(GeomUtilSamplingTest, FlatPointOnPolyLineForgivesATinyOvershootOfTheEnd)
{
    std::vector<Point2d> edge = Edge2d();
    // The slack of the flat form lies between the two overshoots tested here: 0.00005 still gives
    // the exact last point, 0.0002 gives the zero point.
    EXPECT_EQ(GeomUtil::PointOnPolyLine(edge.data(), 4, 2300.00005), Point2d(1100, 1400));
    EXPECT_EQ(GeomUtil::PointOnPolyLine(edge.data(), 4, 2300.0002), Point2d());
    EXPECT_TRUE(Near(GeomUtil::PointOnPolyLine(edge.data(), 4, 250.0), Point2d(150, 200), 1e-9));
}

TEST(GeomUtilSamplingTest, IntegerPointsAtArcLengthRoundOrTruncateByType)
{
    // Half way along a diagonal of length 10*sqrt(2): 3.54 in each coordinate.
    std::vector<Point3i> diagonal3 = {{0, 0, 0}, {10, 10, 0}};
    // Position 5 on a length of 14.142 is the fraction 0.3536, so each coordinate is 3.54 before
    // conversion. The 3D form rounds it to 4, the 2D form cuts it to 3.
    std::vector<Point2i> diagonal2 = {{0, 0}, {10, 10}};
    EXPECT_EQ(GeomUtil::PointOnPolyLine(diagonal3.data(), 2, 5.0), Point3i(4, 4, 0));
    EXPECT_EQ(GeomUtil::PointOnPolyLine(diagonal2.data(), 2, 5.0), Point2i(3, 3));
    // Truncation makes the end sensitive: a computed 9.999 would come out as 9, so 100 percent has
    // to land on the last point itself.
    EXPECT_EQ(GeomUtil::PointOnPolyLinePercentage(diagonal2.data(), 2, 100.0), Point2i(10, 10));
}

TEST(GeomUtilSamplingTest, ArcLengthOnAZeroLengthFirstSegmentGivesItsPoint)
{
    // The first two points coincide, so interpolating position 0 on that segment would divide zero
    // by zero. The repeated point is expected instead, and position 4 is measured on the next
    // segment: 5 + 4 = 9.
    std::vector<Point2d> doubled = {{5, 5}, {5, 5}, {15, 5}};
    EXPECT_EQ(GeomUtil::PointOnPolyLine(doubled.data(), 3, 0.0), Point2d(5, 5));
    EXPECT_EQ(GeomUtil::PointOnPolyLine(doubled.data(), 3, 4.0), Point2d(9, 5));
}

TEST(GeomUtilSamplingTest, TangentIsTheUnnormalisedSegmentDirection)
{
    std::vector<Point2d> edge = Edge2d();
    // Start value that no segment of the edge has as its direction, so a tangent left unwritten
    // shows.
    Point2d tangent(-1, -1);
    GeomUtil::PointOnPolyLineWithTangent(edge.data(), 4, 600.0, tangent);
    // 600 lies 100 into the second segment; the tangent is the whole difference (300, 1400) -
    // (300, 400), not a unit vector.
    EXPECT_EQ(tangent, Point2d(0, 1000));
    // A position exactly on a vertex belongs to the segment that ends there, so 500 reports the
    // first direction (300, 400) and not (0, 1000).
    GeomUtil::PointOnPolyLineWithTangent(edge.data(), 4, 500.0, tangent);
    EXPECT_EQ(tangent, Point2d(300, 400));
    // Reset before the failing call: past the end the function returns the zero point and must
    // leave the caller's tangent as it was.
    tangent = Point2d(-1, -1);
    EXPECT_EQ(GeomUtil::PointOnPolyLineWithTangent(edge.data(), 4, 3000.0, tangent), Point2d());
    EXPECT_EQ(tangent, Point2d(-1, -1));
}

TEST(GeomUtilSamplingTest, PercentageIsAShareOfTheTotalLength)
{
    std::vector<Point3i> edge = Edge3i();
    // 50 percent of 2300 is 1150, the position checked by arc length above: 650 up the second
    // segment.
    EXPECT_EQ(GeomUtil::PointOnPolyLinePercentage(edge.data(), 4, 50.0), Point3i(300, 0, 1050));
    EXPECT_EQ(GeomUtil::PointOnPolyLinePercentage(edge.data(), 4, 100.0), Point3i(1100, 0, 1400));
    std::vector<Point3d> edge3d = Edge3d();
    EXPECT_EQ(GeomUtil::PointOnPolyLinePercentage(edge3d.data(), 4, 0.0), Point3d(0, 0, 0));
    std::vector<Point2d> edge2d = Edge2d();
    EXPECT_TRUE(Near(GeomUtil::PointOnPolyLinePercentage(edge2d.data(), 4, 50.0), Point2d(300, 1050), 1e-9));
}

TEST(GeomUtilSamplingTest, StraightDistanceIsMeasuredFromTheFirstPoint)
{
    std::vector<Point2d> corner = {{0, 0}, {100, 0}, {100, 100}};
    // Distance of the last corner point from the first, about 141.42; it is the largest straight
    // distance on this polyline.
    const double diagonal = std::sqrt(20000.0);
    struct Case {
        double d;
        Point2d expected;
    };
    // For 120 the fraction is 20 / 41.42 = 0.483, so y is about 48.3. The point at a true distance
    // of 120 would have y = 66.3, so the expected value pins the linear interpolation. Reaching
    // the largest distance exactly already counts as too far.
    const Case cases[] = {
        {50, {50, 0}},
        // Linear in the straight distances 100 and 141.4 of the bracketing points.
        {120, {100, 100 * 20 / (diagonal - 100)}},
        {-1, {0, 0}},
        {diagonal, {0, 0}}, // no point lies farther
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Near(GeomUtil::PointOnPolyLineStraightDistance(corner.data(), 3, c.d), c.expected, 1e-9))
            << "d " << c.d;
}

TEST(GeomUtilSamplingTest, ChordPositionsMeetThePolylineSquareToTheChord)
{
    // The chord runs along x from 0 to 1000. At 250 the perpendicular meets the rising leg at
    // height 250; at 60 percent, x = 600, it meets the falling leg at 1000 - 600 = 400.
    std::vector<Point2i> arch = {{0, 0}, {500, 500}, {1000, 0}};
    EXPECT_EQ(GeomUtil::PointOnPolyLineChord(arch.data(), 3, 250.0), Point2i(250, 250));
    EXPECT_EQ(GeomUtil::PointOnPolyLineChordPercentage(arch.data(), 3, 60.0), Point2i(600, 400));
    // A closed outline has no chord.
    std::vector<Point2i> loop = {{0, 0}, {500, 500}, {0, 0}};
    // First and last point coincide, so the chord has length zero and no direction to measure
    // along; the zero point comes back.
    EXPECT_EQ(GeomUtil::PointOnPolyLineChord(loop.data(), 3, 10.0), Point2i());
    // Beyond the chord's end the perpendicular misses the polyline.
    EXPECT_EQ(GeomUtil::PointOnPolyLineChord(arch.data(), 3, 1500.0), Point2i());

    // The y values differ between the ends and the apex to show that y is interpolated too: 25
    // percent is x = 250, half way up the first leg, so y is 15 and z is 250.
    std::vector<Point3i> arch3 = {{0, 10, 0}, {500, 20, 500}, {1000, 10, 0}};
    EXPECT_EQ(GeomUtil::PointOnPolyLineChordPercentage(arch3.data(), 3, 25.0), Point3i(250, 15, 250));
    // 150 percent lies past the chord's end and gives the zero point, like the length 1500 in the
    // flat case.
    EXPECT_EQ(GeomUtil::PointOnPolyLineChordPercentage(arch3.data(), 3, 150.0), Point3i());
}

// ---- Leading and trailing parts

TEST(GeomUtilSamplingTest, LeadingPartRunsFromTheFirstPointToTheArcLength)
{
    std::vector<Point3i> edge = Edge3i();
    struct Case {
        double d;
        std::vector<Point3i> expected;
    };
    // Length 0 still yields two points, both the first one. For 1900, 400 is left after 500 +
    // 1000, so the cut on the last segment is at x = 300 + 400 = 700. At 1500 the vertex itself
    // closes the part and is not repeated.
    const Case cases[] = {
        {0, {{0, 0, 0}, {0, 0, 0}}},
        {250, {{0, 0, 0}, {150, 0, 200}}},
        {1500, {{0, 0, 0}, {300, 0, 400}, {300, 0, 1400}}}, // at vertex 2: ends there, m = 3
        {1900, {{0, 0, 0}, {300, 0, 400}, {300, 0, 1400}, {700, 0, 1400}}},
        {9999, Edge3i()},                                    // beyond: the whole polyline
    };
    for (const Case& c : cases) {
        // A count of -1 cannot be a valid result, so a call that fails to set m is noticed.
        int m = -1;
        // The function hands over a heap array; the smart pointer takes ownership and frees it
        // with delete[] at the end of each round.
        std::unique_ptr<Point3i[]> part(GeomUtil::GetPointsFromPolyLine(edge.data(), 4, c.d, m));
        EXPECT_EQ(AsVector(part, m), c.expected) << "d " << c.d;
        // The vector form takes a whole number as its length. The lengths in the table are whole,
        // so the cast loses nothing and both forms share one expectation.
        EXPECT_EQ(GeomUtil::GetPointsFromPolyLine(edge, static_cast<int>(c.d)), c.expected) << "vector, d " << c.d;
    }
    int m = -1;
    // With fewer than two points the array form returns null and sets the count to 0; the vector
    // form below answers with an empty vector.
    EXPECT_EQ(GeomUtil::GetPointsFromPolyLine(edge.data(), 1, 10.0, m), nullptr);
    EXPECT_EQ(m, 0);
    std::vector<Point3i> lone = {{1, 1, 1}};
    EXPECT_TRUE(GeomUtil::GetPointsFromPolyLine(lone, 10).empty());

    std::vector<Point3d> edge3d = Edge3d();
    // m is reused as an output here; 1500 falls on vertex 2, so the double form must also stop at
    // three points.
    std::unique_ptr<Point3d[]> part3d(GeomUtil::GetPointsFromPolyLine(edge3d.data(), 4, 1500.0, m));
    EXPECT_EQ(m, 3);
    EXPECT_EQ(part3d[2], Point3d(300, 0, 1400));
    std::vector<Point2d> edge2d = Edge2d();
    std::unique_ptr<Point2d[]> part2d(GeomUtil::GetPointsFromPolyLine(edge2d.data(), 4, 1900.0, m));
    EXPECT_EQ(m, 4);
    EXPECT_TRUE(Near(part2d[3], Point2d(700, 1400), 1e-9));
}

TEST(GeomUtilSamplingTest, TrailingPartRunsBackwardsInTheArrayFormAndForwardsInTheVectorForm)
{
    std::vector<Point3i> edge = Edge3i();
    int m = -1;
    // Walks back from the end: the last segment uses 800 of the 1000, and the other 200 go down
    // the vertical one, to z = 1400 - 200 = 1200.
    std::unique_ptr<Point3i[]> tail(GeomUtil::GetPointsFromPolyLineReverse(edge.data(), 4, 1000.0, m));
    EXPECT_EQ(AsVector(tail, m), (std::vector<Point3i>{{1100, 0, 1400}, {300, 0, 1400}, {300, 0, 1200}}));
    // reset frees the previous array before the pointer takes the new one. 800 ends exactly on a
    // vertex, which is listed once.
    tail.reset(GeomUtil::GetPointsFromPolyLineReverse(edge.data(), 4, 800.0, m));
    EXPECT_EQ(AsVector(tail, m), (std::vector<Point3i>{{1100, 0, 1400}, {300, 0, 1400}}));
    // More than the total of 2300 gives the whole polyline, still in reverse order.
    tail.reset(GeomUtil::GetPointsFromPolyLineReverse(edge.data(), 4, 5000.0, m));
    EXPECT_EQ(AsVector(tail, m),
              (std::vector<Point3i>{{1100, 0, 1400}, {300, 0, 1400}, {300, 0, 400}, {0, 0, 0}}));
    EXPECT_EQ(GeomUtil::GetPointsFromPolyLineReverse(edge.data(), 1, 5.0, m), nullptr);

    // Same three points as the array form for 1000, but in the order of the polyline. Code moving
    // from one form to the other has to allow for the reversal.
    EXPECT_EQ(GeomUtil::GetPointsFromPolyLineReverse(edge, 1000),
              (std::vector<Point3i>{{300, 0, 1200}, {300, 0, 1400}, {1100, 0, 1400}}));
    EXPECT_EQ(GeomUtil::GetPointsFromPolyLineReverse(edge, 5000), edge);
}

// ---- Parts between arc lengths

TEST(GeomUtilSamplingTest, PartBetweenArcLengthsIsTrimmedOfSliversAtItsEnds)
{
    struct Case {
        double s0;
        double s1;
        std::vector<int> integerXs; // thresholds 500 and 500
        std::vector<double> flatXs; // thresholds 1000 at the start and 100 at the end
    };
    // From 200 to 2800, vertex 1000 is 800 from the start: kept with the threshold 500, dropped
    // with 1000. From 200 to 2300, vertex 2000 is 300 from the end: dropped with 500, kept with
    // 100. From 0 the flat form keeps vertex 1000, so a distance equal to the threshold is not
    // trimmed.
    const Case cases[] = {
        {200, 2800, {200, 1000, 2000, 2800}, {200, 2000, 2800}},
        {700, 2800, {700, 2000, 2800}, {700, 2000, 2800}},
        {200, 2300, {200, 1000, 2300}, {200, 2000, 2300}},
        {0, 2050, {0, 1000, 2050}, {0, 1000, 2050}},
        {2300, 200, {200, 1000, 2300}, {200, 2000, 2300}}, // either order
        {1100, 1200, {1100, 1200}, {1100, 1200}},          // one segment: never trimmed
        {1000, 2000, {1000, 2000}, {1000, 2000}},          // vertex to vertex
        {2500, 9000, {2500, 3000}, {2500, 3000}},          // past the end: up to the last point
    };
    std::vector<Point3i> run = Run3i();
    std::vector<Point2d> run2d = Run2d();
    for (const Case& c : cases) {
        int m = -1;
        std::unique_ptr<Point3i[]> part(GeomUtil::GetPointsFromPolyLine(run.data(), 4, c.s0, c.s1, m));
        EXPECT_EQ(Xs(part.get(), m), c.integerXs) << c.s0 << " to " << c.s1;
        // The flat overload gets the same positions but has its own expected list, because its
        // thresholds differ at both ends.
        std::unique_ptr<Point2d[]> flat(GeomUtil::GetPointsFromPolyLine(run2d.data(), 4, c.s0, c.s1, m));
        EXPECT_EQ(Xs(flat.get(), m), c.flatXs) << "flat, " << c.s0 << " to " << c.s1;
    }
    // The double 3D form follows the integer one: from 200 to 2300 it keeps 1000 and drops 2000,
    // where the flat form does the opposite.
    std::vector<Point3d> run3d = {{0, 0, 0}, {1000, 0, 0}, {2000, 0, 0}, {3000, 0, 0}};
    int m = -1;
    std::unique_ptr<Point3d[]> part3d(GeomUtil::GetPointsFromPolyLine(run3d.data(), 4, 200.0, 2300.0, m));
    EXPECT_EQ(AsVector(part3d, m), (std::vector<Point3d>{{200, 0, 0}, {1000, 0, 0}, {2300, 0, 0}}));
}

TEST(GeomUtilSamplingTest, PartBetweenArcLengthsOutOfReachIsEmptyButAllocated)
{
    // The run ends at 3000. Both a range entirely past it and a range of length zero give a count
    // of 0 with a non-null array, which the caller still has to free.
    std::vector<Point3i> run = Run3i();
    int m = -1;
    std::unique_ptr<Point3i[]> beyond(GeomUtil::GetPointsFromPolyLine(run.data(), 4, 3500.0, 4000.0, m));
    ASSERT_NE(beyond, nullptr);
    EXPECT_EQ(m, 0);
    std::unique_ptr<Point3i[]> same(GeomUtil::GetPointsFromPolyLine(run.data(), 4, 1500.0, 1500.0, m));
    ASSERT_NE(same, nullptr);
    EXPECT_EQ(m, 0);
    // Set back to -1, because m is already 0 from the call before and would hide a missing write.
    m = -1;
    // Too few points is a different outcome from an empty range: null instead of an allocated
    // array, though the count is 0 in both.
    EXPECT_EQ(GeomUtil::GetPointsFromPolyLine(run.data(), 1, 0.0, 10.0, m), nullptr);
    EXPECT_EQ(m, 0);
}

TEST(GeomUtilSamplingTest, PartFromAnArcLengthRunsToTheEndTrimmed)
{
    struct Case {
        double d;
        std::vector<int> xs;
    };
    // From 100 the vertex at 1000 is 900 away and stays. From 2700 the last point is just 300
    // away, yet it is kept: trimming does not remove the end of the polyline.
    const Case cases[] = {
        {1000, {1000, 2000, 3000}}, // on a vertex: the repeat is trimmed away
        {600, {600, 2000, 3000}},   // 1000 lies within 500 of the start
        {100, {100, 1000, 2000, 3000}},
        {2800, {2800, 3000}},
        {2700, {2700, 3000}},
    };
    std::vector<Point3i> run = Run3i();
    std::vector<Point2d> run2d = Run2d();
    for (const Case& c : cases) {
        int m = -1;
        std::unique_ptr<Point3i[]> part(GeomUtil::GetPointsFromPolyLineFromStartPos(run.data(), 4, c.d, m));
        EXPECT_EQ(Xs(part.get(), m), c.xs) << "d " << c.d;
        std::unique_ptr<Point2d[]> flat(GeomUtil::GetPointsFromPolyLineFromStartPos(run2d.data(), 4, c.d, m));
        // The integer list is widened to double, so both forms share one expectation. Keeping 1000
        // for a start of 100 shows that the flat form does not apply the 1000 threshold it has
        // between two positions.
        EXPECT_EQ(Xs(flat.get(), m), std::vector<double>(c.xs.begin(), c.xs.end())) << "flat, d " << c.d;
    }
    int m = -1;
    // One unit past the total length of 3000 is enough for an empty result.
    std::unique_ptr<Point3i[]> beyond(GeomUtil::GetPointsFromPolyLineFromStartPos(run.data(), 4, 3001.0, m));
    ASSERT_NE(beyond, nullptr);
    EXPECT_EQ(m, 0);
}

// ---- Parts between cutting planes and before a cutting line

TEST(GeomUtilSamplingTest, PartBetweenTwoPlanesRunsFromCrossingToCrossing)
{
    // Vertical planes x = X through the side-view lines from (X, -100) to (X, 100).
    auto at = [](int x) { return std::pair<Point3i, Point3i>{{x, 0, -100}, {x, 0, 100}}; };
    struct Case {
        int first;
        int second;
        std::vector<int> xs;
    };
    // A first crossing at 500 is not itself listed: the part opens with vertex 0 instead. With
    // both crossings on the first segment, 200 and 800 are listed as they are. For 1500 then 1000
    // the result runs against the polyline, as the order follows the planes.
    const Case cases[] = {
        {1500, 2500, {1500, 2000, 2500}},
        {500, 2500, {0, 1000, 2000, 2500}}, // first crossing on the first segment: from p0
        {1500, 2000, {1500, 2000}},         // second crossing on a vertex
        {1500, 1000, {1500, 1000}},         // second plane back on the first crossing's segment
        {200, 800, {200, 800}},             // both on the first segment
        {1500, 5000, {1500, 2000, 3000}},   // no second crossing: up to the end
        {5000, 1500, {}},                   // no first crossing: empty
    };
    std::vector<Point3i> run = Run3i();
    for (const Case& c : cases) {
        int m = -1;
        // Each plane is passed as two points of its side-view line, the first plane's pair before
        // the second's; swapping the pairs changes which crossing opens the part.
        std::unique_ptr<Point3i[]> part(GeomUtil::GetPointsFromPolyLine(run.data(), 4, at(c.first).first, at(c.first).second,
                                                        at(c.second).first, at(c.second).second, m));
        // Holds for the case without a first crossing too: its array is allocated and its count is
        // 0.
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(Xs(part.get(), m), c.xs) << c.first << " to " << c.second;
    }
}

TEST(GeomUtilSamplingTest, PartBeforeOrAfterACuttingLine)
{
    std::vector<Point2d> run = Run2d();
    struct Case {
        Point2d a;
        Point2d b;
        bool before;
        std::vector<Point2d> expected;
    };
    // Both cut cases contain the crossing (1500, 0), as the last point before the line or the
    // first one after it. Without a crossing the before form lists the vertices up to 2000 and
    // leaves out the last one, and the after form is empty.
    const Case cases[] = {
        // The line reaches five of its lengths past b: from y = -50 to y = 150.
        {{1500, -50}, {1500, -10}, true, {{0, 0}, {1000, 0}, {1500, 0}}},
        {{1500, -50}, {1500, -10}, false, {{1500, 0}, {2000, 0}, {3000, 0}}},
        // Nothing before a: this line starts above the run and never crosses it.
        {{1500, 10}, {1500, 50}, true, {{0, 0}, {1000, 0}, {2000, 0}}},
        {{1500, 10}, {1500, 50}, false, {}},
    };
    for (const Case& c : cases) {
        int m = -1;
        std::unique_ptr<Point2d[]> part(GeomUtil::GetPointsFromPolyLine(run.data(), 4, c.a, c.b, m, c.before));
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(AsVector(part, m), c.expected) << "before " << c.before << ", a.y " << c.a.y;
        // The vector form has to agree with the array form in every case, the empty one included.
        EXPECT_EQ(GeomUtil::GetPointsFromPolyLine(run, c.a, c.b, c.before), c.expected);
    }
    int m = -1;
    EXPECT_EQ(GeomUtil::GetPointsFromPolyLine(static_cast<Point2d*>(nullptr), 4, Point2d(), Point2d(1, 1), m, true),
              nullptr);
    // For a null polyline the count is not written, unlike the calls above that set it to 0 for a
    // single point.
    EXPECT_EQ(m, -1);
}

// ---- Resampling

TEST(GeomUtilSamplingTest, StraightEdgesResampleEvenlyByArcLength)
{
    std::vector<Point3i> edge = Edge3i();
    // m goes in as the wanted number of points and is read back as the count. Five points make
    // four steps of 2300 / 4 = 575: 575 is 75 up the second segment, 1150 is 650 up, and 1725 is
    // 225 into the third, x = 525.
    int m = 5;
    std::unique_ptr<Point3i[]> even(GeomUtil::InterpolateStraightEdges(edge.data(), 4, m, 0.0));
    EXPECT_EQ(AsVector(even, m), (std::vector<Point3i>{{0, 0, 0}, {300, 0, 475}, {300, 0, 1050},
                                                      {525, 0, 1400}, {1100, 0, 1400}}));
    m = 2;
    even.reset(GeomUtil::InterpolateStraightEdges(edge.data(), 4, m, 0.0));
    EXPECT_EQ(AsVector(even, m), (std::vector<Point3i>{{0, 0, 0}, {1100, 0, 1400}}));
    // A single sample is the last point here, whereas InterpolateCosine gives the first one for
    // the same request.
    m = 1;
    even.reset(GeomUtil::InterpolateStraightEdges(edge.data(), 4, m, 0.0));
    EXPECT_EQ(AsVector(even, m), (std::vector<Point3i>{{1100, 0, 1400}}));
    // No samples gives null here, whereas InterpolateCosine returns an allocated empty array.
    m = 0;
    EXPECT_EQ(GeomUtil::InterpolateStraightEdges(edge.data(), 4, m, 0.0), nullptr);

    std::vector<Point2d> edge2d = Edge2d();
    m = 3;
    std::unique_ptr<Point2d[]> flat(GeomUtil::InterpolateStraightEdges(edge2d.data(), 4, m, 0.0));
    EXPECT_TRUE(Near(flat[1], Point2d(300, 1050), 1e-9));
    // A single point is the whole polyline: every sample is that point.
    std::vector<Point3d> lone = {{1, 2, 3}};
    // The polyline has length zero, so there is no segment to divide by; the point is repeated for
    // each of the three samples.
    m = 3;
    std::unique_ptr<Point3d[]> same(GeomUtil::InterpolateStraightEdges(lone.data(), 1, m, 0.0));
    EXPECT_EQ(AsVector(same, m), (std::vector<Point3d>(3, Point3d(1, 2, 3))));
}

TEST(GeomUtilSamplingTest, CosineSpacingCrowdsBothEnds)
{
    std::vector<Point3i> run = {{0, 0, 0}, {3000, 0, 0}};
    // With three points the middle one sits at (1 - cos(pi/2)) / 2 = one half, the same as even
    // spacing; the crowding first shows with five.
    int m = 3;
    std::unique_ptr<Point3i[]> pts(GeomUtil::InterpolateCosine(run.data(), 2, m));
    EXPECT_EQ(AsVector(pts, m), (std::vector<Point3i>{{0, 0, 0}, {1500, 0, 0}, {3000, 0, 0}}));
    m = 5;
    pts.reset(GeomUtil::InterpolateCosine(run.data(), 2, m));
    // 3000 * (1 - (cos(k pi / 4) + 1) / 2): 0, 439.3, 1500, 2560.7, 3000.
    EXPECT_EQ(Xs(pts.get(), m), (std::vector<int>{0, 439, 1500, 2561, 3000}));

    std::vector<Point3d> edge3d = Edge3d();
    // The spacing applies to arc length across vertices: the middle sample is at 1150 of 2300, on
    // the vertical segment.
    m = 3;
    std::unique_ptr<Point3d[]> curved(GeomUtil::InterpolateCosine(edge3d.data(), 4, m));
    EXPECT_TRUE(Near(curved[1], Point3d(300, 0, 1050), 1e-9));
    EXPECT_EQ(curved[2], Point3d(1100, 0, 1400));

    // Zero points is a valid request that returns an owned, empty array.
    m = 0;
    std::unique_ptr<Point3i[]> none(GeomUtil::InterpolateCosine(run.data(), 2, m));
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(m, 0);
    m = 1;
    std::unique_ptr<Point3i[]> one(GeomUtil::InterpolateCosine(run.data(), 2, m));
    EXPECT_EQ(one[0], Point3i(0, 0, 0));
}
