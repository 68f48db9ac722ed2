// The foot and the head laid flat for cutting: the developed edge of one panel between
// the sail's edge and the geodesic across the sail a tenth of the luff inside it.
#include "sail/measure/CSailMeasure.h"

#include "geometry/NewArray.h"
#include "geometry/curves/SailSurface.h"
#include "sail/CBasicSail.h"
#include "sail/detail/PanelStrip.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

// The geodesic's sample spacing across the band.
constexpr double kAcrossSpacing = 1.2;

// The developed edge of the panel between the sail's foot (head) and the geodesic across
// the sail a tenth of the luff above (below) it, with as many points; empty for an edge
// of fewer than two points.
std::vector<Point2d> DevelopedEdge(CBasicSail& sail, bool foot)
{
    SailSurface& surface = sail.GetSurface(0.0); // built first when the sail changed
    int count = 0;
    const std::vector<Point3i> edge = newarray::Take(foot ? sail.GetFootPoints(count) : sail.GetHeadPoints(count), count);
    if (edge.size() < 2)
        return {};
    const Point3i from = sail.GetLuffAt(foot ? 0.1 : 0.9, 0);
    const Point3i to = foot ? sail.GetLeechAt(sail.ToLuffPos(0.1), 0)
                            : sail.GetLeechAt(sail.GetLeechPosHeadParallel(0.9) / 100.0, 0);
    int n = static_cast<int>(edge.size());
    const std::vector<Point3i> across = newarray::Take(surface.ComputeGeodesic(from, to, n, kAcrossSpacing), n);
    return foot ? panelstrip::DevelopBetween(surface, edge, across, true)
                : panelstrip::DevelopBetween(surface, across, edge, false);
}

// The kept edge, laid first where it is not valid; null with n = 0 when it has no points.
template <class Lay>
Point2d* Kept(std::vector<Point2d>& kept, bool& valid, int& n, Lay lay)
{
    if (!valid) {
        kept = lay();
        valid = true;
    }
    n = static_cast<int>(kept.size());
    return n > 0 ? kept.data() : nullptr;
}

// The slope of the chord from the first to the last point (0 for an upright chord) and
// the factor that makes the chord's x extent `length` (1 where it has none).
void ChordFrame(const std::vector<Point2d>& pts, double length, double& angle, double& scale)
{
    const double dx = pts.back().x - pts.front().x;
    angle = dx == 0.0 ? 0.0 : std::atan((pts.back().y - pts.front().y) / dx);
    scale = dx == 0.0 ? 1.0 : length / dx;
}

} // namespace

Point2d* CSailMeasure::GetFannedFoot(int& n)
{
    return Kept(m_fannedFoot, m_fannedFootValid, n, [this] {
        std::vector<Point2d> r = DevelopedEdge(*m_sail, true);
        if (r.empty())
            return r;
        // The design foot, whatever lengths the sail is built to.
        const bool finished = m_sail->GetUsingFinishedLengths();
        m_sail->SetUsingFinishedLengths(false);
        const double length = m_sail->GetFootLength();
        m_sail->SetUsingFinishedLengths(finished);
        double angle = 0.0, scale = 1.0;
        ChordFrame(r, length, angle, scale);
        for (Point2d& p : r) {
            p = p.rotate(-angle);
            p = Point2d(p.x * scale, -p.y);
        }
        return r;
    });
}

Point2d* CSailMeasure::GetFannedHead(int& n)
{
    return Kept(m_fannedHead, m_fannedHeadValid, n, [this] {
        std::vector<Point2d> r = DevelopedEdge(*m_sail, false);
        if (r.empty())
            return r;
        const double length = m_sail->GetSailType() == CBasicSail::GaffTopsail ? m_sail->GetHeadBoardWidth()
                                                                               : m_sail->GetGaffLength();
        double angle = 0.0, scale = 1.0;
        ChordFrame(r, length, angle, scale);
        const Point2d first = r.front();
        for (Point2d& p : r) {
            p = (p - first).rotate(-angle);
            p.x *= scale;
        }
        return r;
    });
}
