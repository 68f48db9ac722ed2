// The lens foot patch of a sail: a reinforcement along the foot between a point above
// the tack and one above the clew, bounded by a top and a bottom curve, in one
// material; it can be switched on. Its outline on the sail and its cutting output
// come with the reinforcement patches.
#pragma once

#include "geometry/Point2d.h"
#include "geometry/Point2i.h"
#include "geometry/Point3i.h"
#include "geometry/curves/CEditableCurve.h"
#include "platform/Object.h"

#include <list>
#include <vector>

class CBasicSail;
class panelWriter;
class selectPoint;
namespace Gdiplus {
class Graphics;
}

class CLensFootPatch : public CObject {
    DECLARE_SERIAL(CLensFootPatch)
public:
    CLensFootPatch() : CLensFootPatch(nullptr) {}
    explicit CLensFootPatch(CBasicSail* sail);

    // Schema 2: the heights, switch, material, seam width and both curves. The sail
    // is not stored; the owner sets it.
    void Serialize(CArchive& ar) override;

    CBasicSail* GetSail() const { return m_sail; }
    void SetSail(CBasicSail* sail) { m_sail = sail; }
    bool IsActive() const { return m_active; }
    void SetActive(bool on) { m_active = on; }
    int GetMaterial() const { return m_material; }
    void SetMaterial(int material) { m_material = material; }
    // Model units above the tack and above the clew.
    double GetTackHeight() const { return m_tackHeight; }
    void SetTackHeight(double h) { m_tackHeight = h; }
    double GetClewHeight() const { return m_clewHeight; }
    void SetClewHeight(double h) { m_clewHeight = h; }
    int GetSeamWidth() const { return m_seamWidth; }
    void SetSeamWidth(int w) { m_seamWidth = w; }
    // Chord fraction (x) and offset (y) of the two edges.
    CEditableCurve& GetTopCurve() { return m_topCurve; }
    CEditableCurve& GetBottomCurve() { return m_bottomCurve; }

    // Luff point: above the tack by the tack height; leech point: above the clew by
    // the clew height (side view x, z).
    Point2d GetLuffPoint();
    Point2d GetLeechPoint();

    // The edges in the side view: the top from the luff to the leech point, bulging
    // upward; the bottom from the tack toward the clew, bulging below the foot. The
    // counts are those of the curve's sampling. On the surface the top edge takes the
    // tack-clew geodesic length and the bottom edge that length times its ratio to the
    // geodesic between the luff and leech points, so the edges keep their length
    // when the cloth lies on the sail; the plain chords otherwise.
    std::vector<Point2d> GetTopCurvePoints(int& nCurves, int& perCurve, bool onSurface);
    std::vector<Point2d> GetBottomCurvePoints(int& nCurves, int& perCurve, bool onSurface);
    // The closed outline: the bottom edge, then the top edge back to the luff.
    std::vector<Point2d> GetPerimeterPoints();
    // The edges on the sail surface; the caller deletes the arrays. Without control
    // points, or when the top edge and the foot geodesic differ in count, the bottom
    // edge is the plain foot geodesic.
    Point3i* GetTopCurvePoints3d(int& n);
    Point3i* GetBottomCurvePoints3d(int& n);
    // Model units squared, from the edges as laid on the surface; 0 without edges.
    double GetPatchArea();

    // A side-view point as (distance from the edge's start, distance from its chord).
    Point2d GetTopCurvePoint(Point2d p);
    Point2d GetBottomCurvePoint(Point2d p);
    // curve 0 is the top edge, any other the bottom. The first point never moves and
    // the last keeps its abscissa; indices outside the points change nothing.
    void UpdatePoint(Point2d p, int curve, int index, bool heightOnly);
    // Onto the top edge when the pick lies within maxDist of it, else onto the bottom
    // edge under the same rule.
    void AddPoint(Point2d p, double maxDist);
    void DeletePoint(int curve, int index);

    // Per inner control point of each edge: the point on the edge (axis 1) and its
    // foot on the chord (axis 0), with the editor's pick radius.
    std::vector<selectPoint> GetSelectPoints(Point2i origin, double scale);
    // The editor view; its pick points are appended to picks (the list's owner
    // deletes them).
    void Draw(Gdiplus::Graphics& g, Point2i origin, double scale, std::list<selectPoint*>& picks);
    // The dimensioned view: each inner control point's place along and off its chord,
    // in percent of the chord or in the user's unit.
    void Draw(Gdiplus::Graphics& g, Point2i origin, double scale, bool percent);

    // The cutting pattern "LensFoot" when the patch is on and the material matches
    // (material < 0 takes any). Returns pos.
    Point2d Write(panelWriter& writer, Point2d pos, int material);

private:
    CBasicSail* m_sail = nullptr;
    double m_tackHeight = 5000.0;
    double m_clewHeight = 5000.0;
    int m_seamWidth = 0;
    CEditableCurve m_topCurve;
    CEditableCurve m_bottomCurve;
    bool m_active = false;
    int m_material = 0;
};
