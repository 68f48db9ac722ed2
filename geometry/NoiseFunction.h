// A square grid of random values read with cosine interpolation: the ripple of the
// water surface in the 3D view.
#pragma once

#include "geometry/Point2d.h"

#include <vector>

class NoiseFunction {
public:
    // gridSize = trunc(1 / cellSize) values a side, each rand()/32767 in [0, 1], after
    // seeding the process-wide run-time generator with the current time.
    NoiseFunction(double cellSize, double amplitude, Point2d extent);
    // The same grid drawn after seeding the generator with seed: a repeatable grid.
    NoiseFunction(double cellSize, double amplitude, Point2d extent, unsigned seed);
    NoiseFunction(const NoiseFunction&) = default;
    NoiseFunction& operator=(const NoiseFunction&) = default;

    // amplitude times the cosine-interpolated value at (x, y) of the extent. Throws
    // std::out_of_range ("invalid vector<T> subscript") when a grid value it needs lies
    // outside the grid, as for y at the extent or beyond.
    double GetInterpolatedNoise(double x, double y) const;

    int GetGridSize() const { return gridSize; }
    const std::vector<double>& GetValues() const { return values; }

private:
    double get_noise(int col, int row) const;
    static double interpolate(double a, double b, double t);

    // gridSize * gridSize values, row-major.
    std::vector<double> values;
    int gridSize = 0;
    // The size of the area the grid spans.
    Point2d extent;
    double amplitude = 0.0;
};
