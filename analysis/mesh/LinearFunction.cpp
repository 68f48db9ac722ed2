/*
 * Finds the first row at or past x and interpolates from the row before it; the end checks come
 * first, so with ascending rows the divisor is never zero.
 */
#include "analysis/mesh/LinearFunction.h"

#include <cstddef>

double LinearFunction::GetValueAt(double x) const
{
    if (m_values.empty())
        return 0.0;
    if (x <= m_values.front().x)
        return m_values.front().y;
    if (x >= m_values.back().x)
        return m_values.back().y;
    std::size_t i = 1;
    while (i + 1 < m_values.size() && x > m_values[i].x)
        ++i;
    const Point2d& a = m_values[i - 1];
    const Point2d& b = m_values[i];
    const double t = (x - a.x) / (b.x - a.x);
    return (1.0 - t) * a.y + t * b.y;
}
