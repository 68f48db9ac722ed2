// A sail design imported from a 3DM file: the edge and chord lengths, the two halves
// of the foot curve, the edges' points and the named polylines (sections, battens,
// seams, patch lines) taken from the model. Reading 3DM files comes with the 3DM
// reader; until then an import holds what its record stored.
#pragma once

#include "exchange/Filehandler_3dm.h"
#include "geometry/curves/BezierCurve.h"
#include "geometry/Point3i.h"

#include <vector>

class CBasicSail;
class CSailCuttingPattern;

class CRireVavuruImport3DM : public Filehandler_3dm {
    DECLARE_SERIAL(CRireVavuruImport3DM)
public:
    // A polyline of the model with the value its layer gave it (a section's height).
    struct ValuedPolyline {
        double value = 0.0;
        std::vector<Point3i> points;
    };

    CRireVavuruImport3DM() = default;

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
    std::vector<ValuedPolyline>& GetSections() { return m_sections; }
    std::vector<ValuedPolyline>& GetBattens() { return m_battens; }
    std::vector<ValuedPolyline>& GetSeams() { return m_seams; }
    std::vector<ValuedPolyline>& GetPatchLines() { return m_patchLines; }
    // ---- The aligned design as the sail's battens read it: copies of the edges (from
    // ---- the foot up), their corners ((0, 0, 0) for an empty edge) and where a
    // ---- vertical plane crosses an edge.
    std::vector<Point3i> GetLuffPointsFinal() const { return m_luffPoints; }
    std::vector<Point3i> GetLeechPointsFinal() const { return m_leechPoints; }
    std::vector<Point3i> GetFootPointsFinal() const { return m_footPoints; }
    std::vector<Point3i> GetHeadPointsFinal() const { return m_headPoints; }
    // The first and last luff points, the first and last leech points.
    // The section maximum points found while designing from the import; this import
    // keeps none.
    std::vector<Point3i> GetMaxPoints() const { return {}; }
    // The named polylines, still the import's own. Reef lines, draft lines and luff
    // slides are not kept by this import and come back empty.
    std::vector<const ValuedPolyline*> GetSection3DM() const { return Pointers(m_sections); }
    std::vector<const ValuedPolyline*> GetBattens3DM() const { return Pointers(m_battens); }
    std::vector<const ValuedPolyline*> GetSeams3DM() const { return Pointers(m_seams); }
    std::vector<const ValuedPolyline*> GetPatchLines3DM() const { return Pointers(m_patchLines); }
    std::vector<const ValuedPolyline*> GetReefLines3DM() const { return {}; }
    std::vector<const ValuedPolyline*> GetDraftLines3DM() const { return {}; }
    std::vector<const ValuedPolyline*> GetLuffSlides3DM() const { return {}; }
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
    // Radians between the head and the top of the luff; pi/2 without head points (a
    // head square to an upright luff).
    double GetHeadAngle() const;
    // Moves every point set and polyline so that the foot's first point lies on the
    // sail's tack and the line to the head's first point along the sail's tack-to-head
    // line: a shift, then a turn about the tack in the side view. Nothing without foot
    // or head points, or when the design is already in place.
    void AlignPoints(CBasicSail& sail);

    // ---- Marks into the cutting pattern's developed panels: every imported patch
    // ---- line as a detail line whose width is its length. Nothing without a pattern.
    void DrawDetailsToPanels(CSailCuttingPattern* pattern, CBasicSail* sail);

    void SetFootCurves(const BezierCurve& fwd, const BezierCurve& aft)
    {
        m_footCurveFwd = fwd;
        m_footCurveAft = aft;
    }

private:
    static std::vector<const ValuedPolyline*> Pointers(const std::vector<ValuedPolyline>& lines)
    {
        std::vector<const ValuedPolyline*> out;
        for (const ValuedPolyline& line : lines)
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
    std::vector<ValuedPolyline> m_sections;
    std::vector<ValuedPolyline> m_battens;
    std::vector<ValuedPolyline> m_seams;
    std::vector<ValuedPolyline> m_patchLines;
};
