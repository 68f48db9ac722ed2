// Fibre bundles: the default outlines for each pair of end points, and the paths
// rebuilt from the outlines onto the mold (plain, along the leech or luff, and across
// multi-segment chains).
#include "fibres/CSailFiberBundle.h"
#include "geometry/ModelRounding.h"

#include "geometry/GeomUtil.h"
#include "geometry/curves/BezierChainD.h"
#include "geometry/curves/BezierCurve.h"
#include "molds/CSailMold.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <cmath>
#include <memory>

namespace {
// The paths turn by degrees of the full-precision pi, not the model's shorter one
// (modelunits::kDegree).
constexpr double kDegree = modelunits::kFullPi / 180.0;

// Turns a vector about the y axis and leaves y alone. A positive angle turns +z towards +x, so 90
// degrees takes (0, 0, 1) to (1, 0, 0).
Point3d Rot(double degrees, const Point3d& v)
{
    const double a = degrees * kDegree;
    return Point3d(std::cos(a) * v.x + std::sin(a) * v.z, v.y, -std::sin(a) * v.x + std::cos(a) * v.z);
}

void Straight(BezierCurveD& c, const Point3d& p0, const Point3d& p3)
{
    const Point3d d = p3 - p0;
    c.SetControlPoint(0, p0);
    c.SetControlPoint(1, p0 + d * 0.3);
    c.SetControlPoint(2, p3 - d * 0.3);
    c.SetControlPoint(3, p3);
}

// A curve whose end handles are the chord turned by a and b degrees and scaled to 0.3. Opposite
// angles give a symmetric arc: from (0, 0, 0) to (0, 0, 1) with 25 and -25, the inner control
// points are about (0.127, 0, 0.272) and (0.127, 0, 0.728), both on the same side.
void Bow(BezierCurveD& c, const Point3d& p0, const Point3d& p3, double a, double b)
{
    const Point3d d = p3 - p0;
    c.SetControlPoint(0, p0);
    c.SetControlPoint(1, p0 + Rot(a, d) * 0.3);
    c.SetControlPoint(2, p3 - Rot(b, d) * 0.3);
    c.SetControlPoint(3, p3);
}

void Outward(BezierCurveD& c, const Point3d& p0, const Point3d& p3)
{
    c.SetControlPoint(0, p0);
    c.SetControlPoint(1, p0 + (p0 - p3) * 0.3);
    c.SetControlPoint(2, p3 + (p3 - p0) * 0.3);
    c.SetControlPoint(3, p3);
}

// The second outline of a bundle from the luff to the head: its start leaves at 70
// degrees but its end comes in along the chord turned by -35 degrees, unscaled.
void LuffHeadSecond(BezierCurveD& c, const Point3d& T, const Point3d& H)
{
    const Point3d d = H - T;
    c.SetControlPoint(0, T);
    c.SetControlPoint(1, T + Rot(70.0, d) * 0.3);
    c.SetControlPoint(2, H - Rot(-35.0, d));
    c.SetControlPoint(3, H);
}

Point3d Bernstein(const BezierCurveD& c, double t) { return c.Evaluate(t); }
} // namespace

// Refreshes the points stored at t = 0.25, 0.5 and 0.75 of both outlines. They are derived data,
// so code that changes edgeCurve has to call this afterwards.
void CSailFiberBundle::ResetEdgePoints()
{
    static const double kQuarters[3] = {0.25, 0.5, 0.75};
    for (int e = 0; e < 2; ++e)
        for (int k = 0; k < 3; ++k)
            edgeQuarterPoints[e][k] = Bernstein(edgeCurve[e], kQuarters[k]);
}

void CSailFiberBundle::init_bezier()
{
    if (leechSpecial) {
        init_bezier_leech();
        return;
    }
    // The luff chain is fetched here because init_bezier_leech fetches a chain only for
    // leechSpecial. The clew-to-head outline it sets is shared by both kinds.
    if (luffSpecial) {
        get_luff_chain();
        init_bezier_leech();
        return;
    }
    switch (srcLocation[0]) {
    case reef_end:
        init_bezier_reef();
        break;
    case batten_end:
        init_bezier_batten();
        break;
    case luff:
    case leech:
    case tack:
    case clew:
    case head:
    case free_end:
        init_bezier_src(dstLocation[0]);
        break;
    default:
        break;
    }
    ResetEdgePoints();
}

// Sets both outlines for the source location and the given destination, using mold points
// converted by scale_data_rev to the coordinates edgeCurve is kept in. Pairs without a case leave
// the outlines as they were, and so does a bundle with no mold.
void CSailFiberBundle::init_bezier_src(fiber_endpoint_t dst)
{
    if (!mold)
        return;
    auto rel = [this](const Point3d& p) { return scale_data_rev(p); };
    const Point3d T = rel(mold->GetTack());
    const Point3d C = rel(mold->GetClew());
    const Point3d H = rel(mold->GetHeadFwd());
    auto L = [&](double t) { return rel(mold->GetLuffAt(t)); };
    auto E = [&](double t) { return rel(mold->GetLeechAt(t)); };
    auto F = [&](double t) { return rel(mold->GetFootAt(t)); };
    // Mirrors the turning angles when the clew lies on the negative x side of the tack, so that
    // the arcs bulge the same way on both.
    const double s = C.x < T.x ? -1.0 : 1.0;
    BezierCurveD& O0 = edgeCurve[0];
    BezierCurveD& O1 = edgeCurve[1];

    switch (srcLocation[0]) {
    case luff:
        switch (dst) {
        case luff:
            Straight(O0, L(0.1), L(0.7));
            Straight(O1, L(0.12), L(0.68));
            break;
        case leech:
        case free_end:
            Straight(O0, L(0.5), E(0.5));
            Straight(O1, L(0.52), E(0.52));
            break;
        case tack:
            Straight(O0, T, L(0.7));
            Straight(O1, T, L(0.72));
            break;
        case clew:
            Straight(O0, T, C);
            Straight(O1, H, C);
            break;
        case head:
            // The first outline is the straight chord and the second a curve beside it. The
            // head-to-luff case below builds the same pair, also starting at the tack.
            Straight(O0, T, H);
            LuffHeadSecond(O1, T, H);
            break;
        default:
            break;
        }
        break;
    case leech:
        switch (dst) {
        case luff:
        case free_end:
            Straight(O0, L(0.5), E(0.5));
            Straight(O1, L(0.52), E(0.52));
            break;
        case leech:
            Straight(O0, E(0.1), E(0.7));
            Straight(O1, E(0.12), E(0.68));
            break;
        case tack:
            Straight(O0, T, C);
            Straight(O1, T, H);
            break;
        case clew:
            Straight(O0, E(0.7), C);
            Straight(O1, E(0.8), C);
            break;
        case head:
            Straight(O0, E(0.7), H);
            Straight(O1, E(0.8), H);
            break;
        default:
            break;
        }
        break;
    case tack:
        switch (dst) {
        case luff:
            Straight(O0, T, L(0.7));
            Straight(O1, T, L(0.72));
            break;
        case leech:
        case tack:
        case free_end:
            Straight(O0, T, C);
            Straight(O1, T, H);
            break;
        case clew:
            // Both arcs bulge to the same side, the second deeper. With the clew straight along +x
            // from the tack and a chord of 1, the inner control points rise by 0.3 * sin(10) =
            // 0.052 and 0.3 * sin(25) = 0.127 in z.
            Bow(O0, T, C, s * -10.0, s * 10.0);
            Bow(O1, T, C, s * -25.0, s * 25.0);
            break;
        case head:
            Bow(O0, T, H, s * 25.0, s * -25.0);
            Bow(O1, T, H, s * 15.0, s * -15.0);
            break;
        default:
            break;
        }
        break;
    case clew:
        switch (dst) {
        case luff:
            Straight(O0, C, T);
            Straight(O1, C, H);
            break;
        case leech:
            Straight(O0, E(0.7), C);
            Straight(O1, E(0.8), C);
            break;
        case tack:
            Bow(O0, T, C, s * -10.0, s * 10.0);
            Bow(O1, T, C, s * -25.0, s * 25.0);
            break;
        case clew:
            Straight(O0, C, F(0.9));
            Straight(O1, C, E(0.1));
            break;
        case head:
            Bow(O0, C, H, s * -10.0, s * 10.0);
            Bow(O1, C, H, s * -25.0, s * 25.0);
            break;
        case free_end:
            // The ends lie 40 and 60 percent of the way from the leech to the luff, both taken at
            // parameter 0.4 of their edges.
            Outward(O0, C, E(0.4) + (L(0.4) - E(0.4)) * 0.4);
            Outward(O1, C, E(0.4) + (L(0.4) - E(0.4)) * 0.6);
            break;
        default:
            break;
        }
        break;
    case head:
        switch (dst) {
        case luff:
            Straight(O0, T, H);
            LuffHeadSecond(O1, T, H);
            break;
        case leech:
            Straight(O0, E(0.7), H);
            Straight(O1, E(0.8), H);
            break;
        case tack:
            Bow(O0, T, H, s * 25.0, s * -25.0);
            Bow(O1, T, H, s * 15.0, s * -15.0);
            break;
        case clew:
            // The same arcs as from clew to head, run backwards. Reversing the chord swaps the two
            // handles, which is why the signs are opposite to those of that case.
            Bow(O0, H, C, s * 10.0, s * -10.0);
            Bow(O1, H, C, s * 25.0, s * -25.0);
            break;
        case head:
            Outward(O0, H, L(0.9));
            Outward(O1, H, E(0.9));
            break;
        case free_end:
            Outward(O0, H, E(0.6) + (L(0.6) - E(0.6)) * 0.4);
            Outward(O1, H, E(0.6) + (L(0.6) - E(0.6)) * 0.6);
            break;
        default:
            break;
        }
        break;
    case free_end: {
        // Fixed outlines that use no mold points. buildPath later scales x by the foot length and
        // z by the luff length, so 0.2 to 0.7 is a share of the foot. The first dips from 0.2
        // towards 0.15 in z and the second rises from 0.4 towards 0.45, so they bow apart.
        const Point3d a0[4] = {{0.2, 0, 0.2}, {0.25, 0, 0.15}, {0.65, 0, 0.15}, {0.7, 0, 0.2}};
        const Point3d a1[4] = {{0.2, 0, 0.4}, {0.25, 0, 0.45}, {0.65, 0, 0.45}, {0.7, 0, 0.4}};
        O0.SetControlPoints(a0);
        O1.SetControlPoints(a1);
        break;
    }
    default:
        break;
    }
}

void CSailFiberBundle::init_bezier_reef()
{
    if (!mold)
        return;
    double luffPos = 0.2;
    double leechPos = 0.0;
    Point3i a, b;
    mold->GetReefPoints(reef, luffPos, leechPos, a, b);
    const Point3d A = scale_data_rev(Point3d(a));
    const Point3d B = scale_data_rev(Point3d(b));
    // The angles of the two outlines have opposite signs, so they bow to opposite sides of the
    // line from A to B, the second more strongly.
    Bow(edgeCurve[0], A, B, 10.0, -10.0);
    Bow(edgeCurve[1], A, B, -30.0, 30.0);
}

void CSailFiberBundle::init_bezier_batten()
{
    if (!mold)
        return;
    double luffPos = 0.2;
    double leechPos = 0.2;
    mold->GetBattenPoints(batten, luffPos, leechPos);
    // The positions are divided by 100 to get edge parameters. A luff position of 30 gives u =
    // 0.30, and the outlines start at 0.29 and 0.31, one on each side of the batten.
    const double u = luffPos / 100.0;
    const double v = leechPos / 100.0;
    auto L = [&](double t) { return scale_data_rev(mold->GetLuffAt(t)); };
    auto E = [&](double t) { return scale_data_rev(mold->GetLeechAt(t)); };
    Straight(edgeCurve[0], L(u - 0.01), E(v - 0.01));
    Straight(edgeCurve[1], L(u + 0.01), E(v + 0.01));
}

// Sets only the second outline, an arc from clew to head. The other side of such a bundle is the
// chain taken from the mold's edge, and rebuild_special fills the space between the two.
void CSailFiberBundle::init_bezier_leech()
{
    if (!mold)
        return;
    if (leechSpecial)
        get_leech_chain();
    const Point3d C = scale_data_rev(mold->GetClew());
    const Point3d H = scale_data_rev(mold->GetHeadFwd());
    const Point3d d = H - C;
    BezierCurveD& O1 = edgeCurve[1];
    O1.SetControlPoint(0, C);
    O1.SetControlPoint(1, C + Rot(-25.0, d) * 0.3);
    O1.SetControlPoint(2, H - Rot(25.0, d) * 0.3);
    O1.SetControlPoint(3, H);
}

namespace {
// Appends new double-precision copies of the mold's curves to the chain. The chain owns them and
// the mold's own curves are untouched, so the callers empty the chain with delete_chain first.
void ChainFromMold(const CSailFiberBundle& bundle, std::list<BezierCurve*>& edge, CSailFiberBundle::Chain& chain)
{
    for (BezierCurve* c : edge) {
        auto* d = new BezierCurveD;
        for (int k = 0; k < 4; ++k)
            d->SetControlPoint(k, bundle.scale_data_rev(Point3d(c->GetControlPoint(k))));
        chain.push_back(d);
    }
}
} // namespace

// Fetched anew by each leech rebuild, so the chain follows the current mold. Without a mold it
// stays empty, and rebuild_special then returns without building paths.
void CSailFiberBundle::get_leech_chain()
{
    delete_chain(leechChain);
    if (mold)
        ChainFromMold(*this, mold->GetSectionlessLeechCurve(), leechChain);
}

void CSailFiberBundle::get_luff_chain()
{
    delete_chain(luffChain);
    if (mold)
        ChainFromMold(*this, mold->GetLuffCurve(), luffChain);
}

// Samples a scaled copy, so the outline itself keeps its coordinates. The points are still
// relative to the tack, which rebuild() adds later. The caller owns the returned array, and n
// receives its length.
Point3d* CSailFiberBundle::buildPath(const BezierCurveD& curve, int& n) const
{
    BezierCurveD scaled(curve);
    scaled.Scale(Point3d(footLength, 1.0, luffLength));
    return scaled.Evaluate(n, GetGlobalSettings()->GetFibPointSpacing());
}

// Samples the segments one by one and joins them without repeating the joints: two segments of 11
// points give 21. An empty chain gives null with n = 0, which set_path accepts.
Point3d* CSailFiberBundle::buildPath(Chain& chain, int& n) const
{
    std::vector<Point3d> all;
    for (const BezierCurveD* c : chain) {
        int count = 0;
        std::unique_ptr<Point3d[]> pts(buildPath(*c, count));
        // Each later segment starts on the previous one's last sample.
        for (int k = all.empty() ? 0 : 1; k < count; ++k)
            all.push_back(pts[k]);
    }
    n = static_cast<int>(all.size());
    if (all.empty())
        return nullptr;
    auto* out = new Point3d[all.size()];
    std::copy(all.begin(), all.end(), out);
    return out;
}

void CSailFiberBundle::free_paths()
{
    paths.clear();
    pathFlags.clear();
}

// Room for numPaths inner paths plus the two outer ones at index 0 and numPaths + 1. With an
// unchanged count the old contents stay until set_path overwrites them.
void CSailFiberBundle::allocate_paths()
{
    if (paths.size() != static_cast<size_t>(numPaths) + 2) {
        paths.assign(static_cast<size_t>(numPaths) + 2, {});
        pathFlags.clear();
        pathFlags.resize(static_cast<size_t>(numPaths) + 2);
    }
}

// Takes ownership of pts, which is freed even when the index is out of range. n must stay a
// reference: callers write set_path(i, buildPath(c, n), n), where the order of evaluating the
// arguments is unspecified, and a copy could be made before buildPath has stored the count.
void CSailFiberBundle::set_path(int i, Point3d* pts, const int& n)
{
    std::unique_ptr<Point3d[]> owned(pts);
    const size_t k = static_cast<size_t>(i);
    if (k >= paths.size())
        return;
    paths[k].assign(pts, pts + (pts ? n : 0));
    // The flags start as false and stay so until the mold pass in rebuild() sets them. Without a
    // mold, the points count as off the sail.
    pathFlags[k].reset(new bool[paths[k].size() + 1]());
}

// Returns 0 for an index out of range, so a positive count also tells callers that indexing paths
// and pathFlags is valid.
int CSailFiberBundle::GetPathCount(int i) const
{
    return i >= 0 && static_cast<size_t>(i) < paths.size() ? static_cast<int>(paths[static_cast<size_t>(i)].size()) : 0;
}

const Point3d* CSailFiberBundle::GetPath(int i) const
{
    return GetPathCount(i) > 0 ? paths[static_cast<size_t>(i)].data() : nullptr;
}

const bool* CSailFiberBundle::GetPathFlags(int i) const
{
    return GetPathCount(i) > 0 ? pathFlags[static_cast<size_t>(i)].get() : nullptr;
}

// Recomputes the bundle from its outlines: first the outlines are settled, then the paths are
// sampled relative to the tack, then they are moved to the tack, projected and flagged. Clears
// dirty and marks the data derived from the paths as stale.
void CSailFiberBundle::rebuild()
{
    if (straightOutline) {
        edgeCurve[0].MakeStraightLine();
        edgeCurve[1].MakeStraightLine();
        ResetEdgePoints();
    }
    allocate_paths();

    if (leechSpecial) {
        rebuild_leech();
    } else if (luffSpecial) {
        rebuild_luff();
    } else if (multiSeg) {
        rebuild_multiSeg();
    } else {
        if (CSailFiberBundle* next = link[1]) {
            const bool nextLeech = next->leechSpecial;
            // A linked bundle shares its border with the next one, so the second outline is copied
            // from there. A leechSpecial neighbour keeps its free outline in edgeCurve[1], other
            // neighbours offer their first.
            edgeCurve[1] = next->edgeCurve[nextLeech ? 1 : 0];
            // A multi-segment neighbour whose border chain has a single segment can be followed by
            // this one curve, so that segment replaces the outline.
            if (next->multiSeg && !next->edgePoints.empty() && next->edgePoints.front().size() == 1) {
                const Chain& chain = nextLeech ? next->edgePoints.back() : next->edgePoints.front();
                if (!chain.empty())
                    edgeCurve[1] = *chain.front();
            }
        }
        // The gap between the outlines at mid-curve, in model units, is what the spacing of the
        // inner paths is built from, so it is measured before they are interpolated.
        const Point3d a = scale_data(edgeCurve[0].Evaluate(0.5));
        const Point3d b = scale_data(edgeCurve[1].Evaluate(0.5));
        build_dist_curve(spreadLog, weightLog, (b - a).norm());
        int n = 0;
        set_path(0, buildPath(edgeCurve[0], n), n);
        setEndPointLocations();
        for (int i = 1; i <= numPaths; ++i) {
            const BezierCurveD inner = curve_intrepolator(i);
            set_path(i, buildPath(inner, n), n);
        }
        set_path(numPaths + 1, buildPath(edgeCurve[1], n), n);
    }

    if (mold) {
        const Point3d tack = mold->GetTack();
        bool remembered = false;
        for (size_t l = 0; l < paths.size(); ++l) {
            std::vector<Point3d>& p = paths[l];
            bool* flags = pathFlags[l].get();
            const int n = static_cast<int>(p.size());
            for (int i = 0; i < n; ++i) {
                // The samples are relative to the tack until here. The shift has to come before
                // ComputeOffset, which works at the mold's own position.
                p[static_cast<size_t>(i)] += tack;
                flags[i] = mold->ComputeOffset(p[static_cast<size_t>(i)]);
                if (i == 0) {
                    remembered = flags[0];
                    continue;
                }
                Point3d& cur = p[static_cast<size_t>(i)];
                Point3d& prev = p[static_cast<size_t>(i - 1)];
                // The path enters the sail between these two points, and the earlier one counts as
                // on the sail if the edge crossing is found. Projection flags off, on, on, off
                // become on, on, on, off when both crossings are found.
                if (!flags[i - 1] && flags[i])
                    flags[i - 1] = mold->EdgeIntersectPlane(cur, prev);
                // The path leaves the sail here. The last on-sail point is handed to the edge
                // crossing and keeps its flag only if one is found.
                if (flags[i - 1] && !flags[i] && flags[i - 1] == remembered) {
                    remembered = false;
                    flags[i - 1] = mold->EdgeIntersectPlane(cur, prev);
                } else {
                    remembered = flags[i];
                }
            }
            // Needs the finished flags of the whole path, because it looks ahead for a return to
            // the sail.
            SmoothOffSailSegments(p.data(), flags, n);
        }
    }
    dirty = false;
    allPathsDirty = true;
    surfacePointsDirty = true;
}

// Adjusts off-sail points that follow the first on-sail one. Points before the path reaches the
// sail, and those on it, stay as they are. A gap that the path comes back from takes its height
// from the nearest edge, while a final run-out is straightened.
void CSailFiberBundle::SmoothOffSailSegments(Point3d* p, bool* flags, int n)
{
    if (n < 1 || !mold)
        return;
    Point3d R = p[0];
    bool reached = flags[0];
    bool comesBack = false;
    for (int k = 0; k < n; ++k) {
        if (!reached || flags[k]) {
            reached = reached || flags[k];
            R = p[k];
            continue;
        }
        // The look-ahead runs once, at the first point of an off-sail run, and its answer holds
        // for the rest of that run.
        if (k > 0 && flags[k - 1]) {
            comesBack = false;
            for (int j = k + 1; j < n; ++j)
                if (flags[j]) {
                    comesBack = true;
                    break;
                }
        }
        if (comesBack) {
            // The leech and luff are looked up at the point's own z and the foot at its own x.
            // Only y is taken from the nearest of the three, so the path keeps its course in the
            // xz plane. On a tie the leech wins over the luff, and either wins over the foot.
            Point3d onLeech(0.0, 0.0, p[k].z);
            Point3d onLuff(0.0, 0.0, p[k].z);
            Point3d onFoot(p[k].x, 0.0, 0.0);
            mold->GetLeechAt(onLeech);
            mold->GetLuffAt(onLuff);
            mold->GetFootAt(onFoot);
            const double dLeech = (onLeech - p[k]).norm();
            const double dLuff = (onLuff - p[k]).norm();
            const double dFoot = (onFoot - p[k]).norm();
            const Point3d& side = dLeech <= dLuff ? onLeech : onLuff;
            const double dSide = dLeech <= dLuff ? dLeech : dLuff;
            p[k].y = dSide <= dFoot ? side.y : onFoot.y;
            continue;
        }
        // Left the sail for good: continue straight. The second point has no two
        // points before it to give the direction, and stays where it is.
        if (k < 2)
            continue;
        // The direction comes from the two preceding points as already adjusted, so the first
        // off-sail step is repeated along the whole run-out and the line stays straight.
        // Coinciding points give no direction, and the point is then left alone.
        Point3d u = p[k - 1] - p[k - 2];
        const double len = u.norm();
        if (len == 0.0)
            continue;
        u = u / len;
        // R has to hold the original position of the previous point, not the moved one. The step s
        // is then the original xz spacing, so samples that were 100 apart in xz are placed 100
        // apart on the straight line.
        const Point3d before = p[k];
        const double s = std::hypot(before.x - R.x, before.z - R.z);
        p[k] = p[k - 1] + u * s;
        R = before;
    }
}

void CSailFiberBundle::rebuild_multiSeg()
{
    // The last border is replaced by a copy of the next bundle's first one so that the two meet.
    // The old curves are freed before the copy, and each bundle owns its own chain.
    if (link[1] && edgePoints.size() >= 2 && link[1]->edgePoints.size() > 1) {
        delete_chain(edgePoints.back());
        copy_chain(link[1]->edgePoints.front(), edgePoints.back());
    }
    if (edgePoints.size() < 2 || edgePoints.front().empty())
        return;
    const Point3d half = GeomUtil::BezierListEvaluate(edgePoints.front(), 0.0);
    // Both chains are looked up with the same point, so the gap is measured between matching
    // places on the two borders.
    const Point3d a = scale_data(GeomUtil::BezierListAtZ(edgePoints.front(), half));
    const Point3d b = scale_data(GeomUtil::BezierListAtZ(edgePoints.back(), half));
    build_dist_curve(spreadLog, weightLog, (b - a).norm());
    int n = 0;
    set_path(0, buildPath(edgePoints.front(), n), n);
    setEndPointLocations();
    for (int i = 1; i <= numPaths; ++i) {
        std::unique_ptr<Chain> inner(multi_curve_interpolator(i));
        set_path(i, buildPath(*inner, n), n);
        // The list and its curves are separate allocations: this frees the curves, and the
        // unique_ptr frees the list.
        delete_chain(*inner);
    }
    set_path(numPaths + 1, buildPath(edgePoints.back(), n), n);
}

void CSailFiberBundle::rebuild_leech()
{
    if (CSailFiberBundle* next = link[1]) {
        const BezierCurveD A = next->GetEdgeCurve(0);
        const BezierCurveD B = next->GetEdgeCurve(1);
        const BezierCurveD& O1 = edgeCurve[1];
        auto sum = [&](const BezierCurveD& c) {
            return (c.GetControlPoint(3) - O1.GetControlPoint(3)).norm() +
                   (c.GetControlPoint(0) - O1.GetControlPoint(0)).norm();
        };
        // Follows whichever outline of the neighbour has its end points nearer to the current one.
        // With summed end distances of 0.3 for A and 0.1 for B, B is taken, and a tie keeps A. It
        // must precede rebuild_special, which splits edgeCurve[1].
        edgeCurve[1] = sum(A) > sum(B) ? B : A;
    }
    get_leech_chain();
    rebuild_special(leechChain, true);
}

// Unlike the leech, the luff takes no outline from a linked bundle, and its inner chains are not
// smoothed.
void CSailFiberBundle::rebuild_luff()
{
    get_luff_chain();
    rebuild_special(luffChain, false);
}

namespace {
// A chain sampled at steps of 0.05 per segment and scaled into model units from
// the tack.
Point3d* SampleChain(const CSailFiberBundle& bundle, CSailFiberBundle::Chain& chain, int& n)
{
    // The array comes back in outline coordinates and is scaled in place. Ownership passes through
    // to set_path.
    Point3d* pts = GeomUtil::BezierListEvaluate(chain, 0.05, n);
    bundle.scale_data(pts, n);
    return pts;
}
} // namespace

// Fills the space between edgeCurve[1] and a chain of mold edge curves. The outline is cut at the
// heights of the chain's joints, so both sides have the same number of segments and can be
// interpolated pair by pair. Joints at z = 0.3 and 0.7 cut it into three pieces.
void CSailFiberBundle::rebuild_special(Chain& edgeChain, bool smooth)
{
    if (edgeChain.empty())
        return;
    delete_chain(pathChain);
    BezierCurveD rest = edgeCurve[1];
    auto it = edgeChain.begin();
    for (auto next = std::next(it); next != edgeChain.end(); ++it, ++next) {
        const double jointZ = (*it)->GetControlPoint(3).z;
        // The parameter is sought on the remaining piece, not on the whole outline, because a
        // split restarts the parameter range of the right part.
        const double t = rest.FindtAtZ(jointZ);
        auto* left = new BezierCurveD;
        BezierCurveD right;
        rest.Split(*left, right, t);
        pathChain.push_back(left);
        rest = right;
    }
    pathChain.push_back(new BezierCurveD(rest));

    const Point3d half = edgeCurve[1].Evaluate(0.5);
    const Point3d a = scale_data(GeomUtil::BezierListAtZ(edgeChain, half));
    const Point3d b = scale_data(GeomUtil::BezierListAtZ(pathChain, half));
    build_dist_curve(spreadLog, weightLog, (b - a).norm());

    int n = 0;
    // The order differs from a plain bundle: path 0 is edgeCurve[1], and the last path lies along
    // the mold's edge.
    set_path(0, SampleChain(*this, pathChain, n), n);
    setEndPointLocations();
    for (int i = 1; i <= numPaths; ++i) {
        Chain inner;
        auto p = pathChain.begin();
        for (auto e = edgeChain.begin(); p != pathChain.end() && e != edgeChain.end(); ++p, ++e)
            inner.push_back(curve_intrepolator(**p, **e, i));
        // Segments interpolated separately need not meet smoothly, so a chain is built through
        // their joints as a guide. Three segments give four joints: the three starts and the last
        // end.
        if (smooth && !inner.empty()) {
            std::vector<Point3d> joints;
            for (const BezierCurveD* c : inner)
                joints.push_back(c->GetControlPoint(0));
            joints.push_back(inner.back()->GetControlPoint(3));
            BezierChainD smoothChain;
            smoothChain.SetPoints(joints.data(), static_cast<int>(joints.size()));
            smoothChain.ReBuild();
            auto s = smoothChain.GetIterBegin();
            for (BezierCurveD* c : inner) {
                if (s == smoothChain.GetIterEnd())
                    break;
                // The returned curve belongs to the caller and is not kept, so it is deleted at
                // once.
                delete curve_intrepolatorWeighted(*c, **s, 0);
                ++s;
            }
        }
        set_path(i, SampleChain(*this, inner, n), n);
        // set_path has stored only the sampled points, so the interpolated curves can be freed
        // here.
        delete_chain(inner);
    }
    set_path(numPaths + 1, SampleChain(*this, edgeChain, n), n);
}
