// A leech whose segments between its points curve inward (hollow) or outward by a
// given depth, each a circular arc over its chord in the x-z plane, with a smooth
// depth (y) through the points and the sections.
#pragma once

#include "geometry/curves/LeechCurve.h"

#include <list>

class HollowLeech : public LeechCurve {
public:
    HollowLeech();
    // Copies the points and builds the leech. hollowValues holds one value per segment
    // (segment k joins points k and k + 1): the depth of its arc as a fraction of the
    // chord, positive bending toward smaller x; a hollow too shallow for model units to
    // hold the arc's centre gives the straight chord, one that is not a number none. The
    // array stays the caller's and is read again at every rebuild, so it must live as
    // long as the leech.
    HollowLeech(Point3i* pts, int n, double* hollowValues);
    ~HollowLeech() override;

    using LeechCurve::ReBuild;
    // The segments split at the sections, then the same leech without the splits.
    void ReBuild() override;
    std::list<BezierCurve*>* GetSectionlessCurve() override;
    std::list<BezierCurve*>* GetCutSectionlessCurve(Point3i a, Point3i b) override;

    // Chord length of segment i rounded half up; 0 beyond the last segment.
    int GetSegmentWidth(int i);

private:
    void build_bezier();
    void build_sectionless_bezier();
    // Segments k = 0 .. n-2 of the hollow arcs, split at the sections when split is set.
    void build_segments(std::list<BezierCurve*>& list, bool split);
    // Gives every segment the depth (y) of a chain through the points and the section
    // heights, when that chain has as many segments as the list.
    void smooth_depth(std::list<BezierCurve*>& list);

    double* hollowValues = nullptr;
    std::list<BezierCurve*> sectionlessCurves;
};
