// Drawing pieces the rig and its extra masts share: the material of the spars, a
// line in the wire colour, a round tube between two points (poles, bowsprits,
// aftsprits) with its ring turned by the caller, the mast as rods, the booms' pieces
// and the deflectors.
#pragma once

#include "geometry/Point2i.h"
#include "geometry/Point3d.h"
#include "geometry/Point3i.h"
#include "geometry/colourRef.h"
#include "platform/CString.h"

#include <functional>

namespace glspars {

// The colour of the bands on the spars (P and E marks), and how far a band's ring or
// outline stands out of the spar's section.
inline const colourRef kBandColour(0.0f, 0.0f, 0.0f);
constexpr int kBandGrowth = 1000;

// Shininess 20 and a white specular on both faces.
void SetMaterial();
// colour material on, the colour, the material, one GL_LINES segment.
void Line(const colourRef& colour, const Point3d& a, const Point3d& b);
// A round tube of diameter d / 2 (a ring of compute_oval(d / 2, d / 2)) from b to e,
// each ring point and normal turned by `turn`; the end ring's normals lie flat.
void Tube(int d, const Point3d& e, const Point3d& b, const std::function<Point3d(const Point3d&)>& turn);

// The mast as rods between consecutive tube points, along the centre line half a
// section forward of them: section(z) gives (longitudinal, transverse) at a tube
// point's height; rodEnd(p, longitudinal) places a rod end; simple chooses the rod
// without caps and texture. Fewer than two points draw nothing.
void MastRods(const Point3i* points, int count, const colourRef& colour,
              const std::function<Point2i(int)>& section,
              const std::function<Point3d(const Point3i&, int)>& rodEnd, bool simple);

// An oval boom of length along x from `at`, swung by -swing about z and tilted by
// tilt about y (radians), with its E band ring when E is above 0.
void OvalBoom(const Point3d& at, double swing, double tilt, const Point2i& section, int length, int E,
              bool reversedNormals, const colourRef& c1);
// A boom of the section library's entry `name` from a to b in c1 with the spar
// material; a missing entry draws nothing but sets the colour and material even so.
void SectionBoom(const Point3i& a, const Point3i& b, const CString& name, const colourRef& c1);
// The E band of a box boom: a closed outline round the boom's section (half width
// halfWidth, depth below zG, the gooseneck g) grown by the band growth, E aft of the
// gooseneck, each corner placed by `turn`; nothing for an E of 0 or less. The colour
// is c1 again after it.
void BoxBoomBand(const Point3i& g, int zG, int halfWidth, int depth, int E, const colourRef& c1,
                 const std::function<Point3i(const Point3i&)>& turn);
// A forestay deflector: a block at the mast below the stay's head u (the mast point b
// at that height, zB with the base added) and two lines in c2 to the head and to the
// stay.
void Deflector(const Point3i& u, const Point3i& b, int zB, int sectionLong, int sectionTran, int len,
               const Point3i& target, const colourRef& c1, const colourRef& c2, bool colourMaterial);

} // namespace glspars
