// The runs along the two sail edges a corner ply follows, laid flat or on the sail,
// and the corner angle they make.
#include "patches/CSailPatch.h"

#include "geometry/curves/BezierChain.h"
#include "geometry/EdgeEnum.h"
#include "geometry/GeomUtil.h"
#include "geometry/curves/LuffCurve.h"
#include "geometry/ModelRounding.h"
#include "geometry/Point2d.h"
#include "geometry/curves/SailSurface.h"
#include "patches/CPatchLayer.h"
#include "patches/detail/EdgeRunFlatten.h"
#include "sail/CBasicSail.h"
#include "sail/details/CSailReefPoint.h"
#include "sail/measure/CSailMeasure.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Points closer than this to their predecessor are dropped from the throat runs.
constexpr int kThroatPointTolerance = 10;
// Geodesic lengths over the sail are worked out in this many steps.
constexpr int kGeodesicSteps = 10;
// The measuring ply of a head board corner is this deep (100 mm) and nearly the board wide.
constexpr double kHeadBoardLength = 10000.0;
constexpr double kHeadBoardWidthPercent = 99.9;
// A spinnaker's surface is read at this angle for its centre line (the quarter turn as
// the sail has always held it).
constexpr double kSpinnakerCentreAngle = 0.7853981633974475;
// Up to this reef angle (two thirds of pi) a reef ply's corner is measured whole.
constexpr double kWideReefAngle = 2.0943951023931935;
// A gaff topsail's head patch, which has no name among the locations: its plies run
// up the luff and up the leech.
constexpr int kEdgeRunsTopsailHead = 9;

using Run3d = std::unique_ptr<Point3i[]>;
using Run2d = std::unique_ptr<Point2d[]>;
using edgerunflatten::Flatten;
using edgerunflatten::TurnToDepth;
using Variant = edgerunflatten::Variant;

bool IsGaffOrDhow(const CBasicSail* sail)
{
    return sail->GetSailType() == CBasicSail::Gaff || sail->GetSailType() == CBasicSail::Dhow;
}

// The arctangent alone covers minus to plus a quarter turn, so a run heading towards smaller x
// gets half a turn added: dx = -1 and dz = 1 give -pi/4 + pi = 3pi/4. Results lie between minus a
// quarter turn and three quarters of a turn, which GetPatchAngle relies on when it folds a
// difference. A missing run gives 0.
double DirectionAngle(const Point2d* run, int n)
{
    if (run == nullptr || n < 1)
        return 0.0;
    const double dx = run[n - 1].x - run[0].x;
    const double dz = run[n - 1].y - run[0].y;
    const double angle = std::atan(dz / dx);
    return dx < 0.0 ? angle + modelunits::kFullPi : angle;
}

} // namespace

// ---- Primitive runs on the sail.

Point3i* CSailPatch::GetHeadPoints3d(int fromAft, double length, int& n)
{
    // The whole head line is owned here and freed on return. What goes back is a separate run
    // taken from it, which the caller must delete.
    SailSurface& surface = m_sail->GetSurface(0.0);
    int count = 0;
    Run3d head(m_sail->HasHighSections() ? surface.GetHeadCurvePoints(m_sail, count)
                                         : surface.GetTopEdgePoints(m_sail, count));
    return fromAft != 0 ? GeomUtil::GetPointsFromPolyLineReverse(head.get(), count, length, n)
                        : GeomUtil::GetPointsFromPolyLine(head.get(), count, length, n);
}

// Here from is a percentage of the edge but length is a distance, so the length is turned into a
// percentage before the sail is asked. A negative length runs back: from 100 with -2000 on a luff
// of 10000 covers 100 to 80.
Point3i* CSailPatch::GetLuffPoints3d(double from, double length, int& n)
{
    CSailMeasure& measure = m_sail->GetMeasure();
    double luff = measure.GetLuffLength();
    // On these sails the percentage is taken of luff and head together, as in GetGaffHighPoints3d.
    // Leaving the head out would turn the same length into too large a percentage.
    if (IsGaffOrDhow(m_sail))
        luff += measure.GetHeadLength();
    return measure.GetEdgePoints(EdgeEnum::Luff, from, from + length / luff * 100.0, n);
}

Point3i* CSailPatch::GetLeechPoints3d(double from, double length, int& n)
{
    CSailMeasure& measure = m_sail->GetMeasure();
    return measure.GetEdgePoints(EdgeEnum::Leech, from, from + length / measure.GetLeechLength() * 100.0, n);
}

Point3i* CSailPatch::GetGaffHighPoints3d(double from, double length, int& n)
{
    CSailMeasure& measure = m_sail->GetMeasure();
    const double edge = static_cast<double>(measure.GetHeadLength()) + measure.GetLuffLength();
    return measure.GetEdgePoints(EdgeEnum::Luff, from, from + length / edge * 100.0, n);
}

Point3i* CSailPatch::GetFootPoints3d(int fromClew, double length, int& n)
{
    int count = 0;
    Run3d foot(m_sail->GetFootPoints(count));
    return fromClew != 0 ? GeomUtil::GetPointsFromPolyLineReverse(foot.get(), count, length, n)
                         : GeomUtil::GetPointsFromPolyLine(foot.get(), count, length, n);
}

Point3i* CSailPatch::GetUpperLeechPoints3d(double length, int& n)
{
    int count = 0;
    Run3d leech(m_sail->GetSplitClewUpperLeechPoints(count));
    return GeomUtil::GetPointsFromPolyLine(leech.get(), count, length, n);
}

// Read from its last point back, where the upper leech is read forwards. The two are the edge pair
// of a split clew, and a run's first point is taken as the corner when the angle is measured.
Point3i* CSailPatch::GetLowerLeechPoints3d(double length, int& n)
{
    int count = 0;
    Run3d leech(m_sail->GetSplitClewLowerLeechPoints(count));
    return GeomUtil::GetPointsFromPolyLineReverse(leech.get(), count, length, n);
}

Point3i* CSailPatch::GetCrossPointsLuff3d(double luffPercent, double leechPercent, double length, int dz, int& n)
{
    n = 0;
    const Point3i luff = m_sail->GetLuffAt(luffPercent / 100.0, dz);
    const Point3i leech = m_sail->GetLeechAt(leechPercent / 100.0, dz);
    int count = 0;
    Run3d cut(m_sail->GetCrossCutPoints(luffPercent, leechPercent, luff, leech, count));
    return GeomUtil::GetPointsFromPolyLine(cut.get(), count, length, n);
}

// ---- The same runs laid flat.

Point2d* CSailPatch::DevelopAlongEdge(Point3i* pts, int& n)
{
    // A spinnaker's run is turned first, with its own last point as the reference. This changes
    // pts itself, so callers pass a run they have no further use for.
    if (pts != nullptr && n > 0 && m_sail->GetSailType() == CBasicSail::Spinnaker)
        TurnToDepth(pts, n, pts[n - 1]);
    return Flatten(pts, n, Variant::Vertical);
}

Point2d* CSailPatch::GetHeadPoints(int fromAft, double length, int& n)
{
    Run3d run(GetHeadPoints3d(fromAft, length, n));
    return Flatten(run.get(), n, Variant::AboutZ);
}

Point2d* CSailPatch::GetLuffPoints(double from, double length, int& n)
{
    Run3d run(GetLuffPoints3d(from, length, n));
    return DevelopAlongEdge(run.get(), n);
}

Point2d* CSailPatch::GetLeechPoints(double from, double length, int& n)
{
    Run3d run(GetLeechPoints3d(from, length, n));
    return DevelopAlongEdge(run.get(), n);
}

Point2d* CSailPatch::GetGaffHighPoints(double from, double length, int& n)
{
    Run3d run(GetGaffHighPoints3d(from, length, n));
    return Flatten(run.get(), n, Variant::Automatic);
}

Point2d* CSailPatch::GetFootPoints(int fromClew, double length, int& n)
{
    Run3d run(GetFootPoints3d(fromClew, length, n));
    const CBasicSail::SailType_t type = m_sail->GetSailType();
    if (type != CBasicSail::Spinnaker && type != CBasicSail::Asym)
        return Flatten(run.get(), n, Variant::Automatic);
    // The reference point lies a tenth of the way along the edge that meets the foot where the run
    // starts: the leech for a run from the clew, the luff for one from the tack.
    if (run != nullptr && n > 0)
        TurnToDepth(run.get(), n, fromClew != 0 ? m_sail->GetLeechAt(0.1, 0) : m_sail->GetLuffAt(0.1, 0));
    return Flatten(run.get(), n, Variant::AboutZ);
}

Point2d* CSailPatch::GetUpperLeechPoints(double length, int& n)
{
    Run3d run(GetUpperLeechPoints3d(length, n));
    return Flatten(run.get(), n, Variant::Automatic);
}

Point2d* CSailPatch::GetLowerLeechPoints(double length, int& n)
{
    Run3d run(GetLowerLeechPoints3d(length, n));
    return Flatten(run.get(), n, Variant::Automatic);
}

Point2d* CSailPatch::GetHighAspectThroatEdge(int direction, double length, int& n)
{
    Point3i* pts = m_sail->GetLuffBCurve().GetPointsFromThroat(direction == 1 ? 1 : -1, length, n);
    // The call takes the array by address and may put another in its place, so ownership is taken
    // only afterwards. An owner made earlier could be left with a stale pointer.
    GeomUtil::RemoveDuplicates(&pts, n, kThroatPointTolerance);
    Run3d run(pts);
    return Flatten(run.get(), n, Variant::Automatic);
}

// ---- The two edges of a ply.

bool CSailPatch::HasEdgeRuns(const CPatchLayer* layer) const
{
    return layer != nullptr && m_sail != nullptr;
}

// Turns a ply's percentages into a run along one edge: the width gives edge 1, the length edge 2.
// What from means depends on the kind. For luff, leech and gaff it is the starting percentage, for
// head and foot a flag that reads the edge from its other end, and for the throat a direction, 1
// or 2. A negative length goes back from the start, so 100 with -w begins at the end of the edge
// and returns along it.
CSailPatch::EdgeRun CSailPatch::ChooseEdgeRun(CPatchLayer* layer, bool edge2) const
{
    const bool gaff = IsGaffOrDhow(m_sail);
    if (!edge2) {
        // The width is a percentage of the edge it follows: 10 on an edge of 20000 gives a run of
        // 2000.
        const double w = layer->GetWidth() * layer->GetSailEdge1Length() / 100.0;
        switch (static_cast<int>(m_location)) {
        case PatchLocation::Head:
            // A standard head patch follows the leech and any other head ply the head itself,
            // which is why RotateEdge2 has an extra step for the standard one.
            return layer->GetIsAStandardHeadPatch() ? EdgeRun{EdgeRun::Leech, 100.0, -w} : EdgeRun{EdgeRun::Head, 0.0, w};
        case PatchLocation::Tack:
        case kEdgeRunsTopsailHead:
            return {EdgeRun::Luff, 0.0, w};
        case PatchLocation::Clew:
            // Edge 1 at the clew and edge 2 at the tack are lengthened by the ply's edge indent;
            // the other corner runs chosen here take the plain size.
            return m_sail->GetSplitClewEnabled() ? EdgeRun{EdgeRun::LowerLeech, 0.0, layer->GetEdgeIndent() + w}
                                                 : EdgeRun{EdgeRun::Foot, 1.0, layer->GetEdgeIndent() + w};
        case PatchLocation::Throat:
            return gaff ? EdgeRun{EdgeRun::Throat, 1.0, w} : EdgeRun{EdgeRun::Head, 0.0, w};
        case PatchLocation::Peak:
            return {EdgeRun::Leech, 100.0, -w};
        default:
            return ChooseReefRun(layer, false);
        }
    }
    const double l = layer->GetLength() * layer->GetSailEdge2Length() / 100.0;
    switch (static_cast<int>(m_location)) {
    case PatchLocation::Head:
        return gaff ? EdgeRun{EdgeRun::GaffHigh, 100.0, -l} : EdgeRun{EdgeRun::Luff, 100.0, -l};
    case PatchLocation::Tack:
        return {EdgeRun::Foot, 0.0, layer->GetEdgeIndent() + l};
    case PatchLocation::Clew:
    case kEdgeRunsTopsailHead:
        return m_sail->GetSplitClewEnabled() ? EdgeRun{EdgeRun::UpperLeech, 0.0, l} : EdgeRun{EdgeRun::Leech, 0.0, l};
    case PatchLocation::Throat:
        return gaff ? EdgeRun{EdgeRun::Throat, 2.0, l} : EdgeRun{EdgeRun::Luff, 100.0, -l};
    case PatchLocation::Peak:
        return {EdgeRun::Head, 1.0, l};
    default:
        return ChooseReefRun(layer, true);
    }
}

// Carries out a choice of ChooseEdgeRun on the sail, as BuildRun does for the flat form. The two
// switches must stay in step, because RotateEdge2 compares the corner of one form with that of the
// other, and a kind built along different edges would turn the ply wrongly. An unlisted kind gives
// null and leaves n untouched, which is 0 when an edge getter calls.
Point3i* CSailPatch::BuildRun3d(const EdgeRun& run, int& n)
{
    if (run.reef != EdgeRun::NoReef)
        return BuildReefRun3d(run, n);
    // Head, foot and throat need from as a whole-number flag. The percentage kinds use run.from
    // itself, so no fraction of a percent is lost.
    const int from = static_cast<int>(run.from);
    switch (run.kind) {
    case EdgeRun::Head:
        return GetHeadPoints3d(from, run.length, n);
    case EdgeRun::Luff:
        return GetLuffPoints3d(run.from, run.length, n);
    case EdgeRun::Leech:
        return GetLeechPoints3d(run.from, run.length, n);
    case EdgeRun::GaffHigh:
        return GetGaffHighPoints3d(run.from, run.length, n);
    case EdgeRun::Foot:
        return GetFootPoints3d(from, run.length, n);
    case EdgeRun::UpperLeech:
        return GetUpperLeechPoints3d(run.length, n);
    case EdgeRun::LowerLeech:
        return GetLowerLeechPoints3d(run.length, n);
    case EdgeRun::Throat:
        return m_sail->GetLuffPointsFromThroat(from == 1 ? 1 : -1, run.length, n);
    default:
        return nullptr;
    }
}

Point2d* CSailPatch::BuildRun(const EdgeRun& run, int& n)
{
    if (run.reef != EdgeRun::NoReef)
        return BuildReefRun(run, n);
    const int from = static_cast<int>(run.from);
    switch (run.kind) {
    case EdgeRun::Head:
        return GetHeadPoints(from, run.length, n);
    case EdgeRun::Luff:
        return GetLuffPoints(run.from, run.length, n);
    case EdgeRun::Leech:
        return GetLeechPoints(run.from, run.length, n);
    case EdgeRun::GaffHigh:
        return GetGaffHighPoints(run.from, run.length, n);
    case EdgeRun::Foot:
        return GetFootPoints(from, run.length, n);
    case EdgeRun::UpperLeech:
        return GetUpperLeechPoints(run.length, n);
    case EdgeRun::LowerLeech:
        return GetLowerLeechPoints(run.length, n);
    case EdgeRun::Throat:
        return GetHighAspectThroatEdge(from, run.length, n);
    default:
        return nullptr;
    }
}

// The count is cleared before the first test, so a missing ply or sail gives null with n at 0. The
// reef angle is settled before the run is chosen, an order the four edge getters share. The caller
// owns the returned array.
Point3i* CSailPatch::GetEdge1Points3d(CPatchLayer* layer, int& n)
{
    n = 0;
    if (!HasEdgeRuns(layer))
        return nullptr;
    SettleReefAngle(layer);
    Point3i* run = BuildRun3d(ChooseEdgeRun(layer, false), n);
    return IndentEdge3d(layer, false, run, n);
}

Point3i* CSailPatch::GetEdge2Points3d(CPatchLayer* layer, int& n)
{
    n = 0;
    if (!HasEdgeRuns(layer))
        return nullptr;
    SettleReefAngle(layer);
    Point3i* run = BuildRun3d(ChooseEdgeRun(layer, true), n);
    return IndentEdge3d(layer, true, run, n);
}

// With raw set the indent is left out. RotateEdge2 and RotateReefEdge2 ask for edge 1 this way, to
// measure the flat corner before any indent moves its points.
Point2d* CSailPatch::GetEdge1Points(CPatchLayer* layer, int& n, bool raw)
{
    n = 0;
    if (!HasEdgeRuns(layer))
        return nullptr;
    SettleReefAngle(layer);
    Point2d* run = BuildRun(ChooseEdgeRun(layer, false), n);
    return raw ? run : IndentEdge(layer, false, run, n);
}

Point2d* CSailPatch::GetEdge2Points(CPatchLayer* layer, int& n, bool raw)
{
    n = 0;
    if (!HasEdgeRuns(layer))
        return nullptr;
    SettleReefAngle(layer);
    Point2d* run = BuildRun(ChooseEdgeRun(layer, true), n);
    // Raw or not, the flat edge 2 keeps the corner angle the ply has on the sail.
    if (run != nullptr)
        RotateEdge2(layer, run, n);
    return raw ? run : IndentEdge(layer, true, run, n);
}

// Compares the corner as laid flat, m, with the corner over the sail, e, and turns edge 2 about
// its first point by the difference: m = 1.50 and e = 1.56 make a turn of 0.06. Edge 2 is fetched
// here only in its 3D form, since GetEdge2Points calls this method and would recurse without end.
// The points are changed in place, and stay as they were if a run is missing.
void CSailPatch::RotateEdge2(CPatchLayer* layer, Point2d* edge2, int n2)
{
    int n1 = 0;
    int m1 = 0;
    int m2 = 0;
    Run2d edge1(GetEdge1Points(layer, n1, true));
    Run3d edge1Sail(GetEdge1Points3d(layer, m1));
    Run3d edge2Sail(GetEdge2Points3d(layer, m2));
    if (edge1Sail == nullptr || edge2Sail == nullptr || m1 < 1 || m2 < 1 || edge1 == nullptr || n1 < 1 || n2 < 1)
        return;
    const Point2d gap = edge2[0] - edge1[0];
    const double d0 = gap.norm();
    // The edges of a standard head patch start at the two ends of the head, so the flat edge 2 is
    // first moved along the gap until the starts lie a head's length apart. With d0 = 400 and h =
    // 500 the shift is a quarter of the gap. A zero gap gives no direction to move in and is left
    // alone.
    if (layer->GetIsAStandardHeadPatch() && d0 > 0.0) {
        int count = 0;
        Run3d head(m_sail->GetHeadPoints(count));
        double h = 0.0;
        for (int i = 1; i < count; ++i)
            h += (head[i] - head[i - 1]).norm();
        const Point2d shift = gap * ((h - d0) / d0);
        for (int i = 0; i < n2; ++i)
            edge2[i] = edge2[i] + shift;
    }
    const Point2d& e1 = edge1[n1 - 1];
    const double m = CosineRuleAngle((edge2[n2 - 1] - e1).norm(), (e1 - edge2[0]).norm(),
                                     (edge2[n2 - 1] - edge2[0]).norm());
    const Point3i& c = edge2Sail[0];
    const Point3i& a = edge1Sail[m1 - 1];
    const Point3i& b = edge2Sail[m2 - 1];
    const auto angleAtCorner = [&c](SailSurface& surface, const Point3i& p, const Point3i& q) {
        return SurfaceCornerAngle(surface, c, p, q);
    };
    const CBasicSail::SailType_t type = m_sail->GetSailType();
    double e = 0.0;
    if (m_location == PatchLocation::Head && (type == CBasicSail::Spinnaker || type == CBasicSail::Asym)) {
        // A spinnaker's head is measured against its centre line, the sail being the
        // same on both sides of it.
        double edge2Length = 0.0;
        for (int i = 1; i < m2; ++i)
            edge2Length += (edge2Sail[i] - edge2Sail[i - 1]).norm();
        int curves = 0;
        int perCurve = 0;
        // The curve comes in pieces of perCurve points each, so its size is the product: 3 pieces
        // of 20 make 60. It is followed for edge 2's own length, which puts the two far points at
        // equal distances from the head.
        Run3d middle(m_sail->GetMaxBCurve().Evaluate(&curves, &perCurve, CSailPatch::m_BezeirRes));
        int q = 0;
        Run3d toMiddle(GeomUtil::GetPointsFromPolyLineReverse(middle.get(), curves * perCurve, edge2Length, q));
        const Point3i centre = toMiddle != nullptr && q > 0 ? toMiddle[q - 1] : Point3i();
        // The spinnaker has one half measured and doubled, so edge 1's end plays no part. The
        // asymmetric sail has each half measured on its own and the two added.
        if (type == CBasicSail::Spinnaker) {
            e = 2.0 * angleAtCorner(m_sail->GetSurface(kSpinnakerCentreAngle), centre, b);
        } else {
            SailSurface& surface = m_sail->GetSurface(GetSurfaceAngle(b, a));
            e = angleAtCorner(surface, centre, b) + angleAtCorner(surface, centre, a);
        }
    } else {
        e = angleAtCorner(m_sail->GetSurface(0.0), a, b);
    }
    const Point2d pivot = edge2[0];
    for (int i = 0; i < n2; ++i)
        edge2[i] = edge2[i].rotate_about(-(e - m), pivot);
}

// The cosine rule on a triangle drawn over the surface. Its sides are geodesic lengths, so the
// angle takes in the sail's shape, where the flat corner in RotateEdge2 uses straight distances.
// The side facing the corner c goes first.
double CSailPatch::SurfaceCornerAngle(SailSurface& surface, const Point3i& c, const Point3i& p, const Point3i& q)
{
    const auto geodesic = [&surface](const Point3i& from, const Point3i& to) {
        int steps = kGeodesicSteps;
        return surface.ComputeGeoDistance(from, to, steps);
    };
    return CosineRuleAngle(geodesic(p, q), geodesic(c, p), geodesic(c, q));
}

// The reef counterpart of RotateEdge2, which does nothing at other corners. It reads the flat
// corner from the directions of the two edges, since a difference of directions can tell corners
// beyond half a turn and the cosine rule cannot.
void CSailPatch::RotateReefEdge2(Point2d* edge2, int n2, CPatchLayer* layer)
{
    if (m_location != PatchLocation::ReefLuff && m_location != PatchLocation::ReefLeech)
        return;
    if (edge2 == nullptr || n2 < 1 || !HasEdgeRuns(layer))
        return;
    int n1 = 0;
    int m1 = 0;
    int m2 = 0;
    Run2d edge1(GetEdge1Points(layer, n1, true));
    Run3d edge1Sail(GetEdge1Points3d(layer, m1));
    Run3d edge2Sail(GetEdge2Points3d(layer, m2));
    if (edge1 == nullptr || n1 < 1 || edge1Sail == nullptr || m1 < 1 || edge2Sail == nullptr || m2 < 1)
        return;
    // A negative difference is brought up by a full turn: 0.5 - 1.0 = -0.5 becomes about 5.78.
    double d = (edge1[n1 - 1] - edge1[0]).get_angle() - (edge2[n2 - 1] - edge2[0]).get_angle();
    if (d < 0.0)
        d += 2.0 * modelunits::kFullPi;
    const bool wrap = layer->GetReefWrapAround();
    // A wrap-around ply closes round its reef point: it is laid as a straight line.
    const double t = wrap ? modelunits::kFullPi : layer->GetDesiredReefAngle();
    SailSurface& surface = m_sail->GetSurface(0.0);
    double o = 0.0;
    if (t <= kWideReefAngle && !wrap) {
        o = SurfaceCornerAngle(surface, edge2Sail[0], edge1Sail[m1 - 1], edge2Sail[m2 - 1]) - d;
    } else {
        // A wide corner is measured in two halves, to a cut half way round it.
        CSailReefPoint* reef = ReefAt(m_reefNum);
        if (reef == nullptr)
            return;
        const double length = layer->GetLengthAbs();
        const int offset = layer->GetReefOffset();
        const int indent = layer->GetEdgeIndent();
        int count = 0;
        Run3d cut(m_location == PatchLocation::ReefLuff
                      ? GetReefLuffCrossCut3d(reef->GetLuffPoint(m_sail, offset), length, count, t / 2.0, indent)
                      : GetReefLeechCrossCut3d(reef->GetLeechPoint3i(m_sail, offset), length, count, t / 2.0,
                                               indent));
        if (cut == nullptr || count < 1)
            return;
        // Only the half between edge 1 and the cut is measured, and doubling it takes the other
        // half as equal. A half of 1.50 against d = 2.90 gives a turn of 0.10.
        o = 2.0 * SurfaceCornerAngle(surface, edge2Sail[0], edge1Sail[m1 - 1], cut[count - 1]) - d;
    }
    const Point2d pivot = edge2[0];
    for (int i = 0; i < n2; ++i)
        edge2[i] = edge2[i].rotate_about(-o, pivot);
}

// Finds the angle at which to read the surface between two points. The chord's slope k is the
// first guess; points a tenth in from each end are then set on the surface at k, and the slopes of
// the two end pieces are averaged, so 0.4 and 0.2 give 0.3. A slope of 0 from either piece counts
// as no reading and k stands. Points must come with x growing from a to b, otherwise the slope is
// 0.
double CSailPatch::GetSurfaceAngle(const Point3i& a, const Point3i& b)
{
    const auto slope = [](const Point3i& p, const Point3i& q) {
        return q.x - p.x > 0 ? std::atan(static_cast<double>(q.y - p.y) / (q.x - p.x)) : 0.0;
    };
    const double k = slope(a, b);
    const auto between = [&](double f) {
        return Point3i(static_cast<int>(a.x * (1.0 - f) + b.x * f), static_cast<int>(a.y * (1.0 - f) + b.y * f),
                       static_cast<int>(a.z * (1.0 - f) + b.z * f));
    };
    Point3i m1 = between(0.1);
    Point3i m2 = between(0.9);
    SailSurface& surface = m_sail->GetSurface(k);
    surface.GetOffset(m1);
    surface.GetOffset(m2);
    const double c1 = slope(a, m1);
    const double c2 = slope(m2, b);
    return c1 != 0.0 && c2 != 0.0 ? (c1 + c2) / 2.0 : k;
}

double CSailPatch::GetEdge1Angle(CPatchLayer* layer)
{
    int n = 0;
    Run2d run(GetEdge1Points(layer, n, false));
    return DirectionAngle(run.get(), n);
}

double CSailPatch::GetEdge2Angle(CPatchLayer* layer)
{
    int n = 0;
    Run2d run(GetEdge2Points(layer, n, false));
    return DirectionAngle(run.get(), n);
}

// Measures the corner with a ply made for the purpose, which lives only for this call. Its
// starting sizes of 10 are replaced before either edge is read.
double CSailPatch::GetPatchAngle(bool standardHead)
{
    if (m_sail == nullptr)
        return 0.0;
    CPatchLayer ply(m_sail, this, 10.0, 10.0, CPatchLayer::Stack, standardHead, false);
    if (m_location != PatchLocation::Head || standardHead) {
        const double tenthOfLuff = m_sail->GetMeasure().GetLuffLength() / 10.0;
        ply.SetWidthAbs(tenthOfLuff);
        ply.SetLengthAbs(tenthOfLuff);
    } else {
        // Here the units differ: the width is set as a percentage and the length as a distance.
        ply.SetWidth(kHeadBoardWidthPercent);
        ply.SetLengthAbs(kHeadBoardLength);
    }
    // The difference of two directions stays within a full turn, and anything above half a turn is
    // folded back: 5.0 becomes 2pi - 5.0, about 1.28.
    const double angle = std::abs(GetEdge1Angle(&ply) - GetEdge2Angle(&ply));
    return angle > modelunits::kFullPi ? 2.0 * modelunits::kFullPi - angle : angle;
}

// Finds on the flat luff the place that stands at height z on the sail. The nearest point on the
// 3D luff gives a fraction of its length, and a flat run of that length ends at the place wanted:
// 0.25 of 12000 is a run of 3000. A sail must be set. If no place is found the default point comes
// back.
Point2d CSailPatch::GetLuffAtZ2d(int z)
{
    const Point3i at = m_sail->GetLuffAtZ(z, true);
    int count = 0;
    Run3d luff(m_sail->GetLuffPoints(count));
    double fraction = 0.0;
    if (luff == nullptr || !GeomUtil::FindClosestPointOnPolyLineFraction(luff.get(), count, at, fraction))
        return Point2d();
    int n = 0;
    Run2d run(GetLuffPoints(0.0, fraction * GeomUtil::SumLength(luff.get(), count), n));
    return run != nullptr && n > 0 ? run[n - 1] : Point2d();
}

// ---- Indent and largest sizes.

namespace {

// Each point moves off the segment towards its neighbour: forwards for the first,
// backwards (hence -indent) for the rest, so all move to the same side.
template <class Point, class Move>
void IndentRun(Point* pts, int n, int indent, Move move)
{
    if (pts == nullptr || n < 2)
        return;
    // Directions are read from a copy, so each point moves by its neighbour's old place. Read from
    // pts itself, point 1 would take its direction from the already moved point 0 and the error
    // would pass along the run.
    const std::vector<Point> run(pts, pts + n);
    pts[0] = move(run[0], run[1], indent);
    for (size_t i = 1; i < run.size(); ++i)
        pts[i] = move(run[i], run[i - 1], -indent);
}

} // namespace

void CSailPatch::ApplyIndentToVerticalEdge(Point2d* pts, int n, int indent)
{
    IndentRun(pts, n, indent, [](const Point2d& p, const Point2d& q, int d) { return p.translate_orthogonal(q, d); });
}

void CSailPatch::ApplyIndentToVerticalEdge(Point3i* pts, int n, int indent)
{
    IndentRun(pts, n, indent,
              [](const Point3i& p, const Point3i& q, int d) { return p.translate_orthogonalXZ(q, d); });
}

double CSailPatch::GetMaxLength() const
{
    double most = 0.0;
    for (const CPatchLayer* layer : m_layers)
        most = std::max(most, layer->GetLengthAbs());
    return most;
}

double CSailPatch::GetMaxWidth() const
{
    double most = 0.0;
    for (const CPatchLayer* layer : m_layers)
        most = std::max(most, layer->GetWidthAbs());
    return most;
}

// The base width is a percentage of the foot, so 15 on a foot of 4000 counts as 600. No sail or no
// plies gives 0.
double CSailPatch::GetMaxReefWidth() const
{
    if (m_sail == nullptr)
        return 0.0;
    const double foot = m_sail->GetMeasure().GetFootLength();
    double most = 0.0;
    for (const CPatchLayer* layer : m_layers)
        most = std::max(most, layer->GetReefBaseWidth() * foot / 100.0);
    return most;
}

double CSailPatch::GetLargestEdgeLength() const { return std::max(GetMaxLength(), GetMaxWidth()); }
