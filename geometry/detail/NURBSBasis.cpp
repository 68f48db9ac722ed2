// The polynomial B-spline basis: Cox-de Boor carried out on polynomial coefficients,
// span by span, so that evaluation is a span search and a few Horner sums.
#include "geometry/detail/NURBSBasis.h"

#include <algorithm>

namespace nurbsbasis {

// For n = 5 and order = 3 this gives 0 0 0 1 2 3 3 3: three zeros, the inner knots 1 and 2, then
// three copies of 5 - 3 + 1 = 3, eight entries in all.
std::vector<float> DefaultKnots(int n, int order)
{
    std::vector<float> knots;
    if (n < 0 || order < 0)
        return knots;
    knots.reserve(static_cast<size_t>(n) + static_cast<size_t>(order));
    // With n = 2 and order = 4 this yields 0 0 1 1 1 1. At n == order the result equals that of
    // the general path, which then has no inner knots.
    if (n <= order) {
        knots.assign(static_cast<size_t>(n), 0.0f);
        knots.insert(knots.end(), static_cast<size_t>(order), 1.0f);
        return knots;
    }
    knots.assign(static_cast<size_t>(order), 0.0f);
    for (int i = 1; i <= n - order; ++i)
        knots.push_back(static_cast<float>(i));
    knots.insert(knots.end(), static_cast<size_t>(order), static_cast<float>(n - order + 1));
    return knots;
}

// The long long parameters let callers pass 32-bit stored counts unreduced, without n + degree + 1
// overflowing.
bool IsConsistent(long long degree, long long n, long long knotCount)
{
    if (degree < 0 || degree > kMaxDegree || n < 0 || knotCount < 0)
        return false;
    if (n == 0 && knotCount == 0)
        return true;
    return knotCount == n + degree + 1;
}

std::vector<float> BuildCoefficients(const std::vector<float>& knots, int degree, int n)
{
    std::vector<float> coefficients;
    const int order = degree + 1;
    // The recurrence below reads knots up to index g + q + 1, at most (n - 1) + degree + 1 = n +
    // order - 1, so n + order entries are just enough.
    if (degree < 0 || n <= degree || knots.size() < static_cast<size_t>(n) + static_cast<size_t>(order))
        return coefficients;
    const size_t block = static_cast<size_t>(order) * static_cast<size_t>(order);
    coefficients.assign(static_cast<size_t>(n - degree) * block, 0.0f);

    // c[i][j]: coefficient j of N_(s - degree + i) at the current degree q; the extra
    // row i = order stands for N_(s + 1), which is zero on span s at every degree.
    std::vector<float> current((static_cast<size_t>(order) + 1) * order, 0.0f);
    std::vector<float> next(current.size(), 0.0f);
    auto at = [order](std::vector<float>& c, int i, int j) -> float& { return c[static_cast<size_t>(i) * order + j]; };

    for (int s = degree; s < n; ++s) {
        std::fill(current.begin(), current.end(), 0.0f);
        at(current, degree, 0) = 1.0f; // N_(s,0) is 1 on its own span
        // Each pass raises the degree by one, reading degree q - 1 from current and writing degree
        // q to next. With knots 0 0 1 1, degree 1 and s = 1, row 0 becomes (1, -1), that is 1 - t,
        // and row 1 becomes (0, 1), that is t.
        for (int q = 1; q <= degree; ++q) {
            std::fill(next.begin(), next.end(), 0.0f);
            for (int i = 0; i <= degree; ++i) {
                const int g = s - degree + i; // global index of the basis function
                const float ti = knots[g];
                const float tiq = knots[g + q];
                const float ti1 = knots[g + 1];
                const float tiq1 = knots[g + q + 1];
                const float left = tiq - ti;
                const float right = tiq1 - ti1;
                for (int j = 0; j <= q; ++j) {
                    // Terms of degree q - 1 outside 0 .. q - 1 are zero; the table
                    // already holds zeros there.
                    const float lowLeft = j >= 1 ? at(current, i, j - 1) : 0.0f;
                    const float lowRight = j >= 1 ? at(current, i + 1, j - 1) : 0.0f;
                    float value = 0.0f;
                    // Repeated knots make a denominator zero; the recurrence counts such a term as
                    // zero, so it is skipped here and for right below instead of dividing.
                    if (left != 0.0f)
                        value = (lowLeft - ti * at(current, i, j)) / left;
                    if (right != 0.0f)
                        value = value + (tiq1 * at(current, i + 1, j) - lowRight) / right;
                    at(next, i, j) = value;
                }
            }
            // After the swap current holds degree q, and for degree 0 it still holds the starting
            // row, so the copy below reads current in either case.
            std::swap(current, next);
        }
        float* out = coefficients.data() + static_cast<size_t>(s - degree) * block;
        for (int i = 0; i <= degree; ++i)
            for (int j = 0; j <= degree; ++j)
                out[static_cast<size_t>(i) * order + j] = at(current, i, j);
    }
    return coefficients;
}

int CountNonEmptySpans(const std::vector<float>& knots)
{
    int count = 0;
    for (size_t i = 1; i < knots.size(); ++i)
        if (knots[i] > knots[i - 1])
            ++count;
    return count;
}

// The index may be fractional: i = 3.5 still counts the step into knot 3. For knots 0 0 0 1 2 3 3
// 3, i = 4 gives 1, since only the rise from 0 to 1 lies below it.
int IndexToSpan(const std::vector<float>& knots, double i)
{
    int count = 0;
    for (size_t j = 1; j < knots.size() && static_cast<double>(j) < i; ++j)
        if (knots[j] > knots[j - 1])
            ++count;
    return count;
}

int FindSpan(const std::vector<float>& knots, int degree, double t, int from)
{
    // With m = n + degree + 1 knots this is n - degree - 1, the number of spans less one. Eight
    // knots at degree 2 give 2, so the spans returned run from 2 to 4.
    const long long limit = static_cast<long long>(knots.size()) - 2LL * degree - 2;
    if (limit < 1)
        return degree;
    // The search only moves forward, so from must not lie past the span of t; passing degree
    // searches from the beginning.
    long long k = std::max(0, from - degree);
    if (k > limit)
        k = limit;
    // Using <= steps over repeated knots and puts a t lying on a knot in the span to its right. At
    // the domain's end the limit stops the walk, so for knots 0 0 0 1 2 3 3 3 and degree 2, t = 3
    // stays in span 4.
    while (k < limit && knots[static_cast<size_t>(degree + 1 + k)] <= t)
        ++k;
    return degree + static_cast<int>(k);
}

float KnotWidth(const std::vector<float>& knots, int degree)
{
    const size_t order = static_cast<size_t>(degree) + 1;
    if (degree < 0 || knots.size() < order)
        return 0.0f;
    return knots[knots.size() - order] - knots[static_cast<size_t>(degree)];
}

float KnotParameter(const std::vector<float>& knots, int degree, double u)
{
    const size_t order = static_cast<size_t>(degree) + 1;
    if (degree < 0 || knots.size() < order)
        return 0.0f;
    // The sum is formed in double and rounded once to float; u is not clamped, so values outside
    // [0, 1] extrapolate beyond the domain.
    return static_cast<float>(knots[static_cast<size_t>(degree)] + u * KnotWidth(knots, degree));
}

// The span must lie in degree .. n - 1 of the table, and N and dN each need room for degree + 1
// floats. The polynomials are in t itself, not in its distance from the span's start.
void EvaluateBasis(const std::vector<float>& coefficients, int degree, int span, float t, float* N, float* dN)
{
    const int order = degree + 1;
    const float* c = coefficients.data() + static_cast<size_t>(span - degree) * order * order;
    for (int i = 0; i < order; ++i, c += order) {
        float value = c[degree];
        for (int j = degree - 1; j >= 0; --j)
            value = value * t + c[j];
        float slope = 0.0f;
        if (degree > 0) {
            // Horner's rule on the derivative, whose coefficients are j * c[j]; for degree 2 this
            // ends as 2 * c[2] * t + c[1].
            slope = static_cast<float>(degree) * c[degree];
            for (int j = degree - 1; j >= 1; --j)
                slope = slope * t + static_cast<float>(j) * c[j];
        }
        N[i] = value;
        dN[i] = slope;
    }
}

void BuildSamples(const std::vector<float>& knots, const std::vector<float>& coefficients, int degree, int count,
                  SampleTable& table)
{
    const size_t order = static_cast<size_t>(degree) + 1;
    const size_t samples = static_cast<size_t>(count) + 1;
    // The tables are sized and zeroed before the early return, so without a span or a step each
    // sample reads as zero basis values on span degree.
    table.values.assign(samples * order, 0.0f);
    table.derivatives.assign(samples * order, 0.0f);
    table.spans.assign(samples, degree);
    if (coefficients.empty() || count < 1)
        return;
    float t = knots[static_cast<size_t>(degree)];
    const float step = (knots[knots.size() - order] - t) / static_cast<float>(count);
    int span = degree;
    for (size_t k = 0; k < samples; ++k) {
        // Starting from the previous span makes the whole run one forward walk along the knots; it
        // relies on t never falling from one sample to the next.
        span = FindSpan(knots, degree, t, span);
        table.spans[k] = span;
        EvaluateBasis(coefficients, degree, span, t, &table.values[k * order], &table.derivatives[k * order]);
        // Rounding can leave the last sample slightly off the end knot; the limit in FindSpan then
        // keeps it on the last span's polynomial.
        t += step;
    }
}

} // namespace nurbsbasis
