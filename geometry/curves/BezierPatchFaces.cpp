// The faces of a Bezier patch for the 3D writers.
#include "geometry/curves/BezierPatchFaces.h"

#include "geometry/ModelRounding.h"
#include "geometry/curves/CubicBezierPatch.h"

#include <cstddef>
#include <memory>

namespace bezierpatch {

namespace {
// A patch is written as the faces of its grid at this parameter step.
constexpr double kPatchStep = 0.05;
} // namespace

void ForEachFace(Point3d* control, const FaceSink& face)
{
    if (!control)
        return;
    CubicBezierPatch patch(control);
    const std::unique_ptr<Point3i[]> grid(patch.Evaluate(kPatchStep, kPatchStep));
    if (!grid)
        return;
    const int side = 1 + modelunits::truncate(1.0 / kPatchStep);
    auto at = [&](int r, int c) { return Point3d(grid[static_cast<std::size_t>(r * side + c)]); };
    for (int r = 0; r + 1 < side; ++r)
        for (int c = 0; c + 1 < side; ++c)
            face(at(r, c), at(r, c + 1), at(r + 1, c), at(r + 1, c + 1));
}

} // namespace bezierpatch
