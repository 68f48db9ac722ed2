// Building the hull surfaces from the parametric hull: depths, the longitudinal
// chains, the section tangents, the station curves, the side and deck patches and the
// bow and stern caps; and the deck height and half-breadth queries.
#include "hull/HullGeometry.h"

#include "geometry/curves/BezierChain.h"
#include "geometry/curves/CubicBezierPatch.h"
#include "geometry/ModelRounding.h"
#include "hull/detail/SurfaceCurves.h"
#include "hull/real_hull_data.h"

#include <cmath>
#include <utility>

using namespace surfacecurves;

namespace {
// q(v): a quarter in integer division.
int Quarter(int v) { return v / 4; }
// The chine line's bow point lies this far to -y of the keel's.
constexpr int kChineBowOffset = 100;
// The chine hull's bow section tangents across the centre line.
constexpr int kChineBowTangent = 50;
// The cross tangent of the sections at the sheer, types 0 to 3.
constexpr int kSheerTangent = 1000;
} // namespace

HullGeometry::HullGeometry() = default;

HullGeometry::HullGeometry(const HullGeometry& o) { CopyFrom(o); }

HullGeometry& HullGeometry::operator=(const HullGeometry& o)
{
    if (this != &o) {
        cleanup();
        CopyFrom(o);
    }
    return *this;
}

HullGeometry::HullGeometry(HullGeometry&& o) noexcept { MoveFrom(o); }

HullGeometry& HullGeometry::operator=(HullGeometry&& o) noexcept
{
    if (this != &o) {
        cleanup();
        MoveFrom(o);
    }
    return *this;
}

HullGeometry::~HullGeometry() { cleanup(); }

void HullGeometry::CopyValues(const HullGeometry& o)
{
    for (int i = 0; i < 5; ++i) {
        startTangents[i] = o.startTangents[i];
        endTangents[i] = o.endTangents[i];
        upperStartTangents[i] = o.upperStartTangents[i];
        upperEndTangents[i] = o.upperEndTangents[i];
        depths[i] = o.depths[i];
        workPoints[i] = o.workPoints[i];
    }
    hasChine = o.hasChine;
    chineFactors = o.chineFactors;
}

void HullGeometry::CopyFrom(const HullGeometry& o)
{
    for (CubicBezierPatch* p : o.deckPatches)
        deckPatches.push_back(new CubicBezierPatch(*p));
    for (CubicBezierPatch* p : o.hullPatches)
        hullPatches.push_back(new CubicBezierPatch(*p));
    CopyValues(o);
    deckCentreLine = CopyChain(o.deckCentreLine);
    keelLine = CopyChain(o.keelLine);
    sheerLine = CopyChain(o.sheerLine);
    chineLine = CopyChain(o.chineLine);
    deckLines = o.deckLines;
    sectionCurves = o.sectionCurves;
    upperSectionCurves = o.upperSectionCurves;
}

void HullGeometry::MoveFrom(HullGeometry& o)
{
    deckPatches = std::exchange(o.deckPatches, {});
    hullPatches = std::exchange(o.hullPatches, {});
    CopyValues(o);
    deckCentreLine = std::exchange(o.deckCentreLine, nullptr);
    keelLine = std::exchange(o.keelLine, nullptr);
    sheerLine = std::exchange(o.sheerLine, nullptr);
    chineLine = std::exchange(o.chineLine, nullptr);
    deckLines = std::move(o.deckLines);
    sectionCurves = std::move(o.sectionCurves);
    upperSectionCurves = std::move(o.upperSectionCurves);
}

void HullGeometry::cleanup()
{
    for (BezierChain** c : {&deckCentreLine, &keelLine, &sheerLine, &chineLine}) {
        delete *c;
        *c = nullptr;
    }
    for (CubicBezierPatch* p : deckPatches)
        delete p;
    for (CubicBezierPatch* p : hullPatches)
        delete p;
    deckPatches.clear();
    hullPatches.clear();
    deckLines.clear();
    sectionCurves.clear();
    upperSectionCurves.clear();
}

void HullGeometry::build(const real_hull_data& hull)
{
    chineFactors = hull.chineFactors;
    setHullDepths(hull);
    constructBowSternCurves(hull);
    setHullTangents(hull);
    constructHorizontalCurves();
    constructSurface();
    capHull();
}

void HullGeometry::setHullDepths(const real_hull_data& hull)
{
    if (hull.sectionType < 0 || hull.sectionType > 4)
        return;
    for (int i = 0; i < 5; ++i)
        depths[i] = -hull.keelPoints[i].point.z;
}

void HullGeometry::constructBowSternCurves(const real_hull_data& hull)
{
    const int fb0 = hull.freeboard[0];
    const int fb4 = hull.freeboard[4];
    for (int i = 0; i < 5; ++i)
        workPoints[i] = Point3i(hull.Deck(i).point.x, 0, hull.freeboard[i]);
    deckCentreLine = new BezierChain(workPoints, 5);
    for (int i = 0; i < 5; ++i)
        workPoints[i] = Point3i(hull.Deck(i).point.x, hull.Deck(i).point.y, hull.freeboard[i]);
    sheerLine = new BezierChain(workPoints, 5);
    // The stem and the stern rake by their angles over the full height from keel to deck.
    const int keelBowX = modelunits::truncate(std::tan(hull.bowAngle) * (depths[0] + fb0));
    for (int i = 0; i < 5; ++i)
        workPoints[i] = Point3i(hull.Deck(i).point.x, 0, -depths[i]);
    workPoints[0].x = keelBowX;
    workPoints[4].x = modelunits::truncate(hull.Stern.point.x + std::tan(hull.sternAngle) * (depths[4] + fb4));
    keelLine = new BezierChain(workPoints, 5);

    hasChine = hull.sectionType == 4;
    if (!hasChine)
        return;
    workPoints[0] = Point3i(keelBowX, -kChineBowOffset, -depths[0]);
    for (int i = 1; i < 5; ++i) {
        const Point3i d = hull.Deck(i).point;
        const Point3i k = hull.keelPoints[i].point;
        workPoints[i] = Point3i(d.x, modelunits::truncate(d.y * chineFactors.x),
                                modelunits::truncate(d.z - (d.z - k.z) * chineFactors.y));
    }
    workPoints[4].x =
        modelunits::truncate(hull.Stern.point.x + std::tan(hull.sternAngle) * (depths[4] + fb4) * chineFactors.y);
    chineLine = new BezierChain(workPoints, 5);
}

void HullGeometry::setHullTangents(const real_hull_data& hull)
{
    const int type = hull.sectionType;
    auto K = [&](int i) { return hull.keelPoints[i].point; };
    auto D = [&](int i) { return hull.Deck(i).point; };
    if (type >= 0 && type <= 3) {
        // Multipliers of the keel z of stations 1 to 3 in the sheer tangents.
        static const int kStartFactors[4][3] = {{2, 3, 4}, {1, 2, 2}, {4, 4, 5}, {4, 4, 5}};
        const int e = type == 1 ? -kSheerTangent : kSheerTangent;
        startTangents[0] = Point3i(0, 0, Quarter(K(0).z));
        for (int i = 1; i <= 3; ++i)
            startTangents[i] = Point3i(0, e, kStartFactors[type][i - 1] * K(i).z);
        const int fb4 = hull.freeboard[4];
        const double a = hull.sternAngle;
        startTangents[4] =
            Point3i(modelunits::truncate(fb4 * std::sin(a)), e, modelunits::truncate(-fb4 * std::cos(a)));
        // The keel tangents across, as fractions of the half-breadth in integer division.
        static const int kEndNum[4][5] = {{1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}, {4, 9, 10, 8, 6}, {4, 5, 6, 6, 5}};
        static const int kEndDen[4][5] = {{1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}, {4, 4, 4, 4, 4}, {4, 4, 4, 4, 4}};
        for (int i = 0; i < 5; ++i)
            endTangents[i] = Point3i(0, -kEndNum[type][i] * D(i).y / kEndDen[type][i], 0);
        return;
    }
    if (type != 4)
        return;
    int n = 0;
    const Point3i* c = chineLine->GetPoints(n);
    startTangents[0] = Point3i(0, Quarter(K(0).y) - c[0].y, K(0).z - c[0].z);
    endTangents[0] = Point3i(0, K(0).y - c[0].y, -Quarter(c[0].z - K(0).z));
    upperStartTangents[0] = Point3i(0, -kChineBowTangent, 0);
    upperEndTangents[0] = Point3i(0, kChineBowTangent, 0);
    for (int i = 1; i < 5; ++i) {
        startTangents[i] = Point3i(0, -Quarter(c[i].y - K(i).y), K(i).z - c[i].z);
        endTangents[i] = Point3i(0, K(i).y - c[i].y, -Quarter(c[i].z - K(i).z));
        upperStartTangents[i] = Point3i(0, -Quarter(D(i).y - c[i].y), c[i].z - D(i).z);
        upperEndTangents[i] = Point3i(0, c[i].y - D(i).y, -Quarter(D(i).z - c[i].z));
    }
}

void HullGeometry::constructHorizontalCurves()
{
    for (int i = 0; i < 5; ++i) {
        const Point3i t = StationPoint(*deckCentreLine, i);
        const Point3i s = StationPoint(*sheerLine, i);
        const Point3i k = StationPoint(*keelLine, i);
        deckLines.push_back(Straight(t, s));
        if (!hasChine) {
            sectionCurves.push_back(Tangent(s, k, startTangents[i], endTangents[i]));
            continue;
        }
        const Point3i c = StationPoint(*chineLine, i);
        // At the bow the upper and lower curves trade their tangent pairs.
        if (i == 0) {
            upperSectionCurves.push_back(Tangent(s, c, startTangents[0], endTangents[0]));
            sectionCurves.push_back(Tangent(c, k, upperStartTangents[0], upperEndTangents[0]));
        } else {
            upperSectionCurves.push_back(Tangent(s, c, upperStartTangents[i], upperEndTangents[i]));
            sectionCurves.push_back(Tangent(c, k, startTangents[i], endTangents[i]));
        }
    }
}

void HullGeometry::constructSurface()
{
    for (int j = 0; j < 4; ++j) {
        deckPatches.push_back(Patch(Reversed(deckLines[j]), Reversed(deckLines[j + 1]), Segment(*sheerLine, j),
                                    Segment(*deckCentreLine, j)));
        if (!hasChine) {
            hullPatches.push_back(Patch(Reversed(sectionCurves[j]), Reversed(sectionCurves[j + 1]),
                                        Segment(*keelLine, j), Segment(*sheerLine, j)));
            continue;
        }
        hullPatches.push_back(Patch(Reversed(upperSectionCurves[j]), Reversed(upperSectionCurves[j + 1]),
                                    Segment(*chineLine, j), Segment(*sheerLine, j)));
        hullPatches.push_back(Patch(Reversed(sectionCurves[j]), Reversed(sectionCurves[j + 1]),
                                    Segment(*keelLine, j), Segment(*chineLine, j)));
    }
}

void HullGeometry::capHull()
{
    const Point3i t0 = StationPoint(*deckCentreLine, 0);
    const Point3i k0 = StationPoint(*keelLine, 0);
    const Point3i t4 = StationPoint(*deckCentreLine, 4);
    const Point3i k4 = StationPoint(*keelLine, 4);
    if (!hasChine) {
        hullPatches.push_back(Patch(FirstHalf(sectionCurves[0]), Straight(t0, k0), Reversed(deckLines[0]),
                                    SecondHalf(sectionCurves[0])));
        hullPatches.push_back(Patch(Straight(t4, k4), FirstHalf(sectionCurves[4]), deckLines[4],
                                    Reversed(SecondHalf(sectionCurves[4]))));
        return;
    }
    const Point3i c4 = StationPoint(*chineLine, 4);
    // The bow's lower section curve and the stern's lower half run from the chine
    // down; as boundaries joining the ends of the first and second curves they are
    // passed reversed, so that every patch keeps one orientation of its boundaries.
    hullPatches.push_back(Patch(Straight(t0, k0), upperSectionCurves[0], deckLines[0], Reversed(sectionCurves[0])));
    hullPatches.push_back(Patch(Straight(t4, k4), FirstHalf(sectionCurves[4]), Straight(t4, c4),
                                Reversed(SecondHalf(sectionCurves[4]))));
    hullPatches.push_back(Patch(Straight(t4, c4), FirstHalf(upperSectionCurves[4]), deckLines[4],
                                Reversed(SecondHalf(upperSectionCurves[4]))));
}

namespace {
// The first segment of the chain whose end lies aft of x; null where the chain is
// empty, starts aft of x or ends at or before it.
const BezierCurve* SegmentAt(BezierChain* chain, int x)
{
    if (chain == nullptr || chain->GetCurve().empty())
        return nullptr;
    const std::list<BezierCurve*>& segments = chain->GetCurve();
    if (segments.front()->GetControlPoint(0).x > x)
        return nullptr;
    for (const BezierCurve* segment : segments)
        if (segment->GetControlPoint(3).x > x)
            return segment;
    return nullptr;
}
} // namespace

int HullGeometry::getDeckHeight(int x, int& z) const
{
    const BezierCurve* segment = SegmentAt(deckCentreLine, x);
    if (segment == nullptr)
        return 0;
    // Samples at 0.1, 0.2, ... while the running parameter was below 1 before its
    // step: the last lies near 1.1, on the cubic's continuation.
    for (double t = 0.0; t < 1.0;) {
        t += 0.1;
        const Point3i p = segment->Evaluate(t);
        if (p.x > x) {
            z = p.z;
            return 1;
        }
    }
    return 0;
}

int HullGeometry::getDeckWidth(int x, int& y) const
{
    const BezierCurve* segment = SegmentAt(sheerLine, x);
    if (segment == nullptr || x < segment->GetControlPoint(0).x || x > segment->GetControlPoint(3).x)
        return 0;
    y = segment->Evaluate(segment->FindtAtX(x)).y;
    return 1;
}
