// The angle marks of the technical drawings.
#include "exchange/DXFRender2D.h"

#include "platform/CString.h"

#include <cmath>

namespace {

constexpr int kArcPoints = 24;
// Radians to degrees as the drawings label their angles.
constexpr double kDegreesPerRadian = 57.29577951308238;

} // namespace

void DXFRender2D::WriteAngleArc(Point2d p, Point2d q, Point2d centre, int textHeight)
{
    const double alpha = (p - centre).angle_between(q - centre);
    std::vector<Point2d> arc;
    for (int i = 0; i < kArcPoints; ++i) {
        // The step is taken in single precision, as the arcs of stored drawings were.
        const float fraction = static_cast<float>(i) / static_cast<float>(kArcPoints - 1);
        const auto t = static_cast<float>(fraction * alpha);
        arc.push_back(p.rotate_about(t, centre));
    }
    WritePolyline(arc);
    const Point2d middle = p.rotate_about(alpha / 2.0, centre);
    const Point2d across = (middle - centre).perp();
    const Point2d direction = alpha > 0.0 ? across : Point2d(-across.x, -across.y);
    CString number;
    number.Format("%.1f", std::fabs(alpha) * kDegreesPerRadian);
    m_texts.push_back({number.GetString(), middle, textHeight, direction.get_angle() * kDegreesPerRadian});
}
