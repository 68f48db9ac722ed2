// The flat panel of a cross-cut layout, and of every other band of sail laid flat (batten
// and reef bands, picture panels, fanned edges): a strip of triangles between a bottom
// and a top edge on the sail, with a left (luff-side) and a right (leech-side) edge,
// developed onto the plane so that every triangle keeps the side lengths it has over
// the surface.
//
// Strip: the vertices hold the bottom edge (0 .. nB-1) and then the top edge; triangle
// 2k is (bottom k, bottom k+1, top k), triangle 2k+1 (bottom k+1, top k+1, top k), and
// a top one point longer closes with (bottom nB-1, top nT-1, top nT-2). The developed
// bottom edge starts at the origin and runs along +x, the top lies above it. Left and
// right edges run from bottom to top; edges are numbered 0 bottom, 1 left, 2 top,
// 3 right, tabling lines by kind 0 luff, 1 leech, 2 foot, 3 head.
//
// Arrays named for an edge in 2D or 3D (GetLeft2d, Get3dTopPoints, GetOutline3D) are new
// and the caller's; the working lines (GetCutPoints, GetSeamPoints, GetPoints2d ...) stay
// the panel's.
#pragma once

#include "cutting/panels/Panel2d.h"
#include "geometry/Point2i.h"
#include "geometry/Point3d.h"

#include <cstdio>
#include <string>
#include <vector>

class CBasicSail;
class CDC;
class CSailCut;
class CSailRadialCut;
class CSailZoneContents;
struct PrintEntityOutputData;
class RadialPanel2d;
class panelWriter;

class CrossPanel2d : public Panel2d {
public:
    // A piece of the panel cut off by a vertical, radial or fan seam of its zone.
    class vertical_panel;
    // A crossing of a patch outline with a cut line.
    struct EdgeInter;

    // ---- Construction and copies.
    // No strip; the seam side and the mirror of the output from the settings
    // ("SeamBottom", "PanelFlipped").
    CrossPanel2d();
    // Takes both arrays over: the points as the vertices on the sail, the triangles
    // (vertex index triples) as the strip. The developed vertices start at (0, 0).
    CrossPanel2d(Point3i* points, int count, Point3i* tris, int ntris);
    // A deep copy of a developed panel with its lines and seam record, but without its
    // sub-panels, number, spinnaker transform and measured cut lengths; the seam side
    // and the mirror are read from the settings again.
    explicit CrossPanel2d(CrossPanel2d* other);
    // Two panels never share their arrays: copies go through the pointer constructor.
    CrossPanel2d(const CrossPanel2d&) = delete;
    CrossPanel2d& operator=(const CrossPanel2d&) = delete;
    ~CrossPanel2d() override;

    // A panel of the full strip between two edges of equal counts (the bottom's points
    // first), both copied; null when the counts differ or are below two. No side edges.
    static CrossPanel2d* MakePanelFromEdges(Point3i* top, int ntop, Point3i* bottom, int nbottom);
    // The strip's triangles between a bottom of nb and a top of nt vertices (the bottom
    // first): full bands, one closing triangle for a top one point longer, and only
    // triangles whose vertices exist.
    static std::vector<Point3i> StripTriangles(int nb, int nt);

    // ---- The panel interface's operations.
    // Lays the strip flat with distances over the surface, then develops the left edge
    // (along the surface from the strip's base for a spinnaker, from the first band's
    // centre for a gaff sail, else by its own segments turned onto the developed
    // chord) and the right edge. The first argument carries nothing.
    void DevelopPanel(bool, SailSurface& surface, bool spin, bool gaff) override;
    // Builds the four cut lines again from the developed panel: the bottom and top from
    // the strip (a panel closing in a point on its left, with no left edge, gets the
    // bottom's first point in front of its top), the sides as developed; points closer
    // than 0.1 mm to their successor are dropped. Then keeps the pattern's excess and
    // tabling widths, the seam record and the pattern. A panel developed as a
    // spinnaker half gets the symmetric output instead.
    void BuildOutputSimple(CSailCuttingPattern* pattern, CPanelSeamData seams) override;
    // BuildOutputSimple, then the seams.
    void BuildPlotterOutput(CSailCuttingPattern* pattern, CPanelSeamData seams) override;
    Point2d* GetLeft2d(int& n) override;
    Point3i* GetLeft3d(int& n) override;
    Point2d* GetRight2d(int& n) override;
    Point3i* GetRight3d(int& n) override;
    // New arrays read from the strip; null with n = 0 without triangles. With a closing
    // triangle the bottom on the sail ends with the top's last vertex and the top on
    // the sail stops at its second-last, while the developed top ends with its last.
    Point3i* Get3dBottomPoints(int& n) override;
    Point3i* Get3dTopPoints(int& n) override;
    double GetEdgeLength(int edge) override;
    double GetSeamLength(int edge) override;
    // Sizes in whole model units, after the alignment step: the span in y from the
    // bottom cut line's lowest point to the top cut line's highest (the side lines'
    // without a top), and the span in x over all four cut lines.
    int GetWidth() override;
    int GetLength() override;
    // The span across the panel measured square to the bottom seam line's chord (the
    // bottom cut line's without one), from the bottom seam's lowest point (never above
    // the origin) to the top cut line's highest (never below it).
    int GetWidthInner() override;
    // New array: the 3D bottom, the right edge, the 3D top reversed and the left edge
    // reversed, joins kept.
    Point3i* GetOutline3D(int& n) override;
    // The developed strip's area.
    double GetArea() override;
    // The largest distance of the edge's seam line (its cut line without one) from its
    // chord, either side; edge 0 the bottom, any other the top.
    int GetCurve(int edge) override;
    // The panel's own line of that edge; null with n = 0 for another edge or before a
    // build.
    Point2d* GetCutPoints(int edge, int& n) override;
    Point2d* GetSeamPoints(int edge, int& n) override;
    Point2d* GetSeam(int edge, int& n, int sub) override;
    Point2d* GetSeam(int edge, int& n) override;
    Point2d Write(panelWriter& writer, const char* label, Point2d origin, bool endPattern, int material) override;
    Point2d ComputeFileExtent(Point2d) override;
    void AddDetailLine(Point3i* points, int n) override;
    // Takes the caller's new[] array over; n of 0 or less adds nothing.
    void AddDetailLine(Point2d* points, int n) override;
    // AddDetailLine(a, b, false).
    void AddDetailLine(Point2d a, Point2d b) override;
    void AddDetailText(Point3i p, const char* text) override;
    // A panel developed as a spinnaker also keeps the text at the mirrored place.
    void AddDetailText(Point2d p, const char* text) override;
    void AddEdgeDetailLine(Point3i* points, int n) override;
    void AddDetailCross(Point3i p, double size) override;
    void AddDetailL(Point3i p, double a, double b) override;
    void AddDetailLeech(Point3i p, double length, const char* text) override;
    void AddDetailLuff(Point3i p, double length, const char* text) override;
    void AddDetailFoot(Point3i p, double length, const char* text) override;
    void AddDetailHead(Point3i p, double length, const char* text) override;
    // A cross panel marks no seam crossings.
    void AddDetailPointSeamIntersect(Point3i* points, int n, bool, bool) override;
    // The cut, seam, tabling and detail lines fitted into width x height pixels at
    // origin and enlarged by scale, y up; nothing before the seams are built.
    void Draw(CDC* dc, int width, int height, Point2i origin, double scale) override;
    // The panel's own arrays, not copied.
    Point3i* GetPoints3d(int& n) override;
    Point3i* GetTris(int& n) override;
    Point2d* GetPoints2d(int& n) override;
    // A copy of the points becomes the vertices on the sail; another count is ignored.
    void Replace3DPoints(Point3i* points, int n) override;
    // A cross panel has no extra edges.
    double GetSeamWidthExtra() override;
    double GetSeamWidthExtra2() override;
    PanelEnums::EnumSeamWidthAssignment GetSeamWidthExtraType() override;
    PanelEnums::EnumSeamWidthAssignment GetSeamWidthExtraType2() override;
    int GetNumSubPanels() override;
    void SetSubPanelData(std::vector<PanelEnums::EnumPanelMaterial_t> materials,
                                 std::vector<PanelEnums::EnumMaterialAlignment_t> alignments, int first) override;
    double GetTotalSeamLength(PanelEnums::EnumSeamWidthAssignment type) override;
    bool find2d_from_3d_triangle(Point3i p, Point2d& out, Point3i& tri) override;
    bool find2d_from_3d_triangle(Point3i p, Point2d& out) override;
    void DoAlignment() override;
    void GetAlignmentEdges(int& a, int& b) override;
    // A sail point is never inside a cross panel.
    bool inside_test(Point3i p) override;
    void AddPanelRasterImage(PanelRasterImage* image) override;
    bool HasPanelRasterImages() override;
    bool HasPanelRasterImagesSubPanel(int sub) override;
    PanelRasterImage* FindPanelRasterImage(CString path, int sub) override;
    std::vector<Point2d> GetCutPerimeter(bool preSeam, int sub) override;
    std::vector<Point2d> GetCutPerimeterUnFlipped(bool preSeam, int sub) override;
    void GetSubPanelBoundingBox(int sub, Point2d& min, Point2d& max) override;
    int GetNumValidCuts() override;

    // ---- The cross panel's own data.
    // The cross panel's number, apart from the interface's.
    int GetPanelNumber() const { return crossPanelNumber; }
    void SetPanelNumber(int n) { crossPanelNumber = n; }
    int GetNumTris() const { return numTris; }
    Point3i* Get2dTris() const { return tris2d; }
    // The developed vertices themselves (no count, not copied).
    Point2d* Get2dPoints() const { return points2d; }
    double GetFootExcess() const { return footExcess; }
    Point2d GetFlipOrigin() const { return flipOrigin; }
    // As the four-argument constructor on an existing panel; frees what it replaces.
    void SetData(Point3i* points, int count, Point3i* tris, int ntris);
    // Copies of the left and right edges on the sail; null or no points leave the
    // edge empty.
    void SetLeftPoints(Point3i* points, int n);
    void SetRightPoints(Point3i* points, int n);
    // Take the arrays over as the developed vertices (and their count), or as the
    // developed left and right edges.
    void Set2DPoints(Point2d* points, int n);
    void Set2dEdgePoints(Point2d* left, int nleft, Point2d* right, int nright);
    // Takes the array over as the edge's cut line, points closer than 0.1 mm to their
    // successor dropped (the ends stay); for an edge above 3 the line is only freed.
    void SetCut(int edge, Point2d* points, int count);
    // The copy of the edge's cut line taken before the seams were added (own array).
    Point2d* GetPreSeamCutPoints(int edge, int& n);
    // New arrays of the developed bottom and top read from the strip.
    Point2d* Get2dBottomPoints(int& n);
    Point2d* Get2dTopPoints(int& n);
    // First and last points of the left and right cut lines; (0, 0) without one.
    Point2d GetCornerBottomLeft();
    Point2d GetCornerTopLeft();
    Point2d GetCornerBottomRight();
    Point2d GetCornerTopRight();
    // The mean of the ends of every cut line; (0, 0) without one.
    Point2d GetCentroid();
    void SetSpinFlip(bool on) { spinFlip = on; }
    // The contents that made the panel (not owned).
    void SetZoneData(CSailZoneContents* contents) { zoneData = contents; }
    CSailZoneContents* GetZoneData() const { return zoneData; }
    bool GetRightEdgeIsBottom() const { return rightEdgeIsBottom; }
    void SetRightEdgeIsBottom(bool on) { rightEdgeIsBottom = on; }
    void SetLeftEdgeIsMitreZoneTop(bool on) { leftEdgeIsMitreZoneTop = on; }
    // Shortens a band panel along its bottom and top edges by -start at the start and
    // -end at the end (values of 0 or more leave that end), re-triangulates it and
    // lays a geodesic as each shortened side; the developed vertices are left at zero.
    void ApplyNegativeExcess(CBasicSail* sail, int start, int end);

    // ---- Development onto the plane.
    // A spinnaker half: the strip and its left edge, the output then kept symmetric;
    // the right edge is not developed.
    void DevelopPanelSpin(SailSurface& surface);
    // Moves the top cut line's curvature into the bottom cut line: the top becomes its
    // chord, so the seam above is cut straight on this side.
    void Flatten(bool flatten);
    // Lays the developed bottom vertices 1 .. count-2 along the foot polyline laid flat.
    void UpdateFoot(Point3i* foot, int count);

    // ---- Plotter output.
    // The symmetric output of both halves built from the developed half.
    void BuildPlotterOutputSpin(CSailCuttingPattern* pattern, CPanelSeamData seams);
    // The developed half turned so that its centre-line chord stands up from the
    // origin, and mirrored about x = 0 into the whole panel.
    void BuildOutputSpin(CSailCuttingPattern* pattern, CPanelSeamData seams);
    // Drops the sub-panels and seams and gives back the cut lines as they were before
    // the seams; the tabling stays.
    void RevertToSimpleOutput();
    // The line's (fraction of the chord, depth) from (0, 0) to (1, 0): each inner
    // point's distance from the chord, positive when it lies left of the chord's run
    // towards the last point. Empty for a line of two points or fewer.
    std::vector<Point2d> GetEdgeDepthFunction(int edge);

    // ---- Sub-panels and the lines they read.
    Point2d* GetCut(int edge, int& n);
    Point2d* GetTab(int kind, int& n);
    CPanelSeamData GetSubPanelSeamData(int i);
    CPanelSeamData GetSubPanelSeamData(int i, Point2d p1, Point2d p2, Point2d p3, Point2d p4);
    void SetSubPanelSeamData(std::vector<CPanelSeamData> records);
    PanelEnums::EnumPanelMaterial_t GetSubPanelMaterial(int i);
    double GetSubPanelArea(int i);
    CString GetSubPanelLabel(int sub, int number);

    // ---- Alignment and transforms of the developed panel.
    // Turns the panel's 2D state about the origin; nothing for 0.
    void RotatePanel(double angle);
    // Moves the panel's 2D state and its pictures; nothing for (0, 0).
    void TranslatePanel(Point2d d);
    void FlipSurfacePoints2D();
    void AlignWithPreviousPanel(CrossPanel2d* previous);
    double AlignEdge(Point2d direction, int edge);

    // ---- Writing.
    Point2d Write(panelWriter& writer, const char* label, Point2d origin, bool endPattern, int material,
                  bool asMould);
    void PrintPanel(FILE* file);
    void PrintTriangles(FILE* file);

    // ---- Mapping between the sail and the developed panel.
    bool find3d_from_2d_triangle(Point2d q, Point3i& out, Point3i& tri);
    bool find3d_from_2d_foot_point(Point2d q, Point3i& out);
    bool find3d_from_2d_head_point(Point2d q, Point3i& out);
    bool GetLeechMarkPoint(Point3i p, Point2d& out);
    bool GetLuffMarkPoint(Point3i p, Point2d& out, int offset);
    bool GetFootMarkPoint(Point3i p, Point2d& out);
    bool GetHeadMarkPoint(Point3i p, Point2d& out);
    bool GetLeechMarkPointWithTolerance(Point3i p, Point2d& out, double tol);
    bool GetLuffMarkPointWithTolerance(Point3i p, Point2d& out, double tol);
    double GetEdgeDepth(int edge);
    double GetEdgeDepthSigned(int edge, double& position);
    Point2d GetEdgeEndTangent(int edge);
    void MakeCutFlat(int edge);
    std::vector<Point2d> GetPerimeter2DPoints();

    // ---- Details drawn into the panel.
    // Both points placed as the panel's output lies (the symmetric spinnaker layout's
    // turn and shift, then, unless noFlip, the mirror of a flipped output); a panel
    // developed as a spinnaker also keeps the line's mirror image about x = 0.
    void AddDetailLine(Point2d a, Point2d b, bool noFlip);
    // Only the flip (unless noFlip), and no mirror image.
    void AddDetailLineSimple(Point2d a, Point2d b, bool noFlip);
    void AddEdgeDetailLine(Point2d* points, int n);

    // ---- Second plies, cut children and knockback trimming.
    void DoEdgePointsIntersection(int edge, Point2d* outline, int n, std::vector<EdgeInter>& hits);
    void CutEdgePointsToPatchOutline(int edge, Point2d a, Point2d b, std::vector<EdgeInter>& hits);
    static Point2d* get_outline_part(Point2d a, Point2d b, int& n, Point2d* line, int count);
    bool MakeSecondPlyPatch(Point2d* outline, int n, Point2d, bool wholeInside);
    bool MakeSecondPlyReefPatch(Point2d* outline, int n, Point2d, Point2d corner, bool right);
    void TrimKnockbackCutoutNoAlignment(int side);

    // ---- Seams, cut lines moved by their allowances, and tabling.
    // Turns every edge that carries an allowance into a seam line with its cut line
    // moved outward, closes the corners, adds the tabling lines inside the panel, the
    // sewing and mid-seam marks, and mirrors a flipped output. Runs once per output
    // build: a second call before the cut lines are built or reverted again changes
    // nothing.
    void BuildSeams() override;
    // The allowance of each edge and which stored width it is: the foot, head, luff and
    // leech take their excess; the cross seam goes to the bottom, or to the top when
    // "SeamBottom" is off, or to both with English seams; a bi-split panel's vertical
    // seam to its split side.
    double GetSeamWidthBottom() override;
    double GetSeamWidthTop() override;
    double GetSeamWidthLeft() override;
    double GetSeamWidthRight() override;
    PanelEnums::EnumSeamWidthAssignment GetSeamWidthBottomType() override;
    PanelEnums::EnumSeamWidthAssignment GetSeamWidthTopType() override;
    PanelEnums::EnumSeamWidthAssignment GetSeamWidthLeftType() override;
    PanelEnums::EnumSeamWidthAssignment GetSeamWidthRightType() override;
    // Drops the right edge's allowance again: its seam line becomes its cut line, and
    // the bottom and top cut lines lose the corner points added at that edge.
    void TrimLeftSeam();
    // Mirrors every cut, seam, pre-seam, tabling and detail line about the vertical
    // through the origin's x (x' = origin.x - x); the first form takes the bottom cut
    // line's right end (the right cut line's start, else (0, 0); always (0, 0) for a
    // spinnaker development). The developed strip and edges stay.
    void Flip();
    void Flip(Point2d origin);
    // A 5 mm tick from the middle of the line, turned from the line's direction to its
    // middle by side quarter turns (+1 into the panel on the bottom, -1 on the top).
    void AddDetailTickMarkMidPointPerpendicular(Point2d* line, int count, double side);

protected:
    // The edge builders: each moves its cut line outward by the edge's allowance, keeps
    // the old line as the seam line and closes the corners with its neighbours.
    virtual void build_bottom();
    virtual void build_top();
    virtual void build_left();
    virtual void build_right();
    // One tabling line each, inside the panel along the luff, leech, foot and head.
    void do_luff_tabling();
    void do_leech_tabling();
    void do_foot_tabling();
    void do_gaff_tabling();
    // New arrays (the caller's) of the left edge below and above the gaff throat; false,
    // both null, when the edge does not split.
    bool get_left_throat_edge(Point2d** lower, int& nlower, Point2d** upper, int& nupper);
    // Sewing marks along the top and bottom seams, at the seam line the panel is sewn
    // on; the top's turn away from the seam with a seam line on that edge.
    void AddSewingMarkDetail();

private:
    // Moves the edge's cut line outward by width and keeps the old line as its seam
    // line; false, nothing changed, for a line below two points.
    bool MoveEdgeOutward(int edge, double width);
    // The panel closed at the top between its left and right lines moved by the head
    // and leech excess; false without the lines to close it.
    bool CloseHeadBand();
    // The left edge cut with the head excess above the throat and the luff excess
    // below; false when the throat does not split it.
    bool BuildThroatEdge();
    // The left edge's point nearest the throat on the sail (the first of equals), -1
    // without a left edge.
    int LeftIndexNearestThroat() const;
    // The luff tabling of an edge spanning the throat, each part at its own width.
    void ThroatTabling();
    // The line a tabling runs along: the edge's seam line, else its cut line.
    std::vector<Point2d> TablingEdge(int edge) const;
    // The tabling line of that kind along the bottom or top edge, moved by offset to
    // the right of its run and ended on the side cut lines.
    void AcrossTabling(int kind, int edge, double offset);

    // Set by BuildSeams, cleared when the cut lines are built or reverted again: the
    // cut lines already carry their allowances.
    bool seamsOnCutLines = false;

protected:
    // The cut lines carry their allowances: BuildSeams would change nothing now.
    bool SeamsOnCutLines() const { return seamsOnCutLines; }

private:

    // ---- The mirror caches of the mirrored mappings.
    // Frees both: they are built from the developed and sail vertices, so every change
    // of those leaves them stale.
    void DropMirrorCaches();
    // Builds both anew when either is missing: the developed vertices reflected across
    // the developed end edge, the sail vertices turned half a turn about it on the sail.
    // False without the triangles to find that edge.
    bool BuildMirrorCaches();
    // The sail point of q on the strip's edge segment between vertices from and to: its
    // closest point, when within 2 mm and at a parameter within slack of [0, 1].
    bool EdgeSegmentPoint(Point2d q, int from, int to, double slack, Point3i& out) const;

protected:
    // ---- The operations the cross panel adds to the interface.
    // (The four edge builders that come first are declared with the seams, above.)
    // Divide the panel along its zone's seams into sub-panels; each answers the last
    // sub-panel made.
    virtual vertical_panel* build_fancut();
    virtual vertical_panel* build_verticals();
    virtual vertical_panel* build_radials_fwd();
    virtual vertical_panel* build_radials_aft();
    // Turns the panel so that its cloth runs along its material alignment: 0 the line
    // between the midpoints of the bottom and top ends, 1 the bottom chord, 2 the top
    // chord (each over its pre-seam line under a taper). Nothing once a knockback
    // cut-out was trimmed or with sub-panels; a second run finds no turn.
    virtual void do_alignment();
    virtual bool find2d_from_3d_triangle_mirrored(Point3i p, Point2d& out, Point3i& tri);
    virtual bool find2d_from_3d_triangle_mirrored(Point3i p, Point2d& out);
    virtual Point2d find2d_dir_from_3d_mirrored(Point3d dir, Point3i tri);
    // A cross panel has no fibre paths to fit to its seams.
    virtual void fix_paths_for_seams();

    // ---- The interface's line sets: the panel's own arrays with their counts.
    Point2d** get_cuts(int* n, int** counts, int sub) override;
    Point2d** get_cuts(int* n, int** counts) override;
    Point2d** get_seams(int* n, int** counts, int sub) override;
    Point2d** get_seams(int* n, int** counts) override;
    Point2d** get_tabs(int* n, int** counts, int sub) override;
    Point2d** get_tabs(int* n, int** counts) override;
    vertical_panel* GetSubPanel(int i);

    // ---- Development.
    // Each triangle's second vertex placed from the two before it; the flag carries
    // nothing.
    void develop_triangles(SailSurface& surface, bool);
    // The left edge's segments turned so that its chord lies on the developed one.
    void develop_left();
    // A gaff sail's left edge, laid about the centre of the first band.
    void develop_left(SailSurface& surface);
    // A spinnaker's left edge, each point placed from the strip's base.
    void develop_left_spin(SailSurface& surface);
    void develop_right();
    // The developed place of x from the surface distances to a and b, turned from the
    // developed a'-b' (clockwise when asked).
    Point2d place_point_from_base(Point3i a, Point3i b, Point3i x, Point2d a2, Point2d b2, bool clockwise,
                                  SailSurface& surface);
    // A new strip between two edges (copies), its vertices not yet developed.
    void build_triangulation(Point3i* bottom, int nb, Point3i* top, int nt);

    // ---- Division by the zone's seams.
    Point2d* get_vertical_cut_points(CSailCut* cut, int& n);
    Point2d* get_radial_cut_points(CSailCut* cut, int& n);
    Point2d* get_biradial_cut_points(CSailCut* cut, int& n);
    vertical_panel* build_new_panel(Point2d* L, int nL, Point2d* R, int nR, Point2d leftTopLeft,
                                    Point2d leftBottomRight, Point2d rightTopLeft, Point2d rightBottomRight);
    vertical_panel* build_new_radial_panel_fwd(Point2d* L, int nL, Point2d* R, int nR, Point2d leftTopLeft,
                                               Point2d leftBottomRight, Point2d rightTopLeft,
                                               Point2d rightBottomRight);
    vertical_panel* build_new_radial_panel_aft(Point2d* L, int nL, Point2d* R, int nR, Point2d leftTopLeft,
                                               Point2d leftBottomRight, Point2d rightTopLeft,
                                               Point2d rightBottomRight);
    vertical_panel* build_new_fancut_panel(CSailRadialCut* upper, CSailRadialCut* lower);

    // ---- Fields, in the order of the design.
    int numTris = 0;
    int crossPanelNumber = 0;
    Point2d* left2d = nullptr;
    Point2d* right2d = nullptr;
    Point3i* right3d = nullptr;
    Point3i* left3d = nullptr;
    int numRight = 0;
    int numLeft = 0;
    Point3i* tris3d = nullptr;
    // The same array as tris3d, except after a copy through the pointer constructor.
    Point3i* tris2d = nullptr;
    bool seamsBuilt = false;
    std::vector<vertical_panel*> subPanels;
    CSailZoneContents* zoneData = nullptr;
    // The cut line of each edge (owned) and its length when the seams were built.
    int cutCount[4] = {0, 0, 0, 0};
    Point2d* cutPoints[4] = {nullptr, nullptr, nullptr, nullptr};
    double cutLength[4] = {0.0, 0.0, 0.0, 0.0};
    // Each cut line as it was before the seams were added.
    int preSeamCount[4] = {0, 0, 0, 0};
    Point2d* preSeamPoints[4] = {nullptr, nullptr, nullptr, nullptr};
    int seamCount[4] = {0, 0, 0, 0};
    Point2d* seamPoints[4] = {nullptr, nullptr, nullptr, nullptr};
    // By kind: 0 luff, 1 leech, 2 foot, 3 head.
    int tabCount[4] = {0, 0, 0, 0};
    Point2d* tabPoints[4] = {nullptr, nullptr, nullptr, nullptr};
    // The pattern given to the last output build (not owned).
    CSailCuttingPattern* cuttingPattern = nullptr;
    bool radialsAft = false;
    // The cross seam's allowance belongs to the top edge: "SeamBottom" off.
    bool seamOnTop = false;
    // The "PanelFlipped" setting when the panel was made: the output is mirrored.
    bool flipOutput = false;
    // x of the mirror of the last flip of the output.
    Point2d flipOrigin;
    // Set while a spinnaker development runs, and after a spinnaker half's.
    bool spinDevelopment = false;
    // Transform of the symmetric spinnaker output, applied to details added afterwards.
    Point2d alignmentOffset;
    double alignmentAngle = 0.0;
    bool spinFlip = false;
    bool rightEdgeIsBottom = false;
    bool knockbackTrimmed = false;
    bool leftEdgeIsMitreZoneTop = false;
    std::vector<CPanelSeamData> subPanelSeamData;

private:
    // ---- Writing the panel's own pattern (no cut children): outline, reference lines,
    // ---- label, job text and details, centred for a writer that asks for it.
    void WriteOwnPattern(panelWriter& writer, const std::string& text, Point2d origin, bool endPattern, bool asMould);

    // The four cut lines from the strip and the developed edges, before any cleaning.
    void EdgeLinesFromStrip(std::vector<Point2d>& bottom, std::vector<Point2d>& top) const;
    // Frees and clears the cut, seam and tabling lines.
    void ClearOutputLines();
    // Takes the pattern's excess and tabling widths, the seam record and the pattern.
    void KeepOutputSettings(CSailCuttingPattern* pattern, const CPanelSeamData& seams);
    // The detail point as the output lies.
    Point2d PlaceDetailPoint(Point2d p, bool noFlip) const;
    void AddExtraLine(Point2d a, Point2d b);
    // ---- Details carried from the sail.
    // The polyline (the caller's new[] array, taken over and freed) placed as the
    // output lies and kept as a record of to, or handed to every sub-panel's adder;
    // nothing kept for n of 0 or less.
    void AddPolylineRecord(Point2d* points, int n, std::vector<extra_line*>& to,
                           void (vertical_panel::*toPiece)(Point2d*, int));
    // A new array (the caller's) of the sail points that map into the panel, in order,
    // m of them; null with m = 0 for no points.
    Point2d* MapPolyline(const Point3i* points, int n, int& m);
    // The foot and head marks: a line of length into the panel square to the developed
    // edge at every segment whose run in x holds p, the text at its tip.
    void AddEdgeMark(const Point3i* edge3d, const Point2d* edge2d, int n, Point3i p, double length, bool intoLeft,
                     const char* text);
    // Applies f to every 2D point the alignment turns and moves.
    template <class F>
    void ForEach2dPoint(F f);
    // A new developed edge for the edge on the sail, starting at the developed vertex
    // first; false, nothing changed, without the edge or triangles.
    bool StartEdge(Point2d*& edge2d, const Point3i* edge3d, int count, int first);
    // The first triangle's base vertex, 0 without triangles (a strip of rows too far
    // apart may build none).
    int FirstTriangleBase() const { return tris3d != nullptr && numTris > 0 ? tris3d[0].x : 0; }
    // The chord of the right edge: vertices of the last triangle.
    void RightChord(int& bottom, int& top) const;
    // The surface distance with the step count development uses.
    static double SurfaceDistance(SailSurface& surface, const Point3i& a, const Point3i& b);

    // ---- Sub-panel output, print sizes, second plies, cut children and knockbacks.
public:
    // A sub-panel of the child's cut and seam lines (copies, edges 0 to 5), appended to
    // the sub-panels; the child stays the caller's.
    void AddCutChildPanel(RadialPanel2d* child);
    // After the alignment step, the knockback cut-outs trimmed from the luff side (the
    // left cut line standing in as the first) and from every sub-panel; the panel keeps
    // its orientation from then on.
    bool TrimKnockbackCutout(int index, bool trimOthers, bool trimThis) override;
    using Panel2d::TrimKnockbackCutout;

protected:
    // Print sizes of the panel, or of sub-panel sub turned to its own alignment (which
    // stays): its box grown from the record's values, width and length whole units.
    void GetPanelAlignedDimensionData(int sub, PrintEntityOutputData& data) override;

private:
    // Each sub-panel of the material (all for a negative one) as a pattern of its own,
    // consecutive ones 20 mm apart along the line between their centres.
    void WriteSubPanels(panelWriter& writer, const std::string& text, Point2d origin, int material);
    // The knockback trim of the base reads the first cut line as the luff's.
    void SwapBottomAndLeftCuts();

    // ---- A whole-zone panel on a zone edge the cutting pattern flattened.
public:
    // The edge's cut line cut down to its first and last point (a straight line) when
    // it has more than two; the seams are to be built again.
    void StraightenCutLine(int edge);

    // ---- Sub-panel ownership.
protected:
    // Deletes every sub-panel and empties the list.
    void DeleteSubPanels();
    // A new sub-panel of the division gets its seams from the record and joins the
    // list.
    void FinishSubPanel(vertical_panel* sub, const CPanelSeamData& record);
    // The left side of a new sub-panel of a vertical or forward radial division: the
    // line L, with the piece of the panel's left line above the seam as its extra edge
    // when the seam starts on it.
    void LeftSide(vertical_panel* s, Point2d* L, int nL, double lL, double lR);
    // The vertical (aft radial) division from the luff side to the leech side.
    vertical_panel* DivideLeftToRight(bool vertical);
};

// One crossing of a patch outline with a cut line of the panel.
struct CrossPanel2d::EdgeInter {
    Point2d point;
    // 0 bottom, 1 left, 2 top, 3 right.
    int edge = 0;
};
