// The B-spline basis of the NURBS curves and surfaces in one parameter direction:
// default knots, the per-span polynomial coefficients of every basis function, the
// span search and the Horner evaluation. Knots and coefficients are floats and the
// basis arithmetic stays in float, as the stored shapes were computed that way.
#pragma once

#include <vector>

namespace nurbsbasis {

// The highest degree a curve or surface accepts. The coefficient table grows with the
// square of the order per span, so an archive must not be able to ask for any degree;
// GLU draws no order above 24 either.
constexpr int kMaxDegree = 32;

// Knots for n control points of the given order when none are given: order zeros,
// 1, 2, ..., n - order, then order copies of n - order + 1; for n <= order, n zeros
// and order ones. Always n + order entries (none for negative counts).
std::vector<float> DefaultKnots(int n, int order);

// Whether a degree, a control-point count and a knot count belong together: degree 0
// to kMaxDegree, count at least 0, and n + degree + 1 knots (or no knots at all for no
// control points, the empty object).
bool IsConsistent(long long degree, long long n, long long knotCount);

// For each span s from degree to n - 1 (block s - degree) and each basis function
// N_(s - degree + i), i = 0 .. degree, the coefficients c_0 .. c_degree of its polynomial
// in the knot parameter on [t_s, t_(s+1)), at (block * order + i) * order + j. Empty
// when n <= degree (there is no span to evaluate on).
std::vector<float> BuildCoefficients(const std::vector<float>& knots, int degree, int n);

// The number of strict increases along the knot vector.
int CountNonEmptySpans(const std::vector<float>& knots);

// The number of strict increases among the knots with index below i.
int IndexToSpan(const std::vector<float>& knots, double i);

// Span index of knot parameter t: degree + k, where k counts the knots t_(degree+1),
// t_(degree+2), ... that are <= t, at most m - 2 degree - 2 of them (so the index never
// passes n - 1). The search starts at span `from` (at least degree), for samples
// taken in rising order.
int FindSpan(const std::vector<float>& knots, int degree, double t, int from);

// The width of the parameter domain, t_(m-order) - t_p, formed in float; 0 without
// a domain. Derivatives by the knot parameter times this are derivatives by the unit
// parameter.
float KnotWidth(const std::vector<float>& knots, int degree);

// The knot parameter of unit parameter u: t_p + u (t_(m-order) - t_p), the knot
// difference formed in float.
float KnotParameter(const std::vector<float>& knots, int degree, double u);

// The order basis values N and derivatives dN (with respect to the knot parameter) at
// t on span s, by Horner's rule over the span's coefficients.
void EvaluateBasis(const std::vector<float>& coefficients, int degree, int span, float t, float* N, float* dN);

// Sample tables of count + 1 knot parameters from t_p to t_(m-order), each the float
// step added to the previous sample: per sample its span and order basis values and
// derivatives.
struct SampleTable {
    std::vector<float> values;
    std::vector<float> derivatives;
    std::vector<int> spans;
};
void BuildSamples(const std::vector<float>& knots, const std::vector<float>& coefficients, int degree, int count,
                  SampleTable& table);

} // namespace nurbsbasis
