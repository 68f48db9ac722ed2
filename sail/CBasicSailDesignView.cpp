// The 2D design view and the section view fitted to a window: the scale, the pixel
// offset of the model origin, the zoom and the pan that every 2D drawing of the sail,
// its sections and its details reads.
#include "sail/CBasicSail.h"

#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/curves/BezierCurve.h"
#include "geometry/curves/LeechCurve.h"
#include "geometry/curves/LuffCurve.h"
#include "patches/CLensFootPatch.h"
#include "patches/CPatchLayer.h"
#include "patches/CSailPatch.h"
#include "rig/CMastData.h"
#include "rig/CRigData.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

using modelunits::roundHalfUp;
using modelunits::truncate;

namespace {

// The box in the view's plane the fits widen point by point.
struct ViewBox {
    // The box starts at zero, so the model origin is inside it whatever points follow: points from
    // x 500 to 4000 give a width of 4000, not 3500.
    int minX = 0;
    int maxX = 0;
    int minZ = 0;
    int maxZ = 0;
    void Widen(const Point3i& p)
    {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minZ = std::min(minZ, p.z);
        maxZ = std::max(maxZ, p.z);
    }
};

} // namespace

// The zoom scales about the top-left corner, then the pan moves the view.
static void ZoomAndPan(double& scale, Point2i& offset, double zoom, CPoint pan)
{
    scale *= zoom;
    // The offset is scaled before the pan is added, so the pan stays in screen pixels whatever the
    // zoom: an offset of 50 at zoom 2 with a pan of 10 gives 110.
    offset.x = truncate(offset.x * zoom) + pan.x;
    offset.y = truncate(offset.y * zoom) + pan.y;
}

void CBasicSail::SetVRenderScale(int width, int height, double zoom, CPoint pan, bool rigRoom)
{
    ViewBox box;
    box.maxZ = m_rig != nullptr ? m_rig->GetMastHeight(m_rigMount) : m_luff;
    for (BezierCurve* c : m_leechCurve->GetCurve())
        box.Widen(c->GetControlPoint(3));
    for (BezierCurve* c : m_luffCurve->GetCurve())
        box.Widen(c->GetControlPoint(3));
    box.Widen(GetClew());
    box.Widen(GetOrigin(MAST_MAX_BEND));
    box.Widen(GetHead(true, MAST_MAX_BEND));
    box.Widen(GetHeadAft());
    if (m_sailType == Gaff || m_sailType == GaffLow || m_sailType == Dhow)
        box.Widen(GetThroat());
    if (!m_sections.empty()) {
        box.Widen(m_sections.front()->GetBezierCurve(0)->GetControlPoint(3));
        box.Widen(m_sections.back()->GetBezierCurve(0)->GetControlPoint(3));
    }
    const int W = std::abs(box.maxX - box.minX);
    const int H = std::abs(box.maxZ - box.minZ);
    // Returning here keeps the previous scale and offset and avoids dividing by zero below.
    if (W == 0 || H == 0)
        return;
    // Before zoom and pan, xr is the model x placed 50 pixels from the left edge; a smaller value
    // pushes the sail to the right.
    double xr = box.minX;
    if (m_sailType == Asym && !HasNegSections())
        xr = rigRoom ? box.minX - 0.75 * W : box.minX - 2.0 * W / 3.0;
    else if (m_sailType == Genoa && rigRoom && m_rig != nullptr)
        xr = box.minX + (m_rig->GetBoomLength(0) + MountForestayBase());
    // The tighter direction sets the scale. H 20000 and W 10000 in a window 860 high and 1070 wide
    // give min(0.04, 0.1) = 0.04.
    double s = std::min(static_cast<double>(height - 60) / H, static_cast<double>(width - 70) / W);
    // The lowest point of the box lands 30 pixels above the window's lower edge: with minZ -500 at
    // a scale of 0.04, the origin is lifted a further 20 pixels.
    Point2i offset(50 - truncate(truncate(xr) * s), (height - 30) - truncate(-box.minZ * s));
    m_vZoom = zoom;
    // ZoomAndPan changes s and offset by reference, so it must run before they are stored.
    // UIUpdateDetail and AddWindowUI work on screen points with these stored values.
    ZoomAndPan(s, offset, zoom, pan);
    m_vRenderScale = s;
    m_vOffset = offset;
    m_vPan = Point2i(pan.x, pan.y);
}

void CBasicSail::calculate_scale_patch_zoom(CSailPatch* patch, int width, int height, double zoom, CPoint pan,
                                            bool mirrored)
{
    Point2d lo(0, 0);
    Point2d hi(0, 0);
    // The first ply's box replaces the zeros, which would otherwise pull the origin into the fit.
    bool first = true;
    for (CPatchLayer* ply : patch->GetLayerList()) {
        if (ply == nullptr)
            continue;
        Point2d a(0, 0);
        Point2d b(0, 0);
        ply->GetBoundingBox(a, b);
        lo = first ? a : Point2d::min(lo, a);
        hi = first ? b : Point2d::max(hi, b);
        first = false;
    }
    const int A = truncate(std::fabs(hi.x - lo.x));
    const int B = truncate(std::fabs(hi.y - lo.y));
    if (A == 0 || B == 0)
        return;
    const bool genoa = m_sailType == Genoa;
    double xr = lo.x;
    if (mirrored)
        xr = genoa ? -hi.x : -lo.x;
    int ox0 = mirrored && genoa ? -20 : 50;
    const int oy0 = height - 30;
    double s = std::min(static_cast<double>(height - 60) / B, static_cast<double>(width - 100) / A);
    // This case gives up 180 pixels of width instead of 100, so the scale is worked out again: for
    // A 4000 in a width of 980 the ratio is 0.2, not 0.22.
    if (mirrored && !genoa) {
        ox0 = 90;
        s = std::min(static_cast<double>(height - 60) / B, static_cast<double>(width - 180) / A);
    }
    Point2i offset(ox0 - truncate(truncate(xr) * s), oy0 - truncate(truncate(-lo.y) * s));
    m_vZoom = zoom;
    ZoomAndPan(s, offset, zoom, pan);
    m_vRenderScale = s;
    m_vOffset = offset;
    m_vPan = Point2i(pan.x, pan.y);
}

void CBasicSail::SetLensFootPatchScaleOffset(int width, int height)
{
    std::vector<Point2d> perimeter = m_lensFootPatch->GetPerimeterPoints();
    if (perimeter.empty())
        return;
    Point2d lo = perimeter.front();
    Point2d hi = perimeter.front();
    GeomUtil::GetPolylineBoundingBox(perimeter.data(), static_cast<int>(perimeter.size()), lo, hi);
    // The ground below the tack shows however high the patch sits.
    const double low = std::min(lo.y, static_cast<double>(GetOrigin(MAST_MAX_BEND).z - 100000));
    // The height is measured from low, not lo.y: with the tack at z 0 and a patch from 2000 to
    // 3000, low is -100000 and B is 103000.
    const int B = truncate(std::fabs(hi.y - low));
    const int A = truncate(std::fabs(hi.x - lo.x));
    if (A == 0 || B == 0)
        return;
    const double s = std::min(static_cast<double>(height - 60) / B, static_cast<double>(width - 70) / A);
    m_vRenderScale = s;
    m_vOffset = Point2i(50 - truncate(truncate(lo.x) * s), (height - 50) - truncate(truncate(-low) * s));
    m_vZoom = 1.0;
}

void CBasicSail::SetHRenderScale(int width, int /*height*/, double zoom, CPoint pan)
{
    const int L = m_sailType == Genoa ? m_luffPerp : m_sailType == GaffTopsail ? m_headBoardWidth : m_foot;
    const int J = m_rig != nullptr ? MountForestayBase() : L;
    const int reach = m_sailType == Genoa ? std::max(L, J) : L;
    if (reach == 0)
        return;
    // The zoom goes into the scale here, so the offsets computed from it below are zoomed too, and
    // the pan added last stays in pixels. A width of 1030, a reach of 5000 and zoom 1 give 0.2.
    const double scale = (width - 30) / static_cast<double>(reach) * zoom;
    int ox = 10;
    if (m_sailType == Genoa) {
        ox = roundHalfUp(J * scale);
    } else if (m_sailType == Main && m_rigMount > 0) {
        const int m = m_rig != nullptr ? m_rig->GetMastOffset(m_rigMount) : 0;
        ox = 10 - roundHalfUp(m * scale);
    }
    m_hRenderScale = scale;
    m_hOffset = Point2i(ox + pan.x, 5 + pan.y);
    m_sectionOffset = Point2i(pan.x, pan.y);
    m_sectionZoom = zoom;
}

Point2i CBasicSail::DesignViewOrigin(int view, bool needRig)
{
    Point2i origin = m_vOffset;
    const bool mastSail = m_sailType == Main || m_sailType == Gaff || m_sailType == GaffLow || m_sailType == Dhow;
    // The shift is for a mast sail on a mount above 0 in view 1; other cases keep the fitted
    // offset.
    if (view != 1 || !mastSail || m_rigMount <= 0 || (m_rig == nullptr && !needRig))
        return origin;
    // Mounts count from 1 here and masts from 0.
    if (CMastData* mast = GetRigData().GetMastData(m_rigMount - 1)) {
        const ActiveMast a = mast->GetActiveMast();
        // The bend state's number stands for the height, as the view always took it.
        const Point3i p = mast->GetMastPositionAt(static_cast<int>(a), true, a);
        // Relies on a fit having set m_vRenderScale: a mast point at x 2000 and a scale of 0.04
        // move an origin of 50 to 130.
        origin.x = truncate(p.x * m_vRenderScale + origin.x);
    }
    return origin;
}
