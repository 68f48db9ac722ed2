// The flat panel of radial, fan-cut and vertical layouts: a gore between two runs of
// points on the sail, the left run (luff extras, the left edge, a second left part,
// then the top) and the right run (leech extras, the bottom, bottom extras, the right
// edge, then a right part that continues it or forms the top). Both runs start at the
// foot side and go up. The panel keeps a cut, seam, tab and pre-seam line per edge
// index (0 bottom, 1 left, 2 top, 3 right, 4 extra, 5 second extra, 6 a slot no
// builder fills). Lengths are model units (1e-5 m).
#pragma once

#include "cutting/panels/Panel2d.h"

#include <map>
#include <vector>

class CrossPanel2d;
// Where a reinforcement patch sits (patches/PatchLocation.h).
namespace PatchLocation {
enum Type : int;
}
namespace Gdiplus {
class Graphics;
}

class RadialPanel2d : public Panel2d {
public:
    static constexpr int BOTTOM = 0;
    static constexpr int LEFT = 1;
    static constexpr int TOP = 2;
    static constexpr int RIGHT = 3;
    static constexpr int EXTRA = 4;
    static constexpr int EXTRA2 = 5;
    static constexpr int EXTRA3 = 6;
    static constexpr int kSlots = 7;
    // Points nearer than this (1 mm) to the point kept before them are dropped from
    // the left run and the right run's first setting.
    static constexpr int EDGE_TOL = 100;
    // How zone edges are shaped when the output outline is built; a host may set it.
    static int ZONE_EDGE_SHAPING_METHOD;

    // A shaped piece of the zone's boundary handed to the panel with the caller's code
    // of the edge it lies on.
    struct zone_edge {
        int edge = 0;
        std::vector<Point3i> points;
    };

    // An empty panel: no runs, no lines, every flag false; the flip and seam-side
    // settings taken from the global settings now.
    RadialPanel2d();
    // A deep copy of another radial panel (see CopyFromPointer).
    explicit RadialPanel2d(RadialPanel2d* other);
    ~RadialPanel2d() override;
    // A member-wise copy would leave two panels freeing the same arrays: panels are
    // copied through the pointer constructor.
    RadialPanel2d(const RadialPanel2d&) = delete;
    RadialPanel2d& operator=(const RadialPanel2d&) = delete;

    // ---- The 3D edge runs given by the zone development; each setter copies the
    // ---- points (the caller keeps its array) and keeps a point only when it lies
    // ---- farther than the setter's distance from the point kept before it.
    // Replaces the left run: the first point, every point more than 100 from the last
    // one kept, then the last given point written over the last one kept.
    void SetLeftPoints(Point3i* points, int n);
    // The same for the right run; null points or n = 0 change nothing.
    void SetRightPoints(Point3i* points, int n);
    // Appends a second left part from the second given point on (100 filter); the last
    // given point then ends the run.
    void AddLeftPoints(Point3i* points, int n);
    // Appends a right part (5 filter, from the first given point on) as the top when
    // top is set, else as a continuation of the right edge.
    void AddRightPoints(Point3i* points, int n, bool top);
    // Writes the top behind the left run (3 filter).
    void SetTopPoints(Point3i* points, int n);
    // Puts the bottom in front of the right run, which is refiltered at 5.
    void SetBottomPoints(Point3i* points, int n);
    // Inserts bottom extras behind the bottom, dropping points equal to their
    // predecessor.
    void AddBottomPoints(Point3i* points, int n);
    // Put the luff (leech) piece unfiltered in front of the left (right) run, whose
    // old points are refiltered at 100.
    void AddLuffExtra(Point3i* points, int n);
    void AddLeechExtra(Point3i* points, int n);
    // Keeps a copy of a zone-edge piece with its side code; nothing for null points or
    // fewer than two.
    void AddZoneEdgePoints3d(Point3i* points, int n, int side);

    // ---- Configuration for the panel's own development and output.
    void SetLeftCurved(bool on) { leftCurved = on; }
    bool GetLeftCurved() const { return leftCurved; }
    void SetRightCurved(bool on) { rightCurved = on; }
    bool GetRightCurved() const { return rightCurved; }
    void SetTriangularGaffHeadPanel(bool on) { triangularGaffHeadPanel = on; }
    bool GetTriangularGaffHeadPanel() const { return triangularGaffHeadPanel; }
    void SetLeftEdgeIsMitreZoneTop(bool on) { leftEdgeIsMitreZoneTop = on; }
    void SetRightEdgeIsMitreZoneTop(bool on) { rightEdgeIsMitreZoneTop = on; }
    void SetRightEdgeIsZoneBiSplit(bool on) { rightEdgeIsZoneBiSplit = on; }
    void SetBottomEdgeAlignmentForce(bool on) { bottomEdgeAlignmentForce = on; }
    bool GetBottomEdgeAlignmentForce() const { return bottomEdgeAlignmentForce; }
    void SetTopEdgeIsZoneRight(bool on) { topEdgeIsZoneRight = on; }
    bool GetTopEdgeIsZoneRight() const { return topEdgeIsZoneRight; }
    void SetExtraIsZoneTop(bool on) { extraIsZoneTop = on; }
    bool GetExtraIsZoneTop() const { return extraIsZoneTop; }
    // The left side is a piece of the zone's luff side with the panel's seam appended
    // above it (the extra edge): the panel is aligned on that seam, not on the piece.
    void SetAlignOnLeftSeam(bool on) { alignOnLeftSeam = on; }
    // The mirror: the right side is a piece of the zone's leech side with the seam
    // appended above it; only the alignment on the second edge alone takes that seam.
    void SetAlignOnRightSeam(bool on) { alignOnRightSeam = on; }
    // The surface angle the panel is developed on (radians).
    void SetSurfaceAlpha(double alpha) { surfaceAlpha = alpha; }
    double GetSurfaceAlpha() const { return surfaceAlpha; }
    // Which stored width or excess the edge of that key (1 to 4) uses.
    void SetSeamAssignment(int edgeKey, PanelEnums::EnumSeamWidthAssignment value) { seamAssignments[edgeKey] = value; }
    // The assignment of the edge key; none when it was not set.
    PanelEnums::EnumSeamWidthAssignment GetPanelSeamAssignment(int edgeKey) const;

    // ---- Role flags: the setters without an argument only ever set their flag.
    void SetTopAsRight() { topAsRight = true; }
    bool GetTopAsRight() const { return topAsRight; }
    void SetExtraAsFoot() { extraAsFoot = true; }
    void SetExtraLeech() { extraLeech = true; }
    void SetTopAsLuff() { topAsLuff = true; }
    void SetTriDevelUseGeo(bool on) { triDevelUseGeo = on; }
    // Whether the development lays its triangles along geodesics (the zone builders' choice).
    bool GetTriDevelUseGeo() const { return triDevelUseGeo; }
    void SetSpinFlip() { spinFlip = true; }
    bool GetSpinFlip() const { return spinFlip; }
    void SetFlipped(bool on) { flipped = on; }
    bool GetFlipped() const { return flipped; }
    bool GetValidPly() const { return validPly; }
    bool GetPly3dDone() const { return ply3dDone; }
    bool GetPlyAlignRight() const { return plyAlignRight; }
    void SetCorvintPatch() { corvintPatch = true; }

    // ---- The runs as given (the panel's own arrays, not copies) and their counters.
    Point3i* GetPoints3dEdge1(int& n);
    Point3i* GetPoints3dEdge2(int& n);
    int GetNumEdge1Points() const { return static_cast<int>(edge1.size()); }
    int GetnRightExtra() const { return nRightExtra; }
    int GetnBottomExtra() const { return nBottomExtra; }
    // Copies of the second ply's outline and edges on the sail.
    std::vector<Point3i> GetPlyOutlinePoints3d() const { return plyOutlinePoints3d; }
    std::vector<Point3i> GetPlyEdge1Points3d() const { return plyEdge1Points3d; }
    std::vector<Point3i> GetPlyEdge2Points3d() const { return plyEdge2Points3d; }
    const std::vector<zone_edge>& GetZoneEdges() const { return zoneEdges; }

    // ---- Panel interface (the interface's other forms of these names stay in view).
    using Panel2d::AddDetailLine;
    using Panel2d::AddEdgeDetailLine;
    using Panel2d::DevelopPanel;
    using Panel2d::GetSeam;
    // Lays the panel flat (RadialPanel2dDevelop.cpp): the two runs brought to one count,
    // the strip of triangles between them unfolded from lengths on the surface, runs
    // ending within 5 units sharing one flat top corner. Keeps the surface and the
    // spinnaker flag and marks the seams unbuilt; without both runs nothing is laid.
    void DevelopPanel(bool, SailSurface& surface, bool spin, bool gaff) override;
    Point2d* GetLeft2d(int& n) override;
    Point3i* GetLeft3d(int& n) override;
    Point2d* GetRight2d(int& n) override;
    Point3i* GetRight3d(int& n) override;
    Point3i* Get3dBottomPoints(int& n) override;
    Point3i* Get3dTopPoints(int& n) override;
    // Polyline lengths of the slot's cut and seam line; 0 below two points.
    double GetEdgeLength(int edge) override;
    double GetSeamLength(int edge) override;
    // A new array: the left run up, then the right run down.
    Point3i* GetOutline3D(int& n) override;
    // The developed triangles' summed area (square model units); 0 undeveloped.
    double GetArea() override;
    // The depth of one cut line from its chord, rounded: the top (or extra, or bottom)
    // of a panel on the luff and the leech or foot, else the right (which non-zero) or
    // left edge.
    int GetCurve(int which) override;
    Point2d* GetCutPoints(int edge, int& n) override;
    // Radial panels give their seams through GetSeam.
    Point2d* GetSeamPoints(int edge, int& n) override;
    Point2d* GetSeam(int edge, int& n) override;
    // A two-point detail line, mirrored about the flip reference while the panel's
    // output is mirrored.
    void AddDetailLine(Point2d a, Point2d b) override;
    Point3i* GetPoints3d(int& n) override;
    Point3i* GetTris(int& n) override;
    Point2d* GetPoints2d(int& n) override;
    // The radial panel keeps the mesh it developed.
    void Replace3DPoints(Point3i*, int) override {}
    // The extra edges on the sail: pointers into the developed points, not the
    // caller's; valid until the next development.
    Point3i* GetExtra3d(int& n) override;
    Point3i* GetExtra3d2(int& n) override;
    // Whether the extra edges belong to the right side: there is no second left part.
    bool IsExtraRight() override { return nLeftExtra <= 0; }
    bool IsExtra2Right() override { return nLeftExtra <= 0; }
    int GetNumValidCuts() override;
    // The seven cut lines (or, with the flag, the lines as they were before the seams
    // offset them) chained into one closed outline; empty when they do not chain. The
    // unflipped form undoes the mirror of a mirrored output.
    std::vector<Point2d> GetCutPerimeter(bool usePreSeamCuts, int) override;
    std::vector<Point2d> GetCutPerimeterUnFlipped(bool usePreSeamCuts, int) override;

    // ---- Size of the aligned panel (the mitre generators measure trial panels by it).
    // The extent across (y) of the seven cut lines after the cut lines alone are turned
    // to the alignment (the whole panel is turned first); a mirror panel measures its
    // source's cut lines. Truncated; 0 without a cut-line point.
    int GetWidth() override;
    // The extent along the top cut line's direction (or x) of the first five cut lines,
    // after the same turns. Truncated; 0 without a cut-line point.
    int GetLength() override;

    // ---- Per-edge lines (the panel's own, not copies; null with n = 0 for an index
    // ---- outside 0 .. 6 or an edge without one).
    virtual Point2d* GetCut(int edge, int& n);
    // Takes the array over for an index 0 .. 6; another index leaves it the caller's.
    void SetCut(int edge, Point2d* points, int n);

    // Takes over the developed mesh of the mirror-image panel source, turned into this
    // panel's mirrored frame about matching anchors, with the source's runs and cut
    // lines (which then give the width and length). Both panels are developed.
    virtual void Replace3DPoints(RadialPanel2d* source);
    // An edge detail line in the panel's coordinates; takes the caller's new[] array
    // over and mirrors it while the output is mirrored. It joins the edge detail lines
    // (the knockback cut-outs' material) while the settings cut knockback cut-outs,
    // else the detail lines.
    virtual void AddEdgeDetailLine(Point2d* points, int n);
    // Cuts the knockback cut-out lines into the panel (as every panel does) and marks
    // them cut, so that the output does not cut them a second time.
    bool TrimKnockbackCutout(int index, bool trimOthers, bool trimThis) override;
    using Panel2d::TrimKnockbackCutout;

    // ---- Measures.
    // The mean of the first and last points of every cut line; (0, 0) without any.
    Point2d GetCentroid();
    // A foot panel whose bottom is longer than its right side (its left, when the top
    // serves as the right).
    bool GetIsRadialFoot();
    // Mean of the developed points on the sail; (0, 0, 0) without any.
    Point3d GetCentroid3d();
    // The angle at a between ab and ac (radians): pi for a degenerate corner.
    static double GetTriangleAngle(Point3i a, Point3i b, Point3i c);

    // ---- Seam arrangement (the parasail reinforcement pairs its panels by it).
    // Whether every slot has a seam line here exactly when it has one on other.
    bool GetHasSameSeamArrangement(RadialPanel2d* other) const
    {
        for (int slot = 0; slot < kSlots; ++slot)
            if ((seams.counts[slot] > 0) != (other->seams.counts[slot] > 0))
                return false;
        return true;
    }

    // ---- Seam widths per edge (RadialPanel2dSeamWidths.cpp). The per-panel
    // ---- assignment decides every edge once it holds any entry; otherwise the
    // ---- panel's edge flags choose the width.
    // False while no assignment was set; else value is the edge's width value (none
    // for an edge the assignment leaves out).
    bool GetPanelSeamAssignment(int edge, PanelEnums::EnumSeamWidthAssignment& value);
    PanelEnums::EnumSeamWidthAssignment GetSeamWidthBottomType() override;
    PanelEnums::EnumSeamWidthAssignment GetSeamWidthTopType() override;
    PanelEnums::EnumSeamWidthAssignment GetSeamWidthLeftType() override;
    PanelEnums::EnumSeamWidthAssignment GetSeamWidthRightType() override;
    PanelEnums::EnumSeamWidthAssignment GetSeamWidthExtraType() override;
    PanelEnums::EnumSeamWidthAssignment GetSeamWidthExtraType2() override;
    double GetSeamWidthBottom() override;
    double GetSeamWidthTop() override;
    double GetSeamWidthLeft() override;
    double GetSeamWidthRight() override;
    double GetSeamWidthExtra() override;
    double GetSeamWidthExtra2() override;
    // A radial seam whose end width differs from its start: the end width goes into
    // taper.width and the answer is true; taper is untouched otherwise.
    bool GetSeamWidthLeftTaperEnd(CPanelSeamTaper& taper);
    bool GetSeamWidthRightTaperEnd(CPanelSeamTaper& taper);
    // Summed length of the seam lines whose edge takes that width value; a spinnaker
    // panel mirrored for the other half counts its left and right seams the other way.
    double GetTotalSeamLength(PanelEnums::EnumSeamWidthAssignment value) override;

    // ---- The whole finished panel moved or mirrored, and the seam edge of a mirrored
    // ---- copy cut back (RadialPanel2dMoves.cpp). Developed points never move.
    // The right (extra) edge's seam line becomes its cut line again, the corners the
    // old allowance added to the neighbours are dropped, and the edge is built anew
    // with the flags and radial widths as a mirrored copy sees them.
    void TrimRight();
    void TrimExtra();
    // Mirrors every line, detail line and text to x' = ref.x - x about the reference
    // it answers (the right cut line's last point on a panel that is not mirrored for
    // output, else the flip reference) and toggles the flipped state.
    virtual Point2d Flip();

    // Sewing marks: ticks along the sewn edges, on the side the neighbour lies.
    void AddSewingMarkDetail();
    // x' = 2 x0 - x for every line, detail line and text.
    void MirrorX(int x0);
    // x' = -x for the cut, pre-seam, seam and tab lines only.
    void FlipX();
    // Moves every line, detail line, text and picture by -d.
    virtual void Translate(Point2d d);
    // Turns every line, detail line, text and picture counter-clockwise about centre.
    void Rotate(double angle, Point2d centre);

    // ---- Output alignment (RadialPanel2dAlign.cpp): the panel is turned so that its
    // ---- reference edges (or their mid-line) lie along x before it is laid out.
    // The two cut slots the alignment measures from.
    void GetAlignmentEdges(int& first, int& second) override;
    void DoAlignment() override;
    // Moves a flipped or spun panel to its fixed corner the first time only, aligns it,
    // and gives the angle (degrees) the writers turn it by; a panel placed from its
    // mirrored side moves offset.x by the translation between its left and right
    // edges' starts.
    virtual void DoAlignmentRotTrans(double& angle, Point2d& offset, Point2d& translation);
    // The box of the turned end points of every cut line (inner points are not looked
    // at); min stays at the int maximum and max at the int minimum without any line.
    void ComputeFileMinMax(Point2d& min, Point2d& max);
    // In a vertical zone only: where next is written, from where this panel was, so
    // that next's first reference edge lies 50 mm beside this panel's second, away from
    // this panel. Both panels are aligned. False, offset untouched, in any other zone
    // style, for a panel of another kind, or when either edge has no cut line.
    bool GetPositioningOffset(Panel2d* next, PanelEnums::EnumZoneStyle_t style, Point2d& offset) override;

    // ---- Output outline, seams and edge line access (RadialPanel2dOutput.cpp,
    // ---- RadialPanel2dEdgeLines.cpp, RadialPanel2dTabling.cpp).
    // Cuts the developed points into the seven cut lines, closes the outline with
    // two-point lines, turns a panel lying on its side, shapes the zone edges, keeps the
    // pattern's excess and tabling widths and the seam record, and smooths sharp
    // corners. A panel without developed points keeps everything as it was.
    void BuildOutputSimple(CSailCuttingPattern* pattern, CPanelSeamData seamRecord) override;
    void BuildSeams() override { BuildSeams(true); }
    // Keeps the cut lines as they were, builds every edge's seam (twice for an English
    // seam, first at half width), cuts the foot corner, the tablings and the sewing
    // marks, and mirrors the panel for output when flip and the settings ask it.
    virtual void BuildSeams(bool flip);
    // Cuts the polyline where the segment a-b crosses it, keeping the end (or start)
    // part; false, the line unchanged, when they do not cross.
    static bool TruncateEdgeToLine(Point2d** line, int& count, Point2d a, Point2d b, bool keepEnd);
    // The cut line becomes the chord from its first to its last point.
    void MakeCutFlat(int edge);
    // The cut line touching this edge's last (first) point at one of its ends within
    // 0.1 mm; reversed tells that it runs against the walk. -1 for none.
    int GetNextEdge(int edge, bool& reversed);
    int GetPrevEdge(int edge, bool& reversed);
    // The same walk (0.01 mm for the next edge, 0.1 mm for the previous one); point is
    // the touching line's point next to the shared corner.
    int GetNextEdge(int edge, Point2d& point);
    int GetPrevEdge(int edge, Point2d& point);
    // The state before the seams were built: the kept cut lines back, their seam lines
    // and every tab line gone, the cut lines without a kept copy emptied.
    void RevertPreSeam();
    // The developed left (right) run below the height of point, ended on its last
    // segment at the sail distance of point; empty outside the run's heights.
    std::vector<Point2d> CutLeftEdgeBelowZ(Point3i point);
    std::vector<Point2d> CutRightEdgeBelowZ(Point3i point);
    // The panel's run point (of six near its ends) nearest to point: 1 on the left run,
    // 2 on the right run, 0 when it is point itself or the runs are too short.
    int FindReferencePoint(Point3i point, int edge, Point3i& reference);
    // A zone-edge piece developed beside a geodesic between the panel's reference
    // points (one) or beside the panel's run it starts along (two), fitted from start to
    // end; a new array, null when no companion is found.
    Point2d* RotateTo2DMethodOne(CBasicSail* sail, int edge, Point2d start, Point2d end, Point3i* points, int count,
                                 int& resultCount);
    Point2d* RotateTo2DMethodTwo(CBasicSail* sail, Point2d start, Point2d end, Point3i* points, int count,
                                 int& resultCount);
    // Where the written panel ends for the next one: x at the aligned bottom's last
    // point (or the aligned cut lines' far side; the near side for a mirrored panel),
    // less the alignment's translation, and the highest aligned y (at least 0).
    Point2d ComputeFileExtent(Point2d offset) override;
    // (min y, max y) of the first five cut lines, both starting at 0.
    Point2d GetMinMaxY();
    // One line "index (x, y, z)" per developed point on the sail.
    void Dump3dPoints(FILE* file) override;
    // The cut lines as one outline, each piece on "cut" with its edge's code: bottom
    // back, luff extension, left, the extra edge where it lies, top, right back, leech
    // extension back.
    virtual void WriteOutline(panelWriter& writer, int* edgeCodes);
    // The pieces of a window cut from the lowest slot on, each next one the line
    // touching the last one's end, turned to continue it.
    void WriteOutlineContinuous(panelWriter& writer, int* edgeCodes);

    // ---- Writing to a cutting file and the label (RadialPanel2dWrite.cpp). Layers:
    // ---- "cut" for the outline, "plot" (while seams are plotted for good and for the
    // ---- temporary plot) or "ref" for seams, tablings and details, "diamond" for
    // ---- point marks, "label", "jobNum" and "details" for texts.
    using Panel2d::Write;
    // One pattern "Panel <name>": aligned and placed (about its centre when the writer
    // asks), its outline, reference lines, label, job text, details, edge detail lines
    // and detail texts. Knockback cut-out lines the zone has not cut yet are cut out of
    // the written outline. The panel is left exactly as it was, so that writing it
    // again gives the same output. A panel cut by windows writes its pieces instead,
    // each under its own name. Answers the file extent (value only passes on to the
    // pieces).
    Point2d Write(panelWriter& writer, const char* name, Point2d offset, bool endPattern, int value) override;
    // The plain pattern of a second-ply piece under name as given: its outline, seam
    // lines and label.
    void WriteSimple(panelWriter& writer, const char* name, Point2d offset);
    // The name along the edge the panel is best read by (bottom, right seam or left
    // cut), or, on a ply aligned bottom to top or a Corvin patch, along its lowest
    // long edge running across; nothing when the chosen edge has no cut line.
    void WritePanelLabel(panelWriter& writer, const char* name);

    // ---- Drawing (RadialPanel2dDraw.cpp).
    // The panel's cut lines in their slots' colours, its seam and tabling lines in red
    // and its details in blue (a one-point detail as a small circle), at origin with
    // scale pixels per model unit, y up; the device context's pen is put back.
    void DrawDevelopedPanel(CDC* dc, Point2i origin, double scale);
    // The panel view of a width x height area once the seams are built: the developed
    // triangles (in red) and their side view on the sail (in black) fitted to the area,
    // then the outline (the window pieces in the panel's place) fitted to the mesh, or
    // on its own to the area; zoom scales the fit. A mesh or outline without extent
    // is not drawn.
    void Draw(CDC* dc, int width, int height, Point2i origin, double zoom) override;
    // The cut outline in red on a printed sheet at origin and scale (mirrored with
    // flip), and a second-ply piece's label, centred on the middle point of the edge it
    // was cut along (RadialPanel2dPrint.cpp).
    void DrawPrintout2D(Gdiplus::Graphics& graphics, Point2i origin, double scale, bool flip, CString label);

    // ---- Sail geometry carried into the developed panel (RadialPanel2dMapping.cpp).
    using Panel2d::find2d_from_3d_triangle;
    using Panel2d::UpdateFoot;
    // The flat place of a sail point: the first triangle whose side view (x, z) holds
    // the point strictly inside, met by the point's depth line, lays it off from the
    // corner that sees it at the larger angle. tri receives the triangle's indices.
    bool find2d_from_3d_triangle(Point3i p, Point2d& out, Point3i& tri) override;
    // The quicker form: a shorter depth line, no fallback for a triangle the line
    // misses, and a little slack in the final check.
    bool find2d_from_3d_triangle_fast(Point3i p, Point2d& out) override;
    // Whether the side view (x, z) of the point lies inside the runs' outline.
    bool inside_test(Point3i p) override;
    // Lays a foot panel's bottom out again from start as the sail's side profile
    // (plan length against height); a spinnaker's panel keeps its bottom.
    virtual void UpdateFoot(CBasicSail* sail, Point2d start);
    // which non-zero: how far the last bottom point moved by UpdateFoot; 0: the first
    // bottom point. point stays as given on a panel without a bottom on the foot.
    void GetFootPoint(int which, Point2d& point);

    // ---- Second plies of reinforcement patches, window cut-outs and detail copies
    // ---- (RadialPanel2dPly.cpp).
    // Takes a developed cross panel over as a radial panel of a window layout: its base
    // state and fresh copies of its four cut, seam and tabling lines; no runs and no
    // mesh; marked fan-cut radial. A null panel changes nothing.
    void CopyFromCrossPanelPointer(CrossPanel2d* cross);
    // Cuts this copy of a developed, seamed panel down to the ply of a patch: the seams
    // are undone, the panel is laid along alignLine (the previous ply's far edge, or the
    // patch's own edge for the first panel) and its edges are cut to the patch outline,
    // whose crossing becomes the ply's cut edge. Answers a new[] array (the caller's) of
    // outCount points: this ply's far edge for the next panel. Null with outCount 0 for
    // a null line, a missing aligned or opposite edge, an outline that does not cross the
    // edges, or pieces of fewer than two points; the panel may then be moved already.
    Point2d* MakeSecondPly(Point2d* alignLine, int alignCount, bool alignLeft, Point2d* outline, int outlineCount,
                           int& outCount, Point3i startPoint, bool firstPanel, bool lastPanel,
                           PatchLocation::Type location);
    // Replaces the ply's sail mesh for the 3D view by the part of its runs on the
    // reference side of the patch outline, closed along the outline. Unchanged when the
    // outline has fewer than two points or does not cross both runs.
    void TrimSecondPlyToOutline3D(Point3i* outline, int count, Point3i reference);
    // The edges cut at the window outline (given as the panel lay before any mirror of
    // its output): piece 0 keeps each edge from its start up to the window, any other
    // piece from the window to the edge's end, and the window's stretch inside the
    // panel closes the piece. False when fewer than three edges remain.
    bool CutWindowPanel(std::vector<Point2d>& window, int index) override;
    // This panel's detail lines and texts replaced by copies of the given ones (the
    // point marks cleared; a text of 30 characters or more dropped).
    void CopyExtras(std::vector<Panel2d::extra_line*> lines, std::vector<Panel2d::extra_text*> texts);
    void CopyExtras(const RadialPanel2d& other);

    // ---- Details designed on the sail carried onto the developed panel, and ticks
    // ---- along its sail edges (RadialPanel2dDetails.cpp). A sail point counts when it
    // ---- lies inside the runs' outline and maps into the developed strip; anything
    // ---- else is dropped quietly. Marks given in the panel's own frame are mirrored on
    // ---- arrival while the output is mirrored (the two-point line, the texts and the
    // ---- edge lines), or mirrored or spun (polylines, point marks and pictures).
    using Panel2d::AddDetailCross;
    // The line's points on the panel, in order, as one detail line.
    void AddDetailLine(Point3i* points, int n) override;
    // Takes the new[] array over.
    void AddDetailLine(Point2d* points, int n) override;
    void AddDetailText(Point3i p, const char* text) override;
    void AddDetailText(Point2d p, const char* text) override;
    // The part of an edge line (a knockback or cut-out outline) on the panel; one that
    // has a single point on the panel is carried out to the sides it crosses there. The
    // caller's points are left as they are.
    void AddEdgeDetailLine(Point3i* points, int n) override;
    // Two lines of length size crossing at the point, upright and across.
    void AddDetailCross(Point3i p, double size) override;
    // A line of length b upwards and one of length a along +x from the point.
    void AddDetailL(Point3i p, double a, double b) override;
    // A tick of length into the panel across its leech (luff, foot, head) run where the
    // sail point lies along it, on a panel with that edge flag; the text beside the
    // leech, luff and foot ticks.
    void AddDetailLeech(Point3i p, double length, const char* text) override;
    void AddDetailLuff(Point3i p, double length, const char* text) override;
    void AddDetailFoot(Point3i p, double length, const char* text) override;
    void AddDetailHead(Point3i p, double length, const char* text) override;
    // One-point marks where the polyline crosses the right run and then the left run
    // (each when asked), set onto that side's seam line when it lies within 5 mm.
    void AddDetailPointSeamIntersect(Point3i* points, int n, bool left, bool right) override;
    // Takes the picture over.
    void AddPanelRasterImage(PanelRasterImage* image) override;

protected:
    // ---- The development's steps (RadialPanel2dDevelop.cpp).
    // Drops repeated points at the right run's start, equalises the runs and builds the
    // developed points (left run, then right run) and the strip's triangles: a fan from
    // one point when the runs start within 5 units, else rows between the runs.
    void build_triangles();
    // Unfolds the triangles in their order; the flags are not used.
    void develop(SailSurface& surface, bool, bool);
    // Add points to the shorter run until both runs hold the same count.
    virtual void add_edge1points();
    virtual void add_edge2points();
    // Drop each point equal to the one after it from the left (right) run.
    void RemoveDuplicates1();
    void RemoveDuplicates2();

    // ---- Seam and cut line builders (RadialPanel2dSeams.cpp): the edge's cut line
    // ---- becomes its seam line, a new cut line lies outside it by the edge's width,
    // ---- and the neighbouring cut lines are carried to the new corners.
    virtual void build_bottom();
    virtual void build_top();
    virtual void build_left();
    virtual void build_right();
    virtual void build_extra();
    virtual void build_extra2();
    // The new cut line of a slot whose cut line has just become its seam line: the seam
    // projected along the taper (at width, flip as ProjectTaperedSeam takes it) when a
    // taper is given and set, else, or when that leaves fewer than two points, the seam
    // offset by offset all along.
    std::vector<Point2d> AllowanceCutLine(int slot, double width, const CPanelSeamTaper* taper, bool flip,
                                          double offset);
    // The allowance of the left or extra edge where it spans the gaff throat, built by
    // BuildLeftThroat between the edge before it and the right edge, w8 below the throat
    // and w9 above. The throat is the left run's point nearest the throat point, the
    // run taken from first on (none for a first below 0) and one place on when the edge
    // before has a seam (its builder put a corner in front); once an English seam has
    // laid the left seam, the line's sharpest corner. True when the edge is settled,
    // built or left as it is where the throat does not fall inside it; false to lay the
    // larger width along it all.
    bool BuildAtThroat(int slot, int before, int first, double w9, double w8);
    // Turns the panel so its reference direction lies along x; answers the angle
    // (radians). Without a cutting pattern nothing moves. cutsOnly turns just the cut
    // lines (and the window cut children).
    virtual double do_alignment(bool cutsOnly);
    // The alignment mode do_alignment applies (0 mid-line, 1 first edge, 2 second edge).
    int AlignmentMode() const;
    // Cut the polyline in place at p from its end (start): the points beyond (before)
    // p along its main axis go and p takes the free end.
    static void trim_seam_end(Point2d* points, int& count, Point2d p);
    static void trim_seam_start(Point2d* points, int& count, Point2d p);
    // The first cut line (in slot order, skip left out) that starts, else ends, within
    // 0.1 mm of point; false without one.
    bool FindNeighbouringCutAndIndex(Point2d point, int skip, int& edge, bool& atEnd);

    // Copies another radial panel's state onto this freshly built one: the base state,
    // then deep copies of its runs, developed points, triangles and lines.
    void CopyFromPointer(RadialPanel2d* other);
    // The 3D polyline of an edge index, as the edge's getter gives it (the extras'
    // points are the panel's own, the others new).
    Point3i* GetEdgePoints3d(int edge, int& n);
    // Seven slots each, the panel's own tables.
    using Panel2d::get_cuts;
    using Panel2d::get_seams;
    using Panel2d::get_tabs;
    Point2d** get_cuts(int* n, int** counts) override;
    Point2d** get_seams(int* n, int** counts) override;
    Point2d** get_tabs(int* n, int** counts) override;

    // One owned line per slot with its count; counts and pointers change together.
    struct LineTable {
        int counts[kSlots] = {};
        Point2d* lines[kSlots] = {};
        LineTable() = default;
        ~LineTable() { Clear(); }
        LineTable(const LineTable&) = delete;
        LineTable& operator=(const LineTable&) = delete;
        void Clear();
        void Set(int slot, Point2d* points, int n);
        // Deep copies of other's lines; a slot with no points gets null.
        void CopyFrom(const LineTable& other);
    };

    // ---- Size of the aligned panel: the panel and its cut lines turned for measuring;
    // ---- a mirror panel's lines stand in kept while its source's are measured.
    bool AlignForSize(LineTable& kept);
    void RestoreSizeLines(bool swapped, const LineTable& kept);

    // Mirrors x about the flip reference.
    Point2d Mirrored(Point2d p) const { return Point2d(flipReference.x - p.x, p.y); }
    // The mark rule of 2D details: the panel's output is mirrored now.
    bool MirrorsFlipped() const { return flipPanel && flipped; }
    bool MirrorsFlippedOrSpun() const { return flipPanel && (flipped || spinFlip); }
    // The developed point count of the two runs.
    int DevelopedCount() const { return static_cast<int>(edge1.size() + edge2.size()); }
    // Frees the developed points of the base part.
    void FreeDevelopedPoints();
    // n developed points on the sail from first on, the panel's own; null (n kept)
    // when they are not there.
    Point3i* OwnRange(int first, int& n);

    Point2d footShift{0.0, 0.0};
    std::vector<Point3i> edge1;
    int nLeft = 0;
    int nLeftExtra = 0;
    std::vector<Point3i> edge2;
    int nBottom = 0;
    int nRightTop = 0;
    int nRightExtra = 0;
    int nBottomExtra = 0;
    int nLuffExtra = 0;
    int nLeechExtra = 0;
    bool topAsRight = false;
    bool extraAsFoot = false;
    bool extraLeech = false;
    bool topAsLuff = false;
    bool rightEdgeReassigned = false;
    bool alignTranslated = false;
    bool rightExtraAdded = false;
    bool triDevelUseGeo = false;
    // Three developed point indices each (x, y, z are indices, not coordinates).
    std::vector<Point3i> tris;
    LineTable cuts;
    LineTable seams;
    // Indexed by tabling kind: 0 luff, 1 leech, 2 foot, 3 gaff; 4 .. 6 stay empty.
    LineTable tabs;
    bool spinnakerPanel = false;
    bool flipped = false;
    bool flipPanel = false;
    bool spinFlip = false;
    Point2d flipReference{0.0, 0.0};
    bool seamOnTop = false;
    CSailCuttingPattern* cuttingPattern = nullptr;
    SailSurface* surface = nullptr;
    bool seamsBuilt = false;
    bool validPly = false;
    bool ply3dDone = false;
    int plyCutEdge = -1;
    bool plyAlignRight = false;
    // Each cut line as it was before the seams offset it.
    LineTable preSeamCuts;
    Point2d replaceAnchor{0.0, 0.0};
    Point2d replaceSourceAnchor{0.0, 0.0};
    double replaceAngle = 0.0;
    bool pointsReplaced = false;
    // The mirror panel's cut lines, measured while pointsReplaced is set.
    LineTable sourceCuts;
    bool alignBottomToTop = false;
    bool triangularGaffHeadPanel = false;
    bool leftEdgeIsMitreZoneTop = false;
    bool rightEdgeIsMitreZoneTop = false;
    bool rightEdgeIsZoneBiSplit = false;
    bool bottomEdgeAlignmentForce = false;
    bool extraIsZoneTop = false;
    bool topEdgeIsZoneRight = false;
    int excludedAlignmentEdge = -1;
    bool alignOnLeftSeam = false;
    bool alignOnRightSeam = false;
    std::vector<Point3i> plyOutlinePoints3d;
    std::vector<Point3i> plyEdge1Points3d;
    std::vector<Point3i> plyEdge2Points3d;
    bool leftCurved = false;
    bool rightCurved = false;
    bool corvintPatch = false;
    std::vector<zone_edge> zoneEdges;
    // The knockback cut-out lines have been cut into the panel's lines.
    bool knockbackCut = false;
    double surfaceAlpha = 0.0;
    std::map<int, PanelEnums::EnumSeamWidthAssignment> seamAssignments;
    // ---- Output outline, seams and edge line access: the builder's own steps.
protected:
    void revert_pre_seams(bool keepUnbuilt);
    // Tab lines inside the panel along the sail's edges it lies on, slot by kind.
    void do_luff_tabling();
    void do_leech_tabling();
    void do_foot_tabling();
    void do_gaff_tabling();
    // The largest turn (radians) between consecutive segments; 0 below three points.
    static double MaxTurnAngle(const Point2d* points, int count);
    // A new array: every corner turning more than limit is replaced by points on a
    // smooth curve through the line on both sides of it.
    static Point2d* SmoothSharpCorners(Point2d* points, int count, double limit, int& newCount);
    // The build pass of every edge, in the order the corners depend on.
    void BuildEdgeSeams();
    // ---- Writing: the rules the cover and ply panels write by as well.
    // Where the label of a ply or cover piece goes: 50 mm in from the right end of its
    // lowest long edge running across (else its longest edge), inside the piece; angle
    // is set to the edge's direction. (0, 0), angle unchanged, without a cut line.
    Point2d GetLabelPositionUVSimple(double textHeight, double& angle);
    // The second code of each slot's "cut" pieces: which edges the cutter treats as the
    // panel's start and end.
    void GetOutputEdgeCodes(int* codes) const;
    // Every seam line, then the tab lines of the first tabSlots kinds, on layer.
    void WriteSeamAndTabLines(panelWriter& writer, char* layer, int tabSlots);
    // The corner of a foot panel cut square to its bottom seam.
    void CutFootCorner();
    // What output moves or cuts, kept and put back (cutting/panels/detail).
    struct KeptPlacement;
    // Each zone edge's cut line replaced by the zone-edge piece as it lies on the sail.
    void ShapeZoneEdges(CBasicSail* sail);
    // ---- Detail marks: the rules the edge ticks and seam marks share.
    // The developed points are there for both runs.
    bool HasDevelopedRuns() const;
    // The flat place of a sail point on the panel; false when it lies off the panel or
    // does not map.
    bool MapOntoPanel(Point3i p, Point2d& q);
    // The first developed index from first, of at most count, whose sail height reaches
    // z; -1 for none.
    int FirstReachingZ(int first, int count, double z) const;
    // The developed direction down the run at index k (towards k - 1), taken from the
    // run's next segment when k starts the run at runFirst; false for no direction.
    bool DownRun(int k, int runFirst, Point2d& u) const;
    // The developed right edge point for point with GetRight3d; empty when undeveloped.
    std::vector<Point2d> Right2dAlongRight3d() const;
    // Where the sail segment a-b crosses the left, else the right, edge, laid onto the
    // developed edge at the same length along it; false when it crosses neither.
    bool SideCrossing2d(Point3i a, Point3i b, Point2d& out);
};
