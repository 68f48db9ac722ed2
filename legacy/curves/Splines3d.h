// The legacy 3D splines: a parametric natural spline over the chord length through
// its knots (luff, leech, foot, seam curves) and a spline of two coordinates against
// the third (the mast bend). Both keep their knots in a CPoly3.
#pragma once

#include "legacy/curves/CPoly3.h"

#include <vector>

// The chord-length spline's data over a knot array it does not own. Its arrays exist
// only after a build with at least four knots; a build with fewer leaves the previous
// ones. Until then the evaluations give (0, 0, 0).
class ChordSpline3d {
public:
    // Binds the knots, clears the arrays and builds when there are more than three.
    void Bind(CArray<point3d>& knots);
    void Build();
    bool IsBuilt() const { return m_count != 0; }
    // The point at chord parameter t; (0, 0, 0) on a zero-length interval; outside the
    // knots the end interval's cubic extrapolates.
    point3d Evaluate(double t) const;
    point3d PointAtFraction(const double& f) const { return Evaluate(f * totalLength()); }
    // The knot parameter of knot i (0 before a build).
    double KnotParameter(int i) const;
    // count points evenly over the parameter, the knots' own ends first and last;
    // fewer than four knots are copied as they are.
    void Resample(CArray<point3d>& out, int count) const;
    void ResampleBetween(CArray<point3d>& out, int count, const double& f0, const double& f1) const;
    // Length of the 40-point resampling.
    double GetLength() const;
    // The curve point on the line through p square to the direction (sin a, 0, cos a)
    // in the x-z plane (needs four knots; else (0, 0, 0) turned back).
    point3d PointInRotatedFrame(const point3d& p, double angle) const;
    void Free();

private:
    double totalLength() const { return m_count == 0 ? 0.0 : m_t.back(); }

    CArray<point3d>* m_knots = nullptr;
    int m_count = 0;
    std::vector<double> m_t;
    std::vector<double> m_x2;
    std::vector<double> m_y2;
    std::vector<double> m_z2;
};

// Two coordinates as natural splines of the third (the axis: 0 x, 1 y, 2 z). The
// dependent coordinates are (y, z) for x, (z, x) for y and (x, y) for z. Equal
// parameters give non-finite coefficients: callers give increasing ones.
class AxisSpline3d {
public:
    void Init(CArray<point3d>& knots, int axis);
    void Build();
    bool IsBuilt() const { return m_count != 0; }
    // The number of knots of the last build (0 before one).
    int GetBuiltCount() const { return m_count; }
    // The axis coordinate is t itself; (0, 0, 0) on a zero-width interval or before a
    // build; an axis other than 0, 1, 2 gives (0, 0, 0).
    point3d Evaluate(const double& t) const;
    void Free();

private:
    CArray<point3d>* m_knots = nullptr;
    int m_axis = 2;
    int m_count = 0;
    std::vector<double> m_t;
    std::vector<double> m_a2;
    std::vector<double> m_b2;
};

class CStaticSplinePoly3 {
public:
    CStaticSplinePoly3() { m_spline.Bind(m_knots); }
    CStaticSplinePoly3(const CStaticSplinePoly3&) = delete;
    CStaticSplinePoly3& operator=(const CStaticSplinePoly3&) = delete;
    virtual ~CStaticSplinePoly3() = default;

    void SetPoints(const CArray<point3d>& points);
    // Knot i = (p[i].x, y ? y[i] : 0, p[i].y).
    void SetPointsFrom2d(const CArray<point2d>& p, const double* y);
    void SetPointsFromList(const point3d* points, int count);
    void SetPointsFromArrays(const double* x, const double* y, const double* z, int count);

    // An empty knot list raises CInvalidArgException here and in the queries below.
    point3d GetFirstPoint() const { return m_knots.GetAt(0); }
    point3d GetLastPoint() const { return m_knots.GetAt(m_knots.GetUpperBound()); }
    point3d PointAtFraction(const double& f) const { return m_spline.PointAtFraction(f); }
    // The point at height z: below the first knot extrapolated along the chord's first
    // inch, above the last knot the last knot, between them Newton steps of 0.009
    // (at most 30) to within 0.001; the last point evaluated, with the final
    // parameter in tOut when given (not written at the ends).
    point3d PointAtHeight(const double& z, double* tOut = nullptr) const;
    // The point whose x is p.x, the same way (steps of 0.5; the ends outside).
    point3d PointAtX(const point3d& p) const;

    const CPoly3& GetKnots() const { return m_knots; }
    const ChordSpline3d& GetSpline() const { return m_spline; }

private:
    // Fewer than four knots leave the previous build, as the spline's own Build does.
    void rebuild() { m_spline.Build(); }

    CPoly3 m_knots;
    ChordSpline3d m_spline;
};

class CStaticSpline3d {
public:
    explicit CStaticSpline3d(int axis) : m_axis(axis) { m_spline.Init(m_knots, m_axis); }
    CStaticSpline3d(const CStaticSpline3d& other) : m_knots(other.m_knots), m_axis(other.m_axis)
    {
        m_spline.Init(m_knots, m_axis);
    }
    // Copies the other's knots, not its axis, and builds.
    CStaticSpline3d& operator=(const CStaticSpline3d& other);
    virtual ~CStaticSpline3d() = default;

    void SetPoints(const CArray<point3d>& points);
    point3d Evaluate(const double& t) const { return m_spline.Evaluate(t); }
    const CPoly3& GetKnots() const { return m_knots; }
    int GetAxis() const { return m_axis; }
    // The spline's data was built on the knots it holds now (a build with three knots
    // or fewer keeps the previous data).
    bool IsBuiltForKnots() const { return m_spline.IsBuilt() && m_spline.GetBuiltCount() == m_knots.GetSize(); }

private:
    CPoly3 m_knots;
    int m_axis;
    AxisSpline3d m_spline;
};
