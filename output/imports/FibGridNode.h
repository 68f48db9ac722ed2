// One cell of a rectangular grid laid over a flat fibre layout: its column and row,
// its lower left corner and size, which points it holds and its four sides.
#pragma once

#include "geometry/Point2d.h"

#include <vector>

class FibGridNode {
public:
    // A fibre path point that falls in the cell: its group, path and point index.
    struct Record {
        int group = 0;
        int path = 0;
        int point = 0;
    };

    FibGridNode() = default;
    // The cell of column i and row j of a grid from origin in steps of size.
    FibGridNode(int i, int j, Point2d origin, Point2d size);
    FibGridNode(const FibGridNode&) = default;
    FibGridNode& operator=(const FibGridNode&) = default;

    // Lower and left sides inclusive, upper and right exclusive, so neighbouring cells
    // never share a point.
    bool PointInside(Point2d p) const;
    void GetBottom(Point2d& a, Point2d& b) const;
    void GetTop(Point2d& a, Point2d& b) const;
    void GetLeft(Point2d& a, Point2d& b) const;
    void GetRight(Point2d& a, Point2d& b) const;

    std::vector<Record>& GetFirstRecords() { return m_first; }
    std::vector<Record>& GetSecondRecords() { return m_second; }
    Point2d GetCorner() const { return m_corner; }
    Point2d GetSize() const { return m_size; }
    int GetColumn() const { return m_column; }
    int GetRow() const { return m_row; }

private:
    std::vector<Record> m_first;
    std::vector<Record> m_second;
    Point2d m_corner;
    Point2d m_size;
    int m_column = 0;
    int m_row = 0;
};
