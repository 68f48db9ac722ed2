// The landmarks of a sail mold (corners and the ends of every reef and batten) and the
// transforms that move a fibre layout's curves from one mold to another so that each
// curve keeps its relation to the landmarks it runs between.
#pragma once

#include "fibres/CSailFiberBundle.h"
#include "geometry/Point3d.h"
#include "geometry/Point3i.h"
#include "platform/Object.h"

#include <list>
#include <vector>

class BezierCurveD;
class CArchive;
class CSailMold;

class FiberKeyPt : public CObject {
    DECLARE_SERIAL(FiberKeyPt)

public:
    enum PointType : int {
        PT_TACK = 0,
        PT_CLEW = 1,
        PT_HEAD_FWD = 2,
        PT_HEAD_AFT = 3,
        PT_REEF_LEECH = 4,
        PT_REEF_LUFF = 5,
        PT_BATTEN_LUFF = 6,
        PT_BATTEN_LEECH = 7,
    };

    FiberKeyPt() = default;
    FiberKeyPt(PointType t, Point3i p, int i, double v) : point(p), type(t), index(i), value(v) {}
    FiberKeyPt(const FiberKeyPt& other) = default;
    FiberKeyPt& operator=(const FiberKeyPt& other) = default;
    ~FiberKeyPt() override = default;

    // Index before type, then the point and the value. A value that is no number or
    // lies beyond the farthest stored mold fraction raises the archive exception, in
    // storing as in reading.
    void Serialize(CArchive& ar) override;

    bool IsReefPoint() const { return type == PT_REEF_LEECH || type == PT_REEF_LUFF; }
    bool IsBattenPoint() const { return type == PT_BATTEN_LUFF || type == PT_BATTEN_LEECH; }
    bool IsDetailPoint() const { return type >= PT_REEF_LEECH && type <= PT_BATTEN_LEECH; }

    Point3i point{0, 0, 0};
    PointType type = PT_TACK;
    // Reef or batten number; -1 for a corner.
    int index = -1;
    // Position along the luff, 0 to 1, of a reef or batten point.
    double value = 0.0;
};

class FiberKeyPoints : public CObject {
    DECLARE_SERIAL(FiberKeyPoints)

public:
    FiberKeyPoints() = default;
    explicit FiberKeyPoints(CSailMold* mold) { Init(mold); }
    FiberKeyPoints(const FiberKeyPoints&) = delete;
    FiberKeyPoints& operator=(const FiberKeyPoints&) = delete;
    ~FiberKeyPoints() override { Clear(); }

    // Key points, counts, lengths and tack; the flipped flag is not stored. Reading
    // appends the key points read, and takes nothing when the record is refused with
    // the archive exception: batten or reef counts other than half the batten or reef
    // points read, or a length or tack coordinate that is no number or beyond the
    // longest stored length. Storing refuses such a length or tack the same way before
    // writing anything of the set.
    void Serialize(CArchive& ar) override;

    // The corners, then every reef's luff and leech ends, then every batten's.
    void Init(CSailMold* mold);
    // Adds, on mold, the batten and then the reef points that other has beyond this
    // set's counts, so that other's curves find their landmarks here; the counts stay.
    void AddDummyDetailPoints(CSailMold* mold, FiberKeyPoints& other);
    void Clear();
    bool IsEmpty() const { return keyPoints.empty(); }
    const std::vector<FiberKeyPt*>& GetKeyPoints() const { return keyPoints; }
    int GetReefCount() const { return reefCount; }
    int GetBattenCount() const { return battenCount; }
    bool IsFlipped() const { return flipped; }

    // Moves a normalised curve, or a chain of them, from this set's mold to dst's.
    void TransformCurve(BezierCurveD& c, FiberKeyPoints& dst);
    void TransformCurve(std::list<BezierCurveD*>& chain, FiberKeyPoints& dst);
    // The two outlines of a bundle between two reefs (6) or two battens (7).
    void TransformDetailCurves(BezierCurveD& c1, BezierCurveD& c2, FiberKeyPoints& dst,
                               CSailFiberBundle::fiber_endpoint_t kind);

    FiberKeyPt* GetCorrespondingKeyPt(FiberKeyPt::PointType type, int index) const;
    FiberKeyPt* GetCorrespondingKeyPt(const FiberKeyPt* k) const;
    // Nearest to a normalised point; the first of equals.
    FiberKeyPt* GetClosestKeyPt(Point3d rel) const;
    FiberKeyPt* GetClosestDetailKeyPt(Point3d a, Point3d b, CSailFiberBundle::fiber_endpoint_t kind) const;
    // The key point whose line from a passes nearest to b (model units); detail points
    // only when asked. The first of equals; null for an empty set.
    FiberKeyPt* GetOppositeEdgePoint(Point3d a, Point3d b, bool withDetails) const;

    Point3d ScaleToWorld(const Point3d& rel) const;
    Point3d ScaleToRelative(const Point3d& p) const;

private:
    void TransformCurve(BezierCurveD& c, FiberKeyPt* ks, FiberKeyPt* ds, FiberKeyPt* ke, FiberKeyPt* de,
                        FiberKeyPoints& dst);
    Point3d TransformEndPoint(const Point3d& p, const FiberKeyPt& s, const FiberKeyPt& d, FiberKeyPoints& dst) const;
    Point3d TransformTangentPoint(const Point3d& a, const Point3d& b, const Point3d& c, const Point3d& d,
                                  const Point3d& e, FiberKeyPoints& dst) const;
    Point3i Mapped(const Point3d& rel) const;

    std::vector<FiberKeyPt*> keyPoints;
    int reefCount = 0;
    int battenCount = 0;
    double luffLength = 0.0;
    double footLength = 0.0;
    Point3d tack{0.0, 0.0, 0.0};
    bool flipped = false;
};
