// Access to the radial panel's per-edge lines beyond the plain getters: flattening a
// cut line to its chord, walking from an edge to the edge that touches it, undoing the
// seams, and the developed side runs cut off at a height.
#include "cutting/panels/RadialPanel2d.h"

#include <cmath>

namespace {

// Cut lines whose ends lie this near (0.1 mm) touch.
constexpr double kTouch = 10.0;
// The next-edge walk that answers a point looks closer.
constexpr double kTouchPoint = 1.0;

double EdgeLineDistance(Point2d a, Point2d b) { return (b - a).norm(); }

double EdgeLineDistance(Point3i a, Point3i b)
{
    const double dx = static_cast<double>(b.x) - a.x;
    const double dy = static_cast<double>(b.y) - a.y;
    const double dz = static_cast<double>(b.z) - a.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

bool ValidEdge(int edge) { return edge >= 0 && edge < RadialPanel2d::kSlots; }

} // namespace

void RadialPanel2d::MakeCutFlat(int edge)
{
    if (!ValidEdge(edge) || cuts.lines[edge] == nullptr || cuts.counts[edge] <= 2)
        return;
    cuts.lines[edge][1] = cuts.lines[edge][cuts.counts[edge] - 1];
    cuts.counts[edge] = 2;
}

int RadialPanel2d::GetNextEdge(int edge, bool& reversed)
{
    if (!ValidEdge(edge) || cuts.lines[edge] == nullptr || cuts.counts[edge] <= 0)
        return -1;
    const Point2d p = cuts.lines[edge][cuts.counts[edge] - 1];
    for (int s = 0; s < kSlots; ++s) {
        if (s == edge || cuts.lines[s] == nullptr || cuts.counts[s] <= 0)
            continue;
        if (EdgeLineDistance(cuts.lines[s][0], p) < kTouch) {
            reversed = false;
            return s;
        }
        if (EdgeLineDistance(cuts.lines[s][cuts.counts[s] - 1], p) < kTouch) {
            reversed = true;
            return s;
        }
    }
    return -1;
}

int RadialPanel2d::GetPrevEdge(int edge, bool& reversed)
{
    if (!ValidEdge(edge) || cuts.lines[edge] == nullptr || cuts.counts[edge] <= 0)
        return -1;
    const Point2d p = cuts.lines[edge][0];
    for (int s = 0; s < kSlots; ++s) {
        if (s == edge || cuts.lines[s] == nullptr || cuts.counts[s] <= 0)
            continue;
        if (EdgeLineDistance(cuts.lines[s][0], p) < kTouch) {
            reversed = true;
            return s;
        }
        if (EdgeLineDistance(cuts.lines[s][cuts.counts[s] - 1], p) < kTouch) {
            reversed = false;
            return s;
        }
    }
    return -1;
}

namespace {

// The touching line's point beyond the shared corner; a one-point line has none and
// does not count as touching.
template <class Table>
int Touching(const Table& cuts, int edge, Point2d p, double limit, Point2d& point)
{
    for (int s = 0; s < RadialPanel2d::kSlots; ++s) {
        const int n = cuts.counts[s];
        if (s == edge || cuts.lines[s] == nullptr || n < 2)
            continue;
        if (EdgeLineDistance(cuts.lines[s][0], p) < limit) {
            point = cuts.lines[s][1];
            return s;
        }
        if (EdgeLineDistance(cuts.lines[s][n - 1], p) < limit) {
            point = cuts.lines[s][n - 2];
            return s;
        }
    }
    return -1;
}

} // namespace

int RadialPanel2d::GetNextEdge(int edge, Point2d& point)
{
    if (!ValidEdge(edge) || cuts.lines[edge] == nullptr || cuts.counts[edge] <= 0)
        return -1;
    return Touching(cuts, edge, cuts.lines[edge][cuts.counts[edge] - 1], kTouchPoint, point);
}

int RadialPanel2d::GetPrevEdge(int edge, Point2d& point)
{
    if (!ValidEdge(edge) || cuts.lines[edge] == nullptr || cuts.counts[edge] <= 0)
        return -1;
    return Touching(cuts, edge, cuts.lines[edge][0], kTouch, point);
}

void RadialPanel2d::revert_pre_seams(bool keepUnbuilt)
{
    for (int s = 0; s < kSlots; ++s) {
        if (preSeamCuts.lines[s] != nullptr) {
            if (cuts.lines[s] != nullptr && cuts.counts[s] > 0) {
                cuts.Set(s, preSeamCuts.lines[s], preSeamCuts.counts[s]);
                preSeamCuts.lines[s] = nullptr;
                preSeamCuts.counts[s] = 0;
            }
            if (seams.lines[s] != nullptr && seams.counts[s] > 0)
                seams.Set(s, nullptr, 0);
        } else if (!keepUnbuilt) {
            cuts.Set(s, nullptr, 0);
        }
    }
    tabs.Clear();
}

void RadialPanel2d::RevertPreSeam() { revert_pre_seams(false); }

namespace {

// The developed points from first to last whose heights lie below z, ended on the last
// segment at the sail distance of point (see CutLeftEdgeBelowZ).
std::vector<Point2d> CutRunBelowZ(const Point3i* p3, const Point2d* p2, int first, int last, Point3i point)
{
    std::vector<Point2d> out;
    if (p3 == nullptr || p2 == nullptr || last < first)
        return out;
    const int z = point.z;
    if (z < p3[first].z || z > p3[last].z)
        return out;
    int i = first;
    if (p3[first].z < z) {
        do {
            if (i >= last)
                return out;
            out.push_back(p2[i]);
            ++i;
        } while (p3[i].z < z);
    }
    if (i < last) {
        // A height at the run's very first point has nothing before it: that point ends
        // the run.
        if (i == 0) {
            out.push_back(p2[0]);
            return out;
        }
        const Point2d back = p2[i - 1] - p2[i];
        const double length = back.norm();
        const Point2d unit = length > 0.0 ? back * (1.0 / length) : Point2d(0.0, 0.0);
        out.push_back(p2[i] + unit * EdgeLineDistance(p3[i], point));
    }
    return out;
}

} // namespace

std::vector<Point2d> RadialPanel2d::CutLeftEdgeBelowZ(Point3i point)
{
    const int n1 = static_cast<int>(edge1.size());
    if (n1 <= 0 || pointCount < DevelopedCount())
        return {};
    return CutRunBelowZ(points3d, points2d, 0, n1 - 1, point);
}

std::vector<Point2d> RadialPanel2d::CutRightEdgeBelowZ(Point3i point)
{
    const int n1 = static_cast<int>(edge1.size());
    const int n2 = static_cast<int>(edge2.size());
    const int s = n1 + nBottom + nBottomExtra;
    if (n2 <= 0 || pointCount < DevelopedCount() || s >= n1 + n2)
        return {};
    return CutRunBelowZ(points3d, points2d, s, n1 + n2 - 1, point);
}
