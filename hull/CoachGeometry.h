// The surface of one coach roof: its two end faces and, per segment between stations,
// its side and its roof, as bicubic patches in the coach's own frame.
#pragma once

#include "geometry/curves/BezierCurve.h"

#include <vector>

class BezierChain;
class BezierPatch;
class CubicBezierPatch;
class real_coach_data;

class CoachGeometry {
public:
    CoachGeometry() = default;
    // Deep copies: the copy owns its own chains and patches.
    CoachGeometry(const CoachGeometry& o);
    CoachGeometry& operator=(const CoachGeometry& o);
    CoachGeometry(CoachGeometry&& o) noexcept;
    CoachGeometry& operator=(CoachGeometry&& o) noexcept;
    ~CoachGeometry();

    void build(const real_coach_data& coach);
    void cleanup();

    // Owned: the front and aft faces, then side and roof per segment.
    std::vector<CubicBezierPatch*> roofPatches;
    // The same patches before their reduction, kept alongside.
    std::vector<BezierPatch*> roofBezierPatches;
    std::vector<BezierCurve> sideLines;
    std::vector<BezierCurve> roofCurves;
    BezierChain* edgeLine = nullptr;
    BezierChain* baseLine = nullptr;
    BezierChain* ridgeLine = nullptr;

private:
    void constructEdgeCurves(const real_coach_data& coach);
    void constructSectionCurves(const real_coach_data& coach);
    void constructEnds();
    void constructSurface();
    void CopyFrom(const CoachGeometry& o);
    void MoveFrom(CoachGeometry& o);
};
