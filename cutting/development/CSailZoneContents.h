// The layout of one leaf zone: its style, its seams, one material and one alignment per
// panel between the seams, the parameters the seam generators were given, the zone's
// seam widths, where it lies on the sail, its boundary as the zone last gave it, and
// the 3D outlines of its seams and boundary. What the parasail opening asks of the
// zones beside it is answered here. Seam ends are percent (0 to 100) of the zone's
// edges; lengths and widths are model units (1e-5 m).
#pragma once

#include "cutting/zones/CPanelSeamData.h"
#include "cutting/zones/CSailRadialCut.h"
#include "cutting/zones/PanelEnums.h"
#include "geometry/Point2d.h"
#include "geometry/Point2i.h"
#include "geometry/Point3i.h"
#include "geometry/PolyLine.h"
#include "platform/CString.h"
#include "platform/Object.h"

#include <cstdio>
#include <list>
#include <memory>
#include <vector>

class CBasicSail;
class CDC;
class CSailCut;
class newPanelSelectPoint;
class selectPoint;
struct UIInputState;
struct ui_rect;
namespace Gdiplus {
class Graphics;
class Brush;
}
class CSailCuttingPattern;
class CSailZone;
class Panel2d;
class CrossPanel2d;
class RadialPanel2d;
class SailSurface;
class panelWriter;
class MeshWriter;
class PanelRasterImage3dData;
class CPatchLayer;
namespace PatchLocation {
enum Type : int;
}
namespace fillcache {
struct CrossFill;
}

// One row of a material list: a panel's or sub-panel's label and its area (square
// model units).
struct PanelMaterialEntry {
    CString label;
    double area = 0.0;
};

class CSailZoneContents : public CObject {
    DECLARE_SERIAL(CSailZoneContents)
public:
    using CutList = std::vector<std::unique_ptr<CSailRadialCut>>;

    // The corner spread modes: 0 both distances given, spacing computed; 1 side
    // distance and spacing given; 2 bottom distance and spacing given; 3 spacing only,
    // half the spread on each edge. Held as an int, as the seam record stores it: a
    // stored number outside the four passes through as itself, spreading by the
    // distances given.
    enum radial_spread_t : int { SPREAD_BOTH = 0, SPREAD_SIDE = 1, SPREAD_BOTTOM = 2, SPREAD_SPACING = 3 };

    // Style vertical, seam location 1, no seams, one material and one alignment 0, four
    // materials, seam widths -1 (not set); the flipped and shaped-seam flags from the
    // global settings.
    CSailZoneContents();
    // Destroys the seams, the developed panels and the outlines.
    ~CSailZoneContents() override;
    CSailZoneContents(const CSailZoneContents&) = delete;
    CSailZoneContents& operator=(const CSailZoneContents&) = delete;

    // ---- Life and archive.
    // Stores schema 7, reads schemas 1 to 7. Counts the bytes left cannot hold raise
    // the archive exception before anything is read for them.
    void Serialize(CArchive& ar) override;
    // Takes other's layout: style, seam location, segments, the generator parameters,
    // the seam widths but the batten leech one, enforce straight (zone seam too), use
    // panel custom data and its seam records, a copy of each seam appended to the ones
    // held, and other's materials and alignments brought to one entry per panel. The top
    // and bottom seam, batten leech seam width, the vertical flag and the top-down flag
    // stay. Nothing when other is this.
    void Copy(CSailZoneContents& other);
    void SetParentZone(CSailZone* zone) { m_parentZone = zone; }
    CSailZone* GetParentZone() const { return m_parentZone; }
    CBasicSail* GetSail() const { return m_sail; }
    // The pattern the radial generators read; SetSail takes the sail's.
    CSailCuttingPattern* GetCuttingPattern() const { return m_cuttingPattern; }
    void SetCuttingPattern(CSailCuttingPattern* pattern) { m_cuttingPattern = pattern; }
    // A seam width not yet set (negative) takes the sail's cutting pattern's.
    void SetSail(CBasicSail* sail);
    // The boundary and both developed panel sets must be made again.
    void SetDirty();
    void SetBoundaryDirty() { m_boundaryDirty = true; }
    bool IsBoundaryDirty() const { return m_boundaryDirty; }
    bool GetNeedsDevelopment() const { return m_needsDevelopment[0] || m_needsDevelopment[1]; }
    // Refreshes the boundary copy from the zone; nothing without one.
    void UpdateBoundary(CSailZone* zone);
    // An edge's summed length, its point list refreshed first from the zone when it is
    // missing. The int is not used.
    double GetTopLength(int, CSailZone* zone);
    double GetBottomLength(int, CSailZone* zone);
    double GetLeftLength(int, CSailZone* zone);
    double GetRightLength(int, CSailZone* zone);

    // ---- Settings of the layout.
    double GetTopSeam() const { return m_topSeam; }
    void SetTopSeam(double v);
    double GetBottomSeam() const { return m_bottomSeam; }
    void SetBottomSeam(double v);
    int GetPanelNum() const { return m_panelNum; }
    void SetPanelNum(int n) { m_panelNum = n; }
    // -1 until set.
    int GetCrossSeamWidth() const { return m_crossSeamWidth; }
    void SetCrossSeamWidth(int w) { m_crossSeamWidth = w; }
    int GetRadialSeamWidth() const { return m_radialSeamWidth; }
    void SetRadialSeamWidth(int w) { m_radialSeamWidth = w; }
    int GetSplitSeamWidth() const { return m_splitSeamWidth; }
    void SetSplitSeamWidth(int w) { m_splitSeamWidth = w; }
    int GetBattenLeechSeamWidth() const { return m_battenLeechSeamWidth; }
    void SetBattenLeechSeamWidth(int w) { m_battenLeechSeamWidth = w; }
    bool GetTrueRadial() const { return m_trueRadial; }
    void SetTrueRadial(bool on) { m_trueRadial = on; }
    bool GetFlipped() const { return m_flipped; }
    bool GetZoneSeamsShaped() const { return m_zoneSeamsShaped; }
    PanelEnums::EnumZoneStyle_t GetStyle() const { return m_style; }
    void SetStyle(PanelEnums::EnumZoneStyle_t style) { m_style = style; }
    PanelEnums::EnumSeamLocation_t GetSeamLocation() const { return m_seamLocation; }
    void SetSeamLocation(PanelEnums::EnumSeamLocation_t location) { m_seamLocation = location; }
    int GetNumSegments() const { return m_numSegments; }
    void SetNumSegments(int n) { m_numSegments = n; }
    // The number of segments, 1 for none.
    int GetNumSubPanels() const { return m_numSegments == 0 ? 1 : m_numSegments; }
    bool GetEnforceStraight() const { return m_enforceStraight; }
    void SetEnforceStraight(bool on) { m_enforceStraight = on; }
    bool GetEnforceStraightZoneSeam() const { return m_enforceStraightZoneSeam; }
    void SetEnforceStraightZoneSeam(bool on) { m_enforceStraightZoneSeam = on; }
    bool GetTopDown() const { return m_topDown; }
    PanelEnums::EnumSeamCalc_t GetCalcType() const { return m_calcType; }
    bool GetUsePanelCustomData() const { return m_usePanelCustomData; }
    void SetUsePanelCustomData(bool on) { m_usePanelCustomData = on; }
    // The per-panel seam records as the editor shows them, first brought to one entry
    // per panel (one for a vertical zone); new entries repeat the last one, or the
    // default record when there was none.
    std::vector<CPanelSeamData>& GetPanelSeamCustomData();
    // The records as stored and copied, not resized.
    std::vector<CPanelSeamData>& GetStoredPanelSeamData() { return m_seamData; }
    // The older cross-cut seams' right ends must be converted to leech positions.
    void SetLeechCrossConvert() { m_leechConverted = false; }
    bool GetLeechCrossConverted() const { return m_leechConverted; }
    void SetIsDrawing(bool on) { m_isDrawing = on; }

    // ---- The generators' parameters. Modes are EnumSeamCalc_t values.
    // value: the vertical value of mode 0 or 1 (untouched for other modes); then the
    // first, second and third vertical parameter and the flag.
    void GetVertCalcData(PanelEnums::EnumSeamCalc_t calc, double& value, double& first, double& second,
                         double& third, bool& flag) const;
    void SetVertCalcData(PanelEnums::EnumSeamCalc_t calc, double value, double first, double second, double third,
                         bool flag);
    // value: the radial value of mode 0, 1 or 2 (untouched for others); the spacing
    // exponent and the zone angle (radians) as held.
    void GetRadialCalcData(PanelEnums::EnumSeamCalc_t calc, double& value, double& exponent, double& angle) const;
    void SetRadialCalcData(PanelEnums::EnumSeamCalc_t calc, double value, double exponent, double angle);
    // Stores the parameters by style (radial forward: value, exponent a, angle b; else
    // the vertical value and parameters) and makes both lists number-of-segments
    // long; the seams stay.
    void UpdatePanelCuts(CSailZone* zone, PanelEnums::EnumSeamCalc_t calc, double value, double a, double b, double c,
                         bool flag);

    // ---- Materials and alignments, one per panel: entry i the panel below (before)
    // ---- seam i, the last the panel after the last seam.
    // 0 outside the list. On a spinnaker's parasail opening on the leech, i counts
    // from the opening's own panels, the last k of the list.
    int GetMaterial(CSailZone* zone, int i);
    // 0 outside the list; a stored value outside 0 to 2 is reset to 0.
    int GetAlignment(int i);
    // Below the number of materials (refreshed from the sail's pattern first) and
    // inside the list, else nothing.
    void SetMaterial(int material, int i);
    void SetAlignment(int alignment, int i);
    int GetNumMaterials() const { return m_numMaterials; }
    // Only below 10.
    void SetNumMaterials(int n);
    // Every material limit or above becomes value.
    void SetMaxMaterials(int limit, int value);
    // Adds 1 to counts[m] for each panel's material m; counts holds at least 10.
    void GetMaterialUse(int counts[]) const;
    // How many of the materials 0 to 9 occur.
    int GetMaterialCount() const;
    // Step a panel's material (wrapping at the number of materials) or alignment
    // (0, 1, 2, 0); a spinnaker half's partner takes the mirrored step.
    void NextMaterial(CSailZone* zone, int i);
    void NextAlignment(CSailZone* zone, int i);
    const std::vector<int>& GetMaterials() const { return m_materials; }
    const std::vector<int>& GetAlignments() const { return m_alignments; }

    // ---- The seams, in layout order.
    // A new seam from luff to leech; the lists are not brought in line.
    void AddCrossCut(double left, double right);
    // Appends (or puts in front) a new seam with the given seam's base end points; the
    // given seam stays the caller's.
    void AddCut(CSailRadialCut* seam);
    void AddCutFront(CSailRadialCut* seam);
    // Appends a copy of the whole seam, its own copy of the ends included.
    void AddCut(const CSailRadialCut& seam);
    // Null outside the list.
    CSailRadialCut* GetCut(int i);
    int GetNumCuts() const { return static_cast<int>(m_cuts.size()); }
    CutList::iterator Cuts_begin() { return m_cuts.begin(); }
    CutList::iterator Cuts_end() { return m_cuts.end(); }
    CutList::reverse_iterator Cuts_rbegin() { return m_cuts.rbegin(); }
    CutList::reverse_iterator Cuts_rend() { return m_cuts.rend(); }
    // Whether the seams run in layout order.
    bool GetCutsDirection();
    // A seam midway between seam i and its neighbour after (or before) it, or the
    // zone's edge beyond; its panel's material and alignment are repeated. Recorded in
    // the zone's seam script first.
    void InsertCut(CSailZone* zone, int i, bool after);
    // On a spinnaker the seam after it goes too; both lists lose one entry from their
    // end per seam removed.
    void DeleteCut(int i);
    // No seams, no segments, one material and one alignment 0.
    void DeleteAll();
    void ReverseCuts();
    // By the seams' own left ends.
    void SortCrossCutsAscending();
    // How much higher than width the single panel of a zone without seams stands (0
    // with seams, without a boundary, or when it is not higher).
    int CheckPanel(CSailZone* zone, int width);

    // ---- Used by development before it reads the seams.
    // Sets the seam order flag.
    void check_seam_order(CSailZone* zone);
    // The flag as last set.
    bool GetSeamOrder() const { return m_seamOrder; }
    // Once, on the root: an older cross-cut layout's seam right ends become leech
    // positions.
    void switchCrossCutsToLeechPos(CSailZone* zone);

    // ---- Seam generators (their own files).
    void AddCrossPanels(CSailZone* zone, int count, double width, bool byWidth, double startPos,
                        PanelEnums::EnumCutStyle_t cutStyle, double, double angle, int fromIndex, int toIndex,
                        PanelEnums::EnumMaterialAlignment_t alignment);
    CSailCut AddHybridCrossPanels(CSailZone* zone, double width, int count, PanelEnums::EnumCutStyle_t cutStyle,
                                  bool enforceStraight, bool last, double& error,
                                  PanelEnums::EnumSeamLocation_t seamLocation);
    void UpdateHybridCutPositions(CSailZone* zone);
    void AddTwistPanels(CSailZone* zone, int count);
    void AddRadialPanelsFwd(CSailZone* zone, int count, double value, PanelEnums::EnumSeamCalc_t calc, double base,
                            double limit, int fromIndex, int toIndex, PanelEnums::EnumMaterialAlignment_t alignment);
    void AddRadialPanelsAft(CSailZone* zone, int count, double value, PanelEnums::EnumSeamCalc_t calc, double base,
                            double limit, int fromIndex, int toIndex, PanelEnums::EnumMaterialAlignment_t alignment);
    void AddRadialPanelsFwdTopsail(CSailZone* zone, int count, double value, PanelEnums::EnumSeamCalc_t calc,
                                   double base, double limit, int fromIndex, int toIndex,
                                   PanelEnums::EnumMaterialAlignment_t alignment);
    void AddRadialPanelsAftTopsail(CSailZone* zone, int count, double value, PanelEnums::EnumSeamCalc_t calc,
                                   double base, double limit, int fromIndex, int toIndex,
                                   PanelEnums::EnumMaterialAlignment_t alignment);
    void SpreadRadialCornerFwd(CSailZone* zone, double sideDistance, double bottomDistance, double spacing,
                               radial_spread_t mode, bool absolute);
    void SpreadRadialCornerAft(CSailZone* zone, double sideDistance, double bottomDistance, double spacing,
                               radial_spread_t mode, bool absolute);
    void CopyCutsSpin(CSailZoneContents& other);
    double GetPanelAngle();
    void AddVerticalPanels(CSailZone* zone, int count, double width, bool byWidth,
                           PanelEnums::EnumGenAlignment_t genAlignment, int fromIndex, int toIndex, double topExponent,
                           double bottomExponent, double topExtent, PanelEnums::EnumMaterialAlignment_t alignment);
    void AddFanCutPanels(CSailZone* zone, int count, double width, bool byWidth, double startPos,
                         PanelEnums::EnumCutStyle_t cutStyle, double, double angle, int fromIndex, int toIndex,
                         PanelEnums::EnumMaterialAlignment_t alignment);

    // ---- The cross-cut generators' own members.
    // The plan direction (radians) of a cross cut of that style on the sail; degrees
    // is the "Angle to Leech" angle. Styles with no direction of their own give 0.
    // Nothing calls it in the design code.
    double GetCutAngle(PanelEnums::EnumCutStyle_t style, double degrees);

    // ---- Where the zone lies: read from its boundary cuts (all four for the root,
    // ---- none for a zone without parent).
    void SetPanelBorders(CSailZone* zone);
    bool IsFoot() const { return m_onFoot; }
    bool IsHead() const { return m_onHead; }
    bool IsLuff() const { return m_onLuff; }
    bool IsLeech() const { return m_onLeech; }
    bool IsBiSplit() const { return m_biSplit; }

    // Copies the zone's refreshed edges, with whether each is curved, and clears the
    // boundary mark; false, with only the bottom and top taken, when either of those is
    // missing.
    bool get_boundary(CSailZone* zone);
    // ---- Whether each edge of the boundary copy follows a curved cut rather than a
    // ---- geodesic.
    bool GetBottomCurved() const { return m_bottomCurved; }
    bool GetTopCurved() const { return m_topCurved; }
    bool GetLeftCurved() const { return m_leftCurved; }
    bool GetRightCurved() const { return m_rightCurved; }

    // The developed panels (owned).
    int GetNumDevPanels() const { return static_cast<int>(m_devPanels.size()); }
    Panel2d* GetCrossPanel() const { return m_crossPanel.get(); }

    // ---- The developed panels as the zone tree's counts, lists and look-ups read them
    // ---- (CSailZoneContentsPanels.cpp). The panels stay the contents'.
    // The set the drawing flag selects: the drawing set while drawing, else the main set.
    const std::vector<std::unique_ptr<Panel2d>>& GetPanelSet() const
    {
        return m_isDrawing ? m_drawingPanels : m_devPanels;
    }
    // Appends the main set's panels with their material entries; nothing unless the
    // material list holds one entry per panel.
    void GetAllPanels(std::vector<Panel2d*>& panels, std::vector<int>& materials);
    // Labels every panel of the main set (the shared counter passed on to the label)
    // and appends it.
    void GetAllPanelsWithLabels(CSailZone* zone, std::vector<Panel2d*>& panels, int& counter);
    // Appends, in order, the main set's panels whose material entry is material.
    void GetPanelsByMaterial(std::vector<Panel2d*>& panels, int material);
    // Where the first panel of that label (exact case) was last written in a cutting
    // file; false, offset untouched, when no panel has the label.
    bool GetPanelOutputFileOffset(CString label, Point2d& offset);

    // The outlines the layout lays on the surface: one polyline per seam in seam order,
    // then the boundary's leech, luff, bottom and top, each where it has points.
    std::vector<polyLine3i>& GetOutlines3d() { return m_outlines; }

    // The plan angle (radians) of the surface a cross cut from a to b is laid on: an
    // asymmetric's mean end slope, a spinnaker half's quarter turn; 0 otherwise.
    double GetSurfaceAlphaForCrossCut(CSailZone* zone, Point3i a, Point3i b);

    // ---- The parasail opening.
    // The ends of a vertical patch cut offset along the boundary from seam - 1: false
    // unless 1 <= seam < number of seams. mirror picks the side on a zone that spans
    // luff to leech.
    bool GetCorvinVerticalPatchCutEndPoints(CBasicSail* sail, double offset, int seam, bool mirror, Point3i& top,
                                            Point3i& bottom);
    // The geodesic from that cut's top end to its bottom end (new[], the caller's); null
    // with n = 0 when the ends fail.
    Point3i* GetCorvinVerticalPatchCut(CBasicSail* sail, double offset, int seam, int& n, bool mirror);
    // Where the line crosses the seams flagged above 0 (one flag per seam, plus one for
    // the boundary at the zone's far side) in the outlines.
    std::vector<Point3i> GetCorvinLineAttachSeamPoints(CBasicSail* sail, CSailZone* zone, Point3i* line, int n,
                                                       std::vector<int> seams);

    // ---- The zone's panels sent out (CSailZoneContentsOutput.cpp): laid one after
    // ---- another on the cutting sheet and the X7MP machine's sheet, 50 mm apart (100 mm
    // ---- on a spinnaker), under their labels; their edge lengths as text. Each panel
    // ---- written is first given the zone's panel number, its index and its alignment.
    // The label of panel index into buffer, at most size - 1 characters (cut there),
    // always ended: the shared counter (which then advances) under numbering style 1;
    // the index + 1 for the root's cross-cut and vertical panels; the zone's label alone
    // for a zone laid out as one piece; else the zone's label, the settings' separator
    // and the panel's number in the zone. The last argument carries nothing.
    void GetPanelLabel(CSailZone* zone, int index, int& counter, char* buffer, int size, bool);
    // The same label widened into size wide characters, at most size - 1 of them and
    // always ended; bytes the locale cannot convert are widened one by one.
    void GetPanelLabel(CSailZone* zone, int index, int& counter, wchar_t* buffer, int size);
    // Writes the developed panels to the cutting-file writer from origin: all of them
    // for a negative material, else those of that material and every panel holding
    // sub-panels. counter is the pattern's running panel number, carried from zone to
    // zone. Each written panel keeps its origin as its file offset. Answers the extent
    // reached ((0, 0) without panels).
    Point2d WritePanels(panelWriter& writer, CSailZone* zone, int material, Point2d origin, int& counter);
    // Writes the developed panels' records from offset, each panel numbered, labelled
    // and given its alignment first, the offset stepped after each by the zone's
    // style; answers the extent reached ((0, 0) without panels).
    Point2d WritePanelsX7MP(CArchive& ar, CSailZone* zone, Point2d offset, int& counter);
    // Each panel's edge lengths as text; the luff, leech and foot panels' flat edge
    // lengths are added to the totals (truncated to whole units). Nothing on a null file.
    void WritePanelDetails(FILE* f, int& luffLength, int& leechLength, int& footLength);
    // The zone's panel number and its top boundary's points, as text.
    void DumpTop(FILE* f);
    // Each panel's projection onto the mould, labelled from a counter of its own.
    void WriteMoldProjection(CSailZone* zone, panelWriter* writer);
    // The style whose rule places the zone's panels beside one another: a radial zone
    // below a numbered zone whose seams do not fan from its own corner is placed as a
    // vertical one.
    PanelEnums::EnumZoneStyle_t GetStyleForSpacing(CSailZone* zone);
    // ---- The seam editor's snap across a zone boundary (CSailZoneContentsSnap.cpp).
    // Moves the handle's seam end (the handle's index names the seam) onto the nearest
    // seam end of the other zone: a right end (location 5) onto its left ends, a left
    // end (4) onto its right ends, a top end (2) onto its bottom ends and a bottom end
    // (3) onto its top ends, top and bottom carried through both zones' spans of their
    // parents. Nothing without such a seam or other seams.
    void UpdateUISnap(CSailZone* zone, CSailZone* other, Point2i offset, double scale, newPanelSelectPoint* handle,
                      Point2i mouse, bool mirror);
    // The same from the mouse: the dragged end's place on its edge is read from the
    // mouse first. In a mitre zone a moved top end sets the bottom and right ends
    // square to the foot (to the topsail's mitre), and a bottom end is set onto the
    // nearest top end below and squared to the leech, unless the state's first flag
    // holds the snaps off. True when a top, bottom or side end was snapped.
    bool UpdateUISnap(CSailZone* zone, CSailZone* other, Point2i offset, double scale, selectPoint* handle,
                      Point2i mouse, bool mirror, UIInputState& state);
    // ---- The squaring snaps (CSailZoneContentsSquare.cpp). Ends are (top, left) and
    // ---- (bottom, right) in percent of the zone's edges; an end is moved only where
    // ---- the square line meets the edge, else left as it was.
    // Square to the foot, from the bottom end up (fromBottom) or from the top end down.
    void get_foot_orthog(Point2d& topLeft, Point2d& bottomRight, bool fromBottom);
    // Square to the leech, towards it (from the left or bottom end) or from the right end.
    void get_leech_orthog(Point2d& topLeft, Point2d& bottomRight, bool toLeech);
    // A gaff topsail's mitre: the top end's and the bottom end's square partners.
    void get_topsail_mitre_edit_top(Point2d& topLeft, Point2d& bottomRight);
    void get_topsail_mitre_edit_bot(Point2d& topLeft, Point2d& bottomRight);
    void get_topsail_mitre_edit_luff(Point2d& topLeft, Point2d& bottomRight);
    void get_topsail_mitre_edit_leech(Point2d& topLeft, Point2d& bottomRight);
    // Where the segment a-b crosses the edge of that location (1 or 5 right, 2 top, 3
    // bottom, 0 or 4 left), in percent of its length; false without a crossing.
    bool plane_intersect_edge(Point3i a, Point3i b, int edge, double& out);
    // The other half of a split spinnaker takes seam i mirrored (top and bottom as
    // 100 - p, left and right exchanged) with its curve; a single cross-cut zone
    // levels the seam's ends instead. The panels are to be developed again.
    void UpdateSpinSymmetricSeams(CSailZone* zone, int i, int location);

    // ---- The seam editor's drag of a seam end (CSailZoneContentsDrag.cpp).
    // Moves the end of the handle's seam (its index) at the handle's location to the
    // mouse on that edge of the zone; an end run past a corner goes on along the next
    // edge (the handle takes that location). The end stays between the seams beside
    // it; the handle's value is the end's new percentage. A view of no scale or a seam
    // index outside the list changes nothing.
    void UpdateUI(CSailZone* zone, Point2i offset, double scale, newPanelSelectPoint* handle, Point2i mouse,
                  bool mirror);
    // The seam editor's own drag: the end at the handle's location follows the mouse
    // round the zone's corners (a root cross-cut zone's right end by the height
    // between clew and aft head), a mitre zone sets the seam square unless the state's
    // first flag holds the snaps off, and the end stays between the seams beside it
    // along its edge. A curve control point (object kind 11) moves within its seam's
    // chord. The panels are to be developed again.
    void UpdateUI(CSailZone* zone, Point2i offset, double scale, selectPoint* handle, Point2i mouse, bool mirror,
                  UIInputState& state);
    // The other half of a split spinnaker takes seam i's curve forms mirrored.
    void UpdateSpinSymmetricCurvedSeams(CSailZone* zone, int i);
    // Whether the seams are numbered along the edge of the location in its direction.
    bool GetSeamOrderingPositiveAlongEdge(int location);
    // A gaff topsail radial zone (style 2 or 3).
    bool IsTopSailRadialZone() const;

    // ---- The flat view's zone outline (CSailZoneContentsOutline.cpp): the boundary
    // ---- polylines and label of a leaf, and the handles of the zone's top cut (or of
    // ---- its right cut for a side-by-side zone) put into the caller's list, which
    // ---- owns them. A null list records nothing. The boundary is refreshed first.
    // Zone split handles: both ends and the middle, value 0, index the zone number.
    void DrawOutline(CSailZone* zone, Gdiplus::Graphics& g, Point2i offset, double scale, bool mirror,
                     std::list<newPanelSelectPoint*>* handles, std::list<ui_rect*>* rects);
    // Zone boundary handles; with curveHandles the middle handle gives way to the top
    // cut's curve handles (custom curve points or Bezier handles).
    void DrawOutline(CSailZone* zone, Gdiplus::Graphics& g, Point2i offset, double scale, bool mirror,
                     std::list<selectPoint*>* handles, std::list<ui_rect*>* rects, bool curveHandles);
    // The cut's four Bezier handles along the geodesic from a to b, with their arms;
    // the second is left out on a spinnaker. Nothing without the sail's geodesic.
    void DrawCutBezierHandles(CSailCut& cut, Point3i a, Point3i b, CSailZone* zone, Gdiplus::Graphics& g,
                              Point2i offset, double scale, bool mirror, std::list<selectPoint*>* handles);
    // The model point of a Bezier handle t (along the chord a-b, offset across it in
    // chord lengths) over the polyline pts.
    Point3i GetTangentPointInWorldSpace(Point3i* pts, int n, Point3i a, Point3i b, Point2d t);

    // ---- The seam editor's line view (CSailZoneContentsDraw.cpp): the zone's seams
    // ---- with their end and curve handles, put into the caller's lists (which own
    // ---- them; a null list records nothing). Screen points round each coordinate half
    // ---- up, x mirrored first.
    // A root cross-cut zone (its older seams turned to leech positions once) draws its
    // seams as cross cuts, every other zone as radials.
    void Draw(CSailZone* zone, Gdiplus::Graphics& g, Point2i offset, double scale, bool mirror,
              std::list<selectPoint*>* points, std::list<ui_rect*>* rects);
    // Only the conversion of a root cross-cut zone; nothing is drawn.
    void Draw(CSailZone* zone, Gdiplus::Graphics& g, Point2i offset, double scale, bool mirror,
              std::list<newPanelSelectPoint*>* points, std::list<ui_rect*>* rects);
    // Each band between neighbouring seams (the zone's bottom and top edges outermost)
    // with its side pieces; the seams' ends hold their Left and Right as fractions.
    void DrawCrossCuts(CSailZone* zone, Gdiplus::Graphics& g, Point2i offset, double scale, bool mirror,
                       std::list<selectPoint*>* points, std::list<ui_rect*>* rects);
    void DrawCrossCuts(CSailZone*, Gdiplus::Graphics&, Point2i, double, bool, std::list<newPanelSelectPoint*>*,
                       std::list<ui_rect*>*) {}
    // Each seam between its two ends on the zone's edges (percentages); one hit area for
    // the whole zone. Nothing when a needed boundary refresh fails.
    void DrawRadials(CSailZone* zone, Gdiplus::Graphics& g, Point2i offset, double scale, bool mirror,
                     std::list<selectPoint*>* points, std::list<ui_rect*>* rects);
    void DrawRadials(CSailZone*, Gdiplus::Graphics&, Point2i, double, bool, std::list<newPanelSelectPoint*>*,
                     std::list<ui_rect*>*) {}
    // The view that fits the zone into a window of that size with 30 pixels free on
    // each side, centred in height. Nothing without top and bottom edges, or for a zone
    // of no height or width.
    void ScaleOffset(int width, int height, Point2i& offset, double& scale, bool mirror);
    // The boundary polylines with the device context's pen; nothing without top and
    // bottom edges.
    void DrawBoundary(CDC* dc, Point2i offset, double scale, bool mirror);

    // The older editor's snap without zones: it does nothing.
    void UpdateUISnap(Point2i, double, newPanelSelectPoint*, Point2i, bool) {}

    // ---- The seam editor's material view (CSailZoneContentsFill.cpp): each panel
    // ---- between the seams on the zone's boundary painted in its material's colour
    // ---- (always opaque), with its alignment mark when marks is set and a hit area in
    // ---- rects (when given) carrying its panel index.
    void DrawFilled(CSailZone* zone, Gdiplus::Graphics& g, Point2i offset, double scale, bool mirror,
                    std::list<ui_rect*>* rects, bool marks);
    // How many seam lines the cross-cut fill has laid on the surface; a repaint with
    // nothing changed takes every line from the ones kept and lays none.
    int GetFillLinesLaid() const;
    // The per-style fills; the vertical and radial ones set the luff flag, which the
    // next development computes again.
    void DrawFilledVerticals(CSailZone* zone, Gdiplus::Graphics& g, Point2i offset, double scale, bool mirror,
                             std::list<ui_rect*>* rects, bool marks);
    void DrawFilledRadialFwd(CSailZone* zone, Gdiplus::Graphics& g, Point2i offset, double scale, bool mirror,
                             std::list<ui_rect*>* rects, bool marks);
    void DrawFilledRadialAft(CSailZone* zone, Gdiplus::Graphics& g, Point2i offset, double scale, bool mirror,
                             std::list<ui_rect*>* rects, bool marks);
    void DrawFilledFanCut(CSailZone* zone, Gdiplus::Graphics& g, Point2i offset, double scale, bool mirror,
                          std::list<ui_rect*>* rects, bool marks);
    // Bottom to top; a top-down seam list is walked backwards and left as it was.
    void DrawFilledCrossCut(CSailZone* zone, Gdiplus::Graphics& g, Point2i offset, double scale, bool mirror,
                            std::list<ui_rect*>* rects, bool marks);

private:
    // The tests reach the hit areas and fill helpers through it.
    friend struct CSailZoneContentsProbe;
    // ---- Hit areas of the seam editor (CSailZoneContentsHandles.cpp), each with the
    // ---- contents' zone number, the panel number and the zone.
    // The corners in the given order (new, the caller's).
    ui_rect* build_ui_rect(CSailZone* zone, Point2i offset, double scale, bool mirror, Point3i c0, Point3i c1,
                           Point3i c2, Point3i c3, int panel);
    // A panel's quadrilateral from two pairs of its side lines' points, its corners in
    // screen order (upper pair p2, p3; lower pair p0, p1); nothing for a null list.
    void build_ui_rect(CSailZone* zone, Point2i offset, double scale, bool mirror, std::list<ui_rect*>* list,
                       Point3i* a, Point3i* b, int panel);
    // A hexagon: a[1], b[1], a[0], b[0], e, f; nothing for a null list.
    void build_ui_rect(CSailZone* zone, Point2i offset, double scale, bool mirror, std::list<ui_rect*>* list,
                       Point3i* a, Point3i* b, Point3i e, Point3i f, int panel);
    // The ring filled (winding) with the brush, x rounded as floor(0.5 - scale x) when
    // mirrored.
    void draw_polygon(Gdiplus::Graphics& g, Gdiplus::Brush* brush, Point2i offset, double scale, bool mirror,
                      Point3i* points, int count);
    // The alignment mark of a panel between the side lines e1 and e2 (e3 a corner
    // piece, may be null).
    void draw_alignment_marks(Gdiplus::Graphics& g, Point2i offset, double scale, bool mirror,
                              PanelEnums::EnumMaterialAlignment_t type, bool b, bool c, bool d, Point3i* e1, int n1,
                              Point3i* e2, int n2, Point3i* e3, int n3);
    // A panel's alignment for the fill: a stored value outside 0 to 2 is put back to 0.
    PanelEnums::EnumMaterialAlignment_t FillAlignment(int i);
    // The two radial fills, forward fanning from the right polyline, aft from the left.
    void DrawFilledRadial(CSailZone* zone, Gdiplus::Graphics& g, Point2i offset, double scale, bool mirror,
                          std::list<ui_rect*>* rects, bool marks, bool forward);
public:

private:
    // Every default of the layout that is not a list; no zone, no boundary, no panels.
    void Init();
    // Both lists one entry longer than the seam list: materials padded with 0, the
    // alignments with the given one, either cut from the end.
    void update_material_alignment(int alignment);
    // A new panel at i repeats the entry it splits.
    void insert_material_alignment(int i);
    // The radial zone's angle (radians).
    double get_zone_angle();
    // A seam end kept between the seams beside it on the handle's edge; the order flag
    // tells which neighbour lies below it.
    void limit_check(CSailRadialCut* seam, CSailRadialCut* previous, CSailRadialCut* next, Point2d& bottomRight,
                     Point2d& topLeft, newPanelSelectPoint* handle);
    // The same with the bounds of the seam editor's own records; nothing in the editor
    // calls it.
    void limit_check(CSailRadialCut* seam, CSailRadialCut* previous, CSailRadialCut* next, Point2d& bottomRight,
                     Point2d& topLeft, selectPoint* handle);
    // Whether the limits read the seams as numbered along their edges: never for a
    // radial-forward zone, by the seam order for a vertical one, by the seams' original
    // right ends for a fan.
    bool LimitOrderFlag();
    // Both limit tables: the seam editor's records (editor) and the split editor's
    // differ only in a few bounds.
    void LimitBetweenNeighbours(CSailRadialCut* seam, const CSailRadialCut* p, const CSailRadialCut* n,
                                Point2d& bottomRight, Point2d& topLeft, int location, bool editor);
    // The moved end between the neighbours' ends on its edge, below and above by the
    // seams' order along it; the four ends written back to the seam.
    void limit_check_new(CSailRadialCut* seam, CSailRadialCut* previous, CSailRadialCut* next, Point2d& bottomRight,
                         Point2d& topLeft, selectPoint* handle);
    // Where the mouse lies along each edge of the zone, in percent (0 before an edge's
    // start, 100 past its end): the top and bottom by its model x, the sides by its
    // height, each truncated to whole model units. The boundary is refreshed first
    // when marked.
    struct MouseOnEdges {
        double top = 0.0, bottom = 0.0, left = 0.0, right = 0.0;
    };
    MouseOnEdges FindMouseOnEdges(CSailZone* zone, Point2i offset, double scale, Point2i mouse, bool mirror);
    // A curve control point of a seam dragged in the chord between the seam's ends.
    void MoveSeamCurvePoint(CSailZone* zone, Point2i offset, double scale, selectPoint* handle, Point2i mouse,
                            bool mirror);
    // The sail's pattern's number of materials, when there is one.
    void RefreshNumMaterials();
    // The other half of a spinnaker split in two, where a step is mirrored; null
    // elsewhere.
    CSailZoneContents* SpinnakerPartner(CSailZone* zone) const;

    // ---- The cross-cut generators' own members.
    // What one cross-cut run hands its methods.
    struct CrossRun {
        CSailZone* zone;
        CBasicSail* sail;
        CSailCuttingPattern* pattern;
        // The normal seam allowances (first, second).
        struct {
            int first, second;
        } normal;
        // The generators' style (7 handed on as 1).
        PanelEnums::EnumCutStyle_t style;
        double angle;
        PanelEnums::EnumMaterialAlignment_t alignment;
        // No seam within one seam allowance of the zone's top at both ends (the
        // record's head clearance).
        bool clearHead;
    };
    // The seam (left, right) would leave the panel above it, up to the zone's top,
    // narrower than one seam allowance at both ends.
    bool WithinSeamOfTop(Point2d seam) const;
    // The most seams one by-width run places.
    static constexpr int kMaxCrossSeams = 1000;
    // The zone's sail, else the contents' own.
    CBasicSail* GeneratorSail(CSailZone* zone) const;
    // A valid seam goes in before at, which then moves behind it; an invalid one is
    // dropped.
    void InsertSeamAt(std::unique_ptr<CSailRadialCut> seam, int& at);
    void SetUpCrossGenerator(class PanelLayoutGenerator& gen, const CrossRun& run) const;
    void AddCrossPanelsAtBattens(const CrossRun& run);
    void AddCrossPanelsByWidth(const CrossRun& run, double width, double startPos);
    void AddCrossPanelsByCount(const CrossRun& run, PanelEnums::EnumCutStyle_t rawStyle, int count, double startPos,
                               int from, int to);
    // The seam through the start position, the panel below it told to the generator
    // when straight; its leech end.
    // squareToUserLeech: a "90deg to Leech" start seam runs square to the pattern's
    // user leech when that is on.
    double PlaceStartSeam(class PanelLayoutGenerator& gen, const CrossRun& run, double startPos,
                          bool squareToUserLeech);
    // The pattern's user leech curve is on.
    static bool UserLeech(const CrossRun& run);
    void StraightenBottomUp(class PanelLayoutGenerator& gen, const CrossRun& run, int target, bool keepFirst);
    // The gaff sails' seams, which may end on the zone's top edge: Gaff Low from the
    // foot up, Gaff Topsail from the head down; s the step estimate in percent.
    void AddGaffLowByWidth(class PanelLayoutGenerator& gen, const CrossRun& run, int target, double s,
                           double startPos);
    void AddGaffTopsailByWidth(class PanelLayoutGenerator& gen, const CrossRun& run, int target, double s,
                               double startPos);

    CSailZone* m_parentZone = nullptr;
    double m_topSeam = 0.0;
    double m_bottomSeam = 0.0;
    int m_panelNum = 0;
    // As last taken by a cross-cut generator.
    int m_workingSeamWidth = 0;
    int m_footExcess = 0;
    int m_crossSeamWidth = -1;
    int m_radialSeamWidth = -1;
    int m_splitSeamWidth = -1;
    int m_battenLeechSeamWidth = 0;
    bool m_trueRadial = true;
    bool m_flipped = false;
    bool m_zoneSeamsShaped = false;
    PanelEnums::EnumZoneStyle_t m_style = PanelEnums::ZONE_VERTICAL;
    // Per seam-calculation mode 0 and 1.
    double m_vertValue[2] = {0.0, 0.0};
    // The first, second and third vertical parameter and its flag.
    double m_vertFirst = 1.0;
    double m_vertSecond = 100.0;
    double m_vertThird = 1.0;
    bool m_vertFlag = true;
    // Per seam-calculation mode 0, 1 and 2.
    double m_radialValue[3] = {0.0, 0.0, 0.0};
    double m_radialExponent = 1.0;
    double m_zoneAngle = 0.0;
    bool m_zoneAngleKnown = false;
    PanelEnums::EnumSeamCalc_t m_calcType = PanelEnums::SEAM_CALC_COUNT;
    PanelEnums::EnumSeamLocation_t m_seamLocation = PanelEnums::SEAM_LOCATION_1;
    int m_numSegments = 0;
    bool m_enforceStraight = false;
    bool m_enforceStraightZoneSeam = false;
    CutList m_cuts;
    bool m_seamOrder = true;
    bool m_leechConverted = true;
    std::vector<Point3i> m_bottom, m_top, m_luffSide, m_leechSide;
    double m_bottomLength = 0.0, m_topLength = 0.0, m_luffLength = 0.0, m_leechLength = 0.0;
    bool m_topDown = false;
    bool m_boundaryDirty = true;
    bool m_bottomCurved = false, m_topCurved = false, m_leftCurved = false, m_rightCurved = false;
    bool m_onFoot = false;
    bool m_onHead = false;
    bool m_onLuff = false;
    bool m_onLeech = false;
    bool m_biSplit = false;
    CBasicSail* m_sail = nullptr;
    CSailCuttingPattern* m_cuttingPattern = nullptr;
    bool m_isDrawing = false;
    std::vector<std::unique_ptr<Panel2d>> m_devPanels;
    std::vector<std::unique_ptr<Panel2d>> m_drawingPanels;
    std::unique_ptr<Panel2d> m_crossPanel;
    std::vector<int> m_materials;
    std::vector<int> m_alignments;
    int m_numMaterials = 4;
    std::vector<polyLine3i> m_outlines;
    // The cross-cut fill's seam lines, each with what it was laid from.
    std::unique_ptr<fillcache::CrossFill> m_crossFill;
    bool m_generated = true;
    // The main and the drawing panel set.
    bool m_needsDevelopment[2] = {true, true};
    std::vector<CPanelSeamData> m_seamData;
    bool m_usePanelCustomData = false;

    // ---- The fans of the radial layouts (CSailZoneContentsRadial.cpp).
public:
    // A radial seam's two ends on the sail from its four coordinates as fractions, on
    // the boundary copy (new[] of two, the caller's). The aft form gives null with
    // n = 0, after a message, for a seam with all four 0.
    Point3i* get_radialaft_end_points(CSailZone* zone, Point2d topLeft, Point2d bottomRight, int& n);
    Point3i* get_radialfwd_end_points(CSailZone* zone, Point2d topLeft, Point2d bottomRight, int& n);
    // Gives target the mirror of source's curve form, as the style of these contents
    // mirrors it.
    void update_spin_symmetric_curved_seams(CSailCut* source, CSailCut* target);

    // ---- Radial-forward, fan-cut and vertical development (CSailZoneContentsRadialFwd.cpp,
    // ---- CSailZoneContentsFanVertical.cpp, CSailZoneContentsLeechSeam.cpp).
public:
    // Fits the record's tapers to where the panel's seams lie on the whole seam of the
    // zone's parent: p1 and p2 are the previous seam's (top, left) and (bottom, right)
    // fractions, p3 and p4 the current seam's; only their x (top, bottom) is read.
    // Nothing unless the contents know their zone.
    void ApplyRadialSeamDataLeechSeam(CPanelSeamData& record, Point2d p1, Point2d p2, Point2d p3, Point2d p4);
    // A forward radial seam's line on the quarter-turned surface (new[], the caller's);
    // null with n = 0 for no seam or a surface that gives no line.
    Point3i* get_radialfwd_cut_points(CSailZone* zone, CSailCut* seam, int& n);
    // The zone split by one vertical seam at position percent: two panels, or null
    // (count 0) unless 0 < position < 100.
    Panel2d** DevelopSimpleVerticalPanels(CSailZone* zone, int& count, double position);
    // The smallest top position above 0 (100 without one) and the largest (0 without
    // seams) among the seams, in percent.
    double GetFirstTopCutPosition();
    double GetLastTopCutPosition();

    // ---- More panel queries (CSailZoneContentsPanels.cpp).
    // The drawing set, developed first when it is dirty, with each panel's material;
    // the drawing and true-radial flags are as they were afterwards.
    void GetAllPanelsDrawing(CSailCuttingPattern* pattern, CBasicSail* sail, CSailZone* zone,
                             std::vector<Panel2d*>& panels, std::vector<int>& materials);
    void GetAllPanelsDrawing(CSailCuttingPattern* pattern, CBasicSail* sail, CSailZone* zone,
                             std::vector<Panel2d*>& panels);
    // Label and area rows of the main set's panels (a cross panel's sub-panels one by
    // one) of that material; counter advances once per panel or sub-panel, matched or
    // not.
    void GetPanelsByMaterial(std::vector<PanelMaterialEntry>& rows, int material, int& counter);
    // The radial panels of the main (drawing) set with their materials, for a corner
    // patch's second ply, when the zone lies at that corner and holds more than one
    // panel, the first radial. The layer is not read.
    void GetSecondPly(CPatchLayer* layer, PatchLocation::Type location, std::vector<RadialPanel2d*>& panels,
                      std::vector<int>& materials);
    void GetSecondPlyDrawing(CPatchLayer* layer, PatchLocation::Type location, std::vector<RadialPanel2d*>& panels,
                             std::vector<int>& materials);
    // Every panel of the main set, then of the drawing set, trims its knockback
    // cut-out i from the others and from itself.
    void TrimExtraCuts(int i);

private:
    // The options a panel of these developers takes from the zone: alignment, sewing
    // marks, the zone's seam location and, given the zone, its parent's, each as the
    // developer of that style reads them.
    void SetZonePanelOptions(Panel2d& panel, int index, CSailZone* zone, PanelEnums::EnumZoneStyle_t developer);
    // The main set lists its panels last first: a vertical zone whose first panel is
    // spin-flipped.
    bool ListsLastFirst() const;
    // Whether the zone lies at that patch location, by the main or the drawing set's
    // rule.
    bool AtSecondPlyCorner(int location, bool drawingSet) const;
    void SecondPlyOf(const std::vector<std::unique_ptr<Panel2d>>& set, int location, bool drawingSet,
                     std::vector<RadialPanel2d*>& panels, std::vector<int>& materials);

    // The angle at the fan's upper corner (radians).
    double get_zone_angle_topsail();
    // The seam whose ray leaves the fan's corner at that angle from the fan's edge; null
    // when the ray meets neither edge it may end on.
    std::unique_ptr<CSailRadialCut> calculate_cut_at(double angle);
    std::unique_ptr<CSailRadialCut> calculate_cut_at_topsail(double angle);
    // The angle between a seam and the fan's edge line (pi / 2 without a direction).
    double get_angle_at(const CSailRadialCut& seam);
    // The four radial generators in one: forward or aft, plain or topsail.
    void add_radial_panels(CSailZone* zone, bool forward, bool topsail, int count, double value,
                           PanelEnums::EnumSeamCalc_t calc, double base, double limit, int fromIndex, int toIndex,
                           PanelEnums::EnumMaterialAlignment_t alignment);
    void spread_radial_corner(CSailZone* zone, bool forward, double sideDistance, double bottomDistance,
                              double spacing, radial_spread_t mode, bool absolute);
    // The radial seams fitted to a panel width by the width generator, after the start
    // seam (from index, the last seam when negative) and before an end seam (to index).
    void LayRadialByWidth(CSailZone* zone, bool forward, bool topsail, int count, double width, double base,
                          double limit, int fromIndex, int toIndex, PanelEnums::EnumMaterialAlignment_t alignment);

    // ---- Radial-aft development, the radial seam lines and the radial panel builders
    // ---- (CSailZoneContentsRadialAft.cpp, CSailZoneContentsRadialBuilders.cpp). Lines
    // ---- and panels given are new and the caller's. A and B are the lines on the
    // ---- panel's luff and leech side; the zone's own luff and leech arrays stand for
    // ---- the zone's edges (told apart by the array itself), positions as fractions.
public:
    // The seam's line on the sail from one end to the other (forward to aft, or from
    // the bottom up, from the top down in a gaff topsail's radial zone); null with n = 0
    // for a null cut or a seam with no ends.
    Point3i* get_radialaft_cut_points(CSailZone* zone, CSailCut* cut, int& n);
    // Keeps the seam's midline (the geodesic from its bottom end to its top end) and the
    // four boundary pieces on both sides of it in the midline record.
    void get_radial_midline(CSailRadialCut* cut, CBasicSail* sail);
    // Answers true and changes nothing.
    bool add_cross_edges(RadialPanel2d* panel, Point2d, Point2d, Point2d, Point2d, Point3i* left, Point3i* right);
    // The radial-forward panel; A and B may be reversed in place.
    Panel2d* build_new_radialfwd_panel(Point3i* A, int nA, Point3i* B, int nB, Point2d aTopLeft,
                                       Point2d aBottomRight, Point2d bTopLeft, Point2d bBottomRight,
                                       CBasicSail* sail, bool aCurved, bool bCurved);
    // The radial-aft panel; B may be reversed in place (the caller keeps that order).
    Panel2d* build_new_radialaft_panel(Point3i* A, int nA, Point3i** B, int& nB, Point2d aTopLeft,
                                       Point2d aBottomRight, Point2d bTopLeft, Point2d bBottomRight,
                                       CBasicSail* sail, bool aCurved, bool bCurved);
    // A gaff topsail's radial panels; A and B are left as they are.
    Panel2d* build_new_radialfwd_panel_topsail(Point3i* A, int nA, Point3i* B, int nB, Point2d aTopLeft,
                                               Point2d aBottomRight, Point2d bTopLeft, Point2d bBottomRight,
                                               CBasicSail* sail, bool aCurved, bool bCurved);
    Panel2d* build_new_radialaft_panel_topsail(Point3i* A, int nA, Point3i* B, int nB, Point2d aTopLeft,
                                               Point2d aBottomRight, Point2d bTopLeft, Point2d bBottomRight,
                                               CBasicSail* sail, bool aCurved, bool bCurved);
    // The plain radial panel between A and B in the order given; B comes back as it was.
    Panel2d* build_new_radial_panel(Point3i* A, int nA, Point3i* B, int nB, Point2d aTopLeft, Point2d aBottomRight,
                                    Point2d bTopLeft, Point2d bBottomRight, CBasicSail* sail, bool aCurved,
                                    bool bCurved);
    // A boundary piece onto the panel's left (right) edge: whole, or only its two ends
    // with the piece itself handed over as a zone edge of that side code while the
    // zone's seams are shaped. side 2 makes a right piece the panel's top.
    void AddRadialPanelEndPointsLeft(RadialPanel2d* panel, Point3i* points, int n, int side, bool endsOnly,
                                     bool whole);
    void AddRadialPanelEndPointsRight(RadialPanel2d* panel, Point3i* points, int n, int side, bool endsOnly,
                                      bool whole);
    // The midline record: the seam's midline and the top and bottom boundary before and
    // after the seam's ends, each with its summed length.
    struct RadialMidline {
        std::vector<Point3i> line, topBefore, bottomBefore, topAfter, bottomAfter;
        double lineLength = 0.0, topBeforeLength = 0.0, bottomBeforeLength = 0.0, topAfterLength = 0.0,
               bottomAfterLength = 0.0;
    };
    const RadialMidline& GetRadialMidline() const { return m_midline; }

private:
    RadialMidline m_midline;

    // ---- The vertical and fan-cut layouts (CSailZoneContentsVertical.cpp).
public:
    // No layout holds this many seams: a count or width read from a stored record
    // places at most this many, so a damaged record cannot fill memory.
    static constexpr int kMaxVerticalSeams = 1000;
    // The boundary copy the width generators lay their seams in: top and bottom from
    // the luff side, the sides from the bottom.
    const std::vector<Point3i>& GetBoundaryTop() const { return m_top; }
    const std::vector<Point3i>& GetBoundaryBottom() const { return m_bottom; }
    const std::vector<Point3i>& GetBoundaryLuff() const { return m_luffSide; }
    const std::vector<Point3i>& GetBoundaryLeech() const { return m_leechSide; }

private:
    // The three vertical generators: by count, seam i of count at the fraction i / count
    // raised to the top and bottom exponents; by width, fitted by the width generator.
    void add_vertical_left(int count, double width, bool byWidth, int fromIndex, int toIndex, double topExponent,
                           double bottomExponent, double topExtent, PanelEnums::EnumMaterialAlignment_t alignment);
    void add_vertical_right(int count, double width, bool byWidth, int fromIndex, int toIndex, double topExponent,
                            double bottomExponent, double topExtent, PanelEnums::EnumMaterialAlignment_t alignment);
    void add_vertical_radial(int count, double width, bool byWidth, int fromIndex, int toIndex, double topExponent,
                             double bottomExponent, double topExtent, PanelEnums::EnumMaterialAlignment_t alignment);
    // Replaces the seams by a vertical layout from the stored parameters: first the top
    // exponent, second the top extent, third the bottom exponent; flag lays them from
    // the left.
    void update_vertical(PanelEnums::EnumSeamCalc_t calc, double value, double first, double second, double third,
                         bool flag);
    // Replaces the seams by seams parallel to the sail's leech: by count (calc 0) from
    // foot positions spread by the power second; the width form (calc 1) places none
    // here. first and second become the first two vertical parameters.
    void update_vertical_leech(PanelEnums::EnumSeamCalc_t calc, double value, double first, double second);
    // A count from the caller held to 0 to the seam bound plus one.
    static int BoundedSeamCount(int count);
    // The left and right layouts by count; a layout already begun goes on from its last
    // seam to the far side.
    void LayVerticalByCount(int count, double topExponent, double bottomExponent, double topExtent, bool fromRight);
    // The width generator's vertical layouts: from the left, or from the right (new
    // seams in front of the first unless toIndex is -1 or there are none).
    void LayVerticalByWidth(int count, double width, bool fromRight, double topExponent, double bottomExponent,
                            double topExtent, PanelEnums::EnumMaterialAlignment_t alignment, int toIndex);
    // From the start seam (none: the left side) up to the end seam (none: the far side).
    void LayVerticalRadialByWidth(int count, double width, const CSailRadialCut* start, const CSailRadialCut* end,
                                  double topExponent, double bottomExponent, double topExtent,
                                  PanelEnums::EnumMaterialAlignment_t alignment);
    // Fan-cut seams fitted to the width; the number placed.
    int LayFanCutByWidth(CSailZone* zone, int count, double width, int fromIndex, int toIndex,
                         PanelEnums::EnumMaterialAlignment_t alignment);
    // A Gaff Topsail's mitre zones: the seams of the head zone and of the foot zone.
    void LayMitre(CSailZone* zone, bool top, int count, double width, PanelEnums::EnumMaterialAlignment_t alignment);

    // ---- Cross-cut and single-panel development (CSailZoneContentsCrossDevelop.cpp,
    // ---- CSailZoneContentsSingle.cpp, CSailZoneContentsBattenSeam.cpp). Each developer
    // ---- returns a new array (the caller's, with its panels) of one entry per band, or
    // ---- null with count 0 when the zone has no top or no bottom boundary; a band whose
    // ---- edges the surface cannot give keeps a null entry.
public:
    // Develops the zone and keeps its panel when it is a single band; the kept panel
    // is cleared otherwise.
    void PreDevelopCrossCutPanel(CSailZone* zone);
    // Whether the cuts are stored from the top of the zone down.
    bool IsCrossCutOrderTopDown();
    // The ends on the sail of a cut at (top, left) and (bottom, right) fractions, and
    // the surface angle to lay it on; nothing for a null zone.
    void get_crosscut_end_points(CSailZone* zone, Point2d topLeft, Point2d bottomRight, Point3i& left,
                                 Point3i& right, double& alpha);
    // The spacing of a cut's points: 1.4, crowding them towards the luff, or 1.0 on a
    // spinnaker.
    double CrossSpacingExponent() const;
    // The band of the older cross-cut layout between its bottom and top seam
    // positions; false, the sides untouched, when either edge cannot be formed.
    bool get_boundary_cross(CSailCuttingPattern* pattern, CBasicSail* sail);
    // A seam along a batten takes the batten leech seam width into the record: upper
    // as its top, lower as its bottom.
    void CheckForBattenSeam(CPanelSeamData& record, Point3i* upper, int nUpper, Point3i* lower, int nLower);
    // The three-sided panel above a zone's last seam at the head (top and right its
    // positions as fractions); null when it cannot be made.
    Panel2d* build_new_fan_panel_triangular_head(Point3i* points, int n, double top, double right, bool curved,
                                                 CBasicSail* sail);

private:
    // The sail is a spinnaker or an asymmetric; a gaff, gaff low or dhow.
    bool SpinSail() const;
    bool GaffKindSail() const;
    // A spinnaker zone two levels down on one side only lies on the quarter-turned
    // surface of that side.
    double SpinZoneVariant(CSailZone* zone) const;
    // The edge resampled to count points (as it is when it cannot be).
    static std::vector<Point3i> ResampledEdge(std::vector<Point3i>& edge, int count, double exponent);
    // The cut's own curve (custom, user-curved, else the geodesic) between l and r on
    // that surface; with orient it runs from l's end.
    std::vector<Point3i> CrossCutCurve(CSailCut* cut, Point3i l, Point3i r, double variant, int count,
                                       double exponent, bool orient);
    // A band's side edges: the sail's luff and leech between the band's heights on
    // the root and on the sail's edges, else the zone's sides between the band's chords.
    void BandSides(CSailZone* zone, const std::vector<Point3i>& bottom, const std::vector<Point3i>& top,
                   std::vector<Point3i>& left, std::vector<Point3i>& right);
    // The band's strip panel with its cleaned side edges and luff and leech flags.
    CrossPanel2d* NewBandPanel(const std::vector<Point3i>& bottom, const std::vector<Point3i>& top,
                               std::vector<Point3i>& left, std::vector<Point3i>& right);
    // Side, English-seam, number and sewing-mark settings of a band's panel.
    void SetBandSeamFlags(CrossPanel2d* panel, CSailZone* zone);
    Panel2d* SingleRadialPanel(std::vector<Point3i>& top, SailSurface& surface);
    Panel2d* RadialShapedCrossPanel(std::vector<Point3i>& top, SailSurface& surface, const CPanelSeamData& record);

    // ---- Seam lines and panels of vertical and fan zones
    // ---- (CSailZoneContentsPanelBuilders.cpp). Every array and panel given is new and
    // ---- the caller's; the lines passed in are copied, never kept.
public:
    // A seam's two ends on the boundary copy from its positions as fractions; null
    // with n = 0, after a message, for a seam with all four 0.
    Point3i* get_vertical_end_points(CSailZone* zone, Point2d topLeft, Point2d bottomRight, int& n);
    // The seam's line on the sail surface; null for a null cut or one without ends.
    Point3i* get_vertical_cut_points(CSailZone* zone, CSailCut* cut, int& n);
    Point3i* GetVerticalCutPoints(CSailCut* cut, int& n);
    // The same three-sided panel for a last seam ending on the luff side (its Top and
    // Left positions).
    Panel2d* build_new_fan_panel_triangular_head_luff(Point3i* points, int n, double top, double left, bool curved,
                                                      CBasicSail* sail);
    // The developed panel between two vertical seam lines (left the previous seam, the
    // zone's luff array for the first panel; right the current one, the zone's leech
    // array for the last), positions as fractions (all 0 for the luff array); the flags
    // say whether either seam is user-curved.
    Panel2d* build_new_panel(Point3i* left, int nLeft, Point3i* right, int nRight, Point2d prevTopLeft,
                             Point2d prevBottomRight, Point2d curTopLeft, Point2d curBottomRight, CBasicSail* sail,
                             bool prevCurved, bool curCurved);
    // The developed panel between two fan seam lines (upper above lower; the zone's top
    // and bottom arrays stand for the last and first), positions as fractions: a cross
    // panel when both seams cross the zone from side to side, else a radial panel.
    Panel2d* build_new_fan_panel(Point3i* upper, int nUpper, Point3i* lower, int nLower, Point2d upperTopLeft,
                                 Point2d upperBottomRight, Point2d lowerTopLeft, Point2d lowerBottomRight,
                                 bool upperCurved, bool lowerCurved);
    // a's points followed by b's; null when there are none.
    static Point3i* concat_points(Point3i* a, int na, Point3i* b, int nb);
    // Zone-edge pieces go to the radial panel as such while this is false (it always is).
    static bool SHAPE_ON_ZONE_SEAM_ADDS_TRIANGLES;

private:
    // An empty radial panel of the kind the fibre mode asks for.
    RadialPanel2d* NewRadialPanel() const;
    // The two lines of a radial gore as every radial builder reads them
    // (CSailZoneContentsRadialBuilders.cpp): whether each is the zone's own side, their
    // end positions and the lengths of the zone's edges.
    struct RadialGore;
    RadialGore ReadRadialGore(const Point3i* A, const Point3i* B, Point2d aTopLeft, Point2d aBottomRight,
                              Point2d bTopLeft, Point2d bBottomRight) const;
    // For a shaped zone seam: the zone's top between two gore lines' top ends (a's at aT,
    // b's at bT or the top's end), pinned to b's upper end where b reaches the top and to
    // a's where pinA. Empty when the zone seams are not shaped, neither line reaches the
    // top, the parent zone's top edge is flattened or the piece has no inner point.
    std::vector<Point3i> ShapedTopBetween(double aT, double bT, const std::vector<Point3i>& a,
                                          const std::vector<Point3i>& b, bool pinA);
    // ---- Radial gores of a zone closing at a point (no side beyond its last seam).
    // The gore aft of the line A (or the luff) when the zone has no leech side: A, the
    // bottom from A's lower end to the point and the top back to A's upper end; null when
    // A does not run from the bottom edge (or the fan's corner) to the top. The last gore
    // of an aft fan, the first of a forward one (whose corner is the bottom's end).
    Panel2d* RadialPanelAftToPoint(Point3i* A, int nA, Point2d aTopLeft, Point2d aBottomRight, CBasicSail* sail,
                                   bool aCurved, bool forward);
    // The first gore of a forward fan whose corner is the top's end, against a seam A from
    // the corner to the luff at aL: closed by the luff above it and the top.
    Panel2d* RadialFwdPanelFromPointToLuff(Point3i* A, int nA, double aL, CBasicSail* sail, bool aCurved);
    // The forward gore beyond the last line B (or the leech) when the zone has no luff
    // side: the top from the point to B's upper end, the bottom from the point to B's
    // lower end, and B; null when B does not run from the bottom edge (or its end) to
    // the top.
    Panel2d* RadialFwdPanelToPoint(Point3i* B, int nB, Point2d bTopLeft, Point2d bBottomRight, CBasicSail* sail,
                                   bool bCurved);
    // A three-sided head panel: the left edge, the seam and the piece closing it from
    // the seam's far end, its flags, development and surface angle.
    Panel2d* HeadPanel(std::vector<Point3i>& seam, std::vector<Point3i>& left, bool leftCurved,
                       std::vector<Point3i>& closing, bool curved, CBasicSail* sail);
    // A zone-edge piece for the panel with its side code (0 bottom, 1 left, 2 top).
    static void HandZoneEdge(RadialPanel2d& panel, std::vector<Point3i>& piece, int side);
    // The fan panel's cross form from the strip between the two seam lines.
    Panel2d* FanCrossPanel(std::vector<Point3i>& upper, std::vector<Point3i>& lower, bool upperIsTop,
                           bool lowerIsBottom, Point2d upperTopLeft, Point2d upperBottomRight, Point2d lowerTopLeft,
                           Point2d lowerBottomRight, bool upperCurved);

    // ---- Seam edge doubling (CSailZoneContentsDouble.cpp): the difference between the
    // ---- two flat edges of the seam between two side-by-side panels shared out in
    // ---- halves, with opposite signs, about each edge's own chord. Nothing changes
    // ---- unless both panels are radial panels holding both cut lines, and both chords
    // ---- have a length.
public:
    // a's right cut line (edge 3) is the reference, b's left one (edge 1) the other.
    static void double_edge(Panel2d* a, Panel2d* b);
    // b's right cut line is the reference, a's left one the other.
    static void double_edge_left(Panel2d* a, Panel2d* b);

    // ---- Shared edges of neighbouring developed panels (CSailZoneContentsShared.cpp):
    // ---- one side of the seam cut straight (its chord), the other side carrying the
    // ---- whole difference between the two developed curves, each measured from its
    // ---- own chord. A pair of the wrong kinds, a missing or too short line, or a
    // ---- chord of no length leaves both panels as they were.
public:
    // Radial pair: a's right line is cut straight and b's left takes the difference
    // (a's left and b's right on a gaff topsail's radial zones).
    void flatten_edge(Panel2d* a, Panel2d* b);
    // Radial pair: second's right line (its top, read backwards, when its top serves as
    // its right) is cut straight and first's left takes the difference.
    void flatten_edge_left(Panel2d* first, Panel2d* second);
    // Radial pair across a vertical seam: a's right line (its added right part on the
    // leech) is cut straight and b's left takes the difference.
    static void flatten_edge_vert(Panel2d* a, Panel2d* b);
    // Radial pair across a vertical seam: each side takes half the difference, with
    // opposite signs; a's top line then ends where a's new right line ends.
    static void double_edge_vert(Panel2d* a, Panel2d* b);
    // Cross pair: the upper's bottom cut straight with "StraightBottom", else the
    // lower's top.
    static void flatten_crosscut(Panel2d* lower, Panel2d* upper);
    // Cross pair: lower's top straight (replaced by its chord only with replace), the
    // upper's bottom takes the difference.
    static void flatten_crosscut_top(Panel2d* lower, Panel2d* upper, bool replace);
    // Cross pair: upper's bottom straight (replaced only with replace), the lower's
    // top takes the difference.
    static void flatten_crosscut_bot(Panel2d* lower, Panel2d* upper, bool replace);
    // Any pair across a fan seam: lower's top against upper's bottom (a radial upper's
    // added bottom part, or under a cross panel its first alignment edge); the straight
    // side by "StraightBottom" as for cross pairs.
    static void flatten_edge_fan(Panel2d* lower, Panel2d* upper, bool replace);
    // A symmetric spinnaker half's cross and radial panels become mirror copies of the
    // other half's (in reverse order on a vertical zone), keeping their own place on
    // the sail. Nothing unless the counts match.
    void SymmetricReplace(Panel2d** other, int count);
    // The mirror of source standing on place's 3D points, with this zone's alignment
    // for index; last trims its right edge too.
    std::unique_ptr<Panel2d> MirroredRadial(RadialPanel2d* source, RadialPanel2d* place, int index, bool last);

    // ---- Panel development: entry and dispatch (CSailZoneContentsDevelop.cpp). Every
    // ---- developer takes the zone and a count and returns a new[] array of new panels
    // ---- (the caller's, array and panels), or null with count 0.
public:
    // Develops the selected set (the drawing set while drawing, else the main set)
    // when it is dirty, empty (the main set) or forced; clears only that set's flag.
    void DevelopPanels(CSailCuttingPattern* pattern, CBasicSail* sail, CSailZone* zone, bool force);
    // One development of the zone by its style; the seam widths are checked first.
    Panel2d** DevelopPanel(CSailCuttingPattern* pattern, CSailZone* zone, int& count);
    // Fibre panels into the main set whatever the drawing flag says; no dirty flag
    // read or changed.
    void DevelopFiberPanels(CSailCuttingPattern* pattern, CSailZone* zone, int fiberHeadKey);
    // As DevelopPanel for fibre panels: a single panel is neither trimmed nor seamed.
    Panel2d** DevelopPanelFiber(CSailCuttingPattern* pattern, CSailZone* zone, int& count);
    // Deletes the selected set.
    void DeleteDevPanels();
    // The selected set as a new[] array (the caller frees the array, not the panels,
    // which stay the contents'); null with count 0 when empty.
    Panel2d** GetPanels(int& count);
    // Panels supplied from outside, taken over: SetDeveloped replaces the main set by
    // the one panel, PushDeveloped appends it. Both mark the main set fibre-developed.
    void SetDeveloped(Panel2d* panel);
    void PushDeveloped(Panel2d* panel);
    // Finishing passes over a fibre-developed main set.
    void BuildSeams();
    void DoPostFiberFlips();
    // A fibre group laid onto every cross fibre panel of a fibre-developed main set;
    // nothing before the set is fibre-developed.
    void DrawFiberGroup(Point3d** paths, int count, int* counts, int group, int headConfig);
    // Both developed sets are to be made again.
    // The 3D outlines are to be made again too.
    void SetPanelsDirty()
    {
        m_needsDevelopment[0] = m_needsDevelopment[1] = true;
        m_generated = true;
    }
    bool GetPanelsDirty(bool drawing) const { return m_needsDevelopment[drawing ? 1 : 0]; }
    bool GetIsDrawing() const { return m_isDrawing; }
    bool GetFiberMode() const { return m_fiberMode; }
    int GetFiberHeadKey() const { return m_fiberHeadKey; }
    bool GetSpinnaker() const { return m_spinnaker; }
    bool GetRadialSurface() const { return m_radialSurface; }
    int GetNumSewingMarks() const { return m_numSewingMarks; }
    // Shows the first seam width (cross, radial, split) outside 0 to 1 m, once; no
    // width is changed. True when a width was reported.
    bool CheckSeamWidths();

    // The developers by style, each in its own file.
    Panel2d** DevelopCrossCutPanel(CSailZone* zone, int& count);
    Panel2d** DevelopCrossCutPanelTopDown(CSailZone* zone, int& count);
    Panel2d** DevelopCrossCutPanelSpin(CSailZone* zone, int& count);
    Panel2d** DevelopCrossCutPanelSpinTopDown(CSailZone* zone, int& count);
    Panel2d** DevelopFanCutPanel(CSailZone* zone, int& count);
    Panel2d** DevelopRadialAftPanel(CSailZone* zone, int& count);
    Panel2d** DevelopRadialFwdPanel(CSailZone* zone, int& count);
    Panel2d** DevelopVerticalPanel(CSailZone* zone, int& count, CutList& cuts);
    Panel2d** DevelopVerticalPanel(CSailZone* zone, int& count);
    // The whole zone as one panel (a radial panel for a zone of a radial style).
    Panel2d** DevelopZoneCrossCutPanel(CSailZone* zone, int& count);

private:
    // The style dispatch shared by the plain and the fibre development; spinForm says
    // whether a cross-cut zone takes the spinnaker developer.
    Panel2d** DevelopBySeams(CSailZone* zone, int& count, bool spinForm);
    // A spinnaker's whole-zone panel: the root or a zone directly below it.
    bool WholeZoneIsSpinnaker(CSailZone* zone) const;
    // The whole-zone panel straightened along a flattened zone edge, then seamed.
    void FinishWholeZonePanel(Panel2d& panel);
    // The development state the developers and builders read.
    bool m_spinnaker = false;
    bool m_fiberMode = false;
    int m_fiberHeadKey = 0;
    bool m_radialSurface = false;
    int m_numSewingMarks = 0;

    // ---- Per-panel seam widths (CSailZoneContentsSeamWidths.cpp): public, as the seam
    // ---- generators ask them too.
public:
    // The default record: the zone's cross, radial and split widths.
    CPanelSeamData GetPanelSeamData();
    // The record of panel i as the builders number the zone's panels.
    CPanelSeamData GetPanelSeamData(int i);

private:
    // The proper length of the per-panel list.
    size_t ProperSeamDataLength() const;

    // ---- The zone in the 3D view and for meshing (CSailZoneContentsGL.cpp): each seam
    // ---- as a polyline on the sail and the boundary's four polylines, cached until
    // ---- the seams or the boundary change. A depth scale multiplies every drawn
    // ---- vertex's y (the sail's depth); 1.0 draws the true shape.
public:
    // The cache (the contents keep it), made again first when marked; valid until the
    // next rebuild.
    std::vector<polyLine3i>& GetOutlines3d(CSailZone* zone);
    // Appends a pointer to every cached polyline (shared, not copied).
    void Get3DOutlinesAndCuts(CSailZone* zone, std::vector<polyLine3i*>& out);
    // Each cached polyline to the writer.
    void DrawMesh(MeshWriter& writer, CSailZone* zone);
    // The cache as line strips in colour (RGBA), or the settings' 3D panel colour for
    // none; the colour is kept as the zone's draw colour.
    void DrawGL(CSailZone* zone, double scale, float* colour);
    void DrawGLAndCache(CSailZone* zone, double scale, float* colour);
    // The boundary's leech, luff, bottom and top in blue.
    void DrawOutlineGL(double scale);
    // One seam in the 3D panel colour; above a scale of 1 its chord in red too.
    void DrawSeamGL(Point3i* points, int n, double scale);
    // The blue geodesic from a to b: on a spinnaker's or asymmetric's side surface
    // (side: the luff one), else the main one. The two 2D points are not used.
    void DrawSeamGL(Point3i a, Point3i b, Point2d, Point2d, bool side, double scale);
    // A zone's seams of that kind drawn immediately, then its boundary. The fan and
    // two-sided radial forms stop at a seam with all four ends 0, after a message.
    void DrawRadialFwdGL(CSailZone* zone, double scale);
    void DrawRadialAftGL(CSailZone* zone, double scale);
    void DrawVerticalGL(CSailZone* zone, double scale);
    void DrawCrossCutGL(CSailZone* zone, double scale);
    void DrawFanCutGL(CSailZone* zone, double scale);
    // The seams of a zone split into two sides by its first seam; the depth scale is
    // not applied.
    void DrawBiRadialGL(CSailZone* zone, double scale);
    // Append new polylines: the seams of that kind in order, or the boundary's.
    void GetRadialFwdGL(CSailZone* zone, std::vector<polyLine3i>& out);
    void GetRadialAftGL(CSailZone* zone, std::vector<polyLine3i>& out);
    void GetVerticalGL(CSailZone* zone, std::vector<polyLine3i>& out);
    void GetFanCutGL(CSailZone* zone, std::vector<polyLine3i>& out);
    void GetCrossCutGL(CSailZone* zone, std::vector<polyLine3i>& out);
    void GetOutlineGL(CSailZone* zone, std::vector<polyLine3i>& out);
    // Seam seam's line on the sail (new[], the caller's); null with n = 0 outside the
    // seam list or for a style without seam lines. The double is not used.
    Point3i* GetCutPoints3dForMesh(CSailZone* zone, int seam, int& n, double);
    // The outlines and the main panel set are to be made again.
    void Set3DGeomDirty()
    {
        m_generated = true;
        m_needsDevelopment[0] = true;
    }
    bool Get3DGeomDirty() const { return m_generated; }

protected:
    // A cross-cut seam's line on the sail (new[], the caller's); null with n = 0 when
    // the surface gives none.
    Point3i* get_crosscut_points(CSailZone* zone, CSailCut* cut, int& n);

private:
    void build_outlines3d(CSailZone* zone);
    // A seam's line by the zone's style.
    Point3i* StyleSeamPoints(CSailZone* zone, CSailCut* cut, int& n);
    // Every seam's line by the style into out.
    void AppendSeamOutlines(CSailZone* zone, std::vector<polyLine3i>& out);
    // Every seam's line by the style drawn, then the boundary.
    void DrawSeamsAndOutline(CSailZone* zone, double scale);
    float m_drawColour[4] = {0.0f, 0.0f, 0.0f, 1.0f};

    // ---- A symmetric spinnaker's half panels (CSailZoneContentsSpin.cpp): each band's
    // ---- luff-side half, cut at half the arc length of its edges, laid flat on the
    // ---- quarter-turned surface.
private:
    // A cut's ends: on the root the sail's luff and leech; elsewhere the luff end on the
    // zone's luff side and the leech end where the zone's leech side crosses the level
    // of the luff end. False when the leech side does not reach that level.
    bool SpinCutEnds(CSailZone* zone, const CSailCut& cut, Point3i& luff, Point3i& leech);
    // The cut's curve on the main surface with count points asked for; empty when its
    // ends cannot be found. A user-curved cut is reset to its depth at mid-chord.
    std::vector<Point3i> SpinCutCurve(CSailZone* zone, CSailCut* cut, int count);
    // The strip panel of the band's luff-side halves with its left edge; null when
    // either half is empty.
    CrossPanel2d* NewSpinHalfPanel(CSailZone* zone, std::vector<Point3i>& bottom, std::vector<Point3i>& top);
    // Development, edge flags, numbers and output of band index's half panel.
    void FinishSpinPanel(CrossPanel2d* panel, CSailZone* zone, int index, bool onFoot, bool onHead);

    // ---- Details of the sail handed to the zone's panels (CSailZoneContentsDetails.cpp):
    // ---- every panel of the main set keeps the part that falls on it; null entries are
    // ---- skipped. Points and texts stay the caller's.
public:
    // A zone of one cross panel gives the line to it and answers value; a zone of more
    // panels gives it to each and answers 0; a zone without panels says so in a box and
    // answers 0. The value is only handed back.
    double DrawLineDetail(Point3i* points, int n, double value, PanelEnums::EnumDetailLineType type);
    double draw_line_radial(Point3i* points, int n, double, PanelEnums::EnumDetailLineType type);
    double draw_line_cross(CrossPanel2d* panel, Point3i* points, int n, double value,
                           PanelEnums::EnumDetailLineType type);
    void DrawDetailCross(Point3i p, double size);
    void DrawDetailCross(Point3i p, Point3d dir, Point2d size);
    void DrawDetailL(Point3i p, double a, double b);
    void DrawDetailText(Point3i p, const char* text);
    void DrawLeechMark(Point3i p, double length, const char* text);
    void DrawLuffMark(Point3i p, double length, const char* text);
    void DrawFootMark(Point3i p, double length, const char* text);
    void DrawHeadMark(Point3i p, double length, const char* text);
    // seams[k] > 0 marks the seam between panel k and k + 1 in development order; each
    // panel learns whether its lower and upper seam is marked.
    void DrawDetailPointSeamIntersects(Point3i* points, int n, std::vector<int> seams);
    void DrawDetailRasterImage(PanelRasterImage3dData& data);
    // Only into a fibre-developed main set whose first panel is a cross fibre panel.
    void DrawFiberPath(Point3i* points, int n, int group, int headConfig);
    // The job's text goes to the panels of a zone on the head and the luff only.
    void SetJobDetailText(CString text);
    double GetTotalSeamLength(PanelEnums::EnumSeamWidthAssignment type);
    // The boundary copy's own arrays (not copies) with their counts; null when empty.
    Point3i* GetLuffPoints(int& n);
    Point3i* GetLeechPoints(int& n);
    Point3i* GetTopPoints(int& n);
    Point3i* GetBottomPoints(int& n);
    // A vertical zone on the leech side of a split, its seams not in layout order.
    bool GetHasVerticalPanelsWithInvertedOrdering() const;
};
