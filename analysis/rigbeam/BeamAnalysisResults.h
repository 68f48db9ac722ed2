// What a designer reads off a solved rig beam analysis: bend, sag and twist curves of
// the masts, gaffs, booms and stays, measured from their chords, their largest values
// and where along the chord they lie, force, moment and stress diagrams along a spar,
// and the rig's weight budget. Metres, newtons, radians; plot stresses in MPa.
#pragma once

#include "analysis/rigbeam/CWeightRecord.h"
#include "geometry/Point2d.h"
#include "geometry/Point3d.h"
#include "platform/CString.h"

#include <vector>

class BeamMaterial;
class CBeamAnalysisMastData;
class CBeamAnalysisNew;
class MastPanel;
class RigCable;

class BeamAnalysisResults {
public:
    // The analysis is not owned and must outlive every use; nothing is written into it.
    explicit BeamAnalysisResults(CBeamAnalysisNew* analysis) : analysis(analysis) {}

    // --- Maxima -----------------------------------------------------------------------------
    // The largest sag of the stay (signed: its component with the largest magnitude,
    // the first of equals), fore and aft or across; 0, both references untouched, when
    // the analysis has no such stay. `position` receives the distance along the chord
    // of the largest sag, and `positionPercent` is recomputed from whatever `position`
    // then holds, in percent of the chord.
    double GetMaxForestaySagLong(double& positionPercent, double& position, int forestay, bool fisherman) const;
    double GetMaxForestaySagLat(double& positionPercent, double& position, int forestay, bool fisherman) const;
    // The largest distance of a stay node from the stay's chord, never negative; the
    // references are not touched.
    double GetMaxForestaySagTotal(double& positionPercent, double& position, int forestay, bool fisherman) const;
    // The mast's largest bend along its aft face, deformed and without heel; the
    // references as for the stays.
    double GetMaxMastBendLong(double& positionPercent, double& position, int mast) const;
    double GetMaxMastBendLat(double& positionPercent, double& position, int mast) const;
    // The largest absolute rotation of a mast node about the local mast axis, itself or
    // relative to the first node (rad); `position` is set to 0, then to the distance
    // along the chord of the largest.
    double GetMaxMastAngleDef(double& position, int mast) const;
    double GetMaxMastAngleTwist(double& position, int mast) const;

    // --- Stress beside what the material admits -------------------------------------------
    // One spar panel's largest stress and its material's admissible stress (Pa): the
    // panel material's breaking strength, else that of the beam library's entry of the
    // same name; 0 when neither gives one, and then the panel has no share.
    struct PanelStressShare {
        enum class Kind { MastPanel, Crane, Spreader };
        Kind kind = Kind::MastPanel;
        // The panel's name as the reports give it ("Panel 0", "Crane", "Spreader 1 starb").
        CString name;
        // The rig mast index of the panel's mast.
        int mast = 0;
        double stress = 0.0;
        double admissible = 0.0;
        bool HasShare() const { return admissible > 0.0; }
        // The stress over the admissible, 1 at the limit; 0 without an admissible.
        double Share() const { return HasShare() ? stress / admissible : 0.0; }
    };
    // The spar panels of a mast's data (the model's own or a copy: names and materials
    // from it, stresses from the model for its mast index), in the order the reports
    // list them: each mast panel, the crane, then each spreader's starboard and port
    // sides.
    std::vector<PanelStressShare> GetPanelStressShares(CBeamAnalysisMastData& data) const;
    // The spar panel of every mast with the largest share (the first of equals); false,
    // `largest` untouched, when no panel's material gives an admissible stress.
    bool GetLargestStressShare(PanelStressShare& largest) const;
    // The admissible stress of a beam material, Pa, as the shares take it.
    static double GetAdmissibleStress(const BeamMaterial& material);

    // --- Curves: a new array of new Point2d arrays, both levels freed by the caller with
    // delete[]; `count` receives the points per curve. The metres flag gives metres, else
    // percent of the chord. Null, count 0 unless said, when there is nothing to draw. ---------
    // One curve (distance, twist relative to the first node); null with fewer than two
    // nodes, the count still set to the node count.
    Point2d** GetMastTwist(int& count, bool unused, int mast) const;
    // Longitudinal, then lateral deflection.
    Point2d** GetMastSag(int& count, bool metres, int mast) const;
    // Between the boom and the luff end (the main mast's P when the mast has no luff
    // end); null, count untouched, when either node is not on the mast or the boom lies
    // above the luff end.
    Point2d** GetMastSagLuff(int& count, bool metres, int mast) const;
    Point2d** GetGaffBend(int& count, bool metres, int mast) const;
    Point2d** GetBoomBend(int& count, bool metres, int mast) const;
    // Longitudinal, lateral, and the total deflection as a negative number; null, count
    // untouched, without the stay.
    Point2d** GetForestaySag(int& count, bool metres, int forestay, bool fisherman) const;
    // Along the headsail's luff only: longitudinal, lateral, total (positive); null,
    // count untouched, without the headsail, the stay or two stay nodes.
    Point2d** GetForestaySagLuff(int& count, bool metres, int forestay, bool fisherman) const;

    // --- Plots along a spar's elements: two points per element, at its start and end ----------
    // Longitudinal shear, lateral shear, thrust (N).
    Point2d** GetMastForcesPlot(int& curveCount, int& pointCount, int mast) const;
    // Lateral bending, longitudinal bending, torque (N·m).
    Point2d** GetMastMomentsPlot(int& curveCount, int& pointCount, int mast) const;
    // The four section stresses (MPa); null, counts untouched, when the mast has no
    // stress results.
    Point2d** GetMastStressesPlot(int& curveCount, int& pointCount, int mast) const;
    Point2d** GetGaffStressesPlot(int& curveCount, int& pointCount, int mast) const;
    Point2d** GetBoomStressesPlot(int& curveCount, int& pointCount, int mast) const;

    // --- Weight records ---------------------------------------------------------------------
    // Throws std::out_of_range for a mast the model does not have.
    CWeightRecord GetMastWeightRecord(int mast) const;
    // The others give the named record with zeros for a mast or strut that is not there.
    CWeightRecord GetCraneWeightRecord(int mast) const;
    CWeightRecord GetSpreaderWeightRecord(int spreader, int mast) const;
    CWeightRecord GetDiamondWeightRecord(int diamond, int mast) const;
    // The mast's spreaders, then its diamonds.
    std::vector<CWeightRecord> GetSpreadersWeightRecord(int mast) const;
    CWeightRecord GetTotalSpreadersWeightRecord() const;
    CWeightRecord GetCableWeightRecord(RigCable& cable) const;
    std::vector<CWeightRecord> GetCablesWeightRecord() const;
    // The rig's weight budget: every mast and its crane, the spreaders and diamonds, and
    // every wire of the model's list (built or not), with their fittings. The boom, gaff,
    // yards and jumpers are not in it, so it is not the model's self weight
    // (CBeamAnalysisBase::GetTotalWeight, in newtons), which weighs every element built.
    CWeightRecord GetTotalWeightRecord() const;

private:
    double GetMaxForestaySagLatLong(double& positionPercent, double& position, bool lateral, int forestay,
                                    bool fisherman) const;
    double GetMaxMastBendLatLong(double& positionPercent, double& position, bool lateral, int mast) const;
    // Per point: (distance along the chord, lateral deflection out of the plane through
    // the chord and the reference point, longitudinal deflection within it); with the
    // percent flag all three in percent of the chord length. A chord of zero length
    // gives zero deflections.
    std::vector<Point3d> GetCurveBendLatLong(const std::vector<int>& nodeIds, const Point3d& reference,
                                             bool percent) const;
    static std::vector<Point3d> GetCurveBendLatLong(const std::vector<Point3d>& points, const Point3d& reference,
                                                    bool percent);
    double GetCurveMaxBendLatLong(const std::vector<int>& nodeIds, const Point3d& reference, double& positionPercent,
                                  double& position, bool lateral) const;
    static double GetCurveMaxBendLatLong(const std::vector<Point3d>& points, const Point3d& reference,
                                         double& positionPercent, double& position, bool lateral);
    static double ScanMaxBend(const std::vector<Point3d>& curve, double& positionPercent, double& position,
                              bool lateral);
    // Per mast node with at least two: (distance along the chord, rotation about the
    // local mast axis, that rotation less the first node's); empty otherwise.
    std::vector<Point3d> GetMastRotations(int mast) const;
    // The largest |rotation| (relative to the first node's with `relative`), a strictly
    // larger one replacing it, and its distance along the chord.
    double LargestMastRotation(double& position, int mast, bool relative) const;
    CString GetMatName(MastPanel& panel, int mast) const;
    CWeightRecord StrutWeightRecord(int i, int mast, bool diamond) const;
    enum class PlotKind { Forces, Moments, Stresses };
    // Two points per element of the key element polyline, at its start and its end.
    Point2d** SparPlot(const CString& polyline, PlotKind kind, int& curveCount, int& pointCount) const;

    CBeamAnalysisNew* analysis;
};
