// The spline engine: H array headers, Hermite interpolation with its six slope methods
// and three modes, smoothing splines with a given or chosen parameter, the profile
// smoothers, and calls running on two threads at once.
#include "geometry/GeomUtil.h"

#include "geometry/HArray.h"
#include "geometry/detail/SmoothingSpline.h"

#include "support/Points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Tables are released with std::free, so unique_ptr needs this deleter instead of delete. A null
// result is harmless to own, because unique_ptr does not call its deleter on null.
struct FreeBlock {
    void operator()(double* p) const { std::free(p); }
};
using HPtr = std::unique_ptr<double, FreeBlock>;

// An H array of rows given as lists of values.
HPtr Table(const std::vector<std::vector<double>>& rows)
{
    // The first row sets the width for the whole table, so rows must be equally long: a longer one
    // would write past its columns. HArray::At counts rows and columns from 1, hence the + 1
    // below.
    const long cols = rows.empty() ? 0 : static_cast<long>(rows[0].size());
    HPtr h(GeomUtil::AllocHArray(static_cast<long>(rows.size()), cols));
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c)
            HArray::At(h.get(), static_cast<int>(r + 1), static_cast<int>(c + 1)) = rows[r][c];
    return h;
}

// Builds the one-column table used for abscissae and for weights. HArray::Value takes a single
// index from 0, unlike At, which counts from 1.
HPtr ValueColumn(const std::vector<double>& values)
{
    HPtr h(GeomUtil::AllocHArray(static_cast<long>(values.size()), 1));
    for (size_t i = 0; i < values.size(); ++i)
        HArray::Value(h.get(), static_cast<long long>(i)) = values[i];
    return h;
}

double At(const HPtr& h, int row, int col) { return HArray::At(h.get(), row, col); }

// y = x^2 at x = 0, 1, 2, 3: function mode data.
HPtr Parabola() { return Table({{0, 0}, {1, 1}, {2, 4}, {3, 9}}); }

TEST(GeomUtilSpline, HArrayHeaderIsTwo32BitCountsReadInFull)
{
    // 40000 rows exceed 32767, the largest signed 16-bit number, so a count narrowed to that type
    // on the way would show here.
    HPtr h(GeomUtil::AllocHArray(40000, 3));
    ASSERT_NE(nullptr, h);
    std::int32_t header[2];
    // The two counts fill the first 8 bytes, the room of one double. Copying the bytes avoids
    // reading double storage through an int pointer, which the aliasing rules forbid.
    std::memcpy(header, h.get(), 8);
    EXPECT_EQ(40000, header[0]);
    EXPECT_EQ(3, header[1]);
    EXPECT_EQ(40000, HArray::Rows(h.get())); // more than 16 bits hold
    // The last cell reads 0 without having been written, so the block must come zeroed up to its
    // end.
    EXPECT_EQ(0.0, HArray::At(h.get(), 40000, 3));
    HPtr copy(HArray::Copy(h.get()));
    EXPECT_EQ(40000, HArray::Rows(copy.get()));

    EXPECT_EQ(nullptr, GeomUtil::AllocHArray(-1, 3));
    EXPECT_EQ(nullptr, GeomUtil::AllocHArray(3, -1));
    EXPECT_EQ(nullptr, GeomUtil::AllocHArray(5000000000L, 1));
    // Each count fits in 32 bits, but 4e18 cells of 8 bytes make 3.2e19 bytes, more than a 64-bit
    // size can express (about 1.8e19). The product has to be checked, not just the counts.
    EXPECT_EQ(nullptr, GeomUtil::AllocHArray(2000000000L, 2000000000L));
}

TEST(GeomUtilSpline, InterpolationWithoutDataOrWithAnUnsizableResultIsNull)
{
    HPtr at = ValueColumn({0.5});
    HPtr empty(GeomUtil::AllocHArray(0, 2));
    // The arguments are data, abscissae, slope scale, parameter choice, slope table, slope method
    // and mode. Mode 0 asks for values, -1 for derivatives and 1 for integrals.
    EXPECT_EQ(nullptr, GeomUtil::CInterpolate(empty.get(), at.get(), 1.0, 0, nullptr, 5, 0));
    EXPECT_EQ(nullptr, GeomUtil::CInterpolate(nullptr, at.get(), 1.0, 0, nullptr, 5, 0));
    HPtr data = Parabola();
    EXPECT_EQ(nullptr, GeomUtil::CInterpolate(data.get(), at.get(), 1.0, 2, nullptr, 5, 0)); // no such parameter
    // A header claiming more abscissae than any table can hold.
    HPtr huge = ValueColumn({0.5});
    // The block really holds one value, so the refusal must come from the counts alone, before any
    // cell is read. INT32_MAX squared is about 4.6e18 cells, too many bytes for a 64-bit size.
    const std::int32_t header[2] = {INT32_MAX, INT32_MAX};
    std::memcpy(huge.get(), header, 8);
    EXPECT_EQ(nullptr, GeomUtil::CInterpolate(data.get(), huge.get(), 1.0, 0, nullptr, 5, 0));
    // A caller's slope table smaller than the data.
    HPtr slopes = Table({{1, 1}});
    // One slope row against four data rows: reading on would leave the slope table, so the call
    // has to compare the row counts first.
    EXPECT_EQ(nullptr, GeomUtil::CInterpolate(data.get(), at.get(), 1.0, 0, slopes.get(), 5, 0));
}

// dy/dx at the data points of y = x^2, by slope method, from mode -1.
TEST(GeomUtilSpline, SlopeMethodsGiveTheirSlopesAtTheDataPoints)
{
    // The chords of the data are 1, 3 and 5. The inner values of method 0 fit chords weighted by
    // the inverse of their squared length: (1/2 + 3/10) / (1/2 + 1/10) = 4/3. Method 1 gives (4 -
    // 0) / 2 = 2, and method 3 gives 2 * 1 * 3 / (1 + 3) = 1.5. The natural spline slopes satisfy
    // 2 * 0.6 + 1.8 = 3 at the start and 0.6 + 4 * 1.8 + 4.2 = 12 at the next point.
    struct Case {
        short method;
        double slopes[4];
    } cases[] = {
        {0, {1.0, 4.0 / 3.0, 32.0 / 9.0, 5.0}}, // blended chords; ends the end chords
        {1, {1.0, 2.0, 4.0, 5.0}},              // central differences
        {2, {0.0, 2.0, 4.0, 6.0}},              // parabolas: exact for a parabola
        {3, {2.0, 1.5, 3.75, 100.0}},           // harmonic mean inside; (4 * 5^2) / (1 * 1^2) at the end
        {4, {0.6, 1.8, 4.2, 5.4}},              // natural spline
        {7, {0.0, 0.0, 0.0, 0.0}},              // unknown method: flat
    };
    HPtr at = ValueColumn({0, 1, 2, 3});
    for (const Case& k : cases) {
        // The data are built anew for each method, so nothing one call might do to its input can
        // reach the next case.
        HPtr data = Parabola();
        HPtr d(GeomUtil::CInterpolate(data.get(), at.get(), 1.0, 0, nullptr, k.method, -1));
        ASSERT_NE(nullptr, d);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(i, At(d, i + 1, 1)) << "method " << k.method; // x column holds the abscissae
            EXPECT_NEAR(k.slopes[i], At(d, i + 1, 2), 1e-9) << "method " << k.method << " row " << i;
        }
    }
}

TEST(GeomUtilSpline, ClampedSplineTakesItsEndSlopesFromTheEndChords)
{
    // The end chords are (1 - 0) / 1 = 1 and (9 - 4) / 1 = 5, while the parabola itself has slopes
    // 0 and 6 there. The test thus tells chord ends from exact ones.
    HPtr data = Parabola();
    HPtr at = ValueColumn({0, 3});
    HPtr d(GeomUtil::CInterpolate(data.get(), at.get(), 1.0, 0, nullptr, 5, -1));
    EXPECT_NEAR(1.0, At(d, 1, 2), 1e-12);
    EXPECT_NEAR(5.0, At(d, 2, 2), 1e-12);
}

TEST(GeomUtilSpline, EveryMethodPassesThroughTheData)
{
    HPtr at = ValueColumn({3, 0, 2, 1});
    for (short method = 0; method <= 5; ++method) {
        // Uneven spacing and a change of sign keep the slope methods apart. The abscissae used are
        // the data's own, where a Hermite piece takes its value from the data whatever its slopes
        // are.
        HPtr data = Table({{0, 1}, {0.5, -2}, {2, 4}, {3, 3.5}});
        HPtr at2 = ValueColumn({0, 0.5, 2, 3});
        HPtr v(GeomUtil::CInterpolate(data.get(), at2.get(), 1.0, 0, nullptr, method, 0));
        ASSERT_NE(nullptr, v);
        const double y[4] = {1, -2, 4, 3.5};
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(y[i], At(v, i + 1, 2), 1e-12) << "method " << method;
    }
}

TEST(GeomUtilSpline, ExtrapolatesTheEndPiecesOutsideTheData)
{
    // Exact slopes make every piece the parabola itself, extended beyond both ends.
    HPtr data = Parabola();
    HPtr at = ValueColumn({-1, 4});
    HPtr v(GeomUtil::CInterpolate(data.get(), at.get(), 1.0, 0, nullptr, 2, 0));
    EXPECT_NEAR(1.0, At(v, 1, 2), 1e-12);
    EXPECT_NEAR(16.0, At(v, 2, 2), 1e-12);
    // The first column returns the abscissa as asked, not clamped to the data range.
    EXPECT_EQ(-1.0, At(v, 1, 1));
}

TEST(GeomUtilSpline, IntegralAccumulatesAndRestartsWhenTheAbscissaeGoBack)
{
    HPtr data = Parabola();
    // The list rises to 3.0, falls back to 1.5, repeats it, rises again and ends before the first
    // data point, so it covers adding on, restarting and an empty step.
    const std::vector<double> u = {0.5, 2.5, 3.0, 1.5, 1.5, 2.0, -1.0};
    HPtr at = ValueColumn(u);
    HPtr v(GeomUtil::CInterpolate(data.get(), at.get(), 1.0, 0, nullptr, 2, 1));
    for (size_t i = 0; i < u.size(); ++i) {
        // The integral of x^2 runs from the first data point, x = 0. At 1.5 it must be 1.125
        // rather than 9 plus something, and at -1 it is -1/3, since the path runs backwards.
        EXPECT_NEAR(u[i] * u[i] * u[i] / 3.0, At(v, static_cast<int>(i + 1), 2), 1e-12) << u[i];
        EXPECT_EQ(u[i], At(v, static_cast<int>(i + 1), 1));
    }
}

TEST(GeomUtilSpline, TheSegmentCarriedBetweenAbscissaeDoesNotChangeValues)
{
    HPtr data = Table({{0, 0}, {1, 3}, {2, -1}, {3, 2}, {4, 0}, {5, 5}});
    // The order jumps forwards and backwards, and 5.0, 2.0 and 1.0 lie on data points, where two
    // pieces meet or the last one ends.
    const std::vector<double> u = {4.5, 0.2, 3.3, 3.1, 0.9, 5.0, 2.0, 1.0};
    HPtr all = ValueColumn(u);
    HPtr v(GeomUtil::CInterpolate(data.get(), all.get(), 1.0, 0, nullptr, 4, 0));
    for (size_t i = 0; i < u.size(); ++i) {
        HPtr one = ValueColumn({u[i]});
        HPtr w(GeomUtil::CInterpolate(data.get(), one.get(), 1.0, 0, nullptr, 4, 0));
        // Equality is exact on purpose: a lookup starting from the previous segment must end at
        // the same segment as a fresh one, and then the arithmetic is identical to the last bit.
        EXPECT_EQ(At(w, 1, 2), At(v, static_cast<int>(i + 1), 2)) << u[i];
    }
}

TEST(GeomUtilSpline, ChordParameterRunsFromZeroToOneOverCoincidentPoints)
{
    // The chords are 5, 0 and 5 long, so the normalised parameters are 0, 0.5, 0.5 and 1. The
    // zero-length piece is the hard part, as a slope taken over it would divide by zero.
    HPtr data = Table({{0, 0}, {3, 4}, {3, 4}, {6, 8}});
    HPtr at = ValueColumn({0.0, 0.25, 0.5, 0.75, 1.0});
    HPtr v(GeomUtil::CInterpolate(data.get(), at.get(), 1.0, 1, nullptr, 5, 0));
    ASSERT_NE(nullptr, v);
    // With a chord parameter both columns are coordinates, so the result has x and y and no column
    // for the parameter.
    EXPECT_EQ(2, HArray::Cols(v.get()));
    EXPECT_NEAR(0.0, At(v, 1, 1), 1e-12);
    EXPECT_NEAR(3.0, At(v, 3, 1), 1e-12); // the repeated point sits at t = 0.5
    EXPECT_NEAR(4.0, At(v, 3, 2), 1e-12);
    EXPECT_NEAR(6.0, At(v, 5, 1), 1e-12);
    // Rows 2 and 4, at t = 0.25 and 0.75, are checked only here. They lie in the pieces next to
    // the empty one, where a bad slope at the repeated point would show.
    for (int r = 1; r <= 5; ++r)
        EXPECT_TRUE(std::isfinite(At(v, r, 1)) && std::isfinite(At(v, r, 2))) << r;
}

TEST(GeomUtilSpline, LastColumnIsTheParameterWhenNotInFunctionMode)
{
    // (x, y, t): a straight line in x and y over t.
    HPtr data = Table({{0, 10, 0}, {2, 14, 1}, {4, 18, 2}});
    // At t = 0.5 the line gives x = 2 * 0.5 = 1 and y = 10 + 4 * 0.5 = 12; at t = 1.5 it gives x =
    // 3. The parameter column is left out of the result, so two of the three columns remain.
    HPtr at = ValueColumn({0.5, 1.5});
    HPtr v(GeomUtil::CInterpolate(data.get(), at.get(), 1.0, 0, nullptr, 4, 0));
    ASSERT_EQ(2, HArray::Cols(v.get()));
    EXPECT_NEAR(1.0, At(v, 1, 1), 1e-12);
    EXPECT_NEAR(12.0, At(v, 1, 2), 1e-12);
    EXPECT_NEAR(3.0, At(v, 2, 1), 1e-12);
}

TEST(GeomUtilSpline, InterpolatesAsManyColumnsAsTheDataHave)
{
    // Six columns: more than any fixed room for four coefficients would take.
    std::vector<std::vector<double>> rows;
    // Every column is linear in r, so the rows are equally spaced along a line in six dimensions.
    // Their chord parameters are then 0, 0.25, 0.5, 0.75 and 1, and those abscissae must return
    // the rows themselves; for r = 2 and c = 3 that is 4 * 2 + 9 = 17.
    for (int r = 0; r < 5; ++r) {
        std::vector<double> row;
        for (int c = 0; c < 6; ++c)
            row.push_back((c + 1) * r + c * c);
        rows.push_back(row);
    }
    HPtr data = Table(rows);
    HPtr at = ValueColumn({0.0, 0.25, 0.5, 0.75, 1.0});
    HPtr v(GeomUtil::CInterpolate(data.get(), at.get(), 1.0, 1, nullptr, 5, 0));
    ASSERT_EQ(6, HArray::Cols(v.get()));
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 6; ++c)
            EXPECT_NEAR(rows[r][c], At(v, r + 1, c + 1), 1e-9) << r << "," << c;
}

TEST(GeomUtilSpline, InterpolatesTablesBeyond32767Rows)
{
    // The row count is beyond 32767, so row indices kept in 16 bits would fail. The first abscissa
    // lies in the last segment, from 39998 to 39999, and reaches the far end of the table.
    const int n = 40000;
    HPtr data(GeomUtil::AllocHArray(n, 2));
    for (int i = 0; i < n; ++i) {
        HArray::At(data.get(), i + 1, 1) = i;
        HArray::At(data.get(), i + 1, 2) = std::sin(i * 0.001);
    }
    HPtr at = ValueColumn({39998.5, 100.25});
    HPtr v(GeomUtil::CInterpolate(data.get(), at.get(), 1.0, 0, nullptr, 4, 0));
    ASSERT_NE(nullptr, v);
    // A natural spline has no second derivative at its end, while this sine still has one of about
    // 0.75e-6 in size. That allows a larger error here than at 100.25, hence the looser tolerance.
    EXPECT_NEAR(std::sin(39.9985), At(v, 1, 2), 1e-7); // near the free end
    EXPECT_NEAR(std::sin(0.10025), At(v, 2, 2), 1e-9);
}

TEST(GeomUtilSpline, CallerSlopesAreUsedAndConvertedInPlace)
{
    // Each slope row is a pair of x and y slopes: (2, 2) means dy/dx = 1 and (2, -2) means -1.
    HPtr data = Table({{0, 0}, {2, 0}});
    HPtr slopes = Table({{2, 2}, {2, -2}});
    HPtr at = ValueColumn({0.0, 2.0});
    HPtr d(GeomUtil::CInterpolate(data.get(), at.get(), 0.5, 0, slopes.get(), 0, -1));
    // dy/dx = 1 and -1; the x slope becomes 1/slopeScale.
    EXPECT_EQ(2.0, At(slopes, 1, 1));
    // The caller's table is overwritten, so it must be writable. Its first row goes from (2, 2) to
    // (2, 1), which read as a fresh pair would mean 0.5; fill the table again before using it for
    // another call.
    EXPECT_EQ(1.0, At(slopes, 1, 2));
    EXPECT_EQ(-1.0, At(slopes, 2, 2));
    EXPECT_NEAR(0.5, At(d, 1, 2), 1e-12); // derivatives carry the slope scale
    EXPECT_NEAR(-0.5, At(d, 2, 2), 1e-12);
}

TEST(GeomUtilSpline, SingleRowIsAStraightLineThroughIt)
{
    // The line through (2, 5) with slope 3 reaches 5 + 3 * 2 = 11 at x = 4. Its derivative is 3,
    // and its integral from 2 to 4 is the mean height 8 times the width 2, which is 16.
    HPtr data = Table({{2, 5}});
    HPtr slopes = Table({{1, 3}});
    HPtr at = ValueColumn({4});
    struct Case {
        short mode;
        double expected;
    } cases[] = {{0, 11.0}, {-1, 3.0}, {1, (11.0 + 5.0) * 2.0 / 2.0}};
    // The slope table serves all three calls. With slope scale 1 and an x slope of 1, the in-place
    // conversion has nothing to change.
    for (const Case& k : cases) {
        HPtr v(GeomUtil::CInterpolate(data.get(), at.get(), 1.0, 0, slopes.get(), 0, k.mode));
        EXPECT_NEAR(k.expected, At(v, 1, 2), 1e-12) << k.mode;
        EXPECT_EQ(4.0, At(v, 1, 1));
    }
    // Without slopes the single point gives a level line, so the value stays 5 at every abscissa.
    HPtr flat(GeomUtil::CInterpolate(data.get(), at.get(), 1.0, 0, nullptr, 0, 0));
    EXPECT_EQ(5.0, At(flat, 1, 2));
}

TEST(GeomUtilSpline, SmoothingWithLambdaZeroInterpolatesTheData)
{
    HPtr data = Table({{0, 1}, {1, 3}, {2, 2}, {3, 5}, {4, 4}});
    // The arguments are data, weights, lambda, abscissae and mode. Null abscissae mean the data's
    // own, so the result has one row for each data row.
    HPtr v(GeomUtil::SmoothSpline(data.get(), nullptr, 0.0, nullptr, 0));
    ASSERT_NE(nullptr, v);
    ASSERT_EQ(5, HArray::Rows(v.get()));
    const double y[5] = {1, 3, 2, 5, 4};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(i, At(v, i + 1, 1));
        EXPECT_NEAR(y[i], At(v, i + 1, 2), 1e-12);
    }
}

TEST(GeomUtilSpline, SmoothingLeavesAStraightLineAndPullsNoiseTowardIt)
{
    // The points lie on y = 2x + 1, unevenly spaced. A straight line has no curvature to penalise,
    // so even lambda 5 must leave it as it is.
    HPtr line = Table({{0, 1}, {1, 3}, {2.5, 6}, {3, 7}, {5, 11}});
    HPtr v(GeomUtil::SmoothSpline(line.get(), nullptr, 5.0, nullptr, 0));
    const double y[5] = {1, 3, 6, 7, 11};
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(y[i], At(v, i + 1, 2), 1e-9);

    std::vector<std::vector<double>> zig;
    for (int i = 0; i < 9; ++i)
        zig.push_back({double(i), double(i % 2)});
    HPtr noisy = Table(zig);
    HPtr loose(GeomUtil::SmoothSpline(noisy.get(), nullptr, 0.1, nullptr, 0));
    HPtr stiff(GeomUtil::SmoothSpline(noisy.get(), nullptr, 100.0, nullptr, 0));
    // Row 5 is i = 4, whose raw value 0 lies exactly 0.5 from the middle of the zigzag. Any
    // smoothing toward the middle brings it below 0.5, and the larger lambda must bring it closer
    // still.
    EXPECT_LT(std::fabs(At(loose, 5, 2) - 0.5), 0.5);
    EXPECT_LT(std::fabs(At(stiff, 5, 2) - 0.5), std::fabs(At(loose, 5, 2) - 0.5));

    // A heavy weight pins its point.
    std::vector<double> w(9, 1.0);
    // The weight has to outdo the lambda of 100 used below; against neighbours of weight 1 it
    // keeps the fitted point at its data value 0.
    w[4] = 1e9;
    HPtr weights = ValueColumn(w);
    HPtr pinned(GeomUtil::SmoothSpline(noisy.get(), weights.get(), 100.0, nullptr, 0));
    EXPECT_NEAR(0.0, At(pinned, 5, 2), 1e-6);
}

TEST(GeomUtilSpline, SmoothingFitsTheSameCurveWhicheverWayTheDataRun)
{
    // Both tables hold the same five points, one with rising and one with falling abscissae. The
    // results are compared with a tolerance, since the sums may round differently in the other
    // order.
    HPtr up = Table({{0, 0}, {1, 2}, {2, 1}, {3, 3}, {4, 2}});
    HPtr down = Table({{4, 2}, {3, 3}, {2, 1}, {1, 2}, {0, 0}});
    HPtr at = ValueColumn({0.5, 2.2, 3.9});
    HPtr a(GeomUtil::SmoothSpline(up.get(), nullptr, 0.7, at.get(), 0));
    HPtr b(GeomUtil::SmoothSpline(down.get(), nullptr, 0.7, at.get(), 0));
    for (int r = 1; r <= 3; ++r)
        EXPECT_NEAR(At(a, r, 2), At(b, r, 2), 1e-12);
    // Abscissae that go back and forth leave no smoothing problem.
    HPtr unordered = Table({{0, 0}, {2, 1}, {1, 2}, {3, 3}});
    // The x values 0, 2, 1, 3 neither rise nor fall throughout, so the call returns null instead
    // of a curve.
    EXPECT_EQ(nullptr, GeomUtil::SmoothSpline(unordered.get(), nullptr, 0.7, nullptr, 0));
}

TEST(GeomUtilSpline, FewerThanThreePointsAreInterpolatedUnsmoothed)
{
    // Two points define the line y = 2x + 1, so the value at 1 is 3 and the slope is 2. Neither
    // lambda 10 nor the automatic choice asked for by -1 may alter that.
    HPtr two = Table({{0, 1}, {2, 5}});
    HPtr at = ValueColumn({1.0});
    HPtr v(GeomUtil::SmoothSpline(two.get(), nullptr, 10.0, at.get(), 0));
    EXPECT_NEAR(3.0, At(v, 1, 2), 1e-12);
    HPtr d(GeomUtil::SmoothSpline(two.get(), nullptr, -1.0, at.get(), -1));
    EXPECT_NEAR(2.0, At(d, 1, 2), 1e-12);
    EXPECT_EQ(1.0, At(d, 1, 1));
}

// The asymmetric quick design reads its end tangents from this curve. Through three
// points with lambda 0 it is not the natural spline (s(1) - s(0) = 7413.3 there) but
// the engine's clamped spline, whose end slopes are the end chords. The engine solves
// the slopes of the x and y columns alike from unit end chords over both columns and
// then divides them, so the inner slopes come close to, but are not exactly, those of
// the C2 spline with the same end slopes (s(1) - s(0) = 3376.7576 there).
TEST(GeomUtilSpline, SmoothingWithLambdaZeroIsTheChordClampedSplineOfTheEngine)
{
    HPtr data = Table({{0, 539400}, {50, 700000}, {100, 20000}});
    // The abscissae are both ends and one unit inside each of them. At the ends a Hermite piece
    // weighs one data value with 1 and the rest with 0, which is why those two are compared
    // exactly.
    HPtr at = ValueColumn({0, 1, 99, 100});
    HPtr v(GeomUtil::SmoothSpline(data.get(), nullptr, 0.0, at.get(), 0));
    ASSERT_NE(nullptr, v);
    EXPECT_EQ(539400.0, At(v, 1, 2));
    EXPECT_NEAR(542776.76413039619, At(v, 2, 2), 1e-8);
    EXPECT_NEAR(33764.751069603757, At(v, 3, 2), 1e-8);
    EXPECT_EQ(20000.0, At(v, 4, 2));
    EXPECT_NEAR(3376.764130396242, At(v, 2, 2) - At(v, 1, 2), 1e-8);
    HPtr d(GeomUtil::SmoothSpline(data.get(), nullptr, 0.0, at.get(), -1));
    // The chords are 160600 / 50 = 3212 and -680000 / 50 = -13600. A natural spline would have
    // other end slopes, so these two lines tell the clamped ends apart.
    EXPECT_NEAR(160600.0 / 50.0, At(d, 1, 2), 1e-9);   // the first chord
    EXPECT_NEAR(-680000.0 / 50.0, At(d, 4, 2), 1e-9);  // the last chord
}

// Fitted values and the spline through them, against a dense computation of the same
// steps (pivoting solver, 60 digits): uneven spacing, given, weighted and chosen
// lambdas (mean and median pre-filters).
TEST(GeomUtilSpline, SmoothingGivesTheFittedValuesAndTheirSpline)
{
    struct Case {
        const char* name;
        std::vector<std::vector<double>> data;
        std::vector<double> weights;
        double lambda;
        std::vector<double> at;
        std::vector<double> expected;
    };
    // The two data sets are shared between cases, so that differences between their expected
    // values come from lambda, the weights or the abscissae alone.
    const std::vector<std::vector<double>> four = {{0, 1}, {1, 3}, {3, 0}, {3.5, 2}};
    const std::vector<std::vector<double>> seven = {{0, 0}, {0.5, 1}, {2, 0.5}, {2.5, 2}, {4, 1.5}, {6, 3}, {7, 2}};
    const Case cases[] = {
        {"three uneven", {{0, 0}, {1, 2}, {4, 1}}, {}, 0.0, {0.5, 2, 3.5, 5},
         {1.0616190190017853, 2.4846138583640225, 1.2944709153693785, 1.4846138583640227}},
        {"four uneven, beyond both ends", four, {}, 0.0, {-0.5, 0.5, 2, 3.2, 4},
         {0.65213465696209882, 2.2173782189873661, 0.80280587276220416, 0.73158205450776226, 3.0497507570522533}},
        {"seven uneven", seven, {}, 0.0, {0.25, 1, 3, 5, 6.5},
         {0.54631699529481659, 0.90708701296757255, 2.4721984784582816, 2.2044884159895077, 2.589431549493145}},
        {"seven, lambda 0.5", seven, {}, 0.5, {0, 0.25, 1, 3, 5, 6.5, 7},
         {0.28467785332147116, 0.41988490571089998, 0.76640233353325116, 1.541389599364009, 2.2875838854434409,
          2.419259688198073, 2.2970826674334694}},
        {"four weighted, lambda 2", four, {1, 2, 0.5, 1}, 2.0, {0, 1, 2, 3.5},
         {1.9745179584120982, 2.2271455576559545, 2.1287898505346483, 1.6642722117202269}},
        {"seven, chosen after the mean", seven, {}, -1.0, {0, 1, 3, 7},
         {0.30744844121252796, 0.75311123378123912, 1.5376984294364129, 2.3934016652872354}},
        {"seven, chosen after the median", seven, {}, -3.0, {0, 1, 3, 7},
         {0.31986954784428684, 0.75315260687792307, 1.5281547135431774, 2.4288913193095532}},
    };
    for (const Case& k : cases) {
        HPtr data = Table(k.data);
        // An empty list becomes an empty HPtr, and get() then passes null, the call's form for no
        // weights. A negative lambda asks for an automatic choice: -1 filters by mean first, -3 by
        // median.
        HPtr weights = k.weights.empty() ? nullptr : ValueColumn(k.weights);
        HPtr at = ValueColumn(k.at);
        HPtr v(GeomUtil::SmoothSpline(data.get(), weights.get(), k.lambda, at.get(), 0));
        ASSERT_NE(nullptr, v) << k.name;
        for (size_t i = 0; i < k.at.size(); ++i)
            EXPECT_NEAR(k.expected[i], At(v, static_cast<int>(i + 1), 2), 1e-12) << k.name << " at " << k.at[i];
    }
}

TEST(GeomUtilSpline, PreFilterWindowAndWeights)
{
    // All widths are odd, so a window has a middle point. For 60 and 100 points it is about a
    // tenth of them, 7 and 11; three and four points get 3, because a window of 5 would not fit.
    struct Case {
        int n, w;
    } cases[] = {{3, 3}, {4, 3}, {5, 5}, {55, 5}, {60, 7}, {100, 11}};
    for (const Case& k : cases)
        EXPECT_EQ(k.w, SmoothingSpline::FilterWindow(k.n)) << k.n;

    // An impulse shows the weights 1, 2, 2, 2, 1 (sum 8).
    const std::vector<double> impulse = {0, 0, 0, 0, 1, 0, 0, 0, 0};
    const std::vector<double> mean = SmoothingSpline::moving_weighted_mean(impulse, 5);
    // The window around index 2 covers indices 0 to 4 and meets the impulse with its outer weight:
    // 1 / 8 = 0.125. Around index 3 the impulse falls under a weight of 2, giving 2 / 8 = 0.25.
    EXPECT_DOUBLE_EQ(0.125, mean[2]);
    EXPECT_DOUBLE_EQ(0.25, mean[3]);
    EXPECT_DOUBLE_EQ(0.25, mean[4]);
    EXPECT_DOUBLE_EQ(0.125, mean[6]);
    // Three points: weights 1, 1, 1; the ends repeat the end values.
    const std::vector<double> three = SmoothingSpline::moving_weighted_mean({3, 0, 6}, 3);
    // With the end value repeated the first window holds 3, 3 and 0, so its mean is 2; the middle
    // one holds 3, 0 and 6, so its mean is 3.
    EXPECT_DOUBLE_EQ(2.0, three[0]);
    EXPECT_DOUBLE_EQ(3.0, three[1]);
    // The median takes the middle weighted product, not the middle value.
    const std::vector<double> med = SmoothingSpline::moving_weighted_median({3, 3, 3, 3, 3}, 5);
    // The products are 3, 6, 6, 6 and 3; sorted, the middle one is 6 although every value is 3.
    // Around the impulse they are 0, 0, 2, 0 and 0, so a lone spike disappears.
    EXPECT_DOUBLE_EQ(6.0, med[2]);
    EXPECT_DOUBLE_EQ(0.0, SmoothingSpline::moving_weighted_median(impulse, 5)[4]);
}

TEST(GeomUtilSpline, AutomaticLambdaEndsAlsoWhenTheFitNeverGetsCloseEnough)
{
    // Model-unit spacing: a lambda of thousands hardly smooths such data, so the
    // criterion stays negative however far the bracket is pushed.
    std::vector<std::vector<double>> rows;
    // The points are 100000 apart and zigzag by 5000. The search for lambda cannot meet its
    // criterion here, so it has to stop by itself; the test asks only for a result with finite
    // values.
    for (int i = 0; i < 30; ++i)
        rows.push_back({i * 100000.0, (i % 2) * 5000.0 + i * 10.0});
    HPtr data = Table(rows);
    for (double lambda : {-1.0, -3.0}) {
        HPtr v(GeomUtil::SmoothSpline(data.get(), nullptr, lambda, nullptr, 0));
        ASSERT_NE(nullptr, v) << lambda;
        for (int r = 1; r <= 30; ++r)
            EXPECT_TRUE(std::isfinite(At(v, r, 2))) << r;
    }
    // Small spacing: the chosen lambda smooths the zigzag.
    std::vector<std::vector<double>> small;
    for (int i = 0; i < 30; ++i)
        small.push_back({i * 0.1, (i % 2) * 1.0});
    HPtr zig = Table(small);
    HPtr v(GeomUtil::SmoothSpline(zig.get(), nullptr, -1.0, nullptr, 0));
    // Row 15 is i = 14, whose raw value is 0, so it starts 0.5 from the middle. A bound of 0.4
    // requires the chosen lambda to have a visible effect.
    EXPECT_LT(std::fabs(At(v, 15, 2) - 0.5), 0.4);
}

TEST(GeomUtilSpline, CallsOnTwoThreadsGiveTheResultsOfOneThread)
{
    std::vector<std::vector<double>> rows;
    for (int i = 0; i < 400; ++i)
        rows.push_back({i * 0.05, std::sin(i * 0.3) + 0.2 * ((i * 7919) % 13 - 6) / 6.0});
    // The variant picks the pre-filter (-1 or -3) and the parameter choice, so the two threads do
    // different work. The rows are captured by reference but only read, and each run builds its
    // own tables.
    auto run = [&rows](int variant) {
        HPtr data = Table(rows);
        std::vector<double> u;
        // As 997 is prime, i * 37 modulo 997 takes each value from 0 to 996 once. The abscissae
        // are thus 0 to 19.92 in a shuffled order, which makes the segment lookup jump and the
        // integral restart many times.
        for (int i = 0; i < 997; ++i)
            u.push_back(((i * 37) % 997) * 0.02);
        HPtr at = ValueColumn(u);
        HPtr a(GeomUtil::SmoothSpline(data.get(), nullptr, variant == 0 ? -1.0 : -3.0, at.get(), 0));
        HPtr b(GeomUtil::CInterpolate(data.get(), at.get(), 1.0, variant == 0 ? 1 : 0, nullptr, 5, 1));
        std::vector<double> out;
        for (long long i = 0; i < HArray::Count(a.get()); ++i)
            out.push_back(HArray::Value(a.get(), i));
        for (long long i = 0; i < HArray::Count(b.get()); ++i)
            out.push_back(HArray::Value(b.get(), i));
        return out;
    };
    // The reference results are computed before any thread starts. State shared between calls
    // would make a threaded run differ from them, and equality is exact, so a difference in the
    // last bit counts too.
    const std::vector<double> alone0 = run(0);
    const std::vector<double> alone1 = run(1);
    for (int round = 0; round < 3; ++round) {
        std::vector<double> t0, t1;
        std::thread first([&] { t0 = run(0); });
        std::thread second([&] { t1 = run(1); });
        // Each thread writes its own vector, and the vectors may be read only after both joins.
        // Three rounds give the calls several chances to overlap in different ways.
        first.join();
        second.join();
        EXPECT_EQ(alone0, t0);
        EXPECT_EQ(alone1, t1);
    }
}

TEST(GeomUtilSpline, SmoothY3dCalmsADepthThatTurnsMoreThanOnce)
{
    // Monotone and single-hump depths are left alone.
    std::vector<Point3i> hump = {{0, 0, 0}, {5, 100, 1000}, {9, 300, 2000}, {2, 200, 3000}, {7, 0, 4000}};
    std::vector<Point3i> before = hump;
    // This depth rises to 300 and then falls, a single turn. The call returns true although it
    // changes nothing, so the return value does not tell whether points moved.
    EXPECT_TRUE(GeomUtil::SmoothY3d(hump.data(), 5));
    EXPECT_EQ(before, hump);

    std::vector<Point3i> wavy;
    for (int i = 0; i < 21; ++i)
        wavy.push_back(Point3i(i * 3, 500 + ((i % 4 < 2) ? 200 : -200), i * 1000));
    before = wavy;
    EXPECT_TRUE(GeomUtil::SmoothY3d(wavy.data(), 21));
    EXPECT_EQ(before.front(), wavy.front());
    EXPECT_EQ(before.back(), wavy.back());
    // A turn is counted where two successive depth steps have opposite signs; a level step makes
    // the product 0 and does not count. Only y may change: x, z and both end points must stay.
    int turns = 0;
    for (int i = 1; i < 20; ++i) {
        EXPECT_EQ(before[i].x, wavy[i].x);
        EXPECT_EQ(before[i].z, wavy[i].z);
        if ((wavy[i].y - wavy[i - 1].y) * (wavy[i + 1].y - wavy[i].y) < 0)
            ++turns;
    }
    EXPECT_NE(before, wavy);
    EXPECT_LE(turns, 2);
}

TEST(GeomUtilSpline, SmoothX3dStraightensThePolylineInItsSideView)
{
    // Mostly along z: x moves onto the chord.
    std::vector<Point3i> pts = {{0, 5, 0}, {40, 6, 1000}, {-30, 7, 2000}, {100, 8, 3000}};
    // The chord runs from x = 0 at z = 0 to x = 100 at z = 3000, so x becomes about 33.3 at z =
    // 1000 and 66.7 at z = 2000. The tolerance of 1 leaves room for rounding to integers.
    EXPECT_TRUE(GeomUtil::SmoothX3d(pts.data(), 4));
    EXPECT_EQ(Point3i(0, 5, 0), pts[0]);
    EXPECT_EQ(Point3i(100, 8, 3000), pts[3]);
    EXPECT_NEAR(33, pts[1].x, 1);
    EXPECT_NEAR(67, pts[2].x, 1);
    EXPECT_EQ(1000, pts[1].z);

    // Already straight within a unit: unchanged.
    std::vector<Point3i> straight = {{0, 0, 0}, {1, 0, 1000}, {2, 0, 2000}, {3, 0, 3000}};
    std::vector<Point3i> before = straight;
    GeomUtil::SmoothX3d(straight.data(), 4);
    EXPECT_EQ(before, straight);

    // Mostly along x: z moves instead, x stays.
    std::vector<Point3i> flat = {{0, 0, 0}, {1000, 0, 50}, {2000, 0, 0}};
    // The chord here is level at z = 0, so the middle point drops from z = 50 to 0 and keeps x =
    // 1000.
    GeomUtil::SmoothX3d(flat.data(), 3);
    EXPECT_EQ(Point3i(1000, 0, 0), flat[1]);
}

TEST(GeomUtilSpline, SmoothVectorsAveragesNeighboursAndMovesTheEnds)
{
    std::vector<Point3d> two = {{0, 0, 0}, {2, 4, 6}};
    // An end averages with its one neighbour, so both points become (1, 2, 3). This needs the old
    // values: taking the first point's new x of 1 would give the second (1 + 2) / 2 = 1.5.
    GeomUtil::SmoothVectors(two.data(), 2, 1);
    EXPECT_EQ(Point3d(1, 2, 3), two[0]);
    EXPECT_EQ(Point3d(1, 2, 3), two[1]);

    std::vector<Point3i> pts = {{0, 0, 0}, {3, -3, 1}, {0, 0, 0}, {1, 1, 1}};
    // Inner points average three old values and ends two. For x at index 1 that is (0 + 3 + 0) / 3
    // = 1; using the new x of 2 from index 0 would give 5 / 3, rounded to 2.
    GeomUtil::SmoothVectors(pts.data(), 4, 1);
    EXPECT_EQ(Point3i(2, -1, 1), pts[0]); // 1.5 rounds up, -1.5 rounds up to -1
    EXPECT_EQ(Point3i(1, -1, 0), pts[1]);  // 3/3, -3/3, 1/3
    EXPECT_EQ(Point3i(1, -1, 1), pts[2]);  // 4/3, -2/3, 2/3
    EXPECT_EQ(Point3i(1, 1, 1), pts[3]);   // 0.5 rounds up

    std::vector<Point3i> same = pts;
    // A last argument of 0 must leave the points as they are, without even a rounding step
    // changing them.
    GeomUtil::SmoothVectors(same.data(), 4, 0);
    EXPECT_EQ(pts, same);
}

} // namespace
