// A patch as a small preview fitted into a pixel box, the limit arc round its corner,
// and where its corner lies on the sail's 2D view.
#include "patches/CSailPatch.h"

#include "geometry/curves/LuffCurve.h"
#include "patches/CPatchLayer.h"
#include "platform/GdiPlus.h"
#include "sail/CBasicSail.h"
#include "sail/details/CSailReefPoint.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

namespace {

// The preview leaves 10 pixels left of the corner, 20 below it and 30 in all across
// each direction.
constexpr int kPreviewLeft = 10;
constexpr int kPreviewBottom = 20;
constexpr int kPreviewMargin = 30;
// The corner's pixel position stands this much lower than the corner itself.
constexpr int kCornerDrop = 10;

// Halves go up for negative values too: 2.5 gives 3 and -2.5 gives -2.
int Round(double v) { return static_cast<int>(std::floor(v + 0.5)); }

double Degrees(double radians) { return radians * 180.0 / std::numbers::pi; }

const Gdiplus::Color kLimitRed(255, 255, 0, 0);

// The mirrored direction of an angle in [0, 2 pi).
double MirrorAngle(double t) { return t <= std::numbers::pi ? std::numbers::pi - t : 3.0 * std::numbers::pi - t; }

} // namespace

// Sorts a separate list, so m_layers keeps its stacking order; the pointers still refer to the
// patch's own plies. Plies that CompareLength ranks equal stay in stacking order.
std::vector<CPatchLayer*> CSailPatch::PliesLongestFirst() const
{
    std::vector<CPatchLayer*> plies;
    for (CPatchLayer* ply : m_layers)
        if (ply != nullptr)
            plies.push_back(ply);
    std::stable_sort(plies.begin(), plies.end(), CompareLength);
    return plies;
}

// Fits the longest ply only and returns the corner's pixel position and the pixels per unit. For a
// 230 by 130 box and a ply from x -40 to 360 and y 0 to 100, the ratios are 0.5 and 1, so the
// scale is 0.5 and the offset is (30, 110).
void CSailPatch::calc_offset_scale(int width, int height, Point2i& offset, double& scale)
{
    CPatchLayer* largest = nullptr;
    for (CPatchLayer* ply : m_layers)
        if (ply != nullptr && (largest == nullptr || ply->GetLength() > largest->GetLength()))
            largest = ply;
    Point2d min(0.0, 0.0);
    Point2d max(0.0, 0.0);
    if (largest != nullptr) {
        // The box is read from the outline, so the outline is brought up to date first.
        largest->UpdateOutline(false);
        largest->GetBoundingBox(min, max);
    }
    // The corner (0, 0) is always in the picture.
    min = Point2d::min(min, Point2d(0.0, 0.0));
    max = Point2d::max(max, Point2d(0.0, 0.0));
    const double dx = std::fabs(max.x - min.x);
    const double dy = std::fabs(max.y - min.y);
    // A ply flat in one direction is fitted by the other; a point keeps 1 pixel a unit.
    const double byX = (width - kPreviewMargin) / dx;
    const double byY = (height - kPreviewMargin) / dy;
    // A zero extent makes its quotient above infinite or not a number, so each quotient is used
    // only once its extent has proved positive.
    if (dx > 0.0 && dy > 0.0)
        scale = std::min(byY, byX);
    else if (dx > 0.0)
        scale = byX;
    else if (dy > 0.0)
        scale = byY;
    else
        scale = 1.0;
    offset = Point2i(kPreviewLeft, height - kPreviewBottom);
    if (min.x < 0.0)
        offset.x -= Round(min.x * scale);
    // Pixel y grows downwards: the negative product lifts the corner to make room for what lies
    // below it.
    if (min.y < 0.0)
        offset.y += Round(min.y * scale);
}

void CSailPatch::Draw(Gdiplus::Graphics& g, int width, int height)
{
    if (!GetValidPatchLocation() || m_layers.empty())
        return;
    Point2i offset;
    double scale = 1.0;
    calc_offset_scale(width, height, offset, scale);
    for (CPatchLayer* ply : m_layers)
        if (ply != nullptr)
            ply->Draw(g, offset, scale, nullptr, true, false, false);

    // A missing sail counts as a luff of 0, so the return below guards both the division by luff
    // and the later use of m_sail.
    const double luff = m_sail != nullptr ? m_sail->GetLuffLength() : 0.0;
    if (m_limit <= 0 || luff <= 0.0)
        return;
    const double limit = m_limit;
    // A temporary ply, never added to m_layers, that serves only to supply the angles of the two
    // edges at the limit's size.
    CPatchLayer corner(m_sail, this, limit / luff, limit / luff, CPatchLayer::Stack, true, false);
    corner.UpdateOutline(false);
    const double a1 = corner.GetEdge1Angle();
    const double a2 = corner.GetEdge2Angle();
    const Point2d v = Point2d(limit, 0.0).rotate(a1);
    double sweep = Degrees(a2 - a1);
    if (m_location == PatchLocation::Head) {
        const Point2d w = Point2d(limit, 0.0).rotate(a2) - Point2d(m_sail->GetHeadBoardWidth() / luff * 100.0, 0.0);
        // Rounding can push the cosine slightly past 1, where acos has no result.
        sweep = -Degrees(std::acos(std::clamp(w.scalar_prod_angle(v), -1.0, 1.0)));
    }
    const Gdiplus::Pen red(kLimitRed, 1.0f);
    const int side = Round(limit * scale);
    g.DrawArc(&red, offset.x + Round(v.x * scale), offset.y - Round(v.y * scale), side, side,
              static_cast<Gdiplus::REAL>(Degrees(a1)), static_cast<Gdiplus::REAL>(sweep));
}

void CSailPatch::DrawLimit(Gdiplus::Graphics& g, Point2i offset, double scale, bool mirror)
{
    if (m_limit <= 0 || m_sail == nullptr)
        return;
    const double s = mirror ? -scale : scale;
    const double limit = m_limit;
    const double luff = m_sail->GetLuffLength();
    const double size = luff > 0.0 ? limit / luff : 0.0;
    CPatchLayer corner(m_sail, this, size, size, CPatchLayer::Stack, true, false);
    // The absolute sizes replace the shares given above, which are 0 when the luff has no length.
    corner.SetWidthAbs(limit);
    corner.SetLengthAbs(limit);
    corner.UpdateOutline(false);
    double a1 = corner.GetEdge1Angle();
    double a2 = corner.GetEdge2Angle();
    if (mirror) {
        // Mirroring also reverses the order of the edges, so each takes the other's mirrored
        // angle. Edges at 90 and 0 degrees become 180 and 90, and the sweep stays 90.
        const double m1 = MirrorAngle(a2);
        const double m2 = MirrorAngle(a1);
        a1 = m1;
        a2 = m2;
    }
    Point2d v = Point2d(limit, 0.0).rotate(a1);
    double sweep = Degrees(a1 - a2);
    // This must precede the loop: adding 360 to minus infinity would never end it.
    if (!std::isfinite(sweep))
        return;
    // Whole turns are added until the sweep is not negative, so -270 becomes 90; GDI+ draws
    // positive sweeps clockwise.
    while (sweep < 0.0)
        sweep += 360.0;
    const bool head = m_location == PatchLocation::Head;
    if (head) {
        const double board = m_sail->GetHeadBoardWidth();
        Point2d w = Point2d(limit, 0.0).rotate(a2);
        w.x -= board;
        // The sweep is measured before v is shifted by the headboard width; the start angle is
        // then taken from the shifted v.
        sweep = Degrees(w.angle_between(v));
        v.x += board;
        a1 = v.get_angle();
    }
    const int R = Round(limit * scale);
    int n = 0;
    // The arc is centred on the first point of an edge, or on the corner if that edge has no
    // points. A mirrored head uses edge 1 instead of edge 2.
    Point2d* edge = head && mirror ? corner.GetEdge1Points(n) : corner.GetEdge2Points(n);
    const Point2d centre = edge != nullptr && n > 0 ? edge[0] : Point2d(0.0, 0.0);
    const int X = Round(s * centre.x);
    const int Y = Round(centre.y * scale);
    const Gdiplus::Pen red(kLimitRed, 1.0f);
    // GDI+ takes the circle's enclosing square and clockwise angles, hence the centre less R,
    // sides of 2 * R and 360 minus the angle. A start of 90 degrees becomes 270, the top of the
    // circle.
    g.DrawArc(&red, offset.x + X - R, offset.y - R - Y, 2 * R, 2 * R, static_cast<Gdiplus::REAL>(360.0 - Degrees(a1)),
              static_cast<Gdiplus::REAL>(sweep));
}

Point2i CSailPatch::get_patch_offset(Point2i offset, double scale, bool /*unused*/)
{
    // Stays at the origin without a sail, for a reef index with no reef and for places not listed
    // below.
    Point3i at(0, 0, 0);
    if (m_sail != nullptr) {
        switch (static_cast<int>(m_location)) {
        case PatchLocation::Head:
            at = m_sail->GetHead(true, MAST_MAX_BEND);
            break;
        case PatchLocation::Tack:
        case 9:
            at = m_sail->GetOrigin(MAST_MAX_BEND);
            break;
        case PatchLocation::Clew:
            at = m_sail->GetClew();
            break;
        case PatchLocation::ReefLuff:
            // GetLuffAt supplies only the height here; the point itself is read from the luff
            // curve at that height.
            if (CSailReefPoint* reef = ReefAt(m_reefNum))
                at = m_sail->GetLuffBCurve().GetPointAtZ(m_sail->GetLuffAt(reef->GetLuffPos() / 100.0, 0).z);
            break;
        case PatchLocation::ReefLeech:
            if (CSailReefPoint* reef = ReefAt(m_reefNum))
                at = m_sail->GetLeechAt(reef->GetLeechPos() / 100.0, 0);
            break;
        case PatchLocation::Cunningham:
            at = m_sail->GetLuffAt(m_sail->GetCunninghamHeight() / 100.0, 0);
            break;
        case PatchLocation::Throat:
            at = m_sail->GetThroat();
            break;
        case PatchLocation::Peak:
            at = m_sail->GetHeadAt(1.0);
            break;
        default:
            break;
        }
    }
    // The view shows x across and z up, and y is dropped. With offset (50, 300), scale 0.1 and a
    // corner at x 1000, z 2000, the result is (150, 110).
    return Point2i(offset.x + Round(at.x * scale), offset.y - Round(at.z * scale) + kCornerDrop);
}
