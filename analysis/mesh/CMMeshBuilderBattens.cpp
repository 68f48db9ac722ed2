// Batten lines in the mesher's input, from the leech to the luff through every cut they
// cross, and their hand-over to the mesh battens once the boundary is final.
#include "analysis/mesh/CMMeshBuilder.h"

#include "geometry/GeomUtil.h"
#include "sail/CBasicSail.h"
#include "sail/details/CSailBatten.h"

#include <cmath>
#include <memory>

namespace {

Point2d NodePoint(const cm2::dense2D<double>& nodes, unsigned c) { return Point2d(nodes(0, c), nodes(1, c)); }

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
