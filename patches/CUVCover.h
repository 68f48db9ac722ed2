// A sun cover along the sail's edges: its outline, the cuts that divide it into
// panels with their materials and alignments, and its allowances. Its panels come
// with the cover's development.
#pragma once

#include "geometry/EdgeEnum.h"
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

    CUVCover() = default;
    // The cover owns its panels.
    ~CUVCover() override;
    CUVCover(const CUVCover&) = delete;
    CUVCover& operator=(const CUVCover&) = delete;

    // Schema 10, read back to schema 1. After loading the cover is not developed.
    void Serialize(CArchive& ar) override;

    void SetSailData(CBasicSail* sail)
    {
        m_sail = sail;
        m_outline.SetSailData(sail);
    }
    CBasicSail* GetSail() const { return m_sail; }
    CUVCoverOutline& GetOutline() { return m_outline; }
    std::vector<CutLine>& GetCuts() { return m_cuts; }
    // The inner outline between two percentages of its length, sampled at a spacing
    // of 0.1 m and set onto the sail's surface (new[], the caller's); null for no points.
    Point3i* GetOutlinePoints3d(double from, double to, int& count);
    // 0 for a panel without a stored material.
    int GetMaterial(int i) const { return i >= 0 && i < static_cast<int>(m_materials.size()) ? m_materials[i] : 0; }
    std::vector<int>& GetMaterials() { return m_materials; }
    // Every panel material at or above limit becomes value.
    void SetMaxMaterials(int limit, int value)
    {
        for (int& m : m_materials)
            if (m >= limit)
                m = value;
    }
    // 1 for a panel without a stored alignment.
    int GetAlignment(int i) const { return i >= 0 && i < static_cast<int>(m_alignments.size()) ? m_alignments[i] : 1; }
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
