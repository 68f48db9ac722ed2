// The archive pieces the boat classes share: integer points as three int32, and the
// class record of a hull or coach, which a foreign class may stand in for.
#pragma once

#include "geometry/Point3i.h"
#include "platform/Archive.h"

namespace boatarchive {

void Store(CArchive& ar, const Point3i& p);
void Load(CArchive& ar, Point3i& p);

// Reads the class record of an element and gives its stored schema. A record naming
// a class that is not derived from own is read by the rules of foreignSchema.
UINT ReadElementClass(CArchive& ar, const CRuntimeClass* own, UINT foreignSchema);

} // namespace boatarchive
