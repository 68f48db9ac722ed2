/*
 * Turns the developed edges of a cross-cut zone into broadseam records. AddCrossPanelSeams picks
 * one edge per seam, mirrors it where needed, has ToSeamFrame lay it on its chord and note its
 * extremes, and takes the seam's ends from the 3D edge. SetSeamEnds has to come before MirrorEnd,
 * which works from the start and end it stored.
 */
#include "sail/detail/Broadseams.h"

#include <cmath>
#include <cstddef>

namespace broadseams {

void ToSeamFrame(std::vector<Point2d>& points, Point2d& max, Point2d& min)
{
    max = Point2d();
    min = Point2d();
    if (points.empty())
        return;
    // Copied, because the loop below overwrites the front point while the others still need it.
    const Point2d first = points.front();
    const Point2d chord = points.back() - first;
    // atan keeps the turn within a quarter circle, so a chord running towards negative x stays on
    // that side: (-10, 1) ends at about (-10.05, 0), and a bow upwards stays upwards.
    const double angle = chord.x == 0.0 ? 0.0 : std::atan(chord.y / chord.x);
    const double c = std::cos(-angle);
    const double s = std::sin(-angle);
    for (Point2d& p : points) {
        const Point2d d = p - first;
        p = Point2d(d.x * c - d.y * s, d.x * s + d.y * c);
        if (p.y > max.y)
            max = p;
        if (p.y < min.y)
            min = p;
    }
}

void SetSeamEnds(Record& record, const std::vector<Point3i>& seam)
{
    if (seam.empty())
        return;
    const std::size_t n = seam.size();
    record.start = seam.front();
    record.end = seam.back();
    // A seam of one or two points has no point past its middle: take its last.
    record.mid = seam[n / 2 + 1 < n ? n / 2 + 1 : n - 1];
}

void MirrorEnd(Record& record)
{
    // With start x 100 and end x 400 the new end is x 700, twice as far from the start.
    record.end = Point3i(2 * record.end.x - record.start.x, record.start.y, record.start.z);
}

double LargerBow(const Record& record)
{
    return std::fabs(record.max.y) > std::fabs(record.min.y) ? record.max.y : -record.min.y;
}

void AddCrossPanelSeams(const std::vector<CrossPanel>& panels, const std::vector<CutEnds>& cuts,
                        bool straightBottom, bool flipped, bool mirrorEnd, const std::string& prefix,
                        std::vector<Record>& out)
{
    const int n = static_cast<int>(panels.size());
    for (int h = 0; h < n; ++h) {
        // Three panels have two seams: panels 0 and 1 carry them with a straight bottom, panels 1
        // and 2 otherwise.
        if (straightBottom ? h >= n - 1 : h < 1)
            continue;
        const CrossPanel& panel = panels[static_cast<std::size_t>(h)];
        const std::vector<Point2d>& seamLine = straightBottom ? panel.topSeam : panel.bottomSeam;
        std::vector<Point2d> edge = seamLine.size() >= 2 ? seamLine : (straightBottom ? panel.topCut : panel.bottomCut);
        const std::vector<Point3i>& seam = straightBottom ? panel.top3d : panel.bottom3d;
        if (edge.empty() || seam.empty())
            continue;
        if (!flipped)
            for (Point2d& p : edge)
                p.x = -p.x;

        Record record;
        SetSeamEnds(record, seam);
        if (mirrorEnd)
            MirrorEnd(record);
        ToSeamFrame(edge, record.max, record.min);
        record.points = std::move(edge);
        const int cut = straightBottom ? h : h - 1;
        // A seam without a matching cut still gets its record, with the cut ends left as
        // constructed.
        if (cut < static_cast<int>(cuts.size())) {
            record.cutStart = cuts[static_cast<std::size_t>(cut)].first;
            record.cutEnd = cuts[static_cast<std::size_t>(cut)].second;
        }
        record.name = CString(prefix + "/" + std::to_string(h));
        out.push_back(std::move(record));
    }
}

} // namespace broadseams
