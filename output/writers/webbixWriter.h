// The Webbix mould file of the newer dialect: the sail's 50 x 50 mould grid, every
// panel of the zone tree as its four 3D edges (the leech edge by its ends and the
// batten ends on it, the luff edge by its ends), and the reef eyelets and battens, in
// nested "<<SECTION" ... ">>SECTION" blocks.
#pragma once

#include "output/writers/detail/WebbixFile.h"

class webbixWriter : public webbix::WebbixFile {
public:
    // The sail and the pattern are not owned; either may be null, and the sections
    // that need it are then left out.
    webbixWriter(const CString& path, CBasicSail* sail, CSailCuttingPattern* pattern);

    // Writes the whole file; false when it could not be created or written (no
    // message is shown).
    bool Write();

private:
    void write_moldPoints();
    void write_panels();
    void write_details();
    // One panel's four edges.
    void write_panel(int number, std::span<const Point3i> top, std::span<const Point3i> leech,
                     std::span<const Point3i> bottom, std::span<const Point3i> luff);
    // An edge's points in order or last first; nothing for an empty edge.
    void write_edge(std::span<const Point3i> points, bool reversed);
    void write_points(std::span<const Point3i> points);
    void write_points_rev(std::span<const Point3i> points);
    void write_leech_points(std::span<const Point3i> points);

    std::vector<Point3i> battenLeech;
    int battenCount = 0;
    int nextBatten = 0;
};
