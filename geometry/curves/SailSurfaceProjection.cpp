// Projection onto the sail surface: the nearest surface point of a point, found by a
// walk over neighbouring patches, and a segment of given length from a point tilted
// until its far end touches the surface.
#include "geometry/curves/SailSurface.h"

#include "geometry/curves/CubicBezierPatch.h"
#include "geometry/curves/CubicBezierPatchLean.h"
#include "geometry/ModelRounding.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

using modelunits::roundHalfUp;

namespace {

// A patch projection whose residual stays above this has not converged: the walk
// goes on from the patch's own starting guess.
constexpr double kNotConverged = 1000.0;
// Within this tenth of a patch's edge the walk looks at the patch beyond it.
constexpr double kNearEdge = 0.1;
// The segment tilt: first turn (radians), rounds, and the misses (model units) at
// which it stops.
constexpr double kFirstTilt = 0.05;
constexpr int kTiltRounds = 20;
constexpr double kTiltAccept = 2.0;
constexpr double kTiltStalled = 0.1;
// The full-precision quarter turn, not modelunits::kHalfPi: the tilt has always been
// kept inside it, and the two differ in the last bits.
constexpr double kHalfPi = std::numbers::pi / 2;

double Clamp01(double t) { return std::clamp(t, 0.0, 1.0); }

Point3i Rounded(const double p[3])
{
    return Point3i(roundHalfUp(p[0]), roundHalfUp(p[1]), roundHalfUp(p[2]));
}

// The miss of q from e, negative when q lies on the +y side of e.
double SignedMiss(const Point3i& q, const Point3i& e)
{
    const double d = (q - e).norm();
    return q.y > e.y ? -d : d;
}

} // namespace

bool SailSurface::ProjectPointOnSurface(Point3i p, Point3i& q)
{
    ProjectPointData data;
    ProjectPointOnSurface(p, q, data);
    return data.valid;
}

void SailSurface::ProjectPointOnSurface(Point3i p, Point3i& q, ProjectPointData& data)
{
    const int count = PatchCount();
    if (count == 0) {
        // Nothing to project onto: q stays as it was.
        data.valid = false;
        return;
    }
    // A record kept across a rebuild may name a patch the surface no longer has.
    int start = data.patch >= 0 && data.patch < count ? data.patch : -1;
    if (start < 0) {
        start = 0;
        int index = 0;
        for (CubicBezierPatch* patch : m_patches) {
            // The first side-view query builds the patch's outline and its box.
            patch->InsideTest(p);
            const Point2i x = patch->GetMinmax_x();
            const Point2i z = patch->GetMinmax_z();
            if (x.x <= p.x && p.x < x.y && z.x <= p.z && p.z < z.y) {
                start = index;
                break;
            }
            ++index;
        }
    }
    data.visited.assign(count, false);
    data.patchError = std::numeric_limits<double>::max();
    data.bestDistance = std::numeric_limits<double>::max();
    ProjectPointOnSurface(p, start, data);
    q = Rounded(data.projected);
}

void SailSurface::ProjectPointOnSurface(Point3i p, int a, ProjectPointData& data)
{
    const int count = PatchCount();
    if (a < 0 || a >= count || static_cast<int>(data.visited.size()) != count)
        return;
    data.visited[a] = true;

    const CubicBezierPatchLean lean(*PatchAt(a));
    double u = 0.0;
    double v = 0.0;
    if (a == data.patch) {
        u = data.u;
        v = data.v;
    } else {
        const Point2d guess = lean.GetParamStartingGuess(p);
        u = guess.x;
        v = guess.y;
    }
    double error = 0.0;
    const Point3i projected = lean.ProjectPointOnSurface(p, u, v, error);
    // Distance to the nearest point that lies on the patch itself.
    const double D = (Point3d(p) - Point3d(lean.EvaluateP(Clamp01(u), Clamp01(v)))).norm();

    const bool luffSide = a % 2 == 0;
    if (D < data.bestDistance) {
        data.patch = a;
        data.bestDistance = D;
        data.projected[0] = projected.x;
        data.projected[1] = projected.y;
        data.projected[2] = projected.z;
        data.surfacePoint = lean.EvaluateP3DForProj(u, v);
        data.patchError = error;
        data.u = u;
        data.v = v;
        // Beyond an inner seam the walk carries on; beyond an outer edge the point
        // has left the sail.
        data.valid = !((u < 0.0 && luffSide) || (u > 1.0 && !luffSide) || (v > 1.0 && a >= count - 2) ||
                       (v < 0.0 && a < 2));
    }

    if (error > kNotConverged) {
        const Point2d guess = lean.GetParamStartingGuess(p);
        u = guess.x;
        v = guess.y;
    }

    auto open = [&](int b) { return b >= 0 && b < count && !data.visited[b]; };
    int next = -1;
    if (luffSide && u > 1.0 - kNearEdge && open(a + 1))
        next = a + 1;
    else if (!luffSide && u < kNearEdge && open(a - 1))
        next = a - 1;
    else if (v > 1.0 - kNearEdge && a + 2 < count && open(a + 2))
        next = a + 2;
    else if (v < kNearEdge && a - 2 >= 0 && open(a - 2))
        next = a - 2;
    if (next >= 0)
        ProjectPointOnSurface(p, next, data);
}

bool SailSurface::ProjectSegment(Point3i p, Point3d dir, int len, Point3i& q)
{
    ProjectPointData data;
    ProjectSegment(p, dir, len, q, data);
    return data.valid;
}

void SailSurface::ProjectSegment(Point3i p, Point3d dir, int len, Point3i& q, ProjectPointData& data)
{
    // A segment without length or direction has no end to lay.
    if (len <= 0 || !(dir.norm() > 0.0))
        return;
    dir = dir.normal();
    // Horizontal and square to the segment in plan: the tilt keeps the plan direction.
    const Point3d axis(-dir.z, 0.0, dir.x);

    const Point3i e0 = p + dir * static_cast<double>(len);
    ProjectPointOnSurface(e0, q, data);
    double miss = SignedMiss(q, e0);
    double best = std::fabs(miss);
    double bestAngle = 0.0;

    double k = kFirstTilt;
    double previousAngle = 0.0;
    double previousMiss = miss;
    for (int round = 0; round < kTiltRounds; ++round) {
        if (!(-kHalfPi < k && k < kHalfPi)) {
            // Past a quarter turn: back half way toward the last angle tried.
            k = (k + previousAngle) / 2.0;
            continue;
        }
        const Point3i e = e0.rotateAboutNormal(p, axis, k);
        ProjectPointOnSurface(e, q, data);
        miss = SignedMiss(q, e);
        if (std::fabs(miss) < best) {
            best = std::fabs(miss);
            bestAngle = k;
        }
        if (std::fabs(miss) < kTiltAccept || std::fabs(miss - previousMiss) < kTiltStalled)
            break;
        const double next = k - miss / ((previousMiss - miss) / (previousAngle - k));
        previousAngle = k;
        previousMiss = miss;
        k = next;
    }
    ProjectPointOnSurface(e0.rotateAboutNormal(p, axis, bestAngle), q, data);
}
