// The legacy 2D splines: a natural cubic y(x) through a few knots (the sail's
// station tables) and a parametric spline through a point list over its chord length.
#pragma once

#include "legacy/curves/CPoly.h"

#include <vector>

// The natural spline's data over a knot array it does not own. Its arrays exist only
// when the knots numbered at least four at the last build; until then every value
// asked of it is (0, 0) or 0.
class SplineData2d {
public:
    void Bind(const CArray<point2d>* knots) { m_knots = knots; }
    // Frees the arrays, then with four knots or more copies the abscissae and computes
    // the second derivatives.
    void Build();
    bool IsBuilt() const { return !m_x.empty(); }

    // (x, y(x)); outside the knots the end interval's cubic extrapolates; (x, 0) on a
    // zero-width interval.
    point2d Evaluate(double x) const;
    // Point at x_i + dx on interval i's cubic; (0, 0) on a zero-width interval.
    point2d EvaluateInInterval(int i, double dx) const;
    // The slope the extremum search uses (without the exact derivative's h/6 terms).
    double SlopeAt(int i, double dx) const;
    // Extremes of seven samples per interval (the last knot not sampled); the first
    // sample wins ties.
    void FindMinMax(point2d& lowest, point2d& highest) const;
    void FindExtremumInInterval(int lo, int hi, point2d& out, int& found) const;
    // The turning point; the lowest sample when no interval holds one.
    void FindExtremum(point2d& out) const;

private:
    int count() const { return static_cast<int>(m_x.size()); }
    double knotY(int i) const { return m_knots->GetAt(i).y; }

    const CArray<point2d>* m_knots = nullptr;
    std::vector<double> m_x;
    std::vector<double> m_work;
    std::vector<double> m_y2;
};

// Six station knots (height in inches, value) and their spline.
class CStaticSpline2d {
public:
    CStaticSpline2d() { m_data.Bind(&m_knots); }
    CStaticSpline2d(const CStaticSpline2d& other) : m_knots(other.m_knots)
    {
        m_data.Bind(&m_knots);
        m_data.Build();
    }
    CStaticSpline2d& operator=(const CStaticSpline2d& other)
    {
        m_knots.Copy(other.m_knots);
        m_data.Build();
        return *this;
    }
    virtual ~CStaticSpline2d() = default;

    void SetPoints(const double* x, const double* y);
    // (x, y(x)) with more than three knots, else (0, 0).
    point2d Evaluate(double x) const;
    const CPoly& GetKnots() const { return m_knots; }
    const SplineData2d& GetData() const { return m_data; }

private:
    CPoly m_knots;
    SplineData2d m_data;
};

// A parametric spline through points over their cumulative chord length s.
class ChordSpline2d {
public:
    // Binds the list and builds; an empty list raises CInvalidArgException.
    void Init(const CArray<point2d>& points);
    point2d PointAt(double s) const;
    double GetLength() const { return m_s.empty() ? 0.0 : m_s.back(); }
    // count points evenly spaced in s, the list's own ends first and last; fewer than
    // four points are copied as they are.
    void Resample(CArray<point2d>& out, int count) const;
    void Free();

private:
    const CArray<point2d>* m_points = nullptr;
    std::vector<double> m_s;
    std::vector<double> m_x2;
    std::vector<double> m_y2;
};
