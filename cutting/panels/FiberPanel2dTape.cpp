// Tape paths flattened onto the fibre panel from their polylines on the sail, and the
// patch outlines and internal cuts drawn into it.
#include "cutting/panels/FiberPanel2d.h"

#include "cutting/panels/detail/FibreStrings.h"
#include "fibres/library/CFiberHeadConfig.h"

#include <vector>

namespace {

double PathLength(const std::vector<Point2d>& points)
{
    double length = 0.0;
    for (size_t i = 1; i < points.size(); ++i)
        length += (points[i] - points[i - 1]).norm();
    return length;
}

void MoveAll(std::vector<Point2d>& points, Point2d by)
{
    for (Point2d& p : points)
        p = p + by;
}

// A tape's centre line moved sideways by offset, square to its chord (left of it for a
// positive offset); then a side line moved by half the width, side +1 on along the
// offset's direction and -1 back against it. A chord of no length gives no side.
void ShiftTape(std::vector<Point2d>& points, int offset, int width, int side)
{
    const Point2d chord = points.back() - points.front();
    Point2d v(-chord.y, chord.x);
    if (v.norm() == 0.0)
        return;
    if (offset != 0) {
        v = v * (offset / v.norm());
        MoveAll(points, v);
    }
    const int half = static_cast<int>(width * 0.5);
    v = v * (half / v.norm());
    if (side != 0)
        MoveAll(points, v * static_cast<double>(side));
}

// The sail point lies on the panel (the excess bands left out).
bool OnPanel(FiberPanel2d& panel, const Point3d& p)
{
    Point2d out;
    Point3i tri;
    return panel.find2d_from_3d_triangle(Point3i(p), out, tri);
}

} // namespace

std::vector<Point2d> FiberPanel2d::flatten_single_path(const Point3d* points, int count)
{
    pieces.clear();
    flatten_path(points, count);
    std::vector<Point2d> first;
    if (!pieces.empty())
        first = pieces.front()->points;
    pieces.clear();
    return first;
}

bool FiberPanel2d::AddTapePath(const Point3d* first, int firstCount, const Point3d* second, int secondCount,
                               const Point3d* third, int thirdCount, int group, CUDTapeConfig tapeConfig,
                               bool checkEnds, int width, int offset, int style,
                               const std::vector<Point2d>& towExtents)
{
    const Point3d* lines[] = {first, second, third};
    const int counts[] = {firstCount, secondCount, thirdCount};
    // The longest flattening is the one the panel holds most of; a tie keeps the
    // earlier line.
    int chosen = -1;
    double best = 0.0;
    std::vector<Point2d> flat;
    for (int i = 0; i < 3; ++i) {
        std::vector<Point2d> candidate = flatten_single_path(lines[i], counts[i]);
        const double length = PathLength(candidate);
        if (length > best) {
            best = length;
            chosen = i;
            flat = std::move(candidate);
        }
    }
    if (chosen < 0 || flat.size() < 2)
        return false;

    auto path = std::make_unique<stored_path_t>();
    path->group = group;
    path->tapeConfig = tapeConfig;
    path->tapeStyle = style;
    path->towExtents = towExtents;
    // The side lines lie half a tape width off the centre: the third on the offset's
    // side, the second on the other.
    const int side = chosen == 2 ? 1 : (chosen == 1 ? -1 : 0);
    ShiftTape(flat, offset, width, side);
    path->points = std::move(flat);
    if (checkEnds) {
        const Point3d* line = lines[chosen];
        const int n = counts[chosen];
        path->endFixed = OnPanel(*this, line[n - 1]);
        path->startFixed = OnPanel(*this, line[0]);
    }
    paths.push_back(std::move(path));
    return true;
}

bool FiberPanel2d::AddTapePath(const Point3d* points, int count, int group, CUDTapeConfig tapeConfig, bool checkEnds,
                               int side, int width, int offset, int style)
{
    pieces.clear();
    flatten_path(points, count);
    if (pieces.empty())
        return false;
    const int direction = side == 2 ? 1 : (side == 1 ? -1 : 0);
    const bool endFixed = checkEnds && OnPanel(*this, points[count - 1]);
    const bool startFixed = checkEnds && OnPanel(*this, points[0]);
    for (const auto& piece : pieces) {
        auto path = std::make_unique<stored_path_t>();
        path->group = group;
        path->tapeConfig = tapeConfig;
        path->tapeStyle = style;
        path->points = piece->points;
        if (!path->points.empty())
            ShiftTape(path->points, offset, width, direction);
        path->endFixed = endFixed;
        path->startFixed = startFixed;
        paths.push_back(std::move(path));
    }
    return true;
}

void FiberPanel2d::AddPatchOutline(const Point2d* points, int count, int patch)
{
    auto* line = new extra_line;
    if (points != nullptr && count > 0)
        line->points.assign(points, points + count);
    line->first = patch;
    line->second = -1;
    extraLines.push_back(line);
}

void FiberPanel2d::AddInternalCut(const Point2d* points, int count, int cut)
{
    auto* line = new extra_line;
    if (points != nullptr && count > 0)
        line->points.assign(points, points + count);
    line->first = -1;
    line->second = cut;
    extraLines.push_back(line);
}

int FiberPanel2d::get_materials_pos(const int* materials, int count, CFiberHeadConfig* config, int string)
{
    if (config == nullptr || materials == nullptr || count <= 0)
        return 0;
    return fibrestrings::MaterialPosition(std::vector<int>(materials, materials + count), config->GetMaterials(),
                                          string);
}
