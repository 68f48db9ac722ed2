// The sail's 3D design surface: the patch grid that the sail builds from its design
// sections and edge curves, with what the rest of the design asks of it: the edges as
// point sets trimmed to the sail's corners, grids for drawing and export, the area and
// centre of effort, geodesics and curves laid on the surface, and the projection of
// points and segments onto it.
//
// Patches run row by row from the foot, two a row: the even index is the luff-side
// patch, the odd one the leech-side patch; u runs from luff to leech, v from foot to
// head. Coordinates are model units (1e-5 m). Point arrays returned are new[] and the
// caller's (delete[]), their count through an int&.
#pragma once

#include "geometry/curves/CEditableCurve.h"
#include "geometry/curves/CGeodesic.h"
#include "geometry/curves/CubicBezierSurface.h"
#include "geometry/Point2d.h"
#include "geometry/Point3d.h"
#include "geometry/Point3i.h"

#include <list>
#include <span>
#include <vector>

class BezierCurve;
class CBasicSail;
class CubicBezierPatch;
class MeshWriter;

class SailSurface : public CubicBezierSurface {
public:
    // The search record of a projection. A caller may keep one for many projections
    // on the same surface (between two rebuilds of it): each walk then starts on the
    // patch where the last one ended.
    struct ProjectPointData {
        ProjectPointData();
        ~ProjectPointData();

        // Parameters of the best projection on its patch, not clamped.
        double u;
        double v;
        // Patch of the best projection; -1 before any.
        int patch;
        // The best projected point, whole model units.
        double projected[3];
        // The patch at (u, v), continued straight beyond its edges.
        Point3d surfacePoint;
        // The residual the patch projection reported for the best patch.
        double patchError;
        // Distance from the point to the patch at the clamped parameters.
        double bestDistance;
        // One bit a patch: tried by the current walk.
        std::vector<bool> visited;
        // False when the best projection fell off an outer edge of the sail.
        bool valid;
    };

    SailSurface();
    ~SailSurface() override;

    // The sail whose corners trim the edges and bound the luff and leech lookups; not
    // owned. Operations that take a sail set it too.
    void SetSail(CBasicSail* sail) { m_sail = sail; }
    CBasicSail* GetSail() const { return m_sail; }
    // The sail's corner heights that bound the luff and leech lookups: the tack and head
    // for the luff, the clew and aft head corner for the leech.
    struct SideHeights {
        const CBasicSail* sail = nullptr;
        int luffLow = 0;
        int luffHigh = 0;
        int leechLow = 0;
        int leechHigh = 0;
    };
    // For a run of lookups over a sail that stays as it is meanwhile: its corner heights
    // taken once instead of through the rig at every lookup. Returns what was held
    // before, which the run gives back to RestoreSideHeights when it ends.
    SideHeights HoldSideHeights();
    void RestoreSideHeights(const SideHeights& previous) { m_heldSides = previous; }
    // Switches the geodesic's spinnaker mode on, whatever the argument; nothing
    // switches it off.
    void SetSpin(bool spin);
    bool GetSpin() const { return m_geodesic.GetSpin(); }
    void SetHybridCross(bool hybridCross);
    bool GetHybridCross() const { return m_geodesic.GetHybridCross(); }

    // A new copy (the caller's) of the bottom curve of patch 0 (which = 0) or patch 1;
    // null when that patch does not exist.
    BezierCurve* GetBottomCurve(int which);
    // The top curve of the last patch (which = 1) or of the one before it (any other
    // value), not a copy; null when that patch does not exist.
    BezierCurve* GetTopCurve(int which);

    // ---- Edges as point sets (SailSurface.cpp).
    // Luff from tack to head.
    Point3i* GetLeftEdgePoints(CBasicSail* sail, int& n);
    // Leech, trimmed to the clew (or the split clew's lower corner) and the aft head
    // corner unless whole.
    Point3i* GetRightEdgePoints(CBasicSail* sail, int& n, bool whole);
    // The seam between the two patch columns, trimmed to the foot curve and the head
    // when trim is set.
    Point3i* GetCenterEdgePoints(CBasicSail* sail, int& n, bool trim);
    // Foot of the surface. n on entry: negative returns the samples as they are, 0
    // lays as many points as sampled onto the bottom edge, a positive n lays that many.
    Point3i* GetBottomEdgePoints(CBasicSail* sail, int& n);
    // The foot cut at x, resampled to n points (n the count returned) and laid on the
    // bottom edge; pts stays the caller's. Null for no points or none before x.
    Point3i* GetTruncatedFootPoints(Point3i* pts, int& n, int x);
    // Head of the surface; a positive n on entry resamples to n points.
    Point3i* GetTopEdgePoints(CBasicSail* sail, int& n);
    // The sail's foot laid on the surface with its foot round.
    Point3i* GetFootCurvePoints(CBasicSail* sail, int& n);
    // The sail's head laid on the surface: with its gaff curve for the sails whose head
    // is a curve, else the plain geodesic.
    Point3i* GetHeadCurvePoints(CBasicSail* sail, int& n);
    // The luff between two absolute heights, resampled and trimmed to tack and head.
    Point3i* GetLuffEdgePointsZ(CBasicSail* sail, int z0, int z1, int& n);
    // The leech between two absolute heights, resampled so the battens' leech ends
    // stay on it, trimmed to clew and aft head corner.
    Point3i* GetLeechEdgePointsZ(CBasicSail* sail, int z0, int z1, int& n);

    // ---- Grids and drawing (SailSurfaceGrid.cpp).
    // 41 columns from luff to leech and 20 rows a patch row plus one, from the foot:
    // new[] points and unit normals.
    void GetSurfaceMesh(Point3i*& points, Point3d*& normals, int& cols, int& rows);
    // nu x nv points, rows from the foot, each from luff to leech, about spacing apart.
    Point3i* GetMesh(int spacing, int nu, int nv);
    void RenderOpenGL(bool fill, bool wire, double yscale);
    void RenderOpenGL(bool fill, bool wire, double yscale, float* colour);
    // Every patch's control net as a 4 x 4 Bezier surface; the flags have no effect.
    void Render(MeshWriter& writer, bool, bool);
    void DrawTangentGL(double yScale);

    // ---- Edge lookups, area and centre of effort (SailSurfaceArea.cpp).
    // The base lookups, cut to the sail's luff (tack to head) and leech (clew to aft
    // head corner): (0, 0, 0) outside. Without an owner sail the uncut base lookup.
    Point3i FindLeftAtZ(int z) override;
    Point3i FindRightAtZ(int z) override;
    Point3i FindBottomAtX(int x) override;
    Point3i FindTopAtX(int x) override;
    using CubicBezierSurface::FindBottomAtX;
    using CubicBezierSurface::FindLeftAtZ;
    using CubicBezierSurface::FindRightAtZ;
    using CubicBezierSurface::FindTopAtX;
    // Sail area inside its edges, square model units.
    virtual double GetArea(CBasicSail* sail);
    // Area-weighted centroid of the surface elements inside the sail's edges.
    Point3i ComputeCentreOfEffort(CBasicSail* sail);
    // (0, 0, 0) for a patch index outside the list.
    Point3d GetSurfaceNormal(int patch, double u, double v);
    // The patch point at (u, v) rounded to whole model units.
    Point3d EvaluatePoint(int patch, double u, double v);

    // ---- The geodesic engine and curves on the surface (SailSurfaceCurves.cpp).
    // From a to b over the surface; n = 0 lets the engine choose the count. Null with
    // n = 0 on a surface without patches or without an owner sail.
    virtual Point3i* ComputeGeodesic(Point3i from, Point3i to, int& n, double power);
    // The straight line a-b in x and z with each point set onto the surface.
    virtual Point3i* GetSurfacePoints(Point3i a, Point3i b, int& n);
    // Sets p.y to the surface at p's x and z, first moving a point outside the outline
    // onto it; false when no surface point was found.
    virtual bool GetOffset(Point3i& p);
    virtual double ComputeGeoDistance(Point3i a, Point3i b, int& n);
    virtual double ComputeSurfaceDistance(Point3i a, Point3i b, int& n);
    // The geodesic a-b pushed sideways by a profile of two cubic spans: c3 the deepest
    // point (x along the chord, y the depth, fractions of the chord), w half its flat
    // tangent, c1 and c2 shaping points near the ends.
    virtual Point3i* ComputeSurfaceCurve(Point3i a, Point3i b, Point2d c1, Point2d c2, Point2d c3, double w, int& n,
                                         double power, bool flip);
    // The geodesic a-b pushed along the chord normal by the curve stretched to the
    // chord: to the chord's left (up for a chord running aft) when add is set.
    virtual Point3i* ComputeSurfaceCurve(Point3i a, Point3i b, CEditableCurve curve, int& n, double power, bool add);
    // The geodesic a-b pushed by an arc of the given depth (a circular arc when pos is
    // 0 or 0.5, else a five-point curve deepest at the fraction pos of the chord).
    virtual Point3i* ComputeSurfaceCurve(Point3i a, Point3i b, double pos, double depth, int& n, double power,
                                         bool flip);
    // The geodesic a-b pushed along the chord normal by a cut's piecewise-linear depth
    // function: (fraction of the chord, depth) pairs by ascending fraction.
    virtual Point3i* ComputeSurfaceCurveDepthFunction(Point3i a, Point3i b, const std::vector<Point2d>& depthFunction,
                                                      int& n, double power, bool add);

    // The point of the curves equally far from a and b along the surface; (0, 0, 0)
    // when no curve lies between them.
    Point3i FindCurveEquiDistancePoint(std::list<BezierCurve*>* curves, Point3i a, Point3i b);
    // The point of the curves at surface distance d from p; (0, 0, 0) and found false
    // when no curve brackets d.
    Point3i FindSurfacePointDistanceFromPoint(std::list<BezierCurve*>* curves, Point3i p, double d, bool& found);
    Point3i FindSurfacePointDistanceFromPoint(std::list<BezierCurve*>* curves, Point3i p, double d);

    // ---- Projection (SailSurfaceProjection.cpp).
    // q the nearest point of the surface (its edge patches continued straight); true
    // unless it lies beyond the luff, leech, head or foot.
    bool ProjectPointOnSurface(Point3i p, Point3i& q);
    void ProjectPointOnSurface(Point3i p, Point3i& q, ProjectPointData& data);
    // q the end of a segment of length len from p in the plan direction of dir, tilted
    // about the horizontal axis across it until its end lies on the surface.
    bool ProjectSegment(Point3i p, Point3d dir, int len, Point3i& q);
    void ProjectSegment(Point3i p, Point3d dir, int len, Point3i& q, ProjectPointData& data);

protected:
    double GetArea() override;
    // The base lookups cut to the sail's luff (tack to head) and leech (clew to aft
    // head corner).
    bool LocateSideAtZ(int first, int z, Point3i& point) override;
    // One step of the projection walk: tries patch a and moves on to a neighbour.
    void ProjectPointOnSurface(Point3i p, int a, ProjectPointData& data);

    // The patch of that index; null outside the list.
    CubicBezierPatch* PatchAt(int index);
    int PatchCount() const { return static_cast<int>(m_patches.size()); }

    // Resamples a leech of n points so that every interior point equal to a batten
    // point stays on it: pieces between such points get points by their share of the
    // length out of min(n, 41). Empty when no batten point lies inside.
    static std::vector<Point3i> ResampleBetweenBattens(std::span<const Point3i> pts, std::span<const Point3i> battens);

    CGeodesic m_geodesic;
    CBasicSail* m_sail = nullptr;

private:
    // The corner heights of a run of lookups, for that sail only.
    SideHeights m_heldSides;
    // Samples one edge curve of every patch of that parity and removes the joints.
    std::vector<Point3i> SampleEdges(int first, bool right);
    // The patches' edge curves of that parity between two heights, sampled at 0.05.
    std::vector<Point3i> SampleEdgesBetween(bool right, int z0, int z1);
    // The 41-column drawing grid of GetSurfaceMesh; normals may be empty.
    void FillGrid(std::span<Point3i> points, std::span<Point3d> normals);
    // The geodesic a-b turned to run from a, or null.
    Point3i* OrientedGeodesic(Point3i a, Point3i b, int& n, double power);
};
