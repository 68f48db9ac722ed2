// One lane of a UD-tape group: the line the tape head travels once, in the sail's
// side view (x, z), brought onto the mold as a centre line with its edges, and the
// lines of each tow of the machine derived from it. Owned by its group, never stored.
#pragma once

#include "geometry/Point2d.h"
#include "geometry/Point3d.h"
#include "geometry/curves/BezierCurveD.h"
#include "fibres/library/CUDTapeConfig.h"

#include <map>
#include <vector>

class CSailMold;
class CUDMaterialEntry;
class Point3i;
class CUDTapeGroup;
class CUDTapeMachine;

class CUDTapePath {
public:
    explicit CUDTapePath(const CUDTapeGroup& group);
    // Everything, the tow caches and their flags included.
    CUDTapePath(const CUDTapePath& other) = default;
    CUDTapePath& operator=(const CUDTapePath&) = delete;

    Point2d GetOrig() const { return start; }
    void SetOrig(Point2d p) { start = p; }
    Point2d GetEnd() const { return end; }
    void SetEnd(Point2d p) { end = p; }
    BezierCurveD GetCurve() const { return curve; }
    void SetCurve(const BezierCurveD& c) { curve = c; }
    bool GetUseCurve() const { return useCurve; }
    void SetUseCurve(bool v) { useCurve = v; }
    std::vector<double> GetCurveSegmentPositions() const { return curveSegmentPositions; }
    std::vector<Point2d> GetTowSubPathExtents() const { return towSubPathExtents; }
    std::vector<Point3d>& GetPoints() { return points; }
    std::vector<Point3d>& GetLeftEdge() { return leftEdge; }
    std::vector<Point3d>& GetRightEdge() { return rightEdge; }

    // Brings the centre line onto the mold with its edges half the band width to
    // either side, cuts a used curve into nearly straight segments by the machine's
    // settings, and marks the tow lines for rebuilding.
    void UpdatePath(CSailMold* mold, int bandWidth, const CUDTapeMachine& machine);

    // Sorted parameters, 0 and 1 included, that cut the curve into pieces turning less
    // than angle and (for a depth limit above 0) shallower than the limit, no piece
    // shorter than the minimum length.
    static std::vector<double> EvaluateCurveParams(const BezierCurveD& c, double angle, double minLength,
                                                   double depthLimit);
    static void EvaluateCurveParams(const BezierCurveD& c, double angle, double minLength, double depthLimit,
                                    double t0, double t1, std::vector<double>& out);

    // ---- Each tow's lines, one entry per tow of the machine (empty for a tow not
    // ---- laid or outside the list). The mold, machine and configuration are read
    // ---- only when the lines are rebuilt after UpdatePath; clean lines are returned as
    // ---- they are.
    std::vector<Point3d> GetTowPathPoints(int tow, CSailMold* mold, const CUDTapeMachine& machine,
                                          CUDTapeConfig config);
    std::vector<Point3d> GetTowPathPointsLeft(int tow, CSailMold* mold, const CUDTapeMachine& machine,
                                              CUDTapeConfig config);
    std::vector<Point3d> GetTowPathPointsRight(int tow, CSailMold* mold, const CUDTapeMachine& machine,
                                               CUDTapeConfig config);
    // The same with the edges 1 mm further out, for the strings of the 3D view.
    std::vector<Point3d> GetTowPathPoints3D(int tow, CSailMold* mold, const CUDTapeMachine& machine,
                                            CUDTapeConfig config);
    std::vector<Point3d> GetTowPathPointsLeft3D(int tow, CSailMold* mold, const CUDTapeMachine& machine,
                                                CUDTapeConfig config);
    std::vector<Point3d> GetTowPathPointsRight3D(int tow, CSailMold* mold, const CUDTapeMachine& machine,
                                                 CUDTapeConfig config);

    // Fits each active tow of a straight segment between the start line and the end
    // line (through start and end along the given directions, a metre to either side):
    // a tow runs from where the first of its edges crosses the start line to where the
    // last crosses the end line. The path's ends move to span every tow, and the
    // extents are kept along the new ends. A tow without both crossings keeps (0, 1).
    void ProjectSubPathsToSegments(const CUDTapeMachine& machine, CUDTapeConfig config, Point2d startDir,
                                   Point2d endDir);

    // Each active tow's centre line as a line strip in its material's colour, 80 %
    // opaque; nothing without a mold or a machine.
    void DrawFiberStringsGL(CSailMold* mold, const CUDTapeMachine* machine, CUDTapeConfig config);
    // Each active tow's band between its edges as one triangle strip in the colour
    // already set; nothing without a mold or a machine.
    void DrawFiberTapesGL(CSailMold* mold, const CUDTapeMachine* machine, CUDTapeConfig config);

    // Adds the length, area and weight of tape each active tow lays to the entry of its
    // material; tows of material 0 are not counted.
    void AddMaterialLengths(CSailMold* mold, const CUDTapeMachine& machine, CUDTapeConfig config,
                            std::map<int, CUDMaterialEntry>& entries);
    // The deniers of the tows crossing the side-view segment a-b, a tow straddling an
    // end of it counted by the share of its width within.
    double DensityIntersect(Point3i a, Point3i b, CSailMold* mold, const CUDTapeMachine& machine,
                            CUDTapeConfig config);

private:
    using TowLines = std::vector<std::vector<Point3d>>;

    // The segment a-b sampled at the fibre point spacing (at least its two ends) and
    // put onto the mold.
    static void ProjectPathWithSpacing(CSailMold* mold, Point2d a, Point2d b, std::vector<Point3d>& out);
    void BuildAllPaths(CSailMold* mold, const CUDTapeMachine& machine, const CUDTapeConfig& config);
    void BuildAllPaths3D(CSailMold* mold, const CUDTapeMachine& machine, const CUDTapeConfig& config);
    void BuildAllPaths(CSailMold* mold, const CUDTapeMachine& machine, const CUDTapeConfig& config,
                       TowLines& centres, TowLines& lefts, TowLines& rights, float margin);
    // Cuts a tow's centre line to the group's outline; a patch tow that misses it is
    // emptied.
    void TrimToOutline(std::vector<Point3d>& centre, int halfWidth, CSailMold* mold);
    static std::vector<Point3d> Entry(const TowLines& lines, int tow);

    const CUDTapeGroup* group;
    Point2d start;
    Point2d end;
    BezierCurveD curve;
    std::vector<double> curveSegmentPositions;
    bool useCurve = false;
    std::vector<Point3d> points;
    std::vector<Point3d> leftEdge;
    std::vector<Point3d> rightEdge;
    TowLines towCentres;
    TowLines towLefts;
    TowLines towRights;
    bool towPathsDirty = true;
    TowLines towCentres3D;
    TowLines towLefts3D;
    TowLines towRights3D;
    bool towPaths3DDirty = true;
    std::vector<Point2d> towSubPathExtents;
};
