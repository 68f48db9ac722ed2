// The foot and the head laid flat for cutting: the developed edge of one panel between
// the sail's edge and the geodesic across the sail a tenth of the luff inside it.
#include "sail/CSailMeasure.h"

#include "geometry/NewArray.h"
#include "geometry/SailSurface.h"
#include "sail/CBasicSail.h"
#include "sail/detail/PanelStrip.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

// The geodesic's sample spacing across the band.
constexpr double kAcrossSpacing = 1.2;

// The developed edge of the panel between the sail's edge and the geodesic from `from`
// to `to` with as many points, the edge below the geodesic for the foot and above it for
// the head.
std::vector<Point2d> DevelopedEdge(SailSurface& surface, const std::vector<Point3i>& edge, const Point3i& from,
                                   const Point3i& to, bool edgeAtBottom)
{
    int count = static_cast<int>(edge.size());
    const std::vector<Point3i> across = newarray::Take(surface.ComputeGeodesic(from, to, count, kAcrossSpacing), count);
    return edgeAtBottom ? panelstrip::DevelopBetween(surface, edge, across, true)
                        : panelstrip::DevelopBetween(surface, across, edge, false);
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
    if (!m_fannedFootValid) {
        SailSurface& surface = m_sail->GetSurface(0.0); // built first when the sail changed
        int count = 0;
        const std::vector<Point3i> foot = newarray::Take(m_sail->GetFootPoints(count), count);
        std::vector<Point2d> r;
        if (foot.size() >= 2) {
            const Point3i from = m_sail->GetLuffAt(0.1, 0);
            const Point3i to = m_sail->GetLeechAt(m_sail->ToLuffPos(0.1), 0);
            r = DevelopedEdge(surface, foot, from, to, true);
        }
        if (!r.empty()) {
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
        }
        m_fannedFoot = std::move(r);
        m_fannedFootValid = true;
    }
    n = static_cast<int>(m_fannedFoot.size());
    return n > 0 ? m_fannedFoot.data() : nullptr;
}

Point2d* CSailMeasure::GetFannedHead(int& n)
{
    if (!m_fannedHeadValid) {
        SailSurface& surface = m_sail->GetSurface(0.0); // built first when the sail changed
        int count = 0;
        const std::vector<Point3i> head = newarray::Take(m_sail->GetHeadPoints(count), count);
        std::vector<Point2d> r;
        if (head.size() >= 2) {
            const Point3i from = m_sail->GetLuffAt(0.9, 0);
            const Point3i to = m_sail->GetLeechAt(m_sail->GetLeechPosHeadParallel(0.9) / 100.0, 0);
            r = DevelopedEdge(surface, head, from, to, false);
        }
        if (!r.empty()) {
            const double length = m_sail->GetSailType() == CBasicSail::GaffTopsail ? m_sail->GetHeadBoardWidth()
                                                                                   : m_sail->GetGaffLength();
            double angle = 0.0, scale = 1.0;
            ChordFrame(r, length, angle, scale);
            const Point2d first = r.front();
            for (Point2d& p : r) {
                p = (p - first).rotate(-angle);
                p.x *= scale;
            }
        }
        m_fannedHead = std::move(r);
        m_fannedHeadValid = true;
    }
    n = static_cast<int>(m_fannedHead.size());
    return n > 0 ? m_fannedHead.data() : nullptr;
}
