// Random value grid and its smooth reading.
#include "geometry/NoiseFunction.h"

#include "geometry/ModelRounding.h"
#include "platform/Rand.h"

#include <cmath>
#include <ctime>
#include <stdexcept>

namespace {

// The pi of the rest of the kernel, not M_PI.
using modelunits::kPi;

const char* const kSubscriptError = "invalid vector<T> subscript";

// Grid coordinates beyond the int range index nothing a grid can hold.
constexpr double kNoIndex = 2147483647.0;

} // namespace

NoiseFunction::NoiseFunction(double cellSize, double amplitude, Point2d extent)
    : NoiseFunction(cellSize, amplitude, extent, static_cast<unsigned>(std::time(nullptr)))
{
}

NoiseFunction::NoiseFunction(double cellSize, double amplitude, Point2d extent, unsigned seed)
    : extent(extent), amplitude(amplitude)
{
    const double cells = 1.0 / cellSize;
    // A cell size of zero or less, or one that gives more values than can be held,
    // leaves an empty grid; every reading of it throws.
    gridSize = (cells >= 1.0 && cells < 46341.0) ? static_cast<int>(cells) : 0;
    platform::srand(seed);
    values.resize(static_cast<std::size_t>(gridSize) * static_cast<std::size_t>(gridSize));
    for (double& v : values)
        v = platform::rand() / 32767.0;
}

double NoiseFunction::GetInterpolatedNoise(double x, double y) const
{
    const int n = gridSize;
    const double u = x / (extent.x / (n - 1));
    const double v = y / (extent.y / (n - 1));
    // Only the four values read need to exist; a coordinate that is no number, or too
    // large to index anything, reads nothing.
    if (!(std::fabs(u) < kNoIndex) || !(std::fabs(v) < kNoIndex))
        throw std::out_of_range(kSubscriptError);
    const long long i = static_cast<long long>(u);
    const long long j = static_cast<long long>(v);
    const long long count = static_cast<long long>(values.size());
    const long long k = i + static_cast<long long>(n) * j;
    const long long k2 = i + static_cast<long long>(n) * (j + 1);
    if (k < 0 || k + 1 >= count || k2 < 0 || k2 + 1 >= count)
        throw std::out_of_range(kSubscriptError);
    const int col = static_cast<int>(i);
    const int row = static_cast<int>(j);
    const double lower = interpolate(get_noise(col, row), get_noise(col + 1, row), u - col);
    const double upper = interpolate(get_noise(col, row + 1), get_noise(col + 1, row + 1), u - col);
    return amplitude * interpolate(lower, upper, v - row);
}

double NoiseFunction::get_noise(int col, int row) const
{
    const long long k = static_cast<long long>(col) + static_cast<long long>(gridSize) * row;
    if (k < 0 || k >= static_cast<long long>(values.size()))
        throw std::out_of_range(kSubscriptError);
    return values[static_cast<std::size_t>(k)];
}

double NoiseFunction::interpolate(double a, double b, double t)
{
    const double c = (1.0 - std::cos(t * kPi)) / 2.0;
    return (1.0 - c) * a + c * b;
}
