// The mold of a sail's developed cross panels laid out flat, one above the other, as
// they will lie on the moulding table: fibre and tape layouts laid on it are drawn, cut
// and written panel by panel, and each panel still maps a flat point back onto the sail.
// Its edges are four polylines around the stack (luff, leech, foot and head lines);
// gaps between the panels and seam splits cut the stack into separate moulds.
//
// Flat layout: a layout point (x, y) in model units is the 3D point (x, 0, y), and a 3D
// point handed to the mold is read as (x, z); every 3D answer has y = 0. Cut edges of a
// panel are numbered 0 bottom, 1 left (luff side), 2 top, 3 right (leech side).
#pragma once

#include "geometry/Point2d.h"
#include "geometry/Point3d.h"
#include "geometry/Point3f.h"
#include "geometry/Point3i.h"
#include "molds/CSailMold.h"

#include <list>
#include <utility>
#include <vector>

class CBasicSail;
class CSailBatten;
class CSailReefPoint;
class CrossPanel2d;
class CUDTapeMachine;
class FiberPanel2d;
class Model3D;
class panelWriter;

class CVSPanelSailMold : public CSailMold {
    DECLARE_SERIAL(CVSPanelSailMold)

public:
    // One mold panel: the mold's own copy of a developed cross panel and where it lies
    // in the flat layout. A plain value: copying it copies the pointer, and the mold,
    // not the record, deletes the panel. Arrays handed out by pointer are new and the
    // caller's.
    struct PanelData {
        CrossPanel2d* panel = nullptr;
        // Translation into the layout, model units.
        Point2d offset;
        // Centre of the rotation, in the panel's own coordinates.
        Point2d pivot;
        // Radians about the pivot.
        double angle = 0.0;
        // The flip setting when the record was made.
        bool flipped = false;

        Point2d ToLayout(double x, double y) const;
        // The exact inverse of ToLayout.
        Point2d FromLayout(double x, double y) const;
        // The panel's cut line of the edge in layout coordinates; an empty array for a
        // line of no points, with n as the panel gives it.
        Point2d* GetLayoutCutPoints(int edge, int& n) const;
        // The seam line of the edge in layout coordinates; null with n = 0 without one.
        Point2d* GetLayoutSeamPoints(int edge, int& n) const;
        // The closed cut outline: bottom, right from its second point, top and left
        // backwards from their second-to-last points; it ends where it began.
        std::vector<Point2d> GetLayoutCutOutline() const;
        // Detail line i in layout coordinates; null without a line i.
        Point2d* GetLayoutExtraLine(int i, int& n) const;
        // The developed outline in the layout and the same ring on the sail; both
        // vectors are appended to.
        void GetOutlines(std::vector<Point2d>& outline2d, std::vector<Point3i>& outline3d) const;
        // The part of a layout path (read as (x, z)) lying on this panel, mapped onto
        // the sail through the developed triangles. Unless keepInsideEnds holds for an
        // end that lay inside the panel, each end is carried out to outline3d, a tape
        // of width >= 1 with its whole width. An end whose two last points coincide
        // has no direction and is left where it mapped.
        std::vector<Point3d> MapPathTo3D(Point3d* path, int n, std::vector<Point2d> outline2d,
                                         std::vector<Point3i>& outline3d, int width, bool keepInsideEnds) const;
        // Draws the panel in the plane y = 0 of the current OpenGL context.
        void DrawGL(bool extraLines) const;
        // Appends the panel as one flat triangle fan.
        void GetFlatModel(Model3D& model) const;
        // Line segment lists: two points per segment, (x, 0, y) in the layout.
        void GetOutlineLines(std::vector<Point3f>& lines) const;
        void GetSeamLines(std::vector<Point3f>& lines) const;
        void GetDetailLines(std::vector<Point3f>& lines, std::vector<Point3f>& edgeLines) const;
    };

    // A mark a reef, batten or spreader leaves on a panel; the position is in the
    // coordinates of its developed panel.
    struct MoldMark {
        Point2d position;
        int kind = 0;
        int number = 0;
        int panel = 0;
    };
    enum MarkKind : int {
        BattenLuffEnd = 1,
        BattenLeechEnd = 2,
        ReefLuffPoint = 3,
        ReefLeechPoint = 4,
        SpreaderMark = 5,
        VerticalBattenInnerEnd = 6,
    };

    // A fibre polyline handed to the mold, in layout coordinates.
    struct FiberData {
        std::vector<Point2d> points;
        int group = 0;
        int second = 0;
    };

    // What the framework's dynamic creation makes: no sail, no pattern.
    CVSPanelSailMold() : CVSPanelSailMold(nullptr, nullptr) {}
    // Nothing is developed until MakeMoldPanels. Neither the sail nor the pattern is
    // owned.
    CVSPanelSailMold(CBasicSail* sail, CSailCuttingPattern* pattern);
    ~CVSPanelSailMold() override;
    CVSPanelSailMold(const CVSPanelSailMold&) = delete;
    CVSPanelSailMold& operator=(const CVSPanelSailMold&) = delete;

    CBasicSail* GetBasicSail() const { return sail; }
    CSailCuttingPattern* GetPattern() const { return pattern; }
    std::vector<PanelData>& GetPanelData() { return panels; }
    const std::vector<MoldMark>& GetMarks() const { return marks; }
    const std::vector<FiberData>& GetFibers() const { return fibres; }
    const std::vector<Point2d>& GetLuffLine() const { return luffLine; }
    const std::vector<Point2d>& GetLeechLine() const { return leechLine; }
    const std::vector<Point2d>& GetFootLine() const { return footLine; }
    const std::vector<Point2d>& GetHeadLine() const { return headLine; }

    // Neither setter moves the panels: SetPanelPositioning (or MakeMoldPanels) does.
    std::vector<int> GetPanelSpacings() const { return spacings; }
    void SetPanelSpacings(std::vector<int> s) { spacings = std::move(s); }
    std::vector<bool> GetPanelSeamSplit() const { return seamSplits; }
    void SetPanelSeamSplit(std::vector<bool> s) { seamSplits = std::move(s); }
    bool GetUseLeechAlignment() const { return useLeechAlignment; }
    void SetUseLeechAlignment(bool on) { useLeechAlignment = on; }
    double GetPerimTolerance() const { return perimTolerance; }
    void SetPerimTolerance(double tol) { perimTolerance = tol; }

    // Develops the pattern again and rebuilds the mold panels from its cross panels,
    // the marks and the placement. Needs both the sail and the pattern.
    void MakeMoldPanels();
    // Places the panels from their spacings and rebuilds the perimeter; nothing
    // without panels or while the spacings are not one fewer than the panels.
    void SetPanelPositioning();
    // The closed perimeter: foot, leech from its second point, head and luff backwards
    // without their last points; the last point repeats the first.
    std::vector<Point2d> GetMoldPerimeter() const;

    // ---- Marks, fibres and display.
    void AddReefPoints(CSailReefPoint& reef, int number);
    void AddBattenPoints(CSailBatten& batten, int index);
    void AddSpreaderPoints(Point3i point, int index);
    void ClearFibers() { fibres.clear(); }
    // Segments of the luff, leech, foot and head lines, and one segment per set seam
    // split, as (x, 0, y) pairs.
    void GetEdgeLines3D(std::vector<Point3f>& lines, std::vector<Point3f>& splitLines);

    // ---- Output: every seam-split group as a mould block, then the whole perimeter
    // ---- again.
    void WritePanelMold(panelWriter& writer);

    // ---- Tape panels of a UD-tape layout laid on the mold: new fibre panels (the
    // ---- caller's) appended to out, one per mold panel or one per seam-split mould;
    // ---- a hidden group is skipped unless allGroups but keeps its number. Panels
    // ---- already in out are left as they were.
    void DevelopUDTapePanels(std::vector<FiberPanel2d*>& out, CUDTapeLayout* layout, CUDTapeMachine* machine,
                             bool allGroups);
    void DevelopUDTapePanelsAligned(std::vector<FiberPanel2d*>& out, CUDTapeLayout* layout,
                                    CUDTapeMachine* machine, bool allGroups);
    // The moulds' tape material, every group counted; nothing without the layout's
    // machine in the library.
    void UpdateTapeMaterials(CUDTapeLayout* layout) override;

    // ---- The mold interface.
    void Serialize(CArchive& ar) override;
    Point3d GetHeadFwd() override;
    Point3d GetHeadAft() override;
    Point3d GetTack() override;
    Point3d GetClew() override;
    void GetLuffAt(Point3d& p) override;
    Point3d GetLuffAt(double pos) override;
    void GetLeechAt(Point3d& p) override;
    Point3d GetLeechAt(double pos) override;
    void GetFootAt(Point3d& p) override;
    Point3d GetFootAt(double pos) override;
    double GetLuffLength() override;
    double GetFootLength() override;
    std::list<BezierCurve*>& GetLeechCurve() override { return leechCurve; }
    std::list<BezierCurve*>& GetLuffCurve() override { return luffCurve; }
    using CSailMold::GetReefPoints;
    bool GetReefPoints(int number, double& luffPos, double& leechPos, Point3i& luffPt, Point3i& leechPt) override;
    bool GetBattenPoints(int index, Point3i& luffEnd, Point3i& leechEnd) override;
    bool GetBattenPoints(int index, double& luffPos, double& leechPos) override;
    bool GetSpreaderMark(int index, Point3i& p) override;
    // The flat mold has no depth: every point lies on it, unchanged.
    bool ComputeOffset(Point3d&) override { return true; }
    bool ComputeOffset(Point3i&) override { return true; }
    bool EdgeIntersectPlane(Point3d&, Point3d&) override { return false; }
    void EdgeIntersectsXZ(Point2d a, Point2d b, std::vector<Point2d>& hits) override;
    // The straight distance: the flat layout is not the sail's surface.
    double GetGeoDistance(Point3i a, Point3i b) override;
    // Null for nu or nv below 2.
    Point3i* GetMeshPoints(int nu, int nv) override;
    // Draws the panels, the perimeter and the seam splits; the batten, pattern and
    // detail-flag arguments have no meaning for a flat mold.
    void DrawGL(double lineWidth, bool battens, bool pattern, bool details, bool detailFlag) override;
    void SetPattern(CSailCuttingPattern* p) override { pattern = p; }
    void DevelopPanels(int) override {}
    void DoPostFiberFlips() override {}
    void BuildPanelSeams() override;
    void DrawFiberPathToPanels(Point3d*, int, int, int) override {}
    void DrawFiberPathToPanels(Point3i*, int, int, int) override {}
    // Stores the pieces of each path inside the perimeter as fibre polylines.
    void DrawFiberGroupToPanels(Point3d** paths, int count, int* counts, int group, int second) override;
    double ComputeArea() override;
    Point2d GetTranslateToTouchingOffset(Point2d a, Point2d b, EdgeEnum::EdgeType edge) override;
    int GetNumBattens() override;
    int GetNumReefPoints() override;
    int GetNumSpreaderMarks() override;
    void DrawKnockbackAndCutoutGL(double lineWidth) override;

protected:
    // Stores a fibre piece: two to four points need a length above 5 mm; points within
    // 10 units of their predecessor are dropped and the path smoothed twice.
    void AddFiberPoints(std::vector<Point2d>& points, int group, int second);
    // Mold panels first..last as one mould block; nothing for a range outside them.
    void WritePanelMold(panelWriter& writer, int first, int last);
    FiberPanel2d* DevelopUDTapePanelAligned(CUDTapeLayout* layout, CUDTapeMachine* machine, int first, int last,
                                            bool allGroups);
    void WriteTapePathsToPanel(CUDTapeLayout* layout, CUDTapeMachine* machine, bool allGroups,
                               FiberPanel2d* panel, std::vector<Point2d>& perimeter,
                               std::vector<std::vector<Point2d>>& outlines, PanelData* record);
    // The four lines around mold panels first..last; nothing for a range outside them.
    void RecalculatePerimeterPoints(int first, int last);
    // The lines around the whole stack, and the luff and leech curves from them.
    void RecalculatePerimeter();

private:
    // Heights (widths) as fractions of the corner-to-corner chords.
    double GetLuffPosAt(Point3i p);
    double GetLeechPosAt(Point3i p);
    double GetFootPosAt(Point3i p);
    void DeletePanels();
    // Gap i's line in the middle of the gap above mold panel i, cut to the luff and
    // leech lines.
    bool GetSplitLine(int i, Point2d& s, Point2d& e);
    // Looks for a batten end on panel i: its mark point, or the panel's top corner on
    // that side when the end lies on the seam above.
    bool FindBattenEnd(int i, Point3i end, bool luffSide, Point2d& q);
    // The luff and leech side of the scan of the marks of one number.
    struct MarkScan {
        bool luff = false;
        bool leech = false;
        Point3i luffPt;
        Point3i leechPt;
    };
    MarkScan ScanMarks(int number, int luffKind, int luffKind2, int leechKind);
    Point3i MarkLayoutPoint(const MoldMark& m) const;

    std::vector<PanelData> panels;
    std::vector<MoldMark> marks;
    std::vector<Point2d> luffLine;
    std::vector<Point2d> leechLine;
    std::vector<Point2d> footLine;
    std::vector<Point2d> headLine;
    std::vector<FiberData> fibres;
    CSailCuttingPattern* pattern = nullptr;
    CBasicSail* sail = nullptr;
    std::vector<int> spacings;
    std::vector<bool> seamSplits;
    bool useLeechAlignment = false;
    // Outward margin of the perimeter, model units (0.1 m).
    double perimTolerance = 10000.0;
    std::list<BezierCurve*> leechCurve;
    std::list<BezierCurve*> luffCurve;
};
