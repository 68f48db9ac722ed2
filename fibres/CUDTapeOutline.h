// The boundary of a UD-tape patch or ellipse group: editable points in the sail's flat
// x-z frame and their samples on the mold, to which the group's paths are trimmed.
#pragma once

#include "fibres/UDTapeGroupTypes.h"
#include "geometry/Point2d.h"
#include "geometry/Point3i.h"
#include "platform/Object.h"

#include <vector>

class CArchive;
class CSailMold;

class CUDTapeOutline : public CObject {
    DECLARE_SERIAL(CUDTapeOutline)

public:
    enum outline_t : int { OUTLINE_POLYGON = 0, OUTLINE_CURVE = 1 };

    CUDTapeOutline() = default;
    // The points, type and closed flag; the copy's samples start empty.
    CUDTapeOutline(const CUDTapeOutline& other);
    CUDTapeOutline& operator=(const CUDTapeOutline& other);
    ~CUDTapeOutline() override = default;

    int GetType() const { return type; }
    void SetType(int t) { type = t; }
    bool IsClosed() const { return closed; }
    const std::vector<Point2d>& GetPoints() const { return points; }
    const std::vector<Point3i>& GetSurfacePoints() const { return surfacePoints; }

    // The starting points of a new patch outline from its source line a-b: a bulge to
    // the right of a-b for a radial patch, a rectangle 0.5 m deep for a parallel patch,
    // each on the other side when flipped; nothing for other styles.
    void InitOutline(Point2d a, Point2d b, UDTapeGroupStyle style, bool flip);
    // Samples the points on the mold: straight sides at the fibre point spacing, or a
    // smooth chain through them at a parameter step of 0.025; other types give none.
    void UpdateOutline(CSailMold* mold, bool isClosed);
    // A radial patch: the outline runs from p2 to p4, and the samples close the loop
    // back through p3 and p1.
    void UpdateOutline(Point2d p1, Point2d p2, Point2d p3, Point2d p4, CSailMold* mold);
    // 32 samples of the ellipse in the box with corners c1 and c2, first and last the
    // same; they stay flat (y 0).
    void UpdateOutlineEllipse(CSailMold* mold, Point2d c1, Point2d c2);

    void PushBack(Point2d p) { points.push_back(p); }
    void SetPoints(const std::vector<Point2d>& pts) { points = pts; }
    void SetPoint(size_t i, Point2d p) { points.at(i) = p; }
    // The midpoint of the longest side, the closing side not included.
    void InsertPoint();
    // Inserts p into the side nearest to it when p lies within the tolerance of the
    // samples; the closing side is tried only when the outline is closed.
    bool InsertPoint(Point2d p, double tolerance);
    // Deletes the first inner point within the tolerance of p; the ends stay.
    bool DeletePointAt(Point2d p, double tolerance);
    void Move(Point2d d);

    // Trims the band of half width r about s-e to the samples: the ends become the
    // extreme projections of the side lines' crossings and the samples between them,
    // moved the margin outwards. False when nothing lies in the band.
    bool FindPathEnds(Point2d& s, Point2d& e, double r, double margin) const;

    // Type and points; reading appends to the points held. Counts the bytes cannot hold
    // raise the archive exception before anything is read, and a point farther than a
    // stored length may be (platform::kMaxStoredLength) before anything is taken.
    void Serialize(CArchive& ar) override;

private:
    void AddSample(CSailMold* mold, double x, double z);

    bool closed = false;
    std::vector<Point3i> surfacePoints;
    std::vector<Point2d> points;
    int type = OUTLINE_POLYGON;
};
