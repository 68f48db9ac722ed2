// The static geometry toolbox over points and heap point arrays that every subsystem
// calls: distances, intersections, projections, polyline measures, resampling,
// clipping, smoothing and interpolation, unit conversion.
//
// Arrays are passed as a pointer and an int count. An operation returning a new
// array allocates it with array new and hands its count back through an int&; an
// empty result is still an allocated array. An operation taking T** and int&
// replaces the caller's array. "Not found" is a false result, the zero point, null,
// 0, -1 or the largest double, as each operation says.
#pragma once

#include "geometry/Point2d.h"
#include "geometry/Point2i.h"
#include "geometry/Point3d.h"
#include "geometry/Point3i.h"

#include <cstdio>
#include <vector>

class GeomUtil {
public:
    // ---- Lines, planes, rays and triangles; arcs, ovals and section shapes; laying
    // ---- 3D polylines flat (GeomUtilLines.cpp, GeomUtilShapes.cpp)
    // [section: lines]
    // [end section: lines]

    // ---- Smoothing splines and interpolation (GeomUtilSpline.cpp)
    // [section: splines]
    // [end section: splines]

    // ---- Point-array editing, polyline measure, sampling, extraction, closest points,
    // ---- spline resampling (GeomUtilPolyline.cpp, GeomUtilSampling.cpp)
    // [section: polylines]
    // [end section: polylines]

    // ---- Bezier-list and surface queries (GeomUtilBezier.cpp)
    // [section: bezier]
    // [end section: bezier]

    // ---- Polyline intersections, clipping and point-in-polygon, slicing and cutting
    // ---- (GeomUtilIntersect.cpp, GeomUtilClip.cpp)
    // [section: intersections]
    // [end section: intersections]
};
