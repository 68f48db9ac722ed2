// The arcball: the ball and its hyperbolic sheet, axis constraints, the drag arc,
// key steps and the body axes a drag leaves.
#include "viewer/core/CBallController.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void ExpectSameQuaternion(const quaternion& a, const quaternion& b, double tol = 1e-12)
{
    EXPECT_NEAR(a.w, b.w, tol);
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// A 200 x 100 window with the default ball (radius 0.6).
CBallController BallOfWindow()
{
    CBallController ball;
    ball.SetWindowSize(200, 100);
    return ball;
}

} // namespace

TEST(CBallControllerTest, RadiusIsHeldBetweenATenthAndOne)
{
    EXPECT_EQ(CBallController().GetRadius(), 0.6);
    EXPECT_EQ(CBallController(5.0, unitquaternion()).GetRadius(), 1.0);
    EXPECT_EQ(CBallController(0.01, unitquaternion()).GetRadius(), 0.1);
    EXPECT_EQ(CBallController(0.5, unitquaternion()).GetRadius(), 0.5);
}

TEST(CBallControllerTest, BallIsTheSphereInsideAndTheHyperbolicSheetFromHalfTheRadiusSquared)
{
    // r² = R²/2 exactly lies on the sheet: R² / (2r) = sqrt(R²/2) there, so both agree.
    const double R = 1.0;
    const double edge = std::sqrt(0.5);
    EXPECT_NEAR(CBallController::Ball(edge, 0.0, R).z, R * R / (2.0 * edge), 1e-15);
    EXPECT_DOUBLE_EQ(CBallController::Ball(0.3, 0.4, R).z, std::sqrt(1.0 - 0.25));
    const vector3 far = CBallController::Ball(300.0, 400.0, R);
    EXPECT_DOUBLE_EQ(far.z, 1.0 / 1000.0);
    EXPECT_TRUE(std::isfinite(far.z));
}

TEST(CBallControllerTest, ConstrainProjectsTurnsToTheViewerAndFallsBackOnTheAxis)
{
    const vector3 z(0, 0, 1);
    const vector3 x(1, 0, 0);
    // Projected across X and flipped to the viewer's side.
    const vector3 q = CBallController::Constrain(vector3(0.5, 0.0, -2.0), x);
    EXPECT_DOUBLE_EQ(q.x, 0.0);
    EXPECT_DOUBLE_EQ(q.z, 1.0);
    // A point on the axis itself: (-a.y, a.x, 0) normalised, or X for Z.
    const vector3 onY = CBallController::Constrain(vector3(0, 2, 0), vector3(0, 1, 0));
    EXPECT_DOUBLE_EQ(onY.x, -1.0);
    EXPECT_DOUBLE_EQ(onY.y, 0.0);
    const vector3 onZ = CBallController::Constrain(vector3(0, 0, 3), z);
    EXPECT_EQ(onZ, x);
    // The body's Z may point away from the viewer: a point on it still gets a finite answer.
    const vector3 onMinusZ = CBallController::Constrain(vector3(0, 0, -3), vector3(0, 0, -1));
    EXPECT_EQ(onMinusZ, x);
}

TEST(CBallControllerTest, ArcTurnsByTwiceTheHalfChordAngleAboutTToF)
{
    const double R = 1.0;
    const vector3 f(0, 0, 1);
    const vector3 t(std::sin(0.2), 0, std::cos(0.2));
    const unitquaternion arc = CBallController::Arc(f, t, R);
    // |f - t| = 2 sin(0.1): the angle is 0.2, about t x f = -Y.
    ExpectSameQuaternion(arc, unitquaternion(0.2, vector3(0, -1, 0)));
    // No axis at all: X, angle 0.
    ExpectSameQuaternion(CBallController::Arc(f, f, R), unitquaternion());
    // A chord longer than the diameter is held to a half turn.
    const unitquaternion half = CBallController::Arc(vector3(-3, 0, 0.001), vector3(3, 0, 0.001), R);
    EXPECT_NEAR(half.w, 0.0, 1e-15);
}

TEST(CBallControllerTest, DragBackToItsStartChangesNothingAndEscRestoresThePress)
{
    CBallController ball = BallOfWindow();
    const unitquaternion start = ball.GetRotation();
    ball.MouseDown(100, 50);
    ball.MouseMove(100, 50);
    ExpectSameQuaternion(ball.GetRotation(), start, 0.0);

    ball.MouseMove(130, 40);
    ball.MouseMove(150, 20);
    EXPECT_GT(std::fabs(ball.GetRotation().y), 0.01);
    ball.Key(ballkeys::kEscape);
    ExpectSameQuaternion(ball.GetRotation(), start, 0.0);
    EXPECT_FALSE(ball.IsDragging());
}

TEST(CBallControllerTest, MouseUpTakesTheBodyAxesFromTheRowsOfTheRotation)
{
    CBallController ball = BallOfWindow();
    ball.MouseDown(100, 50);
    ball.MouseMove(140, 30);
    ball.MouseUp();
    const QuatMatrix4 m = ball.GetRotation().GetRotationMatrix();
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(ball.GetBodyAxis(k), vector3(m(k, 0), m(k, 1), m(k, 2))) << k;
    EXPECT_NE(ball.GetBodyAxis(0), vector3(1, 0, 0));
}

TEST(CBallControllerTest, ConstrainedDragTurnsOnlyAboutTheChosenAxis)
{
    CBallController ball = BallOfWindow();
    ball.SetConstraint(CBallController::kCameraAxes);
    // Hovering picks the axis whose plane passes nearest the pointer: straight above
    // the centre that is the plane across X.
    ball.MouseMove(100, 20);
    EXPECT_EQ(ball.GetAxisIndex(), 0);
    ball.MouseDown(100, 50);
    ball.MouseMove(100, 20);
    const unitquaternion q = ball.GetRotation();
    EXPECT_NEAR(q.y, 0.0, 1e-15);
    EXPECT_NEAR(q.z, 0.0, 1e-15);
    EXPECT_GT(std::fabs(q.x), 0.01);
    // Tab steps the axis while dragging.
    ball.Key(ballkeys::kTab);
    EXPECT_EQ(ball.GetAxisIndex(), 1);
}

TEST(CBallControllerTest, KeysStepFiveDegreesAboutTheirAxes)
{
    struct Case {
        int key;
        vector3 axis;
        double sign;
    };
    const double step = 5 * 0.01745329251994;
    const Case cases[] = {
        {ballkeys::kUp, {1, 0, 0}, 1},           {ballkeys::kNumpad0 + 8, {1, 0, 0}, 1},
        {ballkeys::kDown, {1, 0, 0}, -1},        {ballkeys::kNumpad0 + 2, {1, 0, 0}, -1},
        {ballkeys::kRight, {0, 1, 0}, 1},        {ballkeys::kNumpad0 + 6, {0, 1, 0}, 1},
        {ballkeys::kLeft, {0, 1, 0}, -1},        {ballkeys::kNumpad0 + 4, {0, 1, 0}, -1},
        {ballkeys::kPageUp, {0, 0, 1}, 1},       {ballkeys::kNumpad0 + 9, {0, 0, 1}, 1},
        {ballkeys::kHome, {0, 0, 1}, -1},        {ballkeys::kNumpad0 + 7, {0, 0, 1}, -1},
    };
    const unitquaternion turned(0.3, vector3(0, 1, 1));
    for (const Case& c : cases) {
        CBallController ball(0.8, turned);
        ball.Key(c.key);
        ExpectSameQuaternion(ball.GetRotation(), turned * unitquaternion(c.sign * step, c.axis), 0.0);
    }
    CBallController ball(0.8, turned);
    ball.Key(ballkeys::kDelete);
    ExpectSameQuaternion(ball.GetRotation(), unitquaternion(), 0.0);
    ball.Key('A');
    ExpectSameQuaternion(ball.GetRotation(), unitquaternion(), 0.0);
}
