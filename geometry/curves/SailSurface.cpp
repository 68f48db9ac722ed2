// The sail surface's own state and its edges as point sets: luff, leech, mid line,
// foot and head, sampled from the patches' boundary curves and trimmed to the sail's
// corners.
#include "geometry/curves/SailSurface.h"

#include "geometry/curves/BezierCurve.h"
#include "geometry/curves/CubicBezierPatch.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/NewArray.h"
#include "geometry/detail/DuplicatePoints.h"
#include "geometry/detail/PolylineStrip.h"
#include "geometry/detail/PolylineWalk.h"
#include "sail/CBasicSail.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <memory>
#include <span>
#include <vector>

using modelunits::roundHalfUp;
using polylinestrip::Axis;

namespace {

// Points closer than 0.1 mm are one point: the joints between patches.
constexpr int kDuplicateTolerance = 10;
// The edges between two heights are sampled at this parameter step.
constexpr double kHeightEdgeStep = 0.05;
// A height range above 0.1 m is resampled to about one point per 0.1 m, at least
// kMinEdgePoints; a shorter luff piece gets one point per centimetre of chord.
constexpr int kLongRange = 10000;
constexpr double kShortRangeSpacing = 1000.0;
constexpr int kMinEdgePoints = 20;
// The foot and the Gaff Topsail's head take at least 12 samples a curve.
constexpr int kMinFootSamples = 24;
// The head of every other sail: 41 points.
constexpr double kHeadStep = 0.05;
// A leech cut at its battens shares out at most this many points.
constexpr int kMaxBattenLeechPoints = 41;

// The points between the two heights (inclusive), with the crossings of both.
std::vector<Point3i> StripOutside(const std::vector<Point3i>& pts, int zLow, int zHigh)
{
    const std::vector<Point3i> below = polylinestrip::StripBelow<Axis::Z>(std::span<const Point3i>(pts), zLow);
    return polylinestrip::StripAbove<Axis::Z>(std::span<const Point3i>(below), zHigh);
}

// pts resampled to m points (power 1). m below 2 keeps both ends; pts stays as it is
// when the spline refuses.
void Resample(std::vector<Point3i>& pts, int m)
{
    if (m < 2)
        m = 2;
    int count = m;
    std::unique_ptr<Point3i[]> out(GeomUtil::Interpolate(pts.data(), static_cast<int>(pts.size()), count, 1.0));
    if (out)
        pts.assign(out.get(), out.get() + count);
}

double Distance(const Point3i& a, const Point3i& b) { return (a - b).norm(); }

int SamplesOverDistance(double d, double spacing) { return roundHalfUp(d / spacing) + 1; }

// The parameter step of a foot-like edge from c0's start to c1's end: one step over
// the whole edge, at least 12 samples a curve.
double FootStep(BezierCurve* c0, BezierCurve* c1)
{
    const double s = std::floor(Distance(c0->GetControlPoint(0), c1->GetControlPoint(3)) / CGeodesic::POINT_SEPARATION + 0.5);
    return 1.0 / (std::max(s + 1.0, static_cast<double>(kMinFootSamples)) * 0.5);
}

// The luff-side and leech-side curves sampled at one step and joined, the joint
// once, duplicates removed.
std::vector<Point3i> JoinedEdge(BezierCurve* c0, BezierCurve* c1, double step)
{
    const int g = BezierCurve::SampleCount(0.0, 1.0, step) - 1;
    const std::vector<Point3i> a = c0->Sample(0.0, 1.0, step);
    const std::vector<Point3i> b = c1->Sample(0.0, 1.0, step);
    std::vector<Point3i> pts(a.begin(), a.begin() + g);
    pts.insert(pts.end(), b.begin(), b.begin() + g + 1);
    duplicatepoints::RemoveWithin(pts, kDuplicateTolerance);
    return pts;
}

} // namespace

SailSurface::ProjectPointData::ProjectPointData()
    : u(-1.0), v(-1.0), patch(-1), projected{0.0, 0.0, 0.0}, patchError(0.0), bestDistance(0.0), valid(true)
{
}

SailSurface::ProjectPointData::~ProjectPointData() = default;

SailSurface::SailSurface() : m_geodesic(*this) {}

SailSurface::~SailSurface() = default;

void SailSurface::SetSpin(bool /*spin*/) { m_geodesic.SetSpin(); }

void SailSurface::SetHybridCross(bool hybridCross) { m_geodesic.SetHybridCross(hybridCross); }

CubicBezierPatch* SailSurface::PatchAt(int index)
{
    if (index < 0 || index >= PatchCount())
        return nullptr;
    return *std::next(m_patches.begin(), index);
}

BezierCurve* SailSurface::GetBottomCurve(int which)
{
    CubicBezierPatch* patch = PatchAt(which == 0 ? 0 : 1);
    return patch == nullptr ? nullptr : new BezierCurve(patch->GetBottom());
}

BezierCurve* SailSurface::GetTopCurve(int which)
{
    CubicBezierPatch* patch = PatchAt(which == 1 ? PatchCount() - 1 : PatchCount() - 2);
    return patch == nullptr ? nullptr : patch->GetTop();
}

// ---- Sampling ----------------------------------------------------------------------

std::vector<Point3i> SailSurface::SampleEdges(int first, bool right)
{
    // Two points a curve plus one for every 0.1 m of chord, rounded to the nearest.
    std::vector<Point3i> pts;
    for (int i = first; i < PatchCount(); i += 2) {
        CubicBezierPatch* patch = PatchAt(i);
        BezierCurve* curve = right ? patch->GetRight() : patch->GetLeft();
        const double chord = Distance(curve->GetControlPoint(0), curve->GetControlPoint(3));
        const double s = std::floor(chord / CGeodesic::POINT_SEPARATION + 0.5);
        const double step = 1.0 / (s + 1.0);
        const int count = BezierCurve::SampleCount(0.0, 1.0, step);
        const std::vector<Point3i> samples = curve->Sample(0.0, 1.0, step);
        pts.insert(pts.end(), samples.begin(), samples.begin() + count);
    }
    duplicatepoints::RemoveWithin(pts, kDuplicateTolerance);
    return pts;
}

std::vector<Point3i> SailSurface::SampleEdgesBetween(bool right, int z0, int z1)
{
    std::vector<Point3i> pts;
    for (int i = right ? 1 : 0; i < PatchCount(); i += 2) {
        CubicBezierPatch* patch = PatchAt(i);
        BezierCurve* curve = right ? patch->GetRight() : patch->GetLeft();
        // 0 below the curve and 1 above it: a patch wholly outside the range, or a
        // range that does not rise, gives nothing.
        const double t0 = curve->FindtAtZ(z0);
        const double t1 = curve->FindtAtZ(z1);
        if ((t0 == 0.0 && t1 == 0.0) || (t0 == 1.0 && t1 == 1.0) || !(t1 > t0))
            continue;
        const int count = BezierCurve::SampleCount(t0, t1, kHeightEdgeStep);
        const std::vector<Point3i> samples = curve->Sample(t0, t1, kHeightEdgeStep);
        pts.insert(pts.end(), samples.begin(), samples.begin() + count);
    }
    duplicatepoints::RemoveWithin(pts, kDuplicateTolerance);
    return pts;
}

// ---- Whole edges ---------------------------------------------------------------------

Point3i* SailSurface::GetLeftEdgePoints(CBasicSail* sail, int& n)
{
    m_sail = sail;
    const std::vector<Point3i> pts = SampleEdges(0, false);
    if (pts.empty()) {
        n = 0;
        return nullptr;
    }
    return newarray::CopyOrNull(
        StripOutside(pts, sail->GetOrigin(MAST_MAX_BEND).z, sail->GetHead(true, MAST_MAX_BEND).z), n);
}

Point3i* SailSurface::GetRightEdgePoints(CBasicSail* sail, int& n, bool whole)
{
    m_sail = sail;
    const std::vector<Point3i> pts = SampleEdges(1, true);
    if (pts.empty()) {
        n = 0;
        return nullptr;
    }
    if (whole)
        return newarray::Copy(pts, n);
    const int low = sail->GetUsingSplitClewSection() ? sail->GetSplitClewLowerCorner().z : sail->GetClewSurface().z;
    return newarray::CopyOrNull(StripOutside(pts, low, sail->GetHeadAftSurface().z), n);
}

Point3i* SailSurface::GetCenterEdgePoints(CBasicSail* sail, int& n, bool trim)
{
    m_sail = sail;
    std::vector<Point3i> pts = SampleEdges(0, true);
    if (pts.empty()) {
        n = 0;
        return nullptr;
    }
    if (!trim)
        return newarray::Copy(pts, n);

    int nf = 0;
    std::unique_ptr<Point3i[]> foot(GetFootCurvePoints(sail, nf));
    if (foot) {
        const std::vector<Point3i> hits =
            GeomUtil::PolylinePolylineIntersectXZ(foot.get(), nf, pts.data(), static_cast<int>(pts.size()));
        if (!hits.empty())
            pts = polylinestrip::StripBelow<Axis::Z>(std::span<const Point3i>(pts), hits.front().z);
    }

    // The head line runs from the head's luff end to its aft end; its plane stands
    // square to the sail across it.
    const Point3i head = sail->GetHead(false, MAST_MAX_BEND);
    const Point3d along = Point3d(head - sail->GetHeadAft());
    const Point3d normal = Point3d(0.0, 1.0, 0.0).cross_prod(along);
    Point3i cut;
    if (!pts.empty() && normal.norm() > 0.0 &&
        GeomUtil::PolylineProjectedPlaneIntersect(pts.data(), static_cast<int>(pts.size()), head, normal.normal(),
                                                  cut))
        pts = polylinestrip::StripAbove<Axis::Z>(std::span<const Point3i>(pts), cut.z);
    return newarray::CopyOrNull(pts, n);
}

Point3i* SailSurface::GetBottomEdgePoints(CBasicSail* sail, int& n)
{
    m_sail = sail;
    CubicBezierPatch* luffSide = PatchAt(0);
    CubicBezierPatch* leechSide = PatchAt(1);
    if (luffSide == nullptr || leechSide == nullptr) {
        n = 0;
        return nullptr;
    }
    BezierCurve* c0 = luffSide->GetBottom();
    BezierCurve* c1 = leechSide->GetBottom();
    std::vector<Point3i> pts = JoinedEdge(c0, c1, FootStep(c0, c1));
    const int count = static_cast<int>(pts.size());

    if (n < 0)
        return newarray::Copy(pts, n);
    if (n == 0)
        n = count;
    int m = n;
    std::unique_ptr<Point3i[]> out(GeomUtil::Interpolate(pts.data(), count, m, 1.0));
    if (!out)
        return newarray::Copy(pts, n);
    for (int i = 0; i < m; ++i)
        out[i] = FindBottomAtX(out[i].x);
    out[0] = pts[0];
    out[m - 1] = pts[count - 1];
    n = m;
    return out.release();
}

Point3i* SailSurface::GetTruncatedFootPoints(Point3i* pts, int& n, int x)
{
    if (pts == nullptr || n <= 0)
        return nullptr;
    int m = 0;
    std::unique_ptr<Point3i[]> kept(GeomUtil::StripAboveX(pts, n, x, m));
    if (!kept || m <= 0) {
        n = 0;
        return nullptr;
    }
    int count = n;
    Point3i* out = GeomUtil::Interpolate(kept.get(), m, count, 1.0);
    if (out == nullptr) {
        n = 0;
        return nullptr;
    }
    for (int i = 0; i < count; ++i)
        out[i] = FindBottomAtX(out[i].x);
    out[0] = kept[0];
    out[count - 1] = kept[m - 1];
    n = count;
    return out;
}

Point3i* SailSurface::GetTopEdgePoints(CBasicSail* sail, int& n)
{
    m_sail = sail;
    CubicBezierPatch* luffSide = PatchAt(PatchCount() - 2);
    CubicBezierPatch* leechSide = PatchAt(PatchCount() - 1);
    if (luffSide == nullptr || leechSide == nullptr) {
        n = 0;
        return nullptr;
    }
    BezierCurve* c0 = luffSide->GetTop();
    BezierCurve* c1 = leechSide->GetTop();
    double step = kHeadStep;
    if (sail != nullptr && sail->GetSailType() == CBasicSail::GaffTopsail) {
        // A topsail's head is its long upper edge: sampled as a foot.
        step = FootStep(c0, c1);
    }
    std::vector<Point3i> pts = JoinedEdge(c0, c1, step);
    if (n > 0)
        Resample(pts, n);
    return newarray::Copy(pts, n);
}

Point3i* SailSurface::GetFootCurvePoints(CBasicSail* sail, int& n)
{
    m_sail = sail;
    // The foot round pushes the geodesic below the straight foot (the chord runs aft).
    return ComputeSurfaceCurve(sail->GetOrigin(MAST_MAX_BEND), sail->GetClewSurface(), *sail->GetFootCurveData(), n,
                               1.0, false);
}

Point3i* SailSurface::GetHeadCurvePoints(CBasicSail* sail, int& n)
{
    m_sail = sail;
    n = 0;
    const Point3i a = sail->GetHead(true, MAST_MAX_BEND);
    const Point3i b = sail->GetHeadAftSurface();
    const CBasicSail::SailType_t type = sail->GetSailType();
    const bool curvedHead = type == CBasicSail::GaffLow || type == CBasicSail::GaffTopsail ||
                            (type == CBasicSail::Spinnaker && sail->HasHighSections());
    Point3i* pts = nullptr;
    if (curvedHead) {
        pts = ComputeSurfaceCurve(a, b, *sail->GetGaffCurveData(), n, 1.0, true);
    } else {
        // A straight curve leaves the plain geodesic.
        Point2d straight[2] = {Point2d(0.0, 0.0), Point2d(1.0, 0.0)};
        pts = ComputeSurfaceCurve(a, b, CEditableCurve(straight, 2), n, 1.0, false);
    }
    if (pts != nullptr)
        GeomUtil::RemoveDuplicates(&pts, n, kDuplicateTolerance);
    return pts;
}

// ---- Edges between two heights --------------------------------------------------------

Point3i* SailSurface::GetLuffEdgePointsZ(CBasicSail* sail, int z0, int z1, int& n)
{
    m_sail = sail;
    n = 0;
    std::vector<Point3i> pts = SampleEdgesBetween(false, z0, z1);
    if (pts.empty())
        return nullptr;

    const CBasicSail::SailType_t type = sail->GetSailType();
    if (type == CBasicSail::Gaff || type == CBasicSail::Dhow) {
        // The throat is a corner of the luff: it is kept as a point and each side of
        // it resampled on its own.
        const Point3i throat = sail->GetThroat();
        int g = 0;
        if (pts.front().z < throat.z && throat.z < pts.back().z) {
            while (g < static_cast<int>(pts.size()) && pts[g].z <= throat.z)
                ++g;
            pts.insert(pts.begin() + g, throat);
        }
        if (pts.size() > 2 && z1 - z0 > kLongRange) {
            if (g > 0) {
                std::vector<Point3i> joined;
                if (g >= 2) {
                    std::vector<Point3i> low(pts.begin(), pts.begin() + g);
                    Resample(low, std::max(SamplesOverDistance(Distance(pts[0], throat), kLongRange), kMinEdgePoints));
                    joined.assign(low.begin(), low.end() - 1);
                } else {
                    // A single point below the throat has nothing to resample.
                    joined.push_back(pts[0]);
                }
                std::vector<Point3i> up(pts.begin() + g, pts.end());
                Resample(up, kMinEdgePoints);
                joined.push_back(throat);
                joined.insert(joined.end(), up.begin() + 1, up.end());
                pts = std::move(joined);
            } else {
                Resample(pts, std::max(SamplesOverDistance(Distance(pts.front(), pts.back()), kLongRange),
                                       kMinEdgePoints));
            }
        }
    } else if (pts.size() > 2) {
        const double chord = Distance(pts.front(), pts.back());
        if (z1 - z0 > kLongRange)
            Resample(pts, std::max(SamplesOverDistance(chord, kLongRange), kMinEdgePoints));
        else
            Resample(pts, SamplesOverDistance(chord, kShortRangeSpacing));
    }

    return newarray::CopyOrNull(
        StripOutside(pts, sail->GetOrigin(MAST_MAX_BEND).z, sail->GetHeadSurface().z), n);
}

std::vector<Point3i> SailSurface::ResampleBetweenBattens(std::span<const Point3i> pts,
                                                         std::span<const Point3i> battens)
{
    const int n = static_cast<int>(pts.size());
    const int nb = static_cast<int>(battens.size());
    if (n < 3 || nb <= 0)
        return {};
    // Break indices in leech order, each once, so that a batten list in another
    // order still cuts the leech into pieces that run up it.
    std::vector<int> breaks;
    for (int b = 0; b < nb; ++b)
        for (int i = 1; i < n - 1; ++i)
            if (pts[i] == battens[b]) {
                breaks.push_back(i);
                break;
            }
    std::sort(breaks.begin(), breaks.end());
    breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());
    const double total = polylinewalk::SumLength(pts.data(), n);
    if (breaks.empty() || !(total > 0.0))
        return {};

    const int share = std::min(n, kMaxBattenLeechPoints);
    std::vector<Point3i> joined;
    int from = 0;
    for (size_t j = 0; j <= breaks.size(); ++j) {
        const int to = j < breaks.size() ? breaks[j] : n - 1;
        const int count = to - from + 1;
        const double length = polylinewalk::SumLength(pts.data() + from, count);
        const int wanted = roundHalfUp(length / total * share) + 1;
        std::vector<Point3i> piece;
        if (wanted <= 2) {
            piece = {pts[from], pts[to]};
        } else {
            int got = wanted;
            std::vector<Point3i> span(pts.begin() + from, pts.begin() + to + 1);
            std::unique_ptr<Point3i[]> resampled(GeomUtil::Interpolate(span.data(), count, got, 1.0));
            piece.assign(resampled.get(), resampled.get() + got);
            // The batten points themselves, not the spline's truncation of them.
            piece.front() = pts[from];
            piece.back() = pts[to];
        }
        joined.insert(joined.end(), piece.begin() + (j == 0 ? 0 : 1), piece.end());
        from = to;
    }
    return joined;
}

Point3i* SailSurface::GetLeechEdgePointsZ(CBasicSail* sail, int z0, int z1, int& n)
{
    m_sail = sail;
    n = 0;
    std::vector<Point3i> pts = SampleEdgesBetween(true, z0, z1);
    if (pts.empty())
        return nullptr;

    int nb = 0;
    std::unique_ptr<Point3i[]> battens(sail->GetBattenLeechPoints(nb, false, true));
    std::vector<Point3i> cut = ResampleBetweenBattens(pts, newarray::View<const Point3i>(battens.get(), nb));
    if (!cut.empty())
        pts = std::move(cut);
    else if (pts.size() > 2 && z1 - z0 > kLongRange)
        Resample(pts, std::max((z1 - z0) / kLongRange + 1, kMinEdgePoints));

    const int low = sail->GetSplitClewEnabled() && sail->GetSplitClewSectionEnabled() ? sail->GetClew().z
                                                                                       : sail->GetClewSurface().z;
    return newarray::CopyOrNull(StripOutside(pts, low, sail->GetHeadAftSurface().z), n);
}
