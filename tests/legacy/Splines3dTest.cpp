// The legacy 3D polyline record and the chord-length and axis splines with their
// height and x searches.
#include "legacy/curves/Splines3d.h"
#include "LegacyBytes.h"
#include "platform/InvalidArgException.h"
#include "support/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Covers the spatial polyline, its archive record, and the splines fitted through it by chord
// length or along a coordinate axis. The two helpers supply knots, either listed outright or
// shaped as a gentle curve, which the tests hand to a spline before querying it by fraction,
// height, x or rotated frame. Fitting needs at least four knots; with fewer, a spline keeps
// whatever state it had. Several checks compare one route with another, such as a height search
// against an axis evaluation.
CPoly3 Poly3Of(std::initializer_list<point3d> points)
{
    CPoly3 poly;
    for (const point3d& p : points)
        poly.Add(p);
    return poly;
}

// A luff-like curve: height z with a gentle curve in x.
CPoly3 Poly3Luff()
{
    CPoly3 knots;
    for (int i = 0; i < 6; ++i) {
        const double z = i * 100.0;
        // The sine term's slope is at most about 0.031 per unit of z, below the 0.1 of the
        // straight part. So x rises along with z, and a height or an x picks out a single point.
        knots.Add({z * 0.1 + 5 * std::sin(z / 500 * 3.14159), 0, z});
    }
    return knots;
}

} // namespace

TEST(Splines3dTest, Poly3StoresAWordCountAndReadsAShortRecordAsZeros)
{
    CPoly3 empty;
    EXPECT_EQ(testsupport::Store(empty), (std::vector<BYTE>{0x00, 0x00}));
    CPoly3 three = Poly3Of({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    const std::vector<BYTE> expected = legacybytes::Record().W(3).D({1, 2, 3, 4, 5, 6, 7, 8, 9});
    EXPECT_EQ(expected.size(), 2u + 72u);
    EXPECT_EQ(testsupport::Store(three), expected);

    // Three points announced, one and a half stored: the rest stay (0, 0, 0).
    const std::vector<BYTE> cut(expected.begin(), expected.begin() + 2 + 24 + 12);
    CPoly3 back;
    EXPECT_NO_THROW(testsupport::Load(back, cut));
    // The size comes from the announced count, not from how many points the bytes could fill.
    ASSERT_EQ(back.GetSize(), 3);
    EXPECT_EQ(back[0], (point3d{1, 2, 3}));
    EXPECT_EQ(back[2], (point3d{0, 0, 0}));

    CPoly3 huge;
    // One more than a 16-bit count can hold. Storing must throw, since a wrapped count would read
    // back as an empty polyline.
    huge.SetSize(65536);
    CMemFile mem;
    CArchive ar(&mem, CArchive::store);
    EXPECT_THROW(huge.Serialize(ar), CArchiveException);
}

TEST(Splines3dTest, PolylineMeasures)
{
    CPoly3 poly = Poly3Of({{0, 0, 0}, {3, 4, 0}, {3, 4, 10}});
    EXPECT_EQ(poly.GetLength(), 15);
    // Fractions this close to either end snap to the end point itself; plain interpolation would
    // give a point 0.00075 along the length of 15.
    EXPECT_EQ(poly.PointAtLengthFraction(0.00005), (point3d{0, 0, 0}));
    EXPECT_EQ(poly.PointAtLengthFraction(0.99995), (point3d{3, 4, 10}));
    // Two thirds of 15 is 10: the first leg uses 5, leaving 5 of the vertical leg.
    const point3d mid = poly.PointAtLengthFraction(2.0 / 3.0);
    EXPECT_NEAR(mid.z, 5, 1e-12);
    point3d a;
    point3d b;
    int end = -1;
    // Measured square to the segment in plan, whatever the height.
    EXPECT_NEAR(poly.FindNearestSegment({1.5, 2, 5}, a, b, end), 0, 1e-12);
    EXPECT_EQ(a, (point3d{0, 0, 0}));
    EXPECT_EQ(end, 1);
    CPoly3 none;
    // Without segments the search answers this large distance, so callers can compare it like any
    // other.
    EXPECT_EQ(none.FindNearestSegment({1, 1, 1}, a, b, end), 1000000);
    poly.Reverse();
    EXPECT_EQ(poly[0], (point3d{3, 4, 10}));
    // The probe passes at y = 3 and does not touch the polyline. The answer lies on the polyline's
    // own segment, where the two cross when seen along y.
    const point3d crossing = Poly3Of({{0, 0, 0}, {0, 0, 10}}).IntersectNearestSegment({-1, 3, 5}, {1, 3, 5});
    EXPECT_EQ(crossing, (point3d{0, 0, 5}));
}

TEST(Splines3dTest, SplineThroughALineReproducesIt)
{
    CStaticSplinePoly3 spline;
    CPoly3 knots = Poly3Of({{0, 0, 0}, {1, 2, 2}, {2, 4, 4}, {3, 6, 6}});
    spline.SetPoints(knots);
    const point3d half = spline.PointAtFraction(0.5);
    EXPECT_NEAR(half.x, 1.5, 1e-12);
    EXPECT_NEAR(half.z, 3, 1e-12);
    // Each step (1, 2, 2) has length 3, so three of them make 9.
    EXPECT_NEAR(spline.GetSpline().GetLength(), 9, 1e-12);
}

TEST(Splines3dTest, PointAtHeightExtrapolatesBelowAndStopsAtTheTop)
{
    CStaticSplinePoly3 spline;
    const CPoly3 knots = Poly3Luff();
    spline.SetPoints(knots);
    // Above the last knot: the last knot exactly, tOut untouched.
    double t = -1;
    EXPECT_EQ(spline.PointAtHeight(900, &t), knots[5]);
    // The parameter is written only when a search takes place, so a caller that needs it above the
    // top must preset it.
    EXPECT_EQ(t, -1);
    // Below the first: along the chord's first inch.
    const point3d q = spline.PointAtFraction(1.0 / spline.GetSpline().KnotParameter(5));
    const point3d below = spline.PointAtHeight(-50);
    EXPECT_EQ(below.z, -50);
    EXPECT_NEAR(below.x, knots[0].x - (q.x - knots[0].x) / (q.z - knots[0].z) * 50, 1e-9);
    // Between: within the tolerance, with the parameter.
    const point3d at = spline.PointAtHeight(250, &t);
    EXPECT_NEAR(at.z, 250, 0.001);
    EXPECT_GT(t, 0);
    const point3d byX = spline.PointAtX(at);
    EXPECT_NEAR(byX.x, at.x, 0.001);

    CStaticSplinePoly3 empty;
    EXPECT_THROW(empty.PointAtHeight(1), CInvalidArgException);
    EXPECT_THROW(empty.GetFirstPoint(), CInvalidArgException);
}

TEST(Splines3dTest, FewerThanFourKnotsLeaveTheOldBuild)
{
    CStaticSplinePoly3 spline;
    spline.SetPoints(Poly3Luff());
    const double top = spline.GetSpline().KnotParameter(5);
    spline.SetPoints(Poly3Of({{0, 0, 0}, {1, 0, 1}, {2, 0, 2}}));
    // IsBuilt stays true from the earlier fit, so it does not tell whether the latest SetPoints
    // was accepted.
    EXPECT_TRUE(spline.GetSpline().IsBuilt());
    EXPECT_EQ(spline.GetSpline().KnotParameter(5), top);

    CArray<point3d> out;
    CPoly3 three = Poly3Of({{0, 0, 0}, {1, 0, 1}, {2, 0, 2}});
    ChordSpline3d fresh;
    fresh.Bind(three);
    EXPECT_FALSE(fresh.IsBuilt());
    fresh.Resample(out, 17);
    // An unbuilt spline hands back its own three points instead of the 17 requested.
    ASSERT_EQ(out.GetSize(), 3);
    EXPECT_EQ(out[2], (point3d{2, 0, 2}));
}

TEST(Splines3dTest, CoincidentKnotsZeroTheirCoefficients)
{
    // The second and third knots coincide, giving a zero chord in the middle of the fit.
    CPoly3 knots = Poly3Of({{0, 0, 0}, {0, 0, 10}, {0, 0, 10}, {5, 0, 20}, {5, 0, 30}});
    ChordSpline3d spline;
    spline.Bind(knots);
    CArray<point3d> out;
    spline.Resample(out, 11);
    for (int i = 0; i < out.GetSize(); ++i)
        EXPECT_TRUE(std::isfinite(out[i].x) && std::isfinite(out[i].z)) << i;
    spline.ResampleBetween(out, 5, 0.25, 0.75);
    EXPECT_EQ(out.GetSize(), 5);
}

TEST(Splines3dTest, RotatedFrameAtAngleZeroIsThePointAtHeight)
{
    CPoly3 knots = Poly3Luff();
    ChordSpline3d chord;
    chord.Bind(knots);
    CStaticSpline3d axis(2);
    axis.SetPoints(knots);
    const point3d p{0, 0, 250};
    const point3d got = chord.PointInRotatedFrame(p, 0);
    // The reference is fitted over z, not chord length, so the rotated frame with no turn has to
    // agree with a fit along height.
    const point3d expected = axis.Evaluate(250);
    EXPECT_NEAR(got.x, expected.x, 1e-12);
    EXPECT_NEAR(got.z, 250, 1e-12);
    // Turned by the rake, the point lies square to the raked axis through p.
    const double rake = 0.1;
    const point3d raked = chord.PointInRotatedFrame(p, rake);
    // Both sides project onto the unit axis (sin, cos) in x and z. Equal projections mean the
    // found point differs from p only across that axis; here both are about 248.75.
    EXPECT_NEAR(raked.z * std::cos(rake) + raked.x * std::sin(rake), p.z * std::cos(rake) + p.x * std::sin(rake), 1e-9);
}

TEST(Splines3dTest, AxisSplineCopiesKnotsNotAxis)
{
    CStaticSpline3d byZ(2);
    CStaticSpline3d byX(0);
    CPoly3 knots = Poly3Of({{0, 1, 2}, {1, 2, 3}, {2, 3, 4}, {3, 4, 5}});
    byX.SetPoints(knots);
    // Assignment brings over the knots but byZ keeps z as its parameter. At z = 3.5 the knots (x,
    // x + 1, x + 2) therefore give x = 1.5 and y = 2.5.
    byZ = byX;
    EXPECT_EQ(byZ.GetAxis(), 2);
    const point3d p = byZ.Evaluate(3.5);
    EXPECT_EQ(p.z, 3.5);
    EXPECT_NEAR(p.x, 1.5, 1e-12);
    EXPECT_NEAR(p.y, 2.5, 1e-12);
    const point3d q = byX.Evaluate(1.5);
    EXPECT_EQ(q.x, 1.5);
    EXPECT_NEAR(q.z, 3.5, 1e-12);
    // 7 names no coordinate. Construction and SetPoints accept it, and evaluation answers the zero
    // point without throwing.
    CStaticSpline3d odd(7);
    odd.SetPoints(knots);
    EXPECT_EQ(odd.Evaluate(1), (point3d{0, 0, 0}));
}
