// Building a coach roof's surface from its stations: the base, edge and ridge
// chains, the side lines and roof curves, the end faces and the side and roof patches.
#include "hull/CoachGeometry.h"

#include "geometry/curves/BezierChain.h"
#include "geometry/curves/BezierPatch.h"
#include "geometry/curves/CubicBezierPatch.h"
#include "hull/detail/SurfaceCurves.h"
#include "hull/real_coach_data.h"

#include <utility>

using namespace surfacecurves;

// Turns the four stations of a coach roof into chains, section curves and finally patches. Each
// step of build() reads what the step before it left in the members, so their order is fixed.
// build() appends to the lists and overwrites the chain pointers, so an object that is already
// filled needs cleanup() first. Chains and patches are owned through raw pointers, which copying
// duplicates and moving hands over.
CoachGeometry::CoachGeometry(const CoachGeometry& o) { CopyFrom(o); }

CoachGeometry& CoachGeometry::operator=(const CoachGeometry& o)
{
    if (this != &o) {
        cleanup();
        CopyFrom(o);
    }
    return *this;
}

CoachGeometry::CoachGeometry(CoachGeometry&& o) noexcept { MoveFrom(o); }

CoachGeometry& CoachGeometry::operator=(CoachGeometry&& o) noexcept
{
    if (this != &o) {
        cleanup();
        MoveFrom(o);
    }
    return *this;
}

CoachGeometry::~CoachGeometry() { cleanup(); }

void CoachGeometry::CopyFrom(const CoachGeometry& o)
{
    // Appends, so the target must be empty; assignment runs cleanup() before it.
    for (CubicBezierPatch* p : o.roofPatches)
        roofPatches.push_back(new CubicBezierPatch(*p));
    for (BezierPatch* p : o.roofBezierPatches)
        roofBezierPatches.push_back(new BezierPatch(*p));
    sideLines = o.sideLines;
    roofCurves = o.roofCurves;
    edgeLine = CopyChain(o.edgeLine);
    baseLine = CopyChain(o.baseLine);
    ridgeLine = CopyChain(o.ridgeLine);
}

void CoachGeometry::MoveFrom(CoachGeometry& o)
{
    // Exchanging leaves the source with empty lists and null chains, so its destructor does not
    // delete what now belongs here.
    roofPatches = std::exchange(o.roofPatches, {});
    roofBezierPatches = std::exchange(o.roofBezierPatches, {});
    sideLines = std::move(o.sideLines);
    roofCurves = std::move(o.roofCurves);
    edgeLine = std::exchange(o.edgeLine, nullptr);
    baseLine = std::exchange(o.baseLine, nullptr);
    ridgeLine = std::exchange(o.ridgeLine, nullptr);
}

void CoachGeometry::cleanup()
{
    // Taking the addresses lets the loop null the members themselves, so a repeated cleanup
    // deletes nothing twice.
    for (BezierChain** c : {&edgeLine, &baseLine, &ridgeLine}) {
        delete *c;
        *c = nullptr;
    }
    for (CubicBezierPatch* p : roofPatches)
        delete p;
    for (BezierPatch* p : roofBezierPatches)
        delete p;
    roofPatches.clear();
    roofBezierPatches.clear();
    sideLines.clear();
    roofCurves.clear();
}

void CoachGeometry::build(const real_coach_data& coach)
{
    constructEdgeCurves(coach);
    constructSectionCurves(coach);
    constructEnds();
    constructSurface();
}

void CoachGeometry::constructEdgeCurves(const real_coach_data& coach)
{
    Point3i pts[4];
    for (int i = 0; i < 4; ++i)
        pts[i] = coach.Base(i).point;
    baseLine = new BezierChain(pts, 4);
    for (int i = 0; i < 4; ++i)
        pts[i] = coach.Main(i).point;
    edgeLine = new BezierChain(pts, 4);
    // The ridge follows the heights, not the stored ridge points.
    for (int i = 0; i < 4; ++i)
        pts[i] = Point3i(coach.Main(i).point.x, 0, coach.Base(i).point.z + coach.ridgeHeights[i]);
    ridgeLine = new BezierChain(pts, 4);
}

void CoachGeometry::constructSectionCurves(const real_coach_data& coach)
{
    for (int i = 0; i < 4; ++i) {
        const Point3i b = StationPoint(*baseLine, i);
        const Point3i e = StationPoint(*edgeLine, i);
        const Point3i r = StationPoint(*ridgeLine, i);
        const int w = coach.mainWidths[i];
        const int h = coach.mainHeights[i];
        sideLines.push_back(Straight(b, e));
        // With width 400 and height 100 the tangents are (0, -400, 100) at the edge and (0, -400,
        // 0) at the ridge: the roof arrives level at the centre line, without a crease against its
        // mirror image.
        roofCurves.push_back(Tangent(e, r, Point3i(0, -w, h), Point3i(0, -w, 0)));
    }
}

void CoachGeometry::constructEnds()
{
    const Point3i b0 = StationPoint(*baseLine, 0);
    const Point3i r0 = StationPoint(*ridgeLine, 0);
    const Point3i b3 = StationPoint(*baseLine, 3);
    const Point3i r3 = StationPoint(*ridgeLine, 3);
    // Foot of the end face on the centre line: directly below the ridge, at base height.
    const Point3i f(b0.x, r0.y, b0.z);
    const Point3i a(b3.x, r3.y, b3.z);
    // The first two curves run upwards; the third joins their starts and the fourth their ends,
    // hence the reversed roof curve. The aft face swaps centre line and side, so it faces the
    // other way.
    roofBezierPatches.push_back(SexticPatch(Straight(f, r0), sideLines[0], Straight(f, b0), Reversed(roofCurves[0])));
    roofBezierPatches.push_back(
        SexticPatch(sideLines[3], Straight(a, r3), Reversed(Straight(a, b3)), roofCurves[3]));
}

void CoachGeometry::constructSurface()
{
    for (int j = 0; j < 3; ++j) {
        roofBezierPatches.push_back(
            SexticPatch(sideLines[j], sideLines[j + 1], Segment(*baseLine, j), Segment(*edgeLine, j)));
        roofBezierPatches.push_back(
            SexticPatch(roofCurves[j], roofCurves[j + 1], Segment(*edgeLine, j), Segment(*ridgeLine, j)));
    }
    // Runs last to include the end faces, and keeps both lists index for index: 0 and 1 are the
    // ends, segment j has its side at 2 + 2j and its roof at 3 + 2j, so segment 1 has 4 and 5.
    for (BezierPatch* p : roofBezierPatches)
        roofPatches.push_back(new CubicBezierPatch(p));
}
