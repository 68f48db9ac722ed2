// The older single-hull boat: its defaults, copies with the hull's and the coach's
// move constraints, its updates and its archive.
#include "hull/CBoat.h"

#include "hull/detail/BoatArchive.h"
#include "hull/detail/BoatPoints.h"
#include "platform/Archive.h"

// VERSIONABLE_SCHEMA lets archives of older schemas reach Serialize instead of being refused. A
// change to the stored fields needs a higher number here and a matching test in the loading
// branch.
IMPLEMENT_SERIAL(CBoat, CObject, VERSIONABLE_SCHEMA | 5)

namespace {
// The station index runs from bow to stern and is shared by the deck handles, keelPoints and
// freeboard.
constexpr int kStations = 5;
constexpr int kCoachStations = 4;
} // namespace

CBoat::CBoat()
{
    Bow.point = Point3i(0, 2500, 0);
    FwdB.point = Point3i(288000, 132000, 0);
    Bmax.point = Point3i(576000, 165000, 0);
    AftB.point = Point3i(720000, 158000, 0);
    Stern.point = Point3i(960000, 150000, 0);
    const int fb[kStations] = {100000, 85000, 84000, 83000, 80000};
    const int depth[kStations] = {5000, 40000, 50000, 40000, 10000};
    const SelectablePoint3i* deck[kStations] = {&Bow, &FwdB, &Bmax, &AftB, &Stern};
    for (int i = 0; i < kStations; ++i) {
        freeboard[i] = fb[i];
        // Depths are listed as positive numbers and z points up, so FwdB's 40000 becomes the keel
        // point (288000, 0, -40000).
        keelPoints[i].point = Point3i(deck[i]->point.x, 0, -depth[i]);
    }
    bowAngle = 0.4;
    sternAngle = 0.3;
    cFwdBase.point = Point3i(240000, 40000, 0);
    cFwdMidBase.point = Point3i(340000, 100000, 0);
    cMastBase.point = Point3i(450000, 110000, 0);
    cAftBase.point = Point3i(576000, 100000, 0);
    cFwd.point = Point3i(240000, 0, 10000);
    cFwdMid.point = Point3i(340000, 20000, 25000);
    cMast.point = Point3i(450000, 30000, 25000);
    cAft.point = Point3i(576000, 30000, 25000);
    const int widths[kCoachStations] = {20000, 70000, 70000, 70000};
    const int ridges[kCoachStations] = {30000, 55000, 55000, 52000};
    for (int i = 0; i < kCoachStations; ++i) {
        mainHeights[i] = 25000;
        mainWidths[i] = widths[i];
        ridgeHeights[i] = ridges[i];
    }
    // Each ridge point has the x of its main point, y = 0 and its ridge height as z, in step with
    // ridgeHeights above.
    cFwdRidge.point = Point3i(240000, 0, 30000);
    cFwdMidRidge.point = Point3i(340000, 0, 55000);
    cMastRidge.point = Point3i(450000, 0, 55000);
    cAftRidge.point = Point3i(576000, 0, 52000);
    ApplyConstraints();
}

// The base is built afresh because MFC's CObject cannot be copied.
CBoat::CBoat(const CBoat& o) : CObject()
{
    CopyFrom(o);
}

CBoat& CBoat::operator=(const CBoat& o)
{
    if (this != &o)
        CopyFrom(o);
    return *this;
}

// Members are copied by hand, so a new field must be added here. Serialize also ends in this
// function through operator=, and a field left out would be lost on loading too.
void CBoat::CopyFrom(const CBoat& o)
{
    numSelectablePoints = o.numSelectablePoints;
    // The 17 named points: five of the deck and twelve of the coach. The keel points are an array
    // and are copied below.
    SelectablePoint3i CBoat::*const points[] = {
        &CBoat::Bmax,      &CBoat::Stern,     &CBoat::FwdB,        &CBoat::AftB,         &CBoat::Bow,
        &CBoat::cFwdBase,  &CBoat::cFwd,      &CBoat::cAftBase,    &CBoat::cAft,         &CBoat::cMast,
        &CBoat::cFwdMid,   &CBoat::cMastBase, &CBoat::cFwdMidBase, &CBoat::cFwdRidge,    &CBoat::cFwdMidRidge,
        &CBoat::cMastRidge, &CBoat::cAftRidge};
    for (auto member : points)
        this->*member = o.*member;
    bowOffset = o.bowOffset;
    for (int i = 0; i < kStations; ++i) {
        keelPoints[i] = o.keelPoints[i];
        freeboard[i] = o.freeboard[i];
    }
    for (int i = 0; i < kCoachStations; ++i) {
        mainHeights[i] = o.mainHeights[i];
        mainWidths[i] = o.mainWidths[i];
        ridgeHeights[i] = o.ridgeHeights[i];
    }
    sternAngle = o.sternAngle;
    bowAngle = o.bowAngle;
    sectionType = o.sectionType;
    // Comes last so that the constraints are set on this boat's own points with the copied
    // positions in place.
    ApplyConstraints();
}

// The handles point into this boat: they are valid only while it lives, and writing through them
// changes it.
boatpoints::HullHandles CBoat::Hull()
{
    return {{&Bow, &FwdB, &Bmax, &AftB, &Stern}, keelPoints};
}

// Each row runs from front to aft, with the same index as mainHeights, mainWidths and
// ridgeHeights.
boatpoints::CoachHandles CBoat::Coach()
{
    return {{&cFwdBase, &cFwdMidBase, &cMastBase, &cAftBase},
            {&cFwd, &cFwdMid, &cMast, &cAft},
            {&cFwdRidge, &cFwdMidRidge, &cMastRidge, &cAftRidge}};
}

void CBoat::ApplyConstraints()
{
    boatpoints::ConstrainHull(Hull());
    boatpoints::ConstrainCoach(Coach());
}

// Fills out with pointers to this boat's own points: 0 to 4 deck, 5 to 8 coach base, 9 to 12 main,
// 13 to 16 ridge, 17 to 21 keel. The caller must supply room for all 22 and must not delete them.
void CBoat::copyPointPointers(SelectablePoint3i* out[22])
{
    const boatpoints::CoachHandles c = Coach();
    // The ridge points are recomputed from ridgeHeights first, so a position set directly on a
    // ridge point is overwritten.
    for (int i = 0; i < kCoachStations; ++i)
        c.ridge[i]->point = boatpoints::RidgeAtHeight(c.main[i]->point, c.base[i]->point, ridgeHeights[i]);
    const boatpoints::HullHandles h = Hull();
    int n = 0;
    for (SelectablePoint3i* p : h.deck)
        out[n++] = p;
    for (SelectablePoint3i* const* group : {c.base, c.main, c.ridge})
        for (int i = 0; i < kCoachStations; ++i)
            out[n++] = group[i];
    for (int i = 0; i < kStations; ++i)
        out[n++] = &h.keel[i];
}

// The coach is held both as points and as arrays. This goes from the points to the arrays,
// UpdateCoachPointsFromArrays the other way, so call the one that starts from the side just
// edited.
void CBoat::UpdatePoints()
{
    boatpoints::KeelFromStations(Hull(), freeboard, sternAngle);
    boatpoints::CoachArraysFromPoints(Coach(), mainHeights, mainWidths, ridgeHeights);
}

void CBoat::UpdateCoachPointsFromArrays()
{
    boatpoints::CoachPointsFromArrays(Coach(), mainHeights, mainWidths, ridgeHeights);
}

void CBoat::Serialize(CArchive& ar)
{
    // Must come first: it puts the class and schema in the archive, and on loading supplies the
    // number that GetObjectSchema returns.
    ar.SerializeClass(RUNTIME_CLASS(CBoat));
    // This order is the archive's own and differs from copyPointPointers. The loading list below
    // must match it entry by entry, or positions land in the wrong points.
    const SelectablePoint3i* points[13] = {&Bmax, &Stern,  &FwdB,    &AftB,      &Bow,      &cFwdBase,   &cFwd,
                                           &cAftBase, &cAft, &cMast, &cFwdMid, &cMastBase, &cFwdMidBase};
    const SelectablePoint3i* ridge[kCoachStations] = {&cFwdRidge, &cFwdMidRidge, &cMastRidge, &cAftRidge};
    if (ar.IsStoring()) {
        for (const SelectablePoint3i* p : points)
            boatarchive::Store(ar, p->point);
        ar << bowOffset;
        for (int i = 0; i < kStations; ++i) {
            boatarchive::Store(ar, keelPoints[i].point);
            ar << freeboard[i];
        }
        for (int i = 0; i < kCoachStations; ++i)
            ar << mainHeights[i] << mainWidths[i] << ridgeHeights[i];
        ar << sternAngle << bowAngle << sectionType;
        for (const SelectablePoint3i* r : ridge)
            boatarchive::Store(ar, r->point);
        return;
    }
    const UINT schema = ar.GetObjectSchema();
    // Loading goes into a copy, so an archive exception halfway leaves this boat untouched. Fields
    // that an older schema lacks, such as bowOffset before 3 and sectionType before 4, keep this
    // boat's values.
    CBoat read(*this);
    SelectablePoint3i* rpoints[13] = {&read.Bmax, &read.Stern, &read.FwdB,   &read.AftB,      &read.Bow,
                                      &read.cFwdBase, &read.cFwd, &read.cAftBase, &read.cAft, &read.cMast,
                                      &read.cFwdMid, &read.cMastBase, &read.cFwdMidBase};
    for (SelectablePoint3i* p : rpoints)
        boatarchive::Load(ar, p->point);
    // The int after the points is the bow offset from schema 3 on.
    if (schema > 2)
        ar >> read.bowOffset;
    const SelectablePoint3i* deck[kStations] = {&read.Bow, &read.FwdB, &read.Bmax, &read.AftB, &read.Stern};
    for (int i = 0; i < kStations; ++i) {
        // Schema 1 holds a depth in place of a keel point. The station's x comes from the deck
        // point, which is why the points are loaded first.
        if (schema < 2) {
            int depth = 0;
            ar >> depth >> read.freeboard[i];
            read.keelPoints[i].point = Point3i(deck[i]->point.x, read.keelPoints[i].point.y, boatpoints::ZAtDepth(depth));
        } else {
            boatarchive::Load(ar, read.keelPoints[i].point);
            ar >> read.freeboard[i];
        }
    }
    for (int i = 0; i < kCoachStations; ++i)
        ar >> read.mainHeights[i] >> read.mainWidths[i] >> read.ridgeHeights[i];
    ar >> read.sternAngle >> read.bowAngle;
    if (schema > 3)
        ar >> read.sectionType;
    const SelectablePoint3i* rbase[kCoachStations] = {&read.cFwdBase, &read.cFwdMidBase, &read.cMastBase,
                                                      &read.cAftBase};
    const SelectablePoint3i* rmain[kCoachStations] = {&read.cFwd, &read.cFwdMid, &read.cMast, &read.cAft};
    SelectablePoint3i* rridge[kCoachStations] = {&read.cFwdRidge, &read.cFwdMidRidge, &read.cMastRidge,
                                                 &read.cAftRidge};
    // Before schema 5 the ridge points are not stored and are derived from the main and base
    // points and the ridge heights, so this must follow the loading of all three.
    for (int i = 0; i < kCoachStations; ++i) {
        if (schema >= 5)
            boatarchive::Load(ar, rridge[i]->point);
        else
            rridge[i]->point = boatpoints::RidgeAtHeight(rmain[i]->point, rbase[i]->point, read.ridgeHeights[i]);
    }
    *this = read;
}
