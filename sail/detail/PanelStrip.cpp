/*
 * Develops the panel between two lines on the sail's surface into flat edges and lays such edges
 * together into a flat luff. DevelopBetween joins both lines into one vertex list, indexes it
 * through Triangles, and returns one edge of the developed panel. ChainLuff takes the bottom and
 * top edges of successive panels, shortens them with Leading, and carries the last laid top edge
 * from panel to panel. TurnLastOntoX then serves to rotate a finished run of points as a whole.
 * Nothing is kept between calls.
 */
#include "sail/detail/PanelStrip.h"

#include "cutting/panels/CrossPanel2d.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/NewArray.h"
#include "platform/MessageSink.h"

#include <cmath>
#include <cstdlib>
#include <memory>

namespace panelstrip {

std::vector<Point3i> Triangles(int first, int second)
{
    return CrossPanel2d::StripTriangles(first, second);
}

std::vector<Point2d> DevelopBetween(SailSurface& surface, const std::vector<Point3i>& bottom,
                                    const std::vector<Point3i>& top, bool bottomEdge)
{
    const int nBottom = static_cast<int>(bottom.size());
    const int nTop = static_cast<int>(top.size());
    if (std::abs(nBottom - nTop) > 1)
        MessageBoxA(nullptr, "CSailZoneContents::DevelopCrossCutPanel( ) Bad cross cut", "Error", MB_OK);
    // The bottom points must come first, as the triangle indices count that way: with three bottom
    // points the first top point is vertex 3.
    std::vector<Point3i> vertices(bottom);
    vertices.insert(vertices.end(), top.begin(), top.end());
    int nv = 0, nt = 0;
    Point3i* vertexArray = newarray::Copy(vertices, nv);
    Point3i* triangleArray = newarray::Copy(Triangles(nBottom, nTop), nt);
    CrossPanel2d panel(vertexArray, nv, triangleArray, nt);
    panel.DevelopPanel(true, surface, false, false);
    int n = 0;
    Point2d* developed = bottomEdge ? panel.Get2dBottomPoints(n) : panel.Get2dTopPoints(n);
    return newarray::Take(developed, n);
}

namespace {

// The leading part of an edge, or the whole edge.
std::vector<Point2d> Leading(const std::vector<Point2d>& edge, double length)
{
    // An edge too short to cut goes back unchanged; ChainLuff's own size check then passes over
    // the panel.
    if (length <= 0.0 || edge.size() < 2)
        return edge;
    std::vector<Point2d> pts(edge);
    int m = 0;
    const std::unique_ptr<Point2d[]> part(
        GeomUtil::GetPointsFromPolyLine(pts.data(), static_cast<int>(pts.size()), length, m));
    if (part == nullptr || m <= 0)
        return {};
    return std::vector<Point2d>(part.get(), part.get() + m);
}

// The edge must not be empty; ChainLuff calls this only after checking for two points.
Point2d Chord(const std::vector<Point2d>& edge) { return edge.back() - edge.front(); }

} // namespace

std::vector<Point2d> ChainLuff(const std::vector<Edges>& panels, double length)
{
    std::vector<Point2d> luff;
    Point2d topLuff, topChord; // the previous panel's top edge as laid
    for (const Edges& panel : panels) {
        const std::vector<Point2d> bottom = Leading(panel.bottom, length);
        const std::vector<Point2d> top = Leading(panel.top, length);
        if (bottom.size() < 2 || top.size() < 2)
            continue;
        const Point2d base = bottom.front();
        // The first usable panel is shifted to put its bottom luff end at the origin but is not
        // turned, so its direction sets that of the whole luff. It alone adds two points.
        if (luff.empty()) {
            luff.push_back(Point2d(0.0, 0.0));
            luff.push_back(top.front() - base);
            topLuff = luff.back();
            topChord = Chord(top);
            continue;
        }
        const Point2d chord = Chord(bottom);
        const double turn = chord.norm() > 0.0 && topChord.norm() > 0.0 ? chord.angle_between(topChord) : 0.0;
        // The panel is moved to the origin, turned there, and only then shifted onto the previous
        // top. With base (10, 0), no turn and topLuff (0, 100), a top luff end at (10, 50) lands
        // at (0, 150).
        const auto place = [&](const Point2d& p) { return (p - base).rotate(turn) + topLuff; };
        const Point2d luffEnd = place(top.front());
        // The chord is kept as laid, not as developed, so that the turns add up from panel to
        // panel. It has to be taken before topLuff changes, because place reads topLuff by
        // reference.
        topChord = place(top.back()) - luffEnd;
        topLuff = luffEnd;
        luff.push_back(luffEnd);
    }
    return luff;
}

void TurnLastOntoX(std::vector<Point2d>& points)
{
    if (points.empty())
        return;
    // A copy, since the loop below overwrites the points, the last one included.
    const Point2d last = points.back();
    // An upright last point turns a quarter, as atan of the unbounded slope would; only a
    // last point at the origin leaves nothing to turn.
    double phi = 0.0;
    if (last.x != 0.0)
        phi = std::atan(last.y / last.x);
    else if (last.y != 0.0)
        phi = last.y > 0.0 ? modelunits::kHalfPi : -modelunits::kHalfPi;
    if (phi < 0.0 && last.x < 0.0)
        phi += modelunits::kPi;
    for (Point2d& p : points)
        p = p.rotate(-phi);
}

} // namespace panelstrip
