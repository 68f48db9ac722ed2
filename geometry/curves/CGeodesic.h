// Shortest paths on the sail surface: cross-cut seam lines, the luff and leech
// geodesics of the sail measurement, and the paths the 3D views show, as polylines of
// surface points in model units. The sail surface embeds one, bound to itself.
#pragma once

#include "geometry/Point3d.h"
#include "geometry/Point3i.h"
#include "platform/Object.h"

#include <span>

class CubicBezierSurface;

class CGeodesic : public CObject {
public:
    // Target spacing of the computed paths: 0.1 m in model units.
    static constexpr double POINT_SEPARATION = 10000.0;

    explicit CGeodesic(CubicBezierSurface& surface);
    ~CGeodesic() override;

    // The surface is a spinnaker's; there is no way back.
    void SetSpin() { m_spin = true; }
    bool GetSpin() const { return m_spin; }
    void SetHybridCross(bool hybridCross) { m_hybridCross = hybridCross; }
    bool GetHybridCross() const { return m_hybridCross; }

    // The surface's depth query; on a spinnaker it first lowers the slope step to 20
    // units, until the next geodesic sets it again.
    bool GetOffset(Point3i& p);
    bool offset(Point3i& p);
    bool offset(Point3i& p, bool& onEdge, Point3d& d);

    // Arrays are new[] (the caller deletes them). n is both ways: 0 asks the operation
    // to choose the count, a positive value asks for that many points, and on return it
    // holds the number of points.
    // The straight path from a to b, its inner points put on the surface one after the
    // other; at least 20 points when the count is chosen.
    Point3i* GetSurfacePoints(Point3i a, Point3i b, int& n);
    // The geodesic from a to b. power spaces the start path (1.0 evenly, larger crowds
    // the points towards a). The result runs upward, or fore to aft when it is mostly
    // level and falls aft to fore.
    Point3i* ComputeGeodesic(Point3i a, Point3i b, int& n, double power);
    // Length of the straight path lifted onto the surface; |b - a| when a point cannot
    // be placed.
    double ComputeSurfaceDistance(Point3i a, Point3i b, int& n);
    // Length of the geodesic; |b - a| when a point cannot be placed.
    double ComputeGeoDistance(Point3i a, Point3i b, int& n);

    void GetUVFromSurface(Point3i p, int& patch, double& u, double& v);
    // The surface's edge lookups (its own overrides included).
    Point3i FindLeftAtZ(int z);
    Point3i FindRightAtZ(int z);
    Point3i FindBottomAtX(int x);
    Point3i FindTopAtX(int x);
    Point3i FindLeftAtZ(int z, int& patch, double& t);
    Point3i FindRightAtZ(int z, int& patch, double& t);
    Point3i FindBottomAtX(int x, int& patch, double& t);
    Point3i FindTopAtX(int x, int& patch, double& t);

protected:
    // The relaxation settings, open to a geodesic tuned for another kind of surface.
    int m_reserved = 0;
    bool m_spin = false;
    bool m_hybridCross = false;
    CubicBezierSurface* m_surface;
    // The iteration stops when the RMS correction falls to this (model units).
    double m_tolerance = 2.0;
    // Finite-difference step of the surface slope (model units).
    int m_step = 500;
    // The loop runs at most this many times plus one.
    int m_maxIterations = 12;

private:
    Point3i GetTack();
    Point3i GetClew();
    // A point that could not be placed is moved onto the luff (leech) point at its
    // height when it lies fore (aft) of both sides there.
    bool check_luff(Point3i& p);
    bool check_leech(Point3i& p);
    // A point below the foot, between tack and clew, is moved up onto z = 0 at the
    // foot's depth.
    bool check_foot(Point3i& p);

    // Moves the inner points along the free coordinate (z when freeZ, else x) until the
    // path is a discrete geodesic or the pass limit is reached.
    void Relax(std::span<Point3i> pts, bool freeZ);
};
