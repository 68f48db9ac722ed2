// The legacy 2D splines: the station spline y(x), its extremes, and the chord-length
// spline's resampling.
#include "legacy/curves/Splines2d.h"
#include "platform/InvalidArgException.h"

#include <gtest/gtest.h>

#include <cmath>

// Checks two planar splines: one evaluated as y at a given x, the other parametrised by distance
// along its chords. Inputs with known answers, such as a line, a parabola and a sine, are fitted
// and then read back by evaluation, extremum search or resampling. A spline has to be given its
// points before its results mean anything, and the chord spline can be initialised again with new
// points.
TEST(Splines2dTest, StationSplineReproducesALineAndIsZeroUnbuilt)
{
    CStaticSpline2d fresh;
    EXPECT_EQ(fresh.Evaluate(3.0), (point2d{0, 0}));

    CStaticSpline2d line;
    const double x[] = {0, 10, 20, 30, 40, 50};
    const double y[] = {1, 3, 5, 7, 9, 11};
    line.SetPoints(x, y);
    // 60 lies past the last knot at 50, so this also requires the line to continue outside the
    // table: 1 + 60 / 5 = 13.
    for (double at : {0.0, 5.0, 27.5, 50.0, 60.0}) {
        const point2d p = line.Evaluate(at);
        EXPECT_EQ(p.x, at);
        EXPECT_NEAR(p.y, 1 + at / 5, 1e-12) << at;
    }
}

TEST(Splines2dTest, ExtremumOfACurveAndOfALine)
{
    // A parabola's turning point at x = 25, y = 0.
    CStaticSpline2d bowl;
    const double x[] = {0, 10, 20, 30, 40, 50};
    double y[6];
    for (int i = 0; i < 6; ++i)
        y[i] = (x[i] - 25) * (x[i] - 25) / 100;
    bowl.SetPoints(x, y);
    point2d turning;
    bowl.GetData().FindExtremum(turning);
    // The tolerances are loose because the search works from samples of the curve, not from an
    // exact root of its derivative.
    EXPECT_NEAR(turning.x, 25, 0.5);
    EXPECT_NEAR(turning.y, 0, 0.05);
    point2d lowest;
    point2d highest;
    bowl.GetData().FindMinMax(lowest, highest);
    EXPECT_EQ(highest.x, 0); // the first sample wins, the last knot is not sampled

    // A rising line has no turning point: the lowest sample, its first knot.
    CStaticSpline2d line;
    const double ly[] = {0, 1, 2, 3, 4, 5};
    line.SetPoints(x, ly);
    // Starts away from the expected answer, so a search that wrote nothing would fail.
    point2d found{-1, -1};
    line.GetData().FindExtremum(found);
    EXPECT_EQ(found, (point2d{0, 0}));
}

TEST(Splines2dTest, ChordSplineResamplesBetweenItsEnds)
{
    CPoly three;
    three.Add({0, 0});
    three.Add({1, 1});
    three.Add({2, 0});
    ChordSpline2d spline;
    spline.Init(three);
    CArray<point2d> out;
    spline.Resample(out, 21);
    // Three points are too few for the spline, so they come back as they are and the requested 21
    // is ignored.
    ASSERT_EQ(out.GetSize(), 3);
    EXPECT_EQ(out[1], (point2d{1, 1}));

    CPoly ten;
    for (int i = 0; i < 10; ++i)
        ten.Add({static_cast<double>(i), std::sin(i * 0.3)});
    spline.Init(ten);
    spline.Resample(out, 21);
    ASSERT_EQ(out.GetSize(), 21);
    EXPECT_EQ(out[0], ten[0]);
    EXPECT_EQ(out[20], ten[9]);
    EXPECT_NEAR(out[10].x, 4.5, 0.05);
    // The points span 9 in x alone, so any rise and fall makes the path longer.
    EXPECT_GT(spline.GetLength(), 9.0);

    CPoly none;
    EXPECT_THROW(spline.Init(none), CInvalidArgException);
}

TEST(Splines2dTest, CoincidentChordPointsDoNotBreakTheSpline)
{
    CPoly repeated;
    // The repeated (1, 0) makes a chord of zero length, and an unguarded division by it would
    // spread NaN or infinity.
    for (point2d p : {point2d{0, 0}, point2d{1, 0}, point2d{1, 0}, point2d{2, 1}, point2d{3, 1}})
        repeated.Add(p);
    ChordSpline2d spline;
    spline.Init(repeated);
    const point2d mid = spline.PointAt(spline.GetLength() / 2);
    EXPECT_TRUE(std::isfinite(mid.x) && std::isfinite(mid.y));
}
