// An end patch's flat outline and the covering panels its outline is placed on.
#include "patches/DetailPatchShape.h"

#include "cutting/panels/CrossPanel2d.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/curves/SailSurface.h"
#include "patches/DetailPatch.h"
#include "sail/CBasicSail.h"
#include "sail/details/CSailBatten.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// A zero vector comes back as zero instead of being divided by its norm; (3, 4) scaled to 10 gives
// (6, 8).
Point2d ScaledTo(const Point2d& v, double length)
{
    const double norm = std::sqrt(v.x * v.x + v.y * v.y);
    if (norm == 0.0)
        return Point2d(0.0, 0.0);
    return v * (length / norm);
}

// Coordinates become doubles before the subtraction, so points far apart cannot overflow an int.
double ShapeOutlineDistance3(const Point3i& a, const Point3i& b)
{
    const double dx = static_cast<double>(a.x) - b.x;
    const double dy = static_cast<double>(a.y) - b.y;
    const double dz = static_cast<double>(a.z) - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

} // namespace

Point2d* DetailPatchShape::GetSailPatchOutlinePoints2d(Point2d a, Point2d b, int& n) const
{
    return OutlinePoints(a, b, GetPatchHalfWidth(), GetPatchHalfHeight(), GetPatchHalfSideHeight(), n);
}

// n is set to 0 first, so an unknown shape returns null with no points. The oval multiplies a and
// b as they are, so its half sizes hold for unit vectors; the pointed shapes rescale both.
Point2d* DetailPatchShape::OutlinePoints(Point2d a, Point2d b, int w, int h, int s, int& n) const
{
    n = 0;
    if (m_shape == SimplePatchOval) {
        // 63 distinct points and the first again: stored patterns were cut from this.
        constexpr int kOvalPoints = 64;
        Point2d* out = new Point2d[kOvalPoints];
        for (int i = 0; i < kOvalPoints - 1; ++i) {
            // Steps are 1/64 of a turn but only 63 points are computed, the last at 62/64, so the
            // closing side spans two steps.
            const double t = modelunits::kTwoPi * i / kOvalPoints;
            out[i] = a * (std::cos(t) * w) + b * (std::sin(t) * h);
        }
        out[kOvalPoints - 1] = out[0];
        n = kOvalPoints;
        return out;
    }
    if (m_shape != SimplePatchPointed)
        return nullptr;
    const Point2d along = ScaledTo(a, w);
    const Point2d across = ScaledTo(b, h);
    if (s == 0) {
        n = 5;
        return new Point2d[5]{along, across, -along, -across, along};
    }
    const Point2d side = ScaledTo(b, s);
    n = 7;
    // With a = (1, 0), b = (0, 1), w = 10, h = 20 and s = 5 the loop runs (10, -5), (10, 5), (0,
    // 20), (-10, 5), (-10, -5), (0, -20) and back to the start.
    return new Point2d[7]{along - side, along + side, across, -along + side, -along - side, -across, along - side};
}

CrossPanel2d* DetailPatchShape::BuildBattenCoveringPanel(CBasicSail& sail, CSailBatten& batten, int margin,
                                                         int length) const
{
    int n = 0;
    std::unique_ptr<Point3i[]> pts(batten.GetPoints3d(n, -1.0, false));
    if (!pts || n < 1)
        return nullptr;
    Point3i a;
    Point3i b;
    if (m_location == 0) {
        a = pts[0];
        b = GeomUtil::PointOnPolyLine(pts.get(), n, length);
    } else {
        // Distances along the points count from the leech end, so a full batten's b is found from
        // the truncated total: 2000.7 with length 300 gives the point at 1700. A partial batten is
        // spanned whole, whatever the length.
        a = pts[n - 1];
        if (batten.IsFullBatten())
            b = GeomUtil::PointOnPolyLine(pts.get(), n, std::trunc(GeomUtil::SumLength(pts.get(), n)) - length);
        else
            b = pts[0];
    }
    const Point3i clew = sail.GetSplitClewEnabled() ? sail.GetSplitClewLowerCorner() : sail.GetClewSurface();
    // 0.2 m beyond the margin.
    return DetailPatch::BuildCoveringPanelBand(sail, a, b, margin + 20000, false, clew);
}

CrossPanel2d* DetailPatchShape::BuildBattenCoveringPanelFoot(CBasicSail& sail, CSailBatten& batten, int /*margin*/,
                                                             int length) const
{
    // At most two passes, so a batten that stays dirty cannot hold up the call.
    for (int pass = 0; pass < 2 && batten.IsDirty(); ++pass)
        batten.update_points();
    // With the tack at 0, the clew at 20000 and a length of 30000, the top lies at 150000.
    const int zTop = std::max(sail.GetOrigin(MAST_MAX_BEND).z, sail.GetClewSurface().z) + 100000 + length;
    const Point3i luff = sail.GetLuffAtZ(zTop, true);
    const Point3i leech = sail.GetLeechAtZ(zTop, true);
    int nb = 0;
    std::unique_ptr<Point3i[]> bottom(sail.GetFootPoints(nb));
    if (!bottom || nb < 2)
        return nullptr;
    int nt = nb;
    std::unique_ptr<Point3i[]> top(sail.GetSurface(0.0).ComputeGeodesic(luff, leech, nt, 1.0));
    if (!top || nt < 2)
        return nullptr;
    // The mesh takes both lines from luff to leech, so a top line starting nearer the leech is
    // turned round; otherwise the strip would twist.
    if (ShapeOutlineDistance3(top[0], luff) > ShapeOutlineDistance3(top[0], leech))
        std::reverse(top.get(), top.get() + nt);
    return DetailPatch::MeshCoveringPanel(sail, bottom.get(), nb, top.get(), nt, true, false);
}
