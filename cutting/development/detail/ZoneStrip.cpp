// The strip panel of a zone band.
#include "cutting/development/detail/ZoneStrip.h"

#include "cutting/panels/CrossPanel2d.h"
#include "cutting/panels/FiberPanel2d.h"
#include "cutting/panels/RadialPanel2d.h"

#include "geometry/GeomUtil.h"
#include "geometry/NewArray.h"
#include "platform/MessageSink.h"

#include <cstdlib>
#include <memory>

namespace zonestrip {

// Turns a band's edges on the sail into a strip panel, and can then replace that panel's flat
// shape with the one a radial panel developed. NewPanel joins the two edges into one vertex array,
// bottom first, and TakeRadialShape joins the radial cut lines in the same order, so the two must
// change together. SidePart trims a zone side to the band and makes it share the band's corners.
// The panels are handed new copies of the arrays, so the input lists stay the caller's.
CrossPanel2d* NewPanel(const std::vector<Point3i>& bottom, const std::vector<Point3i>& top, bool fiber,
                       int fiberHeadKey, bool reportCounts)
{
    const int nb = static_cast<int>(bottom.size());
    const int nt = static_cast<int>(top.size());
    if (reportCounts && std::abs(nb - nt) > 1)
        MessageBoxA(nullptr, kBadCrossCut, "Error", MB_OK);
    std::vector<Point3i> nodes = bottom;
    // The top edge's vertices start at index nb: with 5 bottom points, the first top point is
    // vertex 5.
    nodes.insert(nodes.end(), top.begin(), top.end());
    int n = 0;
    int ntris = 0;
    Point3i* points = newarray::Copy(nodes, n);
    Point3i* tris = newarray::Copy(CrossPanel2d::StripTriangles(nb, nt), ntris);
    if (fiber)
        return new FiberPanel2d(points, n, tris, ntris, fiberHeadKey);
    return new CrossPanel2d(points, n, tris, ntris);
}

std::vector<Point3i> SidePart(std::vector<Point3i>& side, const std::vector<Point3i>& bottom,
                              const std::vector<Point3i>& top, bool leech)
{
    if (side.size() < 2)
        return {};
    int m = 0;
    std::vector<Point3i> part = newarray::Take(
        GeomUtil::GetPointsFromPolyLine(side.data(), static_cast<int>(side.size()), bottom.front(), bottom.back(),
                                        top.front(), top.back(), m),
        m);
    // The crossings are computed points, so the ends are overwritten to make the side meet both
    // chords exactly. If the part is a single point, the second assignment wins and it becomes the
    // top corner.
    if (!part.empty()) {
        part.front() = leech ? bottom.back() : bottom.front();
        part.back() = leech ? top.back() : top.front();
    }
    return part;
}

namespace {

// A copy of the radial panel's cut line of that edge.
std::vector<Point2d> Cut(RadialPanel2d& radial, int edge)
{
    int n = 0;
    Point2d* line = radial.GetCut(edge, n);
    // No line and a line without points both come back empty, so callers need test only for empty.
    return line == nullptr || n <= 0 ? std::vector<Point2d>() : std::vector<Point2d>(line, line + n);
}

} // namespace

void TakeRadialShape(CrossPanel2d& cross, RadialPanel2d& radial)
{
    const std::vector<Point2d> bottom = Cut(radial, RadialPanel2d::BOTTOM);
    const std::vector<Point2d> top = Cut(radial, RadialPanel2d::TOP);
    if (bottom.empty() || top.empty())
        return;
    // The developed vertices and sides share their counts with the vertices and sides
    // on the sail: lines of another count would leave the two out of step, so those
    // keep the cross panel's own development.
    int n3d = 0;
    cross.GetPoints3d(n3d);
    // Radial lines of 6 and 7 points need 13 vertices on the sail. With any other count the flat
    // vertices stay, but the sides and cut lines below are still taken.
    if (static_cast<int>(bottom.size() + top.size()) == n3d) {
        std::vector<Point2d> outline = bottom;
        outline.insert(outline.end(), top.begin(), top.end());
        int n = 0;
        Point2d* vertices = newarray::Copy(outline, n);
        cross.Set2DPoints(vertices, n);
    }
    const std::vector<Point2d> left = Cut(radial, RadialPanel2d::LEFT);
    const std::vector<Point2d> right = Cut(radial, RadialPanel2d::RIGHT);
    int nl = 0;
    int nr = 0;
    std::unique_ptr<Point3i[]> left3d(cross.GetLeft3d(nl));
    std::unique_ptr<Point3i[]> right3d(cross.GetRight3d(nr));
    // Both sides are replaced together or not at all.
    if (static_cast<int>(left.size()) == nl && static_cast<int>(right.size()) == nr && nl > 0 && nr > 0)
        cross.Set2dEdgePoints(newarray::Copy(left), nl, newarray::Copy(right), nr);
    // Counting through the edge constants relies on them being consecutive, from BOTTOM to RIGHT.
    for (int edge = RadialPanel2d::BOTTOM; edge <= RadialPanel2d::RIGHT; ++edge) {
        int m = 0;
        Point2d* line = newarray::CopyOrNull(Cut(radial, edge), m);
        if (line != nullptr)
            GeomUtil::RemoveDuplicates(&line, m);
        // An edge without a radial line still gets here, as a null line.
        cross.SetCut(edge, line, m);
    }
}

} // namespace zonestrip
