// Cuts placed across a sun cover so that its panels come out at one width: a secant
// search on the place along the reference edges, each trial building the panel it
// would end, and the bisections that keep a reference edge's cuts on that edge.
#include "patches/CUVCover.h"

#include "cutting/panels/UVPanel2d.h"
#include "geometry/GeomUtil.h"

#include <cmath>
#include <memory>

using EdgeType = EdgeEnum::EdgeType;

namespace {

constexpr int kCutsByWidthOutlineEdge = 5;
// Bisections probe at most this often.
constexpr int kBisectionProbes = 21;
// The secant search takes at most this many valid trials, and as many invalid ones:
// an editor must not hang on a cover whose trials keep failing.
constexpr int kSecantTrials = 20;
// A trial panel narrower than this (10 mm) is a sliver: its cut is taken back.
constexpr double kNarrowestPanel = 1000.0;
// The cut-limit probe stands this far (1 cm) off a run's middle.
constexpr double kLimitProbe = 1000.0;
// The passes on one reference edge never exceed this, whatever the width.
constexpr int kMostPasses = 10000;

// The highest parameter from a toward b at which test holds (0 when it never does),
// halving toward the last failing probe; stops on a move below tolerance.
template <class Test>
double TopOfRange(double a, double b, double tolerance, Test test)
{
    double c = b;
    double falseBound = b;
    double result = 0.0;
    for (int probe = 0; probe < kBisectionProbes; ++probe) {
        double next = 0.0;
        if (test(c)) {
            next = c + (falseBound - c) / 2.0;
            a = c;
            result = c;
        } else {
            next = c - (c - a) / 2.0;
            falseBound = c;
        }
        const double moved = std::fabs(next - c);
        c = next;
        if (moved < tolerance)
            break;
    }
    return result;
}

// The lowest parameter from a toward b at which test holds (0 when it never does).
template <class Test>
double BottomOfRange(double a, double b, double tolerance, Test test)
{
    double p = a;
    double low = a;
    double high = b;
    double result = 0.0;
    for (int probe = 0; probe < kBisectionProbes; ++probe) {
        if (test(p)) {
            high = p;
            result = p;
        } else {
            low = p;
        }
        const double next = (low + high) / 2.0;
        const double moved = std::fabs(next - p);
        p = next;
        if (moved < tolerance)
            break;
    }
    return result;
}

// -1, 0 or 1, differences this small counting as none.
int SideOf(double d) { return std::fabs(d) < 1e-6 ? 0 : (d < 0.0 ? -1 : 1); }

} // namespace

bool CUVCover::EdgeTestAt(EdgeType edge, double t)
{
    CutLine cut;
    if (!GetCutFromParam(t, cut, true) || cut.edge != edge || cut.outlineEdge != kCutsByWidthOutlineEdge)
        return false;
    int n = 0;
    std::unique_ptr<Point2d[]> line(m_outline.GetPolyline(n));
    double f = 0.0;
    if (line == nullptr || n < 2 ||
        !GeomUtil::FindClosestPointOnPolyLineFraction(line.get(), n, m_outline.GetPointByPercentage(cut.outlinePos), f))
        return false;
    EdgeType facing = EdgeEnum::Midline;
    double position = 0.0;
    return GetMatchingEdgePointToOutline(f * 100.0, facing, position) && facing == edge;
}

double CUVCover::BisectDown(double a, double b, EdgeType edge)
{
    return TopOfRange(a, b, b / 10000.0, [&](double t) { return EdgeTestAt(edge, t); });
}

double CUVCover::BisectUp(double a, double b, EdgeType edge)
{
    return BottomOfRange(a, b, b / 10000.0, [&](double t) { return EdgeTestAt(edge, t); });
}

double CUVCover::GetErrorParam(double t, bool& valid)
{
    valid = false;
    if (m_trialCutIndex >= 0 && m_trialCutIndex < static_cast<int>(m_cuts.size()))
        m_cuts.erase(m_cuts.begin() + m_trialCutIndex);
    if (t < m_lowerLimit || t > m_upperLimit)
        return 0.0;
    CutLine cut;
    if (!GetCutFromParam(t, cut, true))
        return 0.0;
    if (!m_cuts.empty() && cut.outlineEdge == m_cuts.back().outlineEdge && cut.outlinePos <= m_cuts.back().outlinePos)
        return 0.0;
    m_cuts.push_back(CutLine{cut.edgePos, cut.outlinePos, cut.edge, cut.outlineEdge, 0.0});
    double width = 0.0;
    if (std::unique_ptr<UVPanel2d> panel(BuildPanel(m_trialCutIndex)); panel != nullptr) {
        width = panel->GetWidth();
        valid = true;
    }
    m_lastTrialWidth = width;
    return m_cutWidth - width;
}

double CUVCover::SecantSearch(double t0, double tolerance)
{
    bool valid = false;
    const double e0 = GetErrorParam(t0, valid);
    if (!valid)
        return t0;
    double best = t0;
    double bestError = e0;
    double previous = t0;
    double previousError = e0;
    double probe = t0 > 0.0 ? t0 * 1.01 : t0 + 100.0 * tolerance;
    int validTrials = 0;
    int invalidTrials = 0;
    double lastTrial = t0;
    while (validTrials < kSecantTrials && invalidTrials < kSecantTrials) {
        const double e = GetErrorParam(probe, valid);
        lastTrial = probe;
        if (!valid) {
            ++invalidTrials;
            probe += (previous - probe) / 2.0;
            continue;
        }
        ++validTrials;
        if (std::fabs(e) < std::fabs(bestError)) {
            best = probe;
            bestError = e;
        }
        if (!(std::fabs(e) > tolerance && std::fabs(e - previousError) > tolerance / 10.0))
            break;
        const double next = probe - e / ((previousError - e) / (previous - probe));
        if (!std::isfinite(next))
            break;
        previous = probe;
        previousError = e;
        probe = next;
    }
    // The placement carries on from the answer, so the cut in the list must be the
    // answer's: a search that ran out of trials ended on another trial's cut, or on an
    // invalid trial that took its cut back and left none. Run out past the upper limit
    // with the best panel still narrower than the width, the edge ends before a whole
    // panel: no cut is left (no sliver).
    const bool edgeEndsFirst = lastTrial > m_upperLimit && bestError > tolerance;
    if (valid ? lastTrial != best : !edgeEndsFirst)
        GetErrorParam(best, valid);
    return best;
}

void CUVCover::AddCutsByWidth(double width)
{
    if (!(width > 0.0))
        return;
    int n = 0;
    std::unique_ptr<Point2d[]> line(m_outline.GetPolyline(n));
    const double length = line != nullptr && n > 1 ? GeomUtil::SumLength(line.get(), n) : 0.0;
    // Without an outline there is nothing to measure panels against: the cuts stay.
    if (!(length > 0.0))
        return;
    m_cuts.clear();
    m_trialCutIndex = 0;
    m_cutWidth = width;
    m_outlineCopy.assign(line.get(), line.get() + n);
    const double step = width / length;
    const double tolerance = length / 10000.0;
    m_upperLimit = 0.0;
    m_lowerLimit = 0.0;
    m_defaultOutlineEdge = kCutsByWidthOutlineEdge;
    m_lastTrialWidth = 0.0;
    const std::vector<ReferenceEdge> references = GetReferenceEdges();
    const double total = GetReferenceLength();
    double end = 0.0;
    for (size_t r = 0; r < references.size() && total > 0.0; ++r) {
        const auto edge = static_cast<EdgeType>(references[r].edge);
        end += references[r].length / total;
        m_upperLimit = end;
        if ((r + 1 != references.size() && edge == EdgeEnum::Foot) || (edge == EdgeEnum::Leech && m_clockwise)) {
            const double top = BisectDown(m_lowerLimit, end, edge);
            if (top < m_upperLimit)
                m_upperLimit = top;
        }
        if (!m_cuts.empty())
            m_lowerLimit = BisectUp(m_lowerLimit, m_upperLimit, edge);
        if (r == 1 && m_cuts.size() >= 2 && (edge == EdgeEnum::Leech || edge == EdgeEnum::Foot)) {
            // The last cut of the edge before is dropped when the panel from it to the
            // first place on this edge is too short to stand on its own.
            const CutLine last = m_cuts.back();
            m_cuts.pop_back();
            bool dropLast = false;
            CutLine first;
            if (GetCutFromParam(m_lowerLimit, first, true)) {
                m_cuts.push_back(first);
                const int panelLength = GetPanelLength(static_cast<int>(m_cuts.size()) - 1);
                m_cuts.pop_back();
                dropLast = panelLength < m_cutWidth;
            }
            if (!dropLast)
                m_cuts.push_back(last);
            m_trialCutIndex = static_cast<int>(m_cuts.size());
        }
        for (int pass = 0; pass < kMostPasses; ++pass) {
            double t0 = m_lowerLimit + step;
            if (m_upperLimit < t0)
                t0 = (m_lowerLimit + m_upperLimit) / 2.0;
            const size_t before = m_cuts.size();
            m_lowerLimit = SecantSearch(t0, tolerance);
            const int panelWidth = GetPanelWidth(static_cast<int>(m_cuts.size()));
            const bool added = m_cuts.size() > before;
            bool done = false;
            if (added && m_lastTrialWidth < kNarrowestPanel) {
                m_cuts.pop_back();
                done = true;
            } else if (panelWidth < m_cutWidth || !added) {
                done = true;
            }
            m_trialCutIndex = static_cast<int>(m_cuts.size());
            if (done)
                break;
        }
        m_lowerLimit = m_upperLimit;
    }
    m_outlineCopy.clear();
    m_cutsBuiltByWidth = true;
}

bool CUVCover::get_valid_edge_cut_limits(EdgeType, int run, double& limit)
{
    int n = 0;
    std::unique_ptr<Point3i[]> points(GetEdgePoints(run, n));
    if (points == nullptr || n < 1 || m_outlineCopy.size() < 2)
        return false;
    const Point2d first(points[0].x, points[0].z);
    const Point2d middle = (first + Point2d(points[n - 1].x, points[n - 1].z)) * 0.5;
    const Point2d toFirst = first - middle;
    const double span = toFirst.norm();
    if (!(span > 0.0))
        return false;
    const Point2d u = toFirst * (1.0 / span);
    const Point2d probe = middle + Point2d(u.y, -u.x) * kLimitProbe;
    const int count = static_cast<int>(m_outlineCopy.size());
    const double reach = GeomUtil::SumLength(m_outlineCopy.data(), count) / 3.0;
    for (int i = 0; i + 1 < count; ++i) {
        const Point2d a = m_outlineCopy[static_cast<size_t>(i)];
        const Point2d b = m_outlineCopy[static_cast<size_t>(i) + 1];
        Point2d x;
        if (GeomUtil::LineLineProjectedIntersect(middle, probe, a, b, x) == 0 || !GeomUtil::inSegment(x, a, b))
            continue;
        if (SideOf(x.x - middle.x) != SideOf(probe.x - middle.x) || SideOf(x.y - middle.y) != SideOf(probe.y - middle.y))
            continue;
        if (!((x - middle).norm() < reach))
            continue;
        limit = TopOfRange(m_lowerLimit, 100.0, 0.01, [this](double t) { return GetSearchParamValid(t); });
        return true;
    }
    return false;
}

void CUVCover::next_edge()
{
    const int k = GetNumEdges();
    m_walkEdge = GetEdge(m_walkRun);
    while (m_walkRun < k && !get_valid_edge_cut_limits(static_cast<EdgeType>(m_walkEdge), m_walkRun, m_upperLimit)) {
        ++m_walkRun;
        m_walkEdge = GetEdge(m_walkRun);
    }
}
