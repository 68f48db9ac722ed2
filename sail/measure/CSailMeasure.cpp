// The measure's caches, the sail's edges and outline, lengths, rating areas, surface
// area, centre of effort and the free line across the surface.
#include "sail/measure/CSailMeasure.h"

#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/NewArray.h"
#include "geometry/PolylinePart.h"
#include "geometry/curves/SailSurface.h"
#include "sail/CBasicSail.h"
#include "sail/detail/MeasureSearch.h"

#include <algorithm>
#include <memory>

namespace {

// Works out a sail's measurements on demand and keeps results until SetDirty drops them. Lengths
// go through Cached and the larger results have flags of their own, so a new cache also needs its
// reset in SetDirty. The four edges are fetched from the sail together on first use, and the
// outline, the throat length and the free line build on them. The rating areas are worked out on
// each call from lengths, girths and values of the sail. Edge pointers handed out by the
// whole-edge getters point into member vectors: callers must not free them, and a rebuild replaces
// what they point to.
Point3i* Raw(std::vector<Point3i>& pts, int& n)
{
    n = static_cast<int>(pts.size());
    return pts.empty() ? nullptr : pts.data();
}

} // namespace

CSailMeasure::CSailMeasure(CBasicSail* sail) : m_sail(sail) {}

CSailMeasure::~CSailMeasure() = default;

void CSailMeasure::SetDirty()
{
    // Only flags change here, so the call is cheap and each result is recomputed when next asked
    // for. The free line's two end points and the girth limits are settings, not results, and
    // stay. The throat length needs no flag because it is worked out on each call.
    m_dirty = true;
    for (CachedLength* c : {&m_luff, &m_foot, &m_leech, &m_head, &m_gaff, &m_luffPerp, &m_diagonal, &m_verticalGirth,
                            &m_gaffHalfWidth, &m_halfHalfGirth})
        c->valid = false;
    m_maxGirthValid = false;
    m_surfaceAreaValid = false;
    m_girthPointsBuilt = false;
    m_leechGeodesicDirty = true;
    m_luffGeodesicDirty = true;
    m_customValid = false;
    m_battenEndDistancesValid = false;
    m_centreOfEffortValid = false;
    m_broadseamsValid = false;
    m_simpleBroadseamsValid = false;
    m_userValid = false;
    m_perimeterBuilt = false;
    m_boundaryDirty = true;
    m_originDirty = true;
    m_fannedLuffValid = false;
    m_fannedLeechValid = false;
    m_beforeLuffValid = false;
    m_fannedFootValid = false;
    m_fannedHeadValid = false;
    m_spinFlattenedValid = false;
}

// ---- Edges and outline --------------------------------------------------------------------------

void CSailMeasure::build_boundary()
{
    // The head through the sail, like the other edges, so that a dirty sail is built
    // first: read straight off the surface, a sail not yet built (or changed since)
    // gave no head or the old one, kept until the next change. The sail's head rule is
    // the measure's own (the head curve with sections above the head, else the top
    // edge), and inside a build it reads the surface as it stands.
    int n = 0;
    m_headPts = newarray::Take(m_sail->GetHeadPoints(n), n);
    // Cleared before each fetch, so that an edge for which the sail sets no count does not inherit
    // the count of the edge before it.
    n = 0;
    m_footPts = newarray::Take(m_sail->GetFootPoints(n), n);
    n = 0;
    m_luffPts = newarray::Take(m_sail->GetLuffPoints(n), n);
    n = 0;
    m_leechPts = newarray::Take(m_sail->GetLeechPoints(n), n);
    // Set last, so that a throw while an edge is being fetched leaves the boundary dirty and the
    // next request starts again.
    m_boundaryDirty = false;
}

std::vector<Point3i>& CSailMeasure::Edge(EdgeEnum::EdgeType type)
{
    // One flag serves the four edges, so asking for one of them fetches them all.
    if (m_boundaryDirty)
        build_boundary();
    switch (type) {
    case EdgeEnum::Foot:
        return m_footPts;
    case EdgeEnum::Luff:
        return m_luffPts;
    case EdgeEnum::Leech:
        return m_leechPts;
    // Any value other than the three above lands on the head, which is why both GetEdgePoints
    // calls check the range first.
    default:
        return m_headPts;
    }
}

Point3i* CSailMeasure::GetFootPoints(int& n) { return Raw(Edge(EdgeEnum::Foot), n); }
Point3i* CSailMeasure::GetLuffPoints(int& n) { return Raw(Edge(EdgeEnum::Luff), n); }
Point3i* CSailMeasure::GetLeechPoints(int& n) { return Raw(Edge(EdgeEnum::Leech), n); }
Point3i* CSailMeasure::GetHeadPoints(int& n) { return Raw(Edge(EdgeEnum::Head), n); }

Point3i* CSailMeasure::GetEdgePoints(EdgeEnum::EdgeType type, int& n)
{
    // The check relies on Foot being the lowest and Head the highest of the edge values.
    if (type < EdgeEnum::Foot || type > EdgeEnum::Head) {
        n = 0;
        return nullptr;
    }
    return Raw(Edge(type), n);
}

Point3i* CSailMeasure::GetEdgePoints(EdgeEnum::EdgeType type, double from, double to, int& n)
{
    n = 0;
    if (type < EdgeEnum::Foot || type > EdgeEnum::Head || from == to)
        return nullptr;
    std::vector<Point3i>& pts = Edge(type);
    if (pts.size() < 2)
        return nullptr;
    const int count = static_cast<int>(pts.size());
    const double L = GeomUtil::SumLength(pts.data(), count);
    // Percentages become lengths along the edge, held within it: with L = 20000, from 25 and to
    // 110 give 5000 and 20000. A from greater than to is passed on; only equal values, which span
    // nothing, are turned away above.
    const double s1 = std::clamp(L * from / 100.0, 0.0, L);
    const double s2 = std::clamp(L * to / 100.0, 0.0, L);
    return polylinepart::Between(pts.data(), count, s1, s2, from >= 100.0, to >= 100.0, n);
}

polyLine2d& CSailMeasure::GetSailPerimeter2D()
{
    // The caller gets a reference to the cached outline, whose points are replaced by the first
    // build after SetDirty.
    if (m_perimeterBuilt)
        return m_perimeter;
    if (m_boundaryDirty)
        build_boundary();
    std::vector<Point2d>& out = m_perimeter.points;
    out.clear();
    // The outline is the side view: x and z are kept and y is dropped.
    auto side = [](const Point3i& p) { return Point2d(p.x, p.z); };
    // Foot from the clew forwards, luff up, head aft, leech down to the clew again.
    for (size_t i = m_footPts.size(); i-- > 1;)
        out.push_back(side(m_footPts[i]));
    // Each side leaves out the corner where the next one starts, so no corner is doubled; the
    // leech goes in whole and closes the outline on the clew. Writing i + 1 < size keeps an empty
    // edge from wrapping the unsigned size below zero.
    for (size_t i = 0; i + 1 < m_luffPts.size(); ++i)
        out.push_back(side(m_luffPts[i]));
    for (size_t i = 0; i + 1 < m_headPts.size(); ++i)
        out.push_back(side(m_headPts[i]));
    for (size_t i = m_leechPts.size(); i-- > 0;)
        out.push_back(side(m_leechPts[i]));
    m_perimeterBuilt = true;
    return m_perimeter;
}

// ---- Lengths ------------------------------------------------------------------------------------

int CSailMeasure::GetLuffLength() { return Cached(m_luff, [this] { return m_sail->GetSurfaceLuff(); }); }
int CSailMeasure::GetFootLength() { return Cached(m_foot, [this] { return m_sail->GetSurfaceFoot(); }); }
int CSailMeasure::GetLeechLength() { return Cached(m_leech, [this] { return m_sail->GetSurfaceLeech(); }); }
int CSailMeasure::GetHeadLength() { return Cached(m_head, [this] { return m_sail->GetSurfaceHead(); }); }
// Reads the same surface length as GetHeadLength, but into a cache of its own.
int CSailMeasure::GetGaffLength() { return Cached(m_gaff, [this] { return m_sail->GetSurfaceHead(); }); }
int CSailMeasure::GetLuffPerp() { return Cached(m_luffPerp, [this] { return m_sail->GetSurfaceLP(); }); }
int CSailMeasure::GetDiagonalLength() { return Cached(m_diagonal, [this] { return m_sail->GetDiagonalGirth(); }); }
int CSailMeasure::GetVerticalGirth()
{
    return Cached(m_verticalGirth, [this] { return m_sail->GetVerticalGirth(); });
}
int CSailMeasure::GetGaffHalfWidth()
{
    return Cached(m_gaffHalfWidth, [this] { return m_sail->GetHalfHalfGirth(); });
}

double CSailMeasure::GetLengthToThroat()
{
    // For types other than gaff and dhow the whole luff length is the answer.
    const CBasicSail::SailType_t type = m_sail->GetSailType();
    if (type != CBasicSail::Gaff && type != CBasicSail::Dhow) {
        m_lengthToThroat = GetLuffLength();
        return m_lengthToThroat;
    }
    std::vector<Point3i>& luff = Edge(EdgeEnum::Luff);
    if (luff.size() < 2)
        return m_lengthToThroat = 0;
    // The length is summed over the same points that the throat's share is measured on, so the two
    // fit together: a share of 0.6 on 10000 gives 6000. GetLuffLength comes from the surface and
    // need not match these points exactly.
    const double L = GeomUtil::SumLength(luff.data(), static_cast<int>(luff.size()));
    // Where the throat has no square foot on the luff, its nearest luff point stands in.
    const double fraction = measuresearch::ShareAlong(luff, m_sail->GetThroat());
    m_lengthToThroat = modelunits::truncate(fraction * L);
    return m_lengthToThroat;
}

// ---- Rating areas -------------------------------------------------------------------------------

double CSailMeasure::GetMainsailAreaORC()
{
    const double F = GetFootLength();
    // The weights 1, 2, 2, 1.5, 1 and 0.5 add up to 8 and 0.125 divides by 8, so this is a
    // weighted mean width times the luff. With each width at 4000 and a luff of 10000 it gives
    // 40000000. The luff is the sail's own length here, not the cached surface luff that the other
    // areas use.
    return (F + 2.0 * GetGirth(0.25) + 2.0 * GetGirth(0.5) + 1.5 * GetGirth(0.75) + GetGirth(0.875) +
            0.5 * m_sail->GetHeadBoardWidth()) *
           m_sail->GetLuffLength() * 0.125;
}

double CSailMeasure::GetHeadsailAreaORC()
{
    const double R = m_sail->GetLuffRope();
    const double LP = GetLuffPerp();
    const double H = GetHeadLength();
    // The weights add up to 8.445, and times 0.1125 that is about 0.95, so equal widths with no
    // luff rope give about 95 percent of width times luff. The rope is added to the perpendicular
    // and the head but not to the girths.
    return (1.445 * (LP + R) + 2.0 * GetGirth(0.25) + 2.0 * GetGirth(0.5) + 1.5 * GetGirth(0.75) + GetGirth(0.875) +
            0.5 * (H + R)) *
           GetLuffLength() * 0.1125;
}

double CSailMeasure::GetHeadsailAreaIRC()
{
    // 0.09 m in model units.
    constexpr double kIrcAllowance = 9000.0;
    const double R = m_sail->GetLuffRope();
    const double LP = GetLuffPerp();
    // The factor 0.0625 divides by 16 while the weights add up to 15, with the fixed allowance on
    // top. With no luff rope and each width at 160000, the bracket is 2409000 and the effective
    // width 150562.5.
    return (kIrcAllowance + 4.0 * (LP + R) + 6.0 * GetGirth(0.5) + 3.0 * GetGirth(0.75) + 2.0 * GetGirth(0.875)) *
           GetLuffLength() * 0.0625;
}

double CSailMeasure::GetAsymAreaORC()
{
    const double span = 4.0 * GetHalfHalfGirth() + GetFootLength();
    // The cast makes the sum of the two int lengths a double, so it cannot overflow. With a half
    // girth of 6000, a foot of 5000 and both edges at 15000 the span is 29000 and the area
    // 72500000.
    return span * ((static_cast<double>(GetLuffLength()) + GetLeechLength()) * 0.5) / 6.0;
}

double CSailMeasure::GetAsymAreaIRC()
{
    const double span = 4.0 * GetHalfHalfGirth() + GetFootLength();
    // The span's weights add up to 5, so span / 5 is a mean width, which is multiplied by the mean
    // of luff and leech and by 0.83.
    return (span / 5.0) * ((static_cast<double>(GetLuffLength()) + GetLeechLength()) * 0.5 * 0.83);
}

double CSailMeasure::GetSpinnakerAreaORC()
{
    // Only the luff gives the height here; the leech does not enter.
    return (4.0 * GetGirth(0.5) + GetFootLength()) * GetLuffLength() / 6.0;
}

double CSailMeasure::GetSpinnakerAreaIRC()
{
    const double L = GetLuffLength();
    // For the Spinnaker type the luff also stands in for the leech, so the mean below is the luff
    // itself; other types average the two edges.
    const double X = m_sail->GetSailType() == CBasicSail::Spinnaker ? L : GetLeechLength();
    return ((4.0 * GetGirth(0.5) + GetFootLength()) / 5.0) * ((L + X) * 0.5 * 0.83);
}

double CSailMeasure::ComputeSurfaceArea()
{
    // This is the area of the surface itself, not a formula over girths like the rating areas
    // above.
    if (!m_surfaceAreaValid) {
        m_surfaceArea = m_sail->GetSurface(0.0).GetArea(m_sail);
        m_surfaceAreaValid = true;
    }
    return m_surfaceArea;
}

Point3i CSailMeasure::GetSailCentreOfEffort()
{
    if (!m_centreOfEffortValid) {
        m_centreOfEffort = m_sail->GetSurface(0.0).ComputeCentreOfEffort(m_sail);
        m_centreOfEffortValid = true;
    }
    return m_centreOfEffort;
}

Point3i CSailMeasure::GetOrigin()
{
    if (m_originDirty) {
        m_origin = m_sail->GetOrigin(MAST_MAX_BEND);
        m_originDirty = false;
    }
    return m_origin;
}

// ---- The free line across the surface -----------------------------------------------------------

void CSailMeasure::SetUserMeasurementSurfacePoints(Point2d a, Point2d b)
{
    // The points are in the outline's side view, x and then z. Nothing is measured until the
    // distance is asked for.
    m_userA = a;
    m_userB = b;
    m_userValid = false;
}

double CSailMeasure::GetUserMeasurementSurface2D(Point3i& p1, Point3i& p2)
{
    if (!m_userValid) {
        // Results are cleared first, so a line that cannot be measured gives 0 and zero points.
        // That outcome is cached too, until the line or the sail changes.
        m_userDistance = 0.0;
        m_userP1 = Point3i();
        m_userP2 = Point3i();
        const std::vector<Point2d> cut =
            GeomUtil::GetPolylineCutToPerimeter(std::vector<Point2d>{m_userA, m_userB}, GetSailPerimeter2D().points);
        // The line has to be cut to exactly two points; any other count leaves the distance at 0.
        if (cut.size() == 2) {
            SailSurface& surface = m_sail->GetSurface(0.0);
            // The cut's second coordinate is the height, so it goes into z: a cut point (300, 700)
            // starts as (300, 0, 700).
            m_userP1 = Point3i(Point3d(cut[0].x, 0.0, cut[0].y));
            m_userP2 = Point3i(Point3d(cut[1].x, 0.0, cut[1].y));
            // Both offsets are looked up before either result is tested, so the second point is
            // handled even when the first fails.
            const bool onFirst = surface.GetOffset(m_userP1);
            const bool onSecond = surface.GetOffset(m_userP2);
            if (onFirst && onSecond) {
                int n = 0;
                m_userDistance = surface.ComputeGeoDistance(m_userP1, m_userP2, n);
            }
        }
        m_userValid = true;
    }
    p1 = m_userP1;
    p2 = m_userP2;
    return m_userDistance;
}

double CSailMeasure::GetUserMeasurementSurface2D()
{
    Point3i a, b;
    return GetUserMeasurementSurface2D(a, b);
}

// ---- Girth limits -------------------------------------------------------------------------------

namespace {

// Taking the array by reference fixes its size at 3 in the type, so an array of another size does
// not compile.
void CopyOut(const int (&limits)[3], int& a, int& b, int& c)
{
    a = limits[0];
    b = limits[1];
    c = limits[2];
}

void CopyIn(int (&limits)[3], int a, int b, int c)
{
    limits[0] = a;
    limits[1] = b;
    limits[2] = c;
}

} // namespace

// The standard and the same-height limits are two separate sets of three, so setting one leaves
// the other as it is.
void CSailMeasure::GetStandardGirthLimits(int& a, int& b, int& c) const { CopyOut(m_standardGirthLimits, a, b, c); }
void CSailMeasure::SetStandardGirthLimits(int a, int b, int c) { CopyIn(m_standardGirthLimits, a, b, c); }
void CSailMeasure::GetSameHGirthLimits(int& a, int& b, int& c) const { CopyOut(m_sameHeightGirthLimits, a, b, c); }
void CSailMeasure::SetSameHGirthLimits(int a, int b, int c) { CopyIn(m_sameHeightGirthLimits, a, b, c); }
