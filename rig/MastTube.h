// The bend line of a mast in one bend state: the line of its aft face, along which
// the luff runs, as integer points from the foot up, built on demand from the mast's
// bend curves and raked.
#pragma once

#include "geometry/Point3i.h"

#include <cmath>
#include <vector>

class CEditableCurve;

class MastTube {
public:
    bool dirty = true;
    // From the foot (z = 0 at the mast base) upwards, model units.
    std::vector<Point3i> points;
    int rake = 0;
    int boomHeight = 0;
    int mastHeight = 0;
    // The bend curves' heights start at the boom.
    bool curveFromBoom = false;

    // asin(rake / mast height); exactly 0 for a zero rake.
    double RakeAngle() const;

    // Samples both curves at the step; the curve with more samples supplies the
    // heights (ties go to the fore-and-aft curve), the other is read at those heights.
    // Then lifts, thins and rakes the line and clears the flag.
    void BuildFromCurves(CEditableCurve* foreAft, CEditableCurve* lateral, int rakeValue, double step);
    // The mean of two fore-and-aft curves (GetMastMidBendPoints), then as above.
    void BuildMidFromCurves(CEditableCurve* first, CEditableCurve* second, CEditableCurve* lateral, int rakeValue);
    // Lifts a boom-based line to the boom height (filling the gap below), drops points
    // closer than 10 units to their predecessor and turns every point after the first
    // by the rake angle about y; then indexes the line for GetPointAtHeight.
    void ApplyBoomOffsetAndRake();
    // Where the plane square to the raked mast at the height cuts the line; below the
    // line its first point, above it its last; (0, 0, 0) for an empty tube.
    Point3i GetPointAtHeight(int height, bool fromBoom) const;

private:
    // What a height query may pass over, made with the line by ApplyBoomOffsetAndRake.
    // points, rake and mastHeight are open to any writer, so the index keeps the line,
    // rake and height it was made for and serves only while all three still match;
    // otherwise the query walks the whole line from the foot.
    struct HeightIndex {
        std::vector<Point3i> line;
        int rake = 0;
        int mastHeight = 0;
        // Each point's place along the raked axis, the highest up to it: never falling,
        // so a binary search finds where the line first comes near a cut.
        std::vector<double> highestUpTo;
        // How far below a cut, along the axis, a point may lie and its segment still
        // meet the cut (the cut's whole-unit ends, the crossing test's end slack).
        double reach = 0.0;
    };
    HeightIndex heightIndex;

    void IndexHeights();
    // The first segment a cut at axial place h can meet; 0 without a current index.
    int FirstSegmentNear(double h) const;
};

// A fore-and-aft curve and the lateral curve sampled at the step, merged: the one
// with more samples gives the heights (ties: the fore-and-aft curve), its own offset
// going to x (fore-and-aft) or y (lateral), the other read at those heights.
std::vector<Point3i> MergeBendCurves(CEditableCurve* foreAft, CEditableCurve* lateral, double step);

// The mean of two fore-and-aft curves sampled at step 0.1: the curve with more
// samples is followed (the second on a tie), x the truncated mean of both offsets;
// with a lateral curve y is its offset at each height.
std::vector<Point3i> GetMastMidBendPoints(CEditableCurve* first, CEditableCurve* second, CEditableCurve* lateral);

// The medium bend line between the maximum-bend and pre-bend curves, both sampled at
// step 0.1: the curve with more samples is followed (the maximum bend on a tie), the
// other read at each height on its chain; x the integer mean (truncating), y 0.
std::vector<Point3i> GetMediumBendPoints(CEditableCurve* maxBend, CEditableCurve* preBend);

// The secant search of the rig's solvers: from x0, second trial 1.01 x0 (x0 + 100 t
// when x0 <= 0), at most maxRounds further steps while |f| > t and the change of f
// exceeds 0.1 t. Returns the residual of least magnitude seen; the searched value is
// left at the last trial the residual function was given.
template <class Residual>
double SecantResidualSearch(double x0, Residual residual, double tolerance, int maxRounds)
{
    double f0 = residual(x0);
    double best = f0;
    double x1 = x0 > 0.0 ? 1.01 * x0 : x0 + 100.0 * tolerance;
    for (int round = 0; round < maxRounds; ++round) {
        const double f1 = residual(x1);
        if (std::fabs(f1) < std::fabs(best))
            best = f1;
        if (!(std::fabs(f1) > tolerance && std::fabs(f1 - f0) > 0.1 * tolerance))
            break;
        const double x2 = x1 - f1 / ((f0 - f1) / (x0 - x1));
        x0 = x1;
        f0 = f1;
        x1 = x2;
    }
    return best;
}
