// Spline resampling of polylines: at parameters, at a constant straight spacing and
// matching another polyline's spacing.
#include "geometry/GeomUtil.h"

#include "support/Points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace testsupport;

namespace {

// n points on a quarter circle of radius r about the origin.
std::vector<Point2d> Arc2d(int n, double r)
{
    std::vector<Point2d> out;
    for (int i = 0; i < n; ++i) {
        // Dividing by n - 1 puts the last point at the full 90 degrees. n must be at least 2, as n
        // = 1 would compute 0 / 0.
        const double a = i * (std::acos(-1.0) / 2) / (n - 1);
        out.emplace_back(r * std::cos(a), r * std::sin(a));
    }
    return out;
}

// The arc lies in the x-z plane at a constant y of 100. The casts cut toward zero, moving a point
// inward by less than one unit per coordinate, so callers use large radii to make that small.
std::vector<Point3i> Arc3i(int n, double r)
{
    std::vector<Point3i> out;
    for (const Point2d& p : Arc2d(n, r))
        out.emplace_back(static_cast<int>(p.x), 100, static_cast<int>(p.y));
    return out;
}

std::vector<Point3d> Arc3d(int n, double r)
{
    std::vector<Point3d> out;
    for (const Point2d& p : Arc2d(n, r))
        out.emplace_back(p.x, -5, p.y);
    return out;
}

// Straight distances between neighbours, so m points give m - 1 values and a single point gives
// none.
std::vector<double> Gaps(const Point2d* pts, int m)
{
    std::vector<double> out;
    for (int i = 1; i < m; ++i)
        out.push_back((pts[i] - pts[i - 1]).norm());
    return out;
}

std::vector<double> Gaps(const Point3i* pts, int m)
{
    std::vector<double> out;
    for (int i = 1; i < m; ++i)
        out.push_back((pts[i] - pts[i - 1]).norm());
    return out;
}

} // namespace

TEST(GeomUtilResampleTest, CountChosenByTheCallOnlyWhenNoneIsAsked)
{
    struct Case {
        int n;
        int m;
        int expected;
    };
    // A count of 0 or less lets the call choose: the input's own count up to 39 points, and 41 for
    // the inputs of 40 and 100. A positive count is used as it stands.
    const Case cases[] = {{10, 0, 10}, {39, 0, 39}, {40, 0, 41}, {100, -3, 41}, {10, 25, 25}};
    for (const Case& c : cases) {
        std::vector<Point3i> arc = Arc3i(c.n, 10000);
        // The call writes the count it used back into m, so the case's own value is copied first.
        int m = c.m;
        std::unique_ptr<Point3i[]> out(GeomUtil::Interpolate(arc.data(), c.n, m, 1.0));
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(m, c.expected) << "n " << c.n << ", m " << c.m;
    }
    // m must drop from 5 to 0 along with the null result, or a caller looping up to m would read
    // through null.
    int m = 5;
    EXPECT_EQ(GeomUtil::Interpolate(static_cast<Point3i*>(nullptr), 0, m, 1.0), nullptr);
    EXPECT_EQ(m, 0);
}

TEST(GeomUtilResampleTest, ResampledCurvesKeepTheirEndsAndStayOnTheSpline)
{
    std::vector<Point3i> arc = Arc3i(12, 10000);
    // An odd count leaves a middle sample at index 15, which the later checks use. As a positive
    // request comes back unchanged, m serves all three calls.
    int m = 31;
    std::unique_ptr<Point3i[]> ints(GeomUtil::Interpolate(arc.data(), 12, m, 1.0));
    EXPECT_EQ(ints[0], arc.front());
    EXPECT_EQ(ints[m - 1], arc.back());
    for (int k = 0; k < m; ++k) {
        // The allowance is 0.4 percent of the radius; it covers the spline's departure from the
        // circle as well as the cut to whole numbers.
        EXPECT_NEAR(std::hypot(ints[k].x, ints[k].z), 10000, 40) << "point " << k;
        // A constant coordinate has to come through exactly, since a value just under 100 would be
        // cut to 99.
        EXPECT_EQ(ints[k].y, 100);
    }

    std::vector<Point3d> arc3d = Arc3d(12, 1000);
    std::unique_ptr<Point3d[]> doubles(GeomUtil::Interpolate(arc3d.data(), 12, m, 1.0));
    EXPECT_TRUE(Near(doubles[0], arc3d.front(), 1e-9));
    EXPECT_TRUE(Near(doubles[m - 1], arc3d.back(), 1e-9));
    EXPECT_NEAR(std::hypot(doubles[15].x, doubles[15].z), 1000, 4);

    std::vector<Point2d> arc2d = Arc2d(12, 1000);
    std::unique_ptr<Point2d[]> flat(GeomUtil::Interpolate(arc2d.data(), 12, m));
    EXPECT_TRUE(Near(flat[0], arc2d.front(), 1e-9));
    EXPECT_TRUE(Near(flat[m - 1], arc2d.back(), 1e-9));
    // Evenly spaced parameters on an evenly spaced arc: the middle sample is the
    // middle of the arc.
    EXPECT_TRUE(Near(flat[15], Point2d(1000 * std::sqrt(0.5), 1000 * std::sqrt(0.5)), 4));
}

TEST(GeomUtilResampleTest, IntegerResamplingTruncatesTowardZero)
{
    // A straight line through negative coordinates: every sample lies on it, its
    // coordinates cut toward zero, so none lies beyond the line's far end in magnitude.
    std::vector<Point3i> line = {{0, 0, 0}, {-101, -51, 0}, {-202, -102, 0}};
    int m = 7;
    std::unique_ptr<Point3i[]> out(GeomUtil::Interpolate(line.data(), 3, m, 1.0));
    for (int k = 0; k < m; ++k) {
        EXPECT_LE(out[k].x, 0);
        EXPECT_GE(out[k].x, -202);
        EXPECT_EQ(out[k].z, 0);
    }
    // The end must be hit exactly, as a value such as -201.99 would be cut to -201.
    EXPECT_EQ(out[m - 1], Point3i(-202, -102, 0));
}

TEST(GeomUtilResampleTest, PowerAboveOneCrowdsThePointsTowardTheStart)
{
    std::vector<Point3d> arc = Arc3d(9, 1000);
    int m = 11;
    // The three calls differ in the power alone. A fraction of 0.5 becomes 0.25 when squared and
    // about 0.71 at power 0.5, which is the order in z that the checks expect.
    std::unique_ptr<Point3d[]> even(GeomUtil::Interpolate(arc.data(), 9, m, 1.0));
    std::unique_ptr<Point3d[]> crowded(GeomUtil::Interpolate(arc.data(), 9, m, 2.0));
    std::unique_ptr<Point3d[]> spread(GeomUtil::Interpolate(arc.data(), 9, m, 0.5));
    // The ends are left out because the curves share them, and a strict comparison would fail
    // there.
    for (int k = 1; k < m - 1; ++k) {
        // Along the arc from (1000, 0) the angle grows and z with it.
        EXPECT_LT(crowded[k].z, even[k].z) << "point " << k;
        EXPECT_GT(spread[k].z, even[k].z) << "point " << k;
    }
    EXPECT_TRUE(Near(crowded[m - 1], arc.back(), 1e-9));
}

TEST(GeomUtilResampleTest, SinglePointResamplesToCopiesOfItself)
{
    // One point has no segment to run a spline through, yet the array form still delivers the
    // count asked for.
    std::vector<Point3i> lone = {{5, 6, 7}};
    int m = 3;
    std::unique_ptr<Point3i[]> out(GeomUtil::Interpolate(lone.data(), 1, m, 1.0));
    EXPECT_EQ(AsVector(out, m), std::vector<Point3i>(3, Point3i(5, 6, 7)));
}

TEST(GeomUtilResampleTest, VectorFormsReplaceTheContentsOrLeaveShortInputAlone)
{
    std::vector<Point3i> arc = Arc3i(5, 10000);
    std::vector<Point3i> resampled = arc;
    GeomUtil::Interpolate(resampled, 9);
    ASSERT_EQ(resampled.size(), 9u);
    EXPECT_EQ(resampled.front(), arc.front());
    EXPECT_EQ(resampled.back(), arc.back());

    std::vector<Point3i> untouched = arc;
    // A count of 1 cannot hold both ends, so the vector is left alone. The same goes for one input
    // point, where the array form would give copies.
    GeomUtil::Interpolate(untouched, 1);
    EXPECT_EQ(untouched, arc);
    std::vector<Point3d> lone = {{1, 2, 3}};
    GeomUtil::Interpolate(lone, 10);
    EXPECT_EQ(lone.size(), 1u);
    std::vector<Point2d> flat = Arc2d(4, 100);
    GeomUtil::Interpolate(flat, 6);
    EXPECT_EQ(flat.size(), 6u);
    std::vector<Point3d> doubles = Arc3d(4, 100);
    // Two is enough to be accepted, even though it is fewer points than the input has.
    GeomUtil::Interpolate(doubles, 2);
    EXPECT_EQ(doubles.size(), 2u);
}

TEST(GeomUtilResampleTest, ConstantSpacingCountFollowsTheLengthRoundedToWholeSegments)
{
    // A straight polyline of length 1000.
    std::vector<Point2d> line = {{0, 0}, {250, 0}, {600, 0}, {1000, 0}};
    struct Case {
        double len;
        int m;
        int expected;
    };
    // The length 1000 is divided by len and rounded, and the points are one more than the
    // segments. 1000 / 2001 is just under a half and rounds to 0 segments, hence one point. A
    // negative len hands the choice to m.
    const Case cases[] = {
        {300, 0, 4},   // 3.33 segments
        {400, 0, 4},   // 2.5 rounds up to 3
        {2001, 0, 1},  // no segment: the last point alone
        {-1, 5, 5},    // the caller's count
    };
    for (const Case& c : cases) {
        int m = c.m;
        std::unique_ptr<Point2d[]> out(GeomUtil::InterpolateConstSegmentLength(line.data(), 4, m, c.len));
        ASSERT_EQ(m, c.expected) << "len " << c.len;
        EXPECT_EQ(out[m - 1], Point2d(1000, 0));
        // With a single point, index 0 is also the last one and holds the far end, so the start
        // cannot be checked.
        if (m > 1) {
            EXPECT_EQ(out[0], Point2d(0, 0));
        }
        const std::vector<double> gaps = Gaps(out.get(), m);
        // For m = 1 this is a division by zero that yields infinity. It goes unused, because there
        // are no gaps to compare.
        const double chord = 1000.0 / (m - 1);
        // The last gap is left out: the final point is set on the polyline's end and takes up
        // whatever remains. Writing i + 1 on the left avoids size() - 1, which would wrap around
        // for an empty list.
        for (size_t i = 0; i + 1 < gaps.size(); ++i)
            EXPECT_NEAR(gaps[i], chord, 1e-4) << "len " << c.len << ", gap " << i;
    }
}

TEST(GeomUtilResampleTest, ConstantSpacingGivesEqualChordsOnACurve)
{
    std::vector<Point2d> arc = Arc2d(15, 1000);
    int m = 0;
    std::unique_ptr<Point2d[]> out(GeomUtil::InterpolateConstSegmentLength(arc.data(), 15, m, 100.0));
    // A quarter circle of radius 1000 measures 1570.5 along its chords: 16 segments.
    ASSERT_EQ(m, 17);
    const std::vector<double> gaps = Gaps(out.get(), m);
    // The spacing is adjusted to fit whole segments: about 98.1 here and not the 100 asked for.
    const double chord = GeomUtil::SumLength(arc.data(), 15) / 16;
    for (size_t i = 0; i + 1 < gaps.size(); ++i)
        EXPECT_NEAR(gaps[i], chord, 1e-4) << "gap " << i;

    std::vector<Point3i> arc3 = Arc3i(15, 100000);
    // m still holds 17 from the call before and is cleared so that this call also works out its
    // own count.
    m = 0;
    std::unique_ptr<Point3i[]> ints(GeomUtil::InterpolateConstSegmentLength(arc3.data(), 15, m, 10000.0));
    ASSERT_EQ(m, 17);
    const std::vector<double> intGaps = Gaps(ints.get(), m);
    const double intChord = GeomUtil::SumLength(arc3.data(), 15) / 16;
    // Cutting coordinates to whole numbers can alter a gap by up to about 1.4, so the tolerance is
    // far wider than for the double points.
    for (size_t i = 0; i + 1 < intGaps.size(); ++i)
        EXPECT_NEAR(intGaps[i], intChord, 2.5) << "gap " << i;
    EXPECT_EQ(ints[m - 1], arc3.back());
}

TEST(GeomUtilResampleTest, ConstantSpacingRefusesASpacingOfZero)
{
    std::vector<Point2d> line = {{0, 0}, {1000, 0}};
    // A spacing of zero would divide the length by zero. The count of 7 must not survive next to a
    // null result.
    int m = 7;
    EXPECT_EQ(GeomUtil::InterpolateConstSegmentLength(line.data(), 2, m, 0.0), nullptr);
    EXPECT_EQ(m, 0);
    // Points that all coincide have no length to space: copies of the point.
    std::vector<Point2d> stacked = {{3, 4}, {3, 4}, {3, 4}};
    // With a len of -1 the count is taken from m, so it has to be set again after the refused call
    // left 0 in it.
    m = 4;
    std::unique_ptr<Point2d[]> out(GeomUtil::InterpolateConstSegmentLength(stacked.data(), 3, m, -1.0));
    EXPECT_EQ(AsVector(out, m), std::vector<Point2d>(4, Point2d(3, 4)));
}

TEST(GeomUtilResampleTest, MatchingTakesTheOtherPolylinesSegmentsFromItsEnd)
{
    std::vector<Point2d> a = Arc2d(20, 1000);
    // b's segments are 100, 200, 300 and 400 read from its end backwards.
    std::vector<Point2d> b = {{0, 0}, {400, 0}, {700, 0}, {900, 0}, {1000, 0}};
    int m = 5;
    std::unique_ptr<Point2d[]> out(GeomUtil::InterpolateMatchingPolylines(a.data(), 20, b.data(), 5, m));
    ASSERT_EQ(m, 5);
    // Three of the four gaps are checked. The fourth runs to the end of a, wherever that lies, and
    // does not follow b's 400.
    const std::vector<double> gaps = Gaps(out.get(), m);
    EXPECT_NEAR(gaps[0], 100, 1e-4);
    EXPECT_NEAR(gaps[1], 200, 1e-4);
    EXPECT_NEAR(gaps[2], 300, 1e-4);
    EXPECT_EQ(out[0], a.front());
    EXPECT_EQ(out[4], a.back());
}

TEST(GeomUtilResampleTest, MatchingNeverReadsPastTheOtherPolyline)
{
    std::vector<Point2d> a = Arc2d(20, 1000);
    std::vector<Point2d> b = {{0, 0}, {300, 0}, {600, 0}};
    // Ten points would need nine segments, but b has two. The count is therefore cut to b's three
    // points and reported back through m.
    int m = 10;
    std::unique_ptr<Point2d[]> out(GeomUtil::InterpolateMatchingPolylines(a.data(), 20, b.data(), 3, m));
    ASSERT_EQ(m, 3);
    // The first gap follows b's last segment; the second point is followed directly by the end of
    // a, so no further chord is matched.
    EXPECT_NEAR((out[1] - out[0]).norm(), 300, 1e-4);
    EXPECT_EQ(out[2], a.back());

    m = 4;
    // Without any point in b there is no spacing to copy, so the answer is null with a count of 0.
    EXPECT_EQ(GeomUtil::InterpolateMatchingPolylines(a.data(), 20, b.data(), 0, m), nullptr);
    EXPECT_EQ(m, 0);
}

TEST(GeomUtilResampleTest, MatchingSearchThatCannotConvergeStopsAndGoesOn)
{
    // A looping spline on which Newton's search for b's first chord (1946.8) circles
    // without end: it must stop, keep a finite point, and place the later points at
    // their own chords from it.
    std::vector<Point2d> a = {{-741, 326}, {-798, -56}, {506, 202}, {-979, -216}};
    std::vector<Point2d> b = {{-132, -158}, {189, 528}, {908, -128}, {-502, 958}, {-192, -964}};
    int m = 5;
    std::unique_ptr<Point2d[]> out(GeomUtil::InterpolateMatchingPolylines(a.data(), 4, b.data(), 5, m));
    ASSERT_EQ(m, 5);
    for (int i = 0; i < m; ++i) {
        // A search that fails could leave NaN or infinity behind, and each later point is measured
        // from the one before, so one bad value would spread.
        EXPECT_TRUE(std::isfinite(out[i].x) && std::isfinite(out[i].y)) << "point " << i;
    }
    const std::vector<double> gaps = Gaps(out.get(), m);
    // The first gap must miss its target by more than 1. If it matched, the search would have
    // converged and this input would no longer exercise the stop.
    EXPECT_GT(std::abs(gaps[0] - (b[4] - b[3]).norm()), 1.0);
    // The chords of about 1779.7 and 973.3 are met closely, although they start from a point that
    // was itself misplaced.
    EXPECT_NEAR(gaps[1], (b[3] - b[2]).norm(), 1e-4);
    EXPECT_NEAR(gaps[2], (b[2] - b[1]).norm(), 1e-4);
    EXPECT_EQ(out[4], a.back());
}
