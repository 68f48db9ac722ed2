// One cross beam of a multihull: its centre line between two ends, its section widths
// and whether its second end mirrors the first across the centre plane.
#pragma once

#include "geometry/Point3d.h"
#include "platform/Object.h"

#include <iosfwd>

class real_beam_data : public CObject {
    DECLARE_SERIAL(real_beam_data)
public:
    // Both ends at the origin, widths 0, mirrored.
    real_beam_data();
    // End1 and its mirror, mirrored.
    explicit real_beam_data(Point3d end);
    // Both ends as given, not mirrored.
    real_beam_data(Point3d end1, Point3d end2);
    real_beam_data(const real_beam_data& o);
    real_beam_data& operator=(const real_beam_data& o);
    ~real_beam_data() override = default;

    void Serialize(CArchive& ar) override;

    // A mirrored beam's End2 becomes End1 mirrored; otherwise nothing.
    void SyncEndPoints();
    void GetEndPoints(Point3d*& end1, Point3d*& end2);
    // Ends scaled as doubles, widths truncated.
    void ScaleData(double factor);

    void writeSelfToFile(std::ostream& out) const;
    void readFromFile(std::istream& in);

    Point3d End1;
    Point3d End2;
    int Xwidth = 0;
    int Ywidth = 0;
    bool mirrored = true;

private:
    friend class real_boat_data;
    void init(Point3d end1, Point3d end2, bool mirror, int xwidth, int ywidth);
};
