// The NURBS curve: default knots, evaluation against the textbook basis, exact
// rational shapes, measures, control-net transforms, the surface-style queries and
// the archive with its refusals.
#include "geometry/curves/CNURBSCurve.h"

#include "geometry/MyMatrix.h"
#include "support/NURBSTestSupport.h"
#include "support/Points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using testsupport::Near;

using nurbstest::Bytes;

const double kHalfRoot2 = std::sqrt(0.5);

// A quarter of the unit circle about the origin in the x-y plane.
CNURBSCurve QuarterCircle()
{
    const Point4d cp[] = {{1, 0, 0, 1}, {kHalfRoot2, kHalfRoot2, 0, kHalfRoot2}, {0, 1, 0, 1}};
    CNURBSCurve c;
    c.Init(cp, 2, 3, nullptr);
    return c;
}

// A cubic with a double interior knot, knots not starting at 0, and uneven weights.
struct NurbsCubic {
    std::vector<Point4d> cp;
    std::vector<float> knots;
};

NurbsCubic UnevenCubic()
{
    NurbsCubic c;
    const double weights[] = {1.0, 0.5, 2.0, 1.5, 0.75, 1.0, 3.0};
    const Point3d points[] = {{0, 0, 0}, {2, 5, 1}, {4, -1, 3}, {6, 2, 2}, {7, 8, 6}, {9, 3, 7}, {10, 0, 9}};
    for (int i = 0; i < 7; ++i)
        c.cp.emplace_back(points[i].x * weights[i], points[i].y * weights[i], points[i].z * weights[i], weights[i]);
    c.knots = {2, 2, 2, 2, 3, 3, 4.5f, 6, 6, 6, 6};
    return c;
}

// The curve point by the textbook recursion in double.
Point3d Reference(const NurbsCubic& c, int degree, double u)
{
    const std::vector<double> t(c.knots.begin(), c.knots.end());
    const double x = t[degree] + u * (t[t.size() - degree - 1] - t[degree]);
    Point4d a;
    for (size_t i = 0; i < c.cp.size(); ++i)
        a += c.cp[i] * nurbstest::Basis(t, static_cast<int>(i), degree, x);
    return Point3d(a.x / a.w, a.y / a.w, a.z / a.w);
}

TEST(CNURBSCurveTest, TakesDefaultKnotsWhenNoneAreGiven)
{
    struct Case {
        int n;
        int degree;
        std::vector<float> knots;
    };
    const Case cases[] = {
        {5, 2, {0, 0, 0, 1, 2, 3, 3, 3}},
        {4, 1, {0, 0, 1, 2, 3, 3}},
        {3, 2, {0, 0, 0, 1, 1, 1}},
        // Fewer points than the order: n zeros, then order ones.
        {2, 3, {0, 0, 1, 1, 1, 1}},
    };
    const std::vector<Point4d> cp(5, Point4d(1, 2, 3, 1));
    for (const Case& c : cases) {
        CNURBSCurve curve;
        curve.Init(cp.data(), c.degree, c.n, nullptr);
        EXPECT_EQ(curve.GetKnots(), c.knots) << c.n << " points, degree " << c.degree;
        EXPECT_EQ(curve.GetNumKnots(), c.n + c.degree + 1);
        EXPECT_EQ(curve.GetOrder(), c.degree + 1);
    }
}

TEST(CNURBSCurveTest, EvaluatesAsTheTextbookBasisOnUnevenKnotsAndWeights)
{
    const NurbsCubic c = UnevenCubic();
    CNURBSCurve curve;
    curve.Init(c.cp.data(), 3, 7, c.knots.data());
    EXPECT_EQ(curve.GetNumNonEmptySpans(), 3);
    // The basis is float polynomials in the knot parameter itself, good to a few
    // millionths of the curve's size (10 here).
    const double tolerance = 1e-4;
    // Parameters inside each of the three spans, and on the double knot.
    for (double u : {0.05, 0.2, 0.25, 0.4, 0.6, 0.75, 0.9}) {
        SCOPED_TRACE(u);
        EXPECT_TRUE(Near(curve.Evaluate(u), Reference(c, 3, u), tolerance));
    }
    // Clamped ends give the end control points, though the knots start at 2.
    EXPECT_TRUE(Near(curve.Evaluate(0.0), Point3d(0, 0, 0), tolerance));
    EXPECT_TRUE(Near(curve.Evaluate(1.0), Point3d(10, 0, 9), tolerance));
}

TEST(CNURBSCurveTest, DerivativeIsWithRespectToTheKnotParameter)
{
    const NurbsCubic c = UnevenCubic();
    CNURBSCurve curve;
    curve.Init(c.cp.data(), 3, 7, c.knots.data());
    const double width = 4.0; // knot range 2 .. 6
    const double h = 1e-3;
    for (double u : {0.1, 0.45, 0.8}) {
        SCOPED_TRACE(u);
        Point3d d;
        curve.Evaluate(u, d);
        const Point3d difference = (curve.Evaluate(u + h) - curve.Evaluate(u - h)) * (1.0 / (2.0 * h * width));
        EXPECT_TRUE(Near(d, difference, 2e-3 * d.norm()));
    }
}

TEST(CNURBSCurveTest, AParameterOnAnInteriorKnotBelongsToTheSpanThatKnotStarts)
{
    // A polyline: the derivative at the corner knot is the second leg's.
    const Point4d legs[] = {{0, 0, 0, 1}, {10, 0, 0, 1}, {10, 10, 0, 1}};
    const float cornerKnots[] = {0, 0, 1, 2, 2};
    CNURBSCurve corner;
    corner.Init(legs, 1, 3, cornerKnots);
    Point3d d;
    EXPECT_EQ(corner.Evaluate(0.5, d), Point3d(10, 0, 0));
    EXPECT_EQ(d, Point3d(0, 10, 0));

    // A doubled interior knot breaks the curve: on the knot it is already at the
    // second piece's start.
    const Point4d pieces[] = {{0, 0, 0, 1}, {10, 0, 0, 1}, {20, 5, 0, 1}, {30, 5, 0, 1}};
    const float brokenKnots[] = {0, 0, 1, 1, 2, 2};
    CNURBSCurve broken;
    broken.Init(pieces, 1, 4, brokenKnots);
    EXPECT_EQ(broken.Evaluate(0.5), Point3d(20, 5, 0));
    EXPECT_EQ(broken.Evaluate(0.25), Point3d(5, 0, 0));
}

TEST(CNURBSCurveTest, DividesByTheWeightThroughItsSingleReciprocal)
{
    // Weight 3: the point is the weighted coordinates times 1/3 rounded to float, so it
    // lands 3e-8 of its size off the unweighted point.
    const Point4d cp[] = {{300000, 600000, -900000, 3}, {600000, 600000, -900000, 3}};
    CNURBSCurve curve;
    curve.Init(cp, 1, 2, nullptr);
    const double r = static_cast<double>(static_cast<float>(1.0 / 3.0));
    Point3d d;
    const Point3d p = curve.Evaluate(0.0, d);
    EXPECT_EQ(p, Point3d(300000 * r, 600000 * r, -900000 * r));
    EXPECT_NE(p.x, 100000.0);
    EXPECT_EQ(d, Point3d(300000 * r, 0, 0));
}

TEST(CNURBSCurveTest, RationalQuarterCircleStaysOnTheCircle)
{
    const CNURBSCurve curve = QuarterCircle();
    for (double u = 0.0; u <= 1.0; u += 0.125) {
        Point3d d;
        const Point3d p = curve.Evaluate(u, d);
        EXPECT_NEAR(p.norm(), 1.0, 1e-6) << u;
        // The tangent of a circle is at right angles to the radius.
        EXPECT_NEAR(p.dot(d), 0.0, 1e-5) << u;
    }
}

TEST(CNURBSCurveTest, CurveWithoutASpanEvaluatesToZero)
{
    // Two points cannot carry a cubic: nothing to evaluate, but nothing breaks.
    const Point4d cp[] = {{1, 2, 3, 1}, {4, 5, 6, 1}};
    CNURBSCurve curve;
    curve.Init(cp, 3, 2, nullptr);
    Point3d d(9, 9, 9);
    EXPECT_EQ(curve.Evaluate(0.5, d), Point3d(0, 0, 0));
    EXPECT_EQ(d, Point3d(0, 0, 0));
    EXPECT_EQ(CNURBSCurve().Evaluate(0.5), Point3d(0, 0, 0));
}

TEST(CNURBSCurveTest, RefusesInitArgumentsThatCannotMakeACurve)
{
    CNURBSCurve curve = QuarterCircle();
    const Point4d cp[] = {{1, 2, 3, 1}, {4, 5, 6, 1}};
    curve.Init(cp, -1, 2, nullptr);
    curve.Init(cp, nurbsbasis::kMaxDegree + 1, 2, nullptr);
    curve.Init(cp, 1, -2, nullptr);
    curve.Init(static_cast<const Point4d*>(nullptr), 1, 2, nullptr);
    EXPECT_EQ(curve.GetNumControlPoints(), 3);
    EXPECT_NEAR(curve.Evaluate(0.5).norm(), 1.0, 1e-6);
}

TEST(CNURBSCurveTest, TakesControlPointsAsDoublesFourPerPoint)
{
    const double cp[] = {0, 0, 0, 1, 5, 10, 0, 2, 10, 0, 0, 1};
    CNURBSCurve curve;
    curve.Init(cp, 2, 3, nullptr);
    ASSERT_EQ(curve.GetControlPoints().size(), 3u);
    EXPECT_EQ(curve.GetControlPoints()[1].y, 10.0);
    EXPECT_EQ(curve.GetControlPoints()[1].w, 2.0);
    // The middle point weighs 2 and stands at (2.5, 5): the curve passes at y 5 * 2/3.
    EXPECT_NEAR(curve.Evaluate(0.5).y, 10.0 / 3.0, 1e-5);
}

TEST(CNURBSCurveTest, MeasuresItsControlPolygonAndBox)
{
    const Point4d line[] = {{0, 0, 0, 1}, {3, 4, 0, 1}, {6, 8, 0, 1}};
    CNURBSCurve straight;
    straight.Init(line, 2, 3, nullptr);
    EXPECT_DOUBLE_EQ(straight.GetLength(), 10.0);

    const CNURBSCurve arc = QuarterCircle();
    // Weighted points are divided by their weights first.
    EXPECT_EQ(arc.GetBBmin(), Point3d(0, 0, 0));
    EXPECT_EQ(arc.GetBBmax(), Point3d(1, 1, 0));

    const CNURBSCurve empty;
    EXPECT_EQ(empty.GetLength(), 0.0);
    EXPECT_EQ(empty.GetBBmin(), Point3d(2147483647.0, 2147483647.0, 2147483647.0));
    EXPECT_EQ(empty.GetBBmax(), Point3d(-2147483648.0, -2147483648.0, -2147483648.0));
}

TEST(CNURBSCurveTest, AffineTransformMovesARationalCurveWhole)
{
    CNURBSCurve arc = QuarterCircle();
    const Point3d shift(5, -2, 3);
    MyMatrix m = MyMatrix::BuildTranslation(shift);
    arc.RotateCP(m);
    for (double u : {0.0, 0.3, 0.5, 1.0})
        EXPECT_NEAR((arc.Evaluate(u) - shift).norm(), 1.0, 1e-6) << u;
    // Unit weights take the stored coordinates as they stand.
    EXPECT_EQ(arc.GetControlPoints()[0].x, 6.0);
    // The weighted middle point gains the weighted shift.
    EXPECT_DOUBLE_EQ(arc.GetControlPoints()[1].x, kHalfRoot2 + 5 * kHalfRoot2);
    EXPECT_EQ(arc.GetControlPoints()[1].w, kHalfRoot2);
}

TEST(CNURBSCurveTest, AnswersTheSurfaceQueriesAlongItsOwnParameter)
{
    // x fixed at 3, z = 20 u, y = 8 u (1 - u).
    const Point4d cp[] = {{3, 0, 0, 1}, {3, 4, 10, 1}, {3, 0, 20, 1}};
    CNURBSCurve curve;
    curve.Init(cp, 2, 3, nullptr);

    Point3d p(3, 99, 5);
    EXPECT_TRUE(curve.PointAtXZ(p));
    EXPECT_NEAR(p.y, 1.5, 1e-5);
    EXPECT_EQ(p.x, 3.0);
    EXPECT_EQ(p.z, 5.0);
    // Off the curve's x: the height is still found, but the search says it failed.
    Point3d off(4, 0, 5);
    EXPECT_FALSE(curve.GetOffset(off));
    EXPECT_NEAR(off.y, 1.5, 1e-5);

    Point3d atU(3, 0, 0);
    EXPECT_TRUE(curve.PointAtX(atU, 0.5));
    EXPECT_NEAR(atU.y, 2.0, 1e-6);
    EXPECT_NEAR(atU.z, 10.0, 1e-6);
    Point3d wrongX(1, 0, 0);
    EXPECT_FALSE(curve.PointAtX(wrongX, 0.5));
    EXPECT_NEAR(wrongX.z, 10.0, 1e-6);

    Point3d atZ(0, 0, 15);
    EXPECT_TRUE(curve.PointAtZ(atZ, 0.7));
    EXPECT_NEAR(atZ.x, 3.0, 1e-9);
    EXPECT_NEAR(atZ.y, 1.5, 1e-5);

    EXPECT_EQ(curve.EvaluateBase(1), nullptr);
    std::unique_ptr<Point3d[]> base(curve.EvaluateBase(3));
    ASSERT_NE(base, nullptr);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(base[i], Point3d(3, 0, 0));
    std::unique_ptr<Point3d[]> top(curve.EvaluateTop(2));
    ASSERT_NE(top, nullptr);
    EXPECT_NEAR(top[1].z, 20.0, 1e-5);
    std::unique_ptr<Point3d[]> along(curve.EvaluateRight(5));
    ASSERT_NE(along, nullptr);
    EXPECT_NEAR(along[1].z, 5.0, 1e-5);
    EXPECT_NEAR(along[4].z, 20.0, 1e-5);
}

TEST(CNURBSCurveTest, StoresCountsPointsKnotsAndColourInItsArchiveForm)
{
    const Point4d cp[] = {{0, 0, 0, 1}, {10, 0, 0, 1}};
    CNURBSCurve line;
    line.Init(cp, 1, 2, nullptr);
    Bytes expected;
    expected.classRecord("CNURBSCurve", 1).put(2).put(1);
    expected.put(2).point4(0, 0, 0, 1).point4(10, 0, 0, 1);
    expected.put(4).put(0.0f).put(0.0f).put(1.0f).put(1.0f);
    expected.put(0.3f).put(0.1f).put(0.8f).put(0.45f);
    EXPECT_EQ(nurbstest::Store(line), expected.data);
}

TEST(CNURBSCurveTest, LoadedCurveEvaluatesIdenticallyWithItsColour)
{
    const NurbsCubic c = UnevenCubic();
    CNURBSCurve curve;
    curve.Init(c.cp.data(), 3, 7, c.knots.data());
    curve.SetColour(0.25, 0.5, 0.75, 1.0);

    CNURBSCurve back;
    nurbstest::Load(back, nurbstest::Store(curve));
    EXPECT_EQ(back.GetDegree(), 3);
    EXPECT_EQ(back.GetOrder(), 4);
    EXPECT_EQ(back.GetNumKnots(), 11);
    EXPECT_EQ(back.GetKnots(), c.knots);
    EXPECT_EQ(back.GetColour().b, 0.75f);
    for (double u : {0.0, 0.33, 0.5, 0.9, 1.0})
        EXPECT_EQ(back.Evaluate(u), curve.Evaluate(u)) << u;

    // Loading replaces, never appends: a second load into the same curve is the same.
    nurbstest::Load(back, nurbstest::Store(curve));
    EXPECT_EQ(back.GetControlPoints().size(), 7u);
    EXPECT_EQ(back.GetKnots().size(), 11u);

    // An empty curve comes back empty.
    CNURBSCurve empty;
    CNURBSCurve emptyBack;
    nurbstest::Load(emptyBack, nurbstest::Store(empty));
    EXPECT_EQ(emptyBack.GetNumControlPoints(), 0);
    EXPECT_TRUE(emptyBack.GetKnots().empty());
}

TEST(CNURBSCurveTest, RefusesArchivesWhoseCountsDisagreeAndKeepsTheCurve)
{
    // n, degree, stored point count, stored knot count.
    struct Case {
        const char* what;
        int n;
        int degree;
        int points;
        int knots;
        int cause;
    };
    const Case cases[] = {
        {"more points announced than stored", 3, 1, 2, 5, CArchiveException::badIndex},
        {"knot count not n + p + 1", 2, 1, 2, 5, CArchiveException::badIndex},
        {"negative degree", 2, -1, 2, 2, CArchiveException::badIndex},
        {"degree beyond the limit", 2, 40, 2, 43, CArchiveException::badIndex},
        {"negative point count", 2, 1, -1, 4, CArchiveException::badIndex},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bytes;
        bytes.classRecord("CNURBSCurve", 1).put(c.n).put(c.degree).put(c.points);
        for (int i = 0; i < c.points; ++i)
            bytes.point4(i, 0, 0, 1);
        bytes.put(c.knots);
        for (int i = 0; i < c.knots; ++i)
            bytes.put(static_cast<float>(i));
        bytes.put(1.0f).put(1.0f).put(1.0f).put(1.0f);

        CNURBSCurve curve = QuarterCircle();
        try {
            nurbstest::Load(curve, bytes.data);
            ADD_FAILURE() << "loaded";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, c.cause);
        }
        EXPECT_EQ(curve.GetNumControlPoints(), 3);
        EXPECT_EQ(curve.GetKnots().size(), 6u);
        EXPECT_NEAR(curve.Evaluate(0.4).norm(), 1.0, 1e-6);
        EXPECT_EQ(curve.GetColour().a, 0.45f);
    }

    // A truncated archive: the knots run out.
    CNURBSCurve good = QuarterCircle();
    std::vector<BYTE> bytes = nurbstest::Store(good);
    bytes.resize(bytes.size() - 20);
    CNURBSCurve curve = QuarterCircle();
    EXPECT_THROW(nurbstest::Load(curve, bytes), CArchiveException);
    EXPECT_EQ(curve.GetKnots().size(), 6u);
}

} // namespace
