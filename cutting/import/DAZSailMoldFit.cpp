// Fitting the panel mold's shape: seam depths from the mismatch of the two edges of
// each seam, folds of every triangle towards them, the passes that rescale them until
// both sides of each seam meet in height, the averaging of the seams and the search
// of the sail's twist.
#include "cutting/import/DAZSailMold.h"

#include "cutting/import/detail/SeamProfile.h"

#include "geometry/GeomUtil.h"
#include "geometry/HArray.h"
#include "geometry/NewArray.h"

#include <algorithm>
#include <cmath>

namespace {

// Both layouts in MatchTriangleRotations use this count, so depths measured on the first still fit
// the stations of the second.
constexpr int kFitStations = 40;
constexpr int kMaxPasses = 30;
// A seam whose two sides meet within 1 mm in height needs no further pass.
constexpr double kSeamHeightTolerance = 100.0;
constexpr int kMaxNewtonSteps = 15;
constexpr double kNewtonTolerance = 0.1;
// Half-width, in radians, of the central difference that gives the Newton slope.
constexpr double kSlopeStep = 0.05;
// The golden-section ratio of the twist searches, and their interval (20 degrees).
constexpr double kGolden = 0.38196601;
constexpr double kMaxTwistRange = 0.34906585039886556;
// This is kGolden * kMaxTwistRange, the first golden-section point of the interval from 0 to the
// maximum.
constexpr double kFirstTwist = 0.1333312901041116;
constexpr int kMaxTwistTrials = 15;
constexpr double kTwistTolerance = 10.0;

// Indexes of edge points: the vertex that moves and the two that span the axis it turns about.
struct Fold {
    int free = 0;
    int hinge0 = 0;
    int hinge1 = 0;
};

// Triangle t's free vertex and hinge for the direction of the fold.
Fold FoldOf(const DAZPanel2d::Tri& tri, int t, bool forward)
{
    // vertex2 is on the hinge in both cases; the parity of t and the direction decide which of the
    // other two moves. Forward, triangle 0 frees vertex1 and triangle 1 frees vertex0; backward it
    // is the other way round.
    const bool even = t % 2 == 0;
    if (forward == even)
        return {tri.vertex1, tri.vertex0, tri.vertex2};
    return {tri.vertex0, tri.vertex1, tri.vertex2};
}

// The chord angle of the seam profiles: no angle for an upright chord.
double ChordAngle(const Point3d& from, const Point3d& to, bool headingPi)
{
    const double dx = to.x - from.x;
    if (dx == 0.0)
        return 0.0;
    // atan alone cannot tell a chord from its reverse, so headingPi adds half a turn when x
    // decreases: dx = -1, dz = 1 gives -45 + 180 = 135 degrees.
    double a = std::atan((to.z - from.z) / dx);
    if (headingPi && dx < 0.0)
        a += DAZPanel2d::kPi;
    return a;
}

} // namespace

namespace seamprofile {

// Turns each edge into the frame of its own chord, scales the upper one to the lower chord's
// length and evaluates its spline at the lower edge's stations. The two lists run in opposite
// directions, so the lower one is read from its back. Results are indexed by station from that
// end; on failure u, w and fit stay empty.
Profiles Measure(const polyLine3d* upper, const polyLine3d* lower, bool headingPi)
{
    Profiles r;
    if (upper == nullptr || lower == nullptr || upper->points.empty() || lower->points.empty())
        return r;
    const std::vector<Point3d>& up = upper->points;
    const std::vector<Point3d>& lo = lower->points;
    const int nu = static_cast<int>(up.size());
    const int n = static_cast<int>(lo.size());
    const Point3d u0 = up.front(), u1 = up.back();
    const Point3d l0 = lo.back(), l1 = lo.front();
    r.theta1 = ChordAngle(u0, u1, headingPi);
    r.theta2 = ChordAngle(l0, l1, headingPi);
    const double upperLength = (u1 - u0).norm();
    // Both coordinates of the upper profile are multiplied by this, so its shape is kept: chords
    // of 1900 below and 2000 above give 0.95. An upper chord of no length keeps its size.
    const double scale = upperLength > 0.0 ? (l1 - l0).norm() / upperLength : 1.0;
    const HArrayOwner data(HArray::Alloc(nu, 2));
    const HArrayOwner at(HArray::Alloc(n, 1));
    if (data == nullptr || at == nullptr)
        return r;
    for (int i = 0; i < nu; ++i) {
        const double dx = up[i].x - u0.x, dz = up[i].z - u0.z;
        HArray::At(data.get(), i + 1, 1) = (dx * std::cos(r.theta1) + dz * std::sin(r.theta1)) * scale;
        HArray::At(data.get(), i + 1, 2) = (-dx * std::sin(r.theta1) + dz * std::cos(r.theta1)) * scale;
    }
    std::vector<double> u(n), w(n);
    for (int j = 0; j < n; ++j) {
        const Point3d q = lo[n - 1 - j];
        const double dx = q.x - l0.x, dz = q.z - l0.z;
        u[j] = dx * std::cos(r.theta2) + dz * std::sin(r.theta2);
        w[j] = -dx * std::sin(r.theta2) + dz * std::cos(r.theta2);
        HArray::Value(at.get(), j) = u[j];
    }
    const HArrayOwner spline(GeomUtil::SmoothSpline(data.get(), nullptr, 0.0, at.get(), 0));
    if (spline == nullptr || HArray::Rows(spline.get()) < n || HArray::Cols(spline.get()) < 2)
        return r;
    r.fit.resize(n);
    for (int j = 0; j < n; ++j)
        r.fit[j] = HArray::At(spline.get(), j + 1, 2);
    // The profiles are filled only after the spline has succeeded, because callers take an empty u
    // as the sign of failure.
    r.u = std::move(u);
    r.w = std::move(w);
    return r;
}

} // namespace seamprofile

// Seam s joins the top of panel s to the bottom of panel s + 1, so valid seams run from 0 to the
// panel count minus 2. The array has one depth for each top point of panel s.
double* DAZSailMold::GetMergedCurvesDepths(int seam)
{
    if (seam < 0 || seam + 1 >= static_cast<int>(m_panels.size()))
        return nullptr;
    return GetMergedCurvesDepths(m_panels[seam + 1]->GetBottomPoly3d(), m_panels[seam]->GetTopPoly3d());
}

double* DAZSailMold::GetMergedCurvesDepths(const polyLine3d* upper, const polyLine3d* lower)
{
    const seamprofile::Profiles pr = seamprofile::Measure(upper, lower, true);
    if (pr.u.empty())
        return nullptr;
    std::vector<double> depth(pr.u.size());
    // The depth is unsigned, so folds towards it aim at y of zero or more: w = -30 against a fit
    // of 12 gives 42.
    for (size_t j = 0; j < depth.size(); ++j)
        depth[j] = std::fabs(pr.w[j] - pr.fit[j]);
    return newarray::Copy(depth);
}

// Solves by Newton steps for the extra fold that brings the free vertex's y to the target, then
// applies it to the panel. Returns the y mismatch that remains, which can exceed the tolerance
// when the steps run out or the angle limit holds; an index outside the lists changes nothing and
// returns 0.
double DAZSailMold::RotateTriToDepthValue(bool forward, double target, int t, int i, double maxAngle)
{
    if (i < 0 || i >= static_cast<int>(m_panels.size()))
        return 0.0;
    DAZPanel2d* panel = m_panels[i];
    std::vector<DAZPanel2d::Tri>& strip = panel->GetTriStrip();
    if (t < 0 || t >= static_cast<int>(strip.size()))
        return 0.0;
    const Fold f = FoldOf(strip[t], t, forward);
    const Point3d free = panel->GetEdgePointByIndex(f.free);
    const Point3d a = panel->GetEdgePointByIndex(f.hinge0);
    const Point3d b = panel->GetEdgePointByIndex(f.hinge1);
    const double prev = strip[t].angle;
    // Each trial turns the original position, so phi is the whole extra fold and rounding does not
    // build up over the steps.
    auto depth = [&](double phi) { return free.rotateAbout(a, b, phi).y; };
    double phi = 0.0;
    for (int steps = 0;; ++steps) {
        const double e = depth(phi) - target;
        if (std::fabs(e) <= kNewtonTolerance || steps >= kMaxNewtonSteps)
            break;
        // With depths of 60 and 40 at plus and minus 0.05 the slope is 20 / 0.1 = 200, so an error
        // of 50 asks for a step of -0.25 radians. When a step is refused phi stays put, and the
        // remaining rounds repeat the same refusal.
        const double slope = (depth(phi + kSlopeStep) - depth(phi - kSlopeStep)) / (2.0 * kSlopeStep);
        // A step that would take the triangle's whole fold to the limit is not taken.
        if (std::fabs(slope) > 0.0 && std::fabs(phi + prev - e / slope) < maxAngle)
            phi -= e / slope;
    }
    panel->SetEdgePointByIndex(free.rotateAbout(a, b, phi), f.free);
    panel->RotatePanelPointsFromTriAxis(phi, t, forward);
    // The total is kept because the next call reads it as prev when it tests the angle limit.
    strip[t].angle += phi;
    return depth(phi) - target;
}

// Takes triangle t of every panel before going on to t + 1. Folds build on the panels' present
// shape, so calling this again with rescaled depths corrects the earlier folds rather than
// starting over.
void DAZSailMold::RotateAllTrisToDepthValues(bool forward, double** depths)
{
    if (m_panels.empty() || depths == nullptr)
        return;
    const int count = static_cast<int>(m_panels.size());
    const int tris = GetNumTrisPerPanel();
    for (int t = 0; t < tris; ++t)
        for (int i = 0; i < count; ++i) {
            if (t >= static_cast<int>(m_panels[i]->GetTriStrip().size()))
                continue;
            const int s = GetSeamNumber(t, i);
            if (s >= 0 && s <= count - 2) {
                const double maxAngle = (t == 0 || (t == 1 && (s == 1 || s == count - 2))) ? 1.2 : 0.7;
                // Two successive triangles share a station: t = 4 and t = 5 both read entry 3.
                // Entry 0 is not used, so a row needs at least (tris - 1) / 2 + 2 entries.
                RotateTriToDepthValue(forward, depths[s][t / 2 + 1], t, i, maxAngle);
            } else if (s == -1) {
                // Seam number -1 has no depth row and is folded to y = 0. Numbers above count - 2
                // have none either, and those triangles are left as they are.
                const double maxAngle = (t == 0 || (t == 1 && count == 1)) ? 1.2 : 0.7;
                RotateTriToDepthValue(forward, 0.0, t, i, maxAngle);
            }
        }
}

// Mean distance between the facing points of the seams, pairing top[j] with bottom[n - 1 - j]
// because the lists run in opposite directions. Fewer than two panels have no seam and give 0.
double DAZSailMold::GetAvgError() const
{
    const size_t count = m_panels.size();
    if (count < 2)
        return 0.0;
    const size_t n = m_panels[0]->GetTopPoly3d()->points.size();
    if (n == 0)
        return 0.0;
    double sum = 0.0;
    for (size_t s = 0; s + 1 < count; ++s) {
        const std::vector<Point3d>& top = m_panels[s]->GetTopPoly3d()->points;
        const std::vector<Point3d>& bottom = m_panels[s + 1]->GetBottomPoly3d()->points;
        for (size_t j = 0; j < n && j < top.size() && n - 1 - j < bottom.size(); ++j)
            sum += (top[j] - bottom[n - 1 - j]).norm();
    }
    return sum / static_cast<double>((count - 1) * n);
}

namespace {

// The height mismatch of a seam at one point of each stored list.
double SeamHeightGap(const DAZPanel2d* below, const DAZPanel2d* above, size_t m)
{
    const std::vector<Point3d>& top = below->GetTopPoly3d()->points;
    const std::vector<Point3d>& bottom = above->GetBottomPoly3d()->points;
    if (m >= top.size() || m >= bottom.size())
        return 0.0;
    return top[m].z - bottom[m].z;
}

// The pointers borrow from d, so its rows must stay alive and unresized while they are in use.
std::vector<double*> Rows(std::vector<std::vector<double>>& d)
{
    std::vector<double*> rows;
    for (auto& r : d)
        rows.push_back(r.data());
    return rows;
}

} // namespace

// Depths are measured on the freshly reset panels, before any fold, since they come from the
// mismatch of the unfolded edges. The fold and line-up passes then rescale them, and averaging and
// the twist search work on the best shape found.
void DAZSailMold::MatchTriangleRotations()
{
    if (m_panels.empty())
        return;
    ResetPanels(kFitStations, luff_alternating);
    const size_t count = m_panels.size();
    std::vector<std::vector<double>> depths;
    // Every seam holds a depth for each station of panel 0, whose strip sets the folds.
    const size_t stations = m_panels[0]->GetTopPoly3d()->points.size();
    for (size_t s = 0; s + 1 < count; ++s) {
        std::unique_ptr<double[]> d(GetMergedCurvesDepths(static_cast<int>(s)));
        const size_t n = m_panels[s]->GetTopPoly3d()->points.size();
        // A seam whose profile cannot be measured is fitted flat.
        std::vector<double> row(std::max(n, stations), 0.0);
        if (d)
            std::copy(d.get(), d.get() + n, row.begin());
        depths.push_back(std::move(row));
    }
    std::vector<std::vector<double>> best = depths;
    {
        std::vector<double*> rows = Rows(depths);
        RotateAllTrisToDepthValues(true, rows.data());
    }
    LineUpPanelsFromLuff();
    const size_t m = m_panels[0]->GetBottomPoly3d()->points.size() / 2;
    bool haveBest = false;
    double bestError = 0.0;
    int bestPass = 0;
    for (int pass = 1; pass <= kMaxPasses; ++pass) {
        // The stored lists run from opposite ends, so point m of each is a station
        // apart; the rescale has always compared them so.
        for (size_t s = 0; s + 1 < count; ++s) {
            if (m >= depths[s].size())
                continue;
            const double d = depths[s][m];
            const double gap = SeamHeightGap(m_panels[s], m_panels[s + 1], m);
            // Scaling the whole row keeps the profile's form. With d = 50 and a gap of 10 the
            // factor is 60/50 = 1.2; the absolute value keeps depths from turning negative, and a
            // depth near zero is skipped because it is the divisor.
            if (d > 1e-6)
                for (double& v : depths[s])
                    v *= std::fabs(d + gap) / d;
        }
        std::vector<double*> rows = Rows(depths);
        RotateAllTrisToDepthValues(true, rows.data());
        // Folding moves the edges, so the panels must be lined up again before the height gaps and
        // the average error mean anything.
        LineUpPanelsFromLuff();
        double largest = 0.0;
        for (size_t s = 0; s + 1 < count; ++s)
            largest = std::max(largest, std::fabs(SeamHeightGap(m_panels[s], m_panels[s + 1], m)));
        const double err = GetAvgError();
        // The best pass is chosen by average error while the loop stops on height gaps, so the
        // last pass need not be the best.
        if (!haveBest || err < bestError) {
            haveBest = true;
            bestError = err;
            best = depths;
            bestPass = pass;
        }
        if (largest <= kSeamHeightTolerance)
            break;
    }
    // The best depths are folded again from a fresh layout. Only when the very last allowed pass
    // was the best is its shape kept as it stands.
    if (bestPass < kMaxPasses) {
        ResetPanels(kFitStations, luff_alternating);
        std::vector<double*> rows = Rows(best);
        RotateAllTrisToDepthValues(true, rows.data());
        LineUpPanelsFromLuff();
    }
    MatchUpPanelEdgesTakingAverage();
    MinimiseOverTheMaxTwist();
}

void DAZSailMold::MatchUpPanelEdgesTakingAverage()
{
    if (m_panels.size() >= 2)
        PlaceFirstPanelOnXAxis();
    // Must run from foot to head: each panel is fitted to the top edge of the one below, after
    // that one has been placed.
    for (size_t i = 0; i + 1 < m_panels.size(); ++i)
        m_panels[i + 1]->LineUpAndMergeFromLuffAboutPreviousTopEdgeTakingAverage(m_panels[i]->GetTopPoly3d());
}

// Spreads the twist evenly from foot to head and returns the sum of the panels' mean long-side
// errors. Four panels and a twist of 0.2 give 0.05, 0.10, 0.15 and 0.20.
double DAZSailMold::SetMaxTwist(double twist)
{
    const size_t count = m_panels.size();
    double sum = 0.0;
    for (size_t i = 0; i < count; ++i) {
        const double a = static_cast<double>(i + 1) / static_cast<double>(count) * twist;
        m_panels[i]->TwistPanelTopEdge(a);
        double mean = 0.0, max = 0.0;
        m_panels[i]->GetTriangleLongSideError(mean, max);
        sum += mean;
        // The panel above gets the same angle on its bottom edge, so the seam turns as one. Its
        // error is measured in the next round, when both its edges are set.
        if (i + 1 < count)
            m_panels[i + 1]->TwistPanelBottomEdge(a);
    }
    return sum;
}

void DAZSailMold::MinimiseOverTheMaxTwist()
{
    // The search steps by comparing each trial with the one before it, so it can end
    // on a twist worse than one it has tried: the panels keep the trial of least error
    // (the earliest of equals).
    SetMaxTwist(0.0);
    double kept = kFirstTwist;
    double keptError = SetMaxTwist(kFirstTwist);
    auto tryTwist = [&](double twist) {
        const double e = SetMaxTwist(twist);
        if (e < keptError) {
            keptError = e;
            kept = twist;
        }
        return e;
    };
    double err = keptError;
    double lo = 0.0, hi = kMaxTwistRange, best = kFirstTwist, last = kFirstTwist;
    for (int trials = 1; err > kTwistTolerance && trials < kMaxTwistTrials; ++trials) {
        double trial = 0.0, e = 0.0;
        // The trial goes into the wider side of the bracket. At the start the gaps are 0.2157
        // above and 0.1333 below, so the trial is 0.1333 + 0.382 * 0.2157 = 0.2157; a lower error
        // moves lo up to 0.1333, otherwise hi drops to 0.2157.
        if (hi - best > best - lo) {
            trial = best + kGolden * (hi - last);
            e = tryTwist(trial);
            if (err > e) {
                lo = best;
                best = trial;
            } else {
                hi = trial;
            }
        } else {
            trial = best - kGolden * (last - lo);
            e = tryTwist(trial);
            if (err > e) {
                hi = best;
                best = trial;
            } else {
                lo = trial;
            }
        }
        last = trial;
        err = e;
    }
    // The panels hold the last trial at this point, so the kept twist is set again only when it
    // differs.
    if (kept != last)
        SetMaxTwist(kept);
    // Done once the twist is final, because each trial turns the top and bottom edges again.
    for (DAZPanel2d* p : m_panels)
        p->MakeLeechLuffEdgesConsistent();
}
