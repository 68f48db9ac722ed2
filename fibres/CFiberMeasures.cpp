// The fibre measures on their mold: where new measures lie, the density a bundle adds,
// the ends of a defined measure, the distance measure, drawing and dragging.
#include "fibres/CFiberDistMeasure.h"
#include "fibres/CSailFiberBundle.h"
#include "fibres/detail/MeasureLine.h"
#include "fibres/library/CFiberDensityMeasure.h"
#include "fibres/library/CFiberDensityMeasureDefined.h"
#include "geometry/fiberSelectPoint.h"
#include "molds/CSailMold.h"
#include "platform/Archive.h"
#include "platform/StoredRange.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <cmath>
#include <cstring>

// Keeps the measures placed on a mold and turns mouse picks back into surface points. Each measure
// holds two ends, P1 and P2; drawing passes them to the shared measure line together with an owner
// kind and the measure's own index, and UpdateUI uses the pick's index to choose which end follows
// the mouse. Both steps use the stored GL matrices, so these must be set before drawing or
// dragging. The distance measure also caches its surface distance, which loading or changing the
// mold invalidates and moving an end measures again.
IMPLEMENT_SERIAL(CFiberDistMeasure, CObject, VERSIONABLE_SCHEMA | 1)

namespace {
// The owner kinds of the measures' pick records.
constexpr int kDensityOwner = 1;
constexpr int kDistanceOwner = 2;
// A quarter turn about y, as the definitions of the measuring lines have it.
constexpr double kQuarterTurn = 1.570796326794895;

Point3i Rounded(const Point3d& p) { return Point3i(p); }

// Turns the unit direction by a in the x-z plane and keeps its y. With a quarter turn (0, 0, 1)
// becomes (1, 0, 0), and with a negative one (-1, 0, 0). Two equal points give the zero vector, as
// the division is skipped.
Point3d UnitTurned(const Point3d& from, const Point3d& to, double a)
{
    Point3d d = to - from;
    const double len = d.norm();
    if (len > 0.0)
        d = d / len;
    return Point3d(d.x * std::cos(a) + d.z * std::sin(a), d.y, -d.x * std::sin(a) + d.z * std::cos(a));
}
} // namespace

CFiberDensityMeasure::CFiberDensityMeasure(CSailMold* m) : mold(m)
{
    if (mold) {
        P1 = Rounded(mold->GetLuffAt(0.5));
        P2 = Rounded(mold->GetLeechAt(0.5));
    }
}

// Adds to the running density, which is not reset here, so a bundle passed twice counts twice.
void CFiberDensityMeasure::AddBundle(CSailFiberBundle* bundle)
{
    if (bundle)
        density += bundle->DensityIntersect(P1, P2, machineId);
}

void CFiberDensityMeasure::DrawGL(std::list<fiberSelectPoint*>* picks, int index)
{
    // Stored before the show test, so a hidden measure still learns its current index.
    ownIndex = index;
    if (!show)
        return;
    GlobalSettings* settings = GetGlobalSettings();
    fibre_measures::DrawMeasureLine(P1, P2, selected, settings->GetFiberDPIColor(), picks, ownIndex, kDensityOwner,
                                    settings->GetSelectPointDisplayRadiusFactor(),
                                    {modelview, projection, viewport});
}

// A pick that misses the mold changes nothing, and neither does a pick index other than 0 or 1.
void CFiberDensityMeasure::UpdateUI(fiberSelectPoint* pick, Point2i mouse)
{
    Point3i p;
    if (!pick || !fibre_measures::PointUnderMouse(*pick, mouse, mold, {modelview, projection, viewport}, p))
        return;
    if (pick->index == 0)
        P1 = p;
    else if (pick->index == 1)
        P2 = p;
}

// Lays a line square to the chosen edge through the point at edgeOffset, cuts it with both leech
// and luff, and sets P1 and P2 along the part between the cuts. If the edge is neither of the two,
// or either cut is missed, the ends keep their x and z.
void CFiberDensityMeasureDefined::reset_points()
{
    if (!mold)
        return;
    const Point3d clew = mold->GetClew();
    const Point3d tack = mold->GetTack();
    const Point3d headFwd = mold->GetHeadFwd();
    const Point3d headAft = mold->GetHeadAft();
    const Point3d luffNormal = UnitTurned(tack, headFwd, kQuarterTurn);
    const Point3d leechNormal = UnitTurned(clew, headAft, -kQuarterTurn);
    const double W = mold->GetLuffLength();

    Point3d base, direction;
    bool placed = false;
    if (edge == EdgeEnum::Leech) {
        base = mold->GetSimpleLeechAt(edgeOffset);
        direction = leechNormal;
        placed = true;
    } else if (edge == EdgeEnum::Luff) {
        base = mold->GetLuffAt(edgeOffset);
        direction = luffNormal;
        placed = true;
    }
    Point3d e, u;
    if (placed) {
        // The line runs one luff length to each side of the base point, so it can reach the
        // opposite edge whichever way the normal points.
        const Point3d a = base - direction * W;
        const Point3d b = base + direction * W;
        placed = mold->LeechIntersectXZ(a, b, e) && mold->LuffIntersectXZ(a, b, u);
    }
    if (placed) {
        const double D = (u - e).norm();
        // An end is given either as a fraction of the width D or as a length to be divided by it:
        // 50000 on a width of 200000 gives 0.25. A width of zero gives 0 instead of a division by
        // zero.
        const double s = useStartFrac ? startFrac : (D > 0.0 ? startFrac / D : 0.0);
        const double t = useDistFrac ? distFrac : (D > 0.0 ? distFrac / D : 0.0);
        // Both ends are counted from the measure's own edge, so distFrac is not relative to
        // startFrac: 0.25 and 0.75 cover the middle half.
        const Point3d& from = edge == EdgeEnum::Leech ? e : u;
        const Point3d& to = edge == EdgeEnum::Leech ? u : e;
        P1 = Rounded(from * (1.0 - s) + to * s);
        P2 = Rounded(from * (1.0 - t) + to * t);
    }
    // Interpolating between the edges gives points on a straight chord, so the depth is taken from
    // the mold again.
    mold->ComputeOffset(P1);
    mold->ComputeOffset(P2);
}

// --- distance measure ---------------------------------------------------------------

CFiberDistMeasure::CFiberDistMeasure(CSailMold* m) : mold(m)
{
    if (mold) {
        P1 = Rounded(mold->GetTack());
        P2 = Rounded(mold->GetClew());
        distance = mold->GetGeoDistance(P1, P2);
    }
}

// The six coordinates are the stored form, so their order must match what ReadStoredSpaceEnds
// reads. The mold and the display state are not stored.
void CFiberDistMeasure::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CFiberDistMeasure));
    if (ar.IsStoring()) {
        ar << P1.x << P1.y << P1.z << P2.x << P2.y << P2.z;
        return;
    }
    ar.GetObjectSchema();
    // Model units, measured between: their differences must stay within an int.
    platform::ReadStoredSpaceEnds(ar, P1, P2);
    distanceValid = false;
}

// Without a mold both the last distance and its valid mark stay as they were.
void CFiberDistMeasure::measure()
{
    if (!mold)
        return;
    distance = mold->GetGeoDistance(P1, P2);
    distanceValid = true;
}

double CFiberDistMeasure::GetDistance()
{
    if (mold && !distanceValid)
        measure();
    return distance;
}

void CFiberDistMeasure::SetP1(Point3i p)
{
    P1 = p;
    measure();
}

void CFiberDistMeasure::SetP2(Point3i p)
{
    P2 = p;
    measure();
}

// Only marks the distance; the next GetDistance measures on the new mold.
void CFiberDistMeasure::SetMold(CSailMold* m)
{
    mold = m;
    distanceValid = false;
}

void CFiberDistMeasure::SetGLMatrices(const double* modelviewIn, const double* projectionIn, const int* viewportIn)
{
    std::memcpy(modelview, modelviewIn, sizeof modelview);
    std::memcpy(projection, projectionIn, sizeof projection);
    std::memcpy(viewport, viewportIn, sizeof viewport);
}

void CFiberDistMeasure::DrawGL(std::list<fiberSelectPoint*>* picks, int index)
{
    ownIndex = index;
    if (!show)
        return;
    // The distance measure's handles have no radius factor.
    fibre_measures::DrawMeasureLine(P1, P2, selected, GetGlobalSettings()->GetFiberDISTColor(), picks, ownIndex,
                                    kDistanceOwner, 1.0, {modelview, projection, viewport});
}

// The distance is measured again only when an end has really moved, so any other pick index
// returns before measure.
void CFiberDistMeasure::UpdateUI(fiberSelectPoint* pick, Point2i mouse)
{
    Point3i p;
    if (!pick || !fibre_measures::PointUnderMouse(*pick, mouse, mold, {modelview, projection, viewport}, p))
        return;
    if (pick->index == 0)
        P1 = p;
    else if (pick->index == 1)
        P2 = p;
    else
        return;
    measure();
}
