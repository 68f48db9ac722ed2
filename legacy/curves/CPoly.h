// The older design model's 2D polyline in inches: sections, station tables and offset
// curves are built on it, and it is stored with a WORD count.
#pragma once

#include "legacy/curves/LegacyPoints.h"
#include "platform/Array.h"

class CPoly : public CArray<point2d> {
    DECLARE_SERIAL(CPoly)

public:
    // A WORD count, then the points. More than 65 535 points cannot be counted:
    // storing them raises CArchiveException (badIndex) before anything is written.
    // Reading changes nothing until every point is read.
    void Serialize(CArchive& ar) override;

    // Sum of the guarded distances of consecutive points.
    double GetLength() const;
    // Cubic Lagrange interpolation of y over the points' x (at least four points, else
    // CInvalidArgException).
    double Interpolate(double x) const;
    // count + 1 stations of the draft-warped arc: x the chord fraction, y the arc
    // parameter.
    void BuildDraftStations(double draft, int count);
    // On the chord from point 0 to point 1 (at least two points, and count at least 3,
    // else CInvalidArgException): count points offset to its left by offsets[i]
    // (offsets[0] is not read), point count - 1 staying the chord's end.
    void BuildOffsetCurve(int count, const double* offsets);
    // On the same chord: count points of the circular arc of sagitta camber·chord whose
    // top is moved to chord fraction draft. A camber below 0.001 in magnitude is taken
    // as +0.001; a draft outside (0, 1) gives non-finite heights.
    void BuildArcSection(int count, float camber, float draft);
};
