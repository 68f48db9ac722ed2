// The trim line's record, its position and length in either form, its two edges on
// the surface, its drawing with its handle, its drag and its lines in the panels.
#include "sail/details/CSailTrimLine.h"

#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/Point3d.h"
#include "geometry/curves/SailSurface.h"
#include "geometry/selectPoint.h"
#include "platform/Archive.h"
#include "platform/GdiPlus.h"
#include "render/UiUtils.h"
#include "sail/CBasicSail.h"
#include "sail/detail/LuffDrag.h"
#include "sail/detail/SideView.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <algorithm>
#include <cmath>
#include <memory>

// Keeps a trim line as a luff position and a length, each in an absolute and a relative form with
// a flag that says which one governs, plus the angle between its two edges. LuffFraction and
// GetLocalSailWidth supply what converts one form into the other. GetPoints builds either edge
// from them as a curve on the surface, and both the side view and the panels draw its result. A
// drag changes the luff position only, in both forms at once.
IMPLEMENT_SERIAL(CSailTrimLine, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

constexpr int kTrimLineSideView = 2;
constexpr int kTrimLineObject = 14;
constexpr double kGeodesicPower = 1.0;

using Points = std::unique_ptr<Point3i[]>;

} // namespace

void CSailTrimLine::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CSailTrimLine));
    // Reading must follow storing field for field, as the archive holds only the values in
    // sequence. There is no branch on the schema, so a further field needs a new schema number and
    // a check when reading.
    if (ar.IsStoring())
        ar << m_luffPosRel << m_luffPosAbs << m_luffPosSettingAbs << m_lengthRel << m_lengthAbs << m_lengthSettingAbs
           << m_angle;
    else
        ar >> m_luffPosRel >> m_luffPosAbs >> m_luffPosSettingAbs >> m_lengthRel >> m_lengthAbs >> m_lengthSettingAbs >>
            m_angle;
}

// The position as a fraction of the luff, 0.25 for a quarter of the way up, whichever form
// governs. The tell-tale row keeps percent instead.
double CSailTrimLine::LuffFraction(CBasicSail& sail) const
{
    if (!m_luffPosSettingAbs)
        return m_luffPosRel;
    const int luff = sail.GetLuffLength();
    // A sail without a luff length has no fraction for a length: the stored one stands.
    return luff != 0 ? m_luffPosAbs / luff : m_luffPosRel;
}

double CSailTrimLine::GetLuffPosition(CBasicSail& sail, bool absolute) const
{
    if (!absolute)
        return LuffFraction(sail);
    return m_luffPosSettingAbs ? m_luffPosAbs : sail.GetLuffLength() * m_luffPosRel;
}

double CSailTrimLine::GetLocalSailWidth(CBasicSail& sail) const
{
    // GetCrossCutPoints expects percent, hence the factor of 100. The width is the summed length
    // of the cut's segments, and 0 when there is no cut.
    const double percent = 100.0 * LuffFraction(sail);
    int n = 0;
    Points cut(sail.GetCrossCutPoints(percent, percent, n));
    return cut ? GeomUtil::SumLength(cut.get(), n) : 0.0;
}

double CSailTrimLine::GetLength(CBasicSail& sail, bool absolute) const
{
    // A relative length is a share of the width at the line's own height: 0.2 of a 40000 cut is
    // 8000. Moving the line along the luff therefore changes its absolute length.
    if (absolute)
        return m_lengthSettingAbs ? m_lengthAbs : m_lengthRel * GetLocalSailWidth(sail);
    if (!m_lengthSettingAbs)
        return m_lengthRel;
    const double width = GetLocalSailWidth(sail);
    // No width at the luff position: a fraction of it would be infinite.
    return width > 0.0 ? m_lengthAbs / width : m_lengthRel;
}

Point3i* CSailTrimLine::GetPointsTop(CBasicSail& sail, int& count) const { return GetPoints(sail, m_angle / 2, count); }

Point3i* CSailTrimLine::GetPointsBot(CBasicSail& sail, int& count) const
{
    return GetPoints(sail, -m_angle / 2, count);
}

// Aims a straight vector from the luff, lays its end on the surface, joins the two by a geodesic
// and passes that on with the wanted length. The array returned is the caller's; without a
// geodesic it is null with count 0.
Point3i* CSailTrimLine::GetPoints(CBasicSail& sail, double edgeAngle, int& count) const
{
    const double length = m_lengthSettingAbs ? m_lengthAbs : m_lengthRel * GetLocalSailWidth(sail);
    const Point3i onLuff = sail.GetLuffAt(LuffFraction(sail), 0);
    const Point3i start = sail.GetLuffSurfaceZ(onLuff.z, true);
    const Point3d luff = Point3d(sail.GetHead(true, MAST_MAX_BEND)) - Point3d(sail.GetOrigin(MAST_MAX_BEND));
    const Point3d u = luff * (1.0 / luff.norm());
    // Turned about the depth axis from the luff: square to it, aft, for an edge angle
    // of 0, towards the head for a positive one.
    const double theta = modelunits::kHalfPi - edgeAngle;
    const double c = std::cos(theta), s = std::sin(theta);
    // The turn keeps the unit length, so the vector is exactly as long as the line. For an upright
    // luff (0, 0, 1), length 5000 and edge angle 0.1, it is about (4975, 0, 499), mostly aft and
    // slightly up.
    const Point3d v = Point3d(u.x * c + u.z * s, u.y, -u.x * s + u.z * c) * length;
    SailSurface& surface = sail.GetSurface(0.0);
    Point3i end = Point3i(Point3d(start) + v);
    surface.GetOffset(end);
    int n = 0;
    Points line(surface.ComputeGeodesic(start, end, n, kGeodesicPower));
    if (!line || n < 1) {
        count = 0;
        return nullptr;
    }
    // The polyline may run from either end, and the nearer one decides whether it is turned round.
    // It must start at the luff, because the handle is placed on its first point.
    const Point3d first(line[0]);
    if ((first - Point3d(end)).norm() < (first - Point3d(start)).norm())
        std::reverse(line.get(), line.get() + n);
    // The length is applied again, since laying the end on the surface can leave the geodesic
    // longer or shorter than the straight vector.
    return GeomUtil::GetPointsFromPolyLine(line.get(), n, length, count);
}

void CSailTrimLine::Draw(Gdiplus::Graphics& g, ViewAxisType_t axis, Point2i origin, double scale, CBasicSail* sail,
                         int index, std::list<selectPoint*>* handles, bool mirror) const
{
    if (axis != kTrimLineSideView)
        return;
    int nt = 0, nb = 0;
    Points top(GetPointsTop(*sail, nt));
    Points bottom(GetPointsBot(*sail, nb));
    const Gdiplus::Color colour = sideview::Opaque(sail->GetTrimStripeCol());
    UiUtils::DrawCurve(g, top.get(), nt, colour, origin, scale, 1.0, mirror);
    UiUtils::DrawCurve(g, bottom.get(), nb, colour, origin, scale, 1.0, mirror);
    // The edges are drawn even without a handle list. The handle needs the top edge's first point,
    // so it is left out when that edge could not be built.
    if (handles == nullptr || !top || nt < 1)
        return;
    const GlobalSettings* settings = GetGlobalSettings();
    const int r = settings->GetSelectPointDisplayRadius();
    const Point2i s = sideview::ToScreen(top[0], origin, mirror ? -scale : scale, scale);
    handles->push_back(new selectPoint(s, Point2d(0, 0), r, index, axis_type{0}, object_type{kTrimLineObject}, 0));
    Gdiplus::Color marker = sideview::Opaque(settings->GetDataCPColour());
    UiUtils::DrawMarker(g, s.x, s.y, marker, r);
}

void CSailTrimLine::DrawToPanels(CSailCuttingPattern* pattern, CBasicSail* sail) const
{
    // Both edges go into the root zone, and each array is released when its owner leaves scope.
    CSailZone& zone = pattern->GetRootZone();
    int nt = 0, nb = 0;
    Points top(GetPointsTop(*sail, nt));
    zone.DrawLineDetail(top.get(), nt, -1.0, 0);
    Points bottom(GetPointsBot(*sail, nb));
    zone.DrawLineDetail(bottom.get(), nb, -1.0, 0);
}

void CSailTrimLine::UpdateUI(selectPoint* handle, Point2i origin, double scale, CBasicSail* sail, bool mirror,
                             double angle)
{
    // Head and tack on one screen row (a view scaled to nothing): the line stays.
    if (!luffdrag::HeightFraction(sail, handle->screenPoint.y, origin, scale, mirror, angle, m_luffPosRel))
        return;
    // The absolute form follows at once, so the drag holds whichever form governs: a fraction of
    // 0.25 on a luff of 12000 gives 3000. The length fields stay as they are.
    m_luffPosAbs = sail->GetLuffLength() * m_luffPosRel;
}
