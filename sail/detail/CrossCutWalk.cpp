// The walk along a sail's cross cut.
#include "sail/detail/CrossCutWalk.h"

#include "geometry/GeomUtil.h"
#include "sail/CBasicSail.h"

CrossCutWalk::CrossCutWalk(CBasicSail* sail, double percent)
{
    m_points.reset(sail->GetCrossCutPoints(percent, percent, m_n));
    if (!m_points)
        m_n = 0;
    if (m_n > 0)
        m_length = GeomUtil::SumLength(m_points.get(), m_n);
}

CrossCutWalk::Step CrossCutWalk::Advance(double target)
{
    Step step;
    if (m_n < 1)
        return step;
    while (m_walked < target && m_next < m_n) {
        m_walked += (m_points[m_next] - m_points[m_next - 1]).norm();
        ++m_next;
    }
    if (m_next == 1) {
        // No segment passed: the point is the first cut point, and a streamer laid
        // from it runs along the first segment.
        step.point = step.from = step.to = step.passed = m_points[0];
        if (m_n > 1) {
            step.to = m_points[1];
            step.back = (step.to - step.from).norm() - target;
        }
        return step;
    }
    step.from = m_points[m_next - 2];
    step.to = m_points[m_next - 1];
    step.back = m_walked - target;
    step.passed = step.to;
    step.point = GeomUtil::PointOnVectorLen(step.from, step.to, step.back);
    return step;
}
