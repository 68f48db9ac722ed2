// The three-dimensional mold on which fibre paths, tape paths and developed panels are
// laid out: corners, edges, depths at a point and distances on its surface. Each mold
// kind answers from its own source (the designed sail's surface, the developed panels
// of a cutting pattern, panel files); the layouts never need to know which they have
// except where they test the kind.
#pragma once

#include "geometry/EdgeEnum.h"
#include "geometry/Point2d.h"
#include "geometry/Point3d.h"
#include "geometry/Point3i.h"
#include "platform/Object.h"

#include <list>
#include <vector>

class BezierCurve;
class CSailCuttingPattern;
class CUDTapeLayout;

class CSailMold : public CObject {
    DECLARE_DYNAMIC(CSailMold)

public:
    enum mold_type : int { mold_surface = 0, mold_imported = 1, mold_panel = 2 };

    ~CSailMold() override = default;

    mold_type GetMoldType() const { return type; }
    bool GetMoldValid() const { return valid; }

    void Serialize(CArchive& ar) override = 0;

    // Corners, model units.
    virtual Point3d GetHeadFwd() = 0;
    virtual Point3d GetHeadAft() = 0;
    // The origin of the relative coordinates.
    virtual Point3d GetTack() = 0;
    virtual Point3d GetClew() = 0;
    // Given p.z, moves p onto the luff (leech) at that height.
    virtual void GetLuffAt(Point3d& p) = 0;
    // The luff point at fraction pos of the luff, 0 at the tack.
    virtual Point3d GetLuffAt(double pos) = 0;
    virtual void GetLeechAt(Point3d& p) = 0;
    // The leech point at the height of luff fraction pos, 0 at the clew.
    virtual Point3d GetLeechAt(double pos) = 0;
    // Given p.x, moves p onto the foot at that x.
    virtual void GetFootAt(Point3d& p) = 0;
    virtual Point3d GetFootAt(double pos) = 0;
    virtual Point3d GetSimpleLeechAt(double pos) { return GetLeechAt(pos); }
    virtual double GetLuffLength() = 0;
    virtual double GetFootLength() = 0;
    // The edges as Bezier curves, clew (tack) to head; the lists stay the mold's and
    // hold until the next call of the same query.
    virtual std::list<BezierCurve*>& GetLeechCurve() = 0;
    virtual std::list<BezierCurve*>& GetSectionlessLeechCurve() { return GetLeechCurve(); }
    virtual std::list<BezierCurve*>& GetLuffCurve() = 0;
    // Reef i's luff and leech positions (percent) and its end points; false when the
    // mold has no reef i.
    virtual bool GetReefPoints(int i, double& luffPos, double& leechPos, Point3i& luffPt, Point3i& leechPt);
    virtual bool GetBattenPoints(int i, Point3i& luffEnd, Point3i& leechEnd);
    // Batten i's luff and leech positions in percent of the luff; false, and the
    // positions as given, when the mold has no batten i.
    virtual bool GetBattenPoints(int i, double& luffPos, double& leechPos);
    // Sets p.x and p.z to spreader mark i; false and p unchanged when there is none.
    virtual bool GetSpreaderMark(int i, Point3i& p);
    // Sets the depth p.y at (p.x, p.z); true when the point lies on the mold.
    virtual bool ComputeOffset(Point3d& p) = 0;
    virtual bool ComputeOffset(Point3i& p) = 0;
    // The first crossing of the mold's outline with the vertical plane through the
    // side-view segment a-b, written into b; false and b unchanged when none.
    virtual bool EdgeIntersectPlane(Point3d& a, Point3d& b) = 0;
    // Appends every crossing of the outline with the side-view line a-b.
    virtual void EdgeIntersectsXZ(Point2d a, Point2d b, std::vector<Point2d>& hits);
    // Distance on the surface; negative when it cannot be measured.
    virtual double GetGeoDistance(Point3i a, Point3i b) = 0;
    // A new nu by nv grid of surface points (the caller deletes it), or null.
    virtual Point3i* GetMeshPoints(int nu, int nv) = 0;
    virtual void DrawGL(double lineWidth, bool battens, bool pattern, bool details, bool detailFlag) = 0;
    virtual void DrawSeamsGL(double lineWidth);
    virtual void SetPattern(CSailCuttingPattern* pattern) = 0;
    virtual void DevelopPanels(int mode) = 0;
    virtual void DoPostFiberFlips() = 0;
    virtual void BuildPanelSeams() = 0;
    // Hand fibre paths, with their group and path numbers, to the developed panels.
    virtual void DrawFiberPathToPanels(Point3d* pts, int n, int group, int path) = 0;
    virtual void DrawFiberPathToPanels(Point3i* pts, int n, int group, int path) = 0;
    virtual void DrawFiberGroupToPanels(Point3d** paths, int npaths, int* counts, int group, int path) = 0;
    virtual double ComputeArea();
    // The side-view vector that moves the line a-b across itself until it touches
    // the given edge; (0, 0) for an edge the mold does not answer.
    virtual Point2d GetTranslateToTouchingOffset(Point2d a, Point2d b, EdgeEnum::EdgeType edge);
    virtual int GetNumBattens();
    virtual int GetNumReefPoints();
    virtual int GetNumSpreaderMarks();
    virtual void UpdateTapeMaterials(CUDTapeLayout* layout);
    virtual void DrawKnockbackAndCutoutGL(double lineWidth);

    // The five-argument reef query without the leech position.
    bool GetReefPoints(int i, double& luffPos, Point3i& luffPt, Point3i& leechPt);

    // The first crossing of the leech (luff) with the vertical plane through the
    // side-view line a-b; false, and out unchanged, when the edge misses it.
    bool LeechIntersectXZ(Point3d a, Point3d b, Point3d& out);
    bool LuffIntersectXZ(Point3d a, Point3d b, Point3d& out);

    // The path pts on the mold at the signed distance offset beside it (positive on
    // the side the direction of travel turned by -90 degrees points to), each point
    // within 0.1 mm of that distance where the surface allows.
    void CopyParallel(Point3d* pts, int n, int offset, Point3d* out);
    // The same for one point whose path continues to next.
    void CopyParallel(Point3d p, Point3d next, int offset, Point3d& out);

    // A relative point (fractions of the foot and luff from the tack) in model
    // coordinates, and back (without the depth).
    Point3d ScalePoint(Point3d rel);
    Point3d ScalePointInv(Point3d p);

protected:
    explicit CSailMold(mold_type t) : type(t) {}
    // A kind whose input failed to load clears it; callers then skip the mold.
    void SetMoldValid(bool v) { valid = v; }

private:
    // One step of the parallel copy: sign +1 when neighbour follows p, -1 when it precedes it.
    void CopyPointParallel(const Point3d& p, const Point3d& neighbour, int sign, int offset, Point3d& out);

    bool valid = true;
    mold_type type;
};
