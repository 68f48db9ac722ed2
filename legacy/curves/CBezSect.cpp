// Evaluation and comparison of the legacy Bezier sections.
#include "legacy/curves/CBezSect.h"

#include <algorithm>
#include <cmath>

// Finds the height, slope and curvature of a sail section at a given x. A CBezSect curve is two
// cubics that share control point 3; HalfFor picks the cubic, Solve finds the parameter t whose x
// matches, and EvaluateAt and DepthAt read their results from there. CABez judges validity by the
// first cubic alone and takes its top at a fixed x.
IMPLEMENT_DYNCREATE(CBezSect, CObject)
IMPLEMENT_DYNCREATE(CABez, CBezSect)

namespace {

constexpr int kMaxNewtonSteps = 30;

struct CubicDerivatives {
    point2d first;
    point2d second;
};

point2d BezierAt(const point2d* q, double t)
{
    const double s = 1 - t;
    const double b0 = s * s * s;
    const double b1 = 3 * s * s * t;
    const double b2 = 3 * s * t * t;
    const double b3 = t * t * t;
    return {b0 * q[0].x + b1 * q[1].x + b2 * q[2].x + b3 * q[3].x, b0 * q[0].y + b1 * q[1].y + b2 * q[2].y + b3 * q[3].y};
}

// Differentiates the cubic in power form, one coordinate at a time. Evenly spaced values 0, 1, 2,
// 3 give 3 at any t.
double FirstDerivative(double q0, double q1, double q2, double q3, double t)
{
    return 2 * t * (3 * q0 - 6 * q1 + 3 * q2) + (3 * q1 - 3 * q0) + 3 * t * t * (3 * q1 - q0 - 3 * q2 + q3);
}

double SecondDerivative(double q0, double q1, double q2, double q3, double t)
{
    return 2 * (3 * q0 - 6 * q1 + 3 * q2) + 6 * t * (3 * q1 - q0 - 3 * q2 + q3);
}

CubicDerivatives DerivativesAt(const point2d* q, double t)
{
    return {{FirstDerivative(q[0].x, q[1].x, q[2].x, q[3].x, t), FirstDerivative(q[0].y, q[1].y, q[2].y, q[3].y, t)},
            {SecondDerivative(q[0].x, q[1].x, q[2].x, q[3].x, t), SecondDerivative(q[0].y, q[1].y, q[2].y, q[3].y, t)}};
}

} // namespace

int CBezSect::IsValid() const { return controlPoints[6].x != controlPoints[0].x ? 1 : 0; }

// Returns the index of the half's first control point. An x exactly at the joint belongs to the
// second half.
int CBezSect::HalfFor(double x) const { return x < controlPoints[3].x ? 0 : 3; }

// Newton iteration from a linear first guess. With control x of 0, 1, 2, 3 and x 1.5 the guess t =
// 0.5 is already exact and the loop ends in its first pass. A false result means the half has no
// width, and b and t then hold no solution.
bool CBezSect::Solve(double x, double tolerance, int first, point2d& b, double& t) const
{
    const point2d* q = controlPoints + first;
    const double width = q[3].x - q[0].x;
    t = (x - q[0].x) / width;
    for (int step = 0; step < kMaxNewtonSteps; ++step) {
        b = BezierAt(q, t);
        const double error = x - b.x;
        // The cap keeps an overshoot from running past the end of the half.
        t = std::min(1.0, t + error / FirstDerivative(q[0].x, q[1].x, q[2].x, q[3].x, t));
        // Written as a negation so that a NaN error also ends the loop.
        if (!(std::fabs(error) > tolerance))
            break;
    }
    return width != 0;
}

int CBezSect::EvaluateAt(double x, float tolerance, double& y, double& slope, double& curvature) const
{
    const int first = HalfFor(x);
    point2d b;
    double t = 0;
    Solve(x, tolerance, first, b, t);
    const CubicDerivatives d = DerivativesAt(controlPoints + first, t);
    y = b.y;
    slope = d.first.y / d.first.x;
    const double speed = d.first.x * d.first.x + d.first.y * d.first.y;
    // speed holds the squared length of the first derivative, so the power 1.5 yields its cube.
    // The curvature carries no sign.
    curvature = std::fabs(d.first.x * d.second.y - d.first.y * d.second.x) / std::pow(speed, 1.5);
    return 1;
}

point2d CBezSect::GetTop() const { return controlPoints[3]; }

double CBezSect::DepthAt(double x, double tolerance) const
{
    const int first = HalfFor(x);
    // A half without width would make Solve divide by zero, so its depth is given as 0.
    if (controlPoints[first + 3].x == controlPoints[first].x)
        return 0;
    point2d b;
    double t = 0;
    Solve(x, tolerance, first, b, t);
    return b.y;
}

void CBezSect::Copy(const CBezSect& other)
{
    luffPoint = other.luffPoint;
    leechPoint = other.leechPoint;
    std::copy(other.controlPoints, other.controlPoints + kControlPoints, controlPoints);
}

bool CBezSect::IsEqualPoints(const CBezSect& other) const
{
    return std::equal(controlPoints, controlPoints + kControlPoints - 1, other.controlPoints);
}

// Clears the control points only; luffPoint and leechPoint stay.
void CBezSect::ResetPoints() { std::fill(controlPoints, controlPoints + kControlPoints, point2d{}); }

int CABez::IsValid() const { return controlPoints[3].x != controlPoints[0].x ? 1 : 0; }

point2d CABez::GetTop() const { return {0.5, GetDepthAt(0.5)}; }

// The extra points and values count too, so two sections with equal control points can still
// differ.
bool CABez::IsEqual(const CABez& other) const
{
    return IsEqualPoints(other) && std::equal(extraPoints, extraPoints + 2, other.extraPoints) &&
           std::equal(extraValues, extraValues + 4, other.extraValues);
}
