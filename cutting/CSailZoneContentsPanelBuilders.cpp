// The seam lines of vertical and fan zones (a seam may end on any two of the zone's
// four boundaries) and the three-sided panels above a zone's last seam at the head.
#include "cutting/CSailZoneContents.h"

#include "cutting/CSailZone.h"
#include "cutting/FiberRadialPanel2d.h"
#include "cutting/RadialPanel2d.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/NewArray.h"
#include "geometry/SailSurface.h"
#include "platform/MessageSink.h"
#include "sail/CBasicSail.h"

#include <algorithm>
#include <memory>
#include <vector>

// Builds seam lines across a zone and closes the panels between such a line and the zone's top
// corners. A cut's four percentages become two end points on the zone's edges, which are joined on
// the sail's surface by a geodesic or a shaped curve. The head panel builders take a finished line
// as one side, complete the outline with pieces of the top and side edges, and pass the panel to
// FinishHeadPanel for development. Lines and panels are returned as new objects that the caller
// owns.
bool CSailZoneContents::SHAPE_ON_ZONE_SEAM_ADDS_TRIANGLES = false;

namespace {

using Edge = std::vector<Point3i>;

int Count(const Edge& e) { return static_cast<int>(e.size()); }
Point3i* Data(Edge& e) { return e.empty() ? nullptr : e.data(); }

// The point at that fraction of an edge's length; the origin for a missing edge.
Point3i At(Edge& edge, double length, double fraction)
{
    if (edge.empty())
        return Point3i();
    return GeomUtil::PointOnPolyLine(edge.data(), Count(edge), fraction * length);
}

// The piece of an edge between two arc lengths (either order).
Edge Piece(Edge& edge, double s0, double s1)
{
    // An empty edge gives an empty piece, and the panel builders then leave that side out.
    if (edge.empty())
        return {};
    int m = 0;
    return newarray::Take(GeomUtil::GetPointsFromPolyLine(edge.data(), Count(edge), s0, s1, m), m);
}

bool SpinType(const CBasicSail* sail)
{
    return sail != nullptr &&
           (sail->GetSailType() == CBasicSail::Spinnaker || sail->GetSailType() == CBasicSail::Asym);
}

} // namespace

// A null array or negative count is taken as empty, and two empty inputs give null. The inputs are
// not freed.
Point3i* CSailZoneContents::concat_points(Point3i* a, int na, Point3i* b, int nb)
{
    na = a != nullptr ? std::max(na, 0) : 0;
    nb = b != nullptr ? std::max(nb, 0) : 0;
    if (na + nb <= 0)
        return nullptr;
    Edge joined(a, a + na);
    joined.insert(joined.end(), b, b + nb);
    int n = 0;
    return newarray::Copy(joined, n);
}

RadialPanel2d* CSailZoneContents::NewRadialPanel() const
{
    if (m_fiberMode)
        return new FiberRadialPanel2d(m_fiberHeadKey);
    return new RadialPanel2d();
}

// ---- Seam lines.

Point3i* CSailZoneContents::get_vertical_end_points(CSailZone*, Point2d topLeft, Point2d bottomRight, int& n)
{
    // The values are fractions from 0 to 1, and 0 means that the seam does not meet that edge. The
    // edges are tried in the order top, luff, bottom, leech, and the first two that are met give
    // the ends.
    const double t = topLeft.x, l = topLeft.y, b = bottomRight.x, r = bottomRight.y;
    const auto top = [&] { return At(m_top, m_topLength, t); };
    const auto luff = [&] { return At(m_luffSide, m_luffLength, l); };
    const auto bottom = [&] { return At(m_bottom, m_bottomLength, b); };
    const auto leech = [&] { return At(m_leechSide, m_leechLength, r); };
    const Point3i topStart = m_top.empty() ? Point3i() : m_top.front();
    Point3i p0, p1;
    if (t != 0.0) {
        p0 = top();
        p1 = l != 0.0 ? luff() : (b != 0.0 ? bottom() : leech());
    } else if (l != 0.0) {
        p0 = luff();
        p1 = b != 0.0 ? bottom() : leech();
    } else if (b != 0.0) {
        // A seam that meets only the bottom or only the leech is taken to start at the top edge's
        // first point: bottom 0.4 with the rest 0 runs from there to 40% along the bottom.
        p0 = r != 0.0 ? leech() : topStart;
        p1 = bottom();
    } else if (r != 0.0) {
        p0 = topStart;
        p1 = leech();
    } else {
        MessageBoxA(nullptr,
                    "CSailZoneContents::get_vertical_end_points()\nVertical panel only has one edge intersection",
                    "Error", MB_OK);
        n = 0;
        return nullptr;
    }
    const Point3i ends[2] = {p0, p1};
    return newarray::Copy(ends, n);
}

Point3i* CSailZoneContents::get_vertical_cut_points(CSailZone* zone, CSailCut* cut, int& n)
{
    n = 0;
    if (cut == nullptr || m_sail == nullptr)
        return nullptr;
    const Point2d tl = cut->GetTopLeft() / 100.0;
    const Point2d br = cut->GetBottomRight() / 100.0;
    int ne = 0;
    // Owns the two points, so each return below frees them.
    std::unique_ptr<Point3i[]> ends(get_vertical_end_points(zone != nullptr ? zone : m_parentZone, tl, br, ne));
    if (ends == nullptr || ne == 0)
        return nullptr;

    const double bottom = br.x, left = tl.y;
    double exponent = 1.0, angle = 0.0;
    if (SpinType(m_sail)) {
        exponent = 0.8;
        if (zone != nullptr) {
            Point2d ztl, zbr;
            zone->GetBottomCut(ztl, zbr);
            // The zone's bottom cut selects the side of the sail, -45 or +45 degrees. A fan seam
            // always takes that angle, but a vertical seam takes it only on the matching half of
            // the bottom: where both cut positions are nonzero, 0.7 gives -45 degrees and 0.3
            // gives 0.
            const bool fanStyle = m_style == PanelEnums::ZONE_FAN_CUT;
            if (ztl.x != 0.0 && zbr.x != 0.0)
                angle = bottom > 0.5 || fanStyle ? -modelunits::kPi / 4.0 : 0.0;
            else
                angle = bottom < 0.5 || fanStyle ? modelunits::kPi / 4.0 : 0.0;
        }
    } else if (m_sail->GetSailType() == CBasicSail::Dhow) {
        angle = modelunits::kPi / 4.0;
    }

    SailSurface& surface = m_sail->GetSurface(angle);
    Point3i p0 = ends[0], p1 = ends[1];
    surface.GetOffset(p0);
    surface.GetOffset(p1);

    const bool fan = m_style == PanelEnums::ZONE_FAN_CUT;
    const bool vertical = m_style == PanelEnums::ZONE_VERTICAL;
    int count = 0;
    Point3i* raw = nullptr;
    bool reverse = false;
    if (cut->IsUserCustomCurved()) {
        CEditableCurve scaled(cut->GetCustomCurve());
        // The local copy is stretched to the distance between the two ends, leaving the cut's own
        // curve at its stored size.
        scaled.Scale((Point3d(p0) - Point3d(p1)).norm(), true);
        if (vertical && bottom == 0.0) {
            raw = surface.ComputeSurfaceCurve(p0, p1, scaled, count, exponent, false);
            reverse = true;
        } else {
            raw = surface.ComputeSurfaceCurve(p1, p0, scaled, count, exponent, fan && left == 0.0 && bottom != 0.0);
        }
    } else if (cut->IsUserCurved()) {
        if (fan && left == 0.0 && bottom != 0.0)
            raw = surface.ComputeSurfaceCurve(p1, p0, cut->GetPosition(), cut->GetDepth(), count, exponent,
                                              p0.x <= p1.x);
        else
            raw = surface.ComputeSurfaceCurve(p0, p1, cut->GetPosition(), cut->GetDepth(), count, exponent,
                                              p0.x > p1.x);
        reverse = true;
    } else {
        raw = surface.ComputeGeodesic(p1, p0, count, exponent);
    }
    Edge line = newarray::Take(raw, count);
    // Curves computed from p0 to p1 are turned to start at p1, as the geodesic does; fan lines get
    // their final direction from the x test below.
    if (reverse)
        std::reverse(line.begin(), line.end());
    if (line.empty())
        return nullptr;
    // A fan line must start at its smaller x. A vertical line that meets the luff must start at
    // p1, and the 5 units of slack allow for a computed end that is not exactly on that point.
    if (fan && line.front().x > line.back().x)
        std::reverse(line.begin(), line.end());
    else if (vertical && left != 0.0 && (Point3d(line.front()) - Point3d(p1)).norm() > 5.0)
        std::reverse(line.begin(), line.end());
    return newarray::Copy(line, n);
}

Point3i* CSailZoneContents::GetVerticalCutPoints(CSailCut* cut, int& n)
{
    // The parent zone supplies the bottom cut that sets the angle on a spinnaker or asymmetric;
    // without a zone that angle stays 0.
    return get_vertical_cut_points(m_parentZone, cut, n);
}

// ---- The three-sided head panels.

Panel2d* CSailZoneContents::build_new_fan_panel_triangular_head(Point3i* points, int n, double top, double right,
                                                                bool curved, CBasicSail* sail)
{
    if (!(right > 0.0 && top > 0.0) || points == nullptr || n <= 0 || sail == nullptr)
        return nullptr;
    Edge seam(points, points + n);
    std::unique_ptr<RadialPanel2d> panel(NewRadialPanel());

    // The left side is the rest of the top edge beyond the seam: with top 0.6 and a length of 1000
    // it runs from 600 to 1000. The seam must therefore start at the top and end on the leech.
    Edge left = Piece(m_top, m_topLength * top, m_topLength);
    if (left.size() > 1) {
        left.front() = seam.front();
        panel->SetLeftPoints(Data(left), Count(left));
        if (m_topCurved)
            panel->SetLeftCurved(true);
    }
    panel->SetRightPoints(Data(seam), Count(seam));
    if (curved)
        panel->SetRightCurved(true);
    Edge leech = Piece(m_leechSide, m_leechLength * right, m_leechLength);
    if (leech.size() > 1) {
        // The joints reuse the neighbouring sides' exact points, so rounding in the cut pieces
        // cannot leave gaps in the outline.
        leech.front() = seam.back();
        if (!left.empty())
            leech.back() = left.back();
        panel->AddRightPoints(Data(leech), Count(leech), false);
    }
    return FinishHeadPanel(panel.release(), sail);
}

Panel2d* CSailZoneContents::build_new_fan_panel_triangular_head_luff(Point3i* points, int n, double top, double left,
                                                                     bool curved, CBasicSail* sail)
{
    if (!(left > 0.0 && top > 0.0) || points == nullptr || n <= 0 || sail == nullptr)
        return nullptr;
    Edge seam(points, points + n);
    std::unique_ptr<RadialPanel2d> panel(NewRadialPanel());

    // Here the seam must run from the luff to the top, since the luff above it forms the left side
    // and the right side goes on from the seam's last point.
    Edge luff = Piece(m_luffSide, m_luffLength * left, m_luffLength);
    if (luff.size() > 1)
        panel->SetLeftPoints(Data(luff), Count(luff));
    panel->SetRightPoints(Data(seam), Count(seam));
    if (curved)
        panel->SetRightCurved(true);
    Edge head = Piece(m_top, 0.0, m_topLength * top);
    if (head.size() > 2) {
        // The piece was taken from the luff corner towards the seam, so it is turned round to
        // continue from the seam's end back to that corner.
        std::reverse(head.begin(), head.end());
        head.front() = seam.back();
        if (luff.size() > 1)
            head.back() = luff.back();
        panel->AddRightPoints(Data(head), Count(head), false);
    }
    return FinishHeadPanel(panel.release(), sail);
}

// Takes over the released panel and returns the same object. The flags are set before DevelopPanel
// runs, and the angle recorded afterwards is the one its surface was chosen with.
Panel2d* CSailZoneContents::FinishHeadPanel(RadialPanel2d* panel, CBasicSail* sail)
{
    if (IsHead())
        panel->SetHead(true);
    if (IsLeech())
        panel->SetLeech(true);
    panel->SetTriangularGaffHeadPanel(true);
    const double alpha = SpinType(m_sail) ? -modelunits::kPi / 4.0 : 0.0;
    panel->DevelopPanel(!m_isDrawing, sail->GetSurface(alpha), SpinType(sail), false);
    panel->SetSurfaceAlpha(alpha);
    return panel;
}
