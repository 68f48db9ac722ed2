// The point lists of the photo shape and of traced outlines in the archive: an int32
// count, then each point as its float64 coordinates (x, y, z). One family with the
// sail's detail lists (sail/SerializeVector.h) and the rig model's containers
// (rig/beam/BeamArchive.h): loading appends to what the list holds, and a count the
// bytes left cannot hold is refused before anything is allocated.
#pragma once

#include "geometry/Point2d.h"
#include "geometry/Point3d.h"

#include <vector>

class CArchive;

void SerializeVector(CArchive& ar, std::vector<Point3d>& list);
// A list of lists: the outer count, then each inner list in the form above.
void SerializeVector(CArchive& ar, std::vector<std::vector<Point3d>>& lists);
void SerializePoint2dVector(CArchive& ar, std::vector<Point2d>& list);
