// The integer point and colour forms of the structural model's archives.
#include "rig/beam/BeamArchive.h"

#include "geometry/colourRef.h"

#include <cstring>

CArchive& operator<<(CArchive& ar, const Point3i& p) { return ar << p.x << p.y << p.z; }

CArchive& operator>>(CArchive& ar, Point3i& p) { return ar >> p.x >> p.y >> p.z; }

CArchive& operator>>(CArchive& ar, colourRef& c)
{
    // The words are taken as they lie, not converted: a float stored as its bits.
    for (float* f : {&c.r, &c.g, &c.b, &c.a}) {
        unsigned int word = 0;
        ar >> word;
        std::memcpy(f, &word, sizeof word);
    }
    return ar;
}
