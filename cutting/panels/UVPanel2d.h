// The flat panel of a sun-cover strip and of a second ply cut out of a developed panel.
// It is a radial panel (edge runs, seven-slot line tables, development) that also knows
// which of its edges lie on the luff, leech, foot, head or the cover's inner outline,
// the cover's lengths along the sail edges, how it is aligned for output, an optional
// frame on the sail for mirroring and turning it, and, as a ply, an excess per edge.
// Lengths are model units (1e-5 m).
#pragma once

#include "cutting/zones/PanelEnums.h"
#include "cutting/panels/RadialPanel2d.h"
#include "geometry/EdgeEnum.h"

#include <vector>

class CrossPanel2d;
class CSailCuttingPattern;

class UVPanel2d : public RadialPanel2d {
public:
    // The excess a ply adds to one edge. The sail-edge flags travel with the record
    // for callers; nothing here reads them.
    struct EdgeExcess {
        bool OnLuff = false;
        bool OnFoot = false;
        bool OnHead = false;
        bool OnLeech = false;
        bool Active = false;
        // Square ends instead of mitred ones.
        bool Square = false;
        double Width = 0.0;
    };

    // No roles (-1 each), alignment 1, no transform, not a ply.
    UVPanel2d();
    // Copies the radial part deeply, then every field of the cover panel.
    UVPanel2d(const UVPanel2d& other);
    UVPanel2d& operator=(const UVPanel2d& other);
    ~UVPanel2d() override;

    // ---- Roles of the edges on the sail: an edge slot, or -1 for none.
    void SetLuffEdge(int edge) { LuffEdge = edge; }
    void SetLeechEdge(int edge) { LeechEdge = edge; }
    void SetFootEdge(int edge) { FootEdge = edge; }
    void SetOutlineEdge(int edge) { OutlineEdge = edge; }
    void SetHeadEdge(int edge) { HeadEdge = edge; }
    int GetLuffEdge() const { return LuffEdge; }
    int GetLeechEdge() const { return LeechEdge; }
    int GetFootEdge() const { return FootEdge; }
    int GetOutlineEdge() const { return OutlineEdge; }
    int GetHeadEdge() const { return HeadEdge; }
    void SetHasTopCut() { HasTopCut = true; }
    void SetHasBottomCut() { HasBottomCut = true; }
    void SetHasRightRadialCut() { HasRightRadialCut = true; }
    void SetHasLeftRadialCut() { HasLeftRadialCut = true; }
    PanelEnums::EnumCoverAlignment_t GetAlignment() const { return Alignment; }
    void SetAlignment(PanelEnums::EnumCoverAlignment_t a) { Alignment = a; }
    bool GetUVPanelFlip() const { return UVPanelFlip; }
    void SetUVPanelFlip(bool on) { UVPanelFlip = on; }
    // The cover's length along the foot, luff or leech; the head and mid-line have
    // none and are ignored.
    void SetCoverEdgeLength(EdgeEnum::EdgeType edge, int length);
    // The sail positions (x, z) of the left edge's first and last points and of a
    // point on the panel's right-hand side; enables mirroring and turning the output.
    void SetTransformData(Point3i start, Point3i end, Point3i side);
    bool GetPlyPanel() const { return PlyPanel; }
    bool GetBottomReserved() const { return BottomReserved; }
    int GetSeamWidthValue() const { return SeamWidth; }
    const EdgeExcess& GetEdgeExcess(int edge) const { return EdgeExcessList[edge]; }

    // ---- A ply made from a developed panel. The forms with excess values take those
    // ---- instead of the source's, and the pattern the ply is cut for.
    void InitialisePly(CrossPanel2d* source);
    void InitialisePly(CrossPanel2d* source, double luffValue, double leechValue, double footValue, double headValue,
                       double outlineValue, CSailCuttingPattern* pattern);
    void InitialisePly(RadialPanel2d* source);
    void InitialisePly(RadialPanel2d* source, double luffValue, double leechValue, double footValue, double headValue,
                       double outlineValue, CSailCuttingPattern* pattern);
    // The ply of a developed radial panel next to a Corvin opening: cut straight along
    // the opening edge's seam line, its neighbours cut back to that line's extensions
    // and joined to it; every seam and pre-seam line is dropped. A neighbour missing or
    // not reached leaves the copied cut lines.
    void InitialiseCorvinPly(RadialPanel2d* source, CSailCuttingPattern* pattern, int openingEdge);
    // The ply of a cross panel: its developed mesh, its cut lines as they were before
    // seams, the excess of the edges on the sail's edges or seams, and its top and
    // bottom runs on the sail. The flag has no effect.
    void InitPly(CrossPanel2d* source, bool);

    // ---- Cutting the ply by an outline in the developed plane (UVPanel2dCut.cpp).
    // Each cut line the outline crosses keeps the part on the ply's side (side names
    // the left of the outline's inner chord); a line split in two keeps its first part
    // and the second goes to a free slot with the same excess; the outline's stretch
    // inside the panel then becomes a cut line of its own. False, the panel unchanged,
    // when the outline crosses no cut line. The 3D outline is not used.
    bool CutSecondPly(std::vector<Point2d> outline, std::vector<Point3i> outline3d, bool side);
    // The runs of a 3D polyline that lie in the developed panel, as developed
    // polylines each carried 0.5 m on at both ends; a run of one point is first
    // widened towards its neighbours.
    std::vector<std::vector<Point2d>> Get2dPointsInPanelEx(std::vector<Point3i> polyline);
    // Bows the edge's cut line into two cubic arcs through its ends that meet offset
    // from the chord's middle, to the left of the chord run from its last point back
    // to its first (a negative offset bows it the other way).
    void MakeCorvinCurvedEdge(int offset, int edge);

    // The ply of a radial panel already copied in: each edge's seam width becomes its
    // excess, the seams are undone (revert keeps the lines that had none), and a left
    // or right excess gets square ends where no bottom or extra piece meets it.
    void InitPly(RadialPanel2d* source, bool revert);

    // ---- The working ply a window is cut in (UVPanel2dWindowPly.cpp): a ply of a
    // ---- developed panel kept for the pattern that cuts it. A cross panel gives its
    // ---- base state and its top cross seam as the ply's seam width; a radial panel
    // ---- gives itself whole.
    void InitialiseWindowPly(CrossPanel2d* source, CSailCuttingPattern* pattern);
    void InitialiseWindowPly(RadialPanel2d* source, CSailCuttingPattern* pattern);

    // ---- Output of a cover panel (UVPanel2dOutput.cpp).
    using RadialPanel2d::BuildOutputSimple;
    using RadialPanel2d::BuildSeams;
    // Cuts the developed points into the seven cut lines, closes the foot and head
    // with straight lines where the runs leave them open, lays the panel the way the
    // cover lies on the sail (when it has the cover's frame), keeps the seam width and
    // excess values and drops points nearer than 10 units to the next.
    virtual void BuildOutputSimple(int seamWidth, int luffValue, int leechValue, int footValue, int headValue,
                                   int outlineValue);
    // The seams of the cut edges (when the seam width is positive), then the excess of
    // the luff, leech, foot, head and outline edges, mitred.
    void BuildSeams() override;
    // BuildOutputSimple, BuildSeams, and the seams marked built.
    virtual void BuildPlotterOutput(int seamWidth, int luffValue, int leechValue, int footValue, int headValue,
                                    int outlineValue);
    using RadialPanel2d::BuildPlotterOutput;

    // ---- Writing to a cutting file (UVPanel2dWrite.cpp).
    using RadialPanel2d::Write;
    // A ply writes itself as a radial panel, its pattern ended. A cover panel is
    // written as it lies moved so that its reference edge starts at the origin and
    // turned onto its alignment's axis, as "Panel <name>" from offset less its box's
    // lower corner, the pattern angle the negated turn: its outline walked as one
    // chain, reference lines, label at its lowest edge across, details and detail
    // texts. The stored panel is left as it was. Answers the size of its box, which
    // holds the origin.
    virtual Point2d Write(panelWriter& writer, const char* name, Point2d offset, int value);
    // The cut lines as one chain from the lowest slot on, each next one the line
    // touching the last one's end: the pieces of a cover or a ply follow no fixed order.
    void WriteOutline(panelWriter& writer, int* edgeCodes) override;

    // ---- Excess of a ply (UVPanel2dSeams.cpp).
    // Adds every active excess record of positive width, in slot order, and marks the
    // seams built.
    void BuildPlySeams();

    // ---- Measures.
    // The box of every point of the seven cut lines; (0, 0)-(0, 0) without any.
    BoundingBox2d GetCutsBoundingBox();
    // A ply measures as a radial panel; a cover panel measures the box of its cut
    // lines across (width: y) and along (length: x) as they lie turned so that its
    // reference edge lies on the alignment's axis, and is left as it was. Truncated.
    int GetWidth() override;
    int GetLength() override;
    // The width; the edge types have no effect.
    int GetCutToCutWidth(EdgeEnum::EdgeType, EdgeEnum::EdgeType) { return GetWidth(); }

protected:
    // ---- The development's equalising of the runs (UVPanel2dDevelop.cpp): the left
    // ---- run is laid again or given midpoints, the right run follows the surface's
    // ---- geodesics where it is free. A pass that adds nothing ends the equalising.
    void add_edge1points() override;
    void add_edge2points() override;

    // The seam of one cut edge: the old line becomes its seam line and the new cut
    // line lies the seam width outside it, carried onto its neighbours, which are
    // extended to the new corners. Nothing when a needed line is missing.
    void build_top_seam();
    void build_bottom_seam();
    void build_left_seam();
    void build_right_seam();

    // The edge's line becomes its seam line and its cut line lies width outside it,
    // mitred onto both neighbours (joined to them), or with square ends whose start
    // closes the foot straight from the previous edge. Nothing without two points or
    // without both neighbours.
    void AddExcess(int edge, double width, bool square);
    // The edge's last (first) cut point joined to the next (previous) edge's cut line,
    // in front when nearer its start, else at its end.
    // The excess of one sail edge, mitred, on the edge of that role; nothing when no
    // edge has the role.
    void add_luff_excess();
    void add_leech_excess();
    void add_foot_excess();
    void add_head_excess();
    void add_outline_excess();
    void JoinNextEdge(int edge, int next);
    void JoinPrevEdge(int edge, int prev);
    // +1 left of a->b, -1 right, 0 on it (within 1e-5 of cross product) or at an end.
    static int is_point_left(Point2d p, Point2d a, Point2d b);
    // False only when p lies on the same strict side of both lines.
    static bool is_point_between(Point2d p, Point2d a1, Point2d a2, Point2d b1, Point2d b2);

    // The pieces of one cut line that belong to the ply: with one crossing the part
    // on the side, with two the middle part or the two ends; none otherwise.
    std::vector<std::vector<Point2d>> GetCutEdge(std::vector<Point2d> outline, Point2d* edge, int count, bool side);
    // Whether an end of line lies within 1 unit of an end of any of the seven lines
    // of more than one point.
    static bool check_connecting_edge(Point2d* line, int count, Point2d** lines, int* counts);
    // The outline's stretch between the two cut-line ends it touches becomes the cut
    // line of the first flagged slot, else of a free slot, with the outline excess.
    void add_outline_cut(std::vector<Point2d> outline, bool* slotFlags);
    // The first free slot for a new line (top, bottom unless reserved, then the
    // extras); -1 when none is.
    int FreeSlot() const;
    // Where the sail segment from inside to outside leaves the developed triangles,
    // found by halving it twelve times: the last probe that maps gives point3d and its
    // flat place point2d. False, both untouched, when no probe maps.
    bool find3d_triangle_intersection(Point3i inside, Point3i outside, Point3i& point3d, Point2d& point2d);
    // Whether the side view (x, z) of p lies between the chords of the two runs, or
    // on one of them; false while a run is missing.
    bool point_between_edges(Point3i p);

    // The angle that turns the reference edge (the longer of the leech and luff along
    // the cover, or the foot when longer still or when it is the extra slot) onto the
    // alignment's axis; reference becomes that edge's first cut point. 0, reference
    // unchanged, when no role edge has a cut line.
    double GetAlignmentRotation(Point2d& reference);
    // Keeps the part of the edge's cut line before (or with keepEnd, after) its first
    // crossing with the segment a-b. False, the line unchanged, without a crossing.
    bool CutEdgeToProjectedLine(int edge, Point2d a, Point2d b, bool keepEnd);

    bool TransformSet = false;
    Point2d TransformStart{0.0, 0.0};
    Point2d TransformEnd{0.0, 0.0};
    Point2d TransformSide{0.0, 0.0};
    bool HasTopCut = false;
    bool HasBottomCut = false;
    bool HasRightRadialCut = false;
    bool HasLeftRadialCut = false;
    EdgeExcess EdgeExcessList[kSlots];
    bool PlyPanel = false;
    // A square excess rebuilds the bottom edge, so no outline cut may take that slot.
    bool BottomReserved = false;
    int LuffEdge = -1;
    int LeechEdge = -1;
    int FootEdge = -1;
    int HeadEdge = -1;
    int OutlineEdge = -1;
    int SeamWidth = 0;
    PanelEnums::EnumCoverAlignment_t Alignment = PanelEnums::COVER_ALIGNMENT_1;
    bool UVPanelFlip = false;
    int FootCoverEdgeLength = 0;
    int LeechCoverEdgeLength = 0;
    int LuffCoverEdgeLength = 0;
    double HeadExcess = 0.0;
    double OutlineExcess = 0.0;

    // ---- A ply under a sun cover, cut by the cover on the sail (UVPanel2dCoverCut.cpp).
    // ---- The cover's perimeter is closed by its sail-edge runs and inner outline;
    // ---- side names the ply's side of the inner outline walked from source to end.
public:
    // The ply of a cross panel for a cover: the base part copied, the cover's excess
    // values and pattern kept, and the given seam width on the cut edges.
    void InitialiseCoverPly(CrossPanel2d* source, double luffValue, double leechValue, double footValue,
                            double headValue, double outlineValue, CSailCuttingPattern* pattern, int seamWidth);
    // Whether the middle developed triangle's centre lies in or on the outline seen
    // from the side; false undeveloped. The flag has no effect.
    bool CheckInside(std::vector<Point3i> outline, bool);
    // The ply's two sail-edge runs cut to the part under the cover, and the cover's
    // inner outline cut to the panel; the ply is done on the sail when the outline and
    // one run keep more than one point. Nothing for an empty cover. The flag has no
    // effect.
    void Cut3dPointsToPerimeter(std::vector<Point3i> coverOutline, std::vector<Point3i> coverEdge, bool side, bool);

protected:
    // The part of line inside the panel's side-view outline (left run up, right run
    // down); a new array, null with count 0 for none.
    Point3i* CutOutlineToEdge(std::vector<Point3i> line, int& count);
    // The part of one sail-edge run under the cover: cut where it crosses the inner
    // outline (carried 1 m on at both ends), or all of it when its middle lies within
    // 1 mm of the cover's perimeter or inside it; empty otherwise.
    std::vector<Point3i> GetPanelEdgeInsideCover(Point3i* edge, int count, std::vector<Point2d> coverOutline,
                                                 std::vector<Point3i> coverEdge, bool side);
    // The first segment of polyline that a-b crosses in the side view, as (x, z).
    static bool FindIntersectingSegment(std::vector<Point3i>& polyline, Point3i a, Point3i b, Point2d& segmentStart,
                                        Point2d& segmentEnd);

private:
    void CopyCoverFields(const UVPanel2d& other);
    void AddRoleExcess(int edge, double width);
    // Midpoints spread back from the right run's end while h > lowest; false when
    // none went in.
    bool InsertRightMidpoints(int lowest);
    void JoinPoint(int edge, Point2d p);
    // A fresh cut line of the developed points first .. first + count - 1.
    void SetRange(int slot, int first, int count, bool reversed);
    template <class F>
    void ForEachOutputPoint(F f);
    bool HasLine(int slot, int atLeast) const;
    Point2d* TakeCutAsSeam(int slot, int& count);
    void AppendPoint(int slot, Point2d p);
    void PrependPoint(int slot, Point2d p);
    // The top or bottom seam.
    void SeamAcross(int slot);
    void StoreExcess(double luffValue, double leechValue, double footValue, double headValue, double outlineValue);
};
