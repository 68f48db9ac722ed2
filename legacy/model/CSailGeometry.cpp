// The legacy sail's own geometric operations: edges, foot, corner angles, plot points,
// outline and offset queries, seams and the luff end of a seam. They are computed with
// the sail's surface queries and shape computation; until those are built each leaves
// the sail and its arguments as they are.
#include "legacy/model/CSail.h"

void CSail::ComputeEdges() {}

void CSail::BuildFoot() {}

void CSail::GetCornerAngles(double&, double&, double&) {}

void CSail::ComputePlotPoints() {}

void CSail::ConstrainToOutline(point3d&, int&, int) {}

void CSail::ComputeOffset(point3d&, int) {}

void CSail::ComputeSeams() {}

void CSail::GetLuffPointForSeam(const double&, point3d&, const point3d&, CPanels*) {}
