// What a designer reads off a solved rig beam analysis: the sag of its stays, measured
// from the stay's chord, and where along the chord it is largest. Metres.
#pragma once

#include "geometry/Point3d.h"

#include <vector>

class CBeamAnalysisNew;

class BeamAnalysisResults {
public:
    // The analysis is not owned and must outlive every use.
    explicit BeamAnalysisResults(CBeamAnalysisNew* analysis) : analysis(analysis) {}

    // The largest sag of the stay (signed: its component with the largest magnitude,
    // the first of equals), fore and aft or across; 0, both references untouched, when
    // the analysis has no such stay. `position` receives the distance along the chord
    // of the largest sag, `positionPercent` that distance in percent of the chord.
    double GetMaxForestaySagLong(double& positionPercent, double& position, int forestay, bool fisherman) const;
    double GetMaxForestaySagLat(double& positionPercent, double& position, int forestay, bool fisherman) const;

private:
    double GetMaxForestaySagLatLong(double& positionPercent, double& position, bool lateral, int forestay,
                                    bool fisherman) const;
    // Per point: (distance along the chord, lateral deflection out of the plane through
    // the chord and the reference point, longitudinal deflection within it); with the
    // percent flag all three in percent of the chord length.
    std::vector<Point3d> GetCurveBendLatLong(const std::vector<int>& nodeIds, const Point3d& reference,
                                             bool percent) const;
    static std::vector<Point3d> GetCurveBendLatLong(const std::vector<Point3d>& points, const Point3d& reference,
                                                    bool percent);
    double GetCurveMaxBendLatLong(const std::vector<int>& nodeIds, const Point3d& reference, double& positionPercent,
                                  double& position, bool lateral) const;

    CBeamAnalysisNew* analysis;
};
