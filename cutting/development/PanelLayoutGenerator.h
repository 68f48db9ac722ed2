// Places the cross cuts of one zone so that every panel between two neighbouring cuts
// needs a given width of cloth. It works by trial: a test panel between a candidate cut
// and its neighbour is laid flat as development will lay it, its width across the
// material direction is measured with the seam allowances, and the candidate moves
// until the width matches. Positions are percent (0 to 100) of arc length along the
// zone's edges; lengths model units; angles radians unless named degrees.
//
// A cut is known by positions in two forms. One-ended (p, q): the luff end at p percent
// of the zone's left edge, the leech end at q percent of its right edge; (0, 0) is the
// zone's bottom, (100, 100) its top. Two-ended: (top, left) and (bottom, right) as the
// zone's seams hold them; a first end (x, y) with 0 < x < 100 lies on the top edge.
#pragma once

#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/PanelEnums.h"
#include "geometry/Point2d.h"
#include "geometry/Point3i.h"

#include <array>
#include <memory>
#include <vector>

class BezierCurveD;
class CBasicSail;
class CSailZone;
class SailSurface;

class PanelLayoutGenerator {
public:
    // With a zone, its boundary is refreshed and its left, right and top edges taken.
    PanelLayoutGenerator(CBasicSail* sail, CSailZone* zone);
    ~PanelLayoutGenerator();
    PanelLayoutGenerator(const PanelLayoutGenerator&) = delete;
    PanelLayoutGenerator& operator=(const PanelLayoutGenerator&) = delete;

    void SetFlatTop(bool on) { m_flatTop = on; }
    void SetFlatCut(bool on) { m_flatCut = on; }
    void SetSeamWidths(int top, int bottom)
    {
        m_topSeamWidth = top;
        m_bottomSeamWidth = bottom;
    }
    void SetMatAlignment(PanelEnums::EnumMaterialAlignment_t alignment) { m_matAlignment = alignment; }
    // The curve, given with the clew at the origin and the straight leech along +z of
    // length 1, placed on the sail's leech; cuts "90deg to Leech" then run square to
    // it. Nothing without a sail.
    void SetLeechCurve(BezierCurveD* curve);
    void SetLeechExcess(int excess) { m_leechExcess = excess; }
    // The developed top edge of the panel between two one-ended cuts becomes the shape
    // the next panel's bottom carries; flat cut on.
    void SetPrevTop(Point2d bottom, Point2d top, bool spin);
    // The developed bottom edge of the panel between two cuts (one-ended, or
    // two-ended) becomes the shape the panel below carries; flat cut on.
    void SetNextBot(Point2d bottom, Point2d top);
    void SetNextBot(Point2d b1, Point2d b2, Point2d t1, Point2d t2);
    void ClearPrevNext();

    // ---- Searches: each returns the next cut whose panel has the width (allowances
    // ---- included) within 10 units and not wider.
    // One-ended, upward from bottom; top in: the start guess.
    bool DeriveCrossCut(Point2d bottom, Point2d& top, int width, PanelEnums::EnumCutStyle_t style, double angle);
    // One-ended on the whole sail, the zone aside: the luff end moves, the leech end
    // follows by the pattern's layout style; top in: the start guess.
    bool DeriveCrossCut(Point2d bottom, Point2d& top, int width, CSailCuttingPattern::layout_style style,
                        double angle);
    // Two-ended, upward; the left end follows the leech end (and may lie on the top
    // edge). False when the cut reached the head while the panel was still narrower.
    bool DeriveCrossCut(Point2d bottomLeft, Point2d bottomRight, Point2d& topLeft, Point2d& topRight, int width,
                        PanelEnums::EnumCutStyle_t style, double angle);
    // Two-ended, downward from the upper cut.
    bool DeriveCrossCutTopDown(Point2d upperLeft, Point2d upperRight, Point2d& lowerLeft, Point2d& lowerRight,
                               int width, PanelEnums::EnumCutStyle_t style, double angle);
    // One-ended, downward; error: the last width error.
    bool DeriveCrossCutReverse(Point2d& lower, Point2d upper, int width, PanelEnums::EnumCutStyle_t style,
                               double angle, bool fixLower, double& error);
    // The same for a symmetric spinnaker: cuts level (both ends at one position), each
    // trial panel developed from the luff to the centre line and mirrored.
    bool DeriveCrossCutReverseSymSpin(Point2d& lower, Point2d upper, int width, PanelEnums::EnumCutStyle_t style,
                                      double angle, bool fixLower, double& error);

    // ---- Position finders.
    // The leech position of the cut through the luff position in the style's direction
    // (angle in degrees, used by "Angle to Leech").
    double GetRightPos(double luffPos, PanelEnums::EnumCutStyle_t style, double angle);
    // The first end (two-ended form) of the cut through the leech position.
    Point2d GetTopLeftPos(double leechPos, PanelEnums::EnumCutStyle_t style, double angle);
    // The leech position of the cut square to the user leech curve.
    double GetRightPosUserLeech(double luffPos);
    // The luff position of the cut square to the user leech curve through the leech
    // position; below the zone's luff start extrapolated by height (negative).
    double GetLeftPosUserLeech(double leechPos);
    // The same without the extrapolation; the style and angle are not used.
    double GetLeftPos(double leechPos, PanelEnums::EnumCutStyle_t style, double angle);
    // Where the line through a and b meets the zone's left and right edges.
    void GetLeftRightPos(Point3i a, Point3i b, double& left, double& right);
    // Where it meets the bottom edge; -1 when nowhere.
    double GetBotPos(Point3i a, Point3i b);

    // ---- The test panel.
    // The curve of a two-ended cut (new[], the caller's); n in: the wanted count (0
    // any), out: the count.
    Point3i* GetCrossCutPoints(Point2d a, Point2d b, int& n);
    void build_panel(Point2d bottom, Point2d top, bool spin);
    void build_triangles(Point3i* bottom, int nb, Point3i* top, int nt);
    void develop_triangles(SailSurface& surface);
    int measure_width();
    void merge_prev_top();
    void merge_next_bot();
    // The developed half panel (luff to centre line) mirrored about its centre line into
    // the whole panel; the 3D vertices and triangles stay the half's.
    void build_full_spin_panel();

    // The test panel as last developed.
    const std::vector<Point2d>& GetDevPoints() const { return m_devPoints; }
    int GetBottomCount() const { return m_bottomCount; }
    int GetTopCount() const { return m_topCount; }
    int GetTriangleCount() const { return static_cast<int>(m_triangles.size()); }
    bool HasPrevTop() const { return !m_prevTop.empty(); }
    bool HasNextBot() const { return !m_nextBot.empty(); }
    bool GetSpinHalf() const { return m_spinHalf; }

private:
    // The curve of a one-ended cut on the whole sail: the luff end from both positions,
    // the leech end from the leech position; the foot for (0, 0) in the bottom form.
    Point3i* SailCurve(Point2d cut, int& n, bool bottomForm);
    // The whole-sail search's leech position for the luff position; a style without a
    // rule keeps the cut's.
    double SailLeechPos(double luffPos, Point2d cut, CSailCuttingPattern::layout_style style, double angle);
    // The curve of a one-ended cut; with n > 0 on entry that many points. For (0, 0)
    // (bottom form) the zone's bottom: owned false then, the array is the zone's.
    Point3i* OneEndedCurve(Point2d cut, int& n, bool bottomForm, bool& owned);
    // The zone's bottom edge (the zone's own array), refreshed first.
    Point3i* ZoneBottom(int& n);
    Point3i* ZoneTop(int& n);
    // Whether the first plane the style gives exists, its normal n.
    bool StyleNormal(PanelEnums::EnumCutStyle_t style, double angle, Point3d& n);
    // The developed edge from first to first + count.
    std::vector<Point2d> DevEdge(int first, int count) const;
    // Merges a neighbour's developed edge into the test panel's edge starting at first.
    void MergeEdge(const std::vector<Point2d>& neighbour, int first, int count);
    // The test panel between two curves, developed on the main surface; the curves
    // stay the caller's.
    void BuildDeveloped(Point3i* bottom, int nb, Point3i* top, int nt);
    // The half panel between the first halves of the two curves (luff end to the
    // middle), developed on surface and mirrored into the whole panel.
    void BuildSpinHalf(Point3i* bottom, int nb, Point3i* top, int nt, SailSurface& surface);
    // Spinnakers and asymmetrics lay their cuts by hybrid-cross geodesics.
    void HybridCrossForSpinnakers();
    // The one-ended searches' common secant loop on u: trial(cut) builds and measures
    // the panel and gives its width error, step(u, cut, de) moves the cut (and may end
    // the search through de) and gives the u it took, accept() keeps the developed edge
    // of a settled trial. After 40 trials the cut is the best one tried; error: the
    // last (or that best) width error.
    template <class Trial, class Step, class Accept>
    bool OneEndedSearch(double u, Point2d& cut, Trial trial, Step step, Accept accept, double& error);
    // The two-ended searches' common loop: trial(u, alive, panel) sets the moving cut at
    // leech position u and gives the width measured (the overshoot past the zone's end
    // converted with the leech length); panel false: u lies beyond the fixed cut and no
    // panel was built. A search that does not settle ends on the closest panel tried;
    // atEnd(u): u lies at or past the zone's end the cut moves towards.
    template <class Trial, class AtEnd>
    bool TwoEndedSearch(double u, int width, Trial trial, AtEnd atEnd);
    // The leech point at that position and the second point of the cut square to the
    // user leech curve there; false without the curve or a crossing.
    bool UserLeechCut(double leechPos, Point3i& p, Point3i& q, Point3d& tangent);
    // A one-ended search's cut moved to luff position u, the leech end following;
    // past the top it is held there. level: both ends at u (a spinnaker's level cut).
    void MoveOneEnded(double u, Point2d& cut, bool& atTop, double& de, PanelEnums::EnumCutStyle_t style,
                      double angle, bool level = false);
    // The same along the leech: the luff end follows from the user leech curve (by
    // extrapolation, or not).
    void MoveOneEndedLeech(double u, Point2d& cut, bool& atTop, double& de, bool extrapolate);
    // The downward one-ended searches' common loop; symSpin: the symmetric spinnaker's.
    bool ReverseSearch(Point2d& lower, Point2d upper, int width, PanelEnums::EnumCutStyle_t style, double angle,
                       bool fixLower, double& error, bool symSpin);
    // The measured width with the flat-cut merges as the searches apply them.
    int MeasureTrial(bool allowPrevTop);

    CBasicSail* m_sail = nullptr;
    CSailZone* m_zone = nullptr;
    PanelEnums::EnumMaterialAlignment_t m_matAlignment = PanelEnums::MATERIAL_ALIGNMENT_0;
    std::unique_ptr<BezierCurveD> m_leechCurve;
    std::vector<Point3i> m_zoneTop, m_zoneLeft, m_zoneRight;
    double m_zoneLeftLength = 0.0, m_zoneRightLength = 0.0, m_zoneTopLength = 0.0;
    int m_topCount = 0;
    int m_bottomCount = 0;
    std::vector<Point2d> m_devPoints;
    std::vector<Point3i> m_vertices;
    std::vector<Point2d> m_prevTop, m_nextBot;
    std::vector<std::array<int, 3>> m_triangles;
    bool m_bottomAllPoints = false;
    bool m_topAllPoints = false;
    bool m_flatCut = false;
    bool m_flatTop = true;
    // Once on it stays on: every later panel of the run is a mirrored half.
    bool m_spinHalf = false;
    int m_topSeamWidth = 0;
    int m_bottomSeamWidth = 0;
    int m_leechExcess = 0;
};
