// A sail design imported from a 3DM file: the named polylines of the model read once
// into point sets in model units (the four edges, sections, battens, reef lines, draft
// stripes, luff slides, seams, patch lines), moved onto the sail it was made for, the
// queries the sail's design asks of them, how far the fitted design lies from them,
// and the fitting of the sail's design to them (import3dm/).
#pragma once

#include "exchange/Filehandler_3dm.h"
#include "geometry/curves/BezierCurve.h"
#include "geometry/Point3i.h"

#include <optional>
#include <string>
#include <vector>

class CBasicSail;
class CEditableCurve;
class CSailCuttingPattern;
class CSailSection;

class CRireVavuruImport3DM : public Filehandler_3dm {
    DECLARE_SERIAL(CRireVavuruImport3DM)
public:
    // A polyline of the model in model units; for a section, the relative height its
    // fit found (0 at the foot, 1 at the head).
    struct Polyline3DM {
        double value = 0.0;
        std::vector<Point3i> points;
    };

    CRireVavuruImport3DM() = default;

    // Reads the named polylines of the loaded model: the four edges (all of them with
    // points, or nothing is read), the chord lengths, and the lists. The whole design
    // is mirrored in x when its luff starts aft of its leech. Battens are kept when
    // their first point lies within 1 mm of the leech (else of the head), reef lines
    // when they join leech and luff (turned to run leech to luff), seams turned to run
    // forward to aft. The lists are appended to: meant to run once. Returns true.
    bool InitPostLoad();

    // Stored under the 3DM handler's class record (schema 2), with none of the
    // handler's own fields: the lengths, foot curves, edge points and polylines.
    void Serialize(CArchive& ar) override;

    BezierCurve GetFootCurveFwd3D() const { return m_footCurveFwd; }
    BezierCurve GetFootCurveAft3D() const { return m_footCurveAft; }
    // Luff, leech, foot and head chord lengths in that order.
    int* GetLengths() { return m_lengths; }
    std::vector<Point3i>& GetLuffPoints() { return m_luffPoints; }
    std::vector<Point3i>& GetLeechPoints() { return m_leechPoints; }
    std::vector<Point3i>& GetFootPoints() { return m_footPoints; }
    std::vector<Point3i>& GetHeadPoints() { return m_headPoints; }
    std::vector<Polyline3DM>& GetSections() { return m_sections; }
    std::vector<Polyline3DM>& GetBattens() { return m_battens; }
    std::vector<Polyline3DM>& GetSeams() { return m_seams; }
    std::vector<Polyline3DM>& GetPatchLines() { return m_patchLines; }
    std::vector<Polyline3DM>& GetReefLines() { return m_reefLines; }
    std::vector<Polyline3DM>& GetDraftLines() { return m_draftLines; }
    std::vector<Polyline3DM>& GetLuffSlides() { return m_luffSlides; }
    // ---- The aligned design as the sail's battens read it: copies of the edges (from
    // ---- the foot up), their corners ((0, 0, 0) for an empty edge) and where a
    // ---- vertical plane crosses an edge.
    std::vector<Point3i> GetLuffPointsFinal() const { return m_luffPoints; }
    std::vector<Point3i> GetLeechPointsFinal() const { return m_leechPoints; }
    std::vector<Point3i> GetFootPointsFinal() const { return m_footPoints; }
    std::vector<Point3i> GetHeadPointsFinal() const { return m_headPoints; }
    // The first and last luff points, the first and last leech points.
    // The maximum-depth point of each section the fit made.
    std::vector<Point3i> GetMaxPoints() const { return m_maxPoints; }
    // The named polylines, still the import's own.
    std::vector<const Polyline3DM*> GetSection3DM() const { return Pointers(m_sections); }
    std::vector<const Polyline3DM*> GetBattens3DM() const { return Pointers(m_battens); }
    std::vector<const Polyline3DM*> GetSeams3DM() const { return Pointers(m_seams); }
    std::vector<const Polyline3DM*> GetPatchLines3DM() const { return Pointers(m_patchLines); }
    std::vector<const Polyline3DM*> GetReefLines3DM() const { return Pointers(m_reefLines); }
    std::vector<const Polyline3DM*> GetDraftLines3DM() const { return Pointers(m_draftLines); }
    std::vector<const Polyline3DM*> GetLuffSlides3DM() const { return Pointers(m_luffSlides); }
    Point3i GetTackFinal() const;
    Point3i GetHeadFwdFinal() const;
    Point3i GetClewFinal() const;
    Point3i GetHeadAftFinal() const;
    // The first crossing of the edge with the plane through b that holds the line a-b
    // and the y direction; out is written only when one is found.
    bool GetLuffPointSurface(Point3i a, Point3i b, Point3i& out) const;
    bool GetLeechPointSurface(Point3i a, Point3i b, Point3i& out) const;
    bool GetFootPointSurface(Point3i a, Point3i b, Point3i& out) const;
    bool GetHeadPointSurface(Point3i a, Point3i b, Point3i& out) const;

    // ---- What a sail's design is created from.
    // The straight lengths of the model's edges (model units).
    int GetLuffChordLength() const { return m_lengths[0]; }
    int GetLeechChordLength() const { return m_lengths[1]; }
    int GetFootChordLength() const { return m_lengths[2]; }
    int GetHeadChordLength() const { return m_lengths[3]; }
    // The clew (first leech point) to the forward head point (last luff point),
    // truncated; 0 when either edge is empty.
    int GetLeechDiagLengthFromFwd() const;
    // The first crossing of the luff with the level plane at z; (0, 0, 0) when the
    // luff is empty or does not reach z.
    Point3i GetLuffAtZ(int z) const;
    // (0, 0, 0) for an empty luff; else the luff at z, taken above the tack unless
    // absolute.
    Point3i GetLuffAtZReference(int z, bool absolute) const;
    // Where a section through p at angle (radians, in the side view) meets the luff,
    // or the luff's first segment extended by the luff chord length; (0, 0, 0) when it
    // meets neither.
    Point3i GetSectionLuffPointSurface(Point3i p, double angle) const;
    // The same at the leech; roach receives how far that point lies beyond the leech's
    // chord along the section, when the section meets the chord.
    Point3i GetSectionLeechPointSurface(Point3i p, double angle, int& roach) const;
    // How far each of the sail's edges and sections lies from the import (mm) with
    // their lengths (m), and the lengths of the imported seams (m).
    std::string GetErrorReport(CBasicSail& sail);
    // The mean distance from the points to their nearest points on the polyline (0
    // for no points or an empty polyline).
    static double MeanDistance(const std::vector<Point3d>& points, const std::vector<Point3i>& polyline);
    // The 21 points a section half (0 forward, 1 aft) is compared through: parameter
    // 0 to 1 in steps of 0.05, the section rebuilt first when out of date.
    static std::vector<Point3d> SectionHalfPoints(CSailSection& section, int half);
    // The unit normal of the vertical plane along the side-view line a-b (the plane
    // holds the y axis); zero when a and b share x and z.
    static Point3d SidePlaneNormal(const Point3i& a, const Point3i& b);
    // Radians between the head and the top of the luff; pi/2 without head points (a
    // head square to an upright luff).
    double GetHeadAngle() const;
    // Moves every point set and polyline so that the foot's first point lies on the
    // sail's tack and the line to the head's first point along the sail's tack-to-head
    // line: a shift, then a turn about the tack in the side view. Nothing without foot
    // or head points, or when the design is already in place.
    void AlignPoints(CBasicSail& sail);

    // ---- Fitting the sail's design to the import (import3dm/), in the order the
    // ---- sail's design creation calls them.
    void FitSections(CBasicSail& sail);
    void DoSectionRefinement(CBasicSail& sail);
    void AddBattenSections(CBasicSail& sail);
    void FitLuffCurves(CBasicSail& sail, CEditableCurve* luff, CEditableCurve* lateral);
    void FitLuffCurveGenoa(CBasicSail& sail, CEditableCurve* luff);
    void FitFootCurve(CBasicSail& sail, CEditableCurve* foot);
    void AddBattens(CBasicSail& sail);
    void AddReefPoints(CBasicSail& sail);
    void AddDraftStripes(CBasicSail& sail);
    void AddLuffSlides(CBasicSail& sail);
    // On the sail's cutting pattern (nothing without one): the root zone cross-cut,
    // with a seam at each imported seam that lies between foot and head.
    void FitCrossCutPanelSeams(CBasicSail& sail);
    // Each section between foot and head reaches out to the imported leech: its roach
    // along its chord, its twist across; where the built leech still strays from the
    // drawn one between sections, a section is put in there and fitted the same way.
    void FitRoach(CBasicSail& sail);
    // The foot section's two curves: split at the fraction f of the foot chord on the
    // first call (the foot thinned first), the same curves on every later call.
    void GetFootSectionBezierCurves(double f, BezierCurve& forward, BezierCurve& aft);
    // The relative height of a point: 0 at the tack, 1 at the forward head point.
    double RelativeHeight(const Point3i& p) const;

    // ---- Marks into the cutting pattern's developed panels: every imported patch
    // ---- line as a detail line whose width is its length. Nothing without a pattern.
    void DrawDetailsToPanels(CSailCuttingPattern* pattern, CBasicSail* sail);

    void SetFootCurves(const BezierCurve& fwd, const BezierCurve& aft)
    {
        m_footCurveFwd = fwd;
        m_footCurveAft = aft;
    }

    // Keeps the first and last points and of the others those further than distance
    // from the point kept before them; a last point closer than that replaces it.
    static void RemoveDuplicates(std::vector<Point3i>& points, double distance);

private:
    // Whether p lies closer than the tolerance to the luff (the leech).
    bool CheckLuff(Point3i p, double tolerance) const;
    bool CheckLeech(Point3i p, double tolerance) const;
    // Whether the list joins leech and luff within the tolerance; turned to run from
    // the leech to the luff. False for an empty list.
    bool CheckLuffAndLeech(std::vector<Point3i>& points, double tolerance) const;
    // Whether a batten's last point reaches the luff (within 5 mm).
    bool IsFullBatten(const Polyline3DM& batten) const;
    // The relative height on the luff chord of the section through p: where a line
    // parallel to the foot through p, toward the luff (-1) or the leech (1), crosses
    // both chords; nothing when it misses one.
    std::optional<double> FootParallelHeight(const Point3i& p, double toward) const;
    // The section's roach and twist that put its leech end on the imported leech;
    // false when its side plane misses the leech.
    bool FitSectionToLeech(CSailSection& section) const;
    void CalculateFootBezierCurves(std::vector<Point3i> points, double f);

    static std::vector<const Polyline3DM*> Pointers(const std::vector<Polyline3DM>& lines)
    {
        std::vector<const Polyline3DM*> out;
        for (const Polyline3DM& line : lines)
            out.push_back(&line);
        return out;
    }

    int m_lengths[4] = {};
    BezierCurve m_footCurveFwd;
    BezierCurve m_footCurveAft;
    std::vector<Point3i> m_luffPoints;
    std::vector<Point3i> m_leechPoints;
    std::vector<Point3i> m_footPoints;
    std::vector<Point3i> m_headPoints;
    std::vector<Polyline3DM> m_sections;
    std::vector<Polyline3DM> m_battens;
    std::vector<Polyline3DM> m_seams;
    std::vector<Polyline3DM> m_patchLines;
    std::vector<Polyline3DM> m_reefLines;
    std::vector<Polyline3DM> m_draftLines;
    std::vector<Polyline3DM> m_luffSlides;
    std::vector<Point3i> m_maxPoints;
    // Until the foot section's curves are first computed (never stored).
    bool m_footCurvesPending = true;
};
