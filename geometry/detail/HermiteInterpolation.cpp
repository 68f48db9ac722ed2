// Piecewise cubic Hermite interpolation of tabulated data: slopes by one of six
// methods, then values, first derivatives or running integrals at given abscissae.
#include "geometry/detail/HermiteInterpolation.h"

#include "geometry/HArray.h"

#include <cmath>
#include <cstdlib>

namespace {

// Quotients over a zero parameter interval (equal parameters in the data) count as 0:
// such a row then gets a flat slope instead of an infinite one.
double Quotient(double num, double den) { return den == 0.0 ? 0.0 : num / den; }

bool NonNegative(double v) { return v == std::fabs(v); }

struct Cubic {
    double a0, a1, a2, a3, f;
};

// The piece after a row in the form a0 + a1 s + a2 s^2 + a3 s^3 for one column, from
// its end values, its scaled end slopes and its width f.
Cubic MakeCubic(double p0, double p1, double t0, double t1, double f)
{
    Cubic q;
    q.f = f;
    q.a0 = p0;
    q.a1 = t0;
    q.a2 = (3.0 * (p1 - p0) / f - (2.0 * q.a1 + t1)) / f;
    q.a3 = (2.0 * (p0 - p1) / f + q.a1 + t1) / (f * f);
    return q;
}

} // namespace

double HermiteInterpolation::chord(int a, int b) const
{
    double sum = 0.0;
    for (int c = 0; c < cols_; ++c) {
        const double d = p(b, c) - p(a, c);
        sum += d * d;
    }
    const double len = std::sqrt(sum);
    return len == 0.0 ? 1.0 : len;
}

bool HermiteInterpolation::load(const double* data, short chordParam)
{
    rows_ = HArray::Rows(data);
    const int dataCols = HArray::Cols(data);
    if (rows_ <= 0 || dataCols <= 0)
        return false;
    int paramCol = -1; // 1-based data column holding the parameter, -1 for chord length
    if (chordParam == 1) {
        cols_ = dataCols;
    } else if (chordParam == 0 && dataCols == 2) {
        functionMode_ = true;
        cols_ = 2;
        paramCol = 1;
    } else if (chordParam == 0) {
        cols_ = dataCols - 1;
        paramCol = dataCols;
    } else {
        return false;
    }
    if (cols_ <= 0)
        return false;
    values_.resize(static_cast<size_t>(rows_) * cols_);
    t_.resize(rows_);
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < cols_; ++c)
            values_[static_cast<size_t>(r) * cols_ + c] = HArray::At(data, r + 1, c + 1);
    if (paramCol > 0) {
        for (int r = 0; r < rows_; ++r)
            t_[r] = HArray::At(data, r + 1, paramCol);
        return true;
    }
    // Cumulative chord length over all columns, normalised to run from 0 to 1.
    t_[0] = 0.0;
    for (int r = 1; r < rows_; ++r) {
        double sum = 0.0;
        for (int c = 0; c < cols_; ++c) {
            const double d = p(r, c) - p(r - 1, c);
            sum += d * d;
        }
        t_[r] = t_[r - 1] + std::sqrt(sum);
    }
    double total = t_[rows_ - 1];
    if (total == 0.0)
        total = 1.0;
    for (int r = 0; r < rows_; ++r)
        t_[r] /= total;
    return true;
}

// Methods 0 and 1: inner rows from the neighbouring chords, end rows the end chords.
void HermiteInterpolation::slopesByChordBlend(bool centralDifference)
{
    const int D = rows_;
    for (int c = 0; c < cols_; ++c) {
        slope(0, c) = p(1, c) - p(0, c);
        slope(D - 1, c) = p(D - 1, c) - p(D - 2, c);
    }
    for (int j = 1; j < D - 1; ++j) {
        const double lf = chord(j, j + 1);
        const double lb = chord(j - 1, j);
        for (int c = 0; c < cols_; ++c) {
            const double f = p(j + 1, c) - p(j, c);
            const double b = p(j, c) - p(j - 1, c);
            slope(j, c) = centralDifference ? (p(j + 1, c) - p(j - 1, c)) / 2.0 : 0.5 * (f / lf * lb + b / lb * lf);
        }
    }
}

// Method 2: the slope of the parabola through three neighbouring rows.
void HermiteInterpolation::slopesByParabola()
{
    const int D = rows_;
    for (int c = 0; c < cols_; ++c) {
        for (int j = 0; j < D; ++j) {
            const int m = j == 0 ? 1 : (j == D - 1 ? D - 2 : j); // middle row of the parabola
            const double h0 = h(m - 1);
            const double h1 = h(m);
            const double d0 = Quotient(p(m, c) - p(m - 1, c), h0);
            const double d1 = Quotient(p(m + 1, c) - p(m, c), h1);
            double num;
            if (j == 0)
                num = (2.0 * h0 + h1) * d0 - h0 * d1;
            else if (j == D - 1)
                num = -h1 * d0 + (h0 + 2.0 * h1) * d1;
            else
                num = h1 * d0 + h0 * d1;
            slope(j, c) = Quotient(num, h0 + h1);
        }
    }
}

// Method 3: a weighted harmonic mean of the neighbouring difference quotients, 0 at
// a turning point, so that the curve does not overshoot the data.
void HermiteInterpolation::slopesByHarmonicMean()
{
    const int D = rows_;
    for (int c = 0; c < cols_; ++c) {
        for (int j = 1; j < D - 1; ++j) {
            const double d = p(j, c) - p(j - 1, c);
            const double e = p(j + 1, c) - p(j, c);
            if (NonNegative(d) != NonNegative(e) || d + e == 0.0) {
                slope(j, c) = 0.0;
                continue;
            }
            slope(j, c) = Quotient(e, h(j)) * Quotient(d, h(j - 1)) * (h(j - 1) + h(j)) / (d + e);
        }
        const double s1 = Quotient(p(1, c) - p(0, c), h(0));
        slope(0, c) = Quotient(p(2, c) - p(0, c), t_[2] - t_[0]) * (s1 * s1);
        const double sD = Quotient(p(D - 1, c) - p(D - 2, c), h(D - 2));
        slope(D - 1, c) = Quotient(p(D - 1, c) - p(D - 3, c), t_[D - 1] - t_[D - 3]) * (sD * sD);
    }
}

// Methods 4 and 5: slopes of the C2 cubic spline, with a zero second derivative at the
// ends (4) or the end slopes fixed to the unit end chords (5). The tridiagonal system
// is solved by elimination without pivoting: it is diagonally dominant for
// increasing parameters.
void HermiteInterpolation::slopesByC2(bool clampedToChords)
{
    const int D = rows_;
    std::vector<double> sub(D, 0.0), diag(D, 0.0), sup(D, 0.0);
    // The right sides are built in the slope table and solved in place.
    auto r = [this](int row, int col) -> double& { return slope(row, col); };
    if (clampedToChords) {
        diag[0] = 1.0;
        diag[D - 1] = 1.0;
        const double l0 = chord(0, 1);
        const double l1 = chord(D - 2, D - 1);
        for (int c = 0; c < cols_; ++c) {
            r(0, c) = (p(1, c) - p(0, c)) / l0;
            r(D - 1, c) = (p(D - 1, c) - p(D - 2, c)) / l1;
        }
    } else {
        diag[0] = 2.0;
        sup[0] = 1.0;
        sub[D - 1] = 1.0;
        diag[D - 1] = 2.0;
        for (int c = 0; c < cols_; ++c) {
            r(0, c) = Quotient(3.0 * (p(1, c) - p(0, c)), h(0));
            r(D - 1, c) = Quotient(3.0 * (p(D - 1, c) - p(D - 2, c)), h(D - 2));
        }
    }
    for (int j = 1; j < D - 1; ++j) {
        const double hb = h(j - 1);
        const double hf = h(j);
        sub[j] = hf;
        diag[j] = 2.0 * (hb + hf);
        sup[j] = hb;
        for (int c = 0; c < cols_; ++c)
            r(j, c) = 3.0 * (Quotient(hf, hb) * (p(j, c) - p(j - 1, c)) + Quotient(hb, hf) * (p(j + 1, c) - p(j, c)));
    }
    for (int j = 1; j < D; ++j) {
        const double m = Quotient(sub[j], diag[j - 1]);
        diag[j] -= m * sup[j - 1];
        for (int c = 0; c < cols_; ++c)
            r(j, c) -= m * r(j - 1, c);
    }
    for (int c = 0; c < cols_; ++c) {
        slope(D - 1, c) = Quotient(r(D - 1, c), diag[D - 1]);
        for (int j = D - 2; j >= 0; --j)
            slope(j, c) = Quotient(r(j, c) - sup[j] * slope(j + 1, c), diag[j]);
    }
}

void HermiteInterpolation::computeSlopes(short method)
{
    const int D = rows_;
    // Two rows: the end rules alone; the parabola and harmonic-mean methods need a
    // third row, so two rows give the straight segment's slope.
    if (D == 2 && (method == 2 || method == 3)) {
        for (int c = 0; c < cols_; ++c)
            slope(0, c) = slope(1, c) = Quotient(p(1, c) - p(0, c), h(0));
        return;
    }
    switch (method) {
    case 0:
        slopesByChordBlend(false);
        break;
    case 1:
        slopesByChordBlend(true);
        break;
    case 2:
        slopesByParabola();
        break;
    case 3:
        slopesByHarmonicMean();
        break;
    case 4:
        slopesByC2(false);
        break;
    case 5:
        slopesByC2(true);
        break;
    default:
        break; // all slopes 0
    }
}

void HermiteInterpolation::buildSegment(int i, double slopeScale)
{
    segment_ = i;
    width_ = h(i) == 0.0 ? 1.0 : h(i);
    for (int c = 0; c < cols_; ++c) {
        const Cubic q = MakeCubic(p(i, c), p(i + 1, c), slopeScale * slope(i, c), slopeScale * slope(i + 1, c), width_);
        a0_[c] = q.a0;
        a1_[c] = q.a1;
        a2_[c] = q.a2;
        a3_[c] = q.a3;
    }
}

// The integrals of the segments before segment i. They are recounted from the first
// segment on the first integral of a call and whenever the abscissae go back;
// otherwise the segments passed since the previous abscissa are added.
void HermiteInterpolation::advanceIntegral(int i, double slopeScale)
{
    int from = integralSegment_;
    if (integralSegment_ < 0 || i < integralSegment_) {
        for (double& v : integral_)
            v = 0.0;
        from = 0;
    }
    for (int k = from; k < i; ++k) {
        const double f = h(k) == 0.0 ? 1.0 : h(k);
        for (int c = 0; c < cols_; ++c) {
            const Cubic q =
                MakeCubic(p(k, c), p(k + 1, c), slopeScale * slope(k, c), slopeScale * slope(k + 1, c), f);
            integral_[c] += ((((q.a3 / 4.0) * f + q.a2 / 3.0) * f + q.a1 / 2.0) * f + q.a0) * f;
        }
    }
    integralSegment_ = i;
}

void HermiteInterpolation::evaluate(double* result, const double* at, long long count, double slopeScale, short mode)
{
    const int D = rows_;
    a0_.assign(cols_, 0.0);
    a1_.assign(cols_, 0.0);
    a2_.assign(cols_, 0.0);
    a3_.assign(cols_, 0.0);
    integral_.assign(cols_, 0.0);
    segment_ = -1;
    integralSegment_ = -1;
    int i = 0; // carried from one abscissa to the next
    for (long long k = 0; k < count; ++k) {
        const double u = HArray::Value(at, k);
        while (i > 0 && u < t_[i])
            --i;
        while (i < D - 2 && u >= t_[i + 1])
            ++i;
        if (i != segment_)
            buildSegment(i, slopeScale);
        if (mode > 0)
            advanceIntegral(i, slopeScale);
        const double s = u - t_[i];
        for (int c = 0; c < cols_; ++c) {
            double v;
            if (mode == 0)
                v = ((a3_[c] * s + a2_[c]) * s + a1_[c]) * s + a0_[c];
            else if (mode < 0)
                v = (3.0 * a3_[c] * s + 2.0 * a2_[c]) * s + a1_[c];
            else
                v = ((((a3_[c] / 4.0) * s + a2_[c] / 3.0) * s + a1_[c] / 2.0) * s + a0_[c]) * s + integral_[c];
            HArray::Value(result, k * cols_ + c) = v;
        }
    }
}

// One data row: the straight line through it with the caller's slopes (flat when
// there are none).
void HermiteInterpolation::singleRow(double* result, const double* at, long long count, double slopeScale,
                                     short mode) const
{
    for (long long k = 0; k < count; ++k) {
        const double u = HArray::Value(at, k);
        const double du = u - t_[0];
        for (int c = 0; c < cols_; ++c) {
            const double value = p(0, c);
            const double s = slope(0, c);
            double v = value + du * slopeScale * s;
            if (mode > 0)
                v = (v + value) * du / 2.0;
            else if (mode < 0)
                v = s;
            HArray::Value(result, k * cols_ + c) = v;
        }
    }
}

double* HermiteInterpolation::Run(double* data, double* at, double slopeScale, short chordParam, double* slopes,
                                  short method, short mode)
{
    if (data == nullptr || at == nullptr)
        return nullptr;
    HermiteInterpolation ctx;
    if (!ctx.load(data, chordParam))
        return nullptr;
    const int D = ctx.rows_;
    const int e = ctx.cols_;
    const long long count = HArray::Count(at);
    if (slopes != nullptr && (HArray::Rows(slopes) < D || HArray::Cols(slopes) < e))
        return nullptr;
    double* result = HArray::Alloc(count, e);
    if (result == nullptr)
        return nullptr;
    ctx.slopes_.assign(static_cast<size_t>(D) * e, 0.0);
    if (slopes != nullptr)
        for (int r = 0; r < D; ++r)
            for (int c = 0; c < e; ++c)
                ctx.slope(r, c) = HArray::At(slopes, r + 1, c + 1);

    if (D == 1) {
        ctx.singleRow(result, at, count, slopeScale, mode);
    } else {
        if (slopes == nullptr)
            ctx.computeSlopes(method);
        if (ctx.functionMode_) {
            // Slopes with respect to x: y stays a function of x and x runs linearly in
            // itself whatever the slope scale.
            for (int r = 0; r < D; ++r) {
                const double sx = ctx.slope(r, 0);
                ctx.slope(r, 1) = sx == 0.0 ? 0.0 : ctx.slope(r, 1) / sx;
                ctx.slope(r, 0) = 1.0 / slopeScale;
                if (slopes != nullptr) {
                    HArray::At(slopes, r + 1, 1) = ctx.slope(r, 0);
                    HArray::At(slopes, r + 1, 2) = ctx.slope(r, 1);
                }
            }
        }
        ctx.evaluate(result, at, count, slopeScale, mode);
    }
    if (ctx.functionMode_)
        for (long long k = 0; k < count; ++k)
            HArray::Value(result, k * e) = HArray::Value(at, k);
    return result;
}
