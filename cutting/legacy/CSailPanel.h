// One panel of the older cross-cut layout of a cutting pattern: the strip of sail
// between two cross cuts, divided by seams of one kind, or first split by a mid seam
// into a luff-side and a leech-side part with seams of their own. Its seam positions
// are percent along the panel's edges, so a layout follows a changed sail shape; its
// boundary on the sail is found again while marked dirty.
#pragma once

#include "geometry/Point2d.h"
#include "geometry/Point2i.h"
#include "geometry/Point3d.h"
#include "geometry/Point3i.h"
#include "platform/Object.h"

#include <cstdio>
#include <list>
#include <memory>
#include <vector>

class CBasicSail;
class CSailCuttingPattern;
class CSailRadialCut;
class CSailCrossCut;
class RadialPanel2d;
class Panel2d;
class VerticalPanelGenerator;
// ---- Output and drawing.
class CDC;
class CrossPanel2d;
class FiberPanel2d;
class panelWriter;
struct panelSelectPoint;
struct ui_rect;

class CSailPanel : public CObject {
    DECLARE_SERIAL(CSailPanel)
public:
    // 0 bi-radial (a mid seam, then a sub-style per part), 1 radial, 2 vertical, 3 fan
    // cut; as a sub-style 0 means no seams.
    enum panel_style_t { biRadial = 0, radial = 1, vertical = 2, fanCut = 3 };
    // On which side of a seam its allowance lies.
    enum seam_location_t { seamLocation0 = 0, seamLocation1 = 1 };
    // How the seams of a side were spaced: by number of sub-panels, by panel width, by
    // angle step (radial only).
    enum enum_seam_calc_t { byCount = 0, byWidth = 1, byAngleStep = 2 };

    // A polyline of the panel's boundary on the sail and its length in model units;
    // empty until the boundary is laid.
    struct BoundaryLine {
        std::vector<Point3i> points;
        double len = 0.0;
    };
    // The panel's boundary on the sail, each line from its luff end (or its lower end)
    // on: the cross cuts below and above (or the foot and the head), the luff and the
    // leech between them, and on a bi-radial panel the mid seam and the parts of the
    // two cross cuts on either side of it.
    struct Boundary {
        BoundaryLine bottom, top, left, right, mid;
        BoundaryLine topLeft, bottomLeft, topRight, bottomRight;
    };

    // One sub-panel, material 0 and alignment 0; vertical, sub-styles radial.
    CSailPanel();
    // The luff positions (percent) of the cross cuts above and below.
    CSailPanel(double topSeam, double bottomSeam);
    ~CSailPanel() override;
    CSailPanel(const CSailPanel&) = delete;
    CSailPanel& operator=(const CSailPanel&) = delete;

    // Schema 8, read back to schema 0. A record that breaks off raises the archive
    // error and leaves the panel as it was.
    void Serialize(CArchive& ar) override;

    double GetTopSeam() const { return m_layout.topSeam; }
    void SetTopSeam(double s)
    {
        m_layout.topSeam = s;
        m_boundaryDirty = true;
    }
    double GetBottomSeam() const { return m_layout.bottomSeam; }
    void SetBottomSeam(double s)
    {
        m_layout.bottomSeam = s;
        m_boundaryDirty = true;
    }
    int GetPanelNum() const { return m_panelNum; }
    void SetPanelNum(int n) { m_panelNum = n; }
    bool GetTrueRadial() const { return m_layout.trueRadial; }
    void SetTrueRadial(bool on) { m_layout.trueRadial = on; }
    bool GetEnforceStraight() const { return m_layout.enforceStraight; }
    void SetEnforceStraight(bool on) { m_layout.enforceStraight = on; }
    int GetStyle() const { return m_layout.style; }
    int GetNumSegments() const { return m_layout.numSegments; }
    void SetNumSegments(int n) { m_layout.numSegments = n; }
    int GetNumSegmentsRight() const { return m_layout.numSegmentsRight; }
    void SetNumSegmentsRight(int n) { m_layout.numSegmentsRight = n; }
    // 1 without segments, else the segments of both parts.
    int GetNumSubPanels() const;
    bool GetFlipped() const { return m_flipped; }
    bool GetSeamOrderOk() const { return m_seamOrderOk; }
    bool GetUseGeodesicCuts() const { return m_useGeodesicCuts; }
    bool GetDeveloped() const { return m_developed; }

    // part 1 the luff-side part, 2 the leech-side part; 0 for any other.
    int GetSubStyle(int part) const;
    // Other parts are ignored.
    void SetSubStyle(int part, panel_style_t v);
    // part 0 the whole panel (on a bi-radial one, the mid seam), 1 and any other the
    // parts 1 and 2.
    int GetSeamLocation(int part) const;
    // Parts 0, 1 and 2 only.
    void SetSeamLocation(seam_location_t v, int part);
    // Side 0 serves parts 0 and 1, side 1 part 2.
    int GetCalcType(int part) const { return m_layout.side[Side(part)].calcType; }
    // value is the count (calc 0) or the width (calc 1), left alone for any other calc.
    void GetVertCalcData(int part, enum_seam_calc_t calc, double& value, double& topPower, double& topExtent,
                         double& bottomPower, bool& fromLuff) const;
    void SetVertCalcData(int part, enum_seam_calc_t calc, double value, double topPower, double topExtent,
                         double bottomPower, bool fromLuff);

    // Radians the side's radial seams may span: worked out from the part's corner the
    // first time it is asked for after the panel was made or read.
    void GetRadialCalcData(int part, enum_seam_calc_t calc, double& value, double& power, double& angle);
    void SetRadialCalcData(int part, enum_seam_calc_t calc, double value, double power, double angle);
    // A bi-radial panel gets its mid seam at 50 percent of both cross cuts (the one it
    // has, moved there, or a new one); every style takes the seams as one part.
    void SetStyle(panel_style_t s);

    // The boundary on the sail must be found again.
    void SetBoundaryDirty() { m_boundaryDirty = true; }
    bool IsBoundaryValid() const { return !m_boundaryDirty; }
    void SetBoundaryValid(bool valid) { m_boundaryDirty = !valid; }
    const Boundary& GetBoundary() const { return m_boundary; }
    // A boundary laid by the caller (an import's own panel edges): taken as current.
    void SetBoundary(Boundary b);
    // Lays the boundary on the pattern's sail, with the mid seam of a bi-radial panel
    // that has one; nothing without a pattern.
    void UpdateBoundary(CSailCuttingPattern* pattern);
    // ---- The panel's luff and leech lines on the sail, from its lower boundary up;
    // ---- empty until the boundary is laid.
    std::vector<Point3i>& GetLuffPoints() { return m_boundary.left.points; }
    std::vector<Point3i>& GetLeechPoints() { return m_boundary.right.points; }
    // ---- Boundary lengths (model units) of sub-panel i (from 1; those above
    // ---- num_segments are part 2's), laying the boundary when it is missing.
    double GetTopLength(int i, CSailCuttingPattern* pattern);
    double GetBottomLength(int i, CSailCuttingPattern* pattern);
    double GetLeftLength(int i, CSailCuttingPattern* pattern);
    double GetRightLength(int i, CSailCuttingPattern* pattern);
    // How far (model units) the higher end of the upper boundary stands above the lower
    // boundary's chord beyond the widest cloth; 0 when it fits or the panel has seams.
    int CheckPanel(CSailCuttingPattern* pattern, CBasicSail* sail, int maxWidth);
    // The corner angle (radians) at the fan corner of a part; pi/2 for part 0 of a
    // bi-radial panel.
    double GetPanelAngle(int part);

    // The sail the seam mirrors and width-based layouts follow (not owned).
    CBasicSail* GetSail() const { return m_sail; }
    void SetSail(CBasicSail* sail) { m_sail = sail; }
    bool GetSpinnaker() const { return m_spinnaker; }
    const float* GetGlColour() const { return m_glColour; }

    // ---- Seams (owned), from the luff side to the leech side; on a bi-radial panel
    // ---- the mid seam first, then part 1's, then part 2's.
    std::vector<CSailRadialCut*>::iterator RadialCuts_begin() { return m_radialCuts.begin(); }
    std::vector<CSailRadialCut*>::iterator RadialCuts_end() { return m_radialCuts.end(); }
    // Null outside the list.
    CSailRadialCut* RadialCuts_at(int i) const;
    int GetNumRadialCuts() const { return static_cast<int>(m_radialCuts.size()); }
    // A seam halfway between seam index of the part and its neighbour before it (or
    // after it), 0 and 100 standing in past the ends; on a spinnaker its mirror too.
    // index counts within the part on a bi-radial panel; nothing outside the list.
    void InsertCut(int index, int part, bool after);
    // The seam and on a spinnaker its mirror; the lists lose an entry from the end for
    // each seam removed.
    void DeleteCut(int index, int part);

    // ---- Seam updates: the part's seams laid anew from a calculation and its values
    // ---- (radial: value, power, angle; vertical and fan cut: value, top power, top
    // ---- extent, bottom power, from luff), which the side keeps. The boundary must be
    // ---- current, and the sail set for a width.
    void UpdatePanelCuts(CSailCuttingPattern* pattern, int part, enum_seam_calc_t calc, double value, double power,
                         double third, double fourth, bool flag);
    // Part 2 becomes the mirror image of part 1 (only asked of part 1).
    void CopyCutsSpin(int part, int);

    // ---- One material (0 to 3) and alignment (0 to 2) per sub-panel.
    // 0 outside the list; an entry found out of range is reset to 0.
    int GetMaterial(int i);
    int GetAlignment(int i);
    // Nothing outside the list.
    void SetMaterial(int v, int i);
    void SetAlignment(int v, int i);
    // Adds 1 to counts[m] for every entry m; the caller passes at least four counters.
    void GetMaterialUse(int* counts) const;
    // The entry cycles 0, 1, 2, 3, 0; a damaged one is left alone.
    void NextMaterial(int i);

    // ---- Developed flat panels (owned).
    // Drops the panels held and holds exactly p.
    void SetDeveloped(Panel2d* p);
    const std::vector<std::unique_ptr<Panel2d>>& GetPanels() const { return m_panels; }
    int GetNumPanels() const { return static_cast<int>(m_panels.size()); }
    Panel2d* GetCrossPanel() const { return m_crossPanel.get(); }

    // ---- Output and marks: the developed panels' boundary answers, marks, fibre
    // ---- paths, mirrored spinnaker half, cutting-file output and text reports.
    // The panel's own arrays (not the caller's) with their counts; null when empty.
    Point3i* GetLuffPoints(int& count);
    Point3i* GetLeechPoints(int& count);
    // Lays the boundary first when the upper line is missing or the boundary dirty.
    Point3i* GetTopPoints(CSailCuttingPattern* pattern, CBasicSail* sail, int& count);
    // Null with count 0 without a sail; never lays the boundary.
    Point3i* GetBottomPoints(int& count, CBasicSail* sail);
    int GetNumCuts() const;
    // Each developed panel takes the mark where the sail point lies on it.
    void DrawDetailCross(Point3i p, double size);
    void DrawDetailL(Point3i p, double size);
    void DrawDetailText(Point3i p, char* text);
    void DrawLeechMark(Point3i p, double size);
    void DrawLuffMark(Point3i p, double size);
    // A detail line on the sail: one cross panel takes it, or every radial panel;
    // without developed panels an error box. Answers d for a cross panel, else 0.
    double DrawLineDetail(Point3i* pts, int n, double d);
    double draw_line_radial(Point3i* pts, int n, double d);
    double draw_line_cross(CrossPanel2d* panel, Point3i* pts, int n, double d);
    // The developed panels of the material (all for a negative one) written side by
    // side from offset; answers the last written width and the height reached.
    Point2d WritePanels(panelWriter& writer, int material, Point2d offset, int& counter);
    // The edge lengths of each developed panel as text; nothing for a null file.
    void WritePanelDetails(FILE* f);
    void DumpTop(FILE* f);

    // ---- Mirrored spinnaker half and fibre paths (CSailPanelOutput.cpp).
    // The second half of an array of developed radial panels (count / 2 slots from
    // count / 2 on; an odd last panel stays) is replaced by mirrored copies of the
    // first half, their seam edges built for the other side; the last copy also takes
    // the centre seam on its right. A source that is not a radial panel leaves its
    // target slot as it was.
    static void SymmetricReplace(Panel2d** panels, int count);
    // A fibre path on the sail laid onto the fibre panel handed in as this panel's
    // developed panel (SetDeveloped); nothing for any other panel.
    void DrawFiberPath(Point3i* pts, int n, int group, int path);
    // The fibre group goes to the developed fibre panel, as a fibre path does.
    void DrawFiberGroup(Point3d** paths, int count, int* counts, int group, int headConfig);

    // ---- 3D drawing: line strips in the current OpenGL context. colour (four floats)
    // ---- or, when null, the settings' 3D panel colour.
    void DrawGL(CSailCuttingPattern* pattern, CBasicSail* sail, float* colour);
    void DrawRadialGL(CSailCuttingPattern* pattern, CBasicSail* sail);
    void DrawVerticalGL(CSailCuttingPattern* pattern, CBasicSail* sail);
    void DrawBiRadialGL(CSailCuttingPattern* pattern, CBasicSail* sail);
    void DrawCrossCutGL(CSailCuttingPattern* pattern, CBasicSail* sail);

    // ---- 2D drawing in the panel editor (side view, x across and z up): a model
    // ---- point lands at origin + (round(scale x'), -round(scale z)), x' = -x when flip.
    // Seam chords with handles (mode 1 or 2: the bi-radial part shown) and hit areas;
    // the lists, when given, take ownership of the records made.
    void Draw(CDC* dc, CSailCuttingPattern* pattern, CBasicSail* sail, Point2i origin, double scale, bool flip,
              int mode, std::list<panelSelectPoint*>* handles, std::list<ui_rect*>* areas);
    // Sub-panels filled in their materials' colours, each with a hit area.
    void DrawFilled(CDC* dc, CSailCuttingPattern* pattern, CBasicSail* sail, Point2i origin, double scale,
                    bool flip, std::list<ui_rect*>* areas);
    void DrawBoundary(CDC* dc, Point2i origin, double scale, bool flip);
    // The origin and scale that fit the panel into the window with a 30-pixel margin.
    void ScaleOffset(int width, int height, Point2i& origin, double& scale, bool flip);

private:
    // The fibre panel handed in as this panel's developed panel; null for any other.
    FiberPanel2d* DevelopedFibrePanel();
    // The seam spacing of one side.
    struct SideData {
        int subStyle = radial;
        double vertCount = 0.0;
        double vertWidth = 0.0;
        double vertTopPower = 1.0;
        // Percent of the upper edge the seams spread over; above 100 the last ones run
        // onto the side edge.
        double vertTopExtent = 100.0;
        double vertBottomPower = 1.0;
        bool vertFromLuff = true;
        double radialCount = 0.0;
        double radialWidth = 0.0;
        // Degrees.
        double radialStep = 0.0;
        double radialPower = 1.0;
        // Radians the side's radial seams may span.
        double radialAngle = 0.0;
        int calcType = byCount;
    };
    // What the archive holds, read whole before the panel takes it.
    struct Layout {
        double topSeam = 0.0;
        double bottomSeam = 0.0;
        int style = vertical;
        SideData side[2];
        int seamLocation[3] = {seamLocation1, seamLocation1, seamLocation1};
        int numSegments = 0;
        int numSegmentsRight = 0;
        bool enforceStraight = false;
        bool trueRadial = true;
        std::vector<int> materials{0};
        std::vector<int> alignments{0};
    };

    // The bi-radial edges the development reads; nothing lays them yet.
    struct BiRadialEdges {
        BoundaryLine left, right;
        double topStart = 0.0, bottomStart = 0.0, topSpan = 0.0, bottomSpan = 0.0;
        bool cornerAtLuff = false;
    };

    static int Side(int part) { return part > 1 ? 1 : 0; }
    void StoreTo(CArchive& ar);
    void LoadFrom(CArchive& ar);
    void check_seam_order();
    // Lays the boundary when the line is missing; whether it is there.
    bool LayMissing(const BoundaryLine& line, CSailCuttingPattern* pattern);
    // Sub-panel i's share of a cross cut (bi-radial: the side of the mid seam's position
    // the sub-panel lies on) and its side edge (bi-radial: the mid seam on midSide).
    double CrossLengthOf(int i, const BoundaryLine& line, double (CSailRadialCut::*position)() const,
                         CSailCuttingPattern* pattern);
    double SideLengthOf(bool midSide, const BoundaryLine& line, CSailCuttingPattern* pattern);
    // Both lists brought to num_segments + num_segments_right entries.
    void FitMaterialLists();

    // ---- Seam builders and the fan geometry they share.
    void update_radial(int part, enum_seam_calc_t calc, double value, double power, double angle);
    void update_vertical(int part, enum_seam_calc_t calc, double value, double topPower, double topExtent,
                         double bottomPower, bool fromLuff);
    // The power is stored by the caller; no seam reads it.
    void update_vertical_leech(int part, enum_seam_calc_t calc, double value, double power, double exponent);
    void update_fancut(int part, enum_seam_calc_t calc, double value, double power, double third, double fourth,
                       bool fromLuff);
    // A part's upper, lower, luff-side and leech-side edges.
    struct PartEdgeLines {
        const BoundaryLine* top;
        const BoundaryLine* bottom;
        const BoundaryLine* left;
        const BoundaryLine* right;
    };
    PartEdgeLines GetPartEdges(int part) const;
    // Deletes the part's seams; where its new seams go.
    size_t ClearPart(int part);
    // num_segments for parts 0 and 1, num_segments_right for part 2.
    void SetPartCount(int part, int k);
    // Null when an edge of the part is missing.
    std::unique_ptr<VerticalPanelGenerator> MakeGenerator(int part) const;
    // The ray from the part's fan corner turned by angle, reaching twice the corner's
    // edge; false when the edge is missing.
    bool FanRay(double angle, int part, Point3i& corner, Point3i& end) const;
    double get_zone_angle(int part) const;
    // Null when the ray at angle from the part's fan corner meets neither far edge.
    CSailRadialCut* calculate_cut_at(double angle, int part) const;
    CSailRadialCut* calculate_cut_len(double length, double total, int part) const;
    double get_length_at(double angle, int part) const;
    static double compute_seam_angle(double step, double base, double exponent);

    // ---- Output and drawing helpers.
    template <typename Mark>
    void ForEachDevPanel(Mark mark);
    // A foot panel of any sail but a symmetric spinnaker leaves its foot to the sail.
    bool FootDrawnBySail(CBasicSail* sail) const;
    // The boundary laid when dirty; false when there is none to draw on.
    bool PrepareDrawing(CBasicSail* sail);
    void draw_polygon(CDC* dc, Point2i origin, double scale, bool flip, Point2d* pts, int n);
    ui_rect* build_ui_rect(Point2i origin, double scale, bool flip, Point3i a, Point3i b, Point3i c, Point3i d,
                           int index);
    // The corners sorted into lower left, lower right, upper left, upper right.
    void build_ui_rect(Point2i origin, double scale, bool flip, std::list<ui_rect*>* areas, Point3i* first,
                       Point3i* second, int index);
    // Two pixels beside the middle of a-b: a seed for a flood fill of one side.
    Point2i find_seed_point(CDC* dc, Point2i origin, double scale, bool flip, Point3i a, Point3i b, bool side);
    // The tests set developed panels, materials and seams directly and reach the
    // private drawing helpers.
    friend struct CSailPanelProbe;

    Layout m_layout;
    int m_panelNum = 0;
    bool m_flipped = false;
    // Set by the panel's 3D drawing from the sail's type; never stored.
    bool m_spinnaker = false;
    bool m_developed = false;
    std::vector<CSailRadialCut*> m_radialCuts;
    bool m_seamOrderOk = true;
    bool m_useGeodesicCuts = true;
    // Whether each side's radial angle was worked out since the panel was made or read.
    bool m_radialAngleKnown[2] = {false, false};
    bool m_boundaryDirty = true;
    Boundary m_boundary;
    bool m_bottomIsFoot = false;
    bool m_topIsHead = false;
    BiRadialEdges m_biradial;
    CBasicSail* m_sail = nullptr;
    CSailCuttingPattern* m_pattern = nullptr;
    // RGBA, 0 to 1, as the panel's 3D drawing last set it.
    float m_glColour[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    std::vector<std::unique_ptr<Panel2d>> m_panels;
    std::unique_ptr<Panel2d> m_crossPanel;

    // ---- The boundary on the sail and the seam lines over it (CSailPanelBoundary.cpp).
    // ---- Seam positions given here are fractions (0 to 1) of the edges: top and left
    // ---- in the first point, bottom and right in the second. Lines are new arrays,
    // ---- the caller's (delete[]). The editor's development and the tests reach these
    // ---- directly.
public:
    // The four boundaries from the pattern's cross cuts at the top and bottom seams
    // (the foot below a bottom seam of 0 without a cut, the head above a top seam of
    // 100 without one), traced as surface geodesics (the sail's cross-cut lines when
    // geodesic cuts are off); the luff and leech between their corners, snapped to
    // them. false when the upper or lower one cannot be made: the cache keeps what was
    // built and the boundary stays dirty.
    bool get_boundary(CSailCuttingPattern* pattern, CBasicSail* sail);
    // The same from the sail's cross-cut lines, without snapping the luff and leech;
    // the dirty mark is left as it was.
    bool get_boundary_cross(CSailCuttingPattern* pattern, CBasicSail* sail);
    // The mid seam of a bi-radial panel from the seam's top and bottom positions
    // (percent), and the parts of the two cross cuts on either side of it; nothing
    // without a boundary.
    void get_radial_midline(CSailRadialCut* seam, CBasicSail* sail);
    // A seam's line from its end on the lower boundary, luff or leech to its end on the
    // upper boundary or luff (count in: the points wanted, 0 lets the surface choose).
    // Null with the "Error" box when the seam meets only one edge.
    Point3i* get_radial_cut_points(Point2d topLeft, Point2d bottomRight, CBasicSail* sail, int& count);
    // The same; a spinnaker's seam from low on the lower boundary is traced on the
    // turned surface, and a fan cut's line runs towards the leech.
    Point3i* get_vertical_cut_points(Point2d topLeft, Point2d bottomRight, CBasicSail* sail, int& count);
    // The same on the bi-radial edge data, always traced upwards.
    Point3i* get_biradial_cut_points(Point2d topLeft, Point2d bottomRight, CBasicSail* sail, int& count);

    // The developed sub-panel between seam lines l and r, the caller's: either may be
    // the panel's own luff (GetLuffPoints) or leech line, told by the array itself.
    // Each seam's positions are given as (top, left) and (bottom, right). The edges
    // are the seam lines and the boundary parts between the seams' positions; the
    // edge marks say which lie on the luff, leech, foot and head. Null without a sail.
    // Radial sub-panels.
    RadialPanel2d* build_new_radial_panel(Point3i* l, int nl, Point3i* r, int nr, Point2d lTopLeft,
                                          Point2d lBottomRight, Point2d rTopLeft, Point2d rBottomRight,
                                          CBasicSail* sail);
    // Vertical and fan-cut sub-panels.
    RadialPanel2d* build_new_panel(Point3i* l, int nl, Point3i* r, int nr, Point2d lTopLeft, Point2d lBottomRight,
                                   Point2d rTopLeft, Point2d rBottomRight, CBasicSail* sail);
    // The sub-panels of a bi-radial part, whose side lines are the bi-radial edge data:
    // seams from a cross cut or the foot, and seams across the part from side to side.
    RadialPanel2d* build_new_biradial_panel(Point3i* l, int nl, Point3i* r, int nr, Point2d lTopLeft,
                                            Point2d lBottomRight, Point2d rTopLeft, Point2d rBottomRight,
                                            CBasicSail* sail);
    // The cross-cut edges of a sub-panel come with its boundary parts: nothing to add.
    bool add_cross_edges(RadialPanel2d* panel, Point2d, Point2d, Point2d, Point2d, Point3i*, Point3i*);
    bool add_cross_edges_bi(RadialPanel2d* panel, Point2d, Point2d, Point2d, Point2d, Point3i*, Point3i*, bool);

    // ---- Seam ends, mesh lines and material alignment (CSailPanelSeamLines.cpp).
    // ---- Seam positions here are the seams' own percentages.
    // The ends of seam index of a panel of style 1 to 3, the higher end first on radial
    // and vertical panels; (0, 0, 0) twice for a seam that meets only one edge. Index -1
    // and any other index outside the list give the boundary lines beside the first
    // and the last seam; other styles leave the points as they are.
    void get_cut_startend_points(int index, Point3i& start, Point3i& end);
    // The same within the seam's part of a bi-radial panel; the "Error" box and the
    // points as they were for a seam that meets no edge.
    void get_biradial_cut_startend_points(int index, Point3i& start, Point3i& end);
    // The upper boundary from the leech end, resampled to trunc(length / spacing) + 1
    // points (at least 3) when spacing > 0. A new array; null with count 0 when there
    // is no upper boundary.
    Point3i* GetCrossCutPoints3dForMesh(CSailCuttingPattern* pattern, CBasicSail* sail, int& count, double spacing);
    // Every seam's line over the surface, from its lower end up (a fan cut's towards the
    // luff), resampled as above. New arrays (one line per seam, and the counts through
    // counts); null with the "Error" box when a seam meets only one edge, and without a
    // sail.
    Point3i** GetCutPoints3dForMesh(CSailCuttingPattern* pattern, CBasicSail* sail, int** counts, double spacing);
    // The mid seam's line first, then every other seam's within its part. Null as above,
    // and for a panel without seams.
    Point3i** GetBiRadialCutPoints3dForMesh(CSailCuttingPattern* pattern, CBasicSail* sail, int** counts,
                                            double spacing);
    // The unit direction of sub-panel index's cloth by its alignment: 1 along the seam
    // above it (or the boundary line beside it), 2 along the one below, 0 the mean of
    // the two unit directions (not made unit again); another value, and a line without
    // length, give no direction. std::out_of_range ("invalid vector<T> subscript") for
    // an index outside the alignments.
    Point3d GetMatAlignmentVector(CSailCuttingPattern* pattern, CBasicSail* sail, int index);

    // ---- Seam edge flattening and doubling (CSailPanelSeamEdges.cpp): the two flat
    // ---- cut lines along a seam between side-by-side panels a and b re-shaped
    // ---- together. Flattening makes the reference line its chord and gives the other
    // ---- the whole difference of their shapes; doubling gives each half of it.
    // ---- Nothing changes unless both are radial panels holding both cut lines, and
    // ---- both chords have a length.
    // Reference a's right cut line (edge 3), other b's left one (edge 1).
    static void flatten_edge(Panel2d* a, Panel2d* b);
    // Reference b's right cut line, other a's left one.
    static void flatten_edge_left(Panel2d* a, Panel2d* b);
    // As flatten_edge for a seam running up the panels; a's added right part (edge 4)
    // stands for its right edge when it has one.
    static void flatten_edge_vert(Panel2d* a, Panel2d* b);
    // Reference a's top cut line (edge 2), other b's bottom one, or its added bottom
    // part (edge 4) when it has one; a fan's reference is never turned round.
    static void flatten_edge_fan(Panel2d* a, Panel2d* b);
    static void double_edge(Panel2d* a, Panel2d* b);
    static void double_edge_left(Panel2d* a, Panel2d* b);
    // Also ends a's top cut line at the new right edge's last point.
    static void double_edge_vert(Panel2d* a, Panel2d* b);

private:
    // The polyline of a legacy cross cut on the sail: a surface geodesic between its
    // ends, or the sail's own cross-cut line.
    static std::vector<Point3i> CrossCutLine(const CSailCrossCut& cut, CBasicSail* sail, bool geodesic);
    // The lower and upper boundaries with their lengths. The full form (get_boundary's)
    // also takes the foot below a lower cut that is the upper one, and gives the head
    // one point less than an even lower count of 3 or more.
    bool LayCrossBoundaries(CSailCuttingPattern* pattern, CBasicSail* sail, bool geodesic, bool full);
    // A seam's ends at fractions of the boundary: the first on the upper boundary, else
    // on the luff, else on the lower boundary; false when it meets only one edge.
    bool seam_ends(double top, double left, double bottom, double right, Point3i& first, Point3i& second) const;
    // Whether a line handed to a builder is the panel's own luff or leech.
    bool IsLuffLine(const Point3i* line) const;
    bool IsLeechLine(const Point3i* line) const;
    // The seam's line from its second end to its first on the surface turned by
    // surfaceAngle; null with the "Error" box when it has one end only.
    Point3i* trace_seam(Point2d topLeft, Point2d bottomRight, CBasicSail* sail, double surfaceAngle, int& count) const;
    // The ends of seam index within its part of a bi-radial panel split by mid; false
    // (after the "Error" box) for a seam that meets no edge.
    bool biradial_part_ends(int index, const std::vector<Point3i>& mid, Point3i& start, Point3i& end) const;

    // ---- Seam ends dragged in the 2D panel editor, along the panel's edges (percent),
    // ---- kept between the neighbouring seams, mirrored on a symmetric spinnaker and
    // ---- snapped at the end of a drag. part: 0 the whole panel, 1 and 2 the parts of a
    // ---- bi-radial one. The seams' cut coordinates are written; their own copies follow
    // ---- when they are stored. A handle whose seam is missing is ignored; a mirror seam
    // ---- a spinnaker's panel lacks raises std::out_of_range before anything changes.
public:
    // Moves the handle's seam end to the edge point under the mouse; an end pushed past
    // either end of its edge goes onto the next edge. The handle follows the end.
    void UpdateUI(Point2i origin, double scale, panelSelectPoint* handle, Point2i mouse, bool flip, int part);
    // A bi-radial part's end on the mid seam onto the nearest end of the other part's
    // seams there.
    void UpdateUISnap(Point2i origin, double scale, panelSelectPoint* handle, Point2i mouse, bool flip, int part);
    // An end on the upper (lower) cross cut onto the nearest seam end of the panel above
    // (below), other.
    void UpdateUISnap(CSailPanel* other, Point2i origin, double scale, panelSelectPoint* handle, Point2i mouse,
                      bool flip, int part);

private:
    // The position (percent) on one edge of the part under the mouse.
    double update_ui_top(Point2i origin, double scale, Point2i mouse, bool flip, int part);
    double update_ui_bottom(Point2i origin, double scale, Point2i mouse, bool flip, int part);
    double update_ui_left(Point2i origin, double scale, Point2i mouse, bool flip, int part);
    double update_ui_right(Point2i origin, double scale, Point2i mouse, bool flip, int part);
    // top_left holds (top, left), bottom_right (bottom, right) of the seam edited.
    void limit_check(CSailRadialCut* seam, CSailRadialCut* prev, CSailRadialCut* next, Point2d& bottom_right,
                     Point2d& top_left, panelSelectPoint* handle, int part);
    void update_spin_symmetric(Point2d bottom_right, Point2d top_left, int k, int part);
    // Seam i; std::out_of_range when there is none.
    CSailRadialCut* SeamAt(int i) const;
    bool SymmetricSpinnaker() const;
};
