// The vertical seams' width fit. The strip between two seams is laid flat triangle by
// triangle: the two polylines are taken at the same number of points, each new point
// placed from its distance along its own seam and its surface distance across to the
// other seam, on the side away from the triangle before.
#include "cutting/development/VerticalPanelGenerator.h"

#include "cutting/zones/CSailRadialCut.h"
#include "cutting/development/CSailZoneContents.h"
#include "cutting/development/detail/SecantSearch.h"
#include "cutting/panels/CrossPanel2d.h"
#include "cutting/panels/RadialPanel2d.h"
#include "cutting/detail/PanelEdgeIndex.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/NewArray.h"
#include "geometry/curves/SailSurface.h"
#include "platform/MessageSink.h"
#include "settings/GlobalSettings.h"
#include "sail/CBasicSail.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// A fit is done when the panel is within this many model units of its width.
constexpr double kVerticalTolerance = VerticalPanelGenerator::kFitTolerance;
// The trial strip's points per seam: enough to follow a seam's curve, few enough that
// each trial stays cheap.
constexpr int kVerticalStripPoints = 24;
constexpr int kMaxFitMid = 40;
constexpr int kMaxFitVertRadial = 20;

double VerticalLength(const std::vector<Point3i>& pts)
{
    return pts.size() < 2 ? 0.0 : GeomUtil::SumLength(const_cast<Point3i*>(pts.data()), static_cast<int>(pts.size()));
}

Point3i VerticalAt(const std::vector<Point3i>& pts, double length, double pct)
{
    if (pts.empty())
        return Point3i();
    return GeomUtil::PointOnPolyLine(const_cast<Point3i*>(pts.data()), static_cast<int>(pts.size()),
                                     pct / 100.0 * length);
}

// The polyline with its first point the lower end.
std::vector<Point3i> Upward(std::vector<Point3i> pts)
{
    if (pts.size() > 1 && pts.front().z > pts.back().z)
        std::reverse(pts.begin(), pts.end());
    return pts;
}

// The seam's line over the sail's own surface from a to b; the chord when there is no
// sail or the surface gives no line.
std::vector<Point3i> SurfaceLine(CBasicSail* sail, const Point3i& a, const Point3i& b)
{
    if (sail == nullptr)
        return {a, b};
    int n = 0;
    std::unique_ptr<Point3i[]> pts(sail->GetSurface(0).ComputeGeodesic(a, b, n, 1.0));
    if (pts == nullptr || n < 2)
        return {a, b};
    return std::vector<Point3i>(pts.get(), pts.get() + n);
}

// n points at even arc lengths along the polyline.
std::vector<Point3i> Resample(const std::vector<Point3i>& pts, int n)
{
    const double length = VerticalLength(pts);
    std::vector<Point3i> out;
    for (int i = 0; i < n; ++i)
        out.push_back(VerticalAt(pts, length, 100.0 * i / (n - 1)));
    return out;
}

// The place one width back from an edge's far end, in percent of the edge; 0 for an
// edge without length.
double BackFromEnd(double length, double width)
{
    return length > 0.0 ? 100.0 - width / length * 100.0 : 0.0;
}

double VerticalDistance(const Point3i& a, const Point3i& b)
{
    return std::hypot(double(b.x) - a.x, double(b.y) - a.y, double(b.z) - a.z);
}

// The point at distances da from a and db from b, on the other side of a-b than away
// (or on the left of a to b when away is a itself).
Point2d VerticalPlace(const Point2d& a, const Point2d& b, double da, double db, const Point2d& away)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double d = std::hypot(dx, dy);
    if (d == 0.0)
        return a;
    double c = (da * da + d * d - db * db) / (2.0 * da * d);
    if (!std::isfinite(c) || c > 1.0)
        c = 1.0;
    c = std::max(c, -1.0);
    const double along = da * c, across = da * std::sqrt(1.0 - c * c);
    const double ux = dx / d, uy = dy / d;
    const double side = (away.x - a.x) * -uy + (away.y - a.y) * ux;
    const double sign = side > 0.0 ? -1.0 : 1.0;
    return Point2d(a.x + ux * along - uy * across * sign, a.y + uy * along + ux * across * sign);
}

// One secant step of x towards the error's root from the last two trials; false when
// the step cannot be taken or would not move.
bool SecantStep(double& x, double& xPrev, double e, double& ePrev)
{
    const double slope = (ePrev - e) / (xPrev - x);
    if (slope == 0.0 || !std::isfinite(slope))
        return false;
    const double next = x - e / slope;
    if (next == x || !std::isfinite(next))
        return false;
    xPrev = x;
    ePrev = e;
    x = next;
    return true;
}

// Where the segment a-b crosses the polyline in the side view (x, z): the arc length
// to the first crossing.
bool CrossArc(const std::vector<Point3i>& edge, const Point3d& a, const Point3d& b, double& arc)
{
    double run = 0.0;
    for (size_t i = 0; i + 1 < edge.size(); ++i) {
        const Point3d p(edge[i].x, edge[i].y, edge[i].z), q(edge[i + 1].x, edge[i + 1].y, edge[i + 1].z);
        const double rx = b.x - a.x, rz = b.z - a.z, sx = q.x - p.x, sz = q.z - p.z;
        const double den = rx * sz - rz * sx;
        const double seg = std::hypot(sx, q.y - p.y, sz);
        if (den != 0.0) {
            const double t = ((p.x - a.x) * sz - (p.z - a.z) * sx) / den;
            const double u = ((p.x - a.x) * rz - (p.z - a.z) * rx) / den;
            if (t >= 0.0 && t <= 1.0 && u >= 0.0 && u <= 1.0) {
                arc = run + u * seg;
                return true;
            }
        }
        run += seg;
    }
    return false;
}

} // namespace

VerticalPanelGenerator::VerticalPanelGenerator(CBasicSail* sail, CSailZoneContents* contents)
    : m_sail(sail), m_contents(contents)
{
    if (contents == nullptr)
        return;
    const std::vector<Point3i>& t = contents->GetBoundaryTop();
    const std::vector<Point3i>& b = contents->GetBoundaryBottom();
    const std::vector<Point3i>& l = contents->GetBoundaryLuff();
    const std::vector<Point3i>& r = contents->GetBoundaryLeech();
    SetEdges(t.data(), static_cast<int>(t.size()), b.data(), static_cast<int>(b.size()), l.data(),
             static_cast<int>(l.size()), r.data(), static_cast<int>(r.size()));
}

VerticalPanelGenerator::VerticalPanelGenerator(CBasicSail* sail, const Point3i* top, int nt, const Point3i* bottom,
                                               int nb, const Point3i* left, int nl, const Point3i* right, int nr)
    : m_sail(sail)
{
    SetEdges(top, nt, bottom, nb, left, nl, right, nr);
}

VerticalPanelGenerator::~VerticalPanelGenerator() = default;

void VerticalPanelGenerator::SetEdges(const Point3i* top, int nt, const Point3i* bottom, int nb, const Point3i* left,
                                      int nl, const Point3i* right, int nr)
{
    const auto take = [](Edge& e, const Point3i* p, int n) {
        if (p != nullptr && n > 0)
            e.pts.assign(p, p + n);
        e.length = VerticalLength(e.pts);
    };
    take(m_top, top, nt);
    take(m_bottom, bottom, nb);
    take(m_luff, left, nl);
    take(m_leech, right, nr);
    m_luff.pts = Upward(m_luff.pts);
    m_leech.pts = Upward(m_leech.pts);
}

std::vector<Point3i> VerticalPanelGenerator::get_cut_points(const CSailRadialCut& seam)
{
    const double top = seam.GetTop(), left = seam.GetLeft(), bot = seam.GetBot(), right = seam.GetRight();
    Point3i a, b;
    if (top != 0.0) {
        a = VerticalAt(m_top.pts, m_top.length, top);
    } else if (left != 0.0) {
        a = VerticalAt(m_luff.pts, m_luff.length, left);
    } else if (bot != 0.0 && right != 0.0) {
        a = VerticalAt(m_bottom.pts, m_bottom.length, bot);
    } else {
        MessageBoxA(nullptr, "Error", "Vertical panel only has one edge intersection", MB_OK);
        return {};
    }
    if (top != 0.0 && left != 0.0)
        b = VerticalAt(m_luff.pts, m_luff.length, left);
    else if (top == 0.0 && left == 0.0)
        b = VerticalAt(m_leech.pts, m_leech.length, right);
    else if (bot != 0.0)
        b = VerticalAt(m_bottom.pts, m_bottom.length, bot);
    else
        b = VerticalAt(m_leech.pts, m_leech.length, right);
    return Upward(SurfaceLine(m_sail, a, b));
}

void VerticalPanelGenerator::build_triangles(const std::vector<Point3i>& previous, const std::vector<Point3i>& current)
{
    const int n = std::clamp(static_cast<int>(std::max(previous.size(), current.size())), 2, kVerticalStripPoints);
    m_vertices = Resample(previous, n);
    const std::vector<Point3i> next = Resample(current, n);
    m_vertices.insert(m_vertices.end(), next.begin(), next.end());
    m_previousCount = n;
    m_triangles.clear();
    for (int k = 0; k + 1 < n; ++k) {
        m_triangles.push_back({k, k + 1, k + n});
        m_triangles.push_back({k + 1, k + n + 1, k + n});
    }
}

void VerticalPanelGenerator::develop_triangles()
{
    m_devPoints.assign(m_vertices.size(), Point2d(0.0, 0.0));
    if (m_triangles.empty())
        return;
    const auto across = [this](int u, int v) {
        const Point3i& a = m_vertices[static_cast<size_t>(u)];
        const Point3i& b = m_vertices[static_cast<size_t>(v)];
        if (m_sail == nullptr)
            return VerticalDistance(a, b);
        int steps = 6;
        return m_sail->GetSurface(0).ComputeSurfaceDistance(a, b, steps);
    };
    const auto along = [this](int u, int v) {
        const double d = VerticalDistance(m_vertices[static_cast<size_t>(u)], m_vertices[static_cast<size_t>(v)]);
        return static_cast<double>(modelunits::roundHalfUp(d));
    };
    std::vector<Point2d>& q = m_devPoints;
    const int p = m_previousCount;
    // The first cross edge lies on the x axis; the previous seam runs up the left.
    q[static_cast<size_t>(p)] = Point2d(across(0, p), 0.0);
    // Two seams from one point (a radial fan's focus) have no first cross edge: the
    // previous seam then starts up the y axis.
    const bool sharedStart = m_vertices.front() == m_vertices[static_cast<size_t>(p)];
    const Point2d below(0.0, -1.0);
    for (size_t t = 0; t < m_triangles.size(); ++t) {
        const auto [a, b, c] = m_triangles[t];
        if (t == 0 && sharedStart) {
            q[static_cast<size_t>(b)] = Point2d(0.0, along(a, b));
        } else if (t % 2 == 0) {
            // New point b on the previous seam, from a (along) and c (across), across the
            // shared edge a-c from the triangle before: its corner off that edge.
            const Point2d away = t == 0 ? q[static_cast<size_t>(a)] + below
                                        : q[static_cast<size_t>(m_triangles[t - 1][2])];
            q[static_cast<size_t>(b)] = VerticalPlace(q[static_cast<size_t>(a)], q[static_cast<size_t>(c)], along(a, b),
                                              across(b, c), away);
        } else {
            // New point b on the current seam, from a (across) and c (along).
            q[static_cast<size_t>(b)] = VerticalPlace(q[static_cast<size_t>(c)], q[static_cast<size_t>(a)], along(c, b),
                                              across(a, b), q[static_cast<size_t>(m_triangles[t - 1][0])]);
        }
    }
}

int VerticalPanelGenerator::measure_width_vert() const
{
    const int p = m_previousCount, n = static_cast<int>(m_devPoints.size());
    if (p < 2 || n - p < 2)
        return m_seamWidth;
    const std::vector<Point2d>& q = m_devPoints;
    Point2d o(0.0, 0.0), d(0.0, 0.0);
    switch (m_matAlignment) {
    case PanelEnums::MATERIAL_ALIGNMENT_0:
        o = (q[0] + q[static_cast<size_t>(p)]) / 2.0;
        d = (q[static_cast<size_t>(p - 1)] + q[static_cast<size_t>(n - 1)]) / 2.0 - o;
        break;
    case PanelEnums::MATERIAL_ALIGNMENT_1:
        o = q[0];
        d = q[static_cast<size_t>(p - 1)] - o;
        break;
    case PanelEnums::MATERIAL_ALIGNMENT_2:
        o = q[static_cast<size_t>(p)];
        d = q[static_cast<size_t>(n - 1)] - o;
        break;
    default:
        break;
    }
    const double a = d.y == 0.0 ? 0.0 : std::atan(d.y / d.x);
    int low = 0, high = 0;
    for (const Point2d& v : q) {
        const int off = static_cast<int>(std::sin(-a) * (v.x - o.x) + std::cos(-a) * (v.y - o.y));
        low = std::min(low, off);
        high = std::max(high, off);
    }
    return high - low + m_seamWidth;
}

int VerticalPanelGenerator::measure_strip(const std::vector<Point3i>& previous, const std::vector<Point3i>& current)
{
    if (previous.size() < 2 || current.size() < 2)
        return 0;
    build_triangles(previous, current);
    develop_triangles();
    return measure_width_vert();
}

// ---- Positions.

double VerticalPanelGenerator::UpperOf(const CSailRadialCut& seam) const
{
    if (m_luffFirst)
        return seam.GetTop() != 0.0 ? seam.GetTop() : 200.0 - seam.GetRight();
    return seam.GetTop() != 0.0 ? seam.GetTop() : seam.GetLeft() - 100.0;
}

void VerticalPanelGenerator::SetUpper(double c, double& top, double& left, double& right) const
{
    // An end that went round the corner and comes back onto the top edge leaves the side
    // it was on: the seam would otherwise keep both and run from the top to that side.
    if (m_luffFirst) {
        if (c <= 100.0 && top == 0.0)
            right = 0.0;
        top = c <= 100.0 ? c : 0.0;
        right = c <= 100.0 ? right : 200.0 - c;
    } else {
        if (c >= 0.0 && top == 0.0)
            left = 0.0;
        top = c >= 0.0 ? c : 0.0;
        left = c >= 0.0 ? left : c + 100.0;
    }
}

void VerticalPanelGenerator::make_bot_parallel(double& top, double& left, double& bot, double& right)
{
    if (m_previous.size() < 2 || m_bottom.pts.size() < 2)
        return;
    Point3d dir(double(m_previous.front().x) - m_previous.back().x, 0.0,
                double(m_previous.front().z) - m_previous.back().z);
    const double turn = m_bottomStep - m_topStep;
    dir.x += m_luffFirst ? turn : -turn;
    Point3i u;
    if (top != 0.0)
        u = VerticalAt(m_top.pts, m_top.length, top);
    else if (m_luffFirst)
        u = VerticalAt(m_leech.pts, m_leech.length, right);
    else
        u = VerticalAt(m_luff.pts, m_luff.length, left);
    const Point3d a(u.x, u.y, u.z);
    const Point3d b(a.x + 2.0 * dir.x, a.y, a.z + 2.0 * dir.z);
    double arc = 0.0;
    if (CrossArc(m_bottom.pts, a, b, arc)) {
        bot = arc / m_bottom.length * 100.0;
        // With the upper end on the top edge the side value named the lower end.
        if (top != 0.0)
            (m_luffFirst ? right : left) = 0.0;
        return;
    }
    const Edge& side = m_luffFirst ? m_leech : m_luff;
    if (top != 0.0 && CrossArc(side.pts, a, b, arc) && side.length > 0.0) {
        bot = 0.0;
        (m_luffFirst ? right : left) = arc / side.length * 100.0;
    }
}

void VerticalPanelGenerator::get_foot_orthog(double& top, double& left, double& bot, double&)
{
    if (bot == 0.0 || m_bottom.pts.size() < 2)
        return;
    const Point3i& f0 = m_bottom.pts.front();
    const Point3i& f1 = m_bottom.pts.back();
    // Square to the foot's chord in the side view, far enough to cross any edge.
    const Point3d foot(double(f1.x) - f0.x, 0.0, double(f1.z) - f0.z);
    const double norm = std::hypot(foot.x, foot.z);
    if (norm == 0.0)
        return;
    const double reach = 1.0e8 / norm;
    const Point3i u = VerticalAt(m_bottom.pts, m_bottom.length, bot);
    const double up = foot.x < 0.0 ? -1.0 : 1.0;
    const Point3d a(u.x, u.y, u.z), b(u.x - up * foot.z * reach, u.y, u.z + up * foot.x * reach);
    double arc = 0.0;
    if (m_top.length > 0.0 && CrossArc(m_top.pts, a, b, arc)) {
        top = arc / m_top.length * 100.0;
        left = 0.0;
    } else if (m_luff.length > 0.0 && CrossArc(m_luff.pts, a, b, arc)) {
        top = 0.0;
        left = arc / m_luff.length * 100.0;
    }
}

// ---- The fits.

bool VerticalPanelGenerator::fit_panel_mid(double& top, double& left, double& bot, double& right)
{
    // A zone whose rest is no wider than the panel has no room for another seam. Past the
    // corner the head panel tells.
    const bool pastCorner = PastCorner(top, left, bot, right);
    if (!pastCorner) {
        const int rest = ZoneTrials() ? VerticalTrialWidth(nullptr)
                                      : measure_strip(m_previous, m_luffFirst ? m_leech.pts : m_luff.pts);
        if (rest != kNoTrialPanel && rest <= m_target + kVerticalTolerance)
            return false;
    }
    // Square to the foot the bottom end moves and the top end follows it.
    const bool byFoot = m_footOrthog && bot != 0.0;
    double c = byFoot ? bot : UpperOf(CSailRadialCut(1, Point2d(top, left), Point2d(bot, right)));
    double cPrev = c != 0.0 ? c - 1.0 : 0.0, ePrev = 1000.0, e = 100.0;
    // Pulled back from past the corner, the seam comes half-way to the last seam laid.
    if (pastCorner)
        cPrev = UpperOf(PreviousSeam());
    int iterations = 0;
    bool valid = false;
    // The trial that came closest ahead of the last seam: a fit that does not settle
    // ends there, not on its last trial.
    SecantSearch<CSailRadialCut> closest;
    for (; iterations < kMaxFitMid; ++iterations) {
        if (byFoot) {
            bot = c;
            if (c > 100.0) {
                bot = 0.0;
                right = 200.0 - c;
            } else if (c < 0.0) {
                bot = 0.0;
                left = c + 100.0;
            }
            get_foot_orthog(top, left, bot, right);
        } else if (LowerEndOnFarSide(top, left, bot, right) && (m_luffFirst ? c > 100.0 : c < 0.0)) {
            // The lower end holds the far side's value: the upper end cannot turn the
            // corner onto that side too, and past the top edge's end the seam has no line.
            top = c;
        } else {
            SetUpper(c, top, left, right);
            make_bot_parallel(top, left, bot, right);
        }
        const CSailRadialCut trial(1, Point2d(top, left), Point2d(bot, right));
        valid = trial.IsValid();
        if (!valid) {
            // What the last seam leaves without this one is the head panel, the last
            // panel the zone develops: narrower than a panel, the zone has no room for
            // the seam.
            if (ZoneTrials()) {
                const int head = VerticalTrialWidth(&trial);
                if (head != kNoTrialPanel && head < m_target)
                    return false;
            }
            // Past the zone: back half-way towards the last position that made a panel.
            c = (c + cPrev) / 2.0;
            continue;
        }
        int width = 0;
        if (ZoneTrials()) {
            width = VerticalTrialWidth(&trial);
            if (width == kNoTrialPanel) {
                // No panel closes there: back half-way towards the position before.
                c = (c + cPrev) / 2.0;
                continue;
            }
            // What is left without a seam line of its own is narrower than a panel.
            if (m_trialWithoutLine && width < m_target)
                return false;
        } else {
            m_current = get_cut_points(trial);
            width = measure_strip(m_previous, m_current);
        }
        // A trial level with the last seam or behind it closes a panel on the wrong side
        // of that seam: it counts as the narrower the further back it lies, so that the
        // fit goes on forward and never settles behind the seam laid before.
        const bool behind = NotAheadOfPrevious(trial);
        if (behind)
            width = -std::abs(width);
        const double eNow = m_target - width;
        if (!behind)
            closest.Keep(trial, eNow);
        if (std::fabs(eNow) <= kVerticalTolerance || eNow == e) {
            e = eNow;
            break;
        }
        e = eNow;
        if (!SecantStep(c, cPrev, e, ePrev))
            break;
    }
    if (!valid)
        return false;
    if (std::fabs(e) > kVerticalTolerance && std::fabs(closest.BestError()) < std::fabs(e)) {
        // Measured again, so that the seam's line (and a flat-cut trial) are the best
        // position's.
        const CSailRadialCut& best = closest.Best();
        top = best.GetTop();
        left = best.GetLeft();
        bot = best.GetBot();
        right = best.GetRight();
        e = closest.BestError();
        if (ZoneTrials())
            VerticalTrialWidth(&best);
        else
            m_current = get_cut_points(best);
    }
    // No position ahead of the last seam gave a panel: the layout is done.
    if (NotAheadOfPrevious(CSailRadialCut(1, Point2d(top, left), Point2d(bot, right))))
        return false;
    if (m_reportsFit && (iterations >= kMaxFitMid || std::fabs(e) > kVerticalTolerance)) {
        char text[160];
        std::snprintf(text, sizeof text, "Error of %.1f mm, at (%.3f, %.3f) (%.3f, %.3f)", e / 100.0, top, left, bot,
                      right);
        MessageBoxA(nullptr, text, " Error Fitting Panel ", MB_OK);
    }
    // The seam is laid where its last trial stood: that trial's panel is the next
    // seam's to be cut straight against.
    if (m_flatCut && m_flatCutTrial.panel != nullptr)
        m_flatCutPanel = std::move(m_flatCutTrial);
    return true;
}

bool VerticalPanelGenerator::fit_panel_mid_ahead(double& top, double& left, double& bot, double& right)
{
    // A look-ahead keeps the guess it was given.
    if (!m_flatCut || m_luffFirst || !m_looksAhead || !ZoneTrials())
        return fit_panel_mid(top, left, bot, right);
    m_luffBeside = LuffBeside::step;
    // The panel this seam closes gets its luff edge from the panel the next seam will
    // close. The seam is fitted against a guess of that panel first, the next seam fitted
    // ahead beside it on a copy, and the seam fitted again against the panel that next
    // seam closes (or, when none has room, against the rest of the zone).
    const bool reports = m_reportsFit;
    m_reportsFit = false;
    const bool first = fit_panel_mid(top, left, bot, right);
    m_reportsFit = reports;
    if (!first)
        return false;
    VerticalPanelGenerator ahead(*this);
    ahead.m_looksAhead = false;
    ahead.m_reportsFit = false;
    ahead.m_luffBeside = LuffBeside::step;
    std::unique_ptr<CSailRadialCut> laid(ahead.Accept(true, top, left, bot, right));
    std::unique_ptr<CSailRadialCut> next(ahead.GetNextCut());
    m_luffBeside = next != nullptr ? LuffBeside::nextSeam : LuffBeside::rest;
    if (next != nullptr) {
        m_nextTop = next->GetTop();
        m_nextLeft = next->GetLeft();
        m_nextBot = next->GetBot();
        m_nextRight = next->GetRight();
    }
    const bool fitted = fit_panel_mid(top, left, bot, right);
    m_luffBeside = LuffBeside::none;
    return fitted;
}

bool VerticalPanelGenerator::fit_panel_vert_radial(double& top, double& left, double& bot, double& right)
{
    if (ZoneTrials()) {
        const int rest = VerticalTrialWidth(nullptr);
        if (rest != kNoTrialPanel && rest <= m_target + kVerticalTolerance)
            return false;
    } else if (measure_strip(m_previous, m_leech.pts) <= m_target + kVerticalTolerance) {
        return false;
    }
    double c = bot, cPrev = bot != 0.0 ? bot - 1.0 : 0.0, ePrev = 100.0, e = 100.0;
    for (int i = 0; i < kMaxFitVertRadial; ++i) {
        bot = c;
        if (top != 0.0 || right == 0.0)
            top = c;
        const CSailRadialCut trial(1, Point2d(top, left), Point2d(bot, right));
        if (!trial.IsValid())
            return false;
        int width = 0;
        if (ZoneTrials()) {
            width = VerticalTrialWidth(&trial);
            if (width == kNoTrialPanel)
                return false;
        } else {
            m_current = get_cut_points(trial);
            width = measure_strip(m_previous, m_current);
        }
        e = m_bottomStep - width;
        if (std::fabs(e) <= kVerticalTolerance || !SecantStep(c, cPrev, e, ePrev))
            break;
    }
    return true;
}

CSailRadialCut* VerticalPanelGenerator::Accept(bool fitted, double top, double left, double bot, double right)
{
    if (!fitted)
        return nullptr;
    m_previous = m_current;
    m_previousSide = ZoneSide::none;
    m_prevTop = top;
    m_prevLeft = left;
    m_prevBot = bot;
    m_prevRight = right;
    m_hasLastSeam = true;
    return new CSailRadialCut(1, Point2d(top, left), Point2d(bot, right));
}

// ---- The vertical layout.

CSailRadialCut* VerticalPanelGenerator::GetFirstCut(double width, Point2d previousTopLeft,
                                                    Point2d previousBottomRight, double topFactor,
                                                    double bottomFactor, double, bool luffFirst)
{
    m_target = width;
    m_topFactor = topFactor;
    m_bottomFactor = bottomFactor;
    m_luffFirst = luffFirst;
    m_topStep = m_bottomStep = modelunits::truncate(width);
    // A new layout cuts its first panel against nothing.
    m_flatCutPanel.panel.reset();
    m_flatCutTrial.panel.reset();
    if (m_top.length <= 0.0 || m_bottom.length <= 0.0 || width <= 0.0)
        return nullptr;
    double top = previousTopLeft.x, left = previousTopLeft.y, bot = previousBottomRight.x,
           right = previousBottomRight.y;
    const bool none = top == 0.0 && bot == 0.0;
    m_previousSide = ZoneSide::none;
    m_prevTop = m_prevLeft = m_prevBot = m_prevRight = 0.0;
    if (none) {
        m_previous = luffFirst ? m_luff.pts : m_leech.pts;
        m_previousSide = luffFirst ? ZoneSide::luff : ZoneSide::leech;
    } else {
        CSailRadialCut before(1, previousTopLeft, previousBottomRight);
        m_previous = get_cut_points(before);
        if (ZoneTrials()) {
            int n = 0;
            m_previous = newarray::Take(m_contents->get_vertical_cut_points(m_contents->GetParentZone(), &before, n), n);
        }
        m_prevTop = top;
        m_prevLeft = left;
        m_prevBot = bot;
        m_prevRight = right;
    }
    const double topStep = width / m_top.length * 100.0, botStep = width / m_bottom.length * 100.0;
    if (luffFirst) {
        top += topStep;
        bot += botStep;
        if (top > 100.0) {
            top = 0.0;
            right = BackFromEnd(m_leech.length, width);
        } else if (bot > 100.0) {
            bot = 0.0;
            right = m_leech.length > 0.0 ? width / m_leech.length * 100.0 : 0.0;
        }
    } else {
        if (none)
            top = bot = 100.0;
        if (top == 0.0 && m_luff.length > 0.0)
            left -= width / m_luff.length * 100.0;
        else
            top -= topStep;
        bot -= botStep;
        if (top < 0.0) {
            top = 0.0;
            left = BackFromEnd(m_luff.length, width);
        }
        if (bot < 0.0 && m_luff.length > m_bottom.length) {
            bot = 0.0;
            left = 100.0 * width / (m_luff.length - m_bottom.length);
        }
        if (m_footOrthog && m_contents != nullptr)
            get_foot_orthog(top, left, bot, right);
    }
    const bool fitted = fit_panel_mid_ahead(top, left, bot, right);
    return Accept(fitted, top, left, bot, right);
}

CSailRadialCut* VerticalPanelGenerator::GetNextCut()
{
    if (m_olderFit)
        return GetNextCutOlder();
    double top = m_prevTop, left = m_prevLeft, bot = m_prevBot, right = m_prevRight;
    if (!StepVertical(top, left, bot, right))
        return nullptr;
    m_target = m_topStep;
    // Past the corner the fit tries the head panel first.
    const bool pastCorner = PastCorner(top, left, bot, right);
    if (!pastCorner && m_footOrthog)
        get_foot_orthog(top, left, bot, right);
    else if (!pastCorner)
        make_bot_parallel(top, left, bot, right);
    if (!pastCorner && !CSailRadialCut(1, Point2d(top, left), Point2d(bot, right)).IsValid())
        return nullptr;
    const bool fitted = fit_panel_mid_ahead(top, left, bot, right);
    return Accept(fitted, top, left, bot, right);
}

bool VerticalPanelGenerator::NotAheadOfPrevious(const CSailRadialCut& trial) const
{
    const CSailRadialCut before = PreviousSeam();
    if (before.GetTop() == 0.0 && before.GetLeft() == 0.0 && before.GetBot() == 0.0 && before.GetRight() == 0.0)
        return false;
    const auto onScale = [&](const CSailRadialCut& s) {
        return s.GetTop() != 0.0 || (m_luffFirst ? s.GetRight() : s.GetLeft()) != 0.0;
    };
    if (!onScale(trial) || !onScale(before))
        return false;
    const double t = UpperOf(trial), b = UpperOf(before);
    return m_luffFirst ? t <= b : t >= b;
}

// ---- Seams with one position at both ends.

CSailRadialCut* VerticalPanelGenerator::GetFirstCutVertRadial(double width, double previousTop,
                                                              double previousBottom, double topFactor,
                                                              double bottomFactor, double)
{
    m_target = width;
    m_topFactor = topFactor;
    m_bottomFactor = bottomFactor;
    m_luffFirst = true;
    m_topStep = m_bottomStep = modelunits::truncate(width);
    if (m_top.length <= 0.0 || m_bottom.length <= 0.0 || width <= 0.0)
        return nullptr;
    double t = 0.0;
    m_previousSide = ZoneSide::none;
    m_prevTop = previousTop;
    m_prevLeft = 0.0;
    m_prevBot = previousBottom;
    m_prevRight = 0.0;
    if (previousTop == 0.0 && previousBottom == 0.0) {
        m_previous = m_luff.pts;
        m_previousSide = ZoneSide::luff;
        const double mean = std::floor((m_bottom.length + m_top.length) * 0.5);
        t = mean > 0.0 ? width / mean * 100.0 : 0.0;
    } else {
        CSailRadialCut before(1, Point2d(previousTop, 0.0), Point2d(previousBottom, 0.0));
        m_previous = get_cut_points(before);
        if (ZoneTrials()) {
            int n = 0;
            m_previous = newarray::Take(m_contents->get_vertical_cut_points(m_contents->GetParentZone(), &before, n), n);
        }
        t = previousBottom + width / m_bottom.length * 100.0;
    }
    double top = t, left = 0.0, bot = t, right = 0.0;
    if (t > 100.0) {
        top = 0.0;
        right = BackFromEnd(m_leech.length, width);
    }
    const bool fitted = fit_panel_vert_radial(top, left, bot, right);
    return Accept(fitted, top, left, bot, right);
}

CSailRadialCut* VerticalPanelGenerator::GetNextVertRadial()
{
    m_topStep = modelunits::roundHalfUp(m_topStep * m_topFactor);
    m_bottomStep = modelunits::roundHalfUp(m_bottomStep * m_bottomFactor);
    const double t = m_bottom.length > m_top.length ? m_prevBot + m_bottomStep / m_bottom.length * 100.0
                                                    : m_prevTop + m_topStep / m_top.length * 100.0;
    if (!(t > 0.0 && t < 100.0) || 2 * m_seamWidth >= m_topStep || 2 * m_seamWidth >= m_bottomStep)
        return nullptr;
    double top = t, left = m_prevLeft, bot = t, right = m_prevRight;
    const bool fitted = fit_panel_vert_radial(top, left, bot, right);
    return Accept(fitted, top, left, bot, right);
}

// ---- The fan-cut layout.

namespace {

constexpr int kMaxFitFanCut = 50;
constexpr int kMaxFitFanCutGaffBottomUp = 40;
// From this iteration on the fan-cut fit halves its steps, so that a width that swings
// about its target settles.
constexpr int kHalvedFromIteration = 26;

std::vector<Point3i> Forward(std::vector<Point3i> pts)
{
    if (pts.size() > 1 && pts.back().x < pts.front().x)
        std::reverse(pts.begin(), pts.end());
    return pts;
}

// Whether a seam's positions name two edges for its ends; a seam at a corner names one.
bool HasTwoEnds(double top, double left, double bot, double right)
{
    return (top != 0.0) + (left != 0.0) + (bot != 0.0) + (right != 0.0) >= 2;
}

// A seam standing at the zone's top edge, or at its bottom edge (positions in
// hundredths).
bool IsZoneTop(Point2d topLeft, Point2d bottomRight)
{
    return topLeft == Point2d(0.0, 100.0) && bottomRight == Point2d(0.0, 100.0);
}

bool IsZoneBottom(Point2d topLeft, Point2d bottomRight)
{
    return topLeft == Point2d(0.0, 0.0) && bottomRight == Point2d(0.0, 0.0);
}

// A seam whose ends meet: it closes no panel.
bool Collapsed(const std::vector<Point3i>& line)
{
    return line.size() < 2 || VerticalDistance(line.front(), line.back()) < kVerticalTolerance;
}

Point3d VerticalTurned(const Point3d& d, double angle)
{
    return Point3d(d.x * std::cos(angle) + d.z * std::sin(angle), d.y, -d.x * std::sin(angle) + d.z * std::cos(angle));
}

} // namespace

std::vector<Point3i> VerticalPanelGenerator::get_cut_points_fancut(const CSailRadialCut& seam)
{
    // In a zone the trial seam is the line the zone's development lays, so that the
    // trial panel is the panel the zone will cut. The zone may not be marked fan-cut
    // yet while it is laid, and only a fan zone's lines run from the luff to the leech:
    // a line the other way round twists the trial panel into one as wide as it is long.
    if (m_contents != nullptr) {
        CSailRadialCut cut(seam);
        int n = 0;
        return Forward(newarray::Take(m_contents->get_vertical_cut_points(m_contents->GetParentZone(), &cut, n), n));
    }
    return Forward(get_cut_points(seam));
}

void VerticalPanelGenerator::SetLuff(double u, double& left, double& bot)
{
    left = u > 0.0 ? u : 0.0;
    bot = u > 0.0 ? 0.0 : -u;
}

bool VerticalPanelGenerator::PassesAboveLeech(const Point3d& a, const Point3d& b) const
{
    if (m_leech.pts.size() < 2)
        return false;
    // Where the ray meets the line through the leech's last segment, beyond its end.
    const Point3i& p = m_leech.pts[m_leech.pts.size() - 2];
    const Point3i& q = m_leech.pts.back();
    const double rx = b.x - a.x, rz = b.z - a.z, sx = double(q.x) - p.x, sz = double(q.z) - p.z;
    const double den = rx * sz - rz * sx;
    if (den == 0.0)
        return false;
    const double t = ((p.x - a.x) * sz - (p.z - a.z) * sx) / den;
    const double u = ((p.x - a.x) * rz - (p.z - a.z) * rx) / den;
    return t >= 0.0 && u > 1.0;
}

void VerticalPanelGenerator::get_leech_orthog(double& top, double& left, double& bot, double& right, double angle)
{
    const bool onLuff = left != 0.0;
    const Point3i s = onLuff ? VerticalAt(m_luff.pts, m_luff.length, left) : VerticalAt(m_bottom.pts, m_bottom.length, bot);
    const Point3d d = VerticalTurned(m_fanDirection, angle);
    const double norm = std::hypot(d.x, d.z);
    if (norm == 0.0)
        return;
    // Far enough to cross any edge of the sail.
    const double reach = 1.0e8 / norm;
    const Point3d a(s.x, s.y, s.z), b(s.x + d.x * reach, s.y, s.z + d.z * reach);
    double arc = 0.0;
    if (CrossArc(m_leech.pts, a, b, arc) && m_leech.length > 0.0) {
        right = arc / m_leech.length * 100.0;
    } else if (PassesAboveLeech(a, b)) {
        // Past the leech's upper end: no place on it.
        right = 101.0;
    } else if (onLuff && CrossArc(m_bottom.pts, a, b, arc) && m_bottom.length > 0.0) {
        const double onBottom = arc / m_bottom.length * 100.0;
        if (onBottom > 0.0 && onBottom < 100.0) {
            bot = onBottom;
            right = 0.0;
        }
    }
    if (left != 0.0 && right != 0.0)
        bot = 0.0;
    top = 0.0;
}

namespace {

// Secant steps of u from u0 until the error is within the tolerance or maxIterations
// trials have been made; widen is the way u moves to widen the panel, probe the size of
// the first step, unit the change of u that moves the seam's end by one model unit,
// hold keeps u in its range, and errorAt (u, valid) the error there. The search it
// ends with holds the valid position with the smallest error, none when no trial
// position made a seam.
template <class Hold, class ErrorAt>
SecantSearch<> FitFan(double u0, double widen, double probe, double unit, int maxIterations, bool halveLate,
                      const Hold& hold, const ErrorAt& errorAt)
{
    // Once the error changes sign the root (or the place where the width jumps over
    // the target, such as a seam end reaching the end of its edge) lies between the
    // two positions; the steps stay inside them, and each trial, valid or not, replaces
    // the end whose error has its sign, so that the bracket closes in on it.
    SecantSearch<> fit;
    double u = hold(u0);
    bool valid = false;
    double e = errorAt(u, valid);
    if (valid)
        fit.Keep(u, e);
    fit.Take(u, e > 0.0);
    // The second position a small step on, the way the error asks.
    double uPrev = u, ePrev = e;
    u = hold(u + (e > 0.0 ? widen : -widen) * probe);
    for (int i = 0; i < maxIterations && (!fit.HasBest() || std::fabs(fit.BestError()) > kVerticalTolerance); ++i) {
        e = errorAt(u, valid);
        if (valid)
            fit.Keep(u, e);
        if (valid && std::fabs(e) <= kVerticalTolerance)
            break;
        fit.Take(u, e > 0.0);
        const double slope = (ePrev - e) / (uPrev - u);
        double next = (slope != 0.0 && std::isfinite(slope)) ? u - e / slope : u + (e > 0.0 ? widen : -widen) * probe;
        if (halveLate && i >= kHalvedFromIteration)
            next = u + (next - u) * 0.5;
        next = fit.Inside(next);
        // Where the width jumps over the target (a seam end at its edge's end) the
        // bracket closes on the jump without the error settling: once it is narrower
        // than a model unit along the edge, no seam lies between its ends.
        if (fit.Bracketed() && fit.High() - fit.Low() < unit)
            break;
        next = hold(next);
        if (next == u || !std::isfinite(next))
            break;
        uPrev = u;
        ePrev = e;
        u = next;
    }
    return fit;
}

} // namespace

void VerticalPanelGenerator::fit_panel_fancut(double& top, double& left, double& bot, double& right)
{
    // The luff end moves between the last seam and the far end of the luff-and-bottom
    // scale; the panel widens as it moves away from the last seam.
    const double widen = m_bottomUp ? 1.0 : -1.0;
    // Bottom-up from the bottom edge itself the whole scale lies ahead.
    const bool fromEdge = m_bottomUp && m_prevTop == 0.0 && m_prevLeft == 0.0 && m_prevBot == 0.0 &&
                          m_prevRight == 0.0;
    const double last = fromEdge ? -100.0 : LuffOf(m_prevLeft, m_prevBot);
    const double far = m_bottomUp ? 100.0 : -100.0;
    const auto hold = [&](double u) { return m_bottomUp ? std::clamp(u, last, far) : std::clamp(u, far, last); };
    // A position past the leech's ends makes no seam: it counts as too narrow a panel
    // above the leech (top-down) and too wide a one (bottom-up). On the last seam
    // itself the panel has no cloth: too narrow either way.
    const auto errorAt = [&](double u, bool& valid) {
        SetLuff(u, left, bot);
        right = 0.0;
        get_leech_orthog(top, left, bot, right, m_fanAngle);
        const CSailRadialCut trial(1, Point2d(top, left), Point2d(bot, right));
        valid = trial.IsValid() && HasTwoEnds(top, left, bot, right) && u != last;
        if (!valid)
            return m_bottomUp && u != last ? -static_cast<double>(m_topStep) : static_cast<double>(m_topStep);
        m_current = get_cut_points_fancut(trial);
        return m_topStep - static_cast<double>(FanTrialWidth(top, left, bot, right));
    };
    const double probe = m_luff.length > 0.0 ? 0.25 * m_topStep / m_luff.length * 100.0 : 1.0;
    const double unit = 100.0 / std::max({m_luff.length, m_bottom.length, 1.0});
    // Only the top-down fit halves its late steps; both stop on the same bound.
    const SecantSearch<> fit =
        FitFan(LuffOf(left, bot), widen, probe, unit, kMaxFitFanCut, !m_bottomUp, hold, errorAt);
    if (!fit.HasBest()) {
        // Nowhere between the last seam and the far end does a seam fit.
        top = left = bot = right = 0.0;
        return;
    }
    bool valid = false;
    errorAt(fit.Best(), valid);
    const double error = std::fabs(fit.BestError());
    if (error > kVerticalTolerance) {
        char text[160];
        std::snprintf(text, sizeof text, "Error of %.1f mm, at (%.3f, %.3f) (%.3f, %.3f)", error / 100.0, top, left,
                      bot, right);
        MessageBoxA(nullptr, text, " Error Fitting Panel ", MB_OK);
    }
}

int VerticalPanelGenerator::FanTrialWidth(double top, double left, double bot, double right)
{
    // In a zone the panel the zone will cut is measured; on bare edges, the strip.
    if (m_contents == nullptr)
        return FanStripWidth(m_current);
    return measure_width_fancut_with_panel(Point2d(m_prevTop, m_prevLeft), Point2d(m_prevBot, m_prevRight),
                                           Point2d(top, left), Point2d(bot, right), m_previous, m_current);
}

int VerticalPanelGenerator::RestOfZoneWidth()
{
    const std::vector<Point3i> far = Forward(m_bottomUp ? m_top.pts : m_bottom.pts);
    if (m_contents == nullptr)
        return FanStripWidth(far, true);
    const Point2d edge = m_bottomUp ? Point2d(0.0, 100.0) : Point2d(0.0, 0.0);
    return measure_width_fancut_with_panel(Point2d(m_prevTop, m_prevLeft), Point2d(m_prevBot, m_prevRight), edge,
                                           edge, m_previous, far);
}

int VerticalPanelGenerator::FanStripWidth(const std::vector<Point3i>& line, bool lineIsEdge)
{
    const std::vector<Point3i>& upper = m_bottomUp ? line : m_previous;
    const std::vector<Point3i>& lower = m_bottomUp ? m_previous : line;
    if (upper.size() < 2 || lower.size() < 2)
        return 0;
    // Laid upper seam first, so that the head excess and the seam allowance go on the
    // upper seam's side and the foot excess on the lower's.
    build_triangles(upper, lower);
    develop_triangles();
    const Point2d previousTopLeft(m_prevTop, m_prevLeft), previousBottomRight(m_prevBot, m_prevRight);
    const bool upperIsTop = m_bottomUp ? lineIsEdge : IsZoneTop(previousTopLeft, previousBottomRight);
    const bool lowerIsBottom = m_bottomUp ? IsZoneBottom(previousTopLeft, previousBottomRight) : lineIsEdge;
    return measure_width_fancut(CSailRadialCut(1, previousTopLeft, previousBottomRight), upperIsTop, lowerIsBottom);
}

int VerticalPanelGenerator::measure_width_fancut(const CSailRadialCut&, bool withHeadExcess,
                                                 bool withFootExcess) const
{
    const int p = m_previousCount, n = static_cast<int>(m_devPoints.size());
    if (p < 2 || n - p < 2)
        return 0;
    const std::vector<Point2d>& q = m_devPoints;
    const Point2d previous = q[static_cast<size_t>(p - 1)] - q[0];
    const Point2d current = q[static_cast<size_t>(n - 1)] - q[static_cast<size_t>(p)];
    Point2d d(0.0, 0.0);
    switch (m_matAlignment) {
    case PanelEnums::MATERIAL_ALIGNMENT_0:
        d = previous / 2.0 + current / 2.0;
        break;
    case PanelEnums::MATERIAL_ALIGNMENT_1:
        d = m_luffFirst ? previous : current;
        break;
    case PanelEnums::MATERIAL_ALIGNMENT_2:
        d = m_luffFirst ? current : previous;
        break;
    default:
        break;
    }
    const double a = d.y == 0.0 ? 0.0 : std::atan(d.y / d.x);
    const GlobalSettings* settings = GetGlobalSettings();
    const bool seamBottom = settings != nullptr && settings->GetSeamBottom();
    // The seam allowance goes on the upper seam's side, or with the setting on the
    // lower one's; an excess replaces it there.
    const double upper = withHeadExcess ? m_headExcess : (seamBottom ? 0.0 : m_seamWidth);
    const double lower = withFootExcess ? m_footExcess : (seamBottom ? m_seamWidth : 0.0);
    double low = 0.0, high = 0.0;
    const auto take = [&](int first, int last, double amount, double sign) {
        const double by = amount * sign;
        for (int k = first; k <= last; ++k) {
            Point2d v = q[static_cast<size_t>(k)];
            if (amount > 0.0) {
                v = k < last ? v.translate_orthogonal(q[static_cast<size_t>(k + 1)], by)
                             : v.translate_orthogonal(q[static_cast<size_t>(k - 1)], -by);
            }
            const double y = v.rotate(-a).y;
            low = std::min(low, y);
            high = std::max(high, y);
        }
    };
    // Each seam's side moves away from the other seam, whichever way the strip was laid.
    const Point2d across = q[static_cast<size_t>(p)] - q[0];
    const double side = previous.x * across.y - previous.y * across.x < 0.0 ? -1.0 : 1.0;
    take(0, p - 1, upper, side);
    take(p, n - 1, lower, -side);
    return modelunits::roundHalfUp(high - low);
}

bool VerticalPanelGenerator::IsGaffLow() const
{
    return m_sail != nullptr && m_sail->GetSailType() == CBasicSail::GaffLow;
}

void VerticalPanelGenerator::get_leech_orthog_gaff(double& top, double& left, double& bot, double& right,
                                                   double angle)
{
    const Point3i s = VerticalAt(m_leech.pts, m_leech.length, right);
    const Point3d d = VerticalTurned(m_fanDirection, angle);
    const double norm = std::hypot(d.x, d.z);
    if (norm == 0.0)
        return;
    // The fan direction runs from the luff side to the leech; from the leech the seam
    // runs back along it, far enough to cross any edge of the sail.
    const double reach = 1.0e8 / norm;
    const Point3d a(s.x, s.y, s.z), b(s.x - d.x * reach, s.y, s.z - d.z * reach);
    double arc = 0.0;
    if (m_top.length > 0.0 && CrossArc(m_top.pts, a, b, arc)) {
        top = arc / m_top.length * 100.0;
        left = bot = 0.0;
    } else if (m_luff.length > 0.0 && CrossArc(m_luff.pts, a, b, arc)) {
        top = bot = 0.0;
        left = arc / m_luff.length * 100.0;
    } else if (m_bottom.length > 0.0 && CrossArc(m_bottom.pts, a, b, arc)) {
        top = left = 0.0;
        bot = arc / m_bottom.length * 100.0;
    }
}

std::vector<Point3i> VerticalPanelGenerator::TopEdgeFrom(double top) const
{
    if (top == 0.0)
        return Forward(m_top.pts);
    std::vector<Point3i> out;
    for (int i = 0; i < kVerticalStripPoints; ++i)
        out.push_back(VerticalAt(m_top.pts, m_top.length, top + (100.0 - top) * i / (kVerticalStripPoints - 1)));
    return Forward(std::move(out));
}

void VerticalPanelGenerator::fit_panel_fancut_gaff(double& top, double& left, double& bot, double& right)
{
    // The leech end moves away from the last seam's: down the leech top-down, up it
    // bottom-up. At or behind the last seam's leech end the panel has no cloth but
    // the leech between them.
    const bool first = m_bottomUp ? m_prevRight == 0.0 : m_prevRight == 100.0;
    const double last = m_prevRight;
    const double widen = m_bottomUp ? 1.0 : -1.0;
    const auto hold = [&](double u) { return m_bottomUp ? std::clamp(u, last, 100.0) : std::clamp(u, 0.0, last); };
    const auto errorAt = [&](double u, bool& valid) {
        right = u;
        top = left = bot = 0.0;
        valid = false;
        // Behind it the width counts negative, the more so the further behind.
        const double behind = (u - last) * widen;
        if (behind <= 0.0)
            return m_topStep - behind / 100.0 * m_leech.length;
        get_leech_orthog_gaff(top, left, bot, right, m_fanAngle);
        const CSailRadialCut trial(1, Point2d(top, left), Point2d(bot, right));
        // A seam that meets no other edge, or leaves the leech at its end, is past the
        // far side: too wide a panel.
        if (!trial.IsValid() || !HasTwoEnds(top, left, bot, right) || u >= 100.0)
            return -static_cast<double>(m_topStep);
        m_current = get_cut_points_fancut(trial);
        // The head panel of a top-down layout is bounded by the top edge from the
        // seam's end on.
        if (first && !m_bottomUp)
            m_previous = TopEdgeFrom(top);
        // A leech end in the top corner finds its other end in that corner too: the
        // seam has no length and closes no panel. It lies at the head's end of the
        // scale, too narrow laid downwards and past the far side laid upwards.
        const int width = Collapsed(m_current) ? 0 : FanTrialWidth(top, left, bot, right);
        if (width <= 0)
            return m_bottomUp ? -static_cast<double>(m_topStep) : static_cast<double>(m_topStep);
        valid = true;
        return m_topStep - static_cast<double>(width);
    };
    const double probe = m_leech.length > 0.0 ? 0.25 * m_topStep / m_leech.length * 100.0 : 1.0;
    const double unit = 100.0 / std::max(m_leech.length, 1.0);
    const SecantSearch<> fit = FitFan(right, widen, probe, unit,
                                      m_bottomUp ? kMaxFitFanCutGaffBottomUp : kMaxFitFanCut, false, hold, errorAt);
    if (!fit.HasBest()) {
        top = left = bot = right = 0.0;
        return;
    }
    bool valid = false;
    errorAt(fit.Best(), valid);
}

// ---- The fan panels.

namespace {

// The panel's cut line of an edge straight between its ends.
void StraightenFanEdge(Panel2d& panel, int edge)
{
    if (auto* cross = dynamic_cast<CrossPanel2d*>(&panel)) {
        cross->StraightenCutLine(edge);
        return;
    }
    auto* radial = dynamic_cast<RadialPanel2d*>(&panel);
    int n = 0;
    const Point2d* line = radial != nullptr ? radial->GetCut(edge, n) : nullptr;
    if (line == nullptr || n <= 2)
        return;
    auto* ends = new Point2d[2]{line[0], line[n - 1]};
    radial->SetCut(edge, ends, 2);
}

// The seam starts on the top edge: a top position, or the luff side's upper end
// (positions in hundredths of the edge).
bool StartsOnTop(double top, double left)
{
    return top != 0.0 || left == 100.0;
}

// The edge of a fan panel that the zone's development cuts straight where the panel
// below is joined to it with straight bottoms: a radial panel's seam part of its
// bottom when the bottom also runs along the zone's edge, its alignment edge above a
// cross panel, else its bottom.
int StraightBottomEdge(Panel2d& upper, bool lowerIsCross)
{
    auto* radial = upper.GetType() == Panel2d::radial ? static_cast<RadialPanel2d*>(&upper) : nullptr;
    if (radial == nullptr)
        return paneledgeindex::kBottom;
    if (radial->GetnBottomExtra() >= 1)
        return RadialPanel2d::EXTRA;
    int first = paneledgeindex::kBottom;
    if (lowerIsCross) {
        int second = 0;
        radial->GetAlignmentEdges(first, second);
    }
    return first;
}

// A seam from the luff side to the leech side: the fan panel below it is a cross panel
// when the seam below it runs so too, as it mostly does.
bool LuffToLeech(Point2d topLeft, Point2d bottomRight)
{
    return topLeft.y != 0.0 && bottomRight.y != 0.0;
}

} // namespace

Panel2d* VerticalPanelGenerator::build_fan_panel(CSailRadialCut* upper, CSailRadialCut* lower)
{
    if ((upper == nullptr && lower == nullptr) || m_contents == nullptr)
        return nullptr;
    const auto topLeftOf = [](const CSailRadialCut* s) {
        return s != nullptr ? Point2d(s->GetTop(), s->GetLeft()) : Point2d(0.0, 100.0);
    };
    const auto bottomRightOf = [](const CSailRadialCut* s) {
        return s != nullptr ? Point2d(s->GetBot(), s->GetRight()) : Point2d(0.0, 100.0);
    };
    std::vector<Point3i> up, down;
    if (upper != nullptr)
        up = get_cut_points_fancut(*upper);
    else
        up = TopEdgeFrom(lower->GetTop());
    if (lower != nullptr)
        down = get_cut_points_fancut(*lower);
    else
        down = Forward(m_bottom.pts);
    // A missing seam is the zone's own edge, which the builders know by its array.
    Point3i* upPoints = up.data();
    int nUp = static_cast<int>(up.size());
    if (upper == nullptr && lower->GetTop() == 0.0 && !m_contents->GetBoundaryTop().empty()) {
        upPoints = const_cast<Point3i*>(m_contents->GetBoundaryTop().data());
        nUp = static_cast<int>(m_contents->GetBoundaryTop().size());
    }
    Point3i* downPoints = down.data();
    int nDown = static_cast<int>(down.size());
    if (lower == nullptr && !m_contents->GetBoundaryBottom().empty()) {
        downPoints = const_cast<Point3i*>(m_contents->GetBoundaryBottom().data());
        nDown = static_cast<int>(m_contents->GetBoundaryBottom().size());
    }
    Panel2d* panel = nullptr;
    if (upper == nullptr && lower != nullptr && StartsOnTop(lower->GetTop(), lower->GetLeft()) &&
        lower->GetRight() != 0.0 && !m_hasLastSeam) {
        panel = m_contents->build_new_fan_panel_triangular_head(down.data(), static_cast<int>(down.size()),
                                                                lower->GetTop() / 100.0, lower->GetRight() / 100.0,
                                                                lower->IsUserCurved(), m_sail);
    } else {
        // The missing lower seam stands at the zone's bottom: all its positions 0.
        const Point2d lowerTopLeft = lower != nullptr ? topLeftOf(lower) : Point2d(0.0, 0.0);
        const Point2d lowerBottomRight = lower != nullptr ? bottomRightOf(lower) : Point2d(0.0, 0.0);
        panel = m_contents->build_new_fan_panel(
            upPoints, nUp, downPoints, nDown,
            topLeftOf(upper) / 100.0, bottomRightOf(upper) / 100.0, lowerTopLeft / 100.0, lowerBottomRight / 100.0,
            upper != nullptr && upper->IsUserCurved(), lower != nullptr && lower->IsUserCurved());
    }
    if (panel != nullptr)
        panel->BuildOutputSimple(m_contents->GetCuttingPattern(), m_contents->GetPanelSeamData(0));
    return panel;
}

void VerticalPanelGenerator::SetPreviousPanelPoints(CSailRadialCut* upper, CSailRadialCut* lower)
{
    m_previousPanel.reset(build_fan_panel(upper, lower));
}

void VerticalPanelGenerator::SetNextPanelPoints(CSailRadialCut* upper, CSailRadialCut* lower)
{
    m_nextPanel.reset(build_fan_panel(upper, lower));
    // The next panel's far seam, beyond the seam being laid: upwards the upper one.
    CSailRadialCut* far = m_bottomUp ? upper : lower;
    m_nextFar = far != nullptr ? std::make_shared<CSailRadialCut>(*far) : nullptr;
}

std::unique_ptr<Panel2d> VerticalPanelGenerator::NextPanelOnTrial(Point2d topLeft, Point2d bottomRight)
{
    if (m_nextPanel == nullptr)
        return nullptr;
    CSailRadialCut trial(1, topLeft, bottomRight);
    return std::unique_ptr<Panel2d>(m_bottomUp ? build_fan_panel(m_nextFar.get(), &trial)
                                               : build_fan_panel(&trial, m_nextFar.get()));
}

int VerticalPanelGenerator::measure_width_fancut_with_panel(Point2d previousTopLeft, Point2d previousBottomRight,
                                                            Point2d currentTopLeft, Point2d currentBottomRight,
                                                            const std::vector<Point3i>& previous,
                                                            const std::vector<Point3i>& current)
{
    if (m_contents == nullptr || previous.empty() || current.empty())
        return 0;
    // The builders know the zone's own edges by their arrays: a seam standing at the
    // head or the foot is that edge itself.
    std::vector<Point3i> copy = previous, line = current;
    const auto zoneEdge = [&](Point2d topLeft, Point2d bottomRight, std::vector<Point3i>& own, int& n) {
        const bool isTop = IsZoneTop(topLeft, bottomRight);
        const bool isBottom = IsZoneBottom(topLeft, bottomRight);
        const std::vector<Point3i>& edge = isTop ? m_contents->GetBoundaryTop() : m_contents->GetBoundaryBottom();
        n = static_cast<int>(own.size());
        if (!(isTop || isBottom) || edge.empty())
            return own.data();
        n = static_cast<int>(edge.size());
        return const_cast<Point3i*>(edge.data());
    };
    int nBefore = 0, nLine = 0;
    Point3i* before = zoneEdge(previousTopLeft, previousBottomRight, copy, nBefore);
    Point3i* seam = zoneEdge(currentTopLeft, currentBottomRight, line, nLine);
    std::unique_ptr<Panel2d> trial;
    if (!m_bottomUp && StartsOnTop(previousTopLeft.x, previousTopLeft.y) && currentTopLeft.x != 0.0 &&
        currentBottomRight.y != 0.0 && !m_hasLastSeam) {
        // The head panel is closed by the current seam's own ends.
        trial.reset(m_contents->build_new_fan_panel_triangular_head(
            seam, nLine, currentTopLeft.x / 100.0, currentBottomRight.y / 100.0,
            false, m_sail));
    } else if (m_bottomUp) {
        // Laid upwards, the previous seam is the trial panel's lower side.
        trial.reset(m_contents->build_new_fan_panel(seam, nLine, before, nBefore,
                                                    currentTopLeft / 100.0, currentBottomRight / 100.0,
                                                    previousTopLeft / 100.0, previousBottomRight / 100.0, false,
                                                    false));
    } else {
        trial.reset(m_contents->build_new_fan_panel(before, nBefore, seam, nLine,
                                                    previousTopLeft / 100.0, previousBottomRight / 100.0,
                                                    currentTopLeft / 100.0, currentBottomRight / 100.0, false,
                                                    false));
    }
    if (trial == nullptr)
        return 0;
    trial->SetAlginment(m_matAlignment);
    trial->SetFanCutRadial(true);
    const int seams = m_contents->GetNumCuts();
    trial->SetSubPanelNum(seams);
    if (m_contents->GetSeamLocation() == PanelEnums::SEAM_LOCATION_2)
        trial->SetEnglishSeam(true);
    else if (m_contents->GetSeamLocation() == PanelEnums::SEAM_LOCATION_0)
        trial->SetLeftSeam(true);
    trial->BuildOutputSimple(m_contents->GetCuttingPattern(), m_contents->GetPanelSeamData(seams));
    // The trial is cut as the zone's development will cut it: an edge it shares with a
    // panel of the zone is straight on the side the settings keep straight, and the
    // zone's own top and bottom edges keep their curves (no panel is joined to them).
    const bool upperIsEdge = m_bottomUp ? IsZoneTop(currentTopLeft, currentBottomRight)
                                        : IsZoneTop(previousTopLeft, previousBottomRight);
    const bool lowerIsEdge = m_bottomUp ? IsZoneBottom(previousTopLeft, previousBottomRight)
                                        : IsZoneBottom(currentTopLeft, currentBottomRight);
    // The next panel lies across the trial seam itself: it is built on the trial seam,
    // so that the two sides of the joined edge are the one seam. The rest of the zone
    // ends on the zone's edge, with no panel beyond.
    const bool currentIsEdge = m_bottomUp ? upperIsEdge : lowerIsEdge;
    const std::unique_ptr<Panel2d> next =
        ((m_fanBotStraight && m_bottomUp) || (m_fanTopStraight && !m_bottomUp)) && !currentIsEdge
            ? NextPanelOnTrial(currentTopLeft, currentBottomRight)
            : nullptr;
    if (m_fanBotStraight) {
        // Top-down the panel above is the previous one; bottom-up it is the next.
        Panel2d* above = m_bottomUp ? next.get() : m_previousPanel.get();
        if (above != nullptr)
            CSailZoneContents::flatten_edge_fan(trial.get(), above, false);
        if (!lowerIsEdge) {
            // The panel below: held bottom-up; top-down it is not laid yet.
            Panel2d* below = m_bottomUp ? m_previousPanel.get() : nullptr;
            const bool belowIsCross = below != nullptr
                                          ? below->GetType() == Panel2d::cross
                                          : LuffToLeech(m_bottomUp ? previousTopLeft : currentTopLeft,
                                                        m_bottomUp ? previousBottomRight : currentBottomRight);
            StraightenFanEdge(*trial, StraightBottomEdge(*trial, belowIsCross));
        }
    } else if (m_fanTopStraight) {
        Panel2d* below = m_bottomUp ? m_previousPanel.get() : next.get();
        if (below != nullptr)
            CSailZoneContents::flatten_edge_fan(below, trial.get(), false);
        if (!upperIsEdge && !trial->GetHead())
            StraightenFanEdge(*trial, paneledgeindex::kTop);
    }
    trial->BuildSeams();
    return trial->GetWidth();
}

bool VerticalPanelGenerator::StartFan(bool bottomUp, double width, double angle, const Point3d& direction)
{
    m_bottomUp = bottomUp;
    m_luffFirst = true;
    // A new layout has laid no seam yet: its head panel is three-sided again.
    m_hasLastSeam = false;
    m_fanDirection = direction;
    m_fanAngle = angle;
    m_topFactor = m_bottomFactor = 1.0;
    m_target = width;
    m_topStep = m_bottomStep = modelunits::truncate(width);
    return m_luff.length > 0.0 && m_bottom.length > 0.0 && width > 0.0;
}

CSailRadialCut* VerticalPanelGenerator::GetFirstCutFanCut(int, double width, double angle, Point3d direction)
{
    if (!StartFan(false, width, angle, direction))
        return nullptr;
    m_previous = Forward(m_top.pts);
    m_prevTop = 0.0;
    m_prevLeft = 100.0;
    m_prevBot = 0.0;
    m_prevRight = 100.0;
    double top = 0.0, left = 100.0 - width / m_luff.length * 100.0, bot = 0.0, right = 0.0;
    if (left < 0.0) {
        left = 0.0;
        bot = width / m_bottom.length * 100.0;
    }
    // A zone whose rest is no wider than the panel has no room for a seam.
    if (RestOfZoneWidth() <= m_target + kVerticalTolerance)
        return nullptr;
    if (IsGaffLow()) {
        get_leech_orthog(top, left, bot, right, m_fanAngle);
        fit_panel_fancut_gaff(top, left, bot, right);
    } else {
        fit_panel_fancut(top, left, bot, right);
    }
    return Accept(CSailRadialCut(1, Point2d(top, left), Point2d(bot, right)).IsValid(), top, left, bot, right);
}

CSailRadialCut* VerticalPanelGenerator::GetFirstCutFanCutBottomUp(double width, Point2d previousTopLeft,
                                                                  Point2d previousBottomRight, double angle,
                                                                  Point3d direction)
{
    if (!StartFan(true, width, angle, direction))
        return nullptr;
    m_prevTop = previousTopLeft.x;
    m_prevLeft = previousTopLeft.y;
    m_prevBot = previousBottomRight.x;
    m_prevRight = previousBottomRight.y;
    if (previousTopLeft.x == 0.0 && previousTopLeft.y == 0.0 && previousBottomRight.x == 0.0 &&
        previousBottomRight.y == 0.0)
        m_previous = Forward(m_bottom.pts);
    else
        m_previous = get_cut_points_fancut(CSailRadialCut(1, previousTopLeft, previousBottomRight));
    double top = 0.0, left = std::min(m_prevLeft + width / m_luff.length * 100.0, 100.0), bot = 0.0, right = 0.0;
    if (RestOfZoneWidth() <= m_target + kVerticalTolerance)
        return nullptr;
    if (IsGaffLow()) {
        left = 0.0;
        right = m_leech.length > 0.0 ? std::min(m_prevRight + width / m_leech.length * 100.0, 100.0) : 0.0;
        fit_panel_fancut_gaff(top, left, bot, right);
    } else {
        fit_panel_fancut(top, left, bot, right);
    }
    return Accept(CSailRadialCut(1, Point2d(top, left), Point2d(bot, right)).IsValid(), top, left, bot, right);
}

CSailRadialCut* VerticalPanelGenerator::GetNextCutFanCut(double angle)
{
    m_fanAngle = angle;
    m_topStep = modelunits::roundHalfUp(m_topStep * m_topFactor);
    double top = m_prevTop, left = m_prevLeft, bot = m_prevBot, right = m_prevRight;
    const bool gaff = IsGaffLow();
    if (gaff) {
        if (m_leech.length <= 0.0)
            return nullptr;
        right += (m_bottomUp ? 1.0 : -1.0) * m_topStep / m_leech.length * 100.0;
        right = std::clamp(right, 0.0, 100.0);
        get_leech_orthog_gaff(top, left, bot, right, angle);
    } else {
        double u = LuffOf(left, bot);
        if (left != 0.0)
            u += (m_bottomUp ? 1.0 : -1.0) * m_topStep / m_luff.length * 100.0;
        else
            u += (m_bottomUp ? 1.0 : -1.0) * m_topStep / m_bottom.length * 100.0;
        SetLuff(u, left, bot);
        right = 0.0;
        get_leech_orthog(top, left, bot, right, angle);
    }
    const bool goesOn = (right > 0.0 && right < 100.0) || (left != 0.0 && bot > 0.0 && bot < 100.0);
    if (!goesOn)
        return nullptr;
    // The rest of the zone, up to the far edge, must be wider than a panel.
    if (RestOfZoneWidth() <= m_topStep + kVerticalTolerance)
        return nullptr;
    if (gaff)
        fit_panel_fancut_gaff(top, left, bot, right);
    else
        fit_panel_fancut(top, left, bot, right);
    const CSailRadialCut made(1, Point2d(top, left), Point2d(bot, right));
    // A seam that did not move on from the last one ends the layout.
    const bool stayed = gaff ? right == m_prevRight : LuffOf(left, bot) == LuffOf(m_prevLeft, m_prevBot);
    if (!made.IsValid() || !HasTwoEnds(top, left, bot, right) || stayed)
        return nullptr;
    return Accept(true, top, left, bot, right);
}

// ---- The older panel layout's forms.

namespace {

// The older fits have no bound of their own; one that never settles stops here.
constexpr int kMaxFitOlder = 40;

// Distance of v from the line through o along d, signed (left of d positive).
double VerticalOffset(const Point2d& o, const Point2d& d, const Point2d& v)
{
    const double len = std::hypot(d.x, d.y);
    return len == 0.0 ? 0.0 : (d.x * (v.y - o.y) - d.y * (v.x - o.x)) / len;
}

// The angle of v against the reference direction d.
double AngleAgainst(const Point2d& d, const Point2d& v)
{
    return std::atan2(v.y, v.x) - std::atan2(d.y, d.x);
}

// A seam allowance a degenerate angle makes infinite counts nothing.
double VerticalFinite(double v)
{
    return std::isfinite(v) ? v : 0.0;
}

} // namespace

CSailRadialCut* VerticalPanelGenerator::GetFirstCut(int, double width, double topFactor, double,
                                                    double bottomFactor, bool luffFirst)
{
    m_olderFit = true;
    m_target = width;
    m_topFactor = topFactor;
    m_bottomFactor = bottomFactor;
    m_luffFirst = luffFirst;
    m_topStep = m_bottomStep = modelunits::truncate(width);
    if (m_top.length <= 0.0 || m_bottom.length <= 0.0 || width <= 0.0)
        return nullptr;
    m_previous = luffFirst ? m_luff.pts : m_leech.pts;
    double top = width / m_top.length * 100.0, left = 0.0, bot = width / m_bottom.length * 100.0, right = 0.0;
    if (!luffFirst) {
        top = 100.0 - top;
        bot = 100.0 - bot;
    }
    if (luffFirst && top > 100.0) {
        top = 0.0;
        right = BackFromEnd(m_leech.length, width);
    } else if (!luffFirst && top < 0.0) {
        top = 0.0;
        left = BackFromEnd(m_luff.length, width);
    }
    const bool fitted = fit_panel(top, left, bot, right);
    return Accept(fitted, top, left, bot, right);
}

bool VerticalPanelGenerator::StepVertical(double& top, double& left, double& bot, double& right)
{
    m_topStep = modelunits::roundHalfUp(m_topStep * m_topFactor);
    m_bottomStep = modelunits::roundHalfUp(m_bottomStep * m_bottomFactor);
    const auto along = [](double step, const Edge& e) { return e.length > 0.0 ? step / e.length * 100.0 : 0.0; };
    if (m_luffFirst) {
        // An upper end low on the luff side (a seam square to a leaning foot) climbs it
        // and goes on along the top edge.
        if (top == 0.0 && right == 0.0 && left > 0.0) {
            left += along(m_topStep, m_luff);
            if (left > 100.0) {
                top = left - 100.0;
                left = 0.0;
            }
        } else if (top == 0.0) {
            right -= along(m_topStep, m_leech);
        } else {
            top += along(m_topStep, m_top);
        }
        if (bot > 0.0)
            bot += along(m_bottomStep, m_bottom);
        else if (right > 0.0)
            right += along(m_bottomStep, m_leech);
    } else {
        if (top == 0.0)
            left -= along(m_topStep, m_luff);
        else
            top -= along(m_topStep, m_top);
        if (bot > 0.0)
            bot -= along(m_bottomStep, m_bottom);
        else
            left += along(m_bottomStep, m_luff);
    }
    // A step along edges without length would lay the same seam again and again.
    const bool moved = top != m_prevTop || left != m_prevLeft || bot != m_prevBot || right != m_prevRight;
    if (m_luffFirst && bot >= 100.0 && ZoneTrials() && top > 0.0 && top <= 100.0 && right == 0.0) {
        // A leech side leaning aft above the bottom edge's end: the lower end turns up it
        // while the upper end stays on the top edge, as from the leech a lower end turns
        // up the luff side (below), and the fit finds whether the rest of the zone has
        // room for another panel.
        right = bot - 100.0;
        bot = 0.0;
    }
    if (!moved || bot >= 100.0 || 2 * m_seamWidth >= m_topStep || 2 * m_seamWidth >= m_bottomStep)
        return false;
    // Past the far corner the upper end turns down the side edge, unless that edge
    // already holds an end: then the layout is done (a seam of no ends).
    // With the lower end on the far side already, what the last seam leaves past the top
    // edge's end is a three-sided head panel: the seam goes to the fit past the corner,
    // without a line, and the fit ends the layout when the head panel has no room for it.
    if (PastCorner(top, left, bot, right))
        return true;
    if (m_luffFirst && top > 100.0) {
        if (right == 0.0)
            right = 200.0 - top;
        else
            left = bot = right = 0.0;
        top = 0.0;
    } else if (!m_luffFirst) {
        if (bot < 0.0) {
            left = -bot;
            bot = 0.0;
        }
        if (top < 0.0) {
            if (left == 0.0)
                left = top + 100.0;
            else
                left = bot = right = 0.0;
            top = 0.0;
        }
    }
    return true;
}

CSailRadialCut* VerticalPanelGenerator::GetNextCutOlder()
{
    double top = m_prevTop, left = m_prevLeft, bot = m_prevBot, right = m_prevRight;
    if (!StepVertical(top, left, bot, right))
        return nullptr;
    const bool fitted = fit_panel(top, left, bot, right);
    return Accept(fitted, top, left, bot, right);
}

int VerticalPanelGenerator::measure_top_width() const
{
    const int p = m_previousCount, n = static_cast<int>(m_devPoints.size());
    if (p < 2 || n - p < 2)
        return 0;
    const std::vector<Point2d>& q = m_devPoints;
    return static_cast<int>(std::fabs(VerticalOffset(q[0], q[static_cast<size_t>(p - 1)] - q[0], q.back())));
}

int VerticalPanelGenerator::measure_bot_width() const
{
    const int p = m_previousCount, n = static_cast<int>(m_devPoints.size());
    if (p < 2 || n - p < 2)
        return 0;
    const std::vector<Point2d>& q = m_devPoints;
    // Two seams from one point are measured at the current seam's second point.
    const bool shared = m_vertices.front() == m_vertices[static_cast<size_t>(p)];
    const Point2d& first = q[static_cast<size_t>(shared ? p + 1 : p)];
    return static_cast<int>(std::fabs(VerticalOffset(q[0], q[static_cast<size_t>(p - 1)] - q[0], first)));
}

VerticalPanelGenerator::Trial VerticalPanelGenerator::LayTrial(double c, double b, double& top, double& left,
                                                               double& bot, double& right, bool radial)
{
    double t = top, l = left, r = right;
    SetUpper(c, t, l, r);
    const CSailRadialCut trial(1, Point2d(t, l), Point2d(b, r));
    if (!trial.IsValid())
        return Trial::invalid;
    top = t;
    left = l;
    right = r;
    bot = b;
    m_current = radial ? get_cut_points_radial(trial) : get_cut_points(trial);
    if (m_current.size() < 2 || m_previous.size() < 2)
        return Trial::noStrip;
    build_triangles(m_previous, m_current);
    develop_triangles();
    return Trial::laid;
}

bool VerticalPanelGenerator::fit_panel(double& top, double& left, double& bot, double& right)
{
    double c = UpperOf(CSailRadialCut(1, Point2d(top, left), Point2d(bot, right)));
    double cPrev = c != 0.0 ? c - 1.0 : 0.0, eTopPrev = 100.0;
    double b = bot, bPrev = b != 0.0 ? b - 1.0 : 0.0, eBotPrev = 100.0;
    bool valid = false;
    // The position (c, b) whose worse end came closest, for a fit that never settles.
    SecantSearch<Point2d> closest;
    // Whether the last seam laid is the one the fit ends on.
    bool endsOnLast = false;
    for (int i = 0; i < kMaxFitOlder; ++i) {
        const Trial trial = LayTrial(c, b, top, left, bot, right, false);
        valid = valid || trial != Trial::invalid;
        if (trial != Trial::laid)
            break;
        const double eTop = m_topStep - measure_top_width();
        const double eBot = m_bottomStep - measure_bot_width();
        const double worse = std::max(std::fabs(eTop), std::fabs(eBot));
        endsOnLast = closest.Keep(Point2d(c, b), worse);
        if (std::fabs(eTop) <= kVerticalTolerance && std::fabs(eBot) <= kVerticalTolerance)
            break;
        const bool movedTop = std::fabs(eTop) > kVerticalTolerance && SecantStep(c, cPrev, eTop, eTopPrev);
        const bool movedBot = std::fabs(eBot) > kVerticalTolerance && SecantStep(b, bPrev, eBot, eBotPrev);
        // The bottom end would leave the bottom edge for a strip still too narrow.
        if ((!movedTop && !movedBot) || (b < 0.0 && eBot > 0.0))
            break;
        endsOnLast = false;
    }
    // A fit that stops without settling, on its limit or on a step that goes nowhere,
    // ends on the position that came closest, not on its last trial.
    if (!endsOnLast && closest.HasBest())
        LayTrial(closest.Best().x, closest.Best().y, top, left, bot, right, false);
    return valid;
}

bool VerticalPanelGenerator::TopEndsAtForwardCorner() const
{
    if (m_leech.length > 0.0 || m_luff.length <= 0.0 || m_top.pts.empty() || m_bottom.pts.empty())
        return false;
    const Point3i& corner = m_bottom.pts.back();
    return m_top.pts.front() == corner || m_top.pts.back() == corner;
}

bool VerticalPanelGenerator::TakesTopCorner(const CSailRadialCut& seam) const
{
    return (seam.GetLeft() != 0.0 || seam.GetRight() != 0.0) && seam.GetTop() == 0.0 && m_prevTop != 0.0;
}

std::vector<Point3i> VerticalPanelGenerator::get_cut_points_radial(const CSailRadialCut& seam)
{
    if (m_bottom.pts.empty())
        return {};
    const Point3i focus = m_radialCorner == 1 ? m_bottom.pts.front() : m_bottom.pts.back();
    Point3i outer;
    if (seam.GetTop() != 0.0)
        outer = VerticalAt(m_top.pts, m_top.length, seam.GetTop());
    else if (m_luffFirst && seam.GetRight() != 0.0)
        outer = VerticalAt(m_leech.pts, m_leech.length, seam.GetRight());
    else if (!m_luffFirst && seam.GetLeft() != 0.0)
        outer = VerticalAt(m_luff.pts, m_luff.length, seam.GetLeft());
    else
        return {focus};
    std::vector<Point3i> line = SurfaceLine(m_sail, outer, focus);
    if (line.front() != focus)
        std::reverse(line.begin(), line.end());
    if (TakesTopCorner(seam) && !m_top.pts.empty())
        line.push_back(m_radialCorner == 1 ? m_top.pts.back() : m_top.pts.front());
    return line;
}

int VerticalPanelGenerator::measure_width(const CSailRadialCut& seam) const
{
    const int p = m_previousCount, n = static_cast<int>(m_devPoints.size());
    if (p < 2 || n - p < 2)
        return 0;
    const std::vector<Point2d>& q = m_devPoints;
    const Point2d o = q[0], pEnd = q[static_cast<size_t>(p - 1)], l = q.back();
    const bool corner = TakesTopCorner(seam);
    const Point2d t = corner ? q[static_cast<size_t>(n - 2)] : l;
    const double sw = m_seamWidth;
    double width = 0.0;
    if (m_matAlignment == PanelEnums::MATERIAL_ALIGNMENT_1) {
        const Point2d ref = pEnd - o;
        const double d = AngleAgainst(ref, l - (corner ? t : pEnd));
        const double a = AngleAgainst(ref, t - o);
        width = std::fabs(VerticalOffset(o, ref, t));
        width += m_seamLeftRight ? VerticalFinite(sw / std::sin(modelunits::kPi - d - a) * std::cos(modelunits::kHalfPi - d))
                                 : sw;
        const double slant = std::cos(modelunits::kHalfPi - std::fabs(a) - std::fabs(d));
        if (m_rightSeamWidth != 0 && seam.GetRight() != 0.0)
            width += VerticalFinite(m_rightSeamWidth / slant * std::sin(a));
        else if (m_leftSeamWidth != 0 && seam.GetLeft() != 0.0)
            width += VerticalFinite(m_leftSeamWidth / slant * std::sin(std::fabs(a)));
    } else if (m_matAlignment == PanelEnums::MATERIAL_ALIGNMENT_2) {
        const Point2d ref = t - o;
        const double d = AngleAgainst(ref, l - (corner ? t : pEnd));
        const double a = AngleAgainst(ref, pEnd - o);
        width = std::fabs(VerticalOffset(o, ref, pEnd));
        width += m_seamLeftRight ? sw
                                 : VerticalFinite(sw / std::sin(modelunits::kPi - d - a) * std::cos(modelunits::kHalfPi - d));
        if (m_leftSeamWidth != 0 && seam.GetLeft() != 0.0)
            width += m_leftSeamWidth * std::sin(a);
    }
    return modelunits::roundHalfUp(width);
}

bool VerticalPanelGenerator::fit_panel_radial(double& top, double& left, double& bot, double& right)
{
    double c = UpperOf(CSailRadialCut(1, Point2d(top, left), Point2d(bot, right)));
    double cPrev = c != 0.0 ? c - 1.0 : 0.0, ePrev = 100.0;
    bool valid = false;
    // The width with the outer end at c: the zone form's developed trial panel, the
    // older form's strip; false when no width could be taken there.
    const auto widthAt = [&](double at, double& width) {
        if (!ZoneTrials()) {
            const Trial trial = LayTrial(at, bot, top, left, bot, right, true);
            valid = valid || trial != Trial::invalid;
            if (trial != Trial::laid)
                return false;
            width = measure_width(CSailRadialCut(1, Point2d(top, left), Point2d(bot, right)));
            return true;
        }
        double t = top, l = left, r = right;
        SetUpper(at, t, l, r);
        const CSailRadialCut seam(1, Point2d(t, l), Point2d(bot, r));
        if (!seam.IsValid())
            return false;
        valid = true;
        top = t;
        left = l;
        right = r;
        const int w = RadialTrialWidth(&seam, false);
        width = w;
        return w != kNoTrialPanel;
    };
    SecantSearch<> closest;
    bool settled = false;
    for (int i = 0; i < kMaxFitOlder; ++i) {
        double width = 0.0;
        if (!widthAt(c, width))
            break;
        const double e = m_topStep - width;
        closest.Keep(c, e);
        settled = std::fabs(e) <= kVerticalTolerance;
        if (settled || !SecantStep(c, cPrev, e, ePrev))
            break;
    }
    // A fit that never settles (its limit, a step that leaves the zone or makes no
    // headway) ends on the position that came closest.
    if (!settled && closest.HasBest()) {
        double width = 0.0;
        widthAt(closest.Best(), width);
    }
    return valid;
}

CSailRadialCut* VerticalPanelGenerator::GetFirstCutRadial(int direction, double width, double topFactor, double,
                                                          bool)
{
    m_olderFit = true;
    m_radialCorner = direction;
    m_luffFirst = direction == 1;
    m_target = width;
    m_topFactor = topFactor;
    m_bottomFactor = 1.0;
    m_topStep = m_bottomStep = modelunits::truncate(width);
    m_prevTop = m_prevLeft = m_prevBot = m_prevRight = 0.0;
    if (m_top.length <= 0.0 || width <= 0.0)
        return nullptr;
    m_previous = m_luffFirst ? m_luff.pts : m_leech.pts;
    double top = width / m_top.length * 100.0, left = 0.0, bot = 0.0, right = 0.0;
    if (!m_luffFirst)
        top = 100.0 - top;
    return FitRadial(top, left, bot, right);
}

bool VerticalPanelGenerator::StepRadial(double& top, double& left, double& right)
{
    m_topStep = modelunits::roundHalfUp(m_topStep * m_topFactor);
    if (m_luffFirst) {
        if (top == 0.0)
            right -= m_leech.length > 0.0 ? m_topStep / m_leech.length * 100.0 : 0.0;
        else
            top += m_topStep / m_top.length * 100.0;
    } else {
        if (top == 0.0)
            left -= m_luff.length > 0.0 ? m_topStep / m_luff.length * 100.0 : 0.0;
        else
            top -= m_topStep / m_top.length * 100.0;
    }
    const bool moved = top != m_prevTop || left != m_prevLeft || right != m_prevRight;
    if (!moved || (top == 0.0 && left <= 0.0 && right <= 0.0) || RadialStepWithinSeams())
        return false;
    // A zone closing at a point has no side to go on round to past the top's end.
    if ((m_luffFirst && top > 100.0 && m_leech.length <= 0.0) || (!m_luffFirst && top < 0.0 && m_luff.length <= 0.0))
        return false;
    if (m_luffFirst && top > 100.0) {
        right = 200.0 - top;
        top = 0.0;
    } else if (!m_luffFirst && top < 0.0) {
        left = top + 100.0;
        top = 0.0;
    }
    return true;
}

CSailRadialCut* VerticalPanelGenerator::FitRadial(double top, double left, double bot, double right)
{
    const bool fitted = fit_panel_radial(top, left, bot, right);
    // The next seam runs from the focus to this one's outer end, not round the corner.
    if (fitted && !ZoneTrials() && TakesTopCorner(CSailRadialCut(1, Point2d(top, left), Point2d(bot, right))) &&
        !m_current.empty())
        m_current.pop_back();
    return Accept(fitted, top, left, bot, right);
}

CSailRadialCut* VerticalPanelGenerator::GetNextCutRadial()
{
    double top = m_prevTop, left = m_prevLeft, bot = m_prevBot, right = m_prevRight;
    if (!StepRadial(top, left, right))
        return nullptr;
    // In a zone closing at a point the layout ends once the rest of the zone, the gore
    // its development closes at the point, is no wider than a panel: a seam fitted there
    // would leave a sliver at the point.
    int nFar = 0;
    if (ZoneTrials() && FarSide(nFar) == nullptr) {
        const int rest = RadialTrialWidth(nullptr, false);
        if (rest != kNoTrialPanel && rest <= m_topStep + kVerticalTolerance)
            return nullptr;
    }
    const CSailRadialCut before(1, Point2d(m_prevTop, m_prevLeft), Point2d(m_prevBot, m_prevRight));
    const double from = UpperOf(before);
    std::unique_ptr<CSailRadialCut> fitted(FitRadial(top, left, bot, right));
    if (fitted == nullptr)
        return nullptr;
    // Where the panel's width does not grow steadily along the edge (gores narrower
    // than the head, near its corner) the fit can settle on or behind the seam before;
    // the fan then laid its seams back and forth over each other. The seam goes at the
    // step along the edge instead, so that every seam moves the fan on.
    const double to = UpperOf(*fitted);
    if (m_luffFirst ? to > from : to < from)
        return fitted.release();
    const CSailRadialCut stepped(1, Point2d(top, left), Point2d(bot, right));
    if (!stepped.IsValid())
        return nullptr;
    m_current = ZoneTrials() ? ZoneRadialLine(stepped) : get_cut_points_radial(stepped);
    return Accept(true, top, left, bot, right);
}

CSailRadialCut* VerticalPanelGenerator::GetFirstCutRadial(double width, Point2d previousTopLeft,
                                                          Point2d previousBottomRight, double topFactor, double,
                                                          bool luffFirst)
{
    m_radialCorner = luffFirst ? 1 : 0;
    m_luffFirst = luffFirst;
    m_target = width;
    m_topFactor = topFactor;
    m_bottomFactor = 1.0;
    m_topStep = m_bottomStep = modelunits::truncate(width);
    m_prevTop = m_prevLeft = m_prevBot = m_prevRight = 0.0;
    if (m_top.length <= 0.0 || width <= 0.0)
        return nullptr;
    double top = 0.0, left = 0.0, bot = 0.0, right = 0.0;
    m_previousSide = ZoneSide::none;
    if (previousTopLeft.x == 0.0 && previousTopLeft.y == 0.0 && previousBottomRight.y == 0.0) {
        m_previous = luffFirst ? m_luff.pts : m_leech.pts;
        m_previousSide = luffFirst ? ZoneSide::luff : ZoneSide::leech;
        top = width / m_top.length * 100.0;
        if (!luffFirst)
            top = 100.0 - top;
        // A first width longer than the top goes on round the corner onto the far side,
        // by length, as the later seams do: its end would otherwise lie past the top and
        // no seam would be laid at all.
        const double past = width - m_top.length;
        const Edge& far = luffFirst ? m_leech : m_luff;
        if (past > 0.0 && far.length > 0.0) {
            top = 0.0;
            (luffFirst ? right : left) = std::max(0.0, 100.0 - past / far.length * 100.0);
        }
        // A forward fan whose corner is the top's own end (a zone without a leech side,
        // its top closing on the bottom there) has no gore to lay against the top: a
        // seam from the corner to the top runs along the top. It starts on the luff.
        if (!luffFirst && TopEndsAtForwardCorner()) {
            top = 0.0;
            left = 100.0 - width / m_luff.length * 100.0;
        }
    } else {
        const CSailRadialCut before(1, previousTopLeft, previousBottomRight);
        m_previous = ZoneTrials() ? ZoneRadialLine(before) : get_cut_points_radial(before);
        m_prevTop = previousTopLeft.x;
        m_prevLeft = previousTopLeft.y;
        m_prevBot = previousBottomRight.x;
        m_prevRight = previousBottomRight.y;
        top = m_prevTop;
        left = m_prevLeft;
        right = m_prevRight;
        // Beside a given seam the layout always starts; the end turns the corner only
        // where the next-seam step would let the layout go on.
        StepRadial(top, left, right);
    }
    return FitRadial(top, left, bot, right);
}

// ---- A topsail's radial seams.

namespace {

// The topsail fits have no bound of their own; one that never settles stops here.
constexpr int kMaxFitTopsail = 40;
// The topsail fit's second trial, this far back along the scale from the first.
constexpr double kTopsailProbe = -5.0;
// Positions of the lower end closer than this (model units) give the same seam: the
// end points are whole units.
constexpr double kTopsailSameEnd = 1.0;

} // namespace

double VerticalPanelGenerator::TopsailScale(bool aft, double left, double bot, double right)
{
    double s = 0.0;
    if (aft)
        s = right == 0.0 ? bot : right + 100.0;
    else
        s = left == 0.0 ? 100.0 - bot : left + 100.0;
    return std::clamp(s, 0.0, 200.0);
}

double VerticalPanelGenerator::TopsailReach(bool aft, double s) const
{
    const double side = aft ? m_leech.length : m_luff.length;
    // Forward the end starts at the bottom edge's far end: s counts from there as well.
    return s < 100.0 ? s / 100.0 * m_bottom.length : m_bottom.length + (s - 100.0) / 100.0 * side;
}

void VerticalPanelGenerator::SetTopsail(bool aft, double s, double& left, double& bot, double& right)
{
    if (aft) {
        bot = s < 100.0 ? s : 0.0;
        right = s < 100.0 ? 0.0 : s - 100.0;
    } else {
        bot = s < 100.0 ? 100.0 - s : 0.0;
        left = s < 100.0 ? 0.0 : s - 100.0;
    }
}

std::vector<Point3i> VerticalPanelGenerator::get_cut_points_topsail(const CSailRadialCut& seam) const
{
    const bool aft = m_luffFirst;
    const Edge& start = aft ? m_luff : m_leech;
    const Edge& far = aft ? m_leech : m_luff;
    if (start.pts.empty() || m_bottom.pts.empty())
        return {};
    const Point3i head = start.pts.back();
    Point3i end;
    if (seam.GetBot() != 0.0)
        end = VerticalAt(m_bottom.pts, m_bottom.length, seam.GetBot());
    else if ((aft ? seam.GetRight() : seam.GetLeft()) != 0.0)
        end = VerticalAt(far.pts, far.length, aft ? seam.GetRight() : seam.GetLeft());
    else
        return {head};
    std::vector<Point3i> line = SurfaceLine(m_sail, head, end);
    if (line.front() != head)
        std::reverse(line.begin(), line.end());
    return line;
}

int VerticalPanelGenerator::measure_width_topsail(const std::vector<Point3i>& previous,
                                                  const std::vector<Point3i>& current) const
{
    if (previous.size() < 2 || current.empty())
        return 0;
    // Seams from one head: the panel is as wide as the new seam stands off the line of
    // the one before.
    const Point3d h(previous.front().x, previous.front().y, previous.front().z);
    const Point3d q(previous.back().x, previous.back().y, previous.back().z);
    const Point3d d = q - h;
    const double len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    double width = 0.0;
    for (const Point3i& c : current) {
        const Point3d v = Point3d(c.x, c.y, c.z) - h;
        double off = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
        if (len > 0.0) {
            const double along = (v.x * d.x + v.y * d.y + v.z * d.z) / len;
            off = std::sqrt(std::max(off * off - along * along, 0.0));
        }
        width = std::max(width, off);
    }
    return modelunits::roundHalfUp(width + m_seamWidth);
}

bool VerticalPanelGenerator::FitTopsail(bool aft, double& top, double& left, double& bot, double& right)
{
    // The zone's own seams start at the fan's corner, which the zone's lines are laid
    // from: the top of the luff side (aft), the leech end of the top edge (forward).
    if (ZoneTrials()) {
        if (aft)
            left = 100.0;
        else
            top = 100.0;
    }
    // A seam behind the one before would close a panel of the same width: the end
    // stays ahead of it.
    const bool fromSide = m_prevTop == 0.0 && m_prevLeft == 0.0 && m_prevBot == 0.0 && m_prevRight == 0.0;
    const double floor = fromSide ? 0.0 : TopsailScale(aft, m_prevLeft, m_prevBot, m_prevRight);
    // The rest of the zone, up to the far side, must be wider than a panel. A zone's
    // builders close a topsail's fan with its top edge as the far run, which is the rest
    // of the zone only where that edge is a real side: with zone contents the rest is the
    // gore up to a seam at the far side's upper end. Beside the start side that seam may
    // be no more than the top edge itself: the fit finds whether the first panel has room.
    if (ZoneTrials()) {
        double farLeft = left, farBot = bot, farRight = right;
        SetTopsail(aft, 200.0, farLeft, farBot, farRight);
        const CSailRadialCut far(1, Point2d(top, farLeft), Point2d(farBot, farRight));
        // A zone closing at a point has no far side to end a seam on: its rest is the
        // panel the zone's development closes beyond the last seam.
        int nFar = 0;
        const bool noFarSide = FarSide(nFar) == nullptr;
        int rest = kNoTrialPanel;
        if (!fromSide && noFarSide)
            rest = RadialTrialWidth(nullptr, true);
        else if (!fromSide && far.IsValid())
            rest = RadialTrialWidth(&far, true);
        if (rest != kNoTrialPanel && rest <= m_topStep + kVerticalTolerance)
            return false;
    } else if (measure_width_topsail(m_previous, aft ? m_leech.pts : m_luff.pts) <= m_topStep + kVerticalTolerance) {
        return false;
    }
    // The width grows with s: the root lies above a narrow panel and below a wide one,
    // between the seam before and the far side's end to begin with.
    SecantSearch<> search;
    search.Take(floor, true);
    search.Take(200.0, false);
    const auto hold = [&](double v) { return std::clamp(v, search.Low(), search.High()); };
    double s = hold(TopsailScale(aft, left, bot, right)), sPrev = s, ePrev = 0.0;
    // Whether any trial reached the target width: when none did, wherever the end lies
    // up to the zone's far corner, the rest of the zone is narrower than a panel.
    bool reached = false;
    for (int i = 0; i < kMaxFitTopsail; ++i) {
        SetTopsail(aft, s, left, bot, right);
        const CSailRadialCut trial(1, Point2d(top, left), Point2d(bot, right));
        if (!trial.IsValid())
            break;
        int width = 0;
        if (ZoneTrials()) {
            width = RadialTrialWidth(&trial, true);
            if (width == kNoTrialPanel)
                break;
        } else {
            const std::vector<Point3i> line = get_cut_points_topsail(trial);
            if (line.size() < 2)
                break;
            width = measure_width_topsail(m_previous, line);
        }
        const double e = m_topStep - static_cast<double>(width);
        search.Keep(s, e);
        reached = reached || e <= kVerticalTolerance;
        if (std::fabs(e) <= kVerticalTolerance)
            break;
        search.Take(s, e > 0.0);
        // Where the width jumps across the target (a developed gore's width need not be
        // continuous in the seam's end) the bracket closes on the jump: once the end has
        // no whole unit left to move in, further trials only measure the same seams.
        if (TopsailReach(aft, search.High()) - TopsailReach(aft, search.Low()) < kTopsailSameEnd)
            break;
        // The second trial a step back; behind the seam before it a step on.
        double next = s + kTopsailProbe > search.Low() ? s + kTopsailProbe : s - kTopsailProbe;
        if (i > 0) {
            const double slope = (ePrev - e) / (sPrev - s);
            next = slope != 0.0 && std::isfinite(slope) ? s - e / slope : search.Middle();
        }
        // A first step past the bracket is held at its end; a later one halves it.
        next = i == 0 ? hold(next) : search.Inside(next);
        if (next == s || !std::isfinite(next))
            break;
        sPrev = s;
        ePrev = e;
        s = next;
    }
    // A best position on the seam before (within a unit of its end) closes no panel:
    // the layout makes no headway.
    if (!search.HasBest() || !reached ||
        (!fromSide && TopsailReach(aft, search.Best()) - TopsailReach(aft, floor) < kTopsailSameEnd))
        return false;
    // The fit ends on the best position it tried.
    SetTopsail(aft, search.Best(), left, bot, right);
    const CSailRadialCut seam(1, Point2d(top, left), Point2d(bot, right));
    m_current = ZoneTrials() ? ZoneRadialLine(seam) : get_cut_points_topsail(seam);
    return true;
}

bool VerticalPanelGenerator::fit_panel_radial_topsail_aft(double& top, double& left, double& bot, double& right)
{
    top = 0.0;
    return FitTopsail(true, top, left, bot, right);
}

bool VerticalPanelGenerator::fit_panel_radial_topsail_fwd(double& top, double& left, double& bot, double& right)
{
    top = 0.0;
    return FitTopsail(false, top, left, bot, right);
}

bool VerticalPanelGenerator::StepTopsail(bool aft, double& left, double& bot, double& right) const
{
    const Edge& side = aft ? m_leech : m_luff;
    double& up = aft ? right : left;
    if (bot != 0.0) {
        const double v = bot + (aft ? 1.0 : -1.0) * m_topStep / m_bottom.length * 100.0;
        const double past = aft ? v - 100.0 : -v;
        if (past > 0.0) {
            bot = 0.0;
            up = side.length > 0.0 ? m_bottom.length / side.length * past : 0.0;
            if (up <= 0.0)
                return false;
        } else {
            bot = v;
        }
    } else {
        if (up <= 0.0)
            return false;
        up += side.length > 0.0 ? m_topStep / side.length * 100.0 : 0.0;
    }
    return !RadialStepWithinSeams();
}

CSailRadialCut* VerticalPanelGenerator::FirstTopsail(bool aft, double width, Point2d previousTopLeft,
                                                     Point2d previousBottomRight, double topFactor)
{
    m_luffFirst = aft;
    m_target = width;
    m_topFactor = topFactor;
    m_bottomFactor = 1.0;
    m_topStep = m_bottomStep = modelunits::truncate(width);
    m_prevTop = m_prevLeft = m_prevBot = m_prevRight = 0.0;
    if (m_bottom.length <= 0.0 || width <= 0.0)
        return nullptr;
    double top = 0.0, left = 0.0, bot = 0.0, right = 0.0;
    if (previousTopLeft.x == 0.0 && previousTopLeft.y == 0.0 && previousBottomRight.x == 0.0 &&
        previousBottomRight.y == 0.0) {
        // From the head down the start side: the side reversed.
        m_previous = aft ? m_luff.pts : m_leech.pts;
        std::reverse(m_previous.begin(), m_previous.end());
        m_previousSide = aft ? ZoneSide::luff : ZoneSide::leech;
        const double value = width / m_bottom.length * 100.0;
        const Edge& side = aft ? m_leech : m_luff;
        if (value > 100.0) {
            (aft ? right : left) = side.length > 0.0 ? m_bottom.length / side.length * (value - 100.0) : 0.0;
        } else {
            bot = aft ? value : 100.0 - value;
        }
    } else {
        m_prevTop = previousTopLeft.x;
        m_prevLeft = previousTopLeft.y;
        m_prevBot = previousBottomRight.x;
        m_prevRight = previousBottomRight.y;
        const CSailRadialCut before(1, previousTopLeft, previousBottomRight);
        m_previous = ZoneTrials() ? ZoneRadialLine(before) : get_cut_points_topsail(before);
        m_previousSide = ZoneSide::none;
        m_topStep = modelunits::roundHalfUp(m_topStep * m_topFactor);
        left = m_prevLeft;
        bot = m_prevBot;
        right = m_prevRight;
        StepTopsail(aft, left, bot, right);
    }
    const bool fitted = aft ? fit_panel_radial_topsail_aft(top, left, bot, right)
                            : fit_panel_radial_topsail_fwd(top, left, bot, right);
    return Accept(fitted, top, left, bot, right);
}

CSailRadialCut* VerticalPanelGenerator::NextTopsail(bool aft)
{
    m_topStep = modelunits::roundHalfUp(m_topStep * m_topFactor);
    double top = 0.0, left = m_prevLeft, bot = m_prevBot, right = m_prevRight;
    if (m_bottom.length <= 0.0 || !StepTopsail(aft, left, bot, right))
        return nullptr;
    // Past the head there is no cloth left for a panel.
    if (!CSailRadialCut(1, Point2d(top, left), Point2d(bot, right)).IsValid())
        return nullptr;
    const bool fitted = aft ? fit_panel_radial_topsail_aft(top, left, bot, right)
                            : fit_panel_radial_topsail_fwd(top, left, bot, right);
    return Accept(fitted, top, left, bot, right);
}

CSailRadialCut* VerticalPanelGenerator::GetFirstCutRadialTopsailAft(double width, Point2d previousTopLeft,
                                                                    Point2d previousBottomRight, double topFactor,
                                                                    double)
{
    return FirstTopsail(true, width, previousTopLeft, previousBottomRight, topFactor);
}

CSailRadialCut* VerticalPanelGenerator::GetNextCutRadialTopsailAft()
{
    return NextTopsail(true);
}

CSailRadialCut* VerticalPanelGenerator::GetFirstCutRadialTopsailFwd(double width, Point2d previousTopLeft,
                                                                    Point2d previousBottomRight, double topFactor,
                                                                    double)
{
    return FirstTopsail(false, width, previousTopLeft, previousBottomRight, topFactor);
}

CSailRadialCut* VerticalPanelGenerator::GetNextCutRadialTopsailFwd()
{
    return NextTopsail(false);
}
