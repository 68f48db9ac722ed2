// The sail's girths and lengths measured over its built surface: the leech measurement
// points, girths from leech to luff, the luff perpendicular and the lower lengths of a
// split clew. Lengths are model units rounded half up unless said.
#include "sail/CBasicSail.h"

#include "geometry/curves/BezierChain.h"
#include "geometry/curves/BezierCurve.h"
#include "geometry/curves/CubicBezierPatch.h"
#include "geometry/GeomUtil.h"
#include "geometry/curves/LeechCurve.h"
#include "geometry/curves/LuffCurve.h"
#include "geometry/ModelRounding.h"
#include "geometry/curves/SailSurface.h"
#include "platform/MessageSink.h"
#include "sail/details/CSailBatten.h"
#include "sail/detail/MeasureSearch.h"
#include "sail/detail/StraightLeech.h"

#include <memory>
#include <vector>

using modelunits::roundHalfUp;
using modelunits::truncate;

using measuresearch::Geodesic;

namespace {

constexpr double kQuarterTurn = modelunits::kPi / 4;

double PathLength(std::vector<Point3i>& path)
{
    return path.size() >= 2 ? GeomUtil::SumLength(path.data(), static_cast<int>(path.size())) : 0.0;
}

void LuffPointMissing(const char* caption)
{
    MessageBoxA(nullptr, "Error!!", caption, MB_OK | MB_ICONERROR);
}

// The point at share of the path's length from its first point; the first point (or
// fallback for an empty path) where the path is too short to walk.
Point3i PointAtShare(std::vector<Point3i>& path, double share, const Point3i& fallback)
{
    if (path.empty())
        return fallback;
    int m = 0;
    std::unique_ptr<Point3i[]> part(
        GeomUtil::GetPointsFromPolyLine(path.data(), static_cast<int>(path.size()), share * PathLength(path), m));
    return part && m > 0 ? part[m - 1] : path.front();
}

} // namespace

// ---- Leech measurement points -------------------------------------------------------------------

namespace {

// The head a girth is measured to: forward by the headboard when the diagonal takes it in.
Point3i GirthHead(CBasicSail& sail)
{
    Point3i head = sail.GetHead(false, MAST_MAX_BEND);
    if (sail.GetDiagIncHeadBoard())
        head.x -= sail.GetHeadBoardWidth();
    return head;
}

} // namespace

Point3i CBasicSail::GetHalfLeechPoint()
{
    return m_surface.FindCurveEquiDistancePoint(&m_leechCurve->GetCurve(), GetClewSurface(), GirthHead(*this));
}

Point3i CBasicSail::GetQuarterLeechPoint()
{
    return m_surface.FindCurveEquiDistancePoint(&m_leechCurve->GetCurve(), GetClewSurface(), GetHalfLeechPoint());
}

Point3i CBasicSail::GetThreeQuarterLeechPoint()
{
    return m_surface.FindCurveEquiDistancePoint(&m_leechCurve->GetCurve(), GetHalfLeechPoint(), GirthHead(*this));
}

Point3i CBasicSail::GetSevenEigthsLeechPoint()
{
    return m_surface.FindCurveEquiDistancePoint(&m_leechCurve->GetCurve(), GetThreeQuarterLeechPoint(),
                                                GirthHead(*this));
}

Point3i CBasicSail::GetTopLeechPoint(int /*which*/)
{
    return Point3i();
}

Point3i CBasicSail::GetLeechMeasurePoint(double pos)
{
    if (m_sailType == Spinnaker || m_sailType == Asym)
        m_surface.SetSpin(true);
    std::vector<Point3i> path = Geodesic(m_surface, GetClewSurface(), GetHeadAftSurface());
    return m_leechCurve->GetPointAtZ(PointAtShare(path, pos, GetClewSurface()).z);
}

// ---- Girths -------------------------------------------------------------------------------------

namespace {

// The luff end of the girth from leech point L: square to the straight tack-head line,
// or level for a spinnaker. False when the luff is not cut.
bool GirthLuffPoint(CBasicSail& sail, Point3i L, Point3i& luff)
{
    auto& curves = sail.GetLuffBCurve().GetCurve();
    if (sail.GetSailType() == CBasicSail::Spinnaker) {
        GeomUtil::BezierCurvePlaneIntersect(&curves, L + Point3i(10000, 0, 0), L, luff);
        return true;
    }
    const Point3i X = GeomUtil::FindClosestPointOnLine(sail.GetOrigin(MAST_MAX_BEND), GirthHead(sail), L);
    return GeomUtil::BezierCurvePlaneIntersect(&curves, X, L, luff);
}

} // namespace

int CBasicSail::GetGirth(Point3i leechPoint)
{
    if (m_sailType == Spinnaker || m_sailType == Asym)
        m_surface.SetSpin(true);
    Point3i luff;
    if (!GirthLuffPoint(*this, leechPoint, luff)) {
        LuffPointMissing("CBasicSail::GetGirth() : Could not find luff point");
        return 0;
    }
    return MeasureGirth(luff, leechPoint, true);
}

int CBasicSail::GetGirth(double pos)
{
    if (m_geomDirty)
        rebuild_surface();
    if (m_sailType == Spinnaker || m_sailType == Asym)
        m_surface.SetSpin(true);
    if (pos == 0.25)
        return GetGirth(GetQuarterLeechPoint());
    if (pos == 0.5)
        return GetGirth(GetHalfLeechPoint());
    if (pos == 0.75)
        return GetGirth(GetThreeQuarterLeechPoint());
    if (pos == 0.875)
        return GetGirth(GetSevenEigthsLeechPoint());
    std::vector<Point3i> path = Geodesic(m_surface, GetClewSurface(), GetHead(false, MAST_MAX_BEND));
    return GetGirth(m_leechCurve->GetPointAtZ(PointAtShare(path, pos, GetClewSurface()).z));
}

int CBasicSail::GetStandardGirths(int& quarter, int& half, int& threeQuarter)
{
    quarter = GetGirth(GetQuarterLeechPoint());
    half = GetGirth(GetHalfLeechPoint());
    threeQuarter = GetGirth(GetThreeQuarterLeechPoint());
    return 1;
}

int CBasicSail::MeasureGirth(Point3i luffPoint, Point3i leechPoint, bool toStraightBattens)
{
    if (m_sailType == Spinnaker || m_sailType == Asym)
        m_surface.SetSpin(true);
    std::vector<Point3i> last;
    int girth = 0;
    if (m_sailType == Asym) {
        // Up the turned surface to the middle, then over the main surface to the leech.
        std::vector<Point3i> first = Geodesic(GetSurface(kQuarterTurn), luffPoint, leechPoint);
        // Without a path on the turned surface there is no middle to go on from.
        if (first.size() < 2)
            return 0;
        const int half = static_cast<int>(first.size()) / 2;
        const double length = half >= 2 ? GeomUtil::SumLength(first.data(), half) : 0.0;
        const Point3i from = first[half - 1];
        last = Geodesic(GetSurface(0.0), from, leechPoint);
        girth = roundHalfUp(length + PathLength(last));
    } else {
        last = Geodesic(GetSurface(0.0), luffPoint, leechPoint);
        girth = roundHalfUp(PathLength(last));
    }
    if (toStraightBattens && last.size() >= 2) {
        const Point3i P = last.back();
        Point3i Q;
        if (GetStraightBattenLeechIntersection(last[last.size() - 2], P, Q))
            girth = truncate((Point3d(Q) - Point3d(P)).norm() + girth);
    }
    return girth;
}

bool CBasicSail::GetStraightBattenLeechIntersection(Point3i p1, Point3i p2, Point3i& out)
{
    // Only a hollow leech lies inside the line its battens hold straight.
    constexpr int kHollowLeech = 2;
    if (m_leechStyle != kHollowLeech || m_battens.empty())
        return false;
    // Each batten's line starts at its leech end.
    std::vector<Point3i> leech{GetClewSurface()};
    for (CSailBatten* batten : m_battens) {
        int n = 0;
        std::unique_ptr<Point3i[]> line(batten->GetPoints3d(n, 0.0, false));
        if (line && n > 0)
            leech.push_back(line[0]);
    }
    leech.push_back(GetHeadAftSurface());
    return straightleech::Cross(leech, p1, p2, out);
}

int CBasicSail::GetHalfHalfGirth()
{
    if (m_sailType == Spinnaker || m_sailType == Asym)
        m_surface.SetSpin(true);
    const Point3i M = m_surface.FindCurveEquiDistancePoint(&m_leechCurve->GetCurve(), GetClewSurface(), GetHeadAft());
    const Point3i top = m_sailType == Gaff || m_sailType == GaffLow || m_sailType == Dhow ? GetThroat()
                                                                                           : GetHead(true, MAST_MAX_BEND);
    const Point3i N = m_surface.FindCurveEquiDistancePoint(&m_luffCurve->GetCurve(), GetOrigin(MAST_MAX_BEND), top);
    // Each segment is rounded on its own: the sum may differ from the rounded length.
    std::vector<Point3i> path = Geodesic(m_surface, N, M);
    int girth = 0;
    for (size_t i = 0; i + 1 < path.size(); ++i)
        girth += roundHalfUp((Point3d(path[i + 1]) - Point3d(path[i])).norm());
    return girth;
}

int CBasicSail::GetDiagonalGirth()
{
    Point3i top;
    if (m_sailType == Gaff || m_sailType == Dhow)
        top = GetThroat();
    else if (m_sailType == GaffLow)
        top = GetHead(false, MAST_MAX_BEND);
    else
        return 0;
    return roundHalfUp(GeodesicLength(m_surface, GetClewSurface(), top));
}

// ---- Luff perpendicular and the split clew's lower lengths (its lower corner is where the
// ---- surface's second patch ends at the foot) -------------------------------------

int CBasicSail::GetSurfaceLP()
{
    const Point3i O = GetOrigin(MAST_MAX_BEND);
    Point3i H = GetHead(false, MAST_MAX_BEND);
    Point3i C = GetClewSurface();
    if (m_sailType == GaffTopsail) {
        C = GetHeadAftSurface();
        H = GetHead(true, MAST_MAX_BEND);
    }
    const Point3i X = GeomUtil::FindClosestPointOnLine(O, H, C);
    Point3i I;
    if (!GeomUtil::BezierCurvePlaneIntersect(&m_luffCurve->GetCurve(), X, C, I)) {
        LuffPointMissing("CBasicSail::GetSurfaceLP() : Could not find luff point");
        return 0;
    }
    return roundHalfUp(GeodesicLength(m_surface, I, C));
}

int CBasicSail::GetSurfaceLowerLeechMeasurement()
{
    if (m_sailType != Main)
        return 0;
    const Point3i top = m_diagIncHeadBoard ? GetHeadAftSurface() : GetHead(true, MAST_MAX_BEND);
    return roundHalfUp(GeodesicLength(m_surface, m_surface.GetBottomRight(), top));
}

int CBasicSail::GetSurfaceLowerFootMeasurement()
{
    if (m_sailType != Main)
        return 0;
    return roundHalfUp(GeodesicLength(m_surface, GetOrigin(MAST_MAX_BEND), m_surface.GetBottomRight()));
}

// ---- Up the middle of the sail ------------------------------------------------------------------

namespace {

// Parameter steps of the maximum-depth line: the centre line's stations and the
// spinnaker's vertical girth.
constexpr double kMidlineStep = 0.05;
constexpr double kVerticalGirthStep = 0.01;
// Samples of the vertical girth's line closer than this (model units) are one.
constexpr double kVerticalGirthDuplicate = 10.0;

// Drops the part of line beyond its first side-view crossing with edge: below the
// crossing's height for the foot, above it for the head. A line that does not cross
// stays whole.
void CutAtEdge(std::vector<Point3i>& line, Point3i* edge, int n, bool dropBelow)
{
    if (edge == nullptr || n < 2 || line.size() < 2)
        return;
    const std::vector<Point3i> hits =
        GeomUtil::PolylinePolylineIntersectXZ(line.data(), static_cast<int>(line.size()), edge, n);
    if (hits.empty())
        return;
    int m = 0;
    const int z = hits.front().z;
    std::unique_ptr<Point3i[]> kept(dropBelow ? GeomUtil::StripBelowZ(line.data(), static_cast<int>(line.size()), z, m)
                                              : GeomUtil::StripAboveZ(line.data(), static_cast<int>(line.size()), z, m));
    if (kept && m > 0)
        line.assign(kept.get(), kept.get() + m);
}

// The maximum-depth line sampled at step, ended on the foot and on the head where the
// surface runs on past them.
std::vector<Point3i> MaxLineSamples(CBasicSail& sail, double step, bool cutAtFoot, bool cutAtHead,
                                    double duplicateTolerance)
{
    int segments = 0;
    int perSegment = 0;
    std::unique_ptr<Point3i[]> samples(sail.GetMaxBCurve().Evaluate(&segments, &perSegment, step));
    std::vector<Point3i> line;
    if (samples && segments * perSegment > 0)
        line.assign(samples.get(), samples.get() + segments * perSegment);
    if (duplicateTolerance > 0.0)
        GeomUtil::RemoveDuplicates(line, duplicateTolerance);
    SailSurface& surface = sail.GetSurfaceAsBuilt();
    if (cutAtFoot) {
        int n = 0;
        std::unique_ptr<Point3i[]> foot(surface.GetFootCurvePoints(&sail, n));
        CutAtEdge(line, foot.get(), n, true);
    }
    if (cutAtHead) {
        int n = 0;
        std::unique_ptr<Point3i[]> head(surface.GetHeadCurvePoints(&sail, n));
        CutAtEdge(line, head.get(), n, false);
    }
    return line;
}

} // namespace

Point3i CBasicSail::GetMidFootPoint()
{
    SailSurface& surface = m_surface;
    if (m_sailType == Spinnaker) {
        // Below a foot section the surface runs on: its centre line ends on the foot.
        if (HasNegSections())
            return GetMidlineAt(0.0);
        std::unique_ptr<BezierCurve> first(surface.GetBottomCurve(0));
        return first ? first->Evaluate(1.0) : Point3i();
    }
    std::unique_ptr<BezierCurve> fore(surface.GetBottomCurve(0));
    std::unique_ptr<BezierCurve> aft(surface.GetBottomCurve(1));
    if (!fore || !aft)
        return Point3i();
    const double foreLength = fore->Length();
    const double half = (foreLength + aft->Length()) / 2.0;
    if (half <= foreLength)
        return fore->Evaluate(fore->FindtAtLength(truncate(half)));
    return aft->Evaluate(aft->FindtAtLength(truncate(half - foreLength)));
}

Point3i CBasicSail::GetMidHeadPoint()
{
    if (m_sailType != Spinnaker)
        return GetHead(false, MAST_MAX_BEND);
    // The top of the maximum-depth line: where the last (aft) patch starts at the head.
    if (m_surface.Empty())
        return Point3i();
    return (*m_surface.rbegin())->GetTopLeft();
}

Point3i CBasicSail::GetMidlineAt(double pos)
{
    std::vector<Point3i> line = MaxLineSamples(*this, kMidlineStep, HasNegSections(), false, 0.0);
    if (line.empty())
        return Point3i();
    return m_maxCurve->GetPointAtZ(PointAtShare(line, pos, line.front()).z);
}

int CBasicSail::GetVerticalGirth()
{
    const bool below = HasNegSections();
    if (m_sailType == Spinnaker) {
        const bool above = HasHighSections();
        if (below || above) {
            std::vector<Point3i> line = MaxLineSamples(*this, kVerticalGirthStep, below, above, kVerticalGirthDuplicate);
            return roundHalfUp(PathLength(line));
        }
        double length = 0.0;
        for (BezierCurve* curve : m_maxCurve->GetCurve())
            length += curve->Length();
        return roundHalfUp(length);
    }
    Point3i F;
    if (below) {
        // Below a foot section the surface's first edges lie under the foot: the middle
        // of the foot as laid on the surface stands in.
        int n = 0;
        std::unique_ptr<Point3i[]> foot(m_surface.GetFootCurvePoints(this, n));
        if (foot && n >= 2)
            F = GeomUtil::PointOnPolyLine(foot.get(), n, GeomUtil::SumLength(foot.get(), n) / 2.0);
    } else {
        F = GetMidFootPoint();
    }
    const Point3i T = m_sailType == Gaff || m_sailType == Dhow ? GetThroat() : GirthHead(*this);
    // The parameter step of the surface's sweep along the cut.
    constexpr double kSweepStep = 0.05;
    int n = 0;
    std::unique_ptr<Point3i[]> cut(m_surface.SegmentIntersect(F, T, n, false, kSweepStep));
    return cut && n >= 2 ? roundHalfUp(GeomUtil::SumLength(cut.get(), n)) : 0;
}
