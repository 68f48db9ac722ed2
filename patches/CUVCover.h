// A sun cover along the sail's edges: its outline, the cuts that divide it into
// panels with their materials and alignments, and its allowances. Its panels come
// with the cover's development.
#pragma once

#include "geometry/EdgeEnum.h"
#include "geometry/Point2d.h"
#include "geometry/Point3d.h"
#include "geometry/Point3i.h"
#include "patches/CUVCoverOutline.h"
#include "platform/Object.h"

#include <vector>

class CBasicSail;
class CSailCuttingPattern;
class Panel2d;
class UVPanel2d;
class panelWriter;

class CUVCover : public CObject {
    DECLARE_SERIAL(CUVCover)
public:
    // One cut across the cover: where it leaves the sail edge and meets the outline.
    struct CutLine {
        double edgePos = 0.0;
        double outlinePos = 0.0;
        int edge = 0;
        int outlineEdge = 5;
        // The cut's place along the reference edges, 0 to 1 (-1 off them); the sort
        // writes it.
        double sortKey = 0.0;
    };

    // The cover side follows the flip setting.
    CUVCover();
    // The outline between the two ends (no width of its own yet); the sail is marked
    // to be drawn again.
    CUVCover(EdgeEnum::EdgeType source, EdgeEnum::EdgeType destination, CBasicSail* sail, double sourcePosition,
             double destinationPosition, bool isSpline, double seamAllowance);
    // The cover owns its panels.
    ~CUVCover() override;
    CUVCover(const CUVCover&) = delete;
    CUVCover& operator=(const CUVCover&) = delete;

    // Schema 10, read back to schema 1. After loading the cover is not developed.
    void Serialize(CArchive& ar) override;

    // Both mark the cover dirty.
    void SetData(EdgeEnum::EdgeType source, EdgeEnum::EdgeType destination, CBasicSail* sail, double sourcePosition,
                 double destinationPosition, bool isSpline, double seamAllowance);
    void SetSailData(CBasicSail* sail);
    CBasicSail* GetSail() const { return m_sail; }
    CUVCoverOutline& GetOutline() { return m_outline; }
    std::vector<CutLine>& GetCuts() { return m_cuts; }
    std::vector<CutLine>& GetCutList() { return m_cuts; }
    bool GetIsSpline() const { return m_outline.GetSpline(); }
    EdgeEnum::EdgeType GetSrcEdge() const { return static_cast<EdgeEnum::EdgeType>(m_outline.GetSrcEdge()); }
    EdgeEnum::EdgeType GetDestEdge() const { return static_cast<EdgeEnum::EdgeType>(m_outline.GetDestEdge()); }
    double GetSrcPos() const { return m_outline.GetSrcPos(); }
    double GetDestPos() const { return m_outline.GetDestPos(); }

    // ---- The outline's edits, each marking the cover dirty; its samples and queries.
    // The outline laid parallel to the edge (CUVCoverOutline::GenerateParallel); a
    // foot or leech line walks anticlockwise, a luff or head line clockwise. False, the
    // cover unchanged, when no line lies inside the sail.
    bool GenerateParallel(int width0, int width1, EdgeEnum::EdgeType edge, bool byFinishedLengths);
    void UpdatePoint(int index, Point2d p);
    int AddPoint(Point2d p);
    void DeletePoint(int index);
    Point2d* GetPolyline(int& count) { return m_outline.GetPolyline(count); }
    Point2d* GetPolyline(int& curves, int& perCurve) { return m_outline.GetPolyline(curves, perCurve); }
    bool IsPointOnLine(Point2d p, double tolerance) { return m_outline.IsPointOnLine(p, tolerance); }
    // The inner outline between two percentages of its length, sampled at a spacing
    // of 0.1 m and set onto the sail's surface (new[], the caller's); null for no points.
    Point3i* GetOutlinePoints3d(double from, double to, int& count);
    // The materials are first lengthened to the panel count (material 0); 0 outside
    // them. The list never shrinks.
    int GetMaterial(int i);
    void SetMaterial(int material, int i);
    std::vector<int>& GetMaterials() { return m_materials; }
    // Every panel material at or above limit becomes value.
    void SetMaxMaterials(int limit, int value)
    {
        for (int& m : m_materials)
            if (m >= limit)
                m = value;
    }
    // The alignments first follow the panel count; 1 outside them.
    int GetAlignment(int i);
    void SetAlignment(int alignment, int i);
    std::vector<int>& GetAlignments() { return m_alignments; }
    double GetSeamAllowance() const { return m_seamAllowance; }
    void SetSeamAllowance(double s) { m_seamAllowance = s; }
    bool GetClockwise() const { return m_clockwise; }
    void SetClockwise(bool on) { m_clockwise = on; }
    bool GetDeveloped() const { return m_developed; }
    // A change of the sail's shape: the panels are no longer developed, the sail-edge
    // runs the cuts are placed along are rebuilt, and the cut-by-width search starts
    // again from the outline's source with no trial width.
    void SetSailShapeChanged();
    bool GetReferenceEdgesStale() const { return m_referenceEdgesStale; }
    // The cut-by-width search's working state: the edge and run it walks, its two
    // limits and its last trial width.
    int GetWalkEdge() const { return m_walkEdge; }
    int GetWalkRun() const { return m_walkRun; }
    double GetLastTrialWidth() const { return m_lastTrialWidth; }
    // What developing the cover leaves (and, in tests, a search under way).
    void SetDeveloped(bool on) { m_developed = on; }
    void SetSearchState(int walkEdge, int walkRun, double upper, double lower, double trialWidth)
    {
        m_walkEdge = walkEdge;
        m_walkRun = walkRun;
        m_upperLimit = upper;
        m_lowerLimit = lower;
        m_lastTrialWidth = trialWidth;
        m_referenceEdgesStale = false;
    }
    void SetExcessAllowance(double luff, double leech, double foot)
    {
        m_luffExcess = luff;
        m_leechExcess = leech;
        m_footExcess = foot;
    }
    double GetFootExcessAllowance() const { return m_footExcess; }
    void SetHeadOutlineExcess(double head, double outline)
    {
        m_headExcess = head;
        m_outlineExcess = outline;
    }
    void SetHeadExcessAllowance(double head) { m_headExcess = head; }
    void SetOutlineExcessAllowance(double outline) { m_outlineExcess = outline; }
    bool GetPlyCover() const { return m_plyCover; }
    void SetPlyCover(bool on) { m_plyCover = on; }
    int GetPlyPanelCount() const { return m_plyPanelCount; }
    // Whether a ply cover's second-ply panels are built from the sail's panels.
    bool GetSecondPlyBuilt() const { return m_secondPlyBuilt; }
    void SetSecondPlyBuilt(bool on) { m_secondPlyBuilt = on; }
    int GetCoverSide() const { return m_coverSide; }
    void SetCoverSide(int side) { m_coverSide = side; }
    // The panels: the ply panels of a ply cover, else one more than the cuts.
    int GetPanelCount() const { return m_plyCover ? m_plyPanelCount : static_cast<int>(m_cuts.size()) + 1; }
    int GetNumPanels() const { return GetPanelCount(); }
    // The cut-by-width search's target, whether the cuts are its own, the index of the
    // cut it tries, the outline edge it starts cuts on and its copy of the outline
    // (empty outside a search).
    double GetCutWidth() const { return m_cutWidth; }
    bool GetCutsBuiltByWidth() const { return m_cutsBuiltByWidth; }
    int GetTrialCutIndex() const { return m_trialCutIndex; }
    int GetDefaultOutlineEdge() const { return m_defaultOutlineEdge; }
    const std::vector<Point2d>& GetOutlineCopy() const { return m_outlineCopy; }

    // ---- The strip's runs along the sail's edges, walked from the outline's source to
    // ---- its destination (Foot, Luff, Head, Leech clockwise; Foot, Leech, Head, Luff
    // ---- otherwise), and the cuts where the zone seams cross the strip.
    // The cover is no longer developed, its reference edges are stale, its outline's
    // samples are dropped and the sail's view is to be drawn again.
    void SetDirty();
    // Whether the edge's positions grow in the walking direction.
    bool get_edge_direction_match(EdgeEnum::EdgeType edge) const;
    // The edge after (before) it in the walking direction; the midline and the
    // outline have no neighbours.
    EdgeEnum::EdgeType GetNextEdge(EdgeEnum::EdgeType edge) const;
    EdgeEnum::EdgeType GetPrevEdge(EdgeEnum::EdgeType edge) const;
    // The next (previous) edge and the shared corner's position on it.
    void GetNextEdgePos(EdgeEnum::EdgeType& edge, double& position) const;
    void GetPrevEdgePos(EdgeEnum::EdgeType& edge, double& position) const;
    // The edge met at the corner nearest position (below 50 the corner at 0) and the
    // corner's position on it; needs no cover.
    static EdgeEnum::EdgeType GetNextEdge(EdgeEnum::EdgeType edge, double& position);
    // Whether a cover along the edge walks clockwise: all but the foot and leech.
    static bool is_edge_clockwise(EdgeEnum::EdgeType edge);
    // The source edge (or edge) advanced count times.
    EdgeEnum::EdgeType GetEdge(int count) const;
    EdgeEnum::EdgeType GetEdge(EdgeEnum::EdgeType edge, int count) const;
    // Whether a point of a sail edge lies under the strip. Ends sharing an edge are
    // read in the walking direction: the stretch from the source forward to the
    // destination.
    bool IsPartOfCover(EdgeEnum::EdgeType edge, double position) const;
    // A percentage of the strip's sail-edge length as an edge and a position on it;
    // at 100 or beyond, the edge after the last run and position 0.
    void GetPointPercentageAlongEdge(double percent, EdgeEnum::EdgeType& edge, double& position);
    // The same as a point of the runs laid end to end.
    Point3i GetPointPercentageAlongEdge(double percent);
    // Whether p lies closer than tolerance to the sail edge, with the nearest point's
    // fraction along it (written whenever a nearest point is found).
    bool GetEdgePointDistanceFraction(Point3i p, EdgeEnum::EdgeType edge, double tolerance, double& fraction);
    // The runs between two boundary points: 0 for the same point, 1 along one edge, 5
    // once round the sail back onto the first edge, else 2 and one per edge between.
    // A start at its edge's far corner counts on the next edge, an end at its edge's
    // near corner on the previous one.
    int GetNumEdges(EdgeEnum::EdgeType from, double fromPos, EdgeEnum::EdgeType to, double toPos) const;
    // The same between the cover's ends.
    int GetNumEdges() const;
    // Run number run (below GetNumEdges) of the strip between the cover's ends: the
    // sail-edge points (new[], the caller's; null when the run has no length), its edge
    // and its two positions in percent.
    Point3i* GetEdgePointsData(int run, int& count, EdgeEnum::EdgeType& edge, double& from, double& to);
    // Whether p lies closer than tolerance (model units) to run number run; position
    // its place on the run's edge in percent, written only then. edge is always the
    // run's edge.
    bool GetEdgePointDistanceFraction(Point3i p, int run, double tolerance, double& position,
                                      EdgeEnum::EdgeType& edge);
    // A cut where the 3D polyline (a seam, at least two points) crosses the inner
    // outline, from the sail edge one of the polyline's ends lies on (within 5 mm).
    // Nothing without a crossing, without such an end, or when a cut already stands
    // there (within 0.1 % on both ends); a new cut marks the cover dirty.
    void InsertCutBasedOnIntersection(Point3i* points, int count);

    // ---- The sail-edge runs of the strip and the reference edges cuts are placed along.
    // One run of a sail edge, its points in walking order and its length (truncated).
    struct ReferenceEdge {
        int edge = 0;
        std::vector<Point3i> points;
        int length = 0;
    };
    // The sail-edge points between two positions of one edge, running from the first
    // to the second (new[], the caller's); null for equal positions.
    Point3i* GetEdgePoints(EdgeEnum::EdgeType edge, double from, double to, int& count);
    // Run number run of the strip between two boundary points (new[], the caller's),
    // resampled to a point per 0.1 m (at least three) when asked.
    Point3i* GetEdgePoints(EdgeEnum::EdgeType from, double fromPos, EdgeEnum::EdgeType to, double toPos, int run,
                           int& count, bool resample);
    // The same between the cover's ends, not resampled.
    Point3i* GetEdgePoints(int run, int& count);
    // Rebuilt first when stale: one run along one edge; the longer of two (the second
    // on a tie); the whole edges between the ends of a strip round the sail, but for
    // the head (the foot on a gaff topsail); else the longest run.
    std::vector<ReferenceEdge>& GetReferenceEdges();
    // The edge of the longest reference edge (the first of equals); Midline for none.
    EdgeEnum::EdgeType GetLongestEdge();
    // The panel alignments follow the panel count, new ones taking the last (or 1).
    void CheckAlignmentCount();
    void SetNumPlyPanels(int count) { m_plyPanelCount = count; }
    double GetLuffExcessAllowance() const { return m_luffExcess; }
    double GetLeechExcessAllowance() const { return m_leechExcess; }
    double GetHeadExcessAllowance() const { return m_headExcess; }
    double GetOutlineExcessAllowance() const { return m_outlineExcess; }
    bool GetIsCoverOutputFlipped() const { return m_coverSide == 1; }

    // ---- The cuts in order along the strip.
    // The cut's place along the reference edges laid end to end (0 to 1); -1 when
    // its edge has no reference edge.
    double GetEdgeParamFromCut(CutLine& cut);
    // Every cut's key set, then the cuts ordered by it; equal keys keep their order.
    void SortCuts();

    // ---- Cuts made and edited (CUVCoverCuts.cpp) and placed by width
    // ---- (CUVCoverCutsByWidth.cpp). Percentages are of the outline's length (outline
    // ---- edge 5) or of a sail edge's.
    // Appends the cut from the outline point nearest p to the sail edge facing it;
    // nothing without a facing edge point. The cover is not marked dirty.
    void AddCut(Point2d p);
    // The cut's outline position, edge and edge position from the outline point nearest
    // p; false without a facing edge point.
    bool GetCutFromOutlinePoint(Point2d p, CutLine& cut);
    // The point of the strip's sail-edge runs facing the outline point at
    // outlinePercent: the nearest, within half the luff length, whose line to the
    // outline does not cross it again.
    bool GetMatchingEdgePointToOutline(double outlinePercent, EdgeEnum::EdgeType& edge, double& position);
    // Indices outside the list are ignored; the cover is not marked dirty.
    void DeleteCut(int index);
    // The cut's far end moved to p: onto the outline where p projects onto it, else
    // across the sail to the luff (leech) for a cut from the leech (luff) where that
    // point lies under the strip. Marks the cover dirty.
    void UpdateCutOutlinePoint(int index, Point2d p);
    // The cut's edge end moved to the point of its edge nearest p, turning a corner it
    // is pressed against again. Marks the cover dirty.
    void UpdateCutEdgePoint(int index, Point2d p);
    // The cut at a place t (0 < t < 1) along the reference edges: square to its edge's
    // chord, ending on the outline, or across the sail on the luff or leech when that
    // is nearer than twice the outline; without strict the nearest outline point.
    bool GetCutFromParam(double t, CutLine& cut, bool strict);
    // A strict cut exists at t that lies beyond the last cut.
    bool GetSearchParamValid(double t);
    // One trial of the search: the trial cut replaced by the cut at t and its panel's
    // width taken; the target width less that width (0 when no panel is built).
    double GetErrorParam(double t, bool& valid);
    // Every cut replaced by cuts placed so that each panel is width wide along the
    // outline, reference edge by reference edge. Nothing for width <= 0.
    void AddCutsByWidth(double width);
    // The leech position (percent) facing a luff position along the last cut (across
    // the sail without cuts); 0 when the line meets no leech.
    double GetMatchingLeechCutPoint(double luffPercent);

    // ---- The panels between the cuts and the second-ply panels (CUVCoverPanels.cpp,
    // ---- CUVCoverPlies.cpp). Panels are laid flat on the sail's surface and given
    // ---- their cut lines, seams and excess; the cover owns them.
    std::vector<UVPanel2d*>& GetPanels() { return m_panels; }
    // The cuts sorted and every panel that can be built between them, each with its
    // alignment; a panel that cannot be built is left out.
    void BuildPanels();
    // Panel number index (0 to the cut count) built and developed (the caller's), or
    // null when it cannot be built.
    UVPanel2d* BuildPanel(int index);
    // A trial panel's width (0 without cuts) and length; 0 when it cannot be built.
    int GetPanelWidth(int index);
    int GetPanelLength(int index);
    // The closed perimeter of the whole cover on the sail: the strip's sail-edge runs,
    // then the inner outline back to the start.
    std::vector<Point3i> GetPerimeter();
    // The strip's width along the surface across the outline point p whose tangent is
    // t, to the nearest sail-edge run within half the luff length running along it;
    // hit the run's point; 0 without one.
    double GetWidthAtOutlinePoint(Point2d p, Point2d t, Point3d& hit);
    // A new ply of a pattern panel, mirrored when flip is set, with the cover's excess
    // values; a panel neither radial nor cross comes back as a bare ply.
    UVPanel2d* get_basic_uvpanel(Panel2d* panel, bool flip);
    // The cover's panels become the plies of the pattern panels it lies over: with
    // cutOnly the panels' runs are just cut to the cover, else each ply is cut by the
    // inner outline in its panel's plane (a panel the outline crosses twice and that
    // one ply cannot hold gives a second ply) and given its excess.
    void BuildSecondPlyPanels(std::vector<Panel2d*>& panels, bool cutOnly);
    // Writes the panels of one material (every panel for -1) one above the other,
    // 0.1 m apart, labelled with the cover and panel numbers; gives the widest panel
    // and the height used. coverNumber is only read.
    Point2d WritePanels(panelWriter& writer, int material, Point2d offset, int& coverNumber);
    // Writes each ply of one material (every one for -1) at its pattern panel's place
    // in the cutting file, moved by offset; gives the widest ply and offset.y.
    Point2d WritePlyPanels(CSailCuttingPattern* pattern, panelWriter& writer, int material, Point2d offset,
                           int& coverNumber);

protected:
    // The panel builders of BuildPanel: the only panel of a cover without cuts, the
    // first and last panels, and a middle panel between two cuts. Null when a run or
    // the outline has no points, or for a layout of runs they do not handle.
    UVPanel2d* build_only_panel();
    UVPanel2d* build_first_panel();
    UVPanel2d* build_last_panel();
    UVPanel2d* build_middle_panel(CutLine& before, CutLine& after);
    // A gore from apex along the geodesics to the ends of the outline points.
    UVPanel2d* MakeRadialPanel(Point3i* points, int count, Point3i apex);
    // The sail edges the panel touches, from one boundary point round to the other.
    void SetPanelEdgeSettings(UVPanel2d* panel, EdgeEnum::EdgeType from, double fromPos, EdgeEnum::EdgeType to,
                              double toPos);
    static void SetPanelEdgeSettings(UVPanel2d* panel, EdgeEnum::EdgeType edge);
    // The panel edge number lying on a sail edge (5: the inner outline).
    static void set_panel_sail_edge(UVPanel2d* panel, int edge, int number);
    // A start at its edge's far corner moves onto the next edge, an end at its edge's
    // near corner onto the previous one.
    void CorrectCorners(EdgeEnum::EdgeType& from, double& fromPos, EdgeEnum::EdgeType& to, double& toPos) const;
    // The edge and positions of run number run between two boundary points.
    void SelectRun(EdgeEnum::EdgeType first, double firstPos, EdgeEnum::EdgeType last, double lastPos, int run,
                   EdgeEnum::EdgeType& edge, double& from, double& to) const;
    void BuildReferenceEdges();
    void DeletePanels();
    // The lengths of the reference edges added up.
    double GetReferenceLength();

    // ---- The search's steps (CUVCoverCutsByWidth.cpp).
    // A strict cut at t starts on edge, ends on the outline, and the edge point facing
    // its outline point lies on edge too.
    bool EdgeTestAt(EdgeEnum::EdgeType edge, double t);
    // The highest (lowest) parameter between a and b that passes the edge test, found
    // in at most 21 probes; 0 when none passes.
    double BisectDown(double a, double b, EdgeEnum::EdgeType edge);
    double BisectUp(double a, double b, EdgeEnum::EdgeType edge);
    // The parameter near t0 whose trial comes closest to the target width, its trial
    // cut left in the list.
    double SecantSearch(double t0, double tolerance);
    // The highest parameter from the lower limit at which a cut across the run is
    // valid, when a probe square to the run meets the outline copy.
    bool get_valid_edge_cut_limits(EdgeEnum::EdgeType edge, int run, double& limit);
    // The walk moved on to the first run from the walk run that has such a limit.
    void next_edge();

private:
    CBasicSail* m_sail = nullptr;
    CUVCoverOutline m_outline;
    double m_seamAllowance = 0.0;
    std::vector<CutLine> m_cuts;
    std::vector<int> m_materials;
    std::vector<int> m_alignments;
    bool m_clockwise = false;
    double m_luffExcess = 0.0;
    double m_leechExcess = 0.0;
    double m_footExcess = 0.0;
    double m_headExcess = 0.0;
    double m_outlineExcess = 0.0;
    bool m_plyCover = false;
    int m_plyPanelCount = 0;
    bool m_secondPlyBuilt = false;
    int m_coverSide = 0;
    double m_cutWidth = 0.0;
    int m_trialCutIndex = 0;
    int m_defaultOutlineEdge = 5;
    std::vector<Point2d> m_outlineCopy;
    bool m_cutsBuiltByWidth = false;
    bool m_developed = false;
    bool m_referenceEdgesStale = true;
    int m_walkEdge = 0;
    int m_walkRun = 0;
    double m_upperLimit = 0.0;
    double m_lowerLimit = 0.0;
    double m_lastTrialWidth = 0.0;
    std::vector<UVPanel2d*> m_panels;
    std::vector<ReferenceEdge> m_referenceEdges;
};
