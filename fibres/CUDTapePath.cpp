// UD-tape paths on the mold: centre line and edges, segment parameters of a curved
// path, and the lines of each tow.
#include "fibres/CUDTapePath.h"

#include "fibres/CUDTapeGroup.h"
#include "fibres/detail/UDTapeSpacing.h"
#include "fibres/library/CUDMaterialEntry.h"
#include "fibres/library/CUDTapeMachine.h"
#include "geometry/GeomUtil.h"
#include "geometry/Point3i.h"
#include "molds/CSailMold.h"
#include "settings/FiberMaterial.h"

#include <algorithm>
#include <cmath>

namespace {
// How much further out the edges of the 3D view's tow lines lie, model units.
constexpr float kMargin3D = 100.0f;

// The output is sized beforehand because CopyParallel writes through a raw pointer. An empty line
// gives an empty result without calling the mold. Callers pass a negative offset for the left side
// and a positive one for the right.
std::vector<Point3d> Parallel(CSailMold* mold, std::vector<Point3d>& line, int offset)
{
    std::vector<Point3d> out(line.size());
    if (!line.empty())
        mold->CopyParallel(line.data(), static_cast<int>(line.size()), offset, out.data());
    return out;
}

// These are the styles whose tows are cut to the group's outline; tows of other styles keep their
// full length.
bool IsPatchStyle(UDTapeGroupStyle s)
{
    return s == UDTAPE_RADIAL_PATCH || s == UDTAPE_PARALLEL_PATCH || s == UDTAPE_PARALLEL_ELLIPSE;
}
} // namespace

// Only the address of the group is kept, and its style and outline are read through it whenever
// tow lines are rebuilt, so the group must outlive the path and any copy of it.
CUDTapePath::CUDTapePath(const CUDTapeGroup& g) : group(&g) {}

void CUDTapePath::ProjectPathWithSpacing(CSailMold* mold, Point2d a, Point2d b, std::vector<Point3d>& out)
{
    // The count is cut to a whole number, so gaps can exceed the nominal spacing: a length of 2.5
    // spacings gives 3 points 1.25 spacings apart. The minimum of 2 keeps both ends of a short
    // segment and keeps the divisor count - 1 above zero.
    const int count = std::max(2, static_cast<int>((b - a).norm() / udtape::PointSpacing() + 1.0));
    out.clear();
    for (int k = 0; k < count; ++k) {
        const double f = static_cast<double>(k) / (count - 1);
        // The second coordinate of the flat point is the mold's z; y starts at 0 and is left to
        // ComputeOffset.
        Point3d p(a.x * (1 - f) + b.x * f, 0.0, a.y * (1 - f) + b.y * f);
        mold->ComputeOffset(p);
        out.push_back(p);
    }
}

void CUDTapePath::UpdatePath(CSailMold* mold, int bandWidth, const CUDTapeMachine& machine)
{
    // Whole-number halving: a band of 75 gets edges 37 to either side.
    const int half = bandWidth / 2;
    if (useCurve) {
        int n = 0;
        Point3d* samples = curve.Evaluate(n, udtape::PointSpacing());
        // When the curve yields no samples, the earlier centre line and edges stay, while the
        // segment positions below are still recomputed.
        if (n > 0) {
            points.assign(samples, samples + n);
            for (Point3d& p : points) {
                p.y = 0.0;
                mold->ComputeOffset(p);
            }
            leftEdge = Parallel(mold, points, -half);
            rightEdge = Parallel(mold, points, half);
        }
        // The sample array belongs to the caller, so it is released here after its points have
        // been copied, whether or not there were any.
        delete[] samples;
        curveSegmentPositions = EvaluateCurveParams(curve, machine.GetFiberSegmentAngle(),
                                                    machine.GetFiberSegmentLength(),
                                                    machine.GetFiberSegmentDepthLimit());
    } else {
        ProjectPathWithSpacing(mold, start, end, points);
        leftEdge = Parallel(mold, points, -half);
        rightEdge = Parallel(mold, points, half);
    }
    // Both caches derive from the centre line and the path's ends. Without these flags the getters
    // would go on returning tow lines of the earlier geometry.
    towPathsDirty = true;
    towPaths3DDirty = true;
}

std::vector<double> CUDTapePath::EvaluateCurveParams(const BezierCurveD& c, double angle, double minLength,
                                                     double depthLimit)
{
    // The recursion adds only inner cuts, so both ends are put in first. It adds a cut before
    // those of its left half, hence the sort afterwards.
    std::vector<double> out = {0.0, 1.0};
    EvaluateCurveParams(c, angle, minLength, depthLimit, 0.0, 1.0, out);
    std::sort(out.begin(), out.end());
    return out;
}

// Cuts the piece at its point of greatest depth and repeats on both halves. c is the current piece
// with its own parameter from 0 to 1, while t0 and t1 give its place on the whole curve.
void CUDTapePath::EvaluateCurveParams(const BezierCurveD& c, double angle, double minLength, double depthLimit,
                                      double t0, double t1, std::vector<double>& out)
{
    const double t = c.ComputeMaxDepthParamXZ();
    // A cut at either end would leave a piece with no extent. The negated test also stops on a
    // parameter that is not a number.
    if (!(t > 0.0 && t < 1.0))
        return;
    const Point3d m = c.Evaluate(t);
    const Point3d& p0 = c.GetControlPoint(0);
    const Point3d& p3 = c.GetControlPoint(3);
    const double d0 = (p0 - m).norm();
    const double d3 = (p3 - m).norm();
    // The bend at m between the chord arriving from p0 and the chord leaving for p3, seen in the
    // side view.
    const double turn = (m - p0).angle_betweenXZ(p3 - m);
    const double depth = GeomUtil::LinePointDistance(p0, p3, m);
    // The piece is left whole only if it passes both tests, so a gentle bend deeper than the limit
    // is still cut. A limit of 0 switches the depth test off.
    if (std::fabs(turn) < angle && (depthLimit == 0.0 || depth < depthLimit))
        return;
    // Minimum length wins over angle and depth: if either chord would be too short the piece stays
    // whole, even when it bends too much.
    if (d0 < minLength || d3 < minLength)
        return;
    // Maps the local parameter to the whole curve: t = 0.5 in the piece from 0.5 to 1 gives 0.75.
    const double u = (1 - t) * t0 + t * t1;
    out.push_back(u);
    BezierCurveD first;
    BezierCurveD second;
    c.Split(first, second, t);
    EvaluateCurveParams(first, angle, minLength, depthLimit, t0, u, out);
    EvaluateCurveParams(second, angle, minLength, depthLimit, u, t1, out);
}

// Only the first and last points of the centre line are used. A tow that meets the outline is
// sampled anew along the straight side-view line between its trimmed ends, replacing the points it
// had.
void CUDTapePath::TrimToOutline(std::vector<Point3d>& centre, int halfWidth, CSailMold* mold)
{
    if (!IsPatchStyle(group->GetStyle()) || centre.empty())
        return;
    Point2d a(centre.front().x, centre.front().z);
    Point2d b(centre.back().x, centre.back().z);
    if (group->GetOutline().FindPathEnds(a, b, halfWidth, 0.0))
        ProjectPathWithSpacing(mold, a, b, centre);
    else
        centre.clear();
}

void CUDTapePath::BuildAllPaths(CSailMold* mold, const CUDTapeMachine& machine, const CUDTapeConfig& config,
                                TowLines& centres, TowLines& lefts, TowLines& rights, float margin)
{
    // The margin widens the trimming band as well as the edges, so 3D centre lines may end
    // elsewhere than the plain ones. A tow width of 635 gives 317, or 417 with a margin of 100.
    const int h = static_cast<int>(static_cast<float>(machine.GetTowWidth() / 2) + margin);
    centres.clear();
    lefts.clear();
    rights.clear();
    const bool patch = IsPatchStyle(group->GetStyle());
    const int tcp = machine.GetTCPOffset(config);
    for (int i = 0; i < machine.GetNumTows(); ++i) {
        std::vector<Point3d> centre;
        std::vector<Point3d> left;
        std::vector<Point3d> right;
        if (machine.IsTowActive(config, i)) {
            // Offsets are measured from tcp, so a tow whose offset equals it lies on the path
            // itself; an offset of 300 with a tcp of 100 lands at 200.
            const int offset = machine.GetTowOffset(i) - tcp;
            // A tow with an extent is sampled straight between its two fractions of start-end,
            // without using the path's points. Other tows are shifted copies of those points.
            if (i < static_cast<int>(towSubPathExtents.size())) {
                const Point2d& x = towSubPathExtents[static_cast<size_t>(i)];
                std::vector<Point3d> segment;
                ProjectPathWithSpacing(mold, start * (1 - x.x) + end * x.x, start * (1 - x.y) + end * x.y, segment);
                if (segment.size() >= 2)
                    centre = Parallel(mold, segment, offset);
            } else {
                centre = Parallel(mold, points, offset);
            }
            // Trimming follows the sideways shift because each tow meets the outline at its own
            // place, and precedes the edges so that they end with the centre line.
            if (patch)
                TrimToOutline(centre, h, mold);
            if (centre.size() >= 2) {
                left = Parallel(mold, centre, -h);
                right = Parallel(mold, centre, h);
            }
        }
        // Tows that are not laid still add empty lines, which keeps the list index equal to the
        // tow number.
        centres.push_back(std::move(centre));
        lefts.push_back(std::move(left));
        rights.push_back(std::move(right));
    }
}

void CUDTapePath::BuildAllPaths(CSailMold* mold, const CUDTapeMachine& machine, const CUDTapeConfig& config)
{
    // The flag is the only test: a different machine or configuration does not cause a rebuild by
    // itself, so UpdatePath must run first after such a change.
    if (!towPathsDirty)
        return;
    BuildAllPaths(mold, machine, config, towCentres, towLefts, towRights, 0.0f);
    towPathsDirty = false;
}

void CUDTapePath::BuildAllPaths3D(CSailMold* mold, const CUDTapeMachine& machine, const CUDTapeConfig& config)
{
    // A separate flag lets either set of lines be built without the other.
    if (!towPaths3DDirty)
        return;
    BuildAllPaths(mold, machine, config, towCentres3D, towLefts3D, towRights3D, kMargin3D);
    towPaths3DDirty = false;
}

std::vector<Point3d> CUDTapePath::Entry(const TowLines& lines, int tow)
{
    return tow >= 0 && tow < static_cast<int>(lines.size()) ? lines[static_cast<size_t>(tow)]
                                                              : std::vector<Point3d>();
}

// The first request after UpdatePath builds centres and edges of all tows together; later ones
// just copy an entry.
std::vector<Point3d> CUDTapePath::GetTowPathPoints(int tow, CSailMold* mold, const CUDTapeMachine& machine,
                                                   CUDTapeConfig config)
{
    BuildAllPaths(mold, machine, config);
    return Entry(towCentres, tow);
}

std::vector<Point3d> CUDTapePath::GetTowPathPointsLeft(int tow, CSailMold* mold, const CUDTapeMachine& machine,
                                                       CUDTapeConfig config)
{
    BuildAllPaths(mold, machine, config);
    return Entry(towLefts, tow);
}

std::vector<Point3d> CUDTapePath::GetTowPathPointsRight(int tow, CSailMold* mold, const CUDTapeMachine& machine,
                                                        CUDTapeConfig config)
{
    BuildAllPaths(mold, machine, config);
    return Entry(towRights, tow);
}

std::vector<Point3d> CUDTapePath::GetTowPathPoints3D(int tow, CSailMold* mold, const CUDTapeMachine& machine,
                                                     CUDTapeConfig config)
{
    BuildAllPaths3D(mold, machine, config);
    return Entry(towCentres3D, tow);
}

std::vector<Point3d> CUDTapePath::GetTowPathPointsLeft3D(int tow, CSailMold* mold, const CUDTapeMachine& machine,
                                                         CUDTapeConfig config)
{
    BuildAllPaths3D(mold, machine, config);
    return Entry(towLefts3D, tow);
}

std::vector<Point3d> CUDTapePath::GetTowPathPointsRight3D(int tow, CSailMold* mold,
                                                          const CUDTapeMachine& machine, CUDTapeConfig config)
{
    BuildAllPaths3D(mold, machine, config);
    return Entry(towRights3D, tow);
}

// Changes the ends and extents but neither the centre line nor the dirty flags, so UpdatePath has
// to follow before tow lines are read.
void CUDTapePath::ProjectSubPathsToSegments(const CUDTapeMachine& machine, CUDTapeConfig config, Point2d startDir,
                                            Point2d endDir)
{
    // The direction lines reach a metre to either side.
    constexpr double kReach = 100000.0;
    const int n = machine.GetNumTows();
    const int tcp = machine.GetTCPOffset(config);
    const int h = machine.GetTowWidth() / 2;
    towSubPathExtents.assign(static_cast<size_t>(n), Point2d(0, 1));
    const Point2d endA = end - endDir * kReach;
    const Point2d endB = end + endDir * kReach;
    const Point2d startA = start - startDir * kReach;
    const Point2d startB = start + startDir * kReach;
    Point2d u = end - start;
    const double length = u.norm();
    if (length > 0.0)
        u = u / length;
    // Unit normal to the path in the side view: a path running along +x has the normal (0, -1), so
    // positive offsets go towards -z.
    const Point2d nrm(u.y, -u.x);
    // Position of p along e0-e1 as a fraction, 0 at e0 and 1 at e1; a line without length gives 0
    // instead of a division by zero.
    auto param = [](const Point2d& p, const Point2d& e0, const Point2d& e1) {
        const Point2d d = e1 - e0;
        const double d2 = d.normSquared();
        return d2 > 0.0 ? (p - e0).dot(d) / d2 : 0.0;
    };
    for (int i = 0; i < n; ++i) {
        if (!machine.IsTowActive(config, i))
            continue;
        const double oa = machine.GetTowOffset(i) - tcp + h;
        const double ob = machine.GetTowOffset(i) - tcp - h;
        const Point2d a0 = start + nrm * oa;
        const Point2d a1 = end + nrm * oa;
        const Point2d b0 = start + nrm * ob;
        const Point2d b1 = end + nrm * ob;
        double s = 0.0;
        double e = 0.0;
        Point2d pa;
        Point2d pb;
        if (GeomUtil::LineLineProjectedIntersect(endA, endB, a0, a1, pa) == 1 &&
            GeomUtil::LineLineProjectedIntersect(endA, endB, b0, b1, pb) == 1)
            e = std::max(param(pa, a0, a1), param(pb, b0, b1));
        if (GeomUtil::LineLineProjectedIntersect(startA, startB, a0, a1, pa) == 1 &&
            GeomUtil::LineLineProjectedIntersect(startA, startB, b0, b1, pb) == 1)
            s = std::min(param(pa, a0, a1), param(pb, b0, b1));
        if (e > s)
            towSubPathExtents[static_cast<size_t>(i)] = Point2d(s, e);
    }
    // The default extents of inactive tows take part too, so one of them is enough to keep the old
    // start and end within the new range.
    double lo = 1.0;
    double hi = 0.0;
    for (const Point2d& x : towSubPathExtents) {
        lo = std::min(lo, x.x);
        hi = std::max(hi, x.y);
    }
    const Point2d newStart = start + (end - start) * lo;
    const Point2d newEnd = start + (end - start) * hi;
    // Restates the extents along the new ends. With (-0.1, 1) and (0, 1.1) on a length of 1000,
    // the path grows to 1200 and they become about (0, 0.917) and (0.083, 1).
    for (Point2d& x : towSubPathExtents) {
        const double s = param(start + (end - start) * x.x, newStart, newEnd);
        const double e = param(start + (end - start) * x.y, newStart, newEnd);
        x = Point2d(s, e);
    }
    // The ends are replaced last, because the loop above still measures from the old ones.
    start = newStart;
    end = newEnd;
}

void CUDTapePath::AddMaterialLengths(CSailMold* mold, const CUDTapeMachine& machine, CUDTapeConfig config,
                                     std::map<int, CUDMaterialEntry>& entries)
{
    if (!mold)
        return;
    const double towWidth = machine.GetTowWidth();
    for (int i = 0; i < machine.GetNumTows(); ++i) {
        if (!machine.IsTowActive(config, i))
            continue;
        const FiberMaterial material = machine.GetTapeTowMaterial(i);
        if (material.GetId() == 0)
            continue;
        std::vector<Point3d> centre = GetTowPathPoints(i, mold, machine, config);
        const double length = GeomUtil::SumLength(centre.data(), static_cast<int>(centre.size()));
        CUDMaterialEntry add;
        add.name = material.GetName();
        add.length = length;
        // Area stays in square model units while the weight works in metres: a length of 250000.7
        // and a width of 635 count as 2.5 by 0.00635, or 0.015875 square metres.
        add.area = towWidth * length;
        // Square metres of tape: only the length is cut to whole model units; the
        // width is divided in floating point, as an integer division would give 0.
        add.weight = material.GetTapeDensitySI() * (std::trunc(length) / 100000.0) * (towWidth / 100000.0);
        auto found = entries.find(material.GetId());
        if (found == entries.end())
            entries.emplace(material.GetId(), add);
        else
            found->second.Add(add);
    }
}

double CUDTapePath::DensityIntersect(Point3i a, Point3i b, CSailMold* mold, const CUDTapeMachine& machine,
                                     CUDTapeConfig config)
{
    double sum = 0.0;
    if (!mold)
        return sum;
    const Point3d planePoint(a.x, a.y, a.z);
    // Normal of the upright plane through a and b. It is square to a-b in x and z and has no y
    // part, so the height of the mold does not affect which points lie in the plane.
    const Point3d normal(b.z - a.z, 0.0, a.x - b.x);
    const Point3d ad(a.x, a.y, a.z);
    const Point3d bd(b.x, b.y, b.z);
    for (int i = 0; i < machine.GetNumTows(); ++i) {
        if (!machine.IsTowActive(config, i))
            continue;
        const FiberMaterial material = machine.GetTapeTowMaterial(i);
        if (material.GetId() == 0)
            continue;
        // Denier is grams per 9000 metres. A density of 0.1 kg per square metre and a width of 635
        // give 0.000635 kg per metre, hence 5715.
        const double denier = material.GetTapeDensitySI() * (machine.GetTowWidth() / 100000.0) * 9000 * 1000;
        std::vector<Point3d> left = GetTowPathPointsLeft(i, mold, machine, config);
        std::vector<Point3d> right = GetTowPathPointsRight(i, mold, machine, config);
        Point3d pl;
        Point3d pr;
        if (!GeomUtil::PolylinePlaneIntersect(left.data(), static_cast<int>(left.size()), planePoint, normal, pl) ||
            !GeomUtil::PolylinePlaneIntersect(right.data(), static_cast<int>(right.size()), planePoint, normal, pr))
            continue;
        // The plane extends beyond a and b, so each crossing must still be checked against the
        // segment itself.
        const bool inL = GeomUtil::InSegmentXZ(Point3i(pl), a, b);
        const bool inR = GeomUtil::InSegmentXZ(Point3i(pr), a, b);
        if (inL && inR) {
            sum += denier;
            continue;
        }
        // Both edges inside was handled above, so equal flags here mean that both are outside.
        if (inL == inR)
            continue;
        const Point3d& inside = inL ? pl : pr;
        const Point3d& outside = inL ? pr : pl;
        // The end of a-b nearer the outside crossing; a on a tie.
        const Point3d q = (bd - outside).norm() < (ad - outside).norm() ? bd : ad;
        const double width = (pr - pl).norm();
        // Share of the tow from its inside edge to the segment's end: on level ground, a tow 600
        // wide with 450 of it inside counts 0.75 of its denier.
        const double f = width > 0.0 ? (q - inside).norm() / width : 0.0;
        if (f > 0.0 && f < 1.0)
            sum += f * denier;
    }
    return sum;
}
