// Fibre bundles: the spacing law of the inner paths, the interpolators between the
// outlines, where the outline ends lie, the distribution curve and its handle, and
// the fibre density across a line and over the sail.
#include "fibres/CSailFiberBundle.h"
#include "geometry/ModelRounding.h"

#include "fibres/library/CFiberHeadConfig.h"
#include "fibres/library/CFiberMachine.h"
#include "geometry/GeomUtil.h"
#include "geometry/Point2d.h"
#include "geometry/curves/BezierChain.h"
#include "geometry/curves/CEditableCurve.h"
#include "molds/CSailMold.h"
#include "sail/EntryExitAngles.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {
// The spread curves are drawn in a frame turned by 45 degrees.
constexpr double kSpreadAngle = 0.7853981633974475;
// Turns the entry and exit angles of the distribution curve from degrees; the curve
// has always been drawn with this factor, a little steeper than degrees.
constexpr double kEntryExitFactor = 0.02094395102393193;

Point3d Lerp(const Point3d& a, const Point3d& b, double c) { return a + (b - a) * c; }

// Evaluates the cubic at t = 0.5, where the Bernstein weights of its four control points are 1, 3,
// 3 and 1 over 8.
Point3d MidPoint(const BezierCurveD& c)
{
    return (c.GetControlPoint(0) + c.GetControlPoint(1) * 3.0 + c.GetControlPoint(2) * 3.0 + c.GetControlPoint(3)) /
           8.0;
}

// Halves go towards plus infinity, also below zero: 2.5 gives 3 and -2.5 gives -2, where
// std::lround would give -3. The rounding grid is therefore the same on both sides of the origin.
int RoundHalfUp(double v) { return static_cast<int>(std::floor(v + 0.5)); }

Point3i Rounded(const Point3d& p) { return Point3i(RoundHalfUp(p.x), RoundHalfUp(p.y), RoundHalfUp(p.z)); }
} // namespace

double CSailFiberBundle::spread_fraction(double c) const
{
    const double e = std::fabs(weight);
    if (c == 0.5)
        return c;
    if (c <= 0.5)
        return weight < 0.0 ? (1.0 - std::pow(1.0 - 2.0 * c, e)) / 2.0 : std::pow(2.0 * c, e) / 2.0;
    // The upper half is stretched to 0..1 first; it mirrors the lower half, which is why the test
    // on the sign of weight is turned round here.
    const double u = 2.0 * (c - 0.5);
    return weight > 0.0 ? (1.0 - std::pow(1.0 - u, e)) / 2.0 + 0.5 : std::pow(u, e) / 2.0 + 0.5;
}

// Reads the fraction from the live spread curve k. Returns false and leaves c untouched when the
// spread function is off, its table is empty, or curve 0 or curve k does not exist; the callers
// then fall back. k must already be a valid index, as it is not checked here.
bool CSailFiberBundle::curve_fraction(int k, double t, double& c)
{
    if (!useSpreadFunc || spreadTable.empty() || !spreadCurves[0] || !spreadCurves[k])
        return false;
    // t runs along the diagonal of the unit square, whose length is the square root of 2, and the
    // curve is measured off that diagonal.
    const double x = std::sqrt(2.0) * t * spreadCurveScale;
    // GetCurve rebuilds the curve's forms first when it was edited.
    const Point3i p = spreadCurves[k]->GetCurve()->GetPointAtZ(x);
    // Turns the point back by 45 degrees. A curve lying flat on the diagonal has p.x = 0, which
    // leaves sin(45) * sqrt(2) * t = t, an even spacing.
    c = (std::cos(kSpreadAngle) * p.x + std::sin(kSpreadAngle) * x) / spreadCurveScale;
    return true;
}

namespace {
// Exponents of 1 and -1 both give t back. At t = 0.25 an exponent of 2 gives 0.0625, crowding the
// paths towards the first outline, while -2 gives 1 - 0.75 * 0.75 = 0.4375, shifting them towards
// the second.
double PowerLaw(double t, double s) { return s > 0.0 ? std::pow(t, s) : 1.0 - std::pow(1.0 - t, -s); }
} // namespace

double CSailFiberBundle::compute_interp_frac(int i)
{
    // Dividing by numPaths + 1 keeps paths 1 to numPaths between the outlines: with three paths
    // they start from 0.25, 0.5 and 0.75.
    const double t = static_cast<double>(i) / (numPaths + 1);
    double c = 0.0;
    if (curve_fraction(0, t, c))
        return spread_fraction(c);
    return spread_fraction(PowerLaw(t, spread));
}

// Gives each control point k of a path its own spread curve. An index outside 0..3 or a missing
// curve falls back to curve 0, and from there to the power law.
double CSailFiberBundle::compute_interp_frac(int k, int i)
{
    const double t = static_cast<double>(i) / (numPaths + 1);
    double c = 0.0;
    if (k >= 0 && k < 4 && curve_fraction(k, t, c))
        return spread_fraction(c);
    return compute_interp_frac(i);
}

// Takes the fraction from the sampled table instead of the live curve, so an edit of the curve
// shows here only once CreateSpreadFuncFromCurve has filled the table again. With 1000 entries and
// t = 0.25, entry 250 is used.
double CSailFiberBundle::table_fraction(int i) const
{
    const double t = static_cast<double>(i) / (numPaths + 1);
    if (useSpreadFunc && !spreadTable.empty() && spreadCurves[0]) {
        const int count = static_cast<int>(spreadTable.size());
        // The last path's position reaches the count itself: it takes the last entry.
        const int index = std::clamp(static_cast<int>(std::floor(count * t + 0.5)), 0, count - 1);
        return spread_fraction(spreadTable[static_cast<size_t>(index)]);
    }
    return spread_fraction(PowerLaw(t, spread));
}

// The mold works in model coordinates and moves the point in place, so the point is scaled up,
// moved onto its edge and scaled back. Without a mold, or for any other kind, it is returned
// unchanged.
Point3d CSailFiberBundle::snap_to_kind(const Point3d& p, int kind) const
{
    if (!mold || (kind != kind_luff && kind != kind_leech && kind != kind_foot))
        return p;
    Point3d m = scale_data(p);
    if (kind == kind_luff)
        mold->GetLuffAt(m);
    else if (kind == kind_leech)
        mold->GetLeechAt(m);
    else
        mold->GetFootAt(m);
    return scale_data_rev(m);
}

// Blends the two outlines control point by control point. A straight blend between two points on a
// curved sail edge would leave that edge, so the end points are put back onto it by the kinds that
// setEndPointLocations found; the inner control points stay as blended.
BezierCurveD CSailFiberBundle::curve_intrepolator(int i)
{
    const double c = table_fraction(i);
    const BezierCurveD& A = edgeCurve[0];
    const BezierCurveD& B = edgeCurve[1];
    BezierCurveD out;
    out.SetControlPoint(0, snap_to_kind(Lerp(A.GetControlPoint(0), B.GetControlPoint(0), c), srcKind));
    out.SetControlPoint(3, snap_to_kind(Lerp(A.GetControlPoint(3), B.GetControlPoint(3), c), dstKind));
    out.SetControlPoint(1, Lerp(A.GetControlPoint(1), B.GetControlPoint(1), c));
    out.SetControlPoint(2, Lerp(A.GetControlPoint(2), B.GetControlPoint(2), c));
    return out;
}

// The same blend for two given curves, without moving the ends onto a sail edge. The caller owns
// the returned curve.
BezierCurveD* CSailFiberBundle::curve_intrepolator(const BezierCurveD& a, const BezierCurveD& b, int i)
{
    const double c = table_fraction(i);
    auto* out = new BezierCurveD;
    for (int k = 0; k < 4; ++k)
        out->SetControlPoint(k, Lerp(a.GetControlPoint(k), b.GetControlPoint(k), c));
    return out;
}

// Pulls the inner control points of a towards those of b and keeps the ends of a. The result is
// also written back into a, so repeated calls add up: with f = 0.25, a second call against the
// same b ends 0.4375 of the way there. The caller owns the returned curve.
BezierCurveD* CSailFiberBundle::curve_intrepolatorWeighted(BezierCurveD& a, const BezierCurveD& b, int)
{
    // A weighting of 1 or -1 means no pull; 1.25 and -1.25 both give 0.25.
    const double f = std::fabs(interpolateWeighting) - 1.0;
    auto* out = new BezierCurveD;
    out->SetControlPoint(0, a.GetControlPoint(0));
    out->SetControlPoint(3, a.GetControlPoint(3));
    out->SetControlPoint(1, Lerp(a.GetControlPoint(1), b.GetControlPoint(1), f));
    out->SetControlPoint(2, Lerp(a.GetControlPoint(2), b.GetControlPoint(2), f));
    a.SetControlPoint(1, out->GetControlPoint(1));
    a.SetControlPoint(2, out->GetControlPoint(2));
    return out;
}

Point3d CSailFiberBundle::midPoint_interpolator(Point3d* points, int n, int k, int i)
{
    const double f = compute_interp_frac(k, i);
    if (n <= 3)
        return GeomUtil::PointOnPolyLinePercentage(points, n, 100.0 * f);
    // From four points on, a smooth curve is fitted and replaced by 21 samples, so that the
    // percentage is again taken along a polyline and not in the curve's own parameter.
    const BezierCurveD fit(points, n);
    std::vector<Point3d> samples;
    for (int s = 0; s <= 20; ++s)
        samples.push_back(fit.Evaluate(s * 0.05));
    return GeomUtil::PointOnPolyLinePercentage(samples.data(), static_cast<int>(samples.size()), 100.0 * f);
}

// Builds path i across any number of outline chains: for each segment, matching control points of
// all outlines form a polyline, and the path's control point is picked from it. The caller owns
// the chain and its curves; without outlines the chain is empty.
CSailFiberBundle::Chain* CSailFiberBundle::multi_curve_interpolator(int i)
{
    const double f0 = compute_interp_frac(0, i);
    const double f3 = compute_interp_frac(3, i);
    auto* result = new Chain;
    if (edgePoints.empty())
        return result;
    // Chains of unequal length are interpolated as far as the shortest one reaches.
    size_t S = edgePoints.back().size();
    for (const Chain& chain : edgePoints)
        S = std::min(S, chain.size());
    // Regroups the curves from one list per outline to one list per segment. The pointers still
    // belong to edgePoints.
    std::vector<std::vector<const BezierCurveD*>> bySegment(S);
    for (const Chain& chain : edgePoints) {
        size_t j = 0;
        for (auto it = chain.begin(); j < S; ++it, ++j)
            bySegment[j].push_back(*it);
    }
    for (size_t j = 0; j < S; ++j) {
        std::vector<Point3d> pts[4];
        for (const BezierCurveD* c : bySegment[j])
            for (int k = 0; k < 4; ++k)
                pts[k].push_back(c->GetControlPoint(k));
        const int n = static_cast<int>(bySegment[j].size());
        auto* seg = new BezierCurveD;
        seg->SetControlPoint(0, GeomUtil::PointOnPolyLinePercentage(pts[0].data(), n, 100.0 * f0));
        seg->SetControlPoint(1, midPoint_interpolator(pts[1].data(), n, 1, i));
        seg->SetControlPoint(3, GeomUtil::PointOnPolyLinePercentage(pts[3].data(), n, 100.0 * f3));
        seg->SetControlPoint(2, midPoint_interpolator(pts[2].data(), n, 2, i));
        result->push_back(seg);
    }
    return result;
}

// Samples curve 0 into 1000 entries for table_fraction, by the same turn that curve_fraction
// applies. A flat curve gives entry j the value j / 1000.
void CSailFiberBundle::CreateSpreadFuncFromCurve()
{
    if (!spreadCurves[0])
        return;
    spreadTable.assign(1000, 0.0);
    for (int j = 0; j < 1000; ++j) {
        const double x = j / 1000.0 * std::sqrt(2.0) * spreadCurveScale;
        const double y = spreadCurves[0]->GetYAt(x);
        // Turned counter-clockwise by 45 degrees: the turned y.
        const double turnedY = x * std::sin(kSpreadAngle) + y * std::cos(kSpreadAngle);
        spreadTable[static_cast<size_t>(j)] = turnedY / spreadCurveScale;
    }
}

void CSailFiberBundle::setEndPointLocations()
{
    if (!mold)
        return;
    // An end lies on an edge if moving it there changes nothing, and this must hold for both
    // outlines: one end on the luff and the other only on the leech counts as free. Luff is tried
    // before leech and foot, so a corner shared with the luff counts as luff.
    auto kindOf = [this](int cp) {
        Point3d a = scale_data(edgeCurve[0].GetControlPoint(cp));
        Point3d b = scale_data(edgeCurve[1].GetControlPoint(cp));
        mold->ComputeOffset(a);
        mold->ComputeOffset(b);
        Point3d sa = a, sb = b;
        mold->GetLuffAt(sa);
        mold->GetLuffAt(sb);
        if (sa == a && sb == b)
            return static_cast<int>(kind_luff);
        sa = a;
        sb = b;
        mold->GetLeechAt(sa);
        mold->GetLeechAt(sb);
        if (sa == a && sb == b)
            return static_cast<int>(kind_leech);
        sa = a;
        sb = b;
        mold->GetFootAt(sa);
        mold->GetFootAt(sb);
        if (sa == a && sb == b)
            return static_cast<int>(kind_foot);
        return static_cast<int>(kind_free);
    };
    srcKind = kindOf(0);
    dstKind = kindOf(3);
}

// Gives the middles of both outlines in model units, their distance D and the direction g from the
// first to the second. Both take the tack's y, so the work is done in the x-z plane.
void CSailFiberBundle::edge_midpoints(Point3d& mA, Point3d& mB, double& D, double& g) const
{
    const Point3d tack = mold ? mold->GetTack() : Point3d(0.0, 0.0, 0.0);
    auto model = [&](const BezierCurveD& c) {
        const Point3d m = MidPoint(c);
        return Point3d(m.x * footLength + tack.x, tack.y, m.z * luffLength + tack.z);
    };
    mA = model(edgeCurve[0]);
    mB = model(edgeCurve[1]);
    D = (mB - mA).norm();
    g = mB.x == mA.x ? 0.0 : std::atan((mB.z - mA.z) / (mB.x - mA.x));
    // The arctangent covers only half a turn. From (10, 0) to (0, 10) the slope is -1 and gives
    // -45 degrees; the added half turn makes it 135.
    if (mA.x > mB.x && (g < 0.0 || mA.z > mB.z))
        g += modelunits::kPi;
}

// Draws the distribution as two cubics in a frame where the outline middles are 0 and 1: up to
// height L at K, then down again. Both have level handles at K and so join smoothly. K is held
// within 0.01..0.99 to keep the peak between the ends.
void CSailFiberBundle::build_dist_curve(double L, double K, double)
{
    Point3d mA, mB;
    double D = 0.0, g = 0.0;
    edge_midpoints(mA, mB, D, g);
    if (K <= 0.0)
        K = 0.01;
    if (K >= 1.0)
        K = 0.99;
    const double h = K / 4.0;
    double entry = 0.0, exit = 0.0;
    if (L != 0.0)
        compute_entry_exit_angles(L, K, entry, exit);
    const double a1 = entry * kEntryExitFactor;
    const double a2 = exit * kEntryExitFactor;
    Point3d p[8] = {
        {0.0, 0.0, 0.0},
        {h * std::cos(a1), 0.0, h * std::sin(a1)},
        {K - h, 0.0, L},
        {K, 0.0, L},
        {K, 0.0, L},
        {K + h, 0.0, L},
        {1.0 - h * std::cos(a2), 0.0, -h * std::sin(a2)},
        {1.0, 0.0, 0.0},
    };
    const double cg = std::cos(g), sg = std::sin(g);
    for (Point3d& q : p) {
        // Scaling by D, turning by g and moving to mA must keep this order; UpdateDistrib undoes
        // them in reverse.
        q = q * D;
        q = Point3d(q.x * cg - q.z * sg + mA.x, q.y + mA.y, q.x * sg + q.z * cg + mA.z);
    }
    for (int k = 0; k < 4; ++k) {
        distCurve.SetControlPoint(k, p[k]);
        distDisplayCurve.SetControlPoint(k, p[k + 4]);
    }
}

// Turns a dragged handle back into the spacing law. Its place along the line between the outline
// middles sets weight, its height off that line sets spread. Coinciding middles give no frame and
// leave both as they were.
void CSailFiberBundle::UpdateDistrib(Point3d p)
{
    const Point3d model = scale_data(p);
    Point3d mA, mB;
    double D = 0.0, g = 0.0;
    edge_midpoints(mA, mB, D, g);
    if (D == 0.0)
        return;
    const Point3d d = model - mA;
    const double u = d.x * std::cos(g) + d.z * std::sin(g);
    const double v = -d.x * std::sin(g) + d.z * std::cos(g);
    weightLog = u / D;
    spreadLog = v / D;
    // The exponential keeps the size at 1 or more, and the sign carries the side. A handle on the
    // line gives a spread of 1, which is even; a height of -0.2 gives about -1.22.
    spread = std::exp(std::fabs(spreadLog));
    if (spreadLog < 0.0)
        spread = -spread;
    weight = std::exp(std::fabs(weightLog - 0.5));
    if (weightLog > 0.5)
        weight = -weight;
}

// Measures how far p lies from the middle of the line between head and clew, at right angles to
// it. Here p is already in model units, unlike in UpdateDistrib.
void CSailFiberBundle::updateInterpolationWeighting(Point3d p)
{
    if (!mold)
        return;
    const Point3i A = Rounded(mold->GetHeadAft());
    const Point3i B = Rounded(mold->GetClew());
    const Point3i d = A - B;
    Point3d n(-d.z, 0.0, d.x);
    const double len = n.norm();
    if (len == 0.0)
        return;
    n = n / len;
    const Point3i m = (A + B) / 2;
    const double H = (Point3d(m) - p).dot(n) * 4.0 / luffLength;
    // The shift by 1 keeps the side in the sign and is taken off again in
    // curve_intrepolatorWeighted. A distance of a sixteenth of the luff length gives H = 0.25 and
    // a weighting of 1.25.
    interpolateWeighting = H >= 0.0 ? H + 1.0 : H - 1.0;
}

// Adds up the fibre density met along the line from p1 to p2. With a head configuration each path
// segment counts as a rectangle of the head's width; without one, each segment that crosses the
// line counts as 1. A hidden bundle is still rebuilt but gives 0.
double CSailFiberBundle::DensityIntersect(Point3i p1, Point3i p2, int machineId)
{
    if (dirty)
        rebuild();
    GlobalSettings* settings = GetGlobalSettings();
    CFiberHeadConfig* config = settings->GetFiberHeadConfigLib().Find(headConfig);
    const CFiberMachine* m = settings->GetFiberMachineLib().Find(machineId);
    const CFiberMachine::origin_t origin = m ? m->GetOriginPosition() : CFiberMachine::ORIGIN_MIDDLE;
    if (!show)
        return 0.0;

    double sum = 0.0;
    const Point3d planePoint(p1);
    // Normal of the upright plane through p1 and p2; having no y part, it makes the crossing
    // independent of the height of the paths.
    const Point3d normal(p2.z - p1.z, 0.0, p1.x - p2.x);
    const Point2d l1(p1.x, p1.z), l2(p2.x, p2.z);
    for (const std::vector<Point3d>& path : paths) {
        for (size_t s = 0; s + 1 < path.size(); ++s) {
            const Point3i a = Rounded(path[s]);
            const Point3i b = Rounded(path[s + 1]);
            if (config) {
                Point3i rect[4];
                config->BuildSegmentRect(a, b, origin, rect);
                const int hits = GeomUtil::RectLineIntersect(p1, p2, rect);
                if (hits == 1 || hits == 2)
                    sum += config->GetDensity(p1, p2, rect);
                continue;
            }
            Point3d q;
            // The plane has no end, so the crossing must also lie within the measured line and
            // within the path segment, both judged in x and z.
            if (GeomUtil::LinePlaneIntersect(Point3d(a), Point3d(b), planePoint, normal, q) &&
                GeomUtil::inSegment(Point2d(q.x, q.z), l1, l2) &&
                GeomUtil::inSegment(Point2d(q.x, q.z), Point2d(a.x, a.z), Point2d(b.x, b.z)))
                sum += 1.0;
        }
    }
    return sum;
}

// Adds to out without clearing it, so several bundles can be summed into one map; the caller sets
// the start values. samples and out need n entries each. The paths are used as they stand, so a
// changed bundle has to be rebuilt beforehand.
void CSailFiberBundle::BuildDensityMap(Point3i* samples, Point2d* out, int n, int h)
{
    GlobalSettings* settings = GetGlobalSettings();
    CFiberHeadConfig* config = settings->GetFiberHeadConfigLib().Find(headConfig);
    const CFiberMachine* m = settings->GetFiberMachineLib().Find(machine);
    if (!config || !m || !samples || !out)
        return;
    for (const std::vector<Point3d>& path : paths) {
        for (size_t s = 0; s + 1 < path.size(); ++s) {
            Point3i rect[4];
            config->BuildSegmentRect(Rounded(path[s]), Rounded(path[s + 1]), m->GetOriginPosition(), rect);
            for (int k = 0; k < n; ++k) {
                const Point3i& x = samples[k];
                // Each sample is measured by a cross of half length h: the arm along x goes to
                // out.x and the arm along z to out.y.
                const Point3i a(x.x - h, x.y, x.z), b(x.x + h, x.y, x.z);
                int hits = GeomUtil::RectLineIntersect(a, b, rect);
                if (hits == 1 || hits == 2)
                    out[k].x += config->GetDensity(a, b, rect);
                const Point3i c(x.x, x.y, x.z - h), d(x.x, x.y, x.z + h);
                hits = GeomUtil::RectLineIntersect(c, d, rect);
                if (hits == 1 || hits == 2)
                    out[k].y += config->GetDensity(c, d, rect);
            }
        }
    }
}
