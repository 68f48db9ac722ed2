// The curve items that a cut's record and a seam's hold alike, hand-built: a depth curve
// of depth 5 at 0.6 with handles (0.3, 0.1) and (0.7, 0.2) (schemas above 1), and a
// custom curve through (0, 1) and (1, 2) (above 2).
#pragma once

#include "support/ClassRecord.h"

#include "geometry/Point2d.h"
#include "platform/Archive.h"

inline void WriteCurveItems(CArchive& ar, UINT schema)
{
    if (schema > 1)
        ar << true << 5.0 << 0.6 << Point2d(0.3, 0.1) << Point2d(0.7, 0.2);
    if (schema > 2) {
        ar << true;
        testsupport::WriteClassRecord(ar, "CEditableCurve", 1);
        ar << 2 << Point2d(0.0, 1.0) << Point2d(1.0, 2.0);
    }
}
