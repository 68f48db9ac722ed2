// The legacy sail's surface queries: the depth at a point, points clamped into the
// outline, distances and lines along the surface, the luff end of a seam, the corner
// angles, the edges with their measured lengths, and the seam lines.
#include "legacy/curves/CBezSect.h"
#include "legacy/curves/LegacyUnits.h"
#include "legacy/curves/Splines2d.h"
#include "legacy/model/CPanels.h"
#include "legacy/model/CSail.h"
#include "legacy/model/CShape.h"

#include <algorithm>
#include <cmath>

namespace {

using legacyunits::kDegreesPerRadian;

constexpr int kLuffMode = 1;
constexpr int kLeechMode = 2;
constexpr int kFootMode = 3;
constexpr int kDraftMode = 4;
// The plan curve's natural spline takes no tension; the stored designs used 0.3 with
// the same result for the curves the sail builds.
constexpr int kSurfaceLineKnots = 16;
// How far from the corners the corner angles are measured.
constexpr double kHeadDrop = 10.0;
constexpr double kCornerReach = 5.0;
// The search for the foot's height below the draft line.
constexpr double kFootSearchStart = 10.0;
constexpr double kFootSearchTolerance = 1.0;
constexpr int kFootSearchRounds = 42;
constexpr int kSeamSpan = CSeam3D::kFinePoints - 1;

CBezSect DesignSection(const point3d& at, CSail* sail) { return CBezSect(at, sail, 1); }

} // namespace

void CSail::ComputeOffset(point3d& p, int mode)
{
    switch (mode) {
    case kLuffMode: p = luff.PointAtHeight(p.z); return;
    case kLeechMode: p = leech.PointAtHeight(p.z); return;
    case kFootMode: p = foot.PointAtX(p); return;
    default: break;
    }
    const point3d l = leech.PointAtHeight(p.z);
    if (p.x > l.x)
        p.x = l.x;
    // The luff wins when the two limits cross.
    const point3d u = luff.PointAtHeight(p.z);
    if (u.x > p.x)
        p.x = u.x;
    p.y = DesignSection(p, this).GetDepthAt(p.x);
}

void CSail::ConstrainToOutline(point3d& p, int& inside, int mode)
{
    const point3d u = luff.PointAtHeight(p.z);
    const point3d l = leech.PointAtHeight(p.z);
    inside = 1;
    if (mode == 0) {
        if (p.x > l.x) {
            p.x = l.x;
            inside = 0;
        }
        if (u.x > p.x) {
            p.x = u.x;
            inside = 0;
        }
        p.y = DesignSection(p, this).GetDepthAt(p.x);
        return;
    }
    if (p.x > l.x || mode == kLeechMode) {
        p.x = l.x;
        p.y = l.y;
        inside = 0;
    }
    if (u.x > p.x || mode == kLuffMode) {
        p.x = u.x;
        p.y = u.y;
        inside = 0;
    }
    if (mode == kFootMode)
        p = foot.PointAtX(p);
}

double CSail::GetGeoDistance(const point3d& a, const point3d& b, int smooth, int mode)
{
    // A seam of its own for every call, so that measures may run side by side.
    CSeam3D seam;
    const int last = CSeam3D::kCoarsePoints - 1;
    for (int i = 0; i <= last; ++i) {
        point3d p{a.x + i * (b.x - a.x) / last, 0, a.z + i * (b.z - a.z) / last};
        ComputeOffset(p, mode);
        seam.coarsePoints.SetAt(i, p);
    }
    seam.mode = mode;
    if (smooth != 0 && mode == 0)
        seam.MakeGeodesic(this);
    double length = 0;
    for (int i = 1; i <= last; ++i)
        length += Distance3(seam.coarsePoints.GetAt(i), seam.coarsePoints.GetAt(i - 1));
    return length;
}

void CSail::BuildSurfaceCurve(CArray<point3d>& out, int count, const CArray<point2d>& plan)
{
    ChordSpline2d spline;
    spline.Init(plan);
    const double length = spline.GetLength();
    out.SetSize(count);
    for (int j = 0; j < count; ++j) {
        const point2d q = spline.PointAt(j * length / (count - 1));
        point3d p{q.x, 0, q.y};
        ComputeOffset(p, 0);
        out.SetAt(j, p);
    }
}

void CSail::BuildSurfaceLine(CArray<point3d>& out, int count, const point3d& a, const point3d& b)
{
    CPoly3 knots;
    knots.SetSize(kSurfaceLineKnots);
    const int last = kSurfaceLineKnots - 1;
    for (int i = 0; i <= last; ++i) {
        point3d p{a.x + i * (b.x - a.x) / last, 0, a.z + i * (b.z - a.z) / last};
        ComputeOffset(p, 0);
        knots.SetAt(i, p);
    }
    ChordSpline3d spline;
    spline.Bind(knots);
    spline.Resample(out, count);
}

void CSail::GetLuffPointForSeam(const double& fraction, point3d& out, const point3d& p, CPanels* layout)
{
    if (fraction >= 1) {
        out = luff.GetLastPoint();
        return;
    }
    if (fraction <= 0) {
        out = luff.GetFirstPoint();
        return;
    }
    CPanels* panels = layout != nullptr ? layout : base.panels.get();
    const double angle = panels->GetSeamAngle(p.z);
    out = luff.GetSpline().PointInRotatedFrame(p, angle);
}

void CSail::GetCornerAngles(double& headAngle, double& clewAngle, double& tackAngle)
{
    const double below = head.z - kHeadDrop;
    const point3d u = luff.PointAtHeight(below);
    const point3d l = leech.PointAtHeight(below);
    const double across = GetGeoDistance(u, l, 1, 0);
    const double a = TriangleAngle(across, Distance3(headAft, l), Distance3(headAft, u));
    const double b = TriangleAngle(base.sizes.design.headWidth, Distance3(head, u), Distance3(headAft, u));
    headAngle = (a - b) * kDegreesPerRadian;

    const point3d c = ClewPoint();
    const point3d cl = leech.PointAtHeight(c.z + kCornerReach);
    const point3d cf = foot.PointAtX({c.x - kCornerReach, 0, 0});
    clewAngle = TriangleAngle(GetGeoDistance(cl, cf, 1, 0), Distance3(cl, c), Distance3(cf, c)) * kDegreesPerRadian;

    const point3d tu = luff.PointAtHeight(tack.z + kCornerReach);
    const point3d tf = foot.PointAtX({tack.x + kCornerReach, 0, 0});
    const point3d origin;
    tackAngle =
        TriangleAngle(GetGeoDistance(tu, tf, 1, 0), Distance3(tu, origin), Distance3(tf, origin)) * kDegreesPerRadian;
}

void CSail::ComputeEdges()
{
    BuildLuff();
    BuildLeech();
    BuildFoot();
    const point3d c = ClewPoint();
    CSailSize& measured = base.sizes.measured;
    if (base.GetSailType() == 0) {
        // The luff point square to the mast through the clew.
        const point3d p = luff.GetSpline().PointInRotatedFrame(c, rakeAngle);
        measured.lpRatio = GetGeoDistance(c, p, 1, 0);
    }
    measured.footLength = GetGeoDistance(c, tack, 1, 0);
    measured.leechLength = GetGeoDistance(c, head, 1, 0);
    // Along the luff from the tack to the head: the mold's scale and its luff length
    // are this sail's, not the record's unset default.
    measured.luffLength = GetGeoDistance(tack, head, 0, kLuffMode);
    measured.ClewHeightRef(1) = clewHeight;
}

void CSail::ComputeSeams()
{
    luffSeam.BuildFromCurve(luff.GetSpline(), kLuffMode, 0);
    leechSeam.BuildFromCurve(leech.GetSpline(), kLeechMode, 0);

    // The foot's height below the draft line.
    double h = 0;
    double difference = kFootSearchStart;
    for (int round = 0; round < kFootSearchRounds && std::fabs(difference) > kFootSearchTolerance; ++round) {
        const point2d top = DesignSection({0, 0, h}, this).controlPoints[3];
        const point3d f = foot.PointAtX({top.x, 0, 0});
        difference = h - f.z;
        h = f.z;
    }
    draftSeam.mode = kDraftMode;
    for (int i = 0; i <= kSeamSpan; ++i) {
        const double hi = h + i * (head.z - h) / kSeamSpan;
        const point2d top = DesignSection({0, 0, hi}, this).controlPoints[3];
        point3d p{top.x, top.y, hi};
        if (hi < footBlendHeight)
            ComputeOffset(p, i == 0 ? kFootMode : 0);
        draftSeam.finePoints.SetAt(i, p);
    }
    for (int j = 0; j < CSeam3D::kCoarsePoints; ++j)
        draftSeam.coarsePoints.SetAt(j, draftSeam.finePoints.GetAt(2 * j));

    footSeam.BuildFromCurve(foot.GetSpline(), kFootMode, 1);

    double deepest = 0;
    for (int k = 0; k < kStations; ++k) {
        const double hk = base.shape->sections[k].height * head.z;
        const CBezSect section = DesignSection({0, 0, hk}, this);
        const point3d a = section.GetLuffPoint();
        const point3d b = section.GetLeechPoint();
        CSeam3D& seam = stationSeams[k];
        for (int j = 0; j <= kSeamSpan; ++j) {
            const double x = a.x + j * (b.x - a.x) / kSeamSpan;
            const double depth = section.GetDepthAt(x);
            seam.finePoints.SetAt(j, {x, depth, a.z});
            deepest = std::max(deepest, depth);
        }
        for (int j = 0; j < CSeam3D::kCoarsePoints; ++j)
            seam.coarsePoints.SetAt(j, seam.finePoints.GetAt(2 * j));
    }
    maxDepth = legacyunits::TruncateToInt(deepest);
}
