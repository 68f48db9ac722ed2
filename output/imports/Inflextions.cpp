/*
 * Reduces a curve to its end points and peaks, fits a Bezier curve through them and returns
 * samples of it. Remove runs the whole chain and smooths the stored points in place, so another
 * call starts from smoother ones.
 */
#include "output/imports/Inflextions.h"

#include "geometry/NewArray.h"
#include "geometry/curves/BezierCurveD.h"

#include <cmath>

Inflextions::Inflextions(Point2d* points, int count)
{
    for (const Point2d& p : newarray::View(points, count))
        m_points.push_back(p);
}

void Inflextions::smooth_edge()
{
    // Averages read this copy, so no point sees an already smoothed neighbour: depths 0, 4, 0 give
    // 2 in the middle.
    const std::vector<Point2d> raw = m_points;
    for (size_t i = 1; i + 1 < raw.size(); ++i)
        m_points[i] = (raw[i - 1] + raw[i] * 2.0 + raw[i + 1]) / 4.0;
}

Point2d* Inflextions::Remove(int& count, bool keepSign)
{
    smooth_edge();
    const int n = static_cast<int>(m_points.size());

    // The second and second-to-last points sit where the smoothing pulled the end in
    // hardest, so they are left out; inner depths count by size only.
    std::vector<Point3d> q;
    if (n > 0) {
        q.emplace_back(m_points.front().x, 0.0, m_points.front().y);
        // Six points keep indices 0, 2, 3 and 5.
        for (int j = 2; j <= n - 3; ++j)
            q.emplace_back(m_points[j].x, 0.0, std::fabs(m_points[j].y));
        q.emplace_back(m_points.back().x, 0.0, m_points.back().y);
    }

    std::vector<Point3d> peaks;
    if (!q.empty()) {
        const auto height = [&q](int l) { return l < static_cast<int>(q.size()) ? q[l].z : 0.0; };
        peaks.push_back(q.front());
        bool rising = height(1) > height(0);
        for (int l = 1; l <= n - 3; ++l) {
            if (height(l + 1) > height(l)) {
                rising = true;
            } else if (rising) {
                // A flat top counts once, at its first point: in 1, 3, 3, 2 the first 3 is the
                // peak.
                peaks.push_back(q[l]);
                rising = false;
            }
        }
        peaks.push_back(q.back());
    }

    // Fewer than four peaks leave the curve at zero.
    BezierCurveD curve(peaks.data(), static_cast<int>(peaks.size()));
    if (curve.IsSShapeXZ())
        curve.RemoveSXZ();
    // Copied after any S shape is removed, so these match the curve sampled below.
    for (int i = 0; i < 4; ++i)
        m_controlPoints[i] = curve.GetControlPoint(i);

    std::vector<Point2d> out;
    for (const Point3d& s : curve.Sample(0.0, 1.0, 0.025))
        out.emplace_back(s.x, keepSign ? s.z : -s.z);
    return newarray::Copy(out, count);
}
