// Batten lines in the mesher's input, from the leech to the luff through every cut they
// cross, and their hand-over to the mesh battens once the boundary is final.
#include "analysis/mesh/CMMeshBuilder.h"

#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "sail/CBasicSail.h"
#include "sail/details/CSailBatten.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

Point2d NodePoint(const cm2::dense2D<double>& nodes, unsigned c) { return Point2d(nodes(0, c), nodes(1, c)); }

void MoveBy(Point3i& p, const Point2d& by)
{
    p.x = modelunits::roundHalfUp(p.x + by.x);
    p.z = modelunits::roundHalfUp(p.z + by.y);
}

void MoveBy(Point3d& p, const Point2d& by)
{
    p.x += by.x;
    p.z += by.y;
}

// The nearest seam end within the snapping distance of p, as the move onto it; no move
// when none lies so near.
Point2d MoveToSeamEnd(const Point2d& p, const cm2::dense2D<double>& nodes, const CMMeshBuilder::LineSetList& cuts,
                      double snap)
{
    double nearest = snap;
    Point2d move;
    for (const CMMeshBuilder::SegmentMatrix* cut : cuts) {
        if (!cut || cut->empty())
            continue;
        for (const unsigned node : {(*cut)(0, 0), (*cut)(1, cut->cols() - 1)}) {
            const Point2d q = NodePoint(nodes, node);
            if ((q - p).norm() < nearest) {
                nearest = (q - p).norm();
                move = q - p;
            }
        }
    }
    return move;
}

// A batten end that lies within the seams' own snapping distance of a seam end joins
// it. Left apart, the two ends cut a sliver out of the edge between them, and the
// batten crosses the seam a few centimetres inboard, at the shallow angle battens and
// seams meet at, in a second sliver. The move is spread along the batten (all of it at
// that end, none at the other), so that its direction, and the angle it meets the
// seam at, hardly change.
template <class P>
void JoinSeamEnds(P* pts, int n, const cm2::dense2D<double>& nodes, const CMMeshBuilder::LineSetList& cuts,
                  double snap)
{
    const auto plane = [](const P& p) { return Point2d(static_cast<double>(p.x), static_cast<double>(p.z)); };
    const Point2d first = MoveToSeamEnd(plane(pts[0]), nodes, cuts, snap);
    const Point2d last = MoveToSeamEnd(plane(pts[n - 1]), nodes, cuts, snap);
    if (first.norm() == 0.0 && last.norm() == 0.0)
        return;
    std::vector<double> along(static_cast<size_t>(n), 0.0);
    for (int i = 1; i < n; ++i)
        along[static_cast<size_t>(i)] = along[static_cast<size_t>(i - 1)] + (plane(pts[i]) - plane(pts[i - 1])).norm();
    const double length = along.back();
    if (!(length > 0.0))
        return;
    for (int i = 0; i < n; ++i) {
        const double t = along[static_cast<size_t>(i)] / length;
        MoveBy(pts[i], first * (1.0 - t) + last * t);
    }
}

} // namespace

bool CMMeshBuilder::TestForValidBatten(Point2d a, Point2d b, const SegmentMatrix& segments) const
{
    const double h = 0.5 * m_elemSize;
    for (size_t s = 0; s < segments.cols(); ++s) {
        const Point2d p = NodePoint(m_boundaryNodes, segments(0, s));
        const Point2d q = NodePoint(m_boundaryNodes, segments(1, s));
        if (a.y < p.y || b.y < p.y)
            return false;
        if (GeomUtil::LinePointDistance(p, q, a) < h || GeomUtil::LinePointDistance(p, q, b) < h)
            return false;
        Point2d x;
        if (GeomUtil::LineLineIntersect(a, b, p, q, x) != 0)
            return false;
    }
    return true;
}

namespace {

template <class P>
Point2d FirstInPlane(const P* pts)
{
    return Point2d(static_cast<double>(pts[0].x), static_cast<double>(pts[0].z));
}

} // namespace

bool CMMeshBuilder::TestForValidBatten(Point3i* pts, int n, const SegmentMatrix& segments) const
{
    return pts && n > 0 && TestForValidBatten(FirstInPlane(pts), FirstInPlane(pts + n - 1), segments);
}

bool CMMeshBuilder::TestForValidBatten(Point3d* pts, int n, const SegmentMatrix& segments) const
{
    return pts && n > 0 && TestForValidBatten(FirstInPlane(pts), FirstInPlane(pts + n - 1), segments);
}

void CMMeshBuilder::AddBatten(std::unique_ptr<SegmentMatrix> line, double youngs, double width, double thickness,
                              std::vector<std::unique_ptr<SegmentMatrix>>& out)
{
    RectArray<int> segments = get_rect_array(*line);
    m_battens.emplace_back(segments, youngs, width, thickness);
    out.push_back(std::move(line));
}

std::vector<std::unique_ptr<CMMeshBuilder::SegmentMatrix>>
CMMeshBuilder::AddBattenPoints(CBasicSail* sail, SegmentMatrix& leech, SegmentMatrix& closing, SegmentMatrix& foot,
                               const LineSetList& cuts, double battenRatio, double)
{
    std::vector<std::unique_ptr<SegmentMatrix>> out;
    if (!sail)
        return out;
    for (CSailBatten* batten : sail->GetBattenList()) {
        if (!batten)
            continue;
        const double spacing =
            m_boundaryBuilder ? battenRatio * m_boundaryBuilder->GetSizeAt(batten->GetLeechPoint().z) : m_elemSize;
        int n = 0;
        const std::unique_ptr<Point3i[]> pts(batten->GetPoints3d(n, spacing, false));
        if (!pts || n < 2 || !TestForValidBatten(pts.get(), n, foot))
            continue;
        JoinSeamEnds(pts.get(), n, m_boundaryNodes, cuts, m_seamTolerance);
        auto line = std::make_unique<SegmentMatrix>(2, 0);
        InsertPointsIntersectTest(pts.get(), n, &leech, &closing, cuts, line.get());
        AddBatten(std::move(line), batten->GetYoungs(),
                  GeomUtil::ToMeters(static_cast<int>(std::trunc(batten->GetWidth()))),
                  GeomUtil::ToMeters(static_cast<int>(std::trunc(batten->GetThickness()))), out);
    }
    return out;
}

std::vector<std::unique_ptr<CMMeshBuilder::SegmentMatrix>>
CMMeshBuilder::AddBattenPoints(const std::vector<std::vector<Point3d>>& lines, const std::vector<Point3d>& data,
                               Point3d, Point3d, SegmentMatrix& leech, SegmentMatrix& luff, SegmentMatrix& foot,
                               const LineSetList& cuts, double battenRatio, double)
{
    std::vector<std::unique_ptr<SegmentMatrix>> out;
    for (size_t i = 0; i < lines.size() && i < data.size(); ++i) {
        const std::vector<Point3d>& line = lines[i];
        if (line.empty())
            continue;
        const double z = line.front().x > line.back().x ? line.front().z : line.back().z;
        const double spacing = m_boundaryBuilder ? battenRatio * m_boundaryBuilder->GetSizeAt(z) : m_elemSize;
        std::vector<Point3d> pts{line.front()};
        for (size_t k = 1; k < line.size(); ++k)
            if ((line[k] - pts.back()).norm() >= 1e-5)
                pts.push_back(line[k]);
        if (spacing > 0.0 && pts.size() >= 2) {
            const double length = GeomUtil::SumLength(pts.data(), static_cast<int>(pts.size()));
            GeomUtil::Interpolate(pts, std::max(2, static_cast<int>(length / spacing + 1.5)));
        }
        const int n = static_cast<int>(pts.size());
        if (n < 2 || !TestForValidBatten(pts.data(), n, foot))
            continue;
        // The mold's seams snap within the input tolerance.
        JoinSeamEnds(pts.data(), n, m_boundaryNodes, cuts, m_inputTolerance);
        auto segments = std::make_unique<SegmentMatrix>(2, 0);
        InsertPointsIntersectTest(pts.data(), n, &leech, &luff, cuts, segments.get());
        AddBatten(std::move(segments), data[i].z, data[i].x, data[i].y, out);
    }
    return out;
}

void CMMeshBuilder::UpdateBattenSegments(std::vector<SegmentMatrix*> battens)
{
    for (size_t i = 0; i < battens.size() && i < m_battens.size(); ++i)
        if (battens[i])
            m_battens[i].SetBattenSegments(get_rect_array(*battens[i]));
}

RectArray<int> CMMeshBuilder::get_rect_array(const SegmentMatrix& segments)
{
    const int s = static_cast<int>(segments.cols());
    RectArray<int> out(s, 2);
    for (int k = 0; k < s; ++k) {
        out(k, 0) = static_cast<int>(segments(0, static_cast<size_t>(k)));
        out(k, 1) = static_cast<int>(segments(1, static_cast<size_t>(k)));
    }
    return out;
}
