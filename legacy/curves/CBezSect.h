// A legacy design section on a unit chord from the luff (0, 0) to the leech (1, 0):
// two cubic Bezier halves meeting at the top, P0..P3 and P3..P6 (CBezSect), or one
// cubic on P0..P3 (CABez, the asymmetric spinnaker's curve). Spinnaker shapes store
// the control points; head and main sails rebuild them from their tables.
#pragma once

#include "legacy/curves/LegacyPoints.h"
#include "platform/Object.h"

class CSail;

class CBezSect : public CObject {
    DECLARE_DYNCREATE(CBezSect)

public:
    static constexpr int kControlPoints = 7;

    CBezSect() = default;
    // The section of a head or main sail at height ref.z from its tables, blended
    // towards the foot depth below the sail's foot blend height when blend is set, and
    // placed in plan between the sail's luff and leech points there. Any other sail
    // leaves the section at zero. Built with the legacy sail.
    CBezSect(point3d ref, CSail* sail, int blend);
    CBezSect(const CBezSect&) = default;
    CBezSect& operator=(const CBezSect&) = default;

    // The chord is not zero: P6.x differs from P0.x.
    virtual int IsValid() const;
    // y, slope and curvature at x on the half that holds it, by at most 30 Newton steps
    // to within tolerance (t limited above by 1 only); returns 1. A half of zero width
    // gives non-finite values.
    virtual int EvaluateAt(double x, float tolerance, double& y, double& slope, double& curvature) const;
    // P3, the section's top.
    virtual point2d GetTop() const;
    // y at x as EvaluateAt finds it; 0 on a half of zero width.
    virtual double DepthAt(double x, double tolerance) const;
    double GetDepthAt(double x) const { return DepthAt(x, kDepthTolerance); }

    const point3d& GetLuffPoint() const { return luffPoint; }
    const point3d& GetLeechPoint() const { return leechPoint; }
    // The luff and leech points and the seven control points.
    void Copy(const CBezSect& other);
    // P0..P5 exactly equal; P6 is not compared.
    bool IsEqualPoints(const CBezSect& other) const;
    void ResetPoints();

    point2d controlPoints[kControlPoints];
    point3d luffPoint;
    point3d leechPoint;

protected:
    // The first control point of the cubic that serves x.
    virtual int HalfFor(double x) const;

private:
    static constexpr double kDepthTolerance = 0.005;
    // The last Newton point and parameter at x, or false for a half of zero width.
    bool Solve(double x, double tolerance, int first, point2d& b, double& t) const;
};

class CABez : public CBezSect {
    DECLARE_DYNCREATE(CABez)

public:
    // P3.x differs from P0.x.
    int IsValid() const override;
    // (0.5, depth at 0.5).
    point2d GetTop() const override;
    // The control points as CBezSect::IsEqualPoints compares them, and the values
    // below.
    bool IsEqual(const CABez& other) const;

    // Compared and copied with the curve, never stored.
    point2d extraPoints[2];
    double extraValues[4] = {};

protected:
    int HalfFor(double) const override { return 0; }
};
