// A square mesh for the drawing tests: x and y from -1 to 1 at z = 0, normals along +z,
// so that it faces a camera looking down -z; two triangles.
#pragma once

#include "geometry/Point2f.h"
#include "geometry/Point3f.h"
#include "render/Model3D.h"

#include <utility>

namespace testsupport {

// A new model; the caller (usually a model resource) owns it.
inline Model3D* FacingQuad()
{
    auto* model = new Model3D;
    for (const auto& [x, y] : {std::pair{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}})
        model->Vertices().push_back({Point3f(x, y, 0), Point3f(0, 0, 1), Point2f(0, 0)});
    model->Faces() = {{0, 1, 2}, {0, 2, 3}};
    return model;
}

} // namespace testsupport
