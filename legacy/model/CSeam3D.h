// A legacy seam line on the sail surface (41 fine points and every second of them as
// 21 coarse points) and the leech of a battened mainsail through its batten ends, with
// one seam per segment. The sail and its zones own them; the builds and queries that
// lay them on the surface come with the sail's surface computation.
#pragma once

#include "legacy/curves/CPoly3.h"
#include "platform/Array.h"
#include "platform/Object.h"

#include <memory>

class CSail;

class CSeam3D : public CObject {
    DECLARE_DYNAMIC(CSeam3D)

public:
    static constexpr int kFinePoints = 41;
    static constexpr int kCoarsePoints = 21;

    CSeam3D();

    // Lays the seam between fractions p and q of its line; the surface computation
    // gives the body. Until then the seam keeps its points.
    virtual void BuildBetween(CSail* sail, const double& p, const double& q, int arg);
    // The point at fraction f of the seam's length; until the surface computation
    // gives the body, the last point for 1 and the first for any other fraction.
    virtual void PointAt(const double& fraction, point3d& out, int arg, CSail* sail);

    // Every fine and coarse point becomes p.
    void SetAll(const point3d& p);

    WORD smooth = 0; // non-zero asks for relaxing a cross seam when it is rebuilt
    int mode = 0; // 0 across, 1 luff, 2 leech, 3 foot, 4 maximum depth
    CArray<point3d> finePoints;
    CArray<point3d> coarsePoints; // coarse point j is fine point 2j
};

class CLeech {
public:
    CLeech() = default;
    CLeech(const CLeech&) = delete;
    CLeech& operator=(const CLeech&) = delete;
    virtual ~CLeech();

    // Creates the points when missing and sizes them to n.
    void SetPointCount(int n);
    void SetPoint(int i, const point3d& p);
    point3d GetPoint(int i) const;
    int GetPointCount() const { return points ? points->GetSize() : 0; }

    std::unique_ptr<CPoly3> points; // from the head down
    CTypedPtrArray<CPtrArray, CSeam3D*> seams; // owned, one per segment
    int useSeams = 0;
};
