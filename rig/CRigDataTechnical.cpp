// Technical drawings of one mast of the rig: the side, plan and front views on a
// GDI+ surface at a device origin and scale, the side and front views into a DXF
// drawing in model units, the filled side silhouette, and the mast outlines they
// are drawn from. Each drawing is made in the bend state asked for and leaves the
// rig in the state it found.
#include "rig/CRigData.h"

#include "exchange/DXFRender2D.h"
#include "geometry/ModelRounding.h"
#include "platform/GdiPlus.h"
#include "rig/CMastData.h"
#include "rig/CRigDiamond.h"
#include "rig/CRigGaff.h"
#include "rig/CRigSpreader.h"
#include "rig/CRigTrack.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <algorithm>
#include <cmath>

using modelunits::truncate;
using modelunits::roundHalfUp;

namespace {

// A straight mast's outline is drawn through this many heights.
constexpr int kStraightMastPoints = 50;
// Sheet and guy points: a disc this wide in model units, plus 5 device units.
constexpr double kSheetMarkSize = 10000.0;
constexpr double kSheetMarkExtra = 5.0;
// Spreader marks of the silhouette: pen width and the overhang past the mast, in
// device units.
constexpr Gdiplus::REAL kSpreaderMarkWidth = 5.0f;
constexpr int kSpreaderMarkOverhang = 8;
// The white fill of the plan view's sections keeps this many device units of the
// outline on each side.
constexpr double kPlanOutlineWidth = 2.0;
// Size of the spreader angle numbers: this fraction of the mast height.
constexpr double kAngleTextFraction = 0.005;

const Gdiplus::Color kBlack(255, 0, 0, 0);
const Gdiplus::Color kWhite(255, 255, 255, 255);

// Rounds to the nearest device unit, so positions and sizes in the views below share one rounding
// rule.
int Scaled(double v, double scale) { return roundHalfUp(scale * v); }

// Drawing coordinates (a across, b up) to device units.
Gdiplus::Point Device(Point2i origin, double scale, double a, double b)
{
    // Device y grows downwards, so b is subtracted. With origin (100, 500) and scale 0.01, the
    // point (2000, 10000) lands on (120, 400).
    return Gdiplus::Point(origin.x + Scaled(a, scale), origin.y - Scaled(b, scale));
}

void Line(Gdiplus::Graphics& g, const Gdiplus::Pen& pen, Point2i origin, double scale, Point2d a, Point2d b)
{
    g.DrawLine(&pen, Device(origin, scale, a.x, a.y), Device(origin, scale, b.x, b.y));
}

std::vector<Gdiplus::Point> DevicePolygon(const std::vector<Point2d>& outline, Point2i origin, double scale)
{
    std::vector<Gdiplus::Point> out;
    for (const Point2d& p : outline)
        out.push_back(Device(origin, scale, p.x, p.y));
    return out;
}

Point2d XZ(const Point3i& p) { return Point2d(p.x, p.z); }

// The rig's bend state for the time of one drawing; the one found is put back.
class BendStateScope {
public:
    // m_found takes the old state in the initialiser list, before the body sets the new one. The
    // destructor then puts it back on every way out of the drawing, early returns included.
    BendStateScope(CRigData& rig, ActiveMast s) : m_rig(rig), m_found(rig.GetActiveMast()) { rig.SetActiveMast(s); }
    ~BendStateScope() { m_rig.SetActiveMast(m_found); }
    // A copy would put the state back a second time, possibly in the middle of another drawing, so
    // copying is ruled out.
    BendStateScope(const BendStateScope&) = delete;
    BendStateScope& operator=(const BendStateScope&) = delete;

private:
    CRigData& m_rig;
    ActiveMast m_found;
};

// The spreader sets, diamonds and jumpers of one mast, in that order, with the owner
// they draw for.
struct MastStruts {
    // Null means that the struts belong to the rig itself, and DrawTechnical then passes the rig
    // as their owner.
    CMastData* extra = nullptr;
    std::vector<CRigSpreader*> sets;

    template <class... Args>
    void DrawTechnical(CRigData& rig, Args&&... args) const
    {
        // The arguments are passed on as plain names, not forwarded, because the same ones serve
        // each strut in turn. Moving from them would leave the later struts with emptied values.
        for (CRigSpreader* s : sets) {
            if (extra)
                s->DrawTechnical(extra, args...);
            else
                s->DrawTechnical(&rig, args...);
        }
    }
};

MastStruts StrutsOf(CRigData& rig, int mast)
{
    MastStruts out;
    // A null CMastData for a higher index also leaves extra null, so the rig's own struts are then
    // collected.
    out.extra = mast > 0 ? rig.GetMastData(mast - 1) : nullptr;
    // The generic parameter accepts lists of different pointer types, as long as each converts to
    // CRigSpreader*. Only pointers are copied, so the result must not outlive the struts in the
    // lists.
    auto add = [&out](const auto& list) { out.sets.insert(out.sets.end(), list.begin(), list.end()); };
    if (out.extra) {
        add(out.extra->GetSpreaders());
        add(out.extra->GetDiamonds());
        add(out.extra->GetJumpers());
    } else {
        add(rig.GetSpreaders());
        add(rig.GetDiamonds());
        add(rig.GetJumpers());
    }
    return out;
}

// The mast line's direction at point i of n.
Point3i Tangent(const std::vector<Point3i>& p, size_t i)
{
    const size_t n = p.size();
    // The foot is taken as upright whatever the bend, which keeps the bottom edge of an outline
    // level.
    if (i == 0 || n < 2)
        return Point3i(0, 0, 1);
    // An inner point takes the direction between its two neighbours, so the outline turns smoothly
    // through it. Neighbours at (0, 0, 0) and (40, 0, 2000) give (40, 0, 2000). The last point has
    // only the one below it to measure from.
    if (i + 1 < n)
        return p[i + 1] - p[i - 1];
    return p[n - 1] - p[n - 2];
}

// The unit vector (a, b), or straight up the drawing where a point repeats and gives
// no direction.
Point2d Unit(double a, double b, Point2d fallback)
{
    // The length is tested before dividing, since two equal points give a zero vector. The callers
    // pass (-1, 0) as the fallback, which is the normal of an upright mast.
    const double length = std::sqrt(a * a + b * b);
    return length > 0.0 ? Point2d(a / length, b / length) : fallback;
}

// The wires of the whole rig as the drawings show them, in the current bend state.
RigCables DrawnWires(CRigData& rig) { return rig.rigCables(false, nullptr); }

// The wires in the order of their mid points' y, equal ones keeping their order.
std::vector<RigCable> ByMidPointY(const RigCables& wires)
{
    // Sorts a copy, so the cable set passed in keeps its own order.
    std::vector<RigCable> sorted = wires.getRigCables();
    std::stable_sort(sorted.begin(), sorted.end(), RigCables::MidPointComparatorY);
    return sorted;
}

} // namespace

// ---------------------------------------------------------------------- outlines

std::vector<Point2d> CRigData::GetMastOutlinePointsXZ(int mast, ActiveMast s, bool straight)
{
    // GetNumMasts() itself is a valid index, because mast 0 is the main mast and the further ones
    // start at 1.
    if (mast < 0 || mast > GetNumMasts())
        return {};
    const int base = GetMastBase(mast);
    const int dx = GetMastOffset(mast);
    std::vector<Point3i> pts;
    if (straight) {
        const double height = GetMastHeight(mast);
        // Dividing by one less than the count puts the last point exactly on the mast height. At
        // 9800 the step is 200: i = 1 gives 200 and i = 49 gives 9800.
        for (int i = 0; i < kStraightMastPoints; ++i)
            pts.emplace_back(0, 0, truncate(height * i / (kStraightMastPoints - 1)));
    } else {
        int count = 0;
        Point3i* tube = GetMastPointsFromBase(mast, s, count);
        // The points are copied at once, so the rest of the method works on its own list and not
        // on the returned pointer.
        pts.assign(tube, tube + count);
    }
    const size_t n = pts.size();
    // The first half holds the front edge from foot to top and the second half the aft edge from
    // top to foot, so the points go round the mast without crossing. Other methods rely on this
    // order to find the masthead.
    std::vector<Point2d> outline(2 * n);
    for (size_t i = 0; i < n; ++i) {
        const Point2d q(pts[i].x + dx, pts[i].z + base);
        const Point3i t = Tangent(pts, i);
        // The mast line's direction turned a quarter towards the bow: an upright (0, 1000) gives
        // (-1, 0).
        const Point2d u = Unit(-t.z, t.x, Point2d(-1.0, 0.0));
        // The mast line is the aft edge here, so the whole section depth goes on the forward side.
        // A section 200 deep at x = 0 has its front at x = -200. The lookup takes a height that
        // includes the mast base.
        const double depth = GetMastSectionLongAtZRef(mast, pts[i].z + base);
        outline[i] = Point2d(q.x + depth * u.x, q.y + depth * u.y);
        // Fills from the back so that the aft edge runs downwards. With 50 points the foot goes to
        // 99 and the top to 50, right after the front edge's top at 49.
        outline[2 * n - 1 - i] = q;
    }
    return outline;
}

// The front view's counterpart of the XZ outline. The mast line is the middle of the section here,
// and the last parameter is ignored, so the tube's own points are used in either case.
std::vector<Point2d> CRigData::GetMastOutlinePointsYZ(int mast, ActiveMast s, bool)
{
    if (mast < 0 || mast > GetNumMasts())
        return {};
    const int base = GetMastBase(mast);
    int count = 0;
    Point3i* tube = GetMastPointsFromBase(mast, s, count);
    const std::vector<Point3i> pts(tube, tube + count);
    const size_t n = pts.size();
    std::vector<Point2d> outline(2 * n);
    for (size_t i = 0; i < n; ++i) {
        const Point2d q(pts[i].y, pts[i].z + base);
        const Point3i t = Tangent(pts, i);
        // Half the width goes to each side along the normal, so an upright section 120 wide
        // reaches from -60 to 60.
        const double half = GetMastSectionTranAtZRef(mast, pts[i].z + base) / 2;
        const Point2d v = Unit(-t.z, t.y, Point2d(-1.0, 0.0));
        outline[i] = Point2d(q.x + half * v.x, q.y + half * v.y);
        outline[2 * n - 1 - i] = Point2d(q.x - half * v.x, q.y - half * v.y);
    }
    return outline;
}

// ---------------------------------------------------------------------- GDI+ views

void CRigData::DrawRigTechnical(Gdiplus::Graphics& g, Point2i origin, double scale, int mast, ActiveMast s,
                                PlaneAxis axis)
{
    // A mast index that names no mast has nothing to draw.
    if (mast < 0 || mast > GetNumMasts())
        return;
    // The views called here do not test the mast index themselves, so the check above must come
    // first. An axis other than these three draws nothing.
    switch (axis) {
    case PLANE_XZ:
        DrawRigTechnicalXZ(g, origin, scale, mast, s, axis);
        break;
    case PLANE_XY:
        DrawRigTechnicalXY(g, origin, scale, mast, s, axis);
        break;
    case PLANE_YZ:
        DrawRigTechnicalYZ(g, origin, scale, mast, s, axis);
        break;
    default:
        break;
    }
}

void CRigData::DrawRigTechnicalXZ(Gdiplus::Graphics& g, Point2i origin, double scale, int mast, ActiveMast s,
                                  PlaneAxis)
{
    // Comes first because the struts and wires further down are drawn in the rig's current bend
    // state, not in one passed to them.
    const BendStateScope state(*this, s);
    const Gdiplus::Pen pen(kBlack, 1.0f);
    const std::vector<Point2d> outline = GetMastOutlinePointsXZ(mast, s, false);
    const std::vector<Gdiplus::Point> polygon = DevicePolygon(outline, origin, scale);
    g.DrawPolygon(&pen, polygon.data(), static_cast<INT>(polygon.size()));

    const int base = GetMastBase(mast);
    const int boomHeight = GetBoomHeight(mast);
    const int boomLength = GetBoomLength(mast);
    Point3i p1 = GetMastPositionAt(mast, boomHeight, false, s);
    // The boom's lower edge starts from the mast's position one section height further down, so on
    // a bent mast the two edges can start at different x.
    Point3i p2 = GetMastPositionAt(mast, boomHeight - GetBoomSection(mast).y, false, s);
    // The positions come back without the mast's base height, which is added before they are
    // drawn.
    p1.z += base;
    p2.z += base;
    Line(g, pen, origin, scale, XZ(p1), Point2d(p1.x + boomLength, p1.z));
    Line(g, pen, origin, scale, XZ(p2), Point2d(p2.x + boomLength, p2.z));
    // Closes the aft end of the boom. The forward end stays open against the mast.
    Line(g, pen, origin, scale, Point2d(p1.x + boomLength, p1.z), Point2d(p2.x + boomLength, p2.z));

    // The last argument names the view for the struts and the wires alike: 0 for the side, 1 for
    // the plan and 2 for the front.
    StrutsOf(*this, mast).DrawTechnical(*this, g, origin, scale, 0);
    if (CRigGaff* gaff = GetGaffData(mast))
        gaff->DrawTechnical(g, origin, scale, this, 1, 0);

    const GlobalSettings* settings = GetGlobalSettings();
    // The pole, tracks and sheet points are taken from the main mast's data, so the side views of
    // the other masts leave them out.
    if (mast == 0) {
        if (m_spinPoleHeight != 0 || m_spinPoleLength != 0) {
            // The pole's drawn thickness is half the mast's fore-and-aft section at the pole
            // height. A section of 200 puts the lower edge 100 below the upper one.
            const int r = GetMastSectionLongAt(0, m_spinPoleHeight) / 2;
            const Point3i start = GetSpinPoleStartPoint(0);
            const Point3i end = GetSpinPoleEndPoint(0, false);
            Line(g, pen, origin, scale, XZ(start), XZ(end));
            Line(g, pen, origin, scale, XZ(end), Point2d(end.x, end.z - r));
            Line(g, pen, origin, scale, Point2d(end.x, end.z - r), Point2d(start.x, start.z - r));
        }
        if (settings && settings->GetRigTechnicalViewTracks())
            for (CRigTrack* track : m_tracks)
                track->Draw(this, g, origin, scale, 0);
        if (settings && settings->GetRigTechnicalViewSheet()) {
            const Gdiplus::SolidBrush brush(kBlack);
            // The fixed part keeps the disc visible at small scales: at 0.001 it is 10 + 5 = 15
            // device units wide.
            const int d = static_cast<int>(scale * kSheetMarkSize + kSheetMarkExtra);
            for (const Point3i& q : {GetSpinSheetPoint(), GetSpinGuySheetPoint()}) {
                // A point on a plane of the frame (the centre line, the waterline) is
                // a point not set.
                if (q.x == 0 || q.y == 0 || q.z == 0)
                    continue;
                const Gdiplus::Point at = Device(origin, scale, q.x, q.z);
                // FillEllipse takes the top left corner of the box, so half the width comes off to
                // centre the disc on the point.
                g.FillEllipse(&brush, at.X - d / 2, at.Y - d / 2, d, d);
            }
        }
    }

    // The main boom's height and length gate the vang and the sheet on each mast, not just on mast
    // 0.
    if (m_boomHeight > 0 && m_boomLength > 0) {
        // The vang is measured against the main boom's length on every mast.
        const Point2d vang = GetVengOffset(mast);
        if (vang.x > 0 && vang.x < m_boomLength)
            Line(g, pen, origin, scale, XZ(GetVangPos(mast)), XZ(GetVangBoomPos(false, mast)));
        // The sheet is held against this mast's own boom. An offset of 0, or one at or past the
        // boom's end, draws nothing.
        const double sheet = GetSheetBoomOffset(mast);
        if (sheet > 0 && sheet < GetBoomLength(mast))
            Line(g, pen, origin, scale, XZ(GetSheetBoomPos(false, mast)), XZ(GetSheetHullPos(mast)));
    }

    if (!outline.empty()) {
        // With 2n points the middle index is n, the aft edge's top, so the crane line starts at
        // the masthead and runs aft from there.
        const Point2d top = outline[outline.size() / 2];
        Line(g, pen, origin, scale, top, Point2d(top.x + GetCraneLength(mast), top.y));
    }
    DrawnWires(*this).GetRigCablesByMastIndex(mast).DrawTechnical(g, origin, scale, 0);
}

void CRigData::DrawRigTechnicalYZ(Gdiplus::Graphics& g, Point2i origin, double scale, int mast, ActiveMast s,
                                  PlaneAxis)
{
    const Gdiplus::Pen pen(kBlack, 2.0f);
    const std::vector<Gdiplus::Point> polygon = DevicePolygon(GetMastOutlinePointsYZ(mast, s, false), origin, scale);
    g.DrawPolygon(&pen, polygon.data(), static_cast<INT>(polygon.size()));
    // The outline above was given the bend state as an argument. The wires and struts below read
    // the rig's, so it has to be set by this point.
    const BendStateScope state(*this, s);
    DrawnWires(*this).GetRigCablesByMastIndexExclusive(mast).DrawTechnical(g, origin, scale, 2);
    StrutsOf(*this, mast).DrawTechnical(*this, g, origin, scale, 2);
    // The main mast's tracks show in the front view of every mast.
    const GlobalSettings* settings = GetGlobalSettings();
    if (settings && settings->GetRigTechnicalViewTracks())
        for (CRigTrack* track : m_tracks)
            track->Draw(this, g, origin, scale, 2);
}

void CRigData::DrawRigTechnicalXY(Gdiplus::Graphics& g, Point2i origin, double scale, int mast, ActiveMast s,
                                  PlaneAxis)
{
    const BendStateScope state(*this, s);
    const MastStruts struts = StrutsOf(*this, mast);
    // The struts, their wires and the gaff are drawn before the mast, so that the white fill of
    // the sections covers whatever passes beneath them.
    struts.DrawTechnical(*this, g, origin, scale, 1);
    if (struts.extra) {
        struts.extra->GetRigCableSpreaders().DrawTechnical(g, origin, scale, 1);
        struts.extra->GetRigCableDiamonds().DrawTechnical(g, origin, scale, 1);
    } else {
        rigCables_Spreaders().DrawTechnical(g, origin, scale, 1);
        // The rig's diamond wires come as a list of cable sets, each drawn in turn.
        for (RigCables& wires : rigDiamondCables())
            wires.DrawTechnical(g, origin, scale, 1);
    }

    const Gdiplus::Pen pen(kBlack, 2.0f);
    const Gdiplus::SolidBrush white(kWhite);
    int count = 0;
    Point3i* tube = GetMastPointsFromBase(mast, s, count);
    const std::vector<Point3i> pts(tube, tube + count);
    const int dx = GetMastOffset(mast);
    if (CRigGaff* gaff = GetGaffData(mast))
        gaff->DrawTechnical(g, origin, scale, this, 1, 1);

    if (GetRigUseSectionLib()) {
        // The library outline of every section stacked up the mast; the white fill two
        // device units inside each leaves only the outer silhouette drawn.
        const CString name = GetMastSectionLibName(mast);
        auto ring = [&](const Point3i& m, const std::vector<Point3f>& outline) {
            std::vector<Gdiplus::Point> out;
            for (const Point3f& a : outline) {
                // The shifted point is rounded in model units first and scaled afterwards. In this
                // view y runs across the sheet and x up it.
                const double x = roundHalfUp(m.x + a.x) + dx;
                const double y = roundHalfUp(m.y + a.y);
                out.emplace_back(origin.x + Scaled(y, scale),
                                 origin.y + roundHalfUp(-(scale * x)));
            }
            return out;
        };
        std::vector<Point3f> outer;
        // The outline is built once, at the origin and facing straight up, and ring then moves it
        // to each mast point. The library section is therefore drawn at the same size all the way
        // up.
        PushSectionPoints(Point3i(0, 0, 0), Point3d(0, 0, 1), name, outer, 0, false, true);
        for (const Point3i& m : pts) {
            // All the outlines are drawn before any fill. Filling each one straight away would
            // leave the lines of the next section showing inside it.
            const std::vector<Gdiplus::Point> polygon = ring(m, outer);
            g.DrawPolygon(&pen, polygon.data(), static_cast<INT>(polygon.size()));
        }
        std::vector<Point3f> inner;
        // The inset is asked for in model units, so the device width is divided by the scale: 2 at
        // a scale of 0.01 becomes 200. The minus sign makes the outline smaller.
        PushSectionPoints(Point3i(0, 0, 0), Point3d(0, 0, 1), name, inner, -truncate(kPlanOutlineWidth / scale),
                          false, true);
        // An inset outline with a different number of points is not used, and the sections then
        // stay unfilled.
        if (inner.size() == outer.size())
            for (const Point3i& m : pts) {
                const std::vector<Gdiplus::Point> polygon = ring(m, inner);
                g.FillPolygon(&white, polygon.data(), static_cast<INT>(polygon.size()), Gdiplus::FillModeAlternate);
            }
        // The ellipses below stand in for the sections only when the section library is not in
        // use.
        return;
    }
    struct Box {
        int left, top, width, height;
    };
    // Gives the rectangle round one section, centred across on the mast line and reaching forward
    // from it. At origin (400, 300) and scale 0.1, a section 200 deep and 120 wide at x = 0, y = 0
    // gives left 394, top 300, width 12 and height 20.
    auto box = [&](const Point3i& m) {
        const int w = Scaled(GetMastSectionTranAt(mast, m.z), scale);
        const int h = Scaled(GetMastSectionLongAt(mast, m.z), scale);
        return Box{origin.x - w / 2 + Scaled(m.y, scale), origin.y - Scaled(m.x + dx, scale), w, h};
    };
    for (const Point3i& m : pts) {
        const Box b = box(m);
        g.DrawEllipse(&pen, b.left, b.top, b.width, b.height);
    }
    const int inset = static_cast<int>(kPlanOutlineWidth);
    for (const Point3i& m : pts) {
        const Box b = box(m);
        // The inset applies on both sides, so the width and height lose twice as much: a 12 by 20
        // ellipse is filled as 8 by 16.
        g.FillEllipse(&white, b.left + inset, b.top + inset, b.width - 2 * inset, b.height - 2 * inset);
    }
    // The fills of the sections can wipe out parts of the top section's line, so that one is drawn
    // again last.
    if (!pts.empty()) {
        const Box b = box(pts.back());
        g.DrawEllipse(&pen, b.left, b.top, b.width, b.height);
    }
}

void CRigData::DrawRigXZ(Gdiplus::Graphics& g, Point2i origin, double scale, int mast, ActiveMast s, bool straight)
{
    if (mast < 0 || mast > GetNumMasts())
        return;
    const GlobalSettings* settings = GetGlobalSettings();
    // Without settings the silhouette falls back to a light grey instead of not being drawn.
    const colourRef spars = settings ? settings->Get3DSparsColour() : colourRef(0.7f, 0.7f, 0.7f);
    const Gdiplus::Color colour(255, spars.GetRedb(), spars.GetGreenb(), spars.GetBlueb());
    const Gdiplus::SolidBrush brush(colour);
    const std::vector<Gdiplus::Point> polygon =
        DevicePolygon(GetMastOutlinePointsXZ(mast, s, straight), origin, scale);
    // The winding rule keeps the silhouette solid where a sharply bent outline overlaps itself.
    // Alternate filling could leave holes there.
    g.FillPolygon(&brush, polygon.data(), static_cast<INT>(polygon.size()), Gdiplus::FillModeWinding);

    // The boom stands where the rig's own bend state puts it.
    const int base = GetMastBase(mast);
    const Point3i boom = GetBoomPosition(mast, m_activeMast);
    // The boom is a single thick line, as wide as the mast's fore-and-aft section at boom height.
    const int w = Scaled(GetMastSectionLongAt(mast, boom.z), scale);
    const Gdiplus::Pen boomPen(colour, static_cast<Gdiplus::REAL>(w));
    // A pen spreads evenly about its line, so the line is lowered by half the width. With w = 20
    // it is drawn 10 units lower, and its upper edge lies at the boom height.
    const int y = origin.y - Scaled(base + boom.z, scale) + w / 2;
    g.DrawLine(&boomPen, origin.x + Scaled(boom.x, scale), y, origin.x + Scaled(boom.x + GetBoomLength(mast), scale),
               y);

    // Set only now, because the boom above needs the rig's own bend state while the spreader marks
    // below follow the one asked for.
    const BendStateScope state(*this, s);
    const Gdiplus::Pen markPen(colour, kSpreaderMarkWidth);
    CMastData* extra = mast > 0 ? GetMastData(mast - 1) : nullptr;
    for (const CRigSpreader* set : extra ? extra->GetSpreaders() : m_spreaders) {
        const Point3i p = GetMastPositionAt(mast, set->GetHeight(), false, s);
        const int z = p.z + base;
        const int depth = GetMastSectionLongAt(mast, z);
        const int markY = origin.y - Scaled(z, scale);
        // The mark runs from the mast's front edge to its aft edge with the overhang at each end.
        // A section 200 deep at scale 0.1 gives 20 + 2 * 8 = 36 device units.
        g.DrawLine(&markPen, origin.x + Scaled(p.x - depth, scale) - kSpreaderMarkOverhang, markY,
                   origin.x + Scaled(p.x, scale) + kSpreaderMarkOverhang, markY);
    }
}

// ---------------------------------------------------------------------- DXF views

void CRigData::DrawRigTechnicalXZ(DXFRender2D& dxf, int mast, ActiveMast s)
{
    if (mast < 0 || mast > GetNumMasts())
        return;
    const BendStateScope state(*this, s);
    std::vector<Point2d> outline = GetMastOutlinePointsXZ(mast, s, false);
    Point2d top;
    if (!outline.empty()) {
        // The aft edge's top again, kept for the crane line further down. It stays unused when the
        // outline is empty.
        top = outline[outline.size() / 2];
        // The polyline is closed by repeating its first point. The GDI+ views skip this because
        // DrawPolygon joins the last point to the first itself.
        outline.push_back(outline.front());
        dxf.WritePolyline(outline);
    }
    Point3i a1;
    Point3i a2;
    Point3i b1;
    Point3i b2;
    GetBoomEndPoints(mast, BoomLower, true, a1, a2);
    GetBoomEndPoints(mast, BoomUpper, true, b1, b2);
    dxf.WriteLine(XZ(a1), XZ(a2));
    dxf.WriteLine(XZ(b1), XZ(b2));
    // Joins the aft ends of the boom's lower and upper edges, leaving the mast end open as in the
    // GDI+ view.
    dxf.WriteLine(XZ(a2), XZ(b2));
    StrutsOf(*this, mast).DrawTechnical(*this, dxf, 0);
    if (CRigGaff* gaff = GetGaffData(mast))
        gaff->DrawTechnicalXZ(dxf, this);
    // The same limits as in the GDI+ side view. A change to one has to be made in the other as
    // well, or the two drawings will disagree.
    if (m_boomHeight > 0 && m_boomLength > 0) {
        const Point2d vang = GetVengOffset(mast);
        if (vang.x > 0 && vang.x < m_boomLength)
            dxf.WriteLine(XZ(GetVangPos(mast)), XZ(GetVangBoomPos(false, mast)));
        const double sheet = GetSheetBoomOffset(mast);
        if (sheet > 0 && sheet < GetBoomLength(mast))
            dxf.WriteLine(XZ(GetSheetBoomPos(false, mast)), XZ(GetSheetHullPos(mast)));
    }
    if (!outline.empty())
        dxf.WriteLine(top, Point2d(top.x + GetCraneLength(mast), top.y));
    // ByMidPointY returns its own vector, which the loop keeps alive. The temporary cable sets it
    // was made from are gone before the first wire is written.
    for (const RigCable& c : ByMidPointY(DrawnWires(*this).GetRigCablesByMastIndex(mast)))
        dxf.WriteLine(XZ(c.getEndPoint0()), XZ(c.getEndPoint1()));
}

void CRigData::DrawRigTechnicalYZ(DXFRender2D& dxf, int mast, ActiveMast s)
{
    if (mast < 0 || mast > GetNumMasts())
        return;
    // Covers the wires, struts and spreader angles below, which are not given the bend state as an
    // argument.
    const BendStateScope state(*this, s);
    std::vector<Point2d> outline = GetMastOutlinePointsYZ(mast, s, false);
    if (!outline.empty()) {
        // Repeats the first point to close the outline, as in the side view.
        outline.push_back(outline.front());
        dxf.WritePolyline(outline);
    }
    auto yz = [](const Point3i& p) { return Point2d(p.y, p.z); };
    for (const RigCable& c : ByMidPointY(DrawnWires(*this).GetRigCablesByMastIndexExclusive(mast)))
        dxf.WriteLine(yz(c.getEndPoint0()), yz(c.getEndPoint1()));
    StrutsOf(*this, mast).DrawTechnical(*this, dxf, 2);
    // The number size follows the mast height: 20100 * 0.005 = 100.5, which is cut to 100.
    const int textHeight = truncate(GetMastHeight(mast) * kAngleTextFraction);
    // Each mark holds two arm points and their common vertex, all flattened to y and z, so the arc
    // shows the angle as seen from the front.
    for (const SpreaderAnglePos& mark : GetSpreaderAngles(mast))
        dxf.WriteAngleArc(yz(mark.firstArm), yz(mark.secondArm), yz(mark.vertex), textHeight);
}
