// One parametric hull: presets by hull type, copies with their move constraints,
// handle updates, scaling, conversion from the older boat and the archive.
#include "hull/real_hull_data.h"

#include "geometry/ModelRounding.h"
#include "hull/CBoat.h"
#include "hull/detail/BoatArchive.h"
#include "hull/detail/BoatPoints.h"
#include "platform/Archive.h"

#include <cmath>

// Builds, edits, scales, copies and archives one hull made of five deck points, five keel points
// and a freeboard per station. The freeboards rule the deck heights and the deck stations rule the
// keel x, and UpdatePoints puts both back in line after a drag or a scaling. Deck turns a station
// number into the named member, an order shared by the presets, the pick indices and the helpers
// in boatpoints. Copies and loads both pass through CopyFrom, which sets the move constraints
// again.
IMPLEMENT_SERIAL(real_hull_data, CObject, VERSIONABLE_SCHEMA | 6)

namespace {

// A hull preset: deck stations (x as a fraction of the length when scaled, else in
// model units), half-breadths, freeboards and draft depths from Bow to Stern.
struct HullPreset {
    // Depths are positive downwards and change sign when they become keel z, so 40000 gives z
    // -40000.
    bool scaled;
    double x[5];
    int y[5];
    int freeboard[5];
    int depth[5];
    double bowAngle;
    double sternAngle;
    int sectionType;
};

constexpr HullPreset kMono = {true, {0, 0.3, 0.6, 0.75, 1.0}, {2500, 132000, 165000, 158000, 150000},
                              {100000, 85000, 84000, 83000, 80000}, {5000, 40000, 50000, 40000, 10000},
                              0.4, 0.3, 0};
// Differs from kMono only in the half-breadths, for example 50000 instead of 165000 at Bmax.
constexpr HullPreset kSmall = {true, {0, 0.3, 0.6, 0.75, 1.0}, {2500, 40000, 50000, 40000, 30000},
                               {100000, 85000, 84000, 83000, 80000}, {5000, 40000, 50000, 40000, 10000},
                               0.4, 0.3, 0};
constexpr HullPreset kCat = {false, {0, 40000, 220000, 370000, 552000}, {2500, 10000, 22000, 20000, 15000},
                             {50000, 50000, 46000, 40000, 32000}, {0, 8000, 18000, 14000, 0},
                             -0.3, 0.04, 3};
// The stern half-breadth 115999 is the preset's own value.
constexpr HullPreset kTriMain = {false, {0, 300000, 700000, 900000, 1068000}, {2500, 108000, 142300, 134000, 115999},
                                 {108000, 100000, 90000, 78000, 65000}, {18000, 54000, 56000, 34000, 0},
                                 0.0, 0.0, 3};
// The stern keel point 12000 above the waterline is the preset's own value.
constexpr HullPreset kTriFloat = {false, {0, 200000, 540000, 760000, 892000}, {2500, 28000, 36000, 32000, 26000},
                                  {94000, 96000, 94000, 88000, 82000}, {10000, 28000, 34000, 20000, -12000},
                                  0.0, 0.9, 3};

const HullPreset* PresetOf(real_hull_data::HULLTYPE type)
{
    switch (type) {
    case real_hull_data::HULL_MONO: return &kMono;
    case real_hull_data::HULL_SMALL: return &kSmall;
    case real_hull_data::HULL_CAT: return &kCat;
    case real_hull_data::HULL_TRI_MAIN: return &kTriMain;
    case real_hull_data::HULL_TRI_FLOAT: return &kTriFloat;
    // HULL_NONE ends here as well, and the constructor then leaves the members at their initial
    // values.
    default: return nullptr;
    }
}

} // namespace

real_hull_data::real_hull_data() : real_hull_data(960000.0, HULL_MONO) {}

real_hull_data::real_hull_data(double length, HULLTYPE type)
{
    if (const HullPreset* p = PresetOf(type)) {
        for (int i = 0; i < kNumStations; ++i) {
            // For length 960000 and fraction 0.75 the station lies at x 720000. Unscaled presets
            // ignore the length.
            const int x = p->scaled ? modelunits::truncate(p->x[i] * length) : static_cast<int>(p->x[i]);
            // Deck points start at z 0; the first UpdatePoints lifts them to their freeboards and
            // rakes the stern keel point.
            Deck(i).point = Point3i(x, p->y[i], 0);
            keelPoints[i].point = Point3i(x, 0, -p->depth[i]);
            freeboard[i] = p->freeboard[i];
        }
        bowAngle = p->bowAngle;
        sternAngle = p->sternAngle;
        sectionType = p->sectionType;
    }
    ApplyConstraints();
}

real_hull_data::real_hull_data(const real_hull_data& o) : CObject()
{
    CopyFrom(o);
}

real_hull_data& real_hull_data::operator=(const real_hull_data& o)
{
    if (this != &o)
        CopyFrom(o);
    return *this;
}

// Each new field needs a line here: copying, assignment and loading all rely on this list, and a
// field left out would not reach the target.
void real_hull_data::CopyFrom(const real_hull_data& o)
{
    numSelectablePoints = o.numSelectablePoints;
    for (int i = 0; i < kNumStations; ++i) {
        Deck(i) = o.Deck(i);
        keelPoints[i] = o.keelPoints[i];
        freeboard[i] = o.freeboard[i];
    }
    bowOffset = o.bowOffset;
    sternAngle = o.sternAngle;
    bowAngle = o.bowAngle;
    sectionType = o.sectionType;
    chineFactors = o.chineFactors;
    ApplyConstraints();
}

boatpoints::HullHandles real_hull_data::Handles()
{
    return {{&Bow, &FwdB, &Bmax, &AftB, &Stern}, keelPoints};
}

void real_hull_data::ApplyConstraints()
{
    boatpoints::ConstrainHull(Handles());
}

// The members are declared from Bmax to Bow, not in station order, hence the table. i must be 0 to
// 4; it is not checked.
SelectablePoint3i& real_hull_data::Deck(int i)
{
    SelectablePoint3i* deck[kNumStations] = {&Bow, &FwdB, &Bmax, &AftB, &Stern};
    return *deck[i];
}

const SelectablePoint3i& real_hull_data::Deck(int i) const
{
    return const_cast<real_hull_data*>(this)->Deck(i);
}

// out needs room for 10 pointers. Slot 7, for example, is the keel point at Bmax.
// GetHullSelectPointPositions returns the same order, so its indices fit UpdateUI.
void real_hull_data::copyPointPointers(SelectablePoint3i* out[10])
{
    for (int i = 0; i < kNumStations; ++i) {
        out[i] = &Deck(i);
        out[kNumStations + i] = &keelPoints[i];
    }
}

std::vector<Point3i> real_hull_data::GetHullSelectPointPositions() const
{
    std::vector<Point3i> out;
    out.reserve(10);
    for (int i = 0; i < kNumStations; ++i)
        out.push_back(Deck(i).point);
    for (const SelectablePoint3i& k : keelPoints)
        out.push_back(k.point);
    return out;
}

void real_hull_data::UpdateUI(Point3i position, int index)
{
    if (index < 0 || index >= 10)
        return;
    SelectablePoint3i* handles[10];
    copyPointPointers(handles);
    boatpoints::MoveTo(*handles[index], position);
    // A dragged deck point gets its z back from the freeboard here, so a drag changes its position
    // in plan but not its height.
    UpdatePoints();
}

void real_hull_data::UpdatePoints()
{
    // The stern rake acts over freeboard plus keel z: with the kMono values 80000 and -10000 that
    // is a height of 70000.
    boatpoints::KeelFromStations(Handles(), freeboard, sternAngle);
    for (int i = 0; i < kNumStations; ++i)
        Deck(i).point.z = freeboard[i];
}

void real_hull_data::ScaleData(double factor)
{
    for (SelectablePoint3i* p : {&Bmax, &Stern, &FwdB, &AftB, &Bow})
        boatpoints::Scale(*p, factor);
    for (SelectablePoint3i& k : keelPoints)
        boatpoints::Scale(k, factor);
    // x is measured from the bow, so the bow has to stay the origin.
    Bow.point.x = 0;
    // Truncated where points are rounded: 85001 times 0.5 gives a freeboard of 42500, but a
    // coordinate of 42501. UpdatePoints must follow, so that the deck heights take the freeboard's
    // value. Angles and chine factors do not depend on size and stay.
    for (int& f : freeboard)
        f = modelunits::truncate(f * factor);
    UpdatePoints();
}

void real_hull_data::buildFromCBoat(CBoat boat)
{
    Bmax = boat.Bmax;
    Stern = boat.Stern;
    FwdB = boat.FwdB;
    AftB = boat.AftB;
    Bow = boat.Bow;
    for (int i = 0; i < kNumStations; ++i) {
        keelPoints[i] = boat.keelPoints[i];
        freeboard[i] = boat.freeboard[i];
    }
    bowOffset = boat.bowOffset;
    sternAngle = boat.sternAngle;
    bowAngle = boat.bowAngle;
    numSelectablePoints = 10;
    // The chine factors are not taken from the older boat; they go back to the default.
    chineFactors = Point2d(0.8, 0.8);
    // A section type outside 0 to 3 is ignored and the hull keeps the one it has.
    if (boat.sectionType >= 0 && boat.sectionType <= 3)
        sectionType = boat.sectionType;
}

void real_hull_data::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.SerializeClass(RUNTIME_CLASS(real_hull_data));
        // The archive layout, which LoadFields must follow step by step: the deck points in this
        // order, bowOffset, then keel point and freeboard in turn for each station.
        for (const SelectablePoint3i* p : {&Bmax, &Stern, &FwdB, &AftB, &Bow})
            boatarchive::Store(ar, p->point);
        ar << bowOffset;
        for (int i = 0; i < kNumStations; ++i) {
            boatarchive::Store(ar, keelPoints[i].point);
            ar << freeboard[i];
        }
        ar << sternAngle << bowAngle << sectionType << chineFactors;
        return;
    }
    // With the fallback of 5, a record of a foreign class is read without bowOffset but with
    // section type and chine factors.
    const UINT schema = boatarchive::ReadElementClass(ar, RUNTIME_CLASS(real_hull_data), 5);
    // Reading into a copy keeps this hull whole if the archive throws, and gives fields missing
    // from older schemas their present values.
    real_hull_data read(*this);
    read.LoadFields(ar, schema);
    *this = read;
}

void real_hull_data::LoadFields(CArchive& ar, UINT schema)
{
    for (SelectablePoint3i* p : {&Bmax, &Stern, &FwdB, &AftB, &Bow})
        boatarchive::Load(ar, p->point);
    if (schema > 5)
        ar >> bowOffset;
    if (schema < 2) {
        // The oldest records hold a positive draft depth and the keel x follows the stations.
        for (int i = 0; i < kNumStations; ++i) {
            int depth = 0;
            ar >> depth >> freeboard[i];
            // Needs the deck points read above for x; the keel y stays as it was, since these
            // records hold none.
            keelPoints[i].point = Point3i(Deck(i).point.x, keelPoints[i].point.y, boatpoints::ZAtDepth(depth));
        }
    } else {
        for (int i = 0; i < kNumStations; ++i) {
            boatarchive::Load(ar, keelPoints[i].point);
            ar >> freeboard[i];
        }
    }
    ar >> sternAngle >> bowAngle;
    // Schemas below 4 end before these two, which then keep their values.
    if (schema >= 4)
        ar >> sectionType >> chineFactors;
}
