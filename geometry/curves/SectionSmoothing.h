// The shape parameters of a design section read off a measured or imported horizontal
// section of a sail: camber and draft, entry and exit angles, and the entry, exit and
// mid magnitudes of its handles, from a curve or two cubic halves fitted to the points
// and measured against the chord.
//
// Points run from the luff (first) to the leech (last); the chord is their first to
// last point. Camber and draft are percent of the chord, angles degrees (the exit
// negative for a section curving away from the chord), magnitudes tangent lengths over
// the chord. A section whose chord has no length is not measured: every form then
// leaves its out-parameters and its section as they were, and so does a form given
// fewer than two points.
#pragma once

#include "geometry/curves/BezierCurveD.h"
#include "geometry/Point3d.h"
#include "geometry/Point3i.h"

#include <vector>

class CSailSection;

class SectionSmoothing {
public:
    // The smoothing holds nothing: every operation works on its arguments.
    SectionSmoothing() = default;
    ~SectionSmoothing() = default;
    SectionSmoothing(const SectionSmoothing&) = default;
    SectionSmoothing& operator=(const SectionSmoothing&) = default;

    // Raw measures of the points resampled to 1000 along a spline: the deepest
    // resampled point gives camber and draft (both 0 when every point lies on the
    // chord), the first and last resampled legs the angles.
    static void GetSectionParams(std::vector<Point3d> pts, double& draft, double& camber, double& entry,
                                 double& exit);
    // One cubic fitted to the section in its chord frame and placed back in space.
    static void GetSectionParams(std::vector<Point3d> pts, BezierCurveD& curve, double& draft, double& camber,
                                 double& entry, double& exit, double& entryMag, double& exitMag);
    // Two halves fitted to the points before and after the deepest point of a
    // whole-section fit, placed back in space. A half given fewer than four points
    // keeps the control points the caller's curve had.
    static void GetSectionParams(std::vector<Point3d> pts, BezierCurveD& fwd, BezierCurveD& aft, double& draft,
                                 double& camber, double& entry, double& exit, double& entryMag, double& exitMag);
    // The parametric smoothing: two halves meeting level at the deepest point, their
    // seven shape values searched one at a time to follow the points (fewer than 18
    // points are first resampled to 18). The halves are placed back in space and the
    // section receives camber, draft, entry angle and magnitude, exit angle and
    // magnitude and mid magnitude, in that order (a symmetric spinnaker mirrors each,
    // so its exit values hold on both sides). error receives the mean distance of the
    // halves from the points in the chord frame, as a fraction of the chord.
    static void GetSectionParams(std::vector<Point3d> pts, BezierCurveD& fwd, BezierCurveD& aft,
                                 CSailSection& section);
    static void GetSectionParams(std::vector<Point3d> pts, BezierCurveD& fwd, BezierCurveD& aft,
                                 CSailSection& section, double& error);

    // An imported section in model units: points within 100 units of the previous one
    // are dropped, the chord turned in plan onto +x (the section's twist becomes the
    // turn's size in degrees, under the twist rules), the depth signed across it. The
    // deepest inner point before turning goes to deepest; the two halves are fitted
    // level at it and the section receives its parameters and is rebuilt; with
    // separateMid the aft mid magnitude is set apart from the forward one, else both
    // take their mean. Fewer than three points after the drop, a chord without length
    // or no inner point at a positive depth leave the section and deepest unchanged.
    static void GetSectionParams3DM(std::vector<Point3i> pts, CSailSection& section, bool separateMid,
                                    Point3i& deepest);
    // The same from one whole fit and the polyline split at its deepest point, without
    // turning the chord (the foot section measures its depth as y); the section is not
    // rebuilt. Fewer than three points after the drop or a chord without length leave
    // the section unchanged.
    static void GetSectionParams3DMMethod2(std::vector<Point3i> pts, CSailSection& section, bool separateMid);

private:
    // The tests reach the step search and the halves directly.
    friend struct SectionSmoothingProbe;

    // The points in the chord frame: x the foot's distance from the luff, z the plan
    // distance from the chord, both over the chord. u receives the unit direction from
    // the chord to the point farthest from it in plan, (0, 1, 0) when none is off it.
    static std::vector<Point3d> TransformCurveTo2D(const std::vector<Point3d>& pts, Point3d& u);
    // The halves from the seven shape values: deepest depth and position, the entry
    // handle's x and z, the exit handle's x and z, the mid handles' share.
    static void UpdateCurves(BezierCurveD& fwd, BezierCurveD& aft, const double p[7]);
    // Mean height difference between the halves and the point polyline over ten
    // stations of each half.
    static double DistanceError(const std::vector<Point3d>& normalised, const BezierCurveD& fwd,
                                const BezierCurveD& aft);
    // A step search on p[index] in steps of a fifth of its start value, reversing and
    // shrinking to a third on every worse step; error receives the last error.
    static void MinimiseVariable(const std::vector<Point3d>& normalised, BezierCurveD& fwd, BezierCurveD& aft,
                                 double p[7], int index, double& error);
};
