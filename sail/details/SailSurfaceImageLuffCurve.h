// A luff traced on a photograph of the sail and the depths read off it: measuring lines
// square to the luff's chord at chosen heights, each crossing the trace at some depth
// from the chord. The picture coordinates are the editor's; depths and positions are
// percent of the chord.
#pragma once

#include "geometry/Point2d.h"
#include "geometry/Point3d.h"
#include "platform/Object.h"

#include <vector>

class SailSurfaceImageLuffCurve : public CObject {
    DECLARE_SERIAL(SailSurfaceImageLuffCurve)
public:
    struct LuffSectionData {
        // Percent of the chord from the first traced point.
        float position = 0.0f;
        // Percent of the chord, never negative.
        float depth = 0.0f;
        // Where the trace crosses the measuring line.
        Point2d point;
    };

    SailSurfaceImageLuffCurve() = default;

    // Schema 1: update mast, the traced points, then the count of measuring positions
    // and each one's float position; depths and crossings are worked out again on load.
    void Serialize(CArchive& ar) override;

    std::vector<Point2d> GetImagePoints() const { return m_imagePoints; }
    void SetImagePoints(const std::vector<Point2d>& points);
    int GetNumPoints() const { return static_cast<int>(m_imagePoints.size()); }
    // (0, 0) out of range.
    Point2d GetImagePoint(int i) const;
    void UpdateImagePoint(Point2d p, int i);
    // Inserts p on the trace's segment it lies on within tolerance; false when none.
    bool AddPoint(Point2d p, double tolerance);
    // Only an inner point is removed: the ends fix the chord.
    void DeletePoint(int i);

    int GetNumLuffPoints() const { return static_cast<int>(m_sections.size()); }
    // A zero record out of range.
    LuffSectionData GetLuffPointData(int i) const;
    // n positions evenly from 0 to 100 %; fewer than 2 changes nothing (the spacing
    // would divide by n - 1).
    void SetNumLuffPoints(int n);
    // An inner position strictly between 0 and 100 %; the ends stay where they are.
    void SetLuffPointPos(int i, double position);

    bool GetUpdateMast() const { return m_updateMast; }
    void SetUpdateMast(bool update) { m_updateMast = update; }

    // The trace as (x, 0, y) points sampled along a smooth chain through the traced
    // points (or through the measured crossings); a new array the caller frees with
    // delete[], null with fewer than 2 points. n receives the count.
    Point3d* GetCurvePoints(int& n) const;
    Point3d* GetCurvePointsFromLuffSections(int& n) const;

    // Depths and crossings of the inner positions from the trace; the ends get depth 0
    // at the chord's ends. Nothing with fewer than 3 traced points or 2 positions.
    void UpdateLuffCurvePoints();

private:
    bool m_updateMast = false;
    std::vector<Point2d> m_imagePoints;
    std::vector<LuffSectionData> m_sections;
};
