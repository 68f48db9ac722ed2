// The geometry a 3DM model holds, as its file stores it: NURBS curves and surfaces
// (control points with their weights, knots without the two end knots a 3DM file
// leaves out) and meshes, with their evaluation.
#pragma once

#include "geometry/Point2f.h"
#include "geometry/Point3d.h"
#include "geometry/Point3f.h"

#include <array>
#include <vector>

namespace file3dm {

struct NurbsCurve {
    int dim = 3;
    bool rational = false;
    int order = 2;
    int count = 0;
    // order + count - 2 values.
    std::vector<double> knots;
    // count points of dim (+1 when rational) values; a rational point holds w·x, w·y, w·z, w.
    std::vector<double> cvs;

    // Whether the sizes agree and the knots do not decrease: what evaluation relies on.
    bool IsValid() const;
    double Start() const { return knots[static_cast<size_t>(order) - 2]; }
    double End() const { return knots[static_cast<size_t>(count) - 1]; }
    Point3d PointAt(double t) const;
};

struct NurbsSurface {
    int dim = 3;
    bool rational = false;
    std::array<int, 2> order{2, 2};
    std::array<int, 2> count{0, 0};
    std::array<std::vector<double>, 2> knots;
    // Point (i, j) of the first and second direction at (i · count[1] + j) · stride.
    std::vector<double> cvs;

    bool IsValid() const;
    double Start(int dir) const { return knots[dir][static_cast<size_t>(order[dir]) - 2]; }
    double End(int dir) const { return knots[dir][static_cast<size_t>(count[dir]) - 1]; }
    Point3d PointAt(double u, double v) const;
    // The unit normal (zero where the surface is degenerate).
    Point3d NormalAt(double u, double v) const;
};

struct Mesh {
    std::vector<Point3f> vertices;
    std::vector<Point3f> normals;
    std::vector<Point2f> texture;
    // Four vertex indices; a triangle repeats its third.
    std::vector<std::array<int, 4>> faces;
};

// A polyline as the curve of degree 1 through its vertices, at the parameters given.
NurbsCurve PolylineForm(const std::vector<Point3d>& vertices, const std::vector<double>& parameters);

} // namespace file3dm
