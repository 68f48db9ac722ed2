// The surfaces of one parametric hull: bicubic patches of one side of the hull and of
// its deck, built from the deck centre, sheer, keel and (for a chine hull) chine lines
// and one cross-section curve per station. Also answers the deck's height and
// half-breadth at a station x. Model units, the hull's own frame.
#pragma once

#include "geometry/curves/BezierCurve.h"
#include "geometry/Point2d.h"
#include "geometry/Point3i.h"

#include <vector>

class BezierChain;
class CubicBezierPatch;
class real_hull_data;

class HullGeometry {
public:
    HullGeometry();
    // Deep copies: the copy owns its own chains and patches.
    HullGeometry(const HullGeometry& o);
    HullGeometry& operator=(const HullGeometry& o);
    HullGeometry(HullGeometry&& o) noexcept;
    HullGeometry& operator=(HullGeometry&& o) noexcept;
    ~HullGeometry();

    // Builds every member from the hull; run cleanup first on built geometry.
    void build(const real_hull_data& hull);
    void cleanup();

    // 1 and the z of the first 0.1-step sample of the deck centre line aft of x; 0
    // (z unchanged) outside the deck.
    int getDeckHeight(int x, int& z) const;
    // 1 and the sheer line's half-breadth at x; 0 (y unchanged) outside the deck.
    int getDeckWidth(int x, int& y) const;

    // Owned patches of the deck, and of the hull side with its end caps.
    std::vector<CubicBezierPatch*> deckPatches;
    std::vector<CubicBezierPatch*> hullPatches;
    Point3i startTangents[5];
    Point3i endTangents[5];
    Point3i upperStartTangents[5];
    Point3i upperEndTangents[5];
    bool hasChine = false;
    // The draft depth per station, positive down.
    int depths[5] = {};
    BezierChain* deckCentreLine = nullptr;
    BezierChain* keelLine = nullptr;
    BezierChain* sheerLine = nullptr;
    BezierChain* chineLine = nullptr;
    std::vector<BezierCurve> deckLines;
    std::vector<BezierCurve> sectionCurves;
    std::vector<BezierCurve> upperSectionCurves;
    // The station points of the last chain built.
    Point3i workPoints[5];
    Point2d chineFactors;

private:
    void setHullDepths(const real_hull_data& hull);
    void constructBowSternCurves(const real_hull_data& hull);
    void setHullTangents(const real_hull_data& hull);
    void constructHorizontalCurves();
    void constructSurface();
    void capHull();
    // Tangents, depths, work points, flags and chine factors.
    void CopyValues(const HullGeometry& o);
    void CopyFrom(const HullGeometry& o);
    void MoveFrom(HullGeometry& o);
};
