// One panel of the older cross-cut layout of a cutting pattern: the strip of sail
// between two cross cuts, divided by seams of one kind, or first split by a mid seam
// into a luff-side and a leech-side part with seams of their own. Its seam positions
// are percent along the panel's edges, so a layout follows a changed sail shape; its
// boundary on the sail is found again while marked dirty.
#pragma once

#include "geometry/Point3i.h"
#include "platform/Object.h"

#include <memory>
#include <vector>

class CBasicSail;
class CSailCuttingPattern;
class CSailRadialCut;
class Panel2d;
class VerticalPanelGenerator;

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

private:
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
    struct PartEdges {
        const BoundaryLine* top;
        const BoundaryLine* bottom;
        const BoundaryLine* left;
        const BoundaryLine* right;
    };
    PartEdges GetPartEdges(int part) const;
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
};
