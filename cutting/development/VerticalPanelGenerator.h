// Places the seams of one zone that run from its top edge to its bottom edge, one at a
// time, so that the flat panel between the previous seam and the new one has a given
// width of cloth. Each seam is tried at a position, the strip between it and the
// previous seam is laid flat on the sail's surface and measured across the material
// direction, and the seam's upper end moves by secant steps until the width is met
// within 10 model units. Positions are percent (0 to 100) of the zone's edges as the
// zone's seams hold them: (top, left) and (bot, right).
#pragma once

#include "cutting/zones/PanelEnums.h"
#include "geometry/Point2d.h"
#include "geometry/Point3d.h"
#include "geometry/Point3i.h"

#include <array>
#include <memory>
#include <vector>

class CBasicSail;
class CPanelSeamData;
class CSailCuttingPattern;
class CSailRadialCut;
class Panel2d;
class RadialPanel2d;
class CSailZoneContents;

class VerticalPanelGenerator {
public:
    // On the zone's boundary as the contents last took it.
    VerticalPanelGenerator(CBasicSail* sail, CSailZoneContents* contents);
    // On four edges (copied): top, bottom, luff side, leech side.
    VerticalPanelGenerator(CBasicSail* sail, const Point3i* top, int nt, const Point3i* bottom, int nb,
                           const Point3i* left, int nl, const Point3i* right, int nr);
    ~VerticalPanelGenerator();
    // A copy carries the whole layout state on; the sail and zone stay shared.
    VerticalPanelGenerator(const VerticalPanelGenerator&) = default;
    VerticalPanelGenerator& operator=(const VerticalPanelGenerator&) = default;

    void SetMatAlignment(PanelEnums::EnumMaterialAlignment_t alignment) { m_matAlignment = alignment; }
    void SetFlatCut(bool on) { m_flatCut = on; }
    void SetSeamWidth(int width) { m_seamWidth = width; }
    void SetSeamLeftRight(bool on) { m_seamLeftRight = on; }
    void SetFootOrthog(bool on) { m_footOrthog = on; }
    void SetZoneData(CSailZoneContents* contents) { m_contents = contents; }
    void SetSplitSeamLeft(bool on) { m_splitSeamLeft = on; }
    // A fit is done when the panel is within this many model units of its width.
    static constexpr double kFitTolerance = 10.0;

    // ---- The vertical layout: the first seam beside the previous one (its corners; all
    // ---- 0 for the zone's luff side, or leech side when laid from the leech), then each
    // ---- next one; null when no further panel fits. The caller owns every seam.
    // The panels' top and bottom widths grow by their factors from one panel to the
    // next; the double after them has no effect.
    CSailRadialCut* GetFirstCut(double width, Point2d previousTopLeft, Point2d previousBottomRight, double topFactor,
                                double bottomFactor, double, bool luffFirst);
    CSailRadialCut* GetNextCut();
    // ---- Seams whose two ends keep one position on the top and bottom edges, laid from
    // ---- the luff side or the given seam.
    CSailRadialCut* GetFirstCutVertRadial(double width, double previousTop, double previousBottom, double topFactor,
                                          double bottomFactor, double);
    CSailRadialCut* GetNextVertRadial();
    // ---- Radial seams from the bottom edge's luff end (luff-first) or leech end out to
    // ---- the top edge and on down the far side, beside the given seam (all 0: the
    // ---- zone's side); then GetNextCutRadial.
    CSailRadialCut* GetFirstCutRadial(double width, Point2d previousTopLeft, Point2d previousBottomRight,
                                      double topFactor, double, bool luffFirst);
    // ---- A topsail's radial seams from its head: the aft form from the luff along the
    // ---- bottom edge and up the leech side, the forward form from the leech along the
    // ---- bottom edge and up the luff side. The seam's lower end moves until the panel
    // ---- has the top step width; null when no further panel fits.
    CSailRadialCut* GetFirstCutRadialTopsailAft(double width, Point2d previousTopLeft, Point2d previousBottomRight,
                                                double topFactor, double);
    CSailRadialCut* GetNextCutRadialTopsailAft();
    CSailRadialCut* GetFirstCutRadialTopsailFwd(double width, Point2d previousTopLeft, Point2d previousBottomRight,
                                                double topFactor, double);
    CSailRadialCut* GetNextCutRadialTopsailFwd();
    // The width the next radial panel was to take (model units), and whether it leaves
    // no room between the seam allowances on its two sides: the radial layouts end there.
    int GetRadialStep() const { return m_topStep; }
    bool RadialStepWithinSeams() const { return 2 * m_seamWidth >= m_topStep; }
    // A topsail seam's polyline from the head down to its lower end.
    std::vector<Point3i> get_cut_points_topsail(const CSailRadialCut& seam) const;
    // The panel's width from one topsail seam (head first) to the next, with the seam
    // width.
    int measure_width_topsail(const std::vector<Point3i>& previous, const std::vector<Point3i>& current) const;

    // ---- The fan-cut layout: seams from the luff side (low down, from the bottom edge)
    // ---- across to the leech side, each turned by angle (radians) from the fan
    // ---- direction, laid from the top edge down or from the bottom edge (or the given
    // ---- seam) up; null when no further panel fits.
    void SetFootExcess(int excess) { m_footExcess = excess; }
    void SetHeadExcess(int excess) { m_headExcess = excess; }
    CSailRadialCut* GetFirstCutFanCut(int, double width, double angle, Point3d direction);
    CSailRadialCut* GetFirstCutFanCutBottomUp(double width, Point2d previousTopLeft, Point2d previousBottomRight,
                                              double angle, Point3d direction);
    CSailRadialCut* GetNextCutFanCut(double angle);
    // The leech end of a seam whose luff (or bottom) end is given, along the turned fan
    // direction.
    void get_leech_orthog(double& top, double& left, double& bot, double& right, double angle);
    // The other end of a seam whose leech end is given, back along the turned fan
    // direction: on the top edge, else the luff side, else the bottom edge; unchanged
    // when it meets none. A Gaff Low's layout moves the leech end and places the other
    // end so.
    void get_leech_orthog_gaff(double& top, double& left, double& bot, double& right, double angle);
    // The developed fan panel between two seams, output built with the zone's first
    // seam record: the top edge stands for a missing upper seam, the bottom edge for a
    // missing lower one. Null with neither seam or without zone contents; the caller
    // owns it.
    Panel2d* build_fan_panel(CSailRadialCut* upper, CSailRadialCut* lower);
    // The neighbours a trial panel's straight edge is joined to: the panel above the
    // layout's last seam and the one below it (replacing the one held). The next panel
    // lies beyond the seam being laid, which its trials take the place of: its far seam
    // is the upper one in a layout laid upwards, the lower one otherwise.
    void SetPreviousPanelPoints(CSailRadialCut* upper, CSailRadialCut* lower);
    void SetNextPanelPoints(CSailRadialCut* upper, CSailRadialCut* lower);
    // A trial panel's bottom (top) cut line goes straight between its ends, after its
    // shared edge is joined to the neighbour's.
    void SetFanCutTopEdgeStraight(bool on) { m_fanTopStraight = on; }
    void SetFanCutBotEdgeStraight(bool on) { m_fanBotStraight = on; }
    // The width of the fan panel built between the previous seam (its corners and
    // polyline) and the current one, as it would be cut; 0 without zone contents or
    // without either polyline.
    int measure_width_fancut_with_panel(Point2d previousTopLeft, Point2d previousBottomRight,
                                        Point2d currentTopLeft, Point2d currentBottomRight,
                                        const std::vector<Point3i>& previous, const std::vector<Point3i>& current);

    // ---- The older panel layout's forms, on the four edges of a panel or a part of
    // ---- one. The seam widths (model units) added where a seam ends on that edge.
    void SetTopSeamWidth(int width) { m_topSeamWidth = width; }
    void SetLeftSeamWidth(int width) { m_leftSeamWidth = width; }
    void SetRightSeamWidth(int width) { m_rightSeamWidth = width; }
    // Vertical seams from the luff side (or the leech side), both ends fitted so that
    // the strip has the top and bottom step widths; then GetNextCut. The first int and
    // the double after the top factor have no effect.
    CSailRadialCut* GetFirstCut(int, double width, double topFactor, double, double bottomFactor, bool luffFirst);
    // Radial seams from the bottom edge's luff end (direction 1) or leech end (any
    // other) out to the top edge and on down the far side edge, the outer end fitted to
    // the top step width.
    CSailRadialCut* GetFirstCutRadial(int direction, double width, double topFactor, double, bool);
    CSailRadialCut* GetNextCutRadial();
    // The radial seam's polyline from the focus out; the top edge's corner appended
    // when the seam ends on a side while the seam before ended on the top edge.
    std::vector<Point3i> get_cut_points_radial(const CSailRadialCut& seam);
    // The developed strip's width at the current seam's upper (lower) end from the
    // previous seam's chord, truncated.
    int measure_top_width() const;
    int measure_bot_width() const;
    // The strip's width across the material direction with the seam allowances, by
    // the material alignment (1 or 2; 0 for any other).
    int measure_width(const CSailRadialCut& seam) const;

    // ---- The trial strip, as last laid flat.
    // The polyline of a seam, first point its lower end; empty when an end has no edge.
    std::vector<Point3i> get_cut_points(const CSailRadialCut& seam);
    // The same running from the luff towards the leech.
    std::vector<Point3i> get_cut_points_fancut(const CSailRadialCut& seam);
    // The strip between two polylines (first points lowest), laid flat and measured.
    int measure_strip(const std::vector<Point3i>& previous, const std::vector<Point3i>& current);
    void build_triangles(const std::vector<Point3i>& previous, const std::vector<Point3i>& current);
    void develop_triangles();
    // The strip's extent across the material direction plus the seam width.
    int measure_width_vert() const;
    // The fan strip's extent across the material direction, the upper seam's side
    // widened by the head excess (else the seam allowance) and the lower's by the foot
    // excess (else the allowance, when seams go on the lower panel).
    int measure_width_fancut(const CSailRadialCut& seam, bool withHeadExcess, bool withFootExcess) const;
    // The width of the fan panel between the last seam and the trial seam at these
    // positions (the current polyline already fetched).
    int FanTrialWidth(double top, double left, double bot, double right);
    // The width of the rest of the zone past the last seam, as one panel.
    int RestOfZoneWidth();
    // On bare edges: the developed strip between the last seam and a line (the trial
    // seam's, or the zone's far edge), measured as a fan strip with the head excess
    // on the zone's top edge and the foot excess on its bottom edge.
    int FanStripWidth(const std::vector<Point3i>& line, bool lineIsEdge = false);
    const std::vector<Point2d>& GetDevPoints() const { return m_devPoints; }

private:
    struct Edge {
        std::vector<Point3i> pts;
        double length = 0.0;
    };
    void SetEdges(const Point3i* top, int nt, const Point3i* bottom, int nb, const Point3i* left, int nl,
                  const Point3i* right, int nr);
    // The upper end's place on one scale along the top edge and on past its far end:
    // luff-first 0 to 100 on the top, 100 to 200 down the leech side; leech-first 100
    // to 0 on the top, 0 to -100 down the luff side.
    double UpperOf(const CSailRadialCut& seam) const;
    void SetUpper(double c, double& top, double& left, double& right) const;
    // Sets the bottom end in the previous seam's direction, turned by the difference of
    // the step widths.
    void make_bot_parallel(double& top, double& left, double& bot, double& right);
    // Places the top end square to the foot's chord above the bottom end (bot set).
    void get_foot_orthog(double& top, double& left, double& bot, double& right);
    // The next vertical seam's ends one step on from the last seam's; false when the
    // layout is done.
    bool StepVertical(double& top, double& left, double& bot, double& right);
    // The topsail forms: the first seam, the next one, and the lower end moved on by
    // the top step (false when the layout is done).
    CSailRadialCut* FirstTopsail(bool aft, double width, Point2d previousTopLeft, Point2d previousBottomRight,
                                 double topFactor);
    CSailRadialCut* NextTopsail(bool aft);
    bool StepTopsail(bool aft, double& left, double& bot, double& right) const;
    // The lower end on its one scale s (0 to 200): along the bottom edge from the
    // layout's start corner, then up the far side.
    static double TopsailScale(bool aft, double left, double bot, double right);
    static void SetTopsail(bool aft, double s, double& left, double& bot, double& right);
    // How far (model units) the lower end at s lies along the bottom edge and up the far
    // side from the layout's start corner.
    double TopsailReach(bool aft, double s) const;
    bool fit_panel_radial_topsail_aft(double& top, double& left, double& bot, double& right);
    bool fit_panel_radial_topsail_fwd(double& top, double& left, double& bot, double& right);
    bool FitTopsail(bool aft, double& top, double& left, double& bot, double& right);
    // Moves the upper end until the panel has the target width; false when the zone is
    // too narrow for another panel.
    bool fit_panel_mid(double& top, double& left, double& bot, double& right);
    // A vertical seam fitted from the leech with flat cut: the panel it closes is cut
    // against the panel the next seam closes, so the next seam is fitted ahead on a copy
    // and this seam fitted again against it.
    bool fit_panel_mid_ahead(double& top, double& left, double& bot, double& right);
    bool fit_panel_vert_radial(double& top, double& left, double& bot, double& right);
    // The luff end on one scale: left on the luff side, minus bot on the bottom edge.
    static double LuffOf(double left, double bot) { return left != 0.0 ? left : -bot; }
    static void SetLuff(double u, double& left, double& bot);
    // Takes a fan layout's settings; false when the zone or width leaves no layout.
    bool StartFan(bool bottomUp, double width, double angle, const Point3d& direction);
    // Whether the ray from a through b meets the leech's line past its upper end.
    bool PassesAboveLeech(const Point3d& a, const Point3d& b) const;
    // Moves the luff end until the panel has the step width; the seam at its best
    // position.
    void fit_panel_fancut(double& top, double& left, double& bot, double& right);
    // Moves the leech end until the panel has the step width; the seam at its best
    // position (all 0 when no position made a seam).
    void fit_panel_fancut_gaff(double& top, double& left, double& bot, double& right);
    bool IsGaffLow() const;
    // The top edge from a position to its leech end, running from the luff towards the
    // leech: the upper side of a head panel.
    std::vector<Point3i> TopEdgeFrom(double top) const;
    // The older forms' fits: both ends against the step widths; the outer end of a
    // radial seam against the top step width. Whether the last position is a seam.
    bool fit_panel(double& top, double& left, double& bot, double& right);
    // The upper end at c on its one scale and the lower at b: the seam written back
    // when it is valid, its polyline taken and the strip to it laid flat.
    enum class Trial { invalid, noStrip, laid };
    Trial LayTrial(double c, double b, double& top, double& left, double& bot, double& right, bool radial);
    bool fit_panel_radial(double& top, double& left, double& bot, double& right);
    // The radial seam's outer end one top step on; false when the layout is done (the
    // end then turns no corner).
    bool StepRadial(double& top, double& left, double& right);
    // The radial seam fitted and kept as the previous one.
    CSailRadialCut* FitRadial(double top, double left, double bot, double right);
    CSailRadialCut* GetNextCutOlder();
    // Whether the radial seam's polyline got the top edge's corner.
    bool TakesTopCorner(const CSailRadialCut& seam) const;
    // A zone without a leech side whose top ends at the forward fan's corner (the bottom's end).
    bool TopEndsAtForwardCorner() const;
    // The seam made and kept as the previous one, or null after a failed fit.
    CSailRadialCut* Accept(bool fitted, double top, double left, double bot, double right);

    // ---- The zone form's trial panels (VerticalPanelGeneratorTrials.cpp): each trial
    // ---- seam closes a real panel, built by the zone's own builders between the
    // ---- previous seam and the trial seam, developed, measured and thrown away.
    // The width no trial panel could be built for.
    static constexpr int kNoTrialPanel = -1;
    // The previous line is one of the zone's own side edges, which the builders know by
    // the zone's own array.
    enum class ZoneSide { none, luff, leech };
    bool ZoneTrials() const { return m_contents != nullptr && !m_olderFit; }
    // The previous line as the builders are handed it: the zone's own side array, else a
    // copy the builder may turn round (kept in m_previous afterwards).
    Point3i* PreviousForBuilder(std::vector<Point3i>& copy, int& n);
    // The seam's line as the zone's development lays it; m_current takes it.
    std::vector<Point3i> ZoneRadialLine(const CSailRadialCut& seam);
    // The developed width of the panel between the previous seam and the trial seam (a
    // null seam: the zone's far side), kNoTrialPanel when it cannot be built; m_current
    // holds the trial seam's line.
    int RadialTrialWidth(const CSailRadialCut* seam, bool topsail);
    int VerticalTrialWidth(const CSailRadialCut* seam);
    // The zone's own side array the layout runs towards.
    Point3i* FarSide(int& n) const;
    // The last seam laid (all 0 beside the zone's start side).
    CSailRadialCut PreviousSeam() const;
    // Flags, outlines, seams and measures a built trial panel and deletes it; a seam's
    // own trial (not the rest of the zone) is cut flat when the layout is flat cut.
    int MeasureTrialPanel(Panel2d* panel, bool radial, const CSailRadialCut* seam = nullptr);
    // ---- The seam record of a trial panel (flatcut's block).
    // The index the zone's development gives the panel the trial seam closes (a null
    // seam: the rest of the zone), with the seam put where the zone's layout puts it:
    // after the seams laid, or from the leech in front of the one laid before.
    int TrialPanelIndex(const CSailRadialCut* seam, bool radial) const;
    // That panel's record with its tapers placed as the zone's development places them
    // (ApplyRadialSeamDataLeechSeam with the corners of the panel's two sides).
    CPanelSeamData TrialSeamRecord(const CSailRadialCut* seam, bool radial);
    // Whether a vertical seam's lower end lies on the side the layout runs towards (the
    // leech side from the luff, the luff side from the leech) while its upper end is on
    // the top edge.
    bool LowerEndOnFarSide(double top, double left, double bot, double right) const
    {
        return top != 0.0 && bot == 0.0 && (m_luffFirst ? right : left) != 0.0;
    }
    // Such a seam of the zone form whose upper end has run past the top edge's far end.
    bool PastCorner(double top, double left, double bot, double right) const
    {
        return ZoneTrials() && LowerEndOnFarSide(top, left, bot, right) && (m_luffFirst ? top > 100.0 : top < 0.0);
    }
    // A flat-cut trial: the previous seam's panel is cut straight against it, its own
    // right cut line is a straight line, and a copy waits to become the stored panel.
    void FlatCutTrial(RadialPanel2d* trial);
    // Laid from the leech: the panel on the trial's luff side (as m_luffBeside says) is
    // built and cut straight against the trial instead, and the trial keeps a curved
    // right edge on the leech.
    void FlatCutTrialFromLeech(RadialPanel2d* trial, const CSailRadialCut& seam, CSailCuttingPattern* pattern);
    // The trial's neighbour on its luff side (line: the trial seam's), outlined: the rest
    // of the zone from the luff side to the trial seam.
    std::unique_ptr<Panel2d> RestBesideTrial(const CSailRadialCut& seam, std::vector<Point3i>& line,
                                             CSailCuttingPattern* pattern);
    // The next seam as a first guess: one step on from the trial seam.
    CSailRadialCut OneStepOn(const CSailRadialCut& seam) const;
    // The panel between the next seam and the trial seam, outlined.
    std::unique_ptr<Panel2d> BesideTrial(const CSailRadialCut& next, const CSailRadialCut& seam,
                                         std::vector<Point3i>& line, CSailCuttingPattern* pattern);
    // The panel's side of the seam on its right whose line on the sail is given becomes
    // the straight line between its ends: its right cut line, or its added right part
    // where that is the seam.
    static void CutRightToChord(RadialPanel2d* panel, const std::vector<Point3i>& seam);
    // ---- The order of a vertical layout's seams (vertlay's block).
    // Whether the trial seam's upper end lies level with the last seam laid or behind it
    // on the layout's one scale (UpperOf): a layout never runs back. False beside the
    // zone's start side, or when either upper end lies off that scale.
    bool NotAheadOfPrevious(const CSailRadialCut& trial) const;
    ZoneSide m_previousSide = ZoneSide::none;

    CBasicSail* m_sail = nullptr;
    CSailZoneContents* m_contents = nullptr;
    bool m_splitSeamLeft = false;
    PanelEnums::EnumMaterialAlignment_t m_matAlignment = PanelEnums::MATERIAL_ALIGNMENT_0;
    Edge m_top, m_bottom, m_luff, m_leech;
    std::vector<Point3i> m_previous, m_current;
    double m_prevTop = 0.0, m_prevLeft = 0.0, m_prevBot = 0.0, m_prevRight = 0.0;
    int m_seamWidth = 0;
    bool m_seamLeftRight = false;
    bool m_flatCut = false;
    bool m_footOrthog = false;
    bool m_luffFirst = true;
    double m_target = 0.0;
    double m_topFactor = 1.0, m_bottomFactor = 1.0;
    int m_topStep = 0, m_bottomStep = 0;
    std::vector<Point3i> m_vertices;
    std::vector<Point2d> m_devPoints;
    std::vector<std::array<int, 3>> m_triangles;
    int m_previousCount = 0;
    Point3d m_fanDirection;
    bool m_bottomUp = false;
    double m_fanAngle = 0.0;
    int m_footExcess = 0, m_headExcess = 0;
    bool m_hasLastSeam = false;
    bool m_fanTopStraight = false, m_fanBotStraight = false;
    // The neighbouring fan panels; a copied generator shares them.
    std::shared_ptr<Panel2d> m_previousPanel, m_nextPanel;
    // ---- fan-cut straightening (fanbottom)
    // The far seam of the next panel (null: the zone's edge), so that the next panel
    // can be built again on a trial seam.
    std::shared_ptr<CSailRadialCut> m_nextFar;
    // The next panel with the trial seam in place of the seam it lies beyond; null
    // when no next panel is held.
    std::unique_ptr<Panel2d> NextPanelOnTrial(Point2d topLeft, Point2d bottomRight);
    // A flat-cut panel owned by one generator; a copied generator gets its own copy.
    struct OwnedPanel {
        OwnedPanel() = default;
        OwnedPanel(const OwnedPanel& other);
        OwnedPanel& operator=(const OwnedPanel& other);
        OwnedPanel(OwnedPanel&&) = default;
        OwnedPanel& operator=(OwnedPanel&&) = default;
        ~OwnedPanel();
        std::unique_ptr<RadialPanel2d> panel;
    };
    // Flat cut: the panel of the last seam laid, which the next seam's panel is cut
    // straight against, and the last trial's, which becomes it when its seam is laid.
    OwnedPanel m_flatCutPanel, m_flatCutTrial;
    // The last trial had no seam line of its own (the head panel, or the luff itself).
    bool m_trialWithoutLine = false;
    // ---- Flat cut from the leech (flatcut's block): what a trial's luff-side panel is
    // ---- built to: a guess one step on, then the seam after the one being fitted as a
    // ---- look-ahead fitted it, or the rest of the zone when none has room (none: not a
    // ---- flat-cut fit from the leech). A look-ahead looks no further.
    enum class LuffBeside { none, step, nextSeam, rest };
    LuffBeside m_luffBeside = LuffBeside::none;
    double m_nextTop = 0.0, m_nextLeft = 0.0, m_nextBot = 0.0, m_nextRight = 0.0;
    bool m_looksAhead = true;
    // A fit whose seam is fitted again afterwards keeps its misses to itself.
    bool m_reportsFit = true;
    // The older panel layout's forms.
    bool m_olderFit = false;
    int m_radialCorner = 0;
    int m_topSeamWidth = 0, m_leftSeamWidth = 0, m_rightSeamWidth = 0;
};
