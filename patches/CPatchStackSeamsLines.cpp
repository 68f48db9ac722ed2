// The stack seams laid across a patch ply's flat outline: parallel lines one cloth width
// less the seam apart, lined up with an edge of the ply, their bisector or a sail edge,
// for a ply at a sail corner and for one that wraps round it.
#include "patches/CPatchStackSeams.h"

#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/UnitVector.h"
#include "patches/CSailPatch.h"
#include "patches/PatchLocation.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <algorithm>
#include <cmath>

namespace {

using unitvector::Unit;

// A seam's line is taken this many times its half length past each end, so that it
// reaches across the whole outline.
constexpr double kSeamReach = 20.0;
// Crossings closer than this (0.1 mm) are one: a seam through an outline vertex meets
// both segments there.
constexpr double kSameCrossing = 10.0;
// The outline closes itself when its ends lie further apart than this.
constexpr double kClosedOutline = 0.1;
// A base line laid across a run reaches this many run lengths from it.
constexpr double kAcrossReach = 1.2;
// A base line turned off its run is lengthened by this share of the other run.
constexpr double kTurnedReach = 0.2;

Point2d Chord(const Point2d* run, int n) { return run[n - 1] - run[0]; }

// The point of the segment a-b nearest p.
Point2d ClampedProjection(const Point2d& a, const Point2d& b, const Point2d& p)
{
    const Point2d ab = b - a;
    const double len2 = ab.dot(ab);
    if (!(len2 > 0.0))
        return a;
    const double t = std::clamp((p - a).dot(ab) / len2, 0.0, 1.0);
    return a + ab * t;
}

// The foot of p on the infinite line through a and b.
Point2d LineProjection(const Point2d& a, const Point2d& b, const Point2d& p)
{
    const Point2d ab = b - a;
    const double len2 = ab.dot(ab);
    if (!(len2 > 0.0))
        return a;
    return a + ab * ((p - a).dot(ab) / len2);
}

// How far the run reaches behind the segment a-b, against d; 0 when it does not.
double ReachBehind(const Point2d& a, const Point2d& b, const Point2d& d, const Point2d* run, int n)
{
    double reach = 0.0;
    for (int i = 0; i < n; ++i) {
        const Point2d q = ClampedProjection(a, b, run[i]);
        if ((run[i] - q).dot(-d) > 0.0)
            reach = std::max(reach, (run[i] - q).norm());
    }
    return reach;
}

// How far the run bulges behind the base line a-b, measured from the base line moved
// one cloth width w along d, so that the first seam clears it. Only points behind the
// moved line bulge: a run that leans away from a turned base line lies far beyond it,
// and counting those points as behind it would put the first seam off the ply.
double FirstSeamOffset(const Point2d& a, const Point2d& b, const Point2d& d, double w, const Point2d* run, int n)
{
    if (run == nullptr || n < 1)
        return 0.0;
    const Point2d a1 = a + d * w;
    const Point2d b1 = b + d * w;
    const double span = (a1 - b1).norm();
    const double c = Chord(run, n).norm();
    const Point2d t = span > 0.0 ? b1 + (b1 - a1) * (c / span) : a1;
    double reach = 0.0;
    for (int i = 0; i < n; ++i) {
        if ((run[i] - a1).dot(d) > 0.0)
            continue;
        reach = std::max(reach, GeomUtil::LinePointDistance(a1, t, run[i]));
    }
    return reach - w;
}

// The farthest perpendicular distance from the line a-b of the run's points lying on
// the side of d; 0 when none does.
double FarthestOnSide(const Point2d& a, const Point2d& b, const Point2d& d, const Point2d* run, int n)
{
    double farthest = 0.0;
    for (int i = 0; run != nullptr && i < n; ++i) {
        const Point2d q = LineProjection(a, b, run[i]);
        if ((run[i] - q).dot(d) > 0.0)
            farthest = std::max(farthest, GeomUtil::LinePointDistanceProjected(a, b, run[i]));
    }
    return farthest;
}

// The base line moves to the farthest point of the outline beyond it and the seams
// then step back across the whole outline.
void MoveToFarthest(Point2d& a, Point2d& b, Point2d& d, const Point2d* outline, int n)
{
    const double farthest = FarthestOnSide(a, b, d, outline, n);
    if (farthest > 0.0) {
        const Point2d shift = Unit(d) * farthest;
        a = a + shift;
        b = b + shift;
        d = -d;
    }
}

// The crossings of the line a-b, taken far past its ends, with the perimeter, in
// perimeter order; the far ends are returned in ea and eb.
std::vector<Point2d> Crossings(const Point2d& a, const Point2d& b, const std::vector<Point2d>& perimeter, Point2d& ea,
                               Point2d& eb)
{
    const Point2d m = (a + b) / 2.0;
    ea = a + (a - m) * kSeamReach;
    eb = b + (b - m) * kSeamReach;
    std::vector<Point2d> hits;
    for (size_t i = 1; i < perimeter.size(); ++i) {
        Point2d hit;
        if (GeomUtil::LineLineIntersect(ea, eb, perimeter[i - 1], perimeter[i], hit) != 0)
            hits.push_back(hit);
    }
    return hits;
}

bool IsSeamTurned(double angle) { return angle != 0.0; }

// Seams step across a bounded outline until they leave it; an outline with a point at
// infinity (or none at all) would never be left.
bool IsBounded(const std::vector<Point2d>& perimeter)
{
    return !perimeter.empty() && std::all_of(perimeter.begin(), perimeter.end(), [](const Point2d& p) {
        return std::isfinite(p.x) && std::isfinite(p.y);
    });
}

} // namespace

std::vector<Point2d> CPatchStackSeams::GetPatchPerimeter(const Point2d* e1, int n1, const Point2d* e2, int n2,
                                                         const Point2d* e3, int n3)
{
    std::vector<Point2d> perimeter;
    for (int i = 0; e2 != nullptr && i < n2; ++i)
        perimeter.push_back(e2[i]);
    for (int i = 1; e1 != nullptr && i < n1; ++i)
        perimeter.push_back(e1[i]);
    for (int i = n3 - 2; e3 != nullptr && i >= 0; --i)
        perimeter.push_back(e3[i]);
    if (!perimeter.empty() && (perimeter.back() - perimeter.front()).norm() > kClosedOutline)
        perimeter.push_back(perimeter.front());
    return perimeter;
}

bool CPatchStackSeams::InsertSeam(Point2d& a, Point2d& b, const std::vector<Point2d>& perimeter)
{
    Point2d ea;
    Point2d eb;
    std::vector<Point2d> found;
    for (const Point2d& hit : Crossings(a, b, perimeter, ea, eb)) {
        const bool repeated = std::any_of(found.begin(), found.end(),
                                          [&](const Point2d& f) { return (f - hit).norm() < kSameCrossing; });
        if (!repeated)
            found.push_back(hit);
    }
    a = ea;
    b = eb;
    if (found.size() != 2)
        return false;
    const bool firstNearer = (found[0] - ea).norm() <= (found[1] - ea).norm();
    a = firstNearer ? found[0] : found[1];
    b = firstNearer ? found[1] : found[0];
    m_seamLines.push_back({b, a});
    return true;
}

void CPatchStackSeams::InsertSeams(Point2d a, Point2d b, Point2d direction, double step,
                                   const std::vector<Point2d>& perimeter)
{
    // Each seam lies one step further on; past the outline the line misses it and the run ends.
    for (;;) {
        a = a + direction * step;
        b = b + direction * step;
        if (!InsertSeam(a, b, perimeter))
            return;
    }
}

void CPatchStackSeams::BuildSeamLines(CSailPatch& patch, const Point2d* e1, int n1, const Point2d* e2, int n2,
                                      const Point2d* e3, int n3, bool standardHeadPatch, bool reefUpsideDown)
{
    m_seamLines.clear();
    if (e2 == nullptr || e3 == nullptr || n2 < 1 || n3 < 1)
        return;
    const double len2 = GeomUtil::SumLength(const_cast<Point2d*>(e2), n2);
    const double len3 = GeomUtil::SumLength(const_cast<Point2d*>(e3), n3);
    const GlobalSettings* settings = GetGlobalSettings();
    const bool fromOutline = settings != nullptr && settings->GetStackPatchSeamsFromOutline();
    const std::vector<Point2d> perimeter = GetPatchPerimeter(e1, n1, e2, n2, e3, n3);
    const int count1 = e1 != nullptr ? n1 : 0;

    int mode = m_alignment;
    if (reefUpsideDown && (mode == 0 || mode == 1))
        mode = 1 - mode;
    int angleMode = m_alignmentAngle;
    double extra = m_alignmentAngleToEdge;
    const Point2d f2 = e2[0];
    const Point2d l2 = e2[n2 - 1];
    const Point2d f3 = e3[0];
    const Point2d l3 = e3[n3 - 1];
    const Point2d c2 = l2 - f2;
    const Point2d c3 = l3 - f3;

    if (mode == CStackPatchPanel::AlignBySailEdge) {
        // The seams follow the sail edge opposite the patch's corner.
        const int location = static_cast<int>(patch.GetLocation());
        const bool along = m_alignmentAngle == 0;
        if (location == PatchLocation::Tack || location == PatchLocation::ReefLuff ||
            location == PatchLocation::Cunningham) {
            const Point2d t = patch.GetSailHeadAft() - patch.GetSailClew();
            mode = along ? 0 : 1;
            extra = along ? c2.angle_between(t) : c3.angle_between(t) - modelunits::kHalfPi;
        } else if (location == PatchLocation::Clew || location == PatchLocation::ReefLeech) {
            const Point2d t = patch.GetSailHeadFwd() - patch.GetSailTack();
            mode = along ? 1 : 0;
            extra = along ? c3.angle_between(t) : c2.angle_between(t) + modelunits::kHalfPi;
        } else {
            return;
        }
        extra += m_alignmentAngleToEdge;
        angleMode = 0;
    }

    Point2d a;
    Point2d b;
    Point2d d;
    double offset = 0.0;
    bool bothWays = false;
    const auto extendWhenTurned = [&](double otherLength) {
        if (!IsSeamTurned(extra))
            return;
        b = a + (b - a).rotate(extra);
        b = b + Unit(b - a) * (kTurnedReach * otherLength);
        d = d.rotate(extra);
    };
    const auto reachBehind = [&]() { return ReachBehind(a, b, d, e1, count1); };
    const double cloth = m_clothWidth;
    if (mode == 0) {
        a = f2;
        b = l2;
        d = Unit(-c2.perp());
        if (fromOutline) {
            if (angleMode == 1) {
                a = l2;
                b = l2 + d * (kAcrossReach * len3);
                d = -d.perp();
            } else if (angleMode == 0) {
                a = l3;
                b = l3 + c2;
                d = -d;
            }
            extendWhenTurned(len3);
            offset = reachBehind();
        } else if (angleMode == 1) {
            if (standardHeadPatch) {
                a = f3;
                b = f3 + d * (kAcrossReach * len3);
            } else {
                b = f2 + d * (kAcrossReach * len3);
            }
            d = d.perp();
            extendWhenTurned(len3);
            offset = standardHeadPatch ? 0.0 : FirstSeamOffset(a, b, d, cloth, e3, n3);
        } else {
            extendWhenTurned(len3);
            offset = FirstSeamOffset(a, b, d, cloth, e2, n2);
        }
    } else if (mode == 1) {
        a = f3;
        b = l3;
        d = Unit(c3.perp());
        if (fromOutline) {
            if (angleMode == 1) {
                a = l3;
                b = l3 + d * (kAcrossReach * len2);
                d = -d.rotate(-modelunits::kHalfPi);
            } else if (angleMode == 0) {
                a = l2;
                b = l2 + c3;
                d = -d;
            }
            extendWhenTurned(len2);
            offset = reachBehind();
        } else if (angleMode == 1) {
            b = f3 + d * (kAcrossReach * len2);
            d = d.rotate(-modelunits::kHalfPi);
            extendWhenTurned(len2);
            // The first seam clears edge run 2 only when the base line meets the
            // outline somewhere other than at its start.
            const std::vector<Point2d> hits =
                GeomUtil::PolylineLineIntersect(const_cast<Point2d*>(perimeter.data()),
                                                static_cast<int>(perimeter.size()), a, b);
            const bool crossesElsewhere = std::any_of(hits.begin() + (hits.empty() ? 0 : 1), hits.end(),
                                                      [&](const Point2d& h) { return h != a; });
            offset = crossesElsewhere ? FirstSeamOffset(a, b, d, cloth, e2, n2) : 0.0;
        } else {
            extendWhenTurned(len2);
            offset = FirstSeamOffset(a, b, d, cloth, e3, n3);
        }
    } else if (mode == 2) {
        // Chord lengths in single precision, as the stored layouts were made with.
        const double chord2 = static_cast<float>(c2.norm());
        const double chord3 = static_cast<float>(c3.norm());
        const Point2d u = chord2 > 0.0 ? c2 / chord2 : Point2d(0.0, 0.0);
        const Point2d w = chord3 > 0.0 ? c3 / chord3 : Point2d(0.0, 0.0);
        const double g = -std::abs(u.angle_between(w));
        Point2d v = u.rotate(g / 2.0 + extra);
        if (angleMode == 0) {
            a = f2;
            b = f2 + v * c2.norm();
            d = Unit(-v.perp());
            bothWays = true;
        } else {
            v = v.rotate(modelunits::kHalfPi);
            const double h = c2.norm() / 2.0;
            a = f2 - v * h;
            b = f2 + v * h;
            d = Unit(-v.perp());
            if (fromOutline)
                MoveToFarthest(a, b, d, e1, count1);
        }
    } else {
        return;
    }

    if (m_alignmentAngle == 1 && standardHeadPatch && fromOutline) {
        // A head board's seams start across the lowest point of the outline.
        const Point2d t = a - b;
        bool found = false;
        double lowest = 0.0;
        Point2d best;
        for (const Point2d& p : perimeter) {
            Point2d hit;
            const double y = GeomUtil::LineLineProjectedIntersect(p, p + t, f2, l2, hit) != 0 ? hit.y : 0.0;
            if (!found || y < lowest) {
                found = true;
                lowest = y;
                best = p;
            }
        }
        if (found) {
            a = best + t;
            b = best - t;
            offset = 0.0;
        }
    }

    const double step0 = static_cast<double>(m_clothWidth) - m_seamWidth;
    if (!(step0 > 0.0) || !(d.norm() > 0.0) || !std::isfinite(d.x) || !std::isfinite(d.y) || !IsBounded(perimeter))
        return;
    m_seamDirection = d;
    const Point2d a0 = a;
    const Point2d b0 = b;
    double step = step0;
    bool first = true;
    bool backward = false;
    for (;;) {
        double distance = step;
        if (first) {
            distance = bothWays ? 0.0 : step - offset;
            first = false;
        }
        Point2d ea;
        Point2d eb;
        std::vector<Point2d> hits = Crossings(a + d * distance, b + d * distance, perimeter, ea, eb);
        GeomUtil::RemoveDuplicates(hits, kSameCrossing);
        if (hits.size() == 3 && (hits[2] - hits[0]).norm() < kSameCrossing)
            hits.pop_back();
        if (hits.size() == 2) {
            const bool firstNearer = (hits[0] - ea).norm() <= (hits[1] - ea).norm();
            a = firstNearer ? hits[0] : hits[1];
            b = firstNearer ? hits[1] : hits[0];
            if (backward)
                m_seamLines.insert(m_seamLines.begin(), PatchSeamLine{b, a});
            else
                m_seamLines.push_back(PatchSeamLine{b, a});
            continue;
        }
        if (bothWays && !backward) {
            // Then the other way from the base line, whose own seam is laid already.
            backward = true;
            a = a0;
            b = b0;
            step = -step0;
            continue;
        }
        return;
    }
}

void CPatchStackSeams::BuildSeamLinesWrapAround(CSailPatch& patch, const Point2d* e1, int n1, const Point2d* e2,
                                                int n2, const Point2d* e3, int n3, const Point2d* e4, int n4,
                                                bool flip)
{
    m_seamLines.clear();
    if (e2 == nullptr || e3 == nullptr || n2 < 1 || n3 < 1)
        return;
    const std::vector<Point2d> perimeter = GetPatchPerimeter(e1, n1, e2, n2, e3, n3);
    const int count1 = e1 != nullptr ? n1 : 0;
    const Point2d* s1 = flip ? e3 : e2;
    const int m1 = flip ? n3 : n2;
    const Point2d* s2 = flip ? e2 : e3;
    const int m2 = flip ? n2 : n3;
    const double sign = flip ? -1.0 : 1.0;
    int mode = m_alignment;
    if (flip && (mode == 0 || mode == 1))
        mode = 1 - mode;
    int angleMode = m_alignmentAngle;
    double extra = m_alignmentAngleToEdge;
    const bool hasE4 = e4 != nullptr && n4 > 0;
    const Point2d s1Last = s1[m1 - 1];
    const Point2d s2Last = s2[m2 - 1];
    const Point2d c4 = hasE4 ? Chord(e4, n4) : Point2d(0.0, 0.0);

    if (mode == CStackPatchPanel::AlignBySailEdge) {
        const int location = static_cast<int>(patch.GetLocation());
        Point2d t;
        if (location == PatchLocation::ReefLuff)
            t = patch.GetSailHeadAft() - patch.GetSailClew();
        else if (location == PatchLocation::ReefLeech)
            t = patch.GetSailHeadFwd() - patch.GetSailTack();
        else
            return;
        if (angleMode == 0) {
            mode = 0;
            extra = (s1Last - s2Last).angle_between(t);
        } else {
            mode = 1;
            extra = c4.angle_between(t) - modelunits::kHalfPi;
        }
        extra += m_alignmentAngleToEdge;
        angleMode = 0;
    }

    Point2d a;
    Point2d b;
    Point2d d;
    bool bothWays = false;
    if (angleMode == 0) {
        if (mode == 0) {
            a = s2Last;
            b = s1Last;
            d = -(b - a).perp() * sign;
        } else if (mode == 1 && hasE4) {
            a = e4[0];
            b = e4[n4 - 1];
            d = (b - a).perp() * sign;
            bothWays = true;
        } else if (mode == 2 && hasE4) {
            a = e4[0];
            b = e4[n4 - 1];
            b = b.rotate_about((b - a).angle_between(s1Last - a) / 2.0, a);
            d = -(b - a).perp() * sign;
            bothWays = true;
        } else {
            return;
        }
    } else if (angleMode == 1) {
        a = s2Last;
        if (mode == 0)
            d = s1Last - s2Last;
        else if (mode == 1 && hasE4)
            d = c4;
        else if (mode == 2 && hasE4)
            d = c4.rotate(c4.angle_between(Chord(s1, m1)) / 2.0);
        else
            return;
        b = a + d.perp() * sign;
    } else {
        return;
    }

    if (IsSeamTurned(extra)) {
        b = a + (b - a).rotate(extra);
        d = d.rotate(extra);
    }
    const GlobalSettings* settings = GetGlobalSettings();
    if (settings != nullptr && settings->GetStackPatchSeamsFromOutline()) {
        MoveToFarthest(a, b, d, e1, count1);
        bothWays = false;
    } else if (!bothWays) {
        // The seams start behind the side runs, so that the first one clears them.
        const double back = std::max(FarthestOnSide(a, b, -d, s1, m1), FarthestOnSide(a, b, -d, s2, m2));
        if (back > 0.0) {
            a = a - Unit(d) * back;
            b = b - Unit(d) * back;
        }
    }
    d = Unit(d);
    const double step = static_cast<double>(m_clothWidth) - m_seamWidth;
    if (!(step > 0.0) || !(d.norm() > 0.0) || !std::isfinite(d.x) || !std::isfinite(d.y) || !IsBounded(perimeter))
        return;
    m_seamDirection = d;
    if (!bothWays) {
        InsertSeams(a, b, d, step, perimeter);
        return;
    }
    InsertSeam(a, b, perimeter);
    InsertSeams(a, b, d, step, perimeter);
    const auto k = static_cast<std::ptrdiff_t>(m_seamLines.size());
    InsertSeams(a, b, -d, step, perimeter);
    // Stepping order: the backward seams from the far end, then the base line's and the forward ones.
    std::reverse(m_seamLines.begin() + k, m_seamLines.end());
    std::rotate(m_seamLines.begin(), m_seamLines.begin() + k, m_seamLines.end());
}
