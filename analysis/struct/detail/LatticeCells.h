// Finds the cell of a regular lattice (rows x columns points, point (i, j) at
// i + j * rows) that holds a point of the sail plane: the cell test of the aero-load
// mapping, and an index over the lattice that answers as the full scan does (the first
// cell, i outer and j inner, that passes) while testing only the cells whose reach
// covers the point. Only x and z of points count.
#pragma once

#include "geometry/Point3d.h"

#include <vector>

class LatticeCells {
public:
    // Whether cell (i, j) takes p: p lies on or above its bottom edge and on or right of
    // its left edge (1e-5 of slack in cross-product units), strictly below its top edge
    // and left of its right edge; a border cell drops the test of its outer edge, so it
    // takes the points beyond the lattice there.
    static bool Holds(const Point3d& p, const Point3d* points, int rows, int columns, int i, int j);
    // Every cell in order; false with i = j = 0 when none holds p.
    static bool Scan(const Point3d& p, const Point3d* points, int rows, int columns, int& i, int& j);

    // The index over the lattice for points within the extent of the lattice and of the
    // given targets (the points that will be looked for). The lattice must outlive it.
    LatticeCells(const Point3d* points, int rows, int columns, const Point3d* targets, int count);
    // As Scan.
    bool Find(const Point3d& p, int& i, int& j) const;

private:
    // The bucket column and row of a plane position, clamped to the grid.
    int BucketX(double x) const;
    int BucketZ(double z) const;

    const Point3d* m_points;
    int m_rows;
    int m_columns;
    double m_left = 0.0, m_bottom = 0.0, m_width = 0.0, m_height = 0.0;
    int m_nx = 0, m_ny = 0;
    // Per bucket, the cells (i * (columns - 1) + j) that may hold a point in it, in scan
    // order.
    std::vector<std::vector<int>> m_buckets;
};
