// The boundary of a mold drawn in a DXF file: its four edges discretised here with the
// spline discretiser, element lengths following the sail's chord from the foot to the
// head, joined into one closed chain tack, foot, clew, leech, head, luff.
#include "analysis/mesh/CMMeshBuilder.h"

#include "analysis/mesh/mesher/MeshTools1D.h"
#include "analysis/mesh/detail/TakenArrays.h"
#include "geometry/GeomUtil.h"
#include "output/DXFSailMold.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The leech and luff are sized at this many stations up the sail.
constexpr int kDxfStations = 15;
// And the foot is laid through this many points.
constexpr int kDxfFootPoints = 5;
// The stations from which the head's element size starts to count.
constexpr int kFirstHeadStation = 6;
// In the chord-fraction way, stations below this one go at most this far to the head's.
constexpr int kFirstFullStation = 9;
constexpr double kLowerStationsReach = 0.6;
// Passes of the discretiser's length refinement.
constexpr unsigned kSplinePasses = 20;

double Length(const std::vector<Point3d>& pts)
{
    return pts.size() < 2 ? 0.0 : GeomUtil::SumLength(const_cast<Point3d*>(pts.data()), static_cast<int>(pts.size()));
}

// k points along the polyline (power 1); as it stands with fewer than two points.
std::vector<Point3d> ResampleDxfEdge(const std::vector<Point3d>& pts, int k)
{
    if (pts.size() < 2 || k < 2)
        return pts;
    int m = k;
    std::unique_ptr<Point3d[]> out(GeomUtil::Interpolate(const_cast<Point3d*>(pts.data()), static_cast<int>(pts.size()), m, 1.0));
    if (!out || m < 1)
        return pts;
    return std::vector<Point3d>(out.get(), out.get() + m);
}

// The spline through the control points cut to the sizes (one per point), as (x, z).
std::vector<Point2d> SplineNodes(const std::vector<Point3d>& ctrl, const std::vector<double>& sizes)
{
    std::vector<Point2d> out;
    const size_t k = ctrl.size();
    if (k < 2)
        return out;
    cm2::dense2D<double> pos(2, 0);
    cm2::dense1D<unsigned> indices;
    cm2::dense1D<float> lengths;
    indices.push_back(0);
    for (size_t j = 0; j < k; ++j) {
        pos.push_back(ctrl[j].x, ctrl[j].z);
        indices.push_back(static_cast<unsigned>(j));
        lengths.push_back(static_cast<float>(sizes[j]));
    }
    indices.push_back(static_cast<unsigned>(k - 1));
    cm2::dense1D<unsigned> nodes;
    cm2::dense1D<double> params;
    // Sizes the spline refuses leave the control points as the nodes.
    if (cm2::meshtools1D::mesh_spline(pos, indices, lengths, false, nodes, params, kSplinePasses) != 0) {
        for (const Point3d& p : ctrl)
            out.emplace_back(p.x, p.z);
        return out;
    }
    out.reserve(nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i)
        out.emplace_back(pos(0, nodes[i]), pos(1, nodes[i]));
    return out;
}

void Append(cm2::dense2D<double>& nodes, const Point2d& p) { nodes.push_back(p.x, p.y); }
void Append(cm2::dense2D<double>& nodes, const Point3d& p) { nodes.push_back(p.x, p.z); }

// The interior points of the resampled head, from the leech end (its last point)
// towards the luff end; the count of points the head was resampled to.
int AppendHeadInterior(cm2::dense2D<double>& nodes, const std::vector<Point3d>& head, int k)
{
    const std::vector<Point3d> pts = ResampleDxfEdge(head, k);
    for (size_t i = pts.size() - 1; i-- > 1;)
        Append(nodes, pts[i]);
    return static_cast<int>(pts.size());
}

// The chord-fraction weights of way B: how far each station's size goes from the
// base length towards the head's. Equal foot and head chords give no direction to go:
// every station keeps the base length.
std::vector<double> ChordWeights(const std::vector<Point3d>& leech, const std::vector<Point3d>& luff)
{
    std::vector<double> x(leech.size(), 0.0);
    if (leech.size() != luff.size() || leech.empty())
        return x;
    const double d0 = (leech.front() - luff.front()).norm();
    const double dn = (leech.back() - luff.back()).norm();
    const double span = d0 - dn;
    for (size_t i = 0; i < leech.size(); ++i) {
        const double w = span != 0.0 ? std::clamp((d0 - (leech[i] - luff[i]).norm()) / span, 0.0, 1.0) : 0.0;
        const int station = static_cast<int>(i);
        x[i] = station < kFirstHeadStation ? 0.0 : station < kFirstFullStation ? std::min(kLowerStationsReach, w) : w;
    }
    return x;
}

} // namespace

void CMMeshBuilder::GetBoundary2D(DXFSailMold* mold, NodeMatrix& nodes, SegmentMatrix& segments, int luffSegments,
                                  double headFraction)
{
    if (!mold)
        return;
    std::vector<Point3d> leech = takenarrays::From([&](int& n) { return mold->GetLeechPoints(n); });
    std::vector<Point3d> luff = takenarrays::From([&](int& n) { return mold->GetLuffPoints(n); });
    std::vector<Point3d> head = takenarrays::From([&](int& n) { return mold->GetHeadPoints(n); });
    std::vector<Point3d> foot = takenarrays::From([&](int& n) { return mold->GetFootPoints(n); });
    const auto count = [](const std::vector<Point3d>& v) { return static_cast<int>(v.size()); };
    get_boundary_2D(luff.data(), count(luff), leech.data(), count(leech), head.data(), count(head), foot.data(),
                    count(foot), nodes, segments, std::clamp(luffSegments, 10, 100), headFraction);
}

std::vector<double> CMMeshBuilder::StationSizes(const std::vector<Point3d>& leech, const std::vector<Point3d>& luff) const
{
    const double s = m_elemSize;
    const double h = m_inputHeadFrac;
    const int m = m_minHorizontalSegments;
    std::vector<double> sizes(leech.size(), s);
    for (size_t i = 0; i < leech.size() && i < luff.size(); ++i) {
        const double c = (leech[i] - luff[i]).norm();
        const int k = std::max(m, static_cast<int>(c / s + 1));
        double size = k > 0 ? c / k : c;
        if (static_cast<int>(i) >= kFirstHeadStation) {
            const double f = (static_cast<double>(i) + 1) / kDxfStations;
            size = std::min(size, (1 - f) * s + f * h * s);
        }
        sizes[i] = size;
    }
    return sizes;
}

void CMMeshBuilder::add_foot_boundary(Point3d* foot, int n, NodeMatrix& nodes)
{
    const std::vector<Point3d> pts = ResampleDxfEdge(std::vector<Point3d>(foot, foot + std::max(0, n)), kDxfFootPoints);
    for (const Point2d& p : SplineNodes(pts, std::vector<double>(pts.size(), m_elemSize)))
        Append(nodes, p);
}

void CMMeshBuilder::add_leech_boundary(Point3d* leech, int n, Point3d* luff, int nl, NodeMatrix& nodes)
{
    const std::vector<Point3d> le = ResampleDxfEdge(std::vector<Point3d>(leech, leech + std::max(0, n)), kDxfStations);
    const std::vector<Point3d> lu = ResampleDxfEdge(std::vector<Point3d>(luff, luff + std::max(0, nl)), kDxfStations);
    const std::vector<Point2d> pts = SplineNodes(le, StationSizes(le, lu));
    for (size_t i = 1; i < pts.size(); ++i)
        Append(nodes, pts[i]);
}

void CMMeshBuilder::add_head_boundary(Point3d* head, int n, NodeMatrix& nodes)
{
    const std::vector<Point3d> pts(head, head + std::max(0, n));
    const double unit = m_inputHeadFrac * m_elemSize;
    const int m = m_minHorizontalSegments;
    const double length = Length(pts);
    int k = m;
    if (length / m > unit)
        k = static_cast<int>(length / unit + 1);
    if (k + 1 > 2)
        AppendHeadInterior(nodes, pts, k + 1);
}

void CMMeshBuilder::add_luff_boundary(Point3d* luff, int n, Point3d* leech, int nl, NodeMatrix& nodes)
{
    const std::vector<Point3d> lu = ResampleDxfEdge(std::vector<Point3d>(luff, luff + std::max(0, n)), kDxfStations);
    const std::vector<Point3d> le = ResampleDxfEdge(std::vector<Point3d>(leech, leech + std::max(0, nl)), kDxfStations);
    std::vector<double> sizes = StationSizes(le, lu);
    std::reverse(sizes.begin(), sizes.end());
    const std::vector<Point2d> pts = SplineNodes(std::vector<Point3d>(lu.rbegin(), lu.rend()), sizes);
    for (size_t i = 0; i + 1 < pts.size(); ++i)
        Append(nodes, pts[i]);
}

void CMMeshBuilder::get_boundary_2D(Point3d* luff, int nl, Point3d* leech, int nle, Point3d* head, int nh,
                                    Point3d* foot, int nf, NodeMatrix& nodes, SegmentMatrix& segments, int n, double h)
{
    const std::vector<Point3d> luffPts(luff, luff + std::max(0, nl));
    const std::vector<Point3d> leechPts(leech, leech + std::max(0, nle));
    const std::vector<Point3d> headPts(head, head + std::max(0, nh));
    const std::vector<Point3d> footPts(foot, foot + std::max(0, nf));
    nodes = NodeMatrix(2, 0);
    segments = SegmentMatrix(2, 0);
    const int m = m_minHorizontalSegments;
    const double s = n > 0 ? Length(luffPts) / n : 0.0;
    m_elemSize = s;
    m_inputHeadFrac = h;
    const auto count = [&nodes] { return static_cast<int>(nodes.cols()); };
    // The number of points of an edge resampled at the base length, never fewer than
    // its two ends.
    const auto pointsAtBase = [s](const std::vector<Point3d>& pts) {
        return std::max(2, s > 0.0 ? static_cast<int>(Length(pts) / s + 1) : 2);
    };

    if (m > 0) {
        m_tack = 0;
        add_foot_boundary(foot, nf, nodes);
        m_clew = count() - 1;
        add_leech_boundary(leech, nle, luff, nl, nodes);
        m_headLeech = count() - 1;
        add_head_boundary(head, nh, nodes);
        m_headLuff = count();
        add_luff_boundary(luff, nl, leech, nle, nodes);
    } else if (h > 0.0 && h < 1.0) {
        const double sh = s * h;
        add_foot_boundary(foot, nf, nodes);
        m_tack = 0;
        m_clew = count() - 1;
        const std::vector<Point3d> le = ResampleDxfEdge(leechPts, kDxfStations);
        const std::vector<Point3d> lu = ResampleDxfEdge(luffPts, kDxfStations);
        const std::vector<double> x = ChordWeights(le, lu);
        std::vector<double> sizes(x.size());
        for (size_t i = 0; i < x.size(); ++i)
            sizes[i] = (1 - x[i]) * s + x[i] * sh;
        const std::vector<Point2d> up = SplineNodes(le, sizes);
        for (size_t i = 1; i < up.size(); ++i)
            Append(nodes, up[i]);
        m_headLeech = count() - 1;
        const int k = sh > 0.0 ? static_cast<int>(Length(headPts) / sh + 1) : 0;
        m_headLuff = m_headLeech + 1;
        if (k > 2)
            m_headLuff = m_headLeech + AppendHeadInterior(nodes, headPts, k) - 1;
        std::reverse(sizes.begin(), sizes.end());
        const std::vector<Point2d> down = SplineNodes(std::vector<Point3d>(lu.rbegin(), lu.rend()), sizes);
        for (size_t i = 0; i + 1 < down.size(); ++i)
            Append(nodes, down[i]);
    } else {
        const std::vector<Point3d> f = ResampleDxfEdge(footPts, pointsAtBase(footPts));
        for (const Point3d& p : f)
            Append(nodes, p);
        m_tack = 0;
        m_clew = count() - 1;
        const std::vector<Point3d> le = ResampleDxfEdge(leechPts, pointsAtBase(leechPts));
        for (size_t i = 1; i < le.size(); ++i)
            Append(nodes, le[i]);
        m_headLeech = m_clew + static_cast<int>(le.size()) - 1;
        m_headLuff = m_headLeech + 1;
        const int k = s > 0.0 ? static_cast<int>(Length(headPts) / s + 1) : 0;
        if (k > 2)
            m_headLuff = m_headLeech + AppendHeadInterior(nodes, headPts, k) - 1;
        const std::vector<Point3d> lu = ResampleDxfEdge(luffPts, pointsAtBase(luffPts));
        for (size_t i = lu.size(); i-- > 1;)
            Append(nodes, lu[i]);
        cm2::dense1D<unsigned> chain;
        for (int i = 0; i < count(); ++i)
            chain.push_back(static_cast<unsigned>(i));
        if (count() > 0)
            chain.push_back(0);
        cm2::meshtools1D::indices_to_connectE2(chain, segments);
        return;
    }
    const int total = count();
    for (int i = 0; i + 1 < total; ++i)
        segments.push_back(static_cast<unsigned>(i), static_cast<unsigned>(i + 1));
    if (total > 0)
        segments.push_back(static_cast<unsigned>(total - 1), 0u);
}
