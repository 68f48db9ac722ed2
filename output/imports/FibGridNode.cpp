/*
 * Places one grid cell by its column and row, and derives the point test and the four sides from
 * the stored corner and size.
 */
#include "output/imports/FibGridNode.h"

// Column 2, row 3 from origin (10, 20) in steps of (5, 4) has its corner at (20, 32).
FibGridNode::FibGridNode(int i, int j, Point2d origin, Point2d size)
    : m_corner(origin.x + i * size.x, origin.y + j * size.y), m_size(size), m_column(i), m_row(j)
{
}

bool FibGridNode::PointInside(Point2d p) const
{
    return m_corner.x <= p.x && p.x < m_corner.x + m_size.x && m_corner.y <= p.y && p.y < m_corner.y + m_size.y;
}

void FibGridNode::GetBottom(Point2d& a, Point2d& b) const
{
    a = m_corner;
    b = Point2d(m_corner.x + m_size.x, m_corner.y);
}

void FibGridNode::GetTop(Point2d& a, Point2d& b) const
{
    a = Point2d(m_corner.x, m_corner.y + m_size.y);
    b = Point2d(m_corner.x + m_size.x, m_corner.y + m_size.y);
}

// Upright sides run from bottom to top, level ones from left to right.
void FibGridNode::GetLeft(Point2d& a, Point2d& b) const
{
    a = m_corner;
    b = Point2d(m_corner.x, m_corner.y + m_size.y);
}

void FibGridNode::GetRight(Point2d& a, Point2d& b) const
{
    a = Point2d(m_corner.x + m_size.x, m_corner.y);
    b = Point2d(m_corner.x + m_size.x, m_corner.y + m_size.y);
}
