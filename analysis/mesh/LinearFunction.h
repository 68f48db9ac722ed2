// A function of one variable given as a table of (x, value) rows, read by
// piecewise-linear interpolation and held constant beyond the first and last rows.
#pragma once

#include "geometry/Point2d.h"

#include <vector>

class LinearFunction {
public:
    // Rows in ascending x; nothing sorts them.
    void SetValues(std::vector<Point2d> table) { m_values = std::move(table); }
    const std::vector<Point2d>& GetValues() const { return m_values; }
    // 0 for an empty table.
    double GetValueAt(double x) const;

private:
    std::vector<Point2d> m_values;
};
