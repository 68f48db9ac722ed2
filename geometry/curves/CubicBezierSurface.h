// The sail's surface as a list of bicubic patches, two a band (fore, then aft) from the
// foot up: the tangent rebuild that smooths the bands together, the luff, leech, foot
// and head lookups, plane and segment cuts, areas, and the depth query by which every
// other part of the design puts a point (x, z) onto the sail.
//
// All coordinates are model units in the model frame (x fore and aft, z up, y across);
// the surface is a height field over (x, z). Patch 2k is the fore (luff-side) patch of
// band k and patch 2k + 1 its aft (leech-side) patch; the operations rely on that.
#pragma once

#include "geometry/Point3d.h"
#include "geometry/Point3i.h"

#include <list>

class BezierCurve;
class CubicBezierPatch;
class CubicBezierPatchLean;

class CubicBezierSurface {
public:
    using PatchList = std::list<CubicBezierPatch*>;

    CubicBezierSurface();
    virtual ~CubicBezierSurface();
    // The surface owns its patches and a derived surface binds its geodesic to itself,
    // so a plain copy would share patches and be deleted twice: copies go through
    // Copy and CopyRotated instead.
    CubicBezierSurface(const CubicBezierSurface&) = delete;
    CubicBezierSurface& operator=(const CubicBezierSurface&) = delete;

    // Appends a patch bounded by the four curves (which stay the caller's).
    void AddPatch(BezierCurve* bottom, BezierCurve* top, BezierCurve* left, BezierCurve* right);
    // Appends the patch and takes ownership of it.
    void AddPatch(CubicBezierPatch* patch);
    // Deletes every patch and forgets the query cache.
    virtual void Clear();
    bool Empty() const { return m_patches.empty(); }
    PatchList::reverse_iterator rbegin() { return m_patches.rbegin(); }
    PatchList::reverse_iterator rend() { return m_patches.rend(); }

    // A new surface (the caller's) with a copy of every patch rotated by the angles.
    CubicBezierSurface* Copy(Point3d angles);
    // Appends rotated copies of the source's patches.
    void CopyRotated(CubicBezierSurface& source, Point3d angles);
    void Rotate(Point3d angles);

    // Makes the inner control columns of the bands one smooth chain per column; with
    // foreOnly the aft patches stay as they are. A list of an odd number of patches has
    // no band layout and is left alone.
    void RebuildSurfaceTangents(bool foreOnly);

    // Corners: tack side and clew side of the foot, luff and leech ends of the head;
    // the zero point when the patch they come from is missing.
    Point3i GetBottomLeft();
    Point3i GetBottomRight();
    Point3i GetTopLeft();
    Point3i GetTopRight();

    // Points of the luff side and the leech side at a height, of the foot and the head
    // at a fore-and-aft position; the zero point when no edge spans it.
    virtual Point3i FindLeftAtZ(int z);
    virtual Point3i FindRightAtZ(int z);
    virtual Point3i FindBottomAtX(int x);
    virtual Point3i FindTopAtX(int x);
    // The same, with the index of the patch used and the edge curve's parameter. The
    // left lookup counts from 0 and the right one from 1, two a band passed, so a miss
    // leaves the index past the last band; t is written only when a point is found.
    Point3i FindLeftAtZ(int z, int& patch, double& t);
    Point3i FindRightAtZ(int z, int& patch, double& t);
    Point3i FindBottomAtX(int x, int& patch, double& t);
    Point3i FindTopAtX(int x, int& patch, double& t);

    // Moves p's x and z into the outline where needed and writes the surface's y at
    // that (x, z) into p.y. onEdge is set when the depth was taken from a luff or leech
    // point. The Point3d is not used. A repeated query at the point just returned
    // answers at once; an empty surface answers false.
    bool Offset_New(Point3i& p, bool& onEdge, Point3d& ignored);
    // The earlier form of the depth query, on the patches' own searches and without
    // the repeated-point answer.
    bool Offset(Point3i& p, bool& onEdge, Point3d& ignored);
    // The patch holding (p.x, p.z) and its parameters there: u across (0 on the patch's
    // left edge), v upward. u and v are written only when found.
    void GetUVFromSurface(Point3i p, int& patch, double& u, double& v);

    // The points where the plane through point with the normal cuts the surface, by
    // ascending x; tol is the parameter step of each patch's sweep. A new array (the
    // caller's, delete[]); null when the surface is empty.
    Point3i* PlaneIntersection(Point3i point, Point3i normal, bool bottomUp, double tol, int& count);
    // The surface's section between a and b as a resampled polyline; null with count 0
    // when the surface is not cut between them.
    Point3i* SegmentIntersect(Point3i a, Point3i b, int& count, bool steepPlane, double tol);
    Point3i* SegmentIntersect(Point3i a, Point3i b, Point3d normal, int& count, bool steepPlane, double tol);

    // Areas in square model units.
    virtual double GetArea();
    double GetAreaLeft(Point3i a, Point3i b);
    double GetAreaBelow(Point3i a, Point3i b);
    double GetAreaBelow(Point3i* pts, int n);

protected:
    // The luff-side (first = 0) or leech-side (first = 1) point at z, and whether there
    // is one: the zero point is a point like any other, a sail's tack stands there.
    // point is the zero point when there is none. A sail's surface cuts the sides to
    // its corners.
    virtual bool LocateSideAtZ(int first, int z, Point3i& point);

    PatchList m_patches;

private:
    // The patch's outline and box, which its searches and its lean copy read, are
    // built before either is used.
    static CubicBezierPatchLean LeanOf(CubicBezierPatch* patch);
    // The luff-side (first = 0) or leech-side (first = 1) lookup; false on a miss.
    bool FindOnSide(int first, int z, Point3i& point, int& patch, double& t);
    // Offset_New (lean) and Offset share their steps.
    bool DepthQuery(Point3i& p, bool& onEdge, bool lean);
    // Moves p into the outline from the luff and leech points L and R at its height: the
    // depth query's rules, or the parameter query's simpler ones.
    // hasL and hasR say whether L and R were found.
    void ClampIntoOutline(Point3i& p, const Point3i& L, bool hasL, const Point3i& R, bool hasR, bool depthRules);
    template <typename Measure>
    double SumAreaBelow(Measure measure);
    // The first patch whose edge curves hold (p.x, p.z) by the edge-curve rules of the
    // depth query; end() when none does.
    PatchList::iterator FindPatchByEdges(const Point3i& p);
    void InvalidateQuery();

    PatchList::iterator m_lastHit;
    Point3i m_lastQuery;
    bool m_lastQueryValid = false;
};
