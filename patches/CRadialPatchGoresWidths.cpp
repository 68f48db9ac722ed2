// Gore widths: the common width that makes the last gore come out as wide as the
// others, found by developing the ply again and again, then shared out by the width
// spread; and the width that puts one gore's second side through a dragged point.
#include "patches/CRadialPatchGores.h"

#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "sail/CBasicSail.h"

#include <cmath>
#include <vector>

namespace {

// How far the outline is carried on past each end for the trial developments (1 m).
constexpr double kCurveExtension = 100000.0;
// A layer this far from square starts from a narrower first guess.
constexpr double kLongRatio = 4.0;
// The reciprocal of kLongRatio, so a layer of 5 to 1 and one of 1 to 5 are treated alike.
constexpr double kShortRatio = 0.25;
constexpr double kNarrowStart = 0.3;
// Each failed first trial narrows the guess by a quarter, five times at most.
constexpr double kRetryShrink = 0.75;
constexpr int kRetries = 5;
constexpr double kConverged = 0.01;
// The secant search ends after its fourteenth pass (passes 0 to 13).
constexpr int kLastPass = 12;

} // namespace

void CRadialPatchGores::SetWidths(double w)
{
    for (RadialGore& gore : m_radialGoreList)
        gore.width = w;
}

// The guess is an equal share of the curve less half a percent of its whole length, as a
// percentage of the luff. With a curve of 500000, five gores and a luff of 1500000, e is (500000 -
// 12500) / 5 = 97500 and the result 6.5; a layer beyond 4 to 1 gets 1.95.
double CRadialPatchGores::estimate_width(double length, double width) const
{
    if (m_sail == nullptr || m_numGores <= 0 || m_sail->GetLuffLength() == 0)
        return 0.0;
    const double L = GeomUtil::SumLength(m_curvePoints, m_numCurvePoints);
    const double n = m_numGores;
    const double e = (L - n * L * 0.005) / n;
    double result = e * 100.0 / m_sail->GetLuffLength();
    const double ratio = length / width;
    if (ratio > kLongRatio || ratio < kShortRatio)
        result *= kNarrowStart;
    return result;
}

// Expects all widths to be equal, since it reads only the first. Four gores of 10 with a power of
// 2 have running sums 2.5, 10, 22.5 and 40, so they become 2.5, 7.5, 12.5 and 17.5. A second run
// would start from 2.5 and shrink the total to 10.
void CRadialPatchGores::AdjustWidthsWithSpreadFunction()
{
    const double p = m_widthSpreadFunc;
    // A power of 1 would give the equal widths back; the negated range test also turns away a NaN.
    if (m_radialGoreList.empty() || !(p > 0.0 && p <= 4.0) || p == 1.0)
        return;
    const double n = static_cast<double>(m_radialGoreList.size());
    const double w0 = m_radialGoreList.front().width;
    double s = 0.0;
    for (size_t i = 0; i < m_radialGoreList.size(); ++i) {
        // The running sum follows n w0 (k / n)^p, so the total stays n w0.
        const double h = n * w0 * std::pow((static_cast<double>(i) + 1.0) / n, p) - s;
        m_radialGoreList[i].width = h;
        s += h;
    }
}

void CRadialPatchGores::ComputeLastGoreWidth(Point2d*, int, double& width, bool& ok)
{
    const bool firstExtra = m_firstExtraGoresEnabled;
    const bool lastExtra = m_lastExtraGoresEnabled;
    // With the extra gores off, the developed gores can match the input list one for one, which
    // the count below checks.
    m_firstExtraGoresEnabled = m_lastExtraGoresEnabled = false;
    m_goresDirty = true;
    DevelopGores();
    size_t sized = 0;
    for (const DevelopedGore* gore : m_developedGores)
        if (gore->GetOuterWidth() > 0.0)
            ++sized;
    const double luff = m_sail != nullptr ? m_sail->GetLuffLength() : 0.0;
    ok = sized == m_radialGoreList.size() && !m_developedGores.empty() && luff > 0.0;
    // Converted to percent of the luff so the caller can compare it with the trial width. After a
    // failure width keeps its old value.
    if (ok)
        width = m_developedGores.back()->GetOuterWidth() / (luff / 100.0);
    m_firstExtraGoresEnabled = firstExtra;
    m_lastExtraGoresEnabled = lastExtra;
    // The gores just developed lack the extra ones, so they must not pass for the finished ply.
    m_goresDirty = true;
}

void CRadialPatchGores::CalculateWidthsIterative(Point2d* curve, int n)
{
    if (m_sail == nullptr || m_parent == nullptr || m_radialGoreList.empty() || !m_widthsDirty)
        return;
    double w = estimate_width(m_layerLength, m_layerWidth);

    std::vector<Point2d> extended;
    if (curve != nullptr && n >= 2) {
        extended.reserve(static_cast<size_t>(n) + 2);
        extended.push_back(curve[0].translate_toward(curve[1], -kCurveExtension));
        extended.insert(extended.end(), curve, curve + n);
        extended.push_back(curve[n - 1].translate_toward(curve[n - 2], -kCurveExtension));
    }
    // Leaves the tried width in every gore, which the search relies on when it stops at w1.
    const auto trial = [&](double width, double& last) {
        SetWidths(width);
        bool ok = false;
        ComputeLastGoreWidth(extended.data(), static_cast<int>(extended.size()), last, ok);
        return ok;
    };

    double last = 0.0;
    bool ok = trial(w, last);
    for (int retry = 0; !ok && retry < kRetries; ++retry) {
        w *= kRetryShrink;
        ok = trial(w, last);
    }
    if (ok) {
        double w0 = w;
        // The search looks for the root of f, the last gore's width less the common width.
        double f0 = last - w0;
        double best = w0;
        double bestF = 1e15;
        double w1 = 1.05 * w0;
        // Positive, so that a failed first pass halves the step rather than ending.
        double df = 1.0;
        for (int k = 0;; ++k) {
            if (trial(w1, last)) {
                const double f1 = last - w1;
                df = std::abs(f1 - f0);
                if (std::abs(f1) < bestF) {
                    best = w1;
                    bestF = std::abs(f1);
                }
                if (!(std::abs(f1) > kConverged && df > 0.0))
                    break; // converged: the widths stay at w1
                // Secant step: with f = -2 at width 10 and -1 at 10.5 the slope is 2, so the next
                // width is 11.
                const double w2 = w1 - f1 / ((f0 - f1) / (w0 - w1));
                w0 = w1;
                f0 = f1;
                w1 = w2;
            } else {
                // Steps back halfway to w0, which is always a width that developed, so f0 stays
                // valid for the next slope.
                w1 = (w0 + w1) / 2.0;
            }
            // A width that is zero, negative or NaN can't be tried, so the closest width so far is
            // put back.
            if (k > kLastPass || !(df > 0.0) || !(w1 > 0.0)) {
                SetWidths(best);
                break;
            }
        }
    }
    // Must follow the search, which works on one common width.
    AdjustWidthsWithSpreadFunction();
    m_widthsDirty = false;
}

void CRadialPatchGores::Develop()
{
    if (!CheckEdgeData())
        return;
    // The trials leave m_goresDirty set, so the development after them uses the final widths and
    // the extra gores.
    CalculateWidthsIterative(m_curvePoints, m_numCurvePoints);
    DevelopGores();
}

// Here w is a length, not a percentage. With an overlap of 1000, w of 20000 and innerWidth 10, the
// side lies 21000 off at the outer end and 2100 + 1000 = 3100 at the inner, or 1550 for the first
// gore.
double CRadialPatchGores::distance_to_projected_gore_line(Point2d inner, Point2d outer, const RadialGore* gore, double w,
                                                          Point2d p, bool first, bool otherSide) const
{
    const double Wo = gore->overlap + w;
    double Wi = gore->innerWidth * Wo / 100.0 + gore->overlap;
    if (first)
        Wi /= 2.0;
    const Point2d u = (outer - inner).normal();
    const Point2d n = u.rotate(-modelunits::kHalfPi);
    const double sign = otherSide ? -1.0 : 1.0;
    const Point2d A = outer + n * (Wo * sign);
    const Point2d B = inner + n * (Wi * sign);
    const Point2d d = A - B;
    // The side is carried on by twice its length at both ends, so a point dragged beyond the gore
    // can still be measured.
    const Point2d closest = GeomUtil::FindClosestPointOnLine(B - d * 2.0, A + d * 2.0, p);
    return (p - closest).norm();
}

bool CRadialPatchGores::SetWidthFromCornerPoint(int gore, Point2d p)
{
    if (m_developedGores.empty() || m_edge1Points == nullptr || m_sail == nullptr || m_sail->GetLuffLength() == 0)
        return false;
    // An extra last gore has no input width to set, so it can't be dragged.
    const int limit = static_cast<int>(m_developedGores.size()) - (m_lastExtraGoresEnabled ? 1 : 0);
    if (gore < 0 || gore >= limit || gore >= static_cast<int>(m_radialGoreList.size()))
        return false;
    // An extra first gore shifts the developed gores by one: input gore 0 is then developed gore
    // 1.
    const int k = m_firstExtraGoresEnabled ? gore + 1 : gore;
    if (k >= static_cast<int>(m_developedGores.size()))
        return false;
    const DevelopedGore& d = *m_developedGores[static_cast<size_t>(k)];

    // P and Q become the inner and outer ends of the line from which the width is measured.
    Point2d P, Q;
    if (!m_standardHead) {
        if (gore == 0 && !d.edge1Piece.empty()) {
            P = d.edge1Piece.front();
            Q = d.edge1Piece.back();
        } else if (!d.side1.empty() && !d.outerPiece.empty()) {
            P = d.side1.front();
            Q = d.outerPiece.front();
        } else {
            return false;
        }
    } else if (gore == 0 && !d.edge1Piece.empty()) {
        if (!d.outerPiece.empty()) {
            P = d.edge1Piece.front();
            Q = d.edge1Piece.back();
        } else if (!d.basePiece.empty()) {
            P = d.basePiece.back();
            Q = d.basePiece.front();
        } else {
            return false;
        }
    } else if (!d.basePiece.empty() && !d.outerPiece.empty()) {
        P = d.basePiece.front();
        Q = d.outerPiece.front();
    } else if (!d.side1.empty()) {
        P = d.side1.front();
        Q = d.side1.back();
    } else {
        return false;
    }

    return SolveWidthThroughPoint(P, Q, gore, p, false, get_angle_about(Q, p, P));
}

bool CRadialPatchGores::SolveWidthThroughPoint(Point2d P, Point2d Q, int gore, Point2d p, bool otherSide,
                                               double angle)
{
    RadialGore& input = m_radialGoreList[static_cast<size_t>(gore)];
    double t = 0.0;
    GeomUtil::FindClosestPointOnLine(P, Q, p, t);
    const double v = (p - (P + (Q - P) * t)).norm();
    const bool first = gore == 0;
    const auto distance = [&](double w) {
        return distance_to_projected_gore_line(P, Q, &input, w, p, first, otherSide);
    };
    // The outer offset is overlap plus width, so the point's distance from the line less the
    // overlap is a close start.
    double w0 = v - input.overlap;
    double f0 = distance(w0);
    double best = w0;
    double bestF = f0;
    double w1 = 1.05 * w0;
    double f1 = distance(w1);
    for (int pass = 0; pass < 10 && f1 > 0.1; ++pass) {
        const double w2 = w1 - f1 / ((f0 - f1) / (w0 - w1));
        w0 = w1;
        f0 = f1;
        w1 = w2;
        f1 = distance(w2);
        if (f1 < bestF) {
            best = w1;
            bestF = f1;
        }
    }
    // Written negated so that a NaN angle or width is refused too; the input gore is then
    // unchanged.
    if (!(angle < 0.0) || !(w1 > 0.0) || !std::isfinite(best))
        return false;
    // Back to percent of the luff, whose length the caller has checked for zero. m_widthsDirty is
    // left alone, because setting it would let the next Develop replace this width.
    input.width = best * 100.0 / m_sail->GetLuffLength();
    m_goresDirty = true;
    return true;
}
