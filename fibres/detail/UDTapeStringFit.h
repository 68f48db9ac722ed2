// How the tow strings of a UD-tape group are cut to the mold and squared up against
// the outline of the panel they were carried through: the two edge strings of one tow
// are extended along the outline where one lags the other, given a shared corner at
// their ends, or one is made from the other where only one survived the mapping.
// Outlines are polylines of model points, searched in the side view (x, z).
#pragma once

#include "geometry/Point3d.h"
#include "geometry/Point3i.h"

#include <vector>

class CSailMold;

namespace udtape_strings {

// The points on the mold, with their depths: where the line enters the mold the
// crossing with the mold's outline is put in before the first point on it, and where
// it leaves, the crossing ends it. Crossings get the surface's depth, and one the
// surface does not quite reach moves along the line onto it. Appends to out.
void clip_path_to_mold(CSailMold* mold, const std::vector<Point3d>& pts, std::vector<Point3d>& out);

// Squares the left and right edge strings of a tow of width w up against the panel
// outline (resampled to a point every 50 mm). False when the pair is unusable:
// neither string has two points, or the two end with different counts.
bool fit_edges_to_panel(std::vector<Point3d>& left, double w, std::vector<Point3d>& right,
                        const std::vector<Point3i>& outline, bool patch);

// Extends the lagging string a along the outline to where the other string b starts,
// with crossings found by stepping s to the side of b, and gives b as many points as a.
void align_edge_start(const std::vector<Point3i>& outline, double g, std::vector<Point3d>& a,
                      std::vector<Point3d>& b, double s);

// Makes target from source moved s to its side, its points taken onto the outline
// where the side steps cross it and onto the outline's corners within g.
bool derive_edge_from_other(const std::vector<Point3i>& outline, double g, const std::vector<Point3d>& source,
                            std::vector<Point3d>& target, double s);

// The crossing of the segment p-q, started 100 units behind p, with the outline that
// lies nearest its start.
bool find_outline_crossing(Point3d p, Point3d q, const std::vector<Point3i>& outline, Point3d& out);

// The last corner of the outline (an end, or a turn of more than 30 degrees) closer
// than g to the segment p-q and level with it (its foot within -0.1 to 1.1 of the way
// along; strictly between the ends for the "between" form).
bool find_outline_corner(Point3d p, Point3d q, double g, const std::vector<Point3i>& outline, Point3d& out);
bool find_outline_corner_between(Point3d p, Point3d q, double g, const std::vector<Point3i>& outline,
                                 Point3d& out);

} // namespace udtape_strings
