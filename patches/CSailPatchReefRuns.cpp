// The runs of reef luff, reef leech and Cunningham plies: along the luff or leech from
// the reef point, across the sail on the reef line at the ply's reef angle, along the
// boom and up to the leech under roller reefing, and the reef base that closes a
// wrap-around ply; with the reef angle a ply starts from.
#include "patches/CSailPatch.h"

#include "geometry/EdgeEnum.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/curves/SailSurface.h"
#include "patches/CPatchLayer.h"
#include "patches/detail/EdgeRunFlatten.h"
#include "sail/CBasicSail.h"
#include "sail/measure/CSailMeasure.h"
#include "sail/details/CSailReefPoint.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

using Run3d = std::unique_ptr<Point3i[]>;
using edgerunflatten::Flatten;
using Variant = edgerunflatten::Variant;

// Points of a cut's surface path closer than this to the one before are dropped.
constexpr int kCutPointTolerance = 10;
// The reef cut aims half as far again as the edge run it turns, so its surface path
// is long enough to take the requested length from.
constexpr double kCutReach = 1.5;
// The reef line's default angle is measured against the luff over a tenth of it.
constexpr double kLuffStep = 0.1;
constexpr double kDefaultReefAngle = 1.0;

// The angle between two directions, 0 to pi; cosines a hair past 1 from rounding
// would give no angle at all.
double AngleBetween(const Point3i& u, const Point3i& v)
{
    const double a = std::abs(std::acos(std::clamp(u.scalar_prod_angle(v), -1.0, 1.0)));
    return a > modelunits::kFullPi ? 2.0 * modelunits::kFullPi - a : a;
}

// The part of length along the path from a to b over the surface, from a (from b when
// fromEnd).
Point3i* SurfaceCut(SailSurface& surface, const Point3i& a, const Point3i& b, double length, bool fromEnd, int& n)
{
    n = 0;
    int count = 0;
    Point3i* path = surface.GetSurfacePoints(a, b, count);
    if (path == nullptr || count < 1) {
        delete[] path;
        return nullptr;
    }
    GeomUtil::RemoveDuplicates(&path, count, kCutPointTolerance);
    Run3d owned(path);
    return fromEnd ? GeomUtil::GetPointsFromPolyLineReverse(owned.get(), count, length, n)
                   : GeomUtil::GetPointsFromPolyLine(owned.get(), count, length, n);
}

} // namespace

// ---- Which run a reef or Cunningham ply follows.

CSailReefPoint* CSailPatch::ReefAt(int index) const
{
    if (m_sail == nullptr)
        return nullptr;
    std::vector<CSailReefPoint*>& reefs = m_sail->GetReefingPoints();
    return index >= 0 && index < static_cast<int>(reefs.size()) ? reefs[size_t(index)] : nullptr;
}

void CSailPatch::SettleReefAngle(CPatchLayer* layer)
{
    if (layer->GetDesiredReefAngle() < 0.0)
        layer->SetDesiredReefAngle(GetReefAngleDefault());
}

CSailPatch::EdgeRun CSailPatch::ChooseReefRun(CPatchLayer* layer, bool edge2) const
{
    EdgeRun run;
    run.angle = layer->GetDesiredReefAngle();
    run.indent = layer->GetEdgeIndent();
    run.offset = layer->GetReefOffset();
    run.reefIndex = m_reefNum;
    const double w = layer->GetWidth() * layer->GetSailEdge1Length() / 100.0;
    const double l = layer->GetLength() * layer->GetSailEdge2Length() / 100.0;
    const bool roller = m_sail->GetUseRollerReefing();
    const bool wrap = layer->GetReefWrapAround();
    const bool upsideDown = layer->GetReefUpsideDown();
    const auto make = [&run](EdgeRun::ReefKind kind, Point3i at, double length) {
        run.reef = kind;
        run.at = at;
        run.length = length;
        return run;
    };

    if (m_location == PatchLocation::Cunningham) {
        const double height = m_sail->GetCunninghamHeight();
        if (!edge2)
            return make(EdgeRun::ReefLuff, m_sail->GetLuffAt(height / 100.0, run.offset), w);
        run.from = height;
        return make(EdgeRun::LuffCross, Point3i(), run.indent + l);
    }
    CSailReefPoint* reef = ReefAt(m_reefNum);
    // A ply of a reef the sail no longer has has nowhere to lie.
    if (reef == nullptr)
        return {};
    const auto luffPoint = [&] { return reef->GetLuffPoint(m_sail, run.offset); };
    const auto leechPoint = [&] { return reef->GetLeechPoint(m_sail, run.offset); };
    if (m_location == PatchLocation::ReefLuff) {
        if (!edge2) {
            if (roller)
                return make(EdgeRun::RollerCut, Point3i(), w);
            return make(upsideDown ? EdgeRun::ReefLuffCut : EdgeRun::ReefLuff, luffPoint(), w);
        }
        if (roller)
            return make(EdgeRun::RollerFoot, Point3i(), l);
        if (wrap || upsideDown)
            return make(EdgeRun::ReefLuff, luffPoint(), -l);
        return make(EdgeRun::ReefLuffCut, luffPoint(), l);
    }
    if (m_location == PatchLocation::ReefLeech) {
        if (!edge2) {
            if (roller)
                return make(EdgeRun::ReefLeech, reef->GetRollerLeechPoint(m_sail, run.offset), -w);
            if (wrap)
                return make(EdgeRun::ReefLeech, leechPoint(), -w);
            return make(EdgeRun::ReefLeechCut, leechPoint(), w);
        }
        if (roller)
            return make(EdgeRun::RollerCutLeech, Point3i(), l);
        return make(EdgeRun::ReefLeech, leechPoint(), l);
    }
    return {};
}

Point3i* CSailPatch::BuildReefRun3d(const EdgeRun& run, int& n)
{
    switch (run.reef) {
    case EdgeRun::ReefLuff:
        return GetLuffPointsReef3d(run.at, run.length, n);
    case EdgeRun::ReefLeech:
        return GetLeechPointsReef3d(run.at, run.length, n);
    case EdgeRun::ReefLuffCut:
        return GetReefLuffCrossCut3d(run.at, run.length, n, run.angle, run.indent);
    case EdgeRun::ReefLeechCut:
        return GetReefLeechCrossCut3d(run.at, run.length, n, run.angle, run.indent);
    case EdgeRun::RollerCut:
        return GetRollerReefCrossCut3d(run.reefIndex, run.length, n, run.angle, run.offset);
    case EdgeRun::RollerCutLeech:
        return GetRollerReefCrossCut3dLeech(run.reefIndex, run.length, n, run.angle, run.offset);
    case EdgeRun::RollerFoot:
        return GetRollerReefFootPoints3d(run.reefIndex, run.length, run.offset, n);
    case EdgeRun::LuffCross:
        return GetCrossPointsLuff3d(run.from, run.from, run.length, run.offset, n);
    default:
        return nullptr;
    }
}

Point2d* CSailPatch::BuildReefRun(const EdgeRun& run, int& n)
{
    Run3d onSail(BuildReefRun3d(run, n));
    // Runs along the luff or leech lie flat as those edges do; cuts across the sail and
    // runs along the foot as their direction calls for.
    if (run.reef == EdgeRun::ReefLuff || run.reef == EdgeRun::ReefLeech)
        return DevelopReefRun(onSail.get(), n);
    return Flatten(onSail.get(), n, Variant::Automatic);
}

// ---- Runs along the luff and leech from a reef point.

namespace {

// The run from start along the measured edge, length model units long, the edge's
// length taken as edgeLength; null when start is nowhere along the edge.
Point3i* RunFrom(CSailMeasure& measure, EdgeEnum::EdgeType type, const Point3i& start, double length,
                 double edgeLength, int& n)
{
    n = 0;
    int count = 0;
    Point3i* edge = measure.GetEdgePoints(type, count);
    double fraction = 0.0;
    if (edge == nullptr || edgeLength <= 0.0 ||
        !GeomUtil::FindClosestPointOnPolyLineFraction(edge, count, start, fraction))
        return nullptr;
    const double from = 100.0 * fraction;
    return measure.GetEdgePoints(type, from, from + length / edgeLength * 100.0, n);
}

double PolylineLength(CSailMeasure& measure, EdgeEnum::EdgeType type)
{
    int count = 0;
    Point3i* edge = measure.GetEdgePoints(type, count);
    return edge != nullptr ? GeomUtil::SumLength(edge, count) : 0.0;
}

} // namespace

Point3i* CSailPatch::GetLuffPointsReef3d(Point3i start, double length, int& n)
{
    CSailMeasure& measure = m_sail->GetMeasure();
    return RunFrom(measure, EdgeEnum::Luff, start, length, PolylineLength(measure, EdgeEnum::Luff), n);
}

Point3i* CSailPatch::GetLuffPointsReef3dOldVersion(Point3i start, double length, int& n)
{
    CSailMeasure& measure = m_sail->GetMeasure();
    return RunFrom(measure, EdgeEnum::Luff, start, length, measure.GetLuffLength(), n);
}

Point3i* CSailPatch::GetLeechPointsReef3d(Point3i start, double length, int& n)
{
    CSailMeasure& measure = m_sail->GetMeasure();
    return RunFrom(measure, EdgeEnum::Leech, start, length, measure.GetLeechLength(), n);
}

Point2d* CSailPatch::DevelopReefRun(Point3i* pts, int& n)
{
    if (pts != nullptr && n > 0 && m_sail->GetSailType() == CBasicSail::Spinnaker)
        edgerunflatten::TurnToDepth(pts, n, pts[n - 1]);
    return Flatten(pts, n, Variant::Automatic);
}

// ---- Reef cuts across the sail.

namespace {

// v turned in the x-z plane by t (a positive t turns a run going up towards aft).
Point3i TurnXZ(const Point3i& v, double t)
{
    const double c = std::cos(t);
    const double s = std::sin(t);
    return Point3i(static_cast<int>(v.x * c + v.z * s), v.y, static_cast<int>(-v.x * s + v.z * c));
}

// The cut of length over the surface from start towards start + 1.5 aim, both ends
// first set onto the surface.
Point3i* AimedCut(SailSurface& surface, const Point3i& start, const Point3i& aim, double length, int& n)
{
    Point3i a = start;
    Point3i b = start + aim * kCutReach;
    surface.GetOffset(a);
    surface.GetOffset(b);
    return SurfaceCut(surface, a, b, length, false, n);
}

} // namespace

Point3i* CSailPatch::GetReefLuffCrossCut3d(Point3i luffPoint, double length, int& n, double angle, int indent)
{
    n = 0;
    int m = 0;
    Run3d run(GetLuffPointsReef3d(luffPoint, std::max(length, GetLargestEdgeLength()), m));
    if (run == nullptr || m < 1)
        return nullptr;
    if (indent > 0)
        ApplyIndentToVerticalEdge(run.get(), m, indent);
    const Point3i first = run[0];
    Point3i v = run[m - 1] - first;
    if (m_sail->GetSailType() == CBasicSail::Gaff) {
        // Past the throat the luff turns along the gaff: the cut keeps to the luff's
        // own direction below it.
        const Point3i throat = m_sail->GetThroat();
        const int lo = std::min(first.z, run[m - 1].z);
        const int hi = std::max(first.z, run[m - 1].z);
        if (throat.z > lo && throat.z < hi)
            v = throat - first;
    }
    return AimedCut(m_sail->GetSurface(0.0), first, TurnXZ(v, angle), length, n);
}

Point3i* CSailPatch::GetReefLuffCrossCut3dOldVersion(Point3i luffPoint, double length, int& n, double angle,
                                                     int indent)
{
    n = 0;
    CSailMeasure& measure = m_sail->GetMeasure();
    const double luff = measure.GetLuffLength();
    const double widthShare = luff / (static_cast<double>(measure.GetHeadLength()) + luff);
    double reach = length;
    for (const CPatchLayer* layer : m_layers)
        reach = std::max({reach, layer->GetLengthAbs(), layer->GetWidthAbs() * widthShare});
    int m = 0;
    Run3d run(GetLuffPointsReef3dOldVersion(luffPoint, reach, m));
    if (run == nullptr || m < 1)
        return nullptr;
    if (indent > 0)
        ApplyIndentToVerticalEdge(run.get(), m, indent);
    const Point3i first = run[0];
    return AimedCut(m_sail->GetSurface(0.0), first, TurnXZ(run[m - 1] - first, angle), length, n);
}

Point3i* CSailPatch::GetReefLeechCrossCut3d(Point3i leechPoint, double length, int& n, double angle, int indent)
{
    n = 0;
    int m = 0;
    Run3d run(GetLeechPointsReef3d(leechPoint, std::max(length, GetLargestEdgeLength()), m));
    if (run == nullptr || m < 1)
        return nullptr;
    if (indent > 0)
        ApplyIndentToVerticalEdge(run.get(), m, -indent);
    const Point3i first = run[0];
    // Turned the other way: from the leech the reef line leans forward.
    Point3i* cut = AimedCut(m_sail->GetSurface(0.0), first, TurnXZ(run[m - 1] - first, -angle), length, n);
    if (cut != nullptr && n > 0)
        GeomUtil::RemoveDuplicates(&cut, n, kCutPointTolerance);
    return cut;
}

// ---- Roller reefing: the reef rolls round the boom, so its line runs from the boom
// ---- to the leech and its plies follow the foot.

Point3i* CSailPatch::GetRollerReefCrossCut3d(int reef, double length, int& n, double /*angle*/, int offset)
{
    n = 0;
    CSailReefPoint* at = ReefAt(reef);
    if (at == nullptr)
        return nullptr;
    return SurfaceCut(m_sail->GetSurface(0.0), at->GetRollerFootPoint(m_sail, offset),
                      at->GetRollerLeechPoint(m_sail, offset), length, false, n);
}

Point3i* CSailPatch::GetRollerReefCrossCut3dLeech(int reef, double length, int& n, double /*angle*/, int offset)
{
    n = 0;
    CSailReefPoint* at = ReefAt(reef);
    if (at == nullptr)
        return nullptr;
    return SurfaceCut(m_sail->GetSurface(0.0), at->GetRollerFootPoint(m_sail, offset),
                      at->GetRollerLeechPoint(m_sail, offset), length, true, n);
}

Point3i* CSailPatch::GetRollerReefFootPoints3d(int reef, double length, int offset, int& n)
{
    n = 0;
    CSailReefPoint* at = ReefAt(reef);
    if (at == nullptr)
        return nullptr;
    CSailMeasure& measure = m_sail->GetMeasure();
    const double from = measure.GetFootLength() * at->GetFootPos() / 100.0 + offset;
    int count = 0;
    Point3i* foot = measure.GetFootPoints(count);
    return GeomUtil::GetPointsFromPolyLine(foot, count, from, from + length, n);
}

// ---- The reef base run and the reef angle.

Point3i* CSailPatch::GetReefBasePoints3d(CPatchLayer* layer, int& n)
{
    n = 0;
    if (layer == nullptr || m_sail == nullptr)
        return nullptr;
    const double base = m_sail->GetMeasure().GetFootLength() * layer->GetReefBaseWidth() / 100.0;
    const double angle = layer->GetDesiredReefAngle();
    const int offset = layer->GetReefOffset();
    const int indent = layer->GetEdgeIndent();
    // A ply of a reef the sail no longer has has no base, as it has no edge runs.
    switch (m_location) {
    case PatchLocation::ReefLuff: {
        CSailReefPoint* reef = ReefAt(m_reefNum);
        return reef != nullptr ? GetReefLuffCrossCut3d(reef->GetLuffPoint(m_sail, offset), base, n, angle, indent)
                               : nullptr;
    }
    case PatchLocation::ReefLeech: {
        CSailReefPoint* reef = ReefAt(m_reefNum);
        return reef != nullptr
                   ? GetReefLeechCrossCut3d(reef->GetLeechPoint3i(m_sail, offset), base, n, angle, indent)
                   : nullptr;
    }
    case PatchLocation::Cunningham: {
        const double height = m_sail->GetCunninghamHeight();
        return GetCrossPointsLuff3d(height, height, base, offset, n);
    }
    default:
        return nullptr;
    }
}

Point2d* CSailPatch::GetReefBasePoints(CPatchLayer* layer, int& n)
{
    Run3d run(GetReefBasePoints3d(layer, n));
    return Flatten(run.get(), n, Variant::Automatic);
}

double CSailPatch::GetReefAngleDefault()
{
    CSailReefPoint* reef = ReefAt(m_reefNum);
    if (reef == nullptr)
        return kDefaultReefAngle;
    const double luffPos = reef->GetLuffPos() / 100.0;
    if (m_location == PatchLocation::ReefLuff) {
        const Point3i a = m_sail->GetLuffAt(luffPos, 0);
        const Point3i b = m_sail->GetLuffAt(luffPos + kLuffStep, 0);
        const Point3i c = reef->GetLeechPoint(m_sail, 0);
        return AngleBetween(b - a, c - a);
    }
    if (m_location == PatchLocation::ReefLeech) {
        const Point3i p = reef->GetLeechPoint(m_sail, 0);
        int n = 0;
        Run3d up(GetLeechPointsReef3d(p, m_sail->GetLuffLength() * kLuffStep, n));
        if (up == nullptr || n < 1)
            return kDefaultReefAngle;
        const Point3i f = m_sail->GetLuffAt(luffPos, 0);
        return AngleBetween(up[n - 1] - p, f - p);
    }
    return kDefaultReefAngle;
}

void CSailPatch::ResetReefAngles()
{
    if (m_location != PatchLocation::ReefLuff && m_location != PatchLocation::ReefLeech)
        return;
    if (ReefAt(m_reefNum) == nullptr)
        return;
    const double angle = GetReefAngleDefault();
    for (CPatchLayer* layer : m_layers)
        if (!layer->GetReefWrapAround())
            layer->SetDesiredReefAngle(angle);
}

void CSailPatch::FixOldGaffReefPatches()
{
    if (m_location != PatchLocation::ReefLuff || m_sail == nullptr || m_sail->GetSailType() != CBasicSail::Gaff)
        return;
    CSailReefPoint* reef = ReefAt(m_reefNum);
    if (reef == nullptr)
        return;
    for (CPatchLayer* layer : m_layers) {
        const double length = layer->GetLengthAbs();
        const double angle = layer->GetDesiredReefAngle();
        const Point3i at = reef->GetLuffPoint(m_sail, layer->GetReefOffset());
        int nOld = 0;
        int nNew = 0;
        Run3d old(GetReefLuffCrossCut3dOldVersion(at, length, nOld, angle, layer->GetEdgeIndent()));
        Run3d now(GetReefLuffCrossCut3d(at, length, nNew, angle, layer->GetEdgeIndent()));
        // Without both cuts there is no direction to keep.
        if (old == nullptr || now == nullptr || nOld < 1 || nNew < 1)
            continue;
        const double turn = (now[nNew - 1] - now[0]).angle_betweenXZ(old[nOld - 1] - old[0]);
        layer->SetDesiredReefAngle(angle - turn);
    }
}
