// The window piece's geometry: its outline flat and on the sail, its test against a
// developed panel and the ply piece cut from one, its seam allowances and its standard
// position for writing.
#include "patches/SailWindowPanel.h"

#include "cutting/panels/Panel2d.h"
#include "cutting/panels/RadialPanel2d.h"
#include "geometry/GeomUtil.h"

#include <algorithm>
#include <memory>

namespace {

// Edge ends closer than this (model units, 0.1 mm) chain.
constexpr double kChainTolerance = 10.0;

bool CrossesXZ(std::vector<Point3i>& line, Point3i* run, int n)
{
    // An edge without 3D points counts as not crossing.
    return !line.empty() &&
           !GeomUtil::PolylinePolylineIntersectXZ(line.data(), static_cast<int>(line.size()), run, n).empty();
}

// Whether some segment of the perimeter crosses the line.
bool PerimeterCrosses(std::vector<Point2d>& perimeter, Point2d* line, int n)
{
    // Writing i + 1 < size() instead of subtracting from size() keeps an empty perimeter from
    // wrapping round.
    for (size_t i = 0; i + 1 < perimeter.size(); ++i) {
        Point2d at;
        if (GeomUtil::PolylineLineIntersect(line, n, perimeter[i], perimeter[i + 1], at))
            return true;
    }
    return false;
}

} // namespace

void SailWindowPanel::AddEdge(std::vector<Point2d>& developed, std::vector<Point3i>& points3d)
{
    // The edge holds copies of both lists. AlignToPanel pairs them by index and passes over an
    // edge whose lists differ in length.
    SailWindowPanelEdge edge;
    edge.points3d = points3d;
    edge.points2d = developed;
    edges.push_back(std::move(edge));
}

bool SailWindowPanel::CheckValidEdges() const
{
    // Three edges are the fewest that can enclose a piece, and each needs two points to have a
    // direction.
    return edges.size() >= 3 &&
           std::all_of(edges.begin(), edges.end(), [](const SailWindowPanelEdge& e) { return e.points2d.size() >= 2; });
}

void SailWindowPanel::GetBoundingBox(Point2d& min, Point2d& max) const
{
    bool first = true;
    for (const SailWindowPanelEdge& edge : edges) {
        for (const Point2d& p : edge.points2d) {
            // The box starts from the first point, not the origin, so a piece lying far away is
            // not stretched back to zero. Without points, min and max keep the caller's values.
            if (first) {
                min = max = p;
                first = false;
            }
            min = Point2d::min(min, p);
            max = Point2d::max(max, p);
        }
    }
}

// ---- Moves.

void SailWindowPanel::Translate(Point2d d)
{
    for (SailWindowPanelEdge& edge : edges) {
        for (Point2d& p : edge.points2d)
            p = p + d;
        // The second line, which BuildSeams keeps from before the allowance, has to move with the
        // first. The 3D points stay on the sail.
        for (Point2d& p : edge.points2dSecond)
            p = p + d;
    }
}

void SailWindowPanel::RotatePanel(double angle) { RotatePanelAbout(angle, Point2d(0.0, 0.0)); }

void SailWindowPanel::RotatePanelAbout(double angle, Point2d centre)
{
    for (SailWindowPanelEdge& edge : edges) {
        for (Point2d& p : edge.points2d)
            p = p.rotate_about(angle, centre);
        for (Point2d& p : edge.points2dSecond)
            p = p.rotate_about(angle, centre);
    }
}

// The points keep their order, so after mirroring the outline runs round the other way.
void SailWindowPanel::Flip()
{
    for (SailWindowPanelEdge& edge : edges) {
        for (Point2d& p : edge.points2d)
            p.x = -p.x;
        for (Point2d& p : edge.points2dSecond)
            p.x = -p.x;
    }
}

void SailWindowPanel::DoAlignment()
{
    if (!CheckValidEdges())
        return;
    // The first edge is brought to the origin and along +x: an edge from (100, 100) to (100, 300)
    // has an angle of 90 degrees and ends as (0, 0) to (200, 0). The angle is kept in
    // alignmentAngle.
    const Point2d a = edges.front().points2d.front();
    const Point2d z = edges.front().points2d.back();
    alignmentAngle = (z - a).get_angle();
    // The move comes first because RotatePanel turns about the origin.
    Translate(-a);
    RotatePanel(-alignmentAngle);
}

// ---- Against a developed panel.

bool SailWindowPanel::PlyIntersectionTest(Panel2d& panel)
{
    Point3i* first = nullptr;
    Point3i* second = nullptr;
    int n1 = 0;
    int n2 = 0;
    // The cross panel's edges are new arrays; the radial panel's runs its own.
    std::unique_ptr<Point3i[]> owned1;
    std::unique_ptr<Point3i[]> owned2;
    // A panel of any other type leaves both runs null and fails the test below.
    if (panel.GetType() == Panel2d::radial) {
        auto& radial = static_cast<RadialPanel2d&>(panel);
        first = radial.GetPoints3dEdge1(n1);
        second = radial.GetPoints3dEdge2(n2);
    } else if (panel.GetType() == Panel2d::cross) {
        owned1.reset(first = panel.Get3dTopPoints(n1));
        owned2.reset(second = panel.Get3dBottomPoints(n2));
    }
    if (first == nullptr || second == nullptr || n1 < 1 || n2 < 1)
        return false;
    const auto crossesRun = [&](Point3i* run, int n) {
        return std::any_of(edges.begin(), edges.end(),
                           [&](SailWindowPanelEdge& edge) { return CrossesXZ(edge.points3d, run, n); });
    };
    // Both sides of the ply must be crossed, though different window edges may do it. A window
    // that reaches one side only, or lies wholly between them, gives false.
    return crossesRun(first, n1) && crossesRun(second, n2);
}

// Fits the flat window to the panel by its 3D points. The edge with the longest stretch found on
// the panel decides the move and the turn, as a long base gives the steadier angle.
bool SailWindowPanel::AlignToPanel(Panel2d* panel)
{
    bool found = false;
    double longest = 0.0;
    Point2d shift;
    Point2d pivot;
    double angle = 0.0;
    for (SailWindowPanelEdge& edge : edges) {
        // Points are paired by index, so an edge with lists of different length cannot be used.
        if (edge.points3d.size() != edge.points2d.size())
            continue;
        int i1 = -1;
        int i2 = -1;
        Point2d p1;
        Point2d p2;
        for (size_t j = 0; j < edge.points3d.size(); ++j) {
            Point2d at;
            Point3i triangle;
            if (!panel->find2d_from_3d_triangle(edge.points3d[j], at, triangle))
                continue;
            // Keeps the first and the last point found; points between them that miss the panel do
            // not matter.
            if (i1 < 0) {
                i1 = static_cast<int>(j);
                p1 = at;
            }
            i2 = static_cast<int>(j);
            p2 = at;
        }
        if (i1 < 0)
            continue;
        const double distance = (p2 - p1).norm();
        // An edge with a single hit has distance 0 and serves only until a longer one turns up.
        if (!found || distance > longest) {
            found = true;
            longest = distance;
            shift = p1 - edge.points2d[i1];
            pivot = p1;
            angle = (edge.points2d[i2] - edge.points2d[i1]).angle_between(p2 - p1);
        }
    }
    if (!found)
        return false;
    // The pivot is where the first point lies after the shift, so the shift must come first. Flat
    // (0, 0) to (500, 0) with hits at (1000, 200) and (1000, 700) is moved by (1000, 200) and then
    // turned 90 degrees, which lands both points.
    Translate(shift);
    RotatePanelAbout(angle, pivot);
    return true;
}

bool SailWindowPanel::TestPanel(Panel2d& panel, std::vector<Point2d>& perimeter)
{
    int first = 0;
    int second = 0;
    panel.GetAlignmentEdges(first, second);
    int n1 = 0;
    int n2 = 0;
    Point2d* line1 = panel.GetCutPoints(first, n1);
    Point2d* line2 = panel.GetCutPoints(second, n2);
    if (line1 == nullptr || line2 == nullptr || n1 < 1 || n2 < 1 || perimeter.size() < 2)
        return false;
    // As with the 3D test, the window has to cross both alignment edges of the panel, here as flat
    // cut lines.
    return PerimeterCrosses(perimeter, line2, n2) && PerimeterCrosses(perimeter, line1, n1);
}

// Cuts the piece shared by the window and the ply: panel cut lines inside the window plus window
// edges inside the panel, chained into one outline. When it returns false the edges may already
// have been moved or replaced.
bool SailWindowPanel::BuildPlyPanel(Panel2d* panel, int seamWidth)
{
    if (panel == nullptr || !AlignToPanel(panel))
        return false;
    // Taken after the alignment and before the edges are replaced, so it records the whole window
    // in panel coordinates.
    referencePerimeter = GetSimplePerimeter2d();
    std::vector<Point2d> perimeter = GetPerimeter2d();
    if (perimeter.empty() || !TestPanel(*panel, perimeter))
        return false;
    const std::vector<Point2d> cutPerimeter = panel->GetCutPerimeter(false, 0);
    std::vector<SailWindowPanelEdge> pieces;
    for (int i = 0; i < RadialPanel2d::kSlots; ++i) {
        int n = 0;
        Point2d* cut = panel->GetCutPoints(i, n);
        if (cut == nullptr || n < 2)
            continue;
        std::vector<Point2d> inside = GeomUtil::GetPolylineCutToPerimeter(std::vector<Point2d>(cut, cut + n), perimeter);
        if (inside.size() < 2)
            continue;
        SailWindowPanelEdge piece;
        piece.points2d = std::move(inside);
        // Remembers which cut line of the panel the piece came from; its seam width comes from
        // that line too.
        piece.panelEdge = i;
        piece.seamWidth = static_cast<int>(panel->GetSeamWidth(i));
        pieces.push_back(std::move(piece));
    }
    // Pieces of the window's own outline take the caller's seam width and carry no 3D points.
    for (const SailWindowPanelEdge& edge : edges) {
        std::vector<Point2d> inside = GeomUtil::GetPolylineCutToPerimeter(edge.points2d, cutPerimeter);
        if (inside.size() < 2)
            continue;
        SailWindowPanelEdge piece;
        piece.points2d = std::move(inside);
        piece.seamWidth = seamWidth;
        pieces.push_back(std::move(piece));
    }
    // Replaced only now, since the loop above still reads the old edges.
    edges = std::move(pieces);
    return edges.size() > 2 && SortEdges();
}

// Chains the edges end to start, beginning with the first as it stands. Take (0, 0)-(1000, 0), (0,
// 500)-(0, 0) and (0, 500)-(1000, 0): the third touches the chain with its end, so it is reversed
// and swapped into second place, and the remaining one follows on. The gap between the last edge
// and the first is not tested.
bool SailWindowPanel::SortEdges()
{
    for (size_t i = 1; i < edges.size(); ++i) {
        if (edges[i - 1].points2d.empty())
            continue;
        const Point2d chainEnd = edges[i - 1].points2d.back();
        size_t j = i;
        for (; j < edges.size(); ++j) {
            std::vector<Point2d>& points = edges[j].points2d;
            if (points.empty())
                continue;
            if ((points.back() - chainEnd).norm() < kChainTolerance) {
                std::reverse(points.begin(), points.end());
                break;
            }
            if ((points.front() - chainEnd).norm() < kChainTolerance)
                break;
        }
        // No remaining edge continues the chain. Edges sorted so far keep their new order.
        if (j == edges.size())
            return false;
        if (j != i)
            std::swap(edges[i], edges[j]);
    }
    return true;
}

// ---- Outlines and centres.

std::vector<Point2d> SailWindowPanel::GetPerimeter2d() const
{
    std::vector<Point2d> out;
    for (const SailWindowPanelEdge& edge : edges) {
        if (edge.points2d.empty())
            continue;
        // Neighbouring edges share a corner, so the earlier copy is dropped: edges of 3 and 4
        // points give 6.
        if (!out.empty())
            out.pop_back();
        out.insert(out.end(), edge.points2d.begin(), edge.points2d.end());
    }
    return out;
}

// Takes the start of each edge and the end of the last, so four edges give five points and any
// curve between the corners is left out.
std::vector<Point2d> SailWindowPanel::GetSimplePerimeter2d() const
{
    std::vector<Point2d> out;
    const SailWindowPanelEdge* last = nullptr;
    for (const SailWindowPanelEdge& edge : edges) {
        if (edge.points2d.empty())
            continue;
        out.push_back(edge.points2d.front());
        last = &edge;
    }
    if (last != nullptr)
        out.push_back(last->points2d.back());
    return out;
}

// Averages the edge ends, not the area. In a closed outline each corner counts twice, which leaves
// the weights equal.
Point2d SailWindowPanel::GetCentroid() const
{
    Point2d sum(0.0, 0.0);
    int n = 0;
    for (const SailWindowPanelEdge& edge : edges) {
        if (edge.points2d.size() < 2)
            continue;
        sum = sum + edge.points2d.front() + edge.points2d.back();
        n += 2;
    }
    // Without a usable edge the result is the origin.
    return n > 0 ? sum / n : sum;
}

Point3d SailWindowPanel::GetCentroid3D() const
{
    Point3d sum(0.0, 0.0, 0.0);
    int n = 0;
    for (const SailWindowPanelEdge& edge : edges) {
        // Pieces made by BuildPlyPanel have no 3D points and add nothing here.
        if (edge.points3d.size() < 2)
            continue;
        sum = sum + Point3d(edge.points3d.front()) + Point3d(edge.points3d.back());
        n += 2;
    }
    return n > 0 ? sum / n : sum;
}

// ---- Seam allowances.

bool SailWindowPanel::GetAdjacentPoints(int edge, Point2d& before, Point2d& after)
{
    const int n = static_cast<int>(edges.size());
    // Adding n before the remainder keeps the index from going negative: for edge 0 of 4 the
    // previous one is 3.
    const std::vector<Point2d>& previous = edges[(edge + n - 1) % n].points2d;
    const std::vector<Point2d>& next = edges[(edge + 1) % n].points2d;
    // The neighbour's last point is the shared corner, so the one before it gives the direction;
    // likewise next[1] on the other side.
    if (previous.size() >= 2)
        before = previous[previous.size() - 2];
    if (next.size() >= 2)
        after = next[1];
    return previous.size() >= 2 && next.size() >= 2;
}

// Gives both neighbours the new corner, so the outline stays joined after an edge has moved out.
void SailWindowPanel::PushAdjacentPoints(int edge, Point2d first, Point2d last)
{
    const int n = static_cast<int>(edges.size());
    std::vector<Point2d>& previous = edges[(edge + n - 1) % n].points2d;
    if (previous.size() >= 2)
        previous.push_back(first);
    std::vector<Point2d>& next = edges[(edge + 1) % n].points2d;
    if (next.size() >= 2)
        next.insert(next.begin(), last);
}

void SailWindowPanel::BuildSeams()
{
    if (!CheckValidEdges())
        return;
    for (int n = 0; n < static_cast<int>(edges.size()); ++n) {
        SailWindowPanelEdge& edge = edges[n];
        if (edge.seamWidth <= 0)
            continue;
        Point2d before(0.0, 0.0);
        Point2d after(0.0, 0.0);
        // Read anew for each edge, because earlier turns of the loop have added points to the
        // neighbours.
        GetAdjacentPoints(n, before, after);
        std::vector<Point2d>& points = edge.points2d;
        int count = 0;
        std::unique_ptr<Point2d[]> offset(Panel2d::ExtendCutPoints(points.data(), static_cast<int>(points.size()),
                                                                   before, points.front(), after, points.back(),
                                                                   edge.seamWidth, count, false));
        if (offset == nullptr || count < 2)
            continue;
        // Must be saved before the next line overwrites points, which refers to the edge's own
        // list.
        edge.points2dSecond = points;
        points.assign(offset.get(), offset.get() + count);
        PushAdjacentPoints(n, offset[0], offset[count - 1]);
    }
}

// Overwrites the width of each edge, including widths taken from the panel. With 0 or less no edge
// is moved.
void SailWindowPanel::BuildSeams(int seamWidth)
{
    for (SailWindowPanelEdge& edge : edges)
        edge.seamWidth = seamWidth;
    BuildSeams();
}
