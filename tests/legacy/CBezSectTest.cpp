// The legacy Bezier sections: depth along the chord, validity, top, copy and
// comparison, and the plan transform that places them.
#include "legacy/curves/CBezSect.h"
#include "legacy/curves/Transform2d.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A unit-chord section of camber 0.1 at draft 0.4 with flat top handles.
CBezSect BezSectUnit()
{
    CBezSect s;
    const point2d points[] = {{0, 0}, {0.1, 0.08}, {0.2, 0.1}, {0.4, 0.1}, {0.6, 0.1}, {0.9, 0.05}, {1, 0}};
    for (int i = 0; i < 7; ++i)
        s.controlPoints[i] = points[i];
    return s;
}

} // namespace

TEST(CBezSectTest, DepthAtTheDraftIsTheCamberAndZeroAtTheEnds)
{
    const CBezSect s = BezSectUnit();
    EXPECT_EQ(s.IsValid(), 1);
    EXPECT_NEAR(s.GetDepthAt(0.4), 0.1, 1e-12);
    EXPECT_NEAR(s.GetDepthAt(0), 0, 1e-12);
    EXPECT_NEAR(s.GetDepthAt(1), 0, 1e-12);
    EXPECT_EQ(s.GetTop(), (point2d{0.4, 0.1}));
    double y = 0;
    double slope = 1;
    double curvature = -1;
    EXPECT_EQ(s.EvaluateAt(0.4, 0.0001f, y, slope, curvature), 1);
    EXPECT_NEAR(y, 0.1, 1e-9);
    EXPECT_NEAR(slope, 0, 1e-6);
    EXPECT_GE(curvature, 0);
    // The second half serves x past the top.
    EXPECT_GT(s.GetDepthAt(0.7), 0.05);
    const double d = s.DepthAt(0.25, 1e-9);
    EXPECT_GT(d, 0.09);
}

TEST(CBezSectTest, NewtonLimitsTheParameterAtOneOnly)
{
    // Beyond the chord the parameter is capped at 1, so the depth is the end's.
    const CBezSect s = BezSectUnit();
    EXPECT_NEAR(s.GetDepthAt(1.5), 0, 1e-12);
    // Before the luff it is not limited: the cubic extrapolates.
    EXPECT_LT(s.GetDepthAt(-0.05), 0);
    CBezSect flat;
    EXPECT_EQ(flat.IsValid(), 0);
    EXPECT_EQ(flat.GetDepthAt(0.5), 0);
}

TEST(CBezSectTest, EqualPointsIgnoreTheLastAndCopyTakesAll)
{
    const CBezSect a = BezSectUnit();
    CBezSect b = BezSectUnit();
    b.controlPoints[6].x = 2;
    EXPECT_TRUE(a.IsEqualPoints(b));
    b.controlPoints[5].y = 0;
    EXPECT_FALSE(a.IsEqualPoints(b));
    CBezSect c;
    c.luffPoint = {1, 2, 3};
    b.Copy(c);
    EXPECT_EQ(b.GetLuffPoint(), (point3d{1, 2, 3}));
    EXPECT_EQ(b.controlPoints[6], (point2d{0, 0}));
    b = BezSectUnit();
    b.ResetPoints();
    EXPECT_EQ(b.controlPoints[3], (point2d{0, 0}));
}

TEST(CBezSectTest, AsymmetricCurveUsesItsFirstCubicOnly)
{
    CABez curve;
    const point2d points[] = {{0, 1}, {0.19, 1}, {0.84, 0.4}, {1, 0}, {1, 0}, {1, 0}, {1, 0}};
    for (int i = 0; i < 7; ++i)
        curve.controlPoints[i] = points[i];
    EXPECT_EQ(curve.IsValid(), 1);
    const point2d top = curve.GetTop();
    EXPECT_EQ(top.x, 0.5);
    EXPECT_EQ(top.y, curve.GetDepthAt(0.5));
    EXPECT_GT(top.y, 0.4);
    EXPECT_LT(top.y, 1.0);
    CABez other = curve;
    EXPECT_TRUE(curve.IsEqual(other));
    other.extraValues[2] = 1;
    EXPECT_FALSE(curve.IsEqual(other));
    CBezSect* asBase = &curve;
    EXPECT_EQ(asBase->GetTop().x, 0.5);
}

TEST(Transform2dTest, PlacesAUnitChordBetweenLuffAndLeech)
{
    // A chord of 10 from (2, 3) along 90 degrees.
    Transform2d t;
    t.Init(0, 0, 0, 10, 10);
    t.Rotate(std::atan2(1.0, 0.0));
    t.Translate(2, 3);
    const point2d end = t.Apply(1, 0);
    EXPECT_NEAR(end.x, 2, 1e-9);
    EXPECT_NEAR(end.y, 13, 1e-9);
    const point2d top = t.Apply(0.4, 0.1);
    EXPECT_NEAR(top.x, 1, 1e-9);
    EXPECT_NEAR(top.y, 7, 1e-9);
    EXPECT_FALSE(t.mirror);
    t.Init(0, 0, 0, -1, 1);
    EXPECT_TRUE(t.mirror);

    AngleCosSin zero;
    zero.Set(0);
    EXPECT_EQ(zero.cos, 1);
    AngleCosSin negated;
    negated.Set(1, true);
    EXPECT_EQ(negated.angle, -1 + 6.2831853071796);
}
