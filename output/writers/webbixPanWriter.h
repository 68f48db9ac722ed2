// The Webbix panel file of the older dialect: the sail's 50 x 50 mould grid, rows
// apart by empty lines, and every panel of the pattern's older cross-cut list as its
// four 3D edges with their point counts.
#pragma once

#include "output/writers/detail/WebbixFile.h"

class webbixPanWriter : public webbix::WebbixFile {
public:
    // The sail and the pattern are not owned; either may be null, and the sections
    // that need it are then left out.
    webbixPanWriter(const CString& path, CBasicSail* sail, CSailCuttingPattern* pattern);

    // Writes the whole file; false when it could not be created or written (no
    // message is shown).
    bool Write();

private:
    void write_moldPoints();
    void write_panels();
    // An edge's count and points; nothing for an empty edge.
    // An edge's points in order or last first; nothing for an empty edge.
    void write_edge(std::span<const Point3i> points, bool reversed);
    void write_points(std::span<const Point3i> points);
    void write_points_rev(std::span<const Point3i> points);
};
