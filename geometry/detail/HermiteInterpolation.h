// The working state of one piecewise cubic Hermite interpolation (GeomUtil::CInterpolate):
// the parameters, values and slopes of the data rows, the coefficients of the current
// segment and the running integrals. Each call builds its own, so interpolations may
// run on several threads at once.
#pragma once

#include <cstddef>
#include <vector>

class HermiteInterpolation {
public:
    // See GeomUtil::CInterpolate. Null for missing or empty data, a parameter choice or
    // column layout that leaves nothing to interpolate, a caller's slope table smaller
    // than the data, or a result table that cannot be sized.
    static double* Run(double* data, double* at, double slopeScale, short chordParam, double* slopes, short method,
                       short mode);

private:
    HermiteInterpolation() = default;

    bool load(const double* data, short chordParam);
    void computeSlopes(short method);
    void slopesByChordBlend(bool centralDifference);
    void slopesByParabola();
    void slopesByHarmonicMean();
    void slopesByC2(bool clampedToChords);
    void singleRow(double* result, const double* at, long long count, double slopeScale, short mode) const;
    void evaluate(double* result, const double* at, long long count, double slopeScale, short mode);
    void buildSegment(int i, double slopeScale);
    void advanceIntegral(int i, double slopeScale);

    double p(int row, int col) const { return values_[static_cast<std::size_t>(row) * cols_ + col]; }
    double& slope(int row, int col) { return slopes_[static_cast<std::size_t>(row) * cols_ + col]; }
    double slope(int row, int col) const { return slopes_[static_cast<std::size_t>(row) * cols_ + col]; }
    // Interval after row i (0-based).
    double h(int i) const { return t_[i + 1] - t_[i]; }
    // The length of row b minus row a over all interpolated columns, 1 when zero.
    double chord(int a, int b) const;

    int rows_ = 0;
    int cols_ = 0;
    bool functionMode_ = false;
    std::vector<double> t_;
    std::vector<double> values_;
    std::vector<double> slopes_;
    // Coefficients of the current segment, one per interpolated column.
    int segment_ = -1;
    double width_ = 1.0;
    std::vector<double> a0_, a1_, a2_, a3_;
    // Integral of the segments before integralSegment_, per column.
    int integralSegment_ = -1;
    std::vector<double> integral_;
};
